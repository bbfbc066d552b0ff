/*
 * Shows the input and output lines eight at a time, one port to a page, and lets the user edit
 * them. Values go from the line objects into the row arrays and through the exchange table to the
 * controls, and return the same way when a port is left. Changing the port or view and saving go
 * through LeaveShownPort, which validates before it stores, so a bad value keeps the user on the
 * port; printing and paging skip it. m_nCurrentPort is an index into the port list of the view in
 * force, so view, list and row mapping must change together.
 */
#include "forms/io/InOut.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using T = CVInOut;

constexpr int kNoValidationErrorsText = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kCardAddressText = 42076;         // "Card Address"
constexpr int kPortName = 92242;                // "Port %d"
constexpr int kExtTimeOutOfRange = 92534;       // "Extension Time Out of Range for Input Bit %d."
constexpr int kExtTimeResolution = 92535;       // "Extension Time resolution error for Input Bit %d."
constexpr int kExtTimeUnreadable = 92536;       // "Extension Time not recognised for Input Bit %d."
constexpr int kPort11NoteTarvo = 92537;         // "Tarvo/Kelmo -  Port 11 (CPU Output Port) has 4 ..."
constexpr int kPort11TermsTarvo = 92538;        // "Bits 0 and 4  Terminal 1+2 NC ..."
constexpr int kSpecialInstructions = 92548;     // "S.I. = See Special Instructions"
// "Undo is not available on this form. Please use the Delete and Move button for the required line."
constexpr int kNoUndo = 92549;

// A DFM group is 0 to 7; 255 (shown blank) means none.
constexpr auto kNoDfmGroup = static_cast<std::uint8_t>(CDInOut::kDfmGroupRange.none);
// Extension times run from 0.0 to 31.8 s in steps of 0.2 s.
const QString kExtTimeMinimum = QStringLiteral("0.0");
const QString kExtTimeMaximum = QStringLiteral("31.8");
// Firmware KX512 issues that bring the extension time and the required flag.
constexpr unsigned kExtTimeIssue = 5;
constexpr unsigned kRequiredIssue = 6;
// A port whose fitted-line mask is this has only lines 0 to 3.
constexpr std::uint8_t kFourLinesFitted = 0x0F;
constexpr int kMurvPort11 = 11;

// A line's extension time as it is stored.
QString StoredExtTime(const CDInOut& line) {
  // The two stored numbers are joined as text: 4 and 6 give "4.6".
  return QStringLiteral("%1.%2").arg(line.GetExtTimeInc()).arg(line.GetExtTimeDec());
}

QString Translated(const char* text) { return QCoreApplication::translate("CVInOut", text); }

// ---------------------------------------------------------------- template 192, in dialog units

constexpr int kFirstRowTop = 86;
constexpr int kRowHeight = 14;

struct Column {
  int x, w;
};
constexpr Column kRadioColumn{8, 10};
constexpr Column kDetNoColumn{20, 18};
constexpr Column kBitNoColumn{40, 12};
constexpr Column kTypeColumn{54, 10};
constexpr Column kNameColumn{66, 46};
constexpr Column kRequiredColumn{116, 16};
constexpr Column kBackplaneColumn{136, 16};
constexpr Column kInvColumn{154, 16};
constexpr Column kUDSetColumn{172, 16};
constexpr Column kMiscColumn{190, 16};
constexpr Column kDfmColumn{212, 14};
constexpr Column kDfmGroupColumn{234, 18};
constexpr Column kExtTimeColumn{260, 22};
constexpr int kFirstUsageX = 288;
constexpr int kUsageStep = 18;
constexpr Column kTermBlockColumn{456, 36};
constexpr Column kTermNoColumn{496, 36};
constexpr int kFormWidth = 540;

QLabel* Label(CVBaseFrm& form, const QString& text, int id, int x, int y, int w, int h,
              Qt::Alignment align = Qt::AlignCenter) {
  auto* label = AddLabel(form, id, text, FromDialogUnits(x, y, w, h));
  label->setAlignment(align);
  return label;
}

// A maxLength of 0 leaves the edit box at its default limit.
QLineEdit* Edit(CVBaseFrm& form, int id, const Column& column, int top, bool readOnly, int maxLength = 0) {
  QLineEdit* edit = AddEdit(form, id, FromDialogUnits(column.x, top, column.w, 12));
  edit->setReadOnly(readOnly);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

QCheckBox* Box(CVBaseFrm& form, int id, int x, int top, bool displayOnly) {
  // The offset of 3 centres the 10-unit box in a 16-unit column: 3 + 10 + 3.
  auto* box = AddCheck(form, id, QString(), FromDialogUnits(x + 3, top + 1, 10, 10));
  box->setEnabled(!displayOnly);
  return box;
}

void BuildHeadings(CVBaseFrm& form) {
  const int top = 64;
  // A heading centred over its column, wider than the column where its text needs it.
  const auto heading = [&form, top](const char* text, const Column& column, int id = 0, int width = 0) {
    // For "Req'd" the column is 16 wide at 116 and the text asks for 24, so w is max(20, 24) = 24
    // and the label starts at 116 + 8 - 12 = 112.
    const int w = std::max(column.w + 4, width);
    Label(form, Translated(text), id, column.x + column.w / 2 - w / 2, top, w, 20);
  };
  heading(QT_TRANSLATE_NOOP("CVInOut", "DET\nNo"), kDetNoColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Bit\nNo"), kBitNoColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "I\nO"), kTypeColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Name"), kNameColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Req'd"), kRequiredColumn, 0, 24);
  heading(QT_TRANSLATE_NOOP("CVInOut", "BP"), kBackplaneColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Inv"), kInvColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "U/D"), kUDSetColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Misc"), kMiscColumn, 0, 20);
  heading(QT_TRANSLATE_NOOP("CVInOut", "DFM"), kDfmColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "DFM\nGroup"), kDfmGroupColumn, 0, 26);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Ext\ntime"), kExtTimeColumn);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Term\nBlock"), kTermBlockColumn, T::kTermBlockHeadingId);
  heading(QT_TRANSLATE_NOOP("CVInOut", "Terminal\nNo"), kTermNoColumn, T::kTermNoHeadingId);
  AddGroup(form, 0, Translated(QT_TRANSLATE_NOOP("CVInOut", "Used By")),
           FromDialogUnits(kFirstUsageX - 2, top - 12, kUsageStep * T::kUsageColumns + 4, 32));
  // The order must match the usage array in ShowRow, which fills the boxes below these captions by
  // position.
  const char* const usage[] = {QT_TRANSLATE_NOOP("CVInOut", "Phs"), QT_TRANSLATE_NOOP("CVInOut", "UTC"),
                               QT_TRANSLATE_NOOP("CVInOut", "SDE"), QT_TRANSLATE_NOOP("CVInOut", "Pri"),
                               QT_TRANSLATE_NOOP("CVInOut", "HC"),  QT_TRANSLATE_NOOP("CVInOut", "CC"),
                               QT_TRANSLATE_NOOP("CVInOut", "IG"),  QT_TRANSLATE_NOOP("CVInOut", "UD"),
                               QT_TRANSLATE_NOOP("CVInOut", "LRT")};
  for (int c = 0; c < T::kUsageColumns; ++c)
    Label(form, Translated(usage[c]), 0, kFirstUsageX + c * kUsageStep, top + 8, kUsageStep, 10);
}

