// The items of the return order entry: the returned items added once per product, an item replaced
// by its composition, the grid's editing, the price check before each post and the closing rules.

#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/returns/U_DevolucaoDigitacaoPedido.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_OrigemDevolucao.h"

#include <cfenv>
#include <cmath>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

void Liga(db::TQuery& q, const QString& nome, const QVariant& v)
{
    db::TParam& p = q.ParamByName(nome);
    if (v.isNull() || !v.isValid()) {
        p.SetDataType(db::ftFloat);
        p.Clear();
    } else if (v.typeId() == QMetaType::QString) {
        p.SetAsString(v.toString());
    } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        p.SetAsDateTime(v.toDateTime());
    } else {
        p.SetAsFloat(v.toDouble());
    }
}

std::unique_ptr<db::TQuery> Roda(const QString& sql, const QVariantMap& valores, bool abre)
{
    std::unique_ptr<db::TQuery> q = NovaConsulta({sql});
    for (auto it = valores.begin(); it != valores.end(); ++it)
        Liga(*q, it.key(), it.value());
    if (abre)
        q->Open();
    else
        q->ExecSQL();
    return q;
}

QVariant ValorCampo(const db::TField& f)
{
    return f.IsNull() ? QVariant() : QVariant(f.AsFloat());
}

} // namespace

double TF_DevolucaoDigitacaoPedido::ArredondaValor(int Casas, double Valor)
{
    const double escala = std::pow(10.0, Casas);
    return std::nearbyint(Valor * escala) / escala;
}

void TF_DevolucaoDigitacaoPedido::ReabreItens()
{
    const double pedido = Pedido().FieldByName(u"SEQUENCIAL_PEDIDO"_s).AsFloat();
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(pedido);
    Q_Item_Pedido->Open();
    Q_Peso->Close();
    Q_Peso->ParamByName(u"sequencial_pedido"_s).SetAsFloat(pedido);
    Q_Peso->Open();
}

