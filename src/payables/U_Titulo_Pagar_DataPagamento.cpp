/*
 * Prints receipts for payables, in one of six layouts chosen by a configuration value, and serves
 * as the dialog that asks for the payment date where the layout needs one. Imprime drives it: it
 * stores the chosen title keys in NIMBO.CLAUSULA_IN under key 0, opens the company, asks the date
 * for layouts C and D, opens the receipt query and hands the matching report to the preview or the
 * printer. The statements find their titles through those stored keys, so the keys must be written
 * before a query opens. While a report runs, the BeforePrint handler of its detail band reads the
 * current row, reopens the payment queries that layout needs and fills the copies on the page.
 * Layouts B to F work on one row of Q_Recibo per payee, layout A on one row of Q_Recibo_layoutA
 * per title.
 */
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"

#include "platform/db/Clock.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/reports/MolduraRelatorio.h"
#include "src/reports/U_Preview.h"

using namespace vcl;
using namespace rpt;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

namespace recibo {

namespace {

// A payee column: the title's client when it has one, else its supplier.
QString porFavorecido(const char* cliente, const char* fornecedor)
{
    // When a title carries both codes the client wins. Both arguments are pasted into the
    // statement as SQL expressions, so they must be fixed text from this code and never user
    // input.
    return u"CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN %1 ELSE %2 END"_s.arg(
        QString::fromLatin1(cliente), QString::fromLatin1(fornecedor));
}

// A payment (alias) of a settlement kind B, C or D of a paying type.
QString pagante(const char* alias)
{
    // EXISTS rather than a join keeps one row per payment even if TIPO_BAIXA holds several rows
    // for the same type. UltimoPagamento spells out the same conditions by hand: if the two drift
    // apart, the dialog can propose a day for which the history then has no rows.
    return uR"(%1.CODIGO_TIPO_BAIXA IN ('B', 'C', 'D')
           AND EXISTS (SELECT 1 FROM NIMBO_FIN.TIPO_BAIXA B WHERE B.TIPO = %1.CODIGO_TIPO_BAIXA AND B.PAGAR = 1))"_s
        .arg(QString::fromLatin1(alias));
}

// MIN makes the subquery yield a single value; with two descriptions for one type a plain select
// would stop the whole statement with Oracle's error for a subquery returning more than one row.
QString descricaoTipo(const char* alias)
{
    return u"(SELECT MIN(B.DESCRICAO) FROM NIMBO_FIN.TIPO_BAIXA B WHERE B.TIPO = %1.CODIGO_TIPO_BAIXA AND B.PAGAR = 1)"_s
        .arg(QString::fromLatin1(alias));
}

} // namespace

QString SqlFavorecido()
{
    // The payee's code goes out as CODIGO_FORNECEDOR even when it is a client's, and the later
    // queries are bound with that value. The column names are what the reports and favorecido look
    // up, so renaming one here blanks it there. Phone and bank columns are read for suppliers
    // alone: for a client they are NULL. The address takes its number only when there is one: 'RUA
    // A' with 10 gives 'RUA A, 10', without it 'RUA A'.
    return QStringList{
        porFavorecido("CL.TIPO_PESSOA", "FO.TIPO_PESSOA") + u" TIPO_PESSOA"_s,
        porFavorecido("T.CODIGO_CLIENTE", "T.CODIGO_FORNECEDOR") + u" CODIGO_FORNECEDOR"_s,
        porFavorecido("CL.RAZAO_SOCIAL", "FO.RAZAO_SOCIAL") + u" RAZAO_SOCIAL_FORNECEDOR"_s,
        porFavorecido("EC.ENDERECO || DECODE(EC.NUMERO, NULL, NULL, ', ' || EC.NUMERO)",
                      "EF.ENDERECO || DECODE(EF.NUMERO, NULL, NULL, ', ' || EF.NUMERO)") +
            u" ENDERECO_FORNECEDOR"_s,
        porFavorecido("EC.UF", "NVL(FO.UF, EF.UF)") + u" UF"_s,
        porFavorecido("EC.CIDADE", "NVL(FO.CIDADE, EF.CIDADE)") + u" CIDADE_FORNECEDOR"_s,
        porFavorecido("CL.CGC", "FO.CGC") + u" CNPJ"_s,
        porFavorecido("NULL", "FO.TELEFONE") + u" FONE"_s,
        porFavorecido("NULL", "FO.CODIGO_BANCO") + u" CODIGO_BANCO"_s,
        porFavorecido("NULL", "TO_CHAR(FO.CODIGO_AGENCIA) || DECODE(FO.DIGITO_AGENCIA, NULL, NULL, '-' || "
                              "FO.DIGITO_AGENCIA)") +
            u" CODIGO_AGENCIA"_s,
        porFavorecido("NULL",
                      "TO_CHAR(FO.CONTA_CORRENTE_FORNECEDOR) || DECODE(FO.DIGITO_CONTA_CORRENTE, NULL, "
                      "NULL, '-' || FO.DIGITO_CONTA_CORRENTE)") +
            u" CONTA_CORRENTE_FORNECEDOR"_s,
    }
        .join(u",\n       "_s);
}

// The tables and joins SqlFavorecido reads.
const QString kTabelasFavorecido = u"NIMBO_MAT.FORNECEDOR FO, NIMBO_FIN.CLIENTE CL, NIMBO_VEN.ENTIDADE EF, "
                                   "NIMBO_VEN.ENTIDADE EC"_s;
// The joins are outer because a title may lack a client or a supplier; with inner joins such a
// title would drop out of the receipt instead of showing the side it has.
const QString kJuncaoFavorecido = uR"(FO.CODIGO_FORNECEDOR(+) = T.CODIGO_FORNECEDOR
   AND CL.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND EF.ID_ENTIDADE(+) = FO.ID_ENTIDADE
   AND EC.ID_ENTIDADE(+) = CL.ID_ENTIDADE)"_s;

