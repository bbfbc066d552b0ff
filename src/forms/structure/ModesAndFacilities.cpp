/*
 * Runs the screen where a site's modes and facilities are ticked, the modes are ranked in a matrix
 * of priority levels, and flash times, starting intergreen, complexity and a defaults file are
 * set. Tables link control ids to site data accessors, and most of the code loops over them.
 * LoadFrmData copies the stored values into m_flags and the other fields, shows them, then lets
 * the rules tick, clear, open and close boxes. A click reaches OnCheckBox, which adjusts m_flags
 * and applies the rules it touches. SaveFrmData reads the controls back, validates them together
 * and writes only values that differ. Flags and boxes must agree between steps: ReadFlags copies
 * boxes to flags, ShowFlags copies flags to boxes.
 */
#include "forms/structure/ModesAndFacilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <vector>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "datamodel/Stream.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LslsAllocator.h"
#include "facilities/LslsConfig.h"
#include "facilities/UTCGeneral.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpDownControl.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "translation/TranslationQueries.h"

namespace {

using Form = CVModesAndFacilities;

constexpr int kLevelNotSet = 40099;  // "Priority for %s facility not set."
constexpr int kLevelTaken = 40100;   // "%s is not the first/only facility set to priority %d."
// "Starting Intergreen Time is not within ... (Min = %d, Max = %d) ..."
constexpr int kStartingIGOutside = 40033;
// "Either Red Lamp Monitoring or Last Red monitoring must be selected on a Non-UK Pedestrian controller."
constexpr int kPedestrianLampMonitoring = 42045;
// "It has not been possible to find a suitable SIO card for a Free-standing OTU. ..."
constexpr int kNoSioCard = 42238;
// "Both 'London IMU' and 'Integral OTU' facilities have been selected. ..."
constexpr int kImuAndIntegralOtu = 40675;
constexpr int kDefaultsTitle = 40032;   // "Select Default PROM data file"
constexpr int kDefaultsFilter = 42377;  // "PROM Default Data Files"
// Our own: "%s holds a control character or \"**EOO\", which cannot be stored."
constexpr int kTextNotStorable = 92762;

// StoreFlags marks this screen as not visited when red lamp monitoring or fail to part time
// changes.
constexpr int kReserveStateScreen = 75;
constexpr int kUtcGeneralScreen = 21;  // "UTC General Data"
// The spin boxes and the check in StoreTimesAndFile share these limits, so a value reached with
// the arrows is one that a save accepts.
constexpr int kFlashLow = static_cast<int>(SiteDataRanges::kFlashTimeRange.low);
constexpr int kFlashHigh = static_cast<int>(SiteDataRanges::kFlashTimeRange.high);
constexpr int kFlashStep = static_cast<int>(SiteDataRanges::kFlashTimeRange.step);
// The value an empty number box leaves in its field; StoreTimesAndFile compares with it so that a
// blank starting intergreen is not written.
constexpr int kBlank = INT_MAX;

// ---- the check boxes and the site data keys they edit, in the order a save stores them

enum class Effect { None, SdeSa, UtcSignals, FreestandingOtu, ReserveState, FailToFlash, ExportConfig };

// Ties one check box to its site data flag. The accessors are plain function pointers, so the
// lambdas in the table may not capture anything.
struct FlagRow {
  int id;
  std::uint8_t (*get)(const CDSiteData& site);
  void (*set)(CDSiteData& site, std::uint8_t value);
  // The follow-up work StoreFlags does straight after this flag has changed in the site data.
  Effect effect;
};

// Pastes Name onto Get and Set, so it must match the accessor names: MCReqd gives GetMCReqd and
// SetMCReqd. Speed measurement is written out by hand because its getter takes an argument.
#define JV_FLAG(id, Name, effect)                                     \
  {                                                                   \
    id, [](const CDSiteData& s) { return s.Get##Name(); },            \
        [](CDSiteData& s, std::uint8_t v) { s.Set##Name(v); }, effect \
  }

// A row added here gets its flag, exchange entry, click handler, loading and saving from the loops
// that walk this table or m_flags. The Selected, Vehicle Actuated and Fixed Time boxes are absent
// because they have no stored flag of their own.
const FlagRow kFlagRows[] = {
    JV_FLAG(Form::kManualControlId, MCReqd, Effect::None),
    JV_FLAG(Form::kClfBaseTimeId, CLFReqd, Effect::None),
    JV_FLAG(Form::kClfNonBaseTimeId, NBTCLFReqd, Effect::None),
    JV_FLAG(Form::kMasterClockId, MTCReqd, Effect::None),
    {Form::kSpeedMeasurementId, [](const CDSiteData& s) { return s.IsSdeSaReqd(0); },
     [](CDSiteData& s, std::uint8_t v) { s.SetSdeSaReqd(v); }, Effect::SdeSa},
    JV_FLAG(Form::kIntegralOtuId, IntegOTUReqd, Effect::UtcSignals),
    JV_FLAG(Form::kUtcId, UTCReqd, Effect::None),
    JV_FLAG(Form::kMovaModeId, MOVAMode, Effect::None),
    JV_FLAG(Form::kFreestandingOtuId, FreestandingOTUReqd, Effect::FreestandingOtu),
    JV_FLAG(Form::kSerialMovaId, SerialMovaReqd, Effect::UtcSignals),
    JV_FLAG(Form::kSerialUtcId, SerialUTCReqd, Effect::UtcSignals),
    JV_FLAG(Form::kHurryCallId, HCReqd, Effect::None),
    JV_FLAG(Form::kPriorityVehicleId, BPReqd, Effect::None),
    JV_FLAG(Form::kEmergencyId, EVReqd, Effect::None),
    JV_FLAG(Form::kPartTimeId, PTReqd, Effect::None),
    JV_FLAG(Form::kManualStepOnId, MSOReqd, Effect::None),
    JV_FLAG(Form::kLinkedFixedTimeId, LinkedFTReqd, Effect::None),
    JV_FLAG(Form::kFtToCurrentMaxId, FTToCurMaxReqd, Effect::None),
    JV_FLAG(Form::kRedLampMonitoringId, RLMReqd, Effect::ReserveState),
    JV_FLAG(Form::kLastLampFailedId, LastRedReqd, Effect::None),
    JV_FLAG(Form::kLampMonitoringId, IntegLMUReqd, Effect::None),
    JV_FLAG(Form::kLondonImuId, IntegOMUReqd, Effect::None),
    JV_FLAG(Form::kFailToHardwareFlashingId, FailToFlashReqd, Effect::FailToFlash),
    JV_FLAG(Form::kDownloadLevel3Id, Level3DownloadReqd, Effect::None),
    JV_FLAG(Form::kExtendAllRedId, ExtendAllRedReqd, Effect::None),
    {Form::kNonUkId, [](const CDSiteData& s) { return s.GetExportConfig(); },
     [](CDSiteData& s, std::uint8_t v) { s.SetExportConfig(v); }, Effect::ExportConfig},
    JV_FLAG(Form::kOnStreetId, OnStreetConfig, Effect::None),
    JV_FLAG(Form::kRedsId, RedCorrespondenceReq, Effect::None),
    JV_FLAG(Form::kAmbersId, AmberCorrespondenceReq, Effect::None),
    JV_FLAG(Form::kSwitchedSignsId, SwitchSignCorrespondenceReq, Effect::None),
    JV_FLAG(Form::kRippleChangeId, RippleChangeReqd, Effect::None),
    JV_FLAG(Form::kPuffinId, PuffinToucanReqd, Effect::None),
    JV_FLAG(Form::kStandaloneManualId, StandaloneManualReqd, Effect::None),
    JV_FLAG(Form::kHolidayClockId, HolidayClockReqd, Effect::None),
    JV_FLAG(Form::kFailToPartTimeId, SWFailFlashingReqd, Effect::ReserveState),
    JV_FLAG(Form::kIgnoreRedsAmbersId, IgnoreRedsAmbersInSWFailFlash, Effect::None),
    JV_FLAG(Form::kLrtId, LRTModeRequired, Effect::None),
};
#undef JV_FLAG

// ---- the mode priority matrix

using Row = Form::Row;

// One line of the matrix. kPriorityRows is indexed directly with Form::Row values, so its entries
// must stand in the order of that enum.
struct PriorityRow {
  int box;
  const char* caption;
  // The middle part of the radio names: "PT" with level 3 gives IDC_PT_3_RADIO.
  const char* prefix;
  // Index 0 is level 1, so level 3 of Part Time is radios[2], id 1016. The ids do not run on
  // evenly and cannot be worked out from the level.
  std::array<int, Form::kLevels> radios;
};

// clang-format off
const PriorityRow kPriorityRows[Form::kRows] = {
    {Form::kPartTimeId, "Part Time", "PT",
     {1008, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1042, 1044, 1105, 1109}},
    {Form::kEmergencyId, "Emergency Vehicles", "EV",
     {1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1043, 1091, 1131, 1186}},
    {Form::kHurryCallId, "Hurry Call", "HC",
     {1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1085, 1102, 1132, 1187}},
    {Form::kLrtId, "LRT", "LRT",
     {1196, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208}},
    {Form::kPriorityVehicleId, "Priority Vehicle", "PR",
     {1136, 1138, 1139, 1140, 1141, 1143, 1144, 1146, 1147, 1248, 1250, 1255, 1257}},
    {Form::kManualControlId, "Manual Control", "SM",
     {1041, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1089, 1117, 1134, 1188}},
    {Form::kManualStepOnId, "Manual Step On", "MS",
     {1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1093, 1127, 1153, 1189}},
    {Form::kSelectedId, "Selected FT or VA or CLF", "SEL",
     {1159, 1161, 1163, 1164, 1165, 1166, 1167, 1168, 1169, 1252, 1253, 1254, 1258}},
    {Form::kUtcId, "UTC", "UTC",
     {1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1092, 1119, 1135, 1190}},
    {Form::kMovaModeId, "MOVA Mode", "MOVA",
     {1170, 1171, 1172, 1173, 1174, 1175, 1176, 1177, 1178, 1179, 1180, 1181, 1191}},
    {Form::kClfNonBaseTimeId, "CLF (Non-Base Time)", "CL_NBT",
     {1113, 1121, 1125, 1129, 1133, 1142, 1145, 1149, 1182, 1183, 1184, 1185, 1192}},
    {Form::kClfBaseTimeId, "CLF (Base Time)", "CL",
     {1111, 1112, 1114, 1115, 1116, 1118, 1120, 1122, 1123, 1126, 1130, 1157, 1193}},
    {Form::kVehicleActuatedId, "Vehicle Actuated", "VA",
     {1148, 1150, 1151, 1152, 1154, 1155, 1156, 1158, 1160, 1249, 1251, 1256, 1259}},
    {Form::kFixedTimeId, "Fixed Time", "FT",
     {1079, 1080, 1081, 1082, 1083, 1084, 1107, 1108, 1110, 1124, 1128, 1162, 1194}},
};
// clang-format on

std::vector<Form::RadioRecord> BuildRadioTable() {
  // Goes row by row and level by level, so the first record is IDC_PT_1_RADIO with id 1008.
  std::vector<Form::RadioRecord> records;
  for (const PriorityRow& row : kPriorityRows)
    for (int level = 1; level <= Form::kLevels; ++level)
      records.push_back({QStringLiteral("IDC_%1_%2_RADIO").arg(QLatin1String(row.prefix)).arg(level),
                         row.radios[static_cast<std::size_t>(level - 1)]});
  // The end mark: FindRadioId stops at the first empty name.
  records.push_back({QString(), 0});
  return records;
}

// The level of each row as the site data stores it; the two CLF rows share one.
struct LevelKey {
  // Pointers to the member functions that read and write a row's level. kCL_NBT has no key:
  // StoredLevels copies the kCL level to it, and SaveFrmData folds it back into kCL before
  // anything is stored.
  Row row;
  std::uint8_t (CDSiteData::*get)() const;
  void (CDSiteData::*set)(std::uint8_t);
};

// StoreLevels writes through this table alone, so a matrix row without a key here is never stored
// under its own name.
const LevelKey kLevelKeys[] = {
    {Form::kPT, &CDSiteData::GetPTPriorityLevel, &CDSiteData::SetPTPriorityLevel},
    {Form::kEV, &CDSiteData::GetEVPriorityLevel, &CDSiteData::SetEVPriorityLevel},
    {Form::kHC, &CDSiteData::GetHCPriorityLevel, &CDSiteData::SetHCPriorityLevel},
    {Form::kLRT, &CDSiteData::GetLRTPriorityLevel, &CDSiteData::SetLRTPriorityLevel},
    {Form::kPR, &CDSiteData::GetBPPriorityLevel, &CDSiteData::SetBPPriorityLevel},
    {Form::kSM, &CDSiteData::GetMCPriorityLevel, &CDSiteData::SetMCPriorityLevel},
    {Form::kMS, &CDSiteData::GetMSOPriorityLevel, &CDSiteData::SetMSOPriorityLevel},
    {Form::kSEL, &CDSiteData::GetSelFTVAPriorityLevel, &CDSiteData::SetSelFTVAPriorityLevel},
    {Form::kUTC, &CDSiteData::GetUTCPriorityLevel, &CDSiteData::SetUTCPriorityLevel},
    {Form::kMOVA, &CDSiteData::GetMOVAPriorityLevel, &CDSiteData::SetMOVAPriorityLevel},
    {Form::kCL, &CDSiteData::GetCLFPriorityLevel, &CDSiteData::SetCLFPriorityLevel},
    {Form::kVA, &CDSiteData::GetVAPriorityLevel, &CDSiteData::SetVAPriorityLevel},
    {Form::kFT, &CDSiteData::GetFTPriorityLevel, &CDSiteData::SetFTPriorityLevel},
};

// ---- template 140, in dialog units

enum class Kind { Group, Label, Check, Radio, Edit, Spin, Button };

// One control to create, placed in dialog units. Id 0 marks labels and frames that the code has no
// need to look up again.
struct TemplateControl {
  Kind kind;
  int id;
  const char* caption;
  int x, y, w, h;
  // Read for a Spin only: the id of the edit box it drives.
  int buddy = 0;
};

// Controls are created in table order, so an edit box must stand before the spin box that names it
// as its buddy. The mode check boxes and their radios are not listed, as BuildTemplate makes them
// from kPriorityRows.
const TemplateControl kTemplate[] = {
    {Kind::Group, CVBaseFrm::kFrameGroupBoxId, "", 2, 2, 594, 342},
    {Kind::Group, Form::kFacilitiesGroupId, "Facilities", 8, 16, 250, 150},
    {Kind::Check, Form::kMasterClockId, "Master Time Clock", 14, 28, 118, 10},
    {Kind::Check, Form::kHolidayClockId, "Holiday Clock", 14, 40, 118, 10},
    {Kind::Check, Form::kFtToCurrentMaxId, "FT To Current MAX", 14, 52, 118, 10},
    {Kind::Check, Form::kLinkedFixedTimeId, "Linked Fixed Time", 14, 64, 118, 10},
    {Kind::Check, Form::kLampMonitoringId, "Lamp Monitoring", 14, 76, 118, 10},
    {Kind::Check, Form::kRedLampMonitoringId, "RED Lamp Monitoring", 14, 88, 118, 10},
    {Kind::Check, Form::kLastLampFailedId, "Last Lamp Failed Monitoring", 14, 148, 150, 10},
    {Kind::Check, Form::kPuffinId, "Pelican/Puffin/Toucan", 14, 100, 118, 10},
    {Kind::Check, Form::kStandaloneManualId, "Standalone Manual", 14, 112, 118, 10},
    {Kind::Check, Form::kExtendAllRedId, "Extend All Red", 14, 124, 118, 10},
    {Kind::Check, Form::kSpeedMeasurementId, "Speed Measurement", 14, 136, 118, 10},
    {Kind::Check, Form::kRippleChangeId, "Ripple Change", 134, 28, 118, 10},
    {Kind::Check, Form::kLondonImuId, "London IMU", 134, 40, 118, 10},
    {Kind::Check, Form::kNonUkId, "Non-UK", 134, 52, 118, 10},
    {Kind::Check, Form::kFailToPartTimeId, "Fail to Part Time", 134, 64, 118, 10},
    {Kind::Check, Form::kFailToHardwareFlashingId, "Fail To Hardware Flashing", 134, 76, 118, 10},
    {Kind::Check, Form::kDownloadLevel3Id, "Download To Level 3", 134, 88, 118, 10},
    {Kind::Check, Form::kOnStreetId, "On Street Configuration", 134, 100, 118, 10},
    {Kind::Group, 0, "", 8, 168, 250, 32},
    {Kind::Check, Form::kSerialUtcId, "Serial/Internal UTMC OTU", 14, 176, 118, 10},
    {Kind::Check, Form::kFreestandingOtuId, "Free-standing OTU", 134, 176, 118, 10},
    {Kind::Check, Form::kIntegralOtuId, "Integral QV27 OTU", 14, 188, 118, 10},
    {Kind::Check, Form::kSerialMovaId, "Serial MOVA", 134, 188, 118, 10},
    {Kind::Group, 0, "Correspondence Monitoring to inc.", 8, 202, 250, 26},
    {Kind::Check, Form::kRedsId, "Reds", 14, 214, 50, 10},
    {Kind::Check, Form::kAmbersId, "Ambers", 70, 214, 50, 10},
    {Kind::Check, Form::kSwitchedSignsId, "Switched Signs", 130, 214, 90, 10},
    {Kind::Check, Form::kIgnoreRedsAmbersId, "Ignore Reds and Ambers during Fail to Part Time", 8, 228, 250,
     10},
    {Kind::Label, 0, "Starting Intergreen", 8, 246, 90, 12},
    {Kind::Edit, Form::kStartingIntergreenId, "", 100, 246, 30, 12},
    {Kind::Group, 0, "Flash Rate (ms)", 8, 262, 250, 30},
    {Kind::Label, 0, "Off", 14, 277, 16, 10},
    {Kind::Edit, Form::kFlashOffId, "", 32, 275, 34, 12},
    {Kind::Spin, Form::kFlashOffSpinId, "", 66, 275, 10, 12, Form::kFlashOffId},
    {Kind::Label, 0, "On", 96, 277, 16, 10},
    {Kind::Edit, Form::kFlashOnId, "", 114, 275, 34, 12},
    {Kind::Spin, Form::kFlashOnSpinId, "", 148, 275, 10, 12, Form::kFlashOnId},
    {Kind::Group, 0, "Configuration Complexity", 8, 296, 250, 28},
    {Kind::Radio, Form::kLowId, "Low", 14, 309, 44, 10},
    {Kind::Radio, Form::kMediumId, "Medium", 60, 309, 50, 10},
    {Kind::Radio, Form::kHighId, "High", 114, 309, 40, 10},
    {Kind::Radio, Form::kMaximumId, "Maximum", 158, 309, 56, 10},
    {Kind::Group, Form::kModePriorityGroupId, "Mode Priority", 262, 16, 330, 250},
    {Kind::Edit, Form::kDefaultsFileId, "", 262, 274, 330, 12},
    {Kind::Button, Form::kDefaultsButtonId, "Default PROM data file", 262, 290, 100, 14},
};

// The matrix grid in dialog units. Row r lies at 42 + 16r and level n at 390 + 15(n - 1), so the
// UTC row (r = 8) is at y 170 and its level 5 at x 450. More rows or levels must still fit the
// Mode Priority frame, which ends at x 592 and y 266.
constexpr int kRowTop = 42;
constexpr int kRowHeight = 16;
constexpr int kFirstRadioX = 390;
constexpr int kRadioStep = 15;

// Creates one control of the given kind. The caption is ignored for edit and spin boxes, and the
// buddy for all kinds but Spin.
void Place(CVBaseFrm& form, Kind kind, int id, const QString& caption, const QRect& place, int buddy = 0) {
  switch (kind) {
    case Kind::Group: AddGroup(form, id, caption, place); return;
    case Kind::Label: AddLabel(form, id, caption, place); return;
    case Kind::Check: AddCheck(form, id, caption, place); return;
    case Kind::Radio: AddRadio(form, id, caption, place); return;
    case Kind::Edit: AddEdit(form, id, place); return;
    case Kind::Spin: {
      UpDownControl* spin = AddUpDown(form, id, place);
      // The edit box is looked up at once, so it has to be in the form already.
      spin->SetBuddy(ControlId::Find<QLineEdit>(&form, buddy));
      spin->SetRange(kFlashLow, kFlashHigh);
      spin->SetStep(kFlashStep);
      spin->SetWrap(false);
      return;
    }
    // Qt lets an auto-default button in a dialog answer the Enter key; with that off, Enter
    // pressed in another control does not open the file choice.
    case Kind::Button: AddButton(form, id, caption, place)->setAutoDefault(false); return;
  }
}

// Handed to the base class as the builder of the form. It is given only a CVBaseFrm, so it works
// with the constants of this class and not with its members. The constructor body looks the
// controls up by id and depends on their being there.
void BuildTemplate(CVBaseFrm& form) {
  for (const TemplateControl& c : kTemplate)
    Place(form, c.kind, c.id, QObject::tr(c.caption), FromDialogUnits(c.x, c.y, c.w, c.h), c.buddy);
  // The column headings, 12 units above the first row. The level counts from 1 here but from 0 in
  // the radio loop below, hence the different sums for x.
  for (int level = 1; level <= Form::kLevels; ++level)
    Place(form, Kind::Label, 0, QString::number(level),
          FromDialogUnits(kFirstRadioX + (level - 1) * kRadioStep, kRowTop - 12, 12, 10));
  // The check box of a mode and its radios come from the same table entry, which keeps them on one
  // line.
  for (int r = 0; r < Form::kRows; ++r) {
    const PriorityRow& row = kPriorityRows[r];
    const int y = kRowTop + r * kRowHeight;
    Place(form, Kind::Check, row.box, QObject::tr(row.caption), FromDialogUnits(268, y, 118, 10));
    for (int level = 0; level < Form::kLevels; ++level)
      Place(form, Kind::Radio, row.radios[static_cast<std::size_t>(level)], QString(),
            FromDialogUnits(kFirstRadioX + level * kRadioStep, y, 12, 10));
  }
  // Allows an empty box or up to three digits, so 0 to 999 can be typed; the narrower limits are
  // checked when saving.
  if (auto* edit = ControlId::Find<QLineEdit>(&form, Form::kStartingIntergreenId))
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
  // Flash times change through the spin boxes and the file name through its button, so typing is
  // barred.
  for (int id : {Form::kFlashOffId, Form::kFlashOnId, Form::kDefaultsFileId})
    if (auto* edit = ControlId::Find<QLineEdit>(&form, id)) edit->setReadOnly(true);
  // Shown for the record: the manual control, vehicle actuated and fixed time rows.
  for (int id : {Form::kSelectedId, Form::kVehicleActuatedId, Form::kFixedTimeId})
    if (QWidget* box = ControlId::Find<QWidget>(&form, id)) box->setEnabled(false);
  form.resize(FromDialogUnits(0, 0, 598, 348).size());
}

// Shared by all forms of this class. The reader is called only while a form is being constructed,
// so it must be set before that; the calls below are looked up during a save.
std::function<int()> g_stealthReader;
Form::IoCalls g_ioCalls;

const CDConfigGeneral* General() { return CDConfigGeneral::GetPointer(); }

// The plain negation of FirmwareAtLeast: whatever makes that call answer false counts as below the
// issue, and the rules then take the facility away.
bool BelowKX512(unsigned issue) { return !FirmwareAtLeast(CDConfigGeneral::kPartKX512, issue); }
bool Below47514(unsigned issue) { return !FirmwareAtLeast(CDConfigGeneral::kPart47514, issue); }

}  // namespace

// ---------------------------------------------------------------- tables

std::span<const CVModesAndFacilities::RadioRecord> CVModesAndFacilities::RadioTable() {
  // Built on the first call and kept for the life of the program, so the span handed out stays
  // valid.
  static const std::vector<RadioRecord> records = BuildRadioTable();
  return records;
}

// Searches from the start and gives 0 for an unknown name. An empty name also gives 0, as the end
// mark is tested before the names are compared.
int CVModesAndFacilities::FindRadioId(const QString& name) {
  for (const RadioRecord& record : RadioTable()) {
    if (record.name.isEmpty()) break;
    if (record.name == name) return record.id;
  }
  return 0;
}

// Builds the name and looks it up. The row is checked because it indexes an array; the level needs
// no check, since level 0 makes IDC_PT_0_RADIO, which is not in the table, and the result is 0.
int CVModesAndFacilities::RadioId(Row row, int level) {
  if (row < 0 || row >= kRows) return 0;
  return FindRadioId(
      QStringLiteral("IDC_%1_%2_RADIO").arg(QLatin1String(kPriorityRows[row].prefix)).arg(level));
}

// ---------------------------------------------------------------- construction

CVModesAndFacilities::CVModesAndFacilities() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // All flags are created before their addresses go to m_exchange. Entries must not be erased
  // afterwards, and a new box needs its entry here to be exchanged at all.
  for (const FlagRow& row : kFlagRows) m_flags[row.id] = false;
  for (int id : {kSelectedId, kVehicleActuatedId, kFixedTimeId}) m_flags[id] = false;
  // These two boxes are shown ticked and disabled. LoadFlags leaves them alone, so the value given
  // here is the one displayed.
  m_flags[kVehicleActuatedId] = true;
  m_flags[kFixedTimeId] = true;
  for (auto& [id, flag] : m_flags) m_exchange.Add(id, ExchangeKind::Check, &flag);
  // IntOrBlank lets a number box be empty; its field then holds the largest int instead of a
  // number typed.
  m_exchange.Add(kStartingIntergreenId, ExchangeKind::IntOrBlank, &m_nStartingIG)
      .Add(kFlashOffId, ExchangeKind::IntOrBlank, &m_nFlashOff)
      .Add(kFlashOnId, ExchangeKind::IntOrBlank, &m_nFlashOn)
      .Add(kDefaultsFileId, ExchangeKind::Text, &m_strDefaultsFile);

  // A group for each row lets one level be ticked per mode. Without groups Qt would treat radio
  // buttons with the same parent as one set, and ticking a level in one row would clear the
  // others. Two rows may still show the same level; CheckLevels deals with that at the save.
  for (int r = 0; r < kRows; ++r) {
    auto* group = new QButtonGroup(this);
    for (int id : kPriorityRows[r].radios)
      if (auto* radio = ControlId::Find<QRadioButton>(this, id)) group->addButton(radio);
    m_rowGroups[static_cast<std::size_t>(r)] = group;
  }
  // Kept apart from the matrix groups for the same reason: choosing a complexity must not clear a
  // level.
  m_complexityGroup = new QButtonGroup(this);
  for (int id : {kLowId, kMediumId, kHighId, kMaximumId})
    if (auto* radio = ControlId::Find<QRadioButton>(this, id)) m_complexityGroup->addButton(radio);

  // Qt sends clicked for a user's action but not for setChecked, so the rules can tick and clear
  // boxes without coming back into OnCheckBox.
  for (auto& [id, flag] : m_flags) {
    auto* box = ControlId::Find<QCheckBox>(this, id);
    if (!box) continue;
    // A copy for the lambda, which is called long after this pass of the loop.
    const int boxId = id;
    ConnectSlot(box, &QCheckBox::clicked, "CVModesAndFacilities::OnCheckBox",
                [this, boxId] { OnCheckBox(boxId); });
  }
  if (auto* button = ControlId::Find<QPushButton>(this, kDefaultsButtonId))
    ConnectSlot(button, &QPushButton::clicked, "CVModesAndFacilities::OnDefaultFileButton",
                [this] { OnDefaultFileButton(); });
  // The box appears only when a reader is set and answers 1. Hidden or not, its flag is loaded,
  // read back and saved like the others.
  ShowItem(kOnStreetId, g_stealthReader && g_stealthReader() == 1);
}

CVModesAndFacilities::~CVModesAndFacilities() = default;

// Has no effect on a form already constructed.
void CVModesAndFacilities::SetStealthReader(std::function<int()> reader) {
  g_stealthReader = std::move(reader);
}
// A call left empty falls back to the CDInputsOutputs object when the flags are stored.
void CVModesAndFacilities::SetIoCalls(IoCalls calls) { g_ioCalls = std::move(calls); }

// ---------------------------------------------------------------- controls

bool& CVModesAndFacilities::Flag(int id) { return m_flags[id]; }

// The cast is needed because Find takes a form that is not const; nothing is changed. A control
// that does not exist reads as not ticked.
bool CVModesAndFacilities::IsChecked(int id) const {
  const auto* button = ControlId::Find<QAbstractButton>(const_cast<CVModesAndFacilities*>(this), id);
  return button && button->isChecked();
}

// Changes flag and box together. Writing through Flag() alone leaves the box behind until
// ShowFlags runs.
void CVModesAndFacilities::SetChecked(int id, bool on) {
  Flag(id) = on;
  if (auto* button = ControlId::Find<QAbstractButton>(this, id)) button->setChecked(on);
}

// Overwrites each flag with the state of its box, so a change made through Flag() and not yet
// shown is lost here.
void CVModesAndFacilities::ReadFlags() {
  for (auto& [id, flag] : m_flags) flag = IsChecked(id);
}

// Also shows the ticks of disabled boxes, which the rules rely on when they set a box and lock it.
void CVModesAndFacilities::ShowFlags() {
  for (auto& [id, flag] : m_flags)
    if (auto* button = ControlId::Find<QAbstractButton>(this, id)) button->setChecked(flag);
}

// Adds an id once, however often the rules ask for it. The callers run ApplyQuietInitialisation
// after they have finished changing the list.
void CVModesAndFacilities::AddQuiet(int id) {
  if (!m_quietInitIds.contains(id)) m_quietInitIds.append(id);
}

void CVModesAndFacilities::RemoveQuiet(int id) { m_quietInitIds.removeAll(id); }

// An exclusive button group does not let its ticked button be cleared, so the group is opened for
// the moment of clearing and closed again.
void CVModesAndFacilities::ClearRow(Row row) {
  QButtonGroup* group = m_rowGroups[static_cast<std::size_t>(row)];
  group->setExclusive(false);
  for (QAbstractButton* radio : group->buttons()) radio->setChecked(false);
  group->setExclusive(true);
}

// Clears each row before ticking. Level 0, or a number beyond the columns, finds no radio and
// leaves the row empty.
void CVModesAndFacilities::ShowLevels(const std::array<int, kRows>& levels) {
  for (int r = 0; r < kRows; ++r) {
    ClearRow(static_cast<Row>(r));
    if (auto* radio = ControlId::Find<QRadioButton>(this, RadioId(static_cast<Row>(r), levels[r])))
      radio->setChecked(true);
  }
}

// The reverse of ShowLevels: with radio 1016 ticked in the Part Time row, n is 2 and the level is
// 3. A row with nothing ticked gives 0.
int CVModesAndFacilities::ShownLevel(Row row) const {
  const std::array<int, kLevels>& radios = kPriorityRows[row].radios;
  int level = 0;
  for (int n = 0; n < kLevels; ++n)
    if (IsChecked(radios[static_cast<std::size_t>(n)])) level = n + 1;
  return level;
}

// Gives a level for each row, all 0 when there is no site data.
std::array<int, CVModesAndFacilities::kRows> CVModesAndFacilities::StoredLevels() const {
  std::array<int, kRows> levels{};
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return levels;
  for (const LevelKey& key : kLevelKeys) levels[key.row] = (site->*key.get)();
  // Both CLF rows show the one CLF level.
  levels[kCL_NBT] = levels[kCL];
  return levels;
}

// ---------------------------------------------------------------- loading

void CVModesAndFacilities::LoadFlags() {
  // Reads the stored flags into m_flags without touching the boxes; ShowFlags or UpdateData(false)
  // has to follow. Callers make sure first that the site data exists.
  const CDSiteData* site = CDSiteData::GetPointer();
  for (const FlagRow& row : kFlagRows) Flag(row.id) = (row.get)(*site) != 0;
  // The Selected box mirrors Manual Control, though its row has a level of its own.
  Flag(kSelectedId) = Flag(kManualControlId);
  // Kept apart from the Vehicle Actuated box, which is ticked for show: this value decides whether
  // that row is open.
  m_bVaRequired = site->GetVAReqd() != 0;
}

// Fills the form in a fixed order: fields, controls, levels, then the rules. The three data
// objects are checked before a field or control is changed, so a failed load leaves the form as it
// was.
void CVModesAndFacilities::LoadFrmData() {
  CDSiteData* site = CDSiteData::GetPointer();
  if (!site) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDSiteData object in CVModesAndFacilities::LoadFrmData"));
    return;
  }
  const CDPhaseCom* phaseCom = CDPhaseCom::GetPointer();
  if (!phaseCom) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhaseCom object in CVModesAndFacilities::LoadFrmData"));
    return;
  }
  if (!CDInputsOutputs::GetPointer()) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDInputsOutputs object in CVModesAndFacilities::LoadFrmData"));
    return;
  }
  LoadFlags();
  m_nFlashOff = site->GetFlashOffTime();
  m_nFlashOn = site->GetFlashOnTime();
  m_nStartingIG = phaseCom->GetStartingIG();
  m_strDefaultsFile = site->GetDefaultsFile();
  m_nComplexity = site->GetComplexity();
  // The boxes must show the flags before the rules run, because ApplyRowRule reads the flags back
  // from them.
  UpdateData(false);
  ShowLevels(StoredLevels());
  const int complexityIds[] = {kLowId, kMediumId, kHighId, kMaximumId};
  // A stored number outside 0 to 3 ticks nothing. As long as the user picks nothing, the save
  // finds no radio ticked and keeps that number.
  if (m_nComplexity >= 0 && m_nComplexity < 4)
    if (auto* radio = ControlId::Find<QRadioButton>(this, complexityIds[m_nComplexity]))
      radio->setChecked(true);

  const CDConfigGeneral* general = General();
  // Two ways to have last red monitoring: a MURV with KX512 firmware of issue 28 or later, or a
  // Pelko with 47514 firmware of issue 6 or later. The click rules use the result too.
  m_bLastRedPossible =
      general && ((general->IsMurv() && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 28)) ||
                  (general->IsAnyPelko() && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 6)));

  // These three join the list before the rules, which may take them off again. The boxes further
  // down join after the rules, and only if still enabled.
  for (int id : {kRedLampMonitoringId, kLinkedFixedTimeId, kExtendAllRedId}) AddQuiet(id);
  // The pedestrian settings come first because the facility rules act on the flags they set.
  if (HasOptionP()) ApplyPedestrianKit();
  ApplyFacilityRules();
  ApplyRowRule();
  // A box a rule has disabled stays so: only the boxes still open join the list.
  for (int id :
       {kSpeedMeasurementId, kFailToHardwareFlashingId, kRippleChangeId, kFailToPartTimeId, kDefaultsButtonId,
        kRedsId, kAmbersId, kSwitchedSignsId, kIgnoreRedsAmbersId, kFlashOffId, kFlashOnId, kNonUkId})
    if (QWidget* control = Control(id); control && control->isEnabled()) AddQuiet(id);
  ApplyQuietInitialisation();
  // Remembers which boxes are open once the rules have run, together with the quiet list, so that
  // Undo can return to this state without running the rules again.
  m_loadedEnabled.clear();
  for (const auto& [id, flag] : m_flags)
    if (const QWidget* control = Control(id)) m_loadedEnabled[id] = control->isEnabled();
  m_loadedQuietIds = m_quietInitIds;
}

