#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "facilities/UtcMovaDetectors.h"
#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class QWidget;

// "UTC and MOVA Detectors": the names of the controller's detector inputs
// behind the detector numbers 1 to 64 of serial UTC and MOVA. Either one
// "Combined" set serves both, or five sets exist: "UTC" (set 0) and "MOVA 0"
// to "MOVA 3" (sets 1 to 4, one for each MOVA kernel). Every named detector
// is an input signal on an I/O line, renamed or given a line whenever a set
// is left.
class CVMovaDetectors : public CVBaseFrm {
 public:
  static constexpr int kFormType = 67;
  static constexpr int kTemplateId = 234;
  static constexpr int kDetectors = CDUtcMovaDetectors::kDetectors;
  static constexpr int kSets = CDUtcMovaDetectors::kMaxSets;
  enum ControlIds {
    kCombinedId = 1350,
    kFirstSetButtonId = 1344,  // "UTC", then "MOVA 0" to "MOVA 3" at 1345 to 1348
    kMova40NoteId = 3227,
  };

  // The edit box of detector n, 1 to 64 (2602 is not used).
  static int DetectorId(int n) { return n <= 21 ? 2580 + n : 2581 + n; }
  // The text without its first character when it is at least two
  // characters long and begins with "#"; else unchanged.
  static QString StripHashPrefix(const QString& text);

  // Both screen factories pass no parent; the form does not use it.
  explicit CVMovaDetectors(QWidget* parent = nullptr);

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a set: the combined set alone, or the five sets.
  int FormPageCount() override { return m_bSingleSet ? 1 : kSets; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override { return ControlText(Control(kFirstSetButtonId + page)); }
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // A set button was clicked (0 "UTC" to 4 "MOVA 3").
  void OnSetButton(int set);
  // The Combined box was clicked.
  void OnCombined();

  int CurrentSet() const { return m_nCurrentSet; }
  bool IsSingleSet() const { return m_bSingleSet; }
  // The working names of a set (empty for a set the data does not hold).
  const QStringList& SetCopy(int set) const { return m_copies[static_cast<std::size_t>(set)]; }

  std::array<QString, kDetectors> m_detectors;
  bool m_bCombined = true;
  int m_nSetRadio = 0;  // -1: no set button selected

 private:
  void ExchangeChoices(bool saving);
  void ShowSet();
  bool ValidateNames();
  bool ChangeSet(int set);
  // Leaving the screen checks the names of every set in use, not only those
  // on show: each other set is shown and kept as a set button would. False,
  // showing the set, at the first set with a refused name.
  bool CheckOtherSets();
  void WriteData();
  void EnableSetButtons(bool enable);
  static QStringList SixtyFourNames(const QStringList& names);

  std::array<QStringList, kSets> m_copies;
  // Per set and detector, the name its I/O line now holds: the copy's name at
  // the first load, then each name a change of the lines applied. Renames go
  // from it, so a name typed back after a refused set change renames the line back.
  std::array<QStringList, kSets> m_lineNames;
  bool m_bLineNamesTaken = false;
  int m_nCurrentSet = 0;
  int m_nPrintSet = 0;
  bool m_bSingleSet = true;
  bool m_bLoaded = false;
  CDInputsOutputs* m_pIO = nullptr;
};
