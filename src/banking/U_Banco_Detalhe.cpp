#include "src/banking/U_Banco_Detalhe.h"

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Types.h"
#include "src/banking/U_Banco_Detalhe_Extrato_Bancario.h"
#include "src/banking/U_Copia_Config_Boleto.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/banking/U_TipoCodBar.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal5.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

TF_Banco_Detalhe::TF_Banco_Detalhe(TComponent* owner, db::TDataSource* dsBanco)
    : TF_DetailGrid2(owner), DS_Banco(dsBanco)
{
    build();
    buildListas();
    ui::Form(this)
        .OnCreate(&TF_Banco_Detalhe::FormCreate)
        .OnShow(&TF_Banco_Detalhe::FormShow)
        .OnDestroy(&TF_Banco_Detalhe::FormDestroy);
}

void TF_Banco_Detalhe::build()
{
    setObjectName(u"F_Banco_Detalhe"_s);
    SetCaption(u"Detalhes do Banco"_s);
    resize(700, 520);
    db::TDataSource* ds = DS_Banco;
    const auto esquerda = Qt::AlignLeft;

    QWidget* pnlIdentificacao = nullptr;
    // The columns of the second and third cheque of the sheet, item by item: its title, then the
    // box of each cheque.
    const QString itens[] = {u"VALOR"_s, u"EXTENSO1"_s, u"EXTENSO2"_s, u"NOMINAL"_s, u"DATA"_s, u"ANO"_s};
    const QString titulos[] = {u"Valor"_s, u"Extenso 1"_s, u"Extenso 2"_s, u"Nominal"_s, u"Data"_s, u"Ano"_s};
    TLabel* Label15 = nullptr;
    TLabel* Label16 = nullptr;
    TLabel* rotulosColunas[6] = {};
    TDBEdit* colunasCheques[6][2] = {};
    ui::Grid colunas({
        ui::At(1, 0, UI_MAKE(Label15, u"2º Cheque"_s)),
        ui::At(2, 0, UI_MAKE(Label16, u"3º Cheque"_s)),
    });
    for (int i = 0; i < 6; ++i) {
        colunas.cells.push_back(
            ui::At(0, i + 1, ui::Make(rotulosColunas[i], u"LabelColuna"_s + itens[i], titulos[i])));
        for (int cheque = 2; cheque <= 3; ++cheque) {
            const QString coluna = u"COLUNA_"_s + itens[i] + u"_CHEQUE"_s + QString::number(cheque);
            colunas.cells.push_back(ui::At(
                cheque - 1, i + 1,
                ui::Make(colunasCheques[i][cheque - 2], u"DBEdit_"_s + coluna).Width(60).Data(ds, coluna)));
        }
    }

    ui::Lay(
        ClientArea,
        ui::Column(
            {6, 6, 6, 6}, -1,
            {
                UI_MAKE(pnlIdentificacao)
                    .Holds(ui::Grid({
                                        ui::At(0, 0, UI_MAKE(Label1, u"&Código"_s)),
                                        ui::At(0, 1,
                                               UI_MAKE(DBEdit1)
                                                   .Width(60)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(3); })
                                                   .Data(ds, u"CODIGO_BANCO"_s)
                                                   .LabelledBy(Label1)
                                                   .OnExit(&TF_Banco_Detalhe::DBEdit1Exit)),
                                        ui::At(0, 2, UI_MAKE(Label2, u"&Nome"_s)),
                                        ui::At(0, 3,
                                               UI_MAKE(DBEdit2)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                                   .Data(ds, u"NOME"_s)
                                                   .LabelledBy(Label2)),
                                        ui::At(1, 0, UI_MAKE(Label3, u"&Home Page"_s)),
                                        ui::At(1, 1, 1, 3,
                                               UI_MAKE(DBEdit3)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(100); })
                                                   .Data(ds, u"HOME_PAGE"_s)
                                                   .LabelledBy(Label3)),
                                        ui::At(2, 0, UI_MAKE(Label4, u"Código &ISPB"_s)),
                                        ui::At(2, 1,
                                               UI_MAKE(DBEdit4)
                                                   .Width(90)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(8); })
                                                   .Data(ds, u"CODIGO_ISPB"_s)
                                                   .LabelledBy(Label4)
                                                   .OnKeyPress(&TF_Banco_Detalhe::DBEdit4KeyPress)),
                                        ui::At(2, 2, 1, 2,
                                               UI_MAKE(DBCheckBox1, u"Banco C&orrespondente"_s)
                                                   .Values(u"1"_s, u"0"_s)
                                                   .Data(ds, u"BANCO_CORRESPONDENTE"_s)),
                                    })
                               .ColumnStretch(3, 1)),
                UI_MAKE(PageControl1)
                    .Stretch(1)
                    .Owns({
                        UI_MAKE(TabPagamentoEletronico, u"Pagamento Eletrônico"_s)
                            .Holds(ui::Grid({
                                                ui::At(0, 0, UI_MAKE(Label5, u"Gera Remessa"_s)),
                                                ui::At(0, 1,
                                                       UI_MAKE(DBEdit5)
                                                           .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                                           .Data(ds, u"REMESSA_PAGAMENTO_ELETRONICO"_s)),
                                                ui::At(1, 0, UI_MAKE(Label6, u"Processa Retorno"_s)),
                                                ui::At(1, 1,
                                                       UI_MAKE(DBEdit6)
                                                           .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                                           .Data(ds, u"RETORNO_PAGAMENTO_ELETRONICO"_s)),
                                                ui::At(2, 0, UI_MAKE(Label7, u"Leiaute"_s)),
                                                ui::At(2, 1,
                                                       UI_MAKE(DBComboBox1, csDropDownList)
                                                           .Width(120)
                                                           .Align(esquerda)
                                                           .Set([](TDBComboBox& c) {
                                                               c.SetItems({u"CNAB 240"_s, u"CNAB 320"_s,
                                                                           u"CNAB 400"_s, u"CNAB 500"_s,
                                                                           u"CNAB 600"_s});
                                                           })
                                                           .Data(ds, u"LEIAUTE_PAGFOR"_s)),
                                                ui::At(3, 0, UI_MAKE(Label8, u"Versão Leiaute Arquivo"_s)),
                                                ui::At(3, 1,
                                                       UI_MAKE(DBEdit7)
                                                           .Width(60)
                                                           .Align(esquerda)
                                                           .Set([](TDBEdit& e) { e.SetMaxLength(3); })
                                                           .Data(ds, u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s)),
                                                ui::At(4, 0, UI_MAKE(Label9, u"Densidade Gravação"_s)),
                                                ui::At(4, 1,
                                                       UI_MAKE(DBEdit8)
                                                           .Width(70)
                                                           .Align(esquerda)
                                                           .Set([](TDBEdit& e) { e.SetMaxLength(5); })
                                                           .Data(ds, u"DENSIDADE_GRAVACAO_PAGFOR"_s)),
                                                ui::At(5, 0, UI_MAKE(Label10, u"Número Inícial Remessa"_s)),
                                                ui::At(5, 1,
                                                       UI_MAKE(DBEdit9)
                                                           .Width(70)
                                                           .Align(esquerda)
                                                           .Set([](TDBEdit& e) { e.SetMaxLength(5); })
                                                           .Data(ds, u"NUMERO_INICIAL_REMESSA_PAGFOR"_s)),
                                            })
                                       .ColumnStretch(1, 1)
                                       .RowStretch(6, 1)),
                        UI_MAKE(TabCheque, u"Cheque"_s)
                            .Holds(ui::Column({
                                ui::Grid(
                                    {
                                        ui::At(0, 0, UI_MAKE(Label11, u"Qtd. Linhas"_s)),
                                        ui::At(0, 1,
                                               UI_MAKE(DBEdit10).Width(60).Data(ds, u"QUANTIDADE_LINHAS"_s)),
                                        ui::At(0, 2, UI_MAKE(Label12, u"Largura"_s)),
                                        ui::At(0, 3, UI_MAKE(DBEdit11).Width(60).Data(ds, u"LARGURA"_s)),
                                        ui::At(1, 0, UI_MAKE(Label13, u"Dígito Impressora"_s)),
                                        ui::At(1, 1,
                                               UI_MAKE(DBEdit12).Width(60).Data(
                                                   ds, u"DIGITO_IMPRESSORA_CHEQUE"_s)),
                                        ui::At(1, 2, UI_MAKE(Label14, u"Cheques por Folha"_s)),
                                        ui::At(1, 3,
                                               UI_MAKE(DBEdit13).Width(60).Data(ds, u"QUANTIDADE_CHEQUES"_s)),
                                        ui::At(0, 4,
                                               UI_MAKE(DBCheckBox2, u"Impressão em Oitavos"_s)
                                                   .Values(u"1"_s, u"0"_s)
                                                   .Data(ds, u"IMPRESSAO_OITAVOS"_s)),
                                    })
                                    .ColumnStretch(5, 1),
                                // The cheque as it lies on the form: each button sits where its item is
                                // printed.
                                UI_MAKE(pnlCheque)
                                    .Set([](TPanel& p) {
                                        p.setMinimumHeight(170);
                                        p.setStyleSheet(
                                            u"#pnlCheque { background: #f3f0e2; border: 1px solid #9a9378; }"_s);
                                    })
                                    .Holds(
                                        ui::Grid(
                                            {
                                                ui::At(0, 3,
                                                       UI_MAKE(b_valor, u"&R$ 1.234,78"_s)
                                                           .Align(Qt::AlignRight)
                                                           .OnClick(&TF_Banco_Detalhe::b_valorClick)),
                                                ui::At(
                                                    1,
                                                    0,
                                                    1,
                                                    4,
                                                    UI_MAKE(
                                                        b_extenso1,
                                                        u"Um mil, duzentos e trinta e quatro reais e setenta e oito centavos"_s)
                                                        .Hint(u"Primeira linha do valor por extenso"_s)
                                                        .Align(esquerda)
                                                        .OnClick(&TF_Banco_Detalhe::b_extenso1Click)),
                                                ui::At(2, 0, 1, 4,
                                                       UI_MAKE(b_extenso2,
                                                               u"(continuação do extenso) ***************"_s)
                                                           .Hint(u"Segunda linha do valor por extenso"_s)
                                                           .Align(esquerda)
                                                           .OnClick(&TF_Banco_Detalhe::b_extenso2Click)),
                                                ui::At(3, 0, 1, 3,
                                                       UI_MAKE(b_nominal, u"No&me da Empresa"_s)
                                                           .Align(esquerda)
                                                           .OnClick(&TF_Banco_Detalhe::b_nominalClick)),
                                                ui::At(4, 1,
                                                       UI_MAKE(b_cidade, u"C&idade, Dia de Mês "_s)
                                                           .Align(Qt::AlignRight)
                                                           .OnClick(&TF_Banco_Detalhe::b_cidadeClick)),
                                                ui::At(4, 2,
                                                       UI_MAKE(b_ano, u"&Ano"_s)
                                                           .Align(esquerda)
                                                           .OnClick(&TF_Banco_Detalhe::b_anoClick)),
                                                ui::At(5, 0,
                                                       UI_MAKE(btVencimento, u"&Vencimento"_s)
                                                           .Align(esquerda)
                                                           .OnClick(&TF_Banco_Detalhe::btVencimentoClick)),
                                            })
                                            .ColumnStretch(0, 1)
                                            .ColumnStretch(1, 1)),
                                UI_MAKE(GroupBox1, u"Colunas do 2º e do 3º Cheque da Folha"_s)
                                    .Holds(std::move(colunas).ColumnStretch(7, 1)),
                                ui::Stretch(),
                            })),
                    }),
            }));
}

