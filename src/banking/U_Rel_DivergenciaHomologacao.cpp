#include "src/banking/U_Rel_DivergenciaHomologacao.h"

#include "platform/db/Fields.h"
#include "src/banking/HomologacaoBoleto.h"
#include "src/data/FuncoesBanco.h"
#include "src/reports/U_Preview.h"

using namespace Qt::StringLiterals;
using namespace rpt;

TF_Rel_DivergenciaHomologacao* F_Rel_DivergenciaHomologacao = nullptr;

namespace {

FontSpec fonte(double pontos, bool negrito = false)
{
    FontSpec f;
    f.family = u"Arial"_s;
    f.size = pontos;
    f.bold = negrito;
    return f;
}

template <class T>
T& item(TppBand& b, double left, double top, double width, double height, const FontSpec& f)
{
    T& c = b.Add<T>();
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.Font = f;
    return c;
}

TppLabel& rotulo(TppBand& b, const QString& texto, double left, double top, double width, const FontSpec& f,
                 HAlign a = HAlign::Left)
{
    auto& l = item<TppLabel>(b, left, top, width, 4.5, f);
    l.Caption = texto;
    l.Alignment = a;
    return l;
}

} // namespace

TF_Rel_DivergenciaHomologacao::TF_Rel_DivergenciaHomologacao(vcl::TComponent* owner) : TFilter(owner)
{
    build();
}

TF_Rel_DivergenciaHomologacao::~TF_Rel_DivergenciaHomologacao()
{
    if (F_Rel_DivergenciaHomologacao == this) F_Rel_DivergenciaHomologacao = nullptr;
}

