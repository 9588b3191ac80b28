/*
 * Lists receivable titles in a grid, filters them from a search panel and saves edits through
 * cached updates. A search restores the unfiltered SQL and opens the title query, whose BeforeOpen
 * handler switches on the filter blocks and binds the typed value. New, changed and deleted titles
 * are handed to the detail form, while the dataset handlers here fill defaults on insert, enforce
 * the business rules before a post and move the due date after it. Ticking a row for slip printing
 * is also a post, so two flags, postMarcacao and vSelecao, let it bypass those rules. The screen
 * also records slip inconsistencies and prints a title, either to a preview or to a PDF stored in
 * the database.
 */
#include "src/receivables/U_Titulo_Receber_Novo.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/U_Titulo_Receber_Inconsistencias.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/receivables/ListagemTituloReceber.h"
#include "src/receivables/RelatorioTituloReceber.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/reports/U_Preview.h"

#include <QDir>
#include <QFile>

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Titulo_Receber_Novo* F_Titulo_Receber_Novo = nullptr;

namespace {

// The search fields of the screen, by the index of the field box: the parameter each binds and how.
enum class Tipo
{
    // Bound as a string, after the case conversion and with the wildcards of the chosen operator.
    Texto,
    // Converted by TypedNumber, which also receives the caption of the chosen field.
    Numero,
    // Text that does not parse as a number searches for 0 instead of raising an error.
    NumeroOuZero,
    // Must match dd/MM/yyyy exactly; anything else raises EConvertError and the query does not
    // open.
    Data
};
struct CampoPesquisa
{
    // Name of the SQL parameter that receives the search text. It must be the one used inside the
    // CRITERIO block with the same index.
    const char* parametro;
    Tipo tipo;
};
// The position in this table is the contract between three places: the items of ComboBox1, this
// row and the CRITERIO-nn block of the SQL. Item 7, "Data Emissao", reads row 7 and switches on
// CRITERIO-07, which compares with DATA_EMISSAO. Inserting or moving a row here without doing the
// same in the other two makes the search filter by the wrong column.
const CampoPesquisa kCampos[] = {
    {"NUMERO_TITULO", Tipo::Texto},  {"CHAVE", Tipo::Numero},
    {"CODIGO_ESPECIE", Tipo::Texto}, {"NUMERO_TITULO_BANCO", Tipo::Texto},
    {"FAVORECIDO", Tipo::Texto},     {"NOME_FANTAZIA", Tipo::Texto},
    {"nota_saida", Tipo::Numero},    {"DATA_EMISSAO", Tipo::Data},
    {"DATA_VENCIMENTO", Tipo::Data}, {"DATA_VENCIMENTO_ORIGINAL", Tipo::Data},
    {"DATA_BAIXA", Tipo::Data},      {"VALOR", Tipo::Numero},
    {"AGENTE", Tipo::Texto},         {"EMPENHO", Tipo::Texto},
    {"BORDERO", Tipo::NumeroOuZero}, {"CODIGO_CLIENTE", Tipo::Texto},
    {"NUMERO_INVOICE", Tipo::Texto}, {"NUMERO_ORDEM_VENDA", Tipo::NumeroOuZero},
};

// Names the 25 optional filter blocks of the title SQL, so that BeforeOpen can switch them off
// together before it picks the ones it wants. A block added to the SQL must be added here as well.
QStringList blocos()
{
    QStringList b;
    // Two digits with a leading zero, so 7 gives CRITERIO-07 as it is spelled in the SQL.
    // BeforeOpen formats the chosen field index the same way.
    for (int i = 0; i <= 17; ++i)
        b << u"CRITERIO-%1"_s.arg(i, 2, 10, QLatin1Char('0'));
    // The lettered blocks do not depend on the field box: A, B, C, D and F express the status
    // boxes, U limits to the user's own titles and E to one company.
    for (const char* c : {"A", "B", "C", "D", "U", "E", "F"})
        b << u"CRITERIO-"_s + QLatin1String(c);
    return b;
}

// The columns the insert statement writes, and those the modify statement leaves alone.
const QStringList kColunas = {
    u"SEQUENCIAL_COBRANCA"_s,
    u"SEQUENCIAL_NOTA_SAIDA"_s,
    u"SEQUENCIAL_TRANSPORTADORA"_s,
    u"CODIGO_EMPENHO"_s,
    u"CODIGO_CLIENTE"_s,
    u"SEQUENCIAL_ESPECIE_TITULO"_s,
    u"CODIGO_TIPO_BAIXA"_s,
    u"CODIGO_REPRESENTANTE"_s,
    u"CODIGO_EMPRESA"_s,
    u"SEQUENCIAL_TITULO_ANTERIOR"_s,
    u"SEQUENCIAL_BORDERO"_s,
    u"DATA_EMISSAO"_s,
    u"DATA_VENCIMENTO_ORIGINAL"_s,
    u"DATA_VENCIMENTO"_s,
    u"VALOR"_s,
    u"NUMERO_TITULO"_s,
    u"MULTA"_s,
    u"MORA_DIARIA"_s,
    u"DESCONTO"_s,
    u"DATA_DESCONTO"_s,
    u"DATA_BAIXA"_s,
    u"VALOR_RECEBIDO"_s,
    u"ORIGEM"_s,
    u"JUSTIFICATIVA"_s,
    u"USUARIO_BAIXA"_s,
    u"COMISSAO"_s,
    u"TERMO_RESPONSABILIDADE"_s,
    u"USUARIO_REABERTURA"_s,
    u"DATA_REABERTURA"_s,
    u"DATA_COMISSAO"_s,
    u"ABATIMENTO"_s,
    u"DESPESAS"_s,
    u"NUMERO_COBRANCA"_s,
    u"NUMERO_RECNO_DATAFLEX"_s,
    u"CODIGO_REPRESENTANTE_BAIXA"_s,
    u"SEQUENCIAL_AD"_s,
    u"CODIGO_INDICE"_s,
    u"CODIGO_BANCO"_s,
    u"DATA_LUCRO_PERDA"_s,
    u"CODIGO_INDICE_LUCRO_PERDA"_s,
    u"VALOR_LUCRO_PERDA"_s,
    u"ID_CONTRATO"_s,
    u"ID_ESPECIE_COBRANCA"_s,
    u"CODIGO_EMPRESA_LOCAL"_s,
    u"OBSERVACAO"_s,
    u"CODIGO_CLIENTE_EMITENTE"_s,
    u"CODIGO_OBJETO_CUSTO"_s,
    u"SEQUENCIAL_CONTA_CORRENTE"_s,
    u"SEQ_CONTA_CORRESPONDENTE"_s,
    u"BANCO_CORRESPONDENTE"_s,
    u"DATA_FECHAMENTO_CAMBIO"_s,
    u"VALOR_FECHAMENTO_CAMBIO"_s,
    u"SEQUENCIAL_ROMANEIO"_s,
};
// An edit leaves these columns as they are stored; they are written when the title is inserted.
const QStringList kForaDaAlteracao = {u"DATA_BAIXA"_s, u"ABATIMENTO"_s, u"ID_CONTRATO"_s,
                                      u"SEQUENCIAL_ROMANEIO"_s};
// Dates saved through TRUNC, which drops the time of day. The search binds a date at midnight and
// compares with the bare column, so a stored time would make an "=" search on that day miss the
// row.
const QStringList kDatas = {u"DATA_EMISSAO"_s, u"DATA_VENCIMENTO_ORIGINAL"_s, u"DATA_VENCIMENTO"_s,
                            u"DATA_DESCONTO"_s, u"DATA_LUCRO_PERDA"_s};
// Amounts and flags that are saved as 0 when the field is null, so that sums and differences over
// them in SQL do not turn null.
const QStringList kZeroQuandoNulo = {u"VALOR"_s,
                                     u"MULTA"_s,
                                     u"MORA_DIARIA"_s,
                                     u"DESCONTO"_s,
                                     u"VALOR_RECEBIDO"_s,
                                     u"COMISSAO"_s,
                                     u"TERMO_RESPONSABILIDADE"_s,
                                     u"DESPESAS"_s,
                                     u"NUMERO_COBRANCA"_s,
                                     u"VALOR_LUCRO_PERDA"_s,
                                     u"VALOR_FECHAMENTO_CAMBIO"_s};

// Builds the SQL expression that stores one column. DATA_EMISSAO gives TRUNC(:DATA_EMISSAO), VALOR
// gives NVL(:VALOR, 0) and NUMERO_TITULO gives plain :NUMERO_TITULO. The parameter carries the
// column name, so each name in kColunas must also be a field of the title query.
QString valorDe(const QString& c, bool inclusao)
{
    if (kDatas.contains(c)) return u"TRUNC(:%1)"_s.arg(c);
    // ABATIMENTO gets its zero on insert alone, because the update statement does not write that
    // column.
    if (kZeroQuandoNulo.contains(c) || (inclusao && c == u"ABATIMENTO"_s)) return u"NVL(:%1, 0)"_s.arg(c);
    return u":"_s + c;
}

// Builds the insert statement from kColunas. Column and value are appended in the same pass, which
// keeps the two lists aligned by position. A dataset field that is not named here, such as
// SITUACAO_APROVACAO, is not saved by this statement even if a handler has filled it.
QStringList insercao()
{
    // The key column is fed from CHAVE, the alias under which the query selects it and the field
    // that the AfterInsert handler fills from the sequence.
    QStringList colunas{u"SEQUENCIAL_TITULO_RECEBER"_s}, valores{u":CHAVE"_s};
    for (const QString& c : kColunas) {
        colunas << c;
        valores << valorDe(c, true);
    }
    // MANUAL is derived from ORIGEM in the statement itself: origin D stores 1, any other origin
    // stores 0. The value in the dataset's MANUAL field is not what gets written.
    colunas << u"MANUAL"_s;
    valores << u"DECODE(:ORIGEM, 'D', 1, 0)"_s;
    return {u"INSERT /*PRG #4049*/ INTO NIMBO_FIN.TITULO_RECEBER"_s,
            u"  ("_s + colunas.join(u", "_s) + u")"_s, u"VALUES"_s,
            u"  ("_s + valores.join(u", "_s) + u")"_s};
}

// Builds the update statement from the same column list, minus kForaDaAlteracao. It writes the
// whole set of remaining columns, changed or not, so a field that was loaded wrongly would
// overwrite the stored value.
QStringList alteracao()
{
    QStringList sets;
    for (const QString& c : kColunas)
        if (!kForaDaAlteracao.contains(c)) sets << c + u" = "_s + valorDe(c, false);
    // The OLD_ prefix makes TUpdateSQL bind the value the field had before the edit, so the row is
    // found by the key it was loaded with.
    return {u"UPDATE /*PRG #4049*/ NIMBO_FIN.TITULO_RECEBER SET"_s, u"  "_s + sets.join(u", "_s),
            u" WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_CHAVE"_s};
}

// True when the field holds something other than blanks. Both null and a string of spaces count as
// empty.
bool preenchido(db::TDataSet& d, const QString& campo)
{
    db::TField& f = d.FieldByName(campo);
    return !f.IsNull() && !f.AsString().trimmed().isEmpty();
}

// Lets ValidaReembolso compare money sums without binary residue. 0.1 + 0.2 is 0.30000000000000004
// as a double and would exceed 0.3, but both sides become 0.3 once multiplied by 100, rounded to
// 30 and divided again.
double duasCasas(double v)
{
    // halves to even, as the processor rounds
    return std::nearbyint(v * 100.0) / 100.0;
}

} // namespace

