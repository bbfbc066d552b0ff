/*
 * Lets the user choose a form, or a set of forms, from the navigator's tree. Each radio button
 * handler records its choice in m_nFormsChoice, ticks the buttons to match and refills the sorted
 * list from the tree. OnOK() then turns that choice and the selected title into m_nSelection, and
 * in Go To mode also moves the edit mode there. What m_nSelection holds depends on the choice: a
 * screen, the navigator index of a heading, 0 for everything, kPrintListSelection, or -1 for
 * nothing. The lists are filled on the first show, not in the constructor.
 */
#include "forms/dialogs/GotoDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <vector>

#include "datamodel/ScreenNav.h"
#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/FormHost.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kGoToCaption = 42214;
constexpr int kPrintCaption = 42215;
constexpr int kClickToGoTo = 42211;
constexpr int kClickToPrint = 42212;
constexpr int kFormsToBePrinted = 42213;

constexpr std::uint16_t kRoot = 0;

using Children = std::vector<CDBaseScreenNav::ChildScreen>;

// Where a text goes in a list sorted as the system's sorted lists are: ignoring case.
template <typename TextAt>
int SortedPosition(int count, const QString& text, TextAt textAt) {
  // Entries that compare equal are passed over, so a new text lands behind them: "Beta" goes to
  // position 2 in a list of "Alpha" and "beta".
  int position = 0;
  while (position < count && QString::compare(textAt(position), text, Qt::CaseInsensitive) <= 0) ++position;
  return position;
}

QWidget* MainWindow() {
  FormHost* host = FormHost::Get();
  // Without a host or its form parent the dialog simply has no parent window.
  return host && host->FormParent() ? host->FormParent()->window() : nullptr;
}

}  // namespace

CVGotoDialog::CVGotoDialog(bool goTo)
    : QDialog(MainWindow()),
      m_bGoTo(goTo),
      m_pPrintList(std::make_unique<CShortcutTemplate>(QString::fromLatin1(kPrintListName))) {
  setModal(true);
  ControlId::SetTemplate(this, kTemplateId);

  current_ = WithId(new QRadioButton(tr("Current Form"), this), kCurrentFormId);
  specific_ = WithId(new QRadioButton(tr("Specific Form"), this), kSpecificFormId);
  subset_ = WithId(new QRadioButton(tr("Subset of Forms"), this), kSubsetId);
  all_ = WithId(new QRadioButton(tr("All Forms"), this), kAllFormsId);
  group_ = WithId(new QComboBox(this), kGroupId);
  auto* typeHint = WithId(new QLabel(tr("Type in the first few letters of the form"), this), kTypeHintId);
  typed_ = WithId(new QLineEdit(this), kTypedTextId);
  listCaption_ = WithId(new QLabel(tr("List of forms to be printed blk"), this), kListCaptionId);
  list_ = WithId(new QListWidget(this), kListId);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  printData_ = WithId(new QCheckBox(tr("Print Data"), this), kPrintDataId);
  requiredOnly_ = WithId(new QCheckBox(tr("Required Data Only"), this), kRequiredDataOnlyId);
  issueHistory_ = WithId(new QCheckBox(tr("Print Issue History"), this), kPrintIssueHistoryId);
  // The print options stay hidden until OnInitDialog() shows them in print mode.
  for (QCheckBox* box : {printData_, requiredOnly_, issueHistory_}) box->hide();
  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);

  // The radio buttons are ticked by the choice, never by themselves.
  for (QRadioButton* radio : {current_, specific_, subset_, all_}) radio->setAutoExclusive(false);
  // clicked() is sent for the user's clicks but not for setChecked(), so UpdateButtonsAndCaption()
  // can tick the buttons without running these handlers again.
  connect(current_, &QRadioButton::clicked, this, &CVGotoDialog::OnCurrentForm);
  connect(specific_, &QRadioButton::clicked, this, &CVGotoDialog::OnSpecificForm);
  connect(subset_, &QRadioButton::clicked, this, &CVGotoDialog::OnSubsetOfForms);
  connect(all_, &QRadioButton::clicked, this, &CVGotoDialog::OnAllForms);
  // activated() reports only the user's choice, so filling the combo box does not trigger
  // OnGroupChanged().
  connect(group_, &QComboBox::activated, this, &CVGotoDialog::OnGroupChanged);
  group_->installEventFilter(this);
  connect(typed_, &QLineEdit::textEdited, this, &CVGotoDialog::OnTypedTextChanged);
  connect(list_, &QListWidget::itemClicked, this, &CVGotoDialog::OnListClicked);
  connect(list_, &QListWidget::itemDoubleClicked, this, &CVGotoDialog::OnListDoubleClicked);
  connect(printData_, &QCheckBox::clicked, this, &CVGotoDialog::OnPrintData);
  connect(requiredOnly_, &QCheckBox::clicked, this, &CVGotoDialog::OnRequiredDataOnly);
  connect(issueHistory_, &QCheckBox::clicked, this, &CVGotoDialog::OnPrintIssueHistory);
  connect(ok, &QPushButton::clicked, this, &CVGotoDialog::OnOK);
  connect(cancel, &QPushButton::clicked, this, &CVGotoDialog::OnCancel);

  auto* choices = new QGridLayout;
  choices->addWidget(current_, 0, 0);
  choices->addWidget(specific_, 0, 1);
  choices->addWidget(subset_, 1, 0);
  choices->addWidget(group_, 1, 1);
  choices->addWidget(all_, 2, 0);
  auto* options = new QHBoxLayout;
  options->addWidget(printData_);
  options->addWidget(requiredOnly_);
  options->addWidget(issueHistory_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(typeHint);
  layout->addWidget(typed_);
  layout->addWidget(listCaption_);
  layout->addWidget(list_, 1);
  layout->addLayout(options);
  layout->addLayout(buttons);
  resize(420, 460);
}

