/*
 * Carries out the steps of one programming run over a serial port: it waits for the programmer's
 * CTS line, sends commands, collects the lines that come back and judges them, and hands the image
 * over. A command's texts and replies gather in a ProgrammerReplies that the caller passes from
 * sending, through Read, ReadOn or BusyWait, to Verdict. What a step shows about echoing stays in
 * echoes_ for the steps after it. A cancel by the user, or a failed transfer, sets cancelled_,
 * which ends the waits and makes Finish warn the user and send the farewell.
 */
#include "link/ProgrammerRun.h"

#include <algorithm>

#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPSerialPort.h"
#include "link/ProgrammingActivity.h"
#include "link/SerialClock.h"

namespace {

constexpr int kCheckingProgrammer = 42150;  // "Checking programmer"
// "Programmer does not appear to be connected OR is not in Receive Mode."
constexpr int kNotConnected = 42151;
constexpr int kTransferringData = 42152;       // "Transferring data"
constexpr int kProgrammingSuccessful = 42153;  // "PROM Programming successful"
constexpr int kMayNotBeProgrammed = 42162;     // "PROM may not have been programmed successfully."
// Ours: "The PROM programmer's "%s" command is not set in Options->PROM Programmer Setup. ..."
constexpr int kCommandNotSet = 90310;

constexpr int kOptionTextLength = 19;
// The busy wait steps the progress window towards n of this total.
constexpr std::uint32_t kBusyTotal = 100;

// Latin-1 is one byte a character, so a 25-character option is sent or compared by its first 19.
QByteArray OptionText(const QString& text) { return text.toLatin1().left(kOptionTextLength); }

ProgrammerRun::Action MakeAction(const char* label, const QString& command, const QString& response) {
  return {QString::fromLatin1(label), OptionText(command), OptionText(response)};
}

}  // namespace

ProgrammerRun::Actions ProgrammerRun::Actions::From(const CDToolOptions& o) {
  Actions a;
  a.carriageReturn = MakeAction("Carriage Return", o.GetCarriageReturnCmd(), o.GetCarriageReturnRes());
  a.selectIntel = MakeAction("Select Intel Std & 80806", o.GetSelectIntelCmd(), o.GetSelectIntelRes());
  a.selectDevice = MakeAction("Select Device", o.GetSelectDeviceCmd(), o.GetSelectDeviceRes());
  a.device512 = MakeAction("512 Device", o.Get512DeviceCmd(), o.Get512DeviceRes());
  a.clearRam = MakeAction("Clear RAM", o.GetClearRamCmd(), o.GetClearRamRes());
  a.inputData = MakeAction("Input Data", o.GetInputDataCmd(), o.GetInputDataRes());
  a.blankCheck = MakeAction("Blank Check", o.GetBlankCheckCmd(), o.GetBlankCheckRes());
  a.progProm = MakeAction("Program PROM", o.GetProgPromCmd(), o.GetProgPromRes());
  a.verify = MakeAction("Verify", o.GetVerifyCmd(), o.GetVerifyRes());
  return a;
}

ProgrammerRun::ProgrammerRun(CPPromBlow& reader, CPSerialPort& port)
    : reader_(reader), port_(port), lines_(port), times_(reader.Times()) {}

// A run left without Finish still has to take its progress window back from the reader; after
// Finish both calls do nothing.
ProgrammerRun::~ProgrammerRun() {
  CloseDialog();
  CloseProgress();
}

// Without the image going over, or without the programming command, a run
// could only end in "PROM Programming successful" for a device nothing was
// written to.
bool ProgrammerRun::HasEssentialCommands(const Actions& actions) {
  for (const Action* action : {&actions.inputData, &actions.progProm}) {
    if (!action->Skipped()) continue;
    ShowUserMessage(kCommandNotSet, {action->label});
    result_ = CPPromBlow::kFailed;
    return false;
  }
  return true;
}

void ProgrammerRun::OpenProgress(int captionId) {
  CloseProgress();
  progress_ = UiServices::Get().OpenWait(LoadText(captionId));
  if (progress_) {
    progress_->SetRange(0, 100);
    progress_->SetStep(10);
  }
  reader_.SetProgressWindow(progress_.get());
}

