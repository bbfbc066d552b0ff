/*
 * Prints a configuration in one job: the chosen forms, then an index of the screens when all forms
 * were asked for, then the issue history if wanted. Construction settles the choices, reads the
 * header texts and obtains the printer; the printing itself waits for a timer, whose handler runs
 * the job and then calls the shell's hooks. The index is built before the forms because their
 * footers look up section numbers in it and mark its entries, and it is printed after them so that
 * it can show those marks. Every sheet is drawn in screen pixels through one painter that lives
 * only as long as the job.
 */
#include "forms/framework/CPrinting.h"

#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/NameReason.h"
#include "datamodel/ScreenNav.h"
#include "forms/controls/FontChoice.h"
#include "forms/dialogs/GotoDialog.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/ScreenFactory.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kDateFormat = 42166;                            // "%x": where the date goes
constexpr int kWorksOrderLine = 42178;                        // "Works Order     : %s"
constexpr int kEmNumberLine = 42179;                          // "EM Number     : %s"
constexpr int kEngineerLine = 42180;                          // "Engineer     : %s"
constexpr int kIntersectionLine = 42181;                      // "Intersection     : %s"
constexpr int kLastModified = 42182;                          // "Last Modified"
constexpr int kFormRef = 42183;                               // "Form Ref: %s"
constexpr int kFormRefSheet = 42184;                          // "Form Ref: %s (%d)"
constexpr int kIssueHistoryTitle = 42185;                     // "Issue History"
constexpr int kIssueLabels[] = {42186, 42187, 42188, 42189};  // NAME, REASON, ISSUE, DATE
constexpr int kIndexTitle = 42191;                            // "Index"
constexpr int kNothingPrinted = 42192;                        // "(No configuration data to print)"
constexpr int kPrintingPage = 42193;                          // "Printing page %d"
constexpr int kIssueWord = 42194;                             // "Issue"
constexpr int kPrinterNotStarted = 92740;                     // the printer could not be started (ours)

const char kDocumentName[] = "Jyx Vorn Printing";
// Bounds both walks of the screen tree, at depths 0 to 9, so that a tree that led back to itself
// could not recurse without end.
constexpr int kMaxIndexDepth = 10;
// One blank row and the four labelled lines of a record.
constexpr int kIssueBlockRows = 5;
constexpr int kIssueTextX = 70;
constexpr int kIndexIndent = 35;
// The room between the box of the form area and the form printed in it, in screen pixels.
constexpr int kFormGap = 6;

CPrinting::PrintFormsDialogRunner g_formsDialogRunner;
CPrinting::PrinterDialogRunner g_printerDialogRunner;
CPrinting::ShellHooks g_shellHooks;
// Shared by all CPrinting objects, which hold only a plain pointer to it and never delete it.
// g_printerChosen records that a dialog for it has been accepted.
std::unique_ptr<QPrinter> g_printer;  // the shared print dialog's printer
bool g_printerChosen = false;

// The right and bottom edges are exclusive: Edges(0, 0, 10, 10) is 10 wide and 10 high, whereas
// QRect::right() would then give 9.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// Sheets are laid out in rows of fixed height, so a line break inside a value would run into the
// row below. Each character is replaced on its own: a carriage return with a line feed becomes two
// spaces.
QString OneLine(QString text) {
  for (QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r')}) text.replace(c, QLatin1Char(' '));
  return text;
}

}  // namespace

void CPrinting::SetPrintFormsDialogRunner(PrintFormsDialogRunner runner) {
  g_formsDialogRunner = std::move(runner);
}
void CPrinting::SetPrinterDialogRunner(PrinterDialogRunner runner) {
  g_printerDialogRunner = std::move(runner);
}
void CPrinting::SetShellHooks(ShellHooks hooks) { g_shellHooks = std::move(hooks); }

// ---------------------------------------------------------------- construction