void TF_Banco_Detalhe::FormCreate(QObject* Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormCreate(Sender);
    F_TipoCodBar = Create<TF_TipoCodBar>(this, DS_TipoCodBar);
    F_Banco_Detalhe_Extrato_Bancario = Create<TF_Banco_Detalhe_Extrato_Bancario>(this, DS_HistConcBanco);
}

void TF_Banco_Detalhe::FormDestroy(QObject*)
{
    FreeAndNil(F_TipoCodBar);
    FreeAndNil(F_Banco_Detalhe_Extrato_Bancario);
    if (F_Banco_Detalhe == this) F_Banco_Detalhe = nullptr;
}

void TF_Banco_Detalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    PageControl1->SetActivePage(TabPagamentoEletronico);
    ReabreListas();
    if (!MainTable) return;
    if (MainTable->State() == db::dsInsert) {
        HabilitaIdentificacaoBanco(true);
        return;
    }
    const db::TField& codigo = MainTable->FieldByName(u"CODIGO_BANCO"_s);
    HabilitaIdentificacaoBanco(codigo.IsNull() || !BancoPossuiHomologacao(codigo.AsFloat()));
}

bool TF_Banco_Detalhe::BancoPossuiHomologacao(double codigoBanco)
{
    std::unique_ptr<db::TQuery> q =
        NovaConsulta(QStringList{QStringLiteral(R"(SELECT /*PRG# 3467*/ COUNT(*) QTDE FROM (
SELECT H.SEQUENCIAL_CONTA_CORRENTE
  FROM NIMBO_FIN.HOMOLOGACAO_BOLETO H, NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.AGENCIA A
 WHERE H.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE
   AND C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
   AND A.CODIGO_BANCO = :CODIGO_BANCO
UNION ALL
SELECT H.SEQUENCIAL_CONTA_CORRENTE
  FROM NIMBO_FIN.HOMOLOGACAO_BOLETO H, NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.CONTA_CORRENTE X,
       NIMBO_FIN.AGENCIA A
 WHERE H.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE
   AND C.SEQ_CONTA_CORRESPONDENTE = X.SEQUENCIAL_CONTA_CORRENTE
   AND X.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
   AND A.CODIGO_BANCO = :CODIGO_BANCO))")});
    q->ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(codigoBanco);
    q->Open();
    return q->FieldByName(u"QTDE"_s).AsInteger() > 0;
}

void TF_Banco_Detalhe::HabilitaIdentificacaoBanco(bool habilita)
{
    for (TDBEdit* e : {DBEdit1, DBEdit2}) {
        e->SetReadOnly(!habilita);
        e->SetColor(habilita ? clWindow : clMenu);
    }
    DBCheckBox1->SetEnabled(habilita);
}

void TF_Banco_Detalhe::DBEdit1Exit(QObject*)
{
    if (!MainTable) return;
    db::TField& codigo = MainTable->FieldByName(u"CODIGO_BANCO"_s);
    if (codigo.IsNull() || (MainTable->State() != db::dsInsert && MainTable->State() != db::dsEdit)) return;
    const QVariant chave = codigo.AsFloat();
    const QVariant nome = BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s, QString(), chave);
    const QVariant home =
        BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"HOME_PAGE"_s, u"CODIGO_BANCO"_s, QString(), chave);
    db::TField& fNome = MainTable->FieldByName(u"NOME"_s);
    db::TField& fHome = MainTable->FieldByName(u"HOME_PAGE"_s);
    if (nome.isNull())
        fNome.Clear();
    else
        fNome.SetAsString(nome.toString());
    if (home.isNull())
        fHome.Clear();
    else
        fHome.SetAsString(home.toString());
}

