#include "src/trips/U_FechamentoViagemDetalhe.h"

#include "platform/vcl/Dialogs.h"

TF_FechamentoViagemDetalhe* F_FechamentoViagemDetalhe = nullptr;

namespace {
// The trip's revenues: its freight documents ('F') and the receivable titles recorded as its
// revenues ('T'), with their total over all rows.
const char* const kSqlReceitas = R"(SELECT /*PRG# 8242*/ X.*, SUM(X.VALOR_TOTAL) OVER () VALOR_BRUTO FROM (
SELECT 'F' TIPO_REGISTRO, C.ID_FRETE_CTRC CHAVE, TO_CHAR(C.NUMERO_CTRC) DOCUMENTO,
       DECODE(C.TIPO_VIAGEM, 'I', 'Ida', 'V', 'Volta') TIPO,
       C.ID_ENTIDADE_DESTINATARIO, E.NOME NOME_DESTINATARIO, C.PESO_FRETE, C.VALOR_TOTAL,
       C.DATA_EMISSAO, C.CODIGO_EMPRESA, C.SITUACAO, TO_NUMBER(NULL) SEQUENCIAL_TITULO_RECEBER
  FROM NIMBO_PEC.FRETE_CTRC C, NIMBO_VEN.ENTIDADE E
 WHERE C.ID_ENTIDADE_DESTINATARIO = E.ID_ENTIDADE
   AND C.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
UNION ALL
SELECT 'T' TIPO_REGISTRO, R.ID_RECEITA_VIAGEM CHAVE, T.NUMERO_TITULO DOCUMENTO,
       DECODE(R.TIPO_VIAGEM, 'I', 'Ida', 'V', 'Volta') TIPO,
       R.ID_ENTIDADE_DESTINATARIO, E.NOME NOME_DESTINATARIO, R.PESO PESO_FRETE, T.VALOR VALOR_TOTAL,
       T.DATA_EMISSAO, T.CODIGO_EMPRESA, '' SITUACAO, R.SEQUENCIAL_TITULO_RECEBER
  FROM NIMBO_VEN.RECEITA_VIAGEM R, NIMBO_FIN.TITULO_RECEBER T, NIMBO_VEN.ENTIDADE E
 WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND E.ID_ENTIDADE(+) = R.ID_ENTIDADE_DESTINATARIO
   AND R.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA) X)";

const char* const kAviso =
    "O detalhe da viagem ainda não foi construído: as receitas, as despesas, os adiantamentos e o "
    "fechamento da viagem não são mostrados, e nada é gravado a partir desta tela.";
} // namespace

