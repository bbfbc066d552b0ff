// Rows of the table of combinations judged when a screen is left: the I/O,
// lamp monitoring, crossing and speed discrimination screens.
#include "JudgedCombinations.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/CallCancel.h"
#include "facilities/DFMGroup.h"
#include "facilities/GroupDFM.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

// Screens (their ids in the screen table).
constexpr std::uint16_t kSpeedDiscrimination = 41;
constexpr std::uint16_t kInputsAndOutputs = 51;
constexpr std::uint16_t kCallCancel = 54;
constexpr std::uint16_t kDfmGroupTimings = 57;
constexpr std::uint16_t kOnCrossingAndKerbside = 60;
constexpr std::uint16_t kCrossingStreamTimes = 61;
constexpr std::uint16_t kCrossingPhaseTimes = 62;
constexpr std::uint16_t kCrossingIoAndLink = 63;
constexpr std::uint16_t kLastRedMonitoring = 72;

// Last value of the crossing rows alone; the other rows leave it out and take the default of that
// member.
constexpr const char* kCrossing = "PelicanCrossing.QSD";
// Phase names lie at consecutive string ids, so adding a phase's index gives its name: index 0 is
// 40321 and index 1 is 40322. The rows below rely on that order both to store a phase by name and
// to build the expected text.
constexpr int kFirstPhaseName = 40321;  // "A"

// A name no box of these screens takes: a "*" reference to no value.
const QString kNoSuchReference = QStringLiteral("*NOWHERE");

// Looks the instance up at each call, so a row changes the one that is current when its setup
// runs, not one held since the table was built.
CDCallCancel& CallCancel() { return *CDCallCancel::GetInstance(); }

// The index g counts from 0 and must be one for which GetAt finds a group, since the result is
// dereferenced without a check.
CDDFMGroup& DfmGroup(int g) {
  // Has to come before the lookup, so that a row need not count on the loaded data already holding
  // a group.
  CDDFMGroup::New();
  return *CDDFMGroup::GetAt(g);
}

CDSdeSa& Sde() {
  // Marks the facility as required before its data is fetched, so each row that goes through here
  // judges the screen with speed discrimination switched on.
  CDSiteData::GetInstance()->SetSdeSaReqd(1);
  return *CDSdeSa::GetInstance();
}

// Assessors 0 to n - 1 in use, each named and watching phase A.
CDSdeSa& SdeWithAssessors(int n) {
  CDSdeSa& sde = Sde();
  // The count is kept in a byte, so n must lie within 0 to 255; the rows pass 1 or 2.
  sde.m_numberOfAssessors = static_cast<std::uint8_t>(n);
  for (int a = 0; a < n; ++a) {
    // The names come out as SDE0, SDE1 and so on, all different. The row on duplicate names
    // depends on this: it gives assessor 1 the name that assessor 0 already holds.
    sde.m_assessorInputNames[a] = QStringLiteral("SDE%1").arg(a);
    // One bit for each phase, the lowest for phase A, so 1 means phase A alone. A mask of 0 leaves
    // the assessor with no phase, which is what the row for message 40533 stores.
    sde.m_associatedPhasesMasks[static_cast<std::size_t>(a)] = 1;
  }
  // Hands back the same instance by reference, so a row can start from assessors that have a name
  // and a phase and then spoil a single field. Only that field should then draw the refusal.
  return sde;
}

// Line n's extension time: its whole seconds and the digits after the point.
void ExtensionTime(int n, std::uint8_t seconds, std::uint8_t decimals) {
  CDInOut* line = CDInputsOutputs::GetInstance()->GetIOLine(n);
  // The two parts are stored apart and the second holds digits, not a scaled fraction: 1 and 3
  // make 1.3 s, while 1 and 25 make 1.25 s. That is how the rows reach odd tenths, two decimals
  // and, with 40 and 0, a time past the range.
  line->SetExtTimeInc(seconds);
  line->SetExtTimeDec(decimals);
}

// Stream index 0, which is why the texts expected for the crossing rows give the stream as 0.
CDStream& FirstStream() { return *CDStreams::GetStream(0); }

}  // namespace

