#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "FileCommandsTestSupport.h"
#include "app/BuildCommands.h"
#include "datamodel/ConfigGeneral.h"
#include "facilities/ConditioningErrors.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/EditMode.h"
#include "prom/PromDoc.h"

// The shell with the build commands connected. The four build cases lie in
// the test's source folder; the PROM images and items lists go to a data
// folder of their own, and the working folder holds the item list templates
// and the standard defaults file, as an installation has them.
class BuildCommandsTest : public FileCommandsTest {
 protected:
  static constexpr int kAskOptimise = 42195;

  void SetUp() override {
    FileCommandsTest::SetUp();
    ASSERT_TRUE(data_.isValid());
    ASSERT_TRUE(working_.isValid());
    CDToolOptions* options = CDToolOptions::GetInstance();
    previousData_ = options->GetDataPath();
    previousWorking_ = options->GetWorkingPath();
    previousProgrammer_ = options->GetProgrammerType();
    options->SetDataPath(data_.path() + QLatin1Char('/'));
    options->SetWorkingPath(working_.path() + QLatin1Char('/'));
    const QDir resources(QStringLiteral(JV_FIXTURES "/../../resources"));
    for (const QString& name :
         resources.entryList({QStringLiteral("itmsmswi*.prt"), QStringLiteral("EXT_ID*.TXT")}))
      ASSERT_TRUE(QFile::copy(resources.filePath(name), working_.filePath(name)));
    ASSERT_TRUE(WriteStandardDefaults(working_.path()));
    for (const auto& [kind, name] : kCases) ASSERT_EQ(WriteBuildCase(kind, PathOf(name)), 0);
    build_ = std::make_unique<BuildCommands>(*frame_, *view_, *commands_);
    build_->Connect();
    g_bEmulatorBuild = false;
    // As the program has it: every form's error text ends with the last compile report.
    CVBaseFrm::SetConditioningErrorsSource([] {
      const CDConditioningErrors* report = CDConditioningErrors::GetInstance();
      return report ? report->GetText() : QString();
    });
  }
  void TearDown() override {
    CVBaseFrm::SetConditioningErrorsSource({});
    g_bEmulatorBuild = false;
    build_.reset();
    view_->DeletePromDoc();
    CDToolOptions* options = CDToolOptions::GetInstance();
    options->SetDataPath(previousData_);
    options->SetWorkingPath(previousWorking_);
    options->SetProgrammerType(previousProgrammer_);
    FileCommandsTest::TearDown();
  }

  QString CasePath(BuildCase kind) const {
    for (const auto& [k, name] : kCases)
      if (k == kind) return PathOf(name);
    return {};
  }
  QString DataFile(const QString& name) const { return data_.filePath(name); }
  // A command as the user runs it with nothing open: the file it chooses.
  void RunOn(int commandId, const QString& path) {
    Ui().ChooseNextFiles({path});
    ASSERT_TRUE(frame_->RunCommandId(commandId));
  }
  void Run(int commandId) { ASSERT_TRUE(frame_->RunCommandId(commandId)); }
  // The string numbers of the messages shown so far, in order.
  static std::vector<int> Shown() {
    std::vector<int> ids;
    for (const MessageRequest& message : Ui().Messages()) ids.push_back(message.stringId);
    return ids;
  }
  // Builds a copy of the case file as "<name>.QSD" in the data folder, whose
  // image lands beside it, as Compile > All does (both steps, the source saved
  // after), then takes the copy away and leaves nothing loaded. The case file
  // becomes the saved copy: a test that puts it in the data folder again has
  // the image's own source beside it.
  void BuildImageInDataFolder(const QString& casePath, const QString& name) {
    const QString source = DataFile(name + QStringLiteral(".QSD"));
    QFile::remove(source);
    ASSERT_TRUE(QFile::copy(casePath, source));
    ASSERT_EQ(view_->LoadSource(source, false), CJyxView::kLoaded);
    ASSERT_EQ(view_->StartCompile(name, true), 0);
    ASSERT_EQ(view_->Translate(name), 0);
    view_->RecordWholeBuild(name);
    ASSERT_EQ(view_->SaveSource(QString()), 0);
    view_->DeletePromDoc();
    view_->CloseSource();
    ASSERT_TRUE(QFile::remove(casePath));
    ASSERT_TRUE(QFile::rename(source, casePath));
  }
  bool DocumentIsEmpty() const {
    return document_.GetSourceFileName().isEmpty() && CDConfigGeneral::GetPointer() == nullptr;
  }
  // File > Open of a build case, named and reasoned, with the message record cleared.
  void Edit(BuildCase kind) {
    Open(CasePath(kind));
    ASSERT_EQ(frame_->FrameMode(), 1);
    Ui().ClearRecord();
  }

  static inline const std::vector<std::pair<BuildCase, QString>> kCases = {
      {BuildCase::Clean, QStringLiteral("Clean.QSD")},
      {BuildCase::ConditioningError, QStringLiteral("Conditioning.QSD")},
      {BuildCase::TranslationError, QStringLiteral("Translation.QSD")},
      {BuildCase::TranslationWarning, QStringLiteral("Warning.QSD")},
  };

  QTemporaryDir data_;
  QTemporaryDir working_;
  QString previousData_;
  QString previousWorking_;
  std::uint8_t previousProgrammer_ = 0;
  std::unique_ptr<BuildCommands> build_;
};

// Watches the frame while the commands run: the frame mode and title at every
// message and progress window. Everything is answered by the scripted services.
class FrameWatch : public UiServices {
 public:
  struct Sight {
    int stringId;  // -1: a progress window opened
    int frameMode;
    QString title;
    QString windowTitle = {};
  };
  explicit FrameWatch(const CMainFrame& frame) : frame_(frame) { UiServices::Install(this); }
  ~FrameWatch() override { UiServices::Install(&Ui()); }
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  const std::vector<Sight>& Sights() const { return sights_; }
  // The sight of the first message with this number; a frame mode of -2 when none was shown.
  Sight At(int stringId) const {
    for (const Sight& sight : sights_)
      if (sight.stringId == stringId) return sight;
    return {stringId, -2, {}};
  }

  int ShowMessage(const MessageRequest& request) override {
    Look(request.stringId);
    return Ui().ShowMessage(request);
  }
  QStringList ChooseFiles(const FileDialogRequest& request) override { return Ui().ChooseFiles(request); }
  QString ChooseFolder(const QString& title, const QString& folder) override {
    return Ui().ChooseFolder(title, folder);
  }
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    Look(-1);
    return Ui().OpenProgress(caption);
  }
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override {
    return Ui().OpenActivity(text);
  }
  void SetWaitCursor(bool on) override { Ui().SetWaitCursor(on); }
  void SetBusy(bool on) override { Ui().SetBusy(on); }
  void ProcessEvents() override { Ui().ProcessEvents(); }

 private:
  void Look(int stringId) {
    sights_.push_back({stringId, frame_.FrameMode(), frame_.DocumentTitle(), frame_.windowTitle()});
  }

  const CMainFrame& frame_;
  std::vector<Sight> sights_;
};
