/*
 * Shows where a controller and its configuration differ, lets the engineer choose for each handset
 * row which side is brought up to date, and carries that out. The rows live in the shared list of
 * CIItemDifference; the tabs, the stored choices, the merge and the report all work from it.
 * Prepare has to run before exec, since Initialise compares through the link and the paths it
 * stores. The choices and the last refresh are kept in a file that goes with the source, and
 * reject writes the choices before it empties the list.
 */
#include "forms/link/CPViewDifferences.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/SaveFile.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "link/CPProgController.h"
#include "link/CRMergeChanges.h"
#include "link/DifferencesFiles.h"
#include "prom/ImageRecord.h"
#include "prom/ItemDifference.h"

namespace {

constexpr int kRefreshDone = 41900;
constexpr int kRefreshFailed = 41901;
constexpr int kUpdateDone = 41910;
constexpr int kUpdateFailed = 41911;
constexpr int kJunctionDiffers = 41912;
constexpr int kSelectARow = 41916;
constexpr int kChooseFolder = 41927;
constexpr int kUpdateJyxDone = 41936;
constexpr int kUpdateJyxFailed = 41937;
constexpr int kSourceNotFound = 42081;
constexpr int kColumnItem = 42097;
constexpr int kColumnController = 42099;
constexpr int kColumnMnemonic = 42100;
constexpr int kColumnDescription = 42101;
constexpr int kColumnUpdate = 42102;
constexpr int kNotExtracted = 42103;
constexpr int kUpdateJyxDisabled = 42104;
constexpr int kComparedWith = 42105;
constexpr int kNoUpdateJyxRows = 42106;
constexpr int kReportCreateCaption = 42107;
constexpr int kReportOpenCaption = 42108;
constexpr int kAppendOrOverwrite = 42109;
constexpr int kUpdateJyxPartly = 42119;
constexpr int kReadOnlyMarked = 42120;

// The positions of the radio buttons; OnSetUpdateSelection adds one to get a row's update code.
constexpr int kChoiceController = 0;
constexpr int kChoiceJyx = 1;
constexpr int kChoiceIgnore = 2;
constexpr int kMinuteMs = 60000;

// The tab titles and the report's tab lines.
const char* const kTabNames[] = {"Jyx Handset Data", "Jyx Junction Data", "Other Data"};

// Division drops the seconds, so 10:05:10 and 10:05:50 count as equal, while 10:05:59 and 10:06:00
// are a minute apart.
qint64 WholeMinute(const QFileInfo& info) { return info.lastModified().toMSecsSinceEpoch() / kMinuteMs; }

QString ItemText(const CIItemDifference& row) { return row.m_item; }

}  // namespace

// --- The image check -------------------------------------------------------

int CPViewDifferences::CheckImageUpToDate(const QString& image, const QString& source,
                                          const RebuildFunction& rebuild) {
  // The result is 1 to go on with the image as it is, 2 when it was rebuilt, and 0 when the
  // engineer cancelled or no rebuild succeeded.
  const QFileInfo sourceInfo(source);
  if (!sourceInfo.isFile()) {
    // Without a source there is nothing to check against or rebuild from, so the engineer decides
    // whether to go on with the image unchecked.
    const int answer = ShowUserMessage(kSourceNotFound, {sourceInfo.fileName()}, MessageButtons::OkCancel);
    return answer == kAnswerOk ? 1 : 0;
  }
  // An image not built from the source as it now is gets rebuilt, whatever
  // the times; one without a record of what it was built from, when the
  // source was written in a later minute.
  const QFileInfo imageInfo(image);
  if (imageInfo.isFile()) {
    switch (ImageRecord::Compare(image, source)) {
      case ImageRecord::BuiltFrom::ThisSource: return 1;
      case ImageRecord::BuiltFrom::OtherSource: break;
      case ImageRecord::BuiltFrom::Unrecorded:
        // A source written in the same minute as the image, even some seconds after it, still
        // counts as built in.
        if (WholeMinute(sourceInfo) <= WholeMinute(imageInfo)) return 1;
        break;
    }
  }
  // A missing image comes here too. Without a rebuild function the answer is 0, the same as for a
  // rebuild that failed.
  return rebuild && rebuild(source) ? 2 : 0;
}

