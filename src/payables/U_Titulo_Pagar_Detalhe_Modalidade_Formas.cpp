// The forms of launching of the payment modality: the combos of the banks with fixed lists, each
// item written as the bank's code with the defaults that go with it, and the older Bradesco PagFor
// and HSBC combos that switch their own pages.

#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of a combo. The row's position is the combo's ItemIndex, and codigoDe() turns that index
// into the code written to MODALIDADE_PAGAMENTO. Most handlers below switch on the index, so
// adding, removing or moving a row in the middle of a table shifts their cases and the literal
// item numbers they test.
struct Forma
{
    const char16_t* item;
    // Null marks a row without a code. codigoDe() returns an empty string for it, and the handlers
    // then leave MODALIDADE_PAGAMENTO as it was.
    const char16_t* codigo;
};

// AplicaFormaLancamentoBB() names rows 0 to 5 and row 11 by position. The remaining rows share its
// default branch.
const Forma FormasBB[] = {
    {u"Crédito em Conta Corrente", u"01"},
    {u"Crédito Administrativo", u"02"},
    {u"DOC/TED - Documento de Crédito", u"03"},
    {u"Cartão Salário", u"04"},
    {u"Crédito em Conta Poupança", u"05"},
    {u"OP à disposição", u"10"},
    {u"Liquidação de Títulos do próprio Banco", u"30"},
    {u"Pagamento de Títulos de outros Bancos", u"31"},
    {u"Pagamento de Contas e Tributos com Código de Barras", u"11"},
    {u"Tributo - DARF Normal", u"16"},
    {u"Tributo - GPS (Guia da Previdência Social)", u"17"},
    {u"Tributo - DARF Simples", u"18"},
    {u"Tributo - DARJ", u"21"},
    {u"Tributo - GARE-SP ICMS", u"22"},
    {u"Tributo - GARE-SP DR", u"23"},
    {u"Tributo - GARE-SP ITCMD", u"24"},
};

// dbFormaLancamentoRealChange() works by position here: rows 0 to 4 and 15 to 18 keep the favoured
// party, while rows 5 to 14 have it blanked.
const Forma FormasReal[] = {
    {u"Crédito em Conta Corrente", u"01"},
    {u"Cheque Pagamento / Administrativo", u"02"},
    {u"DOC / TED", u"03"},
    {u"Recibo (OP à Disposição)", u"10"},
    {u"Pagamento de Contas e Tributos com Código de Barras", u"11"},
    {u"Tributo - DARF Normal", u"16"},
    {u"Tributo - GPS (Guia da Previdência Social)", u"17"},
    {u"Tributo - DARF Simples", u"18"},
    {u"Pagamento com Autenticação", u"20"},
    {u"Tributo - GARE SP ICMS", u"22"},
    {u"Tributo - GARE SP DR", u"23"},
    {u"Tributo - GARE SP ITCMD", u"24"},
    {u"Tributo - IPVA SP", u"25"},
    {u"Tributo - Licenciamento SP", u"26"},
    {u"Tributo - DPVAT SP", u"27"},
    {u"Liquidação de Títulos do Próprio Banco", u"30"},
    {u"Pagamento de Títulos de Outros Bancos", u"31"},
    {u"TED - Outra Titularidade", u"41"},
    {u"TED - Mesma Titularidade", u"43"},
};

// Rows 0 to 5 are ordinary payments and rows 6 to 8 are taxes. dbFormaLancamentoUnbChange() relies
// on that split, not on the codes, which are out of order here.
const Forma FormasUnb[] = {
    {u"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", u"01"},
    {u"Crédito em Conta Corrente do Unibanco", u"02"},
    {u"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", u"03"},
    {u"Ordem Pagamento/Cheque Administrativo", u"04"},
    {u"Liquidação de Títulos do Próprio Banco", u"30"},
    {u"Pagamento de Títulos de Outros Bancos", u"31"},
    {u"Tributo - DARF Simples", u"05"},
    {u"Tributo - DARF Normal", u"06"},
    {u"Tributo - GPS (Guia da Previdência Social)", u"07"},
};

// These codes have three digits, and the handler compares one of them as text ("073"), so the
// leading zero matters.
const Forma FormasCtb[] = {
    {u"DOC COMPE", u"071"},
    {u"Transf. de fundos de uma conta Citibank para outra conta Citibank", u"072"},
    {u"Cheque administrativo", u"073"},
    {u"Pagamento de título bancário (Ficha de Compensação)", u"081"},
    {u"TED (novo)", u"083"},
};

// The two PIX rows sit at the end, at 21 and 22, and dbFormaLancamentoItauChange() tests those
// numbers directly. A new row belongs after them unless the tests are changed too.
const Forma FormasItau[] = {
    {u"CRÉDITO EM CONTA CORRENTE NO ITAÚ", u"01"},
    {u"CHEQUE PAGAMENTO/ADMINISTRATIVO", u"02"},
    {u"DOC \"C\"", u"03"},
    {u"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", u"05"},
    {u"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", u"06"},
    {u"DOC \"D\"", u"07"},
    {u"ORDEM DE PAGAMENTO À DISPOSIÇÃO", u"10"},
    {u"PAGAMENTO DE CONCESSIONÁRIAS", u"13"},
    {u"DARF NORMAL", u"16"},
    {u"GPS - GUIA DA PREVIDÊNCIA SOCIAL", u"17"},
    {u"DARF SIMPLES", u"18"},
    {u"IPTU", u"19"},
    {u"GARE - SP ICMS", u"22"},
    {u"IPVA", u"25"},
    {u"DPVAT", u"27"},
    {u"GR-PR - COM CÓDIGO DE BARRAS", u"28"},
    {u"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", u"30"},
    {u"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", u"31"},
    {u"TED - OUTRO TITULAR", u"41"},
    {u"TED - MESMO TITULAR", u"43"},
    {u"CARTÃO SALÁRIO", u"60"},
    {u"PIX TRANSFERÊNCIA", u"45"},
    {u"PIX QR-CODE", u"47"},
};

