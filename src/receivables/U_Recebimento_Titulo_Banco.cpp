/*
 * Settles the selected titles through one bank movement. FormShow loads the defaults and
 * permissions of the settlement type; leaving the account or history field then resolves the code
 * typed and fills what depends on it. The account's key is kept in seq_conta, which the duplicate
 * check and the saving both read, so the account must be validated before either runs. Confirming
 * validates, totals the net amounts in the working rows, writes the movement and, for a new one,
 * turns the working rows into receipts inside the same transaction. The working and movement
 * datasets belong to the screen passed in as tela, so what is changed here is changed there.
 */
#include "src/receivables/U_Recebimento_Titulo_Banco.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/RecebimentoTituloComum.h"
#include "src/receivables/U_Recebimento_Titulo_Banco_Detalhe.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Recebimento_Titulo_Banco* F_Recebimento_Titulo_Banco = nullptr;

TF_Recebimento_Titulo_Banco::TF_Recebimento_Titulo_Banco(TComponent* owner, TRecebimentoTituloTela& tela)
    : TFilter(owner), tela_(tela)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_Recebimento_Titulo_Banco::FormCreate)
        .OnShow(&TF_Recebimento_Titulo_Banco::FormShow)
        .OnClose(&TF_Recebimento_Titulo_Banco::FormClose);
}

// Label1, Edit3 and b_conta are not made by the rows below, so LinhasConta has to run before the
// focus and search-button wiring at the end dereferences them.
void TF_Recebimento_Titulo_Banco::build()
{
    setObjectName(u"F_Recebimento_Titulo_Banco"_s);
    SetCaption(u"Recebimento Título"_s);
    Position = poScreenCenter;
    BorderIcons = 0;
    using C = TF_Recebimento_Titulo_Banco;
    // Takes the member pointer by reference so that the label made is stored in the form. The
    // width of 80 matches the one given to LinhasConta, which keeps the captions in one column.
    auto rotulo = [](TLabel*& l, const QString& nome, const QString& texto) {
        return ui::Make(l, nome, texto).Width(80);
    };
    ui::Lay(ClientArea,
            ui::Column({10, 8, 10, 10}, 6,
                       {
                           GrupoTitulos(*this, u"Títulos Selecionados"_s, u"Bruto"_s, &tela_.FonteTrabalho()),
                           LinhasConta(*this, u"&Conta"_s, 80),
                           ui::Row({0, 0, 0, 0}, 8,
                                   {
                                       rotulo(Label4, u"Label4"_s, u"&Histórico"_s),
                                       UI_MAKE(Edit5).Width(110).OnExit(&C::Edit5Exit),
                                       UI_MAKE(b_historico, u"..."_s)
                                           .Hint(u"Pesquisar os históricos bancários (F3)"_s)
                                           .OnClick(&C::b_historicoClick),
                                       UI_MAKE(Label_Historico).MinWidth(300),
                                       ui::Stretch(),
                                   }),
                           ui::Row({0, 0, 0, 0}, 8,
                                   {
                                       rotulo(Label5, u"Label5"_s, u"&Espécie"_s),
                                       UI_MAKE(Edit6).Width(60),
                                       UI_MAKE(b_especie, u"..."_s)
                                           .Hint(u"Pesquisar as espécies de movimento (F3)"_s)
                                           .OnClick(&C::b_especieClick),
                                       UI_MAKE(Label6, u"&Documento"_s),
                                       UI_MAKE(Edit7).Width(140).OnExit(&C::Edit7Exit),
                                       UI_MAKE(Label7, u"D&ata"_s),
                                       UI_MAKE(DateEdit1).Width(110),
                                       ui::Stretch(),
                                   }),
                           ui::Row({0, 0, 0, 0}, 8,
                                   {
                                       rotulo(Label8, u"Label8"_s, u"Total"_s),
                                       UI_MAKE(Label9, u"0,00"_s).MinWidth(120),
                                       UI_MAKE(Label14),
                                       ui::Stretch(),
                                   }),
                       }));
    resize(720, 460);
    Label1->SetFocusControl(Edit3);
    Label4->SetFocusControl(Edit5);
    Label5->SetFocusControl(Edit6);
    Label6->SetFocusControl(Edit7);
    Label7->SetFocusControl(DateEdit1);
    Label9->SetFontBold(true);
    Edit3->SearchButton = b_conta;
    Edit5->SearchButton = b_historico;
    Edit6->SearchButton = b_especie;
    MenuTitulos(*this, u"&Modifica"_s, u"&Exclui"_s);
    UI_MENU(PopupMenu2, this, {UI_MENU_ENTRY(Cancela1, u"&Cancela"_s, u"Esc"_s).Clicks(B_Cancela)});
    SetPopupMenu(PopupMenu2);
}

