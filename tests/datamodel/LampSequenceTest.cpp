/*
 * Checks the lamp sequences as a list of eight slots: the built-in tables, the section text they
 * are loaded from and saved to, their checksum, and the resets that a UK configuration brings.
 * Most tests fill the slots by loading section text or by one call of New, set the site data to UK
 * or non-UK, then save and compare. The list, the site data and the general configuration are
 * shared by the whole process, so the fixture deletes all three around each test. Whether the
 * configuration is UK matters before a save, because saving a UK one overwrites the first six
 * slots.
 */
#include <gtest/gtest.h>

#include "StructureTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/SiteData.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

using LS = CDLampSequence;

// The site data and the general configuration go as well as the list, because the export setting
// and the firmware text held there decide what a save or a switch to UK does to the slots.
class LampSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    LS::DeleteAll();
    CDSiteData::DeleteInstance();
    CDConfigGeneral::DeleteInstance();
  }

  static QString SaveSlot(int slot) {
    return SectionText(
        WriteSectionBytes([slot](TextLineFile& f) { ASSERT_EQ(LS::GetSequence(slot)->Save(f), 0); }));
  }
  // Saves the slots in order 0 to 7. A save can change the objects as well as write them: ids
  // become slot numbers, and a UK configuration gets its defaults.
  static QByteArray SaveAll() {
    return WriteSectionBytes([](TextLineFile& file) {
      for (int slot = 0; slot < LS::kSlots; ++slot) ASSERT_EQ(LS::GetSequence(slot)->Save(file), 0);
    });
  }
  // One running byte goes through all eight slots, so it wraps at 256. Callers that compare two
  // results must cast the difference back to a byte.
  static std::uint8_t CrcOfAll() {
    std::uint8_t crc = 0;
    for (int slot = 0; slot < LS::kSlots; ++slot) LS::GetSequence(slot)->CalculateCrc(&crc);
    return crc;
  }
  // Gives one result per section found, in file order: 0 when it was read, 1 when it ran out
  // before its end marker. New is called for each section header and supplies the object that
  // reads it.
  static std::vector<int> Load(const QByteArray& bytes) {
    return ReadSections(bytes, {{LS::GetSectionHeader(), [] { return LS::New(); }}});
  }
  // Writes the text through the same file class as a save, so a literal with plain line breaks is
  // read back as a saved section would be.
  static std::vector<int> Load(const QString& text) {
    return Load(WriteSectionBytes([&](TextLineFile& file) { file.WriteString(text); }));
  }
  // The end marker follows the extra text directly, so that text must be empty or end with a line
  // break; otherwise the marker would join the last line.
  static QString Section(int id, const QString& more = {}) {
    return QStringLiteral("[LampSequence]\nSequenceId:%1\n%2**EOO\n").arg(id).arg(more);
  }
  // A non-UK configuration keeps every sequence as it is when saved.
  static void MakeNonUk() { CDSiteData::GetInstance()->SetExportConfigQuiet(1); }
  // The firmware text comes first: switching the export setting to 0 resets existing sequences at
  // once, and the firmware decides which built-ins they receive.
  static void MakeUk(const char* firmware) {
    CDConfigGeneral::GetInstance()->SetConType(QLatin1String(firmware));
    CDSiteData::GetInstance()->SetExportConfigQuiet(0);
  }
};