// Applied when option P is present. It closes the facilities that are not offered there and
// settles lamp monitoring, changing flags as well as boxes, so the next save stores what was
// ticked here.
void CVModesAndFacilities::ApplyPedestrianKit() {
  for (int id : {kHurryCallId, kPriorityVehicleId, kEmergencyId, kLinkedFixedTimeId, kFtToCurrentMaxId,
                 kDownloadLevel3Id, kExtendAllRedId, kManualStepOnId})
    DisableItem(id);
  RemoveQuiet(kLinkedFixedTimeId);
  RemoveQuiet(kExtendAllRedId);
  // Red lamp monitoring is open to choice only in a non-UK configuration that can have last red
  // monitoring.
  if (!Flag(kNonUkId) || !m_bLastRedPossible) {
    DisableItem(kRedLampMonitoringId);
    RemoveQuiet(kRedLampMonitoringId);
  }
  // One of the two kinds of red monitoring is on after this: last lamp failed if it was stored,
  // otherwise red lamp monitoring is ticked.
  if (Flag(kLastLampFailedId)) {
    DisableItem(kRedLampMonitoringId);
    RemoveQuiet(kRedLampMonitoringId);
  } else {
    SetChecked(kRedLampMonitoringId, true);
  }
  // Ticked and locked in either case.
  SetChecked(kLampMonitoringId, true);
  DisableItem(kLampMonitoringId);
}

