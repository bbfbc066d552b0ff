#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/PriorityEmergency.h"
#include "facilities/ClfPlans.h"
#include "facilities/DemToCon.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FaultFlags.h"
#include "facilities/FixedTime.h"
#include "facilities/GroupDFM.h"
#include "facilities/HurryCall.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/Lmu.h"
#include "facilities/ManualMode.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "forms/FormTestSupport.h"
#include "forms/JudgedCombinations.h"
#include "forms/LeaveScreens.h"
#include "forms/controls/Cell.h"
#include "forms/controls/GridContainer.h"
#include "forms/controls/UpDownControl.h"
#include "forms/judging/ScreenJudging.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/ToolOptions.h"
#include "prom/PromImage.h"
#include "support/ScriptedUiServices.h"
#include "support/StandInUiServices.h"
#include "support/TestFiles.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"

// One runner holds the translation to the screens' decisions, found by
// walking the screens rather than by a list of fields. On configurations
// with every facility on, one per controller family, it walks every screen
// the configuration offers and every input control the screen shows (edit
// box, up-down box, list, check box or radio button, grid cell): it stores
// values at and past the control's ends through the screen and notes which
// the screen takes. A value the screen takes shows where the control's value
// lands in the saved file (the line that changes); each value the screen
// refuses, or a list or check box cannot give, is then written there by
// text, loaded and built as every build runs: the screens judge the
// configuration first, then the translation runs. The build must give an
// error line of its own (a screen's verdict or the translation's), or build
// an image identical to one built with a value the screen takes (a field the
// configuration does not send). A control the runner cannot probe is counted
// with the reason.
namespace {

// The walk runs when JV_WALK is set: it still finds disagreements that are
// not mended yet. JV_WALK=deep asks for the deep walk: every configuration
// that offers a screen, and more values for each control.
bool WalkAsked() { return qEnvironmentVariableIsSet("JV_WALK"); }
bool DeepWalk() { return qgetenv("JV_WALK") == "deep"; }
// Each value a screen refused when typed, loaded from a file, is left again
// through the screen: part of every walk.
bool ReloadAsked() { return WalkAsked(); }
// The controls nobody can change are probed in the deep walk.
bool LockedAsked() { return DeepWalk(); }

// The judging's line for a value a screen would store otherwise:
// "%s: the configuration holds "%s", which the screen, left as it stands, would store as "%s"."
constexpr int kStoredOtherwiseLine = 92404;
// A list of at most this many entries has every entry tried.
constexpr int kWholeListEntries = 24;
// The none of the lists of phases, stages and units.
constexpr long long kListNone = 255;

// ---------------------------------------------------------------- the configurations

// A sample moved to a controller model and firmware, with every facility on
// and the highest complexity, so that every screen of the navigator that the
// model offers applies.
struct WalkedConfiguration {
  const char* name;
  const char* sample;
  const char* hardware;
  const char* firmware;
  const char* options;
  int kitType;  // 0 UK standard, 2 small non-UK (SE), 3 pedestrian (P)
  bool lightRail;
  // From 47514 issue 1: MOVA mode in place of serial MOVA (the two exclude
  // each other there), and fixed time to current maximums beside linked
  // fixed time, which keeps the fixed time screen.
  bool movaMode = false;
  // A configuration for abroad ("Non-UK"): its own lamp sequences, and last
  // red monitoring on the models and firmwares that have it.
  bool nonUk = false;
};

const WalkedConfiguration kConfigurations[] = {
    {"Murv", "FourArmJunction.QSD", "Murv", "KX512 ISS 25", "KTD SE", 2, false, false, true},
    // Light rail comes with firmware 47514, which only a Pelko runs.
    {"Pelko junction with light rail", "FourArmJunction.QSD", "Pelko", "47514 ISS 8", "KTD", 0, true, true},
    {"Vimbo", "FourArmJunction.QSD", "Vimbo", "KX513 ISS 12", "KTD", 0, false},
    {"Vimbo ELV", "FourArmJunction.QSD", "Vimbo ELV", "KX513 ISS 3", "KTD", 0, false},
    {"Kelmo ELV", "FourArmJunction.QSD", "Kelmo ELV", "KX513 ISS 12", "KTD SE", 2, false, false, true},
    {"Pelko", "PelicanCrossing.QSD", "Pelko", "47514 ISS 8", "KTD P", 0, false},
    // Last red monitoring: a Murv from KX512 issue 28, a Pelko from 47514 issue 6.
    {"Murv with last red", "FourArmJunction.QSD", "Murv", "KX512 ISS 31", "KTD SE", 2, false, false, true},
    {"Pelko with last red", "PelicanCrossing.QSD", "Pelko", "47514 ISS 8", "KTD P", 1, false, false, true},
};

// The name of the configuration's first named input line.
QString FirstInputName() {
  const CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  for (int n = 0; n < io->GetNumIOLines(); ++n)
    if (const CDInOut* line = io->GetIOLine(n); line && line->GetType() == 'I' && !line->GetName().isEmpty())
      return line->GetName();
  return {};
}

// One row of each list whose other fields are sent only for a row in use
// (a phase delay, an intergreen delay, a light rail unit, a special day and
// a holiday period), so that those fields are walked too: from the
// junction's first phase and stage to its last, as an engineer fills them.
void HoldRows(const WalkedConfiguration& c) {
  const auto lastPhase = static_cast<std::uint8_t>(CDPhases::NumPhases() - 1);
  const auto lastStage = static_cast<std::uint8_t>(CDStages::NumStages() - 1);
  CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  delays->SetDelayPhase(0, lastPhase);
  delays->SetFromStage(0, 0);
  delays->SetToStage(0, lastStage);
  delays->SetDelay(0, 3);
  CDExtendAllRed* extend = CDExtendAllRed::GetInstance();
  extend->m_igDescriptions[0] = QStringLiteral("Walked");
  extend->m_igFromPhases[0] = 0;
  extend->m_igToPhases[0] = 1u << lastPhase;
  extend->m_igInputNames[0] = FirstInputName();
  extend->m_igMaxTimes[0] = 20;
  if (c.lightRail) CDLRTData::GetInstance()->SetLRTPhase(0, lastPhase);
  CDSpecialDays* days = CDSpecialDays::GetInstance();
  days->SetDate(0, QStringLiteral("25/12/xxxx"));
  days->SetDayType(0, 1);
  CDSpecialWeeks* periods = CDSpecialWeeks::GetInstance();
  periods->SetDate(0, QStringLiteral("01/08/2027"));
  periods->SetDate2(0, QStringLiteral("31/08/2027"));
}

// On the ELV models, what the screens' first passes leave for the engineer
// to choose: every lamp monitor sensor a load type, and on a Kelmo ELV the
// 24/4 serial I/O card first.
void ChooseWhatElvScreensAsk() {
  const CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  if (!general->IsAnyElv()) return;
  if (CDLmu* lmu = CDLmu::GetPointer())
    for (int n = 0; n < CDLmu::kSensors; ++n)
      if (lmu->GetLoadType(n) == CDLmu::kNoType) lmu->SetLoadType(n, 1);
  if (general->IsKelmoElv()) {
    CCardIOConfig& cards = CDInputsOutputs::GetInstance()->m_cards;
    if (cards.IsEmpty()) cards.Add(CCardInfo());
    cards.ElementAt(0).SetType(CCardInfo::kSerial24_4);
  }
}

void SwitchEverythingOn(const WalkedConfiguration& c) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QString::fromLatin1(c.hardware));
  general->SetConType(QString::fromLatin1(c.firmware));
  general->SetConOptions(QString::fromLatin1(c.options));
  general->SetKitTypeOptions(std::uint8_t(c.kitType));
  CDSiteData* site = CDSiteData::GetInstance();
  for (void (CDSiteData::*set)(const std::uint8_t&) :
       {&CDSiteData::SetVAReqd,           &CDSiteData::SetMCReqd,           &CDSiteData::SetCLFReqd,
        &CDSiteData::SetNBTCLFReqd,       &CDSiteData::SetMTCReqd,          &CDSiteData::SetUTCReqd,
        &CDSiteData::SetHCReqd,           &CDSiteData::SetBPReqd,           &CDSiteData::SetEVReqd,
        &CDSiteData::SetMSOReqd,          &CDSiteData::SetLinkedFTReqd,     &CDSiteData::SetGrpDFMReqd,
        &CDSiteData::SetRLMReqd,          &CDSiteData::SetLastRedReqd,      &CDSiteData::SetIntegLMUReqd,
        &CDSiteData::SetExtendAllRedReqd, &CDSiteData::SetPuffinToucanReqd, &CDSiteData::SetHolidayClockReqd,
        &CDSiteData::SetSerialMovaReqd,   &CDSiteData::SetSdeSaReqd,        &CDSiteData::SetPTReqd})
    (site->*set)(1);
  if (c.lightRail) site->SetLRTModeRequired(1);
  // UTC through the serial (internal UTMC) OTU, which serial MOVA needs too.
  site->SetSerialUTCReqd(1);

  if (c.movaMode) {
    site->SetSerialMovaReqd(0);
    site->SetMOVAMode(1);
    site->SetFTToCurMaxReqd(1);
  }
  // Each mode on holds a level of its own, as the modes and facilities
  // screen asks of every mode it shows on.
  std::uint8_t level = 0;
  for (void (CDSiteData::*set)(std::uint8_t) :
       {&CDSiteData::SetPTPriorityLevel, &CDSiteData::SetEVPriorityLevel, &CDSiteData::SetHCPriorityLevel,
        &CDSiteData::SetLRTPriorityLevel, &CDSiteData::SetBPPriorityLevel, &CDSiteData::SetMCPriorityLevel,
        &CDSiteData::SetMSOPriorityLevel, &CDSiteData::SetSelFTVAPriorityLevel,
        &CDSiteData::SetUTCPriorityLevel, &CDSiteData::SetMOVAPriorityLevel, &CDSiteData::SetCLFPriorityLevel,
        &CDSiteData::SetVAPriorityLevel, &CDSiteData::SetFTPriorityLevel})
    (site->*set)(++level);
  if (c.nonUk) site->SetExportConfig(1);
  // "Maximum" complexity: the screens kept for the experienced engineer too.
  site->SetComplexity(3);
  HoldRows(c);
  site->UpdateScreenNav();
}

// ---------------------------------------------------------------- the saved text

// The saved text as lines, each with the section it lies in.
struct SavedLines {
  QStringList lines;
  QStringList sections;
  bool crLf = false;

  explicit SavedLines(const QByteArray& text) {
    crLf = text.contains("\r\n");
    lines = QString::fromUtf8(text).split(u'\n');
    QString section;
    for (QString& line : lines) {
      if (line.endsWith(u'\r')) line.chop(1);
      if (line.startsWith(u'[')) section = line.trimmed();
      sections << section;
    }
  }
  QByteArray Text() const {
    return lines.join(crLf ? QStringLiteral("\r\n") : QStringLiteral("\n")).toUtf8();
  }
};

// Lines that change with any save and tell nothing of a control: the
// checksum, the screens visited, the stored reports.
bool IsBookkeeping(const QString& section, const QString& line) {
  return line.startsWith(QLatin1String("Crc:")) || section == QLatin1String("[ScreenNav]") ||
         section == QLatin1String("[DTranslateErrors]") || section == QLatin1String("[DImportErrors]") ||
         section == QLatin1String("[DConditioningErrors]") || section == QLatin1String("[NameReason]");
}

