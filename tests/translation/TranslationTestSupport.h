#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/Conditioning.h"
#include "facilities/FixedTime.h"
#include "facilities/LslsConfig.h"
#include "facilities/ManualMode.h"
#include "foundation/ToolOptions.h"
#include "prom/PromImage.h"
#include "support/TestFiles.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"

// Failed comparisons show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A translation test starts and ends without data objects, PROM items,
// defaults or reported lines. Its working folder holds an empty defaults
// file "standard.QDF" unless the test writes another.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Release();
    ASSERT_TRUE(folder_.isValid());
    previousWorkingPath_ = CDToolOptions::GetInstance()->GetWorkingPath();
    previousDataPath_ = CDToolOptions::GetInstance()->GetDataPath();
    // The emulator I/O file of every run goes to the data folder.
    CDToolOptions::GetInstance()->SetWorkingPath(folder_.path() + u'/');
    CDToolOptions::GetInstance()->SetDataPath(folder_.path() + u'/');
    WriteDefaults("");
  }
  void TearDown() override {
    CDToolOptions::GetInstance()->SetWorkingPath(previousWorkingPath_);
    CDToolOptions::GetInstance()->SetDataPath(previousDataPath_);
    Release();
  }

  void Release() {
    doc_.CloseSource();
    CIPromImage::DeleteAll();
    CTDefaults::DeleteInstance();
    CTTranslate::ClearReportTexts();
  }

  // Writes the text, with CR LF line ends, as the defaults file of the next translation.
  void WriteDefaults(const char* text, const QString& name = QStringLiteral("standard.QDF")) {
    WriteFile(folder_.filePath(name), QByteArray(text).replace("\n", "\r\n"));
    CTDefaults::DeleteInstance();
  }

  // The objects every configuration has, every screen visited and blank
  // special conditioning: a configuration that translates without a report
  // line. The controller's model and firmware are set first.
  void MakeCleanConfiguration() {
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    // The General Junction Data screen takes no configuration without an EM number.
    ASSERT_TRUE(CDConfigGeneral::GetInstance()->SetEM(QStringLiteral("E1001")));
    ASSERT_TRUE(StructureChanger::AppendStream());
    // Two stages in the stream, as the structure screen asks of a stream;
    // the first its start-up and part-time switch-off stage. Fixed time runs
    // one after the other.
    for (std::uint8_t stage : {0, 1}) {
      ASSERT_TRUE(StructureChanger::AppendStage());
      ASSERT_EQ(CDStreams::GetStream(0)->SetStage(stage, 1), 0);
    }
    ASSERT_EQ(CDStreams::GetStream(0)->SetStartUpStage(0), 0);
    ASSERT_EQ(CDStreams::GetStream(0)->SetPartTimeOffStage(0), 0);
    CDManualMode::GetInstance();
    ASSERT_EQ(CDFixedTime::GetInstance()->SetNextStage(0, 1), 0);
    ASSERT_EQ(CDFixedTime::GetInstance()->SetNextStage(1, 0), 0);
    // Every saved configuration holds the LSLS configuration (its save makes it).
    CDLslsConfig::GetInstance();
    // Red and amber correspondence checked, as a configuration for any hardware must have.
    CDSiteData::GetInstance()->SetRedCorrespondenceReq(1);
    CDSiteData::GetInstance()->SetAmberCorrespondenceReq(1);
    // The levels of the modes that are on, as Modes and Facilities asks of every configuration.
    CDSiteData::GetInstance()->SetVAPriorityLevel(12);
    CDSiteData::GetInstance()->SetFTPriorityLevel(13);
    WriteCleanDefaults("");
    CDScreenNav* navigator = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
      navigator->SetScreenVisited(navigator->GetEntry(i).screenId);
    CDConditioning::GetInstance();
  }

  // A defaults file of the keyed records a clean configuration needs (the
  // priority input values and the demand and extension input bases), then
  // these fixed-data records.
  void WriteCleanDefaults(const QByteArray& fixedData) {
    WriteDefaults(("*\n717\n2\n0\n0\n*\n570\n4\n0\n0\n0\n0\n*\n571\n4\n0\n0\n0\n0\n*\n572\n4\n0\n0\n0\n0\n*\n"
                   "[FixedData]\n" +
                   fixedData)
                      .constData());
  }

  // The lines of the error / warning text, each of which ended with CR LF.
  static QStringList ErrorLines() { return LinesOf(CTTranslate::GetErrorText()); }
  static QStringList WarningLines() { return LinesOf(CTTranslate::GetWarningText()); }
  static QStringList LinesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "a line without its CR LF: " << text.toStdString();
    lines.removeLast();
    return lines;
  }

  CJyxDoc doc_;
  QTemporaryDir folder_;
  QString previousWorkingPath_;
  QString previousDataPath_;
};
