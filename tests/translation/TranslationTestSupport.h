#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "datamodel/JyxDoc.h"
#include "prom/PromImage.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"

// A translation test starts and ends without data objects, PROM items,
// defaults or reported lines.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }

  void Release() {
    doc_.CloseSource();
    CIPromImage::DeleteAll();
    CTDefaults::DeleteInstance();
    CTTranslate::ClearReportTexts();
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
};
