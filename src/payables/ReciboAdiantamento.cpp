/*
 * Prints the receipt of one title, payable or receivable, in one of three report designs built
 * once in the constructor. Imprime picks the design, opens the title's row and then the company's
 * two, gathers them into a TDadosViaRecibo, lets the payment history replace part of it and writes
 * the result into the copies. The report's BeforePrint then adds the logo and the amount in words,
 * so the copies have to be filled before the report starts. The three designs share the queries
 * and Extenso1, which is why a print reopens the queries it reads.
 */
#include "src/payables/ReciboAdiantamento.h"

#include "platform/db/Clock.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;
using namespace Qt::Literals::StringLiterals;

namespace {

// One title in two branches: the payable, paid by the company to its favoured party, and the
// receivable, paid by its client to the company.
QString sqlReciboAdiantamento()
{
    // UNION ALL pairs the columns by position and takes their names from the first branch, so a
    // column added to one branch needs its partner at the same place in the other. Both branches
    // read the same key, and TIPO_RECIBO silences the one that does not apply; without it a
    // payable and a receivable with equal keys would both come out. The receivable's fixed 'J'
    // sends the company's CGC through the CNPJ formatter. A MULTA of 10 with JUROS of 5 gives
    // ACRESCIMOS 15.
    return uR"(SELECT /*PRG #4043*/ X.*, X.MULTA + X.JUROS ACRESCIMOS, X.DESCONTO DESCONTOS,
       CASE WHEN X.TIPO_PESSOA = 'J' THEN NIMBO.FORMATA_CNPJ(X.CNPJ_FAVORECIDO)
            ELSE NIMBO.FORMATA_CPF(X.CNPJ_FAVORECIDO) END CGC
  FROM (SELECT E.RAZAO_SOCIAL PAGADOR, F.RAZAO_SOCIAL_FORNECEDOR RAZAO_SOCIAL_FAVORECIDO,
               F.ENDERECO_FORNECEDOR ENDERECO_FAVORECIDO, F.UF UF_FAVORECIDO, F.CIDADE_FORNECEDOR CIDADE_FAVORECIDO,
               F.CNPJ CNPJ_FAVORECIDO, F.FONE FONE_FAVORECIDO, F.CODIGO_BANCO, F.CODIGO_AGENCIA,
               F.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE, F.TIPO_PESSOA, F.VALOR VALOR_TOTAL, F.CODIGO_EMPRESA,
               F.NUMERO_TITULO, F.DATA_EMISSAO EMISSAO, F.DATA_VENCIMENTO, F.VALOR_LIQUIDO, F.MULTA, F.JUROS,
               F.DESCONTO
          FROM (SELECT %1, T.VALOR, T.CODIGO_EMPRESA, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,
                       NIMBO_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDO,
                       NVL(T.MULTA, 0) MULTA, NVL(T.VALOR_JUROS, 0) JUROS, NVL(T.DESCONTO, 0) DESCONTO
                  FROM NIMBO_FIN.TITULO_PAGAR T, %2
                 WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO
                   AND %3) F, NIMBO_FIS.EMPRESA E
         WHERE E.CODIGO_EMPRESA = F.CODIGO_EMPRESA
           AND :TIPO_RECIBO = 'P'
        UNION ALL
        SELECT C.RAZAO_SOCIAL, E.RAZAO_SOCIAL, E.ENDERECO || DECODE(E.NUMERO, NULL, NULL, ', ' || E.NUMERO), E.UF,
               E.CIDADE, E.CGC, E.TELEFONE, NULL, NULL, NULL, 'J', R.VALOR, R.CODIGO_EMPRESA, R.NUMERO_TITULO,
               R.DATA_EMISSAO, R.DATA_VENCIMENTO, R.VALOR - NVL(R.ABATIMENTO, 0), NVL(R.MULTA, 0), 0,
               NVL(R.DESCONTO, 0)
          FROM NIMBO_FIN.TITULO_RECEBER R, NIMBO_FIN.CLIENTE C, NIMBO_FIS.EMPRESA E
         WHERE C.CODIGO_CLIENTE(+) = R.CODIGO_CLIENTE
           AND E.CODIGO_EMPRESA = R.CODIGO_EMPRESA
           AND R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO
           AND :TIPO_RECIBO = 'R') X)"_s.arg(recibo::SqlFavorecido(), recibo::kTabelasFavorecido,
                                             recibo::kJuncaoFavorecido);
}