void TF_Banco_Detalhe::DBEdit4KeyPress(QObject*, QChar& Key)
{
    // The ISPB code is eight digits.
    if (Key != QChar(8) && !(Key >= u'0' && Key <= u'9') && Key != u'\r' && Key != QChar(27)) Key = QChar();
}

template <class Dialogo> void TF_Banco_Detalhe::MostraDialogoCheque(Dialogo*& instancia)
{
    instancia = Create<Dialogo>(this, DS_Banco);
    struct Libera
    {
        Dialogo*& d;
        ~Libera() { FreeAndNil(d); }
    } libera{instancia};
    instancia->ShowModal();
}

void TF_Banco_Detalhe::b_valorClick(QObject*)
{
    MostraDialogoCheque(F_Detalhe_Banco_Cheque_Valores);
}
void TF_Banco_Detalhe::b_extenso1Click(QObject*)
{
    MostraDialogoCheque(F_Detalhe_Banco_Cheque_Extenso);
}
void TF_Banco_Detalhe::b_extenso2Click(QObject*)
{
    MostraDialogoCheque(F_Detalhe_Banco_Cheque_Extenso2);
}
void TF_Banco_Detalhe::b_nominalClick(QObject*)
{
    MostraDialogoCheque(F_Detalhe_Banco_Cheque_Nominal);
}
void TF_Banco_Detalhe::b_cidadeClick(QObject*)
{
    MostraDialogoCheque(F_Detalhe_Banco_Cheque_Data);
}
void TF_Banco_Detalhe::b_anoClick(QObject*)
{
    MostraDialogoCheque(F_Detalhe_Banco_Cheque_Ano);
}
void TF_Banco_Detalhe::btVencimentoClick(QObject*)
{
    MostraDialogoCheque(F_Detalhe_Banco_Cheque_Vencimento);
}

