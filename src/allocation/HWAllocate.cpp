/*
 * Chooses the allocator for the controller model and drives the allocation step through virtual
 * methods that the model classes override. Run takes the data objects, asks about optimising and
 * then calls the steps in a fixed order. The steps share m_strOutput: AllocateIO puts the layout
 * report there, and DoItems adds the filled template lines, sets the EM line on top and writes the
 * whole to the items list. Failures travel as non-zero bytes that Run merges into one.
 */
#include "allocation/HWAllocate.h"

#include "allocation/HWAllocateDursa.h"
#include "allocation/HWAllocateKelmo.h"
#include "allocation/HWAllocateVimbo.h"
#include "allocation/HWAllocateVimboElv.h"
#include "allocation/ItemPlaceholders.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "foundation/DebugFlags.h"
#include "foundation/FileError.h"
#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kUnknownText = 42072;  // "Unknown"

// A missing data object: shown only with a non-zero debug-flags word, as a warning.
void ReportMissingObject(const QString& text) {
  if (!DebugFlags::Passes(DebugFlags::Gate::AnyNonZero)) return;
  MessageRequest request;
  request.text = text;
  request.icon = MessageIcon::Warning;
  request.developer = true;
  UiServices::Get().ShowMessage(request);
}

// A file-error cause as a step result: its low byte, never 0 for a failure.
std::uint8_t FailureResult(int cause) {
  // Cutting to a byte could turn a failure into 0, which means success: a cause of 256 has the low
  // byte 0 and is returned as Generic instead.
  const auto low = static_cast<std::uint8_t>(cause & 0xFF);
  return low != 0 ? low : std::uint8_t{FileError::Generic};
}

}  // namespace

// The caller owns the new object. It holds no data pointers until Run fetches them, so the virtual
// steps should not be called on it directly.
std::unique_ptr<CAHWAllocate> CAHWAllocate::Create() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general) return nullptr;
  // The first model test that matches decides.
  if (general->IsRask() || general->IsRaskOrMurv()) return std::make_unique<CAHWAllocateDursa>();
  // The wide family test comes first and the ELV variant is picked inside it. Pelko below works
  // the same way, while Kelmo has a separate test for each variant.
  if (general->IsAnyVimbo()) {
    if (general->IsVimboElv()) return std::make_unique<CAHWAllocateVimboElv>();
    return std::make_unique<CAHWAllocateVimbo>();
  }
  if (general->IsKelmoNotElv()) return std::make_unique<CAHWAllocateKelmo>();
  if (general->IsKelmoElv()) return std::make_unique<CAHWAllocateKelmoElv>();
  if (general->IsAnyPelko()) {
    if (general->IsPelkoElv()) return std::make_unique<CAHWAllocatePelkoElv>();
    return std::make_unique<CAHWAllocatePelko>();
  }
  return nullptr;
}

// Looks the objects up in turn and stops at the first one missing, so the pointers after it keep
// their earlier values. Call it before any step that uses them.
bool CAHWAllocate::TakeDataObjects() {
  // Returns false so that a check can report and leave in one statement.
  const auto missing = [](const char* object) {
    ReportMissingObject(
        QStringLiteral("The %1 data object cannot be found to allow hardware requirements to be "
                       "determined. Therefore, this process cannot complete and will now exit.")
            .arg(QLatin1String(object)));
    return false;
  };
  m_pInputsOutputs = CDInputsOutputs::GetPointer();
  if (!m_pInputsOutputs) return missing("I/O");
  m_pConfigGeneral = CDConfigGeneral::GetPointer();
  if (!m_pConfigGeneral) return missing("Config General");
  m_pSiteData = CDSiteData::GetPointer();
  if (!m_pSiteData) return missing("Site Data");
  // The only optional object: null is accepted here, and users of m_pLmu must test it.
  m_pLmu = CDLmu::GetPointer();
  return true;
}

std::uint8_t CAHWAllocate::Run() {
  if (!TakeDataObjects()) return kAbandoned;
  const int answer =
      ShowUserMessage(kAskOptimise, {}, MessageButtons::YesNoCancel, MessageIcon::Question, kAnswerNo);
  // Cancelling leaves before the I/O map or any file has been touched.
  if (answer == kAnswerCancel) return kAbandoned;
  // Must come before Init, which lets a subclass prepare its state from the data objects, here
  // with the map already in its final order.
  if (answer == kAnswerYes) m_pInputsOutputs->OptimiseIOMap();
  if (Init() == 0) return kAbandoned;
  // Every step runs whatever the others gave, so the items list is written
  // even after a failed allocation.
  std::uint8_t result = AllocateIO();
  // The OR gives 0 only if every step gave 0. Two failures blend, 1 and 2 into 3 for example, so a
  // non-zero total need not name a single cause. DoItems has to follow AllocateIO because it
  // writes the report gathered there.
  result |= DoItems();
  result |= FinishStep1();
  result |= FinishStep2();
  return result;
}