// Rows 0, 1, 2, 3 and 8 are the ones for which the handler accepts a payment observation on the
// title. They are picked by position.
const Forma FormasSantander[] = {
    {u"Crédito em Conta Corrente", u"01"},
    {u"Transferências para outros bancos (DOC, TED CIP e TED STR)", u"03"},
    {u"Crédito em Conta Poupança", u"05"},
    {u"Ordem de Pagamento/Recibo", u"10"},
    {u"Pagamento de Contas e Tributos com Código de Barras", u"11"},
    {u"Tributo - DARF Normal", u"16"},
    {u"Tributo - GPS (Guia da Previdência Social)", u"17"},
    {u"Tributo - DARF Simples", u"18"},
    {u"Caixa \"Autenticação\"", u"20"},
    {u"Tributo - GARE SP ICMS", u"22"},
    {u"Tributo - GARE SP DR", u"23"},
    {u"Tributo - GARE SP ITCMD", u"24"},
    {u"Tributo - IPVA SP, RS e MG", u"25"},
    {u"Tributo - LICENCIAMENTO SP, RS e MG", u"26"},
    {u"Tributo - DPVAT SP, RS e MG", u"27"},
    {u"Liquidação de Títulos do Próprio Banco", u"30"},
    {u"Liquidação de Títulos outros Bancos", u"31"},
    {u"Ordem de Crédito por Teleprocessamento - OCT", u"35"},
};

// Kept in alphabetical order; the stored texts carry the trailing tab of the items (and a space
// before it in three), all but the four last of their kind.
const Forma FormasBradesco[] = {
    {u"Cadastro de favorecidos \t", u"99"},
    {u"Cartão Salário\t", u"04"},
    {u"Cheque Pagamento / Administrativo\t", u"02"},
    {u"Crédito em Conta Corrente\t", u"01"},
    {u"Crédito em Conta Poupança\t", u"05"},
    {u"Débito em Conta Corrente\t", u"50"},
    {u"Depósito Judicial em Conta Corrente\t", u"71"},
    {u"Depósito Judicial em Poupança\t", u"72"},
    {u"DOC/TED\t", u"03"},
    {u"Extrato de Conta Corrente\t", u"40"},
    {u"Extrato de Conta Investimento\t", u"73"},
    {u"Extrato para Gestão de Caixa\t", u"70"},
    {u"Liquidação de Títulos do Próprio Banco", u"30"},
    {u"OP à Disposição\t", u"10"},
    {u"Pagamento com Autenticação\t", u"20"},
    {u"Pagamento de Contas e Tributos com Código de Barras\t", u"11"},
    {u"Pagamento de Títulos de Outros Bancos", u"31"},
    {u"Pix QR-CODE", u"47"},
    {u"Pix Transferência", u"45"},
    {u"TED - Mesma Titularidade \t", u"43"},
    {u"TED - Outra Titularidade \t", u"41"},
    {u"TED para Transferência de Conta Investimento\t", u"44"},
    {u"Tributo - DARF Normal\t", u"16"},
    {u"Tributo - DARF Simples\t", u"18"},
    {u"Tributo - DARJ\t", u"21"},
    {u"Tributo - DPVAT\t", u"27"},
    {u"Tributo - GARE-SP DR\t", u"23"},
    {u"Tributo - GARE-SP ICMS\t", u"22"},
    {u"Tributo - GARE-SP ITCMD\t", u"24"},
    {u"Tributo - GPS (Guia da Previdência Social)\t", u"17"},
    {u"Tributo - IPTU - Prefeituras\t", u"19"},
    {u"Tributo - IPVA\t", u"25"},
    {u"Tributo - Licenciamento\t", u"26"},
};

// The handler's page choice and its array of captions both follow this order, so a new row needs
// an entry in each of them.
const Forma FormasPagFor[] = {
    {u"Crédito Conta Corrente", u"01"},
    {u"Cheque OP - Ordem Pagamento", u"02"},
    {u"DOC - Documento Ordem de Crédito", u"03"},
    {u"Crédito Conta Corrente Real Time", u"05"},
    {u"TED CIP", u"07"},
    {u"TED STR", u"08"},
    {u"Título de Terceiro (Boleto Bancário)", u"31"},
    {u"Rastreamento de Titulo (DDA)", u"30"},
};

// The last row is a blank choice with a null code. DBComboBox2Change() returns on it before it
// uses the index on its captions, which cover only the eight rows above.
const Forma FormasHSBC[] = {
    {u"Crédito Conta Corrente", u"01"},
    {u"Crédito Administrativo", u"02"},
    {u"DOC - Documento de Crédito", u"03"},
    {u"Crédito em Conta Poupança", u"05"},
    {u"Emissão de Cheque Salário", u"07"},
    {u"Arrecadação de Tributos Federais", u"34"},
    {u"Liquidação de Títulos em Carteira de Cobrança no HSBC", u"30"},
    {u"Liquidação de Títulos em Carteira em outros Bancos", u"31"},
    {u" ", nullptr},
};

// N is deduced from the array, so the list always has as many items as the table, in the same
// order. That keeps ItemIndex and row number equal.
template <std::size_t N> QStringList itens(const Forma (&formas)[N])
{
    QStringList v;
    for (const Forma& f : formas)
        v << QString::fromUtf16(f.item);
    return v;
}

// The code of the chosen item; empty when none is chosen.
template <std::size_t N> QString codigoDe(const Forma (&formas)[N], int indice)
{
    // Covers -1 for no selection, an index past the table and a row with a null code. For example,
    // index 8 of FormasHSBC is in range but still gives an empty string.
    if (indice < 0 || indice >= int(N) || !formas[indice].codigo) return {};
    return QString::fromUtf16(formas[indice].codigo);
}

