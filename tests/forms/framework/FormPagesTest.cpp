// A screen that shows its data a part at a time (a page, a port, a card, a
// set, a plan) tells the judging of a build how to reach each part: how many
// there are, how to show one without checking the part on show, and its
// name. The screens are found from the screen factory and their parts from
// what printing shows of them, so that a screen whose parts cannot all be
// reached is found whatever it is.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SpecialInstructions.h"
#include "facilities/ClfPlans.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/Mtc.h"
#include "facilities/UtcMovaDetectors.h"
#include "forms/FormTestSupport.h"
#include "forms/FormVariants.h"
#include "forms/TextRecorder.h"
#include "forms/controls/Cell.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/ControlId.h"
#include "forms/judging/ScreenJudging.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"

namespace {

// What a form shows: each visible control's kind, place among the form's
// widgets, value and whether it can be changed, keyed by the kind and the
// place so that two forms of one type compare control by control.
using Shown = std::map<QString, QString>;

QString GridText(const CVGridContainer& grid) {
  QStringList parts{grid.m_strColTitle, grid.m_strRowTitle};
  for (int c = 0; c < grid.DataColumns(); ++c) parts << grid.ColumnLabel(c);
  for (int r = 0; r < grid.DataRows(); ++r) parts << grid.RowLabel(r);
  for (int r = 1; r <= grid.DataRows(); ++r)
    for (int c = 1; c <= grid.DataColumns(); ++c)
      if (const CVCell* cell = grid.FindCell(c, r); cell && !cell->m_strText.isEmpty())
        parts << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(cell->m_strText);
  return parts.join(u'|');
}

Shown WhatItShows(const CVBaseFrm& form) {
  Shown shown;
  const QList<QWidget*> children = form.findChildren<QWidget*>();
  for (int place = 0; place < children.size(); ++place) {
    QWidget* child = children[place];
    if (!child->isVisibleTo(&form)) continue;
    QString off = child->isEnabled() ? QString() : QStringLiteral(" (off)");
    QString kind;
    QString value;
    if (const auto* grid = dynamic_cast<const CVGridContainer*>(child)) {
      kind = QStringLiteral("grid");
      value = GridText(*grid);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(child)) {
      kind = QStringLiteral("list");
      value = combo->currentText();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(child)) {
      if (qobject_cast<const QComboBox*>(edit->parentWidget())) continue;  // a list's own box
      kind = QStringLiteral("box");
      value = edit->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
      kind = QStringLiteral("button");
      value = button->text() + (button->isChecked() ? QStringLiteral(" [x]") : QString());
      // What a push button offers follows the row chosen, not the part shown.
      if (!button->isCheckable()) off.clear();
    } else if (const auto* label = qobject_cast<const QLabel*>(child)) {
      kind = QStringLiteral("label");
      value = label->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(child)) {
      kind = QStringLiteral("group");
      value = group->title();
    } else if (const auto* text = qobject_cast<const QTextEdit*>(child)) {
      kind = QStringLiteral("text");
      value = text->toPlainText();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(child)) {
      kind = QStringLiteral("text");
      value = plain->toPlainText();
    } else {
      continue;
    }
    shown.emplace(QStringLiteral("%1 %2 (id %3)").arg(kind).arg(place).arg(ControlId::Of(child)),
                  value + off);
  }
  return shown;
}

// The controls two showings have in common whose values differ, one a line.
QStringList Differences(const Shown& expected, const Shown& actual) {
  QStringList lines;
  for (const auto& [key, value] : expected)
    if (const auto other = actual.find(key); other != actual.end() && other->second != value)
      lines << QStringLiteral("%1: \"%2\" against \"%3\"").arg(key, value, other->second);
  return lines;
}

// A control's text as drawn: "&&" is an ampersand, a single "&" marks the mnemonic.
QString WithoutMnemonics(QString text) {
  return text.replace(QLatin1String("&&"), QStringLiteral("\x1f")).remove(u'&').replace(u'\x1f', u'&');
}

// The parts of a form as printing takes them: every index the form prints or
// passes over until it says there is no further part, and what each printed
// part showed and drew.
struct PrintedPart {
  bool printed = false;
  Shown shown;
  QStringList drawn;
};

std::vector<PrintedPart> PrintParts(CVBaseFrm& form) {
  constexpr int kMostParts = 300;  // far beyond any screen: a form that never ends its print fails
  std::vector<PrintedPart> parts;
  TextRecorder sheet;
  form.show();
  for (int part = 0; part < kMostParts; ++part) {
    const int prepared = form.PreparePrintPage(part, false);
    if (prepared == 0) break;
    parts.emplace_back();
    if (prepared != 2) continue;
    sheet.Clear();
    QPainter painter(&sheet);
    const bool more = form.PrintForm(&painter, QRect(0, 0, 760, 1000), true, true) != 0;
    painter.end();
    PrintedPart& printed = parts.back();
    printed.printed = true;
    printed.shown = WhatItShows(form);
    for (const TextRecorder::Line& line : sheet.Lines()) printed.drawn << line.text;
    if (!more) break;
  }
  return parts;
}

// Whether the printed parts are sheets of one screen: each shows the same.
bool SheetsOfOneScreen(const std::vector<PrintedPart>& parts) {
  const Shown* first = nullptr;
  for (const PrintedPart& part : parts) {
    if (!part.printed) continue;
    if (!first)
      first = &part.shown;
    else if (part.shown != *first)
      return false;
  }
  return true;
}

struct Configuration {
  QString name;
  std::function<void()> open;
};

class FormPagesTest : public ConfigurationTest {
 protected:
  void TearDown() override {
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
  void OpenSample(const char* fileName) {
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/") + QLatin1String(fileName)), 0)
        << fileName;
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
  }
  // The configurations of the form tests: the variants of the layout test and the two samples.
  std::vector<Configuration> Configurations() {
    std::vector<Configuration> configurations;
    for (const FormVariant& variant : FormVariants())
      configurations.push_back(
          {QString::fromLatin1(variant.name), [this, &variant] { OpenVariant(variant); }});
    for (const char* sample : {"FourArmJunction.QSD", "PelicanCrossing.QSD"})
      configurations.push_back({QString::fromLatin1(sample), [this, sample] { OpenSample(sample); }});
    configurations.push_back(
        {QStringLiteral("FourArmJunction.QSD with texts of several pages and five MOVA sets"), [this] {
           OpenSample("FourArmJunction.QSD");
           FillPartsTheSamplesLeaveEmpty();
         }});
    return configurations;
  }
  // What the samples hold of the screens whose parts follow the data: one
  // page of conditioning and of special instructions, one combined set of
  // MOVA detectors. Here three pages, two pages and five sets (which the
  // firmware 47514 from issue 6 offers in MOVA mode).
  void FillPartsTheSamplesLeaveEmpty() {
    general_->SetConHardware(QStringLiteral("Pelko"));
    general_->SetConType(QStringLiteral("47514 ISS 8"));
    site_->SetMOVAMode(1);
    site_->UpdateScreenNav();
    CDConditioning* conditioning = CDConditioning::GetInstance();
    ASSERT_TRUE(conditioning->SetPage(1, QStringLiteral("; first page\r\nA = B")));
    conditioning->GetPage(3);
    ASSERT_TRUE(conditioning->SetPage(2, QStringLiteral("; second page\r\nC = D")));
    ASSERT_TRUE(conditioning->SetPage(3, QStringLiteral("; third page\r\nE = F")));
    CDSpecialInstructions* instructions = CDSpecialInstructions::GetInstance();
    ASSERT_TRUE(instructions->SetPage(1, QStringLiteral("Check the detectors on the north arm.")));
    ASSERT_TRUE(instructions->SetPage(2, QStringLiteral("Lamps replaced in March.")));
    CDUtcMovaDetectors::SetShared(0);
    for (int set = 0; set < CDUtcMovaDetectors::kMaxSets; ++set) {
      QStringList names(CDUtcMovaDetectors::kDetectors);
      names[set] = QStringLiteral("DET%1").arg(set);
      ASSERT_TRUE(CDUtcMovaDetectors::GetSet(set)->SetDetectorNames(names));
    }
  }
  std::unique_ptr<CVBaseFrm> Make(const FormTypeRow& row) {
    nav_->SetCurrentScreen(row.formType);
    std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(row.formType));
    form->ShowForm(true, 1);
    return form;
  }
  void Drop(std::unique_ptr<CVBaseFrm>& form) {
    form.reset();
    FlushDeletes();
  }

