/*
 * Builds the text of five junction sections and runs it through CJyxDoc in a temporary folder. The
 * section builders give the exact text a save must produce, so the same strings serve as input and
 * as expected output. The round trip writes them in reverse, loads and saves them, then closes the
 * document so that the second load starts without the old objects. That load must be clean, and
 * saving again must not change a byte. The other test checks which objects a load creates when the
 * file has none of these sections.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "foundation/ToolOptions.h"
#include "support/TestFiles.h"

// The red lamp monitoring, speed discrimination, phase common items, phase
// delays and priority unit sections as the document reads and writes them.
namespace {

QString Repeat(const QString& item, int times) { return item.repeated(times); }

// Each section with values other than its defaults, as the system writes it.
QString RlmSection() {
  // The blackout list has 32 entries, the three given here and 29 zeros, with no space after the
  // commas. The spacing differs between sections and is part of what is compared.
  return QStringLiteral(
             "[Rlm]\nRLF1 Clear:1\nRLF2 Clear:0\nRLF2 Cancel:1\nPhase Delay HS Min:3\nPhase Delay HS Max:9\n"
             "2nd Fail Time:5\n1st Fail Time:14\nThreshold:12\nRed Lamp Fault Speed:4\nRLF2 "
             "Blackout:1,0,1,") +
         Repeat(QStringLiteral("0,"), 29) + QStringLiteral("\n**EOO\n");
}

QString SdeSaSection() {
  // The lists have 16 entries each, such as 2 masks and 14 zeros. The first mask has its top bit
  // set, so the file shows it as a negative number. The last list sets only its final entry, which
  // would reveal a list cut short.
  return QStringLiteral(
             "[SdeSa]\nIs Type SA: 1\nIs Loop Spacing 3.66m: 0\nNumber of Assessors: 2\n"
             "Associated Phases Masks: -2147483647, 6,") +
         Repeat(QStringLiteral(" 0,"), 14) + QStringLiteral("\nAssessor Types: 4, 2,") +
         Repeat(QStringLiteral(" 1,"), 14) + QStringLiteral("\nAsessor Input Names:SA1,SA2,") +
         Repeat(QStringLiteral(","), 14) + QStringLiteral("\nExtra Intergreen Times: 3,") +
         Repeat(QStringLiteral(" 0,"), 15) + QStringLiteral("\nShould Non SDE use ext:") +
         Repeat(QStringLiteral(" 0,"), 15) + QStringLiteral(" 1,\nInternal SDE: 1\n**EOO\n");
}

QString PhaseDelaysSection() {
  // Builds a line of 120 entries: the two in first and 118 copies of rest. Unused phases and
  // stages are filled with 255, unused delays with 0.
  const auto line = [](const char* key, const QString& first, int rest) {
    return QString::fromLatin1(key) + first + Repeat(QStringLiteral(" %1,").arg(rest), 118) + u'\n';
  };
  return QStringLiteral("[PhaseDelays]\n") + line("Delay Phase:", QStringLiteral(" 1, 4,"), 255) +
         line("From Stage:", QStringLiteral(" 0, 2,"), 255) +
         line("To Stage:", QStringLiteral(" 1, 3,"), 255) +
         line("By (X) Seconds:", QStringLiteral(" 5, 250,"), 0) + QStringLiteral("**EOO\n");
}

QString PriorityEmergencySection() {
  QString text = QStringLiteral("[PriorityEmergency]\n");
  // Only unit 1 differs from the rest: its line begins 1,1,2 where unit 0 has 0,0,255. In the
  // lists below, Fire and the delay 6 also stand second, at index 1.
  for (int unit = 0; unit < 8; ++unit)
    text += QStringLiteral("Unit :%1,%2,%3,30,4,1,1,1,1,1,1,1,1,0,0,0,0,0\n")
                .arg(unit)
                .arg(unit == 1 ? 1 : 0)
                .arg(unit == 1 ? 2 : 255);
  text += QStringLiteral(
              "Input From Conditioning: 0\nInputNames:,Fire,,,,,,,\n"
              "1st Pri Delay Unit: 0, 6, 0, 0, 0, 0, 0, 0,\n2nd Pri Delay Unit:") +
          Repeat(QStringLiteral(" 0,"), 8) + u'\n';
  // The two kinds of row alternate, one pair for each n, with eight entries in a row. Only row 0
  // of the inhibited units has an entry set, the one at index 1.
  for (int n = 0; n < 8; ++n)
    text += QStringLiteral("Priority Units Inhibited[%1]:").arg(n) +
            (n == 0 ? QStringLiteral(" 0, 1,") + Repeat(QStringLiteral(" 0,"), 6)
                    : Repeat(QStringLiteral(" 0,"), 8)) +
            QStringLiteral("\nAssociated Priority Unit[%1]:").arg(n) + Repeat(QStringLiteral(" 0,"), 8) +
            u'\n';
  return text +
         QStringLiteral("1stPriDelayMin:0\n1stPriDelayMax:30\n2ndPriDelayMin:0\n2ndPriDelayMax:255\n**EOO\n");
}

QString PhaseCommonItemsSection() {
  // The values must differ from those of a new object for the round trip to prove anything:
  // StartingIG is 7 here and 9 in a new configuration.
  return QStringLiteral(
      "[PhaseCommonItems]\nStartingIG:7\nMinRA:2\nMaxRA:3\nMinMax:0\nMaxMax:255\nMinLATInt:3\nMinLATDec:0\n"
      "MaxLATInt:3\nMaxLATDec:0\nMinPBT:0\nMaxPBT:12\nMinExtInt:0\nMinExtDec:0\nMaxExtInt:10\nMaxExtDec:0\n"
      "MinSIG:4\nMaxSIG:12\nMinPDly:0\nMaxPDly:255\nMinPelAR:1\nMaxPelAR:3\nMinPDD:0\nMaxPDD:2\nMinPDXInt:3\n"
      "MinPDXDec:0\nMaxPDXInt:6\nMaxPDXDec:5\nMinCMX:0\nMaxCMX:0\nMinCDY0:0\nMaxCDY0:0\nMinCRD:0\nMaxCRD:0\n"
      "MinPelIT: 1, 0, 0, 0,\nMaxPelIT: 5, 0, 0, 0,\n**EOO\n");
}

class JunctionSettingsInTheDocument : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a folder.
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  void TearDown() override {
    doc.CloseSource();
    // The options object is shared between tests, so closing the document is not enough to reset
    // it.
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  // Declared before doc so that it is destroyed after it, while the files still exist for the
  // document.
  QTemporaryDir folder;
  CJyxDoc doc;
};

TEST_F(JunctionSettingsInTheDocument, EverySectionRoundTripsByteForByteWithTheChecksum) {
  const QString path = PathOf("junction.QSD");
  // This is the save order. The loop at the end of the test relies on it, so a new section must go
  // in at its place.
  const QStringList sections = {RlmSection(), PhaseDelaysSection(), PriorityEmergencySection(),
                                SdeSaSection(), PhaseCommonItemsSection()};
  // Out of save order and without a checksum: the load is suspect, the save writes it.
  WriteConfigurationText(path, sections[4] + sections[3] + sections[2] + sections[1] + sections[0]);
  ASSERT_EQ(doc.Load(path), kLoadChecksumSuspect);
  ASSERT_EQ(doc.Save(), 0);
  const QByteArray saved = ReadFile(path);
  doc.CloseSource();
  // The objects are reached through static pointers, so these checks show that closing the
  // document really removed them.
  EXPECT_EQ(CDRlm::GetPointer(), nullptr);
  EXPECT_EQ(CDSdeSa::GetPointer(), nullptr);
  EXPECT_EQ(CDPhaseDelays::GetPointer(), nullptr);
  EXPECT_EQ(CDPriorityEmergency::GetPointer(), nullptr);
  EXPECT_EQ(CDPhaseCom::GetPointer(), nullptr);

  ASSERT_EQ(doc.Load(path), kLoadOk);
  // The file holds -2147483647, and 4294967296 - 2147483647 = 2147483649, which is 0x80000001 as
  // an unsigned mask.
  EXPECT_EQ(CDSdeSa::GetPointer()->m_associatedPhasesMasks[0], 0x80000001u);
  // Index 1 is the one unit with a phase other than 255.
  EXPECT_EQ(CDPriorityEmergency::GetPointer()->GetUnitPhase(1), 2);
  EXPECT_EQ(CDPhaseCom::GetPointer()->GetMaxPDXDec(), 5);
  ASSERT_EQ(doc.Save(), 0);
  EXPECT_EQ(ReadFile(path), saved);

  // Each section as written, in save order.
  const QString text = QString::fromUtf8(saved.mid(3)).remove(u'\r');
  // Starting at -1 also catches a missing section: indexOf then gives -1, which is never greater
  // than previous.
  qsizetype previous = -1;
  for (const QString& section : sections) {
    const qsizetype at = text.indexOf(section);
    EXPECT_GT(at, previous) << section.left(20).toStdString();
    previous = at;
  }
}

TEST_F(JunctionSettingsInTheDocument, ANewConfigurationHasThePhaseCommonItemsOnly) {
  const QString path = PathOf("empty.QSD");
  WriteConfigurationText(path, QStringLiteral("[ConfigCrc]\n**EOO\n"));  // a configuration with nothing in it
  doc.Load(path);
  // A fatal check, because the pointer is dereferenced on the next line.
  ASSERT_NE(CDPhaseCom::GetPointer(), nullptr);
  EXPECT_EQ(CDPhaseCom::GetPointer()->GetStartingIG(), 9);
  EXPECT_EQ(CDRlm::GetPointer(), nullptr);
  EXPECT_EQ(CDSdeSa::GetPointer(), nullptr);
  EXPECT_EQ(CDPhaseDelays::GetPointer(), nullptr);
  EXPECT_EQ(CDPriorityEmergency::GetPointer(), nullptr);
}

}  // namespace
