// The comparison of the data files of the last Refresh with the local image.
#include <gtest/gtest.h>

#include <QDir>

#include "link/CPProgController.h"
#include "link/DifferencesTestSupport.h"
#include "linksim/PromImageFiles.h"
#include "support/ConfigurationNameCases.h"

namespace {

constexpr int kDefaultLengthDiffers = 41923;
constexpr int kDataMissing = 41924;
constexpr int kNoDataFiles = 41925;
constexpr int kRulesOpenCaption = 42084;
constexpr int kImageChecksum = 42089;
constexpr int kUnknownTimingItem = 42090;

QByteArray Group(int number, const QByteArray& records) { return Word(number) + records; }

class StoredComparison : public DifferencesFolderTest {
 protected:
  void SetUp() override {
    DifferencesFolderTest::SetUp();
    link_.SetSourcePath(Source());
  }

  // Writes the three files (a null array leaves that file out).
  void Files(const QByteArray& groups, const QByteArray& defaults, const QByteArray& junction) {
    if (!groups.isNull()) {
      ASSERT_TRUE(PutFile(DataFile("QTD"), groups));
    }
    if (!defaults.isNull()) {
      ASSERT_TRUE(PutFile(DataFile("QDD"), defaults));
    }
    if (!junction.isNull()) {
      ASSERT_TRUE(PutFile(DataFile("QJD"), junction));
    }
  }

  std::vector<Row> Compare(const QByteArray& image) {
    link_.SetImageBytes(image);
    view_.calls.clear();
    EXPECT_EQ(link_.CompareStoredData(QStringLiteral("1234 3.2"), &view_), 1);
    EXPECT_EQ(view_.calls, (QStringList{QStringLiteral("choices"), QStringLiteral("show 0")}));
    return Rows();
  }

  CPProgController link_;
  RecordingView view_;
};

// Files that are present and hold nothing of interest.
const QByteArray kNoGroups = Group(900, {});
const QByteArray kSomeDefault = Rec(999, 0, Bytes({0}));
const QByteArray kStructure = Rec(10, 0, Bytes({4}));

TEST_F(StoredComparison, AnIgnoredItemNeverGivesARow) {
  const QByteArray image = Rec(10, 0, Bytes({4})) + Rec(50, 0, Bytes({1, 2})) + Rec(51, 0, Bytes({1}));
  Files(Group(900, Rec(50, 0, Bytes({9, 9}))), kSomeDefault, kStructure + Rec(50, 0, Bytes({7, 7})));
  // 51 is the only item the controller lacks that is compared.
  EXPECT_EQ(Compare(image), (std::vector<Row>{{1, "51", "", "", ""}}));
  // Nor when the controller has it and the image does not.
  CIItemDifference::DeleteAll();
  Files(kNoGroups, kSomeDefault, kStructure + Rec(50, 0, Bytes({7})) + Rec(51, 0, Bytes({1})));
  EXPECT_TRUE(Compare(Rec(10, 0, Bytes({4})) + Rec(51, 0, Bytes({1}))).empty());
}

TEST_F(StoredComparison, ALocalItemTheControllerLacksGivesOneJunctionRow) {
  // 100 in two chunks: one row. 371 is a timing item, 50 ignored, 774 a Pelican item.
  const QByteArray image = kStructure + Rec(100, 0, Bytes({1})) + Rec(100, 1, Bytes({2})) +
                           Rec(371, 0, Bytes({1})) + Rec(50, 0, Bytes({1})) + Rec(774, 0, Bytes({1}));
  Files(kNoGroups, kSomeDefault, kStructure);
  const std::vector<Row> rows = Compare(image);
  ASSERT_EQ(rows, (std::vector<Row>{{1, "100", "", "", ""}}));
  EXPECT_EQ(CIItemDifference::GetCount(CIItemDifference::kJunctionData), 1);
}

// The data files of the last Refresh are those of the configuration's whole
// name beside it; files of a first-dot name ("St.QJD") belong to another site.
TEST_F(StoredComparison, TheDataFilesAreReadUnderTheConfigurationsWholeName) {
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("x.y")));
  const QByteArray image = kStructure + Rec(100, 0, Bytes({1}));
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    CIItemDifference::DeleteAll();
    const QString source = folder_.filePath(QString::fromUtf8(c.file));
    const QString folder = source.left(source.lastIndexOf(QLatin1Char('/')) + 1);
    link_.SetSourcePath(source);
    for (const char* extension : {"QTD", "QDD", "QJD"}) {
      EXPECT_EQ(link_.DataFilePath(QString::fromLatin1(extension)),
                folder + QString::fromUtf8(c.name) + u'.' + QString::fromLatin1(extension));
    }
    const auto put = [&folder](const char* name, const char* extension, const QByteArray& bytes) {
      ASSERT_TRUE(PutFile(folder + QString::fromUtf8(name) + u'.' + QString::fromLatin1(extension), bytes));
    };
    put(c.name, "QTD", kNoGroups);
    put(c.name, "QDD", kSomeDefault);
    put(c.name, "QJD", kStructure);
    if (qstrcmp(c.firstDotName, c.name) != 0)
      put(c.firstDotName, "QJD", kStructure + Rec(100, 0, Bytes({1})));
    Ui().ClearRecord();
    EXPECT_EQ(Compare(image), (std::vector<Row>{{1, "100", "", "", ""}}));
    EXPECT_FALSE(Ui().WasShown(kNoDataFiles));
  }
}

