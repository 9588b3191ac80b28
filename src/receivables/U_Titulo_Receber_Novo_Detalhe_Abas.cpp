// The receivable detail's observation, comment and information tabs: the observation rows edited
// in their grid, the follow-up comments with their rights, and the conversion and transferred
// commission data read when their tab is shown.

#include "platform/db/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/receivables/U_Acompanhamento_Titulo_Receber.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"

using namespace vcl;
using namespace Qt::StringLiterals;

// Attaches the handlers and data set events that the tabs rely on, so it has to run before a row
// is inserted in Q_Observacao or Q_Comentario; without the AfterInsert events a new row would
// carry neither its key nor its title.
void TF_Titulo_Receber_Novo_Detalhe::LigaAcoesAbas()
{
    UI_MENU(pmInstrucao, DBGrid2,
            {
                UI_MENU_ENTRY(Adiciona2, u"Adiciona"_s).Clicks(b_add_instrucao),
                UI_MENU_ENTRY(Exclui2, u"Exclui"_s).Clicks(b_del_instrucao),
            });
    DBGrid2->SetPopupMenu(pmInstrucao);
    b_add_pagar->OnClick = [this](QObject* s) { b_add_pagarClick(s); };
    b_modifica_pagar->OnClick = [this](QObject* s) { b_modifica_pagarClick(s); };
    b_exclui_pagar->OnClick = [this](QObject* s) { b_exclui_pagarClick(s); };
    b_add_adiciona->OnClick = [this](QObject* s) { b_add_adicionaClick(s); };
    b_Mod_Comentario->OnClick = [this](QObject* s) { b_Mod_ComentarioClick(s); };
    b_Del_comentario->OnClick = [this](QObject* s) { b_exclui_comentarioClick(s); };
    DBGrid4->OnDblClick = [this](QObject* s) { DBGrid4DblClick(s); };
    // the observation rows are typed in their grid
    DBGrid3->SetReadOnly(false);

    Q_Observacao->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"VALOR"_s).SetDisplayFormat(u"##,###,##0.00"_s);
    };
    // The key comes from the sequence and the title from the current row of the detail, so the
    // title needs its own CHAVE before a row is appended; b_add_pagarClick sees to that.
    Q_Observacao->AfterInsert = [this](db::TDataSet& d) {
        d.FieldByName(u"id_titulo_receber_observacao"_s)
            .SetAsFloat(ProximaSequencia(u"nimbo_fin.sq_titulo_receber_observacao"_s));
        d.FieldByName(u"sequencial_titulo_receber"_s).SetValue(Campo(u"chave"_s).Value());
    };
    // a row without its day or its value is no observation
    Q_Observacao->AfterPost = [](db::TDataSet& d) {
        // The check runs after the post, when the cursor still stands on the row just posted, so
        // Delete removes that one. A DIA or VALOR of blanks counts as missing too.
        if (d.FieldByName(u"DIA"_s).AsString().trimmed().isEmpty() ||
            d.FieldByName(u"VALOR"_s).AsString().trimmed().isEmpty())
            d.Delete();
    };

    Q_Comentario->AfterInsert = [this](db::TDataSet& d) {
        d.FieldByName(u"ID_COMENTARIO_TITULO_RECEBER"_s)
            .SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_COMENTARIO_TITULO_RECEBER"_s));
        d.FieldByName(u"DATA_OCORRENCIA"_s).SetAsDateTime(db::Now());
        // This stored name is what b_Mod_ComentarioClick and b_exclui_comentarioClick later
        // compare with UsuarioBanco() to recognise the author.
        d.FieldByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
        d.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetValue(Campo(u"CHAVE"_s).Value());
    };
}

