#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <vector>

#include "forms/framework/BaseFrm.h"

class CDLmu;
class CDLslsConfig;
class QComboBox;
class QWheelEvent;

// The "LMU Sensor Load Types" screen (form type 84): every lamp monitoring
// sensor in use, 16 to a page, with the load type of its lamps, its LLF
// profile (with last red monitoring on a Pelko) and its LED R+W option. On
// ELV controllers the sensors in use come from the output allocation of the
// lamp switch cards, elsewhere from the lamp switch cards the aspect drives need.
class CVLMUSensorTypes : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 84;
  static constexpr int kTemplateId = 275;
  static constexpr int kRows = 16;
  static constexpr int kPageListId = 3331;
  static constexpr int kPageCountId = 3412;
  // "Load Types:" entry of an ELV external sensor without one, as listed.
  static constexpr int kElvExternalLoadType = 7;
  using RowIds = std::array<int, kRows>;

  // Row 1 to 16 (index 0 to 15) of each column.
  static const RowIds& SensorIds();
  static const RowIds& PhaseIds();
  static const RowIds& TypeIds();
  static const RowIds& LoadIds();
  static const RowIds& LlfIds();
  static const RowIds& LedIds();

  // One sensor of the list. The values are the stored codes: load type (ELV)
  // or CLS signal, -1 for none; the LLF profile plus 1 (0 none); the LED R+W option.
  struct Listed {
    int sensor = 0;  // 1 first
    QString phase;
    QString type;
    int load = -1;
    int llf = 0;
    int led = 0;
  };

  CVLMUSensorTypes();
  ~CVLMUSensorTypes() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  void Undo() override { LoadFrmData(); }
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a page of sensors: leaving the screen takes back only the page shown.
  int FormPageCount() override { return std::max(1, m_pages); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void UpdateData(bool saving) override;

  // Takes back the rows shown, then shows page `page` (0 first).
  void SelectPage(int page);
  int CurrentPage() const { return m_page; }
  int PageCount() const { return m_pages; }
  const std::vector<Listed>& List() const { return m_list; }
  QComboBox* Combo(const RowIds& column, int row) const;

  // Taken at each load.
  bool m_lastRedPelko = false;
  bool m_clsVoltage = false;
  bool m_elv = false;
  bool m_ledAllowed = false;

  // The row values the controls show.
  std::array<int, kRows> m_sensor{};
  std::array<QString, kRows> m_phase;
  std::array<QString, kRows> m_type;
  std::array<int, kRows> m_load{};
  std::array<int, kRows> m_llf{};
  std::array<int, kRows> m_led{};

 protected:
  // The mouse wheel, wherever it turns on the form, turns the pages.
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillLists();
  void BuildList();
  void ListElvSensors();
  void ListSensorsOfCards();
  Listed MakeListed(int sensor, const QString& phase) const;
  void ShowPage();
  void TakeBackPage();
  int RowsOnPage(int page) const;
  int LoadIndex(int load, int count) const;
  void WriteData();

  CDLmu* m_pLmu = nullptr;
  CDLslsConfig* m_pLsls = nullptr;
  std::vector<Listed> m_list;
  int m_page = 0;
  int m_pages = 0;
  int m_lastPageRows = 0;
  int m_printPage = 0;
};
