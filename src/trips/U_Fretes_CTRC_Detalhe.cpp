#include "src/trips/U_Fretes_CTRC_Detalhe.h"

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/CalculoFrete.h"
#include "src/trips/U_Frete_CTRC_Nota.h"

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

const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

// The layout of a group's captioned controls.
ui::Grid campos(std::initializer_list<ui::Cell> cells)
{
    return ui::Grid(cells).Margins({6, 4, 6, 4}).Spacing(6, 3);
}

// A code edit with its search button beside it, which F3 in the edit clicks. Hidden (a rural
// property while the party has none), the pair keeps its room, so that the group does not move.
template <class T> ui::Box comPesquisa(ui::Make<T>&& edit, TSpeedButton*& botao, const QString& nome)
{
    const auto guardaLugar = [](QWidget& w) {
        QSizePolicy p = w.sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w.setSizePolicy(p);
    };
    return ui::Row({0, 0, 0, 0}, 2,
                   {std::move(edit).Stretch(1).Set(guardaLugar), ui::Make(botao, nome, QStringLiteral("…"))
                                                                     .Hint(QStringLiteral("Pesquisa (F3)"))
                                                                     .Width(24)
                                                                     .Set(guardaLugar)});
}

void valor(TDBNumEdit& e)
{
    e.SetDecimalPlaces(2);
    e.SetDisplayFormat(QStringLiteral(",0.00"));
}

void peso(TDBNumEdit& e)
{
    e.SetDecimalPlaces(3);
    e.SetDisplayFormat(QStringLiteral(",0.000"));
}

