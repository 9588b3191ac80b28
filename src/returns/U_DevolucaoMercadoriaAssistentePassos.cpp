// The steps behind the wizard's page buttons: the collection instructions on the returned order's
// titles and the abatement order, the settlement of the titles, the receivable and payable titles of
// the return, and the export of the shipped products to the new order.

#include "platform/db/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/receivables/U_Instrucao_Titulo.h"
#include "src/receivables/U_Recebimento_Titulo.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/returns/U_DevolucaoExportacaoProdutosManual.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_ExportacaoProdutosExpedidos.h"
#include "src/returns/U_OrigemDevolucao.h"

#include <QDateTime>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// TituloPagar puts this caption on SpeedButton2 or SpeedButton42 once a payable has been stored
// for the return.
const QString kConcluirPasso = u"&Concluir"_s;

// The open-titled orders of a client and agent; the key condition is the last line, which the
// abatement search leaves out.
const QStringList kValidaPedido = {
    u"SELECT /* PRG #5123 */ p.sequencial_pedido \"Pedido\", p.codigo_empresa \"Empresa\","_s,
    u"       p.sequencial_romaneio \"Romaneio\", p.data_emissao \"Emissão\""_s,
    u"  FROM nimbo_ven.pedido p"_s,
    u" WHERE EXISTS (SELECT 1 FROM nimbo_fin.relacionamento_titulo_receber r, nimbo_fin.titulo_receber t"_s,
    u"                WHERE r.sequencial_pedido = p.sequencial_pedido"_s,
    u"                  AND t.sequencial_titulo_receber = r.sequencial_titulo_receber"_s,
    u"                  AND t.Data_Baixa IS NULL)"_s,
    u"   AND p.codigo_cliente = :codigo_cliente"_s,
    u"   AND p.codigo_representante = :codigo_representante"_s,
    u"   AND p.sequencial_pedido = :sequencial_pedido"_s,
};

// The form created for one step, released however the step ends.
template <class F> struct PassoForm
{
    // Keep the guard a local and do not copy it, since a copy would free the same form a second
    // time. Globals such as F_Instrucao_Titulo that are set from this pointer may be used only
    // while the guard is in scope.
    F* form;
    ~PassoForm() { form->Free(); }
};

QVariant ParametroFinanceiro(const char* coluna)
{
    if (!F_OrigemDevolucao) return {};
    db::TQuery& q = *F_OrigemDevolucao->Q_ParametroFinanceiroDevolucao;
    if (!q.Active() || q.IsEmpty()) return {};
    db::TField* f = q.FindField(QString::fromLatin1(coluna));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

} // namespace

// Must run after the wizard's controls exist, because it writes their events. Handler names do not
// follow button names: B_InstrucaoIntegral runs SpeedButton6Click, B_TituloReceber runs
// SpeedButton20Click and B_TituloPagar runs SpeedButton37Click.
void TF_DevolucaoMercadoriaAssistente::LigaPassos()
{
    Q_ValidaPedido = new db::TQuery(this);
    Q_ValidaPedido->setObjectName(u"Q_ValidaPedido"_s);
    Q_ValidaPedido->SetSQL(kValidaPedido);
    // Declared as floats to match CurrencyEdit2Exit, which binds the three keys with SetAsFloat.
    for (const QString& p : {u"codigo_cliente"_s, u"codigo_representante"_s, u"sequencial_pedido"_s})
        Q_ValidaPedido->ParamByName(p).SetDataType(db::ftFloat);

    // The three buttons can share a handler because it ignores its sender and works from the state
    // of the wizard and the origin form.
    for (TSpeedButton* b : {B_Instrucao, SpeedButton4, SpeedButton33})
        b->OnClick = [this](QObject* s) { B_InstrucaoClick(s); };
    B_InstrucaoIntegral->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
    B_BaixaTitulo->OnClick = [this](QObject* s) { B_BaixaTituloClick(s); };
    SpeedButton38->OnClick = [this](QObject* s) { SpeedButton38Click(s); };
    CurrencyEdit2->OnExit = [this](QObject* s) { CurrencyEdit2Exit(s); };
    // F3 in the order field starts the same search as SpeedButton38.
    CurrencyEdit2->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3) SpeedButton38Click(SpeedButton38);
    };
    B_TituloReceber->OnClick = [this](QObject* s) { SpeedButton20Click(s); };
    B_TituloPagar->OnClick = [this](QObject* s) { SpeedButton37Click(s); };
    b_ExpExpedidos->OnClick = [this](QObject* s) { b_ExpExpedidosClick(s); };
    b_ExpManual->OnClick = [this](QObject* s) { b_ExpManualClick(s); };
}