// Brings the boxes into line with the firmware, the controller type and each other after loading.
// Some rules only disable a box and keep its tick, others clear it as well; a cleared box is
// stored as off by the next save.
void CVModesAndFacilities::ApplyFacilityRules() {
  if (BelowKX512(5)) {
    DisableItem(kRippleChangeId);
    RemoveQuiet(kRippleChangeId);
  }
  if (BelowKX512(6)) {
    SetChecked(kPuffinId, false);
    DisableItem(kPuffinId);
    DisableItem(kStandaloneManualId);
  }
  // Standalone manual excludes Manual Control and Manual Step On, as in OnCheckBox.
  if (Flag(kStandaloneManualId)) {
    DisableItem(kManualControlId);
    DisableItem(kManualStepOnId);
  }
  if (Flag(kRedLampMonitoringId)) DisableItem(kLampMonitoringId);
  // Fail to part time is offered from KX512 issue 9. When ticked it needs Part Time, so that box
  // is ticked and locked, and the choice to ignore reds and ambers opens.
  if (!BelowKX512(9)) {
    if (Flag(kFailToPartTimeId)) {
      SetChecked(kPartTimeId, true);
      DisableItem(kPartTimeId);
      EnableItem(kIgnoreRedsAmbersId);
      AddQuiet(kIgnoreRedsAmbersId);
    } else {
      DisableItem(kIgnoreRedsAmbersId);
      RemoveQuiet(kIgnoreRedsAmbersId);
    }
  } else {
    SetChecked(kHolidayClockId, false);
    DisableItem(kHolidayClockId);
    for (int id : {kFailToPartTimeId, kIgnoreRedsAmbersId}) {
      DisableItem(id);
      RemoveQuiet(id);
    }
  }
  // The holiday clock and both CLF modes need the master clock, so it is ticked and cannot be
  // taken away while one of them is on.
  if (Flag(kHolidayClockId) || Flag(kClfBaseTimeId) || Flag(kClfNonBaseTimeId)) {
    SetChecked(kMasterClockId, true);
    DisableItem(kMasterClockId);
  }
  const CDConfigGeneral* general = General();
  if ((general && general->IsAnyPelko()) || BelowKX512(18)) DisableItem(kLondonImuId);
  // Clearing comes before the exclusion below, so a tick that is not possible here does not close
  // red lamp monitoring.
  if (!Flag(kNonUkId) || !m_bLastRedPossible) {
    SetChecked(kLastLampFailedId, false);
    DisableItem(kLastLampFailedId);
  }
  // Red lamp and last lamp failed monitoring exclude each other: the one ticked closes the other.
  if (m_bLastRedPossible) {
    if (Flag(kLastLampFailedId)) {
      DisableItem(kRedLampMonitoringId);
      RemoveQuiet(kRedLampMonitoringId);
    } else if (Flag(kRedLampMonitoringId)) {
      DisableItem(kLastLampFailedId);
    }
  }
  ApplyUtcRules();
  const CDSiteData* site = CDSiteData::GetPointer();
  const bool kelmoElv = general && general->IsKelmoElv();
  if (kelmoElv) SetChecked(kFailToHardwareFlashingId, false);
  // On a Kelmo ELV the flag has just been cleared; without automatic allocation the box is only
  // closed and keeps its tick.
  if ((site && site->GetAutomaticAllocation() == 0) || kelmoElv) {
    DisableItem(kFailToHardwareFlashingId);
    RemoveQuiet(kFailToHardwareFlashingId);
  }
  if (Below47514(1)) {
    SetChecked(kLrtId, false);
    DisableItem(kLrtId);
  }
}

