#include "src/trips/U_Frete_CTRC_Nota.h"

#include "platform/db/DataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"

using namespace vcl;

TF_Frete_CTRC_Nota* F_Frete_CTRC_Nota = nullptr;

TF_Frete_CTRC_Nota::TF_Frete_CTRC_Nota(TComponent* owner, const TFreteCTRCNotas& notas)
    : TF_DetailGrid2(owner), Notas(notas)
{
    F_Frete_CTRC_Nota = this;
    build();
    ui::Form(this).OnShow(&TF_Frete_CTRC_Nota::FormShow).OnClose(&TF_Frete_CTRC_Nota::FormClose);
}

TF_Frete_CTRC_Nota::~TF_Frete_CTRC_Nota()
{
    if (F_Frete_CTRC_Nota == this) F_Frete_CTRC_Nota = nullptr;
}

void TF_Frete_CTRC_Nota::build()
{
    setObjectName(QStringLiteral("F_Frete_CTRC_Nota"));
    SetCaption(QStringLiteral("Frete CTRC - Notas Fiscais Transportadas"));
    resize(560, 214);
    db::TDataSource* ds = Notas.DS_Frete_CTRC_Nota;

    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const auto valor = [](TDBNumEdit& e) {
        e.SetDecimalPlaces(2);
        e.SetDisplayFormat(QStringLiteral(",0.00"));
    };

    ui::Lay(
        ClientArea,
        ui::Column(
            {6, 4, 6, 4}, -1,
            {
                UI_MAKE(cxRadioEspecie, QStringLiteral("  Espécie  "))
                    .Set([](TcxDBRadioGroup& r) {
                        r.AddItem(QStringLiteral("NFe"), QStringLiteral("55"));
                        r.AddItem(QStringLiteral("NF Modelo 1A"), QStringLiteral("1A"));
                    })
                    .Data(ds, QStringLiteral("MODELO_NF"))
                    .Set([](TcxDBRadioGroup& r) { r.SetColumns(2); })
                    .OnClick([this](QObject*) { cxRadioEspecieChange(); }),
                UI_MAKE(panelNF).Holds(ui::Grid(
                    4,
                    {
                        ui::Text(QStringLiteral("Data Emissão"), direita),
                        UI_MAKE(cxDBDataEmissao).Data(ds, QStringLiteral("DATA_EMISSAO")),
                        ui::Text(QStringLiteral("CFOP"), direita),
                        UI_MAKE(DBEditCFOP).Data(ds, QStringLiteral("CODIGO_NATUREZA_OPERACAO")),
                        ui::Text(QStringLiteral("Série"), direita),
                        UI_MAKE(DBEditSerie).Data(ds, QStringLiteral("SERIE")),
                        ui::Text(QStringLiteral("Documento"), direita),
                        UI_MAKE(DBEditDocumento).Data(ds, QStringLiteral("NUMERO_DOCUMENTO")),
                        ui::Text(QStringLiteral("BC Cálculo ICMS"), direita),
                        UI_MAKE(DBEditBaseICMS).Data(ds, QStringLiteral("BASE_CALCULO_ICMS")).Set(valor),
                        ui::Text(QStringLiteral("ICMS"), direita),
                        UI_MAKE(DBEditICMS).Data(ds, QStringLiteral("VALOR_ICMS")).Set(valor),
                        ui::Text(QStringLiteral("BC Cálculo ICMS ST"), direita),
                        UI_MAKE(DBEditBaseICMSST).Data(ds, QStringLiteral("BASE_CALCULO_ICMS_ST")).Set(valor),
                        ui::Text(QStringLiteral("ICMS ST"), direita),
                        UI_MAKE(DBEditICMSST).Data(ds, QStringLiteral("VALOR_ICMS_ST")).Set(valor),
                        ui::Text(QStringLiteral("Total Produtos"), direita),
                        UI_MAKE(DBEditTotalProdutos).Data(ds, QStringLiteral("VALOR_PRODUTOS")).Set(valor),
                        ui::Text(QStringLiteral("Total NF"), direita),
                        UI_MAKE(DBEditTotalNF).Data(ds, QStringLiteral("VALOR_TOTAL_NF")).Set(valor),
                    })),
                UI_MAKE(panelNFe).Holds(ui::Column({
                    UI_MAKE(checkNotaPropria, QStringLiteral("Nota Fiscal Própria"))
                        .Values(QStringLiteral("1"), QStringLiteral("0"))
                        .Data(ds, QStringLiteral("NOTA_FISCAL_PROPRIA"))
                        .OnClick([this](QObject*) { checkNotaPropriaClick(); }),
                    UI_MAKE(panelPropria)
                        .Holds(ui::Row({
                            ui::Text(QStringLiteral("Nota Saída")),
                            UI_MAKE(DBEditNotaSaida)
                                .Data(ds, QStringLiteral("NUMERO_DOCUMENTO"))
                                .OnExit([this](QObject*) { DBEditNotaSaidaExit(); }),
                            UI_MAKE(b_nota_saida, QStringLiteral("…"))
                                .Hint(QStringLiteral("Pesquisa as notas de saída eletrônicas (F3)"))
                                .OnClick([this](QObject*) { b_nota_saidaClick(); }),
                            UI_MAKE(Label46).Stretch(1),
                        })),
                    UI_MAKE(panelTerceiro)
                        .Holds(ui::Row({
                            ui::Text(QStringLiteral("Chave Acesso NFe")),
                            UI_MAKE(DBEditChaveAcesso)
                                .Stretch(1)
                                .Set([](TDBEdit& e) { e.SetMaxLength(44); })
                                .Data(ds, QStringLiteral("CHAVE_ACESSO_NFE")),
                        })),
                })),
                ui::Stretch(),
            }));
    DBEditNotaSaida->SearchButton = b_nota_saida;
    FirstTabField = cxRadioEspecie;
}

