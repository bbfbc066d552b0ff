#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

#include "allocation/HWAllocate.h"
#include "facilities/InputsOutputsFixture.h"
#include "facilities/Lmu.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// Failed comparisons show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A 96-line controller with its I/O object, a working folder for the items
// list templates and a data folder for the items list, both empty.
class AllocationFixture : public InputsOutputsFixture {
 protected:
  static constexpr int kAskOptimise = CAHWAllocate::kAskOptimise;

  void SetUp() override {
    InputsOutputsFixture::SetUp();
    ReleaseMore();
    ASSERT_TRUE(working_.isValid());
    ASSERT_TRUE(data_.isValid());
    CDToolOptions* options = CDToolOptions::GetInstance();
    previousWorking_ = options->GetWorkingPath();
    previousData_ = options->GetDataPath();
    options->SetWorkingPath(working_.path() + u'/');
    options->SetDataPath(data_.path() + u'/');
  }
  void TearDown() override {
    CDToolOptions* options = CDToolOptions::GetInstance();
    options->SetWorkingPath(previousWorking_);
    options->SetDataPath(previousData_);
    ReleaseMore();
    InputsOutputsFixture::TearDown();
  }
  static void ReleaseMore() {
    CDLmu::DeleteInstance();
    CAspectDriveList::ResetAbsorbedPhases();
  }

  // The model, real phases, the site data and then the I/O object.
  static CDInputsOutputs& Controller(const char* hardware, int realPhases = 0) {
    SetHardware(hardware);
    for (int p = 0; p < realPhases; ++p) CDPhases::AppendRealPhase();
    return Make(hardware);
  }
  static CDConfigGeneral& General() { return *CDConfigGeneral::GetPointer(); }
  // Exactly n aspect drives, whatever the phases made.
  static void SetDriveCount(int n) {
    auto& drives = Io().m_aspectDrives.m_drives;
    drives.clear();
    for (int d = 0; d < n; ++d) drives.push_back(std::make_unique<CDAspectDrive>());
  }

  // Writes a template (LF line ends unless the text has others) into the working folder.
  void WriteTemplate(const QString& name, const QByteArray& text) {
    WriteFile(working_.filePath(name), text);
  }
  QString TemplatePath(const QString& name) const { return working_.filePath(name); }
  QString ItemsListPath() const { return data_.filePath(QStringLiteral("itemlist.txt")); }
  QByteArray ItemsListBytes() const { return ReadFile(ItemsListPath()); }
  // The items list as lines, without their CR LF.
  QStringList ItemsListLines() const {
    QString text = QString::fromLatin1(ItemsListBytes());
    if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
    return text.split(QStringLiteral("\r\n"));
  }
  // The layout rows of the items list: the lines after the column header
  // up to a blank line or the end.
  QStringList LayoutRows() const {
    const QStringList lines = ItemsListLines();
    const qsizetype header = lines.indexOf(LoadText(41714));
    QStringList rows;
    if (header < 0) return rows;
    for (qsizetype i = header + 1; i < lines.size() && !lines[i].isEmpty(); ++i) rows << lines[i];
    return rows;
  }
  static QStringList Texts(std::initializer_list<int> ids) {
    QStringList texts;
    for (int id : ids) texts << LoadText(id);
    return texts;
  }

  // The allocator of the present model, run once with this answer to the optimisation question.
  static std::uint8_t RunAnswering(int answer) {
    std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
    if (!allocator) {
      ADD_FAILURE() << "no allocator";
      return 0;
    }
    Ui().AnswerNext(kAskOptimise, answer);
    return allocator->Run();
  }

  static QString Block(int n) { return Line(n).GetTermBlock(); }
  static QString Number(int n) { return Line(n).GetTermNo(); }
  static void SetTerminals(int first, int last, const QString& block, const QString& number) {
    for (int n = first; n <= last; ++n) {
      ASSERT_TRUE(Line(n).SetTermBlock(block));
      ASSERT_TRUE(Line(n).SetTermNo(number));
    }
  }

  QTemporaryDir working_;
  QTemporaryDir data_;

 private:
  QString previousWorking_;
  QString previousData_;
};