void TF_DevolucaoDigitacaoPedido::b_adicionaClick(QObject*)
{
    if (visualizando_ || !b_adiciona->isEnabled() || !b_adiciona->isVisibleTo(this)) return;
    db::TQuery& pedido = Pedido();
    // 1: the order stored and linked to the return
    if (pedido.State() == db::dsEdit || pedido.State() == db::dsInsert) {
        pedido.Post();
        pedido.ApplyUpdates();
        pedido.CommitUpdates();
        Roda(
            u"INSERT INTO /*PRG #5122*/ nimbo_ven.devolucao_pedido_refaturado (id_devolucao_pedido_refaturado, id_devolucao_pedido, sequencial_pedido) VALUES (:ID, :DEVOLUCAO, :PEDIDO)"_s,
            {{u"ID"_s, ProximaSequencia(u"nimbo_ven.sq_devolucao_pedido_refaturado"_s)},
             {u"DEVOLUCAO"_s, F_OrigemDevolucao ? F_OrigemDevolucao->id_devolucao_pedido : 0.0},
             {u"PEDIDO"_s, Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat()}},
            false);
        pedido.Edit();
    }
    const double chave = Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat();
    const bool refaturamento = F_OrigemDevolucao && F_OrigemDevolucao->rgTipoDevolucao->ItemIndex() == 1;
    // 2: each returned product once
    if (F_OrigemDevolucao && F_OrigemDevolucao->Q_ItensDevolucao->Active()) {
        db::TQuery& itens = *F_OrigemDevolucao->Q_ItensDevolucao;
        itens.First();
        while (!itens.Eof()) {
            const double produto = itens.FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsFloat();
            const QVariant permite = BuscaCampo(u"nimbo_ven.produto"_s, u"permite_carregar_producao_dia"_s,
                                                u"sequencial_produto"_s, QString(), produto);
            bool existe = false;
            try {
                existe =
                    !Roda(
                         u"SELECT /*PRG #5122*/ SEQUENCIAL_ITEM_PEDIDO FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PRODUTO = :PRODUTO AND SEQUENCIAL_PEDIDO = :PEDIDO"_s,
                         {{u"PRODUTO"_s, produto}, {u"PEDIDO"_s, chave}}, true)
                         ->IsEmpty();
            } catch (const std::exception&) {
                existe = false;
            }
            if (!existe) {
                const QString unidade = itens.FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).AsString();
                QVariantMap v{
                    {u"ITEM"_s, ProximaSequencia(u"NIMBO_VEN.SQ_ITEM_PEDIDO"_s)},
                    {u"PEDIDO"_s, chave},
                    {u"PRODUTO"_s, produto},
                    {u"QUANTIDADE"_s, unidade == u"U"_s ? itens.FieldByName(u"QUANTIDADE_CAIXAS"_s).AsFloat()
                                                        : itens.FieldByName(u"QUANTIDADE"_s).AsFloat()},
                    {u"UNITARIO"_s, itens.FieldByName(u"UNIDADE_MEDIDA_FATURAMENTO"_s).IsNull()
                                        ? 0.0
                                        : itens.FieldByName(u"VALOR_UNITARIO"_s).AsFloat()},
                    {u"UNIDADE"_s, unidade},
                    {u"PERMITE"_s, permite.isValid() && !permite.isNull() ? permite.toDouble() : 0.0},
                    {u"UNIDADE_FAT"_s, itens.FieldByName(u"UNIDADE_MEDIDA_FATURAMENTO"_s).AsString()},
                    {u"UNITARIO_FAT"_s, ValorCampo(itens.FieldByName(u"VALOR_UNITARIO_FATURAMENTO"_s))},
                    {u"QUANTIDADE_FAT"_s, ValorCampo(itens.FieldByName(u"QUANTIDADE_FATURAMENTO"_s))},
                };
                QString colunas =
                    u"SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, permite_carregar_producao_dia, expedido, UNIDADE_MEDIDA_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO"_s;
                QString valores =
                    u":ITEM, :PEDIDO, :PRODUTO, :QUANTIDADE, :UNITARIO, :UNIDADE, 'B', :PERMITE, 1, :UNIDADE_FAT, :UNITARIO_FAT, :QUANTIDADE_FAT"_s;
                if (refaturamento) {
                    colunas += u", VALOR_UNITARIO_TABELA"_s;
                    valores += u", :TABELA"_s;
                    v.insert(u"TABELA"_s, ValorCampo(itens.FieldByName(u"VALOR_UNITARIO_TABELA"_s)));
                }
                Roda(u" insert into /*PRG #5122*/ nimbo_ven.item_pedido ("_s + colunas + u") values ("_s +
                         valores + u")"_s,
                     v, false);
            }
            itens.Next();
        }
    }
    // 3
    ReabreItens();
    if (!Q_Item_Pedido->IsEmpty()) Q_Item_Pedido->Edit();
    if (DBGrid1->isVisible()) DBGrid1->setFocus();
    DBGrid1->SetSelectedIndex(3);
    b_adiciona->SetEnabled(false);
    b_Composicao->SetEnabled(true);
}

