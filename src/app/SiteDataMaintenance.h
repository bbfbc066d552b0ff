#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "foundation/UiServices.h"

class CMainFrame;
class CJyxDoc;

// The Data menu's Archive, Recover and Delete, which move, restore and remove
// configuration files between the data folder and the archive folder, and
// View > Issue History. They change files only: the frame stays in mode 0
// and nothing is left open, except the issue history of the configuration
// being edited.
class SiteDataMaintenance {
 public:
  explicit SiteDataMaintenance(CMainFrame& frame);

  void OnDataArchive();
  void OnDataRecover();
  void OnDataDelete();
  void OnViewModificationhistory();

  // Files chosen in one folder. The names and the folder must fit the
  // selection buffer of 500 characters that the commands have always used:
  // the folder and each name ended by a NUL, the list by an empty name.
  struct Selection {
    static constexpr int kBufferSize = 500;
    QString folder;
    QStringList names;
    // Characters used so far, the folder's and each name's NUL included.
    int UsedLength() const;
    bool Fits() const { return UsedLength() + 1 <= kBufferSize; }
    QString PathOf(const QString& name) const;
    // Adds the record lying beside each chosen PROM image (.QBN), so that the
    // record goes wherever its image goes.
    void TakeImageRecords();
    // Removes at the destination the record of an older image that a chosen
    // image without a record of its own has replaced there.
    void DropStaleRecords(const QString& destination) const;
  };

  // A cut-off date typed day first: DD\MM\YY or DD\MM\YYYY, with "/", "." or
  // "-" accepted in place of "\"; one-digit days and months read too. A
  // two-digit year is 2000 to 2029 below 30, else 1930 to 1999. Empty when
  // the text names no date.
  static std::optional<QDate> ParseCutOffDate(const QString& text);
  // The data folder's *.QSD files last modified (local time) before the
  // start of the cut-off day, in name order, as many as fit the selection.
  struct DateSelection {
    Selection selection;
    bool anySourceFile = false;  // the folder holds a *.QSD file at all
    bool cutShort = false;       // more files matched than fit
  };
  static DateSelection SelectOlderThan(const QString& folder, const QDate& cutOff);
  // The confirmation text of an archive by date: the list five names a line.
  static QString ArchiveListText(const Selection& selection);

  // The cut-off date question: the text typed, or nothing when cancelled.
  // Tests answer it here; an empty function goes back to the dialog.
  using DateAsker = std::function<std::optional<QString>()>;
  static void SetDateAsker(DateAsker asker);

  // Copies one file: empty when done, else the reason. Tests replace it; an
  // empty function goes back to CopyFileWhole.
  using FileCopier = std::function<QString(const QString& source, const QString& destination)>;
  static void SetFileCopier(FileCopier copier);

  struct Words;  // the texts of one of the three file commands

 private:
  std::optional<QString> AskCutOffDate();
  bool ChooseByHand(const Words& words, Selection& selection);
  std::optional<QString> ChooseDestination(const QString& defaultFolder, const Words& words);
  bool KeepOrDropExisting(Selection& selection, const QString& destination, const Words& words);
  QString IssueText(const QString& path, int availableId, int missingId);
  bool VerifyCopies(const Selection& selection, const QString& destination) const;
  void DeleteSources(Selection& selection, int* deleted);
  CJyxDoc* Document() const;

  CMainFrame& frame_;
};

// Copies a file whole: the copy is written under a temporary name beside the
// destination and renamed over it only when complete, so a failed copy never
// leaves a damaged destination. Empty when copied, else the reason.
QString CopyFileWhole(const QString& source, const QString& destination);