void BuildRow(CVBaseFrm& form, int r) {
  const int top = kFirstRowTop + r * kRowHeight;
  // The form keeps one row chosen, or none.
  AddRadio(form, T::RadioId(r), QString(), FromDialogUnits(kRadioColumn.x, top + 1, kRadioColumn.w, 10))
      ->setAutoExclusive(false);
  Edit(form, T::DetNoId(r), kDetNoColumn, top, true);
  Edit(form, T::BitNoId(r), kBitNoColumn, top, true);
  Edit(form, T::TypeId(r), kTypeColumn, top, true);
  Edit(form, T::NameId(r), kNameColumn, top, true);
  Box(form, T::RequiredId(r), kRequiredColumn.x, top, false);
  Box(form, T::BackplaneId(r), kBackplaneColumn.x, top, true);
  Box(form, T::InvId(r), kInvColumn.x, top, false);
  // An id of 0 means that the row has no such box; ShowRow and BlankRow test for it too.
  if (T::UDSetId(r) != 0) Box(form, T::UDSetId(r), kUDSetColumn.x, top, false);
  Box(form, T::MiscId(r), kMiscColumn.x, top, false);
  Edit(form, T::DfmId(r), kDfmColumn, top, false, 1);
  Edit(form, T::DfmGroupId(r), kDfmGroupColumn, top, false, 3);
  Edit(form, T::ExtTimeId(r), kExtTimeColumn, top, false, 5);
  for (int c = 0; c < T::kUsageColumns; ++c)
    Box(form, T::UsedById(r, c), kFirstUsageX + c * kUsageStep, top, true);
  Edit(form, T::TermBlockId(r), kTermBlockColumn, top, true);
  Edit(form, T::TermNoId(r), kTermNoColumn, top, true);
}

void BuildButtons(CVBaseFrm& form, int top) {
  const struct {
    int id;
    const char* text;
    int x, w;
  } buttons[] = {
      {T::kAddId, QT_TRANSLATE_NOOP("CVInOut", "&Add"), 8, 44},
      {T::kDeleteId, QT_TRANSLATE_NOOP("CVInOut", "De&lete"), 56, 44},
      {T::kMoveId, QT_TRANSLATE_NOOP("CVInOut", "&Move"), 104, 44},
      {T::kClearUsedById, QT_TRANSLATE_NOOP("CVInOut", "Clear &Used By"), 152, 64},
      {T::kBackplaneMoveId, QT_TRANSLATE_NOOP("CVInOut", "Move to/from &backplane"), 220, 104},
      {T::kMapOptimisationId, QT_TRANSLATE_NOOP("CVInOut", "Manual Map Optimisation"), 328, 108},
  };
  for (const auto& b : buttons) AddButton(form, b.id, Translated(b.text), FromDialogUnits(b.x, top, b.w, 14));
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, Translated(QT_TRANSLATE_NOOP("CVInOut", "Inputs and Outputs")),
           FromDialogUnits(2, 2, kFormWidth - 6, 300));

  Label(form, Translated(QT_TRANSLATE_NOOP("CVInOut", "Port:")), 0, 8, 18, 20, 10,
        Qt::AlignLeft | Qt::AlignVCenter);
  QComboBox* ports = AddCombo(form, T::kPortListId, FromDialogUnits(30, 17, 34, 12));
  ports->setEditable(true);
  // Typed text must not become an entry, because the position of an entry is what the form uses as
  // its port index.
  ports->setInsertPolicy(QComboBox::NoInsert);
  ports->setCompleter(nullptr);  // the form looks typed texts up itself
  ports->setMaxVisibleItems(12);
  const struct {
    int id;
    const char* text;
    int x, w;
  } views[] = {{T::kInputsViewId, QT_TRANSLATE_NOOP("CVInOut", "Inputs"), 70, 40},
               {T::kOutputsViewId, QT_TRANSLATE_NOOP("CVInOut", "Outputs"), 112, 46},
               {T::kAllPortsViewId, QT_TRANSLATE_NOOP("CVInOut", "Inputs && Outputs"), 160, 84}};
  for (const auto& v : views) {
    // The view in force is set by the form.
    AddRadio(form, v.id, Translated(v.text), FromDialogUnits(v.x, 18, v.w, 10))->setAutoExclusive(false);
  }
  AddGroup(form, T::kCardGroupId, Translated(QT_TRANSLATE_NOOP("CVInOut", "Card Type && Address")),
           FromDialogUnits(246, 15, 124, 35));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVInOut", "Serial I/O No. x")), T::kCardTextId, 252, 28, 114, 18,
        Qt::AlignLeft | Qt::AlignTop);
  AddCheck(form, T::kManualAllocId, QString(), FromDialogUnits(376, 13, 10, 10));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVInOut", "Manual Allocation")), T::kManualAllocLabelId, 388, 13,
        90, 10, Qt::AlignLeft | Qt::AlignVCenter);
  AddCheck(form, T::kEnableRequiredId,
           Translated(QT_TRANSLATE_NOOP("CVInOut", "Enable Signal Required\nCheck boxes")),
           FromDialogUnits(376, 24, 130, 20));

  BuildHeadings(form);
  for (int r = 0; r < T::kRows; ++r) BuildRow(form, r);

  // Comes to 86 + 8 * 14 + 4 = 202, which puts the buttons at 246; both follow the number of rows.
  const int notesTop = kFirstRowTop + T::kRows * kRowHeight + 4;
  Label(form,
        Translated(QT_TRANSLATE_NOOP("CVInOut",
                                     "Dursa - each output on Port 11 (CPU Output Port) has change over "
                                     "contacts. These are all wired to the terminal block. Thus the "
                                     "following combinations are available:")),
        T::kPort11NoteId, 8, notesTop, 500, 18, Qt::AlignLeft | Qt::AlignTop)
      ->setWordWrap(true);
  Label(form,
        Translated(QT_TRANSLATE_NOOP(
            "CVInOut",
            "Bit  0  Terminals  1+2  NC 160 ohm,  1+3  NO 160 ohm      Bit 1  Terminals    4+5    NC  "
            "160ohm,     "
            "4+6    NO  160ohm\nBit  2  Terminals  7+8  NC 182 ohm,  7+9  NO   22 ohm      Bit 3  Terminals  "
            "10+11  NC  182ohm,   10+12  NO    22ohm")),
        T::kPort11TerminalsId, 8, notesTop + 18, 500, 20, Qt::AlignLeft | Qt::AlignTop);

  const int buttonsTop = notesTop + 44;
  BuildButtons(form, buttonsTop);
  // Starts hidden. While no move is pending, ShowCard uses this label for the special instructions
  // note.
  Label(form, QString(), T::kMoveMessageId, 8, buttonsTop + 18, 500, 24, Qt::AlignLeft | Qt::AlignTop)
      ->setVisible(false);
  form.resize(FromDialogUnits(0, 0, kFormWidth, 306).size());
}