// Locks or unlocks a field and shows the state by its colour. A null pointer is accepted, so
// callers can pass the result of findChild() straight in.
void editavelForma(TDBEdit* e, bool sim)
{
    if (!e) return;
    e->SetReadOnly(!sim);
    e->SetColor(sim ? clWindow : clMenu);
}

} // namespace

// Fills each combo from its table and connects its handler. The handlers read ItemIndex as a row
// number, so the items must come from the same table that the handler passes to codigoDe().
void TF_Titulo_Pagar_Detalhe_Modalidade::LigaFormasLancamento()
{
    using Handler = void (TF_Titulo_Pagar_Detalhe_Modalidade::*)(QObject*);
    // Each entry ties a control name, its items and its handler together. The three have to agree,
    // because nothing later checks that a handler belongs to the list shown.
    const struct
    {
        const char16_t* nome;
        QStringList itens;
        Handler handler;
    } combos[] = {
        {u"dbFormaLancamento", itens(FormasBB), &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange},
        {u"dbFormaLancamentoReal", itens(FormasReal),
         &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoRealChange},
        {u"dbFormaLancamentoUnb", itens(FormasUnb),
         &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoUnbChange},
        {u"dbFormaLancamentoCtb", itens(FormasCtb),
         &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoCtbChange},
        {u"dbFormaLancamentoItau", itens(FormasItau),
         &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoItauChange},
        {u"dbFormaLancamentoSantander", itens(FormasSantander),
         &TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange},
        {u"DBCBFormaLancamentoBradesco", itens(FormasBradesco),
         &TF_Titulo_Pagar_Detalhe_Modalidade::DBCBFormaLancamentoBradescoChange},
        {u"DBComboBox1", itens(FormasPagFor), &TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox1Change},
        {u"DBComboBox2", itens(FormasHSBC), &TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox2Change},
    };
    for (const auto& c : combos) {
        auto* combo = findChild<TDBComboBox*>(QString::fromUtf16(c.nome));
        // A combo that is not on the form is skipped and the others are still connected.
        if (!combo) continue;
        // The two older combos are recognised by their handler and get the key filters below.
        const bool antigo = c.handler == &TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox1Change ||
                            c.handler == &TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox2Change;
        combo->SetStyle(csDropDownList);
        combo->SetItems(c.itens);
        combo->ReadOnly = false;
        combo->setEnabled(true);
        // The member pointer is copied into the lambda because the combos array is local and is
        // gone by the time a change event fires. The combo itself arrives as Sender, and the
        // handlers depend on that.
        combo->OnChange = [this, h = c.handler](QObject* s) { (this->*h)(s); };
        if (antigo) {
            // no typing: the item is picked from the open list (F4 or Alt+Down opens it)
            combo->OnKeyDown = [](QObject*, int& tecla, Qt::KeyboardModifiers m) {
                // Keys that open the list, move the focus, confirm or cancel pass through. A plain
                // Down arrow does not, so the form cannot be changed by stepping through a closed
                // list.
                if (tecla == Qt::Key_F4 || (tecla == Qt::Key_Down && (m & Qt::AltModifier)) ||
                    tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_Return ||
                    tecla == Qt::Key_Enter || tecla == Qt::Key_Escape)
                    return;
                // Setting the key to zero is the VCL way of swallowing it.
                tecla = 0;
            };
            combo->OnKeyPress = [](QObject*, QChar& ch) {
                // The same filter for characters: only Enter and Escape are let through, and
                // anything else becomes a null character.
                if (ch != u'\r' && ch != u'\x1b') ch = QChar();
            };
        }
    }
    PageControl1->OnChange = [this](QObject* s) { PageControl1Change(s); };
}

// Has its own Editando() test, unlike the two helpers below, so it does nothing while the record
// is only being viewed.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaInss()
{
    if (!Editando()) return;
    Campo(u"CODIGO_PARAMETRO_PAG_INSS"_s).Clear();
    Campo(u"ID_PARAMETRO_PAGAMENTO_INSS"_s).Clear();
}

// Empties the supplier's branch and account with their check digits but leaves the bank code,
// which callers clear separately when it has to go too. It does not test Editando(), so the caller
// must have done so.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaConta()
{
    for (const QString& c : {u"CODIGO_AGENCIA_FORNECEDOR"_s, u"DIGITO_AGENCIA_FORNECEDOR"_s,
                             u"CONTA_CORRENTE_FORNECEDOR"_s, u"DIGITO_CONTA_FORNECEDOR"_s})
        Campo(c).Clear();
}

// Also relies on the caller having checked Editando().
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaContribuinte()
{
    Campo(u"TIPO_CONTRIBUINTE"_s).Clear();
    Campo(u"ID_CONTRIBUINTE"_s).Clear();
}

// Fills the PIX key and its type from the supplier's record. Each is tested on its own and only an
// empty one is filled, so a value already entered for this title is kept.
void TF_Titulo_Pagar_Detalhe_Modalidade::DefaultsChavePix()
{
    auto doFornecedor = [this](const QString& coluna) {
        const QVariant v = BuscaCampo(u"NIMBO_MAT.Fornecedor"_s, coluna, u"Codigo_Fornecedor"_s, QString(),
                                      Titulo.codigo_fornecedor);
        // A failed lookup and a null column both become an empty string.
        return v.isNull() || !v.isValid() ? QString() : v.toString();
    };
    if (Campo(u"CHAVE_PIX"_s).AsString().isEmpty())
        Campo(u"CHAVE_PIX"_s).SetAsString(doFornecedor(u"CHAVE_PIX"_s));
    if (Campo(u"TIPO_CHAVE"_s).AsString().isEmpty())
        Campo(u"TIPO_CHAVE"_s).SetAsString(doFornecedor(u"TIPO_CHAVE"_s));
}

