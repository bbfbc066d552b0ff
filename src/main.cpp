#include <QApplication>

#include "app/BuildCommands.h"
#include "app/ControllerCommands.h"
#include "app/FileCommands.h"
#include "app/ImportCommands.h"
#include "app/IssuePreviewDialog.h"
#include "app/JyxApp.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "app/Pictures.h"
#include "app/PrintCommands.h"
#include "datamodel/JyxDoc.h"
#include "facilities/FacilityRegistration.h"
#include "forms/framework/QtUiServices.h"

int main(int argc, char** argv) {
  // The document and the structure changer learn the facility objects first.
  RegisterFacilities();
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(Pictures::ProgramIcon(64)));
  QtUiServices services;
  UiServices::Install(&services);

  int result = 0;
  {
    CJyxDoc document;  // outlives the view, which the frame owns
    CJyxApp app(QApplication::arguments());
    if (!app.InitInstance()) {
      UiServices::Install(nullptr);
      return 1;
    }
    services.SetMainWindow(app.MainFrame());
    app.MainFrame()->show();
    auto* view = new CJyxView(document);
    app.MainFrame()->SetView(view);
    FileCommands fileCommands(*app.MainFrame(), *view, document);
    fileCommands.Connect();
    PrintCommands printCommands(*app.MainFrame(), *view);
    printCommands.Connect();
    BuildCommands buildCommands(*app.MainFrame(), *view, fileCommands);
    buildCommands.Connect();
    ControllerCommands controllerCommands(*app.MainFrame(), *view, buildCommands);
    controllerCommands.Connect();
    ImportCommands importCommands(*app.MainFrame(), *view, fileCommands);
    importCommands.Connect();
    IssuePreviewDialog::InstallAsOpenChooser(app.MainFrame());
    result = app.ExitInstance(application.exec());
  }
  UiServices::Install(nullptr);
  return result;
}
