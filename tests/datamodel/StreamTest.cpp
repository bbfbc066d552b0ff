/*
 * Checks streams: their limit of eight, their section text and checksum, and how their stage and
 * phase entries follow changes in the structure. It also covers the lookups from stage or phase to
 * stream and the grid checks built on them. Structure changes go through events_, which informs
 * both the stages and the streams. Four settings are static and shared by the streams; they are
 * saved with stream 0 only and return to their defaults when the last stream goes. Since the lists
 * are static too, the fixture clears everything around each test.
 */
#include <gtest/gtest.h>

#include "StructureTestSupport.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    CDStreams::DeleteAll();
    CDStages::DeleteAll();
    CDPhases::DeleteAll();
    CDLampSequence::DeleteAll();
    // These settings are static members and would otherwise carry over from one test to the next.
    CDStream::ResetStreamWideSettings();
  }

  // Both sets of hooks are needed: a phase event must change the entries in the stages as well as
  // the arterial reversion entries in the streams.
  StructureEvents events_{{&CDStages::PhaseHooks(), &CDStreams::StructureHooks()}};

  // Streams are made first and directly, so that the stage and phase events that follow reach them
  // and add their entries.
  void MakeStructure(int phases, int stages, int streams) {
    for (int i = 0; i < streams; ++i) ASSERT_NE(CDStreams::New(), nullptr);
    for (int i = 0; i < stages; ++i) ASSERT_TRUE(events_.AppendStage());
    for (int i = 0; i < phases; ++i) ASSERT_TRUE(events_.AppendRealPhase());
  }
  static QString SaveStream(int index) {
    return SectionText(WriteSectionBytes([index](TextLineFile& f) { CDStreams::GetStream(index)->Save(f); }));
  }
  static QByteArray SaveAllStreams() {
    return WriteSectionBytes([](TextLineFile& file) {
      for (int i = 0; i < CDStreams::NumStreams(); ++i) ASSERT_EQ(CDStreams::GetStream(i)->Save(file), 0);
    });
  }
  static std::uint8_t CrcOfAllStreams() {
    std::uint8_t crc = 0;
    for (int i = 0; i < CDStreams::NumStreams(); ++i) CDStreams::GetStream(i)->CalculateCrc(&crc);
    return crc;
  }
  static std::vector<int> LoadStreams(const QByteArray& bytes) {
    return ReadSections(bytes, {{CDStream::GetSectionHeader(), [] { return CDStreams::New(); }}});
  }
  // Writes the text through TextLineFile first, so that literals in a test pass through the same
  // reader as saved bytes.
  static std::vector<int> LoadStreams(const QString& text) {
    return LoadStreams(WriteSectionBytes([&](TextLineFile& file) { file.WriteString(text); }));
  }
};

// A row must hold the key and its closing null: the longest key has 26 characters and takes 27 of
// the 28. The colon is part of the key as it stands in the section.
const char kStreamWideKeys[][28] = {
    "Limited Time Mode Timeout:", "Reserve Mode Timeout:", "Use Defaults:", "Shutdown on Timeout:"};

TEST_F(StreamTest, EightStreamsRefuseEveryAdd) {
  for (int i = 0; i < 7; ++i) ASSERT_NE(CDStreams::New(), nullptr);
  // The eighth stream goes in at the middle, showing that an insert counts towards the limit like
  // an append.
  ASSERT_NE(CDStreams::NewAt(3), nullptr);
  EXPECT_EQ(CDStreams::New(), nullptr);
  EXPECT_EQ(CDStreams::NewAt(8), nullptr);
  EXPECT_EQ(CDStreams::NumStreams(), 8);
}