// Settles the UTC, OTU and MOVA boxes from the flags. Callers may change flags through Flag()
// beforehand, as ShowFlags at the end brings the boxes into line. It runs after loading and after
// clicks on these boxes.
void CVModesAndFacilities::ApplyUtcRules() {
  if (!Flag(kUtcId)) {
    EnableItem(kFreestandingOtuId);
    EnableItem(kSerialUtcId);
  }
  const CDConfigGeneral* general = General();
  // The integral OTU is offered unless the controller is a Pelko or UTC is already served by a
  // free-standing OTU. With both UTC and the free-standing OTU ticked, the box is closed.
  const bool integral = general && !general->IsAnyPelko() && !(Flag(kUtcId) && Flag(kFreestandingOtuId));
  if (integral)
    EnableItem(kIntegralOtuId);
  else
    DisableItem(kIntegralOtuId);
  // Serial MOVA, serial UTC and MOVA mode need KX512 issue 14 and are cleared below it.
  if (BelowKX512(14)) {
    for (int id : {kSerialMovaId, kSerialUtcId, kMovaModeId}) {
      Flag(id) = false;
      DisableItem(id);
    }
  } else {
    // Serial MOVA brings serial UTC with it, so that box is locked while serial MOVA is on.
    Flag(kSerialMovaId) ? DisableItem(kSerialUtcId) : EnableItem(kSerialUtcId);
    if (!Below47514(1)) {
      // MOVA mode and serial MOVA close each other. OnCheckBox clears serial MOVA before coming
      // here with MOVA mode ticked; with both flags set, both boxes would be closed and neither
      // could be unticked.
      Flag(kSerialMovaId) ? DisableItem(kMovaModeId) : EnableItem(kMovaModeId);
      Flag(kMovaModeId) ? DisableItem(kSerialMovaId) : EnableItem(kSerialMovaId);
    } else {
      Flag(kMovaModeId) = false;
      DisableItem(kMovaModeId);
    }
  }
  // Must come after the enabling at the top, which would otherwise reopen the free-standing OTU
  // beside an integral one.
  if (Flag(kIntegralOtuId)) DisableItem(kFreestandingOtuId);
  // Only a message: both flags stay set. It can appear on loading as well as after a click.
  if (Flag(kIntegralOtuId) && Flag(kLondonImuId)) ShowUserMessage(kImuAndIntegralOtu);
  ShowFlags();
}

