/*
 * Assigns I/O lines to the terminal blocks of a fixed board map, writes the matching report rows
 * and works out the quantity text of each item in the parts list. AllocateIO picks the Murv or the
 * Rask and Kelmo layout, appends rows to m_strOutput and hands the block names to
 * m_pInputsOutputs, clearing the terminals of boards that are not fitted. The item rules are a
 * separate path: GetItemQuantityText asks ItemQuantity, which reads the option flags set by Init.
 * Init must therefore have run before quantities are asked for, whereas the layout does not use
 * those flags.
 */
#include "allocation/HWAllocateDursa.h"

#include <array>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

// The report's column header:
// "Board    Position    Skt    Port    Type I or O    Line         Cable    Block"
constexpr int kLayoutHeader = 41714;

// Terminal block names.
constexpr int k1TBG = 41739;
constexpr int k1TBH = 41740;
constexpr int k1TBJ = 41741;
constexpr int k1TBL = 41742;
constexpr int k1TBK = 41743;
constexpr int k1TBM = 41744;
constexpr int k1TBN = 41745;
constexpr int k1TBR = 41746;
constexpr int k1TBP = 41747;
constexpr int k1TBS = 41748;
constexpr int k2TBH = 41750;
constexpr int k1TBX = 41751;
constexpr int k1TBRSde = 41752;  // "1TBR" of the SDE board
constexpr int k1TBPSde = 41753;  // "1TBP" of the SDE board
constexpr int k2TBG = 41768;
constexpr int k1TBY = 41777;
constexpr int k2TBJ = 41792;
constexpr int k2TBK = 41793;
// "1TBA", "1TBB", "1TBC", "1TBD", "2TBA", "2TBB", "2TBC", "2TBD".
constexpr int kFirstDriveBlock = 41754;
constexpr int kDriveBlocks = 8;

// Report rows of Rask and Kelmo.
constexpr int kRaskCpuPort0 = 41780;
constexpr int kRaskCpuPort1 = 41781;
constexpr int kRaskCpuPort2 = 41782;
constexpr int kRaskCpuPort3 = 41783;
constexpr int kRaskCpuLines88 = 41778;
constexpr int kRaskCpuLines92 = 41779;
constexpr int kRaskIo1Port4 = 41784;
constexpr int kRaskIo1Port5 = 41785;
constexpr int kRaskIo1Port6 = 41786;
constexpr int kRaskIo1Port7 = 41787;
constexpr int kRaskIo2Port8 = 41788;
constexpr int kRaskIo2Port9 = 41789;
constexpr int kRaskIo2SocketC = 41790;
constexpr int kRaskIo2Port10 = 41791;

// Report rows of Murv.
constexpr int kMurvCpuPort0 = 41716;
constexpr int kMurvCpuPort1 = 41717;
constexpr int kMurvCpuPort11 = 41718;
constexpr int kMurvIo1Port2 = 41720;
constexpr int kMurvIo1Port4 = 41721;
constexpr int kMurvIo1Port3 = 41723;
constexpr int kMurvIo1Port5 = 41724;
constexpr int kMurvIo2Port6 = 41726;
constexpr int kMurvIo2Port8 = 41727;
constexpr int kMurvIo2Port7 = 41729;
constexpr int kMurvIo2Port9 = 41730;
constexpr int kMurvSdePort6 = 41731;
constexpr int kMurvSdePort7 = 41732;
constexpr int kMurvSdePort8 = 41733;
constexpr int kMurvSdePort9 = 41734;
constexpr int kMurvIo3SocketB = 41767;
constexpr int kMurvIo3SocketD = 41735;
constexpr int kMurvIo3SocketC = 41769;
constexpr int kMurvIo3SocketD2 = 41770;
constexpr int kMurvIo3Port10Inputs = 41771;
constexpr int kMurvIo3Port10Socket = 41772;
constexpr int kOtuRow = 41762;  // "OTU      D"
constexpr int kOmuRow = 41763;  // "OMU      E"

