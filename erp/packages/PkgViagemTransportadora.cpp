// NIMBO_VEN.PKG_VIAGEM_TRANSPORTADORA: the closing of a carrier's trip and its undoing.
//
// The closing settles the trip's supplier advances against its expenses of type 'D' (paid in cash on
// the road; those of type 'M' are paid on term and do not count). What is left of the advances comes
// back to the company as a bank movement into the account given; what the expenses exceed the
// advances by is paid back through a reimbursement payable. The closing records what it posted in
// NIMBO_VEN.FECHAMENTO_VIAGEM, so that undoing it removes exactly that. The caller's block makes each
// call one unit: a refusal raised half-way leaves nothing behind.

#include "erp/packages/PackagesInternal.h"

#include <cmath>

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

// Ends the call with application error 20001 carrying the text. Since it never returns, the checks
// that call it need no else branch: what follows a refused condition may count on the condition
// being false.
[[noreturn]] void refuse(const std::string& text)
{
    dbserver::raiseApplicationError(20001, text);
}

// The trip's header as it stood when the call began. It is read before the closing date is
// changed, so fechada serves for the early refusal only; the conditional UPDATE of the closing or
// the undo is what decides.
struct Trip
{
    std::int64_t id = 0;
    Value empresa;
    Value empresaLocal;
    Value transportadora;
    bool fechada = false;
};

// Both procedures start here, so neither goes on without an existing trip: a missing number and an
// unknown number are each refused with their own message.
Trip readTrip(Session& s, const Value& arg)
{
    auto id = wholeNumber(s, arg, "Número de viagem");
    if (!id) refuse("Informe a viagem!");
    Binds b{{"ID", Value(*id)}};
    auto c = s.query(
        "SELECT CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_TRANSPORTADORA, DATA_FECHAMENTO_FRETE "
        "FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
        b);
    if (!c->next()) refuse("Viagem " + std::to_string(*id) + " não cadastrada!");
    Trip t;
    t.id = *id;
    // The positions 0 to 3 follow the SELECT list above; a column added in the middle of it shifts
    // the ones read after it.
    t.empresa = c->value(0);
    t.empresaLocal = c->value(1);
    t.transportadora = c->value(2);
    // The closing date itself is the closed mark: a null date means the trip is pending.
    t.fechada = !c->isNull(3);
    return t;
}

std::string n(std::int64_t v)
{
    return std::to_string(v);
}

// The day of a date argument; a date with a time of day counts for its day.
Value dayOf(const Value& v)
{
    // Rounding down keeps the date on its own day even when the day count is negative: 100.75
    // gives 100 and -0.25 gives -1. A null date stays null.
    return v.isNull() ? Value() : Value::date(std::floor(v.days()));
}

// The settlement of one trip. Advances of 500 against expenses of 380 give total 120, absoluto 120
// and sinal 1; expenses of 620 give total -120, absoluto 120 and sinal -1. The amounts stay as the
// server's values all the way to the inserts.
struct Totals
{
    Value adiantamento; // the advances of the trip
    Value despesas;     // its expenses of type 'D'
    Value total;        // adiantamento - despesas
    Value absoluto;     // |total|
    // Chooses what the closing posts: 1 a bank movement, -1 a reimbursement payable, 0 neither.
    int sinal = 0;
};

// Sums by the server, so that they are the exact sums the trip screens show.
Totals totals(Session& s, std::int64_t trip)
{
    Binds b{{"ID", Value(trip)}};
    // NVL turns the sum of no rows into 0. Without it a trip with no advances would give a null A,
    // and A - D would be null as well. The inner query names the two sums so that the outer one
    // can subtract them without repeating them.
    auto c = s.query("SELECT A, D, A - D, ABS(A - D) FROM (SELECT "
                     "(SELECT NVL(SUM(AF.VALOR_ADIANTAMENTO), 0) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR AF, "
                     "NIMBO_VEN.ADIANTAMENTO_VIAGEM AV WHERE AF.ID_ADIANTAMENTO_FORNECEDOR = "
                     "AV.ID_ADIANTAMENTO_FORNECEDOR "
                     "AND AV.ID_VIAGEM_TRANSPORTADORA = :ID) A, "
                     "(SELECT NVL(SUM(I.VALOR_DESPESA), 0) FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA I, "
                     "NIMBO_FRO.TIPO_DESPESA T, "
                     "NIMBO_FRO.LANCAMENTO_DESPESA L WHERE I.SEQUENCIAL_CONTROLE = L.SEQUENCIAL_CONTROLE "
                     "AND I.SEQUENCIAL_TIPO_DESPESA = T.SEQUENCIAL_TIPO_DESPESA AND T.TIPO_DESPESA = 'D' "
                     "AND L.ID_VIAGEM_TRANSPORTADORA = :ID) D FROM DUAL)",
                     b);
    // A query on DUAL with no condition gives one row, so the result needs no test.
    c->next();
    Totals t{c->value(0), c->value(1), c->value(2), c->value(3)};
    // The double serves to find the sign only; no amount that is posted or recorded goes through
    // it.
    const double v = t.total.toDouble();
    t.sinal = v > 0 ? 1 : (v < 0 ? -1 : 0);
    return t;
}