// Opens or closes the radios of each row according to its mode. It starts from the boxes, so
// changed flags have to be shown first.
void CVModesAndFacilities::ApplyRowRule() {
  ReadFlags();
  for (int r = 0; r < kRows; ++r) {
    bool enabled = true;
    switch (r) {
      // The Selected row follows Manual Control, the box that its own tick copies.
      case kSEL: enabled = Flag(kManualControlId); break;
      case kVA: enabled = m_bVaRequired; break;
      case kFT: enabled = true; break;
      default: enabled = Flag(kPriorityRows[r].box); break;
    }
    // A closed row loses its level, which a save then stores as 0. Ticking the mode again opens an
    // empty row, and the level has to be chosen anew.
    if (!enabled) ClearRow(static_cast<Row>(r));
    for (QAbstractButton* radio : m_rowGroups[static_cast<std::size_t>(r)]->buttons())
      radio->setEnabled(enabled);
  }
}

// ---------------------------------------------------------------- the boxes

void CVModesAndFacilities::OnCheckBox(int id) {
  // The box has already changed when the click arrives, so reading the flags gives the new state.
  // Each case then adjusts the boxes that depend on it and says whether the matrix rows or the
  // quiet list need another pass.
  ReadFlags();
  const bool on = Flag(id);
  const bool lastRedOffered = Flag(kNonUkId) && m_bLastRedPossible;
  bool quietTouched = false;
  bool rowRule = true;
  switch (id) {
    // Keeps the Selected box in step; its row opens or closes in ApplyRowRule below.
    case kManualControlId: SetChecked(kSelectedId, on); break;
    case kClfBaseTimeId:
    case kClfNonBaseTimeId:
      // The two CLF modes exclude each other, so the other box is cleared.
      SetChecked(id == kClfBaseTimeId ? kClfNonBaseTimeId : kClfBaseTimeId, false);
      if (on) {
        SetChecked(kMasterClockId, true);
        DisableItem(kMasterClockId);
      } else if (!Flag(kHolidayClockId)) {
        EnableItem(kMasterClockId);
      }
      break;
    case kHolidayClockId:
      if (on) {
        SetChecked(kMasterClockId, true);
        DisableItem(kMasterClockId);
      } else {
        // The same test from the other side: a CLF mode still holds the clock. Unticking the
        // holiday clock changes no mode, so the matrix is left alone.
        if (!Flag(kClfBaseTimeId) && !Flag(kClfNonBaseTimeId)) EnableItem(kMasterClockId);
        rowRule = false;
      }
      break;
    case kUtcId:
      // Without UTC its four carriers go too. Only the flags change here; ApplyUtcRules shows
      // them.
      if (!on)
        for (int otu : {kIntegralOtuId, kFreestandingOtuId, kSerialMovaId, kSerialUtcId}) Flag(otu) = false;
      ApplyUtcRules();
      break;
    case kIntegralOtuId:
    case kFreestandingOtuId:
      // Either OTU brings UTC with it and replaces the other one. Unticking it leaves UTC on.
      if (on) {
        Flag(kUtcId) = true;
        Flag(id == kIntegralOtuId ? kFreestandingOtuId : kIntegralOtuId) = false;
      }
      ApplyUtcRules();
      break;
    case kSerialMovaId:
      // Ticks UTC and serial UTC along with serial MOVA. Unticking serial MOVA leaves both set,
      // but ApplyUtcRules opens the serial UTC box again.
      if (on) {
        Flag(kUtcId) = true;
        Flag(kSerialUtcId) = true;
      }
      ApplyUtcRules();
      break;
    case kSerialUtcId:
      if (on) Flag(kUtcId) = true;
      ApplyUtcRules();
      break;
    case kMovaModeId:
      if (on) Flag(kSerialMovaId) = false;
      ApplyUtcRules();
      break;
    case kLondonImuId:
      if (on && Flag(kIntegralOtuId)) ShowUserMessage(kImuAndIntegralOtu);
      break;
    case kFtToCurrentMaxId:
    case kLinkedFixedTimeId:
      // Below 47514 issue 1 the two fixed time choices exclude each other; from that issue on both
      // may be ticked.
      if (Below47514(1) && on)
        SetChecked(id == kFtToCurrentMaxId ? kLinkedFixedTimeId : kFtToCurrentMaxId, false);
      rowRule = Below47514(1);
      break;
    case kStandaloneManualId:
      for (int manual : {kManualControlId, kManualStepOnId}) {
        if (on) {
          SetChecked(manual, false);
          DisableItem(manual);
        } else {
          EnableItem(manual);
        }
      }
      if (on) SetChecked(kSelectedId, false);
      // Ticking clears two modes whose rows must close. Unticking only reopens their boxes, still
      // unticked, so no row changes.
      rowRule = on;
      break;
    case kFailToPartTimeId:
      quietTouched = true;
      if (on) {
        SetChecked(kPartTimeId, true);
        DisableItem(kPartTimeId);
        EnableItem(kIgnoreRedsAmbersId);
        AddQuiet(kIgnoreRedsAmbersId);
      } else {
        // Part Time keeps its tick and can now be unticked by hand, so its row and level stay as
        // they are.
        EnableItem(kPartTimeId);
        DisableItem(kIgnoreRedsAmbersId);
        RemoveQuiet(kIgnoreRedsAmbersId);
        rowRule = false;
      }
      break;
    case kRedLampMonitoringId:
      // Red lamp monitoring needs lamp monitoring, which is ticked and locked, and it replaces
      // last lamp failed monitoring.
      if (on) {
        SetChecked(kLampMonitoringId, true);
        DisableItem(kLampMonitoringId);
        SetChecked(kLastLampFailedId, false);
        DisableItem(kLastLampFailedId);
      } else {
        if (lastRedOffered) EnableItem(kLastLampFailedId);
        // With option P lamp monitoring stays locked, as ApplyPedestrianKit left it.
        if (!HasOptionP()) EnableItem(kLampMonitoringId);
      }
      rowRule = false;
      break;
    case kLastLampFailedId:
      quietTouched = true;
      // Last lamp failed also ticks lamp monitoring but does not lock it; unticking lamp
      // monitoring takes this box with it.
      if (on) {
        SetChecked(kLampMonitoringId, true);
        SetChecked(kRedLampMonitoringId, false);
        DisableItem(kRedLampMonitoringId);
        RemoveQuiet(kRedLampMonitoringId);
      } else {
        EnableItem(kRedLampMonitoringId);
        AddQuiet(kRedLampMonitoringId);
      }
      rowRule = false;
      break;
    case kLampMonitoringId:
      // Both kinds of red monitoring depend on lamp monitoring, so they are cleared with it.
      // Ticking it needs no further step.
      if (!on) {
        quietTouched = true;
        SetChecked(kRedLampMonitoringId, false);
        SetChecked(kLastLampFailedId, false);
        EnableItem(kRedLampMonitoringId);
        AddQuiet(kRedLampMonitoringId);
        if (lastRedOffered) EnableItem(kLastLampFailedId);
      }
      rowRule = false;
      break;
    case kNonUkId:
      quietTouched = true;
      if (on) {
        // Going non-UK opens the choice between the two kinds of red monitoring, provided the
        // firmware can do last red. Without option P, last lamp failed opens only while red lamp
        // monitoring is off.
        if (HasOptionP() && m_bLastRedPossible) {
          EnableItem(kRedLampMonitoringId);
          AddQuiet(kRedLampMonitoringId);
        } else if (!Flag(kRedLampMonitoringId) && m_bLastRedPossible) {
          EnableItem(kLastLampFailedId);
        }
      } else {
        SetChecked(kLastLampFailedId, false);
        DisableItem(kLastLampFailedId);
        // Opened first and closed again below for option P, where red lamp monitoring is
        // compulsory in a UK configuration; the later calls win.
        EnableItem(kRedLampMonitoringId);
        AddQuiet(kRedLampMonitoringId);
        if (HasOptionP()) {
          SetChecked(kRedLampMonitoringId, true);
          DisableItem(kRedLampMonitoringId);
          RemoveQuiet(kRedLampMonitoringId);
        }
      }
      rowRule = false;
      break;
    // Plain modes: nothing but their own matrix row depends on them.
    case kPartTimeId:
    case kEmergencyId:
    case kHurryCallId:
    case kManualStepOnId:
    case kPriorityVehicleId:
    case kLrtId: break;
    default: rowRule = false; break;
  }
  // Must run before ApplyRowRule, which reads the boxes and would drop flags changed only through
  // Flag().
  ShowFlags();
  if (rowRule) ApplyRowRule();
  if (quietTouched) ApplyQuietInitialisation();
}

