/*
 * Edits the all-red extension settings of a junction: which modes extend to the maximum, the times
 * per stream, and the detector names per unit. LoadFrmData copies the stored data into working
 * arrays and from there into the members that m_exchange ties to the controls. SaveFrmData goes
 * the other way: it reads the controls, validates, gathers the values into the working arrays and
 * writes those that differ. Detector names also pass through ChangeSignalName, which can refuse
 * one, so a save can store the rest and still fail.
 */
#include "forms/priority/ExtendAllRed.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "datamodel/Streams.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/ExchangeTable.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kInvalidExtendTime = 40126;   // "Invalid Extend time entered for Stream %d.\r\n"
constexpr int kInvalidMaxTime = 40127;      // "Invalid Max time entered for Stream %d.\r\n"
constexpr int kInvalidDetectorName =
    40029;  // "Extend All Red Unit %d, one or more signal name(s) contain invalid characters."
constexpr unsigned kExtendAllRedFacility = 12;

using Form = CVExtendAllRed;

// ---------------------------------------------------------------- template 178, in dialog units

constexpr int kFormWidth = 440;
constexpr int kModeX = 10;
constexpr int kModeTop = 16;
constexpr int kModeStep = 12;
constexpr int kRightX = 134;
constexpr int kColumnX = 200;
// Streams and detectors share this step, so column 2 starts at 200 + 2 * 28 = 256 in both groups.
constexpr int kColumnStep = 28;
constexpr int kTimingsTop = 16;
constexpr int kDetectorsTop = 84;
constexpr int kDetectorRowStep = 15;

// QT_TRANSLATE_NOOP only marks a text for the translation tools; the lookup happens here at run
// time, so the context name must be the same in both places.
QString Tr(const char* text) { return QCoreApplication::translate("CVExtendAllRed", text); }

QLabel* Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h = 9) {
  auto* label = AddLabel(form, 0, text, FromDialogUnits(x, y, w, h));
  label->setWordWrap(true);
  return label;
}

// The boxes from top to bottom, as flags.
constexpr int kModeScreenOrder[Form::kModes] = {
    CDExtendAllRed::kPartTime,     CDExtendAllRed::kEmergencyVehicle,
    CDExtendAllRed::kHurryCall,    CDExtendAllRed::kLrt,
    CDExtendAllRed::kPriority,     CDExtendAllRed::kManual,
    CDExtendAllRed::kManualStepOn, CDExtendAllRed::kUtc,
    CDExtendAllRed::kMova,         CDExtendAllRed::kClf,
    CDExtendAllRed::kVa,           CDExtendAllRed::kFixedTime};

// Indexed by mode flag, not by screen row. kModeIds, m_modes and the list in DisableModeBoxes use
// the same order, so a new mode has to take the same position in them.
const char* const kModeLabels[Form::kModes] = {
    QT_TRANSLATE_NOOP("CVExtendAllRed", "Manual"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "CLF"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "UTC"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "Hurry Call"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "Priority"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "Emergency Vehicle"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "VA*"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "Fixed Time"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "Part Time"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "Manual Step On"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "MOVA"),
    QT_TRANSLATE_NOOP("CVExtendAllRed", "LRT"),
};

void BuildModes(CVBaseFrm& form) {
  // With twelve modes this is 16 + 16 + 12 * 12 = 176; the frame ends 4 below the top plus that
  // height, and the note starts 8 below it.
  const int bottom = kModeTop + 16 + Form::kModes * kModeStep;
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "Auto Extend to Max")),
           FromDialogUnits(kModeX - 2, kModeTop, 116, bottom - kModeTop + 4));
  for (int row = 0; row < Form::kModes; ++row) {
    // The row decides only where the box is placed; its id and label follow the flag, so the
    // screen order can change without touching the stored data.
    const int flag = kModeScreenOrder[row];
    AddCheck(form, Form::kModeIds[static_cast<std::size_t>(flag)], Tr(kModeLabels[flag]),
             FromDialogUnits(kModeX + 4, kModeTop + 14 + row * kModeStep, 104, 10));
  }
  Label(form,
        Tr(QT_TRANSLATE_NOOP("CVExtendAllRed",
                             "* Selecting Extend to Max on VA mode will also cause Extend to "
                             "Max on CLF, UTC and Priority modes. ")),
        kModeX, bottom + 8, 116, 36);
}

