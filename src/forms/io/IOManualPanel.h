#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class CDStream;

// "I/O Manual Panel (Tarvo)" (form type 66): for each stream the input
// signals of a manual panel: continuous pedestrian demand, continuous
// vehicle extension and VA mode selection. The names live in the streams;
// storing the screen gives each its input line. No navigator entry leads
// here: the screen factory builds it for its form type.
class CVIOManualPanel : public CVBaseFrm {
 public:
  static constexpr int kFormType = 66;
  static constexpr int kTemplateId = 232;
  static constexpr int kStreams = 8;
  static constexpr int kRows = 3;  // pedestrian demand, vehicle extension, VA mode

  // The edit box of a row and stream.
  static int NameId(int row, int stream);

  CVIOManualPanel();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // The names as the boxes show them, row-major: row x 8 + stream.
  std::array<QString, kRows * kStreams> m_names;

 private:
  bool WriteData();
  static const QString* StoredName(const CDStream& stream, int row);
  static bool StoreName(CDStream& stream, int row, const QString& name);

  int m_nStreams = 0;
  CDInputsOutputs* m_pIO = nullptr;
};
