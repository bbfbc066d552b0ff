/*
 * Edits, for eight priority units, two delays each, a grid of inhibited units and a grid of
 * associated units, plus a minimum and maximum for each delay. Loading copies the data object into
 * member variables and sends those to the number boxes, while the grids' tick boxes are set and
 * read directly. Saving reads the boxes back, checks ranges and order, and only when that passes
 * writes the values that differ. Loading must come first, because it fetches the data object that
 * saving writes to.
 */
#include "forms/priority/PriorityEmergencyDelays.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "datamodel/PriorityEmergency.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

// The two unit messages hold a %d and go through UnitMessage; the limit messages have no
// placeholder and go through LoadText.
constexpr int kFirstDelayInvalid =
    40021;  // "The First Priority Delay Time you have entered for Unit %d is invalid.\r\n"
constexpr int kSecondDelayInvalid =
    40022;                                // "The Second Priority Delay Time you have entered for Unit %d ..."
constexpr int kFirstMinInvalid = 40109;   // "The First Delay Handset Range MIN is invalid.\r\n"
constexpr int kFirstMaxInvalid = 40110;   // "The First Delay Handset Range MAX is invalid.\r\n"
constexpr int kSecondMinInvalid = 40111;  // "The Second Delay Handset Range MIN is invalid.\r\n"
constexpr int kSecondMaxInvalid = 40112;  // "The Second Delay Handset Range MAX is invalid.\r\n"
constexpr int kFirstMinAboveMax = 40113;  // "The First Delay Handset Range MIN is greater than the MAX.\r\n"
constexpr int kSecondMinAboveMax =
    40114;  // "The Second Delay Handset Range MIN is greater than the MAX.\r\n"
constexpr unsigned kPriorityFacility = 3;  // bus priority or emergency vehicles

using Form = CVPriorityEmergencyDelays;

// ---------------------------------------------------------------- template 182, in dialog units

constexpr int kFirstRowTop = 46;
constexpr int kRowHeight = 14;
constexpr int kDelayGroupX = 10;
constexpr int kInhibitGroupX = 124;
constexpr int kAssociationGroupX = 236;
constexpr int kGridGroupWidth = 106;
constexpr int kBoxStep = 11;
constexpr int kFormWidth = 352;

// The context must equal the one in the QT_TRANSLATE_NOOP marks, since Qt looks a text up by
// context and source together. The marks only tag a literal for extraction; the translation
// happens in this call.
QString Tr(const char* text) { return QCoreApplication::translate("CVPriorityEmergencyDelays", text); }

void Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h, Qt::Alignment alignment) {
  auto* label = AddLabel(form, 0, text, FromDialogUnits(x, y, w, h));
  label->setAlignment(alignment);
}

void Group(CVBaseFrm& form, const char* title, int x, int y, int w, int h) {
  AddGroup(form, 0, Tr(title), FromDialogUnits(x, y, w, h));
}

// boxId is one of the form's static id functions, so one routine builds both grids with the same
// ids that ShowGrid and ReadGrid look up. In the inhibit grid, row 2 and column 3 give id 2297 + 3
// = 2300 at x = 124 + 33 + 1 = 158 and y = 46 + 28 = 74. With blockSelf the diagonal is only
// disabled: its boxes are still set on load and read on save, so a stored tick there survives.
void BuildUnitGrid(CVBaseFrm& form, int left, int (*boxId)(int, int), bool blockSelf) {
  for (int c = 0; c < Form::kUnits; ++c)
    Label(form, QString::number(c), left + c * kBoxStep, kFirstRowTop - 11, 10, 9, Qt::AlignCenter);
  for (int r = 0; r < Form::kUnits; ++r)
    for (int c = 0; c < Form::kUnits; ++c) {
      auto* box = AddCheck(form, boxId(r, c), QString(),
                           FromDialogUnits(left + c * kBoxStep + 1, kFirstRowTop + r * kRowHeight, 10, 12));
      // A unit is not associated with itself.
      if (blockSelf && r == c) box->setEnabled(false);
    }
}