void BuildTimings(CVBaseFrm& form) {
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "All Red Timings")),
           FromDialogUnits(kRightX - 4, kTimingsTop, kFormWidth - kRightX - 4, 60));
  for (int s = 0; s < Form::kStreams; ++s) {
    auto* number = Label(form, QString::number(s), kColumnX + s * kColumnStep, kTimingsTop + 13, 24);
    number->setAlignment(Qt::AlignCenter);
    // The extension time is a plain text box because it holds a decimal point, while the maximum
    // time takes digits alone.
    AddEdit(form, Form::kExtTimeIds[static_cast<std::size_t>(s)],
            FromDialogUnits(kColumnX + s * kColumnStep, kTimingsTop + 25, 24, 12));
    AddDigitsEdit(form, Form::kMaxTimeIds[static_cast<std::size_t>(s)],
                  FromDialogUnits(kColumnX + s * kColumnStep, kTimingsTop + 41, 24, 12));
  }
  Label(form, Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "Extension Time")), kRightX + 2, kTimingsTop + 27, 62);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "Max Time")), kRightX + 2, kTimingsTop + 43, 62);
}

void BuildDetectors(CVBaseFrm& form) {
  const int rowsTop = kDetectorsTop + 16;
  const int bottom = rowsTop + Form::kUnits * kDetectorRowStep;
  AddGroup(
      form, 0, Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "Detectors Associated with All Red Extension Units")),
      FromDialogUnits(kRightX - 4, kDetectorsTop, kFormWidth - kRightX - 4, bottom - kDetectorsTop + 34));
  Label(form, Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "Associated Detectors")), kColumnX, kDetectorsTop + 12,
        8 * kColumnStep)
      ->setAlignment(Qt::AlignCenter);
  for (int u = 1; u <= Form::kUnits; ++u) {
    // Units count from 1, so unit 1 sits at 84 + 16 + 8 = 108 and unit 2 at 123.
    const int top = rowsTop + 8 + (u - 1) * kDetectorRowStep;
    Label(form, Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "Unit %1")).arg(u), kRightX + 2, top + 2, 40);
    for (int k = 0; k < Form::kDetectors; ++k) {
      auto* name =
          AddEdit(form, Form::DetectorId(u, k), FromDialogUnits(kColumnX + k * kColumnStep, top, 26, 12));
      SetUpperCaseStyle(name);
    }
  }
  Label(form,
        Tr(QT_TRANSLATE_NOOP("CVExtendAllRed",
                             "The association between detectors and extension units must be "
                             "performed in special conditioning.")),
        kRightX + 2, bottom + 12, kFormWidth - kRightX - 16, 18);
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Tr(QT_TRANSLATE_NOOP("CVExtendAllRed", "Extend All Red - General")),
           FromDialogUnits(2, 2, kFormWidth - 4, 264));
  BuildModes(form);
  BuildTimings(form);
  BuildDetectors(form);
  form.resize(FromDialogUnits(0, 0, kFormWidth, 270).size());
}

QString Message(int id, int number) { return StringTable::Instance().Format(id, {number}); }

// Bytes past the end read as 0, so an array stored shorter than the form expects can be loaded
// without a separate length check.
std::uint8_t At(const ByteArray& array, int index) {
  return static_cast<std::size_t>(index) < array.size() ? array[static_cast<std::size_t>(index)] : 0;
}

// The whole seconds and the tenths of an extension time as "%d . %d" reads
// it: each part 0 when absent. A whole part too long to read is out of range.
void ReadExtensionTime(const QString& text, int& whole, int& tenths) {
  const QString trimmed = text.trimmed();
  const int point = trimmed.indexOf(QLatin1Char('.'));
  // "12.5" gives 12 and 5, ".5" gives 0 and 5, and "7" gives 7 and 0.
  const QString wholeText = (point < 0 ? trimmed : trimmed.left(point)).trimmed();
  bool ok = true;
  whole = wholeText.isEmpty() ? 0 : wholeText.toInt(&ok);
  // Covers text that is no number as well as overflow; the value then fails the range check in
  // ValidateFormData instead of passing as 0.
  if (!ok) whole = INT_MAX;
  tenths = 0;
  if (point >= 0) {
    const QString decimals = trimmed.mid(point + 1).trimmed();
    // Takes the first decimal digit and drops the rest without rounding: "1.29" gives 2 tenths.
    if (!decimals.isEmpty() && decimals.at(0).isDigit()) tenths = decimals.at(0).digitValue();
  }
}

}  // namespace