// The filter is pasted into both halves of the union, so it must be a condition on the title alias
// T, and any parameter it names has to be bound by the caller along with DATA. The first half
// reads payments of the title itself, the second payments made through an invoice.
QString SqlHistorico(const QString& filtro)
{
    // Counts the title's settlements of these kinds on any day, not just on DATA, so that the
    // wording can tell a title paid once from one paid in several parts.
    const QString qtd = uR"((SELECT COUNT(*) FROM NIMBO_FIN.PAGAMENTO_TITULO X
                 WHERE X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND X.CODIGO_TIPO_BAIXA IN ('B', 'C', 'D'))
               + (SELECT COUNT(*) FROM NIMBO_FIN.PAGAMENTO_FATURA X
                 WHERE X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND X.CODIGO_TIPO_BAIXA IN ('B', 'C', 'D')))"_s;
    // SUM OVER () repeats the grand total on each row, so the first row is enough to read it and
    // cutting the list of descriptions does not change it. Net value is value plus additions less
    // discounts: 100 + 5 - 3 = 102. LINHAS is the title's number of payment rows in the first half
    // but a constant 2 in the second, which makes LeHistorico state the amount of each invoice
    // payment. ORDEM settles the order of payments with the same title and date. The arguments are
    // replaced in one pass, so a percent mark inside the filter is not expanded again.
    return uR"(SELECT /*PRG #4044*/ H.DATA_PAGAMENTO, H.DATA_BAIXA, SUM(H.VALOR_LIQUIDO) OVER () TOTAL_VALOR_LIQUIDO,
       H.QTD_BAIXAS, H.DESCRICAO, H.LINHAS, H.CIFRA, H.VALOR_LIQUIDO, H.SEQUENCIAL_TITULO_PAGAR, H.NUMERO_TITULO,
       H.OBSERVACAO
  FROM (SELECT P.DATA DATA_PAGAMENTO, T.DATA_BAIXA,
               P.VALOR + NVL(P.ACRESCIMO1, 0) + NVL(P.ACRESCIMO2, 0) - NVL(P.DESCONTO1, 0) - NVL(P.DESCONTO2, 0) VALOR_LIQUIDO,
               %1 QTD_BAIXAS,
               %2 || CASE WHEN MB.SEQUENCIAL_MOVIMENTO IS NOT NULL
                          THEN ' Nº ' || MB.DOCUMENTO || ' do Banco ' || AG.CODIGO_BANCO || ' - ' || BC.NOME END DESCRICAO,
               (SELECT COUNT(*) FROM NIMBO_FIN.PAGAMENTO_TITULO X
                 WHERE X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) LINHAS,
               I.CIFRA, T.SEQUENCIAL_TITULO_PAGAR, 'Título No. ' || T.NUMERO_TITULO || ': ' NUMERO_TITULO,
               P.OBSERVACAO, P.SEQUENCIAL_PAGAMENTO ORDEM
          FROM NIMBO_FIN.PAGAMENTO_TITULO P, NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.MOVIMENTO_BANCARIO MB,
               NIMBO_FIN.CONTA_CORRENTE CC, NIMBO_FIN.AGENCIA AG, NIMBO_FIN.BANCO BC, NIMBO_FIN.INDICE I
         WHERE T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR
           AND MB.SEQUENCIAL_MOVIMENTO(+) = P.SEQUENCIAL_MOVIMENTO_BANCARIO
           AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = MB.SEQUENCIAL_CONTA_CORRENTE
           AND AG.SEQUENCIAL_AGENCIA(+) = CC.SEQUENCIAL_AGENCIA
           AND BC.CODIGO_BANCO(+) = AG.CODIGO_BANCO
           AND I.CODIGO_INDICE(+) = NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE)
           AND TRUNC(P.DATA) = TRUNC(:DATA)
           AND %3
           AND %4
        UNION ALL
        SELECT F.DATA, T.DATA_BAIXA, F.VALOR + NVL(F.ACRESCIMOS, 0) - NVL(F.DESCONTOS, 0), %1,
               %5 || ' Nº ' || T.NUMERO_TITULO, 2,
               (SELECT I.CIFRA FROM NIMBO_FIN.INDICE I, NIMBO.CONFIG_NIMBO CF
                 WHERE I.CODIGO_INDICE = DECODE(T.CODIGO_INDICE, CF.MOEDA_ESTRANGEIRA1, CF.MOEDA_ESTRANGEIRA1,
                                                CF.MOEDA_NACIONAL)),
               T.SEQUENCIAL_TITULO_PAGAR, 'Título No. ' || T.NUMERO_TITULO || ': ', F.OBSERVACAO,
               F.SEQUENCIAL_PAGAMENTO_FATURA
          FROM NIMBO_FIN.PAGAMENTO_FATURA F, NIMBO_FIN.TITULO_PAGAR T
         WHERE T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR
           AND TRUNC(F.DATA) = TRUNC(:DATA)
           AND %6
           AND %4) H
 ORDER BY H.SEQUENCIAL_TITULO_PAGAR, H.DATA_PAGAMENTO, H.ORDEM)"_s.arg(
        qtd, descricaoTipo("P"), pagante("P"), filtro, descricaoTipo("F"), pagante("F"));
}

} // namespace recibo

namespace {

// The %1 follows the last column directly, so whatever is put there must be empty or begin with
// its own comma, as kEmpresaFormatada does. The aliases do not match their contents: FILIAL is the
// street and number, ENDERECO the city and postal code, FAX the telephone.
const QString kEmpresa = uR"(SELECT /*PRG #4043*/ E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.UF,
       E.ENDERECO || DECODE(E.NUMERO, NULL, NULL, ', ' || E.NUMERO) FILIAL,
       E.CIDADE || '-' || E.CEP ENDERECO, E.CIDADE, E.CIDADE || ' - ' || E.UF CIDADE_UF, E.TELEFONE FAX,
       E.CGC, E.INSCRICAO_ESTADUAL%1
  FROM NIMBO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA)"_s;
const QString kEmpresaFormatada = uR"(,
       CASE WHEN E.TIPO_PESSOA = 'J' THEN NIMBO.FORMATA_CNPJ(E.CGC) ELSE NIMBO.FORMATA_CPF(E.CGC) END CGC_FORMATADO,
       NIMBO.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL, E.TIPO_PESSOA, E.UF) INSCRICAO_ESTADUAL_FORMATADO)"_s;

// The titles of key 0 of a payee.
const QString kTitulosDoFavorecido =
    uR"(T.SEQUENCIAL_TITULO_PAGAR IN (SELECT K.NUMERO FROM NIMBO.CLAUSULA_IN K WHERE K.CHAVE = 0)
           AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR)"_s;

// A title's interest, discount, abatement and daily discount as the receipts read them, over its row T.
const QString kAcrescimosDescontos =
    uR"(               GREATEST(TRUNC(SYSDATE) - TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO)), 0)
                 * NVL(T.MORA_DIARIA, 0) JUROS_MORA,
               NVL(T.VALOR_JUROS, 0) VALOR_JUROS,
               CASE WHEN T.VALOR <> NIMBO_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR)
                    THEN GREATEST(TRUNC(NVL(T.DATA_BAIXA, SYSDATE)) - TRUNC(T.DATA_VENCIMENTO), 0) * NVL(T.DESCONTO, 0)
                    ELSE 0 END DESCONTO,
               NVL(T.ABATIMENTO, 0) ABATIMENTO,
               CASE WHEN TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO)) > TRUNC(SYSDATE)
                    THEN NVL(T.DESCONTO_DIARIO, 0)
                         * (TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO)) - TRUNC(SYSDATE))
                    ELSE 0 END DESCONTO_DIARIO,
)"_s;

QString sqlRecibo()
{
    return uR"(SELECT /*PRG #4043*/ X.CODIGO_EMPRESA, SUM(X.VALOR_LIQUIDO) VALOR_LIQUIDO, X.TIPO_PESSOA,
       X.CODIGO_FORNECEDOR, X.RAZAO_SOCIAL_FORNECEDOR, X.ENDERECO_FORNECEDOR, X.UF, X.CIDADE_FORNECEDOR, X.CNPJ,
       X.FONE, X.CODIGO_BANCO, X.CODIGO_AGENCIA, X.CONTA_CORRENTE_FORNECEDOR, X.RAZAO_SOCIAL_EMPRESA,
       X.CIDADE_EMPRESA,
       CASE WHEN X.TIPO_PESSOA = 'J' THEN NIMBO.FORMATA_CNPJ(X.CNPJ) ELSE NIMBO.FORMATA_CPF(X.CNPJ) END CGC,
       SUM(X.MULTA + X.JUROS_MORA + X.VALOR_JUROS) ACRESCIMOS,
       SUM(X.DESCONTO + X.ABATIMENTO + X.DESCONTO_DIARIO) DESCONTOS,
       NIMBO_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(X.CODIGO_FORNECEDOR, CASE WHEN :TEM_DATA = 1 THEN :DATA END) NUMERO_TITULO,
       TRIM(NIMBO_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(X.CODIGO_FORNECEDOR, CASE WHEN :TEM_DATA = 1 THEN :DATA END)) EMISSAO,
       NIMBO_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(X.CODIGO_FORNECEDOR, CASE WHEN :TEM_DATA = 1 THEN :DATA END) VENCIMENTO,
       TRIM(NIMBO_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(X.CODIGO_FORNECEDOR, CASE WHEN :TEM_DATA = 1 THEN :DATA END)) OBSERVACAO,
       SUM(X.VALOR) VALOR_TOTAL,
       CASE WHEN :LISTA_VALOR_LIQUIDADO = 'S' THEN SUM(X.VALOR_LIQUIDO) ELSE SUM(X.VALOR) END VALOR_TITULO,
       X.BAIXA_LIQUIDADA, 0 SEQUENCIAL_TITULO_PAGAR
  FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.VALOR,
               NIMBO_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDO,
               CASE WHEN TRUNC(SYSDATE) > TRUNC(NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO))
                    THEN NVL(T.MULTA, 0) ELSE 0 END MULTA,
