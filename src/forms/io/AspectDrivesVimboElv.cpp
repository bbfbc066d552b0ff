/*
 * Shows one LSLS card at a time and lets the user change its HPU and mounting. ShowCard is the
 * centre: it fills the row members from the card's outputs, pushes them to the controls and sets
 * m_nShownCard, and the card box, the reversed box, the arrange dialog, printing and form paging
 * all end in it. HPU choices wait in m_hpu until SaveFrmData, while a reversal goes to the
 * configuration at once. StoreHpuChoice files the combo's entry under m_nShownCard, so it has to
 * run before ShowCard moves on to another card.
 */
#include "forms/io/AspectDrivesVimboElv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpDownControl.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/ExchangeTable.h"
#include "forms/io/ManageLslsOutputsDlg.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using T = CVAspectDrivesVimboElv;

constexpr int kNotApplicable = 42054;                         // "N/A"
// Indexed by the colour number of an output: 0 gives "N/A", 1 "Green", 2 "Red" and 3 "Amber".
constexpr int kColourTexts[] = {42054, 40357, 40355, 40356};  // none, "Green", "Red", "Amber"
constexpr int kFirstPhaseLetter = 40321;                      // "A"
constexpr int kCardName = 92243;                              // "LSLS card %d"
constexpr int kCabinetText = 42255;                           // "(Cabinet %d)"
constexpr int kRackText = 42256;                              // "(Rack)"
constexpr int kCardsPerCabinet = 3;

// Shared by all instances of the screen; while it is empty, OnArrangeAllocations runs the dialog
// modally.
T::ArrangeRunner g_arrangeRunner;

QString Translated(const char* text) { return QCoreApplication::translate("CVAspectDrivesVimboElv", text); }

QLabel* Label(CVBaseFrm& form, const QString& text, int id, int x, int y, int w, int h = 10) {
  auto* label = AddLabel(form, id, text, FromDialogUnits(x, y, w, h));
  return label;
}

constexpr int kFirstRowTop = 78;
constexpr int kRowHeight = 12;

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QString(), FromDialogUnits(7, 4, 500, 360));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "LSLS card")), T::kCardLabelId, 16, 19,
        40);
  AddEdit(form, T::kCardBoxId, FromDialogUnits(58, 17, 20, 12));
  AddUpDown(form, T::kSpinId, FromDialogUnits(78, 17, 10, 12));
  AddCheck(form, T::kReversedId, Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "Card Reversed")),
           FromDialogUnits(100, 18, 84, 10));
  Label(form, Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "HPU Connection")), 0, 196, 19, 74);
  auto* hpu = AddCombo(form, T::kHpuId, FromDialogUnits(272, 17, 30, 12));
  hpu->addItems({QStringLiteral("1"), QStringLiteral("2")});
  AddButton(form, T::kArrangeId,
            Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "&Arrange Allocations")),
            FromDialogUnits(400, 17, 96, 14));
  AddGroup(form, T::kCardGroupId, QString(), FromDialogUnits(14, 40, 486, 240));
  for (int c = 0; c < 2; ++c) {
    const int left = 22 + c * 240;
    Label(form, Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "Output")), 0, left, 62, 36);
    Label(form, Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "Phase")), 0, left + 40, 62, 36);
    Label(form, Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "Aspect")), 0, left + 80, 62, 40);
    Label(form, Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv", "Use")), 0, left + 124, 62, 80);
    for (int r = 0; r < T::kRowsPerColumn; ++r) {
      // Rows run down the left column first: c = 1, r = 0 is row 16. The row number is added to
      // each first id, and those ids lie 40 apart, so 32 rows cannot run into the next set.
      const int row = c * T::kRowsPerColumn + r;
      const int top = kFirstRowTop + r * kRowHeight;
      Label(form, QString(), T::kFirstOutputId + row, left, top, 36);
      Label(form, QString(), T::kFirstPhaseId + row, left + 40, top, 36);
      Label(form, QString(), T::kFirstAspectId + row, left + 80, top, 40);
      Label(form, QString(), T::kFirstUseId + row, left + 124, top, 80);
    }
  }
  auto* manual = Label(
      form,
      Translated(QT_TRANSLATE_NOOP(
          "CVAspectDrivesVimboElv",
          "Note: In Manual Output Allocation mode (Phase Type and Conditions screen), additional outputs are "
          "always appended to the end of the output list.  It is the user's responsibility to move these to "
          "gaps on the card to reduce the number of LSLS cards required.")),
      T::kManualNoteId, 16, 286, 480, 30);
  manual->setWordWrap(true);
  auto* flash =
      Label(form,
            Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv",
                                         "Hardware Fail Flash is currently enabled, therefore card 1 "
                                         "is reserved for HFF outputs only.")),
            T::kFailFlashNoteId, 16, 320, 480, 20);
  flash->setWordWrap(true);
  form.resize(FromDialogUnits(0, 0, 514, 370).size());
}

