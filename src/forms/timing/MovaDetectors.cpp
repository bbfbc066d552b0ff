#include "forms/timing/MovaDetectors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNameInvalid = 40654;  // "The  name entered for MOVA detector %d contains invalid characters "
constexpr int kAskCombined = 42309;  // "Changing to use a 'Combined' detector set will result in loss of ..."
constexpr unsigned kSerialMovaFacility = 16;
// Detector names are inputs of the usage kind of phase demands, all at index 0.
constexpr int kDetectorKind = 12;
// The firmware from which UTC and MOVA may have sets of their own.
constexpr unsigned kSeparateSetsIssue = 1;
constexpr int kDetectors = CVMovaDetectors::kDetectors;
constexpr int kSets = CVMovaDetectors::kSets;

const char* const kSetCaptions[kSets] = {"UTC", "MOVA 0", "MOVA 1", "MOVA 2", "MOVA 3"};

// ---- template 234, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kColumns = 8;
constexpr int kNumberWidth = 22;
constexpr int kNameWidth = 78;
constexpr int kColumnPitch = kNumberWidth + kNameWidth + 8;
constexpr int kRowPitch = 30;
constexpr int kGridLeft = 24;
constexpr int kGridTop = 36;
constexpr int kChoicesTop = kGridTop + 8 * kRowPitch + 16;
constexpr int kFormWidth = kGridLeft + kColumns * kColumnPitch + 20;
constexpr int kFormHeight = kChoicesTop + 110;

void BuildTemplate(CVBaseFrm& form) {
  auto* frame = AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("UTC and MOVA Detectors"),
                         QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  for (int n = 1; n <= kDetectors; ++n) {
    const int left = kGridLeft + ((n - 1) % kColumns) * kColumnPitch;
    const int top = kGridTop + ((n - 1) / kColumns) * kRowPitch;
    auto* number = AddLabel(form, 0, QString::number(n), QRect(left, top, kNumberWidth, kLineHeight));
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = AddEdit(form, CVMovaDetectors::DetectorId(n),
                         QRect(left + kNumberWidth + 4, top, kNameWidth, kLineHeight));
    SetUpperCaseStyle(edit);
  }
  auto* mapping =
      AddGroup(form, 0, QStringLiteral("Detector Mapping"), QRect(kGridLeft, kChoicesTop, 150, 60));
  AddCheck(form, CVMovaDetectors::kCombinedId, QStringLiteral("Combined"),
           QRect(kGridLeft + 14, kChoicesTop + 26, 120, kLineHeight));
  auto* selection =
      AddGroup(form, 0, QStringLiteral("Set Selection"), QRect(kGridLeft + 170, kChoicesTop, 470, 60));
  for (int set = 0; set < kSets; ++set) {
    auto* button =
        AddRadio(form, CVMovaDetectors::kFirstSetButtonId + set, QString::fromLatin1(kSetCaptions[set]),
                 QRect(kGridLeft + 184 + set * 90, kChoicesTop + 26, 85, kLineHeight));
    button->setEnabled(false);
  }
  AddLabel(form, CVMovaDetectors::kMova40NoteId,
           QStringLiteral("Note - only 32 detectors available on MOVA 4.0"),
           QRect(kGridLeft, kChoicesTop + 72, 400, kLineHeight));
  for (QGroupBox* group : {mapping, selection}) group->lower();
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

bool HasSeparateSetsFirmware() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kSeparateSetsIssue);
}

int SetCount() {
  const auto* list = CDUtcMovaDetectors::GetPointer();
  return list ? static_cast<int>(list->size()) : 0;
}

}  // namespace

QString CVMovaDetectors::StripHashPrefix(const QString& text) {
  return text.size() >= 2 && text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
}

QStringList CVMovaDetectors::SixtyFourNames(const QStringList& names) {
  QStringList sized = names.mid(0, kDetectors);
  while (sized.size() < kDetectors) sized.append(QString());
  return sized;
}

