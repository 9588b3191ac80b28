#include "src/returns/U_AprovacaoTituloPagar.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/returns/TelaApoio.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_AprovacaoTituloPagar* F_AprovacaoTituloPagar = nullptr;

TF_AprovacaoTituloPagar::TF_AprovacaoTituloPagar(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this).Instance(F_AprovacaoTituloPagar).OnShow(&TF_AprovacaoTituloPagar::FormShow);
}

void TF_AprovacaoTituloPagar::build()
{
    returns_tela::preparaJanela(this, u"F_AprovacaoTituloPagar"_s, u"Aprovação de Títulos"_s, 820, 440);
    returns_tela::empresasPermitidas(this, Q_Empresa, DS_Empresa);

    Q_Titulo = new db::TQuery(this);
    Q_Titulo->setObjectName(u"Q_Titulo"_s);
    Q_Titulo->SetSQLText(
        QStringLiteral(R"(SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR,
       E.NOME CLIENTE
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.CLIENTE C, NIMBO_VEN.ENTIDADE E
 WHERE C.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND E.ID_ENTIDADE(+) = C.ID_ENTIDADE
   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND EXISTS (SELECT 1
                 FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R, NIMBO_VEN.DEVOLUCAO_PEDIDO D
                WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                  AND D.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO)
 ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO)"));
    Q_Titulo->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    Q_Titulo->AfterOpen = [](db::TDataSet& d) { d.FieldByName(u"VALOR"_s).SetDisplayFormat(u",0.00"_s); };
    DS_Titulo = new db::TDataSource(this);
    DS_Titulo->SetDataSet(Q_Titulo);

    Timer1 = new TTimer(this, u"Timer1"_s);
    Timer1->SetInterval(60000);
    Timer1->OnTimer = [this](QObject*) { ReabreTitulos(); };

    ui::Lay(
        this,
        ui::Column(
            {8, 8, 8, 8}, 6,
            {ui::Row({UI_MAKE(Label1, u"&Empresa"_s).Width(60), UI_MAKE(DBLookupComboBox1)
                                                                    .Set([this](TDBLookupComboBox& c) {
                                                                        c.KeyField = u"CODIGO_EMPRESA"_s;
                                                                        c.ListField = u"RAZAO_SOCIAL"_s;
                                                                        c.SetListSource(DS_Empresa);
                                                                        c.OnSelect = [this](QObject*) {
                                                                            ReabreTitulos();
                                                                        };
                                                                    })
                                                                    .LabelledBy(Label1)
                                                                    .Stretch(1)}),
             UI_MAKE(DBGrid1)
                 .Set([this](TDBGrid& g) {
                     g.SetDataSource(DS_Titulo);
                     g.SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect);
                     g.SetReadOnly(true);
                     g.AddColumn(u"NUMERO_TITULO"_s, u"Título"_s, 100);
                     g.AddColumn(u"CLIENTE"_s, u"Cliente"_s, 320);
                     g.AddColumn(u"DATA_VENCIMENTO"_s, u"Vencimento"_s, 90);
                     g.AddColumn(u"VALOR"_s, u"Valor"_s, 100);
                     g.LayoutChanged();
                     g.OnDblClick = [this](QObject* s) { b_DetalheClick(s); };
                 })
                 .Stretch(1),
             ui::Row({ui::Stretch(),
                      UI_MAKE(b_Detalhe, u"&Detalhes"_s).OnClick(&TF_AprovacaoTituloPagar::b_DetalheClick),
                      UI_MAKE(b_Sair, u"&Sair"_s).OnClick([this](QObject*) { Close(); })})}));
}

void TF_AprovacaoTituloPagar::FormShow(QObject*)
{
    if (!Q_Empresa->Active()) Q_Empresa->Open();
    DBLookupComboBox1->RefreshList();
    if (DBLookupComboBox1->KeyValue().isNull())
        DBLookupComboBox1->SetKeyValue(Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
    ReabreTitulos();
}

void TF_AprovacaoTituloPagar::ReabreTitulos()
{
    if (!Q_Empresa->Active()) Q_Empresa->Open();
    const QVariant atual = Q_Titulo->Active() && !Q_Titulo->IsEmpty()
                               ? Q_Titulo->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).Value()
                               : QVariant();
    Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, DBLookupComboBox1->KeyValue());
    Q_Titulo->Close();
    Q_Titulo->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(DBLookupComboBox1->KeyValue());
    Q_Titulo->Open();
    if (atual.isValid()) Q_Titulo->Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, atual);
}

void TF_AprovacaoTituloPagar::AbrirTituloReceberAprovacao()
{
    struct Religa
    {
        TTimer* t;
        ~Religa() { t->SetEnabled(true); }
    } religa{Timer1};
    Timer1->SetEnabled(false);
    if (!Q_Titulo->Active() || Q_Titulo->IsEmpty()) return;
    MostraTituloReceberConsulta(this, Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(),
                                Q_Titulo->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
}

QVariant TF_AprovacaoTituloPagar::TituloAprovacao() const
{
    return Q_Titulo->Active() && !Q_Titulo->IsEmpty()
               ? Q_Titulo->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).Value()
               : QVariant();
}

void TF_AprovacaoTituloPagar::b_DetalheClick(QObject*)
{
    if (!Q_Titulo->Active() || Q_Titulo->IsEmpty()) return;
    auto* detalhe = Create<TF_AprovacaoTituloPagarDetalhe>(this);
    struct Libera
    {
        TF_AprovacaoTituloPagarDetalhe* d;
        ~Libera() { d->Free(); }
    } libera{detalhe};
    detalhe->aprovacao = this;
    detalhe->ShowModal();
}
