/*
 * Sets up Qt, installs the user-interface services, shows the main window and runs the event loop
 * until it ends.
 */
#include "app/ApplicationStart.h"

#include <QApplication>
#include <QMainWindow>

#include "forms/framework/QtUiServices.h"

int RunApplication(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Veltrix plc"));
  QApplication::setApplicationName(QStringLiteral("Jyx Vorn"));

  QtUiServices services;
  UiServices::Install(&services);

  QMainWindow mainWindow;
  mainWindow.setWindowTitle(QStringLiteral("Jyx Vorn"));
  mainWindow.resize(1024, 720);
  services.SetMainWindow(&mainWindow);
  mainWindow.show();

  const int result = application.exec();
  // The services object is local, so its address is withdrawn before it is destroyed.
  UiServices::Install(nullptr);
  return result;
}