TEST_F(StoredComparison, AfterItem514WithTwelveNoControllerOnlyItemGivesARow) {
  const QByteArray image = kStructure + Rec(20, 0, Bytes({1}));
  Files(kNoGroups, kSomeDefault,
        Rec(200, 0, Bytes({1})) + Rec(514, 0, Bytes({12, 0})) + Rec(201, 0, Bytes({1})) +
            Rec(20, 0, Bytes({2})) + kStructure);
  // 200 came before 514; 20 is a local item and still compared.
  EXPECT_EQ(Compare(image), (std::vector<Row>{{1, "200", "", "", ""}, {1, "20", "", "", ""}}));
  CIItemDifference::DeleteAll();
  Files(kNoGroups, kSomeDefault, Rec(514, 0, Bytes({11})) + Rec(201, 0, Bytes({1})) + kStructure);
  EXPECT_EQ(Compare(image).size(), 3u);  // 514, 201 and the local 20
}

struct ModeCase {
  QByteArray controller;
  QByteArray local;
  bool row;
};

TEST_F(StoredComparison, Item601ComparesTheModeItsOwnWay) {
  const ModeCase cases[] = {
      {Bytes({0, 1}), Bytes({0, 1}), false}, {Bytes({0, 1}), Bytes({1, 1}), true},
      {Bytes({5}), Bytes({3}), false},       {Bytes({3}), Bytes({5}), true},
      {Bytes({3, 0}), Bytes({0xFF}), false},  // the local byte is read as signed
      {Bytes({5, 9}), Bytes({5, 1}), false},
  };
  for (const ModeCase& c : cases) {
    CIItemDifference::DeleteAll();
    Files(kNoGroups, kSomeDefault, kStructure + Rec(601, 0, c.controller));
    EXPECT_EQ(Compare(kStructure + Rec(601, 0, c.local)).size(), c.row ? 1u : 0u)
        << c.controller.toHex().toStdString() << " against " << c.local.toHex().toStdString();
  }
}

TEST_F(StoredComparison, AGroupChunkOfAnItemTheImageLacksIsComparedWithTheDefaults) {
  // 376 has no [TimingItems] line; 377 is empty.
  Files(Group(900, Rec(376, 0, Bytes({1, 2})) + Rec(377, 0, {})), Rec(376, 0, Bytes({1, 3})), kStructure);
  const std::vector<Row> rows = Compare(kStructure);
  ASSERT_EQ(rows, (std::vector<Row>{{2, "376", "Byte[1]", "3", "2"}}));
  const CIItemDifference& row = *CIItemDifference::GetPointer()->at(0);
  EXPECT_EQ(row.m_description, LoadText(kUnknownTimingItem));
  EXPECT_EQ(row.m_number3, 1);  // the local value came from the defaults
}

TEST_F(StoredComparison, ItemsShorterLocallyAreDecodedOverTheirDefaults) {
  // 371's local byte lies over the default record's first byte.
  const QByteArray image =
      kStructure + Rec(371, 0, Bytes({5})) + Rec(372, 0, Bytes({5})) + Rec(432, 0, Bytes({1}));
  Files(Group(900, Rec(371, 0, Bytes({5, 6, 7})) + Rec(372, 0, Bytes({5, 6})) + Rec(432, 0, Bytes({1, 2}))),
        Rec(371, 0, Bytes({0, 6, 9})) + Rec(372, 0, Bytes({0, 6})) + Rec(432, 0, Bytes({1, 2})), kStructure);
  EXPECT_EQ(Compare(image), (std::vector<Row>{{0, "371", "MAX C", "9", "7"}}));
}

