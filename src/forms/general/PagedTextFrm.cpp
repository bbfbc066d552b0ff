#include "forms/general/PagedTextFrm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QPainter>
#include <QTextBlock>

#include "datamodel/PageLines.h"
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

constexpr int kStatusLine = 40280;         // " - Page %d (of %d): Line %d  (%d bytes used of %d available)"
constexpr int kTooMuchData = 40285;        // "(Warning: Too much data for display, ...)"
constexpr int kImportTitle = 40086;        // "Select text file to be imported."
constexpr int kOpenTitle = 40107;          // "Select text file to be opened."
constexpr int kOpenFileError = 40108;      // "Open File Error"
constexpr int kAllFilesFilter = 42485;     // "All Files"
constexpr int kEndOfObjectInPage = 92601;  // a page cannot hold the file's end-of-object marker
constexpr int kPageName = 92244;           // "Page %d"

// Layout of the frame and the text in the form's client area, in pixels: the
// text sits inside the frame, below the line drawn under the status title.
constexpr int kFrameLeft = 8;
constexpr int kFrameTop = 35;
constexpr int kTextTop = 56;
constexpr int kTextInset = 4;

QFont FixedPitchFont(double points) {
  QFont font(FontChoice::FixedFamily());
  font.setPointSizeF(points);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

bool IsMarkerLine(int kind) {
  return kind == CVSpecialTextBaseFrm::kHiddenLine || kind == CVSpecialTextBaseFrm::kPageThrowLine;
}

bool IsStorableCharacter(QChar c) {
  return (c >= QChar(32) && c <= QChar(126)) || c == u'\r' || c == u'\n' || c == u'\t';
}

}  // namespace

CVPagedTextFrm::CVPagedTextFrm(Texts texts)
    : m_pToolOptions(CDToolOptions::GetInstance()), m_texts(std::move(texts)) {
  ConnectButton(kPreviousPageId, "OnPreviousPage", [this] { OnPreviousPage(); });
  ConnectButton(kNextPageId, "OnNextPage", [this] { OnNextPage(); });
  ConnectButton(kImportFileId, "OnImportFile", [this] { OnImportFile(); });
  ConnectButton(kOpenFileId, "OnOpenFile", [this] { OnOpenFile(); });
  ConnectButton(kFindTextId, "OnFindText", [this] { OnFindText(); });
  ConnectButton(kFindReplaceId, "OnFindReplace", [this] { OnFindReplace(); });
}

CVPagedTextFrm::~CVPagedTextFrm() = default;

void CVPagedTextFrm::ConnectButton(int id, const char* slotName, std::function<void()> handler) {
  // The slot's name stays alive with the form: RunCommand shows it when the body fails.
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (!button) return;
  const QByteArray name = QByteArray(m_texts.className) + "::" + slotName;
  connect(button, &QAbstractButton::clicked, this,
          [name, handler = std::move(handler)] { RunCommand(name.constData(), handler); });
}

// ---------------------------------------------------------------- loading and layout

void CVPagedTextFrm::LoadFrmData() {
  Layout();
  m_font = FixedPitchFont(kScreenPointSize);
  if (m_pEdit) {
    m_pEdit->setFont(m_font);
    m_pEdit->document()->setDefaultFont(m_font);
    m_pEdit->SetLimitText(kTextLimit);
  }
  if (!FindData()) return;
  ShowPage();
}

void CVPagedTextFrm::Resize(unsigned, int, int) { Layout(); }

void CVPagedTextFrm::RefreshPage() { ShowPage(); }

// The form fills the view's client area, so the view never scrolls; the
// frame and the text follow its size.
void CVPagedTextFrm::Layout() {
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
  m_pEdit->setGeometry(kFrameLeft + kTextInset, kTextTop, std::max(0, w - 2 * (kFrameLeft + kTextInset)),
                       std::max(0, h - kTextTop - 8 - kTextInset));
  m_pEdit->raise();
  m_pEdit->show();
}

// ---------------------------------------------------------------- pages

void CVPagedTextFrm::ShowPage() {
  if (HasPages()) {
    m_strPage = PageText(m_nPage);
    if (m_pEdit) m_pEdit->SetText(m_strPage);
  }
  UpdateStatusLine();
}

