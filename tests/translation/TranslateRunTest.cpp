/*
 * Runs the whole translation with CTTranslate::DoTranslate and checks what it leaves behind: the
 * items of the PROM image, the error and warning texts, the stored report and the result code. A
 * test sets up the shared data objects with MakeConfiguration(), changes the part it is about,
 * calls Translate() and compares bytes or lines. Since those objects outlive a run, a test that
 * goes through several configurations closes the document before making the next one. Results are
 * read back through static functions and singletons, not from the translating object.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "TranslationTestSupport.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "datamodel/TranslateErrors.h"
#include "facilities/Conditioning.h"
#include "foundation/StringTable.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"
#include "translation/ItemMap.h"
#include "translation/Translate.h"

namespace {

// Compared as a whole line, both with ErrorLines() and inside ReportBody(), so it has to stay
// letter for letter what the translation writes, without the CR LF at its end.
const QString kNotCompiled = QStringLiteral("Special Conditioning has not been successfully compiled");
const QString kCrLf = QStringLiteral("\r\n");

// The ids the item map leaves out, as the description of the map lists them.
const char kIdsWithoutEntry[] =
    "0, 2 to 34, 38 to 40, 42, 44, 45, 48, 49, 51 to 53, 57 to 73, 75 to 80, 84 to 86, 89, 90, 97, 98, 100 "
    "to "
    "110, 112 to 126, 128 to 173, 175 to 207, 210 to 236, 238, 239, 245, 250 to 259, 264 to 311, 314 to 316, "
    "319, 320, 323, 324, 329, 339, 340, 343, 344, 347 to 351, 354 to 361, 363 to 367, 369 to 372, 376 to "
    "378, "
    "381, 382, 384 to 386, 401, 403 to 412, 416, 417, 419, 423, 425 to 432, 439 to 441, 443, 444, 449, 452 "
    "to "
    "454, 456 to 459, 462 to 512, 524, 525, 546, 547, 560 to 563, 578, 579, 597, 614, 615, 626 to 633, 635, "
    "636, 638 to 654, 665 to 668, 679, 695, 696, 705, 706, 710, 711, 718, 719, 721, 750, 751, 755 to 757, "
    "766, "
    "769 to 772, 777, 779 to 781, 786, 787, 790, 798 to 805, 807, 813 to 822, 824 to 827, 851, 852, 856 to "
    "860, 866 to 874, 883 to 890, 892 to 895, 897, 899 to 904, 907, 922 to 924, 956, 957";

// Turns the list into single ids. A part without " to " splits into one piece, which is then both
// first and last, so the loop adds one id: "0" gives 0, while "2 to 34" gives the 33 ids from 2 to
// 34. The adjacent literals are joined before the split, so a line break inside a range does no
// harm.
std::vector<unsigned> IdsWithoutEntry() {
  std::vector<unsigned> ids;
  for (const QString& part : QString::fromLatin1(kIdsWithoutEntry).split(QStringLiteral(", "))) {
    const QStringList ends = part.split(QStringLiteral(" to "));
    for (unsigned id = ends.first().toUInt(); id <= ends.last().toUInt(); ++id) ids.push_back(id);
  }
  return ids;
}

// An absent item comes back as an empty array, just like an item without payload. A test that has
// to tell the two apart asks GetItem() for null instead.
QByteArray Payload(unsigned id) {
  QByteArray data;
  if (const CIPromImage* item = CIPromImage::GetItem(static_cast<std::uint16_t>(id))) item->GetPayload(data);
  return data;
}

// Adds to the base fixture what a full run needs: a configuration for a chosen firmware, the run
// itself and two ways of comparing runs, the report without its time and the bytes of the whole
// image.
class TranslateRunTest : public TranslationTest {
 protected:
  // The conditioning test installs functions that refer to its local table of cases. They are
  // replaced with empty ones here, before the base class releases the data, so that no later test
  // calls into a table that is gone.
  void TearDown() override {
    CTTranslate::SetConditioningChangedReader({});
    CIPromDoc::SetContext({});
    TranslationTest::TearDown();
  }

  // A configuration of that firmware with blank special conditioning.
  void MakeConfiguration(const char* firmware = "KX512 ISS 30", const char* model = "Murv") {
    CDConfigGeneral* general = CDConfigGeneral::GetInstance();
    general->SetConHardware(QString::fromUtf8(model));
    general->SetConType(QString::fromUtf8(firmware));
    // The asserts in this helper return from the helper alone. After a failed one the test still
    // goes on, with a configuration that is only partly made, so the first failure reported is the
    // one to look at.
    MakeCleanConfiguration();
  }

  // One run as the view makes it; the result.
  static int Translate() {
    // The object lives for this one call. Whatever a test checks afterwards must have been stored
    // outside it.
    CTTranslate translate;
    return translate.DoTranslate(QStringLiteral("JUNCTION1"));
  }

  // The stored report without its dated first line.
  static QString ReportBody() {
    // The first line holds the time of the run, so two reports can be equal only without it.
    const QString report = CDTranslateErrors::GetInstance()->GetText();
    const qsizetype end = report.indexOf(kCrLf);
    // The 2 skips the CR LF itself. The header is followed by a blank line, so the body starts
    // with a CR LF, as the expected texts below do. A report without any CR LF is returned whole.
    return end < 0 ? report : report.mid(end + 2);
  }

  // Every item's bytes, absent items as null.
  static std::vector<QByteArray> Image() {
    // Comparing two of these vectors compares the images item by item. A null array equals an
    // empty one, so the comparison does not tell an absent item from one whose Bytes() is empty.
    // Without an image table the vector is empty.
    std::vector<QByteArray> image;
    if (const PromItemTable* table = CIPromImage::GetImage())
      for (const auto& item : *table) image.push_back(item ? item->Bytes() : QByteArray());
    return image;
  }
};

// ---------------------------------------------------------------- the walk

TEST_F(TranslateRunTest, TheWalkRemovesEveryIdWithoutAnEntryAndKeepsItem1) {
  MakeConfiguration();
  Translate();
  EXPECT_NE(CIPromImage::GetItem(1), nullptr);
  for (unsigned id : IdsWithoutEntry()) EXPECT_EQ(CIPromImage::GetItem(id), nullptr) << id;
  // 900 lies within "899 to 904" of the list. The size tests below use this id for their
  // [FixedData] record; the defaults file has no such record here, so the item stays absent.
  EXPECT_EQ(CIPromImage::GetItem(900), nullptr);
  // Every other id of the map is present, empty or not.
  for (const ItemMapEntry& entry : ItemMapEntries())
    for (unsigned id = entry.first; id <= entry.last; ++id) {
      // This item has a map entry but is not made for the KX512 ISS 30 that MakeConfiguration()
      // takes by default. The test of the safety constants expects it from 47514 ISS 1.
      if (id == CTTranslate::kSafetyChecksumItem) continue;
      EXPECT_NE(CIPromImage::GetItem(id), nullptr) << id;
    }
}

TEST_F(TranslateRunTest, OnlyTheConditioningItemSurvivesFromBeforeTheRun) {
  MakeConfiguration();
  const QByteArray stale("stale item");
  // With the same bytes in each item, finding them again after the run means that the run neither
  // removed nor rewrote that item. The counter has 16 bits, so the loop ends only while
  // kLastMappedItem is below 65535.
  for (std::uint16_t id = 0; id <= kLastMappedItem; ++id)
    CIPromImage::GetOrCreateItem(id)->WriteBytes(id, 0, stale);
  Translate();
  for (std::uint16_t id = 0; id <= kLastMappedItem; ++id) {
    if (id == kConditioningItem) continue;
    // A removed item has an empty payload, which also differs from the stale bytes, so removal and
    // rewriting both pass.
    EXPECT_NE(Payload(id), stale) << id;
  }
  // The run does not make this item. It has to be there from an earlier compile, and the run must
  // hand it on unchanged.
  EXPECT_EQ(Payload(kConditioningItem), stale);
}

// The second run starts with the items and texts of the first still in place, so anything a run
// adds to instead of replacing shows up as a difference. The unvisited screens fill the report
// with lines, and the last check, more than ten line ends, keeps the comparison from passing on
// two bare headers.
TEST_F(TranslateRunTest, TwoRunsInARowGiveTheSameImageAndReport) {
  MakeConfiguration("47514 ISS 3", "Pelko");
  for (int p = 0; p < 3; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendStage());
  CDScreenNav::GetInstance()->SetAllNotVisited();
  Translate();
  const std::vector<QByteArray> first = Image();
  const QString firstReport = ReportBody();
  Translate();
  EXPECT_EQ(Image(), first);
  EXPECT_EQ(ReportBody(), firstReport);
  EXPECT_GT(firstReport.count(kCrLf), 10);
}

// ---------------------------------------------------------------- fixed items

TEST_F(TranslateRunTest, TheCountItemsFollowThePhasesStagesAndStreams) {
  MakeConfiguration();
  for (int s = 0; s < 2; ++s) ASSERT_TRUE(StructureChanger::DeleteLastStage());  // the clean configuration's
  for (int p = 0; p < 5; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  for (int p = 0; p < 2; ++p) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  Translate();
  // The bytes are the id low byte first (0x0206 is 518), two zero bytes, the payload length 1 as
  // 0100, and the payload. It is 7, the five real and two dummy phases together.
  EXPECT_EQ(CIPromImage::GetItem(518)->Bytes(), QByteArray::fromHex("06020000"
                                                                    "0100"
                                                                    "07"));
  // The last phase counted from 0: seven phases give 7 - 1 = 6.
  EXPECT_EQ(Payload(519), QByteArray::fromHex("06"));
  // One bit for each phase from bit 0 up, dummy phases included: seven phases give 0x7f, stored in
  // four bytes with the low byte first.
  EXPECT_EQ(CIPromImage::GetItem(520)->Bytes(), QByteArray::fromHex("08020000"
                                                                    "0400"
                                                                    "7f000000"));
  // The same kind of mask for the real phases alone: five of them give 0x1f.
  EXPECT_EQ(Payload(521), QByteArray::fromHex("1f000000"));
  // Items 541 and 542 are the stage count and the last stage, 543 and 544 the same for streams.
  // The one stream of the clean configuration gives 1 and 0. With the stages deleted the count is
  // 0, and 0 - 1 in a byte is 255.
  EXPECT_EQ(Payload(541), QByteArray::fromHex("00"));
  EXPECT_EQ(Payload(542), QByteArray::fromHex("ff")) << "no stages: the last stage is 255";
  EXPECT_EQ(Payload(543), QByteArray::fromHex("01"));
  EXPECT_EQ(Payload(544), QByteArray::fromHex("00"));
  EXPECT_EQ(Payload(806), QByteArray::fromHex("05"));
}

// The clean configuration has stages and a stream but no phases. The last phase becomes 255, and
// the masks are all ones, not the 0 that (1 << count) - 1 would give for a count of 0.
TEST_F(TranslateRunTest, WithoutPhasesBothPhaseMasksAreAllOnes) {
  MakeConfiguration();
  Translate();
  EXPECT_EQ(Payload(518), QByteArray::fromHex("00"));
  EXPECT_EQ(Payload(519), QByteArray::fromHex("ff"));
  EXPECT_EQ(Payload(520), QByteArray::fromHex("ffffffff"));
  EXPECT_EQ(Payload(521), QByteArray::fromHex("ffffffff"));
}

TEST_F(TranslateRunTest, TheSafetyConstantsComeWithFirmware47514Issue1) {
  // With older firmware these items are present but hold nothing. The checksum item is kept out of
  // the list because it is then not there at all, which is checked for null on its own.
  const unsigned newFirmwareItems[] = {788, 789, 797, 810, 811, 812, 864, 881, 882, 896, 925};
  for (const char* firmware : {"KX512 ISS 30", "KX513 ISS 8"}) {
    doc_.CloseSource();
    MakeConfiguration(firmware);
    Translate();
    for (unsigned id : newFirmwareItems) {
      const CIPromImage* item = CIPromImage::GetItem(id);
      ASSERT_NE(item, nullptr) << firmware << " item " << id;
      EXPECT_EQ(item->Size(), 0) << firmware << " item " << id;
    }
    EXPECT_EQ(CIPromImage::GetItem(CTTranslate::kSafetyChecksumItem), nullptr) << firmware;
  }
  doc_.CloseSource();
  MakeConfiguration("47514 ISS 1", "Pelko");
  Translate();
  // Again the whole item: 1d03 is the id 797 (0x031d), 0200 the length 2, and 1700 the payload.
  EXPECT_EQ(CIPromImage::GetItem(797)->Bytes(), QByteArray::fromHex("1d030000020017"
                                                                    "00"));
  const struct {
    unsigned id;
    const char* hex;
  } fixed[] = {{788, "02"},
               {789, "01"},
               {810, "2900"},
               {812, "2900"},
               {864, "00000000"},
               {881, "2900020129000201"},
               {882, "8403840384038403"},
               {896, "1f00"}};
  for (const auto& f : fixed) EXPECT_EQ(Payload(f.id), QByteArray::fromHex(f.hex)) << f.id;
  EXPECT_EQ(CIPromImage::GetItem(CTTranslate::kSafetyChecksumItem)->Size(), 10);
}

// ---------------------------------------------------------------- the conditioning item

TEST_F(TranslateRunTest, TheConditioningItemMustHaveBeenCompiledFromTheTextThereIs) {
  // Each case says whether the conditioning object exists, its text, whether a compiled item is
  // there, what the changed reader answers and whether this is an emulator build. Text of blanks
  // and line ends alone needs no item. A missing object is an error even when an item exists. A
  // change since the compile counts only outside an emulator build.
  const struct {
    const char* what;
    bool conditioning;
    const char* text;
    bool item;
    bool changed;
    bool emulatorBuild;
    bool error;
  } cases[] = {
      {"blank pages, no item", true, " \r\n\t", false, false, false, false},
      {"no conditioning object", false, "", true, false, false, true},
      {"text without the item", true, "TEXT", false, false, false, true},
      {"text changed since the compile", true, "TEXT", true, true, false, true},
      {"text changed in an emulator build", true, "TEXT", true, true, true, false},
      {"text compiled", true, "TEXT", true, false, false, false},
  };
  for (const auto& c : cases) {
    doc_.CloseSource();
    // A run keeps the conditioning item it finds, so the one written for the previous case has to
    // be deleted here. Otherwise "text without the item" could find an item after all.
    CIPromImage::DeleteAll();
    MakeConfiguration();
    if (c.conditioning) {
      ASSERT_TRUE(CDConditioning::GetInstance()->SetPage(1, QString::fromUtf8(c.text)));
    } else {
      // MakeConfiguration() makes the conditioning object as its last step, so it can be removed
      // only after that call.
      CDConditioning::DeleteInstance();
    }
    if (c.item) CIPromImage::GetOrCreateItem(kConditioningItem)->WriteBytes(kConditioningItem, 0, "code");
    CTTranslate::SetConditioningChangedReader([&c] { return c.changed; });
    PromDocContext context;
    context.isEmulatorBuild = [&c] { return c.emulatorBuild; };
    CIPromDoc::SetContext(context);
    const int result = Translate();
    EXPECT_EQ(ErrorLines().contains(kNotCompiled), c.error) << c.what;
    EXPECT_EQ(result, c.error ? CTTranslate::kErrors : CTTranslate::kClean) << c.what;
  }
}

// ---------------------------------------------------------------- time bytes

// The extension (item 43) and the set A leaving amber (item 338) of a phase.
void SetTimes(int phase, std::uint8_t extSeconds, std::uint8_t extTenths, std::uint8_t leavingSeconds,
              std::uint8_t leavingTenths) {
  // Whole seconds and tenths are stored as two separate numbers, and the extension setters return
  // nothing to check, so 40 and 12 can be stored together. Index 0 of the leaving times is set A.
  CDPhase& data = *CDPhases::GetPhase(phase);
  data.SetExtTimeInt(extSeconds);
  data.SetExtTimeDec(extTenths);
  ASSERT_EQ(data.SetLatTim(0, leavingSeconds), 0);
  ASSERT_EQ(data.SetLatTimDec(0, leavingTenths), 0);
}

// Times that reach a configuration through a file or an import, past what
// the screens let the user type: each is an error line naming its item,
// phase and value, and its byte holds nothing of it, never 0 seconds or a
// time rounded down.
TEST_F(TranslateRunTest, TimesTheTimeByteCannotHoldAreErrorLinesNamingEachPhase) {
  MakeConfiguration();
  for (std::uint8_t p = 0; p < 3; ++p) {
    ASSERT_TRUE(StructureChanger::AppendRealPhase());
    ASSERT_EQ(CDStages::GetStage(0)->SetPhase(p, 1), 0);
    SetTimes(p, 3, 4, 3, 0);
  }
  EXPECT_NE(Translate(), CTTranslate::kErrors);
  EXPECT_TRUE(ErrorLines().isEmpty()) << CTTranslate::GetErrorText().toStdString();
  // The byte is the seconds times 8 plus the number of 0.2 s steps. Hence the limits in the
  // message below: 31.8 s gives 31 x 8 + 4 = 252, while 32 s would need 256.
  EXPECT_EQ(Payload(43), QByteArray::fromHex("1a1a1a"));   // 3.4 s: 3 x 8 + 2
  EXPECT_EQ(Payload(338), QByteArray::fromHex("181818"));  // 3.0 s
  const std::vector<QByteArray> valid = Image();

  // One fault for each phase: 40.12 is past the range, 2.5 falls between two steps of 0.2, and
  // 33.0 has too many seconds. The other times stay valid, so their bytes must not change.
  SetTimes(0, 40, 12, 3, 0);
  SetTimes(1, 2, 5, 3, 0);
  SetTimes(2, 3, 4, 33, 0);
  EXPECT_EQ(Translate(), CTTranslate::kErrors);
  const QString sent =
      QStringLiteral(" cannot be sent to the controller: it must be from 0.0 to 31.8 in steps of 0.2.");
  // The lines follow the order of the items and, within an item, that of the phases. The value is
  // shown as seconds, a point and the stored tenths, which is why 40 and 12 read 40.12.
  EXPECT_EQ(ErrorLines(), (QStringList{GetItemIdDescription(43) + QStringLiteral(", phase A - 40.12") + sent,
                                       GetItemIdDescription(43) + QStringLiteral(", phase B - 2.5") + sent,
                                       GetItemIdDescription(338) +
                                           QStringLiteral(", phase C, leaving set A - 33.0") + sent}));
  EXPECT_EQ(Payload(43), QByteArray::fromHex("00001a"));
  EXPECT_EQ(Payload(338), QByteArray::fromHex("181800"));

  for (std::uint8_t p = 0; p < 3; ++p) SetTimes(p, 3, 4, 3, 0);
  EXPECT_NE(Translate(), CTTranslate::kErrors);
  EXPECT_TRUE(ErrorLines().isEmpty());
  // With valid times back, the whole image equals the first one, so the failed run left nothing
  // behind in the data or the items.
  EXPECT_EQ(Image(), valid);
}

// ---------------------------------------------------------------- report and result

TEST_F(TranslateRunTest, ACleanRunStoresTheHeaderLineAlone) {
  MakeConfiguration();
  EXPECT_EQ(Translate(), CTTranslate::kClean);
  const QString report = CDTranslateErrors::GetInstance()->GetText();
  const QRegularExpression header(QStringLiteral(
      "^Last configuration translation performed at \\d\\d:\\d\\d:\\d\\d on \\d{1,2} [A-Z][a-z]+ "
      "\\d{4}\r\n\r\n$"));
  EXPECT_TRUE(header.match(report).hasMatch()) << report.toStdString();
}

TEST_F(TranslateRunTest, AScreenNotVisitedIsAnError) {
  MakeConfiguration();
  CDScreenNav* navigator = CDScreenNav::GetInstance();
  navigator->SetAllNotVisited();
  // Marks each screen as visited except the one named, which leaves a single reason for an error.
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const auto& entry = navigator->GetEntry(i);
    if (entry.title != QStringLiteral("Phases in Stages")) navigator->SetScreenVisited(entry.screenId);
  }
  const QString line = StringTable::Instance().Format(41672, {QStringLiteral("Phases in Stages")});
  EXPECT_EQ(Translate(), CTTranslate::kErrors);
  EXPECT_EQ(ErrorLines(), QStringList{line});
  EXPECT_EQ(ReportBody(), QStringLiteral("\r\nTranslation error Messages\r\n\r\n") + line + kCrLf);
}

// A structure change that moved what the special conditioning names stops
// the translation with one line: the operands, and the way to the screen,
// or what to change first where the complexity does not offer it. The
// navigator's own lines for that screen are not repeated; the screen being
// the current one (a file saved on it) changes nothing; once the screen has
// been visited the translation goes on.
TEST_F(TranslateRunTest, TheConditioningsMarkIsOneErrorLineWithTheWayToItsScreen) {
  const QString facilities = LoadText(40261);  // "Facilities/Modes Enabled and Mode Priority Levels"
  const QString path = QStringLiteral("Conditioning Data > Special Conditioning");
  const struct {
    const char* what;
    std::int16_t complexity;
    bool current;
    const char* complexities;  // null: the screen is offered
  } cases[] = {
      {"Low", 0, false, "Medium, High or Maximum"},
      {"Low, the file saved on the screen", 0, true, "Medium, High or Maximum"},
      {"Medium", 1, false, nullptr},
      {"Maximum, the file saved on the screen", 3, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.CloseSource();
    MakeConfiguration();
    CDScreenNav* navigator = CDScreenNav::GetInstance();
    // The current screen is set before the navigator is updated for the complexity, so the update
    // runs with this screen as the current one, as for a file saved on it.
    if (c.current) navigator->SetCurrentScreen(4);
    CDSiteData* site = CDSiteData::GetInstance();
    site->SetComplexity(c.complexity);
    site->UpdateScreenNav();  // as the load does
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
      navigator->SetScreenVisited(navigator->GetEntry(i).screenId);
    // This has to follow the loop above, because visiting a screen takes its mark away, as the
    // last step of this test relies on.
    navigator->SetScreenNotVisited(4, CDScreenNav::kReasonConditioningMoved,
                                   {QStringLiteral("PHASEC, DISFT1")});
    // Makes sure of the case itself: complexity 0 does not offer the screen, 1 and 3 do. Entries
    // are found by position, so the screen id 4 is first turned into an index.
    ASSERT_EQ(navigator->GetEntry(navigator->GetScreenIndex(4)).available, c.complexities ? 0 : 1);

    EXPECT_EQ(Translate(), CTTranslate::kErrors);
    const QStringList lines = ErrorLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    const QString& line = lines.front();
    EXPECT_TRUE(line.startsWith(navigator->GetNotVisitedReasonText(4))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("PHASEC, DISFT1")));
    EXPECT_TRUE(line.contains(path)) << line.toStdString();
    // The facilities screen, where the complexity is changed, is named only if the conditioning
    // screen is not offered.
    EXPECT_EQ(line.contains(facilities), c.complexities != nullptr) << line.toStdString();
    if (c.complexities) {
      EXPECT_TRUE(line.contains(QString::fromLatin1(c.complexities))) << line.toStdString();
    }

    navigator->SetScreenVisited(4);
    EXPECT_EQ(Translate(), CTTranslate::kClean) << ErrorLines().join(u'|').toStdString();
  }
}

TEST_F(TranslateRunTest, ALineTheLoadCouldNotReadIsAnErrorLineAndNothingIsBuiltFromIt) {
  MakeConfiguration();
  const QString line = QStringLiteral("Hurry Call, unit 1, Delay: \"Delay:2.08,0,0,\" could not be read");
  QStringList unread{line};
  // The list is captured by reference, so clearing it below changes what the next run reads
  // without setting a new reader.
  CTTranslate::SetUnreadLinesReader([&unread] { return unread; });
  EXPECT_EQ(Translate(), CTTranslate::kErrors);
  EXPECT_EQ(ErrorLines(), QStringList{line});
  // Settled by a save the engineer agreed to: the build goes on.
  unread.clear();
  EXPECT_EQ(Translate(), CTTranslate::kClean);
  // TearDown() does not reset this reader, and the list it refers to ends with the test.
  CTTranslate::SetUnreadLinesReader({});
}

TEST_F(TranslateRunTest, ErrorsComeBeforeWarningsEachUnderItsHeading) {
  MakeConfiguration();
  // A warning: an image too large for a download.
  QByteArray defaults("*\n[BYTE]\n900\n0\n49200\n");
  // An item of 49200 bytes is by itself past 49144, the largest total the size test below expects
  // without a warning for this firmware, so the size of the other items does not matter.
  for (int i = 0; i < 49200; ++i) defaults += "1\n";
  WriteCleanDefaults(defaults);
  EXPECT_EQ(Translate(), CTTranslate::kWarningsOnly);
  const QString warning = WarningLines().value(0);
  EXPECT_EQ(ReportBody(), "\r\nTranslation warning Messages\r\n\r\n" + warning + kCrLf);

  CDConditioning::GetInstance()->SetPage(1, QStringLiteral("TEXT"));
  EXPECT_EQ(Translate(), CTTranslate::kErrors);
  // A blank line parts the two lists. The first run, without errors, has no error heading at all.
  EXPECT_EQ(ReportBody(), "\r\nTranslation error Messages\r\n\r\n" + kNotCompiled + kCrLf + kCrLf +
                              "Translation warning Messages\r\n\r\n" + warning + kCrLf);
}

// A warning the screens gave when they judged the configuration before this
// build stands under a heading of its own, ahead of the translation's lists.
TEST_F(TranslateRunTest, TheScreensWarningsStandUnderTheirOwnHeadingAheadOfTheTranslations) {
  MakeConfiguration();
  const QString judged = QStringLiteral("Phase Type and Conditions: a warning of the screen");
  CTTranslate::SetScreenWarningsReader([judged] { return QStringList{judged}; });
  CDConditioning::GetInstance()->SetPage(1, QStringLiteral("TEXT"));
  const int result = Translate();
  // Reset before the checks, since TearDown() leaves this reader alone.
  CTTranslate::SetScreenWarningsReader({});
  EXPECT_EQ(result, CTTranslate::kErrors);
  EXPECT_EQ(ReportBody(), "\r\nScreen warning Messages\r\n\r\n" + judged + kCrLf + kCrLf +
                              "Translation error Messages\r\n\r\n" + kNotCompiled + kCrLf);
  // The report lists the screen's warning under its own heading, but the warning text as a whole
  // contains it too.
  EXPECT_TRUE(CTTranslate::GetWarningText().contains(judged));
}

TEST_F(TranslateRunTest, ASaveFailureIsAddedToTheStoredReport) {
  MakeConfiguration();
  Translate();
  const QString report = CDTranslateErrors::GetInstance()->GetText();
  CTTranslate::WritePromSaveError(QStringLiteral("X"));
  // The failure goes after the whole report, dated header included, and no CR LF follows it.
  EXPECT_EQ(CDTranslateErrors::GetInstance()->GetText(),
            report + QStringLiteral("\r\nError Saving PROM data file X."));
}

// ---------------------------------------------------------------- size checks

class TranslateSizeTest : public TranslateRunTest {
 protected:
  // A run whose items come to `total` bytes: the run's own items and one
  // more from the defaults file.
  int TranslateWithItemBytes(std::uint32_t total) {
    // The first run, without an extra item, measures what the run's own items take. The second
    // adds item 900 with just enough bytes to reach the total.
    WriteCleanDefaults("");
    Translate();
    const std::uint32_t own = CTTranslate::GetPromImageSize();
    // The extra item costs its own header besides its bytes, so both are taken off. The numbers
    // are unsigned: a total smaller than the run's own items plus that header would wrap round to
    // a huge count.
    const std::uint32_t padding = total - own - CIPromImage::kHeaderSize;
    QByteArray defaults = "*\n[BYTE]\n900\n0\n" + QByteArray::number(padding) + "\n";
    for (std::uint32_t i = 0; i < padding; ++i) defaults += "0\n";
    WriteCleanDefaults(defaults);
    const int result = Translate();
    // Confirms that the padding was worked out rightly; without this, a limit could be tested at
    // the wrong size.
    EXPECT_EQ(CTTranslate::GetPromImageSize(), total);
    return result;
  }
};

TEST_F(TranslateSizeTest, OlderFirmwareIsWarnedOfImagesPastTheDownloadAndPromLimits) {
  const QString download48 = StringTable::Instance().Format(41622, {48, "DOWNLOAD"});
  const QString download64 = StringTable::Instance().Format(41622, {64, "DOWNLOAD"});
  const QString prom64 = StringTable::Instance().Format(41622, {64, "PROM"});
  // The last size without a warning is 8 bytes short of the round figure: 48 x 1024 - 8 = 49144
  // and 64 x 1024 - 8 = 65528. One byte more gives the warning. For KX513 both limits are passed
  // at once, the download line first. 47514 gives no warning at the same size.
  const struct {
    const char* firmware;
    const char* model;
    std::uint32_t itemBytes;
    QStringList warnings;
  } cases[] = {
      {"KX512 ISS 30", "Murv", 49000, {}},
      {"KX512 ISS 30", "Murv", 49144, {}},
      {"KX512 ISS 30", "Murv", 49145, {download48}},
      {"KX513 ISS 8", "Vimbo", 65528, {}},
      {"KX513 ISS 8", "Vimbo", 65529, {download64, prom64}},
      {"47514 ISS 1", "Pelko", 65529, {}},
  };
  for (const auto& c : cases) {
    doc_.CloseSource();
    MakeConfiguration(c.firmware, c.model);
    const int result = TranslateWithItemBytes(c.itemBytes);
    EXPECT_EQ(WarningLines(), c.warnings) << c.firmware << " " << c.itemBytes;
    EXPECT_EQ(result, c.warnings.isEmpty() ? CTTranslate::kClean : CTTranslate::kWarningsOnly)
        << c.firmware << " " << c.itemBytes;
  }
}

}  // namespace