%4               CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 1 ELSE 0 END BAIXA_LIQUIDADA,
               %1,
               E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CIDADE CIDADE_EMPRESA
          FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIS.EMPRESA E, %2
         WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT K.NUMERO FROM NIMBO.CLAUSULA_IN K WHERE K.CHAVE = 0)
           AND T.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM NIMBO.EMPRESAS_PERMITIDAS P)
           AND E.CODIGO_EMPRESA = T.CODIGO_EMPRESA
           AND %3
           AND (:FILTRA_DATA = 0
                OR :TEM_DATA = 1 AND EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_TITULO P
                            WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) = TRUNC(:DATA))
                OR :TEM_DATA = 1 AND EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_FATURA F
                            WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(F.DATA) = TRUNC(:DATA)))) X
 GROUP BY X.CODIGO_EMPRESA, X.TIPO_PESSOA, X.CODIGO_FORNECEDOR, X.RAZAO_SOCIAL_FORNECEDOR, X.ENDERECO_FORNECEDOR,
       X.UF, X.CIDADE_FORNECEDOR, X.CNPJ, X.FONE, X.CODIGO_BANCO, X.CODIGO_AGENCIA, X.CONTA_CORRENTE_FORNECEDOR,
       X.RAZAO_SOCIAL_EMPRESA, X.CIDADE_EMPRESA, X.BAIXA_LIQUIDADA
 ORDER BY X.RAZAO_SOCIAL_FORNECEDOR, X.CODIGO_FORNECEDOR, X.BAIXA_LIQUIDADA)"_s.arg(
        recibo::SqlFavorecido(), recibo::kTabelasFavorecido, recibo::kJuncaoFavorecido, kAcrescimosDescontos);
}

// One row per title, without grouping, so each title prints its own receipt with its own amounts.
// It takes no parameters: the keys stored under key 0 are its whole selection, and Imprime can
// open it without a BeforeOpen handler.
QString sqlReciboLayoutA()
{
    return uR"(SELECT /*PRG #4043*/ X.*, X.MULTA + X.JUROS_MORA + X.VALOR_JUROS ACRESCIMOS,
       X.DESCONTO + X.ABATIMENTO + X.DESCONTO_DIARIO DESCONTOS,
       CASE WHEN X.TIPO_PESSOA = 'J' THEN NIMBO.FORMATA_CNPJ(X.CNPJ) ELSE NIMBO.FORMATA_CPF(X.CNPJ) END CGC
  FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.VALOR, T.NUMERO_TITULO, T.DATA_VENCIMENTO,
               NIMBO_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDO,
               CASE WHEN T.VALOR <> NIMBO_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR)
                    THEN GREATEST(TRUNC(NVL(T.DATA_BAIXA, SYSDATE)) - TRUNC(T.DATA_VENCIMENTO), 0) * NVL(T.MULTA, 0)
                    ELSE 0 END MULTA,
%4               %1,
               UPPER(E.CIDADE) CIDADE_EMPRESA, 'Recebemos de ' || UPPER(E.RAZAO_SOCIAL) RECEBEMOS_DE
          FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIS.EMPRESA E, %2
         WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT K.NUMERO FROM NIMBO.CLAUSULA_IN K WHERE K.CHAVE = 0)
           AND E.CODIGO_EMPRESA = T.CODIGO_EMPRESA
           AND %3) X
 ORDER BY X.NUMERO_TITULO, X.SEQUENCIAL_TITULO_PAGAR)"_s.arg(
        recibo::SqlFavorecido(), recibo::kTabelasFavorecido, recibo::kJuncaoFavorecido, kAcrescimosDescontos);
}

// The payee's payment lines: payments, invoice payments, reversed payments once by the movement
// reversed and once, taken back, by the movement of the reversal, and value occurrences.
QString sqlLinhasPagamento()
{
    // Each branch calls the title T because the same filter is pasted into all four. R holds two
    // rows, 0 and 1, and so doubles every reversed payment: a reversed 150 appears as 150 at the
    // original movement's date and as -150 at the reversal's, and the sum comes to nothing. The
    // occurrence branch converts free text with TO_NUMBER, which raises an error on text that is
    // no number, and for that reason it takes just the occurrences whose complement is of type
    // 'N'.
    return uR"(SELECT (SELECT MIN(B.DESCRICAO) FROM NIMBO_FIN.TIPO_BAIXA B WHERE B.TIPO = P.CODIGO_TIPO_BAIXA) DESCRICAO,
               CASE WHEN MB.SEQUENCIAL_MOVIMENTO IS NOT NULL THEN '(' || MB.TIPO_MOVIMENTO || ') ' || MB.DOCUMENTO END DOCUMENTO,
               P.DATA, P.VALOR + NVL(P.ACRESCIMO1, 0) + NVL(P.ACRESCIMO2, 0) - NVL(P.DESCONTO1, 0) - NVL(P.DESCONTO2, 0) VALOR
          FROM NIMBO_FIN.PAGAMENTO_TITULO P, NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.MOVIMENTO_BANCARIO MB
         WHERE T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR
           AND MB.SEQUENCIAL_MOVIMENTO(+) = P.SEQUENCIAL_MOVIMENTO_BANCARIO
           AND %1
        UNION ALL
        SELECT (SELECT MIN(B.DESCRICAO) FROM NIMBO_FIN.TIPO_BAIXA B WHERE B.TIPO = F.CODIGO_TIPO_BAIXA),
               '(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO, F.DATA,
               F.VALOR + NVL(F.ACRESCIMOS, 0) - NVL(F.DESCONTOS, 0)
          FROM NIMBO_FIN.PAGAMENTO_FATURA F, NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.ESPECIE_TITULO E
         WHERE T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR
           AND E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
           AND %1
        UNION ALL
        SELECT (SELECT MIN(B.DESCRICAO) FROM NIMBO_FIN.TIPO_BAIXA B WHERE B.TIPO = ET.CODIGO_TIPO_BAIXA),
               '(' || MB.TIPO_MOVIMENTO || ') ' || MB.DOCUMENTO,
               DECODE(R.ESTORNO, 0, MB.DATA_MOVIMENTO, ES.DATA),
               DECODE(R.ESTORNO, 0, 1, -1) * (ET.VALOR + NVL(ET.ACRESCIMOS, 0) - NVL(ET.DESCONTOS, 0))
          FROM NIMBO_FIN.ESTORNO_PAGAMENTO ES, NIMBO_FIN.ESTORNO_PAGAMENTO_TITULO ET, NIMBO_FIN.TITULO_PAGAR T,
               (SELECT 0 ESTORNO FROM DUAL UNION ALL SELECT 1 FROM DUAL) R, NIMBO_FIN.MOVIMENTO_BANCARIO MB
         WHERE ES.ID_ESTORNO_PAGAMENTO = ET.ID_ESTORNO_PAGAMENTO
           AND T.SEQUENCIAL_TITULO_PAGAR = ET.SEQUENCIAL_TITULO_PAGAR
           AND MB.SEQUENCIAL_MOVIMENTO = DECODE(R.ESTORNO, 0, ES.ID_MOVIMENTO_ESTORNADO, ES.ID_MOVIMENTO_GERADO)
           AND %1
        UNION ALL
        SELECT O.DESCRICAO, '(OCOR.)', H.DATA, TO_NUMBER(H.COMPLEMENTO)
          FROM NIMBO_FIN.HISTORICO_OCORRENCIA H, NIMBO_FIN.OCORRENCIA_PAGAR O, NIMBO_FIN.TITULO_PAGAR T
         WHERE O.CODIGO_OCORRENCIA = H.CODIGO_OCORRENCIA
           AND T.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR
           AND O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' AND O.ATUALIZA_TITULO = 1 AND O.CAMPO_MODIFICACAO = 'A'
           AND %1)"_s.arg(kTitulosDoFavorecido);
}

