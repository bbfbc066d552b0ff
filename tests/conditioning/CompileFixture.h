#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "conditioning/Compile.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/DebugFlags.h"
#include "foundation/ToolOptions.h"
#include "prom/PromImage.h"
#include "support/ScriptedUiServices.h"

using Words = std::vector<std::uint16_t>;

// Operand-table names with plain byte indexes (no byte-order move): SCRT0
// to SCRT3 are bits 0 to 3 of byte 400.
namespace scrt {
inline const Words k0{1, 400};
inline const Words k1{2, 400};
inline const Words k2{4, 400};
inline const Words k3{8, 400};
}  // namespace scrt

// The code words of the opcode table, as the tests spell them out.
enum : std::uint16_t {
  EXIT = 0,
  FETCH = 1,
  AND = 2,
  OR = 3,
  XOR = 4,
  NOT = 5,
  STORE = 6,
  ANDST = 10,
  ORSTR = 11,
  JIF = 13,
  DUP = 14,
  RUN = 15,
  JUMP = 16,
  EFETCH = 17,
  EQL = 18,
  GRT = 19,
  LOD = 27,
  INC = 28,
  DEC = 29,
  RAN = 30,
  HLD = 31,
  REL = 32,
  CLR = 33,
};

// Words joined from pieces: W({FETCH}, scrt::k0, {STORE}, scrt::k1).
inline Words W(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A configuration for the compiler: a controller model and firmware, the
// site data, the I/O object and an extended-identifier file in the working
// folder. Each test builds on the defaults set here.
class CompileFixture : public ::testing::Test {
 protected:
  // Lines of the extended-identifier file every test has: XID is mask 1,
  // selector A4, index 10 with order mask 3, from KX512 issue 1.
  static constexpr const char* kExtendedIds = "XID 1 A4 10 3 512 1\nLATEXID FF A6 20 0 47514 1\n";

  void SetUp() override {
    Release();
    ASSERT_TRUE(m_working.isValid());
    CDToolOptions::GetInstance()->SetWorkingPath(m_working.path());
    WriteExtendedIds(kExtendedIds);
    SetController("Rask", "KX512 ISS 5");
    CDSiteData::GetInstance();
    CDInputsOutputs::GetInstance();
  }
  void TearDown() override {
    Release();
    CDToolOptions::DeleteInstance();
    DebugFlags::Set(0);
  }
  static void Release() {
    CCCompile::DeleteShared();
    CDConditioning::DeleteInstance();
    CDConditioningErrors::DeleteInstance();
    CDInputsOutputs::DeleteInstance();
    CDUTCSignals::DeleteInstance();
    CDUTCGeneral::DeleteInstance();
    CDSiteData::DeleteInstance();
    CDConfigGeneral::DeleteInstance();
    CIPromImage::DeleteAll();
  }

  QString ExtendedIdPath() const {
    return QDir(m_working.path()).filePath(QStringLiteral("EXT_IDDursa.TXT"));
  }
  void WriteExtendedIds(const QByteArray& text) {
    QFile file(ExtendedIdPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  static void SetController(const char* hardware, const char* firmware) {
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(QString::fromLatin1(hardware));
    general->SetConType(QString::fromLatin1(firmware));
  }

  // Names I/O line port x 8 + bit as an input or output on that port.
  static CDInOut& PlaceLine(const QString& name, char type, int port, int bit) {
    CDInOut& line = *CDInputsOutputs::GetPointer()->GetIOLine(port * 8 + bit);
    EXPECT_TRUE(line.SetName(name));
    line.SetType(type);
    line.SetPort(static_cast<std::uint8_t>(port));
    line.SetBit(static_cast<std::uint8_t>(bit));
    line.SetBitMask(static_cast<std::uint8_t>(1u << bit));
    return line;
  }

  static void SetPages(const QStringList& pages) {
    CDConditioning* conditioning = CDConditioning::GetInstance();
    for (int n = 1; n <= pages.size(); ++n) {
      conditioning->GetPage(n);
      ASSERT_TRUE(conditioning->SetPage(n, pages[n - 1]));
    }
  }
  // A compile run of a newly made compiler, quiet.
  static int Compile(int quiet = 1) {
    CCCompile compiler;
    return compiler.DoCompile(quiet);
  }
  // The words item 823 holds, read from its records; empty when it is absent.
  static Words ItemWords() {
    const CIPromImage* item = CIPromImage::GetItem(CCCompile::kConditioningItem);
    Words words;
    if (!item) return words;
    const QByteArray& bytes = item->Bytes();
    auto u16 = [&](qsizetype at) {
      return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                        static_cast<std::uint8_t>(bytes[at + 1]) << 8);
    };
    for (qsizetype at = 0; at + 6 <= bytes.size();) {
      const qsizetype length = u16(at + 4);
      for (qsizetype k = 0; k + 1 < length; k += 2) words.push_back(u16(at + 6 + k));
      at += 6 + length;
    }
    return words;
  }
  // The compile report without its dated header.
  static QString Report() {
    const QString text = CDConditioningErrors::GetInstance()->GetText();
    const qsizetype body = text.indexOf(QStringLiteral("\r\n\r\n"));
    return body < 0 ? text : text.mid(body + 4);
  }
  // The words of one page of text: the item's words without the final EXIT,
  // or the report when the run did not store them.
  static Words PageWords(const QString& text) {
    SetPages({text});
    const int result = Compile();
    EXPECT_EQ(result, 0) << Report().toStdString();
    Words words = ItemWords();
    EXPECT_FALSE(words.empty());
    if (!words.empty()) {
      EXPECT_EQ(words.back(), EXIT);
      words.pop_back();
    }
    return words;
  }
  // The report of a run over one page that stores nothing.
  static QString FailingReport(const QString& text) {
    SetPages({text});
    EXPECT_EQ(Compile(), 1);
    EXPECT_EQ(CIPromImage::GetItem(CCCompile::kConditioningItem), nullptr);
    return Report();
  }

  QTemporaryDir m_working;
};
