#include "datamodel/BaseDoc.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <limits>

#include "datamodel/ConfigCrc.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "foundation/DotQZPFile.h"
#include "foundation/FileError.h"
#include "foundation/FileFailure.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "foundation/UnicodeFile.h"

namespace {

std::function<void()>& FileNewHandler() {
  static std::function<void()> handler;
  return handler;
}

void Developer(const char* text) { ShowDeveloperText(QString::fromLatin1(text)); }

CBaseDoc*& CurrentDocument() {
  static CBaseDoc* document = nullptr;
  return document;
}

// "Lines of this configuration could not be read as they stand..."
constexpr int kUnreadLinesText = 93200;

// The lines of one section as its object reads them: counted for the record
// of what the load could not read, and each line the object read (the record
// did not name it) kept by what it stands for, so that a field given twice in
// the section is named (the value given last is held).
class SectionLines final : public TextLineFile {
 public:
  SectionLines(PlainTextFile& file, UnreadLineLog& log, const CDConfigItem& object, qint64 headerLine)
      : m_file(file), m_log(log), m_object(object), m_number(headerLine) {}
  bool ReadString(QString& line) override {
    Settle();
    if (!m_file.ReadString(line)) return false;
    m_log.SetLineNumber(++m_number);
    m_current = line;
    m_currentNumber = m_number;
    return true;
  }
  void WriteString(const QString& text) override { m_file.WriteString(text); }
  bool AtEndOfFile() const override { return m_file.AtEndOfFile(); }
  // The object has read the section: its last line is done with, and what
  // it left is no field it read.
  void Finish() {
    Settle();
    m_tracking = false;
  }

 private:
  struct Given {
    QString line;
    qint64 number = 0;
  };
  // The line read last is done with once the next is asked for.
  void Settle() {
    if (m_currentNumber == 0) return;
    const qint64 number = m_currentNumber;
    m_currentNumber = 0;
    if (!m_tracking || m_log.NotedLineBeingRead() || m_log.PassedOverLineBeingRead()) return;
    // A matrix block's rows stand for their row in that block.
    if (m_current.contains(CDConfigItem::kStartOfArray)) {
      ++m_block;
      m_inBlock = true;
      return;
    }
    if (m_current.contains(CDConfigItem::kEndOfArray)) {
      m_inBlock = false;
      return;
    }
    const QString identity =
        m_inBlock ? QString::number(m_block) + u'\x1f' + CDConfigItem::KeyOf(m_current).toUpper()
                  : m_object.LineIdentity(m_current);
    if (identity.isEmpty()) return;
    auto given = m_given.find(identity);
    if (given == m_given.end()) {
      m_given.insert(identity, {m_current, number});
      return;
    }
    const QString key = CDConfigItem::KeyOf(given->line);
    m_log.NoteEarlier(UnreadCause::Repeated, given->number, given->line, key,
                      {given->line.mid(key.size()).trimmed()});
    *given = {m_current, number};
  }

