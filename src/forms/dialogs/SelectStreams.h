#pragma once

#include <cstdint>

#include "forms/dialogs/PickerDialog.h"

// "Select Stream": one stream of 8, within a choosable range.
class CVSelectStreams : public PickerDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 149;
  static constexpr int kFrameId = 1087;
  static constexpr int kFirstButtonId = 1079;
  static constexpr int kStreamCount = 8;

  explicit CVSelectStreams(QWidget* parent = nullptr);
  void SetPrompt(int stringId);
  void SetVisibleRange(std::uint8_t first, std::uint8_t last);
  // Takes the chosen button and closes with OK.
  void OnOK() override;

  bool m_bSingleChoice = true;

 protected:
  void OnShow() override;

 private:
  std::uint8_t m_nLastVisible = kStreamCount - 1;
  std::uint8_t m_nFirstVisible = 0;
};
