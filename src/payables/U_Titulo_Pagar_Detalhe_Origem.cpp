// The payable detail's origin and the rules of its cost lines: the origin group's change, click,
// entry and exit, the contract search, the guard of an entry invoice's lines before they are posted or
// deleted (the other checks of a line are in U_Titulo_Pagar_Detalhe_Rateio.cpp), the
// regeneration of an entry invoice's payable's lines from the invoice, and the cost buttons' delete.

#include "platform/db/Format.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include <QButtonGroup>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kOperacaoNaoPermitida =
    u"Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de "
    "Entrada, é necessário ajustar a Distribuição Financeira da Nota!"_s;

// A column of the row whose value differs from the one read, NULLs included.
bool Mudou(const db::TField& f)
{
    // Null against a value is a change, null against null is not. Values that both read as numbers
    // are compared as numbers, so "10" and "10.0" are equal; otherwise their texts are compared.
    const QVariant atual = f.Value();
    const QVariant antigo = f.OldValue();
    if (atual.isNull() || antigo.isNull()) return atual.isNull() != antigo.isNull();
    bool numeros[2] = {false, false};
    const double a = atual.toDouble(&numeros[0]);
    const double b = antigo.toDouble(&numeros[1]);
    if (numeros[0] && numeros[1]) return a != b;
    return atual.toString() != antigo.toString();
}

} // namespace

// Connects the origin group and the cost dataset to their handlers. The group's OnClick leads to
// RG_OrigemChange, which just adjusts what is visible; RG_OrigemClick, which can delete links, is
// reached through the button group's idClicked alone.
void TF_Titulo_Pagar_Detalhe::LigaOrigem()
{
    RG_Origem->OnClick = [this](QObject* s) { RG_OrigemChange(s); };
    RG_Origem->OnEnter = [this](QObject* s) { RG_OrigemEnter(s); };
    RG_Origem->OnExit = [this](QObject* s) { RG_OrigemExit(s); };
    // The group's own click is the user's: a button pressed, whose choice the group then takes (the
    // group's change also runs when the row is read).
    if (auto* grupo = RG_Origem->findChild<QButtonGroup*>()) {
        // The press lowers the flag, RG_OrigemChange raises it if the choice really changes, and
        // the click then acts on it. Pressing the button already chosen therefore does nothing.
        connect(grupo, &QButtonGroup::idPressed, this, [this] { origemMudou_ = false; });
        connect(grupo, &QButtonGroup::idClicked, this, [this] {
            if (!origemMudou_) return;
            // Lowered before the call, because putting the old origin back inside RG_OrigemClick
            // can raise it again; the next press clears that.
            origemMudou_ = false;
            Guard(RG_Origem, [this] { RG_OrigemClick(RG_Origem); });
        });
    }
    B_Contrato->OnClick = [this](QObject* s) { B_ContratoClick(s); };
    DBGrid2->SetPopupMenu(PopupMenu2);
    // The two Before handlers can refuse the operation by aborting it; the two After handlers
    // refresh what depends on the lines.
    Q_Custo_Titulo_Pagar->BeforePost = [this](db::TDataSet& d) { Q_Custo_Titulo_PagarBeforePost(d); };
    Q_Custo_Titulo_Pagar->BeforeDelete = [this](db::TDataSet& d) { Q_Custo_Titulo_PagarBeforeDelete(d); };
    Q_Custo_Titulo_Pagar->AfterPost = [this](db::TDataSet& d) { Q_Custo_Titulo_PagarAfterPost(d); };
    Q_Custo_Titulo_Pagar->AfterScroll = [this](db::TDataSet& d) { Q_Custo_Titulo_PagarAfterScroll(d); };
}

bool TF_Titulo_Pagar_Detalhe::ContratoCambio() const
{
    // FindField lets the query lack this column, which then counts as no exchange contract.
    const db::TField* f = Titulo().FindField(u"CONTRATO_CAMBIO"_s);
    return f && f->AsFloat() != 0;
}

