// The trip list's settlement report ("Relatório de Acerto de Viagem"): the trip's header, its
// advances, its freight by direction, its freight documents, its cash and term expenses and the
// closing totals, on A4 portrait.

#include "platform/report/Layout.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/trips/U_FechamentoViagem.h"

#include <algorithm>
#include <vector>

using namespace rpt;
using namespace Qt::StringLiterals;

namespace {

// The part after the semicolon formats negative values, so a closing total below zero keeps its
// minus sign.
const QString kValor = u"#,0.00;-#,0.00"_s;
const QString kData = u"dd/mm/yyyy"_s;
// Serves both as the placeholder in the seven report statements and as the parameter name that
// buildRelatorio types and AbreRelatorio binds, so a new statement must spell its placeholder the
// same way.
const QString kParametro = u"ID_VIAGEM_TRANSPORTADORA"_s;
// The printable width in millimetres: 210 less two margins of 6.35 gives 197.3. It must stay in
// step with the paper width and margins set in buildRelatorio, because right-hand columns and
// boxes are placed from it.
constexpr double kLargura = 210 - 2 * 6.35;

// The trip list's statement for the one trip, with its length in days, its company, the user, the
// litres of fuel and the kilometres per litre.
const char* const kSqlRelatorio = R"(SELECT X.*,
       CASE WHEN NVL(X.KM_RODADOS, 0) = 0 OR X.LITROS_DIESEL = 0 THEN 0
            ELSE ROUND(X.KM_RODADOS / X.LITROS_DIESEL, 2) END MEDIA
  FROM (
SELECT /*PRG# 8241*/ V.CODIGO_EMPRESA, TO_NUMBER(NULL) SEQUENCIAL_ROMANEIO, V.ID_VIAGEM_TRANSPORTADORA, V.DATA,
       V.SEQUENCIAL_TRANSPORTADORA, V.CODIGO_VEICULO, V.PLACA_VEICULO, V.CODIGO_MOTORISTA, V.KM_INICIAL, V.KM_FINAL,
       V.DATA_SAIDA, V.HORA_SAIDA, V.DATA_RETORNO, V.HORA_RETORNO, V.KM_FINAL - V.KM_INICIAL KM_RODADOS,
       V.VALOR_FRETE, V.DATA_FECHAMENTO_FRETE, V.ID_CATEGORIA_VIAGEM, C.CODIGO COD_CATEGORIA, C.DESCRICAO CATEGORIA,
       T.RAZAO_SOCIAL, SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(V.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,
       F.NOME MOTORISTA_NOME, 0 ENTREGAS, V.NUMERO_VALE, V.OBSERVACOES, V.CODIGO_EMPRESA_LOCAL,
       V.DATA_RETORNO - V.DATA_SAIDA DIAS,
       E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       TRIM(USER) USUARIO,
       NVL((SELECT SUM(I.QUANTIDADE)
              FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA I
             WHERE I.ID_VIAGEM_TRANSPORTADORA = V.ID_VIAGEM_TRANSPORTADORA
               AND I.COMBUSTIVEL = 1), 0) LITROS_DIESEL
  FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V, NIMBO_VEN.TRANSPORTADORA T, NIMBO_RH.FUNCIONARIO F,
       NIMBO_FRO.CATEGORIA_VIAGEM C, NIMBO_FIS.EMPRESA E
 WHERE T.SEQUENCIAL_TRANSPORTADORA = V.SEQUENCIAL_TRANSPORTADORA
   AND F.CODIGO_FUNCIONARIO(+) = V.CODIGO_MOTORISTA
   AND C.ID_CATEGORIA_VIAGEM(+) = V.ID_CATEGORIA_VIAGEM
   AND E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
   AND V.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
) X)";

// Freight documents and revenue titles by direction. Every row counts, also two of the same values,
// so the two parts are joined with UNION ALL.
const char* const kSqlFrete = R"(SELECT /*PRG# 8241*/ NVL(SUM(VALOR_TOTAL_IDA), 0) VALOR_TOTAL_IDA,
       NVL(SUM(VALOR_TOTAL_VOLTA), 0) VALOR_TOTAL_VOLTA,
       NVL(SUM(VALOR_FRETE_IDA), 0) VALOR_FRETE_IDA,
       NVL(SUM(VALOR_FRETE_VOLTA), 0) VALOR_FRETE_VOLTA,
       NVL(SUM(PESO_TOTAL_IDA), 0) PESO_TOTAL_IDA,
       NVL(SUM(PESO_TOTAL_VOLTA), 0) PESO_TOTAL_VOLTA,
       NVL(SUM(RECEITA_BRUTA), 0) RECEITA_BRUTA
  FROM (SELECT DECODE(C.TIPO_VIAGEM, 'I', C.VALOR_TOTAL, 0) VALOR_TOTAL_IDA,
               DECODE(C.TIPO_VIAGEM, 'V', C.VALOR_TOTAL, 0) VALOR_TOTAL_VOLTA,
               DECODE(C.TIPO_VIAGEM, 'I', P.VALOR_FRETE, 0) VALOR_FRETE_IDA,
               DECODE(C.TIPO_VIAGEM, 'V', P.VALOR_FRETE, 0) VALOR_FRETE_VOLTA,
               DECODE(C.TIPO_VIAGEM, 'I', C.PESO_FATURA, 0) PESO_TOTAL_IDA,
               DECODE(C.TIPO_VIAGEM, 'V', C.PESO_FATURA, 0) PESO_TOTAL_VOLTA,
               C.VALOR_TOTAL RECEITA_BRUTA
          FROM NIMBO_PEC.FRETE_CTRC C, NIMBO_PEC.PRECO_FRETE P
         WHERE P.ID_PRECO_FRETE(+) = C.ID_PRECO_FRETE
           AND C.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
        UNION ALL
        SELECT DECODE(C.TIPO_VIAGEM, 'I', T.VALOR, 0) VALOR_TOTAL_IDA,
               DECODE(C.TIPO_VIAGEM, 'V', T.VALOR, 0) VALOR_TOTAL_VOLTA,
               0 VALOR_FRETE_IDA,
               0 VALOR_FRETE_VOLTA,
               DECODE(C.TIPO_VIAGEM, 'I', C.PESO, 0) PESO_TOTAL_IDA,
               DECODE(C.TIPO_VIAGEM, 'V', C.PESO, 0) PESO_TOTAL_VOLTA,
               T.VALOR RECEITA_BRUTA
          FROM NIMBO_VEN.RECEITA_VIAGEM C, NIMBO_FIN.TITULO_RECEBER T
         WHERE T.SEQUENCIAL_TITULO_RECEBER = C.SEQUENCIAL_TITULO_RECEBER
           AND C.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA))";

