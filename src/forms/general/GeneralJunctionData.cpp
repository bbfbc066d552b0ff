/*
 * Builds the form for a junction's general details (contract texts, controller model and firmware,
 * cabinet kit, power supply) and moves its values between the controls and CDConfigGeneral.
 * Loading fills the members, shows them through the exchange table and then shows what follows
 * from the model. Saving reads the controls, gathers the errors and, with none, stores the model
 * first, since that step can fail and be undone, and the other values after it. The rules on
 * firmware texts, lamp power and file names work on plain values and need no form.
 */
#include "forms/general/GeneralJunctionData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The function object is a local static, so it exists from the first call on, whatever order the
// program's other statics are initialised in.
std::function<bool()>& OpenTemplateSource() {
  static std::function<bool()> source;
  return source;
}

// With no source installed the answer is false; the first test is needed because calling an empty
// std::function throws.
bool IsOpenTemplate() { return OpenTemplateSource() && OpenTemplateSource()(); }

constexpr int kNoEmNumber = 40119;     // "ZQW / EM Number not specified."
constexpr int kAsciiOnly = 42273;      // "%s contains invalid characters. Only ASCII ..."
constexpr int kEmSpaces = 42395;       // "The EM Number '%s' contains one or more space characters ..."
constexpr int kEmAlternative = 42396;  // "\n\nTo accept the alternative '%s' press OK. ..."
constexpr int kDimmingWithoutFigures = 40222;  // "Dimming Has Been Selected but Average Lamp Power ..."
constexpr int kNoVolts = 40227;                // "No Mains Supply Voltage has been specified"
constexpr int kNoPeakCurrent = 40228;          // "No Peak Lamp Current has been specified"
constexpr int kPeakCurrentTooHigh = 42482;     // "Peak Lamp Current is set beyond the maximum of %dA ..."
constexpr int kNoLampPower = 40229;            // "No Average Lamp Power has been specified"
constexpr int kLampPowerTooHigh = 42483;       // "Average Lamp Power is set beyond the maximum of %dW ..."
constexpr int kNoTotalPower = 40230;           // "No Total Average Power has been specified"
constexpr int kNoFrequency = 40231;            // "No Mains Frequency has been specified"
constexpr int kLowInrushTooHigh = 42041;       // "The use of a Low Inrush Transformer is not applicable ..."
constexpr int kNoFirmware = 41961;  // "No Firmware Type and Issue has been selected, please select one."
constexpr int kFirmwareTypeError =
    40232;  // "The Firmware Type has an error. It should be %s followed by ..."
constexpr int kFirmwareIssueError =
    40233;                               // "The Firmware Issue appears to have an error. It should be %s ..."
constexpr int kKxText = 40555;           // "KX"
constexpr int kIssText = 40554;          // "ISS"
constexpr int kNoHardware = 40656;       // "The 'Controller Options - Hardware' field must contain ..."
constexpr int kRaskNeedsOption = 40652;  // "The 'Controller Options - Other Options' for a type Rask ..."
constexpr int kRaskTooManyPhases = 40660;  // "There are too many phases configured ... to %d."
constexpr int kRaskLatestIssue = 42264;    // "To ensure the latest Dursa facilities are available, ..."
constexpr int kFirmwareHardwareMismatch =
    40238;                             // "The firmware and hardware type chosen cannot be used together"
constexpr int kNeedsKitted = 40653;    // "The Controller 'Other Options' string must contain the 'KTD' ..."
constexpr int kNoKitOptions = 40674;   // "No 'Kit Type Options' have been selected."
constexpr int kErrorsHeading = 40648;  // "The following errors exist on this form:\r\n\r\n"
constexpr int kRemapFailed = 40657;    // "Unable to map existing IO to new hardware selection."
// Our own: a value past its field's range, and a text the file cannot hold.
constexpr int kValueOutOfRange = 92761;  // "%s must be a number from %d to %d."
constexpr int kTextNotStorable =
    92762;  // "%s holds a control character or \"**EOO\", which cannot be stored."
constexpr int kDescriptionNotStorable = 92763;  // "Intersection/General Description ... \"**EOO\" ..."

// The screen numbers StoreModel passes to SetScreenNotVisited, each under its own condition on the
// model or kit option.
constexpr int kFacilitiesScreen = 3;
constexpr int kPhaseTypeScreen = 14;
constexpr int kAspectDrivesElvScreen = 68;
constexpr int kLmuGeneralScreen = 10;
constexpr int kLmuSensorsScreen = 11;

// The most a 16-bit field holds. CheckStorableValues refuses more, because StoreValues casts to 16
// bits and would turn 65536 into 0.
constexpr int kMaxWord = 65535;
constexpr int kRaskFirmwareIssue = 19;
constexpr unsigned kKelmoFirstIssue = 7;

// These two are stored as the status text and compared letter for letter. A stored status other
// than "NEW" shows as Modification and is saved as that.
const QString kNew = QStringLiteral("NEW");
const QString kModification = QStringLiteral("MODIFICATION");
const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 138, in pixels at the forms' font

constexpr int kRow = 26;
constexpr int kEditHeight = 22;

// Captions wrap inside their box, so a long one needs a larger h. Pass an id only where code looks
// the label up again, as CheckEmNumber does to name the box in its message.
void Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h = kEditHeight, int id = 0) {
  auto* label = AddLabel(form, id, text, QRect(x, y, w, h));
  label->setWordWrap(true);
}

QLineEdit* Edit(CVBaseFrm& form, int id, int x, int y, int w, bool digits = false, bool readOnly = false) {
  const QRect place(x, y, w, kEditHeight);
  QLineEdit* edit = digits ? AddDigitsEdit(form, id, place) : AddEdit(form, id, place);
  edit->setReadOnly(readOnly);
  return edit;
}

// A label and an edit on one row of a column.
QLineEdit* Field(CVBaseFrm& form, const QString& caption, int id, int x, int y, int labelWidth, int editWidth,
                 bool digits = false, bool readOnly = false) {
  // The edit starts 6 pixels right of the caption's box and 2 below its top: x 16 with a caption
  // 150 wide puts the edit at 172.
  Label(form, caption, x, y, labelWidth, kRow);
  return Edit(form, id, x + labelWidth + 6, y + 2, editWidth, digits, readOnly);
}

QComboBox* List(CVBaseFrm& form, int id, int x, int y, int w, const QStringList& entries = {},
                bool editable = false) {
  auto* box = AddCombo(form, id, QRect(x, y, w, kEditHeight + 2));
  box->setEditable(editable);
  box->addItems(entries);
  // Adding entries to an empty combo box can select the first one, which would look like a stored
  // choice. The list stays without a selection until loading makes one.
  box->setCurrentIndex(-1);
  return box;
}

void Group(CVBaseFrm& form, const QString& title, int x, int y, int w, int h, int id = 0) {
  AddGroup(form, id, title, QRect(x, y, w, h));
}

// The rows hang on a running y: most add 26, the description adds 62 for its taller box. A new row
// moves those below it, but the group's height of 420 is fixed; the last row now starts at 334.
void BuildContractDetails(CVBaseFrm& form) {
  using F = CVGeneralJunctionData;
  Group(form, QObject::tr("General Specifications"), 8, 4, 432, 420, 1012);
  constexpr int x = 16;
  constexpr int lw = 150;
  constexpr int ew = 262;
  int y = 22;
  Field(form, QObject::tr("Customer Name"), F::kCustomerNameId, x, y, lw, ew);
  y += kRow;
  Label(form, QObject::tr("Intersection/ General Description"), x, y, lw, 40);
  PlaceControl(new QPlainTextEdit(&form), F::kDescriptionId, QRect(x + lw + 6, y + 2, ew, 56));
  y += 62;
  Label(form, QObject::tr("Controller"), x, y, lw, kRow);
  AddRadio(form, F::kNewId, QObject::tr("New"), QRect(x + lw + 6, y + 2, 70, kEditHeight));
  AddRadio(form, F::kModificationId, QObject::tr("Modification"),
           QRect(x + lw + 86, y + 2, 120, kEditHeight));
  y += kRow;
  Field(form, QObject::tr("Area Specifications/ Customer Drawings"), F::kDrawingId, x, y, lw, ew);
  y += kRow + 8;
  Field(form, QObject::tr("Contract Section"), F::kContractSectionId, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Contract/Tender Ref:"), F::kTenderId, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Quotation No."), F::kQuoteId, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Works Order No."), F::kWorksOrderId, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Customer Order No."), F::kOrderId, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Controller/ Serial Number"), F::kSerialNoId, x, y, lw, ew);
  y += kRow + 8;
  Label(form, QObject::tr("ZQW /EM Number"), x, y, lw, kRow, F::kEmLabelId);
  // The limit holds for typed and pasted text alike, so a longer number cannot be entered in this
  // box.
  Edit(form, F::kEmId, x + lw + 6, y + 2, 90)->setMaxLength(CDConfigGeneral::kEmNumberLength);
  Label(form, QObject::tr("Issue"), x + lw + 110, y, 40, kRow);
  Edit(form, F::kPromIssueId, x + lw + 150, y + 2, 60, true, true);
}

