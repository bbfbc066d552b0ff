#include "forms/judging/ScreenJudging.h"

#include <QHash>
#include <QSet>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "datamodel/BaseDoc.h"
#include "datamodel/ScreenNav.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/ScreenFactory.h"
#include "foundation/SilentUiServices.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

constexpr int kVerdictLine = 92400;   // "%s: %s": where, then what the screen says
constexpr int kPagePlace = 92401;     // "%s, %s": the screen, then its part
constexpr int kCellPlace = 92402;     // "%s, row %s, column %s"
constexpr int kQuestionLine = 92403;  // "%s: when it is left the screen asks ..."
constexpr int kStoredOtherwiseLine =
    92404;                             // "%s: the configuration holds "%s", which ... would store as "%s"."
constexpr int kDroppedLine = 92405;    // "%s: the configuration holds "%s", which ... would not keep."
constexpr int kAddedLine = 92406;      // "%s: left as it stands, the screen would add "%s" ..."
constexpr int kNotJudged = 92407;      // the configuration could not be written out to be judged
constexpr int kRefusedUnsaid = 92408;  // "%s: the screen refuses to be left as it stands; ..."
constexpr int kFileAsked = 92409;      // "%s: when it is left the screen asks for a file; ..."
constexpr int kNotRestored = 92410;    // the configuration could not be made again as it was

// The headings the forms' error texts start with.
constexpr int kEntryErrorsHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr int kErrorsHeading = 40648;       // "The following errors exist on this form:\r\n\r\n"

// Sections no screen's value lives in: the checksum of the whole text, and
// the navigator, whose marks tell where the engineer has been.
const QString kChecksumHeader = QStringLiteral("[ConfigCrc]");
const QString kNavigatorHeader = QStringLiteral("[ScreenNav]");

// A message's lines as one line of a report.
QString OneLine(const QString& text) {
  QStringList parts;
  for (const QString& part : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
    const QString trimmed = part.trimmed();
    if (!trimmed.isEmpty()) parts.append(trimmed);
  }
  return parts.join(QLatin1String(" - "));
}

QString Format(int id, const FormatArgs& args) { return StringTable::Instance().Format(id, args); }

// What a screen says while it is judged: its messages are taken down, never
// shown, and a question is answered as leaving it alone would (No, Cancel).
class JudgingServices final : public UiServices {
 public:
  struct Said {
    int stringId = 0;
    QString text;
    MessageIcon icon = MessageIcon::Default;
    bool question = false;
    bool fileDialog = false;
  };

  JudgingServices() : previous_(&UiServices::Get()) { UiServices::Install(this); }
  ~JudgingServices() override { UiServices::Install(previous_); }
  JudgingServices(const JudgingServices&) = delete;
  JudgingServices& operator=(const JudgingServices&) = delete;

  int ShowMessage(const MessageRequest& request) override {
    if (request.developer) return kAnswerOk;
    said_.push_back({request.stringId, request.text, request.icon, request.IsQuestion(), false});
    switch (request.buttons) {
      case MessageButtons::Ok: return kAnswerOk;
      case MessageButtons::YesNo: return kAnswerNo;
      case MessageButtons::AbortRetryIgnore: return kAnswerAbort;
      default: return kAnswerCancel;
    }
  }
  QStringList ChooseFiles(const FileDialogRequest& request) override {
    said_.push_back({0, request.title, MessageIcon::Question, true, true});
    return {};
  }
  QString ChooseFolder(const QString& title, const QString&) override {
    said_.push_back({0, title, MessageIcon::Question, true, true});
    return {};
  }
  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    return silent_.OpenProgress(caption);
  }
  std::unique_ptr<ActivityWindow> OpenActivity(const QString& text) override {
    return silent_.OpenActivity(text);
  }
  void SetWaitCursor(bool on) override { previous_->SetWaitCursor(on); }
  void SetBusy(bool) override {}
  // No event of the engineer's runs while the screens are judged.
  void ProcessEvents() override {}

  // What was said since the last call.
  std::vector<Said> Take() { return std::exchange(said_, {}); }

 private:
  UiServices* previous_;
  SilentUiServices silent_;
  std::vector<Said> said_;
};

// Forms made for judging live on a parent that is never shown, and leave the
// view's extent alone.
class JudgingHost final : public FormHost {
 public:
  JudgingHost() : previous_(FormHost::Get()) { FormHost::Install(this); }
  ~JudgingHost() override { FormHost::Install(previous_); }
  JudgingHost(const JudgingHost&) = delete;
  JudgingHost& operator=(const JudgingHost&) = delete;

  QWidget* FormParent() override { return &parent_; }
  void SetScrollSizes(const QSize&) override {}
  void ScrollToOrigin() override {}
  void SetScaleToFitSize(const QSize&) override {}

 private:
  FormHost* previous_;
  QWidget parent_;
};