db::TQuery* consulta(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(nome);
    q->SetSQLText(sql);
    return q;
}

// A column that is missing and one that is null both come back as an empty string. A misspelt
// column name therefore shows as a blank on the receipt rather than as an error.
QString texto(db::TDataSet& d, const char* campo)
{
    db::TField* f = d.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Same rule as texto: missing and null both count as 0, so a caller cannot tell them from a real
// zero.
double numero(db::TDataSet& d, const char* campo)
{
    db::TField* f = d.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

} // namespace

// The global pointer names the instance created last. FormCreate only sets a default value, so
// running it again before anyone changes that value does no harm.
TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(TComponent* owner) : TFilter(owner)
{
    build();
    buildConsultas();
    buildRelatorios();
    F_Titulo_Pagar_DataPagamento = this;
    ui::Form(this).OnCreate(&TF_Titulo_Pagar_DataPagamento::FormCreate);
    FormCreate(this);
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento()
{
    // Clears the global only when it still points here; if a newer dialog has registered itself
    // meanwhile, that one stays reachable.
    if (F_Titulo_Pagar_DataPagamento == this) F_Titulo_Pagar_DataPagamento = nullptr;
}

void TF_Titulo_Pagar_DataPagamento::build()
{
    setObjectName(u"F_Titulo_Pagar_DataPagamento"_s);
    SetCaption(u"Informe a data"_s);
    Position = poScreenCenter;
    ui::Lay(ClientArea, ui::Column({16, 14, 16, 14}, 6,
                                   {
                                       ui::Row({0, 0, 0, 0}, 8,
                                               {
                                                   UI_MAKE(Label1, u"&Data Pagamento"_s),
                                                   UI_MAKE(data_pagamento).Width(110),
                                                   ui::Stretch(),
                                               }),
                                   }));
    // Gives the accelerator in the caption a target: Alt+D on the label moves the focus to the
    // date.
    Label1->SetFocusControl(data_pagamento);
    // Esc cancels, as the other date dialogs do
    UI_MENU(PopupMenu1, this, {UI_MENU_ENTRY(Cancela1, u"&Cancela"_s, u"Esc"_s).Clicks(B_Cancela)});
    SetPopupMenu(PopupMenu1);
    resize(300, 120);
}

void TF_Titulo_Pagar_DataPagamento::buildConsultas()
{
    // The company is read twice: with formatted tax numbers for the heading, and plain for the
    // firm named in the declaration and the place before the date.
    Q_Empresa_Report = consulta(this, u"Q_Empresa_Report"_s, recibo::SqlEmpresa(true));
    Q_Firma = consulta(this, u"Q_Firma"_s, recibo::SqlEmpresa(false));
    Q_Recibo = consulta(this, u"Q_Recibo"_s, sqlRecibo());
    Q_Recibo->BeforeOpen = [this](db::TDataSet& d) { Q_ReciboBeforeOpen(d); };
    Q_HistoricoPagamento =
        consulta(this, u"Q_HistoricoPagamento"_s, recibo::SqlHistorico(kTitulosDoFavorecido));
    // NVL over the sum yields one row holding 0 when the payee has no payment line, so Imprime can
    // compare VALOR_PAGO without testing for an empty result.
    Q_Pagamento = consulta(this, u"Q_Pagamento"_s,
                           u"SELECT /*PRG #4043*/ NVL(SUM(X.VALOR), 0) VALOR_PAGO FROM ("_s +
                               sqlLinhasPagamento() + u") X"_s);
    // ORDER BY X.DATA sorts by the real date of the inner select, not by the text column also
    // named DATA: as text, 'Data: 02/01/2024' would come before 'Data: 15/12/2023'. RPAD also
    // cuts, so a description keeps at most 30 characters and a document 35; preencheB trims the
    // padding off again.
    Q_FormaPagamento = consulta(this, u"Q_FormaPagamento"_s,
                                uR"(SELECT /*PRG #4043*/ 'Tipo: ' || RPAD(NVL(X.DESCRICAO, ' '), 30) TIPO,
       'Documento: ' || RPAD(NVL(X.DOCUMENTO, ' '), 35) DOCUMENTO,
       'Data: ' || TO_CHAR(X.DATA, 'DD/MM/YYYY') DATA, X.VALOR, X.DATA DATA_PAGAMENTO
  FROM ()"_s + sqlLinhasPagamento() +
                                    u") X\n ORDER BY X.DATA"_s);
    Q_FormaPagamento->BeforeOpen = [this](db::TDataSet& d) { Q_FormaPagamentoBeforeOpen(d); };
    Q_Recibo_layoutA = consulta(this, u"Q_Recibo_layoutA"_s, sqlReciboLayoutA());
    // Each pipeline has its own query: layouts B to F read Q_Recibo, and layout A reads its
    // per-title query.
    ppRecibo.DataSet = Q_Recibo;
    ppReciboLayoutA.DataSet = Q_Recibo_layoutA;
}

void TF_Titulo_Pagar_DataPagamento::buildRelatorios()
{
    const QString declaracao = u"DECLARO, para os devidos fins de direito, ter recebido da firma"_s;
    auto prepara = [](TppReport& r, const QString& nome, TppDBPipeline& p) {
        r.Name = nome;
        r.Title = u"Recibo"_s;
        r.DataPipeline = &p;
        r.PassSetting = psTwoPass;
        r.PrintIfEmpty = false;
    };
    // two copies on the page, one payee a page
    auto duasVias = [&](TppReport& r, const QString& nome, std::unique_ptr<TViaRecibo>(&vias)[2],
                        TFormatoViaRecibo formato, std::function<void()> antes) {
        prepara(r, nome, ppRecibo);
        const double largura = LarguraBanda(r);
        TppBand& det = r.DetailBand();
        // Half of the printable height. With a page 297 high and margins of 10 at top and bottom,
        // meia is 138.5: the first copy starts at 0, the second at 138.5, and the band fills the
        // 277 available, which puts the next payee on a new page.
        const double meia = (r.pageHeight() - r.PrinterSetup.MarginTop - r.PrinterSetup.MarginBottom) / 2;
        det.Height = 2 * meia;
        formato.via = u"1ª Via"_s;
        // formato is a copy, so filling in the declaration and the copy's name leaves the caller's
        // own format as it was.
        if (formato.declaracao.isEmpty()) formato.declaracao = declaracao;
        vias[0] = std::make_unique<TViaRecibo>(det, 0, largura, formato);
        det.Add<TppLine>(0, meia - 2, largura, 1, FonteRelatorio(6)).Weight = 0.25;
        formato.via = u"2ª Via"_s;
        vias[1] = std::make_unique<TViaRecibo>(det, meia, largura, formato);
        det.BeforePrint = std::move(antes);
        // The handler outlives this call. It may keep a reference to vias because the arrays
        // passed in are members of the form; a local array would be gone by the time the report
        // prints.
        r.BeforePrint = [this, &vias] {
            recibo::CarregaLogo({vias[0]->Logo, vias[1]->Logo}, logoCarregado_);
        };
    };
    duasVias(ppReport1, u"ppReport1"_s, viaB, {}, [this] { ppDetailBand3BeforePrint(); });
    TFormatoViaRecibo c;
    c.formas = true;
    c.observacoes = true;
    duasVias(ppReport2, u"ppReport2"_s, viaC, c, [this] { ppDetailBand1BeforePrint(); });
    TFormatoViaRecibo e;
    e.vencimentos = true;
    duasVias(ppReport5, u"ppReport5"_s, viaE, e, [this] { ppDetailBand5BeforePrint(); });
    // F: the second copy is a sub-report under the first; each lists every payment line, so both
    // share the page while their lines fit in it, and the second goes on to the next page otherwise
    prepara(ppRLayout_F, u"ppRLayout_F"_s, ppRecibo);
    {
        TppReport& r = ppRLayout_F;
        TFormatoViaRecibo f;
        f.formas = true;
        f.linhasFormas = 5;
        f.formasCrescem = true;
        f.estiloF = true;
        f.declaracao = u"DECLARO, para os devidos fins de direito, ter recebido da empresa "_s;
        const double largura = LarguraBanda(r);
        const double meia = (r.pageHeight() - r.PrinterSetup.MarginTop - r.PrinterSetup.MarginBottom) / 2;
        TppBand& det = r.DetailBand();
        f.via = u"1ª Via"_s;
        viaF[0] = std::make_unique<TViaRecibo>(det, 0, largura, f);
        auto& separa = det.Add<TppLine>(0, meia - 2, largura, 1, FonteRelatorio(6));
        separa.Weight = 0.25;
        // Both the dividing line and the sub-report are tied to the last element of the first
        // copy, so they move down together when its list of payments grows past the lines reserved
        // for it. Without this the growing list would print over them.
        separa.ShiftRelativeTo = viaF[0]->Ultimo;
        auto& segunda = det.Add<TppSubReport>(u"ppSubReport1"_s);
        segunda.Top = meia;
        segunda.ShiftRelativeTo = viaF[0]->Ultimo;
        TppBand& det2 = segunda.Report().DetailBand();
        f.via = u"2ª Via"_s;
        viaF[1] = std::make_unique<TViaRecibo>(det2, 0, largura, f);
        det2.Height = viaF[1]->Altura;
        det.Height = meia;
        // one payee a page
        r.AddGroup(u"CODIGO_FORNECEDOR"_s).NewPage = true;
        // One handler fills both copies, although the second one lives in the band of the
        // sub-report: the main detail band prints first, so the texts are in place when the
        // sub-report follows.
        det.BeforePrint = [this] { ppDetailBand6BeforePrint(); };
        r.BeforePrint = [this] { recibo::CarregaLogo({viaF[0]->Logo, viaF[1]->Logo}, logoCarregado_); };
    }

    // D: one copy, every description
    prepara(ppReport3, u"ppReport3"_s, ppRecibo);
    {
        TFormatoViaRecibo d;
        d.declaracao = declaracao;
        d.via = u"1ª Via"_s;
        d.formas = true;
        d.linhasFormas = 0;
        TppBand& det = ppReport3.DetailBand();
        viaD = std::make_unique<TViaRecibo>(det, 0, LarguraBanda(ppReport3), d);
        det.Height = viaD->Altura + 4;
        det.BeforePrint = [this] { ppGroupHeaderBand2BeforePrint(); };
        ppReport3.BeforePrint = [this] { recibo::CarregaLogo({viaD->Logo}, logoCarregado_); };
        // The break on CODIGO_FORNECEDOR relies on sqlRecibo sorting by payee. Rows of the same
        // payee must stay next to each other, or the payee would open a new page several times.
        ppReport3.AddGroup(u"CODIGO_FORNECEDOR"_s).NewPage = true;
    }

    // A: one receipt per title
    prepara(ppReport4, u"ppReport4"_s, ppReciboLayoutA);
    {
        TppReport& r = ppReport4;
        const double largura = LarguraBanda(r);
        const FontSpec normal = FonteRelatorio(9);
        const FontSpec negrito = FonteRelatorio(9, true);
        TppBand& b = r.DetailBand();
        // Half a page per title, so two receipts fit on one sheet.
        b.Height = (r.pageHeight() - r.PrinterSetup.MarginTop - r.PrinterSetup.MarginBottom) / 2;
        auto& logo = b.Add<TppImage>(0, 0, 28, 16, normal);
        logo.MaintainAspect = true;
        r.BeforePrint = [this, &logo] { recibo::CarregaLogo({&logo}, logoCarregado_); };
        auto& titulo = b.Add<TppLabel>(largura / 2 - 40, 2, 80, 8, FonteRelatorio(16, true));
        titulo.Caption = u"R E C I B O"_s;
        titulo.Alignment = HAlign::Center;
        // y runs down the band and each block below adds its own height, so inserting a line means
        // adding to y as well. The four amounts take 20, 25, 30 and 35, and the next block starts
        // at 43.
        double y = 20;
        for (auto [rotulo, campo] : {std::pair{"VALOR .....................", "VALOR"},
                                     {"ACRÉSCIMOS..........", "ACRESCIMOS"},
                                     {"DESCONTOS...........", "DESCONTOS"},
                                     {"LÍQUIDO...................", "VALOR_LIQUIDO"}}) {
            // These captions carry accents and need fromUtf8; fromLatin1 would turn É and Í into
            // two wrong characters each.
            b.Add<TppLabel>(largura - 90, y, 45, 4.5, negrito).Caption = QString::fromUtf8(rotulo);
            b.Add<TppLabel>(largura - 44, y, 8, 4.5, negrito).Caption = u"R$"_s;
            auto& v = b.Add<TppDBText>(largura - 35, y, 35, 4.5, normal);
            v.DataPipeline = &ppReciboLayoutA;
            v.DataField = QString::fromLatin1(campo);
            v.DisplayFormat = u"#,0.00;-#,0.00"_s;
            v.Alignment = HAlign::Right;
            y += 5;
        }
        y += 3;
        // Inside this block texto is this helper, which places a field on the band, and it hides
        // the function of the same name that reads a column.
        auto texto = [&](double x, double w, const char* campo) -> TppDBText& {
            auto& t = b.Add<TppDBText>(x, y, w, 4.5, normal);
            t.DataPipeline = &ppReciboLayoutA;
            t.DataField = QString::fromLatin1(campo);
            return t;
        };
        texto(0, largura, "RECEBEMOS_DE").Font = negrito;
        y += 6;
        b.Add<TppLabel>(0, y, 32, 4.5, negrito).Caption = u"A Importância de :"_s;
        // Kept as a member because its text is no plain column: ppGroupHeaderBand4BeforePrint
        // writes it for each title. The same holds for ppVencimentoA.
        ppExtensoA = &b.Add<TppLabel>(33, y, largura - 33, 9, normal);
        ppExtensoA->WordWrap = true;
        y += 10;
        b.Add<TppLabel>(0, y, 25, 4.5, negrito).Caption = u"Referente a:"_s;
        texto(26, largura - 26, "NUMERO_TITULO");
        y += 8;
        ppVencimentoA = &b.Add<TppLabel>(0, y, largura, 4.5, normal);
        ppVencimentoA->Alignment = HAlign::Right;
        y += 8;
        for (auto [rotulo, campo, x] : {std::tuple{"BANCO", "CODIGO_BANCO", 0.0},
                                        {"AGENCIA", "CODIGO_AGENCIA", 45.0},
                                        {"C/ CORRENTE", "CONTA_CORRENTE_FORNECEDOR", 95.0}}) {
            b.Add<TppLabel>(x, y, 24, 4.5, negrito).Caption = QString::fromLatin1(rotulo);
            auto& t = b.Add<TppDBText>(x, y + 4.5, 40, 4.5, normal);
            t.DataPipeline = &ppReciboLayoutA;
            t.DataField = QString::fromLatin1(campo);
        }
        y += 16;
        b.Add<TppLine>(largura / 2 - 45, y, 90, 1, normal).Weight = 0.5;
        y += 1;
        texto(largura / 2 - 45, 90, "RAZAO_SOCIAL_FORNECEDOR").Alignment = HAlign::Center;
        y += 4.5;
        texto(largura / 2 - 45, 90, "ENDERECO_FORNECEDOR").Alignment = HAlign::Center;
        y += 4.5;
        texto(largura / 2 - 45, 70, "CIDADE_FORNECEDOR").Alignment = HAlign::Right;
        texto(largura / 2 + 26, 19, "UF");
        y += 4.5;
        b.Add<TppLabel>(largura / 2 - 45, y, 20, 4.5, negrito).Caption = u"CNPJ/CPF:"_s;
        texto(largura / 2 - 24, 40, "CGC");
        b.Add<TppLabel>(largura / 2 + 17, y, 12, 4.5, negrito).Caption = u"FONE:"_s;
        texto(largura / 2 + 30, 30, "FONE");
        b.Add<TppLine>(0, b.Height - 3, largura, 1, FonteRelatorio(6)).Weight = 0.25;
        b.BeforePrint = [this] { ppGroupHeaderBand4BeforePrint(); };
    }
}

void TF_Titulo_Pagar_DataPagamento::FormCreate(QObject*)
{
    // With 'N' the receipt statement sums the titles' gross values into VALOR_TITULO. A caller
    // that wants the net values has to set 'S' after construction and before Q_Recibo opens.
    v_lista_valor_liquidado = u"N"_s;
}

void TF_Titulo_Pagar_DataPagamento::B_OKClick(QObject* Sender)
{
    // Returning before SetModalResult keeps the dialog open with the focus on the date. This
    // catches only a date that is no date at all; the range is applied later, by dataVinculada.
    if (!data_pagamento->Date().isValid()) {
        MessageDlg(u"Informe uma data válida !"_s, mtError, {mbOK});
        data_pagamento->SetFocus();
        return;
    }
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

void TF_Titulo_Pagar_DataPagamento::B_CancelaClick(QObject* Sender)
{
    SetModalResult(mrCancel);
    TFilter::B_CancelaClick(Sender);
}

// The date as the statements may use it: from 1 January 1970 up to 3650 days after today, anything
// else counting as no date. A mistyped year such as 0202 is a valid QDate and passes the OK
// button, but comes back from here as empty.
QDate TF_Titulo_Pagar_DataPagamento::dataVinculada() const
{
    const QDate d = data_pagamento->Date();
    const QDate hoje = db::Now().date();
    if (!d.isValid() || d < QDate(1970, 1, 1) || d > hoje.addDays(3650)) return {};
    return d;
}

namespace {

// An empty date goes as a day no payment has, so that the statements keep a date there.
void vinculaData(db::TParam& p, const QDate& d)
{
    p.SetAsDateTime(QDateTime(d.isValid() ? d : QDate(1900, 1, 1), QTime()));
}

} // namespace

void TF_Titulo_Pagar_DataPagamento::Q_ReciboBeforeOpen(db::TDataSet&)
{
    vinculaData(Q_Recibo->ParamByName(u"DATA"_s), dataVinculada());
    Q_Recibo->ParamByName(u"TEM_DATA"_s).SetAsInteger(dataVinculada().isValid() ? 1 : 0);
    Q_Recibo->ParamByName(u"LISTA_VALOR_LIQUIDADO"_s).SetAsString(v_lista_valor_liquidado);
    const QString layout = LayoutConfigurado();
    // Layouts C and D show the payments of one day, so titles without a payment on that day are
    // left out; the others take each selected title. If the filter is on and the date is unusable,
    // neither EXISTS arm of the statement can hold, the query comes back empty and Imprime ends
    // with its warning.
    Q_Recibo->ParamByName(u"FILTRA_DATA"_s)
        .SetAsInteger(layout == u"LAYOUT_C"_s || layout == u"LAYOUT_D"_s ? 1 : 0);
}

void TF_Titulo_Pagar_DataPagamento::Q_FormaPagamentoBeforeOpen(db::TDataSet&)
{
    // Takes the payee from the row Q_Recibo stands on at that moment, so the query has to be
    // closed and opened again for each payee.
    Q_FormaPagamento->ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(numero(*Q_Recibo, "CODIGO_FORNECEDOR"));
}

// Trims and ignores case, so ' layout_c ' selects layout C. An empty or unknown setting falls back
// to layout A, so callers can count on one of six values.
QString TF_Titulo_Pagar_DataPagamento::LayoutConfigurado()
{
    const QString v = BuscaConfiguracao(u"IMPRIME_RECIBO_PAGAR"_s).toString().trimmed().toUpper();
    for (const char* l : {"LAYOUT_B", "LAYOUT_C", "LAYOUT_D", "LAYOUT_E", "LAYOUT_F"})
        if (v == QLatin1String(l)) return v;
    return u"LAYOUT_A"_s;
}

// The latest day on which the title itself or an invoice paid something on it, or an empty date
// when there is none. MAX without rows would still return one row holding null; the HAVING drops
// it, and the null test after the open covers the same case.
QDate TF_Titulo_Pagar_DataPagamento::UltimoPagamento(double sequencialTitulo)
{
    auto q = NovaConsulta({
        u"SELECT MAX(V.DATA) data "_s,
        u"  FROM (SELECT P.DATA FROM NIMBO_FIN.PAGAMENTO_TITULO P"_s,
        u"         WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s,
        u"           AND P.CODIGO_TIPO_BAIXA IN ('B', 'C', 'D')"_s,
        u"           AND EXISTS (SELECT 1 FROM NIMBO_FIN.TIPO_BAIXA B WHERE B.TIPO = P.CODIGO_TIPO_BAIXA AND B.PAGAR = 1)"_s,
        u"        UNION ALL"_s,
        u"        SELECT F.DATA FROM NIMBO_FIN.PAGAMENTO_FATURA F"_s,
        u"         WHERE F.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s,
        u"           AND F.CODIGO_TIPO_BAIXA IN ('B', 'C', 'D')"_s,
        u"           AND EXISTS (SELECT 1 FROM NIMBO_FIN.TIPO_BAIXA B WHERE B.TIPO = F.CODIGO_TIPO_BAIXA AND B.PAGAR = 1)"_s,
        u"      )V HAVING MAX(V.DATA) IS NOT NULL"_s,
    });
    ReabreConsulta(*q, {{u"SEQUENCIAL"_s, sequencialTitulo}});
    if (q->IsEmpty() || q->Fields(0).IsNull()) return {};
    return q->Fields(0).AsDateTime().date();
}

void TF_Titulo_Pagar_DataPagamento::AbreEmpresa(double empresa)
{
    ReabreConsulta(*Q_Empresa_Report, {{u"CODIGO_EMPRESA"_s, empresa}});
    // Q_Firma is bound with the code read back from the first query, so the order matters: opened
    // first, it would get the code of the previous company.
    ReabreConsulta(*Q_Firma, {{u"CODIGO_EMPRESA"_s, numero(*Q_Empresa_Report, "CODIGO_EMPRESA")}});
}

void TF_Titulo_Pagar_DataPagamento::AbrePagamento(double codigoFornecedor)
{
    ReabreConsulta(*Q_Pagamento, {{u"CODIGO_FORNECEDOR"_s, codigoFornecedor}});
}

void TF_Titulo_Pagar_DataPagamento::ImprimeRelatorio(TppReport& r, bool tela, TComponent* dono)
{
    r.AllowPrintToFile = true;
    r.DeviceType = tela ? u"Screen"_s : u"Printer"_s;
    if (!tela) {
        r.Print();
        return;
    }
    auto* preview = new TF_Preview(dono);
    // Frees the preview on leaving the function by any path, including an exception thrown while
    // the report is shown.
    struct Libera
    {
        TF_Preview* p;
        ~Libera() { p->Free(); }
    } libera{preview};
    preview->Execute(r);
}

void TF_Titulo_Pagar_DataPagamento::Imprime(const QList<double>& chaves, double empresa, double chaveAtual,
                                            const QString& numeroAtual, bool tela, TComponent* dono)
{
    // Key 0 is emptied first, or titles left from an earlier print would join this one. The keys
    // go in before the queries below open, because the statements select their titles from that
    // table.
    LimpaClausulaIn(0);
    for (double c : chaves)
        GravaClausulaIn(0, c);
    AbreEmpresa(empresa);
    const QString layout = LayoutConfigurado();
    if (layout == u"LAYOUT_A"_s) {
        // An open query would keep the rows of the last print; closing it makes the statement run
        // again over the new keys.
        Q_Recibo_layoutA->Close();
        Q_Recibo_layoutA->Open();
        ImprimeRelatorio(ppReport4, tela, dono);
        return;
    }
    if (layout == u"LAYOUT_C"_s || layout == u"LAYOUT_D"_s) {
        // The dialog proposes the last payment day of the current title alone, while the chosen
        // date then applies to all the selected ones. Without such a payment there is nothing to
        // propose, and the printing stops before the dialog appears. Cancelling the dialog stops
        // it as well, silently, since Abort leaves by an exception that shows no message.
        const QDate ultimo = UltimoPagamento(chaveAtual);
        if (!ultimo.isValid()) {
            MessageDlg(u"Não existe Pagamento nesta data!"_s, mtWarning, {mbOK});
            Abort();
        }
        data_pagamento->SetDate(ultimo);
        if (ShowModal() != mrOk) Abort();
    }
    // This has to come after the dialog: opening the query runs Q_ReciboBeforeOpen, which reads
    // the date just chosen.
    Q_Recibo->Close();
    Q_Recibo->Open();
    AbrePagamento(numero(*Q_Recibo, "CODIGO_FORNECEDOR"));
    // Looks at the first payee only, and at its payments of any day, since the payment lines carry
    // no date condition. A payee whose payments were all reversed sums to 0 and is refused here
    // too.
    if (Q_Recibo->IsEmpty() || numero(*Q_Pagamento, "VALOR_PAGO") <= 0) {
        MessageDlg(u"Não existe pagamento para o título "_s + numeroAtual + u"!"_s, mtWarning, {mbOK});
        Abort();
    }
    // The last branch is layout F without a test: LayoutConfigurado returns no other value, and
    // layout A has already left above.
    TppReport& r = layout == u"LAYOUT_B"_s   ? ppReport1
                   : layout == u"LAYOUT_C"_s ? ppReport2
                   : layout == u"LAYOUT_D"_s ? ppReport3
                   : layout == u"LAYOUT_E"_s ? ppReport5
                                             : ppRLayout_F;
    ImprimeRelatorio(r, tela, dono);
}

TDadosViaRecibo TF_Titulo_Pagar_DataPagamento::DadosEmpresa(bool estiloF) const
{
    return recibo::DadosEmpresa(*Q_Empresa_Report, *Q_Firma, estiloF);
}

QString recibo::SqlEmpresa(bool formatada)
{
    return kEmpresa.arg(formatada ? kEmpresaFormatada : QString());
}

TDadosViaRecibo recibo::DadosEmpresa(db::TDataSet& e, db::TDataSet& firma, bool estiloF)
{
    TDadosViaRecibo d;
    d.empresa = texto(e, "RAZAO_SOCIAL");
    d.filial = texto(e, "FILIAL");
    // Style F puts city and state before the postal code, which it cuts from 'city-code' after the
    // last hyphen. Counting from the end lets a city name contain hyphens: 'Ji-Paraná-76900000'
    // gives 76900000. It relies on the code itself being stored without a hyphen.
    d.endereco = estiloF ? texto(e, "CIDADE_UF") + u" - "_s + texto(e, "ENDERECO").section(u'-', -1)
                         : texto(e, "ENDERECO");
    d.inscricao = texto(e, "INSCRICAO_ESTADUAL_FORMATADO");
    d.cnpj = texto(e, "CGC_FORMATADO");
    d.fone = texto(e, "FAX");
    d.firma = texto(firma, "RAZAO_SOCIAL");
    return d;
}

// Walks the whole history once and leaves the query on its first row. A maxDescricoes of 0 or less
// means no limit, whereas a maxObservacoes of 0 collects no observation. With no rows the result
// keeps its defaults and temLinhas is not set.
TF_Titulo_Pagar_DataPagamento::Historico
TF_Titulo_Pagar_DataPagamento::LeHistorico(db::TQuery& q, int maxDescricoes, int maxObservacoes)
{
    Historico h;
    if (q.IsEmpty()) return h;
    h.temLinhas = true;
    q.First();
    const QDate pagamento = q.FieldByName(u"DATA_PAGAMENTO"_s).AsDateTime().date();
    const QDate baixa = q.FieldByName(u"DATA_BAIXA"_s).IsNull()
                            ? QDate()
                            : q.FieldByName(u"DATA_BAIXA"_s).AsDateTime().date();
    // The wording comes from the first row: how many settlements its title has, and whether its
    // settlement date differs from the payment date. A title not yet settled has an empty date,
    // which counts as different.
    h.referente = recibo::Referente(q.FieldByName(u"QTD_BAIXAS"_s).AsInteger(), baixa != pagamento);
    h.total = numero(q, "TOTAL_VALOR_LIQUIDO");
    QString tituloAnterior;
    bool primeira = true;
    for (; !q.Eof(); q.Next()) {
        if (maxDescricoes <= 0 || h.descricoes.size() < maxDescricoes) {
            QString d = texto(q, "DESCRICAO");
            // a title paid in several rows tells each one's value
            if (numero(q, "LINHAS") > 1)
                d += u" no valor de "_s + texto(q, "CIFRA") + u" "_s +
                     recibo::Valor(numero(q, "VALOR_LIQUIDO"));
            h.descricoes << d;
        }
        const QString obs = texto(q, "OBSERVACAO");
        if (obs.isEmpty() || h.observacoes.size() >= maxObservacoes) continue;
        const QString titulo = texto(q, "SEQUENCIAL_TITULO_PAGAR");
        // titulos and observacoes stay the same length, and an observation of the same title as
        // the one before gets an empty heading. Two observations on title 10 and one on title 11
        // give heading, empty, heading. This needs the rows ordered by title, as SqlHistorico
        // delivers them.
        h.titulos << (primeira || titulo != tituloAnterior ? texto(q, "NUMERO_TITULO") : QString());
        h.observacoes << obs;
        tituloAnterior = titulo;
        primeira = false;
    }
    q.First();
    return h;
}

namespace {

// The payee's columns of a receipt row.
void favorecido(TDadosViaRecibo& d, db::TDataSet& r)
{
    d.nome = texto(r, "RAZAO_SOCIAL_FORNECEDOR");
    d.enderecoFavorecido = texto(r, "ENDERECO_FORNECEDOR");
    const QString uf = texto(r, "UF");
    d.cidade = texto(r, "CIDADE_FORNECEDOR") + (uf.isEmpty() ? QString() : u" - "_s + uf);
    d.cpfCnpj = texto(r, "CGC");
    d.titulos = texto(r, "NUMERO_TITULO");
    d.emissoes = texto(r, "EMISSAO");
    d.vencimentos = texto(r, "VENCIMENTO");
    d.observacao = texto(r, "OBSERVACAO");
}

} // namespace

// Fills both copies for layouts B, E and F. It runs for each row printed, while Q_Recibo stands on
// the payee in question, and builds its data from scratch, so no payment lines carry over from the
// payee before.
void TF_Titulo_Pagar_DataPagamento::preencheB(TViaRecibo* vias[2], bool estiloF)
{
    db::TQuery& r = *Q_Recibo;
    // each payee's own payments make its figure
    AbrePagamento(numero(r, "CODIGO_FORNECEDOR"));
    TDadosViaRecibo d = DadosEmpresa(estiloF);
    favorecido(d, r);
    d.valor = numero(*Q_Pagamento, "VALOR_PAGO");
    d.extenso = recibo::Extenso(Extenso1, numero(r, "VALOR_TITULO"));
    d.referente = u"referente ao pagamento do(s):"_s;
    // These layouts do not ask for a date: the receipt is dated with the one in the field if it is
    // usable, else with today.
    const QDate dia = dataVinculada();
    d.localData = texto(*Q_Firma, estiloF ? "CIDADE_UF" : "CIDADE") + u", "_s +
                  recibo::DataPorExtenso(dia.isValid() ? dia : db::Now().date());
    d.fecho = recibo::kFechoQuitacao;
    if (estiloF) {
        // The closing that gives full discharge stays for settled titles; a row of titles still
        // open gets the simple one.
        if (numero(r, "BAIXA_LIQUIDADA") == 0) d.fecho = recibo::kFechoSimples;
        Q_FormaPagamento->Close();
        Q_FormaPagamento->Open();
        // Each payment becomes one line of four parts joined by tabs: type, document, date and
        // value. Reversed payments show up here as well, once with a positive and once with a
        // negative value.
        for (Q_FormaPagamento->First(); !Q_FormaPagamento->Eof(); Q_FormaPagamento->Next())
            d.formas << QStringList{texto(*Q_FormaPagamento, "TIPO").trimmed(),
                                    texto(*Q_FormaPagamento, "DOCUMENTO").trimmed(),
                                    texto(*Q_FormaPagamento, "DATA"),
                                    u"Valor : "_s + recibo::Valor(numero(*Q_FormaPagamento, "VALOR"))}
                            .join(u'\t');
        d.mostraFormas = true;
    }
    for (int i = 0; i < 2; ++i)
        vias[i]->Preenche(d);
}

void TF_Titulo_Pagar_DataPagamento::ppDetailBand3BeforePrint()
{
    TViaRecibo* vias[2] = {viaB[0].get(), viaB[1].get()};
    preencheB(vias, false);
}

void TF_Titulo_Pagar_DataPagamento::ppDetailBand5BeforePrint()
{
    TViaRecibo* vias[2] = {viaE[0].get(), viaE[1].get()};
    preencheB(vias, false);
}

void TF_Titulo_Pagar_DataPagamento::ppDetailBand6BeforePrint()
{
    TViaRecibo* vias[2] = {viaF[0].get(), viaF[1].get()};
    preencheB(vias, true);
}

// Layouts C and D: the payee's payments of the day read from the history, at most `descricoes`
// descriptions and `observacoes` observations (0: every one); the figure and its words are the
// history's net total.
TDadosViaRecibo TF_Titulo_Pagar_DataPagamento::DadosDoHistorico(int descricoes, int observacoes)
{
    db::TQuery& r = *Q_Recibo;
    v_valor_titulo = 0;
    Q_HistoricoPagamento->Close();
    // This query has no BeforeOpen handler, so both parameters are set here, between Close and
    // Open. DATA goes through the same conversion as in Q_Recibo, so that both select the same
    // day.
    Q_HistoricoPagamento->ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(numero(r, "CODIGO_FORNECEDOR"));
    vinculaData(Q_HistoricoPagamento->ParamByName(u"DATA"_s), dataVinculada());
    Q_HistoricoPagamento->Open();
    const Historico h = LeHistorico(*Q_HistoricoPagamento, descricoes, observacoes);
    v_valor_titulo = h.total;
    TDadosViaRecibo d = DadosEmpresa();
    favorecido(d, r);
    d.valor = v_valor_titulo;
    d.extenso = recibo::Extenso(Extenso1, v_valor_titulo);
    d.referente = h.referente;
    d.formas = h.descricoes;
    d.mostraFormas = true;
    d.observacoes = h.observacoes;
    d.titulosObservacoes = h.titulos;
    // Uses the date in the field directly: Imprime reaches layouts C and D only after the dialog
    // was confirmed, and OK refuses an invalid date.
    d.localData = texto(*Q_Firma, "CIDADE") + u", "_s + recibo::DataPorExtenso(data_pagamento->Date());
    d.fecho = recibo::kFechoQuitacao;
    return d;
}

void TF_Titulo_Pagar_DataPagamento::ppDetailBand1BeforePrint()
{
    // Up to four descriptions and four observations per copy. The total still covers the day's
    // payments beyond the fourth, because it comes from the statement and not from the lines
    // listed.
    const TDadosViaRecibo d = DadosDoHistorico(4, 4);
    viaC[0]->Preenche(d);
    viaC[1]->Preenche(d);
}

void TF_Titulo_Pagar_DataPagamento::ppGroupHeaderBand2BeforePrint()
{
    // The 0 for the descriptions lifts the limit, so this layout lists each payment of the day.
    TDadosViaRecibo d = DadosDoHistorico(0, 0);
    // the one copy of layout D lists no observations
    d.observacoes.clear();
    d.titulosObservacoes.clear();
    viaD->Preenche(d);
}

void TF_Titulo_Pagar_DataPagamento::ppGroupHeaderBand4BeforePrint()
{
    db::TQuery& a = *Q_Recibo_layoutA;
    ppExtensoA->Caption = recibo::Extenso(Extenso1, numero(a, "VALOR"));
    // The place and date line of layout A carries the title's due date, not the day of printing or
    // of payment.
    const QDate venc = a.FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime().date();
    ppVencimentoA->Caption = texto(a, "CIDADE_EMPRESA") + u", "_s + recibo::DataPorExtenso(venc);
}
