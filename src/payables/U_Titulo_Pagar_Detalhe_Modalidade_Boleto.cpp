// The slip and bill pages of the payment-modality dialog: the bar code or typeable line a user types
// or the reader writes, checked and cut into the record by the layout of the bank that issued the
// slip; the slip's fields shown for correction; the favoured bank of each slip page with its default
// layout; the utility and tax bar codes with their four-block lines.

#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBCtrlGrid.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Types.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesTexto.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

using namespace vcl;
using namespace payables;
using namespace Qt::Literals::StringLiterals;

namespace {

// Caption and text of the refusal shown when a slip page needs the favoured bank first;
// ConfereCodigoBarra and SaiTipoCodBar both raise it and then abort.
const QString AdvertenciaBoleto = u".:: Advertência ::."_s;
const QString InformeBancoBoleto = u"Informe o banco do fornecedor/pagamento para continuar!"_s;

// Search and look-up results come back as variants, so "nothing chosen" can be invalid, null or a
// text of blanks; the three count alike here.
bool semValor(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Columns of these types are formatted, rounded and joined as numbers by the slip code. A column
// of another type goes through as plain text, even when it holds digits.
bool colunaNumerica(const db::TField& f)
{
    return f.DataType() == db::ftFloat || f.DataType() == db::ftCurrency || f.DataType() == db::ftInteger;
}

// A number as the slip field list shows it.
QString numeroCampo(double v)
{
    // Trailing zeros are dropped: 123.45 gives 123.45, 12.5 gives 12.5 and 0 gives 0.
    return db::FormatFloat(u"0.##"_s, v);
}

// Puts the cursor back on the edit that must be corrected. The test matters because focusing a
// control that cannot take focus, as on a hidden tab, raises an error in the VCL and would cover
// the message just shown.
void focaBoleto(TControl* c)
{
    if (c && c->CanFocus()) c->SetFocus();
}

// Locks or frees one edit of a bills page, with the menu colour marking a locked one. It is a
// template because the due date is a TDBDateEdit and the others are TDBEdit.
template <class Edicao> void somenteLeituraConta(Edicao* e, bool leitura)
{
    if (!e) return;
    e->SetReadOnly(leitura);
    e->SetColor(leitura ? clMenu : clWindow);
}

// Compares a pressed key with the wanted one. Qt reports the keypad's Enter as Key_Enter and the
// main one as Key_Return, so asking for Key_Return accepts both.
bool teclaBoleto(int key, int qual)
{
    return key == qual || (qual == Qt::Key_Return && key == Qt::Key_Enter);
}

// The slip pages, bank by bank: the names of their controls and how each tab checks what is typed.
struct ControlesBoleto
{
    // Matched with CODIGO_BANCO_MODALIDADE, the paying bank of the record, and not with the bank
    // of the supplier.
    int banco;
    // Tells apart the two pages of bank 237: 1 for its older layout, 2 for CNAB 240. It is 0 for
    // the other banks, where BoletoDoPagador does not look at it.
    int leiaute237;
    // Besides naming the edit, this is the key by which the handler table and BoletoDoCodigo find
    // the page, so it must be unique among the rows.
    const char16_t* codigo;
    // Its item index has a meaning: 0 is the bar code and 1 the typeable line, and the same number
    // goes as TIPO into the layout queries.
    const char16_t* leiaute;
    const char16_t* rotuloCodigo;
    const char16_t* tipo;
    const char16_t* pesquisaTipo;
    const char16_t* rotuloTipo;
    const char16_t* bancoFornecedor;
    const char16_t* pesquisaBanco;
    const char16_t* nomeBanco;
    // Edits the value of the current row of the slip field list; leaving it writes the row back to
    // the record.
    const char16_t* valorCampo;
    const char16_t* limpa;
    // The values of MODALIDADE_PAGAMENTO for which the length and check digits are verified. With
    // another modality the code is cut without that verification.
    QStringList modalidades;
    bool novos; // the four newer banks: the favoured bank first, name look-ups that fail are told
};

// One row per slip page. The pair of bank and leiaute237 must stay unique, since BoletoDoPagador
// takes the first match, and a new row also needs its entry in ManipuladoresBoletos or its edit
// gets no exit and key handlers. The control names must equal the object names in the form.
const ControlesBoleto Boletos[] = {
    {1,
     0,
     u"edtCodBarBB",
     u"rgTipoLayoutBB",
     u"lblCodBarBB",
     u"dbtTipoCodBarBB",
     u"psqTipoCodBarBB",
     u"lblTipoCodBarBB",
     u"dbtCodBancoFornBB",
     u"psqBancoBB",
     u"lblBancoForn",
     u"dbeCampoBoletoBB",
     u"btnApagaCodBarBB",
     {u"30"_s, u"31"_s},
     false},
    {33,
     0,
     u"edtCodBarSantander",
     u"rgTipoLayoutSantander",
     u"lblCodBarSantander",
     u"dbtTipoCodBarSantander",
     u"psqTipoCodBarSantander",
     u"lblTipoCodBarSantander",
     u"dbtCodBancoFornSantander",
     u"psqBancoSantander",
     u"lblBancoFornSantander",
     u"dbeCampoBoletoSantander",
     u"SpeedButton23",
     {u"11"_s, u"30"_s, u"31"_s},
     false},
    {41,
     0,
     u"edtBanrisulCodBarraTT",
     u"rgpBanrisulTipoLayout",
     u"lblBanrisulCodBarras",
     u"edtBanrisulTipoCodBarraTT",
     u"btnBanrisulTipoCodigoBarra",
     u"LblTipoCodigoBarraBanrisul",
     u"edtBanrisulBancoFornecedorTT",
     u"btnBanrisulBancoTT",
     u"LblBancoFornBanrisul",
     u"edtBanrisulCampoCodBarraTT",
     u"btnBanrisulCodBarraLimpa",
     {u"30"_s, u"31"_s},
     true},
    {237,
     1,
     u"ed_Codigo_Barra",
     u"rg_Linha_Barra",
     u"lb_Linha_Barra",
     u"dbtTipoCodBar",
     u"psqTipoCodBar",
     u"lblTipoCodBar",
     u"edBanco",
     u"B_Banco_Pagfor",
     u"lbbanco",
     u"dbeCampoBoletoBrd",
     u"SpeedButton1",
     {u"31"_s},
     false},
    {237,
     2,
     u"edtCodBarBradesco",
     u"rgTipoLayoutBradesco",
     u"Label230",
     u"dbtTipoCodBarBradesco",
     u"psqTipoCodBarbradesco",
     u"lblTipoCodBarBradesco",
     u"dbtCodBancoFornBradesco",
     u"psqBancoBradesco1",
     u"lblBancoFornBradesco",
     u"DBEdit157",
     u"SpeedButton26",
     {u"19"_s, u"30"_s, u"31"_s},
     false},
    {341,
     0,
     u"edtCodBarItau",
     u"rgTipoLayoutItau",
     u"lblCodBarItau",
     u"dbtTipoCodBarItau",
     u"psqTipoCodBarItau",
     u"lblTipoCodBarItau",
     u"dbtCodBancoFornItau",
     u"psqBancoItau",
     u"lblBancoFornItau",
     u"dbeCampoBoletoItau",
     u"SpeedButton22",
     {u"13"_s, u"19"_s, u"28"_s, u"30"_s, u"31"_s},
     false},
    {356,
     0,
     u"edtCodBarReal",
     u"rgTipoLayoutReal",
     u"lblCodBarReal",
     u"dbtTipoCodBarReal",
     u"psqTipoCodBarReal",
     u"lblTipoCodBarReal",
     u"dbtCodBancoFornReal",
     u"psqBancoReal",
     u"lblBancoFornReal",
     u"dbeCampoBoletoReal",
     u"SpeedButton16",
     {u"30"_s, u"31"_s},
     false},
    {399,
     0,
     u"edtCodBarHSBC",
     u"rgTipoLayoutHSBC",
     u"Label20",
     u"dbtTipoCodBarHSBC",
     u"psqTipoCodBarHSBC",
     u"lblTipoCodBarHSBC",
     u"DBEdit13",
     u"SpeedButton10",
     u"Label21",
     u"dbeCampoBoletoHSBC",
     u"SpeedButton12",
     {u"31"_s},
     false},
    {409,
     0,
     u"edtCodBarUnb",
     u"rgTipoLayoutUnb",
     u"lblCodBarUnb",
     u"dbtTipoCodBarUnb",
     u"psqTipoCodBarUnb",
     u"lblTipoCodBarUnb",
     u"dbtCodBancoFornUnb",
     u"psqBancoUnb",
     u"lblBancoFornUnb",
     u"dbeCampoBoletoUnb",
     u"SpeedButton18",
     {u"30"_s, u"31"_s},
     false},
    {422,
     0,
     u"edtSafraCodBarraTT",
     u"rgpSafraTipoLayout",
     u"lblSafraCodBarras",
     u"edtSafraTipoCodBarraTT",
     u"btnSafraTipoCodigoBarra",
     u"LblTipoCodigoBarraSafra",
     u"edtSafraBancoFornecedorTT",
     u"btnSafraBancoTT",
     u"LblBancoFornSafra",
     u"edtSafraCampoCodBarraTT",
     u"btnSafraCodBarraLimpa",
     {u"CAB"_s, u"COB"_s},
     true},
    {637,
     0,
     u"edtSofisaCodBarraTT",
     u"rgpSofisaTipoLayout",
     u"lblSofisaCodBarras",
     u"edtSofisaTipoCodBarraTT",
     u"btnSofisaTipoCodigoBarra",
     u"LblTipoCodigoBarraSofisa",
     u"edtSofisaBancoFornecedorTT",
     u"btnSofisaBancoTT",
     u"LblBancoFornSofisa",
     u"edtSofisaCampoCodBarraTT",
     u"btnSofisaCodBarraLimpa",
     {u"30"_s, u"31"_s},
     true},
    {745,
     0,
     u"edtCodBarCtb",
     u"rgTipoLayoutCtb",
     u"lblCodBarCtb",
     u"dbtTipoCodBarCtb",
     u"psqTipoCodBarCtb",
     u"lblTipoCodBarCtb",
     u"dbtCodBancoFornCtb",
     u"psqBancoCtb",
     u"lblBancoFornCtb",
     u"dbeCampoBoletouCtb",
     u"SpeedButton20",
     {u"081"_s},
     false},
    {756,
     0,
     u"EdtCodBarraSicoob",
     u"RdGTipoLayoutSicoob",
     u"Label296",
     u"DBEdTipoCodBarSicoob",
     u"SpBTipoCodigoBarraSicoob",
     u"LblTipoCodigoBarraSicoob",
     u"DBEdtCodBancoFornSicoob",
     u"SpBBancoFornSicoob",
     u"LblBancoFornSicoob",
     u"DBEdit184",
     u"SpBCodigoBarraSicoob",
     {u"30"_s, u"31"_s},
     true},
};

// The pages of bills with bar code: the layout group, the bar code, the first block (the others'
// names follow it with 2, 3 and 4), the due date, the amount and the button that empties the blocks.
struct ControlesContas
{
    // Compared with the paying bank of the record by ContasDoPagador, which takes the first match,
    // so a bank has one row here.
    int banco;
    const char16_t* leiaute;
    const char16_t* codigo;
    // Order counts: position i is bound to the column LINHA_DIGITAVEL_BLOCO(i+1), and
    // SaiBlocoConta gets the column number from it.
    const char16_t* blocos[4];
    const char16_t* vencimento;
    const char16_t* valor;
    const char16_t* limpaLinha;
    // Chooses where the cursor goes after some refusals of a block: true sends it to the bar code
    // or the first block, false leaves it on the block just typed.
    bool focoNoCodigo;
};

// One row per bills page. The row order is also the order of contas_, and LigaBoletos relies on
// that when it reads Contas[i] for the page at the same index.
const ControlesContas Contas[] = {
    {237,
     u"rgTipoLayoutBradescoCtaTriComCodigoBarra",
     u"edtCodBarraBradescoCtaTriComCodigoBarra",
     {u"edtLinDig1BradescoCtaTriComCodigoBarra", u"edtLinDig2BradescoCtaTriComCodigoBarra",
      u"edtLinDig3BradescoCtaTriComCodigoBarra", u"edtLinDig4BradescoCtaTriComCodigoBarra"},
     u"edtDataVencimentoCtaTriComCodigoBarra",
     u"edtValorCtaTriComCodigoBarra",
     u"SpeedButton13",
     false},
    {33,
     u"rgTipoLayoutSantanderCtaTriComCodigoBarra",
     u"edtCodBarraSantanderCtaTriComCodigoBarra",
     {u"edtLinDig1SantanderCtaTriComCodigoBarra", u"edtLinDig2SantanderCtaTriComCodigoBarra",
      u"edtLinDig3SantanderCtaTriComCodigoBarra", u"edtLinDig4SantanderCtaTriComCodigoBarra"},
     u"edtDataVencimentoSantanderCtaTriComCodigoBarra",
     u"edtValorSantanderCtaTriComCodigoBarra",
     u"SpeedButton28",
     false},
    {41,
     u"RdGTipoLayoutTributosBanrisul",
     u"EdtCodBarraBanrisulCtaTriComCodigoBarra",
     {u"EdtLinDig1BanrisulCtaTriComCodigoBarra", u"edtLinDig2BanrisulCtaTriComCodigoBarra",
      u"edtLinDig3BanrisulCtaTriComCodigoBarra", u"edtLinDig4BanrisulCtaTriComCodigoBarra"},
     u"edtDataVencimentoBanrisulCtaTriComCodigoBarra",
     u"edtValorBanrisulCtaTriComCodigoBarra",
     u"btnBanrisulCodBrrasLimpaLinhaDigitavel",
     true},
    {637,
     u"RdGTipoLayoutTributosSofisa",
     u"EdtCodBarraSofisaCtaTriComCodigoBarra",
     {u"EdtLinDig1SofisaCtaTriComCodigoBarra", u"EdtLinDig2SofisaCtaTriComCodigoBarra",
      u"EdtLinDig3SofisaCtaTriComCodigoBarra", u"EdtLinDig4SofisaCtaTriComCodigoBarra"},
     u"EdtDataVencimentoSofisaCtaTriComCodigoBarra",
     u"edtValorSofisaCtaTriComCodigoBarra",
     u"btnSofisaCodBrrasLimpaLinhaDigitavel",
     true},
    {756,
     u"RdGTipoLayoutTributosSicoob",
     u"EdtCodBarraSicoobCtaTriComCodigoBarra",
     {u"EdtLinDig1SicoobCtaTriComCodigoBarra", u"EdtLinDig2SicoobCtaTriComCodigoBarra",
      u"EdtLinDig3SicoobCtaTriComCodigoBarra", u"EdtLinDig4SicoobCtaTriComCodigoBarra"},
     u"EdtDataVencimentoSicoobCtaTriComCodigoBarra",
     u"edtValorSicoobCtaTriComCodigoBarra",
     u"SpeedButton32",
     false},
};

using Modalidade = TF_Titulo_Pagar_Detalhe_Modalidade;

// Each slip page's bar-code edit with its handlers.
struct ManipuladoresBoleto
{
    // Must repeat the codigo of a row in Boletos letter by letter; the two tables are joined by
    // the edit's object name and a row without a partner is silently left unbound.
    const char16_t* codigo;
    void (Modalidade::*sai)(QObject*);
    void (Modalidade::*tecla)(QObject*, int&, Qt::KeyboardModifiers);
};
// Pointers to members, bound to the form instance in LigaBoletos. Keeping them in a table lets one
// loop wire the pages while each handler keeps its own name.
const ManipuladoresBoleto ManipuladoresBoletos[] = {
    {u"edtCodBarBB", &Modalidade::edtCodBarBBExit, &Modalidade::edtCodBarBBKeyDown},
    {u"edtCodBarSantander", &Modalidade::edtCodBarSantanderExit, &Modalidade::edtCodBarSantanderKeyDown},
    {u"edtBanrisulCodBarraTT", &Modalidade::edtBanrisulCodBarraTTExit,
     &Modalidade::edtBanrisulCodBarraTTKeyDown},
    {u"ed_Codigo_Barra", &Modalidade::ed_Codigo_BarraExit, &Modalidade::ed_Codigo_BarraKeyDown},
    {u"edtCodBarBradesco", &Modalidade::edtCodBarBradescoExit, &Modalidade::edtCodBarBradescoKeyDown},
    {u"edtCodBarItau", &Modalidade::edtCodBarItauExit, &Modalidade::edtCodBarItauKeyDown},
    {u"edtCodBarReal", &Modalidade::edtCodBarRealExit, &Modalidade::edtCodBarRealKeyDown},
    {u"edtCodBarHSBC", &Modalidade::edtCodBarHSBCExit, &Modalidade::edtCodBarHSBCKeyDown},
    {u"edtCodBarUnb", &Modalidade::edtCodBarUnbExit, &Modalidade::edtCodBarUnbKeyDown},
    {u"edtSafraCodBarraTT", &Modalidade::edtSafraCodBarraTTExit, &Modalidade::edtSafraCodBarraTTKeyDown},
    {u"edtSofisaCodBarraTT", &Modalidade::edtSofisaCodBarraTTExit, &Modalidade::edtSofisaCodBarraTTKeyDown},
    {u"edtCodBarCtb", &Modalidade::edtCodBarCtbExit, &Modalidade::edtCodBarCtbKeyDown},
    {u"EdtCodBarraSicoob", &Modalidade::EdtCodBarraSicoobExit, &Modalidade::EdtCodBarraSicoobKeyDown},
};

// Each bills page's bar-code edit with its handler and its blocks' one.
struct ManipuladoresContas
{
    // Joined to Contas by the same object name, through the bar-code edit, although the row also
    // serves the four block edits.
    const char16_t* codigo;
    void (Modalidade::*sai)(QObject*);
    // One handler for the four blocks of the page; it tells them apart by the sender.
    void (Modalidade::*saiBloco)(QObject*);
};
const ManipuladoresContas ManipuladoresContasTributos[] = {
    {u"edtCodBarraBradescoCtaTriComCodigoBarra", &Modalidade::edtCodBarraBradescoCtaTriComCodigoBarraExit,
     &Modalidade::edtLinDig1BradescoCtaTriComCodigoBarraExit},
    {u"edtCodBarraSantanderCtaTriComCodigoBarra", &Modalidade::edtCodBarraSantanderCtaTriComCodigoBarraExit,
     &Modalidade::edtLinDig1SantanderCtaTriComCodigoBarraExit},
    {u"EdtCodBarraBanrisulCtaTriComCodigoBarra", &Modalidade::EdtCodBarraBanrisulCtaTriComCodigoBarraExit,
     &Modalidade::EdtLinDig1BanrisulCtaTriComCodigoBarraExit},
    {u"EdtCodBarraSofisaCtaTriComCodigoBarra", &Modalidade::EdtCodBarraSofisaCtaTriComCodigoBarraExit,
     &Modalidade::EdtLinDig1SofisaCtaTriComCodigoBarraExit},
    {u"EdtCodBarraSicoobCtaTriComCodigoBarra", &Modalidade::EdtCodBarraSicoobCtaTriComCodigoBarraExit,
     &Modalidade::EdtLinDig1SicoobCtaTriComCodigoBarraExit},
};

// Climbs from the control through its parents to the nearest tab sheet, so a control inside panels
// or group boxes still finds its page. Null when there is no sheet above it, which the callers
// test.
TTabSheet* paginaDoControle(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* t = qobject_cast<TTabSheet*>(p)) return t;
    return nullptr;
}

} // namespace

