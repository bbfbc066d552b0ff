#include "forms/timing/UTCDataFormat.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kControlInvalid = 40453;  // "Control Word %d, bit %d contains invalid characters."
constexpr int kReplyInvalid = 40454;    // "Reply Word %d, bit %d contains invalid characters."
constexpr int kControlDuplicate =
    40457;  // "Duplicate names defined for Control Words %d, bit %d and %d, bit %d."
constexpr int kControlReplyDuplicate =
    40458;  // "Duplicate names defined for Control Word %d, bit %d and Reply Word %d, bit %d."
constexpr int kReplyDuplicate =
    40459;  // "Duplicate names defined for Reply Words %d, bit %d and %d, bit %d."
constexpr unsigned kUtcFacility = 4;
// The usage kind of the UTC control and reply bits on the I/O lines.
constexpr int kUtcBitKind = 2;
constexpr int kBits = CVUTCDataFormat::kBits;

// Template 165's edit boxes, bits 1 to 8 from left to right.
constexpr int kControlIds[CVUTCDataFormat::kControlWords][kBits] = {
    {2335, 2342, 2349, 2356, 2363, 2370, 2377, 2384},
    {1837, 1838, 1839, 1840, 1841, 1842, 1843, 1844},
    {2336, 2343, 2350, 2357, 2364, 2371, 2378, 2385},
    {2391, 2392, 2393, 2394, 2395, 2396, 2397, 2398},
};
constexpr int kReplyIds[CVUTCDataFormat::kReplyWords][kBits] = {
    {2337, 2344, 2351, 2358, 2365, 2372, 2379, 2386}, {1869, 1871, 1887, 1896, 1905, 1914, 1923, 1932},
    {1870, 1874, 1888, 1897, 1906, 1915, 1924, 1933}, {2338, 2345, 2352, 2359, 2366, 2373, 2380, 2387},
    {1872, 1877, 1889, 1898, 1907, 1916, 1925, 1934}, {1873, 1880, 1890, 1899, 1908, 1917, 1926, 1935},
    {2339, 2346, 2353, 2360, 2367, 2374, 2381, 2388}, {1875, 1882, 1891, 1900, 1909, 1918, 1927, 1936},
    {1876, 1883, 1892, 1901, 1910, 1919, 1928, 1937}, {2340, 2347, 2354, 2361, 2368, 2375, 2382, 2389},
    {1878, 1884, 1893, 1902, 1911, 1920, 1929, 1938}, {1879, 1885, 1894, 1903, 1912, 1921, 1930, 1939},
    {2341, 2348, 2355, 2362, 2369, 2376, 2383, 2390}, {1881, 1886, 1895, 1904, 1913, 1922, 1931, 1940},
};

// ---- template 165, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 26;
constexpr int kLabelLeft = 30;
constexpr int kLabelWidth = 62;
constexpr int kBitLeft = kLabelLeft + kLabelWidth + 6;
constexpr int kBitWidth = 84;
constexpr int kBitPitch = 88;
constexpr int kGroupLeft = 15;
constexpr int kGroupWidth = kBitLeft + kBits * kBitPitch + 12 - kGroupLeft;
constexpr int kFormWidth = kGroupLeft + kGroupWidth + 20;
constexpr int kControlGroupTop = 30;
constexpr int kHeadingHeight = 44;
constexpr int kControlGroupHeight = kHeadingHeight + CVUTCDataFormat::kControlWords * kRowPitch + 8;
constexpr int kReplyGroupTop = kControlGroupTop + kControlGroupHeight + 12;
constexpr int kReplyGroupHeight = kHeadingHeight + CVUTCDataFormat::kReplyWords * kRowPitch + 8;
constexpr int kFormHeight = kReplyGroupTop + kReplyGroupHeight + 20;