// Touches visibility and the flag but no data, since it also runs when a row is read. Origin T
// shows the invoice tab, and the contract controls as well unless CONTRATO_CAMBIO is non-zero; C
// shows the controls of b_Matricula.
void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(QObject*)
{
    origemMudou_ = true;
    const QString origem = RG_Origem->Value();
    const bool nota = origem == u"M"_s || origem == u"T"_s || origem == u"A"_s;
    Label32->SetVisible(nota);
    TabSheet6->SetTabVisible(nota);
    const bool contrato = origem == u"T"_s && !ContratoCambio();
    for (TControl* c : std::initializer_list<TControl*>{Label18, DBEdit18, B_Contrato})
        c->SetVisible(contrato);
    const bool matricula = origem == u"C"_s;
    for (TControl* c : std::initializer_list<TControl*>{Label19, dbdtDocumento, b_Matricula})
        c->SetVisible(matricula);
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(QObject*)
{
    // Taken on entry, not at each choice: going from 0 to 1 and then to 3 in one visit, and
    // refusing the warning, returns to 0.
    oldOrigem = RG_Origem->ItemIndex();
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(QObject*)
{
    if (RG_Origem->Value() == u"T"_s && !ContratoCambio() && DBEdit18->CanFocus()) DBEdit18->SetFocus();
}

// Adds the two ways an invoice can be linked: the payable's own column and the rows of
// VENCIMENTOS_NOTA. An invoice linked both ways counts twice, which does not matter because the
// sum is just compared with zero. The counts come from DUAL, so there is a row to read even
// without links.
bool TF_Titulo_Pagar_Detalhe::TemNotasEntrada()
{
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        u"SELECT /*PRG #4044*/ (SELECT COUNT(*) FROM NIMBO_MAT.NOTA_ENTRADA N, NIMBO_FIN.TITULO_PAGAR T"_s,
        u"                       WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s,
        u"                         AND N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA) +"_s,
        u"       (SELECT COUNT(*) FROM NIMBO_MAT.VENCIMENTOS_NOTA V"_s,
        u"         WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL) NOTAS"_s,
        u"  FROM DUAL"_s,
    });
    q->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    q->Open();
    return q->FieldByName(u"NOTAS"_s).AsFloat() > 0;
}

// Applies a choice made by the user. Indexes 0 to 2 are the invoice origins and keep the links;
// moving to a later index with invoices linked needs a confirmation, and then the links are
// removed from the database at once.
void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(QObject*)
{
    const int indice = RG_Origem->ItemIndex();
    const bool nota = indice == 0 || indice == 1 || indice == 2;
    TabSheet6->SetTabVisible(nota);
    DBEdit20->SetEnabled(!nota);
    if (indice == 0 && Editando()) Campo(u"ORIGEM"_s).SetAsString(u"M"_s);
    if (Titulo().State() == db::dsEdit) EmpresaPelaReplicacao();
    // Colours follow the enabled state, so this comes after DBEdit20 has been switched.
    for (TDBEdit* e : {DBEdit2, DBEdit20})
        e->SetColor(e->Enabled() ? clWindow : clBtnFace);
    PreencheLocalCobranca();
    // The index is tested first, which spares the query for the invoice origins.
    if (indice <= 2 || !TemNotasEntrada()) return;
    if (MessageDlg(u"As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?"_s, mtWarning,
                   {mbYes, mbNo}) != mrYes) {
        RG_Origem->SetItemIndex(oldOrigem);
        RG_Origem->update();
        if (RG_Origem->CanFocus()) RG_Origem->SetFocus();
        return;
    }
    // the links go at once, whatever becomes of the changes to the row
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    // These statements clear the same two places that TemNotasEntrada counts, so both are needed
    // for the payable to stop having invoices.
    for (
        const QString& sql :
        {u"UPDATE /*PRG #4044*/ NIMBO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s,
         u"DELETE /*PRG #4044*/ FROM NIMBO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s}) {
        std::unique_ptr<db::TQuery> q = NovaConsulta({sql});
        q->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(chave);
        q->ExecSQL();
    }
    // the row forgets its invoice too, so that nothing regenerates its costs from it afterwards
    if (Editando()) Campo(u"SEQUENCIAL_NOTA_ENTRADA"_s).Clear();
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick(QObject*)
{
    if (DBEdit18->CanFocus()) DBEdit18->SetFocus();
    // A contract without a supplier is shown with its type's supplier and is offered for any
    // payable; one with a supplier is offered when it matches the payable's. If the payable has no
    // supplier yet, the comparison with null leaves just the contracts without one.
    const QVariant v = F_PesquisaGlobal5->Open(
        QStringLiteral(
            R"(SELECT /*PRG #4044*/ C.CODIGO_EMPRESA "Empresa", C.ID_CONTRATO "Contrato", F.RAZAO_SOCIAL "Fornecedor",
       C.DATA "Emissão", C.DATA_VENCIMENTO "Vencimento", C.VALOR "Valor"
  FROM NIMBO_FIN.CONTRATO C, NIMBO_FIN.TIPO_CONTRATO T, NIMBO_MAT.FORNECEDOR F
 WHERE T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO
   AND NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT) = F.CODIGO_FORNECEDOR
   AND T.TIPO IN ('FO', 'DP', 'CG')
   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)
 ORDER BY C.ID_CONTRATO)"),
        2, 1, 1, pgWordSearch, QString(), {{u"CODIGO_FORNECEDOR"_s, Campo(u"CODIGO_FORNECEDOR"_s).Value()}});
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(u"ID_CONTRATO"_s).SetValue(v);
}

