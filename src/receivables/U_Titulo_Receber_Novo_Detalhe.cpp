/*
 * Edits one receivable title in place on the list's cached row: the controls are bound to the
 * list's data source, and Titulo() and Campo() reach that same row. Showing the dialog reopens the
 * side queries for the title's key, runs the exit rules once to fill names, and then decides which
 * fields are open. While the user types, the exit handlers turn codes into names, derive amounts
 * and raise Abort on a refused value. Grava writes the title together with its observations in one
 * transaction, unless the return wizard is in charge, whose own transaction holds everything.
 * Billing instructions change the title in the database, so the row is reread after one is
 * committed.
 */
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/receivables/U_Acompanhamento_Titulo_Receber.h"

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/receivables/C_AssistenteDevolucao.h"
#include "src/receivables/U_GerarParcelasContasReceber.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "src/receivables/U_Titulo_Receber_Novo_Observacao_Instrucao.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

// RecarregaTitulo reaches the open dialog through this pointer and does nothing while it is null.
// The form does not set it in its constructor, so whoever creates the dialog is responsible for
// assigning it.
TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe = nullptr;

// The list is kept as a reference and supplies the title's query, data source and mode flags, so
// it has to outlive this form. The form events are attached last, when the queries and controls
// they touch have been created.
TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(TComponent* owner, TTituloReceberLista& lista)
    : TF_DetailGrid2(owner), lista_(lista)
{
    // The queries come before the controls because build hands their data sources to the editors
    // and grids by pointer. With the two calls swapped, the negotiation, receipt and instruction
    // tabs would be bound to sources that do not exist yet.
    buildConsultas();
    build();
    ui::Form(this)
        .OnCreate(&TF_Titulo_Receber_Novo_Detalhe::FormCreate)
        .OnShow(&TF_Titulo_Receber_Novo_Detalhe::FormShow)
        .OnActivate(&TF_Titulo_Receber_Novo_Detalhe::FormActivate)
        .OnClose(&TF_Titulo_Receber_Novo_Detalhe::FormClose)
        .OnDestroy(&TF_Titulo_Receber_Novo_Detalhe::FormDestroy);
}

TF_Titulo_Receber_Novo_Detalhe::~TF_Titulo_Receber_Novo_Detalhe()
{
    // The pointer is reset only when it still names this object. If another detail has been
    // assigned to it in the meantime, that one must stay reachable after this one is destroyed.
    if (F_Titulo_Receber_Novo_Detalhe == this) F_Titulo_Receber_Novo_Detalhe = nullptr;
}

// True while a return wizard is in use and is handling the title of the return. The answer changes
// who owns the transaction: Grava then posts without starting or ending one, FormClose skips the
// base closing, and PreparaInstrucao saves only when it is told to.
bool TF_Titulo_Receber_Novo_Detalhe::ModoDevolucao()
{
    const TAssistenteDevolucao* assistente = AssistenteDevolucaoEmUso();
    return assistente && assistente->titulo_devolucao;
}

// The dialog holds no copy of the title. This is the list's own query, so closing it, moving it or
// changing its parameters here also changes what the list shows.
db::TQuery& TF_Titulo_Receber_Novo_Detalhe::Titulo() const
{
    return lista_.ConsultaTitulo();
}

db::TDataSource* TF_Titulo_Receber_Novo_Detalhe::fonteDoTitulo() const
{
    return &lista_.FonteTitulo();
}

// Looks the column up by name on the current row on each call, so the reference should be used
// straight away and not kept across a Close and Open of the title's query, as happens after
// generating instalments.
db::TField& TF_Titulo_Receber_Novo_Detalhe::Campo(const QString& nome) const
{
    return Titulo().FieldByName(nome);
}

// Guards the writes to title fields. Handlers that merely complete a value return when it is
// false, while those that act on a user's choice call Edit first and then write.
bool TF_Titulo_Receber_Novo_Detalhe::Editando() const
{
    const db::TDataSetState s = Titulo().State();
    return s == db::dsEdit || s == db::dsInsert;
}

// Creates the toolbar buttons, the head of the title and the page control, then wires the
// searches. The order inside matters: the pages need PageControl1, and the loops further down need
// editors that buildDocumento creates.
void TF_Titulo_Receber_Novo_Detalhe::build()
{
    setObjectName(u"F_Titulo_Receber_Novo_Detalhe"_s);
    SetCaption(u"Detalhes do Título a Receber"_s);
    db::TDataSource* ds = fonteDoTitulo();

    ui::Add(ToolBar1, {
                          UI_MAKE(b_parcela, u"G&erar Parcelas"_s).Hint(u"Gera as parcelas do Título"_s),
                          UI_MAKE(B_EnviarAprovacao, u"Enviar Aprovação"_s).Hint(u"Enviar para Aprovação"_s),
                      });

    ui::Lay(
        ClientArea,
        ui::Column(
            {6, 4, 6, 4}, 4,
            {
                UI_MAKE(PanelTitulo)
                    .Holds(
                        ui::Grid(
                            {
                                ui::At(0, 0, UI_MAKE(lbLocal, u"&Local"_s)),
                                ui::At(0, 1,
                                       UI_MAKE(DBEdit11)
                                           .Width(60)
                                           .Data(ds, u"CODIGO_EMPRESA_LOCAL"_s)
                                           .LabelledBy(lbLocal)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit11Exit)),
                                ui::At(0, 2,
                                       UI_MAKE(b_Local, u"..."_s).Hint(u"Pesquisar as empresas (F3)"_s)),
                                ui::At(0, 3, UI_MAKE(DBText23).Data(ds, u"RAZAO_SOCIAL_EMPRESA_ORIGEM"_s)),
                                ui::At(0, 4, UI_MAKE(lbChave, u"Chave"_s)),
                                ui::At(0, 5, UI_MAKE(DBText1).Data(ds, u"CHAVE"_s)),
                                ui::At(1, 0, UI_MAKE(lbEmpresa, u"E&mpresa"_s)),
                                ui::At(1, 1,
                                       UI_MAKE(DBEdit30)
                                           .Width(60)
                                           .Data(ds, u"CODIGO_EMPRESA"_s)
                                           .LabelledBy(lbEmpresa)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit30Exit)),
                                ui::At(1, 2,
                                       UI_MAKE(b_empresa, u"..."_s).Hint(u"Pesquisar as empresas (F3)"_s)),
                                ui::At(1, 3, UI_MAKE(DBText34).Data(ds, u"RAZAO_SOCIAL_EMPRESA"_s)),
                                ui::At(1, 4, UI_MAKE(Label4, u"Conta &Contábil"_s)),
                                ui::At(1, 5,
                                       UI_MAKE(DBEdit3)
                                           .Width(80)
                                           .Data(ds, u"CODIGO_EMPENHO"_s)
                                           .LabelledBy(Label4)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit3Exit)),
                                ui::At(1, 6,
                                       UI_MAKE(b_empenho, u"..."_s).Hint(u"Pesquisar as contas (F3)"_s)),
                                ui::At(1, 7, UI_MAKE(DBText3).Data(ds, u"DESCRICAO_EMPENHO"_s)),
                                ui::At(2, 0, UI_MAKE(lbEspecie, u"E&spécie"_s)),
                                ui::At(2, 1,
                                       UI_MAKE(DBEdit12)
                                           .Width(60)
                                           .Data(ds, u"CODIGO_ESPECIE"_s)
                                           .LabelledBy(lbEspecie)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit12Exit)),
                                ui::At(2, 2,
                                       UI_MAKE(B_Especie, u"..."_s).Hint(u"Pesquisar as espécies (F3)"_s)),
                                ui::At(2, 3, UI_MAKE(DBText10).Data(ds, u"DESCRICAO_ESPECIE_TITULO"_s)),
                                ui::At(2, 4, UI_MAKE(lbObjetoCusto, u"O&bjeto Custo"_s).Visible(false)),
                                ui::At(2, 5,
                                       UI_MAKE(DBEdit15)
                                           .Width(80)
                                           .Data(ds, u"CODIGO_OBJETO_CUSTO"_s)
                                           .LabelledBy(lbObjetoCusto)
                                           .Visible(false)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit15Exit)),
                                ui::At(2, 6,
                                       UI_MAKE(b_objeto_custo, u"..."_s)
                                           .Hint(u"Pesquisar os objetos de custo (F3)"_s)
                                           .Visible(false)),
                                ui::At(
                                    2,
                                    7,
                                    UI_MAKE(DBText25).Data(ds, u"DESCRICAO_OBJETO_CUSTO"_s).Visible(false)),
                                ui::At(3, 0, UI_MAKE(lbNumero, u"&Número"_s)),
                                ui::At(3, 1, 1, 3,
                                       UI_MAKE(DBEdit1)
                                           .Width(160)
                                           .Data(ds, u"NUMERO_TITULO"_s)
                                           .LabelledBy(lbNumero)),
                                ui::At(3, 4, UI_MAKE(lbEspecieCobranca, u"Espécie Co&brança"_s)),
                                ui::At(3, 5,
                                       UI_MAKE(DBEdit8)
                                           .Width(80)
                                           .Data(ds, u"ID_ESPECIE_COBRANCA"_s)
                                           .LabelledBy(lbEspecieCobranca)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit8Exit)),
                                ui::At(3, 6,
                                       UI_MAKE(b_Especie_Cobranca, u"..."_s)
                                           .Hint(u"Pesquisar as espécies de cobrança (F3)"_s)),
                                ui::At(3, 7, UI_MAKE(DBText4).Data(ds, u"DESCRICAO_ESPECIE_COBRANCA"_s)),
                                ui::At(4, 0, UI_MAKE(lbCliente, u"Clien&te"_s)),
                                ui::At(4, 1,
                                       UI_MAKE(DBEdit2)
                                           .Width(60)
                                           .Data(ds, u"CODIGO_CLIENTE"_s)
                                           .LabelledBy(lbCliente)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit2Exit)),
                                ui::At(4, 2,
                                       UI_MAKE(b_cliente, u"..."_s).Hint(u"Pesquisar os clientes (F3)"_s)),
                                ui::At(4, 3, UI_MAKE(DBText33).Data(ds, u"RAZAO_SOCIAL_CLIENTE"_s)),
                                ui::At(4, 4, UI_MAKE(lbBanco, u"Ban&co"_s)),
                                ui::At(4, 5,
                                       UI_MAKE(DBEdit27)
                                           .Width(80)
                                           .Data(ds, u"CODIGO_BANCO"_s)
                                           .LabelledBy(lbBanco)
                                           .OnEnter(&TF_Titulo_Receber_Novo_Detalhe::DBEdit27Enter)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit27Exit)),
                                ui::At(4, 6, UI_MAKE(b_banco, u"..."_s).Hint(u"Pesquisar os bancos (F3)"_s)),
                                ui::At(4, 7, UI_MAKE(DBText35).Data(ds, u"NOME_BANCO"_s)),
                                ui::At(5, 1, 1, 3, UI_MAKE(Label32)),
                                ui::At(5, 4, UI_MAKE(lbContaCorrente, u"Conta Co&rrente"_s)),
                                ui::At(5, 5,
                                       UI_MAKE(DBEdit17)
                                           .Width(80)
                                           .Data(ds, u"NUMERO_CONTA"_s)
                                           .LabelledBy(lbContaCorrente)),
                                ui::At(5, 6,
                                       UI_MAKE(b_conta_corrente, u"..."_s)
                                           .Hint(u"Pesquisar as contas do banco (F3)"_s)),
                                ui::At(5, 7, UI_MAKE(DBText27).Data(ds, u"NOME_CONTA_CORRENTE"_s)),
                                ui::At(6, 0, UI_MAKE(lbEmitente, u"Em&itente"_s)),
                                ui::At(6, 1,
                                       UI_MAKE(DBEdit14)
                                           .Width(60)
                                           .Data(ds, u"CODIGO_CLIENTE_EMITENTE"_s)
                                           .LabelledBy(lbEmitente)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit14Exit)),
                                ui::At(6, 2,
                                       UI_MAKE(b_emitente, u"..."_s).Hint(u"Pesquisar os emitentes (F3)"_s)),
                                ui::At(6, 3, UI_MAKE(DBText31).Data(ds, u"EMITENTE"_s)),
                                ui::At(6, 4, 2, 4,
                                       UI_MAKE(AdrockDBRadioGroup1, u"Origem"_s)
                                           .Data(ds, u"ORIGEM"_s)
                                           .Set([](TAdrockDBRadioGroup& g) { g.SetColumns(6); })),
                                ui::At(7, 0, UI_MAKE(lbAgente, u"Agente"_s)),
                                ui::At(7, 1,
                                       UI_MAKE(DBEdit16)
                                           .Width(60)
                                           .Data(ds, u"CODIGO_REPRESENTANTE"_s)
                                           .LabelledBy(lbAgente)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit16Exit)),
                                ui::At(7, 2,
                                       UI_MAKE(b_representante, u"..."_s)
                                           .Hint(u"Pesquisar os agentes (F3)"_s)),
                                ui::At(7, 3, UI_MAKE(DBText5).Data(ds, u"RAZAO_SOCIAL_REPRESENTANTE"_s)),
                                ui::At(8, 0, 1, 4,
                                       UI_MAKE(GroupBoxUsuarios, u"Usuários"_s)
                                           .Holds(ui::Grid(
                                                      {
                                                          ui::At(0, 0, UI_MAKE(lbCriacao, u"Criação"_s)),
                                                          ui::At(0, 1,
                                                                 UI_MAKE(DBTextUsuarioCriacao)
                                                                     .Data(ds, u"USUARIO_CRIACAO"_s)),
                                                          ui::At(0, 2,
                                                                 UI_MAKE(DBTextDataCriacao)
                                                                     .Data(ds, u"DATA_CRIACAO"_s)),
                                                          ui::At(1, 0, UI_MAKE(lbAprovacao, u"Aprovação"_s)),
                                                          ui::At(1, 1,
                                                                 UI_MAKE(DBTextUsuarioAprova)
                                                                     .Data(ds, u"USUARIO_APROVA"_s)),
                                                          ui::At(1, 2,
                                                                 UI_MAKE(DBTextDataAprova)
                                                                     .Data(ds, u"DATA_APROVA"_s)),
                                                      })
                                                      .Margins({6, 2, 6, 2})
                                                      .Spacing(6, 1)
                                                      .ColumnStretch(1, 1))),
                                ui::At(8, 4, 1, 2,
                                       UI_MAKE(pnlSituacaoAprovacao)
                                           .Holds(
                                               ui::Row({6, 2, 6, 2}, 6,
                                                       {UI_MAKE(Label36, u"Aprovação"_s),
                                                        UI_MAKE(DBText_DESCRICAO_SITUACAO)
                                                            .Data(ds, u"DESCRICAO_SITUACAO_APROVACAO"_s)}))),
                                ui::At(8, 6, UI_MAKE(Label40, u"Documento Origem"_s).Visible(false)),
                                ui::At(8, 7, UI_MAKE(DBText26).Visible(false)),
                            })
                            .Spacing(6, 2)
                            .ColumnStretch(3, 1)
                            .ColumnStretch(7, 1)),
                UI_MAKE(PageControl1).Stretch(1),
            }));
    // The page control exists from here on, so the pages can be added. The document page goes
    // first, which makes it the leftmost tab; buildAbas appends the rest in the order they are
    // listed there.
    buildDocumento();
    buildAbas();

    // Starting colours for the approval panel. PintaSituacaoAprovacao replaces them as soon as
    // RegraBotaoAprovacao decides that the panel applies to the title. The minimum widths keep the
    // two date texts from collapsing while they are empty.
    pnlSituacaoAprovacao->SetColor(clInfoBk);
    DBText_DESCRICAO_SITUACAO->SetFontColor(clNavy);
    DBTextDataCriacao->setMinimumWidth(80);
    DBTextDataAprova->setMinimumWidth(80);
    resize(960, 660);

    // Pairs a code editor with the button that searches for its code, so that the link between
    // them is set in one loop instead of beside each control.
    struct Codigo
    {
        TDBEdit* edit;
        TSpeedButton* botao;
    };
    for (const Codigo& c :
         {Codigo{DBEdit11, b_Local}, Codigo{DBEdit30, b_empresa}, Codigo{DBEdit12, B_Especie},
          Codigo{DBEdit2, b_cliente}, Codigo{DBEdit14, b_emitente}, Codigo{DBEdit16, b_representante},
          Codigo{DBEdit3, b_empenho}, Codigo{DBEdit15, b_objeto_custo}, Codigo{DBEdit8, b_Especie_Cobranca},
          Codigo{DBEdit27, b_banco}, Codigo{DBEdit17, b_conta_corrente}, Codigo{DBEdit13, b_indice}})
        c.edit->SearchButton = c.botao;

    // These four editors share the account's exit handler. The handler does nothing unless
    // PesquisarConta is set, and the change event sets it only while the title is being edited, so
    // walking through the fields or loading a row for display triggers no account lookup.
    for (TDBEdit* e : {DBEdit17, DBEdit21, DBEdit22, DBEdit23}) {
        e->OnExit = [this](QObject* s) { DBEdit17Exit(s); };
        // a typed number is resolved to its account on leaving the field
        e->OnChange = [this](QObject*) {
            if (Editando()) PesquisarConta = true;
        };
    }

    // The statement returns the name first and the code second, which is why both company searches
    // ask Pesquisa for column 2. The text is captured by value in the lambdas because this local
    // is gone by the time a button is clicked.
    const QString empresas =
        uR"(Select /*PRG #4050*/ razao_social "Empresa", codigo_empresa "Código" FROM NIMBO_FIS.Empresa
WHERE razao_social like :wordsearch
  AND NIMBO.PERMISSAO_EMPRESA(Empresa.Codigo_Empresa)=1 )"_s;
    b_Local->OnClick = [this, empresas](QObject*) {
        Pesquisa(DBEdit11, u"CODIGO_EMPRESA_LOCAL"_s, empresas, 2);
    };
    b_empresa->OnClick = [this, empresas](QObject*) { Pesquisa(DBEdit30, u"CODIGO_EMPRESA"_s, empresas, 2); };
    // This statement has no :wordsearch parameter, so the column is passed as -2: Pesquisa takes
    // the code from column 2 and, from the minus sign, switches the word search off. A positive 2
    // would turn on a search the statement has no parameter for.
    B_Especie->OnClick = [this](QObject*) {
        F_PesquisaGlobal->WordSearch = false;
        Pesquisa(DBEdit12, u"CODIGO_ESPECIE"_s,
                 uR"(SELECT /*PRG #4050*/ descricao "Descrição", Codigo_especie "Código"
  FROM NIMBO_FIN.ESPECIE_TITULO
  ORDER BY descricao)"_s,
                 -2);
    };
    // Both variants return the client's code in the second column and expect the typed word in
    // :wordsearch, so the result is handled the same way whether or not the title already has an
    // agent.
    b_cliente->OnClick = [this](QObject*) {
        Pesquisa(
            DBEdit2, u"CODIGO_CLIENTE"_s,
            DBEdit16->Text().trimmed().isEmpty()
                ? uR"(Select /*PRG #4050*/ razao_social "Razão Social", codigo_cliente "Código", CGC "CGC" FROM NIMBO_FIN.Cliente, nimbo_ven.v_entidade e
WHERE razao_social like :wordsearch and cliente.id_entidade = e.id_entidade)"_s
                : uR"(Select Cliente.Razao_Social "Razão Social", Cliente.Codigo_Cliente "Código", Cliente.CGC "CGC" FROM NIMBO_FIN.Cliente, nimbo_ven.v_entidade v
WHERE Cliente.Razao_Social like :wordsearch and Cliente.id_entidade = v.id_entidade)"_s,
            2);
    };
    b_emitente->OnClick = [this](QObject*) {
        Pesquisa(DBEdit14, u"CODIGO_CLIENTE_EMITENTE"_s,
                 uR"(Select /*PRG #4050*/ Cliente.Razao_Social "Razão Social", Cliente.Codigo_Cliente "Código"
  FROM NIMBO_FIN.Cliente, nimbo_ven.v_entidade e
 WHERE Razao_Social like :wordsearch and cliente.id_entidade = e.id_entidade)"_s,
                 2);
    };
    b_representante->OnClick = [this](QObject*) {
        QString sql =
            uR"(SELECT /*PRG #4050*/ R.razao_social "Razão Social", R.codigo_representante "Código" FROM NIMBO_FIN.Representante R, nimbo_ven.v_entidade e 
WHERE R.razao_social like :wordsearch and r.id_entidade = e.id_entidade )"_s;
        QVariantMap valores;
        // only the client's own agents, where the configuration asks for it
        if (BuscaConfiguracao(u"FILTRA_AGENTE_TITULO_RECEBER"_s).toInt() == 1) {
            sql += uR"(
AND EXISTS(SELECT codigo_representante FROM NIMBO_FIN.Cliente_Representante
WHERE codigo_cliente = :cliente
AND R.codigo_representante = codigo_representante))"_s;
            // A title without a client binds 0 rather than null, which keeps the parameter
            // numeric. Unless some link row carries client 0, the filter then offers no agent, so
            // the client has to be entered before the agent.
            valores.insert(u"cliente"_s, Campo(u"CODIGO_CLIENTE"_s).IsNull()
                                             ? QVariant(0.0)
                                             : QVariant(Campo(u"CODIGO_CLIENTE"_s).AsFloat()));
        }
        Pesquisa(DBEdit16, u"CODIGO_REPRESENTANTE"_s, sql, 2, valores);
    };
    b_empenho->OnClick = [this](QObject*) {
        QString sql = uR"( SELECT X.* FROM( 
Select /*PRG #4050*/ empenho.descricao "Descrição", empenho.codigo_empenho "Código" 
  FROM NIMBO_GER.Empenho, NIMBO_GER.grupo_empenho
 WHERE empenho.codigo_grupo_empenho = grupo_empenho.codigo_grupo_empenho
 AND grupo_empenho.tipo in ('R','I') 
 And empenho.ativo = 1 
 And empenho.tipo_empenho_financeiro = 1 
 AND empenho.descricao like :wordsearch
)X )"_s;
        QVariantMap valores;
        // a unified chart offers the last-level ledger accounts the title's company sees
        if (plano_contas_unificado == 1) {
            // Added for a unified chart alone. The account must exist for the title's company or
            // for a company that has it as a branch, and possui_filhos = 0 keeps just the accounts
            // with nothing below them, the same rule DBEdit3Exit applies to a typed code.
            sql += uR"(
     ,nimbo_fis.conta_contabil cc
WHERE x."Código" = cc.conta
  AND (cc.codigo_empresa = :codigo_empresa
       OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM nimbo_fis.filial f
                                 WHERE f.codigo_empresa_filial = :codigo_empresa))
  AND nimbo_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0)"_s;
            valores.insert(u"codigo_empresa"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat());
        }
        // The ordering is appended last because the unified clause may have been placed in
        // between; an ORDER BY inside the base text would end up before that clause.
        sql += u"\n ORDER BY \"Código\" "_s;
        Pesquisa(DBEdit3, u"CODIGO_EMPENHO"_s, sql, 2, valores);
    };
    // Here the code is the first column of the statement, so the column passed is 1. Passing 2, as
    // the other searches do, would put the description into the numeric code field.
    b_Especie_Cobranca->OnClick = [this](QObject*) {
        Pesquisa(DBEdit8, u"ID_ESPECIE_COBRANCA"_s,
                 uR"(SELECT /*PRG #4050*/ ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
 FROM NIMBO_FIN.ESPECIE_COBRANCA
 WHERE DESCRICAO like :wordsearch )"_s,
                 1);
    };
    b_indice->OnClick = [this](QObject*) {
        F_PesquisaGlobal->WordSearch = false;
        Pesquisa(DBEdit13, u"CODIGO_INDICE"_s,
                 uR"(SELECT /*PRG #4050*/ descricao "Descricao", codigo_indice "Código"
  FROM NIMBO_FIN.Indice)"_s,
                 -2);
    };
    b_banco->OnClick = [this](QObject*) {
        // Records the bank the title has before the search can change it. Pesquisa runs the exit
        // handler directly after a choice, and that handler fetches the bank's own account only
        // when the new code differs from the recorded one; without this line the comparison could
        // use the bank of an earlier visit.
        DBEdit27Enter(DBEdit27);
        Pesquisa(DBEdit27, u"CODIGO_BANCO"_s,
                 uR"(Select /*PRG #4050*/ Nome "Nome", codigo_banco "Código" FROM NIMBO_FIN.Banco
WHERE nome like :wordsearch)"_s,
                 2);
    };
    // Fills the account from its key, not from its number, because several accounts may carry the
    // same number. Column 5 of the search is the key; number and name are then read back by it.
    // Cancelling the search returns null and leaves the title untouched.
    b_conta_corrente->OnClick = [this](QObject*) {
        const QVariant conta = pesquisaContaCorrente(5);
        if (conta.isNull()) return;
        if (!Editando()) Titulo().Edit();
        Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s).SetValue(conta);
        Campo(u"NUMERO_CONTA"_s)
            .SetValue(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"NUMERO_CONTA"_s,
                                 u"SEQUENCIAL_CONTA_CORRENTE"_s, QString(), conta));
        Campo(u"NOME_CONTA_CORRENTE"_s)
            .SetValue(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"nome"_s, u"SEQUENCIAL_CONTA_CORRENTE"_s,
                                 QString(), conta));
        // Writing NUMERO_CONTA above fires the editor's change event, which asks for a lookup by
        // number. The account is already known by its key, so the request is withdrawn; otherwise
        // leaving the field would resolve the number again and could ask the user to choose a
        // second time.
        PesquisarConta = false;
    };
    // The account's cost-object data is read again before the search, because the account may have
    // changed since the form was shown. After a choice the exit handler runs by hand to fill the
    // description and to refuse an inactive cost object.
    b_objeto_custo->OnClick = [this](QObject*) {
        if (plano_contas_unificado == 1) verifica_conta_contabil(Campo(u"codigo_empenho"_s).AsFloat());
        QString sql =
            u" select /*PRG #4050*/ o.descricao \"Descrição\", o.codigo_objeto_custo \"Código\"  from   "
            u"nimbo_ger.objeto_custo o  where  o.ativo = 1 "_s;
        QVariantMap valores;
        // an account that allows some cost objects offers those alone
        if (plano_contas_unificado == 1 && !Q_ContaContabil->IsEmpty() &&
            Q_ContaContabil->FieldByName(u"possui_objeto_custo"_s).AsInteger() > 1) {
            sql += u" and exists (select 1 from nimbo_fis.conta_contabil_objeto_custo co \n"
                   u"    where co.codigo_objeto_custo = O.codigo_objeto_custo \n"
                   u"      and co.codigo_conta_contabil = :codigo_conta_contabil ) "_s;
            valores.insert(u"codigo_conta_contabil"_s,
                           Q_ContaContabil->FieldByName(u"codigo_conta_contabil"_s).AsFloat());
        }
        if (!F_PesquisaGlobal5) return;
        if (DBEdit15->CanFocus()) DBEdit15->SetFocus();
        const QVariant v = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch, QString(), valores);
        if (v.isNull()) return;
        if (!Editando()) Titulo().Edit();
        Campo(u"CODIGO_OBJETO_CUSTO"_s).SetValue(v);
        DBEdit15Exit(DBEdit15);
    };

    b_parcela->OnClick = [this](QObject* s) { b_parcelaClick(s); };
    // Enter and Tab go down the left column of the title, then down the right one, then through the
    // document; the grid above lays the two columns out row by row.
    QWidget* ordem[] = {DBEdit11,
                        DBEdit30,
                        DBEdit12,
                        DBEdit1,
                        DBEdit2,
                        DBEdit14,
                        DBEdit16,
                        DBEdit3,
                        DBEdit15,
                        DBEdit8,
                        DBEdit27,
                        DBEdit17,
                        AdrockDBDateTimeEdit1,
                        AdrockDBDateTimeEdit2,
                        AdrockDBDateTimeEdit3,
                        DBEdit13,
                        DBEdit4,
                        DBEdit5,
                        DBEdit6,
                        DBEdit7,
                        DBDateEdit4,
                        DBEdit9,
                        cxDBDateEdit1,
                        DBEdit20,
                        DBMemo1};
    // Links neighbours pairwise: with 25 widgets in the array it makes 24 calls, (0,1), (1,2) and
    // so on up to (23,24). Starting at 1 is what keeps ordem[i - 1] inside the array. A new editor
    // has to be inserted at its place in the array to join the keyboard order.
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
    // The button starts closed. RegraBotaoAprovacao enables it when the company requires approval
    // of manual titles and this title is one of them.
    B_EnviarAprovacao->SetEnabled(false);
    B_EnviarAprovacao->OnClick = [this](QObject* s) { B_EnviarAprovacaoClick(s); };
    PageControl1->OnChange = [this](QObject* s) { PageControl1Change(s); };
    FirstTabField = DBEdit11;
}

