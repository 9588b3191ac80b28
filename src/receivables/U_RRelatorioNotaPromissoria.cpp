#include "src/receivables/U_RRelatorioNotaPromissoria.h"

#include <algorithm>

#include "platform/report/Layout.h"
#include "src/data/FuncoesTexto.h"

using namespace Qt::StringLiterals;

TF_RRelatorioNotaPromissoria* F_RRelatorioNotaPromissoria = nullptr;

namespace {

// Design pixels (96 to the inch) in millimetres.
constexpr double px(double p)
{
    return p * 25.4 / 96;
}

db::TQuery* nova(const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(nullptr);
    q->setObjectName(nome);
    q->DatabaseName = u"Data_Base"_s;
    q->SetSQLText(sql);
    return q;
}

} // namespace

TF_RRelatorioNotaPromissoria::TF_RRelatorioNotaPromissoria()
{
    Extenso2.StrMoedaSingular = Extenso2.StrMoedaPlural = Extenso2.StrCentSingular = Extenso2.StrCentPlural =
        u" "_s;
    Q_Relatorio.reset(nova(u"Q_Relatorio"_s, uR"(select t.sequencial_titulo_receber,
       to_char(t.data_vencimento, 'DD') dia_vencimento,
       RTRIM(TO_CHAR(t.data_vencimento,'Month','NLS_DATE_LANGUAGE=PORTUGUESE')) mes_vencimento,
       to_char(t.data_vencimento, 'YYYY') ano_vencimento,
       t.numero_titulo, t.valor,
       e.razao_social razao_social_empresa, e.cgc cgc_empresa,
       e.cidade || '/' || e.uf cidade_uf,
       c.razao_social razao_social_cliente, c.cgc cgc_cliente,
       'RG: ' || c.inscricao_estadual rg_cliente,
       c.endereco||' '||c.numero||' - '||c.bairro|| ' - '||c.cidade || '/' ||c.uf endereco_cliente,
       e.cidade|| '/' ||e.uf ||', '||to_char(t.data_emissao,'DD/MM/YYYY') data_emissao
  from nimbo_fin.cliente c, nimbo_fis.empresa e, nimbo_fin.titulo_receber t
 where c.codigo_cliente            = t.codigo_cliente
   and e.codigo_empresa            = t.codigo_empresa
   and t.sequencial_titulo_receber IN (SELECT numero FROM nimbo.clausula_in WHERE chave = 0))"_s));
    // the settled titles a note stands for: the receipts of the conversion's origin titles
    Q_Titulos.reset(nova(u"Q_Titulos"_s, uR"(select t.numero_titulo,
       t.valor,
       r.valor_liquido
  from nimbo_fin.titulo_receber t, nimbo_fin.recebimento_fatura r, nimbo_fin.link_recebimento_nota lr
 where lr.sequencial_titulo_receber = :sequencial_titulo_receber
   and r.sequencial_recebimento_fatura = lr.id_recebimento_titulo
   and t.sequencial_titulo_receber = r.sequencial_titulo_receber
 order by t.numero_titulo)"_s));
    build();
}

TF_RRelatorioNotaPromissoria::~TF_RRelatorioNotaPromissoria()
{
    if (F_RRelatorioNotaPromissoria == this) F_RRelatorioNotaPromissoria = nullptr;
}

void TF_RRelatorioNotaPromissoria::build()
{
    Name = u"F_RRelatorioNotaPromissoria"_s;
    Title = u"NOTA PROMISSÓRIA"_s;
    PrintIfEmpty = true;
    QRBand2->Visible = false;
    QRBand4->Visible = false;
    PrinterSetup.PaperWidth = 210.1;
    PrinterSetup.PaperHeight = 137.6;
    PrinterSetup.MarginTop = PrinterSetup.MarginBottom = PrinterSetup.MarginLeft = PrinterSetup.MarginRight =
        10;
    DataSet = Q_Relatorio.get();

    rpt::TppBand& banda = DetailBand();
    banda.Name = u"DetailBand1"_s;
    banda.Height = px(299);
    banda.Frame.Top = banda.Frame.Left = banda.Frame.Right = true;
    auto texto = [&](rpt::TppBand& b, const QString& caption, double left, double top, double width = 0,
                     bool bold11 = false) -> rpt::TQRLabel& {
        auto& l = b.Add<rpt::TQRLabel>();
        l.Caption = caption;
        l.Left = px(left);
        l.Top = px(top);
        l.Height = px(17);
        if (bold11) {
            l.Font.size = 11;
            l.Font.bold = true;
        }
        l.Width = width > 0 ? px(width) : rpt::textWidthMm(caption, l.Font) + 1;
        return l;
    };
    auto campo = [&](rpt::TppBand& b, db::TDataSet* ds, const QString& nome, double left, double top,
                     double width, rpt::HAlign a = rpt::HAlign::Left,
                     bool bold11 = false) -> rpt::TQRDBText& {
        auto& t = b.Add<rpt::TQRDBText>();
        t.DataSet = ds;
        t.DataField = nome;
        t.Left = px(left);
        t.Top = px(top);
        t.Width = px(width);
        t.Height = px(17);
        t.Alignment = a;
        if (bold11) {
            t.Font.size = 11;
            t.Font.bold = true;
        }
        return t;
    };
    auto pontilhado = [&](double left, double top, double width) {
        auto& l = banda.Add<rpt::TQRShape>();
        l.Shape = rpt::qrsHorLine;
        l.Left = px(left);
        l.Top = px(top) + px(14);
        l.Width = px(width);
        l.Height = 0.5;
        l.PenWidth = 0.3;
    };
    auto& moldura = banda.Add<rpt::TQRShape>();
    moldura.Left = px(6);
    moldura.Top = px(6);
    moldura.Width = px(706);
    moldura.Height = px(287);
    // a caption wider in this font than its place pushes what follows it to the right, keeping the
    // right edge where it was
    auto segue = [](const rpt::TQRLabel& rotulo, auto& item) -> decltype(item) {
        const double fim = rotulo.Left + rotulo.Width + px(2);
        if (item.Left < fim) {
            item.Width = std::max(px(10), item.Width - (fim - item.Left));
            item.Left = fim;
        }
        return item;
    };
    // a short one only moves
    auto empurra = [](const auto& anterior, auto& item) -> decltype(item) {
        item.Left = std::max(item.Left, anterior.Left + anterior.Width + px(2));
        return item;
    };
    db::TDataSet* r = Q_Relatorio.get();
    auto& dia = empurra(texto(banda, u"Vencimento"_s, 404, 12),
                        campo(banda, r, u"DIA_VENCIMENTO"_s, 477, 12, 22, rpt::HAlign::Center));
    empurra(dia, texto(banda, u"de"_s, 502, 12));
    campo(banda, r, u"MES_VENCIMENTO"_s, 523, 12, 126, rpt::HAlign::Center);
    texto(banda, u"de"_s, 650, 12);
    campo(banda, r, u"ANO_VENCIMENTO"_s, 668, 12, 37, rpt::HAlign::Right);
    segue(texto(banda, u"Nº"_s, 14, 45, 0, true),
          campo(banda, r, u"NUMERO_TITULO"_s, 35, 45, 200, rpt::HAlign::Left, true));
    campo(banda, r, u"VALOR"_s, 568, 45, 137, rpt::HAlign::Right, true).DisplayFormat = u"R$ #,0.00"_s;
    Linha1ExtensoData = &segue(texto(banda, u"Ao (s)"_s, 14, 75), texto(banda, {}, 54, 75, 649));
    pontilhado(56, 80, 649);
    Linha2ExtensoData = &texto(banda, {}, 14, 96, 380);
    pontilhado(13, 101, 380);
    auto& pagarei = texto(banda, u"pagarei por esta única via de NOTA PROMISSÓRIA"_s, 400, 97);
    pagarei.Width = std::max(pagarei.Width, px(305));
    pagarei.Left = px(705) - pagarei.Width;
    pagarei.Alignment = rpt::HAlign::Right;
    Linha2ExtensoData->Width =
        std::min(Linha2ExtensoData->Width, pagarei.Left - px(4) - Linha2ExtensoData->Left);
    segue(texto(banda, u"ao"_s, 14, 117), campo(banda, r, u"RAZAO_SOCIAL_EMPRESA"_s, 34, 117, 369));
    segue(texto(banda, u"CPF/CNPJ"_s, 414, 117), campo(banda, r, u"CGC_EMPRESA"_s, 488, 117, 201));
    Linha1ValorExtenso =
        &segue(texto(banda, u"ou à sua ordem, a quantia de"_s, 14, 144), texto(banda, {}, 192, 144, 513));
    Linha2ValorExtenso = &texto(banda, {}, 14, 165, 691);
    segue(texto(banda, u"em moeda corrente deste país, pagável em "_s, 14, 189),
          campo(banda, r, u"CIDADE_UF"_s, 275, 189, 427));
    segue(texto(banda, u"Emitente:"_s, 14, 225), campo(banda, r, u"RAZAO_SOCIAL_CLIENTE"_s, 74, 225, 341));
    campo(banda, r, u"DATA_EMISSAO"_s, 435, 223, 266, rpt::HAlign::Center);
    segue(texto(banda, u"CPF/CNPJ:"_s, 14, 244), campo(banda, r, u"CGC_CLIENTE"_s, 88, 244, 155));
    campo(banda, r, u"RG_CLIENTE"_s, 248, 244, 168);
    segue(texto(banda, u"Endereço:"_s, 14, 265), campo(banda, r, u"ENDERECO_CLIENTE"_s, 77, 265, 339));
    banda.BeforePrint = [this] { DetailBand1BeforePrint(); };

    // the settled titles under the note
    rpt::TppCustomReport& sub = AddSubDetail(u"QRSubDetail1"_s);
    sub.DataSet = Q_Titulos.get();
    sub.PrintIfEmpty = true;
    rpt::TppBand& cabecalho = sub.TitleBand();
    cabecalho.Name = u"GroupHeaderBand1"_s;
    cabecalho.Height = px(21);
    cabecalho.Frame.Left = cabecalho.Frame.Right = true;
    texto(cabecalho, u"Número Título"_s, 288, 2);
    texto(cabecalho, u"Valor Título"_s, 440, 2, 116).Alignment = rpt::HAlign::Right;
    texto(cabecalho, u"Valor Liquidado"_s, 584, 2, 116).Alignment = rpt::HAlign::Right;
    cabecalho.BeforePrint = [this] { GroupHeaderBand1BeforePrint(); };
    rpt::TppBand& linha = sub.DetailBand();
    linha.Name = u"QRSubDetail1"_s;
    linha.Height = px(18);
    linha.Frame.Left = linha.Frame.Right = true;
    db::TDataSet* t = Q_Titulos.get();
    qrl_mensagem = &texto(linha, u"Nota Promissória referente ao(s) Título(s) :"_s, 20, 1);
    segue(*qrl_mensagem, campo(linha, t, u"NUMERO_TITULO"_s, 288, 1, 140));
    campo(linha, t, u"VALOR"_s, 440, 1, 116, rpt::HAlign::Right).DisplayFormat = u"#,0.00"_s;
    campo(linha, t, u"VALOR_LIQUIDO"_s, 584, 1, 116, rpt::HAlign::Right).DisplayFormat = u"#,0.00"_s;
    linha.AfterPrint = [this] { QRSubDetail1AfterPrint(); };
    rpt::TppBand& rodape = sub.SummaryBand();
    rodape.Name = u"GroupFooterBand1"_s;
    rodape.Height = px(6);
    rodape.Frame.Left = rodape.Frame.Right = true;
}

QString TF_RRelatorioNotaPromissoria::DataPorExtenso() const
{
    const db::TQuery& r = *Q_Relatorio;
    return Extenso2.Extenso(r.FieldByName(u"DIA_VENCIMENTO"_s).AsString().toDouble()).trimmed() +
           u" dia(s) do mês de "_s + r.FieldByName(u"MES_VENCIMENTO"_s).AsString() + u" do ano de "_s +
           Extenso2.Extenso(r.FieldByName(u"ANO_VENCIMENTO"_s).AsString().toDouble()).trimmed();
}

std::pair<QString, QString>
TF_RRelatorioNotaPromissoria::DuasLinhas(const QString& texto, const rpt::FontSpec& fonte, double largura)
{
    const QStringList linhas = rpt::wrapText(texto + ReplicateStr(u" *"_s, 300), fonte, largura);
    auto comEstrelas = [&](int i) {
        const QString l = i < linhas.size() ? linhas.at(i) : QString();
        return rpt::fitText(l + ReplicateStr(u" *"_s, 80), fonte, largura);
    };
    return {comEstrelas(0), comEstrelas(1)};
}

void TF_RRelatorioNotaPromissoria::DetailBand1BeforePrint()
{
    Q_Titulos->Close();
    Q_Titulos->ParamByName(u"sequencial_titulo_receber"_s)
        .SetAsFloat(Q_Relatorio->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
    Q_Titulos->Open();
    Linha1ExtensoData->Caption.clear();
    Linha2ExtensoData->Caption.clear();
    const auto data = DuasLinhas(DataPorExtenso(), Linha1ExtensoData->Font, Linha1ExtensoData->Width);
    Linha1ExtensoData->Caption = data.first;
    Linha2ExtensoData->Caption = rpt::fitText(data.second, Linha2ExtensoData->Font, Linha2ExtensoData->Width);
    const auto valor = DuasLinhas(Extenso1.Extenso(Q_Relatorio->FieldByName(u"VALOR"_s).AsFloat()),
                                  Linha1ValorExtenso->Font, Linha1ValorExtenso->Width);
    Linha1ValorExtenso->Caption = valor.first;
    Linha2ValorExtenso->Caption =
        rpt::fitText(valor.second, Linha2ValorExtenso->Font, Linha2ValorExtenso->Width);
}

void TF_RRelatorioNotaPromissoria::GroupHeaderBand1BeforePrint()
{
    qrl_mensagem->Visible = true;
}

void TF_RRelatorioNotaPromissoria::QRSubDetail1AfterPrint()
{
    qrl_mensagem->Visible = false;
}

void ImprimeNotasPromissorias()
{
    auto nota = std::make_unique<TF_RRelatorioNotaPromissoria>();
    F_RRelatorioNotaPromissoria = nota.get();
    nota->Q_Relatorio->Close();
    nota->Q_Relatorio->Open();
    nota->Preview();
}