CVGotoDialog::~CVGotoDialog() = default;

void CVGotoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Together with the flag this test lets the set-up run once, after the caller has had
  // the chance to set the members and without undoing later choices.
  if (event->spontaneous() || initialised_) return;
  initialised_ = true;
  OnInitDialog();
}

void CVGotoDialog::OnInitDialog() {
  typed_->setText(m_strTyped);
  if (m_bGoTo) {
    setWindowTitle(LoadText(kGoToCaption));
    // Go To offers only all forms or one group. The print boxes stay hidden as well, so
    // m_bRequiredDataOnly keeps filtering with the value it had before the dialog was shown.
    for (QRadioButton* radio : {current_, specific_}) {
      radio->hide();
      radio->setEnabled(false);
    }
  } else {
    setWindowTitle(LoadText(kPrintCaption));
    printData_->setChecked(m_bPrintData);
    issueHistory_->setChecked(m_bPrintIssueHistory);
    requiredOnly_->setChecked(m_bRequiredDataOnly);
    for (QCheckBox* box : {printData_, issueHistory_, requiredOnly_}) box->show();
  }
  m_pNav = CDScreenNav::GetPointer();
  // The dialog still opens without a navigator; the methods that use m_pNav test it and leave
  // their lists empty or short.
  if (!m_pNav) ShowDeveloperText(QStringLiteral("No Navigator object in CVGotoDialog::OnInitDialog"));
  FillGroupCombo();
  // The starting choice depends on the mode alone: a value put in m_nFormsChoice before the dialog
  // is shown gets overwritten here.
  if (m_bGoTo)
    OnAllForms();
  else
    OnCurrentForm();
  typed_->setFocus();
}

bool CVGotoDialog::eventFilter(QObject* watched, QEvent* event) {
  // Moving to the group box already means choosing a subset, so the radio button follows before a
  // group is picked. The event is passed on, so the box still handles its focus as usual.
  if (watched == group_ && event->type() == QEvent::FocusIn) OnSubsetOfForms();
  return QDialog::eventFilter(watched, event);
}

void CVGotoDialog::UpdateData() {
  m_strTyped = typed_->text();
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  // With nothing selected the entry becomes empty, which replaces the title of an earlier
  // selection.
  m_strListEntry = chosen.isEmpty() ? QString() : chosen.front()->text();
  m_strGroup = group_->currentText();
}

// ---------------------------------------------------------------- lists

void CVGotoDialog::FillGroupCombo() {
  group_->clear();
  const auto add = [this](const QString& title) {
    group_->insertItem(SortedPosition(group_->count(), title, [this](int i) { return group_->itemText(i); }),
                       title);
  };
  if (m_pNav) {
    Children children;
    m_pNav->GetChildScreens(kRoot, children, m_bRequiredDataOnly);
    // A child that is not enabled is a heading, and headings are the groups offered here; an
    // enabled child is a form with a screen id.
    for (const auto& child : children)
      if (!child.enabled) add(child.title);
  }
  if (!m_bGoTo && m_pPrintList) add(m_pPrintList->GetName());
  // A combo box makes the first item inserted into it current, so the index is reset to show that
  // no group has been chosen yet.
  group_->setCurrentIndex(-1);
}

