// NIMBO_PEC.PKG_FRETE_CTRC: invoicing a freight document (CTRC), cancelling it and undoing its
// invoicing.
//
// Invoicing writes the freight's own outgoing invoice in the issuing company and, as the caller's
// title values ask, the paying group company's entry invoice (or its payable, when the configuration
// generates titles of freight documents) to the company's freight supplier, and the payer's
// receivable. The freight's value is computed here from the document's parts, never taken from the
// caller: the total checked against the parts (with the ICMS when the company's payer bears it) is
// what is posted. What was posted is recorded in NIMBO_PEC.FRETE_CTRC_FATURAMENTO, so that cancelling the
// document or returning it to pending removes exactly that. Each call is one unit of the caller's
// block: a refusal raised half-way leaves nothing behind.

#include "erp/packages/PackagesInternal.h"

#include <cmath>
#include <cstdlib>

namespace erp::packages {

using dbserver::Args;
using dbserver::ArgType;
using dbserver::Binds;
using dbserver::ParamMode;
using dbserver::Session;
using dbserver::Value;

namespace {

[[noreturn]] void refuse(const std::string& text)
{
    dbserver::raiseApplicationError(20001, text);
}

struct Ctrc
{
    std::int64_t id = 0;
    Value empresa;
    Value numero;
    std::string situacao;
    Value pagador;   // the entity that pays the freight: the sender when QUEMPAGA is 0
    Value valor;     // the freight's total computed from its parts, as the company's ICMS rule says
    Value declarado; // VALOR_TOTAL as stored
    Value natureza;
    bool faturado = false;
    bool liberado = false; // released for electronic emission, which invoices it and keeps it pending
};

std::int64_t exec(Session& s, std::string_view sql, Binds b)
{
    return s.execute(sql, b);
}

std::string texto(Session& s, const Value& v)
{
    return dbserver::toText(v, s.nls());
}

Ctrc readCtrc(Session& s, const Value& arg)
{
    auto id = wholeNumber(s, arg, "CTRC");
    if (!id) refuse("Informe o CTRC!");
    Binds b{{"ID", Value(*id)}};
    auto c = s.query("SELECT F.CODIGO_EMPRESA, F.NUMERO_CTRC, F.SITUACAO, "
                     "DECODE(F.QUEMPAGA, 0, F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO), "
                     "NVL(F.VALOR_SUBTOTAL, 0) + NVL(F.VALOR_SEC_CAT, 0) + NVL(F.VALOR_DESPESAS, 0) + "
                     "NVL(F.VALOR_PEDAGIO, 0) + NVL(F.VALOR_OUTROS, 0) + "
                     // a company whose ICMS the payer bears charges it in the total
                     "DECODE(NVL((SELECT MAX(P.ICMS_PAGO_TOMADOR) FROM NIMBO_VEN.PARAMETROS P WHERE "
                     "P.CODIGO_EMPRESA = F.CODIGO_EMPRESA), 0), 0, 0, NVL(F.VALOR_ICMS, 0)), "
                     "F.VALOR_TOTAL, F.ID_NATUREZA_CARGA, F.SEQUENCIAL_NOTA_SAIDA_FRETE, NVL(F.LIBERADO, 0) "
                     "FROM NIMBO_PEC.FRETE_CTRC F WHERE F.ID_FRETE_CTRC = :ID",
                     b);
    if (!c->next()) refuse("CTRC " + std::to_string(*id) + " não cadastrado!");
    Ctrc t;
    t.id = *id;
    t.empresa = c->value(0);
    t.numero = c->value(1);
    t.situacao = c->isNull(2) ? std::string() : c->value(2).text();
    t.pagador = c->value(3);
    t.valor = c->value(4);
    t.declarado = c->value(5);
    t.natureza = c->value(6);
    t.faturado = !c->isNull(7);
    t.liberado = c->value(8).toDouble() == 1;
    return t;
}

// An amount as the screens show it: "4.537,70".
std::string valorTexto(const Value& v)
{
    const std::int64_t centavos = std::llround((v.isNull() ? 0.0 : v.toDouble()) * 100);
    std::string inteiro = std::to_string(std::llabs(centavos) / 100);
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(std::size_t(i), ".");
    const int resto = int(std::llabs(centavos) % 100);
    return (centavos < 0 ? "-" : "") + inteiro + "," + (resto < 10 ? "0" : "") + std::to_string(resto);
}

// A code the caller sends as 0 or null when the title does not take it.
bool informado(const Value& v)
{
    return !v.isNull() && v.toDouble() != 0;
}

bool exists(Session& s, const char* sql, Binds b)
{
    return s.scalar(sql, b).toDouble() > 0;
}

void checkEmpenho(Session& s, const Value& empenho)
{
    if (!exists(s, "SELECT COUNT(*) FROM NIMBO_GER.EMPENHO WHERE CODIGO_EMPENHO = :K AND ATIVO = 1",
                {{"K", empenho}}))
        refuse("Empenho ou conta contábil " + texto(s, empenho) + " não cadastrado ou inativo!");
}

void checkObjeto(Session& s, const Value& objeto)
{
    if (informado(objeto) &&
        !exists(s, "SELECT COUNT(*) FROM NIMBO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :K AND ATIVO = 1",
                {{"K", objeto}}))
        refuse("Objeto de Custo Desativado!! (" + texto(s, objeto) + ")");
}

Value nullIfZero(const Value& v)
{
    return informado(v) ? v : Value();
}

// The group company whose CNPJ is the payer's, compared by digits only.
Value paidByCompany(Session& s, const Value& pagador)
{
    auto c = s.query("SELECT MIN(EM.CODIGO_EMPRESA) FROM NIMBO_FIS.EMPRESA EM, NIMBO_VEN.ENTIDADE E "
                     "WHERE E.ID_ENTIDADE = :P AND TRANSLATE(E.CPF_CNPJ, '0123456789./-', '0123456789') = "
                     "TRANSLATE(EM.CGC, '0123456789./-', '0123456789')",
                     {{"P", pagador}});
    c->next();
    return c->value(0);
}

// Parameters are (0) the document, (1) payable cost object, (2) payable observation, (3) payable due
// date, (4) receivable cost object, (5) collection species, (6) receivable due date, (7) receivable
// observation, (8) receivable ledger code, (9) payable ledger code.
void geraNota(Session& s, Args& a)
{
    const Ctrc ctrc = readCtrc(s, a[0]);
    const std::string nome = "O CTRC " + texto(s, ctrc.numero);
    if (ctrc.situacao == "C") refuse(nome + " está cancelado e não pode ser faturado!");
    // Released for emission, it was invoiced then and stays pending until it is printed: printing
    // posts nothing more.
    if (ctrc.faturado && ctrc.liberado && ctrc.situacao == "P") return;
    if (ctrc.faturado) refuse(nome + " já foi faturado!");
    if (ctrc.valor.toDouble() <= 0) refuse(nome + " não tem valor de frete para faturar!");
    if (s.scalar("SELECT ABS(:A - NVL(:B, 0)) FROM DUAL", {{"A", ctrc.valor}, {"B", ctrc.declarado}})
            .toDouble() >= 0.005)
        refuse(nome + " tem valor total " + valorTexto(ctrc.declarado) +
               " diferente da soma dos seus valores (" + valorTexto(ctrc.valor) + "): recalcule o frete!");
    const Value valor = ctrc.declarado; // what is posted: the document's own total

    Value fornecedor, especieNota, serieNota;
    {
        auto c =
            s.query("SELECT P.FORNECEDOR_TITULO_FRETE, NVL(P.ESPECIE_NOTA_FRETE, 'CTRC'), "
                    "NVL(P.SERIE_NOTA_FRETE, '1') FROM NIMBO_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :E",
                    {{"E", ctrc.empresa}});
        if (c->next()) {
            fornecedor = c->value(0);
            especieNota = c->value(1);
            serieNota = c->value(2);
        }
    }
    if (fornecedor.isNull()) refuse("Fornecedor Nota/Título não Configurado!");

    // Taken first, so that a second invoicing of the same document at once finds it invoiced.
    const std::int64_t nota = s.nextValue("NIMBO_MAT.SQ_NOTA_SAIDA");
    Binds id{{"ID", Value(ctrc.id)}, {"NOTA", Value(nota)}};
    Binds numero{{"E", ctrc.empresa}, {"S", serieNota}};
    const Value numeroNota = s.scalar("SELECT NVL(MAX(NOTA_SAIDA), 0) + 1 FROM NIMBO_MAT.NOTA_SAIDA "
                                      "WHERE CODIGO_EMPRESA = :E AND SERIE = :S",
                                      numero);
    const Value cliente = s.scalar("SELECT MIN(CODIGO_CLIENTE) FROM NIMBO_FIN.CLIENTE WHERE ID_ENTIDADE = :P",
                                   {{"P", ctrc.pagador}});
    exec(s,
         "INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
         "DATA_EMISSAO, VALOR_TOTAL, ESPECIE, CODIGO_CLIENTE) VALUES (:NOTA, :E, :N, :S, TRUNC(SYSDATE), "
         ":VALOR, :ESPECIE, :CLIENTE)",
         {{"NOTA", Value(nota)},
          {"E", ctrc.empresa},
          {"N", numeroNota},
          {"S", serieNota},
          {"VALOR", valor},
          {"ESPECIE", especieNota},
          {"CLIENTE", cliente}});
    if (exec(s,
             "UPDATE NIMBO_PEC.FRETE_CTRC SET SEQUENCIAL_NOTA_SAIDA_FRETE = :NOTA WHERE ID_FRETE_CTRC = :ID "
             "AND SITUACAO <> 'C' AND SEQUENCIAL_NOTA_SAIDA_FRETE IS NULL",
             id) != 1)
        refuse(nome + " já foi faturado!");

    Value notaEntrada, tituloPagar, tituloReceber;
    const std::string documento = "CT" + texto(s, ctrc.numero);

    // The paying group company owes the freight to the issuing company, its freight supplier.
    const Value empenhoPagar = a[9], objetoPagar = a[1];
    if (informado(empenhoPagar)) {
        const Value empresaPagadora = paidByCompany(s, ctrc.pagador);
        if (empresaPagadora.isNull())
            refuse(nome + ": o pagador do frete não é empresa do grupo, e não há título a pagar a gerar!");
        checkEmpenho(s, empenhoPagar);
        checkObjeto(s, objetoPagar);
        const Value vencimento = a[3].isNull() ? s.scalar("SELECT TRUNC(SYSDATE) FROM DUAL") : a[3];
        const bool titulo =
            s.scalar("SELECT NVL(MAX(GERAR_TITULO_FRETE_CTRC), 0) FROM NIMBO.CONFIG_NIMBO").toDouble() == 1;
        Binds b{{"EMPRESA", empresaPagadora},
                {"FORNECEDOR", fornecedor},
                {"NUMERO", numeroNota},
                {"DOCUMENTO", Value(documento)},
                {"VALOR", valor},
                {"EMPENHO", empenhoPagar},
                {"OBJETO", nullIfZero(objetoPagar)},
                {"OBSERVACAO", a[2]},
                {"VENCIMENTO", vencimento},
                {"ESPECIE", especieNota}};
        if (titulo) {
            tituloPagar = Value(s.nextValue("NIMBO_FIN.SQ_TITULO_PAGAR"));
            b.set("SEQ", tituloPagar);
            exec(s,
                 "INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, NUMERO_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
                 "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, OBSERVACAO, USUARIO_CRIACAO, DATA_CRIACAO) VALUES "
                 "(:SEQ, :EMPRESA, :FORNECEDOR, :DOCUMENTO, 'D', TRUNC(SYSDATE), TRUNC(:VENCIMENTO), "
                 ":VALOR, :EMPENHO, :OBJETO, :OBSERVACAO, USER, SYSDATE)",
                 b);
            b.set("CUSTO", Value(s.nextValue("NIMBO_FIN.SQ_CUSTO_TITULO_PAGAR")));
            exec(s,
                 "INSERT INTO NIMBO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
                 "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (:CUSTO, :SEQ, :EMPENHO, :OBJETO, "
                 ":VALOR)",
                 b);
        } else {
            notaEntrada = Value(s.nextValue("NIMBO_MAT.SQ_NOTA_ENTRADA"));
            b.set("SEQ", notaEntrada);
            exec(s,
                 "INSERT INTO NIMBO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
                 "CODIGO_FORNECEDOR, NOTA_ENTRADA, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, ORIGEM, VALOR_TOTAL) "
                 "VALUES (:SEQ, :EMPRESA, :FORNECEDOR, :NUMERO, :ESPECIE, TRUNC(SYSDATE), TRUNC(SYSDATE), "
                 "'M', :VALOR)",
                 b);
            b.set("CUSTO", Value(s.nextValue("NIMBO_MAT.SQ_NOTA_ENTRADA_CUSTO")));
            exec(s,
                 "INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
                 "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (:CUSTO, :SEQ, :EMPENHO, :OBJETO, "
                 ":VALOR)",
                 b);
            exec(s,
                 "UPDATE NIMBO_PEC.FRETE_CTRC SET SEQUENCIAL_NOTA_ENTRADA = :SEQ WHERE ID_FRETE_CTRC = :ID",
                 {{"SEQ", notaEntrada}, {"ID", Value(ctrc.id)}});
        }
    }

    // The payer owes the freight to the issuing company.
    const Value especie = a[5];
    if (informado(especie)) {
        if (cliente.isNull())
            refuse(nome + " não pode gerar o título a receber: o pagador " +
                   texto(s, s.scalar("SELECT NOME FROM NIMBO_VEN.ENTIDADE WHERE ID_ENTIDADE = :P",
                                     {{"P", ctrc.pagador}})) +
                   " não está cadastrado como cliente!");
        if (!exists(s, "SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :K",
                    {{"K", especie}}))
            refuse("Espécie de cobrança " + texto(s, especie) + " não cadastrada!");
        if (a[6].isNull()) refuse(nome + ": informe o vencimento do título a receber!");
        if (informado(a[8])) checkEmpenho(s, a[8]);
        checkObjeto(s, a[4]);
        tituloReceber = Value(s.nextValue("NIMBO_FIN.SQ_TITULO_RECEBER"));
        exec(s,
             "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
             "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, ID_ENTIDADE, CODIGO_CLIENTE, DATA_EMISSAO, "
             "DATA_VENCIMENTO, "
             "DATA_VENCIMENTO_ORIGINAL, VALOR, OBSERVACAO, ID_ESPECIE_COBRANCA, CODIGO_EMPENHO, "
             "CODIGO_OBJETO_CUSTO, SEQUENCIAL_NOTA_SAIDA, ORIGEM) VALUES (:SEQ, :EMPRESA, :EMPRESA, "
             ":DOCUMENTO, :PAGADOR, :CLIENTE, TRUNC(SYSDATE), TRUNC(:VENCIMENTO), TRUNC(:VENCIMENTO), "
             ":VALOR, :OBSERVACAO, :ESPECIE, :EMPENHO, :OBJETO, :NOTA, 'F')",
             {{"SEQ", tituloReceber},
              {"EMPRESA", ctrc.empresa},
              {"DOCUMENTO", Value(documento)},
              {"PAGADOR", ctrc.pagador},
              {"CLIENTE", cliente},
              {"VENCIMENTO", a[6]},
              {"VALOR", valor},
              {"OBSERVACAO", a[7]},
              {"ESPECIE", especie},
              {"EMPENHO", nullIfZero(a[8])},
              {"OBJETO", nullIfZero(a[4])},
              {"NOTA", Value(nota)}});
    }

    exec(s,
         "INSERT INTO NIMBO_PEC.FRETE_CTRC_FATURAMENTO (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA, "
         "SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_TITULO_RECEBER, VALOR, "
         "DATA_FATURAMENTO, USUARIO_FATURAMENTO) VALUES (:ID, :NOTA, :ENTRADA, :PAGAR, :RECEBER, :VALOR, "
         "SYSDATE, USER)",
         {{"ID", Value(ctrc.id)},
          {"NOTA", Value(nota)},
          {"ENTRADA", notaEntrada},
          {"PAGAR", tituloPagar},
          {"RECEBER", tituloReceber},
          {"VALOR", valor}});
}

// Removes what the invoicing of the document posted; a title already paid or received stops it. A
// freight invoice that this package did not post (none is recorded) is unlinked and left standing.
void desfazFaturamento(Session& s, const Ctrc& ctrc)
{
    Binds id{{"ID", Value(ctrc.id)}};
    exec(s,
         "UPDATE NIMBO_PEC.FRETE_CTRC SET SEQUENCIAL_NOTA_SAIDA_FRETE = NULL, SEQUENCIAL_NOTA_ENTRADA = NULL "
         "WHERE ID_FRETE_CTRC = :ID",
         id);
    Value nota, entrada, pagar, receber;
    {
        auto c = s.query(
            "SELECT SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
            "SEQUENCIAL_TITULO_RECEBER FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO WHERE ID_FRETE_CTRC = :ID",
            id);
        if (!c->next()) return;
        nota = c->value(0);
        entrada = c->value(1);
        pagar = c->value(2);
        receber = c->value(3);
    }
    const std::string nome = "O CTRC " + texto(s, ctrc.numero);
    if (!pagar.isNull() &&
        exists(s,
               "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K "
               "AND (VALOR_PAGO > 0 OR DATA_BAIXA IS NOT NULL)",
               {{"K", pagar}}))
        refuse(nome + " tem o título a pagar já pago: estorne o pagamento antes!");
    if (!receber.isNull() &&
        exists(s,
               "SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K "
               "AND (VALOR_RECEBIDO > 0 OR DATA_BAIXA IS NOT NULL)",
               {{"K", receber}}))
        refuse(nome + " tem o título a receber já recebido: estorne o recebimento antes!");
    exec(s, "DELETE FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO WHERE ID_FRETE_CTRC = :ID", id);
    if (!receber.isNull())
        exec(s, "DELETE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :K",
             {{"K", receber}});
    if (!pagar.isNull()) {
        Binds k{{"K", pagar}};
        exec(s, "DELETE FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO WHERE SEQUENCIAL_TITULO_PAGAR = :K", k);
        exec(s, "DELETE FROM NIMBO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K", k);
        exec(s, "DELETE FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K", k);
    }
    if (!entrada.isNull()) {
        Binds k{{"K", entrada}};
        exec(s, "DELETE FROM NIMBO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k);
        exec(s, "DELETE FROM NIMBO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K", k);
    }
    exec(s, "DELETE FROM NIMBO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :K", {{"K", nota}});
}

void cancelaFrete(Session& s, Args& a)
{
    const Ctrc ctrc = readCtrc(s, a[0]);
    const std::string nome = "O CTRC " + texto(s, ctrc.numero);
    if (ctrc.situacao == "C") refuse(nome + " já está cancelado!");
    if (ctrc.situacao != "I")
        refuse(nome + " não foi impresso: somente um CTRC impresso pode ser cancelado!");
    // Taken first, so that a second cancelling at once finds it cancelled.
    if (exec(s,
             "UPDATE NIMBO_PEC.FRETE_CTRC SET SITUACAO = 'C', USUARIO_CANCELAMENTO = USER "
             "WHERE ID_FRETE_CTRC = :ID AND SITUACAO = 'I'",
             {{"ID", Value(ctrc.id)}}) != 1)
        refuse(nome + " já está cancelado!");
    desfazFaturamento(s, ctrc);
}

void desfazerNota(Session& s, Args& a)
{
    const Ctrc ctrc = readCtrc(s, a[0]);
    desfazFaturamento(s, ctrc);
}

} // namespace

void registerPkgFreteCtrc(Session& session)
{
    auto& r = session.routines();
    const std::string pkg = "NIMBO_PEC.PKG_FRETE_CTRC.";
    auto number = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Number}; };
    auto date = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Date}; };
    auto text = [](const char* name) { return dbserver::Param{name, ParamMode::In, {}, ArgType::Text}; };
    r.addProcedure(pkg + "GERA_NOTA",
                   {number("P_ID_FRETE_CTRC"), number("P_OBJETO_CUSTO_PAGAR"), text("P_OBSERVACAO"),
                    date("P_VENCIMENTO_PAGAR"), number("P_OBJETO_CUSTO_RECEBER"),
                    number("P_ESPECIE_COBRANCA_RECEBER"), date("P_VENCIMENTO_RECEBER"),
                    text("P_OBSERVACAO_RECEBER"), number("P_EMPENHO_RECEBER"), number("P_EMPENHO_PAGAR")},
                   [](Session& s, Args& a) {
                       geraNota(s, a);
                       return Value();
                   });
    r.addProcedure(pkg + "CANCELA_FRETE", {number("P_ID_FRETE_CTRC")}, [](Session& s, Args& a) {
        cancelaFrete(s, a);
        return Value();
    });
    r.addProcedure(pkg + "DESFAZER_NOTA", {number("P_ID_FRETE_CTRC")}, [](Session& s, Args& a) {
        desfazerNota(s, a);
        return Value();
    });
}

} // namespace erp::packages