void TF_Recebimento_Titulo_Banco::FormCreate(QObject*)
{
    // The detail dialog is made once with the form and reused by b_modificaClick and
    // b_excluiClick, which use detalhe_ without testing it for null.
    detalhe_ = F_Recebimento_Titulo_Banco_Detalhe = Create<TF_Recebimento_Titulo_Banco_Detalhe>(this, tela_);
}

// Runs at each showing, so operacao must be set before the form is shown: it decides here which
// fields are open.
void TF_Recebimento_Titulo_Banco::FormShow(QObject*)
{
    // Both settings are read again at each showing and stay fixed until the next one, so the check
    // in DocumentoLivre and the choice of key in Grava follow the same setting.
    documentoSequencial_ = BuscaConfiguracao(u"gera_doc_sequencial_bancario"_s).toInt() == 1;
    empresaLocal_ = BuscaConfiguracao(u"utiliza_empresa_local"_s).toInt() == 1;
    if (documentoSequencial_) {
        // The number is drawn here, not at saving, so that the user sees it as the document
        // number. Grava then uses this same value as the movement's key. Rounding to a 64-bit
        // integer keeps the text free of decimals and exponents: 1234567.0 shows as 1234567.
        seq_movimento_bancario = ProximaSequencia(u"nimbo_fin.sq_movimento_bancario"_s);
        Edit7->SetText(QString::number(qint64(std::llround(seq_movimento_bancario))));
    }
    // For an existing movement the account, the species, the date and the deletion of titles are
    // locked. The search buttons for account and species combine this flag with the permissions
    // found further down.
    const bool novo = operacao == u"N"_s;
    for (QWidget* w : std::initializer_list<QWidget*>{Edit3, Edit6, DateEdit1, b_especie, b_exclui})
        w->setEnabled(novo);

    // The outer join keeps the row of a settlement type that has no default account. numero_conta
    // is then null, but both permissions and the default history are still read; an inner join
    // would return nothing and lock everything.
    auto q = NovaConsulta({u"select c.numero_conta, t.permite_alterar_conta, t.codigo_historico_bancario,"_s,
                           u"       t.permite_alterar_historico"_s,
                           u"  from nimbo_fin.tipo_baixa t, nimbo_fin.conta_corrente c"_s,
                           u" where c.sequencial_conta_corrente(+) = t.sequencial_conta_corrente"_s,
                           u"   and t.codigo_tipo_baixa = :codigo_tipo_baixa"_s});
    q->ParamByName(u"codigo_tipo_baixa"_s).SetAsFloat(tela_.TipoBaixa());
    q->Open();
    // With no row for the settlement type both permissions are false, so account and history end
    // up blank and read-only.
    const bool alteraConta = !q->IsEmpty() && q->Fields(1).AsInteger() != 0;
    const bool alteraHistorico = !q->IsEmpty() && q->Fields(3).AsInteger() != 0;
    Edit3->SetText(q->IsEmpty() ? QString() : q->Fields(0).AsString());
    Edit3->SetReadOnly(!alteraConta);
    Edit3->SetColor(alteraConta ? clWindow : clBtnFace);
    Edit5->SetText(q->IsEmpty() ? QString() : q->Fields(2).AsString());
    // Setting the text does not look the code up, so the exit handler is called directly. The null
    // sender makes it silent: an empty default history shows "-" with no message and no move of
    // focus.
    Edit5Exit(nullptr);
    Edit5->SetReadOnly(!alteraHistorico);
    Edit5->SetColor(alteraHistorico ? clWindow : clBtnFace);
    b_historico->SetEnabled(alteraHistorico);
    b_conta->SetEnabled(novo && alteraConta);
    // Resolves the default account without a message, filling seq_conta and the three labels. A
    // blank default is skipped, because the user has yet to type an account.
    if (!Edit3->Text().isEmpty()) ContaValida(false);
}

