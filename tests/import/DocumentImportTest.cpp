/*
 * Runs whole imports through CJyxDoc::LoadImportObjects on files written to the fixture's folder,
 * and checks the returned code, the phases built, the stored report and, in several tests, that no
 * importer singleton is left behind. The fixture registers the importer maker before each test and
 * clears it afterwards, because the maker and the importers are static state shared by the whole
 * process. A test writes its site file, and where wanted its conditioning file, before it calls
 * the import, since the document looks for both on disk. The round-trip test goes on to save,
 * reload and save again.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "ImportTestSupport.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/Phases.h"
#include "facilities/Conditioning.h"
#include "import/DocumentImporters.h"
#include "import/LinsigImport.h"

// The document's import of a whole foreign file through the registered
// importers: the importer a file goes to, its special conditioning file, and
// what each outcome returns.
namespace {

// LoadImportObjects returns this when the file cannot be read, holds no junction header or finds
// no importer registered. The round-trip test also uses it as the bound its imports must stay
// below.
constexpr int kFailed = 4096;
constexpr int kAbandoned = CJyxDoc::kImportAbandoned;
constexpr int kWithErrors = CJyxDoc::kImportWithErrors;
constexpr int kWithWarnings = CJyxDoc::kImportWithWarnings;

using Format = CJyxDoc::ImportFormat;

// The static readers of this fixture look at global singletons of the data model, so a test sees
// what the last import left there and not a copy kept by the fixture.
class DocumentImportTest : public ImportTest {
 protected:
  // The base is set up first and torn down last, so the registration lies wholly within the base
  // fixture's lifetime.
  void SetUp() override {
    ImportTest::SetUp();
    RegisterDocumentImporters();
  }
  void TearDown() override {
    // An empty maker undoes the registration made in SetUp; left in place it would carry over into
    // the next test of the process.
    CJyxDoc::SetImporterMaker({});
    CILinsigImport::DeleteInstance();
    ImportTest::TearDown();
  }

  // Writes a site file (and, unless empty, its conditioning file) of the
  // given lines, each ended by CR LF; returns the site file's path.
  QString WriteSite(const QString& name, const QStringList& lines, const QString& conditioningName = {},
                    const QStringList& conditioning = {}) const {
    WriteFile(PathOf(name), Bytes(lines));
    // With an empty name the conditioning lines are ignored and no second file appears, which is
    // how a case asks for the missing-file error.
    if (!conditioningName.isEmpty()) WriteFile(PathOf(conditioningName), Bytes(conditioning));
    return PathOf(name);
  }
  // Latin-1 gives one byte for each character, and the last line gets its CR LF too: "IFT A THEN
  // B" and "FIN" become 12 + 2 + 3 + 2 = 19 bytes.
  static QByteArray Bytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
    return bytes;
  }
  // A site of two phases, two stages and a stream.
  static QStringList Site() { return Header(2, 0, 2, 1); }
  static QStringList Conditioning() { return {QStringLiteral("IFT A THEN B"), QStringLiteral("FIN")}; }

  // A missing report object and an empty report both read as an empty string, so callers cannot
  // tell them apart.
  static QString Report() {
    const CDImportErrors* report = CDImportErrors::GetPointer();
    return report ? report->GetText() : QString();
  }
  // A missing phase collection counts as 0, so the check after a failed import holds whether the
  // collection was emptied or removed.
  static int Phases() { return CDPhases::GetPointer() ? int(CDPhases::GetPointer()->size()) : 0; }
  // Both singletons are looked at whichever importer ran, because one left alive would be found
  // again by the next GetInstance call.
  static bool ImportersReleased() {
    return CPimImport::GetPointer() == nullptr && CILinsigImport::GetPointer() == nullptr;
  }
};

TEST_F(DocumentImportTest, TheFileExtensionChoosesTheImporterInAnyCase) {
  const struct {
    const char* path;
    Format format;
  } cases[] = {
      {"/data/SITE.DAT", Format::JunctionDesign},
      {"/data/site.dat", Format::JunctionDesign},
      {"Site.Dat", Format::JunctionDesign},
      {"/data/E1001.ANS", Format::PreviousGeneration},
      {"/x.dat/E1001.ANS", Format::PreviousGeneration},
      {"/data/site.data", Format::PreviousGeneration},
      {"/data/E1001.QUL", Format::PreviousGeneration},
      {"/data/DAT", Format::PreviousGeneration},
  };
  // The extension of the file name alone decides: ".data" does not match, a folder called x.dat
  // does not count, and a file called DAT has no extension. Whatever in the table is not .dat in
  // some case expects the previous-generation format.
  for (const auto& c : cases)
    EXPECT_EQ(CJyxDoc::ImportFormatOf(QString::fromLatin1(c.path)), c.format) << c.path;
}

TEST_F(DocumentImportTest, ALowerCaseDatFileIsImportedAsAJunctionDesignExport) {
  // The three phases expected below come from the header count A004 3. No conditioning file is
  // written and the result is still 0, whereas a site file without one is imported with errors.
  const QString path = WriteSite(QStringLiteral("site.dat"),
                                 {QStringLiteral("A002 1"), QStringLiteral("A003 1"),
                                  QStringLiteral("A004 3"), QStringLiteral("G1 7"), QStringLiteral("EOF")});
  EXPECT_EQ(doc_.LoadImportObjects(path), 0);
  EXPECT_TRUE(ui_.captions.contains(QStringLiteral("Importing Linsig data file")));
  EXPECT_EQ(Phases(), 3);
  // The path stays as given: an upper-cased copy names another file here.
  EXPECT_EQ(doc_.GetSourceFileName(), path);
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Linsig file ") + path + QStringLiteral(" imported at ")));
  EXPECT_TRUE(ImportersReleased());
}

TEST_F(DocumentImportTest, ASiteFileIsImportedWithItsConditioningAndReportedByWhatItHolds) {
  const QStringList seqset = {
      ImportTest::Record(QStringLiteral("0070"), QStringLiteral("SEQSET"), QStringLiteral("1"))};
  // In all three cases both phases are built: neither the SEQSET warning nor the missing
  // conditioning file costs the site data.
  const struct {
    const char* name;
    QStringList extra;
    bool conditioning;
    int result;
  } cases[] = {
      {"clean", {}, true, 0},
      {"warnings only", seqset, true, kWithWarnings},
      {"no conditioning file", {}, false, kWithErrors},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier cases leave an E1001.cc behind, which the last case would find and so miss its
    // error. removeRecursively deletes the folder itself as well, hence the mkpath after it.
    QDir(folder_.path()).removeRecursively();
    QDir().mkpath(folder_.path());
    const QString path = WriteSite(QStringLiteral("E1001.ANS"), Site() + c.extra,
                                   c.conditioning ? QStringLiteral("E1001.cc") : QString(), Conditioning());
    EXPECT_EQ(doc_.LoadImportObjects(path), c.result);
    EXPECT_EQ(Phases(), 2);
    EXPECT_EQ(doc_.GetSourceFileName(), path);
    // Comparing with the negated flag tests both directions: the line must be there without the
    // file and must be absent with it.
    EXPECT_EQ(Report().contains(QStringLiteral("Unable to import Special conditioning as file ") +
                                PathOf(QStringLiteral("E1001.cc")) + QStringLiteral(" does not exist")),
              !c.conditioning);
    if (c.conditioning) {
      EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), QStringLiteral("IFT A THEN B"));
    }
    EXPECT_TRUE(ImportersReleased());
  }
}

TEST_F(DocumentImportTest, TheConditioningFileIsFoundWhateverTheCaseOfItsExtension) {
  const QString path =
      WriteSite(QStringLiteral("E1001.ANS"), Site(), QStringLiteral("E1001.CC"), Conditioning());
  // The name found on disk is returned, upper-case extension included, not the .cc name built from
  // the site file.
  EXPECT_EQ(CJyxDoc::ConditioningFileOf(path), PathOf(QStringLiteral("E1001.CC")));
  EXPECT_EQ(doc_.LoadImportObjects(path), 0);
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1), QStringLiteral("IFT A THEN B"));
  // The name before the extension is matched exactly; the name is cut at its own last ".".
  WriteFile(PathOf(QStringLiteral("e1002.cc")), Bytes(Conditioning()));
  // The one candidate on disk is e1002.cc, whose name differs in case, so the answer falls back to
  // the built name with .cc.
  EXPECT_EQ(CJyxDoc::ConditioningFileOf(PathOf(QStringLiteral("E1002.ANS"))),
            PathOf(QStringLiteral("E1002.cc")));
  // The dot in the folder name a.b is no place to cut, so the extension is appended to the whole
  // path.
  EXPECT_EQ(CJyxDoc::ConditioningFileOf(QStringLiteral("/a.b/E1003")), QStringLiteral("/a.b/E1003.cc"));
  EXPECT_EQ(CJyxDoc::ConditioningFileOf(QStringLiteral("/a/E1.V2.ANS")), QStringLiteral("/a/E1.V2.cc"));
}

TEST_F(DocumentImportTest, ACancelAbandonsTheImportInTheSiteFileOrInTheConditioning) {
  // Cancel is clicked once the named window's bar has moved; in the site
  // file it is noticed at the next screen.
  const struct {
    const char* name;
    const char* window;
    bool reportStored;
  } cases[] = {{"site file", "Importing Pim data file", false},
               {"conditioning", "Importing Pim special conditioning", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one ui_, so its step count and cancelled flag are put back before the next
    // cancel is armed.
    ui_.steps = 0;
    ui_.cancelled = false;
    ui_.cancelAtStep = 1;
    ui_.cancelIn = QString::fromLatin1(c.window);
    const QString path =
        WriteSite(QStringLiteral("E1001.ANS"), Site(), QStringLiteral("E1001.cc"), Conditioning());
    EXPECT_EQ(doc_.LoadImportObjects(path), kAbandoned);
    // A cancel in the site file ends the import before its report is made.
    EXPECT_EQ(!Report().isEmpty(), c.reportStored);
    EXPECT_TRUE(ImportersReleased());
  }
}

TEST_F(DocumentImportTest, AFileThatCannotBeReadOrHoldsNoJunctionFails) {
  // A folder bearing a site file's name exists but cannot be read as a file, which must fail just
  // as a missing path does.
  QDir(folder_.path()).mkdir(QStringLiteral("FOLDER.ANS"));
  const struct {
    const char* name;
    QString path;
    bool causeNamed;
  } cases[] = {
      {"missing", PathOf(QStringLiteral("MISSING.ANS")), true},
      {"folder", PathOf(QStringLiteral("FOLDER.ANS")), true},
      {"no header", WriteSite(QStringLiteral("EMPTY.ANS"), {QStringLiteral("nothing here")}), false},
      {"no export header", WriteSite(QStringLiteral("EMPTY.DAT"), {QStringLiteral("G1 7")}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doc_.LoadImportObjects(c.path), kFailed);
    // The cause begins with the path when the file itself could not be read. The two files without
    // a header are readable, so no cause of that form is expected for them.
    EXPECT_EQ(doc_.LastFailureCause().startsWith(c.path + QStringLiteral(": ")), c.causeNamed)
        << doc_.LastFailureCause().toStdString();
    EXPECT_EQ(Phases(), 0);
    EXPECT_TRUE(ImportersReleased());
  }
}

TEST_F(DocumentImportTest, EachImportStartsFromAnEmptyConfiguration) {
  const QString path =
      WriteSite(QStringLiteral("E1001.ANS"), Site(), QStringLiteral("E1001.cc"), Conditioning());
  ASSERT_EQ(doc_.LoadImportObjects(path), 0);
  const QString first = Report();
  // The same file is imported again without any reset in between; phases added to those of the
  // first run would make 4 instead of 2.
  ASSERT_EQ(doc_.LoadImportObjects(path), 0);
  EXPECT_EQ(Phases(), 2);
  EXPECT_EQ(Report(), first);
}

// What the first save of an import writes is what the file, reopened, saves
// again: the screen navigator above all, which the import fills by its own
// rule and a load by the site's.
TEST_F(DocumentImportTest, ASavedImportReopensAndSavesTheSameText) {
  // Builds one screen 0040 record with the value Y for each flag, so the second case imports the
  // same junction with six facilities switched on.
  const auto facilities = [](std::initializer_list<const char*> flags) {
    QStringList records;
    for (const char* flag : flags)
      records << ImportTest::Record(QStringLiteral("0040"), QString::fromLatin1(flag), QStringLiteral("Y"));
    return records;
  };
  const struct {
    const char* name;
    const char* file;
    QStringList lines;
  } cases[] = {
      {"site file", "E1001.ANS", Site()},
      {"site file with facilities", "E1002.ANS", Site() + facilities({"UTC", "BP", "EV", "HC", "PT", "RLM"})},
      {"junction-design export",
       "SITE.DAT",
       {QStringLiteral("A002 1"), QStringLiteral("A003 1"), QStringLiteral("A004 3"), QStringLiteral("G1 7"),
        QStringLiteral("EOF")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The part before the first dot names the conditioning file, so SITE.DAT is paired with
    // SITE.cc.
    const QString path =
        WriteSite(QString::fromLatin1(c.file), c.lines,
                  QString::fromLatin1(c.file).section(u'.', 0, 0) + QStringLiteral(".cc"), Conditioning());
    // Only a result below kFailed is asked for, not 0: the comparison of the two saved texts is
    // what this test judges.
    ASSERT_LT(doc_.LoadImportObjects(path), kFailed);
    const QString saved = PathOf(QStringLiteral("SAVED.QSD"));
    ASSERT_EQ(doc_.SaveAs(saved), 0);
    // Must be read now, because the second SaveAs writes over the same path.
    const QByteArray first = ReadFile(saved);
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(saved), 0);
    // Every line of the saved import is read back.
    EXPECT_TRUE(doc_.UnreadLines().empty());
    ASSERT_EQ(doc_.SaveAs(saved), 0);
    const QByteArray again = ReadFile(saved);
    // Cuts from the header up to the line break before the next "[" at the start of a line; a text
    // without the header gives an empty array.
    const auto section = [](const QByteArray& text, const char* header) {
      const qsizetype from = text.indexOf(header);
      return from < 0 ? QByteArray() : text.mid(from, text.indexOf("\n[", from) - from);
    };
    // The navigator section is compared on its own first, so a difference there is shown without
    // the rest of the file around it.
    EXPECT_EQ(section(again, "[ScreenNav]").toStdString(), section(first, "[ScreenNav]").toStdString());
    EXPECT_EQ(again.toStdString(), first.toStdString());
    doc_.CloseSource();
  }
}

TEST_F(DocumentImportTest, WithoutRegisteredImportersNothingIsImported) {
  // Undoes the registration of SetUp. The files written next are complete, so the missing importer
  // is the one cause of the failure.
  CJyxDoc::SetImporterMaker({});
  const QString path =
      WriteSite(QStringLiteral("E1001.ANS"), Site(), QStringLiteral("E1001.cc"), Conditioning());
  EXPECT_EQ(doc_.LoadImportObjects(path), kFailed);
  EXPECT_EQ(Phases(), 0);
}

}  // namespace