void TF_Rel_DivergenciaHomologacao::build()
{
    setObjectName(u"F_Rel_DivergenciaHomologacao"_s);
    SetCaption(u"Divergências Homologação Boleto"_s);
    Q_DivergenciaHomologacaoBoleto = new db::TQuery(this);
    Q_DivergenciaHomologacaoBoleto->setObjectName(u"Q_DivergenciaHomologacaoBoleto"_s);
    Q_DivergenciaHomologacaoBoleto->SetSQLText(
        uR"(SELECT /*PRG# 9070*/ D.ID_ESPECIE_COBRANCA || ' - ' || EC.DESCRICAO ESPECIE_COBRANCA_DESCRICAO,
       '(' || LPAD(T.CODIGO_EMPRESA, 2, '0') || ')' || E.RAZAO_SOCIAL RAZAO_SOCIAL,
       B.CODIGO_BANCO || ' - ' || B.NOME BANCO_DESCRICAO,
       A.CODIGO_AGENCIA || ' - ' || A.NOME AGENCIA_DESCRICAO,
       C.NUMERO_CONTA || '-' || C.DIGITO || ' - ' || C.NOME CONTA_DESCRICAO,
       D.CAMPO_ALTERADO, D.VALOR_ANTIGO, D.VALOR_NOVO
  FROM NIMBO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO D
  LEFT JOIN NIMBO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = D.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN NIMBO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER
  LEFT JOIN NIMBO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA
  LEFT JOIN NIMBO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = D.ID_ESPECIE_COBRANCA
  LEFT JOIN NIMBO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
  LEFT JOIN NIMBO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO
 WHERE D.ID_VERIFICACAO = :ID_VERIFICACAO
 ORDER BY D.CAMPO_ALTERADO)"_s);
    Q_DivergenciaHomologacaoBoleto->ParamByName(u"ID_VERIFICACAO"_s).SetDataType(db::ftFloat);
    DS_DivergenciaHomologacaoBoleto = new db::TDataSource(this);
    DS_DivergenciaHomologacaoBoleto->setObjectName(u"DS_DivergenciaHomologacaoBoleto"_s);
    DS_DivergenciaHomologacaoBoleto->SetDataSet(Q_DivergenciaHomologacaoBoleto);

    ppDBPipeline1.DataSource = DS_DivergenciaHomologacaoBoleto;
    ppReport1.Name = u"ppReport1"_s;
    ppReport1.DataPipeline = &ppDBPipeline1;
    ppReport1.Title = u"Divergências Homologação Boleto"_s;
    TppPrinterSetup& p = ppReport1.PrinterSetup;
    p.PaperWidth = 210;
    p.PaperHeight = 297;
    p.MarginLeft = p.MarginRight = p.MarginTop = p.MarginBottom = 10;
    const double largura = 190;
    const FontSpec negrito = fonte(9, true);
    const FontSpec normal = fonte(9);

    TppBand& cab = ppReport1.HeaderBand();
    cab.Height = 48;
    ppImage1 = &item<TppImage>(cab, 0, 0, 30, 14, normal);
    ppImage1->Name = u"ppImage1"_s;
    ppImage1->MaintainAspect = true;
    ppLabelTitulo = &rotulo(cab, QString(), 32, 3, 158, fonte(14, true), HAlign::Center);
    ppLabelTitulo->Name = u"ppLabelTitulo"_s;
    ppLabelTitulo->Height = 7;
    const struct
    {
        const char* rotulo;
        const char* campo;
    } cabecalho[] = {{"Empresa:", "RAZAO_SOCIAL"},
                     {"Banco:", "BANCO_DESCRICAO"},
                     {"Agência:", "AGENCIA_DESCRICAO"},
                     {"Conta Corrente:", "CONTA_DESCRICAO"},
                     {"Espécie Cobrança:", "ESPECIE_COBRANCA_DESCRICAO"}};
    double topo = 16;
    for (const auto& c : cabecalho) {
        rotulo(cab, QString::fromUtf8(c.rotulo), 0, topo, 34, negrito);
        auto& v = item<TppDBText>(cab, 35, topo, 155, 4.5, normal);
        v.DataPipeline = &ppDBPipeline1;
        v.DataField = QString::fromLatin1(c.campo);
        topo += 5;
    }
    auto& faixa = item<TppShape>(cab, 0, topo + 1, largura, 6, normal);
    faixa.BrushColor = QColor(0xe4, 0xe4, 0xe4);
    faixa.PenWidth = 0;
    rotulo(cab, u"Campo Alterado"_s, 1, topo + 1.8, 58, negrito);
    rotulo(cab, u"Valor Antigo"_s, 60, topo + 1.8, 64, negrito);
    rotulo(cab, u"Valor Novo"_s, 126, topo + 1.8, 64, negrito);

    TppBand& det = ppReport1.DetailBand();
    det.Height = 5;
    auto& campo = item<TppDBText>(det, 1, 0.5, 58, 4, normal);
    campo.DataPipeline = &ppDBPipeline1;
    campo.DataField = u"CAMPO_ALTERADO"_s;
    for (const auto& [coluna, esquerda] : {std::pair{"VALOR_ANTIGO", 60.0}, std::pair{"VALOR_NOVO", 126.0}}) {
        auto& m = item<TppDBMemo>(det, esquerda, 0.5, 64, 4, normal);
        m.DataPipeline = &ppDBPipeline1;
        m.DataField = QString::fromLatin1(coluna);
        m.Stretch = true;
    }

    TppBand& rod = ppReport1.FooterBand();
    rod.Height = 9;
    item<TppLine>(rod, 0, 1, largura, 1, normal).Weight = 0.5;
    const FontSpec oito = fonte(8);
    rotulo(rod, u"BRENTOVA Software"_s, 0, 3, 40, oito);
    rotulo(rod, u"Usuário:"_s, 45, 3, 14, oito);
    ppLabelUsuario = &rotulo(rod, QString(), 59, 3, 40, oito);
    ppLabelUsuario->Name = u"ppLabelUsuario"_s;
    auto& emissao = item<TppSystemVariable>(rod, 100, 3, 50, 4.5, oito);
    emissao.VarType = vtDateTime;
    emissao.DisplayFormat = u"dd/mm/yyyy h:nn"_s;
    emissao.Prefix = u"Emissão: "_s;
    auto& pagina = item<TppSystemVariable>(rod, 160, 3, 30, 4.5, oito);
    pagina.VarType = vtPageNo;
    pagina.Alignment = HAlign::Right;

    ppReport1.BeforePrint = [this] { ppReport1BeforePrint(); };
}

void TF_Rel_DivergenciaHomologacao::ppReport1BeforePrint()
{
    // the logo once per run; a company without one prints without it
    if (ppImage1->Tag != 0) return;
    ppImage1->Tag = 1;
    try {
        if (auto logo = LogotipoEmpresa()) ppImage1->Picture = *logo;
    } catch (...) {
    }
}

void TF_Rel_DivergenciaHomologacao::Pr_ImprimeDivergenciaHomologacao()
{
    db::TQuery& q = *Q_DivergenciaHomologacaoBoleto;
    q.Close();
    q.ParamByName(u"ID_VERIFICACAO"_s)
        .SetAsFloat(IdVerificacao != 0 ? IdVerificacao : UltimaVerificacaoHomologacao());
    q.Open();
    ppLabelUsuario->Caption = UsuarioBanco();
    ppLabelTitulo->Caption = u"Divergências Homologação Boleto"_s;
    ppReport1.DeviceType = u"Screen"_s;
    ppImage1->Tag = 0;
    struct Fecha
    {
        db::TQuery& q;
        TF_Preview* p;
        ~Fecha()
        {
            p->Free();
            q.Close();
        }
    } fecha{q, new TF_Preview(this)};
    fecha.p->Execute(ppReport1);
}
