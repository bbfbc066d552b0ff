#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "forms/framework/BaseFrm.h"

class CDLRTData;
class QComboBox;

// What the paged light rail screens share (general data, timing data,
// detector states and the two influence action screens): the values of every
// page are kept in a working copy; the page shown is checked and taken into
// it before another page (or time set) is shown, and stays, with its faults
// in the Errors window, while it has any; validation checks and takes the
// page shown and then stores the whole working copy.
class CVLRTPagedForm : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kUnits = 16;
  static constexpr unsigned kLRTFacility = 18;
  static constexpr int kKeepSelection = -1;  // the time set (or page) just read from the controls
  static constexpr std::uint8_t kNoPhase = 255;

  using CVBaseFrm::CVBaseFrm;

  void Undo() override { LoadFrmData(); }
  bool SaveFrmData() override;

  // Checks the page shown. When it passes, its values go into the working
  // copy and the page and time set asked for are shown (kKeepSelection takes
  // the selection just read from the controls); when it does not, the page
  // shown stays with the entries as typed and the Errors window lists the
  // faults. True when it passed.
  bool ChangePage(int page, int timeSet = kKeepSelection);

  // The data of the units, taken when the form loads; null until then.
  CDLRTData* LRTData() const { return m_pLRTData; }
  // True when the unit serves an LRT phase.
  bool IsUnitConfigured(int unit) const;
  bool AnyUnitConfigured() const;

  // ---- the phase lists: a blank entry, then one entry per phase
  static void FillPhaseList(QComboBox* list, int phases);
  // The entry that shows a stored phase: 0 for none, and for a phase the list does not have.
  static int PhaseListIndex(std::uint8_t phase, int phases);
  // The phase an entry stores. The blank entry shown for a phase the list
  // does not have keeps that phase: a list left as it was changes nothing.
  static std::uint8_t ListPhase(int index, std::uint8_t working, int phases);

  // ---- working arrays
  // The array as `size` entries, missing ones filled.
  static ByteArray Sized(const ByteArray& array, int size, std::uint8_t fill);
  // Copies a working array over the first entries of a stored one when they
  // differ, keeping any further entries a file gave it; true when it changed.
  static bool StoreArray(ByteArray& stored, const ByteArray& work);

 protected:
  // Nothing to check or store: the data objects could not be had.
  virtual bool IsLoaded() const { return m_pLRTData != nullptr; }
  // The controls into the exchange values.
  virtual void ReadControls() { UpdateData(true); }
  // Adds a line (AddPageError) for each fault of the page shown.
  virtual void CheckPage() = 0;
  // After the checks passed: what else must succeed before the page is taken; false after adding its lines.
  virtual bool ApplyPage() { return true; }
  // The exchange values of the page shown into the working copy.
  virtual void StorePage() = 0;
  // The page and time set asked for become the ones shown (kKeepSelection keeps the selection read).
  virtual void TakePage(int page, int timeSet) = 0;
  // The working copy of the page shown into the controls.
  virtual void ShowPage() = 0;
  // After a refused change: the selections of the page shown back, the entries as typed kept.
  virtual void KeepPage() = 0;
  // The working copy into the data objects.
  virtual void WriteData() = 0;

  void AddPageError(const QString& line);

  CDLRTData* m_pLRTData = nullptr;
};