QString PhaseName(int phase) {
  // Phases count from 1: phase 1 loads text 40321 and phase 32 loads 40352. Phase 0, or one above
  // 32, reads "N/A".
  if (phase <= 0 || phase > 32) return LoadText(kNotApplicable);
  return LoadText(kFirstPhaseLetter + phase - 1);
}

QString ColourName(int colour) {
  // The range is tested before the table is indexed, so a colour of 4 or a negative one reads
  // "N/A" instead of reading past the table.
  if (colour < 0 || colour >= static_cast<int>(std::size(kColourTexts))) return LoadText(kNotApplicable);
  return LoadText(kColourTexts[colour]);
}

}  // namespace

// An empty function brings the modal dialog back.
void CVAspectDrivesVimboElv::SetArrangeRunner(ArrangeRunner runner) { g_arrangeRunner = std::move(runner); }

CVAspectDrivesVimboElv::CVAspectDrivesVimboElv() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // The exchange table keeps the addresses of these members, and UpdateData moves values between
  // them and the controls: false fills the controls, true reads them back.
  m_exchange.Add(kCardBoxId, ExchangeKind::IntOrBlank, &m_nCard)
      .Add(kReversedId, ExchangeKind::Check, &m_bReversed);
  for (int r = 0; r < kRows; ++r)
    m_exchange.Add(kFirstOutputId + r, ExchangeKind::Text, &m_output[r])
        .Add(kFirstPhaseId + r, ExchangeKind::Text, &m_phase[r])
        .Add(kFirstAspectId + r, ExchangeKind::Text, &m_aspect[r])
        .Add(kFirstUseId + r, ExchangeKind::Text, &m_use[r]);
  auto* box = qobject_cast<QLineEdit*>(Control(kCardBoxId));
  if (auto* spin = qobject_cast<UpDownControl*>(Control(kSpinId)); spin && box) {
    spin->SetBuddy(box);
    spin->SetRange(1, ModelCards());
  }
  if (box) {
    // The text is set before the signal is connected, so building the form does not run
    // OnCardChanged while nothing has been loaded.
    box->setText(QString::number(m_nCard));
    ConnectSlot(box, &QLineEdit::textChanged, "CVAspectDrivesVimboElv::OnChangeCard",
                [this] { OnCardChanged(); });
  }
  if (auto* reversed = qobject_cast<QCheckBox*>(Control(kReversedId)))
    ConnectSlot(reversed, &QCheckBox::clicked, "CVAspectDrivesVimboElv::OnCardReversed",
                [this] { OnCardReversed(); });
  if (auto* arrange = qobject_cast<QPushButton*>(Control(kArrangeId)))
    ConnectSlot(arrange, &QPushButton::clicked, "CVAspectDrivesVimboElv::OnArrangeAllocations",
                [this] { OnArrangeAllocations(); });
}

CVAspectDrivesVimboElv::~CVAspectDrivesVimboElv() = default;

int CVAspectDrivesVimboElv::ModelCards() {
  // Without a general configuration the answer is the full six cards.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsKelmoElv() ? 1 : kCards;
}