// Builds the page with dates, amounts, currency and the observation text. The amount of the
// exchange closing shares DBEdit7Exit with the discount, so leaving either field turns an empty
// discount into 0 and rechecks the discount's limit date.
void TF_Titulo_Receber_Novo_Detalhe::buildDocumento()
{
    db::TDataSource* ds = fonteDoTitulo();
    ui::Add(
        PageControl1,
        {UI_MAKE(TabSheet1, u"Documento"_s)
             .Holds(ui::Column(
                 {8, 4, 8, 4}, 3,
                 {
                     ui::Grid(
                         {
                             ui::At(0, 0, UI_MAKE(Label5, u"Emi&ssão"_s)),
                             ui::At(0, 1,
                                    UI_MAKE(AdrockDBDateTimeEdit1)
                                        .Width(110)
                                        .Data(ds, u"DATA_EMISSAO"_s)
                                        .LabelledBy(Label5)),
                             ui::At(0, 2, UI_MAKE(lbVencimentoOriginal, u"Vencimento &Original"_s)),
                             ui::At(0, 3,
                                    UI_MAKE(AdrockDBDateTimeEdit2)
                                        .Width(110)
                                        .Data(ds, u"DATA_VENCIMENTO_ORIGINAL"_s)
                                        .LabelledBy(lbVencimentoOriginal)
                                        .OnExit(&TF_Titulo_Receber_Novo_Detalhe::AdrockDBDateTimeEdit2Exit)),
                             ui::At(0, 4, UI_MAKE(lbVencimento, u"&Vencimento"_s)),
                             ui::At(0, 5,
                                    UI_MAKE(AdrockDBDateTimeEdit3)
                                        .Width(110)
                                        .Data(ds, u"DATA_VENCIMENTO"_s)
                                        .LabelledBy(lbVencimento)),
                             ui::At(1, 0, UI_MAKE(lbValor, u"V&alor"_s)),
                             ui::At(1, 1,
                                    UI_MAKE(DBEdit4)
                                        .Width(110)
                                        .Data(ds, u"VALOR"_s)
                                        .LabelledBy(lbValor)
                                        .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit4Exit)),
                             ui::At(1, 2, UI_MAKE(lbMulta, u"M&ulta"_s)),
                             ui::At(1, 3,
                                    UI_MAKE(DBEdit5).Width(110).Data(ds, u"MULTA"_s).LabelledBy(lbMulta)),
                             ui::At(1, 4, UI_MAKE(lbMora, u"Mora &Diária"_s)),
                             ui::At(
                                 1,
                                 5,
                                 UI_MAKE(DBEdit6).Width(110).Data(ds, u"MORA_DIARIA"_s).LabelledBy(lbMora)),
                             ui::At(2, 0, UI_MAKE(lbDesconto, u"Descon&to"_s)),
                             ui::At(2, 1,
                                    UI_MAKE(DBEdit7)
                                        .Width(110)
                                        .Data(ds, u"DESCONTO"_s)
                                        .LabelledBy(lbDesconto)
                                        .OnEnter(&TF_Titulo_Receber_Novo_Detalhe::DBEdit7Enter)
                                        .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit7Exit)),
                             ui::At(2, 2, UI_MAKE(lbDescontoAte, u"%  até"_s)),
                             ui::At(2, 3,
                                    UI_MAKE(DBDateEdit4)
                                        .Width(110)
                                        .Data(ds, u"DATA_DESCONTO"_s)
                                        .LabelledBy(lbDescontoAte)),
                             ui::At(2, 4, UI_MAKE(lbDespesas, u"Des&pesas"_s)),
                             ui::At(
                                 2,
                                 5,
                                 UI_MAKE(DBEdit9).Width(110).Data(ds, u"DESPESAS"_s).LabelledBy(lbDespesas)),
                             ui::At(3, 0, UI_MAKE(lbAbatimento, u"Abatimento"_s)),
                             ui::At(3, 1, UI_MAKE(DBText13).Data(ds, u"ABATIMENTO"_s)),
                             ui::At(3, 2, UI_MAKE(lbValorAtualizado, u"Valor Atualizado"_s)),
                             ui::At(3, 3, UI_MAKE(DBText12).Data(ds, u"VALOR_ATUALIZADO"_s)),
                             ui::At(3, 4, UI_MAKE(lbTituloBanco, u"Nº Título Banco"_s)),
                             ui::At(3, 5,
                                    UI_MAKE(DBEdit10)
                                        .Width(110)
                                        .Data(ds, u"NUMERO_TITULO_BANCO"_s)
                                        .Enabled(false)),
                             ui::At(4, 0, UI_MAKE(lbMoeda, u"Moeda"_s)),
                             ui::At(4, 1,
                                    UI_MAKE(DBEdit13)
                                        .Width(110)
                                        .Data(ds, u"CODIGO_INDICE"_s)
                                        .LabelledBy(lbMoeda)
                                        .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit13Exit)),
                             ui::At(4, 2, UI_MAKE(b_indice, u"..."_s).Hint(u"Pesquisar as moedas (F3)"_s)),
                             ui::At(4, 3, UI_MAKE(DBText11).Data(ds, u"DESCRICAO_INDICE"_s)),
                             ui::At(4, 4, UI_MAKE(DBTextMoeda1).Data(ds, u"CIFRA"_s)),
                             ui::At(4, 5, UI_MAKE(DBTextMoeda2).Data(ds, u"CIFRA_MOEDA_NACIONAL"_s)),
                             ui::At(5, 0, UI_MAKE(Label45, u"Cotação Dia"_s)),
                             ui::At(5, 1, UI_MAKE(DBText28).Data(ds, u"COTACAO_DIA"_s)),
                             ui::At(5, 2, UI_MAKE(lbCotacaoEmissao, u"Cotação Dia Emissão"_s)),
                             ui::At(5, 3, UI_MAKE(txtCotacao).Data(ds, u"COTACAO_EMISSAO"_s)),
                             ui::At(5, 4, UI_MAKE(lbDataBaixaPerda, u"Data Baixa Perda"_s)),
                             ui::At(5, 5, UI_MAKE(txtDataBaixaPerda).Data(ds, u"DATA_BAIXA_PERDA"_s)),
                             ui::At(6, 0, UI_MAKE(lbNotaSaida, u"Nota Saída"_s)),
                             ui::At(6, 1, UI_MAKE(DBEdit21).Width(110).Data(ds, u"NOTA_SAIDA"_s)),
                             ui::At(6, 2, UI_MAKE(lbEspecieNota, u"Espécie"_s)),
                             ui::At(6, 3, UI_MAKE(DBEdit22).Width(110).Data(ds, u"ESPECIE_NOTA"_s)),
                             ui::At(6, 4, UI_MAKE(lbSerieNota, u"Série"_s)),
                             ui::At(6, 5, UI_MAKE(DBEdit23).Width(110).Data(ds, u"SERIE_NOTA"_s)),
                             ui::At(7, 0, 1, 3,
                                    UI_MAKE(lbTituloBancoCorrespondente,
                                            u"Nº Título Banco Correspondente"_s)),
                             ui::At(7, 3,
                                    UI_MAKE(DBEdit24).Width(110).Data(ds,
                                                                      u"NOSSO_NUMERO_BCOCORRESPONDENTE"_s)),
                             ui::At(0, 6, ui::Stretch()),
                         })
                         .Spacing(10, 2)
                         .ColumnMinWidth(0, 90)
                         .ColumnMinWidth(2, 130)
                         .ColumnMinWidth(4, 90)
                         .ColumnStretch(6, 1),
                     ui::Row(
                         {0, 0, 0, 0}, 8,
                         {
                             UI_MAKE(pnlFechamentoCambio)
                                 .Holds(ui::Row({6, 1, 6, 1}, 6,
                                                {
                                                    UI_MAKE(lbFechamentoCambio, u"Fechamento Câmbio"_s),
                                                    UI_MAKE(cxDBDateEdit1)
                                                        .Width(110)
                                                        .Data(ds, u"DATA_FECHAMENTO_CAMBIO"_s),
                                                    UI_MAKE(DBEdit20)
                                                        .Width(100)
                                                        .Data(ds, u"VALOR_FECHAMENTO_CAMBIO"_s)
                                                        .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBEdit7Exit),
                                                })),
                             UI_MAKE(Panel8).Stretch(1).Holds(
                                 ui::Grid(
                                     {
                                         ui::At(0, 0,
                                                UI_MAKE(lbBancoCorrespondente, u"Banco Correspondente"_s)),
                                         ui::At(0, 1,
                                                UI_MAKE(DBEdit18).Width(60).Data(ds,
                                                                                 u"BANCO_CORRESPONDENTE"_s)),
                                         ui::At(0, 2,
                                                UI_MAKE(DBText36).Data(ds, u"NOME_BANCO_CORRESPONDENTE"_s)),
                                         ui::At(1, 0,
                                                UI_MAKE(lbContaCorrespondente, u"Conta Correspondente"_s)),
                                         ui::At(1, 1,
                                                UI_MAKE(DBEdit19).Width(60).Data(ds,
                                                                                 u"NUMERO_CONTA_CORRES"_s)),
                                         ui::At(1, 2, UI_MAKE(DBText37).Data(ds, u"NOME_CONTA_CORRES"_s)),
                                     })
                                     .Margins({6, 1, 6, 1})
                                     .Spacing(6, 2)
                                     .ColumnStretch(2, 1)),
                             ui::Stretch(),
                         }),
                     UI_MAKE(lbObservacao, u"Obser&vação"_s),
                     UI_MAKE(DBMemo1).Stretch(1).Data(ds, u"OBSERVACAO"_s).LabelledBy(lbObservacao),
                 }))});
    // Correspondent bank and account, the invoice data and the correspondent's number are shown
    // and not typed. ValidaContaCorrente works out the correspondent values when the account is
    // checked, so typing over them here would break their link with the account.
    for (TDBEdit* e : {DBEdit18, DBEdit19, DBEdit21, DBEdit22, DBEdit23, DBEdit24}) {
        e->SetReadOnly(true);
        e->SetColor(clMenu);
    }
    // The text is cut off at 500 characters while it is typed, so a longer observation does not
    // get as far as the save.
    DBMemo1->SetMaxLength(500);
    DBMemo1->setMinimumHeight(40);
    DBMemo1->SetScrollBars(ssVertical);
}