// ---------------------------------------------------------------- Banco do Brasil

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaFormaLancamentoBB()
{
    // The combo's choice is applied only when the modality's bank is 1, so a call made while
    // another bank is selected changes nothing.
    if (!Editando() || Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger() != 1) return;
    LimpaInss();
    // Defaults under this flag go into a new record only. On an existing one, changing the form
    // keeps the values the user has already stored in those fields.
    const bool insere = MainTable->State() == db::dsInsert;
    if (insere) {
        Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(u"F"_s);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"20"_s);
    }
    auto* combo = findChild<TDBComboBox*>(u"dbFormaLancamento"_s);
    // The combo is found by name and not taken from a Sender, so this method can run without a
    // change event. A missing combo gives -1, the same as no selection.
    const int item = combo ? combo->ItemIndex() : -1;
    const QString codigo = codigoDe(FormasBB, item);
    // By this point the INSS parameters are already cleared and the insert defaults written. Only
    // the part that depends on the chosen form is skipped.
    if (codigo.isEmpty()) return;
    Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
    switch (item) {
    case 0:
        // A credit to a current account stays within the bank, so the supplier's bank is set to
        // the same code 1 that was tested above.
        Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(1);
        LimpaContribuinte();
        break;
    case 1:
        // Only the account and its digit are emptied here. The branch is kept, which is why
        // LimpaConta() is not used.
        Campo(u"CONTA_CORRENTE_FORNECEDOR"_s).SetAsString(QString());
        Campo(u"DIGITO_CONTA_FORNECEDOR"_s).SetAsString(QString());
        LimpaContribuinte();
        break;
    case 2:
        LimpaContribuinte();
        break;
    case 3:
        // Written on edits as well as inserts, and it replaces the "20" set above for a new
        // record.
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"30"_s);
        LimpaContribuinte();
        break;
    case 4:
        if (insere) Campo(u"FINALIDADE_DOC"_s).SetAsString(u"20"_s);
        break;
    case 5:
        // A payment order held at the bank's disposal has no destination account, so bank, bank
        // name, branch and account all go.
        Campo(u"CODIGO_BANCO_FORNECEDOR"_s).Clear();
        Campo(u"BANCO_CREDITO"_s).Clear();
        LimpaConta();
        break;
    // Rows 6 to 15: titles, bar-code payments and taxes. On a new record, "98" replaces the "20"
    // written before the switch.
    default:
        if (insere) Campo(u"FINALIDADE_DOC"_s).SetAsString(u"98"_s);
        // Row 11 is DARF Simples, code 18, which also starts with a revenue code and a zero
        // accumulated gross revenue.
        if (item == 11 && insere) {
            Campo(u"CODIGO_RECEITA_TRIBUTO"_s).SetAsString(u"6106"_s);
            Campo(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s).SetAsFloat(0);
        }
        break;
    }
}

// The page update is outside the guards of AplicaFormaLancamentoBB(), so it runs even when that
// method returned without writing.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange(QObject*)
{
    AplicaFormaLancamentoBB();
    MostraTabModalidade();
}

// ---------------------------------------------------------------- Banco Real

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoRealChange(QObject* Sender)
{
    // Field changes happen only in edit or insert state, while MostraTabModalidade() at the end
    // runs in either case. The order inside is insert defaults first, then the code, then the
    // adjustments of the chosen row, which may override those defaults.
    if (Editando()) {
        LimpaInss();
        const bool insere = MainTable->State() == db::dsInsert;
        if (insere) {
            Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(u"F"_s);
            // This default lasts only for some forms. Rows 0 to 3 and 16 to 18 clear it again
            // through LimpaContribuinte(), so it remains for bar-code payments, taxes and the
            // bank's own titles.
            Campo(u"TIPO_CONTRIBUINTE"_s).SetAsInteger(2);
            Campo(u"FINALIDADE_DOC"_s).SetAsString(u"20"_s);
        }
        // The cast is unchecked, so Sender must be the combo itself. The same holds for the other
        // handlers that read ItemIndex this way.
        const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
        const QString codigo = codigoDe(FormasReal, item);
        // With nothing chosen, the modality already in the record stays.
        if (!codigo.isEmpty()) Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
        auto finalidade = [this](const char16_t* v) {
            Campo(u"FINALIDADE_DOC"_s).SetAsString(QString::fromUtf16(v));
        };
        // Empties account and digit but keeps the branch, for the cheque and the payment order.
        auto contaVazia = [this] {
            Campo(u"CONTA_CORRENTE_FORNECEDOR"_s).SetAsString(QString());
            Campo(u"DIGITO_CONTA_FORNECEDOR"_s).SetAsString(QString());
        };
        switch (item) {
        case 0:
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(356);
            LimpaContribuinte();
            break;
        case 1:
            contaVazia();
            LimpaContribuinte();
            break;
        // DOC/TED, titles of other banks and the two TED rows need no contributor. Of these, only
        // the titles (row 16) also get a purpose.
        case 2:
        case 16:
        case 17:
        case 18:
            if (item == 16) finalidade(u"98");
            LimpaContribuinte();
            break;
        case 3:
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(356);
            contaVazia();
            LimpaContribuinte();
            break;
        case 4:
            // A bar-code payment takes its purpose from the FGTS flag: 0 gives "98" and any other
            // value gives "22".
            if (insere) finalidade(Campo(u"PAGAMENTO_FGTS"_s).AsInteger() == 0 ? u"98" : u"22");
            break;
        // Tax rows whose purpose is only a default for a new record. Licenciamento and DPVAT below
        // write theirs on edits too.
        case 5:
        case 6:
        case 9:
        case 10:
        case 11:
        case 12:
            if (insere) finalidade(u"22");
            break;
        case 7:
            if (insere) {
                finalidade(u"22");
                Campo(u"CODIGO_RECEITA_TRIBUTO"_s).SetAsString(u"6106"_s);
                Campo(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s).SetAsFloat(0);
            }
            break;
        case 13:
            finalidade(u"22");
            break;
        case 14:
            finalidade(u"22");
            Campo(u"NUMERO_PARCELA_NOTIFICACAO"_s).SetAsString(u"5"_s);
            break;
        case 15:
            finalidade(u"98");
            break;
        default:
            break;
        }
        // a tax is paid for no favoured party
        if (!((item >= 0 && item <= 4) || (item >= 15 && item <= 18))) {
            // Rows 5 to 14 arrive here. On a new GPS record (row 6), for instance, the "F" written
            // at the top is emptied again, so this has to stay after the defaults.
            Campo(u"RAZAO_SOCIAL_FAVORECIDO"_s).SetAsString(QString());
            Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(QString());
        }
    }
    MostraTabModalidade();
}