// --- The window --------------------------------------------------------------

CPViewDifferences::CPViewDifferences(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("View Differences"));
  ::ControlId::SetTemplate(this, kTemplateId);
  auto* layout = new QVBoxLayout(this);
  header_ = new QPlainTextEdit(this);
  ::ControlId::Set(header_, kHeaderId);
  header_->setReadOnly(true);
  header_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for three lines of text and 12 pixels more; with the horizontal bar off, longer text has
  // to wrap.
  header_->setMaximumHeight(header_->fontMetrics().lineSpacing() * 3 + 12);
  layout->addWidget(header_);
  tabs_ = new QTabBar(this);
  ::ControlId::Set(tabs_, kTabsId);
  tabs_->setExpanding(false);
  layout->addWidget(tabs_);
  list_ = new QTreeWidget(this);
  ::ControlId::Set(list_, kListId);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({LoadText(kColumnItem), LoadText(kColumnMnemonic), QStringLiteral("Jyx"),
                          LoadText(kColumnController), LoadText(kColumnDescription),
                          LoadText(kColumnUpdate)});
  // Column widths in dialog units as the window was laid out, about 1.75 pixels each.
  const int widths[] = {36, 80, 90, 90, 258, 100};
  // Multiplying before dividing keeps the fraction of 7/4 in whole numbers: 36 becomes 63 and 258
  // becomes 451.
  for (int column = 0; column < 6; ++column) list_->setColumnWidth(column, widths[column] * 7 / 4);
  list_->setMinimumSize(list_->fontMetrics().averageCharWidth() * 120, 260);
  layout->addWidget(list_, 1);

  auto* bottom = new QHBoxLayout;
  layout->addLayout(bottom);
  auto* options = new QGroupBox(QStringLiteral("Update Options"), this);
  auto* optionLayout = new QHBoxLayout(options);
  chooseController_ = new QRadioButton(QStringLiteral("Update Controller"), options);
  chooseJyx_ = new QRadioButton(QStringLiteral("Update Jyx"), options);
  chooseIgnore_ = new QRadioButton(QStringLiteral("Ignore"), options);
  ::ControlId::Set(chooseController_, kChooseControllerId);
  ::ControlId::Set(chooseJyx_, kChooseJyxId);
  ::ControlId::Set(chooseIgnore_, kChooseIgnoreId);
  optionLayout->addWidget(chooseController_);
  optionLayout->addWidget(chooseJyx_);
  optionLayout->addWidget(chooseIgnore_);
  setSelection_ = DialogControls::AddButton(options, kSetSelectionId, QStringLiteral("Set Update Selection"),
                                            optionLayout);
  bottom->addWidget(options);
  bottom->addStretch();
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  refresh_ = DialogControls::AddButton(this, kRefreshId, QStringLiteral("Refresh"), buttons);
  updateController_ =
      DialogControls::AddButton(this, kUpdateControllerId, QStringLiteral("Update Controller"), buttons);
  updateJyx_ = DialogControls::AddButton(this, kUpdateJyxId, QStringLiteral("Update Jyx"), buttons);
  print_ = DialogControls::AddButton(this, kPrintId, QStringLiteral("Print to File"), buttons);
  buttons->addStretch();
  QPushButton* cancel = DialogControls::AddButton(this, kCancelId, QStringLiteral("Cancel"), buttons);

  connect(setSelection_, &QPushButton::clicked, this, &CPViewDifferences::OnSetUpdateSelection);
  connect(refresh_, &QPushButton::clicked, this, &CPViewDifferences::OnRefresh);
  connect(updateController_, &QPushButton::clicked, this, &CPViewDifferences::OnUpdateController);
  connect(updateJyx_, &QPushButton::clicked, this, &CPViewDifferences::OnUpdateJyx);
  connect(print_, &QPushButton::clicked, this, &CPViewDifferences::OnPrintToFile);
  connect(cancel, &QPushButton::clicked, this, &CPViewDifferences::reject);
  // This signal comes from the user's clicks only, so the setCurrentIndex calls in UpdateTabTitles
  // and ShowDifferences do not lead back into OnTabSelChange.
  connect(tabs_, &QTabBar::tabBarClicked, this, &CPViewDifferences::OnTabSelChange);

  // OnPrintToFile gets its path through this function; nullopt means the engineer cancelled.
  chooseReportPath_ = [this](const QString& proposed) -> std::optional<QString> {
    ViewDiffsSavetoFile ask(proposed, QFileInfo(proposed).fileName(), this);
    if (ask.exec() != QDialog::Accepted) return std::nullopt;
    return ask.Path();
  };
}