// Maps a unit, counted from 1, and a detector, counted from 0, to a control id. Unit 1 has 2264,
// then 2266, 2267 and on; from unit 2 the ids are 2271 + unit + 6 * k, so unit 3 has 2274, 2280,
// 2286. The template and the exchange table both call this, which keeps the boxes and their
// members paired.
int CVExtendAllRed::DetectorId(int unit, int k) {
  if (unit == 1) return k == 0 ? 2264 : 2265 + k;
  if (unit == 2) return k == 0 ? 2273 : 2279 + 6 * (k - 1);
  return 2271 + unit + 6 * k;
}

// Ties the controls to members, so that UpdateData can move the values in either direction. The
// ids used here must be those BuildTemplate gave the controls.
CVExtendAllRed::CVExtendAllRed() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int m = 0; m < kModes; ++m) m_exchange.Add(kModeIds[m], ExchangeKind::Check, &m_modes[m]);
  for (int s = 0; s < kStreams; ++s) {
    m_exchange.Add(kExtTimeIds[s], ExchangeKind::Text, &m_extTimes[s])
        .Add(kMaxTimeIds[s], ExchangeKind::IntOrBlank, &m_maxTimes[s]);
    FilterTenths(kExtTimeIds[s]);
  }
  // DetectorId counts units from 1, the member array from 0.
  for (int u = 1; u <= kUnits; ++u)
    for (int k = 0; k < kDetectors; ++k)
      m_exchange.Add(DetectorId(u, k), ExchangeKind::Text,
                     &m_detectors[static_cast<std::size_t>(u - 1)][static_cast<std::size_t>(k)]);
}

CVExtendAllRed::~CVExtendAllRed() = default;

// Closes the boxes of modes the site does not use. Fixed time has no site setting and stays open.
// A closed box is still loaded and collected like the others, so its stored flag is not dropped by
// a save.
void CVExtendAllRed::DisableModeBoxes() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return;
  // The order is that of the mode flags, as the loop below pairs entry m with kModeIds[m].
  const bool required[kModes] = {
      site->GetMCReqd() != 0,   site->GetCLFReqd() != 0 || site->GetNBTCLFReqd() != 0,
      site->GetUTCReqd() != 0,  site->GetHCReqd() != 0,
      site->GetBPReqd() != 0,   site->GetEVReqd() != 0,
      site->GetVAReqd() != 0,   true,
      site->GetPTReqd() != 0,   site->GetMSOReqd() != 0,
      site->GetMOVAMode() != 0, site->GetLRTModeRequired() != 0,
  };
  for (int m = 0; m < kModes; ++m)
    if (!required[m]) DisableItem(kModeIds[static_cast<std::size_t>(m)]);
}

// Order matters here: the working arrays are filled first, the bound members from them, then the
// controls, and last the times that the boxes cannot give back. An early return leaves m_pData or
// m_pIO null, which SaveFrmData takes as nothing loaded.
void CVExtendAllRed::LoadFrmData() {
  m_pData = CDExtendAllRed::GetInstance();
  if (!m_pData) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDExtendAllRed object in CVExtendAllRed::LoadFrmData"));
    return;
  }
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVExtendAllRed::LoadFrmData"));
    return;
  }
  for (int s = CDStreams::NumStreams(); s < kStreams; ++s) {
    DisableItem(kExtTimeIds[static_cast<std::size_t>(s)]);
    DisableItem(kMaxTimeIds[static_cast<std::size_t>(s)]);
  }
  DisableModeBoxes();
  m_autoMax = m_pData->m_modeAutoMax;
  m_extInts = m_pData->m_extInts;
  m_extDecs = m_pData->m_extDecs;
  m_arMaxTimes = m_pData->m_arMaxTime;
  for (int u = 0; u < kUnits; ++u) {
    // A padded copy, so that any detector index below kDetectors is valid; the stored list itself
    // is not lengthened by loading.
    QStringList names = m_pData->m_assDet[static_cast<std::size_t>(u)];
    while (names.size() < kDetectors) names.append(QString());
    m_storedDetectors[static_cast<std::size_t>(u)] = names;
  }
  // Every box shows its stored flag, so that Undo also clears boxes ticked since the last store.
  for (int m = 0; m < kModes; ++m) m_modes[static_cast<std::size_t>(m)] = At(m_autoMax, m) != 0;
  // The loop also fills detector column k, so it relies on kStreams and kDetectors being equal.
  for (int k = 0; k < kStreams; ++k) {
    const auto at = static_cast<std::size_t>(k);
    // The parts are joined as stored, without limiting the tenths to one digit: 3 and 15 become
    // "3.15".
    m_extTimes[at] = QStringLiteral("%1.%2").arg(At(m_extInts, k)).arg(At(m_extDecs, k));
    m_maxTimes[at] = At(m_arMaxTimes, k);
    for (int u = 0; u < kUnits; ++u)
      m_detectors[static_cast<std::size_t>(u)][at] = m_storedDetectors[static_cast<std::size_t>(u)][k];
  }
  UpdateData(false);
  // The filter sees only what the user types: stored tenths show as stored.
  // Tenths the box cannot give back (above 9) are kept until the user
  // changes that box.
  for (int k = 0; k < kStreams; ++k) {
    const auto at = static_cast<std::size_t>(k);
    int whole = 0;
    int tenths = 0;
    ReadExtensionTime(m_extTimes[at], whole, tenths);
    // "3.15" reads back as 3 and 1, which differs from the stored 3 and 15, so the text is
    // remembered; "3.1" reads back the same and an empty value is passed.
    const bool shown = whole == At(m_extInts, k) && tenths == At(m_extDecs, k);
    StoredValues::RememberUnshown(Control(kExtTimeIds[at]), shown ? QVariant() : QVariant(m_extTimes[at]));
  }
}

