// What an image was built from, recorded beside it: which changes of a
// configuration make another configuration, and how a record is matched to
// its image and its source.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "datamodel/ConfigGeneral.h"
#include "foundation/DotQZPFile.h"
#include "prom/ImageRecord.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

namespace {

using ImageRecord::BuiltFrom;
using ImageRecord::Verdict;

// A configuration as a save writes it, with the sections a build or a save
// rewrites by itself and a free text whose lines look like those.
QByteArray Configuration() {
  return QByteArray(
      "\xEF\xBB\xBF"
      "[ConfigGeneral]\r\n"
      "EM:E1002\r\n"
      "Prom CRC:0\r\n"
      "Lamp Power:0\r\n"
      "EDIT Issue:2\r\n"
      "**EOO\r\n"
      "[DSpecialInstructions]\r\n"
      "Prom CRC:7\r\n"
      "CurrentScreenNo:4\r\n"
      "[NameReason]\r\n"
      "Check the pole at the north arm\r\n"
      "**EOO\r\n"
      "[DTranslateErrors]\r\n"
      "Configuration not yet Translated.\r\n"
      "**EOO\r\n"
      "[NameReason]\r\n"
      "Issue:1.0.1\r\n"
      "Name:Ann\r\n"
      "**EOO\r\n"
      "[DFieldModifications]\r\n"
      "**EOO\r\n"
      "[ScreenNav]\r\n"
      "Screen:0,1,0,1\r\n"
      "Screen:1,1,1,2\r\n"
      "CurrentScreenNo:0\r\n"
      "**EOO\r\n"
      "[ConfigCrc]\r\n"
      "Crc:241,14\r\n"
      "**EOO\r\n");
}

QByteArray Replaced(const QByteArray& from, const QByteArray& to) {
  QByteArray text = Configuration();
  EXPECT_TRUE(text.contains(from)) << from.toStdString();
  return text.replace(from, to);
}

class ImageRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    CIPromImage::DeleteAll();
    CIPromDoc::SetContext({});
  }
  void TearDown() override {
    CIPromImage::DeleteAll();
    CIPromDoc::SetContext({});
    CDConfigGeneral::DeleteInstance();
  }
  QString PathOf(const QString& name) const { return folder_.filePath(name); }

  // An image saved at the path as built from the source as it now is (or with
  // the given origin).
  void SaveImage(const QString& image, const QString& source, std::optional<ImageOrigin> origin = {}) {
    CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, "E1002");
    CIPromDoc doc;
    const QByteArray now = ImageRecord::FingerprintOfFile(source);
    doc.SetOrigin(origin.value_or(ImageOrigin{now, now}));
    ASSERT_EQ(doc.SaveTo(image), 0);
    doc.Reset();
  }
  static void SetTime(const QString& path, int secondsFromNow) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow),
                                 QFileDevice::FileModificationTime));
  }

  QTemporaryDir folder_;
};

}  // namespace