// Adds the remaining pages in the order of the tabs, then describes the plain grids in a table and
// sets them up in one loop. Their data is mostly loaded later: FormShow opens what is needed at
// once and PageControl1Change opens the rest when its tab is chosen.
void TF_Titulo_Receber_Novo_Detalhe::buildAbas()
{
    db::TDataSource* ds = fonteDoTitulo();
    ui::Add(
        PageControl1,
        {
            UI_MAKE(TabSheet5, u"Instruções"_s)
                .Holds(ui::Column(
                    {6, 6, 6, 6}, 6,
                    {
                        UI_MAKE(pnlInstrucaoBotao)
                            .Holds(ui::Row(
                                {0, 0, 0, 0}, 6,
                                {
                                    UI_MAKE(b_add_instrucao, u"&Adiciona"_s)
                                        .OnClick(&TF_Titulo_Receber_Novo_Detalhe::b_add_instrucaoClick),
                                    UI_MAKE(b_mod_Instrucao, u"&Modifica"_s)
                                        .OnClick(&TF_Titulo_Receber_Novo_Detalhe::b_mod_InstrucaoClick),
                                    UI_MAKE(b_del_instrucao, u"E&xclui"_s)
                                        .OnClick(&TF_Titulo_Receber_Novo_Detalhe::b_del_instrucaoClick),
                                    ui::Stretch(),
                                })),
                        UI_MAKE(DBGrid2).Stretch(1).OnDblClick(
                            &TF_Titulo_Receber_Novo_Detalhe::DBGrid2DblClick),
                    })),
            UI_MAKE(TabBoleto, u"Boleto"_s)
                .Holds(ui::Column({6, 6, 6, 6}, 6,
                                  {
                                      UI_MAKE(pnlBoletoBotao)
                                          .Holds(ui::Row({0, 0, 0, 0}, 6,
                                                         {
                                                             UI_MAKE(btnVisualizaBoleto, u"&Visualiza"_s),
                                                             UI_MAKE(btnEnvia, u"&Envia"_s),
                                                             UI_MAKE(btnNovoBoleto, u"&Atualizar"_s),
                                                             UI_MAKE(btnComplementar, u"Com&plementar"_s),
                                                             UI_MAKE(btnSubstituirBoleto, u"Substit&uir"_s),
                                                             ui::Stretch(),
                                                         })),
                                      UI_MAKE(grdBoleto).Stretch(1).Owns(
                                          {UI_MAKE(grdBoletoDBTV).Set([this](TcxGridDBTableView& v) {
                                              // The view is for reading: editing, inserting and
                                              // deleting in the grid are off, so stored slips are
                                              // changed through the buttons above it and not by
                                              // typing into a cell.
                                              v.SetDataSource(DS_TituloReceberBoleto);
                                              v.OptionsData.Editing = false;
                                              v.OptionsData.Inserting = false;
                                              v.OptionsData.Deleting = false;
                                              v.CreateColumn(u"grdBoletoDBTVDESCRICAO_ORIGEM"_s,
                                                             u"DESCRICAO_ORIGEM"_s, u"Origem"_s, 90);
                                              v.CreateColumn(u"grdBoletoDBTVDATA_CRIACAO"_s,
                                                             u"DATA_CRIACAO"_s, u"Criação"_s, 130);
                                              v.CreateColumn(u"grdBoletoDBTVUSUARIO_CRIACAO"_s,
                                                             u"USUARIO_CRIACAO"_s, u"Usuário"_s, 100);
                                              v.CreateColumn(u"grdBoletoDBTVVALOR_BOLETO"_s,
                                                             u"VALOR_BOLETO"_s, u"Valor Boleto"_s, 100);
                                              v.CreateColumn(u"grdBoletoDBTVJUSTIFICATIVA"_s,
                                                             u"JUSTIFICATIVA"_s, u"Justificativa"_s, 360);
                                          })}),
                                  })),
            UI_MAKE(TabSheet4, u"Negociação"_s)
                .Holds(ui::Column(
                    {8, 8, 8, 8},
                    6,
                    {
                        ui::Row({0, 0, 0, 0}, 12,
                                {
                                    UI_MAKE(cxRB_Banco, u"Banco"_s),
                                    UI_MAKE(cxRB_Factoring, u"Factoring"_s),
                                    ui::Stretch(),
                                }),
                        ui::Grid(
                            {
                                ui::At(0, 0, UI_MAKE(lbBordero, u"Borderô"_s)),
                                ui::At(0, 1,
                                       UI_MAKE(DBTextBordero).Data(DS_Bordero, u"SEQUENCIAL_BORDERO"_s)),
                                ui::At(0, 2, UI_MAKE(lbDataBordero, u"Data "_s)),
                                ui::At(0, 3, UI_MAKE(DBTextDataBordero).Data(DS_Bordero, u"DATA"_s)),
                                ui::At(1, 0, UI_MAKE(lbBancoBordero, u"Banco "_s)),
                                ui::At(1, 1, UI_MAKE(DBTextBancoBordero).Data(DS_Bordero, u"NOME_BANCO"_s)),
                                ui::At(1, 2, UI_MAKE(lbTaxaBordero, u"Taxa "_s)),
                                ui::At(1, 3, UI_MAKE(DBTextTaxaBordero).Data(DS_Bordero, u"TAXA"_s)),
                                ui::At(2, 0, UI_MAKE(lbValorBrutoBordero, u"Valor Bruto "_s)),
                                ui::At(2, 1,
                                       UI_MAKE(DBTextValorBrutoBordero).Data(DS_Bordero, u"VALOR_BRUTO"_s)),
                                ui::At(2, 2, UI_MAKE(lbValorLiquidoBordero, u"Valor Líquido "_s)),
                                ui::At(2, 3,
                                       UI_MAKE(DBTextValorLiquidoBordero)
                                           .Data(DS_Bordero, u"VALOR_LIQUIDO"_s)),
                            })
                            .Spacing(10, 4)
                            .ColumnStretch(1, 1)
                            .ColumnStretch(3, 1),
                        UI_MAKE(dbckbTitRetornaCartCobranca,
                                u"Título retornado para a Carteira de Cobrança"_s)
                            .Data(fonteDoTitulo(), u"RETORNADO_CARTEIRA_COBRANC"_s)
                            .Enabled(false),
                        ui::Stretch(),
                    })),
            UI_MAKE(TabSheet2, u"Histórico Recebimento"_s)
                .Holds(ui::Column(
                    {6, 6, 6, 6},
                    6,
                    {
                        UI_MAKE(DBGrid1).Stretch(1),
                        UI_MAKE(Panel4).Holds(ui::Row(
                            {4, 4, 4, 4},
                            10,
                            {
                                UI_MAKE(pMoedaNacional)
                                    .Holds(ui::Grid({
                                                        ui::At(0, 0, 1, 2,
                                                               UI_MAKE(lbMoedaNacional, u"Moeda Nacional"_s)),
                                                        ui::At(1, 0, UI_MAKE(lbOriginal, u"Original"_s)),
                                                        ui::At(1, 1,
                                                               UI_MAKE(DBTextOriginal)
                                                                   .Align(Qt::AlignRight)
                                                                   .Data(ds, u"VALOR_CONVERTIDO"_s)),
                                                        ui::At(2, 0, UI_MAKE(LbNacional, u"Liquidado"_s)),
                                                        ui::At(2, 1,
                                                               UI_MAKE(DBTextLiquidoN)
                                                                   .Align(Qt::AlignRight)
                                                                   .Data(DS_Resumo, u"VALOR_LIQUIDO_N"_s)),
                                                        ui::At(3, 0, UI_MAKE(LbEstrangeira1, u"Liquidado"_s)),
                                                        ui::At(3, 1,
                                                               UI_MAKE(DBText29)
                                                                   .Align(Qt::AlignRight)
                                                                   .Data(DS_Resumo, u"VALOR_LIQUIDO_E1"_s)),
                                                        ui::At(4, 0, UI_MAKE(LbEstrangeira2, u"Liquidado"_s)),
                                                        ui::At(4, 1,
                                                               UI_MAKE(DBText30)
                                                                   .Align(Qt::AlignRight)
                                                                   .Data(DS_Resumo, u"VALOR_LIQUIDO_E2"_s)),
                                                        ui::At(5, 0, UI_MAKE(Label19, u"Em Aberto"_s)),
                                                        ui::At(5, 1,
                                                               UI_MAKE(DBText8)
                                                                   .Align(Qt::AlignRight)
                                                                   .Data(ds, u"VALOR_ABERTO"_s)),
                                                        ui::At(6, 0, UI_MAKE(lbAtualizado, u"Atualizado"_s)),
                                                        ui::At(6, 1,
                                                               UI_MAKE(DBTextAtualizado)
                                                                   .Align(Qt::AlignRight)
                                                                   .Data(ds, u"VALOR_ATUALIZADO"_s)),
                                                    })
                                               .Spacing(12, 2)
                                               .RowStretch(7, 1)
                                               .ColumnMinWidth(1, 110)),
                                UI_MAKE(pMoedaEstrangeira)
                                    .Visible(false)
                                    .Holds(
                                        ui::Grid({
                                                     ui::At(0, 0, 1, 2, UI_MAKE(lbMoedaEstrangeira)),
                                                     ui::At(1, 0, ui::Text(u"Original"_s)),
                                                     ui::At(1, 1,
                                                            UI_MAKE(DBTextTotalConvertido)
                                                                .Align(Qt::AlignRight)
                                                                .Data(ds, u"VALOR_TOTAL_CONVERTIDO"_s)),
                                                     ui::At(2, 0, ui::Text(u"Liquidado"_s)),
                                                     ui::At(2, 1,
                                                            UI_MAKE(DBTextLiquidoDolar)
                                                                .Align(Qt::AlignRight)
                                                                .Data(DS_Resumo, u"VALOR_LIQUIDO_DOLAR"_s)),
                                                     ui::At(3, 0, ui::Text(u"Em Aberto"_s)),
                                                     ui::At(3, 1,
                                                            UI_MAKE(DBTextAbertoDolar)
                                                                .Align(Qt::AlignRight)
                                                                .Data(ds, u"VALOR_ABERTO_DOLAR"_s)),
                                                     ui::At(4, 0, ui::Text(u"Atualizado"_s)),
                                                     ui::At(4, 1,
                                                            UI_MAKE(DBTextAtualizadoDolar)
                                                                .Align(Qt::AlignRight)
                                                                .Data(ds, u"VALOR_ATUALIZADO_DOLAR"_s)),
                                                 })
                                            .Spacing(12, 2)
                                            .RowStretch(7, 1)
                                            .ColumnMinWidth(1, 110)),
                                UI_MAKE(pCotacao).Visible(false).Holds(
                                    ui::Grid({
                                                 ui::At(0, 0, 1, 2, UI_MAKE(lbCotacao, u"Cotação"_s)),
                                                 ui::At(1, 0, ui::Text(u"Dia"_s)),
                                                 ui::At(1, 1,
                                                        UI_MAKE(DBTextCotacaoHoje)
                                                            .Align(Qt::AlignRight)
                                                            .Data(ds, u"COTACAO_HOJE"_s)),
                                                 ui::At(2, 0, ui::Text(u"Câmbio"_s)),
                                                 ui::At(2, 1,
                                                        UI_MAKE(DBTextValorCambio)
                                                            .Align(Qt::AlignRight)
                                                            .Data(ds, u"VALOR_CAMBIO"_s)),
                                             })
                                        .Spacing(12, 2)
                                        .RowStretch(7, 1)
                                        .ColumnMinWidth(1, 90)),
                                ui::Stretch(),
                            })),
                    })),
            UI_MAKE(TabConversao, u"Conversão"_s)
                .Holds(ui::Column({6, 6, 6, 6}, 6,
                                  {
                                      ui::Text(u"Títulos de origem"_s),
                                      UI_MAKE(grdOrigemConversao).Stretch(1),
                                      ui::Text(u"Títulos de destino"_s),
                                      UI_MAKE(grdDestinoConversao).Stretch(1),
                                  })),
            UI_MAKE(TabSerasa, u"Serasa/PEFIN"_s)
                .Holds(ui::Column({6, 6, 6, 6}, 6,
                                  {
                                      ui::Text(u"Origem"_s),
                                      UI_MAKE(grdOrigemSerasa).Stretch(1),
                                      ui::Text(u"Boleto Destino"_s),
                                      UI_MAKE(grdDestinoSerasa).Stretch(1),
                                      ui::Row({0, 0, 0, 0}, 6,
                                              {UI_MAKE(btnVisualizaBoletoSerasa, u"&Visualiza"_s),
                                               ui::Stretch()}),
                                  })),
            UI_MAKE(TabSheet7, u"Lucros e Perdas"_s)
                .Holds(ui::Column(
                    {8, 8, 8, 8},
                    6,
                    {
                        ui::Grid(
                            {
                                ui::At(0, 0, UI_MAKE(lbDataLucroPerda, u"&Data"_s)),
                                ui::At(0, 1,
                                       UI_MAKE(AdrockDBDateTimeEdit4)
                                           .Width(110)
                                           .Data(fonteDoTitulo(), u"DATA_LUCRO_PERDA"_s)
                                           .LabelledBy(lbDataLucroPerda)),
                                ui::At(1, 0, UI_MAKE(lbIndiceLucroPerda, u"Índice"_s)),
                                ui::At(1, 1,
                                       UI_MAKE(DBLookupComboBox3)
                                           .Width(160)
                                           .Data(fonteDoTitulo(), u"CODIGO_INDICE_LUCRO_PERDA"_s)
                                           .LabelledBy(lbIndiceLucroPerda)
                                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe::DBLookupComboBox3Exit)),
                                ui::At(2, 0, UI_MAKE(lbValorLucroPerda, u"Valor"_s)),
                                ui::At(2, 1,
                                       UI_MAKE(DBEdit29)
                                           .Width(110)
                                           .Data(fonteDoTitulo(), u"VALOR_LUCRO_PERDA"_s)
                                           .LabelledBy(lbValorLucroPerda)),
                            })
                            .Spacing(8, 4)
                            .ColumnStretch(2, 1),
                        ui::Stretch(),
                    })),
            UI_MAKE(TabSheet3, u"Observações"_s)
                .Holds(ui::Column({6, 6, 6, 6}, 6,
                                  {
                                      UI_MAKE(pnlObservacaoBotao)
                                          .Holds(ui::Row({0, 0, 0, 0}, 6,
                                                         {
                                                             UI_MAKE(b_add_pagar, u"&Adiciona"_s),
                                                             UI_MAKE(b_modifica_pagar, u"&Modifica"_s),
                                                             UI_MAKE(b_exclui_pagar, u"E&xclui"_s),
                                                             ui::Stretch(),
                                                         })),
                                      UI_MAKE(DBGrid3).Stretch(1),
                                  })),
            UI_MAKE(TabSheet6, u"Comentários"_s)
                .Holds(ui::Column({6, 6, 6, 6}, 6,
                                  {
                                      UI_MAKE(pnlComentarioBotao)
                                          .Holds(ui::Row({0, 0, 0, 0}, 6,
                                                         {
                                                             UI_MAKE(b_add_adiciona, u"&Adiciona"_s),
                                                             UI_MAKE(b_Mod_Comentario, u"&Modifica"_s),
                                                             UI_MAKE(b_Del_comentario, u"E&xclui"_s),
                                                             ui::Stretch(),
                                                         })),
                                      UI_MAKE(DBGrid4).Stretch(1).Hint(
                                          u"Duplo clique para visualizar o comentário"_s),
                                  })),
            UI_MAKE(TabSheet8, u"Comissão"_s)
                .Holds(ui::Column(
                    {6, 6, 6, 6},
                    6,
                    {
                        UI_MAKE(Pnl_ComissaoConversao)
                            .Stretch(1)
                            .Visible(false)
                            .Holds(ui::Column({8, 8, 8, 8}, 6,
                                              {
                                                  ui::Text(u"Comissão transferida para o(s) Título(s)"_s),
                                                  UI_MAKE(Lbl_TituloConversao),
                                                  ui::Stretch(),
                                              })),
                        UI_MAKE(grdComissao).Stretch(1),
                    })),
            UI_MAKE(TabSheet9, u"Hist. Cancelamento Baixa"_s)
                .Holds(ui::Column({6, 6, 6, 6}, 6, {UI_MAKE(Grd_HistCancelamentoBaixa).Stretch(1)})),
        });

    // Describes a grid as data: the control, its source and the column list as pairs of field name
    // and heading. Adding a column to a tab means adding one pair here, provided the query returns
    // the field.
    struct Grade
    {
        TDBGrid* grade;
        db::TDataSource* fonte;
        std::vector<std::pair<const char*, const char*>> colunas;
    };
    // The field names have to match the column names and aliases of the statements in
    // buildConsultas. The cancellation history, for example, is bound by its quoted aliases such
    // as "Usuário", accents included, so renaming an alias there means changing the pair here.
    const Grade grades[] = {
        {DBGrid2,
         DSQ_Instrucao_Titulo,
         {{"SEQUENCIAL_INSTRUCAO_RECEBER", "Chave"},
          {"DATA", "Data"},
          {"USERNAME", "Usuário"},
          {"CODIGO_INSTRUCAO_COBRANCA", "Instrução"},
          {"DESCRICAO", "Descrição"},
          {"COMPLEMENTO", "Complemento"},
          {"OBSERVACAO_MOSTRAR", "Observação"},
          {"NUMERO_REMESSA", "Remessa"},
          {"SEQUENCIAL_RETORNO", "Retorno"},
          {"DATA_REMESSA", "Data Remessa"},
          {"DATA_RETORNO", "Data Retorno"},
          {"USUARIO_VISTO", "Usuário Visto"},
          {"DATA_VISTO", "Data Visto"},
          {"USUARIO_APROVACAO", "Usuário Aprovação"},
          {"DATA_APROVACAO", "Data Aprovação"},
          {"DATA_CRIACAO", "Data Criação"}}},
        {DBGrid1,
         DS_Baixa,
         {{"DATA", "Recebimento"},
          {"DATA_LIQUIDACAO", "Crédito Conta"},
          {"TIPO_BAIXA", "Tipo Baixa"},
          {"DESCRICAO_BAIXA", "Descrição"},
          {"ESPECIE", "Espécie"},
          {"DOCUMENTO", "Documento"},
          {"BANCO", "Banco"},
          {"AGENCIA", "Agência"},
          {"CONTA", "Conta"},
          {"SITUACAO", "Situação"},
          {"CIFRA", "Moeda"},
          {"VALOR", "Valor"},
          {"ACRESCIMOS", "Acréscimos"},
          {"DESCONTOS", "Descontos"},
          {"VALOR_LIQUIDO", "Valor Líquido"},
          {"VALOR_COTACAO", "Cotação"},
          {"USUARIO", "Usuário"},
          {"DATA_CRIACAO", "Data Criação"},
          {"NUMERO_COMPROVANTE_RETENCAO", "Comprov. Retenção"},
          {"DATA_PAGAMENTO", "Data Pagto"},
          {"NUMERO_FATURA", "Fatura"},
          {"OBSERVACAO", "Observação"}}},
        {grdOrigemConversao,
         DS_Origem,
         {{"CODIGO_EMPRESA", "Empresa"},
          {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
          {"INDICE", "Índice"},
          {"ESPECIE", "Espécie"},
          {"NUMERO_TITULO", "Número Título"},
          {"DATA_VENCIMENTO", "Vencimento"},
          {"VALOR", "Valor"}}},
        {grdDestinoConversao,
         DS_Destino,
         {{"LOCAL", "Local"},
          {"CODIGO_EMPRESA", "Empresa"},
          {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
          {"INDICE", "Índice"},
          {"ESPECIE", "Espécie"},
          {"NUMERO_TITULO", "Número Título"},
          {"DATA_VENCIMENTO", "Vencimento"},
          {"VALOR", "Valor"}}},
        {grdOrigemSerasa,
         DS_OrigemSerasa,
         {{"CODIGO_EMPRESA", "Empresa"},
          {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
          {"DESCRICAO_INDICE", "Índice"},
          {"ESPECIE", "Espécie"},
          {"NUMERO_TITULO", "Número Título"},
          {"DATA_VENCIMENTO", "Vencimento"},
          {"VALOR", "Valor"}}},
        {grdDestinoSerasa,
         DS_BoletoSerasa,
         {{"CODIGO_EMPRESA", "Empresa"},
          {"NUMERO_TITULO", "Número Título"},
          {"NUMERO_TITULO_BANCO", "Número Título Banco"},
          {"DATA_EMISSAO", "Emissão"},
          {"DATA_VENCIMENTO", "Vencimento"},
          {"VALOR_BOLETO", "Valor"}}},
        {DBGrid3,
         DS_Observacao,
         {{"DIA", "Dia"}, {"N_NOTA", "Nota Nº"}, {"SERIE", "Série"}, {"VALOR", "Valor"}}},
        {DBGrid4,
         Ds_Comentario,
         {{"DATA_OCORRENCIA", "Data"},
          {"COMENTARIO_RESUMO", "Comentário"},
          {"DATA_PROX_OCORRENCIA", "Próx. Acompanhamento"},
          {"USUARIO", "Usuário"}}},
        {grdComissao,
         DS_Comissao,
         {{"ID_CONTA_CORRENTE_AGENTE", "Conta Corrente Agente"},
          {"CODIGO_EMPRESA", "Empresa"},
          {"DATA_CRIACAO", "Criação"},
          {"DATA_LIBERACAO", "Liberação"},
          {"STATUS", "Status"},
          {"CODIGO_REPRESENTANTE", "Agente"},
          {"RAZAO_SOCIAL", "Razão Social"},
          {"DOCUMENTO", "Documento"},
          {"VALOR_BASE", "Valor Base"},
          {"ALIQUOTA", "Aliquota"},
          {"VALOR_COMISSAO", "Comissão"}}},
        {Grd_HistCancelamentoBaixa,
         DS_HistCancelamentoBaixa,
         {{"Cancelamento", "Cancelamento"}, {"Usuário", "Usuário"}, {"Baixa", "Baixa"}, {"Valor", "Valor"}}},
    };
    // the texts wide, the codes, dates and amounts as wide as they need
    const auto largura = [](const char* campo) {
        const std::pair<const char*, int> largas[] = {
            {"DESCRICAO", 220},          {"COMENTARIO_RESUMO", 380},    {"ID_CONTA_CORRENTE_AGENTE", 150},
            {"OBSERVACAO", 300},         {"OBSERVACAO_MOSTRAR", 300},   {"DATA", 130},
            {"JUSTIFICATIVA", 300},      {"RAZAO_SOCIAL", 300},         {"LINHA_DIGITAVEL", 360},
            {"DATA_OCORRENCIA", 130},    {"DATA_PROX_OCORRENCIA", 150}, {"DESCRICAO_BAIXA", 130},
            {"NUMERO_TITULO", 130},      {"NUMERO_TITULO_BANCO", 150},  {"DATA_CRIACAO", 130},
            {"USUARIO_REABERTURA", 120},
        };
        // The match is exact and case-sensitive, and a field without an entry gets 95. So
        // DATA_CRIACAO is 130 wide, while CODIGO_EMPRESA, which is not in the table, falls through
        // to 95.
        for (const auto& [nome, l] : largas)
            if (qstrcmp(nome, campo) == 0) return l;
        return 95;
    };
    // Names and headings go through fromUtf8 because the table holds plain char texts with
    // accents; reading them as Latin-1 would garble headings such as "Espécie" and would miss the
    // accented field names.
    for (const Grade& g : grades) {
        g.grade->SetDataSource(g.fonte);
        g.grade->SetReadOnly(true);
        for (const auto& [campo, titulo] : g.colunas)
            g.grade->AddColumn(QString::fromUtf8(campo), QString::fromUtf8(titulo), largura(campo));
    }
    // Clicking a heading sorts in these three grids. The lambda captures the loop's pointer by
    // value, so each handler keeps its own grid after the loop has ended.
    for (TDBGrid* g : {DBGrid2, DBGrid1, DBGrid3})
        g->OnTitleClick = [g](TColumn& c) { OrdenaPorColuna(g, c); };
    // the PEFIN slip's view is enabled by the tab when the title has one
    btnVisualizaBoletoSerasa->SetEnabled(false);
    // Wired after the pages are added, because the buttons of the slip, observation and comment
    // tabs are created by the layout above.
    LigaAcoesBoleto();
    LigaAcoesAbas();
    DBGrid2->SetHint(u"Duplo clique para mostrar a observação"_s);
}

// Creates the queries and data sources the dialog needs besides the title itself. The form is
// their parent and deletes them; the update statements are held by unique_ptr members. Nothing is
// opened here, so parameter types and events can be set freely before the first Open.
void TF_Titulo_Receber_Novo_Detalhe::buildConsultas()
{
    // The member pointer is passed by reference and filled here. The SQL text is set inside the
    // helper, so that the callers can find and type the parameters by name directly after the
    // call.
    const auto consulta = [this](db::TQuery*& q, const QString& nome, const QString& sql) {
        q = new db::TQuery(this);
        q->setObjectName(nome);
        q->DatabaseName = u"Data_Base"_s;
        q->SetSQLText(sql);
    };
    const auto fonte = [this](db::TDataSource*& s, const QString& nome, db::TQuery* q) {
        s = new db::TDataSource(this);
        s->setObjectName(nome);
        s->SetDataSet(q);
    };
    consulta(
        Q_Instrucao, u"Q_Instrucao"_s,
        uR"(SELECT /*PRG #4050*/ I.DATA, I.DATA_CRIACAO, I.CODIGO_INSTRUCAO_COBRANCA, I.USUARIO, I.COMPLEMENTO,
       I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_TITULO_RECEBER, I.USUARIO_CRIACAO, I.USUARIO_CRIACAO USERNAME,
       I.SITUACAO_APROVACAO, I.ID_BOLETIM_OCORRENCIA_DEV, C.DESCRICAO, C.NECESSITA_APROVACAO, C.CAMPO_MODIFICACAO,
       I.SEQUENCIAL_REMESSA NUMERO_REMESSA, I.SEQUENCIAL_RETORNO, I.OBSERVACAO,
       SUBSTR(I.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR, '' DATA_REMESSA, '' DATA_RETORNO,
       '' USUARIO_VISTO, '' DATA_VISTO, '' USUARIO_APROVACAO, '' DATA_APROVACAO
  FROM NIMBO_FIN.INSTRUCAO_TITULO I, NIMBO_FIN.INSTRUCAO_COBRANCA C
 WHERE C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA
   AND I.SEQUENCIAL_TITULO_RECEBER = :sequencial
 ORDER BY I.DATA_CRIACAO, I.SEQUENCIAL_INSTRUCAO_RECEBER)"_s);
    Q_Instrucao->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    // Rows are kept in the cache until they are applied, which lets an instruction be given up, or
    // rolled back and discarded by ReabreInstrucoes, without leaving a trace in the table. The
    // select joins two tables, so the statements below say how a row is written.
    Q_Instrucao->CachedUpdates = true;
    Upd_Instrucao = std::make_unique<db::TUpdateSQL>();
    // The creator is taken from the database session through USER, not from the row, so the value
    // shown as USERNAME while inserting cannot decide what is stored as the creator.
    Upd_Instrucao->InsertSQL = {uR"(INSERT /*PRG #4050*/ INTO NIMBO_FIN.INSTRUCAO_TITULO
  (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, DATA_CRIACAO, USUARIO,
   USUARIO_CRIACAO, COMPLEMENTO, OBSERVACAO, SITUACAO_APROVACAO)
VALUES
  (:SEQUENCIAL_INSTRUCAO_RECEBER, :SEQUENCIAL_TITULO_RECEBER, :CODIGO_INSTRUCAO_COBRANCA, :DATA, :DATA_CRIACAO,
   :USUARIO, USER, :COMPLEMENTO, :OBSERVACAO, :SITUACAO_APROVACAO))"_s};
    // An existing instruction can have just its observation changed. Edits to any other column of
    // a stored row stay in the cache and do not reach the table, because this statement does not
    // mention them. The row is found by the key it had when it was read.
    Upd_Instrucao->ModifySQL = {uR"(UPDATE /*PRG #4050*/ NIMBO_FIN.INSTRUCAO_TITULO
SET OBSERVACAO = :OBSERVACAO
 WHERE SEQUENCIAL_INSTRUCAO_RECEBER = 
:OLD_SEQUENCIAL_INSTRUCAO_RECEBER)"_s};
    Upd_Instrucao->DeleteSQL = {uR"(DELETE /*PRG #4050*/ FROM NIMBO_FIN.INSTRUCAO_TITULO
 WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER)"_s};
    Q_Instrucao->UpdateObject = Upd_Instrucao.get();
    // The title's key is supplied at every opening, so a plain Close and Open is enough to reload
    // the tab for the current title. FormShow and ReabreInstrucoes rely on that and pass no
    // parameter.
    Q_Instrucao->BeforeOpen = [this](db::TDataSet& d) {
        static_cast<db::TQuery&>(d).ParamByName(u"sequencial"_s).SetValue(Campo(u"CHAVE"_s).Value());
    };
    // The buttons depend on the current instruction, and an opening that finds no rows must close
    // them as well, so the scroll rule is run here explicitly on whatever the query landed on.
    Q_Instrucao->AfterOpen = [this](db::TDataSet& d) {
        d.FieldByName(u"DATA"_s).SetDisplayFormat(u"dd/mm/yyyy hh:nn"_s);
        Q_InstrucaoAfterScroll(d);
    };
    Q_Instrucao->AfterScroll = [this](db::TDataSet& d) { Q_InstrucaoAfterScroll(d); };
    Q_Instrucao->AfterInsert = [this](db::TDataSet& d) { Q_InstrucaoAfterInsert(d); };
    Q_Instrucao->BeforePost = [this](db::TDataSet& d) { Q_InstrucaoBeforePost(d); };
    Q_Instrucao->BeforeDelete = [this](db::TDataSet& d) { Q_InstrucaoBeforeDelete(d); };
    // Sets the two currency symbols again once an instruction has been posted, using the same
    // comparison as FormShow: the title's currency against the national one of the configuration.
    Q_Instrucao->AfterPost = [this](db::TDataSet&) {
        const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
        const bool estrangeira = Campo(u"CODIGO_INDICE"_s).AsFloat() != nacional.toDouble();
        DBTextMoeda1->SetVisible(estrangeira);
        DBTextMoeda2->SetVisible(estrangeira);
    };
    fonte(DSQ_Instrucao_Titulo, u"DSQ_Instrucao_Titulo"_s, Q_Instrucao);

    // The table stores four generic text columns; the aliases give them the names used by the grid
    // and the editors. The insert and modify statements map DIA, N_NOTA, SERIE and VALOR back to
    // OBSERVACAO1 to OBSERVACAO4, so an alias must be changed in all three places.
    consulta(Q_Observacao, u"Q_Observacao"_s, uR"(SELECT /*PRG #4050*/
T.ID_TITULO_RECEBER_OBSERVACAO,
T.SEQUENCIAL_TITULO_RECEBER,
T.OBSERVACAO1 DIA,
T.OBSERVACAO2 N_NOTA,
T.OBSERVACAO3 SERIE,
T.OBSERVACAO4 VALOR
FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO T
WHERE T.SEQUENCIAL_TITULO_RECEBER =:SEQUENCIAL)"_s);
    Q_Observacao->ParamByName(u"SEQUENCIAL"_s).SetDataType(db::ftFloat);
    // The observations wait in the cache until Grava applies them inside the title's transaction.
    // Applied directly, they would be stored even when the title's own rules refuse the save.
    Q_Observacao->CachedUpdates = true;
    Upd_Observacao = std::make_unique<db::TUpdateSQL>();
    Upd_Observacao->ModifySQL = {uR"(UPDATE /*PRG #4050*/ NIMBO_FIN.TITULO_RECEBER_OBSERVACAO SET
  SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1 = :DIA, OBSERVACAO2 = :N_NOTA,
  OBSERVACAO3 = :SERIE, OBSERVACAO4 = :VALOR
 WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO)"_s};
    Upd_Observacao->InsertSQL = {uR"(INSERT /*PRG #4050*/ INTO NIMBO_FIN.TITULO_RECEBER_OBSERVACAO
  (ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2, OBSERVACAO3, OBSERVACAO4)
VALUES
  (:ID_TITULO_RECEBER_OBSERVACAO, :SEQUENCIAL_TITULO_RECEBER, :DIA, :N_NOTA, :SERIE, :VALOR))"_s};
    Upd_Observacao->DeleteSQL = {uR"(DELETE /*PRG #4050*/ FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO
 WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO)"_s};
    Q_Observacao->UpdateObject = Upd_Observacao.get();
    fonte(DS_Observacao, u"DS_Observacao"_s, Q_Observacao);

    // The grid shows COMENTARIO_RESUMO, the first 200 characters, while the full text travels in
    // COMENTARIO for the follow-up dialog, which works on the same rows. The newest occurrence
    // comes first. The query is opened when its tab is chosen, not when the form is shown.
    consulta(Q_Comentario, u"Q_Comentario"_s,
             uR"(SELECT /*PRG #4050*/ C.DATA_OCORRENCIA, C.DATA_PROX_OCORRENCIA,
       C.COMENTARIO, SUBSTR(C.COMENTARIO,1,200) COMENTARIO_RESUMO, C.USUARIO, C.ID_COMENTARIO_TITULO_RECEBER,
       C.SEQUENCIAL_TITULO_RECEBER, C.ID_OCORRENCIA_TITULO_RECEBER, C.SEQUENCIAL_CHEQUE_PRE
  FROM NIMBO_FIN.COMENTARIO_TITULO_RECEBER C
 WHERE C.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL
 ORDER BY DATA_OCORRENCIA DESC)"_s);
    Q_Comentario->ParamByName(u"SEQUENCIAL"_s).SetDataType(db::ftFloat);
    Q_Comentario->CachedUpdates = true;
    Upd_Comentario = std::make_unique<db::TUpdateSQL>();
    Upd_Comentario->ModifySQL = {uR"(UPDATE /*PRG #4050*/ NIMBO_FIN.COMENTARIO_TITULO_RECEBER SET
  DATA_OCORRENCIA = :DATA_OCORRENCIA, DATA_PROX_OCORRENCIA = :DATA_PROX_OCORRENCIA, COMENTARIO = :COMENTARIO,
  USUARIO = :USUARIO, ID_COMENTARIO_TITULO_RECEBER = :ID_COMENTARIO_TITULO_RECEBER,
  SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER, ID_OCORRENCIA_TITULO_RECEBER = :ID_OCORRENCIA_TITULO_RECEBER,
  SEQUENCIAL_CHEQUE_PRE = :SEQUENCIAL_CHEQUE_PRE
 WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER)"_s};
    Upd_Comentario->InsertSQL = {uR"(INSERT /*PRG #4050*/ INTO NIMBO_FIN.COMENTARIO_TITULO_RECEBER
  (DATA_OCORRENCIA, DATA_PROX_OCORRENCIA, COMENTARIO, USUARIO, ID_COMENTARIO_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER,
   ID_OCORRENCIA_TITULO_RECEBER, SEQUENCIAL_CHEQUE_PRE)
VALUES
  (:DATA_OCORRENCIA, :DATA_PROX_OCORRENCIA, :COMENTARIO, :USUARIO, :ID_COMENTARIO_TITULO_RECEBER,
   :SEQUENCIAL_TITULO_RECEBER, :ID_OCORRENCIA_TITULO_RECEBER, :SEQUENCIAL_CHEQUE_PRE))"_s};
    Upd_Comentario->DeleteSQL = {uR"(DELETE /*PRG #4050*/ FROM NIMBO_FIN.COMENTARIO_TITULO_RECEBER
 WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER)"_s};
    Q_Comentario->UpdateObject = Upd_Comentario.get();
    fonte(Ds_Comentario, u"Ds_Comentario"_s, Q_Comentario);

    // What the title has received: its receipts by bank movement, by post-dated cheque and by
    // itself (billing), the billing receipts still waiting for approval, and a title settled (or
    // holding a received value) with none of these rows as its own row records it.
    consulta(
        Q_Baixa, u"Q_Baixa"_s,
        uR"(SELECT /*PRG #4050*/ R.DATA, M.USUARIO_CRIACAO USUARIO, M.DATA_CRIACAO, TO_CHAR(R.CODIGO_TIPO_BAIXA) TIPO_BAIXA,
       B.DESCRICAO DESCRICAO_BAIXA, M.CODIGO_ESPECIE_MOVIMENTO ESPECIE, NVL(M.DOCUMENTO, '0') DOCUMENTO,
       NVL(M.DATA_MOVIMENTO, R.DATA) DATA_LIQUIDACAO, NVL(A.CODIGO_BANCO, 0) BANCO, A.CODIGO_AGENCIA AGENCIA,
       NVL(C.NUMERO_CONTA, '0') CONTA, R.VALOR_BRUTO VALOR, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMOS,
       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTOS, R.VALOR_LIQUIDO, I.CIFRA, 1 VALOR_COTACAO,
       '' NUMERO_COMPROVANTE_RETENCAO, R.DATA DATA_PAGAMENTO, '' NUMERO_FATURA, '' OBSERVACAO, 'Aprovação' SITUACAO
  FROM NIMBO_FIN.RECEBIMENTO_TITULO R, NIMBO_FIN.MOVIMENTO_BANCARIO M, NIMBO_FIN.CONTA_CORRENTE C,
       NIMBO_FIN.AGENCIA A, NIMBO_FIN.TIPO_BAIXA B, NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.INDICE I
 WHERE M.SEQUENCIAL_MOVIMENTO = R.SEQUENCIAL_MOVIMENTO_BANCARIO
   AND C.SEQUENCIAL_CONTA_CORRENTE(+) = M.SEQUENCIAL_CONTA_CORRENTE
   AND A.SEQUENCIAL_AGENCIA(+) = C.SEQUENCIAL_AGENCIA
   AND B.CODIGO_TIPO_BAIXA(+) = R.CODIGO_TIPO_BAIXA
   AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
   AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND R.SEQUENCIAL_TITULO_RECEBER = :sequencial
UNION ALL
SELECT R.DATA, '' USUARIO, R.DATA DATA_CRIACAO, TO_CHAR(R.CODIGO_TIPO_BAIXA), B.DESCRICAO, 'PRE', CH.NUMERO_CHEQUE,
       R.DATA, NVL(CH.CODIGO_BANCO, 0), CH.CODIGO_AGENCIA, CH.NUMERO_CONTA, R.VALOR_BRUTO,
       NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0), NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0), R.VALOR_LIQUIDO,
       I.CIFRA, 1, '', R.DATA, '', '', 'Aprovação'
  FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE R, NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE L, NIMBO_FIN.CHEQUE_PRE CH,
       NIMBO_FIN.TIPO_BAIXA B, NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.INDICE I
 WHERE L.ID_RECEBIMENTO_TITULO_CHEQUE = R.ID_RECEBIMENTO_TITULO_CHEQUE
   AND CH.SEQUENCIAL_CHEQUE_PRE = L.SEQUENCIAL_CHEQUE_PRE
   AND B.CODIGO_TIPO_BAIXA(+) = R.CODIGO_TIPO_BAIXA
   AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
   AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND R.SEQUENCIAL_TITULO_RECEBER = :sequencial
UNION ALL
SELECT R.DATA, '' USUARIO, R.DATA DATA_CRIACAO, TO_CHAR(R.CODIGO_TIPO_BAIXA), B.DESCRICAO, 'FAT', T.NUMERO_TITULO,
       R.DATA, 0, '', '0', R.VALOR_BRUTO, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0),
       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0), R.VALOR_LIQUIDO, I.CIFRA, 1, '', R.DATA, T.NUMERO_TITULO,
       SUBSTR(R.OBSERVACAO, 1, 240), 'Aprovação'
  FROM NIMBO_FIN.RECEBIMENTO_FATURA R, NIMBO_FIN.TIPO_BAIXA B, NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.INDICE I
 WHERE B.CODIGO_TIPO_BAIXA(+) = R.CODIGO_TIPO_BAIXA
   AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
   AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND R.SEQUENCIAL_TITULO_RECEBER = :sequencial
UNION ALL
SELECT W.DATA, W.USUARIO_CRIACAO, W.DATA_CRIACAO, TO_CHAR(W.CODIGO_TIPO_BAIXA), B.DESCRICAO, 'FAT', T.NUMERO_TITULO,
       W.DATA, 0, '', '0', W.VALOR_BRUTO, NVL(W.ACRESCIMO1, 0) + NVL(W.ACRESCIMO2, 0),
       NVL(W.DESCONTO1, 0) + NVL(W.DESCONTO2, 0), W.VALOR_LIQUIDO, I.CIFRA, 1, '', W.DATA, T.NUMERO_TITULO,
       SUBSTR(W.OBSERVACAO, 1, 240), 'Aguardando Aprovação'
  FROM NIMBO_GER.RECEBIMENTO_FATURA_WF W, NIMBO_FIN.TIPO_BAIXA B, NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.INDICE I
 WHERE B.CODIGO_TIPO_BAIXA(+) = W.CODIGO_TIPO_BAIXA
   AND T.SEQUENCIAL_TITULO_RECEBER = W.SEQUENCIAL_TITULO_RECEBER
   AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND W.SITUACAO = 'P'
   AND W.SEQUENCIAL_TITULO_RECEBER = :sequencial
UNION ALL
SELECT T.DATA_BAIXA, T.USUARIO_BAIXA, T.DATA_BAIXA, T.CODIGO_TIPO_BAIXA, '', 'BAI', T.NUMERO_TITULO,
       T.DATA_BAIXA, 0, '', '0', T.VALOR, 0, 0, T.VALOR_RECEBIDO, I.CIFRA, 1, '', T.DATA_BAIXA, '', '', 'Aprovação'
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.INDICE I
 WHERE I.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND (T.DATA_BAIXA IS NOT NULL OR NVL(T.VALOR_RECEBIDO, 0) > 0)
   AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.RECEBIMENTO_TITULO R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)
   AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.RECEBIMENTO_TITULO_CHEQUE R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)
   AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.RECEBIMENTO_FATURA R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)
   AND T.SEQUENCIAL_TITULO_RECEBER = :sequencial
 ORDER BY 1, 9)"_s);
    // The five parts of the union use the same parameter name, so it is typed and set once. The
    // final ordering goes by position: column 1 is the date of the receipt and column 9 the bank
    // code, so inserting a column in the parts would shift the second sort key.
    Q_Baixa->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    Q_Baixa->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"VALOR", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    };
    fonte(DS_Baixa, u"DS_Baixa"_s, Q_Baixa);

    // The DECODE yields the title's currency when it is foreign and null when it is the national
    // one. With national currency 1, a title in currency 2 gives 2 and a title in currency 1 gives
    // null. The outer join still returns the configuration row when the title is not stored yet,
    // so the fields can be read for a new title.
    consulta(Q_ConfigNimbo, u"Q_ConfigNimbo"_s, uR"(SELECT /*PRG #4050*/ C.CONTA_MOEDA_INTERNACIONAL,
       DECODE(T.CODIGO_INDICE, C.MOEDA_NACIONAL, NULL, T.CODIGO_INDICE) MOEDA_INTERNACIONAL1,
       TO_NUMBER(NULL) MOEDA_INTERNACIONAL2
  FROM NIMBO.CONFIG_NIMBO C, NIMBO_FIN.TITULO_RECEBER T
 WHERE T.SEQUENCIAL_TITULO_RECEBER(+) = :sequencial_titulo_receber)"_s);
    Q_ConfigNimbo->ParamByName(u"sequencial_titulo_receber"_s).SetDataType(db::ftFloat);

    // Splits what the title has received by currency. A null parameter falls back to the
    // configured foreign currency. For a title in currency 2 with 300 received and national
    // currency 1, the first parameter is 2, so VALOR_LIQUIDO_N is 0 and VALOR_LIQUIDO_E1 is 300. A
    // title that is not stored yet produces no row, hence the IsEmpty tests where this is read.
    consulta(Q_Resumo, u"Q_Resumo"_s, uR"(SELECT /*PRG #4050*/ C.CONTA_MOEDA_INTERNACIONAL,
       SUM(DECODE(T.CODIGO_INDICE, C.MOEDA_NACIONAL, NVL(T.VALOR_RECEBIDO, 0), 0)) VALOR_LIQUIDO_N,
       SUM(DECODE(T.CODIGO_INDICE, NVL(:moeda_internacional1, C.MOEDA_ESTRANGEIRA1), NVL(T.VALOR_RECEBIDO, 0), 0)) VALOR_LIQUIDO_E1,
       SUM(DECODE(T.CODIGO_INDICE, NVL(:moeda_internacional2, C.MOEDA_ESTRANGEIRA2), NVL(T.VALOR_RECEBIDO, 0), 0)) VALOR_LIQUIDO_E2,
       SUM(DECODE(T.CODIGO_INDICE, C.MOEDA_ESTRANGEIRA1, NVL(T.VALOR_RECEBIDO, 0), 0)) VALOR_LIQUIDO_DOLAR
  FROM NIMBO.CONFIG_NIMBO C, NIMBO_FIN.TITULO_RECEBER T
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :sequencial
 GROUP BY C.CONTA_MOEDA_INTERNACIONAL)"_s);
    Q_Resumo->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    Q_Resumo->ParamByName(u"moeda_internacional1"_s).SetDataType(db::ftFloat);
    Q_Resumo->ParamByName(u"moeda_internacional2"_s).SetDataType(db::ftFloat);
    Q_Resumo->AfterOpen = [](db::TDataSet& d) {
        for (const char* c :
             {"valor_liquido_n", "valor_liquido_e1", "valor_liquido_e2", "valor_liquido_dolar"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    };
    fonte(DS_Resumo, u"DS_Resumo"_s, Q_Resumo);

    // SEQUENCIAL is the key of the borderô, not of the title; the title's key is merely returned
    // as a column. A title without a borderô binds null, finds no row, and FormShow hides the tab
    // for it.
    consulta(Q_Bordero, u"Q_Bordero"_s, uR"(SELECT /*PRG #4050*/ B.SEQUENCIAL_BORDERO, B.CODIGO_BANCO,
       B.CODIGO_BANCO || ' ' || BA.NOME NOME_BANCO, B.CODIGO_EMPRESA, NVL(B.TAXA, 0) TAXA, B.DATA,
       (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO) QTD_TITULOS,
       NVL(B.VALOR_BRUTO, 0) VALOR_BRUTO, NVL(B.VALOR_LIQUIDO, 0) VALOR_LIQUIDO, :SEQUENCIAL_TITULO_RECEBER TITULO
  FROM NIMBO_FIN.BORDERO B, NIMBO_FIN.BANCO BA
 WHERE BA.CODIGO_BANCO(+) = B.CODIGO_BANCO
   AND B.SEQUENCIAL_BORDERO = :SEQUENCIAL)"_s);
    Q_Bordero->ParamByName(u"SEQUENCIAL"_s).SetDataType(db::ftFloat);
    Q_Bordero->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetDataType(db::ftFloat);
    // Both radio buttons are cleared first, since the same form is shown for one title after
    // another. A borderô with a bank code then ticks "Banco"; without a row or without a bank both
    // stay clear.
    Q_Bordero->AfterOpen = [this](db::TDataSet& d) {
        for (const char* c : {"TAXA", "VALOR_BRUTO", "VALOR_LIQUIDO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"##,###,##0.00"_s);
        cxRB_Banco->SetChecked(false);
        cxRB_Factoring->SetChecked(false);
        if (!d.IsEmpty() && !d.FieldByName(u"CODIGO_BANCO"_s).IsNull()) cxRB_Banco->SetChecked(true);
    };
    fonte(DS_Bordero, u"DS_Bordero"_s, Q_Bordero);

    // The conversions the title took part in, as origin or as destination.
    consulta(Q_Conversao, u"Q_Conversao"_s, uR"(SELECT /*PRG #4050*/ I.SEQUENCIAL_CONVERSAO
  FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER I
 WHERE I.SEQUENCIAL_TITULO_ORIGEM = :p_sequencial_titulo_origem
UNION
SELECT I.SEQUENCIAL_CONVERSAO
  FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER I
 WHERE I.SEQUENCIAL_TITULO_DESTINO = :p_sequencial_titulo_origem
 ORDER BY 1)"_s);
    // The same parameter serves both halves of the statement. UNION removes duplicates, so a
    // conversion in which the title appears on both sides is listed once.
    Q_Conversao->ParamByName(u"p_sequencial_titulo_origem"_s).SetDataType(db::ftFloat);
    // One template for the two item lists: %1 adds a column, %2 says whether the title is joined
    // as origin or as destination of the item, and %3 is the filter. The joins to currency and
    // species are outer, so a title lacking either is still listed.
    const QString itens =
        uR"(SELECT /*PRG #4050*/ T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER, X.DESCRICAO INDICE,
       E.DESCRICAO ESPECIE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR%1
  FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER I, NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.INDICE X,
       NIMBO_FIN.ESPECIE_TITULO E
 WHERE T.SEQUENCIAL_TITULO_RECEBER = I.%2
   AND X.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND %3
 ORDER BY T.NUMERO_TITULO)"_s;
    // The origins are read for the conversions listed in NIMBO.CLAUSULA_IN under key 50. The query
    // has no parameter of its own, so that list has to be filled in the same session before it is
    // opened; an empty list shows no origins.
    consulta(
        Q_Origem, u"Q_Origem"_s,
        itens.arg(
            QString(), u"SEQUENCIAL_TITULO_ORIGEM"_s,
            u"I.SEQUENCIAL_CONVERSAO IN (SELECT C.NUMERO FROM NIMBO.CLAUSULA_IN C WHERE C.CHAVE = 50)"_s));
    fonte(DS_Origem, u"DS_Origem"_s, Q_Origem);
    // The extra column tells whether the destination title belongs to its own origin company:
    // equal codes read "Local", different ones "Outra". It needs the conversion's key as a
    // parameter, unlike the origin list.
    consulta(Q_Destino, u"Q_Destino"_s,
             itens.arg(u", DECODE(T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_ORIGEM, 'Local', 'Outra') LOCAL"_s,
                       u"SEQUENCIAL_TITULO_DESTINO"_s, u"I.SEQUENCIAL_CONVERSAO = :sequencial_conversao"_s));
    Q_Destino->ParamByName(u"sequencial_conversao"_s).SetDataType(db::ftFloat);
    fonte(DS_Destino, u"DS_Destino"_s, Q_Destino);
    consulta(Q_OrigemSerasa, u"Q_OrigemSerasa"_s, SqlOrigemSerasa());
    fonte(DS_OrigemSerasa, u"DS_OrigemSerasa"_s, Q_OrigemSerasa);
    consulta(Q_BoletoSerasa, u"Q_BoletoSerasa"_s, SqlBoletoSerasa());
    fonte(DS_BoletoSerasa, u"DS_BoletoSerasa"_s, Q_BoletoSerasa);
    for (db::TQuery* q : {Q_OrigemSerasa, Q_BoletoSerasa})
        q->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    for (db::TQuery* q : {Q_Origem, Q_Destino})
        q->AfterOpen = [](db::TDataSet& d) { d.FieldByName(u"VALOR"_s).SetDisplayFormat(u",0.00"_s); };

    consulta(
        Q_Comissao, u"Q_Comissao"_s,
        uR"(SELECT /*PRG #4050*/ V.ID_CONTA_CORRENTE_AGENTE, V.CODIGO_EMPRESA, V.DATA_CRIACAO, V.DATA_LIBERACAO,
       V.STATUS, V.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, V.DOCUMENTO, V.VALOR_BASE, V.ALIQUOTA, V.VALOR_COMISSAO
  FROM NIMBO_FIN.V_TITULO_CONTA_CORRENTE_AGENTE V, NIMBO_FIN.REPRESENTANTE R
 WHERE R.CODIGO_REPRESENTANTE(+) = V.CODIGO_REPRESENTANTE
   AND V.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL)"_s);
    Q_Comissao->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"VALOR_BASE", "VALOR_COMISSAO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    };
    fonte(DS_Comissao, u"DS_Comissao"_s, Q_Comissao);
    // the titles a conversion of this one made, where its type hands the commission over
    consulta(Q_Comissao_Transferida, u"Q_Comissao_Transferida"_s,
             uR"(SELECT /*PRG #4050*/ T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER
  FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER O, NIMBO_FIN.ITEM_CONVERSAO_RECEBER D,
       NIMBO_FIN.CONVERSAO_TITULO_RECEBER C, NIMBO_FIN.TIPO_BAIXA B, NIMBO_FIN.TITULO_RECEBER T
 WHERE O.SEQUENCIAL_TITULO_ORIGEM = :p_sequencial_titulo_origem
   AND C.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO
   AND B.CODIGO_TIPO_BAIXA = C.CODIGO_TIPO_BAIXA
   AND B.GERAR_ESTORNO_COMISSAO = 2
   AND D.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO
   AND T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_DESTINO
   AND T.SEQUENCIAL_TITULO_RECEBER <> :p_sequencial_titulo_origem)"_s);
    // The parameter appears twice in the statement: it picks the conversions where this title was
    // an origin, and it leaves the title itself out of the destinations, so a title converted
    // partly into itself is not reported as the receiver of its own commission.
    Q_Comissao_Transferida->ParamByName(u"p_sequencial_titulo_origem"_s).SetDataType(db::ftFloat);
    consulta(
        Q_HistCancelamentoBaixa, u"Q_HistCancelamentoBaixa"_s,
        uR"(SELECT /*PRG #4050*/ NUMERO_TITULO "Título", DATA_CANCELAMENTO "Cancelamento", USUARIO "Usuário",
       DATA_BAIXA "Baixa", VALOR "Valor"
  FROM NIMBO_FIN.V_CANCELAMENTO_TIT_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL
 ORDER BY DATA_CANCELAMENTO)"_s);
    Q_HistCancelamentoBaixa->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"Valor"_s).SetDisplayFormat(u",0.00"_s);
    };
    fonte(DS_HistCancelamentoBaixa, u"DS_HistCancelamentoBaixa"_s, Q_HistCancelamentoBaixa);
    for (db::TQuery* q : {Q_Comissao, Q_HistCancelamentoBaixa})
        q->ParamByName(u"SEQUENCIAL"_s).SetDataType(db::ftFloat);

    // The sums have no GROUP BY, so the statement returns one row even when no exchange movement
    // exists. That lets DBEdit4Exit read the rate for a title that is still being typed. When the
    // index has no value on the given day, COTACAO_HOJE takes yesterday's. With a total of 100,
    // movements of 30 and a rate of 5, the open part is 70 and its converted value 350.00.
    consulta(Q_Cotacao, u"Q_Cotacao"_s, uR"(SELECT NVL(SUM(MC.VALOR), 0) VALOR_LIQUIDADO_CONVERSAO,
NVL((:VALOR_TOTAL - SUM(MC.VALOR)), 0) VALOR_ABERTO_CONVERSAO,
NVL(ROUND((:VALOR_TOTAL - SUM(MC.VALOR)) * :COTACAO_HOJE, 2),0) VALOR_LIQUIDADO,
NVL(ROUND((NVL(:VALOR_LIQUIDO_E1, 0) * :COTACAO_HOJE),2), 0) VALOR_LIQE1_CONVERSAO,
NVL(ROUND((NVL(:VALOR_LIQUIDO_E2, 0) * :COTACAO_HOJE),2), 0) VALOR_LIQE2_CONVERSAO,
DECODE(:ORIGEM, 'F', NVL(:VALOR, NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE)), NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE)) VALOR_CAMBIO,
DECODE(NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE), 0, NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,TRUNC(SYSDATE-1)), NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE)) COTACAO_HOJE
FROM NIMBO_FIN.CONTRATO_CAMBIO C,
NIMBO_FIN.MOVIMENTO_CONTRATO_CAMBIO MC,
NIMBO_FIN.RECEBIMENTO_FATURA R
WHERE C.ID_CONTRATO_CAMBIO = MC.ID_CONTRATO_CAMBIO (+)
AND R.ID_MOVIMENTO_CONTRATO_CAMBIO = MC.ID_MOVIMENTO_CONTRATO_CAMBIO
AND R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)"_s);
    for (const char* p : {"VALOR_TOTAL", "COTACAO_HOJE", "VALOR_LIQUIDO_E1", "VALOR_LIQUIDO_E2", "VALOR",
                          "CODIGO_INDICE", "SEQUENCIAL_TITULO_RECEBER"})
        Q_Cotacao->ParamByName(QString::fromLatin1(p)).SetDataType(db::ftFloat);
    Q_Cotacao->ParamByName(u"ORIGEM"_s).SetDataType(db::ftString);
    Q_Cotacao->ParamByName(u"HOJE"_s).SetDataType(db::ftDateTime);
    Q_Cotacao->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"COTACAO_HOJE", "VALOR_LIQUIDADO_CONVERSAO", "VALOR_LIQUIDADO",
                              "VALOR_LIQE1_CONVERSAO", "VALOR_LIQE2_CONVERSAO", "VALOR_ABERTO_CONVERSAO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
    };
    // Tells what the ledger account demands about cost objects. POSSUI_OBJETO_CUSTO counts the
    // linked ones, and CODIGO_OBJETO_CUSTO is filled only when that count is 1. DESCRICAO is the
    // largest description among the linked ones, so it can be trusted to match the code only in
    // that single case, which is how verifica_conta_contabil uses it.
    consulta(
        Q_ContaContabil, u"Q_ContaContabil"_s,
        uR"(SELECT /*PRG #4050*/ CC.CONTA CODIGO_EMPENHO, NVL(CC.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,
       (SELECT COUNT(*) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
         WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,
       DECODE((SELECT COUNT(*) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
                WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL), 1,
              (SELECT MAX(CO.CODIGO_OBJETO_CUSTO) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
                WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL), NULL) CODIGO_OBJETO_CUSTO,
       CC.CODIGO_CONTA_CONTABIL, CC.CONTA,
       (SELECT MAX(O.DESCRICAO) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, NIMBO_GER.OBJETO_CUSTO O
         WHERE CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL
           AND O.CODIGO_OBJETO_CUSTO = CO.CODIGO_OBJETO_CUSTO) DESCRICAO
  FROM NIMBO_FIS.CONTA_CONTABIL CC
 WHERE CC.CONTA = :codigo_empenho
   AND (CC.CODIGO_EMPRESA = :codigo_empresa
        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                  WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa)))"_s);
    Q_ContaContabil->ParamByName(u"codigo_empenho"_s).SetDataType(db::ftFloat);
    Q_ContaContabil->ParamByName(u"codigo_empresa"_s).SetDataType(db::ftFloat);
    consulta(Q_Parametros, u"Q_Parametros"_s,
             u"SELECT /*PRG #4050*/ codigo_especie_cobranca, juros_mora, obrig_aprov_receber_manuais FROM "
             u"nimbo_fin.parametros WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"_s);
    consulta(Q_Parametro, u"Q_Parametro"_s,
             u"SELECT /*PRG #4050*/ * FROM NIMBO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"_s);
    consulta(Q_ParametrosVenda, u"Q_ParametrosVenda"_s,
             u"SELECT /*PRG #4050*/ desconto_abatimento_boleto, codigo_instrucao_cancelamento FROM "
             u"NIMBO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"_s);
    // The LEFT JOIN keeps the company's row when the user has no entry of his own: USUARIO then
    // comes back null, which separates "no rights row for this user" from "no parameters for this
    // company".
    consulta(QParametroVenda, u"QParametroVenda"_s,
             uR"(SELECT P.BO_PERMITE_USUARIO_EXCLUIR, P.BO_PERMITE_OUTROS_EXCLUIR, PU.USUARIO
FROM NIMBO_VEN.PARAMETROS P
LEFT JOIN NIMBO_VEN.PARAMETROS_USUARIO_COBRANCA PU ON P.CODIGO_EMPRESA = PU.CODIGO_EMPRESA
AND PU.USUARIO = :USUARIO
WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA)"_s);
    QParametroVenda->ParamByName(u"USUARIO"_s).SetDataType(db::ftString);
    for (db::TQuery* q : {Q_Parametros, Q_Parametro, Q_ParametrosVenda, QParametroVenda})
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    consulta(Q_Documento, u"Q_Documento"_s,
             u"SELECT /*PRG #4050*/ DOCUMENTO FROM nimbo_fin.v_relacionamento_titulo_receb WHERE "
             u"SEQUENCIAL_TITULO_RECEBER = :Sequencial"_s);
    Q_Documento->ParamByName(u"Sequencial"_s).SetDataType(db::ftFloat);
    fonte(DS_Documento, u"DS_Documento"_s, Q_Documento);
    // The slip queries are built elsewhere but within the same step, because build binds the slip
    // grid to DS_TituloReceberBoleto right afterwards.
    buildConsultasBoleto();
}

