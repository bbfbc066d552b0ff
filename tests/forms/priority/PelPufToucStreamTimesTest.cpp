/*
 * Checks how the crossing stream-times form loads, validates and stores its times, limits and
 * modes. Streams, limits and stored values are prepared first, Open() builds the form from them,
 * and the boxes are then filled and saved. The limits are shared by the streams and are judged as
 * ranges of their own; a bad range hides the faults of its times. A column is greyed when its
 * stream does not stand alone or the firmware is too early, and it may then keep a time that an
 * editable column would be refused for.
 */
#include "forms/priority/PelPufToucStreamTimes.h"

#include <QComboBox>

#include "datamodel/PhaseCommonItems.h"
#include "forms/priority/CrossingTestSupport.h"

namespace {

using T = CVPelPufToucStreamTimes;

class PelPufToucStreamTimesTest : public CrossingFormTest<T> {
 public:
  static CDPhaseCom& Com() { return *CDPhaseCom::GetInstance(); }
  QComboBox& Pev(int stream) { return *qobject_cast<QComboBox*>(form_->Control(T::PevId(stream))); }
  // Wide limits for every time, so that a single fault stands alone.
  static void OpenLimits() {
    // Times left at 0 are still accepted under this minimum of 1, which the tests rely on when
    // they save untouched boxes.
    Com().SetMinPelAR(1);
    Com().SetMaxPelAR(50);
    for (std::uint8_t n = 0; n < 4; ++n) {
      Com().SetPitRangeMin(1, n);
      Com().SetPitRangeMax(50, n);
    }
  }
};

TEST_F(PelPufToucStreamTimesTest, WithTheDefaultLimitsOnlyZeroTimesAreAccepted) {
  MakeStreams(2, {0, 1});
  Open();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  Box(T::ParId(3, 1)).setText("1");
  Box(T::PitId(0, 0)).setText("4");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({Message(40583, {3, 1}), Message(40584, {0, 0})}));
  EXPECT_EQ(Stream(1).GetPedARTime(3), 0);
}

TEST_F(PelPufToucStreamTimesTest, TimesAreCheckedAgainstTheirLimits) {
  MakeStreams(2, {0, 1});
  OpenLimits();
  Com().SetMinPelAR(0);
  Com().SetMaxPelAR(10);
  Com().SetPitRangeMin(0, 1);
  Com().SetPitRangeMax(10, 1);
  // The order matters, because stream 0 keeps what a case stored. A refused case expects to read
  // 0, so it has to come before a case that stores the same time, as 51 does before 1. The typed 0
  // follows the stored 10 and shows that it is overwritten.
  const struct {
    bool par;
    int n;
    const char* text;
    int stored;  // -1: refused with the time's message naming n and stream 0
  } cases[] = {
      {false, 1, "20", -1}, {false, 1, "10", 10}, {false, 1, "0", 0}, {true, 4, "11", -1},
      {true, 4, "", -1},    {true, 0, "-5", -1},  {true, 2, "7", 7},  {false, 3, "51", -1},
      {false, 3, "1", 1},   {false, 2, "-1", -1},
  };
  for (const auto& c : cases) {
    Open();
    Box(c.par ? T::ParId(c.n, 0) : T::PitId(c.n, 0)).setText(c.text);
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.stored >= 0) << c.text;
    const int stored = c.par ? Stream(0).GetPedARTime(c.n) : Stream(0).GetPedITTime(c.n);
    if (c.stored < 0) {
      EXPECT_EQ(Errors(), Lines({Message(c.par ? 40583 : 40584, {c.n, 0})})) << c.text;
      EXPECT_EQ(stored, 0) << c.text;
    } else {
      EXPECT_EQ(stored, c.stored) << c.text;
    }
  }
}

TEST_F(PelPufToucStreamTimesTest, AnInvalidRangeIsToldOnceAndItsTimesAreNotLookedAt) {
  MakeStreams(1, {0});
  OpenLimits();
  Com().SetMinPelAR(9);
  Com().SetMaxPelAR(3);
  Com().SetPitRangeMin(5, 2);
  Com().SetPitRangeMax(3, 2);
  // 200 is outside both ranges, yet gets no line of its own while its range is invalid.
  Stream(0).SetPedARTime(200, 2);
  Stream(0).SetPedITTime(200, 2);
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({LoadText(40578), LoadText(40581)}));

  // Each range has one message whatever its fault: 40578 for the PAR limits and 40579 + n for PIT
  // range n, so range 3 gives 40582.
  const struct {
    int id;
    const char* text;
    int message;
  } ranges[] = {
      {T::kParMaxId, "256", 40578}, {T::kParMinId, "", 40578},     {T::PitMinId(0), "-1", 40579},
      {T::PitMaxId(3), "", 40582},  {T::PitMinId(1), "51", 40580},
  };
  // The two ranges broken above are widened to hold the stored 200s, so that the typed fault
  // stands alone.
  Com().SetMinPelAR(0);
  Com().SetMaxPelAR(255);
  Com().SetPitRangeMin(0, 2);
  Com().SetPitRangeMax(255, 2);
  for (const auto& r : ranges) {
    Open();
    Box(r.id).setText(r.text);
    EXPECT_FALSE(form_->SaveFrmData()) << r.text;
    EXPECT_EQ(Errors(), Lines({LoadText(r.message)})) << r.text;
  }
}

