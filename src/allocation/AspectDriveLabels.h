#pragma once

#include <QString>
#include <QStringList>

class CDLslsCard;

// The labels of the aspect drives of the extra-low-voltage controllers: one
// per output of every LSLS card in use, saying which phase and colour or
// which switched sign the output drives. The configuration build writes
// them to "AspectDriveLabel.txt" in the working folder; the forms print them,
// a card a page.
namespace AspectDriveLabels {

constexpr int kLinesPerCard = 32;
// "Unable to open Aspect Drives Labelling OUTPUT File: %s"
constexpr int kFileNotOpened = 42198;

// The label file in the working folder.
QString FilePath();

// The label of the output at index on the card, numbered number: "9 B/R"
// for phase B red, "10B/R", "5 S3" for switched sign 3, "7  -" when the
// position is empty.
QString LabelLine(const CDLslsCard& card, int index, int number);

// Writes the label file afresh: for each LSLS card in use "Card <n>", its
// 32 labels (numbered from 1 when the card is reversed, else from 32 down)
// and an empty line. The labels are appended to lines. Returns the number
// of cards written; 0 as well when the file cannot be created, which is
// reported with its name.
int Write(QStringList& lines);

}  // namespace AspectDriveLabels