CVMovaDetectors::CVMovaDetectors(QWidget* /*parent*/) : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int n = 1; n <= kDetectors; ++n)
    m_exchange.Add(DetectorId(n), ExchangeKind::Text, &m_detectors[static_cast<std::size_t>(n - 1)]);
  m_exchange.Add(kCombinedId, ExchangeKind::Check, &m_bCombined);
  for (int set = 0; set < kSets; ++set)
    ConnectSlot(ControlId::Find<QRadioButton>(this, kFirstSetButtonId + set), &QRadioButton::clicked,
                "CVMovaDetectors::OnSetButton", [this, set] { OnSetButton(set); });
  ConnectSlot(ControlId::Find<QCheckBox>(this, kCombinedId), &QCheckBox::clicked,
              "CVMovaDetectors::OnCombined", [this] { OnCombined(); });
}

// ---------------------------------------------------------------- loading

void CVMovaDetectors::LoadFrmData() {
  if (!CDUtcMovaDetectors::GetPointer()) CDUtcMovaDetectors::New();
  if (!CDUtcMovaDetectors::GetPointer()) {
    ShowDeveloperText(QStringLiteral("Unable to get the detector set list in CVMovaDetectors::LoadFrmData"));
    return;
  }
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVMovaDetectors::LoadFrmData"));
    return;
  }
  for (int set = 0; set < kSets; ++set) {
    const CDUtcMovaDetectors* data = set < SetCount() ? CDUtcMovaDetectors::GetSet(set) : nullptr;
    m_copies[static_cast<std::size_t>(set)] = data ? data->GetDetectorNames() : QStringList();
  }
  // Undo keeps the names the lines hold: the next set change renames them back to the data's.
  if (!m_bLineNamesTaken) {
    for (int set = 0; set < kSets; ++set)
      m_lineNames[static_cast<std::size_t>(set)] = SixtyFourNames(m_copies[static_cast<std::size_t>(set)]);
    m_bLineNamesTaken = true;
  }

  const CDSiteData* site = CDSiteData::GetInstance();
  bool combinedEnabled = false;
  bool noteShown = true;
  if (!HasSeparateSetsFirmware()) {
    // One set only. The data keeps its sets until the screen is stored, so
    // viewing or printing the screen deletes nothing.
    m_bSingleSet = true;
    m_bCombined = true;
    m_nSetRadio = -1;
  } else if (site && site->GetMOVAMode()) {
    m_bSingleSet = CDUtcMovaDetectors::GetShared() != 0;
    m_bCombined = m_bSingleSet;
    m_nSetRadio = m_bSingleSet ? -1 : 0;
    combinedEnabled = true;
    noteShown = false;
  } else {
    m_bSingleSet = true;
    m_bCombined = !(site && site->GetSerialUTCReqd() && !site->GetSerialMovaReqd());
    m_nSetRadio = m_bCombined ? -1 : 0;
  }
  combinedEnabled ? EnableItem(kCombinedId) : DisableItem(kCombinedId);
  ShowItem(kMova40NoteId, noteShown);
  EnableSetButtons(!m_bSingleSet);
  m_nCurrentSet = 0;
  m_bLoaded = true;
  ShowSet();
}

void CVMovaDetectors::Undo() { LoadFrmData(); }

void CVMovaDetectors::EnableSetButtons(bool enable) {
  for (int set = 0; set < kSets; ++set)
    enable ? EnableItem(kFirstSetButtonId + set) : DisableItem(kFirstSetButtonId + set);
}

void CVMovaDetectors::ShowSet() {
  // A set the data does not hold shows 64 empty names.
  const QStringList names = SixtyFourNames(m_copies[static_cast<std::size_t>(m_nCurrentSet)]);
  for (int n = 0; n < kDetectors; ++n) m_detectors[static_cast<std::size_t>(n)] = names[n];
  UpdateData(false);
  ExchangeChoices(false);
}