void BuildSignalCompany(CVBaseFrm& form) {
  using F = CVGeneralJunctionData;
  Group(form, QObject::tr("Signal Company Use Only"), 448, 4, 432, 322, 1022);
  constexpr int x = 456;
  constexpr int lw = 170;
  constexpr int ew = 242;
  int y = 22;
  Field(form, QObject::tr("Equipment Installation by"), F::kInstalledById, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Slot Cutting by"), F::kSlotById, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Civil Works by"), F::kCivilsById, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Customer's Engineer"), F::kCustomerEngId, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Telephone Number"), F::kCustomerTelId, x, y, lw, ew);
  y += kRow;
  Field(form, QObject::tr("Signal Engineer"), F::kConfiguredById, x, y, lw, ew);
  y += kRow + 6;
  Field(form, QObject::tr("(IF PROM Label as >)  PROM Number"), F::kPromNumberId, x, y, lw, 90, true);
  y += kRow + 6;
  Field(form, QObject::tr("PROM Variant"), F::kPromVariantId, x, y, lw, 90, true);
  y += kRow;
  // The check value and the two issue boxes below are for show: they are read-only, and
  // StoreValues writes none of the three back.
  Field(form, QObject::tr("Configuration Check Value"), F::kCheckValueId, x, y, lw, 150, false, true);
  y += kRow;
  Label(form, QObject::tr("Answer Issue"), x, y, 90, kRow);
  Edit(form, F::kAnswerIssueId, x + 92, y + 2, 50, true, true);
  Label(form, QObject::tr("Edit Issue"), x + 160, y, 70, kRow);
  Edit(form, F::kEditIssueId, x + 232, y + 2, 50, true, true);
  y += kRow;
  Label(form, QObject::tr("Date Created"), x, y, 90, kRow);
  Edit(form, F::kCreationDateId, x + 92, y + 2, 150, false, true);
}

void BuildControllerOptions(CVBaseFrm& form) {
  using F = CVGeneralJunctionData;
  Group(form, QObject::tr("Controller Options"), 448, 330, 432, 98);
  constexpr int x = 456;
  constexpr int lw = 170;
  Label(form, QObject::tr("Hardware"), x, 348, lw, kRow);
  // These names are not translated, unlike the captions: they are stored as they stand, and the
  // model rules search them for words such as "Kelmo" or "ELV".
  List(form, F::kHardwareId, x + lw + 6, 350, 160,
       {QStringLiteral("Murv"), QStringLiteral("Rask"), QStringLiteral("Vimbo"), QStringLiteral("Vimbo ELV"),
        QStringLiteral("Kelmo"), QStringLiteral("Kelmo ELV"), QStringLiteral("Pelko"),
        QStringLiteral("Pelko ELV"), QStringLiteral("Pelko LED")});
  Label(form, QObject::tr("Firmware Type and Issue"), x, 374, lw, kRow);
  // The list is editable, so a firmware text outside it can be typed. IsFirmwareTypeValid and
  // IsFirmwareIssueValid judge such a text when the form is saved.
  List(form, F::kFirmwareId, x + lw + 6, 376, 160, {}, true);
  Label(form, QObject::tr("Other Options"), x, 400, lw, kRow);
  List(form, F::kOtherOptionsId, x + lw + 6, 402, 160, CDConfigGeneral::OtherOptionsEntries());
}

void BuildCabinetOptions(CVBaseFrm& form) {
  using F = CVGeneralJunctionData;
  Group(form, QObject::tr("Pelko/Vimbo/Kelmo Series Cabinet Options"), 8, 430, 432, 176);
  constexpr int x = 16;
  constexpr int lw = 130;
  Label(form, QObject::tr("Cabinet/Rack"), x, 450, lw, kRow);
  List(form, F::kCabinetId, x + lw + 6, 452, 170, {QObject::tr("Cabinet"), QObject::tr("Rack")});
  Group(form, QObject::tr("Kit Type Options"), x, 480, 416, 46);
  const char* captions[] = {"UK-Std", "Non-UK", "Small Non-UK", "Ped"};
  const int widths[] = {80, 80, 120, 60};
  int rx = x + 10;
  // The place in this loop is the number stored as the kit option, 0 for UK-Std to 3 for Ped, so
  // ids, captions and widths must keep the same order. The buttons start at 26, 116, 206 and 336.
  for (std::size_t n = 0; n < F::kKitOptionIds.size(); ++n) {
    auto* radio =
        AddRadio(form, F::kKitOptionIds[n], QObject::tr(captions[n]), QRect(rx, 498, widths[n], kEditHeight));
    // None of the four may be checked: the form clears and checks them itself.
    radio->setAutoExclusive(false);
    rx += widths[n] + 10;
  }
  Label(form, QObject::tr("Cabinet/Rack Variant"), x, 530, lw, kRow);
  // This list and the next start empty. StoreKitFields saves the data of the selected entry and
  // not its row, so whatever fills them must give each entry its id as data.
  List(form, F::kKitVariantId, x + lw + 6, 532, 170);
  Label(form, QObject::tr("Cuckoo Options"), x, 556, lw, kRow);
  List(form, F::kCuckooId, x + lw + 6, 558, 220);
  AddCheck(form, F::kVessorId, QObject::tr("Vessor Unit Fitted"), QRect(x, 582, 200, kEditHeight));
}

// The rows stand at fixed heights 26 apart, from 446 to 550, with the edits 2 pixels lower. A row
// put between them means moving the ones below by hand.
void BuildSupply(CVBaseFrm& form) {
  using F = CVGeneralJunctionData;
  Group(form, QString(), 448, 430, 432, 176);
  constexpr int x = 456;
  constexpr int lw = 140;
  Label(form, QObject::tr("Mains Supply"), x, 446, lw, kRow);
  Edit(form, F::kVoltsId, x + lw, 448, 60, true);
  Label(form, QObject::tr("Volts"), x + lw + 64, 446, 40, kRow);
  Edit(form, F::kFrequencyId, x + lw + 110, 448, 50, true);
  Label(form, QObject::tr("Hz"), x + lw + 164, 446, 30, kRow);
  Label(form, QObject::tr("Peak Lamp Current"), x, 472, lw, kRow);
  Edit(form, F::kPeakCurrentId, x + lw, 474, 60, true);
  Label(form, QObject::tr("Amps"), x + lw + 64, 472, 40, kRow);
  // The box starts hidden but still has its row in the exchange table, so the stored flag is
  // loaded and saved without being shown.
  AddCheck(form, F::kHiSignalsId, QObject::tr("H.I."), QRect(x + lw + 110, 474, 60, kEditHeight))->hide();
  Label(form, QObject::tr("Average Lamp Power"), x, 498, lw, kRow);
  Edit(form, F::kLampPowerId, x + lw, 500, 60, true);
  Label(form, QObject::tr("Watts"), x + lw + 64, 498, 40, kRow);
  Label(form, QObject::tr("Total Average Power"), x, 524, lw, kRow);
  Edit(form, F::kTotalPowerId, x + lw, 526, 60, true);
  Label(form, QObject::tr("Watts"), x + lw + 64, 524, 40, kRow);
  Label(form, QObject::tr("Dimming Voltage"), x, 550, lw, kRow);
  List(form, F::kDimmingId, x + lw, 552, 80);
  AddCheck(form, F::kLowInrushId, QString(), QRect(x, 580, 20, kEditHeight));
  Label(form, QObject::tr("Low Inrush Transformer"), x + 22, 578, 200, kRow, F::kLowInrushLabelId);
  Label(form,
        QObject::tr("Power feed fuse rating: requires 30 Amp minimum for controller, 15 Amp minimum for "
                    "pelican/lightly loaded controller"),
        8, 612, 872, 36, F::kFuseNoteId);
}