// One value of a line: "Key:a, b, c," holds three, "Key:text" one.
QStringList ValuesOf(const QString& line) {
  const qsizetype colon = line.indexOf(u':');
  if (colon < 0) return {};
  return line.mid(colon + 1).split(u',');
}
QString WithValue(const QString& line, int index, const QString& value) {
  const qsizetype colon = line.indexOf(u':');
  QStringList values = ValuesOf(line);
  const QString& old = values[index];
  values[index] = (old.startsWith(u' ') ? QStringLiteral(" ") : QString()) + value;
  return line.left(colon + 1) + values.join(u',');
}

// Where a control's value lands: a line and the position of the value in it.
struct Location {
  int line = -1;
  int index = -1;
  QString key;
  bool operator<(const Location& o) const { return std::tie(line, index) < std::tie(o.line, o.index); }
};

// The values of a text that differ from the base, bookkeeping left out; nullopt when the shape differs.
std::optional<std::vector<std::pair<Location, QString>>> Changes(const SavedLines& base,
                                                                 const SavedLines& now) {
  if (base.lines.size() != now.lines.size()) return std::nullopt;
  std::vector<std::pair<Location, QString>> changes;
  for (qsizetype i = 0; i < base.lines.size(); ++i) {
    if (base.lines[i] == now.lines[i] || IsBookkeeping(base.sections[i], base.lines[i])) continue;
    const QStringList a = ValuesOf(base.lines[i]), b = ValuesOf(now.lines[i]);
    if (a.size() != b.size() || base.lines[i].section(u':', 0, 0) != now.lines[i].section(u':', 0, 0))
      return std::nullopt;
    for (qsizetype v = 0; v < a.size(); ++v)
      if (a[v] != b[v])
        changes.push_back(
            {{int(i), int(v), base.sections[i] + u' ' + base.lines[i].section(u':', 0, 0)}, b[v].trimmed()});
  }
  return changes;
}

// ---------------------------------------------------------------- the image

struct Built {
  bool loaded = false;
  QStringList errors;
  std::vector<QByteArray> items;
};

QStringList ErrorLinesOf(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  for (QString& line : lines) line = line.trimmed();
  lines.removeAll(QString());
  return lines;
}

std::vector<QByteArray> ImageItems() {
  std::vector<QByteArray> items;
  const PromItemTable* table = CIPromImage::GetImage();
  if (!table) return items;
  for (std::uint32_t id = 0;; ++id) {
    if (id > 0xFFFF) break;
    const CIPromImage* item = CIPromImage::GetItem(std::uint16_t(id));
    if (!item && id >= 970) break;
    QByteArray payload;
    if (item) item->GetPayload(payload);
    items.push_back(payload);
  }
  return items;
}

QString DifferingItems(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b) {
  QStringList ids;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if ((i < a.size() ? a[i] : QByteArray()) != (i < b.size() ? b[i] : QByteArray()))
      ids << QString::number(i);
  return ids.join(u' ');
}

// ---------------------------------------------------------------- the controls

enum class Kind { Edit, UpDown, List, Check, Radio, Cell };
const char* KindName(Kind k) {
  switch (k) {
    case Kind::Edit: return "edit box";
    case Kind::UpDown: return "up-down box";
    case Kind::List: return "list";
    case Kind::Check: return "check box";
    case Kind::Radio: return "radio button";
    case Kind::Cell: return "grid cell";
  }
  return "";
}

// One input control of a form, found again on a form made anew by its
// position in the walk (the same data makes the same form).
struct Target {
  Kind kind;
  int ordinal;  // in the walk of its kind
  int id;       // control id, 0 when none
  int col = 0, row = 0;
  QString label;
  // A control nobody can change on any part of the screen (disabled, hidden,
  // or read-only with no up-down beside it): opened up to be given its values,
  // only to find where its value lands in the file.
  bool locked = false;
};

struct Found {
  QWidget* widget = nullptr;
  CVGridContainer* grid = nullptr;
  UpDownControl* upDown = nullptr;
};

// The widgets of a form that take input, in a fixed order.
struct Walk {
  std::vector<QLineEdit*> edits;
  std::vector<QComboBox*> lists;
  std::vector<QAbstractButton*> buttons;
  std::vector<CVGridContainer*> grids;
  std::map<QLineEdit*, UpDownControl*> upDowns;

  explicit Walk(CVBaseFrm& form) {
    // An up-down control's buddy is the edit box beside it on its left.
    for (UpDownControl* upDown : form.findChildren<UpDownControl*>())
      for (QLineEdit* edit : form.findChildren<QLineEdit*>())
        if (edit->parentWidget() == upDown->parentWidget() && edit->geometry().right() + 8 >= upDown->x() &&
            edit->geometry().right() <= upDown->x() + 2 && edit->y() < upDown->geometry().bottom() &&
            edit->geometry().bottom() > upDown->y())
          upDowns[edit] = upDown;
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
      // A list's own text box and a grid cell's editor are reached through them.
      if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;
      bool inGrid = false;
      for (QWidget* p = edit->parentWidget(); p && p != &form; p = p->parentWidget())
        inGrid = inGrid || dynamic_cast<CVGridContainer*>(p) != nullptr;
      if (!inGrid) edits.push_back(edit);
    }
    for (QComboBox* list : form.findChildren<QComboBox*>()) lists.push_back(list);
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
      if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) buttons.push_back(b);
    // The grid is no QObject class of its own: found by its C++ type.
    for (QWidget* w : form.findChildren<QWidget*>())
      if (auto* grid = dynamic_cast<CVGridContainer*>(w)) grids.push_back(grid);
  }
};

// Why a control is not probed, or empty when it is.
QString NotProbedReason(const QWidget* w, const CVBaseFrm& form) {
  if (!w->isVisibleTo(&form)) return QStringLiteral("hidden on this configuration");
  if (!w->isEnabled()) return QStringLiteral("disabled on this configuration");
  if (const auto* edit = qobject_cast<const QLineEdit*>(w); edit && edit->isReadOnly())
    return QStringLiteral("read-only");
  return {};
}

// The three groups of a walk's input controls outside the grids, each by its ordinal.
enum class Group { Edit, List, Button };
using ControlPlace = std::pair<Group, int>;

// Whether the engineer can change a control of the part on show.
bool Changeable(QWidget* w, const CVBaseFrm& form, const Walk& walk) {
  if (!w->isVisibleTo(&form) || !w->isEnabled()) return false;
  if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isReadOnly())
    return walk.upDowns.count(edit) > 0;
  return true;
}

// Opens a control nobody can change, and what holds it, to give it a value.
void Unlock(QWidget* w, const CVBaseFrm& form) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(false);
  for (QWidget* p = w; p && p != &form; p = p->parentWidget()) {
    p->setEnabled(true);
    p->setVisible(true);
  }
}

// ---------------------------------------------------------------- results

struct Disagreement {
  QString where;
  QString detail;
};

struct Totals {
  std::set<QString> screens;
  std::set<QString> nothingProbed;  // screens offered and opened where no control could be probed
  int walks = 0;                    // screens walked on a configuration
  int controls = 0;
  int values = 0;
  int written = 0;                      // refused values written into the text
  int translated = 0;                   // of those, the ones that loaded as a configuration of their own
  int reloaded = 0;                     // of those, typed values refused by the screen, left again loaded
  int locked = 0;                       // controls nobody can change, probed opened up
  int lockedWritten = 0;                // their refused values written into the text and left loaded
  std::vector<QString> lockedUnplaced;  // locked controls whose typed values the screen refuses, unplaced
  std::map<QString, int> notProbed;     // reason -> count
  std::vector<QString> notProbedList;
  std::vector<Disagreement> disagreements;

  void Add(const Totals& o) {
    screens.insert(o.screens.begin(), o.screens.end());
    nothingProbed.insert(o.nothingProbed.begin(), o.nothingProbed.end());
    walks += o.walks;
    controls += o.controls;
    values += o.values;
    written += o.written;
    translated += o.translated;
    reloaded += o.reloaded;
    locked += o.locked;
    lockedWritten += o.lockedWritten;
    lockedUnplaced.insert(lockedUnplaced.end(), o.lockedUnplaced.begin(), o.lockedUnplaced.end());
    for (const auto& [reason, count] : o.notProbed) notProbed[reason] += count;
    notProbedList.insert(notProbedList.end(), o.notProbedList.begin(), o.notProbedList.end());
    disagreements.insert(disagreements.end(), o.disagreements.begin(), o.disagreements.end());
  }
};

// The scripted services, except that every question is answered Yes, as an
// engineer who goes on with what was typed; the questions are counted.
class QuietAnswers : public StandInUiServices {
 public:
  int ShowMessage(const MessageRequest& request) override {
    if (!request.IsQuestion()) return kAnswerOk;
    ++questions_;
    switch (request.buttons) {
      case MessageButtons::OkCancel: return kAnswerOk;
      case MessageButtons::RetryCancel: return kAnswerCancel;
      case MessageButtons::AbortRetryIgnore: return kAnswerIgnore;
      default: return kAnswerYes;
    }
  }
  void ProcessEvents() override {}
  int Questions() const { return questions_; }

 private:
  int questions_ = 0;
};

class ScreenInputsAgainstTranslationTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    CDToolOptions* options = CDToolOptions::GetInstance();
    previousWorking_ = options->GetWorkingPath();
    previousData_ = options->GetDataPath();
    options->SetWorkingPath(folder_.path() + u'/');
    options->SetDataPath(folder_.path() + u'/');
    const QDir examples(QStringLiteral(JV_FIXTURES "/../../examples"));
    for (const QString& name : examples.entryList({QStringLiteral("*.QDF")}))
      ASSERT_TRUE(QFile::copy(examples.filePath(name), folder_.filePath(name)));
    area_->resize(1400, 900);
    Ui().ClearRecord();
    answers_ = std::make_unique<QuietAnswers>();
  }
  void TearDown() override {
    answers_.reset();
    form_.reset();
    FlushDeletes();
    CTTranslate::ClearReportTexts();
    CTTranslate::DeleteTranslators();
    CIPromImage::DeleteAll();
    CTDefaults::DeleteInstance();
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetWorkingPath(previousWorking_);
    CDToolOptions::GetInstance()->SetDataPath(previousData_);
    Ui().ClearRecord();
    ConfigurationTest::TearDown();
  }

  QString TextPath() const { return folder_.filePath(QStringLiteral("WALK.QSD")); }

  // Loads a configuration text; the load's result (8192 is a checksum that no
  // longer matches a text changed outside the program: loaded).
  int LoadText(const QByteArray& text) {
    form_.reset();
    FlushDeletes();
    doc_.CloseSource();
    WriteFile(TextPath(), text);
    return doc_.Load(TextPath());
  }

  // The configuration's base text: the sample moved to the model, every
  // facility on and every offered screen saved once as it opens.
  QByteArray MakeBase(const WalkedConfiguration& c) {
    form_.reset();
    FlushDeletes();
    doc_.CloseSource();
    EXPECT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/") + QLatin1String(c.sample)), 0);
    SwitchEverythingOn(c);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::uint16_t type : OfferedScreens()) {
        OpenForm(type);
        Leave();
        form_.reset();
        FlushDeletes();
      }
      ChooseWhatElvScreensAsk();
    }
    CDScreenNav* nav = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
    const QByteArray text = doc_.SavedText();
    LoadText(text);
    return doc_.SavedText();
  }

  // The form types the configuration offers, each once.
  static std::vector<std::uint16_t> OfferedScreens() {
    std::vector<std::uint16_t> types;
    CDScreenNav* nav = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
      const auto& entry = nav->GetEntry(i);
      if (!entry.enabled || !entry.available || entry.screenId == 0 ||
          entry.screenId > CDBaseScreenNav::kLastScreenId)
        continue;
      if (!ScreenFactory::Find(entry.screenId)) continue;
      if (std::find(types.begin(), types.end(), entry.screenId) == types.end())
        types.push_back(entry.screenId);
    }
    return types;
  }

  // Leaves the open form as the edit mode does when the engineer moves on:
  // every cell its grids show is held to the grid's limits, then the form
  // checks and stores what it shows.
  bool Leave() { return form_->CommitShownGrids() && form_->SaveFrmData(); }

  void OpenForm(std::uint16_t type) {
    form_.reset();
    FlushDeletes();
    nav_ = CDScreenNav::GetInstance();
    nav_->SetCurrentScreen(type);
    form_.reset(ScreenFactory::Create(type));
    form_->ShowForm(true, 1);
  }

  // The build of a text as every build runs it: the screens judge the
  // configuration first, and what they refuse, ask or would store otherwise
  // is the build's error line, with nothing built; then the translation.
  // Without `judged`, the translation alone.
  Built Translate(const QByteArray& text, bool judged) {
    Built built;
    const int result = LoadText(text);
    built.loaded = result == 0 || result == 8192;
    if (!built.loaded) return built;
    if (judged) {
      const ScreenVerdict verdict = ScreenJudging::Judge(doc_);
      if (verdict.IsRefused()) {
        built.errors = verdict.errors;
        return built;
      }
    }
    CIPromImage::DeleteAll();
    CTDefaults::DeleteInstance();
    CTTranslate::ClearReportTexts();
    {
      CTTranslate translate;
      translate.DoTranslate(QStringLiteral("WALK"));
    }
    built.errors = ErrorLinesOf(CTTranslate::GetErrorText());
    built.items = ImageItems();
    CTTranslate::ClearReportTexts();
    CTTranslate::DeleteTranslators();
    CIPromImage::DeleteAll();
    return built;
  }

  // ---------------------------------------------------------------- the walk

  // The input controls of the open form, with those that cannot be probed counted.
  std::vector<Target> Targets(std::uint16_t type, Totals& totals) {
    std::vector<Target> targets;
    Walk walk(*form_);
    const QString screen = ScreenName(type);
    const auto skip = [&](const QString& what, const QString& reason) {
      ++totals.notProbed[reason];
      totals.notProbedList.push_back(screen + u' ' + what + QStringLiteral(": ") + reason);
    };
    const auto label = [](Kind kind, int id, int ordinal) {
      return QStringLiteral("%1 %2").arg(QLatin1String(KindName(kind))).arg(id ? id : -1 - ordinal);
    };
    for (int i = 0; i < int(walk.edits.size()); ++i) {
      QLineEdit* edit = walk.edits[std::size_t(i)];
      const Kind kind = walk.upDowns.count(edit) ? Kind::UpDown : Kind::Edit;
      const int id = ControlId::Of(edit);
      const QString reason = NotProbedReason(edit, *form_);
      if (!reason.isEmpty()) {
        if (reason != QLatin1String("read-only")) skip(label(kind, id, i), reason);
        continue;
      }
      targets.push_back({kind, i, id, 0, 0, label(kind, id, i)});
    }
    for (int i = 0; i < int(walk.lists.size()); ++i) {
      QComboBox* list = walk.lists[std::size_t(i)];
      const int id = ControlId::Of(list);
      const QString reason = NotProbedReason(list, *form_);
      if (!reason.isEmpty()) {
        skip(label(Kind::List, id, i), reason);
        continue;
      }
      targets.push_back({Kind::List, i, id, 0, 0, label(Kind::List, id, i)});
    }
    for (int i = 0; i < int(walk.buttons.size()); ++i) {
      QAbstractButton* button = walk.buttons[std::size_t(i)];
      const Kind kind = qobject_cast<QRadioButton*>(button) ? Kind::Radio : Kind::Check;
      const int id = ControlId::Of(button);
      const QString reason = NotProbedReason(button, *form_);
      if (!reason.isEmpty()) {
        skip(label(kind, id, i), reason);
        continue;
      }
      targets.push_back({kind, i, id, 0, 0, label(kind, id, i)});
    }
    for (int g = 0; g < int(walk.grids.size()); ++g) {
      CVGridContainer* grid = walk.grids[std::size_t(g)];
      const QString reason = NotProbedReason(grid, *form_);
      const int cols = grid->DataColumns(), rows = grid->DataRows();
      if (!reason.isEmpty() || cols < 1 || rows < 1) {
        skip(QStringLiteral("grid %1").arg(g), reason.isEmpty() ? QStringLiteral("no cells") : reason);
        continue;
      }
      // The cells at the grid's corners and its middle stand for the grid.
      std::set<std::pair<int, int>> cells = {
          {1, 1}, {cols, 1}, {1, rows}, {cols, rows}, {(cols + 1) / 2, (rows + 1) / 2}};
      for (const auto& [col, row] : cells)
        targets.push_back({Kind::Cell, g, CVGridContainer::kControlId, col, row,
                           QStringLiteral("grid %1 cell (%2, %3)").arg(g).arg(col).arg(row)});
      if (cols * rows > int(cells.size()))
        totals.notProbed[QStringLiteral("grid cell stood for by the probed cells of its grid")] +=
            cols * rows - int(cells.size());
    }
    return targets;
  }

  static QString ScreenName(std::uint16_t type) {
    const FormTypeRow* row = ScreenFactory::Find(type);
    return QStringLiteral("%1 %2")
        .arg(type, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(row ? row->className : "?"));
  }

  Found FindTarget(const Target& t) {
    Walk walk(*form_);
    Found found;
    switch (t.kind) {
      case Kind::Edit:
      case Kind::UpDown:
        if (t.ordinal < int(walk.edits.size())) found.widget = walk.edits[std::size_t(t.ordinal)];
        if (found.widget && walk.upDowns.count(qobject_cast<QLineEdit*>(found.widget)))
          found.upDown = walk.upDowns[qobject_cast<QLineEdit*>(found.widget)];
        break;
      case Kind::List:
        if (t.ordinal < int(walk.lists.size())) found.widget = walk.lists[std::size_t(t.ordinal)];
        break;
      case Kind::Check:
      case Kind::Radio:
        if (t.ordinal < int(walk.buttons.size())) found.widget = walk.buttons[std::size_t(t.ordinal)];
        break;
      case Kind::Cell:
        if (t.ordinal < int(walk.grids.size())) found.grid = walk.grids[std::size_t(t.ordinal)];
        found.widget = found.grid;
        break;
    }
    if (t.locked && found.widget) Unlock(found.widget, *form_);
    return found;
  }

  static Group GroupOf(Kind kind) {
    switch (kind) {
      case Kind::List: return Group::List;
      case Kind::Check:
      case Kind::Radio: return Group::Button;
      default: return Group::Edit;
    }
  }

  // The controls outside the grids that the engineer can change on some
  // part of the screen, on the configuration loaded now: the screen is made
  // afresh for each part, nothing stored.
  std::set<ControlPlace> ChangeableControls(std::uint16_t type) {
    std::set<ControlPlace> changeable;
    OpenForm(type);
    const int pages = std::max(1, form_->FormPageCount());
    for (int page = 0; page < pages; ++page) {
      if (page > 0) {
        OpenForm(type);
        form_->ShowFormPage(page);
      }
      const Walk walk(*form_);
      for (int i = 0; i < int(walk.edits.size()); ++i)
        if (Changeable(walk.edits[std::size_t(i)], *form_, walk)) changeable.insert({Group::Edit, i});
      for (int i = 0; i < int(walk.lists.size()); ++i)
        if (Changeable(walk.lists[std::size_t(i)], *form_, walk)) changeable.insert({Group::List, i});
      for (int i = 0; i < int(walk.buttons.size()); ++i)
        if (Changeable(walk.buttons[std::size_t(i)], *form_, walk)) changeable.insert({Group::Button, i});
    }
    form_.reset();
    FlushDeletes();
    return changeable;
  }

  // Whether the control a target names can be changed on some part of the
  // screen, on the configuration loaded now (a grid's cells are the grid's).
  bool TargetChangeable(std::uint16_t type, const Target& target) {
    if (target.kind == Kind::Cell) return true;
    return ChangeableControls(type).count({GroupOf(target.kind), target.ordinal}) > 0;
  }

  // The screen made on the configuration loaded now and left on each of its
  // parts, as the build's judging leaves it: the lines it refuses with.
  QStringList LeftOnEveryPart(std::uint16_t type) {
    OpenForm(type);
    QStringList lines;
    const int pages = std::max(1, form_->FormPageCount());
    for (int page = 0; page < pages; ++page) {
      if (page > 0) form_->ShowFormPage(page);
      if (!Leave()) lines << RefusalLines(form_->m_strErrorText);
    }
    form_.reset();
    FlushDeletes();
    lines.removeDuplicates();
    return lines;
  }

  // The values tried on an edit box or a cell: its own limits and past them,
  // 0, -1, 255, a text, a blank and, for a letter, the last phase's and the
  // next; in the deep walk also the counts of phases, stages, streams and
  // units and one past them. The ordinary run tries a control's own ends and
  // one past them only, or 0, -1, 255 and 256 when it has none.
  static QStringList EditValues(const QString& shown, std::optional<std::pair<long long, long long>> limits) {
    std::vector<long long> numbers;
    if (limits) numbers = {limits->first - 1, limits->first, limits->second, limits->second + 1};
    if (!limits || DeepWalk()) numbers.insert(numbers.end(), {0, -1, 255, 256});
    if (DeepWalk())
      for (long long count : {int(CDPhases::NumPhases()), int(CDStages::NumStages()),
                              int(CDStreams::NumStreams()), int(CDPriorityEmergency::kUnits)})
        numbers.insert(numbers.end(), {count, count + 1});
    QStringList values;
    for (long long n : numbers) values << QString::number(n);
    values << QStringLiteral("x") << QString() << QStringLiteral("2.08");
    if (!shown.isEmpty() && shown.at(0).isLetter()) {
      values << CDPhases::PhaseName(CDPhases::NumPhases() - 1) << CDPhases::PhaseName(CDPhases::NumPhases());
    }
    values.removeDuplicates();
    values.removeAll(shown);
    return values;
  }

  // One tried value: what the control was given, whether the screen took it
  // and, when it did, the values of the saved text it changed.
  struct Tried {
    QString value;  // as typed; for a list the entry's text, for a button "click" (a cell "click 2" too)
    bool taken = false;
    QString refusal;  // the screen's error text when it was given the value and refused it
    std::vector<std::pair<Location, QString>> changes;
    bool shapeChanged = false;
  };

  // The values a control can be given, and gives each in turn to the open
  // form, reopening it from the base text after a value that changed it.
  std::vector<Tried> TryValues(std::uint16_t type, const Target& target, const QByteArray& base,
                               Totals& totals, QString& notProbed) {
    std::vector<Tried> tried;
    const SavedLines baseLines(base);
    Found found = FindTarget(target);
    if (!found.widget) {
      notProbed = QStringLiteral("not found again on the form made anew");
      return tried;
    }
    // The values.
    QStringList values;
    int entries = 0;
    if (auto* edit = qobject_cast<QLineEdit*>(found.widget)) {
      std::optional<std::pair<long long, long long>> limits;
      if (const ExchangeField* field = form_->Exchange().Find(target.id); field && field->HasLimits())
        limits = std::pair{field->minimum, field->maximum};
      values = EditValues(edit->text(), limits);
    } else if (auto* list = qobject_cast<QComboBox*>(found.widget)) {
      entries = list->count();
      // A short list is tried whole: the numbers its entries store need not
      // run on without gaps (lamp colours), and one between two entries
      // tried is no value the list refuses. A long one by its ends.
      // The last entries: a list whose none (255) comes last holds the last
      // phase, stage or unit just before it.
      std::set<int> indexes = {-1, 0, 1, entries - 2, entries - 1};
      if (entries <= kWholeListEntries)
        for (int i = 2; i < entries; ++i) indexes.insert(i);
      for (int i : indexes)
        if (i < entries && i != list->currentIndex()) values << QString::number(i);
    } else if (target.kind == Kind::Cell) {
      CVGridContainer& grid = *found.grid;
      const CVCell* cell = grid.FindCell(target.col, target.row);
      const int cellType = cell ? cell->m_nType : grid.m_nDefaultType;
      if (cellType == CVGridContainer::kNumeric)
        values = EditValues(cell ? cell->m_strText : QString(),
                            std::pair<long long, long long>{grid.m_nMinValue, grid.m_nMaxValue - 1});
      else  // a second click steps a set cell on to its next symbol ("a" to "E")
        values << QStringLiteral("click") << QStringLiteral("click 2");
    } else {
      values << QStringLiteral("click");
    }
    bool fresh = true;
    for (const QString& value : values) {
      if (!fresh) {
        LoadText(base);
        OpenForm(type);
        found = FindTarget(target);
        if (!found.widget) break;
      }
      Tried t;
      t.value = value;
      bool given = true;
      QString original;
      if (auto* edit = qobject_cast<QLineEdit*>(found.widget)) {
        original = edit->text();
        edit->setText(value);
        given = edit->text() == value;
      } else if (auto* list = qobject_cast<QComboBox*>(found.widget)) {
        original = QString::number(list->currentIndex());
        list->setCurrentIndex(value.toInt());
        given = list->currentIndex() == value.toInt();
      } else if (target.kind == Kind::Cell) {
        CVGridContainer& grid = *found.grid;
        grid.OnLButtonUp(grid.CellWindowRect(target.col, target.row).center(), false);
        CVCell* cell = grid.m_pCurrentCell;
        if (!cell || (cell->m_nCol != target.col || cell->m_nRow != target.row)) {
          notProbed = QStringLiteral("a click there makes no current cell (blocked or out of view)");
          break;
        }
        if (value == QLatin1String("click 2"))
          grid.OnLButtonUp(grid.CellWindowRect(target.col, target.row).center(), false);
        if (!value.startsWith(QLatin1String("click"))) {
          if (!cell->Editor()) {
            notProbed = QStringLiteral("a numeric cell opens no editor");
            break;
          }
          original = cell->m_strText;
          cell->Editor()->setText(value);
          given = cell->Editor()->text() == value;
        }
      } else if (auto* button = qobject_cast<QAbstractButton*>(found.widget)) {
        if (qobject_cast<QRadioButton*>(button) && button->isChecked()) {
          notProbed = QStringLiteral("the radio button chosen already (its value is the base)");
          break;
        }
        button->click();
      }
      ++totals.values;
      t.taken = given && Leave();
      if (given && !t.taken) t.refusal = form_->m_strErrorText;
      const QByteArray now = doc_.SavedText();
      fresh = now == base;
      if (t.taken) {
        const auto changes = Changes(baseLines, SavedLines(now));
        if (changes)
          t.changes = *changes;
        else
          t.shapeChanged = true;
      }
      tried.push_back(t);
      if (fresh) {
        // Back to the value it showed, for the next.
        if (auto* edit = qobject_cast<QLineEdit*>(found.widget))
          edit->setText(original);
        else if (auto* list = qobject_cast<QComboBox*>(found.widget))
          list->setCurrentIndex(original.toInt());
        else
          fresh = false;
        fresh = fresh && Leave() && doc_.SavedText() == base;
      }
    }
    if (!fresh) {
      LoadText(base);
      OpenForm(type);
    }
    return tried;
  }

  // ---------------------------------------------------------------- the translation's side

  // The build of a text, the screens' judging first, kept: the same text is
  // built once. The builds of the screens' base texts are kept for every
  // screen of the program's run.
  const Built& BuildOf(const QByteArray& text, bool isBase = false) {
    static std::map<QByteArray, Built> bases;
    std::map<QByteArray, Built>& kept = isBase ? bases : builds_;
    auto it = kept.find(text);
    if (it == kept.end()) {
      if (kept.size() > 64) kept.clear();
      it = kept.emplace(text, Translate(text, true)).first;
    }
    return it->second;
  }
  // The translation of a text alone, kept.
  const Built& TranslationOf(const QByteArray& text) {
    auto it = translations_.find(text);
    if (it == translations_.end()) {
      if (translations_.size() > 64) translations_.clear();
      it = translations_.emplace(text, Translate(text, false)).first;
    }
    return it->second;
  }
  // The error lines of the screens' judging of a text, which refuse the build.
  QStringList JudgingOf(const QByteArray& text) {
    LoadText(text);
    return ScreenJudging::Judge(doc_).errors;
  }
  bool JudgingRefuses(const QByteArray& text) { return !JudgingOf(text).isEmpty(); }

  // The configuration a text loads as, saved again without the lines that
  // tell nothing of it (the checksum, the stored reports, the engineer's
  // name): two texts that load as the same configuration build the same
  // image. Nullopt when the load refuses the text.
  std::optional<QByteArray> LoadedAs(const QByteArray& text) {
    const int result = LoadText(text);
    if (result != 0 && result != 8192) return std::nullopt;
    const SavedLines saved(doc_.SavedText());
    QByteArray kept;
    for (qsizetype i = 0; i < saved.lines.size(); ++i) {
      const QString& section = saved.sections[i];
      const QString& line = saved.lines[i];
      if (line.startsWith(QLatin1String("Crc:")) || section == QLatin1String("[DTranslateErrors]") ||
          section == QLatin1String("[DImportErrors]") || section == QLatin1String("[DConditioningErrors]") ||
          section == QLatin1String("[NameReason]"))
        continue;
      kept += line.toUtf8() + '\n';
    }
    return kept;
  }

  static QByteArray WrittenAt(const QByteArray& base, const Location& at, const QString& value) {
    SavedLines lines(base);
    lines.lines[at.line] = WithValue(lines.lines[at.line], at.index, value);
    return lines.Text();
  }

  // The place a control's value lands and the values written there: those
  // the screen refused (mapped as the taken ones map), and for a list or a
  // button the stored numbers past those it gives. Empty with a reason when
  // there is none.
  struct Plan {
    Location at;
    QStringList taken;    // as stored
    QStringList refused;  // as written
    // Of the refused values typed, the screen's error text, by the value as written.
    std::map<QString, QString> refusals;
    // The control the values were typed into.
    std::optional<Target> target;
  };
  static std::optional<Plan> PlanOf(const Target& target, const std::vector<Tried>& tried, QString& reason) {
    // The place most taken values changed; a value changed in several
    // places counts where it is stored as typed.
    std::map<Location, int> counts;
    bool anyTaken = false;
    for (const Tried& t : tried) {
      anyTaken = anyTaken || t.taken;
      if (!t.taken || t.changes.empty()) continue;
      const Location* pick = &t.changes.front().first;
      for (const auto& [at, stored] : t.changes)
        if (stored == t.value) pick = &at;
      ++counts[*pick];
    }
    if (counts.empty()) {
      const bool shape =
          std::any_of(tried.begin(), tried.end(), [](const Tried& t) { return t.shapeChanged; });
      reason = !anyTaken ? QStringLiteral("the screen takes none of the values tried")
               : shape   ? QStringLiteral("a value taken changes the number of lines of the saved file")
                         : QStringLiteral("no value the screen takes changes a stored value");
      return std::nullopt;
    }
    Plan plan;
    plan.at = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
              })->first;
    // Typed and stored, as numbers where both are.
    std::vector<std::pair<long long, long long>> pairs;
    bool asTyped = true;
    for (const Tried& t : tried) {
      if (!t.taken) continue;
      for (const auto& [at, stored] : t.changes) {
        if (at.line != plan.at.line || at.index != plan.at.index) continue;
        plan.taken << stored;
        bool ok1 = false, ok2 = false;
        const long long typed = t.value.toLongLong(&ok1), kept = stored.toLongLong(&ok2);
        if (ok1 && ok2) pairs.push_back({typed, kept});
        asTyped = asTyped && stored == t.value;
      }
    }
    plan.taken.removeDuplicates();
    const bool typedControl = target.kind == Kind::Edit || target.kind == Kind::UpDown ||
                              (target.kind == Kind::Cell && !plan.taken.isEmpty() &&
                               std::any_of(tried.begin(), tried.end(), [](const Tried& t) {
                                 return !t.value.startsWith(QLatin1String("click"));
                               }));
    if (typedControl) {
      // Stored as typed, or as a line through the taken pairs (a scale, an offset).
      bool scaled = false;  // stored = typed * a + b
      long long a = 1, b = 0;
      if (!asTyped) {
        if (pairs.size() >= 2 && pairs[0].first != pairs[1].first) {
          const long long dx = pairs[1].first - pairs[0].first, dy = pairs[1].second - pairs[0].second;
          if (dy % dx == 0) {
            scaled = true;
            a = dy / dx;
            b = pairs[0].second - a * pairs[0].first;
          }
        } else if (pairs.size() == 1) {
          scaled = true;
          b = pairs[0].second - pairs[0].first;
        }
        for (const auto& [x, y] : pairs) scaled = scaled && x * a + b == y;
        if (!scaled) {
          reason = QStringLiteral("stored otherwise than typed (") + plan.at.key + QStringLiteral(")");
          return std::nullopt;
        }
      }
      for (const Tried& t : tried) {
        if (t.taken || t.value.startsWith(QLatin1String("click"))) continue;
        bool ok = false;
        const long long typed = t.value.toLongLong(&ok);
        QString written;
        if (scaled && ok)
          written = QString::number(typed * a + b);
        else if (!scaled)
          written = t.value;
        if (written.isNull()) continue;
        plan.refused << written;
        if (!t.refusal.isEmpty()) plan.refusals[written] = t.refusal;
      }
    }
    // Past the numbers a list or button gives (and for every control the usual ends).
    long long low = LLONG_MAX, high = LLONG_MIN;
    bool numeric = !plan.taken.isEmpty();
    for (const QString& v : plan.taken) {
      bool ok = false;
      const long long n = v.toLongLong(&ok);
      numeric = numeric && ok;
      if (ok) {
        low = std::min(low, n);
        high = std::max(high, n);
      }
    }
    if (!typedControl) {
      if (numeric) {
        for (long long n : {high + 1, low - 1}) plan.refused << QString::number(n);
        // A list whose none is 255: the one after its last phase, stage or unit too.
        if (high == kListNone) {
          long long last = LLONG_MIN;
          for (const QString& v : plan.taken)
            if (const long long n = v.toLongLong(); n < kListNone) last = std::max(last, n);
          if (last != LLONG_MIN) plan.refused << QString::number(last + 1);
        }
        if (DeepWalk())
          for (long long n : {255LL, 256LL, -1LL}) plan.refused << QString::number(n);
      }
      plan.refused << QStringLiteral("x");
    }
    plan.refused.removeDuplicates();
    for (const QString& v : plan.taken) plan.refused.removeAll(v);
    return plan;
  }

  // The lines of a screen's error text that name what is wrong (the heading left out).
  static QStringList RefusalLines(const QString& errorText) {
    QStringList lines;
    for (const QString& line : errorText.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
      const QString trimmed = line.trimmed();
      if (!trimmed.isEmpty() && !trimmed.endsWith(u':')) lines << trimmed;
    }
    return lines;
  }

  // A value the screen refused when typed, loaded from a file: the screen,
  // opened and left, refuses it with the same words.
  // The value a text holds at a place, as its load reads it: the text loaded
  // and saved again. Empty when the saved text no longer has the place.
  QString ReadBackAt(const Location& at) {
    const SavedLines saved(doc_.SavedText());
    if (at.line >= saved.lines.size()) return {};
    const QString& line = saved.lines[at.line];
    const QStringList values = ValuesOf(line);
    if (saved.sections[at.line] + u' ' + line.section(u':', 0, 0) != at.key || at.index >= values.size())
      return {};
    return values[at.index].trimmed();
  }

  // The whole line a text holds at a place, as its load reads it.
  QString HeldLineAt(const Location& at) {
    const SavedLines saved(doc_.SavedText());
    return at.line < saved.lines.size() ? saved.lines[at.line].trimmed() : QString();
  }

  // Whether the build of a text has the screen's judging name the line
  // held as one the screen, left as it stands, would store otherwise.
  bool JudgedStoredOtherwise(std::uint16_t type, const QByteArray& text, const QString& heldLine) {
    if (heldLine.isEmpty()) return false;
    CDScreenNav* nav = CDScreenNav::GetInstance();
    const QString title = nav->GetEntry(nav->GetScreenIndex(type)).title;
    const QString stand = QStringLiteral("\x01");
    const QString line = StringTable::Instance().Format(kStoredOtherwiseLine, {title, heldLine, stand});
    const QString start = line.left(line.indexOf(stand));
    const QStringList errors = JudgingOf(text);
    return std::any_of(errors.begin(), errors.end(),
                       [&start](const QString& error) { return error.startsWith(start); });
  }

  // The screen opened on the base text, the value typed into the control
  // and the screen left: nullopt when the control does not take the text,
  // else the error text (empty when the screen took the value).
  std::optional<QString> TypedVerdict(std::uint16_t type, const QByteArray& base, const Target& target,
                                      const QString& value) {
    LoadText(base);
    OpenForm(type);
    const Found found = FindTarget(target);
    auto* edit = qobject_cast<QLineEdit*>(found.widget);
    std::optional<QString> verdict;
    if (edit && target.kind != Kind::Cell) {
      edit->setText(value);
      if (edit->text() == value) verdict = Leave() ? QString() : form_->m_strErrorText;
    }
    form_.reset();
    FlushDeletes();
    return verdict;
  }

  void HoldScreenOnLoad(std::uint16_t type, const QString& where, const QByteArray& base,
                        const QByteArray& text, const QString& value, const Plan& plan, QString typedRefusal,
                        Totals& totals) {
    const Location& at = plan.at;
    LoadText(text);
    // A value the load leaves unread never reaches the screen: the build
    // refuses the line itself.
    if (!doc_.UnreadLines().empty()) return;
    ++totals.reloaded;
    // A number the load reads as another (a 16-bit field keeps the low 16
    // bits of "-1": 65535) is that other value on the screen: the screen is
    // held to what it does with that value typed.
    // A refusal in the words the written text gets when typed holds too.
    const QString readBack = ReadBackAt(at);
    const QString heldLine = HeldLineAt(at);
    OpenForm(type);
    // The text the control shows for the value loaded.
    QString shown;
    if (plan.target && plan.target->kind != Kind::Cell)
      if (auto* edit = qobject_cast<QLineEdit*>(FindTarget(*plan.target).widget))
        shown = edit->text().trimmed();
    const bool taken = Leave();
    const QStringList loadedLines = RefusalLines(form_->m_strErrorText);
    form_.reset();
    FlushDeletes();
    // What the build refuses through a screen, the engineer mends on it: the
    // control holding the value can be changed on some part of the screen.
    if (!taken && plan.target && !TargetChangeable(type, *plan.target))
      totals.disagreements.push_back(
          {where, QStringLiteral("\"%1\" written at %2 (value %3), loaded from a file: refused (\"%4\"), and "
                                 "the control holding it cannot be changed on any part of the screen")
                      .arg(value, at.key)
                      .arg(at.index + 1)
                      .arg(loadedLines.join(u'|'))});
    const auto missingOf = [&loadedLines](const QString& refusal) {
      QStringList missing;
      for (const QString& line : RefusalLines(refusal))
        if (!loadedLines.contains(line)) missing << line;
      return missing;
    };
    QStringList missing = missingOf(typedRefusal);
    if (!taken && missing.isEmpty()) return;
    QString measured = value;
    if (!readBack.isEmpty() && readBack != value && plan.target)
      if (const auto verdict = TypedVerdict(type, base, *plan.target, readBack)) {
        measured = readBack;
        typedRefusal = *verdict;
        missing = missingOf(typedRefusal);
      }
    // A value a box shows as another (a stage's flag of 7 is that stage
    // chosen, shown as its number): the screen is held to what it does with
    // the text it shows, typed.
    if (measured == value && !shown.isEmpty() && shown != value && plan.target)
      if (const auto verdict = TypedVerdict(type, base, *plan.target, shown)) {
        measured = shown;
        typedRefusal = *verdict;
        missing = missingOf(typedRefusal);
      }
    const bool typedTaken = typedRefusal.isEmpty();
    if (taken == typedTaken && missing.isEmpty()) return;
    // A value the screen shows as another (a stream without an all-red stage
    // shows stage 0) is taken when the screen is left, and stored as that
    // other: the build's judging names it, through this screen, as a value
    // the screen would store otherwise, and the engineer mends it there.
    if (taken && !typedTaken && JudgedStoredOtherwise(type, text, heldLine)) return;
    totals.disagreements.push_back(
        {where, QStringLiteral("\"%1\" written at %2 (value %3)%4, loaded from a file: %5 (typed: %6)")
                    .arg(value, at.key)
                    .arg(at.index + 1)
                    .arg(measured == value ? QString() : QStringLiteral(", read as \"") + measured + u'"')
                    .arg(taken        ? QStringLiteral("the screen is left with no refusal")
                         : typedTaken ? QStringLiteral("refused: \"") + loadedLines.join(u'|') + u'"'
                                      : QStringLiteral("refused without \"") + missing.join(u'|') + u'"')
                    .arg(typedTaken ? QStringLiteral("taken") : RefusalLines(typedRefusal).join(u'|'))});
  }

  // The translation of each refused value written at the place: an error
  // line of its own, or the image of a taken value. A value the load reads
  // as the base's configuration or a taken value's needs no build.
  void HoldTranslation(std::uint16_t type, const QString& where, const QByteArray& base, const Plan& plan,
                       Totals& totals) {
    std::optional<std::set<QByteArray>> takenConfigurations;
    std::optional<std::vector<std::vector<QByteArray>>> takenImages;
    for (const QString& value : plan.refused) {
      ++totals.written;
      const QByteArray text = WrittenAt(base, plan.at, value);
      const std::optional<QByteArray> loaded = LoadedAs(text);
      if (!loaded) continue;  // the load refuses it
      if (!takenConfigurations) {
        takenConfigurations.emplace();
        if (const auto b = LoadedAs(base)) takenConfigurations->insert(*b);
        for (const QString& taken : plan.taken)
          if (const auto t = LoadedAs(WrittenAt(base, plan.at, taken))) takenConfigurations->insert(*t);
      }
      if (takenConfigurations->count(*loaded)) continue;
      if (const auto typed = plan.refusals.find(value); typed != plan.refusals.end() && ReloadAsked())
        HoldScreenOnLoad(type, where, base, text, value, plan, typed->second, totals);
      ++totals.translated;
      // The build errs when the screens' judging refuses the text or the
      // translation gives a line of its own: the translation, the cheaper,
      // is asked first, and the judging only where it alone decides.
      const Built built = TranslationOf(text);
      const Built& baseBuild = BuildOf(base, true);
      bool ownLine = false;
      for (const QString& line : built.errors) ownLine = ownLine || !baseBuild.errors.contains(line);
      if (ownLine || built.items == baseBuild.items) continue;
      if (!takenImages) {
        takenImages.emplace();
        for (const QString& taken : plan.taken)
          takenImages->push_back(TranslationOf(WrittenAt(base, plan.at, taken)).items);
      }
      if (std::find(takenImages->begin(), takenImages->end(), built.items) != takenImages->end()) continue;
      if (JudgingRefuses(text)) continue;
      totals.disagreements.push_back(
          {where,
           QStringLiteral("\"%1\" written at %2 (value %3): no error line, and the image differs from the "
                          "base's in items %4")
               .arg(value, plan.at.key)
               .arg(plan.at.index + 1)
               .arg(DifferingItems(built.items, baseBuild.items))});
    }
    LoadText(base);
  }

  // The controls of a screen that nobody can change on any part of it (the
  // rows past the count of phases, a box a choice elsewhere closes, a
  // read-only box), a column of them stood for by its first and last: each is
  // opened up only to find where its value lands in the file; the values the
  // screen refuses there, written into the file and loaded, must not be
  // refused when the screen is left, for the engineer could not mend them
  // on it.
  void HoldLockedControls(const WalkedConfiguration& c, std::uint16_t type, const QByteArray& base,
                          Totals& totals) {
    const QString screen = ScreenName(type);
    LoadText(base);
    const std::set<ControlPlace> changeable = ChangeableControls(type);
    OpenForm(type);
    std::vector<Target> targets;
    {
      const Walk walk(*form_);
      // A column of controls (one parent, one left edge) stands for its
      // rows: its first and last control nobody can change are probed.
      const auto sample = [&](Group group, const auto& widgets, const std::function<Target(int)>& make) {
        std::map<std::pair<const QWidget*, int>, std::set<int>> columns;
        for (int i = 0; i < int(widgets.size()); ++i) {
          if (changeable.count({group, i})) continue;
          const QWidget* w = widgets[std::size_t(i)];
          columns[{w->parentWidget(), w->x()}].insert(i);
        }
        for (const auto& [column, locked] : columns)
          for (int n : std::set<int>{*locked.begin(), *locked.rbegin()}) {
            targets.push_back(make(n));
            targets.back().locked = true;
          }
      };
      const auto label = [](Kind kind, int id, int ordinal) {
        return QStringLiteral("%1 %2").arg(QLatin1String(KindName(kind))).arg(id ? id : -1 - ordinal);
      };
      sample(Group::Edit, walk.edits, [&](int i) {
        QLineEdit* edit = walk.edits[std::size_t(i)];
        const Kind kind = walk.upDowns.count(edit) ? Kind::UpDown : Kind::Edit;
        const int id = ControlId::Of(edit);
        return Target{kind, i, id, 0, 0, label(kind, id, i)};
      });
      sample(Group::List, walk.lists, [&](int i) {
        const int id = ControlId::Of(walk.lists[std::size_t(i)]);
        return Target{Kind::List, i, id, 0, 0, label(Kind::List, id, i)};
      });
      sample(Group::Button, walk.buttons, [&](int i) {
        QAbstractButton* button = walk.buttons[std::size_t(i)];
        const Kind kind = qobject_cast<QRadioButton*>(button) ? Kind::Radio : Kind::Check;
        const int id = ControlId::Of(button);
        return Target{kind, i, id, 0, 0, label(kind, id, i)};
      });
    }
    form_.reset();
    FlushDeletes();
    for (const Target& target : targets) {
      const QString where = QLatin1String(c.name) + QStringLiteral(": ") + screen + u' ' + target.label +
                            QStringLiteral(" (locked)");
      ++totals.locked;
      Totals scratch;
      QString reason;
      LoadText(base);
      OpenForm(type);
      const std::vector<Tried> tried = TryValues(type, target, base, scratch, reason);
      std::optional<Plan> plan;
      if (reason.isEmpty()) plan = PlanOf(target, tried, reason);
      if (!plan) {
        // A refusal of a value nobody can type, whose place in the file is
        // not found: listed, to be looked at.
        // Only a number can come from a file into a box.
        if (std::any_of(tried.begin(), tried.end(), [](const Tried& t) {
              bool number = false;
              t.value.toLongLong(&number);
              return number && !t.refusal.isEmpty();
            }))
          totals.lockedUnplaced.push_back(where + QStringLiteral(": ") + reason);
        ++totals.notProbed[QStringLiteral("locked control: ") + reason];
        continue;
      }
      std::optional<std::set<QByteArray>> takenConfigurations;
      for (const QString& value : plan->refused) {
        const QByteArray text = WrittenAt(base, plan->at, value);
        const std::optional<QByteArray> loaded = LoadedAs(text);
        if (!loaded) continue;
        if (!takenConfigurations) {
          takenConfigurations.emplace();
          if (const auto b = LoadedAs(base)) takenConfigurations->insert(*b);
          for (const QString& taken : plan->taken)
            if (const auto t = LoadedAs(WrittenAt(base, plan->at, taken))) takenConfigurations->insert(*t);
        }
        if (takenConfigurations->count(*loaded)) continue;
        LoadText(text);
        if (!doc_.UnreadLines().empty()) continue;
        ++totals.lockedWritten;
        Target shown = target;
        shown.locked = false;
        // A value that opens its control can be mended there.
        if (TargetChangeable(type, shown)) continue;
        const QStringList refused = LeftOnEveryPart(type);
        if (refused.isEmpty()) continue;
        totals.disagreements.push_back(
            {where,
             QStringLiteral("\"%1\" written at %2 (value %3), loaded from a file: refused when the screen "
                            "is left (\"%4\"), held in a control nobody can change on any part of it")
                 .arg(value, plan->at.key)
                 .arg(plan->at.index + 1)
                 .arg(refused.join(u'|'))});
      }
    }
    LoadText(base);
  }

  // One offered screen of a configuration: its input controls probed from
  // the configuration's base text.
  void WalkScreen(const WalkedConfiguration& c, const QByteArray& base0, std::uint16_t type, Totals& totals) {
    const QString screen = ScreenName(type);
    if (qEnvironmentVariableIsSet("JV_WALK_VERBOSE"))
      std::cout << "[walk] " << c.name << " " << screen.toStdString() << std::endl;
    LoadText(base0);
    OpenForm(type);
    if (!Leave()) {
      ++totals.notProbed[QStringLiteral("screen refuses the configuration as it opens")];
      totals.notProbedList.push_back(QLatin1String(c.name) + QStringLiteral(": ") + screen +
                                     QStringLiteral(" refuses the configuration as it opens: ") +
                                     form_->m_strErrorText.simplified().left(200));
      return;
    }
    const QByteArray base = doc_.SavedText();
    const std::vector<Target> targets = Targets(type, totals);
    struct Planned {
      QString where;
      Kind kind;
      Plan plan;
    };
    std::vector<Planned> plans;
    for (const Target& target : targets) {
      const QString where = QLatin1String(c.name) + QStringLiteral(": ") + screen + u' ' + target.label;
      QString reason;
      const std::vector<Tried> tried = TryValues(type, target, base, totals, reason);
      std::optional<Plan> plan;
      if (reason.isEmpty()) plan = PlanOf(target, tried, reason);
      if (!plan) {
        ++totals.notProbed[reason];
        totals.notProbedList.push_back(where + QStringLiteral(": ") + reason);
        continue;
      }
      plan->target = target;
      plans.push_back({where, target.kind, *plan});
    }
    if (LockedAsked()) HoldLockedControls(c, type, base, totals);
    // Buttons that store into one place share it: check boxes are bits of
    // one number (the days of a day type), so the numbers beside one box's
    // are the other boxes' choices; radio buttons are the choices of one
    // value, so what one button of the group stores is no refused value of
    // another. Neither is written as refused.
    std::map<Location, int> boxesAt;
    std::map<Location, QStringList> radiosTook;
    for (const Planned& p : plans) {
      if (p.kind == Kind::Check) ++boxesAt[p.plan.at];
      if (p.kind == Kind::Radio) radiosTook[p.plan.at] << p.plan.taken;
    }
    for (Planned& p : plans) {
      if (p.kind == Kind::Check && boxesAt[p.plan.at] > 1)
        p.plan.refused.removeIf([](const QString& v) {
          bool number = false;
          v.toLongLong(&number);
          return number;
        });
      if (p.kind == Kind::Radio)
        for (const QString& v : radiosTook[p.plan.at]) p.plan.refused.removeAll(v);
    }
    // A screen where nothing could be probed tells nothing: it is listed as
    // such (in the totals too) and not counted as walked.
    if (plans.empty()) {
      ++totals.notProbed[QStringLiteral("screen where no control could be probed")];
      totals.notProbedList.push_back(QLatin1String(c.name) + QStringLiteral(": ") + screen +
                                     QStringLiteral(": no control could be probed"));
      totals.nothingProbed.insert(screen);
      OpenForm(type);
      return;
    }
    totals.screens.insert(screen);
    ++totals.walks;
    for (const Planned& p : plans) {
      ++totals.controls;
      HoldTranslation(type, p.where, base, p.plan, totals);
    }
    OpenForm(type);
  }

  // A configuration's base text and the screens it offers, made once in a
  // run of the program.
  struct Base {
    QByteArray text;
    std::vector<std::uint16_t> screens;
  };
  const Base& BaseOf(int configuration) {
    static std::map<int, Base> bases;
    auto it = bases.find(configuration);
    if (it == bases.end()) {
      Base made;
      made.text = MakeBase(kConfigurations[configuration]);
      made.screens = OfferedScreens();
      it = bases.emplace(configuration, std::move(made)).first;
    }
    return it->second;
  }

  std::map<QByteArray, Built> builds_;
  std::map<QByteArray, Built> translations_;

  CJyxDoc doc_;
  QTemporaryDir folder_;
  QString previousWorking_;
  QString previousData_;
  std::unique_ptr<CVBaseFrm> form_;
  std::unique_ptr<QuietAnswers> answers_;
};