TEST_F(LampSequenceTest, TimeTextsAreClassified) {
  struct Case {
    const char* text;
    int code;
  };
  // Numbers are judged by value and not by length: thirteen digits that make 255 pass, while 256
  // and a number of twenty digits give 255, the code for a text that is not accepted. Names match
  // in either case, but a space before or after a number is refused. The two descriptive texts
  // count as the entries they describe: "A BLANK" gives 0 like an empty text, "0 - 255" gives 1
  // like a number.
  const Case cases[] = {
      {"", 0},     {"0", 1},    {"255", 1},  {"256", 255},  {"007", 1},     {"0000000000255", 1},
      {"pit1", 8}, {"crd", 13}, {" 7", 255}, {"7 ", 255},   {"A BLANK", 0}, {"0 - 255", 1},
      {"MIN", 2},  {"Igs", 5},  {"LAT", 12}, {"PIT3", 255}, {"-1", 255},    {"99999999999999999999", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(LS::ValidateTimeString(QLatin1String(c.text)), c.code) << c.text;
}

// The built-ins' steps, one row per transition as the engineers' table lists them: built-in,
// transition, then three steps of colour / time ("–" no time). Transitions
// not listed are 0 / – in all three steps.
const char* const kBuiltInSteps[] = {
    "UK Traffic | NormTROW | 96 / 2 | 0 / – | 0 / –",
    "UK Traffic | NormTNROW | 32 / 3 | 0 / – | 0 / –",
    "UK Traffic | PowUpTROW | 0 / 2 | 0 / 3 | 0 / IGS",
    "UK Traffic | PowUpTNROW | 0 / 2 | 32 / 3 | 0 / –",
    "UK Traffic | LmpOnTROW | 0 / 7 | 0 / 3 | 0 / IGS",
    "UK Traffic | LmpOnTNROW | 0 / 7 | 32 / 3 | 0 / –",
    "UK Traffic | OutPTTROW | 0 / 7 | 0 / 3 | 0 / IGS",
    "UK Traffic | OutPTTNROW | 0 / 7 | 32 / 3 | 0 / –",
    "UK Pedestrian | NormTNROW | 0 / PBT | 0 / – | 0 / –",
    "UK Pedestrian | PowUpTROW | 0 / 2 | 64 / 3 | 64 / IGS",
    "UK Pedestrian | PowUpTNROW | 0 / 2 | 64 / 3 | 0 / –",
    "UK Pedestrian | LmpOnTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Pedestrian | LmpOnTNROW | 0 / 7 | 64 / 3 | 0 / –",
    "UK Pedestrian | OutPTTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Pedestrian | OutPTTNROW | 0 / 7 | 64 / 3 | 0 / –",
    "UK GreenArrow | PowUpTROW | 0 / 2 | 0 / 3 | 0 / IGS",
    "UK GreenArrow | PowUpTNROW | 0 / 2 | 0 / 3 | 0 / –",
    "UK GreenArrow | LmpOnTROW | 0 / 7 | 0 / 3 | 0 / IGS",
    "UK GreenArrow | LmpOnTNROW | 0 / 7 | 0 / 3 | 0 / –",
    "UK GreenArrow | OutPTTROW | 0 / 7 | 0 / 3 | 0 / IGS",
    "UK GreenArrow | OutPTTNROW | 0 / 7 | 0 / 3 | 0 / –",
    "UK Far Side Pedestrian | NormTROW | 64 / PAR | 0 / – | 0 / –",
    "UK Far Side Pedestrian | NormTNROW | 0 / PBT | 0 / CMX | 64 / CRD",
    "UK Far Side Pedestrian | PowUpTROW | 0 / 2 | 64 / 3 | 64 / IGS",
    "UK Far Side Pedestrian | PowUpTNROW | 0 / 2 | 64 / 3 | 0 / –",
    "UK Far Side Pedestrian | LmpOnTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Far Side Pedestrian | LmpOnTNROW | 0 / 7 | 64 / 3 | 0 / –",
    "UK Far Side Pedestrian | OutPTTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Far Side Pedestrian | OutPTTNROW | 0 / 7 | 64 / 3 | 0 / –",
    "UK Near Side Pedestrian | NormTROW | 64 / PAR | 0 / – | 0 / –",
    "UK Near Side Pedestrian | NormTNROW | 64 / PBT | 64 / CMX | 0 / –",
    "UK Near Side Pedestrian | PowUpTROW | 0 / 2 | 64 / 3 | 64 / IGS",
    "UK Near Side Pedestrian | PowUpTNROW | 0 / 2 | 64 / 3 | 0 / –",
    "UK Near Side Pedestrian | LmpOnTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Near Side Pedestrian | LmpOnTNROW | 0 / 7 | 64 / 3 | 0 / –",
    "UK Near Side Pedestrian | OutPTTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Near Side Pedestrian | OutPTTNROW | 0 / 7 | 64 / 3 | 0 / –",
    "UK Pelican Vehicle | NormTROW | 64 / PIT0 | 34 / PIT1 | 34 / PIT2",
    "UK Pelican Vehicle | NormTNROW | 32 / 3 | 0 / – | 0 / –",
    "UK Pelican Vehicle | PowUpTROW | 0 / 2 | 34 / PIT1 | 34 / PIT2",
    "UK Pelican Vehicle | PowUpTNROW | 0 / 2 | 32 / 3 | 0 / –",
    "UK Pelican Vehicle | LmpOnTROW | 0 / 7 | 34 / PIT1 | 34 / PIT2",
    "UK Pelican Vehicle | LmpOnTNROW | 0 / 7 | 32 / 3 | 0 / –",
    "UK Pelican Vehicle | OutPTTROW | 0 / 7 | 34 / PIT1 | 34 / PIT2",
    "UK Pelican Vehicle | OutPTTNROW | 0 / 7 | 32 / 3 | 0 / –",
    "UK Pelican Pedestrian | NormTROW | 64 / PAR | 0 / – | 0 / –",
    "UK Pelican Pedestrian | NormTNROW | 17 / PIT0 | 17 / PIT1 | 0 / –",
    "UK Pelican Pedestrian | PowUpTROW | 0 / 2 | 64 / 3 | 64 / IGS",
    "UK Pelican Pedestrian | PowUpTNROW | 0 / 2 | 17 / PIT1 | 0 / –",
    "UK Pelican Pedestrian | LmpOnTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Pelican Pedestrian | LmpOnTNROW | 0 / 7 | 17 / PIT1 | 0 / –",
    "UK Pelican Pedestrian | OutPTTROW | 0 / 7 | 64 / 3 | 64 / IGS",
    "UK Pelican Pedestrian | OutPTTNROW | 0 / 7 | 17 / PIT1 | 0 / –",
};

// Holds what a built-in sets besides its steps. The setter and the type query are member pointers,
// so one loop can run all the built-ins; the title also selects the rows of the step table and
// must match them exactly.
struct BuiltInCase {
  const char* title;
  void (LS::*set)();
  std::uint8_t (LS::*isType)() const;
  int amberIsWait;
  int anrow;
  int lampStates;
};
// Three entries share the IsPedestrian type, so only the title and the steps tell them apart.
const BuiltInCase kBuiltIns[] = {
    {"UK Traffic", &LS::SetUKTraffic, &LS::IsTraffic, 0, 64, 1},
    {"UK Pedestrian", &LS::SetUKPedestrian, &LS::IsPedestrian, 1, 64, 10},
    {"UK GreenArrow", &LS::SetUKGreenArrow, &LS::IsGreenArrow, 0, 0, 29},
    {"UK Far Side Pedestrian", &LS::SetUKFarSidePedestrian, &LS::IsPedestrian, 1, 64, 10},
    {"UK Near Side Pedestrian", &LS::SetUKNearSidePedestrian, &LS::IsPedestrian, 1, 64, 10},
    {"UK Pelican Vehicle", &LS::SetUKPelicanVehicle, &LS::IsPelVehicle, 2, 64, 1},
    {"UK Pelican Pedestrian", &LS::SetUKPelicanPedestrian, &LS::IsPelPedestrian, 1, 64, 10},
};

TEST_F(LampSequenceTest, TheSevenBuiltInsAreExactlyTheirTables) {
  for (const BuiltInCase& b : kBuiltIns) {
    SCOPED_TRACE(b.title);
    LS sequence;
    // Set to 1 beforehand so that a built-in setter which touched the flag would be noticed below.
    sequence.SetFlexible(1);
    (sequence.*b.set)();
    EXPECT_EQ(sequence.GetSequenceTitle(), QLatin1String(b.title));
    EXPECT_EQ((sequence.*b.isType)(), 1);
    // The flags are added as numbers: a sum of 1 means that exactly one type is set, which the
    // single query above cannot show.
    EXPECT_EQ(sequence.IsTraffic() + sequence.IsPedestrian() + sequence.IsGreenArrow() +
                  sequence.IsPelVehicle() + sequence.IsPelPedestrian(),
              1);
    EXPECT_EQ(sequence.GetAmberIsWait(), b.amberIsWait);
    EXPECT_EQ(sequence.GetAROWColour(), 16);
    EXPECT_EQ(sequence.GetANROWColour(), b.anrow);
    EXPECT_EQ(sequence.GetSTDBYColour(), 0);
    EXPECT_EQ(sequence.GetLampStatesToBeMonitored(), b.lampStates);
    EXPECT_EQ(sequence.IsFlexible(), 1);  // left alone
    // Goes through every transition, not just the listed ones, so a step that a built-in sets
    // without a row in the table fails too.
    for (int t = 0; t < LS::kTransitionCount; ++t) {
      const auto transition = static_cast<LS::Transition>(t);
      // Stands when no row matches. UK Pedestrian has no NormTROW row, for example, so all three
      // of its steps must be colour 0 without a time.
      QStringList expected = {"0 / –", "0 / –", "0 / –"};
      for (const char* row : kBuiltInSteps) {
        // The first two cells are the keys and the other three the steps: the first row gives "96
        // / 2", "0 / –", "0 / –" for NormTROW of UK Traffic.
        const QStringList cells = QString::fromUtf8(row).split(QStringLiteral(" | "));
        if (cells[0] == QLatin1String(b.title) && cells[1] == LS::TransitionPrefix(transition))
          expected = cells.mid(2);
      }
      // Both sizes are asserted before the steps are read, because a step beyond the list reads as
      // 0 or empty and would pass for an unused one.
      ASSERT_EQ(sequence.GetColours(transition).size(), 3u);
      ASSERT_EQ(sequence.GetActions(transition).size(), 3);
      for (int s = 0; s < 3; ++s) {
        const QString time = sequence.GetAction(transition, static_cast<std::uint8_t>(s));
        const QString actual = QStringLiteral("%1 / %2")
                                   .arg(sequence.GetColour(transition, static_cast<std::uint8_t>(s)))
                                   .arg(time.isEmpty() ? QStringLiteral("–") : time);
        EXPECT_EQ(actual, expected[s]) << LS::TransitionPrefix(transition).toStdString() << " step " << s + 1;
      }
    }
  }
}

TEST_F(LampSequenceTest, UkTrafficSectionTextRoundTrips) {
  // Fields that hold only zeros or empty texts have no line here: PowUpTROWColours is absent
  // because its colours are 0, 0, 0, and so is the standby colour of 0. The type flags,
  // AmberIsWait and Flexible are written even at 0.
  const QString text = QStringLiteral(
      "[LampSequence]\nSequenceId:0\nTraffic:1\nPedestrian:0\nGreenArrow:0\nPelVehicle:0\nPelPedestrian:0\n"
      "AmberIsWait:0\nFlexible:0\nSequenceTitle:UK Traffic\nAROWColour:16\nANROWColour:64\n"
      "NormTROWColours: 96, 0, 0,\nNormTROWActions:2,,,\nNormTNROWColours: 32, 0, 0,\nNormTNROWActions:3,,,\n"
      "PowUpTROWActions:2,3,IGS,\nPowUpTNROWColours: 0, 32, 0,\nPowUpTNROWActions:2,3,,\n"
      "LmpOnTROWActions:7,3,IGS,\nLmpOnTNROWColours: 0, 32, 0,\nLmpOnTNROWActions:7,3,,\n"
      "OutPTTROWActions:7,3,IGS,\nOutPTTNROWColours: 0, 32, 0,\nOutPTTNROWActions:7,3,,\n"
      "LampStatesToBeMonitoredSelection:1\n**EOO\n");
  MakeNonUk();
  ASSERT_EQ(Load(text), std::vector<int>{0});
  LS& loaded = *LS::GetSequence(0);
  LS builtIn;
  builtIn.SetUKTraffic();
  // The id counts in the checksum, so this equality relies on the section having id 0 like a fresh
  // object.
  EXPECT_EQ(CrcOf(loaded), CrcOf(builtIn));
  EXPECT_EQ(SaveSlot(0), text);
}

TEST_F(LampSequenceTest, DefaultSequenceWritesOnlyWhatIsAlwaysWritten) {
  MakeNonUk();
  // One call fills all eight slots, which is why slot 6 can be saved straight away. The id written
  // is the slot number, though nothing has set it.
  ASSERT_NE(LS::New(), nullptr);
  EXPECT_EQ(SaveSlot(6),
            QStringLiteral("[LampSequence]\nSequenceId:6\nTraffic:1\nPedestrian:0\nGreenArrow:0\n"
                           "PelVehicle:0\nPelPedestrian:0\nAmberIsWait:0\nFlexible:0\n"
                           "LampStatesToBeMonitoredSelection:1\n**EOO\n"));
}

TEST_F(LampSequenceTest, MonitoredLampStatesOfEightReadAsGreenOnly) {
  MakeNonUk();
  // The second section has no such line and shows that the default of 1 stays. The 8 is converted
  // while reading, so the next save writes 29.
  ASSERT_EQ(Load(Section(0, QStringLiteral("LampStatesToBeMonitoredSelection:8\n")) + Section(1)),
            (std::vector<int>{0, 0}));
  EXPECT_EQ(LS::GetSequence(0)->GetLampStatesToBeMonitored(), 29);
  EXPECT_EQ(LS::GetSequence(1)->GetLampStatesToBeMonitored(), 1);
  EXPECT_TRUE(SaveSlot(0).contains(QLatin1String("\nLampStatesToBeMonitoredSelection:29\n")));
}

TEST_F(LampSequenceTest, SectionsGoToTheSlotsOfTheirIds) {
  MakeNonUk();
  const auto titleSection = [](int id, const char* title) {
    return Section(id, QStringLiteral("SequenceTitle:%1\n").arg(QLatin1String(title)));
  };
  // The sections come in an order that differs from their ids, so reading them into slots 0, 1 and
  // 2 as they arrive would put none of them in its place.
  ASSERT_EQ(Load(titleSection(3, "three") + titleSection(0, "zero") + titleSection(1, "one")),
            (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(LS::GetSequence(3)->GetSequenceTitle(), QStringLiteral("three"));
  EXPECT_EQ(LS::GetSequence(0)->GetSequenceTitle(), QStringLiteral("zero"));
  EXPECT_EQ(LS::GetSequence(1)->GetSequenceTitle(), QStringLiteral("one"));

  // Two sections with id 2: the second takes slot 2, the first moves to slot 1.
  LS::DeleteAll();
  // The outcome is that of a swap: "first" goes to slot 2, "second" is read into slot 1, and
  // changing places with slot 2 leaves "first" in slot 1.
  ASSERT_EQ(Load(titleSection(2, "first") + titleSection(2, "second")), (std::vector<int>{0, 0}));
  EXPECT_EQ(LS::GetSequence(2)->GetSequenceTitle(), QStringLiteral("second"));
  EXPECT_EQ(LS::GetSequence(1)->GetSequenceTitle(), QStringLiteral("first"));
  // The section was loaded with id 2; the save writes the slot it ended in.
  EXPECT_TRUE(SaveSlot(1).contains(QLatin1String("\nSequenceId:1\n")));

  // While an id is 8 or more nothing is reordered.
  LS::DeleteAll();
  // An id out of range is no load error, as both results are 0. The valid id 3 is not honoured
  // either, so the two sections stay in the order in which they were read.
  ASSERT_EQ(Load(titleSection(9, "nine") + titleSection(3, "three")), (std::vector<int>{0, 0}));
  EXPECT_EQ(LS::GetSequence(0)->GetSequenceTitle(), QStringLiteral("nine"));
  EXPECT_EQ(LS::GetSequence(1)->GetSequenceTitle(), QStringLiteral("three"));
}

TEST_F(LampSequenceTest, NinthSectionIsReadIntoSlotSevenAgain) {
  MakeNonUk();
  QString text;
  // The ninth section repeats id 7 but carries Flexible 8, so the value left in slot 7 tells which
  // of the two was read last. The field keeps the number as it is and does not reduce it to 0 or
  // 1.
  for (int id = 0; id < 9; ++id) text += Section(id < 8 ? id : 7, QStringLiteral("Flexible:%1\n").arg(id));
  ASSERT_EQ(Load(text), std::vector<int>(9, 0));
  EXPECT_EQ(LS::GetPointer()->size(), 8u);
  EXPECT_EQ(LS::GetSequence(7)->IsFlexible(), 8);
}

TEST_F(LampSequenceTest, SavingAUkConfigurationResetsTheFirstSixSlots) {
  struct Case {
    const char* firmware;
    const char* titles[8];
  };
  // An empty firmware text counts like KX512 ISS 5: three built-ins, and slots 3 to 5 blanked. The
  // other two firmwares get six built-ins, with the far side pedestrian in slot 1. Slots 6 and 7
  // stay the user's own in each case.
  const Case cases[] = {
      {"KX512 ISS 5", {"UK Traffic", "UK Pedestrian", "UK GreenArrow", "", "", "", "own 6", "own 7"}},
      {"", {"UK Traffic", "UK Pedestrian", "UK GreenArrow", "", "", "", "own 6", "own 7"}},
      {"KX512 ISS 6",
       {"UK Traffic", "UK Far Side Pedestrian", "UK GreenArrow", "UK Near Side Pedestrian",
        "UK Pelican Vehicle", "UK Pelican Pedestrian", "own 6", "own 7"}},
      {"47514 ISS 1",
       {"UK Traffic", "UK Far Side Pedestrian", "UK GreenArrow", "UK Near Side Pedestrian",
        "UK Pelican Vehicle", "UK Pelican Pedestrian", "own 6", "own 7"}},
  };
  for (const Case& c : cases) {
    Reset();
    SCOPED_TRACE(c.firmware);
    ASSERT_NE(LS::New(), nullptr);
    for (int slot = 0; slot < LS::kSlots; ++slot) {
      LS::GetSequence(slot)->SetSequenceTitle(QStringLiteral("own %1").arg(slot));
      // Pedestrian differs from the type of a blank or traffic slot, so a reset that changed the
      // title alone would be caught.
      LS::GetSequence(slot)->SetPedestrian();
    }
    // Comes after the slots have their own titles, so that the reset has something to replace.
    MakeUk(c.firmware);
    const QString saved = SectionText(SaveAll());
    for (int slot = 0; slot < LS::kSlots; ++slot)
      EXPECT_EQ(LS::GetSequence(slot)->GetSequenceTitle(), QLatin1String(c.titles[slot])) << slot;
    // For the first two firmwares the expected title of slot 4 is empty, so the right side is true
    // and traffic is expected. For the others slot 4 is UK Pelican Vehicle and the flag must be 0.
    EXPECT_EQ(LS::GetSequence(4)->IsTraffic(), c.titles[4][0] == 0);  // blank is traffic
    EXPECT_EQ(LS::GetSequence(7)->IsPedestrian(), 1);
    EXPECT_EQ(saved.count(QLatin1String("[LampSequence]")), 8);
    // Neither the quiet switch nor the save tells the user about the reset.
    EXPECT_TRUE(Ui().Messages().empty());
  }
}

TEST_F(LampSequenceTest, SavingANonUkConfigurationChangesNothingButTheIds) {
  MakeNonUk();
  ASSERT_EQ(Load(Section(5, QStringLiteral("SequenceTitle:mine\nPedestrian:1\nTraffic:0\n"))),
            std::vector<int>{0});
  // The checksum adds up the values, so the difference after the save shows what the save altered:
  // the ids alone, 23 in all.
  const std::uint8_t before = CrcOfAll();
  SaveAll();
  EXPECT_EQ(LS::GetSequence(5)->GetSequenceTitle(), QStringLiteral("mine"));
  for (int slot = 0; slot < LS::kSlots; ++slot) EXPECT_EQ(LS::GetSequence(slot)->GetSequenceId(), slot);
  // The ids of slots 1 to 7 went from 0 to their slot numbers; slot 5 kept its 5.
  EXPECT_EQ(std::uint8_t(CrcOfAll() - before), std::uint8_t(1 + 2 + 3 + 4 + 6 + 7));
}

TEST_F(LampSequenceTest, SwitchingToUkTellsTheUserWhatWasDefaulted) {
  ASSERT_NE(LS::New(), nullptr);
  LS::GetSequence(3)->SetSequenceTitle(QStringLiteral("mine"));
  // Called on slot 6 but resets slots 0 to 5, so any object in the list will do. The argument asks
  // for the message to the user.
  LS::GetSequence(6)->SetUKDefaults(true);
  EXPECT_TRUE(Ui().WasShown(42208));
  EXPECT_EQ(LS::GetSequence(3)->GetSequenceTitle(), QString());
  EXPECT_EQ(LS::GetSequence(1)->GetSequenceTitle(), QStringLiteral("UK Pedestrian"));
  // Without this the messages of the first reset would still be on record. The second firmware
  // brings the six built-ins and a different message.
  Ui().ClearRecord();
  CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX513 ISS 1"));
  LS::GetSequence(0)->SetUKDefaults(true);
  EXPECT_TRUE(Ui().WasShown(42207));
  EXPECT_EQ(LS::GetSequence(3)->GetSequenceTitle(), QStringLiteral("UK Near Side Pedestrian"));
}

TEST_F(LampSequenceTest, SiteDataSwitchedToUkResetsTheFirstSlots) {
  CDSiteData::GetInstance()->SetExportConfig(0);  // no sequences yet: nothing to reset or tell
  EXPECT_TRUE(Ui().Messages().empty());
  ASSERT_NE(LS::New(), nullptr);
  LS::GetSequence(0)->SetSequenceTitle(QStringLiteral("mine"));
  // The quiet form resets the slots just as the other does and leaves out only the message.
  CDSiteData::GetInstance()->SetExportConfigQuiet(0);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_EQ(LS::GetSequence(0)->GetSequenceTitle(), QStringLiteral("UK Traffic"));
  LS::GetSequence(0)->SetSequenceTitle(QStringLiteral("mine"));
  CDSiteData::GetInstance()->SetExportConfig(0);  // every call with 0 resets, whatever the previous value
  EXPECT_TRUE(Ui().WasShown(42208));
  EXPECT_EQ(LS::GetSequence(0)->GetSequenceTitle(), QStringLiteral("UK Traffic"));
  Ui().ClearRecord();
  CDSiteData::GetInstance()->SetExportConfig(1);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(LampSequenceTest, StepsBeyondTheListReadAsNothingAndGrowItWhenSet) {
  MakeNonUk();
  // Four colours lengthen the colour list of this transition alone: its fourth action reads as
  // empty, and colour 9 reads as 0 instead of failing.
  ASSERT_EQ(Load(Section(6, QStringLiteral("LmpOnTROWColours: 1, 2, 3, 4,\n"))), std::vector<int>{0});
  LS& sequence = *LS::GetSequence(6);
  EXPECT_EQ(sequence.GetLmpOnTROWColour(3), 4);
  EXPECT_EQ(sequence.GetLmpOnTROWAction(3), QString());
  EXPECT_EQ(sequence.GetLmpOnTROWColour(9), 0);
  EXPECT_TRUE(SaveSlot(6).contains(QLatin1String("\nLmpOnTROWColours: 1, 2, 3, 4,\n")));
  LS plain;
  plain.SetLmpOnTROWColour(0, 1);
  plain.SetLmpOnTROWColour(1, 2);
  plain.SetLmpOnTROWColour(2, 3);
  // Takes back the colours 1, 2 and 3 set just above. That is why the difference below holds all
  // four loaded colours, 10 together, and not only the fourth; the 6 is the id.
  plain.SetBlank();
  EXPECT_EQ(std::uint8_t(CrcOf(sequence) - CrcOf(plain)), std::uint8_t(6 + (1 + 2 + 3 + 4) + 1));

  // Setting step 4, counted from 0, lengthens the list to five entries.
  EXPECT_TRUE(sequence.SetNormTROWAction(4, QStringLiteral("MIN")));
  EXPECT_EQ(sequence.GetActions(LS::kNormTROW).size(), 5);
  // A comma separates the actions in the saved line and a line break ends a field, so either one
  // inside a text would be read back as something else. The setters refuse such texts and return
  // false.
  EXPECT_FALSE(sequence.SetNormTROWAction(0, QStringLiteral("1,2")));
  EXPECT_FALSE(sequence.SetSequenceTitle(QStringLiteral("a\nb")));
}

TEST_F(LampSequenceTest, TypeSettersAreExclusive) {
  LS sequence;
  // Starts from the default traffic type, so the first setter must clear that flag as well as set
  // its own.
  sequence.SetPelPedestrian();
  EXPECT_EQ(sequence.IsPelPedestrian(), 1);
  EXPECT_EQ(sequence.IsTraffic(), 0);
  sequence.SetGreenArrow();
  EXPECT_EQ(sequence.IsPelPedestrian(), 0);
  EXPECT_EQ(sequence.IsGreenArrow(), 1);
}

TEST_F(LampSequenceTest, UnmatchedLineIsReportedAndLoadingGoesOn) {
  MakeNonUk();
  // "Colour" has no colon and matches no field. The line after it is still read and the section's
  // result stays 0; the user gets a message.
  EXPECT_EQ(Load(Section(2, QStringLiteral("Colour\nFlexible:1\n"))), std::vector<int>{0});
  EXPECT_TRUE(Ui().WasShown(42049));
  EXPECT_EQ(LS::GetSequence(2)->IsFlexible(), 1);
  // The text stops before the end marker, which fails the section with 1.
  EXPECT_EQ(Load(QStringLiteral("[LampSequence]\nSequenceId:4\n")), std::vector<int>{1});
}

TEST_F(LampSequenceTest, AllEightSectionsRoundTripByteForByteWithTheirChecksum) {
  for (const char* firmware : {"KX512 ISS 5", "KX512 ISS 6"}) {
    Reset();
    ASSERT_NE(LS::New(), nullptr);
    // Only slots 6 and 7 get values of their own, because the UK configuration set below
    // overwrites the first six. The title holds a letter outside ASCII to take the text encoding
    // through the round trip too.
    for (int slot = 6; slot < LS::kSlots; ++slot) {
      LS& own = *LS::GetSequence(slot);
      own.SetSequenceTitle(QStringLiteral("Own \u00e9 %1").arg(slot));
      own.SetPelVehicle();
      own.SetAmberIsWait(2);
      own.SetFlexible(1);
      own.SetSTDBYColour(34);
      own.SetPowUpTROWColour(1, 100);
      own.SetPowUpTROWAction(2, QStringLiteral("PIT2"));
      own.SetLampStatesToBeMonitored(34);
    }
    MakeUk(firmware);
    // The save comes before the checksum because it gives the slots their ids, which the checksum
    // counts; the loaded objects will have those ids from the text.
    const QByteArray saved = SaveAll();
    const std::uint8_t crc = CrcOfAll();
    // Removes the saved objects, so that what follows can only come from the loaded bytes.
    LS::DeleteAll();
    ASSERT_EQ(Load(saved), std::vector<int>(8, 0));
    // Compared before the second save, which could itself reset slots and hide a value that was
    // loaded wrongly.
    EXPECT_EQ(CrcOfAll(), crc);
    EXPECT_EQ(SaveAll(), saved) << firmware;
  }
}

}  // namespace
