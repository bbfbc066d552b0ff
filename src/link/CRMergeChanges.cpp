#include "link/CRMergeChanges.h"

#include <QDateTime>
#include <exception>

#include "datamodel/FieldModifications.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "link/MergeDecoders.h"
#include "link/MergeDocument.h"
#include "link/MergeHandlerSupport.h"

namespace {

constexpr int kTimeStampText = 42058;        // "%c"
constexpr int kNotUpdatedText = 42167;       // "Not Updated"
constexpr int kMergedText = 42168;           // "Merged"
constexpr int kSystemExceptionText = 42169;  // "System Exception"
constexpr int kNotInControllerText = 42170;  // "* Ignore: This item is not updated in the controller"
constexpr int kUseEditorText = 42171;        // "* Ignore: This item cannot be updated, use the editor..."
constexpr int kNotRecognisedText = 42172;    // "* ERROR: (Unexpected) This item is not recognised..."
constexpr int kFailedText = 42173;           // "* ERROR: (Failed) This item could not be updated"
constexpr int kReadOnlyText = 42174;         // "* Read Only: This item is a Read Only item in the controller"
constexpr int kCriticalText = 42175;         // "* ERROR: (Critical Error) ... UPDATING TERMINATED"
constexpr int kExceptionText = 42176;        // "* ERROR: (Exception Raised) ... UPDATING TERMINATED"
constexpr int kObjectOrIndexText =
    42177;  // "* ERROR: (Failed) ... invalid object pointer or an index range error"

// The blanks that indent the "System Exception" line under its error line.
const QString kExceptionIndent(9, u' ');

// How Merge treats each result: the line logged before the row's entry (0:
// none), the entry's mark, whether the row becomes "Not Updated" (and also
// its twin in the global list), and whether the merge goes on.
struct ResultRule {
  int result;
  int textId;
  QChar mark;
  bool notUpdated;
  bool inGlobalList;
  bool goOn;
};
constexpr ResultRule kResultRules[] = {
    {CRMergeChanges::kMerged, 0, u'=', false, false, true},
    {CRMergeChanges::kNotInController, kNotInControllerText, u'-', false, false, true},
    {CRMergeChanges::kNotRecognised, kNotRecognisedText, u'X', false, false, true},
    {CRMergeChanges::kUseEditor, kUseEditorText, u'>', false, false, true},
    {CRMergeChanges::kReadOnly, kReadOnlyText, u'X', true, false, false},
    {CRMergeChanges::kFailed, kFailedText, u'X', true, true, true},
    {CRMergeChanges::kCritical, kCriticalText, u'X', true, false, false},
    {CRMergeChanges::kException, kExceptionText, u'X', false, false, false},
    {CRMergeChanges::kObjectOrIndex, kObjectOrIndexText, u'X', true, true, true},
};

const ResultRule* RuleOf(int result) {
  for (const ResultRule& rule : kResultRules)
    if (rule.result == result) return &rule;
  return nullptr;
}

// The controller's texts end up in the log section, which ends at "**EOO":
// that marker is written apart so that the entry is kept and cannot cut the
// section short.
QString LogSafe(QString text) { return text.replace(QStringLiteral("**EOO"), QStringLiteral("** EOO")); }

// The PROM item of a row: the number of its item text, -1 when the text
// names no slot of the table.
int ItemOf(const CIItemDifference& row) {
  const std::optional<int> item = MergeDecoders::ReadInteger(row.m_item);
  if (!item || *item < 0 || *item >= CRMergeChanges::kHandlerSlots) return -1;
  return *item;
}

}  // namespace

// ---------------------------------------------------------------- the request

int CRMergeChanges::Request::N() const {
  return RequireDecoded(MergeDecoders::MnemonicNumber(row.m_mnemonic));
}
int CRMergeChanges::Request::W() const {
  return RequireDecoded(MergeDecoders::MnemonicSecondNumber(row.m_mnemonic));
}
int CRMergeChanges::Request::P() const { return MergeDecoders::MnemonicPhase(row.m_mnemonic); }
int CRMergeChanges::Request::Q() const { return MergeDecoders::MnemonicSecondPhase(row.m_mnemonic); }
int CRMergeChanges::Request::R() const { return MergeDecoders::MnemonicSecondLetter(row.m_mnemonic); }
int CRMergeChanges::Request::L() const { return MergeDecoders::MnemonicThirdLetter(row.m_mnemonic); }
QChar CRMergeChanges::Request::C() const { return MergeDecoders::MnemonicThirdChar(row.m_mnemonic); }
int CRMergeChanges::Request::T() const { return MergeDecoders::MnemonicPhasePair(row.m_mnemonic); }
int CRMergeChanges::Request::v() const {
  return RequireDecoded(MergeDecoders::ValueInteger(row.m_controllerValue));
}
int CRMergeChanges::Request::tenths() const {
  return RequireDecoded(MergeDecoders::ValueTenths(row.m_controllerValue));
}
int CRMergeChanges::Request::hexadecimal() const {
  return RequireDecoded(MergeDecoders::ValueHexadecimal(row.m_controllerValue));
}

