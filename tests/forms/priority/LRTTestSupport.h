#pragma once

#include <QComboBox>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <vector>

#include "facilities/LRTData.h"
#include "forms/priority/PriorityTestSupport.h"
#include "forms/timing/PrintCurrentScreen.h"

// A configuration of six phases with the light rail facility enabled, and
// the LRT screen of type F.
template <typename F>
class LRTFormTest : public PriorityFormTest<F> {
 public:
  void SetUp() override {
    PriorityFormTest<F>::SetUp();
    this->site_->SetLRTModeRequired(1);
    this->MakePhases(6);
  }
  static CDLRTData& Lrt() { return *CDLRTData::GetInstance(); }
  // Gives units their LRT phases (0 is phase A).
  static void Configure(std::initializer_list<std::pair<int, int>> unitPhases) {
    for (const auto& [unit, phase] : unitPhases) Lrt().SetLRTPhase(unit, static_cast<std::uint8_t>(phase));
  }
  QComboBox& List(int id) { return *qobject_cast<QComboBox*>(this->form_->Control(id)); }
  bool Enabled(int id) { return this->form_->Control(id)->isEnabled(); }
  // The validation text of the paged LRT screens with these lines.
  static QString PageLines(std::initializer_list<QString> lines) {
    QString text = LoadText(40648);
    for (const QString& line : lines) text += line + "\r\n";
    return text;
  }
  static QString UnitStep(int id, int unit, int step) { return FormatText(LoadText(id), {unit, step}); }
  // The pages File > Print gives for the screen.
  QStringList Print(bool requiredDataOnly) {
    this->form_.reset();
    this->nav_->SetCurrentScreen(F::kFormType);
    QTemporaryDir folder;
    return PrintCurrentScreen(folder.filePath("lrt.pdf"), requiredDataOnly);
  }
  // A print job of no form page leaves at most an empty sheet.
  static bool NothingPrinted(const QStringList& sheets) { return sheets.join(QString()).trimmed().isEmpty(); }
};
