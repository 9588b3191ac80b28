/*
 * Generates a series of further instalments from one supplier payable, as new rows of titulo_pagar
 * with their cost lines. The user picks how many, how the due dates advance, and whether they keep
 * the source's origin or become forecasts. B_OKClick drives the run: it has pending edits of the
 * source saved, checks the input, then per instalment takes a key, a due date from Vencimento, a
 * number from the number helpers, inserts the row and lets CopiaCustoParcela add its costs. It all
 * happens in one transaction. The caller reads the outcome in v_new_sequencial, where 0 means no
 * series was made, and v_numero_titulo.
 */
#include "src/payables/U_GerarParcelasContasPagar.h"

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/payables/TituloPagarLista.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include <cmath>
#include <vector>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar = nullptr;

namespace {

const QString kEmpresasLocais = QStringLiteral(
    R"(SELECT /*PRG#6123*/ codigo_empresa "Código Empresa", razao_social "Razão Social"
  FROM nimbo_fis.empresa
 WHERE codigo_empresa IN (SELECT codigo_empresa FROM nimbo.empresas_permitidas))");

// Every column of the source payable that an instalment takes as it stands, and those it takes
// from the generation.
const QString kInsereParcela = QStringLiteral(
    R"(insert into /*PRG#6123*/ nimbo_fin.titulo_pagar
  (SEQUENCIAL_TITULO_PAGAR, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO,
   ORIGEM, CODIGO_USUARIO, USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_EMPRESA_LOCAL,
   CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO,
   SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,
   CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA,
   ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR,
   DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR,
   TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA,
   NOSSO_NUMERO)
SELECT :NOVO_SEQUENCIAL, DECODE(:ORIGEM, 'P', :DATA_EMISSAO, DATA_EMISSAO), :DATA_VENCIMENTO,
       :DATA_VENCIMENTO, :VALOR, :NUMERO_TITULO, :ORIGEM, UID, USER, SYSDATE,
       DECODE(:ORIGEM, 'P', :CODIGO_EMPRESA_LOCAL, CODIGO_EMPRESA_LOCAL),
       CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO,
       SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,
       CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA,
       ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR,
       DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR,
       TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA,
       NOSSO_NUMERO
  FROM nimbo_fin.titulo_pagar
 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL)");

// Surrounding blanks are accepted, but empty text or anything else that is not a whole number
// raises EConvertError, which ends the caller's step.
int inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(u"'%1' is not a valid integer value"_s.arg(texto));
    return n;
}

qint64 centavos(double valor)
{
    // Amounts are compared and split as whole cents, because a double rarely holds a decimal
    // amount exactly: 0.29 * 100 comes out just under 29, and rounding, unlike truncating, still
    // gives 29.
    return std::llround(valor * 100);
}

// The cents of each line so that they add up to `alvo`: the last line takes the difference; when
// that would leave it at nothing or below, the target is spread over the lines in their
// proportions and the last one takes what the rounding left.
std::vector<qint64> AjustaLinhas(const std::vector<qint64>& linhas, qint64 alvo)
{
    // Without lines there is no last line to correct, so the empty result goes back before back()
    // is touched.
    std::vector<qint64> r = linhas;
    if (r.empty()) return r;
    qint64 total = 0;
    for (qint64 c : linhas)
        total += c;
    // Usual case: lines of 60000 and 40000 with a target of 90000 become 60000 and 30000. Only the
    // last line changes, so the others stay equal to the source's.
    r.back() += alvo - total;
    // A total of zero or less cannot serve as divisor for the proportions below, so in that case
    // the whole difference stays on the last line.
    if (r.back() > 0 || total <= 0) return r;
    qint64 soma = 0;
    for (std::size_t k = 0; k + 1 < linhas.size(); ++k) {
        // Example: 3333, 3333 and 3334 with a target of 5000 would leave the last line at -1666.
        // Each of the first two becomes 1666.5, rounded to 1667, and the last takes 5000 - 3334 =
        // 1666, so the sum is exact whatever the rounding did.
        r[k] = std::llround(double(linhas[k]) * double(alvo) / double(total));
        soma += r[k];
    }
    r.back() = alvo - soma;
    return r;
}

} // namespace

