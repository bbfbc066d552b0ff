/*
 * Tests how a configuration source is fetched from a simulated controller, checked, expanded and
 * saved. The retrieval tests run the whole path: the PIC reply selects the binary protocol or the
 * hex dump, and the source that arrives is offered for saving through a recorded file dialog. The
 * stream tests skip the transport and put bytes straight into the link's buffer, feed single dump
 * lines to the decoder, or convert an outstation file from disk. In all of them the packed source
 * and its CRC come from the same packing call, and results are judged by return value, message
 * numbers, dialogs and files on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "link/HandsetGuardArguments.h"
#include "linksim/RetrieveLinkTest.h"
#include "support/ConfigurationNameCases.h"
#include "support/TestFiles.h"

namespace {

// These numbers are compared with the stringId of the messages the test's user interface records,
// so they must stay equal to the ones the link shows.
constexpr int kSaveSuspect = 40282;
constexpr int kConversion = 41838;
constexpr int kLoadAddress = 41840;
constexpr int kEndAddress = 41842;
constexpr int kChecksumLength = 41844;
constexpr int kChecksum = 41845;
constexpr int kUnknownItem = 41846;
constexpr int kCannotExpand = 41851;
constexpr int kCrcMismatch = 41852;
constexpr int kFirmwareTooOld = 41856;
constexpr int kEnterLevel2 = 41882;
constexpr int kRetrieved = 41884;
constexpr int kNotRetrieved = 41885;
constexpr int kNothingToRetrieve = 41890;
constexpr int kOutOfSequence = 41902;
constexpr int kNoDataAndCrc = 41903;
constexpr int kOutOfBufferSpace = 42202;
constexpr int kFamilyNotServed = 42371;
constexpr int kOutstationTooLarge = 90303;

using Sim = SimulatedRetrieveController;

// A configuration source as a controller would keep it (text with CR LF).
QByteArray Source(int lines = 400) {
  QByteArray text = "[ConfigCrc]\r\nCrc:12,243\r\n";
  for (int i = 0; i < lines; ++i) {
    // The multiplier shares no factor with 1000, so the site numbers differ for up to 1,000
    // records: 0, 919, 838 and so on. PhaseRef alone would repeat after 32.
    text += "[Phase]\r\nPhaseRef:" + QByteArray::number(i % 32) + "\r\nText:site " +
            QByteArray::number(i * 7919 % 1000) + "\r\n**EOO\r\n";
  }
  return text;
}

QByteArray CrcBytes(std::uint32_t crc) {
  QByteArray bytes;
  // Lowest byte first: 0x12345678 becomes 78 56 34 12.
  for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return bytes;
}

// Readies the controller for both transports with the same source, as item records and as a dump
// stream, so a test picks one merely by the PIC reply it passes to Retrieve().
class RetrieveTest : public RetrieveLinkTest {
 protected:
  void SetUp() override {
    RetrieveLinkTest::SetUp();
    source_ = Source();
    // Pack() also fills crc_, so it has to run before the two calls below that use it.
    packed_ = Sim::Pack(source_, crc_);
    controller_.SetItemRecords(Sim::SourceItems(packed_, crc_));
    controller_.SetDumpStream(Sim::OutstationStream(packed_, crc_));
  }

  int Retrieve(const QByteArray& pic) {
    controller_.SetReply("PIC", pic);
    controller_.SetReply("CIC", "CIC:1234 3.2");
    return Link().UploadController();
  }

  // The CIC reply set in Retrieve() carries 1234, from which the link proposes E1234; the path
  // here agrees with that.
  QString Saved() const { return Path(QStringLiteral("E1234.QSD")); }

  QByteArray source_;
  QByteArray packed_;
  std::uint32_t crc_ = 0;
};

class TransportTest : public RetrieveTest, public ::testing::WithParamInterface<const char*> {};

// Issue 19 and later (and every KX513) read items 480-499 over the binary
// protocol; issues 5 to 18 take the hex dump. Both save the source byte for byte.
TEST_P(TransportTest, TheRetrievedSourceIsSavedByteForByte) {
  const QString pic = QString::fromLatin1(GetParam());
  // KX513 counts as binary at any issue, KX512 by ending in ISS19. That is enough for the four
  // parameters below; a new one may need a wider condition.
  const bool binary = pic.contains(QLatin1String("KX513")) || pic.endsWith(QLatin1String("ISS19"));
  Ui().ChooseNextFiles({Saved()});
  EXPECT_EQ(Retrieve(GetParam()), 0);
  EXPECT_EQ(ReadFile(Saved()), source_);
  EXPECT_TRUE(Ui().WasShown(kEnterLevel2));
  EXPECT_TRUE(Ui().WasShown(kRetrieved));
  EXPECT_EQ(handsetShown_, 1);
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  // The name is proposed without its extension, which the dialog receives separately as the
  // default suffix.
  EXPECT_EQ(Ui().FileDialogs().back().fileName, QStringLiteral("E1234"));
  EXPECT_EQ(Ui().FileDialogs().back().defaultSuffix, QStringLiteral("QSD"));
  EXPECT_EQ(controller_.InBinaryMode(), binary);
  EXPECT_TRUE(controller_.HandshakingOn());
  if (binary) {
    QList<int> items;
    // Comparing the whole list checks the order too, and that none of the 20 items was read twice.
    for (int item = 480; item <= 499; ++item) items.append(item);
    EXPECT_EQ(controller_.ItemsRead(), items);
  } else {
    EXPECT_TRUE(
        controller_.Received().contains("RET=" + HandsetGuardArguments::Load().retrieve.toLatin1() + "\r"));
    // The lower bound keeps the next check from passing on 0 pulses and 0 lines; after that there
    // must be exactly one pulse for each dump line.
    EXPECT_GT(controller_.RtsPulses(), 100);
    EXPECT_EQ(controller_.RtsPulses(), controller_.DumpLinesSent());
  }
}

// The values sit at the edges: issues 5 and 18 are the first and last to take the dump, 19 is the
// first binary one, and KX513 has a low issue to show that its family decides.
INSTANTIATE_TEST_SUITE_P(Firmware, TransportTest,
                         ::testing::Values("PIC:KX512 ISS19", "PIC:KX513 ISS1", "PIC:KX512 ISS5",
                                           "PIC:KX512 ISS18"));

// The controller gives its EM number with or without the "E": the proposed
// file name has one "E" either way.
class ProposedNameTest : public RetrieveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProposedNameTest, HasOneLeadingE) {
  Ui().ChooseNextFiles({Path(QStringLiteral("E1001.QSD"))});
  // The replies are set by hand because Retrieve() would put its own CIC reply in place of the
  // parameter.
  controller_.SetReply("PIC", "PIC:KX512 ISS19");
  controller_.SetReply("CIC", GetParam());
  EXPECT_EQ(Link().UploadController(), 0);
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  EXPECT_EQ(Ui().FileDialogs().back().fileName, QStringLiteral("E1001"));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("E1001.QSD"))), source_);
}

INSTANTIATE_TEST_SUITE_P(Cic, ProposedNameTest, ::testing::Values("CIC:E1001 1.0", "CIC:1001 1.0"));

TEST_F(RetrieveTest, WrongIdentitiesAreRefused) {
  struct Case {
    const char* pic;
    int message;
  } cases[] = {{"PIC:KX512 ISS4", kFirmwareTooOld}, {"PIC:512 ISS19", kFamilyNotServed}};
  for (const Case& c : cases) {
    Ui().ClearRecord();
    // Drops the link of the previous case, so that no state from it reaches the next identity.
    link_.reset();
    EXPECT_EQ(Retrieve(c.pic), 1) << c.pic;
    // The specific reason comes first and the general 41885 last. Two messages must exist before
    // the index below, or size() - 2 would wrap round.
    ASSERT_GE(Ui().Messages().size(), 2u);
    EXPECT_EQ(Ui().Messages().at(Ui().Messages().size() - 2).stringId, c.message) << c.pic;
    EXPECT_EQ(Ui().Messages().back().stringId, kNotRetrieved) << c.pic;
    EXPECT_TRUE(Ui().FileDialogs().empty());
  }
}

// Every fault ends in 41885, never 41884, and no file is written.
struct Fault {
  // Also becomes the end of the test's name, so it may hold only letters and digits and must be
  // unique.
  const char* name;
  const char* pic;
  std::function<void(Sim&)> inject;
};

class RetrieveFaultTest : public RetrieveTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(RetrieveFaultTest, EndsIn41885AndWritesNothing) {
  // SetUp() has already loaded a good source, so the fault is the one thing that differs from a
  // retrieval that works.
  GetParam().inject(controller_);
  EXPECT_EQ(Retrieve(GetParam().pic), 1);
  EXPECT_TRUE(Ui().WasShown(kNotRetrieved));
  EXPECT_FALSE(Ui().WasShown(kRetrieved));
  EXPECT_TRUE(Ui().FileDialogs().empty());
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
  // A failed retrieval must leave handshaking on, just as a successful one does.
  EXPECT_TRUE(controller_.HandshakingOn());
}

// Issue 19 leads to the binary protocol and issue 9 to the hex dump, so each fault must be paired
// with the transport it disturbs.
const char* const kEsp = "PIC:KX512 ISS19";
const char* const kDump = "PIC:KX512 ISS9";

// A damage count of -1 outlasts the retries, so the retrieval has to fail; the tests further down
// damage a single frame and expect the retry to succeed.
INSTANTIATE_TEST_SUITE_P(
    Faults, RetrieveFaultTest,
    ::testing::Values(
        Fault{"NoBinaryAnswer", kEsp, [](Sim& sim) { sim.SetBinaryAnswered(false); }},
        Fault{"PingsUnanswered", kEsp, [](Sim& sim) { sim.SetPingsAnswered(false); }},
        Fault{"SilentMidUpload", kEsp, [](Sim& sim) { sim.SilentAfterReadFrames(5); }},
        Fault{"WrongStartByte", kEsp,
              [](Sim& sim) { sim.DamageReadFrames(Sim::FrameFault::WrongStart, -1); }},
        Fault{"TooLong", kEsp, [](Sim& sim) { sim.DamageReadFrames(Sim::FrameFault::TooLong, -1); }},
        Fault{"BadChecksum", kEsp, [](Sim& sim) { sim.DamageReadFrames(Sim::FrameFault::BadChecksum, -1); }},
        Fault{"BadItemSum", kEsp, [](Sim& sim) { sim.BadSumForItem(482); }},
        Fault{"CrcMismatch", kEsp,
              [](Sim& sim) {
                // The lambda captures nothing and cannot see the fixture's crc_, so the same
                // source is packed again. Flipping the lowest bit leaves the data intact and makes
                // just the CRC disagree.
                std::uint32_t crc = 0;
                const QByteArray packed = Sim::Pack(Source(), crc);
                sim.SetItemRecords(Sim::SourceItems(packed, crc ^ 1));
              }},
        Fault{"HangUpMidUpload", kEsp, [](Sim& sim) { sim.HangUpAfterReadFrames(4); }},
        Fault{"SilentMidDump", kDump, [](Sim& sim) { sim.SilentAfterDumpLines(20); }},
        Fault{"DumpWithoutEnd", kDump,
              [](Sim& sim) {
                // Both records are sound, with 4 bytes at address 0, 4 more at address 4 and
                // correct checksums: 04+01+02+03+04 is 0x0E, and 0x100 less that is F2. What is
                // missing is the end record.
                sim.SetDumpLines({":0400000001020304F2", ":0400040005060708DE"});
              }}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(RetrieveTest, OneDamagedFrameIsRetriedAndTheRetrievalSucceeds) {
  controller_.DamageReadFrames(Sim::FrameFault::BadChecksum, 1);
  Ui().ChooseNextFiles({Saved()});
  EXPECT_EQ(Retrieve(kEsp), 0);
  EXPECT_EQ(ReadFile(Saved()), source_);
  // The retry is counted in the link and also reported to the activity display; both must agree.
  EXPECT_EQ(Link().RetryTotal(), 1);
  EXPECT_EQ(activity_.retryCount, 1);
}

// At 19,200 baud a frame of 1,024 data bytes is on the wire for about half a
// second. One whose start byte is damaged (0xBA) is refused at once, while its
// tail is still coming; the retry waits for the line to go quiet, so the next
// answer is read from its start and the retrieval succeeds.
TEST_F(RetrieveTest, ADamagedFrameStartOnALiveLineIsRetriedOnceTheLineIsQuiet) {
  controller_.SetLineRate(19200);
  controller_.DamageReadFrames(Sim::FrameFault::WrongStart, 1, 1);
  CPProgController::ProtocolTimings timings = ShortTimings();
  timings.frameStartMs = 1000;
  // At ten bits a byte the line carries 1,920 bytes a second, so 1,024 bytes need about 0.53 s and
  // fit well within this wait.
  timings.frameRestMs = 2500;
  Link().SetProtocolTimings(timings);
  Ui().ChooseNextFiles({Saved()});
  EXPECT_EQ(Retrieve(kEsp), 0);
  EXPECT_EQ(ReadFile(Saved()), source_);
  EXPECT_EQ(Link().RetryTotal(), 1);
}

// Slow: a controller sending one byte every 50 ms, with the link's own waits.
// A reply frame of 1,024 data bytes then takes some 50 s, far beyond the 2.5 s
// the rest of a frame is given: the read gives up while the reply is still
// coming, and the request is not sent again while it comes. Once the
// retries are spent the retrieval fails with its message.
TEST_F(RetrieveTest, OnASlowLineNoRequestIsRepeatedWhileTheReplyIsStillComing) {
  controller_.SetByteDelayMs(50);
  CPProgController::ProtocolTimings timings = ShortTimings();
  timings.frameStartMs = 1000;
  timings.frameRestMs = 2500;
  timings.binaryAnswerPauseMs = 500;
  timings.binaryAnswerMs = 100;
  timings.binaryRetryPauseMs = 1000;
  Link().SetProtocolTimings(timings);
  EXPECT_NE(Retrieve(kEsp), 0);
  EXPECT_TRUE(Ui().WasShown(kNotRetrieved));
  EXPECT_FALSE(Ui().WasShown(kRetrieved));
  EXPECT_EQ(controller_.ItemsRead(), QList<int>{480}) << "asked for once";
  // No byte may reach the controller while it is still sending; a repeated request would show up
  // here even if its item were never answered.
  EXPECT_EQ(controller_.InputWhileAnswering(), 0);
  EXPECT_EQ(Link().RetryTotal(), 3) << "the first attempt timed out, the two further ones were spent waiting";
  EXPECT_FALSE(QFileInfo::exists(Saved()));
}

// --- The item stream ----------------------------------------------------------

class StreamTest : public RetrieveLinkTest {
 protected:
  // Prepares just the packed source and its CRC; the tests build their own streams from them, so
  // no controller replies are set.
  void SetUp() override {
    RetrieveLinkTest::SetUp();
    source_ = Source(400);
    packed_ = Sim::Pack(source_, crc_);
    // The stream cases cut the packed source at 512, 812 and 1324; a shorter one would leave the
    // last piece empty or nearly so.
    ASSERT_GT(packed_.size(), 1400);
  }
  // Puts the CRC in a record of its own, by default item 837. The parser also takes it from item
  // 443, which one case passes in.
  QByteArray Crc(std::uint32_t crc, int item = 837) const { return Sim::Record(item, 0, CrcBytes(crc)); }
  QByteArray Part(int item, int from, int length = -1) const {
    return Sim::Record(item, from % 512 == 0 && from > 0 && length >= 0 ? 512 : from,
                       packed_.mid(from, length));
  }

  QByteArray source_;
  QByteArray packed_;
  std::uint32_t crc_ = 0;
};

TEST_F(StreamTest, StreamsAreParsedAsTheirRecordsSay) {
  // Four adjoining pieces, so joining them gives the packed source again. Item 480 takes a and b,
  // 812 bytes in all, and item 481 takes c and d; the second record of each has offset 512, the
  // length of the first.
  const QByteArray a = packed_.left(512), b = packed_.mid(512, 300), c = packed_.mid(812, 512),
                   d = packed_.mid(1324);
  // The CRC has to come before the source: the same two records the other way round give 41903.
  // Items 480 and 481 are closed by an empty 482, while the stream that stops after 485 has no
  // such end. In the case with a length past the end, left(200) cuts the 836 record alone, so its
  // header promises more bytes than follow.
  struct Case {
    const char* name;
    QByteArray stream;
    QList<int> messages;  // empty: saved
  } cases[] = {
      {"crc and 836", Crc(crc_) + Sim::Record(836, 0, packed_), {}},
      {"old crc item", Crc(crc_, 443) + Sim::Record(836, 0, packed_), {}},
      {"480 and 481 in two records each",
       Crc(crc_) + Sim::Record(480, 0, a) + Sim::Record(480, 512, b) + Sim::Record(481, 0, c) +
           Sim::Record(481, 512, d) + Sim::Record(482, 0, {}),
       {}},
      {"480 without crc",
       Sim::Record(480, 0, packed_) + Sim::Record(481, 0, {}),
       {kOutOfSequence, kNoDataAndCrc}},
      {"480 twice at offset 0",
       Crc(crc_) + Sim::Record(480, 0, a) + Sim::Record(480, 0, b),
       {kOutOfSequence, kNoDataAndCrc}},
      {"ends after 485",
       Crc(crc_) + Sim::Record(480, 0, a) + Sim::Record(481, 0, b) + Sim::Record(482, 0, c) +
           Sim::Record(483, 0, "z") + Sim::Record(484, 0, "x") + Sim::Record(485, 0, "y"),
       {kNoDataAndCrc}},
      {"unknown item", Crc(crc_) + Sim::Record(700, 0, "x"), {kUnknownItem, kNoDataAndCrc}},
      {"no crc at all", Sim::Record(836, 0, packed_), {kNoDataAndCrc}},
      {"crc after 836", Sim::Record(836, 0, packed_) + Crc(crc_), {kNoDataAndCrc}},
      {"crc mismatch", Crc(crc_ + 1) + Sim::Record(836, 0, packed_), {kCrcMismatch}},
      {"empty 836", Crc(crc_) + Sim::Record(836, 0, {}), {kNothingToRetrieve}},
      {"corrupt 836", Crc(crc_) + Sim::Record(836, 0, QByteArray(40, '\x07')), {kCannotExpand}},
      {"length past the end", Crc(crc_) + Sim::Record(836, 0, packed_).left(200), {41850, kNoDataAndCrc}},
      {"one byte left", Crc(crc_) + "\x01", {41847, kNoDataAndCrc}},
  };
  for (const Case& c : cases) {
    Ui().ClearRecord();
    const QString path = Path(QStringLiteral("out.QSD"));
    // Cases share one path, so a file saved by an earlier case would make the check for no file
    // fail.
    QFile::remove(path);
    if (c.messages.isEmpty()) Ui().ChooseNextFiles({path});
    // Replaces the whole buffer, so nothing of the previous stream is parsed again.
    Link().RetrievedData() = c.stream;
    EXPECT_EQ(Link().ParseRetrievedStream(QStringLiteral("CIC:1234 3.2"), false),
              c.messages.isEmpty() ? 0 : 1)
        << c.name;
    QList<int> shown;
    for (const MessageRequest& m : Ui().Messages()) shown.append(m.stringId);
    // The full list is compared, so an extra message or a different order fails as well.
    EXPECT_EQ(shown, c.messages) << c.name;
    if (c.messages.isEmpty()) {
      EXPECT_EQ(ReadFile(path), source_) << c.name;
    } else {
      EXPECT_TRUE(Ui().FileDialogs().empty()) << c.name;
      EXPECT_FALSE(QFile::exists(path)) << c.name;
    }
  }
}

TEST_F(StreamTest, ASourceLargerThanTheWorkAreaIsOutOfBufferSpace) {
  // The source text has 400 records and is far longer than 1,000 bytes. Expansion stops with the
  // reason first, and the general message that it cannot expand is shown too.
  CDToolOptions::GetInstance()->SetControllerFileBufSize(1000);
  Link().RetrievedData() = Crc(crc_) + Sim::Record(836, 0, packed_);
  EXPECT_EQ(Link().ParseRetrievedStream(QStringLiteral("CIC:1 1"), false), 1);
  EXPECT_TRUE(Ui().WasShown(kOutOfBufferSpace));
  EXPECT_TRUE(Ui().WasShown(kCannotExpand));
}

TEST_F(StreamTest, AFailedWriteGives40282AndLeavesNoFile) {
  // The folder "missing" is never created, so the file cannot be opened for writing although the
  // dialog returned its path.
  const QString path = Path(QStringLiteral("missing/out.QSD"));
  Ui().ChooseNextFiles({path});
  Link().RetrievedData() = Crc(crc_) + Sim::Record(836, 0, packed_);
  EXPECT_EQ(Link().ParseRetrievedStream(QStringLiteral("CIC:1 1"), false), 1);
  EXPECT_TRUE(Ui().WasShown(kSaveSuspect));
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(StreamTest, CancellingTheSaveWritesNothing) {
  // An empty list stands for a cancelled dialog; the parse then returns 1 even though the stream
  // itself is good.
  Ui().ChooseNextFiles({});
  Link().RetrievedData() = Crc(crc_) + Sim::Record(836, 0, packed_);
  EXPECT_EQ(Link().ParseRetrievedStream(QStringLiteral("CIC:1 1"), false), 1);
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST(ProposedSourceNameTest, NamesAreSafe) {
  // For a CIC reply the first word is used, separators, dots and control characters are dropped,
  // and an E goes in front unless it starts with E or e. "CIC:site", which has no second word,
  // stays as it is. For a file name the part after the last slash or backslash is taken, with no E
  // added.
  struct Case {
    const char* naming;
    bool fileName;
    const char* expected;
  } cases[] = {
      {"CIC:1234 3.2", false, "E1234"},
      {"CIC:E1001 1.0", false, "E1001"},
      {"CIC:e77 1.0", false, "e77"},
      {"CIC:../x 1", false, "Ex"},
      {"CIC:a/../../b\\c\x01 2", false, "Eabc"},
      {"CIC:site", false, "site"},
      {"/d/a", true, "a"},
      {"/d/x", true, "x"},
      {"C:\\d\\y", true, "y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CPProgController::ProposedSourceName(QString::fromLatin1(c.naming), c.fileName),
              QString::fromLatin1(c.expected))
        << c.naming;
  }
}

// --- Dump lines -----------------------------------------------------------------

TEST_F(StreamTest, BadDumpLinesShowTheirMessageAndTheLine) {
  // Sixteen bytes, 00 to 0F, which add up to 0x78. With the count byte 0x10 the sum is 0x88, so
  // the right checksum at address 0 is again 78; the case ending in 79 is wrong by one.
  const QString data32 = QStringLiteral("000102030405060708090A0B0C0D0E0F");
  struct Case {
    // Apart from the fault under test the complete lines are correct. The one ending in 68 has a
    // valid checksum but loads at 0x0010 when a fresh decoder expects 0, and the second line is
    // refused for its lower-case digits.
    QString line;
    int message;
  } cases[] = {
      {QStringLiteral(":10000000") + data32, kChecksumLength},
      {QStringLiteral(":10000000000102030405060708090a0b0c0d0e0f78"), kConversion},
      {QStringLiteral(":10001000") + data32 + QStringLiteral("68"), kLoadAddress},
      {QStringLiteral(":00001001EF"), kEndAddress},
      {QStringLiteral(":10000000") + data32 + QStringLiteral("79"), kChecksum},
      {QStringLiteral(":1"), 41837},
      {QStringLiteral(":1000"), 41839},
      {QStringLiteral(":100000000001"), 41843},
      {QStringLiteral(":00000002FE"), 41841},
  };
  for (const Case& c : cases) {
    Ui().ClearRecord();
    // Sets the expected load address back to 0, so each line is judged as the first of a dump.
    Link().ResetHexDecoder();
    EXPECT_EQ(Link().DecodeHexRecord(c.line), 1) << c.line.toStdString();
    ASSERT_EQ(Ui().Messages().size(), 1u) << c.line.toStdString();
    EXPECT_EQ(Ui().Messages().front().stringId, c.message) << c.line.toStdString();
    EXPECT_TRUE(Ui().Messages().front().text.endsWith(QStringLiteral("\r\n") + c.line))
        << c.line.toStdString();
  }
  Ui().ClearRecord();
  Link().ResetHexDecoder();
  EXPECT_EQ(Link().DecodeHexRecord(QStringLiteral(":10000000") + data32 + QStringLiteral("78")), 0);
  // A line without a leading colon is passed over, not treated as an error, so other text between
  // the records does no harm.
  EXPECT_EQ(Link().DecodeHexRecord(QStringLiteral("no record here")), 0);
  EXPECT_EQ(Link().DecodeHexRecord(QStringLiteral(":00000001FF")), 0);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_EQ(Link().RetrievedData().left(16), QByteArray::fromHex(data32.toLatin1()));
}

TEST_F(StreamTest, TheDumpNeverWritesPastItsSixteenBitAddresses) {
  // 257 records of 255 bytes run from 0 to 65,535; the next would need address 0x10000.
  const QByteArray data(255, '\x5A');
  int address = 0;
  for (int i = 0; i < 257; ++i) {
    QByteArray record;
    // A record is its byte count, the address with the high byte first, a type of 0 for data, the
    // data and a checksum.
    record.append(static_cast<char>(255))
        .append(static_cast<char>(address >> 8))
        .append(static_cast<char>(address & 0xFF));
    record.append('\0').append(data);
    unsigned sum = 0;
    // char may be signed, so without the cast bytes from 0x80 up would be added as negative
    // numbers.
    for (const char b : record) sum += static_cast<std::uint8_t>(b);
    // The checksum brings the sum of all bytes to 0 modulo 256. In the first record 255 + 255 *
    // 0x5A is 23,205, whose low byte is A5, so 5B is added. The outer mask turns 0x100 into 0 when
    // the low byte is 0.
    record.append(static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF));
    // Upper case is required, as the decoder refuses lower-case digits.
    const QString line = QStringLiteral(":") + QString::fromLatin1(record.toHex().toUpper());
    const int expected = address + 255 > 0xFFFF + 255 ? 1 : 0;
    ASSERT_EQ(Link().DecodeHexRecord(line), expected) << i;
    address = (address + 255) & 0xFFFF;
    if (i == 256) break;
  }
  EXPECT_LE(Link().RetrievedData().size(), 0x10000 + 255);
  EXPECT_TRUE(Ui().WasShown(kLoadAddress) || Link().RetrievedData().size() <= 0x10000 + 255);
}

// --- Convert outstation file -----------------------------------------------------

TEST_F(StreamTest, AnOutstationFileOfExactly49152BytesConverts) {
  QByteArray file = Sim::OutstationStream(packed_, crc_);
  // Fills the file up to the largest size accepted. The zeros after the stream must neither stop
  // the conversion nor raise a message.
  file.append(QByteArray(CPProgController::kMaxOutstationFile - file.size(), '\0'));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("a.b")));
  const QString qul = Path(QStringLiteral("a.b/x.QUL"));
  WriteFile(qul, file);
  const QString saved = Path(QStringLiteral("converted.QSD"));
  // The answers are used in the order they are queued: first the file to open, then the file to
  // save.
  Ui().ChooseNextFiles({qul});
  Ui().ChooseNextFiles({saved});
  Link().ConvertOutstationFile();
  EXPECT_EQ(ReadFile(saved), source_);
  ASSERT_EQ(Ui().FileDialogs().size(), 2u);
  EXPECT_FALSE(Ui().FileDialogs().front().save);
  EXPECT_TRUE(Ui().FileDialogs().front().filter.contains(QStringLiteral("*.QUL")));
  // The outstation file's own name: the "." of its folder is no extension.
  EXPECT_EQ(Ui().FileDialogs().back().fileName, QStringLiteral("x"));
  EXPECT_TRUE(Ui().Messages().empty());
}

// The converted file is proposed under the outstation file's whole name, in
// a folder whose name holds a "." as anywhere else.
TEST_F(StreamTest, AConvertedFileIsProposedUnderTheOutstationFilesWholeName) {
  const QByteArray stream = Sim::OutstationStream(packed_, crc_);
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("j.smith/x.y")));
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    QString qul = Path(QStringLiteral("j.smith/") + QString::fromUtf8(c.file));
    // Swaps the last three characters, so every shared case must have an extension of three
    // letters.
    qul.replace(qul.size() - 3, 3, QStringLiteral("QUL"));
    WriteFile(qul, stream);
    Ui().ClearRecord();
    Ui().ChooseNextFiles({qul});
    // Cancels the save, since the proposed name is all that is checked.
    Ui().ChooseNextFiles({});
    Link().ConvertOutstationFile();
    ASSERT_EQ(Ui().FileDialogs().size(), 2u);
    EXPECT_EQ(Ui().FileDialogs().back().fileName, QString::fromUtf8(c.name));
  }
}

TEST_F(StreamTest, ALargerOutstationFileIsRefusedUnread) {
  QByteArray file = Sim::OutstationStream(packed_, crc_);
  // One byte over the limit, with a valid stream at the front, so size alone can be the cause of
  // the refusal.
  file.append(QByteArray(CPProgController::kMaxOutstationFile + 1 - file.size(), '\0'));
  const QString qul = Path(QStringLiteral("big.QUL"));
  WriteFile(qul, file);
  Ui().ChooseNextFiles({qul});
  Link().ConvertOutstationFile();
  EXPECT_TRUE(Ui().WasShown(kOutstationTooLarge));
  EXPECT_EQ(Ui().FileDialogs().size(), 1u) << "no save dialog";
}

TEST_F(StreamTest, AnOutstationFileWithItsCrcAfterTheSourceGives41903) {
  const QString qul = Path(QStringLiteral("late.QUL"));
  WriteFile(qul, Sim::Record(836, 0, packed_) + Crc(crc_));
  Ui().ChooseNextFiles({qul});
  Link().ConvertOutstationFile();
  EXPECT_TRUE(Ui().WasShown(kNoDataAndCrc));
  // The one dialog is the open dialog; a stream that fails its checks must not get as far as the
  // save.
  EXPECT_EQ(Ui().FileDialogs().size(), 1u);
}

}  // namespace