// ---------------------------------------------------------------- Unibanco

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoUnbChange(QObject* Sender)
{
    // Same sequence as for Banco Real: defaults, code, then the adjustments of the row, with the
    // page update outside the edit test.
    if (Editando()) {
        LimpaInss();
        const bool insere = MainTable->State() == db::dsInsert;
        if (insere) {
            Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(u"F"_s);
            Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"5"_s);
        }
        const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
        const QString codigo = codigoDe(FormasUnb, item);
        if (!codigo.isEmpty()) Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
        auto finalidade = [this](const QString& v) { Campo(u"FINALIDADE_DOC"_s).SetAsString(v); };
        // The non-tax rows drop the contributor. Rows 6 to 8 set TIPO_CONTRIBUINTE in the switch
        // below.
        if (item >= 0 && item <= 5) LimpaContribuinte();
        switch (item) {
        case 0:
            if (insere) finalidade(u"2"_s);
            break;
        case 1:
            if (insere) {
                finalidade(u"2"_s);
                Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"5"_s);
            }
            // Rows 1 to 3 are paid through Unibanco itself, so its code 409 is written on edits as
            // well.
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(409);
            break;
        case 2:
            // The purpose is emptied on purpose for this form, even if an earlier choice had
            // filled it.
            finalidade(QString());
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(409);
            break;
        case 3:
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(409);
            if (insere) finalidade(u"7"_s);
            break;
        case 5:
            finalidade(u"9"_s);
            break;
        case 6:
        case 7:
        case 8:
            // The three taxes share contributor type and purpose, both written on edits too. Only
            // DARF Simples (row 6) also gets a revenue code, and only in a new record.
            Campo(u"TIPO_CONTRIBUINTE"_s).SetAsString(u"1"_s);
            finalidade(u"6"_s);
            if (item == 6 && insere) Campo(u"CODIGO_RECEITA_TRIBUTO"_s).SetAsString(u"6106"_s);
            break;
        default:
            break;
        }
    }
    MostraTabModalidade();
}

// ---------------------------------------------------------------- Citibank

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoCtbChange(QObject* Sender)
{
    // Works on the code and not on the row number, so the order of FormasCtb does not matter here.
    if (Editando()) {
        LimpaInss();
        // Purpose and clearing code are emptied at every change, whatever is chosen, so values
        // left by another bank's form do not stay in the record.
        Campo(u"FINALIDADE_DOC"_s).Clear();
        Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        if (MainTable->State() == db::dsInsert) Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(u"F"_s);
        const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
        const QString codigo = codigoDe(FormasCtb, item);
        // With nothing chosen, both the modality and CODIGO_FILIAL stay. Choosing "071" after
        // "073" writes the new code and drops the branch office.
        if (!codigo.isEmpty()) {
            Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
            // only the administrative cheque is drawn at a branch
            if (codigo != u"073"_s) Campo(u"CODIGO_FILIAL"_s).Clear();
        }
    }
    MostraTabModalidade();
}

// ---------------------------------------------------------------- Itaú

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoItauChange(QObject* Sender)
{
    // Read before the edit test because the visibility of the account tab further down depends on
    // it even when the record is only being viewed.
    const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
    if (Editando()) {
        if (MainTable->State() == db::dsInsert) {
            Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(u"F"_s);
            Campo(u"TIPO_CONTRIBUINTE"_s).SetAsInteger(2);
            Campo(u"FINALIDADE_DOC"_s).SetAsString(u"20"_s);
        }
        const QString codigo = codigoDe(FormasItau, item);
        if (!codigo.isEmpty()) Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
        // Cheque (1) and payment order (6) have no destination account.
        if (item == 1 || item == 6) LimpaConta();
        if (item == 21 || item == 22) {
            // Only the transfer looks up the supplier's key. For the QR code, the key fields are
            // cleared a few lines below.
            if (item == 21) DefaultsChavePix();
            pgFormaLancItau->SetActivePage(tbPIX);
            tbPIX->SetTabVisible(true);
            // A PIX payment is directed by its key or QR code, so bank and account data left from
            // an earlier form are removed.
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).Clear();
            Campo(u"BANCO_CREDITO"_s).Clear();
            LimpaConta();
            // Key and QR code exclude each other: row 21 (code 45) keeps the key and drops the QR
            // code, row 22 (code 47) does the reverse.
            if (item == 21) {
                Campo(u"PIX_QRCODE"_s).Clear();
            } else {
                Campo(u"TIPO_CHAVE"_s).Clear();
                Campo(u"CHAVE_PIX"_s).Clear();
            }
            if (auto* g = findChild<TDBRadioGroup*>(u"cxDBRG_itau_pix"_s)) g->SetItemIndex(2);
        }
        // Tests the field and not the local code, so it must follow the assignment above. With no
        // item chosen, the modality already stored decides. In this table "16" is DARF NORMAL, the
        // one form that keeps the INSS parameters.
        if (Campo(u"MODALIDADE_PAGAMENTO"_s).AsString() != u"16"_s) LimpaInss();
    }
    // Hidden for the two PIX rows and shown again for any other, so moving from PIX back to an
    // account credit restores the tab.
    if (auto* credito = findChild<TTabSheet*>(u"TabCreditoCCItau"_s))
        credito->SetTabVisible(item != 21 && item != 22);
    MostraTabModalidade();
}