QString CAHWAllocate::GetTemplateFileName() const { return QStringLiteral("itmsmswi.prt"); }

QString CAHWAllocate::GetOutputFileName() const { return QStringLiteral("itemlist.txt"); }

QString CAHWAllocate::GetItemQuantityText(std::uint16_t) const { return LoadText(kUnknownText); }

// The LMU object is left out because a run can do without it.
bool CAHWAllocate::HasDataObjects() const { return m_pInputsOutputs && m_pConfigGeneral && m_pSiteData; }

QString CAHWAllocate::GetPromIdentificationText(std::uint16_t item) const {
  if (!m_pConfigGeneral) return {};
  switch (item) {
    case 901: return FormatText(QStringLiteral("%5d"), {int{m_pConfigGeneral->GetPromNum()}});
    case 902:
      // The number is padded with blanks first and these are then turned into zeros: 7 becomes "/
      // 7" and then "/007".
      return FormatText(QStringLiteral("/%3d"), {int{m_pConfigGeneral->GetPromId()}}).replace(u' ', u'0');
    case 903:
      // The blanks stay here: issues 2 and 5 give "  2.  5".
      return FormatText(QStringLiteral("%3d.%3d"),
                        {int{m_pConfigGeneral->GetPromIssue()}, int{m_pConfigGeneral->GetAnswerFileIssue()}});
    default: return {};
  }
}

// Carries on after most failures to write as much as it can. If only the template cannot be
// opened, the list still gets the EM line and the layout report, and the result stays non-zero.
// When several things fail, the last cause recorded is the one returned.
std::uint8_t CAHWAllocate::DoItems() {
  QString workingFolder;
  QString dataFolder;
  if (const CDToolOptions* options = CDToolOptions::GetInstance()) {
    workingFolder = options->GetWorkingPath();
    dataFolder = options->GetDataPath();
  } else {
    ShowDeveloperText(
        QStringLiteral("No DToolOptions object when in Hardware Allocation AHWAllocate::DoItems()"));
  }
  QString templatePath = workingFolder + GetTemplateFileName();
  QString outputPath = dataFolder + GetOutputFileName();
  // Without a working folder both files fall back to their bare names, even if a data folder is
  // known.
  if (workingFolder.isEmpty()) {
    templatePath = GetTemplateFileName();
    outputPath = GetOutputFileName();
  }

  std::uint8_t result = kDone;
  PlainTextFile input;
  PlainTextFile output;
  int cause = FileError::None;
  // The Rask's list has no template lines: the EM line and the layout only.
  const bool useTemplate = m_pConfigGeneral && !m_pConfigGeneral->IsRask();
  bool inputOpen = false;
  if (useTemplate) {
    inputOpen = input.Open(templatePath, PlainTextFile::modeRead, &cause);
    if (!inputOpen) {
      ShowUserMessage(kTemplateNotOpened, {templatePath});
      result = FailureResult(cause);
    }
  }
  const bool outputOpen =
      output.Open(outputPath, PlainTextFile::modeCreate | PlainTextFile::modeWrite, &cause);
  if (!outputOpen) {
    ShowUserMessage(kOutputNotOpened, {outputPath});
    result = FailureResult(cause);
  }

  if (inputOpen && outputOpen) {
    try {
      // Goes through the virtual method, so the model's own class supplies the quantities.
      const auto quantity = [this](std::uint16_t item) { return GetItemQuantityText(item); };
      QString line;
      while (input.ReadString(line)) {
        FillItemPlaceholders(line, quantity);
        m_strOutput += line + u'\n';
      }
    } catch (const FileError& error) {
      // The lines filled before the read error stay in m_strOutput and are still written below.
      ShowDeveloperText(QStringLiteral("CFileException in ::Save"));
      result = FailureResult(error.Cause());
    }
  }
  input.Close();

  // Done after all the text is gathered, so that this line stands above the layout report as well.
  // Neither Run nor this method empties m_strOutput, so an object is meant for one run only.
  if (m_pConfigGeneral) m_strOutput.prepend(m_pConfigGeneral->GetEM() + u'\n');

  if (outputOpen) {
    try {
      output.WriteString(m_strOutput);
      // Inside the try because putting the finished file in place can fail even when the write
      // went through.
      output.Commit();
    } catch (const FileError& error) {
      // A list that could not be put in place is as good as one never opened.
      ShowUserMessage(kOutputNotOpened, {outputPath});
      result = FailureResult(error.Cause());
    }
  }
  output.Close();
  return result;
}
