// The compile run and the services the translation uses.
#include "conditioning/Compile.h"

#include <QDateTime>
#include <QLocale>

#include "conditioning/ConditioningByteOrder.h"
#include "conditioning/ConditioningOperandTable.h"
#include "conditioning/ConditioningStructureCheck.h"
#include "conditioning/ExtendedIdFile.h"
#include "datamodel/ConfigGeneral.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "prom/PromImage.h"

namespace {

// "Jyx is being forced to build in INTEL mode\r\n..."
constexpr int kForcedIntelMode = 41613;
// "Generated %d items of conditioning code \nOnly %d items should be executed in one conditioning cycle"
constexpr int kSizeWarning = 41662;
constexpr int kWarningCaption = 40292;  // "WARNING!"
// "Last configuration compilation performed at %s on %s"
constexpr int kReportHeader = 41663;
constexpr int kTimeFormat = 41807;  // "%X"
constexpr int kDateFormat = 42165;  // "%#x"
constexpr int kNoErrors = 41666;    // "No Compile errors detected"
// "%d are allowed but %d have been generated"
constexpr int kTooManyCount = 41667;
// " - Compiling Special Conditioning page %d"
constexpr int kProgressCaption = 40510;
// "Error Saving PROM data file %s."
constexpr int kPromSaveError = 40552;

CCCompile* g_shared = nullptr;

// The report header's time and date, whatever the machine's locale: the
// time 24-hour, the date day first with the month in words.
QString ReportHeader(const QDateTime& when) {
  QString time = LoadText(kTimeFormat);
  time.replace(QStringLiteral("%X"), when.time().toString(QStringLiteral("HH:mm:ss")));
  QString date = LoadText(kDateFormat);
  const QString longDate = QLocale::c().toString(when.date(), QStringLiteral("d MMMM yyyy"));
  date.replace(QStringLiteral("%#x"), longDate);
  date.replace(QStringLiteral("%x"), longDate);
  return FormatText(LoadText(kReportHeader), {time, date}) + QStringLiteral("\r\n\r\n");
}

// Upper-cased one character at a time, so that no character becomes two
// and the reader sees what the engineer typed.
QString UpperCased(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) c = c.toUpper();
  return upper;
}

}  // namespace

int CCCompile::DoCompile(int quiet) {
  int result = 1;
  m_code.clear();
  m_quiet = quiet;
  m_messages.clear();
  const QString header = ReportHeader(QDateTime::currentDateTime());

  if ((DebugFlags::Get() & ConditioningByteOrder::kForceIntelDebugBit) != 0)
    ShowUserMessage(kForcedIntelMode, {}, MessageButtons::Ok, MessageIcon::Information);
  m_intelLayout = ConditioningByteOrder::UsesIntelLayout(m_general);

  CDConditioning* conditioning = CDConditioning::GetInstance();
  if (!conditioning) {
    ShowDeveloperText(QStringLiteral("No Conditioning data object available in CVConditioning::LoadFrmData"));
    m_intelLayout = false;
    return 1;
  }
  // Operands that a structure change moved stop the build until their
  // screen has been visited, whatever the text compiles to.
  if (const QString mark = ConditioningStructureCheck::BuildErrorLine(); !mark.isEmpty())
    m_messages += mark + QStringLiteral("\r\n");

  if (CDToolOptions::GetInstance()) {
    m_extendedIdPath = CCExtendedIdFile::DefaultPath();
  } else {
    ShowDeveloperText(QStringLiteral("No DToolOptions object when in CCCompile::DoCompile"));
    m_extendedIdPath = CCExtendedIdFile::FileName();
  }
  if (!CCExtendedIdFile(m_extendedIdPath).CanOpen()) {
    m_pageNumber = 0;
    AddError(kNoExtendedIdFile, 0, m_extendedIdPath);
  } else {
    CIPromImage::DeleteItem(kConditioningItem);
    CompileAllPages(*conditioning);
    CheckSize();
  }

  CDConditioningErrors* errors = CDConditioningErrors::GetInstance();
  if (!errors) {
    ShowDeveloperText(
        QStringLiteral("No Conditioning error data object available in CVConditioning::DoCompile"));
    m_intelLayout = false;
    return 1;
  }
  if (m_messages.isEmpty()) {
    StoreCode();
    if (m_messages.isEmpty()) {
      m_messages = LoadText(kNoErrors);
      result = 0;
    }
  }
  errors->SetText(header + m_messages);
  m_intelLayout = false;
  return result;
}