// "The socket X3 on the CPU pcb is the double stacked one", "X3I = Inner
// (nearest the board)", "X3O = Outer".
constexpr std::array<int, 3> kSocketNotes{41773, 41774, 41775};

constexpr int kCpuLine88 = 88;
constexpr int kCpuLine92 = 92;

// Four spaces, the width of a "%4d" quantity, so an item that is not needed still fills its
// column.
const QString kNotNeeded = QStringLiteral("    ");
// " See Note 3": two or more upper sensors.
const QString kSeeNote3 = QStringLiteral(" See Note 3");
const QString kManualQuantity = QStringLiteral("Manual Qty Required");

// Keeps the order given, which matters to the callers: the first name is the block whose numbering
// starts at firstNumber.
QStringList Names(std::initializer_list<int> ids) {
  QStringList names;
  for (int id : ids) names << LoadText(id);
  return names;
}

// The three bands of the lamp-supply items 66, 67 and 68 per dimming kind:
// each band runs from the previous bound up to below its own.
struct DimmingBands {
  // Looked for as a substring of the dimming text, so the text may hold more than this number.
  const char* kind;
  // Exclusive upper bounds in rising order; a load equal to a bound belongs to the next band.
  std::array<float, 3> upper;
};
// For "160" the bands are 0 to below 3150 for item 66, 3150 to below 4158 for item 67 and 4158 to
// below 5733 for item 68.
constexpr std::array<DimmingBands, 3> kDimmingBands{{
    {"160", {3150.0f, 4158.0f, 5733.0f}},
    {"140", {3717.0f, 4800.0f, 6993.0f}},
    {"120", {4725.0f, 4800.0f, 7200.0f}},
}};

}  // namespace

// Returns 0 without the data objects and then leaves the flags as they were. The lamp switch card
// count is sampled here, so Init has to run again if the aspect drives change.
int CAHWAllocateDursa::Init() {
  if (!HasDataObjects()) return 0;
  const QString options = m_pConfigGeneral->GetConOptions();
  const auto has = [&options](const char* code) { return options.contains(QLatin1String(code)); };
  m_bOptLO = has("LO");
  m_bManyLampSwitchCards = m_pInputsOutputs->m_aspectDrives.GetNumLampSwitchCards() > 2;
  m_bOptE = has("E") || m_pSiteData->GetFailToFlashReqd() != 0;
  m_bOptP = has("P");
  m_bOptSE = has("SE");
  return 1;
}

// Gives 0 when there is no I/O object, which the layouts treat as no I/O board fitted.
int CAHWAllocateDursa::CountIOBoards() const {
  return m_pInputsOutputs ? m_pInputsOutputs->GetNumIOBoardsRequired() : 0;
}

// ---------------------------------------------------------------- layout

std::uint8_t CAHWAllocateDursa::AllocateIO() {
  // Checked before anything is written, because the layout helpers use this pointer without a test
  // of their own.
  if (!m_pInputsOutputs) return kAbandoned;
  Row(kLayoutHeader);
  std::uint8_t result = kDone;
  if (m_pConfigGeneral && m_pConfigGeneral->IsMurv())
    result = LayOutMurv();
  else
    LayOutRaskOrKelmo();
  // Runs whatever the layout returned, so the aspect drives have their terminals even when the
  // Murv layout is abandoned.
  LayOutAspectDrives();
  // The socket notes need a configuration object and are left out for the Kelmo, although it
  // shares the Rask's layout.
  if (m_pConfigGeneral && !m_pConfigGeneral->IsKelmoNotElv()) {
    m_strOutput += u'\n';
    for (int note : kSocketNotes) Row(note);
  }
  return result;
}

void CAHWAllocateDursa::Row(int stringId) { m_strOutput += LoadText(stringId) + u'\n'; }