// Only what a build step reads counts: the image checksum of the general
// data, the file checksum, the reports, the issue history and the change
// log are rewritten by every build or save. Lines that only look like those
// inside a text are data like any other. The folder plays no part.
TEST_F(ImageRecordTest, TheFingerprintFollowsTheDataOnly) {
  struct Case {
    const char* name;
    QByteArray text;
    bool same;
  };
  const Case cases[] = {
      {"another image checksum", Replaced("Prom CRC:0", "Prom CRC:-99"), true},
      {"another file checksum", Replaced("Crc:241,14", "Crc:3,7"), true},
      {"another translation report", Replaced("Configuration not yet Translated.", "Translation completed"),
       true},
      {"another issue record", Replaced("Name:Ann", "Name:Bob\r\nReason:new poles"), true},
      {"the edit number a new history record raises", Replaced("EDIT Issue:2", "EDIT Issue:3"), true},
      {"a change logged", Replaced("[DFieldModifications]\r\n", "[DFieldModifications]\r\nEM was E1\r\n"),
       true},
      {"without the byte-order mark and carriage returns", Configuration().mid(3).replace("\r\n", "\n"),
       true},
      {"another lamp power", Replaced("Lamp Power:0", "Lamp Power:1200"), false},
      {"a text line after a header-like line",
       Replaced("Check the pole at the north arm", "Check the pole at the south arm"), false},
      {"a checksum-like line in a text", Replaced("Prom CRC:7", "Prom CRC:8"), false},
      {"another screen to open at", Replaced("CurrentScreenNo:0", "CurrentScreenNo:1"), true},
      {"a screen visited", Replaced("Screen:1,1,1,2", "Screen:1,1,0,2"), false},
      {"a line like the screen to open at in a text", Replaced("CurrentScreenNo:4", "CurrentScreenNo:5"),
       false},
  };
  const QByteArray base = ImageRecord::Fingerprint(Configuration());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ImageRecord::Fingerprint(c.text) == base, c.same);
  }
  // The same file in two folders has one fingerprint; an earlier version's
  // fingerprint took the folder in.
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("x.y")));
  const QString here = PathOf(QStringLiteral("St. Peters.QSD"));
  const QString there = PathOf(QStringLiteral("x.y/St. Peters.QSD"));
  WriteFile(here, Configuration());
  WriteFile(there, Configuration());
  EXPECT_EQ(ImageRecord::FingerprintOfFile(here), ImageRecord::FingerprintOfFile(there));
  EXPECT_EQ(ImageRecord::FingerprintOfFile(here), base);
  EXPECT_NE(ImageRecord::FingerprintWithPlace(here, Configuration()),
            ImageRecord::FingerprintWithPlace(there, Configuration()));
  EXPECT_NE(ImageRecord::FingerprintWithPlace(here, Configuration()), base);
}

// A source file is read in pieces: a line across two pieces counts once.
TEST_F(ImageRecordTest, AFilesFingerprintIsThatOfItsText) {
  QByteArray text = Configuration();
  text.insert(text.indexOf("**EOO"), "Note:" + QByteArray(70000, 'x') + "\r\n");
  const QString path = PathOf(QStringLiteral("Long.QSD"));
  WriteFile(path, text);
  EXPECT_EQ(ImageRecord::FingerprintOfFile(path), ImageRecord::Fingerprint(text));
  EXPECT_TRUE(ImageRecord::FingerprintOfFile(PathOf(QStringLiteral("Gone.QSD"))).isEmpty());
}

TEST_F(ImageRecordTest, AnImageIsItsSourcesOnlyWhenBothStepsWereBuiltFromItAsItNowIs) {
  struct Case {
    const char* name;
    std::function<void(const QString& image, const QString& source)> change;
    BuiltFrom expected;
  };
  const auto rewriteSource = [](const QByteArray& from, const QByteArray& to) {
    return [from, to](const QString&, const QString& source) {
      WriteFile(source, ReadFile(source).replace(from, to));
    };
  };
  const Case cases[] = {
      {"as built", [](const QString&, const QString&) {}, BuiltFrom::ThisSource},
      {"saved since with a new image checksum", rewriteSource("Prom CRC:0", "Prom CRC:51"),
       BuiltFrom::ThisSource},
      {"edited since", rewriteSource("Lamp Power:0", "Lamp Power:5"), BuiltFrom::OtherSource},
      {"the source gone", [](const QString&, const QString& source) { QFile::remove(source); },
       BuiltFrom::OtherSource},
      {"no record", [](const QString& image, const QString&) { QFile::remove(ImageRecord::PathOf(image)); },
       BuiltFrom::Unrecorded},
      {"the image written again by something else",
       [](const QString& image, const QString&) { WriteFile(image, ReadFile(image) + "x"); },
       BuiltFrom::OtherSource},
      {"a record that is not one",
       [](const QString& image, const QString&) { WriteFile(ImageRecord::PathOf(image), "Image:\n"); },
       BuiltFrom::OtherSource},
      {"an empty record",
       [](const QString& image, const QString&) { WriteFile(ImageRecord::PathOf(image), QByteArray()); },
       BuiltFrom::OtherSource},
  };
  const QString source = PathOf(QStringLiteral("St. Peters.QSD"));
  const QString image = PathOf(QStringLiteral("St. Peters.QBN"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(source, Configuration());
    SaveImage(image, source);
    c.change(image, source);
    EXPECT_EQ(ImageRecord::Compare(image, source), c.expected);
  }
}

// A step of unknown origin, or one built from another configuration of the
// same name, leaves the image not its source's, whatever the times.
TEST_F(ImageRecordTest, AStepBuiltFromOtherDataMakesTheImageOutOfDateEvenWhenNewer) {
  const QString source = PathOf(QStringLiteral("St. Peters.QSD"));
  const QString image = PathOf(QStringLiteral("St. Peters.QBN"));
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("x.y")));
  const QString other = PathOf(QStringLiteral("x.y/St. Peters.QSD"));
  WriteFile(source, Configuration());
  WriteFile(other, Replaced("Lamp Power:0", "Lamp Power:5"));
  const QByteArray own = ImageRecord::FingerprintOfFile(source);
  const QByteArray others = ImageRecord::FingerprintOfFile(other);
  struct Case {
    const char* name;
    ImageOrigin origin;
  };
  const Case cases[] = {
      {"conditioning not known", {QByteArray(), own}},
      {"translation not known", {own, QByteArray()}},
      {"conditioning of the other configuration", {others, own}},
      {"built from the other configuration", {others, others}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveImage(image, source, c.origin);
    SetTime(source, -3600);
    EXPECT_EQ(ImageRecord::Compare(image, source), BuiltFrom::OtherSource);
    EXPECT_EQ(ImageRecord::Judge(image, source), Verdict::NotBuiltFromIt);
  }
}

