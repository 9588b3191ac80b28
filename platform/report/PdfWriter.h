#pragma once
// The PDF device: a laid-out document as a PDF file, written by this layer itself (printer and
// screen draw through QPainter, Render.h).
//
// - Each text is one string in its font: a character of Windows Latin 1 (cp1252) is one byte of a
//   simple TrueType font; any other character goes through a Type 0 font of the same face, by glyph
//   number. Both carry a ToUnicode map, so that readers extract and search the text as printed.
// - A font embeds only the glyphs the file draws, at their own glyph numbers (TrueType.h), so that
//   the merging layer can unite the fonts of many files into one.
// - Pages share one resource dictionary; an image is stored once however often it is drawn, a
//   black-and-white picture (a bar code) as one bit a pixel; page contents are compressed.

#include "platform/report/Document.h"

#include <QByteArray>
#include <QString>

namespace rpt {

// The file's bytes.
QByteArray pdfOf(const Document& doc);

} // namespace rpt