void TF_Titulo_Receber_Novo_Detalhe::b_add_pagarClick(QObject*)
{
    db::TQuery& t = Titulo();
    // A title still being inserted is saved first, so that the observation has a stored title to
    // point to, and is then put back in edit for the user to go on. In return mode it stays
    // unsaved.
    if (t.State() == db::dsInsert && !ModoDevolucao()) {
        Grava();
        if (t.State() == db::dsBrowse) t.Edit();
    }
    if (!Q_Observacao->Active()) Reabre(Q_Observacao, {{"SEQUENCIAL", Campo(u"chave"_s).Value()}});
    Q_Observacao->Append();
    DBGrid3->SetFocus();
}

void TF_Titulo_Receber_Novo_Detalhe::b_modifica_pagarClick(QObject*)
{
    if (!Q_Observacao->Active() || Q_Observacao->IsEmpty()) return;
    Q_Observacao->Edit();
    DBGrid3->SetFocus();
}

void TF_Titulo_Receber_Novo_Detalhe::b_exclui_pagarClick(QObject*)
{
    if (!Q_Observacao->Active() || Q_Observacao->IsEmpty()) return;
    Q_Observacao->Delete();
    // The deletion is sent to the database at once, together with other observation changes still
    // pending. In return mode CommitUpdates is skipped, so the cached changes are not marked as
    // done here.
    Q_Observacao->ApplyUpdates();
    if (!ModoDevolucao()) Q_Observacao->CommitUpdates();
}

void TF_Titulo_Receber_Novo_Detalhe::ReabreComentarios()
{
    // the list shows the start of each comment as the database holds it, on the same comment
    const QVariant atual = Q_Comentario->IsEmpty()
                               ? QVariant()
                               : Q_Comentario->FieldByName(u"ID_COMENTARIO_TITULO_RECEBER"_s).Value();
    // The open edit is cancelled before the cached changes are dropped, and both before the
    // reopening. Whatever the comment form has not written by now is lost.
    if (Q_Comentario->State() == db::dsEdit || Q_Comentario->State() == db::dsInsert) Q_Comentario->Cancel();
    if (Q_Comentario->UpdatesPending()) Q_Comentario->CancelUpdates();
    Reabre(Q_Comentario, {{"SEQUENCIAL", Campo(u"CHAVE"_s).Value()}});
    if (!atual.isNull()) Q_Comentario->Locate(u"ID_COMENTARIO_TITULO_RECEBER"_s, atual);
}

void TF_Titulo_Receber_Novo_Detalhe::b_add_adicionaClick(QObject*)
{
    if (!F_Acompanhamento_Titulo_Receber) return;
    // NovoRegistro gets the data set itself, so it has to be open even when the comments have not
    // been shown yet.
    if (!Q_Comentario->Active()) Reabre(Q_Comentario, {{"SEQUENCIAL", Campo(u"CHAVE"_s).Value()}});
    F_Acompanhamento_Titulo_Receber->NovoRegistro(*Q_Comentario);
    ReabreComentarios();
}

void TF_Titulo_Receber_Novo_Detalhe::b_Mod_ComentarioClick(QObject*)
{
    if (!F_Acompanhamento_Titulo_Receber || !Q_Comentario->Active() || Q_Comentario->IsEmpty()) return;
    // Authorship alone decides here; the sales parameters that govern deletion are not consulted.
    if (Q_Comentario->FieldByName(u"USUARIO"_s).AsString() != UsuarioBanco()) {
        Application->MessageBox(
            u"Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!"_s,
            u"Mensagem do Sistema"_s, MB_ICONINFORMATION);
        return;
    }
    F_Acompanhamento_Titulo_Receber->AlteraRegistro(*Q_Comentario);
    ReabreComentarios();
}