TEST_F(StreamTest, DefaultSectionTextCarriesTheStreamWideKeysOnlyInStreamZero) {
  MakeStructure(2, 3, 2);
  // In the defaults 255 stands for no stage chosen. The stage lists have three entries and the
  // phase list two, as in the structure made above, while the mode and pedestrian lists have fixed
  // lengths.
  EXPECT_EQ(
      SaveStream(0),
      QStringLiteral("[Stream]\nStream No:0\nAll Red Stage:255\nPart Time Off Stage:255\nStart Up Stage:255\n"
                     "Go To Switched Off Stage:0\nPT on EFC Fail:0\nLimited Time Mode:0\nReserve Mode:0\n"
                     "Limited Time Mode Timeout:0\nReserve Mode Timeout:0\nUse Defaults:1\n"
                     "Shutdown on Timeout:0\nDisabled Modes: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,\n"
                     "Stage In: 0, 0, 0,\nStageArterialReversion: 0, 0, 0,\nPhaseArterialReversion: 0, 0,\n"
                     "Standalone Pedestrian:0\nPelican Mode:0\nPV IO Window Times:0\nPV IO Names:\n"
                     "PV1 IO Names:\nPedestrian All Red Stream Times: 0, 0, 0, 0, 0,\n"
                     "Pedestrian Intergreen Stream Times: 0, 0, 0, 0,\nPV1 Link Times: 0, 0, 0,\n"
                     "Cont. Ped Demand:\nCont. Veh Demand:\nSelect VA Mode:\n**EOO\n"));
  const QString second = SaveStream(1);
  EXPECT_TRUE(second.contains(QLatin1String("\nStream No:1\n")));
  for (const char* key : kStreamWideKeys) EXPECT_FALSE(second.contains(QLatin1String(key))) << key;
}

TEST_F(StreamTest, AnyStreamSectionMaySetTheStreamWideSettings) {
  ASSERT_EQ(LoadStreams(QStringLiteral("[Stream]\nStream No:0\n**EOO\n[Stream]\nStream No:1\nUse Defaults:0\n"
                                       "Reserve Mode Timeout:30\n**EOO\n")),
            (std::vector<int>{0, 0}));
  // The values came from the section of stream 1, but the getters are static and no stream owns
  // them.
  EXPECT_EQ(CDStream::GetUseDefaults(), 0);
  EXPECT_EQ(CDStream::GetReserveModeTimeout(), 30);
  // Saved again, they move to stream 0.
  EXPECT_TRUE(SaveStream(0).contains(QLatin1String("\nUse Defaults:0\n")));
  EXPECT_FALSE(SaveStream(1).contains(QLatin1String("Use Defaults:")));
}

// The stream-wide settings are saved with the first stream, whichever it is:
// they go back to their defaults only with the last stream of all.
TEST_F(StreamTest, OnlyDeletingEveryStreamResetsTheStreamWideSettings) {
  // Each value differs from its default, so isDefault turns false at once and true again only
  // after a real reset.
  const auto setAll = [] {
    CDStream::SetLimitedTimeModeTimeout(5);
    CDStream::SetReserveModeTimeout(6);
    CDStream::SetUseDefaults(0);
    CDStream::SetShutdownOnTimeout(1);
  };
  const auto isDefault = [] {
    return CDStream::GetLimitedTimeModeTimeout() == 0 && CDStream::GetReserveModeTimeout() == 0 &&
           CDStream::GetUseDefaults() == 1 && CDStream::GetShutdownOnTimeout() == 0;
  };
  struct Case {
    const char* how;
    std::function<void()> remove;
    bool resets;
  };
  // With three streams, deleting any single one leaves two, and the shared settings must stay,
  // even when stream 0 is the one that goes.
  const Case cases[] = {
      {"delete stream 0", [] { CDStreams::Del_Stream(0); }, false},
      {"delete stream 2", [] { CDStreams::Del_Stream(2); }, false},
      {"delete the last stream", [] { CDStreams::DelLastStream(); }, false},
      {"delete all", [] { CDStreams::DeleteAll(); }, true},
  };
  for (const Case& c : cases) {
    Reset();
    MakeStructure(0, 0, 3);
    setAll();
    c.remove();
    EXPECT_EQ(isDefault(), c.resets) << c.how;
  }
  Reset();
  MakeStructure(0, 0, 1);
  setAll();
  CDStreams::DelLastStream();  // the only stream is stream 0
  EXPECT_TRUE(isDefault());
}