void ProgrammerRun::CloseProgress() {
  if (!progress_) return;
  // The reader was given a plain pointer to the window, so it must let go before the window is
  // destroyed.
  reader_.SetProgressWindow(nullptr);
  progress_.reset();
}

bool ProgrammerRun::Start() {
  OpenProgress(kCheckingProgrammer);
  // No time limit: it asks again for as long as CTS is off and the user answers OK.
  while (!IsCtsOn() && !cancelled_) {
    if (ShowUserMessage(kNotConnected, {}, MessageButtons::OkCancel) != kAnswerOk) cancelled_ = true;
  }
  return IsCtsOn();
}

void ProgrammerRun::Pause(int ms) { CPSerialPort::WaitMs(&port_, ms); }

void ProgrammerRun::Command(const QByteArray& text, int terminator) {
  // A late line from the command before could otherwise be read as the answer to this one.
  ClearReceived();
  CPSerialPort::WriteString(port_, text, terminator);
}

void ProgrammerRun::Command(ProgrammerReplies& step, const QByteArray& text, int terminator) {
  // Noted before the write, as BusyWait counts its limit from this moment and the echo is
  // recognised by this text.
  step.Sent(text);
  Command(text, terminator);
}

void ProgrammerRun::WriteChars(const QByteArray& bytes) {
  for (const char byte : bytes) port_.WriteChar(static_cast<unsigned char>(byte));
}

void ProgrammerRun::WriteChars(ProgrammerReplies& step, const QByteArray& bytes) {
  step.Sent(bytes);
  WriteChars(bytes);
}

void ProgrammerRun::WriteCharTimed(char c) {
  CPSerialPort::WriteCharTimed(port_, static_cast<unsigned char>(c), times_.charWriteMs);
}

// Queue and half-read line go together: a kept "RA" would be put before a new "OK" and give
// "RAOK".
void ProgrammerRun::ClearReceived() {
  CPSerialPort::ClearRxBuffer(port_);
  lines_.Forget();
}

void ProgrammerRun::Learn(const ProgrammerReplies& step) {
  if (step.ShowsEchoing()) {
    echoes_ = ProgrammerReplies::Echoes::kYes;
  } else if (step.ShowsNotEchoing()) {
    echoes_ = ProgrammerReplies::Echoes::kNo;
  }
}

void ProgrammerRun::Read(ProgrammerReplies& step, int ms) {
  step.Assume(echoes_);
  const SerialDeadline deadline(ms);
  for (;;) {
    port_.ClearError();  // a failure recorded earlier is not this read's
    const Reply reply = lines_.Next(std::max(0, deadline.Left()));
    step.Add(reply);
    Learn(step);
    step.Assume(echoes_);
    // Only echoes and blank lines that answer nothing are read past, all within the one time-out:
    // of 1000 ms, an echo after 300 leaves 700 for the answer.
    if (!reply.received || !step.LastSaysNothing() || deadline.Expired()) return;
  }
}

void ProgrammerRun::ReadOn(ProgrammerReplies& step, qint64 untilMs, int n) {
  SerialClock& clock = SerialClock::Current();
  step.Assume(echoes_);
  // A quiet spell is no end: a programmer may send a banner or status lines,
  // then work on before it answers. The windows are kept alive in slices.
  const int sliceMs = std::max(1, std::min(times_.busySliceMs, times_.longReplyMs));
  while (!step.Passed() && !step.ShowsPrompt() && !cancelled_ && IsCtsOn()) {
    const qint64 left = untilMs - clock.NowMs();
    if (left <= 0) return;
    port_.ClearError();
    // The last slice is cut to what is left: with 40 ms to go, a slice of 100 waits 40.
    const Reply reply = lines_.Next(static_cast<int>(std::min<qint64>(left, sliceMs)));
    // Empty slices are not added: they would clear the step's last line, and Verdict could no
    // longer see that it was cut short.
    if (reply.received) {
      step.Add(reply);
      Learn(step);
      step.Assume(echoes_);
    }
    KeepWindowsAlive(n);
  }
}

// A port that fails tells neither its lines nor its queue: that ends the wait as well.
bool ProgrammerRun::IsCtsOn() { return CPSerialPort::IsCtsOn(port_) > 0; }

bool ProgrammerRun::HasReceived() { return CPSerialPort::IsRxEmpty(port_) == 0; }

