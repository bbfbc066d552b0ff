// Every configuration the program saves opens again with nothing unread and no
// message, and builds the image it built before it was saved, byte for byte:
// the two samples, the build cases and the configurations with every facility
// on that the tests save, and the four-arm sample moved on its Administration
// screen to each model and firmware the screen offers. Every configuration
// file lying among the tests' files and the samples loads with nothing unread.
#include <QDirIterator>
#include <QFileInfo>
#include <iostream>
#include <map>

#include "SampleControllerModelsTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SectionRegistry.h"
#include "foundation/DotQZPFile.h"
#include "import/DocumentImporters.h"
#include "prom/ImageRecord.h"
#include "prom/PromDoc.h"

namespace {

// The load's one message of the lines it could not read.
constexpr int kUnreadLinesMessage = 93200;
constexpr int kLoadSuspect = 40270;       // "Configuration data load suspect. Continue anyway?"
constexpr int kSaveOverQuestion = 93260;  // the save's question naming the lines it writes over

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The items of an image file, by id: after the file's size and checksum, each
// record is its item's id, a word, the length of its data, and the data.
// Item 836 holds the configuration file itself, compressed, as the build read
// it, and 837 that file's CRC: every save changes the file (the edit record,
// the times of the last build, the image's checksum recorded beside the
// configuration), so these two are left out; every other item is the build
// of the configuration's data.
std::map<unsigned, QByteArray> BuiltItemsOf(const QByteArray& image) {
  constexpr qsizetype kFileHeader = 8;
  constexpr qsizetype kRecordHeader = 6;
  std::map<unsigned, QByteArray> items;
  if (image.isEmpty()) return items;
  qsizetype at = kFileHeader;
  while (at + kRecordHeader <= image.size()) {
    const auto* record = reinterpret_cast<const uchar*>(image.constData() + at);
    const unsigned id = record[0] | (record[1] << 8);
    const qsizetype length = record[4] | (record[5] << 8);
    if (id != 836 && id != 837) items[id] += image.mid(at, kRecordHeader + length);
    at += kRecordHeader + length;
  }
  EXPECT_EQ(at, image.size()) << "the image ends inside a record";
  return items;
}

// A file the program saved with its sections in another order: its
// single-object sections in reverse order (the collections' sections first,
// as saved), and with the general configuration last; the checksum section
// stays last.
std::vector<std::pair<const char*, QByteArray>> Reordered(const QByteArray& saved) {
  const QByteArray mark("\xEF\xBB\xBF");
  const QByteArray body = saved.startsWith(mark) ? saved.mid(mark.size()) : saved;
  QList<QByteArray> collections;
  QList<QByteArray> singletons;
  QByteArray checksum;
  QByteArray* current = nullptr;
  for (const QByteArray& line : body.split('\n')) {
    if (line.isEmpty()) continue;
    if (const SectionRow* row = SectionRegistry::Find(QString::fromUtf8(line.trimmed()))) {
      QList<QByteArray>& kind = row->kind == SectionKind::Collection ? collections : singletons;
      if (line.startsWith("[ConfigCrc]")) {
        current = &checksum;
      } else {
        kind.append(QByteArray());
        current = &kind.last();
      }
    }
    if (current) *current += line + '\n';
  }
  QList<QByteArray> reversed(singletons.rbegin(), singletons.rend());
  QList<QByteArray> generalLast;
  for (const QByteArray& section : singletons)
    if (!section.startsWith("[ConfigGeneral]")) generalLast.append(section);
  for (const QByteArray& section : singletons)
    if (section.startsWith("[ConfigGeneral]")) generalLast.append(section);
  return {{"single-object sections in reverse order", mark + collections.join() + reversed.join() + checksum},
          {"the general configuration last", mark + collections.join() + generalLast.join() + checksum}};
}

// What Compile > All left: the image's items (none when no image was
// written) and the build's error lines.
struct Built {
  bool imageWritten = false;
  std::map<unsigned, QByteArray> items;
  QString errors;
};

class SavedConfigurationsBuildAlikeTest : public SampleControllerModelsTest {
 protected:
  // The image of the configuration named stem: the .QBN file in the data
  // folder, or the image the .QZP package holds for the models that keep it
  // there; empty when there is neither.
  QByteArray ImageOf(const QString& stem) {
    const QString image = DataFile(stem + QStringLiteral(".QBN"));
    if (QFile::exists(image)) return Bytes(image);
    const QString packagePath = DataFile(stem + QStringLiteral(".QZP"));
    if (!QFile::exists(packagePath)) return {};
    std::unique_ptr<DotQZPFile> package = DotQZPFile::OpenOrCreate(packagePath, false);
    if (!package) return {};
    const QByteArray bytes = Bytes(package->GetPromImageFilename());
    package->CloseWithoutSave();
    return bytes;
  }
  void RemoveImages(const QString& stem) {
    for (const char* extension : {".QBN", ".QBR", ".QZP", ".QSB"})
      QFile::remove(DataFile(stem + QLatin1String(extension)));
  }
  // Compile > All of the configuration open for editing, whose file is
  // stem.QSD, every question of the build (optimise the I/O, view the errors
  // or the warnings) answered No.
  Built Build(const QString& stem) {
    RemoveImages(stem);
    CTTranslate::ClearReportTexts();
    {
      ErrorsNotViewed services;
      services.DeclineQuestions();
      Run(CommandId::kCompileAll);
      view_->DeletePromDoc();
    }
    const QByteArray image = ImageOf(stem);
    return {!image.isEmpty(), BuiltItemsOf(image), CTTranslate::GetErrorText()};
  }

