#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "facilities/InputsOutputsFixture.h"
#include "support/ScriptedUiServices.h"

// The automatic I/O map optimisation. Each strategy has one small map worked
// through its steps by hand; the whole line map afterwards must be that one.
namespace {

constexpr int kNotMovedText = 42052;
constexpr int kUtc = 2;
constexpr int kSde = 3;

class InputsOutputsOptimiseTest : public InputsOutputsFixture {
 protected:
  // A 92- or 96-line controller with the SDE/SA and OTU settings that choose the strategy.
  static CDInputsOutputs& Make96(const char* hardware, bool externalSde, bool freestandingOtu) {
    SetHardware(hardware);
    Site().SetSdeSaReqd(externalSde ? 1 : 0);
    Site().SetFreestandingOTUReqd(freestandingOtu ? 1 : 0);
    return *CDInputsOutputs::GetInstance();
  }
  static void PlaceAll(std::initializer_list<std::pair<int, const char*>> entries) {
    for (const auto& [line, name] : entries) Place(line, QString::fromLatin1(name));
  }
  // "line=name" for every line that carries a signal, in line order.
  static QString MapText() {
    QStringList parts;
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (!Name(n).isEmpty() || Line(n).IsUsed()) parts << QStringLiteral("%1=%2").arg(n).arg(Name(n));
    return parts.join(u' ');
  }
  // Everything a signal takes with it when it moves, without its line.
  static QString SignalText(const CDInOut& l) {
    QStringList masks;
    for (int k = 0; k < CDInOut::kLrtMasks; ++k) masks << QString::number(l.GetUsedLRT(k));
    return QStringLiteral("%1|%2 %3 %4 %5 %6|%7 %8 %9 %10 %11 %12 %13 %14 %15 %16 %17|%18 %19 %20 %21")
        .arg(l.GetName())
        .arg(l.GetInv())
        .arg(l.GetUDSet())
        .arg(l.GetMisc())
        .arg(QChar::fromLatin1(l.GetDFM()))
        .arg(l.GetDFMGroup())
        .arg(l.GetUsedPhase())
        .arg(l.GetUsedPhaseExt())
        .arg(l.GetUsedUTC())
        .arg(l.GetUsedSDE())
        .arg(l.GetUsedPri())
        .arg(l.GetUsedHC())
        .arg(l.GetUsedCC())
        .arg(l.GetUsedAllRed())
        .arg(l.GetUsedIGDelay())
        .arg(l.GetUsedUD())
        .arg(masks.join(u','))
        .arg(l.GetExtTimeInc())
        .arg(l.GetExtTimeDec())
        .arg(l.GetRequired())
        .arg(l.GetBackplane());
  }
  // The signals of the map as a set, wherever they sit.
  static QStringList Signals() {
    QStringList all;
    for (int n = 0; n < Io().GetNumIOLines(); ++n)
      if (!Name(n).isEmpty() || Line(n).IsUsed()) all << SignalText(Line(n));
    all.sort();
    return all;
  }
  // Ports 4, 5 and 8 full of required outputs, so nothing in port 9 can move down.
  static void FillOutputPorts458() {
    for (int n = 32; n < 48; ++n) Place(n, QStringLiteral("F%1").arg(n));
    for (int n = 64; n < 72; ++n) Place(n, QStringLiteral("F%1").arg(n));
  }
  static void ExpectOnlyNotMovedMessages(int count) {
    EXPECT_EQ(Ui().CountShown(kNotMovedText), count);
    EXPECT_EQ(static_cast<int>(Ui().Messages().size()), count);
  }
};

// ---------------------------------------------------------------- entry

TEST_F(InputsOutputsOptimiseTest, NothingChangesWithoutTheSiteDataOrTheGeneralConfiguration) {
  for (const bool withoutSite : {true, false}) {
    Release();
    Make96("Murv", false, false);
    PlaceAll({{50, "I50"}, {78, "O78"}, {20, "I20"}});
    const QString before = IOText();
    if (withoutSite)
      CDSiteData::DeleteInstance();
    else
      CDConfigGeneral::DeleteInstance();
    Io().OptimiseIOMap();
    EXPECT_EQ(MapText(), QStringLiteral("20=I20 50=I50 78=O78")) << withoutSite;
    if (withoutSite) {
      EXPECT_EQ(IOText(), before);
    }
  }
}

// ---------------------------------------------------------------- strategy A

TEST_F(InputsOutputsOptimiseTest, StrategyAPullsSignalsDownThenEmptiesOutputPortsIntoTheCpuPort) {
  Make96("Murv", false, false);
  Place(16, QStringLiteral("U"), kUtc, 0);
  PlaceAll({{20, "I1"}, {26, "UD"}, {40, "O1"}, {50, "I2"}, {70, "O2"}, {78, "O3"}});
  ASSERT_EQ(Io().SetUDPair(26, true), 0);
  const QStringList before = Signals();

  Io().OptimiseIOMap();

  // Pull-down from 87: O3 78->32, O2 70->33, I2 50->0, O1 40->34, the pair
  // 26/27 to the lowest free pair 1/2, I1 20->3, the UTC line stays; then
  // port 4 (3 required, 4 free in 88-91) goes to 88-90.
  EXPECT_EQ(MapText(), QStringLiteral("0=I2 1=UD 2=UDu 3=I1 16=U 88=O3 89=O2 90=O1"));
  EXPECT_EQ(Signals(), before);
  EXPECT_EQ(Line(1).GetUDSet(), 1);
  ExpectOnlyNotMovedMessages(0);
}

TEST_F(InputsOutputsOptimiseTest, StrategyAEmptiesAPortIntoTheCpuPortOnlyWhenItFitsAndHoldsNoUtcLine) {
  struct Case {
    bool utc;
    const char* after;
  };
  const Case cases[] = {
      {false, "88=C1 89=C2 90=P1 91=P2"},
      {true, "72=P1 73=P2 88=C1 89=C2"},
  };
  for (const Case& c : cases) {
    Release();
    Ui().ClearRecord();
    Make96("Murv", false, false);
    FillOutputPorts458();
    PlaceAll({{72, "P1"}, {73, "P2"}, {88, "C1"}, {89, "C2"}});
    if (c.utc) Line(72).SetUsage(kUtc, 0);
    Io().OptimiseIOMap();
    QStringList rest = MapText().split(u' ');
    rest.erase(std::remove_if(rest.begin(), rest.end(), [](const QString& s) { return s.contains(u'F'); }),
               rest.end());
    EXPECT_EQ(rest.join(u' '), QString::fromLatin1(c.after)) << c.utc;
    EXPECT_EQ(Name(32), QStringLiteral("F32"));
    ExpectOnlyNotMovedMessages(0);
  }
}

TEST_F(InputsOutputsOptimiseTest, ASignalThatFindsNoLineInTheCpuPortIsReportedAndStays) {
  // A Rask's CPU port has eight lines: with 90-91 taken and 92-95 free it
  // counts six free lines, but only 88-91 take moved signals.
  Make96("Rask", false, false);
  FillOutputPorts458();
  PlaceAll({{72, "P1"}, {73, "P2"}, {74, "P3"}, {90, "C1"}, {91, "C2"}});
  const QStringList before = Signals();
  Io().OptimiseIOMap();
  EXPECT_EQ(Name(88), QStringLiteral("P1"));
  EXPECT_EQ(Name(89), QStringLiteral("P2"));
  EXPECT_EQ(Name(74), QStringLiteral("P3"));
  EXPECT_TRUE(IsFree(72) && IsFree(73) && IsFree(92));
  ExpectOnlyNotMovedMessages(1);
  EXPECT_EQ(
      Ui().Messages()[0].text,
      QStringLiteral(
          "Optimise will NOT BE COMPLETED.\nUnable to move signal named P3 to PORT starting at Line 88."));
  EXPECT_EQ(Signals(), before);
}

TEST_F(InputsOutputsOptimiseTest, AssessorLinesMoveOnlyWhenTheDetectorsSitOnOrdinaryInputs) {
  for (const int internalSde : {0, 1}) {
    Release();
    Make96("Murv", false, false);
    CDSdeSa::GetInstance()->SetInternalSDE(static_cast<std::uint8_t>(internalSde));
    Place(50, QStringLiteral("Sa"), kSde, 0);
    Place(51, QStringLiteral("Sb"), kSde, 0);
    Io().OptimiseIOMap();
    EXPECT_EQ(MapText(), internalSde ? QStringLiteral("0=Sb 1=Sa") : QStringLiteral("50=Sa 51=Sb"))
        << internalSde;
  }
}

// ---------------------------------------------------------------- strategy B

TEST_F(InputsOutputsOptimiseTest, StrategyBPacksTheOutputsAndFillsTheUtcPortsLeavingTheirSignalsInPlace) {
  Make96("Murv", false, true);
  Place(24, QStringLiteral("U1"), kUtc, 0);
  PlaceAll({{5, "I3"}, {10, "I2"}, {20, "R1"}, {45, "O1"}, {60, "I1"}, {77, "O2"}});
  const QStringList before = Signals();

  Io().OptimiseIOMap();

  // Outputs: O2 77->32, O1 45->33, port 4 into 88-89. The UTC region is
  // 16-31 (last UTC port 3): R1 is not pulled down; I1 60->0, I2 10->1,
  // I3 5->2. S = 14 >= R0 + R1 = 3: ports 0-1 into 16-47.
  EXPECT_EQ(MapText(), QStringLiteral("16=I1 17=I2 18=I3 20=R1 24=U1 88=O2 89=O1"));
  EXPECT_EQ(Signals(), before);
  ExpectOnlyNotMovedMessages(0);
}

TEST_F(InputsOutputsOptimiseTest, StrategyBDecidesBothPortMovesOnTheCountsTakenBeforeEither) {
  Make96("Murv", false, true);
  Place(16, QStringLiteral("U1"), kUtc, 0);
  PlaceAll({{17, "RA"}, {18, "RB"}});
  for (int n = 48; n <= 57; ++n) Place(n, QStringLiteral("N%1").arg(n));
  // After the pull-down these four sit on lines 0-3 and are not counted as required.
  for (int n = 54; n <= 57; ++n) Line(n).SetRequired(0);
  const QStringList before = Signals();

  Io().OptimiseIOMap();

  // Pull-down: N57..N50 -> 0..7, N49 -> 8, N48 -> 9. S = 5 (19-23),
  // R1 = 2, R0 = 4: S < 6, S >= R1 moves port 1 to 19-20, and S (still 5)
  // >= R0 moves port 0 to 21-28.
  EXPECT_EQ(MapText(), QStringLiteral("16=U1 17=RA 18=RB 19=N49 20=N48 21=N57 22=N56 23=N55 24=N54 25=N53 "
                                      "26=N52 27=N51 28=N50"));
  EXPECT_EQ(Signals(), before);
  ExpectOnlyNotMovedMessages(0);
}

// ---------------------------------------------------------------- strategies C and D

TEST_F(InputsOutputsOptimiseTest, StrategyCMovesPortsIntoTheSdeBoardButKeepsAUtcPortWhole) {
  Make96("Murv", true, true);
  Place(16, QStringLiteral("U1"), kUtc, 0);
  Place(48, QStringLiteral("Da"), kSde, 0);
  Place(49, QStringLiteral("Db"), kSde, 0);
  PlaceAll({{3, "Z0"}, {9, "Z1"}, {20, "P2"}, {25, "P3a"}, {26, "P3b"}, {82, "O1"}});
  const QStringList before = Signals();

  Io().OptimiseIOMap();

  // Outputs: O1 82->32, port 4 into 88. A4 = A5 = 0, R2 = R3 = 2, U2 = 1,
  // U3 = 0. Step 3: port 3 -> 50-51; port 2 stays (U2); G = 16 skips
  // steps 5-6 and 9-10; step 7: Z1 -> 52; step 8: Z0 -> 53.
  EXPECT_EQ(MapText(), QStringLiteral("16=U1 20=P2 48=Da 49=Db 50=P3a 51=P3b 52=Z1 53=Z0 88=O1"));
  EXPECT_EQ(Signals(), before);
  ExpectOnlyNotMovedMessages(0);
}

TEST_F(InputsOutputsOptimiseTest, StrategyDFillsTheSdeBoardPortsThatAreInUse) {
  Make96("Murv", true, false);
  for (int d = 0; d < 7; ++d) {
    Place(48 + 2 * d, QStringLiteral("S%1a").arg(d), kSde, d);
    Place(49 + 2 * d, QStringLiteral("S%1b").arg(d), kSde, d);
  }
  PlaceAll({{2, "B0"}, {12, "B1"}, {17, "A2"}, {30, "A3"}, {44, "O1"}, {64, "Q"}});
  const QStringList before = Signals();

  Io().OptimiseIOMap();

  // Outputs: O1 44->32, port 4 into 88. Step 2: ports 4-5 empty and 17 free
  // lines in 48-79 for 2: A2 -> 62, A3 -> 63. Steps 7-8: ports 6-7 full.
  // Step 9: G = 15: B1 -> 65; step 10: G = 14: B0 -> 66.
  QString expected;
  for (int d = 0; d < 7; ++d)
    expected += QStringLiteral("%1=S%2a %3=S%2b ").arg(48 + 2 * d).arg(d).arg(49 + 2 * d);
  expected += QStringLiteral("62=A2 63=A3 64=Q 65=B1 66=B0 88=O1");
  EXPECT_EQ(MapText(), expected);
  EXPECT_EQ(Signals(), before);
  ExpectOnlyNotMovedMessages(0);
}

TEST_F(InputsOutputsOptimiseTest, PackingOutputsSkipsInputPortsAndUtcLines) {
  // With the external SDE/SA unit ports 8 and 9 are inputs: their signals
  // could never go to the CPU port's outputs.
  Make96("Murv", true, false);
  PlaceAll({{64, "Q"}, {72, "R"}, {83, "O"}});
  Place(84, QStringLiteral("UO"), kUtc, 0);
  Io().PackOutputs96();
  EXPECT_EQ(MapText(), QStringLiteral("64=Q 72=R 84=UO 88=O"));
  ExpectOnlyNotMovedMessages(0);
}

// ---------------------------------------------------------------- moving a range

TEST_F(InputsOutputsOptimiseTest, AU_DPairMovesWholeOrNotAtAll) {
  for (const bool room : {true, false}) {
    Release();
    Ui().ClearRecord();
    Make96("Murv", false, false);
    Place(10, QStringLiteral("UD"));
    ASSERT_EQ(Io().SetUDPair(10, true), 0);
    Place(12, QStringLiteral("P"));
    // Without room only single lines are free in 16-23: no pair.
    if (!room) PlaceAll({{16, "X16"}, {18, "X18"}, {20, "X20"}, {22, "X22"}});
    const QStringList before = Signals();

    const std::uint8_t result = Io().MovePortRange(8, 15, 16, 23);

    EXPECT_EQ(Signals(), before);
    if (room) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(MapText(), QStringLiteral("16=UD 17=UDu 18=P"));
      EXPECT_EQ(Line(16).GetUDSet(), 1);
      EXPECT_EQ(Line(17).GetUsedUD(), 1u);
      ExpectOnlyNotMovedMessages(0);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(MapText(), QStringLiteral("10=UD 11=UDu 16=X16 17=P 18=X18 20=X20 22=X22"));
      ExpectOnlyNotMovedMessages(1);
      EXPECT_TRUE(Ui().WasShownText(QStringLiteral("named UD to PORT starting at Line 16.")));
    }
  }
}

