#pragma once

#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/UTCSignals.h"
#include "forms/priority/PriorityTestSupport.h"
#include "forms/structure/PhasePagedFormTest.h"

// A configuration with the Pelican/Puffin/Toucan facilities enabled on a
// Murv with KX513 issue 1 firmware, and the crossing form F made by the
// screen factory.
template <typename F>
class CrossingFormTest : public PriorityFormTest<F> {
 public:
  void SetUp() override {
    PriorityFormTest<F>::SetUp();
    this->site_->SetPuffinToucanReqd(1);
    this->site_->UpdateScreenNav();
    this->nav_->SetCurrentScreen(F::kFormType);  // the form's frame shows its screen's title
  }
  void TearDown() override {
    PriorityFormTest<F>::TearDown();
    CDUTCSignals::DeleteInstance();
    CDInputsOutputs::DeleteInstance();
  }
  // Streams, the ones listed marked stand-alone pedestrian crossings.
  static void MakeStreams(int count, std::initializer_list<int> standalone = {}) {
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s : standalone) CDStreams::GetStream(s)->SetStandalonePedestrian(1);
  }
  static CDStream& Stream(int s) { return *CDStreams::GetStream(s); }
  static int LinesNamed(const QString& name) {
    int count = 0;
    CDInputsOutputs& io = PriorityFormTest<F>::Io();
    for (int n = 0; n < io.GetNumIOLines(); ++n)
      if (const CDInOut* line = io.GetIOLine(n); line && line->GetName() == name) ++count;
    return count;
  }
  static const CDInOut* LineNamed(const QString& name) { return PriorityFormTest<F>::Io().FindIOLine(name); }
  // The validation text with these lines.
  static QString Lines(std::initializer_list<QString> lines) { return PriorityFormTest<F>::Lines(lines); }
  static QString Message(int id, const FormatArgs& args) { return FormatText(LoadText(id), args); }
  // Names every free output line, so that no new output signal finds one.
  static void FillEveryOutput() {
    CDInputsOutputs& io = PriorityFormTest<F>::Io();
    for (int n = 0; n < io.GetNumIOLines(); ++n) {
      CDInOut* line = io.GetIOLine(n);
      if (line && line->IsType('O') && line->GetName().isEmpty()) {
        line->SetName(QStringLiteral("BUSYO%1").arg(n));
        line->SetRequired(1);
      }
    }
  }
};

// The paged crossing forms: the paged-form helpers of the per-phase forms
// on a configuration with the crossing facilities enabled.
template <typename F>
class CrossingPagedFormTest : public PhasePagedFormTest<F> {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    PhasePagedFormTest<F>::SetUp();
    this->general_->SetConHardware(QStringLiteral("Murv"));
    this->general_->SetConType(QStringLiteral("KX513 ISS 1"));
    this->site_->SetPuffinToucanReqd(1);
    this->site_->UpdateScreenNav();
    this->nav_->SetCurrentScreen(F::kFormType);
  }
  void TearDown() override {
    SetSignalNameChangerForTests({});
    PhasePagedFormTest<F>::TearDown();
    doc_.CloseSource();
  }
  static QString Phase(int n) { return CVBaseFrm::GetPhaseLetter(n); }
  static CDPhase& PhaseData(int n) { return *CDPhases::GetPhase(n); }

  CJyxDoc doc_;
};
