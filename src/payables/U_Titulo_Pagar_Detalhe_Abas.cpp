// The payable detail's pages of occurrences, attachments and entry invoices (with an advance's
// compensation), and the texts of the conversion page.

#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/payables/ArquivoAnexo.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "src/payables/U_Titulo_Pagar_Ocorrencia.h"
#include "src/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include <QHeaderView>
#include <QShortcut>

#include <cmath>
#include <tuple>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds and drives three tab pages of one payable title, all keyed by its
// SEQUENCIAL_TITULO_PAGAR. buildAbas creates the queries, grids and hooks without opening them, so
// it must run before ReabreAbas, which loads them for the current title. Occurrences and
// attachments use cached updates: buttons and dialogs insert, post or delete, dataset hooks fill
// the keys and refuse bad rows with Abort, and ApplyUpdates sends the row. Because an occurrence
// can change the title on the server, a completed add or delete is followed by
// AtualizaTituloOcorrencia, which copies the fresh row back into the title dataset. Invoices and
// compensation totals are only displayed.
const QString kHistoricoOcorrencia = QStringLiteral(
    R"(SELECT /*PRG #4044*/ H.*, O.descricao descricao_ocorrencia, O.campo_modificacao, O.ID_OCORRENCIA_PAGAR,
       substr(H.observacao, 1, 250) observacao_mostrar, OL.id_ocorrencia_logistica
  FROM nimbo_fin.ocorrencia_pagar O, nimbo_fin.historico_ocorrencia H, nimbo_fin.ocorrencia_logistica OL
 WHERE H.id_historico_ocorrencia = OL.id_historico_ocorrencia(+)
   AND O.id_ocorrencia_pagar = H.id_ocorrencia_pagar
   AND H.sequencial_titulo_pagar = :sequencial_titulo_pagar
 ORDER BY H.data_criacao, H.sequencial_titulo_pagar)");

// The kind is written twice: as ID_OCORRENCIA_PAGAR and as CODIGO_OCORRENCIA, the number the
// payables list's rebates read.
const QString kInsereOcorrencia = QStringLiteral(
    R"(INSERT /*PRG #4044*/ INTO nimbo_fin.historico_ocorrencia (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR,
  CODIGO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO)
VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :DATA,
  :USUARIO, :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO))");
// The OLD_ prefix asks for the key as it was when the row was read, the usual TUpdateSQL
// convention, so the delete finds the stored row even if the field was touched in memory.
const QString kExcluiOcorrencia = QStringLiteral(
    R"(DELETE /*PRG #4044*/ FROM nimbo_fin.historico_ocorrencia WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA)");

// Read by AtualizaTituloOcorrencia, which copies each column here into the title field of the same
// name. A title field that is not listed here keeps its old value on screen after an occurrence,
// so a new column of the title query belongs here too. VALOR_LIQUIDO and VALOR_ATUALIZADO are the
// same package result, computed for today without a time of day.
const QString kTituloAtualizado = QStringLiteral(
    R"(SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR,
       T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR, T.NUMERO_TITULO, T.MULTA,
       T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO, T.DATA_BAIXA, T.VALOR_PAGO, T.SEQUENCIAL_ESPECIE_TITULO,
       T.ORIGEM, T.JUSTIFICATIVA, T.USUARIO_BAIXA, T.ABATIMENTO, T.DESPESAS, T.CODIGO_EMPRESA, T.CODIGO_INDICE,
       T.NUMERO_TITULO_BANCO, T.CODIGO_TIPO_BAIXA, T.NUMERO_RECNO_DATAFLEX, T.CODIGO_USUARIO, T.CODIGO_BANCO,
       T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA, T.JUROS_MORA, T.FINALIDADE_CHEQUE,
       T.OBSERVACAO, T.FINALIDADE_TITULO, T.CODIGO_REPRESENTANTE, T.CODIGO_CLIENTE,
       T.PEDIDO_CHEQUE, T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR,
       T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.NOSSO_NUMERO, T.ANO_NOSSO_NUMERO,
       T.STATUS_PAGFOR, T.DATA_BAIXA_PAGFOR, T.CARTEIRA, T.VALOR_DOCUMENTO, T.FATOR_VENCIMENTO,
       T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE, T.FINALIDADE_DOC, T.DIGITO_CODIGO_BARRA, T.TIPO_DOCUMENTO,
       T.USUARIO_APROVACAO_PAGTO, T.DATA_APROVACAO_PAGTO, T.INSTRUCAO, T.ID_CONTRATO, T.VALOR_JUROS,
       T.SITUACAO_APROVACAO, T.DOCUMENTO, T.USUARIO_CRIACAO, T.CODIGO_EMPRESA_LOCAL, T.TIPO_CONTA,
       T.USUARIO_REDIRECIONAMENTO, T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_CRIACAO, T.RAZAO_SOCIAL_FAVORECIDO,
       T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.VALOR_CARTEIRA, T.EXCLUIR_FLUXO_CAIXA,
       T.DATA_REDIRECIONAMENTO, T.TAXA_BOLETO, T.TIPO_DESCONTO, T.DATA_FECHAMENTO_CAMBIO,
       T.VALOR_FECHAMENTO_CAMBIO, T.COMPRA_GADO_APROVADA, T.ID_INTEGRACAO_CONTABIL, T.ID_BOLETIM_OCORRENCIA_DEV,
       T.ID_BOLETIM_OCORRENCIA_GNRE, T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.CODIGO_FAVORECIDO, T.ID_CTE_VIAGEM,
       T.TITULO_ICMS_FRETE, T.ID_ADIANTAMENTO_FORNECEDOR, T.PAGAMENTO_ANTECIPADO_LIBERADO, T.SEQUENCIAL_ROMANEIO,
       T.OBSERVACAO_PAGFOR, E.CODIGO_ESPECIE,
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_LIQUIDO,
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.ESPECIE_TITULO E
 WHERE E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
   AND T.sequencial_titulo_pagar = :sequencial_titulo_pagar)");

// The file's content, column ARQUIVO, is left out on purpose of listing: it is fetched for one row
// when the user opens the file, and written by a separate UPDATE after the row is posted.
const QString kAnexosDoTitulo = QStringLiteral(
    R"(SELECT /*PRG #4044*/ TPA.ID_TITULO_PAGAR_ANEXOS, TPA.SEQUENCIAL_TITULO_PAGAR, TPA.DESCRICAO, TPA.NOME_ARQUIVO
  FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS TPA
 WHERE TPA.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)");

