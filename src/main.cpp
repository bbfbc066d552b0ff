#include <QApplication>
#include <memory>

#include "app/JyxApp.h"
#include "app/MainFrame.h"
#include "app/Pictures.h"
#include "app/ProgramCommands.h"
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
    std::unique_ptr<ProgramCommands> commands;  // goes before the frame
    app.SetFrameSetUp([&](CMainFrame& frame) {
      services.SetMainWindow(&frame);
      frame.show();
      commands = std::make_unique<ProgramCommands>(frame, document);
    });
    // Start-up failed, or the file named on the command line did not open
    // (the document has said why): the program ends.
    if (!app.InitInstance()) {
      commands.reset();
      UiServices::Install(nullptr);
      return 1;
    }
    result = app.ExitInstance(application.exec());
  }
  UiServices::Install(nullptr);
  return result;
}
