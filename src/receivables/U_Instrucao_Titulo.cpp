#include "src/receivables/U_Instrucao_Titulo.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/TextoSQL.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/U_Instrucao_Titulo_Detalhe.h"

#include <QButtonGroup>

#include <algorithm>
#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Instrucao_Titulo* F_Instrucao_Titulo = nullptr;

namespace {

// Key lists of NIMBO.CLAUSULA_IN: the titles found by search-and-add, and in returns mode the
// titles that received an instruction.
constexpr int kChavePesquisaIncluir = 0;
constexpr int kChaveDevolucao = 5;
// The most keys one IN list of the server takes.
constexpr int kChavesPorLista = 1000;

const QString kNenhum = u"< Nenhum >"_s;
const QString kMarcadorOrdemTitulo = u"/* Clausula ORDER BY T */"_s;

const QString kColunasTitulo = uR"(T.SEQUENCIAL_TITULO_RECEBER "Chave", T.NUMERO_TITULO "Numero",
       T.CODIGO_EMPRESA "Codigo Empresa", T.CODIGO_ESPECIE "Especie", T.DESCRICAO_TITULO "Favorecido",
       T.DATA_VENCIMENTO "Vencimento", T.VALOR "Valor", T.CODIGO_CLIENTE "Codigo Cliente",
       T.DATA_EMISSAO "Data Emissão", T.ORIGEM "Origem", T.CODIGO_BANCO "Codigo Banco", T.ABATIMENTO,
       T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO "Borderô",
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO)"_s;

const QString kTitulos = u"SELECT "_s + kColunasTitulo + uR"(
  FROM NIMBO_FIN.V_Titulo_Receber T
 WHERE T.DATA_BAIXA IS NULL
   AND (T.CODIGO_EMPRESA = :empresa OR :empresa = 0)
   AND (T.CODIGO_EMPRESA_LOCAL = :codigo_empresa_local OR :codigo_empresa_local = 0))"_s;

const QString kPastasFechadas =
    uR"(SELECT DISTINCT T.SEQUENCIAL_TITULO_RECEBER "Chave", T.NUMERO_TITULO "Numero",
       T.CODIGO_EMPRESA "Codigo Empresa", E.CODIGO_ESPECIE "Especie",
       SUBSTR(D.DESCRICAO, 1, 40) "Favorecido", T.DATA_VENCIMENTO "Vencimento", T.VALOR "Valor",
       T.CODIGO_CLIENTE "Codigo Cliente", T.DATA_EMISSAO "Data Emissão", T.ORIGEM "Origem",
       T.CODIGO_BANCO "Codigo Banco", T.ABATIMENTO, T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO "Borderô",
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO
  FROM NIMBO_FIN.Titulo_Receber T, NIMBO_FIN.Relacionamento_Titulo_Receber R, NIMBO_VEN.Item_Romaneio IR,
       NIMBO_VEN.Romaneio RO, NIMBO_FIN.ESPECIE_TITULO E, NIMBO_FIN.ESPECIE_COBRANCA EC,
       NIMBO_FIN.DESCRICAO_TITULO_RECEBER D
 WHERE T.DATA_BAIXA IS NULL
   AND (T.CODIGO_EMPRESA = :empresa OR :empresa = 0)
   AND (T.CODIGO_EMPRESA_LOCAL = :codigo_empresa_local OR :codigo_empresa_local = 0)
   AND R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND IR.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO
   AND RO.SEQUENCIAL_ROMANEIO = IR.SEQUENCIAL_ROMANEIO
   AND RO.DATA_BAIXA IS NOT NULL
   AND E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
   AND E.REMESSA_BANCARIA = 1
   AND EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
   AND EC.TIPO = 'CO'
   AND D.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND NOT EXISTS (SELECT 1
                     FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.INSTRUCAO_COBRANCA C
                    WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                      AND C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA
                      AND C.GERA_REMESSA = 1))"_s;

db::TQuery* novaQuery(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(nome);
    q->DatabaseName = u"Data_Base"_s;
    q->SetSQLText(sql);
    return q;
}

// A code typed into a box: its number, or none when it is no whole number.
std::optional<double> codigoDigitado(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return double(n);
}

// A complement as a number: the workstation's separators ("1.234,56"); 0 when it is none.
double numeroDoComplemento(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

QString textoPermissao(const QString& descricao)
{
    return u"Operação não permitida! Usuário: \""_s + UsuarioBanco() +
           u"\", não tem permissão na instrução de cobrança: \""_s + descricao +
           u"\".  Por favor, verifique"_s;
}

void aviso(const QString& texto, TMsgDlgType tipo)
{
    MessageDlgCaption(u".:: Atenção ::."_s, texto, tipo, {mbOK});
}

} // namespace

// ---- TContaCorrente ----

void TContaCorrente::carregaDados(double sequencial)
{
    limpaDados();
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME, A.CODIGO_AGENCIA,
       A.NOME NOME_AGENCIA, B.CODIGO_BANCO, B.NOME NOME_BANCO
  FROM NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.AGENCIA A, NIMBO_FIN.BANCO B
 WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
   AND B.CODIGO_BANCO = A.CODIGO_BANCO
   AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL)"_s);
    q->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(sequencial);
    q->Open();
    if (q->IsEmpty()) return;
    sequencialContaCorrente = q->FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).AsFloat();
    numeroContaTexto = q->FieldByName(u"NUMERO_CONTA"_s).AsString();
    numeroConta = numeroContaTexto.trimmed().toDouble();
    descricaoConta = q->FieldByName(u"NOME"_s).AsString();
    codigoAgencia = q->FieldByName(u"CODIGO_AGENCIA"_s).AsString();
    nomeAgencia = q->FieldByName(u"NOME_AGENCIA"_s).AsString();
    codigoBanco = q->FieldByName(u"CODIGO_BANCO"_s).AsFloat();
    nomeBanco = q->FieldByName(u"NOME_BANCO"_s).AsString();
}

void TContaCorrente::limpaDados()
{
    *this = TContaCorrente();
}

// ---- the list ----

TF_Instrucao_Titulo::TF_Instrucao_Titulo(TComponent* owner) : TF_Single_Form(owner)
{
    build();
    ui::Form(this)
        .Instance(F_Instrucao_Titulo)
        .OnCreate(&TF_Instrucao_Titulo::FormCreate)
        .OnShow(&TF_Instrucao_Titulo::FormShow)
        .OnDestroy(&TF_Instrucao_Titulo::FormDestroy)
        .OnClose(&TF_Instrucao_Titulo::FormClose);
}