// ---------------------------------------------------------------- Santander

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange(QObject* Sender)
{
    // Turned on by the rows that can carry the title's payment observation. If it is still false
    // after the switch, a title with an observation causes the warning at the end.
    bool observacao = false;
    const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
    if (Editando()) {
        LimpaInss();
        // Row 0 is left out because its own case forces the favoured bank to 33, so a lookup would
        // be wasted.
        if (Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger() == 33 && item != 0) {
            // the favoured bank as stored, else the supplier's own, else its first active account's
            db::TQuery q(this);
            // The first non-null bank wins. It is read from the stored modality, not from the
            // form, so the result replaces an unsaved bank in the field. MIN picks the lowest
            // account id among the active ones, and ROWNUM keeps the inner query to a single
            // value.
            q.SetSQLText(uR"(SELECT /*PRG #6018 */ NVL(
         (SELECT M.CODIGO_BANCO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE M
           WHERE M.ID_TITULO_PAGAR_MODALIDADE = TO_NUMBER(:titulo_modalidade) AND ROWNUM = 1),
         NVL(F.CODIGO_BANCO,
             (SELECT C.CODIGO_BANCO FROM NIMBO_FIN.CONTA_CORRENTE_ENTIDADE C
               WHERE C.ID_CONTA_CORRENTE_ENTIDADE = (SELECT MIN(A.ID_CONTA_CORRENTE_ENTIDADE)
                                                       FROM NIMBO_FIN.CONTA_CORRENTE_ENTIDADE A
                                                      WHERE A.ID_ENTIDADE = F.ID_ENTIDADE
                                                        AND A.ATIVA = 1)))) CODIGO_BANCO
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.FORNECEDOR F
 WHERE T.SEQUENCIAL_TITULO_PAGAR = TO_NUMBER(:titulo)
   AND F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR)"_s);
            // Both keys are bound as text, which is why the SQL wraps them in TO_NUMBER.
            q.ParamByName(u"titulo"_s).SetAsString(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsString());
            q.ParamByName(u"titulo_modalidade"_s)
                .SetAsString(Campo(u"ID_TITULO_PAGAR_MODALIDADE"_s).AsString());
            q.Open();
            // If the title is not found or has no bank in any of the three places, the bank fields
            // keep what they hold.
            if (!q.IsEmpty() && !q.Fields(0).IsNull()) {
                const QVariant banco = q.Fields(0).Value();
                Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsString(banco.toString());
                const QVariant nome =
                    BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s, QString(), banco);
                // An unknown bank gives an empty name, so the name of the previous bank does not
                // stay beside the new code.
                Campo(u"BANCO_CREDITO"_s).SetAsString(nome.isNull() ? QString() : nome.toString());
            }
        }
        if (MainTable->State() == db::dsInsert) Campo(u"FINALIDADE_DOC"_s).SetAsString(u"20"_s);
        const QString codigo = codigoDe(FormasSantander, item);
        if (!codigo.isEmpty()) Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
        switch (item) {
        case 0:
            Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"000"_s);
            // Credit in account is possible only within Santander. The message offers nothing but
            // OK, and the bank is changed to 33 right after it.
            if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsInteger() != 33) {
                MessageDlgCaption(
                    u".:: Somente Transferência Bancária ::."_s,
                    u"Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco "
                    "Santander para efetuar o pagamento!!"_s,
                    mtInformation, {mbOK});
                Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(33);
            }
            observacao = true;
            break;
        case 1:
            Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"700"_s);
            observacao = true;
            break;
        case 3:
            // A payment order or receipt is collected in person, so branch and account are
            // emptied.
            LimpaConta();
            observacao = true;
            break;
        case 2:
        case 8:
            observacao = true;
            break;
        default:
            break;
        }
        if (Campo(u"MODALIDADE_PAGAMENTO"_s).AsString() != u"16"_s) LimpaInss();
        // A warning only: the chosen form stays in the record. Choosing row 4 (code 11) for a
        // title with an observation shows it, while row 1 (code 03) does not.
        if (!observacao && !ColunaTitulo(u"OBSERVACAO_PAGFOR"_s).toString().isEmpty())
            MessageDlg(u"Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada "
                       "não permite o envio.\r\nPor Favor verificar."_s,
                       mtWarning, {mbOK});
    }
    MostraTabModalidade();
}

// ---------------------------------------------------------------- Bradesco CNAB 240

void TF_Titulo_Pagar_Detalhe_Modalidade::DBCBFormaLancamentoBradescoChange(QObject* Sender)
{
    // Decisions here are made on the code and not on the row number, because the list is
    // alphabetical and a new entry would move the rows after it.
    if (Editando()) {
        if (MainTable->State() == db::dsInsert) {
            Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(u"F"_s);
            Campo(u"TIPO_CONTRIBUINTE"_s).SetAsInteger(2);
            Campo(u"FINALIDADE_DOC"_s).SetAsString(u"01"_s);
        }
        const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
        const QString codigo = codigoDe(FormasBradesco, item);
        if (!codigo.isEmpty()) Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
        // Code 02 is the cheque, which has no destination account.
        if (codigo == u"02"_s) LimpaConta();
        if (codigo == u"45"_s || codigo == u"47"_s) {
            // Runs before the fields are cleared below, but LimpaConta() does not touch the key,
            // so the defaults survive for code 45.
            if (codigo == u"45"_s) DefaultsChavePix();
            TabPix->SetTabVisible(true);
            pgFormaLancBradesco->SetActivePage(TabPix);
            // As with Itaú, a PIX payment keeps no bank or account, and only one of key and QR
            // code stays filled.
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).Clear();
            Campo(u"BANCO_CREDITO"_s).Clear();
            LimpaConta();
            if (codigo == u"45"_s) {
                Campo(u"PIX_QRCODE"_s).Clear();
            } else {
                Campo(u"TIPO_CHAVE"_s).Clear();
                Campo(u"CHAVE_PIX"_s).Clear();
            }
        }
        // Must come after the new code is written, since it reads the field. Only "16", DARF
        // Normal in this table, keeps the INSS parameters.
        if (Campo(u"MODALIDADE_PAGAMENTO"_s).AsString() != u"16"_s) LimpaInss();
    }
    MostraTabModalidade();
}

