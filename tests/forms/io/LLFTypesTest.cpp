/*
 * Checks a form that edits eight LLF profiles against the data held by the CDLmu singleton. Its
 * controls are arranged as 34 tables with one entry per profile, so the tests address a control by
 * table and profile instead of by raw id. A typical test prepares stored values, lets Form() build
 * and load the screen, types into boxes and saves. It then compares the stored values, the changed
 * flag and the exact error text. Values meant to be seen at load must therefore be stored before
 * Form() first runs, directly or through Box() or Tick().
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "facilities/Lmu.h"
#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/io/LLFTypes.h"
#include "foundation/StringTable.h"
#include "support/TestFiles.h"

namespace {

using T = CVLLFTypes;

QString Text(int id) { return StringTable::Instance().Text(id); }
// Each profile's text starts with its own line, which ends in a line feed, then a line break.
QString Header(int profile) {
  // The profile number is the zero-based index, not a number counted from 1: an error in the third
  // profile gives "LLF Profile 2".
  return QStringLiteral("LLF Profile %1 has the following errors:\n\r\n").arg(profile);
}
QString Line(int id) { return Text(id) + "\r\n"; }
const QString kHeading = QStringLiteral("The following errors exist on this form:\r\n\r\n");

class LLFTypesTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    lmu_ = CDLmu::GetInstance();
  }
  // The form goes first, while the data it edits still exists; the singleton follows, so the next
  // test starts with a new one.
  void TearDown() override {
    form_.reset();
    CDLmu::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  // Builds and loads the form on first use and keeps it afterwards. After form_.reset() the next
  // call makes a new form, which reads the stored values again.
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  int Id(int table, int profile) {
    return T::Tables()[static_cast<std::size_t>(table)].ids[static_cast<std::size_t>(profile)];
  }
  // The cast result is dereferenced unchecked, so the table must be one of the text tables, those
  // before kFaultActionTable.
  QLineEdit& Box(int table, int profile) {
    return *qobject_cast<QLineEdit*>(Form().Control(Id(table, profile)));
  }
  // The counterpart for the check box tables, from kFaultActionTable onwards; a text table here
  // would dereference a null pointer.
  QCheckBox& Tick(int table, int profile) {
    return *qobject_cast<QCheckBox*>(Form().Control(Id(table, profile)));
  }

  std::unique_ptr<T> form_;
  CDLmu* lmu_ = nullptr;
};

TEST_F(LLFTypesTest, TheScreenFactoryMakesThisFormForFormType83) {
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(83));
  EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 274);
}

// Offsets 0, 1 and 2 from a base constant choose the table whose CDLmu member ends in Rs, As or
// Gs, so kDelayTable + 1 belongs to m_pDelayAs. The ids are spelled out because a run need not
// have a fixed step: the first volt table goes 1357, 1369, 1372, a step of 12 and then of 3.
TEST_F(LLFTypesTest, TheControlIdsFollowTheTemplateRuns) {
  const struct {
    int table;
    std::array<int, 8> ids;
  } cases[] = {
      {T::kNameTable, {1347, 1348, 1349, 1350, 1351, 1352, 1353, 1354}},
      {T::kBrightWattTable + 1, {1285, 1289, 1291, 1293, 1295, 1297, 1299, 1301}},
      {T::kBrightOhmTable + 2, {1303, 1309, 1315, 1321, 1327, 1333, 1339, 1345}},
      {T::kBrightmATable + 1, {1305, 1311, 1317, 1323, 1329, 1335, 1341, 1355}},
      {T::kBrightmATable + 2, {1306, 1312, 1318, 1324, 1330, 1336, 1342, 1356}},
      {T::kVoltTable, {1357, 1369, 1372, 1375, 1378, 1381, 1384, 1387}},
      {T::kDimWattTable, {1358, 1390, 1399, 1408, 1417, 1426, 1435, 1444}},
      {T::kDimmATable + 2, {1366, 1398, 1407, 1416, 1425, 1434, 1443, 1452}},
      {T::kConfirmTable + 2, {1479, 1482, 1485, 1488, 1491, 1494, 1497, 1500}},
      {T::kLLFOnlyTable, {3430, 3442, 3445, 3448, 3451, 3454, 3457, 3460}},
  };
  for (const auto& c : cases) EXPECT_EQ(T::Tables()[static_cast<std::size_t>(c.table)].ids, c.ids) << c.table;
  // Every one of the 272 ids is a control of its own kind on the template.
  std::set<int> seen;
  for (int t = 0; t < T::kTables; ++t)
    for (int p = 0; p < T::kProfiles; ++p) {
      const int id = Id(t, p);
      // insert reports false for an id already in the set, so a control listed in two tables fails
      // here with its id.
      EXPECT_TRUE(seen.insert(id).second) << id;
      QWidget* control = Form().Control(id);
      ASSERT_NE(control, nullptr) << id;
      // This pins the order of the tables that Box() and Tick() rely on: text boxes first, check
      // boxes from kFaultActionTable to the end.
      EXPECT_EQ(qobject_cast<QCheckBox*>(control) != nullptr, t >= T::kFaultActionTable) << id;
    }
  EXPECT_EQ(seen.size(), 272u);
  // Each control also has its own exchange field, so none is left out of loading and saving.
  EXPECT_EQ(Form().Exchange().Fields().size(), 272u);
}

TEST_F(LLFTypesTest, DefaultsShowAndAnUnchangedSaveStoresNothing) {
  for (int p = 0; p < T::kProfiles; ++p) {
    EXPECT_EQ(Box(T::kNameTable, p).text(), "");
    for (int a = 0; a < 3; ++a) {
      // The default text shows the format of each group: one decimal for watts, two for volts and
      // none for the whole numbers.
      EXPECT_EQ(Box(T::kBrightWattTable + a, p).text(), "0.0");
      EXPECT_EQ(Box(T::kDimWattTable + a, p).text(), "0.0");
      EXPECT_EQ(Box(T::kVoltTable + a, p).text(), "0.00");
      for (int t : {T::kBrightOhmTable, T::kBrightmATable, T::kDimOhmTable, T::kDimmATable, T::kDelayTable,
                    T::kConfirmTable})
        EXPECT_EQ(Box(t + a, p).text(), "0");
      EXPECT_FALSE(Tick(T::kFaultActionTable + a, p).isChecked());
      EXPECT_FALSE(Tick(T::kLLFOnlyTable + a, p).isChecked());
    }
  }
  EXPECT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  // After a save without errors the text is message 40404 alone, without the heading that error
  // lists start with.
  EXPECT_EQ(Form().m_strErrorText, Text(40404));
}

TEST_F(LLFTypesTest, TypedValuesAreNormalisedOrRefusedWithTheirGroupsMessage) {
  // The cases sit on the limits: 5999.9 watts passes and 6000.0 fails, 299.99 volts passes and
  // 300.00 fails, 65535 ohms passes and 65536 fails. A second decimal in a watt box is refused
  // rather than rounded, and an empty whole-number box is an error, not zero.
  const struct {
    int table;
    const char* typed;
    const char* shown;  // after a valid save, and as stored
    int message;        // 0 when valid
  } cases[] = {
      {T::kBrightWattTable, "5", "5.0", 0},
      {T::kDimWattTable + 2, ".5", "0.5", 0},
      {T::kBrightWattTable + 1, "5999.9", "5999.9", 0},
      {T::kBrightWattTable, "6000.0", nullptr, 42488},
      {T::kDimWattTable, "5.55", nullptr, 42488},
      {T::kBrightWattTable, "x", nullptr, 42488},
      {T::kVoltTable, "1.5", "1.50", 0},
      {T::kVoltTable + 1, "1", "1.00", 0},
      {T::kVoltTable + 2, "299.99", "299.99", 0},
      {T::kVoltTable, "300.00", nullptr, 42491},
      {T::kBrightOhmTable, "", nullptr, 42489},
      {T::kBrightOhmTable, "-1", nullptr, 42489},
      {T::kDimOhmTable + 1, "65536", nullptr, 42489},
      {T::kBrightOhmTable + 2, "65535", "65535", 0},
      {T::kDimmATable, "70000", nullptr, 42490},
      {T::kConfirmTable + 1, "", nullptr, 42493},
  };
  for (const auto& c : cases) {
    // Each case starts from default data, so an earlier value cannot affect the changed flag. The
    // form is dropped before the singleton, and lmu_ is fetched again because the old pointer is
    // dead after the delete.
    form_.reset();
    CDLmu::DeleteInstance();
    lmu_ = CDLmu::GetInstance();
    Box(c.table, 2).setText(QString::fromLatin1(c.typed));
    const bool valid = Form().SaveFrmData();
    EXPECT_EQ(valid, c.message == 0) << c.typed;
    if (c.message == 0) {
      EXPECT_EQ(Box(c.table, 2).text(), c.shown) << c.typed;
      EXPECT_TRUE(Form().IsDataChanged()) << c.typed;
      // The table entry holds a pointer to a CDLmu member, either a list of texts or an array of
      // numbers. Text tables must store the normalised string itself, so "5" is stored as "5.0";
      // number tables are compared as integers.
      const auto& member = T::Tables()[static_cast<std::size_t>(c.table)].member;
      if (const auto* texts = std::get_if<QStringList CDLmu::*>(&member))
        EXPECT_EQ((lmu_->**texts)[2], c.shown) << c.typed;
      else
        EXPECT_EQ((lmu_->*std::get<UIntArray CDLmu::*>(member))[2], QString::fromLatin1(c.shown).toUInt());
    } else {
      EXPECT_EQ(Form().m_strErrorText, kHeading + Header(2) + Line(c.message)) << c.typed;
      EXPECT_FALSE(Form().IsDataChanged());
    }
  }
}

// Text that is not a number is handled apart from range errors: message 40118 comes without a
// profile header, and the box goes back to the stored 120 instead of keeping "12a".
TEST_F(LLFTypesTest, LettersInAnIntegerBoxEndTheTextAndTheBoxShowsItsValueAgain) {
  lmu_->SetProfileValue(&CDLmu::m_pDelayAs, 4, 120);
  Box(T::kDelayTable + 1, 4).setText("12a");
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_EQ(Form().m_strErrorText, kHeading + Line(40118));
  EXPECT_EQ(Box(T::kDelayTable + 1, 4).text(), "120");
  // With a failing profile besides, the integer text stays after the blocks.
  Box(T::kDelayTable + 1, 4).setText("abc");
  Box(T::kConfirmTable, 6).setText("70000");
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_EQ(Form().m_strErrorText, kHeading + Header(6) + Line(42493) + Line(40118));
  // Neither failed save touched the stored delay.
  EXPECT_EQ(lmu_->GetProfileValue(&CDLmu::m_pDelayAs, 4), 120u);
}

// The delay is broken before the watts, but the watt message comes first: lines follow the fixed
// group order, not the order of editing.
TEST_F(LLFTypesTest, EachFailingProfileGivesItsOwnBlockInGroupOrder) {
  Box(T::kDelayTable, 3).setText("");
  Box(T::kDimWattTable + 2, 3).setText("6000");
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_EQ(Form().m_strErrorText, kHeading + Header(3) + Line(42488) + Line(42492));

  // Profile 3 is made valid again; otherwise its block would appear between those of profiles 1
  // and 5 below.
  Box(T::kDelayTable, 3).setText("0");
  Box(T::kDimWattTable + 2, 3).setText("0.0");
  // Profile 1 fails every group (the later fields of a group do not add lines).
  Box(T::kConfirmTable + 2, 1).setText("");
  Box(T::kDelayTable + 1, 1).setText("-5");
  Box(T::kVoltTable + 2, 1).setText("300");
  Box(T::kDimmATable, 1).setText("");
  Box(T::kBrightOhmTable, 1).setText("65536");
  Box(T::kDimOhmTable, 1).setText("65536");
  Box(T::kBrightWattTable, 1).setText("7000");
  Box(T::kDimWattTable, 1).setText("7000");
  // Profile 5 fails in the ohm group alone, so its block has one line and follows the block of
  // profile 1.
  Box(T::kBrightOhmTable, 5).setText("99999");
  const QStringList before = lmu_->m_pBrightWRs;
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_EQ(Form().m_strErrorText, kHeading + Header(1) + Line(42488) + Line(42489) + Line(42490) +
                                       Line(42491) + Line(42492) + Line(42493) + Header(5) + Line(42489));
  // One bad profile stops the whole save: nothing is stored, not even for the profiles without
  // errors.
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_EQ(lmu_->m_pBrightWRs, before);
  EXPECT_EQ(lmu_->GetProfileValue(&CDLmu::m_pBrightOhmRs, 5), 0u);
}

TEST_F(LLFTypesTest, OnlyTheChangedTableIsReplaced) {
  // A damaged shorter table is neither read nor written past its end.
  lmu_->m_pDelayRs.resize(5);
  lmu_->SetProfileValue(&CDLmu::m_pDelayRs, 4, 300);
  const UIntArray delays = lmu_->m_pDelayRs;
  // The table has entries 0 to 4 only. Profile 4 shows its stored 300, while profile 7 has no
  // entry and shows the default 0.
  EXPECT_EQ(Box(T::kDelayTable, 4).text(), "300");
  EXPECT_EQ(Box(T::kDelayTable, 7).text(), "0");
  Box(T::kNameTable, 7).setText("Ped LED");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  EXPECT_EQ(lmu_->GetProfileText(&CDLmu::m_pNames, 7), "Ped LED");
  // Comparing the whole array also checks its length: saving a name must not fill the table up to
  // eight entries.
  EXPECT_EQ(lmu_->m_pDelayRs, delays);
}

TEST_F(LLFTypesTest, ChangedFlagsAndNumbersAreStored) {
  // A flag is stored as 1 when its box is ticked, and both edits reach only the entry of their own
  // profile.
  Tick(T::kLLFOnlyTable + 2, 6).setChecked(true);
  Box(T::kBrightmATable + 1, 7).setText("450");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetProfileFlag(&CDLmu::m_pLLFOnlyGs, 6), 1);
  EXPECT_EQ(lmu_->GetProfileValue(&CDLmu::m_pBrightmAAs, 7), 450u);
  EXPECT_TRUE(Form().IsDataChanged());
}

TEST_F(LLFTypesTest, ANameThatWouldBreakTheListIsRefused) {
  // A comma, a tab and the text "**EOO" are each refused with the same message. Only the form is
  // renewed between the names, since a refused name leaves the stored list at eight empty strings.
  for (const char* name : {"a,b", "x\ty", "end**EOO"}) {
    form_.reset();
    Box(T::kNameTable, 2).setText(QString::fromLatin1(name));
    EXPECT_FALSE(Form().SaveFrmData()) << name;
    EXPECT_EQ(Form().m_strErrorText, kHeading + Header(2) + Line(92520)) << name;
    EXPECT_EQ(lmu_->m_pNames, QStringList(8, QString())) << name;
    EXPECT_FALSE(Form().IsDataChanged());
  }
}

TEST_F(LLFTypesTest, UndoShowsTheStoredValuesAgain) {
  lmu_->SetProfileText(&CDLmu::m_pBrightWAs, 1, "12.5");
  Box(T::kBrightWattTable + 1, 1).setText("99.0");
  Tick(T::kFaultActionTable, 0).setChecked(true);
  // Undo works on text boxes and check boxes alike: 99.0 gives way to the stored 12.5 and the tick
  // disappears, with no save in between.
  Form().Undo();
  EXPECT_EQ(Box(T::kBrightWattTable + 1, 1).text(), "12.5");
  EXPECT_FALSE(Tick(T::kFaultActionTable, 0).isChecked());
}

TEST_F(LLFTypesTest, PrintingPrintsOnePageOfTheStoredTextsWithoutChecking) {
  // "x" would fail validation as a watt value, so finding it on the printed page shows that stored
  // text is printed as it is.
  lmu_->m_pBrightWRs[0] = "x";
  lmu_->SetProfileText(&CDLmu::m_pNames, 0, "Red LED");
  EXPECT_EQ(Form().PreparePrintPage(0, false), 2);
  EXPECT_EQ(Form().PreparePrintPage(1, false), 2);
  Form().show();  // printing draws the visible controls
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("llf.pdf"));
  {
    QPdfWriter pdf(path);
    QPainter painter(&pdf);
    EXPECT_EQ(Form().PrintForm(&painter, QRect(0, 0, pdf.width(), pdf.height()), true, true), 0);
  }
  const QStringList sheets = PdfSheets(path);
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets[0].contains(QStringLiteral("Red LED")));
  // The word boundaries demand an "x" standing alone, so a letter inside some label cannot satisfy
  // the check.
  EXPECT_TRUE(sheets[0].contains(QRegularExpression(QStringLiteral("\\bx\\b"))));
  EXPECT_EQ(Box(T::kBrightWattTable, 0).text(), "x");
  EXPECT_FALSE(Form().m_strErrorText.contains(Text(42488)));  // no validation ran
  EXPECT_EQ(lmu_->m_pBrightWRs[0], "x");
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(LLFTypesTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("llf-profiles.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  area_->resize(1100, 760);
  area_->show();
  nav_->SetCurrentScreen(83);
  lmu_->SetProfileText(&CDLmu::m_pNames, 0, "Red LED 230V");
  lmu_->SetProfileText(&CDLmu::m_pBrightWRs, 0, "12.5");
  lmu_->SetProfileText(&CDLmu::m_pBDVoltRs, 0, "230.00");
  // The largest 32-bit unsigned value, ten digits long, shows whether the delay box is wide
  // enough.
  lmu_->SetProfileValue(&CDLmu::m_pDelayGs, 0, 4294967295u);
  lmu_->SetProfileFlag(&CDLmu::m_pLLFOnlyAs, 0, 1);
  Form().show();
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