// Returns the title query with its optional filters still inside SQL comments, so as it stands it
// applies the joins and the permitted-company condition alone. BeforeOpen activates blocks by name
// and then replaces the "==" placeholder line by line, so a block must stay on one line and keep
// "==" where the user may choose the operator. Blocks with a fixed comparison use a single
// operator and are left untouched by that replacement.
QString TextoTituloReceber()
{
    // CHECK is quoted because it is a reserved word in Oracle, and starts at 0, meaning not
    // ticked. For a title in none of the three configured currencies, the open value is the
    // unsettled balance times today's rate: 100 with 40 settled at rate 2 gives 120. Divisions by
    // a rate return null when the rate is 0. The P_ columns return the search parameters, which
    // keeps them present in the statement while their blocks are off; BORDERO and CODIGO_CLIENTE
    // have no such column and exist in their blocks alone.
    return uR"(SELECT /*PRG #4049*/ 0 "CHECK", TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER CHAVE,
       TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, TITULO_RECEBER.CODIGO_EMPRESA, TITULO_RECEBER.CODIGO_EMPRESA_LOCAL,
       TITULO_RECEBER.NUMERO_TITULO, TITULO_RECEBER.SEQUENCIAL_ESPECIE_TITULO, TITULO_RECEBER.DATA_EMISSAO,
       TITULO_RECEBER.DATA_VENCIMENTO, TITULO_RECEBER.VALOR, TITULO_RECEBER.VALOR_RECEBIDO, TITULO_RECEBER.DATA_BAIXA,
       TITULO_RECEBER.OBSERVACAO, TITULO_RECEBER.SEQUENCIAL_COBRANCA, TITULO_RECEBER.SEQUENCIAL_NOTA_SAIDA,
       TITULO_RECEBER.SEQUENCIAL_TRANSPORTADORA, TITULO_RECEBER.CODIGO_EMPENHO, TITULO_RECEBER.CODIGO_CLIENTE,
       TITULO_RECEBER.CODIGO_TIPO_BAIXA, TITULO_RECEBER.CODIGO_REPRESENTANTE, TITULO_RECEBER.SEQUENCIAL_TITULO_ANTERIOR,
       TITULO_RECEBER.SEQUENCIAL_BORDERO, TITULO_RECEBER.DATA_VENCIMENTO_ORIGINAL, TITULO_RECEBER.MULTA,
       TITULO_RECEBER.MORA_DIARIA, TITULO_RECEBER.DESCONTO, TITULO_RECEBER.DATA_DESCONTO, TITULO_RECEBER.ORIGEM,
       TITULO_RECEBER.JUSTIFICATIVA, TITULO_RECEBER.USUARIO_BAIXA, TITULO_RECEBER.COMISSAO,
       TITULO_RECEBER.TERMO_RESPONSABILIDADE, TITULO_RECEBER.USUARIO_REABERTURA, TITULO_RECEBER.DATA_REABERTURA,
       TITULO_RECEBER.NUMERO_TITULO_BANCO, TITULO_RECEBER.DATA_COMISSAO, TITULO_RECEBER.ABATIMENTO,
       TITULO_RECEBER.DESPESAS, TITULO_RECEBER.NUMERO_COBRANCA, TITULO_RECEBER.NUMERO_RECNO_DATAFLEX,
       TITULO_RECEBER.CODIGO_REPRESENTANTE_BAIXA, TITULO_RECEBER.SEQUENCIAL_AD, TITULO_RECEBER.CODIGO_INDICE,
       TITULO_RECEBER.CODIGO_BANCO, TITULO_RECEBER.SEQUENCIAL_CONTA_CORRENTE, TITULO_RECEBER.BANCO_CORRESPONDENTE,
       TITULO_RECEBER.DATA_LUCRO_PERDA, TITULO_RECEBER.CODIGO_INDICE_LUCRO_PERDA, TITULO_RECEBER.VALOR_LUCRO_PERDA,
       TITULO_RECEBER.ID_CONTRATO, TITULO_RECEBER.ID_ESPECIE_COBRANCA, TITULO_RECEBER.CODIGO_CLIENTE_EMITENTE,
       TITULO_RECEBER.CODIGO_OBJETO_CUSTO, TITULO_RECEBER.SEQ_CONTA_CORRESPONDENTE,
       TITULO_RECEBER.DATA_FECHAMENTO_CAMBIO, TITULO_RECEBER.VALOR_FECHAMENTO_CAMBIO,
       TITULO_RECEBER.VALOR_CAMBIO_FATURAMENTO, TITULO_RECEBER.SEQUENCIAL_ROMANEIO, TITULO_RECEBER.MANUAL,
       TITULO_RECEBER.SITUACAO_APROVACAO, TITULO_RECEBER.USUARIO_APROVACAO, TITULO_RECEBER.DATA_APROVACAO,
       TITULO_RECEBER.USUARIO_CRIACAO, TITULO_RECEBER.DATA_CRIACAO,
       TITULO_RECEBER.DATA_INTEGRACAO, TITULO_RECEBER.LINHA_DIGITAVEL_BOLETO,
       TITULO_RECEBER.NOSSO_NUMERO_BCOCORRESPONDENTE, TITULO_RECEBER.DATA_BAIXA_PERDA,
       TITULO_RECEBER.RETORNADO_CARTEIRA_COBRANCA, TITULO_RECEBER.SUPPLIER_CODIGO_AUTORIZACAO,
       TITULO_RECEBER.CODIGO_EMPRESA_ORIGEM, TITULO_RECEBER.JUROS, TITULO_RECEBER.JUROS_BANCO,
       TITULO_RECEBER.JUROS_CHEQUE, TITULO_RECEBER.JUROS_DINHEIRO, TITULO_RECEBER.SITUACAO,
       TITULO_RECEBER.ID_INTEGRACAO_PLUGBOLETO, TITULO_RECEBER.TIPO_REMESSA,
       EMITENTE.RAZAO_SOCIAL EMITENTE, ESPECIE_TITULO.CODIGO_ESPECIE, ESPECIE_TITULO.DESCRICAO DESCRICAO_ESPECIE_TITULO,
       CLIENTE.NOME_FANTAZIA NOME_FANTASIA_CLIENTE, CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,
       NVL(CLIENTE.ID_ENTIDADE, TITULO_RECEBER.ID_ENTIDADE) ID_ENTIDADE, CIDADE.DESCRICAO CIDADE_CLIENTE,
       REPRESENTANTE.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, EMPENHO.DESCRICAO DESCRICAO_EMPENHO,
       EMPRESA_LOCAL.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM, EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       ESPECIE_COBRANCA.TIPO TIPO_COBRANCA, ESPECIE_COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,
       INDICE.DESCRICAO DESCRICAO_INDICE, INDICE.MASCARA, INDICE.CIFRA, OBJETO_CUSTO.DESCRICAO DESCRICAO_OBJETO_CUSTO,
       CONTA.NUMERO_CONTA, CONTA.NOME NOME_CONTA_CORRENTE, CONTA_CORRES.NUMERO_CONTA NUMERO_CONTA_CORRES,
       CONTA_CORRES.NOME NOME_CONTA_CORRES, BANCO.NOME NOME_BANCO, BANCO_CORRES.NOME NOME_BANCO_CORRESPONDENTE,
       NS.NOTA_SAIDA, NS.ESPECIE ESPECIE_NOTA, NS.SERIE SERIE_NOTA, RT.NUMERO_INVOICE, RT.NUMERO_ORDEM_VENDA,
       SUBSTR(NVL(CLIENTE.RAZAO_SOCIAL, EMPENHO.DESCRICAO), 1, 40) DESCRICAO_TITULO,
       SUBSTR(NVL(CLIENTE.RAZAO_SOCIAL, EMPENHO.DESCRICAO), 1, 40) FAVORECIDO,
       TITULO_RECEBER.VALOR - NVL(TITULO_RECEBER.VALOR_RECEBIDO, 0) VALOR_LIQUIDO,
       TO_CHAR(:HOJE, 'DD/MM/YYYY') || ' - ' ||
         TO_CHAR(NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE), 'FM9990D00000') COTACAO_DIA,
       TO_CHAR(TITULO_RECEBER.DATA_EMISSAO, 'DD/MM/YYYY') || ' - ' ||
         TO_CHAR(NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, TITULO_RECEBER.DATA_EMISSAO), 'FM9990D00000') COTACAO_EMISSAO,
       NVL((SELECT MAX(LP.VALOR) FROM NIMBO_FIN.VALOR_TITULO_LUCRO_PERDA LP
             WHERE LP.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER
               AND LP.CODIGO_INDICE <> TITULO_RECEBER.CODIGO_INDICE),
           DECODE(TITULO_RECEBER.CODIGO_INDICE, CONFIG.MOEDA_NACIONAL, TITULO_RECEBER.VALOR,
                  ROUND(TITULO_RECEBER.VALOR *
                        DECODE(TITULO_RECEBER.ORIGEM, 'F',
                               NVL(TITULO_RECEBER.VALOR_CAMBIO_FATURAMENTO,
                                   NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, TITULO_RECEBER.DATA_EMISSAO)),
                               NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, TITULO_RECEBER.DATA_EMISSAO)), 2))) VALOR_CONVERTIDO,
       NVL((SELECT MAX(LP.VALOR) FROM NIMBO_FIN.VALOR_TITULO_LUCRO_PERDA LP
             WHERE LP.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER
               AND LP.CODIGO_INDICE <> TITULO_RECEBER.CODIGO_INDICE), TITULO_RECEBER.VALOR) VALOR_TOTAL_CONVERTIDO,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_CANCELADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) VALOR_CANCELADO,
       CASE WHEN TITULO_RECEBER.CODIGO_INDICE NOT IN (NVL(CONFIG.MOEDA_NACIONAL, -1), NVL(CONFIG.MOEDA_ESTRANGEIRA1, -1),
                                                     NVL(CONFIG.MOEDA_ESTRANGEIRA2, -1))
            THEN (TITULO_RECEBER.VALOR - ROUND(NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, :HOJE), 2)) *
                 NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE)
            ELSE NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, :HOJE) END VALOR_ATUALIZADO,
       CASE WHEN TITULO_RECEBER.CODIGO_INDICE NOT IN (NVL(CONFIG.MOEDA_NACIONAL, -1), NVL(CONFIG.MOEDA_ESTRANGEIRA1, -1),
                                                     NVL(CONFIG.MOEDA_ESTRANGEIRA2, -1))
            THEN TITULO_RECEBER.VALOR - ROUND(NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, :HOJE), 2)
            ELSE DECODE(NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, TITULO_RECEBER.DATA_EMISSAO), 0, NULL,
                        NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, :HOJE) /
                        NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, TITULO_RECEBER.DATA_EMISSAO)) END VALOR_ATUALIZADO_DOLAR,
       CASE WHEN TITULO_RECEBER.CODIGO_INDICE NOT IN (NVL(CONFIG.MOEDA_NACIONAL, -1), NVL(CONFIG.MOEDA_ESTRANGEIRA1, -1),
                                                     NVL(CONFIG.MOEDA_ESTRANGEIRA2, -1))
            THEN (TITULO_RECEBER.VALOR - ROUND(NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, :HOJE), 2)) *
                 NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE)
            ELSE NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) END VALOR_ABERTO,
       CASE WHEN TITULO_RECEBER.CODIGO_INDICE NOT IN (NVL(CONFIG.MOEDA_NACIONAL, -1), NVL(CONFIG.MOEDA_ESTRANGEIRA1, -1),
                                                     NVL(CONFIG.MOEDA_ESTRANGEIRA2, -1))
            THEN TITULO_RECEBER.VALOR - ROUND(NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, :HOJE), 2)
            ELSE DECODE(NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE), 0, NULL,
                        NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) /
                        NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE)) END VALOR_ABERTO_DOLAR,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE)) VALOR_RECEBIDO_GRID,
       DECODE(TITULO_RECEBER.ORIGEM, 'F',
              NVL(TITULO_RECEBER.VALOR_CAMBIO_FATURAMENTO,
                  NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, TITULO_RECEBER.DATA_EMISSAO)),
              NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, TITULO_RECEBER.DATA_EMISSAO)) VALOR_CAMBIO,
       DECODE(NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE), 0,
              NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE - 1),
              NIMBO_FIN.VALOR_INDICE(TITULO_RECEBER.CODIGO_INDICE, :HOJE)) COTACAO_HOJE,
       INDICE_NACIONAL.CIFRA CIFRA_MOEDA_NACIONAL,
       EMPRESA.CGC EMPRESA_CNPJ, EMPRESA.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL,
       EMPRESA.ENDERECO || ', ' || EMPRESA.NUMERO EMPRESA_ENDERECO, EMPRESA.CEP EMPRESA_CEP, EMPRESA.UF EMPRESA_UF,
       EMPRESA.CIDADE EMPRESA_CIDADE, CLIENTE.CGC CLIENTE_CNPJ,
       DECODE(TITULO_RECEBER.SITUACAO_APROVACAO, 'P', 'Pendente', 'N', 'Aguardando Aprovação', 'R', 'Reprovado',
              'Aprovado') DESCRICAO_SITUACAO_APROVACAO,
       NVL(TITULO_RECEBER.SITUACAO_APROVACAO, 'A') SITUACAO_APROVA,
       DECODE(TITULO_RECEBER.SITUACAO_APROVACAO, NULL, TITULO_RECEBER.DATA_CRIACAO, 'P', NULL,
              TITULO_RECEBER.DATA_APROVACAO) DATA_APROVA,
       DECODE(TITULO_RECEBER.SITUACAO_APROVACAO, NULL, TITULO_RECEBER.USUARIO_CRIACAO, 'P', NULL,
              TITULO_RECEBER.USUARIO_APROVACAO) USUARIO_APROVA,
       NVL(TITULO_RECEBER.RETORNADO_CARTEIRA_COBRANCA, 0) RETORNADO_CARTEIRA_COBRANC,
       (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA I
         WHERE I.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) QTDE_INCONSISTENCIAS,
       (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO B
         WHERE B.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) QTDE_BOLETOS,
       CASE WHEN (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA I
                   WHERE I.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) = 0
             AND (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO B
                   WHERE B.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER) > 0
            THEN 'Sim' ELSE 'Não' END GERADO,
       :ABERTO P_ABERTO, :VENCIDO P_VENCIDO, :LIQUIDADO P_LIQUIDADO, :CHAVE P_CHAVE, :EMPRESA P_EMPRESA,
       :USUARIO P_USUARIO, :NUMERO_TITULO P_NUMERO_TITULO, :CODIGO_ESPECIE P_CODIGO_ESPECIE,
       :NUMERO_TITULO_BANCO P_NUMERO_TITULO_BANCO, :FAVORECIDO P_FAVORECIDO, :NOME_FANTAZIA P_NOME_FANTAZIA,
       :nota_saida P_nota_saida, :DATA_EMISSAO P_DATA_EMISSAO, :DATA_VENCIMENTO P_DATA_VENCIMENTO,
       :DATA_VENCIMENTO_ORIGINAL P_DATA_VENCIMENTO_ORIGINAL, :DATA_BAIXA P_DATA_BAIXA, :VALOR P_VALOR,
       :AGENTE P_AGENTE, :EMPENHO P_EMPENHO, :NUMERO_INVOICE P_NUMERO_INVOICE,
       :NUMERO_ORDEM_VENDA P_NUMERO_ORDEM_VENDA
  FROM NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER, NIMBO_FIS.EMPRESA EMPRESA, NIMBO_FIS.EMPRESA EMPRESA_LOCAL,
       NIMBO_GER.EMPENHO EMPENHO, NIMBO_FIN.ESPECIE_TITULO ESPECIE_TITULO, NIMBO_FIN.BANCO BANCO,
       NIMBO_FIN.BANCO BANCO_CORRES, NIMBO_FIN.INDICE INDICE, NIMBO_FIN.ESPECIE_COBRANCA ESPECIE_COBRANCA,
       NIMBO_GER.OBJETO_CUSTO OBJETO_CUSTO, NIMBO_FIN.CLIENTE EMITENTE, NIMBO_FIN.CLIENTE CLIENTE,
       NIMBO_FIN.REPRESENTANTE REPRESENTANTE, NIMBO_FIN.CONTA_CORRENTE CONTA, NIMBO_FIN.CONTA_CORRENTE CONTA_CORRES,
       NIMBO_FIN.BORDERO BO, NIMBO_FIN.CEP CEP, NIMBO_FIN.CIDADE CIDADE, NIMBO_FIN.V_RELACIONAMENTO_TITULO_RECEB RT,
       NIMBO_MAT.NOTA_SAIDA NS, NIMBO.CONFIG_NIMBO CONFIG, NIMBO_FIN.INDICE INDICE_NACIONAL
 WHERE EMPRESA.CODIGO_EMPRESA = TITULO_RECEBER.CODIGO_EMPRESA
   AND EMPRESA_LOCAL.CODIGO_EMPRESA = TITULO_RECEBER.CODIGO_EMPRESA_LOCAL
   AND EMPENHO.CODIGO_EMPENHO = TITULO_RECEBER.CODIGO_EMPENHO
   AND ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO = TITULO_RECEBER.SEQUENCIAL_ESPECIE_TITULO
   AND BANCO.CODIGO_BANCO(+) = TITULO_RECEBER.CODIGO_BANCO
   AND BANCO_CORRES.CODIGO_BANCO(+) = TITULO_RECEBER.BANCO_CORRESPONDENTE
   AND INDICE.CODIGO_INDICE(+) = TITULO_RECEBER.CODIGO_INDICE
   AND ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA(+) = TITULO_RECEBER.ID_ESPECIE_COBRANCA
   AND OBJETO_CUSTO.CODIGO_OBJETO_CUSTO(+) = TITULO_RECEBER.CODIGO_OBJETO_CUSTO
   AND EMITENTE.CODIGO_CLIENTE(+) = TITULO_RECEBER.CODIGO_CLIENTE_EMITENTE
   AND CLIENTE.CODIGO_CLIENTE(+) = TITULO_RECEBER.CODIGO_CLIENTE
   AND REPRESENTANTE.CODIGO_REPRESENTANTE(+) = TITULO_RECEBER.CODIGO_REPRESENTANTE
   AND CONTA.SEQUENCIAL_CONTA_CORRENTE(+) = TITULO_RECEBER.SEQUENCIAL_CONTA_CORRENTE
   AND CONTA_CORRES.SEQUENCIAL_CONTA_CORRENTE(+) = TITULO_RECEBER.SEQ_CONTA_CORRESPONDENTE
   AND BO.SEQUENCIAL_BORDERO(+) = TITULO_RECEBER.SEQUENCIAL_BORDERO
   AND CEP.CEP(+) = CLIENTE.CEP
   AND CIDADE.ID_CIDADE(+) = CEP.ID_CIDADE
   AND RT.SEQUENCIAL_TITULO_RECEBER(+) = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER
   AND NS.SEQUENCIAL_NOTA_SAIDA(+) = RT.SEQUENCIAL_NOTA_SAIDA
   AND INDICE_NACIONAL.CODIGO_INDICE(+) = CONFIG.MOEDA_NACIONAL
   AND TITULO_RECEBER.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM NIMBO.EMPRESAS_PERMITIDAS EP)
