/*
 * Builds the controls of the phase forms from positions given in dialog units. Place converts a
 * rectangle to pixels and creates one control of the requested kind; PlaceColumn and Frame are
 * built on it. PhaseEntries supplies the texts of the phase lists, with a blank in front.
 */
#include "forms/structure/PhaseFormTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "datamodel/Phases.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"

namespace PhaseFormTemplate {

namespace {
constexpr int kBlankEntry = 40067;      // " "
constexpr int kFirstPhaseName = 40321;  // "A"; the names run to "F2"
}  // namespace

QWidget* Place(CVBaseFrm& form, Kind kind, int id, const QString& caption, const QRect& dialogUnits) {
  const QRect place =
      FromDialogUnits(dialogUnits.x(), dialogUnits.y(), dialogUnits.width(), dialogUnits.height());
  switch (kind) {
    case Kind::Group: {
      QGroupBox* group = AddGroup(form, id, caption, place);
      // Qt stacks newer siblings on top, so a group added after other controls would cover them
      // unless it is lowered.
      group->lower();
      return group;
    }
    case Kind::Label: {
      QLabel* label = AddLabel(form, id, caption, place);
      label->setWordWrap(true);
      return label;
    }
    case Kind::Edit: return AddEdit(form, id, place);
    case Kind::Digits: return AddDigitsEdit(form, id, place);
    case Kind::RowLabel: {
      QLineEdit* edit = AddEdit(form, id, place);
      edit->setReadOnly(true);
      edit->setAlignment(Qt::AlignCenter);
      return edit;
    }
    case Kind::List: return AddCombo(form, id, place);
    case Kind::Check: return AddCheck(form, id, caption, place);
    case Kind::LeftCheck: {
      QCheckBox* box = AddCheck(form, id, caption, place);
      // Right-to-left layout puts the caption to the left of the box.
      box->setLayoutDirection(Qt::RightToLeft);
      return box;
    }
    case Kind::Radio: return AddRadio(form, id, caption, place);
    case Kind::Button: {
      QPushButton* button = AddButton(form, id, caption, place);
      // Inside a dialog, an auto-default button could be triggered by the Enter key.
      button->setAutoDefault(false);
      return button;
    }
  }
  return nullptr;
}

void PlaceColumn(CVBaseFrm& form, const Column& column, int left, int headingTop, int headingHeight,
                 int rowsTop, int rowPitch, int firstRow, int rows) {
  Place(form, Kind::Label, 0, QString::fromLatin1(column.heading),
        QRect(left + column.x, headingTop, column.w + 4, headingHeight));
  // The id function receives the row within the page, so a second block with firstRow 15 asks for
  // rows 15 onwards while its positions start again at the top. Boxes are 12 units high, so a
  // pitch of 14 leaves a gap of 2.
  for (int r = 0; r < rows; ++r)
    Place(form, column.kind, column.id(firstRow + r), QString(),
          QRect(left + column.x, rowsTop + r * rowPitch, column.w, 12));
}

QStringList PhaseEntries() {
  // The blank takes index 0, which shifts phase p to index p + 1; callers convert with that
  // offset.
  QStringList entries{LoadText(kBlankEntry)};
  for (int phase = 0; phase < CDPhases::NumPhases(); ++phase)
    entries.append(LoadText(kFirstPhaseName + phase));
  return entries;
}

// The group box is inset by 2 units on each side: a form 416 wide gets a frame of 412.
void Frame(CVBaseFrm& form, int width, int height) {
  QWidget* frame =
      Place(form, Kind::Group, CVBaseFrm::kFrameGroupBoxId, QString(), QRect(2, 2, width - 4, height - 4));
  frame->lower();
  form.resize(FromDialogUnits(0, 0, width, height).size());
}

}  // namespace PhaseFormTemplate
