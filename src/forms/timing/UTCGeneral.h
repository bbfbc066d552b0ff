#pragma once

#include <QString>
#include <optional>

#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class CDUTCGeneral;
class RefusedSignalNames;

// "UTC General Data": the kind of UTC interface, the integral OTU's address,
// how many control words the controller takes and how many reply words it
// sends, the TC bit, whether priority and LRT modes keep UTC out, and the
// real-time-clock synchronisation (the day and time of the UTC TS input and
// of the UTC RT confirm output, and a non-UTC input that synchronises the
// clock). The TC bit and the synchronisation input are signals on I/O lines.
class CVUTCGeneral : public CVBaseFrm {
 public:
  static constexpr int kFormType = 21;
  static constexpr int kTemplateId = 164;
  enum ControlIds {
    kType106Id = 1345,
    kType316Id = 1346,
    kAddressId = 1839,
    kControlWordsId = 1279,
    kControlSpinId = 1844,
    kReplyWordsId = 1282,
    kReplySpinId = 1845,
    kTcId = 1350,
    kPriorityId = 1351,
    kRtcNameId = 1840,
    kSyncDayId = 2343,
    kSyncTimeId = 1280,
    kConfirmDayId = 2344,
    kConfirmTimeId = 1283,
  };
  // Day codes 0 Saturday to 6 Friday, then 7 "Time Only".
  static constexpr int kDays = 8;

  CVUTCGeneral();

  // The screen keeps what was typed.
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  void FillDayList(int listId);
  bool ValidateSyncTimes();
  bool ValidateOtuAddress();
  // False when an I/O change was refused (the error text then lists the names).
  bool WriteData();

  // The stored form of a typed synchronisation time: "HH:mm:ss", with "xx"
  // kept in every field typed as "xx" (the controller reads such a field as
  // any value). Blanks separate the fields as ":" does. None when the text
  // is not a time of day.
  static std::optional<QString> NormaliseSyncTime(const QString& typed);

  // The word counts the up-down controls allow on this site.
  int MaxControlWords() const { return m_nMaxControlWords; }
  int MaxReplyWords() const { return m_nMaxReplyWords; }

  int m_nType = -1;  // radio index: 0 "106", 1 "316"; -1 none
  int m_nAddress = 0;
  int m_nControlWords = 0;
  int m_nReplyWords = 0;
  bool m_bTc = false;
  bool m_bPriority = false;
  QString m_strRtcName;
  QString m_strSyncTime;
  QString m_strConfirmTime;
  int m_nSyncDay = -1;  // list index = day code; -1 none
  int m_nConfirmDay = -1;

 private:
  void SetWordLimits();
  void ExchangeChoices(bool saving);
  void CheckRtcName();
  void WriteTcBit(RefusedSignalNames& refused);
  void WriteRtcName(RefusedSignalNames& refused);

  bool m_bIntegralOtu = false;
  int m_nMaxControlWords = 2;
  int m_nMaxReplyWords = 2;
  CDUTCGeneral* m_pUTC = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
};
