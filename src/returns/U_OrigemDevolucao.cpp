#include "src/returns/U_OrigemDevolucao.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/returns/TelaApoio.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"

#include <cmath>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_OrigemDevolucao* F_OrigemDevolucao = nullptr;

TF_OrigemDevolucao::TF_OrigemDevolucao(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this).Instance(F_OrigemDevolucao).OnShow(&TF_OrigemDevolucao::FormShow);
}

void TF_OrigemDevolucao::build()
{
    returns_tela::preparaJanela(this, u"F_OrigemDevolucao"_s, u"Devolução de Mercadoria"_s, 820, 560);
    returns_tela::empresasPermitidas(this, Q_Empresa, DS_Empresa);

    Q_ItensDevolucao = new db::TQuery(this);
    Q_ItensDevolucao->setObjectName(u"Q_ItensDevolucao"_s);
    Q_ItensDevolucao->SetSQLText(QStringLiteral(R"(SELECT I.SEQUENCIAL_PRODUTO, P.DESCRICAO,
       NVL(I.QUANTIDADE, 0) - NVL(I.QUANTIDADE_DEVOLVIDA, 0) QUANTIDADE, 0 DESCONTO,
       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U',
              CEIL((NVL(I.QUANTIDADE, 0) - NVL(I.QUANTIDADE_DEVOLVIDA, 0)) * I.QUANTIDADE_CAIXAS / I.QUANTIDADE),
              I.QUANTIDADE_CAIXAS) QUANTIDADE_CAIXAS,
       I.QUANTIDADE QUANTIDADE_PEDIDO, I.QUANTIDADE_CAIXAS CAIXAS_PEDIDO,
       I.TIPO_UNIDADE_MEDIDA, I.TIPO_UNIDADE_MEDIDA UNIDADE_MEDIDA_FATURAMENTO,
       NVL(I.QUANTIDADE, 0) - NVL(I.QUANTIDADE_DEVOLVIDA, 0) QUANTIDADE_FATURAMENTO,
       I.VALOR_UNITARIO VALOR_UNITARIO_FATURAMENTO, I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA
  FROM NIMBO_VEN.ITEM_PEDIDO I, NIMBO_VEN.PRODUTO P
 WHERE P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
   AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND NVL(I.QUANTIDADE, 0) > NVL(I.QUANTIDADE_DEVOLVIDA, 0)
 ORDER BY I.SEQUENCIAL_ITEM_PEDIDO)"));
    Q_ItensDevolucao->CachedUpdates = true;
    Q_ItensDevolucao->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"QUANTIDADE"_s).SetDisplayFormat(u",0.000"_s);
        // a unit product's boxes follow the quantity returned, in the proportion the order shipped
        // them; a box begun counts whole
        d.FieldByName(u"QUANTIDADE"_s).OnChange = [&d](db::TField& quantidade) {
            if (d.FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).AsString() != u"U"_s) return;
            const double pedido = d.FieldByName(u"QUANTIDADE_PEDIDO"_s).AsFloat();
            if (pedido <= 0) return;
            d.FieldByName(u"QUANTIDADE_CAIXAS"_s)
                .SetAsFloat(std::ceil(
                    quantidade.AsFloat() * d.FieldByName(u"CAIXAS_PEDIDO"_s).AsFloat() / pedido - 1e-9));
        };
        d.FieldByName(u"DESCONTO"_s).SetDisplayFormat(u",0.00"_s);
        d.FieldByName(u"VALOR_UNITARIO"_s).SetDisplayFormat(u",0.00"_s);
    };
    DS_ItensDevolucao = new db::TDataSource(this);
    DS_ItensDevolucao->SetDataSet(Q_ItensDevolucao);

    Q_ParametroFinanceiroDevolucao = new db::TQuery(this);
    Q_ParametroFinanceiroDevolucao->setObjectName(u"Q_ParametroFinanceiroDevolucao"_s);
    Q_ParametroFinanceiroDevolucao->SetSQLText(
        u"SELECT * FROM NIMBO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"_s);
    Q_TitulosDevolucao = new db::TQuery(this);
    Q_TitulosDevolucao->setObjectName(u"Q_TitulosDevolucao"_s);
    // the order's titles with the columns the collection-instruction list shows and reads
    Q_TitulosDevolucao->SetSQLText(
        QStringLiteral(R"(SELECT T.SEQUENCIAL_TITULO_RECEBER "Chave", T.NUMERO_TITULO "Numero",
       T.CODIGO_EMPRESA "Codigo Empresa", T.CODIGO_ESPECIE "Especie", T.DESCRICAO_TITULO "Favorecido",
       T.DATA_VENCIMENTO "Vencimento", T.VALOR "Valor", T.ABATIMENTO, T.NUMERO_TITULO_BANCO,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO
  FROM NIMBO_FIN.V_Titulo_Receber T, NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R
 WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
 ORDER BY T.NUMERO_TITULO)"));

    ui::Lay(
        this,
        ui::Column(
            {8, 8, 8, 8}, 6,
            {ui::Row(
                 {UI_MAKE(Label1, u"&Pedido"_s).Width(60),
                  UI_MAKE(edtPedido)
                      .Set([](TNumEdit& e) {
                          e.SetDecimals(0);
                          e.SetThousandSeparator(false);
                      })
                      .LabelledBy(Label1)
                      .Width(90),
                  UI_MAKE(b_CarregaPedido, u"&Carregar"_s).OnClick(&TF_OrigemDevolucao::b_CarregaPedidoClick),
                  UI_MAKE(lblPedido, u"-"_s).Stretch(1)}),
             ui::Row({UI_MAKE(Label2, u"&Empresa"_s).Width(60), UI_MAKE(cbEmpresaDevolucao)
                                                                    .Set([this](TDBLookupComboBox& c) {
                                                                        c.KeyField = u"CODIGO_EMPRESA"_s;
                                                                        c.ListField = u"RAZAO_SOCIAL"_s;
                                                                        c.SetListSource(DS_Empresa);
                                                                    })
                                                                    .LabelledBy(Label2)
                                                                    .Stretch(1)}),
             ui::Row({UI_MAKE(rgTipoDevolucao, u" Tipo de Devolução "_s)
                          .Set([](TRadioGroup& r) {
                              r.SetColumns(3);
                              r.SetItems({u"Abatimento"_s, u"Refaturamento"_s, u"Somente Instrução"_s,
                                          u"Baixa do Título"_s, u"Com Título a Receber"_s, u"Sem Movimento"_s,
                                          u"Instrução ou Título a Pagar"_s, u"Título a Pagar"_s,
                                          u"Abatimento em Outro Pedido"_s});
                              r.SetItemIndex(0);
                          })
                          .Stretch(1),
                      ui::Column({UI_MAKE(rgAbrangenciaDevolucao, u" Abrangência "_s).Set([](TRadioGroup& r) {
                                      r.SetItems({u"Parcial"_s, u"Integral"_s});
                                      r.SetItemIndex(0);
                                  }),
                                  UI_MAKE(cbDevolucaoQ, u"Devolução de &Classificação"_s)})}),
             UI_MAKE(grdItensDevolucao)
                 .Set([this](TDBGrid& g) {
                     g.SetDataSource(DS_ItensDevolucao);
                     g.SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgEditing);
                     g.AddColumn(u"SEQUENCIAL_PRODUTO"_s, u"Produto"_s, 60);
                     g.AddColumn(u"DESCRICAO"_s, u"Descrição"_s, 280);
                     g.AddColumn(u"QUANTIDADE"_s, u"Quantidade"_s, 90);
                     g.AddColumn(u"DESCONTO"_s, u"Desconto"_s, 80);
                     g.AddColumn(u"QUANTIDADE_CAIXAS"_s, u"Caixas"_s, 60);
                     g.AddColumn(u"VALOR_UNITARIO"_s, u"Vr. Unitário"_s, 90);
                     g.LayoutChanged();
                 })
                 .Stretch(1),
             ui::Row(
                 {UI_MAKE(b_ExcluiItem, u"E&xclui Item"_s).OnClick(&TF_OrigemDevolucao::b_ExcluiItemClick),
                  UI_MAKE(lblResultado, u""_s).Stretch(1),
                  UI_MAKE(b_Devolver, u"&Devolver"_s).OnClick(&TF_OrigemDevolucao::b_DevolverClick),
                  UI_MAKE(b_Sair, u"&Sair"_s).OnClick([this](QObject*) { Close(); })})}));
}