// Turns the name tables into records of live controls and hangs the handlers on them. It must run
// before the other methods here are of use: BoletoDoPagador, ContasDoPagador and the handlers
// search boletos_ and contas_, which are filled here. For both kinds of page one loop fills the
// vector and a second one wires it.
void TF_Titulo_Pagar_Detalhe_Modalidade::LigaBoletos()
{
    // Finds a control by type and object name. The type cannot be deduced from the name, hence the
    // explicit operator() calls below. A name that does not match the form stops a debug build at
    // the assertion.
    auto achar = [this]<class T>(const char16_t* nome) {
        T* c = findChild<T*>(QString::fromUtf16(nome));
        Q_ASSERT(c);
        return c;
    };
    // Slip and bills pages can be sheets of the same page control, which has a single OnChange.
    // Their actions are gathered here per control and installed together at the end, so that one
    // page does not overwrite the handler of another.
    std::map<TPageControl*, std::vector<std::function<void(TTabSheet*)>>> aoMudarPagina;

    for (const ControlesBoleto& n : Boletos) {
        PaginaBoleto p;
        p.banco = n.banco;
        p.leiaute237 = n.leiaute237;
        p.modalidades = n.modalidades;
        // One flag of the table drives two behaviours: the favoured bank is demanded before the
        // code, and an error in a name look-up reaches the user instead of being swallowed.
        p.favorecidoAntes = n.novos;
        p.refusaNome = n.novos;
        // Only the CNAB 240 page of bank 237 tells the user that the bank typed was not found.
        p.avisaBanco = n.leiaute237 == 2;
        p.codigo = achar.operator()<TEdit>(n.codigo);
        p.leiaute = achar.operator()<TRadioGroup>(n.leiaute);
        p.rotuloCodigo = achar.operator()<TLabel>(n.rotuloCodigo);
        p.tipo = achar.operator()<TDBEdit>(n.tipo);
        p.pesquisaTipo = achar.operator()<TSpeedButton>(n.pesquisaTipo);
        p.rotuloTipo = achar.operator()<TLabel>(n.rotuloTipo);
        p.bancoFornecedor = achar.operator()<TDBEdit>(n.bancoFornecedor);
        p.pesquisaBanco = achar.operator()<TSpeedButton>(n.pesquisaBanco);
        p.nomeBanco = achar.operator()<TLabel>(n.nomeBanco);
        p.valorCampo = achar.operator()<TDBEdit>(n.valorCampo);
        // Taken from the bar-code edit, so the page is the sheet on which the code is typed; null
        // if it is on none.
        p.pagina = paginaDoControle(p.codigo);
        // the layout field list takes the whole width of a caption and a value
        p.valorCampo->SetMaxLength(250);
        boletos_.push_back(p);
        // The button is wired here for the newer banks only, and a missing one is tolerated,
        // unlike the controls above.
        if (TSpeedButton* limpa = findChild<TSpeedButton*>(QString::fromUtf16(n.limpa)); limpa && n.novos)
            limpa->OnClick = [e = p.codigo](QObject*) {
                e->SetText(QString());
                focaBoleto(e);
            };
    }
    // A second loop on purpose: the lambdas keep pointers to the elements, and a push_back that
    // grew the vector would leave them dangling. For the same reason boletos_ must not grow or
    // shrink after this.
    for (std::size_t i = 0; i < boletos_.size(); ++i) {
        const PaginaBoleto* p = &boletos_[i];
        for (const ManipuladoresBoleto& m : ManipuladoresBoletos)
            if (p->codigo->objectName() == QStringView(m.codigo)) {
                p->codigo->OnExit = std::bind_front(m.sai, this);
                p->codigo->OnKeyDown = std::bind_front(m.tecla, this);
            }
        // The caption follows the chosen layout on whatever page was clicked, but the field list
        // is rebuilt only for the page of the paying bank. Q_Grid is shared by the pages, so
        // another page's click must not refill it.
        p->leiaute->OnClick = [this, p](QObject*) {
            const int item = p->leiaute->ItemIndex();
            if (item >= 0 && item < p->leiaute->Items().size())
                p->rotuloCodigo->SetCaption(p->leiaute->Items().at(item));
            // While reiniciandoLeiautes_ is set the groups are being changed by code, and the list
            // is not rebuilt for each change.
            if (reiniciandoLeiautes_ || BoletoDoPagador() != p) return;
            // The older page of bank 237 goes through the bank again when one is set, which can
            // also choose the default layout; that path ends in MontaGridCamposBoleto as well.
            if (p->leiaute237 == 1 && !Campo(u"CODIGO_BANCO_FORNECEDOR"_s).IsNull())
                SaiBancoBoleto(*p);
            else
                MontaGridCamposBoleto();
        };
        p->tipo->OnExit = [this, p](QObject*) { SaiTipoCodBar(*p); };
        p->tipo->OnKeyDown = [p](QObject*, int& key, Qt::KeyboardModifiers) {
            // On the page of bank 756, F3 does nothing in the layout edit; its search opens with
            // the button.
            if (!teclaBoleto(key, Qt::Key_F3) || p->banco == 756) return;
            // F3 must not open a search that the page has closed to the mouse, and the pages close
            // it differently: bank 1 disables the edit, banks 41, 422 and 637 hide the button, and
            // the rest disable the button.
            const bool pode = p->banco == 1 ? p->tipo->isEnabled()
                              : p->banco == 41 || p->banco == 422 || p->banco == 637
                                  ? p->pesquisaTipo->isVisible()
                                  : p->pesquisaTipo->isEnabled();
            if (pode) p->pesquisaTipo->Click();
        };
        p->pesquisaTipo->OnClick = [this, p](QObject*) { PesquisaTipoCodBar(*p); };
        p->bancoFornecedor->OnExit = [this, p](QObject*) { SaiBancoBoleto(*p); };
        p->bancoFornecedor->OnKeyDown = [p](QObject*, int& key, Qt::KeyboardModifiers) {
            if (!teclaBoleto(key, Qt::Key_F3)) return;
            // the older tabs' slip pages search only while their bank edit is enabled
            const bool guarda = !p->refusaNome && p->leiaute237 != 1 && p->banco != 399;
            if (!guarda || p->bancoFornecedor->isEnabled()) p->pesquisaBanco->Click();
        };
        p->pesquisaBanco->OnClick = [this, p](QObject*) { PesquisaBancoBoleto(*p); };
        // Without this, a value corrected in the current row and left by the Tab key would wait
        // for a scroll of the list to reach the record.
        p->valorCampo->OnExit = [this](QObject*) { SetaValorCampoBoleto(false); };
        // The action compares the sheet just opened with its own, so the actions sharing a control
        // can run one after another and the ones for other sheets do nothing.
        if (p->pagina && p->pagina->PageControl())
            aoMudarPagina[p->pagina->PageControl()].push_back([this, p](TTabSheet* ativa) {
                if (ativa == p->pagina && BoletoDoPagador() == p) MontaGridCamposBoleto();
            });
    }

    for (const ControlesContas& n : Contas) {
        PaginaContas p;
        p.banco = n.banco;
        p.leiaute = achar.operator()<TRadioGroup>(n.leiaute);
        p.codigo = achar.operator()<TDBEdit>(n.codigo);
        for (int i = 0; i < 4; ++i)
            p.blocos[i] = achar.operator()<TDBEdit>(n.blocos[i]);
        p.vencimento = achar.operator()<TDBDateEdit>(n.vencimento);
        p.valor = achar.operator()<TDBEdit>(n.valor);
        p.focoNoCodigo = n.focoNoCodigo;
        contas_.push_back(p);
    }
    // Same two-step pattern as the slip pages: the lambdas hold pointers into contas_, which is
    // complete by now.
    for (std::size_t i = 0; i < contas_.size(); ++i) {
        const PaginaContas* p = &contas_[i];
        // The code present on entering is remembered, for SaiCodBarraConta to put back if the new
        // one is refused.
        p->codigo->OnEnter = [this](QObject*) { GuardaCodigoContaAntes(); };
        for (const ManipuladoresContas& m : ManipuladoresContasTributos)
            if (p->codigo->objectName() == QStringView(m.codigo)) {
                p->codigo->OnExit = std::bind_front(m.sai, this);
                for (TDBEdit* b : p->blocos)
                    b->OnExit = std::bind_front(m.saiBloco, this);
            }
        // the dots, blanks and dashes a bill prints between digits are not typed into its columns,
        // whose lengths count digits only
        for (TDBEdit* e : {p->codigo, p->blocos[0], p->blocos[1], p->blocos[2], p->blocos[3]})
            e->OnKeyPress = [](QObject*, QChar& k) {
                // A null character tells the edit to drop the key. This covers typing alone;
                // SemSeparadores cleans the text again on exit.
                if (k == u'.' || k == u' ' || k == u'-') k = QChar();
            };
        // Item 1 means the line is typed and the four blocks open; any other index opens the bar
        // code. Clicks on a page that is not the paying bank's change nothing.
        p->leiaute->OnClick = [this, p](QObject*) {
            if (ContasDoPagador() == p)
                AlternaLayoutContaTributo(p->leiaute->ItemIndex() == 1 ? u"L"_s : u"B"_s);
        };
        if (TSpeedButton* limpa = findChild<TSpeedButton*>(QString::fromUtf16(Contas[i].limpaLinha)))
            limpa->OnClick = [this, p](QObject*) {
                // The columns can be cleared only while the record is being edited. The texts are
                // emptied below in either case.
                if (Editando()) {
                    Campo(u"LINHA_DIGITAVEL_BOLETO"_s).Clear();
                    for (int k = 1; k <= 4; ++k)
                        Campo(u"LINHA_DIGITAVEL_BLOCO%1"_s.arg(k)).Clear();
                }
                for (TDBEdit* b : p->blocos)
                    b->SetText(QString());
            };
        if (TTabSheet* pagina = paginaDoControle(p->leiaute); pagina && pagina->PageControl())
            aoMudarPagina[pagina->PageControl()].push_back([this, p, pagina](TTabSheet* ativa) {
                if (ativa == pagina && ContasDoPagador() == p)
                    AlternaLayoutContaTributo(p->leiaute->ItemIndex() == 1 ? u"L"_s : u"B"_s);
            });
    }

    // Until the form of launching chooses the sub-page, opening a slip or bills page prepares it.
    for (auto& [controle, acoes] : aoMudarPagina)
        controle->OnChange = [c = controle, acoes = std::move(acoes)](QObject*) {
            // Runs the gathered actions with the sheet now active.
            for (const auto& a : acoes)
                a(c->ActivePage());
        };

    // Before the move the current row is still the one being left, so its corrected value is saved
    // to the record. The flag keeps this quiet while code itself walks through the list.
    Q_Grid->BeforeScroll = [this](db::TDataSet&) {
        if (!montandoGrid_) SetaValorCampoBoleto(false);
    };
    // After the move the current row is the one reached, and it is written back as well.
    Q_Grid->AfterScroll = [this](db::TDataSet&) {
        if (!montandoGrid_) SetaValorCampoBoleto(false);
    };
}

