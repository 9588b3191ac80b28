#include "src/banking/U_Banco_Detalhe.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Types.h"
#include "src/banking/U_Banco.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/data/FuncoesBanco.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

namespace {

template <class T>
T* rotulado(QGridLayout* g, int linha, int coluna, TLabel*& rotulo, const QString& nomeRotulo,
            const QString& texto, T* controle)
{
    rotulo = new TLabel(g->parentWidget(), nomeRotulo, texto);
    g->addWidget(rotulo, linha, coluna);
    g->addWidget(controle, linha, coluna + 1);
    return controle;
}

TDBEdit* edita(QWidget* pai, const QString& nome, db::TDataSource* fonte, const QString& coluna, int largura,
               int tamanho = 0)
{
    auto* e = new TDBEdit(pai, nome);
    e->SetDataSource(fonte);
    e->SetDataField(coluna);
    if (largura > 0) e->setFixedWidth(largura);
    if (tamanho > 0) e->SetMaxLength(tamanho);
    return e;
}

} // namespace

TF_Banco_Detalhe::TF_Banco_Detalhe(TComponent* owner) : TF_DetailGrid2(owner)
{
    if (auto* lista = dynamic_cast<TF_Banco*>(owner)) DS_Banco = lista->DS_Banco;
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
    QWidget* area = ClientArea;
    db::TDataSource* ds = DS_Banco;

    auto* topo = new QGridLayout();
    auto* ident = new QWidget(area);
    ident->setObjectName(u"pnlIdentificacao"_s);
    ident->setLayout(topo);
    DBEdit1 = rotulado(topo, 0, 0, Label1, u"Label1"_s, u"&Código"_s,
                       edita(ident, u"DBEdit1"_s, ds, u"CODIGO_BANCO"_s, 60, 3));
    DBEdit2 = rotulado(topo, 0, 2, Label2, u"Label2"_s, u"&Nome"_s,
                       edita(ident, u"DBEdit2"_s, ds, u"NOME"_s, 0, 60));
    DBEdit3 = rotulado(topo, 1, 0, Label3, u"Label3"_s, u"&Home Page"_s,
                       edita(ident, u"DBEdit3"_s, ds, u"HOME_PAGE"_s, 0, 100));
    topo->removeWidget(DBEdit3);
    topo->addWidget(DBEdit3, 1, 1, 1, 3);
    DBEdit4 = rotulado(topo, 2, 0, Label4, u"Label4"_s, u"Código &ISPB"_s,
                       edita(ident, u"DBEdit4"_s, ds, u"CODIGO_ISPB"_s, 90, 8));
    DBCheckBox1 = new TDBCheckBox(ident, u"DBCheckBox1"_s, u"Banco C&orrespondente"_s);
    DBCheckBox1->SetDataSource(ds);
    DBCheckBox1->SetDataField(u"BANCO_CORRESPONDENTE"_s);
    DBCheckBox1->ValueChecked = u"1"_s;
    DBCheckBox1->ValueUnchecked = u"0"_s;
    topo->addWidget(DBCheckBox1, 2, 2, 1, 2);
    topo->setColumnStretch(3, 1);
    Label1->SetFocusControl(DBEdit1);
    Label2->SetFocusControl(DBEdit2);
    Label3->SetFocusControl(DBEdit3);
    Label4->SetFocusControl(DBEdit4);

    PageControl1 = new TPageControl(area, u"PageControl1"_s);

    TabPagamentoEletronico =
        new TTabSheet(PageControl1, u"TabPagamentoEletronico"_s, u"Pagamento Eletrônico"_s);
    {
        QWidget* p = TabPagamentoEletronico;
        auto* g = new QGridLayout(p);
        DBEdit5 = rotulado(g, 0, 0, Label5, u"Label5"_s, u"Gera Remessa"_s,
                           edita(p, u"DBEdit5"_s, ds, u"REMESSA_PAGAMENTO_ELETRONICO"_s, 0, 60));
        DBEdit6 = rotulado(g, 1, 0, Label6, u"Label6"_s, u"Processa Retorno"_s,
                           edita(p, u"DBEdit6"_s, ds, u"RETORNO_PAGAMENTO_ELETRONICO"_s, 0, 60));
        DBComboBox1 = new TDBComboBox(p, u"DBComboBox1"_s, csDropDownList);
        DBComboBox1->SetItems({u"CNAB 240"_s, u"CNAB 320"_s, u"CNAB 400"_s, u"CNAB 500"_s, u"CNAB 600"_s});
        DBComboBox1->SetDataSource(ds);
        DBComboBox1->SetDataField(u"LEIAUTE_PAGFOR"_s);
        DBComboBox1->setFixedWidth(120);
        rotulado(g, 2, 0, Label7, u"Label7"_s, u"Leiaute"_s, DBComboBox1);
        DBEdit7 = rotulado(g, 3, 0, Label8, u"Label8"_s, u"Versão Leiaute Arquivo"_s,
                           edita(p, u"DBEdit7"_s, ds, u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s, 60, 3));
        DBEdit8 = rotulado(g, 4, 0, Label9, u"Label9"_s, u"Densidade Gravação"_s,
                           edita(p, u"DBEdit8"_s, ds, u"DENSIDADE_GRAVACAO_PAGFOR"_s, 70, 5));
        DBEdit9 = rotulado(g, 5, 0, Label10, u"Label10"_s, u"Número Inícial Remessa"_s,
                           edita(p, u"DBEdit9"_s, ds, u"NUMERO_INICIAL_REMESSA_PAGFOR"_s, 70, 5));
        for (TDBEdit* e : {DBEdit7, DBEdit8, DBEdit9})
            g->setAlignment(e, Qt::AlignLeft);
        g->setAlignment(DBComboBox1, Qt::AlignLeft);
        g->setColumnStretch(1, 1);
        g->setRowStretch(6, 1);
    }

    TabCheque = new TTabSheet(PageControl1, u"TabCheque"_s, u"Cheque"_s);
    {
        QWidget* p = TabCheque;
        auto* v = new QVBoxLayout(p);
        auto* g = new QGridLayout();
        DBEdit10 = rotulado(g, 0, 0, Label11, u"Label11"_s, u"Qtd. Linhas"_s,
                            edita(p, u"DBEdit10"_s, ds, u"QUANTIDADE_LINHAS"_s, 60));
        DBEdit11 = rotulado(g, 0, 2, Label12, u"Label12"_s, u"Largura"_s,
                            edita(p, u"DBEdit11"_s, ds, u"LARGURA"_s, 60));
        DBEdit12 = rotulado(g, 1, 0, Label13, u"Label13"_s, u"Dígito Impressora"_s,
                            edita(p, u"DBEdit12"_s, ds, u"DIGITO_IMPRESSORA_CHEQUE"_s, 60));
        DBEdit13 = rotulado(g, 1, 2, Label14, u"Label14"_s, u"Cheques por Folha"_s,
                            edita(p, u"DBEdit13"_s, ds, u"QUANTIDADE_CHEQUES"_s, 60));
        DBCheckBox2 = new TDBCheckBox(p, u"DBCheckBox2"_s, u"Impressão em Oitavos"_s);
        DBCheckBox2->SetDataSource(ds);
        DBCheckBox2->SetDataField(u"IMPRESSAO_OITAVOS"_s);
        DBCheckBox2->ValueChecked = u"1"_s;
        DBCheckBox2->ValueUnchecked = u"0"_s;
        g->addWidget(DBCheckBox2, 0, 4);
        g->setColumnStretch(5, 1);
        v->addLayout(g);

        // The cheque as it lies on the form: each button sits where its item is printed.
        pnlCheque = new TPanel(p, u"pnlCheque"_s);
        pnlCheque->setMinimumHeight(170);
        pnlCheque->setStyleSheet(u"#pnlCheque { background: #f3f0e2; border: 1px solid #9a9378; }"_s);
        auto* c = new QGridLayout(pnlCheque);
        b_valor = new TSpeedButton(pnlCheque, u"b_valor"_s, u"&R$ 1.234,78"_s);
        b_extenso1 =
            new TSpeedButton(pnlCheque, u"b_extenso1"_s,
                             u"Um mil, duzentos e trinta e quatro reais e setenta e oito centavos"_s);
        b_extenso2 =
            new TSpeedButton(pnlCheque, u"b_extenso2"_s, u"(continuação do extenso) ***************"_s);
        b_nominal = new TSpeedButton(pnlCheque, u"b_nominal"_s, u"No&me da Empresa"_s);
        b_cidade = new TSpeedButton(pnlCheque, u"b_cidade"_s, u"C&idade, Dia de Mês "_s);
        b_ano = new TSpeedButton(pnlCheque, u"b_ano"_s, u"&Ano"_s);
        btVencimento = new TSpeedButton(pnlCheque, u"btVencimento"_s, u"&Vencimento"_s);
        b_extenso1->SetHint(u"Primeira linha do valor por extenso"_s);
        b_extenso2->SetHint(u"Segunda linha do valor por extenso"_s);
        c->addWidget(b_valor, 0, 3, Qt::AlignRight);
        c->addWidget(b_extenso1, 1, 0, 1, 4, Qt::AlignLeft);
        c->addWidget(b_extenso2, 2, 0, 1, 4, Qt::AlignLeft);
        c->addWidget(b_nominal, 3, 0, 1, 3, Qt::AlignLeft);
        c->addWidget(b_cidade, 4, 1, Qt::AlignRight);
        c->addWidget(b_ano, 4, 2, Qt::AlignLeft);
        c->addWidget(btVencimento, 5, 0, Qt::AlignLeft);
        c->setColumnStretch(0, 1);
        c->setColumnStretch(1, 1);
        v->addWidget(pnlCheque);

        GroupBox1 = new TGroupBox(p, u"GroupBox1"_s, u"Colunas do 2º e do 3º Cheque da Folha"_s);
        auto* k = new QGridLayout(GroupBox1);
        const QString itens[] = {u"VALOR"_s, u"EXTENSO1"_s, u"EXTENSO2"_s, u"NOMINAL"_s, u"DATA"_s, u"ANO"_s};
        const QString titulos[] = {u"Valor"_s,   u"Extenso 1"_s, u"Extenso 2"_s,
                                   u"Nominal"_s, u"Data"_s,      u"Ano"_s};
        k->addWidget(new TLabel(GroupBox1, u"Label15"_s, u"2º Cheque"_s), 1, 0);
        k->addWidget(new TLabel(GroupBox1, u"Label16"_s, u"3º Cheque"_s), 2, 0);
        for (int i = 0; i < 6; ++i) {
            k->addWidget(new TLabel(GroupBox1, u"LabelColuna"_s + itens[i], titulos[i]), 0, i + 1);
            for (int cheque = 2; cheque <= 3; ++cheque) {
                const QString coluna = u"COLUNA_"_s + itens[i] + u"_CHEQUE"_s + QString::number(cheque);
                k->addWidget(edita(GroupBox1, u"DBEdit_"_s + coluna, ds, coluna, 60), cheque - 1, i + 1);
            }
        }
        k->setColumnStretch(7, 1);
        v->addWidget(GroupBox1);
        v->addStretch(1);
    }

    auto* l = new QVBoxLayout(area);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(ident);
    l->addWidget(PageControl1, 1);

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