/*CRITERIO-00(R) AND TITULO_RECEBER.NUMERO_TITULO == ::NUMERO_TITULO CRITERIO-00(R)*/
/*CRITERIO-01(R) AND TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER == ::CHAVE CRITERIO-01(R)*/
/*CRITERIO-02(R) AND ESPECIE_TITULO.CODIGO_ESPECIE == ::CODIGO_ESPECIE CRITERIO-02(R)*/
/*CRITERIO-03(R) AND TITULO_RECEBER.NUMERO_TITULO_BANCO == ::NUMERO_TITULO_BANCO CRITERIO-03(R)*/
/*CRITERIO-04(R) AND CLIENTE.RAZAO_SOCIAL == ::FAVORECIDO CRITERIO-04(R)*/
/*CRITERIO-05(R) AND CLIENTE.NOME_FANTAZIA == ::NOME_FANTAZIA CRITERIO-05(R)*/
/*CRITERIO-06(R) AND NS.NOTA_SAIDA == ::nota_saida CRITERIO-06(R)*/
/*CRITERIO-07(R) AND TITULO_RECEBER.DATA_EMISSAO == ::DATA_EMISSAO CRITERIO-07(R)*/
/*CRITERIO-08(R) AND TITULO_RECEBER.DATA_VENCIMENTO == ::DATA_VENCIMENTO CRITERIO-08(R)*/
/*CRITERIO-09(R) AND TITULO_RECEBER.DATA_VENCIMENTO_ORIGINAL == ::DATA_VENCIMENTO_ORIGINAL CRITERIO-09(R)*/
/*CRITERIO-10(R) AND TITULO_RECEBER.DATA_BAIXA == ::DATA_BAIXA CRITERIO-10(R)*/
/*CRITERIO-11(R) AND TITULO_RECEBER.VALOR == ::VALOR CRITERIO-11(R)*/
/*CRITERIO-12(R) AND REPRESENTANTE.RAZAO_SOCIAL == ::AGENTE CRITERIO-12(R)*/
/*CRITERIO-13(R) AND EMPENHO.DESCRICAO == ::EMPENHO CRITERIO-13(R)*/
/*CRITERIO-14(R) AND BO.SEQUENCIAL_BORDERO == ::BORDERO CRITERIO-14(R)*/
/*CRITERIO-15(R) AND TITULO_RECEBER.CODIGO_CLIENTE == ::CODIGO_CLIENTE CRITERIO-15(R)*/
/*CRITERIO-16(R) AND RT.NUMERO_INVOICE == ::NUMERO_INVOICE CRITERIO-16(R)*/
/*CRITERIO-17(R) AND RT.NUMERO_ORDEM_VENDA == ::NUMERO_ORDEM_VENDA CRITERIO-17(R)*/
/*CRITERIO-A(R) AND TITULO_RECEBER.DATA_BAIXA IS NULL CRITERIO-A(R)*/
/*CRITERIO-B(R) AND TITULO_RECEBER.DATA_VENCIMENTO >= ::HOJE CRITERIO-B(R)*/
/*CRITERIO-C(R) AND TITULO_RECEBER.DATA_VENCIMENTO < ::HOJE CRITERIO-C(R)*/
/*CRITERIO-D(R) AND TITULO_RECEBER.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') CRITERIO-D(R)*/
/*CRITERIO-U(R) AND TITULO_RECEBER.USUARIO_CRIACAO = ::USUARIO CRITERIO-U(R)*/
/*CRITERIO-E(R) AND TITULO_RECEBER.CODIGO_EMPRESA = ::EMPRESA CRITERIO-E(R)*/
/*CRITERIO-F(R) AND (TITULO_RECEBER.DATA_VENCIMENTO >= ::HOJE OR TITULO_RECEBER.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) CRITERIO-F(R)*/)"_s;
}

TF_Titulo_Receber_Novo::TF_Titulo_Receber_Novo(TComponent* owner) : TF_EntryGrid2(owner)
{
    ui::Form(this)
        .Instance(F_Titulo_Receber_Novo)
        .OnCreate(&TF_Titulo_Receber_Novo::FormCreate)
        .OnShow(&TF_Titulo_Receber_Novo::FormShow)
        .OnDestroy(&TF_Titulo_Receber_Novo::FormDestroy);
    // The queries and controls that FormCreate works with are made here, not in FormCreate itself.
    build();
    // Registers this screen as the list that slip printing talks to through the methods below. A
    // later instance takes the place of an earlier one.
    ListaImpressaoBoleto = this;
}

TF_Titulo_Receber_Novo::~TF_Titulo_Receber_Novo()
{
    // Clears the shared pointer only while it still refers to this instance, so destroying an old
    // screen does not disconnect a newer one.
    if (ListaImpressaoBoleto == this) ListaImpressaoBoleto = nullptr;
}

// Keeps the choices made for slip printing in members of this form, replacing those of the
// previous call. The values are stored as given, without any check.
void TF_Titulo_Receber_Novo::GravaEscolhasBoleto(const QString& imprimeVisualiza, const QDate& dataBase,
                                                 const QString& justificativa, int valorDocumento)
{
    ImprimeVisualiza = imprimeVisualiza;
    ImpressaoBoletoDataBase = dataBase;
    ImpressaoBoletoJustificativa = justificativa;
    ImpressaoBoletoValorDocumento = valorDocumento;
}

// Reads the original due date from the row on which the title query stands. The result is an
// invalid QVariant when the query is closed, the field is absent or its value is null, so callers
// must test it before converting to a date.
QVariant TF_Titulo_Receber_Novo::DataVencimentoOriginalBoleto()
{
    const db::TField* f =
        Q_Titulo_Receber->Active() ? Q_Titulo_Receber->FindField(u"DATA_VENCIMENTO_ORIGINAL"_s) : nullptr;
    return f && !f->IsNull() ? QVariant(f->AsDateTime()) : QVariant();
}

// Passes the flag on to the detail form, which owns it. Without a detail form the call does
// nothing.
void TF_Titulo_Receber_Novo::DefineMostrouTelaImpressaoBoleto(bool mostrou)
{
    if (detalhe_) detalhe_->vMostrouTelaImpressaoBoleto = mostrou;
}

void TF_Titulo_Receber_Novo::DefineErroHomologacao(bool erro)
{
    if (detalhe_) detalhe_->vErroHomologacao = erro;
}

// Closes and reopens the slip query of the detail form so that it reads rows written since the
// last opening. Open on an active query would not run the statement again, hence the Close first.
void TF_Titulo_Receber_Novo::ReabreBoletosTitulo()
{
    if (!detalhe_) return;
    detalhe_->qryTituloReceberBoleto->Close();
    detalhe_->qryTituloReceberBoleto->Open();
}