  // The configuration open for editing at path (named stem) is built with
  // Compile > All and saved with File > Save, then closed; opened again with
  // File > Open it must load with nothing unread and no message, and build
  // the same image and errors.
  void ExpectBuildsAlikeOnceSaved(const QString& name, const QString& stem) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_EQ(frame_->FrameMode(), 1);
    const QString path = document_.GetSourceFileName();
    const QByteArray bytes = ReadFile(path);
    const Built before = Build(stem);
    Run(CommandId::kFileSave);
    EXPECT_NE(ReadFile(path), bytes) << "the configuration was not saved";
    CloseWithoutSaving();

    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    EXPECT_TRUE(document_.UnreadLines().empty()) << document_.UnreadLines()[0].Description().toStdString();
    EXPECT_FALSE(Ui().WasShown(kUnreadLinesMessage));
    EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages()[0].text.toStdString();
    Ui().ClearRecord();
    const Built after = Build(stem);
    EXPECT_EQ(after.errors.toStdString(), before.errors.toStdString());
    EXPECT_EQ(after.imageWritten, before.imageWritten);
    for (const auto& [id, item] : before.items) {
      const auto found = after.items.find(id);
      if (found == after.items.end())
        ADD_FAILURE() << "item " << id << " is not built from the reopened file";
      else if (found->second != item)
        ADD_FAILURE() << "item " << id << " differs: " << item.toHex().left(120).constData()
                      << " before the save, " << found->second.toHex().left(120).constData() << " after";
    }
    for (const auto& [id, item] : after.items)
      if (!before.items.count(id)) ADD_FAILURE() << "item " << id << " is built only from the reopened file";
    CloseWithoutSaving();
    ++checked_;
    if (before.imageWritten) ++withImage_;
    // The same file with its sections in another order loads whole and
    // builds the same image: what a section's reading depends on is known
    // before its lines are mapped, whatever the order.
    const QByteArray saved = ReadFile(path);
    for (const auto& [order, text] : Reordered(saved)) {
      SCOPED_TRACE(order);
      WriteFile(path, text);
      Ui().ClearRecord();
      Open(path);
      ASSERT_EQ(frame_->FrameMode(), 1);
      EXPECT_TRUE(document_.UnreadLines().empty()) << document_.UnreadLines()[0].Description().toStdString();
      EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages()[0].text.toStdString();
      Ui().ClearRecord();
      const Built reordered = Build(stem);
      EXPECT_EQ(reordered.errors.toStdString(), before.errors.toStdString());
      EXPECT_EQ(reordered.items.size(), before.items.size());
      for (const auto& [id, item] : before.items) {
        const auto found = reordered.items.find(id);
        if (found == reordered.items.end() || found->second != item)
          ADD_FAILURE() << "item " << id << " differs when the sections come in another order";
      }
      CloseWithoutSaving();
      ++reordered_;
    }
    WriteFile(path, saved);
  }