void BuildTemplate(CVBaseFrm& form) {
  BuildContractDetails(form);
  BuildSignalCompany(form);
  BuildControllerOptions(form);
  BuildCabinetOptions(form);
  BuildSupply(form);
  // The fuse note ends lowest, at 648, and the right-hand groups end at 880, so this size leaves a
  // narrow margin round everything.
  form.resize(890, 652);
}

// ---- text rules

// A run of decimal digits without a leading zero, read within [low, high].
bool IsPlainNumber(const QString& text, int low, int high) {
  // Nine digits at most keep toInt within an int: the largest, 999999999, is below 2147483647.
  if (text.isEmpty() || text.size() > 9) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // "07" is refused, while a lone "0" goes on to the range test.
  if (text.size() > 1 && text.at(0) == QLatin1Char('0')) return false;
  const int value = text.toInt();
  return value >= low && value <= high;
}

QString WithoutBlanks(QString text) { return text.remove(QLatin1Char(' ')); }

QString TrimTrailingBlanks(QString text) {
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

// The leading decimal number of a text after its blanks, as the C library reads it; 0 without digits.
int LeadingNumber(const QString& text) {
  int at = 0;
  while (at < text.size() && text.at(at) == QLatin1Char(' ')) ++at;
  long long value = 0;
  // Digits are taken only while the value is below 100000, so a long run cannot overflow: the
  // largest result is 999999.
  for (; at < text.size() && text.at(at).isDigit() && value < 100000; ++at)
    value = value * 10 + text.at(at).digitValue();
  return static_cast<int>(value);
}

// The number after "ISS" in a firmware text, read from the three characters after it; -1 without "ISS".
int IssueNumber(const QString& firmware, int length = 3) {
  // Three characters hold a blank and two digits: "KX512 ISS 19" leaves " 19" and gives 19. A
  // caller that needs longer numbers passes a larger length, as CheckModel does for Kelmo.
  const int at = firmware.indexOf(QStringLiteral("ISS"));
  if (at < 0) return -1;
  return LeadingNumber(firmware.mid(at + 3, length));
}

bool ContainsAny(const QString& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts)
    if (text.contains(QLatin1String(part))) return true;
  return false;
}

// The model change table: whether the I/O lines are laid out again.
CVGeneralJunctionData::RemapCall g_remapCall;
CVGeneralJunctionData::SdeChangeCall g_sdeChangeCall;

// The names are searched for words, so "Vimbo" stands for "Vimbo ELV" too. The previous model
// picks the line, and the new model must hold one of that line's words for the I/O lines to be
// laid out again.
bool ModelChangeRemaps(const QString& previous, const QString& now) {
  if (previous.contains(QLatin1String("Vimbo"))) return ContainsAny(now, {"Murv", "Rask", "Kelmo"});
  if (previous.contains(QLatin1String("Murv"))) return ContainsAny(now, {"Rask", "Vimbo", "Kelmo", "Pelko"});
  if (previous.contains(QLatin1String("Rask")))
    return ContainsAny(now, {"Murv", "Vimbo", "Kelmo ELV", "Pelko"});
  // This must come before the plain "Kelmo" test, because "Kelmo ELV" contains that word as well
  // and would take the wrong line.
  if (previous.contains(QLatin1String("Kelmo ELV"))) return ContainsAny(now, {"Rask", "Murv", "Kelmo"});
  if (previous.contains(QLatin1String("Kelmo")))
    return ContainsAny(now, {"Murv", "Vimbo", "Kelmo ELV", "Pelko"});
  // Kelmo is compared whole here: a change from Pelko to Kelmo gives true, one from Pelko to Kelmo
  // ELV gives false.
  if (previous.contains(QLatin1String("Pelko"))) return ContainsAny(now, {"Murv", "Rask"}) || now == u"Kelmo";
  // A previous model that is empty or unknown asks for no new layout.
  return false;
}

// Replaces the end of a name: the last `cut` characters go and `insert` goes in at `at`.
QString CutAndInsert(const QString& name, int cut, int at, const QString& insert) {
  // The cut comes first, so `at` counts in the shortened name. Both steps are clamped: a name
  // shorter than the cut becomes empty, and the insert cannot land past the end.
  QString result = name.left(std::max(0, static_cast<int>(name.size()) - cut));
  return result.insert(std::clamp(at, 0, static_cast<int>(result.size())), insert);
}

// A name without its extension gains the text before its first "."; a name
// with no "." keeps itself whole and gains the text at its end.
QString WithFirmwareSuffix(const QString& name, const QString& suffix) {
  const int dot = name.indexOf(QLatin1Char('.'));
  if (dot < 0) return name + suffix;
  // The 4 is a dot and a three-letter extension, and the suffix brings its own: "SITE.QDF" with
  // "KX513.QDF" is cut to "SITE" and becomes "SITEKX513.QDF".
  return CutAndInsert(name, 4, dot, suffix);
}

// Finds the all-upper or all-lower spelling only, and gives -1 for a mixed one such as "Kx513".
int IndexOfKX513(const QString& name) {
  const int upper = name.indexOf(QStringLiteral("KX513"));
  return upper >= 0 ? upper : name.indexOf(QStringLiteral("kx513"));
}

}  // namespace

// ---------------------------------------------------------------- construction

CVGeneralJunctionData::CVGeneralJunctionData() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_murvFirmware = {
      QStringLiteral("KX512 ISS 4"),  QStringLiteral("KX512 ISS 5"),  QStringLiteral("KX512 ISS 6"),
      QStringLiteral("KX512 ISS 8"),  QStringLiteral("KX512 ISS 9"),  QStringLiteral("KX512 ISS 10"),
      QStringLiteral("KX512 ISS 11"), QStringLiteral("KX512 ISS 12"), QStringLiteral("KX512 ISS 14"),
      QStringLiteral("KX512 ISS 15"), QStringLiteral("KX512 ISS 16"), QStringLiteral("KX512 ISS 17"),
      QStringLiteral("KX512 ISS 18"), QStringLiteral("KX512 ISS 19")};
  // Rask gets a copy of the list as it stands at this point. Moved below the next statement, this
  // line would offer issues 25, 29 and 31 for Rask too.
  m_raskFirmware = m_murvFirmware;
  m_murvFirmware << QStringLiteral("KX512 ISS 25") << QStringLiteral("KX512 ISS 29")
                 << QStringLiteral("KX512 ISS 31");
  m_vimboFirmware = {QStringLiteral("KX513 ISS 1"), QStringLiteral("KX513 ISS 5"),
                     QStringLiteral("KX513 ISS 8"), QStringLiteral("KX513 ISS 12"),
                     QStringLiteral("KX513 ISS 13")};
  m_kelmoFirmware = {QStringLiteral("KX513 ISS 7")};
  m_pelkoFirmware = {QStringLiteral("47514 ISS 3"), QStringLiteral("47514 ISS 5"),
                     QStringLiteral("47514 ISS 8")};

  // Each row ties a control to a member that UpdateData fills and reads. The hardware, other
  // options, dimming and kit controls have no row and are shown and read by code of their own, so
  // a new control needs one or the other.
  const struct {
    int id;
    QString* member;
  } texts[] = {{kCustomerNameId, &m_customerName},
               {kDescriptionId, &m_description},
               {kDrawingId, &m_drawing},
               {kContractSectionId, &m_contractSection},
               {kTenderId, &m_tender},
               {kQuoteId, &m_quote},
               {kWorksOrderId, &m_worksOrder},
               {kOrderId, &m_order},
               {kSerialNoId, &m_serialNo},
               {kEmId, &m_em},
               {kInstalledById, &m_installedBy},
               {kSlotById, &m_slotBy},
               {kCivilsById, &m_civilsBy},
               {kCustomerEngId, &m_customerEng},
               {kCustomerTelId, &m_customerTel},
               {kConfiguredById, &m_configuredBy},
               {kCheckValueId, &m_checkValue},
               {kFirmwareId, &m_firmware},
               {kCreationDateId, &m_creationDate}};
  for (const auto& row : texts) m_exchange.Add(row.id, ExchangeKind::Text, row.member);
  const struct {
    int id;
    int* member;
  } numbers[] = {{kPromIssueId, &m_promIssue},     {kPromNumberId, &m_promNumber},
                 {kPromVariantId, &m_promVariant}, {kVoltsId, &m_volts},
                 {kFrequencyId, &m_frequency},     {kPeakCurrentId, &m_peakCurrent},
                 {kLampPowerId, &m_lampPower},     {kTotalPowerId, &m_totalPower},
                 {kAnswerIssueId, &m_answerIssue}, {kEditIssueId, &m_editIssue}};
  // A blank box is kept apart from a typed 0 as kBlank, which lets CheckPowerFigures report a
  // missing figure.
  for (const auto& row : numbers) m_exchange.Add(row.id, ExchangeKind::IntOrBlank, row.member);
  m_exchange.Add(kVessorId, ExchangeKind::Check, &m_vessorFitted);
  m_exchange.Add(kHiSignalsId, ExchangeKind::Check, &m_hiSignals);
  m_exchange.Add(kLowInrushId, ExchangeKind::Check, &m_lowInrush);
  ConnectPanel();
}

