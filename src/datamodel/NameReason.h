#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// One issue record of the configuration: who edited it, why, when, and the
// issue number it was given. The records are the "[NameReason]" sections of
// the source file, at most 10 of them; the eleventh reuses the record with
// the lowest issue, so the list is a ring in stamping order.
class CDNameReason : public CDConfigItem, public ConfigCollection<CDNameReason> {
 public:
  CDNameReason() = default;
  ~CDNameReason() override;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // The record into which the next section is read or the next stamp is
  // written: a new one while fewer than 10 exist, then the one with the
  // lowest issue. Null when the issue list cannot be created.
  static CDNameReason* New();
  // Deletes every record and the newest-first list, and clears the current issue.
  static void DeleteAll();
  static QString GetSectionHeader();

  // Stamps a new record and the general configuration's issue counters: the
  // PROM issue becomes major, the edit issue point, and the answer-file issue
  // minor when up-issued (otherwise the up-issue is left pending). Line
  // breaks in the name and the reason become blanks; the reason is edited in
  // place. False when no record could be had, or when the name or reason
  // holds the end-of-object marker, which would cut the section short.
  static bool AddIssue(const QString& name, QString& reason, int major, int minor, int point, bool upIssued);
  // True when a text may be stored as a name or reason.
  static bool IsStorableText(const QString& text);

  // The records from the newest back to the oldest; built once per configuration.
  static const std::vector<CDNameReason*>& GetNewestFirst();
  // Record n, or null when n is 10 or more or there are no records; raises
  // the invalid-argument error for any other n outside the records.
  static CDNameReason* GetAt(int n);
  // The last record whose issue reads as major.minor.point with the current major.
  static CDNameReason* GetCurrentIssue();
  static std::uint16_t GetCurrentMajorIssue() { return s_currentMajor; }
  static std::uint16_t GetCurrentMinorIssue() { return s_currentMinor; }
  static std::uint16_t GetCurrentPointIssue() { return s_currentPoint; }
  // Reads a record's date: "%d/%m/%y %H:%M:%S", day first, a two-digit year
  // being 1969 to 2068; the time may be left out. Invalid when it does not read.
  static QDateTime ParseIssueDate(const QString& text);
  // The date of the newest issue, for printing.
  static QDateTime GetLatestIssueDate() { return s_latestIssueDate; }

  const QString& GetName() const { return m_Name; }
  const QString& GetReason() const { return m_Reason; }
  const QString& GetIssue() const { return m_Issue; }
  const QString& GetDate() const { return m_Date; }

 private:
  void UpdateCurrentIssue(int& lastPointRead);
  void UpdateLatestIssueDate() const;

  QString m_Name;
  QString m_Reason;
  QString m_Issue;
  QString m_Date;

  static std::vector<CDNameReason*>* s_newestFirst;
  static std::uint16_t s_currentMajor;
  static std::uint16_t s_currentMinor;
  static std::uint16_t s_currentPoint;
  static bool s_plainIssueSeen;
  static bool s_dottedIssueSeen;
  static QDateTime s_latestIssueDate;
  static QDateTime s_pendingStampDate;
};