// Callers give the first terminal number as printed, counted from 1, while AssignTerminals takes
// an offset: 9 is passed on as 8. The arguments must cover whole ports as counted from firstLine.
void CAHWAllocateDursa::Blocks(const QStringList& names, int perBlock, int firstLine, int ports,
                               int skippedPorts, int furtherPorts, int firstNumber) {
  m_pInputsOutputs->AssignTerminals(names, perBlock, firstLine, ports, skippedPorts, furtherPorts,
                                    firstNumber - 1);
}

// Here names is a count, not a list. To undo a Blocks call, pass the same lines and port pattern,
// otherwise some lines keep the terminals of an earlier layout.
void CAHWAllocateDursa::NoBlocks(int names, int perBlock, int firstLine, int ports, int skippedPorts,
                                 int furtherPorts, int firstNumber) {
  QStringList empty;
  for (int n = 0; n < names; ++n) empty << QString();
  Blocks(empty, perBlock, firstLine, ports, skippedPorts, furtherPorts, firstNumber);
}

// An I/O board's input block holds its eight inputs on terminals 1 to 8 and
// the first two outputs of the matching output port on 9 to 12; the port's
// other six outputs fill the output block.
void CAHWAllocateDursa::LayOutRaskOrKelmo() {
  for (int row : {kRaskCpuPort0, kRaskCpuPort1, kRaskCpuPort2, kRaskCpuPort3}) Row(row);
  Blocks(Names({k1TBG, k1TBH, k1TBJ, k1TBL}), 8, 0, 4, 0, 0, 1);
  Row(kRaskCpuLines88);
  Blocks(Names({k1TBX}), 10, kCpuLine88, 1, 0, 0, 1);
  Row(kRaskCpuLines92);
  Blocks(Names({k1TBY}), 10, kCpuLine92, 1, 0, 0, 1);

  const int boards = CountIOBoards();
  if (boards > 0) {
    Row(kRaskIo1Port6);
    Row(kRaskIo1Port4);
    Blocks(Names({k1TBN, k1TBK}), 12, 32, 1, 0, 0, 9);
    Blocks(Names({k1TBN}), 8, 48, 1, 0, 0, 1);
    Row(kRaskIo1Port7);
    Row(kRaskIo1Port5);
    Blocks(Names({k1TBR, k1TBM}), 12, 40, 1, 0, 0, 9);
    Blocks(Names({k1TBR}), 8, 56, 1, 0, 0, 1);
  } else {
    // Covers the same four ports as the branch above, so a site that no longer needs the board
    // does not keep its old terminals.
    NoBlocks(1, 8, 48, 1, 0, 0, 1);
    NoBlocks(2, 12, 32, 1, 0, 0, 9);
    NoBlocks(1, 8, 56, 1, 0, 0, 1);
    NoBlocks(2, 12, 40, 1, 0, 0, 9);
  }
  if (boards == 2) {
    Row(kRaskIo2Port10);
    Row(kRaskIo2Port8);
    Blocks(Names({k2TBG, k2TBH}), 12, 64, 1, 0, 0, 9);
    Blocks(Names({k2TBG}), 8, 80, 1, 0, 0, 1);
    Row(kRaskIo2SocketC);
    Row(kRaskIo2Port9);
    // Port 9 also starts at terminal 9, but no input port is put on terminals 1 to 8 of 2TBJ.
    Blocks(Names({k2TBJ, k2TBK}), 12, 72, 1, 0, 0, 9);
  } else {
    NoBlocks(1, 8, 80, 1, 0, 0, 1);
    NoBlocks(2, 12, 64, 1, 0, 0, 9);
    NoBlocks(2, 12, 72, 1, 0, 0, 9);
  }
}