CPViewDifferences::~CPViewDifferences() = default;

int CPViewDifferences::Prepare(const QString& identity, const QString& image, CPProgController* link,
                               const QString& source, const QString& package) {
  // The fields are stored even without a link, so the paths are known in either case and the
  // commands test link_ for themselves. The link is held by plain pointer and must live as long as
  // the window uses it.
  identity_ = identity;
  image_ = image;
  link_ = link;
  source_ = source;
  package_ = package;
  if (!link_) return 0;
  // The link is told the source before it loads the image.
  link_->SetSourcePath(source_);
  return link_->LoadPromImage(image_);
}

int CPViewDifferences::exec() {
  // The comparison is made before the dialog's own loop starts, so header and counts are filled by
  // the time the engineer can act.
  Initialise();
  return QDialog::exec();
}

void CPViewDifferences::Initialise() {
  WaitCursor wait;
  shown_ = {};
  UpdateTabTitles();
  // The starting text, which UpdateHeader replaces only when the choices file records a refresh.
  header_->setPlainText(StringTable::Instance().Format(kNotExtracted, {image_}));
  // When there is no link or the comparison gives 0, the shared list is emptied, so that rows of
  // an earlier comparison are not taken for this one's.
  if (!link_ || link_->CompareStoredData(identity_, this) == 0) CIItemDifference::DeleteAll();
  chooseIgnore_->setChecked(true);
  const QFileInfo source(source_);
  // A source marked read-only (no write permission for its owner) is not merged into.
  if (source.exists() && !(source.permissions() & QFileDevice::WriteOwner)) {
    ShowUserMessage(kUpdateJyxDisabled);
    // Disabling the button here is not enough: ShowDifferences sets it again at each change of tab
    // and needs this flag to keep it off.
    readOnlySource_ = true;
    updateJyx_->setEnabled(false);
  }
  // Not quiet, so junction differences are reported as soon as the window is prepared.
  UpdateHeader(false);
}

QString CPViewDifferences::UpdateChoicesPath() const {
  // Derived from the source and not from the image, so the choices stay with the configuration.
  return ConfigurationFiles::SiblingOf(source_, QStringLiteral("QUD"));
}

QString CPViewDifferences::ReportPath() const {
  // Named after the image, in the configuration's folder.
  return ConfigurationFiles::FileOf(QFileInfo(source_).absolutePath(), ConfigurationFiles::NameOf(image_),
                                    QStringLiteral("QTX"));
}

void CPViewDifferences::UpdateTabTitles() {
  // Removing and adding tabs moves the bar's current index; the blocker keeps those passing
  // changes from being signalled.
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  // The titles carry the row counts, so the tabs are made anew whenever the list may have changed.
  for (int kind = 0; kind < 3; ++kind) {
    tabs_->addTab(QStringLiteral("%1 (%2)")
                      .arg(LoadText(CIItemDifference::TabTitleStringId(kind)))
                      .arg(CIItemDifference::GetCount(kind)));
  }
  // Removing the tabs lost the bar's place, so it is put back from currentTab_.
  tabs_->setCurrentIndex(currentTab_);
}