void TF_DevolucaoDigitacaoPedido::b_ComposicaoClick(QObject*)
{
    if (visualizando_ || Q_Item_Pedido->IsEmpty() || Q_Item_Pedido->State() == db::dsInsert) return;
    db::TQuery& pedido = Pedido();
    if (pedido.State() == db::dsEdit || pedido.State() == db::dsInsert) {
        pedido.Post();
        pedido.ApplyUpdates();
        pedido.CommitUpdates();
        pedido.Edit();
    }
    Q_Composicao->Close();
    Q_Composicao->ParamByName(u"SEQUENCIAL_PRODUTO"_s)
        .SetAsFloat(Q_Item_Pedido->FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsFloat());
    Q_Composicao->Open();
    if (Q_Composicao->IsEmpty()) {
        MessageDlg(u"Este produto não possui composição!"_s, mtInformation, {mbOK});
        return;
    }
    // the components carry the unit of the item they replace
    QString unidade = Q_Item_Pedido->FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).AsString();
    unidade = unidade == u"UN"_s || unidade == u"U"_s ? u"U"_s : u"P"_s;
    if (Q_Item_Pedido->State() == db::dsEdit) Q_Item_Pedido->Cancel();
    Q_Item_Pedido->Delete();
    const double chave = Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat();
    Q_Composicao->First();
    while (!Q_Composicao->Eof()) {
        const double produto = Q_Composicao->FieldByName(u"SEQUENCIAL_PRODUTO_FILHO"_s).AsFloat();
        const QVariant permite = BuscaCampo(u"NIMBO_VEN.PRODUTO"_s, u"PERMITE_CARREGAR_PRODUCAO_DIA"_s,
                                            u"SEQUENCIAL_PRODUTO"_s, QString(), produto);
        Roda(
            u" INSERT INTO /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO  (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA) VALUES (NIMBO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :PEDIDO, :PRODUTO, 0, 0, :UNIDADE, 'B', :PERMITE)"_s,
            {{u"PEDIDO"_s, chave},
             {u"PRODUTO"_s, produto},
             {u"UNIDADE"_s, unidade},
             {u"PERMITE"_s, permite.isValid() && !permite.isNull() ? permite.toDouble() : 0.0}},
            false);
        Q_Composicao->Next();
    }
    ReabreItens();
    if (!Q_Item_Pedido->IsEmpty()) Q_Item_Pedido->Edit();
    if (DBGrid1->isVisible()) DBGrid1->setFocus();
    DBGrid1->SetSelectedIndex(3);
}

void TF_DevolucaoDigitacaoPedido::SpeedButton4Click(QObject*)
{
    if (visualizando_ || !Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty()) return;
    if (Q_Item_Pedido->State() == db::dsEdit) Q_Item_Pedido->Cancel();
    Q_Item_Pedido->Delete();
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoAfterDelete(db::TDataSet&)
{
    Q_Item_Pedido->ApplyUpdates();
    Q_Item_Pedido->CommitUpdates();
    b_adiciona->SetEnabled(true);
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoAfterPost(db::TDataSet&)
{
    const QVariant item = Q_Item_Pedido->FieldByName(u"SEQUENCIAL_ITEM_PEDIDO"_s).AsFloat();
    if (postSemAlteracao_) {
        postSemAlteracao_ = false;
        Q_Item_Pedido->CancelUpdates();
        return;
    }
    Q_Item_Pedido->ApplyUpdates();
    Q_Item_Pedido->CommitUpdates();
    ReabreItens();
    Q_Item_Pedido->Locate(u"SEQUENCIAL_ITEM_PEDIDO"_s, item);
    DBGrid1->SetSelectedIndex(3);
    if (!Q_Item_Pedido->IsEmpty()) Q_Item_Pedido->Edit();
}

void TF_DevolucaoDigitacaoPedido::DBGrid1ColExit(QObject*)
{
    // the grid tells the exit once the new column is current: the column left is the one entered last
    if (colunaAnterior_ < 0 || colunaAnterior_ >= DBGrid1->ColumnCount() || Q_Item_Pedido->IsEmpty()) return;
    TColumn* c = &DBGrid1->Columns(colunaAnterior_);
    if (c->FieldName != u"QUANTIDADE"_s && c->FieldName != u"VALOR_UNITARIO"_s) return;
    if (Q_Item_Pedido->State() == db::dsBrowse) Q_Item_Pedido->Edit();
    db::TDataSet& i = *Q_Item_Pedido;
    double total = i.FieldByName(u"QUANTIDADE"_s).AsFloat() * i.FieldByName(u"VALOR_UNITARIO"_s).AsFloat();
    if (i.FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).AsString() == u"U"_s)
        total *= i.FieldByName(u"PESO_BRUTO"_s).AsFloat();
    i.FieldByName(u"VALOR_TOTAL"_s).SetAsFloat(ArredondaValor(2, total));
}

void TF_DevolucaoDigitacaoPedido::DBGrid1KeyPress(QObject*, QChar& Key)
{
    TColumn* c = DBGrid1->SelectedField();
    if (!c || c->FieldName != u"TIPO_UNIDADE_MEDIDA"_s || Q_Item_Pedido->State() != db::dsEdit) return;
    const QChar k = Key.toUpper();
    if (k == u'G' || k == u'K' || k == u'P')
        Q_Item_Pedido->FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).SetAsString(u"KG"_s);
    else if (k == u'N' || k == u'U')
        Q_Item_Pedido->FieldByName(u"TIPO_UNIDADE_MEDIDA"_s).SetAsString(u"UN"_s);
}