// Expects a COUNT query that names the key :K and, where there is a second value, :O. The second
// is bound only when it is not null, so queries with :K alone leave it out.
bool exists(Session& s, const char* sql, const Value& key, const Value& other = Value())
{
    Binds b{{"K", key}};
    if (!other.isNull()) b.set("O", other);
    return s.scalar(sql, b).toDouble() > 0;
}

// The advances' balance comes back into the account: one movement of money in.
Value postMovement(Session& s, const Trip& trip, const Totals& t, const Value& conta, const Value& historico,
                   const Value& data)
{
    // Asked for here and not at the start of the closing, because a trip whose balance is zero or
    // negative closes without any of the three.
    if (conta.isNull() || historico.isNull() || data.isNull())
        refuse("É necessário informar os Parâmetros do Caixa para gerar o Movimento Bancário!");
    // The company is the trip's, not an argument, so an active account of another company is
    // refused too.
    if (!exists(s,
                "SELECT COUNT(*) FROM NIMBO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :K "
                "AND CODIGO_EMPRESA = :O AND ATIVA = 'S'",
                conta, trip.empresa))
        refuse("Conta corrente " + dbserver::toText(conta, s.nls()) +
               " inválida ou inativa para a empresa da viagem!");
    // A history whose TRANSFERENCIA is not 0 gets the same refusal as one that does not exist.
    if (!exists(s,
                "SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_BANCARIO WHERE CODIGO_HISTORICO_BANCARIO = :K "
                "AND TRANSFERENCIA = 0",
                historico))
        refuse("Histórico bancário " + dbserver::toText(historico, s.nls()) + " não cadastrado!");
    // Drawn before the insert, since the key is also returned for the closing's record, by which
    // the undo finds the movement.
    const std::int64_t key = s.nextValue("NIMBO_FIN.SQ_MOVIMENTO_BANCARIO");
    Binds b{{"SEQ", Value(key)},
            {"CONTA", conta},
            {"EMPRESA", trip.empresa},
            {"DATA", dayOf(data)},
            {"HISTORICO", historico},
            {"VALOR", t.absoluto},
            {"DOCUMENTO", Value("VG" + n(trip.id))},
            {"COMPLEMENTO", Value("Saldo do adiantamento da viagem " + n(trip.id))},
            {"VIAGEM", Value(trip.id)}};
    s.execute(
        "INSERT INTO NIMBO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO, SEQUENCIAL_CONTA_CORRENTE, "
        "CODIGO_EMPRESA, DATA_MOVIMENTO, CODIGO_HISTORICO_BANCARIO, TIPO_MOVIMENTO, VALOR, DOCUMENTO, "
        "COMPLEMENTO, ORIGEM, ID_VIAGEM_TRANSPORTADORA, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:SEQ, :CONTA, "
        ":EMPRESA, :DATA, :HISTORICO, 'C', :VALOR, :DOCUMENTO, :COMPLEMENTO, 'V', :VIAGEM, USER, SYSDATE)",
        b);
    return Value(key);
}