void TF_Titulo_Receber_Novo::build()
{
    setObjectName(u"F_Titulo_Receber_Novo"_s);
    SetCaption(u"Títulos a Receber"_s);
    resize(1100, 620);
    // Must come before the layout: the company box is bound to DSEmpresa and the grid to
    // DS_Titulo_Receber, and both are created there.
    buildConsultas();

    ui::Lay(
        ClientArea,
        ui::Column(
            {0, 0, 0, 0}, 0,
            {
                UI_MAKE(Panel1).Holds(ui::Column(
                    {8, 6, 8, 6}, 4,
                    {ui::Row({0, 0, 0, 0}, 6,
                             {
                                 UI_MAKE(Label1, u"Em&presa"_s),
                                 UI_MAKE(DBLookupComboBox1)
                                     .MinWidth(260)
                                     .LabelledBy(Label1)
                                     .Set([this](TDBLookupComboBox& c) {
                                         // The box yields the company code and shows the name.
                                         // Code 0 is the "<Todas>" row of Q_Empresa, which the
                                         // search takes as no company filter.
                                         c.KeyField = u"CODIGO_EMPRESA"_s;
                                         c.ListField = u"RAZAO_SOCIAL"_s;
                                         c.SetListSource(DSEmpresa);
                                     }),
                                 UI_MAKE(Label2, u"&Campo"_s),
                                 UI_MAKE(ComboBox1, csDropDownList).LabelledBy(Label2).Set([](TComboBox& c) {
                                     // These 18 items must stay in the order of kCampos and of the
                                     // blocks CRITERIO-00 to CRITERIO-17, because the selected
                                     // index alone decides which filter is built.
                                     c.SetItems({u"Numero Titulo"_s, u"Chave"_s, u"Codigo Especie"_s,
                                                 u"Numero Titulo Banco"_s, u"Favorecido"_s,
                                                 u"Nome Fantasia Cliente"_s, u"Nota Saida"_s,
                                                 u"Data Emissao"_s, u"Data Vencimento"_s,
                                                 u"Vencimento Original"_s, u"Data Baixa"_s, u"Valor"_s,
                                                 u"Agente"_s, u"Conta Contabil - Empenho"_s, u"Borderô"_s,
                                                 u"Código Cliente"_s, u"Invoice"_s, u"Ordem Venda"_s});
                                     c.SetItemIndex(0);
                                 }),
                                 UI_MAKE(Label3, u"Ope&rador"_s),
                                 UI_MAKE(ComboBox2, csDropDownList).LabelledBy(Label3).Set([](TComboBox& c) {
                                     // The text of the item is used directly. The first three
                                     // become LIKE with wildcards around, after or before the
                                     // text; the others are pasted into the SQL as the comparison
                                     // operator, so an item here must be one of those three names
                                     // or a valid Oracle operator.
                                     c.SetItems({u"Contendo"_s, u"Iniciado"_s, u"Finalizado"_s, u"="_s,
                                                 u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s});
                                     c.SetItemIndex(0);
                                 }),
                                 UI_MAKE(Label4, u"Con&teúdo"_s),
                                 UI_MAKE(Word_Search).MinWidth(160).LabelledBy(Label4),
                                 ui::Stretch(),
                             }),
                     ui::Row(
                         {0, 0, 0, 0}, 6,
                         {
                             UI_MAKE(RadioMaiuscula, u"&Maiúsculas"_s).Set([](TRadioButton& r) {
                                 // The search text is converted to upper case by default, since
                                 // the SQL compares the columns without any case conversion. With
                                 // "Idêntico" the text is kept as typed.
                                 r.SetChecked(true);
                             }),
                             UI_MAKE(RadioMinuscula, u"Minúsc&ulas"_s),
                             UI_MAKE(RadioIdentico, u"I&dêntico"_s),
                             UI_MAKE(GroupBox1, u"Situação"_s)
                                 .Holds(ui::Row({6, 2, 6, 2}, 6,
                                                {
                                                    UI_MAKE(CheckBox1, u"Abertos"_s).Set([](TCheckBox& c) {
                                                        // With this box alone ticked, the first search shows
                                                        // open titles that are not yet due. Overdue ones
                                                        // need CheckBox3.
                                                        c.SetChecked(true);
                                                        c.SetFontColor(clNavy);
                                                    }),
                                                    UI_MAKE(CheckBox2, u"Liquidados"_s),
                                                    UI_MAKE(CheckBox3, u"Vencidos"_s).Set([](TCheckBox& c) {
                                                        c.SetFontColor(clRed);
                                                    }),
                                                })),
                             UI_MAKE(B_Pesquisa, u"Pes&quisa"_s)
                                 .Hint(u"Pesquisar (F9)"_s)
                                 .OnClick(&TF_Titulo_Receber_Novo::B_PesquisaClick),
                             ui::Stretch(),
                         })})),
                UI_MAKE(PanelSelecao)
                    .Holds(ui::Row({8, 2, 8, 2}, 6,
                                   {
                                       UI_MAKE(b_SelecionarTodos, u"Se&lecionar Todos"_s)
                                           .Hint(u"Selecionar Todos"_s)
                                           .OnClick(&TF_Titulo_Receber_Novo::b_SelecionarTodosClick),
                                       UI_MAKE(b_DesmarcarTodos, u"Desmarcar Tod&os"_s)
                                           .Hint(u"Desmarcar Todos"_s)
                                           .OnClick(&TF_Titulo_Receber_Novo::b_DesmarcarTodosClick),
                                       UI_MAKE(b_InverterSelecao, u"In&verter Seleção"_s)
                                           .Hint(u"Inverter Seleção"_s)
                                           .OnClick(&TF_Titulo_Receber_Novo::b_InverterSelecaoClick),
                                       ui::Stretch(),
                                   })),
                UI_MAKE(grd_TituloReceber)
                    .Stretch(1)
                    .Owns({UI_MAKE(view_TituloReceber)
                               .Set([this](TcxGridDBBandedTableView& v) {
                                   v.SetDataSource(DS_Titulo_Receber);
                                   // The grid may edit rows but not add or remove them, as new and
                                   // deleted titles go through the detail form. Editing has to be
                                   // on for the tick column; the loop below makes the columns
                                   // read-only and the tick column is then reopened.
                                   v.OptionsData.Inserting = false;
                                   v.OptionsData.Deleting = false;
                                   v.OptionsData.Editing = true;
                                   v.AddBand(QString());
                                   v.AddBand(u"Boleto"_s);
                                   v.AddBand(QString());
                                   // One grid column: its band, the suffix of its component name,
                                   // the dataset field and the caption. An empty caption means the
                                   // column is created hidden.
                                   struct Coluna
                                   {
                                       int banda;
                                       const char* nome;
                                       const char* campo;
                                       const char* titulo;
                                   };
                                   // Band 1 is the "Boleto" band, between two bands without a
                                   // title. FormShow and the lines below look columns up by name,
                                   // so renaming "Check", "Gerado" or "Empenho" here breaks those
                                   // lookups.
                                   const Coluna colunas[] = {
                                       {0, "Empresa", "CODIGO_EMPRESA", "Empresa"},
                                       {0, "Chave", "CHAVE", "Chave"},
                                       {0, "Especie", "CODIGO_ESPECIE", "Esp."},
                                       {0, "Numero", "NUMERO_TITULO", "Número"},
                                       {0, "Cliente", "CODIGO_CLIENTE", "Cliente"},
                                       {0, "Favorecido", "DESCRICAO_TITULO", "Favorecido"},
                                       {0, "Cidade", "CIDADE_CLIENTE", "Cidade"},
                                       {0, "Vencimento", "DATA_VENCIMENTO", "Vencimento"},
                                       {0, "Moeda", "CIFRA", "Moeda"},
                                       {0, "Valor", "VALOR", "Valor"},
                                       {1, "Check", "CHECK", "Gerar"},
                                       {1, "Gerado", "GERADO", "Gerado"},
                                       {1, "EspecieCobranca", "DESCRICAO_ESPECIE_COBRANCA",
                                        "Espécie Cobrança"},
                                       {2, "ValorCancelado", "VALOR_CANCELADO", "Valor Cancelado"},
                                       {2, "ValorRecebido", "VALOR_RECEBIDO_GRID", "Valor Recebido"},
                                       {2, "ValorAtualizado", "VALOR_ATUALIZADO", "Valor Atualizado"},
                                       {2, "Emissao", "DATA_EMISSAO", "Emissão"},
                                       {2, "TipoBaixa", "CODIGO_TIPO_BAIXA", "Tipo Baixa"},
                                       {2, "Empenho", "CODIGO_EMPENHO", "Empenho"},
                                       {2, "Liquidacao", "DATA_BAIXA", "Liquidacao"},
                                       {2, "Bordero", "SEQUENCIAL_BORDERO", "Borderô"},
                                       {2, "DataBaixa", "DATA_BAIXA", ""},
                                       {2, "TipoCobranca", "TIPO_COBRANCA", ""},
                                       {2, "QTDE_INCONSISTENCIAS", "QTDE_INCONSISTENCIAS", ""},
                                       {2, "QTDE_BOLETOS", "QTDE_BOLETOS", ""},
                                   };
                                   for (const Coluna& c : colunas) {
                                       // Captions are decoded as UTF-8 because they contain
                                       // accents, while component and field names are plain ASCII.
                                       TcxGridDBColumn& col = v.CreateColumn(
                                           c.banda, u"view_TituloReceber"_s + QString::fromLatin1(c.nome),
                                           QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
                                       col.ReadOnly = true;
                                       // Tests the first character of the caption; a hidden column
                                       // such as QTDE_BOLETOS still exists in the view and can be
                                       // found by name.
                                       col.Visible = *c.titulo != 0;
                                   }
                                   TcxGridDBColumn& check = *v.ColumnByName(u"view_TituloReceberCheck"_s);
                                   check.ReadOnly = false;
                                   check.Properties = TcxProperties::CheckBox;
                                   // The strings correspond to the 0 that the query selects for
                                   // CHECK and to the 1 that a tick stores. BeforePost compares
                                   // them as text to recognise a tick.
                                   check.ValueChecked = u"1"_s;
                                   check.ValueUnchecked = u"0"_s;
                                   // A tick is posted at once instead of when the row is left, so
                                   // the BeforePost and AfterPost handlers run with a change of
                                   // CHECK and treat it as a mark.
                                   check.ImmediatePost = true;
                                   // the button of a title whose slip was refused
                                   TcxGridDBColumn& gerado = *v.ColumnByName(u"view_TituloReceberGerado"_s);
                                   gerado.Properties = TcxProperties::ButtonEdit;
                                   gerado.ButtonCaption = u"…"_s;
                                   gerado.ButtonHint = u"Visualizar as inconsistências"_s;
                                   // "Não" alone is not enough, since a title whose slip has not
                                   // been generated yet also shows it. The count of
                                   // inconsistencies tells the refused one apart, and there is
                                   // something to list when the button is pressed.
                                   gerado.ShowButton = [this](const TcxGridDBColumn&) {
                                       return Q_Titulo_Receber->FieldByName(u"GERADO"_s).AsString() ==
                                                  u"Não"_s &&
                                              Q_Titulo_Receber->FieldByName(u"QTDE_INCONSISTENCIAS"_s)
                                                      .AsFloat() > 0;
                                   };
                                   gerado.OnButtonClick = [this](TcxGridDBColumn&, int) {
                                       cxEditRepository1ButtonItem1PropertiesButtonClick(view_TituloReceber);
                                   };
                               })
                               .OnDblClick([this](QObject*) {
                                   // Goes through the button rather than calling the handler, so a
                                   // double click has no effect while editing is disabled.
                                   if (B_Altera->Enabled()) B_Altera->Click();
                               })}),
            }));
    buildAcoes();

    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
}

// Creates the three queries and their data sources and connects the handlers of the title query.
// Nothing is opened here: Q_Empresa opens in FormCreate, the title query on a search and the
// report query in GeraRelatorio.
void TF_Titulo_Receber_Novo::buildConsultas()
{
    Q_Titulo_Receber = new db::TQuery(this);
    Q_Titulo_Receber->setObjectName(u"Q_Titulo_Receber"_s);
    Q_Titulo_Receber->DatabaseName = u"Data_Base"_s;
    Q_Titulo_Receber->SetSQLText(TextoTituloReceber());
    Q_Titulo_Receber->ParamByName(u"HOJE"_s).SetDataType(db::ftDate);
    // Starting values equal to three ticked boxes, a combination for which BeforeOpen adds no
    // status filter. A search replaces them with the state of the panel.
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        Q_Titulo_Receber->ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    // Zero stands for "no filter" in both parameters: BeforeOpen activates the key or company
    // block only for a nonzero value.
    for (const char* p : {"CHAVE", "EMPRESA"})
        Q_Titulo_Receber->ParamByName(QString::fromLatin1(p)).SetAsFloat(0);
    Q_Titulo_Receber->ParamByName(u"USUARIO"_s).SetDataType(db::ftString);
    // The form owns the update object through a smart pointer and the query receives a bare
    // pointer to it, so it must stay alive as long as the query can apply updates.
    Upd_Titulo_Receber = std::make_unique<db::TUpdateSQL>();
    Upd_Titulo_Receber->InsertSQL = insercao();
    Upd_Titulo_Receber->ModifySQL = alteracao();
    Upd_Titulo_Receber->DeleteSQL = {
        u"DELETE /*PRG #4049*/ FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_CHAVE"_s};
    // With cached updates a Post changes the local row only. The insert, update and delete
    // statements above run when ApplyUpdates is called, and CommitUpdates then clears the cache.
    Q_Titulo_Receber->CachedUpdates = true;
    Q_Titulo_Receber->UpdateObject = Upd_Titulo_Receber.get();
    Q_Titulo_Receber->BeforeOpen = [this](db::TDataSet& d) { Q_Titulo_ReceberBeforeOpen(d); };
    Q_Titulo_Receber->AfterOpen = [this](db::TDataSet& d) { Q_Titulo_ReceberAfterOpen(d); };
    Q_Titulo_Receber->AfterInsert = [this](db::TDataSet& d) { Q_Titulo_ReceberAfterInsert(d); };
    Q_Titulo_Receber->AfterEdit = [this](db::TDataSet& d) { Q_Titulo_ReceberAfterEdit(d); };
    Q_Titulo_Receber->BeforePost = [this](db::TDataSet& d) { Q_Titulo_ReceberBeforePost(d); };
    Q_Titulo_Receber->AfterPost = [this](db::TDataSet& d) { Q_Titulo_ReceberAfterPost(d); };
    DS_Titulo_Receber = new db::TDataSource(this);
    DS_Titulo_Receber->setObjectName(u"DS_Titulo_Receber"_s);
    DS_Titulo_Receber->SetDataSet(Q_Titulo_Receber);

    Q_Empresa = new db::TQuery(this);
    Q_Empresa->setObjectName(u"Q_Empresa"_s);
    Q_Empresa->DatabaseName = u"Data_Base"_s;
    // Lists the companies the user has permission for, as "(01) NAME", plus a row with code 0 for
    // the unfiltered search. TO_CHAR leaves a blank for the sign in front of the digits, which
    // TRIM removes. Q_Titulo_ReceberAfterInsert also reads the current row of this query, so 0
    // must remain a code that no real company uses.
    Q_Empresa->SetSQLText(uR"(SELECT /*PRG #4049*/ CODIGO_EMPRESA,
       '(' || TRIM(TO_CHAR(CODIGO_EMPRESA, '00')) || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
UNION
SELECT 0, '<Todas>' FROM DUAL
 ORDER BY 2)"_s);
    DSEmpresa = new db::TDataSource(this);
    DSEmpresa->setObjectName(u"DSEmpresa"_s);
    DSEmpresa->SetDataSet(Q_Empresa);

    Q_RelatorioTituloReceber = new db::TQuery(this);
    Q_RelatorioTituloReceber->setObjectName(u"Q_RelatorioTituloReceber"_s);
    Q_RelatorioTituloReceber->DatabaseName = u"Data_Base"_s;
    // Reads one title for the printed report, with code and name joined into single columns. The
    // company is the one related table joined without (+), so a title lacking a customer, bank or
    // agent still prints. A title in the national currency takes its updated value from the
    // package; another currency takes the unsettled balance times the rate of :HOJE. ARQUIVO
    // builds a file name from the key and the server's date and time, which GeraRelatorio uses for
    // the PDF.
    Q_RelatorioTituloReceber->SetSQLText(
        uR"(SELECT /*PRG #4049*/ T.SEQUENCIAL_TITULO_RECEBER CHAVE, T.NUMERO_TITULO,
       '(' || TRIM(TO_CHAR(T.CODIGO_EMPRESA_LOCAL, '00')) || ') ' || EL.RAZAO_SOCIAL LOCAL,
       '(' || TRIM(TO_CHAR(T.CODIGO_EMPRESA, '00')) || ') ' || E.RAZAO_SOCIAL EMPRESA,
       ES.CODIGO_ESPECIE || ' - ' || ES.DESCRICAO ESPECIE,
       T.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL CLIENTE,
       T.CODIGO_CLIENTE_EMITENTE || ' - ' || EM.RAZAO_SOCIAL EMITENTE,
       T.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL AGENTE,
       T.CODIGO_EMPENHO || ' - ' || EP.DESCRICAO CONTA_CONTABIL,
       T.CODIGO_BANCO || ' - ' || B.NOME BANCO,
       CC.NUMERO_CONTA || ' - ' || CC.NOME CONTA_CORRENTE,
       T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, I.DESCRICAO MOEDA, T.VALOR, T.MULTA,
       T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO, N.CIFRA CIFRA_MOEDA_NACIONAL, T.ABATIMENTO,
       DECODE(T.CODIGO_INDICE, CFG.MOEDA_NACIONAL,
              NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :HOJE),
              (T.VALOR - ROUND(NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_RECEBER, :HOJE), 2)) *
              NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)) VALOR_ATUALIZADO,
       T.USUARIO_CRIACAO || ' ' || TO_CHAR(T.DATA_CRIACAO, 'DD/MM/YYYY') CRIACAO, T.OBSERVACAO,
       'TR' || T.SEQUENCIAL_TITULO_RECEBER || '_' || TO_CHAR(SYSDATE, 'DDMMYYYY_HH24MISS') ARQUIVO
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIS.EMPRESA E, NIMBO_FIS.EMPRESA EL, NIMBO_FIN.ESPECIE_TITULO ES,
       NIMBO_FIN.CLIENTE C, NIMBO_FIN.CLIENTE EM, NIMBO_FIN.REPRESENTANTE R, NIMBO_GER.EMPENHO EP,
       NIMBO_FIN.BANCO B, NIMBO_FIN.CONTA_CORRENTE CC, NIMBO_FIN.INDICE I, NIMBO.CONFIG_NIMBO CFG,
       NIMBO_FIN.INDICE N
 WHERE E.CODIGO_EMPRESA = T.CODIGO_EMPRESA
   AND EL.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA_LOCAL
   AND ES.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND C.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND EM.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE_EMITENTE
   AND R.CODIGO_REPRESENTANTE(+) = T.CODIGO_REPRESENTANTE
   AND EP.CODIGO_EMPENHO(+) = T.CODIGO_EMPENHO
   AND B.CODIGO_BANCO(+) = T.CODIGO_BANCO
   AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = T.SEQUENCIAL_CONTA_CORRENTE
   AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND N.CODIGO_INDICE(+) = CFG.MOEDA_NACIONAL
   AND T.SEQUENCIAL_TITULO_RECEBER = :CHAVE)"_s);
    // The types are declared before the first opening so that both parameters are known as number
    // and date even before they have a value.
    Q_RelatorioTituloReceber->ParamByName(u"CHAVE"_s).SetDataType(db::ftFloat);
    Q_RelatorioTituloReceber->ParamByName(u"HOJE"_s).SetDataType(db::ftDate);
    DS_RelatorioTituloReceber = new db::TDataSource(this);
    DS_RelatorioTituloReceber->setObjectName(u"DS_RelatorioTituloReceber"_s);
    DS_RelatorioTituloReceber->SetDataSet(Q_RelatorioTituloReceber);
}

