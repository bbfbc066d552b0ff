#include "forms/io/LLFTypes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "datamodel/ConfigDocText.h"
#include "datamodel/StorableText.h"
#include "facilities/Lmu.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kErrorsHeading = 40648;       // "The following errors exist on this form:\r\n\r\n"
constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kProfileHeader = 42487;       // "LLF Profile %d has the following errors:"
constexpr int kWattsRange = 42488;          // "Wattages must be in the range 0.0 to 5999.9"
constexpr int kOhmsRange = 42489;           // "Ohms must be in the range 0 - 65535"
constexpr int kMilliampsRange = 42490;      // "mAs must in the range 0 - 65535"
constexpr int kVoltsRange = 42491;          // "Bright/Dim Volts must be in the range 0.00 - 299.9"
constexpr int kDelaysRange = 42492;         // "Delays must be in the range 0 - 65535"
constexpr int kConfirmsRange = 42493;       // "Confirms must be in the range 0 - 65535"
constexpr int kNameRefused = 92520;  // "... the name cannot hold a comma, a control character or **EOO."
const char kLineEnd[] = "\r\n";

// Value limits. Watts and volts are stored as fixed-point texts that the
// build reads as tenths of a watt and hundredths of a volt in 16 bits.
const char kWattsLowest[] = "0.0";
const char kWattsHighest[] = "5999.9";
const char kVoltsLowest[] = "0.0";
const char kVoltsHighest[] = "299.99";
constexpr int kIntegerHighest = 65535;

using T = CVLLFTypes;
using L = CDLmu;
using Ids = std::array<int, T::kProfiles>;

// Control ids of a table, profile 0 to 7: a + k p.
constexpr Ids Run(int a, int k) {
  Ids ids{};
  for (int p = 0; p < T::kProfiles; ++p) ids[static_cast<std::size_t>(p)] = a + k * p;
  return ids;
}
// Profile 0 a, profiles 1 to 7 b, b + k, ...
constexpr Ids FirstThen(int a, int b, int k) {
  Ids ids = Run(b - k, k);
  ids[0] = a;
  return ids;
}
// Profiles 0 to 6 b, b + k, ..., profile 7 c.
constexpr Ids ThenLast(int b, int k, int c) {
  Ids ids = Run(b, k);
  ids[T::kProfiles - 1] = c;
  return ids;
}

constexpr T::TableKind kText = T::TableKind::Text;
constexpr T::TableKind kUInt = T::TableKind::UInt;
constexpr T::TableKind kFlag = T::TableKind::Flag;

// The groups of validation: the tables tried in order, the first failing
// one ends its group with the group's message.
enum class Check { Watts, Integer, Volts };
struct Group {
  Check check;
  std::array<int, 6> tables;
  int count;
  int message;
};
const Group kGroups[] = {
    {Check::Watts, {1, 2, 3, 13, 14, 15}, 6, kWattsRange},
    {Check::Integer, {4, 5, 6, 16, 17, 18}, 6, kOhmsRange},
    {Check::Integer, {7, 8, 9, 19, 20, 21}, 6, kMilliampsRange},
    {Check::Volts, {10, 11, 12}, 3, kVoltsRange},
    {Check::Integer, {22, 23, 24}, 3, kDelaysRange},
    {Check::Integer, {25, 26, 27}, 3, kConfirmsRange},
};

bool IsVoltTable(int t) { return t >= T::kVoltTable && t < T::kVoltTable + 3; }

// The data object's default of a text entry.
QString DefaultText(int t) {
  if (t == T::kNameTable) return {};
  return QString::fromLatin1(IsVoltTable(t) ? "0.00" : "0.0");
}

// ---------------------------------------------------------------- template
// 274, 595 by 388 dialog units

constexpr int kFirstIdLabel = 3398;  // "0" to "7"
constexpr int kFirstBlockTop = 40;
constexpr int kBlockHeight = 42;
constexpr int kRowHeight = 13;
constexpr int kFirstEditLeft = 184;
constexpr int kEditPitch = 34;
constexpr int kFirstFlagLeft = 492;
constexpr int kFlagPitch = 48;

QString Translated(const char* text) { return QCoreApplication::translate("CVLLFTypes", text); }

void Label(CVBaseFrm& form, const char* text, int x, int y, int w, Qt::Alignment align = Qt::AlignHCenter) {
  auto* label = AddLabel(form, 0, Translated(text), FromDialogUnits(x, y, w, 9));
  label->setAlignment(align | Qt::AlignVCenter);
}