void Print(const QString& name, const Totals& totals) {
  std::cout << "[walk] " << name.toStdString() << ": screens walked " << totals.screens.size() << " (on "
            << totals.walks << " configurations in all), controls probed " << totals.controls
            << ", values tried " << totals.values << ", refused values written " << totals.written
            << " (translated " << totals.translated << ", left again loaded from a file " << totals.reloaded
            << "), disagreements " << totals.disagreements.size() << "\n";
  if (totals.locked > 0)
    std::cout << "[walk]   controls nobody can change, probed opened up " << totals.locked
              << ", their refused values left loaded from a file " << totals.lockedWritten << "\n";
  for (const QString& line : totals.lockedUnplaced)
    std::cout << "[walk]   refuses what is typed into a control nobody can change, stored nowhere: "
              << line.toStdString() << "\n";
  for (const auto& [reason, count] : totals.notProbed)
    std::cout << "[walk]   not probed: " << count << " x " << reason.toStdString() << "\n";
  for (const QString& screen : totals.nothingProbed)
    std::cout << "[walk]   nothing probed on " << screen.toStdString() << "\n";
  if (qEnvironmentVariableIsSet("JV_WALK_VERBOSE"))
    for (const QString& line : totals.notProbedList) std::cout << "[walk]     " << line.toStdString() << "\n";
  std::cout << std::flush;
}

