#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "facilities/UTCSignals.h"
#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class RefusedSignalNames;

// "UTC Control and Reply Data Format": the signal name of every bit of the
// up to 4 control words the UTC centre sends and the up to 14 reply words the
// controller answers with. These names are the UTC vocabulary of the whole
// configuration. With a free-standing OTU, which talks to the controller
// through I/O lines, every named control bit takes an input line and every
// named reply bit an output line.
class CVUTCDataFormat : public CVBaseFrm {
 public:
  static constexpr int kFormType = 22;
  static constexpr int kTemplateId = 165;
  static constexpr int kBits = CDUTCSignals::kBitsPerWord;
  static constexpr int kControlWords = CDUTCSignals::kControlWords;
  static constexpr int kReplyWords = CDUTCSignals::kReplyWords;

  // The edit box of a bit (word and bit from 0).
  static int ControlBitId(int word, int bit);
  static int ReplyBitId(int word, int bit);

  CVUTCDataFormat();

  // The screen keeps what was typed.
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  void MakeNamesUpper();
  bool ValidateControlNames();
  bool ValidateReplyNames();
  bool CheckDuplicateNames();
  // False when an I/O change was refused (the error text then lists the names).
  bool WriteData();

  // Index word x 8 + bit.
  std::array<QString, CDUTCSignals::kControlBits> m_controlNames;
  std::array<QString, CDUTCSignals::kReplyBits> m_replyNames;

 private:
  void WriteBits(bool control, bool freestandingOtu, RefusedSignalNames& refused);

  // The names as they were when the screen was filled.
  QStringList m_controlSnapshot;
  QStringList m_replySnapshot;
  CDUTCSignals* m_pSignals = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
};
