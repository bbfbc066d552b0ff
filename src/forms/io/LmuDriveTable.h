#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The drives an external lamp monitoring sensor can watch, in the order the
// drive lists show them: entry 0 " " (no drive); for each real phase p the
// four entries 4p + 1 to 4p + 4, the phase as a whole ("B") and its red,
// amber and green drives ("B-Red", "B-Amber", "B-Green"); then one entry
// "S<n>" per switched sign.
//
// "Drive:" of CDLmu keeps the choice as a signed byte: 0 no drive, v > 0
// entry v, -s switched sign s (entry 4 x real phases + s).
class LmuDriveTable {
 public:
  LmuDriveTable(int realPhases, int switchedSigns);
  // The table of the configuration as it stands (real phases, the site's switched signs).
  static LmuDriveTable Current();

  const QStringList& Entries() const { return m_entries; }
  int RealPhases() const { return m_realPhases; }
  int SwitchedSigns() const { return m_switchedSigns; }
  // The entry of a stored drive; -1 when it names a phase or switched sign
  // the configuration no longer has.
  int EntryOf(std::uint8_t drive) const;
  // The stored drive of an entry; nothing for an entry outside the table or
  // one whose value a signed byte cannot hold (the green drive of a 32nd phase, 128).
  std::optional<std::uint8_t> DriveOf(int entry) const;
  // The entry with exactly this text; -1 when none.
  int Find(const QString& text) const { return m_entries.indexOf(text); }
  QString Text(int entry) const { return m_entries.value(entry); }

 private:
  int m_realPhases = 0;
  int m_switchedSigns = 0;
  QStringList m_entries;
};
