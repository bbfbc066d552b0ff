#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

#include "prom/ItemDifference.h"

class CDFieldModifications;
class CDInOut;
class CDPhase;
class CDStage;
class CDStream;

// The merge of controller changes into the configuration (the "Update Jyx"
// choice of View Differences): Open loads the configuration that was
// compared, Merge writes the controller value of every row marked "Update
// Jyx" into the data objects through the handler of the row's PROM item and
// records each row's outcome in the field-modification log, Close saves and
// closes the configuration. One object serves one command.
class CRMergeChanges {
 public:
  // What a handler gives back, and what Merge makes of it.
  enum Result {
    kMerged = 0,
    kNotInController = 2,  // the controller does not take this item: "-"
    kNotRecognised = 3,    // no handler for the item: "X"
    kUseEditor = 4,        // only the editor can change it: ">"
    kReadOnly = 5,         // read only in the controller: stops the merge
    kFailed = 6,           // the value was not accepted; nothing changed
    kCritical = 7,         // no log object: stops the merge
    kException = 8,        // an error raised in the handler: stops the merge
    kObjectOrIndex = 10,   // no such object, or an index outside its collection
  };
  static constexpr int kHandlerSlots = 1000;

  // The row, its PROM item number and the handler's selector (which field of
  // its family the item sets). The decoders read the row's mnemonic and
  // controller value; one that cannot be read raises the merge's own stop
  // with kFailed, before anything was changed.
  struct Request {
    CIItemDifference& row;
    int item;
    int selector;

    int N() const;
    int W() const;
    int P() const;
    int Q() const;
    int R() const;
    int L() const;
    QChar C() const;
    int T() const;
    int v() const;
    int tenths() const;
    int hexadecimal() const;
    const QString& c() const { return row.m_controllerValue; }
  };
  using Handler = int (CRMergeChanges::*)(const Request&);
  struct HandlerSlot {
    Handler handler = nullptr;
    int selector = 0;
  };

  CRMergeChanges();
  virtual ~CRMergeChanges();
  CRMergeChanges(const CRMergeChanges&) = delete;
  CRMergeChanges& operator=(const CRMergeChanges&) = delete;

  // Fills the handler table, then loads the configuration with its messages
  // shown: 0 when it is open, 1 otherwise.
  int Open(const QString& path);
  // The result that ended the merge: 0 when every row was handled, 5 or 8 when
  // a row stopped it, 7 without a log, 10 without a list.
  int Merge(DifferenceList* list);
  // Saves the configuration this object opened under the path and closes it:
  // the save's result (0 saved). After a failed or missing Open nothing is
  // written and the result is 1.
  int Close(const QString& path);
  // Empties the slots, then sets the handler of every item served.
  void BuildHandlerTable();

  const HandlerSlot& Slot(int item) const { return m_handlers[item]; }
  // Runs the handler of the row's item as Merge does, with the structure
  // counts taken now; the result code, without logging.
  int HandleRow(CIItemDifference& row);

  // The time stamp of the log's "Merged" line: string 42058 with its "%c" as
  // the fixed day-first date and 24-hour time.
  static QString MergeTimeText();

 private:
  void TakeStructureCounts();
  int CallHandler(CIItemDifference& row);
  // Logs the row's outcome and sets its direction; true when the merge goes on.
  bool Record(CIItemDifference& row, int result);
  static void MarkNotUpdated(CIItemDifference& row, bool inGlobalList);

  // ---- the elements handlers address; each raises the merge's stop with
  // kObjectOrIndex when it does not exist
  CDPhase& PhaseAt(int index) const;
  CDStage& StageAt(int index) const;
  CDStream& StreamAt(int index) const;
  static CDInOut& IOLineAt(int index);

  // ---- handlers (MergeHandlers.cpp)
  int DefaultHandler(const Request& request);
  int MergeReadOnlyCompare(const Request& request);
  int MergeCallCancel(const Request& request);
  int MergeInputExtension(const Request& request);
  int MergeDimming(const Request& request);
  int MergeFixedTime(const Request& request);
  int MergeExtendAllRed(const Request& request);
  int MergeHurryCall(const Request& request);
  int MergeStandAloneLink(const Request& request);
  int MergeManualStepOn(const Request& request);
  int MergeManualSelect(const Request& request);
  int MergeStageWindow(const Request& request);
  int MergeDelayPhase(const Request& request);
  int MergePhaseDelayTimes(const Request& request);
  int MergePhaseExtension(const Request& request);
  int MergePriorityDelays(const Request& request);
  int MergeConditioningTimer(const Request& request);
  int MergeStartingIntergreen(const Request& request);
  int MergeSdeExtraClearance(const Request& request);
  int MergePriorityUnit(const Request& request);
  int MergeInputSense(const Request& request);
  int MergeDfmState(const Request& request);
  int MergeDayTypeDays(const Request& request);
  int MergeBaseTime(const Request& request);
  int MergePedDemandDelay(const Request& request);
  int MergePreTimedMax(const Request& request);
  int MergeDfmGroupInput(const Request& request);
  int MergeManualPanel(const Request& request);
  int MergeIoRequired(const Request& request);
  int MergeRedLampFaultSpeed(const Request& request);
  int MergeLampMonitor(const Request& request);
  int MergeSdeSaStreamType(const Request& request);
  int MergeMova(const Request& request);
  int MergePhaseTimes(const Request& request);
  int MergeLeavingAmber(const Request& request);
  int MergeRedLampFailDelay(const Request& request);
  int MergeIntergreen(const Request& request);
  int MergePriorityTimeSet(const Request& request);
  int MergePriorityDemands(const Request& request);
  int MergeAllowedEnforced(const Request& request);
  int MergeDfmTimes(const Request& request);
  int MergeClfPlans(const Request& request);
  int MergeTimeswitch(const Request& request);
  int MergeSpecialDay(const Request& request);
  int MergeSpecialWeek(const Request& request);
  int MergeStreamTimes(const Request& request);
  int MergeCompensation(const Request& request);
  int MergeLrtTimeSet(const Request& request);
  int MergeLrtCompensation(const Request& request);
  int MergeLrtStep(const Request& request);
  int MergeLampLoadFault(const Request& request);

  int m_stageCount = 0;
  int m_phaseCount = 0;
  int m_streamCount = 0;
  std::array<HandlerSlot, kHandlerSlots> m_handlers{};
  CDFieldModifications* m_log = nullptr;
  bool m_opened = false;  // Open loaded the configuration that Close saves
};
