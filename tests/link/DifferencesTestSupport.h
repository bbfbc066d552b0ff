/*
 * Supplies the comparison tests with input and with a way to read the outcome. Byte helpers build
 * item records and files, and the fixture provides a temporary working folder with a rules file.
 * The recording view and the flat rows turn what a comparison did into values that EXPECT_EQ can
 * compare. The difference list and the tool options are reached through static functions and
 * outlive a test, so the fixture clears them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <vector>

#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "link/DifferencesView.h"
#include "prom/ItemDifference.h"
#include "support/ScriptedUiServices.h"

// Bytes written as numbers.
inline QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int value : values) bytes.append(static_cast<char>(value & 0xFF));
  return bytes;
}

// One item record: item, offset, length (little-endian), data.
inline QByteArray Rec(int item, int offset, const QByteArray& data) {
  // The length counts the data alone, not these six header bytes. Rec(371, 0, data) with two bytes
  // of data starts 73 01 00 00 02 00. Words above 65,535 lose their upper bits.
  QByteArray record;
  for (const int word : {item, offset, static_cast<int>(data.size())}) {
    record.append(static_cast<char>(word & 0xFF));
    record.append(static_cast<char>((word >> 8) & 0xFF));
  }
  return record + data;
}

inline QByteArray Word(int value) { return Bytes({value & 0xFF, (value >> 8) & 0xFF}); }

// The dialog's side of a comparison, recorded.
class RecordingView : public DifferencesView {
 public:
  void SetControllerId(const QString& cicReply) override { calls.append(QStringLiteral("id ") + cicReply); }
  void LoadUpdateChoices() override { calls.append(QStringLiteral("choices")); }
  // The call is recorded even for a tab outside 0 to 2, which gets the answer 0.
  int ShowDifferences(int tab) override {
    calls.append(QStringLiteral("show %1").arg(tab));
    return tab >= 0 && tab <= 2 ? 1 : 0;
  }
  QStringList calls;
};

// A row as the tests compare it.
struct Row {
  int kind;
  QString item;
  QString mnemonic;
  QString local;
  QString controller;
  bool operator==(const Row& other) const = default;
};

inline void PrintTo(const Row& row, std::ostream* os) {
  *os << "{" << row.kind << ", " << row.item.toStdString() << ", \"" << row.mnemonic.toStdString() << "\", \""
      << row.local.toStdString() << "\", \"" << row.controller.toStdString() << "\"}";
}

// Every row of the difference list, in row order.
inline std::vector<Row> Rows() {
  // Stays empty when there is no list, and empty places in the list are skipped, so an index here
  // need not match the row's index in the list.
  std::vector<Row> rows;
  if (const DifferenceList* list = CIItemDifference::GetPointer()) {
    for (const auto& row : *list) {
      if (row)
        rows.push_back(
            {row->m_tabKind, row->m_item, row->m_mnemonic, row->m_localValue, row->m_controllerValue});
    }
  }
  return rows;
}

inline bool PutFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    // An ASSERT macro would need a function returning void. This marks the test as failed but lets
    // it run on, so the caller has to look at the result.
    ADD_FAILURE() << path.toStdString() << ": " << file.errorString().toStdString();
    return false;
  }
  const qint64 written = file.write(bytes);
  if (written != bytes.size()) ADD_FAILURE() << "wrote " << written << " of " << bytes.size();
  return written == bytes.size();
}

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  // The marker text keeps a file that cannot be opened apart from an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whether a message with the system's text was shown under this caption.
inline bool WasShownWithCaption(int captionId) {
  for (const MessageRequest& message : Ui().Messages()) {
    if (message.caption == LoadText(captionId)) return true;
  }
  return false;
}

// The rules the comparison tests share. Groups 900 and 901; structure items
// 10 and 11; item 50 ignored; 774 and 775 Pelican items; the timing items
// with their formats.
inline QString StandardRules() {
  // Items 372, 774 and 50 stand in a section of their own and in the timing list as well, while
  // 775 has no timing line.
  return QStringLiteral(
      "Rules for the tests\n"
      "[Groups]\n900,901,\n"
      "[ConfigCheckItems]\n10,11,\n"
      "[IgnoredItems]\n50,\n"
      "[ReadOnlyItems]\n372,\n"
      "[PelicanItems]\n774,775,\n"
      "[TimingItems]\n"
      "371,5,0,MAX,FAZINT,Maximum green\n"
      "372,5,0,EXT,FAZINT,Extension\n"
      "374,5,0,PRE,INTINT,Preset\n"
      "375,5,2,PST,INTINT,Post set\n"
      "432,5,0,DLY,FAZINT,Delay\n"
      "380,5,1,JNC,FIXED,Junction timing\n"
      "774,5,2,RLM,RLMDATA,Red lamp monitor\n"
      "50,5,0,IGN,FIXED,Ignored\n");
}

// A working folder with the rules file and a configuration source path.
class DifferencesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // QTemporaryDir gives its path without a closing separator, so one is added.
    CDToolOptions::GetInstance()->SetWorkingPath(folder_.path() + u'/');
    WriteRules(StandardRules());
    CIItemDifference::DeleteAll();
  }
  void TearDown() override {
    CIItemDifference::DeleteAll();
    CDToolOptions::DeleteInstance();
  }
  // A test may call this again with its own rules, since opening for writing replaces the old
  // content. Characters outside Latin-1 do not survive the conversion.
  void WriteRules(const QString& text) {
    ASSERT_TRUE(PutFile(folder_.filePath(QStringLiteral("TimingsIDs.txt")), text.toLatin1()));
  }
  QString Source() const { return folder_.filePath(QStringLiteral("E1234.QSD")); }
  // The extension is given without its dot; "QSD" leads to the same file as Source().
  QString DataFile(const char* extension) const {
    return folder_.filePath(QStringLiteral("E1234.") + QLatin1String(extension));
  }

  QTemporaryDir folder_;
};
