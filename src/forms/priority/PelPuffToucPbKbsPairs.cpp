/*
 * Builds the grid of demands and kerbside lists, fills it from the phases and stores the choices
 * back as pairs. LoadFrmData hands out rows phase by phase and input by input. WriteData walks the
 * phases in the same order with its own row counter and recognises a row by the phase letter in
 * m_phaseTexts, so the two walks must skip the same inputs. Choices travel as list indexes in
 * m_selections, which SaveFrmData reads from the lists just before WriteData turns them back into
 * names.
 */
#include "forms/priority/PelPuffToucPbKbsPairs.h"

#include <QComboBox>
#include <algorithm>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"

namespace {

using Form = CVPelPuffToucPbKbsPairs;
using PhaseFormTemplate::Kind;

constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."

// ---- template 248, in dialog units: four blocks of 16 rows side by side
constexpr int kBlockLeft = 10;
constexpr int kBlockPitch = 142;
constexpr int kRowTop = 34;
constexpr int kRowPitch = 13;
constexpr int kFormWidth = kBlockLeft + 4 * kBlockPitch + 6;
// The note sits below the longest block: 34 + 16 * 13 + 8 = 250, which makes the form 270 units
// high.
constexpr int kNoteTop = kRowTop + Form::kRowsPerBlock * kRowPitch + 8;
constexpr int kFormHeight = kNoteTop + 20;

bool IsBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

}  // namespace

