/*
 * Adapts two singleton importers to the one interface through which the document runs a foreign
 * import. MakeImporter picks the adapter by format, and each adapter forwards its calls to the
 * instance it refers to. Prepare has to succeed before Import, which relies on what it set up.
 * Destroying an adapter also deletes its singleton, so the importer's state ends with it.
 */
#include "import/DocumentImporters.h"

#include <memory>

#include "datamodel/JyxDoc.h"
#include "import/LinsigImport.h"
#include "import/PimImport.h"

namespace {

// The previous generation's site file, with its special conditioning file.
class PimImporter final : public CJyxDoc::ForeignImporter {
 public:
  explicit PimImporter(CPimImport& importer) : importer_(importer) {}
  ~PimImporter() override { CPimImport::DeleteInstance(); }
  // A copy would call DeleteInstance a second time, while the other adapter still held its
  // reference.
  PimImporter(const PimImporter&) = delete;
  PimImporter& operator=(const PimImporter&) = delete;

  bool Prepare(PlainTextFile& file) override { return importer_.Prepare(file); }
  QString FailureCause() const override { return importer_.FailureCause(); }
  // The site file is the one Prepare kept.
  int Import(const QString& path, PlainTextFile&) override { return importer_.Import(path); }
  bool TakesConditioning() const override { return true; }
  int ImportConditioning(PlainTextFile& file) override { return importer_.ImportConditioning(file); }
  void ReportMissingConditioning(const QString& path) override {
    importer_.AddError(kImportNoConditioningFile, path);
  }
  int CheckforanyErrors() override { return importer_.CheckforanyErrors(); }

 private:
  CPimImport& importer_;
};

// The junction-design export: one file, no conditioning.
class LinsigImporter final : public CJyxDoc::ForeignImporter {
 public:
  explicit LinsigImporter(CILinsigImport& importer) : importer_(importer) {}
  // Deletes the instance behind importer_, so only one adapter of this kind may be alive at a
  // time.
  ~LinsigImporter() override { CILinsigImport::DeleteInstance(); }
  LinsigImporter(const LinsigImporter&) = delete;
  LinsigImporter& operator=(const LinsigImporter&) = delete;

  bool Prepare(PlainTextFile& file) override { return importer_.Prepare(file); }
  QString FailureCause() const override { return importer_.FailureCause(); }
  // The importer rewinds this file and reads it again from the start, using the phase, stage and
  // stream counts Prepare took from its header.
  int Import(const QString& path, PlainTextFile& file) override { return importer_.Import(path, file); }
  bool TakesConditioning() const override { return false; }
  int ImportConditioning(PlainTextFile&) override { return 0; }
  void ReportMissingConditioning(const QString&) override {}
  int CheckforanyErrors() override { return importer_.CheckforanyErrors(); }

 private:
  CILinsigImport& importer_;
};

// Any format other than JunctionDesign gets the PimImporter.
std::unique_ptr<CJyxDoc::ForeignImporter> MakeImporter(CJyxDoc::ImportFormat format) {
  if (format == CJyxDoc::ImportFormat::JunctionDesign) {
    CILinsigImport* importer = CILinsigImport::GetInstance();
    // GetInstance allocates without throwing, so null means that memory ran out.
    if (importer == nullptr) return nullptr;
    return std::make_unique<LinsigImporter>(*importer);
  }
  CPimImport* importer = CPimImport::GetInstance();
  if (importer == nullptr) return nullptr;
  return std::make_unique<PimImporter>(*importer);
}

}  // namespace

void RegisterDocumentImporters() { CJyxDoc::SetImporterMaker(MakeImporter); }
