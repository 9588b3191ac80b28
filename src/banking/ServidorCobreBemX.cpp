#include "src/banking/ServidorCobreBemX.h"

#include "platform/com/Automation.h"
#include "platform/shell/Shell.h"
#include "src/slipengine/Datas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/boleto/LayoutBoleto.h"
#include "src/slipengine/boleto/SaidaBoleto.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

using com::TAutomationCollection;
using com::TAutomationObject;

// An object whose properties, objects and methods are given where it is made.
class Despacho : public TAutomationObject
{
public:
    Despacho& p(const QString& nome, const QVariant& inicial, bool somenteLeitura = false)
    {
        Propriedade(nome, inicial, somenteLeitura);
        return *this;
    }
    Despacho& o(const QString& nome, std::unique_ptr<TAutomationObject> filho)
    {
        Objeto(nome, std::move(filho));
        return *this;
    }
    Despacho& m(const QString& nome, TMetodo metodo)
    {
        Metodo(nome, std::move(metodo));
        return *this;
    }
    using TAutomationObject::Objeto;
};

std::unique_ptr<Despacho> objeto()
{
    return std::make_unique<Despacho>();
}

std::unique_ptr<TAutomationObject> documento()
{
    auto d = objeto();
    for (const char* t : {"NumeroDocumento", "NomeSacado", "CPFSacado", "CNPJSacado", "EnderecoSacado",
                          "BairroSacado", "CidadeSacado", "EstadoSacado", "CepSacado", "DataDocumento",
                          "DataVencimento", "DataProcessamento", "NossoNumero"})
        d->p(QString::fromLatin1(t), QString());
    for (const char* n :
         {"ValorDocumento", "ValorJurosDiaAtraso", "PercentualJurosDiaAtraso", "ValorMultaAtraso",
          "PercentualMultaAtraso", "ValorDesconto", "ValorOutrosAcrescimos"})
        d->p(QString::fromLatin1(n), 0.0);
    d->p(u"CalculaDacNossoNumero"_s, false);
    auto padroes = objeto();
    padroes->p(u"Demonstrativo"_s, QString()).p(u"InstrucoesCaixa"_s, QString());
    d->o(u"PadroesBoleto"_s, std::move(padroes));
    d->o(u"EnderecosEmailSacado"_s, std::make_unique<TAutomationCollection>([] {
             auto e = objeto();
             e->p(u"Nome"_s, QString()).p(u"Endereco"_s, QString());
             return e;
         }));
    auto controle = objeto();
    controle->p(u"Imprime"_s, 1).p(u"EnviaEmail"_s, 0).p(u"GravaRemessa"_s, 0);
    d->o(u"ControleProcessamentoDocumento"_s, std::move(controle));
    return d;
}

std::string s(const TAutomationObject& o, const char* nome)
{
    return o.Get(QString::fromLatin1(nome)).toString().trimmed().toStdString();
}

slip::TDateTime data(const TAutomationObject& o, const char* nome)
{
    const QDate d = QDate::fromString(o.Get(QString::fromLatin1(nome)).toString(), u"dd/MM/yyyy"_s);
    return d.isValid() ? slip::EncodeDate(d.year(), d.month(), d.day()) : 0;
}

// "1234-5" as its number and its digit.
std::pair<std::string, std::string> comDigito(const std::string& t)
{
    const auto h = t.rfind('-');
    if (h == std::string::npos) return {t, {}};
    return {t.substr(0, h), t.substr(h + 1)};
}

