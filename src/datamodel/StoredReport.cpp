#include "datamodel/StoredReport.h"

#include <QStringList>

#include "datamodel/TrailingWhiteSpace.h"

StoredReport::StoredReport(const QString& sectionHeader, const char* className, const QString& startText)
    : m_SectionHeader(sectionHeader), m_ClassName(className), m_Text(startText) {}

bool StoredReport::SetText(const QString& text) {
  if (!IsEndOfObject(text)) {
    m_Text = text;
    return true;
  }
  QStringList lines = text.split(u'\n');
  lines.removeIf([](const QString& line) { return IsEndOfObject(line); });
  m_Text = lines.join(u'\n');
  return false;
}

int StoredReport::Load(TextLineFile& file) {
  m_Text.clear();
  const int result = LoadSection(file, m_ClassName.constData(), [this](const QString& line) {
    m_Text += line + u'\n';
    return true;
  });
  if (result == 0) RemoveTrailingWhiteSpace(m_Text);
  return result;
}

int StoredReport::Save(TextLineFile& file) {
  RemoveTrailingWhiteSpace(m_Text);
  return SaveSection(file, m_ClassName.constData(), m_SectionHeader,
                     [this](TextLineFile& out) { out.WriteString(m_Text + u'\n'); });
}

void StoredReport::CalculateCrc(std::uint8_t* crc) { AddStringToCrc(crc, m_Text); }