// The totals of every screen walked in this run of the program, printed at its end.
Totals& RunTotals() {
  static Totals totals;
  return totals;
}
class PrintRunTotals : public ::testing::Environment {
 public:
  void TearDown() override {
    if (RunTotals().walks > 0) Print(QStringLiteral("this run"), RunTotals());
  }
};
[[maybe_unused]] ::testing::Environment* const kPrintRunTotals =
    ::testing::AddGlobalTestEnvironment(new PrintRunTotals);

// The form types of the screen table.
std::vector<std::uint16_t> TableScreens() {
  std::vector<std::uint16_t> types;
  for (const FormTypeRow& row : ScreenFactory::Table())
    if (row.create) types.push_back(row.formType);
  return types;
}

// Screens of the table that the navigator never offers, with the reason:
// counted as not walked.
const struct {
  std::uint16_t type;
  const char* reason;
} kNeverOffered[] = {
    {59, "the hidden game, opened from the name-and-reason dialog and holding no configuration data"},
    {66, "no navigator entry carries the I/O manual panel: the program never opens it"},
};

class EveryScreen : public ScreenInputsAgainstTranslationTest,
                    public ::testing::WithParamInterface<std::uint16_t> {};

// Each screen of the table is walked on the configurations that offer it.
// JV_WALK=1 walks it on the first of them with each control's own
// ends and one past them (or 0, -1, 255 and 256 for a control without
// limits); JV_WALK=deep walks it on every configuration that offers
// it, with the counts of phases, stages, streams and units added.
TEST_P(EveryScreen, WhatItRefusesNeverBuilds) {
  if (!WalkAsked()) GTEST_SKIP() << "set JV_WALK to walk the screens";
  const std::uint16_t type = GetParam();
  Totals totals;
  for (const auto& never : kNeverOffered) {
    if (never.type != type) continue;
    BaseOf(0);
    CDScreenNav* nav = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i)
      EXPECT_NE(nav->GetEntry(i).screenId, type) << "the navigator offers the screen now: walk it";
    const QString reason = QStringLiteral("screen never offered: ") + QLatin1String(never.reason);
    ++totals.notProbed[reason];
    totals.notProbedList.push_back(ScreenName(type) + QStringLiteral(": ") + reason);
    Print(ScreenName(type), totals);
    RunTotals().Add(totals);
    return;
  }
  for (int c = 0; c < int(std::size(kConfigurations)); ++c) {
    const Base& base = BaseOf(c);
    if (std::find(base.screens.begin(), base.screens.end(), type) == base.screens.end()) continue;
    WalkScreen(kConfigurations[c], base.text, type, totals);
    if (!DeepWalk() && (totals.walks > 0 || !totals.nothingProbed.empty())) break;
  }
  Print(ScreenName(type), totals);
  RunTotals().Add(totals);
  for (const Disagreement& d : totals.disagreements)
    ADD_FAILURE() << d.where.toStdString() << ": " << d.detail.toStdString();
  EXPECT_GT(totals.walks + int(totals.nothingProbed.size()), 0)
      << "no walked configuration offers the screen, or each refuses itself as it opens";
}