// Runs once per dialog, before it is first shown. It creates the helper dialogs that live as long
// as this form and fills the list of origins, which depends on the configuration and not on the
// title.
void TF_Titulo_Receber_Novo_Detalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // These dialogs are reached through global pointers but owned by this form. FormDestroy tests
    // the ownership before freeing them, because a later detail may have put its own dialogs into
    // the same pointers.
    F_Titulo_Receber_Novo_Detalhe_Instrucao = Create<TF_Titulo_Receber_Novo_Detalhe_Instrucao>(this);
    F_Titulo_Receber_Novo_Detalhe_Instrucao->SetDataSource(DSQ_Instrucao_Titulo);
    F_GerarParcelasContasReceber = Create<TF_GerarParcelasContasReceber>(this);
    // The position in this list is used as a meaning elsewhere: index 0 is tested for "Diversos",
    // 1 for "Previsões" and 2 for "Faturamento". The optional "Mensalidades" is added behind the
    // first five for that reason; inserted earlier, it would shift those tests. The two lists must
    // stay parallel, since the value stored for an item is found by its index.
    QStringList itens{u"Diversos"_s, u"Previsões"_s, u"Faturamento"_s, u"Contrato"_s, u"Adiantamento"_s};
    QStringList valores{u"D"_s, u"P"_s, u"F"_s, u"T"_s, u"A"_s};
    if (BuscaConfiguracao(u"utiliza_academico"_s).toInt() == 1) {
        itens << u"Mensalidades"_s;
        valores << u"M"_s;
    }
    itens << u"Conversão"_s;
    valores << u"O"_s;
    AdrockDBRadioGroup1->SetItems(itens);
    AdrockDBRadioGroup1->Values = valores;
    AdrockDBRadioGroup1->OnClick = [this](QObject* s) { AdrockDBRadioGroup1Change(s); };
    // Choosing "Previsões" empties the client; a row that arrives with that origin keeps its own.
    if (QAbstractButton* previsoes = AdrockDBRadioGroup1->Buttons(1))
        connect(previsoes, &QAbstractButton::clicked, this, [this] {
            if (Editando()) Campo(u"CODIGO_CLIENTE"_s).Clear();
        });
    // Both flags start off. The first one is read in FormShow: while it is set, the queries are
    // loaded for the title but the base showing and the focus change are skipped.
    ImpressaoBoletoPelaTelaTituloReceber = false;
    vErroHomologacao = false;
}

// A dialog is freed only if this form still owns the one the global pointer names. FreeAndNil also
// clears the pointer, so handlers that test it for null see that the dialog is gone.
void TF_Titulo_Receber_Novo_Detalhe::FormDestroy(QObject*)
{
    if (F_Titulo_Receber_Novo_Detalhe_Instrucao && F_Titulo_Receber_Novo_Detalhe_Instrucao->Owner() == this)
        FreeAndNil(F_Titulo_Receber_Novo_Detalhe_Instrucao);
    if (F_GerarParcelasContasReceber && F_GerarParcelasContasReceber->Owner() == this)
        FreeAndNil(F_GerarParcelasContasReceber);
    if (F_Acompanhamento_Titulo_Receber && F_Acompanhamento_Titulo_Receber->Owner() == this)
        FreeAndNil(F_Acompanhamento_Titulo_Receber);
}

// The close comes first because a parameter changed on an open query would not affect the rows
// already read. Names are given as plain Latin-1 texts, and a parameter left out of the list keeps
// the value it had before.
void TF_Titulo_Receber_Novo_Detalhe::Reabre(
    db::TQuery* q, std::initializer_list<std::pair<const char*, QVariant>> parametros)
{
    q->Close();
    for (const auto& [nome, valor] : parametros)
        q->ParamByName(QString::fromLatin1(nome)).SetValue(valor);
    q->Open();
}

// Loads and arranges everything for the title the list stands on. It starts from a clean state
// each time, since the same dialog can be shown for several titles, and it ends with the
// editability rules, which need most of what is read before them.
void TF_Titulo_Receber_Novo_Detalhe::FormShow(QObject* Sender)
{
    // Nothing has been typed yet, and the interest and fine rates belong to the charge species of
    // the title shown before. DBEdit8Exit loads new rates when the user leaves the species field;
    // until then DBEdit4Exit computes no charges.
    PesquisarConta = false;
    mora = 0;
    multa = 0;
    {
        // The two settings are read before anything else because the caption below, the account
        // checks and the company filters depend on them. A missing configuration row counts as 0
        // for both.
        auto q = NovaConsulta({});
        q->SetSQLText(u"SELECT PLANO_CONTAS_UNIFICADO,\nUTILIZA_EMPRESA_LOCAL\nFROM NIMBO.CONFIG_NIMBO C"_s);
        q->Open();
        plano_contas_unificado = q->IsEmpty() ? 0 : int(q->Fields(0).AsInteger());
        nUtilizaEmpresaLocal = q->IsEmpty() ? 0 : int(q->Fields(1).AsInteger());
    }
    Label4->SetCaption(plano_contas_unificado == 1 ? u"Conta &Contábil"_s : u"Em&penho"_s);
    Reabre(Q_Documento, {{"Sequencial", Campo(u"Sequencial_Titulo_receber"_s).Value()}});
    DBText26->setText(Q_Documento->IsEmpty() ? QString() : Q_Documento->Fields(0).AsString());
    Reabre(Q_Parametros, {{"CODIGO_EMPRESA", Campo(u"CODIGO_EMPRESA"_s).Value()}});
    // The date's caption follows the company's parameters: a charge species of 0 labels it as a
    // movement date. A company with no parameter row keeps the usual caption.
    Label5->SetCaption(!Q_Parametros->IsEmpty() &&
                               Q_Parametros->FieldByName(u"CODIGO_ESPECIE_COBRANCA"_s).AsFloat() == 0
                           ? u"Mo&vimento"_s
                           : u"Emi&ssão"_s);
    FirstTabField = DBEdit11;
    // When slips are produced from the list with the flag set, the dialog serves as a worker: the
    // base showing is skipped here and the focus change further down, while the data below is
    // still loaded.
    if (!ImpressaoBoletoPelaTelaTituloReceber) TF_DetailGrid2::FormShow(Sender);
    MainTable = &Titulo();
    // For a stored title the account's cost-object rules are applied at once. A new title has no
    // account to look up. The call leaves the title in edit even if nothing is written.
    if (Titulo().State() != db::dsInsert && plano_contas_unificado == 1)
        verifica_conta_contabil(Campo(u"codigo_empenho"_s).AsFloat());
    Panel8->SetVisible(!Campo(u"seq_conta_correspondente"_s).IsNull());
    const QVariant chave = Campo(u"chave"_s).Value();
    Reabre(Q_Baixa, {{"sequencial", chave}});
    Reabre(Q_Bordero,
           {{"SEQUENCIAL", Campo(u"sequencial_bordero"_s).Value()}, {"SEQUENCIAL_TITULO_RECEBER", chave}});
    // The tab is there only for a title that belongs to a borderô. The source controls were bound
    // in buildAbas, so opening the query is enough to fill them.
    TabSheet4->SetTabVisible(!Q_Bordero->IsEmpty());
    Q_Instrucao->Close();
    Q_Instrucao->Open();
    Reabre(Q_Observacao, {{"SEQUENCIAL", chave}});
    // a new follow-up dialog for each showing, on the comment rows of this title
    if (F_Acompanhamento_Titulo_Receber && F_Acompanhamento_Titulo_Receber->Owner() == this)
        FreeAndNil(F_Acompanhamento_Titulo_Receber);
    F_Acompanhamento_Titulo_Receber = Create<TF_Acompanhamento_Titulo_Receber>(this);
    F_Acompanhamento_Titulo_Receber->SetDataSource(Ds_Comentario);
    TabSheet3->SetTabVisible(BuscaConfiguracao(u"codigo_cooperativa"_s).toInt() > 0);
    // This has to run before the summary, whose two currency parameters are read from it. In the
    // other order the summary would be computed with the currencies of the title shown before.
    Reabre(Q_ConfigNimbo, {{"sequencial_titulo_receber", chave}});
    Reabre(Q_Resumo,
           {{"sequencial", chave},
            {"moeda_internacional1", Q_ConfigNimbo->FieldByName(u"moeda_internacional1"_s).Value()},
            {"moeda_internacional2", Q_ConfigNimbo->FieldByName(u"moeda_internacional2"_s).Value()}});
    {
        // The client's tax number is not a column of the title, so it is read separately for the
        // label. A title without a client binds null, finds no row and empties the label.
        auto q = NovaConsulta({});
        q->SetSQLText(
            u"SELECT /*PRG #4050*/ CGC, razao_social FROM NIMBO_FIN.Cliente\nWHERE Codigo_Cliente = :cliente"_s);
        q->ParamByName(u"cliente"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"cliente"_s).SetValue(Campo(u"CODIGO_CLIENTE"_s).Value());
        q->Open();
        Label32->SetCaption(q->IsEmpty() ? QString() : q->FieldByName(u"CGC"_s).AsString());
    }
    PageControl1->SetActivePage(TabSheet1);
    // Running the exit rule by hand fills the account's description. For a stored title whose
    // account has not changed, the handler returns before its refusals, so an account that was
    // deactivated later does not stop the title from being opened.
    if (!Campo(u"CODIGO_EMPENHO"_s).IsNull()) DBEdit3Exit(DBEdit3);
    // Enter runs before Exit on purpose: it makes the recorded bank equal to the current one, so
    // the exit rule fills the bank's name but sees no change. Without it, opening a title could
    // replace its stored account by the bank's default account.
    DBEdit27Enter(DBEdit27);
    DBEdit27Exit(DBEdit27);
    // Besides the company's name, this opens Q_Parametro for the company and shows the cost-object
    // fields where the company requires them. That part runs even when the title is not being
    // edited.
    DBEdit30Exit(DBEdit30);
    TabSheet7->SetTabVisible(BuscaConfiguracao(u"controla_lucro_perda"_s).toInt() == 1);
    // These two tell FormClose what the list has to reload. They are reset here so that a previous
    // title's instalments or full rebate do not make the list search again for nothing.
    gerou_parcela = 0;
    gerou_abatimento_integral = 0;
    const bool contaVisivel = BuscaConfiguracao(u"conta_corrente_titulo_receber"_s).toInt() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit17, b_conta_corrente, DBText27, lbContaCorrente})
        w->setVisible(contaVisivel);
    DBEdit30Exit(DBEdit30);
    // Looked up only for a title in edit; a new one cannot have a reimbursement row yet.
    // AplicaEditabilidade reads the flag to lock the client, so this must come before it.
    vRessarcimento = false;
    if (Titulo().State() == db::dsEdit) {
        auto q = NovaConsulta({});
        q->SetSQLText(u"select * from nimbo_fin.Adiantamento_Resarcimento where sequencial_titulo_receber = "
                      u":sequencial_titulo_receber "_s);
        q->ParamByName(u"sequencial_titulo_receber"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"sequencial_titulo_receber"_s).SetValue(chave);
        q->Open();
        vRessarcimento = !q->IsEmpty();
    }
    // The bank and account as stored. ValidaContaCorrente compares with these to decide whether
    // the account was changed and has to be checked again.
    old_banco = Campo(u"codigo_banco"_s).AsFloat();
    old_conta = Campo(u"sequencial_conta_corrente"_s).AsFloat();
    // The rules open and close fields by the title's state, and display mode closes them
    // afterwards. In the opposite order, a rule that enables a control would reopen it in a dialog
    // meant for viewing.
    AplicaEditabilidade();
    ModoConsulta();
    // Done after the rules, because the search for the first field skips those that cannot take
    // the focus or are read-only, and both are decided just above.
    if (!ImpressaoBoletoPelaTelaTituloReceber) FocaPrimeiroEditavel();
    Reabre(qryTituloReceberBoleto, {{"SEQUENCIAL_TITULO_RECEBER", chave}});
    const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
    // Without a configured national currency nothing counts as foreign. An unset value would
    // otherwise convert to 0 and make every title look like one in foreign currency.
    const bool estrangeira = !nacional.isNull() && Campo(u"CODIGO_INDICE"_s).AsFloat() != nacional.toDouble();
    DBTextMoeda1->SetVisible(estrangeira);
    DBTextMoeda2->SetVisible(estrangeira);
    Label45->SetVisible(estrangeira && !Campo(u"CODIGO_INDICE"_s).IsNull());
    // isVisibleTo asks whether the label would be shown inside this form, which holds even while
    // the form itself is not on screen yet. isVisible would answer false at this point in a
    // showing and hide the rate.
    DBText28->SetVisible(Label45->isVisibleTo(this));
    RegraDataDesconto();
    // Needs Q_ConfigNimbo already open, since the symbols of the foreign rows are looked up by the
    // currencies read there.
    LayoutTotais();
    Reabre(Q_ParametrosVenda, {{"CODIGO_EMPRESA", Campo(u"CODIGO_EMPRESA"_s).Value()}});
    Pnl_ComissaoConversao->SetVisible(false);
    grdComissao->SetVisible(true);
}