// The latest due date of the titles that collect a document's freight invoice; ADD_MONTHS by
// nothing keeps the subquery's value a date for the client.
const char* const kSqlCTRC = R"(SELECT /*PRG# 8241*/ C.ID_FRETE_CTRC, C.NUMERO_CTRC,
       DECODE(C.TIPO_VIAGEM, 'I', 'Ida', 'Volta') TIPO,
       C.ID_ENTIDADE_DESTINATARIO, E.NOME NOME_DESTINATARIO, C.PLACA, C.PLACA_CARRETA, C.PESO_FRETE,
       C.VALOR_TOTAL, SUM(C.VALOR_TOTAL) OVER () VALOR_BRUTO, C.CODIGO_EMPRESA, C.SITUACAO,
       CO.DESCRICAO ORIGEM, CD.DESCRICAO DESTINO,
       DECODE(C.TIPO_PRECO, 1, 'Carne', 2, 'Farinha', 3, 'Sebo') TIPO_FRETE,
       N.NOTA_SAIDA, C.DATA_EMISSAO,
       ADD_MONTHS((SELECT MAX(T.DATA_VENCIMENTO)
                     FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R
                    WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                      AND R.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA_FRETE), 0) DATA_VENCIMENTO
  FROM NIMBO_PEC.FRETE_CTRC C, NIMBO_VEN.ENTIDADE E, NIMBO_FIN.CIDADE CO, NIMBO_FIN.CIDADE CD,
       NIMBO_MAT.NOTA_SAIDA N
 WHERE E.ID_ENTIDADE = C.ID_ENTIDADE_DESTINATARIO
   AND CO.ID_CIDADE(+) = C.ID_CIDADE_COLETA
   AND CD.ID_CIDADE(+) = C.ID_CIDADE_ENTREGA
   AND N.SEQUENCIAL_NOTA_SAIDA(+) = C.SEQUENCIAL_NOTA_SAIDA
   AND C.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
 ORDER BY C.TIPO_VIAGEM, C.NUMERO_CTRC)";

// The expense items of one kind: 'D' paid in cash, 'M' on term.
QString sqlDespesas(const char* tipo)
{
    // The kind becomes part of the SQL text through %1, while the trip stays a bound parameter;
    // the callers pass fixed letters. Ordering by CODIGO_DESPESA keeps the items of one expense
    // adjacent, which the group on DESCRICAO_DESPESA in despesas relies on to print one heading
    // per expense.
    return QString::fromUtf8(R"(SELECT /*PRG# 8241*/ V.*, G.DESCRICAO DESCRICAO_GRUPO
  FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA V, NIMBO_FRO.GRUPO_DESPESA G
 WHERE G.ID_GRUPO_DESPESA(+) = V.ID_GRUPO_DESPESA
   AND V.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
   AND V.TIPO_DESPESA = '%1'
 ORDER BY V.CODIGO_DESPESA, V.SEQUENCIAL_ITEM_LANCAMENTO)")
        .arg(QLatin1String(tipo));
}