// Lets the user pick the defaults file. The site data is not touched until the save.
void CVModesAndFacilities::OnDefaultFileButton() {
  FileDialogRequest request;
  request.title = LoadText(kDefaultsTitle);
  request.folder = CDToolOptions::GetInstance()->GetWorkingPath();
  request.filter = LoadText(kDefaultsFilter) + QStringLiteral(" (*.QDF *.qdf)");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  // Nothing was chosen, so the present name stays.
  if (chosen.isEmpty()) return;
  const QFileInfo file(chosen.front());
  // A file of that name in the working folder is stored by its name alone.
  const QFileInfo inWorking(QDir(request.folder).filePath(file.fileName()));
  m_strDefaultsFile = !request.folder.isEmpty() && inWorking.isFile() ? file.fileName() : chosen.front();
  // The box has to show the name as well, because UpdateData(true) reads the field back from it
  // when saving.
  SetControlText(Control(kDefaultsFileId), m_strDefaultsFile);
}

// ---------------------------------------------------------------- saving

void CVModesAndFacilities::CheckLevels(const std::array<int, kRows>& levels) {
  using namespace SiteDataRanges;
  // The row of each mode, in the order the modes claim their level; the CLF
  // level counts for either CLF box.
  const struct {
    Row row;
    // Whether the mode takes part. Vehicle Actuated uses m_bVaRequired, as the row rule does, and
    // Fixed Time is always on.
    bool on;
  } modes[kPriorityModes] = {{kPT, Flag(kPartTimeId)},
                             {kEV, Flag(kEmergencyId)},
                             {kHC, Flag(kHurryCallId)},
                             {kSM, Flag(kManualControlId)},
                             {kUTC, Flag(kUtcId)},
                             {kMOVA, Flag(kMovaModeId)},
                             {kMS, Flag(kManualStepOnId)},
                             {kSEL, Flag(kManualControlId)},
                             {kCL, Flag(kClfBaseTimeId) || Flag(kClfNonBaseTimeId)},
                             {kPR, Flag(kPriorityVehicleId)},
                             {kVA, m_bVaRequired},
                             {kLRT, Flag(kLrtId)},
                             {kFT, true}};
  // The checks come back in the order of the modes above, and kPriorityModeNameIds is read with
  // the same index. A change of order there has to be made in both, or messages name the wrong
  // mode.
  std::array<ModeLevel, kPriorityModes> modeLevels{};
  for (std::size_t m = 0; m < modeLevels.size(); ++m) modeLevels[m] = {modes[m].on, levels[modes[m].row]};
  const auto checks = CheckPriorityLevels(modeLevels);
  StringTable& texts = StringTable::Instance();
  for (std::size_t m = 0; m < checks.size(); ++m) {
    const QString name = LoadText(kPriorityModeNameIds[m]);
    if (checks[m] == LevelCheck::kNotSet)
      AddErrorLine(texts.Format(kLevelNotSet, {name}));
    else if (checks[m] == LevelCheck::kTaken)
      AddErrorLine(texts.Format(kLevelTaken, {name, modeLevels[m].level}));
  }
}