  PlainTextFile& m_file;
  UnreadLineLog& m_log;
  const CDConfigItem& m_object;
  qint64 m_number;
  QString m_current;
  qint64 m_currentNumber = 0;
  int m_block = 0;
  bool m_inBlock = false;
  bool m_tracking = true;
  QHash<QString, Given> m_given;
};

// Part of a file read as a device: the bytes from start up to end, after a
// byte-order mark when the file is UTF-8, so that a configuration file made
// on it reads them as the whole file's reader did.
class FileSlice final : public QIODevice {
 public:
  FileSlice(QIODevice& file, qint64 start, qint64 end, bool marked)
      : m_file(file), m_start(start), m_end(std::max(start, end)), m_mark(marked ? 3 : 0) {}
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 most) override {
    static const char kMark[] = "\xEF\xBB\xBF";
    qint64 done = 0;
    while (done < most && m_at < m_mark) data[done++] = kMark[m_at++];
    const qint64 from = m_start + (m_at - m_mark);
    const qint64 wanted = std::min<qint64>(most - done, m_end - from);
    if (wanted <= 0) return done;
    if (!m_file.seek(from)) return done > 0 ? done : -1;
    const qint64 got = m_file.read(data + done, wanted);
    if (got < 0) return done > 0 ? done : -1;
    m_at += got;
    return done + got;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QIODevice& m_file;
  qint64 m_start;
  qint64 m_end;
  qint64 m_mark;
  qint64 m_at = 0;
};

// A line outside the sections the program reads that starts a section of its
// own: "[I/O]", "[Site Data]:" and the like.
bool IsSectionHeaderLine(const QString& line) {
  return line.size() >= 3 && line.startsWith(u'[') &&
         (line.endsWith(u']') || line.endsWith(QLatin1String("]:")));
}

constexpr int kNotConfiguration = 91202;     // "%s is not a configuration file."
constexpr int kPackageEmpty = 93058;         // "The package %s is empty."
constexpr int kPackageNotZip = 93059;        // "The package %s is not a zip archive."
constexpr int kPackageDamaged = 93060;       // "The package %s is cut short or damaged: ..."
constexpr int kPackageNoSource = 93061;      // "The package %s holds no configuration (.QSD) member."
constexpr int kPackageUnsafeMember = 93062;  // "The package %s holds a member that was refused as unsafe: %s"
constexpr int kPackageTooLarge = 93063;  // "The package %s holds a member that is too large to unpack: %s"
constexpr int kEmptyFile = 91203;        // "%s is empty."
// "%s is not a configuration file: its only line has no line end."
constexpr int kNoLineEnd = 91205;
// "%s is not a configuration file: its lines end with a carriage return alone, ..."
constexpr int kCarriageReturnsOnly = 91206;

// Why a package did not open: the file is missing or unreadable, or it is no package.
QString PackageFailureCause(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return FileFailureLine(path, FileError::FileNotFound, ENOENT);
  if (!info.isReadable()) return FileFailureLine(path, FileError::AccessDenied, EACCES);
  // Which of a package's causes holds.
  QString member;
  switch (ZipFile::Diagnose(path, QStringLiteral("QSD"), member)) {
    case ZipFile::kEmptyFile: return FormatText(LoadText(kPackageEmpty), {path});
    case ZipFile::kNotZip: return FormatText(LoadText(kPackageNotZip), {path});
    case ZipFile::kDamaged: return FormatText(LoadText(kPackageDamaged), {path});
    case ZipFile::kTooLarge: return FormatText(LoadText(kPackageTooLarge), {path, member});
    case ZipFile::kUnsafeMember: return FormatText(LoadText(kPackageUnsafeMember), {path, member});
    case ZipFile::kNoMember: return FormatText(LoadText(kPackageNoSource), {path});
    default: return FormatText(LoadText(kNotConfiguration), {path});
  }
}

}  // namespace

CBaseDoc::CBaseDoc() { CurrentDocument() = this; }

CBaseDoc::~CBaseDoc() {
  if (CurrentDocument() == this) CurrentDocument() = nullptr;
}

CBaseDoc* CBaseDoc::Current() { return CurrentDocument(); }

void CBaseDoc::SetFileNewHandler(std::function<void()> handler) { FileNewHandler() = std::move(handler); }

QString CBaseDoc::GetInUseMarker() {
  CDToolOptions* options = CDToolOptions::GetInstance();
  return options != nullptr ? options->GetCurrentEdit() : QString();
}

void CBaseDoc::SetInUseMarker(const QString& path) {
  if (CDToolOptions* options = CDToolOptions::GetInstance()) options->SetCurrentEdit(path);
}

bool CBaseDoc::IsPackagePath(const QString& path) {
  return path.endsWith(QStringLiteral(".QZP"), Qt::CaseInsensitive);
}

std::unique_ptr<PlainTextFile> CBaseDoc::MakeFile() const {
  std::unique_ptr<PlainTextFile> file;
  if (unicode_ != 0)
    file = std::make_unique<CUnicodeFile>();
  else
    file = std::make_unique<PlainTextFile>();
  // What a configuration holds is read whole: a line longer than a read
  // delivers at once (a report line, a free text) cut in two would no longer
  // be what the checksum covers, and a save would write it back as two lines.
  file->SetWholeLines(true);
  return file;
}

