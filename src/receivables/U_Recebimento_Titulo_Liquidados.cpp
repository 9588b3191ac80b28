// The settlement screen's tab of settled movements ("Títulos Liquidados"): the settlements of a
// period, the titles of the current one, cancelling a movement or one title of a bank movement,
// changing a settled title's ledger accounts, and printing a conversion's promissory notes.

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/forms/base/C_EntryGrid2.h"
#include "src/receivables/U_RRelatorioNotaPromissoria.h"
#include "src/receivables/U_Recebimento_Titulo.h"
#include "src/receivables/U_Recebimento_Titulo_Banco_Detalhe.h"

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

db::TQuery* consultaLiquidados(QObject* owner, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(owner);
    q->setObjectName(nome);
    q->DatabaseName = u"Data_Base"_s;
    q->SetSQLText(sql);
    return q;
}

db::TDataSource* fonte(QObject* owner, const QString& nome, db::TDataSet* ds)
{
    auto* f = new db::TDataSource(owner);
    f->setObjectName(nome);
    f->SetDataSet(ds);
    return f;
}

// The titles of one kind of settlement: the receipts of table X under the condition.
QString detalhe(const QString& tabela, const QString& chave, const QString& condicao)
{
    return uR"(SELECT ESPECIE_TITULO.CODIGO_ESPECIE, TITULO_RECEBER.NUMERO_TITULO, TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER,
       X.%2, TITULO_RECEBER.CODIGO_CLIENTE, SUBSTR(D.DESCRICAO, 0, 40) DESCRICAO, X.VALOR_BRUTO,
       NVL(X.ACRESCIMO1, 0) + NVL(X.ACRESCIMO2, 0) ACRESCIMOS, NVL(X.DESCONTO1, 0) + NVL(X.DESCONTO2, 0) DESCONTOS,
       X.VALOR_LIQUIDO
  FROM NIMBO_FIN.%1 X, NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER, NIMBO_FIN.ESPECIE_TITULO ESPECIE_TITULO,
       NIMBO_FIN.DESCRICAO_TITULO_RECEBER D
 WHERE TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER
   AND ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO(+) = TITULO_RECEBER.SEQUENCIAL_ESPECIE_TITULO
   AND D.SEQUENCIAL_TITULO_RECEBER(+) = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER
   AND %3
 ORDER BY ESPECIE_TITULO.CODIGO_ESPECIE, TITULO_RECEBER.NUMERO_TITULO)"_s.arg(tabela, chave, condicao);
}

db::TUpdateSQL* contas(const QString& tabela, const QString& condicao)
{
    auto* u = new db::TUpdateSQL();
    u->ModifySQL =
        QStringList{u"UPDATE NIMBO_FIN."_s + tabela +
                    u" SET CONTA_ACRESCIMO1 = :CONTA_ACRESCIMO1, CONTA_ACRESCIMO2 = :CONTA_ACRESCIMO2,"
                    u" CONTA_DESCONTO1 = :CONTA_DESCONTO1, CONTA_DESCONTO2 = :CONTA_DESCONTO2 WHERE "_s +
                    condicao};
    u->DeleteSQL = QStringList{u"DELETE FROM NIMBO_FIN."_s + tabela + u" WHERE "_s + condicao};
    return u;
}

// What each branch of the movements keeps to the screen's company, the permitted types and the period.
const char* const kRestricoes = R"(
   AND TITULO_RECEBER.CODIGO_EMPRESA = decode(:EMPRESA, 0, TITULO_RECEBER.CODIGO_EMPRESA, :EMPRESA)
   AND TITULO_RECEBER.CODIGO_EMPRESA_LOCAL = :LOCAL
   AND TIPO_BAIXA.RECEBER = 1
   AND nimbo_fin.pkg_tipo_baixa.permissao_usuario(TIPO_BAIXA.CODIGO_TIPO_BAIXA) = 1)";

} // namespace