// Finds the slip page of the paying bank, or null when there is no table or the bank has no page.
// The callers treat null as nothing to do, so the methods can be called for whatever modality the
// record has.
const TF_Titulo_Pagar_Detalhe_Modalidade::PaginaBoleto*
TF_Titulo_Pagar_Detalhe_Modalidade::BoletoDoPagador() const
{
    if (!MainTable) return nullptr;
    const int banco = int(Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger());
    // Used for bank 237 alone: "CNAB 240" picks its page 2, and other text, an empty one included,
    // picks page 1.
    const int leiaute = leiaute_pagfor == u"CNAB 240"_s ? 2 : 1;
    for (const PaginaBoleto& p : boletos_)
        if (p.banco == banco && (banco != 237 || p.leiaute237 == leiaute)) return &p;
    return nullptr;
}

// The bills counterpart of BoletoDoPagador, with the same meaning of null.
const TF_Titulo_Pagar_Detalhe_Modalidade::PaginaContas*
TF_Titulo_Pagar_Detalhe_Modalidade::ContasDoPagador() const
{
    if (!MainTable) return nullptr;
    const int banco = int(Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger());
    // Bank 237 has a bills page under CNAB 240 only, so with another layout there is none to
    // return.
    if (banco == 237 && leiaute_pagfor != u"CNAB 240"_s) return nullptr;
    for (const PaginaContas& p : contas_)
        if (p.banco == banco) return &p;
    return nullptr;
}

