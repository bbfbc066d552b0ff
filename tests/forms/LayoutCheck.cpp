/*
 * Walks a widget tree level by level, measures each visible child with the font and style that
 * draw it, and collects the faults in one report. CheckChildren turns each child into a Sibling
 * through Measure, which hands it to the method for its class; that method may report a fault and
 * may narrow the area the control draws in. Plain containers and group boxes are entered
 * recursively. Once a level is measured, its siblings are compared with each other for overlaps
 * and for crossing group box frames. Geometry is read as it stands, so the tree needs its final
 * layout before CheckLayout is called.
 */
#include "forms/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>

#include "forms/controls/GridContainer.h"
#include "forms/framework/ControlId.h"

namespace {

// The font's ascent holds room above the capitals and its descent below the
// descenders: a text one or two pixels taller than its box loses no ink.
constexpr int kVerticalGrace = 2;

// What Measure learned about one child. The widget pointer is borrowed, and a Sibling lives no
// longer than the CheckChildren call that made it.
struct Sibling {
  const QWidget* widget = nullptr;
  QString kind;
  QString text;
  QRect used;  // where it draws, in the parent's coordinates
  // Stays false for grids, line edits, group boxes and controls of other classes. CheckOverlaps
  // ignores a pair in which neither side has it set.
  bool showsText = false;
  // Set by MeasureGroup alone, which is what makes the static_cast in CheckGroupFrames valid.
  bool isGroup = false;
};

// Writes a line break as a visible backslash and n, so that a fault about a text of several lines
// still prints as one line.
QString Plain(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\\n")); }

// Plain containers hold controls of the screen; their children are checked as its own.
bool IsContainer(const QWidget* widget) {
  // Comparing meta-objects asks for the exact class. A qobject_cast to QFrame would also accept
  // QLabel, which derives from it, and labels would then be left out of the overlap check. Group
  // boxes are cast instead, so their subclasses count too.
  const QMetaObject* type = widget->metaObject();
  return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
         qobject_cast<const QGroupBox*>(widget);
}

class Checker {
 public:
  LayoutReport report;

  void CheckTree(const QWidget& root) { CheckChildren(root, root); }

 private:
  void Fault(const QWidget* control, const QString& kind, const QString& text, const QString& problem,
             const QString& detail = {}) {
    // The values are given by position and must follow the field order of LayoutFault.
    report.faults.push_back({ControlId::Of(control), kind, Plain(text), problem, detail});
  }

  // Handles one level of the tree. The root is passed down unchanged because visibility is judged
  // relative to it.
  void CheckChildren(const QWidget& parent, const QWidget& root) {
    std::vector<Sibling> siblings;
    for (QObject* object : parent.children()) {
      auto* child = qobject_cast<QWidget*>(object);
      // isVisibleTo asks whether the child would show if the root did, so the root itself need not
      // be on screen. Child windows are skipped because their position is not relative to this
      // parent.
      if (!child || child->isWindow() || !child->isVisibleTo(&root)) continue;
      Sibling sibling = Measure(*child);
      // Both rectangles are in the parent's coordinates. In a parent 100 px wide, a child at x 90
      // may be 10 px wide but not 11.
      if (!parent.rect().contains(child->geometry()))
        Fault(child, sibling.kind, sibling.text, QStringLiteral("lies outside its parent"),
              QStringLiteral("%1 not within %2").arg(RectText(child->geometry()), RectText(parent.rect())));
      siblings.push_back(sibling);
      if (IsContainer(child)) CheckChildren(*child, root);
    }
    // Both comparisons need the complete list, so they wait until every child of this level is
    // measured.
    CheckOverlaps(siblings);
    CheckGroupFrames(siblings);
  }

  static QString RectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }

  // The text's extent laid out in a box as the control lays it out; a fault when it does not fit.
  QRect FitText(const QWidget* control, const QString& kind, const QString& text, const QRect& box, int flags,
                const QFont& font) {
    const QFontMetrics metrics(font);
    // The result is placed inside the box by the alignment flags and can stick out of it when the
    // text is too big. Callers that use it as a drawing area clip it first.
    const QRect needed = metrics.boundingRect(box, flags, text);
    ++report.controlsChecked;
    // Width gets no grace, height gets kVerticalGrace: in a box 20 px high, 22 px passes and 23 px
    // is a fault. A text that fails both ways is reported for its width only.
    if (needed.width() > box.width())
      Fault(control, kind, text, QStringLiteral("text too wide"),
            QStringLiteral("%1 px in %2 px").arg(needed.width()).arg(box.width()));
    else if (needed.height() > box.height() + kVerticalGrace)
      Fault(control, kind, text, QStringLiteral("text too high"),
            QStringLiteral("%1 px in %2 px").arg(needed.height()).arg(box.height()));
    return needed;
  }

  // Picks the measuring method by class. A control that matches none is not measured for text, but
  // it keeps its whole geometry as its drawing area and so still counts in the comparisons. Parts
  // inside a spin box or combo box are not visited, since those are not containers.
  Sibling Measure(const QWidget& control) {
    Sibling s;
    s.widget = &control;
    s.used = control.geometry();
    if (auto* label = qobject_cast<const QLabel*>(&control)) return MeasureLabel(*label, s);
    if (auto* group = qobject_cast<const QGroupBox*>(&control)) return MeasureGroup(*group, s);
    if (auto* check = qobject_cast<const QCheckBox*>(&control))
      return MeasureCheck(*check, s, QStringLiteral("check box"), QStyle::SE_CheckBoxIndicator,
                          QStyle::SE_CheckBoxContents);
    if (auto* radio = qobject_cast<const QRadioButton*>(&control))
      return MeasureCheck(*radio, s, QStringLiteral("radio"), QStyle::SE_RadioButtonIndicator,
                          QStyle::SE_RadioButtonContents);
    if (auto* button = qobject_cast<const QPushButton*>(&control)) return MeasureButton(*button, s);
    if (auto* combo = qobject_cast<const QComboBox*>(&control)) return MeasureCombo(*combo, s);
    if (auto* grid = dynamic_cast<const CVGridContainer*>(&control)) return MeasureGrid(*grid, s);
    if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return MeasureEdit(*edit, s);
    s.kind = qobject_cast<const QAbstractSpinBox*>(&control)
                 ? QStringLiteral("edit box")
                 : QString::fromLatin1(control.metaObject()->className());
    // There is no text to quote here, so the object name identifies the control in a fault.
    s.text = control.objectName();
    return s;
  }

  Sibling MeasureLabel(const QLabel& label, Sibling s) {
    s.kind = QStringLiteral("label");
    s.text = label.text();
    // An empty label or one with a picture keeps its full geometry and showsText false, so it can
    // clash only with a control that shows text.
    if (s.text.isEmpty() || !label.pixmap().isNull()) return s;
    s.showsText = true;
    QRect box =
        label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    // A negative indent means automatic: QLabel then uses half the width of an "x" if it has a
    // frame, otherwise nothing. With an "x" of 7 px the indent is 7 / 2 = 3 px.
    const int indent = label.indent() >= 0 ? label.indent()
                       : label.frameWidth() > 0
                           ? QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2
                           : 0;
    // Resolves left and right for the layout direction, so that in a right-to-left label the
    // indent is taken from the side where the text starts.
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    if (align & Qt::AlignLeft) box.setLeft(box.left() + indent);
    if (align & Qt::AlignRight) box.setRight(box.right() - indent);
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(s.text));
    QRect needed;
    if (rich) {
      QTextDocument document;
      document.setDefaultFont(label.font());
      // A QTextDocument has a margin of its own by default, which would be added to the measured
      // size.
      document.setDocumentMargin(0);
      document.setHtml(s.text);
      // From here on faults quote the text without its markup.
      s.text = document.toPlainText();
      // Without a text width the document keeps its lines unbroken, so a label that does not wrap
      // is measured at its full natural width.
      if (label.wordWrap()) document.setTextWidth(box.width());
      const QSize size = document.size().toSize();
      ++report.controlsChecked;
      if (size.width() > box.width() || size.height() > box.height() + kVerticalGrace)
        Fault(&label, s.kind, s.text,
              size.width() > box.width() ? QStringLiteral("text too wide") : QStringLiteral("text too high"),
              QStringLiteral("%1x%2 px in %3x%4 px")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(box.width())
                  .arg(box.height()));
      needed = QRect(box.topLeft(), size);
    } else {
      int flags = int(align);
      if (label.wordWrap()) flags |= Qt::TextWordWrap;
      // With a buddy, the ampersand marks the shortcut key and is not drawn, so it must not add to
      // the width.
      if (label.buddy()) flags |= Qt::TextShowMnemonic;
      needed = FitText(&label, s.kind, s.text, box, flags, label.font());
    }
    // A label often is larger than its text, so only the text's area counts for overlaps. It is
    // clipped to the label, then moved to the parent's coordinates: text at 0,3 sized 40x14 in a
    // label at 10,20 becomes 10,23 40x14.
    s.used = needed.intersected(label.rect()).translated(label.pos());
    return s;
  }