// ---------------------------------------------------------------- 248 lines

TEST_F(InputsOutputsOptimiseTest, The248LineStrategyCompactsEachSignalOntoItsOwnKindOfCard) {
  // The default Vimbo layout: seven 24/4 cards, card k with inputs 32k to
  // 32k + 23 and outputs 32k + 24 to 32k + 27.
  Make("Vimbo");
  PlaceAll({{40, "I2"}, {44, "UD"}, {57, "O1"}, {70, "I1"}});
  ASSERT_EQ(Io().SetUDPair(44, true), 0);
  const QStringList before = Signals();

  Io().OptimiseIOMap();

  // The re-lay keeps the map; 52 free inputs: I1 70->0, O1 57->24, the pair
  // 44/45 to 1/2, I2 40->3.
  EXPECT_EQ(MapText(), QStringLiteral("0=I1 1=UD 2=UDu 3=I2 24=O1"));
  EXPECT_EQ(Signals(), before);
  ExpectOnlyNotMovedMessages(0);
}

TEST_F(InputsOutputsOptimiseTest, The248LineStrategyOnlyReLaysWhenLessThanAPortIsFreeOnEitherSide) {
  for (const bool usedPort5 : {false, true}) {
    Release();
    Make("Vimbo");
    // Inputs 0-23 but 5, outputs 24 and 26: one free input, two free outputs.
    for (int n = 0; n < 24; ++n)
      if (n != 5) Place(n, QStringLiteral("I%1").arg(n));
    PlaceAll({{24, "O24"}, {26, "O26"}});
    if (usedPort5) Place(40, QStringLiteral("I40"));
    Io().OptimiseIOMap();
    EXPECT_EQ(Name(23), QStringLiteral("I23"));
    EXPECT_TRUE(IsFree(5) != usedPort5) << "port 5 in use adds 15 free inputs: the compaction runs";
    if (usedPort5) {
      EXPECT_EQ(Name(5), QStringLiteral("I40"));
    }
  }
}

