#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "foundation/PlainTextFile.h"
#include "import/PimImport.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// Report texts show as texts in a failed expectation.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Scripted services whose progress windows keep their bar as the progress
// window does (a step past the upper end starts over from the lower end),
// record every position the bar takes, and report a Cancel once the bar has
// moved a given number of times (as a click on Cancel is noticed only when
// the bar moves and events run).
class CountingUi : public ScriptedUiServices {
 public:
  class Progress : public ProgressWindow {
   public:
    Progress(CountingUi& owner, const QString& caption) : owner_(owner), caption_(caption) {}
    void SetCaption(const QString& caption) override { owner_.captions.push_back(caption); }
    void SetText(const QString&) override {}
    void SetRange(int lower, int upper) override {
      owner_.ranges.push_back({lower, upper});
      lower_ = lower;
      upper_ = upper;
      bar_ = lower;
    }
    void SetStep(int step) override {
      owner_.stepSizes.push_back(step);
      step_ = step;
    }
    void StepIt() override {
      bar_ += step_;
      if (bar_ > upper_) bar_ = upper_ > lower_ ? bar_ - (upper_ - lower_) : lower_;
      Moved();
    }
    void SetPos(int pos) override {
      bar_ = std::clamp(pos, lower_, upper_);
      Moved();
    }
    void SetPercent(int percent) override {
      SetPos(lower_ + (upper_ - lower_) * std::clamp(percent, 0, 100) / 100);
    }
    bool IsCancelled() const override { return owner_.cancelled; }

   private:
    void Moved() {
      owner_.bars[caption_].push_back(bar_);
      if (!owner_.cancelIn.isEmpty() && owner_.cancelIn != caption_) return;
      ++owner_.steps;
      if (owner_.cancelAtStep > 0 && owner_.steps >= owner_.cancelAtStep) owner_.cancelled = true;
      if (owner_.onMove) owner_.onMove();
    }

    CountingUi& owner_;
    QString caption_;
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 10;
    int bar_ = 0;
  };

  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    captions.push_back(caption);
    ++opened;
    return std::make_unique<Progress>(*this, caption);
  }
  // Each time the importer lets window events run.
  void ProcessEvents() override {
    ScriptedUiServices::ProcessEvents();
    if (onEvents) onEvents();
  }

  int opened = 0;
  int steps = 0;         // moves of the bar (of the window cancelIn names, when it names one)
  int cancelAtStep = 0;  // 0: never
  QString cancelIn;      // empty: every window
  bool cancelled = false;
  std::function<void()> onEvents;
  std::function<void()> onMove;  // after each counted move of the bar
  QStringList captions;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> stepSizes;
  // Every position each window's bar took, by the window's caption.
  std::map<QString, std::vector<int>> bars;
};

// A Pim importer that takes every record of a screen the dispatch table
// lists, as though every handler were built, and remembers what it was given.
class RecordingPimImport : public CPimImport {
 public:
  struct Record {
    int screen;
    QString keyword;
    QString value;
    bool operator==(const Record&) const = default;
  };
  std::vector<Record> records;
  // A screen whose records raise the invalid-argument error, as a handler
  // given an index out of range does.
  int throwingScreen = -1;

 protected:
  bool HandleRecord(int screen, const QString& keyword, const QString& value) override {
    if (!FindScreen(screen)) return false;
    records.push_back({screen, keyword, value});
    if (screen == throwingScreen) throw std::invalid_argument("index out of range");
    return true;
  }
};

// A fresh configuration with its mandatory objects, a temporary folder for
// site files, and the counting services installed.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    UiServices::Install(&ui_);
    CBaseImport::SetClock([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); });
  }
  void TearDown() override {
    CBaseImport::SetClock({});
    CBaseImport::SetWorkClock({});
    CPimImport::DeleteInstance();
    file_.Close();
    doc_.CloseSource();
    ui_.CheckAllAnswersUsed();
    UiServices::Install(&Ui());
  }

  QString PathOf(const QString& name) const { return folder_.filePath(name); }

  // Writes the lines (each ended by CR LF) and opens the file for reading.
  PlainTextFile& OpenLines(const QStringList& lines, const QString& name = QStringLiteral("SITE.PIM")) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
    return OpenBytes(bytes, name);
  }
  PlainTextFile& OpenBytes(const QByteArray& bytes, const QString& name = QStringLiteral("SITE.PIM")) {
    WriteFile(PathOf(name), bytes);
    EXPECT_TRUE(file_.Open(PathOf(name), PlainTextFile::modeRead));
    return file_;
  }

  // A record line: screen field, three unread columns, keyword padded to ten.
  static QString Record(const QString& screen, const QString& keyword, const QString& value) {
    return screen.leftJustified(4) + QStringLiteral("   ") + keyword.leftJustified(10) + value;
  }
  // The four header records of a junction, under a screen that no handler
  // takes, so that they count towards no screen.
  static QStringList Header(int real, int dummy, int stages, int streams) {
    return {Record(QStringLiteral("0001"), QStringLiteral("REALPHAS"), QString::number(real)),
            Record(QStringLiteral("0001"), QStringLiteral("DUMPHAS"), QString::number(dummy)),
            Record(QStringLiteral("0001"), QStringLiteral("STAGES"), QString::number(stages)),
            Record(QStringLiteral("0001"), QStringLiteral("NUMSTRM"), QString::number(streams))};
  }

  QTemporaryDir folder_;
  CJyxDoc doc_;
  CountingUi ui_;
  PlainTextFile file_;
};