CVGeneralJunctionData::~CVGeneralJunctionData() = default;

// Null when the control is absent or of another class, so callers test the result before they use
// it. The same holds for Button.
QComboBox* CVGeneralJunctionData::Combo(int id) const { return qobject_cast<QComboBox*>(Control(id)); }
QAbstractButton* CVGeneralJunctionData::Button(int id) const {
  return qobject_cast<QAbstractButton*>(Control(id));
}

// ---------------------------------------------------------------- pure rules

bool CVGeneralJunctionData::IsRemapNeeded(const QString& previous, const QString& now) {
  return ModelChangeRemaps(previous, now);
}

// The two functions serve the whole program, not one form. An empty one brings back the direct
// call on CDInputsOutputs.
void CVGeneralJunctionData::SetIoCalls(RemapCall remap, SdeChangeCall sdeChanged) {
  g_remapCall = std::move(remap);
  g_sdeChangeCall = std::move(sdeChanged);
}

QString CVGeneralJunctionData::CheckValueText(std::int32_t value) {
  // The value is taken as unsigned so that shifting a negative one brings in no sign bits. The
  // lowest byte comes first: 0x1234ABCD gives "CD  AB  34  12", and a byte below 16 is padded with
  // a blank, not a zero.
  const auto bits = static_cast<std::uint32_t>(value);
  QString text;
  for (int n = 0; n < 4; ++n) {
    if (n > 0) text += QStringLiteral("  ");
    text += QStringLiteral("%1").arg((bits >> (8 * n)) & 0xFF, 2, 16, QLatin1Char(' ')).toUpper();
  }
  return text;
}

// Traced for "KX512 ISS 4": the text after "KX" is "512 ISS 4", cut at the "I" to "512 ", which
// ends in one blank and holds a number from 100 to 999. A Pelko text has no such prefix, is read
// from its start and must equal kPart47514.
bool CVGeneralJunctionData::IsFirmwareTypeValid(const QString& firmware, bool pelko) {
  const QString text = TrimTrailingBlanks(firmware);
  int start = 0;
  if (!pelko) {
    const QString prefix = LoadText(kKxText);
    const int at = text.indexOf(prefix);
    // An empty prefix would be found at position 0 in every text, so a string the table fails to
    // give must fail here.
    if (prefix.isEmpty() || at < 0) return false;
    start = at + prefix.size();
  }
  QString part = text.mid(start);
  const int issue = part.indexOf(QLatin1Char('I'));
  // With no "I" the part runs to the end of the text. Trailing blanks are gone by then, so it
  // cannot end in a blank and the next test refuses it.
  if (issue >= 0) part.truncate(issue);
  // The part number ends in exactly one blank.
  if (part.size() < 2 || part.back() != QLatin1Char(' ') || part.at(part.size() - 2) == QLatin1Char(' '))
    return false;
  // Blanks before the number are dropped, so "KX 512 ISS 4" passes like "KX512 ISS 4".
  const QString number = WithoutBlanks(part);
  return pelko ? number == QString::number(CDConfigGeneral::kPart47514) : IsPlainNumber(number, 100, 999);
}

// "ISS 19" leaves " 19", which is one blank and a number from 1 to 255, and passes. "ISS  19" with
// two blanks, "ISS 19 " with one at its end and "ISS 256" all fail.
bool CVGeneralJunctionData::IsFirmwareIssueValid(const QString& firmware) {
  const QString iss = LoadText(kIssText);
  const int at = firmware.indexOf(iss);
  if (iss.isEmpty() || at < 0) return false;
  const QString part = firmware.mid(at + iss.size());
  if (part.size() >= 2 &&
      (part.front() != QLatin1Char(' ') || part.back() == QLatin1Char(' ') || part.at(1) == QLatin1Char(' ')))
    return false;
  return IsPlainNumber(WithoutBlanks(part), 1, 255);
}

// The dimming voltage decides first, and only without one does the hardware count: Murv then
// allows 7200, a Pelko LED 2400, and an ELV model 960 with kit type 1 or 1920 with another. The
// result is -1 for a dimming text with no known limit.
int CVGeneralJunctionData::MaxLampPower(const QString& dimming, const QString& hardware, int kitType) {
  const int elvMaximum = kitType == 1 ? 960 : 1920;
  if (dimming.isEmpty()) {
    if (hardware.contains(QLatin1String("ELV"))) return elvMaximum;
    if (hardware.contains(QLatin1String("LED"))) return 2400;
    return 7200;
  }
  if (dimming == u"120") return 7199;
  if (dimming == u"140") return 6992;
  if (dimming == u"160") return 5732;
  if (dimming == u"154") return 2400;
  if (dimming == u"27.5") return elvMaximum;
  return -1;
}

QString CVGeneralJunctionData::DefaultsFileFor(const QString& path, DefaultsFirmware firmware) {
  // Only the file's name changes: a folder may hold "." or "KX513" itself.
  const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  // Without a separator slash is -1, so the folder is empty and the name is the whole path.
  const QString folder = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  const int kx513 = IndexOfKX513(name);
  QString result = name;
  switch (firmware) {
    case DefaultsFirmware::F47514:
      if (name.contains(QStringLiteral("47514"))) break;
      // The 9 characters cut are those of "KX513.QDF": "SITEKX513.QDF" becomes "SITE" and then
      // "SITE47514.QDF". A name without KX513 loses only its extension.
      result = kx513 >= 0 ? CutAndInsert(name, 9, kx513, QStringLiteral("47514.QDF"))
                          : WithFirmwareSuffix(name, QStringLiteral("47514.QDF"));
      break;
    case DefaultsFirmware::KX513:
      if (kx513 < 0) result = WithFirmwareSuffix(name, QStringLiteral("KX513.QDF"));
      break;
    case DefaultsFirmware::Older:
      // "SITEKX513.QDF" goes back to "SITE.QDF"; a name without KX513 stays as it is.
      if (kx513 >= 0) result = CutAndInsert(name, 9, kx513, QStringLiteral(".QDF"));
      break;
  }
  return folder + result;
}