CPrinting::CPrinting(QWidget* view, int kind) : QDialog(view), m_nKind(kind), m_pParentView(view) {
  ControlId::SetTemplate(this, kTemplateId);
  setWindowTitle(tr("Printing..."));
  setModal(false);
  m_pPageText = new QLabel(FormatText(LoadText(kPrintingPage), {1}), this);
  ControlId::Set(m_pPageText, kPageTextId);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pPageText);
  setMinimumSize(180, 80);

  m_pNav = CDScreenNav::GetPointer();
  if (!m_pNav) ShowDeveloperText(QStringLiteral("No Navigator object in CPrinting::CPrinting"));

  // Multiple printing asks nothing about the forms: it takes every form with required data,
  // starting from entry 0 of the screen tree, with the issue history at the end. Any other kind
  // asks the user.
  if (kind == kFirstMultiPrint || kind == kLaterMultiPrint) {
    m_bPrintData = true;
    m_bRequiredDataOnly = true;
    m_bPrintIssueHistory = true;
    m_nFormsChoice = CVGotoDialog::kAllForms;
    m_nSelection = 0;
  } else {
    AskWhatToPrint();
  }
  // A negative selection means there is nothing to print, so the printer dialog is not shown
  // either.
  if (m_nSelection < 0) return;
  ReadHeaderTexts();
  // Only a later configuration of a multiple print may reuse the printer without a dialog; the
  // first one asks, and its answer serves the rest.
  m_pPrinter = PrinterSetup(kind == kLaterMultiPrint);
  m_bReady = m_pPrinter != nullptr;
}

// m_pForm is null between forms, so the delete matters only when the object goes while a form is
// being printed. The printer is shared and stays.
CPrinting::~CPrinting() {
  if (m_nTimerId) killTimer(m_nTimerId);
  delete m_pForm;
}

void CPrinting::AskWhatToPrint() {
  CVGotoDialog dialog(false);
  if (g_formsDialogRunner)
    g_formsDialogRunner(dialog);
  else
    dialog.DoModal();
  m_nSelection = dialog.m_nSelection;
  m_bPrintData = dialog.m_bPrintData;
  m_nFormsChoice = dialog.m_nFormsChoice;
  m_bRequiredDataOnly = dialog.m_bRequiredDataOnly;
  m_bPrintIssueHistory = dialog.m_bPrintIssueHistory;
  // The dialog gives its print list up only after OK; after Cancel it is gone already.
  const std::unique_ptr<CShortcutTemplate> list = dialog.TakePrintList();
  if (m_nSelection == kPrintListSelection && list) m_pTechSpec = list->Ids();
}

// Without general data the texts keep the values they had, and the header lines print with those.
void CPrinting::ReadHeaderTexts() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general) return;
  m_strWorksOrder = general->GetWO();
  m_strEmNumber = general->GetEM();
  m_strEngineer = general->GetConfiguredBy();
  m_strIntersection = OneLine(general->GetIntersectionDescription());
  // Appended to the last-modified date in the footer, hence the leading comma. Issues 3, 1 and 4
  // give ",  Issue 3.1.4".
  m_strIssue = QStringLiteral(",  ") + LoadText(kIssueWord) + QLatin1Char(' ') +
               FormatText(QStringLiteral("%d.%d.%d"),
                          {general->GetPromIssue(), general->GetAnswerFileIssue(), general->GetEditIssue()});
}

// ---------------------------------------------------------------- the printer

QPrinter* CPrinting::PrinterSetup(bool quiet) {
  // The quiet path needs an earlier acceptance as well as an existing printer, because the printer
  // object is made before the user has agreed to anything. Otherwise the dialog is shown, and null
  // is returned if it is not accepted.
  if (g_printer && g_printerChosen && quiet) return g_printer.get();
  if (!g_printer) g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  g_printer->setFromTo(1, 1);
  bool accepted = false;
  if (g_printerDialogRunner) {
    accepted = g_printerDialogRunner(*g_printer);
  } else {
    QPrintDialog dialog(g_printer.get());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setMinMax(1, 1);
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (accepted) g_printerChosen = true;
  return accepted ? g_printer.get() : nullptr;
}

// Any CPrinting that took its printer from PrinterSetup still points at the object destroyed here,
// so call this only when none of them has a job left to run. The next PrinterSetup makes a new
// printer and asks again, even when quiet.
void CPrinting::ReleasePrintDialog() {
  g_printer.reset();
  g_printerChosen = false;
}

// ---------------------------------------------------------------- the job

void CPrinting::StartTimer(int id, int milliseconds) {
  // Only one timer is pending at a time; a second call replaces the first. The id passed in is the
  // kind of job, not Qt's timer id: it is kept in m_nKind and handed to OnTimer when the timer
  // fires.
  if (m_nTimerId) killTimer(m_nTimerId);
  m_nKind = id;
  m_nTimerId = startTimer(milliseconds);
}

void CPrinting::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_nTimerId) OnTimer(m_nKind);
}