// An image an earlier version built has no record: the file times decide.
TEST_F(ImageRecordTest, WithoutARecordTheTimesDecide) {
  const QString source = PathOf(QStringLiteral("Site.QSD"));
  const QString image = PathOf(QStringLiteral("Site.QBN"));
  WriteFile(source, Configuration());
  SaveImage(image, source);
  SetTime(image, -3600);
  EXPECT_EQ(ImageRecord::Judge(image, source), Verdict::Current) << "the record tells, not the older time";
  ASSERT_TRUE(QFile::remove(ImageRecord::PathOf(image)));
  EXPECT_EQ(ImageRecord::Judge(image, source), Verdict::SourceNewer);
  SetTime(image, 3600);
  EXPECT_EQ(ImageRecord::Judge(image, source), Verdict::Current);
}

// The image document carries what its image was built from: a load reads it,
// a save of the image as it is writes it again unchanged, so a save after an
// edit never makes the held image pass for the edited configuration's.
TEST_F(ImageRecordTest, ASaveOfAHeldImageKeepsWhatItWasBuiltFrom) {
  const QString source = PathOf(QStringLiteral("Site.QSD"));
  const QString image = PathOf(QStringLiteral("Site.QBN"));
  WriteFile(source, Configuration());
  SaveImage(image, source);
  const QByteArray built = ReadFile(image);

  CIPromDoc held;
  ASSERT_EQ(held.Load(image), 0);
  EXPECT_EQ(held.Origin().translation, ImageRecord::FingerprintOfFile(source));
  WriteFile(source, Replaced("Lamp Power:0", "Lamp Power:5"));
  ASSERT_EQ(held.SaveTo(image), 0);
  EXPECT_EQ(ReadFile(image), built) << "the controller gets the same bytes";
  EXPECT_EQ(ImageRecord::Compare(image, source), BuiltFrom::OtherSource);

  // Saved under another configuration's name: still not that one's.
  const QString copy = PathOf(QStringLiteral("Copy.QBN"));
  WriteFile(PathOf(QStringLiteral("Copy.QSD")), Replaced("Lamp Power:0", "Lamp Power:5"));
  ASSERT_EQ(held.SaveTo(copy), 0);
  EXPECT_EQ(ImageRecord::Compare(copy, PathOf(QStringLiteral("Copy.QSD"))), BuiltFrom::OtherSource);
  held.Reset();
}