// Replays a press of SpeedButton2, so it must not become that button's own OnClick: Click would
// then call it again without end.
void TF_DevolucaoMercadoriaAssistente::SpeedButton2Click(QObject*)
{
    SpeedButton2->Click();
}

// The same rule holds here: wiring this to SpeedButton42's own OnClick would recurse.
void TF_DevolucaoMercadoriaAssistente::SpeedButton42Click(QObject*)
{
    SpeedButton42->Click();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton37Click(QObject*)
{
    // Page 9 selects the branch of TituloPagar that updates SpeedButton34 and SpeedButton35.
    TituloPagar(9);
}

// Picks the order whose titles get the instruction. Type "O" uses the abatement order stored by
// CurrencyEdit2Exit; a grouped order is replaced by the first row of Q_PedidoAgrupado; otherwise
// the returned order itself is used.
double TF_DevolucaoMercadoriaAssistente::PedidoDosTitulos()
{
    TF_OrigemDevolucao& origem = *F_OrigemDevolucao;
    if (tipo_devolucao == u"O"_s) return sequencial_pedido_abatimento;
    if (origem.pedido_agrupado == 1) {
        // An open query does not run again when a parameter changes, so it is closed before
        // binding.
        Q_PedidoAgrupado->Close();
        Q_PedidoAgrupado->ParamByName(u"sequencial_pedido"_s).SetAsFloat(origem.sequencial_pedido_devolvido);
        Q_PedidoAgrupado->Open();
        if (!Q_PedidoAgrupado->IsEmpty())
            return Q_PedidoAgrupado->FieldByName(u"SEQUENCIAL_PEDIDO"_s).AsFloat();
    }
    // Also reached by a grouped order for which Q_PedidoAgrupado finds no row.
    return origem.sequencial_pedido_devolvido;
}

// Fills a TDevolucaoInstrucao from the origin form, chooses the instruction code for the kind of
// return and shows the instruction form modally. The page buttons move on whether the form closes
// normally or an exception leaves the step.
void TF_DevolucaoMercadoriaAssistente::B_InstrucaoClick(QObject*)
{
    // Switched off before anything can fail, and not switched on again by depois.
    B_TituloPagar->SetEnabled(false);
    TF_OrigemDevolucao& origem = *F_OrigemDevolucao;
    // Read once before the dialog opens, so the fields of dados and the choice of code below rest
    // on the same pair of values.
    const int r = R(), c = C();
    const auto depois = [this] {
        SpeedButton35->SetEnabled(false);
        SpeedButton34->SetEnabled(true);
        SpeedButton5->SetEnabled(false);
        SpeedButton3->SetEnabled(true);
        SpeedButton8->SetEnabled(true);
    };
    try {
        // Declared inside the try block so that the form is already freed when depois runs, on the
        // normal path and in the handler alike.
        PassoForm<TF_Instrucao_Titulo> passo{Create<TF_Instrucao_Titulo>(this)};
        F_Instrucao_Titulo = passo.form;
        TDevolucaoInstrucao dados;
        dados.Tipo = r;
        dados.Liquidacao = c;
        dados.Opcao = origem.cbDevolucaoQ->isChecked();
        dados.TOTAL_GERAL = origem.valor_devolucao;
        dados.TOTAL_DESCONTO = origem.valor_devolucao;
        dados.TOTAL_DESCONTO_2 = origem.valor_devolucao;
        // A missing or null parameter arrives here as 0.
        dados.CODIGO_INSTRUCAO_INTEGRAL = ParametroFinanceiro("CODIGO_INSTRUCAO_INTEGRAL").toDouble();
        dados.SEQUENCIAL_PEDIDO = PedidoDosTitulos();
        dados.ID_DEVOLUCAO_PEDIDO = origem.id_devolucao_pedido;
        // Only the text of the query is handed over, without its bound values. The newline keeps
        // the last word of one SQL line apart from the first word of the next.
        dados.SqlTitulos = origem.Q_TitulosDevolucao->SQL().join(u'\n');
        QVariant codigo;
        // The order of the tests matters. With r 0, c 1 and cbDevolucaoQ ticked, the first test
        // wins and CLASSIFICACAO_SEM_ENVIO is used; with r 1 and c 1 the choice falls to
        // CODIGO_INSTRUCAO_INTEGRAL. A value such as r 2 matches no branch and leaves codigo
        // invalid.
        if ((r == 0 && origem.cbDevolucaoQ->isChecked()) || r == 6)
            codigo = ParametroFinanceiro("CLASSIFICACAO_SEM_ENVIO");
        else if ((r == 0 || r == 1) && c == 0)
            codigo = ParametroFinanceiro("CODIGO_INSTRUCAO_PARCIAL");
        else if ((r == 0 || r == 1) && c == 1)
            codigo = ParametroFinanceiro("CODIGO_INSTRUCAO_INTEGRAL");
        else if (r == 3 || r == 4)
            codigo = ParametroFinanceiro("CODIGO_BONIFICACAO");
        else if (r == 8)
            codigo = ParametroFinanceiro("DEVOLUCAO_OUTRA_VENDA_S_ENVIO");
        // Without a code, CodigoInstrucao keeps its default. Passing through toLongLong writes a
        // numeric key as whole digits, so 12.0 becomes "12".
        if (codigo.isValid() && !codigo.isNull())
            dados.CodigoInstrucao = QString::number(codigo.toLongLong());
        passo.form->PreparaDevolucao(dados);
        passo.form->ShowModal();
        passo.form->devolucao = false;
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

// Runs the same instruction form as B_InstrucaoClick with a narrower setup: the titles are those
// of the returned order itself, without PedidoDosTitulos, and a code is chosen only for r 0 or 1
// with c 0 or 1.
void TF_DevolucaoMercadoriaAssistente::SpeedButton6Click(QObject*)
{
    TF_OrigemDevolucao& origem = *F_OrigemDevolucao;
    const int r = R(), c = C();
    const auto depois = [this] {
        SpeedButton6->SetEnabled(false);
        SpeedButton7->SetEnabled(true);
    };
    try {
        PassoForm<TF_Instrucao_Titulo> passo{Create<TF_Instrucao_Titulo>(this)};
        F_Instrucao_Titulo = passo.form;
        TDevolucaoInstrucao dados;
        dados.Tipo = r;
        dados.Liquidacao = c;
        dados.TOTAL_GERAL = origem.valor_devolucao;
        dados.SEQUENCIAL_PEDIDO = origem.sequencial_pedido_devolvido;
        dados.ID_DEVOLUCAO_PEDIDO = origem.id_devolucao_pedido;
        dados.SqlTitulos = origem.Q_TitulosDevolucao->SQL().join(u'\n');
        QVariant codigo;
        if ((r == 0 || r == 1) && c == 0)
            codigo = ParametroFinanceiro("CODIGO_INSTRUCAO_PARCIAL");
        else if ((r == 0 || r == 1) && c == 1)
            codigo = ParametroFinanceiro("CODIGO_INSTRUCAO_INTEGRAL");
        if (codigo.isValid() && !codigo.isNull())
            dados.CodigoInstrucao = QString::number(codigo.toLongLong());
        // Comes before the controls are enabled below, so that the enabling has the last word on
        // their state.
        passo.form->PreparaDevolucao(dados);
        // the full return may still pick the titles and their company
        for (TControl* w : std::initializer_list<TControl*>{
                 passo.form->CheckBox1, passo.form->DBLookupComboBox1, passo.form->b_seleciona})
            w->SetEnabled(true);
        passo.form->ShowModal();
        passo.form->devolucao = false;
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

// Opens the receipt form already filled with the client of the return and with the filters locked,
// so the user settles titles without changing whose they are. As in the instruction steps, the
// buttons move on even after an exception.
void TF_DevolucaoMercadoriaAssistente::B_BaixaTituloClick(QObject*)
{
    TF_OrigemDevolucao& origem = *F_OrigemDevolucao;
    const int r = R(), c = C();
    const auto depois = [this] {
        SpeedButton9->SetEnabled(false);
        SpeedButton10->SetEnabled(true);
    };
    try {
        PassoForm<TF_Recebimento_Titulo> passo{Create<TF_Recebimento_Titulo>(this)};
        TF_Recebimento_Titulo& tela = *passo.form;
        F_Recebimento_Titulo = &tela;
        tela.devolucao = true;
        // True for r 0 or 1 combined with c 1, the same pair that selects the integral instruction
        // code elsewhere.
        tela.devolucao_integral = (r == 0 || r == 1) && c == 1;
        tela.Q_Local->Close();
        // Q_Local borrows the text of Q_Empresa; it is closed while the text is replaced and
        // reopened before the combo boxes receive their keys.
        tela.Q_Local->SetSQL(tela.Q_Empresa->SQL());
        tela.Q_Local->Open();
        tela.DBLookupComboBox1->SetKeyValue(0);
        tela.DBLookupComboBox3->SetKeyValue(0);
        tela.DataBase->SetDate(db::Now().date());
        tela.ComboBox1->SetItemIndex(2);
        // Called by hand, since in the VCL setting an item index from code does not raise the
        // change event.
        tela.ComboBox1Change(tela.ComboBox1);
        tela.Edit2->SetValue(int(origem.codigo_cliente_baixa));
        tela.Label2->SetCaption(BuscaCampo(u"NIMBO_FIN.CLIENTE"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_CLIENTE"_s,
                                           QString(), origem.codigo_cliente_baixa)
                                    .toString());
        // Locked only after they are filled and ComboBox1Change has run, so the locked state is
        // the one the user meets.
        for (QWidget* w :
             std::initializer_list<QWidget*>{tela.DBLookupComboBox1, tela.DBLookupComboBox3, tela.DataBase,
                                             tela.ComboBox1, tela.Edit2, tela.Edit_Mes, tela.b_cliente})
            w->setEnabled(false);
        tela.ShowModal();
        tela.devolucao = false;
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

QString TF_DevolucaoMercadoriaAssistente::RepresentanteDevolvido() const
{
    return BuscaCampo(u"nimbo_ven.pedido"_s, u"codigo_representante"_s, u"sequencial_pedido"_s, QString(),
                      F_OrigemDevolucao->sequencial_pedido_devolvido)
        .toString();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton38Click(QObject*)
{
    CurrencyEdit2->setFocus();
    // the client and agent are bound by the search as literals of numbers, never as typed text
    const qint64 cliente = qint64(F_OrigemDevolucao->codigo_cliente_baixa);
    const qint64 representante = RepresentanteDevolvido().toLongLong();
    // Drops the last of the ten lines, the one with :sequencial_pedido, so the search lists the
    // client's orders instead of testing one. That condition must therefore stay last in
    // kValidaPedido.
    QStringList sql = kValidaPedido.mid(0, kValidaPedido.size() - 1);
    // The search receives plain text and no parameters, so the numbers are written into it: client
    // 15 gives "p.codigo_cliente = 15".
    sql.replaceInStrings(u":codigo_cliente"_s, QString::number(cliente));
    sql.replaceInStrings(u":codigo_representante"_s, QString::number(representante));
    const QVariant v = F_PesquisaGlobal2->Open(sql.join(u'\n'), 1, 1, 1, pgWordSearch);
    // Leaving the search without a choice keeps the current order and button state.
    if (v.isNull() || !v.isValid()) return;
    CurrencyEdit2->SetValue(v.toInt());
    // Called by hand because setting the value does not leave the field; a chosen order thus
    // passes the same check as a typed one.
    CurrencyEdit2Exit(CurrencyEdit2);
}

// Accepts the typed order only if it belongs to the client and agent of the return and still has
// an unsettled title. Success stores it for PedidoDosTitulos and enables SpeedButton40.
void TF_DevolucaoMercadoriaAssistente::CurrencyEdit2Exit(QObject*)
{
    const double valor = CurrencyEdit2->Value();
    if (valor <= 0) return;
    bool numero = false;
    const double representante = RepresentanteDevolvido().toDouble(&numero);
    if (!numero) {
        // an order without an agent abates nothing
        SpeedButton40->SetEnabled(false);
        return;
    }
    Q_ValidaPedido->Close();
    Q_ValidaPedido->ParamByName(u"codigo_cliente"_s).SetAsFloat(F_OrigemDevolucao->codigo_cliente_baixa);
    Q_ValidaPedido->ParamByName(u"codigo_representante"_s).SetAsFloat(representante);
    Q_ValidaPedido->ParamByName(u"sequencial_pedido"_s).SetAsFloat(valor);
    Q_ValidaPedido->Open();
    if (!Q_ValidaPedido->IsEmpty()) {
        // Stored only after the query found the order, so a refused number does not replace an
        // accepted one.
        sequencial_pedido_abatimento = valor;
        SpeedButton40->SetEnabled(true);
    } else {
        SpeedButton40->SetEnabled(false);
    }
}

// Opens the receivables list with key 0 and the open, settled and overdue filters set, then
// presses its B_Novo button. The list itself is not shown by this method; it serves as the base
// for the new entry.
void TF_DevolucaoMercadoriaAssistente::SpeedButton20Click(QObject*)
{
    PassoForm<TF_Titulo_Receber_Novo> passo{Create<TF_Titulo_Receber_Novo>(this)};
    TF_Titulo_Receber_Novo& lista = *passo.form;
    F_Titulo_Receber_Novo = &lista;
    lista.Q_Empresa->Open();
    db::TQuery& q = *lista.Q_Titulo_Receber;
    q.Close();
    q.ParamByName(u"empresa"_s).SetValue(lista.Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).Value());
    q.ParamByName(u"Chave"_s).SetAsFloat(0);
    for (const QString& p : {u"aberto"_s, u"liquidado"_s, u"vencido"_s})
        q.ParamByName(p).SetAsString(u"S"_s);
    q.Open();
    // Raised before the click, so that code run by B_Novo already finds it set.
    titulo_devolucao = true;
    lista.B_Novo->Click();
    SpeedButton18->SetEnabled(true);
}

// The payable is read back by the key its insertion drew, and only when that title was stored: the
// list, opened without a key, stands on another title of the company after a cancelled entry.
void TF_DevolucaoMercadoriaAssistente::TituloPagar(int pagina)
{
    TF_OrigemDevolucao& origem = *F_OrigemDevolucao;
    if (pagina == 9) SpeedButton33->SetEnabled(false);
    // Cleared first, so that a cancelled entry does not link the title of an earlier pass to the
    // return.
    gerou_titulo = 0;
    {
        // The inner block frees the list and its query before the link row is written; the key
        // outlives them in gerou_titulo.
        PassoForm<TF_Titulo_Pagar> passo{Create<TF_Titulo_Pagar>(this)};
        TF_Titulo_Pagar& lista = *passo.form;
        F_Titulo_Pagar = &lista;
        lista.Q_Empresa->Open();
        db::TQuery& q = *lista.Q_TituloPagar;
        q.Close();
        q.ParamByName(u"EMPRESA"_s).SetValue(lista.Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).Value());
        q.ParamByName(u"CHAVE"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
        for (const QString& p : {u"ABERTO"_s, u"LIQUIDADO"_s, u"VENCIDO"_s})
            q.ParamByName(p).SetAsString(u"S"_s);
        q.Open();
        // The company, client and value of the return are handed over before q.Insert, so whatever
        // the insertion triggers finds them filled.
        lista.utiliza_devolucao = 1;
        lista.v_EmpresaDevolucao = origem.cbEmpresaDevolucao->KeyValue().toDouble();
        lista.v_ClienteDevolucao = origem.codigo_cliente_devolucao;
        lista.v_ValorDevolucao = origem.valor_devolucao;
        // The detail form is reached through its global pointer and not created here, so it must
        // exist once the list form has been built.
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        F_Titulo_Pagar_Detalhe->b_parcela->SetEnabled(false);
        q.Insert();
        const double chave = q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
        F_Titulo_Pagar_Detalhe->ShowModal();
        // Browse state alone proves nothing, since a cancelled insertion returns to it too. The
        // current row must also carry the key drawn at insertion, and that key must not be 0.
        const bool gravado = q.State() == db::dsBrowse && !q.IsEmpty() &&
                             q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat() == chave && chave != 0;
        if (gravado) {
            // The dataset's own view is not enough: the key counts as generated only when the
            // table returns a row for it.
            std::unique_ptr<db::TQuery> existe = NovaConsulta(
                {u"SELECT 1 FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE"_s});
            existe->ParamByName(u"CHAVE"_s).SetAsFloat(chave);
            existe->Open();
            if (!existe->IsEmpty()) gerou_titulo = chave;
        }
    }
    // Ties the stored payable to the return; without this row nimbo_ven.devolucao_pedido_pagar
    // would not connect the two.
    if (gerou_titulo != 0) {
        std::unique_ptr<db::TQuery> liga =
            NovaConsulta({u" INSERT INTO /*PRG #5123*/ nimbo_ven.devolucao_pedido_pagar "_s,
                          u" (id_devolucao_pedido_pagar, id_devolucao_pedido, sequencial_titulo_pagar) "_s,
                          u" VALUES (nimbo_ven.sq_devolucao_pedido_pagar.nextval, :id_devolucao_pedido, "_s,
                          u"         :sequencial_titulo_pagar) "_s});
        liga->ParamByName(u"id_devolucao_pedido"_s).SetAsFloat(origem.id_devolucao_pedido);
        liga->ParamByName(u"sequencial_titulo_pagar"_s).SetAsFloat(gerou_titulo);
        liga->ExecSQL();
    }
    const bool criou = gerou_titulo != 0;
    // With a payable stored, the buttons that would change course are disabled: on page 0, key 812
    // sets the finishing caption and turns off SpeedButton1, SpeedButton25 and B_GerarPedido. With
    // no payable they are enabled again.
    if (pagina == 0) {
        SpeedButton2->SetCaption(criou ? kConcluirPasso : u"&Avançar"_s);
        SpeedButton2->SetEnabled(true);
        SpeedButton1->SetEnabled(!criou);
        SpeedButton25->SetEnabled(!criou);
        B_GerarPedido->SetEnabled(!criou);
    } else if (pagina == 9) {
        SpeedButton35->SetEnabled(!criou);
        SpeedButton34->SetEnabled(true);
        SpeedButton25->SetEnabled(!criou);
        B_GerarPedido->SetEnabled(!criou);
    } else {
        // Unlike page 0, this branch leaves the caption as it was when nothing was stored.
        if (criou) SpeedButton42->SetCaption(kConcluirPasso);
        SpeedButton42->SetEnabled(true);
        SpeedButton43->SetEnabled(!criou);
        SpeedButton44->SetEnabled(true);
    }
}

// Either exports the whole returned order to the new one after a confirmation, or opens the export
// form for the user to choose boxes. Both routes set executandoDevolucao, which lets
// TransfereCaixas skip its own check for an invoiced source and the recomputation of the source
// items.
void TF_DevolucaoMercadoriaAssistente::b_ExpExpedidosClick(QObject*)
{
    TF_OrigemDevolucao& origem = *F_OrigemDevolucao;
    const QString devolvido = QString::number(qint64(origem.sequencial_pedido_devolvido));
    if (R() == 1 && C() == 1) {
        if (MessageDlg(u"Deseja exportar todas as caixas do pedido origem ("_s + devolvido +
                           u") para o pedido destino ("_s + QString::number(qint64(pedido)) + u") gerado?"_s,
                       mtConfirmation, {mbYes, mbNo}) != mrYes)
            return;
        PassoForm<TF_ExportacaoProdutosExpedidos> passo{Create<TF_ExportacaoProdutosExpedidos>(this)};
        TF_ExportacaoProdutosExpedidos& tela = *passo.form;
        tela.executandoDevolucao = true;
        tela.nedtPedOrigem->SetValue(int(origem.sequencial_pedido_devolvido));
        // The values are set from code, so the exit handlers are called by hand; they find the
        // side that holds each order.
        tela.nedtPedOrigemExit(tela.nedtPedOrigem);
        tela.nedtPedDestino->SetValue(int(pedido));
        tela.nedtPedDestinoExit(tela.nedtPedDestino);
        tela.Show();
        tela.Hide();
        // Item 0 stands for the whole order. The exit handler refuses it with an abort when the
        // order has composed or similar products.
        tela.Edt_ItemOrigem->SetValue(0);
        tela.Edt_ItemOrigemExit(tela.Edt_ItemOrigem);
        tela.btnOrigemDestinoTodos->Click();
        return;
    }
    PassoForm<TF_ExportacaoProdutosExpedidos> passo{Create<TF_ExportacaoProdutosExpedidos>(this)};
    TF_ExportacaoProdutosExpedidos& tela = *passo.form;
    tela.executandoDevolucao = true;
    // No exit handlers are needed on this route: ShowModal runs FormShow, which validates both
    // preset orders and locks their fields.
    tela.nedtPedOrigem->SetValue(int(origem.sequencial_pedido_devolvido));
    tela.nedtPedDestino->SetValue(int(pedido));
    tela.ShowModal();
}

void TF_DevolucaoMercadoriaAssistente::b_ExpManualClick(QObject*)
{
    PassoForm<TF_DevolucaoExportacaoProdutosManual> passo{Create<TF_DevolucaoExportacaoProdutosManual>(this)};
    passo.form->ShowModal();
}
