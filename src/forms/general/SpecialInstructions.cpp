#include "forms/general/SpecialInstructions.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QPainter>
#include <QTextBlock>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SpecialInstructions.h"
#include "datamodel/TrailingWhiteSpace.h"
#include "forms/controls/FontChoice.h"
#include "forms/controls/SpecialEditViewControl.h"
#include "forms/framework/FormHost.h"
#include "foundation/FileError.h"
#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kScreenTitle = 40258;        // "Special Instructions"
constexpr int kStatusLine = 40280;         // " - Page %d (of %d): Line %d  (%d bytes used of %d available)"
constexpr int kTooMuchData = 40285;        // "(Warning: Too much data for display, ...)"
constexpr int kInvalidCharacters = 42269;  // only ASCII 32 - 126, line breaks and tabs
constexpr int kImportTitle = 40086;        // "Select text file to be imported."
constexpr int kOpenTitle = 40107;          // "Select text file to be opened."
constexpr int kOpenFileError = 40108;      // "Open File Error"
constexpr int kTextFilesFilter = 42376;    // "Special Instructions Files"
constexpr int kAllFilesFilter = 42485;     // "All Files"
constexpr int kRaskItemList = 42216;       // quantities entered by hand on a Rask controller
constexpr int kKelmoItemList = 42217;      // the same on a Kelmo or Kelmo ELV controller
constexpr int kWrongEmNumber = 40565;      // the items list's EM number is not this configuration's
constexpr int kEndOfObjectInPage = 92601;  // a page cannot hold the file's end-of-object marker

const QString kLineBreak = QStringLiteral("\r\n");

// Layout of the frame and the text in the form's client area, in pixels.
constexpr int kFrameLeft = 8;
constexpr int kFrameTop = 35;
constexpr int kTextTop = 51;

QFont FixedPitchFont(double points) {
  QFont font(FontChoice::FixedFamily());
  font.setPointSizeF(points);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

bool IsStorableCharacter(QChar c) {
  return (c >= QChar(32) && c <= QChar(126)) || c == u'\r' || c == u'\n' || c == u'\t';
}

}  // namespace

CVSpecialInstructions::CVSpecialInstructions() : m_pToolOptions(CDToolOptions::GetInstance()) {
  const struct {
    int id;
    const char* name;
    void (CVSpecialInstructions::*handler)();
  } buttons[] = {
      {kPreviousPageId, "CVSpecialInstructions::OnPreviousPage", &CVSpecialInstructions::OnPreviousPage},
      {kNextPageId, "CVSpecialInstructions::OnNextPage", &CVSpecialInstructions::OnNextPage},
      {kImportFileId, "CVSpecialInstructions::OnImportFile", &CVSpecialInstructions::OnImportFile},
      {kOpenFileId, "CVSpecialInstructions::OnOpenFile", &CVSpecialInstructions::OnOpenFile},
      {kFindTextId, "CVSpecialInstructions::OnFindText", &CVSpecialInstructions::OnFindText},
      {kFindReplaceId, "CVSpecialInstructions::OnFindReplace", &CVSpecialInstructions::OnFindReplace},
      {kItemListId, "CVSpecialInstructions::OnInsertItemlist", &CVSpecialInstructions::OnInsertItemlist},
  };
  for (const auto& b : buttons)
    if (auto* button = qobject_cast<QAbstractButton*>(Control(b.id)))
      ConnectSlot(button, &QAbstractButton::clicked, b.name, [this, handler = b.handler] { (this->*handler)(); });
}

CVSpecialInstructions::~CVSpecialInstructions() = default;

// ---------------------------------------------------------------- loading and layout

void CVSpecialInstructions::LoadFrmData() {
  Layout();
  m_font = FixedPitchFont(kScreenPointSize);
  if (m_pEdit) {
    m_pEdit->setFont(m_font);
    m_pEdit->document()->setDefaultFont(m_font);
    m_pEdit->SetLimitText(kTextLimit);
  }
  m_pData = CDSpecialInstructions::GetPointer();
  if (!m_pData) m_pData = CDSpecialInstructions::GetInstance();
  if (!m_pData) {
    ShowDeveloperText(QStringLiteral(
        "No Special Instructions data object available in CVSpecialInstructions::LoadFrmData"));
    return;
  }
  ShowPage();
}

void CVSpecialInstructions::Resize(unsigned, int, int) { Layout(); }

void CVSpecialInstructions::RefreshPage() { ShowPage(); }

// The form fills the view's client area, so the view never scrolls; the
// frame and the text follow its size.
void CVSpecialInstructions::Layout() {
  QWidget* view = nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      view = area->viewport();
      break;
    }
  if (view) {
    resize(view->size());
    if (FormHost* host = FormHost::Get()) host->SetScrollSizes(size());
  }
  QWidget* frame = Control(kStatusGroupBoxId);
  if (!frame) return;
  const int w = width();
  const int h = height();
  frame->setGeometry(kFrameLeft, kFrameTop, std::max(0, w - 2 * kFrameLeft), std::max(0, h - kFrameTop - 8));
  if (!m_pEdit) return;
  m_pEdit->setGeometry(kFrameLeft, kTextTop, std::max(0, w - 2 * kFrameLeft), std::max(0, h - kTextTop - 8));
  m_pEdit->raise();
  m_pEdit->show();
}