int CPViewDifferences::ShowDifferences(int tab) {
  if (tab < 0 || tab > 2) return 0;
  shown_ = {};
  UpdateTabTitles();
  // Remembers the row at the top of the view and has to be read before the list is cleared. It is
  // -1 when no row lies at that point.
  const int first = list_->topLevelItemCount() > 0 ? list_->indexOfTopLevelItem(list_->itemAt(0, 0)) : 0;
  list_->clear();
  if (const DifferenceList* rows = CIItemDifference::GetPointer()) {
    for (std::size_t index = 0; index < rows->size(); ++index) {
      const CIItemDifference* row = (*rows)[index].get();
      // The shared list holds the rows of all tabs together, so those of other kinds are passed
      // over.
      if (!row || row->m_tabKind != tab) continue;
      QStringList columns;
      // Junction rows fill only the item, description and update columns; the empty strings keep
      // these in their places.
      if (tab == CIItemDifference::kJunctionData)
        columns = {ItemText(*row), QString(), QString(), QString(), row->m_description, row->m_updateText};
      else
        columns = {ItemText(*row),         row->m_mnemonic,    row->m_localValue,
                   row->m_controllerValue, row->m_description, row->m_updateText};
      auto* item = new QTreeWidgetItem(columns);
      // Holds the row's index in the shared list, not its place on the tab. With rows handset,
      // junction, handset, the second handset line carries 2. OnSetUpdateSelection finds the row
      // by it, so the list must not change without the tab being filled again.
      item->setData(0, Qt::UserRole, static_cast<qulonglong>(index));
      list_->addTopLevelItem(item);
      ++shown_[static_cast<std::size_t>(tab)];
    }
  }
  // The remembered place is limited to the rows there are now: 40 with 12 rows left becomes 11,
  // and -1 becomes 0. An empty list gives no item, and nothing is scrolled.
  if (QTreeWidgetItem* keep =
          list_->topLevelItem(std::max(0, std::min(first, list_->topLevelItemCount() - 1))))
    list_->scrollToItem(keep, QAbstractItemView::PositionAtTop);
  const bool handset = tab == CIItemDifference::kHandsetData;
  for (QWidget* widget : {static_cast<QWidget*>(chooseController_), static_cast<QWidget*>(chooseJyx_),
                          static_cast<QWidget*>(chooseIgnore_), static_cast<QWidget*>(setSelection_)}) {
    widget->setVisible(handset);
    widget->setEnabled(handset);
  }
  // A single junction difference keeps the controller from being updated, the same rule
  // UpdateHeader applies.
  updateController_->setEnabled(handset && CIItemDifference::GetCount(CIItemDifference::kJunctionData) < 1);
  // Update Jyx comes back with the Handset tab, unless the source is read-only.
  updateJyx_->setEnabled(handset && !readOnlySource_);
  currentTab_ = tab;
  // UpdateTabTitles above still selected the former tab, so the bar is moved now that currentTab_
  // is the new one.
  const QSignalBlocker block(tabs_);
  tabs_->setCurrentIndex(tab);
  return 1;
}

void CPViewDifferences::OnTabSelChange(int tab) {
  // A click on the bar beside the tabs arrives as -1 and changes nothing.
  if (tab >= 0) ShowDifferences(tab);
}

void CPViewDifferences::UpdateHeader(bool quiet) {
  if (CIItemDifference::GetCount(CIItemDifference::kJunctionData) >= 1) {
    // Quiet leaves out only the message; the button is disabled either way.
    if (!quiet) ShowUserMessage(kJunctionDiffers, {}, MessageButtons::Ok, MessageIcon::Error);
    updateController_->setEnabled(false);
  }
  UpdateTabTitles();
  const UpdateChoicesFile stored = UpdateChoicesFile::Read(UpdateChoicesPath());
  // Until a refresh has been recorded the file holds the "not performed" text, and the header
  // stays as it was.
  if (stored.lastRefreshCic != RefreshNotPerformedText()) {
    header_->setPlainText(StringTable::Instance().Format(
        kComparedWith, {QFileInfo(image_).fileName(), stored.lastRefreshCic, stored.lastRefreshTime}));
  }
}

// --- Update choices --------------------------------------------------------------

void CPViewDifferences::LoadUpdateChoices() {
  const UpdateChoicesFile stored = UpdateChoicesFile::Read(UpdateChoicesPath());
  DifferenceList* rows = CIItemDifference::GetPointer();
  if (!rows) return;
  for (const auto& row : *rows) {
    if (!row || row->m_tabKind != CIItemDifference::kHandsetData) continue;
    // Choices are matched by mnemonic, not by position, so they hold when the order of the rows
    // changes.
    const int code = stored.Choice(row->m_mnemonic);
    const int text = CIItemDifference::UpdateTextStringId(code);
    row->m_updateCode = code;
    // Only the text falls back to that of code 3; the code itself stays as stored. A stored 0
    // remains 0 in the row but reads like 3.
    row->m_updateText = LoadText(
        code == 1 || code == 2 || code == 4 || code == 5 ? text : CIItemDifference::UpdateTextStringId(3));
  }
}