// Works in two halves: first the checks, which collect their error lines so that the user sees
// them together, then the storing. Nothing reaches the site data before FinishValidation agrees,
// and false means that nothing was stored.
bool CVModesAndFacilities::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  const int complexityIds[] = {kLowId, kMediumId, kHighId, kMaximumId};
  // With no radio ticked the loaded complexity is kept.
  for (int n = 0; n < 4; ++n)
    if (IsChecked(complexityIds[n])) m_nComplexity = n;

  std::array<int, kRows> levels{};
  for (int r = 0; r < kRows; ++r) levels[r] = ShownLevel(static_cast<Row>(r));
  // The site data has one CLF level, so the row of the ticked box supplies it: with only the
  // non-base time box on and its row at 4, kCL becomes 4. With neither on, both rows are empty and
  // it is 0.
  levels[kCL] = Flag(kClfBaseTimeId) ? levels[kCL] : levels[kCL_NBT];
  CheckLevels(levels);

  // A blank box holds the largest int: above any limit.
  if (const CDPhaseCom* phaseCom = CDPhaseCom::GetPointer();
      phaseCom && m_nStartingIG > 0 && !phaseCom->StartingIGRange().Allows(m_nStartingIG)) {
    // Reached for values above 0 only: 0 skips the range check and can be stored.
    const ValueRange range = phaseCom->StartingIGRange();
    AddErrorLine(StringTable::Instance().Format(kStartingIGOutside,
                                                {static_cast<int>(range.low), static_cast<int>(range.high)}));
  }
  if (HasOptionP() && Flag(kNonUkId) && !Flag(kRedLampMonitoringId) && !Flag(kLastLampFailedId))
    AddErrorLine(LoadText(kPedestrianLampMonitoring));
  // Checked before storing starts, so that an unusable name stops the whole save and not just its
  // own field.
  if (!IsStorableLineText(m_strDefaultsFile))
    AddErrorLine(StringTable::Instance().Format(kTextNotStorable, {QObject::tr("Default PROM data file")}));
  // The last point at which the save can be turned back.
  if (!FinishValidation()) return false;

  CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return true;
  if (site->GetComplexity() != m_nComplexity) {
    site->SetComplexity(static_cast<std::int16_t>(m_nComplexity));
    m_bDataChanged = true;
  }
  // The permitted UTC word counts are taken before and after the flags are stored; a difference
  // means that the new flags moved the limits, and the counts must be fitted to them.
  const ValueRange controlWords = CDUTCGeneral::SiteControlWordsRange();
  const ValueRange replyWords = CDUTCGeneral::SiteReplyWordsRange();
  StoreFlags();
  if (CDUTCGeneral::SiteControlWordsRange() != controlWords ||
      CDUTCGeneral::SiteReplyWordsRange() != replyWords)
    FitUtcWordCounts();
  site->UpdateScreenNav();
  StoreLevels(levels);
  StoreTimesAndFile();
  return true;
}

