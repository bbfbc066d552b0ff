/*
 * Checks the crossing input, output and link screen, which has a column of names and times for
 * each stream and one kerbside mat test output for the whole site. SaveFrmData checks the columns
 * of the streams in use, then stores the values and gives, renames or frees the lines that the
 * names need. A name beginning with an asterisk is a reference and takes no line. Streams, control
 * bit names and firmware are set before Open, which fills the boxes and decides which can be
 * edited.
 */
#include "forms/priority/PelPufToucIO.h"

#include "forms/priority/CrossingTestSupport.h"
#include "forms/timing/RecordedSignalNames.h"

namespace {

using T = CVPelPufToucIO;

class PelPufToucIOTest : public CrossingFormTest<T> {
 public:
  // Works for greyed columns too: setText changes a disabled box, which the tests use to put text
  // where a user could not type.
  QLineEdit& Cell(T::Row row, int stream) { return Box(T::BoxId(row, stream)); }
  QLineEdit& Mat() { return Box(T::kKerbsideMatId); }
  // A PV entry has to be the name of a control bit, so a test names one before it expects an entry
  // to be accepted. A failed assertion here only leaves this helper; the test goes on.
  static void NameControlBit(int word, int bit, const QString& name) {
    ASSERT_TRUE(CDUTCSignals::GetInstance()->SetControlBitName(word, bit, name));
  }
};

// Of three streams only stream 1 is standalone. The greyed columns 0 and 2 must show their stored
// values and come through the save unchanged.
TEST_F(PelPufToucIOTest, OnlyStandaloneColumnsCanBeEditedButEveryStreamInUseIsCheckedAndStored) {
  MakeStreams(3, {1});
  Stream(0).SetPVIOWindowTime(17);
  // The value comes first and the index second: 9 goes to index 2, which the LKO row shows.
  Stream(0).SetPV1Time(9, 2);
  Stream(2).SetPV1IONames("*SCR4");
  Stream(2).SetPV1Time(4, 0);
  Open();
  for (int s = 0; s < T::kStreams; ++s)
    for (int r = 0; r < T::kRows; ++r)
      EXPECT_EQ(Cell(static_cast<T::Row>(r), s).isEnabled(), s == 1) << "stream " << s << " row " << r;
  EXPECT_TRUE(Mat().isEnabled());
  EXPECT_EQ(Cell(T::kUIE, 0).text(), "17");
  EXPECT_EQ(Cell(T::kLKO, 0).text(), "9");
  EXPECT_EQ(Cell(T::kPV1, 2).text(), "*SCR4");
  // Columns past the streams in use take no part: nothing in them is checked.
  Cell(T::kUIE, 5).setText("999");
  Cell(T::kPV, 6).setText("A,B");
  Cell(T::kUIE, 1).setText("30");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stream(1).GetPVIOWindowTime(), 30);
  EXPECT_EQ(Stream(0).GetPVIOWindowTime(), 17);
  EXPECT_EQ(Stream(0).GetPV1Time(2), 9);
  EXPECT_EQ(*Stream(2).GetPV1IONames(), "*SCR4");
  EXPECT_EQ(Stream(2).GetPV1Time(0), 4);

  // A stored value a greyed column cannot show correctly is still refused.
  Stream(2).SetPVIONames("NOTUTC");
  // NOTUTC is no control bit name. Stream 2 is greyed, but it is in use, so its stored text is
  // checked like a typed one and refused with its stream number.
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({Message(40613, {2})}));
}

// The issue counts only for the KX512: issue 5 greys the boxes and issue 6 does not, while other
// firmware is editable at issue 1. Stream 1 is not standalone and stays grey in each case.
TEST_F(PelPufToucIOTest, FirmwareBeforeKX512Issue6GreysEveryBox) {
  const struct {
    const char* firmware;
    bool editable;
  } cases[] = {
      {"KX512 ISS 5", false},
      {"KX512 ISS 6", true},
      {"KX513 ISS 1", true},
      {"47514 ISS 1", true},
  };
  MakeStreams(2, {0});
  for (const auto& c : cases) {
    // The firmware is set before Open so that the form of this round is opened with it.
    general_->SetConType(c.firmware);
    Open();
    EXPECT_EQ(Cell(T::kPV1, 0).isEnabled(), c.editable) << c.firmware;
    EXPECT_EQ(Cell(T::kLKD, 0).isEnabled(), c.editable) << c.firmware;
    EXPECT_EQ(Mat().isEnabled(), c.editable) << c.firmware;
    EXPECT_FALSE(Cell(T::kPV, 1).isEnabled()) << c.firmware;
  }
}