void CVGotoDialog::EmptyList() { list_->clear(); }

void CVGotoDialog::AddToList(const QString& title) {
  list_->insertItem(SortedPosition(list_->count(), title, [this](int i) { return list_->item(i)->text(); }),
                    title);
}

// The lists hold every form that applies (with "Required Data Only"), as
// Next and Previous reach them. A heading's own threshold can lie above its
// screens' (the crossings heading applies from complexity 1, its screens from
// 0), so headings are always looked into and only the forms are filtered.
bool CVGotoDialog::IsListed(int navIndex) const {
  // Uses m_pNav without a null check when the filter is on, so callers must have tested it first.
  return !m_bRequiredDataOnly || m_pNav->GetEntry(navIndex).available != 0;
}

void CVGotoDialog::FillFormList(int navIndex) {
  if (!m_pNav) return;
  Children children;
  m_pNav->GetChildScreens(static_cast<std::uint16_t>(navIndex), children, false);
  // Walks down through headings of any depth and adds only forms. AddToList() sorts each title
  // into the whole list, so the tree's grouping and order do not show.
  for (const auto& child : children) {
    if (!child.enabled)
      FillFormList(child.index);
    else if (IsListed(child.index))
      AddToList(child.title);
  }
}

int CVGotoDialog::FindScreenByTitle(const QString& title, int navIndex) const {
  if (!m_pNav) return -1;
  Children children;
  m_pNav->GetChildScreens(static_cast<std::uint16_t>(navIndex), children, false);
  // Searches depth first, in the navigator's order, with the same filter as the list, and compares
  // titles exactly. If two forms share a title, the first one found wins. A heading that yields -1
  // does not end the search; the next sibling is tried.
  for (const auto& child : children) {
    if (child.enabled) {
      if (IsListed(child.index) && child.title == title) return child.screenId;
    } else if (const int found = FindScreenByTitle(title, child.index); found >= 0) {
      return found;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- choices

void CVGotoDialog::UpdateButtonsAndCaption() {
  // The buttons do not exclude each other, so each is set here. This also ticks a button again
  // when the user clicks it while it is already ticked, which would otherwise clear it.
  current_->setChecked(m_nFormsChoice == kCurrentForm);
  specific_->setChecked(m_nFormsChoice == kSpecificForm);
  subset_->setChecked(m_nFormsChoice == kSubsetOfForms);
  all_->setChecked(m_nFormsChoice == kAllForms);
  int caption = kFormsToBePrinted;
  if (m_bGoTo)
    caption = kClickToGoTo;
  else if (m_nFormsChoice == kSpecificForm)
    caption = kClickToPrint;
  listCaption_->setText(LoadText(caption));
}

void CVGotoDialog::OnAllForms() {
  m_nFormsChoice = kAllForms;
  UpdateButtonsAndCaption();
  EmptyList();
  FillFormList(kRoot);
}

void CVGotoDialog::OnSpecificForm() {
  m_nFormsChoice = kSpecificForm;
  UpdateButtonsAndCaption();
  EmptyList();
  FillFormList(kRoot);
}

void CVGotoDialog::OnCurrentForm() {
  m_nFormsChoice = kCurrentForm;
  UpdateButtonsAndCaption();
  EmptyList();
  // The current form is listed whether or not "Required Data Only" would filter it out.
  if (m_pNav) AddToList(m_pNav->GetCurrentScreenTitle());
}

void CVGotoDialog::OnSubsetOfForms() {
  m_nFormsChoice = kSubsetOfForms;
  UpdateButtonsAndCaption();
  OnGroupChanged();
}

void CVGotoDialog::OnGroupChanged() {
  // When no group has been picked, m_strGroup keeps its earlier value, so a name set beforehand
  // can still match below.
  if (group_->currentIndex() >= 0) m_strGroup = group_->currentText();
  m_nSelection = 0;  // nothing matched: the root, every form
  if (m_pNav) {
    Children children;
    m_pNav->GetChildScreens(kRoot, children, false);
    for (const auto& child : children) {
      if (!child.enabled && child.title == m_strGroup) {
        EmptyList();
        FillFormList(child.index);
        // This is the heading's navigator index, not a screen id. In Go To mode OnOK() uses it as
        // the place to search from and then overwrites it.
        m_nSelection = child.index;
        break;
      }
    }
  }
  // Tested after the headings, so the print list wins over a heading of the same name. Its forms
  // are shown without the "Required Data Only" filter.
  if (!m_bGoTo && m_pPrintList && m_strGroup == m_pPrintList->GetName()) {
    EmptyList();
    for (const std::uint16_t id : m_pPrintList->Ids())
      AddToList(m_pNav ? m_pNav->GetScreenTitle(m_pNav->GetScreenIndex(id)) : QString());
    m_nSelection = kPrintListSelection;
  }
}

void CVGotoDialog::OnTypedTextChanged() {
  // Refreshes m_strTyped, which the search below compares with.
  UpdateData();
  const int count = list_->count();
  if (count == 0) return;
  int found = 0;  // the first entry when none begins with the text
  for (int step = 1; step <= count; ++step) {
    // With three entries the rows are tried in the order 1, 2, 0. Typing "a" over "Alpha", "Apron"
    // and "Bridge" therefore selects "Apron", and "al" selects "Alpha".
    const int row = step % count;  // from the second entry onward, round to the first
    if (list_->item(row)->text().startsWith(m_strTyped, Qt::CaseInsensitive)) {
      found = row;
      break;
    }
  }
  // Making the row current also selects it, so OnOK() can read it as the chosen entry. It does not
  // send itemClicked(), so OnListClicked() is not run.
  list_->setCurrentRow(found);
}

bool CVGotoDialog::ListChoosesAForm() const { return m_bGoTo || m_nFormsChoice == kSpecificForm; }

void CVGotoDialog::OnListClicked() {
  if (ListChoosesAForm()) return;
  // The list only shows what will be printed.
  QApplication::beep();
  list_->clearSelection();
  list_->setCurrentRow(-1);
}

void CVGotoDialog::OnListDoubleClicked() {
  if (ListChoosesAForm()) OnOK();
}

void CVGotoDialog::OnPrintData() { m_bPrintData = printData_->isChecked(); }

void CVGotoDialog::OnPrintIssueHistory() { m_bPrintIssueHistory = issueHistory_->isChecked(); }

void CVGotoDialog::OnRequiredDataOnly() {
  m_bRequiredDataOnly = requiredOnly_->isChecked();
  // Runs the handler of the present choice again so the list is refilled with the new filter; a
  // selected entry is lost in doing so.
  switch (m_nFormsChoice) {
    case kCurrentForm: OnCurrentForm(); break;
    case kSpecificForm: OnSpecificForm(); break;
    case kSubsetOfForms: OnSubsetOfForms(); break;
    case kAllForms: OnAllForms(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- closing

void CVGotoDialog::OnOK() {
  UpdateData();
  if (m_bGoTo) {
    // A group limits the search to the forms below its heading, so a form of the same title
    // elsewhere is not taken. For all forms the search starts at the root, whatever m_nSelection
    // still holds.
    const int below = m_nFormsChoice == kSubsetOfForms ? m_nSelection : kRoot;
    m_nSelection = FindScreenByTitle(m_strListEntry, below);
    // From here m_nSelection is a screen id. If no title matched it is -1: the edit mode stays
    // where it is, but the dialog closes as accepted all the same.
    if (m_nSelection >= 0 && g_pEditMode) g_pEditMode->GotoScreen(m_nSelection);
    // Going to a form needs no print list, so TakePrintList() returns null afterwards. In print
    // mode the list is kept for the caller to take.
    m_pPrintList.reset();
    accept();
    return;
  }
  switch (m_nFormsChoice) {
    case kCurrentForm: m_nSelection = m_pNav ? m_pNav->GetCurrentScreen() : -1; break;
    // Gives -1 when no form has the chosen title. The dialog is accepted even so, which means the
    // caller has to check m_nSelection as well as the result.
    case kSpecificForm: m_nSelection = FindScreenByTitle(m_strListEntry, kRoot); break;
    case kSubsetOfForms: break;  // the group's index, 0 or the print list
    case kAllForms: m_nSelection = 0; break;
    default: m_nSelection = -1; break;
  }
  accept();
}

void CVGotoDialog::OnCancel() {
  m_nSelection = -1;
  m_pPrintList.reset();
  // Calls the base class directly because this class's reject() leads back to OnCancel() and would
  // recurse without end. Through that override, Escape also ends up here and clears the answer.
  QDialog::reject();
}
