#include "forms/framework/QtUiServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "forms/dialogs/ProgressDlg.h"
#include "foundation/ToolOptions.h"
#include "foundation/UserFolders.h"

namespace {

QMessageBox::StandardButtons ButtonsFor(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(const MessageRequest& request) {
  switch (request.icon) {
    case MessageIcon::Default:
      return request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel
                 ? QMessageBox::Question
                 : QMessageBox::Warning;
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton StandardFor(int answer) {
  switch (answer) {
    case kAnswerOk: return QMessageBox::Ok;
    case kAnswerCancel: return QMessageBox::Cancel;
    case kAnswerAbort: return QMessageBox::Abort;
    case kAnswerIgnore: return QMessageBox::Ignore;
    case kAnswerRetry: return QMessageBox::Retry;
    case kAnswerYes: return QMessageBox::Yes;
    case kAnswerNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

int AnswerFor(int standard) {
  switch (standard) {
    case QMessageBox::Ok: return kAnswerOk;
    case QMessageBox::Cancel: return kAnswerCancel;
    case QMessageBox::Abort: return kAnswerAbort;
    case QMessageBox::Ignore: return kAnswerIgnore;
    case QMessageBox::Retry: return kAnswerRetry;
    case QMessageBox::Yes: return kAnswerYes;
    case QMessageBox::No: return kAnswerNo;
    default: return kAnswerCancel;
  }
}

// The progress dialog behind the seam's progress window.
class QtProgress : public ProgressWindow {
 public:
  QtProgress(QWidget* parent, const QString& caption, bool escapeCancels = false)
      : dialog_(new CProgressDlg) {
    // Set before the window first shows: a key pressed as it opens is met
    // by the rule of its wait.
    if (escapeCancels) dialog_->LetEscapeCancel();
    dialog_->Create(parent);
    dialog_->setWindowTitle(caption);
    dialog_->PumpMessages();
  }
  ~QtProgress() override {
    if (!dialog_) return;  // gone with its parent
    dialog_->DestroyWindow();
    delete dialog_.data();
  }
  void SetCaption(const QString& caption) override {
    if (dialog_) dialog_->setWindowTitle(caption);
  }
  void SetText(const QString& text) override {
    if (!dialog_) return;
    dialog_->SetMessageText(text);
    dialog_->PumpMessages();
  }
  void SetRange(int lower, int upper) override {
    lower_ = lower;
    upper_ = upper;
    if (dialog_) dialog_->SetRange(lower, upper);
  }
  void SetStep(int step) override {
    if (dialog_) dialog_->SetStep(step);
  }
  void StepIt() override {
    if (dialog_) dialog_->StepIt();
  }
  void SetPos(int pos) override {
    if (dialog_) dialog_->SetPos(pos);
  }
  void SetPercent(int percent) override {
    const long long span = static_cast<long long>(upper_) - lower_;
    if (dialog_) dialog_->SetPos(lower_ + static_cast<int>(span * std::clamp(percent, 0, 100) / 100));
  }
  bool IsCancelled() const override { return dialog_ && dialog_->IsCancelled(); }
  void HideCancel() override {
    if (dialog_) dialog_->HideCancel();
  }
  void LetEscapeCancel() override {
    if (dialog_) dialog_->LetEscapeCancel();
  }

 private:
  QPointer<CProgressDlg> dialog_;
  int lower_ = 0;
  int upper_ = 100;
};

class QtActivity : public ActivityWindow {
 public:
  QtActivity(QWidget* parent, const QString& text) : label_(parent, Qt::Tool) {
    text_ = text;
    label_.setMinimumWidth(280);
    label_.setAlignment(Qt::AlignCenter);
    Update();
    label_.show();
    QApplication::processEvents();
  }
  void SetText(const QString& text) override {
    text_ = text;
    Update();
  }
  void Tick() override {
    marker_ = (marker_ + 1) % 4;
    Update();
    QApplication::processEvents();
  }

 private:
  void Update() {
    static const char* const kMarkers[] = {"|", "/", "-", "\\"};
    label_.setText(text_ + QStringLiteral("  ") + QString::fromLatin1(kMarkers[marker_]));
  }
  QLabel label_;
  QString text_;
  int marker_ = 0;
};

// The side bar as wide as the name of its widest place, so that every name
// shows whole and nothing scrolls sideways; the user can still widen it. Only
// a name wider than a third of the screen is cut, at its end. The places'
// names come from the file system, so the width follows them when they change.
void ShowSideBarNamesWhole(QFileDialog& dialog) {
  auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  if (!sidebar || !sidebar->model()) return;  // the desktop's own dialog lays itself out
  sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sidebar->setTextElideMode(Qt::ElideRight);
  const auto fit = [sidebar] {
    const QAbstractItemModel* model = sidebar->model();
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row)
      widest = std::max(widest, sidebar->sizeHintForIndex(model->index(row, 0)).width());
    const QScreen* screen = sidebar->screen();
    const int most = screen ? screen->availableGeometry().width() / 3 : widest;
    sidebar->setMinimumWidth(std::min(widest, most) + 2 * sidebar->frameWidth());
  };
  QObject::connect(sidebar->model(), &QAbstractItemModel::dataChanged, sidebar, fit);
  QObject::connect(sidebar->model(), &QAbstractItemModel::rowsInserted, sidebar, fit);
  QObject::connect(sidebar->model(), &QAbstractItemModel::modelReset, sidebar, fit);
  fit();
}

// The file list in detail with its name, size, type and date columns whole: the
// dialog opens wide enough for them, and each column fits its contents once the
// folder is read.
void ShowAllFileColumns(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  const QFontMetrics metrics(dialog.font());
  // The side bar takes its width from beside the list.
  const QWidget* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
  const int sidebarWidth = sidebar ? std::max(sidebar->sizeHint().width(), sidebar->minimumWidth()) : 0;
  dialog.resize(std::max(dialog.sizeHint().width(), metrics.averageCharWidth() * 120 + sidebarWidth),
                std::max(dialog.sizeHint().height(), metrics.height() * 28));
  auto* list = dialog.findChild<QTreeView*>();
  if (!list) return;  // the desktop's own dialog lays itself out
  const auto fit = [list] {
    for (int column = 1; column < list->header()->count(); ++column) list->resizeColumnToContents(column);
  };
  QObject::connect(&dialog, &QFileDialog::directoryEntered, list, fit);
  QObject::connect(list->model(), &QAbstractItemModel::layoutChanged, list, fit);
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, fit);
  fit();
}

// The places of the dialog's side bar: the whole machine and the user's home
// folder, as the dialog has them, then the program's own folders that exist:
// the configuration data folder, the samples the run command keeps, and the
// working folder with the templates and the defaults files.
QList<QUrl> FileDialogPlaces() {
  const CDToolOptions& options = *CDToolOptions::GetInstance();
  const QStringList folders{QString(), QDir::homePath(), options.GetDataPath(), UserFolders::Samples(),
                            options.GetWorkingPath()};
  QList<QUrl> places;
  QStringList seen;
  for (const QString& folder : folders) {
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) continue;
    const QString clean = folder.isEmpty() ? folder : QDir::cleanPath(folder);
    if (seen.contains(clean)) continue;
    seen << clean;
    places << QUrl::fromLocalFile(clean);
  }
  return places;
}

// The patterns of a dialog filter entry, "Source Data Files (*.QSD *.qsd)";
// an entry without brackets is its own pattern.
QStringList PatternsOf(const QString& nameFilter) {
  const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
  const QString patterns =
      open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
  return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The extension of a dialog filter entry's type: what follows "*." in its first
// pattern ("Source Data Files (*.QSD *.qsd)" gives "QSD"); empty for a type
// that takes other names too ("All Files (*)").
QString ExtensionOf(const QString& nameFilter) {
  const QStringList patterns = PatternsOf(nameFilter);
  if (patterns.isEmpty() || !patterns.first().startsWith(QStringLiteral("*."))) return {};
  const QString extension = patterns.first().mid(2);
  for (const QChar c : extension) {
    if (c == u'*' || c == u'?' || c == u'[' || c == u'.') return {};
  }
  return extension;
}

// A file dialog that, saving, gives the file the extension of the chosen type
// (or its default extension, for a type that takes any name) whenever the
// name typed is of none of the types it offers. Qt adds the default extension
// only to a name without any ".", so a site saved as "St. Johns Rd" would lose
// ".QSD": Open and the build commands would not offer it, and its image would
// not find it. A name typed with the extension of another type the dialog
// offers ("site.QSD" in the template dialog, which offers source files too) is
// saved as typed. The name is completed before Qt's own check, so the
// overwrite question asks about the file that will be written. A type whose
// pattern takes any name ("All Files") keeps the name as typed.
//
// On a change of type Qt puts the new type's extension in place of whatever
// follows the last "." of the name typed, so "St. Johns Rd" would become
// "St.QSD", another site's file; here only an extension of one of the types
// offered is replaced, and any other name is kept whole.
class CompletingFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    if (acceptMode() == AcceptSave && !defaultSuffix().isEmpty()) CompleteTypedName();
    QFileDialog::accept();
  }

  // Called once the dialog is set up for saving with its own widgets.
  void FollowTypeChanges() {
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!types || !edit) return;
    // Without Qt's own handling to take over, its rule stays.
    if (!QObject::disconnect(types, SIGNAL(activated(int)), this, nullptr)) return;
    QObject::connect(types, &QComboBox::activated, this, [this, types, edit](int index) {
      const QString typed = edit->text();
      const QString type = types->itemText(index);
      selectNameFilter(type);  // the list shows the files of the new type
      edit->setText(NameForType(typed, type));
    });
  }

 private:
  // The typed name of one of the offered types that have an extension.
  bool IsOfAnOfferedType(const QString& fileName) const {
    for (const QString& type : nameFilters()) {
      if (!ExtensionOf(type).isEmpty() && QDir::match(PatternsOf(type), fileName)) return true;
    }
    return false;
  }

  QString NameForType(const QString& typed, const QString& type) const {
    const QString extension = ExtensionOf(type);
    if (typed.isEmpty() || extension.isEmpty()) return typed;
    for (const QString& offered : nameFilters()) {
      const QString old = ExtensionOf(offered);
      if (!old.isEmpty() && typed.endsWith(QLatin1Char('.') + old, Qt::CaseInsensitive))
        return typed.left(typed.size() - old.size()) + extension;
    }
    return typed;
  }

  void CompleteTypedName() {
    const QStringList files = selectedFiles();
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (files.size() != 1 || !edit || edit->text().isEmpty()) return;
    const QFileInfo chosen(files.first());
    if (chosen.isDir()) return;
    if (QDir::match(PatternsOf(selectedNameFilter()), chosen.fileName())) return;
    if (IsOfAnOfferedType(chosen.fileName())) return;
    QString extension = ExtensionOf(selectedNameFilter());
    if (extension.isEmpty()) extension = defaultSuffix();
    edit->setText(edit->text() + QLatin1Char('.') + extension);
  }
};

// Open offered for a typed name of an existing file whatever type the
// filter shows: Qt greys the button for a file its list hides, though Return
// opens the same file. Each time the name changes, and each time Qt greys
// the button, the name typed is looked at again.
class OfferOpenForTypedFile : public QObject {
 public:
  OfferOpenForTypedFile(QFileDialog& dialog, QLineEdit& name, QPushButton& open)
      : QObject(&dialog), dialog_(dialog), name_(name), open_(open) {
    open_.installEventFilter(this);
    QObject::connect(&name_, &QLineEdit::textChanged, this, [this] { Offer(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &open_ && event->type() == QEvent::EnabledChange) Offer();
    return false;
  }

 private:
  void Offer() {
    if (open_.isEnabled()) return;
    const QString typed = name_.text().trimmed();
    if (typed.isEmpty()) return;
    const QFileInfo file(QDir(dialog_.directory()).filePath(typed));
    if (file.isFile()) open_.setEnabled(true);
  }

  QFileDialog& dialog_;
  QLineEdit& name_;
  QPushButton& open_;
};

}  // namespace

QWidget* QtUiServices::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return mainWindow_.data();
}

int QtUiServices::ShowMessage(const MessageRequest& request) {
  QMessageBox box(IconFor(request), request.caption.isEmpty() ? QStringLiteral("Jyx Vorn") : request.caption,
                  request.text, ButtonsFor(request.buttons), Owner());
  box.setTextFormat(Qt::PlainText);
  if (request.defaultButton != 0) box.setDefaultButton(StandardFor(request.defaultButton));
  const int pressed = box.exec();
  return AnswerFor(pressed);
}

QStringList QtUiServices::ChooseFiles(const FileDialogRequest& request) {
  CompletingFileDialog dialog(Owner(), request.title, request.folder, request.filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A desktop's own save dialog would add the extension by its own rule.
  if (request.save && !request.defaultSuffix.isEmpty()) dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(request.save       ? QFileDialog::AnyFile
                     : request.multiple ? QFileDialog::ExistingFiles
                                        : QFileDialog::ExistingFile);
  if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (!request.acceptLabel.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.acceptLabel);
  if (request.save && !request.defaultSuffix.isEmpty()) dialog.FollowTypeChanges();
  PrepareFileDialog(dialog);
  if (!request.save) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    // The desktop's own dialog has none of these, and its own rule.
    if (name && open) new OfferOpenForTypedFile(dialog, *name, *open);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

void QtUiServices::PrepareFileDialog(QFileDialog& dialog) {
  dialog.setSidebarUrls(FileDialogPlaces());
  ShowSideBarNamesWhole(dialog);
  ShowAllFileColumns(dialog);
}

QString QtUiServices::ChooseFolder(const QString& title, const QString& folder) {
  return QFileDialog::getExistingDirectory(Owner(), title, folder);
}

std::unique_ptr<ProgressWindow> QtUiServices::OpenProgress(const QString& caption) {
  return std::make_unique<QtProgress>(Owner(), caption);
}

std::unique_ptr<ProgressWindow> QtUiServices::OpenWait(const QString& caption) {
  return std::make_unique<QtProgress>(Owner(), caption, true);
}

std::unique_ptr<ActivityWindow> QtUiServices::OpenActivity(const QString& text) {
  return std::make_unique<QtActivity>(mainWindow_.data(), text);
}

void QtUiServices::SetWaitCursor(bool on) {
  if (on) {
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (waitDepth_ > 0 && --waitDepth_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

void QtUiServices::SetBusy(bool on) {
  if (on) {
    if (busyDepth_++ == 0 && mainWindow_) mainWindow_->setEnabled(false);
  } else if (busyDepth_ > 0 && --busyDepth_ == 0 && mainWindow_) {
    mainWindow_->setEnabled(true);
  }
}

void QtUiServices::ProcessEvents() { QApplication::processEvents(); }
