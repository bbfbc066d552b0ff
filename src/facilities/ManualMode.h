#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The manual panel, section "[ManualMode]": eight stage buttons with their
// titles and the stage each calls in every stream, how each phase shows in
// manual mode, when manual mode may be entered, how signals come on, the
// disabled mode-select switches, and the panel LEDs and switches handled by
// special conditioning. The manual panel screens, the translation and the
// importers use the members directly.
class CDManualMode : public CDConfigItem, public ConfigSingleton<CDManualMode> {
 public:
  static constexpr const char* kClassName = "CDManualMode";
  static constexpr int kPhases = 32;
  static constexpr int kButtons = 8;
  static constexpr int kStreams = 8;
  static constexpr int kAuxLeds = 5;
  static constexpr int kSwitches = 3;
  static constexpr std::uint8_t kNoStage = 255;
  // "Phase Appearance:" values.
  static constexpr std::uint8_t kNeverShown = 0;
  static constexpr std::uint8_t kShownOnDemand = 1;
  static constexpr std::uint8_t kAlwaysShown = 2;
  // The appearances the Manual Mode Phase Appearance screen stores.
  static constexpr ValueRange kAppearanceRange{kNeverShown, kAlwaysShown};
  // "Enable:", when manual mode may be entered (see m_enable); the last
  // value is after the MND command.
  static constexpr std::uint8_t kEnableAfterMnd = 2;
  static constexpr ValueRange kEnableRange{0, kEnableAfterMnd};

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // A copy of the title of button 0 to 7; empty for any other number.
  QString GetButtonTitle(std::uint8_t button) const;
  // Stores the title of button 0 to 7. False, nothing stored, for another
  // number or a title that could break the section (a line break, another
  // control character, "**EOO").
  bool SetButtonTitle(std::uint8_t button, const QString& title);
  // The calls of button 0 to 7 (entry n: the stage called in stream n);
  // null for any other number.
  ByteArray* GetButtonCalls(std::uint8_t button);
  // Whether a button's call in a stream is one the Manual Panel screen takes
  // from the first streams streams: a stage of the stream, or none while the
  // button calls no stage in any of them.
  bool IsCallAllowed(int button, int stream, int streams) const;

  // The general button switches SW1 to SW3 as the Manual Panel screen
  // shows them: each one's use for momentary action, Dim Override and Remote
  // Reconnect.
  struct SwitchUses {
    std::array<bool, kSwitches> momentary{};
    std::array<bool, kSwitches> dimOverride{};
    std::array<bool, kSwitches> remoteReconnect{};
  };
  // The switches as stored.
  SwitchUses GetSwitchUses() const;
  // What the screen refuses of the switches' uses: a switch used for Dim
  // Override, or for Remote Reconnect, that is momentary, and a switch used
  // for both. One string number per broken rule, in that order, each the
  // line of the first switch (SW1 to SW3) that breaks it.
  static std::vector<int> SwitchUseFaults(const SwitchUses& uses);

  // Gives every byte array (appearance, calls, LEDs, switches) its default
  // size and values; 1 when they all exist. The constructor calls it.
  int CreateByteArrays();

  // The calls name stages: they follow stage insertions and deletions.
  static void RenumberStages(std::uint8_t position, bool inserted);
  // The appearance is kept per phase: it follows phase insertions and
  // deletions, a new phase always shown.
  static void FollowPhases(std::uint8_t position, bool inserted);
  // The calls are kept per stream: they follow stream insertions and
  // deletions, a new stream called to no stage.
  static void FollowStreams(std::uint8_t position, bool inserted);

  // Entry n: 0 never shown, 1 shown depending on demand, 2 always shown.
  ByteArray m_phaseAppearance;
  std::array<QString, kButtons> m_buttonTitles;
  std::array<ByteArray, kButtons> m_buttonCalls;
  // When manual mode may be entered: 0 always, 1 with a handset plugged in,
  // 2 after the MND command.
  std::uint8_t m_enable = 0;
  // 0 signals on at once, 1 as at start-up.
  std::uint8_t m_signalsOn = 1;
  std::uint8_t m_switchVADisable = 0;
  std::uint8_t m_switchFTDisable = 0;
  std::uint8_t m_switchCLFDisable = 0;
  // Flags of AUX 1 to AUX 5 (AUX 4 the hurry call LED, AUX 5 the higher
  // priority LED): driven by special conditioning.
  ByteArray m_condAuxLeds;
  // Flags of SW1 to SW3.
  ByteArray m_condSws;
  ByteArray m_dimOverrideSws;
  ByteArray m_momentarySws;
  ByteArray m_remoteReconnectSws;

 private:
  friend class ConfigSingleton<CDManualMode>;
  CDManualMode();

  ByteArrayFieldMap m_arrayFields;
  StringFieldMap m_titleFields;
  ByteFieldMap m_byteFields;
  QStringList m_titleKeys;
  QStringList m_callKeys;
};