// The invoice of the payable itself, the invoices whose instalments it settles, and the invoices of
// the cattle settlements it pays.
const QString kNotasEntradaDoTitulo = QStringLiteral(
    R"(SELECT /*PRG #4044*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
       C.SEQUENCIAL_CATEGORIA_ENTRADA ||' - '|| C.DESCRICAO DESC_CATEGORIA, N.VALOR_TOTAL, N.VALOR_TOTAL VALOR_PAGO,
       CASE WHEN T.ORIGEM = 'A' AND NOT EXISTS (SELECT 1 FROM NIMBO_MAT.VENCIMENTOS_NOTA V
                                                  WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
            THEN T.VALOR ELSE 0 END ADIANTAMENTO,
       SUBSTR(NIMBO_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(NVL(N.SEQUENCIAL_NOTA_ENTRADA, 0)), 1, 250) ORDEM_COMPRA
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.NOTA_ENTRADA N, NIMBO_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
   AND C.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA
   AND NOT EXISTS (SELECT 1 FROM NIMBO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)
   AND NOT EXISTS (SELECT 1 FROM NIMBO_PEC.ACERTO_FORMA_PAGAMENTO F WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
       C.SEQUENCIAL_CATEGORIA_ENTRADA ||' - '|| C.DESCRICAO, N.VALOR_TOTAL, VN.VALOR_PAGO,
       NVL((SELECT SUM(V2.VALOR_PAGO) FROM NIMBO_MAT.VENCIMENTOS_NOTA V2, NIMBO_FIN.TITULO_PAGAR T2
             WHERE V2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
               AND T2.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR AND T2.ORIGEM = 'A'), 0),
       SUBSTR(NIMBO_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(NVL(N.SEQUENCIAL_NOTA_ENTRADA, 0)), 1, 250)
  FROM NIMBO_MAT.VENCIMENTOS_NOTA VN, NIMBO_MAT.NOTA_ENTRADA N, NIMBO_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE VN.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND N.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA
   AND C.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA
   AND NOT EXISTS (SELECT 1 FROM NIMBO_PEC.ACERTO_FORMA_PAGAMENTO F WHERE F.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,
       C.SEQUENCIAL_CATEGORIA_ENTRADA ||' - '|| C.DESCRICAO, N.VALOR_TOTAL, N.VALOR_TOTAL, NVL(A.VALOR_ADIANTAMENTO, 0),
       A.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(A.DATA, 'DD/MM/YYYY')
  FROM NIMBO_PEC.ACERTO A, NIMBO_PEC.ACERTO_NOTA_FISCAL AN, NIMBO_PEC.ACERTO_FORMA_PAGAMENTO F,
       NIMBO_MAT.NOTA_ENTRADA N, NIMBO_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE F.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND A.ID_ACERTO = F.ID_ACERTO
   AND AN.ID_ACERTO = A.ID_ACERTO
   AND N.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA
   AND C.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA)");

// What an advance title of origin 'A', not rejected, with a cost line on a commitment and not of a
// trip's advance, took part in.
const char* const kAdiantamentoValido = R"(T.ORIGEM = 'A' AND T.SITUACAO_APROVACAO <> 'R'
          AND EXISTS (SELECT 1 FROM NIMBO_FIN.CUSTO_TITULO_PAGAR CT, NIMBO_GER.EMPENHO EM
                       WHERE CT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                         AND EM.CODIGO_EMPENHO = CT.CODIGO_EMPENHO)
          AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF2, NIMBO_VEN.ADIANTAMENTO_VIAGEM AV
                           WHERE AF2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                             AND AV.ID_ADIANTAMENTO_FORNECEDOR = AF2.ID_ADIANTAMENTO_FORNECEDOR))";

// Reimbursed by receivables (what was received of each), compensated by invoice instalments, by
// the company's advance occurrence, by the title's own invoice and by payments of other payables;
// a base row with the title's value.
const QString kTotalAdiantamento = QStringLiteral(
    R"(SELECT /*PRG #4044*/ X.VALOR_ADIANTAMENTO, SUM(X.COMPENSADO) T_COMPENSADO, SUM(X.RESARCIDO) T_RESARCIDO,
       X.VALOR_ADIANTAMENTO - SUM(X.COMPENSADO) - SUM(X.RESARCIDO) SALDO
  FROM (SELECT AF.VALOR_ADIANTAMENTO, 0 COMPENSADO,
               TR.VALOR - NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER, SYSDATE) RESARCIDO
          FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF,
               NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO AR, NIMBO_FIN.TITULO_RECEBER TR
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND %1
           AND AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
           AND AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR
           AND TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER
        UNION ALL
        SELECT T.VALOR, VN.VALOR_PAGO, 0
          FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.VENCIMENTOS_NOTA VN
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND %1
           AND VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
        UNION ALL
        SELECT T.VALOR, T.VALOR - NVL((SELECT SUM(VN.VALOR_PAGO) FROM NIMBO_MAT.VENCIMENTOS_NOTA VN
                                        WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0), 0
          FROM NIMBO_FIN.TITULO_PAGAR T
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND %1
           AND EXISTS (SELECT 1 FROM NIMBO_FIN.HISTORICO_OCORRENCIA H, NIMBO_FIN.PARAMETROS PA
                        WHERE H.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                          AND PA.CODIGO_EMPRESA = T.CODIGO_EMPRESA
                          AND H.ID_OCORRENCIA_PAGAR = PA.OCORRENCIA_ADIANTAMENTO)
        UNION ALL
        SELECT T.VALOR, LEAST(N.VALOR_TOTAL, T.VALOR), 0
          FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.NOTA_ENTRADA N
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND %1
           AND N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
           AND NOT EXISTS (SELECT 1 FROM NIMBO_MAT.VENCIMENTOS_NOTA VN
                            WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
        UNION ALL
        SELECT T.VALOR, P.VALOR_PAGO, 0
          FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE
           AND P.SEQUENCIAL_TITULO_ADIANTAMENTO = T.SEQUENCIAL_TITULO_PAGAR
        UNION ALL
        SELECT T.VALOR, 0, 0
          FROM NIMBO_FIN.TITULO_PAGAR T
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND %1
           AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL
           AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF, NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO AR
                            WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
                              AND AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR)) X
 GROUP BY X.VALOR_ADIANTAMENTO)");

// Lists the payables that were settled with this advance, so :CHAVE is matched to the advance's
// key and not to the paid title's. The outer join on the supplier keeps a payment in the list when
// its supplier is not found; RAZAO_SOCIAL is then null.
const QString kTipoBaixaAdiantamento = QStringLiteral(
    R"(SELECT /*PRG #4044*/ P.*, T.NUMERO_TITULO, T.DATA_BAIXA, F.RAZAO_SOCIAL
  FROM NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P, NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.FORNECEDOR F
 WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE
   AND T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR
   AND F.CODIGO_FORNECEDOR(+) = P.CODIGO_FORNECEDOR
 ORDER BY P.SEQUENCIAL_TITULO_PAGAR)");

// Creates a query that still lacks parameter types and hooks. Callers add these before the first
// Open, because AfterOpen and BeforeOpen handlers do part of the work.
db::TQuery* consultaDaAba(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(nome);
    q->SetSQLText(sql);
    return q;
}

// Data-aware controls and grids bind to this source rather than to the query, so the query can be
// closed and reopened without wiring them again.
db::TDataSource* fonteDaAba(QObject* dono, const QString& nome, db::TDataSet* d)
{
    auto* f = new db::TDataSource(dono);
    f->setObjectName(nome);
    f->SetDataSet(d);
    return f;
}

// Gives a page a key that presses one of its buttons. The button is also the context object of the
// connection, so Qt drops the connection if the button is destroyed first.
void atalhoDaAba(QWidget* onde, const QKeySequence& tecla, TSpeedButton* botao)
{
    auto* a = new QShortcut(tecla, onde);
    // The key works while the focus is in the page or one of its children. This lets Ins and
    // Ctrl+Del be registered for both the occurrences and the attachments page without Qt seeing
    // them as ambiguous.
    a->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(a, &QShortcut::activated, botao, [botao] { Guard(botao, [botao] { botao->Click(); }); });
}

// Compares two creation times with a tolerance below one second, in either direction. For example
// 10:15:30.000 and 10:15:30.900 differ by 900 ms and match, while 10:15:31.000 is 1000 ms away and
// does not. Two invalid times match; one valid and one invalid do not.
bool mesmoInstanteOcorrencia(const QDateTime& a, const QDateTime& b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || std::abs(a.msecsTo(b)) < 1000);
}

} // namespace