// ---------------------------------------------------------------- the engine

CRMergeChanges::CRMergeChanges() = default;
CRMergeChanges::~CRMergeChanges() = default;

int CRMergeChanges::Open(const QString& path) {
  BuildHandlerTable();
  m_opened = false;
  MergeDocument* document = MergeDocument::Installed();
  if (!document) {
    ShowDeveloperText(QStringLiteral("No configuration document to merge into in CRMergeChanges::Open"));
    return 1;
  }
  m_opened = document->LoadSource(path);
  return m_opened ? 0 : 1;
}

int CRMergeChanges::Close(const QString& path) {
  // Only a configuration this object loaded is saved: after a failed load the
  // document holds nothing (or something else), and saving it would write
  // over the source that could not be read.
  MergeDocument* document = MergeDocument::Installed();
  if (!m_opened || !document) return 1;
  m_opened = false;
  const int result = document->SaveSourceAs(path);
  document->CloseSource();
  return result;
}

QString CRMergeChanges::MergeTimeText() {
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  QString text = LoadText(kTimeStampText);
  return text.replace(QStringLiteral("%c"), now);
}

void CRMergeChanges::TakeStructureCounts() {
  m_stageCount = CDStages::NumStages();
  m_phaseCount = CDPhases::NumPhases();
  m_streamCount = CDStreams::NumStreams();
}

int CRMergeChanges::Merge(DifferenceList* list) {
  m_log = CDFieldModifications::GetInstance();
  if (!m_log) {
    ShowDeveloperText(
        QStringLiteral("The Field Modifications Object cannot be created \n This process will now exit"));
    return kCritical;
  }
  if (!list) return kObjectOrIndex;
  m_log->AddLine(MergeTimeText() + u' ' + LoadText(kMergedText));
  TakeStructureCounts();
  int result = kMerged;
  for (const auto& entry : *list) {
    if (!entry || entry->m_updateCode != CIItemDifference::kUpdateJyx) continue;
    result = CallHandler(*entry);
    if (!Record(*entry, result)) break;
    result = kMerged;
  }
  m_log->AddLine(QString());
  return result;
}

int CRMergeChanges::HandleRow(CIItemDifference& row) {
  TakeStructureCounts();
  return CallHandler(row);
}

int CRMergeChanges::CallHandler(CIItemDifference& row) {
  const int item = ItemOf(row);
  HandlerSlot slot = item >= 0 ? m_handlers[item] : HandlerSlot{};
  if (!slot.handler) slot = {&CRMergeChanges::DefaultHandler, kNotRecognised};
  try {
    return (this->*slot.handler)(Request{row, item, slot.selector});
  } catch (const MergeStop& stop) {
    return stop.code;
  } catch (const std::exception&) {
    return kException;
  }
}

bool CRMergeChanges::Record(CIItemDifference& row, int result) {
  const ResultRule* rule = RuleOf(result);
  if (!rule) return false;
  if (rule->textId != 0) m_log->AddLine(LoadText(rule->textId));
  if (result == kException) m_log->AddLine(kExceptionIndent + LoadText(kSystemExceptionText));
  const ItemDifferenceTexts texts{LogSafe(row.m_item), LogSafe(row.m_mnemonic), LogSafe(row.m_localValue),
                                  LogSafe(row.m_controllerValue), LogSafe(row.m_description)};
  m_log->AddModification(texts, QString(rule->mark));
  if (rule->notUpdated) MarkNotUpdated(row, rule->inGlobalList);
  return rule->goOn;
}

void CRMergeChanges::MarkNotUpdated(CIItemDifference& row, bool inGlobalList) {
  const QString text = LoadText(kNotUpdatedText);
  row.m_updateText = text;
  row.m_updateCode = CIItemDifference::kNotUpdated;
  if (inGlobalList)
    CIItemDifference::SetUpdateDirection(row.m_item, row.m_mnemonic, text, CIItemDifference::kNotUpdated);
}

// ---------------------------------------------------------------- elements

CDPhase& CRMergeChanges::PhaseAt(int index) const {
  RequireIndex(index, m_phaseCount);
  return RequireObject(CDPhases::GetPhase(index));
}

CDStage& CRMergeChanges::StageAt(int index) const {
  RequireIndex(index, m_stageCount);
  return RequireObject(CDStages::GetStage(index));
}

CDStream& CRMergeChanges::StreamAt(int index) const {
  RequireIndex(index, m_streamCount);
  return RequireObject(CDStreams::GetStream(index));
}

CDInOut& CRMergeChanges::IOLineAt(int index) {
  const CDInputsOutputs& lines = RequireObject(CDInputsOutputs::GetInstance());
  return RequireObject(lines.GetIOLine(index));
}

// The default handler and its two variants (the selector is the result): the
// row is left "Not Updated", here and in the global list.
int CRMergeChanges::DefaultHandler(const Request& request) {
  MarkNotUpdated(request.row, true);
  return request.selector;
}