int CPViewDifferences::SaveUpdateChoices() {
  // Read first so that the time and controller of the last refresh survive the rewriting; only the
  // choices are replaced.
  UpdateChoicesFile file = UpdateChoicesFile::Read(UpdateChoicesPath());
  file.choices.clear();
  if (const DifferenceList* rows = CIItemDifference::GetPointer()) {
    for (const auto& row : *rows) {
      if (!row || row->m_tabKind != CIItemDifference::kHandsetData) continue;
      // Undecided and ignored rows are not written, so the file lists only rows with some other
      // code.
      if (row->m_updateCode == 0 || row->m_updateCode == CIItemDifference::kIgnore) continue;
      file.choices.append({row->m_mnemonic, row->m_updateCode});
    }
  }
  file.Write(UpdateChoicesPath());
  return 1;
}

void CPViewDifferences::OnSetUpdateSelection() {
  int choice = -1;
  if (chooseController_->isChecked()) choice = kChoiceController;
  if (chooseJyx_->isChecked()) choice = kChoiceJyx;
  if (chooseIgnore_->isChecked()) choice = kChoiceIgnore;
  // Controller, Jyx and Ignore become codes 1, 2 and 3. With no button checked the code is 0,
  // which clears the row's choice and text.
  const int code = choice < 0 ? 0 : choice + 1;
  bool readOnlyMet = false;
  // These items belong to the list widget and are deleted when ShowDifferences clears it, so the
  // tab is filled again only after the loop.
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  DifferenceList* rows = CIItemDifference::GetPointer();
  for (QTreeWidgetItem* item : selected) {
    const std::size_t index = item->data(0, Qt::UserRole).toULongLong();
    // An index the shared list no longer has, or an empty place in it, is passed over.
    if (!rows || index >= rows->size() || !(*rows)[index]) continue;
    CIItemDifference& row = *(*rows)[index];
    int rowCode = code;
    // Only the way to the controller is closed for such an item; Update Jyx and Ignore are taken
    // as chosen. The other selected rows keep the code asked for.
    if (code == CIItemDifference::kUpdateController && link_ && link_->IsReadOnlyItem(row.m_item)) {
      rowCode = CIItemDifference::kReadOnly;
      readOnlyMet = true;
    }
    row.m_updateCode = rowCode;
    row.m_updateText = rowCode == 0 ? QString() : LoadText(CIItemDifference::UpdateTextStringId(rowCode));
  }
  if (selected.isEmpty())
    ShowUserMessage(kSelectARow, {}, MessageButtons::Ok, MessageIcon::Warning);
  else
    ShowDifferences(currentTab_);
  // Told once after the loop, however many rows were marked read-only.
  if (readOnlyMet) ShowUserMessage(kReadOnlyMarked, {}, MessageButtons::Ok, MessageIcon::Warning);
}

// --- Commands ----------------------------------------------------------------------

void CPViewDifferences::SetBusy(bool busy) { setEnabled(!busy); }

void CPViewDifferences::SetControllerId(const QString& cicReply) {
  // Drops the first four characters and takes the rest up to the next blank: "ABCDE17 X" gives
  // "E17". OnRefresh stores the id with the time of the refresh.
  const QString rest = cicReply.mid(4);
  const qsizetype blank = rest.indexOf(QLatin1Char(' '));
  // Without a blank there is no id to take.
  controllerId_ = blank < 0 ? QString() : rest.left(blank);
}

void CPViewDifferences::OnRefresh() {
  SetBusy(true);
  // Puts the choices on file before the link works on the rows, and before the file is read again
  // below.
  SaveUpdateChoices();
  // A missing link counts as a failed refresh, reported with 0 retries.
  const int result = link_ ? link_->RefreshDifferences(identity_, this) : 0;
  if (result == 1) {
    ShowUserMessage(kRefreshDone, {}, MessageButtons::Ok, MessageIcon::Information);
    // Read again so that the choices just saved stay in the file while the time and controller are
    // added.
    UpdateChoicesFile file = UpdateChoicesFile::Read(UpdateChoicesPath());
    file.lastRefreshTime = RefreshTimeText(QDateTime::currentDateTime());
    file.lastRefreshCic = controllerId_;
    // Has to come before UpdateHeader, which takes the controller and time from the file.
    file.Write(UpdateChoicesPath());
    UpdateHeader(false);
  } else {
    ShowUserMessage(kRefreshFailed, {link_ ? link_->RetryTotal() : 0}, MessageButtons::Ok,
                    MessageIcon::Error);
    // Only the counts are renewed; the file and the header go on naming the last refresh that
    // succeeded.
    UpdateTabTitles();
  }
  SetBusy(false);
}