// Splits a title number at its first two separators, where slash and hyphen count alike. "500/2/7"
// gives prefix "500", instalment "2" and suffix "7"; "500-2" gives no suffix; a number without a
// separator is taken whole as the instalment.
TPartesNumeroParcela PartesNumeroParcela(const QString& numero)
{
    QString f = numero;
    f.replace(u'/', u'-');
    TPartesNumeroParcela p;
    const qsizetype primeiro = f.indexOf(u'-');
    if (primeiro < 0) {
        p.Parcela = f.trimmed();
    } else {
        p.Prefixo = f.left(primeiro);
        const qsizetype segundo = f.indexOf(u'-', primeiro + 1);
        if (segundo < 0) {
            p.Parcela = f.mid(primeiro + 1).trimmed();
        } else {
            p.Parcela = f.mid(primeiro + 1, segundo - primeiro - 1).trimmed();
            // The suffix is cut from the original text and not from the copy with replaced
            // slashes, so slashes inside it survive. The position fits both because the
            // replacement swaps one character for one.
            p.Sufixo = numero.mid(segundo + 1);
        }
    }
    // An empty instalment part, as in "500-", counts as 1, so the series goes on with 2.
    if (p.Parcela.isEmpty()) p.Parcela = u"1"_s;
    return p;
}

// The number that follows the source's own instalment: "2" gives 3. A part that is not a number,
// such as "A", starts the count at 1.
qint64 ProximaParcela(const TPartesNumeroParcela& partes)
{
    bool ok = false;
    const qint64 n = partes.Parcela.toLongLong(&ok);
    return ok ? n + 1 : 1;
}

// Puts the parts together in one fixed form, a hyphen before the instalment and a slash before the
// suffix, whichever separators the source used: "500/2/7" with instalment 3 becomes "500-3/7". The
// duplicate check in B_OKClick compares exactly this text.
QString NumeroParcela(const TPartesNumeroParcela& partes, qint64 parcela)
{
    QString n = partes.Prefixo + u'-' + QString::number(parcela);
    if (!partes.Sufixo.isEmpty()) n += u'/' + partes.Sufixo;
    return n;
}

// The detail dialog and the title list are held by reference and used up to the end of a run, so
// both must outlive this form.
TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(TComponent* owner, TF_Titulo_Pagar_Detalhe& detalhe,
                                                         TTituloPagarLista& lista)
    : TF_Single_Form(owner), detalhe_(detalhe), lista_(lista)
{
    build();
    ui::Form(this).Instance(F_GerarParcelasContasPagar).OnShow(&TF_GerarParcelasContasPagar::FormShow);
}