TEST_F(StoredComparison, ADefaultRecordMissingStopsTheGroupWalkWith41924) {
  Files(Group(900, Rec(371, 0, Bytes({5, 6})) + Rec(376, 0, Bytes({1}))), Rec(432, 0, Bytes({1})),
        kStructure);
  EXPECT_TRUE(Compare(kStructure + Rec(371, 0, Bytes({5}))).empty());
  EXPECT_EQ(Ui().CountShown(kDataMissing), 1);
}

// A Refresh puts its three files in place only when it went through, and one
// that needed no default record of the controller leaves an empty .QDD (as it
// does whenever the image is as long as the controller's items): the
// comparison goes on without defaults, and stops only where one is needed.
TEST_F(StoredComparison, AnEmptyDefaultsFileIsARefreshThatNeededNoDefaultRecord) {
  Files(Group(900, Rec(371, 0, Bytes({2}))), "", kStructure);
  EXPECT_EQ(Compare(kStructure + Rec(371, 0, Bytes({1})) + Rec(100, 0, Bytes({1}))),
            (std::vector<Row>{{0, "371", "MAX A", "1", "2"}, {1, "100", "", "", ""}}));
  EXPECT_TRUE(Ui().Messages().empty());

  CIItemDifference::DeleteAll();
  Files(Group(900, Rec(371, 0, Bytes({1, 2}))), "", kStructure);
  EXPECT_TRUE(Compare(kStructure + Rec(371, 0, Bytes({1}))).empty());
  EXPECT_EQ(Ui().CountShown(kDataMissing), 1);
}

TEST_F(StoredComparison, GroupItemsAreComparedFromTheirChunkOffset) {
  // 374 and 375 are decoded even when equal; the differing 375 byte gives one row.
  // 380's chunk at offset 2 runs past its local record: the byte missing there is a difference.
  const QByteArray image = kStructure + Rec(374, 0, Bytes({1, 2})) + Rec(375, 0, Bytes({1, 2, 3, 4})) +
                           Rec(380, 0, Bytes({1, 2, 3}));
  Files(Group(900, Rec(374, 0, Bytes({1, 2})) + Rec(375, 2, Bytes({3, 5})) + Rec(380, 2, Bytes({3, 4}))),
        kSomeDefault, kStructure);
  EXPECT_EQ(Compare(image), (std::vector<Row>{{2, "375", "PST 1", "4", "5"}, {1, "380", "", "", ""}}));
}

TEST_F(StoredComparison, APelicanItemTheImageLacksWithAnotherDefaultLengthShows41923) {
  Files(kNoGroups, Rec(775, 0, Bytes({1, 2})), kStructure + Rec(775, 0, Bytes({1, 2, 3})));
  EXPECT_EQ(Compare(kStructure), (std::vector<Row>{{2, "775", "Byte[2]", "", "3"}}));
  ASSERT_EQ(Ui().CountShown(kDefaultLengthDiffers), 1);
  EXPECT_TRUE(Ui().Messages().back().text.contains(QStringLiteral("The item 775 will")));
}

TEST_F(StoredComparison, Item774BeyondItsFiftyTwoLocalBytesDiffersOnlyWhereTheControllerIsNotZero) {
  const QByteArray local(52, '\1');
  Files(kNoGroups, kSomeDefault, kStructure + Rec(774, 0, local + Bytes({0, 0, 0})));
  EXPECT_TRUE(Compare(kStructure + Rec(774, 0, local)).empty());
  Files(kNoGroups, kSomeDefault, kStructure + Rec(774, 0, local + Bytes({0, 4, 0})));
  EXPECT_EQ(Compare(kStructure + Rec(774, 0, local)), (std::vector<Row>{{2, "774", "RLM sen53", "0", "4"}}));
}

