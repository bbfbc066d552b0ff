#include "datamodel/SpecialInstructions.h"

#include <stdexcept>

#include "datamodel/TrailingWhiteSpace.h"
#include "foundation/FileError.h"
#include "foundation/StringTable.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DSpecialInstructions]");
const QString kLineBreak = QStringLiteral("\r\n");
// Begins every marker line of an automatic block.
const QString kMarkerLineStart = QStringLiteral(";*");

// Every line break, whatever its form, as carriage return and line feed.
QString WithPageLineBreaks(const QString& text) {
  QString result;
  result.reserve(text.size());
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
// white space, and empty pages are left out.
QStringList PagesAsSaved(QStringList pages) {
  for (QString& page : pages) RemoveTrailingWhiteSpace(page);
  pages.removeIf([](const QString& page) { return page.isEmpty(); });
  return pages;
}
}  // namespace

const CDSpecialInstructions::AutoBlock CDSpecialInstructions::kComplexityBlock{
    QStringLiteral("(*A*G*T*S*)"), QStringLiteral("(*A*G*T*E*)"), 41764, 41765, 1, true};
const CDSpecialInstructions::AutoBlock CDSpecialInstructions::kItemsBlock{
    QStringLiteral("(*A*G*I*S*)"), QStringLiteral("(*A*G*I*E*)"), 41737, 41738, 2, false};

CDSpecialInstructions::CDSpecialInstructions() : m_Pages{QString()} {}

QString CDSpecialInstructions::GetSectionHeader() { return kSectionHeader; }

void CDSpecialInstructions::GrowToPages(int count) {
  while (m_Pages.size() < count) m_Pages.append(QString());
}

QString CDSpecialInstructions::GetPage(int n) {
  if (n < 1) throw std::invalid_argument("CDSpecialInstructions::GetPage: page number below 1");
  GrowToPages(n);
  return m_Pages[n - 1];
}

bool CDSpecialInstructions::SetPage(int n, const QString& text) {
  if (n < 1) throw std::invalid_argument("CDSpecialInstructions::SetPage: page number below 1");
  if (IsEndOfObject(text)) return false;
  GrowToPages(n);
  m_Pages[n - 1] = WithPageLineBreaks(text);
  return true;
}

bool CDSpecialInstructions::InsertAutoComplexity(const QString& text) {
  return InsertAutoBlock(kComplexityBlock, text);
}

bool CDSpecialInstructions::InsertAutoItems(const QString& text) {
  return InsertAutoBlock(kItemsBlock, text);
}

void CDSpecialInstructions::RemoveAutoBlock(const AutoBlock& kind) {
  const QString blockStart = kLineBreak + kMarkerLineStart + kind.startTag;
  for (QString& page : m_Pages) {
    const qsizetype start = page.indexOf(blockStart);
    if (start < 0) continue;
    // The end tag is looked for after the start, so a stray end tag earlier
    // on the page never makes the removal repeat text.
    const qsizetype end = page.indexOf(kind.endTag, start + blockStart.size());
    if (end < 0) continue;
    // The two characters after the end tag are the line break after the block.
    page = page.left(start) + page.mid(end + kind.endTag.size() + 2);
    RemoveTrailingWhiteSpace(page);
  }
}

bool CDSpecialInstructions::InsertAutoBlock(const AutoBlock& kind, const QString& text) {
  if (IsEndOfObject(text)) return false;
  const QString inserted = WithPageLineBreaks(text);
  RemoveAutoBlock(kind);
  QString block = kLineBreak + kMarkerLineStart + kind.startTag + LoadText(kind.startTextId);
  for (int i = 0; i < kind.breaksAfterStartLine; ++i) block += kLineBreak;
  block += inserted + kLineBreak + kMarkerLineStart + LoadText(kind.endTextId) + kind.endTag;

  if (m_Pages.isEmpty()) m_Pages.append(QString());
  QString& last = m_Pages.last();
  const qsizetype added = kind.limitCountsWholeBlock ? block.size() : inserted.size();
  if (last.size() + added < kPageLengthForNewBlock) {
    last += block;
    RemoveTrailingWhiteSpace(last);
  } else {
    m_Pages.append(block);
    RemoveTrailingWhiteSpace(m_Pages.last());
  }
  return true;
}

int CDSpecialInstructions::Load(TextLineFile& file) {
  QString page;
  const int result = LoadSection(file, "CDSpecialInstructions", [&page](const QString& line) {
    // Every carriage return or line feed left in a line breaks it too.
    page += WithPageLineBreaks(line) + kLineBreak;
    return true;
  });
  if (result != 0) return result;
  RemoveTrailingWhiteSpace(page);
  GrowToPages(m_LoadedPageCount + 1);
  m_Pages[m_LoadedPageCount++] = page;
  return 0;
}

int CDSpecialInstructions::Save(TextLineFile& file) {
  // The pages in memory stay as they are (a save, or a look at the text a
  // save would write, renumbers no page under the form); the file takes them
  // as a load reads them back.
  const QStringList written = PagesAsSaved(m_Pages);
  try {
    file.WriteString(kSectionHeader + u'\n');
    for (qsizetype i = 0; i < written.size(); ++i) {
      if (i > 0) file.WriteString(kSectionHeader + u'\n');
      file.WriteString(QString(written[i]).replace(kLineBreak, QStringLiteral("\n")) + u'\n');
      if (i + 1 < written.size()) file.WriteString(kEndOfObject + u'\n');
    }
    file.WriteString(kEndOfObject + u'\n');
    return 0;
  } catch (const FileError& error) {
    ReportFileException("CDSpecialInstructions", "Save");
    return error.Cause();
  }
}

void CDSpecialInstructions::CalculateCrc(std::uint8_t* crc) {
  // Over the pages as saved, so that the checksum matches the pages read back.
  for (const QString& page : PagesAsSaved(m_Pages)) AddStringToCrc(crc, page);
}
