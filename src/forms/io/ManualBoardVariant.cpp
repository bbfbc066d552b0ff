/*
 * Offers replacement types for one card and applies the chosen one directly to the card list it
 * was given. The list and index have to be set before the dialog is run, because the first show
 * picks the entries from the card's present type and the free positions available to it. Each
 * entry carries its type code as item data, so the text is for display and OK reads the code back
 * from the selected entry.
 */
#include "forms/io/ManualBoardVariant.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "datamodel/SiteData.h"
#include "facilities/CardIOConfig.h"
#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/CommandGuard.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kSelectAVariant = 42073;  // "Please select a card variant to continue."

// Where a text goes in a list sorted as the system's sorted lists are: ignoring case.
int SortedPosition(const QComboBox& list, const QString& text) {
  // The list must already be in order. Equal texts are passed over, so a duplicate goes after its
  // equals: "b" put into "A", "B", "C" gets position 2.
  int position = 0;
  while (position < list.count() && QString::compare(list.itemText(position), text, Qt::CaseInsensitive) <= 0)
    ++position;
  return position;
}

}  // namespace

CVManualBoardVariant::CVManualBoardVariant(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Board Variant"));
  setModal(true);
  ControlId::SetTemplate(this, kTemplateId);

  auto* heading = new QLabel(tr("Select New Board Variant"), this);
  variants_ = new QComboBox(this);
  ControlId::Set(variants_, kVariantListId);
  variants_->setEditable(false);
  variants_->setMinimumContentsLength(28);
  auto* note =
      new QLabel(tr("Note: If desired board variant is not present, it is likely that either a) not enough "
                    "spare ports are available or b) the desired transition is not permitted or c) the "
                    "card has inputs/outputs assigned to it"),
                 this);
  note->setWordWrap(true);

  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);
  connect(ok, &QPushButton::clicked, this,
          [this] { RunCommand("CVManualBoardVariant::OnOK", [this] { OnOK(); }); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(variants_);
  layout->addWidget(note);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(360, 190);
}

int CVManualBoardVariant::DoModal() { return exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

void CVManualBoardVariant::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The variants are filled in on the first show only, so a later show keeps the user's choice.
  if (event->spontaneous() || initialised_) return;
  initialised_ = true;
  OnInitDialog();
}

int CVManualBoardVariant::AddVariant(const QString& text, std::uint32_t type) {
  const int row = SortedPosition(*variants_, text);
  // The code is stored as std::uint32_t and OnOK reads it back as that same type; the two have to
  // stay alike.
  variants_->insertItem(row, text, QVariant::fromValue(type));
  return row;
}

void CVManualBoardVariant::AddTypeOffered(std::uint32_t type) {
  AddVariant(CCardInfo::GetTypeName(type), type);
}

bool CVManualBoardVariant::IsUtcCardOfFreestandingOtu(int index) const {
  // Without site data the answer is false, so the card is treated like any other. The caller must
  // have checked the list and index first.
  const CDSiteData* site = CDSiteData::GetPointer();
  return m_pCardList->GetAt(index).m_utc != 0 && site && site->GetUTCReqd() != 0 &&
         site->GetFreestandingOTUReqd() != 0;
}

bool CVManualBoardVariant::OnInitDialog() {
  variants_->clear();
  if (!m_pCardList || m_nCardIndex < 0 || m_nCardIndex >= m_pCardList->GetSize()) return false;

  const CCardInfo& card = m_pCardList->GetAt(m_nCardIndex);
  // The free positions a wider card would take: the card's own when it is free, then those after it.
  const int free = m_pCardList->GetNumFreeCardsFrom(m_nCardIndex);
  // The thresholds count extra positions. An unused card needs 5 for kSerial24_16, 4 for
  // kSerial24_4 and 3 for kSerial24_0; a kSerial24_0 card needs just 2 and 1 more for the first
  // two. An unused card with free = 3 is thus offered kSerial24_0 and kBackplane16_0. Changes to a
  // narrower type need no test.
  switch (card.m_type) {
    case CCardInfo::kSerial24_4:
      if (free >= 1) AddTypeOffered(CCardInfo::kSerial24_16);
      AddTypeOffered(CCardInfo::kSerial24_0);
      AddTypeOffered(CCardInfo::kUnused);
      break;
    case CCardInfo::kSerial24_16:
      // The free-standing OTU is wired to this card's outputs.
      if (IsUtcCardOfFreestandingOtu(m_nCardIndex)) break;
      AddTypeOffered(CCardInfo::kSerial24_4);
      AddTypeOffered(CCardInfo::kSerial24_0);
      AddTypeOffered(CCardInfo::kUnused);
      break;
    case CCardInfo::kBackplane16_0: AddTypeOffered(CCardInfo::kUnused); break;
    case CCardInfo::kSerial24_0:
      if (free >= 2) AddTypeOffered(CCardInfo::kSerial24_16);
      if (free >= 1) AddTypeOffered(CCardInfo::kSerial24_4);
      AddTypeOffered(CCardInfo::kUnused);
      break;
    case CCardInfo::kUnused:
      if (free >= 5) AddTypeOffered(CCardInfo::kSerial24_16);
      if (free >= 4) AddTypeOffered(CCardInfo::kSerial24_4);
      if (free >= 3) AddTypeOffered(CCardInfo::kSerial24_0);
      if (free >= 2) AddTypeOffered(CCardInfo::kBackplane16_0);
      break;
    default:  // the external SDE/SA unit keeps its type
      break;
  }
  // The present type is added last because a row number returned by AddVariant holds only until
  // the next insertion above it. Selecting it means that OK without another choice passes on the
  // type the card already has.
  variants_->setCurrentIndex(AddVariant(card.GetDescription(), card.m_type));
  return true;
}

void CVManualBoardVariant::OnOK() {
  const int row = variants_->currentIndex();
  // An empty list has no current entry and gives -1. The dialog then stays open after the message.
  if (row < 0 || !m_pCardList) {
    ShowUserMessage(kSelectAVariant, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  // The index needs no second range test: an entry can be selected only if OnInitDialog found a
  // card at that index.
  m_pCardList->ChangeCardType(m_nCardIndex, variants_->itemData(row).value<std::uint32_t>());
  accept();
}
