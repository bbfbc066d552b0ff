#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/HurryCall.h"
#include "import/ImportRanges.h"

// Every number, phase, stage and stream a Pim screen stores is checked
// against its field's range and the junction being built: a value outside
// is reported with the range allowed and the field keeps what it held.
namespace {

using ImportRanges::ValueKind;

CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
CDStream& StreamNo(int index) { return *(*CDStreams::GetPointer())[static_cast<std::size_t>(index)]; }

class PimValueRangesTest : public PimScreenTest {
 protected:
  static QString RangeError(const QString& screen, const QString& keyword, const QString& value,
                            const QString& range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is outside %4, "
               "so the value held was kept\r\n")
        .arg(screen, keyword.leftJustified(10), value, range);
  }

  // A site that asks for every facility whose screens store numbers, with
  // the extended all-red that screen 550 turns on.
  static QStringList EveryFacility() {
    return Screen("0040", {{"MC", "Y"},
                           {"CLF", "Y"},
                           {"UTC", "Y"},
                           {"HCM", "Y"},
                           {"BP", "Y"},
                           {"EV", "Y"},
                           {"MANSTPON", "Y"},
                           {"SMD", "Y"},
                           {"MTCREQ", "Y"}}) +
           Screen("0550", {{"IGEXUT01", "3"}});
  }

  // The records of one screen after the site's facilities.
  QStringList SiteScreen(const QString& screen, const std::vector<std::pair<QString, QString>>& records) {
    QStringList lines = EveryFacility();
    lines << Record(screen, QStringLiteral("DUMMYHDR"), QString::number(records.size()));
    for (const auto& [keyword, value] : records) lines << Record(screen, keyword, value);
    return lines;
  }

  // The configuration as a save would write it after importing the lines.
  QByteArray Imported(const QStringList& lines, QString* errors = nullptr) {
    StartAfresh();
    const CPimImport& import = Run(lines);
    if (errors) *errors = import.Errors();
    return doc_.SavedText();
  }
};

// ---------------------------------------------------------------- the cases found

