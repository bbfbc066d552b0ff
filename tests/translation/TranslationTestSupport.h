#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "foundation/ToolOptions.h"
#include "prom/PromImage.h"
#include "support/TestFiles.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"

// A translation test starts and ends without data objects, PROM items,
// defaults or reported lines. Its working folder holds an empty defaults
// file "standard.QDF" unless the test writes another.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Release();
    ASSERT_TRUE(folder_.isValid());
    previousWorkingPath_ = CDToolOptions::GetInstance()->GetWorkingPath();
    CDToolOptions::GetInstance()->SetWorkingPath(folder_.path() + u'/');
    WriteDefaults("");
  }
  void TearDown() override {
    CDToolOptions::GetInstance()->SetWorkingPath(previousWorkingPath_);
    Release();
  }

  void Release() {
    doc_.CloseSource();
    CIPromImage::DeleteAll();
    CTDefaults::DeleteInstance();
    CTTranslate::ClearReportTexts();
  }

  // Writes the text, with CR LF line ends, as the defaults file of the next translation.
  void WriteDefaults(const char* text, const QString& name = QStringLiteral("standard.QDF")) {
    WriteFile(folder_.filePath(name), QByteArray(text).replace("\n", "\r\n"));
    CTDefaults::DeleteInstance();
  }

  // The lines of the error / warning text, each of which ended with CR LF.
  static QStringList ErrorLines() { return LinesOf(CTTranslate::GetErrorText()); }
  static QStringList WarningLines() { return LinesOf(CTTranslate::GetWarningText()); }
  static QStringList LinesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "a line without its CR LF: " << text.toStdString();
    lines.removeLast();
    return lines;
  }

  CJyxDoc doc_;
  QTemporaryDir folder_;
  QString previousWorkingPath_;
};