// seq_conta changes only on success. After false it still holds the previous account's key, so a
// caller must stop there and not use it.
bool TF_Recebimento_Titulo_Banco::ContaValida(bool avisa)
{
    const std::optional<double> conta = LeContaRecebimento(tela_, empresaLocal_, Edit3->Text().trimmed(),
                                                           Label_Conta, Label_Banco, Label_Agencia);
    if (!conta) {
        if (avisa) MessageDlg(u"Número de Conta Corrente Inválido !"_s, mtError, {mbOK});
        // Focus returns to the account even when no message was asked for.
        if (Edit3->CanFocus()) Edit3->SetFocus();
        return false;
    }
    seq_conta = *conta;
    return true;
}

// A non-null sender asks for the message. Abort then ends the event, so nothing that would follow
// the exit runs with an unresolved account.
void TF_Recebimento_Titulo_Banco::Edit3Exit(QObject* Sender)
{
    if (!ContaValida(Sender != nullptr)) Abort();
}

// Looks up the history typed and takes the species from it. An unknown code gives no message:
// description and species become blank and the species is locked, so B_OKClick later stops at its
// missing-data check.
void TF_Recebimento_Titulo_Banco::Edit5Exit(QObject* Sender)
{
    const QString codigo = Edit5->Text().trimmed();
    if (codigo.isEmpty()) {
        if (Sender) MessageDlg(u"Histórico Inexistente !"_s, mtError, {mbOK});
        Label_Historico->SetCaption(u"-"_s);
        if (Sender && Edit5->CanFocus()) Edit5->SetFocus();
        return;
    }
    auto q =
        NovaConsulta({u"select descricao, codigo_especie_movimento, permite_alterar_especie"_s,
                      u"  from nimbo_fin.historico_bancario where codigo_historico_bancario = :codigo"_s});
    q->ParamByName(u"codigo"_s).SetAsString(codigo);
    q->Open();
    Label_Historico->SetCaption(q->IsEmpty() ? QString() : q->Fields(0).AsString());
    // Each lookup replaces the species, so one picked by hand is lost if the history field is left
    // again. The history therefore has to be settled before the species.
    Edit6->SetText(q->IsEmpty() ? QString() : q->Fields(1).AsString());
    const bool alteraEspecie = !q->IsEmpty() && q->Fields(2).AsInteger() != 0;
    Edit6->SetReadOnly(!alteraEspecie);
    Edit6->SetColor(alteraEspecie ? clWindow : clBtnFace);
    // The species search needs both the history's permission and a new movement, the same
    // condition FormShow applies to the field itself.
    b_especie->SetEnabled(alteraEspecie && operacao == u"N"_s);
}

// When documents do not follow the sequence, repeated numbers are accepted and no query runs.
// Otherwise the query uses seq_conta, so ContaValida must have succeeded first.
bool TF_Recebimento_Titulo_Banco::DocumentoLivre()
{
    if (!documentoSequencial_) return true;
    // Grava stores the document exactly as typed, spaces included, so the stored columns are
    // trimmed as well as the typed values: a stored "123 " still collides with a typed "123".
    auto q = NovaConsulta(
        {u"select 1 from nimbo_fin.movimento_bancario"_s, u" where sequencial_conta_corrente = :conta"_s,
         u"   and trim(documento) = :documento"_s, u"   and trim(codigo_especie_movimento) = :especie"_s});
    q->ParamByName(u"conta"_s).SetAsFloat(seq_conta);
    q->ParamByName(u"documento"_s).SetAsString(Edit7->Text().trimmed());
    q->ParamByName(u"especie"_s).SetAsString(Edit6->Text().trimmed());
    q->Open();
    if (q->IsEmpty()) return true;
    MessageDlg(u"ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"_s, mtError,
               {mbOK});
    if (Edit7->CanFocus()) Edit7->SetFocus();
    return false;
}

void TF_Recebimento_Titulo_Banco::Edit7Exit(QObject*)
{
    if (!DocumentoLivre()) Abort();
}