void TF_GerarParcelasContasPagar::build()
{
    setObjectName(u"F_GerarParcelasContasPagar"_s);
    SetCaption(u"Gerar Parcelas Contas Pagar"_s);
    BorderStyle = bsSingle;
    Position = poScreenCenter;

    ui::Add(ToolBar1, {UI_MAKE(B_OK, u"&OK"_s)
                           .Hint(u"Grava e fecha a tela"_s)
                           .OnClick(&TF_GerarParcelasContasPagar::B_OKClick)});

    ui::Lay(ClientArea,
            ui::Column(
                {14, 10, 14, 12}, 8,
                {
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label1, u"&Parcelas"_s).Width(110),
                                UI_MAKE(Edit1).Width(70).OnExit(&TF_GerarParcelasContasPagar::Edit1Exit),
                                ui::Stretch(),
                            }),
                    // the items made here keep their place in the focus order
                    UI_MAKE(AdrockRadioGroup1, u"Prazo"_s).Set([](TAdrockRadioGroup& r) {
                        r.SetItems({u"Data Fixa"_s, u"Dia Fixo"_s, u"Projeção Dias"_s});
                        r.SetColumns(3);
                    }),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label2).Width(110),
                                UI_MAKE(cxDateEdit1).Width(110),
                                UI_MAKE(edtDiaFixo).Width(50),
                                UI_MAKE(Edit2).Width(70),
                                ui::Stretch(),
                            }),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label4, u"Valor Parcela"_s).Width(110),
                                UI_MAKE(Label7, u"0,00"_s),
                                ui::Stretch(),
                            }),
                    UI_MAKE(cxRadioGroup1, u"Origem"_s).Set([](TcxRadioGroup& r) {
                        r.SetItems({u"Manter  Origem"_s, u"Previsão"_s});
                        r.SetColumns(2);
                    }),
                    UI_MAKE(Panel2).Holds(
                        ui::Grid(
                            {
                                ui::At(0, 0, UI_MAKE(Label9, u"&Local"_s)),
                                ui::At(0, 1,
                                       UI_MAKE(EditEmpresaLocal)
                                           .Width(60)
                                           .OnExit(&TF_GerarParcelasContasPagar::EditEmpresaLocalExit)
                                           .OnKeyDown(&TF_GerarParcelasContasPagar::EditEmpresaLocalKeyDown)),
                                ui::At(0, 2,
                                       UI_MAKE(B_Local, u"..."_s)
                                           .Width(24)
                                           .Hint(u"Pesquisa Empresa Local"_s)
                                           .OnClick(&TF_GerarParcelasContasPagar::B_LocalClick)
                                           .Set([](TSpeedButton& b) { b.SetTabStop(false); })),
                                ui::At(0, 3, UI_MAKE(Label10).MinWidth(200)),
                                ui::At(1, 0, UI_MAKE(Label11, u"E&missão"_s)),
                                ui::At(1, 1, 1, 2, UI_MAKE(cxDateEdit2).Width(110)),
                            })
                            .Margins({4, 4, 4, 4})
                            .ColumnStretch(3, 1)),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label6, u"Valor Contrato"_s).Width(110),
                                UI_MAKE(DBText1),
                                ui::Stretch(),
                            }),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label5, u"Valor Total Parcela"_s).Width(110),
                                UI_MAKE(Label8, u"0,00"_s),
                                ui::Stretch(),
                            }),
                    ui::Stretch(),
                }));
    resize(420, 360);
    Label1->SetFocusControl(Edit1);
    Label9->SetFocusControl(EditEmpresaLocal);
    Label11->SetFocusControl(cxDateEdit2);
    Edit1->SetText(u"1"_s);
    cxRadioGroup1->SetItemIndex(0);
    edtDiaFixo->SetDecimals(0);
    edtDiaFixo->SetThousandSeparator(false);
    edtDiaFixo->MinValue = 1;
    edtDiaFixo->MaxValue = 31;
    edtDiaFixo->ZeroEmpty = true;
    Edit2->SetText(u"30"_s);
    for (TLabel* l : {Label7, Label8})
        l->SetFontBold(true);
    Panel2->SetVisible(false);
    AdrockRadioGroup1->SetItemIndex(2);
    // Called directly because the click handlers are attached only below. It shows the one input
    // that belongs to the preselected third choice and hides the other two.
    AdrockRadioGroup1Click(AdrockRadioGroup1);

    // Attached last, so that setting the initial choices above cannot run the handlers on a
    // half-built form.
    AdrockRadioGroup1->OnClick = [this](QObject* s) { AdrockRadioGroup1Click(s); };
    cxRadioGroup1->OnClick = [this](QObject* s) { cxRadioGroup1Click(s); };
}

// Position 1 is the second item given to cxRadioGroup1 in build; reordering those items would swap
// the meaning of the choice.
bool TF_GerarParcelasContasPagar::Previsao() const
{
    return cxRadioGroup1->ItemIndex() == 1;
}

void TF_GerarParcelasContasPagar::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    bool numero = false;
    const double n = Edit1->Text().trimmed().toDouble(&numero);
    if (numero) Edit1->SetText(db::FormatFloat(u"####"_s, n));
    // Cleared at each showing, so a caller that finds 0 after the form closes knows that no series
    // was completed.
    v_new_sequencial = 0;
    // Back to keeping the origin with the panel hidden. The next choice of a forecast then counts
    // as a fresh appearance in cxRadioGroup1Click and refills the panel from the payable now being
    // edited.
    cxRadioGroup1->SetItemIndex(0);
    Panel2->SetVisible(false);
}

void TF_GerarParcelasContasPagar::Edit1Exit(QObject*)
{
    if (Edit1->Text().trimmed().isEmpty()) {
        MessageDlg(u"Digite a quantidade de parcelas !"_s, mtError, {mbOK});
        if (Edit1->CanFocus()) Edit1->SetFocus();
        // The abort stops whatever follows the exit, so focus stays with the empty field. Only
        // emptiness is refused here; text that is no number is left for B_OKClick to reject.
        Abort();
    }
    Label4->SetVisible(true);
    Label7->SetVisible(true);
}