// The line of a move begun with the first Move press; one for the whole program run.
int g_moveSource = CVInOut::kNone;

}  // namespace

// ShowCard and SetButtonStates read this, so a pending move also affects a form that is opened
// after the move began.
int CVInOut::MoveSource() { return g_moveSource; }

void CVInOut::ForgetMoveSource() { g_moveSource = kNone; }

void CVInOut::SetMoveSource(int line) { g_moveSource = line; }

// Most ids lie 11 apart from row to row: row 2, column 3 gives 1353 + 22 + 3 = 1378. The LRT
// column has a series of its own, 1428 for row 0 and 1438 to 1444 for rows 1 to 7. A row or column
// out of range gives 0.
int CVInOut::UsedById(int r, int column) {
  if (r < 0 || r >= kRows || column < 0 || column >= kUsageColumns) return 0;
  if (column == kLrt) return r == 0 ? 1428 : 1437 + r;
  return r == 7 ? 1430 + column : 1353 + 11 * r + column;
}

// ---------------------------------------------------------------- construction

CVInOut::CVInOut() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // INT_MAX is what the IntOrBlank fields show as a blank box. Until a port is shown no row has a
  // line either.
  m_DetNoArr.fill(INT_MAX);
  m_bitNoArr.fill(INT_MAX);
  m_dfmGrpArr.fill(INT_MAX);
  m_rowLine.fill(kNone);
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Decides whether the form works with cards and separate input and output views. A missing
  // configuration counts as no.
  m_b248 = general && general->IsAnyVimboOrKelmoElvOrAnyPelko();
  EnableItem(kAllPortsViewId);
  if (auto* both = qobject_cast<QRadioButton*>(Control(kAllPortsViewId))) both->setChecked(true);
  if (m_b248) {
    EnableItem(kInputsViewId);
    EnableItem(kOutputsViewId);
  } else {
    DisableItem(kInputsViewId);
    DisableItem(kOutputsViewId);
    // Without cards there is no card text or manual allocation to show.
    for (int id : {int(kCardTextId), int(kCardGroupId), int(kManualAllocId), int(kManualAllocLabelId)})
      ShowItem(id, false);
  }
  // Owned by the form through Qt's parent link, so it needs no delete.
  m_pPortTimer = new QTimer(this);
  m_pPortTimer->setInterval(kPortTextTimeout);
  BuildExchange();
  ConnectControls();
  // The line's number, bit, type and name are shown only: names go on lines
  // through "&Add" and the facility screens.
  for (int r = 0; r < kRows; ++r)
    for (int id : {DetNoId(r), BitNoId(r), TypeId(r), NameId(r)}) MakeDisplayOnly(Control(id));
}

CVInOut::~CVInOut() = default;

// Ties the row arrays to the controls by address, so the arrays must stay in place. The backplane,
// U/D and usage boxes are left out on purpose of the table's scope: ShowRow sets them directly,
// and StoreShownLines does not write them back.
void CVInOut::BuildExchange() {
  for (int r = 0; r < kRows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    m_exchange.Add(DetNoId(r), ExchangeKind::IntOrBlank, &m_DetNoArr[i]);
    m_exchange.Add(BitNoId(r), ExchangeKind::IntOrBlank, &m_bitNoArr[i]);
    m_exchange.Add(TypeId(r), ExchangeKind::Text, &m_typeIOArr[i]);
    m_exchange.Add(NameId(r), ExchangeKind::Text, &m_nameArr[i]);
    m_exchange.Add(DfmId(r), ExchangeKind::Text, &m_dfmArr[i]);
    // The group's range is a rule of its own, whose message names the bit.
    m_exchange.Add(DfmGroupId(r), ExchangeKind::IntOrBlank, &m_dfmGrpArr[i]);
    m_exchange.Add(ExtTimeId(r), ExchangeKind::Text, &m_ExtTimeArr[i]);
    m_exchange.Add(TermBlockId(r), ExchangeKind::Text, &m_termBlockArr[i]);
    m_exchange.Add(TermNoId(r), ExchangeKind::Text, &m_termNoArr[i]);
    m_exchange.Add(RequiredId(r), ExchangeKind::Check, &m_reqArr[i]);
    m_exchange.Add(InvId(r), ExchangeKind::Check, &m_invArr[i]);
    m_exchange.Add(MiscId(r), ExchangeKind::Check, &m_miscArr[i]);
  }
  m_exchange.Add(kEnableRequiredId, ExchangeKind::Check, &m_bEnableRequired);
  m_exchange.Add(kManualAllocId, ExchangeKind::Check, &m_bManualAlloc);
}

