#pragma once

#include <QStringList>

class QPainter;
class QPrinter;

// Prints the aspect-drive labels of an extra-low-voltage controller, one
// page of 32 labels per LSLS card in use, after writing them to the label
// file. The Print Aspect Labels command makes one for one run.
class CAspectDrivePrinting {
 public:
  // "Labels printed successfully."
  static constexpr int kPrinted = 41955;
  // "There are currently no aspects defined, please visit the Phase Type and
  // Conditions screen to set them up."
  static constexpr int kNoAspects = 41957;
  static constexpr int kLinesPerPage = 32;

  CAspectDrivePrinting() = default;
  virtual ~CAspectDrivePrinting() = default;
  CAspectDrivePrinting(const CAspectDrivePrinting&) = delete;
  CAspectDrivePrinting& operator=(const CAspectDrivePrinting&) = delete;

  // Writes the label file, then prints the labels, or says there are none.
  void AspectDriveLabelling();
  // Asks for the printer and prints a page per card; a cancelled print
  // dialog prints nothing and says nothing.
  void PrintLabels();

  const QStringList& Lines() const { return m_arrLines; }

 private:
  // Painter units of 0.1 mm from the page's top left, and the label font.
  static void SelectLabelFont(QPainter& painter, const QPrinter& printer);
  void PrintPage(QPainter& painter, int page) const;

  QStringList m_arrLines;
};