// The set buttons exchange the set radio value by index; -1 selects none.
void CVMovaDetectors::ExchangeChoices(bool saving) {
  std::array<QRadioButton*, kSets> buttons{};
  for (int set = 0; set < kSets; ++set) {
    buttons[static_cast<std::size_t>(set)] = ControlId::Find<QRadioButton>(this, kFirstSetButtonId + set);
    if (!buttons[static_cast<std::size_t>(set)]) return;
  }
  if (saving) {
    m_nSetRadio = -1;
    for (int set = 0; set < kSets; ++set)
      if (buttons[static_cast<std::size_t>(set)]->isChecked()) m_nSetRadio = set;
    return;
  }
  for (int set = 0; set < kSets; ++set) {
    QRadioButton* button = buttons[static_cast<std::size_t>(set)];
    button->setAutoExclusive(false);
    button->setChecked(set == m_nSetRadio);
    button->setAutoExclusive(true);
  }
}

// ---------------------------------------------------------------- sets and the Combined box

bool CVMovaDetectors::ValidateNames() {
  bool valid = true;
  for (int n = 0; n < kDetectors; ++n) {
    const QString& name = m_detectors[static_cast<std::size_t>(n)];
    // "#" first marks nothing on this screen, so "#AB" is refused; a lone "#"
    // is a name. The names sit in a comma-terminated list: "," and "**EOO" are refused too.
    const bool hashPrefixed = name.size() >= 2 && name.startsWith(QLatin1Char('#'));
    if (ValidateFieldReference(name, true, false, false, false) && !hashPrefixed && IsStorableListItem(name))
      continue;
    AddErrorLine(FormatText(LoadText(kNameInvalid), {n + 1}));
    valid = false;
  }
  return valid;
}

bool CVMovaDetectors::ChangeSet(int set) {
  StartValidation();
  UpdateData(true);
  ExchangeChoices(true);
  bool valid = ValidateNames();
  valid = FinishValidation() && valid;
  if (valid) {
    RefusedSignalNames refused;
    QStringList& lineNames = m_lineNames[static_cast<std::size_t>(m_nCurrentSet)];
    for (int n = 0; n < kDetectors; ++n) {
      const QString& shown = m_detectors[static_cast<std::size_t>(n)];
      const QString newName = StripHashPrefix(shown);
      // An emptied name is not passed on: the line keeps its former name.
      if (newName.isEmpty()) continue;
      if (ChangeSignalName(m_pIO, StripHashPrefix(lineNames[n]), newName, kDetectorKind, 0, 'I', false,
                           false) != 0) {
        refused.Add(shown);
        continue;
      }
      lineNames[n] = shown;
    }
    if (refused.AnyRefused()) {
      m_strErrorText = refused.ErrorText();
      valid = false;
    }
  }
  m_bValid = valid;
  if (valid) {
    QStringList kept;
    for (const QString& name : m_detectors) kept.append(name);
    m_copies[static_cast<std::size_t>(m_nCurrentSet)] = kept;
    m_nCurrentSet = set;
    if (m_nSetRadio != -1) m_nSetRadio = set;
    ShowSet();
  } else {
    if (m_nSetRadio != -1) m_nSetRadio = m_nCurrentSet;
    if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(false);
  }
  UpdateData(false);
  ExchangeChoices(false);
  return valid;
}

bool CVMovaDetectors::CheckOtherSets() {
  if (m_bSingleSet) return true;
  const int shown = m_nCurrentSet;
  for (int set = 0; set < kSets; ++set) {
    if (set == shown) continue;
    // Each set's names are checked on show, so that a refusal names a detector of the set it shows.
    m_nCurrentSet = set;
    if (m_nSetRadio != -1) m_nSetRadio = set;
    ShowSet();
    if (!ChangeSet(set)) return false;
  }
  m_nCurrentSet = shown;
  if (m_nSetRadio != -1) m_nSetRadio = shown;
  ShowSet();
  return true;
}