// The expenses' excess is paid back to the trip's carrier, whose supplier code is its carrier code.
Value postReimbursement(Session& s, const Trip& trip, const Totals& t, const Value& vencimento,
                        const Value& empenho, const Value& objeto, const Value& especie)
{
    // Only the due date and the empenho are required. The cost object and the title's species may
    // be null: they are checked when given and otherwise stored as null.
    if (vencimento.isNull() || empenho.isNull())
        refuse("É necessário informar os Parâmetros para o Reembolso!");
    if (!exists(s, "SELECT COUNT(*) FROM NIMBO_GER.EMPENHO WHERE CODIGO_EMPENHO = :K AND ATIVO = 1", empenho))
        refuse("Empenho ou conta contábil " + dbserver::toText(empenho, s.nls()) +
               " não cadastrado ou inativo!");
    if (!objeto.isNull() &&
        !exists(s, "SELECT COUNT(*) FROM NIMBO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :K AND ATIVO = 1",
                objeto))
        refuse("Objeto de Custo Desativado!! (" + dbserver::toText(objeto, s.nls()) + ")");
    if (!especie.isNull() &&
        !exists(s, "SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_TITULO WHERE SEQUENCIAL_ESPECIE_TITULO = :K",
                especie))
        refuse("Espécie de título " + dbserver::toText(especie, s.nls()) + " não cadastrada!");
    // The carrier's code goes unchanged into CODIGO_FORNECEDOR, so it must be found among the
    // suppliers before the title is written.
    if (!exists(s, "SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :K",
                trip.transportadora))
        refuse("A transportadora " + dbserver::toText(trip.transportadora, s.nls()) +
               " da viagem não está cadastrada como fornecedor: o título de reembolso não pode ser gerado!");
    const std::int64_t key = s.nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
    // The value is the absolute one because the total is negative on this path: a total of -120
    // makes a title of 120.
    Binds b{{"SEQ", Value(key)},
            {"EMPRESA", trip.empresa},
            {"LOCAL", trip.empresaLocal},
            {"FORNECEDOR", trip.transportadora},
            {"NUMERO", Value("VG" + n(trip.id))},
            {"ESPECIE", especie},
            {"VENCIMENTO", dayOf(vencimento)},
            {"VALOR", t.absoluto},
            {"EMPENHO", empenho},
            {"OBJETO", objeto},
            {"VIAGEM", Value(trip.id)},
            {"OBSERVACAO", Value("Reembolso das despesas da viagem " + n(trip.id))}};
    s.execute(
        "INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
        "CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, "
        "VALOR, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, ID_VIAGEM_TRANSPORTADORA, OBSERVACAO, USUARIO_CRIACAO, "
        "DATA_CRIACAO) VALUES (:SEQ, :EMPRESA, :LOCAL, :FORNECEDOR, :NUMERO, :ESPECIE, 'D', TRUNC(SYSDATE), "
        ":VENCIMENTO, :VALOR, :EMPENHO, :OBJETO, :VIAGEM, :OBSERVACAO, USER, SYSDATE)",
        b);
    // A single cost row takes the whole amount under the same empenho and cost object, so the
    // title's costs add up to its value.
    Binds cost{{"SEQ", Value(s.nextValue("NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR"))},
               {"TITULO", Value(key)},
               {"EMPENHO", empenho},
               {"OBJETO", objeto},
               {"VALOR", t.absoluto}};
    s.execute("INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
              "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (:SEQ, :TITULO, :EMPENHO, :OBJETO, :VALOR)",
              cost);
    return Value(key);
}

// Checks the trip, marks it closed, sums it, posts at most one of the two documents and then
// records the closing with the key of what was posted. The arguments are read by position, in the
// order of the registration below.
void fecharViagem(Session& s, Args& a)
{
    const Trip trip = readTrip(s, a[0]);
    if (trip.fechada) refuse("A viagem " + n(trip.id) + " já está fechada!");
    Binds id{{"ID", Value(trip.id)}};
    // Counts items of every type, unlike the sums. A trip with only type 'M' items therefore
    // closes, with expenses of 0: an advance of 500 comes back whole.
    if (s.scalar("SELECT COUNT(*) FROM NIMBO_FRO.ITEM_LANCAMENTO_DESPESA I, NIMBO_FRO.LANCAMENTO_DESPESA L "
                 "WHERE I.SEQUENCIAL_CONTROLE = L.SEQUENCIAL_CONTROLE AND L.ID_VIAGEM_TRANSPORTADORA = :ID",
                 id)
            .toDouble() == 0)
        refuse("Não existe nenhum lançamento de despesa para o fechamento do frete!");
    // Taken first, so that a second closing of the same trip finds it closed.
    if (s.execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET DATA_FECHAMENTO_FRETE = SYSDATE "
                  "WHERE ID_VIAGEM_TRANSPORTADORA = :ID AND DATA_FECHAMENTO_FRETE IS NULL",
                  id) != 1)
        refuse("A viagem " + n(trip.id) + " já está fechada!");

    // Summed once this call has marked the trip closed, so the amounts belong to the closing that
    // took the trip.
    const Totals t = totals(s, trip.id);
    Value movimento, titulo;
    // The account is argument 6 and the history argument 5, the reverse of the order postMovement
    // takes them in. With a zero balance neither branch runs and both keys stay null.
    if (t.sinal > 0)
        movimento = postMovement(s, trip, t, a[6], a[5], a[7]);
    else if (t.sinal < 0)
        titulo = postReimbursement(s, trip, t, a[1], a[2], a[3], a[4]);
    // The total is recorded with its sign, and the key of the document not posted goes in as null,
    // which tells the undo to leave that side alone.
    Binds rec{{"ID", Value(trip.id)}, {"ADIANTAMENTO", t.adiantamento}, {"DESPESAS", t.despesas},
              {"TOTAL", t.total},     {"MOVIMENTO", movimento},         {"TITULO", titulo}};
    s.execute(
        "INSERT INTO NIMBO_VEN.FECHAMENTO_VIAGEM (ID_VIAGEM_TRANSPORTADORA, DATA_FECHAMENTO, "
        "USUARIO_FECHAMENTO, VALOR_ADIANTAMENTO, VALOR_DESPESAS, TOTAL, SEQUENCIAL_MOVIMENTO, "
        "SEQUENCIAL_TITULO_PAGAR) VALUES (:ID, SYSDATE, USER, :ADIANTAMENTO, :DESPESAS, :TOTAL, :MOVIMENTO, "
        ":TITULO)",
        rec);
}