int CBaseDoc::Load(const QString& path) {
  WaitCursor wait;
  std::unique_ptr<DotQZPFile> package;
  QString sourcePath = path;
  int result = kLoadOk;
  bool readable = true;
  unreadSections_.clear();
  unreadLines_.Clear();
  lastFailureCause_.clear();
  const bool claimedPackage = IsPackagePath(path) && inUse_ != 0 && GetInUseMarker() == path;
  if (IsPackagePath(path)) {
    // A package is read through its unpacked source member; a package that
    // does not open is a failed load, never read as text.
    try {
      package = DotQZPFile::OpenOrCreate(path, false);
      if (package != nullptr) sourcePath = package->GetSourceFilename();
    } catch (const std::exception& error) {
      ShowDeveloperText(QString::fromUtf8(error.what()));
      package.reset();
    }
    if (package == nullptr) {
      result = kLoadFailed;
      readable = false;
      lastFailureCause_ = PackageFailureCause(path);
    }
  }
  if (readable) {
    sourcePath_ = sourcePath;
    std::unique_ptr<PlainTextFile> file = MakeFile();
    int cause = FileError::Generic;
    if (!file->Open(sourcePath_, PlainTextFile::modeRead, &cause)) {
      Developer("Unable to open source file in CJyxDoc::Load");
      lastFailureCause_ = FileFailureLine(path, cause, file->OpenOsError());
      result = cause;
    } else if (ReadSections(*file, result)) {
      file->Close();
      // The lines left out are named while the objects they were read into
      // are those of the file, and told once.
      NameUnreadLines(unreadLines_);
      if (!unreadLines_.IsEmpty())
        ShowComposedMessage(kUnreadLinesText, UnreadLinesMessage(unreadLines_), MessageIcon::Warning);
      if (knownSections_ == 0) {
        // Nothing of a configuration was found: it must never open as an
        // empty one, which a save would then write over the file.
        lastFailureCause_ = FormatText(LoadText(NoConfigurationCause()), {path});
        CloseSource();
        result = kLoadFailed;
      } else if (CreateMandatoryObjects()) {
        CloseSource();
        result = kLoadFailed;
      } else {
        result = TestChecksum();
        // Marks an earlier version set on a file changed outside it go once the
        // checksum has been tested with them: the screens judge the file's
        // values at every build instead.
        if (CDScreenNav* navigator = CDScreenNav::GetPointer()) navigator->DropChangedOutsideMarks();
      }
    }
  }
  if (package != nullptr) {
    try {
      package->CloseWithoutSave();
    } catch (const std::exception& error) {
      ShowDeveloperText(QString::fromUtf8(error.what()));
    }
    // The claim this document made on the package moves to the source member
    // it holds, which the close releases (none after a failed load): left on
    // the package it would stay, and the next opening would be taken for
    // another session's. Another session's claim is left alone.
    if (claimedPackage) {
      inUse_ = sourcePath_.isEmpty() ? 0 : 1;
      SetInUseMarker(sourcePath_.isEmpty() ? QStringLiteral("BLANK") : sourcePath_);
    }
  }
  return result;
}