// The trip's supplier advances, as the trip detail lists them.
const char* const kSqlAdiantamento = R"(SELECT X.*,
       SUM(X.VALOR_ADIANTAMENTO) OVER () T_VALOR_ADIANTAMENTO,
       SUM(X.VALOR_RESARCIMENTO) OVER () T_VALOR_RESARCIMENTO
  FROM (SELECT /*prg# 8241*/ AF.ID_ADIANTAMENTO_FORNECEDOR, AF.CODIGO_EMPRESA, AF.CODIGO_FORNECEDOR,
               AF.DATA_CRIACAO, AF.USUARIO_CRIACAO, AF.VALOR_ADIANTAMENTO, AF.OBSERVACAO,
               NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(AF.ID_ADIANTAMENTO_FORNECEDOR) VALOR_RESARCIMENTO,
               AF.SEQUENCIAL_TITULO_PAGAR, E.RAZAO_SOCIAL DESCRICAO_EMPRESA, FN.RAZAO_SOCIAL DESCRICAO_FORNECEDOR,
               NVL(SUM(VN.VALOR_PAGO), 0)
                 + NIMBO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(AF.ID_ADIANTAMENTO_FORNECEDOR) VALOR_COMPENSADO
          FROM NIMBO_FIS.EMPRESA E, NIMBO_MAT.FORNECEDOR FN, NIMBO_MAT.VENCIMENTOS_NOTA VN,
               NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF, NIMBO_VEN.ADIANTAMENTO_VIAGEM AV
         WHERE AF.CODIGO_EMPRESA = E.CODIGO_EMPRESA
           AND AF.CODIGO_FORNECEDOR = FN.CODIGO_FORNECEDOR
           AND VN.SEQUENCIAL_TITULO_PAGAR(+) = AF.SEQUENCIAL_TITULO_PAGAR
           AND AF.ID_ADIANTAMENTO_FORNECEDOR = AV.ID_ADIANTAMENTO_FORNECEDOR
           AND AV.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
         GROUP BY AF.ID_ADIANTAMENTO_FORNECEDOR, AF.CODIGO_EMPRESA, AF.CODIGO_FORNECEDOR, AF.DATA_CRIACAO,
               AF.USUARIO_CRIACAO, AF.VALOR_ADIANTAMENTO, AF.OBSERVACAO, AF.SEQUENCIAL_TITULO_PAGAR,
               E.RAZAO_SOCIAL, FN.RAZAO_SOCIAL) X
 ORDER BY X.DATA_CRIACAO, X.ID_ADIANTAMENTO_FORNECEDOR)";

// The closing totals: advances less the cash expenses; term expenses never count. Two advances
// of the same value are two advances, hence UNION ALL.
const char* const kSqlFechamento = R"(SELECT /*PRG# 8241*/ NVL(SUM(VALOR_DESPESA), 0) VALOR_DESPESAS,
       NVL(SUM(VALOR_ADIANTAMENTO), 0) VALOR_ADIANTAMENTO,
       NVL(SUM(VALOR_ADIANTAMENTO), 0) - NVL(SUM(VALOR_DESPESA), 0) TOTAL
  FROM (SELECT SUM(DECODE(T.TIPO_DESPESA, 'D', NVL(I.VALOR_DESPESA, 0), 0)) VALOR_DESPESA, 0 VALOR_ADIANTAMENTO
          FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA I, NIMBO_FRO.TIPO_DESPESA T, NIMBO_FRO.LANCAMENTO_DESPESA L
         WHERE I.SEQUENCIAL_CONTROLE = L.SEQUENCIAL_CONTROLE
           AND I.SEQUENCIAL_TIPO_DESPESA = T.SEQUENCIAL_TIPO_DESPESA
           AND L.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
         GROUP BY T.TIPO_DESPESA
        UNION ALL
        SELECT 0 VALOR_DESPESA, AF.VALOR_ADIANTAMENTO
          FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF, NIMBO_VEN.ADIANTAMENTO_VIAGEM AV
         WHERE AF.ID_ADIANTAMENTO_FORNECEDOR = AV.ID_ADIANTAMENTO_FORNECEDOR
           AND AV.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA))";

// The size is in points, unlike the positions and widths of this layout, which are in millimetres.
FontSpec fonte(double pontos, bool negrito = false)
{
    FontSpec f;
    f.family = u"Arial"_s;
    f.size = pontos;
    f.bold = negrito;
    return f;
}

// The height follows the font, one text line plus 0.4 mm, so a caller gives only the position and
// the width and has to leave enough band height below y.
TppLabel& rotulo(TppBand& b, double x, double y, double w, const QString& texto, const FontSpec& f,
                 HAlign a = HAlign::Left)
{
    auto& l = b.Add<TppLabel>(x, y, w, lineHeightMm(f) + 0.4, f);
    l.Caption = texto;
    l.Alignment = a;
    return l;
}

// Stores the address of the pipeline, not a copy, so p has to live as long as the report; the
// callers pass the form's own pipelines. An empty formato sets no display format.
TppDBText& campo(TppBand& b, TppDBPipeline& p, const QString& nome, double x, double y, double w,
                 const FontSpec& f, const QString& formato = {}, HAlign a = HAlign::Left)
{
    auto& t = b.Add<TppDBText>(x, y, w, lineHeightMm(f) + 0.4, f);
    t.DataPipeline = &p;
    t.DataField = nome;
    t.DisplayFormat = formato;
    t.Alignment = a;
    return t;
}

// A caption and its value right after it, the value as wide as what is left of the column.
void par(TppBand& b, TppDBPipeline& p, double x, double y, double largura, const QString& texto,
         const QString& nome, const FontSpec& f, const QString& formato = {})
{
    // The caption takes its measured width plus a 1 mm gap and the value gets the rest. In a
    // column of 85 mm, a caption measuring 20 mm puts the value at x + 21 with a width of 64. The
    // column must be wider than its caption, or nothing is left for the value.
    const double w = textWidthMm(texto, f) + 1;
    rotulo(b, x, y, w, texto, f);
    campo(b, p, nome, x + w, y, largura - w, f, formato);
}

