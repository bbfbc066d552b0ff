/*
 * Translates answer lines into flag values through a table that pairs each text with a flag member
 * and a value. Apply runs a line against the table, then looks for the insertion error separately;
 * Get hands out the shared instance.
 */
#include "link/UsbAnswerFlags.h"

namespace {

struct AnswerRow {
  const char* text;
  std::int32_t UsbAnswerFlags::*flag;
  std::int32_t value;
};

// The application's answers; "opresult:" answers set the blank-check and the
// programming flag alike (the application gives one result for either).
constexpr AnswerRow kAnswers[] = {
    {"clienprogramisreadyanswerisready", &UsbAnswerFlags::clientReady, 1},
    {"clienprogramisreadyanswerisnotready", &UsbAnswerFlags::clientReady, -1},
    {"selectdeviceresult:good", &UsbAnswerFlags::deviceSelected, 1},
    {"selectdeviceresult:error", &UsbAnswerFlags::deviceSelected, -1},
    {"loadresult:frgood", &UsbAnswerFlags::fileLoaded, 1},
    {"loadresult:frerror", &UsbAnswerFlags::fileLoaded, -1},
    {"loadresult:frcancelled", &UsbAnswerFlags::fileLoaded, -1},
    {"opresult:oprGood", &UsbAnswerFlags::blankCheck, 1},
    {"opresult:oprGood", &UsbAnswerFlags::programming, 1},
    {"opresult:oprFail", &UsbAnswerFlags::blankCheck, -1},
    {"opresult:oprFail", &UsbAnswerFlags::programming, -1},
    {"opresult:oprHWError", &UsbAnswerFlags::blankCheck, -1},
    {"opresult:oprHWError", &UsbAnswerFlags::programming, -1},
};

// Looked for anywhere within an answer, whereas the table's texts must equal the whole of it.
constexpr char kInsertionError[] = "Device insertion test - error!";

}  // namespace

void UsbAnswerFlags::Apply(const QByteArray& answer) {
  // The loop goes on after a match: "opresult:oprGood" has two rows and must set both blankCheck
  // and programming to 1.
  for (const AnswerRow& row : kAnswers) {
    if (answer == row.text) this->*row.flag = row.value;
  }
  if (answer.contains(kInsertionError)) insertionError = -1;
}

UsbAnswerFlags& UsbAnswerFlags::Get() {
  // Handed out by reference; a caller that keeps a copy would miss later answers.
  static UsbAnswerFlags flags;
  return flags;
}