bool CBaseDoc::ReadSections(PlainTextFile& plainFile, int& result, QIODevice* held) {
  const UnreadLineLog::Scope recording(unreadLines_);
  std::vector<SectionPlace> places;
  try {
    if (!FindSections(plainFile, places)) return true;
  } catch (const FileError& error) {
    // A file that cannot be read to its end is a failed load: what was read
    // must not pass for the whole configuration.
    Developer("CFileException in CJyxDoc::Load");
    lastFailureCause_ = FileFailureLine(plainFile.GetFilePath(), error.Cause(), error.OsError());
    plainFile.Close();
    CloseSource();
    result = kLoadFailed;
    return false;
  }
  const bool utf8 = [&plainFile] {
    const auto* unicode = dynamic_cast<const CUnicodeFile*>(&plainFile);
    return unicode != nullptr && unicode->IsUtf8();
  }();
  const QString path = plainFile.GetFilePath();
  plainFile.Close();
  // The sections are read in the order the program saves them, each kind's
  // in file order: whatever a section's reading depends on (the hardware,
  // the phases, stages and streams, the site data) is then known before its
  // lines are mapped, as in a file the program wrote.
  std::stable_sort(places.begin(), places.end(),
                   [](const SectionPlace& a, const SectionPlace& b) { return a.order < b.order; });
  QFile file(path);
  QIODevice& source = held != nullptr ? *held : static_cast<QIODevice&>(file);
  if (!places.empty() && held == nullptr && !file.open(QIODevice::ReadOnly)) {
    Developer("CFileException in CJyxDoc::Load");
    lastFailureCause_ = FileFailureLine(path, FileError::Generic, 0);
    CloseSource();
    result = kLoadFailed;
    return false;
  }
  for (const SectionPlace& place : places) {
    const auto entry = headerMap_.constFind(place.header);
    CDConfigItem* object = entry == headerMap_.constEnd() ? nullptr : entry.value()();
    if (object == nullptr) {
      Developer("Unable to create Object in CJyxDoc::Load");
      CloseSource();
      result = kLoadFailed;
      return false;
    }
    FileSlice slice(source, place.bodyStart, place.bodyEnd, utf8);
    slice.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    std::unique_ptr<PlainTextFile> body = MakeFile();
    body->OpenDevice(&slice, PlainTextFile::modeRead);
    SectionLines lines(*body, unreadLines_, *object, place.headerLine);
    unreadLines_.BeginSection(place.header, object);
    try {
      const int loaded = object->Load(lines);
      lines.Finish();
      if (loaded != 0) Developer("Unable to load Object in CJyxDoc::Load");
      // An object that stopped on a line it could not read leaves the rest
      // of its section unread: those lines are named. One that ended well
      // leaves what the file format has it pass over (the LSLS section of a
      // model without LSLS cards).
      QString rest;
      while (lines.ReadString(rest))
        if (loaded != 0 && !CDConfigItem::IsEndOfObject(rest)) CDConfigItem::NoteUnknownLine(rest);
    } catch (const FileError& error) {
      Developer("CFileException in CJyxDoc::Load");
      lastFailureCause_ = FileFailureLine(path, error.Cause(), error.OsError());
      unreadLines_.EndSection();
      CloseSource();
      result = kLoadFailed;
      return false;
    }
    unreadLines_.EndSection();
    body->Close();
  }
  // The lists of one entry a phase, stage or stream are as long as the file's
  // phases, stages and streams now.
  unreadLines_.CheckExpectedEntries();
  return true;
}

bool CBaseDoc::FindSections(PlainTextFile& plainFile, std::vector<SectionPlace>& places) {
  QString line;
  qint64 number = 0;
  // A section no object reads is kept line by line up to the next header,
  // end-of-object lines and all: where its own reader would end it is not
  // known here, so every line of it is written back as it was read.
  enum class Where { BeforeSections, InSection, InUnreadSection, BetweenSections };
  Where where = Where::BeforeSections;
  SectionPlace current;
  QString lastHeader;
  knownSections_ = 0;
  anyText_ = false;
  anyRead_ = false;
  refused_ = false;
  carriageReturn_ = false;
  metLineFeed_ = false;
  // Until a line feed is met, a carriage return in what was read tells a
  // text whose lines end in carriage returns alone.
  const auto noteRead = [&] {
    anyRead_ = anyRead_ || !line.isEmpty();
    if (!carriageReturn_ && !plainFile.MetLineFeed()) carriageReturn_ = line.contains(u'\r');
  };
  const auto endSection = [&](qint64 end) {
    current.bodyEnd = end;
    places.push_back(current);
    where = Where::BetweenSections;
  };
  for (;;) {
    const qint64 before = plainFile.GetPosition();
    if (!plainFile.ReadString(line)) {
      if (plainFile.AtEndOfFile()) {
        // What is left holds the last line, which had no line end.
        noteRead();
        metLineFeed_ = plainFile.MetLineFeed();
        if (where == Where::InSection) endSection(plainFile.GetPosition());
        return true;
      }
      // Bytes the file refused end the section they stand in, as the end of
      // the file would; reading goes on after them.
      refused_ = true;
      if (where == Where::InSection) endSection(before);
      continue;
    }
    ++number;
    anyRead_ = true;
    noteRead();
    if (!line.trimmed().isEmpty()) anyText_ = true;
    if (where == Where::InSection) {
      // A section ends at its end-of-object line, whatever lines stand
      // before it (its object reads them, or names them).
      if (CDConfigItem::IsEndOfObject(line)) endSection(plainFile.GetPosition());
      continue;
    }
    if (headerMap_.contains(line)) {
      ++knownSections_;
      current = SectionPlace{line, readOrder_.value(line, std::numeric_limits<int>::max()), number,
                             plainFile.GetPosition(), 0};
      lastHeader = line;
      where = Where::InSection;
      continue;
    }
    Developer("Unable to identify source object in CJyxDoc::Load, Ignored");
    if (IsSectionHeaderLine(line)) {
      unreadSections_.push_back({line});
      where = Where::InUnreadSection;
    } else if (where == Where::InUnreadSection) {
      unreadSections_.back().append(line);
    } else if (where == Where::BetweenSections && !line.trimmed().isEmpty()) {
      // A line after a section's end and before the next header belongs to
      // no section: nothing reads it, and a save would drop it. Blank lines
      // between sections, and text before the first, are passed over as the
      // file format has them.
      unreadLines_.NoteOutside(number, line, lastHeader);
    }
  }
}

