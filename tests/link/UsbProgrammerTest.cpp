/*
 * Programs a PROM image through a simulated USB programmer application and checks the messages
 * shown, the commands sent and their order, and the bytes programmed. A test queues its answers in
 * the scripted Ui(), sets the behaviour of the simulated remote, and then starts the run, which
 * gives 0 for success and 255 for failure. Answers from the application reach the run through one
 * shared UsbAnswerFlags object, which is filled with misleading values beforehand. Answers have to
 * be queued before the run starts, and tests that run several cases clear the Ui() record and use
 * a new remote for each.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>
#include <utility>

#include "foundation/ToolOptions.h"
#include "link/CPPromBlow.h"
#include "link/UsbAnswerFlags.h"
#include "link/UsbProgrammerRun.h"
#include "linksim/PromImageFiles.h"
#include "linksim/SimulatedDatamanRemote.h"
#include "support/ScriptedUiServices.h"

namespace {

// Shown() returns these ids in the order the run raised them, questions and plain notices alike.
constexpr int kNoLibrary = 42124;
constexpr int kCannotStartClient = 42125;
constexpr int kClientNotReady = 42128;
constexpr int kProgrammerNotConnected = 42129;
constexpr int kUnknownDevice = 42131;
constexpr int kInsertionTestFail = 42133;
constexpr int kNotBlank = 42134;
constexpr int kCannotCopy = 42136;
constexpr int kInvalidDataFile = 42137;
constexpr int kStartProgramming = 42138;
constexpr int kTakingLonger = 42140;
constexpr int kProgrammedWithChecksum = 42141;
constexpr int kProgrammedNoChecksum = 42142;
constexpr int kProgrammingFailed = 42143;
constexpr int kCancelledByUser = 42144;
constexpr int kCannotDisconnect = 42147;
constexpr int kServiceInUse = 42484;

// The ports the system hands out by itself, to a listener on port 0 or an
// outgoing connection: first and last.
std::pair<int, int> EphemeralPorts() {
  QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
  if (range.open(QIODevice::ReadOnly)) {
    // The Linux file holds two numbers separated by white space. simplified() reduces that to one
    // blank so that split() finds both: 32768 and 60999 on separate sides of a tab become the pair
    // {32768, 60999}.
    const QList<QByteArray> fields = range.readAll().simplified().split(' ');
    bool firstOk = false;
    bool lastOk = false;
    // value() gives an empty array for a missing field, whose conversion then fails, so a short or
    // odd file falls through to the fixed range below.
    const int first = fields.value(0).toInt(&firstOk);
    const int last = fields.value(1).toInt(&lastOk);
    if (firstOk && lastOk) return {first, last};
  }
  return {32768, 65535};  // the usual ranges elsewhere lie within
}

// A loopback port for the service that nothing else takes while the test
// runs. A port the system picks is free only while its probe holds it: once
// the probe closes, any program's next connection or listener may be given
// it before the run listens there (copies of these tests run side by side).
// So the port lies beside the range the system hands out, and each copy of
// the tests claims its port with a lock file in the temporary folder, held
// until the test ends (the lock of a copy that died is taken over).
class ReservedLoopbackPort {
 public:
  ReservedLoopbackPort() {
    const auto [first, last] = EphemeralPorts();
    int lowest = 0;
    // The block below the range is preferred if it stays above port 1024. With a range from 32768
    // to 60999, 32768 - 2048 = 30720, so the candidates are 30720 to 32767.
    if (first - kCandidates > 1024) {
      lowest = first - kCandidates;
    } else if (last + kCandidates <= 65535) {
      // With a range from 1024 to 60999 there is no room below, but 60999 + 2048 = 63047 still
      // fits, so the candidates are 61000 to 63047.
      lowest = last + 1;
    } else {
      return;  // no room: Port() says so
    }
    // Copies start at different places, so that they seldom try the same port.
    const int start = static_cast<int>(QCoreApplication::applicationPid() % kCandidates);
    for (int i = 0; i < kCandidates; ++i) {
      // The modulo wraps the search round to the lowest port, so all 2048 candidates are tried
      // once whatever the start.
      const int port = lowest + (start + i) % kCandidates;
      // The lock belongs to this round of the loop. If the port turns out to be taken, continue
      // destroys the object, which releases the lock file for other copies.
      auto lock = std::make_unique<QLockFile>(
          QDir::temp().filePath(QStringLiteral("jyxvorn-test-port-%1.lock").arg(port)));
      lock->setStaleLockTime(0);  // stale only when its process has gone
      // A timeout of 0 means no waiting: a port claimed by another copy is passed over at once.
      if (!lock->tryLock(0)) continue;
      QTcpServer probe;  // another program may listen there for good
      if (!probe.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) continue;
      // The probe closes on return and frees the port for the service, while the lock moves into
      // the member and keeps the claim. From here on only the lock file keeps other copies of the
      // tests away.
      lock_ = std::move(lock);
      port_ = static_cast<quint16>(port);
      return;
    }
  }
  // 0 when no port could be claimed.
  quint16 Port() const { return port_; }

 private:
  static constexpr int kCandidates = 2048;
  // Destroying the lock gives up the claim, so this object has to live as long as the port is in
  // use.
  std::unique_ptr<QLockFile> lock_;
  quint16 port_ = 0;
};

std::vector<int> Shown() {
  std::vector<int> ids;
  for (const MessageRequest& m : Ui().Messages()) ids.push_back(m.stringId);
  return ids;
}

// Every flag at 1, as an earlier run may have left them: no wait may pass on that.
void SetAllFlags() {
  UsbAnswerFlags& f = UsbAnswerFlags::Get();
  // The assignment goes through the reference to the shared object itself. A flag added to the
  // struct needs a 1 here too, or a wait that trusts an old value would go unnoticed for it.
  f = UsbAnswerFlags{1, 1, 1, 1, 1, 1, 1, 1};
}

// The USB programmer run against the simulated remote, on a 64-byte image in
// a folder of its own, the service on a loopback port reserved for the test.
class UsbProgrammerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The image gets a folder of its own so that tests can set a different shared folder beside it
    // and can list exactly what the run leaves here.
    imageFolder_ = dir_.filePath(QStringLiteral("images"));
    ASSERT_TRUE(QDir().mkpath(imageFolder_));
    image_ = imageFolder_ + QStringLiteral("/JUNCTION.QBN");
    // The complete file contents are kept, because the tests compare them with what the
    // application programmed.
    imageBytes_ = PromImageFile(PatternBytes(64));
    QFile file(image_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(imageBytes_);
    file.close();
    // The options are a single shared object. Deleting it first gives each test a fresh one
    // instead of the settings of the test before.
    CDToolOptions::DeleteInstance();
    options_ = CDToolOptions::GetInstance();
    options_->SetProgrammerType(CPPromBlow::kDatamanProUsb);
    options_->SetDPPromManuf(QStringLiteral("Atmel"));
    // The part before the hyphen is not sent: the run selects device 27C512.
    options_->SetDPPromType(QStringLiteral("ABC-27C512"));
    port_ = reserved_.Port();
    // A failed assertion in SetUp skips the test body, so no run starts without a reserved port.
    ASSERT_NE(port_, 0) << "no loopback port could be claimed";
    // The run takes its service port from this stored setting. It outlives the process, which is
    // why TearDown removes it.
    QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"))
        .setValue(QStringLiteral("Settings/DatamanService"), QString::number(port_));
    SetAllFlags();
  }
  void TearDown() override {
    CDToolOptions::DeleteInstance();
    QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"))
        .remove(QStringLiteral("Settings/DatamanService"));
  }

  std::uint8_t Run() {
    CPPromBlow reader;
    // ASSERT_EQ needs a function that returns void, so this helper can only note a failed load and
    // go on.
    EXPECT_EQ(reader.Load(image_), 0);
    reader.SetToolOptions(options_);
    // The simulated remote is passed for both parameters, so one object sees everything the run
    // does.
    return reader.ProgramUsb(remote_, remote_);
  }
  QString ImagePath() const { return QFileInfo(image_).absoluteFilePath(); }
  // This tells whether the application was asked to close, not whether it did.
  bool Closed() const { return remote_.Calls().contains(QStringLiteral("CloseApp")); }

  QTemporaryDir dir_;
  QString imageFolder_;
  QString image_;
  QByteArray imageBytes_;
  CDToolOptions* options_ = nullptr;
  // The port is claimed when the fixture is constructed, before SetUp, and released when it is
  // destroyed, after TearDown, so the claim covers the whole run.
  ReservedLoopbackPort reserved_;
  quint16 port_ = 0;
  SimulatedDatamanRemote remote_;
};

TEST(UsbAnswerFlagsTest, EachAnswerSetsItsFlagsWholeAndWithCase) {
  using F = std::int32_t UsbAnswerFlags::*;
  struct Case {
    const char* answer;
    std::vector<std::pair<F, std::int32_t>> changes;
  };
  // Answers must match whole and with their case: a small g in oprgood, a trailing blank or a
  // carriage return leaves all flags at 0. The insertion error is the exception and is found
  // inside a longer text. An opresult answer sets blankCheck and programming together, since the
  // text does not say which operation it belongs to.
  const Case cases[] = {
      {"clienprogramisreadyanswerisready", {{&UsbAnswerFlags::clientReady, 1}}},
      {"clienprogramisreadyanswerisnotready", {{&UsbAnswerFlags::clientReady, -1}}},
      {"selectdeviceresult:good", {{&UsbAnswerFlags::deviceSelected, 1}}},
      {"selectdeviceresult:error", {{&UsbAnswerFlags::deviceSelected, -1}}},
      {"loadresult:frgood", {{&UsbAnswerFlags::fileLoaded, 1}}},
      {"loadresult:frerror", {{&UsbAnswerFlags::fileLoaded, -1}}},
      {"loadresult:frcancelled", {{&UsbAnswerFlags::fileLoaded, -1}}},
      {"opresult:oprGood", {{&UsbAnswerFlags::blankCheck, 1}, {&UsbAnswerFlags::programming, 1}}},
      {"opresult:oprFail", {{&UsbAnswerFlags::blankCheck, -1}, {&UsbAnswerFlags::programming, -1}}},
      {"opresult:oprHWError", {{&UsbAnswerFlags::blankCheck, -1}, {&UsbAnswerFlags::programming, -1}}},
      {"xx Device insertion test - error! xx", {{&UsbAnswerFlags::insertionError, -1}}},
      {"opresult:oprgood", {}},
      {"opresult:oprGood ", {}},
      {"loadresult:frgood\r", {}},
      {"selectdeviceresult:", {}},
      {"", {}},
  };
  const F all[] = {&UsbAnswerFlags::connected,   &UsbAnswerFlags::disconnected,
                   &UsbAnswerFlags::clientReady, &UsbAnswerFlags::deviceSelected,
                   &UsbAnswerFlags::fileLoaded,  &UsbAnswerFlags::blankCheck,
                   &UsbAnswerFlags::programming, &UsbAnswerFlags::insertionError};
  for (const Case& c : cases) {
    // A new object starts with all flags at 0, so the effect of each answer is seen by itself.
    UsbAnswerFlags flags;
    flags.Apply(QByteArray(c.answer));
    for (F f : all) {
      // Every flag is checked, not just the listed ones, so an answer that touches one too many
      // fails as well.
      std::int32_t expected = 0;
      for (const auto& change : c.changes)
        if (change.first == f) expected = change.second;
      EXPECT_EQ(flags.*f, expected) << c.answer;
    }
  }
}

TEST(UsbProgrammerRunTest, TheDeviceTypeIsTheTextAfterTheFirstHyphen) {
  EXPECT_EQ(UsbProgrammerRun::DeviceTypeOf(QStringLiteral("ABC-27C512")), QStringLiteral("27C512"));
  EXPECT_EQ(UsbProgrammerRun::DeviceTypeOf(QStringLiteral("ABC-27C512-DIP")), QStringLiteral("27C512-DIP"));
  EXPECT_EQ(UsbProgrammerRun::DeviceTypeOf(QStringLiteral("27C512")), QStringLiteral("27C512"));
}

TEST_F(UsbProgrammerTest, AGoodRunProgramsTheImageAndClosesTheApplication) {
  Ui().AnswerNext(kStartProgramming, kAnswerOk);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Shown(), (std::vector<int>{kStartProgramming, kProgrammedWithChecksum}));
  // Both forms are the same number: 0001ABCDh is 65536 + 43981 = 109517.
  EXPECT_EQ(Ui().Messages().back().text,
            QStringLiteral("Programming successful.\n\nProm Checksum = 109517 (0001ABCDh)."));
  EXPECT_EQ(Ui().Messages().front().text,
            QStringLiteral("Manufacturer:\t\"Atmel\".\nProm Type:\t\"27C512\".\nFile:\t\t\"") + ImagePath() +
                QStringLiteral("\".\n\nStart programming?"));
  const QString service = QString::number(port_);
  // The list fixes the whole order, including commands sent twice in a row such as HideMainForm,
  // Stop and CloseApp. Calls() leaves out the pauses, which Calls(true) includes.
  EXPECT_EQ(remote_.Calls(), (QStringList{
                                 "LoadLibrary",
                                 "Start Dataman/Dataman-Pro/pg4uw.exe /enableremote:autoanswer",
                                 "CreateServer " + service,
                                 "HideMainForm",
                                 "HideMainForm",
                                 "Quest_is_Client_Ready",
                                 "GetProgrammerConnectedStatus",
                                 "HideMainForm",
                                 "SelectDevice Atmel 27C512",
                                 "BlankCheckDevice",
                                 "Stop",
                                 "Stop",
                                 "Quest_is_Client_Ready",
                                 "LoadFile " + ImagePath(),
                                 "ProgramDevice",
                                 "GetProgStatus",
                                 "Stop",
                                 "GetDev_Checksum 0",
                                 "CloseApp",
                                 "CloseApp",
                                 "CloseConnectionAndFree",
                                 "CloseConnectionAndFree",
                                 "UnloadLibrary",
                             }));
  EXPECT_EQ(remote_.App().Programmed(), imageBytes_);
  EXPECT_FALSE(remote_.IsLoaded());
  EXPECT_EQ(Ui().ProgressTexts().front(), QStringLiteral("Veltrix Jyx: Initialising..."));
  // The run never looks for a cancel: no window of it offers one.
  std::vector<QString> windows;
  // Window titles share this prefix, which separates them from progress lines such as the one for
  // copying.
  for (const QString& text : Ui().ProgressTexts())
    if (text.startsWith(QStringLiteral("Veltrix Jyx: "))) windows.push_back(text);
  // The lower bound keeps the comparison below from passing on two empty or nearly empty lists.
  EXPECT_GE(windows.size(), 8u);
  EXPECT_EQ(Ui().CancelHidden(), windows);
}

TEST_F(UsbProgrammerTest, ALibraryLackingAnEntryPointStopsBeforeAnythingStarts) {
  // One missing entry point is enough to refuse the library, and the run still unloads it.
  remote_.LackEntryPoint(QStringLiteral("SEND_CMD_GetProgrammerConnectedStatus"));
  EXPECT_EQ(Run(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kNoLibrary});
  EXPECT_EQ(remote_.Calls(), (QStringList{"LoadLibrary", "UnloadLibrary"}));
}

TEST_F(UsbProgrammerTest, ARunningApplicationIsNotStartedAgainAndIsStoppedAfterHiding) {
  remote_.SetAlreadyRunning(true);
  Ui().AnswerNext(kStartProgramming, kAnswerOk);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(remote_.TimesStarted(), 0);
  const QStringList calls = remote_.Calls();
  ASSERT_GE(calls.size(), 6);
  // Without a Start entry the two hides sit at positions 2 and 3. The Stop before the ready
  // question is extra: a freshly started application does not get one there.
  EXPECT_EQ(calls.mid(2, 4), (QStringList{"HideMainForm", "HideMainForm", "Stop", "Quest_is_Client_Ready"}));
}

TEST_F(UsbProgrammerTest, ATakenServicePortStopsBeforeAnythingStarts) {
  QTcpServer other;
  // The reservation holds only a lock file, so the test can listen on the port itself and play the
  // other program.
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, port_));
  EXPECT_EQ(Run(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kServiceInUse});
  // The port is found taken before the application is started, so there is no Start entry, yet the
  // connection and the library are still released.
  EXPECT_EQ(remote_.Calls(), (QStringList{"LoadLibrary", "CloseConnectionAndFree", "UnloadLibrary"}));
}

TEST_F(UsbProgrammerTest, AFailedStartEndsWithoutAskingTheApplicationToClose) {
  remote_.SetStartFails(true);
  EXPECT_EQ(Run(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kCannotStartClient});
  // There is no CloseApp because no application came up to receive it, but the cleanup is
  // otherwise the same.
  EXPECT_EQ(remote_.Calls(),
            (QStringList{"LoadLibrary", "Start Dataman/Dataman-Pro/pg4uw.exe /enableremote:autoanswer",
                         "CloseConnectionAndFree", "UnloadLibrary"}));
}

TEST_F(UsbProgrammerTest, AProgrammerConnectedLateIsAskedForUntilItIsThere) {
  // Ten calls 250 ms apart find nothing; the engineer retries twice.
  remote_.App().Behave().programmerFromStatusCall = 12;
  Ui().AnswerNext(kProgrammerNotConnected, kAnswerRetry);
  Ui().AnswerNext(kProgrammerNotConnected, kAnswerRetry);
  Ui().AnswerNext(kStartProgramming, kAnswerOk);
  EXPECT_EQ(Run(), 0);
  // The first round makes ten calls with nine pauses between them. Each Retry then asks just once
  // more, so 10 + 1 + 1 = 12 calls go with only nine pauses of 250 ms.
  EXPECT_EQ(remote_.Calls().count(QStringLiteral("GetProgrammerConnectedStatus")), 12);
  EXPECT_EQ(remote_.Calls(true).count(QStringLiteral("sleep 250")), 9);
  EXPECT_EQ(Ui().CountShown(kProgrammedWithChecksum), 1);
}

TEST_F(UsbProgrammerTest, CancelWhileNoProgrammerIsConnectedCancelsAndCloses) {
  // A value of 0 means the programmer never shows up, so only the user's answer can end the
  // asking.
  remote_.App().Behave().programmerFromStatusCall = 0;
  Ui().AnswerNext(kProgrammerNotConnected, kAnswerCancel);
  EXPECT_EQ(Run(), 255);
  EXPECT_EQ(Shown(), (std::vector<int>{kProgrammerNotConnected, kCancelledByUser}));
  EXPECT_TRUE(Closed());
  EXPECT_FALSE(remote_.Calls().contains(QStringLiteral("SelectDevice Atmel 27C512")));
}

TEST_F(UsbProgrammerTest, ADeviceTypeWithoutHyphenIsPassedWholeAndARefusedOneIsNamed) {
  options_->SetDPPromType(QStringLiteral("27C64"));
  // No answer is queued because a refused device ends the run with a notice before the start
  // question.
  EXPECT_EQ(Run(), 255);
  EXPECT_TRUE(remote_.Calls().contains(QStringLiteral("SelectDevice Atmel 27C64")));
  EXPECT_EQ(Shown(), std::vector<int>{kUnknownDevice});
  EXPECT_TRUE(
      Ui().Messages().front().text.contains(QStringLiteral("Manufacturer \"Atmel\" or PROM type \"27C64\"")));
  EXPECT_FALSE(remote_.Calls().contains(QStringLiteral("BlankCheckDevice")));
  EXPECT_TRUE(Closed());
}

TEST_F(UsbProgrammerTest, BlankCheckOutcomes) {
  const QByteArray insertion = "Device insertion test - error!";
  struct Case {
    const char* name;
    // Each inner list holds the answers the application gives to one blank check, so a second list
    // is needed wherever the user retries.
    std::vector<QList<QByteArray>> checks;
    std::vector<std::pair<int, int>> questions;
    int result;
    bool programmed;
  };
  // The first case sends a good result along with the insertion error, and the error must win. In
  // the last one no answer arrives at all, which has to lead to the same question as a failed
  // check rather than pass as blank.
  const Case cases[] = {
      {"insertion error with a good result still asks",
       {{insertion, "opresult:oprGood"}, {"opresult:oprGood"}},
       {{kInsertionTestFail, kAnswerRetry}, {kStartProgramming, kAnswerOk}},
       0,
       true},
      {"insertion error cancelled",
       {{insertion, "opresult:oprGood"}},
       {{kInsertionTestFail, kAnswerCancel}},
       255,
       false},
      {"not blank, ignore",
       {{"opresult:oprFail"}},
       {{kNotBlank, kAnswerIgnore}, {kStartProgramming, kAnswerOk}},
       0,
       true},
      {"not blank, abort", {{"opresult:oprFail"}}, {{kNotBlank, kAnswerAbort}}, 255, false},
      {"not blank, retry, blank",
       {{"opresult:oprHWError"}, {"opresult:oprGood"}},
       {{kNotBlank, kAnswerRetry}, {kStartProgramming, kAnswerOk}},
       0,
       true},
      {"no answer counts as not blank", {{}}, {{kNotBlank, kAnswerAbort}}, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui().ClearRecord();
    SimulatedDatamanRemote remote;
    for (const auto& check : c.checks) remote.App().Behave().blankChecks.push_back(check);
    for (const auto& q : c.questions) Ui().AnswerNext(q.first, q.second);
    // The previous case has changed the shared flags, so the misleading values are put back before
    // each run.
    SetAllFlags();
    CPPromBlow reader;
    ASSERT_EQ(reader.Load(image_), 0);
    reader.SetToolOptions(options_);
    EXPECT_EQ(reader.ProgramUsb(remote, remote), c.result);
    EXPECT_EQ(!remote.App().Programmed().isEmpty(), c.programmed);
    // Every case here that ends in 255 does so because the user cancelled or aborted, so the
    // notice has to appear in just those.
    EXPECT_EQ(Ui().WasShown(kCancelledByUser), c.result != 0);
    EXPECT_TRUE(remote.Calls().contains(QStringLiteral("CloseApp")));
    // A queued answer left over means that an expected question was never asked, which the result
    // alone might not show.
    Ui().CheckAllAnswersUsed();
  }
}

TEST_F(UsbProgrammerTest, ARetriedBlankCheckStopsPausesAndStopsTwiceWhenDecided) {
  // The first check reports only the insertion error and no result, so the run waits out its full
  // time before it asks.
  remote_.App().Behave().blankChecks = {{"Device insertion test - error!"}, {"opresult:oprGood"}};
  Ui().AnswerNext(kInsertionTestFail, kAnswerRetry);
  Ui().AnswerNext(kStartProgramming, kAnswerOk);
  EXPECT_EQ(Run(), 0);
  const QStringList calls = remote_.Calls(true);
  const qsizetype first = calls.indexOf(QStringLiteral("BlankCheckDevice"));
  ASSERT_GE(first, 0);
  // The first check waited its ten ticks for a result that never came.
  QStringList after = calls.mid(first);
  // The one-second waits are dropped to leave the commands and the short pause. A Retry sends one
  // Stop and waits 200 ms before checking again, while a decided check is followed by two Stops.
  after.removeAll(QStringLiteral("sleep 1000"));
  EXPECT_EQ(after.mid(0, 6),
            (QStringList{"BlankCheckDevice", "Stop", "sleep 200", "BlankCheckDevice", "Stop", "Stop"}));
}

TEST_F(UsbProgrammerTest, TheSharedFolderReceivesACopyUnlessItIsTheImagesOwn) {
  const QString linkToImages = dir_.filePath(QStringLiteral("link"));
  // The link has another name but leads to the image's folder, so a comparison of path texts alone
  // would wrongly start a copy.
  ASSERT_TRUE(QFile::link(imageFolder_, linkToImages));
  const QString other = dir_.filePath(QStringLiteral("shared"));
  // This name differs from the image folder only in case. On a case-sensitive file system, which
  // the test counts on, it is a separate folder and must get its own copy.
  const QString otherCase = dir_.filePath(QStringLiteral("IMAGES"));
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QDir().mkpath(otherCase));
  struct Case {
    QString option;
    QString loaded;  // the file the application is told to load
  };
  const Case cases[] = {
      {QString(), ImagePath()},
      {imageFolder_, ImagePath()},
      {linkToImages, ImagePath()},
      {other, other + QStringLiteral("/JUNCTION.QBN")},
      {otherCase, otherCase + QStringLiteral("/JUNCTION.QBN")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option.toStdString());
    Ui().ClearRecord();
    options_->SetDPClientPath(c.option);
    SimulatedDatamanRemote remote;
    Ui().AnswerNext(kStartProgramming, kAnswerOk);
    CPPromBlow reader;
    ASSERT_EQ(reader.Load(image_), 0);
    reader.SetToolOptions(options_);
    EXPECT_EQ(reader.ProgramUsb(remote, remote), 0);
    EXPECT_EQ(QFile::decodeName(remote.App().LoadedPath()), c.loaded);
    EXPECT_EQ(remote.App().Programmed(), imageBytes_);
    EXPECT_EQ(Ui().WasShownText(QStringLiteral("Copying")), false);
    // Copying is announced as a progress line and not as a message. The line must appear exactly
    // when the loaded file is not the original.
    const bool copied = std::find(Ui().ProgressTexts().begin(), Ui().ProgressTexts().end(),
                                  QStringLiteral("Copying PROM file")) != Ui().ProgressTexts().end();
    EXPECT_EQ(copied, c.loaded != ImagePath());
  }
  // After five runs the image's folder must still hold the image alone, with no second file left
  // from a copy.
  EXPECT_EQ(QDir(imageFolder_).entryList(QDir::Files), QStringList{"JUNCTION.QBN"});
}

TEST_F(UsbProgrammerTest, AFailedCopyIsReportedAndNothingIsLoaded) {
  // The folder is never created, so the copy has no place to go and the run has to stop before
  // loading.
  const QString missing = dir_.filePath(QStringLiteral("no-such-folder"));
  options_->SetDPClientPath(missing);
  EXPECT_EQ(Run(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kCannotCopy});
  EXPECT_TRUE(Ui().Messages().front().text.contains(missing + QStringLiteral("/JUNCTION.QBN")));
  // The LoadFile entry carries a path after its name, so the calls are joined and searched as text
  // instead of compared whole.
  EXPECT_FALSE(remote_.Calls().join(QLatin1Char('|')).contains(QStringLiteral("LoadFile")));
  EXPECT_TRUE(Closed());
}

TEST_F(UsbProgrammerTest, EndingsOfAConnectedRun) {
  struct Case {
    const char* name;
    int startAnswer;  // 0: the question is never asked
    bool checksumReadable;
    bool closes;
    std::vector<int> shown;
    int result;
  };
  // In the last case the programming itself succeeds and says so, yet the result is 255 because
  // the application does not close.
  const Case cases[] = {
      {"not started", kAnswerCancel, true, true, {kStartProgramming, kCancelledByUser}, 255},
      {"no checksum", kAnswerOk, false, true, {kStartProgramming, kProgrammedNoChecksum}, 0},
      {"not closing",
       kAnswerOk,
       true,
       false,
       {kStartProgramming, kProgrammedWithChecksum, kCannotDisconnect},
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui().ClearRecord();
    SimulatedDatamanRemote remote;
    remote.App().Behave().checksumReadable = c.checksumReadable;
    remote.App().Behave().closesOnCloseApp = c.closes;
    Ui().AnswerNext(kStartProgramming, c.startAnswer);
    CPPromBlow reader;
    ASSERT_EQ(reader.Load(image_), 0);
    reader.SetToolOptions(options_);
    EXPECT_EQ(reader.ProgramUsb(remote, remote), c.result);
    EXPECT_EQ(Shown(), c.shown);
    // The close request goes out twice and the library is unloaded last in every ending, even when
    // the user declines to start.
    EXPECT_EQ(remote.Calls().count(QStringLiteral("CloseApp")), 2);
    EXPECT_EQ(remote.Calls().back(), QStringLiteral("UnloadLibrary"));
    EXPECT_EQ(remote.App().Programmed().isEmpty(), c.startAnswer != kAnswerOk);
  }
}

TEST_F(UsbProgrammerTest, InjectedFaultsNeverEndInSuccess) {
  using B = SimulatedDatamanApp::Behaviour;
  struct Case {
    const char* name;
    // The faults are lambdas without captures, which convert to a plain function pointer.
    void (*fault)(B&);
    std::vector<std::pair<int, int>> questions;
    int expected;  // a message the run must show
    bool closing;  // the application is asked to close
  };
  // Only the case that never connects has no application to close; the others must still ask it
  // to. In the case without an end, a status that never answers leaves the decision to the user:
  // Yes waits for another period and No gives up.
  const Case cases[] = {
      {"never connects", [](B& b) { b.connects = false; }, {}, kCannotStartClient, false},
      {"never ready", [](B& b) { b.ready = false; }, {}, kClientNotReady, true},
      {"unknown texts", [](B& b) { b.unknownTexts = true; }, {}, kClientNotReady, true},
      {"wrong client", [](B& b) { b.wrongClient = true; }, {}, kClientNotReady, true},
      {"file refused", [](B& b) { b.loadAnswer = "loadresult:frerror"; }, {}, kInvalidDataFile, true},
      {"programming fails",
       [](B& b) { b.programResult = "opresult:oprFail"; },
       {{kStartProgramming, kAnswerOk}},
       kProgrammingFailed,
       true},
      {"programming never ends",
       [](B& b) { b.silentStatusPolls = -1; },
       {{kStartProgramming, kAnswerOk}, {kTakingLonger, kAnswerYes}, {kTakingLonger, kAnswerNo}},
       kCancelledByUser,
       true},
      {"dropped while programming",
       [](B& b) { b.dropOnProgram = true; },
       {{kStartProgramming, kAnswerOk}, {kTakingLonger, kAnswerNo}},
       kProgrammingFailed,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui().ClearRecord();
    // The old values matter most here: a wait that accepted a leftover 1 would turn a fault into a
    // success.
    SetAllFlags();
    SimulatedDatamanRemote remote;
    c.fault(remote.App().Behave());
    for (const auto& q : c.questions) Ui().AnswerNext(q.first, q.second);
    CPPromBlow reader;
    ASSERT_EQ(reader.Load(image_), 0);
    reader.SetToolOptions(options_);
    EXPECT_EQ(reader.ProgramUsb(remote, remote), 255);
    // Only one message per fault is required, since a run may show others too, such as the notice
    // of cancelling after a failure.
    EXPECT_TRUE(Ui().WasShown(c.expected));
    EXPECT_FALSE(Ui().WasShown(kProgrammedWithChecksum));
    EXPECT_FALSE(Ui().WasShown(kProgrammedNoChecksum));
    EXPECT_EQ(remote.Calls().contains(QStringLiteral("CloseApp")), c.closing);
    EXPECT_FALSE(remote.IsLoaded());
    Ui().CheckAllAnswersUsed();
  }
}

TEST_F(UsbProgrammerTest, ProgrammingThatNeverEndsAsksEveryThirtySeconds) {
  remote_.App().Behave().silentStatusPolls = -1;
  Ui().AnswerNext(kStartProgramming, kAnswerOk);
  Ui().AnswerNext(kTakingLonger, kAnswerYes);
  Ui().AnswerNext(kTakingLonger, kAnswerNo);
  // The time comes from the simulated clock, so the minute of waiting costs the test no real time.
  const int before = remote_.ElapsedMs();
  EXPECT_EQ(Run(), 255);
  EXPECT_EQ(remote_.Calls().count(QStringLiteral("GetProgStatus")), 2);
  // Each question follows a wait of 30 seconds. With Yes to the first and No to the second, that
  // makes two waits, at least 60000 ms, and two status requests.
  EXPECT_GE(remote_.ElapsedMs() - before, 60000);
  EXPECT_EQ(Shown(), (std::vector<int>{kStartProgramming, kTakingLonger, kTakingLonger, kProgrammingFailed,
                                       kCancelledByUser}));
}

// The PROM command runs the remote on the real clock: its one-second ticks
// let the application's answers arrive while it waits.
TEST_F(UsbProgrammerTest, ThePromCommandProgramsThroughAnInstalledRemoteOnTheRealClock) {
  QFile source(imageFolder_ + QStringLiteral("/JUNCTION.QSD"));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  // setFileTime() works only on an open file. The source is dated a minute back so that the image
  // written by SetUp is the newer of the two.
  source.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
  source.close();
  Ui().AnswerNext(kStartProgramming, kAnswerOk);
  // ProgramProm takes no remote as an argument, so it is installed for the whole program
  // beforehand.
  DatamanRemote::Install(&remote_);
  CPPromBlow reader;
  QElapsedTimer clock;
  clock.start();
  // An expectation and not an assertion, because a failure must not skip the line that takes the
  // remote out again.
  EXPECT_EQ(reader.ProgramProm(image_), 0);
  // The installed pointer refers to a member of this fixture. It has to be cleared before the
  // fixture goes, or a later test could reach a destroyed remote.
  DatamanRemote::Install(nullptr);
  EXPECT_EQ(Shown(), (std::vector<int>{kStartProgramming, kProgrammedWithChecksum}));
  EXPECT_EQ(remote_.App().Programmed(), imageBytes_);
  EXPECT_EQ(remote_.Calls().count(QStringLiteral("CloseApp")), 2);
  EXPECT_FALSE(remote_.IsLoaded());
  // Time on the simulated clock would mean that the run had waited there and not on the real one.
  EXPECT_EQ(remote_.ElapsedMs(), 0) << "the simulated clock was used";
  EXPECT_GE(clock.elapsed(), 3000) << "the fixed one-second pauses were not waited";
}

TEST_F(UsbProgrammerTest, ThePromCommandHandsTheUsbProgrammerToAnInstalledRemote) {
  QFile source(imageFolder_ + QStringLiteral("/JUNCTION.QSD"));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  source.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
  source.close();
  // The missing entry point ends the run right after loading, so the hand-over is shown without
  // any real waiting.
  remote_.LackEntryPoint(QStringLiteral("SEND_CMD_Stop"));
  DatamanRemote::Install(&remote_);
  CPPromBlow reader;
  reader.ProgramProm(image_);
  DatamanRemote::Install(nullptr);
  // The message and the two calls come from the USB run itself, which shows that the command
  // reached the installed remote.
  EXPECT_EQ(Shown(), std::vector<int>{kNoLibrary});
  EXPECT_EQ(remote_.Calls(), (QStringList{"LoadLibrary", "UnloadLibrary"}));
}

}  // namespace
