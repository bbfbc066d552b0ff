// Feeds bytes as a Pim site file through the preparation, the screen import
// and the screen handlers present, then as the site's special conditioning
// file, and makes the summary; a prepared configuration must then agree with
// the counts it was built from and save whole.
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
#include "import/PimImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CJyxDoc doc;
  doc.CloseSource();
  if (doc.CreateMandatoryObjects()) std::abort();

  QBuffer siteBuffer(&bytes);
  siteBuffer.open(QIODevice::ReadOnly);
  PlainTextFile site;
  site.OpenDevice(&siteBuffer, PlainTextFile::modeRead);
  CPimImport* import = CPimImport::GetInstance();
  if (import->Prepare(site)) {
    if (CDPhases::NumPhases() != import->TotalPhases() || CDStages::NumStages() != import->Stages() ||
        CDStreams::NumStreams() != import->Streams())
      std::abort();
    import->Import(QStringLiteral("FUZZ.PIM"));

    QBuffer conditioningBuffer(&bytes);
    conditioningBuffer.open(QIODevice::ReadOnly);
    PlainTextFile conditioning;
    conditioning.OpenDevice(&conditioningBuffer, PlainTextFile::modeRead);
    import->ImportConditioning(conditioning);
    import->CheckforanyErrors();
    if (doc.SavedText().isEmpty()) std::abort();
  }
  CPimImport::DeleteInstance();
  doc.CloseSource();
  return 0;
}