// ---------------------------------------------------------------- Bradesco PagFor and HSBC

void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox1Change(QObject* Sender)
{
    // This combo switches its own pages and does not call MostraTabModalidade(). Viewing a record
    // also runs the page switch, because Editando() or the insert state guards the direct field
    // writes, not the layout.
    const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
    const QString codigo = codigoDe(FormasPagFor, item);
    // Without a choice, the pages stay as they were. The return also keeps the index valid for the
    // captions below.
    if (codigo.isEmpty()) return;
    if (Editando()) Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
    auto* controle = findChild<TPageControl*>(u"PageControl2"_s);
    // The position in this list is the page number computed next.
    const QString nomes[] = {u"TabSheet_cc"_s, u"TabSheet_doc"_s, u"TabSheet_terceiro"_s,
                             u"TabSheet_ChequeOp"_s, u"TabDDA"_s};
    // Eight forms share five pages: 0 and 3 use the current account page, 2, 4 and 5 the DOC page,
    // and 1, 6 and 7 have one each. TED CIP, row 4, matches none of the tests and so gets 1,
    // TabSheet_doc.
    const int pagina = item == 0 || item == 3 ? 0 : item == 1 ? 3 : item == 6 ? 2 : item == 7 ? 4 : 1;
    // Unlike the optional labels below, the page control and its five sheets must exist on the
    // form, as their pointers are used untested.
    controle->SetVisible(true);
    for (int i = 0; i < 5; ++i)
        findChild<TTabSheet*>(nomes[i])->SetTabVisible(i == pagina);
    TTabSheet* ativa = findChild<TTabSheet*>(nomes[pagina]);
    controle->SetActivePage(ativa);
    // Indexed by row, not by page, because rows sharing a page need different captions. The empty
    // entries, for rows 1 and 6, leave the sheet's caption as it is.
    const QString legendas[] = {u"Crédito em Conta Corrente"_s,
                                {},
                                u"DOC - Documento de Ordem de Crédito"_s,
                                u"Crédito em Conta Corrente Real Time"_s,
                                u"TED CIP"_s,
                                u"TED STR"_s,
                                {},
                                u"Rastreamento de Titulos (DDA)"_s};
    if (!legendas[item].isEmpty()) ativa->SetCaption(legendas[item]);

    auto* valor = findChild<TDBEdit*>(u"DBEdit1"_s);
    // Shows or hides a control by name and ignores one that is not found.
    auto mostra = [this](const char16_t* nome, bool sim) {
        if (auto* w = findChild<QWidget*>(QString::fromUtf16(nome))) w->setVisible(sim);
    };
    switch (item) {
    case 0:
        if (auto* e = findChild<TDBEdit*>(u"Edit1"_s); e && Editando()) Campo(u"INSTRUCAO"_s).Clear();
        mostra(u"Label45", true);
        mostra(u"AdrockRadioGroup5", true);
        editavelForma(valor, true);
        // Rows 0 and 3 share a page, so each has to undo what the other showed or hid: here Label3
        // and its date are hidden, while row 3 shows them and hides Label45 and AdrockRadioGroup5.
        mostra(u"Label3", false);
        mostra(u"AdrockDBDateTimeEdit1", false);
        if (MainTable->State() == db::dsInsert) Campo(u"TIPO_DOCUMENTO"_s).SetAsString(u"05"_s);
        break;
    case 1:
    case 6:
        editavelForma(valor, false);
        // Only for the third-party title with a supplier bank filled in, and only if a page is
        // found for bank 237. The outer test must stay around the inner one, since the cheque
        // shares this case.
        if (item == 6 && Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() > 0)
            if (const PaginaBoleto* p = BoletoDoBanco(237)) SaiBancoBoleto(*p);
        break;
    case 2:
    case 4:
    case 5:
        for (const char16_t* n : {u"AdrockRadioGroup2", u"AdrockRadioGroup3", u"AdrockRadioGroup4"})
            if (auto* w = findChild<QWidget*>(QString::fromUtf16(n))) w->setEnabled(true);
        // Changing the combo does not click the radio group, so its handler is called directly
        // once the groups are enabled.
        AdrockRadioGroup2Click(findChild<QObject*>(u"AdrockRadioGroup2"_s));
        // On the shared DOC page, the value can be typed for DOC and TED STR but is locked for TED
        // CIP. The label and date below appear for the two TEDs and not for the DOC.
        editavelForma(valor, item != 4);
        mostra(u"Label2", item != 2);
        mostra(u"AdrockDBDateTimeEdit4", item != 2);
        if (item == 4 && MainTable->State() == db::dsInsert) Campo(u"CAMPO_LIVRE"_s).SetAsString(u"C"_s);
        break;
    case 3:
        mostra(u"Label45", false);
        mostra(u"AdrockRadioGroup5", false);
        editavelForma(valor, true);
        mostra(u"Label3", true);
        mostra(u"AdrockDBDateTimeEdit1", true);
        break;
    case 7: {
        const db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
        // The panel appears only for a filled bank other than Bradesco: 341 shows it, while 237 or
        // an empty field hides it.
        mostra(u"Panel14", !banco.IsNull() && !banco.AsString().isEmpty() && banco.AsInteger() != 237);
        break;
    }
    default:
        break;
    }
}

