/*
 * Holds what one lamp output is used for and where it is wired, and turns that into
 * comma-separated text and back. Save writes the values without a key, while LoadLine takes a
 * whole line and splits what follows its key. The setters refuse texts with a comma, because it
 * would shift the elements after it on the next load.
 */
#include "facilities/AspectDrive.h"

#include "datamodel/StorableText.h"
#include "foundation/FileError.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {
constexpr const char* kClassName = "CDAspectDrive";
constexpr int kElements = 3;  // use, terminal block, terminal number
constexpr int kNumberElement = 2;

bool IsSeparator(QChar c) { return c == u',' || c == u'\n' || c == u'\r'; }
}  // namespace

void CDAspectDrive::CalculateCrc(std::uint8_t* crc) {
  AddStringToCrc(crc, m_use);
  AddStringToCrc(crc, m_termBlock);
  AddByteToCrc(crc, &m_termNo);
}

int CDAspectDrive::Load(TextLineFile&) { return 1; }

int CDAspectDrive::Save(TextLineFile& file) {
  try {
    file.WriteString(m_use + u',' + m_termBlock + u',' + QString::number(m_termNo) + u',');
  } catch (const FileError&) {
    ReportFileException(kClassName, "Save");
    throw;  // the section's save must fail, so that the old file stays
  }
  return 0;
}

bool CDAspectDrive::LoadLine(const QString& line) {
  const QString key = KeyOf(line);
  // The added line end closes the last element, so a trailing comma yields one more, empty
  // element: "Phase,TB1," counts three elements with an empty number, "Phase,TB1" counts two and
  // is reported as short.
  const QString rest = line.mid(key.size()) + u'\n';
  int counted = 0;
  qsizetype pos = 0;
  while (counted < kElements && pos < rest.size()) {
    qsizetype end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const QString text = rest.mid(pos, end - pos);
    pos = end + 1;
    if (counted == 0) {
      m_use = text;
    } else if (counted == 1) {
      m_termBlock = text;
    } else {
      std::int64_t number = 0;
      // A terminal number that is not a whole number a byte holds keeps the
      // number held; the load names it.
      if (!ReadWholeEntry(text, 8, number)) {
        ShowDeveloperText(FormatText(
            QStringLiteral("Error converting input data during CDAspectDrive::Load \n Input %s element %d"),
            {key, kNumberElement}));
        NoteUnreadEntries(line, key, {counted + 1}, {text.trimmed()});
        // The unreadable number still counts as an element, so the line is not reported a second
        // time as too short.
        ++counted;
        continue;
      }
      m_termNo = static_cast<std::uint8_t>(number);
    }
    ++counted;
  }
  if (counted == kElements) return true;
  NoteShortLine(line, key);
  ShowDeveloperText(
      FormatText(QStringLiteral("Incorrect number of source file elements \n for field %s Found %d Elements"),
                 {key, counted}));
  return false;
}

bool CDAspectDrive::SetUse(const QString& use) {
  if (!IsStorableListItem(use)) return false;
  m_use = use;
  return true;
}

bool CDAspectDrive::SetTermBlock(const QString& block) {
  if (!IsStorableListItem(block)) return false;
  m_termBlock = block;
  return true;
}
