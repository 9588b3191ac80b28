/*
 * Lets the user generate a complementary title from the receivable open in the detail form, undo
 * it, look at it and print its boleto. The form keeps no copy of the original title: it reads the
 * detail's current row through Campo and Chave, while the generated title is found again through
 * the conversion tables by ReabreGerado. Showing the form proposes the number, bank, account, due
 * date and value; the exit handlers of the edits then check them and fill in descriptions. The
 * package procedures on the server do the generating and undoing, and the form takes their success
 * from whether the generated title can be read afterwards. The caption of B_Gravar holds the
 * state, deciding whether a click saves or undoes.
 */
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/ConsultasPlugBoleto.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_PlugBoleto.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza.h"

#include <QSet>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar* F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar =
    nullptr;

namespace {

// The shared search over the statement it holds; a chosen row's result column is typed into the edit,
// which the caller then leaves as a user would.
bool pesquisado(int resultado, TEdit* edicao)
{
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return false;
    edicao->SetText(v.toString());
    return true;
}

// Meant to be appended to a WHERE clause that names CONTA_CORRENTE as C. It accepts accounts of
// the company itself or of a company that has it as a branch. Whoever appends it must also bind
// CODIGO_EMPRESA, which is why the same nUtilizaEmpresaLocal test guards both steps.
const QString kRestricaoEmpresa = uR"(
AND ((C.CODIGO_EMPRESA = :CODIGO_EMPRESA)
OR (C.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA
FROM NIMBO_FIS.FILIAL E
WHERE E.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"_s;

double numeroDe(const db::TField& f)
{
    return f.IsNull() ? 0 : f.AsFloat();
}

// Accepts a plain number with a decimal point, whatever the user's locale: "12" gives 12, while an
// empty text, "abc" and "12,5" give 0. Callers therefore read 0 as no valid code.
double numeroDe(const QString& texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The caller owns the query, which goes away at the end of its scope; meant for a single lookup,
// unlike the lasting queries of consultaDoForm.
std::unique_ptr<db::TQuery> consulta(const QString& sql)
{
    auto q = NovaConsulta({});
    q->SetSQLText(sql);
    return q;
}

// The query belongs to dono and lives as long as the form, so callers must not free it. It uses
// the same Data_Base connection on which B_GravarClick opens its transaction, so it also sees the
// rows written there.
db::TQuery* consultaDoForm(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(nome);
    q->DatabaseName = u"Data_Base"_s;
    q->SetSQLText(sql);
    return q;
}

} // namespace

// Splits a title number into prefix, instalment and suffix by the positions of its first and third
// separators. "123-2" has its first separator at 4 and no third, so inicio is 5 and fim is -1; the
// prefix is "123", the instalment 2, and the suffix stays empty.
TPartesNumeroTitulo DivideNumeroTitulo(const QString& numero, const QString& separador)
{
    TPartesNumeroTitulo p;
    const QChar sep = separador.isEmpty() ? QChar(u'-') : separador.at(0);
    QString f = numero;
    // Both usual separators are turned into the configured one, character for character, so
    // positions found in f also hold in numero, from which the prefix and suffix are cut.
    f.replace(u'/', sep).replace(u'-', sep);
    // positions counted from 1, 0 when absent, as the server's INSTR gives them
    const int primeiro = f.indexOf(sep) + 1;
    int terceiro = 0;
    for (int i = 0, achados = 0; i < f.size(); ++i)
        if (f.at(i) == sep && ++achados == 3) {
            terceiro = i + 1;
            break;
        }
    const int inicio = primeiro + 1;
    const int fim = terceiro - 1;
    // The number of characters in fim is taken off inicio: for "123-2" that is 5 less the two of
    // "-1", which leaves 3. Without a separator inicio is 1, the difference is -1, and std::max
    // turns it into an empty prefix.
    p.prefixo = numero.left(std::max(0, inicio - int(QString::number(fim).size())));
    if (fim > 0) p.sufixo = numero.mid(fim + 1);
    // Without a third separator the rest of the number is taken. For a number with no separator
    // that is the whole text, so "123" gives instalment 123.
    const QString trecho = fim < inicio ? f.mid(inicio - 1) : f.mid(inicio - 1, fim - inicio + 1);
    QString digitos;
    for (QChar c : trecho)
        if (c.isDigit()) digitos += c;
    // A stretch without digits counts as instalment 1, so the number proposed from it carries 2.
    p.parcela = digitos.isEmpty() ? 1 : digitos.toDouble();
    return p;
}

// Keeps a reference to the detail form, which must outlive this one since its title row and
// settings are read in nearly every step. The controls are built before the form events are wired.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(
    TComponent* owner, TF_Titulo_Receber_Novo_Detalhe& detalhe)
    : TF_Consult_Form5(owner), detalhe_(detalhe)
{
    build();
    ui::Form(this)
        .Instance(F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar)
        .OnShow(&TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow)
        .OnClose(&TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormClose);
}

TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar() =
    default;

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::build()
{
    setObjectName(u"F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"_s);
    SetCaption(u"Título a Receber Detalhe - Boleto Complementar"_s);
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    resize(640, 330);
    B_Localiza->SetVisible(false);
    ui::Add(ToolBar1, {UI_MAKE(B_Gravar, u"&Gravar"_s).Hint(u"Gravar boleto complementar"_s)});
    b_detalhe->SetHint(u"Exibir os detalhes do título gerado"_s);
    b_imprime->SetCaption(u"&Imprime Boleto"_s);
    b_imprime->SetHint(u"Gerar ou visualizar o boleto do título gerado"_s);
    ui::Lay(
        ClientArea,
        ui::Grid(
            {
                ui::At(0, 0, UI_MAKE(lblCliente, u"Cliente"_s)),
                ui::At(0, 1, 1, 3, UI_MAKE(txtCliente)),
                ui::At(1, 0, UI_MAKE(lblTitulo, u"&Título"_s)),
                ui::At(1, 1, UI_MAKE(edtTitulo).Width(160).LabelledBy(lblTitulo)),
                ui::At(2, 0, UI_MAKE(lblContaContabil, u"C&onta Contábil"_s)),
                ui::At(
                    2, 1,
                    UI_MAKE(edtContaContabil)
                        .Width(90)
                        .LabelledBy(lblContaContabil)
                        .OnExit(&TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit)),
                ui::At(2, 2,
                       UI_MAKE(btnContaContabil, u"..."_s).Width(26).Hint(u"Pesquisar as contas (F3)"_s)),
                ui::At(2, 3, UI_MAKE(txtDescricaoContaContabil)),
                ui::At(3, 0, UI_MAKE(lblEspecieCobranca, u"&Espécie Cobrança"_s)),
                ui::At(
                    3, 1,
                    UI_MAKE(edtEspecieCobranca)
                        .Width(90)
                        .LabelledBy(lblEspecieCobranca)
                        .OnExit(&TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit)),
                ui::At(3, 2,
                       UI_MAKE(btnEspecieCobranca, u"..."_s)
                           .Width(26)
                           .Hint(u"Pesquisar as espécies de cobrança (F3)"_s)),
                ui::At(3, 3, UI_MAKE(txtDescricaoEspecieCobranca)),
                ui::At(4, 0, UI_MAKE(lblBanco, u"&Banco"_s)),
                ui::At(4, 1,
                       UI_MAKE(edtBanco)
                           .Width(90)
                           .LabelledBy(lblBanco)
                           .OnEnter(&TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter)
                           .OnExit(&TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit)),
                ui::At(4, 2, UI_MAKE(btnBanco, u"..."_s).Width(26).Hint(u"Pesquisar os bancos (F3)"_s)),
                ui::At(4, 3, UI_MAKE(txtDescricaoBanco)),
                ui::At(5, 0, UI_MAKE(lblContaCorrente, u"Co&nta Corrente"_s)),
                ui::At(5, 1,
                       UI_MAKE(edtContaCorrente)
                           .Width(90)
                           .LabelledBy(lblContaCorrente)
                           .OnEnter(&TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter)
                           .OnExit(
                               &TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit)),
                ui::At(5, 2,
                       UI_MAKE(btnContaCorrente, u"..."_s)
                           .Width(26)
                           .Hint(u"Pesquisar as contas do banco (F3)"_s)),
                ui::At(5, 3, UI_MAKE(txtDescricaoContaCorrente)),
                ui::At(6, 0, UI_MAKE(lblDataVencimento, u"Data &Vencimento"_s)),
                ui::At(6, 1, UI_MAKE(edtDataVencimento).Width(110).LabelledBy(lblDataVencimento)),
                ui::At(7, 1, 1, 2, UI_MAKE(cxRadioGroupValor, u"Valor"_s).Set([](TRadioGroup& r) {
                    // The order matters: index 1, the updated value, is what FormShow preselects,
                    // cxRadioGroupValorClick displays and B_GravarClick sends as VT.
                    r.SetItems({u"Aberto"_s, u"Atualizado"_s});
                    r.SetColumns(2);
                })),
                ui::At(7, 3, UI_MAKE(txtValor)),
            })
            .Margins({12, 10, 12, 10})
            .Spacing(8, 6)
            .ColumnMinWidth(0, 120)
            .ColumnStretch(3, 1));
    // The layout has no label for the value, which stands beside its radio group, so the member is
    // set to null instead of being left without a value.
    lblValor = nullptr;
    // Pairs each code edit with the button that searches for it, the one whose hint promises F3.
    for (auto [edit, b] : {std::pair{edtContaContabil, btnContaContabil},
                           {edtEspecieCobranca, btnEspecieCobranca},
                           {edtBanco, btnBanco},
                           {edtContaCorrente, btnContaCorrente}})
        edit->SearchButton = b;
    txtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    B_Gravar->OnClick = [this](QObject* s) { B_GravarClick(s); };
    b_detalhe->OnClick = [this](QObject* s) { b_detalheClick(s); };
    b_imprime->OnClick = [this](QObject* s) { b_imprimeClick(s); };
    cxRadioGroupValor->OnClick = [this](QObject* s) { cxRadioGroupValorClick(s); };
    btnContaContabil->OnClick = [this](QObject*) {
        const bool unificado = detalhe_.plano_contas_unificado != 0;
        // The statement goes in before its parameters are touched, because they come from its
        // text. CODIGO_EMPRESA exists in the unified chart's variant alone, hence the second test
        // of unificado before binding it.
        F_PesquisaGlobal->Query->SetSQLText(
            unificado ? uR"(SELECT /*PRG #6085*/ E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código"
  FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G, NIMBO_FIS.CONTA_CONTABIL CC
 WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('R', 'I')
   AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND E.DESCRICAO LIKE :WORDSEARCH
   AND CC.CONTA = E.CODIGO_EMPENHO
   AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN
        (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
 ORDER BY E.CODIGO_EMPENHO)"_s
                      : uR"(SELECT /*PRG #6085*/ E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código"
  FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G
 WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('R', 'I')
   AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND E.DESCRICAO LIKE :WORDSEARCH
 ORDER BY E.CODIGO_EMPENHO)"_s);
        if (unificado) {
            F_PesquisaGlobal->Query->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
            F_PesquisaGlobal->Query->ParamByName(u"CODIGO_EMPRESA"_s)
                .SetValue(Campo(u"CODIGO_EMPRESA"_s).Value());
        }
        // Setting the text from code does not make the user leave the edit, so its exit handler is
        // called by hand to check the code and show the description.
        if (pesquisado(2, edtContaContabil)) edtContaContabilExit(edtContaContabil);
    };
    btnEspecieCobranca->OnClick = [this](QObject*) {
        F_PesquisaGlobal->Query->SetSQLText(
            uR"(SELECT /*PRG #6085*/ ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
  FROM NIMBO_FIN.ESPECIE_COBRANCA
 WHERE DESCRICAO LIKE :WORDSEARCH)"_s);
        if (pesquisado(1, edtEspecieCobranca)) edtEspecieCobrancaExit(edtEspecieCobranca);
    };
    btnBanco->OnClick = [this](QObject*) {
        // Notes the bank before the search replaces the text; edtBancoExit needs the old code to
        // tell whether the bank changed and a default account should be fetched.
        edtBancoEnter(edtBanco);
        F_PesquisaGlobal->Query->SetSQLText(uR"(SELECT /*PRG #6085*/ NOME "Nome", CODIGO_BANCO "Código"
  FROM NIMBO_FIN.BANCO
 WHERE NOME LIKE :WORDSEARCH)"_s);
        if (pesquisado(2, edtBanco)) edtBancoExit(edtBanco);
    };
    btnContaCorrente->OnClick = [this](QObject*) {
        const QVariant id = pesquisaContaCorrente(5);
        if (id.isNull()) return;
        // The search returns the account's key, not its number, and the number and name are then
        // read by that key. Going through edtContaCorrenteExit instead would look the account up
        // by number, which several accounts may share.
        v_sequencial_conta_corrente = id.toDouble();
        edtContaCorrente->SetText(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"NUMERO_CONTA"_s,
                                             u"SEQUENCIAL_CONTA_CORRENTE"_s, QString(), id)
                                      .toString());
        txtDescricaoContaCorrente->SetCaption(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"NOME"_s,
                                                         u"SEQUENCIAL_CONTA_CORRENTE"_s, QString(), id)
                                                  .toString());
    };

