#include "src/trips/U_Fretes_CTRC_Detalhe.h"

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/CalculoFrete.h"
#include "src/trips/U_Frete_CTRC_Nota.h"
#include "src/trips/U_Fretes_CTRC.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace vcl;

TF_Fretes_CTRC_Detalhe* F_Fretes_CTRC_Detalhe = nullptr;

namespace {

// Name, address, city, UF, CPF/CNPJ, registration and kind of an entity, or null.
std::unique_ptr<db::TParams> Entidade(const QVariant& id)
{
    return BuscaRegistro(QStringLiteral("NIMBO_VEN.ENTIDADE"),
                         QStringLiteral("NOME, ENDERECO || ' ' || NUMERO ENDERECO, CIDADE, UF, CPF_CNPJ, "
                                        "RG_INSCRICAO, TIPO_ENTIDADE"),
                         QStringLiteral("ID_ENTIDADE"), {}, id);
}

const QColor kCorJanela(Qt::white);
const QColor kCorInativa(0xd4, 0xd0, 0xc8);

// Lays out captioned controls on a grid: each call puts the caption and the control in the next two
// columns of the current row.
class Grade
{
public:
    explicit Grade(QWidget* w) : g_(new QGridLayout(w))
    {
        g_->setContentsMargins(6, 4, 6, 4);
        g_->setHorizontalSpacing(6);
        g_->setVerticalSpacing(3);
    }
    Grade& operator()(const QString& caption, QWidget* w, int span = 1)
    {
        if (!caption.isEmpty()) {
            auto* l = new QLabel(caption, g_->parentWidget());
            g_->addWidget(l, row_, col_, Qt::AlignRight | Qt::AlignVCenter);
        }
        g_->addWidget(w, row_, col_ + 1, 1, span);
        col_ += 1 + span;
        return *this;
    }
    Grade& linha()
    {
        ++row_;
        col_ = 0;
        return *this;
    }
    QGridLayout* layout() const { return g_; }

private:
    QGridLayout* g_;
    int row_ = 0;
    int col_ = 0;
};

template <class T> T* liga(T* c, db::TDataSource* ds, const char* campo)
{
    c->SetDataSource(ds);
    c->SetDataField(QString::fromLatin1(campo));
    return c;
}

// Writes a computed amount only when it differs in the cents its box shows, so that a stored
// document whose values already agree stays unchanged (and its close asks nothing): the tax worked
// out again from the stored base and rate carries decimals that a tax stored in cents has not.
void Define(db::TField& f, double v)
{
    if (f.IsNull() || QString::number(f.AsFloat(), 'f', 2) != QString::number(v, 'f', 2)) f.SetAsFloat(v);
}

bool naoZero(db::TField& f)
{
    // an empty field counts as not 0
    return f.IsNull() || f.AsFloat() != 0;
}

} // namespace

TF_Fretes_CTRC_Detalhe::TF_Fretes_CTRC_Detalhe(TComponent* owner) : TF_DetailGrid2(owner)
{
    F_Fretes_CTRC_Detalhe = this;
    build();
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
}

TF_Fretes_CTRC_Detalhe::~TF_Fretes_CTRC_Detalhe()
{
    if (F_Fretes_CTRC_Detalhe == this) F_Fretes_CTRC_Detalhe = nullptr;
}

db::TQuery& TF_Fretes_CTRC_Detalhe::Frete() const
{
    return *F_Fretes_CTRC->Q_Fretes;
}

db::TField& TF_Fretes_CTRC_Detalhe::Campo(const char* nome) const
{
    return Frete().FieldByName(QString::fromLatin1(nome));
}

bool TF_Fretes_CTRC_Detalhe::Editando() const
{
    return Frete().State() == db::dsEdit || Frete().State() == db::dsInsert;
}

bool TF_Fretes_CTRC_Detalhe::SoVisualiza() const
{
    return !DBNumEdit11->isEnabled() || !Editando();
}

void TF_Fretes_CTRC_Detalhe::build()
{
    setObjectName(QStringLiteral("F_Fretes_CTRC_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Fretes"));
    resize(960, 690);
    buildConsultas();

    PageControl1 = new TPageControl(ClientArea, QStringLiteral("PageControl1"));
    TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("&CTRC"));
    TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Dados Adicionais"));
    TabSheet3 =
        new TTabSheet(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("&Nota Fiscal Transportada"));
    auto poe = [](TTabSheet* t, QWidget* w) {
        auto* l = new QVBoxLayout(t);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(w);
    };
    poe(TabSheet1, buildPagina1());
    poe(TabSheet2, buildPagina2());
    poe(TabSheet3, buildPagina3());
    auto* l = new QVBoxLayout(ClientArea);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(PageControl1);
    FirstTabField = DBEdit1;
    buildPesquisas();

    B_Adiciona->OnClick = [this](QObject* s) { B_AdicionaClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_InsereObservacao->OnClick = [this](QObject* s) { B_InsereObservacaoClick(s); };
    SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };

    DBNumEdit6->OnExit = [this](QObject*) { BuscaRemetente(); };
    DBNumEdit8->OnExit = [this](QObject*) { BuscaDestinatario(); };
    DBEdit28->OnExit = [this](QObject*) { BuscaConsignatario(); };
    DBNumEdit9->OnExit = [this](QObject*) { BuscaNaturezaCarga(); };
    DBEdit8->OnExit = [this](QObject*) {
        if (!Campo("ID_CIDADE_PLACA").IsNull()) {
            lb_CidadePlaca->SetCaption(
                BuscaCampo(QStringLiteral("NIMBO_FIN.CIDADE"), QStringLiteral("DESCRICAO || ' - ' || UF"),
                           QStringLiteral("ID_CIDADE"), {}, Campo("ID_CIDADE_PLACA").Value())
                    .toString());
        }
    };
    DBNumEdit20->OnExit = [this](QObject*) { BuscaCidade(DBNumEdit20, lb_CidadeColeta); };
    DBNumEdit21->OnExit = [this](QObject*) { BuscaCidade(DBNumEdit21, lb_CidadeEntrega); };
    DBEdit22->OnExit = [this](QObject*) { BuscaVeiculo(); };
    DBEdit7->OnExit = [this](QObject*) {
        Campo("RAZAO_SOCIAL_TRANSPORTADORA")
            .SetValue(BuscaCampo(QStringLiteral("NIMBO_VEN.TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL"),
                                 QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), {},
                                 Campo("TRANSPORTADORA").Value()));
    };
    DBEdit12->OnExit = [this](QObject*) {
        Campo("NOME_MOTORISTA")
            .SetValue(BuscaCampo(QStringLiteral("NIMBO_RH.FUNCIONARIO"), QStringLiteral("NOME"),
                                 QStringLiteral("CODIGO_FUNCIONARIO"), {},
                                 Campo("CODIGO_MOTORISTA").Value()));
    };
    DBEdit23->OnExit = [this](QObject*) { BuscaSituacaoTributaria(); };
    DBEdit9->OnExit = [this](QObject*) { BuscaUFPlaca(); };
    DBEdit3->OnExit = [this](QObject*) { BuscaPropriedade(true); };
    DBEdit4->OnExit = [this](QObject*) { BuscaPropriedade(false); };
    AdrockDBDateTimeEdit1->OnExit = [this](QObject*) {
        if (Editando() && Campo("DATA_RETORNO").IsNull())
            Campo("DATA_RETORNO").SetValue(Campo("DATA_EMISSAO").Value());
    };
    cb_PropRuralRemetente->OnClick = [this](QObject*) {
        const bool v = cb_PropRuralRemetente->Checked();
        DBEdit3->SetVisible(v);
        B_PropriedadeRemet->SetVisible(v);
        if (!v && Editando() && !Campo("ID_PROPRIEDADE_REMETENTE").IsNull())
            Campo("ID_PROPRIEDADE_REMETENTE").Clear();
    };
    cb_PropRuralDestinatario->OnClick = [this](QObject*) {
        const bool v = cb_PropRuralDestinatario->Checked();
        DBEdit4->SetVisible(v);
        B_PropriedadeDest->SetVisible(v);
        if (!v && Editando() && !Campo("ID_PROPRIEDADE_DESTINATARIO").IsNull())
            Campo("ID_PROPRIEDADE_DESTINATARIO").Clear();
    };

    DBNumEdit7->OnEnter = [this](QObject*) { DBNumEdit7Enter(); };
    DBNumEdit7->OnExit = [this](QObject*) { BuscaPrecoFrete(); };
    DBNumEdit11->OnEnter = [this](QObject*) { DBNumEdit11Enter(); };
    for (TDBNumEdit* e : {DBNumEdit11, DBNumEdit12, DBNumEdit13, DBNumEdit14, DBNumEdit19})
        e->OnExit = [this](QObject*) { Calcula_Total(); };
    for (TDBNumEdit* e : {DBNumEdit17, DBNumEdit18})
        e->OnEnter = [this](QObject*) { Calcula_Total(); };
    DBNumEdit16->OnExit = [this](QObject*) { DBNumEdit16Exit(); };

    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F8) {
            B_InsereObservacaoClick(B_InsereObservacao);
            key = 0;
        }
    };
}

