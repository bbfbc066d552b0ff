/*
 * Turns the outputs of the LSLS cards in use into label lines and saves them as one text file.
 * Write walks the cards, gets the text of each output from LabelLine and gathers everything in
 * memory before writing it in one go. The caller's list receives only the labels, without the card
 * titles and empty lines.
 */
#include "allocation/AspectDriveLabels.h"

#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"
#include "facilities/LslsOutput.h"
#include "foundation/SaveFile.h"
#include "foundation/TextFormat.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

const QString kFileName = QStringLiteral("AspectDriveLabel.txt");
// Lines end as in every text file the build writes.
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

}  // namespace

namespace AspectDriveLabels {

QString FilePath() {
  // The name is joined straight to the working path, which must therefore end in a separator.
  // Without options the bare name is used.
  const CDToolOptions* options = CDToolOptions::GetInstance();
  return options ? options->GetWorkingPath() + kFileName : kFileName;
}

QString LabelLine(const CDLslsCard& card, int index, int number) {
  QString line = FormatText(QStringLiteral("%d"), {number});
  // Pads a one-digit number so that the text starts in the same column for 9 and 10.
  if (line.size() == 1) line += u' ';
  const CDLslsOutput* output = card.GetOutput(index);
  const QString usedFor = output ? output->GetUsedForText() : QString();
  // Also covers a missing output, so output is not null below this line.
  if (usedFor.isEmpty()) return line + QStringLiteral(" -");
  if (usedFor.startsWith(u'S')) return line + usedFor;
  return line + output->GetPhaseText() + u'/' + output->GetColourText().left(1);
}

int Write(QStringList& lines) {
  const QString path = FilePath();
  SaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    ShowUserMessage(kFileNotOpened, {path});
    return 0;
  }
  QByteArray text;
  const auto add = [&text](const QString& line) { text += line.toLatin1() + kLineEnd; };
  int written = 0;
  if (CDLslsConfig* lsls = CDLslsConfig::GetInstance()) {
    const int cards = lsls->GetNumCardsUsed();
    for (int n = 0; n < cards; ++n) {
      const CDLslsCard* card = lsls->GetCard(n);
      if (!card) continue;
      // A missing card is not counted, yet the titles keep the slot number: with slot 1 empty the
      // first title is "Card 2".
      ++written;
      add(FormatText(QStringLiteral("Card %d"), {n + 1}));
      const bool reversed = card->GetReversed() != 0;
      for (int k = 0; k < kLinesPerCard; ++k) {
        // Without reversal k = 0 gives index 31, label 32, and k = 31 gives index 0, label 1. A
        // reversed card runs from label 1 up to 32.
        const int index = reversed ? k : kLinesPerCard - 1 - k;
        const QString line = LabelLine(*card, index, index + 1);
        lines << line;
        add(line);
      }
      add(QString());
    }
  }
  file.write(text);
  if (!file.commit()) {
    ShowUserMessage(kFileNotOpened, {path});
    return 0;
  }
  return written;
}

}  // namespace AspectDriveLabels
