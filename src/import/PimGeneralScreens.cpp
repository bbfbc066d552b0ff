#include <QRegularExpression>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/TrailingWhiteSpace.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "import/PimImport.h"

// The general data of a Pim site file: customer and site texts (screen 10),
// references and people (20), supply and lamp load (30), the facilities the
// site uses (40) and the number of switched signs (50). Each handler acts on
// the first keyword of its list that the record's keyword contains.

namespace {

using TextSetter = bool (CDConfigGeneral::*)(const QString&);
using TextConversion = QString (*)(const QString&);

struct TextRow {
  const char* keyword;
  TextSetter set;
  TextConversion convert;
};

// "General Junction Data": the screen of the supply and lamp figures.
constexpr int kGeneralJunctionDataTitle = 40253;
// "Dimming is on (dimming voltage %s) but the %s is not set: enter it on the %s screen, which refuses dimming
// without it"
constexpr int kDimmingFigureNotSet = 93165;
// The aspect drives of a phase, its red, amber and green, which come before
// the switched signs' drives.
constexpr int kDrivesPerPhase = 3;

QString WithoutPaddingDots(const QString& value) { return CPimImport::StripDots(value); }

// Every run of full stops becomes one blank.
QString DotRunsAsBlanks(const QString& value) {
  static const QRegularExpression dotRuns(QStringLiteral("\\.+"));
  QString text = value;
  return text.replace(dotRuns, QStringLiteral(" "));
}

// The EM number follows the letters "EM".
QString EmNumber(const QString& value) { return CPimImport::StripDots(value.mid(2)); }

const TextRow kScreen10Rows[] = {
    {"CUSTNAME", &CDConfigGeneral::SetCustomerName, WithoutPaddingDots},
    {"SITE", &CDConfigGeneral::SetIntersectionDescription, DotRunsAsBlanks},
    {"DRNG", &CDConfigGeneral::SetCustomerDrawing, WithoutPaddingDots},
    {"CENG", &CDConfigGeneral::SetCustomerEng, WithoutPaddingDots},
    {"TEL", &CDConfigGeneral::SetCustomerTel, WithoutPaddingDots},
};

// CREF and CONTID both give the serial number: the later record wins.
const TextRow kScreen20Rows[] = {
    {"CREF", &CDConfigGeneral::SetSerialNo, WithoutPaddingDots},
    {"ORDNUM", &CDConfigGeneral::SetOrder, WithoutPaddingDots},
    {"WO", &CDConfigGeneral::SetWO, WithoutPaddingDots},
    {"EM", &CDConfigGeneral::SetEM, EmNumber},
    {"CONTID", &CDConfigGeneral::SetSerialNo, WithoutPaddingDots},
    {"INSTBY", &CDConfigGeneral::SetInstalledBy, WithoutPaddingDots},
    {"RDBY", &CDConfigGeneral::SetCivilsBy, WithoutPaddingDots},
    {"PENG", &CDConfigGeneral::SetConfiguredBy, WithoutPaddingDots},
};

// Stores the value by the first row whose keyword the record's keyword
// contains. False when the setter refuses the text (one that would break the
// configuration file).
template <std::size_t N>
bool StoreText(const TextRow (&rows)[N], CDConfigGeneral& general, const QString& keyword,
               const QString& value) {
  for (const TextRow& row : rows)
    if (keyword.contains(QLatin1String(row.keyword))) return (general.*row.set)(row.convert(value));
  return true;
}

// Screen 30, in the order the keywords are tested.
enum class SupplyKind { kVolts, kFrequency, kDimming, kDimmingText, kPower, kPeakCurrent };
struct SupplyRow {
  const char* keyword;
  SupplyKind kind;
};
const SupplyRow kSupplyRows[] = {
    {"VOLTAGE", SupplyKind::kVolts},  {"FREQ", SupplyKind::kFrequency}, {"DIM", SupplyKind::kDimming},
    {"DV", SupplyKind::kDimmingText}, {"PWR", SupplyKind::kPower},      {"MAXCURR", SupplyKind::kPeakCurrent},
};

const SupplyRow* FindSupplyRow(const QString& keyword) {
  for (const SupplyRow& row : kSupplyRows)
    if (keyword.contains(QLatin1String(row.keyword))) return &row;
  return nullptr;
}

// Screen 40. Keywords with a trailing blank are searched with it ("MC "
// does not match MCXX).
using SiteFlagSetter = void (CDSiteData::*)(const std::uint8_t&);
enum class FacilityExtra {
  kNone,
  kClfWarning,         // CLF data is not imported
  kFreestandingOtu,    // a free-standing OTU with UTC
  kIntegralOtu,        // the integral OTU replaces a free-standing one
  kLampMonitoring,     // see Screen40import
  kGroupDfm,           // the importer's own flag
  kFlexibleSequences,  // every lamp sequence flexible
};
struct FacilityRow {
  const char* keyword;
  SiteFlagSetter flag;  // set to 1; null when the extra does it all
  FacilityExtra extra;
};
const FacilityRow kFacilityRows[] = {
    {"MC ", &CDSiteData::SetMCReqd, FacilityExtra::kNone},
    {"CLF ", &CDSiteData::SetNBTCLFReqd, FacilityExtra::kClfWarning},
    {"UTC ", &CDSiteData::SetUTCReqd, FacilityExtra::kFreestandingOtu},
    {"HCM ", &CDSiteData::SetHCReqd, FacilityExtra::kNone},
    {"BP ", &CDSiteData::SetBPReqd, FacilityExtra::kNone},
    {"EV ", &CDSiteData::SetEVReqd, FacilityExtra::kNone},
    {"PT ", &CDSiteData::SetPTReqd, FacilityExtra::kNone},
    {"MANSTPON", &CDSiteData::SetMSOReqd, FacilityExtra::kNone},
    {"SMD ", &CDSiteData::SetSdeSaReqd, FacilityExtra::kNone},
    {"MTCREQ", &CDSiteData::SetMTCReqd, FacilityExtra::kNone},
    {"LMU", nullptr, FacilityExtra::kLampMonitoring},
    {"FLASH", &CDSiteData::SetPTFlashingReqd, FacilityExtra::kNone},
    {"GRPDFM", nullptr, FacilityExtra::kGroupDfm},
    {"LFTREQ", &CDSiteData::SetLinkedFTReqd, FacilityExtra::kNone},
    {"INTOTU", &CDSiteData::SetIntegOTUReqd, FacilityExtra::kIntegralOtu},
    {"FAILTF", &CDSiteData::SetIntegLMUReqd, FacilityExtra::kNone},
    {"FLMPSEQ", nullptr, FacilityExtra::kFlexibleSequences},
};

constexpr std::uint8_t kYes = 1;
constexpr std::uint8_t kNo = 0;

// Every lamp sequence of the list flexible; false when the list is missing
// or the walk meets an empty entry.
bool MakeSequencesFlexible() {
  CDLampSequence::Array* sequences = CDLampSequence::GetPointer();
  if (!sequences) return false;
  for (const auto& sequence : *sequences) {
    if (!sequence) return false;
    sequence->SetFlexible(kYes);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- texts

void CPimImport::Screen10import(const QString& keyword, const QString& value) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  if (!general) {
    ReportMissingObject("CDConfigGeneral", "Screen10import");
    ReportScreenError("0010", keyword, value);
    return;
  }
  if (!StoreText(kScreen10Rows, *general, keyword, value)) ReportScreenError("0010", keyword, value);
}

void CPimImport::Screen20import(const QString& keyword, const QString& value) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  if (!general) {
    ReportMissingObject("CDConfigGeneral", "Screen10import");
    ReportScreenError("0020", keyword, value);
    return;
  }
  if (!StoreText(kScreen20Rows, *general, keyword, value)) ReportScreenError("0020", keyword, value);
}

// ---------------------------------------------------------------- supply and lamp load

void CPimImport::Screen30import(const QString& keyword, const QString& value) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  if (!general) {
    ReportMissingObject("CDConfigGeneral", "Screen10import");
    ReportScreenError("0030", keyword, value);
    return;
  }
  const SupplyRow* row = FindSupplyRow(keyword);
  if (!row) return;
  switch (row->kind) {
    case SupplyKind::kDimming:
      if (HoldsYes(value)) m_bDimming = true;
      return;
    case SupplyKind::kDimmingText: {
      // One of the voltages the General Junction Data screen offers (as
      // written, or a whole number of them with leading zeros: "0160"), or a
      // line; the padding of an unset field is no dimming.
      QString dimming;
      const ImportRanges::NumberText read =
          ImportRanges::ReadNumberText(ImportRanges::Number(kByteRange), value, ImportRanges::Padding::kDots);
      if (m_bDimming && read.form != ImportRanges::NumberForm::kNotSet && !value.trimmed().isEmpty()) {
        const QStringList choices = CDConfigGeneral::AllDimmingChoices();
        for (const QString& choice : choices)
          if (value.trimmed() == choice ||
              (read.form == ImportRanges::NumberForm::kWhole && QString::number(read.number) == choice))
            dimming = choice;
        if (dimming.isEmpty()) {
          // Said as it is: a voltage an earlier record gave stays.
          const QString held = general->GetDimming();
          if (held.isEmpty())
            AddErrorWith(kPimDimmingNotOffered,
                         {m_strScreenText, keyword, Written(value), choices.join(QStringLiteral(", "))});
          else
            AddErrorWith(kPimDimmingNotOfferedHeld, {m_strScreenText, keyword, Written(value),
                                                     choices.join(QStringLiteral(", ")), held});
          return;
        }
      }
      if (!general->SetDimming(dimming)) ReportScreenError("0030", keyword, value);
      return;
    }
    default: break;
  }
  if (!IsSet(value)) return;
  // A number outside the field's range is refused, never cut to its low bits.
  if (!Accepts(keyword, value)) return;
  const int number = ParseInt(value, 0, kDecimal);
  if (number == kNoNumber) {
    ReportScreenError("0030", keyword, value);
    return;
  }
  switch (row->kind) {
    case SupplyKind::kVolts: general->SetVolts(static_cast<std::uint16_t>(number)); break;
    case SupplyKind::kFrequency: general->SetFreq(static_cast<std::uint16_t>(number)); break;
    case SupplyKind::kPower: general->SetTotalPower(static_cast<std::uint16_t>(number)); break;
    case SupplyKind::kPeakCurrent: general->SetPeakCurrent(static_cast<std::uint8_t>(number)); break;
    default: break;
  }
}