// Builds the field list only if the slip page is the sheet on show, and starts a bills page in the
// bar-code layout, with the blocks locked.
void TF_Titulo_Pagar_Detalhe_Modalidade::PreparaPaginasBoleto()
{
    // what the form of launching will do when it chooses the sub-page: the page shown is made ready
    if (const PaginaBoleto* p = BoletoDoPagador();
        p && p->pagina && p->pagina->PageControl() && p->pagina->PageControl()->ActivePage() == p->pagina)
        MontaGridCamposBoleto();
    if (ContasDoPagador()) AlternaLayoutContaTributo(u"B"_s);
}

// Returns the default layout of a bank, the row marked as standard. Zero means there is none, and
// SaiBancoBoleto then writes nothing to ID_TIPO_CODBAR.
double TF_Titulo_Pagar_Detalhe_Modalidade::BuscaTipoCodBar(double banco)
{
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG #6018 */ ID_TIPO_CODBAR
  FROM NIMBO_FIN.TIPO_CODBAR
 WHERE CODIGO_BANCO = :CODIGO_BANCO
   AND CODIGO_BARRA_PADRAO = 1)")});
    q->ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(banco);
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields(0).AsFloat();
}

// Fills the list of slip fields in two steps: the query brings the captions and column names of
// the layout with a blank value, then each row receives the value its column has in the record.
// SetaValorCampoBoleto makes the way back. It leaves the old list alone when the paying bank has
// no slip page or the record has no layout.
void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCamposBoleto()
{
    const PaginaBoleto* p = BoletoDoPagador();
    if (!p) return;
    db::TField& tipo = Campo(u"ID_TIPO_CODBAR"_s);
    if (tipo.IsNull() || tipo.AsString().trimmed().isEmpty()) return;
    // Clears montandoGrid_ on every way out, including the early return and an exception; a flag
    // left set would stop the scroll handlers from saving corrections. The initialiser sets the
    // flag and binds the reference to it in one expression.
    struct Montando
    {
        bool& b;
        ~Montando() { b = false; }
    } montando{montandoGrid_ = true};
    // From here until the rows are filled the scroll handlers must be silent. A row just reached
    // still holds the blank of the query, and writing it back would wipe the value in the record
    // before it is read.
    Q_Grid->Close();
    // the values come from the record, each written into its row: never into the statement
    Q_Grid->SetSQLText(QStringLiteral(
        R"(SELECT DISTINCT /*PRG #6018 */ DESCRICAO DESCRICAO_CAMPO, ' ' VALOR_CAMPO, NOME_CAMPO
  FROM nimbo_fin.V_Config_Boleto
 WHERE NVL(ID_TIPO_CODBAR, 0) = :ID_TIPO_CODBAR
   AND TIPO = :TIPO)"));
    Q_Grid->ParamByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(tipo.AsFloat());
    // The same layout has separate field lists for the bar code (0) and the line (1), so the list
    // depends on the radio group too.
    Q_Grid->ParamByName(u"TIPO"_s).SetAsInteger(p->leiaute->ItemIndex());
    Q_Grid->Open();
    // No fields set up for this layout: the list is closed, and SetaValorCampoBoleto then finds it
    // inactive and writes nothing.
    if (Q_Grid->IsEmpty()) {
        Q_Grid->Close();
        return;
    }
    for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next()) {
        const QString nome = Q_Grid->FieldByName(u"NOME_CAMPO"_s).AsString().trimmed();
        // A layout may name a column the table does not have; FindField gives null for it and the
        // row keeps its blank instead of failing.
        db::TField* coluna = nome.isEmpty() ? nullptr : MainTable->FindField(nome);
        QString valor = u" "_s;
        // A null number is shown as 0, a null or empty text as a blank.
        if (coluna && colunaNumerica(*coluna))
            valor = numeroCampo(coluna->IsNull() ? 0 : coluna->AsFloat());
        else if (coluna && !coluna->AsString().isEmpty())
            valor = coluna->AsString();
        Q_Grid->Edit();
        Q_Grid->FieldByName(u"VALOR_CAMPO"_s).SetAsString(valor);
        Q_Grid->Post();
    }
    Q_Grid->First();
    // Cleared ahead of the guard, so that the list is back in normal use before the first row is
    // written.
    montandoGrid_ = false;
    // arriving at the first row writes it back, as moving to any row does
    SetaValorCampoBoleto(false);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos)
{
    if (!MainTable || (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert)) return;
    // The list is closed when the layout has no fields or was not built yet, and there is no
    // current row to copy.
    if (!Q_Grid->Active() || Q_Grid->IsEmpty()) return;
    auto escreve = [this] {
        const QString nome = Q_Grid->FieldByName(u"NOME_CAMPO"_s).AsString().trimmed();
        if (nome.isEmpty()) return;
        db::TField& coluna = Campo(nome);
        const QString valor = Q_Grid->FieldByName(u"VALOR_CAMPO"_s).AsString();
        if (colunaNumerica(coluna)) {
            // an emptied number is no number; one typed with more decimals keeps its cents
            if (valor.trimmed().isEmpty()) {
                coluna.Clear();
            } else {
                coluna.SetAsString(valor);
                // SetAsString parses the text by the field's own rules, then the number is rounded
                // to cents: 12.347 becomes 1234.7, rounds to 1235 and is stored as 12.35.
                coluna.SetAsFloat(std::round(coluna.AsFloat() * 100) / 100);
            }
            return;
        }
        coluna.SetAsString(valor);
    };
    if (!todosCampos) {
        escreve();
        return;
    }
    // Walking through the list moves its cursor, which would call this method again from the
    // scroll handlers for each row; the flag holds them off.
    const bool antes = montandoGrid_;
    montandoGrid_ = true;
    // Puts back the value found on entry and not plain false, so that a call made while the flag
    // was already set does not end that state early. It also works when a column refuses its value
    // and throws.
    struct Volta
    {
        bool& b;
        bool v;
        ~Volta() { b = v; }
    } volta{montandoGrid_, antes};
    for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next())
        escreve();
}

