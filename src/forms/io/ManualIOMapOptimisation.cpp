/*
 * Lets the user reorder the I/O cards and change their types on working copies, which replace the
 * configuration's own when OK is pressed. Opening fills a working card list and a parallel vector
 * of raw line pointers, and each move passes both to SwapCards so that they keep matching. Cards
 * carry the index they had at opening, because line counts are still looked up in the
 * configuration's list. OK first moves the line objects into the working order and then copies the
 * cards over. Column widths are kept in the application's settings between runs.
 */
#include "forms/io/ManualIOMapOptimisation.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "facilities/InputsOutputs.h"
#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "forms/io/ManualBoardVariant.h"
#include "forms/io/OrderDialogList.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

// Column titles, in column order.
constexpr int kColumnTitles[CVManualIOMapOptimisation::kColumns] = {
    42074,  // "Card Type"
    42075,  // "Ports In Use"
    42076,  // "Card Address"
    42077,  // "# Lines Used"
};
constexpr std::array<int, CVManualIOMapOptimisation::kColumns> kDefaultWidths = {135, 80, 90, 140};
constexpr int kPortUnused = 42078;  // "Port Unused"
// "It is not possible to change the variant of a card that already has inputs/outputs configured..."
constexpr int kCardHasLines = 42079;
// "It is not possible to change the variant of the first card on a Kelmo ELV controller."
constexpr int kKelmoElvFirstCard = 40672;
// "... first card on an Pelko controller when the Cabinet/Rack option 'Rack inc CPU I/O' is selected ..."
constexpr int kPelkoCpuIoFirstCard = 42373;

enum Column { kTypeColumn = 0, kPortsColumn = 1, kAddressColumn = 2, kLinesColumn = 3 };

// QSettings cannot be copied; returning the temporary directly builds it in the caller. Reading
// and saving both go through here, so they use the same store.
QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }

QString ColumnWidthKey() {
  return QLatin1String(CVManualIOMapOptimisation::kSettingsGroup) + QLatin1Char('/') +
         QLatin1String(CVManualIOMapOptimisation::kColumnWidthValue);
}

// The configuration's line array in the working order: the same line
// objects, taken over from the configuration's array. The working order is
// made from that array while the dialog is modal, so it holds each of its
// lines once; anything else is refused before a line moves.
IOLineArray TakeLinesInOrder(IOLineArray& lines, const std::vector<CDInOut*>& order) {
  // Equal sizes, each line found once and no surplus of empty slots together prove that the order
  // is a permutation of the array. All these checks finish before the first line is moved, so a
  // throw leaves the configuration's array whole.
  if (order.size() != lines.size())
    throw std::invalid_argument(
        "CVManualIOMapOptimisation::OnOK: the working line order does not match the lines");
  // The order holds bare pointers, so this finds the array slot that owns each one. Empty slots
  // cannot be told apart and are merely counted.
  QHash<const CDInOut*, std::size_t> indexOf;
  std::size_t emptySlots = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i])
      indexOf.insert(lines[i].get(), i);
    else
      ++emptySlots;
  }
  std::vector<bool> taken(lines.size(), false);
  for (const CDInOut* line : order) {
    if (!line) {
      // The test sees the count before it is lowered: with 2 empty slots, the first two nulls pass
      // and a third throws.
      if (emptySlots-- == 0)
        throw std::invalid_argument(
            "CVManualIOMapOptimisation::OnOK: the working line order does not match the lines");
      continue;
    }
    // An unknown pointer and one met a second time are both refused; moving the same slot twice
    // would put an empty line into the result.
    const auto found = indexOf.constFind(line);
    if (found == indexOf.constEnd() || taken[found.value()])
      throw std::invalid_argument(
          "CVManualIOMapOptimisation::OnOK: the working line order does not match the lines");
    taken[found.value()] = true;
  }
  // From here on lines are moved out of the source array, so the caller has to install the result
  // or the configuration is left without them.
  IOLineArray reordered;
  reordered.reserve(order.size());
  for (const CDInOut* line : order) {
    if (line)
      reordered.push_back(std::move(lines[indexOf.value(line)]));
    else
      reordered.emplace_back();
  }
  return reordered;
}

}  // namespace

