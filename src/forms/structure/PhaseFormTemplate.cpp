#include "forms/structure/PhaseFormTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "forms/controls/DialogUnits.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"

namespace PhaseFormTemplate {

namespace {

QWidget* Make(CVBaseFrm& form, Kind kind, const QString& caption) {
  switch (kind) {
    case Kind::Group: {
      auto* group = new QGroupBox(caption, &form);
      group->lower();
      return group;
    }
    case Kind::Label: {
      auto* label = new QLabel(caption, &form);
      label->setWordWrap(true);
      return label;
    }
    case Kind::Edit: return new QLineEdit(&form);
    case Kind::Digits: {
      auto* edit = new QLineEdit(&form);
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      return edit;
    }
    case Kind::RowLabel: {
      auto* edit = new QLineEdit(&form);
      edit->setReadOnly(true);
      edit->setAlignment(Qt::AlignCenter);
      return edit;
    }
    case Kind::List: return new QComboBox(&form);
    case Kind::Check: return new QCheckBox(caption, &form);
    case Kind::LeftCheck: {
      auto* box = new QCheckBox(caption, &form);
      box->setLayoutDirection(Qt::RightToLeft);
      return box;
    }
    case Kind::Radio: return new QRadioButton(caption, &form);
    case Kind::Button: {
      auto* button = new QPushButton(caption, &form);
      button->setAutoDefault(false);
      return button;
    }
  }
  return nullptr;
}

}  // namespace

QWidget* Place(CVBaseFrm& form, Kind kind, int id, const QString& caption, const QRect& dialogUnits) {
  QWidget* control = Make(form, kind, caption);
  control->setGeometry(
      FromDialogUnits(dialogUnits.x(), dialogUnits.y(), dialogUnits.width(), dialogUnits.height()));
  if (id != 0) ControlId::Set(control, id);
  return control;
}

void Frame(CVBaseFrm& form, int width, int height) {
  QWidget* frame =
      Place(form, Kind::Group, CVBaseFrm::kFrameGroupBoxId, QString(), QRect(2, 2, width - 4, height - 4));
  frame->lower();
  form.resize(FromDialogUnits(0, 0, width, height).size());
}

}  // namespace PhaseFormTemplate