INSTANTIATE_TEST_SUITE_P(Walk, EveryScreen, ::testing::ValuesIn(TableScreens()),
                         [](const ::testing::TestParamInfo<std::uint16_t>& info) {
                           const FormTypeRow* row = ScreenFactory::Find(info.param);
                           return QStringLiteral("S%1_%2")
                               .arg(info.param, 2, 10, QLatin1Char('0'))
                               .arg(QLatin1String(row ? row->className : "none"))
                               .toStdString();
                         });

// The walk starts from configurations an engineer could have made: each
// builds with no error line, and every screen it offers is left as it opens
// with no refusal.
class EveryConfiguration : public ScreenInputsAgainstTranslationTest,
                           public ::testing::WithParamInterface<int> {};

TEST_P(EveryConfiguration, BuildsWithNoErrorLineAndLeavesEveryScreenItOffersWithNoRefusal) {
  if (!WalkAsked()) GTEST_SKIP() << "set JV_WALK to walk the screens";
  const Base& base = BaseOf(GetParam());
  const Built& built = BuildOf(base.text, true);
  ASSERT_TRUE(built.loaded);
  EXPECT_TRUE(built.errors.isEmpty()) << built.errors.join(u'|').toStdString();
  for (const std::uint16_t type : base.screens) {
    LoadText(base.text);
    OpenForm(type);
    EXPECT_TRUE(Leave()) << ScreenName(type).toStdString() << ": "
                         << form_->m_strErrorText.simplified().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Walk, EveryConfiguration, ::testing::Range(0, int(std::size(kConfigurations))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           QString name = QLatin1String(kConfigurations[info.param].name);
                           name.replace(u' ', u'_');
                           return name.toStdString();
                         });

// Rules that join two screens: a choice on one screen that another screen
// checks. Each row sets up a configuration that the checking screen refuses
// and its counterpart that the screen takes; the translation must give the
// refused one an error line the counterpart does not have.
TEST_F(ScreenInputsAgainstTranslationTest, RulesJoiningTwoScreens) {
  const struct {
    const char* what;
    const char* hardware;
    const char* firmware;
    std::uint16_t checkingScreen;
    std::function<void(bool refused)> configure;
  } rows[] = {
      // Modes and Facilities chooses hardware fail flash; the phase types
      // screen sets the fail-flash outputs.
      {"hardware fail flash on a Vimbo ELV, no fail-flash output", "Vimbo ELV", "KX513 ISS 12", 14,
       [](bool refused) { CDSiteData::GetInstance()->SetFailToFlashReqd(refused ? 1 : 0); }},
      {"hardware fail flash on a Pelko ELV, no fail-flash output", "Pelko ELV", "47514 ISS 8", 14,
       [](bool refused) { CDSiteData::GetInstance()->SetFailToFlashReqd(refused ? 1 : 0); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    QByteArray texts[2];
    for (const bool refused : {false, true}) {
      form_.reset();
      FlushDeletes();
      doc_.CloseSource();
      ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/FourArmJunction.QSD")), 0);
      CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(row.hardware));
      CDConfigGeneral::GetInstance()->SetConType(QString::fromLatin1(row.firmware));
      row.configure(refused);
      CDSiteData::GetInstance()->UpdateScreenNav();
      CDScreenNav* nav = CDScreenNav::GetInstance();
      for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
      texts[refused] = doc_.SavedText();
      LoadText(texts[refused]);
      OpenForm(row.checkingScreen);
      EXPECT_EQ(Leave(), !refused) << (refused ? "the screen takes it" : "the screen refuses it") << ": "
                                   << form_->m_strErrorText.toStdString();
    }
    const Built taken = BuildOf(texts[0]);
    const Built& refused = BuildOf(texts[1]);
    QStringList own;
    for (const QString& line : refused.errors)
      if (!taken.errors.contains(line)) own << line;
    EXPECT_FALSE(own.isEmpty()) << "the translation gives no error line of its own; the taken one's lines: "
                                << taken.errors.join(u'|').toStdString();
  }
}

// The Inputs and Outputs screen reads a line's DFM letter upper-cased ("n"
// is no monitoring, "a" the A kind): a file holding the letters in lower
// case leaves the screen as the same file in upper case does and builds the
// same image.
TEST_F(ScreenInputsAgainstTranslationTest, ADfmLetterInLowerCaseBuildsAsTheScreenReadsIt) {
  constexpr std::uint16_t kInputsAndOutputs = 51;
  const struct {
    char letter;
    std::uint8_t group;
  } rows[] = {{'n', 255}, {'a', 3}, {'i', 7}, {'y', 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(1, row.letter));
    QByteArray texts[2];
    for (const bool upper : {false, true}) {
      form_.reset();
      FlushDeletes();
      doc_.CloseSource();
      ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/FourArmJunction.QSD")), 0);
      CDSiteData::GetInstance()->SetGrpDFMReqd(1);
      CDInOut* line = nullptr;
      const CDInputsOutputs* io = CDInputsOutputs::GetInstance();
      for (int n = 0; n < io->GetNumIOLines() && !line; ++n)
        if (CDInOut* candidate = io->GetIOLine(n); candidate && candidate->GetType() == 'I' &&
                                                   !candidate->GetName().isEmpty() &&
                                                   candidate->GetDFM() == 'N')
          line = candidate;
      ASSERT_NE(line, nullptr);
      line->SetDFM(upper ? char(QChar::fromLatin1(row.letter).toUpper().toLatin1()) : row.letter);
      line->SetDFMGroup(row.group);
      CDSiteData::GetInstance()->UpdateScreenNav();
      CDScreenNav* nav = CDScreenNav::GetInstance();
      for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
      texts[upper] = doc_.SavedText();
      ASSERT_EQ(LoadText(texts[upper]), 0);
      OpenForm(kInputsAndOutputs);
      EXPECT_TRUE(Leave()) << form_->m_strErrorText.toStdString();
    }
    form_.reset();
    FlushDeletes();
    const Built lower = BuildOf(texts[0]);
    const Built& upper = BuildOf(texts[1]);
    EXPECT_EQ(lower.errors, upper.errors);
    EXPECT_TRUE(lower.items == upper.items)
        << "items " << DifferingItems(lower.items, upper.items).toStdString();
  }
}

// ---------------------------------------------------------------- the forms' refusals

// A refusal a form's checks can give when its screen is left: the message's
// string-table number, in the source file of the form that passes it.
using Refusal = std::pair<QString, int>;

// The text between the parenthesis that opens at `open` and its match.
QString Arguments(const QString& text, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < text.size(); ++i) {
    if (text[i] == u'(') ++depth;
    if (text[i] == u')' && --depth == 0) return text.mid(open + 1, i - open - 1);
  }
  return {};
}

// The refusals found in the forms' own sources: every string-table number a
// form names as a constant and passes as the message of a failed check (the
// first constant of an AddErrorLine call, of a row check's `add` or of a
// `message =` that a check passes on) or gives a field of its exchange
// table as the field's message (the last constant of the row).
std::set<Refusal> FormRefusals() {
  std::set<Refusal> refusals;
  const QString forms = QStringLiteral(JV_FIXTURES "/../../src/forms");
  static const QRegularExpression constant(
      QStringLiteral("constexpr\\s+int\\s+(k\\w+)\\s*=\\s*(\\d{5})\\s*;"));
  static const QRegularExpression call(QStringLiteral("\\b(AddErrorLine|add|Add)\\("));
  static const QRegularExpression assigned(QStringLiteral("\\bmessage\\s*=\\s*(k\\w+)"));
  static const QRegularExpression name(QStringLiteral("\\bk\\w+"));
  QDirIterator files(forms, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    std::map<QString, int> numbers;
    for (auto m = constant.globalMatch(text); m.hasNext();) {
      const auto found = m.next();
      numbers[found.captured(1)] = found.captured(2).toInt();
    }
    const QString where = QDir(forms).relativeFilePath(path);
    for (auto m = call.globalMatch(text); m.hasNext();) {
      const auto found = m.next();
      const bool exchangeRow = found.captured(1) == QLatin1String("Add");
      std::optional<int> message;
      for (auto n = name.globalMatch(Arguments(text, found.capturedEnd() - 1)); n.hasNext();) {
        const auto it = numbers.find(n.next().captured());
        if (it == numbers.end()) continue;
        message = it->second;
        if (!exchangeRow) break;
      }
      if (message) refusals.insert({where, *message});
    }
    for (auto m = assigned.globalMatch(text); m.hasNext();)
      if (const auto it = numbers.find(m.next().captured(1)); it != numbers.end())
        refusals.insert({where, it->second});
  }
  return refusals;
}

// The rows of the screens this file names first; the groups of screens keep
// theirs in files of their own.
std::vector<JudgedCombination> JudgedCombinations() {
  std::vector<JudgedCombination> rows = {
      {"Manual Panel: SW1 for both Dim Override and Remote Reconnect", 52,
       [] {
         CDSiteData::GetInstance()->SetMCReqd(1);
         CDManualMode* manual = CDManualMode::GetInstance();
         manual->m_dimOverrideSws[0] = 1;
         manual->m_remoteReconnectSws[0] = 1;
       },
       40626,
       [] { return LoadText(40626); }},  // "General button SW1 cannot be used for Dim Override and ..."
      {"Intergreen Delays: the losing phase among the gaining phases", 73,
       [] {
         OnAPelko();
         CDSiteData::GetInstance()->SetExtendAllRedReqd(1);
         CDExtendAllRed* extend = CDExtendAllRed::GetInstance();
         extend->m_igFromPhases[0] = 0;
         extend->m_igToPhases[0] = 0b11;
         extend->m_igInputNames[0] = QStringLiteral("SCR1");
         extend->m_igMaxTimes[0] = 20;
       },
       42300, [] { return LoadText(42300); }},  // "Gaining Phases cannot include the selected Losing Phase."
      {"Special Days: a dated entry with day type 100", 64,
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDSiteData::GetInstance()->SetHolidayClockReqd(1);
         CDSpecialDays::GetInstance()->SetDate(0, QStringLiteral("25/12/2027"));
         CDSpecialDays::GetInstance()->SetDayType(0, 100);
       },
       40633,
       [] { return FormatText(LoadText(40633), {0}); }},  // "Entry number %d -  Day Type codes must be ..."
      {"Special Holiday Periods: the end before the start", 65,
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDSiteData::GetInstance()->SetHolidayClockReqd(1);
         CDSpecialWeeks::GetInstance()->SetDate(0, QStringLiteral("10/08/2027"));
         CDSpecialWeeks::GetInstance()->SetDate2(0, QStringLiteral("01/08/2027"));
       },
       40646,
       [] { return FormatText(LoadText(40646), {0}); }},  // "Entry number %d - End date is before Start date"
      {"Modes and Facilities: a mode switched on with no priority level", 3,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         CDSiteData::GetInstance()->SetCLFPriorityLevel(0);
       },
       40099, [] { return LoadText(40099).section(u'%', 0, 0); }},  // "Priority for %s facility not set."
      {"Priority delays: the first delay's handset minimum above its maximum", 38,
       [] {
         CDSiteData::GetInstance()->SetBPReqd(1);
         CDPriorityEmergency::GetInstance()->Set1stPriDelayMin(10);
         CDPriorityEmergency::GetInstance()->Set1stPriDelayMax(5);
       },
       40113,
       [] { return LoadText(40113); }},  // "The First Delay Handset Range MIN is greater than the MAX."
      {"DFM Group Timings: the active minimum above the active maximum", 57,
       [] {
         CDSiteData::GetInstance()->SetGrpDFMReqd(1);
         CDGroupDFM::GetInstance()->SetHSetMinAct(20);
         CDGroupDFM::GetInstance()->SetHSetMaxAct(10);
       },
       40491,
       [] {
         return LoadText(40491);
       }},  // "The MIN Active time must NOT be greater than the MAX Active time."
      {"CLF Base Time: the offset handset minimum above its maximum", 8,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         CDClfPlans* plans = CDClfPlans::GetInstance();
         plans->m_offsetMinMinutes = 10;
         plans->m_offsetMaxMinutes = 5;
       },
       40106,
       [] {
         return LoadText(40106);
       }},  // "The Min Handset Range Limit time must NOT be greater than the Max."
      {"Fixed Time: a stage whose next stage is itself", 31,
       [] { CDFixedTime::GetInstance()->SetNextStage(0, 0); }, 42406,
       [] { return FormatText(LoadText(42406), {0}); }},  // "... for Stage %d cannot be the Current Stage."
      {"Priority and emergency units: a unit with a phase and no input name", 33,
       [] {
         CDSiteData::GetInstance()->SetBPReqd(1);
         CDPriorityEmergency::GetInstance()->SetUnitPhase(0, 0);
         CDPriorityEmergency::GetInstance()->SetInputName(0, QString());
       },
       40216,
       [] {
         return FormatText(LoadText(40216), {0});
       }},  // "... Unit %d, no Input name associated with phase."
      {"Priority and emergency units: a unit with an input name and no phase", 33,
       [] {
         CDSiteData::GetInstance()->SetBPReqd(1);
         CDPriorityEmergency::GetInstance()->SetUnitPhase(0, CDPriorityEmergency::kNoPhase);
         CDPriorityEmergency::GetInstance()->SetInputName(0, QStringLiteral("NDET"));
       },
       40215,
       [] {
         return FormatText(LoadText(40215), {0});
       }},  // "... Unit %d, no Phase associated with input name."
      {"Hurry call: a unit with a call input and no stage", 42,
       [] {
         CDSiteData::GetInstance()->SetHCReqd(1);
         CDHurryCall::GetInstance()->SetCallInput(0, QStringLiteral("NDET"));
         CDHurryCall::GetInstance()->m_stage[0] = CDHurryCall::kNoStage;
       },
       40140, [] { return FormatText(LoadText(40140), {0}); }},  // "No Stage defined for Hurry Call %d."
      {"Phase Delays: a row naming its phase and neither stage", 28,
       [] { CDPhaseDelays::GetInstance()->SetDelayPhase(0, 0); }, 40122,
       [] { return FormatText(LoadText(40122), {0}); }},  // "The From Stage for phase delay %d is invalid."
      {"Phase Delays: a row naming its phase and its from stage only", 28,
       [] {
         CDPhaseDelays::GetInstance()->SetDelayPhase(0, 0);
         CDPhaseDelays::GetInstance()->SetFromStage(0, 0);
       },
       40121,
       [] { return FormatText(LoadText(40121), {0}); }},  // "The To Stage for phase delay %d is invalid."
      {"Phase Delays: a row naming its stages and no phase", 28,
       [] {
         CDPhaseDelays::GetInstance()->SetFromStage(0, 0);
         CDPhaseDelays::GetInstance()->SetToStage(0, 1);
       },
       40211,
       [] { return FormatText(LoadText(40211), {0}); }},  // "The Phase specified for delay %d is invalid."
      {"MTC Time Switch Parameters: an action and no event name", 40,
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDTimeSwitchParams::GetInstance()->SetEventType(0, CDTimeSwitchParams::kAlternateMax);
         CDTimeSwitchParams::GetInstance()->SetEvent(0, QString());
       },
       93350,
       [] {
         return FormatText(LoadText(93350), {0, LoadText(40511) + LoadText(40494)});
       }},
      // The three below are taken by their screens, which have no check for
      // them, and build with no error line: a fault that both sets a
      // conditioning flag and switches the signals off, demands considered
      // for phases outside the stage (a stage's row holds whichever phases
      // the engineer marks), and a phase that demands itself revertively
      // when it ends.
      {"Fault Log Flags: both flags of one fault",
       56,
       [] {
         CDFaultFlags::GetInstance()->SetFlagToSet(5, 1);
         CDFaultFlags::GetInstance()->SetFlagToActivate(5, 1);
       },
       0,
       {}},
      {"CLF Demands to Consider: a demand for every phase, in and outside the stage",
       19,
       [] {
         CDSiteData::GetInstance()->SetCLFReqd(1);
         CDSiteData::GetInstance()->SetCLFPriorityLevel(7);  // a level of its own, as the screen asks
         CDDemToCon::GetInstance()->SetRow(0, ByteArray(CDPhases::NumPhases(), 1));
       },
       0,
       {}},
      {"Phase Internal/Revertive Demands: phase A reverting to A",
       26,
       [] { CDPhases::GetPhase(0)->SetRevDem(0); },
       0,
       {}},
  };
  for (auto group :
       {JudgedGeneralCombinations, JudgedStructureCombinations, JudgedInputOutputAndCrossingCombinations,
        JudgedPriorityAndTimingCombinations, JudgedTakenCombinations})
    for (JudgedCombination& row : group()) rows.push_back(std::move(row));
  return rows;
}