// Murv's I/O boards: IO1 holds ports 2 to 5, IO2 ports 6 to 9 (the SDE board
// takes them with external speed discrimination), IO3 port 10. An input port
// and its output port two ports on share a pair of 12-terminal blocks.
std::uint8_t CAHWAllocateDursa::LayOutMurv() {
  const bool sde = m_pSiteData && m_pSiteData->IsSdeSaReqd(1) != 0;
  const int boards = CountIOBoards();
  // One counted line on any of ports 2 to 5 is enough; this decides below whether the first board
  // is laid out as IO1 or as IO2.
  bool io1PortsUsed = false;
  for (int port = 2; port <= 5; ++port)
    if (m_pInputsOutputs->CountPortLines(port, 1, 0, false) != 0) io1PortsUsed = true;

  const auto io1 = [this]() {
    for (int row : {kMurvIo1Port2, kMurvIo1Port4, kMurvIo1Port3, kMurvIo1Port5}) Row(row);
    Blocks(Names({k1TBJ, k1TBK}), 12, 16, 1, 1, 1, 1);
    Blocks(Names({k1TBL, k1TBM}), 12, 24, 1, 1, 1, 1);
  };
  const auto io2 = [this]() {
    for (int row : {kMurvIo2Port6, kMurvIo2Port8, kMurvIo2Port7, kMurvIo2Port9}) Row(row);
    Blocks(Names({k1TBN, k1TBP}), 12, 48, 1, 1, 1, 1);
    Blocks(Names({k1TBR, k1TBS}), 12, 56, 1, 1, 1, 1);
  };
  const auto noIo1 = [this]() {
    NoBlocks(2, 12, 16, 1, 1, 1, 1);
    NoBlocks(2, 12, 24, 1, 1, 1, 1);
  };
  const auto noIo2 = [this]() {
    NoBlocks(2, 12, 48, 1, 1, 1, 1);
    NoBlocks(2, 12, 56, 1, 1, 1, 1);
  };

  Row(kMurvCpuPort0);
  Row(kMurvCpuPort1);
  Blocks(Names({k1TBG, k1TBH}), 8, 0, 2, 0, 0, 1);
  Row(kMurvCpuPort11);
  Blocks(Names({k1TBX}), 12, kCpuLine88, 1, 0, 0, 1);

  // With no line counted on ports 2 to 5, the first board takes the IO2 rows and blocks.
  if (boards > 0) {
    if (io1PortsUsed)
      io1();
    else
      io2();
  } else {
    noIo1();
    noIo2();
  }
  if (sde && m_pInputsOutputs->IsSDEBoardRequired()) {
    for (int row : {kMurvSdePort6, kMurvSdePort7, kMurvSdePort8, kMurvSdePort9}) Row(row);
    Blocks(Names({k1TBN, k1TBPSde}), 8, 48, 2, 0, 0, 1);
    Blocks(Names({k1TBRSde, k1TBS}), 8, 64, 2, 0, 0, 1);
  }
  if (boards > 1 && !sde) io2();
  // A single board serves either ports 2 to 5 or ports 6 to 9. The four ports it does not serve
  // are cleared here, since the branch above clears only when there is no board at all.
  if (boards == 1 && !sde && !io1PortsUsed) noIo1();
  if (boards == 1 && !sde && io1PortsUsed) noIo2();

  if (boards == 2 && sde) {
    for (int row : {kMurvIo3SocketB, kMurvIo3SocketD, kMurvIo3SocketC, kMurvIo3SocketD2}) Row(row);
    Blocks(Names({k2TBG, k2TBH}), 12, 80, 1, 0, 0, 9);
  } else {
    NoBlocks(2, 12, 80, 1, 0, 0, 9);
  }
  // Has to follow the clearing of port 10 above; in the other order the lines would lose 2TBG
  // again.
  if (boards == 3 && !sde) {
    for (int row : {kMurvIo3Port10Inputs, kMurvIo3Port10Socket, kMurvIo3SocketC, kMurvIo3SocketD2}) Row(row);
    Blocks(Names({k2TBG}), 8, 80, 1, 0, 0, 1);
  }
  if (boards < 2 && sde) NoBlocks(1, 8, 80, 1, 0, 0, 1);
  // Only the return value changes in the abandoned case: the rows and terminals written so far
  // stay, and the OTU and OMU rows are still added.
  std::uint8_t result = kDone;
  // The controller has no room for a third I/O board beside the SDE board.
  if (boards == 3 && sde) result = kAbandoned;

  if (m_pSiteData && m_pSiteData->GetIntegOTUReqd() != 0) Row(kOtuRow);
  if (m_pSiteData && m_pSiteData->GetIntegOMUReqd() != 0) Row(kOmuRow);
  return result;
}