  // A copy of the file at source, named stem, opened for editing.
  void OpenCopy(const QString& source, const QString& stem) {
    const QString copy = PathOf(stem + QStringLiteral(".QSD"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(source, copy)) << source.toStdString();
    Open(copy);
    Ui().ClearRecord();
  }

  int checked_ = 0;
  int withImage_ = 0;
  int reordered_ = 0;
};

TEST_F(SavedConfigurationsBuildAlikeTest, EverySavedConfigurationOpensCleanAndBuildsTheSameImage) {
  // The two samples as they are shipped.
  const QStringList samples = QDir(ExamplesFolder()).entryList({QStringLiteral("*.QSD")}, QDir::Files);
  ASSERT_EQ(samples.size(), 2) << samples.join(u',').toStdString();
  for (const QString& sample : samples) {
    OpenCopy(QDir(ExamplesFolder()).filePath(sample), QStringLiteral("Sample"));
    ExpectBuildsAlikeOnceSaved(QStringLiteral("sample ") + sample, QStringLiteral("Sample"));
  }
  // The build cases the tests save.
  for (const auto& [kind, name] : kCases) {
    OpenCopy(PathOf(name), QStringLiteral("Case"));
    ExpectBuildsAlikeOnceSaved(QStringLiteral("build case ") + name, QStringLiteral("Case"));
  }
  // Every facility on, on each model family and each kind of UTC outstation.
  for (const auto& [hardware, firmware] : {std::pair{"Murv", "KX512 ISS 31"},
                                           {"Rask", "KX512 ISS 25"},
                                           {"Vimbo", "KX513 ISS 8"},
                                           {"Vimbo ELV", "KX513 ISS 8"},
                                           {"Pelko", "47514 ISS 6"},
                                           {"Pelko ELV", "47514 ISS 6"}}) {
    for (const auto outstation : {RichCase::kFreestanding, RichCase::kIntegral, RichCase::kSerial}) {
      const RichCase c{hardware, firmware, outstation};
      const QString path = PathOf(QStringLiteral("Rich.QSD"));
      ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, {}, [&c] { SwitchEverythingOn(c); }), 0);
      Open(path);
      Ui().ClearRecord();
      ExpectBuildsAlikeOnceSaved(QStringLiteral("every facility on, %1 on %2, outstation %3")
                                     .arg(QLatin1String(hardware), QLatin1String(firmware))
                                     .arg(int(outstation)),
                                 QStringLiteral("Rich"));
    }
  }
  // The sample moved to each pairing the Administration screen offers, its
  // screens walked with Next.
  QStringList models;
  const std::vector<Pairing> offered = OfferedPairings(models);
  for (const auto& [h, f, firmware] : offered) {
    Gjd& form = OpenSample();
    SwitchTo(form, h, f);
    const bool filled = WalkTheScreensFillingNextStages();
    const QString name =
        QStringLiteral("made on the screen: ") + models[h] + QStringLiteral(" on ") + firmware;
    EXPECT_TRUE(filled) << name.toStdString() << ": a screen still wants data, so the build is refused";
    Ui().ClearRecord();
    ExpectBuildsAlikeOnceSaved(name, QStringLiteral("Switched"));
  }
  EXPECT_EQ(checked_, int(samples.size() + kCases.size() + 18 + offered.size()));
  EXPECT_GT(withImage_, 0);
  std::cout << "[ saved    ] " << checked_ << " configurations opened again clean, " << offered.size()
            << " of them model pairings; " << withImage_ << " built an image, the same before and after; "
            << reordered_ << " reordered files built the same\n";
}

// Saved once the engineer agreed to write over a line the load could not
// read, the configuration opens again with nothing unread and no message, holds
// what the screens showed, and builds the image built right after the save.
TEST_F(SavedConfigurationsBuildAlikeTest, AFileSavedOverAnUnreadLineOpensCleanAndBuildsWhatTheScreensShowed) {
  // Phase C's maximums with a fraction in the third entry.
  QList<QByteArray> lines = ReadFile(CasePath(BuildCase::Clean)).split('\n');
  int phase = -1;
  bool spoilt = false;
  for (QByteArray& line : lines) {
    if (line.startsWith("[")) phase += line.startsWith("[Phase]") ? 1 : 0;
    if (phase != 2 || !line.startsWith("MaxGreens:")) continue;
    QList<QByteArray> entries = line.mid(10).split(',');
    ASSERT_GE(entries.size(), 4);
    entries[2] = entries[2].trimmed() + ".5";
    line = "MaxGreens:" + entries.join(',');
    spoilt = true;
  }
  ASSERT_TRUE(spoilt);
  const QString path = PathOf(QStringLiteral("Mended.QSD"));
  WriteFile(path, lines.join('\n'));
  Ui().AnswerNext(kLoadSuspect, kAnswerOk);
  Open(path);
  ASSERT_EQ(frame_->FrameMode(), 1);
  ASSERT_FALSE(document_.UnreadLines().empty());
  const ByteArray shown = CDPhases::GetPhase(2)->GetMaxGreens();
  Ui().ClearRecord();
  Ui().AnswerNext(kSaveOverQuestion, kAnswerOk);
  Run(CommandId::kFileSave);
  ASSERT_TRUE(Ui().WasShown(kSaveOverQuestion));
  ASSERT_TRUE(document_.UnreadLines().empty()) << "settled by the save";
  Ui().ClearRecord();
  ExpectBuildsAlikeOnceSaved(QStringLiteral("saved over a line"), QStringLiteral("Mended"));
  Open(path);
  EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages()[0].text.toStdString();
  EXPECT_EQ(CDPhases::GetPhase(2)->GetMaxGreens(), shown);
  CloseWithoutSaving();
}