// The report engine adds up the column from the pipeline's rows, so the sum covers what the
// section lists and needs no total column in the SQL.
TppDBCalc& soma(TppBand& b, TppDBPipeline& p, const QString& nome, double x, double y, double w,
                const FontSpec& f)
{
    auto& c = b.Add<TppDBCalc>(x, y, w, lineHeightMm(f) + 0.4, f);
    c.DataPipeline = &p;
    c.DataField = nome;
    c.DBCalcType = dcSum;
    c.DisplayFormat = kValor;
    c.Alignment = HAlign::Right;
    return c;
}

// One column of a list, in left-to-right order. The width is the wanted one in millimetres, which
// lista may change to fit the titles. A null formato leaves the value unformatted; otherwise it
// points to one of the constants above, which outlive the list.
struct ColunaRelatorio
{
    const char* titulo;
    const char* campo;
    double largura;
    const QString* formato;
    HAlign alinhamento;
};

// A list of one pipeline: its title, the column titles (again on every page it runs over), a line
// per row, and the summary with its caption and the sum of one column.
void lista(TppChildReport& r, TppDBPipeline& p, const QString& titulo,
           std::initializer_list<ColunaRelatorio> colunas, const QString& rotuloTotal, const char* campoTotal)
{
    const FontSpec sete = fonte(7), negrito = fonte(7, true);
    r.DataPipeline = &p;
    TppBand& t = r.TitleBand();
    t.Height = 5;
    rotulo(t, 0, 0.8, kLargura, titulo, fonte(8, true));
    TppBand& ch = r.ColumnHeaderBand();
    ch.Height = 4;
    TppBand& d = r.DetailBand();
    d.Height = 3.6;
    // every column title fits; the widest column gives up what the others need
    std::vector<double> larguras;
    // The index of the widest column as declared, not as adjusted below; of two equally wide
    // columns the first one is kept.
    std::size_t maior = 0;
    double excesso = 0;
    for (const ColunaRelatorio& c : colunas) {
        // A column is never narrower than its bold title plus 1.5 mm, of which 1 mm is the gap to
        // the next column.
        const double w = std::max(c.largura, textWidthMm(QString::fromUtf8(c.titulo), negrito) + 1.5);
        excesso += w - c.largura;
        // The size of larguras is still the index of the current column here, because its width is
        // pushed only on the next line.
        if (c.largura > colunas.begin()[maior].largura) maior = larguras.size();
        larguras.push_back(w);
    }
    // Keeps the sum of the widths as declared. If a column declared at 12 mm needs 14 and the
    // widest has 43, the widest shrinks to 41 and the list still ends at the right margin. The
    // widest column therefore needs room to spare, and the list must have at least one column.
    larguras[maior] -= excesso;
    // The place of the totalled column is noted while the columns are laid out, so the summary can
    // put its line and its sum exactly beneath it.
    double x = 0, totalX = 0, totalW = 0;
    std::size_t i = 0;
    for (const ColunaRelatorio& c : colunas) {
        const QString nome = QString::fromLatin1(c.campo);
        const double w = larguras[i++];
        // Title and value share position, width and alignment; the last millimetre of the column
        // stays empty so that neighbouring texts don't touch.
        rotulo(ch, x, 0.3, w - 1, QString::fromUtf8(c.titulo), negrito, c.alinhamento);
        campo(d, p, nome, x, 0.2, w - 1, sete, c.formato ? *c.formato : QString(), c.alinhamento);
        // campoTotal has to name one of the listed columns. Otherwise totalX and totalW stay 0 and
        // the sum gets no width.
        if (nome == QLatin1String(campoTotal)) {
            totalX = x;
            totalW = w - 1;
        }
        x += w;
    }
    auto& linha = ch.Add<TppLine>(0, 3.7, kLargura, 0.3, sete);
    linha.Weight = 0.5;
    TppBand& s = r.SummaryBand();
    s.Height = 5;
    s.Add<TppLine>(totalX, 0.3, totalW, 0.3, sete).Weight = 0.5;
    // The caption is right-aligned and ends 1 mm before the sum, so the totalled column must start
    // at least 40 mm from the left. In the advances list, with the declared widths, the sum starts
    // at 166 and the caption runs from 126 to 165.
    rotulo(s, totalX - 40, 1, 39, rotuloTotal, negrito, HAlign::Right);
    soma(s, p, QString::fromLatin1(campoTotal), totalX, 1, totalW, negrito);
}

