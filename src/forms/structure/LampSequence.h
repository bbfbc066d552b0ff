#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "forms/framework/BaseFrm.h"

class CDLampSequence;
class QComboBox;

// One entry of a drop-down list that stands for a stored byte: the text's
// string-table number and the byte stored for it.
struct LampListEntry {
  int stringId;
  std::uint8_t value;
};

// The screen "Lamp Sequence(s)" (form type 13): the eight lamp sequences of
// the configuration, one shown at a time. The form keeps a working copy of
// all eight, moves between them by the id typed, and writes the copy back
// only when every sequence validates. In a UK configuration the sequences
// are fixed: the form is read only and a save stores nothing.
class CVLampSequence : public CVBaseFrm {
 public:
  static constexpr int kFormType = 13;
  static constexpr int kTemplateId = 157;
  static constexpr int kSlots = 8;
  static constexpr int kTransitions = 10;
  static constexpr int kSteps = 3;
  static constexpr int kTimes = kTransitions * kSteps;
  // The three steady colours, then the step colours in transition and step order.
  static constexpr int kSteadyColours = 3;
  static constexpr int kColourBoxes = kSteadyColours + kTimes;
  // A list index of a stored byte that is in no table.
  static constexpr int kNoEntry = -1;

  enum ControlIds {
    kFlexibleId = 1105,
    kTrafficId = 1345,
    kPedestrianId = 1346,
    kGreenArrowId = 1347,
    kPelVehicleId = 2507,
    kPelPedestrianId = 2508,
    kRowColourId = 1497,
    kNotRowColourId = 1498,
    kPartTimeColourId = 1499,
    kMonitoringId = 1500,
    kCopyFromId = 1867,
    kAmberId = 1871,
    kSlotId = 1872,
    kTitleId = 1873,
    kAmberLabelId = 2857,
  };

  // The colour list (15 entries) and the monitored-states list (22 entries).
  static std::span<const LampListEntry> ColourTable();
  static std::span<const LampListEntry> MonitoringTable();
  // The list index of a stored byte, kNoEntry when the byte is in no entry.
  static int IndexOf(std::span<const LampListEntry> table, std::uint8_t value);
  // The control ids of one transition's steps: colour boxes and time boxes.
  static int ColourBoxId(int transition, int step);
  static int TimeBoxId(int transition, int step);
  // The control id of colour box n of the working copy (steady colours first).
  static int ColourBoxIdAt(int n);
  // Checks the 30 times of a slot's working copy, adding one error line per
  // time that is not valid; true when all are.
  bool ValidateSlotTimes(int slot);

  // One sequence as the form edits it.
  struct Slot {
    bool flexible = false;
    QString title;
    QString amberText;  // the amber box's text, not its index
    int type = 0;       // 0 Traffic, 1 Pedestrian, 2 Green Arrow, 3 Pelican Vehicle, 4 Pelican Ped
    std::array<QString, kTimes> times;
    std::array<int, kColourBoxes> colours{};
    int monitoring = 0;
  };

  CVLampSequence();
  ~CVLampSequence() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  void Undo() override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a sequence, as the sequence box shows them.
  int FormPageCount() override { return kSlots; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The id box's text changed: moves to the sequence typed when the shown one validates.
  void OnSlotIdChanged();
  // Copies the working copy of another sequence into the controls.
  void OnCopyFrom();

  const Slot& WorkingCopy(int slot) const { return m_slots.at(static_cast<std::size_t>(slot)); }
  int CurrentSlot() const { return m_nCurrentSlot; }
  bool IsWritable() const { return m_bWritable; }

 private:
  void ShowSlot(int slot);
  void StoreControls();
  void FillAmberBox();
  QString AmberTextOf(std::uint8_t stored) const;
  void LoadSlot(Slot& slot, const CDLampSequence& sequence) const;
  // Writes one slot back; true when some field differed from the stored value.
  bool WriteBack(const Slot& slot, CDLampSequence& sequence);
  void RegisterQuietInitControls();
  QComboBox* Combo(int id) const;
  bool IsAmberFirmwareKX512() const;

  std::array<Slot, kSlots> m_slots;
  int m_nCurrentSlot = 0;
  bool m_bWritable = false;
  bool m_bShowing = false;  // the controls are being filled: their change signals are ours

  // The controls' own values, exchanged through the table.
  bool m_bFlexible = false;
  int m_nSlotId = 0;
  QString m_strTitle;
  std::array<QString, kTimes> m_times;
};