// Swaps the input, the caption and the caption's shortcut target together, so that all three match
// the chosen term. The items, captions and targets are parallel lists in the order set in build.
void TF_GerarParcelasContasPagar::AdrockRadioGroup1Click(QObject*)
{
    const int prazo = AdrockRadioGroup1->ItemIndex();
    cxDateEdit1->SetVisible(prazo == 0);
    edtDiaFixo->SetVisible(prazo == 1);
    Edit2->SetVisible(prazo == 2);
    // The fixed date is proposed from the payable's due date each time this choice is clicked,
    // which replaces a date typed there before.
    if (prazo == 0) cxDateEdit1->SetDate(detalhe_.DBDateEdit2->Date());
    static const QString legendas[] = {u"&Vencimento"_s, u"Dia &Fixo"_s, u"&Dias entre parcelas"_s};
    if (prazo >= 0 && prazo < 3) Label2->SetCaption(legendas[prazo]);
    QWidget* alvos[] = {cxDateEdit1, edtDiaFixo, Edit2};
    Label2->SetFocusControl(prazo >= 0 && prazo < 3 ? alvos[prazo] : nullptr);
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click(QObject*)
{
    const bool mostra = Previsao();
    // The fields are filled only when the panel goes from hidden to visible. Another click on the
    // forecast choice while it is open therefore keeps what the user typed; leaving the choice and
    // coming back takes the detail's values again.
    const bool aparece = mostra && !Panel2->Visible();
    Panel2->SetVisible(mostra);
    if (!aparece) return;
    EditEmpresaLocal->SetText(detalhe_.DBEdit13->Text());
    Label10->SetCaption(detalhe_.DBText13->text());
    cxDateEdit2->SetDate(detalhe_.DBDateEdit1->Date());
}

void TF_GerarParcelasContasPagar::B_LocalClick(QObject*)
{
    EditEmpresaLocal->SetFocus();
    const QVariant v = F_PesquisaGlobal2->Open(kEmpresasLocais, 1, 2, 1, pgWordSearch);
    // A null result means nothing was chosen, and the code and name already there stay.
    if (v.isNull()) return;
    EditEmpresaLocal->SetText(v.toString());
    // Putting text into the field does not mean the field was left, so the lookup of the company
    // name is run by hand.
    EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(QObject*)
{
    const QString codigo = EditEmpresaLocal->Text().trimmed();
    // An emptied code leaves the last name on display; B_OKClick refuses the empty code when a
    // forecast needs it.
    if (codigo.isEmpty()) return;
    bool numero = false;
    codigo.toLongLong(&numero);
    // a code that is no number names no company
    Label10->SetCaption(
        numero ? BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"Razao_social"_s, u"Codigo_Empresa"_s, QString(), codigo)
                     .toString()
               : QString());
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_F3) return;
    // Zeroing the key marks it as handled, so F3 does nothing further in the edit after opening
    // the search.
    Key = 0;
    B_Local->Click();
}

// Due date of instalment i, counted from 1. Only the choice by days builds on the previous due
// date; the other two work from the date in cxDateEdit1, so their results do not depend on the
// instalments before.
QDate TF_GerarParcelasContasPagar::Vencimento(int i, const QDate& anterior, int dias)
{
    switch (AdrockRadioGroup1->ItemIndex()) {
    case 1: {
        // the month step as the database takes it: from a month's end, or to a day the month
        // lacks, the target month's last day
        std::unique_ptr<db::TQuery> mes = NovaConsulta(
            {u"select TO_CHAR(ADD_MONTHS(:data,:parcela),'DD/MM/YYYY') data_vendimento from dual"_s});
        // The months are added to the fixed start and not to the previous due date, so a short
        // month does not shift the later ones. From 30/01, i = 1 gives 28/02 in a common year and
        // i = 2 gives 30/03, while one month on from 28/02 would give 31/03.
        mes->ParamByName(u"data"_s).SetAsDate(cxDateEdit1->Date());
        mes->ParamByName(u"parcela"_s).SetAsInteger(i);
        mes->Open();
        // The date travels as text in a format spelled out on both sides, so the session's date
        // settings play no part; the two formats must change together.
        return QDate::fromString(mes->FieldByName(u"DATA_VENDIMENTO"_s).AsString(), u"dd/MM/yyyy"_s);
    }
    case 2:
        // The first instalment is already one interval away from the start: with 10/01 and 30 days
        // the series runs 09/02, 11/03 in a common year.
        return anterior.addDays(dias);
    default:
        return cxDateEdit1->Date();
    }
}