TF_FechamentoViagemDetalhe::TF_FechamentoViagemDetalhe(vcl::TComponent* owner)
    : TF_TelaPendente(owner, QString::fromUtf8(kAviso))
{
    setObjectName(QStringLiteral("F_FechamentoViagemDetalhe"));
    SetCaption(QStringLiteral("Detalhe do Fechamento da Viagem"));
    resize(640, 300);

    b_FecharFrete =
        new vcl::TSpeedButton(ToolBar1, QStringLiteral("b_FecharFrete"), QStringLiteral("&Fechar Frete"));
    b_FecharFrete->OnClick = [this](QObject* s) { b_FecharFreteClick(s); };
    // the closing button follows the trip shown: a pending trip after a closed one closes again
    OnShow = [this](QObject* s) {
        FormShow(s);
        if (p_fechado) {
            b_FecharFrete->SetCaption(QStringLiteral("&Desfaz Fechamento"));
        } else {
            p_fechou = false;
            b_FecharFrete->SetCaption(QStringLiteral("&Fechar Frete"));
        }
    };
    // the category box the trip list focuses when it refuses a category; the header is not built yet
    DBEdit8 = new vcl::TDBEdit(ClientArea, QStringLiteral("DBEdit8"));
    DBEdit8->SetDataField(QStringLiteral("COD_CATEGORIA"));
    DBEdit8->SetVisible(false);

    Q_VerificaLancamento = new db::TQuery(this);
    Q_VerificaLancamento->setObjectName(QStringLiteral("Q_VerificaLancamento"));
    Q_VerificaLancamento->CachedUpdates = true;
    Q_VerificaLancamento->SetSQL(
        {QStringLiteral("SELECT /*PRG# 8242*/ * FROM NIMBO_FRO.LANCAMENTO_DESPESA"),
         QStringLiteral(" WHERE ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA")});
    Q_VerificaLancamento->ParamByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).SetDataType(db::ftFloat);

    Q_Item_Lancamento_Despesa = new db::TQuery(this);
    Q_Item_Lancamento_Despesa->setObjectName(QStringLiteral("Q_Item_Lancamento_Despesa"));
    Q_Item_Lancamento_Despesa->SetSQL(
        {QStringLiteral("SELECT /*PRG# 8242*/ V.*, G.DESCRICAO DESCRICAO_GRUPO"),
         QStringLiteral("  FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA V, NIMBO_FRO.GRUPO_DESPESA G"),
         QStringLiteral(" WHERE G.ID_GRUPO_DESPESA(+) = V.ID_GRUPO_DESPESA"),
         QStringLiteral("   AND V.ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA")});
    DS_Item_Lancamento_Despesa = new db::TDataSource(this);
    DS_Item_Lancamento_Despesa->setObjectName(QStringLiteral("DS_Item_Lancamento_Despesa"));
    DS_Item_Lancamento_Despesa->SetDataSet(Q_Item_Lancamento_Despesa);

    Q_FreteCTRC = new db::TQuery(this);
    Q_FreteCTRC->setObjectName(QStringLiteral("Q_FreteCTRC"));
    Q_FreteCTRC->SetSQL({QString::fromUtf8(kSqlReceitas)});
    Q_FreteCTRC->BeforeOpen = [this](db::TDataSet&) {
        db::TParam& p = Q_FreteCTRC->ParamByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"));
        p.SetDataType(db::ftFloat);
        if (Q_VerificaLancamento->Active() && !Q_VerificaLancamento->IsEmpty())
            p.SetValue(Q_VerificaLancamento->FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).Value());
        else
            p.Clear();
    };
    Q_FreteCTRC->AfterOpen = [this](db::TDataSet& d) {
        for (const char* c : {"VALOR_BRUTO", "VALOR_TOTAL"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
        d.FieldByName(QStringLiteral("PESO_FRETE")).SetDisplayFormat(QStringLiteral("##,###,##0.000"));
    };

    // the items follow the expense header: no header, no items
    Q_Item_Lancamento_Despesa->BeforeOpen = [this](db::TDataSet&) {
        db::TParam& p = Q_Item_Lancamento_Despesa->ParamByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"));
        p.SetDataType(db::ftFloat);
        if (Q_VerificaLancamento->Active() && !Q_VerificaLancamento->IsEmpty())
            p.SetValue(Q_VerificaLancamento->FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).Value());
        else
            p.Clear();
    };
}

double TF_FechamentoViagemDetalhe::ValorBruto() const
{
    if (!Q_FreteCTRC->Active() || Q_FreteCTRC->IsEmpty()) return 0;
    return Q_FreteCTRC->FieldByName(QStringLiteral("VALOR_BRUTO")).AsFloat();
}

void TF_FechamentoViagemDetalhe::AtualizaValorFrete()
{
    Q_FreteCTRC->Close();
    Q_FreteCTRC->Open();
    const double bruto = ValorBruto();
    if (bruto < 0 || !MainTable || !MainTable->Active() || MainTable->State() == db::dsInsert) return;
    if (MainTable->State() != db::dsEdit) MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("VALOR_FRETE")).SetAsFloat(bruto);
    MainTable->Post();
    // accepted locally: the cached change no longer counts as pending
    if (MainTable->CachedUpdates) MainTable->CommitUpdates();
    MainTable->Edit();
}

void TF_FechamentoViagemDetalhe::b_FecharFreteClick(QObject*)
{
    vcl::MessageDlg(p_fechou ? QStringLiteral("Desfazer o fechamento da viagem ainda não foi construído.")
                             : QStringLiteral("O fechamento da viagem ainda não foi construído."),
                    vcl::mtInformation, {vcl::mbOK});
}