// Like the PagFor handler, it changes the pages even when the record is not being edited. Every
// field write it makes itself is guarded by Editando() or by the insert state.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox2Change(QObject* Sender)
{
    const int item = static_cast<TComboBox*>(Sender)->ItemIndex();
    const QString codigo = codigoDe(FormasHSBC, item);
    if (codigo.isEmpty()) return; // the blank item
    const bool escreve = Editando();
    if (escreve) Campo(u"MODALIDADE_PAGAMENTO"_s).SetAsString(codigo);
    auto* pagina1 = findChild<TTabSheet*>(u"TabSheet1"_s);
    auto* pagina2 = findChild<TTabSheet*>(u"TabSheet2"_s);
    // Rows 0 to 5 are credits and the tax collection on the first page, rows 6 and 7 are titles on
    // the second. The sheets and the page control must exist.
    const bool credito = item <= 5;
    pagina1->SetTabVisible(credito);
    pagina2->SetTabVisible(!credito);
    findChild<TPageControl*>(u"PageControl3"_s)->SetActivePage(credito ? pagina1 : pagina2);
    // Eight captions for nine rows: the blank ninth returned above. They are set at every change
    // because several forms share each page.
    const QString legendas[] = {u"Crédito em Conta Corrente"_s,
                                u"Crédito Administrativo"_s,
                                u"DOC - Documento de Ordem de Crédito"_s,
                                u"Crédito em Conta Poupança"_s,
                                u"Emissão de Cheque Salário"_s,
                                u"Arrecadação de Tributos Federeais"_s,
                                u"Liquidação de Títulos em Carteira de Cobrança no HSBC"_s,
                                u"Liquidação de Títulos em Carteira de Cobrança em outros Bancos"_s};
    (credito ? pagina1 : pagina2)->SetCaption(legendas[item]);

    auto edicao = [this](const char16_t* n) { return findChild<TDBEdit*>(QString::fromUtf16(n)); };
    // Proposes HSBC, code 399, when the supplier's bank is null, and then runs the exit logic for
    // the bank field of the page in use. That logic is called by hand because writing the field
    // from code does not move the focus out of it. It runs whether or not the bank was filled
    // here.
    auto bancoPadrao = [&](const char16_t* n) {
        if (escreve && Campo(u"CODIGO_BANCO_FORNECEDOR"_s).IsNull())
            Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsInteger(399);
        if (QString::fromUtf16(n) == u"DBEdit6"_s)
            DBEdit6Exit(edicao(n));
        else if (const PaginaBoleto* p = BoletoDoBanco(399))
            SaiBancoBoleto(*p);
    };
    // Hiding the INSS controls also clears their two fields while editing, so parameters from a
    // previous tax payment do not remain in the record unseen.
    auto inss = [&](bool mostra) {
        if (!mostra && escreve) {
            Campo(u"CODIGO_PARAMETRO_PAG_INSS"_s).Clear();
            Campo(u"ID_PARAMETRO_PAGAMENTO_INSS"_s).Clear();
        }
        for (const char16_t* n : {u"Label17", u"DBEdit11", u"DBText4", u"SpeedButton9"})
            if (auto* w = findChild<QWidget*>(QString::fromUtf16(n))) w->setVisible(mostra);
    };
    // The first flag rules DBEdit7 and DBEdit9, the second DBEdit8 and DBEdit10, so each pair is
    // locked or opened together.
    auto conta = [&](bool agencia, bool cc) {
        editavelForma(edicao(u"DBEdit7"), agencia);
        editavelForma(edicao(u"DBEdit9"), agencia);
        editavelForma(edicao(u"DBEdit8"), cc);
        editavelForma(edicao(u"DBEdit10"), cc);
    };
    auto* servico = findChild<TDBRadioGroup*>(u"AdrockDBRadioGroup12"_s);
    // Locked for the federal taxes alone. Rows 6 and 7 use the other page and leave its state
    // untouched.
    if (credito) servico->SetReadOnly(item == 5);
    switch (item) {
    case 0:
        // Only a default for a new record, whereas the savings credit in row 3 writes "2" on edits
        // as well.
        if (MainTable->State() == db::dsInsert) Campo(u"TIPO_CONTA"_s).SetAsString(u"1"_s);
        bancoPadrao(u"DBEdit6");
        conta(true, true);
        editavelForma(edicao(u"DBEdit3"), true);
        inss(false);
        break;
    case 1:
        bancoPadrao(u"DBEdit6");
        conta(true, false);
        inss(false);
        break;
    case 2:
        conta(true, true);
        editavelForma(edicao(u"DBEdit3"), true);
        inss(false);
        break;
    case 3:
        if (escreve) Campo(u"TIPO_CONTA"_s).SetAsString(u"2"_s);
        bancoPadrao(u"DBEdit6");
        conta(false, true);
        editavelForma(edicao(u"DBEdit3"), true);
        inss(false);
        break;
    case 4:
        bancoPadrao(u"DBEdit6");
        conta(false, false);
        inss(false);
        break;
    case 5:
        if (escreve) Campo(u"FINALIDADE_DOC"_s).SetAsString(u"95"_s);
        bancoPadrao(u"DBEdit6");
        conta(false, false);
        // The one form that shows the INSS controls and keeps their fields. The other first-page
        // forms pass false.
        inss(true);
        break;
    case 6:
    case 7:
        if (escreve) {
            // A title held at another bank cannot name HSBC. After row 6 has proposed 399,
            // switching to row 7 empties the field, while a different bank already entered is
            // kept.
            if (item == 7 && Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsInteger() == 399)
                Campo(u"CODIGO_BANCO_FORNECEDOR"_s).Clear();
            Campo(u"TIPO_CONTA"_s).SetAsString(u"1"_s);
            Campo(u"FINALIDADE_DOC"_s).SetAsString(u"1"_s);
        }
        // Row 7 gets no proposed bank, since 399 would bring back the value just cleared.
        if (item == 6) bancoPadrao(u"DBEdit13");
        break;
    default:
        break;
    }
}