void TF_GerarParcelasContasPagar::B_OKClick(QObject*)
{
    // Read before the question, so an invalid count fails before the user is asked to confirm
    // anything.
    const int parcelas = inteiro(Edit1->Text());
    if (MessageDlg(u"Confirma a criação das parcelas?"_s, mtInformation, {mbYes, mbNo}) != mrYes) {
        if (Edit1->CanFocus()) Edit1->SetFocus();
        return;
    }
    db::TQuery& titulo = lista_.ConsultaTitulo();
    auto campo = [&titulo](const char* nome) -> db::TField& {
        return titulo.FieldByName(QString::fromLatin1(nome));
    };
    const db::TDataSetState estado = titulo.State();
    // The insert copies the source row from the table and not from the dataset, so edits still
    // pending there must be written first or the instalments would carry the old values. A payable
    // with a DATA_BAIXA is not saved here.
    if (detalhe_.AtivaOuDesativa && campo("DATA_BAIXA").IsNull() &&
        (estado == db::dsEdit || estado == db::dsInsert))
        detalhe_.Grava();
    // The interval is read only for the choice that uses it, so odd text in the hidden field
    // cannot stop the other two.
    const int dias = AdrockRadioGroup1->ItemIndex() == 2 ? inteiro(Edit2->Text()) : 0;

    // Everything that may refuse the series is asked before anything is written.
    detalhe_.Verifica_Rateio();
    const bool previsao = Previsao();
    const QString origemFonte = campo("ORIGEM").AsString();
    const QString origem = previsao ? u"P"_s : origemFonte;
    if (previsao && EditEmpresaLocal->Text().trimmed().isEmpty()) {
        // The form stays open after a successful run. Without this reset, a later refused run
        // would leave the earlier run's key for the caller to take as its result.
        v_new_sequencial = 0;
        MessageDlg(u"É necessário informar a Empresa Local!  "_s, mtError, {mbOK});
        Abort();
    }
    if (previsao && !cxDateEdit2->Date().isValid()) {
        v_new_sequencial = 0;
        MessageDlg(u"É necessário informar data de Emissão!  "_s, mtError, {mbOK});
        Abort();
    }

    const double fonte = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    // Each instalment gets the payable's full value; it is not divided by their number. A payable
    // of 1,000.00 with three instalments gives three more of 1,000.00, unless the invoice rule
    // below changes the last.
    const double valorTitulo =
        detalhe_.MainTable ? detalhe_.MainTable->FieldByName(u"VALOR"_s).AsFloat() : campo("VALOR").AsFloat();
    const TPartesNumeroParcela partes = PartesNumeroParcela(campo("NUMERO_TITULO").AsString());

    std::unique_ptr<db::TQuery> chave =
        NovaConsulta({u"select nimbo_fin.sq_titulo_pagar.nextval sequencial from dual"_s});
    std::unique_ptr<db::TQuery> resto = NovaConsulta({QStringLiteral(
        R"( SELECT /*PRG#6123*/  NVL((N.VALOR_TOTAL - SUM(NVL(T.VALOR,0))),0) Valor_UtilmaParcela
  FROM NIMBO_MAT.NOTA_ENTRADA N, NIMBO_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
   AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
 GROUP BY N.VALOR_TOTAL)")});
    resto->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).SetDataType(db::ftFloat);
    // The type is set explicitly because a payable need not have an invoice, and a null value says
    // nothing of its type.
    resto->ParamByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).SetValue(campo("SEQUENCIAL_NOTA_ENTRADA").Value());
    std::unique_ptr<db::TQuery> duplicado = NovaConsulta({QStringLiteral(
        R"(select /*PRG#6123*/ count(1) contador
  from nimbo_fin.titulo_pagar
 where numero_titulo = :numero_titulo
   and codigo_empresa = :codigo_empresa
   and sequencial_especie_titulo = :sequencial_especie_titulo
   and codigo_fornecedor = :codigo_fornecedor)")});
    for (const char* p : {"codigo_empresa", "sequencial_especie_titulo", "codigo_fornecedor"}) {
        db::TParam& b = duplicado->ParamByName(QString::fromLatin1(p));
        b.SetDataType(db::ftFloat);
        b.SetValue(campo(p).Value());
    }
    std::unique_ptr<db::TQuery> insere = NovaConsulta({kInsereParcela});
    insere->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(fonte);
    insere->ParamByName(u"ORIGEM"_s).SetAsString(origem);
    // a forecast takes the dialog's issue date and local company, any other the source's own
    db::TParam& emissao = insere->ParamByName(u"DATA_EMISSAO"_s);
    emissao.SetDataType(db::ftDateTime);
    db::TParam& local = insere->ParamByName(u"CODIGO_EMPRESA_LOCAL"_s);
    local.SetDataType(db::ftFloat);
    // The insert takes these two parameters whenever the origin is P, also when a source that is
    // itself a forecast keeps its origin. The panel is hidden then, so the parameters must carry
    // the source's own values or the instalments would get the wrong date and company.
    if (origem == u"P"_s && Panel2->Visible()) {
        emissao.SetAsDate(cxDateEdit2->Date());
        local.SetAsFloat(EditEmpresaLocal->Text().trimmed().toDouble());
    } else {
        emissao.SetValue(campo("DATA_EMISSAO").Value());
        local.SetValue(campo("CODIGO_EMPRESA_LOCAL").Value());
    }

    // The whole series in one transaction: a run that stops leaves no part of it behind.
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    // If a transaction is already open, the run joins it and neither commits nor rolls back.
    // Whoever opened it must do so, also when the exception below reaches it.
    const bool propria = !banco.InTransaction();
    auto desfaz = [&] {
        if (propria && banco.InTransaction()) banco.Rollback();
        v_new_sequencial = 0;
    };
    if (propria) banco.StartTransaction();
    double ultima = 0;
    QString ultimoNumero;
    try {
        // The series continues after the source: "500/1" with three instalments gives "500-2",
        // "500-3" and "500-4".
        qint64 parcela = ProximaParcela(partes);
        QDate vencimento = cxDateEdit1->Date();
        for (int i = 1; i <= parcelas; ++i) {
            if (i > 1) ++parcela;
            vencimento = Vencimento(i, vencimento, dias);
            // Reopened for each instalment, as each execution draws a new key from the sequence.
            // Keys drawn by a run that is rolled back are not given back, so gaps are normal.
            chave->Open();
            const double nova = chave->FieldByName(u"SEQUENCIAL"_s).AsFloat();
            chave->Close();

            double valor = valorTitulo;
            // Example: an invoice of 3,900.00 whose only payable is the source of 1,000.00, with
            // three instalments. Before the last one 3,000.00 is booked, so it gets 900.00 instead
            // of 1,000.00. If nothing is left, or too much is booked already, it keeps the full
            // value. Forecasts skip the rule.
            if (origem != u"P"_s && i == parcelas && !campo("SEQUENCIAL_NOTA_ENTRADA").IsNull()) {
                // read with the instalments already written in this run, so the last one
                // completes the invoice
                resto->Open();
                if (!resto->IsEmpty()) {
                    const double falta = resto->FieldByName(u"VALOR_UTILMAPARCELA"_s).AsFloat();
                    if (centavos(falta) > 0) {
                        valor = falta;
                        Label7->SetCaption(db::FormatFloat(u"#,##0.00"_s, valor));
                    }
                }
                resto->Close();
            }

            const QString numero = NumeroParcela(partes, parcela);
            duplicado->ParamByName(u"numero_titulo"_s).SetAsString(numero);
            duplicado->Open();
            const bool existe = duplicado->FieldByName(u"CONTADOR"_s).AsInteger() > 0;
            duplicado->Close();
            if (existe) {
                // Rolled back before the message, so the transaction is not held open while the
                // user reads it. The abort then passes through the catch below, where the second
                // call finds no transaction and just clears the key again.
                desfaz();
                MessageDlg(u"Operação não permitida! Já existe um título a pagar com este mesmo número, "
                           u"fornecedor, espécie e empresa!"_s,
                           mtWarning, {mbOK});
                Abort();
            }

            insere->ParamByName(u"NOVO_SEQUENCIAL"_s).SetAsFloat(nova);
            insere->ParamByName(u"DATA_VENCIMENTO"_s).SetAsDate(vencimento);
            insere->ParamByName(u"VALOR"_s).SetAsFloat(valor);
            insere->ParamByName(u"NUMERO_TITULO"_s).SetAsString(numero);
            insere->ExecSQL();
            // The cost lines need the row just inserted and the value finally chosen for it, so
            // they follow the insert and share its transaction.
            CopiaCustoParcela(valor, nova, fonte);
            ultima = nova;
            ultimoNumero = numero;
        }
        if (propria) banco.Commit();
    } catch (...) {
        // a refusal (its message already shown) or a failed statement (on to the error form)
        desfaz();
        throw;
    }
    // Handed out only when the whole loop has succeeded: the key and number of the last
    // instalment, not the first.
    v_new_sequencial = ultima;
    v_numero_titulo = ultimoNumero;
    MessageDlg(u"Parcelas geradas com sucesso !"_s, mtInformation, {mbOK});
    if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Gives instalment `novo` a copy of the cost lines of payable `origem`, with amounts adjusted so
// that they add up to `valor` to the cent. It opens no transaction of its own and relies on the
// caller's.
void TF_GerarParcelasContasPagar::CopiaCustoParcela(double valor, double novo, double origem)
{
    std::unique_ptr<db::TQuery> existentes = NovaConsulta(
        {u"SELECT /*PRG#6123*/ COUNT(1) CONTADOR FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :NOVO"_s});
    existentes->ParamByName(u"NOVO"_s).SetAsFloat(novo);
    existentes->Open();
    // An instalment that already has cost lines is left alone, as a second set would count its
    // costs twice.
    if (existentes->FieldByName(u"CONTADOR"_s).AsInteger() > 0) return;

    std::unique_ptr<db::TQuery> linhas = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG#6123*/ ID_CUSTO_TITULO_PAGAR, VALOR
  FROM NIMBO_FIN.CUSTO_TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :ORIGEM
 ORDER BY ID_CUSTO_TITULO_PAGAR)")});
    linhas->ParamByName(u"ORIGEM"_s).SetAsFloat(origem);
    linhas->Open();
    std::vector<double> ids;
    std::vector<qint64> valores;
    // Keys and amounts go into two lists with matching positions, and the query is closed before
    // rows are added to the same table. The order by key settles which line is the last, the one
    // that absorbs the difference.
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        ids.push_back(linhas->FieldByName(u"ID_CUSTO_TITULO_PAGAR"_s).AsFloat());
        valores.push_back(centavos(linhas->FieldByName(u"VALOR"_s).AsFloat()));
    }
    linhas->Close();
    // A source without cost lines gives an instalment without them.
    if (ids.empty()) return;
    const std::vector<qint64> ajustados = AjustaLinhas(valores, centavos(valor));

    std::unique_ptr<db::TQuery> insere = NovaConsulta({QStringLiteral(
        R"(INSERT INTO /*PRG#6123*/ NIMBO_FIN.CUSTO_TITULO_PAGAR
  (SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, VALOR, CODIGO_EMPENHO, ORIGEM, ID_CUSTO_TITULO_PAGAR, ID_HISTORICO)
SELECT :NOVO, CODIGO_OBJETO_CUSTO, :VALOR, CODIGO_EMPENHO, ORIGEM, :ID_NOVO, ID_HISTORICO
  FROM NIMBO_FIN.CUSTO_TITULO_PAGAR
 WHERE ID_CUSTO_TITULO_PAGAR = :ID_ORIGEM)")});
    insere->ParamByName(u"NOVO"_s).SetAsFloat(novo);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        // Only the payable, the amount and the line's key are new; the insert takes the other
        // columns from the source line with the same position.
        insere->ParamByName(u"VALOR"_s).SetAsFloat(double(ajustados[k]) / 100);
        insere->ParamByName(u"ID_NOVO"_s).SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR"_s));
        insere->ParamByName(u"ID_ORIGEM"_s).SetAsFloat(ids[k]);
        insere->ExecSQL();
    }
}