// A row holds its title, the id of the screen, a setup that puts the faulty data in place, the id
// of the message expected, a function that builds that message's text and, for some, a file name.
// A new row should break one rule only, or another message may be met first.
std::vector<JudgedCombination> JudgedInputOutputAndCrossingCombinations() {
  // Setups and expected texts are lambdas, so building the table changes no data and loads no
  // strings; both happen only when a row is run.
  return {
      // ---- Call Cancel
      {"Call Cancel: a signal name that is a reference to no value", kCallCancel,
       [] { CallCancel().SetSignalName(0, kNoSuchReference); }, 40136,
       [] {
         // Call/Cancel units are numbered from 0 in the message, so the index used in the setup
         // goes in unchanged.
         return FormatText(LoadText(40136), {0});
       }},  // "Invalid Signal Name defined for Call/Cancel unit %d."
      {"Call Cancel: a demanded phase past the junction's last", kCallCancel,
       [] {
         // Unit 2 gets a name first, because a demanded phase without one is the separate case of
         // message 40139 below.
         CallCancel().SetSignalName(2, QStringLiteral("CC2"));
         // With phases numbered from 0, the count itself is the first index past the end. On a
         // junction of four phases, for example, this loads string 40325, the name a fifth phase
         // would have.
         CallCancel().SetDemandedPhase(2, LoadText(kFirstPhaseName + CDPhases::NumPhases()));
       },
       40137,
       [] { return FormatText(LoadText(40137), {2}); }},  // "Invalid Phase defined for Call/Cancel unit %d."
      {"Call Cancel: a demanded phase and no signal name", kCallCancel,
       [] { CallCancel().SetDemandedPhase(1, LoadText(kFirstPhaseName)); }, 40139,
       [] { return FormatText(LoadText(40139), {1}); }},  // "No signal name defined for Call/Cancel unit %d."

      // ---- DFM Group Timings
      {"DFM Group Timings: an active time of 0", kDfmGroupTimings, [] { DfmGroup(1).SetActiveTime(2, 0); },
       40485,
       [] {
         // The group prints as its index, but the set prints as a letter counted from A, so set 2
         // becomes C.
         return FormatText(LoadText(40485), {1, QChar(u'C')});
       }},  // "... Group %d Set %c is invalid."
      {"DFM Group Timings: an inactive time of 0", kDfmGroupTimings,
       [] { DfmGroup(0).SetInactiveTime(3, 0); }, 40486,
       [] {
         // Set index 3 gives the letter D; group 0 still prints as 0.
         return FormatText(LoadText(40486), {0, QChar(u'D')});
       }},
      {"DFM Group Timings: the inactive minimum above the inactive maximum", kDfmGroupTimings,
       [] {
         // Either limit would be taken alone, as any byte is; only the order is wrong, 30 above
         // 12. The limits belong to CDGroupDFM and not to one group, so the message needs no group
         // number.
         CDGroupDFM::GetInstance()->SetHSetMinInact(30);
         CDGroupDFM::GetInstance()->SetHSetMaxInact(12);
       },
       40492,
       [] { return LoadText(40492); }},  // "The MIN Inactive time must NOT be greater than the MAX ..."

      // ---- Inputs and Outputs: line 1 of port 0, the port the screen opens on
      {"Inputs and Outputs: an extension time past 31.8 s", kInputsAndOutputs,
       [] { ExtensionTime(1, 40, 0); }, 92534,
       [] { return FormatText(LoadText(92534), {1}); }},  // "Extension Time Out of Range for Input Bit %d."
      {"Inputs and Outputs: an extension time of odd tenths", kInputsAndOutputs,
       [] { ExtensionTime(1, 1, 3); }, 92535,
       [] { return FormatText(LoadText(92535), {1}); }},  // "Extension Time resolution error for ..."
      {"Inputs and Outputs: an extension time of two decimals", kInputsAndOutputs,
       [] { ExtensionTime(1, 1, 25); }, 92536,
       [] { return FormatText(LoadText(92536), {1}); }},  // "Extension Time not recognised for ..."

      // ---- Last Red Monitoring (a Murv from KX512 issue 28, for abroad)
      {"Last Red Monitoring: a wattage past 120 W", kLastRedMonitoring,
       [] {
         // The controller type, the export flag and the facility flag together make the monitoring
         // available; without them the wattage below would not be what the screen is judged on.
         CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 31"));
         CDSiteData::GetInstance()->SetExportConfig(1);
         CDSiteData::GetInstance()->SetLastRedReqd(1);
         // 250 fits the stored byte yet lies past 120 W. The message takes a list of sensors
         // counted from 1, each written as a space, the number and a comma, so index 0 appears as
         // " 1,".
         CDLmu::GetInstance()->SetLastRedWatts(0, 250);
       },
       42044, [] { return FormatText(LoadText(42044), {QStringLiteral(" 1,")}); }},

      // ---- On Crossing and Kerbside Detector Definitions
      {"On Crossing detectors: a name that is a reference to no value", kOnCrossingAndKerbside,
       [] { CDPhases::GetPhase(1)->SetOnCrossInput(0, kNoSuchReference); }, 40576,
       [] {
         // Detector entries are numbered from 1 in this message, so entry index 0 of phase index 1
         // prints as the second phase's name and 1.
         return FormatText(LoadText(40576), {LoadText(kFirstPhaseName + 1), 1});
       },
       kCrossing},
      {"Kerbside detectors: a name that is a reference to no value", kOnCrossingAndKerbside,
       [] { CDPhases::GetPhase(1)->SetKerbsideInput(1, kNoSuchReference); }, 40577,
       [] {
         // Entry index 1 prints as 2, by the same counting from 1.
         return FormatText(LoadText(40577), {LoadText(kFirstPhaseName + 1), 2});
       },
       kCrossing},

      // ---- IO and Link - Pelican/Puffin/Toucan
      {"Crossing I/O: a PV signal name that is a reference to no value", kCrossingIoAndLink,
       [] { FirstStream().SetPVIONames(kNoSuchReference); }, 40612,
       [] { return FormatText(LoadText(40612), {0}); }, kCrossing},
      {"Crossing I/O: a PV signal name that is no UTC control signal", kCrossingIoAndLink,
       [] { FirstStream().SetPVIONames(QStringLiteral("NOTUTC")); }, 40613,
       [] { return FormatText(LoadText(40613), {0}); }, kCrossing},
      {"Crossing I/O: a PV1 signal name that is a reference to no value", kCrossingIoAndLink,
       [] { FirstStream().SetPV1IONames(kNoSuchReference); }, 40615,
       [] { return FormatText(LoadText(40615), {0}); }, kCrossing},
      {"Crossing I/O: a kerbside mat test output that is a reference to no value", kCrossingIoAndLink,
       [] { CDSiteData::GetInstance()->SetKerbsideMatTestOutput(kNoSuchReference); }, 40620,
       [] { return LoadText(40620); }, kCrossing},

      // ---- Phase - Pelican, Puffin and Toucan Times
      {"Crossing phase times: a PDX above its handset maximum", kCrossingPhaseTimes,
       [] {
         // The row sets its own handset limits, 1.0 to 3.0, so the result does not hang on those
         // in the crossing file. The stored 5.2 then lies above the maximum.
         CDPhaseCom* com = CDPhaseCom::GetInstance();
         com->SetMinPDXInt(1);
         com->SetMinPDXDec(0);
         com->SetMaxPDXInt(3);
         com->SetMaxPDXDec(0);
         CDPhases::GetPhase(0)->SetPDXTimeInt(5);
         CDPhases::GetPhase(0)->SetPDXTimeDec(2);
       },
       40592,
       [] {
         // The message names the phase and then both limits, each written as whole part, point and
         // decimal part: 1 and 0 give "1.0".
         return FormatText(LoadText(40592),
                           {LoadText(kFirstPhaseName), QStringLiteral("1.0"), QStringLiteral("3.0")});
       },
       kCrossing},

      {"Crossing phase times: a PDX below its handset minimum", kCrossingPhaseTimes,
       [] {
         // The same message covers the other end of the range: here the limits are 2.0 to 6.0 and
         // the 0.4 stored for phase index 1 falls below them.
         CDPhaseCom* com = CDPhaseCom::GetInstance();
         com->SetMinPDXInt(2);
         com->SetMinPDXDec(0);
         com->SetMaxPDXInt(6);
         com->SetMaxPDXDec(0);
         CDPhases::GetPhase(1)->SetPDXTimeInt(0);
         CDPhases::GetPhase(1)->SetPDXTimeDec(4);
       },
       40592,
       [] {
         return FormatText(LoadText(40592),
                           {LoadText(kFirstPhaseName + 1), QStringLiteral("2.0"), QStringLiteral("6.0")});
       },
       kCrossing},

      // ---- Stream - Pelican/Puffin/Toucan Times
      {"Crossing stream times: the all-red handset minimum above its maximum", kCrossingStreamTimes,
       [] {
         // The limits are crossed, 6 above 2. This is a fault of the range itself, so no stream's
         // time is touched and the message takes no values.
         CDPhaseCom::GetInstance()->SetMinPelAR(6);
         CDPhaseCom::GetInstance()->SetMaxPelAR(2);
       },
       40578, [] { return LoadText(40578); },
       kCrossing},  // "Pedestrian All Red - Invalid Handset Range Limit"
      {"Crossing stream times: an intergreen handset minimum above its maximum", kCrossingStreamTimes,
       [] {
         // The value comes first and the index of the intergreen second, so this crosses the
         // limits of intergreen 0 alone, 9 above 3.
         CDPhaseCom::GetInstance()->SetPitRangeMin(9, 0);
         CDPhaseCom::GetInstance()->SetPitRangeMax(3, 0);
       },
       40579, [] { return LoadText(40579); }, kCrossing},  // "Pedestrian Intergreen 0 - Invalid Handset ..."
      {"Crossing stream times: an all-red time above its handset maximum", kCrossingStreamTimes,
       [] {
         // The limits must be in order here, 1 to 3, or the refusal would be that of the range,
         // 40578, and not that of the time.
         CDPhaseCom::GetInstance()->SetMinPelAR(1);
         CDPhaseCom::GetInstance()->SetMaxPelAR(3);
         // The value comes first, then the index of the all-red time: 4 at index 2 is one above
         // the maximum of 3.
         FirstStream().SetPedARTime(4, 2);
       },
       40583,
       [] {
         // The index of the time goes before the stream, so 2 is the all-red time and 0 the
         // stream.
         return FormatText(LoadText(40583), {2, 0});
       },
       kCrossing},
      {"Crossing stream times: an all-red time below its handset minimum", kCrossingStreamTimes,
       [] {
         // Limits of 3 to 5, in order again, with a time of 2 at index 1 just below them.
         CDPhaseCom::GetInstance()->SetMinPelAR(3);
         CDPhaseCom::GetInstance()->SetMaxPelAR(5);
         FirstStream().SetPedARTime(2, 1);
       },
       40583,
       [] {
         return FormatText(LoadText(40583), {1, 0});
       },
       kCrossing},

      {"Crossing stream times: an intergreen time above its handset maximum", kCrossingStreamTimes,
       [] {
         // Each intergreen has its own pair of limits, so the limits and the time must share index
         // 1. The range is 2 to 4 and the time 7.
         CDPhaseCom::GetInstance()->SetPitRangeMin(2, 1);
         CDPhaseCom::GetInstance()->SetPitRangeMax(4, 1);
         FirstStream().SetPedITTime(7, 1);
       },
       40584,
       [] {
         return FormatText(LoadText(40584), {1, 0});
       },
       kCrossing},  // "... Ped Intergreen %d Stream %d- ..."

      // ---- Speed Discrimination / Speed Assessment Equipment
      {"Speed discrimination: an SDE assessor type with speed assessment chosen", kSpeedDiscrimination,
       [] {
         CDSdeSa& sde = SdeWithAssessors(1);
         sde.m_isTypeSA = 1;
         // Gives every assessor the matching type, keeping the list's length, so that assessor 0,
         // changed next, is the only one at odds with the choice of speed assessment.
         sde.m_assessorTypes.assign(sde.m_assessorTypes.size(), CDSdeSa::kSpeedAssessment);
         sde.m_assessorTypes[0] = CDSdeSa::kDoubleSde;
       },
       40417, [] { return FormatText(LoadText(40417), {0}); }},  // "Assessor Type value Out of Range for ..."
      {"Speed discrimination: an extra intergreen past its highest", kSpeedDiscrimination,
       [] {
         CDSdeSa& sde = SdeWithAssessors(1);
         // Derived from the range, so the row stays one step past the highest if the range
         // changes. The sum is cast to a byte, so it works only while the highest is below 255.
         sde.m_extraIntergreenTimes[0] = static_cast<std::uint8_t>(CDSdeSa::kExtraIntergreenRange.high + 1);
       },
       40419, [] { return FormatText(LoadText(40419), {LoadText(kFirstPhaseName)}); }},
      {"Speed discrimination: an assessor in use with no input name", kSpeedDiscrimination,
       [] { SdeWithAssessors(2).m_assessorInputNames[1] = QString(); }, 40420,
       [] { return FormatText(LoadText(40420), {1}); }},  // "Assessor Input Name invalid for assessor %d."
      {"Speed discrimination: an assessor in use with no phase", kSpeedDiscrimination,
       [] { SdeWithAssessors(2).m_associatedPhasesMasks[1] = 0; }, 40533,
       [] { return FormatText(LoadText(40533), {1}); }},  // "No Phase associated with assessor %d."
      {"Speed discrimination: two assessors of one name", kSpeedDiscrimination,
       [] { SdeWithAssessors(2).m_assessorInputNames[1] = QStringLiteral("SDE0"); }, 40553,
       [] {
         // Both assessors of the pair are named, by index and lowest first.
         return FormatText(LoadText(40553), {0, 1});
       }},  // "Duplicate names defined for Assessors ..."
      {"Speed discrimination: internal SDE on firmware before KX512 issue 5", kSpeedDiscrimination,
       [] {
         // Issue 4 is the last before internal SDE is allowed, so the row tests the very edge of
         // the rule.
         CDConfigGeneral::GetInstance()->SetConType(QStringLiteral("KX512 ISS 4"));
         SdeWithAssessors(1).SetInternalSDE(1);
       },
       40574, [] { return LoadText(40574); }},  // "Internal SDE is selected but is not Allowed with the ..."
  };
}

