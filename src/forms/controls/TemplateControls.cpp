#include "forms/controls/TemplateControls.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "forms/controls/UpDownControl.h"
#include "forms/framework/ControlId.h"

QWidget* PlaceControl(QWidget* control, int id, const QRect& place) {
  control->setGeometry(place);
  if (id != 0) ControlId::Set(control, id);
  return control;
}

QLabel* AddLabel(QWidget& parent, int id, const QString& text, const QRect& place, Qt::Alignment alignment) {
  auto* label = PlaceControl(new QLabel(text, &parent), id, place);
  if (alignment) label->setAlignment(alignment);
  return label;
}

QLineEdit* AddEdit(QWidget& parent, int id, const QRect& place) {
  auto* edit = PlaceControl(new QLineEdit(&parent), id, place);
  // A text the program puts in a box narrower than the text shows from its
  // start ("Puffin crossing, ne"), not scrolled to its end ("ossing,
  // nearside"); in a box the user is typing in the cursor stays where it is.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
    if (!edit->hasFocus()) edit->setCursorPosition(0);
  });
  return edit;
}

QLineEdit* AddDigitsEdit(QWidget& parent, int id, const QRect& place) {
  QLineEdit* edit = AddEdit(parent, id, place);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  return edit;
}

QGroupBox* AddGroup(QWidget& parent, int id, const QString& title, const QRect& place) {
  return PlaceControl(new QGroupBox(title, &parent), id, place);
}

QCheckBox* AddCheck(QWidget& parent, int id, const QString& text, const QRect& place) {
  return PlaceControl(new QCheckBox(text, &parent), id, place);
}

QRadioButton* AddRadio(QWidget& parent, int id, const QString& text, const QRect& place) {
  return PlaceControl(new QRadioButton(text, &parent), id, place);
}

namespace {

// A drop-down list as wide as its widest entry, with room for the frame and a
// scroll bar, whatever the style does with the list.
void FitDropDownToEntries(QComboBox* list) {
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
  list->view()->setMinimumWidth(widest + 24);
}

// A closed list shows whichever entry is chosen whole ("4 - UK Pelican
// Vehicle", not "4 - UK Pelican Ve"): a box whose text field is narrower than
// its widest entry grows to the right until that entry fits. A form leaves
// room for its longest entries; this keeps an entry the form did not foresee
// readable.
void FitClosedListToEntries(QComboBox* list) {
  const QFontMetrics metrics(list->font());
  QString widest;
  for (int i = 0; i < list->count(); ++i)
    if (metrics.horizontalAdvance(list->itemText(i)) > metrics.horizontalAdvance(widest))
      widest = list->itemText(i);
  if (widest.isEmpty()) return;
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.editable = list->isEditable();
  option.frame = list->hasFrame();
  option.currentText = list->currentText();
  option.subControls = QStyle::SC_All;
  const QRect field =
      list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
  const int needed = metrics.boundingRect(field, Qt::AlignLeft | Qt::AlignVCenter, widest).width();
  if (needed > field.width()) list->resize(list->width() + needed - field.width(), list->height());
}

void FitListToEntries(QComboBox* list) {
  FitDropDownToEntries(list);
  FitClosedListToEntries(list);
}

}  // namespace

void PlaceCombo(QComboBox* combo, int id, const QRect& place) {
  PlaceControl(combo, id, place);
  // However a form fills it, its drop-down and its closed box show every entry whole.
  const auto fit = [combo] { FitListToEntries(combo); };
  QAbstractItemModel* model = combo->model();
  QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, fit);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, fit);
  QObject::connect(model, &QAbstractItemModel::dataChanged, combo, fit);
  QObject::connect(model, &QAbstractItemModel::modelReset, combo, fit);
}

void SetListEntries(QComboBox* list, const QStringList& entries) {
  list->clear();
  list->addItems(entries);
  FitListToEntries(list);
}

QPushButton* AddButton(QWidget& parent, int id, const QString& text, const QRect& place) {
  return PlaceControl(new QPushButton(text, &parent), id, place);
}

UpDownControl* AddUpDown(QWidget& parent, int id, const QRect& place) {
  return PlaceControl(new UpDownControl(&parent), id, place);
}

namespace {

// Gives a display-only box the face of the form behind it. Only the face is
// the box's own: every other colour, the form's background among them, still
// comes from the form, so a form made before the view takes the edit mode's
// colours (the first screen after opening) ends up looking like one made after.
void TakeFormFace(QWidget& box) {
  const QPalette current = box.palette();
  QPalette face;  // sets the face alone
  bool differs = false;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor window = current.color(group, QPalette::Window);
    face.setColor(group, QPalette::Base, window);
    differs = differs || current.color(group, QPalette::Base) != window;
  }
  if (differs) box.setPalette(face);
}

class FormFaceFollower : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
      if (auto* box = qobject_cast<QWidget*>(watched)) TakeFormFace(*box);
    return false;
  }
};

}  // namespace

void MakeDisplayOnly(QWidget* control) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit) return;
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  TakeFormFace(*edit);
  edit->installEventFilter(new FormFaceFollower(edit));
}
