/*
 * Manages a list of detector name sets, numbered by their place in the list, and one static flag
 * they share that says whether a single set serves all. SetShared keeps list and flag in step: a
 * nonzero flag cuts the list to set 0, and zero fills it up to kMaxSets. Destroying a set puts the
 * flag back to 1, so code that removes sets must store the flag afterwards.
 */
#include "facilities/UtcMovaDetectors.h"

#include "datamodel/ElementAccess.h"
#include "datamodel/StorableText.h"
#include "facilities/SectionLineReport.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[SerialMova]");
const QString kSharedKey = QStringLiteral("Shared Selected:");
const QString kSetKey = QStringLiteral("Mova Detector Set:");
const QString kNamesKey = QStringLiteral("Detector Names:");

}  // namespace

CDUtcMovaDetectors::CDUtcMovaDetectors() {
  for (int i = 0; i < kDetectors; ++i) m_detectorNames.append(QString());
  m_textFields = {{kNamesKey, &m_detectorNames}};
  // The shared key points at the static flag, so loading that line into one set changes it for
  // them all.
  m_byteFields = {{kSetKey, &m_setNumber}, {kSharedKey, &s_shared}};
}

CDUtcMovaDetectors::~CDUtcMovaDetectors() { s_shared = 1; }

QString CDUtcMovaDetectors::GetSectionHeader() { return kHeader; }

CDUtcMovaDetectors* CDUtcMovaDetectors::New() {
  // Must be asked before CreateArray, after which a list exists in either case. Only a newly made
  // list resets the flag.
  const bool listExisted = GetPointer() != nullptr;
  Array* list = CreateArray();
  if (!list) {
    ShowDeveloperText(QStringLiteral("Unable to create Pointer array in CDUtcMovaDetectors::New"));
    return nullptr;
  }
  if (!listExisted) s_shared = 1;
  if (list->size() >= std::size_t(kMaxSets)) return nullptr;
  // The size before the append is the new set's index: with two sets present the next is number 2.
  const auto number = static_cast<std::uint8_t>(list->size());
  CDUtcMovaDetectors* set = Append();
  if (set) set->m_setNumber = number;
  return set;
}

CDUtcMovaDetectors* CDUtcMovaDetectors::GetSet(int n) {
  if (n < 0) ThrowIndexOutsideArray(n, GetPointer() ? static_cast<long long>(GetPointer()->size()) : 0);
  Array* list = GetPointer();
  if (!list || std::size_t(n) >= list->size()) return nullptr;
  return (*list)[n].get();
}

void CDUtcMovaDetectors::SetShared(std::uint8_t flag) {
  // The screen offers the choice once a set exists; without one, set 0 comes first.
  if (!GetPointer() || GetPointer()->empty()) New();
  Array* list = GetPointer();
  if (!list) return;
  if (flag != 0) {
    while (list->size() > 1) list->pop_back();  // from the last down
  } else {
    // Stops when New gives no set, as the list would then never reach its full size.
    while (list->size() < std::size_t(kMaxSets))
      if (!New()) break;
  }
  // A deleted set returns the flag to 1: the chosen flag is stored last.
  s_shared = flag;
}

void CDUtcMovaDetectors::DeleteAll() {
  ConfigCollection::DeleteAll();
  // Needed when the list held no set, since no destructor has then reset the flag.
  s_shared = 1;
}

bool CDUtcMovaDetectors::SetDetectorNames(const QStringList& names) {
  const qsizetype count = std::min<qsizetype>(kDetectors, names.size());
  // Checks the names before storing the first, so a refused one leaves the set unchanged.
  for (qsizetype i = 0; i < count; ++i)
    if (!IsStorableListItem(names[i])) return false;
  for (qsizetype i = 0; i < count; ++i) m_detectorNames[i] = names[i];
  return true;
}

QString CDUtcMovaDetectors::GetDetectorName(int i) const {
  return i >= 0 && i < m_detectorNames.size() ? m_detectorNames[i] : QString();
}

// ---- section

int CDUtcMovaDetectors::Load(TextLineFile& file) {
  bool unknownLine = false;
  const int result = LoadSection(file, kClassName, [this, &unknownLine](const QString& line) {
    if (LoadStringArrayField(line, m_textFields) || LoadByteField(line, m_byteFields)) return true;
    ReportUnknownSectionLine(kClassName, line);
    unknownLine = true;
    return true;
  });
  // An unmatched line makes the read of the section count as failed.
  return result == 0 && unknownLine ? 1 : result;
}

int CDUtcMovaDetectors::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // The flag belongs to the whole list, so only set 0 writes it.
    if (m_setNumber == 0) WriteNumberField(out, kSharedKey, s_shared);
    WriteNumberField(out, kSetKey, m_setNumber);
    WriteStringArrayField(out, kNamesKey, m_detectorNames.mid(0, kDetectors));
  });
}

void CDUtcMovaDetectors::CalculateCrc(std::uint8_t* crc) {
  for (const QString& name : m_detectorNames)
    if (!name.isEmpty()) AddStringToCrc(crc, name);
  // Values at their defaults add nothing: set 0 with no names and the flag at 1 leaves the
  // checksum as it was.
  if (m_setNumber != 0) AddByteToCrc(crc, &m_setNumber);
  if (s_shared != 1) AddByteToCrc(crc, &s_shared);
}