int ReadColumnWidthText(const QString& text, std::array<int, CVManualIOMapOptimisation::kColumns>& widths) {
  // Accepts only 0 to 9, whereas QChar::isDigit would also accept digits of other scripts.
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  int pos = 0;
  int read = 0;
  // Returns how many widths were read and leaves the rest as they were. With the defaults 135, 80,
  // 90, 140, the text "100, 90,x" stores 100 and 90, stops at the x and returns 2, giving 100, 90,
  // 90, 140.
  for (; read < CVManualIOMapOptimisation::kColumns; ++read) {
    if (read > 0) {
      // The comma must follow the number at once, although spaces may come after it: "100 ,90"
      // yields just the 100.
      if (pos >= text.size() || text[pos] != u',') break;
      ++pos;
    }
    while (pos < text.size() && text[pos].isSpace()) ++pos;
    const int start = pos;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) ++pos;
    const int digits = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    if (pos == digits) break;
    bool ok = false;
    const long long value = text.mid(start, pos - start).toLongLong(&ok);
    // Reading into 64 bits lets a value too large for int be seen and refused instead of wrapping.
    // A negative such as "-5" is read whole and ends the reading here too.
    if (!ok || value < 0 || value > std::numeric_limits<int>::max()) break;
    widths[read] = static_cast<int>(value);
  }
  return read;
}

CVManualIOMapOptimisation::CVManualIOMapOptimisation(QWidget* parent)
    : QDialog(OrderDialogList::OwnerOf(parent)) {
  setWindowTitle(tr("Manual IO Map Optimisation"));
  setModal(true);
  ControlId::SetTemplate(this, kTemplateId);

  list_ = OrderDialogList::AddList(*this, kCardListId, kColumns);
  // The user may drag the column widths, which are what SaveColumnWidths stores at closing.
  list_->header()->setSectionResizeMode(QHeaderView::Interactive);
  list_->header()->setSectionsMovable(false);

  moveUp_ = DialogControls::AddButton(this, kMoveUpId, tr("Move &Up"));
  moveDown_ = DialogControls::AddButton(this, kMoveDownId, tr("Move &Down"));
  modify_ = DialogControls::AddButton(this, kModifyId, tr("Modify Board &Variant"));
  for (QPushButton* button : {moveUp_, moveDown_, modify_}) button->setEnabled(false);
  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);
  auto* note =
      new QLabel(tr("Note that some external equipment will not be able to read after port 11"), this);
  note->setWordWrap(true);

  const auto guarded = [this](const char* name, void (CVManualIOMapOptimisation::*handler)()) {
    return OrderDialogList::Guarded(this, name, handler);
  };
  connect(moveUp_, &QPushButton::clicked, this,
          guarded("CVManualIOMapOptimisation::OnMoveUp", &CVManualIOMapOptimisation::OnMoveUp));
  connect(moveDown_, &QPushButton::clicked, this,
          guarded("CVManualIOMapOptimisation::OnMoveDown", &CVManualIOMapOptimisation::OnMoveDown));
  connect(modify_, &QPushButton::clicked, this,
          guarded("CVManualIOMapOptimisation::OnModifyBoardVariant",
                  &CVManualIOMapOptimisation::OnModifyBoardVariant));
  connect(ok, &QPushButton::clicked, this,
          guarded("CVManualIOMapOptimisation::OnOK", &CVManualIOMapOptimisation::OnOK));
  // Cancel has a handler of its own because it must stop the timer and save the column widths
  // before rejecting.
  connect(cancel, &QPushButton::clicked, this,
          guarded("CVManualIOMapOptimisation::OnCancel", &CVManualIOMapOptimisation::OnCancel));

  buttonTimer_ = new QTimer(this);
  buttonTimer_->setInterval(kButtonTimerInterval);
  connect(buttonTimer_, &QTimer::timeout, this, &CVManualIOMapOptimisation::UpdateButtonStates);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(moveUp_);
  buttons->addWidget(moveDown_);
  buttons->addWidget(modify_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  OrderDialogList::LayOut(*this, *list_, buttons, note);
  resize(640, 420);
}

CVManualIOMapOptimisation::~CVManualIOMapOptimisation() = default;

int CVManualIOMapOptimisation::DoModal() { return exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

void CVManualIOMapOptimisation::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A second fill would replace the working copies and lose the changes made so far.
  if (event->spontaneous() || initialised_) return;
  OnInitDialog();
}

// ---------------------------------------------------------------- opening