int CBaseDoc::NoConfigurationCause() const {
  if (!anyRead_ && !refused_) return kEmptyFile;
  // No line could be read as a line: the file holds text but no line feed.
  if (!metLineFeed_ && !refused_) return carriageReturn_ ? kCarriageReturnsOnly : kNoLineEnd;
  if (anyText_ || refused_) return kNotConfiguration;
  return kEmptyFile;  // nothing but blank lines
}

int CBaseDoc::TestChecksum() {
  std::uint8_t calculated = 0;
  CalculateCrc(&calculated);
  CDConfigCrc* checksum = CDConfigCrc::GetPointer();
  if (checksum == nullptr) {
    Developer("No CDConfigCrc object in CJyxDoc::Load");
    return kLoadFailed;
  }
  std::uint8_t stored = 0;
  if (!checksum->GetCrc(&stored)) {
    Developer("File CRC Invalid in CJyxDoc::Load");
    return kLoadChecksumSuspect;
  }
  if (stored != calculated) {
    ShowDeveloperText(FormatText(QStringLiteral("File CRC (%d), Calculated CRC (%d)\nError in CJyxDoc::Load"),
                                 {stored, calculated}));
    return kLoadChecksumSuspect;
  }
  return kLoadOk;
}

int CBaseDoc::Save() { return SaveTo(sourcePath_); }

int CBaseDoc::SaveAs(const QString& path) {
  if (path.isEmpty()) return Save();
  const int result = SaveTo(path);
  if (result == 0) {
    sourcePath_ = path;
    inUse_ = 1;
    SetInUseMarker(path);
  }
  return result;
}

int CBaseDoc::SaveTo(const QString& path) {
  WaitCursor wait;
  std::unique_ptr<PlainTextFile> file = MakeFile();
  int cause = FileError::Generic;
  lastFailureCause_.clear();
  if (!file->Open(path, PlainTextFile::modeCreate | PlainTextFile::modeWrite, &cause)) {
    Developer("Unable to open/create source file in CJyxDoc::Save");
    lastFailureCause_ = FileFailureLine(path, cause, file->OpenOsError());
    return cause;
  }
  // The file is written to a temporary file and put in place only when
  // everything was written: a failed save leaves the old file as it was.
  int result = SaveObjects(*file);
  if (result == 0) {
    try {
      file->Commit();
    } catch (const FileError& error) {
      ShowDeveloperText(QStringLiteral("CFileException in CJyxDoc::Save"));
      result = error.Cause() != 0 ? error.Cause() : 1;
      lastFailureCause_ = FileFailureLine(path, error.Cause(), error.OsError());
    }
  } else {
    lastFailureCause_ = FileFailureLine(path, result);
  }
  file->Close();
  return result;
}

