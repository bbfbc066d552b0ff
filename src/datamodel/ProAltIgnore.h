#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/NumberedSets.h"
#include "datamodel/StructureChange.h"

// One of the four sets of restricted stage moves: a stage by stage matrix
// (row i, column j: the move from stage i to stage j) and the control modes
// in which the set applies.
class CDProAltIgnore : public CD32X32Array, public NumberedSets<CDProAltIgnore> {
 public:
  static constexpr const char* kClassName = "CDProAltIgnore";
  // Cell values: no restriction, a prohibited move ("P"), an ignored move
  // ("X"); 0 to 31 is the alternative stage the move passes through.
  static constexpr std::uint8_t kNoRestriction = 255;
  static constexpr std::uint8_t kProhibited = 200;
  static constexpr std::uint8_t kIgnored = 201;
  static constexpr int kModes = 11;

  CDProAltIgnore();

  static QString GetSectionHeader() { return QStringLiteral("[ProAltIgnore]"); }
  // The stage hooks: every set's rows and columns follow the stage list.
  static void AppendStage();
  static void Add_Stage(std::uint8_t position);
  static void Del_Stage(std::uint8_t position);
  static void DelLastStage();
  static StructureChange& StructureHooks();
  // Keeps the alternative stages (cells 0 to 31) naming the same stages: on
  // an insertion at position the stages from there move up one; on a
  // deletion the deleted stage becomes no restriction and the later ones
  // move down.
  static void RenumberStages(std::uint8_t position, bool inserted);
  // The renumbering as the stage events of the structure changer's renumbering pass.
  static StructureChange& StageRenumbering();
  // Whether a move of some set between two other stages passes through
  // stage: deleting that stage turns the move into no restriction.
  static bool IsAlternativeStage(std::uint8_t stage);

  std::uint8_t GetSetNumber() const { return m_setNumber; }
  void SetSetNumber(std::uint8_t n) { m_setNumber = n; }
  bool IsLoaded() const { return m_loaded != 0; }

  // The modes in key order: VA, CLF, Man, HC, UTC, EV, BP, PT, FT, MOVA, LRT.
  enum Mode { kVA, kCLF, kMan, kHC, kUTC, kEV, kBP, kPT, kFT, kMOVA, kLRT };
  std::uint8_t GetAppliesTo(Mode mode) const { return m_appliesTo[mode]; }
  void SetAppliesTo(Mode mode, const std::uint8_t& value) { m_appliesTo[mode] = value; }
  std::uint8_t GetAppliesToVA() const { return m_appliesTo[kVA]; }
  std::uint8_t GetAppliesToCLF() const { return m_appliesTo[kCLF]; }
  std::uint8_t GetAppliesToMan() const { return m_appliesTo[kMan]; }
  std::uint8_t GetAppliesToHC() const { return m_appliesTo[kHC]; }
  std::uint8_t GetAppliesToUTC() const { return m_appliesTo[kUTC]; }
  std::uint8_t GetAppliesToEV() const { return m_appliesTo[kEV]; }
  std::uint8_t GetAppliesToBP() const { return m_appliesTo[kBP]; }
  std::uint8_t GetAppliesToPT() const { return m_appliesTo[kPT]; }
  std::uint8_t GetAppliesToFT() const { return m_appliesTo[kFT]; }
  std::uint8_t GetAppliesToMOVA() const { return m_appliesTo[kMOVA]; }
  std::uint8_t GetAppliesToLRT() const { return m_appliesTo[kLRT]; }
  void SetAppliesToVA(const std::uint8_t& v) { m_appliesTo[kVA] = v; }
  void SetAppliesToCLF(const std::uint8_t& v) { m_appliesTo[kCLF] = v; }
  void SetAppliesToMan(const std::uint8_t& v) { m_appliesTo[kMan] = v; }
  void SetAppliesToHC(const std::uint8_t& v) { m_appliesTo[kHC] = v; }
  void SetAppliesToUTC(const std::uint8_t& v) { m_appliesTo[kUTC] = v; }
  void SetAppliesToEV(const std::uint8_t& v) { m_appliesTo[kEV] = v; }
  void SetAppliesToBP(const std::uint8_t& v) { m_appliesTo[kBP] = v; }
  void SetAppliesToPT(const std::uint8_t& v) { m_appliesTo[kPT] = v; }
  void SetAppliesToFT(const std::uint8_t& v) { m_appliesTo[kFT] = v; }
  void SetAppliesToMOVA(const std::uint8_t& v) { m_appliesTo[kMOVA] = v; }
  void SetAppliesToLRT(const std::uint8_t& v) { m_appliesTo[kLRT] = v; }

  void AddStageRowCol() { Add(kNoRestriction); }
  int InsertStageAt(std::uint8_t position) { return InsertAt(position, kNoRestriction); }
  int DelStageRowColAt(std::uint8_t position) { return DeleteAt(position); }
  // Nothing on an empty matrix.
  void DelLastStageRowCol();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

 private:
  void RenumberCells(std::uint8_t position, bool inserted);
  bool PassesThrough(std::uint8_t stage) const;

  ByteFieldMap m_modeMap;
  ByteFieldMap m_setNumberMap;
  std::uint8_t m_setNumber = 0;
  std::uint8_t m_loaded = 0;
  std::uint8_t m_appliesTo[kModes] = {};
};