// Column c (0 to 10) of the value tables: nine edit boxes, then two check boxes.
int ColumnLeft(int c) {
  return c < 9 ? kFirstEditLeft + c * kEditPitch : kFirstFlagLeft + (c - 9) * kFlagPitch;
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, Translated(QT_TRANSLATE_NOOP("CVLLFTypes", "LLF Profiles")),
           FromDialogUnits(7, 4, 581, 380));
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "Bright Threshold"), ColumnLeft(0), 16, 3 * kEditPitch - 2);
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "B/D Volts"), ColumnLeft(3) - 6, 16, kEditPitch + 10);
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "Dim Threshold"), ColumnLeft(4), 16, 3 * kEditPitch - 2);
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "Time Periods (ms)"), ColumnLeft(7) - 6, 16,
        2 * kEditPitch + 10);
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "Fault Action"), ColumnLeft(9), 16, kFlagPitch);
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "LLF Only"), ColumnLeft(10), 16, kFlagPitch);
  const char* const units[] = {
      QT_TRANSLATE_NOOP("CVLLFTypes", "W"),      QT_TRANSLATE_NOOP("CVLLFTypes", "Ohm"),
      QT_TRANSLATE_NOOP("CVLLFTypes", "mA"),     nullptr,
      QT_TRANSLATE_NOOP("CVLLFTypes", "W"),      QT_TRANSLATE_NOOP("CVLLFTypes", "Ohm"),
      QT_TRANSLATE_NOOP("CVLLFTypes", "mA"),     QT_TRANSLATE_NOOP("CVLLFTypes", "Delay"),
      QT_TRANSLATE_NOOP("CVLLFTypes", "Confirm")};
  for (int c = 0; c < 9; ++c)
    if (units[c]) Label(form, units[c], ColumnLeft(c), 27, kEditPitch - 2);
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "ID"), 14, 27, 10, Qt::AlignLeft);
  Label(form, QT_TRANSLATE_NOOP("CVLLFTypes", "Name"), 28, 27, 140, Qt::AlignLeft);
  const char* const aspects[] = {QT_TRANSLATE_NOOP("CVLLFTypes", "R"), QT_TRANSLATE_NOOP("CVLLFTypes", "A"),
                                 QT_TRANSLATE_NOOP("CVLLFTypes", "G")};
  const auto& tables = T::Tables();
  for (int p = 0; p < T::kProfiles; ++p) {
    const int top = kFirstBlockTop + p * kBlockHeight;
    AddLabel(form, kFirstIdLabel + p, QString::number(p), FromDialogUnits(14, top + 2, 10, 9));
    AddEdit(form, tables[T::kNameTable].ids[static_cast<std::size_t>(p)], FromDialogUnits(28, top, 140, 12));
    for (int a = 0; a < 3; ++a) Label(form, aspects[a], 172, top + a * kRowHeight + 2, 8);
    for (int t = 1; t < T::kTables; ++t) {
      const int column = (t - 1) / 3;
      const int row = top + ((t - 1) % 3) * kRowHeight;
      const int id = tables[static_cast<std::size_t>(t)].ids[static_cast<std::size_t>(p)];
      if (column < 9)
        AddEdit(form, id, FromDialogUnits(ColumnLeft(column), row, 32, 12));
      else
        AddCheck(form, id, QString(), FromDialogUnits(ColumnLeft(column) + 19, row + 1, 10, 10));
    }
  }
  form.resize(FromDialogUnits(0, 0, 595, 388).size());
}

}  // namespace