TEST_F(ImageRecordTest, APackedImageHasItsRecordInThePackage) {
  const QString source = PathOf(QStringLiteral("Site.QSD"));
  WriteFile(source, Configuration());
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Pelko"));
  PromDocContext context;
  context.sourceFileName = [source] { return source; };
  CIPromDoc::SetContext(context);
  SaveImage(PathOf(QStringLiteral("Site.QSB")), source);
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), (QStringList{"Site.QSD", "Site.QZP"}));

  std::unique_ptr<DotQZPFile> package = DotQZPFile::OpenOrCreate(PathOf(QStringLiteral("Site.QZP")), false);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(ImageRecord::Compare(package->GetPromImageFilename(), source), BuiltFrom::ThisSource);
  package->CloseWithoutSave();
}

// An image that could not be written leaves the old image with its old record.
TEST_F(ImageRecordTest, AFailedImageWritePutsTheOldRecordBack) {
  const QString source = PathOf(QStringLiteral("Site.QSD"));
  const QString image = PathOf(QStringLiteral("Site.QBN"));
  WriteFile(source, Configuration());
  SaveImage(image, source);
  const QByteArray oldRecord = ReadFile(ImageRecord::PathOf(image));

  CIPromImage::GetOrCreateItem(1)->WriteBytesChunked(1, QByteArray(20000, 'n'));
  CIPromDoc doc;
  doc.SetOrigin({"other", "other"});
  int result = 0;
  {
    const FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Active());
    result = doc.SaveTo(image);
  }

  EXPECT_NE(result, 0);
  EXPECT_EQ(ReadFile(ImageRecord::PathOf(image)), oldRecord);
  EXPECT_EQ(ImageRecord::Compare(image, source), BuiltFrom::ThisSource);
  doc.Reset();
}

// A configuration and its image copied together, byte for byte, to another
// folder (a renamed share, another machine) stay each other's, whatever the
// copies' times; an edit there makes the image not the configuration's. The
// record's first line says its fingerprints are of the data alone.
TEST_F(ImageRecordTest, APairCopiedTogetherToAnotherFolderStaysEachOthers) {
  const QString source = PathOf(QStringLiteral("St. Peters.QSD"));
  const QString image = PathOf(QStringLiteral("St. Peters.QBN"));
  WriteFile(source, Configuration());
  SaveImage(image, source);
  EXPECT_TRUE(ReadFile(ImageRecord::PathOf(image))
                  .startsWith("Jyx Vorn PROM image record, fingerprints of the data alone\n"));

  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("moved/x.y")));
  const QString movedSource = PathOf(QStringLiteral("moved/x.y/St. Peters.QSD"));
  const QString movedImage = PathOf(QStringLiteral("moved/x.y/St. Peters.QBN"));
  for (const QString& name : {source, image, ImageRecord::PathOf(image)})
    ASSERT_TRUE(QFile::copy(name, PathOf(QStringLiteral("moved/x.y/")) + QFileInfo(name).fileName()));
  SetTime(movedImage, -3600);
  EXPECT_EQ(ImageRecord::Compare(movedImage, movedSource), BuiltFrom::ThisSource);
  EXPECT_EQ(ImageRecord::Judge(movedImage, movedSource), Verdict::Current);

  WriteFile(movedSource, Replaced("Lamp Power:0", "Lamp Power:5"));
  SetTime(movedImage, 3600);
  EXPECT_EQ(ImageRecord::Judge(movedImage, movedSource), Verdict::NotBuiltFromIt);
  EXPECT_EQ(ImageRecord::Judge(image, source), Verdict::Current) << "the original pair is untouched";
}