  // Describes the group box to its style. initFrom fills only what all controls share, and
  // QGroupBox's own initStyleOption is protected, so the rest is set by hand. MeasureGroup and
  // CheckGroupFrames both use it and therefore get matching rectangles.
  static QStyleOptionGroupBox GroupOption(const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(group.alignment());
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (group.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    // The style may place the frame differently when there is a title, so the label is requested
    // only if one exists.
    if (!group.title().isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
    if (group.isFlat()) option.features |= QStyleOptionFrame::Flat;
    return option;
  }

  Sibling MeasureGroup(const QGroupBox& group, Sibling s) {
    s.kind = QStringLiteral("group box");
    s.text = group.title();
    s.isGroup = true;
    if (s.text.isEmpty()) return s;
    const QStyleOptionGroupBox option = GroupOption(group);
    const QRect label =
        group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    const QFontMetrics metrics(group.font());
    // Blanks at the end of a title show nothing.
    QString shown = QString(s.text).remove(QLatin1Char('&'));
    while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    // Measured without ampersands, which mark the shortcut key.
    const int needed = metrics.horizontalAdvance(shown);
    ++report.controlsChecked;
    // The title is drawn in its label rectangle on the frame's top line, clipped by the box.
    const QRect room = label.intersected(group.rect());
    if (needed > room.width())
      Fault(&group, s.kind, s.text, QStringLiteral("title too wide"),
            QStringLiteral("%1 px in %2 px").arg(needed).arg(room.width()));
    return s;
  }

  // Serves check boxes and radio buttons, which differ only in the style elements passed in.
  Sibling MeasureCheck(const QAbstractButton& button, Sibling s, const QString& kind,
                       QStyle::SubElement indicatorElement, QStyle::SubElement contentsElement) {
    s.kind = kind;
    s.text = button.text();
    s.showsText = true;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect indicator = button.style()->subElementRect(indicatorElement, &option, &button);
    // Starts with the indicator and grows by the text. The blank rest of a wide check box does not
    // count as drawn, so a neighbour may lie there.
    QRect used = indicator;
    if (!s.text.isEmpty()) {
      const QRect contents = button.style()->subElementRect(contentsElement, &option, &button);
      const int flags =
          int(QStyle::visualAlignment(button.layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)) |
          Qt::TextShowMnemonic;
      used |= FitText(&button, kind, s.text, contents, flags, button.font());
    }
    s.used = used.intersected(button.rect()).translated(button.pos());
    return s;
  }

  // The drawing area stays the whole geometry, because a button paints its face beyond its text;
  // the extent FitText returns is not needed.
  Sibling MeasureButton(const QPushButton& button, Sibling s) {
    s.kind = QStringLiteral("button");
    s.text = button.text();
    s.showsText = true;
    if (s.text.isEmpty()) return s;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.features = button.isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    if (!button.isFlat()) option.features &= ~QStyleOptionButton::Flat;
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    FitText(&button, s.kind, s.text, contents, Qt::AlignCenter | Qt::TextShowMnemonic, button.font());
    return s;
  }

  Sibling MeasureCombo(const QComboBox& combo, Sibling s) {
    s.kind = QStringLiteral("combo box");
    // Overlap faults quote the current item, while a fit fault quotes the widest one.
    s.text = combo.currentText();
    s.showsText = true;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    option.subControls = QStyle::SC_All;
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // Any item the user can choose shows in the box: the widest must fit.
    QString widest;
    const QFontMetrics metrics(combo.font());
    // The comparison is strict, so the first of equally wide items is kept and an empty item is
    // never chosen. A list without any visible width leaves widest empty, and nothing is measured.
    for (int i = 0; i < combo.count(); ++i)
      if (metrics.horizontalAdvance(combo.itemText(i)) > metrics.horizontalAdvance(widest))
        widest = combo.itemText(i);
    if (widest.isEmpty()) return s;
    FitText(&combo, s.kind, widest, field, Qt::AlignLeft | Qt::AlignVCenter, combo.font());
    return s;
  }

  // An edit box may hold more than it shows, but it must show where its text
  // starts: one scrolled to its end shows only the tail ("ossing, nearside").
  Sibling MeasureEdit(const QLineEdit& edit, Sibling s) {
    s.kind = QStringLiteral("edit box");
    // Overlap faults name the object instead of quoting what happens to be typed in; the fault
    // below quotes the content itself.
    s.text = edit.objectName();
    // In the other echo modes the text is not shown as typed, so its width says nothing.
    if (edit.text().isEmpty() || edit.echoMode() != QLineEdit::Normal) return s;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    // QLineEdit keeps a margin of two pixels either side of its text.
    constexpr int kEditTextMargin = 2;
    // Repeats the steps by which the line edit finds its text area. If the style leaves 100 px and
    // no text margins are set, the box is 96 px wide.
    const QRect box = edit.style()
                          ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                          .marginsRemoved(edit.textMargins())
                          .adjusted(kEditTextMargin, 0, -kEditTextMargin, 0);
    const QFontMetrics metrics(edit.font());
    ++report.controlsChecked;
    // A line edit scrolls to keep its cursor in view, so the start is hidden once the text before
    // the cursor is wider than the box. A 300 px text in a 120 px box passes with the cursor at 0
    // and fails with it at the end.
    const int toCursor = metrics.horizontalAdvance(edit.text().left(edit.cursorPosition()));
    if (toCursor > box.width())
      Fault(&edit, s.kind, edit.text(), QStringLiteral("shows only the tail of its text"),
            QStringLiteral("%1 px to the cursor in %2 px").arg(toCursor).arg(box.width()));
    return s;
  }

  // Measures each heading as a text of its own, so one grid can add many to controlsChecked and
  // yield several faults. The cells' contents are not looked at.
  Sibling MeasureGrid(const CVGridContainer& grid, Sibling s) {
    s.kind = QStringLiteral("grid");
    const QFontMetrics metrics(grid.font());
    const auto fit = [&](const QString& label, int width, int height) {
      if (label.isEmpty()) return;
      ++report.controlsChecked;
      const QRect needed = metrics.boundingRect(QRect(0, 0, width, height), Qt::AlignCenter, label);
      // Two pixels of the cell are kept free each way, but the grace gives those of the height
      // back: in a 60x20 cell a heading may be 58 px wide and 20 px high.
      if (needed.width() > width - 2 || needed.height() > height - 2 + kVerticalGrace)
        Fault(&grid, QStringLiteral("grid heading"), label, QStringLiteral("heading too big for its cell"),
              QStringLiteral("%1x%2 px in %3x%4 px")
                  .arg(needed.width())
                  .arg(needed.height())
                  .arg(width - 2)
                  .arg(height - 2));
    };
    for (int i = 0; i < grid.DataColumns(); ++i)
      fit(grid.ColumnLabel(i), grid.m_nCellWidth, grid.m_nCellHeight);
    for (int j = 0; j < grid.DataRows(); ++j)
      fit(grid.RowLabel(j), grid.m_nHeaderWidth * grid.m_nCellWidth, grid.m_nCellHeight);
    return s;
  }

  // Visits each pair once and reports it on the sibling that comes first among the parent's
  // children. Containers and group boxes are left out because they are meant to have controls on
  // them; their own children are compared in their own CheckChildren call.
  void CheckOverlaps(const std::vector<Sibling>& siblings) {
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      const Sibling& a = siblings[i];
      if (a.isGroup || IsContainer(a.widget) || a.used.isEmpty()) continue;
      for (std::size_t j = i + 1; j < siblings.size(); ++j) {
        const Sibling& b = siblings[j];
        if (b.isGroup || IsContainer(b.widget) || b.used.isEmpty()) continue;
        if (!a.showsText && !b.showsText) continue;
        // Rectangles that merely touch do not intersect: 10 px wide at x 0 and at x 10 is no
        // overlap.
        if (!a.used.intersects(b.used)) continue;
        Fault(a.widget, a.kind, a.text,
              QStringLiteral("overlaps %1 %2 \"%3\"")
                  .arg(b.kind)
                  .arg(ControlId::Of(b.widget))
                  .arg(Plain(b.text)));
      }
    }
  }

  // The row of the box where the style draws the frame's top line, found by
  // drawing the bare box: the style's frame rectangle may start above it
  // (a title above the line rather than on it).
  static int FrameLineTop(const QGroupBox& group, QStyleOptionGroupBox option) {
    // Also ensures that the column probed below lies inside the image. The result 0 means the top
    // row, as it does when nothing is painted in that column.
    if (group.width() < 16 || group.height() < 4) return 0;
    QImage image(group.size(), QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined pixels; once it is cleared, any pixel that is not transparent was
    // painted by the style.
    image.fill(Qt::transparent);
    option.rect = group.rect();
    {
      // The inner block ends the painter before the pixels are read.
      QPainter painter(&image);
      group.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &group);
    }
    // Near the right-hand end, clear of a title that fits and of the rounded corner.
    const int x = group.width() - 8;
    for (int y = 0; y < image.height(); ++y)
      if (qAlpha(image.pixel(x, y)) > 0) return y;
    return 0;
  }

  // A control that reaches into a group box stays inside its frame, below its title.
  void CheckGroupFrames(const std::vector<Sibling>& siblings) {
    // Looks at siblings of the box that are drawn over it. Controls that are children of the box
    // are not in this list.
    for (const Sibling& g : siblings) {
      if (!g.isGroup) continue;
      const auto& group = static_cast<const QGroupBox&>(*g.widget);
      const QStyleOptionGroupBox option = GroupOption(group);
      QStyle* style = group.style();
      const QRect frame =
          style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &group)
              .translated(group.pos());
      QRect inner = frame.adjusted(1, 1, -1, -1);
      // The top edge ends up below the lowest of frame, drawn line and title. For a box at y 50
      // with its frame from row 0, line in row 7 and title in rows 0 to 14, the candidates are 51,
      // 58 and 65, so controls must start at 65 or lower.
      inner.setTop(std::max(inner.top(), group.pos().y() + FrameLineTop(group, option) + 1));
      if (!g.text.isEmpty()) {
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group)
                .translated(group.pos());
        inner.setTop(std::max(inner.top(), label.bottom() + 1));
      }
      for (const Sibling& c : siblings) {
        // Plain containers may span a frame without drawing on it, so they are skipped; other
        // group boxes are still compared.
        if (c.widget == g.widget || c.used.isEmpty() || (IsContainer(c.widget) && !c.isGroup)) continue;
        // Wholly outside the frame and wholly inside it are both fine; only a control that does
        // neither is on the line or the title.
        if (!c.used.intersects(frame) || inner.contains(c.used)) continue;
        if (c.isGroup && c.used.contains(g.used)) continue;  // the outer box of a nested one
        Fault(c.widget, c.kind, c.text,
              QStringLiteral("lies on the frame or title of group box %1 \"%2\"")
                  .arg(ControlId::Of(g.widget))
                  .arg(Plain(g.text)));
      }
    }
  }
};

}  // namespace

QString LayoutFault::Line() const {
  // text and problem go in through one call, so a percent sign with a digit in the control's text
  // is not taken for a place marker. The measurements in detail are left out.
  return QStringLiteral("%1 %2 \"%3\": %4").arg(kind).arg(controlId).arg(text, problem);
}

// Each call uses a new Checker, so no faults carry over between calls. The root is only the frame
// of reference and is not measured itself.
LayoutReport CheckLayout(const QWidget& root) {
  Checker checker;
  checker.CheckTree(root);
  return checker.report;
}
