#include "translation/Sde.h"

#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"
#include "translation/Utills.h"

namespace {

constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
// "SDE - Gaining Phase Delays Affected", offered from complexity High on and never with a pedestrian kit.
constexpr std::uint16_t kGainingPhaseDelaysScreen = 49;
constexpr int kNoAssessorType = 41545;  // "No SDE/SA assessor type specified"
constexpr int kNoIoData = 41546;        // "Error reading Input / Output data object "
constexpr int kUnknownInput = 41547;    // "Input Name %s does not exist in Input Output object"
// "The Firmware Type and / or issue selected on the General Junction Data - Administration form does not
// support"
constexpr int kFirmwareNoInternalSde = 41583;
// " the Internal SDE facility which has been selected on the SDE screen. One or other Choice must be
// changed."
constexpr int kChangeOneChoice = 41584;
// "Internal SDE assessors %s and %s appear to be on different Serial IO cards, associated assessors must
// be placed on the same Serial IO card."
constexpr int kAssessorCardsDiffer = 41963;

constexpr std::uint8_t kNoLine = 255;
constexpr std::uint8_t kNoCard = 255;

enum class Equipment { Any = 0, OnCard = 1, Internal = 2 };

// Whether the site asks for SDE/SA of that kind; false without site data.
bool Required(Equipment kind = Equipment::Any) {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->IsSdeSaReqd(static_cast<int>(kind)) != 0;
}

// Internal SDE/SA chosen with firmware that cannot run it: the two error lines.
void ReportFirmwareCannotRunInternal() {
  const StringTable& strings = StringTable::Instance();
  CTTranslate::AddErrorText(strings.Text(kFirmwareNoInternalSde));
  CTTranslate::AddErrorText(strings.Text(kChangeOneChoice));
}

// The SDE/SA data when SDE/SA is required; null otherwise, with the
// missing-screens warning of the item when the data are missing.
CDSdeSa* DataOrWarn(unsigned itemId) {
  if (!Required()) return nullptr;
  CDSdeSa* data = CDSdeSa::GetPointer();
  if (!data) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return data;
}

// The per-phase lists hold phases 0 to 15; a longer list read from a file
// is not looked at past them.
ByteArray FirstPhaseEntries(const ByteArray& entries) {
  return ByteArray(entries.begin(), entries.begin() + std::min(entries.size(), CDSdeSa::kPhaseEntries));
}

// The card whose ports hold the named line; 255 when there is no such line or card.
std::uint8_t CardOfLine(const CDInputsOutputs& io, const QString& name) {
  const std::uint8_t line = io.FindIOLineIndex(name);
  return line == kNoLine ? kNoCard : io.m_cards.FindCardOfLine(line);
}

}  // namespace

ByteArray& CTSde::GetandSetExtraClearanceTimes(unsigned itemId) {
  m_bytes.clear();
  const CDSdeSa* data = DataOrWarn(itemId);
  if (!data) return m_bytes;
  int count = CDPhases::NumPhases();
  if (Required(Equipment::OnCard)) count = std::min<int>(count, CDSdeSa::kPhaseEntries);
  const ByteArray times = FirstPhaseEntries(data->m_extraIntergreenTimes);
  for (int p = 0; p < count; ++p) m_bytes.push_back(EntryOf(times, p));
  return m_bytes;
}

ByteArray& CTSde::SdeSaMisc(unsigned itemId, int kind) {
  m_bytes.clear();
  const CDSdeSa* data = CDSdeSa::GetPointer();
  if (!data) {
    if ((Required(Equipment::OnCard) && kind != 4) || (Required(Equipment::Internal) && kind == 4))
      CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
    return m_bytes;
  }
  if (!Required()) return m_bytes;
  const bool loops366 = data->m_isLoopSpacing366 != 0;
  switch (kind) {
    case 0:
      m_bytes = {data->m_numberOfAssessors};
      CheckInternalAssessorCards();
      break;
    case 1: m_bytes = {std::uint8_t(loops366 ? 196 : 235)}; break;
    case 2: m_bytes = {100}; break;
    case 3: m_bytes = {std::uint8_t(data->m_isTypeSA != 0 ? 1 : 2)}; break;
    case 4:
      if (FirmwareAtLeast(CDConfigGeneral::kPartKX512, 5))
        m_bytes = {std::uint8_t(loops366 ? 12 : 10)};
      else if (Required(Equipment::Internal))
        ReportFirmwareCannotRunInternal();
      break;
    default:
      ShowDeveloperText(QStringLiteral("CTSde::SdeSaMisc - Error Default switch case"));
      m_bytes = {0};
      break;
  }
  return m_bytes;
}

void CTSde::CheckInternalAssessorCards() {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const CDSdeSa* data = CDSdeSa::GetPointer();
  if (!io || !general || !general->IsAnyVimboOrKelmoElvOrAnyPelko() || !data || data->m_internalSDE == 0)
    return;
  for (int i = 0; i < data->m_numberOfAssessors; ++i) {
    const QString name = data->GetAssessorInputName(i);
    if (name.isEmpty()) continue;
    const QString a = name + u'a';
    const QString b = name + u'b';
    if (CardOfLine(*io, a) != CardOfLine(*io, b))
      CTTranslate::AddErrorText(StringTable::Instance().Format(kAssessorCardsDiffer, {a, b}));
  }
}

ByteArray& CTSde::ByAssessorType(unsigned itemId, const std::uint8_t (&byType)[4]) {
  m_bytes.clear();
  const CDSdeSa* data = DataOrWarn(itemId);
  if (!data) return m_bytes;
  for (int i = 0; i < data->m_numberOfAssessors; ++i) {
    const std::uint8_t type =
        i < int(data->m_assessorTypes.size()) ? data->m_assessorTypes[std::size_t(i)] : 0;
    if (type < CDSdeSa::kDoubleSde || type > CDSdeSa::kSpeedAssessment) {
      CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoAssessorType);
      m_bytes.clear();
      break;
    }
    m_bytes.push_back(byType[type - 1]);
  }
  return m_bytes;
}