// The query is created with dono as its parent and the class keeps a bare pointer that it does not
// delete, so dono has to outlive the receipts. The query is left closed.
db::TQuery* novaConsultaRecibo(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(nome);
    q->SetSQLText(sql);
    return q;
}

// A null field gives an empty text, so the receivable's missing client, let through by the outer
// join, leaves the payer blank.
QString campoRecibo(db::TDataSet& d, const char* nome)
{
    db::TField& f = d.FieldByName(QString::fromLatin1(nome));
    return f.IsNull() ? QString() : f.AsString();
}

} // namespace

// The reports keep the address of ppRecibo and callbacks that capture this, so the object must
// stay where it was built.
TReciboAdiantamento::TReciboAdiantamento(QObject* dono)
{
    Q_Recibo = novaConsultaRecibo(dono, u"Q_Recibo"_s, sqlReciboAdiantamento());
    Q_Empresa_Report = novaConsultaRecibo(dono, u"Q_Empresa_Report"_s, recibo::SqlEmpresa(true));
    Q_Firma = novaConsultaRecibo(dono, u"Q_Firma"_s, recibo::SqlEmpresa(false));
    Q_HistoricoPagamento = novaConsultaRecibo(
        dono, u"Q_HistoricoPagamento"_s, recibo::SqlHistorico(u"T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s));
    ppRecibo.DataSet = Q_Recibo;

    auto prepara = [this](TppReport& r, const QString& nome) {
        r.Name = nome;
        r.Title = u"Recibo"_s;
        // The captions are written by hand, so the pipeline serves to drive the detail band: one
        // row of Q_Recibo, one receipt.
        r.DataPipeline = &ppRecibo;
        r.PassSetting = psTwoPass;
        r.PrintIfEmpty = false;
    };
    auto duasVias = [&](TppReport& r, std::unique_ptr<TViaRecibo>(&vias)[2], TFormatoViaRecibo formato) {
        const double largura = LarguraBanda(r);
        TppBand& det = r.DetailBand();
        // Half of the printable height, the share of each copy: a page of 297 with margins of 6
        // and 6 gives 142.5. The band takes both halves, so one record fills one page.
        const double meia = (r.pageHeight() - r.PrinterSetup.MarginTop - r.PrinterSetup.MarginBottom) / 2;
        det.Height = 2 * meia;
        // formato is the lambda's own copy, so its two texts can be rewritten for the second copy
        // without touching the caller's.
        formato.via = u"1ª Via"_s;
        formato.declaracao = u"DECLARO, para os devidos fins de direito, ter recebido de"_s;
        vias[0] = std::make_unique<TViaRecibo>(det, 0, largura, formato);
        // The dividing line sits 2 above the middle, clear of the second copy, which starts at the
        // middle itself.
        det.Add<TppLine>(0, meia - 2, largura, 1, FonteRelatorio(6)).Weight = 0.25;
        formato.via = u"2ª Via"_s;
        formato.declaracao = u"DECLARO, para os devidos fins de direito, ter recebido da firma"_s;
        vias[1] = std::make_unique<TViaRecibo>(det, meia, largura, formato);
    };
    prepara(ppReport1, u"ppReport1"_s);
    duasVias(ppReport1, via1, {});
    ppReport1.BeforePrint = [this] { ppReport1BeforePrint(); };
    prepara(ppReport2, u"ppReport2"_s);
    TFormatoViaRecibo c;
    c.formas = true;
    // Goes with the limit of 3 descriptions that Imprime asks of the history for this layout: the
    // two copies share a fixed page, so change both numbers together.
    c.linhasFormas = 3;
    c.observacoes = true;
    duasVias(ppReport2, via2, c);
    ppReport2.BeforePrint = [this] { ppReport2BeforePrint(); };
    prepara(ppReport3, u"ppReport3"_s);
    TFormatoViaRecibo d;
    d.via = u"1ª Via"_s;
    d.declaracao = u"DECLARO, para os devidos fins de direito, ter recebido de"_s;
    d.formas = true;
    // Zero lines makes the memo start one line high and stretch, which a layout with a single copy
    // on the page has room for.
    d.linhasFormas = 0;
    via3 = std::make_unique<TViaRecibo>(ppReport3.DetailBand(), 0, LarguraBanda(ppReport3), d);
    // The height is known only once the copy has been laid out, so the band is sized after it.
    ppReport3.DetailBand().Height = via3->Altura + 4;
    ppReport3.BeforePrint = [this] { ppReport3BeforePrint(); };
}

// The key is a payable's or a receivable's according to tipo; the two have to be passed as a
// matching pair.
void TReciboAdiantamento::reabre(const QString& tipo, double chave)
{
    ReabreConsulta(*Q_Recibo, {{u"SEQUENCIAL_TITULO"_s, chave}, {u"TIPO_RECIBO"_s, tipo}});
}

// Reads the current rows of Q_Recibo, Q_Empresa_Report and Q_Firma, so the three must be open. The
// amount in words is not set here; BeforePrint writes it.
TDadosViaRecibo TReciboAdiantamento::dados() const
{
    TDadosViaRecibo d = recibo::DadosEmpresa(*Q_Empresa_Report, *Q_Firma);
    db::TQuery& r = *Q_Recibo;
    d.firma = campoRecibo(r, "PAGADOR");
    d.valor = r.FieldByName(u"VALOR_TOTAL"_s).AsFloat();
    d.referente = u"referente ao pagamento do(s):"_s;
    d.localData = campoRecibo(*Q_Firma, "CIDADE") + u", "_s + recibo::DataPorExtenso(db::Now().date(), true);
    d.fecho = recibo::kFechoQuitacao;
    d.nome = campoRecibo(r, "RAZAO_SOCIAL_FAVORECIDO");
    d.enderecoFavorecido = campoRecibo(r, "ENDERECO_FAVORECIDO");
    const QString uf = campoRecibo(r, "UF_FAVORECIDO");
    // The separator depends on the state: "Santos" with "SP" gives "Santos - SP", and without a
    // state the city stands alone.
    d.cidade = campoRecibo(r, "CIDADE_FAVORECIDO") + (uf.isEmpty() ? QString() : u" - "_s + uf);
    d.cpfCnpj = campoRecibo(r, "CGC");
    return d;
}

// Replaces the phrase, the figure and the forms of payment with those of the payments on one day.
// It works on the payable's key only.
void TReciboAdiantamento::historico(TDadosViaRecibo& d, const TTituloRecibo& t, const QDate& data,
                                    int maxDescricoes, int maxObservacoes)
{
    Q_HistoricoPagamento->Close();
    Q_HistoricoPagamento->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(t.chave);
    // no payment day: a day without payments, so that the history is empty
    Q_HistoricoPagamento->ParamByName(u"DATA"_s).SetAsDateTime(
        QDateTime(data.isValid() ? data : QDate(1900, 1, 1), QTime()));
    Q_HistoricoPagamento->Open();
    d.referente.clear();
    d.mostraFormas = false;
    const auto h =
        TF_Titulo_Pagar_DataPagamento::LeHistorico(*Q_HistoricoPagamento, maxDescricoes, maxObservacoes);
    // Without payments the figure keeps the title's value from dados, while the phrase stays empty
    // and the forms stay hidden.
    if (!h.temLinhas) return;
    d.referente = h.referente;
    d.valor = h.total;
    d.formas = h.descricoes;
    d.mostraFormas = true;
    d.observacoes = h.observacoes;
    d.titulosObservacoes = h.titulos;
}

bool TReciboAdiantamento::Imprime(const QString& layout, const QString& tipo, const TTituloRecibo& t,
                                  const QDate& data, bool tela, vcl::TComponent* dono)
{
    TppReport* r = nullptr;
    if (layout == u"LAYOUT_B"_s) {
        r = &ppReport1;
    } else if (layout == u"LAYOUT_C"_s) {
        r = &ppReport2;
    } else if (layout == u"LAYOUT_D"_s) {
        r = &ppReport3;
    } else {
        // An unknown layout leaves before a query is touched.
        return false;
    }
    reabre(tipo, t.chave);
    // Has to come before Q_Firma, because layout D takes that query's company code from this row.
    ReabreConsulta(*Q_Empresa_Report, {{u"CODIGO_EMPRESA"_s, t.empresaLocal}});
    // the session's company dates the receipt, save in layout D, where the company block's does
    const double firma = r == &ppReport3 ? Q_Empresa_Report->FieldByName(u"CODIGO_EMPRESA"_s).AsFloat()
                                         : EmpresaAtual().toDouble();
    ReabreConsulta(*Q_Firma, {{u"CODIGO_EMPRESA"_s, firma}});
    TDadosViaRecibo d = dados();
    d.titulos = t.numero;
    d.emissoes = t.emissao.toString(u"dd/MM/yyyy"_s);
    if (r == &ppReport2 || r == &ppReport3) {
        d.referente.clear();
        // A receivable skips the history: its key would be compared with SEQUENCIAL_TITULO_PAGAR
        // and could pick up an unrelated payable's payments. The limits 3 and 4 are the line
        // counts of layout C's boxes.
        if (tipo == u"P"_s) historico(d, t, data, r == &ppReport2 ? 3 : 0, r == &ppReport2 ? 4 : 0);
    }
    if (r == &ppReport3) {
        via3->Preenche(d);
    } else {
        auto& vias = r == &ppReport1 ? via1 : via2;
        for (auto& v : vias)
            v->Preenche(d);
    }
    TF_Titulo_Pagar_DataPagamento::ImprimeRelatorio(*r, tela, dono);
    // True says that the layout was known; it does not report whether a page came out.
    return true;
}

void TReciboAdiantamento::ppReport1BeforePrint()
{
    // Layout B has its own flag. Sharing the other one would leave these two images empty once
    // layout C or D had printed.
    recibo::CarregaLogo({via1[0]->Logo, via1[1]->Logo}, logo1_);
    const QString palavras = recibo::Extenso(Extenso1, Q_Recibo->FieldByName(u"VALOR_TOTAL"_s).AsFloat());
    for (auto& v : via1)
        v->Extenso->Caption = palavras;
}

void TReciboAdiantamento::ppReport2BeforePrint()
{
    // One flag covers layouts C and D, so whichever prints first has to load the images of both;
    // leaving via3 out would cost D its logo after a print of C.
    recibo::CarregaLogo({via2[0]->Logo, via2[1]->Logo, via3->Logo}, logoCarregado_);
    const QString palavras = recibo::Extenso(Extenso1, Q_Recibo->FieldByName(u"VALOR_TOTAL"_s).AsFloat());
    for (auto& v : via2)
        v->Extenso->Caption = palavras;
    via3->Extenso->Caption = palavras;
}

void TReciboAdiantamento::ppReport3BeforePrint()
{
    // The shared handler already writes via3, so layout D needs nothing of its own.
    ppReport2BeforePrint();
}
