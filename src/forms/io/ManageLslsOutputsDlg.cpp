/*
 * Shows the card outputs in a modal list and lets the user change which output object stands at
 * which card position. The edit lives in one vector of pointers whose index is also the list row:
 * opening fills it from the configuration, a move swaps two entries, and OK hands it over in a
 * single call. The position label in the first column stays with its row, so a move rewrites just
 * the other two columns. A timer, started once the rows exist, keeps the move buttons in step with
 * the selection.
 */
#include "forms/io/ManageLslsOutputsDlg.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "datamodel/SiteData.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "forms/io/OrderDialogList.h"
#include "foundation/CommandGuard.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

constexpr int kColumnTitles[] = {42069, 42070, 42071};  // "Card/Output", "Phase/Colour", "Usage"
constexpr int kColumnWidth = 80;
constexpr int kUnknown = 42072;  // "Unknown"

// Phase 0 is what counts as free. A null output counts as not free, so it can never become the
// target of a move.
bool IsFree(const CDLslsOutput* output) { return output && output->GetPhase() == 0; }

}  // namespace

CVManageLslsOutputsDlg::CVManageLslsOutputsDlg(QWidget* parent) : QDialog(OrderDialogList::OwnerOf(parent)) {
  setWindowTitle(tr("Manage Output Allocation"));
  setModal(true);
  ControlId::SetTemplate(this, kTemplateId);

  m_list = OrderDialogList::AddList(*this, kListId, 3);

  m_moveUp = DialogControls::AddButton(this, kMoveUpId, tr("Move Up"));
  m_moveDown = DialogControls::AddButton(this, kMoveDownId, tr("Move Down"));
  auto* clear = DialogControls::AddButton(this, kClearId, tr("Clear Output"));
  clear->hide();  // never offered
  for (QPushButton* button : {m_moveUp, m_moveDown}) button->setEnabled(false);
  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);
  m_failFlashNote = WithId(
      new QLabel(tr("As Hardware Fail Flash is enabled, moving to and from card 1 is not possible"), this),
      kFailFlashNoteId);
  m_failFlashNote->setWordWrap(true);
  m_failFlashNote->hide();

  const auto guarded = [this](const char* name, void (CVManageLslsOutputsDlg::*handler)()) {
    return OrderDialogList::Guarded(this, name, handler);
  };
  connect(m_moveUp, &QPushButton::clicked, this,
          guarded("CVManageLslsOutputsDlg::OnMoveUp", &CVManageLslsOutputsDlg::OnMoveUp));
  connect(m_moveDown, &QPushButton::clicked, this,
          guarded("CVManageLslsOutputsDlg::OnMoveDown", &CVManageLslsOutputsDlg::OnMoveDown));
  connect(clear, &QPushButton::clicked, this,
          guarded("CVManageLslsOutputsDlg::OnClearOutput", &CVManageLslsOutputsDlg::OnClearOutput));
  connect(ok, &QPushButton::clicked, this,
          guarded("CVManageLslsOutputsDlg::OnOK", &CVManageLslsOutputsDlg::OnOK));
  // Cancel needs no handler of its own: moves rearrange nothing but m_rows, so there is nothing to
  // put back.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  m_buttonTimer = new QTimer(this);
  m_buttonTimer->setInterval(kButtonTimerInterval);
  connect(m_buttonTimer, &QTimer::timeout, this, &CVManageLslsOutputsDlg::UpdateButtonStates);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addSpacing(16);
  buttons->addWidget(m_moveUp);
  buttons->addWidget(m_moveDown);
  buttons->addWidget(clear);
  buttons->addStretch();
  OrderDialogList::LayOut(*this, *m_list, buttons, m_failFlashNote);
  resize(400, 460);
}

CVManageLslsOutputsDlg::~CVManageLslsOutputsDlg() = default;

int CVManageLslsOutputsDlg::DoModal() { return exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

void CVManageLslsOutputsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Filling the list again on a later show would throw away the moves made so far.
  if (event->spontaneous() || m_initialised) return;
  OnInitDialog();
}

// ---------------------------------------------------------------- opening

