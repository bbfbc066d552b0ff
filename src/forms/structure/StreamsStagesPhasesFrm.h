#pragma once

#include <cstdint>
#include <functional>

#include "forms/framework/BaseFrm.h"

class PickerDialog;
class QButtonGroup;

// The screen "Phases, Stages and Streams" (form type 2): how many streams,
// stages, real and dummy phases and switched signs the junction has. Every
// change is made at once, through the structure changer, while the form is
// open; saving only checks the counts that result. The form adds what the
// user sees of a change: the questions before a deletion, the limits, the
// screens to look at again and the counts shown.
class CVStreamsStagesPhasesFrm : public CVBaseFrm {
 public:
  static constexpr int kFormType = 2;
  static constexpr int kTemplateId = 137;

  enum ControlIds {
    kPromptId = 1012,
    kStreamsRadioId = 1019,
    kStagesRadioId = 1020,
    kPhasesRadioId = 1021,
    kSignsRadioId = 1022,
    kRealRadioId = 1010,
    kDummyRadioId = 1011,
    kStreamsId = 1093,
    kStagesId = 1043,
    kRealPhasesId = 1096,
    kDummyPhasesId = 1098,
    kTotalPhasesId = 1094,
    kSignsId = 1044,
    kStreamsSpinId = 2287,
    kStagesSpinId = 2288,
    kRealSpinId = 2289,
    kDummySpinId = 2290,
    kSignsSpinId = 2291,
    kParallelStagesId = 1089,
    kActionGroupId = 1013,
    kAddAtId = 1009,
    kDeleteAtId = 1014,
  };

  // What "Add At", "Delete At" and a count change act on.
  enum class Object { Streams, Stages, Phases, SwitchedSigns };

  CVStreamsStagesPhasesFrm();
  ~CVStreamsStagesPhasesFrm() override;

  void LoadFrmData() override;
  // Checks the counts; writes nothing back.
  bool SaveFrmData() override;
  // Every exchange with the controls runs with the change handlers quiet:
  // showing a count again is never a change.
  void UpdateData(bool saving) override;

  // Runs a position picker modally and returns its dialog result. Tests
  // answer it; unset, the picker runs as a dialog.
  using PickerRunner = std::function<int(PickerDialog& picker)>;
  static void SetPickerRunner(PickerRunner runner);

  // ---- the handlers of the controls
  void OnObjectRadio(Object object);
  void OnPhaseKindRadio(bool dummy);
  void OnCountChanged(Object object, bool dummy);
  void OnSwitchedSignsChanged();
  void OnAddAt();
  void OnDeleteAt();

  Object CurrentObject() const { return m_object; }
  bool DummyPhases() const { return m_bDummy; }

  // ---- the form's values (the shown counts mirror the collections)
  int m_nStreams = 0;
  int m_nStages = 0;
  int m_nRealPhases = 0;
  int m_nDummyPhases = 0;
  int m_nTotalPhases = 0;
  int m_nSwitchedSigns = 0;
  bool m_bParallelStages = false;

 private:
  enum class PhaseChange { AppendReal, AppendDummy, AddReal, AddDummy, DeleteLast, DeleteAt };

  // Makes an object current: its radios, its label and the action buttons.
  void SelectObject(Object object, bool dummy);
  void ShowObjectLabel();
  void EnableActions(bool enable);
  // The counts and the parallel-stage flag from the data, shown again.
  void RefreshFromData();
  void AppendOne();
  void DeleteLastOne();
  // The chosen position of the current object's group; the picker's none
  // value (8 streams, 32 stages and phases) when nothing was chosen.
  int ChoosePosition(int promptId);
  void MarkPhaseScreens(PhaseChange change);
  void MarkMovesScreen();
  // Runs a phase (stage, stream) change in which the phases (stages, streams)
  // from firstMoved on move or go; once it went through, the special
  // conditioning is checked for names of them. True when the change went through.
  static bool ChangePhases(int firstMoved, const std::function<bool()>& change);
  static bool ChangeStages(int firstMoved, const std::function<bool()>& change);
  static bool ChangeStreams(int firstMoved, const std::function<bool()>& change);
  void Changed();

  Object m_object = Object::Streams;
  bool m_bDummy = false;
  bool m_bExchanging = false;
  QButtonGroup* m_objectRadios = nullptr;
  QButtonGroup* m_phaseKindRadios = nullptr;
};