struct OfferedScreen {
  std::uint16_t id = 0;
  QString title;
};

// The screens the configuration offers, in the navigator's order.
std::vector<OfferedScreen> OfferedScreens(const CDScreenNav& navigator) {
  std::vector<OfferedScreen> screens;
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const CDBaseScreenNav::SCREEN_ENTRY& entry = navigator.GetEntry(i);
    if (entry.enabled == 0 || entry.available == 0 || entry.screenId > CDBaseScreenNav::kLastScreenId)
      continue;
    if (!ScreenFactory::Find(entry.screenId)) continue;
    screens.push_back({entry.screenId, entry.title});
  }
  return screens;
}

// The lines of a form's error text, each whole: a line that heads a block of
// issues ("...the following issues exist:") is put before each of them.
QStringList ErrorTextLines(const QString& errorText) {
  QString text = errorText;
  for (int heading : {kEntryErrorsHeading, kErrorsHeading}) {
    const QString words = LoadText(heading);
    if (text.startsWith(words)) {
      text = text.mid(words.size());
      break;
    }
  }
  QStringList lines;
  QString blockHeading;
  for (const QString& part : text.replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
    const QString line = part.trimmed();
    if (line.isEmpty()) {
      blockHeading.clear();
      continue;
    }
    if (line.endsWith(u':')) {
      blockHeading = line;
      continue;
    }
    lines.append(blockHeading.isEmpty() ? line : blockHeading + u' ' + line);
  }
  if (!blockHeading.isEmpty() && (lines.isEmpty() || !lines.last().startsWith(blockHeading)))
    lines.append(blockHeading);
  return lines;
}

// ---------------------------------------------------------------- what a screen would store

// A line's place in a configuration text: its section's header and how many
// sections of that header came before, and its key with how many lines of
// that key came before it in the section (a line without a key counts as the
// key ""), so that the same field of two texts is found however the others moved.
using Places = QHash<QString, QString>;

bool IsHeaderLine(const QString& line) { return line.startsWith(u'[') && line.contains(u']'); }

Places PlacesOf(const QByteArray& text) {
  Places places;
  QHash<QString, int> sectionsSeen;
  QHash<QString, int> keysSeen;
  QString header;
  QString sectionPlace;
  for (const QByteArray& raw : text.split('\n')) {
    QString line = QString::fromUtf8(raw).trimmed();
    if (line.startsWith(QChar(0xFEFF))) line = line.mid(1).trimmed();
    if (line.isEmpty()) continue;
    if (IsHeaderLine(line)) {
      header = line;
      sectionPlace = header + u'\x1f' + QString::number(sectionsSeen[header]++);
      keysSeen.clear();
      continue;
    }
    if (header == kChecksumHeader || header == kNavigatorHeader) continue;
    const qsizetype colon = line.indexOf(u':');
    const QString key = colon > 0 ? line.left(colon + 1) : QString();
    places.insert(sectionPlace + u'\x1f' + key + u'\x1f' + QString::number(keysSeen[key]++), line);
  }
  return places;
}

// The section part of a place: its header and occurrence.
QString SectionOf(const QString& place) { return place.section(u'\x1f', 0, 1); }

// The lines a screen left untouched would change, each named with the screen.
QStringList StoredOtherwise(const QString& where, const QByteArray& before, const QByteArray& after) {
  const Places held = PlacesOf(before);
  const Places stored = PlacesOf(after);
  QStringList lines;
  for (auto entry = held.cbegin(); entry != held.cend(); ++entry) {
    const auto other = stored.constFind(entry.key());
    if (other == stored.cend()) lines.append(Format(kDroppedLine, {where, entry.value()}));
    // A letter the screen writes in its own case ("n" shown and stored as
    // "N") is the value the file holds, read as the load and the build read it.
    else if (other.value().compare(entry.value(), Qt::CaseInsensitive) != 0)
      lines.append(Format(kStoredOtherwiseLine, {where, entry.value(), other.value()}));
  }
  // A section the configuration did not hold, made by a screen with its
  // start values, is no value the file held: only lines added to a section
  // the file holds count.
  QSet<QString> heldSections;
  for (auto entry = held.cbegin(); entry != held.cend(); ++entry) heldSections.insert(SectionOf(entry.key()));
  for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry)
    if (!held.contains(entry.key()) && heldSections.contains(SectionOf(entry.key())))
      lines.append(Format(kAddedLine, {where, entry.value()}));
  lines.sort();
  return lines;
}

// ---------------------------------------------------------------- one screen

class ScreenWalk {
 public:
  ScreenWalk(JudgingServices& services, ScreenVerdict& verdict) : services_(services), verdict_(verdict) {}

