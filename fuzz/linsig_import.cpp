// Feeds bytes as a junction-design data export through the preparation and
// the record import, and makes the summary; a prepared configuration must
// then agree with the counts it was built from and save whole.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/FacilityRegistration.h"
#include "foundation/PlainTextFile.h"
#include "import/LinsigImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CJyxDoc doc;
  doc.CloseSource();
  if (doc.CreateMandatoryObjects()) std::abort();

  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  PlainTextFile file;
  file.OpenDevice(&buffer, PlainTextFile::modeRead);
  CILinsigImport* import = CILinsigImport::GetInstance();
  if (import->Prepare(file)) {
    if (CDPhases::NumPhases() != import->TotalPhases() || CDPhases::NumDummyPhases() != 0 ||
        CDStages::NumStages() != import->Stages() || CDStreams::NumStreams() != import->Streams())
      std::abort();
    if (import->Import(QStringLiteral("FUZZ.DAT"), file) != 0) std::abort();
    import->CheckforanyErrors();
    if (doc.SavedText().isEmpty()) std::abort();
  }
  CILinsigImport::DeleteInstance();
  doc.CloseSource();
  return 0;
}