void CVManualIOMapOptimisation::OnInitDialog() {
  initialised_ = true;
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  m_cards.RemoveAll();
  ReadColumnWidths();
  QStringList titles;
  for (int column = 0; column < kColumns; ++column) titles.append(LoadText(kColumnTitles[column]));
  list_->setHeaderLabels(titles);
  for (int column = 0; column < kColumns; ++column) list_->setColumnWidth(column, m_colWidths[column]);
  list_->clear();
  // Returning here leaves m_pLines null and the timer stopped, so the buttons stay disabled and
  // OnOK installs nothing.
  if (!io) return;  // no I/O: nothing to show and nothing to install

  for (int i = 0; i < io->m_cards.GetSize(); ++i) {
    CCardInfo& card = io->m_cards.ElementAt(i);
    // The index is set through a reference to the configuration's card, before the card is added
    // to the working list. A card in use at position 2 carries 2 even after it moves to row 1; -1
    // marks one that was not in use and so has no lines to look up.
    card.SetPrevIdx(card.IsInUse() ? i : -1);
    m_cards.Add(card);
    // The card has to be in m_cards first, since InsertRow reads its texts from there.
    InsertRow(i);
  }
  buttonTimer_->start();
  m_pLines = std::make_unique<std::vector<CDInOut*>>();
  m_pLines->reserve(io->m_lines.size());
  // The pointers do not own the lines. Empty slots are pushed as nulls, so that every position
  // matches the configuration's array.
  for (const auto& line : io->m_lines) m_pLines->push_back(line.get());
}

void CVManualIOMapOptimisation::ReadColumnWidths() {
  // The defaults go in first, so a setting that is missing or only partly readable still leaves
  // every column with a width.
  m_colWidths = kDefaultWidths;
  const QString text = Profile().value(ColumnWidthKey()).toString();
  if (!text.isEmpty()) ReadColumnWidthText(text, m_colWidths);
}

void CVManualIOMapOptimisation::SaveColumnWidths() const {
  QStringList widths;
  for (int column = 0; column < kColumns; ++column)
    widths.append(QString::number(list_->columnWidth(column)));
  QSettings profile = Profile();
  // Written as comma-separated numbers, such as "135,80,90,140", the form that ReadColumnWidthText
  // takes apart again.
  profile.setValue(ColumnWidthKey(), widths.join(u','));
}

// ---------------------------------------------------------------- the list

void CVManualIOMapOptimisation::InsertRow(int row) {
  auto* item = new QTreeWidgetItem;
  item->setText(kTypeColumn, m_cards.GetAt(row).GetDescription());
  // The tree owns the item from here on. It has to be inserted before WriteRowTexts runs, because
  // that finds the item by its row.
  list_->insertTopLevelItem(row, item);
  WriteRowTexts(row);
}

void CVManualIOMapOptimisation::WriteRowTexts(int row) {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!item || !io) return;
  const CCardInfo& card = m_cards.GetAt(row);
  item->setText(kTypeColumn, card.GetDescription());
  item->setText(kPortsColumn, m_cards.GetPortRangeText(row));
  const std::uint8_t number = m_cards.GetIOCardNumber(row);
  // The value 255 means that the card has no number, and the cell stays blank.
  item->setText(kAddressColumn, number == 255 ? QString() : QString::number(number));
  // The lines a card carries are counted where they are in the configuration,
  // at the card's place when the dialog opened.
  item->setText(kLinesColumn,
                card.IsInUse() ? io->m_cards.GetUsedLinesText(card.GetPrevIdx()) : LoadText(kPortUnused));
}

void CVManualIOMapOptimisation::WriteAllRowTexts() {
  for (int row = 0; row < list_->topLevelItemCount(); ++row) WriteRowTexts(row);
}

void CVManualIOMapOptimisation::RefillList() {
  list_->clear();
  // The rows are rebuilt from m_cards instead of rewritten, so their count follows the card list
  // whatever the variant change did to it.
  for (int row = 0; row < m_cards.GetSize(); ++row) InsertRow(row);
}

int CVManualIOMapOptimisation::SelectedRow() const { return OrderDialogList::SelectedRow(*list_); }

void CVManualIOMapOptimisation::SelectRow(int row) { OrderDialogList::SelectRow(*list_, row); }

