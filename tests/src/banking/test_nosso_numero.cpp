// The nosso-número range check over a bank and account of its own: which counter it reads, when it
// warns and with what text, what it returns, and that a failure reaches the caller.

#include "src/banking/U_MensagemNossoNumero.h"
#include "tests/support/PluginScreen.h"

using namespace vcl;

namespace {

// One row of the range table: the values prepara writes to the bank and account rows, then what
// VerificarFaixaNossoNumero must return and show for them. The early-exit tests fill in the same
// struct but use just the part that prepara reads.
struct Faixa
{
    const char* caso;
    const char* tipo; // TIPO_NUMERACAO_BOLETO; nullptr leaves it empty
    // Last number already taken, not the next one: 99 against an end of 100 still leaves 100 to
    // use. Type B or an empty type reads this counter, C reads contadorConta, and X reads neither,
    // so it counts from 0.
    int contadorBanco;
    int contadorConta;
    const char* fim; // NOSSO_NUMERO_FIM; nullptr leaves it empty
    // 1 turns on the early warning. The message that the range has run out appears even with 0.
    int flag;
    // How many numbers may remain when the early warning starts. With the counter at 90 and the
    // end at 100, ten remain, so 10 warns and 9 does not.
    int resta;
    // True when the next number lies past the end: 101 against 100. At exactly 100 the message
    // appears but the result is still false.
    bool resultado;
    const char* primeiraLinha; // nullptr: no message
    // The number the message shows as current, which is the counter plus one: 90 gives 91, and
    // type X gives 1.
    const char* atual;
    const char* limite;
};

// The message separates its lines with a lone carriage return, without a line feed, so the
// expected text has to do the same.
const QChar CR(13);

class FaixaNossoNumero : public testsupport::PluginScreenTest
{
protected:
    void prepara(const Faixa& f)
    {
        // One set of binds serves both the bank and the account insert. The null pointers are
        // tested first because building a std::string from nullptr is undefined; a default Value
        // stands for the empty column.
        dbserver::Binds b{
            {"TIPO", f.tipo ? dbserver::Value(f.tipo) : dbserver::Value()},
            {"CONTADOR_BANCO", dbserver::Value(f.contadorBanco)},
            {"CONTADOR_CONTA", dbserver::Value(f.contadorConta)},
            {"FIM", f.fim ? dbserver::Value(std::string(f.fim)) : dbserver::Value()},
            {"FLAG", dbserver::Value(f.flag)},
            {"RESTA", dbserver::Value(f.resta)},
        };
        session->execute(
            "INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME, TIPO_NUMERACAO_BOLETO, NUMERO_BOLETO) "
            "VALUES (999, 'BANCO DE TESTE S.A.', :TIPO, :CONTADOR_BANCO)",
            b);
        session->execute(
            "INSERT INTO NIMBO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, NUMERO_AGENCIA, NOME) "
            "VALUES (990, 999, '0001', 'AGÊNCIA DE TESTE')");
        // Number, digit and name here produce the "1234-5(NOME)" expected in the messages that
        // name the account.
        session->execute("INSERT INTO NIMBO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
                         "SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME, NUMERO_BOLETO, NOSSO_NUMERO_INI, "
                         "NOSSO_NUMERO_FIM, FLAG_MENSAGEM, QUANTIDADE_RESTA_MSG) "
                         "VALUES (990, 1, 990, '1234', '5', 'NOME', :CONTADOR_CONTA, 1, :FIM, :FLAG, :RESTA)",
                         b);
    }
};

TEST_F(FaixaNossoNumero, WarnsWhenTheRangeRunsOutOrIsAboutTo)
{
    const Faixa casos[] = {
        {"the last number is still usable", "B", 99, 0, "100", 0, 0, false, "A faixa de nosso-número acabou!",
         "100", "100"},
        {"used up", "B", 100, 0, "100", 0, 0, true, "A faixa de nosso-número acabou!", "101", "100"},
        {"empty type counts on the bank, names the account", nullptr, 100, 0, "100", 0, 0, true,
         "A faixa de nosso-número da conta corrente 1234-5(NOME) acabou!", "101", "100"},
        {"early warning", "B", 90, 0, "100", 1, 10, false, "A faixa de nosso-número atual está acabando!!",
         "91", "100"},
        {"early warning not asked for", "B", 90, 0, "100", 0, 10, false, nullptr, nullptr, nullptr},
        {"not yet within the warning", "B", 90, 0, "100", 1, 9, false, nullptr, nullptr, nullptr},
        {"account counter", "C", 5, 100, "100", 0, 0, true,
         "A faixa de nosso-número da conta corrente 1234-5(NOME) acabou!", "101", "100"},
        {"account counter, early", "C", 500, 95, "100", 1, 10, false,
         "A faixa de nosso-número atual da conta corrente 1234-5(NOME) está acabando!!", "96", "100"},
        {"account counter far from the end", "C", 100, 5, "100", 1, 10, false, nullptr, nullptr, nullptr},
        {"other type reads no counter", "X", 500, 500, "1", 1, 0, false,
         "A faixa de nosso-número da conta corrente 1234-5(NOME) acabou!", "1", "1"},
        {"other type, range of more than one", "X", 500, 500, "5", 0, 0, false, nullptr, nullptr, nullptr},
        {"no range end", "B", 1000, 0, nullptr, 1, 10, false, nullptr, nullptr, nullptr},
    };
    for (const Faixa& f : casos) {
        SCOPED_TRACE(f.caso);
        // Every row reuses the keys 999 and 990, so the previous row's data goes first, in the
        // reverse of the insert order: account, branch, bank. On the first pass there is nothing
        // to delete.
        session->execute("DELETE FROM NIMBO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 990");
        session->execute("DELETE FROM NIMBO_FIN.AGENCIA WHERE SEQUENCIAL_AGENCIA = 990");
        session->execute("DELETE FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 999");
        prepara(f);
        QString mensagem;
        QVariant conta;
        if (f.primeiraLinha) {
            // Registered before the call because the form is shown from inside it. Caption and
            // account are copied to locals, since the form is already released when the later
            // checks run.
            Script.WhenModal(QStringLiteral("F_MensagemNossoNumero"), [&](TForm& form) {
                auto& m = static_cast<TF_MensagemNossoNumero&>(form);
                mensagem = m.lblMensagem->Caption();
                conta = m.SeqNumeroConta;
                EXPECT_EQ(m.B_Sair->Caption(), QStringLiteral("&Ok"));
                EXPECT_EQ(m.Caption(), QStringLiteral("Limite da Faixa de Nosso Número atingido ..."));
                m.B_Sair->Click();
            });
        }
        EXPECT_EQ(VerificarFaixaNossoNumero(999, 990), f.resultado);
        Script.Verify();
        // Rows without a message have no form to compare; their return value and the script have
        // been checked by now.
        if (!f.primeiraLinha) continue;
        const QString esperada =
            QString::fromUtf8(f.primeiraLinha) + CR + QStringLiteral("Nosso-Número: ") + CR +
            QStringLiteral(" Atual  -> ") + QString::fromUtf8(f.atual) + CR + QStringLiteral(" Limite -> ") +
            QString::fromUtf8(f.limite) + CR + CR +
            QStringLiteral("Entre em contato com o Banco BANCO DE TESTE S.A., para obter uma "
                           "nova faixa.");
        EXPECT_EQ(mensagem, esperada);
        EXPECT_EQ(conta.toInt(), 990);
        EXPECT_EQ(F_MensagemNossoNumero, nullptr); // released after showing
    }
}

TEST_F(FaixaNossoNumero, AnUnknownBankOrAccountIsNoRange)
{
    // The range is used up on purpose: 999 with 990 would return true, so each false below comes
    // from the key that does not match. The expectation fields, including the true, are not read
    // here.
    prepara({"", "B", 100, 0, "100", 1, 10, true, nullptr, nullptr, nullptr});
    EXPECT_FALSE(VerificarFaixaNossoNumero(998, 990));
    EXPECT_FALSE(VerificarFaixaNossoNumero(999, 991));
    EXPECT_FALSE(VerificarFaixaNossoNumero(QVariant(), QVariant()));
}

TEST_F(FaixaNossoNumero, AFailureReachesTheCaller)
{
    prepara({"", "B", 100, 0, "100", 1, 10, true, nullptr, nullptr, nullptr});
    // a bank code that is no number: the server's conversion error, not a silent "no range"
    EXPECT_ANY_THROW(VerificarFaixaNossoNumero(QStringLiteral("99A"), 990));
}

} // namespace