// The conversion row is bound to the data source of dbg_Destino and placed in the layout of
// tbs_Conversao, so both must have been set up before this runs. The three page builders do not
// depend on each other's order.
void TF_Titulo_Pagar_Detalhe::buildAbas()
{
    buildOcorrencias();
    buildAnexos();
    buildNotaEntrada();
    // the current destination's conversion above the lists
    db::TDataSource* destino = dbg_Destino->DataSource();
    auto* linha = new QWidget(tbs_Conversao);
    ui::Lay(linha,
            ui::Row({0, 0, 0, 0}, -1,
                    {ui::Text(u"Conversão"_s),
                     UI_MAKE(DBText_Conversao).Data(destino, u"Conversão"_s).MinWidth(80), ui::Gap(16),
                     ui::Text(u"Data"_s), UI_MAKE(DBText_DataConversao).Data(destino, u"Data"_s).MinWidth(90),
                     ui::Gap(16), ui::Text(u"Valor"_s),
                     UI_MAKE(DBText_ValorConversao).Data(destino, u"Valor"_s).MinWidth(100), ui::Stretch()}));
    // Position 0 puts the row above what the page already holds. With no box layout on the page
    // the row is created but not placed.
    if (auto* caixa = qobject_cast<QBoxLayout*>(tbs_Conversao->layout())) caixa->insertWidget(0, linha);
}

// Sets up the occurrence list so that the grid only shows rows, while adding and deleting go
// through the two buttons and the hooks Q_HistoricoOcorrenciaAfterInsert, BeforePost and
// BeforeDelete.
void TF_Titulo_Pagar_Detalhe::buildOcorrencias()
{
    using C = TF_Titulo_Pagar_Detalhe;
    Q_HistoricoOcorrencia = consultaDaAba(this, u"Q_HistoricoOcorrencia"_s, kHistoricoOcorrencia);
    // The type is declared before a value is bound; ReabreConsulta later supplies the title key as
    // a double, which matches it.
    Q_HistoricoOcorrencia->ParamByName(u"sequencial_titulo_pagar"_s).SetDataType(db::ftFloat);
    Upd_HistoricoOcorrencia = std::make_unique<db::TUpdateSQL>();
    Upd_HistoricoOcorrencia->InsertSQL = {kInsereOcorrencia};
    // no modify: an occurrence is only added or deleted, and one the dialog saved is not edited again
    Upd_HistoricoOcorrencia->DeleteSQL = {kExcluiOcorrencia};
    // With cached updates a Post or Delete changes just the local copy. Nothing reaches the table
    // until ApplyUpdates runs the statements above, and CommitUpdates then clears the pending
    // changes.
    Q_HistoricoOcorrencia->CachedUpdates = true;
    // The query receives a plain pointer while the unique_ptr member keeps ownership, so the
    // update object must not be reset while the query still uses it.
    Q_HistoricoOcorrencia->UpdateObject = Upd_HistoricoOcorrencia.get();
    Q_HistoricoOcorrencia->AfterInsert = [this](db::TDataSet& d) { Q_HistoricoOcorrenciaAfterInsert(d); };
    Q_HistoricoOcorrencia->BeforePost = [this](db::TDataSet& d) { Q_HistoricoOcorrenciaBeforePost(d); };
    Q_HistoricoOcorrencia->BeforeDelete = [this](db::TDataSet& d) { Q_HistoricoOcorrenciaBeforeDelete(d); };
    // The format is put on the field at each open, when the result's fields can be found by name.
    Q_HistoricoOcorrencia->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"DATA"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
    };
    DS_HistoricoOcorrencia = fonteDaAba(this, u"DS_HistoricoOcorrencia"_s, Q_HistoricoOcorrencia);

    ui::Lay(TabSheet5, ui::Column({
                           ui::Row({UI_MAKE(b_add_ocorrencia, u"&Adiciona"_s)
                                        .Hint(u"Adiciona Ocorrência (Ins)"_s)
                                        .OnClick(&C::b_add_ocorrenciaClick),
                                    UI_MAKE(b_del_ocorrencia, u"E&xclui"_s)
                                        .Hint(u"Exclui Ocorrência (Ctrl+Del)"_s)
                                        .OnClick(&C::b_del_ocorrenciaClick),
                                    ui::Stretch()}),
                           UI_MAKE(DBGrid4).Stretch(1),
                       }));
    DBGrid4->SetDataSource(DS_HistoricoOcorrencia);
    DBGrid4->SetReadOnly(true);
    // The order of the columns matters: DBGrid4CellClick looks at index 4, which is
    // DESCRICAO_OCORRENCIA, so a column inserted before it would move the click to another field.
    // Titles are decoded as UTF-8 because they carry accents; the field names are plain ASCII.
    for (auto [campo, titulo, largura] : {std::tuple{"ID_HISTORICO_OCORRENCIA", "Id", 60},
                                          {"DATA", "Data", 85},
                                          {"USUARIO", "Usuário", 90},
                                          {"ID_OCORRENCIA_PAGAR", "Ocorrência", 75},
                                          {"DESCRICAO_OCORRENCIA", "Descrição", 220},
                                          {"COMPLEMENTO", "Complemento", 160},
                                          {"OBSERVACAO_MOSTRAR", "Observação", 300}})
        DBGrid4->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    DBGrid4->horizontalHeader()->setStretchLastSection(true);
    DBGrid4->OnCellClick = [this](TColumn& c) { DBGrid4CellClick(c); };
    // The key texts given to the menu entries are matched by the page shortcuts registered below,
    // which press the buttons.
    ui::Menu(PopupMenu4, DBGrid4, u"PopupMenu4"_s,
             {ui::MenuEntry(Adiciona2, u"Adiciona2"_s, u"Adiciona"_s, u"Ins"_s).OnClick(&C::Adiciona2Click),
              ui::MenuEntry(Exclui2, u"Exclui2"_s, u"Exclui"_s, u"Ctrl+Del"_s).OnClick(&C::Exclui2Click)});
    atalhoDaAba(TabSheet5, QKeySequence(Qt::Key_Insert), b_add_ocorrencia);
    atalhoDaAba(TabSheet5, QKeySequence(Qt::CTRL | Qt::Key_Delete), b_del_ocorrencia);
}