// ---- the lists the bank keeps beside its row ----

void TF_Banco_Detalhe::buildListas()
{
    Q_TipoCodBar = new db::TQuery(this);
    Q_TipoCodBar->setObjectName(u"Q_TipoCodBar"_s);
    Q_TipoCodBar->DatabaseName = u"Data_Base"_s;
    Q_TipoCodBar->SetSQLText(QStringLiteral(R"(SELECT t.* --PRG# 3467
  FROM nimbo_fin.tipo_codbar t
 WHERE t.codigo_banco = :CODIGO_BANCO
 ORDER BY t.id_tipo_codbar)"));
    Q_TipoCodBar->CachedUpdates = true;
    Upd_TipoCodBar = std::make_unique<db::TUpdateSQL>();
    Upd_TipoCodBar->InsertSQL << QStringLiteral(R"(INSERT /*PRG# 3467*/ INTO NIMBO_FIN.TIPO_CODBAR
  (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)
VALUES
  (:ID_TIPO_CODBAR, :CODIGO_BANCO, :DESCRICAO, :CODIGO_BARRA_PADRAO))");
    Upd_TipoCodBar->ModifySQL << QStringLiteral(R"(UPDATE /*PRG# 3467*/ NIMBO_FIN.TIPO_CODBAR SET
  ID_TIPO_CODBAR = :ID_TIPO_CODBAR, CODIGO_BANCO = :CODIGO_BANCO, DESCRICAO = :DESCRICAO,
  CODIGO_BARRA_PADRAO = :CODIGO_BARRA_PADRAO
WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR)");
    Upd_TipoCodBar->DeleteSQL << QStringLiteral(
        R"(DELETE /*PRG# 3467*/ FROM NIMBO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR)");
    Q_TipoCodBar->UpdateObject = Upd_TipoCodBar.get();
    Q_TipoCodBar->AfterInsert = [this](db::TDataSet& d) { Q_TipoCodBarAfterInsert(d); };
    Q_TipoCodBar->BeforePost = [this](db::TDataSet& d) { Q_TipoCodBarBeforePost(d); };
    DS_TipoCodBar = new db::TDataSource(this);
    DS_TipoCodBar->setObjectName(u"DS_TipoCodBar"_s);
    DS_TipoCodBar->SetDataSet(Q_TipoCodBar);

    Q_HistConcBanco = new db::TQuery(this);
    Q_HistConcBanco->setObjectName(u"Q_HistConcBanco"_s);
    Q_HistConcBanco->DatabaseName = u"Data_Base"_s;
    Q_HistConcBanco->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG# 3467*/ H.*, C.DESCRICAO DESC_HIST_CRE, D.DESCRICAO DESC_HIST_DEB
  FROM NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO H, NIMBO_FIN.HISTORICO_BANCARIO C, NIMBO_FIN.HISTORICO_BANCARIO D
 WHERE C.CODIGO_HISTORICO_BANCARIO(+) = H.CODIGO_HISTORICO_BANCARIO
   AND D.CODIGO_HISTORICO_BANCARIO(+) = H.CODIGO_HISTORICO_BANCARIO_DEB
   AND H.CODIGO_BANCO = :CODIGO_BANCO
 ORDER BY H.HISTORICO_CORRESPONDENTE)"));
    Q_HistConcBanco->CachedUpdates = true;
    Upd_HistConcBanco = std::make_unique<db::TUpdateSQL>();
    Upd_HistConcBanco->InsertSQL << QStringLiteral(
        R"(INSERT /*PRG# 3467*/ INTO NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO
  (ID_HISTOR_CONCILIACAO_EXTRATO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE, CODIGO_HISTORICO_BANCARIO,
   CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO, FORMA_BUSCA_HIST_BANCARIO)
VALUES
  (:ID_HISTOR_CONCILIACAO_EXTRATO, :CODIGO_BANCO, :HISTORICO_CORRESPONDENTE, :CODIGO_HISTORICO_BANCARIO,
   :CODIGO_HISTORICO_BANCARIO_DEB, :ATUALIZA_EXTRATO, :FORMA_BUSCA_HIST_BANCARIO))");
    Upd_HistConcBanco->ModifySQL << QStringLiteral(
        R"(UPDATE /*PRG# 3467*/ NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO SET
  HISTORICO_CORRESPONDENTE = :HISTORICO_CORRESPONDENTE, CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO,
  CODIGO_HISTORICO_BANCARIO_DEB = :CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO = :ATUALIZA_EXTRATO,
  FORMA_BUSCA_HIST_BANCARIO = :FORMA_BUSCA_HIST_BANCARIO
WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO)");
    Upd_HistConcBanco->DeleteSQL << QStringLiteral(
        R"(DELETE /*PRG# 3467*/ FROM NIMBO_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO)");
    Q_HistConcBanco->UpdateObject = Upd_HistConcBanco.get();
    Q_HistConcBanco->AfterInsert = [this](db::TDataSet& d) { Q_HistConcBancoAfterInsert(d); };
    Q_HistConcBanco->BeforePost = [this](db::TDataSet& d) { Q_HistConcBancoBeforePost(d); };
    DS_HistConcBanco = new db::TDataSource(this);
    DS_HistConcBanco->setObjectName(u"DS_HistConcBanco"_s);
    DS_HistConcBanco->SetDataSet(Q_HistConcBanco);

    Q_ProdutoFinanceiro = new db::TQuery(this);
    Q_ProdutoFinanceiro->setObjectName(u"Q_ProdutoFinanceiro"_s);
    Q_ProdutoFinanceiro->DatabaseName = u"Data_Base"_s;
    Q_ProdutoFinanceiro->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 3467*/ B.*, P.DESCRICAO
  FROM NIMBO_FIN.BANCO_PRODUTO_FINANCEIRO B, NIMBO_FIN.PRODUTO_FINANCEIRO P
 WHERE P.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO
   AND B.CODIGO_BANCO = :CODIGO_BANCO
 ORDER BY P.DESCRICAO)"));
    Q_ProdutoFinanceiro->CachedUpdates = true;
    Upd_BancoProdutoFinanceiro = std::make_unique<db::TUpdateSQL>();
    Upd_BancoProdutoFinanceiro->InsertSQL
        << QStringLiteral(R"(INSERT /*PRG# 3467*/ INTO NIMBO_FIN.BANCO_PRODUTO_FINANCEIRO
  (ID_BANCO_PRODUTO_FINANCEIRO, ID_PRODUTO_FINANCEIRO, CODIGO_BANCO)
VALUES
  (:ID_BANCO_PRODUTO_FINANCEIRO, :ID_PRODUTO_FINANCEIRO, :CODIGO_BANCO))");
    // the products' grid is read-only: a product is added or deleted, never changed
    Upd_BancoProdutoFinanceiro->DeleteSQL << QStringLiteral(
        R"(DELETE /*PRG# 3467*/ FROM NIMBO_FIN.BANCO_PRODUTO_FINANCEIRO WHERE ID_BANCO_PRODUTO_FINANCEIRO = :OLD_ID_BANCO_PRODUTO_FINANCEIRO)");
    Q_ProdutoFinanceiro->UpdateObject = Upd_BancoProdutoFinanceiro.get();
    Q_ProdutoFinanceiro->AfterInsert = [this](db::TDataSet& d) {
        d.FieldByName(u"ID_BANCO_PRODUTO_FINANCEIRO"_s)
            .SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_BANCO_PRODUTO_FINANCEIRO"_s));
        d.FieldByName(u"CODIGO_BANCO"_s).SetAsFloat(CodigoBanco());
    };
    // a product is linked or unlinked at once, apart from the bank's own save
    auto aplica = [](db::TDataSet& d) {
        auto& q = static_cast<db::TQuery&>(d);
        db::TDatabase& base = db::TDatabase::byName(q.DatabaseName);
        const bool propria = !base.InTransaction();
        if (propria) base.StartTransaction();
        try {
            q.ApplyUpdates();
            if (propria) base.Commit();
        } catch (...) {
            if (propria && base.InTransaction()) base.Rollback();
            throw;
        }
        q.CommitUpdates();
    };
    Q_ProdutoFinanceiro->AfterPost = aplica;
    Q_ProdutoFinanceiro->AfterDelete = aplica;
    DS_ProdutoFinanceiro = new db::TDataSource(this);
    DS_ProdutoFinanceiro->setObjectName(u"DS_ProdutoFinanceiro"_s);
    DS_ProdutoFinanceiro->SetDataSet(Q_ProdutoFinanceiro);

    auto grade = [](TDBGrid& g, db::TDataSource* ds) {
        g.SetDataSource(ds);
        g.SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
        g.SetReadOnly(true);
    };
    auto botoes =
        [](std::initializer_list<std::pair<TSpeedButton**, std::pair<const char16_t*, const char16_t*>>> bs) {
            ui::Box b{Qt::Horizontal};
            b.spacing = 6;
            for (const auto& [membro, nomes] : bs)
                b.items.push_back(
                    ui::Make(*membro, QString::fromUtf16(nomes.first), QString::fromUtf16(nomes.second)));
            b.items.push_back(ui::Stretch());
            return b;
        };

    TabTipoCodBar = new TTabSheet(PageControl1, u"TabTipoCodBar"_s, u"Tipos de Códigos de Barra"_s);
    TPanel* legenda = nullptr;
    ui::Lay(TabTipoCodBar, ui::Column({6, 6, 6, 6}, 6,
                                      {botoes({{&bt_AdicionaTpCodBar, {u"bt_AdicionaTpCodBar", u"Adiciona"}},
                                               {&bt_ModificaTpCodBar, {u"bt_ModificaTpCodBar", u"Modifica"}},
                                               {&bt_ExcluirTpCodBar, {u"bt_ExcluirTpCodBar", u"Exclui"}},
                                               {&b_copiaTpCodBar, {u"b_copiaTpCodBar", u"&Copia"}}}),
                                       UI_MAKE(DBGrid1)
                                           .Set([this, grade](TDBGrid& g) {
                                               grade(g, DS_TipoCodBar);
                                               g.AddColumn(u"ID_TIPO_CODBAR"_s, u"Código"_s, 70);
                                               g.AddColumn(u"DESCRICAO"_s, u"Descrição"_s, 380);
                                               g.LayoutChanged();
                                           })
                                           .Stretch(1),
                                       ui::Row({0, 0, 0, 0}, 6,
                                               {UI_MAKE(legenda).Width(14).Height(14).Set([](TPanel& p) {
                                                    p.setStyleSheet(u"background: #0000ff;"_s);
                                                }),
                                                UI_MAKE(lblCodigoBarraPadrao, u"Código de Barra Padrão"_s),
                                                ui::Stretch()})}));
    DBGrid1->OnDblClick = [this](QObject*) { bt_ModificaTpCodBar->Click(); };
    // the bank's default type reads blue, as the legend below the list says
    DBGrid1->OnDrawColumnCell = [](TDBGrid& g, int linha, TColumn&, int, TCellStyle& estilo) {
        if (g.CurrentRow(linha)) return;
        if (g.RowValue(linha, u"CODIGO_BARRA_PADRAO"_s).toInt() == 1) estilo.FontColor = QColor(Qt::blue);
    };
    // the list's menu, which the keyboard reaches as it does not reach the buttons
    UI_MENU(PopupMenuTipoCodBar, DBGrid1,
            {
                UI_MENU_ENTRY(AdicionaTpCodBar1, u"&Adiciona"_s, u"Ins"_s).Clicks(bt_AdicionaTpCodBar),
                UI_MENU_ENTRY(ModificaTpCodBar1, u"&Modifica"_s, u"Return"_s).Clicks(bt_ModificaTpCodBar),
                UI_MENU_ENTRY(ExcluiTpCodBar1, u"&Exclui"_s, u"Ctrl+Del"_s).Clicks(bt_ExcluirTpCodBar),
                UI_MENU_ENTRY(CopiaTpCodBar1, u"&Cópia"_s).Clicks(b_copiaTpCodBar),
            });
    DBGrid1->SetPopupMenu(PopupMenuTipoCodBar);
    bt_AdicionaTpCodBar->OnClick = [this](QObject* s) { bt_AdicionaTpCodBarClick(s); };
    bt_ModificaTpCodBar->OnClick = [this](QObject* s) { bt_ModificaTpCodBarClick(s); };
    bt_ExcluirTpCodBar->OnClick = [this](QObject* s) { bt_ExcluirTpCodBarClick(s); };
    b_copiaTpCodBar->OnClick = [this](QObject* s) { b_copiaTpCodBarClick(s); };

    TabExtratoBancario = new TTabSheet(PageControl1, u"TabExtratoBancario"_s, u"Extrato Bancário"_s);
    ui::Lay(TabExtratoBancario,
            ui::Column({6, 6, 6, 6}, 6,
                       {botoes({{&b_adiciona, {u"b_adiciona", u"Adiciona"}},
                                {&b_modifica, {u"b_modifica", u"Modifica"}},
                                {&b_exclui, {u"b_exclui", u"Exclui"}}}),
                        UI_MAKE(DBGrid3)
                            .Set([this, grade](TDBGrid& g) {
                                grade(g, DS_HistConcBanco);
                                g.AddColumn(u"HISTORICO_CORRESPONDENTE"_s, u"Descrição Extrato"_s, 200);
                                g.AddColumn(u"CODIGO_HISTORICO_BANCARIO"_s, u"Histórico Crédito"_s, 90);
                                g.AddColumn(u"DESC_HIST_CRE"_s, u"Descrição"_s, 150);
                                g.AddColumn(u"CODIGO_HISTORICO_BANCARIO_DEB"_s, u"Histórico Débito"_s, 90);
                                g.AddColumn(u"DESC_HIST_DEB"_s, u"Descrição"_s, 150);
                                g.LayoutChanged();
                            })
                            .Stretch(1)}));
    DBGrid3->OnDblClick = [this](QObject*) { b_modifica->Click(); };
    UI_MENU(PopupMenuExtrato, DBGrid3,
            {
                UI_MENU_ENTRY(MenuItem1, u"&Adiciona"_s, u"Ins"_s).Clicks(b_adiciona),
                UI_MENU_ENTRY(MenuItem2, u"&Modifica"_s, u"Return"_s).Clicks(b_modifica),
                UI_MENU_ENTRY(MenuItem3, u"&Exclui"_s, u"Ctrl+Del"_s).Clicks(b_exclui),
            });
    DBGrid3->SetPopupMenu(PopupMenuExtrato);
    b_adiciona->OnClick = [this](QObject* s) { b_adicionaClick(s); };
    b_modifica->OnClick = [this](QObject* s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](QObject* s) { b_excluiClick(s); };

    TabProdutosFinanceiros =
        new TTabSheet(PageControl1, u"TabProdutosFinanceiros"_s, u"Produtos Financeiros"_s);
    ui::Lay(TabProdutosFinanceiros, ui::Column({6, 6, 6, 6}, 6,
                                               {botoes({{&SpeedButton2, {u"SpeedButton2", u"Adiciona"}},
                                                        {&SpeedButton4, {u"SpeedButton4", u"Exclui"}}}),
                                                UI_MAKE(cxGridProdutosFinanceiros)
                                                    .Set([this, grade](TDBGrid& g) {
                                                        grade(g, DS_ProdutoFinanceiro);
                                                        g.AddColumn(u"ID_PRODUTO_FINANCEIRO"_s, u"Código"_s,
                                                                    70);
                                                        g.AddColumn(u"DESCRICAO"_s, u"Descrição"_s, 380);
                                                        g.LayoutChanged();
                                                    })
                                                    .Stretch(1)}));
    SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
    SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
}