void CVMovaDetectors::OnSetButton(int set) {
  UpdateData(true);
  ExchangeChoices(true);
  ChangeSet(set);
}

void CVMovaDetectors::OnCombined() {
  UpdateData(true);
  ExchangeChoices(true);
  if (m_bCombined) {
    if (ShowUserMessage(kAskCombined, {}, MessageButtons::YesNo, MessageIcon::Warning) == kAnswerYes) {
      m_nCurrentSet = 0;
      m_nSetRadio = -1;
      for (int set = 1; set < kSets; ++set) m_copies[static_cast<std::size_t>(set)] = SixtyFourNames({});
      EnableSetButtons(false);
      // Names on show that were not yet kept are dropped, with no change to the lines.
      ShowSet();
      m_bSingleSet = true;
    } else {
      m_bCombined = false;
      UpdateData(false);
      m_bSingleSet = false;
    }
    return;
  }
  for (int set = 1; set < kSets; ++set)
    m_copies[static_cast<std::size_t>(set)] = SixtyFourNames(m_copies[static_cast<std::size_t>(set)]);
  EnableSetButtons(true);
  m_nSetRadio = 0;
  UpdateData(false);
  ExchangeChoices(false);
  m_bSingleSet = false;
}

// ---------------------------------------------------------------- storing

bool CVMovaDetectors::SaveFrmData() {
  // A form that could not be filled checks and writes nothing.
  if (!m_bLoaded) return true;
  m_bValid = true;
  if (!CheckFacilityEnabled(kSerialMovaFacility)) return true;
  if (!ChangeSet(m_nCurrentSet)) return false;
  if (!CheckOtherSets()) return false;
  m_strErrorText = LoadText(40404);
  WriteData();
  return true;
}

void CVMovaDetectors::WriteData() {
  const int setsBefore = SetCount();
  const std::uint8_t sharedBefore = CDUtcMovaDetectors::GetShared();
  CDUtcMovaDetectors::SetShared(m_bSingleSet ? 1 : 0);
  // Choosing one set deletes the others: that is a change of the configuration too.
  if (SetCount() != setsBefore || CDUtcMovaDetectors::GetShared() != sharedBefore) m_bDataChanged = true;
  for (int set = 0; set < SetCount(); ++set) {
    CDUtcMovaDetectors* data = CDUtcMovaDetectors::GetSet(set);
    const QStringList& copy = m_copies[static_cast<std::size_t>(set)];
    if (data && StringArraysDiffer(data->GetDetectorNames(), copy) && data->SetDetectorNames(copy))
      m_bDataChanged = true;
  }
}

// ---------------------------------------------------------------- parts

void CVMovaDetectors::ShowFormPage(int page) {
  if (!m_bLoaded || page < 0 || page >= FormPageCount()) return;
  // As a set button shows a set, but checking and keeping nothing of the set shown before.
  m_nCurrentSet = page;
  if (m_nSetRadio != -1) m_nSetRadio = page;
  ShowSet();
}

// ---------------------------------------------------------------- printing

int CVMovaDetectors::PreparePrintPage(int page, bool requiredDataOnly) {
  const bool printable = page == 0 || (page >= 0 && page < kSets && !m_bSingleSet);
  m_nPrintSet = page;
  if (printable) {
    const QStringList& copy = m_copies[static_cast<std::size_t>(page)];
    const bool named =
        std::any_of(copy.begin(), copy.end(), [](const QString& name) { return !name.isEmpty(); });
    if (named || !requiredDataOnly) return 2;
  }
  if (page < 0 || page >= kSets || (page > 0 && m_bSingleSet)) return 0;
  return 1;
}

int CVMovaDetectors::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // Printing shows the set as it stands: no check, no change of the lines, no Errors window.
  m_nCurrentSet = std::clamp(m_nPrintSet, 0, kSets - 1);
  if (m_nSetRadio != -1) m_nSetRadio = m_nCurrentSet;
  ShowSet();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return 1;
}