bool CVPagedTextFrm::StorePage() {
  if (!m_pEdit || !HasPages()) return true;
  m_strPage = m_pEdit->Text();
  RemoveTrailingWhiteSpace(m_strPage);
  m_strPage = ExpandTabs(m_strPage);
  if (m_strPage == PageText(m_nPage)) return true;
  if (!StorePageText(m_nPage, m_strPage)) return false;
  m_bDataChanged = true;
  UpdateStatusLine();
  return true;
}

// A page the data object refuses stays in the control: moving on would lose it.
bool CVPagedTextFrm::StorePageOrSay() {
  if (StorePage()) return true;
  ShowUserMessage(kEndOfObjectInPage);
  return false;
}

void CVPagedTextFrm::UpdateStatusLine() {
  auto* frame = qobject_cast<QGroupBox*>(Control(kStatusGroupBoxId));
  if (!frame || !m_pEdit) return;
  const int pages = HasPages() ? PageCount() : -1;
  const int length = m_pEdit->TextLength();
  const int limit = m_pEdit->GetLimitText();
  QString status =
      LoadText(m_texts.screenTitle) +
      StringTable::Instance().Format(kStatusLine, {m_nPage, pages, m_pEdit->CaretLine(), length, limit}) +
      QLatin1Char(' ');
  if (length >= limit) status += LoadText(kTooMuchData);
  frame->setTitle(status);
}

void CVPagedTextFrm::OnEditClick(unsigned, int, int) { UpdateStatusLine(); }
void CVPagedTextFrm::OnEditKeyDown(unsigned, unsigned, unsigned) { UpdateStatusLine(); }
void CVPagedTextFrm::OnEditUpdate() { UpdateStatusLine(); }
void CVPagedTextFrm::OnEditSetFocus() { UpdateStatusLine(); }

// Only the pages the data holds: showing a page past them would add it.
int CVPagedTextFrm::FormPageCount() { return HasPages() ? std::max(1, PageCount()) : 1; }

void CVPagedTextFrm::ShowFormPage(int page) {
  if (!HasPages() || page < 0 || page >= PageCount()) return;
  // As Next and Previous Page show a page, but storing nothing of the page shown before.
  m_nPage = page + 1;
  ShowPage();
}

QString CVPagedTextFrm::FormPageName(int page) { return FormatText(LoadText(kPageName), {page + 1}); }

void CVPagedTextFrm::OnNextPage() {
  if (!StorePageOrSay()) return;
  ++m_nPage;
  ShowPage();
}

void CVPagedTextFrm::OnPreviousPage() {
  if (!StorePageOrSay()) return;
  m_nPage = std::max(1, m_nPage - 1);
  ShowPage();
}

// ---------------------------------------------------------------- validation

bool CVPagedTextFrm::SaveFrmData() {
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
      AddErrorLine(LoadText(m_texts.invalidCharacters));
  }
  if (m_bValid && !StorePage()) AddErrorLine(LoadText(kEndOfObjectInPage));
  return FinishValidation();
}

// ---------------------------------------------------------------- files

QString CVPagedTextFrm::DataFolder() const {
  if (m_pToolOptions) return m_pToolOptions->GetDataPath();
  ShowDeveloperText(QStringLiteral("No DToolOptions object when in %1::OnInsertItemlist")
                        .arg(QLatin1String(m_texts.className)));
  return {};
}

QString CVPagedTextFrm::ChooseTextFile(int titleId) const {
  FileDialogRequest request;
  request.title = LoadText(titleId);
  request.folder = m_pToolOptions ? m_pToolOptions->GetDataPath() : QString();
  request.filter = LoadText(m_texts.filesFilter) + QStringLiteral(" (") +
                   m_texts.patterns.join(QLatin1Char(' ')) + QStringLiteral(");;") +
                   LoadText(kAllFilesFilter) + QStringLiteral(" (*)");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  return chosen.isEmpty() ? QString() : chosen.first();
}

