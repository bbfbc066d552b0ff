#pragma once

#include <QString>
#include <QStringList>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The special instructions: free text for the people who build, install and
// commission the controller, held in pages whose line breaks are carriage
// return and line feed. Each page is a "[DSpecialInstructions]" section of
// its own. The program inserts blocks of text between marker lines, so that
// the next insertion finds and replaces them.
class CDSpecialInstructions : public CDConfigItem, public ConfigSingleton<CDSpecialInstructions> {
 public:
  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // Its lines are a text, each as written: none stands for another.
  QString LineIdentity(const QString&) const override { return {}; }
  int Save(TextLineFile& file) override;

  static QString GetSectionHeader();

  int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
  // A copy of page n, counted from 1; the pages grow to n when n is past the
  // last. n below 1 raises the invalid-argument error.
  QString GetPage(int n);
  // Replaces page n (counted from 1, growing the pages as GetPage does).
  // Every line break becomes carriage return and line feed. A text with a
  // line holding the end-of-object marker would cut the page short on the
  // next load: it is refused (false) and the page keeps its text.
  bool SetPage(int n, const QString& text);

  // Replaces the configuration complexity block: every page loses its old
  // block, then the new one goes at the end of the last page, or onto a new
  // page when the last would reach 64000 characters. False (nothing changed)
  // when the text holds the end-of-object marker.
  bool InsertAutoComplexity(const QString& text);
  // The same for the items block.
  bool InsertAutoItems(const QString& text);

  // A page reaches this length only through text the user typed.
  static constexpr int kPageLengthForNewBlock = 64000;

 private:
  friend class ConfigSingleton<CDSpecialInstructions>;
  CDSpecialInstructions();

  // One kind of automatic block: its tags, marker texts and spacing.
  struct AutoBlock {
    QString startTag;
    QString endTag;
    int startTextId;
    int endTextId;
    // Line breaks between the start line and the inserted text.
    int breaksAfterStartLine;
    // True: a new page is started when the whole block would take the last
    // page to 64000 characters; false: when the inserted text alone would.
    bool limitCountsWholeBlock;
  };
  static const AutoBlock kComplexityBlock;
  static const AutoBlock kItemsBlock;

  bool InsertAutoBlock(const AutoBlock& kind, const QString& text);
  void RemoveAutoBlock(const AutoBlock& kind);
  void GrowToPages(int count);

  int m_LoadedPageCount = 0;
  QStringList m_Pages;
};
