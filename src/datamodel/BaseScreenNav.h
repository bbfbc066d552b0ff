#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigItem.h"

// The tree of edit screens with the current and previous screen and, per
// screen, whether it applies to the configuration and still has to be visited.
// Saved as section "[ScreenNav]" so that an edit resumes where it stopped.
// CDScreenNav fills the table and decides which screens apply.
class CDBaseScreenNav : public CDConfigItem {
 public:
  struct SCREEN_ENTRY {
    QString title;
    std::uint8_t level = 0;       // depth in the tree, 0 at the top
    std::uint8_t enabled = 1;     // 0 for a heading and for the root entry
    std::uint8_t available = 1;   // the screen applies (also set when it is made current)
    std::uint8_t notVisited = 1;  // the screen still has to be visited
    std::uint16_t screenId = 0;   // form type 1 to 84; headings 100 and above
    std::int32_t threshold = 0;   // lowest complexity level at which the screen applies
  };

  // One child listed by GetChildScreens.
  struct ChildScreen {
    std::uint16_t index = 0;
    QString title;
    std::uint8_t enabled = 0;
    std::uint16_t screenId = 0;
    std::uint8_t notVisited = 0;
  };

  // Why a screen is to be visited again: the string-table numbers of the
  // reasons the not-visited report gives.
  static constexpr int kReasonValueCleared = 90640;  // a structure change emptied a value
  // The file's checksum did not match: the reason earlier versions gave. Every
  // build now has the screens judge what the file holds, so a file saved with
  // it loads with the mark dropped (DropChangedOutsideMarks).
  static constexpr int kReasonChangedOutside = 93300;
  static constexpr int kReasonLaterVersion = 93301;    // the file is of a later version
  static constexpr int kReasonUnreadSections = 93302;  // the file holds sections not read here
  // The special conditioning names phases, stages or streams that a
  // structure change moved (its argument lists the operands), or it does not
  // compile and a structure change came. The text is not rewritten, so the
  // visit is owed until it is made, whether or not the screen is offered
  // meanwhile: a save keeps these, the operands too.
  static constexpr int kReasonConditioningMoved = 93600;
  static constexpr int kReasonConditioningUnread = 93601;

  static constexpr int kMaxEntries = 100;
  // Screen ids above this are group headings.
  static constexpr std::uint16_t kLastScreenId = 100;

  ~CDBaseScreenNav() override;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // A line keyed by its place (its first number) stands for that place.
  QString LineIdentity(const QString& line) const override;
  int Save(TextLineFile& file) override;

  // Leaves the current screen (marking it visited) for the first enabled entry
  // with this id, which becomes available. An unknown id leaves the current
  // screen where it is, still marked visited. Only a form left with its
  // checks passed leaves its screen so. Made current again (an edit opening
  // where it stopped), a screen has not been left: a mark that stands until
  // a visit stays.
  void SetCurrentScreen(const std::uint16_t& id);
  // Makes the first enabled entry with this id current (and available)
  // without leaving the screen that was: no form was left, no check ran, so
  // no screen's mark goes (the opening screen of an edit, a build that shows
  // where its errors are). An unknown id changes nothing.
  void MakeCurrent(std::uint16_t id);
  // Clears the marks kReasonChangedOutside set: a file an earlier version
  // saved with them is judged at each build instead.
  void DropChangedOutsideMarks();
  // The id of the current screen. A current entry that is not a screen (the
  // root or a heading) first gives way to the next screen in the table.
  std::uint16_t GetCurrentScreen();
  std::uint16_t GetPreviousScreen() const;
  QString GetCurrentScreenTitle() const;
  QString GetScreenTitle(int index) const;
  // The first screen after (or before) the current one, available ones only
  // when asked; the current id when there is none. The current index stays.
  std::uint16_t GetNextScreen(const bool& availableOnly) const;
  std::uint16_t GetPrevScreen(const bool& availableOnly) const;
  // Fills records with the children of entry parent; returns their count.
  std::uint16_t GetChildScreens(const std::uint16_t& parent, std::vector<ChildScreen>& records,
                                const bool& availableOnly) const;
  // Index of the first entry with the id; the entry count when there is none.
  std::uint16_t GetScreenIndex(std::uint16_t id) const;
  bool IsScreenVisited(std::uint16_t id) const;
  void SetScreenVisited(std::uint16_t id);
  void SetAllNotVisited();
  // Asks for a visit of every screen the configuration offers (enabled and
  // available), each with the reason, a string-table number above; a screen
  // whose mark stands until a visit keeps its own reason.
  void SetAllOfferedNotVisited(int reason);
  // True for the reasons a file may name: a load's and the conditioning's.
  static bool IsKnownReason(int reason);
  // One line per screen still to be visited, except the current one and the
  // screen with the id toldApart (its caller tells it its own way); a screen
  // asked to be revisited for a reason has its reason on the next line.
  QString GetNotVisitedReport(std::uint16_t toldApart = 0) const;
  // The string-table number of why the screen with the id is to be visited
  // again; 0 when no reason was given or the screen was visited since.
  int GetNotVisitedReason(std::uint16_t id) const;
  // What fills the reason's text (the names it gives); empty when none.
  QStringList GetNotVisitedArguments(std::uint16_t id) const;
  // The reason's text as the report gives it; empty when there is no reason.
  QString GetNotVisitedReasonText(std::uint16_t id) const;

  const SCREEN_ENTRY& GetEntry(int index) const;
  std::uint16_t GetCurrentIndex() const { return m_currentIndex; }
  std::uint16_t GetPreviousIndex() const { return m_previousIndex; }
  // Puts the current and previous entries back where a walk over the screens
  // found them; an index past the table changes nothing.
  void SetPlace(std::uint16_t currentIndex, std::uint16_t previousIndex);
  std::uint16_t GetLoadedFileFormatVersion() const { return m_loadedFileFormatVersion; }
  std::uint16_t GetFileFormatVersion() const { return m_fileFormatVersion; }
  static std::uint16_t GetEntryCount() { return s_entryCount; }

 protected:
  CDBaseScreenNav();

  // Index of the first entry with the id, or -1.
  int FindScreen(std::uint16_t id) const;
  // Index of the first entry with the id that is enabled, or -1.
  int FindEnabledScreen(std::uint16_t id) const;
  // The reason of the entry a save writes: none once it has been visited.
  int SavedReason(int index) const;
  // True while the entry's mark stands until a visit, offered or not (the
  // conditioning's reasons).
  bool StandsUntilVisited(int index) const;
  // The argument saved with it (the operands of a conditioning reason); empty when none.
  QString SavedArgument(int index) const;
  // Applies one "Screen:" line of a file.
  void LoadScreenLine(const QString& line);

  std::uint16_t m_loadedFileFormatVersion = 0;  // a file without the line reads as earlier
  std::array<SCREEN_ENTRY, kMaxEntries> m_entries;
  // Per entry: the string-table number of why it is to be visited again, 0
  // none. Saved as a fifth number of the entry's line when not 0, so that a
  // later session still says why; the reason's argument, when it has one,
  // follows as the rest of the line.
  std::array<int, kMaxEntries> m_notVisitedReasons{};
  std::array<QStringList, kMaxEntries> m_notVisitedArguments;
  QString ReasonText(int index) const;
  std::uint16_t m_currentIndex = 0;
  std::uint16_t m_previousIndex = 0;
  std::uint16_t m_fileFormatVersion = 0;

  static std::uint16_t s_entryCount;
};
