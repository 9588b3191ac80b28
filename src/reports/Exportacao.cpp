#include "src/reports/Exportacao.h"

#include "platform/shell/Shell.h"
#include "platform/vcl/Dialogs.h"
#include "platform/xls/XLSReadWriteII.h"

#include <QFileInfo>

using namespace vcl;

void exportar_excel2(db::TDataSet& Q_Registro, const QString& caminho)
{
    try {
        xls::TXLSReadWriteII XLS;
        XLS.Filename = caminho;
        XLS.Add();
        xls::TXLSWorksheet& s = XLS.Sheets(0);
        s.Name = QStringLiteral("Relatório");
        Q_Registro.First();
        for (int i = 0; i < Q_Registro.FieldCount(); ++i) {
            s.SetAsString(i, 0, Q_Registro.Fields(i).DisplayLabel());
        }
        int row = 1;
        while (!Q_Registro.Eof()) {
            for (int i = 0; i < Q_Registro.FieldCount(); ++i) {
                const db::TField& f = Q_Registro.Fields(i);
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

void exportar_pdf(rpt::TppReport& ppRelatorio, const QString& caminho)
{
    if (QFileInfo::exists(caminho) &&
        MessageDlg(
            QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
            mtWarning, {mbYes, mbNo}) != mrYes) {
        return;
    }
    ppRelatorio.DeviceType = QStringLiteral("PDFFile");
    ppRelatorio.TextFileName = caminho;
    ppRelatorio.ShowPrintDialog = false;
    ppRelatorio.Print();
    MessageDlg(QStringLiteral("Relatório exportado com sucesso"), mtInformation, {mbOK});
}

void AbrePlanilha(const QString& arquivo)
{
    if (!shell::openFile(arquivo)) {
        MessageDlgCaption(QStringLiteral(".:: Advertência ::."),
                          QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                         "Verifique se algum destes softwares estão instalado!"),
                          mtWarning, {mbOK});
    }
}