void BuildTemplate(CVBaseFrm& form) {
  // This is 46 + 8 * 14 = 158. Everything below the rows is placed from it, so a change of kUnits
  // or kRowHeight moves the limits group and the form's height along.
  const int rowsBottom = kFirstRowTop + Form::kUnits * kRowHeight;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Tr(QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays",
                                "Priority  - Delays, Unit Inhibits and Associations")),
           FromDialogUnits(4, 4, kFormWidth - 8, rowsBottom + 70));
  Group(form, QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Delay Time"), kDelayGroupX, 16, 108,
        rowsBottom - 10);
  Group(form, QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Priority Units Inhibited"), kInhibitGroupX - 6,
        16, kGridGroupWidth, rowsBottom - 10);
  Group(form, QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Associated Priority Units"),
        kAssociationGroupX - 6, 16, kGridGroupWidth, rowsBottom - 10);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "First")), kDelayGroupX + 40,
        kFirstRowTop - 12, 28, 9, Qt::AlignCenter);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Second")), kDelayGroupX + 70,
        kFirstRowTop - 12, 32, 9, Qt::AlignCenter);
  for (int r = 0; r < Form::kUnits; ++r) {
    const int top = kFirstRowTop + r * kRowHeight;
    Label(form, Tr(QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Unit %1")).arg(r), kDelayGroupX + 6,
          top + 1, 30, 9, Qt::AlignLeft | Qt::AlignVCenter);
    AddDigitsEdit(form, Form::kFirstDelayIds[static_cast<std::size_t>(r)],
                  FromDialogUnits(kDelayGroupX + 40, top, 28, 12));
    AddDigitsEdit(form, Form::kSecondDelayIds[static_cast<std::size_t>(r)],
                  FromDialogUnits(kDelayGroupX + 72, top, 28, 12));
  }
  // The inhibit grid keeps its diagonal usable, so a unit can be ticked against itself there; only
  // the association grid blocks it.
  BuildUnitGrid(form, kInhibitGroupX, &Form::InhibitBoxId, false);
  BuildUnitGrid(form, kAssociationGroupX, &Form::AssociationBoxId, true);

  // With rowsBottom at 158 the limits group starts at 168, and its two rows of boxes lie at 192
  // and 206.
  const int limitsTop = rowsBottom + 10;
  Group(form, QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Handset Delay Limits"), kDelayGroupX, limitsTop,
        220, 54);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Min")), kDelayGroupX + 140, limitsTop + 14,
        28, 9, Qt::AlignCenter);
  Label(form, Tr(QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Max")), kDelayGroupX + 176, limitsTop + 14,
        28, 9, Qt::AlignCenter);
  const struct {
    const char* label;
    int minId, maxId;
  } limitRows[] = {
      {QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "First Delay Handset Range"), Form::kFirstMinId,
       Form::kFirstMaxId},
      {QT_TRANSLATE_NOOP("CVPriorityEmergencyDelays", "Second Delay Handset Range"), Form::kSecondMinId,
       Form::kSecondMaxId},
  };
  for (int i = 0; i < 2; ++i) {
    const int top = limitsTop + 24 + i * kRowHeight;
    Label(form, Tr(limitRows[i].label), kDelayGroupX + 6, top + 1, 132, 9, Qt::AlignLeft | Qt::AlignVCenter);
    AddDigitsEdit(form, limitRows[i].minId, FromDialogUnits(kDelayGroupX + 140, top, 28, 12));
    AddDigitsEdit(form, limitRows[i].maxId, FromDialogUnits(kDelayGroupX + 176, top, 28, 12));
  }
  // A whole rectangle is converted but only its size is used: 352 by 158 + 80 = 238 dialog units.
  form.resize(FromDialogUnits(0, 0, kFormWidth, rowsBottom + 80).size());
}

QString UnitMessage(int id, int unit) { return StringTable::Instance().Format(id, {unit}); }

// The delay and limit boxes, which take their values only from conditioning unless it is ticked.
std::vector<int> DelayAndLimitIds() {
  // Gives 8 + 8 + 4 = 20 ids. The grid boxes are left out, so the conditioning setting does not
  // affect them.
  std::vector<int> ids(Form::kFirstDelayIds.begin(), Form::kFirstDelayIds.end());
  ids.insert(ids.end(), Form::kSecondDelayIds.begin(), Form::kSecondDelayIds.end());
  ids.insert(ids.end(), {Form::kFirstMinId, Form::kFirstMaxId, Form::kSecondMinId, Form::kSecondMaxId});
  return ids;
}

}  // namespace

