// Compiles bytes as special conditioning pages (a form feed starts the next
// page) for a small configuration, quietly. The first byte picks the
// controller and firmware. A run must store item 823 exactly when it reports
// no error, and what it stores must be whole: within the firmware's limit and
// ending with the one EXIT word.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "conditioning/Compile.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/ToolOptions.h"
#include "prom/PromImage.h"

namespace {

// Turns each input into conditioning pages, compiles them, and aborts if the result, the stored
// item and the error report disagree or the item is malformed. LLVMFuzzerInitialize runs once
// first and moves the home and working folders to a temporary one. Each input then builds its
// configuration from process-wide singletons, fills at most eight pages, compiles and checks.
// Release deletes those singletons at the end, so that a failure depends on its own bytes and not
// on earlier inputs.
struct Controller {
  const char* hardware;
  const char* firmware;
};
// The first input byte modulo the table's length picks the row, so byte 6 picks the third of four.
// Adding or reordering rows changes what saved inputs exercise.
constexpr Controller kControllers[] = {
    {"Rask", "KX512 ISS 5"},
    {"Vimbo", "KX513 ISS 12"},
    {"Pelko", "47514 ISS 5"},
    {"Kelmo ELV", "47514 ISS 2"},
};

void PlaceLine(const QString& name, char type, int port, int bit) {
  CDInOut* line = CDInputsOutputs::GetPointer()->GetIOLine(port * 8 + bit);
  if (!line) return;
  line->SetName(name);
  line->SetType(type);
  line->SetPort(static_cast<std::uint8_t>(port));
  line->SetBit(static_cast<std::uint8_t>(bit));
  line->SetBitMask(static_cast<std::uint8_t>(1u << bit));
}

void MakeConfiguration(const Controller& controller) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConHardware(QString::fromLatin1(controller.hardware));
  general->SetConType(QString::fromLatin1(controller.firmware));
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetUTCReqd(1);
  site->SetIntegOTUReqd(1);
  CDUTCGeneral::GetInstance()->m_controlWords = 2;
  CDUTCGeneral::GetInstance()->m_replyWords = 2;
  CDUTCSignals* utc = CDUTCSignals::GetInstance();
  utc->SetControlBitName(0, 1, QStringLiteral("#UCB"));
  utc->SetReplyBitName(1, 2, QStringLiteral("URB"));
  CDInputsOutputs::GetInstance();
  PlaceLine(QStringLiteral("DET1"), 'I', 5, 3);
  PlaceLine(QStringLiteral("lamp"), 'O', 9, 0);
}

void Release() {
  CDConditioning::DeleteInstance();
  CDConditioningErrors::DeleteInstance();
  CDInputsOutputs::DeleteInstance();
  CDUTCSignals::DeleteInstance();
  CDUTCGeneral::DeleteInstance();
  CDSiteData::DeleteInstance();
  CDConfigGeneral::DeleteInstance();
  // Drops the stored items too; a leftover conditioning item would make a later failed compile
  // look as if it had stored one.
  CIPromImage::DeleteAll();
}

// Joins the data words of the item's records. Each record has a six-byte header whose last two
// bytes give the data length, low byte first: a length of 8 yields four words and puts the next
// header 14 bytes on.
std::vector<std::uint16_t> ItemWords(const CIPromImage& item) {
  const QByteArray& bytes = item.Bytes();
  std::vector<std::uint16_t> words;
  auto u16 = [&](qsizetype at) {
    // The casts to unsigned come first because char may be signed, and a byte such as 0x80 would
    // then set the high bits as well.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
  };
  for (qsizetype at = 0; at + 6 <= bytes.size();) {
    const qsizetype length = u16(at + 4);
    if (length > 3000 || at + 6 + length > bytes.size()) std::abort();
    for (qsizetype k = 0; k + 1 < length; k += 2) words.push_back(u16(at + 6 + k));
    at += 6 + length;
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A home and working folder of the run's own: the tool options and their
  // folder links stay out of the real profile.
  static QTemporaryDir home;
  if (!home.isValid()) std::abort();
  // The variables are set before the first use of the tool options below, so that these see the
  // temporary home.
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    ::setenv(variable, QFile::encodeName(home.path()).constData(), 1);
  CDToolOptions::GetInstance()->SetWorkingPath(home.path());
  QFile ids(QDir(home.path()).filePath(QStringLiteral("EXT_IDDursa.TXT")));
  if (!ids.open(QIODevice::WriteOnly)) std::abort();
  ids.write("XID 1 A4 10 3 512 1\nLATEXID FF A6 20 0 47514 1 47514 9 and more text\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Controller& controller = kControllers[data[0] % std::size(kControllers)];
  MakeConfiguration(controller);

  // Latin-1 gives one character for each byte, so no input is rejected as badly encoded. A
  // one-byte input gives a single empty page.
  const QString text =
      QString::fromLatin1(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  CDConditioning* conditioning = CDConditioning::GetInstance();
  int n = 0;
  for (const QString& page : text.split(u'\f')) {
    // Pages count from 1; text after the eighth is ignored.
    if (++n > 8) break;
    conditioning->GetPage(n);
    conditioning->SetPage(n, page);  // a page that would break the file is refused and stays empty
  }

  CCCompile compiler;
  const int result = compiler.DoCompile(1);
  const CIPromImage* item = CIPromImage::GetItem(CCCompile::kConditioningItem);
  if ((result == 0) != (item != nullptr)) std::abort();
  const QString report = CDConditioningErrors::GetInstance()->GetText();
  if ((result == 0) != report.endsWith(QStringLiteral("No Compile errors detected"))) std::abort();
  if (item) {
    const std::vector<std::uint16_t> words = ItemWords(*item);
    // The empty check comes first because back() needs at least one word. Zero is the EXIT word.
    if (words.empty() || words.back() != 0 || static_cast<int>(words.size()) > compiler.GetMostWords())
      std::abort();
  }
  // The item belongs to the image store, so it must not be used after this call.
  Release();
  return 0;
}