// Wires the attachment list so that a posted row is sent at once: AfterInsert fills the keys,
// BeforePost demands a file name and a description, and AfterPost applies the row and then stores
// the file itself.
void TF_Titulo_Pagar_Detalhe::buildAnexos()
{
    using C = TF_Titulo_Pagar_Detalhe;
    Q_TituloPagarAnexos = consultaDaAba(this, u"Q_TituloPagarAnexos"_s, kAnexosDoTitulo);
    Q_TituloPagarAnexos->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetDataType(db::ftFloat);
    UPD_TituloPagarAnexos = std::make_unique<db::TUpdateSQL>();
    // ARQUIVO is not among the columns: the row has to exist first, and
    // Q_TituloPagarAnexosAfterPost then updates it with the file's bytes.
    UPD_TituloPagarAnexos->InsertSQL = {QStringLiteral(
        R"(INSERT /*PRG #4044*/ INTO NIMBO_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR,
  DESCRICAO, NOME_ARQUIVO)
VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO))")};
    // The row is located by the key as it was read. The statement does not touch ARQUIVO, so
    // changing just the description keeps the stored file.
    UPD_TituloPagarAnexos->ModifySQL = {QStringLiteral(
        R"(UPDATE /*PRG #4044*/ NIMBO_FIN.TITULO_PAGAR_ANEXOS SET ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS,
  SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO
 WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS)")};
    UPD_TituloPagarAnexos->DeleteSQL = {QStringLiteral(
        R"(DELETE /*PRG #4044*/ FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS)")};
    // Posts stay in memory until applied. AfterPost does that for inserts and edits, but a delete
    // raises no AfterPost, so B_ExcluiAnexosClick has to apply its own change.
    Q_TituloPagarAnexos->CachedUpdates = true;
    Q_TituloPagarAnexos->UpdateObject = UPD_TituloPagarAnexos.get();
    Q_TituloPagarAnexos->AfterOpen = [this](db::TDataSet& d) { Q_TituloPagarAnexosAfterOpen(d); };
    Q_TituloPagarAnexos->AfterInsert = [this](db::TDataSet& d) { Q_TituloPagarAnexosAfterInsert(d); };
    Q_TituloPagarAnexos->BeforePost = [this](db::TDataSet& d) { Q_TituloPagarAnexosBeforePost(d); };
    Q_TituloPagarAnexos->AfterPost = [this](db::TDataSet& d) { Q_TituloPagarAnexosAfterPost(d); };
    DS_TituloPagarAnexos = fonteDaAba(this, u"DS_TituloPagarAnexos"_s, Q_TituloPagarAnexos);

    ui::Lay(tabAnexos, ui::Column({
                           ui::Row({UI_MAKE(B_AdicionaAnexos, u"&Adiciona"_s)
                                        .Hint(u"Adiciona Anexo"_s)
                                        .OnClick(&C::B_AdicionaAnexosClick),
                                    UI_MAKE(B_ModificaAnexos, u"&Modifica"_s)
                                        .Hint(u"Modifica Anexo"_s)
                                        .OnClick(&C::B_ModificaAnexosClick),
                                    UI_MAKE(B_ExcluiAnexos, u"E&xclui"_s)
                                        .Hint(u"Exclui Anexo"_s)
                                        .OnClick(&C::B_ExcluiAnexosClick),
                                    ui::Stretch()}),
                           UI_MAKE(cxGridAnexos).Stretch(1),
                       }));
    cxGridAnexosDBTV = new TcxGridDBTableView(cxGridAnexos, u"cxGridAnexosDBTV"_s);
    TcxGridDBTableView* v = cxGridAnexosDBTV;
    v->SetDataSource(DS_TituloPagarAnexos);
    // With in-place editing, inserting and deleting off, changes come through the buttons, which
    // first save a new title that has no row yet.
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->CreateColumn(u"cxGridAnexosDBTVDESCRICAO"_s, u"DESCRICAO"_s, u"Descrição"_s, 380);
    TcxGridDBColumn& arquivo =
        v->CreateColumn(u"cxGridAnexosDBTVNOME_ARQUIVO"_s, u"NOME_ARQUIVO"_s, u"Arquivo"_s, 300);
    // The cell shows a button that opens the attached file. The handler ignores its arguments and
    // works on the current row of Q_TituloPagarAnexos.
    arquivo.Properties = TcxProperties::ButtonEdit;
    arquivo.OnButtonClick = [this](TcxGridDBColumn&, int) {
        cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(this);
    };
    v->OnDblClick = [this](QObject* s) { cxGridAnexosDBTVDblClick(s); };
    // Each entry is tied to its button with Clicks instead of having a handler of its own, so the
    // rules live in one place, the button's click method.
    ui::Menu(
        PopupMenuAnexos, v, u"PopupMenuAnexos"_s,
        {ui::MenuEntry(AdicionaAnexo1, u"AdicionaAnexo1"_s, u"&Adiciona"_s, u"Ins"_s)
             .Clicks(B_AdicionaAnexos),
         ui::MenuEntry(ModificaAnexo1, u"ModificaAnexo1"_s, u"&Modifica"_s, u"Alt+Enter"_s)
             .Clicks(B_ModificaAnexos),
         ui::MenuEntry(ExcluiAnexo1, u"ExcluiAnexo1"_s, u"&Exclui"_s, u"Ctrl+Del"_s).Clicks(B_ExcluiAnexos)});
    atalhoDaAba(tabAnexos, QKeySequence(Qt::Key_Insert), B_AdicionaAnexos);
    atalhoDaAba(tabAnexos, QKeySequence(Qt::ALT | Qt::Key_Return), B_ModificaAnexos);
    atalhoDaAba(tabAnexos, QKeySequence(Qt::CTRL | Qt::Key_Delete), B_ExcluiAnexos);
    // the file cell's button from the keyboard
    auto* abre = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), v);
    // This shortcut needs the focus on the view itself, narrower than the page shortcuts above,
    // because it acts on the grid's current row.
    abre->setContext(Qt::WidgetShortcut);
    connect(abre, &QShortcut::activated, this,
            [this] { Guard(this, [this] { cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(this); }); });
    // The enabled state of the buttons is worked out again whenever the attachments page comes to
    // the front, since the title may have changed state while another page was shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == tabAnexos) Guard(this, [this] { tabAnexosShow(tabAnexos); });
    });
}