// Every configuration file lying among the tests' files and the samples is a
// valid one and loads with nothing unread and no message. A file kept to
// hold a line the load cannot read would be named here with why.
TEST_F(SavedConfigurationsBuildAlikeTest, EveryConfigurationFileAmongTheTestsFilesLoadsWithNothingUnread) {
  QStringList found;
  for (const QString& folder : {QStringLiteral(JV_FIXTURES), ExamplesFolder()}) {
    QDirIterator files(folder, {QStringLiteral("*.QSD"), QStringLiteral("*.QZP")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) found << files.next();
  }
  ASSERT_GE(found.size(), 2);
  for (const QString& path : found) {
    SCOPED_TRACE(path.toStdString());
    CJyxDoc document;
    Ui().ClearRecord();
    EXPECT_EQ(document.Load(path), kLoadOk);
    EXPECT_TRUE(document.UnreadLines().empty()) << document.UnreadLines()[0].Description().toStdString();
    EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages()[0].text.toStdString();
    document.CloseSource();
  }
  std::cout << "[ files    ] " << found.size() << " configuration files loaded with nothing unread\n";
}

// Every foreign file among the tests' import files (with the conditioning
// file beside it), converted by the import and saved by the document, loads
// with nothing unread and no message.
TEST_F(SavedConfigurationsBuildAlikeTest, EveryImportOfTheTestsFilesSavedLoadsWithNothingUnread) {
  RegisterDocumentImporters();
  const QDir fixtures(QStringLiteral(JV_FIXTURES "/import"));
  const QStringList foreign =
      fixtures.entryList({QStringLiteral("*.ANS"), QStringLiteral("*.DAT")}, QDir::Files);
  ASSERT_FALSE(foreign.isEmpty());
  for (const QString& name : foreign) {
    SCOPED_TRACE(name.toStdString());
    QTemporaryDir folder;
    const QString stem = QFileInfo(name).completeBaseName();
    for (const QString& each : fixtures.entryList({stem + QStringLiteral(".*")}, QDir::Files))
      ASSERT_TRUE(QFile::copy(fixtures.filePath(each), folder.filePath(each)));
    CJyxDoc document;
    // What was imported stays loaded, with errors or warnings in its report too.
    const int imported = document.LoadImportObjects(folder.filePath(name));
    ASSERT_TRUE(imported != kLoadFailed && imported != CJyxDoc::kImportAbandoned) << imported;
    const QString saved = folder.filePath(QStringLiteral("Imported.QSD"));
    ASSERT_EQ(document.SaveAs(saved), 0);
    document.CloseSource();
    Ui().ClearRecord();
    EXPECT_EQ(document.Load(saved), kLoadOk);
    EXPECT_TRUE(document.UnreadLines().empty()) << document.UnreadLines()[0].Description().toStdString();
    EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages()[0].text.toStdString();
    document.CloseSource();
  }
  CJyxDoc::SetImporterMaker({});
}

}  // namespace