void CVManualIOMapOptimisation::UpdateButtonStates() {
  const int row = SelectedRow();
  // With 5 rows, row 4 turns Down off and row 0 turns Up off; no selection (-1) turns off all
  // three.
  moveDown_->setEnabled(row >= 0 && row < list_->topLevelItemCount() - 1);
  moveUp_->setEnabled(row > 0);
  modify_->setEnabled(row >= 0);
}

// ---------------------------------------------------------------- changes

int CVManualIOMapOptimisation::FirstCardWarning() {
  // Returns the id of the message that explains why the first card is fixed, or 0 when it may be
  // changed. Without a general configuration there is no restriction.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general) return 0;
  // The first card carries the controller's own I/O.
  if (general->IsKelmoElv()) return kKelmoElvFirstCard;
  if (general->IsAnyPelko() && general->GetCpuIo() != 0) return kPelkoCpuIoFirstCard;
  return 0;
}

void CVManualIOMapOptimisation::OnMoveUp() { MoveSelectedCard(-1); }

void CVManualIOMapOptimisation::OnMoveDown() { MoveSelectedCard(1); }

void CVManualIOMapOptimisation::MoveSelectedCard(int step) {
  const int a = SelectedRow();
  if (a < 0) return;
  const int b = a + step;
  // Both ends of the swap are tested, since moving row 1 up displaces the first card just as
  // moving row 0 down does: a = 1 with step -1 gives b = 0.
  if (a == 0 || b == 0) {
    if (const int warning = FirstCardWarning(); warning != 0) {
      ShowUserMessage(warning, {}, MessageButtons::Ok, MessageIcon::Warning);
      return;
    }
  }
  const int rows = list_->topLevelItemCount();
  if (b < 0 || b >= rows || a >= m_cards.GetSize() || !m_pLines) return;
  // Cards and lines are swapped in one call because OnOK installs both, and the lines must follow
  // the order of their cards.
  CCardIOConfig::SwapCards(m_cards, *m_pLines, a, b);
  // Every row is rewritten, not just the two swapped, because the port range and card number are
  // asked of the list by position.
  WriteAllRowTexts();
  SelectRow(b);
  UpdateButtonStates();
}

void CVManualIOMapOptimisation::OnModifyBoardVariant() {
  const int a = SelectedRow();
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (a < 0 || !io || a >= m_cards.GetSize()) return;
  if (a == 0) {
    if (const int warning = FirstCardWarning(); warning != 0) {
      ShowUserMessage(warning, {}, MessageButtons::Ok, MessageIcon::Warning);
      return;
    }
  }
  // The used lines are counted at the card's place in the configuration, not at its present row: a
  // card opened at index 3 and moved to row 1 is still looked up at 3.
  const int previous = m_cards.GetAt(a).GetPrevIdx();
  if (previous != -1 &&
      (io->m_cards.GetNumUsedInputLines(previous) != 0 || io->m_cards.GetNumUsedOutputLines(previous) != 0)) {
    ShowUserMessage(kCardHasLines, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  CVManualBoardVariant dialog(this);
  dialog.SetCardIndex(a);
  // The nested dialog works on m_cards itself, so its OK takes effect in the working list at once,
  // while the configuration waits for this dialog's OK.
  dialog.SetCardList(&m_cards);
  if (dialog.DoModal() == CVManualBoardVariant::kIdOk) RefillList();
}

// ---------------------------------------------------------------- closing

void CVManualIOMapOptimisation::OnOK() {
  // The working copies exist only when the dialog opened with the I/O object.
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (io && m_pLines) {
    // This comes first because it can throw: a refused order then leaves both the lines and the
    // cards of the configuration unchanged.
    IOLineArray lines = TakeLinesInOrder(io->m_lines, *m_pLines);
    // The configuration's array has given up its lines at this point, so the reordered array must
    // go in before anything else reads them.
    io->ReplaceIOLines(&lines);
    m_pLines.reset();
    io->m_cards.CopyFrom(m_cards);
  }
  buttonTimer_->stop();
  // The widths are read from the list itself, so they are saved while the dialog is still open,
  // whether it ends in OK or Cancel.
  SaveColumnWidths();
  accept();
}

void CVManualIOMapOptimisation::OnCancel() {
  m_pLines.reset();  // the order only: the lines stay the configuration's
  buttonTimer_->stop();
  SaveColumnWidths();
  QDialog::reject();
}