void TF_Instrucao_Titulo::build()
{
    using C = TF_Instrucao_Titulo;
    setObjectName(u"F_Instrucao_Titulo"_s);
    SetCaption(u"Instruções"_s);
    Position = poScreenCenter;

    ui::Add(ToolBar1, {UI_MAKE(b_confirmar, u"&Confirmar"_s)
                           .Hint(u"Confirmar operação"_s)
                           .Enabled(false)
                           .OnClick(&C::b_confirmarClick)});

    Q_Titulo = novaQuery(this, u"Q_Titulo"_s, kTitulos);
    DS_Titulo = new db::TDataSource(this);
    DS_Titulo->setObjectName(u"DS_Titulo"_s);
    DS_Titulo->SetDataSet(Q_Titulo);
    Q_Auxiliar = novaQuery(this, u"Q_Auxiliar"_s, QString());
    sql_periodo_vencimento = kTitulos + u"\n   AND T.data_vencimento between :data_inicial and :data_final"_s;
    sql_periodo_emissao = kTitulos + u"\n   AND T.data_emissao between :data_inicial and :data_final"_s;
    sql_pastas_fechadas = kPastasFechadas;

    Q_Instrucao =
        novaQuery(this, u"Q_Instrucao"_s, uR"(SELECT 0 SEQUENCIAL_TITULO_RECEBER, RPAD(' ', 30) NUMERO_TITULO,
       RPAD(' ', 30) NUMERO_TITULO_BANCO, SYSDATE DATA_VENCIMENTO, 0.5 VALOR, RPAD(' ', 40) FAVORECIDO,
       0 CODIGO_INSTRUCAO_COBRANCA, SYSDATE DATA, 0 USUARIO, RPAD(' ', 30) COMPLEMENTO,
       RPAD(' ', 40) DESCRICAO_INSTRUCAO, 0 ID_ESPECIE_COBRANCA, RPAD(' ', 1024) OBSERVACAO,
       0 SEQUENCIAL_CONTA_CORRENTE
  FROM DUAL)"_s);
    Q_Instrucao->CachedUpdates = true;
    DS_Instrucao = new db::TDataSource(this);
    DS_Instrucao->setObjectName(u"DS_Instrucao"_s);
    DS_Instrucao->SetDataSet(Q_Instrucao);

    Q_Empresa = novaQuery(this, u"Q_Empresa"_s, uR"(SELECT CODIGO_EMPRESA,
       '(' || TRIM(TO_CHAR(CODIGO_EMPRESA, '00')) || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
UNION
SELECT 0, '<Todas>' FROM DUAL
 ORDER BY 2)"_s);
    DS_Empresa = new db::TDataSource(this);
    DS_Empresa->setObjectName(u"DS_Empresa"_s);
    DS_Empresa->SetDataSet(Q_Empresa);
    Q_Parametros = novaQuery(
        this, u"Q_Parametros"_s,
        u"SELECT CODIGO_INSTRUCAO_COBRANCA FROM NIMBO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"_s);
    Q_Parametros_Financeiro = novaQuery(this, u"Q_Parametros_Financeiro"_s,
                                        uR"(SELECT CODIGO_INSTRUCAO_PARCIAL, CODIGO_INSTRUCAO_INTEGRAL,
       INSTRUCAO_PARCIAL_DEPOSITO, INSTRUCAO_INTEGRAL_DEPOSITO, CLASSIFICACAO_SEM_ENVIO,
       CLASSIFICACAO_COM_ENVIO, DEVOLUCAO_OUTRA_VENDA_C_ENVIO, DEVOLUCAO_OUTRA_VENDA_S_ENVIO
  FROM NIMBO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)"_s);

    const auto codigo = [](TEdit*& e, const QString& nome, auto exit) {
        return ui::Make(e, nome).Width(70).OnExit(exit);
    };
    ui::Lay(
        ClientArea,
        ui::Column(
            {8, 6, 8, 6}, 6,
            {
                ui::Row({0, 0, 0, 0}, 6,
                        {
                            UI_MAKE(Label1, u"Ins&trução"_s).Width(110),
                            codigo(Edit_Instrucao, u"Edit_Instrucao"_s, &C::Edit_InstrucaoExit),
                            UI_MAKE(b_instrucao, u"..."_s)
                                .Hint(u"Pesquisar as instruções de cobrança (F3)"_s)
                                .OnClick(&C::b_instrucaoClick),
                            UI_MAKE(Lb_Instrucao, kNenhum).Stretch(1),
                        }),
                ui::Row({0, 0, 0, 0}, 6,
                        {
                            UI_MAKE(Label2, u"Espécie Co&brança"_s).Width(110),
                            codigo(Edit_Especie, u"Edit_Especie"_s, &C::Edit_EspecieExit),
                            UI_MAKE(b_especie, u"..."_s)
                                .Hint(u"Pesquisar as espécies de cobrança (F3)"_s)
                                .OnClick(&C::b_especieClick),
                            UI_MAKE(Lb_Especie, kNenhum).Stretch(1),
                        }),
                UI_MAKE(pnlContaCorrente)
                    .Visible(false)
                    .Holds(ui::Grid({
                                        ui::At(0, 0, UI_MAKE(Label7, u"Local"_s)),
                                        ui::At(0, 1,
                                               codigo(EdtEmpresaLocal, u"EdtEmpresaLocal"_s,
                                                      &C::EdtEmpresaLocalExit)),
                                        ui::At(0, 2,
                                               UI_MAKE(b_pesquisaEmpresaLocal, u"..."_s)
                                                   .Hint(u"Pesquisar as empresas (F3)"_s)
                                                   .OnClick(&C::b_pesquisaEmpresaLocalClick)),
                                        ui::At(0, 3, 1, 3, UI_MAKE(lblDescricaoEmpresaLocal)),
                                        ui::At(1, 0, UI_MAKE(Label8, u"Conta Corrente"_s)),
                                        ui::At(1, 1,
                                               codigo(EdtContaCorrente, u"EdtContaCorrente"_s,
                                                      &C::EdtContaCorrenteExit)),
                                        ui::At(1, 2,
                                               UI_MAKE(b_pesquisaContaCorrente, u"..."_s)
                                                   .Hint(u"Pesquisar as contas do banco da espécie (F3)"_s)
                                                   .OnClick(&C::b_pesquisaContaCorrenteClick)),
                                        ui::At(1, 3, 1, 3, UI_MAKE(lblDescricaoContaCorrente)),
                                        ui::At(2, 0, UI_MAKE(Label9, u"Banco"_s)),
                                        ui::At(2, 1, 1, 3, UI_MAKE(lblDescricaoBanco)),
                                        ui::At(2, 4, UI_MAKE(Label10, u"Agência"_s)),
                                        ui::At(2, 5, UI_MAKE(lblDescricaoAgencia)),
                                    })
                               .Margins({8, 2, 8, 4})
                               .ColumnMinWidth(0, 102)
                               .ColumnStretch(3, 1)
                               .ColumnStretch(5, 1)),
                UI_MAKE(GroupBox1, u" Títulos "_s)
                    .Holds(ui::Column(
                        {8, 4, 8, 6},
                        4,
                        {
                            ui::Row({0, 0, 0, 0}, 6,
                                    {
                                        UI_MAKE(Label3, u"E&mpresa"_s).Width(60),
                                        UI_MAKE(DBLookupComboBox1).MinWidth(260),
                                        UI_MAKE(Label4, u"Campo"_s),
                                        UI_MAKE(ComboBox1, csDropDownList).MinWidth(130),
                                        UI_MAKE(ComboBox2, csDropDownList).MinWidth(90),
                                        UI_MAKE(Label5, u"Filtro"_s),
                                        UI_MAKE(Word_Search).Stretch(1),
                                    }),
                            ui::Row({0, 0, 0, 0}, 10,
                                    {
                                        UI_MAKE(RadioMaiuscula, u"&Maiúsculas"_s),
                                        UI_MAKE(RadioMinuscula, u"Mi&núsculas"_s),
                                        UI_MAKE(RadioIdentico, u"&Idêntico"_s),
                                        ui::Gap(16),
                                        UI_MAKE(CheckBox1, u"Período"_s).OnClick(&C::CheckBox1Click),
                                        UI_MAKE(AdrockDateTimeEdit1).Width(100).Visible(false),
                                        UI_MAKE(AdrockDateTimeEdit2).Width(100).Visible(false),
                                        UI_MAKE(RadioButton1, u"Vencimento"_s).Visible(false),
                                        UI_MAKE(RadioButton2, u"Emissão"_s).Visible(false),
                                        ui::Stretch(),
                                    }),
                            ui::Row({0, 0, 0, 0}, 6,
                                    {
                                        UI_MAKE(CheckBox2, u"Todos os Títulos de Pastas Fechadas"_s)
                                            .OnClick(&C::CheckBox2Click),
                                        UI_MAKE(cbEspecie, u"Espécie"_s)
                                            .Visible(false)
                                            .OnClick(&C::cbEspecieClick),
                                        UI_MAKE(edEspecie).Width(60).Visible(false).OnExit(&C::edEspecieExit),
                                        UI_MAKE(SpeedButton1, u"..."_s)
                                            .Hint(u"Pesquisar as espécies de título (F3)"_s)
                                            .Visible(false)
                                            .OnClick(&C::SpeedButton1Click),
                                        UI_MAKE(lbEspecie).Visible(false).Stretch(1),
                                        UI_MAKE(B_Pesquisa, u"&Pesquisar"_s).OnClick(&C::B_PesquisaClick),
                                        UI_MAKE(SpeedButton2, u"Pesquisar e &Incluir"_s)
                                            .OnClick(&C::SpeedButton2Click),
                                        UI_MAKE(b_seleciona, u"Selecionar &Todos"_s)
                                            .OnClick(&C::b_selecionaClick),
                                    }),
                            UI_MAKE(DBGrid1).Stretch(1),
                        }))
                    .Stretch(3),
                ui::Row({0, 0, 0, 0}, 6,
                        {
                            UI_MAKE(b_adiciona, u"&Adiciona"_s).Enabled(false).OnClick(&C::b_adicionaClick),
                            UI_MAKE(b_remove, u"&Remove"_s).Enabled(false).OnClick(&C::b_removeClick),
                            ui::Stretch(),
                            UI_MAKE(Label11, u"Total"_s),
                            UI_MAKE(Label6, u"0,00"_s).MinWidth(100),
                        }),
                UI_MAKE(GroupBox2, u"Instruções"_s)
                    .Holds(ui::Column({8, 4, 8, 6}, 4, {UI_MAKE(DBGrid2).Stretch(1)}))
                    .Stretch(2),
            }));
    resize(980, 640);

    Label1->SetFocusControl(Edit_Instrucao);
    Label2->SetFocusControl(Edit_Especie);
    Label3->SetFocusControl(DBLookupComboBox1);
    Label4->SetFocusControl(ComboBox1);
    Label5->SetFocusControl(Word_Search);
    Label7->SetFocusControl(EdtEmpresaLocal);
    Label8->SetFocusControl(EdtContaCorrente);
    Edit_Instrucao->SearchButton = b_instrucao;
    Edit_Especie->SearchButton = b_especie;
    EdtEmpresaLocal->SearchButton = b_pesquisaEmpresaLocal;
    EdtContaCorrente->SearchButton = b_pesquisaContaCorrente;
    edEspecie->SearchButton = SpeedButton1;
    Edit_Especie->SetEnabled(false);
    b_especie->SetEnabled(false);
    Word_Search->SetCharCase(ecUpperCase);
    // the letter case and the period's date are two choices, though they share one box
    for (const auto& grupo :
         {std::initializer_list<TRadioButton*>{RadioMaiuscula, RadioMinuscula, RadioIdentico},
          std::initializer_list<TRadioButton*>{RadioButton1, RadioButton2}}) {
        auto* g = new QButtonGroup(this);
        for (TRadioButton* r : grupo)
            g->addButton(r);
    }
    RadioMaiuscula->SetChecked(true);
    RadioButton1->SetChecked(true);
    Label6->SetFontBold(true);
    Label6->SetAlignment(taRightJustify);
    for (TLabel* l :
         {lblDescricaoEmpresaLocal, lblDescricaoContaCorrente, lblDescricaoBanco, lblDescricaoAgencia})
        l->SetFontBold(true);
    ComboBox2->SetItems(
        {u"Contendo"_s, u"Iniciado"_s, u"Finalizado"_s, u"="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s});

    DBLookupComboBox1->SetListSource(DS_Empresa);
    DBLookupComboBox1->KeyField = u"CODIGO_EMPRESA"_s;
    DBLookupComboBox1->ListField = u"RAZAO_SOCIAL"_s;

    DBGrid1->SetDataSource(DS_Titulo);
    DBGrid1->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect | dgMultiSelect |
                        dgAlwaysShowSelection);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](TColumn& c) { DBGrid1TitleClick(c); };
    DBGrid2->SetDataSource(DS_Instrucao);
    DBGrid2->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect |
                        dgAlwaysShowSelection);
    DBGrid2->SetReadOnly(true);
    struct Coluna
    {
        const char* campo;
        QString titulo;
        int largura;
    };
    for (const Coluna& c :
         {Coluna{"NUMERO_TITULO", u"Número"_s, 90}, Coluna{"NUMERO_TITULO_BANCO", u"Nosso Número"_s, 100},
          Coluna{"DATA_VENCIMENTO", u"Vencimento"_s, 80}, Coluna{"VALOR", u"Valor"_s, 90},
          Coluna{"FAVORECIDO", u"Favorecido"_s, 220}, Coluna{"CODIGO_INSTRUCAO_COBRANCA", u"Instrução"_s, 60},
          Coluna{"DESCRICAO_INSTRUCAO", u"Descrição"_s, 180}, Coluna{"COMPLEMENTO", u"Complemento"_s, 110},
          Coluna{"DATA", u"Data"_s, 80}, Coluna{"OBSERVACAO", u"Observação"_s, 200}})
        DBGrid2->AddColumn(QString::fromLatin1(c.campo), c.titulo, c.largura);

    UI_MENU(PopupMenu1, DBGrid1,
            {UI_MENU_ENTRY(Adiciona1, u"&Adiciona"_s, u"Ins"_s).OnClick(&C::Adiciona1Click)});
    DBGrid1->SetPopupMenu(PopupMenu1);
    UI_MENU(PopupMenu2, DBGrid2,
            {UI_MENU_ENTRY(Remove1, u"&Remove"_s, u"Ctrl+Del"_s).OnClick(&C::Remove1Click)});
    DBGrid2->SetPopupMenu(PopupMenu2);

    Q_Titulo->AfterOpen = [this](db::TDataSet& d) {
        if (db::TField* f = d.FindField(u"Valor"_s)) f->SetDisplayFormat(u",0.00"_s);
        for (const auto& [campo, largura] : {std::pair{"Chave", 7},
                                             {"Numero", 11},
                                             {"Codigo Empresa", 7},
                                             {"Especie", 6},
                                             {"Favorecido", 34},
                                             {"Vencimento", 10},
                                             {"Valor", 11},
                                             {"Codigo Cliente", 7},
                                             {"Data Emissão", 10},
                                             {"Origem", 5},
                                             {"Codigo Banco", 6},
                                             {"Borderô", 7}})
            if (db::TField* f = d.FindField(QString::fromUtf8(campo))) f->SetDisplayWidth(largura);
        b_adiciona->SetEnabled(!d.IsEmpty());
    };
    Q_Instrucao->AfterOpen = [](db::TDataSet& d) { d.FieldByName(u"VALOR"_s).SetDisplayFormat(u",0.00"_s); };
    Q_Titulo->BeforeOpen = [this](db::TDataSet&) { ParametroEmpresaLocal(*Q_Titulo); };
    Q_Auxiliar->BeforeOpen = [this](db::TDataSet&) { ParametroEmpresaLocal(*Q_Auxiliar); };
}

