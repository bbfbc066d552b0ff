#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/FieldTable.h"
#include "datamodel/ValueRange.h"

// Section "[ConfigGeneral]": the customer and site texts, PROM identity, mains
// figures, firmware and hardware of the controller, cabinet kit fields, the
// issue counters and the file's compatibility number.
//
// It is also the controller identity service: the model predicates over
// "Con Hardware:" and the firmware tests over "Con Type:" never fail (missing
// or malformed text gives false) and always read the texts as they stand.
class CDConfigGeneral : public CDConfigItem, public ConfigSingleton<CDConfigGeneral> {
 public:
  // Firmware part numbers as ParseFirmwarePartNumber reads them; they compare
  // as numbers in the order KX512 < KX513 < 47514.
  static constexpr unsigned kPartKX512 = 512;
  static constexpr unsigned kPartKX513 = 513;
  static constexpr unsigned kPart47514 = 47514;
  // The format number every saved file carries.
  static constexpr std::uint16_t kCompatibilityNo = 14;
  // The mains supply volts and frequency and the total average power.
  static constexpr ValueRange kVoltsRange = kUnsigned16Range;
  static constexpr ValueRange kFrequencyRange = kUnsigned16Range;
  static constexpr ValueRange kTotalPowerRange = kUnsigned16Range;
  // The peak lamp current a controller model takes, in amps: 10 on an LED
  // model, the byte on an extra-low-voltage one (no limit), else 30. With no
  // model given (an import, before the engineer chooses one) the widest.
  static ValueRange PeakCurrentRange(const QString& hardware);
  // The dimming voltages a controller model offers: 154 on an LED model,
  // 27.5 on an extra-low-voltage one, else 160, 140 and 120.
  static QStringList DimmingChoices(const QString& hardware);
  // Every dimming voltage some model offers: what an import, made before the
  // engineer chooses a model, takes.
  static QStringList AllDimmingChoices();

  // The EM number names the PROM: at most six characters (the box and the
  // PROM item hold six; a longer text is read as its first six, as the box
  // shows it), not blank, each a printable ASCII character (32 to 126), and
  // on a Pelko-family controller no blank before its last non-blank
  // character. The General Junction Data screen and the translation ask
  // EmNumberFault of the same text; the screen offers the number without its
  // inner blanks (EmWithoutInnerBlanks) in place of refusing it.
  static constexpr int kEmNumberLength = 6;
  enum class EmFault { kNone, kBlank, kNotPrintableAscii, kInnerBlank };
  static EmFault EmNumberFault(const QString& em, const QString& hardware);
  // Every blank before the last non-blank character becomes "-".
  static QString EmWithoutInnerBlanks(const QString& em);

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Texts. A setter refuses a text that would break the section's lines
  // (see StorableText.h): it returns false and keeps the stored text.
  QString GetCustomerName() const { return m_customerName; }
  bool SetCustomerName(const QString& v) { return StoreLineText(m_customerName, v); }
  QString GetCustomerDrawing() const { return m_customerDrawing; }
  bool SetCustomerDrawing(const QString& v) { return StoreLineText(m_customerDrawing, v); }
  // The description may hold line breaks; the section keeps it on one line.
  QString GetIntersectionDescription() const;
  bool SetIntersectionDescription(const QString& v);
  QString GetStatus() const { return m_status; }
  bool SetStatus(const QString& v) { return StoreLineText(m_status, v); }
  // The section of the customer's contract document the site is built to
  // (a field of the general screen).
  QString GetContractSection() const { return m_contractSection; }
  bool SetContractSection(const QString& v) { return StoreLineText(m_contractSection, v); }
  QString GetTender() const { return m_tender; }
  bool SetTender(const QString& v) { return StoreLineText(m_tender, v); }
  QString GetQuote() const { return m_quote; }
  bool SetQuote(const QString& v) { return StoreLineText(m_quote, v); }
  QString GetOrder() const { return m_order; }
  bool SetOrder(const QString& v) { return StoreLineText(m_order, v); }
  QString GetWO() const { return m_wo; }
  bool SetWO(const QString& v) { return StoreLineText(m_wo, v); }
  QString GetEM() const { return m_em; }
  bool SetEM(const QString& v) { return StoreLineText(m_em, v); }
  QString GetSerialNo() const { return m_serialNo; }
  bool SetSerialNo(const QString& v) { return StoreLineText(m_serialNo, v); }
  QString GetInstalledBy() const { return m_installedBy; }
  bool SetInstalledBy(const QString& v) { return StoreLineText(m_installedBy, v); }
  QString GetSlotBy() const { return m_slotBy; }
  bool SetSlotBy(const QString& v) { return StoreLineText(m_slotBy, v); }
  QString GetCivilsBy() const { return m_civilsBy; }
  bool SetCivilsBy(const QString& v) { return StoreLineText(m_civilsBy, v); }
  QString GetCustomerEng() const { return m_customerEng; }
  bool SetCustomerEng(const QString& v) { return StoreLineText(m_customerEng, v); }
  QString GetCustomerTel() const { return m_customerTel; }
  bool SetCustomerTel(const QString& v) { return StoreLineText(m_customerTel, v); }
  QString GetConfiguredBy() const { return m_configuredBy; }
  bool SetConfiguredBy(const QString& v) { return StoreLineText(m_configuredBy, v); }
  QString GetDimming() const { return m_dimming; }
  bool SetDimming(const QString& v) { return StoreLineText(m_dimming, v); }
  QString GetConType() const { return m_conType; }
  bool SetConType(const QString& v) { return StoreLineText(m_conType, v); }
  QString GetConHardware() const { return m_conHardware; }
  bool SetConHardware(const QString& v) { return StoreLineText(m_conHardware, v); }
  QString GetConOptions() const { return m_conOptions; }
  bool SetConOptions(const QString& v) { return StoreLineText(m_conOptions, v); }
  QString GetCreationDate() const { return m_creationDate; }
  bool SetCreationDate(const QString& v) { return StoreLineText(m_creationDate, v); }