// A PV entry can fail in two ways: a badly formed name gives 40612, and a well-formed one that no
// control bit has gives 40613. An empty name is accepted but an empty time is not, and times run
// from 0 to 255.
TEST_F(PelPufToucIOTest, NamesAndTimesAreCheckedWithTheirStreamsMessage) {
  MakeStreams(2, {0, 1});
  NameControlBit(0, 3, "PVA");
  const struct {
    T::Row row;
    const char* text;
    int message;  // 0: accepted
  } cases[] = {
      {T::kPV, "PVA", 0},      {T::kPV, "", 0},          {T::kPV, "PVB", 40613}, {T::kPV, " PVA", 40612},
      {T::kPV, "P,V", 40612},  {T::kPV, "**EOO", 40612}, {T::kPV1, "L1", 0},     {T::kPV1, "*SCR16", 40615},
      {T::kPV1, "L,1", 40615}, {T::kPV1, "L\tX", 40615}, {T::kUIE, "255", 0},    {T::kUIE, "256", 40614},
      {T::kUIE, "", 40614},    {T::kUIE, "-1", 40614},   {T::kLKD, "", 40617},   {T::kLKW, "300", 40618},
      {T::kLKO, "", 40619},    {T::kLKO, "0", 0},
  };
  for (const auto& c : cases) {
    // Opening again in each round drops the refused text of the round before, so each error text
    // belongs to one entry only.
    Open();
    Cell(c.row, 1).setText(c.text);
    EXPECT_EQ(form_->SaveFrmData(), c.message == 0) << c.text;
    if (c.message != 0) {
      EXPECT_EQ(Errors(), Lines({Message(c.message, {1})})) << c.text;
    }
  }
  // The mat output belongs to the site, so its message carries no stream number, unlike those
  // above.
  for (const char* bad : {"M,T", "**EOO", " MT"}) {
    Open();
    Mat().setText(bad);
    EXPECT_FALSE(form_->SaveFrmData()) << bad;
    EXPECT_EQ(Errors(), Lines({LoadText(40620)})) << bad;
    EXPECT_EQ(*site_->GetKerbsideMatTestOutput(), "") << bad;
  }
}

TEST_F(PelPufToucIOTest, LocalLinkInputTakesALineAndAReferenceFreesIt) {
  MakeStreams(2, {0, 1});
  Open();
  Cell(T::kPV1, 1).setText("LINK1");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  ASSERT_NE(LineNamed("LINK1"), nullptr);
  EXPECT_TRUE(LineNamed("LINK1")->IsType('I'));
  EXPECT_TRUE(LineNamed("LINK1")->IsUsedAs(T::kCrossingUsage));

  // Made only after the first save, so the list holds just the calls of the second one. The single
  // call has an empty new name, which is how a line is given up.
  RecordedSignalNames recorded;
  Open();
  Cell(T::kPV1, 1).setText("*SCR2");
  ASSERT_TRUE(form_->SaveFrmData());
  ASSERT_EQ(recorded.Changes().size(), 1u);
  EXPECT_EQ(recorded.Changes()[0], (SignalNameCall{"LINK1", "", 12, 1, 'I', false, false}));
  EXPECT_EQ(*Stream(1).GetPV1IONames(), "*SCR2");
}

// Makes the same change without a recorder, so the lines themselves show that LINK1 is gone.
TEST_F(PelPufToucIOTest, AReferenceReplacingALinkInputFreesItsLine) {
  MakeStreams(1, {0});
  Open();
  Cell(T::kPV1, 0).setText("LINK1");
  ASSERT_TRUE(form_->SaveFrmData());
  Open();
  Cell(T::kPV1, 0).setText("*SCR2");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(LinesNamed("LINK1"), 0);
  EXPECT_EQ(*Stream(0).GetPV1IONames(), "*SCR2");
}