// Closes the dialog for a caller that only displays a title. The menu entries are closed along
// with the toolbar buttons, so that saving cannot be reached by the menu either, and the exit
// button is enabled explicitly so that the user can leave.
void TF_Titulo_Receber_Novo_Detalhe::ModoConsulta()
{
    const bool consulta = lista_.SomenteConsulta();
    if (!consulta) return;
    HabilitaControles(ClientArea, false);
    for (TSpeedButton* b : {B_Novo, B_Grava, b_parcela, B_EnviarAprovacao, b_Local, b_empresa, B_Especie,
                            b_cliente, b_emitente, b_representante, b_empenho, b_objeto_custo,
                            b_Especie_Cobranca, b_banco, b_conta_corrente, b_indice})
        b->SetEnabled(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    B_Sair->SetEnabled(true);
}

// Goes down the editors roughly in reading order and stops at the first that accepts typing. If
// none does, as for a title that is only displayed, the focus stays where the form put it.
void TF_Titulo_Receber_Novo_Detalhe::FocaPrimeiroEditavel()
{
    for (TDBEdit* e : {DBEdit11, DBEdit30, DBEdit12, DBEdit1,  DBEdit2,  DBEdit14, DBEdit16,
                       DBEdit3,  DBEdit15, DBEdit8,  DBEdit27, DBEdit17, DBEdit18, DBEdit19,
                       DBEdit21, DBEdit22, DBEdit23, DBEdit13, DBEdit4,  DBEdit5,  DBEdit6})
        if (e->CanFocus() && !e->ReadOnly()) {
            e->SetFocus();
            return;
        }
}

// In the mode that consults billing parameters the controls are closed again at each activation,
// because rules that ran since the last one may have opened some of them.
void TF_Titulo_Receber_Novo_Detalhe::FormActivate(QObject* Sender)
{
    TF_DetailGrid2::FormActivate(Sender);
    if (lista_.ConsultaCobranca()) RegraParametrosCobranca();
}

// Saves the title, lets the instalment dialog split it, and then points the title's query at the
// first instalment. The row on screen can therefore be a different title after this handler
// returns, and any key read before it is out of date.
void TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick(QObject*)
{
    if (DBEdit4->Text().trimmed().isEmpty()) {
        MessageDlg(u"Valor deve ser digitado !"_s, mtError, {mbOK});
        if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
        return;
    }
    // The instalments are made from the title as stored, so pending edits are written first. If
    // the save is refused the exception leaves the handler here and the instalment dialog does not
    // open.
    if (Editando()) Grava();
    TF_GerarParcelasContasReceber* g = F_GerarParcelasContasReceber;
    if (!g) return;
    // The dialog works directly on the title's query and saves through the callback below, so both
    // windows share one cached row and one set of saving rules.
    g->Q_Titulo_Receber = &Titulo();
    g->GravaTitulo = [this] {
        if (Editando()) Grava();
    };
    // the series starts from the original due date the dialog shows, not from the due date a
    // weekend may have moved
    g->DataVencimentoTitulo = [this] { return AdrockDBDateTimeEdit2->Date(); };
    g->Label3->SetCaption(Campo(u"DATA_VENCIMENTO_ORIGINAL"_s).AsDateTime().date().toString(u"dd/MM/yyyy"_s));
    g->Label7->SetCaption(db::FormatFloat(u"##,###,##0.00"_s, Campo(u"VALOR"_s).AsFloat()));
    g->Edit1->SetText(u"1"_s);
    // The same dialog has controls that do not apply when it is opened from here; they are hidden
    // before it is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{g->Label5, g->Label8, g->Label6, g->DBText1})
        w->setVisible(false);
    g->AdrockRadioGroup1->SetItemIndex(1);
    g->ShowModal();
    // the dialog goes on with the first instalment, or the same title when none was made
    const double chave = g->v_new_sequencial != 0 ? g->v_new_sequencial : Campo(u"CHAVE"_s).AsFloat();
    db::TQuery& t = Titulo();
    // The query is narrowed to one key. The other filters are opened wide, company 0 and the three
    // status parameters "S", so that the instalment is found whatever its status, even if the
    // list's own filter would leave it out.
    t.Close();
    t.ParamByName(u"empresa"_s).SetAsFloat(0);
    t.ParamByName(u"chave"_s).SetAsFloat(chave);
    for (const char* p : {"aberto", "liquidado", "vencido"})
        t.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    t.Open();
    t.Edit();
    PageControl1->SetActivePage(TabSheet1);
    if (AdrockDBDateTimeEdit2->CanFocus()) AdrockDBDateTimeEdit2->SetFocus();
    // From now on leaving the original due date copies it to the due date even though the title is
    // stored, and closing the dialog makes the list reopen to show the new instalments.
    gerou_parcela = 1;
}

// Opens the client, account and bank for a newly chosen origin, then restricts what the origin
// demands. The document of origin is shown for item 2 alone. The other editability rules are not
// run here, so this handler resets what a previous choice had closed.
void TF_Titulo_Receber_Novo_Detalhe::AdrockDBRadioGroup1Change(QObject*)
{
    RegraBotaoAprovacao();
    const int item = AdrockDBRadioGroup1->ItemIndex();
    DBEdit2->SetEnabled(true);
    b_cliente->SetEnabled(true);
    DBEdit3->SetEnabled(true);
    b_empenho->SetEnabled(true);
    HabilitaBanco(true);
    b_banco->SetVisible(true);
    Label40->SetVisible(item == 2);
    DBText26->SetVisible(item == 2);
    // Items 1 and 2 take an issuer without further question. The other origins leave the decision
    // to the configuration through RegraEmitente.
    if (item == 1 || item == 2) {
        DBEdit14->SetEnabled(true);
        DBEdit14->SetColor(clWindow);
        b_emitente->SetEnabled(true);
    } else
        RegraEmitente();
    // The account follows the bank: where no bank may be chosen, no account may be typed, so the
    // state and colour are copied from the bank's editor after it was set above.
    DBEdit17->SetEnabled(DBEdit27->isEnabled());
    DBEdit17->SetColor(DBEdit27->Color());
    b_conta_corrente->SetEnabled(DBEdit17->isEnabled());
}

// Opens or closes the issuer by the configuration. In display mode an issuer the configuration
// allows is left as it is, so this rule does not reopen a field ModoConsulta closed; one the
// configuration forbids is closed in either mode.
void TF_Titulo_Receber_Novo_Detalhe::RegraEmitente()
{
    const bool consulta = lista_.SomenteConsulta();
    auto q = NovaConsulta({});
    q->SetSQLText(u"select /*PRG #4050*/ UTILIZA_EMITENTE_TITULO\nfrom nimbo.config_nimbo"_s);
    q->Open();
    const bool utiliza = !q->IsEmpty() && q->Fields(0).AsInteger() != 0;
    if (utiliza && consulta) return;
    DBEdit14->SetEnabled(utiliza);
    DBEdit14->SetColor(utiliza ? clWindow : clBtnFace);
    b_emitente->SetEnabled(utiliza);
}

// Fields that an instruction has changed must not be typed over by hand, since the instruction is
// then the source of their value. The discount with its limit date and the local company are
// checked separately, and both are opened again once the last such instruction is deleted.
void TF_Titulo_Receber_Novo_Detalhe::TravasInstrucao()
{
    const bool consulta = lista_.SomenteConsulta();
    // Counts the title's instructions whose kind modifies the given field. With one instruction of
    // kind "T" the count is 1, so the result is false and the discount stays closed; with none it
    // is 0 and the field is free.
    const auto livre = [this](const QString& campo) {
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(Select /*PRG# 4050*/ COUNT(1) liberado
From NIMBO_FIN.INSTRUCAO_TITULO IT,
NIMBO_FIN.INSTRUCAO_COBRANCA IC
Where IT.CODIGO_INSTRUCAO_COBRANCA = IC.CODIGO_INSTRUCAO_COBRANCA
And IC.CAMPO_MODIFICACAO = :campo_modificacao
And IT.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber)"_s);
        q->ParamByName(u"campo_modificacao"_s).SetAsString(campo);
        q->ParamByName(u"sequencial_titulo_receber"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"sequencial_titulo_receber"_s).SetValue(Campo(u"CHAVE"_s).Value());
        q->Open();
        return q->Fields(0).AsInteger() == 0;
    };
    // a title only shown keeps its fields closed whatever its instructions
    const bool desconto = livre(u"T"_s) && !consulta;
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit7, DBDateEdit4})
        w->setEnabled(desconto);
    DBEdit7->SetColor(desconto ? clWindow : clMenu);
    DBDateEdit4->SetColor(desconto ? clWindow : clMenu);
    const bool local = livre(u"L"_s) && !consulta;
    DBEdit11->SetEnabled(local);
    DBEdit11->SetColor(local ? clWindow : clMenu);
    b_Local->SetEnabled(local);
}

// Has two jobs. In the ordinary mode it restricts the slip buttons of a title that carries a
// supplier authorisation code. In the mode that consults billing parameters it closes nearly the
// whole dialog.
void TF_Titulo_Receber_Novo_Detalhe::RegraParametrosCobranca()
{
    if (!lista_.ConsultaCobranca()) {
        if (Titulo().Active() && !Campo(u"supplier_codigo_autorizacao"_s).IsNull()) {
            // The whole button panel is closed first and then viewing and sending are given back,
            // so a button added to the panel later is closed for these titles without a change
            // here.
            HabilitaControles(pnlBoletoBotao, false);
            btnVisualizaBoleto->SetEnabled(true);
            btnEnvia->SetEnabled(true);
        }
        return;
    }
    // Goes over the components by class name instead of naming each control, so an editor added
    // later is covered as long as its class is in the list. Components that are not widgets, such
    // as queries and data sources, are passed over.
    for (TComponent* c : ComponentList()) {
        QObject* o = c->Self();
        const QString classe = ClassNameOf(o);
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        if (classe == u"TDBEdit"_s || classe == u"TEdit"_s || classe == u"TDBMemo"_s) {
            w->setEnabled(false);
            if (auto* ct = dynamic_cast<TControl*>(c)) ct->SetColor(clBtnFace);
        } else if (classe == u"TDBCheckBox"_s || classe == u"TSpeedButton"_s || classe == u"TComboBox"_s ||
                   classe == u"TDBComboBox"_s)
            w->setEnabled(false);
    }
    DBEdit11->SetEnabled(false);
    b_Local->SetEnabled(false);
    for (TSpeedButton* b : {btnEnvia, btnSubstituirBoleto, btnComplementar})
        b->SetEnabled(false);
    // The loop closed the speed buttons, the exit button among them, so it has to be opened again
    // afterwards or the toolbar would offer no way out.
    B_Sair->SetEnabled(true);
}

// Loads the data of the chosen tab at the moment it is shown and reapplies the locks. DBEdit8Exit
// calls it as well, for the locks, so it must be harmless to run again on the tab already open.
void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change(QObject*)
{
    // The commission tab shows either the grid or the note about a transferred commission. The
    // grid is restored before the tab is examined, so that a note shown for an earlier title does
    // not remain.
    Pnl_ComissaoConversao->SetVisible(false);
    grdComissao->SetVisible(true);
    // Without an open title there is neither a key to load by nor an instruction to check, so
    // everything below is skipped.
    if (!Titulo().Active()) return;
    TravasInstrucao();
    RegraParametrosCobranca();
    const QVariant chave = Campo(u"CHAVE"_s).Value();
    TTabSheet* aba = PageControl1->ActivePage();
    if (aba == TabSheet6)
        Reabre(Q_Comentario, {{"SEQUENCIAL", chave}});
    else if (aba == TabConversao) {
        AbreConversao();
    } else if (aba == TabSerasa) {
        ReabreSerasa();
    } else if (aba == TabSheet8) {
        Reabre(Q_Comissao, {{"SEQUENCIAL", chave}});
        AbreComissaoTransferida();
    } else if (aba == TabSheet9) {
        Reabre(Q_HistCancelamentoBaixa, {{"SEQUENCIAL", chave}});
    } else if (aba == TabSheet4) {
        // the check box shows the title's own column
    }
    // a title settled in full has no quotation of today to go by; a row only shown is left as read
    if (Editando() && Campo(u"VALOR_ABERTO"_s).AsFloat() == 0 && Q_Resumo->Active() && !Q_Resumo->IsEmpty()) {
        // Tells whether the summary shows anything received in the given currency column. An open
        // amount of 0 alone is not enough, since a title without an amount has that too.
        const auto recebido = [this](const char* c) {
            return Q_Resumo->FieldByName(QString::fromLatin1(c)).AsFloat() > 0;
        };
        if (recebido("VALOR_LIQUIDO_N") || recebido("VALOR_LIQUIDO_E2") || recebido("VALOR_LIQUIDO_E1"))
            Campo(u"COTACAO_HOJE"_s).SetAsFloat(0);
    }
}

// The national panel stays in view; the foreign totals and the exchange rate are added beside it
// for a title in another currency.
void TF_Titulo_Receber_Novo_Detalhe::LayoutMoeda(bool estrangeira)
{
    pMoedaNacional->SetVisible(true);
    pMoedaEstrangeira->SetVisible(estrangeira);
    pCotacao->SetVisible(estrangeira);
}

// Decides which of the two foreign "Liquidado" rows are shown and puts the currency symbols into
// the captions. The title's own foreign currency takes precedence over those configured for the
// system.
void TF_Titulo_Receber_Novo_Detalhe::LayoutTotais()
{
    // the captions are set from their own texts each time, so that showing the dialog again (after
    // "Novo") does not add the symbols twice
    lbMoedaNacional->SetCaption(u"Moeda Nacional"_s);
    for (TLabel* l : {LbNacional, LbEstrangeira1, LbEstrangeira2})
        l->SetCaption(u"Liquidado"_s);
    const auto linhaEstrangeira = [](std::initializer_list<QWidget*> linha, bool mostra) {
        for (QWidget* w : linha)
            w->setVisible(mostra);
    };
    const std::initializer_list<QWidget*> linha1{LbEstrangeira1, DBText29};
    const std::initializer_list<QWidget*> linha2{LbEstrangeira2, DBText30};
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT /*PRG #4050*/
(SELECT I.CIFRA FROM NIMBO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL) CIFRA_NACIONAL,
(SELECT I.CIFRA FROM NIMBO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,
(SELECT I.CIFRA FROM NIMBO_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA2) CIFRA_ESTRANGEIRA2,
C.CONTA_MOEDA_INTERNACIONAL,
(SELECT I.CIFRA FROM NIMBO_FIN.INDICE I WHERE I.CODIGO_INDICE = :MOEDA_INTERNACIONAL1) CIFRA_INTERNACIONAL1,
(SELECT I.CIFRA FROM NIMBO_FIN.INDICE I WHERE I.CODIGO_INDICE = :MOEDA_INTERNACIONAL2) CIFRA_INTERNACIONAL2
FROM NIMBO.CONFIG_NIMBO C)"_s);
    for (const char* m : {"MOEDA_INTERNACIONAL1", "MOEDA_INTERNACIONAL2"}) {
        db::TParam& p = q->ParamByName(QString::fromLatin1(m));
        p.SetDataType(db::ftFloat);
        // When the configuration query is closed or empty the parameters keep no value, so the two
        // title-specific symbols come back null and the configured currencies decide.
        if (Q_ConfigNimbo->Active() && !Q_ConfigNimbo->IsEmpty())
            p.SetValue(Q_ConfigNimbo->FieldByName(QString::fromLatin1(m)).Value());
    }
    q->Open();
    if (q->IsEmpty()) {
        linhaEstrangeira(linha1, false);
        linhaEstrangeira(linha2, false);
        return;
    }
    const auto texto = [&](const char* c) {
        return q->FieldByName(QString::fromLatin1(c)).AsString().trimmed();
    };
    // Appends to the caption already there, for example "Liquidado" becomes "Liquidado (US$) ".
    // That is why the captions are reset at the top of this method; a second call without the
    // reset would add a second symbol.
    const auto comCifra = [](TLabel* l, const QString& cifra) {
        l->SetCaption(l->Caption() + u" ("_s + cifra + u") "_s);
    };
    comCifra(lbMoedaNacional, texto("CIFRA_NACIONAL"));
    lbMoedaEstrangeira->SetCaption(Campo(u"CIFRA"_s).AsString());
    const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
    LayoutMoeda(!nacional.isNull() && Campo(u"CODIGO_INDICE"_s).AsFloat() != nacional.toDouble());
    const int conta = int(q->FieldByName(u"CONTA_MOEDA_INTERNACIONAL"_s).AsInteger());
    const QString recebida1 = texto("CIFRA_INTERNACIONAL1");
    const QString recebida2 = texto("CIFRA_INTERNACIONAL2");
    // A title in foreign currency has its own symbol in the first field, so it takes the last
    // branch: row 1 with that symbol, row 2 hidden. A national title with
    // CONTA_MOEDA_INTERNACIONAL 0 and a configured first foreign currency takes the middle branch
    // and shows both rows. With the setting at 1 a national title shows neither.
    if (texto("CIFRA_ESTRANGEIRA1").isEmpty() && conta == 0 && recebida1.isEmpty() && recebida2.isEmpty()) {
        linhaEstrangeira(linha1, false);
        linhaEstrangeira(linha2, false);
    } else if (conta != 1 && recebida1.isEmpty() && recebida2.isEmpty()) {
        linhaEstrangeira(linha1, true);
        linhaEstrangeira(linha2, true);
        comCifra(LbEstrangeira1, texto("CIFRA_ESTRANGEIRA1"));
        comCifra(LbEstrangeira2, texto("CIFRA_ESTRANGEIRA2"));
    } else {
        linhaEstrangeira(linha1, !recebida1.isEmpty());
        linhaEstrangeira(linha2, !recebida2.isEmpty());
        if (!recebida1.isEmpty()) comCifra(LbEstrangeira1, recebida1);
        if (!recebida2.isEmpty()) comCifra(LbEstrangeira2, recebida2);
    }
}

// Posts the row being typed and sends the cached rows to the database, but does not clear the
// cache. Clearing is left to Grava after the whole transaction succeeded, so a rollback does not
// lose what the user entered.
void TF_Titulo_Receber_Novo_Detalhe::GravaObservacoes()
{
    db::TQuery& o = *Q_Observacao;
    if (!o.Active()) return;
    if (o.State() == db::dsEdit || o.State() == db::dsInsert) o.Post();
    o.ApplyUpdates();
}

// Two ways of saving. Alone, the dialog owns the transaction and ends it. Under the return wizard
// it just posts and applies, and the wizard commits or rolls back the title with the rest of the
// return.
void TF_Titulo_Receber_Novo_Detalhe::Grava()
{
    if (!ModoDevolucao()) {
        // The observations go in the title's transaction: a title its rules refuse leaves them
        // unwritten too, and still in the cache for the next save, which would otherwise write them
        // a second time.
        ExecutaOnExit();
        db::TDatabase& d = db::TDatabase::byName(Titulo().DatabaseName);
        // A transaction already running is joined, not nested. On failure it is rolled back as a
        // whole, so work done earlier in the same transaction goes with it.
        if (!d.InTransaction()) d.StartTransaction();
        try {
            GravaObservacoes();
            TF_DetailGridBase::Grava();
        } catch (...) {
            // The test is repeated because the base save may have ended the transaction itself
            // before the exception arrived. The exception is passed on so that callers such as
            // b_parcelaClick stop instead of continuing with an unsaved title.
            if (d.InTransaction()) d.Rollback();
            throw;
        }
        // Reached only after the title was saved; it marks the observations as written, so that
        // the next save does not insert them again.
        Q_Observacao->CommitUpdates();
        TravasInstrucao();
        return;
    }
    // The wizard's transaction holds the title with the rest of the return.
    ExecutaOnExit();
    db::TQuery& t = Titulo();
    // Brings what is still in the focused control into the row before it is posted; a value typed
    // just before saving would otherwise be missed.
    if (t.State() == db::dsEdit || t.State() == db::dsInsert) UpdateRecord(t);
    try {
        t.Post();
        t.ApplyUpdates();
    } catch (...) {
        // After a refusal the title is put back into edit so that the user can correct it and save
        // again. No rollback is done here, since the transaction belongs to the wizard.
        t.Edit();
        throw;
    }
}

// The base class starts the new title; what follows removes traces of the one shown before. The
// company may have been closed by the rules of a stored title, the rates belong to the old charge
// species, and the link to a supplier advance must not carry over to a title unrelated to it.
void TF_Titulo_Receber_Novo_Detalhe::B_NovoClick(QObject* Sender)
{
    TF_DetailGridBase::B_NovoClick(Sender);
    Label32->SetCaption(QString());
    b_parcela->SetEnabled(true);
    mora = 0;
    multa = 0;
    DBEdit30->SetEnabled(true);
    DBEdit30->SetReadOnly(false);
    DBEdit30->SetColor(clWindow);
    b_empresa->SetEnabled(true);
    lista_.SoltaAdiantamento();
}

void TF_Titulo_Receber_Novo_Detalhe::B_SairClick(QObject* Sender)
{
    TF_DetailGridBase::B_SairClick(Sender);
}

// Under the wizard the base closing is skipped, as the title's fate is decided by the wizard's
// transaction. Afterwards the list is refreshed only for what this showing changed, and the link
// to an advance is dropped so that the next title does not inherit it.
void TF_Titulo_Receber_Novo_Detalhe::FormClose(QObject* Sender, TCloseAction& Action)
{
    if (!ModoDevolucao()) {
        TF_DetailGrid2::FormClose(Sender, Action);
        // The base class sets caNone when the closing was called off. The dialog stays open then,
        // so neither the list nor the captions may be touched: refreshing the list would move the
        // very row being edited.
        if (Action == caNone) return;
    }
    // A title whose value was taken away completely may no longer fit the list's filter, so the
    // search is repeated. New instalments are brought in by the title number instead, since their
    // keys are not known to the list.
    if (gerou_abatimento_integral == 1) lista_.Pesquisa();
    if (gerou_parcela == 1) lista_.ReabreAbertos(numero);
    LbNacional->SetCaption(u"Liquidado"_s);
    LbEstrangeira1->SetCaption(u"Liquidado"_s);
    LbEstrangeira2->SetCaption(u"Liquidado"_s);
    lbMoedaNacional->SetCaption(u"Moeda Nacional"_s);
    lista_.SoltaAdiantamento();
}

// Common path of the code searches. The sign of coluna carries a second meaning: 2 returns column
// 2 with the word search on, -2 returns column 2 with it off. The statement has to contain
// :wordsearch exactly when the value is positive.
void TF_Titulo_Receber_Novo_Detalhe::Pesquisa(TDBEdit* edit, const QString& campo, const QString& sql,
                                              int coluna, const QVariantMap& valores)
{
    if (edit->CanFocus()) edit->SetFocus();
    // The statement is set before the values, because the parameters named in valores belong to
    // the new text and not to the search that was run before.
    F_PesquisaGlobal->Query->SetSQLText(sql);
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        F_PesquisaGlobal->Query->ParamByName(v.key()).SetValue(v.value());
    F_PesquisaGlobal->ResultField = std::abs(coluna);
    F_PesquisaGlobal->WordSearch = coluna > 0;
    const QVariant v = F_PesquisaGlobal->Open();
    // A null result means nothing was chosen. The method returns before Edit, so a cancelled
    // search does not turn an untouched title into a changed one.
    if (v.isNull()) return;
    if (!Editando()) Titulo().Edit();
    Campo(campo).SetValue(v);
    // Setting the field from code does not leave the editor, so its exit rule is called here. It
    // fills the name and applies the same refusals as a typed code; its Abort passes through to
    // the caller.
    if (edit->OnExit) edit->OnExit(edit);
}

// Tells a code the user has just entered from one that was stored with the title. With 12 stored,
// 12 gives false and 15 gives true; a title being inserted or a previously empty code counts as
// new. Refusals depend on it, so that old titles with codes deleted since can still be opened.
bool TF_Titulo_Receber_Novo_Detalhe::CodigoNovo(const QString& campo) const
{
    if (Titulo().State() == db::dsInsert) return true;
    const QVariant antes = Campo(campo).OldValue();
    return !antes.isValid() || antes.isNull() || antes.toString() != Campo(campo).AsString();
}