// ---------------------------------------------------------------- pages

void CVSpecialInstructions::ShowPage() {
  if (m_pData) {
    m_strPage = m_pData->GetPage(m_nPage);
    if (m_pEdit) m_pEdit->SetText(m_strPage);
  }
  UpdateStatusLine();
}

bool CVSpecialInstructions::StorePage() {
  if (!m_pEdit || !m_pData) return true;
  m_strPage = m_pEdit->Text();
  RemoveTrailingWhiteSpace(m_strPage);
  m_strPage = ExpandTabs(m_strPage);
  if (m_strPage == m_pData->GetPage(m_nPage)) return true;
  if (!m_pData->SetPage(m_nPage, m_strPage)) return false;
  m_bDataChanged = true;
  UpdateStatusLine();
  return true;
}

void CVSpecialInstructions::UpdateStatusLine() {
  auto* frame = qobject_cast<QGroupBox*>(Control(kStatusGroupBoxId));
  if (!frame || !m_pEdit) return;
  const int pages = m_pData ? m_pData->GetPageCount() : -1;
  const int length = m_pEdit->TextLength();
  const int limit = m_pEdit->GetLimitText();
  QString status =
      LoadText(kScreenTitle) +
      StringTable::Instance().Format(kStatusLine, {m_nPage, pages, m_pEdit->CaretLine(), length, limit}) +
      QLatin1Char(' ');
  if (length >= limit) status += LoadText(kTooMuchData);
  frame->setTitle(status);
}

void CVSpecialInstructions::OnEditClick(unsigned, int, int) { UpdateStatusLine(); }
void CVSpecialInstructions::OnEditKeyDown(unsigned, unsigned, unsigned) { UpdateStatusLine(); }
void CVSpecialInstructions::OnEditUpdate() { UpdateStatusLine(); }
void CVSpecialInstructions::OnEditSetFocus() { UpdateStatusLine(); }

// A page the data object refuses stays in the control: moving on would lose it.
void CVSpecialInstructions::OnNextPage() {
  if (!StorePage()) {
    ShowUserMessage(kEndOfObjectInPage);
    return;
  }
  ++m_nPage;
  ShowPage();
}

void CVSpecialInstructions::OnPreviousPage() {
  if (!StorePage()) {
    ShowUserMessage(kEndOfObjectInPage);
    return;
  }
  m_nPage = std::max(1, m_nPage - 1);
  ShowPage();
}

// ---------------------------------------------------------------- validation

bool CVSpecialInstructions::SaveFrmData() {
  StartValidation();
  if (m_pEdit) {
    const QString text = m_pEdit->toPlainText();
    QString corrected = text;
    corrected.replace(QChar(0x2013), QLatin1Char('-')).replace(QChar(0x2014), QLatin1Char('-'));
    if (corrected != text) {
      const int caret = m_pEdit->textCursor().position();  // a dash is one character, as is "-"
      m_pEdit->SetText(corrected);
      QTextCursor cursor = m_pEdit->textCursor();
      cursor.setPosition(std::min(caret, m_pEdit->TextLength()));
      m_pEdit->setTextCursor(cursor);
    }
    if (!std::all_of(corrected.begin(), corrected.end(), IsStorableCharacter))
      AddErrorLine(LoadText(kInvalidCharacters));
  }
  if (m_bValid && !StorePage()) AddErrorLine(LoadText(kEndOfObjectInPage));
  return FinishValidation();
}

// ---------------------------------------------------------------- files

QString CVSpecialInstructions::DataFolder() const {
  if (m_pToolOptions) return m_pToolOptions->GetDataPath();
  ShowDeveloperText(QStringLiteral("No DToolOptions object when in CVSpecialInstructions::OnInsertItemlist"));
  return {};
}

QString CVSpecialInstructions::ChooseTextFile(int titleId) const {
  FileDialogRequest request;
  request.title = LoadText(titleId);
  request.folder = m_pToolOptions ? m_pToolOptions->GetDataPath() : QString();
  request.filter = LoadText(kTextFilesFilter) + QStringLiteral(" (*.txt *.TXT);;") +
                   LoadText(kAllFilesFilter) + QStringLiteral(" (*)");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  return chosen.isEmpty() ? QString() : chosen.first();
}

void CVSpecialInstructions::OnImportFile() {
  const QString path = ChooseTextFile(kImportTitle);
  if (!path.isEmpty()) InsertFile(path, false);
  UpdateStatusLine();
}

void CVSpecialInstructions::OnOpenFile() {
  const QString path = ChooseTextFile(kOpenTitle);
  if (path.isEmpty()) return;
  QString error;
  if (StartTextEditor(path, &error)) return;
  ShowUserText(error, MessageButtons::Ok, MessageIcon::Information, 0, LoadText(kOpenFileError));
}

void CVSpecialInstructions::OnFindText() {
  if (m_pEdit) m_pEdit->DoFindReplace(true);
}

