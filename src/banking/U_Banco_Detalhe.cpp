#include "src/banking/U_Banco_Detalhe.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Types.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/data/FuncoesBanco.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

TF_Banco_Detalhe::TF_Banco_Detalhe(TComponent* owner, db::TDataSource* dsBanco)
    : TF_DetailGrid2(owner), DS_Banco(dsBanco)
{
    build();
    OnCreate = [this](QObject* s) { FormCreate(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnDestroy = [this](QObject* s) { FormDestroy(s); };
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
        ui::At(1, 0, ui::Make(Label15, u"Label15"_s, u"2º Cheque"_s)),
        ui::At(2, 0, ui::Make(Label16, u"Label16"_s, u"3º Cheque"_s)),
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
                ui::Make(pnlIdentificacao, u"pnlIdentificacao"_s)
                    .Holds(ui::Grid(
                               {
                                   ui::At(0, 0, ui::Make(Label1, u"Label1"_s, u"&Código"_s)),
                                   ui::At(0, 1,
                                          ui::Make(DBEdit1, u"DBEdit1"_s)
                                              .Width(60)
                                              .Set([](TDBEdit& e) { e.SetMaxLength(3); })
                                              .Data(ds, u"CODIGO_BANCO"_s)
                                              .LabelledBy(Label1)),
                                   ui::At(0, 2, ui::Make(Label2, u"Label2"_s, u"&Nome"_s)),
                                   ui::At(0, 3,
                                          ui::Make(DBEdit2, u"DBEdit2"_s)
                                              .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                              .Data(ds, u"NOME"_s)
                                              .LabelledBy(Label2)),
                                   ui::At(1, 0, ui::Make(Label3, u"Label3"_s, u"&Home Page"_s)),
                                   ui::At(1, 1, 1, 3,
                                          ui::Make(DBEdit3, u"DBEdit3"_s)
                                              .Set([](TDBEdit& e) { e.SetMaxLength(100); })
                                              .Data(ds, u"HOME_PAGE"_s)
                                              .LabelledBy(Label3)),
                                   ui::At(2, 0, ui::Make(Label4, u"Label4"_s, u"Código &ISPB"_s)),
                                   ui::At(2, 1,
                                          ui::Make(DBEdit4, u"DBEdit4"_s)
                                              .Width(90)
                                              .Set([](TDBEdit& e) { e.SetMaxLength(8); })
                                              .Data(ds, u"CODIGO_ISPB"_s)
                                              .LabelledBy(Label4)),
                                   ui::At(2, 2, 1, 2,
                                          ui::Make(DBCheckBox1, u"DBCheckBox1"_s, u"Banco C&orrespondente"_s)
                                              .Values(u"1"_s, u"0"_s)
                                              .Data(ds, u"BANCO_CORRESPONDENTE"_s)),
                               })
                               .ColumnStretch(3, 1)),
                ui::Make(PageControl1, u"PageControl1"_s)
                    .Stretch(1)
                    .Owns({
                        ui::Make(TabPagamentoEletronico, u"TabPagamentoEletronico"_s,
                                 u"Pagamento Eletrônico"_s)
                            .Holds(
                                ui::Grid(
                                    {
                                        ui::At(0, 0, ui::Make(Label5, u"Label5"_s, u"Gera Remessa"_s)),
                                        ui::At(0, 1,
                                               ui::Make(DBEdit5, u"DBEdit5"_s)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                                   .Data(ds, u"REMESSA_PAGAMENTO_ELETRONICO"_s)),
                                        ui::At(1, 0, ui::Make(Label6, u"Label6"_s, u"Processa Retorno"_s)),
                                        ui::At(1, 1,
                                               ui::Make(DBEdit6, u"DBEdit6"_s)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                                   .Data(ds, u"RETORNO_PAGAMENTO_ELETRONICO"_s)),
                                        ui::At(2, 0, ui::Make(Label7, u"Label7"_s, u"Leiaute"_s)),
                                        ui::At(2, 1,
                                               ui::Make(DBComboBox1, u"DBComboBox1"_s, csDropDownList)
                                                   .Width(120)
                                                   .Align(esquerda)
                                                   .Set([](TDBComboBox& c) {
                                                       c.SetItems({u"CNAB 240"_s, u"CNAB 320"_s,
                                                                   u"CNAB 400"_s, u"CNAB 500"_s,
                                                                   u"CNAB 600"_s});
                                                   })
                                                   .Data(ds, u"LEIAUTE_PAGFOR"_s)),
                                        ui::At(3, 0,
                                               ui::Make(Label8, u"Label8"_s, u"Versão Leiaute Arquivo"_s)),
                                        ui::At(3, 1,
                                               ui::Make(DBEdit7, u"DBEdit7"_s)
                                                   .Width(60)
                                                   .Align(esquerda)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(3); })
                                                   .Data(ds, u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s)),
                                        ui::At(4, 0, ui::Make(Label9, u"Label9"_s, u"Densidade Gravação"_s)),
                                        ui::At(4, 1,
                                               ui::Make(DBEdit8, u"DBEdit8"_s)
                                                   .Width(70)
                                                   .Align(esquerda)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(5); })
                                                   .Data(ds, u"DENSIDADE_GRAVACAO_PAGFOR"_s)),
                                        ui::At(5, 0,
                                               ui::Make(Label10, u"Label10"_s, u"Número Inícial Remessa"_s)),
                                        ui::At(5, 1,
                                               ui::Make(DBEdit9, u"DBEdit9"_s)
                                                   .Width(70)
                                                   .Align(esquerda)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(5); })
                                                   .Data(ds, u"NUMERO_INICIAL_REMESSA_PAGFOR"_s)),
                                    })
                                    .ColumnStretch(1, 1)
                                    .RowStretch(6, 1)),
                        ui::Make(TabCheque, u"TabCheque"_s, u"Cheque"_s)
                            .Holds(ui::Column({
                                ui::Grid(
                                    {
                                        ui::At(0, 0, ui::Make(Label11, u"Label11"_s, u"Qtd. Linhas"_s)),
                                        ui::At(0, 1,
                                               ui::Make(DBEdit10, u"DBEdit10"_s)
                                                   .Width(60)
                                                   .Data(ds, u"QUANTIDADE_LINHAS"_s)),
                                        ui::At(0, 2, ui::Make(Label12, u"Label12"_s, u"Largura"_s)),
                                        ui::At(0, 3,
                                               ui::Make(DBEdit11, u"DBEdit11"_s)
                                                   .Width(60)
                                                   .Data(ds, u"LARGURA"_s)),
                                        ui::At(1, 0, ui::Make(Label13, u"Label13"_s, u"Dígito Impressora"_s)),
                                        ui::At(1, 1,
                                               ui::Make(DBEdit12, u"DBEdit12"_s)
                                                   .Width(60)
                                                   .Data(ds, u"DIGITO_IMPRESSORA_CHEQUE"_s)),
                                        ui::At(1, 2, ui::Make(Label14, u"Label14"_s, u"Cheques por Folha"_s)),
                                        ui::At(1, 3,
                                               ui::Make(DBEdit13, u"DBEdit13"_s)
                                                   .Width(60)
                                                   .Data(ds, u"QUANTIDADE_CHEQUES"_s)),
                                        ui::At(0, 4,
                                               ui::Make(DBCheckBox2, u"DBCheckBox2"_s,
                                                        u"Impressão em Oitavos"_s)
                                                   .Values(u"1"_s, u"0"_s)
                                                   .Data(ds, u"IMPRESSAO_OITAVOS"_s)),
                                    })
                                    .ColumnStretch(5, 1),
                                // The cheque as it lies on the form: each button sits where its item is
                                // printed.
                                ui::Make(pnlCheque, u"pnlCheque"_s)
                                    .Set([](TPanel& p) {
                                        p.setMinimumHeight(170);
                                        p.setStyleSheet(
                                            u"#pnlCheque { background: #f3f0e2; border: 1px solid #9a9378; }"_s);
                                    })
                                    .Holds(
                                        ui::Grid(
                                            {
                                                ui::At(0, 3,
                                                       ui::Make(b_valor, u"b_valor"_s, u"&R$ 1.234,78"_s)
                                                           .Align(Qt::AlignRight)),
                                                ui::At(
                                                    1,
                                                    0,
                                                    1,
                                                    4,
                                                    ui::Make(
                                                        b_extenso1, u"b_extenso1"_s,
                                                        u"Um mil, duzentos e trinta e quatro reais e setenta e oito centavos"_s)
                                                        .Hint(u"Primeira linha do valor por extenso"_s)
                                                        .Align(esquerda)),
                                                ui::At(2, 0, 1, 4,
                                                       ui::Make(b_extenso2, u"b_extenso2"_s,
                                                                u"(continuação do extenso) ***************"_s)
                                                           .Hint(u"Segunda linha do valor por extenso"_s)
                                                           .Align(esquerda)),
                                                ui::At(3, 0, 1, 3,
                                                       ui::Make(b_nominal, u"b_nominal"_s,
                                                                u"No&me da Empresa"_s)
                                                           .Align(esquerda)),
                                                ui::At(4, 1,
                                                       ui::Make(b_cidade, u"b_cidade"_s,
                                                                u"C&idade, Dia de Mês "_s)
                                                           .Align(Qt::AlignRight)),
                                                ui::At(4, 2,
                                                       ui::Make(b_ano, u"b_ano"_s, u"&Ano"_s)
                                                           .Align(esquerda)),
                                                ui::At(5, 0,
                                                       ui::Make(btVencimento, u"btVencimento"_s,
                                                                u"&Vencimento"_s)
                                                           .Align(esquerda)),
                                            })
                                            .ColumnStretch(0, 1)
                                            .ColumnStretch(1, 1)),
                                ui::Make(GroupBox1, u"GroupBox1"_s,
                                         u"Colunas do 2º e do 3º Cheque da Folha"_s)
                                    .Holds(std::move(colunas).ColumnStretch(7, 1)),
                                ui::Stretch(),
                            })),
                    }),
            }));

    DBEdit1->OnExit = [this](QObject* s) { DBEdit1Exit(s); };
    DBEdit4->OnKeyPress = [this](QObject* s, QChar& k) { DBEdit4KeyPress(s, k); };
    b_valor->OnClick = [this](QObject* s) { b_valorClick(s); };
    b_extenso1->OnClick = [this](QObject* s) { b_extenso1Click(s); };
    b_extenso2->OnClick = [this](QObject* s) { b_extenso2Click(s); };
    b_nominal->OnClick = [this](QObject* s) { b_nominalClick(s); };
    b_cidade->OnClick = [this](QObject* s) { b_cidadeClick(s); };
    b_ano->OnClick = [this](QObject* s) { b_anoClick(s); };
    btVencimento->OnClick = [this](QObject* s) { btVencimentoClick(s); };
}

void TF_Banco_Detalhe::FormCreate(QObject* Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormCreate(Sender);
}

void TF_Banco_Detalhe::FormDestroy(QObject*)
{
    if (F_Banco_Detalhe == this) F_Banco_Detalhe = nullptr;
}

void TF_Banco_Detalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    PageControl1->SetActivePage(TabPagamentoEletronico);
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