// The expense items of one kind, one group per expense with its description and column titles,
// the summary with the sums of the quantities and the values.
void despesas(TppChildReport& r, TppDBPipeline& p, const QString& titulo)
{
    const FontSpec sete = fonte(7), negrito = fonte(7, true);
    FontSpec grupo = fonte(7);
    grupo.italic = true;
    grupo.underline = true;
    r.DataPipeline = &p;
    TppBand& t = r.TitleBand();
    t.Height = 5;
    rotulo(t, 0, 0.8, kLargura, titulo, fonte(8, true));
    // A new group starts whenever the description changes from one row to the next, so the rows
    // must arrive with equal descriptions together.
    TppGroup& g = r.AddGroup(u"DESCRICAO_DESPESA"_s);
    TppBand& gh = g.HeaderBand();
    // Holds two lines: the expense's description at 0.5 mm and the column titles at 4 mm.
    gh.Height = 7.6;
    // a kind without items prints its title and its zero totals, no expense's column titles
    r.BeforePrint = [antes = r.BeforePrint, &gh, &p] {
        if (antes) antes();
        const db::TDataSet* d = p.dataSet();
        // Decided at each print rather than when the layout is built, since the same layout serves
        // one trip after another; the header comes back when the next trip has items.
        gh.Visible = d && d->Active() && !d->IsEmpty();
    };
    campo(gh, p, u"DESCRICAO_DESPESA"_s, 0, 0.5, 120, grupo);
    // Unlike the columns of lista, these have fixed positions and are not widened for their
    // titles.
    struct C
    {
        const char* titulo;
        const char* campo;
        double x, w;
        const QString* formato;
    };
    // The summary below repeats the positions 60 and 140 for its two sums, so moving the quantity
    // or the value column means moving its sum as well.
    const C colunas[] = {{"Despesa", "CODIGO_DESPESA", 6, 24, nullptr},
                         {"Quantidade", "QUANTIDADE", 60, 30, &kValor},
                         {"Valor Unitário", "VALOR_UNITARIO", 100, 30, &kValor},
                         {"Valor Total", "VALOR_DESPESA", 140, 30, &kValor}};
    TppBand& d = r.DetailBand();
    d.Height = 3.6;
    for (const C& c : colunas) {
        // A column with a number format is right-aligned, so that its values line up with the
        // sums; the code column has none and stays left-aligned.
        const HAlign a = c.formato ? HAlign::Right : HAlign::Left;
        rotulo(gh, c.x, 4, c.w, QString::fromUtf8(c.titulo), negrito, a);
        campo(d, p, QString::fromLatin1(c.campo), c.x, 0.2, c.w, sete, c.formato ? *c.formato : QString(), a);
    }
    TppBand& s = r.SummaryBand();
    s.Height = 5;
    // The line runs from the start of the quantity column at 60 to the end of the value column at
    // 170. The unit price in between gets no sum.
    s.Add<TppLine>(60, 0.3, 110, 0.3, sete).Weight = 0.5;
    rotulo(s, 6, 1, 50, u"Total"_s, negrito, HAlign::Right);
    soma(s, p, u"QUANTIDADE"_s, 60, 1, 30, negrito);
    soma(s, p, u"VALOR_DESPESA"_s, 140, 1, 30, negrito);
}

} // namespace