void CVAspectDrivesVimboElv::LoadFrmData() {
  // ApplyQuietInitialisation enables the controls listed here. A control that must stay disabled
  // therefore has to leave the list as well as being disabled, which the branches below and
  // ShowCard do.
  m_quietInitIds = {kReversedId, kHpuId, kArrangeId};
  m_pLsls = CDLslsConfig::GetInstance();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (m_pLsls && site) {
    m_nCardsUsed = m_pLsls->GetNumCardsUsed();
    // A working copy of the HPU of all six cards, not just those in use. The combo edits this
    // copy, and SaveFrmData compares it with the cards.
    for (int i = 0; i < kCards; ++i)
      if (const CDLslsCard* card = m_pLsls->GetCard(i)) m_hpu[i] = card->GetHPU();
  }
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (m_pLsls && general && general->IsKelmoElv() &&
      (general->HasOptionP() || general->HasConOption(QStringLiteral("SE")))) {
    // On these variants card 1 has to be reversed: the check box is locked, and a card stored
    // otherwise is corrected here. That changes the configuration during loading, so the form is
    // marked as changed.
    DisableItem(kReversedId);
    m_quietInitIds.removeAll(kReversedId);
    if (const CDLslsCard* card = m_pLsls->GetCard(0); card && card->GetReversed() != 1) {
      m_pLsls->SetCardReversed(0, 1);
      m_bDataChanged = true;
    }
  }
  // The constructor set this range too; it is set again because the number of cards depends on the
  // general configuration at the time of loading.
  if (auto* spin = qobject_cast<UpDownControl*>(Control(kSpinId))) spin->SetRange(1, ModelCards());
  m_nCard = 1;
  if (auto* box = qobject_cast<QLineEdit*>(Control(kCardBoxId))) {
    // Were the signal let through, OnCardChanged would first store the combo's old entry over the
    // HPU just loaded into m_hpu.
    const QSignalBlocker quiet(box);
    box->setText(QStringLiteral("1"));
  }
  // Runs before ApplyQuietInitialisation because it decides whether the HPU combo stays in the
  // quiet list.
  ShowCard(0);
  const bool automatic = site && site->GetAutomaticAllocation() != 0;
  if (automatic) {
    m_quietInitIds.removeAll(kArrangeId);
    DisableItem(kArrangeId);
  } else {
    EnableItem(kArrangeId);
  }
  ShowItem(kManualNoteId, !automatic);
  if (!(site && site->GetFailToFlashReqd() != 0)) ShowItem(kFailFlashNoteId, false);
  ApplyQuietInitialisation();
}

void CVAspectDrivesVimboElv::ShowCard(int index) {
  // An index outside the model changes nothing, so m_nShownCard keeps naming the card on display.
  if (index < 0 || index >= ModelCards()) return;
  m_nShownCard = index + 1;
  const CDLslsCard* card = m_pLsls ? m_pLsls->GetCard(index) : nullptr;
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  QString title =
      FormatText(Translated(QT_TRANSLATE_NOOP("CVAspectDrivesVimboElv",
                                              "Aspect Drive Configuration for LSLS %hd of %d cards")),
                 {index + 1, m_nCardsUsed}) +
      QLatin1Char(' ');
  // Rack is also the answer when there is no general configuration. Otherwise cards 1 to 3 are in
  // cabinet 1 and cards 4 to 6 in cabinet 2: index 2 is below kCardsPerCabinet, index 3 is not.
  if (!general || general->GetKitType() != 0)
    title += LoadText(kRackText);
  else
    title += FormatText(LoadText(kCabinetText), {index < kCardsPerCabinet ? 1 : 2});
  SetControlText(Control(kCardGroupId), title);
  // The index counts from 0 and the cards used from 1: with 2 cards used, index 1 is in use and
  // index 2 is not.
  const bool inUse = m_nCardsUsed >= index + 1;
  if (auto* hpu = qobject_cast<QComboBox*>(Control(kHpuId))) {
    hpu->setEnabled(inUse);
    // Entry n is HPU n + 1; a stored HPU the list does not have shows no entry and is kept.
    StoredValues::ShowIndex(hpu, m_hpu[index]);
  }
  // The quiet-initialisation rule enables what it lists: a card beyond
  // those in use keeps its combo disabled.
  if (!inUse)
    m_quietInitIds.removeAll(kHpuId);
  else if (!m_quietInitIds.contains(kHpuId))
    m_quietInitIds << kHpuId;
  const bool reversed = card && card->GetReversed() == 1;
  m_bReversed = reversed;
  for (int r = 0; r < kRows; ++r) {
    // A reversed card lists its outputs upwards from 1, any other downwards from 32. Row 0 is thus
    // slot 0, output 1, on a reversed card and slot 31, output 32, otherwise.
    const int slot = reversed ? r : kRows - 1 - r;
    const CDLslsOutput* output = card ? card->GetOutput(slot) : nullptr;
    m_output[r] = QString::number(slot + 1);
    // A missing card or output still shows its number; only the other three texts become "N/A".
    if (!output) {
      m_phase[r] = m_aspect[r] = m_use[r] = LoadText(kNotApplicable);
      continue;
    }
    m_phase[r] = PhaseName(output->GetPhase());
    m_aspect[r] = ColourName(output->GetColour());
    const QString use = output->GetUsedForText();
    m_use[r] = use.isEmpty() ? LoadText(kNotApplicable) : use;
  }
  {
    QWidget* box = Control(kCardBoxId);
    // UpdateData(false) writes m_nCard into the card box. Without the blocker a changed text would
    // call OnCardChanged, and so ShowCard again from inside itself.
    const QSignalBlocker quiet(box);
    UpdateData(false);
  }
  // The controls for choosing a card and arranging outputs are left off the printed pages and come
  // back at the next ShowCard with m_bPrintingCards false.
  for (int id : {static_cast<int>(kCardBoxId), static_cast<int>(kSpinId), static_cast<int>(kCardLabelId),
                 static_cast<int>(kArrangeId)})
    ShowItem(id, !m_bPrintingCards);
  const CDSiteData* site = CDSiteData::GetPointer();
  ShowItem(kManualNoteId, !m_bPrintingCards && !(site && site->GetAutomaticAllocation() != 0));
}

