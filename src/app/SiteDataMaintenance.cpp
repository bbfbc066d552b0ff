/*
 * Archives, recovers and deletes chosen files, and shows the issue history. The three file
 * commands share one path: a Selection is filled, the user may drop names from it, the image
 * records are added, and only then is the disk changed. Archive and recover also settle a
 * destination before copying name by name, and archive offers to delete its sources only after the
 * copies have been compared with them. A Words table supplies the differing prompts. The file-wide
 * hooks g_dateAsker and g_fileCopier, when set, replace the date dialog and the copy routine for
 * all instances.
 */
#include "app/SiteDataMaintenance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/ArchiveDateDialog.h"
#include "app/CommandIds.h"
#include "app/FileCommands.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/NameReason.h"
#include "forms/framework/EditMode.h"
#include "foundation/SaveFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "prom/ImageRecord.h"

namespace {

// String numbers of the maintenance commands.
enum : int {
  kTooManySelected = 40065,
  kArchiveToDefault = 40066,
  kTooManyToArchive = 40182,
  kArchiveExists = 40183,
  kArchiveCopyFailed = 40184,
  kNoArchiveCopy = 40185,
  kDeleteArchived = 40186,
  kArchiveList = 40187,
  kDestinationIssue = 40188,
  kSourceIssue = 40189,
  kDestinationIssueMissing = 40190,
  kSourceIssueMissing = 40191,
  kRecoverToDefault = 40192,
  kSelectToArchive = 40193,
  kArchiveDestination = 40194,
  kRecoverDestination = 40195,
  kSelectToRecover = 40196,
  kRecoverExists = 40197,
  kRecoverCopyFailed = 40198,
  kNotDeleted = 40199,
  kSelectToDelete = 40200,
  kDeleteWord = 40201,
  kRecoverWord = 40202,
  kArchiveWord = 40203,
  kBadDate = 40218,
  kNothingOlder = 40219,
  kArchiveDone = 40223,
  kDeleteDone = 40224,
  kRecoverDone = 40225,
  kSizeMismatch = 40234,
  kCopying = 42063,
  kSameFile = 91401,
  kAllFiles = 42485,
  kViewIssueHistory = 32889,
};

// Names a line in the archive confirmation list.
constexpr int kNamesPerLine = 5;

SiteDataMaintenance::DateAsker g_dateAsker;
SiteDataMaintenance::FileCopier g_fileCopier;

// An empty folder stays empty, since adding a separator would turn a bare name into a path from
// the root. "C:/data" becomes "C:/data/", and a folder that already ends in "/" is not given a
// second one.
QString WithSeparator(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

CDToolOptions& Options() { return *CDToolOptions::GetInstance(); }

// Label and pattern each end with a bar; ChooseByHand adds the one further bar that ends the whole
// filter list.
QString AllFilesFilter() { return LoadText(kAllFiles) + QStringLiteral(" (*.*)|*.*|"); }

// True when both paths lead to one file: copying it onto itself and then
// deleting the "original" would lose it.
bool IsSameFile(const QString& source, const QString& destination) {
  // The canonical path resolves links and relative parts, so two spellings of one file compare
  // equal. It is empty for a file that does not exist, hence the test: two missing files must not
  // count as the same one.
  const QString a = QFileInfo(source).canonicalFilePath();
  return !a.isEmpty() && a == QFileInfo(destination).canonicalFilePath();
}

// The record of what an image was built from goes wherever its image goes:
// without it the image would be judged by the file times, or asked about.
bool IsImageName(const QString& name) {
  return QFileInfo(name).suffix().compare(QLatin1String("QBN"), Qt::CaseInsensitive) == 0;
}

// Only the file name is kept, so that the callers can look for the record in the source folder as
// well as in the destination.
QString RecordNameOf(const QString& imageName) {
  return QFileInfo(ImageRecord::PathOf(imageName)).fileName();
}

}  // namespace

// The texts that make one of the three file commands.
struct SiteDataMaintenance::Words {
  // The fields are filled by position in ArchiveWords, RecoverWords and DeleteWords, so a change
  // of their order has to be made there too.
  int selectTitle;
  int okWord;
  // Shown directly after the default folder's path, so the text must read on from it.
  int defaultQuestion;  // 0: no destination to choose
  int browseTitle;
  // Follows the path of the existing file and is itself followed by the two issue texts.
  int existsQuestion;
  MessageIcon existsIcon;
  bool chooseInArchive;  // the files are chosen in the archive folder, else in the data folder
};

// ---------------------------------------------------------------- selection

int SiteDataMaintenance::Selection::UsedLength() const {
  // For the folder "C:/data" and the name "A.QSD" this gives 7 + 1 + 5 + 1 = 14; Fits then adds
  // one more for the empty name that ends the list.
  int used = folder.size() + 1;
  for (const QString& name : names) used += name.size() + 1;
  return used;
}

QString SiteDataMaintenance::Selection::PathOf(const QString& name) const {
  return WithSeparator(folder) + name;
}

void SiteDataMaintenance::Selection::TakeImageRecords() {
  // The loop runs over a copy because names grows inside it. Records are appended at the end, and
  // one that the user chose along with its image is not added twice.
  const QStringList chosen = names;
  for (const QString& name : chosen) {
    if (!IsImageName(name)) continue;
    const QString record = RecordNameOf(name);
    if (!names.contains(record) && QFileInfo(PathOf(record)).isFile()) names << record;
  }
}

// Call it after TakeImageRecords: only then does an image without its record in names mean that no
// record lay beside the source. Otherwise a record that was merely not chosen would be removed at
// the destination.
void SiteDataMaintenance::Selection::DropStaleRecords(const QString& destination) const {
  for (const QString& name : names) {
    if (!IsImageName(name)) continue;
    const QString record = RecordNameOf(name);
    // The result is ignored because usually there may be no such record to remove, which is no
    // error.
    if (!names.contains(record)) QFile::remove(WithSeparator(destination) + record);
  }
}

std::optional<QDate> SiteDataMaintenance::ParseCutOffDate(const QString& text) {
  // The two separators need not be alike, so "5/3-24" is read as well. A year of one or three
  // digits does not match.
  static const QRegularExpression pattern(
      QStringLiteral("^\\s*(\\d{1,2})[\\\\/.\\-](\\d{1,2})[\\\\/.\\-](\\d{2}|\\d{4})\\s*$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const int day = match.captured(1).toInt();
  const int month = match.captured(2).toInt();
  int year = match.captured(3).toInt();
  // The number of digits typed decides, not the value: "29" becomes 2029 and "30" becomes 1930,
  // while a year typed with four digits is taken as it stands.
  if (match.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
  const QDate date(year, month, day);
  // The pattern checks digits only; a day that the calendar lacks, such as 31/2/2024, is turned
  // away here.
  if (!date.isValid()) return std::nullopt;
  return date;
}

SiteDataMaintenance::DateSelection SiteDataMaintenance::SelectOlderThan(const QString& folder,
                                                                        const QDate& cutOff) {
  DateSelection result;
  result.selection.folder = folder;
  // The cut-off day itself is not included: a file changed at 23:59 the evening before is
  // selected, one changed at 00:00 on the day is not.
  const QDateTime startOfDay = cutOff.startOfDay();
  // Name order: the order in which the original's file system listed a folder.
  const QFileInfoList files = QDir(folder).entryInfoList(
      {QStringLiteral("*.QSD")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) {
    // Set before the date test, so that the caller can tell a folder without source files from one
    // where all of them are too new.
    result.anySourceFile = true;
    if (file.lastModified() >= startOfDay) continue;
    // The 2 stands for the name's own NUL and the closing empty name. With 480 characters used, a
    // name of 17 gives 499 and is taken, one of 18 gives 500 and ends the search, so each name
    // taken leaves a selection that passes Fits.
    if (file.fileName().size() + result.selection.UsedLength() + 2 >= Selection::kBufferSize) {
      result.cutShort = true;
      // Stopping here, rather than trying shorter names further on, keeps the selection an
      // unbroken run from the start of the name order.
      break;
    }
    result.selection.names << file.fileName();
  }
  return result;
}

QString SiteDataMaintenance::ArchiveListText(const Selection& selection) {
  QString text = LoadText(kArchiveList) + selection.folder + QStringLiteral("\n\n");
  // The index counts from 0, so i = 4 gives 5 % 5 == 0 and the line breaks after the fifth name.
  for (int i = 0; i < selection.names.size(); ++i)
    text +=
        selection.names[i] + ((i + 1) % kNamesPerLine == 0 ? QStringLiteral("\n") : QStringLiteral(",   "));
  return text;
}

void SiteDataMaintenance::SetDateAsker(DateAsker asker) { g_dateAsker = std::move(asker); }

void SiteDataMaintenance::SetFileCopier(FileCopier copier) { g_fileCopier = std::move(copier); }

// ---------------------------------------------------------------- copying

QString CopyFileWhole(const QString& source, const QString& destination) {
  // Tested before anything is opened. A destination that does not exist yet has no canonical path
  // and therefore passes.
  if (IsSameFile(source, destination)) return LoadText(kSameFile);
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return in.errorString();
  const QByteArray bytes = in.readAll();
  // readAll returns whatever it got, even after a read error, so the error state has to be asked
  // for separately or a shortened file would be copied as if whole.
  if (in.error() != QFileDevice::NoError) return in.errorString();
  SaveFile out(destination);
  if (!out.open(QIODevice::WriteOnly)) return out.errorString();
  // The destination is replaced only by a successful commit; a short write returns before it, and
  // the file that was there stays.
  if (out.write(bytes) != bytes.size() || !out.commit()) return out.errorString();
  return {};
}

// ---------------------------------------------------------------- commands

SiteDataMaintenance::SiteDataMaintenance(CMainFrame& frame) : frame_(frame) {}

namespace {
const SiteDataMaintenance::Words* ArchiveWords() {
  static const SiteDataMaintenance::Words words{
      kSelectToArchive,         kArchiveWord, kArchiveToDefault, kArchiveDestination, kArchiveExists,
      MessageIcon::Information, false};
  return &words;
}
// The one command that chooses its files in the archive folder; its overwrite question carries a
// warning icon because the files at risk are those in the data folder.
const SiteDataMaintenance::Words* RecoverWords() {
  static const SiteDataMaintenance::Words words{
      kSelectToRecover,     kRecoverWord, kRecoverToDefault, kRecoverDestination, kRecoverExists,
      MessageIcon::Warning, true};
  return &words;
}
const SiteDataMaintenance::Words* DeleteWords() {
  // The three zeros are never loaded: deleting has no destination, so OnDataDelete calls neither
  // ChooseDestination nor KeepOrDropExisting.
  static const SiteDataMaintenance::Words words{kSelectToDelete,      kDeleteWord, 0, 0, 0,
                                                MessageIcon::Warning, false};
  return &words;
}
}  // namespace

// No value means cancelled and ends the archive command, whereas an empty text is a valid answer
// that leads to choosing by hand.
std::optional<QString> SiteDataMaintenance::AskCutOffDate() {
  if (g_dateAsker) return g_dateAsker();
  ArchiveDateDialog dialog(&frame_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.DateText();
}

bool SiteDataMaintenance::ChooseByHand(const Words& words, Selection& selection) {
  // Repeats the file dialog until the choice fits the selection buffer or the user gives up. After
  // false the selection may still hold the names that were too many, so the caller must not use
  // it.
  for (;;) {
    FileDialogRequest request;
    request.multiple = true;
    request.title = LoadText(words.selectTitle);
    request.acceptLabel = LoadText(words.okWord);
    request.folder = words.chooseInArchive ? Options().GetArchivePath() : Options().GetDataPath();
    request.filter = FileFilters::ToDialogFilter(FileFilters::GetAllJyxFilesFilter() + AllFilesFilter() +
                                                 QLatin1Char('|'));
    const QStringList chosen = UiServices::Get().ChooseFiles(request);
    if (chosen.isEmpty()) return false;
    // One folder serves for all names: it is taken from the first path, and the other paths are
    // reduced to their file names.
    selection.folder = QFileInfo(chosen.first()).absolutePath();
    // A second round must not add to the names that were refused in the first.
    selection.names.clear();
    for (const QString& path : chosen) selection.names << QFileInfo(path).fileName();
    if (selection.Fits()) return true;
    if (ShowUserMessage(kTooManySelected, {}, MessageButtons::OkCancel, MessageIcon::Warning) != kAnswerOk)
      return false;
  }
}

// Yes takes the default folder and No opens a folder picker that starts there. Cancel, or a picker
// closed without a choice, gives no value, and the calling command ends before any file is
// touched.
std::optional<QString> SiteDataMaintenance::ChooseDestination(const QString& defaultFolder,
                                                              const Words& words) {
  const int answer = ShowUserText(defaultFolder + LoadText(words.defaultQuestion),
                                  MessageButtons::YesNoCancel, MessageIcon::Information);
  if (answer == kAnswerYes) return defaultFolder;
  if (answer != kAnswerNo) return std::nullopt;
  const QString chosen = UiServices::Get().ChooseFolder(LoadText(words.browseTitle), defaultFolder);
  if (chosen.isEmpty()) return std::nullopt;
  return WithSeparator(chosen);
}

// The issue of a configuration file for the overwrite question.
QString SiteDataMaintenance::IssueText(const QString& path, int availableId, int missingId) {
  // LoadConfigIssue returns 0 on success and leaves the issue in the static state of CDNameReason.
  // The text is therefore built before DeleteAll, and DeleteAll runs on both ways out, so that the
  // next file asked about does not meet the entries of this one. Without a document the text for a
  // missing issue is used.
  CJyxDoc* document = Document();
  if (document && document->LoadConfigIssue(path) == 0) {
    const QString text = FormatText(
        LoadText(availableId), {CDNameReason::GetCurrentMajorIssue(), CDNameReason::GetCurrentMinorIssue(),
                                CDNameReason::GetCurrentPointIssue()});
    CDNameReason::DeleteAll();
    return text;
  }
  CDNameReason::DeleteAll();
  return LoadText(missingId);
}

// Asks about every destination that exists: Yes keeps the name, No drops it,
// Cancel ends the command (false).
bool SiteDataMaintenance::KeepOrDropExisting(Selection& selection, const QString& destination,
                                             const Words& words) {
  // The index moves on only when a name stays. If B is dropped from A, B, C at i = 1, C slides to
  // index 1 and is looked at next; stepping on would skip it.
  for (int i = 0; i < selection.names.size();) {
    const QString target = WithSeparator(destination) + selection.names[i];
    if (!QFileInfo::exists(target)) {
      ++i;
      continue;
    }
    QString issues;
    {
      // The inner block ends the wait cursor before the question is shown.
      WaitCursor wait;
      issues = IssueText(target, kDestinationIssue, kDestinationIssueMissing) +
               IssueText(selection.PathOf(selection.names[i]), kSourceIssue, kSourceIssueMissing);
    }
    const int answer = ShowUserText(target + LoadText(words.existsQuestion) + issues,
                                    MessageButtons::YesNoCancel, words.existsIcon);
    if (answer == kAnswerYes) {
      ++i;
    } else if (answer == kAnswerNo) {
      selection.names.removeAt(i);
    } else {
      // Names dropped so far stay dropped, but the callers return at once, so nothing has been
      // copied.
      return false;
    }
  }
  return true;
}

// Every copy must hold exactly the bytes of its source.
bool SiteDataMaintenance::VerifyCopies(const Selection& selection, const QString& destination) const {
  for (const QString& name : selection.names) {
    QFile source(selection.PathOf(name));
    QFile copy(WithSeparator(destination) + name);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::ReadOnly)) return false;
    // Comparing the sizes first spares reading two files that cannot be equal. The first file that
    // cannot be opened or that differs settles the result for the whole selection.
    if (source.size() != copy.size() || source.readAll() != copy.readAll()) return false;
  }
  return true;
}

// Adds to the caller's counter without resetting it, so it must start at 0. A file that cannot be
// removed is reported by its path, and the loop goes on with the rest.
void SiteDataMaintenance::DeleteSources(Selection& selection, int* deleted) {
  for (const QString& name : selection.names) {
    const QString path = selection.PathOf(name);
    if (QFile::remove(path)) {
      ++*deleted;
    } else {
      ShowUserText(path + LoadText(kNotDeleted), MessageButtons::Ok, MessageIcon::Error);
    }
  }
}

// Null when there is no view or its document is of another type; IssueText copes with both.
CJyxDoc* SiteDataMaintenance::Document() const {
  CJyxView* view = CJyxView::Instance();
  return view ? dynamic_cast<CJyxDoc*>(&view->Document()) : nullptr;
}

void SiteDataMaintenance::OnDataArchive() {
  const Words& words = *ArchiveWords();
  const std::optional<QString> dateText = AskCutOffDate();
  if (!dateText) return;
  Selection selection;
  // Stays true when the date is left blank and also when no file is older than the date; both lead
  // to the file dialog below. A text that is no date ends the command instead.
  bool byHand = true;
  if (!dateText->trimmed().isEmpty()) {
    const std::optional<QDate> cutOff = ParseCutOffDate(*dateText);
    if (!cutOff) {
      ShowUserMessage(kBadDate, {}, MessageButtons::Ok, MessageIcon::Error);
      return;
    }
    const DateSelection found = SelectOlderThan(Options().GetDataPath(), *cutOff);
    if (found.selection.names.isEmpty()) {
      // A folder without any source file gets no message; the file dialog simply opens.
      if (found.anySourceFile)
        ShowUserMessage(kNothingOlder, {*dateText}, MessageButtons::Ok, MessageIcon::Warning);
    } else {
      if (found.cutShort) ShowUserMessage(kTooManyToArchive, {}, MessageButtons::Ok, MessageIcon::Warning);
      if (ShowUserText(ArchiveListText(found.selection), MessageButtons::OkCancel,
                       MessageIcon::Information) != kAnswerOk)
        return;
      selection = found.selection;
      // The list has been confirmed, so the file dialog is skipped.
      byHand = false;
    }
  }
  if (byHand && !ChooseByHand(words, selection)) return;

  const std::optional<QString> destination = ChooseDestination(Options().GetArchivePath(), words);
  if (!destination) return;
  if (!KeepOrDropExisting(selection, *destination, words)) return;
  // Done after the overwrite questions: the record of an image that was dropped is not picked up,
  // and a record that is added brings no question of its own.
  selection.TakeImageRecords();
  for (const QString& name : selection.names) {
    const QString source = selection.PathOf(name);
    const QString target = *destination + name;
    const QString failure = g_fileCopier ? g_fileCopier(source, target) : CopyFileWhole(source, target);
    if (!failure.isEmpty()) {
      ShowUserText(FormatText(LoadText(kCopying), {source, target}) + QStringLiteral("\n\n") + failure,
                   MessageButtons::Ok, MessageIcon::Information, 0, LoadText(kArchiveCopyFailed));
      // The first failure ends the command before the offer to delete, so all sources remain;
      // copies already made stay in the archive.
      return;
    }
  }
  // Empty when each name was answered with No; nothing was copied, so no success is reported.
  if (selection.names.isEmpty()) return;
  selection.DropStaleRecords(*destination);
  // Stands between copying and deleting, so that sources are offered for deletion only when their
  // copies match. The message also appears when the sizes agree but the bytes differ, or when a
  // file cannot be opened.
  if (!VerifyCopies(selection, *destination)) {
    ShowUserMessage(kSizeMismatch, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  ShowUserMessage(kArchiveDone, {}, MessageButtons::Ok, MessageIcon::Information);
  if (ShowUserMessage(kDeleteArchived, {}, MessageButtons::YesNo, MessageIcon::Information) != kAnswerYes)
    return;
  int deleted = 0;
  DeleteSources(selection, &deleted);
}

void SiteDataMaintenance::OnDataRecover() {
  const Words& words = *RecoverWords();
  Selection selection;
  if (!ChooseByHand(words, selection)) return;
  const std::optional<QString> destination = ChooseDestination(Options().GetDataPath(), words);
  if (!destination) return;
  if (!KeepOrDropExisting(selection, *destination, words)) return;
  selection.TakeImageRecords();
  // Collects only the files that arrived. An image whose record could not be copied then counts as
  // one without a record, and the old record at the destination is removed.
  Selection copied{selection.folder, {}};
  bool stopped = false;
  for (const QString& name : selection.names) {
    const QString source = selection.PathOf(name);
    const QString target = WithSeparator(*destination) + name;
    const QString failure = g_fileCopier ? g_fileCopier(source, target) : CopyFileWhole(source, target);
    if (failure.isEmpty()) {
      copied.names << name;
      continue;
    }
    // Unlike archiving, a failure need not end the command: OK leaves this file out and goes on
    // with the next, any other answer stops. The archive's files are not deleted in either case.
    if (ShowUserText(FormatText(LoadText(kCopying), {source, target}) + QStringLiteral("\n\n") + failure,
                     MessageButtons::OkCancel, MessageIcon::Information, 0,
                     LoadText(kRecoverCopyFailed)) != kAnswerOk) {
      stopped = true;
      break;
    }
  }
  // Runs after a stop too, because images copied before it have already replaced the older ones.
  copied.DropStaleRecords(*destination);
  if (!stopped && !copied.names.isEmpty())
    ShowUserMessage(kRecoverDone, {}, MessageButtons::Ok, MessageIcon::Information);
}

void SiteDataMaintenance::OnDataDelete() {
  const Words& words = *DeleteWords();
  Selection selection;
  if (!ChooseByHand(words, selection)) return;
  const QString archive = Options().GetArchivePath();
  for (int i = 0; i < selection.names.size();) {
    const QString archived = WithSeparator(archive) + selection.names[i];
    // Only a file of the same name is looked for; its contents are not compared. A file found in
    // the archive is deleted without a further question.
    if (QFileInfo::exists(archived)) {
      ++i;
      continue;
    }
    const int answer =
        ShowUserText(archived + LoadText(kNoArchiveCopy), MessageButtons::YesNoCancel, MessageIcon::Warning);
    if (answer == kAnswerYes) {
      ++i;
    } else if (answer == kAnswerNo) {
      selection.names.removeAt(i);
    } else {
      // Deleting starts only after the last question, so Cancel leaves every file in place,
      // including those already answered with Yes.
      return;
    }
  }
  selection.TakeImageRecords();
  int deleted = 0;
  DeleteSources(selection, &deleted);
  // One deleted file is enough for this message; those that failed have been reported by
  // DeleteSources.
  if (deleted > 0) ShowUserMessage(kDeleteDone, {}, MessageButtons::Ok, MessageIcon::Information);
}

void SiteDataMaintenance::OnViewModificationhistory() {
  CJyxView* view = CJyxView::Instance();
  if (!view) {
    ShowDeveloperText(QStringLiteral("No view in CMainFrame::OnViewModificationhistory"));
    return;
  }
  // In edit mode the history of the open configuration is shown and nothing is loaded. In mode 0 a
  // file is chosen, loaded for the display and closed again; other modes do nothing.
  if (frame_.FrameMode() == FrameMode::kEdit) {
    view->ShowIssueHistory();
    return;
  }
  if (frame_.FrameMode() != FrameMode::kNone) return;
  FileDialogRequest request;
  // A menu string holds the status line text and, after a newline, the tooltip; only the first
  // part serves as title.
  request.title = LoadText(kViewIssueHistory).section(QLatin1Char('\n'), 0, 0);
  request.folder = Options().GetDataPath();
  request.filter = FileFilters::ToDialogFilter(FileFilters::GetSourceFilter() + QLatin1Char('|'));
  request.defaultSuffix = QStringLiteral("QSD");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  if (chosen.isEmpty()) return;
  // No edit mode runs in mode 0: the window is shown without one and keeps its
  // text; whatever the load left behind is closed again.
  if (view->LoadSource(chosen.first(), false) == CJyxView::kLoaded) CVEditMode::ShowIssueHistory();
  view->Document().CloseSource();
}