int CBaseDoc::SaveObjects(PlainTextFile& file) {
  // The screens the site's facilities offer, as the checksum pass below and a
  // load settle them, before the navigator is written: the first save after
  // an import wrote the navigator the import left, and the file reopened
  // saved another one.
  if (CDSiteData* site = CDSiteData::GetPointer()) site->UpdateScreenNav();
  const ItemVisitor save = [&file](CDConfigItem& object) { return object.Save(file); };
  if (const int result = VisitAll(collectionList_, save)) return result;
  if (const int result = VisitAll(singletonList_, save)) return result;
  if (const int result = SaveUnreadSections(file)) return result;
  std::uint8_t crc = 0;
  CalculateCrc(&crc);
  CDConfigCrc* checksum = CDConfigCrc::GetPointer();
  if (checksum == nullptr) {
    Developer("No CDConfigCrc object in CJyxDoc::Save");
    return 1;
  }
  checksum->SetCrc(&crc);
  return checksum->Save(file);
}

int CBaseDoc::SaveUnreadSections(PlainTextFile& file) const {
  try {
    for (const QStringList& section : unreadSections_) {
      for (const QString& line : section) file.WriteString(line + u'\n');
    }
  } catch (const FileError& error) {
    Developer("CFileException in CJyxDoc::Save");
    return error.Cause() != 0 ? error.Cause() : 1;
  }
  return 0;
}

QStringList CBaseDoc::UnreadSectionHeaders() const {
  QStringList headers;
  for (const QStringList& section : unreadSections_) {
    if (!headers.contains(section.first())) headers.append(section.first());
  }
  return headers;
}

int CBaseDoc::VisitAll(const std::vector<VisitFunction>& list, const ItemVisitor& visitor) {
  for (VisitFunction visit : list) {
    if (const int result = visit(visitor)) return result;
  }
  return 0;
}

bool CBaseDoc::CalculateCrc(std::uint8_t* crc) {
  *crc = 0;
  const ItemVisitor add = [crc](CDConfigItem& object) {
    object.CalculateCrc(crc);
    return 0;
  };
  VisitAll(collectionList_, add);
  VisitAll(singletonList_, add);
  return false;
}

bool CBaseDoc::CreateMandatoryObjects() {
  for (CreateFunction create : mandatoryList_) {
    if (create() == nullptr) {
      Developer("Unable to create Mandatory object in CJyxDoc::CreateMandatoryObjects");
      return true;
    }
  }
  return false;
}

void CBaseDoc::CloseSource() {
  for (ReleaseFunction release : deleteList_) release();
  unreadSections_.clear();
  unreadLines_.Clear();
  // Only a marker that still names this file is released: another copy of
  // the program may have claimed a different file since.
  if (inUse_ != 0 && !sourcePath_.isEmpty() && GetInUseMarker() == sourcePath_) {
    SetInUseMarker(QStringLiteral("BLANK"));
  }
  inUse_ = 0;
  sourcePath_.clear();
  if (FileNewHandler()) FileNewHandler()();
}

QByteArray CBaseDoc::SavedText() {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  std::unique_ptr<PlainTextFile> file = MakeFile();
  if (!file->OpenDevice(&buffer, PlainTextFile::modeCreate | PlainTextFile::modeWrite)) return {};
  try {
    const int result = SaveObjects(*file);
    file->Close();
    if (result != 0) return {};
  } catch (const FileError&) {
    return {};
  }
  return buffer.data();
}

int CBaseDoc::RestoreText(const QByteArray& text) {
  WaitCursor wait;
  for (ReleaseFunction release : deleteList_) release();
  std::vector<QStringList> keptSections = std::move(unreadSections_);
  UnreadLineLog keptLines = std::move(unreadLines_);
  unreadSections_.clear();
  unreadLines_.Clear();
  QBuffer buffer;
  buffer.setData(text);
  buffer.open(QIODevice::ReadOnly);
  std::unique_ptr<PlainTextFile> file = MakeFile();
  int result = kLoadOk;
  bool read = file->OpenDevice(&buffer, PlainTextFile::modeRead);
  if (read) {
    read = ReadSections(*file, result, &buffer);
    file->Close();
  }
  unreadSections_ = std::move(keptSections);
  unreadLines_ = std::move(keptLines);
  if (!read || knownSections_ == 0 || CreateMandatoryObjects()) return kLoadFailed;
  return kLoadOk;
}
