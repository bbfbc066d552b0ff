#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

// A file written anew as a whole (a configuration, a PROM image and its
// record, a package, a report): the bytes go to a temporary file beside it,
// and commit() writes them out, syncs them, renames the temporary file over
// the old one and flushes the folder (FolderFlush). Until then nothing changes
// on disk but the temporary file; a save that fails or is not committed
// leaves the old file as it was and removes its temporary file.
//
// The temporary file is named "<name>.JyxVorn-<process id>-XXXXXX" and is
// listed as a save in progress before it is made (SavesInProgress), so that
// when the program is killed part-way the next start removes it.
//
// As QSaveFile: a file that is there but may not be written is refused, a
// link is followed to the file it leads to (the link stays a link), and the
// new file takes the old one's permissions. Unlike QSaveFile, a link is
// followed as the system follows it: a relative one from its folder as
// reached, through any linked folder. A failure leaves errno and
// errorString() saying why.
class SaveFile : public QIODevice {
 public:
  explicit SaveFile(const QString& path);
  ~SaveFile() override;
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // The file being saved.
  QString fileName() const { return path_; }
  // The temporary file while one is open; empty otherwise.
  QString TemporaryPath() const { return temporaryPath_; }

  // A file saved just before another in the same folder may leave the flush
  // of the folder to that save: one flush keeps both renames.
  void FlushFolderOnCommit(bool on) { flushFolder_ = on; }

  // Write only.
  bool open(OpenMode mode) override;
  // Puts the new file in place; false leaves the old one.
  bool commit();
  // Gives the new file up; so do close() and destruction before commit().
  void cancelWriting();
  void close() override;
  bool isSequential() const override { return false; }
  qint64 size() const override;

  // The moments of a save, for tests that stop a program at each of them.
  enum class Step {
    kListed,   // the temporary file is listed, not made yet
    kCreated,  // it exists, empty
    kWrote,    // after each write
    kSynced,   // written out and synced, not renamed
    kRenamed,  // the new file is in place, its folder not flushed
    kDone,     // flushed and taken off the list
  };
  using StepHook = std::function<void(Step, const QString& temporaryPath)>;
  static void SetStepHook(StepHook hook);

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool Fail(int error);
  void Discard();
  // The file the system opens at the path, links followed, in its folder's
  // own path; empty, with error set, where there is none.
  static QString Resolved(const QString& path, int& error);

  QString path_;
  QString target_;  // the file a link in path_ leads to, or path_
  QString temporaryPath_;
  int descriptor_ = -1;
  int writeError_ = 0;
  qint64 written_ = 0;
  bool flushFolder_ = true;
};