// Fills the name that goes with a code. An empty code empties the name, a known code fills it, and
// an unknown one empties it and, when a message is given, is refused if it is new. Callers that
// pass no message make their own check of the entity afterwards.
void TF_Titulo_Receber_Novo_Detalhe::BuscaNome(TDBEdit*, const QString& codigo, const QString& nome,
                                               const QString& sql, const QString& mensagem)
{
    if (!Editando()) return;
    db::TField& c = Campo(codigo);
    if (c.IsNull()) {
        Campo(nome).Clear();
        return;
    }
    auto q = NovaConsulta({});
    q->SetSQLText(sql);
    // The value goes to the first parameter whatever its name, so the statement may have just this
    // one parameter and must return the name as its first column.
    q->Params.Items(0).SetValue(c.Value());
    q->Open();
    if (!q->IsEmpty()) {
        Campo(nome).SetValue(q->Fields(0).Value());
        return;
    }
    Campo(nome).Clear();
    // a code that names nothing is refused where it was typed (the silent abort keeps the focus
    // there); a stored title opens as it is
    if (!mensagem.isEmpty() && CodigoNovo(codigo)) {
        MessageDlg(mensagem, mtError, {mbOK});
        Abort();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit11Exit(QObject*)
{
    BuscaNome(DBEdit11, u"CODIGO_EMPRESA_LOCAL"_s, u"RAZAO_SOCIAL_EMPRESA_ORIGEM"_s,
              u"SELECT Razao_Social FROM NIMBO_FIS.Empresa WHERE codigo_empresa = :codigo"_s,
              u"Empresa não cadastrada!"_s);
}

// Also reloads the company's parameters, outside the editing guard of BuscaNome, because the
// visibility of the cost-object fields must be right for a title that is only displayed. FormShow
// relies on this call for that.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit30Exit(QObject*)
{
    BuscaNome(DBEdit30, u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL_EMPRESA"_s,
              u"SELECT Razao_Social FROM NIMBO_FIS.Empresa WHERE codigo_empresa = :codigo"_s,
              u"Empresa não cadastrada!"_s);
    Reabre(Q_Parametro, {{"CODIGO_EMPRESA", Campo(u"CODIGO_EMPRESA"_s).Value()}});
    if (!Q_Parametro->IsEmpty() && Q_Parametro->FieldByName(u"OBRIGATORIO_OBJETO_CUSTO"_s).AsInteger() == 1)
        for (QWidget* w : std::initializer_list<QWidget*>{lbObjetoCusto, DBEdit15, b_objeto_custo, DBText25})
            w->setVisible(true);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit12Exit(QObject*)
{
    BuscaNome(DBEdit12, u"CODIGO_ESPECIE"_s, u"DESCRICAO_ESPECIE_TITULO"_s,
              u"SELECT Descricao FROM NIMBO_FIN.ESPECIE_TITULO WHERE Codigo_Especie = :codigo"_s,
              u"Espécie não cadastrada!"_s);
}

// Checks the client's entity as well as its name. No message is passed to BuscaNome because an
// unknown client ends up in the refusal below, with one text for both cases. An empty code or a
// title in browse is left alone.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit2Exit(QObject*)
{
    if (DBEdit2->Text().trimmed().isEmpty() || Titulo().State() == db::dsBrowse) return;
    BuscaNome(DBEdit2, u"CODIGO_CLIENTE"_s, u"RAZAO_SOCIAL_CLIENTE"_s,
              u"SELECT razao_social FROM NIMBO_FIN.CLIENTE WHERE codigo_cliente = :codigo"_s, QString());
    const QVariant id = BuscaCampo(u"NIMBO_FIN.CLIENTE"_s, u"id_entidade"_s, u"codigo_cliente"_s, QString(),
                                   Campo(u"CODIGO_CLIENTE"_s).Value());
    // a code of no client has no entity and reads as an inactive one
    if (id.isNull() || EntidadeAtiva(id.toDouble()) == 0) {
        MessageDlg(
            u"Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s,
            mtError, {mbOK});
        Abort();
    }
    // Reached only for an accepted client. The tax number beside the field is updated here, since
    // the label is not bound to the title's row.
    const QVariant cgc = BuscaCampo(u"NIMBO_FIN.Cliente"_s, u"CGC"_s, u"Codigo_Cliente"_s, QString(),
                                    Campo(u"CODIGO_CLIENTE"_s).Value());
    Label32->SetCaption(cgc.isNull() ? QString() : cgc.toString());
}

// Names the issuer and requires its entity to be active. A stored code whose client no longer
// exists is let through, but a stored issuer that exists and was made inactive is refused.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit14Exit(QObject*)
{
    BuscaNome(DBEdit14, u"CODIGO_CLIENTE_EMITENTE"_s, u"EMITENTE"_s,
              u"SELECT razao_social FROM NIMBO_FIN.CLIENTE WHERE codigo_cliente = :codigo"_s, QString());
    if (!Editando() || Campo(u"CODIGO_CLIENTE_EMITENTE"_s).IsNull()) return;
    // a code of no client has no entity and reads as an inactive one
    if (Campo(u"EMITENTE"_s).AsString().isEmpty() && !CodigoNovo(u"CODIGO_CLIENTE_EMITENTE"_s)) return;
    const QVariant id = BuscaCampo(u"NIMBO_FIN.CLIENTE"_s, u"id_entidade"_s, u"codigo_cliente"_s, QString(),
                                   Campo(u"CODIGO_CLIENTE_EMITENTE"_s).Value());
    if (EntidadeAtiva(id.isNull() ? 0 : id.toDouble()) == 0) {
        MessageDlg(
            u"Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s,
            mtError, {mbOK});
        Abort();
    }
}

// The same rule as for the issuer, applied to the agent: an unknown code is refused when it is new
// and tolerated when it was stored, while an existing agent must have an active entity.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit16Exit(QObject*)
{
    BuscaNome(DBEdit16, u"CODIGO_REPRESENTANTE"_s, u"RAZAO_SOCIAL_REPRESENTANTE"_s,
              u"SELECT razao_social FROM NIMBO_FIN.REPRESENTANTE WHERE codigo_representante = :codigo"_s,
              QString());
    if (!Editando() || Campo(u"CODIGO_REPRESENTANTE"_s).IsNull()) return;
    // a code of no agent has no entity and reads as an inactive one
    if (Campo(u"RAZAO_SOCIAL_REPRESENTANTE"_s).AsString().isEmpty() && !CodigoNovo(u"CODIGO_REPRESENTANTE"_s))
        return;
    const QVariant id = BuscaCampo(u"NIMBO_FIN.REPRESENTANTE"_s, u"id_entidade"_s, u"codigo_representante"_s,
                                   QString(), Campo(u"CODIGO_REPRESENTANTE"_s).Value());
    if (EntidadeAtiva(id.isNull() ? 0 : id.toDouble()) == 0) {
        MessageDlg(
            u"Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s,
            mtError, {mbOK});
        Abort();
    }
}

// Names the account, applies its cost-object rules and then refuses accounts that may not receive
// entries. The refusals concern changed accounts only; the cost-object rules are applied in either
// case.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit3Exit(QObject*)
{
    const QString codigo = DBEdit3->Text().trimmed();
    if (codigo.isEmpty()) return;
    BuscaNome(DBEdit3, u"CODIGO_EMPENHO"_s, u"DESCRICAO_EMPENHO"_s,
              u"SELECT descricao FROM NIMBO_GER.EMPENHO WHERE codigo_empenho = :codigo"_s, QString());
    if (plano_contas_unificado == 1) verifica_conta_contabil(Campo(u"CODIGO_EMPENHO"_s).AsFloat());
    // a stored title keeps the account it was saved with, so that it can still be opened
    const QVariant antes = Campo(u"CODIGO_EMPENHO"_s).OldValue();
    // The checks below are skipped when nothing can be typed or when the stored code equals the
    // current one. An edited title changed from 310 to 320 is checked; one still at 310 is not. A
    // new title has no stored code to compare and is checked.
    if (!Editando() || (Titulo().State() == db::dsEdit && antes.isValid() && !antes.isNull() &&
                        antes.toString() == Campo(u"CODIGO_EMPENHO"_s).AsString()))
        return;
    auto q = NovaConsulta({});
    // With a ledger chart the account must exist there for the title's company or a company that
    // has it as a branch, so an account of an unrelated company yields no row and is reported as
    // deactivated. Without one the account table alone is asked.
    if (plano_contas_unificado != 0) {
        q->SetSQLText(
            uR"( Select /*PRG #4050*/ nimbo_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) possui_filho, e.ativo, e.tipo_empenho_financeiro from nimbo_ger.empenho e, nimbo_fis.conta_contabil cc 
 Where e.codigo_empenho = cc.conta and e.codigo_empenho = :codigo_empenho 
   AND (CC.CODIGO_EMPRESA = :codigo_empresa
        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                  WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa)))"_s);
        q->ParamByName(u"codigo_empresa"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"codigo_empresa"_s).SetValue(Campo(u"CODIGO_EMPRESA"_s).Value());
    } else
        q->SetSQLText(uR"( Select /*PRG #4050*/ e.ativo, e.tipo_empenho_financeiro from nimbo_ger.empenho e 
 Where e.codigo_empenho = :codigo_empenho )"_s);
    q->ParamByName(u"codigo_empenho"_s).SetAsString(codigo);
    q->Open();
    // Warns, returns the focus to the account and aborts. Abort raises, so the checks that follow
    // a call are not reached, and the field reads after the IsEmpty test below can count on a row.
    const auto recusa = [this](const QString& mensagem) {
        MessageDlg(mensagem, mtWarning, {mbOK});
        if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
        Abort();
    };
    // a code with no row reads as inactive
    const bool unificado = plano_contas_unificado != 0;
    if (unificado && !q->IsEmpty() && q->FieldByName(u"possui_filho"_s).AsInteger() == 1)
        recusa(u"Não pode haver lançamentos para conta "_s + codigo + u" porque ela não é do Ultimo Nível"_s);
    if (q->IsEmpty() || q->FieldByName(u"ativo"_s).AsInteger() == 0)
        recusa(unificado ? u"Conta Contábil Desativada!!"_s : u"Empenho Desativado!!"_s);
    if (q->FieldByName(u"tipo_empenho_financeiro"_s).AsInteger() == 0)
        recusa(unificado ? u"Conta Contábil não ativada para Financeiro!!"_s
                         : u"Empenho não ativado para Financeiro!!"_s);
}

// A null answer means that no such cost object exists. That is refused for a new code and
// tolerated for a stored one; an existing but inactive cost object is refused in both cases.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit15Exit(QObject*)
{
    if (DBEdit15->Text().trimmed().isEmpty()) return;
    BuscaNome(DBEdit15, u"CODIGO_OBJETO_CUSTO"_s, u"DESCRICAO_OBJETO_CUSTO"_s,
              u"SELECT descricao FROM NIMBO_GER.OBJETO_CUSTO WHERE codigo_objeto_custo = :codigo"_s,
              QString());
    const QVariant ativo = BuscaCampo(u"nimbo_ger.objeto_custo"_s, u"ativo"_s, u"codigo_objeto_custo"_s,
                                      QString(), DBEdit15->Text().trimmed());
    // a code of no cost object reads as an inactive one
    if ((ativo.isNull() && CodigoNovo(u"CODIGO_OBJETO_CUSTO"_s)) || (!ativo.isNull() && ativo.toInt() == 0)) {
        MessageDlg(u"Objeto de Custo Desativado!!"_s, mtWarning, {mbOK});
        DBEdit15->SetFocus();
        Abort();
    }
}

// Opens or closes the bank's editor together with its search button, so that a closed bank cannot
// be changed through the search either.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaBanco(bool habilita)
{
    DBEdit27->SetEnabled(habilita);
    DBEdit27->SetColor(habilita ? clWindow : clBtnFace);
    b_banco->SetEnabled(habilita);
}

// Applies what the charge species dictates. For "Diversos" a species of type "CO" fixes the bank
// and brings the interest and fine rates that DBEdit4Exit later turns into values; with another
// type or another origin the bank and the charges are free to type.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit8Exit(QObject* Sender)
{
    if (!Editando()) return;
    if (Campo(u"ID_ESPECIE_COBRANCA"_s).IsNull())
        Campo(u"DESCRICAO_ESPECIE_COBRANCA"_s).SetAsString(u"< Todos >"_s);
    else
        BuscaNome(DBEdit8, u"ID_ESPECIE_COBRANCA"_s, u"DESCRICAO_ESPECIE_COBRANCA"_s,
                  u"SELECT descricao FROM NIMBO_FIN.ESPECIE_COBRANCA WHERE id_especie_cobranca = :codigo"_s,
                  u"Espécie de cobrança não cadastrada!"_s);
    const auto encargosAbertos = [this] {
        for (TDBEdit* e : {DBEdit5, DBEdit6}) {
            e->SetEnabled(true);
            e->SetColor(clWindow);
        }
    };
    if (AdrockDBRadioGroup1->ItemIndex() != 0) {
        HabilitaBanco(true);
        encargosAbertos();
    } else {
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT /*PRG #4050*/ tipo, codigo_banco, percentual_mora_diaria, multa 
  FROM NIMBO_FIN.ESPECIE_COBRANCA
 WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA)"_s);
        q->ParamByName(u"ID_ESPECIE_COBRANCA"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"ID_ESPECIE_COBRANCA"_s).SetValue(Campo(u"ID_ESPECIE_COBRANCA"_s).Value());
        q->Open();
        // The account belongs to the bank, which may be about to change, so it is emptied first.
        // For type "CO" the bank's own account can be filled in again by the bank's exit rule
        // below.
        for (const char* c : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
            Campo(QString::fromLatin1(c)).Clear();
        if (q->IsEmpty() || q->FieldByName(u"tipo"_s).AsString() != u"CO"_s) {
            HabilitaBanco(true);
            mora = 0;
            multa = 0;
            encargosAbertos();
        } else {
            Campo(u"CODIGO_BANCO"_s).SetValue(q->FieldByName(u"codigo_banco"_s).Value());
            // Exit before Enter, the reverse of FormShow. The recorded bank is still the old one,
            // so the exit rule notices the change and fetches the account of the new bank; Enter
            // then records the new bank as the current one. Swapped, the change would go unnoticed
            // and the account would stay empty.
            DBEdit27Exit(DBEdit27);
            DBEdit27Enter(DBEdit27);
            HabilitaBanco(false);
            // Kept in members and not written to the title here, because the resulting charges may
            // depend on the amount. DBEdit4Exit computes them when the amount is left.
            mora = q->FieldByName(u"percentual_mora_diaria"_s).AsFloat();
            multa = q->FieldByName(u"multa"_s).AsFloat();
        }
    }
    // Enabling editors above can undo a lock that an instruction or the billing mode imposes, so
    // the tab's locks are applied again at the end.
    PageControl1Change(Sender);
}

// Value of a currency index today, by the server's date and not the workstation's. A date with an
// empty QTime becomes midnight, so the lookup uses the day alone. Without a result row the factor
// is 1, which leaves the amount unconverted.
double TF_Titulo_Receber_Novo_Detalhe::ValorIndiceDia(const QVariant& indice)
{
    auto q = NovaConsulta({});
    q->SetSQLText(u"SELECT NIMBO_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL"_s);
    q->ParamByName(u"INDICE"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"INDICE"_s).SetValue(indice);
    q->ParamByName(u"DATA"_s).SetDataType(db::ftDateTime);
    q->ParamByName(u"DATA"_s).SetValue(QDateTime(DataHoraServidor().date(), QTime()));
    q->Open();
    return q->IsEmpty() ? 1 : q->Fields(0).AsFloat();
}

QString TF_Titulo_Receber_Novo_Detalhe::CifraMoeda(const QVariant& codigoMoeda)
{
    auto q = NovaConsulta({});
    q->SetSQLText(u"SELECT CIFRA FROM NIMBO_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO_MOEDA"_s);
    q->ParamByName(u"CODIGO_MOEDA"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"CODIGO_MOEDA"_s).SetValue(codigoMoeda);
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

// Supplies the rate query with the title's present values, including ones not saved yet. It must
// run after the amount and currency have reached the row and again whenever they change.
void TF_Titulo_Receber_Novo_Detalhe::AbreCotacao()
{
    db::TQuery& c = *Q_Cotacao;
    c.Close();
    // Despite the parameter's name, the rate is looked up for the title's issue date, so a title
    // entered later than it was issued gets the rate of the issue day.
    c.ParamByName(u"HOJE"_s).SetValue(Campo(u"DATA_EMISSAO"_s).Value());
    c.ParamByName(u"ORIGEM"_s).SetValue(AdrockDBRadioGroup1->Value());
    c.ParamByName(u"VALOR"_s).SetValue(Campo(u"VALOR"_s).Value());
    c.ParamByName(u"CODIGO_INDICE"_s).SetValue(Campo(u"CODIGO_INDICE"_s).Value());
    c.ParamByName(u"COTACAO_HOJE"_s).SetValue(Campo(u"COTACAO_HOJE"_s).Value());
    c.ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetValue(Campo(u"SEQUENCIAL_TITULO_RECEBER"_s).Value());
    // The summary has no row for a title that is not stored yet. Null is passed then, and the
    // statement turns it into 0.
    const bool resumo = Q_Resumo->Active() && !Q_Resumo->IsEmpty();
    c.ParamByName(u"VALOR_LIQUIDO_E1"_s)
        .SetValue(resumo ? Q_Resumo->FieldByName(u"VALOR_LIQUIDO_E1"_s).Value() : QVariant());
    c.ParamByName(u"VALOR_LIQUIDO_E2"_s)
        .SetValue(resumo ? Q_Resumo->FieldByName(u"VALOR_LIQUIDO_E2"_s).Value() : QVariant());
    c.ParamByName(u"VALOR_TOTAL"_s).SetValue(Campo(u"VALOR_TOTAL_CONVERTIDO"_s).Value());
    c.Open();
}

namespace {

// Amounts the title shows and stores in cents (or in the column's scale).
double arredonda(double valor, int casas)
{
    // The value is scaled, rounded to a whole number and scaled back: 10.126 with 2 places becomes
    // 1012.6, then 1013, then 10.13. Halves go away from zero, for negative amounts too.
    const double escala = std::pow(10.0, casas);
    return std::round(valor * escala) / escala;
}

// A charge method of the configuration; one that cannot be read counts as no method.
QString metodo(const QString& coluna)
{
    try {
        return BuscaConfiguracao(coluna).toString().toUpper();
    } catch (const std::exception&) {
        // The empty text differs from "METODO_C", so callers fall into their other branch instead
        // of failing while the user is leaving the amount.
        return QString();
    }
}

} // namespace

// Derives what depends on the amount: for a new title the converted and open values, and for the
// origin "Diversos" the interest and fine from the rates DBEdit8Exit left in mora and multa.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit4Exit(QObject*)
{
    if (!Editando()) return;
    const double valor = Campo(u"VALOR"_s).AsFloat();
    const auto moedaDoTitulo = [this] {
        const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
        const bool estrangeira =
            !nacional.isNull() && Campo(u"CODIGO_INDICE"_s).AsFloat() != nacional.toDouble();
        LayoutMoeda(estrangeira);
        if (estrangeira) lbMoedaEstrangeira->SetCaption(CifraMoeda(Campo(u"CODIGO_INDICE"_s).Value()));
    };
    // A stored title keeps the converted values it was saved with; its open amount also depends on
    // what was received and must not be recomputed from the amount alone.
    if (Titulo().State() == db::dsInsert) {
        AbreCotacao();
        const double dia = ValorIndiceDia(Campo(u"CODIGO_INDICE"_s).Value());
        // For 100.00 in a currency other than index 1 and a day's value of 5.25, the open amount
        // becomes 525.00 and the original total stays 100.00. For index 1 these two fields are
        // left as they are, and only the converted and updated values below are set.
        if (Campo(u"CODIGO_INDICE"_s).AsFloat() != 1) {
            Campo(u"VALOR_ABERTO"_s).SetAsFloat(arredonda(valor * dia, 2));
            Campo(u"VALOR_TOTAL_CONVERTIDO"_s).SetAsFloat(valor);
        }
        Campo(u"VALOR_CONVERTIDO"_s).SetAsFloat(arredonda(valor * dia, 2));
        Campo(u"VALOR_ATUALIZADO"_s).SetAsFloat(arredonda(valor * dia, 2));
        Campo(u"VALOR_CAMBIO"_s).SetValue(Q_Cotacao->FieldByName(u"valor_cambio"_s).Value());
        Campo(u"COTACAO_HOJE"_s).SetValue(Q_Cotacao->FieldByName(u"cotacao_hoje"_s).Value());
    }
    moedaDoTitulo();
    if (AdrockDBRadioGroup1->ItemIndex() != 0) return;
    // "METODO_C" reads the other way round for the two charges: an amount per day for the interest,
    // a percentage for the fine.
    const auto trava = [](TDBEdit* e, bool travado) {
        e->SetEnabled(!travado);
        e->SetColor(travado ? clBtnFace : clWindow);
    };
    // With an amount of 1000 and a rate of 0.033, "METODO_C" stores 0.033 as it is, while any
    // other method stores 1000 * 0.033 / 100 = 0.33, kept to four places because a daily amount is
    // small. A rate from the species closes the editor; without one the user types the value.
    if (mora != 0) {
        Campo(u"MORA_DIARIA"_s)
            .SetAsFloat(metodo(u"CALCULO_MORA"_s) == u"METODO_C"_s ? mora : arredonda(valor * mora / 100, 4));
        trava(DBEdit6, true);
    } else
        trava(DBEdit6, false);
    // With an amount of 1000 and a fine of 2, "METODO_C" stores 1000 * 2 / 100 = 20.00 and any
    // other method stores 2 itself. As with the interest, the editor is closed when the value
    // comes from the charge species.
    if (multa != 0) {
        Campo(u"MULTA"_s)
            .SetAsFloat(metodo(u"CALCULO_MULTA"_s) == u"METODO_C"_s ? arredonda(valor * multa / 100, 2)
                                                                    : multa);
        trava(DBEdit5, true);
    } else
        trava(DBEdit5, false);
}

// Updates what depends on the currency: the symbols, the name, today's quotation text and the
// number format. An unknown new currency aborts inside BuscaNome, so the quotation below is looked
// up for a known one or for one that was already stored.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit13Exit(QObject*)
{
    const QVariant nacional = BuscaConfiguracao(u"MOEDA_NACIONAL"_s);
    const bool estrangeira = Campo(u"CODIGO_INDICE"_s).AsFloat() != nacional.toDouble();
    DBTextMoeda1->SetVisible(estrangeira);
    DBTextMoeda2->SetVisible(estrangeira);
    if (Editando()) {
        BuscaNome(DBEdit13, u"CODIGO_INDICE"_s, u"DESCRICAO_INDICE"_s,
                  u"SELECT descricao FROM NIMBO_FIN.INDICE WHERE codigo_indice = :codigo"_s,
                  u"Moeda não cadastrada!"_s);
        const bool cotacao = !Campo(u"CODIGO_INDICE"_s).IsNull() && estrangeira;
        if (cotacao) {
            auto q = NovaConsulta({});
            q->SetSQLText(
                u"SELECT /*PRG #4050*/ trunc(sysdate) || ' - R$ ' || TO_CHAR(nimbo_fin.valor_indice(:codigo_indice,TRUNC(SYSDATE)),'FM9999D00000') Cotacao_Dia From dual"_s);
            q->ParamByName(u"codigo_indice"_s).SetDataType(db::ftFloat);
            q->ParamByName(u"codigo_indice"_s).SetValue(Campo(u"CODIGO_INDICE"_s).Value());
            q->Open();
            Campo(u"COTACAO_DIA"_s).SetValue(q->Fields(0).Value());
        }
        Label45->SetVisible(cotacao);
        DBText28->SetVisible(cotacao);
    }
    // The amounts take over the format of VALOR, so that they are shown with the same number of
    // decimals as the title's own amount.
    const QString formato = Campo(u"VALOR"_s).DisplayFormat();
    for (const char* c :
         {"MULTA", "VALOR_ATUALIZADO", "VALOR_CONVERTIDO", "VALOR_ABERTO", "DESPESAS", "ABATIMENTO"})
        Campo(QString::fromLatin1(c)).SetDisplayFormat(formato);
}

// The limit date is opened as soon as the discount is entered, before it is known whether there
// will be one, so that the keyboard can go on to the date. RegraDataDesconto closes it again on
// leaving if the discount is 0.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit7Enter(QObject*)
{
    DBDateEdit4->SetReadOnly(false);
    DBDateEdit4->SetColor(clWindow);
}

void TF_Titulo_Receber_Novo_Detalhe::DBEdit7Exit(QObject*)
{
    if (Editando() && Campo(u"DESCONTO"_s).IsNull()) Campo(u"DESCONTO"_s).SetAsFloat(0);
    RegraDataDesconto();
}

// A limit date makes sense only with a discount. With an open discount of 0 the date is closed and
// emptied; with a discount it is left open. When an instruction has closed the discount itself,
// the date is made read-only but keeps its value, which belongs to that instruction.
void TF_Titulo_Receber_Novo_Detalhe::RegraDataDesconto()
{
    const bool aberto = DBEdit7->isEnabled();
    if (aberto && Campo(u"DESCONTO"_s).AsFloat() != 0) return;
    DBDateEdit4->SetReadOnly(true);
    DBDateEdit4->SetColor(clMenu);
    if (aberto && Editando() && !Campo(u"DATA_DESCONTO"_s).IsNull()) Campo(u"DATA_DESCONTO"_s).Clear();
}

// For a new title, or one just split into instalments, the due date starts equal to the original
// due date and is closed to typing. A stored title keeps its own due date, which may have been
// changed on purpose since.
void TF_Titulo_Receber_Novo_Detalhe::AdrockDBDateTimeEdit2Exit(QObject*)
{
    if (Titulo().State() != db::dsInsert && gerou_parcela != 1) return;
    if (!Editando()) Titulo().Edit();
    Campo(u"Data_Vencimento"_s).SetValue(Campo(u"DATA_VENCIMENTO_ORIGINAL"_s).Value());
    AdrockDBDateTimeEdit3->SetEnabled(false);
    // the keyboard goes on to the index, unless it is going back to the title's head (a click there,
    // or a code refused there taking the focus back)
    QWidget* destino = QApplication::focusWidget();
    if (DBEdit13->CanFocus() && !(destino && PanelTitulo->isAncestorOf(destino))) DBEdit13->SetFocus();
}

// Proposes the amount to write off: the title's open value converted by the chosen index on the
// due date. It is computed from the stored title, so a title that has not been saved yet finds no
// row and keeps the field as it is.
void TF_Titulo_Receber_Novo_Detalhe::DBLookupComboBox3Exit(QObject*)
{
    auto q = NovaConsulta({});
    q->SetSQLText(
        uR"(SELECT /*PRG #4050*/ (NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER) * 
NIMBO_FIN.VALOR_INDICE(:codigo_indice,DATA_VENCIMENTO) ) VALOR_CONVERTIDO 
  FROM Nimbo_Fin.Titulo_Receber
 WHERE sequencial_titulo_receber = :sequencial)"_s);
    q->ParamByName(u"codigo_indice"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"codigo_indice"_s).SetValue(Campo(u"CODIGO_INDICE_LUCRO_PERDA"_s).Value());
    q->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"sequencial"_s).SetValue(Campo(u"CHAVE"_s).Value());
    q->Open();
    if (q->IsEmpty()) return;
    if (!Editando()) Titulo().Edit();
    Campo(u"VALOR_LUCRO_PERDA"_s).SetValue(q->Fields(0).Value());
}

namespace {

// Accounts of the company or of a company it is a branch of, where the local company rules them.
const QString kRestricaoEmpresa = uR"(
AND ((C.CODIGO_EMPRESA = :CODIGO_EMPRESA)
OR (C.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA
FROM NIMBO_FIS.FILIAL E
WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"_s;

} // namespace

// Remembers the bank on entry, so that leaving the field can tell a real change from merely
// passing through. Callers also use it to accept the present bank as unchanged, as FormShow does.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit27Enter(QObject*)
{
    OldCodBanco = Campo(u"CODIGO_BANCO"_s).AsFloat();
}

// Fills the bank's name and, when the bank really changed, proposes the account registered as its
// own. An unknown bank is refused only when it is new to the title.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit27Exit(QObject*)
{
    NewCodBanco = Campo(u"CODIGO_BANCO"_s).AsFloat();
    if (!Editando() || Campo(u"CODIGO_BANCO"_s).IsNull()) return;
    const QVariant nomeBanco = BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"Nome"_s, u"codigo_banco"_s, QString(),
                                          Campo(u"CODIGO_BANCO"_s).Value());
    Campo(u"Nome_banco"_s).SetValue(nomeBanco);
    if (nomeBanco.isNull() && CodigoNovo(u"CODIGO_BANCO"_s)) {
        MessageDlg(u"Banco não cadastrado!"_s, mtError, {mbOK});
        Abort();
    }
    // Where titles carry no account, or the bank is the same as on entry, the account is not
    // touched; otherwise passing through the field would overwrite an account the user had chosen.
    if (BuscaConfiguracao(u"conta_corrente_titulo_receber"_s).toInt() != 1 || NewCodBanco == OldCodBanco)
        return;
    auto q = NovaConsulta({});
    // The shared restriction is written for the alias C, while this statement calls the account
    // CC, so the qualifier is rewritten before it is appended. A change to the restriction has to
    // keep that exact text for the replacement to find.
    q->SetSQLText(uR"(SELECT /*PRG #4050*/
CC.SEQUENCIAL_CONTA_CORRENTE,
CC.NUMERO_CONTA
FROM NIMBO_FIN.CONTA_CORRENTE CC,
NIMBO_FIN.BANCO B
 WHERE CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE
AND B.CODIGO_BANCO = :CODIGO_BANCO)"_s +
                  (nUtilizaEmpresaLocal == 1
                       ? QString(kRestricaoEmpresa).replace(u"C.CODIGO_EMPRESA"_s, u"CC.CODIGO_EMPRESA"_s)
                       : QString()));
    q->ParamByName(u"CODIGO_BANCO"_s).SetValue(Campo(u"CODIGO_BANCO"_s).Value());
    if (nUtilizaEmpresaLocal == 1)
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Campo(u"CODIGO_EMPRESA"_s).Value());
    q->Open();
    // A bank without a registered account, or one whose account the company filter leaves out,
    // changes nothing here.
    if (!q->IsEmpty() && !q->FieldByName(u"NUMERO_CONTA"_s).IsNull()) {
        Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s)
            .SetValue(q->FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).Value());
        Campo(u"NUMERO_CONTA"_s).SetValue(q->FieldByName(u"NUMERO_CONTA"_s).Value());
    }
}