// ---------------------------------------------------------------- facilities

void CPimImport::Screen40import(const QString& keyword, const QString& value) {
  const FacilityRow* row = nullptr;
  for (const FacilityRow& candidate : kFacilityRows) {
    if (keyword.contains(QLatin1String(candidate.keyword))) {
      row = &candidate;
      break;
    }
  }
  if (!row) return;
  CDSiteData* site = m_pSiteData;
  if (!site) {
    ReportMissingObject("CDSiteData", "Screen40import");
    ReportScreenError("0040", keyword, value);
    return;
  }

  if (row->extra == FacilityExtra::kLampMonitoring) {
    // Red lamp monitoring only for the keyword LMU itself with "Y"; any
    // keyword holding LMU, whatever its value, asks for the integral unit.
    QString trimmed = keyword;
    RemoveTrailingWhiteSpace(trimmed);
    if (trimmed == QLatin1String("LMU") && HoldsYes(value)) {
      site->SetRLMReqd(kYes);
      AddWarning(kPimRlmNotImported);
    }
    site->SetIntegLMUReqd(kYes);
    return;
  }
  if (!HoldsYes(value)) {
    // A facility asked for and then given again without "Y": the later
    // record is held, as far as the facility is the flag alone.
    if (m_bGivenAgain && row->flag && row->extra == FacilityExtra::kNone) (site->*row->flag)(kNo);
    if (m_bGivenAgain && row->extra == FacilityExtra::kGroupDfm) m_bGroupDfm = 0;
    return;
  }

  if (row->flag) (site->*row->flag)(kYes);
  switch (row->extra) {
    case FacilityExtra::kClfWarning: AddWarning(kPimClfNotImported); break;
    case FacilityExtra::kFreestandingOtu: site->SetFreestandingOTUReqd(kYes); break;
    case FacilityExtra::kIntegralOtu: site->SetFreestandingOTUReqd(kNo); break;
    case FacilityExtra::kGroupDfm: m_bGroupDfm = 1; break;
    case FacilityExtra::kFlexibleSequences:
      if (!MakeSequencesFlexible()) ReportScreenError("0040", keyword, value);
      break;
    case FacilityExtra::kNone:
    case FacilityExtra::kLampMonitoring: break;
  }
}