// The counterpart of the table above: messages that no stored data can bring about on leaving a
// screen, each with its source file, its id and the reason. Most reasons rest on the value being a
// byte whose whole range the box takes. If such a field is widened or its box narrowed, the reason
// no longer holds and the message needs a row in the table instead.
std::vector<RefusalNotGivenWhenLeft> InputOutputAndCrossingRefusalsNotGivenWhenLeft() {
  // A byte field shows 0 to 255 (255 as a number where it is none): a value
  // no byte holds is an unread line of the load, so the screen never shows it.
  return {
      {"io/CallCancel.cpp", 40138,
       "the call and cancel delays are bytes and take all of 0 to 255; a delay past 255 in the file is an "
       "unread entry of the load, so only a typed delay can be refused"},
      {"io/DFMGroup.cpp", 40487,
       "the handset limits are bytes and take all of 0 to 255 (255, no monitoring, shown as a number); a "
       "limit past 255 in the file is an unread line of the load"},
      {"io/DFMGroup.cpp", 40488, "as the minimum active limit: a byte, every value of which the box takes"},
      {"io/DFMGroup.cpp", 40489, "as the minimum active limit: a byte, every value of which the box takes"},
      {"io/DFMGroup.cpp", 40490, "as the minimum active limit: a byte, every value of which the box takes"},
      {"io/Lmu.cpp", 40446,
       "the RLM threshold is a byte and the box takes all of 0 to 255; a threshold past 255 in the file is "
       "an unread line of the load"},
      {"io/Lmu.cpp", 40449, "the handset minimum is a byte, every value of which the box takes"},
      {"io/Lmu.cpp", 40450, "the handset maximum is a byte, every value of which the box takes"},
      {"io/Lmu.cpp", 42011, "the red lamp fault speed is a byte, every value of which the box takes"},
      {"io/LmuSensors.cpp", 40062,
       "an on-board sensor's wattage is a byte and the box takes all of 0 to 255; a wattage past 255 in the "
       "file is an unread entry of the load"},
      {"io/LmuSensors.cpp", 40063,
       "an external sensor's wattage is a byte, every value of which the box takes"},
      {"io/LmuSensors.cpp", 92560,
       "a stored drive is shown only when it names a phase aspect or switched sign the byte holds (any other "
       "shows no drive); the drive the byte cannot hold is only picked from the list"},
      {"priority/PelPufToucIO.cpp", 40614,
       "the PV window time is a byte and the box takes all of 0 to 255; a time past 255 in the file is an "
       "unread line of the load"},
      {"priority/PelPufToucPhaseTimes.cpp", 40437,
       "a stored PDX is shown as its whole part, a point and its decimal part, two bytes, which always read "
       "as a time; only a typed text that holds no number is not recognised"},
  };
}