const std::array<CVLLFTypes::Table, CVLLFTypes::kTables>& CVLLFTypes::Tables() {
  static const std::array<Table, kTables> tables = {{
      {kText, &L::m_pNames, Run(1347, 1)},
      {kText, &L::m_pBrightWRs, Run(1277, 1)},
      {kText, &L::m_pBrightWAs, FirstThen(1285, 1289, 2)},
      {kText, &L::m_pBrightWGs, FirstThen(1286, 1290, 2)},
      {kUInt, &L::m_pBrightOhmRs, FirstThen(1287, 1307, 6)},
      {kUInt, &L::m_pBrightOhmAs, FirstThen(1288, 1308, 6)},
      {kUInt, &L::m_pBrightOhmGs, Run(1303, 6)},
      {kUInt, &L::m_pBrightmARs, Run(1304, 6)},
      {kUInt, &L::m_pBrightmAAs, ThenLast(1305, 6, 1355)},
      {kUInt, &L::m_pBrightmAGs, ThenLast(1306, 6, 1356)},
      {kText, &L::m_pBDVoltRs, FirstThen(1357, 1369, 3)},
      {kText, &L::m_pBDVoltAs, Run(1367, 3)},
      {kText, &L::m_pBDVoltGs, Run(1368, 3)},
      {kText, &L::m_pDimWRs, FirstThen(1358, 1390, 9)},
      {kText, &L::m_pDimWAs, FirstThen(1359, 1391, 9)},
      {kText, &L::m_pDimWGs, FirstThen(1360, 1392, 9)},
      {kUInt, &L::m_pDimOhmRs, FirstThen(1361, 1393, 9)},
      {kUInt, &L::m_pDimOhmAs, FirstThen(1362, 1394, 9)},
      {kUInt, &L::m_pDimOhmGs, FirstThen(1363, 1395, 9)},
      {kUInt, &L::m_pDimmARs, FirstThen(1364, 1396, 9)},
      {kUInt, &L::m_pDimmAAs, FirstThen(1365, 1397, 9)},
      {kUInt, &L::m_pDimmAGs, FirstThen(1366, 1398, 9)},
      {kUInt, &L::m_pDelayRs, Run(1453, 3)},
      {kUInt, &L::m_pDelayAs, Run(1454, 3)},
      {kUInt, &L::m_pDelayGs, Run(1455, 3)},
      {kUInt, &L::m_pConfirmRs, Run(1477, 3)},
      {kUInt, &L::m_pConfirmAs, Run(1478, 3)},
      {kUInt, &L::m_pConfirmGs, Run(1479, 3)},
      {kFlag, &L::m_pFaultActionRs, Run(3406, 3)},
      {kFlag, &L::m_pFaultActionAs, Run(3407, 3)},
      {kFlag, &L::m_pFaultActionGs, Run(3408, 3)},
      {kFlag, &L::m_pLLFOnlyRs, FirstThen(3430, 3442, 3)},
      {kFlag, &L::m_pLLFOnlyAs, FirstThen(3431, 3443, 3)},
      {kFlag, &L::m_pLLFOnlyGs, FirstThen(3432, 3444, 3)},
  }};
  return tables;
}

CVLLFTypes::CVLLFTypes() : CVBaseFrm(kTemplateId, BuildTemplate) {
  const auto& tables = Tables();
  for (int t = 0; t < kTables; ++t) {
    const Table& table = tables[static_cast<std::size_t>(t)];
    for (int p = 0; p < kProfiles; ++p) {
      const int id = table.ids[static_cast<std::size_t>(p)];
      switch (table.kind) {
        case TableKind::Text:
          TextValue(t, p) = DefaultText(t);
          m_exchange.Add(id, ExchangeKind::Text, &TextValue(t, p));
          break;
        case TableKind::UInt: m_exchange.Add(id, ExchangeKind::IntOrBlank, &IntValue(t, p)); break;
        case TableKind::Flag: m_exchange.Add(id, ExchangeKind::Check, &FlagValue(t, p)); break;
      }
    }
  }
}

CVLLFTypes::~CVLLFTypes() = default;

void CVLLFTypes::LoadFrmData() {
  m_pLmu = CDLmu::GetInstance();
  if (!m_pLmu) {
    ShowDeveloperText(QStringLiteral("Failed to create DLmu object in CVLLFTypes::LoadFrmData"));
    return;
  }
  // Each working table takes 8 entries: the stored ones, and the data
  // object's defaults beyond the end of a shorter stored table.
  const auto& tables = Tables();
  for (int t = 0; t < kTables; ++t) {
    const std::size_t i = static_cast<std::size_t>(t);
    const Table& table = tables[i];
    switch (table.kind) {
      case TableKind::Text: {
        const QStringList& stored = m_pLmu->*std::get<QStringList CDLmu::*>(table.member);
        QStringList& work = m_workTexts[i];
        work.clear();
        for (int p = 0; p < kProfiles; ++p) work.append(p < stored.size() ? stored[p] : DefaultText(t));
        break;
      }
      case TableKind::UInt: {
        const UIntArray& stored = m_pLmu->*std::get<UIntArray CDLmu::*>(table.member);
        UIntArray& work = m_workValues[i];
        work.assign(kProfiles, 0);
        std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), kProfiles), work.begin());
        break;
      }
      case TableKind::Flag: {
        const ByteArray& stored = m_pLmu->*std::get<ByteArray CDLmu::*>(table.member);
        ByteArray& work = m_workFlags[i];
        work.assign(kProfiles, 0);
        std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), kProfiles), work.begin());
        break;
      }
    }
  }
  ShowData();
}

void CVLLFTypes::ShowData() {
  const auto& tables = Tables();
  for (int t = 0; t < kTables; ++t) {
    const std::size_t i = static_cast<std::size_t>(t);
    for (int p = 0; p < kProfiles; ++p) {
      const std::size_t e = static_cast<std::size_t>(p);
      switch (tables[i].kind) {
        case TableKind::Text: TextValue(t, p) = m_workTexts[i].value(p); break;
        case TableKind::UInt: {
          // The largest integer, and anything a box could not show as a
          // number of its own, shows as an empty box.
          const std::uint32_t value = m_workValues[i].size() > e ? m_workValues[i][e] : 0;
          IntValue(t, p) = value >= static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
          break;
        }
        case TableKind::Flag: FlagValue(t, p) = m_workFlags[i].size() > e && m_workFlags[i][e] != 0; break;
      }
    }
  }
  UpdateData(false);
}

