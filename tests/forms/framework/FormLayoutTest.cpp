#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "datamodel/JyxDoc.h"
#include "forms/FormTestSupport.h"
#include "forms/FormVariants.h"
#include "forms/LayoutCheck.h"

// Every screen of the factory, made as the edit mode makes it and as printing
// makes it, in each configuration of FormVariants(), is checked with
// CheckLayout at the forms' font (Liberation Sans). Faults that the screens
// have today stand in tests/fixtures/forms/layout-faults.txt until their
// screens are laid out anew: a fault not in that list fails the test, and so
// does a listed fault that is gone (take its line out). With
// JV_LAYOUT_FAULTS_OUT set, the test writes the list it finds to that file.

namespace {

const char kKnownFaults[] = JV_FIXTURES "/forms/layout-faults.txt";

// The font the screens are laid out for.
QFont FormsFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(9);
  return font;
}

QString KeyOf(const FormTypeRow& row, const LayoutFault& fault) {
  return QStringLiteral("%1 %2 | %3")
      .arg(row.formType, 2, 10, QLatin1Char('0'))
      .arg(QString::fromLatin1(row.className), fault.Line());
}

// Key, then a tab, then where it shows and the measurements.
std::set<QString> ReadKnownFaults(const QString& path) {
  std::set<QString> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    keys.insert(line.section(QLatin1Char('\t'), 0, 0));
  }
  return keys;
}

struct Found {
  QStringList where;
  QString detail;
};

class FormLayoutTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    previousFont_ = QApplication::font();
    QApplication::setFont(FormsFont());
    area_->resize(1400, 900);
  }
  void TearDown() override {
    QApplication::setFont(previousFont_);
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  void OpenVariant(const FormVariant& variant) {
    doc_.CloseSource();
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
    BuildFormVariant(variant);
  }
  // The form of a form type as the edit mode shows it, or as printing makes it.
  std::unique_ptr<CVBaseFrm> Make(const FormTypeRow& row, bool forPrinting) {
    nav_->SetCurrentScreen(row.formType);
    std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(row.formType));
    form->ShowForm(forPrinting, 1);
    if (forPrinting) form->show();
    return form;
  }

  CJyxDoc doc_;
  QFont previousFont_;
};

TEST_F(FormLayoutTest, TheTextsOfEveryScreenFitTheirControlsBeyondTheListedFaults) {
  std::map<QString, Found> found;
  int formsMade = 0;
  int controlsChecked = 0;
  std::set<int> formTypes;
  for (const FormVariant& variant : FormVariants()) {
    SCOPED_TRACE(variant.name);
    OpenVariant(variant);
    for (const FormTypeRow& row : ScreenFactory::Table()) {
      if (!row.create) continue;
      for (bool forPrinting : {false, true}) {
        std::unique_ptr<CVBaseFrm> form = Make(row, forPrinting);
        const LayoutReport report = CheckLayout(*form);
        form.reset();
        FlushDeletes();
        ++formsMade;
        formTypes.insert(row.formType);
        controlsChecked += report.controlsChecked;
        const QString where = QString::fromLatin1(variant.name) +
                              (forPrinting ? QStringLiteral(" print") : QStringLiteral(" edit"));
        for (const LayoutFault& fault : report.faults) {
          Found& entry = found[KeyOf(row, fault)];
          if (!entry.where.contains(where)) entry.where << where;
          if (entry.detail.isEmpty()) entry.detail = fault.detail;
        }
      }
    }
  }
  std::cout << "[ layout   ] " << formTypes.size() << " form types x " << FormVariants().size()
            << " configurations x edit and print: " << formsMade << " forms, " << controlsChecked
            << " texts measured, " << found.size() << " faults\n";

  if (const QByteArray out = qgetenv("JV_LAYOUT_FAULTS_OUT"); !out.isEmpty()) {
    QFile file(QString::fromLocal8Bit(out));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << "# Layout faults of the screens at the forms' font (Liberation Sans 9 pt), as\n"
              "# tests/forms/framework/FormLayoutTest.cpp finds them: one a line, the fault, a tab,\n"
              "# then the configurations that show it and its measurements. A screen laid out\n"
              "# anew takes its lines out; a new fault is never added here.\n";
    for (const auto& [key, entry] : found)
      stream << key << '\t' << entry.where.join(QStringLiteral(", ")) << " | " << entry.detail << '\n';
  }

  const std::set<QString> known = ReadKnownFaults(QString::fromLatin1(kKnownFaults));
  ASSERT_FALSE(known.empty()) << "no list of known faults at " << kKnownFaults;
  for (const auto& [key, entry] : found)
    EXPECT_TRUE(known.count(key)) << "new layout fault: " << key.toStdString() << " ("
                                  << entry.where.join(QStringLiteral(", ")).toStdString() << "; "
                                  << entry.detail.toStdString() << ")";
  for (const QString& key : known)
    EXPECT_TRUE(found.count(key)) << "fixed, take it out of " << kKnownFaults << ": " << key.toStdString();
}