// Turns a typed account number into the account's key and name. It runs only if the number was
// changed since the last lookup, which also keeps the three invoice fields that share it from
// doing any work.
void TF_Titulo_Receber_Novo_Detalhe::DBEdit17Exit(QObject*)
{
    if (!PesquisarConta) return;
    // Cleared before anything that can move the focus: the warning and the search dialog may cause
    // another exit of this field, and that second call has to return at once.
    PesquisarConta = false;
    if (!Editando()) return;
    const auto limpa = [this](std::initializer_list<const char*> campos) {
        for (const char* c : campos)
            Campo(QString::fromLatin1(c)).Clear();
    };
    const QString numeroConta = Campo(u"NUMERO_CONTA"_s).AsString().trimmed();
    if (numeroConta.isEmpty()) {
        limpa({"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE"});
        return;
    }
    try {
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT /*PRG #4050*/ COUNT(1) QTDE
FROM NIMBO_FIN.CONTA_CORRENTE C,
NIMBO_FIN.AGENCIA A
 WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
AND A.CODIGO_BANCO = :CODIGO_BANCO
AND C.NUMERO_CONTA IN (:CONTA))"_s +
                      (nUtilizaEmpresaLocal == 1 ? kRestricaoEmpresa : QString()));
        q->ParamByName(u"CODIGO_BANCO"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"CODIGO_BANCO"_s).SetValue(Campo(u"CODIGO_BANCO"_s).Value());
        q->ParamByName(u"CONTA"_s).SetAsString(numeroConta);
        if (nUtilizaEmpresaLocal == 1) {
            q->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
            q->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Campo(u"CODIGO_EMPRESA_LOCAL"_s).Value());
        }
        q->Open();
        // Counts the matches within the title's bank and, where local companies rule, within the
        // local company. Fewer than two need no question to the user; two or more cannot be told
        // apart by the number, so the search below asks for the account itself.
        if (q->FieldByName(u"QTDE"_s).AsInteger() < 2) {
            Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s)
                .SetValue(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"SEQUENCIAL_CONTA_CORRENTE"_s,
                                     u"NUMERO_CONTA"_s, QString(), numeroConta));
            Campo(u"NOME_CONTA_CORRENTE"_s)
                .SetValue(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"NOME"_s, u"NUMERO_CONTA"_s, QString(),
                                     numeroConta));
            return;
        }
        MessageDlg(u"Existem várias contas correntes com o número informado..\r Informe a conta corrente "
                   u"desejada na pesquisa a seguir!"_s,
                   mtWarning, {mbOK});
        // The answer is the account's key. Cancelling leaves all three account fields empty,
        // because a number without a key would name none of the accounts in particular.
        const QVariant conta = pesquisaContaCorrente(5);
        Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s).SetValue(conta);
        if (conta.isNull())
            limpa({"NUMERO_CONTA", "NOME_CONTA_CORRENTE"});
        else
            Campo(u"NOME_CONTA_CORRENTE"_s)
                .SetValue(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"NOME"_s, u"SEQUENCIAL_CONTA_CORRENTE"_s,
                                     QString(), conta));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // a number that cannot be resolved leaves the title without an account
        limpa({"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"});
    }
}

// Lets the user pick an account of the title's bank and returns the column asked for, 5 being the
// key and 1 the number; null when nothing is chosen. Without a bank on the title the list is
// empty, so the bank has to be entered first.
QVariant TF_Titulo_Receber_Novo_Detalhe::pesquisaContaCorrente(int colunaRetorno)
{
    if (DBEdit17->CanFocus()) DBEdit17->SetFocus();
    db::TQuery& q = *F_PesquisaGlobal->Query;
    q.SetSQLText(uR"(SELECT /*PRG #6025*/ C.NUMERO_CONTA "Conta",
C.NOME "Nome",
B.NOME "Banco",
A.NOME "Agência",
C.SEQUENCIAL_CONTA_CORRENTE "ID"
FROM NIMBO_FIN.CONTA_CORRENTE C,
NIMBO_FIN.AGENCIA A,
NIMBO_FIN.BANCO B
 WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
AND A.CODIGO_BANCO = B.CODIGO_BANCO
AND B.CODIGO_BANCO = :CODIGO_BANCO
AND C.NOME LIKE :WORDSEARCH)"_s +
                 (nUtilizaEmpresaLocal == 1 ? kRestricaoEmpresa : QString()));
    q.ParamByName(u"CODIGO_BANCO"_s).SetDataType(db::ftFloat);
    q.ParamByName(u"CODIGO_BANCO"_s).SetValue(Campo(u"CODIGO_BANCO"_s).Value());
    if (nUtilizaEmpresaLocal == 1) {
        q.ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
        q.ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Campo(u"CODIGO_EMPRESA_LOCAL"_s).Value());
    }
    F_PesquisaGlobal->ResultField = colunaRetorno;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

// Writes the name of the given account into the title and reports whether the account exists.
// Nothing changes when it does not. The inner joins also require the account to have an agency and
// a bank.
bool TF_Titulo_Receber_Novo_Detalhe::BuscarDadosConta(double SEQUENCIAL_CONTA_CORRENTE)
{
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT C.nome nome_conta,
B.codigo_banco,
B.nome nome_banco,
A.codigo_agencia,
A.nome nome_agencia
FROM nimbo_fin.conta_corrente C,
nimbo_fin.agencia A,
nimbo_fin.banco B
 WHERE C.sequencial_conta_corrente = :sequencial_conta_corrente
AND A.sequencial_agencia = C.sequencial_agencia
AND B.codigo_banco = A.codigo_banco)"_s);
    q->ParamByName(u"sequencial_conta_corrente"_s).SetAsFloat(SEQUENCIAL_CONTA_CORRENTE);
    q->Open();
    if (q->IsEmpty()) return false;
    if (!Editando()) Titulo().Edit();
    Campo(u"nome_conta_corrente"_s).SetValue(q->FieldByName(u"nome_conta"_s).Value());
    return true;
}

// Applies the account's rules on cost objects. With a cost centre and exactly one linked object,
// that object is filled in and locked; with a cost centre and any other count the user chooses;
// without a cost centre the field is emptied and locked. An account that is not found counts as
// having none.
void TF_Titulo_Receber_Novo_Detalhe::verifica_conta_contabil(double codigo_empenho)
{
    Reabre(Q_ContaContabil,
           {{"codigo_empenho", codigo_empenho}, {"codigo_empresa", Campo(u"codigo_empresa"_s).Value()}});
    // The branches below may write to the title, so it is put into edit first. Callers must expect
    // the title to be in edit afterwards, even if it was being browsed.
    if (!Editando()) Titulo().Edit();
    const int centro = Q_ContaContabil->IsEmpty()
                           ? 0
                           : int(Q_ContaContabil->FieldByName(u"possui_centro_custo"_s).AsInteger());
    const int objetos = Q_ContaContabil->IsEmpty()
                            ? 0
                            : int(Q_ContaContabil->FieldByName(u"possui_objeto_custo"_s).AsInteger());
    if (centro == 1 && objetos == 1) {
        Campo(u"CODIGO_OBJETO_CUSTO"_s)
            .SetValue(Q_ContaContabil->FieldByName(u"codigo_objeto_custo"_s).Value());
        Campo(u"DESCRICAO_OBJETO_CUSTO"_s).SetValue(Q_ContaContabil->FieldByName(u"descricao"_s).Value());
        b_objeto_custo->SetEnabled(false);
        DBEdit15->SetReadOnly(true);
    } else if (centro != 0) {
        b_objeto_custo->SetEnabled(true);
        DBEdit15->SetReadOnly(false);
    } else {
        Campo(u"CODIGO_OBJETO_CUSTO"_s).Clear();
        Campo(u"DESCRICAO_OBJETO_CUSTO"_s).Clear();
        b_objeto_custo->SetEnabled(false);
        DBEdit15->SetReadOnly(true);
    }
}

// Final check of the bank and account, including the exchange for a correspondent account. It
// compares with the values remembered at the last check, so an unchanged account costs no query,
// and it skips a title that is already settled.
void TF_Titulo_Receber_Novo_Detalhe::ValidaContaCorrente()
{
    db::TQuery& t = Titulo();
    new_banco = Campo(u"codigo_banco"_s).AsFloat();
    new_conta = Campo(u"sequencial_conta_corrente"_s).AsFloat();
    // Empties the account's key and name but leaves the typed number for correction. Setting
    // PesquisarConta makes the next exit of the field resolve the number again even if the user
    // does not change it. Abort raises, so the code after a call can rely on the condition that
    // was tested.
    const auto recusa = [&](const QString& mensagem, TMsgDlgType tipo) {
        PesquisarConta = true;
        MessageDlg(mensagem, tipo, {mbOK});
        if (t.State() == db::dsBrowse) t.Edit();
        Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s).Clear();
        Campo(u"NOME_CONTA_CORRENTE"_s).Clear();
        if (DBEdit17->CanFocus()) DBEdit17->SetFocus();
        Abort();
    };
    if (Campo(u"Data_Baixa"_s).IsNull()) {
        const bool temConta = !Campo(u"numero_conta"_s).AsString().trimmed().isEmpty();
        // Either a different account or a different bank requires the check, because the query
        // below demands that the account belongs to that bank. With the bank changed from 1 to 33
        // and the account kept, no row is found and the account is refused.
        if (temConta && (old_conta != new_conta || old_banco != new_banco)) {
            auto q = NovaConsulta({});
            q->SetSQLText(uR"(select /*PRG #4049*/ c.nome,
c.sequencial_conta_corrente,
c.numero_conta,
a.codigo_banco,
b.banco_correspondente correspondente,
c.seq_conta_correspondente,
cc.numero_conta nro_correspondente,
aa.codigo_banco banco_correspondente,
c.codigo_empresa
from nimbo_fin.conta_corrente c, nimbo_fin.conta_corrente cc,
nimbo_fin.agencia a, nimbo_fin.agencia aa,
nimbo_fin.banco b
where a.sequencial_agencia = c.sequencial_agencia
and b.codigo_banco = a.codigo_banco
and c.seq_conta_correspondente = cc.sequencial_conta_corrente(+)
and cc.sequencial_agencia = aa.sequencial_agencia(+)
and c.sequencial_conta_corrente = :sequencial_conta_corrente
and a.codigo_banco = :codigo_banco)"_s);
            q->ParamByName(u"sequencial_conta_corrente"_s).SetDataType(db::ftFloat);
            q->ParamByName(u"sequencial_conta_corrente"_s)
                .SetValue(Campo(u"sequencial_conta_corrente"_s).Value());
            q->ParamByName(u"codigo_banco"_s).SetDataType(db::ftFloat);
            q->ParamByName(u"codigo_banco"_s).SetValue(Campo(u"codigo_banco"_s).Value());
            q->Open();
            if (q->IsEmpty())
                recusa(u"Conta corrente inválida ou não pertence ao banco informado!"_s, mtError);
            if (nUtilizaEmpresaLocal == 1 &&
                q->FieldByName(u"codigo_empresa"_s).AsFloat() != Campo(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat())
                recusa(u"A Conta Corrente informada pertence a outra empresa. Por favor verifique!"_s,
                       mtError);
            if (t.State() == db::dsBrowse) t.Edit();
            Campo(u"NOME_CONTA_CORRENTE"_s).SetValue(q->FieldByName(u"nome"_s).Value());
            // The account works through a correspondent, so the two change places on the title.
            // Choosing account 10 of bank 5, whose correspondent is account 77 of bank 1, stores
            // 77 and bank 1 as the account, and 10 with bank 5 as the correspondent data.
            if (q->FieldByName(u"correspondente"_s).AsInteger() == 1 &&
                q->FieldByName(u"seq_conta_correspondente"_s).AsFloat() != 0) {
                const QVariant escolhida = q->FieldByName(u"sequencial_conta_corrente"_s).Value();
                const QVariant bancoEscolhido = q->FieldByName(u"codigo_banco"_s).Value();
                const QVariant numeroEscolhido = q->FieldByName(u"numero_conta"_s).Value();
                const QVariant nro = q->FieldByName(u"nro_correspondente"_s).Value();
                Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s)
                    .SetValue(q->FieldByName(u"seq_conta_correspondente"_s).Value());
                Campo(u"CODIGO_BANCO"_s).SetValue(q->FieldByName(u"banco_correspondente"_s).Value());
                Campo(u"NUMERO_CONTA"_s).SetValue(nro);
                Campo(u"NOME_CONTA_CORRENTE"_s)
                    .SetValue(BuscaCampo(u"nimbo_fin.conta_corrente"_s, u"nome"_s, u"numero_conta"_s,
                                         QString(), nro));
                Campo(u"NOME_BANCO_CORRESPONDENTE"_s)
                    .SetValue(BuscaCampo(u"nimbo_fin.banco"_s, u"nome"_s, u"codigo_banco"_s, QString(),
                                         bancoEscolhido));
                Campo(u"NOME_CONTA_CORRES"_s)
                    .SetValue(BuscaCampo(u"nimbo_fin.conta_corrente"_s, u"nome"_s, u"numero_conta"_s,
                                         QString(), numeroEscolhido));
                Campo(u"SEQ_CONTA_CORRESPONDENTE"_s).SetValue(escolhida);
                Campo(u"BANCO_CORRESPONDENTE"_s).SetValue(bancoEscolhido);
                Campo(u"NUMERO_CONTA_CORRES"_s).SetValue(numeroEscolhido);
            } else {
                Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s)
                    .SetValue(q->FieldByName(u"sequencial_conta_corrente"_s).Value());
                // An account without a correspondent must not keep one from an earlier choice, or
                // the title would still be treated as handled through it.
                Campo(u"SEQ_CONTA_CORRESPONDENTE"_s).Clear();
                Campo(u"BANCO_CORRESPONDENTE"_s).Clear();
            }
        } else if (old_conta != new_conta && old_banco == new_banco &&
                   !Campo(u"Banco_Correspondente"_s).IsNull()) {
            const QVariant ativa =
                BuscaCampo(u"nimbo_fin.conta_corrente"_s, u"ativa"_s, u"sequencial_conta_corrente"_s,
                           QString(), Campo(u"sequencial_conta_corrente"_s).Value());
            // only an empty number reaches here: a key that still names an active account wants
            // its number; the key of an inactive one is cleared with the rest below
            if (ativa.toString() == u"S"_s) recusa(u"Número da conta inválido! Verifique!"_s, mtWarning);
        }
        // Without a number there is no account: the key, the names and the correspondent data go
        // together. Fields that are already null are not touched, so the title is not marked as
        // changed for nothing.
        if (!temConta) {
            for (const char* c : {"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE",
                                  "NOME_BANCO_CORRESPONDENTE", "NOME_CONTA_CORRES",
                                  "SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE", "NUMERO_CONTA_CORRES"})
                if (!Campo(QString::fromLatin1(c)).IsNull()) Campo(QString::fromLatin1(c)).Clear();
        }
    }
    // The accepted values become the new reference. After an exchange they differ from what the
    // user chose; without this, the next check would take the correspondent account for a new
    // choice and examine it again.
    old_banco = Campo(u"codigo_banco"_s).AsFloat();
    old_conta = Campo(u"sequencial_conta_corrente"_s).AsFloat();
}

// Plain function for callers that hold no reference to the dialog. The number it receives is not
// used, and without an open dialog the call has no effect.
void RecarregaTitulo(int)
{
    if (F_Titulo_Receber_Novo_Detalhe) F_Titulo_Receber_Novo_Detalhe->AtualizaTituloReceber();
}

// Brings the title's row up to date after an instruction has changed it in the database. The
// values are copied into the cached row and marked as applied, so the dialog stays on the same
// row, in edit, without the list being closed and reopened.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaTituloReceber()
{
    db::TQuery& t = lista_.ConsultaTitulo();
    db::TUpdateSQL& upd = lista_.AtualizacaoTitulo();
    // the modify statement is the list's own again whatever happens here
    struct Restaura
    {
        // The destructor puts the original statement back even when the copy or the apply throws.
        // Left in place, the substitute would make every later save of a title write nothing to
        // the title.
        db::TUpdateSQL& upd;
        QStringList modifica;
        ~Restaura() { upd.ModifySQL = modifica; }
    } restaura{upd, upd.ModifySQL};
    auto q = NovaConsulta({});
    q->SetSQLText(uR"( SELECT /*PRG #4050*/ 
Titulo_Receber.*, 
B.NOME NOME_BANCO, 
CC.NUMERO_CONTA, 
CC.NOME NOME_CONTA_CORRENTE, 
BC.NOME NOME_BANCO_CORRESPONDENTE, 
CCC.NUMERO_CONTA NUMERO_CONTA_CORRES, 
CCC.NOME NOME_CONTA_CORRES, 
ESPECIE_COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, 
NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:sequencial) VALOR_ATUALIZADO 
FROM NIMBO_FIN.Titulo_Receber 
,NIMBO_FIN.BANCO B 
,NIMBO_FIN.CONTA_CORRENTE CC 
,NIMBO_FIN.BANCO BC 
,NIMBO_FIN.CONTA_CORRENTE CCC 
,NIMBO_FIN.ESPECIE_COBRANCA 
 WHERE B.CODIGO_BANCO(+) = TITULO_RECEBER.CODIGO_BANCO 
AND ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA(+)  = TITULO_RECEBER.ID_ESPECIE_COBRANCA 
AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = TITULO_RECEBER.SEQUENCIAL_CONTA_CORRENTE 
AND BC.CODIGO_BANCO(+) = TITULO_RECEBER.BANCO_CORRESPONDENTE 
AND CCC.SEQUENCIAL_CONTA_CORRENTE(+) = TITULO_RECEBER.SEQ_CONTA_CORRESPONDENTE 
AND sequencial_titulo_receber = :sequencial )"_s);
    q->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"sequencial"_s).SetValue(t.FieldByName(u"chave"_s).Value());
    q->Open();
    if (!q->IsEmpty()) {
        // Empties the list under key 43, where the substitute statement below puts its row, so
        // that repeated refreshes do not pile up entries.
        LimpaClausulaIn(43);
        if (t.State() == db::dsBrowse) t.Edit();
        // the copied row is "saved" through this statement: the title itself is not written again
        upd.ModifySQL = QStringList{u"INSERT INTO nimbo.clausula_in(chave, numero) VALUES (43,1)"_s};
        // Copied by column name: a column the list's row does not have is skipped, and so are
        // calculated and read-only ones. The list's query may therefore have a different set of
        // columns than this statement.
        for (int i = 0; i < q->FieldCount(); ++i) {
            db::TField* f = t.FindField(q->Fields(i).FieldName());
            if (f && !f->Calculated() && !f->ReadOnly()) f->SetValue(q->Fields(i).Value());
        }
        // Applying and then committing the cache makes the copied values the row's stored state.
        // RegistroAlterado and OldValue then compare with what the database holds now, not with
        // what was read when the list was opened.
        t.ApplyUpdates();
        t.CommitUpdates();
    }
    if (t.State() == db::dsBrowse) t.Edit();
}

// Gets the title ready for the instruction dialog. Pending changes are saved first, as the
// instruction works on the stored title and the refresh afterwards would overwrite them. Under the
// wizard they are saved only when the caller insists.
void TF_Titulo_Receber_Novo_Detalhe::PreparaInstrucao(bool gravaTitulo)
{
    db::TQuery& t = Titulo();
    if (Editando()) {
        if (gravaTitulo || (!ModoDevolucao() && RegistroAlterado(&t))) Grava();
        // A save can leave the row in browse, while the rest of the dialog expects to write to it,
        // so it is put back into edit.
        if (t.State() == db::dsBrowse) t.Edit();
    }
    TF_Titulo_Receber_Novo_Detalhe_Instrucao* d = F_Titulo_Receber_Novo_Detalhe_Instrucao;
    d->Q_Titulo_Receber = &t;
    // Set before each use of the dialog. Once an instruction is committed, the title's new values
    // are read into the row on screen.
    d->OnCommit = [this](bool) { AtualizaTituloReceber(); };
}

void TF_Titulo_Receber_Novo_Detalhe::ReabreInstrucoes()
{
    // An instruction refused inside its transaction (its rules, or the title read again) was rolled
    // back but is still in the cache: the tab shows what the database holds, on the same instruction.
    const QVariant atual = Q_Instrucao->IsEmpty()
                               ? QVariant()
                               : Q_Instrucao->FieldByName(u"SEQUENCIAL_INSTRUCAO_RECEBER"_s).Value();
    // The row being typed is cancelled first, then the cached changes, and only then is the query
    // closed. The new opening takes the title's key from BeforeOpen. The remembered key is null
    // for an empty list, and an instruction that was deleted is simply not found again.
    if (Q_Instrucao->State() == db::dsEdit || Q_Instrucao->State() == db::dsInsert) Q_Instrucao->Cancel();
    if (Q_Instrucao->UpdatesPending()) Q_Instrucao->CancelUpdates();
    Q_Instrucao->Close();
    Q_Instrucao->Open();
    if (!atual.isNull()) Q_Instrucao->Locate(u"SEQUENCIAL_INSTRUCAO_RECEBER"_s, atual);
}

// The test of the button keeps the rule when the handler is called by another route than a click.
// The title is saved only if it was changed, the dialog adds the instruction, and the locks are
// worked out again because the new instruction may take over the discount or the local company.
void TF_Titulo_Receber_Novo_Detalhe::b_add_instrucaoClick(QObject*)
{
    if (!b_add_instrucao->isEnabled() || !F_Titulo_Receber_Novo_Detalhe_Instrucao) return;
    PreparaInstrucao(false);
    F_Titulo_Receber_Novo_Detalhe_Instrucao->NovoRegistro(*Q_Instrucao);
    ReabreInstrucoes();
    // an instruction that took the whole value away makes the list search again on closing
    if (!Campo(u"valor_atualizado"_s).IsNull() && Campo(u"valor_atualizado"_s).AsFloat() == 0)
        gerou_abatimento_integral = 1;
    TravasInstrucao();
    if (Titulo().State() == db::dsBrowse) Titulo().Edit();
}

// Unlike adding and deleting, this saves a title in edit whether or not it was changed. An empty
// instruction list leaves nothing to modify and ends the handler before the title is touched.
void TF_Titulo_Receber_Novo_Detalhe::b_mod_InstrucaoClick(QObject*)
{
    if (!b_mod_Instrucao->isEnabled() || Q_Instrucao->IsEmpty() || !F_Titulo_Receber_Novo_Detalhe_Instrucao)
        return;
    PreparaInstrucao(true);
    F_Titulo_Receber_Novo_Detalhe_Instrucao->AlteraRegistro(*Q_Instrucao);
    ReabreInstrucoes();
    if (Titulo().State() == db::dsBrowse) Titulo().Edit();
}

// Two rights are needed: the employee's general right to delete instructions and the right to this
// particular kind. Both are checked before the title is saved, so a refused user causes no write.
void TF_Titulo_Receber_Novo_Detalhe::b_del_instrucaoClick(QObject*)
{
    if (!b_del_instrucao->isEnabled() || Q_Instrucao->IsEmpty() || !F_Titulo_Receber_Novo_Detalhe_Instrucao)
        return;
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT PERMITE_EXCLUIR_INSTRUCOES, 
NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(:CODIGO_INSTRUCAO_COBRANCA) PERMISSAO_USUARIO 
FROM NIMBO_RH.FUNCIONARIO 
WHERE USERNAME = TRIM(USER) )"_s);
    q->ParamByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"CODIGO_INSTRUCAO_COBRANCA"_s)
        .SetValue(Q_Instrucao->FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).Value());
    q->Open();
    // A database user without an employee row is treated like one without the right.
    if (q->IsEmpty() || q->FieldByName(u"PERMITE_EXCLUIR_INSTRUCOES"_s).AsInteger() == 0) {
        MessageDlg(u"Usuário não possui permissão para excluir a Instrução !"_s, mtInformation, {mbOK});
        return;
    }
    if (q->FieldByName(u"PERMISSAO_USUARIO"_s).AsInteger() == 0) {
        MessageDlg(u"Operação não permitida! Usuário: \""_s + UsuarioBanco() +
                       u"\", não tem permissão na instrução de cobrança.  Por favor, verifique!"_s,
                   mtInformation, {mbOK});
        return;
    }
    PreparaInstrucao(false);
    F_Titulo_Receber_Novo_Detalhe_Instrucao->ExcluiRegistro(*Q_Instrucao);
    ReabreInstrucoes();
    TravasInstrucao();
    if (Titulo().State() == db::dsBrowse) Titulo().Edit();
}

