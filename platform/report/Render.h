#pragma once
// Renderers of a laid-out document: one painter routine for the painter devices (printer, page
// picture, viewer), so that what is previewed is what is printed; the PDF file has a writer of
// its own (PdfWriter.h) that places every text as the painter does.

#include "platform/report/Document.h"

#include <QImage>
#include <QPainter>
#include <QString>

namespace rpt {

// Draws page pageIndex with its top left corner at the painter's origin, dotsPerMm device pixels
// to the millimetre.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, double dotsPerMm);

// The page as a picture at the given resolution, on white.
QImage renderPage(const Document& doc, int pageIndex, double dpi);

// A PDF file with the fonts embedded as subsets (PdfWriter.h); throws EReportError when the file
// cannot be written. A document without pages gives one blank A4 page.
void writePdf(const Document& doc, const QString& path);

// Prints on the named printer (empty: the default one), the job named jobName; throws
// EReportError when there is no such printer or it refuses the job.
void printDocument(const Document& doc, const QString& printerName, const QString& jobName, int copies = 1);

} // namespace rpt
