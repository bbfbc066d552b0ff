// Operand names from the configuration, the extended-identifier file and the
// indexed mnemonics.
#include "conditioning/CompileFixture.h"

namespace {

// Each test compiles one short page and compares its words or its report with exact values. SetUp
// places DET1 as an input on port 5, bit 3, so its mask word is 8. Tests then change the
// controller, the site data or the UTC signals and compile again. This works inside one test
// because every compile makes a new compiler.
class CompileNames : public CompileFixture {
 protected:
  // The base SetUp must run first: it creates the I/O object that PlaceLine reaches through
  // GetPointer and dereferences without a check.
  void SetUp() override {
    CompileFixture::SetUp();
    PlaceLine(QStringLiteral("DET1"), 'I', 5, 3);
  }
  // The words of "<name> = SCRT0" before the store.
  static Words FetchOf(const char* name) {
    // The page gives the operand's fetch, then STORE, 1, 400, then EXIT, which PageWords has
    // already removed.
    Words words = PageWords(QString::fromLatin1(name) + QStringLiteral(" = SCRT0"));
    const Words store = W({{STORE}, scrt::k0});
    // The size test comes first so that end() - 3 stays inside the vector; 3 is the length of the
    // store. If the tail differs, the words are returned whole and the caller's comparison prints
    // them.
    if (words.size() >= store.size() && std::equal(store.begin(), store.end(), words.end() - 3))
      words.resize(words.size() - store.size());
    return words;
  }
  // FailingReport also expects a result of 1 and no item 823, so each use checks more than the
  // text.
  static QString UnknownReport(const char* name) {
    return FailingReport(QString::fromLatin1(name) + QStringLiteral(" = SCRT0"));
  }
  static QString Unknown(const char* name) {
    return QStringLiteral("Page [1] line [1] Unknown operand %1\r\n").arg(QString::fromLatin1(name));
  }
  // UTC signals and general data with the given word counts.
  static CDUTCSignals& MakeUtc(int controlWords, int replyWords) {
    // The singletons filled here last until Release, so a test may keep the returned reference but
    // must not use it after that.
    CDUTCGeneral::GetInstance()->m_controlWords = static_cast<std::uint8_t>(controlWords);
    CDUTCGeneral::GetInstance()->m_replyWords = static_cast<std::uint8_t>(replyWords);
    CDSiteData::GetPointer()->SetUTCReqd(1);
    return *CDUTCSignals::GetInstance();
  }
};

// A plain input reads 12 + port (12 + 5 = 17) and its primed form 24 + port (29). A suffix gives
// EFETCH with a selector, the port and the bit mask.
TEST_F(CompileNames, InputLinesAreKnownByNamePrimeAndSuffix) {
  EXPECT_EQ(FetchOf("DET1"), (Words{FETCH, 8, 17}));
  EXPECT_EQ(FetchOf("DET1'"), (Words{FETCH, 8, 29}));
  EXPECT_EQ(FetchOf("DET1_EXT"), (Words{EFETCH, 248, 5, 8}));
  EXPECT_EQ(FetchOf("DET1_FIP"), (Words{EFETCH, 24, 5, 8}));
  // The comparison replaces the fetch instead of following it: EFETCH 248 5 8 becomes EQL 248 5 3,
  // with the literal in the place of the mask.
  EXPECT_EQ(PageWords(QStringLiteral("DET1_EXT EQL <3> = SCRT0")), W({{EQL, 248, 5, 3, STORE}, scrt::k0}));
  EXPECT_EQ(PageWords(QStringLiteral("DET1_EXT GRT <200> = SCRT0")),
            W({{GRT, 248, 5, 200, STORE}, scrt::k0}));
}

// The same two lines are compiled under two firmwares. The port offset stays the same while the
// base changes: port 9 gives 142 + 9 on KX512 issue 6 and 709 + 9 on KX513. The suffix _ADF is
// refused on the first and compiles on the second.
TEST_F(CompileNames, OutputLinesAndLaterSuffixesFollowTheFirmware) {
  PlaceLine(QStringLiteral("LAMP"), 'O', 9, 0);
  SetController("Rask", "KX512 ISS 6");
  EXPECT_EQ(FetchOf("LAMP"), (Words{FETCH, 1, 142 + 9}));
  EXPECT_EQ(FetchOf("DET1_USED"), (Words{EFETCH, 151, 575 + 5, 8}));
  EXPECT_EQ(
      UnknownReport("DET1_ADF"),
      QStringLiteral("Page [1] line [1] Either Firmware Issue does not support mnemonic extension e.g. _EXT, "
                     "_FIP etc, or Input Name is Wrong: DET1_ADF\r\n"));
  SetController("Rask", "KX513 ISS 1");
  EXPECT_EQ(FetchOf("LAMP"), (Words{FETCH, 1, 709 + 9}));
  EXPECT_EQ(FetchOf("DET1_USED"), (Words{EFETCH, 151, 773 + 5, 8}));
  EXPECT_EQ(FetchOf("DET1_ADF"), (Words{EFETCH, 122, 5, 8}));
  EXPECT_EQ(FetchOf("DET1_DFM"), (Words{EFETCH, 285, 5, 8}));
}

// Mask and port offset are as on KX512; only the bases 12 and 24 have become 645 and 677.
TEST_F(CompileNames, KX513InputsReadFromTheirNewBases) {
  SetController("Rask", "KX513 ISS 1");
  EXPECT_EQ(FetchOf("DET1"), (Words{FETCH, 8, 645 + 5}));
  EXPECT_EQ(FetchOf("DET1'"), (Words{FETCH, 8, 677 + 5}));
}

// Issue 4 is one below the fixture's default, under which DET1_EXT compiles. A refused suffix has
// its own report, not the plain unknown operand line.
TEST_F(CompileNames, SuffixesBeforeTheirFirmwareAreUnknown) {
  SetController("Rask", "KX512 ISS 4");
  EXPECT_EQ(
      UnknownReport("DET1_EXT"),
      QStringLiteral("Page [1] line [1] Either Firmware Issue does not support mnemonic extension e.g. _EXT, "
                     "_FIP etc, or Input Name is Wrong: DET1_EXT\r\n"));
}

// Stored lower case is found by upper case text, and mixed case works with a suffix too. Port 6
// gives 12 + 6 = 18. Names from the operand table and the extended-identifier file do depend on
// case, as later tests show.
TEST_F(CompileNames, LineNamesMatchIgnoringCase) {
  PlaceLine(QStringLiteral("det2"), 'I', 6, 0);
  EXPECT_EQ(FetchOf("DET2"), (Words{FETCH, 1, 18}));
  EXPECT_EQ(FetchOf("Det2_ext"), (Words{EFETCH, 248, 6, 1}));
}

TEST_F(CompileNames, LinesWithoutANameOrHardwareHaveNoOperand) {
  // An unnamed input's primed entry would be the name "'".
  PlaceLine(QStringLiteral("X"), 'I', 7, 0).SetName(QString());
  // The line keeps its type and port after its name is cleared, so only the empty name can keep it
  // out of the table.
  EXPECT_EQ(UnknownReport("'"), Unknown("'"));
  CDInOut& lost = PlaceLine(QStringLiteral("LOST"), 'I', 8, 0);
  // The name stays valid here; the port kNone alone removes the operand.
  lost.SetPort(CDInputsOutputs::kNone);
  EXPECT_EQ(UnknownReport("LOST"), Unknown("LOST"));
}

// The control word (1) and the port (2) differ on purpose, so the expected index shows which one
// was used: 163 + 2 comes from the port, 163 + 1 from the word. The primed form follows the port
// under both firmwares.
TEST_F(CompileNames, AUtcInputOfAFreeStandingOtuIsKnownWithoutItsHashMark) {
  MakeUtc(2, 1).SetControlBitName(1, 1, QStringLiteral("#KMT"));
  CDSiteData::GetPointer()->SetFreestandingOTUReqd(1);
  PlaceLine(QStringLiteral("#KMT"), 'I', 2, 1).SetUsage(2, 9);
  EXPECT_EQ(FetchOf("KMT"), (Words{FETCH, 2, 163 + 2}));
  EXPECT_EQ(FetchOf("KMT'"), (Words{FETCH, 2, 24 + 2}));
  // From KX513 issue 1 the input reads the control word that names it.
  SetController("Rask", "KX513 ISS 1");
  EXPECT_EQ(FetchOf("KMT"), (Words{FETCH, 2, 163 + 1}));
  EXPECT_EQ(FetchOf("KMT'"), (Words{FETCH, 2, 677 + 2}));
}

// The line sits on bit 1 (mask 2) and the control bit used at the end is bit 6 (mask 64), so the
// mask tells which source supplied the operand.
TEST_F(CompileNames, AUtcLineWithoutAWordOfItsOwnIsLeftToTheUtcTable) {
  CDUTCSignals& utc = MakeUtc(1, 0);
  utc.SetControlBitName(0, 4, QStringLiteral("OTHER"));
  PlaceLine(QStringLiteral("KMT"), 'I', 2, 1).SetUsage(2, 9);
  CDSiteData::GetPointer()->SetFreestandingOTUReqd(1);
  SetController("Rask", "KX513 ISS 1");
  // No control bit carries the name: no word to read.
  EXPECT_EQ(UnknownReport("KMT"), Unknown("KMT"));
  // The primed name needs no control word, only the port, so it is still known.
  EXPECT_EQ(FetchOf("KMT'"), (Words{FETCH, 2, 677 + 2}));
  // Without a free-standing OTU the line holds no bit; the integral OTU's table does.
  CDSiteData::GetPointer()->SetFreestandingOTUReqd(0);
  CDSiteData::GetPointer()->SetIntegOTUReqd(1);
  utc.SetControlBitName(0, 6, QStringLiteral("KMT"));
  // Word 0 and bit 6 give index 163 + 0 and mask 1 << 6 = 64.
  EXPECT_EQ(FetchOf("KMT"), (Words{FETCH, 64, 163}));
}

// A bit's index is a base plus its word number: control word 2 gives 163 + 2, reply word 1 gives
// 215 + 1. With serial UTC in place of the integral OTU the reply base is 608. The names also show
// that the hash mark is dropped and case is ignored.
TEST_F(CompileNames, UtcBitsAreKnownFromTheirWords) {
  CDUTCSignals& utc = MakeUtc(4, 14);
  utc.SetControlBitName(2, 3, QStringLiteral("#UCB"));
  utc.SetReplyBitName(1, 0, QStringLiteral("rb1"));
  CDSiteData::GetPointer()->SetIntegOTUReqd(1);
  EXPECT_EQ(FetchOf("UCB"), (Words{FETCH, 8, 163 + 2}));
  EXPECT_EQ(FetchOf("RB1"), (Words{FETCH, 1, 215 + 1}));
  CDSiteData::GetPointer()->SetIntegOTUReqd(0);
  CDSiteData::GetPointer()->SetSerialUTCReqd(1);
  EXPECT_EQ(FetchOf("RB1"), (Words{FETCH, 1, 608 + 1}));
}

// Control bits come first: 4 words x 8 = 32 entries, then 14 x 8 = 112 reply bits, 144 in total.
// R12X7 is entry 32 + 12 x 8 + 7 = 135, the last one found, and R13X0 is the next.
TEST_F(CompileNames, OnlyTheFirst136UtcBitsAreSearched) {
  CDUTCSignals& utc = MakeUtc(4, 14);
  for (int word = 0; word < 4; ++word)
    for (int bit = 0; bit < 8; ++bit)
      utc.SetControlBitName(word, bit, QStringLiteral("C%1_%2").arg(word).arg(bit));
  for (int word = 0; word < 14; ++word)
    for (int bit = 0; bit < 8; ++bit)
      utc.SetReplyBitName(word, bit, QStringLiteral("R%1X%2").arg(word).arg(bit));
  CDSiteData::GetPointer()->SetIntegOTUReqd(1);
  EXPECT_EQ(FetchOf("R12X7"), (Words{FETCH, 128, 215 + 12}));  // entry 135
  EXPECT_EQ(UnknownReport("R13X0"), Unknown("R13X0"));         // entry 136
}

// MakeUtc is not used here, so the signals object does not exist. Even DET1, a plain input with no
// link to UTC, is then unknown, and message 42200 is shown.
TEST_F(CompileNames, WithUtcRequiredButNoUtcDataNoConfigurationNameIsKnown) {
  CDSiteData::GetPointer()->SetUTCReqd(1);
  EXPECT_EQ(UnknownReport("DET1"), Unknown("DET1"));
  EXPECT_TRUE(Ui().WasShown(42200));
}

TEST_F(CompileNames, ExtendedIdentifiersComeFromTheFile) {
  // The index is XORed with the order mask outside the Intel layout.
  EXPECT_EQ(FetchOf("XID"), (Words{EFETCH, 0xA4, 0x10 ^ 3, 1}));
  // Pelko takes the index from the file unchanged, while Rask above gets 0x10 ^ 3 = 0x13.
  SetController("Pelko", "KX512 ISS 5");
  EXPECT_EQ(FetchOf("XID"), (Words{EFETCH, 0xA4, 0x10, 1}));
  // LATEXID is in the file but starts at 47514 issue 1, so the report says unsupported instead of
  // unknown.
  EXPECT_EQ(
      UnknownReport("LATEXID"),
      QStringLiteral("Page [1] line [1] Specified Firmware Issue does not support operand LATEXID\r\n"));
}

// In the known cases SEC gives selector 164 and STU 165. A trailing B and digit picks one bit, so
// B7 gives mask 128 and B5 gives 32; without it the mask is 255. Several names appear under two
// firmwares to show where they become known: CD3SEC00 fails on 47514 issue 1 and compiles on issue
// 5.
TEST_F(CompileNames, IndexedMnemonicsTakeTheLongestRecordInTheSearchedRange) {
  const struct {
    const char* hardware;
    const char* firmware;
    const char* name;
    Words words;  // empty: unknown
  } cases[] = {
      {"Rask", "KX512 ISS 5", "IGN2SECA", {EFETCH, 164, 192, 255}},
      {"Rask", "KX512 ISS 5", "IGNSTUC", {EFETCH, 165, 162, 255}},
      {"Rask", "KX512 ISS 5", "CD1SEC03", {EFETCH, 164, 400, 255}},
      {"Rask", "KX512 ISS 5", "MINSECF2B7", {EFETCH, 164, 31, 128}},
      {"Rask", "KX512 ISS 5", "MINSECG2", {}},
      {"Rask", "KX512 ISS 5", "IPX12STU3B5", {}},
      {"Rask", "KX512 ISS 5", "MINSECAB8", {}},
      {"Rask", "KX512 ISS 5", "GTMSEC5", {}},
      // SEC or STU must follow the mnemonic itself.
      {"Rask", "KX512 ISS 5", "MINXSTUB0", {}},
      {"Vimbo", "KX513 ISS 12", "IPX12STU3B5", {EFETCH, 165, 568, 32}},
      {"Vimbo", "KX513 ISS 12", "IPX30SEC5", {EFETCH, 164, 714, 255}},
      {"Vimbo", "KX513 ISS 12", "CD12SEC03", {EFETCH, 164, 1080, 255}},
      {"Vimbo", "KX513 ISS 12", "CD1SEC03", {EFETCH, 164, 400, 255}},
      {"Vimbo", "KX513 ISS 12", "LDASEC15", {}},
      {"Pelko", "47514 ISS 1", "IPX12STU3B5", {EFETCH, 165, 568, 32}},
      {"Pelko", "47514 ISS 1", "CD3SEC00", {}},
      {"Pelko", "47514 ISS 5", "CD3SEC00", {EFETCH, 164, 789, 255}},
      {"Pelko", "47514 ISS 5", "LDASEC15", {EFETCH, 164, 1200, 255}},
      {"Pelko", "47514 ISS 5", "LDASEC16", {}},
  };
  for (const auto& c : cases) {
    SetController(c.hardware, c.firmware);
    if (c.words.empty())
      EXPECT_EQ(UnknownReport(c.name), Unknown(c.name)) << c.firmware << " " << c.name;
    else
      EXPECT_EQ(FetchOf(c.name), c.words) << c.firmware << " " << c.name;
    // Without this, a case that stored nothing could read the words of the case before it.
    CIPromImage::DeleteAll();
  }
}

// The lookup returns byte 68 for both controllers, although compiled code for Rask holds 71 for
// the same name. Callers get the plain table index and must apply any byte order themselves. The
// name must match in case.
TEST_F(CompileNames, LookupOperandGivesTheTableEntryOnEveryLayout) {
  for (const char* hardware : {"Rask", "Pelko"}) {
    SetController(hardware, "KX512 ISS 5");
    int byte = -1;
    int mask = -1;
    EXPECT_EQ(CCCompile::LookupOperand(u"PHASEA", &byte, &mask), 1);
    EXPECT_EQ(byte, 68);
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(CCCompile::LookupOperand(u"NOSUCHNAME", &byte, &mask), 0);
    EXPECT_EQ(CCCompile::LookupOperand(u"phasea", &byte, &mask), 0);
  }
  // The lookup needs no configuration object and accepts a null mask pointer, and it shows no
  // message.
  CDConfigGeneral::DeleteInstance();
  int byte = -1;
  EXPECT_EQ(CCCompile::LookupOperand(u"PHASEA", &byte, nullptr), 1);
  EXPECT_EQ(byte, 68);
  EXPECT_TRUE(Ui().Messages().empty());
}

// Unlike LookupOperand, this call returns the index already adjusted: 0x13 on Rask, 0x10 on Pelko.
// The selector and part arguments may be left out.
TEST_F(CompileNames, ReadExtendedIdAdjustsTheIndexForTheController) {
  int index = -1;
  int mask = -1;
  int selector = -1;
  int part = -1;
  EXPECT_TRUE(CCCompile::ReadExtendedId(u"XID", &index, &mask, &selector, &part));
  EXPECT_EQ(index, 0x13);
  EXPECT_EQ(mask, 1);
  EXPECT_EQ(selector, 0xA4);
  EXPECT_EQ(part, 512);
  SetController("Pelko", "KX512 ISS 5");
  EXPECT_TRUE(CCCompile::ReadExtendedId(u"XID", &index, &mask));
  EXPECT_EQ(index, 0x10);
  EXPECT_FALSE(CCCompile::ReadExtendedId(u"xid", &index, &mask));
}

}  // namespace