void CPViewDifferences::OnUpdateController() {
  SetBusy(true);
  const int result = link_ ? link_->UpdateController(identity_, this) : 0;
  // Ended before the messages, as OnRefresh sets and clears the busy state itself.
  SetBusy(false);
  if (result == 1) {
    ShowUserMessage(kUpdateDone, {}, MessageButtons::Ok, MessageIcon::Information);
    // The controller has changed, so the differences are fetched again instead of leaving the old
    // rows on show.
    OnRefresh();
  } else {
    ShowUserMessage(kUpdateFailed, {}, MessageButtons::Ok, MessageIcon::Error);
  }
}

void CPViewDifferences::OnUpdateJyx() {
  DifferenceList* rows = CIItemDifference::GetPointer();
  const bool any = rows && std::any_of(rows->begin(), rows->end(), [](const auto& row) {
                     return row && row->m_updateCode == CIItemDifference::kUpdateJyx;
                   });
  // Without a row marked for Jyx the source is not even opened.
  if (!any) {
    ShowUserMessage(kNoUpdateJyxRows);
    return;
  }
  CRMergeChanges merge;
  // A configuration that did not load is never saved over its source.
  if (merge.Open(source_) != 0) {
    ShowUserMessage(kUpdateJyxFailed, {}, MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  const int merged = merge.Merge(rows);
  // Runs whatever Merge returned, so a merge that was only partly done is still saved.
  const int saved = merge.Close(source_);
  // A failed save outweighs the merge's result. With the save done, a merge result of 0 is success
  // and anything else is reported as partly done.
  const int outcome = saved != 0 ? kUpdateJyxFailed : merged == 0 ? kUpdateJyxDone : kUpdateJyxPartly;
  ShowUserMessage(outcome, {}, MessageButtons::Ok,
                  outcome == kUpdateJyxDone ? MessageIcon::Information : MessageIcon::Error);
  // Fills the tab again so that it shows the rows as they are after the merge.
  ShowDifferences(currentTab_);
}

void CPViewDifferences::OnPrintToFile() {
  const std::optional<QString> path = chooseReportPath_ ? chooseReportPath_(ReportPath()) : std::nullopt;
  // An empty path is treated like a cancelled dialog.
  if (!path || path->isEmpty()) return;
  WriteReport(*path);
}

bool CPViewDifferences::WriteReport(const QString& path) {
  // Stays empty for a new file or when the engineer chooses to overwrite; otherwise it holds the
  // existing report, and the new one is put after it.
  QByteArray old;
  if (QFileInfo::exists(path)) {
    if (ShowUserMessage(kAppendOrOverwrite, {}, MessageButtons::YesNo) == kAnswerYes) {
      QFile existing(path);
      if (!existing.open(QIODevice::ReadOnly)) {
        ShowUserText(existing.errorString(), MessageButtons::Ok, MessageIcon::Information, 0,
                     LoadText(kReportOpenCaption));
        return false;
      }
      // The old contents have to be in memory before the file is opened for writing.
      old = existing.readAll();
    }
  }
  SaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    ShowUserText(file.errorString(), MessageButtons::Ok, MessageIcon::Information, 0,
                 LoadText(QFileInfo::exists(path) ? kReportOpenCaption : kReportCreateCaption));
    return false;
  }
  // Lines are UTF-8 and end in CR LF on every platform, since the file is not opened in text mode.
  const auto line = [](const QString& text) { return text.toUtf8() + "\r\n"; };
  QByteArray text = old;
  text += line(QString(29, QLatin1Char(' ')) + QStringLiteral("Jyx View Differences Report")) + "\r\n";
  const int shownTab = currentTab_;
  for (int tab = 0; tab < 3; ++tab) {
    // The report is read from the list widget, so each tab is filled in turn and the window's
    // current tab moves along.
    ShowDifferences(tab);
    text += "\r\n" + line(QString::fromLatin1(kTabNames[tab])) + "\r\n";
    // The numbers are the places where the columns begin. The update choice, the list's sixth
    // column, is not part of the report.
    text += line(ReportLine({{0, QStringLiteral("Item")},
                             {6, QStringLiteral("Mnemonic")},
                             {15, QStringLiteral("Jyx Data")},
                             {33, QStringLiteral("Controller Data")},
                             {53, QStringLiteral("Description")}})) +
            "\r\n";
    if (list_->topLevelItemCount() == 0) text += "\r\n";
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = list_->topLevelItem(i);
      text += line(ReportLine({{0, row->text(0)},
                               {6, row->text(1)},
                               {15, row->text(2)},
                               {34, row->text(3)},
                               {53, row->text(4)}}));
    }
  }
  (void)shownTab;
  ShowDifferences(CIItemDifference::kHandsetData);
  // The commit is tried only after every byte was taken; a short write ends here without it.
  if (file.write(text) != text.size() || !file.commit()) {
    ShowUserText(file.errorString(), MessageButtons::Ok, MessageIcon::Information, 0,
                 LoadText(kReportOpenCaption));
    return false;
  }
  return true;
}

