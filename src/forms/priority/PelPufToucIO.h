#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class CDSiteData;
class CDUTCSignals;

// "IO and Link - Pelican/Puffin/Toucan Times" (form type 63): per stream of
// a stand-alone pedestrian crossing the UTC control input PV with its window
// time UIE, the local link input PV1 with its link delay, window and
// override times, and once for the site the kerbside mat test output. PV
// must name a UTC control bit and takes no I/O line here; PV1 and the mat
// test output are signals that storing the form puts on I/O lines.
class CVPelPufToucIO : public CVBaseFrm {
 public:
  static constexpr int kFormType = 63;
  static constexpr int kTemplateId = 227;
  static constexpr int kStreams = 8;
  // Usage of the local link input and the kerbside mat test output on the I/O lines.
  static constexpr int kCrossingUsage = 12;
  static constexpr int kKerbsideMatId = 2562;
  enum Row { kPV, kUIE, kPV1, kLKD, kLKW, kLKO, kRows };

  // The box of a row in stream column s (0 to 7).
  static int BoxId(Row row, int stream);
  // The I/O line name of the mat test output as entered (see CrossingLineName).
  static QString StripHashPrefix(const QString& name);

  CVPelPufToucIO();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // ---- the values the boxes exchange with, per stream column
  std::array<QString, kStreams> m_pv;
  std::array<int, kStreams> m_uie{};
  std::array<QString, kStreams> m_pv1;
  std::array<std::array<int, 3>, kStreams> m_linkTimes{};  // LKD, LKW, LKO
  QString m_kerbsideMat;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void EnableStreamColumns();
  void ValidateData();
  // Stores the values; false, with the error text naming the names that got
  // no I/O line, when a name could not be carried to the lines.
  bool WriteData();

  int m_nStreams = 0;
  CDSiteData* m_pSite = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
  CDUTCSignals* m_pUTC = nullptr;
};