// A record an earlier version wrote has no word of the way on its first line
// and fingerprints that cover the source's place: it is judged as it always
// was, and where it does not match (the pair may only have been moved) the
// file times decide, asking with the time rule's text.
TEST_F(ImageRecordTest, AnEarlierVersionsRecordIsJudgedAsBeforeThenByTheTimes) {
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("moved")));
  struct Case {
    const char* name;
    bool moved;
    bool edited;
    int imageLater;  // seconds the image was written after the source
    BuiltFrom built;
    Verdict verdict;
  };
  const Case cases[] = {
      {"in place, as built, the image older", false, false, -3600, BuiltFrom::ThisSource, Verdict::Current},
      {"moved together, the image newer", true, false, 3600, BuiltFrom::Unrecorded, Verdict::Current},
      {"moved together, the image older", true, false, -3600, BuiltFrom::Unrecorded, Verdict::SourceNewer},
      {"in place, edited, the image older", false, true, -3600, BuiltFrom::Unrecorded, Verdict::SourceNewer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString builtAt = PathOf(QStringLiteral("Site.QSD"));
    const QString folder = folder_.path() + (c.moved ? QStringLiteral("/moved/") : QStringLiteral("/"));
    const QString source = folder + QStringLiteral("Site.QSD");
    const QString image = folder + QStringLiteral("Site.QBN");
    CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, "E1002");
    CIPromDoc doc;
    doc.SetOrigin({});
    ASSERT_EQ(doc.SaveTo(image), 0);
    doc.Reset();
    const QByteArray fingerprint = ImageRecord::FingerprintWithPlace(builtAt, Configuration());
    WriteFile(ImageRecord::PathOf(image),
              "Jyx Vorn PROM image record\nImage:" + ImageRecord::DigestOf(ReadFile(image)) +
                  "\nConditioning:" + fingerprint + "\nTranslation:" + fingerprint + "\n");
    WriteFile(source, c.edited ? Replaced("Lamp Power:0", "Lamp Power:5") : Configuration());
    SetTime(image, c.imageLater);
    const std::optional<ImageOrigin> origin = ImageRecord::Read(image);
    ASSERT_TRUE(origin.has_value());
    EXPECT_TRUE(origin->withPlace);
    EXPECT_EQ(ImageRecord::Compare(image, source), c.built);
    EXPECT_EQ(ImageRecord::Judge(image, source), c.verdict);
    QFile::remove(ImageRecord::PathOf(image));
  }
}