// Relies on the eight block names having consecutive string ids, 41754 to 41761; the next id,
// 41762, is already the OTU row. Eight blocks of twelve give room for 96 drives.
void CAHWAllocateDursa::LayOutAspectDrives() {
  QStringList blocks;
  for (int n = 0; n < kDriveBlocks; ++n) blocks << LoadText(kFirstDriveBlock + n);
  m_pInputsOutputs->m_aspectDrives.SetAspectDriveTerminals(blocks, kDrivesPerBlock);
}

// ---------------------------------------------------------------- items

QString CAHWAllocateDursa::GetItemQuantityText(std::uint16_t item) const {
  if (!HasDataObjects()) return kNotNeeded;
  const QString text = ItemQuantity(item);
  return text.isEmpty() ? kNotNeeded : text;
}

// The text of an item's rule; empty when the item is not needed.
QString CAHWAllocateDursa::ItemQuantity(std::uint16_t item) const {
  const bool lo = m_bOptLO;
  const bool many = m_bManyLampSwitchCards;
  const bool e = m_bOptE;
  const bool p = m_bOptP;
  const bool se = m_bOptSE;
  // Because m_bOptE is also set by fail to flash, a site that fails to flash never counts as a
  // plain kit.
  const bool plainKit = !e && !p && !se;  // none of E, P, SE
  const bool nonUkKit = e && !p && !se;   // E, and neither P nor SE
  const bool noPedOrSmall = !p && !se;
  const int n = m_pInputsOutputs->m_aspectDrives.GetNumLampSwitchCards();
  const bool cls = m_pLmu && m_pLmu->IsCLSVoltage();
  // Reads the option text alone, unlike m_bOptE, which fail to flash sets as well. Items 56 and 65
  // depend on the difference.
  const bool optionE = m_pConfigGeneral->GetConOptions().contains(u'E');
  const bool failToFlash = m_pSiteData->GetFailToFlashReqd() != 0;
  const bool exportConfig = m_pSiteData->GetExportConfig() != 0;
  const bool manualControl = m_pSiteData->GetMCReqd() != 0;
  const int upperSensors = m_pLmu ? m_pLmu->CountExternalSensorsInUse() : 0;
  const int realPhases = CDPhases::NumRealPhases();

  // Most rules assign a condition, so true becomes a quantity of 1 and false means not needed.
  int count = 0;
  switch (item) {
    // Items 2 to 5 split the plain kit by LO and by card count, so at most one of them applies.
    // Items 61 to 64 repeat the split for the kit with E, and the two groups exclude each other.
    case 2: count = lo && !many && plainKit; break;
    case 3: count = lo && many && plainKit; break;
    case 4: count = !lo && !many && plainKit; break;
    case 5: count = !lo && many && plainKit; break;
    case 23: count = n == 2 && !exportConfig; break;
    case 24:
      count = !cls && ((n == 4 && many && noPedOrSmall && !failToFlash) || (n == 2 && !exportConfig));
      break;
    case 25: count = CountIOBoards(); break;
    case 26: count = m_pInputsOutputs->IsSDEBoardRequired(); break;
    case 27: count = m_pSiteData->GetIntegOTUReqd() != 0; break;
    case 39: count = 1; break;
    case 42: count = manualControl && !lo && !p; break;
    case 43: count = !manualControl && lo; break;
    case 52: count = upperSensors; break;
    case 55:
      // With CLS voltage this one item adds up what items 2 to 5 and 24 ask for. A plain kit with
      // four cards and no fail to flash gives 3 + 1 = 4; a plain kit with two cards and no export
      // configuration gives 1 + 1 = 2.
      if (cls) {
        if (!many && plainKit) count += 1;
        if (many && plainKit) count += 3;
        if (many && n == 4 && !failToFlash && noPedOrSmall)
          count += 1;
        else if (n == 2 && !exportConfig)
          count += 1;
      }
      break;
    case 56:
      // Two cards with E in the options, and neither P nor SE, give 1 + 1 = 2. If only fail to
      // flash made it an E kit, the second part does not apply and the quantity is 1.
      if (cls) {
        if (!many && nonUkKit) count += 1;
        if (many && nonUkKit) count += 3;
        if (many && n == 4 && nonUkKit)
          count += 1;
        else if (n == 2 && optionE)
          count += 1;
      }
      break;
    case 58: count = cls; break;
    case 61: count = lo && !many && nonUkKit; break;
    case 62: count = lo && many && nonUkKit; break;
    case 63: count = !lo && !many && nonUkKit; break;
    case 64: count = !lo && many && nonUkKit; break;
    case 65: count = !cls && ((many && n == 4 && nonUkKit) || (n == 2 && optionE)); break;
    case 66:
    case 67:
    case 68: count = LampSupplyQuantity(item); break;
    case 71: count = se; break;
    // Items 72 and 73 divide the SE kit at four real phases, so an SE kit takes exactly one of
    // them.
    case 72: count = se && realPhases >= 5; break;
    case 73: count = se && realPhases <= 4; break;
    case 77: count = p && lo; break;
    case 79: count = p && !lo; break;
    case 552: return upperSensors >= 2 ? kSeeNote3 : QString();
    case 578: return p ? kManualQuantity : QString();
    case 901:
    case 902:
    case 903: return GetPromIdentificationText(item);
    default: break;
  }
  // Zero becomes an empty text, which GetItemQuantityText turns into the four spaces.
  return count != 0 ? FormatText(QStringLiteral("%4d"), {count}) : QString();
}