// The hash belongs to the stored text but not to the line: #KMT is kept for the site, while the
// output line is called KMT.
TEST_F(PelPufToucIOTest, AKerbsideMatTestOutputWithAHashTakesTheLineOfTheNameAfterIt) {
  MakeStreams(3, {0});
  Open();
  Mat().setText("#KMT");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(*site_->GetKerbsideMatTestOutput(), "#KMT");
  ASSERT_NE(LineNamed("KMT"), nullptr);
  EXPECT_TRUE(LineNamed("KMT")->IsType('O'));
  EXPECT_TRUE(LineNamed("KMT")->IsUsedAs(T::kCrossingUsage));
  EXPECT_EQ(LinesNamed("#KMT"), 0);
  {
    // The braces end the recorder before the lines themselves are checked further down.
    RecordedSignalNames recorded;
    Open();
    EXPECT_EQ(Mat().text(), "#KMT");
    Mat().setText("#KMU");
    ASSERT_TRUE(form_->SaveFrmData());
    ASSERT_EQ(recorded.Changes().size(), 1u);
    EXPECT_EQ(recorded.Changes()[0], (SignalNameCall{"KMT", "KMU", 12, 3, 'O', false, false}));
  }
  // Puts the old text back so that the change from KMT to KMU can run once more, this time without
  // the recorder and checked against the lines.
  site_->SetKerbsideMatTestOutput("#KMT");
  Open();
  Mat().setText("#KMU");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(LinesNamed("KMT"), 0);
  EXPECT_EQ(LinesNamed("KMU"), 1);
  // "#" alone, or one character, names no line: the line is freed and the text kept.
  Open();
  Mat().setText("#");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(LinesNamed("KMU"), 0);
  EXPECT_EQ(*site_->GetKerbsideMatTestOutput(), "#");
}

// The stream holds a reference, so it owns no line that could be renamed, and every input is
// taken. Only the link name fails and keeps its old value; the 44 is stored, so the data counts as
// changed although the save returns false.
TEST_F(PelPufToucIOTest, ALinkInputWithoutAFreeLineIsReportedAndTheRestIsStored) {
  MakeStreams(1, {0});
  Stream(0).SetPV1IONames("*SCR1");
  FillEveryInput();
  Open();
  Cell(T::kPV1, 0).setText("NEW1");
  Cell(T::kUIE, 0).setText("44");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), NoLine("NEW1"));
  EXPECT_EQ(*Stream(0).GetPV1IONames(), "*SCR1");
  EXPECT_EQ(LinesNamed("NEW1"), 0);
  EXPECT_EQ(Stream(0).GetPVIOWindowTime(), 44);
  EXPECT_TRUE(form_->IsDataChanged());
}

// The entries are valid, so only the missing facility can keep them from being stored. The save
// still returns true and leaves it at the warning.
TEST_F(PelPufToucIOTest, WithoutTheFacilityTheFormWarnsAndStoresNothing) {
  MakeStreams(1, {0});
  site_->SetPuffinToucanReqd(0);
  Open();
  Cell(T::kUIE, 0).setText("12");
  Cell(T::kPV1, 0).setText("L9");
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41808));
  EXPECT_EQ(Stream(0).GetPVIOWindowTime(), 0);
  EXPECT_EQ(LinesNamed("L9"), 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PelPufToucIOTest, UnchangedSaveChangesNothingAndUndoShowsTheStoredValues) {
  MakeStreams(2, {0, 1});
  // Without this control bit the stored PV0 would be refused, and the unchanged save could not
  // succeed.
  NameControlBit(1, 0, "PV0");
  Stream(0).SetPVIONames("PV0");
  // Index 1 is the time that the LKW row shows, so after Undo the typed 99 gives way to 12.
  Stream(1).SetPV1Time(12, 1);
  Open();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_FALSE(form_->IsDataChanged());
  Cell(T::kLKW, 1).setText("99");
  form_->Undo();
  EXPECT_EQ(Cell(T::kLKW, 1).text(), "12");
}

// Streams 0 and 2 are standalone, so the picture shows a greyed column between two that can be
// edited.
TEST_F(PelPufToucIOTest, Screenshot) {
  MakeStreams(3, {0, 2});
  Stream(0).SetPV1IONames("LNK0");
  site_->SetKerbsideMatTestOutput("#KMT");
  Open();
  SaveScreenshot("crossing_io_and_link", 760, 360);
}

}  // namespace
