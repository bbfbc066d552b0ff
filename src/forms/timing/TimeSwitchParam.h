#pragma once

#include <array>

#include "facilities/TimeSwitchParams.h"
#include "forms/framework/BaseFrm.h"

// "MTC - Time Switch Parameters": the 32 event switches of the master time
// clock, each with a type (what the switch does in the controller, chosen
// from a list) and a name, which labels the event's row on the time switch
// parameters array screen.
class CVTimeSwitchParam : public CVBaseFrm {
 public:
  static constexpr int kFormType = 40;
  static constexpr int kTemplateId = 186;
  static constexpr int kEvents = 32;
  static constexpr int kEventTypes = static_cast<int>(CDTimeSwitchParams::kEventTypeRange.high) + 1;
  // The list entry of a type the list does not hold: nothing is selected.
  static constexpr int kNoSelection = -1;

  static int TypeId(int event) { return 2303 + 2 * event; }
  static int NameId(int event) { return event == 0 ? 2288 : 2302 + 2 * event; }

  CVTimeSwitchParam();

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CDTimeSwitchParams* m_pParams = nullptr;
  // Each event's type: as stored until its list is changed, then the entry chosen.
  std::array<int, kEvents> m_types{};
  std::array<QString, kEvents> m_names;

 private:
  // The type lists and name edits into the members (false) or back (true).
  void ExchangeTypes(bool saving);
  // One message for each name the file cannot hold; true when there is none.
  bool ValidateEventNames();
  bool ValidateEventTypes();
  void WriteEventNames();
  void WriteEventTypes();
};
