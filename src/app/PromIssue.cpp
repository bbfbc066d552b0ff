#include "app/PromIssue.h"

#include <QFileInfo>

#include "datamodel/JyxDoc.h"
#include "datamodel/NameReason.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "prom/ImageRecord.h"
#include "prom/PromDoc.h"

namespace {
constexpr int kPromNotDefined = 42062;  // "Not Defined"
}  // namespace

QString PromIdentity(const QString& imagePath) {
  QString identity = LoadText(kPromNotDefined);
  CIPromDoc image;
  if (image.Load(imagePath) == 0) CIPromDoc::GetEMNumber(identity);
  // The image table is the process's one: nothing read here may stay in it.
  image.Reset();
  return identity;
}

bool ConfirmImageIssue(int messageId, const QString& imagePath, const QString& identity) {
  // The source beside the image, under the image's whole name.
  const QString sourcePath = ConfigurationFiles::FindSiblingOf(imagePath, QStringLiteral("QSD"));
  CJyxDoc reader;
  if (reader.LoadConfigIssue(sourcePath) != 0) {
    CDNameReason::DeleteAll();
    return true;
  }
  const int answer =
      ShowUserMessage(messageId,
                      {int{CDNameReason::GetCurrentMajorIssue()}, int{CDNameReason::GetCurrentMinorIssue()},
                       int{CDNameReason::GetCurrentPointIssue()}, identity},
                      MessageButtons::OkCancel, MessageIcon::Information);
  CDNameReason::DeleteAll();
  return answer == kAnswerOk;
}

bool ConfirmImageWhole(const QString& imagePath) {
  if (!QFileInfo(imagePath).isFile() || ImageRecord::HoldsTranslatedItems(imagePath)) return true;
  const QString sourcePath = ConfigurationFiles::FindSiblingOf(imagePath, QStringLiteral("QSD"));
  // Where the record or the times already make the check against the source
  // ask, the question comes there, once.
  if (QFileInfo(sourcePath).isFile() &&
      ImageRecord::Judge(imagePath, sourcePath) != ImageRecord::Verdict::Current)
    return true;
  return ImageRecord::ConfirmTranslated(imagePath, sourcePath);
}

bool ConfirmImageCurrent(const QString& imagePath) {
  const QString sourcePath = ConfigurationFiles::FindSiblingOf(imagePath, QStringLiteral("QSD"));
  if (!ConfirmImageWhole(imagePath)) return false;
  if (!QFileInfo(sourcePath).isFile() || !QFileInfo(imagePath).isFile()) return true;
  return ImageRecord::ConfirmUse(imagePath, sourcePath);
}
