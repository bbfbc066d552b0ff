/*
 * Checks the extend all-red form by typing into its boxes, saving, and comparing the data object,
 * the I/O lines and the error text. Opening the form loads the boxes from the data, and
 * SaveFrmData both validates and stores, so tests that change the data directly open the form
 * again before looking at it. The data object is shared by all of a test's openings, which lets
 * one opening show what an earlier save left behind.
 */
#include <QCheckBox>
#include <functional>
#include <string>

#include "facilities/ExtendAllRed.h"
#include "forms/priority/ExtendAllRed.h"
#include "forms/priority/PriorityTestSupport.h"
#include "forms/timing/RecordedSignalNames.h"

namespace {

using T = CVExtendAllRed;

class ExtendAllRedTest : public PriorityFormTest<T> {
 public:
  void SetUp() override {
    PriorityFormTest<T>::SetUp();
    site_->SetExtendAllRedReqd(1);
    // Three streams make indexes 0 to 2 live; the tests use 5 and 6 as greyed streams.
    for (int s = 0; s < 3; ++s) ASSERT_TRUE(StructureChanger::AppendStream());
  }
  static CDExtendAllRed& Data() { return *CDExtendAllRed::GetInstance(); }
  QLineEdit& Ext(int stream) { return Box(T::kExtTimeIds[stream]); }
  QLineEdit& Max(int stream) { return Box(T::kMaxTimeIds[stream]); }
  // The unit counts from 1 here but from 0 in the data: Detector(4, 0) is the box for
  // m_assDet[3][0].
  QLineEdit& Detector(int unit, int k) { return Box(T::DetectorId(unit, k)); }
  QAbstractButton& Mode(int flag) { return Button(T::kModeIds[flag]); }
  // The section of the data as a save would write it now.
  std::string SavedSection() {
    const QByteArray text = doc_.SavedText();
    const qsizetype start = text.indexOf("[ExtendAllRed]\r\n");
    const qsizetype end = text.indexOf("**EOO\r\n", start);
    // A missing start or end gives an empty string, so callers must check for that first, or two
    // failed reads would compare as equal.
    return start < 0 || end < 0 ? std::string() : text.mid(start, end - start).toStdString();
  }
  // Counting, rather than finding the first match, tells a freed name (0) from a renamed one (1)
  // and would also expose a name held by two lines.
  static int LinesNamed(const QString& name) {
    int count = 0;
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (const CDInOut* line = Io().GetIOLine(n); line && line->GetName() == name) ++count;
    return count;
  }
};

TEST_F(ExtendAllRedTest, AnExtensionTimeIsStoredAsWholeSecondsAndEvenTenths) {
  // Two stages are told apart here. The filter drops characters while typing: the odd tenth of
  // "4.3" goes, leaving "4.", which is stored as 4 and 0. The range is checked only on saving:
  // "32" stays in the box but is refused, while "31.8" is stored as 31 and 8.
  const struct {
    const char* typed;
    const char* shown;  // after the filter
    int whole;          // stored; -1: refused with 40126
    int tenths;
  } cases[] = {
      {"4", "4", 4, 0},       {"31.8", "31.8", 31, 8},
      {"32", "32", -1, 0},    {"4.25", "4.2", 4, 2},
      {"4.3", "4.", 4, 0},    {".6", "0.6", 0, 6},
      {"4.0", "4.0", 4, 0},   {"", "", 0, 0},
      {"2a.4x", "2.4", 2, 4}, {"99999999999", "99999999999", -1, 0},
  };
  for (const auto& c : cases) {
    // The 9 and 6 match no accepted case as a pair, so a refused entry that still overwrote the
    // whole seconds would show.
    Data().SetExtInt(1, 9);
    Data().SetExtDec(1, 6);
    Open();
    // Selecting everything first makes the insert replace the loaded time instead of adding to it.
    Ext(1).selectAll();
    Ext(1).insert(c.typed);  // as the keyboard does
    EXPECT_EQ(Ext(1).text(), c.shown) << c.typed;
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.whole >= 0) << c.typed;
    if (c.whole < 0) {
      EXPECT_EQ(Errors(), Lines({Unit(40126, 1)})) << c.typed;
      EXPECT_EQ(Data().GetExtInt(1), 9) << c.typed;
      continue;
    }
    EXPECT_EQ(Data().GetExtInt(1), c.whole) << c.typed;
    EXPECT_EQ(Data().GetExtDec(1), c.tenths) << c.typed;
  }
}

