/*
 * Shows three input signal names for each of eight streams in a grid of edit boxes and stores them
 * in the streams. NameId gives the control ids, and the values sit in one flat array by row and
 * stream, so building, loading and saving must all use the same row order. Loading also fetches
 * the inputs and outputs object that saving passes on, so a load has to come before a save. Each
 * name is saved on its own: a refused one is collected for the error text while the others still
 * go in.
 */
#include "forms/io/IOManualPanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kValidationHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr int kNoValidationErrors = 40404;
constexpr int kMiscellaneousSignal = 10;  // usage kind of the panel's inputs
// The panel's inputs need KX512 issue 200 (any later part passes) and option "P".
constexpr unsigned kPanelIssue = 200;

// ---- template 232, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kCaptionLeft = 25;
constexpr int kCaptionWidth = 150;
constexpr int kStreamLeft = kCaptionLeft + kCaptionWidth + 10;
constexpr int kStreamPitch = 84;
constexpr int kNameWidth = 78;
constexpr int kHeaderTop = 30;
constexpr int kFirstRowTop = kHeaderTop + 46;
constexpr int kRowPitch = 40;
// Width is 185 + 8 * 84 + 20 = 877 and height is 76 + 3 * 40 + 20 = 216, so both follow the number
// of streams and rows.
constexpr int kFormWidth = kStreamLeft + CVIOManualPanel::kStreams * kStreamPitch + 20;
constexpr int kFormHeight = kFirstRowTop + CVIOManualPanel::kRows * kRowPitch + 20;

void BuildTemplate(CVBaseFrm& form) {
  auto* frame = AddGroup(form, 0, QStringLiteral("I/O Manual Panel (Tarvo)"),
                         QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  AddLabel(form, 0, QStringLiteral("Streams"),
           QRect(kStreamLeft, kHeaderTop, CVIOManualPanel::kStreams * kStreamPitch, 18), Qt::AlignCenter);
  for (int s = 0; s < CVIOManualPanel::kStreams; ++s)
    AddLabel(form, 0, QString::number(s),
             QRect(kStreamLeft + s * kStreamPitch, kHeaderTop + 20, kNameWidth, 18), Qt::AlignCenter);
  // Needs one caption for each of the kRows rows, in the order of NameId, because the loop below
  // indexes it without a check.
  const char* const captions[] = {"Continuous Pedestrian\nDemand", "Continuous Vehicle\nExtension",
                                  "Select VA Mode"};
  for (int row = 0; row < CVIOManualPanel::kRows; ++row) {
    const int top = kFirstRowTop + row * kRowPitch;
    AddLabel(form, 0, QString::fromLatin1(captions[row]), QRect(kCaptionLeft, top - 6, kCaptionWidth, 34),
             Qt::AlignLeft | Qt::AlignVCenter);
    for (int s = 0; s < CVIOManualPanel::kStreams; ++s) {
      auto* edit = AddEdit(form, CVIOManualPanel::NameId(row, s),
                           QRect(kStreamLeft + s * kStreamPitch, top, kNameWidth, kLineHeight));
      SetUpperCaseStyle(edit);
    }
  }
  // Puts the frame beneath its siblings, so that it cannot cover the labels and boxes inside its
  // rectangle.
  frame->lower();
  form.resize(kFormWidth, kFormHeight);
}

}  // namespace

// Row 0 has 2556 to 2562 for streams 0 to 6. The next id, 2563, already begins row 1, so stream 7
// of row 0 takes 2579, the first id after row 2 (2571 to 2578).
int CVIOManualPanel::NameId(int row, int stream) {
  switch (row) {
    case 0: return stream == 7 ? 2579 : 2556 + stream;
    case 1: return 2563 + stream;
    default: return 2571 + stream;
  }
}

// The form keeps the view's scroll size of its own: it stays reachable however
// small the view (a zero scroll size would hide a form hosted in a Qt view).
CVIOManualPanel::CVIOManualPanel() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Streams beyond the eight columns are not shown.
  m_nStreams = std::min<int>(CDStreams::NumStreams(), kStreams);
  for (int row = 0; row < kRows; ++row)
    for (int s = 0; s < kStreams; ++s) {
      // Boxes of absent streams are registered too, so the exchange covers the whole array; they
      // are merely disabled.
      m_exchange.Add(NameId(row, s), ExchangeKind::Text,
                     &m_names[static_cast<std::size_t>(row * kStreams + s)]);
      if (s >= m_nStreams || !CDStreams::GetStream(s)) DisableItem(NameId(row, s));
    }
}

// Callers dereference the result at once, so it must not be null. The row order has to match
// StoreName.
const QString* CVIOManualPanel::StoredName(const CDStream& stream, int row) {
  switch (row) {
    case 0: return stream.GetContPedDemand();
    case 1: return stream.GetContVehDemand();
    default: return stream.GetSelectVAMode();
  }
}

bool CVIOManualPanel::StoreName(CDStream& stream, int row, const QString& name) {
  switch (row) {
    case 0: return stream.SetContPedDemand(name);
    case 1: return stream.SetContVehDemand(name);
    default: return stream.SetSelectVAMode(name);
  }
}

void CVIOManualPanel::LoadFrmData() {
  for (int s = 0; s < m_nStreams; ++s) {
    const CDStream* stream = CDStreams::GetStream(s);
    if (!stream) {
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to CDStream object in CVIOManualPanel::LoadFrmData"));
      continue;
    }
    for (int row = 0; row < kRows; ++row)
      m_names[static_cast<std::size_t>(row * kStreams + s)] = *StoredName(*stream, row);
  }
  // The names are in the members by now, but they reach the boxes only through the UpdateData at
  // the end, which a missing object skips.
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVIOManualPanel::LoadFrmData"));
    return;
  }
  // Boxes are only disabled here, not enabled again. Without a general configuration they keep the
  // state the constructor gave them.
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
      general && !(general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kPanelIssue) && HasOptionP()))
    for (int row = 0; row < kRows; ++row)
      for (int s = 0; s < kStreams; ++s) DisableItem(NameId(row, s));
  UpdateData(false);
}

void CVIOManualPanel::Undo() {
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

bool CVIOManualPanel::SaveFrmData() {
  m_bValid = true;
  m_strIntegerError.clear();
  m_strErrorText = LoadText(kValidationHeading);
  UpdateData(true);
  // Set before WriteData, which replaces it with its own text when a name is refused.
  m_strErrorText = LoadText(kNoValidationErrors);
  const bool written = WriteData();
  return m_bValid && written;
}

bool CVIOManualPanel::WriteData() {
  RefusedSignalNames refused;
  for (int s = 0; s < m_nStreams; ++s) {
    CDStream* stream = CDStreams::GetStream(s);
    if (!stream) {
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to CDStream object in CVIOManualPanel::WriteData"));
      continue;
    }
    for (int row = 0; row < kRows; ++row) {
      const QString& name = m_names[static_cast<std::size_t>(row * kStreams + s)];
      // A copy, so that the comparison below still has the old name whatever the calls in between
      // do to the stream.
      const QString stored = *StoredName(*stream, row);
      // Runs for unchanged names as well. A result other than 0 means refused, and the stream then
      // keeps its old name.
      if (ChangeSignalName(m_pIO, stored, name, kMiscellaneousSignal, s, 'I', false, false) != 0) {
        refused.Add(name);
        continue;
      }
      // The data counts as changed only if the name differs and the stream took it.
      if (name != stored && StoreName(*stream, row, name)) m_bDataChanged = true;
    }
  }
  if (!refused.AnyRefused()) return true;
  m_strErrorText = refused.ErrorText();
  return false;
}
