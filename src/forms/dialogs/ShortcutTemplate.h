#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// A named list of screen ids kept in the user's profile (section
// "PrintSpec", the entry named after the list): the ids as decimal numbers
// separated by ",". Entries that are not positive numbers are skipped. The
// text read is written back when the list goes, so a missing entry is
// created with the default.
class CShortcutTemplate {
 public:
  static constexpr char kSection[] = "PrintSpec";
  static constexpr char kDefaultText[] = "1,14,5,51,50";

  explicit CShortcutTemplate(const QString& name);
  ~CShortcutTemplate();
  CShortcutTemplate(const CShortcutTemplate&) = delete;
  CShortcutTemplate& operator=(const CShortcutTemplate&) = delete;

  QString GetName() const { return m_strName; }
  // The screen ids in the order of the profile text.
  const std::vector<std::uint16_t>& Ids() const { return m_ids; }

  // The ids a profile text holds.
  static std::vector<std::uint16_t> ParseIds(const QString& text);

 private:
  QString m_strName;
  QString m_strText;
  std::vector<std::uint16_t> m_ids;
};