ByteArray& CTSde::GetandSetTypePerAssessor(unsigned itemId) {
  if (!FirmwareAtLeast(CDConfigGeneral::kPartKX512, 6)) {
    m_bytes.clear();
    return m_bytes;
  }
  static constexpr std::uint8_t kTypes[4] = {1, 2, 3, 4};
  return ByAssessorType(itemId, kTypes);
}

ByteArray& CTSde::GetandSetAssessorThresholds(unsigned itemId) {
  // By type: double SDE, triple SDE inner, triple SDE outer, speed assessment.
  static constexpr std::uint8_t kThresholds366[4] = {137, 117, 91, 147};
  static constexpr std::uint8_t kThresholds305[4] = {114, 98, 76, 122};
  const CDSdeSa* data = CDSdeSa::GetPointer();
  return ByAssessorType(itemId, data && data->m_isLoopSpacing366 == 0 ? kThresholds305 : kThresholds366);
}

ByteArray& CTSde::GetandSetAssessorExtensions(unsigned itemId) {
  static constexpr std::uint8_t kExtensions[4] = {60, 70, 70, 100};
  return ByAssessorType(itemId, kExtensions);
}

ByteArray& CTSde::PelicanSdeSaMisc(unsigned /*itemId*/, int kind) {
  m_bytes.clear();
  if (!FirmwareAtLeast(CDConfigGeneral::kPartKX512, 6) || !Required()) return m_bytes;
  // Thresholds: double SDE, triple SDE inner, triple SDE outer, SA; then
  // the extension times in the same order.
  static constexpr std::uint8_t kFixed[8] = {182, 156, 121, 196, 60, 70, 70, 100};
  if (kind >= 0 && kind < 8) {
    m_bytes = {kFixed[kind]};
  } else {
    ShowDeveloperText(QStringLiteral("CTSde::PelicanSdeSaMisc - Error Default switch case"));
    m_bytes = {0};
  }
  return m_bytes;
}

UIntArray& CTSde::GetandSetExtraIntergreenFromVA(unsigned itemId) {
  m_dwords.clear();
  if (const CDSdeSa* data = DataOrWarn(itemId))
    m_dwords = {CTUtills::ConvertArraytoLong(FirstPhaseEntries(data->m_shouldNonSdeUseExt))};
  return m_dwords;
}

UIntArray& CTSde::GetandSetAssessorPhases(unsigned itemId) {
  m_dwords.clear();
  if (const CDSdeSa* data = DataOrWarn(itemId))
    for (int i = 0; i < data->m_numberOfAssessors; ++i)
      m_dwords.push_back(EntryOf(data->m_associatedPhasesMasks, i));
  return m_dwords;
}

UIntArray& CTSde::GetandSetExtraIntergreenPhases(unsigned itemId) {
  m_dwords.clear();
  if (!Required()) return m_dwords;
  CDSdeSaAffectedPhaseDelays* delays = CDSdeSaAffectedPhaseDelays::GetPointer();
  if (!delays) {
    CTTranslate::ReportScreensNotVisited(itemId, {kGainingPhaseDelaysScreen});
    return m_dwords;
  }
  const bool internal = Required(Equipment::Internal);
  const bool allPhases = internal && FirmwareAtLeast(CDConfigGeneral::kPartKX512, 5);
  bool reported = false;
  for (int p = 0; p < CDPhases::NumPhases(); ++p) {
    if (p < int(CDSdeSa::kPhaseEntries) || allPhases) {
      m_dwords.push_back(CTUtills::ConvertArraytoLong(delays->GetRow(p)));
      continue;
    }
    m_dwords.push_back(0xFFFFFFFF);
    if (internal && !reported) {
      ReportFirmwareCannotRunInternal();
      reported = true;
    }
  }
  return m_dwords;
}

ByteArray& CTSde::GetandSetInternalInputMap(unsigned itemId) {
  m_bytes.clear();
  const bool internal = Required(Equipment::Internal);
  if (!FirmwareAtLeast(CDConfigGeneral::kPartKX512, 5)) {
    if (internal) ReportFirmwareCannotRunInternal();
    return m_bytes;
  }
  if (!internal) return m_bytes;
  const CDSdeSa* data = CDSdeSa::GetPointer();
  if (!data) {
    CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
    return m_bytes;
  }
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) {
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
    return m_bytes;
  }
  for (int i = 0; i < data->m_numberOfAssessors; ++i) {
    const QString name = data->GetAssessorInputName(i);
    for (const char16_t loop : {u'a', u'b'}) {
      if (name.isEmpty()) {
        m_bytes.push_back(0);
        continue;
      }
      const QString input = name + loop;
      const std::uint8_t line = io->FindIOLineIndex(input);
      if (line == kNoLine) CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownInput, {input}));
      m_bytes.push_back(line == kNoLine ? 0 : line);
    }
  }
  return m_bytes;
}

ByteArray& CTSde::GetandSetInternalSpeRange(unsigned itemId) {
  m_bytes.clear();
  if (!FirmwareAtLeast(CDConfigGeneral::kPartKX512, 5)) {
    if (Required(Equipment::Internal)) ReportFirmwareCannotRunInternal();
    return m_bytes;
  }
  if (!Required()) return m_bytes;
  if (const CDSdeSa* data = CDSdeSa::GetPointer())
    m_bytes = {std::uint8_t(data->m_numberOfAssessors - 1), 0};
  else
    CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return m_bytes;
}