void TF_Titulo_Receber_Novo::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    cte = false;
    id_cte = 0;
    ConsultaParametrosCobranca = false;
    // The detail form receives a reference to this form and is kept in both the member and the
    // global pointer. Several handlers of the title query use detalhe_, and not all of them test
    // it, so it has to exist before titles are inserted or posted.
    detalhe_ = F_Titulo_Receber_Novo_Detalhe = Create<TF_Titulo_Receber_Novo_Detalhe>(this, *this);
    F_Titulo_Receber_Inconsistencias = Create<TF_Titulo_Receber_Inconsistencias>(this);
    // The inconsistency form follows the current title through this data source, which is why
    // FormDestroy releases that form together with this one.
    F_Titulo_Receber_Inconsistencias->DS_Titulo = DS_Titulo_Receber;
    MainTable = Q_Titulo_Receber;
    // Saves the SQL while the filter blocks are still off and "==" is still in place.
    // B_PesquisaClick starts each search from this copy, so it must be taken before the first
    // opening of the title query.
    sql_anterior = Q_Titulo_Receber->SQL().join(QLatin1Char('\n'));
    telaAdiantamentoFornecedor = 0;
    Q_Empresa->Open();
    // Selects "<Todas>" in the box and also moves Q_Empresa to that row. The position matters on
    // its own, because a new title takes its company from the current row of Q_Empresa.
    DBLookupComboBox1->SetKeyValue(0);
    Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, 0);
    id_adiantamento_fornecedor = 0;
    vSeqPedido = 0;
    vSeqNotaSaida = 0;
    LimpaClausulaIn(33);
}

void TF_Titulo_Receber_Novo::FormShow(QObject* Sender)
{
    // shown as a screen of its own: the open titles not yet due of every company, as the panel
    // stands when created
    vSelecao = false;
    B_PesquisaClick(this);
    B_Print->SetEnabled(true);
    TF_EntryGrid2::FormShow(Sender);
    // Setting the index from code is followed by an explicit call of the change handler, so that
    // whatever depends on the chosen field is brought in line with the first item.
    ComboBox1->SetItemIndex(0);
    ComboBox1Change(ComboBox1);
    consulta = false;
    // A missing setting converts to 0, the same as a chart of accounts that is not unified.
    plano_contas_unificado = BuscaConfiguracao(u"plano_contas_unificado"_s).toInt();
    // The same column holds an accounting account or an "empenho" depending on the setting, so its
    // caption is chosen at run time. LayoutChanged afterwards makes the view take up the new
    // caption.
    if (TcxGridDBColumn* c = view_TituloReceber->ColumnByName(u"view_TituloReceberEmpenho"_s))
        c->Caption = plano_contas_unificado != 0 ? u"Conta Contábil"_s : u"Empenho"_s;
    view_TituloReceber->LayoutChanged();
    SetWindowState(wsMaximized);
}

// Runs the base handler first, then releases the two forms that work on this form's dataset. The
// inconsistency form is reached through a global pointer, so its owner is compared with this form:
// one created by another instance is left alone.
void TF_Titulo_Receber_Novo::FormDestroy(QObject* Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    if (detalhe_) detalhe_->Free();
    // it reads the title from this form's data source
    if (F_Titulo_Receber_Inconsistencias && F_Titulo_Receber_Inconsistencias->Owner() == this)
        FreeAndNil(F_Titulo_Receber_Inconsistencias);
}

// Starts a new title in the detail form. b_parcela is enabled here and disabled in B_AlteraClick,
// so its state tells a new title from an existing one and has to be set before the detail form
// takes over.
void TF_Titulo_Receber_Novo::B_NovoClick(QObject*)
{
    detalhe_->b_parcela->SetEnabled(true);
    detalhe_->NovoRegistro(*Q_Titulo_Receber);
}

// Changes the current title in the detail form, which works directly on Q_Titulo_Receber. The base
// class handler runs first, so an exception raised there stops the edit before the detail form is
// touched.
void TF_Titulo_Receber_Novo::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    detalhe_->b_parcela->SetEnabled(false);
    detalhe_->AlteraRegistro(*Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    detalhe_->ExcluiRegistro(*Q_Titulo_Receber);
}

// Resets the search panel and looks for the given title number. Index 0 in both boxes means
// "Numero Titulo" and "Contendo", so 123 becomes LIKE '%123%' and may return more than one title.
// With only "Abertos" ticked, a title that is already overdue or settled is not found. The filters
// the user had set are lost.
void TF_Titulo_Receber_Novo::ReabreAbertos(const QString& numero)
{
    Q_Titulo_Receber->Close();
    Q_Titulo_Receber->ParamByName(u"chave"_s).SetAsFloat(0);
    DBLookupComboBox1->SetKeyValue(0);
    CheckBox1->SetChecked(true);
    CheckBox2->SetChecked(false);
    CheckBox3->SetChecked(false);
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(0);
    Word_Search->SetText(numero);
    // Clicking the button runs B_PesquisaClick, which carries the state of the panel into the
    // parameters and opens the query.
    B_Pesquisa->Click();
}

// Hands the company and the status boxes to the query as parameters and opens it. The field,
// operator and text are not passed here: BeforeOpen reads them straight from the controls.
void TF_Titulo_Receber_Novo::B_PesquisaClick(QObject*)
{
    Q_Titulo_Receber->Close();
    // The last opening left its active blocks and its operators in the SQL. Without the saved
    // text, "==" would already be gone and a change of operator from "=" to "<" would have no
    // effect.
    Q_Titulo_Receber->SetSQLText(sql_anterior);
    vSelecao = false;
    // A nonzero key would make BeforeOpen ignore the status boxes, so a search from the panel sets
    // it back to 0.
    Q_Titulo_Receber->ParamByName(u"CHAVE"_s).SetAsFloat(0);
    Q_Titulo_Receber->ParamByName(u"EMPRESA"_s).SetValue(DBLookupComboBox1->KeyValue());
    Q_Titulo_Receber->ParamByName(u"ABERTO"_s).SetAsString(CheckBox1->Checked() ? u"S"_s : u"N"_s);
    Q_Titulo_Receber->ParamByName(u"LIQUIDADO"_s).SetAsString(CheckBox2->Checked() ? u"S"_s : u"N"_s);
    Q_Titulo_Receber->ParamByName(u"VENCIDO"_s).SetAsString(CheckBox3->Checked() ? u"S"_s : u"N"_s);
    Q_Titulo_Receber->Open();
}

