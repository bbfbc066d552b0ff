/*
 * Runs the options dialog as a property sheet over its pages. A tab click or a call goes through
 * SetActivePage, which lets the page shown refuse before another is set up and displayed. OK and
 * Apply share ApplyPages, which takes the values of the page shown and then applies the pages set
 * up so far. shown_ is the page the sheet regards as current, and changingPage_ marks the sheet's
 * own tab moves so that its handler ignores them.
 */
#include "app/COToolOptions.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/COCommsPage.h"
#include "app/COControllerPage.h"
#include "app/CODirectoriesPage.h"
#include "app/COProgrammerPage.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {
// Shared by all sheets; while it is empty, OnOptions uses exec.
COToolOptions::Runner g_runner;
}

COToolOptions::COToolOptions(QWidget* parent) : QDialog(parent) {
  setWindowTitle(LoadText(kCaption));
  directories_ = new CODirectoriesPage;
  comms_ = new COCommsPage;
  programmer_ = new COProgrammerPage;
  controller_ = new COControllerPage;
  // The order here gives the tab order, and its indexes are the ones shown_ and SetActivePage use.
  pages_ = {directories_, comms_, programmer_, controller_};

  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  for (COOptionsPage* page : pages_) {
    tabs_->addTab(page, page->Caption());
    connect(page, &COOptionsPage::ModifiedChanged, this, &COToolOptions::UpdateApplyButton);
  }
  layout->addWidget(tabs_);
  // Every page's tab shows in full.
  tabs_->setMinimumWidth(tabs_->tabBar()->sizeHint().width() + 8);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  apply_ = buttons->button(QDialogButtonBox::Apply);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { PressOk(); });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { PressCancel(); });
  connect(apply_, &QPushButton::clicked, this, [this] { PressApply(); });
  layout->addWidget(buttons);

  // The first page is set up before currentChanged is connected, so adding the tabs above does not
  // trigger a page change.
  pages_[0]->Initialise();
  FitToShownPage();
  // The tab widget has already moved when this signal arrives. The handler puts it back and then
  // asks for the move: from page 0 to 2, the tab returns to 0, page 0 is asked, and only its
  // consent brings up 2.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (changingPage_) return;
    const int wanted = index;
    changingPage_ = true;
    tabs_->setCurrentIndex(shown_);
    changingPage_ = false;
    SetActivePage(wanted);
  });
  UpdateApplyButton();
}

// The pages go with the tab widget; the Directories page hands over its hidden values then.
COToolOptions::~COToolOptions() = default;

void COToolOptions::SetRunner(Runner runner) { g_runner = std::move(runner); }

void COToolOptions::OnOptions(QWidget* parent) {
  const EngineerActionsScope engineer;  // each action on a page is told its notices
  COToolOptions sheet(parent);
  if (g_runner) {
    g_runner(sheet);
    return;
  }
  sheet.exec();
}

int COToolOptions::ActivePage() const { return shown_; }

// Asking for the page already shown, or for an index out of range, changes nothing and still
// returns true; false means a refusal only.
bool COToolOptions::SetActivePage(int index) {
  if (index == shown_ || index < 0 || index >= PageCount()) return true;
  if (!pages_[shown_]->OnKillActive()) return false;
  shown_ = index;
  pages_[index]->Initialise();
  changingPage_ = true;
  tabs_->setCurrentIndex(index);
  changingPage_ = false;
  FitToShownPage();
  return true;
}

// The sheet takes the size of the page shown, not of its largest page, so a
// short page is not left in a large empty frame.
void COToolOptions::FitToShownPage() {
  for (int i = 0; i < PageCount(); ++i) pages_[i]->SetSizedBySheet(i == shown_);
  // The tab widget's size hint depends on the pages, so the layout must be told that it changed,
  // and activated before sizeHint() is read below.
  tabs_->updateGeometry();
  if (!isVisible()) return;
  layout()->activate();
  resize(sizeHint());
}

// Only the page shown needs OnKillActive, as the others gave their values when they were left.
bool COToolOptions::ApplyPages() {
  if (!pages_[shown_]->OnKillActive()) return false;
  for (int i = 0; i < PageCount(); ++i) {
    COOptionsPage* page = pages_[i];
    // A page never shown has not loaded its values, so it has nothing to apply.
    if (!page->IsInitialised()) continue;
    if (!page->OnApply()) {
      // Goes to the refusing page directly, not through SetActivePage, since the page shown before
      // has already given its values. Pages earlier in the order stay applied.
      shown_ = i;
      changingPage_ = true;
      tabs_->setCurrentIndex(i);
      changingPage_ = false;
      FitToShownPage();
      return false;
    }
  }
  UpdateApplyButton();
  return true;
}

bool COToolOptions::PressOk() {
  if (!ApplyPages()) return false;
  accept();
  return true;
}

bool COToolOptions::PressApply() { return ApplyPages(); }

// Closes without asking the pages; options the programmer page saved when it was left stay saved.
void COToolOptions::PressCancel() { reject(); }

void COToolOptions::UpdateApplyButton() {
  bool modified = false;
  for (const COOptionsPage* page : pages_) modified = modified || page->IsModified();
  apply_->setEnabled(modified);
}