void TF_Instrucao_Titulo::FormCreate(QObject* Sender)
{
    TF_Single_Form::FormCreate(Sender);
    sql_anterior_titulo = Q_Titulo->SQLText();
    sql_apos_pesquisa = sql_anterior_titulo;
    // a window of its own, not one inside the list's, so that it takes the keyboard when it opens
    // over the list; the list releases it
    detalhe_ = F_Detalhe = Create<TF_Instrucao_Titulo_Detalhe>(Application);
    F_Detalhe->SetDataSource(DS_Instrucao);
    F_Detalhe->Q_Instrucao = Q_Instrucao;
    F_Detalhe->Edit_Instrucao = Edit_Instrucao;
    F_Detalhe->TitulosSelecionados = [this] { return DBGrid1->SelectedRows.Count(); };
    Q_Empresa->Open();
    DBLookupComboBox1->SetKeyValue(0);
    contaCorrenteSelecionada = new TContaCorrente;
}

void TF_Instrucao_Titulo::FormDestroy(QObject* Sender)
{
    TF_Single_Form::FormDestroy(Sender);
    if (detalhe_) detalhe_->Free();
    F_Detalhe = nullptr;
    delete contaCorrenteSelecionada;
    contaCorrenteSelecionada = nullptr;
}

void TF_Instrucao_Titulo::PreparaDevolucao(const TDevolucaoInstrucao& dados)
{
    devolucao = true;
    dev_ = dados;
    Q_Titulo->Close();
    Q_Titulo->SetSQLText(dados.SqlTitulos);
    Q_Titulo->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(dados.SEQUENCIAL_PEDIDO);
    Q_Titulo->Open();
    for (TControl* c : std::initializer_list<TControl*>{ComboBox1, ComboBox2, CheckBox1, DBLookupComboBox1,
                                                        B_Pesquisa, b_seleciona})
        c->SetEnabled(false);
    Edit_Instrucao->SetText(dados.CodigoInstrucao);
    const std::optional<double> codigo = codigoDigitado(dados.CodigoInstrucao);
    const QVariant descricao = codigo ? BuscaCampo(u"NIMBO_FIN.INSTRUCAO_COBRANCA"_s, u"DESCRICAO"_s,
                                                   u"CODIGO_INSTRUCAO_COBRANCA"_s, QString(), *codigo)
                                      : QVariant();
    Lb_Instrucao->SetCaption(descricao.isNull() ? kNenhum : descricao.toString());
}

void TF_Instrucao_Titulo::AbreListaVazia()
{
    Q_Instrucao->Close();
    Q_Instrucao->Open();
    Q_Instrucao->Delete();
}

void TF_Instrucao_Titulo::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    filtro_pesquisar_incluir.clear();
    pnlContaCorrente->SetVisible(false);
    LimpaClausulaIn(kChavePesquisaIncluir);
    LimpaClausulaIn(kChaveDevolucao);
    instrucoesGravadas_.clear();
    if (!devolucao) Lb_Instrucao->SetCaption(kNenhum);
    Lb_Especie->SetCaption(kNenhum);
    if (!devolucao) {
        Q_Titulo->Close();
        DefineParametros(*Q_Titulo);
        Q_Titulo->Open();
    }
    ComboBox1->Clear();
    for (int i = 0; i < Q_Titulo->FieldCount(); ++i)
        ComboBox1->AddItem(Q_Titulo->Fields(i).FieldName());
    ComboBox1->SetItemIndex(std::min(4, ComboBox1->count() - 1));
    ComboBox2->SetItemIndex(0);
    AbreListaVazia();
    valor_total = 0;
    AtualizaTotal();
    ReabreConsulta(*Q_Parametros, {{u"CODIGO_EMPRESA"_s, EmpresaAtual()}});
    if (devolucao) ReabreConsulta(*Q_Parametros_Financeiro, {{u"CODIGO_EMPRESA"_s, EmpresaAtual()}});
}

void TF_Instrucao_Titulo::ParametroEmpresaLocal(db::TQuery& consulta) const
{
    db::TParam* p = consulta.Params.FindParam(u"codigo_empresa_local"_s);
    if (!p) return;
    const std::optional<double> local =
        pnlContaCorrente->Visible() ? codigoDigitado(EdtEmpresaLocal->Text()) : std::nullopt;
    p->SetAsFloat(local.value_or(0));
}