void CVInOut::ConnectControls() {
  // Qt sends textEdited and activated for user actions only, so a selection made by the form
  // itself does not come back through these slots.
  if (QComboBox* ports = PortList()) {
    if (QLineEdit* edit = ports->lineEdit())
      ConnectSlot(edit, &QLineEdit::textEdited, "CVInOut::OnPortTextEdited",
                  [this, edit] { OnPortTextEdited(edit->text()); });
    ConnectSlot(ports, &QComboBox::activated, "CVInOut::OnPortChosen",
                [this, ports] { OnPortChosen(ports->currentIndex()); });
  }
  ConnectSlot(m_pPortTimer, &QTimer::timeout, "CVInOut::OnTimer", [this] { OnPortTimer(); });
  // Indexed by the view number, so the order has to follow kInputsView to kAllPortsView.
  // OnViewClicked has the same table.
  const int views[] = {kInputsViewId, kOutputsViewId, kAllPortsViewId};
  for (int view = kInputsView; view <= kAllPortsView; ++view)
    if (auto* radio = qobject_cast<QRadioButton*>(Control(views[view])))
      ConnectSlot(radio, &QRadioButton::clicked, "CVInOut::OnViewClicked",
                  [this, view] { OnViewClicked(view); });
  if (auto* enable = qobject_cast<QCheckBox*>(Control(kEnableRequiredId)))
    ConnectSlot(enable, &QCheckBox::clicked, "CVInOut::OnEnableRequired", [this] { OnEnableRequired(); });
  for (int r = 0; r < kRows; ++r)
    if (auto* radio = qobject_cast<QRadioButton*>(Control(RadioId(r))))
      ConnectSlot(radio, &QRadioButton::clicked, "CVInOut::OnRowChosen", [this, r] { OnRowChosen(r); });
  ConnectLineOperations();
}

QComboBox* CVInOut::PortList() const { return qobject_cast<QComboBox*>(Control(kPortListId)); }

// Gives null for a negative number or before loading. Callers use that as the test for a row
// without a line.
CDInOut* CVInOut::Line(int n) const { return m_pIO && n >= 0 ? m_pIO->GetIOLine(n) : nullptr; }

bool CVInOut::IsFirmwareAtLeast(unsigned issue) const {
  // With no configuration the answer is no, which keeps the fields that depend on an issue
  // disabled.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, issue);
}

void CVInOut::ShowErrorsWindow() {
  if (g_pEditMode) g_pEditMode->ShowErrorsWindow();
}

// ---------------------------------------------------------------- loading and the port list

void CVInOut::LoadFrmData() {
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(QStringLiteral("Unable to get pointer to CDInOut object in CVInOut::LoadFrmData"));
    return;
  }
  // Read once per load; ShowLines uses it to choose between terminal and line numbers on the
  // external SDE card.
  m_bSdeBoardRequired = m_pIO->IsSDEBoardRequired();
  FillPortList();
  // A port still shown from an earlier load is checked and stored first. With m_nCurrentPort below
  // 0 there is nothing to leave.
  SelectPort(0, true);
}

void CVInOut::FillPortList() {
  QComboBox* ports = PortList();
  if (!ports || !m_pIO) return;
  // Clearing and refilling changes the current index several times; the blocker keeps those
  // changes from connected slots.
  const QSignalBlocker blocker(ports);
  ports->clear();
  QStringList texts;
  if (m_b248 && m_nView == kInputsView) {
    m_pIO->m_cards.GetInputPortList(texts);
  } else if (m_b248 && m_nView == kOutputsView) {
    m_pIO->m_cards.GetOutputPortList(texts);
  } else {
    // In this list an entry's index equals its port number. The typed lists above can differ,
    // which is why ShownPortNumber reads the text.
    for (int port = 0; port < CDInputsOutputs::GetNumPorts(); ++port) texts.append(QString::number(port));
  }
  ports->addItems(texts);
  // An empty list has no entry to select, hence -1.
  ports->setCurrentIndex(texts.isEmpty() ? -1 : 0);
  EnableRowRadios();
  ports->setFocus();
}

// Turns the list index into a real port number by reading the entry's text. An index outside the
// list or a text that is no number gives kNone.
int CVInOut::ShownPortNumber() const {
  const QComboBox* ports = PortList();
  if (!ports || m_nCurrentPort < 0 || m_nCurrentPort >= ports->count()) return kNone;
  bool ok = false;
  const int number = ports->itemText(m_nCurrentPort).toInt(&ok);
  return ok ? number : kNone;
}

int CVInOut::LineOfRow(int port, int r) const {
  if (!m_pIO || port < 0) return kNone;
  int line = kNone;
  if (!m_b248 || m_nView == kAllPortsView) {
    line = port * 8 + r;
  } else {
    const std::uint8_t first = CCardIOConfig::GetNthPortFirstLine(port, m_nView == kInputsView ? 'I' : 'O');
    // In a typed view the port is the nth input or nth output port, so its first line has to be
    // looked up and cannot be worked out from the index.
    if (first == CDInputsOutputs::kNone) return kNone;
    line = first + r;
  }
  // Rows past the last line get kNone, and ShowLines then blanks them.
  return line < m_pIO->GetNumIOLines() ? line : kNone;
}

// Finds the card that carries the shown port. With no card the result is a default card, index -1
// and number kNone. Either pointer may be null if the caller does not need that value.
CCardInfo CVInOut::CardOfShownPort(int* index, std::uint8_t* cardNumber) const {
  CCardInfo card;
  int found = -1;
  std::uint8_t number = CDInputsOutputs::kNone;
  if (m_pIO && m_b248 && m_nCurrentPort >= 0) {
    std::uint8_t portInCard = 0;
    int ok = 0;
    if (m_nView == kAllPortsView) {
      ok = m_pIO->m_cards.FindCardOfPort(m_nCurrentPort, card, portInCard, number, found);
    } else {
      // This search does not deliver the card number, so it is fetched separately from the index
      // found.
      ok = m_pIO->m_cards.FindCardOfTypedPort(m_nCurrentPort, m_nView == kInputsView ? 'I' : 'O', card,
                                              portInCard, found);
      if (ok) number = m_pIO->m_cards.GetIOCardNumber(found);
    }
    if (!ok) {
      // All results are reset together, so a failed search cannot leave part of an answer behind.
      card = CCardInfo();
      found = -1;
      number = CDInputsOutputs::kNone;
    }
  }
  if (index) *index = found;
  if (cardNumber) *cardNumber = number;
  return card;
}