TEST_F(PimValueRangesTest, ValuesOnceWrappedOrTakenSilentlyAreReportedAndTheFieldKeepsWhatItHeld) {
  const Structure threeStages{4, 0, 3, 2};
  const QStringList site = Screen("0040", {{"HCM", "Y"}, {"BP", "Y"}});
  const struct {
    const char* name;
    const char* screen;
    const char* keyword;
    const char* held;
    const char* value;
    const char* range;
    int (*stored)();
    int expected;
  } cases[] = {
      {"hurry call delay below 0", "0520", "HURCAL04", "5", "-3", "0 to 255",
       [] { return int(CDHurryCall::GetInstance()->m_delay[0]); }, 5},
      {"hurry call stage past the stages", "0520", "HURCAL00", "2", "40", "stages 0 to 2 (or 255 for none)",
       [] { return int(CDHurryCall::GetInstance()->m_stage[0]); }, 2},
      {"priority unit DFM time below 0", "0810", "EVDATA02", "7", "-3", "0 to 255",
       [] { return int(CDPriorityEmergency::GetInstance()->GetUnitDFMTime(0)); }, 7},
      {"start-up stage past the stages", "0130", "SWST0", "1", "40", "stages 0 to 2 (or 255 for none)",
       [] { return int(StreamNo(0).GetStartUpStage()); }, 1},
      {"associated phase past the phases", "0080", "PHASIN22", "D", "Z", "phases A to D",
       [] { return int(PhaseNo(2).GetAssociatedPhase()); }, 3},
      {"revertive demand past the phases", "0210", "REV0", "B", "Z", "phases A to D",
       [] { return int(PhaseNo(0).GetRevDem()); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    const QString screen = QLatin1String(c.screen);
    const CPimImport& import = Run(
        site + Screen(c.screen, {{c.keyword, QLatin1String(c.held)}, {c.keyword, QLatin1String(c.value)}}),
        threeStages);
    EXPECT_EQ(c.stored(), c.expected);
    EXPECT_EQ(import.Errors(),
              RangeError(screen, QLatin1String(c.keyword), QLatin1String(c.value), QLatin1String(c.range)));
  }
}

TEST_F(PimValueRangesTest, ASignalsDemandOrExtendPhasePastThePhasesLeavesTheOneItHad) {
  const CPimImport& import = Run(Screen("0390", {{"INP01", "DETB...."},
                                                 {"PHD01", "A"},
                                                 {"PHD01", "Z"},
                                                 {"PHE01", "B"},
                                                 {"PHE01", "Z"},
                                                 {"LAT01", "Y"},
                                                 {"BUS01", "."}}));
  EXPECT_EQ(PhaseNo(0).GetVADemInput(0), QStringLiteral("DETB"));
  EXPECT_EQ(PhaseNo(1).GetVAExtInput(0), QStringLiteral("DETB"));
  EXPECT_EQ(import.Errors(), RangeError("0390", "PHD01", "Z", "phases A to D") +
                                 RangeError("0390", "PHE01", "Z", "phases A to D"));
}

// ---------------------------------------------------------------- every listed field

// For each row of the table of stored numbers: a value one above its range
// and one below is reported with the range and changes nothing of the
// configuration; the ends of the range are taken.
TEST_F(PimValueRangesTest, EveryStoredNumberOutsideItsRangeIsReportedAndChangesNothing) {
  const Structure junction;
  const ImportRanges::Junction built{junction.real + junction.dummy, junction.stages, junction.streams};
  int checked = 0;
  for (const CPimImport::ValueField& field : CPimImport::ValueFields()) {
    int number = field.firstScreen;
    while (number <= field.lastScreen && !CPimImport::FindScreen(number)) ++number;
    ASSERT_LE(number, field.lastScreen) << field.keyword << ": no screen of the row has a handler";
    const QString screen = QString::number(number).rightJustified(4, u'0');
    QString keyword = QLatin1String(field.keyword);
    keyword.replace(u'#', u'1');
    const QString trimmed = keyword.trimmed();
    SCOPED_TRACE(QStringLiteral("screen %1 keyword %2").arg(screen, trimmed).toStdString());

    // What the value holds: its range here, and the values just outside it.
    const ImportRanges::FieldCheck& check = field.check;
    std::vector<QString> outside;
    QString low, high;
    switch (check.kind) {
      case ValueKind::kNumber:
      case ValueKind::kStage:
      case ValueKind::kStream: {
        const long long top = check.kind == ValueKind::kNumber  ? check.range.high
                              : check.kind == ValueKind::kStage ? built.stages - 1
                                                                : built.streams - 1;
        const long long bottom = check.kind == ValueKind::kNumber ? check.range.low : 0;
        low = QString::number(bottom);
        high = QString::number(top);
        long long above = top + 1;
        long long below = bottom - 1;
        if (above == check.none) ++above;
        if (below == check.none) --below;
        outside = {QString::number(above), QString::number(below)};
        break;
      }
      case ValueKind::kPhase:
      case ValueKind::kMarkedPhase:
        low = QStringLiteral("A");
        high = QString(QChar(u'A' + built.phases - 1));
        outside = {QString(QChar(u'A' + built.phases)), QStringLiteral("Z"), QStringLiteral("1")};
        break;
    }
    QString errors;
    const QByteArray held = Imported(SiteScreen(screen, {{trimmed, low}}), &errors);
    EXPECT_FALSE(errors.contains(QStringLiteral("the value is outside"))) << errors.toStdString();
    Imported(SiteScreen(screen, {{trimmed, high}}), &errors);
    EXPECT_FALSE(errors.contains(QStringLiteral("the value is outside"))) << errors.toStdString();
    for (const QString& value : outside) {
      SCOPED_TRACE(value.toStdString());
      const QByteArray after = Imported(SiteScreen(screen, {{trimmed, low}, {trimmed, value}}), &errors);
      EXPECT_TRUE(errors.contains(RangeError(screen, trimmed, value, ImportRanges::RangeText(check, built))))
          << errors.toStdString();
      EXPECT_EQ(after, held) << "the record changed the configuration";
    }
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(CPimImport::ValueFields().size()));
}

// ---------------------------------------------------------------- references past the junction

TEST_F(PimValueRangesTest, ReferencesPastTheJunctionAreReportedAndChangeNothing) {
  const Structure threeStages{4, 0, 3, 2};
  const struct {
    const char* name;
    const char* screen;
    const char* keyword;
    const char* held;
    const char* value;
    const char* range;
  } cases[] = {
      {"stage 40 on three stages", "0130", "PSWST1", "2", "40", "stages 0 to 2 (or 255 for none)"},
      {"stage 3 on three stages", "0270", "REVERT0", "1", "3", "stages 0 to 2 (or 255 for none)"},
      {"phase delay from a stage past the last", "0160", "APHDE111", "0", "3",
       "stages 0 to 2 (or 255 for none)"},
      {"phase delay of phase Z", "0160", "APHDE110", "B", "Z", "phases A to D"},
      {"alternative stage past the last", "0350", "ALTM012", "1", "3", "stages 0 to 2 (or -1 for none)"},
      {"UTC demand input of phase Z", "0760", "DBITAB", "#C", "#Z", "phases A to D"},
      {"speed assessor phase Z", "0940", "SPDASS01", "A", "Z", "phases A to D"},
  };
  const QStringList site = Screen("0040", {{"UTC", "Y"}, {"SMD", "Y"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    Run(site + Screen(c.screen, {{c.keyword, QLatin1String(c.held)}}), threeStages);
    const QByteArray held = doc_.SavedText();
    StartAfresh();
    const CPimImport& import = Run(
        site + Screen(c.screen, {{c.keyword, QLatin1String(c.held)}, {c.keyword, QLatin1String(c.value)}}),
        threeStages);
    EXPECT_EQ(import.Errors(), RangeError(QLatin1String(c.screen), QLatin1String(c.keyword),
                                          QLatin1String(c.value), QLatin1String(c.range)));
    EXPECT_EQ(doc_.SavedText(), held);
  }
}

TEST_F(PimValueRangesTest, ASignalPastTheLastTheIOTakesIsReportedAndStoredNowhere) {
  QStringList records;
  for (int i = 0; i < 96; ++i)
    records << Record(QStringLiteral("0390"), QStringLiteral("INP"), QStringLiteral("D%1").arg(i))
            << Record(QStringLiteral("0390"), QStringLiteral("PHD"), QStringLiteral("A"))
            << Record(QStringLiteral("0390"), QStringLiteral("BUS"), QStringLiteral("."));
  // The 97th signal would have taken the place of the 96th.
  records << Record(QStringLiteral("0390"), QStringLiteral("INP"), QStringLiteral("EXTRA"))
          << Record(QStringLiteral("0390"), QStringLiteral("BUS"), QStringLiteral("."));
  const CPimImport& import = Run(records);
  EXPECT_TRUE(import.Errors().contains(RangeError("0390", "INP", "EXTRA", "signals 1 to 96")));
  EXPECT_TRUE(import.Errors().contains(RangeError("0390", "BUS", ".", "signals 1 to 96")));
  // The first four signals are the demand inputs of phase A; no later one displaced them.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(PhaseNo(0).GetVADemInput(static_cast<std::uint8_t>(i)), QStringLiteral("#D%1").arg(i));
}

TEST_F(PimValueRangesTest, NoneValuesStayAllowed) {
  const struct {
    const char* screen;
    const char* keyword;
    const char* value;
  } cases[] = {
      {"0345", "ALTSET00", "-1"},   // no alternative move set
      {"0350", "ALTM012", "-1"},    // no alternative stage
      {"0130", "SWST0", "255"},     // no start-up stage
      {"0080", "PHASIN02", "   "},  // no associated phase
      {"0210", "REV0", "."},        // unset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    StartAfresh();
    EXPECT_EQ(Run(Screen(c.screen, {{c.keyword, QLatin1String(c.value)}})).Errors(), QString());
  }
}

}  // namespace