    // The outer join and NVL together yield '-' both for a company without a parameter row and for
    // one whose separator is null.
    Q_NumeroTitulo = consultaDoForm(
        this, u"Q_NumeroTitulo"_s,
        uR"(SELECT /*PRG #6085*/ T.NUMERO_TITULO, NVL(P.SEPARADOR_SUFIXO_PARCELA, '-') SEPARADOR
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA
   AND T.SEQUENCIAL_TITULO_RECEBER = :sequencial)"_s);
    Q_NumeroTitulo->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    // A number counts as taken only within the same company, client and title species. NVL on both
    // sides lets a title without client or species match another without one, which a plain
    // comparison of nulls would not.
    Q_LocalizaTitulo =
        consultaDoForm(this, u"Q_LocalizaTitulo"_s, uR"(SELECT /*PRG #6085*/ T.SEQUENCIAL_TITULO_RECEBER
  FROM NIMBO_FIN.TITULO_RECEBER T
 WHERE T.NUMERO_TITULO LIKE :numero_titulo
   AND T.CODIGO_EMPRESA = :codigo_empresa
   AND NVL(T.CODIGO_CLIENTE, 0) = NVL(:codigo_cliente, 0)
   AND NVL(T.SEQUENCIAL_ESPECIE_TITULO, 0) = NVL(:sequencial_especie_titulo, 0))"_s);
    // The types are declared up front because client and species can be bound as null, which
    // carries no type of its own.
    for (const char* p : {"codigo_empresa", "codigo_cliente", "sequencial_especie_titulo"})
        Q_LocalizaTitulo->ParamByName(QString::fromLatin1(p)).SetDataType(db::ftFloat);
    // A row here means that the title already has a boleto. B_GravarClick then refuses to undo,
    // and b_imprimeClick prints the existing one instead of opening the generation dialog.
    Q_VerificaBoleto =
        consultaDoForm(this, u"Q_VerificaBoleto"_s,
                       u"SELECT /*PRG #6085*/ ID_TITULO_RECEBER_BOLETO FROM "
                       u"nimbo_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = :sequencial"_s);
    Q_VerificaBoleto->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    // Goes from the original title to the generated one: O finds the conversions of kind 'B' that
    // start from it, X their items, and T the target title. If conversion 90 links origin 500 to
    // target 731, binding 500 gives CHAVE 731. The descriptive tables are outer joined, so a
    // missing bank or client does not hide the title.
    Q_TituloReceberGerado =
        consultaDoForm(this, u"Q_TituloReceberGerado"_s,
                       uR"(SELECT /*PRG #6085*/ T.*, T.SEQUENCIAL_TITULO_RECEBER CHAVE, C.NUMERO_CONTA,
       T.CODIGO_EMPRESA_LOCAL || ' - ' || EL.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM,
       T.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       T.SEQUENCIAL_ESPECIE_TITULO || ' - ' || ET.DESCRICAO DESCRICAO_ESPECIE_TITULO,
       T.CODIGO_CLIENTE || ' - ' || CL.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,
       T.CODIGO_CLIENTE_EMITENTE || ' - ' || EM.RAZAO_SOCIAL EMITENTE,
       T.CODIGO_REPRESENTANTE || ' - ' || R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE,
       T.CODIGO_EMPENHO || ' - ' || EP.DESCRICAO DESCRICAO_EMPENHO,
       T.CODIGO_OBJETO_CUSTO || ' - ' || OC.DESCRICAO DESCRICAO_OBJETO_CUSTO,
       T.ID_ESPECIE_COBRANCA || ' - ' || EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,
       T.CODIGO_BANCO || ' - ' || B.NOME NOME_BANCO,
       C.NUMERO_CONTA || ' - ' || C.NOME NOME_CONTA_CORRENTE,
       T.BANCO_CORRESPONDENTE || ' - ' || BC.NOME NOME_BANCO_CORRESPONDENTE,
       CC.NUMERO_CONTA || ' - ' || CC.NOME NOME_CONTA_CORRES,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE)) VALOR_ATUALIZADO,
       T.CODIGO_INDICE || ' - ' || I.DESCRICAO DESCRICAO_INDICE,
       SUBSTR(T.OBSERVACAO, 1, 250) DESC_OBSERVACAO
  FROM NIMBO_FIN.ITEM_CONVERSAO_RECEBER O, NIMBO_FIN.ITEM_CONVERSAO_RECEBER X, NIMBO_FIN.TITULO_RECEBER T,
       NIMBO_FIS.EMPRESA E,
       NIMBO_FIS.EMPRESA EL, NIMBO_FIN.ESPECIE_TITULO ET, NIMBO_FIN.CLIENTE CL, NIMBO_FIN.CLIENTE EM,
       NIMBO_FIN.REPRESENTANTE R, NIMBO_GER.EMPENHO EP, NIMBO_GER.OBJETO_CUSTO OC, NIMBO_FIN.ESPECIE_COBRANCA EC,
       NIMBO_FIN.BANCO B, NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.BANCO BC, NIMBO_FIN.CONTA_CORRENTE CC,
       NIMBO_FIN.INDICE I
 WHERE O.SEQUENCIAL_TITULO_ORIGEM = :sequencial
   AND O.ORIGEM = 'B'
   AND X.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO
   AND T.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_DESTINO
   AND E.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA
   AND EL.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA_LOCAL
   AND ET.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND CL.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND EM.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE_EMITENTE
   AND R.CODIGO_REPRESENTANTE(+) = T.CODIGO_REPRESENTANTE
   AND EP.CODIGO_EMPENHO(+) = T.CODIGO_EMPENHO
   AND OC.CODIGO_OBJETO_CUSTO(+) = T.CODIGO_OBJETO_CUSTO
   AND EC.ID_ESPECIE_COBRANCA(+) = T.ID_ESPECIE_COBRANCA
   AND B.CODIGO_BANCO(+) = T.CODIGO_BANCO
   AND C.SEQUENCIAL_CONTA_CORRENTE(+) = T.SEQUENCIAL_CONTA_CORRENTE
   AND BC.CODIGO_BANCO(+) = T.BANCO_CORRESPONDENTE
   AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = T.SEQ_CONTA_CORRESPONDENTE
   AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE)"_s);
    Q_TituloReceberGerado->ParamByName(u"sequencial"_s).SetDataType(db::ftFloat);
    // The formats are set on opening, when the fields are there to receive them. MORA_DIARIA keeps
    // four decimals where the other amounts have two.
    Q_TituloReceberGerado->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"VALOR", "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u",0.00"_s);
        d.FieldByName(u"MORA_DIARIA"_s).SetDisplayFormat(u",0.0000"_s);
    };
    DS_TituloReceberGerado = new db::TDataSource(this);
    DS_TituloReceberGerado->setObjectName(u"DS_TituloReceberGerado"_s);
    DS_TituloReceberGerado->SetDataSet(Q_TituloReceberGerado);

    // The registration data set of the generated title, of a collection species only.
    Q_ParametrosPlugBoleto = consultaDoForm(this, u"Q_ParametrosPlugBoleto"_s, SqlParametrosPlugBoleto(true));
    Q_Obs_Banco = consultaDoForm(this, u"Q_Obs_Banco"_s, SqlObsBanco());
    Q_SolicitaPlugBoleto = consultaDoForm(this, u"Q_SolicitaPlugBoleto"_s, SqlSolicitaPlugBoleto());
    // The values are bound just before opening, so callers merely close and open the query.
    // TITULO_RECEBER is the key of the generated title, which means ReabreGerado has to run first.
    Q_ParametrosPlugBoleto->BeforeOpen = [this](db::TDataSet&) {
        db::TQuery& q = *Q_ParametrosPlugBoleto;
        q.ParamByName(u"DATA_BASE"_s).SetDataType(db::ftDateTime);
        // Day zero of Delphi's TDateTime, so the parameter gets a date of value zero rather than a
        // null.
        q.ParamByName(u"DATA_BASE"_s).SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        q.ParamByName(u"OPCAO_VALOR"_s).SetAsFloat(0);
        q.ParamByName(u"TITULO_RECEBER"_s)
            .SetAsFloat(numeroDe(Q_TituloReceberGerado->FieldByName(u"CHAVE"_s)));
    };
    Q_Obs_Banco->BeforeOpen = [this](db::TDataSet&) {
        const db::TQuery& p = *Q_ParametrosPlugBoleto;
        // The bank and account come from the open row of Q_ParametrosPlugBoleto, so that query
        // must be opened before this one. If it is closed or empty both parameters are null, and
        // their declared types still let the statement be bound.
        const bool linha = p.Active() && !p.IsEmpty();
        Q_Obs_Banco->ParamByName(u"BANCO"_s).SetDataType(db::ftFloat);
        Q_Obs_Banco->ParamByName(u"BANCO"_s)
            .SetValue(linha ? p.FieldByName(u"CODIGO_BANCO"_s).Value() : QVariant());
        Q_Obs_Banco->ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).SetDataType(db::ftFloat);
        Q_Obs_Banco->ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s)
            .SetValue(linha ? p.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value() : QVariant());
    };
    Q_SolicitaPlugBoleto->BeforeOpen = [this](db::TDataSet&) {
        Q_SolicitaPlugBoleto->ParamByName(u"TITULO_RECEBER"_s)
            .SetAsFloat(numeroDe(Q_TituloReceberGerado->FieldByName(u"CHAVE"_s)));
    };
}