// The query offers active accounts only, and of these just the ones the package function permits
// for this settlement type.
void TF_Recebimento_Titulo_Banco::b_contaClick(QObject*)
{
    Edit3->SetFocus();
    const QVariant v = PesquisaContaRecebimento(
        tela_, empresaLocal_, uR"(SELECT C.numero_conta "Conta", C.nome "Nome", A.nome "Agência"
  FROM nimbo_fin.conta_corrente C, nimbo_fin.agencia A
 WHERE A.sequencial_agencia = C.sequencial_agencia
   AND C.nome like :wordsearch
   AND C.Ativa = 'S'
   AND nimbo_fin.pkg_tipo_baixa.permissao_conta_corrente(:tipo, C.sequencial_conta_corrente) = 1)"_s);
    // A null result leaves the account as it was. Otherwise the exit handler is called by hand,
    // since setting the text alone would leave seq_conta and the labels on the former account.
    if (v.isNull()) return;
    Edit3->SetText(v.toString());
    Edit3Exit(b_conta);
}

void TF_Recebimento_Titulo_Banco::b_historicoClick(QObject*)
{
    Edit5->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(uR"(SELECT Descricao "Descrição", Codigo_Historico_Bancario "Código"
  FROM NIMBO_FIN.Historico_Bancario
 WHERE Descricao like :wordsearch)"_s);
    // The result column counts from 1: 2 is the code, which goes into Edit5, while the description
    // is only for choosing. The search form is shared, so each caller sets the query, the result
    // column and the word search before opening it.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    Edit5->SetText(v.toString());
    Edit5Exit(b_historico);
}

void TF_Recebimento_Titulo_Banco::b_especieClick(QObject*)
{
    Edit6->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(uR"(SELECT Codigo_Especie_Movimento "Espécie", tipo "Tipo"
  FROM NIMBO_FIN.Especie_Movimento
 WHERE tipo = 'C')"_s);
    F_PesquisaGlobal->ResultField = 1;
    // This query has no :wordsearch parameter, so the word search that the history search turns on
    // must be turned off here.
    F_PesquisaGlobal->WordSearch = false;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    Edit6->SetText(v.toString());
}

// The sum is made in whole cents to avoid the drift of adding fractions: 0.10 and 0.20 give 10 +
// 20 = 30, then 0.30. The cast comes before the division, as dividing integers would turn 3030
// cents into 30 instead of 30.30.
double TF_Recebimento_Titulo_Banco::TotalLiquido()
{
    return double(SomaCentavos(tela_.ConsultaTrabalho(), u"VALOR_LIQUIDO"_s)) / 100;
}

void TF_Recebimento_Titulo_Banco::b_modificaClick(QObject*)
{
    if (tela_.ConsultaTrabalho().IsEmpty()) return;
    detalhe_->AlteraRegistro(tela_.ConsultaTrabalho());
    // The dialog may have changed a net amount, so the total is summed again from all working rows
    // rather than adjusted by a difference.
    Label9->SetCaption(db::FormatFloat(u"#,###,###,##0.00"_s, TotalLiquido()));
}

void TF_Recebimento_Titulo_Banco::b_excluiClick(QObject*)
{
    if (tela_.ConsultaTrabalho().IsEmpty()) return;
    detalhe_->ExcluiRegistro(tela_.ConsultaTrabalho());
    Label9->SetCaption(db::FormatFloat(u"#,###,###,##0.00"_s, TotalLiquido()));
}

