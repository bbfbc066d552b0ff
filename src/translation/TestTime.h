#pragma once

#include <functional>

class CDSiteData;
class CDSpecialInstructions;

// The configuration complexity number: a weighted count of the facilities
// configured plus a share for the size of the compiled conditioning program.
// After a clean compile or translation the view makes one, runs it once and
// deletes it. The line "Configuration Complexity Number is n" goes into the
// special instructions' automatic block while the "Test Time Enable" setting
// is non-zero.
class CTestTime {
 public:
  // The weight every configuration starts with.
  static constexpr int kBaseWeight = 24;

  CTestTime() = default;
  virtual ~CTestTime() = default;

  // 0 when the number was computed and handed on, 1 when the site data or the
  // special instructions could not be had.
  int Run();
  void AddFeatureWeights();
  void AddConditioningWeight();

  int GetFigure() const { return m_figure; }

  // The shell registers the reading of "Settings"/"Test Time Enable" at
  // start-up; without a registration the setting counts as 0.
  static void SetTestTimeEnableReader(std::function<int()> reader);

 private:
  CDSpecialInstructions* m_pSpecialInstructions = nullptr;  // not owned
  CDSiteData* m_pSiteData = nullptr;                        // not owned
  int m_figure = 0;
};