// Tells CollectFormData to leave a stream's stored seconds and tenths alone instead of reading
// them back from a box that would shorten them.
bool CVExtendAllRed::KeepsStoredExtension(int stream) const {
  return StoredValues::KeepsStoredValue(*this, kExtTimeIds[static_cast<std::size_t>(stream)]);
}

// Adds a line per problem and does not stop at the first, so the engineer sees them together. The
// result is judged by FinishValidation in SaveFrmData.
void CVExtendAllRed::ValidateFormData() {
  // The boxes of streams past the junction's are closed: what they hold
  // (loaded from a file) is kept as it stands, as nobody could mend it here.
  const int streams = std::min<int>(CDStreams::NumStreams(), kStreams);
  for (int s = 0; s < streams; ++s) {
    const auto at = static_cast<std::size_t>(s);
    int whole = 0;
    int tenths = 0;
    // A stored time whose tenths the box cannot give back is kept as stored,
    // but its whole seconds are on show and are checked all the same.
    ReadExtensionTime(m_extTimes[at], whole, tenths);
    // The tenths need no check, as ReadExtensionTime returns a single digit. The message counts
    // streams from 0, like the column headings.
    if (!CDExtendAllRed::kExtensionSecondsRange.Contains(whole)) AddErrorLine(Message(kInvalidExtendTime, s));
    // Tested while still an int, because CollectFormData later narrows it to a byte and a large
    // number would wrap: 256 would become 0.
    if (!CDExtendAllRed::kMaxTimeRange.Contains(m_maxTimes[at])) AddErrorLine(Message(kInvalidMaxTime, s));
  }
  for (int k = 0; k < kDetectors; ++k)
    for (int u = 0; u < kUnits; ++u) {
      const QString& name = m_detectors[static_cast<std::size_t>(u)][static_cast<std::size_t>(k)];
      // A comma or "**EOO" would break the stored list of names.
      if (!ValidateFieldReference(name, true, true, true, true) || !IsStorableListItem(name))
        AddErrorLine(Message(kInvalidDetectorName, u + 1));
    }
}

// Returns false when validation fails, in which case nothing is written, or when a detector name
// is refused, in which case the other changes are already stored. With the facility disabled it
// returns true and stores nothing.
bool CVExtendAllRed::SaveFrmData() {
  m_bValid = true;
  if (!m_pData || !m_pIO) return true;  // nothing was loaded: nothing to check or store
  if (!CheckFacilityEnabled(kExtendAllRedFacility)) return true;
  StartValidation();
  // Must come before validation and collection, since both read the bound members and not the
  // controls.
  UpdateData(true);
  ValidateFormData();
  if (!FinishValidation()) return false;
  // Set before writing, because CollectFormData replaces it with the refused names if there are
  // any.
  m_strErrorText = LoadText(kNoValidationErrors);
  m_bValid = WriteFormData();
  return m_bValid;
}

