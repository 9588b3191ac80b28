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