// Prepares three read-only queries: the invoices tied to the title, the totals of an advance, and
// the payables settled with that advance. The last two sit in panels that ReabreAbas shows only
// for titles of origin 'A'.
void TF_Titulo_Pagar_Detalhe::buildNotaEntrada()
{
    using C = TF_Titulo_Pagar_Detalhe;
    // The three parts of the union exclude one another. The first takes the title's own invoice
    // when that invoice has no instalments, the second takes invoices reached through instalments,
    // and the third serves titles that pay a cattle settlement, which the first two reject. That
    // is why UNION ALL does not list one invoice through two parts.
    Q_NotaEntrada = consultaDaAba(this, u"Q_NotaEntrada"_s, kNotasEntradaDoTitulo);
    Q_NotaEntrada->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetDataType(db::ftFloat);
    // The title key is bound in this hook at each open, so a plain Close and Open is enough to
    // reload the invoices.
    Q_NotaEntrada->BeforeOpen = [this](db::TDataSet& d) { Q_NotaEntradaBeforeOpen(d); };
    Q_NotaEntrada->AfterOpen = [this](db::TDataSet& d) { Q_NotaEntradaAfterOpen(d); };
    Q_NotaEntrada->AfterScroll = [this](db::TDataSet& d) { Q_NotaEntradaAfterScroll(d); };
    DS_NotaEntrada = fonteDaAba(this, u"DS_NotaEntrada"_s, Q_NotaEntrada);
    // QString::arg replaces every %1 with the same condition, so the branches that carry it agree
    // on what a valid advance is. For example, a title of 1000 with instalments of 300 and 200 and
    // nothing received gives 500 compensated and a balance of 500. If the company's advance
    // occurrence is also on the title, its branch adds the remaining 1000 - 500 = 500, and the
    // balance becomes 0.
    Q_Total =
        consultaDaAba(this, u"Q_Total"_s, kTotalAdiantamento.arg(QString::fromLatin1(kAdiantamentoValido)));
    Q_Total->ParamByName(u"CHAVE"_s).SetDataType(db::ftFloat);
    Q_Total->AfterOpen = [this](db::TDataSet& d) { Q_TotalAfterOpen(d); };
    DS_Total = fonteDaAba(this, u"DS_Total"_s, Q_Total);
    // Bound to the same key as the totals, but a separate query: it lists the single payments that
    // one branch of the total adds up.
    Q_TipoBaixa = consultaDaAba(this, u"Q_TipoBaixa"_s, kTipoBaixaAdiantamento);
    Q_TipoBaixa->ParamByName(u"CHAVE"_s).SetDataType(db::ftFloat);
    Q_TipoBaixa->AfterOpen = [this](db::TDataSet& d) { Q_TipoBaixaAfterOpen(d); };
    DS_TipoBaixa = fonteDaAba(this, u"DS_TipoBaixa"_s, Q_TipoBaixa);

    // Gives the four total fields one look. They are aligned to the right so that the amounts read
    // as numbers, with a minimum width that keeps the row steady as values change.
    auto total = [](TDBText& t) {
        t.setMinimumWidth(110);
        t.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t.setFrameShape(QFrame::StyledPanel);
    };
    // The page stacks the buttons, the invoice grid, the compensation totals and the settlement
    // list, sharing spare height two to one between the two grids. The attachments button starts
    // disabled and is switched on by the invoice query's hooks once there is a row to act on.
    ui::Lay(TabSheet6,
            ui::Column({
                ui::Row({UI_MAKE(SpeedButton6, u"&Vencimentos"_s)
                             .Hint(u"Títulos da Nota de Entrada"_s)
                             .OnClick(&C::SpeedButton6Click),
                         UI_MAKE(B_AnexosNotaEntrada, u" &Anexos"_s)
                             .Hint(u"Anexos da Nota de Entrada"_s)
                             .Enabled(false)
                             .OnClick(&C::B_AnexosNotaEntradaClick),
                         ui::Stretch()}),
                UI_MAKE(cxGrid2).Stretch(2),
                UI_MAKE(pCompensacao)
                    .Holds(ui::Row(
                        {ui::Text(u"Valor Título"_s),
                         UI_MAKE(DBText_ValorAdiantamento).Data(DS_Total, u"VALOR_ADIANTAMENTO"_s).Set(total),
                         ui::Gap(12), ui::Text(u"Compensado"_s),
                         UI_MAKE(DBText_Compensado).Data(DS_Total, u"T_COMPENSADO"_s).Set(total), ui::Gap(12),
                         ui::Text(u"Ressarcido"_s),
                         UI_MAKE(DBText_Ressarcido).Data(DS_Total, u"T_RESARCIDO"_s).Set(total), ui::Gap(12),
                         ui::Text(u"Saldo"_s), UI_MAKE(DBText_Saldo).Data(DS_Total, u"SALDO"_s).Set(total),
                         ui::Stretch()})),
                UI_MAKE(gbTipoBaixa, u"Tipo Baixa"_s)
                    .Stretch(1)
                    .Holds(ui::Column({UI_MAKE(DBGrid_TipoBaixa).Stretch(1)})),
            }));
    cxGrid2DBTableView1 = new TcxGridDBTableView(cxGrid2, u"cxGrid2DBTableView1"_s);
    TcxGridDBTableView* v = cxGrid2DBTableView1;
    // The view's current row is the current record of Q_NotaEntrada, from which the Vencimentos
    // and Anexos buttons take their invoice key.
    v->SetDataSource(DS_NotaEntrada);
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    // Each column's object name is the view's name followed by the field name, for example
    // cxGrid2DBTableView1SERIE, so the names stay unique within the form.
    for (auto [campo, titulo, largura] : {std::tuple{"NOTA_ENTRADA", "Nota Entrada", 90},
                                          {"ESPECIE", "Espécie", 60},
                                          {"SERIE", "Série", 45},
                                          {"DATA_ENTRADA", "Data Entrada", 85},
                                          {"DATA_EMISSAO", "Data Emissão", 85},
                                          {"DESC_CATEGORIA", "Categoria", 170},
                                          {"VALOR_TOTAL", "Valor Total", 100},
                                          {"VALOR_PAGO", "Valor Pago", 100},
                                          {"ADIANTAMENTO", "Valor Adiantamento", 120},
                                          {"ORDEM_COMPRA", "Ordem Compra", 160}})
        v->CreateColumn(u"cxGrid2DBTableView1"_s + QString::fromLatin1(campo), QString::fromLatin1(campo),
                        QString::fromUtf8(titulo), largura);
    v->OnDblClick = [this](QObject* s) { cxGridAnexosDBTVDblClick(s); };
    ui::Menu(PopupMenuNota, v, u"PopupMenuNota"_s,
             {ui::MenuEntry(Vencimentos1, u"Vencimentos1"_s, u"&Vencimentos"_s, u"Alt+V"_s)
                  .OnClick(&C::Vencimentos1Click)});
    // The grid is for reading: the payments come from a join with no update object, and nothing
    // here writes them.
    DBGrid_TipoBaixa->SetDataSource(DS_TipoBaixa);
    DBGrid_TipoBaixa->SetReadOnly(true);
    for (auto [campo, titulo, largura] : {std::tuple{"SEQUENCIAL_TITULO_PAGAR", "Chave", 70},
                                          {"NUMERO_TITULO", "Número", 110},
                                          {"RAZAO_SOCIAL", "Fornecedor", 260},
                                          {"DATA_BAIXA", "Data Baixa", 85},
                                          {"VALOR_PAGO", "Valor Pago", 100}})
        DBGrid_TipoBaixa->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    DBGrid_TipoBaixa->OnDblClick = [this](QObject* s) { cxGridAnexosDBTVDblClick(s); };
}

