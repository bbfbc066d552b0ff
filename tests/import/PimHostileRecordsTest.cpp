#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"

// Records whose indexes, counts and texts lie outside what the junction
// holds, and records cut short: each is ignored or reported, the structure
// stays as the header declared it and the configuration still saves whole.
namespace {

using PimHostileRecordsTest = PimScreenTest;

TEST_F(PimHostileRecordsTest, IndexesOutsideTheJunctionAreIgnoredOrReported) {
  const struct {
    const char* screen;
    const char* keyword;
    const char* value;
    const char* reportedAs;        // the screen text of the error, or null when ignored
    const char* range = nullptr;   // the range the error names, for a value outside its field
    const char* reason = nullptr;  // the reason the error gives, for a record that names no data
  } cases[] = {
      {"0010", "", "X", nullptr},
      {"0010", "SITE", "**EOO", "0010"},
      {"0030", "VOLTAGE", "99999999999", "0030", "0 to 65535"},
      {"0030", "PWR", "-5", "0030", "0 to 65535"},
      {"0050", "SS", "2147483648", "0050", "0 to 32"},
      {"0060", "NAMES99999", "X", nullptr},
      {"0060", "NAMES-2147", "X", nullptr},
      {"0060", "NAMES1", "A,B**EOO", "0060"},
      {"0070", "TYPES99", "T", nullptr},
      {"0080", "PHASIN", "1", nullptr},
      // A phase digit past the phases is ignored, its value not read.
      {"0080", "PHASINF2", "Z", nullptr},
      {"0095", "CONFPHFF", "1", "0095", nullptr,
       "the keyword names phase P, and the junction's phases are A to D, so the record was not imported"},
      {"0100", "OPPOPHFF", "1", nullptr},
      {"0110", "AMBINTFF", "9", nullptr},
      {"0120", "MAXFF", "9", nullptr},
      {"0130", "STRMFXF", "1", nullptr},
      {"0130", "PSWSTF", "1", nullptr},
      {"0140", "IGRFF", "9", nullptr},
      {"0145", "MINGRFF", "9", nullptr},
      {"0160", "APHDEFFF", "A", "0160", nullptr,
       "the keyword names group 15, outside groups 1 to 8, so the record was not imported"},
      {"0160", "APHDE", "A", "0160", nullptr,
       "the keyword does not end in the hexadecimal digits of a group, a row and an item, so the record was "
       "not "
       "imported"},
      {"0180", "PHIST2FF", "1", nullptr},
      {"0180", "FIX", "1", nullptr},
      {"0200", "WINDOWF", "1", nullptr},
      {"0280", "PROVA", "1", "0280", nullptr,
       "the keyword does not end in the hexadecimal digits of a from-stage and a to-stage, so the record was "
       "not "
       "imported"},
      {"0480", "SURDSTF", "1", nullptr},
      {"0480", "SURDPH", "1", nullptr},
  };
  QStringList records;
  QString expected;
  for (const auto& c : cases) {
    records << Record(QLatin1String(c.screen), QLatin1String(c.keyword), QLatin1String(c.value));
    if (c.range) {
      expected += RangeError(c.reportedAs, c.keyword, QLatin1String(c.value), c.range);
    } else if (c.reason) {
      expected +=
          RecordError(c.reportedAs, c.keyword, QLatin1String(c.value))
              .replace(QStringLiteral("]\r\n"), QStringLiteral("]: ") + QLatin1String(c.reason) + "\r\n");
    } else if (c.reportedAs) {
      QString value = QLatin1String(c.value);
      expected += RecordError(c.reportedAs, c.keyword,
                              value.replace(QStringLiteral("**EOO"), QStringLiteral("** EOO")));
    }
  }
  // The file ends inside a record.
  records << QStringLiteral("0480   SURDPH");

  const CPimImport& import = Run(records, {3, 1, 3, 1});
  EXPECT_EQ(import.Errors(), expected + QStringLiteral("Pim file line [0480   SURDPH] too short\r\n"));
  EXPECT_EQ(CDPhases::NumPhases(), 4);
  EXPECT_EQ(CDStages::NumStages(), 3);
  EXPECT_EQ(CDStreams::NumStreams(), 1);
  const QString saved = doc_.SavedText();
  EXPECT_FALSE(saved.isEmpty());
  EXPECT_FALSE(saved.contains(QStringLiteral("**EOO\r\n**EOO\r\n"))) << "no section ended early";
}

}  // namespace