// The documents' slips: one title of the engine per document, from the account and the document.
std::vector<slip::TslTitulo> titulos(TAutomationObject& conta)
{
    std::vector<slip::TslTitulo> ts;
    const TAutomationCollection& docs = conta.Colecao(u"DocumentosCobranca"_s);
    const TAutomationObject& email = conta.Objeto(u"PadroesBoleto"_s).Objeto(u"PadroesBoletoEmail"_s);
    for (int i = 0; i < docs.Count(); ++i) {
        const TAutomationObject& d = docs.Item(i);
        slip::TslTitulo t;
        auto& cb = t.Cedente().ContaBancaria();
        cb.Banco.setCodigo(s(conta, "CodigoBanco"));
        const auto [agencia, digitoAgencia] = comDigito(s(conta, "CodigoAgencia"));
        cb.CodigoAgencia = agencia;
        cb.DigitoAgencia = digitoAgencia;
        const auto [numero, digitoConta] = comDigito(s(conta, "NumeroContaCorrente"));
        cb.NumeroConta = numero;
        cb.DigitoConta = digitoConta;
        // the beneficiary code as the bank's remittance writes it: its check digit last
        const std::string cedente = s(conta, "CodigoCedente");
        t.Cedente().CodigoCedente = cedente.size() > 1 ? cedente.substr(0, cedente.size() - 1) : cedente;
        t.Cedente().DigitoCodigoCedente =
            cedente.size() > 1 ? cedente.substr(cedente.size() - 1) : std::string();
        t.Cedente().Nome =
            email.Objeto(u"PadroesEmail"_s).Objeto(u"EmailFrom"_s).Get(u"Nome"_s).toString().toStdString();
        t.Cedente().TipoInscricao = slip::tiPessoaJuridica;

        const std::string cnpj = s(d, "CNPJSacado");
        t.Sacado.TipoInscricao = cnpj.empty() ? slip::tiPessoaFisica : slip::tiPessoaJuridica;
        t.Sacado.NumeroCPFCGC = cnpj.empty() ? s(d, "CPFSacado") : cnpj;
        t.Sacado.Nome = s(d, "NomeSacado");
        auto& e = t.Sacado.Endereco();
        e.Rua = s(d, "EnderecoSacado");
        e.Bairro = s(d, "BairroSacado");
        e.Cidade = s(d, "CidadeSacado");
        e.Estado = s(d, "EstadoSacado");
        e.CEP = s(d, "CepSacado");

        t.NumeroDocumento = s(d, "NumeroDocumento");
        t.NossoNumero = s(d, "NossoNumero");
        t.EspecieDocumento = slip::edDuplicataMercantil;
        t.DataDocumento = data(d, "DataDocumento");
        t.DataVencimento = data(d, "DataVencimento");
        t.DataProcessamento = data(d, "DataProcessamento");
        t.ValorDocumento = d.Get(u"ValorDocumento"_s).toDouble();
        const double valor = d.Get(u"ValorDocumento"_s).toDouble();
        t.ValorMoraJuros = d.Get(u"ValorJurosDiaAtraso"_s).toDouble() +
                           valor * d.Get(u"PercentualJurosDiaAtraso"_s).toDouble() / 100;
        t.ValorDesconto = d.Get(u"ValorDesconto"_s).toDouble();
        const QString instrucoes = d.Objeto(u"PadroesBoleto"_s).Get(u"InstrucoesCaixa"_s).toString();
        for (const QString& l : instrucoes.split(QRegularExpression(u"\r?\n|<br>"_s), Qt::SkipEmptyParts))
            t.Boleto().Instrucoes.push_back(l.trimmed().toStdString());
        ts.push_back(std::move(t));
    }
    return ts;
}

std::unique_ptr<TAutomationObject> contaCorrente()
{
    auto c = objeto();
    for (const char* t : {"CodigoBanco", "CodigoAgencia", "NumeroContaCorrente", "CodigoCedente",
                          "InicioNossoNumero", "FimNossoNumero", "ProximoNossoNumero"})
        c->p(QString::fromLatin1(t), QString());
    c->p(u"MascaraNossoNumero"_s, u"99999999"_s, true);
    c->o(u"DocumentosCobranca"_s, std::make_unique<TAutomationCollection>(&documento));

    auto smtp = objeto();
    smtp->p(u"Servidor"_s, QString()).p(u"Porta"_s, 25).p(u"Usuario"_s, QString()).p(u"Senha"_s, QString());
    auto remetente = objeto();
    remetente->p(u"Endereco"_s, QString()).p(u"Nome"_s, QString());
    auto padroesEmail = objeto();
    padroesEmail->p(u"Assunto"_s, QString()).p(u"FormaEnvio"_s, 0).o(u"EmailFrom"_s, std::move(remetente));
    auto email = objeto();
    email->o(u"SMTP"_s, std::move(smtp))
        .p(u"URLImagensCodigoBarras"_s, QString())
        .p(u"URLLogotipo"_s, QString())
        .o(u"PadroesEmail"_s, std::move(padroesEmail));
    auto impresso = objeto();
    impresso->p(u"LayoutBoleto"_s, QString())
        .p(u"HTMLReciboPersonalizado"_s, QString())
        .p(u"CaminhoImagensCodigoBarras"_s, QString())
        .p(u"ArquivoLogotipo"_s, QString())
        .p(u"MargemSuperior"_s, 0);
    auto padroes = objeto();
    padroes->o(u"PadroesBoletoEmail"_s, std::move(email)).o(u"PadroesBoletoImpresso"_s, std::move(impresso));
    c->o(u"PadroesBoleto"_s, std::move(padroes));

    Despacho* conta = c.get();
    c->m(u"ImprimeBoletosSemPreview"_s, [conta](const QVariantList&) {
        const std::vector<slip::TslTitulo> ts = titulos(*conta);
        if (ts.empty()) return QVariant(false);
        const QString arquivo =
            shell::tempFolder() + u"cbx-"_s + QUuid::createUuid().toString(QUuid::Id128) + u".pdf"_s;
        struct Remove
        {
            QString a;
            ~Remove() { QFile::remove(a); }
        } remove{arquivo};
        try {
            slip::GravarPDFLote(ts, &slip::CriarLayoutBoleto, arquivo);
        } catch (const std::exception& e) {
            throw com::EOleError(QString::fromUtf8(e.what()));
        }
        int saida = -1;
        if (!shell::runAndWait(u"lp"_s, {u"--"_s, arquivo}, &saida) || saida != 0)
            throw com::EOleError(u"Não foi possível imprimir os boletos"_s);
        return QVariant(true);
    });
    return c;
}

} // namespace

void RegistraServidorCobreBemX()
{
    com::RegisterServer(kProgIdCobreBemX, &contaCorrente);
}