// The names are compared whole, so a model added to the hardware list needs a line here as well.
// An empty or unknown name gives an empty list.
QStringList CVGeneralJunctionData::FirmwareListFor(const QString& hardware) const {
  if (hardware == u"Murv") return m_murvFirmware;
  if (hardware == u"Rask") return m_raskFirmware;
  if (hardware == u"Vimbo" || hardware == u"Vimbo ELV") return m_vimboFirmware;
  if (hardware == u"Kelmo" || hardware == u"Kelmo ELV") return m_kelmoFirmware;
  if (hardware == u"Pelko" || hardware == u"Pelko ELV" || hardware == u"Pelko LED") return m_pelkoFirmware;
  return {};
}

// ---------------------------------------------------------------- loading

void CVGeneralJunctionData::LoadFrmData() {
  // Without a configuration object the user is told and loading goes on: the members keep the
  // values they had, and the form shows those.
  CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDConfigGeneral object in "
                       "CVGeneralJunctionData::LoadFrmData"));
  } else {
    m_customerName = general->GetCustomerName();
    m_description = general->GetIntersectionDescription();
    m_status = general->GetStatus();
    m_drawing = general->GetCustomerDrawing();
    m_contractSection = general->GetContractSection();
    m_tender = general->GetTender();
    m_quote = general->GetQuote();
    m_worksOrder = general->GetWO();
    m_order = general->GetOrder();
    m_serialNo = general->GetSerialNo();
    m_em = general->GetEM();
    m_promIssue = general->GetPromIssue();
    m_installedBy = general->GetInstalledBy();
    m_slotBy = general->GetSlotBy();
    m_civilsBy = general->GetCivilsBy();
    m_customerEng = general->GetCustomerEng();
    m_customerTel = general->GetCustomerTel();
    m_configuredBy = general->GetConfiguredBy();
    m_promNumber = general->GetPromNum();
    m_promVariant = general->GetPromId();
    m_checkRaw = general->GetPromCrc();
    m_checkValue = CheckValueText(m_checkRaw);
    // This also fills members the exchange table shows, such as the firmware text and the vessor
    // flag, so it must run before ShowMembers.
    TakeStoredModelOptions(*general);
    m_volts = general->GetVolts();
    m_frequency = general->GetFreq();
    m_peakCurrent = general->GetPeakCurrent();
    m_lampPower = general->GetLampPower();
    m_totalPower = general->GetTotalPower();
    m_hiSignals = general->GetHiSignals() != 0;
    m_answerIssue = general->GetAnswerFileIssue();
    m_editIssue = general->GetEditIssue();
    m_creationDate = general->GetCreationDate();
  }
  m_new = m_status == kNew;
  // Stored at the next save; always day first, whatever the locale.
  if (m_creationDate.isEmpty()) m_creationDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  ShowMembers();
  // Loading can run again on the same form, and the test keeps each id in the list once.
  for (int id : {kEmId, kHardwareId, kFirmwareId, kCabinetId})
    if (!m_quietInitIds.contains(id)) m_quietInitIds.append(id);
  ShowModelOptions(general);
}

// The values the choice of model governs: the model itself, its firmware and
// option codes, and the cabinet settings a change of model may clear.
void CVGeneralJunctionData::TakeStoredModelOptions(const CDConfigGeneral& general) {
  // StoreModel calls this too, to drop a model whose re-map failed. A setting that a change of
  // model may alter therefore belongs here and not in LoadFrmData alone.
  m_hardware = general.GetConHardware();
  m_firmware = general.GetConType();
  m_otherOptions = general.GetConOptions();
  m_vessorFitted = general.GetVessorFitted() != 0;
  m_dimming = general.GetDimming();
  m_lowInrush = general.GetLowInrushTransformer() != 0;
  // The kit settings are read only for firmware that has them; until then
  // they are those of a screen just made.
  m_kitType = 2;
  m_cpuIo = 0;
  // -1 means no kit option is chosen, which CheckModel reports for Vimbo, Kelmo and Pelko.
  m_kitTypeOptions = -1;
  m_kitVariant = 0;
  m_extraOptions = 0;
}

// Shows the model with everything that follows from it: the firmware list,
// the kit settings or option codes, and the kit, cabinet and dimming controls
// as the model's rules have them.
void CVGeneralJunctionData::ShowModelOptions(const CDConfigGeneral* general) {
  // The dimming list further down is filled from the hardware selected in the box, so the
  // selection has to be made first.
  SelectHardware(m_hardware);
  FillFirmwareList();
  if (general && (general->IsFirmwareKX513() || general->IsFirmware47514())) {
    m_kitType = general->GetKitType();
    m_cpuIo = general->GetCpuIo();
    // A stored option that is none of the four (a saved "none" reads back
    // as 255) shows no radio checked and is none.
    const int option = general->GetKitTypeOptions();
    m_kitTypeOptions = option >= 0 && option < static_cast<int>(kKitOptionIds.size()) ? option : -1;
    m_kitVariant = general->GetKitVariant();
    m_extraOptions = general->GetExtraOptions();
    ShowCabinetSelection(m_kitType, m_cpuIo);
  } else {
    // SelectOtherOptions looks for an entry that starts with this text, and trailing blanks could
    // defeat the match.
    m_otherOptions = TrimTrailingBlanks(m_otherOptions);
    // A capital P anywhere in the stored options makes the entry beginning with "KTD P" the one to
    // look for.
    if (m_otherOptions.contains(QLatin1Char('P'))) m_otherOptions = QStringLiteral("KTD P");
    SelectOtherOptions(m_otherOptions);
  }
  // The radios show the kit option read, before the model's rules judge it.
  for (std::size_t n = 0; n < kKitOptionIds.size(); ++n)
    if (QAbstractButton* radio = Button(kKitOptionIds[n]))
      radio->setChecked(static_cast<int>(n) == m_kitTypeOptions);
  UpdateKitControls();
  FillDimmingList(SelectedHardwareText());
  UpdateLowInrushControl();
}

void CVGeneralJunctionData::Undo() {
  // Only the choice between New and Modification is read back here. Without a configuration object
  // the radio shows m_new as it stands.
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) m_new = general->GetStatus() == kNew;
  ShowStatus();
}

void CVGeneralJunctionData::ShowStatus() {
  // One radio is checked and the other left alone, since Qt unchecks the rest of an exclusive set
  // by itself.
  if (QAbstractButton* radio = Button(m_new ? kNewId : kModificationId)) radio->setChecked(true);
}

void CVGeneralJunctionData::ShowMembers() {
  UpdateData(false);
  ShowStatus();
}

void CVGeneralJunctionData::ReadControls() {
  // The exchange table is read first, then the controls that have no row in it. A missing control
  // leaves its member as it was.
  UpdateData(true);
  if (QAbstractButton* radio = Button(kNewId)) m_new = radio->isChecked();
  if (QComboBox* options = Combo(kOtherOptionsId)) m_otherOptions = options->currentText();
  if (QComboBox* dimming = Combo(kDimmingId)) m_dimmingIndex = dimming->currentIndex();
}