// Must run inside the transaction opened by B_OKClick: the check of open titles, the movement and
// the receipts stand or fall together. It relies on seq_conta and the fields already validated
// there.
void TF_Recebimento_Titulo_Banco::Grava(double total)
{
    db::TQuery& m = tela_.ConsultaMovimento();
    const bool novo = operacao == u"N"_s;
    if (novo) {
        // the titles a new movement settles are still open; an edited movement already settled them
        tela_.ConfereTitulosAbertos();
        m.Append();
        // With sequential documents the key is the number FormShow already drew and displayed;
        // drawing another would separate the key from the document number offered. Without them
        // the number is first drawn here.
        const double chave = documentoSequencial_ ? seq_movimento_bancario
                                                  : ProximaSequencia(u"nimbo_fin.sq_movimento_bancario"_s);
        m.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).SetAsFloat(chave);
    } else {
        m.Edit();
    }
    m.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).SetAsFloat(seq_conta);
    m.FieldByName(u"DATA"_s).SetAsDateTime(QDateTime(DateEdit1->Date(), QTime()));
    m.FieldByName(u"CODIGO_HISTORICO"_s).SetAsInteger(Edit5->Text().trimmed().toLongLong());
    m.FieldByName(u"CODIGO_ESPECIE_MOVIMENTO"_s).SetAsString(Edit6->Text().trimmed());
    m.FieldByName(u"DOCUMENTO"_s).SetAsString(Edit7->Text());
    m.FieldByName(u"ORIGEM"_s).SetAsString(u"R"_s);
    m.FieldByName(u"VALOR"_s).SetAsFloat(total);
    // Post only places the row in the dataset's cache, ApplyUpdates sends it to the database and
    // CommitUpdates clears the cache. The movement has to reach the database before the receipts
    // that refer to it are inserted.
    m.Post();
    m.ApplyUpdates();
    m.CommitUpdates();
    // An edited movement keeps its receipts, so running on would insert them a second time.
    if (!novo) return;
    const double chave = m.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsFloat();
    {
        // Stamps key and date on this screen's working rows, selected by id_tela, so that the
        // query below hands them on to each receipt.
        auto u = NovaConsulta({u"update nimbo_fin.work_recebimento"_s,
                               u"   set sequencial_movimento_bancario = :movimento, data = :data"_s,
                               u" where id_tela = :id_tela"_s});
        u->ParamByName(u"movimento"_s).SetAsFloat(chave);
        u->ParamByName(u"data"_s).SetAsDateTime(QDateTime(DateEdit1->Date(), QTime()));
        u->ParamByName(u"id_tela"_s).SetAsFloat(tela_.ChaveTrabalho());
        u->ExecSQL();
    }
    auto Q_Work_Recebimento = NovaConsulta(
        {u"SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1,"_s,
         u"       CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA,"_s,
         u"       CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO"_s,
         u"  FROM NIMBO_FIN.WORK_RECEBIMENTO WHERE ID_TELA = :ID_TELA"_s});
    Q_Work_Recebimento->ParamByName(u"ID_TELA"_s).SetAsFloat(tela_.ChaveTrabalho());
    Q_Work_Recebimento->Open();
    // One insert statement serves the whole loop: each pass replaces its parameters and executes
    // it once, giving one receipt per working row.
    auto insere =
        NovaConsulta({SqlInsereRecebimento(u"RECEBIMENTO_TITULO"_s, u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s)});
    for (; !Q_Work_Recebimento->Eof(); Q_Work_Recebimento->Next()) {
        const db::TField& movimento = Q_Work_Recebimento->FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s);
        // The update above gave every row of this id_tela the new key, so all receipts point to
        // the same movement.
        insere->ParamByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s)
            .SetAsFloat(movimento.IsNull() ? 0 : movimento.AsFloat());
        PassaValoresRecebimento(*Q_Work_Recebimento, *insere);
        insere->ExecSQL();
    }
}

void TF_Recebimento_Titulo_Banco::B_OKClick(QObject* Sender)
{
    // The order matters: ContaValida sets the seq_conta that DocumentoLivre searches by. Each
    // shows its own message, so a failure here simply returns with the form still open.
    if (!ContaValida(true) || !DocumentoLivre()) return;
    if (Edit3->Text().trimmed().isEmpty() || Edit6->Text().trimmed().isEmpty() ||
        !DateEdit1->Date().isValid() || Edit5->Text().trimmed().isEmpty()) {
        MessageDlg(u"Falta Dados !"_s, mtError, {mbOK});
        return;
    }
    const double total = TotalLiquido();
    // The total is passed in already computed. The second callback drops the movement's cached
    // changes, which a database rollback alone would leave in the dataset.
    GravaEmTransacao([&] { Grava(total); }, [this] { tela_.ConsultaMovimento().CancelUpdates(); });
    // Reached only if the saving raised nothing; an exception leaves before the modal result
    // becomes mrOk.
    tela_.Reativa_Sql();
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

void TF_Recebimento_Titulo_Banco::B_CancelaClick(QObject* Sender)
{
    SetModalResult(mrCancel);
    TFilter::B_CancelaClick(Sender);
    // Discards the cached changes to the working rows, such as amounts altered or titles removed
    // through the detail dialog, so that the screen behind does not keep them.
    tela_.ConsultaTrabalho().CancelUpdates();
}

// Runs at every close, after OK as well as after cancelling, so the saving must have completed its
// own transaction before the form closes.
void TF_Recebimento_Titulo_Banco::FormClose(QObject*, TCloseAction&)
{
    DesfazTransacao();
}