// Reads the detail form's current row directly, so moving or editing the title there changes what
// this form sees. The generated title is never read this way.
db::TField& TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Campo(const QString& nome) const
{
    return detalhe_.Titulo().FieldByName(nome);
}

// The key of the original title, which the generating and undoing procedures expect and from which
// ReabreGerado searches. It is 0 when the field is null.
double TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Chave() const
{
    return numeroDe(Campo(u"CHAVE"_s));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    txtCliente->SetCaption(Campo(u"CODIGO_CLIENTE"_s).AsString() + u" - "_s +
                           Campo(u"RAZAO_SOCIAL_CLIENTE"_s).AsString());
    edtContaContabil->SetText(Campo(u"CODIGO_EMPENHO"_s).AsString());
    edtEspecieCobranca->SetText(Campo(u"ID_ESPECIE_COBRANCA"_s).AsString());
    // A correspondent bank takes precedence over the title's own, and bank, account number and
    // account key are then taken together from the same side.
    if (Campo(u"BANCO_CORRESPONDENTE"_s).IsNull()) {
        edtBanco->SetText(Campo(u"CODIGO_BANCO"_s).AsString());
        edtContaCorrente->SetText(Campo(u"NUMERO_CONTA"_s).AsString());
        v_sequencial_conta_corrente = numeroDe(Campo(u"SEQUENCIAL_CONTA_CORRENTE"_s));
    } else {
        edtBanco->SetText(Campo(u"BANCO_CORRESPONDENTE"_s).AsString());
        edtContaCorrente->SetText(Campo(u"NUMERO_CONTA_CORRES"_s).AsString());
        v_sequencial_conta_corrente = numeroDe(Campo(u"SEQ_CONTA_CORRESPONDENTE"_s));
    }
    NewCodBanco = numeroDe(edtBanco->Text());
    // Old and new bank start out equal, so leaving the bank edit unchanged does not replace the
    // title's account with the bank's default one.
    OldCodBanco = NewCodBanco;
    cxRadioGroupValor->SetItemIndex(1);
    cxRadioGroupValorClick(cxRadioGroupValor);
    txtDescricaoContaContabil->SetCaption(Campo(u"DESCRICAO_EMPENHO"_s).AsString());
    txtDescricaoEspecieCobranca->SetCaption(Campo(u"DESCRICAO_ESPECIE_COBRANCA"_s).AsString());
    txtDescricaoBanco->SetCaption(Campo(u"NOME_BANCO"_s).AsString());
    txtDescricaoContaCorrente->SetCaption(Campo(u"NOME_CONTA_CORRENTE"_s).AsString());
    const QDate hoje = DataHoraServidor().date();
    const QDate vencimento = Campo(u"DATA_VENCIMENTO"_s).AsDateTime().date();
    // Proposes the later of the server's date and the title's due date: a title due on the 10th
    // opened on the 15th gets the 15th, while one due on the 20th keeps the 20th.
    edtDataVencimento->SetDate(hoje > vencimento ? hoje : vencimento);
    v_numero_titulo = NumeroProposto();
    edtTitulo->SetText(v_numero_titulo);
    // The form opens ready to save, with the detail and print buttons disabled until a title has
    // been generated.
    Estado(false);
    HabilitaBanco(true);
    if (edtTitulo->CanFocus()) edtTitulo->SetFocus();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormClose(QObject*, TCloseAction&)
{
    for (db::TQuery* q : {Q_ParametrosPlugBoleto, Q_Obs_Banco, Q_SolicitaPlugBoleto})
        q->Close();
}

// Proposes the number of the next instalment. From "123-2" it takes prefix "123" and instalment 3,
// lets FormataNumeroTitulo compose the number, and puts a suffix back after a slash. If a title
// already has that number, the same step is repeated from that title, so instalments 3 and 4 being
// taken leads to 5. A key without a title gives an empty proposal.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::NumeroProposto()
{
    const double empresa = numeroDe(Campo(u"CODIGO_EMPRESA"_s));
    double chave = Chave();
    // a chain of taken numbers ends: each step reads a title of its own, and none is read twice
    QSet<double> lidos;
    for (;;) {
        Q_NumeroTitulo->Close();
        Q_NumeroTitulo->ParamByName(u"sequencial"_s).SetAsFloat(chave);
        Q_NumeroTitulo->Open();
        if (Q_NumeroTitulo->IsEmpty()) return QString();
        const TPartesNumeroTitulo p =
            DivideNumeroTitulo(Q_NumeroTitulo->FieldByName(u"NUMERO_TITULO"_s).AsString(),
                               Q_NumeroTitulo->FieldByName(u"SEPARADOR"_s).AsString());
        const double n = p.parcela + 1;
        const QString prefixo = p.prefixo.trimmed();
        // A number without a prefix, such as "123", uses the incremented number for both parts, so
        // 124 is passed as prefix and as instalment.
        QString numero = FormataNumeroTitulo(
            empresa, prefixo.isEmpty() ? QString::number(n, 'f', 0) : prefixo, n, QString(), QString());
        if (!p.sufixo.isEmpty()) numero += u"/"_s + p.sufixo;
        Q_LocalizaTitulo->Close();
        Q_LocalizaTitulo->ParamByName(u"numero_titulo"_s).SetAsString(numero);
        Q_LocalizaTitulo->ParamByName(u"codigo_empresa"_s).SetAsFloat(empresa);
        Q_LocalizaTitulo->ParamByName(u"codigo_cliente"_s).SetValue(Campo(u"CODIGO_CLIENTE"_s).Value());
        Q_LocalizaTitulo->ParamByName(u"sequencial_especie_titulo"_s)
            .SetValue(Campo(u"SEQUENCIAL_ESPECIE_TITULO"_s).Value());
        Q_LocalizaTitulo->Open();
        const double achado = Q_LocalizaTitulo->IsEmpty() ? 0 : numeroDe(Q_LocalizaTitulo->Fields(0));
        // The number is returned when no title holds it, and also when the search leads back to a
        // title already passed, since going on from there would repeat the same round without end.
        if (achado <= 0 || lidos.contains(achado)) return numero;
        lidos.insert(chave);
        chave = achado;
    }
}

// Changes the display alone. The amount shown is not sent on saving; the procedure receives just
// the choice between updated and open value.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::cxRadioGroupValorClick(QObject*)
{
    const double valor = cxRadioGroupValor->ItemIndex() == 1 ? numeroDe(Campo(u"VALOR_ATUALIZADO"_s))
                                                             : numeroDe(Campo(u"VALOR_ABERTO"_s));
    txtValor->SetCaption(db::FormatFloat(u"###,###,##0.00"_s, valor));
}

// Locks the bank edit and its search button together, so that a bank fixed by the collection
// species cannot be changed through the search either. The account stays open to change.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::HabilitaBanco(bool habilita)
{
    edtBanco->SetEnabled(habilita);
    edtBanco->SetColor(habilita ? clWindow : clBtnFace);
    btnBanco->SetEnabled(habilita);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Estado(bool gerado)
{
    // B_GravarClick compares this caption with "&Gravar" to decide between saving and undoing, so
    // the text here and there must stay identical, accelerator included.
    B_Gravar->SetCaption(gerado ? u"&Desfazer"_s : u"&Gravar"_s);
    b_detalhe->SetEnabled(gerado);
    b_imprime->SetEnabled(gerado);
    B_Gravar->SetEnabled(true);
}

// Shows the account's description and refuses one that is inactive or not meant for finance. An
// empty edit passes unchecked and keeps its previous description.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit(QObject*)
{
    const QString texto = edtContaContabil->Text().trimmed();
    if (texto.isEmpty()) return;
    const double codigo = numeroDe(texto);
    txtDescricaoContaContabil->SetCaption(
        BuscaCampo(u"NIMBO_GER.EMPENHO"_s, u"descricao"_s, u"codigo_empenho"_s, QString(), codigo)
            .toString());
    if (detalhe_.plano_contas_unificado == 1) detalhe_.verifica_conta_contabil(codigo);
    std::unique_ptr<db::TQuery> q;
    if (detalhe_.plano_contas_unificado != 0) {
        // With the unified chart the account must also belong to the title's company, directly or
        // through a branch, and have no child accounts. One that fails these conditions gives no
        // row and is refused with the same message as an inactive one.
        q = consulta(uR"(SELECT /*PRG #6085*/ E.ATIVO, E.TIPO_EMPENHO_FINANCEIRO
  FROM NIMBO_GER.EMPENHO E, NIMBO_FIS.CONTA_CONTABIL CC
 WHERE E.CODIGO_EMPENHO = :codigo AND CC.CONTA = E.CODIGO_EMPENHO
   AND (CC.CODIGO_EMPRESA = :empresa OR CC.CODIGO_EMPRESA IN
        (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))
   AND NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0)"_s);
        q->ParamByName(u"empresa"_s).SetAsFloat(numeroDe(Campo(u"CODIGO_EMPRESA"_s)));
    } else {
        q = consulta(
            u"SELECT /*PRG #6085*/ E.ATIVO, E.TIPO_EMPENHO_FINANCEIRO FROM NIMBO_GER.EMPENHO E WHERE "
            u"E.CODIGO_EMPENHO = :codigo"_s);
    }
    q->ParamByName(u"codigo"_s).SetAsFloat(codigo);
    q->Open();
    const bool unificado = detalhe_.plano_contas_unificado != 0;
    const auto recusa = [this](const QString& m) {
        MessageDlg(m, mtWarning, {mbOK});
        if (edtContaContabil->CanFocus()) edtContaContabil->SetFocus();
        // Abort raises a silent exception, so recusa does not return. The second check relies on
        // this: it reads Fields(1) without testing again for an empty result.
        Abort();
    };
    if (q->IsEmpty() || numeroDe(q->Fields(0)) == 0)
        recusa(unificado ? u"Conta Contábil Desativada!!"_s : u"Empenho Desativado!!"_s);
    if (numeroDe(q->Fields(1)) == 0)
        recusa(unificado ? u"Conta Contábil não ativada para Financeiro!!"_s
                         : u"Empenho não ativado para Financeiro!!"_s);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit(QObject*)
{
    const QString texto = edtEspecieCobranca->Text().trimmed();
    if (texto.isEmpty()) {
        txtDescricaoEspecieCobranca->SetCaption(u"< Todos >"_s);
        return;
    }
    auto q =
        consulta(u"SELECT /*PRG #6085*/ DESCRICAO, TIPO, CODIGO_BANCO FROM NIMBO_FIN.ESPECIE_COBRANCA WHERE "
                 u"ID_ESPECIE_COBRANCA = :especie"_s);
    q->ParamByName(u"especie"_s).SetAsFloat(numeroDe(texto));
    q->Open();
    txtDescricaoEspecieCobranca->SetCaption(q->IsEmpty() ? QString() : q->Fields(0).AsString());
    // The account is dropped before the bank is settled, so one belonging to the previous bank
    // does not remain. If edtBancoExit finds no default account, the fields stay empty for the
    // user to fill in.
    edtContaCorrente->Clear();
    txtDescricaoContaCorrente->SetCaption(QString());
    v_sequencial_conta_corrente = 0;
    // A species of type CO dictates its bank, unless the title has a correspondent bank. The exit
    // handler loads the bank's name and possibly its account, the enter handler then records that
    // bank as the old one, and the edit is locked.
    if (!q->IsEmpty() && q->Fields(1).AsString() == u"CO"_s && Campo(u"BANCO_CORRESPONDENTE"_s).IsNull()) {
        edtBanco->SetText(q->Fields(2).AsString());
        edtBancoExit(edtBanco);
        edtBancoEnter(edtBanco);
        HabilitaBanco(false);
    } else {
        HabilitaBanco(true);
    }
}

// Also runs on entering the account edit, by which time the bank has been dealt with, so later
// comparisons start from the bank now in the edit.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter(QObject*)
{
    OldCodBanco = numeroDe(edtBanco->Text());
}

// Checks the bank, shows its name and, for a changed bank, may bring in its default account. An
// unknown bank only raises a message and leaves NewCodBanco as it was; nothing is aborted, so
// B_GravarClick checks the bank again.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit(QObject*)
{
    const double banco = numeroDe(edtBanco->Text());
    if (banco == 0) {
        NewCodBanco = 0;
        txtDescricaoBanco->SetCaption(QString());
        return;
    }
    const QVariant nome = BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s, QString(), banco);
    if (nome.isNull()) {
        MessageDlg(u"Banco inválido! Verifique!"_s, mtWarning, {mbOK});
        return;
    }
    txtDescricaoBanco->SetCaption(nome.toString());
    NewCodBanco = banco;
    // The default account is fetched only if the configuration asks for it and the bank differs
    // from the one noted on entry. Going from 10 to 20 fetches it; leaving 10 as 10 keeps an
    // account the user chose.
    if (BuscaConfiguracao(u"conta_corrente_titulo_receber"_s).toInt() != 1 || NewCodBanco == OldCodBanco)
        return;
    auto q = consulta(uR"(SELECT /*PRG #6085*/ C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME
  FROM NIMBO_FIN.BANCO B, NIMBO_FIN.CONTA_CORRENTE C
 WHERE C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE
   AND B.CODIGO_BANCO = :CODIGO_BANCO)"_s +
                      (detalhe_.nUtilizaEmpresaLocal == 1 ? kRestricaoEmpresa : QString()));
    q->ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(banco);
    if (detalhe_.nUtilizaEmpresaLocal == 1)
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(numeroDe(Campo(u"CODIGO_EMPRESA"_s)));
    q->Open();
    // A bank without a default account, or one whose account has no number, leaves the account
    // fields untouched.
    if (q->IsEmpty() || q->Fields(1).IsNull()) return;
    v_sequencial_conta_corrente = numeroDe(q->Fields(0));
    edtContaCorrente->SetText(q->Fields(1).AsString());
    txtDescricaoContaCorrente->SetCaption(q->Fields(2).AsString());
}

// The bank is reached through the account's agency. The statement can give several rows, since one
// number may exist in more than one agency. Callers bind CODIGO_BANCO and CONTA, and
// CODIGO_EMPRESA when nUtilizaEmpresaLocal is 1.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::CondicaoContas() const
{
    return uR"(SELECT /*PRG #6085*/ C.SEQUENCIAL_CONTA_CORRENTE, C.NOME
  FROM NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.AGENCIA A
 WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
   AND A.CODIGO_BANCO = :CODIGO_BANCO
   AND C.NUMERO_CONTA = :CONTA)"_s +
           (detalhe_.nUtilizaEmpresaLocal == 1 ? kRestricaoEmpresa : QString());
}