void TF_Fretes_CTRC_Detalhe::buildConsultas()
{
    Q_FreteCTRCNota = new db::TQuery(this);
    Q_FreteCTRCNota->setObjectName(QStringLiteral("Q_FreteCTRCNota"));
    Q_FreteCTRCNota->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 5129*/ T.*,
       DECODE(T.NOTA_FISCAL_PROPRIA, 1, 'PRÓPRIA', 0, 'TERCEIROS') NF_PROPRIA_DESCRICAO,
       DECODE(T.MODELO_NF, '55', 'NFe', 'NF Modelo 1A') MODELO_DESCRICAO,
       N.CHAVE_ACESSO
  FROM NIMBO_PEC.FRETE_CTRC_NOTA T, NIMBO_NFE.NOTA_FISCAL N
 WHERE N.SEQUENCIAL_NOTA(+) = T.SEQUENCIAL_NOTA_SAIDA
   AND T.ID_FRETE_CTRC = :ID_FRETE_CTRC
 ORDER BY T.ID_FRETE_CTRC_NOTA)"));
    Q_FreteCTRCNota->ParamByName(QStringLiteral("ID_FRETE_CTRC")).SetDataType(db::ftFloat);

    Q_ProdutosTransportados = new db::TQuery(this);
    Q_ProdutosTransportados->setObjectName(QStringLiteral("Q_ProdutosTransportados"));
    Q_ProdutosTransportados->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG# 5129*/ DISTINCT TRIM(TC.DESCRICAO) DESCRICAO
  FROM NIMBO_MAT.NOTA_SAIDA NS, NIMBO_VEN.ITEM_SAIDA_PRODUTO I, NIMBO_VEN.PRODUTO P,
       NIMBO_VEN.TIPO_CONSERVACAO TC
 WHERE NS.NOTA_SAIDA = :NOTA_SAIDA
   AND I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
   AND P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
   AND TC.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO
   AND TRIM(TC.DESCRICAO) IN ('RESFRIADO', 'CONGELADO')
 ORDER BY 1)"));
    Q_ProdutosTransportados->ParamByName(QStringLiteral("NOTA_SAIDA")).SetDataType(db::ftFloat);
    UpdFreteCTRCNota = std::make_unique<db::TUpdateSQL>();
    UpdFreteCTRCNota->InsertSQL = {QStringLiteral(R"(INSERT /*PRG# 5129*/ INTO NIMBO_PEC.FRETE_CTRC_NOTA
  (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA, NOTA_FISCAL_PROPRIA, SERIE, NUMERO_DOCUMENTO,
   DATA_EMISSAO, BASE_CALCULO_ICMS, VALOR_ICMS, BASE_CALCULO_ICMS_ST, VALOR_ICMS_ST, VALOR_PRODUTOS,
   VALOR_TOTAL_NF, CODIGO_NATUREZA_OPERACAO, MODELO_NF, CHAVE_ACESSO_NFE)
VALUES
  (:ID_FRETE_CTRC_NOTA, :ID_FRETE_CTRC, :SEQUENCIAL_NOTA_SAIDA, :NOTA_FISCAL_PROPRIA, :SERIE, :NUMERO_DOCUMENTO,
   TRUNC(:DATA_EMISSAO), :BASE_CALCULO_ICMS, :VALOR_ICMS, :BASE_CALCULO_ICMS_ST, :VALOR_ICMS_ST, :VALOR_PRODUTOS,
   :VALOR_TOTAL_NF, :CODIGO_NATUREZA_OPERACAO, :MODELO_NF, :CHAVE_ACESSO_NFE))")};
    UpdFreteCTRCNota->ModifySQL = {QStringLiteral(R"(UPDATE /*PRG# 5129*/ NIMBO_PEC.FRETE_CTRC_NOTA
   SET ID_FRETE_CTRC = :ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA,
       NOTA_FISCAL_PROPRIA = :NOTA_FISCAL_PROPRIA, SERIE = :SERIE, NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO,
       DATA_EMISSAO = TRUNC(:DATA_EMISSAO), BASE_CALCULO_ICMS = :BASE_CALCULO_ICMS, VALOR_ICMS = :VALOR_ICMS,
       BASE_CALCULO_ICMS_ST = :BASE_CALCULO_ICMS_ST, VALOR_ICMS_ST = :VALOR_ICMS_ST,
       VALOR_PRODUTOS = :VALOR_PRODUTOS, VALOR_TOTAL_NF = :VALOR_TOTAL_NF,
       CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO, MODELO_NF = :MODELO_NF,
       CHAVE_ACESSO_NFE = :CHAVE_ACESSO_NFE
 WHERE ID_FRETE_CTRC_NOTA = :OLD_ID_FRETE_CTRC_NOTA)")};
    UpdFreteCTRCNota->DeleteSQL = {QStringLiteral("DELETE /*PRG# 5129*/ FROM NIMBO_PEC.FRETE_CTRC_NOTA WHERE "
                                                  "ID_FRETE_CTRC_NOTA = :OLD_ID_FRETE_CTRC_NOTA")};
    Q_FreteCTRCNota->CachedUpdates = true;
    Q_FreteCTRCNota->UpdateObject = UpdFreteCTRCNota.get();
    Q_FreteCTRCNota->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"BASE_CALCULO_ICMS", "VALOR_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST",
                              "VALOR_PRODUTOS", "VALOR_TOTAL_NF"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    Q_FreteCTRCNota->AfterInsert = [this](db::TDataSet& d) { Q_FreteCTRCNotaAfterInsert(d); };
    Q_FreteCTRCNota->BeforePost = [this](db::TDataSet& d) { Q_FreteCTRCNotaBeforePost(d); };
    DS_Frete_CTRC_Nota = new db::TDataSource(this);
    DS_Frete_CTRC_Nota->setObjectName(QStringLiteral("DS_Frete_CTRC_Nota"));
    DS_Frete_CTRC_Nota->SetDataSet(Q_FreteCTRCNota);

    Q_ResponsavelSeguro = new db::TQuery(this);
    Q_ResponsavelSeguro->setObjectName(QStringLiteral("Q_ResponsavelSeguro"));
    Q_ResponsavelSeguro->SetSQLText(
        QStringLiteral(R"(SELECT 0 "Código", 'Remetente' "Descrição" FROM DUAL UNION ALL
SELECT 1, 'Expedidor' FROM DUAL UNION ALL
SELECT 2, 'Recebedor' FROM DUAL UNION ALL
SELECT 3, 'Destinatário' FROM DUAL UNION ALL
SELECT 4, 'Emitente CTe' FROM DUAL UNION ALL
SELECT 5, 'Tomador de Serviços' FROM DUAL)"));
    DS_ResponsavelSeguro = new db::TDataSource(this);
    DS_ResponsavelSeguro->SetDataSet(Q_ResponsavelSeguro);
    Q_UnidadeMedida = new db::TQuery(this);
    Q_UnidadeMedida->setObjectName(QStringLiteral("Q_UnidadeMedida"));
    Q_UnidadeMedida->SetSQLText(QStringLiteral(R"(SELECT 0 "Código", 'M3' "Descrição" FROM DUAL UNION ALL
SELECT 1, 'KG' FROM DUAL UNION ALL
SELECT 2, 'TON' FROM DUAL UNION ALL
SELECT 3, 'UNIDADE' FROM DUAL UNION ALL
SELECT 4, 'LITROS' FROM DUAL)"));
    DS_UnidadeMedida = new db::TDataSource(this);
    DS_UnidadeMedida->SetDataSet(Q_UnidadeMedida);
}

QWidget* TF_Fretes_CTRC_Detalhe::buildPagina1()
{
    db::TDataSource* ds = F_Fretes_CTRC->DS_Fretes;
    auto* pagina = new QWidget(TabSheet1);
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto* cab = new QWidget(pagina);
    Grade h(cab);
    DBText1 = liga(new TDBText(cab, QStringLiteral("DBText1")), ds, "ID_FRETE_CTRC");
    DBEdit1 = liga(new TDBEdit(cab, QStringLiteral("DBEdit1")), ds, "NUMERO_CTRC");
    DBEdit1->SetCharCase(ecUpperCase);
    DBEdit6 = liga(new TDBEdit(cab, QStringLiteral("DBEdit6")), ds, "SERIE");
    DBEdit6->setMaximumWidth(50);
    AdrockDBDateTimeEdit1 =
        liga(new TAdrockDBDateTimeEdit(cab, QStringLiteral("AdrockDBDateTimeEdit1")), ds, "DATA_EMISSAO");
    cxDBDateEdit1 = liga(new TcxDBDateEdit(cab, QStringLiteral("cxDBDateEdit1")), ds, "DATA_RETORNO");
    cxDBDateEdit3 =
        liga(new TcxDBDateEdit(cab, QStringLiteral("cxDBDateEdit3")), ds, "DATA_PREVISAO_ENTREGA");
    DBText3 = liga(new TDBText(cab, QStringLiteral("DBText3")), ds, "NUMERO_CTRC");
    DBText3->SetFontColor(Qt::red);
    DBText3->SetFontBold(true);
    h(QStringLiteral("Chave"), DBText1)(QStringLiteral("N.° do CTRC"), DBEdit1)(
        QStringLiteral("Série"), DBEdit6)(QStringLiteral("Data de Emissão"), AdrockDBDateTimeEdit1)(
        QStringLiteral("Data de Retorno"), cxDBDateEdit1)(
        QStringLiteral("Data Previsão Entrega"), cxDBDateEdit3)(QStringLiteral("Formulário"), DBText3);
    v->addWidget(cab);

    auto* radios = new QHBoxLayout();
    auto radio = [&](TDBRadioGroup*& r, const char* nome, const QString& caption, const char* campo,
                     const QStringList& itens, const QStringList& valores) {
        // items and values first: binding shows the field's value among them
        r = new TDBRadioGroup(pagina, QString::fromLatin1(nome), caption);
        r->SetItems(itens);
        r->Values = valores;
        r->SetColumns(int(itens.size()));
        liga(r, ds, campo);
        radios->addWidget(r);
    };
    radio(DBRadioGroup1, "DBRadioGroup1", QStringLiteral("Frete"), "QUEMPAGA",
          {QStringLiteral("Pago"), QStringLiteral("A Pagar"), QStringLiteral("Outros")},
          {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")});
    radio(DBRadioGroup2, "DBRadioGroup2", QStringLiteral("Tipo de Frete "), "TIPO_PRECO",
          {QStringLiteral("Carne"), QStringLiteral("Farinha"), QStringLiteral("Sebo")},
          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    radio(DBRadioGroup3, "DBRadioGroup3", QStringLiteral("Tipo Viagem"), "TIPO_VIAGEM",
          {QStringLiteral("Ida"), QStringLiteral("Volta")}, {QStringLiteral("I"), QStringLiteral("V")});
    radio(DBRadioGroup4, "DBRadioGroup4", QStringLiteral("Tipo Serviço"), "TIPO_SERVICO",
          {QStringLiteral("Normal"), QStringLiteral("Subcontratação")},
          {QStringLiteral("0"), QStringLiteral("1")});
    v->addLayout(radios);

    auto* partes = new QHBoxLayout();
    GroupBox1 = new TGroupBox(pagina, QStringLiteral("GroupBox1"), QStringLiteral(" Remetente "));
    {
        Grade g(GroupBox1);
        DBNumEdit6 =
            liga(new TDBNumEdit(GroupBox1, QStringLiteral("DBNumEdit6")), ds, "ID_ENTIDADE_REMETENTE");
        cb_PropRuralRemetente =
            new TDBCheckBox(GroupBox1, QStringLiteral("cb_PropRuralRemetente"), QStringLiteral("Pr. Rural"));
        cb_PropRuralRemetente->ValueChecked = QStringLiteral("1");
        cb_PropRuralRemetente->ValueUnchecked = QStringLiteral("0");
        liga(cb_PropRuralRemetente, ds, "PROPRIEDADE_RURAL_REMETENTE");
        DBEdit3 = liga(new TDBEdit(GroupBox1, QStringLiteral("DBEdit3")), ds, "ID_PROPRIEDADE_REMETENTE");
        lb_NomeRemetente = new TLabel(GroupBox1, QStringLiteral("lb_NomeRemetente"));
        lb_EnderecoRemetente = new TLabel(GroupBox1, QStringLiteral("lb_EnderecoRemetente"));
        lb_CidadeRemetente = new TLabel(GroupBox1, QStringLiteral("lb_CidadeRemetente"));
        lb_UFRemetente = new TLabel(GroupBox1, QStringLiteral("lb_UFRemetente"), QStringLiteral("-"));
        lb_CNPJRemetente = new TLabel(GroupBox1, QStringLiteral("lb_CNPJRemetente"));
        lb_IERemetente = new TLabel(GroupBox1, QStringLiteral("lb_IERemetente"));
        g(QStringLiteral("Entidade"), DBNumEdit6)({}, cb_PropRuralRemetente)({}, DBEdit3).linha();
        g({}, lb_NomeRemetente, 4).linha();
        g(QStringLiteral("Endereço"), lb_EnderecoRemetente, 4).linha();
        g(QStringLiteral("Cidade"), lb_CidadeRemetente)(QStringLiteral("UF"), lb_UFRemetente).linha();
        g(QStringLiteral("CNPJ"), lb_CNPJRemetente)(QStringLiteral("Inscrição Estadual"), lb_IERemetente);
    }
    GroupBox2 = new TGroupBox(pagina, QStringLiteral("GroupBox2"), QStringLiteral(" Destinatário "));
    {
        Grade g(GroupBox2);
        DBNumEdit8 =
            liga(new TDBNumEdit(GroupBox2, QStringLiteral("DBNumEdit8")), ds, "ID_ENTIDADE_DESTINATARIO");
        cb_PropRuralDestinatario = new TDBCheckBox(GroupBox2, QStringLiteral("cb_PropRuralDestinatario"),
                                                   QStringLiteral("Pr. Rural"));
        cb_PropRuralDestinatario->ValueChecked = QStringLiteral("1");
        cb_PropRuralDestinatario->ValueUnchecked = QStringLiteral("0");
        liga(cb_PropRuralDestinatario, ds, "PROPRIEDADE_RURAL_DESTINATARIO");
        DBEdit4 = liga(new TDBEdit(GroupBox2, QStringLiteral("DBEdit4")), ds, "ID_PROPRIEDADE_DESTINATARIO");
        lb_NomeDestinatario = new TLabel(GroupBox2, QStringLiteral("lb_NomeDestinatario"));
        DBEdit14 = liga(new TDBEdit(GroupBox2, QStringLiteral("DBEdit14")), ds, "ENDERECO_DESTINATARIO");
        DBEdit15 = liga(new TDBEdit(GroupBox2, QStringLiteral("DBEdit15")), ds, "CIDADE_DESTINATARIO");
        DBEdit17 = liga(new TDBEdit(GroupBox2, QStringLiteral("DBEdit17")), ds, "UF_DESTINATARIO");
        DBEdit17->setMaximumWidth(40);
        lb_CNPJDestinatario = new TLabel(GroupBox2, QStringLiteral("lb_CNPJDestinatario"));
        lb_IEDestinatario = new TLabel(GroupBox2, QStringLiteral("lb_IEDestinatario"));
        g(QStringLiteral("Entidade"), DBNumEdit8)({}, cb_PropRuralDestinatario)({}, DBEdit4).linha();
        g({}, lb_NomeDestinatario, 4).linha();
        g(QStringLiteral("Endereço"), DBEdit14, 4).linha();
        g(QStringLiteral("Cidade"), DBEdit15)(QStringLiteral("UF"), DBEdit17).linha();
        g(QStringLiteral("CNPJ"), lb_CNPJDestinatario)(QStringLiteral("Inscrição Estadual"),
                                                       lb_IEDestinatario);
    }
    partes->addWidget(GroupBox1, 1);
    partes->addWidget(GroupBox2, 1);
    v->addLayout(partes);

    auto* meio = new QHBoxLayout();
    GroupBox3 = new TGroupBox(pagina, QStringLiteral("GroupBox3"), QStringLiteral(" Veículo "));
    {
        Grade g(GroupBox3);
        DBEdit22 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit22")), ds, "CODIGO_VEICULO");
        DBText4 = liga(new TDBText(GroupBox3, QStringLiteral("DBText4")), ds, "DESCRICAO_VEICULO");
        DBEdit2 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit2")), ds, "MARCA_VEICULO");
        DBEdit5 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit5")), ds, "PLACA");
        DBEdit9 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit9")), ds, "UF_PLACA_V");
        DBEdit11 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit11")), ds, "PLACA_CARRETA");
        for (TDBEdit* e : {DBEdit2, DBEdit5, DBEdit9, DBEdit11})
            e->SetCharCase(ecUpperCase);
        DBEdit8 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit8")), ds, "ID_CIDADE_PLACA");
        lb_CidadePlaca = new TLabel(GroupBox3, QStringLiteral("lb_CidadePlaca"));
        DBEdit7 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit7")), ds, "TRANSPORTADORA");
        DBText5 = liga(new TDBText(GroupBox3, QStringLiteral("DBText5")), ds, "RAZAO_SOCIAL_TRANSPORTADORA");
        DBEdit12 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit12")), ds, "CODIGO_MOTORISTA");
        DBText2 = liga(new TDBText(GroupBox3, QStringLiteral("DBText2")), ds, "NOME_MOTORISTA");
        DBEdit13 = liga(new TDBEdit(GroupBox3, QStringLiteral("DBEdit13")), ds, "ID_VIAGEM_TRANSPORTADORA");
        g(QStringLiteral("Cód. Veículo"), DBEdit22)({}, DBText4, 3).linha();
        g(QStringLiteral("Marca"), DBEdit2)(QStringLiteral("Placa"), DBEdit5).linha();
        g(QStringLiteral("UF"), DBEdit9)(QStringLiteral("Placa Carreta"), DBEdit11).linha();
        g(QStringLiteral("Cidade"), DBEdit8)({}, lb_CidadePlaca, 3).linha();
        g(QStringLiteral("Transportadora"), DBEdit7)({}, DBText5, 3).linha();
        g(QStringLiteral("Motorista"), DBEdit12)({}, DBText2, 3).linha();
        g(QStringLiteral("Viagem"), DBEdit13);
    }
    GroupBox5 = new TGroupBox(pagina, QStringLiteral("GroupBox5"), QStringLiteral(" Composição do Frete "));
    {
        Grade g(GroupBox5);
        auto num = [&](TDBNumEdit*& e, const char* nome, const char* campo, int casas) {
            e = liga(new TDBNumEdit(GroupBox5, QString::fromLatin1(nome)), ds, campo);
            e->SetDecimalPlaces(casas);
            e->SetDisplayFormat(casas == 3 ? QStringLiteral(",0.000") : QStringLiteral(",0.00"));
        };
        DBNumEdit7 = liga(new TDBNumEdit(GroupBox5, QStringLiteral("DBNumEdit7")), ds, "ID_PRECO_FRETE");
        lb_DescricaoPreco = new TLabel(GroupBox5, QStringLiteral("lb_DescricaoPreco"));
        lb_ValorTonelada = new TLabel(GroupBox5, QStringLiteral("lb_ValorTonelada"));
        num(DBNumEdit10, "DBNumEdit10", "PESO_FRETE", 3);
        num(DBNumEdit11, "DBNumEdit11", "VALOR_SUBTOTAL", 2);
        num(DBNumEdit12, "DBNumEdit12", "VALOR_SEC_CAT", 2);
        num(DBNumEdit13, "DBNumEdit13", "VALOR_DESPESAS", 2);
        num(DBNumEdit14, "DBNumEdit14", "VALOR_PEDAGIO", 2);
        num(DBNumEdit19, "DBNumEdit19", "VALOR_OUTROS", 2);
        num(DBNumEdit17, "DBNumEdit17", "BASE_CALCULO", 2);
        num(DBNumEdit16, "DBNumEdit16", "ALIQUOTA", 2);
        num(DBNumEdit15, "DBNumEdit15", "VALOR_ICMS", 2);
        DBEdit23 = liga(new TDBEdit(GroupBox5, QStringLiteral("DBEdit23")), ds, "SITUACAO_TRIBUTACAO_ICMS");
        num(DBNumEdit3, "DBNumEdit3", "ALIQUOTA_REDUCAO", 2);
        num(DBNumEdit18, "DBNumEdit18", "VALOR_TOTAL", 2);
        DBEdit10 = liga(new TDBEdit(GroupBox5, QStringLiteral("DBEdit10")), ds, "CODIGO_NATUREZA_OPERACAO");
        g(QStringLiteral("Preço Frete"), DBNumEdit7)({}, lb_DescricaoPreco, 3).linha();
        g(QStringLiteral("Valor / Tonelada"), lb_ValorTonelada)(QStringLiteral("Frete Peso/Vol"), DBNumEdit10)
            .linha();
        g(QStringLiteral("Valor do Frete"), DBNumEdit11)(QStringLiteral("Sec/Cat"), DBNumEdit12).linha();
        g(QStringLiteral("Despesas"), DBNumEdit13)(QStringLiteral("Pedágio"), DBNumEdit14).linha();
        g(QStringLiteral("Outros"), DBNumEdit19)(QStringLiteral("Base de Cálculo"), DBNumEdit17).linha();
        g(QStringLiteral("Alíquota"), DBNumEdit16)(QStringLiteral("Valor do ICMS"), DBNumEdit15).linha();
        g(QStringLiteral("Sit. Trib. ICMS"), DBEdit23)(QStringLiteral("Aliquota Red"), DBNumEdit3).linha();
        g(QStringLiteral("Total Prestação"), DBNumEdit18)(QStringLiteral("CFOP"), DBEdit10);
    }
    meio->addWidget(GroupBox3, 1);
    meio->addWidget(GroupBox5, 1);
    v->addLayout(meio);

    GroupBox6 = new TGroupBox(pagina, QStringLiteral("GroupBox6"), QStringLiteral("Consignatário"));
    {
        Grade g(GroupBox6);
        DBEdit28 = liga(new TDBEdit(GroupBox6, QStringLiteral("DBEdit28")), ds, "ID_ENTIDADE_CONSIGNATARIO");
        DBText6 = liga(new TDBText(GroupBox6, QStringLiteral("DBText6")), ds, "NOME_CONSIGNATARIO");
        DBText7 = liga(new TDBText(GroupBox6, QStringLiteral("DBText7")), ds, "CPF_CNPJ_CONSIGNATARIO");
        DBText8 = liga(new TDBText(GroupBox6, QStringLiteral("DBText8")), ds, "RG_INSC_CONSIGNATARIO");
        DBEdit29 = liga(new TDBEdit(GroupBox6, QStringLiteral("DBEdit29")), ds, "ENDERECO_CONSIGNATARIO");
        DBEdit30 = liga(new TDBEdit(GroupBox6, QStringLiteral("DBEdit30")), ds, "CIDADE_CONSIGNATARIO");
        DBEdit31 = liga(new TDBEdit(GroupBox6, QStringLiteral("DBEdit31")), ds, "UF_CONSIGNATARIO");
        g(QStringLiteral("Entidade"), DBEdit28)({}, DBText6)(QStringLiteral("CNPJ"), DBText7)(
            QStringLiteral("Inscrição Estadual"), DBText8)
            .linha();
        g(QStringLiteral("Endereço"), DBEdit29)(QStringLiteral("Cidade"), DBEdit30)(QStringLiteral("UF"),
                                                                                    DBEdit31);
    }
    v->addWidget(GroupBox6);
    v->addStretch(1);
    return pagina;
}

QWidget* TF_Fretes_CTRC_Detalhe::buildPagina2()
{
    db::TDataSource* ds = F_Fretes_CTRC->DS_Fretes;
    auto* pagina = new QWidget(TabSheet2);
    auto* v = new QVBoxLayout(pagina);
    auto* rota = new TGroupBox(pagina, QStringLiteral("GroupBox7"), QStringLiteral(" Rota "));
    {
        Grade g(rota);
        DBNumEdit20 = liga(new TDBNumEdit(rota, QStringLiteral("DBNumEdit20")), ds, "ID_CIDADE_COLETA");
        lb_CidadeColeta = new TLabel(rota, QStringLiteral("lb_CidadeColeta"));
        DBNumEdit21 = liga(new TDBNumEdit(rota, QStringLiteral("DBNumEdit21")), ds, "ID_CIDADE_ENTREGA");
        lb_CidadeEntrega = new TLabel(rota, QStringLiteral("lb_CidadeEntrega"));
        g(QStringLiteral("Local de Coleta"), DBNumEdit20)({}, lb_CidadeColeta, 3).linha();
        g(QStringLiteral("Local da Entrega"), DBNumEdit21)({}, lb_CidadeEntrega, 3);
        g.layout()->setColumnStretch(3, 1);
    }
    v->addWidget(rota);
    auto* obs = new TGroupBox(pagina, QStringLiteral("GroupBox8"), QStringLiteral(" Observações "));
    {
        auto* h = new QHBoxLayout(obs);
        DBMemo1 = liga(new TDBMemo(obs, QStringLiteral("DBMemo1")), ds, "OBSERVACAO");
        DBMemo1->SetMaxLength(200);
        h->addWidget(DBMemo1, 1);
        auto* botoes = new QVBoxLayout();
        B_InsereObservacao =
            new TSpeedButton(obs, QStringLiteral("B_InsereObservacao"), QStringLiteral("Padrão"));
        B_InsereObservacao->SetHint(QStringLiteral("Insere Observação Padrão (F8)"));
        SpeedButton2 = new TSpeedButton(obs, QStringLiteral("SpeedButton2"), QStringLiteral("Condições"));
        SpeedButton2->SetHint(QStringLiteral("Condições Especiais de Transpoortes"));
        botoes->addWidget(B_InsereObservacao);
        botoes->addWidget(SpeedButton2);
        botoes->addStretch(1);
        h->addLayout(botoes);
    }
    v->addWidget(obs);
    auto* seg = new TGroupBox(pagina, QStringLiteral("GroupBox9"), QStringLiteral("Seguradora"));
    {
        Grade g(seg);
        DBEdit24 = liga(new TDBEdit(seg, QStringLiteral("DBEdit24")), ds, "NUMERO_RNTRC");
        DBEdit25 = liga(new TDBEdit(seg, QStringLiteral("DBEdit25")), ds, "SEGURADORA");
        DBEdit26 = liga(new TDBEdit(seg, QStringLiteral("DBEdit26")), ds, "NUMERO_APOLICE");
        DBEdit27 = liga(new TDBEdit(seg, QStringLiteral("DBEdit27")), ds, "AVERBACAO");
        DBLookupComboBox1 =
            liga(new TDBLookupComboBox(seg, QStringLiteral("DBLookupComboBox1")), ds, "RESPONSAVEL_SEGURO");
        DBLookupComboBox1->KeyField = QStringLiteral("Código");
        DBLookupComboBox1->ListField = QStringLiteral("Descrição");
        DBLookupComboBox1->SetListSource(DS_ResponsavelSeguro);
        g(QStringLiteral("Nr. RNTRC"), DBEdit24)(QStringLiteral("Seguradora"), DBEdit25).linha();
        g(QStringLiteral("Nr. Apólice"), DBEdit26)(QStringLiteral("Averbação"), DBEdit27).linha();
        g(QStringLiteral("Responsável Seguro"), DBLookupComboBox1);
    }
    v->addWidget(seg);
    v->addStretch(1);
    return pagina;
}

QWidget* TF_Fretes_CTRC_Detalhe::buildPagina3()
{
    db::TDataSource* ds = F_Fretes_CTRC->DS_Fretes;
    auto* pagina = new QWidget(TabSheet3);
    auto* v = new QVBoxLayout(pagina);
    GroupBox4 =
        new TGroupBox(pagina, QStringLiteral("GroupBox4"), QStringLiteral(" Mercadoria Transportada "));
    {
        Grade g(GroupBox4);
        DBNumEdit9 = liga(new TDBNumEdit(GroupBox4, QStringLiteral("DBNumEdit9")), ds, "ID_NATUREZA_CARGA");
        lb_NaturezaCarga = new TLabel(GroupBox4, QStringLiteral("lb_NaturezaCarga"));
        DBNumEdit1 = liga(new TDBNumEdit(GroupBox4, QStringLiteral("DBNumEdit1")), ds, "QTDE_VOLUMES");
        DBEdit16 = liga(new TDBEdit(GroupBox4, QStringLiteral("DBEdit16")), ds, "ESPECIE");
        DBEdit16->SetCharCase(ecUpperCase);
        DBNumEdit2 = liga(new TDBNumEdit(GroupBox4, QStringLiteral("DBNumEdit2")), ds, "PESO_FATURA");
        DBNumEdit2->SetDecimalPlaces(3);
        DBNumEdit2->SetDisplayFormat(QStringLiteral(",0.000"));
        DBEdit18 = liga(new TDBEdit(GroupBox4, QStringLiteral("DBEdit18")), ds, "M3_LITROS");
        DBNumEdit4 = liga(new TDBNumEdit(GroupBox4, QStringLiteral("DBNumEdit4")), ds, "TOTAL_FATURA");
        DBNumEdit4->SetDecimalPlaces(2);
        DBNumEdit4->SetDisplayFormat(QStringLiteral(",0.00"));
        DBLookupComboBox2 =
            liga(new TDBLookupComboBox(GroupBox4, QStringLiteral("DBLookupComboBox2")), ds, "UNIDADE_MEDIDA");
        DBLookupComboBox2->KeyField = QStringLiteral("Código");
        DBLookupComboBox2->ListField = QStringLiteral("Descrição");
        DBLookupComboBox2->SetListSource(DS_UnidadeMedida);
        g(QStringLiteral("Natureza da Carga"), DBNumEdit9)({}, lb_NaturezaCarga, 3).linha();
        g(QStringLiteral("Quantidade"), DBNumEdit1)(QStringLiteral("Espécie"), DBEdit16).linha();
        g(QStringLiteral("Peso (Kg)"), DBNumEdit2)(QStringLiteral("M³ / L"), DBEdit18).linha();
        g(QStringLiteral("Valor da Mercadoria"), DBNumEdit4)(QStringLiteral("Unidade Medida"),
                                                             DBLookupComboBox2);
    }
    v->addWidget(GroupBox4);
    PanelButton = new TPanel(pagina, QStringLiteral("PanelButton"));
    {
        auto* h = new QHBoxLayout(PanelButton);
        h->setContentsMargins(2, 2, 2, 2);
        B_Adiciona = new TSpeedButton(PanelButton, QStringLiteral("B_Adiciona"), QStringLiteral("Adiciona"));
        B_Adiciona->SetHint(QStringLiteral("Inclui Itens Pedido"));
        B_Altera = new TSpeedButton(PanelButton, QStringLiteral("B_Altera"), QStringLiteral("Altera"));
        B_Altera->SetHint(QStringLiteral("Altera Itens Pedido"));
        B_Exclui = new TSpeedButton(PanelButton, QStringLiteral("B_Exclui"), QStringLiteral("Exclui"));
        B_Exclui->SetHint(QStringLiteral("Exclui Itens Pedido"));
        h->addWidget(B_Adiciona);
        h->addWidget(B_Altera);
        h->addWidget(B_Exclui);
        h->addStretch(1);
    }
    v->addWidget(PanelButton);
    cxGridNotas = new TcxGrid(pagina, QStringLiteral("cxGridNotas"));
    cxGridNotasDBTableView1 = new TcxGridDBTableView(cxGridNotas, QStringLiteral("cxGridNotasDBTableView1"));
    cxGridNotasDBTableView1->SetDataSource(DS_Frete_CTRC_Nota);
    cxGridNotasDBTableView1->SetReadOnly(true);
    struct Coluna
    {
        const char* campo;
        const char* caption;
        int largura;
    };
    const Coluna colunas[] = {
        {"NF_PROPRIA_DESCRICAO", "Tipo Nota", 80},
        {"CHAVE_ACESSO_NFE", "Chave de Acesso", 300},
        {"SERIE", "Série", 45},
        {"MODELO_DESCRICAO", "Espécie", 95},
        {"NUMERO_DOCUMENTO", "Documento", 80},
        {"DATA_EMISSAO", "Data Emissão", 90},
        {"VALOR_TOTAL_NF", "Total Produtos", 100},
        {"BASE_CALCULO_ICMS", "Total Nota", 100},
        {"CODIGO_NATUREZA_OPERACAO", "CFOP", 55},
    };
    for (const Coluna& c : colunas)
        cxGridNotasDBTableView1
            ->CreateColumn(QStringLiteral("cxGridNotasDBTableView1") + QString::fromLatin1(c.campo),
                           QString::fromLatin1(c.campo), QString::fromUtf8(c.caption))
            .Width = c.largura;
    v->addWidget(cxGridNotas, 1);
    return pagina;
}

TSpeedButton* TF_Fretes_CTRC_Detalhe::Pesquisa(TCustomEdit* campo, const QString& nome, const QString& sql,
                                               int chave, int inicio, bool focoAntes,
                                               std::function<void()> depois,
                                               std::function<void(QVariantMap&)> parametros)
{
    QWidget* w = campo->Widget();
    QWidget* pai = w->parentWidget();
    auto* caixa = new QWidget(pai);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    if (pai->layout()) delete pai->layout()->replaceWidget(w, caixa);
    h->addWidget(w, 1);
    auto* botao = new TSpeedButton(caixa, nome, QStringLiteral("…"));
    botao->SetHint(QStringLiteral("Pesquisa (F3)"));
    botao->setFixedWidth(24);
    h->addWidget(botao);
    campo->SearchButton = botao;
    auto* dados = dynamic_cast<TDataAware*>(campo);
    botao->OnClick = [this, campo, dados, sql, chave, inicio, focoAntes, depois, parametros](QObject*) {
        if (!F_PesquisaGlobal2) return;
        if (focoAntes && campo->CanFocus()) campo->SetFocus();
        QVariantMap valores;
        if (sql.contains(QLatin1String(":USUARIO")))
            valores.insert(QStringLiteral("USUARIO"), UsuarioBanco());
        if (sql.contains(QLatin1String(":EMPRESA")))
            valores.insert(QStringLiteral("EMPRESA"), F_Fretes_CTRC->EmpresaLista());
        if (parametros) parametros(valores);
        const QVariant v = F_PesquisaGlobal2->Open(sql, chave, inicio, 1, pgWordSearch, valores);
        if (v.isNull() || !dados || !dados->Field()) return;
        if (!Editando()) Frete().Edit();
        dados->Field()->SetValue(v);
        if (!focoAntes && campo->CanFocus()) campo->SetFocus();
        if (depois) depois();
    };
    return botao;
}

void TF_Fretes_CTRC_Detalhe::buildPesquisas()
{
    const QString entidades = QStringLiteral(
        R"(SELECT DISTINCT e.Id_Entidade "Entidade", e.nome "Razão Social", e.fantasia "Fantasia",
       e.cpf_cnpj "CPF / CNPJ"
  FROM NIMBO_VEN.entidade e, NIMBO_VEN.relacionamento_entidade re
 WHERE re.id_entidade = e.id_entidade
   AND re.id_tipo_entidade IN (SELECT i.id_tipo_entidade
                                 FROM NIMBO_VEN.item_setup_entidade i, NIMBO_VEN.setup_entidade s
                                WHERE s.id_setup_entidade = i.id_setup_entidade
                                  AND s.username = :USUARIO)
 ORDER BY "Razão Social")");
    const QString cidades = QStringLiteral(
        R"(SELECT c.id_cidade "Código", c.descricao "Cidade", c.uf "UF" FROM NIMBO_FIN.cidade c ORDER BY "Cidade")");
    b_Entidade_Remetente = Pesquisa(DBNumEdit6, QStringLiteral("b_Entidade_Remetente"), entidades, 1, 2, true,
                                    [this] { BuscaRemetente(); });
    b_Entidade_Destinatario = Pesquisa(DBNumEdit8, QStringLiteral("b_Entidade_Destinatario"), entidades, 1, 2,
                                       true, [this] { BuscaDestinatario(); });
    b_entidadeConsignatario = Pesquisa(DBEdit28, QStringLiteral("b_entidadeConsignatario"), entidades, 1, 2,
                                       true, [this] { BuscaConsignatario(); });
    b_Cidade_Veiculo = Pesquisa(DBEdit8, QStringLiteral("b_Cidade_Veiculo"), cidades, 1, 2, false,
                                [this] { DBEdit8->OnExit(DBEdit8); });
    b_Cidade_Coleta = Pesquisa(DBNumEdit20, QStringLiteral("b_Cidade_Coleta"), cidades, 1, 2, false,
                               [this] { BuscaCidade(DBNumEdit20, lb_CidadeColeta); });
    b_Cidade_Entrega = Pesquisa(DBNumEdit21, QStringLiteral("b_Cidade_Entrega"), cidades, 1, 2, false,
                                [this] { BuscaCidade(DBNumEdit21, lb_CidadeEntrega); });
    B_NaturezaCarga = Pesquisa(DBNumEdit9, QStringLiteral("B_NaturezaCarga"),
                               QStringLiteral(R"(SELECT N.Id_Natureza_Carga "Código", N.Descricao "Descrição"
  FROM NIMBO_PEC.Natureza_Carga N
 WHERE N.Situacao <> 'I'
 ORDER BY "Código")"),
                               1, 2, false, [this] { BuscaNaturezaCarga(); });
    B_Cidade_Destino =
        Pesquisa(DBNumEdit7, QStringLiteral("B_Cidade_Destino"),
                 QStringLiteral(R"(SELECT ID_PRECO_FRETE "Código", COMPLEMENTO_CIDADE "Descrição",
       DECODE(TIPO_FRETE, 1, 'CARNE', 2, 'FARINHA', 3, 'SEBO') "Tipo Frete"
  FROM NIMBO_PEC.PRECO_FRETE
 WHERE CODIGO_EMPRESA = :EMPRESA
 ORDER BY COMPLEMENTO_CIDADE, TIPO_FRETE)"),
                 1, 2, false, [this] {
                     DBNumEdit7Enter();
                     BuscaPrecoFrete();
                 });
    b_Motorista = Pesquisa(DBEdit12, QStringLiteral("b_Motorista"),
                           QStringLiteral(R"(SELECT f.codigo_funcionario "Código", f.nome "Motorista"
  FROM NIMBO_RH.funcionario f
 ORDER BY "Motorista")"),
                           1, 2, true, [this] { DBEdit12->OnExit(DBEdit12); });
    b_veiculo = Pesquisa(
        DBEdit22, QStringLiteral("b_veiculo"),
        QStringLiteral(
            R"(SELECT DISTINCT SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(e.codigo_equipamento), 1, 30) "Descrição",
       e.codigo_equipamento "Código", e.numero_placa "Placa"
  FROM NIMBO_FRO.equipamento e
 ORDER BY "Código")"),
        2, 3, true, [this] { BuscaVeiculo(); });
    b_buscaCFOP = Pesquisa(DBEdit10, QStringLiteral("b_buscaCFOP"),
                           QStringLiteral(R"(SELECT NOME "Nome", CODIGO_NATUREZA_OPERACAO "Código"
  FROM NIMBO_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'S'
 ORDER BY NOME)"),
                           2, 1, true, {});
    bPesquisaSituacao =
        Pesquisa(DBEdit23, QStringLiteral("bPesquisaSituacao"),
                 QStringLiteral(R"(SELECT descricao "descrição", codigo_situacao_tributaria "Código"
  FROM NIMBO_FIS.situacao_tributaria
 ORDER BY descricao)"),
                 2, 1, true, [this] { BuscaSituacaoTributaria(); });
    b_transportadora =
        Pesquisa(DBEdit7, QStringLiteral("b_transportadora"),
                 QStringLiteral(R"(SELECT Razao_Social "Razão Social", Sequencial_Transportadora "Código"
  FROM NIMBO_VEN.Transportadora
 ORDER BY "Razão Social")"),
                 2, 1, true, [this] { DBEdit7->OnExit(DBEdit7); });
    SpeedButton3 =
        Pesquisa(DBEdit9, QStringLiteral("SpeedButton3"), QStringLiteral(R"(SELECT E.UF "UF", NOME "Estado"
  FROM NIMBO_MAT.ESTADO E
 ORDER BY "Estado")"),
                 1, 2, true, {});
    SpeedButton6 =
        Pesquisa(DBEdit13, QStringLiteral("SpeedButton6"),
                 QStringLiteral(R"(SELECT v.id_viagem_transportadora "Código", v.codigo_empresa "Empresa",
       v.DATA "Data", v.placa_veiculo "Placa Veículo", v.codigo_motorista "Motorista"
  FROM NIMBO_VEN.viagem_transportadora v
 ORDER BY "Código" DESC)"),
                 1, 1, true, {});
    const QString propriedades = QStringLiteral(
        R"(SELECT pr.descricao "Propriedade", cd.descricao "Cidade", cd.uf "UF",
       pr.id_propriedade_rural "Código"
  FROM NIMBO_FIN.cidade cd, NIMBO_FIN.cep cp, NIMBO_PEC.propriedade_rural pr, NIMBO_VEN.Entidade en
 WHERE en.id_entidade = pr.id_entidade
   AND cp.cep = pr.cep
   AND cd.id_cidade = cp.id_cidade
   AND en.id_entidade = :ID_ENTIDADE
 ORDER BY "Propriedade", "Cidade")");
    auto entidade = [this](const char* campo) {
        return [this, campo](QVariantMap& valores) {
            valores.insert(QStringLiteral("ID_ENTIDADE"), Campo(campo).Value());
        };
    };
    B_PropriedadeRemet = Pesquisa(
        DBEdit3, QStringLiteral("B_PropriedadeRemet"), propriedades, 4, 1, true,
        [this] { BuscaPropriedade(true); }, entidade("ID_ENTIDADE_REMETENTE"));
    B_PropriedadeDest = Pesquisa(
        DBEdit4, QStringLiteral("B_PropriedadeDest"), propriedades, 4, 1, true,
        [this] { BuscaPropriedade(false); }, entidade("ID_ENTIDADE_DESTINATARIO"));
}

void TF_Fretes_CTRC_Detalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    F_Frete_CTRC_Nota = new TF_Frete_CTRC_Nota(this);
}

void TF_Fretes_CTRC_Detalhe::ReabreNotas()
{
    Q_FreteCTRCNota->Close();
    Q_FreteCTRCNota->ParamByName(QStringLiteral("ID_FRETE_CTRC")).SetValue(Campo("ID_FRETE_CTRC").Value());
    Q_FreteCTRCNota->Open();
}

void TF_Fretes_CTRC_Detalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    db::TQuery& q = Frete();
    ReabreNotas();
    Q_ResponsavelSeguro->Close();
    Q_ResponsavelSeguro->Open();
    Q_UnidadeMedida->Close();
    Q_UnidadeMedida->Open();
    InicForm = true;
    v_old_natureza_carga = Campo("ID_NATUREZA_CARGA").AsFloat();
    PageControl1->SetActivePageIndex(0);
    TF_Fretes_CTRC& lista = *F_Fretes_CTRC;

    if (q.State() == db::dsInsert) {
        Campo("ID_FRETE_CTRC").SetAsFloat(ProximaSequencia(QStringLiteral("NIMBO_PEC.SQ_FRETE_CTRC")));
        const QVariant controla = lista.Parametro(QStringLiteral("CONTROLA_CTRC_EMPRESA"));
        const QVariant utiliza = lista.Parametro(QStringLiteral("UTILIZA_CTE"));
        const QVariant ambiente = lista.Parametro(QStringLiteral("IDENTIFICACAO_AMBIENTE_CTE"));
        auto numero =
            NovaConsulta({QStringLiteral(R"(SELECT /*PRG# 5129*/ NVL(MAX(F.NUMERO_CTRC), 0) + 1 NUMERO
  FROM NIMBO_PEC.FRETE_CTRC F
 WHERE :IDENTIFICACAO_AMBIENTE_CTE = 2
   AND ((:CONTROLA_CTRC_EMPRESA = 1 AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA)
        OR (NVL(:CONTROLA_CTRC_EMPRESA, 0) = 0
            AND F.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM NIMBO_VEN.PARAMETROS P
                                      WHERE NVL(P.CONTROLA_CTRC_EMPRESA, 0) = 0)))
UNION ALL
SELECT NIMBO_MAT.GERAR_NUMERO_CTE(:CODIGO_EMPRESA) FROM DUAL
 WHERE :UTILIZA_CTE = 1 AND :IDENTIFICACAO_AMBIENTE_CTE = 1)")});
        numero->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(lista.EmpresaLista());
        numero->ParamByName(QStringLiteral("CONTROLA_CTRC_EMPRESA")).SetValue(controla);
        numero->ParamByName(QStringLiteral("UTILIZA_CTE")).SetValue(utiliza);
        numero->ParamByName(QStringLiteral("IDENTIFICACAO_AMBIENTE_CTE")).SetValue(ambiente);
        for (const char* p :
             {"CODIGO_EMPRESA", "CONTROLA_CTRC_EMPRESA", "UTILIZA_CTE", "IDENTIFICACAO_AMBIENTE_CTE"})
            numero->ParamByName(QString::fromLatin1(p)).SetDataType(db::ftFloat);
        numero->Open();
        if (!numero->IsEmpty() && naoZero(Campo("NUMERO_CTRC")))
            Campo("NUMERO_CTRC").SetValue(numero->Fields(0).Value());
        else
            Campo("NUMERO_CTRC").SetAsInteger(1);

        if (utiliza.toInt() == 1 && ambiente.toInt() == 1) {
            Campo("SERIE").SetValue(lista.Parametro(QStringLiteral("SERIE_CTE")));
        } else {
            auto serie = NovaConsulta({QStringLiteral(R"(SELECT /*PRG# 5129*/ cp.serie
  FROM NIMBO_VEN.categoria_pedido cp, NIMBO_VEN.parametros p
 WHERE cp.sequencial_categoria_pedido = p.categoria_frete_saida
   AND p.codigo_empresa = :CODIGO_EMPRESA)")});
            serie->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(lista.EmpresaLista());
            serie->Open();
            const QString s = serie->IsEmpty() ? QString() : serie->Fields(0).AsString();
            Campo("SERIE").SetAsString(s.isEmpty() ? QStringLiteral("U") : s);
        }
        Campo("DATA_EMISSAO").SetAsDateTime(QDateTime(db::Now().date(), QTime()));
        Campo("PLACA").SetEditMask(QStringLiteral("lll 9a99"));
        Campo("QUEMPAGA").SetAsInteger(0);
        Campo("TIPO_PRECO").SetAsInteger(3);
    }

    if (lista.Faturamento) {
        Campo("CODIGO_EMPRESA").SetAsInteger(lista.Empresa);
        Campo("DATA_EMISSAO").SetAsDateTime(QDateTime(lista.Emissao, QTime()));
        Campo("QTDE_VOLUMES").SetAsFloat(lista.Qtd_Volumes);
        Campo("ESPECIE").SetAsString(lista.Especie);
        Campo("PESO_FATURA").SetAsFloat(lista.Peso_Fatura);
        Campo("TOTAL_FATURA").SetAsFloat(lista.Total_Fatura);
        Campo("PLACA").SetAsString(lista.Placa);
        Campo("PESO_FRETE").SetAsFloat(lista.Peso_Frete);
        Campo("ID_ENTIDADE_REMETENTE").SetAsInteger(lista.Ent_Remetente);
        Campo("ID_NATUREZA_CARGA").SetAsInteger(1);
        Campo("QUEMPAGA").SetAsInteger(lista.Quem_Paga);
        Campo("TIPO_PRECO").SetAsInteger(lista.Tipo_Preco);
    }

    if (q.State() != db::dsInsert) {
        if (naoZero(Campo("ID_ENTIDADE_REMETENTE"))) BuscaRemetente();
        if (naoZero(Campo("ID_ENTIDADE_DESTINATARIO"))) BuscaDestinatario();
        if (naoZero(Campo("ID_NATUREZA_CARGA")))
            lb_NaturezaCarga->SetCaption(
                BuscaCampo(QStringLiteral("NIMBO_PEC.NATUREZA_CARGA"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("ID_NATUREZA_CARGA"), {}, Campo("ID_NATUREZA_CARGA").Value())
                    .toString());
        if (naoZero(Campo("ID_CIDADE_PLACA")) && DBEdit8->OnExit) DBEdit8->OnExit(DBEdit8);
        if (naoZero(Campo("ID_PRECO_FRETE"))) BuscaPrecoFrete();
        if (naoZero(Campo("ID_CIDADE_COLETA"))) BuscaCidade(DBNumEdit20, lb_CidadeColeta);
        if (naoZero(Campo("ID_CIDADE_ENTREGA"))) BuscaCidade(DBNumEdit21, lb_CidadeEntrega);
        if (cb_PropRuralRemetente->Checked() && naoZero(Campo("ID_PROPRIEDADE_REMETENTE")))
            BuscaPropriedade(true);
        if (cb_PropRuralDestinatario->Checked() && naoZero(Campo("ID_PROPRIEDADE_DESTINATARIO")))
            BuscaPropriedade(false);
    }
    DBEdit3->SetVisible(cb_PropRuralRemetente->Checked());
    B_PropriedadeRemet->SetVisible(cb_PropRuralRemetente->Checked());
    DBEdit4->SetVisible(cb_PropRuralDestinatario->Checked());
    B_PropriedadeDest->SetVisible(cb_PropRuralDestinatario->Checked());
    if (!SoVisualiza() || Campo("CODIGO_VEICULO").IsNull())
        HabilitaBotoesVeiculo(Campo("CODIGO_VEICULO").IsNull());

    const bool liberado = Campo("LIBERADO").AsInteger() == 1;
    if (!SoVisualiza() || liberado)
        for (QWidget* w : std::initializer_list<QWidget*>{TabSheet1, TabSheet2, GroupBox4, PanelButton})
            w->setEnabled(!liberado);
}

void TF_Fretes_CTRC_Detalhe::MostraCampo(int pagina, const QString& campo)
{
    PageControl1->SetActivePageIndex(pagina - 1);
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* c = dynamic_cast<TDataAware*>(w);
        if (c && c->DataField().compare(campo, Qt::CaseInsensitive) == 0 &&
            c->DataSource() == F_Fretes_CTRC->DS_Fretes) {
            if (w->isEnabled() && w->isVisible()) w->setFocus();
            return;
        }
    }
}

void TF_Fretes_CTRC_Detalhe::BuscaRemetente()
{
    auto r = Entidade(Campo("ID_ENTIDADE_REMETENTE").Value());
    auto texto = [&r](int i) { return r ? (*r)[i].AsString() : QString(); };
    lb_NomeRemetente->SetCaption(texto(0));
    lb_EnderecoRemetente->SetCaption(texto(1));
    lb_CidadeRemetente->SetCaption(texto(2));
    lb_UFRemetente->SetCaption(r ? texto(3) : QStringLiteral("-"));
    lb_CNPJRemetente->SetCaption(texto(4));
    lb_IERemetente->SetCaption(texto(5));
}

void TF_Fretes_CTRC_Detalhe::BuscaDestinatario()
{
    auto r = Entidade(Campo("ID_ENTIDADE_DESTINATARIO").Value());
    auto texto = [&r](int i) { return r ? (*r)[i].AsString() : QString(); };
    lb_NomeDestinatario->SetCaption(texto(0));
    db::TField& id = Campo("ID_ENTIDADE_DESTINATARIO");
    if (r && Editando() && (Frete().State() == db::dsInsert || id.Value() != id.OldValue())) {
        Campo("ENDERECO_DESTINATARIO").SetAsString(texto(1));
        Campo("CIDADE_DESTINATARIO").SetAsString(texto(2));
        Campo("UF_DESTINATARIO").SetAsString(texto(3));
    }
    lb_CNPJDestinatario->SetCaption(texto(4));
    lb_IEDestinatario->SetCaption(texto(5));
    const bool fixo = r && texto(6) != QLatin1String("E");
    for (TDBEdit* e : {DBEdit14, DBEdit15, DBEdit17})
        e->SetReadOnly(fixo);
}

void TF_Fretes_CTRC_Detalhe::BuscaConsignatario()
{
    if (!Editando()) return;
    auto r = Entidade(Campo("ID_ENTIDADE_CONSIGNATARIO").Value());
    auto texto = [&r](int i) { return r ? (*r)[i].AsString() : QString(); };
    Campo("NOME_CONSIGNATARIO").SetAsString(texto(0));
    db::TField& id = Campo("ID_ENTIDADE_CONSIGNATARIO");
    if (Frete().State() == db::dsInsert || id.Value() != id.OldValue()) {
        Campo("ENDERECO_CONSIGNATARIO").SetAsString(texto(1));
        Campo("CIDADE_CONSIGNATARIO").SetAsString(texto(2));
        Campo("UF_CONSIGNATARIO").SetAsString(texto(3));
    }
    Campo("CPF_CNPJ_CONSIGNATARIO").SetAsString(texto(4));
    Campo("RG_INSC_CONSIGNATARIO").SetAsString(texto(5));
}

void TF_Fretes_CTRC_Detalhe::BuscaPropriedade(bool remetente)
{
    db::TQuery& p = *F_Fretes_CTRC->Q_PropriedadeRural;
    p.Close();
    p.ParamByName(QStringLiteral("Propriedade"))
        .SetValue(Campo(remetente ? "ID_PROPRIEDADE_REMETENTE" : "ID_PROPRIEDADE_DESTINATARIO").Value());
    p.Open();
    if (p.IsEmpty()) return;
    auto v = [&p](const char* c) { return p.FieldByName(QString::fromLatin1(c)).AsString(); };
    if (remetente) {
        lb_EnderecoRemetente->SetCaption(v("Propriedade"));
        lb_CidadeRemetente->SetCaption(v("Cidade"));
        lb_UFRemetente->SetCaption(v("UF"));
        lb_CNPJRemetente->SetCaption(v("CPF"));
        lb_IERemetente->SetCaption(v("Inscricao"));
        return;
    }
    db::TField& id = Campo("ID_PROPRIEDADE_DESTINATARIO");
    if (Editando() && (Frete().State() == db::dsInsert || id.Value() != id.OldValue())) {
        Campo("ENDERECO_DESTINATARIO").SetAsString(v("Propriedade"));
        Campo("CIDADE_DESTINATARIO").SetAsString(v("Cidade"));
        Campo("UF_DESTINATARIO").SetAsString(v("UF"));
    }
    lb_CNPJDestinatario->SetCaption(v("CPF"));
    lb_IEDestinatario->SetCaption(v("Inscricao"));
}

void TF_Fretes_CTRC_Detalhe::BuscaNaturezaCarga()
{
    v_new_natureza_carga = Campo("ID_NATUREZA_CARGA").AsFloat();
    if (Campo("ID_NATUREZA_CARGA").IsNull()) {
        MessageDlg(QStringLiteral("A Natureza da Carga é de preenchimento Obrigatório!"), mtInformation,
                   {mbOK});
        DBNumEdit9->SetFocus();
        Abort();
    }
    lb_NaturezaCarga->SetCaption(BuscaCampo(QStringLiteral("NIMBO_PEC.NATUREZA_CARGA"),
                                            QStringLiteral("DESCRICAO"), QStringLiteral("ID_NATUREZA_CARGA"),
                                            {}, Campo("ID_NATUREZA_CARGA").Value())
                                     .toString());
    if (v_old_natureza_carga != v_new_natureza_carga) Frete_Natureza_Operacao();
}

void TF_Fretes_CTRC_Detalhe::Frete_Natureza_Operacao()
{
    const QString ufRemetente = lb_UFRemetente->Caption().trimmed();
    const QString ufDestinatario = Campo("UF_DESTINATARIO").AsString().trimmed();
    if (ufRemetente.isEmpty() || ufRemetente == QLatin1String("-")) {
        ShowMessage(QStringLiteral("U.F. do Remetente inexistente ou não Informado!"));
        Abort();
    }
    if (ufDestinatario.isEmpty() || ufDestinatario == QLatin1String("-")) {
        ShowMessage(QStringLiteral("U.F. do Destinatário inexistente ou não Informado!"));
        Abort();
    }
    const double quemPaga = Campo("QUEMPAGA").AsFloat();
    if (Campo("QUEMPAGA").IsNull() || quemPaga < 0 || quemPaga > 3) {
        ShowMessage(QStringLiteral("Tipo de Frete(Pago/A Pagar) não Informado!"));
        Abort();
    }
    auto cfop =
        NovaConsulta({QStringLiteral(R"(SELECT /*PRG# 5129*/ N.ID_NATUREZA_OPERACAO_FRETE, N.CODIGO_EMPRESA,
       N.UF_REMETENTE, N.UF_DESTINATARIO, N.CODIGO_NATUREZA_OPERACAO,
       ER.CODIGO_REGIAO_UF REGIAO_REMETENTE, ED.CODIGO_REGIAO_UF REGIAO_DESTINATARIO
  FROM NIMBO_VEN.NATUREZA_OPERACAO_FRETE N, NIMBO_MAT.ESTADO ER, NIMBO_MAT.ESTADO ED
 WHERE ER.UF = N.UF_REMETENTE
   AND ED.UF = N.UF_DESTINATARIO
   AND N.UF_REMETENTE = :uf_remetente
   AND N.UF_DESTINATARIO = :uf_destinatario)")});
    cfop->setObjectName(QStringLiteral("Q_NaturezaOperacaoFrete"));
    cfop->ParamByName(QStringLiteral("uf_remetente")).SetAsString(ufRemetente);
    cfop->ParamByName(QStringLiteral("uf_destinatario")).SetAsString(ufDestinatario);
    cfop->Open();
    if (!cfop->IsEmpty())
        Campo("CODIGO_NATUREZA_OPERACAO")
            .SetAsString(cfop->FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).AsString());
}

void TF_Fretes_CTRC_Detalhe::BuscaCidade(TDBNumEdit* campo, TLabel* rotulo)
{
    rotulo->SetCaption(BuscaCampo(QStringLiteral("NIMBO_FIN.CIDADE"),
                                  QStringLiteral("DESCRICAO || ' - ' || UF"), QStringLiteral("ID_CIDADE"), {},
                                  campo->Field()->Value())
                           .toString());
}

void TF_Fretes_CTRC_Detalhe::HabilitaBotoesVeiculo(bool habilita)
{
    for (TDBEdit* e : {DBEdit2, DBEdit5, DBEdit9, DBEdit11}) {
        e->SetEnabled(habilita);
        e->SetColor(habilita ? kCorJanela : kCorInativa);
    }
    // a document only looked at keeps its searches off
    SpeedButton3->SetEnabled(habilita && !SoVisualiza());
    if (habilita) {
        b_Cidade_Veiculo->SetEnabled(!SoVisualiza());
        DBEdit8->SetEnabled(true);
        DBEdit8->SetColor(kCorJanela);
    }
}

void TF_Fretes_CTRC_Detalhe::BuscaVeiculo()
{
    db::TField& codigo = Campo("CODIGO_VEICULO");
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty()) {
        HabilitaBotoesVeiculo(true);
        return;
    }
    auto d = NovaConsulta(
        {QStringLiteral("SELECT /*PRG # 4233*/ SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(e.codigo_equipamento), "
                        "1, 30) DESCRICAO,"),
         QStringLiteral(
             "       SUBSTR(m.descricao, 1, 15) MARCA, e.numero_placa, e.uf_placa, e.placa_carreta"),
         QStringLiteral("  FROM NIMBO_FRO.equipamento e, NIMBO_FRO.marca m"),
         QStringLiteral(" WHERE m.codigo_marca(+) = e.codigo_marca"),
         QStringLiteral("   AND e.codigo_equipamento = :CODIGO")});
    d->ParamByName(QStringLiteral("CODIGO")).SetAsFloat(codigo.AsFloat());
    d->Open();
    if (d->IsEmpty()) {
        MessageDlg(QStringLiteral("O veículo informado não existe cadastrado no módulo patrimonial!"),
                   mtError, {mbOK});
        DBEdit22->SetFocus();
        HabilitaBotoesVeiculo(true);
        return;
    }
    if (Editando()) {
        Campo("DESCRICAO_VEICULO").SetAsString(d->FieldByName(QStringLiteral("DESCRICAO")).AsString());
        Campo("MARCA_VEICULO").SetAsString(d->FieldByName(QStringLiteral("MARCA")).AsString());
        Campo("PLACA").SetAsString(d->FieldByName(QStringLiteral("NUMERO_PLACA")).AsString());
        Campo("UF_PLACA_V").SetAsString(d->FieldByName(QStringLiteral("UF_PLACA")).AsString());
        Campo("PLACA_CARRETA").SetAsString(d->FieldByName(QStringLiteral("PLACA_CARRETA")).AsString());
    }
    if (DBEdit8->isEnabled() && DBEdit8->isVisible()) DBEdit8->SetFocus();
    HabilitaBotoesVeiculo(false);
}

void TF_Fretes_CTRC_Detalhe::BuscaUFPlaca()
{
    const QString uf = Campo("UF_PLACA_V").AsString().trimmed();
    if (uf.isEmpty()) return;
    if (BuscaCampo(QStringLiteral("NIMBO_MAT.ESTADO"), QStringLiteral("NOME"), QStringLiteral("UF"), {}, uf)
            .isNull()) {
        MessageDlg(
            QStringLiteral("Unidade de Federação não localizada! Verifique se foi informada corretamente."),
            mtInformation, {mbOK});
        if (DBEdit9->CanFocus()) DBEdit9->SetFocus();
        Abort();
    }
}

void TF_Fretes_CTRC_Detalhe::BuscaSituacaoTributaria()
{
    auto q = NovaConsulta(
        {QStringLiteral("SELECT /*PRG# 5129*/ codigo_tipo_reducao FROM NIMBO_FIS.situacao_tributaria"),
         QStringLiteral(" WHERE codigo_situacao_tributaria = :CODIGO")});
    q->ParamByName(QStringLiteral("CODIGO"))
        .SetAsString(Campo("SITUACAO_TRIBUTACAO_ICMS").AsString().trimmed());
    q->Open();
    const bool reduz = !q->IsEmpty() && q->Fields(0).AsFloat() != 0;
    DBNumEdit3->SetEnabled(reduz);
    DBNumEdit3->SetColor(reduz ? kCorJanela : kCorInativa);
}

void TF_Fretes_CTRC_Detalhe::DBNumEdit7Enter()
{
    v_old_id_preco_frete = Campo("ID_PRECO_FRETE").AsFloat();
}

void TF_Fretes_CTRC_Detalhe::BuscaPrecoFrete()
{
    struct Fim
    {
        bool& inic;
        ~Fim() { inic = false; }
    } fim{InicForm};
    const double codigo = Campo("ID_PRECO_FRETE").AsFloat();
    if (codigo == 0) {
        Valor_Frete = 0;
        return;
    }
    const QVariant empresa = F_Fretes_CTRC->EmpresaLista().isNull() ? Campo("CODIGO_EMPRESA").Value()
                                                                    : F_Fretes_CTRC->EmpresaLista();
    auto q = NovaConsulta(
        {QStringLiteral("SELECT /*PRG# 5129*/ PF.VALOR_FRETE, NVL(PF.VALOR_PEDAGIO,0) VALOR_PEDAGIO,"),
         QStringLiteral("       PF.TIPO_FRETE, PF.COMPLEMENTO_CIDADE"),
         QStringLiteral("  FROM NIMBO_PEC.PRECO_FRETE PF"),
         QStringLiteral(" WHERE PF.ID_PRECO_FRETE = :ID_PRECO_FRETE"),
         QStringLiteral("   AND PF.CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    q->setObjectName(QStringLiteral("Q_PrecoFrete"));
    q->ParamByName(QStringLiteral("ID_PRECO_FRETE")).SetAsFloat(codigo);
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
    q->Open();
    if (q->IsEmpty()) {
        if (SoVisualiza()) return;
        MessageDlg(QStringLiteral("Código preço frete inválido"), mtError, {mbOK});
        DBNumEdit7->SetFocus();
        Campo("ID_PRECO_FRETE").Clear();
        Abort();
    }
    Valor_Frete = q->FieldByName(QStringLiteral("VALOR_FRETE")).AsFloat();
    lb_DescricaoPreco->SetCaption(q->FieldByName(QStringLiteral("COMPLEMENTO_CIDADE")).AsString());
    lb_ValorTonelada->SetCaption(db::FormatFloat(QStringLiteral("###,##0.00"), Valor_Frete));
    // a shown document keeps what it stored: the labels are all that follow it
    if (SoVisualiza()) return;
    const int tipo = q->FieldByName(QStringLiteral("TIPO_FRETE")).AsInteger();
    const int item = DBRadioGroup2->Values.indexOf(QString::number(tipo));
    if (item >= 0 && item != DBRadioGroup2->ItemIndex()) DBRadioGroup2->SetItemIndex(item);
    if (!InicForm && codigo != v_old_id_preco_frete)
        Campo("VALOR_PEDAGIO").SetAsFloat(q->FieldByName(QStringLiteral("VALOR_PEDAGIO")).AsFloat());
    DBNumEdit11->SetFocus();
    DBNumEdit11Enter();
    Calcula_Total();
}

void TF_Fretes_CTRC_Detalhe::DBNumEdit11Enter()
{
    if (!Editando()) return;
    const db::TField& peso = Campo("PESO_FRETE");
    const auto subtotal =
        SubtotalFrete(peso.IsNull() ? std::nullopt : std::optional<double>(peso.AsFloat()), Valor_Frete);
    if (subtotal) Define(Campo("VALOR_SUBTOTAL"), *subtotal);
}

void TF_Fretes_CTRC_Detalhe::Calcula_Total()
{
    if (!Editando()) return;
    TComposicaoFrete c;
    c.subtotal = Campo("VALOR_SUBTOTAL").AsFloat();
    c.secCat = Campo("VALOR_SEC_CAT").AsFloat();
    c.despesas = Campo("VALOR_DESPESAS").AsFloat();
    c.pedagio = Campo("VALOR_PEDAGIO").AsFloat();
    c.outros = Campo("VALOR_OUTROS").AsFloat();
    c.icms = Campo("VALOR_ICMS").AsFloat();
    Campo("BASE_CALCULO").SetAsFloat(BaseCalculoFrete(c));
    Campo("VALOR_TOTAL")
        .SetAsFloat(TotalFrete(c, F_Fretes_CTRC->Parametro(QStringLiteral("ICMS_PAGO_TOMADOR")).toDouble()));
}

void TF_Fretes_CTRC_Detalhe::DBNumEdit16Exit()
{
    if (!Editando()) return;
    const auto icms = IcmsFrete(DBNumEdit17->Text(), Campo("BASE_CALCULO").AsFloat(), DBNumEdit16->Text(),
                                Campo("ALIQUOTA").AsFloat());
    if (icms) Define(Campo("VALOR_ICMS"), *icms);
}

void TF_Fretes_CTRC_Detalhe::SpeedButton2Click(QObject*)
{
    Q_ProdutosTransportados->Close();
    Q_ProdutosTransportados->ParamByName(QStringLiteral("NOTA_SAIDA"))
        .SetValue(Campo("NOTA_SAIDA_TRANSPORTADA").Value());
    Q_ProdutosTransportados->Open();
    QString condicao;
    if (!Q_ProdutosTransportados->IsEmpty() && Campo("NOTA_PROPRIA").AsInteger() == 1) {
        const QString tipo = Q_ProdutosTransportados->Fields(0).AsString();
        if (tipo == QLatin1String("CONGELADO"))
            condicao = QStringLiteral("MANTER CONGELADO DE -25C A -15C ");
        else if (tipo == QLatin1String("RESFRIADO"))
            condicao = QStringLiteral("MANTER RESFRIADO DE 0C A 5C ");
    }
    if (!Frete().CanModify()) return;
    if (!Editando()) Frete().Edit();
    const QString texto = DBMemo1->Text();
    Campo("OBSERVACAO").SetAsString(texto.isEmpty() ? condicao : texto + u'\n' + condicao);
}

void TF_Fretes_CTRC_Detalhe::B_InsereObservacaoClick(QObject*)
{
    const QString texto = DBMemo1->Text();
    if (texto.size() > 92) {
        ShowMessage(QStringLiteral("Não há espaço suficiente para colar a Observação padrão!!!"));
        return;
    }
    if (!Frete().CanModify()) return;
    if (!Editando()) Frete().Edit();
    const QString padrao = F_Fretes_CTRC->Parametro(QStringLiteral("OBSERVACAO_CTRC")).toString();
    Campo("OBSERVACAO").SetAsString(texto.isEmpty() ? padrao : texto + u'\n' + padrao);
}

void TF_Fretes_CTRC_Detalhe::Q_FreteCTRCNotaAfterInsert(db::TDataSet& d)
{
    d.FieldByName(QStringLiteral("MODELO_NF")).SetAsString(QStringLiteral("55"));
    d.FieldByName(QStringLiteral("NOTA_FISCAL_PROPRIA")).SetAsInteger(1);
    d.FieldByName(QStringLiteral("ID_FRETE_CTRC_NOTA"))
        .SetAsFloat(ProximaSequencia(QStringLiteral("NIMBO_PEC.SQ_FRETE_CTRC_NOTA")));
    d.FieldByName(QStringLiteral("ID_FRETE_CTRC")).SetValue(Campo("ID_FRETE_CTRC").Value());
}

void TF_Fretes_CTRC_Detalhe::Q_FreteCTRCNotaBeforePost(db::TDataSet& d)
{
    const QString modelo = d.FieldByName(QStringLiteral("MODELO_NF")).AsString();
    if (modelo == QLatin1String("1A")) d.FieldByName(QStringLiteral("NOTA_FISCAL_PROPRIA")).SetAsInteger(0);
    auto primeira = NovaConsulta({QStringLiteral(R"( SELECT /*PRG# 5129*/ T.MODELO_NF,
        DECODE(T.MODELO_NF, '55', 'NFe', 'NF Modelo 1A') MODELO_DESCRICAO
   FROM NIMBO_PEC.FRETE_CTRC_NOTA T
  WHERE T.ID_FRETE_CTRC = :ID_FRETE_CTRC
  ORDER BY T.ID_FRETE_CTRC_NOTA)")});
    primeira->ParamByName(QStringLiteral("ID_FRETE_CTRC")).SetValue(Campo("ID_FRETE_CTRC").Value());
    primeira->Open();
    if (!primeira->IsEmpty() && primeira->FieldByName(QStringLiteral("MODELO_NF")).AsString() != modelo) {
        MessageDlg(
            QStringLiteral("Não é possível inserir a nota com a espécie informada, pois já existe(m) nota(s) "
                           "cadastras com a espécie ") +
                primeira->FieldByName(QStringLiteral("MODELO_DESCRICAO")).AsString() + QStringLiteral("!\r") +
                QStringLiteral("Somente é possível inserir notas com a mesma espécie."),
            mtError, {mbOK});
        Abort();
    }
}

void TF_Fretes_CTRC_Detalhe::B_AdicionaClick(QObject*)
{
    if (Editando()) {
        Grava();
        Frete().Edit();
    }
    F_Frete_CTRC_Nota->NovoRegistro(*Q_FreteCTRCNota);
    ReabreNotas();
}

void TF_Fretes_CTRC_Detalhe::B_AlteraClick(QObject*)
{
    if (Q_FreteCTRCNota->IsEmpty()) return;
    F_Frete_CTRC_Nota->AlteraRegistro(*Q_FreteCTRCNota);
    ReabreNotas();
}

void TF_Fretes_CTRC_Detalhe::B_ExcluiClick(QObject*)
{
    if (Q_FreteCTRCNota->IsEmpty()) return;
    F_Frete_CTRC_Nota->ExcluiRegistro(*Q_FreteCTRCNota);
    ReabreNotas();
}
