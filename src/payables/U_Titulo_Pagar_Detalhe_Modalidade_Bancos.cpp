// The payment modality's banks whose pages follow the form of launching by routines of their own:
// the older Bradesco PagFor and HSBC tabs, whose pages the show sequence chooses from the stored
// code, and Banrisul, Safra, Sofisa and Sicoob, which list their forms of launching from the
// database and clear, on a new record, what another form of launching left; and the codes the tax
// and credit pages choose from lists (INSS payment codes, GPS codes, Citibank branches) and the
// Banrisul clearing house.

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Types.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/payables/ListasModalidade.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QButtonGroup>

#include <memory>

using namespace vcl;
using namespace payables;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString CodigoPagamentoNaoLocalizado = u"Atenção! \rCódigo de Pagamento não localizado!"_s;
const QString TituloOpcaoNaoDisponivel = u".:: Opção Não Disponível ::."_s;
const QString SomentePix =
    u"Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""_s;

// A code is in a list when the list's text holds it ("01, 03, 05"); an empty code is in none.
bool em(const QString& lista, const QString& codigo)
{
    // The empty test has to come first: QString::contains finds an empty string in any text, so a
    // record without a form of launching would otherwise fall into the first list tested. The list
    // is the first argument and the code the second; swapped, em(u"45"_s, codigo) would ask
    // something quite different.
    return !codigo.isEmpty() && lista.contains(codigo);
}

// The columns a slip or a bar-coded bill fills. The routines for a new record empty them when the
// form of launching changes, because a line or due date typed for one form would otherwise be
// posted with the next. The PIX branch of Sofisa spells out its own columns instead of using this
// group.
const QStringList GrupoCodigoBarra = {u"CODIGO_BARRA_BOLETO"_s,    u"LINHA_DIGITAVEL_BLOCO1"_s,
                                      u"LINHA_DIGITAVEL_BLOCO2"_s, u"LINHA_DIGITAVEL_BLOCO3"_s,
                                      u"LINHA_DIGITAVEL_BLOCO4"_s, u"DATA_VENCIMENTO_BOLETO"_s,
                                      u"DATA_PAGAMENTO_BOLETO"_s};
const QStringList GrupoFgts = {u"ID_FGTS"_s, u"NUMERO_LACRE_CONECT_SOCIAL"_s,
                               u"DIGITO_LACRE_CONECT_SOCIAL"_s};
// TIPO_CONTRIBUINTE belongs to this group although IniciaLimpaCampos has just set it to "2". The
// credit and slip branches that empty the group therefore take that default away again, while the
// tax branches, which do not empty it, keep it.
const QStringList GrupoTributo = {u"CODIGO_RECEITA_TRIBUTO"_s,
                                  u"NUMERO_REFERENCIA_TRIBUTO"_s,
                                  u"TIPO_CONTRIBUINTE"_s,
                                  u"ID_CONTRIBUINTE"_s,
                                  u"NOME_CONTRIBUINTE"_s,
                                  u"EXERCICIO"_s,
                                  u"VALOR_OUTRAS_ENTIDADES"_s,
                                  u"CODIGO_PARAMETRO_PAG_INSS"_s,
                                  u"DESCRICAO_PARAMETRO_PAG_INSS"_s,
                                  u"ID_PARAMETRO_PAGAMENTO_INSS"_s};
// Holds INDICATIVO_FORMA_PAGAMENTO too, so a branch that needs a value there must write it after
// emptying the group, or list the other columns one by one as the slip branch of Safra does.
const QStringList GrupoTransferencia = {u"CODIGO_COMPENSACAO"_s, u"COMP_TIPO_SERVICO"_s, u"FINALIDADE_TED"_s,
                                        u"INDICATIVO_FORMA_PAGAMENTO"_s};
// The favoured party's bank account. It is emptied for the PIX forms, where a key can stand in for
// the account; the other forms keep what was typed.
const QStringList GrupoConta = {u"CODIGO_BANCO_FORNECEDOR"_s,   u"BANCO_CREDITO"_s,
                                u"CODIGO_AGENCIA_FORNECEDOR"_s, u"DIGITO_AGENCIA_FORNECEDOR"_s,
                                u"CONTA_CORRENTE_FORNECEDOR"_s, u"DIGITO_CONTA_FORNECEDOR"_s};
// The part of the tax columns that form 16 alone uses. The tax branches empty it for the other
// codes, matching mostraTributo, which hides the same controls unless the code is 16.
const QStringList GrupoReferencia = {u"NUMERO_REFERENCIA_TRIBUTO"_s, u"CODIGO_PARAMETRO_PAG_INSS"_s,
                                     u"ID_PARAMETRO_PAGAMENTO_INSS"_s, u"DESCRICAO_PARAMETRO_PAG_INSS"_s};

// The controls of one newer bank's tab that its routines touch.
struct NomesBancoNovo
{
    // The paying bank's code, as BoletoDoBanco compares it with the slip pages. The other members
    // are object names and not pointers, so these tables can be constants built before the dialog
    // exists; achar turns a name into a control at each use.
    int banco;
    const char16_t* controle;      // the page control of the sub-pages
    const char16_t* favorecido;    // the favoured party's panel that the taxes hide
    const char16_t* credito;       // the credit sub-page
    const char16_t* boleto;        // the slip settlement sub-page
    const char16_t* contas;        // bills and taxes with bar code (none at Safra)
    const char16_t* tributo;       // taxes without bar code (none at Safra)
    const char16_t* bancoCredito;  // the credit sub-page's favoured bank
    const char16_t* camara;        // the clearing-house group of the credit sub-page
    const char16_t* codigoBarra;   // the slip's bar-code edit
    const char16_t* nomeBanco;     // the slip's bank-name label
    const char16_t* rotuloTipo;    // the slip's bar-code-type label
    const char16_t* leiauteContas; // the group read for the bills' layout
    // Six names that are shown or hidden together. A bank without a tax page leaves them null, so
    // its routine must not reach mostraTributo, which uses each one without a test.
    const char16_t* referencia[6]; // the tax page's reference and payment-code controls
    const char16_t* exercicio[2];  // the exercise's label and edit
};

const NomesBancoNovo Banrisul = {41,
                                 u"pgcBanrisulTipoDocumentos",
                                 u"PnlBanrisulFavorecido",
                                 u"tabBanrisulContaCorrente",
                                 u"tabBanrisulTT",
                                 u"tabBanrisulContasTributosComCodigoBarras",
                                 u"tabBanrisulTributo",
                                 u"edtBanrisulBancoFornecedor",
                                 u"rgpBanrisulCamaraCompensacao",
                                 u"edtBanrisulCodBarraTT",
                                 u"LblBancoFornBanrisul",
                                 u"LblTipoCodigoBarraBanrisul",
                                 u"rgpBanrisulTipoLayout",
                                 {u"lblBanrisulTributoNumeroReferencia",
                                  u"edtBanrisulTributoNumeroReferencia", u"lblBanrisulTributoCodPagamento",
                                  u"edtBanrisulTributoCodPagamento", u"btnBanrisulTributoCodPagamento",
                                  u"ettBanrisulTributoCodPagamento"},
                                 {u"LblExercicioBanrisul", u"edtExercicioBanrisul"}};
// Safra has no pages for bills or taxes, so those names, the bills' layout group and the tax
// controls stay null. MostraTabSafra accordingly has branches for credit and slip settlement
// alone.
const NomesBancoNovo Safra = {422,
                              u"pgcSafraTipoDocumentos",
                              u"PnlSafraFavorecido",
                              u"tabSafraContaCorrente",
                              u"tabSafraTitulo",
                              nullptr,
                              nullptr,
                              u"edtSafraBancoFornecedor",
                              u"rgpSafraCamaraCompensacao",
                              u"edtSafraCodBarraTT",
                              u"LblBancoFornSafra",
                              u"LblTipoCodigoBarraSafra",
                              nullptr,
                              {},
                              {}};
const NomesBancoNovo Sofisa = {637,
                               u"pgcSofisaTipoDocumentos",
                               u"pnlSofisaFavorecido",
                               u"tabSofisaContaCorrente",
                               u"tabSofisaTT",
                               u"tabSofisaContasTributosComCodigoBarras",
                               u"tabSofisaTributo",
                               u"edtSofisaBancoFornecedor",
                               u"rgpSofisaCamaraCompensacao",
                               u"edtSofisaCodBarraTT",
                               u"LblBancoFornSofisa",
                               u"LblTipoCodigoBarraSofisa",
                               u"rgpSofisaTipoLayout",
                               {u"lblSofisaTributoNumeroReferencia", u"edtSofisaTributoNumeroReferencia",
                                u"lblSofisaTributoCodPagamento", u"edtSofisaTributoCodPagamento",
                                u"btnSofisaTributoCodPagamento", u"ettSofisaTributoCodPagamento"},
                               {u"LblExercicioSofisa", u"edtExercicioSofisa"}};
