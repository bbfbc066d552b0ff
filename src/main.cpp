#include <QApplication>

#include "app/JyxApp.h"
#include "app/MainFrame.h"
#include "app/Pictures.h"
#include "forms/framework/QtUiServices.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(Pictures::ProgramIcon(64)));
  QtUiServices services;
  UiServices::Install(&services);

  int result = 0;
  {
    CJyxApp app(QApplication::arguments());
    if (!app.InitInstance()) {
      UiServices::Install(nullptr);
      return 1;
    }
    services.SetMainWindow(app.MainFrame());
    app.MainFrame()->show();
    result = app.ExitInstance(application.exec());
  }
  UiServices::Install(nullptr);
  return result;
}
