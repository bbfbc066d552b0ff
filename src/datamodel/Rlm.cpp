/*
 * Loads, saves and checksums the red lamp monitoring settings. One table of single-byte fields
 * fills the lookup maps for loading and sets the order of both the written lines and the checksum,
 * so reordering its rows changes both. The blackout array is handled apart from the table, and the
 * stream hooks shift its entries as streams come and go.
 */
#include "datamodel/Rlm.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Streams.h"

namespace {

const QString kHeader = QStringLiteral("[Rlm]");
const QString kBlackoutKey = QStringLiteral("RLF2 Blackout:");
constexpr const char* kClassName = "CDRlm";

// The threshold on extra-low-voltage hardware and on any other.
constexpr std::uint8_t kElvThreshold = 12;
constexpr std::uint8_t kThreshold = 50;

struct SingleByte {
  // A row names its field through a pointer to member, so one static table serves the object in
  // all three tasks. The flag column only decides which loader map the key joins.
  const char* key;
  std::uint8_t CDRlm::*member;
  bool flag;
  bool countedWhenZero;  // the fault speed joined the checksum later, only when set
};

// In file and checksum order.
const SingleByte kSingleBytes[] = {
    {"RLF1 Clear:", &CDRlm::m_rlf1Clear, true, true},
    {"RLF2 Clear:", &CDRlm::m_rlf2Clear, true, true},
    {"RLF2 Cancel:", &CDRlm::m_rlf2Cancel, true, true},
    {"Phase Delay HS Min:", &CDRlm::m_phaseDelayHsMin, false, true},
    {"Phase Delay HS Max:", &CDRlm::m_phaseDelayHsMax, false, true},
    {"2nd Fail Time:", &CDRlm::m_2ndFailTime, false, true},
    {"1st Fail Time:", &CDRlm::m_1stFailTime, false, true},
    {"Threshold:", &CDRlm::m_threshold, false, true},
    {"Red Lamp Fault Speed:", &CDRlm::m_redLampFaultSpeed, false, false},
};

class RlmHooks : public StructureChange {
 public:
  // The count already includes the new stream here: with 4 streams, entry 3 is cleared.
  void AddStream() override { ClearEntry(CDStreams::NumStreams() - 1); }
  void AddStreamAt(std::uint8_t position) override {
    ByteArray* entries = Entries();
    if (!entries || position >= entries->size()) return;
    // Inserting and then dropping the last entry keeps the length fixed: 5, 6, 7 with an insertion
    // at 1 becomes 5, 0, 6.
    entries->insert(entries->begin() + position, 0);
    entries->pop_back();
  }
  void DelStreamAt(std::uint8_t position) override {
    ByteArray* entries = Entries();
    if (!entries || position >= entries->size()) return;
    entries->erase(entries->begin() + position);
    entries->push_back(0);
  }
  // The count has already dropped here, so it is the index of the stream that went: with 3 left,
  // entry 3 is cleared.
  void DelLastStream() override { ClearEntry(CDStreams::NumStreams()); }

 private:
  static ByteArray* Entries() {
    CDRlm* rlm = CDRlm::GetPointer();
    return rlm ? &rlm->m_rlf2Blackout : nullptr;
  }
  static void ClearEntry(int stream) {
    ByteArray* entries = Entries();
    // The index can be -1 when there are no streams, hence the signed comparison.
    if (entries && stream >= 0 && stream < static_cast<int>(entries->size())) (*entries)[stream] = 0;
  }
};

}  // namespace

CDRlm::CDRlm() : m_rlf2Blackout(kBlackoutEntries, 0) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // The general settings must exist before this object for the lower default to be chosen; without
  // them the threshold is 50.
  m_threshold = general != nullptr && general->IsAnyElv() ? kElvThreshold : kThreshold;
  for (const SingleByte& field : kSingleBytes)
    (field.flag ? m_flagFields : m_byteFields).insert(QLatin1String(field.key), &(this->*field.member));
  m_arrayFields.insert(kBlackoutKey, &m_rlf2Blackout);
}

QString CDRlm::GetSectionHeader() { return kHeader; }

StructureChange& CDRlm::StructureHooks() {
  static RlmHooks hooks;
  return hooks;
}

void CDRlm::CalculateCrc(std::uint8_t* crc) {
  for (const SingleByte& field : kSingleBytes) {
    const std::uint8_t& value = this->*field.member;
    // A fault speed of 0 adds nothing, while the other fields count even at 0.
    if (field.countedWhenZero || value != 0) AddByteToCrc(crc, &value);
  }
  for (const std::uint8_t& entry : m_rlf2Blackout) AddByteToCrc(crc, &entry);
}

int CDRlm::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        return LoadByteField(line, m_byteFields) || LoadFlagField(line, m_flagFields) ||
               LoadByteArrayField(line, m_arrayFields, kBlackoutEntries, true, false);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDRlm::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // Each field is written, including a fault speed of 0 that the checksum leaves out.
    for (const SingleByte& field : kSingleBytes)
      WriteNumberField(out, QLatin1String(field.key), this->*field.member);
    WriteByteArrayField(out, kBlackoutKey, m_rlf2Blackout);
  });
}