void CVAspectDrivesVimboElv::StoreHpuChoice() {
  if (auto* hpu = qobject_cast<QComboBox*>(Control(kHpuId)))
    if (m_nShownCard >= 1 && m_nShownCard <= kCards) m_hpu[m_nShownCard - 1] = StoredValues::ChosenIndex(hpu);
}

void CVAspectDrivesVimboElv::OnCardChanged() {
  // m_nShownCard still names the card being left, so its HPU choice is kept even if the new text
  // turns out to be unusable.
  StoreHpuChoice();
  const QString text = ControlText(Control(kCardBoxId));
  bool ok = false;
  const int card = text.toInt(&ok);
  // Text that is empty, no number or out of range, as can happen halfway through typing, leaves
  // the last card on display.
  if (!ok || card < 1 || card > ModelCards()) return;
  m_nCard = card;
  ShowCard(card - 1);
  ApplyQuietInitialisation();
}

void CVAspectDrivesVimboElv::OnCardReversed() {
  StoreHpuChoice();
  auto* box = qobject_cast<QCheckBox*>(Control(kReversedId));
  if (!m_pLsls || !box) return;
  // Written straight to the configuration, not held for SaveFrmData. ShowCard then lists the rows
  // in the opposite order.
  m_pLsls->SetCardReversed(m_nShownCard - 1, box->isChecked() ? 1 : 0);
  m_bDataChanged = true;
  ShowCard(m_nShownCard - 1);
}

void CVAspectDrivesVimboElv::OnArrangeAllocations() {
  CVManageLslsOutputsDlg dialog(this);
  const int result = g_arrangeRunner ? g_arrangeRunner(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;
  m_bDataChanged = true;
  // The arrangement may have filled a further card or emptied the last one.
  if (m_pLsls) m_nCardsUsed = m_pLsls->GetNumCardsUsed();
  ShowCard(m_nShownCard - 1);
  ApplyQuietInitialisation();
}

bool CVAspectDrivesVimboElv::SaveFrmData() {
  StartValidation();
  // The HPU combo is not in the exchange table, so UpdateData does not fetch it; the choice for
  // the card on display is collected here.
  StoreHpuChoice();
  UpdateData(true);
  if (!FinishValidation()) return false;
  if (!m_pLsls) return true;
  // Cards beyond those in use are left alone, and so is a negative entry. An HPU equal to the
  // stored one is not written, so saving without edits does not mark the data as changed.
  for (int i = 0; i < m_nCardsUsed && i < kCards; ++i) {
    CDLslsCard* card = m_pLsls->GetCard(i);
    if (card && m_hpu[i] >= 0 && card->GetHPU() != m_hpu[i]) {
      card->SetHPU(m_hpu[i]);
      m_bDataChanged = true;
    }
  }
  return true;
}

int CVAspectDrivesVimboElv::PreparePrintPage(int page, bool requiredDataOnly) {
  // When only required data is wanted, pages stop at the cards in use; otherwise each card of the
  // model has one. The page is remembered for PrintForm, which is not told which card to draw.
  const int last = requiredDataOnly ? m_nCardsUsed : ModelCards();
  if (page < 0 || page >= last) return 0;
  m_nPrintPage = page;
  return 2;
}

int CVAspectDrivesVimboElv::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  // Set before ShowCard, which reads it to hide the card chooser and the manual allocation note.
  m_bPrintingCards = true;
  ShowCard(m_nPrintPage);
  ApplyQuietInitialisation();
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  if (m_nPrintPage + 1 < ModelCards()) return 1;
  m_bPrintingCards = false;
  return 0;
}

void CVAspectDrivesVimboElv::ShowFormPage(int page) {
  if (page < 0 || page >= ModelCards()) return;
  // As the card box shows a card, but keeping nothing of the card shown before.
  m_nCard = page + 1;
  // The signal blocker in ShowCard keeps the new card number from reaching OnCardChanged, so no
  // HPU choice is stored on the way.
  ShowCard(page);
  ApplyQuietInitialisation();
}

// Pages count from 0 and card names from 1: page 0 is card 1.
QString CVAspectDrivesVimboElv::FormPageName(int page) { return FormatText(LoadText(kCardName), {page + 1}); }