  // Makes the screen, fills it and leaves it on each of its parts; true when
  // every part was left with nothing refused.
  bool Judge(const OfferedScreen& screen) {
    services_.Take();
    const std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(screen.id));
    form->ShowForm(true, 1);
    const int pages = std::max(1, form->FormPageCount());
    bool passed = true;
    for (int page = 0; page < pages; ++page) {
      if (page > 0) form->ShowFormPage(page);
      const QString part = pages > 1 ? form->FormPageName(page) : QString();
      const QString where = part.isEmpty() ? screen.title : Format(kPagePlace, {screen.title, part});
      passed = LeavePart(*form, where) && passed;
    }
    return passed;
  }

 private:
  bool LeavePart(CVBaseFrm& form, const QString& where) {
    bool cellRefused = false;
    for (CVGridContainer* grid : form.ShownGrids()) {
      for (const CVGridContainer::RefusedCell& cell : grid->RefusedCells()) {
        const QString place =
            Format(kCellPlace, {where, Label(cell.rowLabel, cell.row), Label(cell.colLabel, cell.col)});
        AddError(Format(kVerdictLine, {place, OneLine(grid->InvalidEntryMessage())}));
        cellRefused = true;
      }
    }
    const bool left = form.SaveFrmData();
    if (!left) {
      const QStringList lines = ErrorTextLines(form.m_strErrorText);
      for (const QString& line : lines) AddError(Format(kVerdictLine, {where, line}));
      if (lines.isEmpty() && !cellRefused) AddError(Format(kRefusedUnsaid, {where}));
    }
    for (const JudgingServices::Said& said : services_.Take()) {
      // A refused cell was named above, with its place.
      if (cellRefused && said.stringId == CVGridContainer::kInvalidEntryMessage) continue;
      // A screen whose facility is off holds nothing the build reads: it
      // only says so, and stores nothing.
      if (CVBaseFrm::IsFacilityNotice(said.stringId)) continue;
      const QString text = OneLine(said.text);
      if (said.fileDialog)
        AddError(Format(kFileAsked, {where}));
      else if (said.question)
        AddError(Format(kQuestionLine, {where, text}));
      else if (!left || said.icon == MessageIcon::Error)
        AddError(Format(kVerdictLine, {where, text}));
      else if (said.icon == MessageIcon::Warning || said.icon == MessageIcon::Default)
        AddWarning(Format(kVerdictLine, {where, text}));
      // What a screen only tells (an information box) is no warning of the build.
    }
    return left && !cellRefused;
  }

  static QString Label(const QString& label, int place) {
    return label.isEmpty() ? QString::number(place) : label;
  }
  void AddError(const QString& line) {
    if (!verdict_.errors.contains(line)) verdict_.errors.append(line);
  }
  void AddWarning(const QString& line) {
    if (!verdict_.warnings.contains(line)) verdict_.warnings.append(line);
  }

  JudgingServices& services_;
  ScreenVerdict& verdict_;
};

// The edit's state a walk must not change: the flags of what changed, the
// navigator's place and the form on show's own flag.
struct KeptEditState {
  bool conditioningChanged = g_bConditioningChanged;
  bool configDataChanged = g_bConfigDataChanged;
  bool formChanged = g_pEditMode && g_pEditMode->GetForm() && g_pEditMode->GetForm()->m_bDataChanged;
  std::uint16_t current = 0;
  std::uint16_t previous = 0;
};

}  // namespace

ScreenVerdict ScreenJudging::Judge(CBaseDoc& document) {
  ScreenVerdict verdict;
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  if (!navigator) return verdict;
  KeptEditState kept;
  kept.current = navigator->GetCurrentIndex();
  kept.previous = navigator->GetPreviousIndex();
  const QByteArray taken = document.SavedText();
  if (taken.isEmpty()) {
    // What a walk would change could not be undone: nothing is tried.
    verdict.errors.append(LoadText(kNotJudged));
    return verdict;
  }
  bool restored = false;
  {
    JudgingServices services;
    const JudgingHost host;
    ScreenWalk walk(services, verdict);
    QByteArray before = taken;
    for (const OfferedScreen& screen : OfferedScreens(*navigator)) {
      const bool passed = walk.Judge(screen);
      QByteArray after = document.SavedText();
      // What a screen stores when it refuses is not what it would keep.
      if (passed && after != before)
        for (const QString& line : StoredOtherwise(screen.title, before, after))
          if (!verdict.errors.contains(line)) verdict.errors.append(line);
      before = std::move(after);
    }
    if (before != taken) {
      if (document.RestoreText(taken) != kLoadOk) verdict.errors.append(LoadText(kNotRestored));
      restored = true;
    }
    services.Take();
  }
  g_bConditioningChanged = kept.conditioningChanged;
  g_bConfigDataChanged = kept.configDataChanged;
  if (CDScreenNav* now = CDScreenNav::GetPointer()) now->SetPlace(kept.current, kept.previous);
  if (restored && g_pEditMode) g_pEditMode->ShowDataAfresh(kept.formChanged);
  return verdict;
}
