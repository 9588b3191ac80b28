#include "src/trips/U_Frete_CTRC_Nota.h"

#include "platform/vcl/Application.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace vcl;

TF_Frete_CTRC_Nota* F_Frete_CTRC_Nota = nullptr;

namespace {

template <class T> T* liga(T* c, db::TDataSource* ds, const char* campo)
{
    c->SetDataSource(ds);
    c->SetDataField(QString::fromLatin1(campo));
    return c;
}

} // namespace

TF_Frete_CTRC_Nota::TF_Frete_CTRC_Nota(TComponent* owner) : TF_DetailGrid2(owner)
{
    F_Frete_CTRC_Nota = this;
    build();
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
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
    db::TDataSource* ds = F_Fretes_CTRC_Detalhe->DS_Frete_CTRC_Nota;

    auto* v = new QVBoxLayout(ClientArea);
    v->setContentsMargins(6, 4, 6, 4);
    cxRadioEspecie =
        new TcxDBRadioGroup(ClientArea, QStringLiteral("cxRadioEspecie"), QStringLiteral("  Espécie  "));
    cxRadioEspecie->AddItem(QStringLiteral("NFe"), QStringLiteral("55"));
    cxRadioEspecie->AddItem(QStringLiteral("NF Modelo 1A"), QStringLiteral("1A"));
    liga(cxRadioEspecie, ds, "MODELO_NF");
    cxRadioEspecie->SetColumns(2);
    cxRadioEspecie->OnClick = [this](QObject*) { cxRadioEspecieChange(); };
    v->addWidget(cxRadioEspecie);

    panelNF = new TPanel(ClientArea, QStringLiteral("panelNF"));
    {
        auto* g = new QGridLayout(panelNF);
        int linha = 0, coluna = 0;
        auto poe = [&](const QString& caption, QWidget* w) {
            g->addWidget(new QLabel(caption, panelNF), linha, coluna, Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(w, linha, coluna + 1);
            coluna += 2;
            if (coluna == 4) {
                coluna = 0;
                ++linha;
            }
        };
        auto num = [&](TDBNumEdit*& e, const char* nome, const char* campo) {
            e = liga(new TDBNumEdit(panelNF, QString::fromLatin1(nome)), ds, campo);
            e->SetDecimalPlaces(2);
            e->SetDisplayFormat(QStringLiteral(",0.00"));
        };
        cxDBDataEmissao =
            liga(new TcxDBDateEdit(panelNF, QStringLiteral("cxDBDataEmissao")), ds, "DATA_EMISSAO");
        DBEditCFOP = liga(new TDBEdit(panelNF, QStringLiteral("DBEditCFOP")), ds, "CODIGO_NATUREZA_OPERACAO");
        DBEditSerie = liga(new TDBEdit(panelNF, QStringLiteral("DBEditSerie")), ds, "SERIE");
        DBEditDocumento =
            liga(new TDBEdit(panelNF, QStringLiteral("DBEditDocumento")), ds, "NUMERO_DOCUMENTO");
        num(DBEditBaseICMS, "DBEditBaseICMS", "BASE_CALCULO_ICMS");
        num(DBEditICMS, "DBEditICMS", "VALOR_ICMS");
        num(DBEditBaseICMSST, "DBEditBaseICMSST", "BASE_CALCULO_ICMS_ST");
        num(DBEditICMSST, "DBEditICMSST", "VALOR_ICMS_ST");
        num(DBEditTotalProdutos, "DBEditTotalProdutos", "VALOR_PRODUTOS");
        num(DBEditTotalNF, "DBEditTotalNF", "VALOR_TOTAL_NF");
        poe(QStringLiteral("Data Emissão"), cxDBDataEmissao);
        poe(QStringLiteral("CFOP"), DBEditCFOP);
        poe(QStringLiteral("Série"), DBEditSerie);
        poe(QStringLiteral("Documento"), DBEditDocumento);
        poe(QStringLiteral("BC Cálculo ICMS"), DBEditBaseICMS);
        poe(QStringLiteral("ICMS"), DBEditICMS);
        poe(QStringLiteral("BC Cálculo ICMS ST"), DBEditBaseICMSST);
        poe(QStringLiteral("ICMS ST"), DBEditICMSST);
        poe(QStringLiteral("Total Produtos"), DBEditTotalProdutos);
        poe(QStringLiteral("Total NF"), DBEditTotalNF);
    }
    v->addWidget(panelNF);

    panelNFe = new TPanel(ClientArea, QStringLiteral("panelNFe"));
    {
        auto* l = new QVBoxLayout(panelNFe);
        checkNotaPropria = new TDBCheckBox(panelNFe, QStringLiteral("checkNotaPropria"),
                                           QStringLiteral("Nota Fiscal Própria"));
        checkNotaPropria->ValueChecked = QStringLiteral("1");
        checkNotaPropria->ValueUnchecked = QStringLiteral("0");
        liga(checkNotaPropria, ds, "NOTA_FISCAL_PROPRIA");
        checkNotaPropria->OnClick = [this](QObject*) { checkNotaPropriaClick(); };
        l->addWidget(checkNotaPropria);
        panelPropria = new TPanel(panelNFe, QStringLiteral("panelPropria"));
        auto* p = new QHBoxLayout(panelPropria);
        p->addWidget(new QLabel(QStringLiteral("Nota Saída"), panelPropria));
        DBEditNotaSaida =
            liga(new TDBEdit(panelPropria, QStringLiteral("DBEditNotaSaida")), ds, "NUMERO_DOCUMENTO");
        DBEditNotaSaida->OnExit = [this](QObject*) { DBEditNotaSaidaExit(); };
        p->addWidget(DBEditNotaSaida);
        b_nota_saida = new TSpeedButton(panelPropria, QStringLiteral("b_nota_saida"), QStringLiteral("…"));
        b_nota_saida->SetHint(QStringLiteral("Pesquisa as notas de saída eletrônicas (F3)"));
        b_nota_saida->OnClick = [this](QObject*) { b_nota_saidaClick(); };
        DBEditNotaSaida->SearchButton = b_nota_saida;
        p->addWidget(b_nota_saida);
        Label46 = new TLabel(panelPropria, QStringLiteral("Label46"));
        p->addWidget(Label46, 1);
        l->addWidget(panelPropria);
        panelTerceiro = new TPanel(panelNFe, QStringLiteral("panelTerceiro"));
        auto* t = new QHBoxLayout(panelTerceiro);
        t->addWidget(new QLabel(QStringLiteral("Chave Acesso NFe"), panelTerceiro));
        DBEditChaveAcesso =
            liga(new TDBEdit(panelTerceiro, QStringLiteral("DBEditChaveAcesso")), ds, "CHAVE_ACESSO_NFE");
        DBEditChaveAcesso->SetMaxLength(44);
        t->addWidget(DBEditChaveAcesso, 1);
        l->addWidget(panelTerceiro);
    }
    v->addWidget(panelNFe);
    v->addStretch(1);
    FirstTabField = cxRadioEspecie;
}

void TF_Frete_CTRC_Nota::LimparCampos()
{
    db::TDataSet& q = *F_Fretes_CTRC_Detalhe->Q_FreteCTRCNota;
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
    const QVariant chave =
        F_Fretes_CTRC_Detalhe->Q_FreteCTRCNota->FieldByName(QStringLiteral("CHAVE_ACESSO")).Value();
    Label46->SetCaption(chave.toString());
    mostrando_ = false;
}

void TF_Frete_CTRC_Nota::cxRadioEspecieChange()
{
    if (mostrando_) return;
    db::TDataSet& q = *F_Fretes_CTRC_Detalhe->Q_FreteCTRCNota;
    Disposicao();
    // the user chose another species: what belonged to the other one goes
    if ((q.State() == db::dsEdit || q.State() == db::dsInsert) &&
        q.FieldByName(QStringLiteral("MODELO_NF")).AsString() !=
            q.FieldByName(QStringLiteral("MODELO_NF")).OldValue().toString())
        LimparCampos();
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
    db::TDataSet& q = *F_Fretes_CTRC_Detalhe->Q_FreteCTRCNota;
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
    db::TDataSet& q = *F_Fretes_CTRC_Detalhe->Q_FreteCTRCNota;
    bool ok = false;
    const qlonglong numero = DBEditNotaSaida->Text().trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'") + DBEditNotaSaida->Text() +
                            QStringLiteral("' is not a valid integer value"));
    auto nota = NovaConsulta({QStringLiteral("SELECT CHAVE_ACESSO FROM NIMBO_NFE.NOTA_FISCAL"),
                              QStringLiteral(" WHERE NUMERO_DOCUMENTO = :NUMERO"),
                              QStringLiteral(" ORDER BY SEQUENCIAL_NOTA")});
    nota->ParamByName(QStringLiteral("NUMERO")).SetAsInteger(numero);
    nota->Open();
    const QString chave = nota->IsEmpty() ? QString() : nota->Fields(0).AsString();
    if (q.State() == db::dsEdit || q.State() == db::dsInsert)
        q.FieldByName(QStringLiteral("CHAVE_ACESSO")).SetAsString(chave);
    Label46->SetCaption(chave);
}

void TF_Frete_CTRC_Nota::FormClose(QObject* Sender, TCloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    db::TQuery& q = *F_Fretes_CTRC_Detalhe->Q_FreteCTRCNota;
    if (q.State() == db::dsBrowse || !q.Active()) {
        q.Close();
        q.Open();
    }
}