void TF_Instrucao_Titulo::DefineParametros(db::TQuery& consulta) const
{
    const auto define = [&](const QString& nome, const auto& f) {
        if (db::TParam* p = consulta.Params.FindParam(nome)) f(*p);
    };
    const QVariant empresa = DBLookupComboBox1->KeyValue();
    define(u"empresa"_s, [&](db::TParam& p) { p.SetAsFloat(empresa.isNull() ? 0 : empresa.toDouble()); });
    if (CheckBox1->Checked()) {
        define(u"data_inicial"_s, [&](db::TParam& p) { p.SetAsDate(AdrockDateTimeEdit1->Date()); });
        define(u"data_final"_s, [&](db::TParam& p) { p.SetAsDate(AdrockDateTimeEdit2->Date()); });
    }
    if (cbEspecie->Checked())
        define(u"CODIGO_ESPECIE"_s, [&](db::TParam& p) { p.SetAsString(edEspecie->Text().trimmed()); });
    if (temPesquisa_) define(u"PESQUISA"_s, [&](db::TParam& p) { p.SetAsString(pesquisa_); });
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty()) return;
    const db::TBookmark atual = Q_Instrucao->GetBookmark();
    Q_Instrucao->DisableControls();
    int n = 0;
    for (Q_Instrucao->First(); !Q_Instrucao->Eof(); Q_Instrucao->Next(), ++n) {
        const double chave = Q_Instrucao->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat();
        define(u"CHAVE_"_s + QString::number(n), [&](db::TParam& p) { p.SetAsFloat(chave); });
    }
    if (Q_Instrucao->BookmarkValid(atual)) Q_Instrucao->GotoBookmark(atual);
    Q_Instrucao->EnableControls();
}

QString TF_Instrucao_Titulo::ExcluiListados(const QString& juncao) const
{
    const int listados = Q_Instrucao->Active() ? Q_Instrucao->RecordCount() : 0;
    if (listados == 0) return {};
    QStringList listas;
    for (int inicio = 0; inicio < listados; inicio += kChavesPorLista) {
        QStringList chaves;
        for (int n = inicio; n < std::min(listados, inicio + kChavesPorLista); ++n)
            chaves << u":CHAVE_"_s + QString::number(n);
        listas << u"\"Chave\" not In ( "_s + chaves.join(u',') + u" )"_s;
    }
    return juncao + u" "_s + listas.join(u" AND "_s);
}

QString TF_Instrucao_Titulo::Predicado(const QString& operador, const QString& valor)
{
    temPesquisa_ = true;
    if (operador == u"Contendo"_s) {
        pesquisa_ = u"%"_s + valor + u"%"_s;
        return u" LIKE :PESQUISA"_s;
    }
    if (operador == u"Iniciado"_s) {
        pesquisa_ = valor + u"%"_s;
        return u" LIKE :PESQUISA"_s;
    }
    if (operador == u"Finalizado"_s) {
        pesquisa_ = u"%"_s + valor;
        return u" LIKE :PESQUISA"_s;
    }
    static const QStringList operadores{u"="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s};
    if (!operadores.contains(operador)) throw EConvertError(u"Operador inválido: "_s + operador);
    pesquisa_ = valor;
    return u" "_s + operador + u" :PESQUISA"_s;
}

QString TF_Instrucao_Titulo::CorpoPesquisa() const
{
    if (CheckBox1->Checked()) return RadioButton2->Checked() ? sql_periodo_emissao : sql_periodo_vencimento;
    if (CheckBox2->Checked())
        return sql_pastas_fechadas +
               (cbEspecie->Checked() ? u"\n AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE"_s : QString());
    return sql_anterior_titulo;
}

QString TF_Instrucao_Titulo::LinhaPesquisa()
{
    QString valor = Word_Search->Text();
    if (RadioMaiuscula->Checked())
        valor = valor.toUpper();
    else if (RadioMinuscula->Checked())
        valor = valor.toLower();
    valor = valor.trimmed();
    // the field is one of the query's own columns, never what was typed
    const QString campo = ComboBox1->Text();
    if (!Q_Titulo->FindField(campo)) throw EConvertError(u"Campo inválido: "_s + campo);
    return u"WHERE "_s + NomeEntreAspas(campo) + Predicado(ComboBox2->Text(), valor);
}

void TF_Instrucao_Titulo::B_PesquisaClick(QObject*)
{
    if (devolucao) return;
    sql_apos_pesquisa = QStringList{u"SELECT * FROM ("_s + CorpoPesquisa() + u")"_s, MarcadorWhere,
                                    LinhaPesquisa(), MarcadorOrderBy}
                            .join(u'\n');
    Montar_SQL_Titulo();
}

void TF_Instrucao_Titulo::Montar_SQL_Titulo()
{
    if (devolucao) return;
    TWaitCursor espera;
    Q_Titulo->Close();
    Q_Titulo->SetSQLText(u"SELECT * FROM ( "_s + sql_apos_pesquisa + u"\n ) "_s +
                         ExcluiListados(u"\nWHERE"_s));
    DefineParametros(*Q_Titulo);
    Q_Titulo->Open();
}

void TF_Instrucao_Titulo::SpeedButton2Click(QObject* Sender)
{
    if (devolucao) return;
    sql_apos_pesquisa.clear();
    const QString corpo = u"SELECT * FROM ("_s + CorpoPesquisa() + u"\n)"_s;
    filtro_pesquisar_incluir = LinhaPesquisa();
    sql_apos_pesquisa2 = corpo + u"\n"_s + filtro_pesquisar_incluir;
    const QString exclui = ExcluiListados(u"\nWHERE"_s);
    Q_Auxiliar->Close();
    Q_Auxiliar->SetSQLText(u"SELECT * FROM ( "_s + sql_apos_pesquisa2 + u"\n ) "_s + exclui);
    DefineParametros(*Q_Auxiliar);
    Q_Auxiliar->Open();
    const bool achou = !Q_Auxiliar->IsEmpty();
    for (; !Q_Auxiliar->Eof(); Q_Auxiliar->Next())
        GravaClausulaIn(kChavePesquisaIncluir, Q_Auxiliar->FieldByName(u"Chave"_s).AsFloat());
    Q_Auxiliar->Close();

    sql_apos_pesquisa =
        corpo + u"\n WHERE \"Chave\" IN (SELECT NUMERO FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 0)"_s;
    Montar_SQL_Titulo();
    if (achou && b_adiciona->isEnabled()) b_adicionaClick(Sender);
}

void TF_Instrucao_Titulo::b_selecionaClick(QObject*)
{
    if (!Q_Titulo->Active()) return;
    Q_Titulo->DisableControls();
    DBGrid1->SelectedRows.Clear();
    for (Q_Titulo->First(); !Q_Titulo->Eof(); Q_Titulo->Next())
        DBGrid1->SelectedRows.SetCurrentRowSelected(true);
    Q_Titulo->First();
    Q_Titulo->EnableControls();
}

void TF_Instrucao_Titulo::DBGrid1TitleClick(TColumn& Column)
{
    OrdenaTituloPorColuna(*DBGrid1, Column);
}

void TF_Instrucao_Titulo::OrdenaTituloPorColuna(TDBGrid& Grid, TColumn& Column)
{
    auto* q = dynamic_cast<db::TQuery*>(Grid.DataSet());
    if (!q || Column.FieldName.isEmpty()) return;
    TWaitCursor espera;
    QString sql = q->SQLText();
    const int marca = PosicaoComentario(sql, kMarcadorOrdemTitulo);
    sql = marca >= 0 ? sql.left(marca) : u"SELECT * FROM ("_s + sql + u") X\n"_s;
    const db::TParams valores = q->Params;
    q->Close();
    q->SetSQLText(sql + kMarcadorOrdemTitulo + u"\nORDER BY "_s + NomeEntreAspas(Column.FieldName));
    q->Params.AssignValues(valores);
    q->Open();
}

// ---- instruction, species, local company, account ----

void TF_Instrucao_Titulo::b_instrucaoClick(QObject*)
{
    Edit_Instrucao->SetFocus();
    QString sql =
        uR"(SELECT UPPER(descricao) "Descrição", codigo_instrucao_cobranca "Código" FROM NIMBO_FIN.Instrucao_Cobranca WHERE nimbo_fin.pkg_instrucao_cobranca.permissao_usuario(codigo_instrucao_cobranca) = 1)"_s;
    QVariantMap valores;
    if (Q_Parametros->Active() && !Q_Parametros->IsEmpty() &&
        !Q_Parametros->FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).IsNull()) {
        sql += u" AND codigo_instrucao_cobranca <= :CODIGO_MAXIMO"_s;
        valores[u"CODIGO_MAXIMO"_s] = Q_Parametros->FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).AsFloat();
    }
    const QVariant codigo = F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch, valores);
    if (codigo.isNull()) return;
    Edit_Instrucao->SetText(codigo.toString());
    Edit_InstrucaoExit(Edit_Instrucao);
}