int CPViewDifferences::Reload() {
  // The stored data is compared only when the image loads with exactly 1; otherwise the result is
  // 0 and the rows are left alone.
  if (!link_ || link_->LoadPromImage(image_) != 1) return 0;
  return link_->CompareStoredData(identity_, this);
}

// Escape and the window's close button come here as well as Cancel, so the choices are saved on
// those ways out too.
void CPViewDifferences::reject() {
  {
    // The inner block ends the wait cursor before the dialog closes.
    WaitCursor wait;
    // Must come before DeleteAll: saving from an emptied list would write the file without any
    // choices.
    SaveUpdateChoices();
    CIItemDifference::DeleteAll();
  }
  QDialog::reject();
}

// --- Save Differences to File ---------------------------------------------------------

ViewDiffsSavetoFile::ViewDiffsSavetoFile(const QString& path, const QString& name, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Save Differences to File"));
  ::ControlId::SetTemplate(this, kTemplateId);
  auto* layout = new QGridLayout(this);
  name_ = new QLineEdit(name, this);
  path_ = new QLineEdit(path, this);
  ::ControlId::Set(name_, kNameId);
  ::ControlId::Set(path_, kPathId);
  path_->setMinimumWidth(path_->fontMetrics().averageCharWidth() * 60);
  layout->addWidget(new QLabel(QStringLiteral("Print to Filename:"), this), 0, 0);
  layout->addWidget(name_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Print to Path\\Filename:"), this), 1, 0);
  layout->addWidget(path_, 1, 1);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  ::ControlId::Set(browse, kBrowseId);
  layout->addWidget(browse, 1, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons, 2, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, &ViewDiffsSavetoFile::OnBrowse);
  // textEdited reports typing only, so text set by the program does not come back here. The link
  // is one way: a path edited by hand leaves the name as it is.
  connect(name_, &QLineEdit::textEdited, this, &ViewDiffsSavetoFile::OnNameChanged);
}

// The path field alone is the dialog's answer; the name counts only through what it has put there.
QString ViewDiffsSavetoFile::Path() const { return path_->text(); }

void ViewDiffsSavetoFile::OnBrowse() {
  // The choice starts from the folder of the path as it now stands.
  const QString folder = UiServices::Get().ChooseFolder(LoadText(kChooseFolder), QFileInfo(Path()).path());
  // No folder chosen: the path stays as it was.
  if (folder.isEmpty()) return;
  // A slash is added only where the folder lacks one: "C:/" and "C:/out" give "C:/name" and
  // "C:/out/name".
  path_->setText(folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                 name_->text());
}

void ViewDiffsSavetoFile::OnNameChanged(const QString& name) {
  const QString path = Path();
  // Everything up to the last slash is kept: "out/a.txt" with the name "b.txt" becomes
  // "out/b.txt". Without a slash the index is -1, nothing is kept and the path is the name alone.
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  path_->setText(path.left(slash + 1) + name);
}
