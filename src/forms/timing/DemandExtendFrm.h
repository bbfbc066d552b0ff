#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class CDPhase;

// The controls of one of the two demand and extend screens: its dialog
// template, the captions that differ and the control ids of row r (0 to 15,
// phase page x 16 + r) and name entry n (0 to 3).
struct DemandExtendTemplate {
  int templateId;
  const char* groupTitle;
  const char* noteLines[2];
  std::array<int, 2> pageIds;  // "Phases A to P", "Phases Q to F2"
  int frameId;                 // the title box, 0 where the template has none
  int (*rowLabelId)(int row);
  int (*demandId)(int row, int entry);
  int (*extendId)(int row, int entry);
};

// The design the UTC and the VA demand and extend screens share: for every
// phase the names of up to four inputs that demand it and four that extend
// it, sixteen phases to a page. A demand name may begin with "#" for an
// unlatched demand, which special conditioning then implements; the I/O line
// of such a demand carries the name without its "#". The differences between
// the two screens are the overridden operations below.
class CVDemandExtendFrm : public CVBaseFrm {
 public:
  static constexpr int kRows = 16;
  static constexpr int kEntries = 4;
  static constexpr int kPages = 2;
  static constexpr int kPhases = 32;                 // every phase the configuration can have
  static constexpr int kNames = kPhases * kEntries;  // phase x 4 + entry

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // The second page only with more than 16 phases.
  int FormPageCount() override { return m_nPhases > kRows ? kPages : 1; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // A page button was clicked: the page shown is kept and checked, and the
  // other page is shown only when it passed.
  void OnPageButton(int page);
  int CurrentPage() const { return m_nPage; }

  // The text without a leading "#" when at least one character follows it;
  // a lone "#" is a name of its own.
  static QString StripHashPrefix(const QString& text);

  // The names of every phase as the screen holds them (phases beyond the
  // phase count hold empty texts).
  std::array<QString, kNames> m_demands;
  std::array<QString, kNames> m_extends;

 protected:
  CVDemandExtendFrm(const DemandExtendTemplate& layout, bool utc);

  // The phase's name lists of this screen.
  virtual QString StoredDemand(const CDPhase& phase, int entry) const = 0;
  virtual QString StoredExtend(const CDPhase& phase, int entry) const = 0;
  // True when stored.
  virtual bool StoreDemand(CDPhase& phase, int entry, const QString& name) const = 0;
  virtual bool StoreExtend(CDPhase& phase, int entry, const QString& name) const = 0;
  // Whether storing the screen passes its names to the I/O lines.
  virtual bool IsIOHandlingOn() const = 0;
  // False (after its warning) when the screen's facility is off: nothing is checked or stored.
  virtual bool IsFacilityEnabled() { return true; }

 private:
  void ShowPage();
  void SavePage();
  void CheckPageButton();
  int PageRadioFromButtons() const;
  bool ValidatePhase(int phase);
  bool ValidateName(int phase, int entry, bool demand);
  bool WriteData();
  QString GetItemTextUpper(int id) const;
  void SetItemText(int id, const QString& text);
  bool IsMovedName(const QStringList& loaded, int at, const QString& name) const;

  const DemandExtendTemplate& m_layout;
  const bool m_bUtc;
  std::uint8_t m_nPhases = 0;
  int m_nPage = 0;
  int m_nPageRadio = 0;
  // The names as loaded, one per phase and entry; a demand without its "#".
  QStringList m_loadedDemands;
  QStringList m_loadedExtends;
  std::array<QString, kRows> m_rowLabels;
  CDInputsOutputs* m_pIO = nullptr;
};
