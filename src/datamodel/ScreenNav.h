#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "datamodel/BaseScreenNav.h"
#include "datamodel/ConfigInstances.h"

// The configuration's screen navigator: the fixed table of 99 screens and
// headings, their enabling masks and the rules that decide which apply.
class CDScreenNav : public CDBaseScreenNav, public ConfigSingleton<CDScreenNav> {
 public:
  // The format of the section this program writes.
  static constexpr std::uint16_t kFileFormatVersion = 65534;

  static QString GetSectionHeader();

  ~CDScreenNav() override;

  // Marks every entry that applies (its mask shares a bit with the feature
  // mask and level reaches its threshold) available; a screen that newly
  // applies is to be visited, one that stops applying no longer, unless its
  // mark stands until a visit (the conditioning's). Sets bit 0 of
  // featureMask first.
  void UpdateAvailability(std::uint32_t& featureMask, int level);
  // A pedestrian kit never shows a few screens; otherwise they follow their facilities.
  void SetSpecialScreenMasks(bool pedestrianKit);
  // Asks for a revisit of the first entry with the id; reason, when not 0,
  // is the string-table number of why, which the not-visited report gives
  // filled with the arguments.
  void SetScreenNotVisited(std::uint16_t id, int reason = 0, const QStringList& arguments = {});

  std::uint32_t GetScreenMask(int index) const;
  // The lowest complexity level at which the screen applies to a
  // configuration with these features; -1 when no level makes it apply (its
  // facilities are not configured, or the kit never shows it).
  int LowestLevelOffering(std::uint16_t id, std::uint32_t featureMask) const;

  // Problems of a screen table: no screens, too many entries, duplicate ids.
  static QStringList CheckTable(const SCREEN_ENTRY* entries, int count);

  // The main frame's mode (0 none) as the shell reports it; the model has no
  // frame of its own. Without a source the mode is 0.
  using FrameModeSource = int (*)();
  static void SetFrameModeSource(FrameModeSource source);

 private:
  friend class ConfigSingleton<CDScreenNav>;
  CDScreenNav();
  CDScreenNav(const CDScreenNav&) = delete;
  CDScreenNav& operator=(const CDScreenNav&) = delete;

  void BuildTable();
  void SetMaskOfScreen(std::uint16_t id, std::uint32_t mask, bool replace);
  // An older file must not ask for a visit of screen 84 when it is loaded.
  static bool KeepsScreen84Visited();

  std::array<std::uint32_t, kMaxEntries> m_masks{};
};