void ProgrammerRun::KeepWindowsAlive(int n) {
  // The activity dialog, when open, takes the place of the progress window; either can only set
  // cancelled_, not clear it.
  if (dialog_) {
    dialog_->Animate();
    if (dialog_->IsCancelled()) cancelled_ = true;
  } else {
    if (reader_.UpdateProgress(kBusyTotal, static_cast<std::uint32_t>(n))) cancelled_ = true;
    UiServices::Get().ProcessEvents();
  }
}

void ProgrammerRun::BusyWait(ProgrammerReplies& step, int n, int limitMs) {
  step.Assume(echoes_);
  SerialClock& clock = SerialClock::Current();
  // Time already spent since the command counts: sent at 5000 with a limit of 20000, the wait ends
  // at 25000 even when entered at 8000.
  const qint64 since = step.LastSentMs() >= 0 ? step.LastSentMs() : clock.NowMs();
  // Unlike ReadOn, this stops at an answer that does not match as well, so a refusal does not wait
  // out the limit.
  while (IsCtsOn() && !step.HasAnswer() && !cancelled_ && clock.NowMs() - since < limitMs) {
    // Lines that are no answer (a chatty programmer) must not keep Cancel from working.
    if (HasReceived()) {
      Read(step, times_.replyMs);
    } else {
      Pause(times_.busySliceMs);
    }
    KeepWindowsAlive(n);
  }
}

qint64 ProgrammerRun::NowMs() { return SerialClock::Current().NowMs(); }

bool ProgrammerRun::Verdict(ProgrammerReplies& step, qint64 untilMs, int n) {
  ReadOn(step, untilMs, n);
  return Verdict(step);
}

bool ProgrammerRun::Verdict(ProgrammerReplies& step) {
  const SerialDeadline most(times_.longReplyMs);
  // A line cut by the time-out gets up to longReplyMs more to finish; a read that brings nothing
  // is added too, which makes EndsCut false and ends the loop.
  while (!step.Passed() && step.EndsCut() && !most.Expired()) {
    port_.ClearError();
    step.Add(lines_.Next(std::max(0, most.Left())));
    Learn(step);
  }
  return step.Passed();
}

bool ProgrammerRun::TransferImage() {
  lines_.Forget();  // a line begun before the image is no answer to it
  OpenProgress(kTransferringData);
  const bool whole = reader_.TransferImage(port_) != CPPromBlow::kFailed;
  // Counted as a cancel so that later waits end at once and Finish gives its warning.
  if (!whole) cancelled_ = true;
  CloseProgress();
  return whole;
}

void ProgrammerRun::ShowDataReplies(const ProgrammerReplies& step) {
  const Reply a = step.At(0);
  const Reply b = step.At(1);
  ShowDeveloperText(FormatText(QStringLiteral("1= %s \n 2= %s"),
                               {QString::fromLatin1(a.text), QString::fromLatin1(b.text)}));
}

void ProgrammerRun::OpenDialog() {
  CloseDialog();
  dialog_ = ProgrammingActivity::Open();
}

void ProgrammerRun::AnimateDialog() {
  if (dialog_) dialog_->Animate();
}

void ProgrammerRun::TakeDialogCancel() {
  if (dialog_ && dialog_->IsCancelled()) cancelled_ = true;
}

void ProgrammerRun::CloseDialog() { dialog_.reset(); }

// Leaves cancelled_ alone: by itself a failure brings neither Finish's warning nor the farewell.
void ProgrammerRun::Fail(int message) {
  ShowUserMessage(message);
  result_ = CPPromBlow::kFailed;
}

bool ProgrammerRun::OfferRetry(int message) {
  if (ShowUserMessage(message, {}, MessageButtons::OkCancel) != kAnswerOk) {
    cancelled_ = true;
    result_ = CPPromBlow::kFailed;
  }
  // After an earlier cancel even OK gives no retry.
  return !cancelled_;
}

void ProgrammerRun::ShowSuccess() { ShowUserMessage(kProgrammingSuccessful); }

std::uint8_t ProgrammerRun::Finish(const QByteArray& farewell) {
  if (cancelled_) {
    ShowUserMessage(kMayNotBeProgrammed);
    WriteChars(farewell);
  }
  CloseDialog();
  CloseProgress();
  return result_;
}
