#pragma once
// Exporting a report: its data to a spreadsheet file, the report itself to a PDF file. These are
// the routines the report screens' export button runs.

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"

#include <QString>

// Sheet "Relatório" (and a second, empty one): row 0 the fields' display names, then one row per
// record. Floats and integers are numbers, dates are dates, anything else its display text (a
// CNPJ or an agreement number keeps its leading zeros). Asks whether to open the file; a file that
// cannot be written says why.
void exportar_excel2(db::TDataSet& Q_Registro, const QString& caminho);
// Every field up to NumeroTotalColunas (0: all) in sheet 1: row 1 the display names, then one row
// per record, a value as a number when its text reads as one, else a date when it reads as one,
// else text; a text field of digits only stays text (a CNPJ keeps its leading zeros). Asks before
// replacing a file; a file that cannot be written is an error.
void exportar_excel(db::TDataSet& Q_Registro, const QString& caminho, int NumeroTotalColunas);
// Prints the report to a PDF file, asking first before replacing an existing one.
void exportar_pdf(rpt::TppReport& ppRelatorio, const QString& caminho);
// Opens a written spreadsheet with the desktop's spreadsheet program.
void AbrePlanilha(const QString& arquivo);
