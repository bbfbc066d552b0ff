#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "datamodel/ConfigItem.h"
#include "datamodel/ValueRange.h"

// Small operations that several translators share (bus and emergency
// vehicles, inputs and outputs, lamp monitoring, light rail, phases, UTC and
// MOVA), and the packing of values into the fields of an item.
//
// Packing: a value that its field of the item cannot hold is never cut down
// to fit. It gives the error line "<where> - <value> cannot be sent to the
// controller: it must be from <low> to <high>." (with " in steps of <step>"
// for a time) and the operation gives nothing, so that the caller writes
// nothing from it (a field of a fixed layout keeps 0) and the run fails.
class CTCommon {
 public:
  // The controller's time byte: whole seconds x 8 + tenths / 2, the seconds
  // in its upper five bits and fifths of a second in its lower three. It
  // holds the times of 0.0 to 31.8 s in steps of 0.2 s (kFifthSecondsRange
  // and kFifthTenthsRange); 40.12 would go as 0 and 2.5 as 2.4 s, so they
  // are refused.
  static std::optional<std::uint8_t> EncodeTime(const QString& where, long long seconds, long long tenths);
  // True for a time the time byte holds.
  static bool FitsTimeByte(long long seconds, long long tenths);
  // The error line of a time (as its text) that the time byte cannot hold.
  static void ReportTimeUnsendable(const QString& where, const QString& value);
  // A number into a byte or a 16-bit word.
  static std::optional<std::uint8_t> ToByte(const QString& where, long long value);
  static std::optional<std::uint16_t> ToWord(const QString& where, long long value);
  // A word address: an image base (from the defaults file or the firmware)
  // plus a port or word number.
  static std::optional<std::uint16_t> AddressWord(const QString& where, long long base, long long offset) {
    return ToWord(where, base + offset);
  }
  // The bit of a phase, stage or bit number in a 32-bit mask: 1 << n for n
  // from 0 to 31.
  static std::optional<std::uint32_t> MaskBit(const QString& where, long long n);
  // A text one byte a character (names): refused when a character is beyond
  // U+00FF, which a byte would keep only the low bits of.
  static std::optional<ByteArray> TextBytes(const QString& where, const QString& text);

  // "A" to "Z" for 0 to 25, then "A2" to "F2" for 26 to 31.
  static QString GetPhaseName(std::uint8_t index);
  // The controller options "P" (pedestrian kit) and "SE"; false without a
  // general configuration.
  static bool HasOptionP();
  static bool HasOptionSE();
  // True, given site data and a general configuration, when the integral OTU
  // is required, or serial UTC is required without a free-standing OTU, or the
  // firmware is KX513 or 47514 and kind is 163.
  static bool IsUtcFacilityFitted(int kind);
  static bool IsUtcFacilityFittedDefault() { return IsUtcFacilityFitted(kDefaultUtcKind); }

  static constexpr int kDefaultUtcKind = 163;

  // A value read from the configuration that the controller holds in fewer
  // bits than the configuration does. True when it lies in [low, high];
  // otherwise the error line above is added and the caller writes nothing
  // from the value.
  static bool Sendable(const QString& where, long long value, long long low, long long high);
  static void ReportUnsendable(const QString& where, const QString& value, const QString& low,
                               const QString& high);
  // The same for a range that depends on other fields of the configuration
  // (a data object's range function): true when the range allows the value,
  // its "none" included; otherwise the line above, ending "..., or <none>
  // for none." when the range has a none.
  static bool SendableIn(const QString& where, long long value, const ValueRange& range);
  // The same line for a value that must also keep to steps: "... it must be
  // from <low> to <high> in steps of <step>."
  static void ReportUnsendableInSteps(const QString& where, const QString& value, const QString& low,
                                      const QString& high, const QString& step);

  // The line of a crossed pair of limits, refused once on its minimum: "<where> -
  // the minimum limit <low> is above the maximum limit <high>, so the minimum
  // cannot be sent to the controller."
  static void ReportCrossedLimits(const QString& where, long long low, long long high);
  // The same of limits a text shows (a time: "2.5", "1:30").
  static void ReportCrossedLimits(const QString& where, const QString& low, const QString& high);
  // The line "<where> - <value> cannot be sent to the controller: it must be <range>."
  static void ReportUnsendableAs(const QString& where, const QString& value, const QString& range);
  // A range as such a line names it: "from 0 to 7", ", or 255 for none" added.
  static QString RangeWords(const ValueRange& range);
  // The values of a field that takes only some values, as such a line names
  // them, in increasing order: "1, 4, 6 or 7".
  static QString ValueListWords(std::span<const std::uint8_t> values);
  // The stages that flags (one entry per stage) hold: "2, 3, 5", or "none".
  static QString StageListText(const ByteArray& flags);

  // Where a value lies in its item, for the lines above: the item's
  // description followed by ", row 3", ", profile 2", ", phase B", ", phase B,
  // leaving set A", ", stream 1", ", unit 4", ", time set 1, unit 4", ", I/O
  // line DET1", ", maximum", ", minimum", ", timer 5", ", stream 1, step 4",
  // ", stream 1, stage 3" or ", group 2, phase C". Rows, streams, units, sets and groups count
  // from 0 as the screens do.
  static QString ItemRow(unsigned itemId, int row);
  static QString ItemProfile(unsigned itemId, int profile);
  static QString ItemPhase(unsigned itemId, int phase);
  static QString ItemPhaseSet(unsigned itemId, int phase, int set);
  static QString ItemStream(unsigned itemId, int stream);
  static QString ItemUnit(unsigned itemId, int unit);
  static QString ItemSetUnit(unsigned itemId, int set, int unit);
  static QString ItemStreamStage(unsigned itemId, int stream, int stage);
  static QString ItemLine(unsigned itemId, const QString& line);
  static QString ItemLimit(unsigned itemId, bool maximum);
  static QString ItemTimer(unsigned itemId, int timer);
  static QString ItemStreamStep(unsigned itemId, int stream, int step);
  static QString ItemGroupPhase(unsigned itemId, int group, int phase);
  // ", influence set 2, group 7".
  static QString ItemSetGroup(unsigned itemId, int set, int group);
  // ", phase A to phase C": a cell of a phase to phase matrix.
  static QString ItemPhaseToPhase(unsigned itemId, int from, int to);
  // ", NormTROW step 2": a step of a lamp sequence (steps from 1, as the
  // lamp sequence messages count them).
  static QString ItemSequenceStep(unsigned itemId, const QString& transition, int step);
  // ", AROWColour": a value of an item's source named by its file key.
  static QString ItemKeyed(unsigned itemId, const QString& key);
};