// Creates the queries and the whole layout, but opens nothing: AbreRelatorio supplies the trip and
// the data before each print. The queries come first because each is tied to the pipeline that the
// layout's fields then refer to.
void TF_FechamentoViagem::buildRelatorio()
{
    struct Consulta
    {
        // A reference to the form's pointer member, so that the loop below can store the new query
        // in the form through a const entry.
        db::TQuery*& q;
        const char* nome;
        QString sql;
        TppDBPipeline& p;
        const char* usuario;
    };
    const Consulta consultas[] = {
        {Q_Relatorio, "Q_Relatorio", QString::fromUtf8(kSqlRelatorio), ppBDEPipeline1, "BDEPipeline1"},
        {Q_Frete, "Q_Frete", QString::fromUtf8(kSqlFrete), ppBDEFrete, "BDEFrete"},
        {Q_CTRC, "Q_CTRC", QString::fromUtf8(kSqlCTRC), ppBDECTRC, "BDECTRC"},
        {Q_DespesaAVista, "Q_DespesaAVista", sqlDespesas("D"), ppBDEDespesaAVista, "BDEDespesaAVista"},
        {Q_DespesaAPrazo, "Q_DespesaAPrazo", sqlDespesas("M"), ppBDEDespesaAPrazo, "BDEDespesaAPrazo"},
        {Q_Adiantamento, "Q_Adiantamento", QString::fromUtf8(kSqlAdiantamento), ppBDEAdiantamento,
         "BDEAdiantamento"},
        {Q_Fechamento, "Q_Fechamento", QString::fromUtf8(kSqlFechamento), ppBDEFechamento, "BDEFechamento"},
    };
    for (const Consulta& c : consultas) {
        // Owned by the form, which frees the queries with itself.
        c.q = new db::TQuery(this);
        c.q->setObjectName(QString::fromLatin1(c.nome));
        c.q->SetSQLText(c.sql);
        // The type of the key is declared here once; later openings supply only the value.
        c.q->ParamByName(kParametro).SetDataType(db::ftFloat);
        c.p.UserName = QString::fromLatin1(c.usuario);
        c.p.DataSet = c.q;
    }

    TppReport& r = ppReport1;
    r.Name = u"ppReport1"_s;
    r.Title = u"Relatório de Acerto de Viagem"_s;
    // The header query drives the report. It asks for a single trip, so the detail band, and with
    // it the five sections, prints once.
    r.DataPipeline = &ppBDEPipeline1;
    r.PassSetting = psTwoPass;
    // When the header query finds no row, no page comes out, even if other queries have rows. Its
    // joins to the carrier and the company are inner joins, so a trip lacking either one counts as
    // not found.
    r.PrintIfEmpty = false;
    TppPrinterSetup& ps = r.PrinterSetup;
    ps.PaperWidth = 210;
    ps.PaperHeight = 297;
    // The same 6.35 mm that kLargura subtracts on each side; changing one without the other shifts
    // whatever is aligned to the right margin.
    ps.MarginLeft = ps.MarginRight = ps.MarginTop = ps.MarginBottom = 6.35;

    const FontSpec oito = fonte(8), oitoNegrito = fonte(8, true);
    TppBand& cab = r.HeaderBand();
    cab.Height = 41;
    // Kept in a form member because the BeforePrint handler below fills in the picture later.
    ppImage1 = &cab.Add<TppImage>(0, 0, 40, 16, oito);
    ppImage1->Name = u"ppImage1"_s;
    ppImage1->Stretch = true;
    const FontSpec titulo = fonte(14, true);
    const QString textoTitulo = u"Relatório de Acerto de Viagem Nº"_s;
    // The title is measured so that the trip number follows it directly, 2 mm after its end,
    // whatever width the font gives the text.
    const double wTitulo = textWidthMm(textoTitulo, titulo) + 2;
    rotulo(cab, 45, 1, wTitulo, textoTitulo, titulo);
    campo(cab, ppBDEPipeline1, u"ID_VIAGEM_TRANSPORTADORA"_s, 45 + wTitulo, 1, 40, titulo);
    par(cab, ppBDEPipeline1, 45, 10, kLargura - 45, u"Empresa:"_s, u"RAZAO_SOCIAL_EMPRESA"_s, oitoNegrito);
    cab.Add<TppLine>(0, 17.5, kLargura, 0.3, oito).Weight = 0.75;
    // Three columns start at 0, 85 and 150 mm, with widths of 85, 65 and 47.3 mm, which together
    // make up kLargura. The rows below step down by 4 mm.
    const double c1 = 0, c2 = 85, c3 = 150, w1 = 85, w2 = 65, w3 = kLargura - 150;
    par(cab, ppBDEPipeline1, c1, 19, w1, u"Data Acerto:"_s, u"DATA"_s, oito, kData);
    par(cab, ppBDEPipeline1, c1, 23, w1, u"Motorista:"_s, u"MOTORISTA_NOME"_s, oito);
    par(cab, ppBDEPipeline1, c2, 23, w2, u"Veículo:"_s, u"VEICULO_DESCRICAO"_s, oito);
    par(cab, ppBDEPipeline1, c3, 23, w3, u"Placa:"_s, u"PLACA_VEICULO"_s, oito);
    par(cab, ppBDEPipeline1, c1, 27, w1, u"Km Inicial:"_s, u"KM_INICIAL"_s, oito);
    par(cab, ppBDEPipeline1, c2, 27, w2, u"Km Final:"_s, u"KM_FINAL"_s, oito);
    par(cab, ppBDEPipeline1, c3, 27, w3, u"Km Rodados:"_s, u"KM_RODADOS"_s, oito);
    par(cab, ppBDEPipeline1, c1, 31, w1, u"Litros Diesel:"_s, u"LITROS_DIESEL"_s, oito, kValor);
    // Kilometres driven over litres of fuel, rounded to two decimals by the query: 1200 km on 400
    // litres gives 3.00. With no kilometres or no litres the query returns 0 instead of dividing
    // by zero.
    par(cab, ppBDEPipeline1, c2, 31, w2, u"Média Km/lt:"_s, u"MEDIA"_s, oito, kValor);
    par(cab, ppBDEPipeline1, c1, 35, w1, u"Data Inicial da Viagem:"_s, u"DATA_SAIDA"_s, oito, kData);
    par(cab, ppBDEPipeline1, c2, 35, w2, u"Data Final da Viagem:"_s, u"DATA_RETORNO"_s, oito, kData);
    // The return date less the departure date, so the first day is not counted: leaving on the
    // 10th and returning on the 13th shows 3, and a trip within one day shows 0.
    par(cab, ppBDEPipeline1, c3, 35, w3, u"Nº Dias:"_s, u"DIAS"_s, oito);
    cab.Add<TppLine>(0, 40, kLargura, 0.3, oito).Weight = 0.75;

    // The logo is read once for the list: later prints reuse it, and a missing logo leaves it empty.
    r.BeforePrint = [this] {
        // A hidden image is skipped without being marked, so the logo can still be read at a later
        // print once the image is visible.
        if (!ppImage1->Visible || ppImage1->Tag != 0) return;
        // Marked before the attempt, so a read that fails is not repeated at every print.
        ppImage1->Tag = 1;
        try {
            // An exception from reading the logo is swallowed here, because the report can do
            // without the picture and should still print.
            if (auto logo = LogotipoEmpresa()) ppImage1->Picture = *logo;
        } catch (...) {
        }
    };

    TppBand& det = r.DetailBand();
    // Room for the five sections, whose tops lie at 0, 2, 4, 6 and 8 mm with a nominal height of 1
    // mm each.
    det.Height = 10;
    buildSubRelatorios(det);

    const FontSpec seteNegrito = fonte(7, true);
    TppBand& sum = r.SummaryBand();
    sum.Height = 24;
    // The box ends at the right margin and reaches from 3 to 23 mm, within the band's 24; the
    // heading and the three totals must fit in that height.
    auto& caixa = sum.Add<TppShape>(kLargura - 90, 3, 90, 20, seteNegrito);
    caixa.PenWidth = 0.75;
    rotulo(sum, kLargura - 90, 4, 90, u"FECHAMENTO VIAGEM"_s, fonte(8, true), HAlign::Center);
    // These figures come from the closing query and not from the sums of the sections. Advances of
    // 1000.00 against cash expenses of 1200.00 give a total of -200.00.
    const char* const totais[][2] = {{"Adiantamento:", "VALOR_ADIANTAMENTO"},
                                     {"Despesas a Vista:", "VALOR_DESPESAS"},
                                     {"Total:", "TOTAL"}};
    double y = 9.5;
    for (const auto& t : totais) {
        rotulo(sum, kLargura - 87, y, 40, QString::fromUtf8(t[0]), seteNegrito);
        // The value ends 3 mm inside the right edge of the box, as the captions start 3 mm inside
        // the left one. The rows fall at 9.5, 13.5 and 17.5 mm.
        campo(sum, ppBDEFechamento, QString::fromLatin1(t[1]), kLargura - 45, y, 42, seteNegrito, kValor,
              HAlign::Right);
        y += 4;
    }

    TppBand& rod = r.FooterBand();
    rod.Height = 7;
    rod.Add<TppLine>(0, 1, kLargura, 0.3, oito).Weight = 0.75;
    rotulo(rod, 0, 2, 60, u"Nimbo - Sistemas Corporativos"_s, oitoNegrito);
    campo(rod, ppBDEPipeline1, u"USUARIO"_s, 62, 2, 40, oito);
    auto& quando = rod.Add<TppSystemVariable>(105, 2, 45, lineHeightMm(oito) + 0.4, oito);
    // Shows the report's PrintDateTime, which the print options form sets from db::Now() just
    // before printing or previewing.
    quando.VarType = vtPrintDateTime;
    // In this format nn stands for the minutes, as mm already means the month.
    quando.DisplayFormat = u"dd/mm/yyyy hh:nn:ss"_s;
    auto& pagina = rod.Add<TppSystemVariable>(kLargura - 40, 2, 40, lineHeightMm(oito) + 0.4, oito);
    pagina.VarType = vtPageNoDesc;
    pagina.Alignment = HAlign::Right;
}

