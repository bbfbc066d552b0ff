#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <optional>

// How the merge of controller changes reads a View Differences row: which
// element its mnemonic names ("CCT 3": unit 3, "MIN A2": phase A2,
// "IGN A B": from phase A to phase B) and what its controller value text
// holds. Character positions count from 1 in the comments, as the
// mnemonics are written.
//
// Integers are read as a decimal number may be typed: optional leading
// blanks, an optional sign, then digits; no digit reads as 0. A number that
// does not fit 32 bits gives no value, so that it can never be stored
// wrapped.
namespace MergeDecoders {

std::optional<int> ReadInteger(const QString& text);

// A time held as text, read as three numbers separated by ":" (each may
// have leading blanks and a sign); no value unless all three are there.
std::optional<std::array<int, 3>> ReadClockTime(const QString& text);
// Hours, minutes and seconds written back with two digits each.
QString ClockTimeText(const std::array<int, 3>& time);

// ---- the mnemonic
// N: the integer from the 4th character on.
std::optional<int> MnemonicNumber(const QString& mnemonic);
// W: the integer after the first word of the text from the 4th character on.
std::optional<int> MnemonicSecondNumber(const QString& mnemonic);
// P: the phase named by the 5th and 6th characters ("C" 2, "A2" 26); 0 when
// they are blank or missing.
int MnemonicPhase(const QString& mnemonic);
// Q: the phase named by the text after that first word.
int MnemonicSecondPhase(const QString& mnemonic);
// R: the letter index of the first character after that first word (A = 0),
// without the A2 rule; -1 when there is none.
int MnemonicSecondLetter(const QString& mnemonic);
// L: the letter index of the 3rd character; -1 when there is none.
int MnemonicThirdLetter(const QString& mnemonic);
// C: the 3rd character; a null character when there is none.
QChar MnemonicThirdChar(const QString& mnemonic);
// T: the phase named by the 2nd and 3rd characters as "A2" or "xB": the 2nd
// character's index + 26 when the 3rd is "2", else the 3rd's index; -1 when
// a character is missing.
int MnemonicPhasePair(const QString& mnemonic);

// The phase index a name gives by the letter rule: trailing blanks dropped,
// upper case, the first letter's index (A = 0), plus 26 when two characters
// remain; 0 for nothing. Other lengths name no phase: -1.
int PhaseOfName(const QString& name);

// ---- the controller value
// v: the integer of the text.
std::optional<int> ValueInteger(const QString& value);
// The integer after the first "." (0 when there is none): "2.4" gives 4.
std::optional<int> ValueTenths(const QString& value);
// The text read as a hexadecimal number (optional blanks, sign and "0x").
std::optional<int> ValueHexadecimal(const QString& value);
// The text up to the first blank after the leading blanks.
QString ValueFirstWord(const QString& value);
// The integer read after that first word.
std::optional<int> ValueIntegerAfterFirstWord(const QString& value);
// The phase index of the whole text, leading and trailing blanks dropped.
int ValuePhase(const QString& value);

}  // namespace MergeDecoders
