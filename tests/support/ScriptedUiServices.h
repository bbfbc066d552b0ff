#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "foundation/UiServices.h"

// User-interface services for tests: every call is recorded, and every
// question, file dialog and folder dialog is answered from the test's script.
// A question the script does not answer fails the test; so does an answer
// the test scripted but nothing asked for.
class ScriptedUiServices : public UiServices {
 public:
  // The next question (any message with more than an OK button) gets this answer.
  void AnswerNext(int answer) { answers_.push_back({0, answer}); }
  // The next question must be this string number; it gets this answer.
  void AnswerNext(int stringId, int answer) { answers_.push_back({stringId, answer}); }
  // The next file dialog returns these paths (empty: cancelled).
  void ChooseNextFiles(const QStringList& paths) { files_.push_back(paths); }
  // The next folder dialog returns this folder (empty: cancelled).
  void ChooseNextFolder(const QString& folder) { folders_.push_back(folder); }
  // Progress windows report Cancel once this many steps or positions were set.
  void CancelProgressAfter(int updates) { cancelAfter_ = updates; }

  // What was shown.
  const std::vector<MessageRequest>& Messages() const { return messages_; }
  const std::vector<FileDialogRequest>& FileDialogs() const { return fileDialogs_; }
  const std::vector<QString>& ProgressTexts() const { return progressTexts_; }
  // The captions of the progress windows whose Cancel button was hidden (such
  // a window never reports a cancel), in order.
  const std::vector<QString>& CancelHidden() const { return cancelHidden_; }
  bool WasShown(int stringId) const { return CountShown(stringId) > 0; }
  int CountShown(int stringId) const;
  bool WasShownText(const QString& fragment) const;
  int WaitCursorDepth() const { return waitDepth_; }
  int BusyDepth() const { return busyDepth_; }
  void ClearRecord();

  // Fails the test for answers scripted but never asked for.
  void CheckAllAnswersUsed();

  int ShowMessage(const MessageRequest& request) override;
  QStringList ChooseFiles(const FileDialogRequest& request) override;
  QString ChooseFolder(const QString& title, const QString& folder) override;
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override;
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override;
  void SetWaitCursor(bool on) override { waitDepth_ += on ? 1 : -1; }
  void SetBusy(bool on) override { busyDepth_ += on ? 1 : -1; }
  void ProcessEvents() override;

 private:
  friend class ScriptedProgress;
  struct Answer {
    int stringId;
    int answer;
  };
  std::deque<Answer> answers_;
  std::deque<QStringList> files_;
  std::deque<QString> folders_;
  std::vector<MessageRequest> messages_;
  std::vector<FileDialogRequest> fileDialogs_;
  std::vector<QString> progressTexts_;
  std::vector<QString> cancelHidden_;
  std::optional<int> cancelAfter_;
  int progressUpdates_ = 0;
  int waitDepth_ = 0;
  int busyDepth_ = 0;
};

// The scripted services installed for the running test (a fresh one per test).
ScriptedUiServices& Ui();