// Reloads all the pages for the title that is current now. It reads the key and the origin from
// the title dataset, so it has to be called after that dataset is on the wanted record.
void TF_Titulo_Pagar_Detalhe::ReabreAbas()
{
    // Read once, so that the queries given this key as a parameter all use the same value.
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    ReabreConsulta(*Q_HistoricoOcorrencia, {{u"sequencial_titulo_pagar"_s, chave}});
    ReabreConsulta(*Q_TituloPagarAnexos, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
    // No parameter is passed here because Q_NotaEntradaBeforeOpen binds the key while the query
    // opens.
    Q_NotaEntrada->Close();
    Q_NotaEntrada->Open();
    // Origin 'A' marks an advance. For other origins both compensation panels are hidden and the
    // totals query is closed, so no figures from a title shown earlier remain behind them.
    const bool adiantamento = Campo(u"ORIGEM"_s).AsString() == u"A"_s;
    pCompensacao->SetVisible(adiantamento);
    gbTipoBaixa->SetVisible(adiantamento);
    if (adiantamento)
        ReabreTotal(chave);
    else
        Q_Total->Close();
    // the kinds of settlement of the payable, which an advance's compensation group shows
    ReabreConsulta(*Q_TipoBaixa, {{u"CHAVE"_s, chave}});
}

// ---- occurrences ---------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::SalvaTituloSeAberto(bool tambemInsercao)
{
    // The state decides whether the title has changes to save before a detail row is touched. A
    // title that is merely being browsed is left alone.
    const db::TDataSetState s = Titulo().State();
    // An edited title is saved only while it has no settlement date, and a new one only when the
    // caller asks for it. For example, with tambemInsercao false a title in dsInsert is skipped,
    // while one in dsEdit with DATA_BAIXA null is saved.
    if ((s == db::dsEdit && Campo(u"DATA_BAIXA"_s).IsNull()) || (tambemInsercao && s == db::dsInsert))
        GravaTituloAntesDaLinha();
}

// The steps depend on their order. The title is saved first because the occurrence row carries its
// key, the dialog then adds the row, the title is read back with what the occurrence changed, and
// the form returns to editing before the list is reloaded.
void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick(QObject*)
{
    if (!b_add_ocorrencia->Enabled()) return;
    SalvaTituloSeAberto(true);
    ocorrencia_->NovoRegistro(*Q_HistoricoOcorrencia);
    // Runs whatever the dialog's outcome, since its result is not looked at; after a cancelled
    // dialog the title is simply read back from the database.
    AtualizaTituloOcorrencia();
    // AtualizaTituloOcorrencia posts the title, which ends its edit state, so editing has to be
    // started again for the user to continue.
    PoeEmEdicao();
    ReabreConsulta(*Q_HistoricoOcorrencia,
                   {{u"sequencial_titulo_pagar"_s, Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()}});
}

void TF_Titulo_Pagar_Detalhe::Adiciona2Click(QObject* Sender)
{
    if (b_add_ocorrencia->Enabled()) b_add_ocorrenciaClick(Sender);
}

// The menu entry follows the button's enabled state, so a delete that is blocked on the page is
// blocked here too.
void TF_Titulo_Pagar_Detalhe::Exclui2Click(QObject* Sender)
{
    if (b_del_ocorrencia->Enabled()) b_del_ocorrenciaClick(Sender);
}

// Deletes the current occurrence after a chain of checks: the user's general right, the right on
// this kind, and the link to a logistics occurrence. Q_HistoricoOcorrenciaBeforeDelete adds the
// checks on automatic rows and on deletion order when the dataset deletes.
void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick(QObject*)
{
    if (!b_del_ocorrencia->Enabled() || !Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty())
        return;
    // One row answers two questions about the connected database user: the employee's general flag
    // for deleting occurrences, and the package's permission for this kind. Both must be nonzero.
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG #4044*/ PERMITE_EXCLUIR_OCORRENCIA,
       NIMBO_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(:ID_OCORRENCIA_PAGAR) PERMISSAO_USUARIO
  FROM NIMBO_RH.FUNCIONARIO
 WHERE USERNAME = TRIM(USER))")});
    q->ParamByName(u"ID_OCORRENCIA_PAGAR"_s)
        .SetAsFloat(Q_HistoricoOcorrencia->FieldByName(u"ID_OCORRENCIA_PAGAR"_s).AsFloat());
    q->Open();
    // No employee row for the user name counts as having no right, so an unknown user is refused
    // like one whose flag is 0.
    if (q->IsEmpty() || q->FieldByName(u"PERMITE_EXCLUIR_OCORRENCIA"_s).AsInteger() == 0) {
        MessageDlg(u"Usuário não possui permissão para excluir a Ocorrência !"_s, mtInformation, {mbOK});
        Abort();
    }
    if (q->FieldByName(u"PERMISSAO_USUARIO"_s).AsInteger() == 0) {
        MessageDlg(u"Operação não permitida! Usuário: \""_s + UsuarioBanco() +
                       u"\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!"_s,
                   mtError, {mbOK});
        Abort();
    }
    // False leaves a title in insertion alone. Here only an edited, unsettled title is saved,
    // before the refresh further down overwrites its fields with the stored ones.
    SalvaTituloSeAberto(false);
    // The value comes from an outer join and is null for an occurrence with no logistics record,
    // so the delete goes on only when there is no positive id.
    const double logistica = Q_HistoricoOcorrencia->FieldByName(u"ID_OCORRENCIA_LOGISTICA"_s).AsFloat();
    if (logistica > 0) {
        MessageDlg(u"Operação não permitida! A Ocorrência pertence a Ocorrência de Logística ("_s +
                       Q_HistoricoOcorrencia->FieldByName(u"ID_OCORRENCIA_LOGISTICA"_s).AsString() +
                       u"). Por favor, efetue a exclusão pela tela de Ocorrência de Logística."_s,
                   mtInformation, {mbOK});
        Abort();
    }
    // The setting picks the path: a nonzero value deletes and applies directly on the dataset,
    // while 0 hands the row to the dialog's own delete routine.
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        Q_HistoricoOcorrencia->Delete();
        // Without this the row would vanish from the grid but stay in the table, because Delete on
        // a cached dataset is local. CommitUpdates follows once the statement has succeeded.
        Q_HistoricoOcorrencia->ApplyUpdates();
        Q_HistoricoOcorrencia->CommitUpdates();
    } else {
        ocorrencia_->ExcluiRegistro(*Q_HistoricoOcorrencia);
    }
    // Removing an occurrence can change the title on the server just as adding one does, so its
    // fields are read back here too.
    AtualizaTituloOcorrencia();
    PoeEmEdicao();
}

// Fills what the user does not type. It runs for each insert on the dataset, also those started by
// the dialog.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert(db::TDataSet& d)
{
    // The key is taken from the database sequence at insert time, so a cancelled insert leaves a
    // gap in the numbering.
    d.FieldByName(u"ID_HISTORICO_OCORRENCIA"_s)
        .SetAsFloat(ProximaSequencia(u"nimbo_fin.sq_historico_ocorrencia"_s));
    d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    d.FieldByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
    // The server's clock is read once and used for both dates, so they cannot fall on different
    // days around midnight.
    const QDateTime agora = DataHoraServidor();
    // An empty QTime on a valid date means midnight. An occurrence made at 14:32:10 gets that day
    // at 00:00:00 in DATA, and the full time in DATA_CRIACAO.
    d.FieldByName(u"DATA"_s).SetAsDateTime(QDateTime(agora.date(), QTime()));
    // The time of day matters later: Q_HistoricoOcorrenciaBeforeDelete compares this value to find
    // the latest occurrence, and the list is sorted by it.
    d.FieldByName(u"DATA_CRIACAO"_s).SetAsDateTime(agora);
}

// Stops a row from being posted when the user has no right on the kind or the complement is empty.
// Abort leaves the dataset in its insert state, so the user can correct the row.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost(db::TDataSet& d)
{
    // The post may come from somewhere other than the dialog, so the form pointer is tested first,
    // and the field gets the focus only when it can take it.
    auto focaTipo = [] {
        if (F_Titulo_Pagar_Detalhe_Ocorrencia && F_Titulo_Pagar_Detalhe_Ocorrencia->DBEdit1->CanFocus())
            F_Titulo_Pagar_Detalhe_Ocorrencia->DBEdit1->SetFocus();
    };
    const TTipoOcorrencia t = LeTipoOcorrencia(d.FieldByName(u"ID_OCORRENCIA_PAGAR"_s).Value());
    // A kind that is not found passes this check; the refusal is for one that exists and whose
    // permission is 0.
    if (t.existe && t.permissao_usuario == 0) {
        MessageDlg(SemPermissaoOcorrencia(t.descricao), mtError, {mbOK});
        focaTipo();
        Abort();
    }
    if (d.FieldByName(u"COMPLEMENTO"_s).AsString().isEmpty()) {
        MessageDlg(u"Por Favor informe o Complemento!"_s, mtWarning, {mbOK});
        focaTipo();
        Abort();
    }
}