bool CCCompile::ReadStructureOperands(std::vector<StructureOperand>* operands) {
  CDConditioning* conditioning = CDConditioning::GetPointer();
  if (!conditioning) return true;  // no pages: nothing named
  CCCompile reader(false);
  reader.m_structureOperands = operands;
  reader.m_extendedIdPath = CCExtendedIdFile::DefaultPath();
  reader.CompileAllPages(*conditioning);
  return reader.m_messages.isEmpty();
}

void CCCompile::CompileAllPages(CDConditioning& conditioning) {
  const int pages = conditioning.GetPageCount();
  for (int n = 1; n <= pages; ++n) {
    m_pageNumber = n;
    m_pageText = UpperCased(conditioning.GetPage(n));
    m_progressStep = 1;
    m_pageStopped = false;
    m_cancelReported = false;
    if (!m_quiet) {
      // A new window a page: a cancel ends only the page it was given on.
      m_progress = UiServices::Get().OpenProgress(FormatText(LoadText(kProgressCaption), {n}));
      if (m_progress) {
        m_progress->SetRange(0, 2 * kProgressSteps);
        m_progress->SetStep(1);
      }
    }
    if (CheckPage() == 0) {
      CompilePage();
      m_code.insert(m_code.end(), m_pageWords.begin(), m_pageWords.end());
    }
    m_progress.reset();
  }
  m_pageWords.clear();
  m_pageText.clear();
}

void CCCompile::CheckSize() {
  m_code.push_back(0);  // EXIT
  const long long words = static_cast<long long>(m_code.size());
  if (words > m_mostWords) {
    AddError(kTooManyItems, 0, FormatText(LoadText(kTooManyCount), {m_mostWords, words}));
  } else if (m_warningWords > 0 && words > m_warningWords) {
    ShowUserMessage(kSizeWarning, {words, m_warningWords}, MessageButtons::Ok, MessageIcon::Warning, 0,
                    LoadText(kWarningCaption));
  }
}

// Item 823 holds the code words in records of 1500 words; an item that
// cannot be made or written is reported, never left half written.
void CCCompile::StoreCode() {
  CIPromImage* item = CIPromImage::GetOrCreateItem(kConditioningItem);
  if (item && item->WriteWordsChunked(kConditioningItem, m_code)) return;
  CIPromImage::DeleteItem(kConditioningItem);
  AddError(kCannotCreateItem, 0);
}

void CCCompile::WritePromSaveError(const QString& fileName) {
  CDConditioningErrors* errors = CDConditioningErrors::GetPointer();
  if (!errors) {
    ShowDeveloperText(QStringLiteral("Unable to open Translate errors - CCCompile::WritePromSaveError"));
    return;
  }
  errors->SetText(errors->GetText() + QStringLiteral("\r\n") +
                  FormatText(LoadText(kPromSaveError), {fileName}));
}

CCCompile* CCCompile::GetShared() {
  if (!g_shared) {
    try {
      g_shared = new CCCompile();
    } catch (const std::bad_alloc&) {
      g_shared = nullptr;
    }
  }
  return g_shared;
}

void CCCompile::DeleteShared() {
  delete g_shared;
  g_shared = nullptr;
}

int CCCompile::LookupOperand(QStringView name, int* byteIndex, int* mask) {
  const CONDITIONING_OPERAND* operand = ConditioningOperandTable::Find(name);
  if (!operand) return 0;
  if (byteIndex) *byteIndex = operand->byte;
  if (mask) *mask = operand->mask;
  return 1;
}

bool CCCompile::ReadExtendedId(QStringView name, int* index, int* mask, int* selector, int* part, int* issue,
                               int* withdrawnPart, int* withdrawnIssue) {
  ExtendedIdentifier id;
  const bool intelLayout = ConditioningByteOrder::UsesIntelLayout(CDConfigGeneral::GetPointer());
  if (!CCExtendedIdFile(CCExtendedIdFile::DefaultPath()).Find(name, intelLayout, &id)) return false;
  if (index) *index = id.index;
  if (mask) *mask = id.mask;
  if (selector) *selector = id.selector;
  if (part) *part = id.firmware.part;
  if (issue) *issue = id.firmware.issue;
  if (withdrawnPart) *withdrawnPart = id.firmware.withdrawnPart;
  if (withdrawnIssue) *withdrawnIssue = id.firmware.withdrawnIssue;
  return true;
}