TEST_F(StreamTest, ChecksumCountsLaterFieldsOnlyWhenSet) {
  MakeStructure(0, 0, 2);
  struct Case {
    const char* what;
    int stream;
    std::function<void()> change;
    int delta;
  };
  // Each delta is what one change adds to the checksum of the given stream. A shared setting
  // counts in stream 0 but adds nothing in stream 1. Pelican Mode 3 adds 5, and the text "ab" adds
  // 97 + 98 + 2 = 197.
  const Case cases[] = {
      {"Use Defaults 0", 0, [] { CDStream::SetUseDefaults(0); }, 1},
      {"Use Defaults 0, stream 1", 1, [] { CDStream::SetUseDefaults(0); }, 0},
      {"Pelican Mode 3", 0, [] { CDStreams::GetStream(0)->SetPelicanMode(3); }, 3 + 0 + 2},
      {"PIT 2 = 4", 0, [] { CDStreams::GetStream(0)->SetPedITTime(4, 2); }, 4 + 0 + 2},
      {"PAR 0 = 4", 0, [] { CDStreams::GetStream(0)->SetPedARTime(4, 0); }, 4 + 1},
      {"Select VA Mode", 0, [] { CDStreams::GetStream(0)->SetSelectVAMode(QStringLiteral("ab")); },
       'a' + 'b' + 2},
      {"Reserve Mode 2", 0, [] { CDStreams::GetStream(0)->SetReserveMode(2); }, 3},
  };
  for (const Case& c : cases) {
    // Only the shared settings are put back between cases. Other changes pile up in stream 0,
    // which does no harm because each delta is measured from the checksum just before its own
    // change.
    CDStream::ResetStreamWideSettings();
    CDStream& stream = *CDStreams::GetStream(c.stream);
    stream.SetStreamNo(static_cast<std::uint8_t>(c.stream));
    const std::uint8_t before = CrcOf(stream);
    c.change();
    // Both sides are cut to one byte, so a checksum that wraps still compares correctly: from 250
    // to 191 is a rise of 197.
    EXPECT_EQ(std::uint8_t(CrcOf(stream) - before), std::uint8_t(c.delta)) << c.what;
  }
}

TEST_F(StreamTest, StageAndPhaseEntriesFollowTheStructure) {
  MakeStructure(2, 3, 2);
  ASSERT_TRUE(events_.AppendDummyPhase());
  CDStream& stream = *CDStreams::GetStream(0);
  stream.SetStages({1, 0, 1});
  // Inserting a stage at 0 keeps the stream's membership of each existing stage.
  ASSERT_TRUE(events_.AddStageAt(0));
  EXPECT_EQ(stream.GetStages(), (ByteArray{0, 1, 0, 1}));
  EXPECT_EQ(stream.GetStageArtRevs().size(), 4u);
  // Entry 1 is the old stage 0 with its mark. Removing it leaves {0, 0, 1}, and removing the last
  // stage then takes the other mark.
  ASSERT_TRUE(events_.DelStageAt(1));
  EXPECT_EQ(stream.GetStages(), (ByteArray{0, 0, 1}));
  ASSERT_TRUE(events_.DelLastStage());
  EXPECT_EQ(stream.GetStages(), (ByteArray{0, 0}));

  // Follows this mark through the events: a real phase appended in front moves it to 3, a dummy
  // phase inserted at 3 moves it to 4, and deleting the last real phase brings it back to 3. There
  // it belongs to the last dummy phase and goes with it.
  stream.SetPhaseArtRev(2, 1);  // the dummy phase
  ASSERT_TRUE(events_.AppendRealPhase());
  EXPECT_EQ(stream.GetPhaseArtRevs(), (ByteArray{0, 0, 0, 1}));
  ASSERT_TRUE(events_.AddDummyPhaseAt(3));
  EXPECT_EQ(stream.GetPhaseArtRevs(), (ByteArray{0, 0, 0, 0, 1}));
  ASSERT_TRUE(events_.DelLastRealPhase());
  EXPECT_EQ(stream.GetPhaseArtRevs(), (ByteArray{0, 0, 0, 1}));
  ASSERT_TRUE(events_.DelLastDummyPhase());
  EXPECT_EQ(stream.GetPhaseArtRev(), 255);
  for (int s = 0; s < 2; ++s)
    EXPECT_EQ(CDStreams::GetStream(s)->GetPhaseArtRevs().size(), CDPhases::NumPhases());
}

