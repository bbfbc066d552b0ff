/*
 * Builds a picker of eight streams, captioned 0 to 7, whose choosable range is applied as the
 * dialog shows and whose choice is read from the buttons on OK.
 */
#include "forms/dialogs/SelectStreams.h"

#include "foundation/StringTable.h"

namespace {

PickerDialog::Layout StreamLayout() {
  PickerDialog::Layout layout{CVSelectStreams::kTemplateId,
                              QObject::tr("Select Stream"),
                              {},
                              CVSelectStreams::kFrameId,
                              4,
                              false,
                              {}};
  // Ids and captions are added in step, so the position in both lists is the stream number:
  // position 7 has id 1086.
  for (int stream = 0; stream < CVSelectStreams::kStreamCount; ++stream) {
    layout.controlIds.push_back(CVSelectStreams::kFirstButtonId + stream);
    layout.captions.append(QString::number(stream));
  }
  return layout;
}

}  // namespace

CVSelectStreams::CVSelectStreams(QWidget* parent) : PickerDialog(parent, StreamLayout()) {}

void CVSelectStreams::SetPrompt(int stringId) { m_strPrompt = LoadText(stringId); }

void CVSelectStreams::SetVisibleRange(std::uint8_t first, std::uint8_t last) {
  m_nFirstVisible = first;
  m_nLastVisible = last;
}

void CVSelectStreams::OnShow() { DisableOutside(m_nFirstVisible, m_nLastVisible); }

void CVSelectStreams::OnOK() {
  TakeSelectionFromButtons();
  accept();
}