// ---------------------------------------------------------------- choosing a port

bool CVInOut::LeaveShownPort() {
  if (m_nCurrentPort >= 0) {
    // The lines of a port on no card cannot be edited, so there is nothing to check or store.
    const bool onCard = !m_b248 || CardOfShownPort().GetType() != CCardInfo::kUnused;
    if (onCard) {
      // Returns before the row selection is cleared, so after a refusal the port stays as the user
      // left it.
      if (!ValidateShownLines()) return false;
      StoreShownLines();
    }
  }
  ClearRowSelection();
  return true;
}

// Returns 0 if the port shown may not be left, and then nothing changes. With validate false the
// values typed on the old port are not stored.
int CVInOut::SelectPort(int p, bool validate) {
  if (validate && !LeaveShownPort()) return 0;
  if (!validate) ClearRowSelection();
  ShowPort(p);
  return 1;
}

void CVInOut::ShowPort(int p) {
  // Set before ShowLines, which finds the card and the lines through m_nCurrentPort. m_nLastShown
  // is the entry the list goes back to after typing that led nowhere.
  m_nCurrentPort = p;
  m_nLastShown = p;
  ShowLines();
  SelectListEntry(p, true);
  // ShowLines has filled only the members for most fields; this call brings them to the controls.
  UpdateData(false);
  UpdateBlockedRows();
  if (m_b248) {
    // Only an input can go to or from a backplane.
    const int number = ShownPortNumber();
    if (m_pIO && number >= 0 && m_pIO->IsPortType(number, 'O')) DisableItem(kBackplaneMoveId);
  }
  if (QComboBox* ports = PortList()) ports->setFocus();
}

void CVInOut::UpdateBlockedRows() {
  m_bRowsBlocked = false;
  // The port table goes by real port numbers, not list indexes, and the size is checked before the
  // entry is read.
  const int number = ShownPortNumber();
  if (m_pIO && number >= 0 && number < static_cast<int>(m_pIO->GetPortTable().size()))
    m_bRowsBlocked = m_pIO->GetPortEntry(number).m_lines == kFourLinesFitted;
  EnableRowRadios();
}

void CVInOut::EnableRowRadios() {
  bool enabled = true;
  // With cards in use, the rows of a port on no card cannot be chosen.
  if (m_b248) enabled = CardOfShownPort().GetType() != CCardInfo::kUnused;
  for (int r = 0; r < kRows; ++r) {
    QWidget* radio = Control(RadioId(r));
    // On a port with four fitted lines rows 4 to 7 stay disabled: the mask 0x0F has only bits 0 to
    // 3 set.
    if (radio) radio->setEnabled(enabled && !(m_bRowsBlocked && r >= 4));
  }
}

void CVInOut::SelectListEntry(int p, bool selectWhole) {
  QComboBox* ports = PortList();
  if (!ports) return;
  const QSignalBlocker blocker(ports);
  ports->setCurrentIndex(p);
  // With the whole text selected, the next digit typed replaces the port number.
  if (selectWhole && ports->lineEdit()) ports->lineEdit()->selectAll();
}

void CVInOut::OnPortTextEdited(const QString& text) {
  QComboBox* ports = PortList();
  if (!ports) return;
  // The first entry that starts with the text wins. In the full list "1" finds port 1, as it
  // stands before 10 and 11.
  int p = -1;
  if (!text.isEmpty())
    for (int i = 0; i < ports->count(); ++i)
      if (ports->itemText(i).startsWith(text)) {
        p = i;
        break;
      }
  if (p >= 0) {
    OnPortChosen(p);
    // After one typed digit other than 0 a second one may follow.
    if (m_nCurrentPort == p && text.size() == 1 && text != QLatin1String("0") && ports->lineEdit()) {
      ports->lineEdit()->setCursorPosition(1);
      ports->lineEdit()->setSelection(1, ports->lineEdit()->text().size() - 1);
    }
  }
  // Each keystroke restarts the wait. When it runs out, the list goes back to the port really
  // shown.
  m_pPortTimer->start();
}

void CVInOut::OnPortChosen(int p) {
  QComboBox* ports = PortList();
  if (!ports) return;
  // Views 0 and 1 list only ports that exist; the others list the numbers 0 to GetNumPorts - 1.
  const bool typedView = m_b248 && m_nView != kAllPortsView;
  const bool accepted = p >= 0 && p < ports->count() && (typedView || p < CDInputsOutputs::GetNumPorts());
  if (accepted) {
    if (SelectPort(p, true)) {
      EnableRowRadios();
    } else {
      // The port was refused, so the list must again name the port whose rows are still on the
      // screen.
      SelectListEntry(m_nLastShown, true);
      UpdateData(false);
      ShowErrorsWindow();
    }
  }
  m_pPortTimer->start();
}

void CVInOut::OnPortTimer() {
  SelectListEntry(m_nLastShown, true);
  UpdateData(false);
  // The timer repeats by default, so it is stopped here to fire once per start.
  m_pPortTimer->stop();
}

void CVInOut::wheelEvent(QWheelEvent* event) {
  if (QComboBox* ports = PortList()) ports->setFocus();
  CVBaseFrm::wheelEvent(event);
}

