#include "src/slipengine/boleto/slBoleto5.h"

using namespace Qt::Literals::StringLiterals;

namespace slip {

namespace {

// The banks whose header differs from the bank's name in the bank box, the code with its check digit
// and "Local de Pagamento (Pagável preferencialmente em qualquer Agência " + name + ")".
struct Cabecalho
{
    std::string_view banco;
    const char16_t* logo = nullptr;    // the mark in the bank box, stretched to it
    bool manterNome = false;           // the name caption stays under the mark
    double tamanhoNome = 10;           // the name caption's size, where the name is shown
    const char16_t* codigo = nullptr;  // the code box, where it is not the code and its digit
    const char16_t* legenda = nullptr; // the payment-place caption
};

constexpr Cabecalho kCabecalhos[] = {
    {"001", nullptr, false, 10, nullptr, u"Local de Pagamento"},
    {"004", nullptr, false, 8},
    {"033", u"Santander"},
    {"212", u"Original"},
    {"224", u"Fibra"},
    {"246", u"ABC"},
    {"329", u"QI", false, 10, u"329-8", u"Local de Pagamento"},
    {"341", u"Itau", false, 10, nullptr,
     u"Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"},
    {"356", u"Real", true},
    {"399", u"HSBC", true, 10, nullptr, u"Local de Pagamento (Pagar preferencialmente em agência do HSBC)"},
    {"409", nullptr, false, 10, nullptr,
     u"Local de Pagamento:   Até o vencimento pagável em qualquer Banco."},
    {"457", u"UY3"},
    {"604", u"Industrial"},
    {"643", u"Pine"},
    {"653", u"Voiter"},
    {"707", u"Daycoval"},
    {"748", u"Sicredi", false, 10, u"748-X"},
    {"756", u"Sicoob"},
};

} // namespace

void TBoleto::PreencherCabecalho(const TslTitulo& ATitulo, TslParte AParte)
{
    const TslContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    const std::string_view banco = conta.Banco.Codigo();
    const std::string& correspondente = conta.Boleto().BancoCorrespondente;
    const QString nome = QString::fromStdString(conta.Banco.Nome());
    Cabecalho c{banco};
    for (const Cabecalho& k : kCabecalhos)
        if (k.banco == banco) c = k;
    if (banco == "237" && (correspondente == "229" || correspondente == "707")) {
        c.codigo = correspondente == "229" ? u"237-2" : u"237-4";
        c.legenda = u"Local de Pagamento";
    }
    const QString logo = c.logo ? QString::fromUtf16(c.logo) : QString();
    // Where the name stays under a mark it keeps the size it was drawn in.
    const double tamanho = c.manterNome && AParte == TslParte::Entrega ? 9 : c.tamanhoNome;
    MostrarBanco(ATitulo, AParte, logo, c.manterNome, tamanho);
    if (c.codigo) Escrever(u"txtCodigoBanco"_s, AParte, QString::fromUtf16(c.codigo));
    Escrever(u"lblLocalPagamento"_s, AParte,
             c.legenda
                 ? QString::fromUtf16(c.legenda)
                 : u"Local de Pagamento (Pagável preferencialmente em qualquer Agência "_s + nome + u")"_s);
}

} // namespace slip