void TF_Instrucao_Titulo::Edit_InstrucaoExit(QObject*)
{
    Lb_Instrucao->SetCaption(kNenhum);
    if (Edit_Instrucao->Text().trimmed().isEmpty()) return;
    const std::optional<double> codigo = codigoDigitado(Edit_Instrucao->Text());
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT CAMPO_MODIFICACAO, DESCRICAO,
       NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO
  FROM NIMBO_FIN.INSTRUCAO_COBRANCA
 WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO)"_s);
    q->ParamByName(u"CODIGO"_s).SetAsFloat(codigo.value_or(-1));
    q->Open();
    if (!codigo || q->IsEmpty()) {
        MessageDlg(u"Instrução cobrança inválida !"_s, mtError, {mbOK});
        Edit_Instrucao->SetFocus();
        Abort();
    }
    const QString descricao = q->FieldByName(u"DESCRICAO"_s).AsString();
    if (q->FieldByName(u"PERMISSAO"_s).AsInteger() == 0) {
        MessageDlg(textoPermissao(descricao), mtInformation, {mbOK});
        Abort();
    }
    Lb_Instrucao->SetCaption(descricao);
    const bool mudaEspecie = q->FieldByName(u"CAMPO_MODIFICACAO"_s).AsString() == u"I"_s;
    Edit_Especie->SetEnabled(mudaEspecie);
    b_especie->SetEnabled(mudaEspecie);
    if (mudaEspecie) {
        if (Edit_Especie->CanFocus()) Edit_Especie->SetFocus();
        return;
    }
    for (TEdit* e : {Edit_Especie, EdtEmpresaLocal, EdtContaCorrente})
        e->Clear();
    Lb_Especie->SetCaption(kNenhum);
    for (TLabel* l :
         {lblDescricaoEmpresaLocal, lblDescricaoContaCorrente, lblDescricaoBanco, lblDescricaoAgencia})
        l->SetCaption(QString());
    contaCorrenteSelecionada->limpaDados();
    pnlContaCorrente->SetVisible(false);
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
}

void TF_Instrucao_Titulo::b_especieClick(QObject*)
{
    const QVariant id = F_PesquisaGlobal2->Open(
        uR"(SELECT id_especie_cobranca "Código", descricao "Descrição"  FROM NIMBO_FIN.ESPECIE_COBRANCA)"_s,
        1, 2, 1, pgWordSearch);
    if (id.isNull()) return;
    Edit_Especie->SetText(id.toString());
    Edit_Especie->SetFocus();
    Edit_EspecieExit(Edit_Especie);
}

void TF_Instrucao_Titulo::Edit_EspecieExit(QObject*)
{
    const std::optional<double> especie = codigoDigitado(Edit_Especie->Text());
    if (Edit_Especie->Text().trimmed().isEmpty()) {
        MessageDlg(u"É necessário selecionar uma Espécie Cobrança!"_s, mtWarning, {mbOK});
        Abort();
    }
    auto q = NovaConsulta({});
    q->SetSQLText(
        u"SELECT DESCRICAO, TIPO, COBRANCA_ELETRONICA FROM NIMBO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID"_s);
    q->ParamByName(u"ID"_s).SetAsFloat(especie.value_or(-1));
    q->Open();
    Lb_Especie->SetCaption(q->IsEmpty() ? kNenhum : q->FieldByName(u"DESCRICAO"_s).AsString());
    const bool conta = !q->IsEmpty() && q->FieldByName(u"TIPO"_s).AsString() == u"CO"_s;
    const bool aparece = conta && !pnlContaCorrente->Visible();
    pnlContaCorrente->SetVisible(conta);
    // the panel comes in right after the species: the keyboard goes on into it
    if (aparece && EdtEmpresaLocal->CanFocus()) EdtEmpresaLocal->SetFocus();
    if (devolucao && !q->IsEmpty())
        InstrucaoDevolucao(q->FieldByName(u"COBRANCA_ELETRONICA"_s).AsInteger() == 1);
}

void TF_Instrucao_Titulo::InstrucaoDevolucao(bool eletronica)
{
    if (!Q_Parametros_Financeiro->Active() || Q_Parametros_Financeiro->IsEmpty()) return;
    const auto parametro = [&](const char* nome) {
        return Q_Parametros_Financeiro->FieldByName(QString::fromLatin1(nome)).AsString();
    };
    const int k = dev_.Tipo;
    QString codigo = Edit_Instrucao->Text();
    if ((k == 0 && dev_.Opcao) || k == 6)
        codigo = parametro(eletronica ? "CLASSIFICACAO_COM_ENVIO" : "CLASSIFICACAO_SEM_ENVIO");
    else if (k == 0 || k == 1)
        codigo = dev_.Liquidacao == 0
                     ? parametro(eletronica ? "CODIGO_INSTRUCAO_PARCIAL" : "INSTRUCAO_PARCIAL_DEPOSITO")
                     : parametro(eletronica ? "CODIGO_INSTRUCAO_INTEGRAL" : "INSTRUCAO_INTEGRAL_DEPOSITO");
    if (k == 8)
        codigo = parametro(eletronica ? "DEVOLUCAO_OUTRA_VENDA_C_ENVIO" : "DEVOLUCAO_OUTRA_VENDA_S_ENVIO");
    Edit_Instrucao->SetText(codigo);
    const std::optional<double> n = codigoDigitado(codigo);
    const QVariant descricao = n ? BuscaCampo(u"NIMBO_FIN.INSTRUCAO_COBRANCA"_s, u"DESCRICAO"_s,
                                              u"CODIGO_INSTRUCAO_COBRANCA"_s, QString(), *n)
                                 : QVariant();
    Lb_Instrucao->SetCaption(descricao.isNull() ? QString() : descricao.toString());
}

void TF_Instrucao_Titulo::b_pesquisaEmpresaLocalClick(QObject*)
{
    ValidaEmpresaLocal(true);
}

void TF_Instrucao_Titulo::EdtEmpresaLocalExit(QObject*)
{
    ValidaEmpresaLocal(false);
}

void TF_Instrucao_Titulo::ValidaEmpresaLocal(bool fromButton)
{
    if (fromButton) {
        if (!b_pesquisaEmpresaLocal->isEnabled()) return;
        const QVariant codigo = F_PesquisaGlobal2->Open(
            uR"(select codigo_empresa "Código", razao_social "Razão Social" from nimbo_fis.empresa order by codigo_empresa)"_s,
            1, 2, 1, pgWordSearch);
        if (!codigo.isNull()) EdtEmpresaLocal->SetText(codigo.toString());
    }
    if (EdtEmpresaLocal->Text().trimmed().isEmpty()) return;
    const std::optional<double> codigo = codigoDigitado(EdtEmpresaLocal->Text());
    const QVariant nome = codigo ? BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s,
                                              QString(), *codigo)
                                 : QVariant();
    if (nome.isNull()) {
        aviso(u"Empresa Local não cadastrada!"_s, mtWarning);
        lblDescricaoEmpresaLocal->SetCaption(QString());
        EdtEmpresaLocal->SetFocus();
        return;
    }
    lblDescricaoEmpresaLocal->SetCaption(nome.toString());
    if (!devolucao) B_PesquisaClick(B_Pesquisa);
}

void TF_Instrucao_Titulo::b_pesquisaContaCorrenteClick(QObject*)
{
    ValidaContaCorrente(true);
}

void TF_Instrucao_Titulo::EdtContaCorrenteExit(QObject*)
{
    ValidaContaCorrente(false);
}

bool TF_Instrucao_Titulo::ValidaContaCorrente(bool fromButton)
{
    const std::optional<double> especie = codigoDigitado(Edit_Especie->Text());
    if (Edit_Especie->Text().trimmed().isEmpty()) {
        aviso(u"Informe a Epécie de Cobrança!"_s, mtWarning);
        Edit_Especie->SetFocus();
        return false;
    }
    auto e = NovaConsulta({});
    e->SetSQLText(u"SELECT CODIGO_BANCO FROM NIMBO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID"_s);
    e->ParamByName(u"ID"_s).SetAsFloat(especie.value_or(-1));
    e->Open();
    if (e->IsEmpty()) {
        aviso(u"Espécie de Cobrança não cadastrada!"_s, mtWarning);
        return false;
    }
    if (e->FieldByName(u"CODIGO_BANCO"_s).IsNull()) {
        aviso(u"Banco não informado na Epécie de Cobrança!"_s, mtWarning);
        return false;
    }
    const double banco = e->FieldByName(u"CODIGO_BANCO"_s).AsFloat();
    const std::optional<double> local = codigoDigitado(EdtEmpresaLocal->Text());
    if (!local) {
        aviso(u"Informe a Empresa Local!"_s, mtInformation);
        return false;
    }
    // the candidates: the accounts of the species' bank of the local company or of a company whose
    // branch it is
    const QString candidatas = uR"(SELECT C.NUMERO_CONTA "Número", C.NOME "Descrição", B.CODIGO_BANCO "Banco",
       B.NOME "Nome Banco", A.CODIGO_AGENCIA "Agência", A.NOME "Nome Agência", C.SEQUENCIAL_CONTA_CORRENTE "Chave"
  FROM NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.AGENCIA A, NIMBO_FIN.BANCO B
 WHERE A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
   AND B.CODIGO_BANCO = A.CODIGO_BANCO
   AND B.CODIGO_BANCO = :BANCO
   AND (C.CODIGO_EMPRESA = :LOCAL
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :LOCAL)))"_s;
    const QString ordem = u"\n ORDER BY 3, 1"_s;
    QVariantMap valores{{u"BANCO"_s, banco}, {u"LOCAL"_s, *local}};
    double chave = 0;
    if (fromButton) {
        if (!b_pesquisaContaCorrente->isEnabled()) return false;
        const QVariant v = F_PesquisaGlobal2->Open(candidatas + ordem, 7, 1, 1, pgWordSearch, valores);
        chave = v.isNull() ? 0 : v.toDouble();
    }
    if (!fromButton && EdtContaCorrente->Text().trimmed().isEmpty()) {
        aviso(
            u"Conta Corrente não Informada!\rPreenchimento obrigatório para Instruções de alteração de Espécie de Cobrança."_s,
            mtWarning);
        EdtContaCorrente->SetFocus();
        return false;
    }
    QString filtro = candidatas;
    if (!fromButton) {
        filtro += u"\n   AND C.NUMERO_CONTA = :NUMERO"_s;
        valores[u"NUMERO"_s] = EdtContaCorrente->Text().trimmed();
    }
    if (chave != 0) {
        filtro += u"\n   AND C.SEQUENCIAL_CONTA_CORRENTE = :CHAVE"_s;
        valores[u"CHAVE"_s] = chave;
    }
    auto q = NovaConsulta({});
    q->SetSQLText(filtro + ordem);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q->ParamByName(it.key()).SetValue(it.value());
    q->Open();
    const int achadas = q->RecordCount();
    if (achadas == 0) {
        for (TLabel* l : {lblDescricaoContaCorrente, lblDescricaoBanco, lblDescricaoAgencia})
            l->SetCaption(QString());
        contaCorrenteSelecionada->limpaDados();
        aviso(u"Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!"_s, mtWarning);
        EdtContaCorrente->SetFocus();
        return false;
    }
    if (achadas == 1) {
        chave = q->FieldByName(u"Chave"_s).AsFloat();
    } else {
        const QVariant v = F_PesquisaGlobal2->Open(filtro + ordem, 7, 1, 1, pgWordSearch, valores);
        chave = v.isNull() ? 0 : v.toDouble();
    }
    contaCorrenteSelecionada->carregaDados(chave);
    if (contaCorrenteSelecionada->getSequencialContaCorrente() == 0) return false;
    const TContaCorrente& c = *contaCorrenteSelecionada;
    lblDescricaoContaCorrente->SetCaption(c.getDescricaoConta());
    lblDescricaoBanco->SetCaption(QString::number(qint64(c.getCodigoBanco())) + u" - "_s + c.getNomeBanco());
    lblDescricaoAgencia->SetCaption(c.getCodigoAgencia() + u" - "_s + c.getNomeAgencia());
    EdtContaCorrente->SetText(c.getNumeroContaTexto());
    return true;
}