void CVPelPuffToucPbKbsPairs::BuildTemplate(CVBaseFrm& form) {
  // Rows run down one block before the next begins: block 2, r 3 is row 35, at left 10 + 2 * 142 =
  // 294 and y 34 + 3 * 13 = 73.
  for (int block = 0; block < kRows / kRowsPerBlock; ++block) {
    const int left = kBlockLeft + block * kBlockPitch;
    PhaseFormTemplate::Place(form, Kind::Label, 0, QStringLiteral("Phase"),
                             QRect(left + 14, kRowTop - 12, 24, 10));
    PhaseFormTemplate::Place(form, Kind::Label, 0, QStringLiteral("Demand"),
                             QRect(left + 40, kRowTop - 12, 40, 10));
    PhaseFormTemplate::Place(form, Kind::Label, 0, QStringLiteral("KBS"),
                             QRect(left + 86, kRowTop - 12, 40, 10));
    for (int r = 0; r < kRowsPerBlock; ++r) {
      const int row = block * kRowsPerBlock + r;
      const int y = kRowTop + r * kRowPitch;
      PhaseFormTemplate::Place(form, Kind::Label, 0, QString::number(row), QRect(left, y + 2, 12, 10));
      // Unlike the fixed labels with id 0, this label and the next have ids of their own, so that
      // the exchange can fill them.
      PhaseFormTemplate::Place(form, Kind::RowLabel, PhaseTextId(row), QString(),
                               QRect(left + 14, y, 22, 12));
      PhaseFormTemplate::Place(form, Kind::RowLabel, DemandTextId(row), QString(),
                               QRect(left + 38, y, 44, 12));
      PhaseFormTemplate::Place(form, Kind::List, ListId(row), QString(), QRect(left + 84, y, 52, 12));
    }
  }
  PhaseFormTemplate::Place(
      form, Kind::Label, 0,
      QStringLiteral("Note: Any association pushed off the screen will have any previous "
                     "association blanked."),
      QRect(kBlockLeft, kNoteTop, 4 * kBlockPitch - 10, 10));
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

CVPelPuffToucPbKbsPairs::CVPelPuffToucPbKbsPairs() : CVBaseFrm(kTemplateId, &BuildTemplate) {
  // Index 0 is the blank entry and a real choice, so the array's initial zeros give way to -1,
  // nothing chosen.
  m_selections.fill(-1);
  for (int row = 0; row < kRows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    // The exchange keeps the addresses of these elements. The lists are not part of it: FillRow
    // sets them and SaveFrmData reads them.
    m_exchange.Add(PhaseTextId(row), ExchangeKind::Text, &m_phaseTexts[at])
        .Add(DemandTextId(row), ExchangeKind::Text, &m_demandTexts[at]);
  }
}

void CVPelPuffToucPbKbsPairs::ShowForm(bool noShow, int withValues) {
  // Set before the base call, so that a load made during it already knows whether it may change
  // the phases.
  m_bMadeForPrinting = noShow;
  CVBaseFrm::ShowForm(noShow, withValues);
}

void CVPelPuffToucPbKbsPairs::FillRow(int row, const QStringList& kerbside, const QString& pair,
                                      bool choose) {
  auto* list = qobject_cast<QComboBox*>(Control(ListId(row)));
  if (!list) return;
  QStringList entries;
  for (const QString& name : kerbside)
    if (!name.isEmpty()) entries.append(name);
  std::stable_sort(entries.begin(), entries.end(), IsBefore);
  entries.prepend(QString());  // the blank entry: no kerbside detector
  list->clear();
  list->addItems(entries);
  // Looked up after sorting and adding the blank entry, so the index fits the list as shown: names
  // K2, K1 with pair K2 give "", K1, K2 and index 2. A pair that is not in the list gives -1,
  // raised to 0, the blank entry.
  const int shown = pair.isEmpty() ? 0 : std::max(0, static_cast<int>(entries.indexOf(pair)));
  m_selections[static_cast<std::size_t>(row)] = choose ? shown : -1;
  list->setCurrentIndex(m_selections[static_cast<std::size_t>(row)]);
}

void CVPelPuffToucPbKbsPairs::LoadFrmData() {
  int row = 0;
  const int phases = CDPhases::NumPhases();
  // Once all 64 rows are taken the walk stops, so later phases are neither brought up to date nor
  // marked as defaulted.
  for (int i = 0; i < phases && row < kRows; ++i) {
    CDPhase* phase = CDPhases::GetPhase(i);
    if (!phase) continue;
    const QStringList& demands = phase->GetVADemInputs();
    const QStringList& kerbside = phase->GetKerbsideInputs();
    QStringList pairs = phase->GetPushbuttonKerbsideAssocs();
    bool defaulted = phase->IsPhaseAssocDefaulted();
    if (m_bMadeForPrinting) {
      // Printing changes nothing: the update runs on copies.
      QStringList oldDemands = phase->GetOldDemands();
      CDPhase::UpdatePushbuttonKerbsideAssocs(demands, kerbside, pairs, oldDemands, defaulted);
    } else {
      phase->UpdatePushbuttonKerbsideAssocs();
      // Pairs and flag are read again, because the rows below must show what the update left in
      // the phase.
      pairs = phase->GetPushbuttonKerbsideAssocs();
      defaulted = phase->IsPhaseAssocDefaulted();
    }
    // Stays true while each position holds both a demand and a detector or neither; kNoKerbside
    // beside an empty demand also passes. Demands at positions 0 and 1 with a detector only at 0
    // fail at position 1.
    bool consistent = true;
    int kerbsideNames = 0;
    for (int j = 0; j < CDPhase::kInputNames; ++j) {
      const bool demand = !demands.value(j).isEmpty();
      const QString kerb = kerbside.value(j);
      if (demand != !kerb.isEmpty() && !(!demand && kerb == CDPhase::kNoKerbside)) consistent = false;
      if (!kerb.isEmpty()) ++kerbsideNames;
    }
    for (int j = 0; j < CDPhase::kInputNames && row < kRows; ++j) {
      // Neither case uses up a row; WriteData counts on this when it matches rows to inputs.
      if (demands.value(j).isEmpty() || kerbsideNames == 0) continue;
      const auto at = static_cast<std::size_t>(row);
      m_phaseTexts[at] = GetPhaseLetter(i);
      m_demandTexts[at] = demands.value(j);
      // A phase seen before keeps its choices; a new one whose demands and detectors
      // do not pair up by position waits for the engineer's choice.
      FillRow(row, kerbside, pairs.value(j), consistent || defaulted);
      EnableItem(ListId(row));
      ++row;
    }
    // Marked only after the rows are filled: this load still used the earlier flag, and the next
    // one finds it set.
    if (!m_bMadeForPrinting) phase->SetPhaseAssocDefaulted();
  }
  // Rows left over from an earlier, longer load are emptied. The cleared phase text also keeps
  // WriteData from matching them to a phase.
  for (; row < kRows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    m_phaseTexts[at].clear();
    m_demandTexts[at].clear();
    m_selections[at] = -1;
    if (auto* list = qobject_cast<QComboBox*>(Control(ListId(row)))) list->clear();
    DisableItem(ListId(row));
  }
  UpdateData(false);
}

bool CVPelPuffToucPbKbsPairs::SaveFrmData() {
  UpdateData(true);
  for (int row = 0; row < kRows; ++row)
    if (auto* list = qobject_cast<QComboBox*>(Control(ListId(row))))
      m_selections[static_cast<std::size_t>(row)] = list->currentIndex();
  m_bValid = true;
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteData();
  return true;
}

void CVPelPuffToucPbKbsPairs::WriteData() {
  int row = 0;
  const int phases = CDPhases::NumPhases();
  for (int i = 0; i < phases; ++i) {
    CDPhase* phase = CDPhases::GetPhase(i);
    if (!phase) continue;
    const QString letter = GetPhaseLetter(i);
    // A copy taken before the loop, so the comparisons below use the pairs as they were before
    // this save.
    const QStringList stored = phase->GetPushbuttonKerbsideAssocs();
    for (int k = 0; k < CDPhase::kInputNames && k < stored.size(); ++k) {
      // The row advances only for inputs that have one. With demands at inputs 0 and 2, input 0
      // takes row r, input 1 is blanked without using a row, and input 2 takes row r + 1.
      const bool shown = row < kRows && m_phaseTexts[static_cast<std::size_t>(row)] == letter &&
                         !phase->GetVADemInput(static_cast<std::uint8_t>(k)).isEmpty();
      if (!shown) {
        // A demand without a row (no demand, no kerbside detector, or past the last row) loses its pair.
        phase->SetPushbuttonKerbsideAssoc(k, QString());
        continue;
      }
      const auto* list = qobject_cast<QComboBox*>(Control(ListId(row)));
      const int chosen = m_selections[static_cast<std::size_t>(row)];
      // The blank entry (0) and no choice (-1) are both stored as kNoKerbside.
      const QString pair = list && chosen > 0 ? list->itemText(chosen) : CDPhase::kNoKerbside;
      // The setter runs only for a pair that differs, and the form counts as changed only when the
      // setter accepts it.
      if (stored.value(k) != pair && phase->SetPushbuttonKerbsideAssoc(k, pair)) m_bDataChanged = true;
      ++row;
    }
  }
}