// Guards each delete on the occurrence dataset, whichever path started it. Returning normally lets
// the delete go on; Abort cancels it.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete(db::TDataSet& d)
{
    // All three signs are needed for a row to count as generated by the fixed due-day rule: an
    // entry invoice, origin 'A' and an observation that begins with (CVF). An observation typed
    // with that prefix on a row without an invoice does not block the delete.
    if (!d.FieldByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).IsNull() &&
        d.FieldByName(u"ORIGEM"_s).AsString() == u"A"_s &&
        d.FieldByName(u"OBSERVACAO"_s).AsString().startsWith(u"(CVF)"_s)) {
        MessageDlg(u"Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
                   u"Vencimento em dias Fixo. Por favor verifique."_s,
                   mtError, {mbOK});
        Abort();
    }
    const QVariant atualiza =
        BuscaCampo(u"NIMBO_FIN.OCORRENCIA_PAGAR"_s, u"ATUALIZA_TITULO"_s, u"ID_OCORRENCIA_PAGAR"_s, QString(),
                   d.FieldByName(u"ID_OCORRENCIA_PAGAR"_s).AsFloat());
    // The order rule matters just for kinds that change the title. A null or missing setting
    // converts to 0, so such rows leave here and may be deleted in any order.
    if (atualiza.toInt() != 1) return;
    // Finds the creation time of the newest title-changing occurrence. Kinds that do not update
    // the title are filtered out, so a later plain note does not block an older one that did.
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG #4044*/ MAX(H.DATA_CRIACAO) DATA_CRIACAO
  FROM NIMBO_FIN.HISTORICO_OCORRENCIA H, NIMBO_FIN.OCORRENCIA_PAGAR O
 WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR
   AND O.ATUALIZA_TITULO = 1
   AND H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)")});
    q->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s)
        .SetAsFloat(d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    q->Open();
    if (q->IsEmpty() || q->FieldByName(u"DATA_CRIACAO"_s).IsNull()) return;
    // The row must be that newest one. With title-changing occurrences made at 10:00 and 11:00,
    // deleting the first finds 11:00 against 10:00 and is refused; once the 11:00 row is gone, the
    // maximum is 10:00 and the delete passes.
    if (!mesmoInstanteOcorrencia(q->FieldByName(u"DATA_CRIACAO"_s).AsDateTime(),
                                 d.FieldByName(u"DATA_CRIACAO"_s).AsDateTime())) {
        MessageDlg(u"Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
                   u"titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada "
                   u"deverá ser a primeira a ser excluída."_s,
                   mtError, {mbOK});
        Abort();
    }
}

// Brings the title dataset into line with the stored row after an occurrence. It copies the values
// in, posts them under a substitute statement so that the title is not updated again, and finally
// locks the fields and hides the invoice page.
void TF_Titulo_Pagar_Detalhe::AtualizaTituloOcorrencia()
{
    db::TQuery& t = Titulo();
    db::TUpdateSQL* atualizacao = t.UpdateObject;
    // Kept as a copy, because the update object is shared with the normal saving of the title and
    // must get its real statement back.
    const QStringList modifica = atualizacao ? atualizacao->ModifySQL : QStringList();
    // Called on success and on failure alike. It also reloads the cost lines, so that they are
    // shown for the title as it is stored.
    auto restaura = [&] {
        if (atualizacao) atualizacao->ModifySQL = modifica;
        ReabreConsulta(*Q_Custo_Titulo_Pagar,
                       {{u"SEQUENCIAL_TITULO_PAGAR"_s, Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()}});
    };
    try {
        std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{kTituloAtualizado});
        q->ParamByName(u"sequencial_titulo_pagar"_s)
            .SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
        q->Open();
        // The query joins the title's kind, so no row comes back when either is missing; the title
        // fields are then left as they were.
        if (!q->IsEmpty()) {
            // Field values can be set only while the dataset is being edited, so this has to come
            // before the copy loop.
            PoeEmEdicao();
            // the row the server changed, taken into the cache as it is: nothing of the payable is
            // written again, the one statement run is a harmless insert into the scratch table
            if (atualizacao)
                atualizacao->ModifySQL = {u"INSERT INTO nimbo.clausula_in(numero)VALUES(NULL)"_s};
            for (int i = 0; i < q->FieldCount(); ++i) {
                db::TField& origem = q->Fields(i);
                // Matching by name lets the two queries differ in columns and order: a column that
                // the title dataset lacks, for which FindField returns null, is skipped.
                if (db::TField* destino = t.FindField(origem.FieldName())) destino->SetValue(origem.Value());
            }
            t.Post();
            // Post leaves the changes pending, ApplyUpdates runs the substitute insert, and
            // CommitUpdates marks the copied values as the unchanged state, so a later save does
            // not treat them as edits.
            t.ApplyUpdates();
            t.CommitUpdates();
        }
    } catch (...) {
        // Putting the statement back before the error goes on is essential: otherwise the next
        // save of the title would run the scratch insert and the user's changes would not be
        // stored.
        restaura();
        throw;
    }
    restaura();
    // With an occurrence handled, the title's main data such as origin, company, kind, dates,
    // value and supplier can no longer be typed over on the form.
    Habilita({RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1, DBDateEdit2, DBDateEdit3, DBEdit4,
              b_indice, DBEdit7, DBEdit2, b_Fornecedor},
             false);
    Label32->SetVisible(false);
    TabSheet6->SetTabVisible(false);
}

// Opens the observation in a small window when the description cell is clicked.
void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(TColumn& Column)
{
    // The clicked column is compared by field name with the fifth one, DESCRICAO_OCORRENCIA in the
    // order set by buildOcorrencias. Clicks on other columns, or on an empty list, do nothing.
    if (DBGrid4->Columns(4).FieldName != Column.FieldName || !Q_HistoricoOcorrencia->Active() ||
        Q_HistoricoOcorrencia->IsEmpty())
        return;
    // This is the shortened text of the list query, so the window shows at most the first 250
    // characters of the observation.
    const QString texto = Q_HistoricoOcorrencia->FieldByName(u"OBSERVACAO_MOSTRAR"_s).AsString();
    if (texto.isEmpty()) return;
    // Created with no owner, so it has to be released by hand after the modal loop ends.
    auto* f = Create<TF_Titulo_Pagar_Ocorrencia>(nullptr);
    f->mObservacao->AddLine(texto);
    f->ShowModal();
    f->Free();
}

// ---- attachments ---------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick(QObject*)
{
    // When the button is off or the form is not editing, no row is added, but the lines after this
    // block still return the form to editing and reload the list.
    if (B_AdicionaAnexos->Enabled() && Editando()) {
        // An attachment stores the title's key, so a title still in insertion is written first.
        if (Titulo().State() == db::dsInsert) GravaTituloAntesDaLinha();
        if (lista_.Devolucao().utiliza_devolucao != 0) {
            // Insert fires the hook that fills both keys before the dialog appears; posting from
            // the dialog then validates and stores the row.
            Q_TituloPagarAnexos->Insert();
            anexo_->ShowModal();
        } else {
            anexo_->NovoRegistro(*Q_TituloPagarAnexos);
        }
    }
    PoeEmEdicao();
    // Reloading replaces the local rows with what the table holds, and its AfterOpen hook sets the
    // Modifica and Exclui buttons again.
    ReabreConsulta(*Q_TituloPagarAnexos,
                   {{u"SEQUENCIAL_TITULO_PAGAR"_s, Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()}});
}

// Unlike adding, this does not test whether the form is editing; it needs only an enabled button
// and a current row. The list is not reloaded, as AfterPost has already sent the change.
void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick(QObject*)
{
    if (!B_ModificaAnexos->Enabled() || Q_TituloPagarAnexos->IsEmpty()) return;
    if (Titulo().State() == db::dsInsert) GravaTituloAntesDaLinha();
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        Q_TituloPagarAnexos->Edit();
        anexo_->ShowModal();
    } else {
        anexo_->AlteraRegistro(*Q_TituloPagarAnexos);
    }
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVDblClick(QObject* Sender)
{
    B_ModificaAnexosClick(Sender);
}

// Deletes the current attachment directly or through the dialog, by the same setting as adding,
// and then reloads the list.
void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick(QObject*)
{
    if (!B_ExcluiAnexos->Enabled() || Q_TituloPagarAnexos->IsEmpty()) return;
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        Q_TituloPagarAnexos->Delete();
        // Needed here because the hook that applies inserts and edits is AfterPost, which a delete
        // does not raise.
        Q_TituloPagarAnexos->ApplyUpdates();
        Q_TituloPagarAnexos->CommitUpdates();
    } else {
        anexo_->ExcluiRegistro(*Q_TituloPagarAnexos, true);
    }
    ReabreConsulta(*Q_TituloPagarAnexos,
                   {{u"SEQUENCIAL_TITULO_PAGAR"_s, Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()}});
}