// The tops passed to sub decide the printing order, not the numbers in the names: ppSubReport4
// comes third and ppSubReport3 last.
void TF_FechamentoViagem::buildSubRelatorios(TppBand& det)
{
    // Each section prints below the one before, wherever that one ended.
    auto sub = [&det](TppSubReport*& s, const QString& nome, double top) -> TppChildReport& {
        // Stores the new section in the form's member through the reference, so that AbreRelatorio
        // can later hide the term expenses by way of ppSubReport3.
        s = &det.Add<TppSubReport>(nome);
        s->Top = top;
        s->Height = 1;
        return s->Report();
    };
    // The first five columns add up to 166 mm and the last takes the remaining 31.3. The
    // supplier's name, at 92 mm, is the widest column and so the one that shrinks when a title
    // needs more room.
    lista(sub(ppSubReport1, u"ppSubReport1"_s, 0), ppBDEAdiantamento, u"Adiantamento de Viagem"_s,
          {{"Empresa", "CODIGO_EMPRESA", 14, nullptr, HAlign::Left},
           {"Data", "DATA_CRIACAO", 18, &kData, HAlign::Left},
           {"Fornecedor", "CODIGO_FORNECEDOR", 18, nullptr, HAlign::Left},
           {"Razão Social", "DESCRICAO_FORNECEDOR", 92, nullptr, HAlign::Left},
           {"Título Pagar", "SEQUENCIAL_TITULO_PAGAR", 24, nullptr, HAlign::Left},
           {"Adiantamento", "VALOR_ADIANTAMENTO", kLargura - 166, &kValor, HAlign::Right}},
          u"Total"_s, "VALOR_ADIANTAMENTO");

    // The freight summary prints once, in its title band: a box per direction and the gross revenue.
    TppChildReport& frete = sub(ppSubReport2, u"ppSubReport2"_s, 2);
    // The query sums without grouping, so it returns one row even for a trip without revenues, and
    // the boxes then show zeros. A detail band of no height keeps that row from adding anything
    // below the title band.
    frete.DataPipeline = &ppBDEFrete;
    frete.DetailBand().Height = 0;
    TppBand& t = frete.TitleBand();
    t.Height = 30;
    const FontSpec sete = fonte(7), negrito = fonte(7, true);
    // Two boxes with a gap of 3 mm: (197.3 - 3) / 2 gives 97.15 mm each, and the second starts at
    // 100.15.
    const double wCaixa = (kLargura - 3) / 2;
    struct Sentido
    {
        const char* titulo;
        const char* bruto;
        // Completes the field names, so that PESO_TOTAL_ and IDA make PESO_TOTAL_IDA. Both
        // suffixes must match the column names in kSqlFrete.
        const char* sufixo;
    };
    const Sentido sentidos[] = {{"VIAGEM IDA", "Faturamento BRUTO IDA:", "IDA"},
                                {"VIAGEM VOLTA", "Faturamento BRUTO VOLTA:", "VOLTA"}};
    double x = 0;
    for (const Sentido& s : sentidos) {
        const QString sufixo = QString::fromLatin1(s.sufixo);
        t.Add<TppShape>(x, 1, wCaixa, 21, sete).PenWidth = 0.75;
        rotulo(t, x, 2, wCaixa, QString::fromLatin1(s.titulo), fonte(8, true), HAlign::Center);
        const char* const linhas[][2] = {
            {"Peso:", "PESO_TOTAL_"}, {"R$/Ton:", "VALOR_FRETE_"}, {"Total R$:", "VALOR_TOTAL_"}};
        double y = 7;
        for (const auto& l : linhas) {
            rotulo(t, x + 3, y, 40, QString::fromUtf8(l[0]), negrito);
            campo(t, ppBDEFrete, QString::fromLatin1(l[1]) + sufixo, x + wCaixa - 43, y, 40, sete, kValor,
                  HAlign::Right);
            y += 3.6;
        }
        // After three lines of 3.6 mm starting at 7, y is 17.8, so this line sits at 18.4 inside
        // the box, which ends at 22. It shows the same field as the total line above it, in bold.
        rotulo(t, x + 3, y + 0.6, 50, QString::fromLatin1(s.bruto), negrito);
        campo(t, ppBDEFrete, u"VALOR_TOTAL_"_s + sufixo, x + wCaixa - 43, y + 0.6, 40, negrito, kValor,
              HAlign::Right);
        x += wCaixa + 3;
    }
    const FontSpec receita = fonte(8, true);
    rotulo(t, 0, 24, 100, u"RECEITA BRUTA DESTA VIAGEM:"_s, receita);
    campo(t, ppBDEFrete, u"RECEITA_BRUTA"_s, wCaixa - 43, 24, 40, receita, kValor, HAlign::Right);

    // Lists only freight documents, whereas the gross revenue above also includes the trip's
    // revenue titles. Documents of 800 and a title of 200 give 800 here and 1000 there. The
    // consignee's name is the widest column and gives way to the others.
    lista(sub(ppSubReport4, u"ppSubReport4"_s, 4), ppBDECTRC, u"CTRC"_s,
          {{"Nº CTRC", "NUMERO_CTRC", 12, nullptr, HAlign::Left},
           {"Tipo", "TIPO", 9, nullptr, HAlign::Left},
           {"Origem", "ORIGEM", 22, nullptr, HAlign::Left},
           {"Destino", "DESTINO", 22, nullptr, HAlign::Left},
           {"Destinatário", "NOME_DESTINATARIO", 43, nullptr, HAlign::Left},
           {"Tipo de Frete", "TIPO_FRETE", 18, nullptr, HAlign::Left},
           {"Nota Fiscal", "NOTA_SAIDA", 16, nullptr, HAlign::Left},
           {"Data Frete", "DATA_EMISSAO", 15.5, &kData, HAlign::Left},
           {"Vencimento", "DATA_VENCIMENTO", 18, &kData, HAlign::Left},
           {"Valor Frete", "VALOR_TOTAL", kLargura - 175.5, &kValor, HAlign::Right}},
          u"Valor Bruto"_s, "VALOR_TOTAL");

    // Both kinds of expense share one layout and differ only in the pipeline and the title, so a
    // change in despesas affects the two sections alike.
    despesas(sub(ppSubReport5, u"ppSubReport5"_s, 6), ppBDEDespesaAVista, u"Despesas a Vista"_s);
    despesas(sub(ppSubReport3, u"ppSubReport3"_s, 8), ppBDEDespesaAPrazo, u"Despesas a Prazo"_s);
}

// Loads the data of the trip current in the list into the layout already built, and has to run
// before each print or preview, since the queries keep the trip they were last opened with.
void TF_FechamentoViagem::AbreRelatorio(bool DespesasAPrazo)
{
    // Read once before the queries are reopened, so that all of them are bound to the same trip.
    const QVariant viagem =
        Q_ViagemTransportadora->FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).Value();
    auto reabre = [&](db::TQuery* q) { ReabreConsulta(*q, {{kParametro, viagem}}); };
    for (db::TQuery* q : {Q_Relatorio, Q_Frete, Q_CTRC, Q_DespesaAVista})
        reabre(q);
    // Closed even when the section is not wanted, so that no rows of an earlier print stay open in
    // it.
    Q_DespesaAPrazo->Close();
    if (DespesasAPrazo) reabre(Q_DespesaAPrazo);
    // Set in both directions, because the layout is reused and a section hidden for one print has
    // to return for the next.
    ppSubReport3->Visible = DespesasAPrazo;
    reabre(Q_Adiantamento);
    // The closing query leaves out term expenses by itself, so the totals are the same whether or
    // not that section prints.
    reabre(Q_Fechamento);
}