TEST_F(StoredComparison, MissingOrEmptyFilesStopTheComparison) {
  struct Case {
    const char* name;
    bool groups, defaults, junction;  // present
    QByteArray groupBytes, defaultBytes, junctionBytes;
    int message;  // 0: none
  };
  const Case cases[] = {
      {"no files", false, false, false, {}, {}, {}, kNoDataFiles},
      {"no .QJD", true, true, false, kNoGroups, kSomeDefault, {}, kNoDataFiles},
      {"empty .QJD", true, true, true, kNoGroups, kSomeDefault, "", kDataMissing},
      {"empty .QTD", true, true, true, "", kSomeDefault, kStructure, 0},
      {"record past the end of .QJD", true, true, true, kNoGroups, kSomeDefault,
       kStructure + Rec(20, 0, Bytes({1, 2, 3})).left(8), kDataMissing},
      {"record past the end of .QTD", true, true, true, Group(900, Rec(371, 0, Bytes({1, 2}))).chopped(1),
       kSomeDefault, kStructure, kDataMissing},
      {"record before any group", true, true, true, Rec(371, 0, Bytes({1})), kSomeDefault, kStructure,
       kDataMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* extension : {"QTD", "QDD", "QJD"}) QFile::remove(DataFile(extension));
    if (c.groups) {
      ASSERT_TRUE(PutFile(DataFile("QTD"), c.groupBytes));
    }
    if (c.defaults) {
      ASSERT_TRUE(PutFile(DataFile("QDD"), c.defaultBytes));
    }
    if (c.junction) {
      ASSERT_TRUE(PutFile(DataFile("QJD"), c.junctionBytes));
    }
    Ui().ClearRecord();
    view_.calls.clear();
    // A local item the controller lacks would give a row if the comparison went on.
    EXPECT_TRUE(Compare(kStructure + Rec(100, 0, Bytes({1}))).empty());
    EXPECT_EQ(Ui().Messages().size(), c.message == 0 ? 0u : 1u);
    if (c.message != 0) {
      EXPECT_TRUE(Ui().WasShown(c.message));
    }
  }
}

TEST_F(StoredComparison, TheGroupFileReadsBackGroupBySlot) {
  WriteRules(StandardRules().replace(QStringLiteral("900,901,"), QStringLiteral("900,901,902,")));
  const QByteArray first = Rec(371, 0, Bytes({1}));
  const QByteArray third = Rec(372, 0, Bytes({3})) + Rec(374, 0, Bytes({4}));
  Files(Group(900, first) + Group(901, {}) + Group(902, third), kSomeDefault, kStructure);
  Compare(kStructure);
  EXPECT_EQ(link_.Group(0).number, 900);
  EXPECT_EQ(link_.Group(0).bytes, first);
  EXPECT_EQ(link_.Group(1).number, 901);
  EXPECT_TRUE(link_.Group(1).bytes.isEmpty());
  EXPECT_EQ(link_.Group(2).number, 902);
  EXPECT_EQ(link_.Group(2).bytes, third);
  // A record whose item number is a group number starts a new group.
  Files(Group(900, Rec(901, 0, {})), kSomeDefault, kStructure);
  Compare(kStructure);
  EXPECT_EQ(link_.Group(0).number, 900);
  EXPECT_TRUE(link_.Group(0).bytes.isEmpty());
  EXPECT_EQ(link_.Group(1).number, 901);
}

TEST_F(StoredComparison, WithoutTheRulesFileTheListIsShownAsItIs) {
  QFile::remove(folder_.filePath(QStringLiteral("TimingsIDs.txt")));
  Files(kNoGroups, kSomeDefault, kStructure);
  EXPECT_EQ(link_.ReadTimingsIds(0, 0), 3);
  EXPECT_TRUE(WasShownWithCaption(kRulesOpenCaption));
  EXPECT_EQ(link_.ReadTimingsIds(371, 1), 3);
  EXPECT_TRUE(Compare(kStructure + Rec(100, 0, Bytes({1}))).empty());
}

TEST_F(StoredComparison, TheImageIsReadAndItsChecksumChecked) {
  const QByteArray image = kStructure + Rec(100, 0, Bytes({1, 2, 3}));
  const QString path = folder_.filePath(QStringLiteral("E1234.QBN"));
  ASSERT_TRUE(PutFile(path, PromImageFile(image)));
  EXPECT_EQ(link_.LoadPromImage(path), 1);
  EXPECT_EQ(link_.ImageBytes(), image);
  QByteArray damaged = PromImageFile(image);
  damaged[damaged.size() - 1] = 9;
  ASSERT_TRUE(PutFile(path, damaged));
  EXPECT_EQ(link_.LoadPromImage(path), 0);
  EXPECT_TRUE(Ui().WasShown(kImageChecksum));
  // A declared length beyond the file reads only what is there.
  QByteArray longer = PromImageFile(image);
  longer[2] = 0x7F;
  ASSERT_TRUE(PutFile(path, longer));
  EXPECT_EQ(link_.LoadPromImage(path), 1);
  EXPECT_EQ(link_.ImageBytes(), image);
}

}  // namespace
