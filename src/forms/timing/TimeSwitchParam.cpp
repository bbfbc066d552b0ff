#include "forms/timing/TimeSwitchParam.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/StorableText.h"
#include "facilities/TimeSwitchParams.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/ExchangeTable.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kFirstEventTypeText = 40494;  // "Alternate Max"; the 16 texts run to 40509 "No Action"
constexpr int kUnstorableName =
    92651;  // "The name of event %d cannot hold a control character or the text **EOO, ..."
constexpr int kNoEventData = 40511;   // "No Event data specified for type "
constexpr int kEventRefused = 93350;  // "Event %d - %s"
constexpr unsigned kMtcFacility = 6;

// ---- template 186, in pixels at the forms' font
constexpr int kRowsPerColumn = 16;
constexpr int kColumnWidth = 420;
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 27;
constexpr int kGroupTop = 30;
constexpr int kGroupHeight = 50 + kRowsPerColumn * kRowPitch;
constexpr int kFormWidth = 20 + 2 * (kColumnWidth + 15) + 5;
constexpr int kFormHeight = kGroupTop + kGroupHeight + 20;

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("MTC - Time Switch Parameters"),
           QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  for (int column = 0; column < 2; ++column) {
    const int first = column * kRowsPerColumn;
    const int left = 20 + column * (kColumnWidth + 15);
    AddGroup(form, 0, QStringLiteral("Events %1 - %2").arg(first).arg(first + kRowsPerColumn - 1),
             QRect(left, kGroupTop, kColumnWidth, kGroupHeight));
    AddLabel(form, 0, QStringLiteral("Type"), QRect(left + 45, kGroupTop + 20, 180, kLineHeight));
    AddLabel(form, 0, QStringLiteral("Event"), QRect(left + 235, kGroupTop + 20, 170, kLineHeight));
    for (int row = 0; row < kRowsPerColumn; ++row) {
      const int event = first + row;
      const int top = kGroupTop + 44 + row * kRowPitch;
      AddLabel(form, 0, QString::number(event), QRect(left + 12, top, 30, kLineHeight));
      AddCombo(form, CVTimeSwitchParam::TypeId(event), QRect(left + 45, top, 180, kLineHeight + 2));
      AddEdit(form, CVTimeSwitchParam::NameId(event), QRect(left + 235, top, 170, kLineHeight));
    }
  }
  form.resize(kFormWidth, kFormHeight);
}

}  // namespace

CVTimeSwitchParam::CVTimeSwitchParam() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_types.fill(kNoSelection);
  for (int event = 0; event < kEvents; ++event)
    m_exchange.Add(NameId(event), ExchangeKind::Text, &m_names[event]);
}

void CVTimeSwitchParam::ExchangeTypes(bool saving) {
  for (int event = 0; event < kEvents; ++event) {
    auto* list = ControlId::Find<QComboBox>(this, TypeId(event));
    if (!list) continue;
    if (saving) {
      m_types[event] = StoredValues::ChosenIndex(list);
      continue;
    }
    list->clear();
    for (int type = 0; type < kEventTypes; ++type) list->addItem(LoadText(kFirstEventTypeText + type));
    // A stored type the list does not hold shows no selection and is kept.
    StoredValues::ShowIndex(list, m_types[event]);
  }
}

void CVTimeSwitchParam::LoadFrmData() {
  m_pParams = CDTimeSwitchParams::GetInstance();
  if (!m_pParams) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDTimeSwitchParams object in CVTimeSwitchParam::LoadFrmData"));
    return;
  }
  for (int event = 0; event < kEvents; ++event) {
    m_names[event] = m_pParams->GetEvent(event);
    m_types[event] = m_pParams->GetEventType(event);
  }
  ExchangeTypes(false);
  UpdateData(false);
}

// The names and types are kept as typed until the screen is stored.
void CVTimeSwitchParam::Undo() {}

bool CVTimeSwitchParam::SaveFrmData() {
  StartValidation();
  ExchangeTypes(true);
  UpdateData(true);
  if (!CheckFacilityEnabled(kMtcFacility)) return true;
  if (!m_pParams) return true;
  const bool namesValid = ValidateEventNames();
  const bool typesValid = ValidateEventTypes();
  if (!namesValid || !typesValid) {
    FinishValidation();
    return false;
  }
  FinishValidation();
  WriteEventNames();
  WriteEventTypes();
  return true;
}

bool CVTimeSwitchParam::ValidateEventNames() {
  // The data object refuses the whole list for one such name; the screen says which.
  bool valid = true;
  for (int event = 0; event < kEvents; ++event) {
    if (IsStorableLineText(m_names[event])) continue;
    AddErrorLine(FormatText(LoadText(kUnstorableName), {event}));
    valid = false;
  }
  return valid;
}

bool CVTimeSwitchParam::ValidateEventTypes() {
  // A type that acts on a facility names it: the build refuses one without,
  // in the same words.
  bool valid = true;
  for (int event = 0; event < kEvents; ++event) {
    if (!CDTimeSwitchParams::NeedsEventName(m_types[event]) || !m_names[event].isEmpty()) continue;
    AddErrorLine(
        FormatText(LoadText(kEventRefused),
                   {event, LoadText(kNoEventData) + LoadText(kFirstEventTypeText + m_types[event])}));
    valid = false;
  }
  return valid;
}

void CVTimeSwitchParam::WriteEventNames() {
  QStringList names;
  bool differs = false;
  for (int event = 0; event < kEvents; ++event) {
    names.append(m_names[event]);
    if (m_pParams->GetEvent(event) != m_names[event]) differs = true;
  }
  if (differs && m_pParams->SetEvents(names)) m_bDataChanged = true;
}

void CVTimeSwitchParam::WriteEventTypes() {
  ByteArray types;
  bool differs = false;
  for (int event = 0; event < kEvents; ++event) {
    // No selection is stored as 255, a type no list holds.
    types.push_back(static_cast<std::uint8_t>(m_types[event]));
    if (m_pParams->GetEventType(event) != types.back()) differs = true;
  }
  if (!differs) return;
  m_pParams->SetEventTypes(types);
  m_bDataChanged = true;
}

int CVTimeSwitchParam::PreparePrintPage(int page, bool requiredDataOnly) {
  bool holdsData = false;
  for (int type : m_types)
    if (type != CDTimeSwitchParams::kNoAction) holdsData = true;
  if (holdsData || !requiredDataOnly) return 2;
  return page == 0 ? 1 : 0;
}