// Turns the typed number into the account key that is later sent to the server. No match clears
// the key and the description, a single match is taken as it is, and with two or more the user has
// to choose in the search.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit(QObject*)
{
    const QString numero = edtContaCorrente->Text().trimmed();
    const auto limpa = [this] {
        v_sequencial_conta_corrente = 0;
        txtDescricaoContaCorrente->SetCaption(QString());
    };
    if (numero.isEmpty() || numeroDe(numero) == 0) {
        limpa();
        return;
    }
    try {
        auto q = consulta(CondicaoContas());
        q->ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(numeroDe(edtBanco->Text()));
        q->ParamByName(u"CONTA"_s).SetAsString(numero);
        if (detalhe_.nUtilizaEmpresaLocal == 1)
            q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(numeroDe(Campo(u"CODIGO_EMPRESA_LOCAL"_s)));
        q->Open();
        int contas = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++contas;
        // Counting has moved the cursor past the last row, so it goes back to the first before the
        // fields are read.
        q->First();
        if (contas < 2) {
            if (contas == 0) {
                limpa();
                return;
            }
            v_sequencial_conta_corrente = numeroDe(q->Fields(0));
            txtDescricaoContaCorrente->SetCaption(q->Fields(1).AsString());
            return;
        }
        MessageDlg(u"Existem várias contas correntes com o número informado..\r Informe a conta corrente "
                   u"desejada na pesquisa a seguir!"_s,
                   mtWarning, {mbOK});
        const QVariant id = pesquisaContaCorrente(5);
        // Leaving the search without a choice also empties the edit, so an ambiguous number does
        // not stay there without a key.
        if (id.isNull()) {
            edtContaCorrente->Clear();
            limpa();
            return;
        }
        v_sequencial_conta_corrente = id.toDouble();
        txtDescricaoContaCorrente->SetCaption(BuscaCampo(u"NIMBO_FIN.CONTA_CORRENTE"_s, u"NOME"_s,
                                                         u"SEQUENCIAL_CONTA_CORRENTE"_s, QString(), id)
                                                  .toString());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        edtContaCorrente->Clear();
        limpa();
    }
}