// Shows the full observation, since the grid displays just its first 250 characters. Instructions
// without one open nothing.
void TF_Titulo_Receber_Novo_Detalhe::DBGrid2DblClick(QObject*)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty() ||
        Q_Instrucao->FieldByName(u"OBSERVACAO"_s).AsString().isEmpty())
        return;
    auto* f = Create<TF_Titulo_Receber_Novo_Observacao_Instrucao>(this);
    // Frees the window on leaving the handler, also when binding or showing it raises.
    struct Libera
    {
        TF_Titulo_Receber_Novo_Observacao_Instrucao* f;
        ~Libera() { f->Free(); }
    } libera{f};
    f->SetDataSource(DSQ_Instrucao_Titulo);
    f->DBMemo1->SetReadOnly(true);
    f->ShowModal();
}

// Sets the buttons for the current instruction. One that has gone out in a remittance or come back
// in a return has already been exchanged with the bank and can no longer be deleted: with
// remittance 15 the button is closed, with both numbers null it is open.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterScroll(db::TDataSet& d)
{
    const bool consulta = lista_.SomenteConsulta();
    const bool atual = d.Active() && !d.IsEmpty();
    const bool livre = atual && d.FieldByName(u"sequencial_retorno"_s).IsNull() &&
                       d.FieldByName(u"numero_remessa"_s).IsNull();
    b_del_instrucao->SetEnabled(livre && !consulta);
    // The menu entries follow the buttons, and the pointers are tested because the entries may not
    // have been created when the first opening runs this rule.
    if (Exclui2) Exclui2->setEnabled(b_del_instrucao->isEnabled());
    if (Adiciona2) Adiciona2->setEnabled(b_add_instrucao->isEnabled());
    bool modifica = atual;
    // an approved instruction that needed approval stays as it was approved
    if (atual && BuscaConfiguracao(u"aprovacao_pagamento"_s).toInt() != 0 &&
        d.FieldByName(u"NECESSITA_APROVACAO"_s).AsInteger() == 1 &&
        d.FieldByName(u"SITUACAO_APROVACAO"_s).AsString() == u"A"_s)
        modifica = false;
    b_mod_Instrucao->SetEnabled(modifica);
}

// Fills what the user does not type. One reading of the server's clock serves both dates, so they
// are equal for a new instruction. USUARIO holds the numeric user code, while USERNAME is the text
// the grid shows.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterInsert(db::TDataSet& d)
{
    const QDateTime agora = DataHoraServidor();
    d.FieldByName(u"sequencial_instrucao_receber"_s)
        .SetAsFloat(ProximaSequencia(u"nimbo_fin.sq_instrucao_titulo"_s));
    d.FieldByName(u"sequencial_titulo_receber"_s).SetValue(Campo(u"CHAVE"_s).Value());
    d.FieldByName(u"usuario"_s).SetAsFloat(double(CodigoUsuarioBanco()));
    d.FieldByName(u"username"_s).SetAsString(UsuarioBanco());
    d.FieldByName(u"data"_s).SetAsDateTime(agora);
    d.FieldByName(u"data_criacao"_s).SetAsDateTime(agora);
}

// Refuses an incomplete or forbidden instruction before it enters the cache. The checks go from
// the missing code to the complement, since the later ones need a known kind; each refusal aborts,
// which keeps the row in edit for correction.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforePost(db::TDataSet& d)
{
    TF_Titulo_Receber_Novo_Detalhe_Instrucao* dialogo = F_Titulo_Receber_Novo_Detalhe_Instrucao;
    if (d.FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).IsNull()) {
        MessageDlg(u"É necessário informar uma instrução de cobrança! Por Favor verifique! ."_s, mtError,
                   {mbOK});
        if (dialogo && dialogo->DBEdit1->CanFocus()) dialogo->DBEdit1->SetFocus();
        Abort();
    }
    auto q = NovaConsulta({});
    q->SetSQLText(uR"( SELECT ic.campo_modificacao, 
ic.descricao, 
nimbo_fin.pkg_instrucao_cobranca.permissao_usuario(ic.codigo_instrucao_cobranca) permissao_usuario 
FROM nimbo_fin.instrucao_cobranca ic 
WHERE ic.codigo_instrucao_cobranca = :codigo_instrucao_cobranca )"_s);
    q->ParamByName(u"codigo_instrucao_cobranca"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"codigo_instrucao_cobranca"_s)
        .SetValue(d.FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).Value());
    q->Open();
    if (!q->IsEmpty()) {
        if (q->FieldByName(u"permissao_usuario"_s).AsInteger() == 0) {
            MessageDlg(u"Operação não permitida! Usuário: \""_s + UsuarioBanco() +
                           u"\", não tem permissão na instrução de cobrança: \""_s +
                           q->FieldByName(u"descricao"_s).AsString() + u"\".  Por favor, verifique"_s,
                       mtInformation, {mbOK});
            Abort();
        }
        if (q->FieldByName(u"campo_modificacao"_s).AsString() == u"I"_s) {
            Application->MessageBox(
                u"ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser cadastrada a "
                u"partir do programa específico para inclusão de instruções -> \"Cadastro de Instruções\""_s,
                u".:: Atenção ::."_s, MB_ICONINFORMATION);
            Abort();
        }
    }
    // The shortened text is computed by the select, so it would stay old or empty for a row posted
    // here until the next opening. Copying it keeps the grid in step.
    d.FieldByName(u"OBSERVACAO_MOSTRAR"_s).SetValue(d.FieldByName(u"OBSERVACAO"_s).Value());
    if (!d.FieldByName(u"ID_BOLETIM_OCORRENCIA_DEV"_s).IsNull()) {
        MessageDlg(u"Esta instrução foi gerada através da uma devolução financeira, utilize este programa "
                   u"(Devolução Financeira) para efetuar a manutenção da instrução."_s,
                   mtError, {mbOK});
        Abort();
    }
    // Whether a complement is needed is read from the dialog: its editor can take the focus only
    // for kinds that use one. An instruction posted without that editor open is not checked.
    if (dialogo && dialogo->DBEdit2->CanFocus() && d.FieldByName(u"COMPLEMENTO"_s).AsString().isEmpty()) {
        MessageDlg(u"É necessário preencher o complemento para esta instrução! Por Favor verifique! ."_s,
                   mtError, {mbOK});
        Abort();
    }
}

// Instructions that update the title are undone in reverse order, because each one builds on the
// values the previous one left. With one created at 10:00 and another at 11:00, deleting the first
// is refused until the second is gone. Kinds that do not update the title are free of this order.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforeDelete(db::TDataSet& d)
{
    const QVariant codigo = d.FieldByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).Value();
    const QVariant atualiza = BuscaCampo(u"nimbo_fin.instrucao_cobranca"_s, u"atualiza_titulo"_s,
                                         u"codigo_instrucao_cobranca"_s, QString(), codigo);
    if (atualiza.toInt() == 1) {
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT /*PRG #4050*/ MAX(data_criacao) ult_data_criacao 
  FROM nimbo_fin.instrucao_titulo it, nimbo_fin.instrucao_cobranca ic
 WHERE it.codigo_instrucao_cobranca = ic.codigo_instrucao_cobranca
   AND ic.atualiza_titulo = 1
   AND it.sequencial_titulo_receber = :sequencial_titulo_receber)"_s);
        q->ParamByName(u"sequencial_titulo_receber"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"sequencial_titulo_receber"_s)
            .SetValue(d.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).Value());
        q->Open();
        const db::TField& ultima = q->Fields(0);
        if (!ultima.IsNull() && ultima.AsDateTime() != d.FieldByName(u"DATA_CRIACAO"_s).AsDateTime()) {
            MessageDlg(
                u"Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
                u"titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada "
                u"deverá ser a primeira a ser excluída."_s,
                mtError, {mbOK});
            Abort();
        }
    }
    // An instruction made by a financial return belongs to that process and has to be handled
    // there, so it is refused here even if the order would allow its deletion.
    if (!d.FieldByName(u"ID_BOLETIM_OCORRENCIA_DEV"_s).IsNull()) {
        MessageDlg(u"Esta instrução foi gerada através da uma devolução financeira, utilize este programa "
                   u"(Devolução Financeira) para efetuar a manutenção da instrução."_s,
                   mtError, {mbOK});
        Abort();
    }
}

namespace {

// Switches read-only and colour together and leaves the enabled state alone, so a closed field can
// still be entered and copied from. It is a template because the code editors and the date editors
// are different classes with the same two methods.
template <class E> void Editavel(E* e, bool editavel)
{
    e->SetReadOnly(!editavel);
    e->SetColor(editavel ? clWindow : clBtnFace);
}

} // namespace

// With data replication in use the title's company may not be changed by hand. The rule is run
// after others that may have opened the field, so that it has the last word.
void TF_Titulo_Receber_Novo_Detalhe::RegraReplicacao()
{
    const bool replica = BuscaConfiguracao(u"utiliza_replicacao_dados"_s).toInt() == 1;
    Editavel(DBEdit30, !replica);
    b_empresa->SetEnabled(!replica);
}

// Opens or closes the main fields as a group. Closing is not the exact opposite of opening: the
// bank stays editable for a closed title, and the charges are closed only under the company
// parameters tested further down.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaCampos(bool abertos)
{
    if (abertos) {
        for (TSpeedButton* b : {b_banco, b_Especie_Cobranca, b_empresa, B_Especie, b_representante, b_empenho,
                                b_indice, b_objeto_custo})
            b->SetEnabled(true);
        // When the title comes from the supplier-advance detail, its client is given by the
        // advance, so the client stays closed while everything else is opened.
        const bool adiantamento = lista_.DoAdiantamentoFornecedor();
        Editavel(DBEdit2, !adiantamento);
        b_cliente->SetEnabled(!adiantamento);
        for (TDBEdit* e : {DBEdit8, DBEdit27, DBEdit5, DBEdit6, DBEdit7, DBEdit9, DBEdit30, DBEdit12, DBEdit1,
                           DBEdit16, DBEdit3, DBEdit15, DBEdit4, DBEdit13}) {
            e->SetEnabled(true);
            Editavel(e, true);
        }
        for (TAdrockDBDateTimeEdit* d : {AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit2, AdrockDBDateTimeEdit3})
            Editavel(d, true);
        return;
    }
    for (TDBEdit* e : {DBEdit1, DBEdit16, DBEdit2, DBEdit3, DBEdit15, DBEdit4})
        Editavel(e, false);
    // Billed titles may still be moved to another bank, so this field is explicitly left open
    // while the ones around it are closed.
    Editavel(DBEdit27, true);
    DBEdit13->SetEnabled(false);
    DBEdit13->SetColor(clBtnFace);
    for (TAdrockDBDateTimeEdit* d : {AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit2, AdrockDBDateTimeEdit3})
        Editavel(d, false);
    for (TSpeedButton* b : {b_representante, b_cliente, b_empenho, b_indice, b_objeto_custo})
        b->SetEnabled(false);
    RegraReplicacao();
    // Interest and charge species are closed only for companies whose parameters hold a charge
    // species of 0. For other companies, or while the parameters are not loaded, they keep their
    // present state.
    if (!Q_Parametros->Active() || Q_Parametros->IsEmpty() ||
        Q_Parametros->FieldByName(u"CODIGO_ESPECIE_COBRANCA"_s).AsFloat() != 0)
        return;
    Editavel(DBEdit6, false);
    Editavel(DBEdit8, false);
    // a billing title brought in by the integration may still take its client, agent and charges
    if (Campo(u"ORIGEM"_s).AsString() == u"F"_s && !Campo(u"Data_Integracao"_s).IsNull() &&
        !Campo(u"Numero_Recno_Dataflex"_s).AsString().isEmpty()) {
        for (TDBEdit* e : {DBEdit2, DBEdit16, DBEdit8, DBEdit6})
            Editavel(e, true);
        for (TSpeedButton* b : {b_cliente, b_representante, b_Especie_Cobranca})
            b->SetEnabled(true);
    }
}

// Colours the approval panel by the title's status: yellow with black text for "N", green for "A",
// red with a different caption for "R", and blue for the rest. An empty status counts as "P". The
// caption and font colours are set first, so that a previous status leaves nothing behind.
void TF_Titulo_Receber_Novo_Detalhe::PintaSituacaoAprovacao()
{
    QString situacao = Campo(u"SITUACAO_APROVACAO"_s).AsString();
    if (situacao.isEmpty()) situacao = u"P"_s;
    Label36->SetCaption(u"Aprovação"_s);
    Label36->SetFontColor(clWhite);
    DBText_DESCRICAO_SITUACAO->SetFontColor(clWhite);
    if (situacao == u"N"_s) {
        Label36->SetFontColor(clBlack);
        DBText_DESCRICAO_SITUACAO->SetFontColor(clBlack);
        pnlSituacaoAprovacao->SetColor(clYellow);
    } else if (situacao == u"A"_s)
        pnlSituacaoAprovacao->SetColor(QColor(0, 158, 15));
    else if (situacao == u"R"_s) {
        Label36->SetCaption(u"Reprovação"_s);
        pnlSituacaoAprovacao->SetColor(clRed);
    } else
        pnlSituacaoAprovacao->SetColor(QColor(43, 120, 228));
}

// Shows the approval button and panel only for manual titles of origin "Diversos" in companies
// that require approval. The caption is more than a label: B_EnviarAprovacaoClick reads it to
// decide whether to send or to take back.
void TF_Titulo_Receber_Novo_Detalhe::RegraBotaoAprovacao()
{
    // Nothing is decided while the form is not on screen, for instance when the dialog is loaded
    // just to produce slips.
    if (!isVisible()) return;
    const bool exige = Q_Parametros->Active() && !Q_Parametros->IsEmpty() &&
                       Q_Parametros->FieldByName(u"OBRIG_APROV_RECEBER_MANUAIS"_s).AsInteger() == 1;
    const bool mostra = exige && Campo(u"MANUAL"_s).AsInteger() == 1 && AdrockDBRadioGroup1->ItemIndex() == 0;
    B_EnviarAprovacao->SetVisible(mostra);
    pnlSituacaoAprovacao->SetVisible(mostra);
    if (!mostra) return;
    B_EnviarAprovacao->SetEnabled(true);
    PintaSituacaoAprovacao();
    const QString situacao = Campo(u"SITUACAO_APROVACAO"_s).AsString();
    const bool pendente = situacao.isEmpty() || situacao == u"P"_s;
    B_EnviarAprovacao->SetCaption(pendente ? u"Enviar Aprovação"_s : u"Retornar Edição"_s);
    B_EnviarAprovacao->SetHint(pendente ? u"Enviar Título para Aprovação"_s
                                        : u"Retornar Enviar Título Edição"_s);
}

// Decides which fields can be changed, rule by rule, from the origin down to the approval status.
// Rules further down override earlier ones, so moving a block changes the outcome. It needs the
// parameters, the receipts and vRessarcimento, which FormShow reads before calling it.
void TF_Titulo_Receber_Novo_Detalhe::AplicaEditabilidade()
{
    db::TQuery& t = Titulo();
    const bool inserindo = t.State() == db::dsInsert;
    const bool consulta = lista_.SomenteConsulta();
    const QString origem = Campo(u"ORIGEM"_s).AsString();
    // A new title is open. A stored one depends on its origin: "F" and "M" come from other
    // processes and are closed, "P" is open except for its client, and the others go by the user's
    // own right to alter titles.
    if (inserindo)
        HabilitaCampos(true);
    else if (!consulta) {
        if (origem == u"F"_s || origem == u"M"_s)
            HabilitaCampos(false);
        else if (origem == u"P"_s) {
            for (TDBEdit* e :
                 {DBEdit12, DBEdit1, DBEdit16, DBEdit3, DBEdit15, DBEdit13, DBEdit4, DBEdit6, DBEdit8})
                Editavel(e, true);
            DBEdit13->SetEnabled(true);
            Editavel(DBEdit2, false);
            b_cliente->SetEnabled(false);
            for (TAdrockDBDateTimeEdit* d :
                 {AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit2, AdrockDBDateTimeEdit3})
                Editavel(d, true);
            for (TSpeedButton* b :
                 {B_Especie, b_Especie_Cobranca, b_representante, b_empenho, b_indice, b_objeto_custo})
                b->SetEnabled(true);
            RegraReplicacao();
        } else {
            // The right is stored as text and only "1" grants it. A user without an employee row
            // gets an empty text and therefore no right.
            const bool pode = BuscaCampo(u"nimbo_rh.funcionario"_s, u"alterar_titulo"_s, u"username"_s,
                                         QString(), UsuarioBanco())
                                  .toString() == u"1"_s;
            if (pode) Editavel(DBEdit12, true);
            for (TDBEdit* e :
                 {DBEdit1, DBEdit16, DBEdit2, DBEdit3, DBEdit15, DBEdit13, DBEdit4, DBEdit6, DBEdit8})
                Editavel(e, pode);
            DBEdit13->SetEnabled(true);
            for (TAdrockDBDateTimeEdit* d :
                 {AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit2, AdrockDBDateTimeEdit3})
                Editavel(d, pode);
            for (TSpeedButton* b :
                 {b_Especie_Cobranca, b_representante, b_cliente, b_empenho, b_indice, b_objeto_custo})
                b->SetEnabled(pode);
            if (pode) B_Especie->SetEnabled(true);
            RegraReplicacao();
        }
    }
    // For "Diversos" with a charge species of type "CO" the bank is dictated by the species, so it
    // is closed. A title that already works through a correspondent bank is the exception and
    // keeps its bank open.
    if (origem == u"D"_s && !Campo(u"ID_ESPECIE_COBRANCA"_s).IsNull()) {
        const QString tipo = BuscaCampo(u"NIMBO_FIN.ESPECIE_COBRANCA"_s, u"tipo"_s, u"id_especie_cobranca"_s,
                                        QString(), Campo(u"ID_ESPECIE_COBRANCA"_s).Value())
                                 .toString();
        if (tipo == u"CO"_s && Campo(u"banco_correspondente"_s).IsNull()) {
            DBEdit27->SetEnabled(false);
            DBEdit27->SetColor(clBtnFace);
            b_banco->SetEnabled(false);
        } else if (!consulta) {
            DBEdit27->SetEnabled(true);
            DBEdit27->SetColor(clWindow);
            b_banco->SetEnabled(true);
        }
    }
    // Once something has been received, the currency may no longer change, since the receipts were
    // recorded in it. The test of the button limits this to titles whose currency the rules above
    // had opened.
    if (b_indice->Enabled()) {
        const bool baixado = Q_Baixa->Active() && !Q_Baixa->IsEmpty();
        if (baixado) {
            DBEdit13->SetEnabled(false);
            DBEdit13->SetColor(clBtnFace);
            b_indice->SetEnabled(false);
        } else if (!consulta) {
            DBEdit13->SetEnabled(true);
            DBEdit13->SetColor(clWindow);
        }
    }
    // the rules apply in order, a later one over an earlier: the lock of an advance's
    // reimbursement stands over the origin's and the user's rights
    if (vRessarcimento && t.State() == db::dsEdit) {
        DBEdit2->SetReadOnly(true);
        DBEdit2->SetColor(clMenu);
        b_cliente->SetEnabled(false);
    }
    if (BuscaConfiguracao(u"CALCULO_FATURAMENTO"_s).toString() == u"METODO_C"_s && !inserindo) {
        auto q = NovaConsulta({});
        q->SetSQLText(uR"(SELECT /*PRG #4050*/ numero_recno_dataflex, data_integracao, origem
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :sequencial)"_s);
        q->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"sequencial"_s).SetValue(Campo(u"CHAVE"_s).Value());
        q->Open();
        // a title brought in by the integration may still take a number
        if (!q->IsEmpty() && !consulta &&
            (!q->Fields(0).AsString().isEmpty() ||
             (!q->Fields(1).IsNull() && q->Fields(2).AsString() == u"F"_s))) {
            DBEdit1->SetEnabled(true);
            Editavel(DBEdit1, true);
        }
    }
    if (AdrockDBRadioGroup1->ItemIndex() == 0) RegraEmitente();
    // The origin can be chosen only while inserting, and then only between the first two items.
    // The loop ends when Buttons returns null, so it also covers the optional item without knowing
    // how many there are.
    const bool escolhe = inserindo && origem != u"F"_s;
    for (int i = 0; QAbstractButton* b = AdrockDBRadioGroup1->Buttons(i); ++i)
        b->setEnabled(escolhe && (i == 0 || i == 1));
    // Placed after the origin's rules, which may have opened the discount or the local company, so
    // that an instruction's lock on them prevails.
    TravasInstrucao();
    // A title tied to a romaneio takes its client and companies from there, so these are closed
    // together with the origin, whatever was opened above.
    if (Campo(u"SEQUENCIAL_ROMANEIO"_s).AsFloat() != 0) {
        AdrockDBRadioGroup1->SetEnabled(false);
        DBEdit2->SetEnabled(false);
        DBEdit2->SetColor(clBtnFace);
        b_cliente->SetEnabled(false);
        DBEdit11->SetEnabled(false);
        b_Local->SetEnabled(false);
        DBEdit30->SetEnabled(false);
        b_empresa->SetEnabled(false);
    }
    // The issue date follows the list's rule alone. Both the enabled state and read-only are set,
    // since HabilitaCampos may have left the date open or closed.
    const bool emissao = lista_.habilitarDataEmissao(t);
    AdrockDBDateTimeEdit1->SetEnabled(emissao);
    Editavel(AdrockDBDateTimeEdit1, emissao);
    RegraBotaoAprovacao();
    const QString situacao = Campo(u"SITUACAO_APROVACAO"_s).AsString();
    // A manual title that has left the pending state is closed while it waits for approval or
    // after it was decided; it has to be returned to editing first. For the rest, the billing
    // restrictions are the last rule.
    if (Campo(u"MANUAL"_s).AsInteger() == 1 && origem == u"D"_s && !situacao.isEmpty() && situacao != u"P"_s)
        HabilitaCampos(false);
    else
        RegraParametrosCobranca();
}

// Sends the title for approval or takes it back to editing. The new status is written straight to
// the table and then repeated in the cached row, so the screen agrees with the database without
// the title being read again.
void TF_Titulo_Receber_Novo_Detalhe::B_EnviarAprovacaoClick(QObject*)
{
    db::TQuery& t = Titulo();
    if (Editando()) {
        // Changes still pending are saved first, so that what is approved is what the user sees. A
        // refused save raises here and the status stays as it was.
        if (!ModoDevolucao() && RegistroAlterado(&t)) Grava();
        if (t.State() == db::dsBrowse) t.Edit();
    }
    if (!Campo(u"DATA_BAIXA"_s).IsNull()) {
        MessageDlg(u"Operação não permitida! O Título já foi baixado."_s, mtError, {mbOK});
        return;
    }
    const QString situacao = Campo(u"SITUACAO_APROVACAO"_s).AsString();
    // A request that is still waiting cannot be taken back from here; a title already approved or
    // rejected can, after the user confirms.
    if (situacao == u"N"_s) {
        MessageDlg(
            u"Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo processo "
            u"de Aprovação para Reabrir e realizar novas alterações!."_s,
            mtError, {mbOK});
        return;
    }
    // The caption set by RegraBotaoAprovacao decides the direction. For an approved title it reads
    // "Retornar Edição", so envia is false and the status goes back to "P". Changing the wording
    // in one place only would turn sending into taking back.
    const bool envia = B_EnviarAprovacao->Caption() == u"Enviar Aprovação"_s;
    const QString pergunta =
        situacao == u"A"_s ? u"Título a Receber já Aprovado! Deseja Deseja remover a aprovação?"_s
                           : u"Deseja "_s + (envia ? u"Enviar para Aprovação"_s : u"Retornar para Edição"_s) +
                                 u" o Título à Receber?"_s;
    if (MessageDlg(pergunta, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    try {
        const QVariant chave = Campo(u"CHAVE"_s).Value();
        auto q = NovaConsulta({});
        // The block contains its own COMMIT, so the status is final as soon as it has run; a
        // failure in the steps after it does not undo it. Date and user of the approval are
        // emptied in both directions, because an earlier decision no longer holds.
        q->SetSQLText(uR"(BEGIN 
UPDATE NIMBO_FIN.TITULO_RECEBER T 
SET T.SITUACAO_APROVACAO = :SITUACAO_APROVACAO, 
T.DATA_APROVACAO = :DATA_APROVACAO, 
T.USUARIO_APROVACAO = :USUARIO_APROVACAO 
WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER; 
COMMIT; 
END; )"_s);
        q->ParamByName(u"SITUACAO_APROVACAO"_s).SetAsString(envia ? u"N"_s : u"P"_s);
        q->ParamByName(u"DATA_APROVACAO"_s).SetDataType(db::ftDateTime);
        q->ParamByName(u"DATA_APROVACAO"_s).Clear();
        q->ParamByName(u"USUARIO_APROVACAO"_s).SetDataType(db::ftString);
        q->ParamByName(u"USUARIO_APROVACAO"_s).Clear();
        q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetValue(chave);
        q->ExecSQL();
        // The report is stored when sending only, after the status is committed. An error while
        // producing it is shown by the handler below, and the caption and row on screen then still
        // carry the old status.
        if (envia) lista_.GeraRelatorio(chave.toDouble(), DataHoraServidor().date(), 1);
        B_EnviarAprovacao->SetCaption(envia ? u"Retornar Edição"_s : u"Enviar Aprovação"_s);
        B_EnviarAprovacao->SetHint(envia ? u"Retornar Enviar Título Edição"_s
                                         : u"Enviar Título para Aprovação"_s);
        if (t.State() == db::dsBrowse) t.Edit();
        // Repeats in the cached row what the update above wrote, including the description and the
        // emptied approver, as these columns are shown on screen. PintaSituacaoAprovacao then
        // reads the new status from the row.
        Campo(u"SITUACAO_APROVACAO"_s).SetAsString(envia ? u"N"_s : u"P"_s);
        Campo(u"DESCRICAO_SITUACAO_APROVACAO"_s)
            .SetAsString(envia ? u"Aguardando Aprovação"_s : u"Pendente"_s);
        Campo(u"USUARIO_APROVA"_s).Clear();
        Campo(u"DATA_APROVA"_s).Clear();
        Campo(u"SITUACAO_APROVA"_s).SetAsString(envia ? u"N"_s : u"P"_s);
        PintaSituacaoAprovacao();
        // A sent title is closed to editing at once and one that was taken back is opened, without
        // waiting for the next showing.
        HabilitaCampos(!envia);
    } catch (const EAbort&) {
        // A silent abort passes through without a message; the handler below is for real errors,
        // whose text is shown to the user.
        throw;
    } catch (const std::exception& e) {
        MessageDlg(u"Falha ao enviar o Título à Receber para Aprovação. Erro: "_s +
                       QString::fromUtf8(e.what()),
                   mtError, {mbOK});
    }
}
