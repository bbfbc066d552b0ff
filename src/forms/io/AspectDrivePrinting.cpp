/*
 * Turns the stored label lines into printed pages. AspectDriveLabelling refills m_arrLines through
 * AspectDriveLabels::Write and goes on to PrintLabels only when that returns something other than
 * 0. PrintLabels makes one page per 32 lines, sets scale and font afresh for each, and reports
 * success only when the painter has ended without failure.
 */
#include "forms/io/AspectDrivePrinting.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>

#include "allocation/AspectDriveLabels.h"
#include "forms/framework/CPrinting.h"
#include "foundation/UiServices.h"

namespace {

// In 0.1 mm: the labels' left edge, their line pitch (the font's height)
// and the font's width.
constexpr double kLeft = 15.0;
constexpr double kLineHeight = 50.0;
constexpr double kCharWidth = 18.0;
constexpr double kUnitsPerInch = 254.0;

}  // namespace

void CAspectDrivePrinting::AspectDriveLabelling() {
  m_arrLines.clear();
  if (AspectDriveLabels::Write(m_arrLines) == 0) {
    ShowUserMessage(kNoAspects, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  PrintLabels();
}

void CAspectDrivePrinting::PrintLabels() {
  QPrinter* printer = CPrinting::PrinterSetup(false);
  if (!printer) return;
  printer->setDocName(QStringLiteral("Aspect Drive Labels"));
  printer->setFullPage(false);
  QPainter painter;
  if (!painter.begin(printer)) return;
  // The division counts whole pages: 64 lines give 2.
  const int pages = static_cast<int>(m_arrLines.size()) / kLinesPerPage;
  bool allOut = true;
  for (int page = 1; page <= pages; ++page) {
    if (page > 1 && !printer->newPage()) {
      allOut = false;
      break;
    }
    // Scaling multiplies into the current transform, so without this save and the restore below
    // page 2 would be scaled twice.
    painter.save();
    SelectLabelFont(painter, *printer);
    PrintPage(painter, page);
    painter.restore();
  }
  if (!allOut) {
    // The job is aborted before the painter ends, so a failed page change does not finish as a
    // normal print.
    printer->abort();
    painter.end();
    return;
  }
  if (!painter.end()) return;
  ShowUserMessage(kPrinted, {}, MessageButtons::Ok, MessageIcon::Information);
}

void CAspectDrivePrinting::SelectLabelFont(QPainter& painter, const QPrinter& printer) {
  // At 600 dots per inch this is 600 / 254, about 2.36 dots per 0.1 mm.
  const double scale = printer.resolution() / kUnitsPerInch;
  painter.scale(scale, scale);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setBold(true);
  // The stretch below comes to 100 * 18 / (50 * 0.6) = 60 percent.
  font.setPixelSize(static_cast<int>(kLineHeight));
  // Courier's characters are three fifths of their height wide; the labels
  // keep them 1.8 mm wide.
  font.setStretch(static_cast<int>(100.0 * kCharWidth / (kLineHeight * 0.6)));
  painter.setFont(font);
  painter.setPen(Qt::black);
}

void CAspectDrivePrinting::PrintPage(QPainter& painter, int page) const {
  const int first = kLinesPerPage * (page - 1);
  for (int k = 0; k < kLinesPerPage && first + k < m_arrLines.size(); ++k) {
    const QRectF cell(kLeft, k * kLineHeight, 2000.0, kLineHeight);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, m_arrLines[first + k]);
  }
}