void CVManageLslsOutputsDlg::OnInitDialog() {
  m_initialised = true;
  QStringList titles;
  for (int id : kColumnTitles) titles << LoadText(id);
  m_list->setHeaderLabels(titles);
  // At least wide enough for its title in the font of this desktop.
  const QFontMetrics metrics(m_list->header()->font());
  // A title 90 pixels wide gives 106, while one of 40 pixels gives 56 and so falls back to 80.
  for (int column = 0; column < 3; ++column)
    m_list->setColumnWidth(column, std::max(kColumnWidth, metrics.horizontalAdvance(titles[column]) + 16));
  m_list->clear();
  m_rows.clear();
  m_emptyOutputs.clear();
  if (CDLslsConfig* lsls = CDLslsConfig::GetInstance()) {
    const int cards = lsls->GetNumCardsUsed();  // brings the allocation up to date
    for (int i = 0; i < cards; ++i) {
      const CDLslsCard* card = lsls->GetCard(i);
      const bool reversed = card && card->GetReversed() != 0;
      for (int k = 0; k < kOutputsPerCard; ++k) {
        // A card that is not reversed is listed from its highest slot down: k = 0 gives slot 31,
        // shown as "1/32" on the first card, and k = 31 gives slot 0, shown as "1/1". A reversed
        // card runs upwards from slot 0.
        const int slot = reversed ? k : kOutputsPerCard - 1 - k;
        CDLslsOutput* output = card ? card->GetOutput(slot) : nullptr;
        if (!output) {
          // A position without an output still gets a row, so each card spans exactly 32 rows,
          // which MoveAllowed relies on to tell card 1 from the rest. The unique_ptr keeps the
          // object's address fixed while the vector grows, so the raw pointer in m_rows stays
          // valid.
          m_emptyOutputs.push_back(std::make_unique<CDLslsOutput>());
          output = m_emptyOutputs.back().get();
        }
        m_rows.push_back(output);
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, FormatText(QStringLiteral("%d/%d"), {i + 1, slot + 1}));
        // The item appended to the tree and the pointer just pushed share this index. The push has
        // to come first, because WriteRowTexts looks the output up by row.
        WriteRowTexts(RowCount() - 1);
      }
    }
  }
  m_buttonTimer->start();
  const CDSiteData* site = CDSiteData::GetPointer();
  // Must be set before UpdateButtonStates below, since MoveAllowed reads it.
  m_failFlash = site && site->GetFailToFlashReqd() != 0;
  m_failFlashNote->setVisible(m_failFlash);
  UpdateButtonStates();
}

void CVManageLslsOutputsDlg::WriteRowTexts(int row) {
  QTreeWidgetItem* item = m_list->topLevelItem(row);
  if (!item) return;
  const CDLslsOutput* output = RowOutput(row);
  item->setText(1, output ? output->GetDescription() : LoadText(kUnknown));
  item->setText(2, output ? output->GetUsedForText() : LoadText(kUnknown));
}

const CDLslsOutput* CVManageLslsOutputsDlg::RowOutput(int row) const {
  return row >= 0 && row < RowCount() ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

int CVManageLslsOutputsDlg::SelectedRow() const { return OrderDialogList::SelectedRow(*m_list); }

void CVManageLslsOutputsDlg::SelectRow(int row) { OrderDialogList::SelectRow(*m_list, row); }

// ---------------------------------------------------------------- moves

int CVManageLslsOutputsDlg::FreeRow(int from, int step) const {
  // The search starts one step away, so the row itself is never a candidate, and occupied rows are
  // jumped over. From row 10 with step 1, if 11 and 12 are occupied and 13 is free, the result is
  // 13. A step of 0 would never end.
  for (int row = from + step; row >= 0 && row < RowCount(); row += step)
    if (IsFree(RowOutput(row))) return row;
  return -1;
}

// Rows 0 to 31 are card 1. With fail flash on, 20 to 31 is allowed, 31 to 32 is refused, and 40 to
// 70 is allowed because both rows lie beyond card 1.
bool CVManageLslsOutputsDlg::MoveAllowed(int from, int to) const {
  // With hardware fail flash, card 1's outputs stay on card 1 and no other comes onto it.
  return !m_failFlash || (from < kOutputsPerCard) == (to < kOutputsPerCard);
}

void CVManageLslsOutputsDlg::UpdateButtonStates() {
  const int row = SelectedRow();
  const auto canMove = [&](int step) {
    // Just the nearest free row is considered. If fail flash forbids that one, the button goes
    // off, even if a free row further on would be allowed.
    const int to = row >= 0 ? FreeRow(row, step) : -1;
    return to >= 0 && MoveAllowed(row, to);
  };
  m_moveUp->setEnabled(canMove(-1));
  m_moveDown->setEnabled(canMove(1));
}

void CVManageLslsOutputsDlg::Move(int step) {
  const int from = SelectedRow();
  if (from < 0) return;
  const int to = FreeRow(from, step);
  // The tests are repeated here because the button states can lag behind the selection until the
  // next timer tick.
  if (to < 0 || !MoveAllowed(from, to)) return;
  // A swap keeps every pointer in the vector exactly once: the free output takes the place of the
  // one that moved.
  std::swap(m_rows[static_cast<std::size_t>(from)], m_rows[static_cast<std::size_t>(to)]);
  WriteRowTexts(from);
  WriteRowTexts(to);
  // The selection follows the moved output, so repeated clicks carry the same one further.
  SelectRow(to);
  UpdateButtonStates();
}

void CVManageLslsOutputsDlg::OnMoveUp() { Move(-1); }
void CVManageLslsOutputsDlg::OnMoveDown() { Move(1); }

void CVManageLslsOutputsDlg::OnClearOutput() {
  // The row takes an empty output of the dialog's own; the allocation's
  // output is not touched before OK.
  const int row = SelectedRow();
  if (row < 0 || !RowOutput(row)) return;
  m_emptyOutputs.push_back(std::make_unique<CDLslsOutput>());
  m_rows[static_cast<std::size_t>(row)] = m_emptyOutputs.back().get();
  WriteRowTexts(row);
}

// ---------------------------------------------------------------- closing

void CVManageLslsOutputsDlg::OnOK() {
  // The vector carries no slot numbers, only an order: entry 0 is the first row, labelled slot 32
  // on a card that is not reversed.
  if (CDLslsConfig* lsls = CDLslsConfig::GetInstance()) {
    // The allocator takes copies; the dialog's empty outputs go with it.
    lsls->SetManualOutputs(m_rows);
  }
  accept();
}