TEST_F(StreamTest, SpecialStagesFollowTheirStages) {
  MakeStructure(1, 5, 1);
  CDStream& stream = *CDStreams::GetStream(0);
  // Special stages are kept as stage numbers, so they have to be renumbered when stages move and
  // set to 255 when their own stage is deleted.
  stream.SetAllRedStage(2);
  stream.SetStartUpStage(4);
  ASSERT_TRUE(events_.AddStageAt(1));  // stages 1 to 4 move up
  EXPECT_EQ(stream.GetAllRedStage(), 3);
  EXPECT_EQ(stream.GetStartUpStage(), 5);
  EXPECT_EQ(stream.GetPartTimeOffStage(), 255);
  ASSERT_TRUE(events_.DelStageAt(3));  // the all-red stage itself
  EXPECT_EQ(stream.GetAllRedStage(), 255);
  // Start-up was stage 5 and moves down by one, because the deleted stage 3 lay below it.
  EXPECT_EQ(stream.GetStartUpStage(), 4);
  ASSERT_TRUE(events_.DelLastStage());  // the start-up stage
  EXPECT_EQ(stream.GetStartUpStage(), 255);
  // The new stage gets the number 4 that the deleted one had, but the start-up choice must not
  // come back with it.
  ASSERT_TRUE(events_.AppendStage());
  EXPECT_EQ(stream.GetStartUpStage(), 255);
}

TEST_F(StreamTest, StagesMapToTheirStreams) {
  MakeStructure(3, 3, 2);
  CDStreams::GetStream(0)->SetStages({1, 1, 0});
  CDStreams::GetStream(1)->SetStages({0, 0, 1});
  // The second argument asks for the map from stages to streams to be rebuilt. The calls with
  // false answer from the map built here.
  EXPECT_EQ(CDStreams::GetStageStream(0, true), 0);
  EXPECT_EQ(CDStreams::GetStageStream(1, false), 0);
  EXPECT_EQ(CDStreams::GetStageStream(2, false), 1);
  // There is no stage 3 yet, and the answer is -1, the same as for a stage that belongs to no
  // stream.
  EXPECT_EQ(CDStreams::GetStageStream(3, false), -1);
  CDStreams::GetStream(1)->SetStage(2, 0);
  EXPECT_EQ(CDStreams::GetStageStream(2, false), 1);  // the cache answers until rebuilt
  EXPECT_EQ(CDStreams::GetStageStream(2, true), -1);

  CDStages::GetStage(1)->SetPhase(0, 1);
  // A phase finds its stream through a stage it runs in: phase 0 runs in stage 1, which belongs to
  // stream 0.
  EXPECT_EQ(CDStreams::GetPhaseStream(0), 0);
  EXPECT_EQ(CDStreams::GetPhaseStream(1), -1);  // runs in no stage
  // A stage appended later is answered from a fresh map, never read past the old one.
  ASSERT_TRUE(events_.AppendStage());
  CDStreams::GetStream(1)->SetStage(3, 1);
  EXPECT_EQ(CDStreams::GetStageStream(3, false), 1);
}