// One group of words: its box, the bit headings, a row label and eight name boxes a word.
template <int Words>
void BuildWords(CVBaseFrm& form, const char* title, int top, const int (&ids)[Words][kBits]) {
  auto* group = AddGroup(form, 0, QString::fromLatin1(title),
                         QRect(kGroupLeft, top, kGroupWidth, kHeadingHeight + Words * kRowPitch + 8));
  group->lower();
  for (int bit = 0; bit < kBits; ++bit)
    AddLabel(form, 0, QStringLiteral("Bit %1").arg(bit + 1),
             QRect(kBitLeft + bit * kBitPitch + 4, top + 22, kBitWidth, 18));
  for (int word = 0; word < Words; ++word) {
    const int rowTop = top + kHeadingHeight + word * kRowPitch;
    AddLabel(form, 0, QStringLiteral("Word %1").arg(word + 1),
             QRect(kLabelLeft, rowTop, kLabelWidth, kLineHeight));
    for (int bit = 0; bit < kBits; ++bit) {
      auto* edit =
          AddEdit(form, ids[word][bit], QRect(kBitLeft + bit * kBitPitch, rowTop, kBitWidth, kLineHeight));
      SetUpperCaseStyle(edit);
    }
  }
}

void BuildTemplate(CVBaseFrm& form) {
  auto* frame =
      AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("UTC Control and Reply Word Formats"),
               QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  BuildWords(form, "Control Words", kControlGroupTop, kControlIds);
  BuildWords(form, "Reply Words", kReplyGroupTop, kReplyIds);
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

// A name's word and bit as the screen and its messages count them, from 1.
FormatArgs Place(int index) { return {index / kBits + 1, index % kBits + 1}; }

// Another bit of the group carried the name when the screen was filled.
bool IsMovedName(const QStringList& snapshot, int index, const QString& name) {
  for (int i = 0; i < snapshot.size(); ++i)
    if (i != index && snapshot[i] == name) return true;
  return false;
}

}  // namespace

int CVUTCDataFormat::ControlBitId(int word, int bit) { return kControlIds[word][bit]; }

int CVUTCDataFormat::ReplyBitId(int word, int bit) { return kReplyIds[word][bit]; }

CVUTCDataFormat::CVUTCDataFormat() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int word = 0; word < kControlWords; ++word)
    for (int bit = 0; bit < kBits; ++bit)
      m_exchange.Add(ControlBitId(word, bit), ExchangeKind::Text, &m_controlNames[word * kBits + bit]);
  for (int word = 0; word < kReplyWords; ++word)
    for (int bit = 0; bit < kBits; ++bit)
      m_exchange.Add(ReplyBitId(word, bit), ExchangeKind::Text, &m_replyNames[word * kBits + bit]);
}

void CVUTCDataFormat::Undo() {}

// ---------------------------------------------------------------- loading

void CVUTCDataFormat::LoadFrmData() {
  CDUTCSignals* utcSignals = CDUTCSignals::GetInstance();
  if (!utcSignals) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDUTCSignals object in CVUTCDataFormat::LoadFrmData"));
    return;
  }
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  if (!io) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVUTCDataFormat::LoadFrmData"));
    return;
  }
  m_controlSnapshot.clear();
  m_replySnapshot.clear();
  for (int i = 0; i < CDUTCSignals::kControlBits; ++i) {
    m_controlNames[i] = utcSignals->GetControlBitName(i / kBits, i % kBits);
    m_controlSnapshot.append(m_controlNames[i]);
  }
  for (int i = 0; i < CDUTCSignals::kReplyBits; ++i) {
    m_replyNames[i] = utcSignals->GetReplyBitName(i / kBits, i % kBits);
    m_replySnapshot.append(m_replyNames[i]);
  }
  const CDUTCGeneral* general = CDUTCGeneral::GetInstance();
  if (!general) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDUTCGeneral object in CVUTCDataFormat::LoadFrmData"));
    return;
  }
  // Words past the counts in use are disabled; their names stay and are still checked.
  for (int word = general->m_controlWords; word < kControlWords; ++word)
    for (int bit = 0; bit < kBits; ++bit) DisableItem(ControlBitId(word, bit));
  for (int word = general->m_replyWords; word < kReplyWords; ++word)
    for (int bit = 0; bit < kBits; ++bit) DisableItem(ReplyBitId(word, bit));
  m_pSignals = utcSignals;
  m_pIO = io;
  UpdateData(false);
}

// ---------------------------------------------------------------- checks

bool CVUTCDataFormat::SaveFrmData() {
  // A form that could not be filled checks and writes nothing.
  if (!m_pSignals) return true;
  StartValidation();
  UpdateData(true);
  if (!CheckFacilityEnabled(kUtcFacility)) return m_bValid;
  MakeNamesUpper();
  ValidateControlNames();
  ValidateReplyNames();
  CheckDuplicateNames();
  if (!FinishValidation()) return false;
  m_bValid = WriteData();
  return m_bValid;
}