// ---- period and closed folders ----

void TF_Instrucao_Titulo::CheckBox1Click(QObject*)
{
    const bool periodo = CheckBox1->Checked();
    for (TControl* c : std::initializer_list<TControl*>{AdrockDateTimeEdit1, AdrockDateTimeEdit2,
                                                        RadioButton1, RadioButton2})
        c->SetVisible(periodo);
    if (periodo) {
        AdrockDateTimeEdit1->SetDate(db::Now().date());
        AdrockDateTimeEdit2->SetDate(db::Now().date());
        CheckBox2->SetChecked(false);
    }
}

void TF_Instrucao_Titulo::CheckBox2Click(QObject*)
{
    const bool pastas = CheckBox2->Checked();
    for (TControl* c : std::initializer_list<TControl*>{cbEspecie, edEspecie, SpeedButton1, lbEspecie})
        c->SetVisible(pastas);
    cbEspecie->SetChecked(false);
    if (pastas) CheckBox1->SetChecked(false);
}

void TF_Instrucao_Titulo::cbEspecieClick(QObject*)
{
    const bool especie = cbEspecie->Checked();
    edEspecie->SetEnabled(especie);
    SpeedButton1->SetEnabled(especie);
    edEspecie->SetColor(especie ? clWindow : clBtnFace);
    if (especie && edEspecie->CanFocus()) edEspecie->SetFocus();
}

void TF_Instrucao_Titulo::SpeedButton1Click(QObject*)
{
    if (!SpeedButton1->isEnabled()) return;
    F_PesquisaGlobal->Query->SetSQLText(
        uR"(SELECT descricao "Descrição", Codigo_especie "Código"  FROM nimbo_fin.especie_titulo)"_s);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull()) return;
    edEspecie->SetText(codigo.toString());
    edEspecieExit(edEspecie);
}

void TF_Instrucao_Titulo::edEspecieExit(QObject*)
{
    const QVariant d = BuscaCampo(u"nimbo_fin.especie_titulo"_s, u"DESCRICAO"_s, u"CODIGO_ESPECIE"_s,
                                  QString(), edEspecie->Text().trimmed());
    lbEspecie->SetCaption(d.isNull() ? QString() : d.toString());
}

// ---- the list of instructions ----

void TF_Instrucao_Titulo::AtualizaTotal()
{
    Label6->SetCaption(db::FormatFloat(u"0.00"_s, valor_total));
    const bool temLinhas = Q_Instrucao->Active() && !Q_Instrucao->IsEmpty();
    b_remove->SetEnabled(temLinhas);
    b_confirmar->SetEnabled(temLinhas);
}

void TF_Instrucao_Titulo::PreparaComplemento(int complemento, const QString& tipo)
{
    TDBEdit* edit = F_Detalhe->DBEdit1;
    db::TField& campo = Q_Instrucao->FieldByName(u"COMPLEMENTO"_s);
    edit->SetEditMask(QString());
    campo.SetReadOnly(false);
    if (complemento == 1) {
        edit->SetEnabled(true);
        edit->SetColor(clWindow);
        if (tipo == u"D"_s) {
            edit->SetEditMask(u"99/99/0000"_s);
        } else if (tipo == u"V"_s) {
            campo.SetAsString(u"."_s);
            campo.SetReadOnly(true);
        }
    } else {
        campo.SetAsString(u"."_s);
        edit->SetEnabled(false);
        edit->SetColor(clMenu);
    }
}

QString TF_Instrucao_Titulo::ComplementoDevolucao() const
{
    const auto valor = [&](const char* nome) {
        db::TField* f = Q_Titulo->FindField(QString::fromLatin1(nome));
        return f ? f->AsFloat() : 0.0;
    };
    if (dev_.Composicao == u"O"_s) return db::FloatToStr(Truncar(dev_.DESCONTO_SOBREPRECO));
    if (dev_.Abatimento == 1) {
        const double v = valor("ABATIMENTO") + dev_.TOTAL_DESCONTO;
        return valor("Valor") < v ? db::FloatToStr(valor("Valor") - valor("ABATIMENTO"))
                                  : db::FloatToStr(dev_.TOTAL_DESCONTO);
    }
    if (dev_.Liquidacao != 0 || dev_.Tipo == 3 || dev_.Tipo == 6) {
        const double v = dev_.TOTAL_DESCONTO_2 + dev_.TOTAL_VALOR_ICMS_ST;
        return valor("VALOR_ABERTO") >= v ? db::FormatFloat(u"#,##0.00"_s, v)
                                          : db::FloatToStr(valor("VALOR_ABERTO"));
    }
    return db::FloatToStr(dev_.TOTAL_GERAL);
}