// A step built over an image an earlier version recorded makes a record of
// the new kind: the other step stays known only when it was built from this
// configuration as it now is.
TEST_F(ImageRecordTest, AStepBuiltOverAnEarlierRecordMakesTheNewKind) {
  const QString path = PathOf(QStringLiteral("Site.QSD"));
  const QByteArray text = Configuration();
  const QByteArray now = ImageRecord::Fingerprint(text);
  const QByteArray nowWithPlace = ImageRecord::FingerprintWithPlace(path, text);
  const QByteArray otherWithPlace =
      ImageRecord::FingerprintWithPlace(path, Replaced("Lamp Power:0", "Lamp Power:5"));
  struct Case {
    const char* name;
    ImageOrigin before;
    QByteArray conditioningAfter;
  };
  const Case cases[] = {
      {"an earlier record of this configuration", {nowWithPlace, nowWithPlace, true}, now},
      {"an earlier record of other data", {otherWithPlace, nowWithPlace, true}, QByteArray()},
      {"an earlier record of unknown conditioning", {QByteArray(), nowWithPlace, true}, QByteArray()},
      {"a record of the new kind", {"other", "other", false}, "other"},
      {"a first record of the data alone, of this configuration",
       {ImageRecord::FingerprintWithShownScreen(text), nowWithPlace, false},
       now},
      {"a first record of the data alone, of other data",
       {ImageRecord::FingerprintWithShownScreen(Replaced("Lamp Power:0", "Lamp Power:5")), now, false},
       ImageRecord::FingerprintWithShownScreen(Replaced("Lamp Power:0", "Lamp Power:5"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageOrigin origin = c.before;
    ImageRecord::NoteStepBuilt(origin, &ImageOrigin::translation, path, text);
    EXPECT_FALSE(origin.withPlace);
    EXPECT_EQ(origin.translation, now);
    EXPECT_EQ(origin.conditioning, c.conditioningAfter);
  }
}

// Wherever a configuration and its image are copied together, record and all
// (a share of another name, a folder with blanks or letters beyond ASCII in
// its name, another depth), they stay each other's whatever the copies'
// times, and an edit there makes the image not the configuration's. An
// earlier version's record there is judged by the file times, both ways.
TEST_F(ImageRecordTest, APairCopiedAnywhereStaysEachOthersAndAnEarlierRecordFallsToTheTimes) {
  const QString source = PathOf(QStringLiteral("St. Peters.QSD"));
  const QString image = PathOf(QStringLiteral("St. Peters.QBN"));
  WriteFile(source, Configuration());
  SaveImage(image, source);
  const QByteArray record = ReadFile(ImageRecord::PathOf(image));
  const QByteArray withPlace = ImageRecord::FingerprintWithPlace(source, Configuration());
  const QByteArray earlierRecord =
      "Jyx Vorn PROM image record\nImage:" + ImageRecord::DigestOf(ReadFile(image)) +
      "\nConditioning:" + withPlace + "\nTranslation:" + withPlace + "\n";
  const QString folders[] = {
      QStringLiteral("renamed share"),
      QStringLiteral("Kreuzung Über Straße/Zürich é ü"),
      QStringLiteral("a/b/c/d.e/ f "),
      QStringLiteral("日本語 フォルダ"),
  };
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    ASSERT_TRUE(QDir(folder_.path()).mkpath(folder));
    const QString there = PathOf(folder) + QLatin1Char('/');
    const QString movedSource = there + QStringLiteral("St. Peters.QSD");
    const QString movedImage = there + QStringLiteral("St. Peters.QBN");
    for (const QString& name : {source, image}) {
      QFile::remove(there + QFileInfo(name).fileName());
      ASSERT_TRUE(QFile::copy(name, there + QFileInfo(name).fileName()));
    }
    struct Case {
      const char* name;
      bool earlier;
      bool edited;
      int imageLater;  // seconds the image was written after the source
      Verdict verdict;
    };
    const Case cases[] = {
        {"as copied, the image older", false, false, -3600, Verdict::Current},
        {"as copied, the image newer", false, false, 3600, Verdict::Current},
        {"edited there, the image newer", false, true, 3600, Verdict::NotBuiltFromIt},
        {"an earlier record, the image older", true, false, -3600, Verdict::SourceNewer},
        {"an earlier record, the image newer", true, false, 3600, Verdict::Current},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      WriteFile(movedSource, c.edited ? Replaced("Lamp Power:0", "Lamp Power:5") : Configuration());
      WriteFile(ImageRecord::PathOf(movedImage), c.earlier ? earlierRecord : record);
      SetTime(movedSource, 0);
      SetTime(movedImage, c.imageLater);
      EXPECT_EQ(ImageRecord::Judge(movedImage, movedSource), c.verdict);
    }
  }
}

// The first records of the data alone took in the screen the configuration
// opens at: they still vouch while that line, like every other, is as it
// was; a record made now vouches whichever screen the configuration opens at.
TEST_F(ImageRecordTest, AFirstRecordOfTheDataAloneVouchesWhileTheScreenToOpenAtIsAsItWas) {
  const QString source = PathOf(QStringLiteral("Site.QSD"));
  const QString image = PathOf(QStringLiteral("Site.QBN"));
  const QByteArray first = ImageRecord::FingerprintWithShownScreen(Configuration());
  struct Case {
    const char* name;
    ImageOrigin origin;
    QByteArray sourceText;
    BuiltFrom expected;
  };
  const Case cases[] = {
      {"a first record, as it was", {first, first}, Configuration(), BuiltFrom::ThisSource},
      {"a first record, another screen to open at",
       {first, first},
       Replaced("CurrentScreenNo:0", "CurrentScreenNo:1"),
       BuiltFrom::OtherSource},
      {"a first record, edited",
       {first, first},
       Replaced("Lamp Power:0", "Lamp Power:5"),
       BuiltFrom::OtherSource},
      {"one step of each kind",
       {ImageRecord::Fingerprint(Configuration()), first},
       Configuration(),
       BuiltFrom::ThisSource},
      {"a record made now, another screen to open at",
       {ImageRecord::Fingerprint(Configuration()), ImageRecord::Fingerprint(Configuration())},
       Replaced("CurrentScreenNo:0", "CurrentScreenNo:1"),
       BuiltFrom::ThisSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(source, c.sourceText);
    SaveImage(image, source, c.origin);
    EXPECT_EQ(ImageRecord::Compare(image, source), c.expected);
  }
}