CVPriorityEmergencyDelays::CVPriorityEmergencyDelays() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Ties each number box to its member for UpdateData. The grids are not registered here; ShowGrid
  // and ReadGrid handle them.
  for (int u = 0; u < kUnits; ++u)
    m_exchange.Add(kFirstDelayIds[static_cast<std::size_t>(u)], ExchangeKind::IntOrBlank, &m_firstDelays[u])
        .Add(kSecondDelayIds[static_cast<std::size_t>(u)], ExchangeKind::IntOrBlank, &m_secondDelays[u]);
  m_exchange.Add(kFirstMinId, ExchangeKind::IntOrBlank, &m_firstMin)
      .Add(kFirstMaxId, ExchangeKind::IntOrBlank, &m_firstMax)
      .Add(kSecondMinId, ExchangeKind::IntOrBlank, &m_secondMin)
      .Add(kSecondMaxId, ExchangeKind::IntOrBlank, &m_secondMax);
}

// The box in row 2 under column 5 of the inhibit grid has id 2297 + 5 = 2302 and shows rows[5][2].
// Any nonzero element ticks the box, and ReadGrid gives it back as 1.
void CVPriorityEmergencyDelays::ShowGrid(const Rows& rows, int (*boxId)(int, int)) {
  for (int r = 0; r < kUnits; ++r)
    for (int c = 0; c < kUnits; ++c)
      if (auto* box = qobject_cast<QAbstractButton*>(Control(boxId(r, c))))
        box->setChecked(rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] != 0);
}

CVPriorityEmergencyDelays::Rows CVPriorityEmergencyDelays::ReadGrid(int (*boxId)(int, int)) const {
  // Starting from zeros makes a box that is not found count as unticked. The indices are swapped
  // just as in ShowGrid; if only one of the two changed, a load followed by a save would transpose
  // the data.
  Rows rows{};
  for (int r = 0; r < kUnits; ++r)
    for (int c = 0; c < kUnits; ++c)
      if (auto* box = qobject_cast<QAbstractButton*>(Control(boxId(r, c))))
        rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = box->isChecked() ? 1 : 0;
  return rows;
}

void CVPriorityEmergencyDelays::LoadFrmData() {
  m_pData = CDPriorityEmergency::GetInstance();
  // Without a data object the members and boxes keep what they held, and a later SaveFrmData
  // returns true without storing anything.
  if (!m_pData) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDPriorityEmergency object in CVPriorityEmergencyDelays::LoadFrmData"));
    return;
  }
  Rows inhibited{};
  Rows associated{};
  for (int u = 0; u < kUnits; ++u) {
    const auto unit = static_cast<std::uint8_t>(u);
    m_firstDelays[unit] = m_pData->Get1stPriDelay(unit);
    m_secondDelays[unit] = m_pData->Get2ndPriDelay(unit);
    // The first index is the data row here, so nothing is swapped yet; ShowGrid does that when it
    // picks the box.
    for (int element = 0; element < kUnits; ++element) {
      const auto e = static_cast<std::uint8_t>(element);
      inhibited[unit][e] = m_pData->GetUnitInhibited(unit, e);
      associated[unit][e] = m_pData->GetUnitAssociated(unit, e);
    }
  }
  m_firstMin = m_pData->Get1stPriDelayMin();
  m_firstMax = m_pData->Get1stPriDelayMax();
  m_secondMin = m_pData->Get2ndPriDelayMin();
  m_secondMax = m_pData->Get2ndPriDelayMax();
  ShowGrid(inhibited, &InhibitBoxId);
  ShowGrid(associated, &AssociationBoxId);
  const bool editable = m_pData->GetInputFromConditioning() != 0;
  // Both branches are needed because Undo loads again, and an earlier load may have left the boxes
  // in the other state.
  for (const int id : DelayAndLimitIds()) {
    if (editable)
      EnableItem(id);
    else
      DisableItem(id);
  }
  // Sends the numbers to their boxes, so it must follow the assignments to the members above.
  UpdateData(false);
}

// A box that accepts digits can still be given a minus sign by pasting: below 0 is refused as above 255 is.
void CVPriorityEmergencyDelays::ValidateDelays() {
  // A blank box is held as kBlank, INT_MAX, which lies above 255 and so gets the same message as
  // any other value out of range. The loop does not stop at the first failure, so each wrong unit
  // is named.
  for (int u = 0; u < kUnits; ++u) {
    if (!CDPriorityEmergency::kPriorityDelayRange.Contains(m_firstDelays[static_cast<std::size_t>(u)]))
      AddErrorLine(UnitMessage(kFirstDelayInvalid, u));
    if (!CDPriorityEmergency::kPriorityDelayRange.Contains(m_secondDelays[static_cast<std::size_t>(u)]))
      AddErrorLine(UnitMessage(kSecondDelayInvalid, u));
  }
}