void TF_Instrucao_Titulo::PreencheLinha(const QString& descricao)
{
    const auto campo = [&](const char* nome) -> db::TField& {
        return Q_Instrucao->FieldByName(QString::fromLatin1(nome));
    };
    const auto titulo = [&](const char* nome) -> db::TField& {
        return Q_Titulo->FieldByName(QString::fromLatin1(nome));
    };
    campo("SEQUENCIAL_TITULO_RECEBER").SetAsFloat(titulo("Chave").AsFloat());
    campo("CODIGO_INSTRUCAO_COBRANCA").SetAsFloat(codigoDigitado(Edit_Instrucao->Text()).value_or(0));
    campo("DATA").SetAsDateTime(QDateTime(db::Now().date(), QTime()));
    campo("DESCRICAO_INSTRUCAO").SetAsString(descricao);
    if (Edit_Especie->Enabled())
        campo("ID_ESPECIE_COBRANCA").SetAsFloat(codigoDigitado(Edit_Especie->Text()).value_or(0));
    else
        campo("ID_ESPECIE_COBRANCA").Clear();
    campo("NUMERO_TITULO").SetAsString(titulo("Numero").AsString());
    campo("NUMERO_TITULO_BANCO").SetAsString(titulo("NUMERO_TITULO_BANCO").AsString());
    campo("DATA_VENCIMENTO").SetValue(titulo("Vencimento").Value());
    campo("VALOR").SetAsFloat(titulo("Valor").AsFloat());
    campo("FAVORECIDO").SetAsString(titulo("Favorecido").AsString());
    if (pnlContaCorrente->Visible())
        campo("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(contaCorrenteSelecionada->getSequencialContaCorrente());
    else
        campo("SEQUENCIAL_CONTA_CORRENTE").Clear();
}

std::vector<db::TBookmark> TF_Instrucao_Titulo::TitulosEscolhidos()
{
    std::vector<std::pair<int, db::TBookmark>> porLinha;
    const db::TBookmark atual = Q_Titulo->GetBookmark();
    for (db::TBookmark b : DBGrid1->SelectedRows.List()) {
        if (!Q_Titulo->BookmarkValid(b)) continue;
        Q_Titulo->GotoBookmark(b);
        porLinha.emplace_back(Q_Titulo->RecNo(), b);
    }
    Q_Titulo->GotoBookmark(atual);
    std::sort(porLinha.begin(), porLinha.end());
    std::vector<db::TBookmark> r;
    for (const auto& p : porLinha)
        r.push_back(p.second);
    return r;
}

void TF_Instrucao_Titulo::Adiciona1Click(QObject* Sender)
{
    if (b_adiciona->isEnabled()) b_adicionaClick(Sender);
}

void TF_Instrucao_Titulo::b_adicionaClick(QObject*)
{
    if (pnlContaCorrente->Visible() && !ValidaContaCorrente(false)) return;
    const std::optional<double> codigo = codigoDigitado(Edit_Instrucao->Text());
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT GERA_REMESSA, DESCRICAO, TIPO_COMPLEMENTO, COMPLEMENTO,
       NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO
  FROM NIMBO_FIN.INSTRUCAO_COBRANCA
 WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO)"_s);
    q->ParamByName(u"CODIGO"_s).SetAsFloat(codigo.value_or(-1));
    q->Open();
    if (!codigo || q->IsEmpty()) {
        MessageDlg(u"Instrução cobrança inválida !"_s, mtError, {mbOK});
        if (Edit_Instrucao->CanFocus()) Edit_Instrucao->SetFocus();
        Abort();
    }
    if (q->FieldByName(u"PERMISSAO"_s).AsInteger() == 0) {
        MessageDlg(textoPermissao(q->FieldByName(u"DESCRICAO"_s).AsString()), mtInformation, {mbOK});
        Abort();
    }
    const int complemento = q->FieldByName(u"COMPLEMENTO"_s).AsInteger();
    const QString tipo = q->FieldByName(u"TIPO_COMPLEMENTO"_s).AsString();
    const QString descricao = Lb_Instrucao->Caption();
    const bool mudaEspecie = Edit_Especie->Enabled();
    const QDateTime hoje(db::Now().date(), QTime());

    Q_Instrucao->Append();
    PreparaComplemento(complemento, tipo);
    if (devolucao) Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).SetAsString(ComplementoDevolucao());

    const std::vector<db::TBookmark> escolhidos = TitulosEscolhidos();
    bool aceito = false;
    if (escolhidos.size() <= 1) {
        PreencheLinha(descricao);
        if (mudaEspecie) {
            Q_Instrucao->FieldByName(u"DATA"_s).SetAsDateTime(hoje);
            Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).SetReadOnly(false);
            Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).SetAsString(Edit_Especie->Text().trimmed());
            Q_Instrucao->FieldByName(u"OBSERVACAO"_s).SetAsString(u"."_s);
            aceito = true;
        } else {
            aceito = F_Detalhe->ShowModal() == mrOk;
        }
        if (aceito) {
            Q_Instrucao->Post();
            valor_total += Q_Instrucao->FieldByName(u"VALOR"_s).AsFloat();
        } else {
            Q_Instrucao->Cancel();
        }
    } else {
        Q_Instrucao->FieldByName(u"DATA"_s).SetAsDateTime(hoje);
        aceito = mudaEspecie || F_Detalhe->ShowModal() == mrOk;
        if (aceito) {
            QDateTime dataInstrucao = hoje;
            QString texto = Edit_Especie->Text().trimmed();
            QString observacao = u"."_s;
            if (!mudaEspecie) {
                dataInstrucao = Q_Instrucao->FieldByName(u"DATA"_s).AsDateTime();
                texto = Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).AsString();
                observacao = F_Detalhe->DBMemo1->Text();
            }
            Q_Instrucao->Cancel();
            const db::TBookmark atual = Q_Titulo->GetBookmark();
            Q_Titulo->DisableControls();
            Q_Instrucao->DisableControls();
            try {
                for (db::TBookmark b : escolhidos) {
                    Q_Titulo->GotoBookmark(b);
                    Q_Instrucao->Append();
                    PreencheLinha(descricao);
                    db::TField& c = Q_Instrucao->FieldByName(u"COMPLEMENTO"_s);
                    c.SetReadOnly(false);
                    c.SetAsString(texto);
                    Q_Instrucao->FieldByName(u"DATA"_s).SetAsDateTime(dataInstrucao);
                    Q_Instrucao->FieldByName(u"OBSERVACAO"_s).SetAsString(observacao);
                    Q_Instrucao->Post();
                    valor_total += Q_Instrucao->FieldByName(u"VALOR"_s).AsFloat();
                }
            } catch (...) {
                Q_Instrucao->EnableControls();
                Q_Titulo->EnableControls();
                throw;
            }
            Q_Instrucao->EnableControls();
            if (Q_Titulo->BookmarkValid(atual)) Q_Titulo->GotoBookmark(atual);
            Q_Titulo->EnableControls();
        } else {
            Q_Instrucao->Cancel();
        }
    }
    Q_Instrucao->FieldByName(u"COMPLEMENTO"_s).SetReadOnly(false);
    if (aceito) {
        DBGrid1->SelectedRows.Clear();
        Montar_SQL_Titulo();
    }
    AtualizaTotal();
}

void TF_Instrucao_Titulo::Remove1Click(QObject* Sender)
{
    if (b_remove->isEnabled()) b_removeClick(Sender);
}

void TF_Instrucao_Titulo::b_removeClick(QObject*)
{
    if (Q_Instrucao->IsEmpty()) return;
    valor_total -= Q_Instrucao->FieldByName(u"VALOR"_s).AsFloat();
    Q_Instrucao->Delete();
    if (Q_Instrucao->IsEmpty()) valor_total = 0;
    Montar_SQL_Titulo();
    AtualizaTotal();
}