// Several controls of this tab carry plain designer names such as DBEdit156 or Label310. They are
// found by text at run time, so renaming one on the form without changing it here is not caught
// when building.
const NomesBancoNovo Sicoob = {756,
                               u"PgCSicoob",
                               u"PnlFavorecidoCPF_CNPJSicoob",
                               u"TbSCreditoCCSicoob",
                               u"TbSDupBancariaSicoob",
                               u"TbSContasTributosComCodigoBarrasSicoob",
                               u"TbSTributoSicoob",
                               u"DBEdit156",
                               u"cxDBRadioGroup28",
                               u"EdtCodBarraSicoob",
                               u"LblBancoFornSicoob",
                               u"LblTipoCodigoBarraSicoob",
                               u"RdGTipoLayoutTributosSicoob",
                               {u"Label310", u"DBEdit189", u"Label320", u"Edt_CodigoPagamentoSicoob",
                                u"SpBCodigoPagamentoSicoob", u"DBText25"},
                               {u"LblExercicioSicoob", u"DBEditExercicioSicoob"}};

// Finds a control below the dialog by its object name and its type, at any depth. A null name
// gives null, for pages a bank does not have. A name that is given must exist with that type: a
// debug build stops on the assertion, a release build returns null and the caller, which does not
// test it, would use it. The control still belongs to its parent.
template <class T> T* achar(const QObject* dono, const char16_t* nome)
{
    T* c = nome ? dono->findChild<T*>(QString::fromUtf16(nome)) : nullptr;
    Q_ASSERT(!nome || c);
    return c;
}

// The page control shows only its hidden pages' tabs it is told to.
void escondePaginas(TPageControl* controle)
{
    // The control itself is hidden along with its tabs, so a form of launching that no branch
    // handles leaves an empty area and not the previous form's page.
    controle->SetVisible(false);
    for (int i = 0; i < controle->PageCount(); ++i)
        controle->Pages(i)->SetTabVisible(false);
}

void mostraPagina(TPageControl* controle, TTabSheet* pagina)
{
    // Opens one page and closes none, so escondePaginas must have run before; otherwise the page
    // of the last form stays beside this one. The tab is made visible before it becomes the active
    // page.
    controle->SetVisible(true);
    pagina->SetTabVisible(true);
    controle->SetActivePage(pagina);
}

// An edit the page lets the user type into, or one it only shows.
void editavel(TDBEdit* e, bool sim)
{
    // The colour goes with the lock so that a field that cannot be typed into looks like part of
    // the dialog and not like an empty box.
    e->SetReadOnly(!sim);
    e->SetColor(sim ? clWindow : clMenu);
}

// A newer bank's bills and taxes with bar code, in the layout its group chooses.
void mostraContas(TF_Titulo_Pagar_Detalhe_Modalidade& f, const NomesBancoNovo& n, TPageControl* controle)
{
    mostraPagina(controle, achar<TTabSheet>(&f, n.contas));
    // The first choice of the group means the bar code. Any other index, including -1 when nothing
    // is chosen, gives the four blocks.
    f.AlternaLayoutContaTributo(achar<TRadioGroup>(&f, n.leiauteContas)->ItemIndex() == 0 ? u"B"_s : u"L"_s);
}

// A newer bank's taxes without bar code: no favoured party, the exercise by day for 16 and 18, the
// reference and payment code for 16 only.
void mostraTributo(const QObject* f, const NomesBancoNovo& n, TPageControl* controle, const QString& codigo)
{
    // Example: for code 17 the reference and payment-code controls vanish, the label reads MMAAAA
    // and the edit takes 6 characters; for 18 they vanish too, but the exercise is DDMMAAAA with
    // 8; 16 shows them and takes 8.
    mostraPagina(controle, achar<TTabSheet>(f, n.tributo));
    for (const char16_t* r : n.referencia)
        achar<QWidget>(f, r)->setVisible(codigo == u"16"_s);
    // Nothing here shows the panel again. Each bank's page routine makes it visible at its start,
    // before choosing a branch, so it comes back when the user leaves the taxes.
    achar<QWidget>(f, n.favorecido)->setVisible(false);
    const bool dia = em(u"16, 18"_s, codigo);
    achar<TLabel>(f, n.exercicio[0])->SetCaption(dia ? u"Exercício (DDMMAAAA)"_s : u"Exercício (MMAAAA)"_s);
    achar<TDBEdit>(f, n.exercicio[1])->SetMaxLength(dia ? 8 : 6);
}

} // namespace

// ---------------------------------------------------------------- wiring