TEST_F(StreamTest, ArterialReversionIsAStageOrAPhaseNeverBoth) {
  MakeStructure(6, 3, 1);
  CDStream& stream = *CDStreams::GetStream(0);
  stream.SetPhaseArtRev(5, 1);
  // Setting the stage clears the phase set just before, and the reverse happens further down.
  stream.SetStageArtRev(2, 1);
  EXPECT_EQ(stream.GetStageArtRevs(), (ByteArray{0, 0, 1}));
  EXPECT_EQ(stream.GetPhaseArtRev(), 255);
  // The text is a number for a stage and a letter for a phase, so phase index 5 reads as F.
  EXPECT_EQ(stream.GetArtRevText(), QStringLiteral("2"));
  stream.SetPhaseArtRev(5, 1);
  EXPECT_EQ(stream.GetStageArtRev(), 255);
  EXPECT_EQ(stream.GetArtRevText(), QStringLiteral("F"));
}

TEST_F(StreamTest, ArterialReversionTextNamesAnExistingStageOrPhaseOnly) {
  // Phases run from A to B2 and stages from 0 to 12, which puts "c2" and "13" just past the end.
  MakeStructure(28, 13, 1);
  CDStream& stream = *CDStreams::GetStream(0);
  struct Case {
    const char* text;
    bool accepted;
    int stage;  // 255 none
    int phase;  // 255 none
  };
  // A letter with a 2 behind it counts on from 26, so "b2" is 26 + 1 = 27. Case, outer spaces and
  // a leading zero do not matter. An empty text is accepted and clears both choices, while signs,
  // mixed forms and numbers too large are refused.
  const Case cases[] = {
      {"B", true, 255, 1},   {"b2", true, 255, 27},           {"12", true, 12, 255},  {"012", true, 12, 255},
      {"0", true, 0, 255},   {" c ", true, 255, 2},           {"", true, 255, 255},   {"13", false, 3, 255},
      {"c2", false, 3, 255}, {"G2", false, 3, 255},           {"12A", false, 3, 255}, {"-1", false, 3, 255},
      {"A3", false, 3, 255}, {"999999999999", false, 3, 255}, {"+3", false, 3, 255},
  };
  for (const Case& c : cases) {
    stream.SetStageArtRev(3, 1);  // what a refused text must leave in place
    const QString text = QLatin1String(c.text);
    // The parser alone and the setter must agree on which texts are accepted.
    EXPECT_EQ(CDStream::ParseArtRevText(text).has_value(), c.accepted) << c.text;
    EXPECT_EQ(stream.SetArtRevFromText(text), c.accepted) << c.text;
    EXPECT_EQ(stream.GetStageArtRev(), c.stage) << c.text;
    EXPECT_EQ(stream.GetPhaseArtRev(), c.phase) << c.text;
    // What is stored reads back as a text the parser takes to the same target.
    EXPECT_TRUE(stream.SetArtRevFromText(stream.GetArtRevText())) << c.text;
    EXPECT_EQ(stream.GetStageArtRev(), c.stage) << c.text;
    EXPECT_EQ(stream.GetPhaseArtRev(), c.phase) << c.text;
  }
}