// Cuts the text of the bar-code edit into the record's columns, by the name, position and length
// of each field in the layout, and rebuilds the field list. It checks nothing but the length
// reached by the layout; check digits are the task of ConfereCodigoBarra, which EnterCodigoBarra
// calls first.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto()
{
    const PaginaBoleto* p = BoletoDoPagador();
    if (!p) return;
    QString texto = p->codigo->Text();
    if (p->banco == 745) texto = texto.trimmed();
    // An empty edit or a lone "!" is no code, and the columns already cut stay as they are.
    if (texto.isEmpty() || texto == u"!"_s) return;
    // The whole cut is inside the try so that the list is rebuilt from the record even after a
    // failure halfway, and the error then goes on to the caller.
    try {
        std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
            R"(SELECT /*PRG #6018 */ NOME_CAMPO, POSICAO, TAMANHO
  FROM nimbo_fin.V_Config_Boleto
 WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR
   AND TIPO = :TIPO
 ORDER BY ORDEM)")});
        q->ParamByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(Campo(u"ID_TIPO_CODBAR"_s).AsFloat());
        q->ParamByName(u"TIPO"_s).SetAsInteger(p->leiaute->ItemIndex());
        q->Open();
        std::vector<CampoLeiaute> campos;
        for (; !q->Eof(); q->Next())
            campos.push_back({q->Fields(0).AsString().trimmed(), int(q->Fields(1).AsInteger()),
                              int(q->Fields(2).AsInteger())});
        // A layout without fields leaves the record untouched.
        if (!campos.empty()) {
            // The furthest position that a field of the layout reaches. With a reach of 47, a text
            // of 44 is refused here, before the record enters edit mode or a column is cleared.
            const int alcance = AlcanceLeiaute(campos);
            if (texto.size() < alcance) {
                MessageDlg(
                    u"Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
                    "parametrização desse banco!\rExistem campos parametrizados que vão até a posição "_s +
                        QString::number(alcance) + u" e o código de barras informado possui apenas "_s +
                        QString::number(texto.size()) + u" posições."_s,
                    mtError, {mbOK});
                // Abort raises the VCL's silent exception: it ends the operation through the catch
                // below, with no second message.
                Abort();
            }
            PoeEmEdicao();
            // Old values must go before the first piece is written, because the next loop appends
            // to a column that already has content. Clearing inside that loop would lose the
            // earlier pieces of a column named twice.
            for (const CampoLeiaute& c : campos)
                if (!Campo(c.nomeCampo).IsNull()) Campo(c.nomeCampo).Clear();
            // A column may appear in several rows of the layout, when its digits are not together
            // in the code. The pieces are joined in the order of the query: "123" and then "45"
            // make "12345" in a text column.
            for (const CampoLeiaute& c : campos) {
                db::TField& coluna = Campo(c.nomeCampo);
                const QString pedaco = PedacoCampo(texto, c);
                if (coluna.IsNull() || coluna.AsString().isEmpty()) {
                    // The amount comes as cents without a separator: the piece "0000012345" is
                    // read as 12345 and stored as 123.45. An empty piece or one with other
                    // characters is refused as an invalid value.
                    if (c.nomeCampo.compare(u"VALOR_DOCUMENTO"_s, Qt::CaseInsensitive) == 0) {
                        bool ok = false;
                        const qlonglong centavos = pedaco.toLongLong(&ok);
                        if (!ok) throw EConvertError(u"'%1' não é um valor válido"_s.arg(pedaco));
                        coluna.SetAsString(numeroCampo(double(centavos) / 100));
                    } else {
                        coluna.SetAsString(pedaco);
                    }
                } else if (colunaNumerica(coluna)) {
                    // A number already stored is turned back to text before the next piece is
                    // added: 12 followed by "5" becomes "125", which the field reads as 125. Zeros
                    // that led the first piece are gone by then, with no effect on the number.
                    coluna.SetAsString(numeroCampo(coluna.AsFloat()) + pedaco);
                } else {
                    coluna.SetAsString(coluna.AsString() + pedaco);
                }
            }
        }
    } catch (...) {
        MontaGridCamposBoleto();
        throw;
    }
    MontaGridCamposBoleto();
}