void TF_Titulo_Pagar_Detalhe_Modalidade::LigaBancosNovos()
{
    // Both texts are kept in members because they serve more than one handler: the GPS list feeds
    // two searches, and the Citibank list feeds its search and the look-up of the branch's name.
    SQL_TipoDocUnb = SqlCodigosGps();
    SQL_FilialCitiBank = SqlFiliaisCitibank();

    struct Lista
    {
        // References to the dialog's members, so that the loop below, which creates the query and
        // the source, fills the public pointers themselves and not copies.
        db::TQuery*& query;
        db::TDataSource*& fonte;
        const char16_t* nome;
        const char16_t* sql;
        const char16_t* coluna;
        const char16_t* mostrada;
    };
    // Each row pairs a list with the column it feeds. The column name serves twice, as the key of
    // the list and as the name by which the look-up boxes are recognised, so the query must return
    // it under the same name as the record.
    const Lista listas[] = {
        {Q_ModalidadePagFor, DS_ModalidadePagFor, u"ModalidadePagFor",
         uR"(SELECT /*PRG #6018 */ d.modalidade_pagamento, d.descricao_modalidade, d.codigo_banco, d.tipo,
       d.eviar_observacao
  FROM nimbo_fin.v_descricao_modalidade_pagto d
 WHERE d.codigo_banco = :codigo_banco
 ORDER BY d.descricao_modalidade)",
         u"MODALIDADE_PAGAMENTO", u"DESCRICAO_MODALIDADE"},
        {Q_FinalidadeDocPagto, DS_FinalidadeDocPagto, u"FinalidadeDocPagto",
         uR"(SELECT /*PRG #6018 */ finalidade_doc, descricao_finalidade_doc, codigo_banco
  FROM nimbo_fin.v_finalidade_doc_pagto
 WHERE codigo_banco = :codigo_banco)",
         u"FINALIDADE_DOC", u"DESCRICAO_FINALIDADE_DOC"},
        {Q_CompTipoServicoPagto, DS_CompTipoServicoPagto, u"CompTipoServicoPagto",
         uR"(SELECT /*PRG #6018 */ comp_tipo_servico, descricao_comp_tipo_servico, codigo_banco
  FROM nimbo_fin.v_comp_tipo_servico_pagto
 WHERE codigo_banco = :codigo_banco)",
         u"COMP_TIPO_SERVICO", u"DESCRICAO_COMP_TIPO_SERVICO"},
        {Q_FinalidadeTedPagto, DS_FinalidadeTedPagto, u"FinalidadeTedPagto",
         uR"(SELECT /*PRG #6018 */ finalidade_ted, descricao_finalidade_ted, codigo_banco
  FROM nimbo_fin.v_finalidade_ted_pagto
 WHERE codigo_banco = :codigo_banco)",
         u"FINALIDADE_TED", u"DESCRICAO_FINALIDADE_TED"},
    };
    for (const Lista& l : listas) {
        l.query = new db::TQuery(this);
        l.query->setObjectName(u"Q_"_s + QString::fromUtf16(l.nome));
        l.query->SetSQLText(QString::fromUtf16(l.sql));
        // The type is fixed while the list is being set up; AbreListasBanco later gives the value
        // as a float and opens the query. Until then the lists are closed and their boxes have
        // nothing to offer.
        l.query->ParamByName(u"codigo_banco"_s).SetDataType(db::ftFloat);
        l.fonte = new db::TDataSource(this);
        l.fonte->setObjectName(u"DS_"_s + QString::fromUtf16(l.nome));
        l.fonte->SetDataSet(l.query);
        // every look-up box of the column lists from its list
        for (TDBLookupComboBox* b : findChildren<TDBLookupComboBox*>())
            if (b->DataField().compare(QString::fromUtf16(l.coluna), Qt::CaseInsensitive) == 0) {
                // The box is matched by the column it edits, without regard to case, so a box
                // added to another bank's tab on the same column is wired here with no further
                // code. It must already exist when this routine runs.
                b->KeyField = QString::fromUtf16(l.coluna);
                b->ListField = QString::fromUtf16(l.mostrada);
                b->SetListSource(l.fonte);
                b->ReadOnly = false;
                b->setEnabled(true);
            }
    }
    // the form of launching chosen: its text is kept with the code, and the pages follow it
    for (const char16_t* nome : {u"cmbBanrisulModalidade", u"cmbSafraModalidade", u"cmbSofisaModalidade",
                                 u"DBLkC_ModalidadeSicoob"}) {
        auto* combo = achar<TDBLookupComboBox>(this, nome);
        // The description is written before the pages are shown, and only while Editando() holds,
        // so looking through a record does not change it. MostraTabModalidade runs either way,
        // because the page must follow the code even when nothing may be written.
        combo->OnChange = [this, combo](QObject*) {
            if (Editando()) Campo(u"DESCRICAO_MODALIDADE"_s).SetAsString(combo->Text());
            MostraTabModalidade();
        };
    }
    // the FGTS boxes of the bills pages: a collection of the FGTS is paid by a CPF
    for (const char16_t* nome : {u"ckPagFGTSBB", u"CkBPgtoFGTSSicoob", u"cxDBCheckBox1", u"cxDBCheckBox2"})
        achar<TDBCheckBox>(this, nome)->OnClick = [this](QObject*) {
            if (!Editando()) return;
            // The contributor type is forced on a new record with the box ticked. A stored record
            // keeps its own type, and unticking the box does not put an earlier type back.
            if (MainTable->State() == db::dsInsert && Campo(u"PAGAMENTO_FGTS"_s).AsString() == u"1"_s)
                Campo(u"TIPO_CONTRIBUINTE"_s).SetAsString(u"2"_s);
            MostraTabModalidade();
        };

    // the INSS payment code of the tax pages: its search, F3 while the search can be pressed, and the
    // check on leaving it
    using Handler = void (TF_Titulo_Pagar_Detalhe_Modalidade::*)(QObject*);
    // Each row joins an edit and its button with the handlers for leaving and for searching.
    // Handlers are kept as member pointers so that one loop can bind the pages of all the banks
    // listed.
    const struct
    {
        const char16_t* edicao;
        const char16_t* botao;
        Handler sai;
        Handler pesquisa;
    } inss[] = {
        {u"dbtCodigoPagamentoItau", u"psqCodigoPagamentoItau",
         &TF_Titulo_Pagar_Detalhe_Modalidade::dbtCodigoPagamentoItauExit,
         &TF_Titulo_Pagar_Detalhe_Modalidade::psqCodigoPagamentoItauClick},
        {u"dbtCodigoPagamentoBradesco", u"psqCodigoPagamentoBradesco",
         &TF_Titulo_Pagar_Detalhe_Modalidade::dbtCodigoPagamentoBradescoExit,
         &TF_Titulo_Pagar_Detalhe_Modalidade::psqCodigoPagamentoBradescoClick},
        {u"edtBanrisulTributoCodPagamento", u"btnBanrisulTributoCodPagamento",
         &TF_Titulo_Pagar_Detalhe_Modalidade::edtBanrisulTributoCodPagamentoExit,
         &TF_Titulo_Pagar_Detalhe_Modalidade::btnBanrisulTributoCodPagamentoClick},
        {u"edtSofisaTributoCodPagamento", u"btnSofisaTributoCodPagamento",
         &TF_Titulo_Pagar_Detalhe_Modalidade::edtSofisaTributoCodPagamentoExit,
         &TF_Titulo_Pagar_Detalhe_Modalidade::btnSofisaTributoCodPagamentoClick},
        {u"Edt_CodigoPagamentoSicoob", u"SpBCodigoPagamentoSicoob",
         &TF_Titulo_Pagar_Detalhe_Modalidade::Edt_CodigoPagamentoSicoobExit,
         &TF_Titulo_Pagar_Detalhe_Modalidade::SpBCodigoPagamentoSicoobClick},
    };
    for (const auto& m : inss) {
        auto* edicao = achar<TDBEdit>(this, m.edicao);
        auto* botao = achar<TSpeedButton>(this, m.botao);
        // The member pointer is copied into the closure. The table it comes from is local to this
        // routine and is gone by the time the event fires, so capturing the row by reference would
        // leave a dangling reference.
        edicao->OnExit = [this, h = m.sai](QObject* s) { (this->*h)(s); };
        botao->OnClick = [this, h = m.pesquisa](QObject* s) { (this->*h)(s); };
        edicao->OnKeyDown = [botao](QObject*, int& tecla, Qt::KeyboardModifiers) {
            // F3 goes through the button, so both ways to the search run the same code. The
            // visibility test matters on tax pages where mostraTributo hides the button for codes
            // other than 16: without it, F3 could still open a search for a column that form does
            // not use.
            if (tecla == Qt::Key_F3 && botao->isEnabled() && botao->isVisible()) botao->Click();
        };
    }

    // the GPS payment code and its document type, and the Citibank branch
    auto* gps = achar<TSpeedButton>(this, u"psqCodPagGPSUnb");
    auto* tipoDoc = achar<TSpeedButton>(this, u"psqTipoDocUnb");
    auto* filial = achar<TSpeedButton>(this, u"psqFilialCitiBank");
    gps->OnClick = [this](QObject* s) { psqCodPagGPSUnbClick(s); };
    tipoDoc->OnClick = [this](QObject* s) { psqTipoDocUnbClick(s); };
    filial->OnClick = [this](QObject* s) { psqFilialCitiBankClick(s); };
    // The Unibanco GPS edits take the same F3 short cut, tested on the button's visibility alone.
    achar<TDBEdit>(this, u"dbeCodReceitaUnb")->OnKeyDown = [gps](QObject*, int& tecla,
                                                                 Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_F3 && gps->isVisible()) gps->Click();
    };
    achar<TDBEdit>(this, u"dbeTipoDocUnb")->OnKeyDown = [tipoDoc](QObject*, int& tecla,
                                                                  Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_F3 && tipoDoc->isVisible()) tipoDoc->Click();
    };
    auto* edicaoFilial = achar<TDBEdit>(this, u"dbeFilialCitiBank");
    edicaoFilial->OnKeyDown = [filial](QObject*, int& tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_F3) filial->Click();
    };
    edicaoFilial->OnExit = [this](QObject* s) { dbeFilialCitiBankExit(s); };

    // the clearing house chosen by the user on the Banrisul and Safra credit pages
    for (const char16_t* nome : {u"rgpBanrisulCamaraCompensacao", u"rgpSafraCamaraCompensacao"}) {
        auto* grupo = achar<TDBRadioGroup>(this, nome);
        // Wired to the Qt button group because idClicked comes from a press of a button and not
        // from setChecked, so a choice shown from the record is not taken for one made by the
        // user. A group without such a child is simply left unwired.
        if (auto* botoes = grupo->findChild<QButtonGroup*>())
            connect(botoes, &QButtonGroup::idClicked, this, [this, grupo](int) {
                // The handler may end in Abort() when PIX is refused, so it runs inside Guard and
                // is not called bare from the Qt signal.
                Guard(grupo, [this, grupo] { rgpBanrisulCamaraCompensacaoClick(grupo); });
            });
    }
}