void CVInOut::OnViewClicked(int view) {
  m_nLastShown = 0;
  // A late timeout would select an entry by its old index in a list that is about to be refilled.
  m_pPortTimer->stop();
  const int views[] = {kInputsViewId, kOutputsViewId, kAllPortsViewId};
  // The view radios are not auto-exclusive, so the others are cleared by hand. setChecked does not
  // send clicked, so this cannot run the slot again.
  const auto checkOnly = [this, &views](int chosen) {
    for (int v = kInputsView; v <= kAllPortsView; ++v)
      if (auto* radio = qobject_cast<QRadioButton*>(Control(views[v]))) radio->setChecked(v == chosen);
  };
  // The port shown is checked and stored as it was shown, before the view changes.
  if (!LeaveShownPort()) {
    // Goes back to the view that is still in force, since the click has already changed the radio.
    checkOnly(m_nViewInForce);
    ShowErrorsWindow();
    return;
  }
  checkOnly(view);
  // Must be set before FillPortList, which chooses the list by it.
  m_nView = view;
  m_nViewInForce = view;
  FillPortList();
  // Calls ShowPort directly because the old port has been left and stored above; its index means
  // nothing in the new list.
  ShowPort(0);
}

// ---------------------------------------------------------------- showing the lines

void CVInOut::ShowLines() {
  int cardIndex = -1;
  std::uint8_t cardNumber = CDInputsOutputs::kNone;
  const CCardInfo card = CardOfShownPort(&cardIndex, &cardNumber);
  // Without cards the terminal columns apply to every port. With cards they apply to two card
  // types, and not in the outputs view.
  bool terminals = !m_b248;
  if (m_b248) {
    ShowCard(card, cardNumber, cardIndex >= 0 && card.IsInUse());
    terminals = (card.GetType() == CCardInfo::kBackplane16_0 ||
                 (card.GetType() == CCardInfo::kExternalSde32_0 && m_bSdeBoardRequired)) &&
                (m_nView == kInputsView || m_nView == kAllPortsView);
    if (QWidget* heading = Control(kTermNoHeadingId))
      SetControlText(heading, terminals ? Translated(QT_TRANSLATE_NOOP("CVInOut", "Terminal\nNo"))
                                        : Translated(QT_TRANSLATE_NOOP("CVInOut", "Line\nNo")));
    ShowItem(kTermBlockHeadingId, terminals);
  }
  for (int r = 0; r < kRows; ++r) {
    // Validation and storing go by this mapping until the next ShowLines, so it has to match the
    // rows on the screen.
    m_rowLine[static_cast<std::size_t>(r)] = LineOfRow(m_nCurrentPort, r);
    if (Line(RowLine(r)))
      ShowRow(r, card, terminals);
    else
      BlankRow(r);
  }
  ShowPort11Notes();
}

void CVInOut::ShowCard(const CCardInfo& card, std::uint8_t cardNumber, bool hasCard) {
  QString text = card.GetDescription();
  if (cardNumber != CDInputsOutputs::kNone)
    text += QLatin1Char('\n') + LoadText(kCardAddressText) + FormatText(QStringLiteral(": %d"), {cardNumber});
  SetControlText(Control(kCardTextId), text);
  // Set before the note is updated below, because the note's visibility depends on it.
  m_bManualAlloc = card.GetManualAlloc() != 0;
  if (hasCard)
    EnableItem(kManualAllocId);
  else
    DisableItem(kManualAllocId);
  // While a move is pending the label is left alone, as the same label serves the move.
  if (MoveSource() == kNone) ShowSpecialInstructionsNote();
}

void CVInOut::ShowSpecialInstructionsNote() {
  QWidget* note = Control(kMoveMessageId);
  if (!note) return;
  SetControlText(note, LoadText(kSpecialInstructions));
  // The text is loaded each time, but it is seen only on a card with manual allocation.
  note->setVisible(m_b248 && m_bManualAlloc);
}

void CVInOut::ShowRow(int r, const CCardInfo& card, bool terminals) {
  const auto i = static_cast<std::size_t>(r);
  const int n = RowLine(r);
  // The caller must have checked that the row has a line; there is no null test here.
  const CDInOut& line = *Line(n);
  m_DetNoArr[i] = n;
  m_bitNoArr[i] = line.GetBit();
  m_typeIOArr[i] = QString(QLatin1Char(line.GetType()));
  m_nameArr[i] = line.GetName();
  m_dfmArr[i] = QString(QLatin1Char(line.GetDFM()));
  // The stored value for no group becomes a blank box, and StoreShownLines turns a blank back into
  // it.
  m_dfmGrpArr[i] = line.GetDFMGroup() == kNoDfmGroup ? INT_MAX : line.GetDFMGroup();
  m_ExtTimeArr[i] = StoredExtTime(line);
  if (terminals) {
    m_termBlockArr[i] = line.GetTermBlock();
    m_termNoArr[i] = line.GetTermNo();
  } else {
    // The line's number among its card's lines of its type.
    const int inCard = card.GetLineInGroup(m_pIO->m_cards.GetLineInCard(n));
    m_termBlockArr[i] = line.GetTermBlock();
    // An input that is number 5 in its group reads "I-5".
    m_termNoArr[i] = QStringLiteral("%1-%2").arg(QLatin1Char(line.GetType())).arg(inCard);
  }
  m_reqArr[i] = line.GetRequired() != 0;
  m_invArr[i] = line.GetInv() != 0;
  m_miscArr[i] = line.GetMisc() != 0;

  // These boxes are outside the exchange table, so they are set directly. They are also made
  // visible, as BlankRow may have hidden them for the previous port.
  const auto setBox = [this](int id, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(Control(id))) {
      box->setChecked(checked);
      box->setVisible(true);
    }
  };
  setBox(BackplaneId(r), line.GetBackplane() != 0);
  if (UDSetId(r) != 0) setBox(UDSetId(r), line.GetUDSet() != 0);
  // One entry per usage column, in the order of the headings. Usage kinds 7 and 8 share the IG
  // column, and 14 to 18 share LRT.
  const bool usage[kUsageColumns] = {
      line.IsUsedAs(1),
      line.IsUsedAs(2),
      line.IsUsedAs(3),
      line.IsUsedAs(4),
      line.IsUsedAs(5),
      line.IsUsedAs(6),
      line.IsUsedAs(7) || line.IsUsedAs(8),
      line.IsUsedAs(9),
      line.IsUsedAs(14) || line.IsUsedAs(15) || line.IsUsedAs(16) || line.IsUsedAs(17) || line.IsUsedAs(18)};
  for (int c = 0; c < kUsageColumns; ++c) setBox(UsedById(r, c), usage[c]);
  for (int id : {RequiredId(r), InvId(r), MiscId(r), RadioId(r), DfmId(r), DfmGroupId(r), ExtTimeId(r)})
    ShowItem(id, true);

  // A line without a name cannot be edited, so the fields below are enabled only for a named one.
  const bool named = !line.GetName().isEmpty();
  const bool general = CDConfigGeneral::GetPointer() != nullptr;
  Control(ExtTimeId(r))->setEnabled(general && named && IsFirmwareAtLeast(kExtTimeIssue));
  // Needs three things besides the configuration: a name, the enabling check box and a later
  // firmware issue than the extension time needs.
  Control(RequiredId(r))
      ->setEnabled(general && named && m_bEnableRequired && IsFirmwareAtLeast(kRequiredIssue));
  for (int id : {InvId(r), UDSetId(r), MiscId(r), DfmId(r), DfmGroupId(r)})
    if (QWidget* control = Control(id)) control->setEnabled(named);
}