// Runs when the bar-code edit loses focus. The code is checked in both layouts, but leaving the
// edit cuts only a typeable line; in the bar-code layout the cut comes with the Enter key.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiCodigoBarra(const PaginaBoleto& p)
{
    ConfereCodigoBarra(p);
    if (p.leiaute->ItemIndex() == 1) EnterCodigoBarra(p);
}

// Checks the code without cutting it and returns the cleaned text. A refusal shows its message,
// brings the cursor back and aborts, so the caller's next step runs only for an accepted text. An
// empty text is accepted and returned as such.
QString TF_Titulo_Pagar_Detalhe_Modalidade::ConfereCodigoBarra(const PaginaBoleto& p)
{
    // a line typed as the slip prints it, with its dots and blanks, is read by its digits
    const QString digitos = SemSeparadores(p.codigo->Text());
    // Writes the text back only if it changed, so the edit shows the same digits that will be cut.
    if (digitos != p.codigo->Text()) p.codigo->SetText(digitos);
    QString texto = p.banco == 745 ? digitos.trimmed() : digitos;
    // The newer pages need the bank first because the default layout, by which the code will be
    // cut, is chosen from it. An empty code is let through, so the user can leave the edit without
    // being held there.
    if (p.favorecidoAntes && p.bancoFornecedor->Text().trimmed().isEmpty() && !texto.trimmed().isEmpty()) {
        MessageDlgCaption(AdvertenciaBoleto, InformeBancoBoleto, mtWarning, {mbOK});
        focaBoleto(p.bancoFornecedor);
        Abort();
    }
    const bool linha = p.leiaute->ItemIndex() == 1;
    // Modalities outside the page's list skip the length and check-digit tests, and for bank 33
    // also the storing of the code below.
    if (p.modalidades.contains(Campo(u"MODALIDADE_PAGAMENTO"_s).AsString()) && !texto.isEmpty()) {
        QString erro;
        if (linha) {
            // a line of another length has no field check digits where they are looked for
            if (texto.size() != 47)
                erro = u"Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"_s;
            else if (!ValidaLinhaDigitavel(texto))
                erro = u"Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!"_s;
        } else {
            if (texto.size() > 44)
                erro = u"Atenção! Quantidade de dígitos do Código de Barra Incorreta!"_s;
            else if (!ValidaCodigoBarras(texto))
                erro =
                    u"Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!"_s;
        }
        if (!erro.isEmpty()) {
            MessageDlg(erro, mtError, {mbOK});
            focaBoleto(p.codigo);
            Abort();
        }
        // For bank 33 the record also keeps the whole code, in bar-code form in both layouts: a
        // typed line is converted, a bar code goes in as it is.
        if (p.banco == 33) {
            PoeEmEdicao();
            Campo(u"CODIGO_BARRA_BOLETO"_s).SetAsString(linha ? LinhaDigitavelParaCodBarra(texto) : texto);
        }
    }
    return texto;
}

// Checks and then cuts. SaiCodigoBarra also ends here for a typeable line, which is then checked a
// second time; the second pass works on text already cleaned.
void TF_Titulo_Pagar_Detalhe_Modalidade::EnterCodigoBarra(const PaginaBoleto& p)
{
    // Enter cuts only what leaving the edit would accept: a refused code leaves the record as it was
    const QString texto = ConfereCodigoBarra(p);
    if (!texto.isEmpty() && texto != u"!"_s) SetarCodBarraBoleto();
}

// Runs when the layout edit is left and also closes the bank and layout searches. It demands the
// favoured bank, shows the description of the layout and rebuilds the field list.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiTipoCodBar(const PaginaBoleto& p)
{
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    // A layout belongs to a bank, and the query below looks it up by both. Without a bank the user
    // is sent to that edit.
    if (banco.IsNull() || banco.AsString().trimmed().isEmpty()) {
        MessageDlgCaption(AdvertenciaBoleto, InformeBancoBoleto, mtWarning, {mbOK});
        focaBoleto(p.bancoFornecedor);
        Abort();
    }
    // Empties the label when the layout does not belong to this bank, so a description of another
    // bank does not stay on screen.
    auto descricao = [&] {
        std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
            R"(SELECT /*PRG #6018 */ descricao
  FROM Nimbo_Fin.Tipo_CodBar
 WHERE id_tipo_codbar = :id_tipo_codbar
   AND Codigo_Banco = :Codigo_Banco)")});
        q->ParamByName(u"id_tipo_codbar"_s).SetAsFloat(Campo(u"ID_TIPO_CODBAR"_s).AsFloat());
        q->ParamByName(u"Codigo_Banco"_s).SetAsFloat(banco.AsFloat());
        q->Open();
        p.rotuloTipo->SetCaption(q->IsEmpty() ? QString() : q->Fields(0).AsString());
    };
    // The newer pages let a failed query reach the user and stop before the list is rebuilt; the
    // others go on to it.
    if (p.refusaNome) {
        descricao();
    } else {
        try {
            descricao();
        } catch (const std::exception&) {
            // the description is only shown: the layout is still read
        }
    }
    MontaGridCamposBoleto();
}

// Searches the layouts of the favoured bank by description, stores the one chosen and goes on as
// if it had been typed.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaTipoCodBar(const PaginaBoleto& p)
{
    p.tipo->SetFocus();
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    // The page of bank 1 asks for the bank silently, by moving the cursor, and opens no search. On
    // the others the search opens, and SaiTipoCodBar checks the bank afterwards.
    if (p.banco == 1 && (banco.IsNull() || banco.AsString().trimmed().isEmpty())) {
        focaBoleto(p.bancoFornecedor);
        return;
    }
    F_PesquisaGlobal->Query->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #6018 */ descricao "Descrição", id_tipo_codbar "Código"
  FROM Nimbo_Fin.tipo_codbar
 WHERE Codigo_Banco = :Codigo_Banco
   AND descricao like :wordsearch)"));
    F_PesquisaGlobal->Query->ParamByName(u"Codigo_Banco"_s).SetAsFloat(banco.AsFloat());
    // Counted from 1 in the select list, so 2 returns id_tipo_codbar and not the description.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant tipo = F_PesquisaGlobal->Open();
    // Closing the search without a choice leaves the record as it was and does not put it in edit
    // mode.
    if (semValor(tipo)) return;
    PoeEmEdicao();
    Campo(u"ID_TIPO_CODBAR"_s).SetAsFloat(tipo.toDouble());
    SaiTipoCodBar(p);
}

// Runs when the favoured bank is left, after its search, and on layout clicks of the older 237
// page. It shows the bank's name, gives the record the default layout if the bank changed, and
// ends in SaiTipoCodBar, which refuses an empty bank.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiBancoBoleto(const PaginaBoleto& p)
{
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    // With no bank the database is not asked and the label is emptied.
    auto nome = [&] {
        const QVariant n = banco.IsNull() ? QVariant()
                                          : BuscaCampo(u"Nimbo_Fin.Banco"_s, u"Nome"_s, u"Codigo_Banco"_s,
                                                       QString(), banco.AsFloat());
        p.nomeBanco->SetCaption(semValor(n) ? QString() : n.toString());
    };
    if (p.refusaNome) {
        nome();
    } else {
        try {
            nome();
        } catch (const std::exception&) {
            // a name that cannot be read leaves the label as it was; the layout is still chosen
        }
    }
    // The test reads the label, so it relies on the name look-up just above. The message does not
    // abort: the layout steps below still follow.
    if (p.avisaBanco && p.nomeBanco->Caption().isEmpty() && !banco.AsString().trimmed().isEmpty()) {
        MessageDlg(u"Banco não encontrado. Verifique!"_s, mtError, {mbOK});
        focaBoleto(p.bancoFornecedor);
    }
    // NovoCodBanco remembers the bank whose default was last looked up. The same bank left a
    // second time is not new, so a layout the user has chosen in place of the default is kept.
    const bool novo = !p.bancoFornecedor->Text().trimmed().isEmpty() && banco.AsFloat() != NovoCodBanco;
    if (!novo) {
        db::TField& tipo = Campo(u"ID_TIPO_CODBAR"_s);
        if (!tipo.IsNull() && !tipo.AsString().isEmpty()) {
            SaiTipoCodBar(p);
            return;
        }
    }
    // Reached for a new bank, or for the same one while the record still has no layout.
    const double tipo = BuscaTipoCodBar(banco.AsFloat());
    // Remembered even if the bank has no default, and before SaiTipoCodBar, which may abort.
    NovoCodBanco = banco.AsFloat();
    if (tipo > 0) {
        PoeEmEdicao();
        Campo(u"ID_TIPO_CODBAR"_s).SetAsFloat(tipo);
    }
    SaiTipoCodBar(p);
}