// Lists the accounts of the bank now in the edit and returns the chosen row's column, counted from
// 1, or null without a choice. Both callers pass 5, the account key, because they store the result
// in v_sequencial_conta_corrente.
QVariant TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::pesquisaContaCorrente(int colunaRetorno)
{
    if (edtContaCorrente->CanFocus()) edtContaCorrente->SetFocus();
    db::TQuery& q = *F_PesquisaGlobal->Query;
    q.SetSQLText(
        uR"(SELECT /*PRG #6085*/ C.NUMERO_CONTA "Conta", C.NOME "Nome", B.NOME "Banco", A.NOME "Agência",
       C.SEQUENCIAL_CONTA_CORRENTE "ID"
  FROM NIMBO_FIN.CONTA_CORRENTE C, NIMBO_FIN.AGENCIA A, NIMBO_FIN.BANCO B
 WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
   AND A.CODIGO_BANCO = B.CODIGO_BANCO
   AND B.CODIGO_BANCO = :CODIGO_BANCO
   AND C.NOME LIKE :WORDSEARCH)"_s +
        (detalhe_.nUtilizaEmpresaLocal == 1 ? kRestricaoEmpresa : QString()));
    q.ParamByName(u"CODIGO_BANCO"_s).SetDataType(db::ftFloat);
    q.ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(numeroDe(edtBanco->Text()));
    if (detalhe_.nUtilizaEmpresaLocal == 1) {
        q.ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
        q.ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Campo(u"CODIGO_EMPRESA_LOCAL"_s).Value());
    }
    F_PesquisaGlobal->ResultField = colunaRetorno;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

