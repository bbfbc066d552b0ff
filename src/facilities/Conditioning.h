#pragma once

#include <QString>
#include <QStringList>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The engineer's special conditioning program: pages of text in the
// conditioning language, each page a "[DConditioning]" section of its own.
// In memory a page's lines end with carriage return and line feed and a page
// never ends in white space. The conditioning form edits the pages, the
// compiler reads them page by page, the translation asks whether there is
// any text at all.
class CDConditioning : public CDConfigItem, public ConfigSingleton<CDConditioning> {
 public:
  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  // Reads one page: each section of a file is the next page.
  int Load(TextLineFile& file) override;
  // Its lines are a text, each as written: none stands for another.
  QString LineIdentity(const QString&) const override { return {}; }
  // Every page a section of its own; trailing empty pages are left out of the
  // file but kept in memory.
  int Save(TextLineFile& file) override;
  // Adds the pages to line 3 of the shared print page.
  int Print() override;

  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  // A copy of page n, counted from 1; the list first grows with empty pages
  // up to page n. n below 1 raises the invalid-argument error.
  QString GetPage(int n);
  // Replaces page n (counted from 1), stored as a load would rebuild it: every
  // line break as carriage return and line feed, no trailing white space, so
  // that the saved file keeps its checksum. A line holding the end-of-object
  // marker would end the section early on the next load: such a text is
  // refused (false, nothing stored). n outside the list raises the
  // invalid-argument error.
  bool SetPage(int n, const QString& text);
  // True when any page holds more than white space.
  bool HasText() const;

  // A page as Load rebuilds it from its lines: every carriage return, line
  // feed or pair of them as carriage return and line feed, trailing white
  // space removed.
  static QString NormalisedPage(const QString& text);

 private:
  friend class ConfigSingleton<CDConditioning>;
  CDConditioning();

  // The number of sections loaded so far: the next section's page index.
  int m_loadedPages = 0;
  QStringList m_pages;
};