// Tenths the box would not let the user type (an imported or hand-edited file
// reaches them) are kept as stored until the user changes that box.
TEST_F(ExtendAllRedTest, StoredTenthsAreKeptByteForByteUntilTheBoxIsChanged) {
  // The stored number is shown after the point as it is, not carried over: 3 with 12 tenths reads
  // "3.12", not "4.2".
  const struct {
    int tenths;
    const char* shown;
  } cases[] = {{0, "3.0"}, {5, "3.5"}, {9, "3.9"}, {12, "3.12"}, {99, "3.99"}};
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  for (const auto& c : cases) {
    Data().SetExtInt(0, 3);
    Data().SetExtDec(0, static_cast<std::uint8_t>(c.tenths));
    Data().SetExtInt(5, 1);  // a greyed stream
    Data().SetExtDec(5, static_cast<std::uint8_t>(c.tenths));
    const std::string before = SavedSection();
    // Guards the later comparison, which would pass on two empty strings.
    ASSERT_FALSE(before.empty());
    Open();
    EXPECT_EQ(Ext(0).text(), c.shown) << c.tenths;
    ASSERT_TRUE(form_->SaveFrmData()) << c.tenths << Errors().toStdString();
    EXPECT_FALSE(form_->IsDataChanged()) << c.tenths;
    EXPECT_EQ(SavedSection(), before) << c.tenths;
    ASSERT_TRUE(form_->SaveFrmData()) << c.tenths;  // a second store keeps it too
    EXPECT_EQ(Data().GetExtDec(0), c.tenths);

    // Changing one box releases only that stream's tenths: stream 0 becomes 4 and 2, while the
    // greyed stream 5 keeps its odd value through the same save.
    Ext(0).selectAll();
    Ext(0).insert("4.2");
    ASSERT_TRUE(form_->SaveFrmData()) << c.tenths;
    EXPECT_EQ(Data().GetExtInt(0), 4) << c.tenths;
    EXPECT_EQ(Data().GetExtDec(0), 2) << c.tenths;
    EXPECT_EQ(Data().GetExtDec(5), c.tenths);
  }
}

TEST_F(ExtendAllRedTest, AMaximumTimeMustBeAByteABlankBoxIsRefused) {
  Open();
  Max(2).setText("255");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Data().m_arMaxTime[2], 255);
  // Blank and 256 are both refused, and the errors come in stream order, 0 before 2, whatever
  // order the boxes were filled in. The 255 saved before stays in the data.
  Max(2).clear();
  Max(0).setText("256");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({Unit(40127, 0), Unit(40127, 2)}));
  EXPECT_EQ(Data().m_arMaxTime[2], 255);
}

TEST_F(ExtendAllRedTest, StreamsBeyondTheCountAreGreyedButCheckedAndWrittenBackUnchanged) {
  Data().SetExtInt(5, 7);
  Data().SetExtDec(5, 4);
  Data().SetARMaxTime(5, 9);
  Data().SetExtInt(1, 3);
  Data().SetExtDec(1, 5);  // odd: shown and kept as stored
  Open();
  for (int s = 0; s < T::kStreams; ++s) {
    EXPECT_EQ(Ext(s).isEnabled(), s < 3) << s;
    EXPECT_EQ(Max(s).isEnabled(), s < 3) << s;
  }
  EXPECT_EQ(Ext(5).text(), "7.4");
  EXPECT_EQ(Ext(1).text(), "3.5");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Data().GetExtDec(1), 5);
  EXPECT_EQ(Data().GetExtInt(5), 7);
  EXPECT_EQ(Data().GetExtDec(5), 4);
  EXPECT_EQ(Data().m_arMaxTime[5], 9);

  // A stored value out of range in a greyed stream is kept as it stands:
  // nobody could mend it on this screen. In a stream of the junction it is
  // refused.
  Data().SetExtInt(6, 40);
  Open();
  EXPECT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Data().GetExtInt(6), 40);
  // Stream 2 is the last live one. Stream 6 still holds its own 40, yet the expected error names
  // only stream 2.
  Data().SetExtInt(2, 40);
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({Unit(40126, 2)}));
}

TEST_F(ExtendAllRedTest, AModeBoxIsGreyedWithoutItsModeAndKeepsItsStoredState) {
  site_->SetMCReqd(0);
  site_->SetUTCReqd(1);
  site_->SetVAReqd(0);
  // The flag is set although manual mode is switched off, so the box must come up ticked and
  // greyed at once.
  Data().SetModeAutoMax(CDExtendAllRed::kManual, 1);
  Open();
  EXPECT_FALSE(Mode(CDExtendAllRed::kManual).isEnabled());
  EXPECT_TRUE(Mode(CDExtendAllRed::kManual).isChecked());
  EXPECT_FALSE(Mode(CDExtendAllRed::kVa).isEnabled());
  EXPECT_TRUE(Mode(CDExtendAllRed::kFixedTime).isEnabled());
  EXPECT_TRUE(Mode(CDExtendAllRed::kUtc).isEnabled());
  EXPECT_TRUE(Mode(CDExtendAllRed::kHurryCall).isEnabled());
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Data().m_modeAutoMax[CDExtendAllRed::kManual], 1);

  Mode(CDExtendAllRed::kUtc).setChecked(true);
  form_->Undo();  // a box ticked since the last store is cleared again
  EXPECT_FALSE(Mode(CDExtendAllRed::kUtc).isChecked());
  Mode(CDExtendAllRed::kFixedTime).setChecked(true);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Data().m_modeAutoMax[CDExtendAllRed::kFixedTime], 1);
  // A save that changes another mode must not clear the flag behind the greyed box.
  EXPECT_EQ(Data().m_modeAutoMax[CDExtendAllRed::kManual], 1);
}