// Works in the reverse sense of fecharViagem: reopens the trip, reads the keys its closing
// recorded, refuses if the reimbursement was paid, then deletes the record and the documents.
void desfazerFechamento(Session& s, Args& a)
{
    const Trip trip = readTrip(s, a[0]);
    if (!trip.fechada) refuse("A viagem " + n(trip.id) + " não está fechada!");
    Binds id{{"ID", Value(trip.id)}};
    // Taken first, so that what is read below is the closing that stands: a second undo of the same
    // closing at once finds the trip pending, and never removes a closing made after the first undo.
    if (s.execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET DATA_FECHAMENTO_FRETE = NULL "
                  "WHERE ID_VIAGEM_TRANSPORTADORA = :ID AND DATA_FECHAMENTO_FRETE IS NOT NULL",
                  id) != 1)
        refuse("A viagem " + n(trip.id) + " não está fechada!");
    // Both stay null when the closed trip has no row in FECHAMENTO_VIAGEM; the undo then only
    // reopens it.
    Value movimento, titulo;
    {
        auto c =
            s.query("SELECT SEQUENCIAL_MOVIMENTO, SEQUENCIAL_TITULO_PAGAR FROM NIMBO_VEN.FECHAMENTO_VIAGEM "
                    "WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                    id);
        if (c->next()) {
            movimento = c->value(0);
            titulo = c->value(1);
        }
    }
    // This refusal comes after the trip was already reopened, so it relies on the caller's block
    // to put the closing date back. A null VALOR_PAGO does not count as paid; a DATA_BAIXA alone
    // does.
    if (!titulo.isNull()) {
        Binds k{{"K", titulo}};
        if (s.scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K "
                     "AND (VALOR_PAGO > 0 OR DATA_BAIXA IS NOT NULL)",
                     k)
                .toDouble() > 0)
            refuse("O título de reembolso da viagem " + n(trip.id) +
                   " já foi pago: estorne o pagamento antes de desfazer o fechamento!");
    }
    s.execute("DELETE FROM NIMBO_VEN.FECHAMENTO_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = :ID", id);
    if (!titulo.isNull()) {
        Binds k{{"K", titulo}};
        // Approvals are not written by the closing, but may name the title by now. They and the
        // cost rows go before the title they refer to.
        s.execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO WHERE SEQUENCIAL_TITULO_PAGAR = :K", k);
        s.execute("DELETE FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K", k);
        s.execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K", k);
    }
    if (!movimento.isNull()) {
        Binds k{{"K", movimento}};
        s.execute("DELETE FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO = :K", k);
    }
}

} // namespace

// Makes the two procedures callable by name in the session. The order of each parameter list fixes
// the indexes used above, from a[0] for the trip to a[7] for P_DATA, so a parameter moved here
// must be moved there too.
void registerPkgViagemTransportadora(Session& session)
{
    auto& r = session.routines();
    const std::string pkg = "NIMBO_VEN.PKG_VIAGEM_TRANSPORTADORA.";
    auto number = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Number}; };
    auto date = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Date}; };
    r.addProcedure(pkg + "FECHAR_VIAGEM",
                   {number("P_ID_VIAGEM_TRANSPORTADORA"), date("P_DATA_VENCIMENTO"),
                    number("P_CODIGO_EMPENHO"), number("P_CODIGO_OBJETO_CUSTO"),
                    number("P_SEQUENCIAL_ESPECIE_TITULO"), number("P_CODIGO_HISTORICO"),
                    number("P_SEQUENCIAL_CONTA_CORRENTE"), date("P_DATA")},
                   [](Session& s, Args& a) {
                       fecharViagem(s, a);
                       return Value();
                   });
    r.addProcedure(pkg + "DEFAZER_FECHAMENTO_VIAGEM", {number("P_ID_VIAGEM_TRANSPORTADORA")},
                   [](Session& s, Args& a) {
                       desfazerFechamento(s, a);
                       return Value();
                   });
}

} // namespace erp::packages
