#include "forms/io/Conditioning.h"

#include <QLabel>
#include <QTextBlock>
#include <algorithm>

#include "conditioning/ConditioningStructureCheck.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrorPlace.h"
#include "forms/controls/SpecialEditViewControl.h"
#include "forms/controls/TemplateControls.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kScreenTitle = 40257;         // "Special Conditioning"
constexpr int kInvalidCharacters = 42268;   // only ASCII 32 - 126, line breaks and tabs
constexpr int kLibraryFilesFilter = 42378;  // "Conditioning Library Files"
// Between the note and the text, in pixels.
constexpr int kNoteGap = 4;

// The conditioning source and library files, in either letter case.
QStringList LibraryPatterns() {
  QStringList patterns;
  for (const char* extension : {"CC", "txt", "QCL", "LIB"}) {
    const QString text = QLatin1String(extension);
    patterns << QStringLiteral("*.") + text.toUpper() << QStringLiteral("*.") + text.toLower();
  }
  return patterns;
}

}  // namespace

CVConditioning::CVConditioning()
    : CVPagedTextFrm({kScreenTitle, kInvalidCharacters, kLibraryFilesFilter, LibraryPatterns(),
                      kPrintPointSize, "CVConditioning", true}) {
  ShowItem(kItemListId, false);
  // Taken as the screen opens; the mark ends as the engineer leaves it.
  const QString mark = ConditioningStructureCheck::MarkText();
  if (!mark.isEmpty()) {
    m_pMarkNote = AddLabel(*this, kMarkNoteId, mark, QRect(), Qt::AlignLeft | Qt::AlignTop);
    m_pMarkNote->setTextFormat(Qt::PlainText);
    m_pMarkNote->setWordWrap(true);
  }
}

CVConditioning::~CVConditioning() = default;

void CVConditioning::LoadFrmData() {
  ShowItem(kItemListId, false);
  CVPagedTextFrm::LoadFrmData();
  PlaceMarkNote();
}

void CVConditioning::Resize(unsigned type, int cx, int cy) {
  CVPagedTextFrm::Resize(type, cx, cy);
  PlaceMarkNote();
}

void CVConditioning::PlaceMarkNote() {
  if (!m_pMarkNote || !m_pEdit) return;
  const QRect text = m_pEdit->geometry();
  const int height = m_pMarkNote->heightForWidth(text.width());
  m_pMarkNote->setGeometry(text.left(), text.top(), text.width(), height);
  m_pEdit->setGeometry(text.left(), text.top() + height + kNoteGap, text.width(),
                       std::max(0, text.height() - height - kNoteGap));
  m_pMarkNote->show();
}

bool CVConditioning::FindData() {
  m_pData = CDConditioning::GetInstance();
  if (m_pData) return true;
  ShowDeveloperText(QStringLiteral("No Conditioning data object available in CVConditioning::LoadFrmData"));
  return false;
}

int CVConditioning::PageCount() const { return m_pData ? m_pData->GetPageCount() : -1; }

QString CVConditioning::PageText(int n) { return m_pData ? m_pData->GetPage(n) : QString(); }

bool CVConditioning::StorePageText(int n, const QString& text) {
  return m_pData && m_pData->SetPage(n, text);
}

void CVConditioning::OnNextPage() {
  if (m_pEdit && m_pEdit->Text().isEmpty()) return;
  CVPagedTextFrm::OnNextPage();
}

// Only pages the configuration has are opened: a bracketed number in a
// comment or a report may be anything, and opening it would grow the page
// list up to it.
void CVConditioning::ShowErrorLocation(const QString& line) {
  const int page = ConditioningErrorPlace::GetErrorPage(line);
  if (page > 0 && m_pData && page <= m_pData->GetPageCount()) {
    if (!StorePageOrSay()) return;
    m_nPage = page;
    ShowPage();
  }
  SelectLine(ConditioningErrorPlace::GetErrorLine(line));
  UpdateStatusLine();
}

// Line -1 is the caret's line; a line the page does not have selects nothing new.
void CVConditioning::SelectLine(int line) {
  if (!m_pEdit) return;
  QTextBlock block = line == -1 ? m_pEdit->textCursor().block() : QTextBlock();
  if (line >= 0 && line < m_pEdit->document()->blockCount())
    block = m_pEdit->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  m_pEdit->setTextCursor(cursor);
}