TEST_F(ExtendAllRedTest, DetectorNamesAreCheckedOnceForEachRefusedName) {
  // A refused name gives one line each, even within one unit: "*SCR16" with " D2" gives two
  // identical lines for unit 4. References and plain names may be mixed, as "*2SCRT200" with "D7"
  // shows.
  const struct {
    const char* first;
    const char* second;
    int lines;  // of 40029 for unit 4
  } cases[] = {
      {"*SCR3", "", 0},     {"*2SCRT200", "D7", 0}, {"*SCR16", "", 1}, {" D1", "", 1},
      {"*SCR16", " D2", 2}, {"A,B", "", 1},         {"**EOO", "", 1},
  };
  for (const auto& c : cases) {
    Open();
    Detector(4, 0).setText(c.first);
    Detector(4, 6).setText(c.second);
    // Read anew in each round, because accepted cases store their names and so change what a
    // refused one must leave alone.
    const QString before = Data().m_assDet[3][0];
    EXPECT_EQ(form_->SaveFrmData(), c.lines == 0) << c.first;
    if (c.lines == 0) continue;
    QStringList lines;
    for (int i = 0; i < c.lines; ++i) lines << Unit(40029, 4);
    // The number of repeated lines varies by case, so the text is put together here: the heading,
    // then each line with its own line break.
    QString expected = LoadText(40310);
    for (const QString& line : lines) expected += line + "\r\n";
    EXPECT_EQ(Errors(), expected) << c.first;
    EXPECT_EQ(Data().m_assDet[3][0], before) << c.first;
  }
}

TEST_F(ExtendAllRedTest, ADetectorNameTakesAnInputLineRenamesItAndFreesIt) {
  Open();
  Detector(2, 3).setText("D1");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Data().m_assDet[1][3], "D1");
  EXPECT_EQ(LinesNamed("D1"), 1);
  EXPECT_TRUE(form_->IsDataChanged());
  Open();
  EXPECT_EQ(Detector(2, 3).text(), "D1");
  Detector(2, 3).setText("D2");
  ASSERT_TRUE(form_->SaveFrmData());
  // The line that held D1 must be renamed. Taking a second line for D2 would leave D1 counted as
  // 1.
  EXPECT_EQ(LinesNamed("D1"), 0);
  EXPECT_EQ(LinesNamed("D2"), 1);
  Open();
  Detector(2, 3).clear();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(LinesNamed("D2"), 0);
  EXPECT_EQ(Data().m_assDet[1][3], "");
  // Saving an opened form without edits must not count as a change, even after names have come and
  // gone.
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ExtendAllRedTest, AReferenceIsPassedAsTypedAndANameWithoutALineIsNotStored) {
  {
    // The recorder lives only in this block; the steps after it count real I/O lines and need the
    // real name change.
    RecordedSignalNames recorded;
    Open();
    Detector(3, 1).setText("*SCR3");
    ASSERT_TRUE(form_->SaveFrmData());
    ASSERT_EQ(recorded.Changes().size(), 1u);
    EXPECT_EQ(recorded.Changes()[0], (SignalNameCall{"", "*SCR3", 7, 2, 'I', false, false}));
    EXPECT_EQ(Data().m_assDet[2][1], "*SCR3");
  }
  Open();
  Detector(3, 1).setText("D1");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(LinesNamed("D1"), 1);

  // With no input line left, NEW1 cannot be placed. The save reports failure and leaves the name
  // out, but the maximum time typed alongside it is stored all the same.
  FillEveryInput();
  Open();
  Detector(5, 0).setText("NEW1");
  Max(0).setText("77");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLine("NEW1"));
  EXPECT_EQ(Data().m_assDet[4][0], "");
  EXPECT_EQ(Data().m_arMaxTime[0], 77);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(ExtendAllRedTest, WithoutTheFacilityTheFormWarnsAndStoresNothing) {
  site_->SetExtendAllRedReqd(0);
  Open();
  EXPECT_EQ(form_->TemplateId(), 178);
  Max(0).setText("12");
  Detector(1, 0).setText("D9");
  // Clearing after opening and typing ties the warning to the save itself.
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41805));
  // The save returned true, so success alone does not mean that anything was stored.
  EXPECT_EQ(Data().m_arMaxTime[0], 0);
  EXPECT_EQ(LinesNamed("D9"), 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ExtendAllRedTest, Screenshot) {
  Data().SetExtInt(0, 4);
  Data().SetExtDec(0, 2);
  Data().SetAssociatedDetector(0, 0, "D1");
  Open();
  SaveScreenshot("extend_all_red", 1000, 620);
}

}  // namespace