// Clears a row that has no line. The number, bit, type, name and terminal boxes stay visible but
// empty; the other controls are hidden until ShowRow shows them again.
void CVInOut::BlankRow(int r) {
  const auto i = static_cast<std::size_t>(r);
  m_DetNoArr[i] = INT_MAX;
  m_bitNoArr[i] = INT_MAX;
  m_dfmGrpArr[i] = INT_MAX;
  for (QString* text :
       {&m_typeIOArr[i], &m_nameArr[i], &m_dfmArr[i], &m_ExtTimeArr[i], &m_termBlockArr[i], &m_termNoArr[i]})
    text->clear();
  m_reqArr[i] = m_invArr[i] = m_miscArr[i] = false;
  // UDSetId can be 0, which stands for no control, so that id is skipped.
  for (int id : {RequiredId(r), BackplaneId(r), InvId(r), UDSetId(r), MiscId(r), RadioId(r), DfmId(r),
                 DfmGroupId(r), ExtTimeId(r)})
    if (id != 0) ShowItem(id, false);
  for (int c = 0; c < kUsageColumns; ++c) ShowItem(UsedById(r, c), false);
}

void CVInOut::ShowPort11Notes() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Without cards the list holds all port numbers, so the index can be compared with the port
  // number directly.
  const bool shown = !m_b248 && m_nCurrentPort == kMurvPort11;
  if (shown && general && (general->IsRask() || general->IsKelmoNotElv())) {
    SetControlText(Control(kPort11NoteId), LoadText(kPort11NoteTarvo));
    SetControlText(Control(kPort11TerminalsId), LoadText(kPort11TermsTarvo));
  }
  ShowItem(kPort11NoteId, shown);
  ShowItem(kPort11TerminalsId, shown);
}

// Rebuilds the rows from the line objects. Values typed but not yet stored are lost, so a caller
// that needs them must store them first.
void CVInOut::RefreshPage() {
  if (m_nCurrentPort < 0) return;
  ShowLines();
  UpdateData(false);
}

void CVInOut::OnEnableRequired() {
  // Brings the new state of the check box into m_bEnableRequired, which the loop tests.
  UpdateData(true);
  const bool firmware = IsFirmwareAtLeast(kRequiredIssue);
  for (int r = 0; r < kRows; ++r) {
    const CDInOut* line = Line(RowLine(r));
    if (!line) continue;  // four rows on the Murv's port 11
    ShowItem(RequiredId(r), true);
    Control(RequiredId(r))->setEnabled(firmware && m_bEnableRequired && !line->GetName().isEmpty());
  }
}

// ---------------------------------------------------------------- validating and storing

bool CVInOut::ValidateShownLines() {
  StartValidation();
  // Everything below checks the members, so the typed values have to be fetched first.
  UpdateData(true);
  for (int r = 0; r < kRows; ++r) {
    if (!Line(RowLine(r))) continue;
    const auto i = static_cast<std::size_t>(r);
    QString& dfm = m_dfmArr[i];
    // The text is changed in the member itself, so the stored value is the one that was checked.
    // An empty box counts as "N".
    dfm = dfm.toUpper();
    if (dfm.isEmpty()) dfm = QStringLiteral("N");
    // One entry can break more than one rule. Each message is given the row number, 0 to 7, as its
    // bit.
    for (int fault : CDInOut::DfmFaults(dfm, m_dfmGrpArr[i])) AddErrorLine(FormatText(LoadText(fault), {r}));
    // A time loaded from the file is checked as a typed one: leaving the
    // port refuses what typing it would refuse.
    switch (ValidateDecimalTime(m_ExtTimeArr[i], kExtTimeMinimum, kExtTimeMaximum, true, 1)) {
      case kDecimalTimeValid: break;
      case kDecimalTimeOutOfRange: AddErrorLine(FormatText(LoadText(kExtTimeOutOfRange), {r})); break;
      // Steps of 0.2 s allow only even tenths: 4.4 fits, 4.3 does not.
      case kDecimalTimeNotEvenTenths: AddErrorLine(FormatText(LoadText(kExtTimeResolution), {r})); break;
      default: AddErrorLine(FormatText(LoadText(kExtTimeUnreadable), {r})); break;
    }
  }
  return FinishValidation();
}

// Writes the row arrays to the lines. It relies on ValidateShownLines having just run, which
// fetched the values from the controls and checked them.
void CVInOut::StoreShownLines() {
  for (int r = 0; r < kRows; ++r) {
    CDInOut* line = Line(RowLine(r));
    if (!line) continue;
    const auto i = static_cast<std::size_t>(r);
    const QString dfm = m_dfmArr[i].toUpper();
    line->SetDFM(dfm.isEmpty() ? 'N' : dfm.at(0).toLatin1());
    const int group = m_dfmGrpArr[i];
    // A blank or a number that does not fit a byte is stored as no group. Without the range test
    // the cast would wrap, and 256 would become group 0.
    const std::uint8_t storedGroup =
        group == INT_MAX || group < 0 || group > 255 ? kNoDfmGroup : static_cast<std::uint8_t>(group);
    // Validation has normalised the time to whole seconds, a point and one tenth digit.
    const QStringList parts = m_ExtTimeArr[i].split(QLatin1Char('.'));
    // "12.4" gives 12 and 4. A missing part yields an empty text, which converts to 0.
    const auto whole = static_cast<std::uint8_t>(parts.value(0).toUInt());
    const auto tenths = static_cast<std::uint8_t>(parts.value(1).toUInt());
    // Must be worked out before the setters run, as afterwards both sides would be equal.
    const bool changed = line->GetDFMGroup() != storedGroup || (line->GetInv() != 0) != m_invArr[i] ||
                         (line->GetMisc() != 0) != m_miscArr[i] || line->GetExtTimeInc() != whole ||
                         line->GetExtTimeDec() != tenths || (line->GetRequired() != 0) != m_reqArr[i];
    line->SetDFMGroup(storedGroup);
    line->SetInv(m_invArr[i] ? 1 : 0);
    line->SetMisc(m_miscArr[i] ? 1 : 0);
    line->SetExtTimeInc(whole);
    line->SetExtTimeDec(tenths);
    line->SetRequired(m_reqArr[i] ? 1 : 0);
    // The mark is only set here, not taken back, so a change on an earlier port is kept.
    if (changed) m_bDataChanged = true;
  }
}