// A greyed column keeps what it holds, loaded from a file: nobody could mend
// it on this screen. The columns of stand-alone crossings are checked.
TEST_F(PelPufToucStreamTimesTest, ColumnsOfStreamsNotStandaloneAreGreyedAndKeepWhatTheyHold) {
  MakeStreams(3, {1});
  OpenLimits();
  Stream(2).SetPedITTime(60, 3);  // outside the limits, on a column that cannot be changed
  Stream(0).SetPelicanMode(2);
  Open();
  for (int s = 0; s < T::kStreams; ++s) {
    EXPECT_EQ(Pev(s).isEnabled(), s == 1) << s;
    EXPECT_EQ(Box(T::ParId(4, s)).isEnabled(), s == 1) << s;
    EXPECT_EQ(Box(T::PitId(3, s)).isEnabled(), s == 1) << s;
  }
  EXPECT_TRUE(Box(T::kParMinId).isEnabled());
  // The mode is the position in the list, so mode 2 is the third entry, and a greyed column shows
  // it too.
  EXPECT_EQ(Pev(0).currentText(), "2-Forced");
  EXPECT_EQ(Pev(1).count(), 3);
  EXPECT_EQ(Pev(5).count(), 0);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stream(2).GetPedITTime(3), 60);
  // The 60 that stream 2 may keep is refused here, where the column can be edited.
  Box(T::PitId(3, 1)).setText("60");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), Lines({Message(40584, {3, 1})}));
  Box(T::PitId(3, 1)).setText("50");
  Pev(1).setCurrentIndex(1);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stream(1).GetPedITTime(3), 50);
  EXPECT_EQ(Stream(1).GetPelicanMode(), 1);
  EXPECT_EQ(Stream(0).GetPelicanMode(), 2);
}

TEST_F(PelPufToucStreamTimesTest, LimitsAndModesAreStoredAndAModeTheListCannotShowIsKept) {
  MakeStreams(2, {0, 1});
  Stream(1).SetPelicanMode(7);
  Open();
  // Mode 7 has no entry, hence no selection. The save must take -1 as no choice and leave the 7 in
  // place.
  EXPECT_EQ(Pev(1).currentIndex(), -1);
  Box(T::kParMaxId).setText("40");
  Box(T::PitMinId(3)).setText("2");
  Box(T::PitMaxId(3)).setText("9");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Com().GetMaxPelAR(), 40);
  EXPECT_EQ(Com().GetPitRangeMin(3), 2);
  EXPECT_EQ(Com().GetPitRangeMax(3), 9);
  EXPECT_EQ(Stream(1).GetPelicanMode(), 7);
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PelPufToucStreamTimesTest, FirmwareBeforeKX512Issue6GreysEverythingAndKeepsTheTimesItHolds) {
  MakeStreams(1, {0});
  OpenLimits();
  general_->SetConType("KX512 ISS 5");
  Stream(0).SetPedARTime(7, 1);
  Open();
  EXPECT_FALSE(Pev(0).isEnabled());
  EXPECT_FALSE(Box(T::ParId(1, 0)).isEnabled());
  EXPECT_FALSE(Box(T::kParMinId).isEnabled());
  EXPECT_FALSE(Box(T::PitMaxId(3)).isEnabled());
  // setText() reaches a greyed box too. The 8 is stored and the 99 below is let through, so
  // greying turns off the limit check here but not the storing. The phase-times form differs and
  // refuses a greyed time beyond its limit.
  Box(T::ParId(1, 0)).setText("8");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Stream(0).GetPedARTime(1), 8);
  // A time outside the limits loaded from a file is kept: nobody could mend it here.
  Stream(0).SetPedARTime(99, 1);
  Open();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(Stream(0).GetPedARTime(1), 99);
}

TEST_F(PelPufToucStreamTimesTest, WithoutTheFacilityTheFormWarnsAndStoresNothing) {
  MakeStreams(1, {0});
  site_->SetPuffinToucanReqd(0);
  Open();
  Box(T::kParMaxId).setText("12");
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41808));
  EXPECT_EQ(Com().GetMaxPelAR(), 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PelPufToucStreamTimesTest, Screenshot) {
  MakeStreams(3, {0, 2});
  OpenLimits();
  Stream(0).SetPedARTime(5, 0);
  Open();
  SaveScreenshot("crossing_stream_times", 1060, 420);
}

}  // namespace