TEST_F(ScreenInputsAgainstTranslationTest, ACombinationLoadedFromAFileIsJudgedWhenItsScreenIsLeftAsIfTyped) {
  for (const JudgedCombination& row : JudgedCombinations()) {
    SCOPED_TRACE(row.what);
    form_.reset();
    FlushDeletes();
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/") + QLatin1String(row.sample)), 0);
    const QByteArray before = doc_.SavedText();
    row.configure();
    CDSiteData::GetInstance()->UpdateScreenNav();
    // Every other screen as the engineer left it, as in the program's own files.
    LeaveScreens([&row](std::uint16_t screen) { return screen != row.screen; });
    CDSiteData::GetInstance()->UpdateScreenNav();
    CDScreenNav* nav = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
    const QByteArray text = doc_.SavedText();
    ASSERT_EQ(LoadText(text), 0) << "the program's own save loads clean";
    OpenForm(row.screen);
    const bool taken = Leave();
    if (row.refusal) {
      EXPECT_FALSE(taken) << "the screen is left with no refusal";
      EXPECT_TRUE(form_->m_strErrorText.contains(row.refusal().trimmed()))
          << form_->m_strErrorText.toStdString();
      continue;
    }
    EXPECT_TRUE(taken) << form_->m_strErrorText.toStdString();
    form_.reset();
    FlushDeletes();
    const Built built = BuildOf(text);
    const Built& sample = BuildOf(before, true);
    QStringList own;
    for (const QString& line : built.errors)
      if (!sample.errors.contains(line)) own << line;
    EXPECT_TRUE(own.isEmpty()) << own.join(u'|').toStdString();
  }
}