  CJyxDoc doc_;
};

// Printing shows every part of a screen, one a page, as the screen's own
// control for its parts shows it: the screen has as many parts as it prints,
// and a part shown for judging shows what the part's page shows. A screen
// whose pages are sheets of one screen (every page shows the same controls)
// has no parts printing tells of; what its sheets draw is then found on the
// parts the screen names.
TEST_F(FormPagesTest, EveryScreenReachesEachPartItPrintsAsItsPageShowsIt) {
  int pagedScreens = 0;
  int partsCompared = 0;
  for (const Configuration& configuration : Configurations()) {
    SCOPED_TRACE(configuration.name.toStdString());
    configuration.open();
    if (HasFatalFailure()) return;
    for (const FormTypeRow& row : ScreenFactory::Table()) {
      if (!row.create) continue;
      SCOPED_TRACE(QStringLiteral("form type %1 %2").arg(row.formType).arg(row.className).toStdString());
      std::unique_ptr<CVBaseFrm> printed = Make(row);
      const std::vector<PrintedPart> parts = PrintParts(*printed);
      Drop(printed);
      std::unique_ptr<CVBaseFrm> form = Make(row);
      const int count = form->FormPageCount();
      const Shown loaded = WhatItShows(*form);
      if (SheetsOfOneScreen(parts)) {
        Drop(form);
        // Every text a sheet draws is shown on one of the screen's parts.
        QStringList shownTexts;
        for (const auto& [key, value] : loaded) shownTexts << value;
        for (int page = 1; page < count; ++page) {
          form = Make(row);
          form->ShowFormPage(page);
          for (const auto& [key, value] : WhatItShows(*form)) shownTexts << value;
          Drop(form);
        }
        // A button's text is drawn without its mnemonic marks, a label's as it stands.
        const QString all = shownTexts.join(u'\n') + u'\n' + WithoutMnemonics(shownTexts.join(u'\n'));
        for (const PrintedPart& part : parts)
          for (const QString& text : part.drawn)
            EXPECT_TRUE(all.contains(text.trimmed())) << "printed but on no part: " << text.toStdString();
        continue;
      }
      ++pagedScreens;
      ASSERT_EQ(count, static_cast<int>(parts.size())) << "the parts printing shows";
      const auto expectPart = [&](int page, const CVBaseFrm& shown, const char* how) {
        const PrintedPart& part = parts[static_cast<std::size_t>(page)];
        if (!part.printed) return;
        const QStringList differences = Differences(part.shown, WhatItShows(shown));
        EXPECT_TRUE(differences.isEmpty()) << "part " << page << " " << how << ":\n"
                                           << differences.join(u'\n').toStdString();
        ++partsCompared;
      };
      // As the judging walks the parts: the form opens at the first, then
      // each is shown in turn; the first again at the end.
      expectPart(0, *form, "as the form opens");
      for (int page = 0; page < count; ++page) {
        if (page > 0) {
          form->ShowFormPage(page);
          expectPart(page, *form, "shown after the one before");
        }
        EXPECT_FALSE(form->FormPageName(page).isEmpty()) << "part " << page << " has no name";
      }
      form->ShowFormPage(0);
      expectPart(0, *form, "shown again");
      Drop(form);
      // A part shown straight after the form opens.
      form = Make(row);
      form->ShowFormPage(count - 1);
      expectPart(count - 1, *form, "shown first");
      Drop(form);
    }
  }
  std::cout << "[ parts    ] " << pagedScreens << " paged screens, " << partsCompared << " parts compared\n";
}

// ---------------------------------------------------------------- a refused row on a later part

class FormPartsJudgedTest;

// A screen's refusal of a row on one of its later parts, made through the
// data objects of the four-arm sample as a file would hold it.
struct LaterPartCase {
  std::uint16_t formType;
  // The part that holds the refused row; kRefusesNothing for a screen that
  // refuses nothing a configuration can hold (why says why).
  int part;
  const char* why;
  std::function<void(FormPartsJudgedTest&)> prepare;
  // The screen's own words for the refusal (its first line).
  std::function<QString()> words;
};

constexpr int kRefusesNothing = -1;

QString Words(int id, const FormatArgs& args) {
  QString text = FormatText(LoadText(id), args);
  return text.left(text.indexOf(u'\r') < 0 ? text.size() : text.indexOf(u'\r')).trimmed();
}

class FormPartsJudgedTest : public FormPagesTest {
 public:
  // The configuration's text as a save writes it, made into the objects again.
  void Reload() {
    const QByteArray text = doc_.SavedText();
    ASSERT_EQ(doc_.RestoreText(text), 0);
    general_ = CDConfigGeneral::GetInstance();
    site_ = CDSiteData::GetInstance();
    nav_ = CDScreenNav::GetInstance();
  }
  void SwitchController(const char* hardware, const char* firmware) {
    general_->SetConHardware(QString::fromLatin1(hardware));
    general_->SetConType(QString::fromLatin1(firmware));
    site_->UpdateScreenNav();
  }
  template <typename Setter>
  void SwitchOn(Setter set) {
    (site_->*set)(1);
    site_->UpdateScreenNav();
  }
  // Phases up to Q, the first of the second page of phases.
  static void PhasesUpToQ() {
    while (CDPhases::NumPhases() < 17) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  static constexpr int kQ = 16;
};

const std::vector<LaterPartCase>& LaterPartCases() {
  using T = FormPartsJudgedTest;
  static const std::vector<LaterPartCase> cases = {
      {4, 1, "conditioning: a character outside 32 to 126 on page 2",
       [](T&) {
         CDConditioning* conditioning = CDConditioning::GetInstance();
         conditioning->GetPage(2);
         ASSERT_TRUE(conditioning->SetPage(2, QStringLiteral("A = B \u00a3")));
       },
       [] { return LoadText(42268).left(40); }},
      {5, 1, "special instructions: a character outside 32 to 126 on page 2",
       [](T&) {
         // Empty pages are not kept: the first holds text too.
         CDSpecialInstructions* instructions = CDSpecialInstructions::GetInstance();
         ASSERT_TRUE(instructions->SetPage(1, QStringLiteral("Check the detectors on the north arm.")));
         ASSERT_TRUE(instructions->SetPage(2, QStringLiteral("Lamps \u00a3")));
       },
       [] { return LoadText(42269).left(40); }},
      {6, 1, "timetable entry 20 with function 5",
       [](T& t) {
         t.SwitchOn(&CDSiteData::SetMTCReqd);
         const std::uint8_t dayType = 0, function = 5, plan = 0;
         ASSERT_TRUE(CDMtc::GetInstance()->SetTimeTableEntry(20, &dayType, QStringLiteral("07:00:00"),
                                                             QString(), &function, &plan));
       },
       [] { return Words(40300, {20}); }},
      {9, 5, "plan 5 with a group offset and no cycle time",
       [](T& t) {
         t.SwitchOn(&CDSiteData::SetCLFReqd);
         CDClfPlans* plans = CDClfPlans::GetInstance();
         plans->m_groupOffsets[5 * 32] = 10;
         plans->m_cycleTime[5] = 0;
       },
       [] { return Words(40312, {5}); }},
      {13, 3, "lamp sequence 3 with a time that is no time",
       [](T& t) {
         t.SwitchOn(&CDSiteData::SetExportConfig);  // the screens of a configuration for abroad
         CDLampSequence* sequence = (*CDLampSequence::GetPointer())[3].get();
         ASSERT_TRUE(sequence->SetAction(static_cast<CDLampSequence::Transition>(0), 0, QStringLiteral("x")));
       },
       [] {
         return Words(40047, {3, 1});
       }},
      {14, 1, "phase Q of appearance type 4",
       [](T&) {
         T::PhasesUpToQ();
         CDPhases::GetPhase(T::kQ)->SetAppearance(4);
       },
       [] { return Words(40083, {QStringLiteral("Q")}); }},
      {15, 1, "phase Q with an extension of 40 s",
       [](T&) {
         T::PhasesUpToQ();
         CDPhases::GetPhase(T::kQ)->SetExtTimeInt(40);
       },
       [] { return Words(40434, {QStringLiteral("Q")}); }},
      {16, 1, "phase Q with a leaving time of 40 s in set A",
       [](T& t) {
         t.SwitchOn(&CDSiteData::SetExportConfig);
         T::PhasesUpToQ();
         ByteArray times = CDPhases::GetPhase(T::kQ)->GetLatTims();
         times[0] = 40;
         CDPhases::GetPhase(T::kQ)->SetLatTims(times);
       },
       [] {
         return Words(40439, {QStringLiteral("Q"), QChar('A')});
       }},
      {18, 1, "phase Q with a UTC demand that is no name",
       [](T& t) {
         t.SwitchOn(&CDSiteData::SetUTCReqd);
         T::PhasesUpToQ();
         ASSERT_EQ(CDPhases::GetPhase(T::kQ)->SetUTCDemInput(0, QStringLiteral("*XYZ1")), 0);
       },
       [] {
         return Words(40452, {QStringLiteral("Q"), 1});
       }},
      {28, 2, "phase delay 70 with no from stage",
       [](T&) { CDPhaseDelays::GetInstance()->SetDelayPhase(70, 0); }, [] { return Words(40122, {70}); }},
      {34, 1, "set 2 with an alternative stage 9 of four stages",
       [](T&) { CDProAltIgnore::GetSet(1)->SetAt(0, 1, 9); },
       [] { return LoadText(CVGridContainer::kInvalidEntryMessage).section(u'\n', 0, 0).trimmed(); }},
      {44, 2, "set 2 with an extension of 40 s for unit 0",
       [](T& t) {
         t.SwitchOn(&CDSiteData::SetBPReqd);
         if (!CDPriorityTimeSets::GetSet(2)) CDPriorityTimeSets::New();
         ASSERT_EQ(CDPriorityTimeSets::GetSet(2)->SetExtInt(0, 40), 0);
       },
       [] { return Words(40141, {0}); }},
      {50, kRefusesNothing, "Aspect Drives shows what the build wired and edits nothing", {}, {}},
      {51, 3, "port 3 with an extension time of 40 s on bit 2",
       [](T&) { CDInputsOutputs::GetInstance()->GetIOLine(3 * 8 + 2)->SetExtTimeInc(40); },
       [] { return Words(92534, {2}); }},
      {55, 1, "conditioning timer 40 with a time that is no time",
       [](T&) {
         CDConditioningTimers* timers = CDConditioningTimers::GetInstance();
         QStringList values = timers->GetCndtimersValues();
         values[40] = QStringLiteral("x");
         ASSERT_FALSE(timers->SetCndtimersValues(values)) << "refused";
       },
       [] { return Words(40528, {40}); }},
      {58, 1, "phase Q with a VA demand that is no name",
       [](T&) {
         T::PhasesUpToQ();
         ASSERT_EQ(CDPhases::GetPhase(T::kQ)->SetVADemInput(0, QStringLiteral("*XYZ1")), 0);
       },
       [] {
         return Words(40452, {QStringLiteral("Q"), 1});
       }},
      {60, 1, "phase Q with an on-crossing detector that is no name",
       [](T&) {
         T::PhasesUpToQ();
         ASSERT_EQ(CDPhases::GetPhase(T::kQ)->SetOnCrossInput(0, QStringLiteral("*XYZ1")), 0);
       },
       [] {
         return Words(40576, {QStringLiteral("Q"), 1});
       }},
      {62, 1, "phase Q with a PDD time above its handset limit",
       [](T&) {
         T::PhasesUpToQ();
         CDPhaseCom::GetInstance()->SetMinPDD(0);
         CDPhaseCom::GetInstance()->SetMaxPDD(10);
         CDPhases::GetPhase(T::kQ)->SetPDDTime(20);
       },
       [] {
         return Words(40591, {QStringLiteral("Q"), 0, 10});
       }},
      {67, 2, "MOVA 1 with a detector name that is no name",
       [](T& t) {
         t.SwitchController("Pelko", "47514 ISS 8");
         t.SwitchOn(&CDSiteData::SetSerialMovaReqd);
         t.SwitchOn(&CDSiteData::SetMOVAMode);
         CDUtcMovaDetectors::SetShared(0);
         QStringList names(CDUtcMovaDetectors::kDetectors);
         names[4] = QStringLiteral("*XYZ1");
         ASSERT_TRUE(CDUtcMovaDetectors::GetSet(2)->SetDetectorNames(names));
       },
       [] { return Words(40654, {5}); }},
      {68,
       kRefusesNothing,
       "Aspect Drives (ELV) keeps an HPU its list cannot show and checks nothing else",
       {},
       {}},
      {70, kRefusesNothing, "the on-board sensors are chosen from lists: the screen refuses nothing", {}, {}},
      {73, 1, "intergreen delay 20 without a detector input name",
       [](T& t) {
         t.SwitchController("Pelko", "47514 ISS 8");
         t.SwitchOn(&CDSiteData::SetExtendAllRedReqd);
         CDExtendAllRed* delays = CDExtendAllRed::GetInstance();
         delays->m_igFromPhases[20] = 0;
         delays->m_igToPhases[20] = 1u << 2;
         delays->m_igMaxTimes[20] = 10;
       },
       [] { return LoadText(42295); }},
      {77, kRefusesNothing, "each LRT timing is a byte, which the screen takes whole", {}, {}},
      {78, 1, "LRT unit 9 with a prepare input that is no name",
       [](T& t) {
         t.SwitchController("Pelko", "47514 ISS 8");
         t.SwitchOn(&CDSiteData::SetLRTModeRequired);
         CDLRTData* lrt = CDLRTData::GetInstance();
         lrt->SetLRTPhase(9, 0);
         while (lrt->m_prepareInputs.size() < CDLRTData::kUnits) lrt->m_prepareInputs.append(QString());
         lrt->m_prepareInputs[9] = QStringLiteral("*XYZ1");
       },
       [] {
         return Words(42411, {QString(), 9});
       }},
      {79, 8, "LRT unit 0 with no influence in prepare step 4",
       [](T& t) {
         t.SwitchController("Pelko", "47514 ISS 8");
         t.SwitchOn(&CDSiteData::SetLRTModeRequired);
         CDLRTData::GetInstance()->SetLRTPhase(0, 0);
         if (!CDLRTStep::GetSet(4)) CDLRTStep::New();
         ByteArray& influences = CDLRTStep::GetSet(4)->m_prepareInfluences;
         if (influences.empty()) influences.resize(CDLRTData::kUnits, 0);
         influences[0] = 200;
       },
       [] {
         return Words(42413, {0, 4});
       }},
      {80, 8, "LRT unit 0 with no influence in advance step 4",
       [](T& t) {
         t.SwitchController("Pelko", "47514 ISS 8");
         t.SwitchOn(&CDSiteData::SetLRTModeRequired);
         CDLRTData::GetInstance()->SetLRTPhase(0, 0);
         if (!CDLRTStep::GetSet(4)) CDLRTStep::New();
         ByteArray& influences = CDLRTStep::GetSet(4)->m_advanceInfluences;
         if (influences.empty()) influences.resize(CDLRTData::kUnits, 0);
         influences[0] = 200;
       },
       [] {
         return Words(42413, {0, 4});
       }},
      {81, kRefusesNothing, "each compensation time is a byte, which the grid takes whole", {}, {}},
      {84,
       kRefusesNothing,
       "each load type, profile and option is chosen from a list that keeps what it cannot show",
       {},
       {}},
  };
  return cases;
}

// Each screen with parts judges every part: a row it refuses on a part that
// is not the one it opens at is an error line of the build, named with the part.
TEST_F(FormPartsJudgedTest, ARowRefusedOnALaterPartIsAnErrorLineNamingThePart) {
  for (const LaterPartCase& c : LaterPartCases()) {
    if (c.part == kRefusesNothing) continue;
    SCOPED_TRACE(QStringLiteral("form type %1: %2").arg(c.formType).arg(QLatin1String(c.why)).toStdString());
    OpenSample("FourArmJunction.QSD");
    // Every screen offered (the experienced engineer's too), and a UK
    // controller, which takes more than eight phases.
    site_->SetComplexity(3);
    general_->SetConOptions(QStringLiteral("KTD"));
    general_->SetKitTypeOptions(0);
    site_->UpdateScreenNav();
    c.prepare(*this);
    if (HasFatalFailure()) return;
    Reload();
    if (HasFatalFailure()) return;
    std::unique_ptr<CVBaseFrm> form = Make(*ScreenFactory::Find(c.formType));
    ASSERT_GT(form->FormPageCount(), c.part);
    const QString part = form->FormPageName(c.part);
    const QString first = form->FormPageName(0);
    Drop(form);
    ASSERT_GT(c.part, 0);
    ASSERT_NE(part, first);
    const QString words = c.words();
    // The screen, then its part: "Lamp Sequences, Lamp Sequence 3: ..." or "..., row 0, column 1: ...".
    const QString place =
        nav_->GetScreenTitle(nav_->GetScreenIndex(c.formType)) + QStringLiteral(", ") + part;
    const ScreenVerdict verdict = ScreenJudging::Judge(doc_);
    bool named = false;
    for (const QString& line : verdict.errors)
      named = named || ((line.startsWith(place + QStringLiteral(": ")) ||
                         line.startsWith(place + QStringLiteral(", row "))) &&
                        line.contains(words));
    EXPECT_TRUE(named) << "no line names \"" << place.toStdString() << "\" with \"" << words.toStdString()
                       << "\":\n"
                       << verdict.errors.join(u'\n').toStdString();
  }
}

// The table above has a case for every screen that shows a part at a time
// in the configurations of the form tests.
TEST_F(FormPartsJudgedTest, EveryScreenWithPartsHasACase) {
  std::set<std::uint16_t> paged;
  for (const Configuration& configuration : Configurations()) {
    configuration.open();
    if (HasFatalFailure()) return;
    for (const FormTypeRow& row : ScreenFactory::Table()) {
      if (!row.create) continue;
      std::unique_ptr<CVBaseFrm> form = Make(row);
      if (form->FormPageCount() > 1) paged.insert(row.formType);
      Drop(form);
    }
  }
  std::set<std::uint16_t> cased;
  for (const LaterPartCase& c : LaterPartCases()) cased.insert(c.formType);
  for (std::uint16_t formType : paged)
    EXPECT_TRUE(cased.count(formType)) << "form type " << formType << " shows parts and has no case";
  for (std::uint16_t formType : cased)
    EXPECT_TRUE(paged.count(formType)) << "form type " << formType << " has a case but shows no parts";
}

}  // namespace