bool TF_DevolucaoDigitacaoPedido::ValidaTabelaPreco()
{
    try {
        const QVariant v = BuscaConfiguracao(u"UTILIZA_TABELA_PRECO"_s);
        return v.isValid() && !v.isNull() && v.toInt() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoBeforePost(db::TDataSet& DataSet)
{
    // A row left by a scroll while in edit state, nothing typed in it, has no price to check and
    // nothing to write: its post is undone after it.
    postSemAlteracao_ = !DataSet.Modified();
    if (postSemAlteracao_) return;
    db::TField& unidade = DataSet.FieldByName(u"TIPO_UNIDADE_MEDIDA"_s);
    // 1
    if (unidade.AsString() == u"KG"_s)
        unidade.SetAsString(u"P"_s);
    else if (unidade.AsString() == u"UN"_s)
        unidade.SetAsString(u"U"_s);
    const QVariant pedidoItem = DataSet.FieldByName(u"SEQUENCIAL_PEDIDO"_s).AsFloat();
    // 2: every item posted is already stored, so the count holds it: only a count above the limit
    // is refused
    if (LimiteItensPedido > 0) {
        std::unique_ptr<db::TQuery> q = Roda(
            u"select /*PRG#4189*/ count(*) QTD_ITENS from NIMBO_VEN.ITEM_PEDIDO where SEQUENCIAL_PEDIDO = :PEDIDO"_s,
            {{u"PEDIDO"_s, QString::number(pedidoItem.toDouble(), 'f', 0)}}, true);
        if (q->Fields(0).AsInteger() > LimiteItensPedido) {
            MessageDlg(u"Quantidade de itens maior que a quantidade permitida."_s, mtWarning, {mbOK});
            Abort();
        }
    }
    // 3
    const QVariant produto = DataSet.FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsFloat();
    const QVariant tabela = ValorCampo(Campo(u"SEQUENCIAL_TABELA_PRECO"_s));
    if (Roda(
            u" select /*PRG #5122*/ * from nimbo_ven.item_preco  where sequencial_produto = :produto and sequencial_tabela_preco = :tabela"_s,
            {{u"produto"_s, produto}, {u"tabela"_s, tabela}}, true)
            ->IsEmpty()) {
        MessageDlg(u"Este produto não pertence à esta tabela! "_s, mtError, {mbOK});
        Abort();
    }
    // 4
    db::TField& tabelaItem = DataSet.FieldByName(u"VALOR_UNITARIO_TABELA"_s);
    const QVariant anterior = ValorCampo(tabelaItem);
    double m = 0;
    const double unitario = ArredondaValor(2, DataSet.FieldByName(u"VALOR_UNITARIO"_s).AsFloat());
    auto recusa = [](double nivel) {
        // %.2F with the workstation's decimal comma
        const QString texto = QString::number(nivel, 'f', 2).replace(u'.', u',');
        MessageDlg(u"Valor unitário não pode ser menor que "_s + texto + u" !"_s, mtWarning, {mbOK});
        Abort();
    };
    // 5
    if (ValidaTabelaPreco()) {
        std::unique_ptr<db::TQuery> c = Roda(
            u"select /*PRG #5122*/ t.tipo_preco, t.sequencial_tabela_base, c.condicao_pagamento_vista from nimbo_ven.tabela_preco t, nimbo.config_nimbo c where t.sequencial_tabela_preco = :tabela"_s,
            {{u"tabela"_s, tabela}}, true);
        double vista = 0;
        if (!c->IsEmpty()) {
            const QString tipo = c->FieldByName(u"tipo_preco"_s).AsString();
            if (tipo == u"CA"_s || tipo == u"CO"_s)
                vista = c->FieldByName(u"condicao_pagamento_vista"_s).AsFloat();
        }
        const double quantidade = DataSet.FieldByName(u"QUANTIDADE"_s).AsFloat();
        const double peso = unidade.AsString() == u"P"_s
                                ? quantidade
                                : quantidade * DataSet.FieldByName(u"PESO_BRUTO"_s).AsFloat();
        std::unique_ptr<db::TQuery> ppl = Roda(
            u"SELECT PPL.*  FROM TABLE(NIMBO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:SEQ_TABELA_PRECO, :SEQ_PRODUTO, :CODIGO_EMPRESA, :CODIGO_CLIENTE, :SEQ_CONDICAO_PAGAMENTO, :DATA, :SEQUENCIAL_LINHA, :SEQUENCIAL_REGIAO_VENDA, :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, :ID_SECAO_COMERCIAL, :PESO)) PPL"_s,
            {{u"SEQ_TABELA_PRECO"_s, tabela},
             {u"SEQ_PRODUTO"_s, produto},
             {u"CODIGO_EMPRESA"_s, ValorCampo(Campo(u"CODIGO_EMPRESA"_s))},
             {u"CODIGO_CLIENTE"_s, ValorCampo(Campo(u"CODIGO_CLIENTE"_s))},
             {u"SEQ_CONDICAO_PAGAMENTO"_s,
              vista != 0 ? QVariant(vista) : ValorCampo(Campo(u"SEQUENCIAL_CONDICAO_PAGAMENTO"_s))},
             {u"DATA"_s, Campo(u"DATA_EMISSAO"_s).IsNull() ? QVariant()
                                                           : QVariant(Campo(u"DATA_EMISSAO"_s).AsDateTime())},
             {u"SEQUENCIAL_LINHA"_s, double(sequencial_linha)},
             {u"SEQUENCIAL_REGIAO_VENDA"_s, ValorCampo(Campo(u"SEQUENCIAL_REGIAO_VENDA"_s))},
             {u"CODIGO_REPRESENTANTE"_s, ValorCampo(Campo(u"CODIGO_REPRESENTANTE"_s))},
             {u"SEQ_ESPECIE_COBRANCA"_s, ValorCampo(Campo(u"ID_ESPECIE_COBRANCA"_s))},
             {u"ID_SECAO_COMERCIAL"_s, ValorCampo(Campo(u"ID_SECAO_COMERCIAL"_s))},
             {u"PESO"_s, peso}},
            true);
        // a missing row reads as zeros
        auto nivel = [&ppl](const char* coluna) {
            return ppl->IsEmpty() ? 0.0 : ppl->FieldByName(QString::fromLatin1(coluna)).AsFloat();
        };
        m = nivel("PRECO_MINIMO");
        if (nivel("TABELA_PRECO_BASE") != 0) {
            if (ppl->FieldByName(u"SEQUENCIAL_PRODUTO_BASE"_s).IsNull()) {
                MessageDlg(u"O Produto "_s + DataSet.FieldByName(u"CODIGO_PRODUTO"_s).AsString() +
                               u" não está informado na Tabela Base "_s +
                               ppl->FieldByName(u"NUMERO_TABELA_BASE"_s).AsString() + u" .Verifique!"_s,
                           mtWarning, {mbOK});
                Abort();
            }
            const double base = nivel("PRECO_BASE");
            if (ArredondaValor(2, base) > unitario) {
                const double liberado = nivel("PRECO_LIBERADO");
                if (liberado > 0) {
                    if (ArredondaValor(2, liberado) > unitario) recusa(liberado);
                } else {
                    const double p = ArredondaValor(2, nivel("PRECO_PROMOCAO"));
                    if (p <= 0)
                        recusa(base);
                    else if (unitario < p)
                        recusa(p);
                }
            }
        } else if (ArredondaValor(2, m) > unitario) {
            recusa(m);
        }
        tabelaItem.SetAsFloat(m);
        DataSet.FieldByName(u"PESO_MINIMO_NEGOCIADO"_s).SetAsFloat(nivel("PESO_MINIMO_NEGOCIADO"));
        DataSet.FieldByName(u"VALOR_UNITARIO_MINIMO"_s).SetAsFloat(m);
    }
    // 6
    if (F_OrigemDevolucao && F_OrigemDevolucao->rgTipoDevolucao->ItemIndex() == 1) {
        if (anterior.isNull())
            tabelaItem.Clear();
        else
            tabelaItem.SetAsFloat(anterior.toDouble());
        return;
    }
    // 7, 8
    std::unique_ptr<db::TQuery> t = Roda(
        u"select /*PRG #5122*/ t.composicao from nimbo_fin.tipo_comissao t, nimbo_fin.representante r where r.id_tipo_comissao = t.id_tipo_comissao and r.codigo_representante = :representante"_s,
        {{u"representante"_s, ValorCampo(Campo(u"CODIGO_REPRESENTANTE"_s))}}, true);
    if (t->IsEmpty() || t->Fields(0).AsString() != u"O"_s) return;
    if (BuscaConfiguracao(u"valor_unitario_tabela_preco"_s).toString() != u"T"_s) {
        tabelaItem.SetAsFloat(m);
        return;
    }
    std::unique_ptr<db::TQuery> v = Roda(
        u"SELECT /*PRG #5122*/ NIMBO_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_LINHA, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_CLIENTE, :SEQUENCIAL_REGIAO_VENDA) valor_tabela FROM DUAL"_s,
        {{u"SEQUENCIAL_TABELA_PRECO"_s, tabela},
         {u"SEQUENCIAL_PRODUTO"_s, produto},
         {u"SEQUENCIAL_LINHA"_s, double(sequencial_linha)},
         {u"SEQUENCIAL_CONDICAO_PAGAMENTO"_s, ValorCampo(Campo(u"SEQUENCIAL_CONDICAO_PAGAMENTO"_s))},
         {u"CODIGO_CLIENTE"_s, ValorCampo(Campo(u"CODIGO_CLIENTE"_s))},
         {u"SEQUENCIAL_REGIAO_VENDA"_s, ValorCampo(Campo(u"SEQUENCIAL_REGIAO_VENDA"_s))}},
        true);
    tabelaItem.SetAsFloat(v->FieldByName(u"valor_tabela"_s).AsFloat());
}

bool TF_DevolucaoDigitacaoPedido::RegrasFechamento()
{
    if (visualizando_) return true;
    const double chave = Campo(u"SEQUENCIAL_PEDIDO"_s).AsFloat();
    // 1: an order without items leaves with its link to the return
    if (Roda(u"SELECT COUNT(*) FROM NIMBO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"_s,
             {{u"SEQUENCIAL_PEDIDO"_s, chave}}, true)
            ->Fields(0)
            .AsInteger() == 0) {
        Roda(
            u"BEGIN     DECLARE  BEGIN DELETE /*PRG #5122*/ NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND ID_DEVOLUCAO_PEDIDO = :ID_DEVOLUCAO_PEDIDO; DELETE /*PRG #5122*/ NIMBO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; END; END;"_s,
            {{u"SEQUENCIAL_PEDIDO"_s,
              F_DevolucaoMercadoriaAssistente ? F_DevolucaoMercadoriaAssistente->pedido : chave},
             {u"ID_DEVOLUCAO_PEDIDO"_s, F_OrigemDevolucao ? F_OrigemDevolucao->id_devolucao_pedido : 0.0}},
            false);
    } else {
        // 2: items without price
        bool zerado = false;
        if (Q_Item_Pedido->Active()) {
            if (Q_Item_Pedido->State() == db::dsEdit) Q_Item_Pedido->Cancel();
            Q_Item_Pedido->First();
            while (!Q_Item_Pedido->Eof() && !zerado) {
                zerado = Q_Item_Pedido->FieldByName(u"VALOR_UNITARIO"_s).AsFloat() <= 0;
                Q_Item_Pedido->Next();
            }
        }
        if (zerado) {
            if (MessageDlg(
                    u"Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído. Deseja continuar?"_s,
                    mtConfirmation, {mbYes, mbNo}) != mrYes)
                return false;
            Roda(
                u" DELETE /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "_s,
                {{u"SEQUENCIAL_PEDIDO"_s, chave}}, false);
            Roda(u" DELETE /*PRG #5122*/ NIMBO_VEN.PEDIDO   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "_s,
                 {{u"SEQUENCIAL_PEDIDO"_s, chave}}, false);
        }
    }
    // 3: the load list of a confirmed order
    if (efetivado) {
        const double romaneio = ProximaSequencia(u"Nimbo_Ven.SQ_Romaneio"_s);
        Roda(
            u"Insert Into /*PRG #5122*/ Nimbo_Ven.Romaneio (Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida, Sequencial_Regiao_Venda, Usuario_visto, Observacoes, placa_veiculo, numero_lacre, sequencial_transportadora, liberado) values(:Sequencial_Romaneio, :Codigo_Empresa, SYSDATE, :Data_Saida, :Sequencial_Regiao_Venda, :Usuario_visto, :obs, :placa_veiculo, :numero_lacre, :sequencial_transportadora, 1)"_s,
            {{u"Sequencial_Romaneio"_s, romaneio},
             {u"Codigo_Empresa"_s, ValorCampo(Campo(u"CODIGO_EMPRESA"_s))},
             {u"Data_Saida"_s, Campo(u"DATA_EMISSAO"_s).IsNull()
                                   ? QVariant()
                                   : QVariant(Campo(u"DATA_EMISSAO"_s).AsDateTime())},
             {u"Sequencial_Regiao_Venda"_s, ValorCampo(Campo(u"SEQUENCIAL_REGIAO_VENDA"_s))},
             {u"Usuario_visto"_s, UsuarioBanco()},
             {u"obs"_s, MemoRomaneio->Text()},
             {u"placa_veiculo"_s, F_OrigemDevolucao ? F_OrigemDevolucao->placa_veiculo : QString()},
             {u"numero_lacre"_s, F_OrigemDevolucao ? F_OrigemDevolucao->numero_lacre : QString()},
             {u"sequencial_transportadora"_s,
              F_OrigemDevolucao ? QVariant(F_OrigemDevolucao->sequencial_transportadora_devolucao)
                                : QVariant()}},
            false);
        Roda(
            u"update /*PRG #5122*/ nimbo_ven.pedido set ordem_carregamento = :ordem_carregamento, sequencial_romaneio = :sequencial_romaneio where sequencial_pedido in (select numero from nimbo.clausula_in where chave = 0) "_s,
            {{u"ordem_carregamento"_s, 0.0}, {u"sequencial_romaneio"_s, romaneio}}, false);
    }
    return true;
}
