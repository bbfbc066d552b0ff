#pragma once

#include <QByteArray>
#include <QString>

#include "datamodel/ConfigItem.h"

// A multi-line report that travels with the configuration in a section of
// its own: one body line per line of the report. The import and translation
// reports are the two kinds; they differ only in header, class name and
// start text.
class StoredReport : public CDConfigItem {
 public:
  // A report this program writes keeps at most this many lines (two lists
  // of 1,000 lines and their headings), then one line with the count of the
  // rest: no import or translation can make the saved configuration grow by
  // more than that. A report read from a file is kept whole, whatever its
  // size, so that the file's checksum holds and a save writes it back as it was.
  static constexpr qsizetype kMaxLines = 2 * 1000 + 100;
  // A longer line of a report this program writes keeps this many characters
  // and says how many more it had (string 93066).
  static constexpr qsizetype kMaxLineWidth = 1000;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // Its lines are a text, each as written: none stands for another.
  QString LineIdentity(const QString&) const override { return {}; }
  int Save(TextLineFile& file) override;

  const QString& GetText() const { return m_Text; }
  // Replaces the report, bounded to kMaxLines lines of kMaxLineWidth. Every
  // line is kept as it was said, a line quoting the end-of-object marker
  // included.
  //
  // The section holds the report in a stored form: no body line may hold the
  // end-of-object marker "**EOO", which ends the section, so a line that
  // quotes it holds "**EO\O" in its place. To keep that form apart from a
  // line that says "**EO\O" itself, every "**EO", run of backslashes and "O"
  // is saved with one backslash more and loaded with one fewer; any other
  // text, every report an earlier version wrote among them, is saved and
  // loaded as it stands.
  void SetText(const QString& text);

  // A report's text as a window shows it: its first kMaxLines lines, each
  // cut to kMaxLineWidth characters with the count of the rest, then a line
  // with the count of the lines not shown (string 91208), so that the window
  // opens at once however large the stored report is. The report itself is
  // not changed.
  static QString ShownText(const QString& text);

 protected:
  StoredReport(const QString& sectionHeader, const char* className, const QString& startText);

 private:
  QString m_SectionHeader;
  QByteArray m_ClassName;
  QString m_Text;
};