// Goes through kFlagRows in order and runs the effect of a change at once, so an effect sees the
// new values of earlier rows and the old values of later ones. The caller has checked that the
// site data exists.
void CVModesAndFacilities::StoreFlags() {
  CDSiteData& site = *CDSiteData::GetPointer();
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  for (const FlagRow& row : kFlagRows) {
    const bool on = Flag(row.id);
    const std::uint8_t stored = (row.get)(site);
    if ((stored != 0) == on) {
      // A box stores 1 when ticked: another number read from a file (the
      // build sends some flags as they stand) is put right, with nothing
      // else to do, as the facility stays as it was.
      if (on && stored != 1) {
        (row.set)(site, 1);
        m_bDataChanged = true;
      }
      continue;
    }
    if (row.effect == Effect::FreestandingOtu) {
      // Asked before the flag is stored. A call set through SetIoCalls goes first, then the inputs
      // and outputs object; with neither, 1 counts as placed.
      const int placed = g_ioCalls.freestandingOtu ? g_ioCalls.freestandingOtu(on)
                         : io                      ? io->SetFreestandingOtu(on)
                                                   : 1;
      if (placed == 0) {
        // The save goes on without the OTU.
        SetChecked(row.id, false);
        ShowUserMessage(kNoSioCard, {}, MessageButtons::Ok, MessageIcon::Warning);
        continue;
      }
    }
    (row.set)(site, on ? 1 : 0);
    m_bDataChanged = true;
    switch (row.effect) {
      case Effect::SdeSa:
        if (g_ioCalls.sdeSaChanged)
          g_ioCalls.sdeSaChanged(on, true);
        else if (io)
          io->OnSdeSaChanged(on, true);
        break;
      // Shared by the integral OTU, serial MOVA and serial UTC, so the signals are updated once
      // for each of them that changed.
      case Effect::UtcSignals:
        if (g_ioCalls.utcSignals)
          g_ioCalls.utcSignals();
        else if (io)
          io->UpdateUtcSignals();
        break;
      case Effect::ReserveState:
        // The reserve state defaults are worked out from red lamp monitoring and fail to part time.
        if (FirmwareAtLeast(CDConfigGeneral::kPart47514, 1) && CDStream::GetUseDefaults() != 0)
          if (CDScreenNav* nav = CDScreenNav::GetPointer()) nav->SetScreenNotVisited(kReserveStateScreen);
        break;
      case Effect::FailToFlash:
        // Only turning the facility on calls for a new allocation of outputs.
        if (on)
          if (CDLslsConfig* lsls = CDLslsConfig::GetPointer(); lsls && lsls->GetAllocator())
            lsls->GetAllocator()->PerformOutputAllocation();
        break;
      default: break;
    }
  }
}

// Called when the limits have moved. A true answer from FitWordCountsToSite counts as a change of
// data, and the UTC screen is marked so that the user visits it again.
void CVModesAndFacilities::FitUtcWordCounts() {
  CDUTCGeneral* utc = CDUTCGeneral::GetPointer();
  if (!utc || !utc->FitWordCountsToSite()) return;
  m_bDataChanged = true;
  if (CDScreenNav* nav = CDScreenNav::GetPointer()) nav->SetScreenNotVisited(kUtcGeneralScreen);
}

// Expects the kCL entry already merged from both CLF rows. The levels run from 0 to the number of
// columns, so they fit the stored byte.
void CVModesAndFacilities::StoreLevels(const std::array<int, kRows>& levels) {
  CDSiteData& site = *CDSiteData::GetPointer();
  for (const LevelKey& key : kLevelKeys) {
    const auto level = static_cast<std::uint8_t>(levels[key.row]);
    if ((site.*key.get)() == level) continue;
    (site.*key.set)(level);
    m_bDataChanged = true;
  }
}

void CVModesAndFacilities::StoreTimesAndFile() {
  CDSiteData& site = *CDSiteData::GetPointer();
  // A flash time outside the limits, a blank box included, is passed over without a message, and
  // the stored time stays.
  const auto inRange = [](int ms) { return ms >= kFlashLow && ms <= kFlashHigh; };
  if (inRange(m_nFlashOff) && site.GetFlashOffTime() != m_nFlashOff) {
    site.SetFlashOffTime(static_cast<std::int16_t>(m_nFlashOff));
    m_bDataChanged = true;
  }
  if (inRange(m_nFlashOn) && site.GetFlashOnTime() != m_nFlashOn) {
    site.SetFlashOnTime(static_cast<std::int16_t>(m_nFlashOn));
    m_bDataChanged = true;
  }
  CDPhaseCom* phaseCom = CDPhaseCom::GetPointer();
  // The upper bound keeps the cast to a byte from wrapping: 300 would otherwise become 44.
  if (phaseCom && m_nStartingIG != kBlank && m_nStartingIG >= 0 && m_nStartingIG <= 255 &&
      phaseCom->GetStartingIG() != m_nStartingIG) {
    phaseCom->SetStartingIG(static_cast<std::uint8_t>(m_nStartingIG));
    m_bDataChanged = true;
  }
  // The setter can refuse the name; only an accepted one counts as a change.
  if (site.GetDefaultsFile() != m_strDefaultsFile && site.SetDefaultsFile(m_strDefaultsFile))
    m_bDataChanged = true;
}

// The stored flags come back with the boxes as loading left them: a box a
// click set and disabled on the way (a clock under a CLF box, lamp
// monitoring under red lamp monitoring) is open again when its cause goes.
void CVModesAndFacilities::Undo() {
  if (!CDSiteData::GetPointer()) return;
  // The flags must be loaded and shown before ApplyRowRule at the end, since that takes the state
  // of the boxes as its starting point.
  LoadFlags();
  ShowFlags();
  // Restores the open and closed boxes recorded at loading, whatever clicks have done to them
  // since.
  for (const auto& [id, enabled] : m_loadedEnabled) enabled ? EnableItem(id) : DisableItem(id);
  m_quietInitIds = m_loadedQuietIds;
  // Levels go back before the row rule, which then clears and closes the rows of modes that are
  // off.
  ShowLevels(StoredLevels());
  ApplyRowRule();
}