TEST_F(StreamTest, FirstPhaseOfALampSequenceCategory) {
  MakeStructure(4, 2, 1);
  ASSERT_NE(CDLampSequence::New(), nullptr);
  CDLampSequence::GetSequence(1)->SetPedestrian();
  CDLampSequence::GetSequence(2)->SetPelVehicle();
  CDPhases::GetPhase(1)->SetTypeNo(1);  // B pedestrian
  CDPhases::GetPhase(2)->SetTypeNo(2);  // C Pelican vehicle, in no stage of the stream
  // D keeps type 0, traffic.
  CDStages::GetStage(0)->SetPhase(1, 1);
  CDStages::GetStage(1)->SetPhase(3, 1);
  CDStages::GetStage(1)->SetPhase(2, 1);
  // The stream holds stage 0 only, so of the typed phases just B can be found. C and D run in
  // stage 1.
  CDStreams::GetStream(0)->SetStages({1, 0});
  struct Case {
    std::uint8_t category;
    std::uint8_t phase;
  };
  // The result is a phase index, or 255 when no phase in the stream's stages fits the category.
  const Case only0[] = {{4, 255}, {5, 1}, {1, 1}, {0, 255}, {6, 255}};
  for (const Case& c : only0) EXPECT_EQ(CDStreams::GetStream(0)->GetFirstPhaseType(c.category), c.phase);
  CDStreams::GetStream(0)->SetStages({1, 1});
  // With stage 1 added, category 4 finds D at index 3, and categories 0 and 3 find C at index 2.
  const Case both[] = {{4, 3}, {5, 1}, {0, 2}, {3, 2}, {2, 255}, {6, 255}};
  for (const Case& c : both) EXPECT_EQ(CDStreams::GetStream(0)->GetFirstPhaseType(c.category), c.phase);
}

