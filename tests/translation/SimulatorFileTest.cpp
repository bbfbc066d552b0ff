// The emulator I/O file each translation writes into the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCSignals.h"
#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// The result is compared byte for byte, so line endings and the code page of a fixture count as
// much as its text. JV_FIXTURES has to be a string literal, because it is joined to the path at
// compile time.
QByteArray Golden(const char* name) {
  return ReadFile(QStringLiteral(JV_FIXTURES "/translation/") + QString::fromLatin1(name));
}

// The translation tests' data folder is their working folder.
class SimulatorFileTest : public TranslationTest {
 protected:
  // A controller of that model with these line names (by line index).
  void MakeIo(const char* model, std::initializer_list<std::pair<int, const char*>> names) {
    // The model and type come before CreateMandatoryObjects and SizeIOLines, so that the lines are
    // made for the chosen controller. An ASSERT that fails in here leaves only MakeIo; the calling
    // test runs on with the failure recorded.
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(model)));
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX513 ISS 1")));
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDInputsOutputs& io = *CDInputsOutputs::GetInstance();
    io.SizeIOLines();
    io.BuildPortTable(0);
    // Each index must lie below the model's line count: 95 is the last of 96 lines, 247 the last
    // of 248.
    for (const auto& [index, name] : names)
      ASSERT_TRUE(io.GetIOLine(index)->SetName(QString::fromUtf8(name)));
  }
  // Names the first and the last line, one in between and one with a letter outside ASCII, which
  // shows how the file encodes it.
  void MakeRask() { MakeIo("Rask", {{0, "DET1"}, {13, "LAMP A"}, {40, "Café"}, {95, "LAST"}}); }
  QByteArray Written(const char* name) const { return ReadFile(folder_.filePath(QString::fromLatin1(name))); }
};

TEST_F(SimulatorFileTest, ThePortsOfA96LineControllerInThePlainCodePage) {
  MakeRask();
  // The configuration "A.B" (from "A.B.QSD"): its name is whole, dot and all.
  CTTranslate::CreateSimulatorTextFile(QStringLiteral("A.B"));
  // The whole file is compared first; the checks after it make a failure easier to place. 96 lines
  // at eight to a port give the 12 port headings.
  EXPECT_EQ(Written("A.B.QIN"), Golden("Rask96.QIN"));
  EXPECT_EQ(Written("A.B.QIN").count("Port : "), 12);
  // The closing stars are the very last bytes, with no line break after them.
  EXPECT_TRUE(Written("A.B.QIN").endsWith("\r\n***"));
  // A name cut at its first dot would have made this file instead.
  EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("A.QIN"))));
}

TEST_F(SimulatorFileTest, A248LineControllerWithAnIntegralOtuListsItsBits) {
  MakeIo("Vimbo", {{0, "IN0"}, {247, "END"}});
  CDSiteData::GetInstance()->SetIntegOTUReqd(1);
  CDUTCSignals& bits = *CDUTCSignals::GetInstance();
  // The first number is the word and the second the bit, both from 0, so reply word 4 below is the
  // fifth.
  ASSERT_TRUE(bits.SetControlBitName(0, 0, QStringLiteral("FM")));
  ASSERT_TRUE(bits.SetControlBitName(2, 5, QStringLiteral("TS")));
  ASSERT_TRUE(bits.SetReplyBitName(0, 1, QStringLiteral("G1")));
  ASSERT_TRUE(bits.SetReplyBitName(3, 7, QStringLiteral("R37")));
  // Reply words past the fourth are not shown.
  ASSERT_TRUE(bits.SetReplyBitName(4, 0, QStringLiteral("R40")));
  CTTranslate::CreateSimulatorTextFile(QStringLiteral("JUNCTION1"));
  EXPECT_EQ(Written("JUNCTION1.QIN"), Golden("Vimbo248IntOut.QIN"));
  // 248 lines at eight to a port make 31 ports.
  EXPECT_EQ(Written("JUNCTION1.QIN").count("Port : "), 31);
}

// Runs one controller through four outstation set-ups and compares each file with the golden one
// of its row. The site flags and UTC signals are singletons that live on between rows, so every
// row sets all of them again. The two rows without signal data share a golden file, as do the two
// without an integral or serial section.
TEST_F(SimulatorFileTest, TheOtuSectionFollowsTheOutstation) {
  struct Case {
    const char* what;
    bool integral, serial, freestanding, utcSignals;
    const char* golden;
  } cases[] = {
      {"no OTU", false, false, false, true, "Rask96.QIN"},
      {"free-standing OTU with an integral one flagged", true, false, true, true, "Rask96.QIN"},
      {"serial UTC without UTC signal data", false, true, false, false, "Rask96IntOutHeader.QIN"},
      {"integral OTU without UTC signal data", true, false, false, false, "Rask96IntOutHeader.QIN"},
  };
  MakeRask();
  for (const Case& c : cases) {
    CDSiteData& site = *CDSiteData::GetInstance();
    site.SetIntegOTUReqd(c.integral);
    site.SetSerialUTCReqd(c.serial);
    site.SetFreestandingOTUReqd(c.freestanding);
    if (c.utcSignals)
      ASSERT_TRUE(CDUTCSignals::GetInstance()->SetControlBitName(0, 0, QStringLiteral("FM")));
    else
      CDUTCSignals::DeleteInstance();
    // Every row writes the same file name, so each run must replace what the row before it wrote.
    CTTranslate::CreateSimulatorTextFile(QStringLiteral("SITE"));
    EXPECT_EQ(Written("SITE.QIN"), Golden(c.golden)) << c.what;
  }
}

TEST_F(SimulatorFileTest, EveryRunWritesTheFileWhateverItsResult) {
  MakeRask();
  // Old content of 5000 bytes: if any of it stayed behind the new text, the comparison below would
  // fail.
  WriteFile(folder_.filePath(QStringLiteral("RUN.QIN")), QByteArray(5000, 'x'));
  CTTranslate translate;
  // The run ends with errors, and the file is expected all the same.
  EXPECT_EQ(translate.DoTranslate(QStringLiteral("RUN")), CTTranslate::kErrors);
  EXPECT_EQ(Written("RUN.QIN"), Golden("Rask96.QIN"));
}

TEST_F(SimulatorFileTest, AFileThatCannotBeWrittenIsADeveloperMessageOnly) {
  MakeRask();
  DebugFlags::Set(1);
  WriteFile(folder_.filePath(QStringLiteral("LOCKED.QIN")), "old");
  {
    // The inner block ends the life of readOnly before the checks below read the folder.
    ReadOnlyFolder readOnly(folder_.path());
    if (!readOnly.Active()) GTEST_SKIP() << "the folder cannot be made read-only here";
    CTTranslate::CreateSimulatorTextFile(QStringLiteral("LOCKED"));
  }
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CTTranslate::CreateSimulatorTextFile")));
  // The old content must survive, so a failed write may not empty the file first.
  EXPECT_EQ(Written("LOCKED.QIN"), QByteArray("old"));
  // Neither report text may change: the failure is no fault of the user's configuration.
  EXPECT_TRUE(CTTranslate::GetErrorText().isEmpty());
  EXPECT_TRUE(CTTranslate::GetWarningText().isEmpty());
}

}  // namespace
