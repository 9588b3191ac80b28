/*
 * Writes a dataset to a spreadsheet, or a report to a PDF file, and tells the user how it went.
 * Both spreadsheet routines walk the dataset from its first record to the end and so move its
 * cursor; one chooses the cell type by the field's type, the other mostly by what the text reads
 * as. exportar_excel and exportar_pdf ask through podeGravar before they touch anything and let
 * errors go to the caller, while exportar_excel2 shows them itself.
 */
#include "src/reports/Exportacao.h"

#include "platform/db/Format.h"
#include "platform/shell/Shell.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Edits.h"
#include "platform/xls/XLSReadWriteII.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace vcl;

void exportar_excel2(db::TDataSet& Q_Registro, const QString& caminho)
{
    try {
        xls::TXLSReadWriteII XLS;
        XLS.Filename = caminho;
        // This is the second sheet, which stays empty; the data goes to sheet 0.
        XLS.Add();
        xls::TXLSWorksheet& s = XLS.Sheets(0);
        s.Name = QStringLiteral("Relatório");
        Q_Registro.First();
        // The cell calls take the column first and the row second, both counted from 0.
        for (int i = 0; i < Q_Registro.FieldCount(); ++i) {
            s.SetAsString(i, 0, Q_Registro.Fields(i).DisplayLabel());
        }
        int row = 1;
        while (!Q_Registro.Eof()) {
            for (int i = 0; i < Q_Registro.FieldCount(); ++i) {
                const db::TField& f = Q_Registro.Fields(i);
                // A null leaves its cell empty, where reading it by type could put a zero or a
                // date there.
                if (f.IsNull()) {
                    continue;
                }
                switch (f.DataType()) {
                case db::ftFloat:
                    s.SetAsFloat(i, row, f.AsFloat());
                    break;
                case db::ftInteger:
                    s.SetAsInteger(i, row, f.AsInteger());
                    break;
                case db::ftDate:
                case db::ftDateTime:
                    s.SetAsDateTime(i, row, f.AsDateTime());
                    break;
                default:
                    s.SetAsString(i, row, f.DisplayText());
                    break;
                }
            }
            ++row;
            Q_Registro.Next();
        }
        // The file is written before the question, so that a Yes opens a finished spreadsheet.
        XLS.Write();
        if (MessageDlgCaption(QStringLiteral(".:: Processo Concluído ::."),
                              QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                              mtConfirmation, {mbYes, mbNo}) == mrYes) {
            AbrePlanilha(XLS.Filename);
        }
    } catch (const std::exception& e) {
        // The real cause, not a guess that the office programs are missing.
        MessageDlg(QStringLiteral("Erro ao Gerar Arquivo! ") + QString::fromUtf8(e.what()), mtInformation,
                   {mbOK});
    }
}

namespace {

// "O Arquivo informado já existe." answered Yes, or no such file.
bool podeGravar(const QString& caminho)
{
    // The question comes only when the file exists, and any answer but Yes counts as a refusal.
    return !QFileInfo::exists(caminho) ||
           MessageDlg(
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               mtWarning, {mbYes, mbNo}) == mrYes;
}

QDateTime comoData(const QString& texto)
{
    // The settings write the month as m, which Qt reads as minutes: dd/mm/yyyy has to become
    // dd/MM/yyyy. The time parts are added afterwards, so their mm stays minutes.
    const QString data =
        db::formatSettings().shortDateFormat.toLower().replace(QLatin1Char('m'), QLatin1Char('M'));
    // A pattern must match the whole text, so a date without a time fails the first two and is
    // read by the third.
    for (const QString& formato :
         {data + QStringLiteral(" HH:mm:ss"), data + QStringLiteral(" HH:mm"), data}) {
        const QDateTime d = QDateTime::fromString(texto, formato);
        if (d.isValid()) {
            return d;
        }
    }
    // An invalid QDateTime is the answer for text that is no date; the caller tests isValid.
    return {};
}

} // namespace

void exportar_excel(db::TDataSet& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (!podeGravar(caminho)) {
        return;
    }
    xls::TXLSReadWriteII planilha;
    planilha.Filename = caminho;
    xls::TXLSWorksheet& s = planilha.Sheets(0);
    // The count is capped at the fields there are: with 8 fields, asking for 12 gives 8, asking
    // for 5 gives 5, and zero or less gives all 8.
    const int n = NumeroTotalColunas > 0 ? std::min(NumeroTotalColunas, Q_Registro.FieldCount())
                                         : Q_Registro.FieldCount();
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
    {
        // The wait cursor lives only in this block, so it is gone before the file is written and
        // the closing message appears.
        TWaitCursor espera(crSQLWait);
        Q_Registro.First();
        for (int i = 0; i < n; ++i) {
            const QString titulo = Q_Registro.Fields(i).DisplayLabel();
            // Columns only grow: a title of 12 characters in a narrower column sets the width to
            // 15. Values below do the same with 10 characters to spare.
            if (s.ColumnWidth(i) < titulo.size()) {
                s.SetColumnWidth(i, titulo.size() + 3);
            }
            s.SetAsString(i, 0, titulo);
        }
        for (int linha = 1; !Q_Registro.Eof(); ++linha, Q_Registro.Next()) {
            for (int i = 0; i < n; ++i) {
                const db::TField& f = Q_Registro.Fields(i);
                if (f.IsNull()) {
                    continue;
                }
                const QString texto = f.AsString();
                if (s.ColumnWidth(i) < texto.size()) {
                    s.SetColumnWidth(i, texto.size() + 10);
                }
                const bool campoTexto = f.DataType() == db::ftString || f.DataType() == db::ftMemo;
                double numero = 0;
                QDateTime data;
                // The order of these tests matters. Digits in a text field must be caught before
                // the number test, which would turn 00012 into 12, and date fields use their own
                // value instead of having their text parsed. Other text fields still go through
                // the number and date tests, so their cells can end up as either.
                if (campoTexto && soDigitos.match(texto).hasMatch()) {
                    s.SetAsString(i, linha, texto);
                } else if (!campoTexto && (f.DataType() == db::ftDate || f.DataType() == db::ftDateTime)) {
                    s.SetAsDateTime(i, linha, f.AsDateTime());
                } else if (TryStrToFloat(texto, numero)) {
                    s.SetAsFloat(i, linha, numero);
                } else if ((data = comoData(texto)).isValid()) {
                    s.SetAsDateTime(i, linha, data);
                } else {
                    s.SetAsString(i, linha, texto);
                }
            }
        }
    }
    planilha.Write();
    MessageDlg(QStringLiteral("Relatório exportado com sucesso"), mtInformation, {mbOK});
}

void exportar_pdf(rpt::TppReport& ppRelatorio, const QString& caminho)
{
    if (!podeGravar(caminho)) {
        return;
    }
    // The device, the file name and the dialog setting have to be on the report before Print runs,
    // and they stay on it afterwards.
    ppRelatorio.DeviceType = QStringLiteral("PDFFile");
    ppRelatorio.TextFileName = caminho;
    ppRelatorio.ShowPrintDialog = false;
    ppRelatorio.Print();
    MessageDlg(QStringLiteral("Relatório exportado com sucesso"), mtInformation, {mbOK});
}

void AbrePlanilha(const QString& arquivo)
{
    // A failure ends in this warning; the caller gets no result to test.
    if (!shell::openFile(arquivo)) {
        MessageDlgCaption(QStringLiteral(".:: Advertência ::."),
                          QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                         "Verifique se algum destes softwares estão instalado!"),
                          mtWarning, {mbOK});
    }
}