void TF_Instrucao_Titulo::b_confirmarClick(QObject*)
{
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    // a transaction of its own when none is open; inside the returns wizard's, what a failing run
    // wrote is taken back by hand, so that a confirmation writes all or nothing
    const bool propria = !banco.InTransaction();
    auto insere = NovaConsulta({});
    insere->SetSQLText(uR"(INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO
  (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO,
   COMPLEMENTO, OBSERVACAO, SEQ_CONTA_CORRENTE)
VALUES
  (:SEQUENCIAL_INSTRUCAO_RECEBER, :CODIGO_INSTRUCAO_COBRANCA, :SEQUENCIAL_TITULO_RECEBER, :DATA, :USUARIO,
   :COMPLEMENTO, :OBSERVACAO, :SEQ_CONTA_CORRENTE))"_s);
    auto especie = NovaConsulta({});
    especie->SetSQLText(
        u"SELECT TIPO, CODIGO_BANCO, PERCENTUAL_MORA_DIARIA, MULTA FROM NIMBO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID"_s);
    auto titulo = NovaConsulta({});
    titulo->SetSQLText(
        u"SELECT ORIGEM, CODIGO_BANCO, VALOR FROM NIMBO_FIN.V_Titulo_Receber WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE AND DATA_BAIXA IS NULL"_s);
    auto encargos = NovaConsulta({});
    encargos->SetSQLText(
        u"update nimbo_fin.titulo_receber set multa =:multa, mora_diaria =:mora_diaria where sequencial_titulo_receber =:sequencial_titulo_receber"_s);
    auto relaciona = NovaConsulta({});
    relaciona->SetSQLText(
        u" begin nimbo_ven.pkg_devolucao_pedido.relaciona_instrucao(:id_devolucao_pedido, :sequencial_instrucao_receber); end; "_s);

    const auto configuracao = [](const QString& coluna) {
        try {
            const QVariant v = BuscaConfiguracao(coluna);
            return v.isNull() ? QString() : v.toString().toUpper();
        } catch (const std::exception&) {
            return QString();
        }
    };
    const qint64 usuario = CodigoUsuarioBanco();
    // this run's instructions, and the titles whose mark it wrote
    std::vector<double> gravadas;
    std::vector<double> titulos;
    std::size_t marcados = 0;
    const std::size_t antes = instrucoesGravadas_.size();

    if (propria) banco.StartTransaction();
    try {
        Q_Instrucao->DisableControls();
        for (Q_Instrucao->First(); !Q_Instrucao->Eof(); Q_Instrucao->Next()) {
            const auto campo = [&](const char* nome) -> db::TField& {
                return Q_Instrucao->FieldByName(QString::fromLatin1(nome));
            };
            const double chave = campo("SEQUENCIAL_TITULO_RECEBER").AsFloat();
            const double sequencial = ProximaSequencia(u"nimbo_fin.sq_instrucao_titulo"_s);
            insere->ParamByName(u"SEQUENCIAL_INSTRUCAO_RECEBER"_s).SetAsFloat(sequencial);
            insere->ParamByName(u"CODIGO_INSTRUCAO_COBRANCA"_s)
                .SetAsFloat(campo("CODIGO_INSTRUCAO_COBRANCA").AsFloat());
            insere->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetAsFloat(chave);
            insere->ParamByName(u"DATA"_s).SetAsDate(campo("DATA").AsDateTime().date());
            insere->ParamByName(u"USUARIO"_s).SetAsInteger(usuario);
            insere->ParamByName(u"COMPLEMENTO"_s).SetAsString(campo("COMPLEMENTO").AsString());
            insere->ParamByName(u"OBSERVACAO"_s).SetAsString(campo("OBSERVACAO").AsString());
            db::TParam& conta = insere->ParamByName(u"SEQ_CONTA_CORRENTE"_s);
            const double seqConta = campo("SEQUENCIAL_CONTA_CORRENTE").AsFloat();
            if (seqConta != 0)
                conta.SetAsFloat(seqConta);
            else
                conta.setRaw(dbserver::Value(), db::ftFloat);
            insere->ExecSQL();
            gravadas.push_back(sequencial);
            // recorded as written: the closing question's "No" removes it whatever happens after
            instrucoesGravadas_.push_back(sequencial);

            if (devolucao) {
                relaciona->ParamByName(u"id_devolucao_pedido"_s).SetAsFloat(dev_.ID_DEVOLUCAO_PEDIDO);
                relaciona->ParamByName(u"sequencial_instrucao_receber"_s).SetAsFloat(sequencial);
                relaciona->ExecSQL();
                titulos.push_back(chave);
                continue;
            }
            if (campo("ID_ESPECIE_COBRANCA").IsNull()) continue;
            ReabreConsulta(*especie, {{u"ID"_s, campo("ID_ESPECIE_COBRANCA").AsFloat()}});
            ReabreConsulta(*titulo, {{u"CHAVE"_s, chave}});
            if (especie->IsEmpty() || titulo->IsEmpty()) continue;
            if (titulo->FieldByName(u"ORIGEM"_s).AsString() != u"D"_s ||
                especie->FieldByName(u"TIPO"_s).AsString() != u"CO"_s ||
                titulo->FieldByName(u"CODIGO_BANCO"_s).AsFloat() ==
                    especie->FieldByName(u"CODIGO_BANCO"_s).AsFloat())
                continue;
            const double valor = titulo->FieldByName(u"VALOR"_s).AsFloat();
            const double mora = especie->FieldByName(u"PERCENTUAL_MORA_DIARIA"_s).AsFloat();
            const double multa = especie->FieldByName(u"MULTA"_s).AsFloat();
            encargos->ParamByName(u"mora_diaria"_s)
                .SetAsFloat(configuracao(u"CALCULO_MORA"_s) == u"METODO_C"_s ? mora : valor * mora / 100);
            encargos->ParamByName(u"multa"_s)
                .SetAsFloat(configuracao(u"CALCULO_MULTA"_s) == u"METODO_C"_s ? valor * multa / 100 : multa);
            encargos->ParamByName(u"sequencial_titulo_receber"_s).SetAsFloat(chave);
            encargos->ExecSQL();
        }
        // the instructed titles are marked once every instruction is written
        for (double chave : titulos) {
            GravaClausulaIn(kChaveDevolucao, chave);
            ++marcados;
        }
        Q_Instrucao->EnableControls();
        if (propria) banco.Commit();
    } catch (...) {
        Q_Instrucao->EnableControls();
        try {
            if (propria) {
                if (banco.InTransaction()) banco.Rollback();
                instrucoesGravadas_.resize(antes);
            } else if (devolucao) {
                desfazConfirmacao(gravadas, titulos, marcados);
                instrucoesGravadas_.resize(antes);
            }
            // taken back, nothing of this run is left for "No" to remove
        } catch (...) {
            // what could not be taken back stays recorded
        }
        throw;
    }

    Atualiza_Dados();
    b_confirmar->SetEnabled(false);
    b_remove->SetEnabled(false);
    if (devolucao) {
        const db::TParams valores = Q_Titulo->Params;
        Q_Titulo->Close();
        const QString linha =
            u"AND T.SEQUENCIAL_TITULO_RECEBER NOT IN(SELECT NUMERO FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 5)"_s;
        QString sql = Q_Titulo->SQLText();
        if (!sql.contains(linha)) {
            // the condition goes before the statement's own order, when it has one
            const int ordem = PosicaoNoNivelDaInstrucao(sql, u"ORDER BY"_s);
            sql = ordem >= 0 ? sql.left(ordem) + linha + u"\n"_s + sql.mid(ordem) : sql + u"\n"_s + linha;
            Q_Titulo->SetSQLText(sql);
        }
        Q_Titulo->Params.AssignValues(valores);
        Q_Titulo->Open();
    } else if (Edit_Instrucao->CanFocus()) {
        Edit_Instrucao->SetFocus();
    }
    MessageDlg(u"Operação confirmada !"_s, mtInformation, {mbOK});
}

void TF_Instrucao_Titulo::desfazConfirmacao(const std::vector<double>& gravadas,
                                            const std::vector<double>& titulos, std::size_t marcados)
{
    auto solta = NovaConsulta({});
    solta->SetSQLText(
        u"DELETE FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQUENCIAL"_s);
    auto apaga = NovaConsulta({});
    apaga->SetSQLText(
        u"DELETE FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQUENCIAL"_s);
    for (double s : gravadas) {
        solta->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(s);
        solta->ExecSQL();
        apaga->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(s);
        apaga->ExecSQL();
    }
    auto desmarca = NovaConsulta({});
    desmarca->SetSQLText(u"DELETE NIMBO.CLAUSULA_IN WHERE CHAVE = :CHAVE AND NUMERO = :NUMERO"_s);
    for (std::size_t i = 0; i < marcados && i < titulos.size(); ++i) {
        desmarca->ParamByName(u"CHAVE"_s).SetAsInteger(kChaveDevolucao);
        desmarca->ParamByName(u"NUMERO"_s).SetAsFloat(titulos[i]);
        desmarca->ExecSQL();
    }
}

void TF_Instrucao_Titulo::Atualiza_Dados()
{
    AbreListaVazia();
    if (!devolucao) {
        Edit_Instrucao->Clear();
        Lb_Instrucao->SetCaption(kNenhum);
        // no instruction, no species to change to
        Edit_Especie->SetEnabled(false);
        b_especie->SetEnabled(false);
    }
    for (TEdit* e : {Edit_Especie, EdtEmpresaLocal, EdtContaCorrente})
        e->Clear();
    Lb_Especie->SetCaption(kNenhum);
    for (TLabel* l :
         {lblDescricaoEmpresaLocal, lblDescricaoContaCorrente, lblDescricaoBanco, lblDescricaoAgencia})
        l->SetCaption(QString());
    contaCorrenteSelecionada->limpaDados();
    pnlContaCorrente->SetVisible(false);
    valor_total = 0;
    Label6->SetCaption(db::FormatFloat(u"0.00"_s, valor_total));
}

double TF_Instrucao_Titulo::Truncar(double Valor) const
{
    double inteira = 0;
    const double fracao = std::modf(Valor, &inteira);
    const double c = fracao * 100 + 0.0001;
    double r = inteira + std::trunc(c) / 100;
    double resto = 0;
    std::modf(c, &resto);
    if (std::trunc((c - resto) * 10) >= 5) r += 0.01;
    return r;
}

void TF_Instrucao_Titulo::FormClose(QObject*, TCloseAction&)
{
    if (!devolucao) return;
    if (!(dev_.Abatimento == 0 && (dev_.Tipo == 0 || dev_.Tipo == 1) && dev_.Liquidacao == 1 &&
          dev_.Composicao != u"O"_s))
        return;
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT I.COMPLEMENTO
  FROM NIMBO_FIN.INSTRUCAO_TITULO I
 WHERE I.CODIGO_INSTRUCAO_COBRANCA = :CODIGO_INSTRUCAO
   AND I.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER
                                         FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R
                                        WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO))"_s);
    q->ParamByName(u"CODIGO_INSTRUCAO"_s).SetAsFloat(dev_.CODIGO_INSTRUCAO_INTEGRAL);
    q->ParamByName(u"SEQUENCIAL_PEDIDO"_s).SetAsFloat(dev_.SEQUENCIAL_PEDIDO);
    q->Open();
    double soma = 0;
    for (; !q->Eof(); q->Next())
        soma += numeroDoComplemento(q->FieldByName(u"COMPLEMENTO"_s).AsString());
    q->Close();
    const QString padrao = u"###,###,##0.00"_s;
    // compared as the amounts are shown, to the cent
    if (db::FormatFloat(padrao, soma) == db::FormatFloat(padrao, dev_.TOTAL_DESCONTO)) return;
    if (MessageDlg(u"Valor da Instrução (R$ "_s + db::FormatFloat(padrao, soma) +
                       u") não confere com o Valor Total da Devolução (R$ "_s +
                       db::FormatFloat(padrao, dev_.TOTAL_DESCONTO) + u"). Deseja Continuar!"_s,
                   mtInformation, {mbYes, mbNo}) == mrYes)
        return;
    // only what this list wrote goes: instructions given to the order's titles before stay
    auto solta = NovaConsulta({});
    solta->SetSQLText(
        u"DELETE FROM NIMBO_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQUENCIAL"_s);
    auto apaga = NovaConsulta({});
    apaga->SetSQLText(
        u"DELETE FROM NIMBO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :SEQUENCIAL"_s);
    for (double s : instrucoesGravadas_) {
        solta->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(s);
        solta->ExecSQL();
        apaga->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(s);
        apaga->ExecSQL();
    }
    instrucoesGravadas_.clear();
    // the titles are offered again
    LimpaClausulaIn(kChaveDevolucao);
    const db::TParams valores = Q_Titulo->Params;
    Q_Titulo->Close();
    Q_Titulo->Params.AssignValues(valores);
    Q_Titulo->Open();
    Abort();
}
