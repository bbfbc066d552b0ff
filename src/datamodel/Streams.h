#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/Stream.h"
#include "datamodel/StructureChange.h"

// The stream list: at most 8 streams, numbered from 0 by position, and the
// queries that need all of them.
//
// The list operations change only the list; the stream-indexed objects follow
// through their structure hooks, which the caller runs afterwards. The
// streams themselves follow the phase and stage events through StructureHooks().
class CDStreams : public ConfigCollection<CDStream> {
 public:
  static constexpr std::uint8_t MaxStreams = 8;
  // Entries of "Disabled Modes:", one per controller mode.
  static constexpr std::uint8_t NumModes = 11;

  // The cells of a form's grid as plain texts: rows[r][c] is the cell of row
  // r + 1 and column c + 1; a missing cell is empty. A cell is selected when
  // its text is not empty.
  using GridCells = QList<QStringList>;
  // What CheckGridStreams checks.
  enum GridCheck {
    kPhasesInStages = 0,       // columns are phases, rows are stages
    kPhaseGroupStreams = 1,    // rows are the 16 phase groups, columns are phases
    kPhaseInOneGroupOnly = 2,  // the same grid
  };

  // T.
  static std::uint8_t NumStreams();

  // The create function of "[Stream]": a new stream at the end; null when full.
  static CDStream* New();
  // A new stream at a position from 0 to T; null when full or past T.
  static CDStream* NewAt(std::uint8_t position);
  // 0 when deleted or when there was nothing to delete.
  static int DelLastStream();
  // 0 when deleted (or no list); 1 for a position past the end.
  static int Del_Stream(std::uint8_t position);

  static CDStream* GetStream(int index);
  // Deletes every stream and the list; the stream-wide settings go back to their defaults.
  static void DeleteAll();
  static void OrderByStreamNo();

  // The stream holding a stage (the last one when several do), -1 when none
  // or for a stage past the end. Without rebuild the answer comes from the
  // cache built by the last query with rebuild.
  static int GetStageStream(std::uint8_t stage, bool rebuild);
  // The stream of the first stage that runs the phase, -1 when none.
  static int GetPhaseStream(std::uint8_t phase);
  // The stages of a stream as the Stages in Streams screen shows them: one
  // entry per stage of the junction, 1 for a stage the stream's flags hold;
  // a single stream none of whose flags is set holds every stage. Its
  // start-up, switch-off and reversion stages must be among them. Empty for
  // a stream that does not exist.
  static ByteArray StagesShownInStream(int stream);
  // Checks a form's grid against the streams; each error appends a line made
  // from string formatId to messages. 1 when nothing was appended.
  static int CheckGridStreams(const GridCells& grid, QString& messages, int formatId, int mode);

  // CDStream::AddPhase / AddPhaseAt on every stream.
  static std::uint8_t AddPhase();
  static void AddPhaseAt(std::uint8_t position);

  // The hooks through which every stream's stage and phase arrays follow the
  // phase and stage events.
  static StructureChange& StructureHooks();

  // The stage cache is out of date: a stream was deleted or the stages changed.
  static void DiscardStageStreamCache();

 private:
  static Array* List(bool developerAlways);
  static void RemoveAt(std::uint8_t position);
};