// ---- the checker itself, on a tree of plain widgets

struct TreeCase {
  const char* what;
  std::function<void(QWidget& root)> build;
  QStringList expected;  // LayoutFault::Line() of each fault, in order
};

TEST(LayoutCheck, FindsClippedTextOverlapsFrameCrossingsAndControlsOutsideTheirParent) {
  const auto label = [](QWidget& root, int id, const QString& text, const QRect& at) {
    auto* control = new QLabel(text, &root);
    ControlId::Set(control, id);
    control->setGeometry(at);
    return control;
  };
  const TreeCase cases[] = {
      {"a text that fits",
       [&](QWidget& r) {
         label(r, 1, QStringLiteral("Phase"), {10, 10, 200, 20});
       },
       {}},
      {"a label too narrow for its text",
       [&](QWidget& r) {
         label(r, 2, QStringLiteral("Improved GA Appearance"), {10, 10, 60, 20});
       },
       {QStringLiteral("label 2 \"Improved GA Appearance\": text too wide")}},
      {"the last of four lines below the label",
       [&](QWidget& r) {
         label(r, 3, QStringLiteral("Min\nGreen\nTime\n(s)"), {10, 10, 60, 30});
       },
       {QStringLiteral("label 3 \"Min\\nGreen\\nTime\\n(s)\": text too high")}},
      {"two labels whose texts run into each other",
       [&](QWidget& r) {
         label(r, 4, QStringLiteral("MiscDFM"), {10, 10, 100, 20});
         label(r, 5, QStringLiteral("UTCSDE"), {40, 10, 100, 20});
       },
       {QStringLiteral("label 4 \"MiscDFM\": overlaps label 5 \"UTCSDE\"")}},
      {"a label on a group box's frame",
       [&](QWidget& r) {
         auto* group = new QGroupBox(QStringLiteral("Card"), &r);
         ControlId::Set(group, 6);
         group->setGeometry(10, 30, 200, 100);
         label(r, 7, QStringLiteral("Bulb"), {20, 120, 60, 20});
       },
       {QStringLiteral("label 7 \"Bulb\": lies on the frame or title of group box 6 \"Card\"")}},
      {"a check box whose caption is cut",
       [&](QWidget& r) {
         auto* box = new QCheckBox(QStringLiteral("Master Time Clock"), &r);
         ControlId::Set(box, 8);
         box->setGeometry(10, 10, 50, 20);
       },
       {QStringLiteral("check box 8 \"Master Time Clock\": text too wide")}},
      {"a button beyond the form's edge",
       [&](QWidget& r) {
         auto* button = new QPushButton(QStringLiteral("OK"), &r);
         ControlId::Set(button, 9);
         button->setGeometry(380, 10, 80, 26);
       },
       {QStringLiteral("button 9 \"OK\": lies outside its parent")}},
  };
  const QFont before = QApplication::font();
  QApplication::setFont(FormsFont());
  for (const TreeCase& c : cases) {
    QWidget root;
    root.resize(400, 300);
    c.build(root);
    QStringList lines;
    for (const LayoutFault& fault : CheckLayout(root).faults) lines << fault.Line();
    EXPECT_EQ(lines, c.expected) << c.what;
  }
  QApplication::setFont(before);
}

}  // namespace