bool CVInOut::SaveFrmData() {
  m_bValid = true;
  // Selecting the port already shown validates it, stores it and draws it again from the stored
  // values. With no port shown there is nothing to store.
  if (m_nCurrentPort >= 0) SelectPort(m_nCurrentPort, true);
  // After a refusal the error text from the validation is kept.
  if (m_bValid) m_strErrorText = LoadText(kNoValidationErrorsText);
  return m_bValid;
}

// ---------------------------------------------------------------- printing

int CVInOut::PreparePrintPage(int page, bool skipEmptyPages) {
  // Remembered for PrintForm, which takes the port to draw from here and not from an argument.
  m_nPrintPage = page;
  const int ports = CDInputsOutputs::GetNumPorts();
  if (page < 0 || page >= ports) return 0;
  if (m_b248) {
    // Print pages are counted over all ports, so the list must be the full one for a page number
    // to serve as its index.
    m_nView = m_nViewInForce = kAllPortsView;
    FillPortList();
  }
  if (!skipEmptyPages || (m_pIO && m_pIO->CountPortLines(page, 1, 0, true) != 0)) return 2;
  // Reached for a port without lines to print when empty pages are skipped. With 12 ports, page 10
  // gives 1 and page 11, the last, gives 0.
  return page < ports - 1 ? 1 : 0;
}

int CVInOut::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  SetButtonStates(kNone, false);
  if (m_b248)
    if (auto* both = qobject_cast<QRadioButton*>(Control(kAllPortsViewId))) both->setChecked(true);
  // A form made for printing shows each port as stored: it never validates or stores.
  SelectPort(m_nPrintPage, false);
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // Gives 1 as long as another port follows and 0 after the last one.
  return m_nPrintPage + 1 != CDInputsOutputs::GetNumPorts() ? 1 : 0;
}

// Before loading there are no ports to page through, so the form counts as one page.
int CVInOut::FormPageCount() { return m_pIO ? CDInputsOutputs::GetNumPorts() : 1; }

void CVInOut::ShowFormPage(int page) {
  if (!m_pIO || page < 0 || page >= CDInputsOutputs::GetNumPorts()) return;
  // The parts are the ports of the view of all ports, as printing numbers them.
  if (m_b248 && m_nView != kAllPortsView) {
    // Comes before FillPortList, so the list is rebuilt with all ports and the page number fits as
    // an index.
    m_nView = m_nViewInForce = kAllPortsView;
    FillPortList();
    if (auto* both = qobject_cast<QRadioButton*>(Control(kAllPortsViewId))) both->setChecked(true);
  }
  SelectPort(page, false);
}

QString CVInOut::FormPageName(int page) { return FormatText(LoadText(kPortName), {page}); }

void CVInOut::Undo() { ShowUserMessage(kNoUndo); }

// ---------------------------------------------------------------- rows and buttons

void CVInOut::OnRowChosen(int r) {
  m_nSelectedLine = RowLine(r);
  // The row radios are not auto-exclusive, so the others are cleared here. Setting the chosen one
  // again matters too: a second click on it would otherwise switch it off.
  for (int k = 0; k < kRows; ++k)
    if (auto* radio = qobject_cast<QRadioButton*>(Control(RadioId(k)))) radio->setChecked(k == r);
  SetButtonStates(r, true);
}

void CVInOut::ClearRowSelection() {
  for (int k = 0; k < kRows; ++k)
    if (auto* radio = qobject_cast<QRadioButton*>(Control(RadioId(k)))) radio->setChecked(false);
  m_nSelectedLine = kNone;
  // Runs after the radios are cleared and disables whatever needs a chosen row. Move stays enabled
  // if a move is pending.
  SetButtonStates(kNone, false);
}

// Sets the buttons from the chosen row and a pending move. While a move is pending only Move can
// be used among the line buttons, whatever row is chosen. Otherwise Add needs a chosen row, while
// Move, Delete and Clear Used By need one with a name.
void CVInOut::SetButtonStates(int r, bool chosen) {
  m_quietInitIds.clear();
  // The name is read from the control, not from the line, so UpdateData must have filled the row
  // before.
  const bool named = chosen && r >= 0 && r < kRows && !ControlText(Control(NameId(r))).isEmpty();
  const bool moving = MoveSource() != kNone;
  const auto enable = [this](int id, bool on) {
    if (QWidget* control = Control(id)) control->setEnabled(on);
  };
  enable(kAddId, !moving && chosen);
  enable(kMoveId, moving || named);
  enable(kDeleteId, !moving && named);
  enable(kClearUsedById, !moving && named);
  if (m_b248) {
    const int number = ShownPortNumber();
    // Changed for input ports only; ShowPort disables the button on output ports.
    if (m_pIO && number >= 0 && m_pIO->IsPortType(number, 'I')) enable(kBackplaneMoveId, named && !moving);
    enable(kMapOptimisationId, true);
    // The list was emptied at the top, so repeated calls do not pile up the same id.
    m_quietInitIds.append(kMapOptimisationId);
  } else {
    ShowItem(kBackplaneMoveId, false);
    ShowItem(kMapOptimisationId, false);
  }
  ApplyQuietInitialisation();
}