void TF_Titulo_Receber_Novo_Detalhe::b_exclui_comentarioClick(QObject*)
{
    if (!F_Acompanhamento_Titulo_Receber || !Q_Comentario->Active() || Q_Comentario->IsEmpty()) return;
    const QString usuario = UsuarioBanco();
    // The rights come from the sales parameters of this user in the title's company; without a row
    // there, permite stays false and the deletion is refused.
    Reabre(QParametroVenda, {{"USUARIO", usuario}, {"CODIGO_EMPRESA", Campo(u"CODIGO_EMPRESA"_s).Value()}});
    bool permite = false;
    if (!QParametroVenda->IsEmpty()) {
        const bool autor = Q_Comentario->FieldByName(u"USUARIO"_s).AsString() == usuario;
        const bool cobranca = QParametroVenda->FieldByName(u"USUARIO"_s).AsString() == usuario;
        // Either right is enough. An author needs BO_PERMITE_USUARIO_EXCLUIR = 1 for a comment of
        // their own; for somebody else's, BO_PERMITE_OUTROS_EXCLUIR must be 1 and the parameter
        // row must name the current user.
        permite = (QParametroVenda->FieldByName(u"BO_PERMITE_USUARIO_EXCLUIR"_s).AsInteger() == 1 && autor) ||
                  (QParametroVenda->FieldByName(u"BO_PERMITE_OUTROS_EXCLUIR"_s).AsInteger() == 1 && cobranca);
    }
    if (!permite) {
        Application->MessageBox(u"Não foi possível excluir o comentário. Por favor, verifique os parametros "
                                u"de \"Crédito e Cobrança\" nos Parâmetros de Vendas!"_s,
                                u"Mensagem do Sistema"_s, MB_ICONINFORMATION);
        return;
    }
    F_Acompanhamento_Titulo_Receber->ExcluiRegistro(*Q_Comentario, true);
}

void TF_Titulo_Receber_Novo_Detalhe::DBGrid4DblClick(QObject* Sender)
{
    if (Q_Comentario->Active() && !Q_Comentario->IsEmpty()) b_Mod_ComentarioClick(Sender);
}

// Fills key 50 first and opens Q_Origem afterwards, since that query takes its conversions from
// the list. With conversions 7 and 9 the list holds both, while Q_Destino is opened for 9, the
// last one read. Without conversions the list is empty and Q_Destino gets a null key.
void TF_Titulo_Receber_Novo_Detalhe::AbreConversao()
{
    const QVariant chave = Campo(u"CHAVE"_s).Value();
    Reabre(Q_Conversao, {{"p_sequencial_titulo_origem", chave}});
    // the conversions go by key 50 to the origin items' statement
    LimpaClausulaIn(50);
    QVariant ultima;
    for (Q_Conversao->First(); !Q_Conversao->Eof(); Q_Conversao->Next()) {
        ultima = Q_Conversao->FieldByName(u"SEQUENCIAL_CONVERSAO"_s).Value();
        GravaClausulaIn(50, ultima.toDouble());
    }
    Q_Origem->Close();
    Q_Origem->Open();
    Reabre(Q_Destino, {{"sequencial_conversao", ultima}});
}

// Builds one line per title, such as "123-2, chave 45", and shows the panel in place of the
// commission grid. When nothing was transferred it returns early and leaves the caption and both
// controls as they were.
void TF_Titulo_Receber_Novo_Detalhe::AbreComissaoTransferida()
{
    Reabre(Q_Comissao_Transferida, {{"p_sequencial_titulo_origem", Campo(u"CHAVE"_s).Value()}});
    if (Q_Comissao_Transferida->IsEmpty()) return;
    QString texto;
    for (Q_Comissao_Transferida->First(); !Q_Comissao_Transferida->Eof(); Q_Comissao_Transferida->Next())
        texto += Q_Comissao_Transferida->FieldByName(u"numero_titulo"_s).AsString() + u", chave "_s +
                 Q_Comissao_Transferida->FieldByName(u"sequencial_titulo_receber"_s).AsString() + u"\r"_s;
    Lbl_TituloConversao->SetCaption(texto);
    Pnl_ComissaoConversao->SetVisible(true);
    grdComissao->SetVisible(false);
}