// The chosen bank goes through SaiBancoBoleto as a typed one does, so its name and default layout
// come along. A search closed without a choice changes nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoBoleto(const PaginaBoleto& p)
{
    const QVariant codigo =
        Pesquisa(p.bancoFornecedor, QStringLiteral(R"(SELECT /*PRG #6018 */ Nome "Nome", Codigo_Banco "Código"
  FROM Nimbo_Fin.Banco
 WHERE Nome like :wordsearch )"),
                 2);
    if (codigo.isNull()) return;
    PoeEmEdicao();
    Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsFloat(codigo.toDouble());
    SaiBancoBoleto(p);
}

// The issue date of the title, needed to read a due date out of a bill's bar code. It takes the
// dataset open in the calling form first, which may hold a date not yet saved, and asks the
// database only if that gives none. An invalid QDate means no date was found.
QDate TF_Titulo_Pagar_Detalhe_Modalidade::EmissaoTitulo() const
{
    if (Titulo.DS_TituloPagar && Titulo.DS_TituloPagar->DataSet())
        if (db::TField* f = Titulo.DS_TituloPagar->DataSet()->FindField(u"DATA_EMISSAO"_s); f && !f->IsNull())
            return f->AsDateTime().date();
    const QVariant emissao =
        BuscaCampo(u"NIMBO_FIN.TITULO_PAGAR"_s, u"DATA_EMISSAO"_s, u"SEQUENCIAL_TITULO_PAGAR"_s, QString(),
                   Titulo.sequencial_titulo_pagar);
    return semValor(emissao) ? QDate() : emissao.toDateTime().date();
}

// Reads a bill's bar code into its parts, or shows why not and aborts. The caller therefore gets a
// result only for an accepted code.
TCodBarFEBRABAN TF_Titulo_Pagar_Detalhe_Modalidade::ValidaCodBarraContaTributo(const QString& codigo)
{
    TCodBarFEBRABAN r;
    const ErroContaTributo erro = LeCodBarraContaTributo(codigo, EmissaoTitulo(), r);
    if (erro == ErroContaTributo::Nenhum) return r;
    MessageDlg(erro == ErroContaTributo::Tamanho
                   ? u"Atenção! Quantidade de dígitos do Código de Barra Incorreta!"_s
                   : u"Atenção! Dígito Verificador não confere!"_s,
               mtError, {mbOK});
    // Abort throws, so the return after it is not reached; it is there to give the function a
    // value on each path.
    Abort();
    return r;
}

// Tells whether the code itself carries the due date. The length is tested first, so an empty or
// half-typed code answers false.
bool TF_Titulo_Pagar_Detalhe_Modalidade::VencimentoNoCodBarra(const QString& codigo)
{
    return codigo.size() == 44 && VencimentoContaTributo(codigo, EmissaoTitulo()).isValid();
}

// Sets which edits of the bills page can be typed in. With "B" the bar code is open and the blocks
// locked; with other values, such as "L", the reverse. The two are never open together, since each
// one is derived from the other.
void TF_Titulo_Pagar_Detalhe_Modalidade::AlternaLayoutContaTributo(const QString& M)
{
    const PaginaContas* p = ContasDoPagador();
    if (!p) return;
    const bool codigo = M == u"B"_s;
    somenteLeituraConta(p->codigo, !codigo);
    for (TDBEdit* b : p->blocos)
        somenteLeituraConta(b, codigo);
    // The due date is typed by the user only when the code does not bring one.
    somenteLeituraConta(p->vencimento, VencimentoNoCodBarra(Campo(u"CODIGO_BARRA_BOLETO"_s).AsString()));
    // The amount stays locked in both layouts: it is read from the code by SaiCodBarraConta.
    somenteLeituraConta(p->valor, true);
}

// Checks the bar code of a bill and spreads its content over the record: due date, four blocks,
// whole line and amount. SaiBlocoConta joins here too, after building the code from the blocks, so
// both ways of typing fill the same columns.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiCodBarraConta(const PaginaContas& p)
{
    db::TField& campo = Campo(u"CODIGO_BARRA_BOLETO"_s);
    const QString digitos = SemSeparadores(campo.AsString());
    // Nothing typed is nothing to check, and the user may leave the edit.
    if (digitos.isEmpty()) return;
    PoeEmEdicao();
    if (digitos != campo.AsString()) campo.SetAsString(digitos);
    TCodBarFEBRABAN r;
    // The cleaned digits are already in the record at this point, so a refusal has to undo them.
    // The old code is restored and the exception goes on, which keeps the later columns from being
    // written.
    try {
        r = ValidaCodBarraContaTributo(digitos);
    } catch (...) {
        // a code refused leaves the record as it was before it was typed
        if (codigoContaAntes_.isEmpty())
            campo.Clear();
        else
            campo.SetAsString(codigoContaAntes_);
        codigoContaLido_ = false;
        throw;
    }
    // The accepted code becomes the one that a later refusal brings back.
    codigoContaAntes_ = digitos;
    codigoContaLido_ = false;
    // A code without a due date leaves the column alone, so a date typed by the user survives.
    if (r.DataVencimento.isValid())
        Campo(u"DATA_VENCIMENTO_BOLETO"_s).SetAsDateTime(QDateTime(r.DataVencimento, QTime()));
    const QString blocos[] = {r.linhaDigitavelBloco1, r.linhaDigitavelBloco2, r.linhaDigitavelBloco3,
                              r.linhaDigitavelBloco4};
    // Written even when the blocks were the ones typed; the values then come from the checked code
    // and agree with it.
    for (int i = 0; i < 4; ++i)
        Campo(u"LINHA_DIGITAVEL_BLOCO%1"_s.arg(i + 1)).SetAsString(blocos[i]);
    Campo(u"LINHA_DIGITAVEL_BOLETO"_s).SetAsString(blocos[0] + blocos[1] + blocos[2] + blocos[3]);
    Campo(u"VALOR"_s).SetAsFloat(r.Valor);
    // Bank 33 keeps the amount in a second column as well.
    if (p.banco == 33) Campo(u"VALOR_DOCUMENTO"_s).SetAsFloat(r.Valor);
    // Locks the date as soon as it came from the code, and frees it if this one has none, without
    // waiting for a change of layout.
    somenteLeituraConta(p.vencimento, r.DataVencimento.isValid());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::GuardaCodigoContaAntes()
{
    // a read not yet checked is not what a refusal brings back: the code before the read is
    if (!codigoContaLido_) codigoContaAntes_ = Campo(u"CODIGO_BARRA_BOLETO"_s).AsString();
}

// Checks one block of a bill's line when it is left, and once the four are complete builds the bar
// code from them. A block has 12 digits, 11 of the code and its check digit.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiBlocoConta(const PaginaContas& p, TDBEdit* bloco)
{
    // In the bar-code layout the blocks are filled by SaiCodBarraConta, and passing through them
    // must not start a check.
    if (p.leiaute->ItemIndex() != 1) return;
    // The position in the array gives the column: the third block has index 2 and column
    // LINHA_DIGITAVEL_BLOCO3. The handlers pass in only edits found in p.blocos.
    const int i = int(std::find(std::begin(p.blocos), std::end(p.blocos), bloco) - std::begin(p.blocos));
    db::TField& campo = Campo(u"LINHA_DIGITAVEL_BLOCO%1"_s.arg(i + 1));
    // a block as the bill prints it, with a dash or a blank before its check digit
    const QString texto = SemSeparadores(campo.AsString());
    if (texto.isEmpty()) return;
    if (texto != campo.AsString()) {
        PoeEmEdicao();
        campo.SetAsString(texto);
    }
    if (texto.size() != 12) {
        MessageDlg(u"Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique."_s,
                   mtWarning, {mbOK});
        focaBoleto(bloco);
        Abort();
    }
    const QString primeiro = Campo(u"LINHA_DIGITAVEL_BLOCO1"_s).AsString();
    // The first block decides how the check digits of all the blocks are computed, so the others
    // cannot be judged without it. For block 1 itself the length was tested just above.
    if (primeiro.size() < 12) {
        MessageDlg(u"Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
                   "verifique."_s,
                   mtWarning, {mbOK});
        focaBoleto(p.focoNoCodigo ? static_cast<TDBEdit*>(p.codigo) : bloco);
        Abort();
    }
    const int modulo = ModuloContaTributo(primeiro);
    // The first 11 digits give the expected check digit and index 11, the twelfth character, is
    // the typed one. A character that is no digit gives -1 in Qt.
    if (DigitoModulo(texto.left(11), modulo) != texto.at(11).digitValue()) {
        MessageDlg(u"Atenção! Dígito Verificardo não confere!"_s, mtError, {mbOK});
        focaBoleto(p.focoNoCodigo ? p.blocos[0] : bloco);
        Abort();
    }
    QString linha, codigo;
    // Builds both forms in one pass: 4 x 12 digits make the line of 48, and 4 x 11, without the
    // check digits, the bar code of 44.
    for (int k = 1; k <= 4; ++k) {
        const QString b = Campo(u"LINHA_DIGITAVEL_BLOCO%1"_s.arg(k)).AsString();
        linha += b;
        codigo += b.left(11);
    }
    // Some block is still missing. The one just left is right, and the user goes on to the next.
    if (linha.size() != 48) return;
    // Must come before the new code is written: if SaiCodBarraConta refuses it, this saved value
    // is what returns to the record.
    GuardaCodigoContaAntes();
    Campo(u"CODIGO_BARRA_BOLETO"_s).SetAsString(codigo);
    SaiCodBarraConta(p);
}

// ---------------------------------------------------------------- the pages' named handlers

const TF_Titulo_Pagar_Detalhe_Modalidade::PaginaBoleto&
TF_Titulo_Pagar_Detalhe_Modalidade::BoletoDoCodigo(const char16_t* codigo) const
{
    for (const PaginaBoleto& p : boletos_)
        if (p.codigo->objectName() == QStringView(codigo)) return p;
    throw std::logic_error("no slip page of bar-code edit " + QString::fromUtf16(codigo).toStdString());
}

// The same search among the bills pages, by the name of the bar-code edit, also when a block is
// what was left.
const TF_Titulo_Pagar_Detalhe_Modalidade::PaginaContas&
TF_Titulo_Pagar_Detalhe_Modalidade::ContasDoCodigo(const char16_t* codigo) const
{
    for (const PaginaContas& p : contas_)
        if (p.codigo->objectName() == QStringView(codigo)) return p;
    throw std::logic_error("no bills page of bar-code edit " + QString::fromUtf16(codigo).toStdString());
}

// The key handlers of the slip pages meet here. Enter checks and cuts at once, in either layout,
// while other keys pass without effect.
void TF_Titulo_Pagar_Detalhe_Modalidade::TeclaCodigoBarra(const PaginaBoleto& p, int& key)
{
    if (teclaBoleto(key, Qt::Key_Return)) EnterCodigoBarra(p);
}

// The handlers from here on carry no logic: each names its page and hands it to the shared method.
// A change of behaviour belongs in the shared method or in a flag of the table, so that the banks
// stay alike.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarBBExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarBB"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarBBKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarBB"), Key);
}