void TF_Frete_CTRC_Nota::LimparCampos()
{
    db::TDataSet& q = *Notas.Q_FreteCTRCNota;
    for (const char* c : {"DATA_EMISSAO", "CODIGO_NATUREZA_OPERACAO", "NUMERO_DOCUMENTO", "CHAVE_ACESSO_NFE",
                          "SERIE", "BASE_CALCULO_ICMS", "VALOR_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST",
                          "VALOR_PRODUTOS", "VALOR_TOTAL_NF"})
        q.FieldByName(QString::fromLatin1(c)).Clear();
    Label46->SetCaption({});
}

void TF_Frete_CTRC_Nota::Disposicao()
{
    const bool nfe = cxRadioEspecie->EditValue().toString() == QLatin1String("55");
    panelNF->SetVisible(!nfe);
    panelNFe->SetVisible(nfe);
    if (nfe) checkNotaPropriaClick();
    resize(width(), nfe ? 200 : 300);
}

void TF_Frete_CTRC_Nota::FormShow(QObject* Sender)
{
    mostrando_ = true;
    TF_DetailGrid2::FormShow(Sender);
    resize(width(), 214);
    Disposicao();
    const QVariant chave = Notas.Q_FreteCTRCNota->FieldByName(QStringLiteral("CHAVE_ACESSO")).Value();
    Label46->SetCaption(chave.toString());
    especie_ = Notas.Q_FreteCTRCNota->FieldByName(QStringLiteral("MODELO_NF")).AsString();
    mostrando_ = false;
}

void TF_Frete_CTRC_Nota::cxRadioEspecieChange()
{
    if (mostrando_) return;
    db::TDataSet& q = *Notas.Q_FreteCTRCNota;
    Disposicao();
    // each species the user switches to, the stored one included, starts from a cleared row
    const QString especie = q.FieldByName(QStringLiteral("MODELO_NF")).AsString();
    if ((q.State() == db::dsEdit || q.State() == db::dsInsert) && especie != especie_) LimparCampos();
    especie_ = especie;
}

void TF_Frete_CTRC_Nota::checkNotaPropriaClick()
{
    const bool propria = checkNotaPropria->Checked();
    panelPropria->SetVisible(propria);
    panelTerceiro->SetVisible(!propria);
}

void TF_Frete_CTRC_Nota::b_nota_saidaClick()
{
    if (!F_PesquisaGlobal2) return;
    const QVariant v =
        F_PesquisaGlobal2->Open(QStringLiteral(R"(SELECT N.NUMERO_DOCUMENTO "Nota Saida", N.SERIE "Série",
       N.DATA_EMISSAO "Data Emissão", N.CHAVE_ACESSO "Chave de Acesso",
       S.SEQUENCIAL_NOTA_SAIDA "Sequencial"
  FROM NIMBO_NFE.NOTA_FISCAL N, NIMBO_MAT.NOTA_SAIDA S
 WHERE S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
   AND (N.SITUACAO = 'A' OR N.FORMA_EMISSAO = 2)
 ORDER BY N.DATA_EMISSAO DESC, N.NUMERO_DOCUMENTO DESC)"),
                                5, 2, 1, pgWordSearch);
    if (v.isNull()) return;
    db::TDataSet& q = *Notas.Q_FreteCTRCNota;
    if (q.State() != db::dsEdit && q.State() != db::dsInsert) q.Edit();
    q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).SetValue(v);
    q.FieldByName(QStringLiteral("NUMERO_DOCUMENTO"))
        .SetValue(BuscaCampo(QStringLiteral("NIMBO_MAT.NOTA_SAIDA"), QStringLiteral("NOTA_SAIDA"),
                             QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), {}, v));
    if (DBEditNotaSaida->CanFocus()) DBEditNotaSaida->SetFocus();
    DBEditNotaSaidaExit();
}

void TF_Frete_CTRC_Nota::DBEditNotaSaidaExit()
{
    db::TDataSet& q = *Notas.Q_FreteCTRCNota;
    const bool editando = q.State() == db::dsEdit || q.State() == db::dsInsert;
    const QString texto = DBEditNotaSaida->Text();
    // an empty box links no outgoing invoice
    if (texto.trimmed().isEmpty()) {
        if (editando) {
            q.FieldByName(QStringLiteral("CHAVE_ACESSO")).Clear();
            q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).Clear();
        }
        Label46->SetCaption({});
        return;
    }
    const auto numero = qlonglong(TypedNumber(texto, QStringLiteral("Nota Saída"), true));
    auto nota = NovaConsulta({QStringLiteral("SELECT CHAVE_ACESSO FROM NIMBO_NFE.NOTA_FISCAL"),
                              QStringLiteral(" WHERE NUMERO_DOCUMENTO = :NUMERO"),
                              QStringLiteral(" ORDER BY SEQUENCIAL_NOTA")});
    nota->ParamByName(QStringLiteral("NUMERO")).SetAsInteger(numero);
    nota->Open();
    const QString chave = nota->IsEmpty() ? QString() : nota->Fields(0).AsString();
    if (editando) q.FieldByName(QStringLiteral("CHAVE_ACESSO")).SetAsString(chave);
    Label46->SetCaption(chave);
}

void TF_Frete_CTRC_Nota::FormClose(QObject* Sender, TCloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    db::TQuery& q = *Notas.Q_FreteCTRCNota;
    if (q.State() == db::dsBrowse || !q.Active()) {
        q.Close();
        q.Open();
    }
}