double TF_Banco_Detalhe::CodigoBanco() const
{
    return DS_Banco && DS_Banco->DataSet() ? DS_Banco->DataSet()->FieldByName(u"CODIGO_BANCO"_s).AsFloat()
                                           : 0;
}

void TF_Banco_Detalhe::ReabreListas()
{
    for (db::TQuery* q : {Q_TipoCodBar, Q_HistConcBanco, Q_ProdutoFinanceiro}) {
        q->Close();
        q->ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(CodigoBanco());
        q->Open();
    }
}

void TF_Banco_Detalhe::GravaAntesDaLista()
{
    if (!MainTable) return;
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) Grava();
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
}

void TF_Banco_Detalhe::bt_AdicionaTpCodBarClick(QObject*)
{
    GravaAntesDaLista();
    if (bt_AdicionaTpCodBar->isEnabled()) F_TipoCodBar->NovoRegistro(*Q_TipoCodBar);
}

void TF_Banco_Detalhe::bt_ModificaTpCodBarClick(QObject*)
{
    GravaAntesDaLista();
    if (bt_ModificaTpCodBar->isEnabled() && !Q_TipoCodBar->IsEmpty())
        F_TipoCodBar->AlteraRegistro(*Q_TipoCodBar);
}

void TF_Banco_Detalhe::bt_ExcluirTpCodBarClick(QObject*)
{
    if (!bt_ExcluirTpCodBar->isEnabled()) return;
    if (Q_TipoCodBar->IsEmpty()) {
        MessageDlgCaption(u".:: Advertência ::."_s,
                          u"Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!"_s, mtWarning,
                          {mbOK});
        Abort();
    }
    const double tipo = Q_TipoCodBar->FieldByName(u"ID_TIPO_CODBAR"_s).AsFloat();
    std::unique_ptr<db::TQuery> conta = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG# 3467*/ COUNT(*) QTDE FROM NIMBO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR)")});
    conta->ParamByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(tipo);
    conta->Open();
    if (conta->Fields(0).AsInteger() > 0) {
        if (MessageDlgCaption(
                u".:: Confirmação ::."_s,
                u"Existem registros de campos para esse tipo de CodBar.\rDeseja excluir eles para poder "
                "continuar?"_s,
                mtConfirmation, {mbYes, mbNo}) != mrYes)
            Abort();
        std::unique_ptr<db::TQuery> apaga =
            NovaConsulta(QStringList{QStringLiteral(R"( DELETE NIMBO_FIN.CONFIG_BOLETO
  WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR)")});
        apaga->ParamByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(tipo);
        apaga->ExecSQL();
    }
    F_TipoCodBar->ExcluiRegistro(*Q_TipoCodBar);
    if (MainTable && MainTable->State() == db::dsBrowse) MainTable->Edit();
}

void TF_Banco_Detalhe::b_copiaTpCodBarClick(QObject*)
{
    if (Q_TipoCodBar->IsEmpty()) {
        MessageDlgCaption(u".:: Advertência ::."_s,
                          u"Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!"_s, mtWarning,
                          {mbOK});
        return;
    }
    const QVariant atual = Q_TipoCodBar->FieldByName(u"ID_TIPO_CODBAR"_s).Value();
    F_Copia_Config_Boleto = Create<TF_Copia_Config_Boleto>(this);
    struct Libera
    {
        ~Libera() { FreeAndNil(F_Copia_Config_Boleto); }
    } libera;
    F_Copia_Config_Boleto->codigoBancoOrigem = CodigoBanco();
    F_Copia_Config_Boleto->idTipoCodBarOrigem = atual.toDouble();
    db::TDataSet& banco = *DS_Banco->DataSet();
    F_Copia_Config_Boleto->L_BancoOrigem->SetCaption(banco.FieldByName(u"CODIGO_BANCO"_s).AsString() +
                                                     u" - "_s + banco.FieldByName(u"NOME"_s).AsString());
    F_Copia_Config_Boleto->L_TipoCodBarOrigem->SetCaption(
        Q_TipoCodBar->FieldByName(u"ID_TIPO_CODBAR"_s).AsString() + u" - "_s +
        Q_TipoCodBar->FieldByName(u"DESCRICAO"_s).AsString());
    F_Copia_Config_Boleto->ShowModal();
    Q_TipoCodBar->Close();
    Q_TipoCodBar->Open();
    Q_TipoCodBar->Locate(u"ID_TIPO_CODBAR"_s, atual);
}

bool TF_Banco_Detalhe::ExisteOutroTipoCodBarPadrao(double codigoBanco, double idTipoCodBar)
{
    std::unique_ptr<db::TQuery> q =
        NovaConsulta(QStringList{QStringLiteral(R"(SELECT /*PRG# 3467*/ COUNT(*) QTDE
  FROM NIMBO_FIN.TIPO_CODBAR
 WHERE CODIGO_BANCO = :CODIGO_BANCO
   AND ID_TIPO_CODBAR <> :ID_TIPO_CODBAR
   AND CODIGO_BARRA_PADRAO = 1)")});
    q->ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(codigoBanco);
    q->ParamByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(idTipoCodBar);
    q->Open();
    return q->Fields(0).AsInteger() > 0;
}

void TF_Banco_Detalhe::Q_TipoCodBarAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_TIPO_CODBAR"_s));
    DataSet.FieldByName(u"CODIGO_BANCO"_s).SetAsFloat(CodigoBanco());
    DataSet.FieldByName(u"CODIGO_BARRA_PADRAO"_s).SetAsInteger(0);
}

void TF_Banco_Detalhe::Q_TipoCodBarBeforePost(db::TDataSet& DataSet)
{
    if (!F_TipoCodBar || !F_TipoCodBar->Chk_Padrao->Checked()) return;
    if (ExisteOutroTipoCodBarPadrao(DataSet.FieldByName(u"CODIGO_BANCO"_s).AsFloat(),
                                    DataSet.FieldByName(u"ID_TIPO_CODBAR"_s).AsFloat())) {
        MessageDlgCaption(
            u".:: Informação ::."_s,
            u"Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco."_s,
            mtInformation, {mbOK});
        Abort();
    }
    DataSet.FieldByName(u"CODIGO_BARRA_PADRAO"_s).SetAsInteger(1);
}

void TF_Banco_Detalhe::b_adicionaClick(QObject*)
{
    GravaAntesDaLista();
    F_Banco_Detalhe_Extrato_Bancario->NovoRegistro(*Q_HistConcBanco);
}

void TF_Banco_Detalhe::b_modificaClick(QObject*)
{
    GravaAntesDaLista();
    if (!Q_HistConcBanco->IsEmpty()) F_Banco_Detalhe_Extrato_Bancario->AlteraRegistro(*Q_HistConcBanco);
}

void TF_Banco_Detalhe::b_excluiClick(QObject*)
{
    GravaAntesDaLista();
    if (!Q_HistConcBanco->IsEmpty()) F_Banco_Detalhe_Extrato_Bancario->ExcluiRegistro(*Q_HistConcBanco);
}

void TF_Banco_Detalhe::Q_HistConcBancoAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(u"ID_HISTOR_CONCILIACAO_EXTRATO"_s)
        .SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_HISTOR_CONCILIACAO_EXTRATO"_s));
    DataSet.FieldByName(u"CODIGO_BANCO"_s).SetAsFloat(CodigoBanco());
    DataSet.FieldByName(u"ATUALIZA_EXTRATO"_s).SetAsInteger(1);
    DataSet.FieldByName(u"FORMA_BUSCA_HIST_BANCARIO"_s).SetAsInteger(0);
}

void TF_Banco_Detalhe::Q_HistConcBancoBeforePost(db::TDataSet& DataSet)
{
    if (DataSet.FieldByName(u"HISTORICO_CORRESPONDENTE"_s).AsString().trimmed().isEmpty()) {
        MessageDlg(u"Campo descrição precisa ser preenchido."_s, mtInformation, {mbOK});
        Abort();
    }
}

void TF_Banco_Detalhe::SpeedButton2Click(QObject*)
{
    GravaAntesDaLista();
    const QVariant produto = F_PesquisaGlobal5->Open(
        QStringLiteral(R"(SELECT /*PRG# 3467*/ P.ID_PRODUTO_FINANCEIRO "Código", P.DESCRICAO "Descrição"
  FROM NIMBO_FIN.PRODUTO_FINANCEIRO P
 WHERE NOT EXISTS (SELECT 1
                     FROM NIMBO_FIN.BANCO_PRODUTO_FINANCEIRO B
                    WHERE B.ID_PRODUTO_FINANCEIRO = P.ID_PRODUTO_FINANCEIRO
                      AND B.CODIGO_BANCO = :CODIGO_BANCO))"),
        1, 2, 2, pgWordSearch, QString(), {{u"CODIGO_BANCO"_s, CodigoBanco()}});
    if (produto.isNull() || produto.toString().isEmpty()) return;
    Q_ProdutoFinanceiro->Append();
    try {
        Q_ProdutoFinanceiro->FieldByName(u"ID_PRODUTO_FINANCEIRO"_s).SetAsFloat(produto.toDouble());
        Q_ProdutoFinanceiro->FieldByName(u"DESCRICAO"_s)
            .SetValue(BuscaCampo(u"NIMBO_FIN.PRODUTO_FINANCEIRO"_s, u"DESCRICAO"_s,
                                 u"ID_PRODUTO_FINANCEIRO"_s, QString(), produto.toDouble()));
        Q_ProdutoFinanceiro->Post();
    } catch (...) {
        if (Q_ProdutoFinanceiro->State() == db::dsInsert) Q_ProdutoFinanceiro->Cancel();
        throw;
    }
}

void TF_Banco_Detalhe::SpeedButton4Click(QObject*)
{
    if (MainTable && MainTable->State() == db::dsBrowse) MainTable->Edit();
    if (Q_ProdutoFinanceiro->IsEmpty()) return;
    if (MessageDlg(u"Deseja excluir o registro ?"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    Q_ProdutoFinanceiro->Delete();
}