// Items 66 to 68: the lamp load L = "Lamp Power:" / "Volts:" x 230 in one of
// three bands per dimming kind named in "Dimming:". Item 66 applies only to
// the E and SE kits or without LO.
int CAHWAllocateDursa::LampSupplyQuantity(std::uint16_t item) const {
  const QString dimming = m_pConfigGeneral->GetDimming();
  if (dimming.isEmpty()) return 0;
  if (item == 66 && !(m_bOptE || m_bOptSE || !m_bOptLO)) return 0;
  const std::uint16_t volts = m_pConfigGeneral->GetVolts();
  const std::uint16_t watts = m_pConfigGeneral->GetLampPower();
  // Zero volts would divide by zero, and without a lamp power there is no load to place in a band.
  if (volts == 0 || watts == 0) return 0;
  // For example 1000 W at 48 V gives about 4792: with "120" that lies in 4725 to 4800, item 67,
  // and with "160" in 4158 to 5733, item 68.
  const float load = static_cast<float>(watts) / static_cast<float>(volts) * 230.0f;
  // Used as an index into the three bounds, so only items 66 to 68 may be passed in.
  const int band = item - 66;
  for (const DimmingBands& kind : kDimmingBands) {
    // A text naming several kinds is tried against each of them, and one fitting band is enough. A
    // load at or above the last bound matches no item.
    if (!dimming.contains(QLatin1String(kind.kind))) continue;
    const float lower = band == 0 ? 0.0f : kind.upper[band - 1];
    if (load >= lower && load < kind.upper[band]) return 1;
  }
  return 0;
}
