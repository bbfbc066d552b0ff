/*
 * Checks the parts behind the remote control link: the reader that cuts received bytes into lines,
 * the server that talks to one client, the lookup of service ports and the count of running
 * programs. The server tests use real sockets with both ends in the test's own thread, so
 * callbacks arrive while WaitUntil runs the event loop. The callbacks write into local counters
 * and lists, which the test then checks. The reader needs no event loop, as it is handed its bytes
 * directly.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

#include "link/ProcessCount.h"
#include "link/RemoteAnswerReader.h"
#include "link/RemoteControlServer.h"
#include "link/ServicePort.h"

namespace {

// Lets events run until the condition holds or a generous time has passed.
template <typename F>
bool WaitUntil(F condition) {
  // A plain sleep would stall both socket ends, which live in this thread; each turn hands the
  // event queue up to 20 ms.
  const QDeadlineTimer deadline(20000);
  while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more, so a condition met in the last turn counts although the deadline has passed.
  return condition();
}

TEST(RemoteAnswerReaderTest, SplitsLinesAndDropsOverlongOnes) {
  RemoteAnswerReader reader;
  EXPECT_EQ(reader.Append("loadresult:fr"), QList<QByteArray>{});
  EXPECT_EQ(reader.Append("good\r\nopresult:oprGood\n\npartial"),
            (QList<QByteArray>{"loadresult:frgood", "opresult:oprGood", ""}));
  EXPECT_EQ(reader.Pending(), 7);
  // Without this the 7 held bytes would count towards the next line and push it over the limit too
  // early.
  reader.Clear();
  // A line past the limit is dropped whole, also across several reads; the next line is kept.
  EXPECT_EQ(reader.Append(QByteArray(RemoteAnswerReader::kMaxLineBytes, 'x')), QList<QByteArray>{});
  // One byte over the limit: the held bytes go, and the 5,000 z's below still belong to the
  // dropped line, which ends at their line end.
  EXPECT_EQ(reader.Append("y"), QList<QByteArray>{});
  EXPECT_EQ(reader.Pending(), 0);
  EXPECT_EQ(reader.Append(QByteArray(5000, 'z') + "\nselectdeviceresult:good\n"),
            QList<QByteArray>{"selectdeviceresult:good"});
  // A line of exactly the limit is still a line.
  EXPECT_EQ(reader.Append(QByteArray(RemoteAnswerReader::kMaxLineBytes, 'a') + "\n").size(), 1);
}

TEST(RemoteControlServerTest, TakesOneLoopbackClientAndRefusesTheNext) {
  RemoteControlServer server;
  int connected = 0;
  int disconnected = 0;
  QList<QByteArray> answers;
  RemoteControlServer::Callbacks callbacks;
  callbacks.answer = [&](const QByteArray& a) { answers.append(a); };
  callbacks.connected = [&]() { ++connected; };
  callbacks.disconnected = [&]() { ++disconnected; };
  // Port 0 lets the system pick a free port, which Port() then gives to the clients.
  ASSERT_TRUE(server.Listen(0, callbacks));

  QTcpSocket first;
  first.connectToHost(QHostAddress::LocalHost, server.Port());
  ASSERT_TRUE(
      WaitUntil([&]() { return connected == 1 && first.state() == QAbstractSocket::ConnectedState; }));
  QTcpSocket second;
  second.connectToHost(QHostAddress::LocalHost, server.Port());
  ASSERT_TRUE(WaitUntil([&]() { return server.RefusedConnections() == 1; }));
  EXPECT_TRUE(WaitUntil([&]() { return second.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(connected, 1);

  // SendLine takes the text without a line end and the client reads it with one; answers lose
  // theirs on the way in.
  EXPECT_TRUE(server.SendLine("Quest_is_Client_Ready"));
  ASSERT_TRUE(WaitUntil([&]() { return first.canReadLine(); }));
  EXPECT_EQ(first.readLine(), QByteArray("Quest_is_Client_Ready\n"));
  first.write("clienprogramisreadyanswerisready\n");
  ASSERT_TRUE(WaitUntil([&]() { return !answers.isEmpty(); }));
  EXPECT_EQ(answers, QList<QByteArray>{"clienprogramisreadyanswerisready"});

  first.disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&]() { return disconnected == 1; }));
  EXPECT_FALSE(server.HasClient());
  EXPECT_FALSE(server.SendLine("CloseApp"));
}

TEST(RemoteControlServerTest, ListensOnLoopbackOnlySoOtherAddressesFindNothing) {
  RemoteControlServer server;
  ASSERT_TRUE(server.Listen(0, {}));
  QHostAddress outside;
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
    if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) outside = a;
  }
  if (outside.isNull()) GTEST_SKIP() << "no address but loopback on this machine";
  QTcpSocket socket;
  socket.connectToHost(outside, server.Port());
  EXPECT_FALSE(socket.waitForConnected(5000));
  EXPECT_FALSE(server.HasClient());
  // A count of 0 shows that the attempt never reached the server, rather than being taken and then
  // refused.
  EXPECT_EQ(server.RefusedConnections(), 0);
}

TEST(ServicePortTest, ServicesAreNumbersOrNames) {
  struct Case {
    const char* service;
    std::uint16_t port;
  };
  // 0 is the answer for no usable port: 65536 does not fit 16 bits, and "23abc" is not cut down to
  // 23.
  const Case cases[] = {{"23", 23}, {"1234", 1234}, {"65535", 65535}, {"65536", 0},
                        {"0", 0},   {"23abc", 0},   {"", 0},          {"no-such-service-here", 0},
                        {"-5", 0}};
  for (const Case& c : cases) EXPECT_EQ(ServicePortNumber(QLatin1String(c.service)), c.port) << c.service;
  // The services database of this machine may lack the name; when it has it, it is port 23.
  const std::uint16_t telnet = ServicePortNumber(QStringLiteral("telnet"));
  EXPECT_TRUE(telnet == 0 || telnet == 23);
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  // Stored settings outlast the run, so the key is cleared here to see the default and again at
  // the end.
  settings.remove(QStringLiteral("Settings/DatamanService"));
  EXPECT_EQ(DatamanServiceSetting(), QStringLiteral("telnet"));
  settings.setValue(QStringLiteral("Settings/DatamanService"), QStringLiteral(" 2323 "));
  EXPECT_EQ(DatamanServiceSetting(), QStringLiteral("2323"));
  settings.remove(QStringLiteral("Settings/DatamanService"));
}

TEST(ServicePortTest, APortHeldByAnotherProgramIsNotFree) {
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
  const QString held = QString::number(other.serverPort());
  EXPECT_FALSE(IsServicePortFree(held));
  other.close();
  EXPECT_TRUE(IsServicePortFree(held));
  EXPECT_FALSE(IsServicePortFree(QStringLiteral("0")));
}

TEST(ProcessCountTest, CountsThisProgramWhateverTheCase) {
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  const QString name = QFileInfo(self).fileName();
  qint64 id = -1;
  // Other copies of the program may be running, so the count is at least 1, not exactly 1.
  EXPECT_GE(CountProcesses(name.toUpper(), &id), 1);
  EXPECT_GT(id, 0);
  EXPECT_EQ(CountProcesses(QStringLiteral("no-such-program.exe"), &id), 0);
  EXPECT_EQ(id, 0);
}

}  // namespace
