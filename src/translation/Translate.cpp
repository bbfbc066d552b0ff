#include "translation/Translate.h"

#include "datamodel/ConfigDocText.h"
#include "foundation/StringTable.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

constexpr int kPhaseWord = 41537;         // "Phase "
constexpr int kFirstPhaseLetter = 40321;  // "A"; 40352 is "F2"
constexpr int kStageNumber = 41538;       // "Stage %d,"
constexpr int kStreamNumber = 41562;      // "Stream %d,"

}  // namespace

void CTTranslate::AddErrorText(const QString& text) { s_errorText += text + kLineEnd; }

void CTTranslate::AddWarningText(const QString& text) { s_warningText += text + kLineEnd; }

void CTTranslate::ReportError(unsigned itemId, std::uint8_t subject, int messageId) {
  s_errorText += ItemLine(itemId, subject, messageId);
}

void CTTranslate::ReportWarning(unsigned itemId, std::uint8_t subject, int messageId) {
  s_warningText += ItemLine(itemId, subject, messageId);
}

void CTTranslate::ReportItemWarning(unsigned itemId, int messageId) {
  QString line = GetItemIdDescription(itemId);
  if (messageId != 0) line += u' ' + LoadText(messageId);
  s_warningText += line + kLineEnd;
}

void CTTranslate::ClearReportTexts() {
  s_errorText.clear();
  s_warningText.clear();
}

QString CTTranslate::ItemLine(unsigned itemId, std::uint8_t subject, int messageId) {
  return GetItemIdDescription(itemId) + QStringLiteral(" - ") + SubjectPrefix(subject) + LoadText(messageId) +
         kLineEnd;
}

QString CTTranslate::SubjectPrefix(std::uint8_t subject) {
  if (subject < kFirstStageSubject)
    return LoadText(kPhaseWord) + LoadText(kFirstPhaseLetter + subject) + QStringLiteral(", ");
  if (subject < kFirstStreamSubject)
    return StringTable::Instance().Format(kStageNumber, {int(subject - kFirstStageSubject)}) + u' ';
  if (subject < kPastStreamSubjects)
    return StringTable::Instance().Format(kStreamNumber, {int(subject - kFirstStreamSubject)}) + u' ';
  return {};
}