void TF_OrigemDevolucao::FormShow(QObject*)
{
    if (!Q_Empresa->Active()) Q_Empresa->Open();
    cbEmpresaDevolucao->RefreshList();
}

bool TF_OrigemDevolucao::CarregaPedido(double sequencial_pedido)
{
    std::unique_ptr<db::TQuery> q =
        NovaConsulta({QStringLiteral(R"(SELECT P.CODIGO_EMPRESA, P.CODIGO_CLIENTE, P.NUMERO_PEDIDO,
       E.FANTASIA, (SELECT MIN(N.SEQUENCIAL_NOTA_SAIDA) FROM NIMBO_MAT.NOTA_SAIDA N
                     WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA,
       (SELECT COUNT(*) FROM NIMBO_VEN.ITEM_DISTRIBUICAO_PEDIDO D
         WHERE D.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) DISTRIBUIDO
  FROM NIMBO_VEN.PEDIDO P, NIMBO_FIN.CLIENTE C, NIMBO_VEN.ENTIDADE E
 WHERE C.CODIGO_CLIENTE(+) = P.CODIGO_CLIENTE
   AND E.ID_ENTIDADE(+) = C.ID_ENTIDADE
   AND P.SEQUENCIAL_PEDIDO = :PEDIDO)")});
    q->ParamByName(u"PEDIDO"_s).SetAsFloat(sequencial_pedido);
    q->Open();
    if (q->IsEmpty()) return false;
    if (!Q_Empresa->Active()) Q_Empresa->Open();
    cbEmpresaDevolucao->RefreshList();
    cbEmpresaDevolucao->SetKeyValue(q->FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
    sequencial_pedido_devolvido = sequencial_pedido;
    sequencial_nota_saida_devolvida = q->FieldByName(u"NOTA"_s).AsFloat();
    pedido_agrupado = q->FieldByName(u"DISTRIBUIDO"_s).AsInteger() > 0 ? 1 : 0;
    codigo_cliente_devolucao = q->FieldByName(u"CODIGO_CLIENTE"_s).AsFloat();
    codigo_cliente_baixa = codigo_cliente_devolucao;
    lblPedido->SetCaption(u"Pedido %1 - %2%3"_s.arg(
        q->FieldByName(u"NUMERO_PEDIDO"_s).AsString(), q->FieldByName(u"FANTASIA"_s).AsString(),
        q->FieldByName(u"NOTA"_s).IsNull() ? u" (sem nota)"_s : QString()));
    Q_ItensDevolucao->Close();
    Q_ItensDevolucao->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(sequencial_pedido);
    Q_ItensDevolucao->Open();
    Q_ParametroFinanceiroDevolucao->Close();
    Q_ParametroFinanceiroDevolucao->ParamByName(u"CODIGO_EMPRESA"_s)
        .SetAsFloat(q->FieldByName(u"CODIGO_EMPRESA"_s).AsFloat());
    Q_ParametroFinanceiroDevolucao->Open();
    Q_TitulosDevolucao->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(sequencial_pedido);
    valor_devolucao = ValorItens();
    return true;
}

double TF_OrigemDevolucao::ValorItens() const
{
    if (!Q_ItensDevolucao->Active()) return 0;
    double total = 0;
    Q_ItensDevolucao->First();
    while (!Q_ItensDevolucao->Eof()) {
        total += Q_ItensDevolucao->FieldByName(u"QUANTIDADE"_s).AsFloat() *
                 Q_ItensDevolucao->FieldByName(u"VALOR_UNITARIO"_s).AsFloat();
        Q_ItensDevolucao->Next();
    }
    Q_ItensDevolucao->First();
    return total;
}

void TF_OrigemDevolucao::b_CarregaPedidoClick(QObject*)
{
    if (!CarregaPedido(edtPedido->Value())) {
        MessageDlg(u"Pedido não encontrado!"_s, mtWarning, {mbOK});
        Abort();
    }
}

void TF_OrigemDevolucao::b_ExcluiItemClick(QObject*)
{
    if (Q_ItensDevolucao->Active() && !Q_ItensDevolucao->IsEmpty()) Q_ItensDevolucao->Delete();
}

void TF_OrigemDevolucao::b_DevolverClick(QObject*)
{
    if (sequencial_pedido_devolvido == 0) {
        MessageDlg(u"Informe o pedido devolvido!"_s, mtWarning, {mbOK});
        Abort();
    }
    if (Q_ItensDevolucao->State() == db::dsEdit) Q_ItensDevolucao->Post();
    valor_devolucao = ValorItens();
    TF_DevolucaoMercadoriaAssistente* assistente = Create<TF_DevolucaoMercadoriaAssistente>(this);
    assistente->ShowModal();
    lblResultado->SetCaption(
        devolucao_concluida ? u"Devolução %1 concluída."_s.arg(QString::number(id_devolucao_pedido, 'f', 0))
                            : u"Devolução não concluída."_s);
    assistente->Free();
}