void TF_Recebimento_Titulo::buildLiquidados()
{
    Q_Tipo_Baixa = consultaLiquidados(this, u"Q_Tipo_Baixa"_s, uR"(SELECT codigo_tipo_baixa, descricao
  FROM nimbo_fin.tipo_baixa
 WHERE Tipo in ('C', 'B', 'N', 'D', 'F', 'V' )
   AND RECEBER = 1
   AND nimbo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1
UNION
SELECT 0, '<Todos>' FROM DUAL
 ORDER BY 1)"_s);
    const QString r = QString::fromLatin1(kRestricoes);
    // A title counts in the bank and cheque branches once it has received something: the condition
    // as first written ("<> 0 OR IS NOT NULL") held for every title.
    Q_Baixa = consultaLiquidados(
        this, u"Q_Baixa"_s,
        uR"(SELECT V.*, SUM( V.VALOR ) OVER() VALOR_TOTAL, COUNT( 1 )     OVER() QUANTIDADE_TOTAL
  FROM (
SELECT DISTINCT RECEBIMENTO_FATURA.DATA DATA, RECEBIMENTO_FATURA.CODIGO_TIPO_BAIXA, 'T I T' ESPECIE,
       TITULO_RECEBER.NUMERO_TITULO DOCUMENTO, TIPO_BAIXA.DESCRICAO DESCRICAO_HISTORICO,
       RECEBIMENTO_FATURA.VALOR_LIQUIDO VALOR, RECEBIMENTO_FATURA.SEQUENCIAL_RECEBIMENTO_FATURA,
       TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER TITULO, 0 MOVIMENTO_BANCARIO, 0 CHEQUE_PRE
  FROM NIMBO_FIN.RECEBIMENTO_FATURA RECEBIMENTO_FATURA, NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER,
       NIMBO_FIN.TIPO_BAIXA TIPO_BAIXA
 WHERE TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = RECEBIMENTO_FATURA.SEQUENCIAL_TITULO_RECEBER
   AND TIPO_BAIXA.CODIGO_TIPO_BAIXA = RECEBIMENTO_FATURA.CODIGO_TIPO_BAIXA
   AND TIPO_BAIXA.TIPO <> 'V'
   AND RECEBIMENTO_FATURA.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL)"_s +
            r + uR"(
UNION
SELECT DISTINCT TRUNC(MOVIMENTO_BANCARIO.DATA_MOVIMENTO), RECEBIMENTO_TITULO.CODIGO_TIPO_BAIXA,
       MOVIMENTO_BANCARIO.CODIGO_ESPECIE_MOVIMENTO, MOVIMENTO_BANCARIO.DOCUMENTO, HISTORICO_BANCARIO.DESCRICAO,
       MOVIMENTO_BANCARIO.VALOR, 0, 0, MOVIMENTO_BANCARIO.SEQUENCIAL_MOVIMENTO, 0
  FROM NIMBO_FIN.RECEBIMENTO_TITULO RECEBIMENTO_TITULO, NIMBO_FIN.MOVIMENTO_BANCARIO MOVIMENTO_BANCARIO,
       NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER, NIMBO_FIN.TIPO_BAIXA TIPO_BAIXA,
       NIMBO_FIN.HISTORICO_BANCARIO HISTORICO_BANCARIO
 WHERE MOVIMENTO_BANCARIO.SEQUENCIAL_MOVIMENTO = RECEBIMENTO_TITULO.SEQUENCIAL_MOVIMENTO_BANCARIO
   AND TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = RECEBIMENTO_TITULO.SEQUENCIAL_TITULO_RECEBER
   AND TIPO_BAIXA.CODIGO_TIPO_BAIXA = RECEBIMENTO_TITULO.CODIGO_TIPO_BAIXA
   AND HISTORICO_BANCARIO.CODIGO_HISTORICO_BANCARIO(+) = MOVIMENTO_BANCARIO.CODIGO_HISTORICO_BANCARIO
   AND NVL(TITULO_RECEBER.VALOR_RECEBIDO, 0) <> 0
   AND RECEBIMENTO_TITULO.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL)"_s +
            r + uR"(
UNION
SELECT DISTINCT TRUNC(CHEQUE_PRE.DATA), RECEBIMENTO_TITULO_CHEQUE.CODIGO_TIPO_BAIXA, 'P R E',
       CHEQUE_PRE.NUMERO_CHEQUE, TIPO_BAIXA.DESCRICAO, CHEQUE_PRE.VALOR, 0, 0, 0, CHEQUE_PRE.SEQUENCIAL_CHEQUE_PRE
  FROM NIMBO_FIN.CHEQUE_PRE CHEQUE_PRE, NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE LINK_RECEBIMENTO_CHEQUE,
       NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE RECEBIMENTO_TITULO_CHEQUE, NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER,
       NIMBO_FIN.TIPO_BAIXA TIPO_BAIXA
 WHERE LINK_RECEBIMENTO_CHEQUE.SEQUENCIAL_CHEQUE_PRE = CHEQUE_PRE.SEQUENCIAL_CHEQUE_PRE
   AND RECEBIMENTO_TITULO_CHEQUE.ID_RECEBIMENTO_TITULO_CHEQUE = LINK_RECEBIMENTO_CHEQUE.ID_RECEBIMENTO_TITULO_CHEQUE
   AND TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = RECEBIMENTO_TITULO_CHEQUE.SEQUENCIAL_TITULO_RECEBER
   AND TIPO_BAIXA.CODIGO_TIPO_BAIXA = RECEBIMENTO_TITULO_CHEQUE.CODIGO_TIPO_BAIXA
   AND NVL(TITULO_RECEBER.VALOR_RECEBIDO, 0) <> 0
   AND RECEBIMENTO_TITULO_CHEQUE.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL)"_s +
            r + uR"(
