/*
 * Tests the UTC and VA screens on which a phase gets its four demand and four extension input
 * names, sixteen phases to a page. One fixture serves both, with a Screen record supplying the
 * control ids and the choice of phase getters. A test makes the phases, opens a screen, types into
 * the boxes and saves; the save checks the names, passes name changes to the I/O lines and stores
 * the names in the phases. Tests that look at the I/O step, or want it out of the way, call
 * RecordChanges, which puts a recorder in place of the I/O object.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <set>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCSignals.h"
#include "forms/FormTestSupport.h"
#include "forms/framework/TextForm.h"
#include "forms/io/SignalNames.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "forms/timing/UTCDemandExtendData.h"
#include "forms/timing/VADemandExtendData.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kUtcNotEnabled = 41798;

// What tells the two screens apart in a test.
struct Screen {
  const char* name;
  std::uint16_t formType;
  // Rows run from 0 to 15 within a page, not over the phases. The ids come from functions because
  // they do not follow one regular pattern.
  int (*labelId)(int row);
  int (*demandId)(int row, int entry);
  int (*extendId)(int row, int entry);
  // Named after the first phase of the page: page 0 starts at A, page 1 at Q, the phase with index
  // 16.
  int pageAId;
  int pageQId;
  bool utc;
};
const Screen kUtc{"UTC",
                  CVUTCDemandExtendData::kFormType,
                  CVUTCDemandExtendData::RowLabelId,
                  CVUTCDemandExtendData::DemandId,
                  CVUTCDemandExtendData::ExtendId,
                  CVUTCDemandExtendData::kPageAId,
                  CVUTCDemandExtendData::kPageQId,
                  true};
const Screen kVa{"VA",
                 CVVADemandExtendData::kFormType,
                 CVVADemandExtendData::RowLabelId,
                 CVVADemandExtendData::DemandId,
                 CVVADemandExtendData::ExtendId,
                 CVVADemandExtendData::kPageAId,
                 CVVADemandExtendData::kPageQId,
                 false};

// One call of the I/O name change, as the recording stand-in saw it.
struct Call {
  QString oldName;
  QString newName;
  // 12 for a demand, 11 for an extension.
  int kind;
  // The phase, from 0, and not the entry: the second demand of phase C has index 2.
  int index;
  char letter;
  bool udPair;
  // Set when the new name was loaded into a different entry as the screen was filled, so the name
  // has moved between entries.
  bool moved;
  // Lets EXPECT_EQ compare whole vectors of calls.
  bool operator==(const Call&) const = default;
};
// GoogleTest finds this function by its name and argument type and uses it to show the calls when
// a comparison fails.
void PrintTo(const Call& c, std::ostream* os) {
  *os << '{' << c.oldName.toStdString() << " -> " << c.newName.toStdString() << ", kind " << c.kind
      << ", index " << c.index << ", '" << c.letter << "', " << c.udPair << ", moved " << c.moved << '}';
}

// Keeps the open form in form_ and remembers its Screen in screen_, from which the typing,
// clicking and Stored helpers take their ids and getters. Phases, rows and entries count from 0
// here, while the messages count entries from 1.
class DemandExtendTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
    site_->SetUTCReqd(1);
    area_->resize(1000, 700);
    // Drops anything the set-up itself may have reported.
    Ui().ClearRecord();
  }
  // Edit mode goes first and its deferred deletes are run at once, so that no form is left when
  // the document closes.
  void TearDown() override {
    editMode_.reset();
    FlushDeletes();
    form_.reset();
    // The recorder holds a pointer to this fixture and would dangle after the test, so it is taken
    // out here.
    SetSignalNameChangerForTests({});
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  static void MakePhases(int count) {
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  CVDemandExtendFrm& Open(const Screen& screen) {
    // The helpers below depend on this pointer. A test that starts edit mode itself has to set it
    // by hand.
    screen_ = &screen;
    form_.reset();
    form_.reset(dynamic_cast<CVDemandExtendFrm*>(ScreenFactory::Create(screen.formType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  // Looks in form_ alone, so it cannot be used for a form owned by edit mode.
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  void TypeDemand(int row, int entry, const QString& text) {
    Edit(screen_->demandId(row, entry))->setText(text);
  }
  void TypeExtend(int row, int entry, const QString& text) {
    Edit(screen_->extendId(row, entry))->setText(text);
  }
  QRadioButton* Button(int id) const { return qobject_cast<QRadioButton*>(form_->Control(id)); }
  void ClickPage(int page) { Button(page == 0 ? screen_->pageAId : screen_->pageQId)->click(); }
  // The names stored in the phase for the screen open.
  QString StoredDemand(int phase, int entry) const {
    const CDPhase* data = CDPhases::GetPhase(phase);
    const auto n = static_cast<std::uint8_t>(entry);
    return screen_->utc ? data->GetUTCDemInput(n) : data->GetVADemInput(n);
  }
  QString StoredExtend(int phase, int entry) const {
    const CDPhase* data = CDPhases::GetPhase(phase);
    const auto n = static_cast<std::uint8_t>(entry);
    return screen_->utc ? data->GetUTCExtInput(n) : data->GetVAExtInput(n);
  }
  // Takes the screen as an argument, since it is mostly needed before one is open. It writes
  // straight to the phase: no check of the name and no I/O line is involved.
  void StoreDemand(const Screen& screen, int phase, int entry, const QString& name) {
    CDPhase* data = CDPhases::GetPhase(phase);
    const auto n = static_cast<std::uint8_t>(entry);
    ASSERT_EQ(screen.utc ? data->SetUTCDemInput(n, name) : data->SetVADemInput(n, name), 0);
  }
  // Records every I/O name change in place of the I/O object; names in `refuse` are refused.
  void RecordChanges(QStringList refuse = {}) {
    SetSignalNameChangerForTests([this, refuse](const QString& oldName, const QString& newName, int kind,
                                                int index, char letter, bool udPair,
                                                bool moved) -> std::uint8_t {
      calls_.push_back({oldName, newName, kind, index, letter, udPair, moved});
      return refuse.contains(newName) ? 255 : 0;
    });
  }
  // The calls that changed a name.
  std::vector<Call> Changes() const {
    std::vector<Call> changes;
    for (const Call& c : calls_)
      if (c.oldName != c.newName) changes.push_back(c);
    return changes;
  }
  static CDInputsOutputs& Io() { return *CDInputsOutputs::GetInstance(); }
  static void NameEveryFreeInput() {
    for (int n = 0; n < Io().GetNumIOLines(); ++n) {
      CDInOut* line = Io().GetIOLine(n);
      if (line && line->IsType('I') && line->GetName().isEmpty()) {
        ASSERT_TRUE(line->SetName(QStringLiteral("BUSY%1").arg(n)));
        line->SetRequired(1);
      }
    }
  }
  QString Errors() const { return form_->m_strErrorText; }
  // Prints the page prepared last on a picture; non-zero when a page follows.
  int PrintOnImage() {
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    return form_->PrintForm(&painter, QRect(0, 0, 1200, 900), true, true);
  }
  // Builds one line of the error text. The entry counts from 1, so row 2, entry 1 on page 0 is
  // reported as phase C, entry 2.
  static QString Line(int id, const char* phase, int entry) {
    return FormatText(LoadText(id), {QString::fromLatin1(phase), entry}) + QStringLiteral("\r\n");
  }

  void CheckNoFreeInput(const Screen& screen);

  CJyxDoc doc_;
  std::unique_ptr<CVDemandExtendFrm> form_;
  // Points at a Screen with static lifetime, so it stays valid when the form is replaced.
  const Screen* screen_ = &kVa;
  std::vector<Call> calls_;
};

// ---------------------------------------------------------------- paging

TEST_F(DemandExtendTest, UpToSixteenPhasesTheSecondPageIsDisabledAndOnePageIsPrinted) {
  MakePhases(16);
  for (const Screen* screen : {&kUtc, &kVa}) {
    Open(*screen);
    EXPECT_FALSE(Button(screen->pageQId)->isEnabled()) << screen->name;
    EXPECT_TRUE(Button(screen->pageAId)->isChecked());
    for (int row = 0; row < 16; ++row) EXPECT_TRUE(Edit(screen->demandId(row, 3))->isEnabled()) << row;
    EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
    EXPECT_EQ(PrintOnImage(), 0) << "no page follows";
  }
  nav_->SetCurrentScreen(kVa.formType);
  form_.reset();
  QTemporaryDir folder;
  EXPECT_EQ(PrintCurrentScreen(folder.filePath(QStringLiteral("va.pdf")), false).size(), 1);
}

// Phase 17 has index 16 and is row 0 of page 1. The labels run on past Z: row 9 is Z with index
// 25, row 10 is A2, and row 15 is F2 with index 31.
TEST_F(DemandExtendTest, WithSeventeenPhasesPageOneShowsRowQInUseAndTheOtherRowsLabelledButDisabled) {
  MakePhases(17);
  for (const Screen* screen : {&kUtc, &kVa}) {
    Open(*screen);
    ASSERT_TRUE(Button(screen->pageQId)->isEnabled()) << screen->name;
    ClickPage(1);
    EXPECT_EQ(form_->CurrentPage(), 1);
    EXPECT_TRUE(Button(screen->pageQId)->isChecked());
    EXPECT_FALSE(Button(screen->pageAId)->isChecked());
    EXPECT_EQ(Edit(screen->labelId(0))->text(), "Q");
    EXPECT_EQ(Edit(screen->labelId(1))->text(), "R");
    EXPECT_EQ(Edit(screen->labelId(15))->text(), "F2");
    for (int n = 0; n < 4; ++n) {
      EXPECT_TRUE(Edit(screen->demandId(0, n))->isEnabled());
      EXPECT_TRUE(Edit(screen->extendId(0, n))->isEnabled());
    }
    EXPECT_TRUE(Edit(screen->labelId(0))->isEnabled());
    for (int row = 1; row < 16; ++row) {
      EXPECT_FALSE(Edit(screen->labelId(row))->isEnabled()) << row;
      for (int n = 0; n < 4; ++n) {
        EXPECT_FALSE(Edit(screen->demandId(row, n))->isEnabled()) << row;
        EXPECT_FALSE(Edit(screen->extendId(row, n))->isEnabled()) << row;
      }
    }
  }
}

// The form belongs to edit mode here and form_ stays empty, hence the local lambda in place of
// Edit. Turning the page runs the checks first, and a failure puts the radio buttons back to the
// page that is still shown.
TEST_F(DemandExtendTest, AnErrorOnPageZeroKeepsThePageAndOpensTheErrorsWindow) {
  MakePhases(17);
  StartEditOn(kVa.formType);
  screen_ = &kVa;
  auto* form = dynamic_cast<CVDemandExtendFrm*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  auto edit = [form](int id) { return qobject_cast<QLineEdit*>(form->Control(id)); };
  edit(kVa.demandId(2, 1))->setText(QStringLiteral(" DET"));
  // A valid name beside the bad one; it adds no line to the error text.
  edit(kVa.demandId(0, 0))->setText(QStringLiteral("DET1"));
  qobject_cast<QRadioButton*>(form->Control(kVa.pageQId))->click();
  EXPECT_EQ(form->CurrentPage(), 0);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form->Control(kVa.pageAId))->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(form->Control(kVa.pageQId))->isChecked());
  EXPECT_EQ(edit(kVa.labelId(0))->text(), "A");
  EXPECT_EQ(edit(kVa.demandId(2, 1))->text(), " DET") << "what was typed stays";
  EXPECT_EQ(form->m_strErrorText, LoadText(40310) + Line(40452, "C", 2));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  g_pErrorsWindow->close();

  edit(kVa.demandId(2, 1))->setText(QStringLiteral("DET"));
  qobject_cast<QRadioButton*>(form->Control(kVa.pageQId))->click();
  EXPECT_EQ(form->CurrentPage(), 1);
  // Once the checks pass, this text replaces the list of errors.
  EXPECT_EQ(form->m_strErrorText, LoadText(40404));
  EXPECT_EQ(edit(kVa.labelId(0))->text(), "Q");
}

// The choice is made for the screen as a whole: a single name at phase Q, on page 1, brings page 0
// onto paper as well, although that page is empty.
TEST_F(DemandExtendTest, RequiredDataOnlyPrintsNothingWithoutNamesAndBothPagesWithOne) {
  MakePhases(17);
  Open(kVa);
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(2, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  EXPECT_EQ(PrintOnImage(), 1) << "page 1 follows past 16 phases";

  // Index 16 is phase Q, row 0 of page 1, and entry 3 is its last box.
  StoreDemand(kVa, 16, 3, QStringLiteral("QDET"));
  form_.reset();
  nav_->SetCurrentScreen(kVa.formType);
  QTemporaryDir folder;
  const QStringList sheets = PrintCurrentScreen(folder.filePath(QStringLiteral("va.pdf")), true);
  ASSERT_EQ(sheets.size(), 2);
  EXPECT_FALSE(sheets[0].contains(QStringLiteral("QDET")));
  EXPECT_TRUE(sheets[1].contains(QStringLiteral("QDET"))) << sheets[1].toStdString();
}

// ---------------------------------------------------------------- checks

TEST_F(DemandExtendTest, NamesAreCheckedEntryByEntryDemandBeforeExtension) {
  struct Case {
    const Screen* screen;
    bool demand;
    const char* typed;
    int message;  // 0: passes
  };
  // A bad character gives 40452 for a demand and 40451 for an extension. On the UTC screen a
  // well-formed name that is no control bit gives 40455 or 40456. The character check comes first:
  // a blank before GO gives 40452, not 40455. A leading # is left out of the lookup, so #GO passes
  // as GO.
  const Case cases[] = {
      {&kVa, true, " DET", 40452},    {&kVa, false, " DET", 40451},  {&kVa, true, "DET\x01", 40452},
      {&kVa, true, "*SCR15", 0},      {&kVa, true, "*SCR16", 40452}, {&kVa, true, "*1SCRT255", 0},
      {&kVa, true, "#", 0},           {&kVa, true, "#DET1", 0},      {&kVa, true, "A,B", 40452},
      {&kVa, false, "X**EOO", 40451}, {&kVa, true, "X**EOO", 40452}, {&kUtc, true, "STOP", 40455},
      {&kUtc, false, "STOP", 40456},  {&kUtc, true, "#GO", 0},       {&kUtc, false, "#GO", 0},
      {&kUtc, true, "GO", 0},         {&kUtc, true, "#STOP", 40455}, {&kUtc, true, " GO", 40452},
      {&kUtc, true, "#A,B", 40452},   {&kUtc, false, "GO,", 40451},  {&kUtc, true, "*SCR1", 40455},
  };
  MakePhases(2);
  // With a control bit named, STOP is refused on the UTC screen; tests that name no bit can save
  // other names there.
  CDUTCSignals::GetInstance()->SetControlBitName(0, 3, QStringLiteral("GO"));
  RecordChanges();
  for (const Case& c : cases) {
    Open(*c.screen);
    const QString typed = QString::fromLatin1(c.typed);
    c.demand ? TypeDemand(0, 0, typed) : TypeExtend(0, 0, typed);
    const bool saved = form_->SaveFrmData();
    const QString where = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.screen->name), typed);
    if (c.message == 0) {
      EXPECT_TRUE(saved) << where.toStdString() << Errors().toStdString();
      EXPECT_EQ(c.demand ? StoredDemand(0, 0) : StoredExtend(0, 0), typed) << where.toStdString();
    } else {
      EXPECT_FALSE(saved) << where.toStdString();
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message, "A", 1)) << where.toStdString();
      EXPECT_EQ(StoredDemand(0, 0), QString()) << where.toStdString();
      EXPECT_EQ(StoredExtend(0, 0), QString()) << where.toStdString();
    }
    // Empties the entries again, because the next case may use the other screen or box and expects
    // to start from nothing.
    StoreDemand(*c.screen, 0, 0, QString());
    CDPhases::GetPhase(0)->SetVAExtInput(0, QString());
    CDPhases::GetPhase(0)->SetUTCExtInput(0, QString());
  }
}

// The names are typed extension first, yet the demand's line comes first in the error text. Row 15
// of page 1 is phase index 31, hence F2. An entry adds one line, however many bad characters it
// has.
TEST_F(DemandExtendTest, EveryPhaseIsCheckedAndEachFailingEntryAddsItsLine) {
  MakePhases(32);
  Open(kVa);
  TypeExtend(1, 3, QStringLiteral("*RGH99"));
  TypeDemand(1, 0, QStringLiteral(" X"));
  ClickPage(1);  // page 0 is refused
  EXPECT_EQ(form_->CurrentPage(), 0);
  // The page turns only after both bad names are gone.
  TypeExtend(1, 3, QString());
  TypeDemand(1, 0, QString());
  ClickPage(1);
  ASSERT_EQ(form_->CurrentPage(), 1);
  TypeExtend(15, 3, QStringLiteral("A B,"));
  TypeDemand(15, 1, QStringLiteral("\tX"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40452, "F2", 2) + Line(40451, "F2", 4));
}

TEST_F(DemandExtendTest, NamesTypedInLowerCaseAreStoredInUpperCase) {
  MakePhases(1);
  RecordChanges();
  for (const Screen* screen : {&kUtc, &kVa}) {
    Open(*screen);
    // setText sends no key events, so the change to upper case cannot depend on keys being
    // pressed.
    TypeDemand(0, 1, QStringLiteral("det1"));
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    EXPECT_EQ(StoredDemand(0, 1), "DET1") << screen->name;
  }
}

// The first name would fail the character check on an enabled screen. That the save returns true
// with the no-error text shows that the checks were skipped, and the good name is dropped as well.
TEST_F(DemandExtendTest, WithUtcOffTheUtcScreenWarnsAndChecksAndStoresNothing) {
  MakePhases(1);
  site_->SetUTCReqd(0);
  Open(kUtc);
  TypeDemand(0, 0, QStringLiteral(" BAD"));
  TypeDemand(0, 1, QStringLiteral("GOOD"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kUtcNotEnabled));
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_EQ(StoredDemand(0, 1), QString());
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- the I/O lines

TEST_F(DemandExtendTest, AnUnlatchedVaDemandKeepsItsHashWhileItsLineCarriesTheName) {
  MakePhases(2);
  Open(kVa);
  TypeDemand(0, 0, QStringLiteral("#DET1"));
  TypeDemand(1, 0, QStringLiteral("#"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(StoredDemand(0, 0), "#DET1");
  EXPECT_EQ(StoredDemand(1, 0), "#");
  EXPECT_NE(Io().FindIOLine(QStringLiteral("DET1")), nullptr);
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("#DET1")), nullptr);
  EXPECT_NE(Io().FindIOLine(QStringLiteral("#")), nullptr) << "a lone # is a name of its own";
  EXPECT_TRUE(form_->IsDataChanged());
}

// Old names come from the phase at the time of saving, while the moved flag is judged by the names
// loaded when the screen was filled. Entry A1 therefore goes from D9 to D1 without a move, D1
// being its own loaded name. Entry B1 goes from #D2 to #D1, is passed on as D2 to D1, and counts
// as moved because A1 had loaded D1.
TEST_F(DemandExtendTest, TheRecordedChangesShowKindsIndexesHashesAndTheMovedNameFlag) {
  MakePhases(3);
  StoreDemand(kVa, 0, 0, QStringLiteral("D1"));
  StoreDemand(kVa, 1, 0, QStringLiteral("#D2"));
  RecordChanges();
  Open(kVa);
  // After the screen was filled, entry A1 is changed elsewhere.
  StoreDemand(kVa, 0, 0, QStringLiteral("D9"));
  TypeDemand(0, 0, QStringLiteral("D1"));    // its own loaded name: no move
  TypeDemand(1, 0, QStringLiteral("#D1"));   // the loaded name of A1: moved
  TypeDemand(2, 1, QStringLiteral("#NEW"));  // a new unlatched demand
  TypeExtend(2, 3, QStringLiteral("#X"));    // an extension goes whole
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  const std::vector<Call> expected{{"D9", "D1", 12, 0, 'I', false, false},
                                   {"D2", "D1", 12, 1, 'I', false, true},
                                   {"", "NEW", 12, 2, 'I', false, false},
                                   {"", "#X", 11, 2, 'I', false, false}};
  EXPECT_EQ(Changes(), expected);
  // Three phases with four demands and four extensions give 24 calls, of which four changed a
  // name.
  EXPECT_EQ(calls_.size(), 3u * 8u) << "every entry of every phase goes to the I/O object";
  EXPECT_EQ(StoredDemand(1, 0), "#D1");
  EXPECT_EQ(StoredDemand(2, 1), "#NEW");
  EXPECT_EQ(StoredExtend(2, 3), "#X");
}

// The extension #EX passes because EX is a control bit, but it reaches the I/O line and the phase
// with its #. The demand #DX is passed on as DX.
TEST_F(DemandExtendTest, TheUtcScreenStripsAnExtensionsHashOnlyForItsChecks) {
  MakePhases(1);
  // Without this setting the UTC screen makes no I/O calls and there would be nothing to record.
  site_->SetFreestandingOTUReqd(1);
  CDUTCSignals::GetInstance()->SetControlBitName(0, 0, QStringLiteral("DX"));
  CDUTCSignals::GetInstance()->SetControlBitName(0, 1, QStringLiteral("EX"));
  RecordChanges();
  Open(kUtc);
  TypeDemand(0, 0, QStringLiteral("#DX"));
  TypeExtend(0, 0, QStringLiteral("#EX"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  const std::vector<Call> expected{{"", "DX", 12, 0, 'I', false, false},
                                   {"", "#EX", 11, 0, 'I', false, false}};
  EXPECT_EQ(Changes(), expected);
  EXPECT_EQ(StoredExtend(0, 0), "#EX");
}

// The names still reach the phases and set the changed flag; just the I/O step is left out.
TEST_F(DemandExtendTest, WithoutAFreeStandingOtuTheUtcScreenChangesNoIOLine) {
  MakePhases(2);
  RecordChanges();
  Open(kUtc);
  TypeDemand(0, 0, QStringLiteral("GO"));
  TypeExtend(1, 2, QStringLiteral("EXT"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(StoredDemand(0, 0), "GO");
  EXPECT_EQ(StoredExtend(1, 2), "EXT");
  EXPECT_TRUE(form_->IsDataChanged());
}

// Works on the real I/O object, as no recorder is set.
TEST_F(DemandExtendTest, ClearingANameRemovesItsUseOfTheLine) {
  MakePhases(1);
  // Needed for the UTC pass of the loop; without it that screen would give no line the name.
  site_->SetFreestandingOTUReqd(1);
  for (const Screen* screen : {&kVa, &kUtc}) {
    Open(*screen);
    TypeDemand(0, 2, QStringLiteral("DET7"));
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    const CDInOut* line = Io().FindIOLine(QStringLiteral("DET7"));
    ASSERT_NE(line, nullptr) << screen->name;
    EXPECT_TRUE(line->IsUsed());
    // The screen is opened afresh so that DET7 is a loaded name when it is cleared.
    Open(*screen);
    TypeDemand(0, 2, QString());
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    EXPECT_EQ(StoredDemand(0, 2), QString());
    EXPECT_EQ(Io().FindIOLine(QStringLiteral("DET7")), nullptr) << screen->name;
  }
}

// With every input line named, two new names are refused and listed; the
// entries after them that need no new line are still stored.
void DemandExtendTest::CheckNoFreeInput(const Screen& screen) {
  MakePhases(2);
  // Makes the UTC screen use I/O lines as well, so that it too can run out of them.
  site_->SetFreestandingOTUReqd(1);
  Open(screen);
  TypeDemand(1, 0, QStringLiteral("OLD"));
  TypeDemand(1, 1, QStringLiteral("R1"));
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // Has to come after the first save, which gives OLD and R1 their lines.
  NameEveryFreeInput();
  Open(screen);
  TypeDemand(0, 0, QStringLiteral("N1"));
  TypeExtend(0, 3, QStringLiteral("N2"));
  TypeDemand(1, 0, QString());
  TypeDemand(1, 1, QStringLiteral("R2"));
  EXPECT_FALSE(form_->SaveFrmData()) << screen.name;
  // The refused names share one message, separated by a blank, and do not get a line each.
  EXPECT_EQ(Errors(), LoadText(40310) + FormatText(LoadText(40028), {QStringLiteral("N1 N2")}) + "\r\n");
  EXPECT_EQ(StoredDemand(0, 0), QString());
  EXPECT_EQ(StoredExtend(0, 3), QString());
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("N1")), nullptr);
  EXPECT_EQ(StoredDemand(1, 0), QString()) << "the cleared name is stored";
  EXPECT_EQ(Io().FindIOLine(QStringLiteral("OLD")), nullptr);
  EXPECT_EQ(StoredDemand(1, 1), "R2");
  EXPECT_NE(Io().FindIOLine(QStringLiteral("R2")), nullptr);
}

TEST_F(DemandExtendTest, VaNamesThatFindNoFreeInputAreListedAndTheOthersStayStored) { CheckNoFreeInput(kVa); }

TEST_F(DemandExtendTest, UtcNamesThatFindNoFreeInputAreListedAndTheOthersStayStored) {
  CheckNoFreeInput(kUtc);
}

// The stored name has a #, so this also shows that old and new name are stripped alike; otherwise
// #D2 would be reported as a change to D2.
TEST_F(DemandExtendTest, AnUnchangedSaveLeavesTheChangedFlagClear) {
  MakePhases(2);
  StoreDemand(kVa, 1, 2, QStringLiteral("#D2"));
  RecordChanges();
  Open(kVa);
  EXPECT_EQ(Edit(kVa.demandId(1, 2))->text(), "#D2");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_TRUE(Changes().empty());
}

TEST_F(DemandExtendTest, UndoShowsTheStoredNamesAgainOnThePageShown) {
  MakePhases(20);
  // Phase index 17 is R, row 1 of page 1, so the reload has to use the offset of the page shown.
  StoreDemand(kVa, 17, 0, QStringLiteral("R0"));
  Open(kVa);
  ClickPage(1);
  TypeDemand(1, 0, QStringLiteral("CHANGED"));
  form_->Undo();
  EXPECT_EQ(form_->CurrentPage(), 1);
  EXPECT_EQ(Edit(kVa.demandId(1, 0))->text(), "R0");
}

// ---------------------------------------------------------------- control ids

TEST_F(DemandExtendTest, TheIrregularVaIdsOfRowsZeroAndOne) {
  const int demands[2][4] = {{2402, 2418, 2419, 2420}, {2403, 2427, 2428, 2429}};
  for (int row = 0; row < 2; ++row)
    for (int n = 0; n < 4; ++n) EXPECT_EQ(CVVADemandExtendData::DemandId(row, n), demands[row][n]);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(CVVADemandExtendData::ExtendId(0, n), 2421 + n);
  EXPECT_EQ(CVVADemandExtendData::RowLabelId(1), 2401);
  EXPECT_EQ(CVVADemandExtendData::RowLabelId(2), 2430);
  EXPECT_EQ(CVVADemandExtendData::ExtendId(15, 3), 2545);
  EXPECT_EQ(CVUTCDemandExtendData::DemandId(15, 2), 1882);
  EXPECT_EQ(CVUTCDemandExtendData::ExtendId(15, 3), 1466);
}

// Each box gets a name made of its kind, phase and entry, such as D31N3, so a box wired to the
// wrong place shows up as a wrong name. Page 0 is typed first and must survive the turn to page 1,
// because one save stores both pages.
TEST_F(DemandExtendTest, EachOfTheBoxesOfBothPagesLandsInItsOwnPhaseAndEntry) {
  MakePhases(32);
  RecordChanges();
  const auto name = [](char kind, int phase, int n) {
    return QStringLiteral("%1%2N%3").arg(QLatin1Char(kind)).arg(phase).arg(n);
  };
  for (const Screen* screen : {&kUtc, &kVa}) {
    Open(*screen);
    // Page 1 inserts the same ids again, which leaves the set as it is, since the two pages share
    // their controls.
    std::set<int> ids{screen->pageAId, screen->pageQId};
    for (int page = 0; page < 2; ++page) {
      ClickPage(page);
      ASSERT_EQ(form_->CurrentPage(), page) << Errors().toStdString();
      for (int row = 0; row < 16; ++row) {
        ids.insert(screen->labelId(row));
        for (int n = 0; n < 4; ++n) {
          ids.insert(screen->demandId(row, n));
          ids.insert(screen->extendId(row, n));
          TypeDemand(row, n, name('D', page * 16 + row, n));
          TypeExtend(row, n, name('E', page * 16 + row, n));
        }
      }
    }
    // Two page buttons and sixteen rows of one label, four demands and four extensions make 146.
    // An id used twice would make the set smaller.
    EXPECT_EQ(ids.size(), 2u + 16u * 9u) << screen->name << ": every control has an id of its own";
    ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
    for (int phase = 0; phase < 32; ++phase)
      for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(StoredDemand(phase, n), name('D', phase, n)) << screen->name;
        EXPECT_EQ(StoredExtend(phase, n), name('E', phase, n)) << screen->name;
      }
  }
}

// A picture of the VA screen with 17 phases on its second page, when JV_SCREENSHOT_DIR names a folder.
TEST_F(DemandExtendTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("VADemandExtendData.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakePhases(17);
  // The names go in before the form opens, so that it shows them. Index 16 is phase Q, the one row
  // in use on the page pictured.
  StoreDemand(kVa, 16, 0, QStringLiteral("#DQ1"));
  StoreDemand(kVa, 16, 1, QStringLiteral("DQ2"));
  CDPhases::GetPhase(16)->SetVAExtInput(0, QStringLiteral("XQ1"));
  nav_->SetCurrentScreen(kVa.formType);
  area_->show();
  Open(kVa).show();
  ClickPage(1);
  // Runs the outstanding paint events, so that the picture shows page 1 as drawn.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