TEST_F(StreamTest, GridChecksReportSelectionsAcrossStreams) {
  MakeStructure(3, 3, 2);
  // Stages 0 and 1 belong to stream 0 and stage 2 to stream 1. Through the stages set below, A and
  // C therefore belong to stream 0 and B to stream 1.
  CDStreams::GetStream(0)->SetStages({1, 1, 0});
  CDStreams::GetStream(1)->SetStages({0, 0, 1});
  CDStages::GetStage(0)->SetPhase(0, 1);
  CDStages::GetStage(2)->SetPhase(1, 1);
  CDStages::GetStage(1)->SetPhase(2, 1);

  // Mode 0: columns are phases, rows stages. A is in stages 0 and 2, of different streams.
  QString messages;
  // The last row has only two cells for three phases; a cell that is not there counts as not
  // selected. B and C each appear in one stage, so only A is reported.
  const CDStreams::GridCells phasesInStages = {{"X", "", ""}, {"", "", "X"}, {"X", "X"}};
  // The check returns 0 when it has added a message and 1 when there is nothing to report.
  EXPECT_EQ(CDStreams::CheckGridStreams(phasesInStages, messages, 40092, CDStreams::kPhasesInStages), 0);
  EXPECT_EQ(messages, QStringLiteral("Phase A is in Stage 0 and 2 which are in different Streams\r\n"));

  // Mode 1: group 0 holds A and B (streams 0 and 1), group 3 holds A and C (both stream 0).
  messages.clear();
  CDStreams::GridCells groups(16);
  groups[0] = QStringList{"X", "X", ""};
  groups[3] = QStringList{"X", "", "X"};
  EXPECT_EQ(CDStreams::CheckGridStreams(groups, messages, 42423, CDStreams::kPhaseGroupStreams), 0);
  EXPECT_EQ(messages,
            QStringLiteral("Phases A and B selected for Phase Group 0 are in different Streams.\r\n"));

  // Mode 2: A is in two groups.
  messages.clear();
  // Uses the same groups as before but ignores streams: A is in groups 0 and 3, while B and C are
  // in one group each.
  EXPECT_EQ(CDStreams::CheckGridStreams(groups, messages, 42424, CDStreams::kPhaseInOneGroupOnly), 0);
  EXPECT_EQ(messages, QStringLiteral("Phase A has been selected for more than one Phase Group.\r\n"));

  messages.clear();
  EXPECT_EQ(CDStreams::CheckGridStreams({}, messages, 42424, CDStreams::kPhaseInOneGroupOnly), 1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StreamTest, PedestrianTimesTakeTheValueFirst) {
  MakeStructure(0, 0, 1);
  CDStream& stream = *CDStreams::GetStream(0);
  // The first argument is the time and the second the index. The list has five entries, so index 4
  // is the last and 5 is refused with 1.
  EXPECT_EQ(stream.SetPedARTime(9, 4), 0);
  EXPECT_EQ(stream.GetPedARTime(4), 9);
  EXPECT_EQ(stream.SetPedARTime(9, 5), 1);
  // Reading past the end gives 0 here, while the disabled modes below give 255.
  EXPECT_EQ(stream.GetPedARTime(5), 0);
  // The intergreen list has four entries and the PV1 list three, so these indexes are one too far.
  EXPECT_EQ(stream.SetPedITTime(1, 4), 1);
  EXPECT_EQ(stream.SetPV1Time(1, 3), 1);
  EXPECT_EQ(stream.GetModeDis(11), 255);
  EXPECT_EQ(stream.SetModeDis(10, 1), 0);
}

TEST_F(StreamTest, StreamsReadOutOfOrderEndInOrder) {
  ASSERT_EQ(LoadStreams(QStringLiteral(
                "[Stream]\nStream No:1\nPelican Mode:7\n**EOO\n[Stream]\nStream No:0\n**EOO\n")),
            (std::vector<int>{0, 0}));
  EXPECT_EQ(CDStreams::GetStream(1)->GetPelicanMode(), 7);
  // Without its colon the key matches nothing, which is reported and makes the result 1, although
  // the section ends properly.
  EXPECT_EQ(LoadStreams(QStringLiteral("[Stream]\nStream No:0\nPelican Mode\n**EOO\n")), std::vector<int>{1});
  EXPECT_TRUE(Ui().WasShown(42049));
}

TEST_F(StreamTest, SectionsRoundTripByteForByteWithTheirChecksum) {
  // Runs the smallest structure and then the largest, with 32 phases, 32 stages and 8 streams.
  for (const auto& [phases, stages, streams] : {std::tuple{1, 1, 1}, std::tuple{32, 32, 8}}) {
    Reset();
    MakeStructure(phases, stages, streams);
    CDStream::SetReserveModeTimeout(40);
    CDStream::SetUseDefaults(0);
    for (int j = 0; j < streams; ++j) {
      CDStream& s = *CDStreams::GetStream(j);
      s.SetAllRedStage(static_cast<std::uint8_t>(j));
      s.SetPTOnEFCFail(1);
      s.SetModeDis(static_cast<std::uint8_t>(j), 1);
      s.SetStage(static_cast<std::uint8_t>(j % stages), 1);
      // A stream holds either a stage or a phase for arterial reversion, since setting one clears
      // the other. Odd streams take the phase and even ones the stage, so the full structure
      // covers both.
      if (j % 2)
        s.SetPhaseArtRev(static_cast<std::uint8_t>(phases - 1), 1);
      else
        s.SetStageArtRev(0, 1);
      s.SetPelicanMode(2);
      // The name includes a character outside ASCII, so the round trip also covers the text
      // encoding.
      s.SetPVIONames(QStringLiteral("PV%1 \u00e9").arg(j));
      s.SetPedARTime(3, 1);
      s.SetPedITTime(4, 3);
      s.SetPV1Time(5, 2);
      s.SetContVehDemand(QStringLiteral("CVD"));
    }
    const QByteArray saved = SaveAllStreams();
    const std::uint8_t crc = CrcOfAllStreams();
    // Deleting the last stream puts the shared settings back to their defaults, so the timeout of
    // 40 checked below can only come from the saved bytes.
    CDStreams::DeleteAll();
    ASSERT_EQ(LoadStreams(saved), std::vector<int>(streams, 0));
    EXPECT_EQ(CDStream::GetReserveModeTimeout(), 40);
    EXPECT_EQ(CrcOfAllStreams(), crc);
    EXPECT_EQ(SaveAllStreams(), saved);
  }
}

}  // namespace