// Moves the bound members into the working arrays and applies the name changes. Returns false if
// at least one name was refused, but goes through the remaining ones first.
bool CVExtendAllRed::CollectFormData() {
  m_bNamesChanged = false;
  for (int m = 0; m < kModes; ++m) {
    if (static_cast<std::size_t>(m) >= m_autoMax.size()) m_autoMax.resize(static_cast<std::size_t>(m) + 1, 0);
    m_autoMax[static_cast<std::size_t>(m)] = m_modes[static_cast<std::size_t>(m)] ? 1 : 0;
  }
  // Grows a short array with zeros and never shrinks a long one, so stored bytes past the form's
  // streams survive the save.
  m_extInts.resize(std::max<std::size_t>(m_extInts.size(), kStreams), 0);
  m_extDecs.resize(std::max<std::size_t>(m_extDecs.size(), kStreams), 0);
  m_arMaxTimes.resize(std::max<std::size_t>(m_arMaxTimes.size(), kStreams), 0);
  for (int s = 0; s < kStreams; ++s) {
    const auto at = static_cast<std::size_t>(s);
    m_arMaxTimes[at] = static_cast<std::uint8_t>(m_maxTimes[at]);
    if (KeepsStoredExtension(s)) continue;  // the extension time as last loaded or written
    int whole = 0;
    int tenths = 0;
    ReadExtensionTime(m_extTimes[at], whole, tenths);
    m_extInts[at] = static_cast<std::uint8_t>(whole);
    m_extDecs[at] = static_cast<std::uint8_t>(tenths);
  }
  RefusedSignalNames refused;
  for (int k = 0; k < kDetectors; ++k) {
    for (int u = 0; u < kUnits; ++u) {
      QString& stored = m_storedDetectors[static_cast<std::size_t>(u)][k];
      const QString& name = m_detectors[static_cast<std::size_t>(u)][static_cast<std::size_t>(k)];
      // A result other than 0 means the name was refused: it is noted for the error text and
      // skipped, so it does not replace the stored one.
      if (ChangeSignalName(m_pIO, stored, name, kDetectorUsage, u, 'I', false, false) != 0) {
        refused.Add(name);
        continue;
      }
      // An unchanged name must not set m_bNamesChanged, or a save without edits would mark the
      // data as changed.
      if (name == stored) continue;
      stored = name;
      m_bNamesChanged = true;
    }
    if (m_bNamesChanged) m_bDataChanged = true;
  }
  if (!refused.AnyRefused()) return true;
  m_strErrorText = refused.ErrorText();
  return false;
}

// Stores what CollectFormData gathered even when it reports a refused name, and passes its result
// on so that the save still fails. m_bDataChanged is raised by a real difference alone.
bool CVExtendAllRed::WriteFormData() {
  const bool collected = CollectFormData();
  if (ByteArraysDiffer(m_autoMax, m_pData->m_modeAutoMax)) {
    m_pData->m_modeAutoMax = m_autoMax;
    m_bDataChanged = true;
  }
  // Seconds and tenths are compared and stored separately: going from 3.1 to 3.4 writes the tenths
  // array and leaves the seconds.
  if (ByteArraysDiffer(m_extInts, m_pData->GetExtInts())) {
    m_pData->SetExtInts(m_extInts);
    m_bDataChanged = true;
  }
  if (ByteArraysDiffer(m_extDecs, m_pData->GetExtDecs())) {
    m_pData->SetExtDecs(m_extDecs);
    m_bDataChanged = true;
  }
  if (ByteArraysDiffer(m_arMaxTimes, m_pData->m_arMaxTime)) {
    m_pData->m_arMaxTime = m_arMaxTimes;
    m_bDataChanged = true;
  }
  if (m_bNamesChanged)
    for (int u = 0; u < kUnits; ++u) {
      // A reference this time, so the padding goes into the stored list and its entries exist
      // before they are set by index.
      QStringList& names = m_pData->m_assDet[static_cast<std::size_t>(u)];
      while (names.size() < kDetectors) names.append(QString());  // a section that was cut short
      // One changed name rewrites the names of the whole form; a refused one is written back from
      // m_storedDetectors, not from the box.
      for (int k = 0; k < kDetectors; ++k)
        m_pData->SetAssociatedDetector(static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(k),
                                       m_storedDetectors[static_cast<std::size_t>(u)][k]);
    }
  return collected;
}