// Tells whether the cost lines are governed by the entry invoice: the payable has one, both
// origins are M, and the invoice entered on or after the configured day. Without that setting the
// answer is false and the lines stay free to change.
bool TF_Titulo_Pagar_Detalhe::CustoDaNotaEntrada()
{
    if (Campo(u"SEQUENCIAL_NOTA_ENTRADA"_s).IsNull() || Campo(u"ORIGEM"_s).AsString() != u"M"_s) return false;
    const QVariant desde = BuscaConfiguracao(u"DATA_SISTEMA_CUSTO_NE"_s);
    if (desde.isNull()) return false;
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        u"SELECT /*PRG #4044*/ N.DATA_ENTRADA FROM NIMBO_MAT.NOTA_ENTRADA N"_s,
        u" WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND N.ORIGEM = 'M'"_s,
        u"   AND N.DATA_ENTRADA IS NOT NULL"_s,
    });
    q->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).SetAsFloat(Campo(u"SEQUENCIAL_NOTA_ENTRADA"_s).AsFloat());
    q->Open();
    // Only the days are compared, so an invoice entered at 14:30 on the configured day itself
    // counts.
    return !q->IsEmpty() &&
           desde.toDateTime().date() <= q->FieldByName(u"DATA_ENTRADA"_s).AsDateTime().date();
}