void CVPriorityEmergencyDelays::ValidateLimits() {
  const struct {
    int value, messageId;
  } limits[] = {{m_firstMin, kFirstMinInvalid},
                {m_firstMax, kFirstMaxInvalid},
                {m_secondMin, kSecondMinInvalid},
                {m_secondMax, kSecondMaxInvalid}};
  for (const auto& limit : limits)
    if (!CDPriorityEmergency::kDelayLimitRange.Contains(limit.value)) AddErrorLine(LoadText(limit.messageId));
  // The order checks run whatever the range checks found, so LimitsInOrder can be handed a blank
  // or out-of-range value, and one limit can add more than one line.
  if (!CDPriorityEmergency::LimitsInOrder(m_firstMin, m_firstMax)) AddErrorLine(LoadText(kFirstMinAboveMax));
  if (!CDPriorityEmergency::LimitsInOrder(m_secondMin, m_secondMax))
    AddErrorLine(LoadText(kSecondMinAboveMax));
}

bool CVPriorityEmergencyDelays::SaveFrmData() {
  // Set before the early returns, so that leaving through them does not keep an earlier failure
  // standing.
  m_bValid = true;
  if (!m_pData) return true;  // nothing was loaded: nothing to check or store
  // With the facility off, the form reports success but neither checks nor stores what the boxes
  // hold.
  if (!CheckFacilityEnabled(kPriorityFacility)) return true;
  StartValidation();
  // Brings the boxes' contents into the members; the checks below look at the members only, so
  // they must come after it.
  UpdateData(true);
  ValidateDelays();
  ValidateLimits();
  if (!FinishValidation()) return false;
  WriteData();
  return true;
}

// Must run only after validation has passed: the casts to a byte would otherwise cut a value
// short, 256 becoming 0 for instance.
void CVPriorityEmergencyDelays::WriteData() {
  const Rows inhibited = ReadGrid(&InhibitBoxId);
  const Rows associated = ReadGrid(&AssociationBoxId);
  for (int u = 0; u < kUnits; ++u) {
    const auto unit = static_cast<std::uint8_t>(u);
    // The stored byte is compared with the full int before any cast. Only a difference calls the
    // setter and raises m_bDataChanged, so saving an untouched number changes nothing.
    if (m_pData->Get1stPriDelay(unit) != m_firstDelays[unit]) {
      m_bDataChanged = true;
      m_pData->Set1stPriDelay(unit, static_cast<std::uint8_t>(m_firstDelays[unit]));
    }
    if (m_pData->Get2ndPriDelay(unit) != m_secondDelays[unit]) {
      m_bDataChanged = true;
      m_pData->Set2ndPriDelay(unit, static_cast<std::uint8_t>(m_secondDelays[unit]));
    }
  }
  // Here row is a data row, not a row of the screen, since ReadGrid has already swapped the
  // indices back.
  for (int row = 0; row < kUnits; ++row)
    for (int element = 0; element < kUnits; ++element) {
      const auto r = static_cast<std::uint8_t>(row);
      const auto e = static_cast<std::uint8_t>(element);
      if (m_pData->GetUnitInhibited(r, e) != inhibited[r][e]) {
        m_bDataChanged = true;
        m_pData->SetUnitInhibited(r, e, inhibited[r][e]);
      }
      if (m_pData->GetUnitAssociated(r, e) != associated[r][e]) {
        m_bDataChanged = true;
        m_pData->SetUnitAssociated(r, e, associated[r][e]);
      }
    }
  // Pairs each limit with its getter and setter as member pointers, so one loop gives the four
  // limits the same compare-then-store treatment as the delays.
  const struct {
    int value;
    std::uint8_t (CDPriorityEmergency::*get)() const;
    void (CDPriorityEmergency::*set)(std::uint8_t);
  } limits[] = {
      {m_firstMin, &CDPriorityEmergency::Get1stPriDelayMin, &CDPriorityEmergency::Set1stPriDelayMin},
      {m_firstMax, &CDPriorityEmergency::Get1stPriDelayMax, &CDPriorityEmergency::Set1stPriDelayMax},
      {m_secondMin, &CDPriorityEmergency::Get2ndPriDelayMin, &CDPriorityEmergency::Set2ndPriDelayMin},
      {m_secondMax, &CDPriorityEmergency::Get2ndPriDelayMax, &CDPriorityEmergency::Set2ndPriDelayMax},
  };
  for (const auto& limit : limits) {
    if ((m_pData->*limit.get)() == limit.value) continue;
    m_bDataChanged = true;
    (m_pData->*limit.set)(static_cast<std::uint8_t>(limit.value));
  }
}