// Runs on any opening of the title query, not just on a search, and turns the parameters and the
// search panel into the final SQL. The order is fixed: switch the blocks off, collect the names of
// those needed, switch them on, replace the operators and finally bind the typed value. An
// exception here stops the query from opening.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforeOpen(db::TDataSet&)
{
    db::TQuery& q = *Q_Titulo_Receber;
    AtivaBlocosSQL(q, blocos(), false);
    // Takes the date from the server, not from the workstation, and at midnight, so a title that
    // falls due today counts as not yet due (DATA_VENCIMENTO >= HOJE).
    q.ParamByName(u"HOJE"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    q.ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco().trimmed());
    QStringList ligados;
    {
        // Without an employee row for the database user, or with the flag at 0, the list is
        // limited to titles that this user created.
        auto v = NovaConsulta({});
        v->SetSQLText(
            u"SELECT visualizar_titulo_receber FROM nimbo_rh.funcionario WHERE username = trim(user)"_s);
        v->Open();
        if (v->IsEmpty() || v->Fields(0).AsInteger() == 0) ligados << u"CRITERIO-U"_s;
    }
    if (q.ParamByName(u"EMPRESA"_s).AsFloat() != 0) ligados << u"CRITERIO-E"_s;
    // Reduces a status parameter to one character. Anything but S or N becomes '?', which matches
    // none of the combinations below and so adds no status filter.
    const auto sn = [&](const char* p) {
        const QString v = q.ParamByName(QString::fromLatin1(p)).AsString();
        return v == u"S"_s ? 'S' : v == u"N"_s ? 'N' : '?';
    };
    // each block switched on with the operator it compares by
    std::vector<std::pair<QString, QString>> operadores;
    // Stays -1 when no text was typed; the binding step at the end is then skipped.
    int campo = -1;
    // Opening by key replaces the status filter, so a settled or overdue title is found as well.
    // Text left in the search box still applies in addition.
    if (q.ParamByName(u"CHAVE"_s).AsFloat() != 0) {
        ligados << u"CRITERIO-01"_s;
        operadores.emplace_back(u"CRITERIO-01"_s, u"="_s);
        // Shows "=" in the operator box, and since that box is read again below, a typed text is
        // then compared with "=" too.
        ComboBox2->SetItemIndex(ComboBox2->Items().indexOf(u"="_s));
    } else {
        // Open alone gives A and B, unsettled and not yet due; open with overdue gives A, anything
        // unsettled. Settled alone gives D, settled with overdue gives C, due before today whether
        // settled or not, and overdue alone gives A and C. Open with settled needs the OR of block
        // F, because separate blocks are joined by AND. With all three ticked, or none, no status
        // block is added and titles of any status are listed.
        const char a = sn("ABERTO"), l = sn("LIQUIDADO"), v = sn("VENCIDO");
        if (a == 'S' && l == 'N' && v == 'N')
            ligados << u"CRITERIO-A"_s << u"CRITERIO-B"_s;
        else if (a == 'S' && l == 'S' && v == 'N')
            ligados << u"CRITERIO-F"_s;
        else if (a == 'S' && l == 'N' && v == 'S')
            ligados << u"CRITERIO-A"_s;
        else if (a == 'N' && l == 'S' && v == 'N')
            ligados << u"CRITERIO-D"_s;
        else if (a == 'N' && l == 'S' && v == 'S')
            ligados << u"CRITERIO-C"_s;
        else if (a == 'N' && l == 'N' && v == 'S')
            ligados << u"CRITERIO-A"_s << u"CRITERIO-C"_s;
    }
    const QString texto = Word_Search->Text();
    QString operador;
    // An empty box means no field filter. The index is checked against the table because an
    // unselected box gives -1.
    if (!texto.isEmpty() && ComboBox1->ItemIndex() >= 0 && ComboBox1->ItemIndex() < int(std::size(kCampos))) {
        campo = ComboBox1->ItemIndex();
        const QString bloco = u"CRITERIO-%1"_s.arg(campo, 2, 10, QLatin1Char('0'));
        ligados << bloco;
        operador = ComboBox2->Text();
        // These three are captions, not SQL operators, so the block compares with LIKE and the
        // wildcards go into the value further down.
        const bool like =
            operador == u"Contendo"_s || operador == u"Iniciado"_s || operador == u"Finalizado"_s;
        operadores.emplace_back(bloco, like ? u"LIKE"_s : operador);
    }
    // The blocks have to be active before the value is bound, since the parameters of some of
    // them, such as BORDERO, occur nowhere else in the statement.
    AtivaBlocosSQL(q, ligados, true);
    if (!operadores.empty()) {
        // Replaces "==" on the line that contains the block name, so CRITERIO-11 with ">" changes
        // the comparison of VALOR and leaves the other lines alone. Lines of inactive blocks keep
        // their placeholder.
        QStringList linhas = q.SQL();
        for (QString& l : linhas)
            for (const auto& [bloco, simbolo] : operadores)
                if (l.contains(bloco)) l = SubstituiTexto(l, u"=="_s, simbolo);
        q.SetSQL(linhas);
    }
    if (campo >= 0) {
        QString valor = texto;
        if (RadioMaiuscula->Checked())
            valor = valor.toUpper();
        else if (RadioMinuscula->Checked())
            valor = valor.toLower();
        // Trimming comes before the wildcards are added, so blanks around the text do not end up
        // inside the pattern: " abc " with "Contendo" and upper case becomes %ABC%.
        valor = valor.trimmed();
        if (operador == u"Contendo"_s)
            valor = u"%"_s + valor + u"%"_s;
        else if (operador == u"Iniciado"_s)
            valor = valor + u"%"_s;
        else if (operador == u"Finalizado"_s)
            valor = u"%"_s + valor;
        // Looked up after the SQL has reached its final form, because setting the text determines
        // which parameters exist.
        db::TParam& p = q.ParamByName(QString::fromLatin1(kCampos[campo].parametro));
        double n = 0;
        switch (kCampos[campo].tipo) {
        case Tipo::Texto:
            p.SetAsString(valor);
            break;
        case Tipo::Numero:
            p.SetAsFloat(TypedNumber(valor, ComboBox1->Text()));
            break;
        case Tipo::NumeroOuZero:
            p.SetAsFloat(TryStrToFloat(valor, n) ? n : 0);
            break;
        case Tipo::Data: {
            // Strict parsing: day and month need two digits and the year four. The invalid text is
            // shown in the message.
            const QDate dia = QDate::fromString(valor, u"dd/MM/yyyy"_s);
            if (!dia.isValid()) throw EConvertError(u"'%1' is not a valid date"_s.arg(valor));
            // Bound at midnight, matching the truncated dates that the insert and update
            // statements store.
            p.SetAsDateTime(QDateTime(dia, QTime()));
            break;
        }
        }
    }
}

// Sets the number formats after each opening and loads the detail queries that depend on the
// title. A name in these lists has to be a column of the title SQL.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterOpen(db::TDataSet& d)
{
    for (const char* c :
         {"VALOR", "VALOR_CONVERTIDO", "VALOR_CANCELADO", "VALOR_RECEBIDO", "VALOR_LUCRO_PERDA", "ABATIMENTO",
          "DESCONTO", "MULTA", "VALOR_ATUALIZADO", "VALOR_ABERTO", "VALOR_RECEBIDO_GRID",
          "VALOR_TOTAL_CONVERTIDO", "VALOR_ATUALIZADO_DOLAR", "VALOR_ABERTO_DOLAR"})
        d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    // Rates and daily interest need four decimals; with two, 0.0375 would be displayed as 0.04.
    // The format affects the display, not the stored value.
    for (const char* c : {"MORA_DIARIA", "VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.0000"_s);
    if (detalhe_) {
        // Both queries are reopened for the title on which the list stands right after opening.
        for (db::TQuery* q : {detalhe_->Q_Comissao, detalhe_->Q_HistCancelamentoBaixa}) {
            ReabreConsulta(*q, {{u"SEQUENCIAL"_s, d.FieldByName(u"CHAVE"_s).Value()}});
        }
    }
}

// Fills a new title with its defaults. The order matters for the company: the currency is looked
// up from it, and the detail form's exit handler runs once the company fields are set. These are
// starting values, and BeforePost checks or derives several of them again.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterInsert(db::TDataSet& d)
{
    // The key is obtained before the row is saved, so that rows depending on the title can already
    // refer to it. The insert statement writes this same number.
    d.FieldByName(u"CHAVE"_s).SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_TITULO_RECEBER"_s));
    // Uses the row on which the company query stands. On "<Todas>", code 0, or with no row
    // available, the company of the session is used instead, because 0 is not a real company.
    const QVariant lista = Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                               ? Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).Value()
                               : QVariant();
    const QVariant empresa =
        lista.isValid() && !lista.isNull() && lista.toDouble() != 0 ? lista : EmpresaAtual();
    d.FieldByName(u"CODIGO_EMPRESA"_s).SetValue(empresa);
    d.FieldByName(u"CODIGO_EMPRESA_LOCAL"_s).SetValue(empresa);
    // Runs the exit handler of the edit box by hand, as no focus change takes place here. It is
    // left out when the title is being created from a supplier advance detail.
    if (!AdiantamentoFornecedorDetalhe && detalhe_) detalhe_->DBEdit11Exit(detalhe_->DBEdit11);
    // Origin D marks a title entered by hand. It agrees with MANUAL = 1 below, with the DECODE of
    // the insert statement and with the test in habilitarDataEmissao.
    d.FieldByName(u"ORIGEM"_s).SetAsString(u"D"_s);
    d.FieldByName(u"MANUAL"_s).SetAsInteger(1);
    d.FieldByName(u"SITUACAO_APROVACAO"_s).SetAsString(u"P"_s);
    d.FieldByName(u"DESCRICAO_SITUACAO_APROVACAO"_s).SetAsString(u"Pendente"_s);
    d.FieldByName(u"CODIGO_INDICE"_s)
        .SetValue(
            BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"CODIGO_INDICE"_s, u"CODIGO_EMPRESA"_s, QString(), empresa));
    d.FieldByName(u"DATA_EMISSAO"_s).SetAsDateTime(QDateTime(db::Now().date(), QTime()));
    {
        // Proposes the title type with the highest code. Code and description are filled here; the
        // internal key of the type is looked up from the code in BeforePost, so a later change of
        // the code by the user is respected.
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT CODIGO_ESPECIE, DESCRICAO FROM NIMBO_FIN.ESPECIE_TITULO
 WHERE CODIGO_ESPECIE = (SELECT MAX(CODIGO_ESPECIE) FROM NIMBO_FIN.ESPECIE_TITULO))"_s);
        q->Open();
        if (!q->IsEmpty()) {
            d.FieldByName(u"CODIGO_ESPECIE"_s).SetValue(q->FieldByName(u"CODIGO_ESPECIE"_s).Value());
            d.FieldByName(u"DESCRICAO_ESPECIE_TITULO"_s).SetValue(q->FieldByName(u"DESCRICAO"_s).Value());
        }
    }
    d.FieldByName(u"VALOR_FECHAMENTO_CAMBIO"_s).SetAsFloat(0);
    // Without a configured national currency the symbol stays empty instead of being looked up
    // with a null code.
    const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
    if (!nacional.isNull())
        d.FieldByName(u"CIFRA_MOEDA_NACIONAL"_s)
            .SetValue(BuscaCampo(u"NIMBO_FIN.INDICE"_s, u"CIFRA"_s, u"CODIGO_INDICE"_s, QString(), nacional));
    d.FieldByName(u"NUMERO_TITULO_BANCO"_s).SetAsString(u"."_s);
}

// Disables options of the detail form's radio group when an existing title is edited: 2 to 5 in
// any case, and for origin F also 0 and 1, plus 6 when UTILIZA_ACADEMICO is 1. Nothing is enabled
// again here. It also runs when AfterPost reopens the row to move the due date.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterEdit(db::TDataSet& d)
{
    TF_Titulo_Receber_Novo_Detalhe* det = detalhe_;
    if (!det) return;
    TAdrockDBRadioGroup* g = det->AdrockDBRadioGroup1;
    // Both the item count and the button pointer are checked, so a group with fewer options is
    // handled without an error.
    for (int i = 2; i <= 5 && i < g->Items().size(); ++i)
        if (QAbstractButton* b = g->Buttons(i)) b->setEnabled(false);
    if (det->isVisible() && d.FieldByName(u"ORIGEM"_s).AsString() == u"F"_s) {
        for (int i : {0, 1})
            if (QAbstractButton* b = g->Buttons(i)) b->setEnabled(false);
        if (BuscaConfiguracao(u"UTILIZA_ACADEMICO"_s).toInt() == 1)
            if (QAbstractButton* b = g->Buttons(6)) b->setEnabled(false);
    }
}

