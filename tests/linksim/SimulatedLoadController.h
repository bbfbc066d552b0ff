#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <atomic>

#include "linksim/SimulatedController.h"

// A controller that takes a configuration load: "PIC" and "CIC" answer set
// identities, "LOD=" arms the load, and the Intel-hex lines that follow are
// checked one by one (record checksum, the header of 8 bytes at address 0,
// consecutive addresses) and put together into the image. The end line is
// answered with the load reply: "00000001", the code of the first fault
// found, or a reply the test sets. "USE=" is answered with its own digits.
class SimulatedLoadController : public SimulatedController {
 public:
  SimulatedLoadController();
  ~SimulatedLoadController() override { StopThread(); }

  void SetIdentity(const QByteArray& picReply, const QByteArray& cicReply);
  // The reply to the end line in place of the judged one.
  void SetLoadReply(const QByteArray& reply);
  void SetUseReply(const QByteArray& reply);
  // A slow line: the load reply starts after delayMs and then goes one byte
  // every byteMs (on the serial clock).
  void SetLoadReplyPace(int delayMs, int byteMs);
  // Faults: no answer at all to "LOD=", none to the end line; the data line
  // of this number (1 = the first after the header) damaged on the way.
  void SetSilentToLoad(bool silent);
  void SetSilentAfterLastLine(bool silent);
  void CorruptDataLine(int number);

  // The file as it arrived: the header's 8 bytes, then the data.
  QByteArray LoadedFile() const;
  QList<QByteArray> LinesReceived() const;
  int LineCount() const { return lineCount_.load(); }
  bool EndLineArrived() const { return endArrived_.load(); }
  // Milliseconds from the header line to the end line, on the machine's
  // clock: the program paces its lines by that clock.
  qint64 LoadMs() const;

 protected:
  void HandleByte(char byte) override;

 private:
  void TakeRecord(QByteArray text);
  // The first fault of a load: the failure code of the reply.
  void Fault(const QByteArray& code);

  QByteArray loadCommand_;
  bool armed_ = false;
  bool inRecord_ = false;
  QByteArray record_;
  QList<QByteArray> lines_;
  QByteArray file_;
  quint32 nextAddress_ = 0;
  QByteArray fault_;
  QByteArray loadReply_;
  int loadReplyDelayMs_ = 0;
  int loadReplyByteMs_ = 0;
  bool silentToLoad_ = false;
  bool silentAfterLast_ = false;
  int corruptLine_ = -1;
  std::atomic<int> lineCount_{0};
  std::atomic<bool> endArrived_{false};
  QElapsedTimer clock_;
  qint64 headerAtMs_ = -1;
  qint64 endAtMs_ = -1;
};