// ---------------------------------------------------------------- dispatch

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasBanco()
{
    for (db::TQuery* q :
         {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        // A parameter takes effect when the query is opened, so each list is closed, given the
        // paying bank and opened again. The record's CODIGO_BANCO_MODALIDADE must be set before
        // this runs, or the boxes would list the choices of the bank before.
        q->Close();
        q->ParamByName(u"codigo_banco"_s).SetAsFloat(Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsFloat());
        q->Open();
    }
}

const TF_Titulo_Pagar_Detalhe_Modalidade::PaginaBoleto*
TF_Titulo_Pagar_Detalhe_Modalidade::BoletoDoBanco(int banco) const
{
    // Bank 237 has two slip pages, one for each remittance layout, and this search gives the
    // PagFor one (leiaute237 equal to 1). For other banks the first entry wins. The result points
    // into boletos_, so it must not be kept across a change of that vector; null means the bank
    // has no slip page.
    for (const PaginaBoleto& p : boletos_)
        if (p.banco == banco && (banco != 237 || p.leiaute237 == 1)) return &p;
    return nullptr;
}

// ---------------------------------------------------------------- Bradesco PagFor and HSBC

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraPaginaPagFor()
{
    // Turns the stored code into one of four pages: 01 and 05 give the current account, 03, 07 and
    // 08 the DOC and TED page, 31 the slip and 02 the cheque. What the user may type on that page
    // is then set, since several codes share one page and differ in caption, value and time.
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    const char16_t* nomes[] = {u"TabSheet_cc", u"TabSheet_doc", u"TabSheet_terceiro", u"TabSheet_ChequeOp"};
    int pagina = -1;
    if (codigo == u"01"_s || codigo == u"05"_s)
        pagina = 0;
    else if (codigo == u"03"_s || codigo == u"07"_s || codigo == u"08"_s)
        pagina = 1;
    else if (codigo == u"31"_s)
        pagina = 2;
    else if (codigo == u"02"_s)
        pagina = 3;
    // A code this tab does not know leaves the page control just as it was, neither hidden nor
    // switched.
    if (pagina < 0) return;
    auto* controle = achar<TPageControl>(this, u"PageControl2");
    controle->SetVisible(true);
    // Exactly one of the four tabs stays visible, so no earlier call has to hide them first,
    // unlike the newer banks' pages.
    for (int i = 0; i < 4; ++i)
        achar<TTabSheet>(this, nomes[i])->SetTabVisible(i == pagina);
    TTabSheet* ativa = achar<TTabSheet>(this, nomes[pagina]);
    controle->SetActivePage(ativa);

    auto* valor = achar<TDBEdit>(this, u"DBEdit1");
    // Two pairs of label and time edit exist, one on the credit page and one on the DOC and TED
    // page; the first argument picks the pair and the second shows or hides it.
    auto hora = [this](bool credito, bool mostra) {
        achar<QWidget>(this, credito ? u"Label3" : u"Label2")->setVisible(mostra);
        achar<QWidget>(this, credito ? u"AdrockDBDateTimeEdit1" : u"AdrockDBDateTimeEdit4")
            ->setVisible(mostra);
    };
    if (pagina == 0) {
        // Code 05 shows the credit time and hides AdrockRadioGroup5; code 01 does the reverse and
        // also tidies the record, since the instruction belongs to what is hidden or shown here.
        const bool tempoReal = codigo == u"05"_s;
        ativa->SetCaption(tempoReal ? u"Crédito em Conta Corrente Real Time"_s
                                    : u"Crédito em Conta Corrente"_s);
        achar<QWidget>(this, u"AdrockRadioGroup5")->setVisible(!tempoReal);
        editavel(valor, true);
        hora(true, tempoReal);
        if (!tempoReal) {
            // The null test avoids writing to a record that has no instruction anyway. The
            // document type of the next line is a default for new records and leaves a stored one
            // alone.
            if (Editando() && !Campo(u"INSTRUCAO"_s).IsNull()) Campo(u"INSTRUCAO"_s).Clear();
            if (MainTable->State() == db::dsInsert) Campo(u"TIPO_DOCUMENTO"_s).SetAsString(u"05"_s);
        }
    } else if (pagina == 1) {
        ativa->SetCaption(codigo == u"03"_s   ? u"DOC - Documento de Ordem de Crédito"_s
                          : codigo == u"07"_s ? u"TED CIP"_s
                                              : u"TED STR"_s);
        for (const char16_t* n : {u"AdrockRadioGroup2", u"AdrockRadioGroup3", u"AdrockRadioGroup4"})
            achar<QWidget>(this, n)->setEnabled(true);
        // Showing the page raises no click, so the handler is called directly to bring the
        // controls that depend on this group in line with the record.
        AdrockRadioGroup2Click(achar<QObject>(this, u"AdrockRadioGroup2"));
        // Of the three codes on this page, 07 only shows the value while 03 and 08 let it be
        // typed. The time below is shown for the two TED codes, 07 and 08, and hidden for the DOC,
        // 03.
        editavel(valor, codigo != u"07"_s);
        hora(false, codigo != u"03"_s);
    } else if (pagina == 2) {
        // The favoured bank's name is not looked up by showing the page, so the routine for
        // leaving the bank's edit is run here when the record already holds a bank. An empty or
        // zero code is passed over.
        if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() > 0)
            if (const PaginaBoleto* p = BoletoDoBanco(237)) SaiBancoBoleto(*p);
        editavel(valor, false);
    } else {
        editavel(valor, false);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraPaginaHSBC()
{
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    // One row for each credit code, telling which fields may be typed into: agency, account and
    // service type, and whether the INSS controls show. For 05, for instance, the agency is locked
    // and the account open; for 34 the first three are all closed and the INSS controls appear.
    const struct
    {
        const char16_t* codigo;
        const char16_t* legenda;
        bool agencia, conta, servico, inss;
    } credito[] = {
        {u"01", u"Crédito em Conta Corrente", true, true, true, false},
        {u"02", u"Crédito Administrativo", true, false, true, false},
        {u"03", u"DOC - Documento de Ordem de Crédito", true, true, true, false},
        {u"05", u"Crédito em Conta Poupança", false, true, true, false},
        {u"07", u"Emissão de Cheque Salário", false, false, true, false},
        {u"34", u"Arrecadação de Tributos Federeais", false, false, false, true},
    };
    auto* controle = achar<TPageControl>(this, u"PageControl3");
    auto* pagina1 = achar<TTabSheet>(this, u"TabSheet1");
    auto* pagina2 = achar<TTabSheet>(this, u"TabSheet2");
    for (const auto& c : credito) {
        // The first matching row sets up the shared credit page and returns, so the code below is
        // reached by settlement codes and unknown ones alone.
        if (codigo != QString::fromUtf16(c.codigo)) continue;
        controle->SetVisible(true);
        pagina1->SetTabVisible(true);
        pagina2->SetTabVisible(false);
        controle->SetActivePage(pagina1);
        pagina1->SetCaption(QString::fromUtf16(c.legenda));
        for (const char16_t* n : {u"DBEdit7", u"DBEdit9"})
            editavel(achar<TDBEdit>(this, n), c.agencia);
        for (const char16_t* n : {u"DBEdit8", u"DBEdit10"})
            editavel(achar<TDBEdit>(this, n), c.conta);
        achar<TDBRadioGroup>(this, u"AdrockDBRadioGroup12")->SetReadOnly(!c.servico);
        // the cheque of salaries leaves the value as it was
        if (codigo != u"07"_s) editavel(achar<TDBEdit>(this, u"DBEdit3"), true);
        for (const char16_t* n : {u"Label17", u"DBEdit11", u"DBText4", u"SpeedButton9"})
            achar<QWidget>(this, n)->setVisible(c.inss);
        return;
    }
    // An unknown code leaves the tab as it was. Codes 30 and 31 share the second page and differ
    // in its caption.
    if (codigo != u"30"_s && codigo != u"31"_s) return;
    controle->SetVisible(true);
    pagina1->SetTabVisible(false);
    pagina2->SetTabVisible(true);
    controle->SetActivePage(pagina2);
    pagina2->SetCaption(codigo == u"30"_s ? u"Liquidação de Títulos em Carteira de Cobrança no HSBC"_s
                                          : u"Liquidação de Títulos em Carteira em outros Bancos"_s);
    if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() > 0)
        if (const PaginaBoleto* p = BoletoDoBanco(399)) SaiBancoBoleto(*p);
}

// ---------------------------------------------------------------- the four newer banks' pages

// A newer bank's slip settlement: the slip's field list, and the favoured bank looked up when typed.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraBoletoBancoNovo(TPageControl* controle, TTabSheet* pagina,
                                                               int banco)
{
    // The page is opened first, then the slip's field list is built for the record's layout type.
    // The bank is looked up last, and only if its edit holds some text, so a blank slip does not
    // start a search for an empty code.
    mostraPagina(controle, pagina);
    MontaGridCamposBoleto();
    const PaginaBoleto* p = BoletoDoBanco(banco);
    if (p && !p->bancoFornecedor->Text().trimmed().isEmpty()) SaiBancoBoleto(*p);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanrisul()
{
    const NomesBancoNovo& n = Banrisul;
    auto* controle = achar<TPageControl>(this, n.controle);
    // Everything is closed first and one branch reopens what its form needs. The order matters:
    // mostraPagina does not hide the page of the form chosen before.
    escondePaginas(controle);
    achar<QWidget>(this, n.favorecido)->setVisible(true);
    // A new record may already carry the clearing house and key type of another form. They are
    // emptied before the branches, which then write the house that the chosen form fixes.
    if (MainTable->State() == db::dsInsert) {
        Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        Campo(u"TIPO_CHAVE"_s).Clear();
    }
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    auto* camara = achar<TDBRadioGroup>(this, n.camara);
    auto* painelPix = achar<QWidget>(this, u"pnlBanrisulPix");
    auto* tipoConta = achar<QWidget>(this, u"ckb_Banrisul_tipo_conta_pix");
    if (em(u"01, 03, 05, 10, 41, 43, 45"_s, codigo)) {
        mostraPagina(controle, achar<TTabSheet>(this, n.credito));
        camara->SetEnabled(true);
        // PIX is closed for the whole credit page and the account opened; the branch for 45 below
        // reverses the first part. Starting from this state keeps the controls right when the user
        // moves from 45 back to a transfer.
        painelPix->setEnabled(false);
        ckb_Banrisul_tipo_chave_pix->SetEnabled(false);
        tipoConta->setEnabled(false);
        ModoVisualizacaoCampo(edt_Banrisul_chave_pix, 0);
        for (const char16_t* e :
             {u"edtBanrisulAgenciaFornecedor", u"edtBanrisulBancoFornecedor",
              u"edtBanrisulDigitoAgenciaFornecedor", u"edtBanrisulContaCorrenteFornecedor",
              u"edtBanrisulDigitoContaCorrenteFornecedor"})
            ModoVisualizacaoCampo(achar<QWidget>(this, e), 1);
        achar<TSpeedButton>(this, u"btnBanrisulBancoFornecedor")->SetEnabled(true);
        // With a bank present the exit check runs to show its name. It runs under the rule that
        // refuses an unknown bank, so a stored code that no longer exists is reported as the page
        // opens.
        if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() > 0)
            SaiBancoFavorecido(achar<TDBEdit>(this, n.bancoCredito), SaidaBanco::Recusa);
        // Of the codes on this page, 01 and 10 leave the choice of clearing house to the user. For
        // the others the form decides it, and the group is locked.
        camara->SetEnabled(!em(u"03, 05, 41, 43, 45"_s, codigo));
        if (em(u"01, 03, 05, 41, 43"_s, codigo)) {
            if (Editando()) {
                // Code 03 or 05 writes "700", and 41 or 43 writes "018". Code 01 enters this
                // branch too but writes nothing, so the house the user chose stays.
                if (em(u"03, 05"_s, codigo))
                    Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"700"_s);
                else if (em(u"41, 43"_s, codigo))
                    Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"018"_s);
            }
        } else if (em(u"45"_s, codigo)) {
            painelPix->setEnabled(true);
            ckb_Banrisul_tipo_chave_pix->SetEnabled(true);
            tipoConta->setEnabled(true);
            ModoVisualizacaoCampo(edt_Banrisul_chave_pix, 1);
            edt_Banrisul_chave_pix->setEnabled(true);
            camara->SetEnabled(false);
            if (Editando()) Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"009"_s);
        }
        // Runs last because the key type locks or opens the favoured account, which the lines
        // above have just opened for all the codes of this page.
        ckb_Banrisul_tipo_chave_pixClick(ckb_Banrisul_tipo_chave_pix);
    } else if (em(u"20, 30, 31"_s, codigo)) {
        MostraBoletoBancoNovo(controle, achar<TTabSheet>(this, n.boleto), n.banco);
    } else if (codigo == u"11"_s) {
        mostraContas(*this, n, controle);
    } else if (em(u"16, 17, 18"_s, codigo)) {
        mostraTributo(this, n, controle, codigo);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabSafra()
{
    const NomesBancoNovo& n = Safra;
    auto* controle = achar<TPageControl>(this, n.controle);
    escondePaginas(controle);
    achar<QWidget>(this, n.favorecido)->setVisible(true);
    if (MainTable->State() == db::dsInsert) {
        // Emptied before the branches, so that the group set further down starts from a record
        // without the former form's clearing house.
        Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        Campo(u"TIPO_CHAVE"_s).Clear();
    }
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    // Safra's forms are letters and not numbers: four of them share the credit page, and the two
    // of the next branch settle slips. Any other code leaves the sub-pages hidden.
    if (em(u"CC, DOC, TED, CHQ"_s, codigo)) {
        auto* pagina = achar<TTabSheet>(this, n.credito);
        mostraPagina(controle, pagina);
        const bool cheque = codigo == u"CHQ"_s;
        achar<QWidget>(this, u"pnlSafraCamaraCompensacao")->setVisible(!cheque);
        if (cheque) {
            pagina->SetCaption(u"Cheque Administrativo"_s);
        } else {
            pagina->SetCaption(u"DOC / TED / Crédito em Conta"_s);
            auto* camara = achar<TDBRadioGroup>(this, n.camara);
            // The position in the group follows from the form: DOC gives 0, TED gives 1 and CC
            // gives 2. A cheque never gets here, as its panel is hidden. The group is then locked
            // so it cannot contradict the form.
            camara->SetItemIndex(codigo == u"DOC"_s ? 0 : codigo == u"TED"_s ? 1 : 2);
            camara->SetEnabled(false);
        }
        for (const char16_t* e :
             {u"edtSafraAgenciaFornecedor", u"edtSafraBancoFornecedor", u"edtSafraDigitoAgenciaFornecedor",
              u"edtSafraContaCorrenteFornecedor", u"edtSafraDigitoContaCorrenteFornecedor"})
            ModoVisualizacaoCampo(achar<QWidget>(this, e), 1);
        achar<TSpeedButton>(this, u"btnSafraBancoFornecedor")->SetEnabled(true);
        if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() > 0)
            SaiBancoFavorecido(achar<TDBEdit>(this, n.bancoCredito), SaidaBanco::Recusa);
        // These two groups are put on their set positions each time the credit page is shown,
        // whatever stood there before.
        achar<TDBRadioGroup>(this, u"rgSafraTipoDocumento")->SetItemIndex(5);
        achar<TDBRadioGroup>(this, u"rgSafraCodigoOcorrencia")->SetItemIndex(0);
    } else if (em(u"CAB, COB"_s, codigo)) {
        auto* pagina = achar<TTabSheet>(this, n.boleto);
        pagina->SetCaption(u"Liquidação de cobrança"_s);
        MostraBoletoBancoNovo(controle, pagina, n.banco);
        // On the slip page the same positions are defaults: they are applied only where nothing is
        // chosen, which the group reports as an index below 0.
        for (const auto& [grupo, item] :
             {std::pair{u"rgSafraTipoDocumentoTT", 5}, std::pair{u"rgSafraCodigoOcorrenciaTT", 0}})
            if (auto* g = achar<TDBRadioGroup>(this, grupo); g->ItemIndex() < 0) g->SetItemIndex(item);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabSofisa()
{
    const NomesBancoNovo& n = Sofisa;
    auto* controle = achar<TPageControl>(this, n.controle);
    escondePaginas(controle);
    achar<QWidget>(this, n.favorecido)->setVisible(true);
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    if (em(u"01, 03, 04, 05, 41, 43, 44, 50, 70"_s, codigo)) {
        mostraPagina(controle, achar<TTabSheet>(this, n.credito));
        auto* camara = achar<TDBRadioGroup>(this, n.camara);
        camara->SetEnabled(true);
        if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() > 0)
            SaiBancoFavorecido(achar<TDBEdit>(this, n.bancoCredito), SaidaBanco::Recusa);
        // These codes fix the clearing house: 03 gives "700", and 41, 43 and 44 give "018". It is
        // written here for a stored record under edit; on a new record LimpaCamposSofisa writes
        // the same values.
        if (em(u"03, 41, 43, 44"_s, codigo)) {
            camara->SetEnabled(false);
            if (MainTable->State() == db::dsEdit)
                Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(codigo == u"03"_s ? u"700"_s : u"018"_s);
        } else if (Editando()) {
            // For the remaining credit codes the house is emptied whenever the page is shown on a
            // record being edited, so the user has to choose it after picking the form.
            Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        }
    } else if (em(u"30, 31"_s, codigo)) {
        MostraBoletoBancoNovo(controle, achar<TTabSheet>(this, n.boleto), n.banco);
    } else if (codigo == u"11"_s) {
        mostraContas(*this, n, controle);
    } else if (em(u"16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27"_s, codigo)) {
        mostraTributo(this, n, controle, codigo);
    } else if (em(u"45, 47"_s, codigo)) {
        mostraPagina(controle, tabSofisaPIX);
        // The two PIX forms share one page and open opposite halves of it: 45 the key type and
        // key, 47 the QR code. The half not in use stays visible but cannot be typed into.
        const bool chave = codigo.contains(u"45"_s);
        ckb_Sofisa_tipo_chave_pix->SetEnabled(chave);
        edt_Sofisa_chave_pix->setEnabled(chave);
        edt_sofisa_pix_qrcode->setEnabled(codigo.contains(u"47"_s));
        achar<TDBRadioGroup>(this, u"ckb_sofisa_tipo_do_pagamento")->SetItemIndex(0);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabSicoob()
{
    const NomesBancoNovo& n = Sicoob;
    auto* controle = achar<TPageControl>(this, n.controle);
    escondePaginas(controle);
    achar<QWidget>(this, n.favorecido)->setVisible(true);
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    if (em(u"01, 03, 05, 41, 43"_s, codigo)) {
        mostraPagina(controle, achar<TTabSheet>(this, n.credito));
        auto* camara = achar<TDBRadioGroup>(this, n.camara);
        camara->SetEnabled(true);
        // This tab looks the bank up through its own exit handler, not through the refusing rule
        // that the other three newer banks use.
        if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() > 0)
            DBEdit156Exit(achar<TDBEdit>(this, n.bancoCredito));
        // The same division of work as at Sofisa: this routine writes the fixed house on a record
        // under edit, LimpaCamposSicoob on a new one.
        if (em(u"03, 41, 43"_s, codigo)) {
            camara->SetEnabled(false);
            if (MainTable->State() == db::dsEdit)
                Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(codigo == u"03"_s ? u"700"_s : u"018"_s);
        } else if (Editando()) {
            Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        }
    } else if (em(u"30, 31"_s, codigo)) {
        MostraBoletoBancoNovo(controle, achar<TTabSheet>(this, n.boleto), n.banco);
    } else if (codigo == u"11"_s) {
        mostraContas(*this, n, controle);
    } else if (em(u"16, 17, 18"_s, codigo)) {
        mostraTributo(this, n, controle, codigo);
    }
}

// ---------------------------------------------------------------- the four newer banks' new records

bool TF_Titulo_Pagar_Detalhe_Modalidade::IniciaLimpaCampos()
{
    // False tells the caller to stop before it empties anything. This is what protects a stored
    // record: all four clearing routines return at once unless the record is being inserted.
    if (!MainTable || MainTable->State() != db::dsInsert) return false;
    // These defaults are written before the caller empties its groups, so a branch that empties
    // the tax columns removes the contributor type again. A branch needing it after that must set
    // it itself.
    Campo(u"TIPO_PESSOA_FAVORECIDO"_s).SetAsString(u"F"_s);
    Campo(u"TIPO_CONTRIBUINTE"_s).SetAsString(u"2"_s);
    // A bank code of 0 means none was given. Turned into null, it leaves the edit blank and is not
    // looked up as though it were a bank.
    if (Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat() == 0) Campo(u"CODIGO_BANCO_FORNECEDOR"_s).Clear();
    return true;
}

namespace {

// The columns emptied; a column the record does not hold is left to the layer, which names it.
void esvazia(db::TDataSet& d, const QStringList& colunas)
{
    // The columns are emptied in the record, not in the controls, so edits that are not bound to a
    // column have to be cleared separately by the callers.
    for (const QString& c : colunas)
        d.FieldByName(c).Clear();
}

void vaziaPadrao(db::TDataSet& d, const QString& coluna, const QString& valor)
{
    // Writes the default only over nothing or blanks, so a value the user has chosen survives.
    // After esvazia has emptied the column, the default is what remains.
    if (d.FieldByName(coluna).AsString().trimmed().isEmpty()) d.FieldByName(coluna).SetAsString(valor);
}

} // namespace

// Removes from a new record what another form of launching left and sets the chosen form's
// defaults. Groups are emptied first and defaults written after; the other order would lose the
// defaults. Each branch that handles the code stores it in V_ModalidadePagamento, which the next
// call reads as the former form. A code without a branch, such as 11, changes neither the groups
// nor that memory.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposBanrisul()
{
    if (!IniciaLimpaCampos()) return;
    const NomesBancoNovo& n = Banrisul;
    db::TDataSet& d = *MainTable;
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    auto* camara = achar<TDBRadioGroup>(this, n.camara);
    if (em(u"01, 03, 10, 41, 43, 45"_s, codigo)) {
        camara->SetEnabled(true);
        esvazia(d, GrupoCodigoBarra + GrupoFgts + QStringList{u"INDICATIVO_FORMA_PAGAMENTO"_s} +
                       GrupoTributo + QStringList{u"VALOR_DOCUMENTO"_s});
        // This edit is a plain TEdit with no column behind it, so emptying the record does not
        // empty it.
        achar<TEdit>(this, n.codigoBarra)->SetText(QString());
        // The slip's layout type and captions are dropped only when coming from a form outside the
        // credit ones. Going from 30 to 01 clears them, from 03 to 01 keeps them, and the first
        // form chosen, with no memory yet, keeps them too.
        if (!V_ModalidadePagamento.isEmpty() && !em(u"01, 10, 03, 41, 43, 45"_s, V_ModalidadePagamento)) {
            Campo(u"ID_TIPO_CODBAR"_s).Clear();
            achar<TLabel>(this, n.nomeBanco)->SetCaption(QString());
            achar<TLabel>(this, n.rotuloTipo)->SetCaption(QString());
        }
        Q_Grid->Close();
        // FINALIDADE_TED, FINALIDADE_DOC and COMP_TIPO_SERVICO are not among the columns emptied
        // above, so a choice made by the user outlives a change between credit forms.
        // INDICATIVO_FORMA_PAGAMENTO was emptied and is refilled here.
        vaziaPadrao(d, u"FINALIDADE_TED"_s, u"5"_s);
        vaziaPadrao(d, u"FINALIDADE_DOC"_s, u"20"_s);
        vaziaPadrao(d, u"COMP_TIPO_SERVICO"_s, u"01"_s);
        vaziaPadrao(d, u"INDICATIVO_FORMA_PAGAMENTO"_s, u"01"_s);
        if (em(u"03, 41, 43, 10"_s, codigo)) {
            camara->SetEnabled(false);
            Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(codigo == u"03"_s ? u"700"_s : u"018"_s);
        } else {
            Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        }
        // Stored only after the comparison above has used the former value; moved up, the test
        // would compare the new form with itself and never clear the layout type.
        V_ModalidadePagamento = codigo;
        if (em(u"45"_s, codigo)) {
            // the PIX house is the form's own: the group stays closed, as the page showed it
            camara->SetEnabled(false);
            Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(u"009"_s);
            // With one of the first four key types, or none chosen (-1), the account and any old
            // key are emptied. From index 4 on they are kept. The test reads the control, so it
            // must come before TIPO_CHAVE is emptied.
            if (ckb_Banrisul_tipo_chave_pix->ItemIndex() < 4)
                esvazia(d, GrupoConta + QStringList{u"TIPO_CHAVE"_s, u"CHAVE_PIX"_s});
            // PIX_QRCODE is the one column of this list that the first group did not already
            // empty.
            esvazia(d, {u"PIX_QRCODE"_s, u"LINHA_DIGITAVEL_BLOCO1"_s, u"LINHA_DIGITAVEL_BLOCO2"_s,
                        u"LINHA_DIGITAVEL_BLOCO3"_s, u"LINHA_DIGITAVEL_BLOCO4"_s, u"DATA_VENCIMENTO_BOLETO"_s,
                        u"DATA_PAGAMENTO_BOLETO"_s});
            // Whatever is still empty is taken from the supplier's register, where the two columns
            // have the same names. A supplier without a key leaves the column null and not an
            // empty text.
            for (const QString& c : {u"CHAVE_PIX"_s, u"TIPO_CHAVE"_s})
                if (Campo(c).AsString().isEmpty()) {
                    const QVariant v = BuscaCampo(u"NIMBO_MAT.Fornecedor"_s, c, u"Codigo_Fornecedor"_s,
                                                  QString(), Titulo.codigo_fornecedor);
                    const QString texto = v.isNull() ? QString() : v.toString();
                    if (texto.isEmpty())
                        Campo(c).Clear();
                    else
                        Campo(c).SetAsString(texto);
                }
            // The key type may just have come from the register without a click, so its handler
            // runs again to lock or open the account to match.
            ckb_Banrisul_tipo_chave_pixClick(ckb_Banrisul_tipo_chave_pix);
        }
    } else if (em(u"20, 30, 31"_s, codigo)) {
        // A slip keeps its layout type and VALOR_DOCUMENTO, which the credit and tax branches
        // empty. FINALIDADE_DOC is not in these groups and is overwritten with the slip's own
        // value.
        esvazia(d, GrupoTransferencia + GrupoFgts + GrupoTributo + GrupoCodigoBarra);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"3"_s);
        V_ModalidadePagamento = codigo;
    } else if (em(u"16, 17, 18"_s, codigo)) {
        // The tax and FGTS columns are left alone here, since this form fills them. The slip's
        // columns, its unbound edit, its captions and its field list all go.
        esvazia(d, GrupoTransferencia + GrupoCodigoBarra + QStringList{u"VALOR_DOCUMENTO"_s});
        achar<TEdit>(this, n.codigoBarra)->SetText(QString());
        Campo(u"ID_TIPO_CODBAR"_s).Clear();
        achar<TLabel>(this, n.nomeBanco)->SetCaption(QString());
        // The label emptied just above is read back, so both captions end up empty; changing the
        // first text would change the second too.
        achar<TLabel>(this, n.rotuloTipo)->SetCaption(achar<TLabel>(this, n.nomeBanco)->Caption());
        Q_Grid->Close();
        if (codigo != u"16"_s) esvazia(d, GrupoReferencia);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"3"_s);
        V_ModalidadePagamento = codigo;
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposSafra()
{
    if (!IniciaLimpaCampos()) return;
    const NomesBancoNovo& n = Safra;
    db::TDataSet& d = *MainTable;
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    // Both values hold for all of Safra's forms, so they are written before the branches, and
    // neither branch empties these two columns afterwards.
    Campo(u"INDICATIVO_FORMA_PAGAMENTO"_s).SetAsString(u"01"_s);
    Campo(u"TIPO_DOCUMENTO"_s).SetAsString(u"OUT"_s);
    if (em(u"CC, DOC, TED, CHQ"_s, codigo)) {
        esvazia(d, GrupoCodigoBarra + GrupoFgts + GrupoTributo + QStringList{u"VALOR_DOCUMENTO"_s});
        achar<TEdit>(this, n.codigoBarra)->SetText(QString());
        Campo(u"FINALIDADE_DOC"_s).Clear();
        Q_Grid->Close();
        V_ModalidadePagamento = codigo;
    } else if (em(u"CAB, COB"_s, codigo)) {
        // The transfer columns are listed singly on purpose of the result: GrupoTransferencia
        // would also empty INDICATIVO_FORMA_PAGAMENTO, which was set to "01" a few lines above.
        esvazia(d, QStringList{u"CODIGO_COMPENSACAO"_s, u"COMP_TIPO_SERVICO"_s, u"FINALIDADE_TED"_s} +
                       GrupoFgts + GrupoTributo + GrupoCodigoBarra +
                       QStringList{u"FINALIDADE_DOC"_s, u"ID_TIPO_CODBAR"_s});
        achar<TLabel>(this, n.nomeBanco)->SetCaption(QString());
        achar<TLabel>(this, n.rotuloTipo)->SetCaption(QString());
        V_ModalidadePagamento = codigo;
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposSofisa()
{
    if (!IniciaLimpaCampos()) return;
    const NomesBancoNovo& n = Sofisa;
    db::TDataSet& d = *MainTable;
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    auto* camara = achar<TDBRadioGroup>(this, n.camara);
    // Gathers what a slip leaves outside the column groups: the unbound edit, the layout type, the
    // two captions and the open field list. The tax branch calls it after emptying the groups.
    auto reiniciaBoleto = [&] {
        achar<TEdit>(this, n.codigoBarra)->SetText(QString());
        Campo(u"ID_TIPO_CODBAR"_s).Clear();
        achar<TLabel>(this, n.nomeBanco)->SetCaption(QString());
        achar<TLabel>(this, n.rotuloTipo)->SetCaption(achar<TLabel>(this, n.nomeBanco)->Caption());
        Q_Grid->Close();
    };
    if (em(u"01, 03, 05, 41, 43, 44, 50, 70"_s, codigo)) {
        camara->SetEnabled(true);
        esvazia(d, GrupoCodigoBarra + GrupoFgts + QStringList{u"INDICATIVO_FORMA_PAGAMENTO"_s} +
                       GrupoTributo + QStringList{u"VALOR_DOCUMENTO"_s});
        achar<TEdit>(this, n.codigoBarra)->SetText(QString());
        if (!V_ModalidadePagamento.isEmpty() && !em(u"01, 03, 05, 41, 43, 44"_s, V_ModalidadePagamento)) {
            Campo(u"ID_TIPO_CODBAR"_s).Clear();
            achar<TLabel>(this, n.nomeBanco)->SetCaption(QString());
            achar<TLabel>(this, n.rotuloTipo)->SetCaption(QString());
        }
        Q_Grid->Close();
        // These three are overwritten whatever they held, unlike at Banrisul, where only empty
        // ones get the default. Changing between credit forms therefore resets them to "5", "20"
        // and "01".
        Campo(u"FINALIDADE_TED"_s).SetAsString(u"5"_s);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"20"_s);
        Campo(u"COMP_TIPO_SERVICO"_s).SetAsString(u"01"_s);
        vaziaPadrao(d, u"INDICATIVO_FORMA_PAGAMENTO"_s, u"01"_s);
        if (em(u"03, 41, 43, 44"_s, codigo)) {
            camara->SetEnabled(false);
            // The house fixed by the form is written now because MostraTabSofisa writes it for
            // stored records only. For the credit forms without a fixed house it is emptied and
            // left to the user.
            Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(codigo == u"03"_s ? u"700"_s : u"018"_s);
        } else {
            Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        }
        V_ModalidadePagamento = codigo;
    } else if (em(u"30, 31"_s, codigo)) {
        esvazia(d, GrupoTransferencia + GrupoFgts + GrupoTributo + GrupoCodigoBarra);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"3"_s);
        V_ModalidadePagamento = codigo;
    } else if (em(u"16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27"_s, codigo)) {
        esvazia(d, GrupoTransferencia + GrupoCodigoBarra + QStringList{u"VALOR_DOCUMENTO"_s});
        reiniciaBoleto();
        // Form 16 is the one whose page shows the reference and payment code; kept for another
        // tax, they would be posted without the user seeing them.
        if (codigo != u"16"_s) esvazia(d, GrupoReferencia);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"3"_s);
        V_ModalidadePagamento = codigo;
    } else if (em(u"45, 47"_s, codigo)) {
        // A PIX form starts with no account, key, QR code or slip dates. Nothing is fetched from
        // the supplier's register here, as Banrisul does for its own PIX form.
        esvazia(d, GrupoConta + QStringList{u"TIPO_CHAVE"_s, u"CHAVE_PIX"_s, u"PIX_QRCODE"_s,
                                            u"LINHA_DIGITAVEL_BLOCO1"_s, u"LINHA_DIGITAVEL_BLOCO2"_s,
                                            u"LINHA_DIGITAVEL_BLOCO3"_s, u"LINHA_DIGITAVEL_BLOCO4"_s,
                                            u"DATA_VENCIMENTO_BOLETO"_s, u"DATA_PAGAMENTO_BOLETO"_s});
    }
}

// Follows the steps of LimpaCamposSofisa with this bank's shorter lists: 03, 41 and 43 fix the
// clearing house, 16 to 18 are the taxes, and there is no PIX branch.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposSicoob()
{
    if (!IniciaLimpaCampos()) return;
    const NomesBancoNovo& n = Sicoob;
    db::TDataSet& d = *MainTable;
    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    auto* camara = achar<TDBRadioGroup>(this, n.camara);
    if (em(u"01, 03, 05, 41, 43"_s, codigo)) {
        camara->SetEnabled(true);
        esvazia(d, GrupoCodigoBarra + GrupoFgts + QStringList{u"INDICATIVO_FORMA_PAGAMENTO"_s} +
                       GrupoTributo + QStringList{u"VALOR_DOCUMENTO"_s});
        achar<TEdit>(this, n.codigoBarra)->SetText(QString());
        // V_ModalidadePagamento still names the former form here. From 31 to 41 the slip's layout
        // type and captions go; from 01 to 41 they stay.
        if (!V_ModalidadePagamento.isEmpty() && !em(u"01, 03, 05, 41, 43"_s, V_ModalidadePagamento)) {
            Campo(u"ID_TIPO_CODBAR"_s).Clear();
            achar<TLabel>(this, n.nomeBanco)->SetCaption(QString());
            achar<TLabel>(this, n.rotuloTipo)->SetCaption(QString());
        }
        Q_Grid->Close();
        Campo(u"FINALIDADE_TED"_s).SetAsString(u"5"_s);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"20"_s);
        Campo(u"COMP_TIPO_SERVICO"_s).SetAsString(u"01"_s);
        vaziaPadrao(d, u"INDICATIVO_FORMA_PAGAMENTO"_s, u"01"_s);
        if (em(u"03, 41, 43"_s, codigo)) {
            camara->SetEnabled(false);
            // For 03 this gives "700" and for 41 or 43 "018", the same pair MostraTabSicoob writes
            // when a stored record is edited.
            Campo(u"CODIGO_COMPENSACAO"_s).SetAsString(codigo == u"03"_s ? u"700"_s : u"018"_s);
        } else {
            Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        }
        V_ModalidadePagamento = codigo;
    } else if (em(u"30, 31"_s, codigo)) {
        esvazia(d, GrupoTransferencia + GrupoFgts + GrupoTributo + GrupoCodigoBarra);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"3"_s);
        V_ModalidadePagamento = codigo;
    } else if (em(u"16, 17, 18"_s, codigo)) {
        esvazia(d, GrupoTransferencia + GrupoCodigoBarra + QStringList{u"VALOR_DOCUMENTO"_s});
        achar<TEdit>(this, n.codigoBarra)->SetText(QString());
        Campo(u"ID_TIPO_CODBAR"_s).Clear();
        achar<TLabel>(this, n.nomeBanco)->SetCaption(QString());
        achar<TLabel>(this, n.rotuloTipo)->SetCaption(achar<TLabel>(this, n.nomeBanco)->Caption());
        Q_Grid->Close();
        if (codigo != u"16"_s) esvazia(d, GrupoReferencia);
        Campo(u"FINALIDADE_DOC"_s).SetAsString(u"3"_s);
        V_ModalidadePagamento = codigo;
    }
}