// Raising a line's amount from 100 to 120 passes, while changing its CODIGO_OBJETO_CUSTO or adding
// a line is refused when the invoice governs the costs.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(db::TDataSet& d)
{
    ValidaDestinoDaLinha(d);
    // an entry invoice's payable takes its destinations from the invoice: only amounts and notes change
    if (d.State() == db::dsInsert || Mudou(d.FieldByName(u"CODIGO_EMPENHO"_s)) ||
        Mudou(d.FieldByName(u"CODIGO_OBJETO_CUSTO"_s)))
        RecusaCustoDaNotaEntrada();
    // ID_HISTORICO is derived from the code at each post, so the pair stays in step and clearing
    // the code clears the id.
    db::TField& historico = d.FieldByName(u"CODIGO_HISTORICO"_s);
    if (historico.IsNull())
        d.FieldByName(u"ID_HISTORICO"_s).Clear();
    else
        d.FieldByName(u"ID_HISTORICO"_s)
            .SetValue(BuscaCampo(u"NIMBO_FIS.HISTORICO"_s, u"ID_HISTORICO"_s, u"CODIGO_HISTORICO"_s,
                                 QString(), historico.AsString()));
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(db::TDataSet&)
{
    RecusaCustoDaNotaEntrada();
}

// Returns quietly when the change is allowed. Otherwise Abort raises out of the Before event that
// called it, which is what stops the post or the delete.
void TF_Titulo_Pagar_Detalhe::RecusaCustoDaNotaEntrada()
{
    if (!CustoDaNotaEntrada()) return;
    MessageDlg(kOperacaoNaoPermitida, mtError, {mbOK});
    Abort();
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterPost(db::TDataSet&)
{
    // A posted line that is still just cached makes this call return at its UpdatesPending test.
    GeraCustoTituloPagar();
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterScroll(db::TDataSet&)
{
    ReabreTotalCusto();
}

void TF_Titulo_Pagar_Detalhe::ReabreTotalCusto()
{
    ReabreConsulta(*Q_Total_Custo,
                   {{u"SEQUENCIAL_TITULO_PAGAR"_s, Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat()}});
}

// Rebuilds the lines from the invoice through a database procedure. It returns without doing so
// for a new payable, one without an invoice, unsaved lines, an unchanged amount with lines
// present, or an issue date before the configured day.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar()
{
    // a value being typed is posted to the row first
    if (DBEdit7->hasFocus() && dbMultaPerc->CanFocus()) dbMultaPerc->SetFocus();
    db::TQuery& t = Titulo();
    // a new payable is not stored yet, so its lines have no parent to be written for
    if (!t.Active() || t.State() == db::dsInsert || Campo(u"SEQUENCIAL_NOTA_ENTRADA"_s).IsNull()) return;
    // lines being saved by the cost dialog are not thrown away by a reopening
    if (Q_Custo_Titulo_Pagar->Active() && Q_Custo_Titulo_Pagar->UpdatesPending()) return;
    // Missing lines are reason enough to generate them. With lines present just a new amount is,
    // so 500 changed to 650 goes on and 500 left as it was returns.
    const bool semLinhas = !Q_Custo_Titulo_Pagar->Active() || Q_Custo_Titulo_Pagar->IsEmpty();
    if (!semLinhas && !Mudou(Campo(u"VALOR"_s))) return;
    const QVariant desde = BuscaConfiguracao(u"DATA_SISTEMA_CUSTO_NE"_s);
    // The day tested is the payable's DATA_EMISSAO, whereas CustoDaNotaEntrada tests the invoice's
    // DATA_ENTRADA, so the two can answer differently for one payable.
    if (desde.isNull() || Campo(u"DATA_EMISSAO"_s).IsNull() ||
        desde.toDateTime().date() > Campo(u"DATA_EMISSAO"_s).AsDateTime().date())
        return;
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    // The procedure is passed keys and the due date but not the amount, so the new VALOR has to be
    // in the table before it runs.
    if (t.State() == db::dsEdit) {
        std::unique_ptr<db::TQuery> valor = NovaConsulta(
            {u"UPDATE /*PRG #4044*/ NIMBO_FIN.TITULO_PAGAR SET VALOR = :VALOR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL"_s});
        valor->ParamByName(u"VALOR"_s).SetAsFloat(Campo(u"VALOR"_s).AsFloat());
        valor->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(chave);
        valor->ExecSQL();
        Gravar(t);
    }
    // The COMMIT in the block also makes permanent what the same session wrote before it, so
    // cancelling the dialog afterwards does not undo the regeneration.
    std::unique_ptr<db::TQuery> bloco = NovaConsulta({
        u"BEGIN NIMBO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA, :SEQUENCIAL_TITULO_PAGAR, :DATA_VENCIMENTO); COMMIT; END;"_s,
    });
    bloco->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s)
        .SetAsFloat(Campo(u"SEQUENCIAL_NOTA_ENTRADA"_s).AsFloat());
    bloco->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(chave);
    if (Campo(u"DATA_VENCIMENTO"_s).IsNull())
        bloco->ParamByName(u"DATA_VENCIMENTO"_s).Clear();
    else
        bloco->ParamByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(Campo(u"DATA_VENCIMENTO"_s).AsDateTime());
    bloco->ExecSQL();
    // The lines were written by the database, so the open dataset has to be read again to show
    // them.
    ReabreConsulta(*Q_Custo_Titulo_Pagar, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
}

// Deletes the current line by one of two roads and then warns of the amount still to be split. The
// roads differ in where the remainder comes from: the cached lines, or the total query read after
// the deletion.
void TF_Titulo_Pagar_Detalhe::b_excluiClick(QObject*)
{
    if (!b_exclui->Enabled() || Q_Custo_Titulo_Pagar->IsEmpty() || !PermiteDistribuicao(2)) return;
    double resto = 0;
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        // the return road deletes from the cached lines only: the deletion is written with the next
        // line the cost dialog saves, so what is left to split is counted from the cached lines
        Q_Custo_Titulo_Pagar->Delete();
        double distribuido = 0;
        Q_Custo_Titulo_Pagar->DisableControls();
        // The loop moves the cursor, so the current row is marked and restored. With no lines left
        // there is no row to go back to.
        const db::TBookmark marca = Q_Custo_Titulo_Pagar->GetBookmark();
        for (Q_Custo_Titulo_Pagar->First(); !Q_Custo_Titulo_Pagar->Eof(); Q_Custo_Titulo_Pagar->Next())
            distribuido += Q_Custo_Titulo_Pagar->FieldByName(u"VALOR"_s).AsFloat();
        if (!Q_Custo_Titulo_Pagar->IsEmpty()) Q_Custo_Titulo_Pagar->GotoBookmark(marca);
        Q_Custo_Titulo_Pagar->EnableControls();
        ReabreTotalCusto();
        // For a payable of 1000 with lines of 600 and 250 left, 850 is distributed and 150
        // remains.
        resto = Campo(u"VALOR"_s).AsFloat() - distribuido;
    } else {
        F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(*Q_Custo_Titulo_Pagar);
        ReabreDetalhes();
        // Read after ReabreDetalhes. Without a total row nothing counts as distributed, so the
        // whole amount remains.
        resto = Q_Total_Custo->IsEmpty() ? Campo(u"VALOR"_s).AsFloat()
                                         : Q_Total_Custo->FieldByName(u"A_DISTRIBUIR"_s).AsFloat();
    }
    // With the last line gone the warning appears whatever the figures above say, and shows the
    // full amount.
    const bool semLinhas = Q_Custo_Titulo_Pagar->IsEmpty();
    if (semLinhas) resto = Campo(u"VALOR"_s).AsFloat();
    // Rounding comes before the test so that a remainder such as 0.004 from adding doubles raises
    // no warning. A negative remainder raises none either while lines exist.
    if (semLinhas || ArredondaValor(resto, 2) > 0)
        MessageDlg(u"Atenção! Faltam "_s + db::FloatToStr(ArredondaValor(resto, 2)) +
                       u" a serem distribuídos na apuração dos custos!!!"_s,
                   mtWarning, {mbOK});
}