// The sample switched to a Pelko on 47514 ISS 3 on the Administration screen,
// its screens walked and saved, kept in a package (".QZP") with nothing else:
// with nothing open, every Compile command that saves the configuration
// chosen as that package saves it back into the package, the image the build
// made included, wherever the package lies. No save fails, nothing is written
// beside the package, and the package reopened holds the source as saved with
// the image built from it.
TEST_F(SavedConfigurationsBuildAlikeTest, ACompileOfAChosenPackageSavesTheConfigurationBackIntoIt) {
  constexpr int kAllocationNotSaved = 40515;
  constexpr int kAllocationDone = 40532;
  constexpr int kCompileDone = 41569;
  constexpr int kTranslateDone = 40513;
  constexpr int kAllocationNotSavedAll = 40516;
  constexpr int kBuildAllDone = 40517;
  {
    Gjd& form = OpenSample();
    SwitchTo(form, List(form, Gjd::kHardwareId).findText(QStringLiteral("Pelko")), 0);
    ASSERT_EQ(CDConfigGeneral::GetPointer()->GetConType(), QStringLiteral("47514 ISS 3"));
    ASSERT_TRUE(WalkTheScreensFillingNextStages());
    ASSERT_EQ(commands_->OnFileSave(), 1);
    CloseWithoutSaving();
  }
  const QString switched = PathOf(QStringLiteral("Switched.QSD"));
  struct Row {
    const char* name;
    int command;
    std::vector<std::pair<int, int>> answers;
    std::vector<int> shown;
  };
  // One after the other on the same package: the translation takes the
  // conditioning the compile before it put into the package.
  const Row rows[] = {
      {"Compile > I/O",
       CommandId::kCompileIo,
       {{kAskOptimise, kAnswerNo}, {kAllocationNotSaved, kAnswerYes}},
       {kAskOptimise, kAllocationNotSaved, kAllocationDone}},
      {"Compile > Conditioning", CommandId::kCompileConditioning, {}, {kCompileDone}},
      {"Compile > Translation", CommandId::kCompileTranslation, {}, {kTranslateDone}},
      {"Compile > All",
       CommandId::kCompileAll,
       {{kAskOptimise, kAnswerNo}, {kAllocationNotSavedAll, kAnswerYes}},
       {kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}},
  };
  // The package as Compile > All of the saved source in the data folder makes
  // it; the source then goes, and the package stands alone, in the data
  // folder or moved to a folder of its own.
  const QString built = DataFile(QStringLiteral("Packed.QZP"));
  const QStringList packedOnly{QStringLiteral("Packed.QZP")};
  for (const QString& folder : {data_.path(), folder_.path() + QStringLiteral("/packages")}) {
    SCOPED_TRACE(folder.toStdString());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString package = folder + QStringLiteral("/Packed.QZP");
    {
      const QString source = DataFile(QStringLiteral("Packed.QSD"));
      ASSERT_TRUE(QFile::copy(switched, source));
      Ui().ClearRecord();
      Ui().AnswerNext(kAskOptimise, kAnswerNo);
      Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
      RunOn(CommandId::kCompileAll, source);
      ASSERT_TRUE(Ui().WasShown(kBuildAllDone));
      ASSERT_TRUE(QFile::remove(source));
      if (package != built) ASSERT_TRUE(QFile::rename(built, package));
    }
    // The configuration's source, image and record.
    const auto packedFiles = [](const QString& in) {
      return QDir(in).entryList(
          {QStringLiteral("Packed.QZP"), QStringLiteral("Packed.QSD"), QStringLiteral("Packed.QSB"),
           QStringLiteral("Packed.QBN"), QStringLiteral("Packed.QBR"), QStringLiteral("Packed.zip")},
          QDir::Files | QDir::Hidden);
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      Ui().ClearRecord();
      for (const auto& [question, answer] : row.answers) Ui().AnswerNext(question, answer);
      RunOn(row.command, package);
      std::vector<int> shown;
      for (const MessageRequest& message : Ui().Messages()) shown.push_back(message.stringId);
      EXPECT_EQ(shown, row.shown);
      EXPECT_EQ(frame_->FrameMode(), 0);
      EXPECT_EQ(packedFiles(folder), packedOnly);
      if (package != built) {
        EXPECT_EQ(packedFiles(data_.path()), QStringList());
      }
      auto zip = DotQZPFile::OpenOrCreate(package, false);
      ASSERT_TRUE(zip);
      ASSERT_EQ(document_.Load(zip->GetSourceFilename()), 0) << "the saved source, whole";
      const std::uint32_t named = static_cast<std::uint32_t>(CDConfigGeneral::GetPointer()->GetPromCrc());
      document_.CloseSource();
      const QString image = zip->GetPromImageFilename();
      CIPromDoc packed;
      ASSERT_EQ(packed.Load(image), 0);
      // (The I/O allocation builds no image: the source keeps what it named.)
      if (row.command != CommandId::kCompileIo) {
        EXPECT_EQ(packed.StoredChecksum(), named) << "the source saved names the image packed with it";
      }
      packed.Reset();
      if (row.command == CommandId::kCompileAll) {
        EXPECT_EQ(ImageRecord::Compare(image, zip->GetSourceFilename()), ImageRecord::BuiltFrom::ThisSource);
      }
      zip->CloseWithoutSave();
    }
  }
}