  // Numbers.
  std::uint16_t GetPromId() const { return m_promId; }
  void SetPromId(std::uint16_t v) { m_promId = v; }
  std::uint16_t GetPromNum() const { return m_promNum; }
  void SetPromNum(std::uint16_t v) { m_promNum = v; }
  std::int32_t GetPromCrc() const { return m_promCrc; }
  void SetPromCrc(std::int32_t v) { m_promCrc = v; }
  std::uint16_t GetVolts() const { return m_volts; }
  void SetVolts(std::uint16_t v) { m_volts = v; }
  std::uint16_t GetFreq() const { return m_freq; }
  void SetFreq(std::uint16_t v) { m_freq = v; }
  std::uint16_t GetTotalPower() const { return m_totalPower; }
  void SetTotalPower(std::uint16_t v) { m_totalPower = v; }
  std::uint16_t GetLampPower() const { return m_lampPower; }
  void SetLampPower(std::uint16_t v) { m_lampPower = v; }
  std::uint8_t GetPeakCurrent() const { return m_peakCurrent; }
  void SetPeakCurrent(std::uint8_t v) { m_peakCurrent = v; }
  std::uint16_t GetAnswerFileIssue() const { return m_answerFileIssue; }
  void SetAnswerFileIssue(std::uint16_t v) { m_answerFileIssue = v; }
  std::uint16_t GetPromIssue() const { return m_promIssue; }
  void SetPromIssue(std::uint16_t v) { m_promIssue = v; }
  std::uint16_t GetEditIssue() const { return m_editIssue; }
  void SetEditIssue(std::uint16_t v) { m_editIssue = v; }
  // The value as loaded; Save always writes 14.
  std::uint16_t GetCompatibilityNo() const { return m_compatibilityNo; }
  std::uint8_t GetHiSignals() const { return m_hiSignals; }
  void SetHiSignals(const std::uint8_t& v) { m_hiSignals = v; }
  std::int32_t GetKitType() const { return m_kitType; }
  void SetKitType(std::int32_t v) { m_kitType = v; }
  std::uint8_t GetCpuIo() const { return m_cpuIo; }
  void SetCpuIo(std::uint8_t v) { m_cpuIo = v; }
  // 0 UK standard, 1 non-UK, 2 small non-UK, 3 pedestrian.
  std::int32_t GetKitTypeOptions() const { return m_kitTypeOptions; }
  void SetKitTypeOptions(std::int32_t v) { m_kitTypeOptions = v; }
  // -1 for no choice (reads back from a file as 255).
  std::int32_t GetKitVariant() const { return m_kitVariant; }
  void SetKitVariant(std::int32_t v) { m_kitVariant = v; }
  std::int32_t GetExtraOptions() const { return m_extraOptions; }
  void SetExtraOptions(std::int32_t v) { m_extraOptions = v; }
  std::int32_t GetVessorFitted() const { return m_vessorFitted; }
  void SetVessorFitted(std::int32_t v) { m_vessorFitted = v; }
  std::int32_t GetLowInrushTransformer() const { return m_lowInrushTransformer; }
  void SetLowInrushTransformer(std::int32_t v) { m_lowInrushTransformer = v; }

  // Issue counters. UpIssueAnswerFile raises "Answer File Issue:" by one when
  // an up-issue is pending or a build step rebuilt changed data, and clears both.
  void UpIssueAnswerFile();
  void SetUpIssuePending() { m_upIssuePending = 1; }
  bool IsUpIssuePending() const { return m_upIssuePending != 0; }
  void IncrementPromIssue() { ++m_promIssue; }
  void IncrementEditIssue() { ++m_editIssue; }
  // The process-wide rebuilt-after-change flag, raised by the conditioning
  // compile and the translation (firmware from 47514 issue 1) when they rebuild
  // data changed in edit mode.
  static void SetRebuiltAfterChange(bool raised);
  static bool IsRebuiltAfterChange();