void CVSpecialInstructions::OnFindReplace() {
  if (m_pEdit) m_pEdit->DoFindReplace(false);
}

void CVSpecialInstructions::InsertFile(const QString& path, bool checkEm) {
  if (m_pEdit) m_strPage = m_pEdit->Text();
  ImportFile(path, checkEm);
  if (m_pEdit) m_pEdit->SetText(m_strPage);  // the caret goes to the start of the page
}

// Each writing back puts the caret at the start, so the general items list
// lands before the Rask one.
void CVSpecialInstructions::OnInsertItemlist() {
  const QString folder = DataFolder();
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    if (general->IsRask()) {
      ShowUserMessage(kRaskItemList);
      InsertFile(folder + QStringLiteral("ilistRask.txt"), false);
    } else if (general->IsKelmoElv() || general->IsKelmoNotElv()) {
      ShowUserMessage(kKelmoItemList);
    }
  }
  InsertFile(folder + QStringLiteral("itemlist.txt"), true);
}

void CVSpecialInstructions::ImportFile(const QString& path, bool checkEm) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const QString em = general ? general->GetEM() : QString();

  PlainTextFile file;
  if (!file.Open(path, PlainTextFile::modeRead)) {
    ShowDeveloperText(QStringLiteral("Unable to open source file in CVSpecialInstructions::ImportFile"));
    return;
  }

  // The file goes before the caret's line.
  const int insertAt = m_pEdit ? m_pEdit->textCursor().block().position() : 0;
  QString page = m_strPage;
  page.replace(kLineBreak, QStringLiteral("\n"));
  QString first = page.left(insertAt);
  QString second = page.mid(std::min<qsizetype>(insertAt, page.size()));
  first.replace(QLatin1Char('\n'), kLineBreak);
  second.replace(QLatin1Char('\n'), kLineBreak);

  bool firstLine = true;
  try {
    for (QString line; file.ReadString(line);) {
      RemoveTrailingWhiteSpace(line);
      if (firstLine && checkEm && line != em) ShowUserMessage(kWrongEmNumber, {line, em});
      firstLine = false;
      first += line + kLineBreak;
    }
  } catch (const FileError&) {
    // A file that cannot be read to its end gives the lines read so far.
  }
  file.Close();
  m_strPage = first + second;
}

// ---------------------------------------------------------------- printing

int CVSpecialInstructions::NextPageToPrint() const {
  if (!m_pData) return 0;
  for (int page = m_nPrintPage + 1; page <= m_pData->GetPageCount(); ++page)
    if (!m_pData->GetPage(page).isEmpty()) return page;
  return 0;
}

bool CVSpecialInstructions::PrintRows(QPainter& painter, const QRect& area, int lineHeight) {
  const int ascent = painter.fontMetrics().ascent();
  QString line;
  // An area lower than two lines still takes one row a sheet, so the print always moves on.
  for (int row = 0; row == 0 || (row + 2) * lineHeight <= area.height();) {
    const int kind = GetTextLine(m_printLine, m_printText, line);
    ++m_printLine;
    if (kind == kHiddenLine) continue;
    if (kind == kPageThrowLine) return true;
    if (kind != kLineFound) return false;
    painter.drawText(QPoint(area.left() + 2, area.top() + (row + 1) * lineHeight + ascent), line);
    ++row;
  }
  // A full sheet whose page has nothing left to print ends the page, not in a blank sheet.
  int next = m_printLine;
  int kind = kHiddenLine;
  while (kind == kHiddenLine) kind = GetTextLine(next++, m_printText, line);
  return kind != kNoSuchLine;
}

int CVSpecialInstructions::PrintForm(QPainter* painter, const QRect& area, bool, bool) {
  if (!painter) return 0;
  painter->save();  // the print font is released at the end of every call
  // The size is meant on paper: the caller's mapping of its own units to the
  // device must not enlarge it, so the points are divided by that scale.
  const qreal scale = std::abs(painter->combinedTransform().m22());
  QFont printFont = FixedPitchFont(kPrintPointSize / (scale > 0 ? scale : 1.0));
  printFont.setWeight(static_cast<QFont::Weight>(kPrintWeight));
  painter->setFont(printFont);
  // The printing works on a form of its own, loaded from the data: it prints
  // what is stored and never stores (storing would tidy tabs and trailing
  // blanks of a stored page and change the configuration by printing it).
  const QFontMetrics metrics = painter->fontMetrics();
  const int lineHeight = std::max(1, metrics.height() + metrics.leading());

  int more = 0;
  if (m_printText.isEmpty()) {
    // Pages without text are passed over: an empty page does not end the print.
    m_nPrintPage = NextPageToPrint();
    m_printText = m_nPrintPage ? m_pData->GetPage(m_nPrintPage) : QString();
    m_printLine = 0;
  }
  if (m_nPrintPage != 0) {
    if (PrintRows(*painter, area, lineHeight)) {
      more = 1;
    } else {
      m_printText.clear();
      m_printLine = 0;
      more = NextPageToPrint() != 0 ? 1 : 0;
    }
  }
  if (!more) m_nPrintPage = 0;
  painter->restore();
  return more;
}