void CVUTCDataFormat::MakeNamesUpper() {
  for (QString& name : m_controlNames) name = name.toUpper();
  for (QString& name : m_replyNames) name = name.toUpper();
}

bool CVUTCDataFormat::ValidateControlNames() {
  bool valid = true;
  // The names are stored in comma-terminated lists: "," and "**EOO" are refused too.
  for (int i = 0; i < CDUTCSignals::kControlBits; ++i) {
    const QString& name = m_controlNames[i];
    if (ValidateFieldReference(name, true, false, false, false) && IsStorableListItem(name)) continue;
    AddErrorLine(FormatText(LoadText(kControlInvalid), Place(i)));
    valid = false;
  }
  return valid;
}

bool CVUTCDataFormat::ValidateReplyNames() {
  bool valid = true;
  for (int i = 0; i < CDUTCSignals::kReplyBits; ++i) {
    const QString& name = m_replyNames[i];
    if (ValidateFieldReference(name, true, true, true, true) && IsStorableListItem(name)) continue;
    AddErrorLine(FormatText(LoadText(kReplyInvalid), Place(i)));
    valid = false;
  }
  return valid;
}

bool CVUTCDataFormat::CheckDuplicateNames() {
  bool valid = true;
  const auto report = [this, &valid](int message, int first, int second) {
    FormatArgs args = Place(first);
    for (const FormatArg& arg : Place(second)) args.push_back(arg);
    AddErrorLine(FormatText(LoadText(message), args));
    valid = false;
  };
  for (int i = 0; i < CDUTCSignals::kControlBits; ++i) {
    const QString& name = m_controlNames[i];
    if (name.isEmpty()) continue;
    for (int j = i + 1; j < CDUTCSignals::kControlBits; ++j)
      if (m_controlNames[j] == name) report(kControlDuplicate, i, j);
    for (int j = 0; j < CDUTCSignals::kReplyBits; ++j)
      if (m_replyNames[j] == name) report(kControlReplyDuplicate, i, j);
  }
  for (int i = 0; i < CDUTCSignals::kReplyBits; ++i) {
    const QString& name = m_replyNames[i];
    if (name.isEmpty()) continue;
    for (int j = i + 1; j < CDUTCSignals::kReplyBits; ++j)
      if (m_replyNames[j] == name) report(kReplyDuplicate, i, j);
  }
  return valid;
}

// ---------------------------------------------------------------- writing back

bool CVUTCDataFormat::WriteData() {
  // Without site data the OTU counts as free-standing, so no name goes without its line.
  const CDSiteData* site = CDSiteData::GetPointer();
  const bool freestandingOtu = !site || site->GetFreestandingOTUReqd() != 0;
  RefusedSignalNames refused;
  WriteBits(true, freestandingOtu, refused);
  WriteBits(false, freestandingOtu, refused);
  if (!refused.AnyRefused()) return true;
  m_strErrorText = refused.ErrorText();
  return false;
}

void CVUTCDataFormat::WriteBits(bool control, bool freestandingOtu, RefusedSignalNames& refused) {
  const int count = control ? CDUTCSignals::kControlBits : CDUTCSignals::kReplyBits;
  const QStringList& snapshot = control ? m_controlSnapshot : m_replySnapshot;
  for (int i = 0; i < count; ++i) {
    const int word = i / kBits;
    const int bit = i % kBits;
    const QString& newName = control ? m_controlNames[i] : m_replyNames[i];
    const QString oldName =
        control ? m_pSignals->GetControlBitName(word, bit) : m_pSignals->GetReplyBitName(word, bit);
    if (freestandingOtu) {
      // Every bit goes to the I/O lines, equal names included: the I/O object leaves those as they are.
      const bool moved = newName != oldName && !newName.isEmpty() && IsMovedName(snapshot, i, newName);
      if (ChangeSignalName(m_pIO, oldName, newName, kUtcBitKind, i, control ? 'I' : 'O', false, moved) != 0) {
        refused.Add(newName);
        continue;
      }
    }
    if (newName == oldName) continue;
    const bool stored = control ? m_pSignals->SetControlBitName(word, bit, newName)
                                : m_pSignals->SetReplyBitName(word, bit, newName);
    if (stored) m_bDataChanged = true;
  }
}
