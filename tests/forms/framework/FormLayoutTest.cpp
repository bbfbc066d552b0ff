/*
 * Measures whether texts fit their controls on each screen that the factory can create, and
 * compares the faults with a stored list in both directions. A configuration is opened, each form
 * type is made for editing and for printing, CheckLayout runs on its first page, and
 * VisitLaterPages turns the form and runs the same check on the rest. Faults are gathered under a
 * key without measurements, so one fault seen in many configurations is one entry. The application
 * font is shared by all widgets and decides the results, so it is set before a form is made and
 * put back afterwards. The last test checks CheckLayout itself on small widget trees with known
 * faults.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "datamodel/JyxDoc.h"
#include "forms/FormTestSupport.h"
#include "forms/FormVariants.h"
#include "forms/LayoutCheck.h"
#include "forms/io/AspectDrive.h"
#include "forms/io/Conditioning.h"
#include "forms/io/ConditioningTimers.h"
#include "forms/io/LMUSensorTypes.h"
#include "forms/priority/LRTDemandSequence.h"
#include "forms/priority/LRTDetectorStates.h"
#include "forms/priority/OnCrossAndKerbData.h"
#include "forms/priority/PelPufToucPhaseTimes.h"
#include "forms/structure/IntergreenDelays.h"
#include "forms/structure/PhaseDelays.h"
#include "forms/structure/PhaseMatrixForms.h"
#include "forms/structure/PhaseTimesLeaving.h"
#include "forms/structure/PhaseTimesMin.h"
#include "forms/structure/PhaseTypeandCondition.h"
#include "forms/timing/MtcTimeTable.h"
#include "forms/timing/UTCDemandExtendData.h"
#include "forms/timing/VADemandExtendData.h"
#include "support/TestFiles.h"

// Every screen of the factory, made as the edit mode makes it and as printing
// makes it, in each configuration of FormVariants(), is checked with
// CheckLayout at the forms' font (Liberation Sans). Faults that the screens
// have today stand in tests/fixtures/forms/layout-faults.txt until their
// screens are laid out anew: a fault not in that list fails the test, and so
// does a listed fault that is gone (take its line out). With
// JV_LAYOUT_FAULTS_OUT set, the test writes the list it finds to that file.

namespace {

const char kKnownFaults[] = JV_FIXTURES "/forms/layout-faults.txt";
const char* const kSamples[] = {"FourArmJunction.QSD", "PelicanCrossing.QSD"};

// The font the screens are laid out for.
QFont FormsFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(9);
  return font;
}

// The type number is padded to two digits so that the sorted keys follow the numbers: 7 becomes
// "07" and comes before "12". The measurements are left out, so a fault that only changes by a few
// pixels keeps its key.
QString KeyOf(const FormTypeRow& row, const LayoutFault& fault) {
  return QStringLiteral("%1 %2 | %3")
      .arg(row.formType, 2, 10, QLatin1Char('0'))
      .arg(QString::fromLatin1(row.className), fault.Line());
}

// Key, then a tab, then where it shows and the measurements.
std::set<QString> ReadKnownFaults(const QString& path) {
  std::set<QString> keys;
  QFile file(path);
  // A missing file gives an empty set here. The test checks for the file separately, as otherwise
  // each fault would be reported as new.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // Takes the part before the first tab; a line without a tab is a key as a whole.
    keys.insert(line.section(QLatin1Char('\t'), 0, 0));
  }
  return keys;
}

// The controls that turn a paged screen to its later pages (page radios,
// stream radios, page lists), in the order a user visits them: a radio or
// button is clicked, a list is set to each of its later entries.
struct PageTurns {
  // The first page is not listed, because the form already shows it when it is made.
  std::uint16_t formType;
  std::vector<int> controls;
};

std::vector<int> StreamRadios() {
  // Streams count from 1, so the radio for all streams, at offset 0, is left out.
  std::vector<int> ids;
  for (int stream = 1; stream <= PhaseMatrixForms::kMaxStreams; ++stream)
    ids.push_back(PhaseMatrixForms::kAllStreamsId + stream);
  return ids;
}

const std::vector<PageTurns>& PagedScreens() {
  // Built once, at the first call. A paged form missing from this table is checked on its first
  // page only, so a new paged screen needs a row here.
  static const std::vector<PageTurns> screens = {
      {CVMtcTimeTable::kFormType,
       {CVMtcTimeTable::PageButtonId(1), CVMtcTimeTable::PageButtonId(2), CVMtcTimeTable::PageButtonId(3)}},
      {12, StreamRadios()},
      {CVPhaseTypeandCondition::kFormType, {CVPhaseTypeandCondition::kSecondPageId}},
      {15, {CVPhaseTimesMin::kSecondPageId}},
      {16, {CVPhaseTimesLeaving::kSecondPageId}},
      {18, {CVUTCDemandExtendData::kPageQId}},
      {28, {CVPhaseDelays::PageButtonId(1), CVPhaseDelays::PageButtonId(2), CVPhaseDelays::PageButtonId(3)}},
      {29, StreamRadios()},
      {CVAspectDrive::kFormType, {CVAspectDrive::kPageAId + 1, CVAspectDrive::kPageAId + 2}},
      {CVConditioningTimers::kFormType, {CVConditioningTimers::kPageListId}},
      {58, {CVVADemandExtendData::kPageQId}},
      {60, {CVOnCrossAndKerbData::kSecondPageId}},
      {62, {CVPelPufToucPhaseTimes::kSecondPageId}},
      {73, {CVIntergreenDelays::kPageListId}},
      {78, {CVLRTDetectorStates::kPageListId}},
      {CVLRTDemandSequencePrepare::kFormType, {CVLRTDemandSequence::kFirstPageId + 1}},
      {CVLRTDemandSequenceAdvance::kFormType, {CVLRTDemandSequence::kFirstPageId + 1}},
      {84, {CVLMUSensorTypes::kPageListId}},
  };
  return screens;
}

// Shows each later page of the form in turn and hands it to check.
void VisitLaterPages(CVBaseFrm& form, std::uint16_t formType, const std::function<void()>& check) {
  for (const PageTurns& screen : PagedScreens()) {
    if (screen.formType != formType) continue;
    for (int id : screen.controls) {
      QWidget* control = form.Control(id);
      // Not each configuration has all the pages. isVisibleTo(&form) tells whether the control
      // would show with the form, even if the form itself is not on screen. A click on a disabled
      // button does nothing, and the same page would be measured twice.
      if (!control || !control->isVisibleTo(&form) || !control->isEnabled()) continue;
      if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Starts after the entry now shown: a list of three entries standing at 0 visits 1 and 2.
        // The count is read again each time, since turning a page may refill the list.
        for (int entry = list->currentIndex() + 1; entry < list->count(); ++entry) {
          list->setCurrentIndex(entry);
          check();
        }
      } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->click();
        check();
      }
    }
  }
}

// where names each configuration and mode once, however many pages show the fault. detail keeps
// the measurements of the first place it was found.
struct Found {
  QStringList where;
  QString detail;
};

class FormLayoutTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    // doc_ is a member and so exists before SetUp runs. Its source is closed before the base class
    // sets up the configuration.
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    previousFont_ = QApplication::font();
    QApplication::setFont(FormsFont());
    // A fixed size keeps the results from depending on the default size of the area.
    area_->resize(1400, 900);
  }
  void TearDown() override {
    QApplication::setFont(previousFont_);
    // Taken down in the reverse order of SetUp: the font, then the document, then the base
    // fixture.
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  void OpenVariant(const FormVariant& variant) {
    doc_.CloseSource();
    // ASSERT in a helper leaves only the helper, so the caller has to look at HasFatalFailure()
    // before it goes on.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    // Closing the source and creating the objects anew leaves the old pointers behind, so the
    // three are fetched again before anything uses them.
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
    BuildFormVariant(variant);
  }
  // A sample of examples/ as File > Open loads it. Its special conditioning
  // screen is marked as after a structure change that moved every phase its
  // text could name, so that its note is laid out with the longest list.
  void OpenSample(const char* fileName) {
    doc_.CloseSource();
    // Load gives 0 on success; any other value stops here, before the pointers are fetched.
    ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/") + QLatin1String(fileName)), 0)
        << fileName;
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
    // Builds 2 x 32 names: p 0 to 25 give PHASEA to PHASEZ, and p 26 to 31 give PHASEA2 to
    // PHASEF2, then the same for MINSEC. Joined with commas they are the longest note the screen
    // has to hold.
    QStringList operands;
    for (const char* stem : {"PHASE", "MINSEC"})
      for (int p = 0; p < 32; ++p)
        operands << QLatin1String(stem) +
                        (p < 26 ? QString(QChar(u'A' + p)) : QString(QChar(u'A' + p - 26)) + u'2');
    nav_->SetScreenNotVisited(CVConditioning::kFormType, CDScreenNav::kReasonConditioningMoved,
                              {operands.join(QStringLiteral(", "))});
  }
  // The form of a form type as the edit mode shows it, or as printing makes it.
  std::unique_ptr<CVBaseFrm> Make(const FormTypeRow& row, bool forPrinting) {
    // Set before the form is made, because a form takes things such as its title from the
    // navigator's current screen.
    nav_->SetCurrentScreen(row.formType);
    std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(row.formType));
    form->ShowForm(forPrinting, 1);
    if (forPrinting) form->show();
    return form;
  }

  CJyxDoc doc_;
  QFont previousFont_;
};

TEST_F(FormLayoutTest, TheTextsOfEveryScreenFitTheirControlsBeyondTheListedFaults) {
  std::map<QString, Found> found;
  int formsMade = 0;
  int pagesChecked = 0;
  int controlsChecked = 0;
  std::set<int> formTypes;
  // The seven configurations, then the two samples that ship with the program
  // as an engineer opens them (their Pelican phase types, their names).
  std::vector<std::pair<QString, std::function<void()>>> configurations;
  for (const FormVariant& variant : FormVariants())
    configurations.emplace_back(QString::fromLatin1(variant.name),
                                [this, &variant] { OpenVariant(variant); });
  for (const char* sample : kSamples)
    configurations.emplace_back(QString::fromLatin1(sample), [this, sample] { OpenSample(sample); });
  for (const auto& [name, open] : configurations) {
    SCOPED_TRACE(name.toStdString());
    open();
    // Without a loaded configuration the forms below would work on stale pointers, so the whole
    // test stops.
    if (HasFatalFailure()) return;
    for (const FormTypeRow& row : ScreenFactory::Table()) {
      // A row without a create function has no form to measure.
      if (!row.create) continue;
      for (bool forPrinting : {false, true}) {
        std::unique_ptr<CVBaseFrm> form = Make(row, forPrinting);
        const QString where = name + (forPrinting ? QStringLiteral(" print") : QStringLiteral(" edit"));
        // Refers to the form and does not copy it, so the same function measures whichever page is
        // showing when it is called. VisitLaterPages calls it once for each page it turns to.
        const auto check = [&] {
          const LayoutReport report = CheckLayout(*form);
          ++pagesChecked;
          controlsChecked += report.controlsChecked;
          for (const LayoutFault& fault : report.faults) {
            // operator[] makes the entry at the first sight of a fault; later sightings only add
            // to where.
            Found& entry = found[KeyOf(row, fault)];
            if (!entry.where.contains(where)) entry.where << where;
            if (entry.detail.isEmpty()) entry.detail = fault.detail;
          }
        };
        check();
        VisitLaterPages(*form, row.formType, check);
        // The form goes, along with deletions still queued, before the next one is made, so that
        // widgets do not pile up over several hundred forms.
        form.reset();
        FlushDeletes();
        ++formsMade;
        formTypes.insert(row.formType);
      }
    }
  }
  std::cout << "[ layout   ] " << formTypes.size() << " form types x " << configurations.size()
            << " configurations x edit and print: " << formsMade << " forms, " << pagesChecked << " pages, "
            << controlsChecked << " texts measured, " << found.size() << " faults\n";

  // Written before the comparison, so the list is complete even when the checks below fail.
  if (const QByteArray out = qgetenv("JV_LAYOUT_FAULTS_OUT"); !out.isEmpty()) {
    QFile file(QString::fromLocal8Bit(out));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << "# Layout faults of the screens at the forms' font (Liberation Sans 9 pt), as\n"
              "# tests/forms/framework/FormLayoutTest.cpp finds them: one a line, the fault, a tab,\n"
              "# then the configurations that show it and its measurements. A screen laid out\n"
              "# anew takes its lines out; a new fault is never added here.\n";
    // The tab separates the key from the rest, and ReadKnownFaults cuts each line at that tab. The
    // two must be changed together, or no listed fault would match.
    for (const auto& [key, entry] : found)
      stream << key << '\t' << entry.where.join(QStringLiteral(", ")) << " | " << entry.detail << '\n';
  }

  const std::set<QString> known = ReadKnownFaults(QString::fromLatin1(kKnownFaults));
  ASSERT_TRUE(QFileInfo::exists(QString::fromLatin1(kKnownFaults)))
      << "no list of known faults at " << kKnownFaults;
  // Both loops use EXPECT, so one run reports all new and all vanished faults. The second loop
  // keeps the list from hiding a fault that was mended and later comes back.
  for (const auto& [key, entry] : found)
    EXPECT_TRUE(known.count(key)) << "new layout fault: " << key.toStdString() << " ("
                                  << entry.where.join(QStringLiteral(", ")).toStdString() << "; "
                                  << entry.detail.toStdString() << ")";
  for (const QString& key : known)
    EXPECT_TRUE(found.count(key)) << "fixed, take it out of " << kKnownFaults << ": " << key.toStdString();
}

// The Pelican sample's Phase Type and Conditions screen as the engineer
// sees it, for a person to look at (JV_SCREENSHOT_DIR).
TEST_F(FormLayoutTest, ScreenshotOfThePelicanSamplesPhaseTypeScreen) {
  const QString path = ScreenshotPath(QStringLiteral("pelican-sample-phase-type.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  OpenSample("PelicanCrossing.QSD");
  // Stays null if the table has no such row, and the assertion below then stops the test before
  // the pointer is used.
  const FormTypeRow* phaseType = nullptr;
  for (const FormTypeRow& row : ScreenFactory::Table())
    if (row.formType == CVPhaseTypeandCondition::kFormType) phaseType = &row;
  ASSERT_NE(phaseType, nullptr);
  std::unique_ptr<CVBaseFrm> form = Make(*phaseType, false);
  area_->show();
  form->show();
  // Lets the pending layout and paint events run, so that the picture shows the finished screen.
  QApplication::processEvents();
  ASSERT_TRUE(form->grab().save(path));
}

// ---- the checker itself, on a tree of plain widgets

struct TreeCase {
  const char* what;
  std::function<void(QWidget& root)> build;
  QStringList expected;  // LayoutFault::Line() of each fault, in order
};

TEST(LayoutCheck, FindsClippedTextOverlapsFrameCrossingsAndControlsOutsideTheirParent) {
  // The root owns each label and deletes it at the end of its case.
  const auto label = [](QWidget& root, int id, const QString& text, const QRect& at) {
    auto* control = new QLabel(text, &root);
    ControlId::Set(control, id);
    control->setGeometry(at);
    return control;
  };
  const TreeCase cases[] = {
      {"a text that fits",
       [&](QWidget& r) {
         label(r, 1, QStringLiteral("Phase"), {10, 10, 200, 20});
       },
       {}},
      {"a label too narrow for its text",
       [&](QWidget& r) {
         label(r, 2, QStringLiteral("Improved GA Appearance"), {10, 10, 60, 20});
       },
       {QStringLiteral("label 2 \"Improved GA Appearance\": text too wide")}},
      {"the last of four lines below the label",
       [&](QWidget& r) {
         // Four lines of text need more than 30 pixels of height. In the expected text the line
         // breaks appear as a backslash and an n, because a fault has to stay on one line of the
         // list.
         label(r, 3, QStringLiteral("Min\nGreen\nTime\n(s)"), {10, 10, 60, 30});
       },
       {QStringLiteral("label 3 \"Min\\nGreen\\nTime\\n(s)\": text too high")}},
      {"two labels whose texts run into each other",
       [&](QWidget& r) {
         // The rectangles cover 10 to 110 and 40 to 140 across, so the second text begins before
         // the first has ended.
         label(r, 4, QStringLiteral("MiscDFM"), {10, 10, 100, 20});
         label(r, 5, QStringLiteral("UTCSDE"), {40, 10, 100, 20});
       },
       {QStringLiteral("label 4 \"MiscDFM\": overlaps label 5 \"UTCSDE\"")}},
      {"a label on a group box's frame",
       [&](QWidget& r) {
         auto* group = new QGroupBox(QStringLiteral("Card"), &r);
         ControlId::Set(group, 6);
         // The group box spans 30 to 130 down, and the label at 120 with height 20 reaches 140, so
         // it crosses the bottom frame.
         group->setGeometry(10, 30, 200, 100);
         label(r, 7, QStringLiteral("Bulb"), {20, 120, 60, 20});
       },
       {QStringLiteral("label 7 \"Bulb\": lies on the frame or title of group box 6 \"Card\"")}},
      {"a check box whose caption is cut",
       [&](QWidget& r) {
         auto* box = new QCheckBox(QStringLiteral("Master Time Clock"), &r);
         ControlId::Set(box, 8);
         box->setGeometry(10, 10, 50, 20);
       },
       {QStringLiteral("check box 8 \"Master Time Clock\": text too wide")}},
      {"a button beyond the form's edge",
       [&](QWidget& r) {
         auto* button = new QPushButton(QStringLiteral("OK"), &r);
         ControlId::Set(button, 9);
         // 380 + 80 = 460, beyond the root's width of 400.
         button->setGeometry(380, 10, 80, 26);
       },
       {QStringLiteral("button 9 \"OK\": lies outside its parent")}},
      {"a radio button across the frame line drawn below a group box's title",
       [&](QWidget& r) {
         auto* group = new QGroupBox(QStringLiteral("Phase Type and Conditions"), &r);
         ControlId::Set(group, 12);
         group->setGeometry(3, 3, 390, 280);
         auto* radio = new QRadioButton(QStringLiteral("Phases A to P"), &r);
         ControlId::Set(radio, 11);
         // The radio starts at 19, well below the group box's top edge at 3. It still counts as a
         // fault, because the frame line is drawn beneath the title and runs through it.
         radio->setGeometry(15, 19, 117, 16);
       },
       {QStringLiteral(
           "radio 11 \"Phases A to P\": lies on the frame or title of group box 12 \"Phase Type and "
           "Conditions\"")}},
      {"a title box scrolled to the end of a title longer than the box",
       [&](QWidget& r) {
         auto* edit = new QLineEdit(&r);
         ControlId::Set(edit, 10);
         edit->setGeometry(10, 10, 99, 20);
         // setText() puts the cursor at the end, and a box narrower than its text scrolls to the
         // cursor, so the beginning is out of sight.
         edit->setText(QStringLiteral("Puffin crossing, nearside"));
       },
       {QStringLiteral("edit box 10 \"Puffin crossing, nearside\": shows only the tail of its text")}},
      {"a title box showing the start of a title longer than the box",
       [&](QWidget& r) {
         auto* edit = new QLineEdit(&r);
         edit->setGeometry(10, 10, 99, 20);
         edit->setText(QStringLiteral("Puffin crossing, nearside"));
         // The same text and width as above. With the cursor at 0 the box shows the start of the
         // title, which is accepted although the end is cut.
         edit->setCursorPosition(0);
       },
       {}},
  };
  const QFont before = QApplication::font();
  // Set before the widgets are made. The widths in the cases above are chosen for this font, and
  // another one could make a text fit or not.
  QApplication::setFont(FormsFont());
  for (const TreeCase& c : cases) {
    QWidget root;
    root.resize(400, 300);
    c.build(root);
    QStringList lines;
    // The loop refers to a data member of the temporary report, which keeps the whole report alive
    // to the end of the loop. An accessor function returning a reference would not ensure that.
    for (const LayoutFault& fault : CheckLayout(root).faults) lines << fault.Line();
    EXPECT_EQ(lines, c.expected) << c.what;
  }
  QApplication::setFont(before);
}

}  // namespace
