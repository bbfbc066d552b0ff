#include "forms/general/SpecialInstructions.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SpecialInstructions.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kScreenTitle = 40258;        // "Special Instructions"
constexpr int kInvalidCharacters = 42269;  // only ASCII 32 - 126, line breaks and tabs
constexpr int kTextFilesFilter = 42376;    // "Special Instructions Files"
constexpr int kRaskItemList = 42216;       // quantities entered by hand on a Rask controller
constexpr int kKelmoItemList = 42217;      // the same on a Kelmo or Kelmo ELV controller
constexpr int kWrongEmNumber = 40565;      // the items list's EM number is not this configuration's

// The check of an items list's first line: the configuration's EM number.
std::function<void(const QString&)> EmCheck(bool checkEm) {
  if (!checkEm) return {};
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return [em = general ? general->GetEM() : QString()](const QString& first) {
    if (first != em) ShowUserMessage(kWrongEmNumber, {first, em});
  };
}

}  // namespace

CVSpecialInstructions::CVSpecialInstructions()
    : CVPagedTextFrm({kScreenTitle,
                      kInvalidCharacters,
                      kTextFilesFilter,
                      {QStringLiteral("*.txt"), QStringLiteral("*.TXT")},
                      kPrintPointSize,
                      "CVSpecialInstructions",
                      false}) {
  ConnectButton(kItemListId, "OnInsertItemlist", [this] { OnInsertItemlist(); });
}

CVSpecialInstructions::~CVSpecialInstructions() = default;

bool CVSpecialInstructions::FindData() {
  m_pData = CDSpecialInstructions::GetPointer();
  if (!m_pData) m_pData = CDSpecialInstructions::GetInstance();
  if (m_pData) return true;
  ShowDeveloperText(
      QStringLiteral("No Special Instructions data object available in CVSpecialInstructions::LoadFrmData"));
  return false;
}

int CVSpecialInstructions::PageCount() const { return m_pData ? m_pData->GetPageCount() : -1; }

QString CVSpecialInstructions::PageText(int n) { return m_pData ? m_pData->GetPage(n) : QString(); }

bool CVSpecialInstructions::StorePageText(int n, const QString& text) {
  return m_pData && m_pData->SetPage(n, text);
}

void CVSpecialInstructions::InsertFile(const QString& path, bool checkEm) {
  CVPagedTextFrm::InsertFile(path, EmCheck(checkEm));
}

void CVSpecialInstructions::ImportFile(const QString& path, bool checkEm) {
  CVPagedTextFrm::ImportFile(path, EmCheck(checkEm));
}

// Each writing back puts the caret at the start, so the general items list
// lands before the Rask one.
void CVSpecialInstructions::OnInsertItemlist() {
  const QString folder = DataFolder();
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    if (general->IsRask()) {
      ShowUserMessage(kRaskItemList);
      InsertFile(folder + QStringLiteral("ilistRask.txt"), false);
    } else if (general->IsKelmoElv() || general->IsKelmoNotElv()) {
      ShowUserMessage(kKelmoItemList);
    }
  }
  InsertFile(folder + QStringLiteral("itemlist.txt"), true);
}
