/*
 * Plays the user for code under test. Messages, file dialogs and progress texts are recorded,
 * while questions and dialogs take their replies from the front of three queues the test filled
 * beforehand. An empty queue fails the test but still returns a value, so the code under test runs
 * on. Progress windows report back to the services object that opened them, which holds the update
 * count and the cancel limit and so must outlive them.
 */
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

// Sits outside the unnamed namespace because the header's friend declaration names a class at
// global scope.
class ScriptedProgress : public ProgressWindow {
 public:
  ScriptedProgress(ScriptedUiServices& owner, const QString& caption) : owner_(owner), caption_(caption) {}
  void SetCaption(const QString& caption) override { owner_.progressTexts_.push_back(caption); }
  void SetText(const QString& text) override { owner_.progressTexts_.push_back(text); }
  void SetRange(int, int) override {}
  void SetStep(int) override {}
  void StepIt() override { ++owner_.progressUpdates_; }
  void SetPos(int) override { ++owner_.progressUpdates_; }
  void SetPercent(int) override { ++owner_.progressUpdates_; }
  bool IsCancelled() const override {
    // After CancelProgressAfter(3), the third call of StepIt, SetPos or SetPercent makes this
    // true, and it stays true until the count restarts. Texts, ranges and step sizes do not count,
    // and with no limit set the answer is false.
    return !cancelHidden_ && owner_.cancelAfter_ && owner_.progressUpdates_ >= *owner_.cancelAfter_;
  }
  void HideCancel() override {
    // Records a window once however often this is called, under the caption it was opened with,
    // even if SetCaption gave another since.
    if (!cancelHidden_) owner_.cancelHidden_.push_back(caption_);
    cancelHidden_ = true;
  }

 private:
  ScriptedUiServices& owner_;
  QString caption_;
  bool cancelHidden_ = false;
};

namespace {
class ScriptedActivity : public ActivityWindow {
 public:
  void SetText(const QString&) override {}
  void Tick() override {}
};
}  // namespace

int ScriptedUiServices::CountShown(int stringId) const {
  int count = 0;
  for (const MessageRequest& m : messages_)
    if (m.stringId == stringId) ++count;
  return count;
}

bool ScriptedUiServices::WasShownText(const QString& fragment) const {
  for (const MessageRequest& m : messages_)
    if (m.text.contains(fragment)) return true;
  return false;
}

// Clears only what was recorded: replies still queued, the cancel limit and the cursor and busy
// depths stay.
void ScriptedUiServices::ClearRecord() {
  messages_.clear();
  fileDialogs_.clear();
  progressTexts_.clear();
  cancelHidden_.clear();
}

void ScriptedUiServices::CheckAllAnswersUsed() {
  for (const Answer& a : answers_)
    ADD_FAILURE() << "a scripted answer " << a.answer << " (string " << a.stringId << ") was never asked for";
  for (const QStringList& f : files_)
    ADD_FAILURE() << "a scripted file choice was never asked for: " << f.join(QLatin1Char(';')).toStdString();
  for (const QString& f : folders_)
    ADD_FAILURE() << "a scripted folder choice was never asked for: " << f.toStdString();
  // Emptied after reporting, so that a second check does not report the same leftovers again.
  answers_.clear();
  files_.clear();
  folders_.clear();
}

int ScriptedUiServices::ShowMessage(const MessageRequest& request) {
  messages_.push_back(request);
  // A plain message uses up no scripted answer.
  if (!request.IsQuestion()) return kAnswerOk;
  if (answers_.empty()) {
    ADD_FAILURE() << "unscripted question (string " << request.stringId
                  << "): " << request.text.toStdString();
    return kAnswerNone;
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  // String number 0 accepts whichever question comes. On a mismatch the answer is already off the
  // queue and is still returned, so later answers keep their places.
  if (answer.stringId != 0 && answer.stringId != request.stringId)
    ADD_FAILURE() << "expected question " << answer.stringId << " but string " << request.stringId
                  << " was asked: " << request.text.toStdString();
  return answer.answer;
}

QStringList ScriptedUiServices::ChooseFiles(const FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  if (files_.empty()) {
    ADD_FAILURE() << "unscripted file dialog: " << request.title.toStdString();
    return {};
  }
  QStringList paths = files_.front();
  files_.pop_front();
  return paths;
}

QString ScriptedUiServices::ChooseFolder(const QString& title, const QString&) {
  if (folders_.empty()) {
    ADD_FAILURE() << "unscripted folder dialog: " << title.toStdString();
    return {};
  }
  QString folder = folders_.front();
  folders_.pop_front();
  return folder;
}

std::unique_ptr<ProgressWindow> ScriptedUiServices::OpenProgress(const QString& caption) {
  progressTexts_.push_back(caption);
  // The count belongs to the services, not to the window, so the cancel limit applies afresh to
  // each window opened.
  progressUpdates_ = 0;
  return std::make_unique<ScriptedProgress>(*this, caption);
}

std::unique_ptr<ActivityWindow> ScriptedUiServices::OpenActivity(const QString& text) {
  progressTexts_.push_back(text);
  return std::make_unique<ScriptedActivity>();
}

void ScriptedUiServices::ProcessEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
