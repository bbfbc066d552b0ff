#include "forms/general/SpecialTextBaseFrm.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>

#include "forms/controls/DialogUnits.h"
#include "forms/controls/SpecialEditViewControl.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kButtonGap = 6;

std::function<QString()> g_textEditorSource;

struct TemplateButton {
  int id;
  const char* text;
  int x, y, w, h;
};

const TemplateButton kButtons[] = {
    {CVSpecialTextBaseFrm::kPreviousPageId, QT_TRANSLATE_NOOP("CVSpecialTextBaseFrm", "Previous Page"), 8, 7,
     55, 12},
    {CVSpecialTextBaseFrm::kNextPageId, QT_TRANSLATE_NOOP("CVSpecialTextBaseFrm", "Next Page"), 72, 7, 55,
     12},
    {CVSpecialTextBaseFrm::kImportFileId, QT_TRANSLATE_NOOP("CVSpecialTextBaseFrm", "Import File"), 136, 7,
     48, 12},
    {CVSpecialTextBaseFrm::kOpenFileId, QT_TRANSLATE_NOOP("CVSpecialTextBaseFrm", "Open File"), 193, 7, 48,
     12},
    {CVSpecialTextBaseFrm::kFindTextId, QT_TRANSLATE_NOOP("CVSpecialTextBaseFrm", "Find Text"), 250, 7, 48,
     12},
    {CVSpecialTextBaseFrm::kFindReplaceId, QT_TRANSLATE_NOOP("CVSpecialTextBaseFrm", "Find/Replace"), 307, 7,
     48, 12},
    {CVSpecialTextBaseFrm::kItemListId, QT_TRANSLATE_NOOP("CVSpecialTextBaseFrm", "ItemList"), 365, 7, 48,
     12},
};

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVSpecialTextBaseFrm::kStatusGroupBoxId, QObject::tr("Overwritten at runtime"),
           FromDialogUnits(7, 20, 486, 266));
  PlaceControl(new QPlainTextEdit(&form), CVSpecialTextBaseFrm::kPlainEditId,
               FromDialogUnits(7, 31, 486, 255));
  // A button whose caption needs more room than the template gives it grows,
  // and the buttons after it move along.
  int nextFree = 0;
  for (const TemplateButton& b : kButtons) {
    QPushButton* button = AddButton(form, b.id, QCoreApplication::translate("CVSpecialTextBaseFrm", b.text),
                                    FromDialogUnits(b.x, b.y, b.w, b.h));
    QRect place = button->geometry();
    place.moveLeft(std::max(place.left(), nextFree));
    place.setWidth(std::max(place.width(), button->sizeHint().width()));
    button->setGeometry(place);
    button->setAutoDefault(false);
    nextFree = place.right() + 1 + kButtonGap;
  }
  form.resize(FromDialogUnits(0, 0, 500, 293).size());
}

}  // namespace

CVSpecialTextBaseFrm::CVSpecialTextBaseFrm() : CVBaseFrm(kTemplateId, BuildTemplate) {
  if (QWidget* edit = Control(kPlainEditId)) {
    edit->setEnabled(false);
    edit->hide();
  }
  m_pEdit = new CVSpecialEditViewControl(this, this);
  if (!m_pEdit) ShowDeveloperText(QStringLiteral("Unable to create Edit box in CVConditioning::LoadFrmData"));
}

// The control is a child widget and goes with the form; it must not call the
// form while the form is being taken apart.
CVSpecialTextBaseFrm::~CVSpecialTextBaseFrm() {
  if (m_pEdit) m_pEdit->DetachOwner();
}

void CVSpecialTextBaseFrm::SetTextEditorSource(std::function<QString()> source) {
  g_textEditorSource = std::move(source);
}

QString CVSpecialTextBaseFrm::TextEditor() {
  if (g_textEditorSource) return g_textEditorSource();
  QSettings profile(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  return profile.value(QStringLiteral("Settings/Text Editor"), QStringLiteral("xdg-open")).toString();
}

// The setting names a program only: nothing in it or in the file's name is
// read by a shell.
bool CVSpecialTextBaseFrm::StartTextEditor(const QString& path, QString* error) {
  QProcess editor;
  editor.setProgram(TextEditor());
  editor.setArguments({path});
  if (editor.startDetached()) return true;
  if (error) *error = editor.errorString();
  return false;
}

void CVSpecialTextBaseFrm::OnEditClick(unsigned, int, int) {}
void CVSpecialTextBaseFrm::OnEditKeyDown(unsigned, unsigned, unsigned) {}
void CVSpecialTextBaseFrm::OnEditUpdate() {}
void CVSpecialTextBaseFrm::OnEditSetFocus() {}

int CVSpecialTextBaseFrm::GetTextLine(int n, const QString& text, QString& line) {
  line.clear();
  int counter = 0;
  qsizetype i = 0;
  for (; i < text.size() && counter < n; ++i)
    if (text[i] == u'\n') ++counter;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\n') break;
    if (c == u'\r') continue;
    if (c == u'\t') {
      line += QStringLiteral("    ");
      continue;
    }
    if (c == u';' && i + 1 < text.size() && (text[i + 1] == u'*' || text[i + 1] == u'>')) {
      if (line.isEmpty()) return text[i + 1] == u'*' ? kHiddenLine : kPageThrowLine;
      break;  // the rest of the line is hidden from the print
    }
    line += c;
  }
  return counter == n ? kLineFound : kNoSuchLine;
}

QString CVSpecialTextBaseFrm::ExpandTabs(const QString& text) {
  QString result;
  result.reserve(text.size());
  qsizetype lineStart = -1;  // index in the result of the first character after the last line feed
  for (const QChar c : text) {
    if (c != u'\t') {
      result += c;
      if (c == u'\n') lineStart = result.size();
      continue;
    }
    if (lineStart < 0) {
      result += QStringLiteral("    ");  // every tab of the first line is four wide
      continue;
    }
    const qsizetype column = result.size() - lineStart;
    result += QString(4 - column % 4, u' ');
  }
  return result;
}