void maiusculas(TDBEdit& e)
{
    e.SetCharCase(ecUpperCase);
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

TF_Fretes_CTRC_Detalhe::TF_Fretes_CTRC_Detalhe(TComponent* owner, TFretesLista& lista)
    : TF_DetailGrid2(owner), lista_(lista)
{
    F_Fretes_CTRC_Detalhe = this;
    build();
    ui::Form(this).OnCreate(&TF_Fretes_CTRC_Detalhe::FormCreate).OnShow(&TF_Fretes_CTRC_Detalhe::FormShow);
}

TF_Fretes_CTRC_Detalhe::~TF_Fretes_CTRC_Detalhe()
{
    if (F_Fretes_CTRC_Detalhe == this) F_Fretes_CTRC_Detalhe = nullptr;
}

db::TQuery& TF_Fretes_CTRC_Detalhe::Frete() const
{
    return lista_.ConsultaFretes();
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

    db::TDataSource* ds = &lista_.FonteFretes();
    ui::Lay(
        ClientArea,
        ui::Column(
            {0, 0, 0, 0}, -1,
            {
                UI_MAKE(PageControl1)
                    .Owns({
                        UI_MAKE(TabSheet1, QStringLiteral("&CTRC")).Holds(pagina1(ds)),
                        UI_MAKE(TabSheet2, QStringLiteral("Dados Adicionais")).Holds(pagina2(ds)),
                        UI_MAKE(TabSheet3, QStringLiteral("&Nota Fiscal Transportada")).Holds(pagina3(ds)),
                    }),
            }));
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

ui::Box TF_Fretes_CTRC_Detalhe::pagina1(db::TDataSource* ds)
{
    return ui::Column(
        {4, 4, 4, 4}, 4,
        {
            ui::Grid(14,
                     {
                         ui::Text(QStringLiteral("Chave"), kDireita),
                         UI_MAKE(DBText1).Data(ds, QStringLiteral("ID_FRETE_CTRC")),
                         ui::Text(QStringLiteral("N.° do CTRC"), kDireita),
                         UI_MAKE(DBEdit1).Data(ds, QStringLiteral("NUMERO_CTRC")).Set(maiusculas),
                         ui::Text(QStringLiteral("Série"), kDireita),
                         UI_MAKE(DBEdit6).Data(ds, QStringLiteral("SERIE")).Set([](TDBEdit& e) {
                             e.setMaximumWidth(50);
                         }),
                         ui::Text(QStringLiteral("Data de Emissão"), kDireita),
                         UI_MAKE(AdrockDBDateTimeEdit1).Data(ds, QStringLiteral("DATA_EMISSAO")),
                         ui::Text(QStringLiteral("Data de Retorno"), kDireita),
                         UI_MAKE(cxDBDateEdit1).Data(ds, QStringLiteral("DATA_RETORNO")),
                         ui::Text(QStringLiteral("Data Previsão Entrega"), kDireita),
                         UI_MAKE(cxDBDateEdit3).Data(ds, QStringLiteral("DATA_PREVISAO_ENTREGA")),
                         ui::Text(QStringLiteral("Formulário"), kDireita),
                         UI_MAKE(DBText3).Data(ds, QStringLiteral("NUMERO_CTRC")).Set([](TDBText& t) {
                             t.SetFontColor(Qt::red);
                             t.SetFontBold(true);
                         }),
                     })
                .Margins({6, 4, 6, 4})
                .Spacing(6, 3),
            // items and values before the field: binding shows the field's value among them
            ui::Row({
                UI_MAKE(DBRadioGroup1, QStringLiteral("Frete"))
                    .Items({QStringLiteral("Pago"), QStringLiteral("A Pagar"), QStringLiteral("Outros")},
                           {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")})
                    .Set([](TDBRadioGroup& r) { r.SetColumns(3); })
                    .Data(ds, QStringLiteral("QUEMPAGA")),
                UI_MAKE(DBRadioGroup2, QStringLiteral("Tipo de Frete "))
                    .Items({QStringLiteral("Carne"), QStringLiteral("Farinha"), QStringLiteral("Sebo")},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
                    .Set([](TDBRadioGroup& r) { r.SetColumns(3); })
                    .Data(ds, QStringLiteral("TIPO_PRECO")),
                UI_MAKE(DBRadioGroup3, QStringLiteral("Tipo Viagem"))
                    .Items({QStringLiteral("Ida"), QStringLiteral("Volta")},
                           {QStringLiteral("I"), QStringLiteral("V")})
                    .Set([](TDBRadioGroup& r) { r.SetColumns(2); })
                    .Data(ds, QStringLiteral("TIPO_VIAGEM")),
                UI_MAKE(DBRadioGroup4, QStringLiteral("Tipo Serviço"))
                    .Items({QStringLiteral("Normal"), QStringLiteral("Subcontratação")},
                           {QStringLiteral("0"), QStringLiteral("1")})
                    .Set([](TDBRadioGroup& r) { r.SetColumns(2); })
                    .Data(ds, QStringLiteral("TIPO_SERVICO")),
            }),
            ui::Row({
                UI_MAKE(GroupBox1, QStringLiteral(" Remetente "))
                    .Stretch(1)
                    .Holds(campos({
                        ui::At(0, 0, ui::Text(QStringLiteral("Entidade"), kDireita)),
                        ui::At(0, 1,
                               comPesquisa(
                                   UI_MAKE(DBNumEdit6).Data(ds, QStringLiteral("ID_ENTIDADE_REMETENTE")),
                                   b_Entidade_Remetente, QStringLiteral("b_Entidade_Remetente"))),
                        ui::At(0, 3,
                               UI_MAKE(cb_PropRuralRemetente, QStringLiteral("Pr. Rural"))
                                   .Values(QStringLiteral("1"), QStringLiteral("0"))
                                   .Data(ds, QStringLiteral("PROPRIEDADE_RURAL_REMETENTE"))),
                        ui::At(0, 5,
                               comPesquisa(
                                   UI_MAKE(DBEdit3).Data(ds, QStringLiteral("ID_PROPRIEDADE_REMETENTE")),
                                   B_PropriedadeRemet, QStringLiteral("B_PropriedadeRemet"))),
                        ui::At(1, 1, 1, 4, UI_MAKE(lb_NomeRemetente)),
                        ui::At(2, 0, ui::Text(QStringLiteral("Endereço"), kDireita)),
                        ui::At(2, 1, 1, 4, UI_MAKE(lb_EnderecoRemetente)),
                        ui::At(3, 0, ui::Text(QStringLiteral("Cidade"), kDireita)),
                        ui::At(3, 1, UI_MAKE(lb_CidadeRemetente)),
                        ui::At(3, 2, ui::Text(QStringLiteral("UF"), kDireita)),
                        ui::At(3, 3, UI_MAKE(lb_UFRemetente, QStringLiteral("-"))),
                        ui::At(4, 0, ui::Text(QStringLiteral("CNPJ"), kDireita)),
                        ui::At(4, 1, UI_MAKE(lb_CNPJRemetente)),
                        ui::At(4, 2, ui::Text(QStringLiteral("Inscrição Estadual"), kDireita)),
                        ui::At(4, 3, UI_MAKE(lb_IERemetente)),
                    })),
                UI_MAKE(GroupBox2, QStringLiteral(" Destinatário "))
                    .Stretch(1)
                    .Holds(campos({
                        ui::At(0, 0, ui::Text(QStringLiteral("Entidade"), kDireita)),
                        ui::At(0, 1,
                               comPesquisa(
                                   UI_MAKE(DBNumEdit8).Data(ds, QStringLiteral("ID_ENTIDADE_DESTINATARIO")),
                                   b_Entidade_Destinatario, QStringLiteral("b_Entidade_Destinatario"))),
                        ui::At(0, 3,
                               UI_MAKE(cb_PropRuralDestinatario, QStringLiteral("Pr. Rural"))
                                   .Values(QStringLiteral("1"), QStringLiteral("0"))
                                   .Data(ds, QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO"))),
                        ui::At(0, 5,
                               comPesquisa(
                                   UI_MAKE(DBEdit4).Data(ds, QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")),
                                   B_PropriedadeDest, QStringLiteral("B_PropriedadeDest"))),
                        ui::At(1, 1, 1, 4, UI_MAKE(lb_NomeDestinatario)),
                        ui::At(2, 0, ui::Text(QStringLiteral("Endereço"), kDireita)),
                        ui::At(2, 1, 1, 4,
                               UI_MAKE(DBEdit14).Data(ds, QStringLiteral("ENDERECO_DESTINATARIO"))),
                        ui::At(3, 0, ui::Text(QStringLiteral("Cidade"), kDireita)),
                        ui::At(3, 1, UI_MAKE(DBEdit15).Data(ds, QStringLiteral("CIDADE_DESTINATARIO"))),
                        ui::At(3, 2, ui::Text(QStringLiteral("UF"), kDireita)),
                        ui::At(3, 3,
                               UI_MAKE(DBEdit17)
                                   .Data(ds, QStringLiteral("UF_DESTINATARIO"))
                                   .Set([](TDBEdit& e) { e.setMaximumWidth(40); })),
                        ui::At(4, 0, ui::Text(QStringLiteral("CNPJ"), kDireita)),
                        ui::At(4, 1, UI_MAKE(lb_CNPJDestinatario)),
                        ui::At(4, 2, ui::Text(QStringLiteral("Inscrição Estadual"), kDireita)),
                        ui::At(4, 3, UI_MAKE(lb_IEDestinatario)),
                    })),
            }),
            ui::Row({
                UI_MAKE(GroupBox3, QStringLiteral(" Veículo "))
                    .Stretch(1)
                    .Holds(campos({
                        ui::At(0, 0, ui::Text(QStringLiteral("Cód. Veículo"), kDireita)),
                        ui::At(0, 1,
                               comPesquisa(UI_MAKE(DBEdit22).Data(ds, QStringLiteral("CODIGO_VEICULO")),
                                           b_veiculo, QStringLiteral("b_veiculo"))),
                        ui::At(0, 3, 1, 3, UI_MAKE(DBText4).Data(ds, QStringLiteral("DESCRICAO_VEICULO"))),
                        ui::At(1, 0, ui::Text(QStringLiteral("Marca"), kDireita)),
                        ui::At(1, 1,
                               UI_MAKE(DBEdit2).Data(ds, QStringLiteral("MARCA_VEICULO")).Set(maiusculas)),
                        ui::At(1, 2, ui::Text(QStringLiteral("Placa"), kDireita)),
                        ui::At(1, 3, UI_MAKE(DBEdit5).Data(ds, QStringLiteral("PLACA")).Set(maiusculas)),
                        ui::At(2, 0, ui::Text(QStringLiteral("UF"), kDireita)),
                        ui::At(2, 1,
                               comPesquisa(
                                   UI_MAKE(DBEdit9).Data(ds, QStringLiteral("UF_PLACA_V")).Set(maiusculas),
                                   SpeedButton3, QStringLiteral("SpeedButton3"))),
                        ui::At(2, 2, ui::Text(QStringLiteral("Placa Carreta"), kDireita)),
                        ui::At(2, 3,
                               UI_MAKE(DBEdit11).Data(ds, QStringLiteral("PLACA_CARRETA")).Set(maiusculas)),
                        ui::At(3, 0, ui::Text(QStringLiteral("Cidade"), kDireita)),
                        ui::At(3, 1,
                               comPesquisa(UI_MAKE(DBEdit8).Data(ds, QStringLiteral("ID_CIDADE_PLACA")),
                                           b_Cidade_Veiculo, QStringLiteral("b_Cidade_Veiculo"))),
                        ui::At(3, 3, 1, 3, UI_MAKE(lb_CidadePlaca)),
                        ui::At(4, 0, ui::Text(QStringLiteral("Transportadora"), kDireita)),
                        ui::At(4, 1,
                               comPesquisa(UI_MAKE(DBEdit7).Data(ds, QStringLiteral("TRANSPORTADORA")),
                                           b_transportadora, QStringLiteral("b_transportadora"))),
                        ui::At(4, 3, 1, 3,
                               UI_MAKE(DBText5).Data(ds, QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"))),
                        ui::At(5, 0, ui::Text(QStringLiteral("Motorista"), kDireita)),
                        ui::At(5, 1,
                               comPesquisa(UI_MAKE(DBEdit12).Data(ds, QStringLiteral("CODIGO_MOTORISTA")),
                                           b_Motorista, QStringLiteral("b_Motorista"))),
                        ui::At(5, 3, 1, 3, UI_MAKE(DBText2).Data(ds, QStringLiteral("NOME_MOTORISTA"))),
                        ui::At(6, 0, ui::Text(QStringLiteral("Viagem"), kDireita)),
                        ui::At(6, 1,
                               comPesquisa(
                                   UI_MAKE(DBEdit13).Data(ds, QStringLiteral("ID_VIAGEM_TRANSPORTADORA")),
                                   SpeedButton6, QStringLiteral("SpeedButton6"))),
                    })),
                UI_MAKE(GroupBox5, QStringLiteral(" Composição do Frete "))
                    .Stretch(1)
                    .Holds(campos({
                        ui::At(0, 0, ui::Text(QStringLiteral("Preço Frete"), kDireita)),
                        ui::At(0, 1,
                               comPesquisa(UI_MAKE(DBNumEdit7).Data(ds, QStringLiteral("ID_PRECO_FRETE")),
                                           B_Cidade_Destino, QStringLiteral("B_Cidade_Destino"))),
                        ui::At(0, 3, 1, 3, UI_MAKE(lb_DescricaoPreco)),
                        ui::At(1, 0, ui::Text(QStringLiteral("Valor / Tonelada"), kDireita)),
                        ui::At(1, 1, UI_MAKE(lb_ValorTonelada)),
                        ui::At(1, 2, ui::Text(QStringLiteral("Frete Peso/Vol"), kDireita)),
                        ui::At(1, 3, UI_MAKE(DBNumEdit10).Data(ds, QStringLiteral("PESO_FRETE")).Set(peso)),
                        ui::At(2, 0, ui::Text(QStringLiteral("Valor do Frete"), kDireita)),
                        ui::At(2, 1,
                               UI_MAKE(DBNumEdit11).Data(ds, QStringLiteral("VALOR_SUBTOTAL")).Set(valor)),
                        ui::At(2, 2, ui::Text(QStringLiteral("Sec/Cat"), kDireita)),
                        ui::At(2, 3,
                               UI_MAKE(DBNumEdit12).Data(ds, QStringLiteral("VALOR_SEC_CAT")).Set(valor)),
                        ui::At(3, 0, ui::Text(QStringLiteral("Despesas"), kDireita)),
                        ui::At(3, 1,
                               UI_MAKE(DBNumEdit13).Data(ds, QStringLiteral("VALOR_DESPESAS")).Set(valor)),
                        ui::At(3, 2, ui::Text(QStringLiteral("Pedágio"), kDireita)),
                        ui::At(3, 3,
                               UI_MAKE(DBNumEdit14).Data(ds, QStringLiteral("VALOR_PEDAGIO")).Set(valor)),
                        ui::At(4, 0, ui::Text(QStringLiteral("Outros"), kDireita)),
                        ui::At(4, 1,
                               UI_MAKE(DBNumEdit19).Data(ds, QStringLiteral("VALOR_OUTROS")).Set(valor)),
                        ui::At(4, 2, ui::Text(QStringLiteral("Base de Cálculo"), kDireita)),
                        ui::At(4, 3,
                               UI_MAKE(DBNumEdit17).Data(ds, QStringLiteral("BASE_CALCULO")).Set(valor)),
                        ui::At(5, 0, ui::Text(QStringLiteral("Alíquota"), kDireita)),
                        ui::At(5, 1, UI_MAKE(DBNumEdit16).Data(ds, QStringLiteral("ALIQUOTA")).Set(valor)),
                        ui::At(5, 2, ui::Text(QStringLiteral("Valor do ICMS"), kDireita)),
                        ui::At(5, 3, UI_MAKE(DBNumEdit15).Data(ds, QStringLiteral("VALOR_ICMS")).Set(valor)),
                        ui::At(6, 0, ui::Text(QStringLiteral("Sit. Trib. ICMS"), kDireita)),
                        ui::At(6, 1,
                               comPesquisa(
                                   UI_MAKE(DBEdit23).Data(ds, QStringLiteral("SITUACAO_TRIBUTACAO_ICMS")),
                                   bPesquisaSituacao, QStringLiteral("bPesquisaSituacao"))),
                        ui::At(6, 2, ui::Text(QStringLiteral("Aliquota Red"), kDireita)),
                        ui::At(6, 3,
                               UI_MAKE(DBNumEdit3).Data(ds, QStringLiteral("ALIQUOTA_REDUCAO")).Set(valor)),
                        ui::At(7, 0, ui::Text(QStringLiteral("Total Prestação"), kDireita)),
                        ui::At(7, 1, UI_MAKE(DBNumEdit18).Data(ds, QStringLiteral("VALOR_TOTAL")).Set(valor)),
                        ui::At(7, 2, ui::Text(QStringLiteral("CFOP"), kDireita)),
                        ui::At(7, 3,
                               comPesquisa(
                                   UI_MAKE(DBEdit10).Data(ds, QStringLiteral("CODIGO_NATUREZA_OPERACAO")),
                                   b_buscaCFOP, QStringLiteral("b_buscaCFOP"))),
                    })),
            }),
            UI_MAKE(GroupBox6, QStringLiteral("Consignatário"))
                .Holds(campos({
                    ui::At(0, 0, ui::Text(QStringLiteral("Entidade"), kDireita)),
                    ui::At(0, 1,
                           comPesquisa(
                               UI_MAKE(DBEdit28).Data(ds, QStringLiteral("ID_ENTIDADE_CONSIGNATARIO")),
                               b_entidadeConsignatario, QStringLiteral("b_entidadeConsignatario"))),
                    ui::At(0, 3, UI_MAKE(DBText6).Data(ds, QStringLiteral("NOME_CONSIGNATARIO"))),
                    ui::At(0, 4, ui::Text(QStringLiteral("CNPJ"), kDireita)),
                    ui::At(0, 5, UI_MAKE(DBText7).Data(ds, QStringLiteral("CPF_CNPJ_CONSIGNATARIO"))),
                    ui::At(0, 6, ui::Text(QStringLiteral("Inscrição Estadual"), kDireita)),
                    ui::At(0, 7, UI_MAKE(DBText8).Data(ds, QStringLiteral("RG_INSC_CONSIGNATARIO"))),
                    ui::At(1, 0, ui::Text(QStringLiteral("Endereço"), kDireita)),
                    ui::At(1, 1, UI_MAKE(DBEdit29).Data(ds, QStringLiteral("ENDERECO_CONSIGNATARIO"))),
                    ui::At(1, 2, ui::Text(QStringLiteral("Cidade"), kDireita)),
                    ui::At(1, 3, UI_MAKE(DBEdit30).Data(ds, QStringLiteral("CIDADE_CONSIGNATARIO"))),
                    ui::At(1, 4, ui::Text(QStringLiteral("UF"), kDireita)),
                    ui::At(1, 5, UI_MAKE(DBEdit31).Data(ds, QStringLiteral("UF_CONSIGNATARIO"))),
                })),
            ui::Stretch(),
        });
}

ui::Box TF_Fretes_CTRC_Detalhe::pagina2(db::TDataSource* ds)
{
    return ui::Column(
        {13, 13, 13, 13}, -1,
        {
            UI_MAKE(GroupBox7, QStringLiteral(" Rota "))
                .Holds(
                    campos({
                               ui::At(0, 0, ui::Text(QStringLiteral("Local de Coleta"), kDireita)),
                               ui::At(0, 1,
                                      comPesquisa(
                                          UI_MAKE(DBNumEdit20).Data(ds, QStringLiteral("ID_CIDADE_COLETA")),
                                          b_Cidade_Coleta, QStringLiteral("b_Cidade_Coleta"))),
                               ui::At(0, 3, 1, 3, UI_MAKE(lb_CidadeColeta)),
                               ui::At(1, 0, ui::Text(QStringLiteral("Local da Entrega"), kDireita)),
                               ui::At(1, 1,
                                      comPesquisa(
                                          UI_MAKE(DBNumEdit21).Data(ds, QStringLiteral("ID_CIDADE_ENTREGA")),
                                          b_Cidade_Entrega, QStringLiteral("b_Cidade_Entrega"))),
                               ui::At(1, 3, 1, 3, UI_MAKE(lb_CidadeEntrega)),
                           })
                        .ColumnStretch(3, 1)),
            UI_MAKE(GroupBox8, QStringLiteral(" Observações "))
                .Holds(ui::Row({
                    UI_MAKE(DBMemo1).Stretch(1).Data(ds, QStringLiteral("OBSERVACAO")).Set([](TDBMemo& m) {
                        m.SetMaxLength(200);
                    }),
                    ui::Column({
                        UI_MAKE(B_InsereObservacao, QStringLiteral("Padrão"))
                            .Hint(QStringLiteral("Insere Observação Padrão (F8)")),
                        UI_MAKE(SpeedButton2, QStringLiteral("Condições"))
                            .Hint(QStringLiteral("Condições Especiais de Transpoortes")),
                        ui::Stretch(),
                    }),
                })),
            UI_MAKE(GroupBox9, QStringLiteral("Seguradora"))
                .Holds(campos({
                    ui::At(0, 0, ui::Text(QStringLiteral("Nr. RNTRC"), kDireita)),
                    ui::At(0, 1, UI_MAKE(DBEdit24).Data(ds, QStringLiteral("NUMERO_RNTRC"))),
                    ui::At(0, 2, ui::Text(QStringLiteral("Seguradora"), kDireita)),
                    ui::At(0, 3, UI_MAKE(DBEdit25).Data(ds, QStringLiteral("SEGURADORA"))),
                    ui::At(1, 0, ui::Text(QStringLiteral("Nr. Apólice"), kDireita)),
                    ui::At(1, 1, UI_MAKE(DBEdit26).Data(ds, QStringLiteral("NUMERO_APOLICE"))),
                    ui::At(1, 2, ui::Text(QStringLiteral("Averbação"), kDireita)),
                    ui::At(1, 3, UI_MAKE(DBEdit27).Data(ds, QStringLiteral("AVERBACAO"))),
                    ui::At(2, 0, ui::Text(QStringLiteral("Responsável Seguro"), kDireita)),
                    ui::At(2, 1,
                           UI_MAKE(DBLookupComboBox1)
                               .Data(ds, QStringLiteral("RESPONSAVEL_SEGURO"))
                               .Set([this](TDBLookupComboBox& c) {
                                   c.KeyField = QStringLiteral("Código");
                                   c.ListField = QStringLiteral("Descrição");
                                   c.SetListSource(DS_ResponsavelSeguro);
                               })),
                })),
            ui::Stretch(),
        });
}

ui::Box TF_Fretes_CTRC_Detalhe::pagina3(db::TDataSource* ds)
{
    return ui::Column(
        {13, 13, 13, 13}, -1,
        {
            UI_MAKE(GroupBox4, QStringLiteral(" Mercadoria Transportada "))
                .Holds(campos({
                    ui::At(0, 0, ui::Text(QStringLiteral("Natureza da Carga"), kDireita)),
                    ui::At(0, 1,
                           comPesquisa(UI_MAKE(DBNumEdit9).Data(ds, QStringLiteral("ID_NATUREZA_CARGA")),
                                       B_NaturezaCarga, QStringLiteral("B_NaturezaCarga"))),
                    ui::At(0, 3, 1, 3, UI_MAKE(lb_NaturezaCarga)),
                    ui::At(1, 0, ui::Text(QStringLiteral("Quantidade"), kDireita)),
                    ui::At(1, 1, UI_MAKE(DBNumEdit1).Data(ds, QStringLiteral("QTDE_VOLUMES"))),
                    ui::At(1, 2, ui::Text(QStringLiteral("Espécie"), kDireita)),
                    ui::At(1, 3, UI_MAKE(DBEdit16).Data(ds, QStringLiteral("ESPECIE")).Set(maiusculas)),
                    ui::At(2, 0, ui::Text(QStringLiteral("Peso (Kg)"), kDireita)),
                    ui::At(2, 1, UI_MAKE(DBNumEdit2).Data(ds, QStringLiteral("PESO_FATURA")).Set(peso)),
                    ui::At(2, 2, ui::Text(QStringLiteral("M³ / L"), kDireita)),
                    ui::At(2, 3, UI_MAKE(DBEdit18).Data(ds, QStringLiteral("M3_LITROS"))),
                    ui::At(3, 0, ui::Text(QStringLiteral("Valor da Mercadoria"), kDireita)),
                    ui::At(3, 1, UI_MAKE(DBNumEdit4).Data(ds, QStringLiteral("TOTAL_FATURA")).Set(valor)),
                    ui::At(3, 2, ui::Text(QStringLiteral("Unidade Medida"), kDireita)),
                    ui::At(3, 3,
                           UI_MAKE(DBLookupComboBox2)
                               .Data(ds, QStringLiteral("UNIDADE_MEDIDA"))
                               .Set([this](TDBLookupComboBox& c) {
                                   c.KeyField = QStringLiteral("Código");
                                   c.ListField = QStringLiteral("Descrição");
                                   c.SetListSource(DS_UnidadeMedida);
                               })),
                })),
            UI_MAKE(PanelButton)
                .Holds(ui::Row({2, 2, 2, 2}, -1,
                               {
                                   UI_MAKE(B_Adiciona, QStringLiteral("Adiciona"))
                                       .Hint(QStringLiteral("Inclui Itens Pedido")),
                                   UI_MAKE(B_Altera, QStringLiteral("Altera"))
                                       .Hint(QStringLiteral("Altera Itens Pedido")),
                                   UI_MAKE(B_Exclui, QStringLiteral("Exclui"))
                                       .Hint(QStringLiteral("Exclui Itens Pedido")),
                                   ui::Stretch(),
                               })),
            UI_MAKE(cxGridNotas)
                .Stretch(1)
                .Owns({UI_MAKE(cxGridNotasDBTableView1).Set([this](TcxGridDBTableView& v) {
                    colunasDasNotas(v);
                })}),
        });
}

void TF_Fretes_CTRC_Detalhe::colunasDasNotas(TcxGridDBTableView& v)
{
    v.SetDataSource(DS_Frete_CTRC_Nota);
    v.SetReadOnly(true);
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
        v.CreateColumn(QStringLiteral("cxGridNotasDBTableView1") + QString::fromLatin1(c.campo),
                       QString::fromLatin1(c.campo), QString::fromUtf8(c.caption))
            .Width = c.largura;
}

void TF_Fretes_CTRC_Detalhe::Pesquisa(TSpeedButton* botao, TCustomEdit* campo, const QString& sql, int chave,
                                      int inicio, bool focoAntes, std::function<void()> depois,
                                      std::function<void(QVariantMap&)> parametros)
{
    campo->SearchButton = botao;
    auto* dados = dynamic_cast<TDataAware*>(campo);
    botao->OnClick = [this, campo, dados, sql, chave, inicio, focoAntes, depois, parametros](QObject*) {
        if (!F_PesquisaGlobal2) return;
        if (focoAntes && campo->CanFocus()) campo->SetFocus();
        QVariantMap valores;
        if (sql.contains(QLatin1String(":USUARIO")))
            valores.insert(QStringLiteral("USUARIO"), UsuarioBanco());
        if (sql.contains(QLatin1String(":EMPRESA")))
            valores.insert(QStringLiteral("EMPRESA"), lista_.EmpresaLista());
        if (parametros) parametros(valores);
        const QVariant v = F_PesquisaGlobal2->Open(sql, chave, inicio, 1, pgWordSearch, valores);
        if (v.isNull() || !dados || !dados->Field()) return;
        if (!Editando()) Frete().Edit();
        dados->Field()->SetValue(v);
        if (!focoAntes && campo->CanFocus()) campo->SetFocus();
        if (depois) depois();
    };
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
    Pesquisa(b_Entidade_Remetente, DBNumEdit6, entidades, 1, 2, true, [this] { BuscaRemetente(); });
    Pesquisa(b_Entidade_Destinatario, DBNumEdit8, entidades, 1, 2, true, [this] { BuscaDestinatario(); });
    Pesquisa(b_entidadeConsignatario, DBEdit28, entidades, 1, 2, true, [this] { BuscaConsignatario(); });
    Pesquisa(b_Cidade_Veiculo, DBEdit8, cidades, 1, 2, false, [this] { DBEdit8->OnExit(DBEdit8); });
    Pesquisa(b_Cidade_Coleta, DBNumEdit20, cidades, 1, 2, false,
             [this] { BuscaCidade(DBNumEdit20, lb_CidadeColeta); });
    Pesquisa(b_Cidade_Entrega, DBNumEdit21, cidades, 1, 2, false,
             [this] { BuscaCidade(DBNumEdit21, lb_CidadeEntrega); });
    Pesquisa(B_NaturezaCarga, DBNumEdit9,
             QStringLiteral(R"(SELECT N.Id_Natureza_Carga "Código", N.Descricao "Descrição"
  FROM NIMBO_PEC.Natureza_Carga N
 WHERE N.Situacao <> 'I'
 ORDER BY "Código")"),
             1, 2, false, [this] { BuscaNaturezaCarga(); });
    Pesquisa(B_Cidade_Destino, DBNumEdit7,
             QStringLiteral(R"(SELECT ID_PRECO_FRETE "Código", COMPLEMENTO_CIDADE "Descrição",
       DECODE(TIPO_FRETE, 1, 'CARNE', 2, 'FARINHA', 3, 'SEBO') "Tipo Frete"
  FROM NIMBO_PEC.PRECO_FRETE
 WHERE CODIGO_EMPRESA = :EMPRESA
 ORDER BY COMPLEMENTO_CIDADE, TIPO_FRETE)"),
             1, 2, false, [this] {
                 DBNumEdit7Enter();
                 BuscaPrecoFrete();
             });
    Pesquisa(b_Motorista, DBEdit12, QStringLiteral(R"(SELECT f.codigo_funcionario "Código", f.nome "Motorista"
  FROM NIMBO_RH.funcionario f
 ORDER BY "Motorista")"),
             1, 2, true, [this] { DBEdit12->OnExit(DBEdit12); });
    Pesquisa(
        b_veiculo, DBEdit22,
        QStringLiteral(
            R"(SELECT DISTINCT SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(e.codigo_equipamento), 1, 30) "Descrição",
       e.codigo_equipamento "Código", e.numero_placa "Placa"
  FROM NIMBO_FRO.equipamento e
 ORDER BY "Código")"),
        2, 3, true, [this] { BuscaVeiculo(); });
    Pesquisa(b_buscaCFOP, DBEdit10, QStringLiteral(R"(SELECT NOME "Nome", CODIGO_NATUREZA_OPERACAO "Código"
  FROM NIMBO_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'S'
 ORDER BY NOME)"),
             2, 1, true, {});
    Pesquisa(bPesquisaSituacao, DBEdit23,
             QStringLiteral(R"(SELECT descricao "descrição", codigo_situacao_tributaria "Código"
  FROM NIMBO_FIS.situacao_tributaria
 ORDER BY descricao)"),
             2, 1, true, [this] { BuscaSituacaoTributaria(); });
    Pesquisa(b_transportadora, DBEdit7,
             QStringLiteral(R"(SELECT Razao_Social "Razão Social", Sequencial_Transportadora "Código"
  FROM NIMBO_VEN.Transportadora
 ORDER BY "Razão Social")"),
             2, 1, true, [this] { DBEdit7->OnExit(DBEdit7); });
    Pesquisa(SpeedButton3, DBEdit9, QStringLiteral(R"(SELECT E.UF "UF", NOME "Estado"
  FROM NIMBO_MAT.ESTADO E
 ORDER BY "Estado")"),
             1, 2, true, {});
    Pesquisa(SpeedButton6, DBEdit13,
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
    Pesquisa(
        B_PropriedadeRemet, DBEdit3, propriedades, 4, 1, true, [this] { BuscaPropriedade(true); },
        entidade("ID_ENTIDADE_REMETENTE"));
    Pesquisa(
        B_PropriedadeDest, DBEdit4, propriedades, 4, 1, true, [this] { BuscaPropriedade(false); },
        entidade("ID_ENTIDADE_DESTINATARIO"));
}

void TF_Fretes_CTRC_Detalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    F_Frete_CTRC_Nota = new TF_Frete_CTRC_Nota(this, {Q_FreteCTRCNota, DS_Frete_CTRC_Nota});
}

void TF_Fretes_CTRC_Detalhe::ReabreNotas()
{
    ReabreConsulta(*Q_FreteCTRCNota, {{QStringLiteral("ID_FRETE_CTRC"), Campo("ID_FRETE_CTRC").Value()}});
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
    TFretesLista& lista = lista_;

    if (q.State() == db::dsInsert) {
        Campo("ID_FRETE_CTRC").SetAsFloat(ProximaSequencia(QStringLiteral("NIMBO_PEC.SQ_FRETE_CTRC")));
        const QVariant controla = lista.Parametro(QStringLiteral("CONTROLA_CTRC_EMPRESA"));
        const QVariant utiliza = lista.Parametro(QStringLiteral("UTILIZA_CTE"));
        const QVariant ambiente = lista.Parametro(QStringLiteral("IDENTIFICACAO_AMBIENTE_CTE"));
        auto numero = NovaConsulta({QStringLiteral(R"(SELECT /*PRG# 5129*/ H.NUMERO
  FROM (SELECT NVL(MAX(F.NUMERO_CTRC), 0) + 1 NUMERO
          FROM NIMBO_PEC.FRETE_CTRC F
         WHERE (:CONTROLA_CTRC_EMPRESA = 1 AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA)
            OR (NVL(:CONTROLA_CTRC_EMPRESA, 0) = 0
                AND F.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM NIMBO_VEN.PARAMETROS P
                                          WHERE NVL(P.CONTROLA_CTRC_EMPRESA, 0) = 0))) H
 WHERE :IDENTIFICACAO_AMBIENTE_CTE = 2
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

    if (const std::optional<TFaturamentoFrete> fatura = lista.PreenchimentoFatura()) {
        Campo("CODIGO_EMPRESA").SetAsInteger(fatura->Empresa);
        Campo("DATA_EMISSAO").SetAsDateTime(QDateTime(fatura->Emissao, QTime()));
        Campo("QTDE_VOLUMES").SetAsFloat(fatura->Qtd_Volumes);
        Campo("ESPECIE").SetAsString(fatura->Especie);
        Campo("PESO_FATURA").SetAsFloat(fatura->Peso_Fatura);
        Campo("TOTAL_FATURA").SetAsFloat(fatura->Total_Fatura);
        Campo("PLACA").SetAsString(fatura->Placa);
        Campo("PESO_FRETE").SetAsFloat(fatura->Peso_Frete);
        Campo("ID_ENTIDADE_REMETENTE").SetAsInteger(fatura->Ent_Remetente);
        Campo("ID_NATUREZA_CARGA").SetAsInteger(1);
        Campo("QUEMPAGA").SetAsInteger(fatura->Quem_Paga);
        Campo("TIPO_PRECO").SetAsInteger(fatura->Tipo_Preco);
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
            c->DataSource() == &lista_.FonteFretes()) {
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
    db::TQuery& p = lista_.PropriedadeRural();
    ReabreConsulta(p,
                   {{QStringLiteral("Propriedade"),
                     Campo(remetente ? "ID_PROPRIEDADE_REMETENTE" : "ID_PROPRIEDADE_DESTINATARIO").Value()}});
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
    // an empty payer reads as 0 ("Pago"); the save rules refuse it for electronic documents
    const double quemPaga = Campo("QUEMPAGA").AsFloat();
    if (quemPaga < 0 || quemPaga > 3) {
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
    const QVariant empresa =
        lista_.EmpresaLista().isNull() ? Campo("CODIGO_EMPRESA").Value() : lista_.EmpresaLista();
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
        .SetAsFloat(TotalFrete(c, lista_.Parametro(QStringLiteral("ICMS_PAGO_TOMADOR")).toDouble()));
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
    ReabreConsulta(*Q_ProdutosTransportados,
                   {{QStringLiteral("NOTA_SAIDA"), Campo("NOTA_SAIDA_TRANSPORTADA").Value()}});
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
    const QString padrao = lista_.Parametro(QStringLiteral("OBSERVACAO_CTRC")).toString();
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
