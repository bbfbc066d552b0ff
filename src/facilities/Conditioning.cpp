#include "facilities/Conditioning.h"

#include <stdexcept>

#include "datamodel/TrailingWhiteSpace.h"
#include "foundation/FileError.h"
#include "foundation/StringTable.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DConditioning]");
constexpr const char* kClassName = "CDConditioning";
const QString kLineBreak = QStringLiteral("\r\n");
// "Special Conditioning"
constexpr int kScreenTitle = 40257;
// The line of the shared print page that takes the conditioning text.
constexpr int kPrintLine = 3;

// Every carriage return, line feed or pair of them as carriage return and line feed.
QString WithPageLineBreaks(const QString& text) {
  QString result;
  result.reserve(text.size() + 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      result += kLineBreak;
    } else if (text[i] == u'\n') {
      result += kLineBreak;
    } else {
      result += text[i];
    }
  }
  return result;
}

// The pages as a save writes them and a load reads them back: none ends in
// white space, and trailing empty pages are left out.
QStringList PagesAsSaved(QStringList pages) {
  for (QString& page : pages) RemoveTrailingWhiteSpace(page);
  while (!pages.isEmpty() && pages.last().isEmpty()) pages.removeLast();
  return pages;
}
}  // namespace

CDConditioning::CDConditioning() : m_pages{QString()} {}

QString CDConditioning::GetSectionHeader() { return kSectionHeader; }

QString CDConditioning::NormalisedPage(const QString& text) {
  QString page = WithPageLineBreaks(text);
  RemoveTrailingWhiteSpace(page);
  return page;
}

QString CDConditioning::GetPage(int n) {
  if (n < 1) throw std::invalid_argument("CDConditioning::GetPage: page number below 1");
  while (m_pages.size() < n) m_pages.append(QString());
  return m_pages[n - 1];
}

bool CDConditioning::SetPage(int n, const QString& text) {
  if (n < 1 || n > m_pages.size())
    throw std::invalid_argument("CDConditioning::SetPage: no page " + std::to_string(n));
  if (IsEndOfObject(text)) return false;
  m_pages[n - 1] = NormalisedPage(text);
  return true;
}

bool CDConditioning::HasText() const {
  for (const QString& page : m_pages)
    if (!page.trimmed().isEmpty()) return true;
  return false;
}

int CDConditioning::Load(TextLineFile& file) {
  QString page;
  const int result = LoadSection(file, kClassName, [&page](const QString& line) {
    // A carriage return left in a line breaks it too; one at its end is the
    // line's own break.
    page += WithPageLineBreaks(line);
    if (!line.endsWith(u'\r')) page += kLineBreak;
    return true;
  });
  if (result != 0) return result;
  RemoveTrailingWhiteSpace(page);
  while (m_pages.size() <= m_loadedPages) m_pages.append(QString());
  m_pages[m_loadedPages++] = page;
  return 0;
}

int CDConditioning::Save(TextLineFile& file) {
  // The pages in memory stay as they are: the page on show may be an empty
  // one past the last written, and a save (or a look at the text a save would
  // write) must not take it away from under the form.
  const QStringList pages = PagesAsSaved(m_pages);
  try {
    file.WriteString(kSectionHeader + u'\n');
    for (qsizetype i = 0; i < pages.size(); ++i) {
      if (i > 0) file.WriteString(kSectionHeader + u'\n');
      file.WriteString(QString(pages[i]).replace(kLineBreak, QStringLiteral("\n")) + u'\n');
      if (i + 1 < pages.size()) file.WriteString(kEndOfObject + u'\n');
    }
    file.WriteString(kEndOfObject + u'\n');
    return 0;
  } catch (const FileError& error) {
    ReportFileException(kClassName, "Save");
    return error.Cause();
  }
}

void CDConditioning::CalculateCrc(std::uint8_t* crc) {
  // Over the pages as saved, so that the checksum matches the pages read back.
  for (const QString& page : PagesAsSaved(m_pages)) AddStringToCrc(crc, page);
}

int CDConditioning::Print() {
  AddPrintLine(kPrintLine,
               QStringLiteral("$SCREEN ") + LoadText(kScreenTitle) + QStringLiteral("\n$GROUP GENERAL\n"));
  for (const QString& page : m_pages) {
    const QStringList parts = (page + u'\n').split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i)
      AddPrintLine(kPrintLine, i + 1 < parts.size() ? parts[i] + u'\n' : parts[i]);
  }
  return 0;
}