void CVPagedTextFrm::OnImportFile() {
  const QString path = ChooseTextFile(kImportTitle);
  if (!path.isEmpty()) InsertFile(path);
  UpdateStatusLine();
}

void CVPagedTextFrm::OnOpenFile() {
  const QString path = ChooseTextFile(kOpenTitle);
  if (path.isEmpty()) return;
  QString error;
  if (StartTextEditor(path, &error)) return;
  ShowUserText(error, MessageButtons::Ok, MessageIcon::Information, 0, LoadText(kOpenFileError));
}

void CVPagedTextFrm::OnFindText() {
  if (m_pEdit) m_pEdit->DoFindReplace(true);
}

void CVPagedTextFrm::OnFindReplace() {
  if (m_pEdit) m_pEdit->DoFindReplace(false);
}

void CVPagedTextFrm::InsertFile(const QString& path, const std::function<void(const QString&)>& firstLine) {
  if (m_pEdit) m_strPage = m_pEdit->Text();
  ImportFile(path, firstLine);
  if (m_pEdit) m_pEdit->SetText(m_strPage);  // the caret goes to the start of the page
}

void CVPagedTextFrm::ImportFile(const QString& path, const std::function<void(const QString&)>& firstLine) {
  PlainTextFile file;
  if (!file.Open(path, PlainTextFile::modeRead)) {
    ShowDeveloperText(
        QStringLiteral("Unable to open source file in %1::ImportFile").arg(QLatin1String(m_texts.className)));
    return;
  }
  QStringList lines;
  try {
    for (QString line; file.ReadString(line);) lines << line;
  } catch (const FileError&) {
    // A file that cannot be read to its end gives the lines read so far.
  }
  file.Close();
  if (firstLine && !lines.isEmpty()) {
    QString first = lines.first();
    RemoveTrailingWhiteSpace(first);
    firstLine(first);
  }
  // The file goes before the caret's line.
  const int caretLine = m_pEdit ? m_pEdit->textCursor().blockNumber() : 0;
  m_strPage = InsertLinesBefore(m_strPage, caretLine, lines);
}

// ---------------------------------------------------------------- printing

int CVPagedTextFrm::NextPageToPrint() {
  if (!HasPages()) return 0;
  for (int page = m_nPrintPage + 1; page <= PageCount(); ++page)
    if (!PageText(page).isEmpty()) return page;
  return 0;
}

bool CVPagedTextFrm::PrintRows(QPainter& painter, const QRect& area, int lineHeight) {
  const int ascent = painter.fontMetrics().ascent();
  QString line;
  // An area lower than two lines still takes one row a sheet, so the print always moves on.
  for (int row = 0; row == 0 || (row + 2) * lineHeight <= area.height();) {
    const int kind = GetTextLine(m_printLine, m_printText, line);
    ++m_printLine;
    if (IsMarkerLine(kind) && m_texts.markerLinesKeepTheirRow) {
      ++row;
      continue;
    }
    if (kind == kHiddenLine) continue;
    if (kind == kPageThrowLine) return true;
    if (kind != kLineFound) return false;
    painter.drawText(QPoint(area.left() + 2, area.top() + (row + 1) * lineHeight + ascent), line);
    ++row;
  }
  // A full sheet whose page has nothing left to print ends the page, not in a blank sheet.
  int next = m_printLine;
  int kind = kHiddenLine;
  // Marker lines alone print nothing.
  while (kind == kHiddenLine || (m_texts.markerLinesKeepTheirRow && IsMarkerLine(kind)))
    kind = GetTextLine(next++, m_printText, line);
  return kind != kNoSuchLine;
}

int CVPagedTextFrm::PrintForm(QPainter* painter, const QRect& area, bool, bool) {
  if (!painter) return 0;
  painter->save();  // the print font is released at the end of every call
  // The size is meant on paper: the caller's mapping of its own units to the
  // device must not enlarge it, so the points are divided by that scale.
  const qreal scale = std::abs(painter->combinedTransform().m22());
  QFont printFont = FixedPitchFont(m_texts.printPointSize / (scale > 0 ? scale : 1.0));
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
    m_printText = m_nPrintPage ? PageText(m_nPrintPage) : QString();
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