UNION
SELECT DISTINCT CONVERSAO_TITULO_RECEBER.DATA, RECEBIMENTO_FATURA.CODIGO_TIPO_BAIXA, 'CONV.',
       TO_CHAR(CONVERSAO_TITULO_RECEBER.SEQUENCIAL_CONVERSAO), 'CONVERSÃO DE TÍTULOS',
       NVL((SELECT SUM(DESTINO.VALOR) FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER ITEM_DESTINO, NIMBO_FIN.TITULO_RECEBER DESTINO
             WHERE ITEM_DESTINO.SEQUENCIAL_CONVERSAO = CONVERSAO_TITULO_RECEBER.SEQUENCIAL_CONVERSAO
               AND DESTINO.SEQUENCIAL_TITULO_RECEBER = ITEM_DESTINO.SEQUENCIAL_TITULO_DESTINO), 0),
       CONVERSAO_TITULO_RECEBER.SEQUENCIAL_CONVERSAO, 0, 0, 0
  FROM NIMBO_FIN.CONVERSAO_TITULO_RECEBER CONVERSAO_TITULO_RECEBER,
       NIMBO_FIN.ITEM_CONVERSAO_RECEBER ITEM_CONVERSAO_RECEBER, NIMBO_FIN.RECEBIMENTO_FATURA RECEBIMENTO_FATURA,
       NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER, NIMBO_FIN.TIPO_BAIXA TIPO_BAIXA
 WHERE ITEM_CONVERSAO_RECEBER.SEQUENCIAL_CONVERSAO = CONVERSAO_TITULO_RECEBER.SEQUENCIAL_CONVERSAO
   AND RECEBIMENTO_FATURA.SEQUENCIAL_TITULO_RECEBER = ITEM_CONVERSAO_RECEBER.SEQUENCIAL_TITULO_ORIGEM
   AND RECEBIMENTO_FATURA.SEQUENCIAL_CONVERSAO = CONVERSAO_TITULO_RECEBER.SEQUENCIAL_CONVERSAO
   AND TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = ITEM_CONVERSAO_RECEBER.SEQUENCIAL_TITULO_ORIGEM
   AND TIPO_BAIXA.CODIGO_TIPO_BAIXA = RECEBIMENTO_FATURA.CODIGO_TIPO_BAIXA
   AND TIPO_BAIXA.TIPO = 'V'
   AND CONVERSAO_TITULO_RECEBER.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL)"_s +
            r + uR"(
) V
 WHERE CODIGO_TIPO_BAIXA = DECODE(:TIPO_BAIXA,0,CODIGO_TIPO_BAIXA,:TIPO_BAIXA)
 ORDER BY DATA)"_s);
    Q_Baixa->AfterOpen = [this](db::TDataSet& d) { Q_BaixaAfterOpen(d); };
    Q_Baixa->AfterScroll = [this](db::TDataSet& d) { Q_BaixaAfterScroll(d); };

    Q_Recebimento_Fatura =
        consultaLiquidados(this, u"Q_Recebimento_Fatura"_s,
                           detalhe(u"RECEBIMENTO_FATURA"_s, u"SEQUENCIAL_RECEBIMENTO_FATURA"_s,
                                   u"X.SEQUENCIAL_RECEBIMENTO_FATURA = :SEQUENCIAL_RECEBIMENTO_FATURA"_s));
    Q_Recebimento = consultaLiquidados(this, u"Q_Recebimento"_s,
                                       detalhe(u"RECEBIMENTO_TITULO"_s, u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s,
                                               u"X.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOVIMENTO_BANCARIO"_s));
    Q_Recebimento_Titulo_Cheque = consultaLiquidados(
        this, u"Q_Recebimento_Titulo_Cheque"_s,
        detalhe(u"RECEBIMENTO_TITULO_CHEQUE"_s, u"ID_RECEBIMENTO_TITULO_CHEQUE"_s,
                u"X.ID_RECEBIMENTO_TITULO_CHEQUE IN (SELECT L.ID_RECEBIMENTO_TITULO_CHEQUE FROM "
                u"NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE L WHERE L.SEQUENCIAL_CHEQUE_PRE = :CHEQUE_PRE)"_s));
    Q_Recebimento_Conversao =
        consultaLiquidados(this, u"Q_Recebimento_Conversao"_s,
                           detalhe(u"RECEBIMENTO_FATURA"_s, u"SEQUENCIAL_RECEBIMENTO_FATURA"_s,
                                   u"X.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO"_s));
    for (db::TQuery* q :
         {Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
        q->AfterOpen = [](db::TDataSet& d) {
            for (const QString& f : {u"VALOR_BRUTO"_s, u"ACRESCIMOS"_s, u"DESCONTOS"_s, u"VALOR_LIQUIDO"_s})
                d.FieldByName(f).SetDisplayFormat(u",0.00"_s);
        };
    Q_Soma_Liquido = consultaLiquidados(this, u"Q_Soma_Liquido"_s, uR"(SELECT COUNT(*) CONTADOR,
       SUM(VALOR_LIQUIDO) VALOR
FROM NIMBO_FIN.RECEBIMENTO_TITULO
WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento_bancario)"_s);
    Upd_Recebimento_Titulo2 = contas(
        u"RECEBIMENTO_TITULO"_s, u"SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO AND "
                                 u"SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"_s);
    Upd_Recebimento_Titulo3 = contas(u"RECEBIMENTO_TITULO_CHEQUE"_s,
                                     u"ID_RECEBIMENTO_TITULO_CHEQUE = :OLD_ID_RECEBIMENTO_TITULO_CHEQUE"_s);
    Upd_Recebimento_Titulo4 = contas(u"RECEBIMENTO_FATURA"_s,
                                     u"SEQUENCIAL_RECEBIMENTO_FATURA = :OLD_SEQUENCIAL_RECEBIMENTO_FATURA"_s);
    DS_Tipo_Baixa = fonte(this, u"DS_Tipo_Baixa"_s, Q_Tipo_Baixa);
    DS_Baixa = fonte(this, u"DS_Baixa"_s, Q_Baixa);
    DSQ_Recebimento_Fatura = fonte(this, u"DSQ_Recebimento_Fatura"_s, Q_Recebimento_Fatura);
    DSQ_Recebimento = fonte(this, u"DSQ_Recebimento"_s, Q_Recebimento);
    DSQ_Recebimento_Titulo_Cheque =
        fonte(this, u"DSQ_Recebimento_Titulo_Cheque"_s, Q_Recebimento_Titulo_Cheque);
    DSQ_Recebimento_Conversao = fonte(this, u"DSQ_Recebimento_Conversao"_s, Q_Recebimento_Conversao);

    using C = TF_Recebimento_Titulo;
    ui::Lay(TabSheet2,
            ui::Column(
                {6, 6, 6, 6}, 6,
                {
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label9, u"&Período"_s).Width(60),
                                UI_MAKE(AdrockDateTimeEdit1).Width(110),
                                UI_MAKE(AdrockDateTimeEdit2).Width(110),
                                UI_MAKE(Label10, u"Tipo &Baixa"_s),
                                UI_MAKE(DBLookupComboBox2).MinWidth(300).Set([this](TDBLookupComboBox& c) {
                                    c.KeyField = u"CODIGO_TIPO_BAIXA"_s;
                                    c.ListField = u"DESCRICAO;CODIGO_TIPO_BAIXA"_s;
                                    c.SetListSource(DS_Tipo_Baixa);
                                }),
                                UI_MAKE(SpeedButton1, u"C&onsulta"_s)
                                    .Hint(u"Executa a consulta (F9)"_s)
                                    .OnClick(&C::SpeedButton1Click),
                                ui::Stretch(),
                            }),
                    UI_MAKE(GroupBox1, u"Movimento"_s)
                        .Stretch(1)
                        .Holds(ui::Column({6, 6, 6, 6}, 6,
                                          {
                                              ui::Row({0, 0, 0, 0}, 8,
                                                      {
                                                          UI_MAKE(b_cancelar, u"C&ancelar"_s)
                                                              .Hint(u"Cancela a baixa do movimento"_s)
                                                              .Enabled(false)
                                                              .OnClick(&C::b_cancelarClick),
                                                          ui::Stretch(),
                                                          UI_MAKE(Label11, u"Quantidade"_s),
                                                          UI_MAKE(DBText4).Width(60),
                                                          UI_MAKE(Label12, u"Valor Total"_s),
                                                          UI_MAKE(DBText3).Width(120),
                                                      }),
                                              UI_MAKE(DBGrid1).Stretch(1).Set([this](TDBGrid& g) {
                                                  g.SetDataSource(DS_Baixa);
                                                  g.SetReadOnly(true);
                                                  g.AddColumn(u"DATA"_s, u"Data"_s, 90);
                                                  g.AddColumn(u"CODIGO_TIPO_BAIXA"_s, u"Tipo"_s, 50);
                                                  g.AddColumn(u"ESPECIE"_s, u"Esp."_s, 50);
                                                  g.AddColumn(u"DOCUMENTO"_s, u"Documento"_s, 110);
                                                  g.AddColumn(u"DESCRICAO_HISTORICO"_s, u"Histórico"_s, 280);
                                                  g.AddColumn(u"VALOR"_s, u"Valor"_s, 110);
                                              }),
                                          })),
                    UI_MAKE(GroupBox2, u"Detalhes do Movimento"_s)
                        .Stretch(1)
                        .Holds(ui::Column({6, 6, 6, 6}, 6,
                                          {
                                              ui::Row({0, 0, 0, 0}, 8,
                                                      {
                                                          UI_MAKE(SpeedButton2, u"Ca&ncelar"_s)
                                                              .Hint(u"Cancela a baixa do título"_s)
                                                              .Enabled(false)
                                                              .OnClick(&C::SpeedButton2Click),
                                                          UI_MAKE(b_modifica, u"&Modifica"_s)
                                                              .Hint(u"Modifica as contas do título"_s)
                                                              .Enabled(false)
                                                              .OnClick(&C::b_modificaClick),
                                                          ui::Stretch(),
                                                      }),
                                              UI_MAKE(DBGrid2).Stretch(1).Set([](TDBGrid& g) {
                                                  g.SetReadOnly(true);
                                                  g.AddColumn(u"CODIGO_ESPECIE"_s, u"Espécie"_s, 60);
                                                  g.AddColumn(u"NUMERO_TITULO"_s, u"Título"_s, 100);
                                                  g.AddColumn(u"CODIGO_CLIENTE"_s, u"Cliente"_s, 60);
                                                  g.AddColumn(u"DESCRICAO"_s, u"Sacado"_s, 240);
                                                  g.AddColumn(u"VALOR_BRUTO"_s, u"Bruto"_s, 90);
                                                  g.AddColumn(u"ACRESCIMOS"_s, u"Acrésc."_s, 80);
                                                  g.AddColumn(u"DESCONTOS"_s, u"Desc."_s, 80);
                                                  g.AddColumn(u"VALOR_LIQUIDO"_s, u"Líquido"_s, 90).Color =
                                                      QColor(0xFF, 0xFF, 0xE1);
                                              }),
                                          })),
                }));
    Label9->SetFocusControl(AdrockDateTimeEdit1);
    Label10->SetFocusControl(DBLookupComboBox2);
    DBText4->SetDataSource(DS_Baixa);
    DBText4->SetDataField(u"QUANTIDADE_TOTAL"_s);
    DBText3->SetDataSource(DS_Baixa);
    DBText3->SetDataField(u"VALOR_TOTAL"_s);
    DBText3->SetFontBold(true);
    B_Imprime->SetCaption(u"Im&prime"_s);
    B_Imprime->SetHint(u"Imprime os titulos"_s);
    B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn& c) { OrdenaPorColuna(DBGrid1, c); };
    DBGrid2->OnTitleClick = [this](TColumn& c) { OrdenaPorColuna(DBGrid2, c); };
    DBGrid2->OnDblClick = [this](QObject* s) { DBGrid2DblClick(s); };
    UI_MENU(PopupMenu4, this,
            {
                UI_MENU_ENTRY(MenuItem1, u"&Sair"_s, u"Esc"_s).OnClick([this](QObject*) { Close(); }),
                UI_MENU_ENTRY(MenuItem2, u"Executa Consulta"_s, u"F9"_s).OnClick(&C::MenuItem2Click),
            });
    GroupBox1->SetPopupMenu(PopupMenu4);
    GroupBox2->SetPopupMenu(PopupMenu4);
}

