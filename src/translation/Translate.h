#pragma once

#include <QString>
#include <cstdint>

// The translation driver: one run turns the configuration data objects into
// the PROM items. Every translator reports the problems it finds through the
// five reporting operations below; they collect the run's error text (any
// line in it fails the run) and warning text, each line ended by CR LF.
class CTTranslate {
 public:
  // Subject indexes of ReportError and ReportWarning: 0 to 31 a phase, 32 to
  // 63 a stage (n - 32), 64 to 71 a stream (n - 64), anything else nothing.
  static constexpr std::uint8_t kNoSubject = 255;
  static constexpr std::uint8_t kFirstStageSubject = 32;
  static constexpr std::uint8_t kFirstStreamSubject = 64;
  static constexpr std::uint8_t kPastStreamSubjects = 72;

  // Appends the text and CR LF to the error text / the warning text.
  static void AddErrorText(const QString& text);
  static void AddWarningText(const QString& text);
  // Appends "<item title> - <subject prefix><message>" and CR LF to the error
  // text / the warning text.
  static void ReportError(unsigned itemId, std::uint8_t subject, int messageId);
  static void ReportWarning(unsigned itemId, std::uint8_t subject, int messageId);
  // Appends the item title, then " <message>" unless messageId is 0, and CR LF
  // to the warning text.
  static void ReportItemWarning(unsigned itemId, int messageId);

  static const QString& GetErrorText() { return s_errorText; }
  static const QString& GetWarningText() { return s_warningText; }
  // Empties both texts, as the start of every run does.
  static void ClearReportTexts();

 private:
  static QString ItemLine(unsigned itemId, std::uint8_t subject, int messageId);
  static QString SubjectPrefix(std::uint8_t subject);

  static inline QString s_errorText;
  static inline QString s_warningText;
};