// Gives the remittance type of the title's own account, or an empty text when the title has no
// account. b_imprimeClick compares it with PM and PA to pick the printing route.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TipoParametrizacao(double ATituloReceber)
{
    auto q = consulta(
        u"SELECT /*PRG #6085*/ CR.TIPO_REMESSA FROM NIMBO_FIN.CONTA_CORRENTE CR, "
        u"NIMBO_FIN.TITULO_RECEBER TR WHERE TR.SEQUENCIAL_CONTA_CORRENTE = CR.SEQUENCIAL_CONTA_CORRENTE "
        u"AND TR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"_s);
    q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetAsFloat(ATituloReceber);
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

// Searches again from the original title, so the result reflects what the database holds now. An
// empty result means that no generated title exists, and callers use this as their test after
// generating and undoing.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::ReabreGerado()
{
    Q_TituloReceberGerado->Close();
    Q_TituloReceberGerado->ParamByName(u"sequencial"_s).SetAsFloat(Chave());
    Q_TituloReceberGerado->Open();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_GravarClick(QObject*)
{
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    if (B_Gravar->Caption() == u"&Gravar"_s) {
        const double codigoBanco = numeroDe(edtBanco->Text());
        // Bank and account are checked again because their exit handlers can leave an unknown bank
        // or an empty account in place without stopping the user.
        if (codigoBanco == 0 ||
            BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"CODIGO_BANCO"_s, u"CODIGO_BANCO"_s, QString(), codigoBanco)
                .isNull()) {
            MessageDlg(u"Banco inválido! Verifique!"_s, mtWarning, {mbOK});
            if (edtBanco->CanFocus()) edtBanco->SetFocus();
            return;
        }
        auto contas = consulta(CondicaoContas());
        contas->ParamByName(u"CODIGO_BANCO"_s).SetAsFloat(codigoBanco);
        contas->ParamByName(u"CONTA"_s).SetAsString(edtContaCorrente->Text().trimmed());
        if (detalhe_.nUtilizaEmpresaLocal == 1)
            contas->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(numeroDe(Campo(u"CODIGO_EMPRESA_LOCAL"_s)));
        contas->Open();
        if (contas->IsEmpty()) {
            MessageDlg(u"Número da conta inválido ou não pertence ao Banco! Verifique!"_s, mtWarning, {mbOK});
            if (edtContaCorrente->CanFocus()) edtContaCorrente->SetFocus();
            return;
        }
        auto q = consulta(uR"(BEGIN
  nimbo_fin.pkg_titulo_receber.gera_titulo_complementar(p_sequencial_titulo_receber => :p_sequencial_titulo_receber,
    p_numero_titulo => :p_numero_titulo, p_conta_contabil => :p_conta_contabil,
    p_especie_cobranca => :p_especie_cobranca, p_banco => :p_banco, p_conta_corrente => :p_conta_corrente,
    p_data_vencimento => :p_data_vencimento, p_origem_processo => :p_origem_processo,
    p_tipo_valor => :p_tipo_valor);
END;)"_s);
        // An empty edit goes to the procedure as a typed null, not as 0. A text that is filled but
        // not numeric still becomes 0 through numeroDe.
        const auto numeroOuNulo = [&q](const char* p, const QString& texto) {
            db::TParam& par = q->ParamByName(QString::fromLatin1(p));
            par.SetDataType(db::ftFloat);
            if (texto.trimmed().isEmpty())
                par.Clear();
            else
                par.SetAsFloat(numeroDe(texto));
        };
        q->ParamByName(u"p_sequencial_titulo_receber"_s).SetAsFloat(Chave());
        q->ParamByName(u"p_numero_titulo"_s).SetAsString(edtTitulo->Text());
        numeroOuNulo("p_conta_contabil", edtContaContabil->Text());
        numeroOuNulo("p_especie_cobranca", edtEspecieCobranca->Text());
        numeroOuNulo("p_banco", edtBanco->Text());
        q->ParamByName(u"p_conta_corrente"_s).SetAsFloat(v_sequencial_conta_corrente);
        q->ParamByName(u"p_data_vencimento"_s).SetDataType(db::ftDateTime);
        q->ParamByName(u"p_data_vencimento"_s)
            .SetAsDateTime(QDateTime(edtDataVencimento->Date(), QTime(0, 0)));
        q->ParamByName(u"p_origem_processo"_s).SetAsString(v_origem_processo);
        q->ParamByName(u"p_tipo_valor"_s)
            .SetAsString(cxRadioGroupValor->ItemIndex() == 1 ? u"VT"_s : u"VA"_s);
        // The form commits or rolls back only a transaction it started itself. If one is already
        // running, the work joins it, and its end is left to whoever opened it.
        const bool propria = !banco.InTransaction();
        if (propria) banco.StartTransaction();
        try {
            q->ExecSQL();
            if (propria) banco.Commit();
        } catch (...) {
            if (propria && banco.InTransaction()) banco.Rollback();
            throw;
        }
        ReabreGerado();
        // The message and the change of state depend on the generated title being readable, not
        // merely on the call having passed. Without a row the form stays in its saving state and
        // shows no message.
        if (!Q_TituloReceberGerado->IsEmpty()) {
            MessageDlg(u"Conversão realizada com sucesso! Gerado a Chave "_s +
                           Q_TituloReceberGerado->FieldByName(u"CHAVE"_s).AsString(),
                       mtInformation, {mbOK});
            Estado(true);
        }
        return;
    }
    if (MessageDlg(u"Deseja realmente desfazer a Conversão do Título?"_s, mtConfirmation, {mbYes, mbNo}) !=
        mrYes)
        return;
    ReabreGerado();
    if (!Q_TituloReceberGerado->IsEmpty()) {
        // The boleto is looked up by the generated title's key, not the original's, since that is
        // the title about to be deleted. One existing boleto row is enough to refuse.
        Q_VerificaBoleto->Close();
        Q_VerificaBoleto->ParamByName(u"sequencial"_s)
            .SetAsFloat(numeroDe(Q_TituloReceberGerado->FieldByName(u"CHAVE"_s)));
        Q_VerificaBoleto->Open();
        if (!Q_VerificaBoleto->IsEmpty()) {
            MessageDlg(u"Operação não permitida o boleto já foi impresso!"_s, mtError, {mbOK});
            return;
        }
    }
    auto q =
        consulta(u"BEGIN nimbo_fin.pkg_titulo_receber.exclui_titulo_complementar(p_sequencial_titulo_receber "
                 u"=> :p_sequencial_titulo_receber); END;"_s);
    // The procedure gets the original title's key, as the generating one does, and not the key of
    // the title to be removed.
    q->ParamByName(u"p_sequencial_titulo_receber"_s).SetAsFloat(Chave());
    const bool propria = !banco.InTransaction();
    if (propria) banco.StartTransaction();
    try {
        q->ExecSQL();
        if (propria) banco.Commit();
    } catch (...) {
        if (propria && banco.InTransaction()) banco.Rollback();
        throw;
    }
    ReabreGerado();
    if (Q_TituloReceberGerado->IsEmpty()) {
        MessageDlg(u"Conversão desfeita com sucesso!"_s, mtInformation, {mbOK});
        Estado(false);
    }
}

// Rereads the generated title first, because the viewer works on this form's data source and shows
// the row held there. The viewer is freed on both the normal and the failing path.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_detalheClick(QObject*)
{
    ReabreGerado();
    auto* f = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza>(this, DS_TituloReceberGerado);
    try {
        f->ShowModal();
    } catch (...) {
        f->Free();
        throw;
    }
    f->Free();
}

// Chooses among three routes. A generated title without a boleto goes to the generation dialog;
// one with a boleto goes to PlugBoleto when its account's type is PM or PA, and to the local
// boleto printing otherwise. Without a generated title nothing happens.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_imprimeClick(QObject*)
{
    // The sales parameters belong to the detail form and are reopened for the title's company
    // here, since the dialog's document value option depends on DESCONTO_ABATIMENTO_BOLETO.
    detalhe_.Q_ParametrosVenda->Close();
    detalhe_.Q_ParametrosVenda->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(Campo(u"CODIGO_EMPRESA"_s).Value());
    detalhe_.Q_ParametrosVenda->Open();
    ReabreGerado();
    if (Q_TituloReceberGerado->IsEmpty()) return;
    db::TQuery& g = *Q_TituloReceberGerado;
    const double gerado = numeroDe(g.FieldByName(u"CHAVE"_s));
    Q_VerificaBoleto->Close();
    Q_VerificaBoleto->ParamByName(u"sequencial"_s).SetAsFloat(gerado);
    Q_VerificaBoleto->Open();
    if (Q_VerificaBoleto->IsEmpty()) {
        auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this);
        try {
            // The correspondent account decides when there is one, in line with the preference
            // FormShow applies to the original title.
            const double conta = g.FieldByName(u"SEQ_CONTA_CORRESPONDENTE"_s).IsNull()
                                     ? numeroDe(g.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s))
                                     : numeroDe(g.FieldByName(u"SEQ_CONTA_CORRESPONDENTE"_s));
            // The dialog is shown only when a boleto homologation exists for the account and
            // species; otherwise it is freed unseen.
            if (ExisteHomologacaoBoleto(g.FieldByName(u"NUMERO_CONTA"_s).AsString(), true, conta,
                                        numeroDe(g.FieldByName(u"ID_ESPECIE_COBRANCA"_s)))) {
                d->setSequencialTitulo(gerado);
                d->habilitaOpcaoValorDocumento(
                    !detalhe_.Q_ParametrosVenda->IsEmpty() &&
                    numeroDe(detalhe_.Q_ParametrosVenda->FieldByName(u"DESCONTO_ABATIMENTO_BOLETO"_s)) == 1);
                d->ShowModal();
            }
        } catch (...) {
            d->Free();
            throw;
        }
        d->Free();
        return;
    }
    const QString tipo = TipoParametrizacao(gerado);
    if (tipo == u"PM"_s || tipo == u"PA"_s) {
        // All three are closed first so that their BeforeOpen events bind the current generated
        // title again. Q_ParametrosPlugBoleto then opens before Q_Obs_Banco, which reads its bank
        // and account from it.
        for (db::TQuery* q : {Q_ParametrosPlugBoleto, Q_Obs_Banco, Q_SolicitaPlugBoleto})
            q->Close();
        Q_ParametrosPlugBoleto->Open();
        Q_Obs_Banco->Open();
        incluirBoletosPlugBoleto(*Q_ParametrosPlugBoleto, *Q_Obs_Banco);
        Q_SolicitaPlugBoleto->Close();
        // Opened after the inclusion, so that the print request reads the data as the inclusion
        // left it.
        Q_SolicitaPlugBoleto->Open();
        solicitarImpressaoPlugBoleto(*Q_SolicitaPlugBoleto, u"Print"_s);
        return;
    }
    auto* p = Create<TF_eDocImpressaoBoleto>(this);
    try {
        p->Empresa = numeroDe(Campo(u"CODIGO_EMPRESA"_s));
        p->ImprimeBoletoGerado(gerado, true);
    } catch (...) {
        // The global pointer is cleared before the form is freed, and only if it refers to this
        // instance, so it is not left pointing at a destroyed form. The failing path above the
        // normal one does the same before passing the exception on.
        if (F_eDocImpressaoBoleto == p) F_eDocImpressaoBoleto = nullptr;
        p->Free();
        throw;
    }
    if (F_eDocImpressaoBoleto == p) F_eDocImpressaoBoleto = nullptr;
    p->Free();
}