QStringList CVLLFTypes::CheckProfile(int p) {
  QStringList lines;
  for (const Group& group : kGroups) {
    for (int f = 0; f < group.count; ++f) {
      const int t = group.tables[static_cast<std::size_t>(f)];
      bool passes = false;
      switch (group.check) {
        case Check::Watts:
          passes = ValidateDecimalTime(TextValue(t, p), QString::fromLatin1(kWattsLowest),
                                       QString::fromLatin1(kWattsHighest), false, 1) == kDecimalTimeValid;
          break;
        case Check::Volts:
          passes = ValidateDecimalTime(TextValue(t, p), QString::fromLatin1(kVoltsLowest),
                                       QString::fromLatin1(kVoltsHighest), false, 2) == kDecimalTimeValid;
          break;
        case Check::Integer: passes = IntValue(t, p) >= 0 && IntValue(t, p) <= kIntegerHighest; break;
      }
      if (!passes) {
        lines << LoadText(group.message);
        break;
      }
    }
  }
  // "LLF Names:" is one list separated by ",": a name that would break it is refused.
  if (!IsStorableListItem(TextValue(kNameTable, p))) lines << LoadText(kNameRefused);
  return lines;
}

bool CVLLFTypes::ValidateData() {
  m_bValid = true;
  m_strIntegerError.clear();
  QString text = LoadText(kErrorsHeading);
  UpdateData(true);  // a box holding text that is no number clears m_bValid
  for (int p = 0; p < kProfiles; ++p) {
    const QStringList lines = CheckProfile(p);
    if (lines.isEmpty()) continue;
    m_bValid = false;
    text += FormatText(LoadText(kProfileHeader), {p}) + kLineEnd;
    for (const QString& line : lines) text += line + kLineEnd;
  }
  m_strErrorText = text;
  if (m_bValid) {
    const auto& tables = Tables();
    for (int t = 0; t < kTables; ++t) {
      const std::size_t i = static_cast<std::size_t>(t);
      for (int p = 0; p < kProfiles; ++p) {
        const std::size_t e = static_cast<std::size_t>(p);
        switch (tables[i].kind) {
          case TableKind::Text: m_workTexts[i][p] = TextValue(t, p); break;
          case TableKind::UInt: m_workValues[i][e] = static_cast<std::uint32_t>(IntValue(t, p)); break;
          case TableKind::Flag: m_workFlags[i][e] = FlagValue(t, p) ? 1 : 0; break;
        }
      }
    }
    ShowData();
    return true;
  }
  // The entries go back to the controls, normalised as far as the checks
  // got; a box with text that is no number shows its last value again. The
  // integer error read from the controls stays for the store's text.
  const QString integerError = m_strIntegerError;
  UpdateData(false);
  m_strIntegerError = integerError;
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(false);
  return false;
}

bool CVLLFTypes::SaveFrmData() {
  m_bValid = true;
  if (!ValidateData()) {
    if (!m_strIntegerError.isEmpty()) m_strErrorText += m_strIntegerError + kLineEnd;
    return false;
  }
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteData();
  return true;
}

void CVLLFTypes::WriteData() {
  if (!m_pLmu) return;
  const auto& tables = Tables();
  for (int t = 0; t < kTables; ++t) {
    const std::size_t i = static_cast<std::size_t>(t);
    const Table& table = tables[i];
    switch (table.kind) {
      case TableKind::Text: {
        QStringList& stored = m_pLmu->*std::get<QStringList CDLmu::*>(table.member);
        if (!StringArraysDiffer(m_workTexts[i], stored)) break;
        stored = m_workTexts[i];
        m_bDataChanged = true;
        break;
      }
      case TableKind::UInt: {
        UIntArray& stored = m_pLmu->*std::get<UIntArray CDLmu::*>(table.member);
        if (!UIntArraysDiffer(m_workValues[i], stored)) break;
        stored = m_workValues[i];
        m_bDataChanged = true;
        break;
      }
      case TableKind::Flag: {
        ByteArray& stored = m_pLmu->*std::get<ByteArray CDLmu::*>(table.member);
        if (!ByteArraysDiffer(m_workFlags[i], stored)) break;
        stored = m_workFlags[i];
        m_bDataChanged = true;
        break;
      }
    }
  }
}

int CVLLFTypes::PreparePrintPage(int, bool) { return 2; }

// A form made for printing never validates or stores: the page shows the
// loaded values as they stand.
int CVLLFTypes::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  return 0;
}
