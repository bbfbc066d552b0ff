#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "forms/framework/BaseFrm.h"

class CDConditioningTimers;
class QWheelEvent;

// The "Conditioning Timers" screen (form type 55): per conditioning timer its
// time, the minimum and maximum between which the controller's handset may
// change it, whether it counts in 0.2 s steps, and a description. The timers
// show 32 at a time; a drop-down list chooses the page. A page is checked
// before another is shown; the data object changes only when the whole form
// validates.
class CVConditioningTimers : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 55;
  static constexpr int kTemplateId = 198;
  static constexpr int kRows = 32;
  // The last page with 96 timers and with 480.
  static constexpr int kLastPageOlder = 2;
  static constexpr int kLastPageAll = 14;
  enum ControlIds {
    kPageListId = 2876,
    kFirstNumberId = 2355,  // the number labels, 2355 to 2386 in row order
    kFirstStepsId = 2430,   // the 200 ms check boxes, 2430 to 2461
    // The row's boxes (our numbering): time, minimum, maximum, description.
    kFirstTimeId = 2900,
    kFirstMinimumId = 2940,
    kFirstMaximumId = 2980,
    kFirstDescriptionId = 3020,
  };

  CVConditioningTimers();
  ~CVConditioningTimers() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a page of timers: leaving the screen checks only the page shown.
  int FormPageCount() override { return m_nLastPage + 1; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void Undo() override {}

  // Checks the shown page and keeps its rows; shows `page` when they pass.
  void ChangePage(int page);
  // Puts the kept rows of the shown page into the controls.
  void ShowPage();
  // Copies the kept arrays that differ into the data object.
  void WriteBack();
  // The error lines of one row of timer t (none when it passes).
  static QStringList CheckRow(int t, const QString& time, const QString& minimum, const QString& maximum,
                              bool steps200ms, const QString& description);

  CDConditioningTimers* m_pData = nullptr;
  // The form's copies of the object's arrays (480 entries each).
  QStringList m_values;
  QStringList m_maxValues;
  QStringList m_minValues;
  QStringList m_descriptions;
  std::vector<std::uint8_t> m_steps200ms;
  int m_nShownPage = -1;  // -1 until a page is shown
  int m_nPrintPage = 0;
  int m_nLastPage = kLastPageOlder;

  // The members bound to the row controls.
  struct Row {
    QString number;
    QString time;
    QString minimum;
    QString maximum;
    QString description;
    bool steps200ms = false;
  };
  std::array<Row, kRows> m_rows;

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  void SelectPageInList(int page);
};