TEST_F(InputsOutputsOptimiseTest, CompactingNeverCrossesBetweenBackplaneAndSerialCards) {
  Make("Vimbo");
  // Backplane inputs 0-15; 24/4 inputs 16-39, outputs 40-43.
  SetCards({CCardInfo::kBackplane16_0, CCardInfo::kSerial24_4});
  PlaceAll({{10, "B10"}, {30, "S30"}});
  Io().Compact248();
  EXPECT_EQ(MapText(), QStringLiteral("0=B10 16=S30"));
}

TEST_F(InputsOutputsOptimiseTest, CompactingPassesOverPortsWithARequiredUtcLine) {
  Make("Vimbo");
  SetCards({CCardInfo::kSerial24_4, CCardInfo::kSerial24_4});
  Place(1, QStringLiteral("U"), kUtc, 0);
  PlaceAll({{40, "N"}, {50, "UD"}});
  ASSERT_EQ(Io().SetUDPair(50, true), 0);
  Io().Compact248();
  // The pair first (from the top): port 0 holds U, so 8/9; then N -> 10.
  EXPECT_EQ(MapText(), QStringLiteral("1=U 8=UD 9=UDu 10=N"));
}

// ---------------------------------------------------------------- whole maps

// Seeded random maps on every strategy: the signals all stay, U/D pairs stay
// whole, and UTC lines and external SDE/SA assessor lines never move.
TEST_F(InputsOutputsOptimiseTest, EveryStrategyKeepsTheSignalsThePairsAndTheFixedLines) {
  std::mt19937 random(20261214);
  struct Setup {
    const char* hardware;
    bool externalSde;
    bool freestandingOtu;
  };
  const Setup setups[] = {{"Murv", false, false}, {"Murv", false, true},  {"Rask", true, true},
                          {"Rask", true, false},  {"Rask", false, false}, {"Vimbo", false, false}};
  for (const Setup& setup : setups) {
    for (int round = 0; round < 20; ++round) {
      Release();
      Make96(setup.hardware, setup.externalSde, setup.freestandingOtu);
      const bool lines248 = CDInputsOutputs::Is248LineHardware();
      if (lines248) {
        std::vector<std::uint32_t> cards;
        const std::uint32_t types[] = {CCardInfo::kSerial24_4, CCardInfo::kSerial24_16,
                                       CCardInfo::kBackplane16_0, CCardInfo::kSerial24_0};
        int ports = 0;
        for (;;) {
          CCardInfo card;
          card.m_type = types[random() % 4];
          if (ports + card.GetNumPorts() > 24) break;
          cards.push_back(card.m_type);
          ports += card.GetNumPorts();
        }
        Io().m_cards.RemoveAll();
        for (std::uint32_t type : cards) {
          CCardInfo card;
          card.m_type = type;
          Io().m_cards.Add(card);
        }
        for (; ports < 31; ++ports) Io().m_cards.Add(CCardInfo());
        Io().BuildPortTable(0);
      }
      const int lines = std::min(Io().GetNumIOLines(), 88);
      for (int n = 0; n < lines; ++n) {
        if (!Line(n).IsAvailable()) continue;
        const int pick = static_cast<int>(random() % 12);
        if (pick < 5) continue;
        const QString name = QStringLiteral("S%1").arg(n);
        if (pick == 10)
          Place(n, name, kUtc, n % 32);
        else if (pick == 11 && Line(n).IsType('I'))
          Place(n, name, kSde, n % 32);
        else
          Place(n, name, 11, n % 32);
        if (random() % 4 == 0) Line(n).SetRequired(0);
      }
      for (int pairs = 0; pairs < 3; ++pairs) {
        const int n = static_cast<int>(random() % lines);
        if (n % 8 < 7 && !Name(n).isEmpty() && Line(n).IsUsedAs(11) && !Line(n).IsUsedAs(kUtc))
          Io().SetUDPair(n, true);
      }
      std::map<int, QString> fixed;
      std::map<QString, bool> onBackplane;
      for (int n = 0; n < Io().GetNumIOLines(); ++n) {
        if (Line(n).IsUsedAs(kUtc) || Line(n).IsUsedAs(kSde)) fixed[n] = SignalText(Line(n));
        if (!Name(n).isEmpty()) onBackplane[Name(n)] = Line(n).GetCardType() == CCardInfo::kBackplane16_0;
      }
      const QStringList before = Signals();
      const QString where = QStringLiteral("%1 %2 %3 round %4")
                                .arg(QString::fromLatin1(setup.hardware))
                                .arg(setup.externalSde)
                                .arg(setup.freestandingOtu)
                                .arg(round);

      // The 248-line strategy first re-lays the map on the default cards; the compaction is what is judged.
      if (lines248)
        EXPECT_NO_THROW(Io().Compact248()) << where.toStdString();
      else
        EXPECT_NO_THROW(Io().OptimiseIOMap()) << where.toStdString();

      EXPECT_EQ(Signals(), before) << where.toStdString();
      for (const auto& [n, text] : fixed)
        EXPECT_EQ(SignalText(Line(n)), text) << where.toStdString() << " line " << n;
      for (int n = 0; n < Io().GetNumIOLines(); ++n) {
        if (Line(n).GetUDSet() != 0) {
          ASSERT_LT(n + 1, Io().GetNumIOLines());
          EXPECT_EQ(Name(n + 1), Name(n) + u'u') << where.toStdString() << " line " << n;
          EXPECT_EQ(n / 8, (n + 1) / 8) << where.toStdString() << " a pair inside one port";
        }
        if (lines248 && !Name(n).isEmpty()) {
          EXPECT_EQ(onBackplane[Name(n)], Line(n).GetCardType() == CCardInfo::kBackplane16_0)
              << where.toStdString() << " " << Name(n).toStdString();
        }
      }
    }
  }
}

}  // namespace
