#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "StructureTestSupport.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The phase, stage, stream and lamp sequence sections through the document:
// saved in their place in the file, read back into the same structure, and
// written again byte for byte under a checksum that holds.
namespace {

class StructureDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    doc_.CloseSource();
  }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  QString PathOf(const QString& name) const { return folder_.filePath(name); }

  // A junction of the given size with every kind of value set somewhere.
  void MakeJunction(int real, int dummy, int stages, int streams) {
    StructureEvents events({&CDStages::PhaseHooks(), &CDStreams::StructureHooks()});
    for (int i = 0; i < streams; ++i) ASSERT_NE(CDStreams::New(), nullptr);
    for (int i = 0; i < stages; ++i) ASSERT_TRUE(events.AppendStage());
    for (int i = 0; i < real; ++i) ASSERT_TRUE(events.AppendRealPhase());
    for (int i = 0; i < dummy; ++i) ASSERT_TRUE(events.AppendDummyPhase());
    const int phases = real + dummy;
    for (int p = 0; p < phases; ++p) {
      CDPhase& phase = *CDPhases::GetPhase(p);
      phase.SetMinGreen(static_cast<std::uint8_t>(5 + p));
      phase.SetTypeNo(static_cast<std::uint8_t>(p % 8));
      phase.SetTypeDesc(QStringLiteral("Phase %1 \u20ac").arg(CDPhases::PhaseName(p)));
      phase.SetAssociatedPhase(static_cast<std::uint8_t>((p + 1) % phases), 1);
      phase.SetVADemInput(0, QStringLiteral("D%1").arg(p));
    }
    for (int s = 0; s < stages; ++s) {
      CDStages::GetStage(s)->SetPhase(static_cast<std::uint8_t>(s % phases), 1);
      CDStages::GetStage(s)->SetWindowTime(static_cast<std::uint8_t>(s));
    }
    for (int j = 0; j < streams; ++j) {
      CDStream& stream = *CDStreams::GetStream(j);
      stream.SetStage(static_cast<std::uint8_t>(j % stages), 1);
      stream.SetPhaseArtRev(static_cast<std::uint8_t>(phases - 1), 1);
      stream.SetPelicanMode(1);
    }
    CDStream::SetUseDefaults(0);
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    CDLampSequence::GetSequence(7)->SetSequenceTitle(QStringLiteral("Own"));
    CDLampSequence::GetSequence(7)->SetNormTROWColour(0, 98);
    // A checksum pass lets the site data settle the navigator's flags, as a
    // load does, so that a save and a save after reloading it agree.
    std::uint8_t crc = 0;
    doc_.CalculateCrc(&crc);
  }

  QTemporaryDir folder_;
  CJyxDoc doc_;
};

TEST_F(StructureDocumentTest, SectionsRoundTripThroughTheDocument) {
  struct Case {
    int real, dummy, stages, streams;
  };
  for (const Case& c : {Case{1, 0, 1, 1}, Case{24, 8, 32, 8}}) {
    const int phases = c.real + c.dummy;
    SCOPED_TRACE(phases);
    doc_.CloseSource();
    MakeJunction(c.real, c.dummy, c.stages, c.streams);
    const QString first = PathOf(QStringLiteral("first%1.QSD").arg(phases));
    ASSERT_EQ(doc_.SaveAs(first), 0);
    const QByteArray saved = ReadFile(first);
    // Each collection's sections in array order, in the document's save order.
    const QString text = QString::fromUtf8(saved);
    EXPECT_EQ(text.count(QStringLiteral("[Phase]\r\n")), phases);
    EXPECT_EQ(text.count(QStringLiteral("[LampSequence]\r\n")), 8);
    EXPECT_LT(text.lastIndexOf(QStringLiteral("[Phase]")), text.indexOf(QStringLiteral("[Stage]")));
    EXPECT_LT(text.lastIndexOf(QStringLiteral("[Stage]")), text.indexOf(QStringLiteral("[Stream]")));
    EXPECT_LT(text.lastIndexOf(QStringLiteral("[Stream]")), text.indexOf(QStringLiteral("[LampSequence]")));

    doc_.CloseSource();
    EXPECT_EQ(CDPhases::GetPointer(), nullptr);
    EXPECT_EQ(CDStream::GetUseDefaults(), 1);
    ASSERT_EQ(doc_.Load(first), kLoadOk);
    EXPECT_EQ(CDPhases::NumRealPhases(), c.real);
    EXPECT_EQ(CDPhases::NumDummyPhases(), c.dummy);
    EXPECT_EQ(CDStages::NumStages(), c.stages);
    EXPECT_EQ(CDStreams::NumStreams(), c.streams);
    EXPECT_EQ(CDStream::GetUseDefaults(), 0);
    EXPECT_EQ(CDLampSequence::GetSequence(7)->GetSequenceTitle(), QStringLiteral("Own"));

    const QString second = PathOf(QStringLiteral("second%1.QSD").arg(phases));
    ASSERT_EQ(doc_.SaveAs(second), 0);
    EXPECT_EQ(ReadFile(second), saved);
    EXPECT_FALSE(Ui().WasShown(42049));
  }
}

TEST_F(StructureDocumentTest, AChangedPhaseValueMakesTheChecksumFail) {
  MakeJunction(2, 1, 2, 1);
  const QString path = PathOf(QStringLiteral("changed.QSD"));
  ASSERT_EQ(doc_.SaveAs(path), 0);
  QByteArray bytes = ReadFile(path);
  ASSERT_TRUE(bytes.contains("MinGreen:6\r\n"));
  bytes.replace("MinGreen:6\r\n", "MinGreen:9\r\n");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  file.close();
  doc_.CloseSource();
  EXPECT_EQ(doc_.Load(path), kLoadChecksumSuspect);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetMinGreen(), 9);
}

}  // namespace