char TF_Recebimento_Titulo::TipoMovimento() const
{
    const db::TQuery& b = *Q_Baixa;
    if (!b.Active() || b.IsEmpty()) return 0;
    auto v = [&](const char* nome) { return b.FieldByName(QString::fromLatin1(nome)).AsFloat(); };
    const double titulo = v("TITULO"), movimento = v("MOVIMENTO_BANCARIO"), cheque = v("CHEQUE_PRE"),
                 fatura = v("SEQUENCIAL_RECEBIMENTO_FATURA");
    if (titulo != 0 && movimento == 0 && cheque == 0) return 'F';
    if (titulo == 0 && movimento != 0 && cheque == 0) return 'B';
    if (titulo == 0 && movimento == 0 && cheque != 0) return 'C';
    if (fatura != 0 && titulo == 0 && movimento == 0 && cheque == 0) return 'V';
    return 0;
}

void TF_Recebimento_Titulo::FechaDetalhes()
{
    for (db::TQuery* q :
         {Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
        q->Close();
}

void TF_Recebimento_Titulo::SpeedButton1Click(QObject*)
{
    Q_Baixa->Close();
    Q_Baixa->ParamByName(u"data_inicial"_s).SetAsDateTime(QDateTime(AdrockDateTimeEdit1->Date(), QTime()));
    Q_Baixa->ParamByName(u"data_final"_s)
        .SetAsDateTime(QDateTime(AdrockDateTimeEdit2->Date(), QTime(23, 59, 59)));
    Q_Baixa->ParamByName(u"empresa"_s).SetAsFloat(EmpresaTitulos());
    Q_Baixa->ParamByName(u"local"_s).SetAsFloat(EmpresaLocal());
    Q_Baixa->ParamByName(u"tipo_baixa"_s).SetAsFloat(DBLookupComboBox2->KeyValue().toDouble());
    Q_Baixa->Open();
}

void TF_Recebimento_Titulo::MenuItem2Click(QObject* Sender)
{
    if (SpeedButton1->isVisible()) SpeedButton1Click(Sender);
}

void TF_Recebimento_Titulo::Q_BaixaAfterOpen(db::TDataSet& DataSet)
{
    for (const QString& f : {u"VALOR"_s, u"VALOR_TOTAL"_s})
        DataSet.FieldByName(f).SetDisplayFormat(u"##,###,##0.00"_s);
    if (DataSet.IsEmpty()) {
        b_cancelar->SetEnabled(false);
        b_modifica->SetEnabled(false);
        SpeedButton2->SetEnabled(false);
        B_Imprime->SetVisible(false);
        FechaDetalhes();
        DBGrid2->SetDataSource(nullptr);
        return;
    }
    b_cancelar->SetEnabled(permite_cancelar == 1);
    b_modifica->SetEnabled(true);
    Q_BaixaAfterScroll(DataSet);
}

void TF_Recebimento_Titulo::Q_BaixaAfterScroll(db::TDataSet& DataSet)
{
    const char tipo = TipoMovimento();
    db::TQuery* q = nullptr;
    db::TDataSource* f = nullptr;
    QString parametro, coluna = u"SEQUENCIAL_RECEBIMENTO_FATURA"_s;
    switch (tipo) {
    case 'F':
        q = Q_Recebimento_Fatura, f = DSQ_Recebimento_Fatura, parametro = u"sequencial_recebimento_fatura"_s;
        break;
    case 'B':
        q = Q_Recebimento, f = DSQ_Recebimento, parametro = u"movimento_bancario"_s,
        coluna = u"MOVIMENTO_BANCARIO"_s;
        break;
    case 'C':
        q = Q_Recebimento_Titulo_Cheque, f = DSQ_Recebimento_Titulo_Cheque, parametro = u"cheque_pre"_s,
        coluna = u"CHEQUE_PRE"_s;
        break;
    case 'V':
        q = Q_Recebimento_Conversao, f = DSQ_Recebimento_Conversao, parametro = u"sequencial_conversao"_s;
        break;
    default:
        break;
    }
    for (db::TQuery* outra :
         {Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
        if (outra != q) outra->Close();
    if (q) {
        q->Close();
        q->ParamByName(parametro).SetAsFloat(DataSet.FieldByName(coluna).AsFloat());
        q->Open();
    }
    DBGrid2->SetDataSource(f);
    b_modifica->SetEnabled(tipo != 'V' && tipo != 0);
    SpeedButton2->SetEnabled(tipo == 'B' && permite_cancelar == 1);
    B_Imprime->SetVisible(tipo == 'V');
}

void TF_Recebimento_Titulo::b_cancelarClick(QObject*)
{
    const char tipo = TipoMovimento();
    if (tipo == 0) return;
    if (MessageDlg(u"Deseja Realmente Cancelar a Baixa ?"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    const db::TQuery& b = *Q_Baixa;
    auto chave = [&](const char* nome) { return b.FieldByName(QString::fromLatin1(nome)).AsFloat(); };
    if (tipo == 'V') {
        // the new titles go with the conversion, as long as nothing was received of them
        auto q = NovaConsulta(
            {u"select t.numero_titulo from nimbo_fin.item_conversao_receber i, nimbo_fin.titulo_receber t"_s,
             u" where i.sequencial_conversao = :sequencial_conversao"_s,
             u"   and t.sequencial_titulo_receber = i.sequencial_titulo_destino"_s,
             u"   and (nvl(t.valor_recebido, 0) <> 0 or t.data_baixa is not null)"_s,
             u" order by t.numero_titulo"_s});
        q->ParamByName(u"sequencial_conversao"_s).SetAsFloat(chave("SEQUENCIAL_RECEBIMENTO_FATURA"));
        q->Open();
        if (!q->IsEmpty()) {
            QStringList numeros;
            for (; !q->Eof(); q->Next())
                numeros << q->Fields(0).AsString();
            MessageDlg(u"O(s) título(s) "_s + numeros.join(u", "_s) +
                           u" da conversão já recebeu(ram) valores: cancele antes essas baixas."_s,
                       mtError, {mbOK});
            Abort();
        }
    }
    if (!banco.InTransaction()) banco.StartTransaction();
    try {
        switch (tipo) {
        case 'F': {
            auto q =
                NovaConsulta({u"delete from nimbo_fin.recebimento_fatura"_s,
                              u" where sequencial_recebimento_fatura = :sequencial_recebimento_fatura"_s});
            q->ParamByName(u"sequencial_recebimento_fatura"_s)
                .SetAsFloat(chave("SEQUENCIAL_RECEBIMENTO_FATURA"));
            q->ExecSQL();
            break;
        }
        case 'B': {
            auto q =
                NovaConsulta({u"delete from nimbo_fin.recebimento_titulo"_s,
                              u" where sequencial_movimento_bancario = :sequencial_movimento_bancario"_s});
            q->ParamByName(u"sequencial_movimento_bancario"_s).SetAsFloat(chave("MOVIMENTO_BANCARIO"));
            q->ExecSQL();
            auto m = NovaConsulta({u"delete from nimbo_fin.movimento_bancario"_s,
                                   u" where sequencial_movimento = :sequencial_movimento_bancario"_s});
            m->ParamByName(u"sequencial_movimento_bancario"_s).SetAsFloat(chave("MOVIMENTO_BANCARIO"));
            m->ExecSQL();
            break;
        }
        case 'C': {
            auto q = NovaConsulta(
                {u"BEGIN"_s, u"nimbo_fin.pkg_cheque_pre.excluir(:sequencial_cheque_pre);"_s, u"END;"_s});
            q->ParamByName(u"sequencial_cheque_pre"_s).SetAsFloat(chave("CHEQUE_PRE"));
            q->ExecSQL();
            break;
        }
        case 'V': {
            auto q = NovaConsulta(
                {u"BEGIN"_s, u" delete from nimbo_fin.titulo_receber t "_s,
                 u"  where t.sequencial_titulo_receber in (select i.sequencial_titulo_destino "_s,
                 u"   from nimbo_fin.item_conversao_receber i "_s,
                 u"  where i.sequencial_conversao = :sequencial_conversao); "_s,
                 u" delete from nimbo_fin.item_conversao_receber i "_s,
                 u"  where i.sequencial_conversao = :sequencial_conversao; "_s,
                 u" delete from nimbo_fin.conversao_titulo_receber c "_s,
                 u"  where c.sequencial_conversao = :sequencial_conversao; "_s, u"END;"_s});
            q->ParamByName(u"sequencial_conversao"_s).SetAsFloat(chave("SEQUENCIAL_RECEBIMENTO_FATURA"));
            q->ExecSQL();
            break;
        }
        default:
            break;
        }
        if (!devolucao) banco.Commit();
    } catch (...) {
        if (banco.InTransaction()) banco.Rollback();
        throw;
    }
    Reativa_Sql();
    Q_Baixa->Close();
    Q_Baixa->Open();
}

void TF_Recebimento_Titulo::SpeedButton2Click(QObject*)
{
    db::TQuery& r = *Q_Recebimento;
    if (!r.Active() || r.IsEmpty()) return;
    const double movimento = Q_Baixa->FieldByName(u"MOVIMENTO_BANCARIO"_s).AsFloat();
    const double titulo = r.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat();
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    bool semTitulos = false;
    if (!banco.InTransaction()) banco.StartTransaction();
    try {
        // the receipt's removal gives the title back what it had received (the receipts' trigger),
        // so that an earlier receipt of the same title stays counted
        auto d = NovaConsulta({u"DELETE FROM NIMBO_FIN.RECEBIMENTO_TITULO RT"_s,
                               u"WHERE RT.SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento_bancario"_s,
                               u"AND RT.SEQUENCIAL_TITULO_RECEBER = :titulo"_s});
        d->ParamByName(u"movimento_bancario"_s).SetAsFloat(movimento);
        d->ParamByName(u"titulo"_s).SetAsFloat(titulo);
        d->ExecSQL();
        Q_Soma_Liquido->Close();
        Q_Soma_Liquido->ParamByName(u"movimento_bancario"_s).SetAsFloat(movimento);
        Q_Soma_Liquido->Open();
        semTitulos = Q_Soma_Liquido->FieldByName(u"CONTADOR"_s).AsInteger() == 0;
        if (semTitulos) {
            auto m = NovaConsulta({u"DELETE FROM NIMBO_FIN.MOVIMENTO_BANCARIO"_s,
                                   u"WHERE SEQUENCIAL_MOVIMENTO = :movimento_bancario"_s});
            m->ParamByName(u"movimento_bancario"_s).SetAsFloat(movimento);
            m->ExecSQL();
        } else {
            auto m = NovaConsulta({u"UPDATE NIMBO_FIN.MOVIMENTO_BANCARIO"_s, u"SET VALOR=:valor"_s,
                                   u"WHERE SEQUENCIAL_MOVIMENTO = :movimento_bancario"_s});
            m->ParamByName(u"valor"_s).SetAsFloat(Q_Soma_Liquido->FieldByName(u"VALOR"_s).AsFloat());
            m->ParamByName(u"movimento_bancario"_s).SetAsFloat(movimento);
            m->ExecSQL();
        }
        Q_Soma_Liquido->Close();
        if (!devolucao) banco.Commit();
    } catch (...) {
        if (banco.InTransaction()) banco.Rollback();
        throw;
    }
    if (semTitulos) {
        Q_Baixa->Close();
        Q_Baixa->Open();
    } else {
        // the movement's new value, the same movement current
        Q_Baixa->Close();
        Q_Baixa->Open();
        Q_Baixa->Locate(u"MOVIMENTO_BANCARIO"_s, movimento);
    }
    Reativa_Sql();
}

void TF_Recebimento_Titulo::b_modificaClick(QObject*)
{
    const char tipo = TipoMovimento();
    db::TQuery* detalhes = tipo == 'F'   ? Q_Recebimento_Fatura
                           : tipo == 'B' ? Q_Recebimento
                           : tipo == 'C' ? Q_Recebimento_Titulo_Cheque
                                         : nullptr;
    if (!detalhes || !detalhes->Active() || detalhes->IsEmpty()) return;
    QString tabela, condicao;
    db::TUpdateSQL* atualiza = nullptr;
    QList<std::pair<QString, double>> parametros;
    if (tipo == 'F') {
        tabela = u"RECEBIMENTO_FATURA"_s;
        condicao =
            u"   AND WORK_RECEBIMENTO.SEQUENCIAL_RECEBIMENTO_FATURA = :SEQUENCIAL_RECEBIMENTO_FATURA "_s;
        atualiza = Upd_Recebimento_Titulo4;
        parametros << std::pair{u"SEQUENCIAL_RECEBIMENTO_FATURA"_s,
                                detalhes->FieldByName(u"SEQUENCIAL_RECEBIMENTO_FATURA"_s).AsFloat()};
    } else if (tipo == 'B') {
        tabela = u"RECEBIMENTO_TITULO"_s;
        condicao = u"   AND WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO "
                   u"   AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER "_s;
        atualiza = Upd_Recebimento_Titulo2;
        parametros << std::pair{u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s,
                                detalhes->FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsFloat()}
                   << std::pair{u"SEQUENCIAL_TITULO_RECEBER"_s,
                                detalhes->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat()};
    } else {
        tabela = u"RECEBIMENTO_TITULO_CHEQUE"_s;
        condicao = u"   AND WORK_RECEBIMENTO.ID_RECEBIMENTO_TITULO_CHEQUE = :ID_RECEBIMENTO_TITULO_CHEQUE "_s;
        atualiza = Upd_Recebimento_Titulo3;
        parametros << std::pair{u"ID_RECEBIMENTO_TITULO_CHEQUE"_s,
                                detalhes->FieldByName(u"ID_RECEBIMENTO_TITULO_CHEQUE"_s).AsFloat()};
    }
    db::TQuery& w = *Q_Recebimento_Titulo;
    w.Close();
    w.SetSQLText(uR"(SELECT WORK_RECEBIMENTO.*, ESPECIE_TITULO.CODIGO_ESPECIE, TITULO_RECEBER.CODIGO_CLIENTE,
       TITULO_RECEBER.CODIGO_EMPENHO, TITULO_RECEBER.CODIGO_EMPRESA, TITULO_RECEBER.NUMERO_TITULO,
       TITULO_RECEBER.DATA_VENCIMENTO, TITULO_RECEBER.DATA_DESCONTO, TITULO_RECEBER.DESCONTO, TITULO_RECEBER.VALOR,
       TITULO_RECEBER.CODIGO_REPRESENTANTE,
       CA1.CONTA CONTA_CA1, CA2.CONTA CONTA_CA2, CD1.CONTA CONTA_CD1, CD2.CONTA CONTA_CD2,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO,
       NVL(WORK_RECEBIMENTO.ACRESCIMO1 + WORK_RECEBIMENTO.ACRESCIMO2,0) ACRESCIMOS,
       NVL(WORK_RECEBIMENTO.DESCONTO1 + WORK_RECEBIMENTO.DESCONTO2,0) DESCONTOS
  FROM NIMBO_FIN.%1 WORK_RECEBIMENTO, NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER,
       NIMBO_FIN.ESPECIE_TITULO ESPECIE_TITULO, NIMBO_FIS.CONTA_CONTABIL CA1, NIMBO_FIS.CONTA_CONTABIL CA2,
       NIMBO_FIS.CONTA_CONTABIL CD1, NIMBO_FIS.CONTA_CONTABIL CD2
 WHERE TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER
   AND ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO(+) = TITULO_RECEBER.SEQUENCIAL_ESPECIE_TITULO
   AND CA1.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_ACRESCIMO1
   AND CA2.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_ACRESCIMO2
   AND CD1.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_DESCONTO1
   AND CD2.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_DESCONTO2)"_s.arg(tabela));
    w.AddSQL(condicao);
    w.UpdateObject = atualiza;
    for (const auto& p : parametros)
        w.ParamByName(p.first).SetAsFloat(p.second);
    w.Open();
    F_Recebimento_Titulo_Banco_Detalhe = Create<TF_Recebimento_Titulo_Banco_Detalhe>(Application, *this);
    TF_Recebimento_Titulo_Banco_Detalhe* d = F_Recebimento_Titulo_Banco_Detalhe;
    try {
        d->SomenteContas = true;
        d->AlteraRegistro(w);
    } catch (...) {
        d->Free();
        throw;
    }
    d->Free();
    w.Close();
    if (detalhes->Active()) {
        detalhes->Close();
        detalhes->Open();
    }
}

void TF_Recebimento_Titulo::DBGrid2DblClick(QObject* Sender)
{
    if (b_modifica->isEnabled() && b_modifica->isVisible()) b_modificaClick(Sender);
}

void TF_Recebimento_Titulo::B_ImprimeClick(QObject*)
{
    if (TipoMovimento() != 'V') return;
    LimpaClausulaIn(0);
    auto q = NovaConsulta(
        {u"select i.sequencial_titulo_destino sequencial from nimbo_fin.item_conversao_receber i "_s,
         u" where i.sequencial_conversao = :sequencial_conversao "_s,
         u"   and i.sequencial_titulo_destino is not null"_s});
    q->ParamByName(u"sequencial_conversao"_s)
        .SetAsFloat(Q_Baixa->FieldByName(u"SEQUENCIAL_RECEBIMENTO_FATURA"_s).AsFloat());
    q->Open();
    for (; !q->Eof(); q->Next())
        GravaClausulaIn(0, q->Fields(0).AsFloat());
    ImprimeNotasPromissorias();
}