// ---------------------------------------------------------------- switched signs

void CPimImport::Screen50import(const QString& keyword, const QString& value) {
  if (!keyword.contains(QLatin1String("SS ")) || !IsSet(value)) return;
  if (!Accepts(keyword, value)) return;
  const int signs = ParseInt(value, 0, kDecimal);
  if (signs == kNoNumber || signs < 0 || !m_pSiteData) {
    ReportScreenError("0050", keyword, value);
    return;
  }
  const std::uint8_t before = m_pSiteData->GetNoSwitchedSigns();
  m_pSiteData->SetNoSwitchedSigns(static_cast<std::uint8_t>(signs));
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  if (!io) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in "
                       "CVStreamsStagesPhasesFrm::OnChangeNumSwitchedSignEdit"));
    return;
  }
  // Drives the controller cannot hold are refused: the site keeps the signs
  // it had, with their drives, rather than signs without drives.
  if (io->m_aspectDrives.SetNumSwitchedSigns(static_cast<std::uint8_t>(signs)) !=
      CAspectDriveList::kSignsDone) {
    m_pSiteData->SetNoSwitchedSigns(before);
    io->m_aspectDrives.SetNumSwitchedSigns(before);
    // The phases' drives come first; the signs take what is left.
    const int real = CDPhases::NumRealPhases();
    const int phaseDrives = kDrivesPerPhase * real;
    AddErrorWith(kPimTooManySwitchedSigns,
                 {m_strScreenText, keyword, Written(value), QString::number(real),
                  QString::number(phaseDrives), QString::number(CAspectDriveList::kMaxDrives),
                  QString::number(std::max(0, CAspectDriveList::kMaxDrives - phaseDrives))});
  }
}

void CPimImport::WarnOfDimmingFigures() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general || general->GetDimming().isEmpty()) return;
  const QString screen = LoadText(kGeneralJunctionDataTitle);
  if (general->GetLampPower() == 0)
    AddWarningWith(kDimmingFigureNotSet,
                   {general->GetDimming(), QStringLiteral("Average Lamp Power"), screen});
  if (general->GetVolts() == 0)
    AddWarningWith(kDimmingFigureNotSet,
                   {general->GetDimming(), QStringLiteral("Mains Supply voltage"), screen});
}