// Changing and deleting need a row, so both buttons follow whether the query returned any. The add
// button is not affected.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterOpen(db::TDataSet& d)
{
    const bool tem = !d.IsEmpty();
    B_ModificaAnexos->SetEnabled(tem);
    B_ExcluiAnexos->SetEnabled(tem);
}

// Repeats the button rule when the page is shown, but also copes with a query that is not open,
// which counts as having no rows.
void TF_Titulo_Pagar_Detalhe::tabAnexosShow(QObject*)
{
    B_AdicionaAnexos->SetEnabled(true);
    const bool tem = Q_TituloPagarAnexos->Active() && !Q_TituloPagarAnexos->IsEmpty();
    B_ModificaAnexos->SetEnabled(tem);
    B_ExcluiAnexos->SetEnabled(tem);
}

// Both keys are set as soon as the row is created, so AfterPost can later use the id to find the
// same row for the file.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert(db::TDataSet& d)
{
    d.FieldByName(u"ID_TITULO_PAGAR_ANEXOS"_s)
        .SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_TITULO_PAGAR_ANEXOS"_s));
    d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
}

// Text made of spaces alone counts as empty in both checks. The file is checked before the
// description, so with both missing the user hears about the file first.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost(db::TDataSet& d)
{
    if (d.FieldByName(u"NOME_ARQUIVO"_s).AsString().trimmed().isEmpty()) {
        MessageDlg(u"OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."_s,
                   mtError, {mbOK});
        Abort();
    }
    if (d.FieldByName(u"DESCRICAO"_s).AsString().trimmed().isEmpty()) {
        MessageDlg(
            u"OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."_s,
            mtError, {mbOK});
        Abort();
    }
}

// Stores a posted attachment in two steps: first the row through the cached update, then the
// file's bytes through a separate UPDATE by id. The order cannot be swapped, since for a new row
// that UPDATE would match nothing.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterPost(db::TDataSet& d)
{
    // written at once, and only once: the dialog's save finds nothing left to apply
    Q_TituloPagarAnexos->ApplyUpdates();
    Q_TituloPagarAnexos->CommitUpdates();
    // An empty path means no file was chosen in this round, as when just the description changed,
    // and the stored content is kept.
    if (!anexo_ || anexo_->arquivoAnexado.isEmpty()) return;
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(UPDATE NIMBO_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :ARQUIVO WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS)")});
    q->ParamByName(u"ARQUIVO"_s).LoadFromFile(anexo_->arquivoAnexado, db::ftBlob);
    q->ParamByName(u"ID_TITULO_PAGAR_ANEXOS"_s)
        .SetAsFloat(d.FieldByName(u"ID_TITULO_PAGAR_ANEXOS"_s).AsFloat());
    q->ExecSQL();
    // Cleared only after the UPDATE succeeded. If the path stayed, the next post, perhaps for
    // another row, would store this same file again.
    anexo_->arquivoAnexado.clear();
}

// Fetches the current row's file from the database and passes it with its name to anexos::Abre,
// whose text is returned. The result is empty when there is no current row or it no longer exists
// in the table.
QString TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject*)
{
    if (!Q_TituloPagarAnexos->Active() || Q_TituloPagarAnexos->IsEmpty()) return {};
    // The name is read again together with the content, so both come from the same stored row and
    // not from the list, which may be older.
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG #4044*/ NOME_ARQUIVO, ARQUIVO FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS
 WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS)")});
    q->ParamByName(u"ID_TITULO_PAGAR_ANEXOS"_s)
        .SetAsFloat(Q_TituloPagarAnexos->FieldByName(u"ID_TITULO_PAGAR_ANEXOS"_s).AsFloat());
    q->Open();
    if (q->IsEmpty()) return {};
    return anexos::Abre(q->FieldByName(u"NOME_ARQUIVO"_s).AsString(), q->FieldByName(u"ARQUIVO"_s));
}

// ---- entry invoices and compensation ------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaBeforeOpen(db::TDataSet&)
{
    // Taken from the title dataset at the moment of opening, so the invoices follow the title that
    // is current then.
    Q_NotaEntrada->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s)
        .SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
}

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaAfterOpen(db::TDataSet& d)
{
    // The comma in the mask asks for thousands separators and the zeros keep two decimals, so
    // 1234.5 shows as 1,234.50 in a locale with those separators and zero shows as 0.00.
    for (const char* c : {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"})
        d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    d.FieldByName(u"DATA_ENTRADA"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
    d.FieldByName(u"DATA_EMISSAO"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
    B_AnexosNotaEntrada->SetEnabled(!d.IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaAfterScroll(db::TDataSet& d)
{
    // Opening and moving both set the button. The test for an active query covers a scroll notice
    // that comes while it is closed.
    B_AnexosNotaEntrada->SetEnabled(d.Active() && !d.IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::Q_TotalAfterOpen(db::TDataSet& d)
{
    // These are the four columns shown in the compensation panel; the format reaches the
    // data-bound labels through their fields.
    for (const char* c : {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO"})
        d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"##,###,##0.00"_s);
}

void TF_Titulo_Pagar_Detalhe::Q_TipoBaixaAfterOpen(db::TDataSet& d)
{
    d.FieldByName(u"VALOR_PAGO"_s).SetDisplayFormat(u",0.00"_s);
}

// Opens the instalments of the selected invoice in a modal form owned by this one.
void TF_Titulo_Pagar_Detalhe::SpeedButton6Click(QObject*)
{
    if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
    const qint64 nota = Q_NotaEntrada->FieldByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).AsInteger();
    // Invoice keys start at 1 here, so a null or zero key ends the action before a form is
    // created.
    if (nota < 1) return;
    auto* f = Create<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(this);
    // Set before ShowModal, so the form knows its invoice by the time it appears.
    f->pb_Sequencial_Nota_Entrada = int(nota);
    try {
        f->ShowModal();
    } catch (...) {
        // The form is released on the error path as well, and the error then travels on to the
        // caller.
        f->Free();
        throw;
    }
    f->Free();
}

void TF_Titulo_Pagar_Detalhe::Vencimentos1Click(QObject* Sender)
{
    if (SpeedButton6->Enabled()) SpeedButton6Click(Sender);
}

// Loads the invoice's attachments first and shows the form only if there are any; otherwise the
// user gets a warning and the form is released unseen.
void TF_Titulo_Pagar_Detalhe::B_AnexosNotaEntradaClick(QObject*)
{
    if (!B_AnexosNotaEntrada->Enabled() || !Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
    auto* f = Create<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(this);
    try {
        // The query is closed before its parameter changes, so the Open below runs it again for
        // the selected invoice.
        f->Q_NotaEntradaAnexos->Close();
        f->Q_NotaEntradaAnexos->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s)
            .SetAsInteger(Q_NotaEntrada->FieldByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).AsInteger());
        f->Q_NotaEntradaAnexos->Open();
        if (!f->Q_NotaEntradaAnexos->IsEmpty())
            f->ShowModal();
        else
            MessageDlg(u"ATENÇÃO! A Nota Fiscal selecionada não possue anexos."_s, mtWarning, {mbOK});
    } catch (...) {
        f->Free();
        throw;
    }
    f->Free();
}
