#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/ValueRange.h"

// The junction's connection to an urban traffic control centre, section
// "[UTCGeneral]": the type of UTC interface, the numbers of control and reply
// words, the integral OTU address, two options, the days and times of the
// real-time-clock synchronise and confirm signals and the input that
// synchronises the clock when UTC is not used. Whether UTC is in use at all
// is the site data's "UTC Req'd:" flag. The UTC screen and the build use the
// members directly; the object follows no phase, stage or stream.
class CDUTCGeneral : public CDConfigItem, public ConfigSingleton<CDUTCGeneral> {
 public:
  static constexpr const char* kClassName = "CDUTCGeneral";
  // Interface types.
  enum Type : std::uint8_t { kType106 = 0, kType316 = 1 };
  // "Type:", one of the two interface types.
  static constexpr ValueRange kTypeRange{kType106, kType316};
  // The number each interface type goes by, in the order of Type: a site
  // file of the previous generation names the type so.
  static constexpr std::array<long long, 2> kTypeNumbers{106, 316};
  // Synchronise days: 0 Saturday to 6 Friday, 7 every day (time only).
  static constexpr std::uint8_t kEveryDay = 7;
  // A synchronisation day: 0 to 6, or kEveryDay.
  static constexpr ValueRange kSyncDayRange{0, kEveryDay};
  // The hours, minutes and seconds of the sync and sync confirm times.
  static constexpr ValueRange kSyncHourRange{0, 23};
  static constexpr ValueRange kSyncMinuteRange{0, 59};
  static constexpr ValueRange kSyncSecondRange{0, 59};
  // The integral OTU's address.
  static constexpr ValueRange kAddressRange{0, 14};
  // The address the site's UTC interface takes: an integral OTU's; on any
  // other site the address is not checked (the screen leaves its box
  // disabled), so the byte's.
  static constexpr ValueRange AddressRange(bool integralOtu) {
    return integralOtu ? kAddressRange : kByteRange;
  }
  // The numbers of control and reply words the site's UTC interface takes:
  // an integral OTU 3 and 14; serial UTC without an integral or
  // free-standing OTU 4 and 4; any other 2 and 2.
  static ValueRange ControlWordsRange(bool integralOtu, bool serialUtc, bool freestandingOtu);
  static ValueRange ReplyWordsRange(bool integralOtu, bool serialUtc, bool freestandingOtu);
  // The same for the UTC interface the site data's flags give (all clear
  // without site data), which the translation asks.
  static ValueRange SiteControlWordsRange();
  static ValueRange SiteReplyWordsRange();
  // The words of each kind in use: the stored count where the site's UTC
  // interface takes it; a count it does not take (from a file edited by
  // hand, refused with an error line by the items that send it) gives none.
  int ControlWordsInUse() const;
  int ReplyWordsInUse() const;
  // Brings the stored counts within the ranges of the site's UTC interface,
  // as the UTC screen's up-down controls would (a count above the most
  // becomes the most). True when a count changed.
  bool FitWordCountsToSite();
  // Midnight, stored as 24-hour "HH:mm:ss" whatever the locale.
  static const QString kMidnight;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  std::uint8_t GetType() const { return m_type; }
  std::uint8_t GetAddress() const { return m_address; }
  std::uint8_t GetTc() const { return m_tc; }
  std::uint8_t GetPriority() const { return m_priority; }
  std::uint8_t GetSyncDay() const { return m_syncDay; }
  std::uint8_t GetSyncConfirmDay() const { return m_syncConfirmDay; }
  QString GetSyncTime() const { return m_syncTime; }
  QString GetSyncConfirmTime() const { return m_syncConfirmTime; }
  QString GetRtcInputName() const { return m_rtcInputName; }

  std::uint8_t m_type = kType106;
  std::uint8_t m_controlWords = 0;
  std::uint8_t m_replyWords = 0;
  // The UTC screen accepts 0 to 14.
  std::uint8_t m_address = 0;
  // 1: the controller responds to the TC bit.
  std::uint8_t m_tc = 0;
  // 1: priority and light rail modes keep UTC from coming in.
  std::uint8_t m_priority = 0;
  std::uint8_t m_syncDay = 0;
  std::uint8_t m_syncConfirmDay = 0;
  QString m_syncTime = kMidnight;
  QString m_syncConfirmTime = kMidnight;
  QString m_rtcInputName;

 private:
  friend class ConfigSingleton<CDUTCGeneral>;
  CDUTCGeneral();

  ByteFieldMap m_byteFields;
  StringFieldMap m_textFields;
};