  // Controller model predicates over "Con Hardware:" (case-sensitive substrings).
  bool ConHardwareContains(const QString& text) const;
  bool IsRask() const;
  bool IsMurv() const;
  bool IsRaskOrMurv() const;
  bool IsAnyVimbo() const;
  bool IsVimboNotElv() const;
  bool IsVimboElv() const;
  bool IsKelmoNotElv() const;
  bool IsKelmoElv() const;
  bool IsAnyPelko() const;
  bool IsPelkoNotElv() const;  // also true for "Pelko LED"
  bool IsPelkoElv() const;
  bool IsPelkoLed() const;
  bool IsAnyElv() const;
  bool IsAnyLed() const;
  bool IsAnyVimboOrKelmoElvOrAnyPelko() const;

  // Firmware tests over "Con Type:".
  bool IsFirmwarePartAtLeast(unsigned part) const;
  bool IsFirmwareIssueAtLeast(unsigned issue) const;
  // A later part passes whatever its issue; the same part from the given issue on.
  bool IsFirmwareAtLeast(unsigned part, unsigned issue) const;
  bool IsFirmwareKX512() const;
  bool IsFirmwareKX513() const;
  bool IsFirmware47514() const;
  // "KX512 ISS 25" gives "KX512" and "25".
  void GetFirmwareTypeAndIssue(QString& type, QString& issue) const;

  // Option codes: from "Con Options:" with KX512 firmware, from "Kit Type Options:" otherwise.
  bool HasConOption(const QString& code) const;
  bool HasOptionP() const;  // pedestrian kit

  // The "Con Options:" texts the Administration screen offers (its Other
  // Options list), in the order it lists them.
  static const QStringList& OtherOptionsEntries();

  // Files of compatibility number 4 or less kept the option codes in "Con Type:".
  // The codes are read as whole codes, also where the old text ran them
  // together ("KTDLO"): the "E" within "SE" is no "E". The options become the
  // first entry of OtherOptionsEntries() that holds the most codes found and
  // none other; without such an entry, the codes found.
  void ConvertOldFormatConType();

  // One line of the section (defined with the table of lines).
  struct Field;

 private:
  CDConfigGeneral();
  ~CDConfigGeneral();
  CDConfigGeneral(const CDConfigGeneral&) = delete;
  CDConfigGeneral& operator=(const CDConfigGeneral&) = delete;

  friend class ConfigSingleton<CDConfigGeneral>;
  static const Field kFields[];

  // Stores a one-line text unless IsStorableLineText refuses it.
  static bool StoreLineText(QString& member, const QString& text);

  // The values of the rows of the field table, which gives their defaults.
  QString m_customerName;
  QString m_customerDrawing;
  QString m_intersectionDescription;  // one-line form: CR as character 6, LF as 7
  QString m_status;
  QString m_contractSection;
  QString m_tender;
  QString m_quote;
  QString m_order;
  QString m_wo;
  QString m_em;
  QString m_serialNo;
  QString m_installedBy;
  QString m_slotBy;
  QString m_civilsBy;
  QString m_customerEng;
  QString m_customerTel;
  QString m_configuredBy;
  QString m_dimming;
  QString m_conType;
  QString m_conHardware;
  QString m_conOptions;
  QString m_creationDate;
  std::uint16_t m_promId;
  std::uint16_t m_promNum;
  std::int32_t m_promCrc;
  std::uint16_t m_volts;
  std::uint16_t m_freq;
  std::uint16_t m_totalPower;
  std::uint16_t m_lampPower;
  std::uint8_t m_peakCurrent;
  std::uint16_t m_answerFileIssue;
  std::uint16_t m_promIssue;
  std::uint16_t m_editIssue;
  std::uint16_t m_compatibilityNo;
  std::uint8_t m_hiSignals;
  std::int32_t m_kitType;
  std::uint8_t m_cpuIo;
  std::int32_t m_kitTypeOptions;
  std::int32_t m_kitVariant;
  std::int32_t m_extraOptions;
  std::int32_t m_vessorFitted;
  std::int32_t m_lowInrushTransformer;
  std::int32_t m_upIssuePending = 0;  // never saved
  // Set by a load of an old-format file until the checksum pass that follows
  // has converted "Con Type:": the conversion runs once, since a second run
  // would find the options gone from "Con Type:" and empty "Con Options:".
  bool m_conTypeToConvert = false;

  static constexpr int kFieldCount = 42;
  FieldBinding m_fields;
};
