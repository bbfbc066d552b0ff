#include "app/ImportCommands.h"

#include "app/CommandIds.h"
#include "app/FileCommands.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "datamodel/JyxDoc.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kChooseImportTitle = 40545;  // "Select File to Import"
constexpr int kImportSuccessful = 41674;   // "Import of data successful"
// "Unable to import some Pim data.\n\nSelect 'View Import Messages' from the Edit Toolbar."
constexpr int kImportWithMessages = 41675;
// Ours, the same for a junction-design export: "Unable to import some Linsig data. ..."
constexpr int kExportImportWithMessages = 91501;

// The report names the kind of file that was imported.
int ImportedWithMessagesText(const QString& path) {
  return CJyxDoc::ImportFormatOf(path) == CJyxDoc::ImportFormat::JunctionDesign ? kExportImportWithMessages
                                                                                : kImportWithMessages;
}

}  // namespace

ImportCommands::ImportCommands(CMainFrame& frame, CJyxView& view, FileCommands& files)
    : frame_(frame), view_(view), files_(files) {}

void ImportCommands::Connect() {
  frame_.ConnectCommand(CommandId::kDataImport, [this] { OnDataImport(); });
}

void ImportCommands::OnDataImport() {
  FileDialogRequest request;
  request.title = LoadText(kChooseImportTitle);
  if (const CDToolOptions* options = CDToolOptions::GetInstance())
    request.folder = options->GetDataPath();
  else
    ShowDeveloperText(QStringLiteral("No DToolOptions object when in CMainFrame::OnDataImport"));
  request.fileName = QStringLiteral("E*.ANS");
  request.filter = FileFilters::ToDialogFilter(FileFilters::GetImportFilter() + QLatin1Char('|'));
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  if (!chosen.isEmpty()) ImportAndEdit(chosen.first(), true);
  frame_.RefreshTitleBar();
}

int ImportCommands::ImportAndEdit(const QString& path, bool readOnly) {
  int result = view_.Import(path);
  if (result == CJyxView::kImported || result == CJyxView::kImportedWithMessages) {
    ShowUserMessage(result == CJyxView::kImported ? kImportSuccessful : ImportedWithMessagesText(path), {},
                    MessageButtons::Ok, MessageIcon::Information);
    result = files_.EditLoaded(path, readOnly);
  }
  frame_.RefreshTitleBar();
  return result;
}
