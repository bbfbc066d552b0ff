/*
 * Keeps the field-change log as a list of text lines and moves it to and from its section. New
 * entries pass through AddLine, which flattens line breaks and caps the list, while Load appends
 * stored lines as they are. Save and CalculateCrc walk the same list from the oldest line on.
 */
#include "datamodel/FieldModifications.h"

#include "foundation/FileError.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DFieldModifications]");
const QString kLinesDeletedMarker = QStringLiteral("[Lines Deleted due to size constraints]");
}  // namespace

QString CDFieldModifications::GetSectionHeader() { return kSectionHeader; }

int CDFieldModifications::AddLine(const QString& text) {
  if (IsEndOfObject(text)) return 1;
  QString line = text;
  line.replace(u'\r', u' ');
  line.replace(u'\n', u' ');
  m_Lines.append(line);
  // The 402nd line triggers the cut: 402 - 396 = 6 lines go from the front, and the marker brings
  // the list to 397. The next cut therefore comes five lines later and takes the old marker with
  // it, so markers do not pile up.
  if (m_Lines.size() > kMaxLines) {
    m_Lines.remove(0, m_Lines.size() - kLinesKeptOnOverflow);
    m_Lines.prepend(kLinesDeletedMarker);
  }
  return 0;
}

int CDFieldModifications::AddModification(const ItemDifferenceTexts& difference, const QString& action) {
  const QString entry = action.left(1) + QStringLiteral(" [") + difference.mnemonic + QStringLiteral(" (") +
                        difference.localValue + QStringLiteral(" => ") + difference.controllerValue +
                        QStringLiteral(")] ") + QStringLiteral(" // Item ") + difference.item +
                        QStringLiteral(": ") + difference.description;
  return AddLine(entry);
}

int CDFieldModifications::Load(TextLineFile& file) {
  return LoadSection(file, "CDFieldModifications", [this](const QString& line) {
    m_Lines.append(line);
    return true;
  });
}

int CDFieldModifications::Save(TextLineFile& file) {
  try {
    file.WriteString(kSectionHeader + u'\n');
    for (const QString& line : m_Lines) file.WriteString(line + u'\n');
    file.WriteString(kEndOfObject + u'\n');
    return 0;
  } catch (const FileError& error) {
    ReportFileException("CDFieldModifications", "ObjectSave");
    return error.Cause();
  }
}

void CDFieldModifications::CalculateCrc(std::uint8_t* crc) {
  for (const QString& line : m_Lines) AddStringToCrc(crc, line);
}