// Number of days back that the issue date of a manual title may lie. A missing parameter gives 0,
// which turns the feature off, and a fraction is cut: 2.9 becomes 2.
int TF_Titulo_Receber_Novo::DiasEmissaoAvulso() const
{
    const QVariant n = BuscaCampo(u"NIMBO_FIS.PARAMETRO_CONTABIL"_s, u"VALOR_N"_s, u"NOME"_s, QString(),
                                  u"p$dias_emissao_titulo_avulso"_s);
    return n.isNull() ? 0 : int(n.toDouble());
}

// The issue date is open to the user when the title is new, its origin starts with D and the
// parameter allows at least one day. The parameter is tested last, so the database lookup is
// spared for titles that fail the first two conditions.
bool TF_Titulo_Receber_Novo::habilitarDataEmissao(db::TDataSet& dataSet)
{
    return dataSet.State() == db::dsInsert && dataSet.FieldByName(u"ORIGEM"_s).AsString().left(1) == u"D"_s &&
           DiasEmissaoAvulso() > 0;
}

// Checks the account and the cost object of a title about to be posted. Abort raises a silent
// exception that cancels the post, so a message is shown before it. Q_Parametro must already have
// been reopened for the title's company, which BeforePost does earlier.
void TF_Titulo_Receber_Novo::ValidaContaContabil(db::TDataSet& d, bool inserindo)
{
    TF_Titulo_Receber_Novo_Detalhe* det = detalhe_;
    const bool exigeObjeto = det->Q_Parametro->Active() && !det->Q_Parametro->IsEmpty() &&
                             det->Q_Parametro->FieldByName(u"OBRIGATORIO_OBJETO_CUSTO"_s).AsInteger() == 1;
    // Reads the edit box of the detail form and not the dataset field.
    const bool objetoVazio = det->DBEdit15->Text().trimmed().isEmpty();
    // Without a unified chart of accounts there is one rule: a new title needs a cost object if
    // the company's parameters demand it. Existing titles pass without one.
    if (det->plano_contas_unificado != 1) {
        if (inserindo && exigeObjeto && objetoVazio) {
            ShowMessage(u"Objeto de Custo Obrigatório"_s);
            Abort();
        }
        return;
    }
    // Called before Q_ContaContabil is read below, so that the query describes the account now on
    // the title and not an earlier one.
    det->verifica_conta_contabil(d.FieldByName(u"CODIGO_EMPENHO"_s).AsFloat());
    db::TQuery& cc = *det->Q_ContaContabil;
    const bool temConta = cc.Active() && !cc.IsEmpty();
    if (temConta && cc.FieldByName(u"POSSUI_OBJETO_CUSTO"_s).AsInteger() >= 1) {
        if (inserindo && exigeObjeto && objetoVazio) {
            ShowMessage(u"Objeto de Custo Obrigatório"_s);
            Abort();
        }
        // The cost object has to be active and linked to this account. A null object matches no
        // row, so an account that works with cost objects cannot be posted without one.
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT OC.CODIGO_OBJETO_CUSTO
  FROM NIMBO_GER.OBJETO_CUSTO OC, NIMBO_fis.conta_contabil_objeto_custo CO
 WHERE CO.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
   AND OC.ATIVO = 1
   AND CO.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL
   AND OC.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO)"_s);
        q->ParamByName(u"CODIGO_CONTA_CONTABIL"_s)
            .SetValue(cc.FieldByName(u"CODIGO_CONTA_CONTABIL"_s).Value());
        // The type is set first because the value may be null, and a null carries no type of its
        // own.
        q->ParamByName(u"CODIGO_OBJETO_CUSTO"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"CODIGO_OBJETO_CUSTO"_s).SetValue(d.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).Value());
        q->Open();
        if (q->IsEmpty()) {
            MessageDlg(
                u"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "_s,
                mtError, {mbOK});
            Abort();
        }
    }
    // An account without a cost centre must not keep an object chosen for a previous account, so
    // the field is emptied instead of refusing the post.
    if (temConta && cc.FieldByName(u"POSSUI_CENTRO_CUSTO"_s).AsInteger() == 0 &&
        !d.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).IsNull())
        d.FieldByName(u"CODIGO_OBJETO_CUSTO"_s).Clear();
    // The account must be active, enabled for finance and without child accounts. It may belong to
    // the title's company or to a company that has it as a branch: if 3 is a branch of 1, a title
    // of company 3 may use an account of company 1.
    if (!d.FieldByName(u"CODIGO_EMPENHO"_s).IsNull()) {
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT E.CODIGO_EMPENHO
  FROM NIMBO_GER.EMPENHO E, NIMBO_FIS.CONTA_CONTABIL C
 WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND C.CONTA = E.CODIGO_EMPENHO
   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
   AND NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0)"_s);
        q->ParamByName(u"CODIGO_EMPENHO"_s).SetValue(d.FieldByName(u"CODIGO_EMPENHO"_s).Value());
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(d.FieldByName(u"CODIGO_EMPRESA"_s).Value());
        q->Open();
        if (q->IsEmpty()) {
            MessageDlg(
                u"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                u"É necessário configurá-la no cadastro de Plano de Contas! "_s,
                mtError, {mbOK});
            Abort();
        }
    }
}

// Keeps the reimbursement titles of a supplier advance from exceeding the amount advanced. It
// applies to a title already linked to an advance, or to one being created while
// id_adiantamento_fornecedor is set; with neither, the id is 0 and the check ends.
void TF_Titulo_Receber_Novo::ValidaReembolso(db::TDataSet& d)
{
    const QVariant chave = d.FieldByName(u"CHAVE"_s).Value();
    const QVariant ligado =
        BuscaCampo(u"NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO"_s, u"ID_ADIANTAMENTO_FORNECEDOR"_s,
                   u"SEQUENCIAL_TITULO_RECEBER"_s, QString(), chave);
    // A link stored in the database takes precedence over the id left in the member.
    // Q_Titulo_ReceberAfterPost sets the member back to 0, so it does not carry over to the next
    // title.
    if (!ligado.isNull()) id_adiantamento_fornecedor = ligado.toDouble();
    if (id_adiantamento_fornecedor == 0) return;
    auto q = NovaConsulta({});
    // Adds up what was already paid on the advance and the value of its other reimbursement
    // titles. The title being posted is excluded by its key, because its new value is added
    // separately; otherwise an edit would count it twice. NVL turns the absence of rows into 0.
    q->SetSQLText(uR"(SELECT /*PRG #4049*/ A.DATA_CRIACAO, A.VALOR_ADIANTAMENTO,
       ROUND(NVL((SELECT SUM(V.VALOR_PAGO) FROM NIMBO_MAT.VENCIMENTOS_NOTA V
                   WHERE V.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR), 0), 2) VALOR_PAGO,
       ROUND(NVL((SELECT SUM(T.VALOR) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO R, NIMBO_FIN.TITULO_RECEBER T
                   WHERE R.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR
                     AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                     AND T.SEQUENCIAL_TITULO_RECEBER <> :CHAVE), 0), 2) TOTAL_TITULO
  FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR A
 WHERE A.ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR)"_s);
    q->ParamByName(u"CHAVE"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"CHAVE"_s).SetValue(chave);
    q->ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(id_adiantamento_fornecedor);
    q->Open();
    if (q->IsEmpty()) return;
    const double valor = d.FieldByName(u"VALOR"_s).AsFloat();
    const double pago = q->FieldByName(u"VALOR_PAGO"_s).AsFloat();
    const double outros = q->FieldByName(u"TOTAL_TITULO"_s).AsFloat();
    const double adiantamento = q->FieldByName(u"VALOR_ADIANTAMENTO"_s).AsFloat();
    // With an advance of 1000, 300 paid and 500 in other titles, a value of 200 gives exactly 1000
    // and passes, while 200.01 is refused. Both sides are rounded to cents first.
    if (duasCasas(valor + pago + outros) <= duasCasas(adiantamento)) return;
    // The reimbursement total shown includes the title being posted, so the figures in the message
    // add up to the amount that exceeded the advance.
    const QString a = db::FormatFloat(u"####0.00"_s, valor + outros);
    const QString p = db::FormatFloat(u"####0.00"_s, pago);
    const QString v = db::FormatFloat(u"####0.00"_s, adiantamento);
    const QString resto = u"A somatória dos ressarcimentos: "_s + a + u" com valor compensado :"_s + p +
                          u", ultrapassa o valor do adiantamento:"_s + v + u". Por Favor, verifique!"_s;
    // When the title is entered from the advance screen, the user already knows which advance it
    // is, so the introduction with its date is left out.
    if (telaAdiantamentoFornecedor == 1)
        ShowMessage(resto);
    else
        ShowMessage(u"Este título pertence a um Adiantamento de Fornecedores do dia "_s +
                    q->FieldByName(u"DATA_CRIACAO"_s).AsString() + u"."_s + resto);
    Abort();
}

// Refuses a title whose customer, issuer or agent is inactive. The three cases differ only in
// fields, table and message, so they run through one table, and the first inactive one ends the
// post.
void TF_Titulo_Receber_Novo::ValidaEntidades(db::TDataSet& d)
{
    // One party to check: the dataset fields with its code and name, the table and key column that
    // lead to its entity, and the message to show.
    struct Entidade
    {
        const char* codigo;
        const char* nome;
        const char* tabela;
        const char* chave;
        const char* mensagem;
    };
    const Entidade entidades[] = {
        {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "NIMBO_FIN.Cliente", "codigo_cliente",
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_CLIENTE_EMITENTE", "EMITENTE", "NIMBO_FIN.Cliente", "codigo_cliente",
         "Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", "NIMBO_FIN.REPRESENTANTE",
         "codigo_representante",
         "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    for (const Entidade& e : entidades) {
        db::TField& codigo = d.FieldByName(QString::fromLatin1(e.codigo));
        // A party that is null, 0 or without a name on the title counts as not given and is not
        // checked.
        if (codigo.IsNull() || codigo.AsFloat() == 0 || !preenchido(d, QString::fromLatin1(e.nome))) continue;
        const QVariant id = BuscaCampo(QString::fromLatin1(e.tabela), u"id_entidade"_s,
                                       QString::fromLatin1(e.chave), QString(), codigo.Value());
        // A code without an entity is looked up as entity 0. The answer 0 means inactive.
        if (EntidadeAtiva(id.isNull() ? 0 : id.toDouble()) == 0) {
            MessageDlg(QString::fromUtf8(e.mensagem), mtError, {mbOK});
            Abort();
        }
    }
}

// Enforces the rules before a title is posted and fills the fields derived from others. Ticks
// leave at the top without any check. The checks run in a fixed order and Abort ends the post at
// the first failure, so derived fields filled before that point remain in the row being edited.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforePost(db::TDataSet& d)
{
    // Set before the early exits so that AfterPost can tell a tick from a real save. It goes back
    // to false once the post proves to be a real one.
    postMarcacao = true;
    // The selection commands change CHECK on rows and announce it through this flag, so the
    // comparison below is not needed for them.
    if (vSelecao) return;
    db::TField& check = d.FieldByName(u"CHECK"_s);
    // A single tick is recognised by CHECK differing from the value it was loaded with, for
    // instance "1" against "0". Without an old value, as on a new row, the full rules apply.
    if (!check.IsNull() && check.OldValue().isValid() && !check.OldValue().isNull() &&
        check.AsString() != check.OldValue().toString())
        return;
    postMarcacao = false;
    TF_Titulo_Receber_Novo_Detalhe* det = detalhe_;
    const bool inserindo = d.State() == db::dsInsert;
    const QString origem = d.FieldByName(u"ORIGEM"_s).AsString();
    // Follows the origin as it stands now, since the user may have changed it after AfterInsert
    // proposed D.
    if (inserindo) d.FieldByName(u"MANUAL"_s).SetAsInteger(origem == u"D"_s ? 1 : 0);
    // The user enters the type's code, but the table stores its internal key. Resolving it on each
    // post keeps the key in step with the code.
    d.FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s)
        .SetValue(BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"sequencial_especie_titulo"_s,
                             u"Codigo_especie"_s, QString(), d.FieldByName(u"CODIGO_ESPECIE"_s).Value()));
    // Reloads the company's parameters, preferring the company typed in the detail form over the
    // one in the field. It has to happen before ValidaContaContabil, which reads whether a cost
    // object is mandatory.
    ReabreConsulta(*det->Q_Parametro,
                   {{u"CODIGO_EMPRESA"_s, det->DBEdit30->Text().trimmed().isEmpty()
                                              ? d.FieldByName(u"CODIGO_EMPRESA"_s).Value()
                                              : QVariant(det->DBEdit30->Text().trimmed())}});
    // Origin F is reserved for titles created by invoicing. They can be changed here but not
    // inserted.
    if (inserindo && origem == u"F"_s) {
        MessageDlg(u"Não é possível incluir títulos com a Origem Faturamento!"_s, mtInformation, {mbOK});
        Abort();
    }
    // Recomputes the name shown in the grid, since the query's own expression is evaluated only
    // when it is opened. As there, the customer takes precedence and the account's description is
    // the fallback.
    QVariant descricao;
    if (!d.FieldByName(u"codigo_cliente"_s).IsNull())
        descricao = BuscaCampo(u"NIMBO_FIN.Cliente"_s, u"Razao_Social"_s, u"codigo_cliente"_s, QString(),
                               d.FieldByName(u"codigo_cliente"_s).Value());
    else
        descricao = BuscaCampo(u"NIMBO_GER.EMPENHO"_s, u"Descricao"_s, u"codigo_empenho"_s, QString(),
                               d.FieldByName(u"CODIGO_EMPENHO"_s).Value());
    d.FieldByName(u"DESCRICAO_TITULO"_s).SetAsString(descricao.isNull() ? QString() : descricao.toString());
    // Stays false when no account is given, so a title without an account is refused with the same
    // message as one from the wrong kind of group.
    bool grupo = false;
    if (!d.FieldByName(u"CODIGO_EMPENHO"_s).IsNull()) {
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT /*PRG #4049*/ G.TIPO
  FROM NIMBO_GER.EMPENHO E, NIMBO_GER.grupo_empenho G
 WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
   AND G.TIPO IN ('R', 'I')
   AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO)"_s);
        q->ParamByName(u"CODIGO_EMPENHO"_s).SetValue(d.FieldByName(u"CODIGO_EMPENHO"_s).Value());
        q->Open();
        grupo = !q->IsEmpty();
    }
    if (!grupo) {
        MessageDlg(
            det->plano_contas_unificado != 0
                ? u"A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"_s
                : u"O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"_s,
            mtError, {mbOK});
        Abort();
    }
    ValidaContaContabil(d, inserindo);
    // The charge type normally comes from a join, which does not follow a change of
    // ID_ESPECIE_COBRANCA until the query is reopened.
    d.FieldByName(u"TIPO_COBRANCA"_s)
        .SetValue(BuscaCampo(u"NIMBO_FIN.especie_cobranca"_s, u"tipo"_s, u"id_especie_cobranca"_s, QString(),
                             d.FieldByName(u"id_especie_cobranca"_s).Value()));
    det->ValidaContaCorrente();
    det->Panel8->SetVisible(!d.FieldByName(u"seq_conta_correspondente"_s).IsNull());
    ValidaReembolso(d);
    ValidaEntidades(d);
    // Both ends of the range are allowed. With a parameter of 5, the last five days and today
    // pass; tomorrow and the sixth day back are refused. Once the date is accepted, its editor is
    // locked and greyed.
    if (habilitarDataEmissao(d)) {
        const int n = DiasEmissaoAvulso();
        const QDate hoje = db::Now().date();
        const QDate emissao = d.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().date();
        if (emissao < hoje.addDays(-n) || emissao > hoje) {
            MessageDlgCaption(u"Atenção"_s,
                              u"Data de Emissão não permitida!\r\n Informe uma data entre "_s +
                                  hoje.addDays(-n).toString(u"dd/MM/yyyy"_s) + u" e "_s +
                                  hoje.toString(u"dd/MM/yyyy"_s),
                              mtWarning, {mbOK});
            Abort();
        }
        det->AdrockDBDateTimeEdit1->SetReadOnly(true);
        det->AdrockDBDateTimeEdit1->SetColor(clBtnFace);
    }
    // For titles that do not come from invoicing, an empty approver and approval date are shown as
    // those of the creation. Values already present are kept, and neither field is written by the
    // update statement.
    if (origem != u"F"_s) {
        if (d.FieldByName(u"USUARIO_APROVA"_s).AsString().trimmed().isEmpty() &&
            !d.FieldByName(u"USUARIO_CRIACAO"_s).AsString().trimmed().isEmpty())
            d.FieldByName(u"USUARIO_APROVA"_s).SetValue(d.FieldByName(u"USUARIO_CRIACAO"_s).Value());
        if (d.FieldByName(u"DATA_APROVA"_s).IsNull() && !d.FieldByName(u"DATA_CRIACAO"_s).IsNull())
            d.FieldByName(u"DATA_APROVA"_s).SetValue(d.FieldByName(u"DATA_CRIACAO"_s).Value());
    }
}