// A Qt timer repeats until it is killed, so it is stopped before the job to make the job run once.
// What follows depends on the kind alone: the source is closed and the next configuration started
// even if RunJob returned without printing. Closing comes first, so that the next configuration
// starts after the old one has gone.
void CPrinting::OnTimer(int id) {
  if (m_nTimerId) killTimer(m_nTimerId);
  m_nTimerId = 0;
  RunJob();
  hide();
  if (id == kChosenConfiguration || id == kFirstMultiPrint || id == kLaterMultiPrint) {
    if (!g_shellHooks.closeSource || !g_shellHooks.closeSource())
      ShowDeveloperText(QStringLiteral("No View pointer in CPrinting::OnTimer"));
  }
  if ((id == kFirstMultiPrint || id == kLaterMultiPrint) && g_shellHooks.continueMultiPrint)
    g_shellHooks.continueMultiPrint();
}

// Runs at most once for each successful setup, since m_bReady is cleared both after printing and
// when the printer does not start.
void CPrinting::RunJob() {
  if (!m_bReady || !m_pPrinter) return;
  m_pPrinter->setDocName(QString::fromLatin1(kDocumentName));
  QPainter painter;
  if (!painter.begin(m_pPrinter)) {
    m_bReady = false;
    ShowUserMessage(kPrinterNotStarted, {}, MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  // m_pDC points at a local painter, so the drawing methods may be called only from here on and
  // until it is reset below.
  m_pDC = &painter;
  // Beginning the painter has already opened the first page; StartSheet asks for a new one only
  // from the second sheet on, otherwise the job would open with a blank page.
  m_bSheetStarted = false;
  BuildIndex();
  PrintForms();
  if (m_nFormsChoice == CVGotoDialog::kAllForms) PrintIndex();
  m_nIssuePage = 1;
  m_nIssueNext = 0;
  // One sheet is printed even when there are no records, because the test follows the printing.
  if (m_bPrintIssueHistory)
    while (PrintIssueHistorySheet()) {
    }
  m_bReady = false;
  painter.end();
  m_pDC = nullptr;
}

// ---------------------------------------------------------------- what is printed

void CPrinting::BuildIndex() {
  // The index covers the whole tree from entry 0, whatever forms were chosen, so that a form
  // printed alone still carries its proper section number.
  m_index.clear();
  if (m_pNav) AddIndexLevel(0, 0, QString());
}

// Numbers count headings and forms together within their parent, and a heading passes its own
// number down as the prefix: the second child of the third top-level entry is "3.2". A child whose
// enabled value is 0 is treated as a heading and its children follow it directly, which leaves
// m_index in printing order.
void CPrinting::AddIndexLevel(std::uint16_t parent, int depth, const QString& prefix) {
  if (depth >= kMaxIndexDepth) return;
  std::vector<CDBaseScreenNav::ChildScreen> children;
  m_pNav->GetChildScreens(parent, children, m_bRequiredDataOnly);
  int count = 0;
  for (const CDBaseScreenNav::ChildScreen& child : children) {
    const QString number =
        (prefix.isEmpty() ? QString() : prefix + QLatin1Char('.')) + QString::number(++count);
    const bool heading = child.enabled == 0;
    m_index.push_back({depth, number, child.title, heading});
    if (heading) AddIndexLevel(child.index, depth + 1, number);
  }
}

// Translates a screen id into an entry index before asking for the title. An id whose index falls
// outside the table gives an empty title.
QString CPrinting::ScreenTitle(std::uint16_t id) const {
  if (!m_pNav) return {};
  const std::uint16_t index = m_pNav->GetScreenIndex(id);
  return index < CDBaseScreenNav::GetEntryCount() ? m_pNav->GetScreenTitle(index) : QString();
}

// The meaning of m_nSelection depends on the choice: a screen id for a single form, a marker for
// the user's own list, or else the index of the tree entry whose forms are printed. The
// single-form test must come first, since it alone reads the number as an id.
void CPrinting::BuildPrintList() {
  m_printList.clear();
  m_nNextEntry = 0;
  if (m_nFormsChoice == CVGotoDialog::kCurrentForm || m_nFormsChoice == CVGotoDialog::kSpecificForm) {
    const auto id = static_cast<std::uint16_t>(m_nSelection);
    m_printList.push_back({id, ScreenTitle(id)});
  } else if (m_nSelection == kPrintListSelection) {
    for (std::uint16_t id : m_pTechSpec) m_printList.push_back({id, ScreenTitle(id)});
  } else if (m_pNav && m_nSelection >= 0 && m_nSelection < CDBaseScreenNav::GetEntryCount()) {
    AddPrintLevel(static_cast<std::uint16_t>(m_nSelection), 0);
  }
}

// Walks the tree as AddIndexLevel does, with the same filter and depth limit, but keeps only the
// forms; headings are entered and not listed.
void CPrinting::AddPrintLevel(std::uint16_t parent, int depth) {
  if (depth >= kMaxIndexDepth) return;
  std::vector<CDBaseScreenNav::ChildScreen> children;
  m_pNav->GetChildScreens(parent, children, m_bRequiredDataOnly);
  for (const CDBaseScreenNav::ChildScreen& child : children) {
    if (child.enabled)
      m_printList.push_back({child.screenId, child.title});
    else
      AddPrintLevel(child.index, depth + 1);
  }
}

// Makes the form for the next entry and passes ownership to the caller. It also sets
// m_strCurrentTitle, which the header prints and the footer uses to find the form in the index.
CVBaseFrm* CPrinting::CreateForm() {
  // An id of 0 ends the printing just as the end of the list does; entries after it are not
  // reached.
  if (m_nNextEntry >= static_cast<int>(m_printList.size()) || m_printList[m_nNextEntry].id == 0) {
    m_nNextEntry = 0;
    return nullptr;
  }
  const PRINT_ENTRY& entry = m_printList[m_nNextEntry];
  m_strCurrentTitle = entry.title;
  CVBaseFrm* form = ScreenFactory::Create(entry.id);
  // Loaded only: a form made for printing never validates or stores its data.
  form->ShowForm(true, m_bPrintData);
  ++m_nNextEntry;
  return form;
}

void CPrinting::PrintForms() {
  m_nSheetsPrinted = 1;
  BuildPrintList();
  // The forms are shown while they print; the view does not paint meanwhile.
  if (m_pParentView) m_pParentView->setUpdatesEnabled(false);
  // The form is held in a member because PrepareDC, PrintHeader and the destructor need it too.
  // Only one exists at a time, and the pointer is null again by the time the index and the history
  // are printed.
  while ((m_pForm = CreateForm()) != nullptr) {
    PrintOneForm();
    m_pForm->hide();
    delete m_pForm;
    m_pForm = nullptr;
  }
  if (m_pParentView) m_pParentView->setUpdatesEnabled(true);
  // Each form made for printing set the view's extent to its own; the form being edited takes it back.
  if (FormHost* host = FormHost::Get(); host && g_pEditMode && g_pEditMode->GetForm())
    host->SetScrollSizes(g_pEditMode->GetForm()->size());
}

// Prints one form on as many sheets as it needs. PreparePrintPage is asked for part 0, 1, 2 and so
// on: 0 ends the form, 2 means the part is to be printed, and any other answer skips it without
// using a sheet. PrintForm then tells whether more is to follow.
void CPrinting::PrintOneForm() {
  int part = 0;
  int sheet = 0;
  bool more = true;
  while (more) {
    const int prepared = m_pForm->PreparePrintPage(part++, m_bRequiredDataOnly);
    if (prepared == 0) break;
    if (prepared != 2) continue;
    StartSheet();
    PrepareDC();
    m_pDC->save();
    DrawSheetFrame();
    PrintHeader(m_strCurrentTitle);
    MoveOriginDown();
    const QRect box = Edges(0, 0, m_nPageWidth - 5, 2 * (m_nPageHeight - 5) / 3);
    m_pDC->setBrush(Qt::NoBrush);
    m_pDC->drawRect(box);
    // The form prints inside the box, clear of its lines: below the header
    // rule (the box's top) and above the footer, on every sheet.
    MoveOriginIntoBox();
    const QRect area = Edges(0, 0, box.width() - 2 * kFormGap, box.height() - 2 * kFormGap);
    // The area is handed over in device coordinates, so it must be mapped after the origin has
    // moved into the box. The setting is static, shared by all forms, and is therefore cleared as
    // soon as the form has printed.
    CVBaseFrm::SetPrintSheetArea(m_pDC->combinedTransform().mapRect(area));
    m_pForm->show();
    more = m_pForm->PrintForm(m_pDC, area, m_bPrintData, true) != 0;
    CVBaseFrm::SetPrintSheetArea(QRect());
    MoveOriginBack();
    // Undoes whatever the form did to the painter's pen, font or mapping, so that the footer is
    // placed from the top of the sheet.
    m_pDC->restore();
    // A form that fits on one sheet gets 0, which prints no sheet number. With three sheets, the
    // first two have more to follow and take 1 and 2, and the last takes sheet + 1 = 3.
    int footerSheet = 0;
    if (more) {
      footerSheet = ++sheet;
    } else if (sheet > 0) {
      footerSheet = sheet + 1;
      sheet = 0;
    }
    PrintFooter(footerSheet);
    ShowSheetCount();
  }
}

// m_nSheetsPrinted holds the number to show next; it starts at 1 and is raised only after being
// shown.
void CPrinting::ShowSheetCount() {
  m_pPageText->setText(FormatText(LoadText(kPrintingPage), {m_nSheetsPrinted}));
  ++m_nSheetsPrinted;
}

// ---------------------------------------------------------------- sheets

void CPrinting::StartSheet() {
  if (m_bSheetStarted) m_pPrinter->newPage();
  m_bSheetStarted = true;
}

// Logical units are screen pixels, so that a form prints at the size the screen shows it.
void CPrinting::PrepareDC() {
  const QWidget* screen = m_pForm ? static_cast<const QWidget*>(m_pForm) : this;
  // The fonts are made once and serve all later sheets. Sizes are in pixels because the mapping
  // below scales them with everything else: at 96 dots per inch, 96 * 10 / 72 gives 13.
  if (!m_pFont) {
    m_pFont = std::make_unique<QFont>(FontChoice::SansFamily());
    m_pFont->setPixelSize(screen->logicalDpiY() * 10 / 72);  // 10 points at the screen's size
    const QFontMetrics metrics(*m_pFont);
    m_nLineHeight = metrics.height() + metrics.leading();
    m_pBigFont = std::make_unique<QFont>(*m_pFont);
    m_pBigFont->setPixelSize(m_pFont->pixelSize() * 2);
  }
  // Ten inches of screen are mapped onto ten inches of paper. With a screen at 96 and a printer at
  // 1200 dots per inch, 960 units cover 12000 printer dots, so one unit is 12.5 dots.
  m_nScreenUnitsX = screen->logicalDpiX() * 10;
  m_nScreenUnitsY = screen->logicalDpiY() * 10;
  m_nPrinterUnitsX = m_pPrinter->logicalDpiX() * 10;
  m_nPrinterUnitsY = m_pPrinter->logicalDpiY() * 10;
  m_pDC->setFont(*m_pFont);
  m_pDC->setPen(QPen(Qt::black, 1));
  m_pDC->setBrush(Qt::NoBrush);
  m_pDC->setWindow(0, 0, m_nScreenUnitsX, m_nScreenUnitsY);
  m_pDC->setViewport(0, 0, m_nPrinterUnitsX, m_nPrinterUnitsY);
  const QRect printable = m_pPrinter->pageLayout().paintRectPixels(m_pPrinter->resolution());
  // Multiplying before dividing matters in whole numbers, as 960 / 12000 alone would be 0. A
  // printable width of 9600 dots becomes 9600 * 960 / 12000 = 768 units.
  m_nPageWidth = printable.width() * m_nScreenUnitsX / m_nPrinterUnitsX;
  m_nPageHeight = printable.height() * m_nScreenUnitsY / m_nPrinterUnitsY;
}

// The form's area starts ten sixths of an inch below the top of the sheet.
void CPrinting::MoveOriginDown() {
  // A negative window origin pushes the drawing down: at 96 dots per inch the units are 960, the
  // window starts at -160, and y = 0 lands 160 units below the top. The header is drawn before
  // this and the footer after it is undone.
  m_pDC->setWindow(0, -(m_nScreenUnitsY / 6), m_nScreenUnitsX, m_nScreenUnitsY);
}

void CPrinting::MoveOriginIntoBox() {
  // Moves by the same distance plus the gap on both axes, so that the form can draw from (0, 0)
  // and stay clear of the box's top and left lines.
  m_pDC->setWindow(-kFormGap, -(m_nScreenUnitsY / 6) - kFormGap, m_nScreenUnitsX, m_nScreenUnitsY);
}

void CPrinting::MoveOriginBack() { m_pDC->setWindow(0, 0, m_nScreenUnitsX, m_nScreenUnitsY); }

void CPrinting::DrawSheetFrame() {
  m_pDC->setBrush(Qt::NoBrush);
  m_pDC->drawRect(Edges(0, 0, m_nPageWidth - 5, m_nPageHeight - 5));
}

void CPrinting::DrawTextAt(int x, int y, const QString& text) {
  m_pDC->drawText(Edges(x, y, m_nPageWidth, y + 2 * m_nLineHeight), Qt::AlignLeft | Qt::AlignTop, text);
}

// Needs the origin at the top of the sheet. The four lines take rows 1 to 4 and the title starts
// at row 6, in the font of double size.
void CPrinting::PrintHeader(const QString& title) {
  const int lh = m_nLineHeight;
  m_pDC->setFont(*m_pFont);
  const std::pair<int, QString> lines[] = {{kWorksOrderLine, m_strWorksOrder},
                                           {kEmNumberLine, m_strEmNumber},
                                           {kEngineerLine, m_strEngineer},
                                           {kIntersectionLine, m_strIntersection}};
  int y = lh;
  for (const auto& [id, value] : lines) {
    DrawTextAt(5, y, StringTable::Instance().Format(id, {value}));
    y += lh;
  }
  m_pDC->setFont(*m_pBigFont);
  m_pDC->drawText(Edges(5, 6 * lh, m_nPageWidth, m_nPageHeight), Qt::AlignHCenter | Qt::AlignTop, title);
  m_pDC->setFont(*m_pFont);
  // The title is also written into the form's own frame, so that the printed form and the header
  // agree. On issue history sheets there is no form and this is skipped.
  if (m_pForm)
    if (QWidget* frame = m_pForm->Control(CVBaseFrm::kFrameGroupBoxId))
      CVBaseFrm::SetControlText(frame, title);
}

QString CPrinting::LastModifiedText() const {
  // A configuration without issue records has no last-modified date of its own: today's date stands.
  QDate date = QDate::currentDate();
  const QDateTime latest = CDNameReason::GetLatestIssueDate();
  // 30 December 1899 counts as no date at all. The stored date is used only when it is set and
  // there are records as well.
  const bool isSet = latest.isValid() && latest.date() != QDate(1899, 12, 30);
  const CDNameReason::Array* records = CDNameReason::GetPointer();
  if (isSet && records && !records->empty()) date = latest.date();
  // Day first, as the issue history stores and shows its dates, whatever the
  // machine's locale: a printed sheet must not read 12/11 where the file says 11/12.
  QString dateText = LoadText(kDateFormat);
  dateText.replace(QStringLiteral("%x"), date.toString(QStringLiteral("dd/MM/yy")));
  return LoadText(kLastModified) + QLatin1Char(' ') + dateText + m_strIssue;
}

// Finds the form in the index by its title, so m_strCurrentTitle must hold the same text as the
// index entry. The entry's number becomes the form reference, and the entry is marked as printed
// for PrintIndex to read. Without a match nothing is marked and the reference has no number.
void CPrinting::PrintFooter(int sheet) {
  QString section;
  for (const INDEX_ENTRY& entry : m_index) {
    if (entry.title != m_strCurrentTitle) continue;
    section = entry.number;
    break;
  }
  for (INDEX_ENTRY& entry : m_index) {
    if (section.isEmpty() || entry.number != section) continue;
    entry.printed = true;
    break;
  }
  const QString right = (sheet ? StringTable::Instance().Format(kFormRefSheet, {section, sheet})
                               : StringTable::Instance().Format(kFormRef, {section})) +
                        QLatin1Char(' ');
  const QRect box = Edges(5, m_nPageHeight - 2 * m_nLineHeight, m_nPageWidth - 10, m_nPageHeight);
  m_pDC->setFont(*m_pFont);
  m_pDC->drawText(box, Qt::AlignLeft | Qt::AlignTop, LastModifiedText());
  m_pDC->drawText(box, Qt::AlignRight | Qt::AlignTop, right);
}

void CPrinting::PrintIndex() {
  const int lh = m_nLineHeight;
  StartSheet();
  PrepareDC();
  m_pDC->setFont(*m_pBigFont);
  m_pDC->drawText(Edges(5, lh, m_nPageWidth, m_nPageHeight), Qt::AlignHCenter | Qt::AlignTop,
                  LoadText(kIndexTitle));
  m_pDC->setFont(*m_pFont);
  int row = 3;
  for (const INDEX_ENTRY& entry : m_index) {
    // A row is printed only if its full height fits. With a page height of 1000 and rows of 16,
    // row 61 ends at 992 and still fits; row 62 would end at 1008 and goes to the top of a new
    // sheet, which has no title.
    if ((row + 1) * lh > m_nPageHeight) {
      StartSheet();
      PrepareDC();
      row = 0;
    }
    QString text = entry.number + QStringLiteral("    ") + entry.title;
    // The flag is set by PrintFooter, so the note is right only once all the forms have been
    // printed.
    if (!entry.printed) text += QLatin1Char(' ') + LoadText(kNothingPrinted);
    DrawTextAt(entry.depth * kIndexIndent, row * lh, text);
    ++row;
  }
}

// One sheet of issue records, newest first, five rows a record; true when records remain.
bool CPrinting::PrintIssueHistorySheet() {
  const int lh = m_nLineHeight > 0 ? m_nLineHeight : 1;
  StartSheet();
  PrepareDC();
  m_pDC->save();
  DrawSheetFrame();
  m_strCurrentTitle = LoadText(kIssueHistoryTitle);
  PrintHeader(m_strCurrentTitle);
  MoveOriginDown();
  // The same box as on a form sheet, two thirds of the frame's height: a page height of 1000 gives
  // 2 * 995 / 3 = 663.
  const int bottom = 2 * (m_nPageHeight - 5) / 3;
  m_pDC->drawRect(Edges(0, 0, m_nPageWidth - 5, bottom));

  const std::vector<CDNameReason*>& records = CDNameReason::GetNewestFirst();
  bool remaining = false;
  int blockRow = 0;
  // Resumes at the record where the previous sheet stopped. With a box of 663 and rows of 16,
  // eight records start at rows 0 to 35; the ninth would need (40 + 4) * 16 = 704, so its index,
  // 8, is kept in m_nIssueNext for the next sheet.
  for (int i = m_nIssueNext; i < static_cast<int>(records.size()); ++i) {
    // A record that does not fit on an empty sheet prints there all the same, so that the sheets end.
    if (blockRow > 0 && (blockRow + 4) * lh > bottom) {
      m_nIssueNext = i;
      remaining = true;
      break;
    }
    const CDNameReason* record = records[i];
    const QString values[] = {OneLine(record->GetName()), OneLine(record->GetReason()), record->GetIssue(),
                              record->GetDate()};
    DrawTextAt(kIssueTextX, blockRow * lh, QStringLiteral("    "));
    for (int line = 0; line < 4; ++line)
      DrawTextAt(kIssueTextX, (blockRow + 1 + line) * lh,
                 LoadText(kIssueLabels[line]) + QStringLiteral("    ") + values[line]);
    blockRow += kIssueBlockRows;
  }
  MoveOriginBack();
  m_pDC->restore();

  // The history draws its own footer rather than calling PrintFooter, as it has its own page count
  // in place of a form reference and no index entry to mark.
  const QRect box = Edges(5, m_nPageHeight - 2 * lh, m_nPageWidth - 20, m_nPageHeight);
  m_pDC->setFont(*m_pFont);
  m_pDC->drawText(box, Qt::AlignLeft | Qt::AlignTop, LastModifiedText());
  m_pDC->drawText(box, Qt::AlignRight | Qt::AlignTop,
                  LoadText(kIssueHistoryTitle) + FormatText(QStringLiteral(" %d"), {m_nIssuePage}));
  ++m_nIssuePage;
  return remaining;
}
