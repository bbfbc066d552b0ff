#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "foundation/ReportLines.h"

class CIPromImage;
struct ItemBuild;

// The translation driver: one run turns the configuration data objects into
// the PROM items. Every translator reports the problems it finds through the
// five reporting operations below; they collect the run's error text (any
// line in it fails the run) and warning text, each line ended by CR LF.
//
// The view makes one CTTranslate per run and deletes it afterwards; its
// destructor deletes every translator, so no translator state outlives a run.
class CTTranslate {
 public:
  // Results of DoTranslate.
  static constexpr int kClean = 0;
  static constexpr int kErrors = 1;
  static constexpr int kWarningsOnly = 2;

  // The items the safety checksum covers, in checksum order.
  static constexpr std::array<std::uint16_t, 26> kSafetyItemIds = {
      532, 788, 789, 791, 792, 793, 794, 795, 796, 797, 808, 809, 810,
      811, 812, 861, 862, 863, 864, 875, 876, 878, 880, 881, 882, 896};
  static constexpr std::uint16_t kSafetyChecksumItem = 898;
  // Where the safety checksum starts. Our own value: whatever reads item 898
  // (the controller's firmware) must start from the same one.
  static constexpr std::uint32_t kSafetyChecksumSeed = 0x4A560001;

  CTTranslate() = default;
  CTTranslate(const CTTranslate&) = delete;
  CTTranslate& operator=(const CTTranslate&) = delete;
  // Deletes every translator.
  virtual ~CTTranslate();
  // Ends every translator the run made; the next run makes them afresh.
  static void DeleteTranslators();

  // One run over the current configuration and PROM image: every item
  // rebuilt, the defaults file's fixed data written over its items, the
  // safety checksum, the size checks of older firmware and the screens not
  // yet visited; the report replaces the stored translation errors. `name`
  // is the configuration's name (the source file's without folder or
  // extension). 0 clean, 1 errors, 2 warnings only.
  int DoTranslate(const QString& name);

  // Rebuilds every item from 0 to 969 (or to the highest slot of a larger
  // image) through the item map; ids without an entry are removed, item 823
  // is kept and checked.
  void TranslateSwitchControl();
  // Writes the defaults file's fixed-data records over their items,
  // creating the items they name.
  void OverwriteDefaults();
  // From firmware 47514 issue 1: item 898 holds the checksum of the safety
  // items; before it item 898 is removed.
  void CalculateSafetyChecksum();
  // Writes the emulator I/O file "<configuration name>.QIN" into the
  // data folder: the signal names of every I/O port and, for an integral or
  // serial UTC OTU that is not free-standing, of the OTU's bits. A file that
  // cannot be written is a developer message; the run's result stays.
  static void CreateSimulatorTextFile(const QString& name);
  // The file's text.
  static QString SimulatorText();

  // The byte count of all items (0 without an image).
  static std::uint32_t GetPromImageSize();
  // Appends CR LF and "Error Saving PROM data file <name>." to the stored
  // translation errors.
  static void WritePromSaveError(const QString& name);

  // The view registers whether the special conditioning changed since its
  // last successful compile; without a registration it counts as unchanged.
  static void SetConditioningChangedReader(std::function<bool()> reader);
  // The view registers the error lines of the lines the configuration's load
  // could not read, one for each: an image built from what the screens show
  // in their place is not the configuration the file holds. Without a
  // registration there are none.
  static void SetUnreadLinesReader(std::function<QStringList()> reader);
  // The view registers the warnings the screens gave when they judged the
  // configuration before this build (taken once: the next build judges
  // again). Without a registration there are none.
  static void SetScreenWarningsReader(std::function<QStringList()> reader);

  // Subject indexes of ReportError and ReportWarning: 0 to 31 a phase, 32 to
  // 63 a stage (n - 32), 64 to 71 a stream (n - 64), anything else nothing.
  static constexpr std::uint8_t kNoSubject = 255;
  static constexpr std::uint8_t kFirstStageSubject = 32;
  static constexpr std::uint8_t kFirstStreamSubject = 64;
  static constexpr std::uint8_t kPastStreamSubjects = 72;

  // Appends the text and CR LF to the error text / the warning text.
  static void AddErrorText(const QString& text);
  static void AddWarningText(const QString& text);
  // The same for a line of the screens that judged the configuration before
  // the build: the report gives the screens' lines under headings of their
  // own, ahead of the translation's.
  static void AddScreenErrorText(const QString& text);
  static void AddScreenWarningText(const QString& text);
  // Appends "<item title> - <subject prefix><message>" and CR LF to the error
  // text / the warning text.
  static void ReportError(unsigned itemId, std::uint8_t subject, int messageId);
  static void ReportWarning(unsigned itemId, std::uint8_t subject, int messageId);
  // Appends the item title, then " <message>" unless messageId is 0, and CR LF
  // to the warning text.
  static void ReportItemWarning(unsigned itemId, int messageId);
  // The item warning of a facility configured without the data its screens
  // make: 41544 "... has/have not been visited during Edit" when the
  // configuration offers one of the screens. When it offers none, the warning
  // names the screen and the complexity that offers it, or says that this
  // configuration offers no such screen: a screen the engineer cannot open is
  // never reported as one to visit.
  static void ReportScreensNotVisited(unsigned itemId, std::initializer_list<std::uint16_t> screens);

  // Each list keeps its first 1,000 lines and then one line with the count
  // of the rest (ReportLines), so no configuration can make the stored report
  // grow without bound. A translator reports a line for each occurrence of a
  // fault, so repeats are kept within the bound.
  // The error and warning texts hold the screens' lines first.
  static QString GetErrorText() { return s_screenErrors.Text() + s_errors.Text(); }
  static QString GetWarningText() { return s_screenWarnings.Text() + s_warnings.Text(); }
  // Empties both texts, as the start of every run does.
  static void ClearReportTexts();
  // The stored report of the two texts: its header with the time, then the
  // screens' errors and warnings and the translation's errors and warnings,
  // each list under its heading.
  static QString ReportText();

 private:
  static void ObtainTranslators();
  static void StoreItem(CIPromImage& item, unsigned itemId, const ItemBuild& build);
  static void CheckConditioningItem();
  static bool ConditioningChanged();
  void AddSizeWarnings() const;

  static QString ItemLine(unsigned itemId, std::uint8_t subject, int messageId);
  static QString SubjectPrefix(std::uint8_t subject);

  static inline ReportLines s_errors{ReportLines::kKeepRepeats};
  static inline ReportLines s_warnings{ReportLines::kKeepRepeats};
  static inline ReportLines s_screenErrors{ReportLines::kKeepRepeats};
  static inline ReportLines s_screenWarnings{ReportLines::kKeepRepeats};
};