// Clears the flags of the finished post, remembers the bank data in the detail form and moves the
// due date when the database returns an extended one. Moving it posts the row again, so this
// handler calls itself once through that second post.
void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterPost(db::TDataSet& d)
{
    // Copied and cleared at once, because the second post further down sets the member again
    // through BeforePost.
    const bool marcacao = postMarcacao;
    postMarcacao = false;
    // The selection flag lasts for a single post. Code that marks several rows has to set it again
    // before each of them.
    vSelecao = false;
    id_adiantamento_fornecedor = 0;
    TF_Titulo_Receber_Novo_Detalhe* det = detalhe_;
    // With data replication in use, the company of a saved title may no longer be changed, so its
    // edit box and button are locked.
    if (det && BuscaConfiguracao(u"UTILIZA_REPLICACAO_DADOS"_s).toInt() == 1 &&
        !d.FieldByName(u"CODIGO_EMPRESA"_s).IsNull()) {
        det->DBEdit30->SetReadOnly(true);
        det->DBEdit30->SetColor(clBtnFace);
        det->b_empresa->SetEnabled(false);
    }
    if (det) {
        // Keeps the bank and account as posted, so the detail form has them for comparison with a
        // later change.
        det->old_banco = d.FieldByName(u"codigo_banco"_s).AsFloat();
        det->old_conta = d.FieldByName(u"sequencial_conta_corrente"_s).AsFloat();
    }
    // a tick marks the title for the batch and changes nothing else of it
    if (marcacao) return;
    auto q = NovaConsulta({});
    q->SetSQLText(
        u"SELECT nimbo_fin.pkg_financeiro.vencimento_prorrogado(:codigo_empresa_local, :data_vencimento) "
        u"PRORROGADO FROM DUAL"_s);
    // The types are declared because either value may be null, and a null carries no type of its
    // own.
    q->ParamByName(u"codigo_empresa_local"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"codigo_empresa_local"_s).SetValue(d.FieldByName(u"codigo_empresa_local"_s).Value());
    q->ParamByName(u"data_vencimento"_s).SetDataType(db::ftDateTime);
    q->ParamByName(u"data_vencimento"_s).SetValue(d.FieldByName(u"data_vencimento"_s).Value());
    q->Open();
    if (q->IsEmpty() || q->Fields(0).IsNull()) return;
    const QDateTime prorrogado = q->Fields(0).AsDateTime();
    // This comparison ends the repetition: in the second post the field already holds the extended
    // date. It includes the time of day, not just the date.
    if (prorrogado == d.FieldByName(u"data_vencimento"_s).AsDateTime()) return;
    // After a post the dataset is in browse state and rejects assignments to fields, so it has to
    // return to edit state first.
    if (d.State() == db::dsBrowse) d.Edit();
    d.FieldByName(u"data_vencimento"_s).SetAsDateTime(prorrogado);
    // Posting again runs the rules and these steps once more; the second time the dates agree. A
    // save in progress applies the row with the rest of its transaction; applying it here as well
    // would write a new title twice.
    d.Post();
    if (!db::TDatabase::byName(Q_Titulo_Receber->DatabaseName).InTransaction()) {
        Q_Titulo_Receber->ApplyUpdates();
        Q_Titulo_Receber->CommitUpdates();
    }
}

// Adds one message to the inconsistencies of a title; repeated calls add further rows. Any such
// row makes the title query report GERADO as "Não" and shows the button in the grid, but only
// after that query has been opened again. No transaction is started or committed here, so the row
// belongs to the caller's, if there is one.
void TF_Titulo_Receber_Novo::InsereInconsistencia(double sequencial_titulo_receber, const QString& msg)
{
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(INSERT /*PRG #4049*/ INTO NIMBO_FIN.TITULO_RECEB_INCONSISTENCIA
  (ID_TITULO_RECEB_INCONSISTENCIA, SEQUENCIAL_TITULO_RECEBER, MENSAGEM)
VALUES
  (nimbo_fin.sq_titulo_receb_inconsistencia.NEXTVAL, :sequencial_titulo_receber, :mensagem))"_s);
    q->ParamByName(u"sequencial_titulo_receber"_s).SetAsFloat(sequencial_titulo_receber);
    q->ParamByName(u"mensagem"_s).SetAsString(msg);
    q->ExecSQL();
}

// Prints one title with values calculated as of Data. GeraArquivo 1 writes a PDF and stores it as
// the title's attachment; any other value opens the preview. A title that is not found gives a
// message only for 0, so a caller producing files is not interrupted by a dialog.
void TF_Titulo_Receber_Novo::GeraRelatorio(double Chave, const QDate& Data, int GeraArquivo)
{
    ReabreConsulta(*Q_RelatorioTituloReceber, {{u"CHAVE"_s, Chave}, {u"HOJE"_s, QDateTime(Data, QTime())}});
    if (Q_RelatorioTituloReceber->IsEmpty()) {
        if (GeraArquivo == 0) MessageDlg(u"Não Existe dados para ser impresso."_s, mtInformation, {mbOK});
        return;
    }
    // The report is created on first use and kept for later calls. It stays bound to the data
    // source, so reopening the query is enough to change the title it prints.
    if (!RelatorioTituloReceber)
        RelatorioTituloReceber = std::make_unique<TRelatorioTituloReceber>(*DS_RelatorioTituloReceber);
    rpt::TppReport& relatorio = RelatorioTituloReceber->ppReport_Ocorrencia;
    if (GeraArquivo != 1) {
        // the preview window is released afterwards, also when the report fails
        try {
            VisualizaRelatorio(relatorio);
        } catch (...) {
            // The query is closed on failure as well and the exception goes on to the caller.
            Q_RelatorioTituloReceber->Close();
            throw;
        }
        Q_RelatorioTituloReceber->Close();
        return;
    }
    const QString nome = Q_RelatorioTituloReceber->FieldByName(u"ARQUIVO"_s).AsString() + u".PDF"_s;
    // The PDF is a temporary file in the current directory, so the process needs write access
    // there. It is read back into memory and then removed.
    const QString caminho = QDir::current().filePath(nome);
    relatorio.DeviceType = u"PDFFile"_s;
    // No dialog may appear, as the file can be produced without the user asking for a print.
    relatorio.ShowPrintDialog = false;
    relatorio.TextFileName = caminho;
    // Its destructor deletes the file on any way out, including an exception from the printing or
    // the database. It is declared before Print, so a partly written file is removed too, and
    // before the QFile, which is therefore destroyed and closed first.
    struct Apaga
    {
        QString caminho;
        ~Apaga() { QFile::remove(caminho); }
    } apaga{caminho};
    relatorio.Print();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(u"Não foi possível ler o relatório gerado: "_s + caminho);
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();
    // one attachment per title: the report replaces the one it had
    db::TDatabase& banco = db::TDatabase::byName(Q_RelatorioTituloReceber->DatabaseName);
    // Remembers whether the transaction was started here. On an error it is rolled back only in
    // that case; otherwise the decision is left to the caller, who receives the exception.
    const bool minha = !banco.InTransaction();
    if (minha) banco.StartTransaction();
    try {
        auto altera = NovaConsulta({});
        altera->SetSQLText(uR"(UPDATE /*PRG #4049*/ NIMBO_FIN.titulo_receber_anexo
   SET nome_relatorio = :nome_relatorio, relatorio_aprovacao = :relatorio_aprovacao
 WHERE sequencial_titulo_receber = :sequencial_titulo_receber)"_s);
        altera->ParamByName(u"nome_relatorio"_s).SetAsString(nome);
        altera->ParamByName(u"relatorio_aprovacao"_s).SetAsBlob(bytes);
        altera->ParamByName(u"sequencial_titulo_receber"_s).SetAsFloat(Chave);
        altera->ExecSQL();
        // No row updated means the title has no attachment yet, so one is inserted. Trying the
        // update first spares a separate query for an existing row.
        if (altera->RowsAffected() == 0) {
            auto insere = NovaConsulta({});
            insere->SetSQLText(uR"(INSERT /*PRG #4049*/ INTO NIMBO_FIN.titulo_receber_anexo
  (id_titulo_receber_anexo, sequencial_titulo_receber, nome_relatorio, relatorio_aprovacao)
VALUES
  (NIMBO_FIN.sq_titulo_receber_anexo.NEXTVAL, :sequencial_titulo_receber, :nome_relatorio, :relatorio_aprovacao))"_s);
            insere->ParamByName(u"nome_relatorio"_s).SetAsString(nome);
            insere->ParamByName(u"relatorio_aprovacao"_s).SetAsBlob(bytes);
            insere->ParamByName(u"sequencial_titulo_receber"_s).SetAsFloat(Chave);
            insere->ExecSQL();
        }
        banco.Commit();
    } catch (...) {
        if (minha && banco.InTransaction()) banco.Rollback();
        throw;
    }
    Q_RelatorioTituloReceber->Close();
}