// ---------------------------------------------------------------- codes chosen from lists

QVariant TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaLista(TControl* edicao, const QString& sql,
                                                           int resultado)
{
    // The search form is one shared object, so its query, result column and word search are all
    // set before each opening; a setting left out would come from the last search made anywhere.
    // Focus goes to the edit to be filled before the search opens.
    edicao->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(sql);
    F_PesquisaGlobal->ResultField = resultado;
    // Must be switched off explicitly, since the INSS search turns it on for the same shared form.
    F_PesquisaGlobal->WordSearch = false;
    const QVariant v = F_PesquisaGlobal->Open();
    // A search closed without a choice comes back as a null QVariant, so callers need a single
    // isNull() test.
    return v.isNull() || !v.isValid() ? QVariant() : v;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaCodigoPagamentoInss(TDBEdit* edicao)
{
    edicao->SetFocus();
    // The text holds the :WordSearch parameter and so goes with WordSearch set to true below.
    // Result column 1 is the code; the columns are counted from 1.
    F_PesquisaGlobal->Query->SetSQL(
        {uR"(SELECT /*PRG #6018 */ codigo "Código", substr(descricao,1,250) "Descrição" )"_s,
         u"FROM NIMBO_RH.PARAMETRO_PAGAMENTO_INSS "_s, u"WHERE descricao Like :WordSearch"_s});
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull() || !codigo.isValid()) return;
    // The record is put into edit only after a code was chosen, so a cancelled search leaves it
    // untouched.
    PoeEmEdicao();
    Campo(u"CODIGO_PARAMETRO_PAG_INSS"_s).SetAsFloat(codigo.toDouble());
    // The code was written by program, so the check made on leaving the edit is run at once to
    // fill the id and description that belong to it.
    SaiCodigoPagamentoInss();
}