// Every refusal of the table, held by a file whose checksum is the program's
// own, is an error line of the build's judging however the file opens (at
// another screen, on another page): in the words of the screen, named by its
// title. What the screens take is no line of the judging.
TEST_F(ScreenInputsAgainstTranslationTest,
       EveryRefusalOfTheTableIsAnErrorLineOfTheBuildWhereverTheFileOpens) {
  for (const JudgedCombination& row : JudgedCombinations()) {
    SCOPED_TRACE(row.what);
    form_.reset();
    FlushDeletes();
    doc_.CloseSource();
    ASSERT_EQ(doc_.Load(QStringLiteral(JV_FIXTURES "/../../examples/") + QLatin1String(row.sample)), 0);
    row.configure();
    CDSiteData* site = CDSiteData::GetInstance();
    CDScreenNav* nav = CDScreenNav::GetInstance();
    site->UpdateScreenNav();
    // A screen the sample's complexity does not offer is offered at the highest.
    if (!nav->GetEntry(nav->GetScreenIndex(row.screen)).available) {
      site->SetComplexity(3);
      site->UpdateScreenNav();
    }
    // Every other screen as the engineer left it.
    LeaveScreens([&row](std::uint16_t screen) { return screen != row.screen; });
    site->UpdateScreenNav();
    if (!nav->GetEntry(nav->GetScreenIndex(row.screen)).available) {
      ADD_FAILURE() << "the configuration does not offer the screen";
      continue;
    }
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
    // The file opens at a screen other than the one that refuses.
    nav->MakeCurrent(row.screen == 1 ? 2 : 1);
    const QString title = nav->GetScreenTitle(nav->GetScreenIndex(row.screen));
    ASSERT_EQ(LoadText(doc_.SavedText()), 0) << "the program's own save loads clean";
    const ScreenVerdict verdict = ScreenJudging::Judge(doc_);
    if (!row.refusal) {
      EXPECT_FALSE(verdict.IsRefused()) << verdict.errors.join(u'\n').toStdString();
      continue;
    }
    const QString words =
        row.refusal().trimmed().split(QRegularExpression(QStringLiteral("[\r\n]+"))).first();
    const bool named = std::any_of(verdict.errors.begin(), verdict.errors.end(), [&](const QString& line) {
      return line.startsWith(title) && line.contains(words.trimmed());
    });
    EXPECT_TRUE(named) << title.toStdString() << ": " << words.toStdString() << "\nnot in\n"
                       << verdict.errors.join(u'\n').toStdString();
  }
}

// Every refusal the forms' checks can give has a row of the table above, or
// is listed with why no file can make its screen give it when left.
TEST_F(ScreenInputsAgainstTranslationTest, EveryRefusalTheFormsGiveHasARowOfTheTable) {
  const std::set<Refusal> refusals = FormRefusals();
  ASSERT_FALSE(refusals.empty()) << "the forms' sources are not found";
  std::set<int> rowed;
  for (const JudgedCombination& row : JudgedCombinations())
    if (row.message != 0) rowed.insert(row.message);
  for (auto group :
       {GeneralRefusalsNotGivenWhenLeft, StructureRefusalsNotGivenWhenLeft,
        InputOutputAndCrossingRefusalsNotGivenWhenLeft, PriorityAndTimingRefusalsNotGivenWhenLeft})
    for (const RefusalNotGivenWhenLeft& refusal : group()) {
      EXPECT_TRUE(refusals.count({QString::fromLatin1(refusal.file), refusal.message}))
          << refusal.file << " " << refusal.message << ": no such refusal in the forms";
      EXPECT_NE(std::string(refusal.why), "") << refusal.message;
      rowed.insert(refusal.message);
    }
  QStringList without;
  for (const auto& [file, message] : refusals)
    if (!rowed.count(message))
      without << QStringLiteral("%1 %2 \"%3\"")
                     .arg(file)
                     .arg(message)
                     .arg(::LoadText(message).simplified().left(70));
  std::cout << "[refusals] found in the forms " << refusals.size() << ", without a row " << without.size()
            << "\n";
  if (qEnvironmentVariableIsSet("JV_WALK_VERBOSE"))
    for (const QString& line : without) std::cout << "[refusals]   " << line.toStdString() << "\n";
  EXPECT_TRUE(without.isEmpty()) << without.join(u'\n').toStdString();
}

}  // namespace