void CVGeneralJunctionData::SelectHardware(const QString& hardware) {
  QComboBox* box = Combo(kHardwareId);
  if (!box) return;
  // Showing a model must not run the slots that answer a user's choice in this box, so its signals
  // are held back.
  const QSignalBlocker quiet(box);
  // A name the list does not hold gives -1, and the box then shows no model.
  box->setCurrentIndex(box->findText(hardware, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CVGeneralJunctionData::SelectOtherOptions(const QString& text) {
  QComboBox* box = Combo(kOtherOptionsId);
  if (!box) return;
  int found = -1;
  // The first entry that starts with the text wins, so the order of the entries matters where two
  // begin alike. An empty text matches the first entry.
  for (int n = 0; n < box->count() && found < 0; ++n)
    if (box->itemText(n).startsWith(text)) found = n;
  box->setCurrentIndex(found);
}

// ---------------------------------------------------------------- checking

void CVGeneralJunctionData::SetOpenTemplateSource(std::function<bool()> source) {
  OpenTemplateSource() = std::move(source);
}

void CVGeneralJunctionData::CheckEmNumber() {
  // The faults end differently: a blank number passes in an open template, a character outside
  // printable ASCII is an error, and inner blanks can be put right by asking the user.
  const CDConfigGeneral::EmFault fault = CDConfigGeneral::EmNumberFault(m_em, m_hardware);
  if (fault == CDConfigGeneral::EmFault::kBlank) {
    if (IsOpenTemplate()) return;
    AddErrorLine(LoadText(kNoEmNumber));
    return;
  }
  if (fault == CDConfigGeneral::EmFault::kNotPrintableAscii) {
    const QLabel* label = qobject_cast<QLabel*>(Control(kEmLabelId));
    AddErrorLine(StringTable::Instance().Format(kAsciiOnly, {label ? label->text() : QString()}));
    return;
  }
  if (fault != CDConfigGeneral::EmFault::kInnerBlank) return;
  const QString alternative = CDConfigGeneral::EmWithoutInnerBlanks(m_em);
  MessageRequest question;
  question.stringId = kEmSpaces;
  question.text = StringTable::Instance().Format(kEmSpaces, {m_em}) +
                  StringTable::Instance().Format(kEmAlternative, {alternative});
  question.buttons = MessageButtons::OkCancel;
  question.icon = MessageIcon::Warning;
  // The controls have been read by now and StoreValues works from the members, so an accepted
  // number goes into both the member and the box. After Cancel it counts as an error and the save
  // stops.
  if (UiServices::Get().ShowMessage(question) == kAnswerOk) {
    m_em = alternative;
    SetControlText(Control(kEmId), m_em);
    return;
  }
  AddErrorLine(StringTable::Instance().Format(kEmSpaces, {m_em}));
}

void CVGeneralJunctionData::CheckPowerFigures() {
  StringTable& texts = StringTable::Instance();
  // A figure of 0 counts as missing once dimming is chosen. A blank box holds kBlank instead and
  // gets its own message below.
  if (!m_dimming.isEmpty() && (m_volts == 0 || m_lampPower == 0))
    AddErrorLine(LoadText(kDimmingWithoutFigures));
  if (m_volts == kBlank) AddErrorLine(LoadText(kNoVolts));
  if (m_peakCurrent == kBlank) {
    AddErrorLine(LoadText(kNoPeakCurrent));
  } else {
    // An extra-low-voltage model has no limit of its own: the byte's is checked below.
    const ValueRange current = CDConfigGeneral::PeakCurrentRange(m_hardware);
    if (current != kByteRange && m_peakCurrent > current.high)
      AddErrorLine(texts.Format(kPeakCurrentTooHigh, {static_cast<int>(current.high)}));
  }
  if (m_lampPower == kBlank) {
    AddErrorLine(LoadText(kNoLampPower));
  } else {
    const int maximum = MaxLampPower(m_dimming, m_hardware, m_kitType);
    // A negative maximum means the dimming text has no known limit, and then nothing is compared.
    // For a Kelmo ELV without dimming and with kit type 2, 1920 passes and 1921 is reported.
    if (maximum >= 0 && m_lampPower > maximum) AddErrorLine(texts.Format(kLampPowerTooHigh, {maximum}));
  }
  if (m_totalPower == kBlank) AddErrorLine(LoadText(kNoTotalPower));
  if (m_frequency == kBlank) AddErrorLine(LoadText(kNoFrequency));
  // 20 itself still passes. The blank is ruled out first, because kBlank is a marker and not a
  // current.
  if (m_lowInrush && m_peakCurrent != kBlank && m_peakCurrent > 20) AddErrorLine(LoadText(kLowInrushTooHigh));
}

void CVGeneralJunctionData::CheckFirmware() {
  // An empty text would fail both format rules as well, so this returns early and gives one
  // message in place of three.
  if (m_firmware.isEmpty()) {
    AddErrorLine(LoadText(kNoFirmware));
    return;
  }
  const bool pelko = m_hardware.contains(QLatin1String("Pelko"));
  if (!IsFirmwareTypeValid(m_firmware, pelko))
    AddErrorLine(StringTable::Instance().Format(kFirmwareTypeError, {LoadText(kKxText)}));
  if (!IsFirmwareIssueValid(m_firmware))
    AddErrorLine(StringTable::Instance().Format(kFirmwareIssueError, {LoadText(kIssText)}));
}

void CVGeneralJunctionData::CheckModel() {
  const QString& hw = m_hardware;
  if (!ContainsAny(hw, {"Rask", "Murv", "Vimbo", "Kelmo", "Pelko"})) AddErrorLine(LoadText(kNoHardware));

  const QString kx512 = QString::number(CDConfigGeneral::kPartKX512);
  const QString kx513 = QString::number(CDConfigGeneral::kPartKX513);
  if (hw == u"Rask") {
    // SE outweighs P: options holding both allow 6 phases, P alone allows 4, and neither is an
    // error whatever the number of phases.
    const bool se = m_otherOptions.contains(QLatin1String("SE"));
    const bool p = m_otherOptions.contains(QLatin1Char('P'));
    const int phases = CDPhases::NumRealPhases();
    if (!se && !p)
      AddErrorLine(LoadText(kRaskNeedsOption));
    else if (p && !se && phases > 4)
      AddErrorLine(StringTable::Instance().Format(kRaskTooManyPhases, {4}));
    else if (se && phases > 6)
      AddErrorLine(StringTable::Instance().Format(kRaskTooManyPhases, {6}));
    // This is a notice and not an error line, so the save goes on. A firmware text without "ISS"
    // gives -1 and brings up the notice too.
    if (m_firmware.contains(kx512) && IssueNumber(m_firmware) < kRaskFirmwareIssue)
      ShowUserMessage(kRaskLatestIssue, {}, MessageButtons::Ok, MessageIcon::Information);
  }

  // The order of the branches matters. The second one takes Vimbo and Kelmo without the KX513 part
  // number, so the Kelmo branch after it only has the issue left to judge: issue 7 passes and
  // issue 5 is a mismatch.
  bool mismatch = false;
  if (ContainsAny(hw, {"Rask", "Murv"}))
    mismatch = !m_firmware.contains(kx512);
  else if (ContainsAny(hw, {"Vimbo", "Kelmo"}) && !m_firmware.contains(kx513))
    mismatch = true;
  else if (hw.contains(QLatin1String("Kelmo")))
    mismatch =
        m_firmware.contains(QLatin1String("ISS")) &&
        IssueNumber(m_firmware, static_cast<int>(m_firmware.size())) < static_cast<int>(kKelmoFirstIssue);
  else if (hw.contains(QLatin1String("Pelko")))
    mismatch = !m_firmware.contains(QString::number(CDConfigGeneral::kPart47514));
  if (mismatch) AddErrorLine(LoadText(kFirmwareHardwareMismatch));

  // Models outside the Vimbo, Kelmo and Pelko families need "KTD" in their options text, while
  // those three need one of the kit radios. A model needs only the one that applies to it.
  if (!ContainsAny(hw, {"Vimbo", "Kelmo", "Pelko"})) {
    if (!m_otherOptions.contains(QLatin1String("KTD"))) AddErrorLine(LoadText(kNeedsKitted));
  } else if (m_kitTypeOptions == -1) {
    AddErrorLine(LoadText(kNoKitOptions));
  }
}

// Our own checks: every value must fit its field and every text the file.
void CVGeneralJunctionData::CheckStorableValues() {
  StringTable& texts = StringTable::Instance();
  // StoreValues casts these to 16 bits, and the peak current to 8, so a value that does not fit
  // has to be stopped here or it would be cut without notice.
  const struct {
    const char* box;
    int value;
    int maximum;
    bool blankAllowed;  // a blank has its own message above
  } numbers[] = {{"PROM Variant", m_promVariant, kMaxWord, false},
                 {"PROM Number", m_promNumber, kMaxWord, false},
                 {"Mains Supply Volts", m_volts, int(CDConfigGeneral::kVoltsRange.high), true},
                 {"Mains Supply Hz", m_frequency, int(CDConfigGeneral::kFrequencyRange.high), true},
                 {"Total Average Power", m_totalPower, int(CDConfigGeneral::kTotalPowerRange.high), true},
                 {"Average Lamp Power", m_lampPower, kMaxWord, true},
                 {"Peak Lamp Current", m_peakCurrent, int(CDConfigGeneral::PeakCurrentRange({}).high), true}};
  for (const auto& n : numbers) {
    // A blank PROM number or variant has no message elsewhere, so it is not let off and goes on to
    // the range test.
    if (n.value == kBlank && n.blankAllowed) continue;
    if (n.value >= 0 && n.value <= n.maximum) continue;
    AddErrorLine(texts.Format(kValueOutOfRange, {QObject::tr(n.box), 0, n.maximum}));
  }
  const struct {
    const char* box;
    const QString* value;
  } lines[] = {{"Customer Name", &m_customerName},
               {"Area Specifications/Customer Drawings", &m_drawing},
               {"Contract Section", &m_contractSection},
               {"Contract/Tender Ref", &m_tender},
               {"Quotation No.", &m_quote},
               {"Works Order No.", &m_worksOrder},
               {"Customer Order No.", &m_order},
               {"Controller/Serial Number", &m_serialNo},
               {"ZQW /EM Number", &m_em},
               {"Equipment Installation by", &m_installedBy},
               {"Slot Cutting by", &m_slotBy},
               {"Civil Works by", &m_civilsBy},
               {"Customer's Engineer", &m_customerEng},
               {"Telephone Number", &m_customerTel},
               {"Signal Engineer", &m_configuredBy},
               {"Firmware Type and Issue", &m_firmware}};
  for (const auto& line : lines)
    if (!IsStorableLineText(*line.value))
      AddErrorLine(texts.Format(kTextNotStorable, {QObject::tr(line.box)}));
  // The description comes from a box of several lines, so it has a rule of its own and not the one
  // for single-line texts.
  if (!IsStorableEscapedText(m_description)) AddErrorLine(LoadText(kDescriptionNotStorable));
}

// The steps run in a fixed order: read, check, store the model, store the values, tell the I/O
// side, rename the defaults file. On false StoreValues has not run, because a check failed or the
// I/O lines could not be mapped.
bool CVGeneralJunctionData::SaveFrmData() {
  StartValidation();
  // The reading is finished before the first check, because the checks judge the members and not
  // the boxes.
  ReadControls();
  ReadDimmingSelection();
  ReadCabinetSelection(m_kitType, m_cpuIo);
  m_status = m_new ? kNew : kModification;

  CheckEmNumber();
  CheckPowerFigures();
  CheckFirmware();
  CheckModel();
  CheckStorableValues();
  if (!FinishValidation()) return false;
  // With no configuration object there is nothing to store into, and a form that passed its checks
  // still counts as saved.
  if (!CDConfigGeneral::GetPointer()) return true;

  bool sdeSwitched = false;
  // This step can still refuse the save, so it has to come before StoreValues writes anything.
  if (!StoreModel(sdeSwitched)) return false;
  StoreValues();
  // The I/O side hears of the switched card only now, when the new model and values are in the
  // configuration.
  if (sdeSwitched) {
    if (g_sdeChangeCall)
      g_sdeChangeCall(true, true);
    else if (CDInputsOutputs* io = CDInputsOutputs::GetPointer())
      io->OnSdeSaChanged(true, true);
    else
      ShowDeveloperText(
          QStringLiteral("Unable to get pointer to CDInputsOutputs object in "
                         "CVgeneraljunctiondata::LoadFrmData"));
  }
  // Comes last because it picks the file name by the firmware found in the configuration, which
  // StoreValues has just brought up to date.
  AlignDefaultsFile();
  return true;
}

// ---------------------------------------------------------------- storing

// Steps 1 to 6 of a save: the speed-detection card, the model and its I/O
// re-map, and the screens the model decides. False after a failed re-map,
// with everything put back.
bool CVGeneralJunctionData::StoreModel(bool& sdeSwitched) {
  // The pointer cannot be null here: SaveFrmData returns before the call when there is no
  // configuration object.
  CDConfigGeneral& general = *CDConfigGeneral::GetPointer();
  CDScreenNav* nav = CDScreenNav::GetPointer();
  const auto notVisited = [nav](int screen) {
    if (nav) nav->SetScreenNotVisited(static_cast<std::uint16_t>(screen));
  };

  CDSdeSa* sdeSa = CDSdeSa::GetPointer();
  sdeSwitched = false;
  // Rask and both Kelmo models turn the internal SDE on when it is off, and other models leave it
  // alone. sdeSwitched records that this call did it, so a failed re-map turns back only what was
  // turned on here.
  if (sdeSa && sdeSa->GetInternalSDE() == 0 &&
      (m_hardware == u"Rask" || m_hardware == u"Kelmo" || m_hardware == u"Kelmo ELV")) {
    sdeSa->SetInternalSDE(1);
    sdeSwitched = true;
  }

  // The old model, CPU I/O setting and family are read before anything is set, because the re-map
  // test, the way back and the comparisons at the end all need them.
  m_previousHardware = general.GetConHardware();
  const int previousCpuIo = general.GetCpuIo();
  const bool previous248 = general.IsAnyVimboOrKelmoElvOrAnyPelko();
  const bool modelChanged = m_hardware != m_previousHardware;
  bool remapped = true;
  if (modelChanged || m_cpuIo != previousCpuIo) {
    m_bDataChanged = true;
    // Neither form of the re-map call is told the model, so the new model and CPU I/O setting must
    // be in the configuration before it runs.
    general.SetConHardware(m_hardware);
    general.SetCpuIo(static_cast<std::uint8_t>(m_cpuIo));
    // Switching CPU I/O to 1 asks for a re-map whatever the models are. Switching it away from 1
    // does not by itself.
    const bool cpuIoNow = m_cpuIo == 1 && previousCpuIo != 1;
    if (ModelChangeRemaps(m_previousHardware, m_hardware) || cpuIoNow) {
      // With neither an installed call nor an I/O object, remapped stays true and the save goes
      // on.
      if (g_remapCall)
        remapped = g_remapCall();
      else if (CDInputsOutputs* io = CDInputsOutputs::GetPointer())
        remapped = io->ReMaptoHardware(1) != 0;
    }
    if (m_hardware == u"Kelmo ELV") notVisited(kFacilitiesScreen);
  }
  // This test and the next compare with the options still stored, which StoreValues replaces only
  // later. After that they could no longer see a change.
  if (m_hardware == u"Kelmo ELV" && m_kitTypeOptions == 3 && (modelChanged || !general.HasOptionP()))
    notVisited(kPhaseTypeScreen);
  if (m_hardware == u"Kelmo ELV" && (m_kitTypeOptions == 2 || m_kitTypeOptions == 3) &&
      (modelChanged || general.GetKitTypeOptions() != m_kitTypeOptions))
    notVisited(kAspectDrivesElvScreen);

  if (!remapped) {
    // The checks have already finished gathering error lines, so the message with its heading is
    // put together here.
    m_strErrorText = LoadText(kErrorsHeading) + LoadText(kRemapFailed) + kLineEnd;
    // sdeSa needs no null test, since sdeSwitched is set only where it was found.
    if (sdeSwitched) sdeSa->SetInternalSDE(0);
    general.SetConHardware(m_previousHardware);
    general.SetCpuIo(static_cast<std::uint8_t>(previousCpuIo));
    // The screen shows the stored model again with its own options, as it
    // would on opening: the firmware, kit and cabinet settings the attempt
    // changed or cleared go back to the stored ones, and the kit options are
    // those the stored model offers, so that a click on one is kept.
    TakeStoredModelOptions(general);
    // The index belongs to the dimming list of the refused model, which ShowModelOptions fills
    // anew below.
    m_dimmingIndex = -1;
    // Of the exchanged check boxes only these two changed with TakeStoredModelOptions, so they are
    // set one by one and the user's other entries stay on the form.
    if (QAbstractButton* vessor = Button(kVessorId)) vessor->setChecked(m_vessorFitted);
    if (QAbstractButton* lowInrush = Button(kLowInrushId)) lowInrush->setChecked(m_lowInrush);
    ShowModelOptions(&general);
    m_bValid = false;
    return false;
  }

  // True when only one of the two names holds the word: Vimbo to Vimbo ELV differs, Kelmo ELV to
  // Pelko ELV does not.
  const auto elvOrLedDiffers = [this](const char* word) {
    return m_previousHardware.contains(QLatin1String(word)) != m_hardware.contains(QLatin1String(word));
  };
  if (elvOrLedDiffers("ELV") || elvOrLedDiffers("LED")) notVisited(kLmuGeneralScreen);
  // The configuration answers for the new model by now, while previous248 was read before the
  // change.
  if (previous248 != general.IsAnyVimboOrKelmoElvOrAnyPelko()) notVisited(kLmuSensorsScreen);
  if (CDSiteData* site = CDSiteData::GetPointer()) site->UpdateScreenNav();

  return true;
}

void CVGeneralJunctionData::StoreValues() {
  CDConfigGeneral& general = *CDConfigGeneral::GetPointer();
  // Writes a text only when it differs, and marks the data as changed only when the setter returns
  // true. The flag is set here and not cleared, so a change noted by StoreModel is kept.
  const auto text = [this](QString stored, const QString& value, bool (CDConfigGeneral::*set)(const QString&),
                           CDConfigGeneral& target) {
    if (stored == value) return;
    if ((target.*set)(value)) m_bDataChanged = true;
  };
  // The cast to 16 bits relies on CheckStorableValues having refused values out of range before
  // this runs.
  const auto word = [this](int stored, int value, auto set) {
    if (stored == value) return;
    set(static_cast<std::uint16_t>(value));
    m_bDataChanged = true;
  };
  text(general.GetCustomerName(), m_customerName, &CDConfigGeneral::SetCustomerName, general);
  text(general.GetIntersectionDescription(), m_description, &CDConfigGeneral::SetIntersectionDescription,
       general);
  text(general.GetCustomerDrawing(), m_drawing, &CDConfigGeneral::SetCustomerDrawing, general);
  text(general.GetContractSection(), m_contractSection, &CDConfigGeneral::SetContractSection, general);
  text(general.GetTender(), m_tender, &CDConfigGeneral::SetTender, general);
  text(general.GetQuote(), m_quote, &CDConfigGeneral::SetQuote, general);
  text(general.GetWO(), m_worksOrder, &CDConfigGeneral::SetWO, general);
  text(general.GetOrder(), m_order, &CDConfigGeneral::SetOrder, general);
  text(general.GetSerialNo(), m_serialNo, &CDConfigGeneral::SetSerialNo, general);
  text(general.GetEM(), m_em, &CDConfigGeneral::SetEM, general);
  text(general.GetInstalledBy(), m_installedBy, &CDConfigGeneral::SetInstalledBy, general);
  text(general.GetSlotBy(), m_slotBy, &CDConfigGeneral::SetSlotBy, general);
  text(general.GetCivilsBy(), m_civilsBy, &CDConfigGeneral::SetCivilsBy, general);
  text(general.GetCustomerEng(), m_customerEng, &CDConfigGeneral::SetCustomerEng, general);
  text(general.GetCustomerTel(), m_customerTel, &CDConfigGeneral::SetCustomerTel, general);
  text(general.GetStatus(), m_status, &CDConfigGeneral::SetStatus, general);
  // The issue box is read-only: it holds what was loaded, unless a blank was forced into it.
  if (m_promIssue != kBlank)
    word(general.GetPromIssue(), m_promIssue, [&](std::uint16_t v) { general.SetPromIssue(v); });
  // Flags are compared as true or false, so a stored value other than 0 or 1 counts as set and is
  // not rewritten while the box stays checked.
  if ((general.GetHiSignals() != 0) != m_hiSignals) {
    general.SetHiSignals(m_hiSignals ? 1 : 0);
    m_bDataChanged = true;
  }
  if ((general.GetVessorFitted() != 0) != m_vessorFitted) {
    general.SetVessorFitted(m_vessorFitted ? 1 : 0);
    m_bDataChanged = true;
  }
  text(general.GetConfiguredBy(), m_configuredBy, &CDConfigGeneral::SetConfiguredBy, general);
  word(general.GetPromId(), m_promVariant, [&](std::uint16_t v) { general.SetPromId(v); });
  word(general.GetVolts(), m_volts, [&](std::uint16_t v) { general.SetVolts(v); });
  text(general.GetDimming(), m_dimming, &CDConfigGeneral::SetDimming, general);
  word(general.GetFreq(), m_frequency, [&](std::uint16_t v) { general.SetFreq(v); });
  text(general.GetConType(), m_firmware, &CDConfigGeneral::SetConType, general);
  text(general.GetConHardware(), m_hardware, &CDConfigGeneral::SetConHardware, general);
  text(general.GetConOptions(), m_otherOptions, &CDConfigGeneral::SetConOptions, general);
  word(general.GetTotalPower(), m_totalPower, [&](std::uint16_t v) { general.SetTotalPower(v); });
  word(general.GetLampPower(), m_lampPower, [&](std::uint16_t v) { general.SetLampPower(v); });
  // The peak current is a byte and not a word, so it does not go through the helper above.
  if (general.GetPeakCurrent() != m_peakCurrent) {
    general.SetPeakCurrent(static_cast<std::uint8_t>(m_peakCurrent));
    m_bDataChanged = true;
  }
  word(general.GetPromNum(), m_promNumber, [&](std::uint16_t v) { general.SetPromNum(v); });
  // In an open template the date that loading fills in for an empty one is shown but not stored.
  if (!IsOpenTemplate())
    text(general.GetCreationDate(), m_creationDate, &CDConfigGeneral::SetCreationDate, general);
  if ((general.GetLowInrushTransformer() != 0) != m_lowInrush) {
    general.SetLowInrushTransformer(m_lowInrush ? 1 : 0);
    m_bDataChanged = true;
  }
  // The question goes to the configuration, which holds the new firmware text by now. Asked before
  // SetConType, it would judge the old firmware.
  if (general.IsFirmwareKX513() || general.IsFirmware47514()) StoreKitFields();
}

void CVGeneralJunctionData::StoreKitFields() {
  CDConfigGeneral& general = *CDConfigGeneral::GetPointer();
  if (general.GetKitType() != m_kitType) {
    general.SetKitType(m_kitType);
    m_bDataChanged = true;
  }
  if (general.GetCpuIo() != m_cpuIo) {
    general.SetCpuIo(static_cast<std::uint8_t>(m_cpuIo));
    m_bDataChanged = true;
  }
  if (general.GetKitTypeOptions() != m_kitTypeOptions) {
    general.SetKitTypeOptions(m_kitTypeOptions);
    m_bDataChanged = true;
  }
  // The saved id is the entry's data and not its row, so the list may be reordered freely. A
  // missing box or no selection gives -1.
  const auto selectedId = [this](int id) {
    const QComboBox* box = Combo(id);
    return box && box->currentIndex() >= 0 ? box->currentData().toInt() : -1;
  };
  // A stored "none" reads back from a file as 255.
  const int variant = selectedId(kKitVariantId);
  const int stored = general.GetKitVariant();
  // Without the exception, saving an untouched form would replace 255 with -1 and mark the data as
  // changed.
  if (stored != variant && !(variant == -1 && stored == 255)) {
    general.SetKitVariant(variant);
    m_bDataChanged = true;
  }
  const int extra = selectedId(kCuckooId);
  if (general.GetExtraOptions() != extra) {
    general.SetExtraOptions(extra);
    m_bDataChanged = true;
  }
}

void CVGeneralJunctionData::AlignDefaultsFile() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  CDSiteData* site = CDSiteData::GetPointer();
  if (!general || !site) return;
  // Older covers whatever fails both tests below, and with it a KX513 in the file's name is taken
  // out.
  DefaultsFirmware firmware = DefaultsFirmware::Older;
  if (general->IsFirmware47514())
    firmware = DefaultsFirmware::F47514;
  else if (general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, 1))
    firmware = DefaultsFirmware::KX513;
  const QString name = DefaultsFileFor(site->GetDefaultsFile(), firmware);
  // The data counts as changed only when the name differs and the site data takes it, so a second
  // save with the same firmware changes nothing.
  if (name != site->GetDefaultsFile() && site->SetDefaultsFile(name)) m_bDataChanged = true;
}