// Looks up the code held in the record and completes it with the id and description of its row.
// All the tax pages share this, since it reads the column and not a control. An unknown code is
// reported and loses its id and description, but the code itself stays for the user to correct.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiCodigoPagamentoInss()
{
    db::TField& codigo = Campo(u"CODIGO_PARAMETRO_PAG_INSS"_s);
    // An empty or zero code is not looked up and raises no message, so the user can pass through
    // the field. The id and description stay as they were.
    if (codigo.IsNull() || codigo.AsInteger() == 0) return;
    try {
        std::unique_ptr<db::TQuery> q = NovaConsulta(
            QStringList{u"SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO   FROM "
                        "NIMBO_RH.PARAMETRO_PAGAMENTO_INSS  WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS"_s});
        q->ParamByName(u"CODIGO_PARAMETRO_PAG_INSS"_s).SetAsInteger(int(codigo.AsInteger()));
        q->Open();
        if (!q->IsEmpty()) {
            // Outside editing, a code that exists changes nothing; one that does not exist is
            // still reported below, but nothing is cleared.
            if (!Editando()) return;
            Campo(u"ID_PARAMETRO_PAGAMENTO_INSS"_s)
                .SetAsFloat(q->FieldByName(u"ID_PARAMETRO_PAGAMENTO_INSS"_s).AsFloat());
            Campo(u"DESCRICAO_PARAMETRO_PAG_INSS"_s).SetAsString(q->FieldByName(u"DESCRICAO"_s).AsString());
            return;
        }
        MessageDlg(CodigoPagamentoNaoLocalizado, mtError, {mbOK});
        if (Editando()) {
            Campo(u"ID_PARAMETRO_PAGAMENTO_INSS"_s).Clear();
            Campo(u"DESCRICAO_PARAMETRO_PAG_INSS"_s).Clear();
        }
    } catch (const EAbort&) {
        // Abort must go on to end the user's action, so it is caught ahead of the general handler,
        // which would swallow it.
        throw;
    } catch (const std::exception&) {
        // a code that cannot be checked is left as typed
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbtCodigoPagamentoItauExit(QObject*)
{
    SaiCodigoPagamentoInss();
}
void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodigoPagamentoItauClick(QObject*)
{
    // The page's own edit is passed for the focus alone; the value goes to the record's column,
    // which the INSS edits of the other tabs share.
    PesquisaCodigoPagamentoInss(achar<TDBEdit>(this, u"dbtCodigoPagamentoItau"));
}
void TF_Titulo_Pagar_Detalhe_Modalidade::dbtCodigoPagamentoBradescoExit(QObject*)
{
    SaiCodigoPagamentoInss();
}
void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodigoPagamentoBradescoClick(QObject*)
{
    PesquisaCodigoPagamentoInss(achar<TDBEdit>(this, u"dbtCodigoPagamentoBradesco"));
}
void TF_Titulo_Pagar_Detalhe_Modalidade::edtBanrisulTributoCodPagamentoExit(QObject*)
{
    SaiCodigoPagamentoInss();
}
void TF_Titulo_Pagar_Detalhe_Modalidade::btnBanrisulTributoCodPagamentoClick(QObject*)
{
    PesquisaCodigoPagamentoInss(achar<TDBEdit>(this, u"edtBanrisulTributoCodPagamento"));
}
void TF_Titulo_Pagar_Detalhe_Modalidade::edtSofisaTributoCodPagamentoExit(QObject*)
{
    SaiCodigoPagamentoInss();
}
void TF_Titulo_Pagar_Detalhe_Modalidade::btnSofisaTributoCodPagamentoClick(QObject*)
{
    PesquisaCodigoPagamentoInss(achar<TDBEdit>(this, u"edtSofisaTributoCodPagamento"));
}
void TF_Titulo_Pagar_Detalhe_Modalidade::Edt_CodigoPagamentoSicoobExit(QObject*)
{
    SaiCodigoPagamentoInss();
}
void TF_Titulo_Pagar_Detalhe_Modalidade::SpBCodigoPagamentoSicoobClick(QObject*)
{
    PesquisaCodigoPagamentoInss(achar<TDBEdit>(this, u"Edt_CodigoPagamentoSicoob"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick(QObject*)
{
    // The same GPS list serves two searches: result column 1 gives the payment code here, column 3
    // the document type in psqTipoDocUnbClick. A change to the order of that query's columns would
    // break both.
    const QVariant v = PesquisaLista(achar<TDBEdit>(this, u"dbeCodReceitaUnb"), SQL_TipoDocUnb, 1);
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(u"CODIGO_RECEITA_TRIBUTO"_s).SetAsString(v.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(QObject*)
{
    // Only the document type is written. A payment code chosen earlier is not changed, even if the
    // row picked here belongs to another one.
    const QVariant v = PesquisaLista(achar<TDBEdit>(this, u"dbeTipoDocUnb"), SQL_TipoDocUnb, 3);
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(u"TIPO_DOCUMENTO"_s).SetAsString(v.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(QObject*)
{
    // Only the code is written here. The name shown beside it is refreshed by
    // dbeFilialCitiBankExit when the focus leaves the edit, which PesquisaLista has just given it.
    const QVariant v = PesquisaLista(achar<TDBEdit>(this, u"dbeFilialCitiBank"), SQL_FilialCitiBank, 1);
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(u"CODIGO_FILIAL"_s).SetAsString(v.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(QObject*)
{
    auto* rotulo = achar<TLabel>(this, u"lblFilialCitiBank");
    // Without a table or a code the label is emptied, so the name of the branch shown before does
    // not stay beside a blank edit.
    if (!MainTable || Campo(u"CODIGO_FILIAL"_s).AsString().isEmpty()) {
        rotulo->SetCaption(QString());
        return;
    }
    // The list used by the search is wrapped as a subquery, so the name comes from the same fixed
    // rows the user chooses from. The list's text must therefore keep the column names "Filial"
    // and "Código" and must be valid inside parentheses.
    std::unique_ptr<db::TQuery> q =
        NovaConsulta(QStringList{uR"(SELECT /*PRG #6018 */ "Filial" FROM ()"_s, SQL_FilialCitiBank,
                                 uR"() WHERE "Código" = :codigo_filial)"_s});
    q->ParamByName(u"codigo_filial"_s).SetAsString(Campo(u"CODIGO_FILIAL"_s).AsString());
    q->Open();
    // A code that is not in the list shows no name and raises no message.
    rotulo->SetCaption(q->IsEmpty() ? QString() : q->Fields(0).AsString());
}

// Opens or closes the PIX controls after a choice of clearing house and refuses PIX unless the
// form of launching is 45. The controls and the position are read from the Banrisul page,
// whichever group was clicked.
void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(QObject*)
{
    auto* camara = achar<TDBRadioGroup>(this, Banrisul.camara);
    const bool pix = camara->ItemIndex() == 2;
    // A locked group means the form has already fixed the house and MostraTabBanrisul has set the
    // PIX controls to match, so they are not touched here.
    if (camara->isEnabled()) {
        achar<QWidget>(this, u"pnlBanrisulPix")->setEnabled(pix);
        ckb_Banrisul_tipo_chave_pix->SetEnabled(pix);
        achar<QWidget>(this, u"ckb_Banrisul_tipo_conta_pix")->setEnabled(pix);
        ModoVisualizacaoCampo(edt_Banrisul_chave_pix, pix ? 1 : 0);
    }
    const bool formaPix = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString().contains(u"45"_s);
    // For any form other than 45 a key makes no sense, so both columns are emptied at each choice,
    // before the refusal below can end the handler.
    if (!formaPix && Editando()) {
        Campo(u"CHAVE_PIX"_s).Clear();
        Campo(u"TIPO_CHAVE"_s).Clear();
    }
    // Position 2 with another form is refused: a message first, then Abort(), which ends the
    // action without a further error.
    if (pix && !formaPix) {
        MessageDlgCaption(TituloOpcaoNaoDisponivel, SomentePix, mtInformation, {mbOK});
        Abort();
    }
}