// On this page an accepted code is also stored whole in CODIGO_BARRA_BOLETO, through the bank 33
// branch of ConfereCodigoBarra.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarSantanderExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarSantander"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarSantanderKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarSantander"), Key);
}

// Here, as on the pages of banks 422, 637 and 756, a code typed before the favoured bank is
// refused and the cursor goes to the bank.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtBanrisulCodBarraTTExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtBanrisulCodBarraTT"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtBanrisulCodBarraTTKeyDown(QObject*, int& Key,
                                                                      Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtBanrisulCodBarraTT"), Key);
}

// The older page of bank 237, with modality 31 as the only one verified.
void TF_Titulo_Pagar_Detalhe_Modalidade::ed_Codigo_BarraExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"ed_Codigo_Barra"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ed_Codigo_BarraKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"ed_Codigo_Barra"), Key);
}

// The CNAB 240 page of the same bank. It has its own edit and its own list of modalities, so the
// two pages need separate handlers.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarBradescoExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarBradesco"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarBradescoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarBradesco"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarItauExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarItau"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarItauKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarItau"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarRealExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarReal"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarRealKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarReal"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarHSBCExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarHSBC"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarHSBCKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarHSBC"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarUnbExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarUnb"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarUnbKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarUnb"), Key);
}

// The modalities of this page are letters, CAB and COB, which is why the list in the table holds
// texts and not numbers.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtSafraCodBarraTTExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtSafraCodBarraTT"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtSafraCodBarraTTKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtSafraCodBarraTT"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtSofisaCodBarraTTExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtSofisaCodBarraTT"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtSofisaCodBarraTTKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtSofisaCodBarraTT"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarCtbExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"edtCodBarCtb"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarCtbKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"edtCodBarCtb"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EdtCodBarraSicoobExit(QObject*)
{
    SaiCodigoBarra(BoletoDoCodigo(u"EdtCodBarraSicoob"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EdtCodBarraSicoobKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaCodigoBarra(BoletoDoCodigo(u"EdtCodBarraSicoob"), Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarraBradescoCtaTriComCodigoBarraExit(QObject*)
{
    SaiCodBarraConta(ContasDoCodigo(u"edtCodBarraBradescoCtaTriComCodigoBarra"));
}

// The four blocks share this handler, and the sender shows which was left. A sender that is none
// of them matches nothing and is ignored.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtLinDig1BradescoCtaTriComCodigoBarraExit(QObject* Sender)
{
    const PaginaContas& p = ContasDoCodigo(u"edtCodBarraBradescoCtaTriComCodigoBarra");
    for (TDBEdit* bloco : p.blocos)
        if (bloco == Sender) SaiBlocoConta(p, bloco);
}

// On this page the amount read from the code goes to VALOR_DOCUMENTO as well as to VALOR.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarraSantanderCtaTriComCodigoBarraExit(QObject*)
{
    SaiCodBarraConta(ContasDoCodigo(u"edtCodBarraSantanderCtaTriComCodigoBarra"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtLinDig1SantanderCtaTriComCodigoBarraExit(QObject* Sender)
{
    const PaginaContas& p = ContasDoCodigo(u"edtCodBarraSantanderCtaTriComCodigoBarra");
    for (TDBEdit* bloco : p.blocos)
        if (bloco == Sender) SaiBlocoConta(p, bloco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EdtCodBarraBanrisulCtaTriComCodigoBarraExit(QObject*)
{
    SaiCodBarraConta(ContasDoCodigo(u"EdtCodBarraBanrisulCtaTriComCodigoBarra"));
}

// This page has focoNoCodigo set: a block typed before block 1 sends the cursor to the bar code,
// and a wrong check digit sends it to the first block.
void TF_Titulo_Pagar_Detalhe_Modalidade::EdtLinDig1BanrisulCtaTriComCodigoBarraExit(QObject* Sender)
{
    const PaginaContas& p = ContasDoCodigo(u"EdtCodBarraBanrisulCtaTriComCodigoBarra");
    for (TDBEdit* bloco : p.blocos)
        if (bloco == Sender) SaiBlocoConta(p, bloco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EdtCodBarraSofisaCtaTriComCodigoBarraExit(QObject*)
{
    SaiCodBarraConta(ContasDoCodigo(u"EdtCodBarraSofisaCtaTriComCodigoBarra"));
}

// Shares the focus rule of the page of bank 41, since both have focoNoCodigo set in the table.
void TF_Titulo_Pagar_Detalhe_Modalidade::EdtLinDig1SofisaCtaTriComCodigoBarraExit(QObject* Sender)
{
    const PaginaContas& p = ContasDoCodigo(u"EdtCodBarraSofisaCtaTriComCodigoBarra");
    for (TDBEdit* bloco : p.blocos)
        if (bloco == Sender) SaiBlocoConta(p, bloco);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EdtCodBarraSicoobCtaTriComCodigoBarraExit(QObject*)
{
    SaiCodBarraConta(ContasDoCodigo(u"EdtCodBarraSicoobCtaTriComCodigoBarra"));
}

// Here a refused block keeps the cursor, as on the pages of banks 237 and 33.
void TF_Titulo_Pagar_Detalhe_Modalidade::EdtLinDig1SicoobCtaTriComCodigoBarraExit(QObject* Sender)
{
    const PaginaContas& p = ContasDoCodigo(u"EdtCodBarraSicoobCtaTriComCodigoBarra");
    for (TDBEdit* bloco : p.blocos)
        if (bloco == Sender) SaiBlocoConta(p, bloco);
}
