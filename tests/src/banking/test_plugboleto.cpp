// The slip-registration road over the demo database and a registration service of the test (an
// HTTP server on 127.0.0.1 with canned answers): the registration data set and its JSON, a slip
// registered, queried, rendered, downloaded and stored, the service's refusals and broken answers,
// and the slip dialog choosing the road by the title's account.

#include "platform/db/Database.h"
#include "platform/db/Fields.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/ConfiguracaoPlugBoleto.h"
#include "src/banking/ConsultasPlugBoleto.h"
#include "src/banking/U_MapeamentoDadosPlugBoleto.h"
#include "src/banking/U_PlugBoleto.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/banking/json/uJSON.h"
#include "src/data/FuncoesBanco.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/http/ServidorHttp.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using namespace vcl;
using namespace Qt::StringLiterals;
using dbserver::Value;
using testsupport::RespostaHttp;

// Stands in for the desktop's file opener: Qt calls the slot with each file URL the code under
// test opens, and the path is kept instead of a viewer starting. The slot is found by its name
// through the meta-object, which is why the class needs Q_OBJECT and why the .moc of this source
// is included at the bottom.
class AberturaCapturada : public QObject
{
    Q_OBJECT
public:
    // Local paths in the order they were opened, one entry per opening, so the same file opened
    // twice counts twice.
    QStringList abertos;
public Q_SLOTS:
    // The signature must stay one QUrl argument, because QDesktopServices invokes the handler with
    // the URL alone.
    void abrir(const QUrl& url) { abertos << url.toLocalFile(); }
};

namespace {

// The bytes the canned download returns. The stored BLOB is compared with them byte for byte, so
// any re-encoding or trimming on the way to the database shows up.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";
// Used in two ways: expected as it stands in the token-sh header of each request of the dialog,
// and searched for in the refusal messages, where it must not appear.
const QString kToken = u"0123456789abcdef0123456789abcdef"_s;

// Answer to an accepted inclusion. Here _dados is an object with two lists, accepted and refused
// slips. The id is pasted in without escaping, so it has to be text that needs none inside a JSON
// string.
QByteArray sucesso(const char* id)
{
    return QByteArray(R"({"_status":"sucesso","_dados":{"_sucesso":[{"idintegracao":")") + id +
           R"(","situacao":"SALVO"}],"_falha":[]}})";
}

// Answer to a query of a slip. Unlike the inclusion's answer, _dados is an array here, one object
// per slip. The defaults describe a slip ready to print; the failure test passes "FALHA" and a
// reason in motivo. None of the three texts is escaped.
QByteArray consultado(const char* id, const char* situacao = "EMITIDO", const char* motivo = "")
{
    return QByteArray(R"({"_status":"sucesso","_dados":[{"idintegracao":")") + id + R"(","situacao":")" +
           situacao + R"(","motivo":")" + motivo + R"("}]})";
}

// Each test gets its own fixture object, hence its own server with no canned answers and no
// recorded requests, and its own list of opened files. What is process-wide, the service
// configuration and the file URL handler, is set in SetUp and undone in TearDown.
class PlugBoleto : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip declared in the base SetUp only leaves that function, so it has to be tested
        // here; otherwise the lines below would go on to use a session that a skipped test may not
        // have.
        if (IsSkipped()) return;
        TConfiguracaoPlugBoleto c;
        c.EnderecoApi = servidor.base();
        c.EnderecoDownload = servidor.base() + u"/"_s;
        c.CnpjSoftwareHouse = u"11222333000181"_s;
        c.TokenSoftwareHouse = kToken;
        c.CnpjCedente = u"44555666000177"_s;
        c.TempoLimiteSegundos = 20;
        // The pauses around printing are set to zero so that the tests do not wait between asking
        // for the print and fetching it. The time limit stays at a generous 20 seconds, so only
        // the test that wants a timeout lowers it.
        c.PausaImpressaoSegundos = 0;
        c.PausaImpressaoLoteSegundos = 0;
        DefineConfiguracaoPlugBoleto(c);
        // Registered for the "file" scheme only, and by slot name without its signature. The
        // handler is a member of the fixture, so it must be unregistered before the fixture is
        // destroyed.
        QDesktopServices::setUrlHandler(u"file"_s, &aberturas, "abrir");
        // the Itaú account registers its slips with the service
        session->executeScript(R"(
UPDATE NIMBO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE NOME = 'ITAÚ COBRANÇA 109';
UPDATE NIMBO_FIN.BANCO SET OBSERVACAO_BOLETO = 'Não receber após <dias protesto>o vencimento. Multa de R$ <valor_multa>. Texto sem ponto' WHERE CODIGO_BANCO = 341;
)");
    }
    // GoogleTest runs this even when SetUp skipped or failed. The handler and the configuration go
    // first, then the base class, so no later test opens files through a destroyed object or talks
    // to a server that is gone.
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        DefineConfiguracaoPlugBoleto(std::nullopt);
        PluginScreenTest::TearDown();
    }

    // Looks up a title's key by its printed number, because the sequence values are not fixed in
    // the tests. It is returned as a double, the form in which it is also bound in the other
    // queries.
    double chave(const char* numero)
    {
        return session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
                {{"N", Value(std::string(numero))}})
            .toDouble();
    }
    // The column name is concatenated because an identifier cannot be a bind variable; the title's
    // number is bound. Values come back as text in the session's number and date format, hence a
    // decimal comma in comparisons.
    std::string campo(const char* coluna, const char* numero)
    {
        const Value v = session->scalar(std::string("SELECT ") + coluna +
                                            " FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
                                        {{"N", Value(std::string(numero))}});
        // NULL gets a text of its own, so that an expectation can tell "nothing was written" from
        // an ordinary value.
        return v.isNull() ? "<null>" : dbserver::toText(v, session->nls());
    }
    // Number of slips stored for the title. COUNT gives one row even when there are none, so 0 is
    // a real answer and not a missing one.
    int guardados(const char* numero)
    {
        return int(session
                       ->scalar("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE "
                                "SEQUENCIAL_TITULO_RECEBER = :C",
                                {{"C", Value(chave(numero))}})
                       .toDouble());
    }

    // The registration data set of these titles, as the slip dialog opens it, with the observation
    // following its current row.
    struct Conjunto
    {
        // The order of declaration matters: members are destroyed in reverse, so observacao, whose
        // BeforeOpen holds a plain pointer to boletos, goes before the query it points to.
        std::unique_ptr<db::TQuery> boletos, observacao, solicita;
    };
    // Builds the three queries for one or more titles. opcao is the dialog's value option; the
    // base date is fixed at 20/01/2027 and shows in the due date under option 2. boletos and
    // solicita come back open, observacao closed.
    Conjunto conjunto(std::initializer_list<const char*> numeros, int opcao = 0)
    {
        QStringList chaves;
        // The key goes through qint64 because QString::number of a double keeps six significant
        // digits by default: 1234567 would become "1.23457e+06" in the IN list.
        for (const char* n : numeros)
            chaves << QString::number(qint64(chave(n)));
        Conjunto c;
        c.boletos = NovaConsulta({});
        // The one-title condition is swapped for an IN list by exact text. If the wording of that
        // condition changes in SqlParametrosPlugBoleto, the replacement silently does nothing and
        // the :TITULO_RECEBER parameter stays in the statement without a value.
        c.boletos->SetSQLText(SqlParametrosPlugBoleto().replace(
                                  u"TR.SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER"_s,
                                  u"TR.SEQUENCIAL_TITULO_RECEBER IN (%1)"_s.arg(chaves.join(u","_s))) +
                              u" ORDER BY SEQUENCIAL_TITULO_RECEBER"_s);
        c.boletos->ParamByName(u"OPCAO_VALOR"_s).SetDataType(db::ftFloat);
        c.boletos->ParamByName(u"OPCAO_VALOR"_s).SetValue(opcao);
        c.boletos->ParamByName(u"DATA_BASE"_s).SetDataType(db::ftDateTime);
        // An invalid QTime beside a valid date makes QDateTime take midnight, so the base date
        // carries no time of day.
        c.boletos->ParamByName(u"DATA_BASE"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 20), QTime()));
        c.boletos->Open();
        c.observacao = NovaConsulta({});
        c.observacao->SetSQLText(SqlObsBanco());
        // The raw pointer stays good when the Conjunto is returned, since moving a unique_ptr does
        // not move the query it owns.
        db::TQuery* b = c.boletos.get();
        // Runs at each opening and takes bank and account from the row boletos is on at that
        // moment. To get the observation of another slip the query has to be closed and opened
        // again after boletos moves; an open one keeps the previous bank's text.
        c.observacao->BeforeOpen = [b](db::TDataSet& d) {
            auto& q = static_cast<db::TQuery&>(d);
            q.ParamByName(u"BANCO"_s).SetDataType(db::ftFloat);
            q.ParamByName(u"BANCO"_s).SetValue(b->FieldByName(u"CODIGO_BANCO"_s).Value());
            q.ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).SetDataType(db::ftFloat);
            q.ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s)
                .SetValue(b->FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value());
        };
        // The query for the second half of the road, consulting and printing, narrowed to the same
        // titles by the same text replacement.
        c.solicita = NovaConsulta({});
        c.solicita->SetSQLText(SqlSolicitaPlugBoleto().replace(
                                   u"TR.SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER"_s,
                                   u"TR.SEQUENCIAL_TITULO_RECEBER IN (%1)"_s.arg(chaves.join(u","_s))) +
                               u" ORDER BY TR.SEQUENCIAL_TITULO_RECEBER"_s);
        // The rows are read now. An integration id written to the titles afterwards is not in them
        // until the query is closed and reopened.
        c.solicita->Open();
        return c;
    }
    // Gives the title a bank number by hand, so that messages and bodies can be compared with a
    // known text. It has to run before the data set is opened, which reads the column.
    void numeroBanco(const char* numero, const char* nosso)
    {
        dbserver::Binds b{{"B", Value(std::string(nosso))}, {"N", Value(std::string(numero))}};
        session->execute(
            "UPDATE NIMBO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :B WHERE NUMERO_TITULO = :N", b);
    }
    // Checks that a request body holds exactly one slip and hands back that slip. The object is
    // cloned because the array it came from is a local and ends with this function; the caller
    // owns the copy.
    static std::unique_ptr<TJSONObject> objetoDe(const QByteArray& corpo)
    {
        TJSONArray a(QString::fromUtf8(corpo));
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(a.length(), 1);
        return std::unique_ptr<TJSONObject>(static_cast<TJSONObject*>(a.getJSONObject(0)->Clone()));
    }

    // The server and the record of openings must live as long as the test, because the
    // configuration holds the server's address and Qt holds a pointer to the other.
    testsupport::ServidorHttp servidor;
    AberturaCapturada aberturas;
};

// The fields of a slip the service receives, as the mapping sends them; every other field of the
// mapping travels as an empty string.
using Campos = std::map<QString, QString>;

// Builds the whole expected body from the few fields that have a value: the 58 mapped names start
// empty, then the given ones overwrite them. Names outside the 58, such as TituloMensagem01, are
// added, so a slip with two messages is expected to have 60 fields.
Campos camposBoleto(const Campos& proprios)
{
    Campos c;
    for (const char* nome : {"TituloLocalPagamento",
                             "CedenteContaNumero",
                             "CedenteContaNumeroDV",
                             "CedenteConvenioNumero",
                             "CedenteContaCodigoBanco",
                             "SacadoCPFCNPJ",
                             "SacadoEmail",
                             "SacadoEnderecoNumero",
                             "SacadoEnderecoBairro",
                             "SacadoEnderecoCep",
                             "SacadoEnderecoCidade",
                             "SacadoEnderecoComplemento",
                             "SacadoEnderecoLogradouro",
                             "SacadoEnderecoPais",
                             "SacadoEnderecoUf",
                             "SacadoNome",
                             "SacadoTelefone",
                             "SacadoCelular",
                             "TituloDataEmissao",
                             "TituloDataVencimento",
                             "TituloNossoNumero",
                             "TituloNumeroDocumento",
                             "TituloValor",
                             "TituloAceite",
                             "TituloDocEspecie",
                             "TituloCodDesconto",
                             "TituloDataDesconto",
                             "TituloValorDescontoTaxa",
                             "TituloCodDesconto2",
                             "TituloDataDesconto2",
                             "TituloValorDescontoTaxa2",
                             "TituloCodigoJuros",
                             "TituloDataJuros",
                             "TituloValorJuros",
                             "TituloCodigoMulta",
                             "TituloDataMulta",
                             "TituloValorMultaTaxa",
                             "TituloCodProtesto",
                             "TituloPrazoProtesto",
                             "TituloCodBaixaDevolucao",
                             "TituloPrazoBaixa",
                             "TituloSacadorAvalista",
                             "TituloSacadorAvalistaEndereco",
                             "TituloSacadorAvalistaCidade",
                             "TituloSacadorAvalistaCEP",
                             "TituloSacadorAvalistaUF",
                             "TituloInscricaoSacadorAvalista",
                             "TituloEmissaoBoleto",
                             "TituloCategoria",
                             "TituloPostagemBoleto",
                             "TituloCodEmissaoBloqueto",
                             "TituloOutrosAcrescimos",
                             "TituloInformacoesAdicionais",
                             "TituloInstrucoes",
                             "TituloParcela",
                             "TituloVariacaoCarteira",
                             "TituloCodigoReferencia",
                             "TituloTipoCobranca"})
        c[QString::fromLatin1(nome)] = QString();
    // Guards the list above: a name typed twice would collapse into one map entry and the count
    // would drop to 57.
    EXPECT_EQ(c.size(), 58u);
    for (const auto& [nome, valor] : proprios)
        c[nome] = valor;
    return c;
}

// The body read by a strict JSON reader: one slip object, each field a string, compared field by
// field with what the mapping sends.
void confereCorpo(const QByteArray& corpo, const Campos& esperado)
{
    // The assertions that stop early leave only this helper. The test that called it runs on,
    // already marked as failed.
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(corpo, &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString() << "\n"
                                                    << corpo.toStdString();
    ASSERT_TRUE(d.isArray());
    ASSERT_EQ(d.array().size(), 1);
    const QJsonObject o = d.array().at(0).toObject();
    Campos lidos;
    for (auto i = o.begin(); i != o.end(); ++i) {
        // The kind is checked apart from the value because toString() of a JSON number or null
        // gives an empty string, which would pass for an empty field.
        EXPECT_TRUE(i.value().isString()) << i.key().toStdString();
        lidos[i.key()] = i.value().toString();
    }
    // A field missing from the body is compared as "<ausente>", so it does not pass as a field
    // sent empty.
    for (const auto& [nome, valor] : esperado)
        EXPECT_EQ(lidos.count(nome) ? lidos.at(nome) : u"<ausente>"_s, valor) << nome.toStdString();
    // The opposite direction: a field in the body that nobody expected. Together the two loops
    // make the comparison exact, so a new field in the mapping must be added to camposBoleto as
    // well.
    for (const auto& [nome, valor] : lidos)
        EXPECT_TRUE(esperado.count(nome)) << "a mais: " << nome.toStdString() << " = " << valor.toStdString();
}

// The slip's object: every field of the mapping, in its kind, and the messages of the observation.
TEST_F(PlugBoleto, TheSlipObjectCarriesTheMappedColumnsAndTheObservationsSentences)
{
    numeroBanco("BOL-341", "00001234");
    Conjunto c = conjunto({"BOL-341"});
    QString json;
    ASSERT_TRUE(montarJsonBoletos(*c.boletos, ListaMapeamentoBoleto(), json, *c.observacao));
    // Building the JSON walks the data set to its end. Whoever needs the rows again has to go back
    // with First().
    EXPECT_TRUE(c.boletos->Eof());
    TJSONArray a(json);
    ASSERT_EQ(a.length(), 1);
    TJSONObject* o = a.getJSONObject(0);
    // 58 mapped fields plus the two messages made from the bank's observation.
    EXPECT_EQ(o->length(), 58 + 2) << json.toStdString();
    // How the observation of SetUp becomes the messages: this title has no protest days, so that
    // mark vanishes and leaves "Nao receber apos o vencimento."; the fine is 2% of 845,90 =
    // 16,918, shown as 16,92; "Texto sem ponto" has no full stop and gives no third message.
    const std::pair<const char*, QString> campos[] = {
        {"CedenteContaNumero", u"88213"_s},
        {"CedenteContaNumeroDV", u"0"_s},
        {"CedenteContaCodigoBanco", u"341"_s},
        {"CedenteConvenioNumero", u"9004"_s},
        {"SacadoCPFCNPJ", u"12345678909"_s},
        {"SacadoNome", u"JOSÉ CARLOS PEREIRA"_s},
        {"SacadoEnderecoLogradouro", u"RUA BARÃO DE MELGAÇO, 88"_s},
        {"SacadoEnderecoPais", u"Brasil"_s},
        {"SacadoEnderecoNumero", QString()}, // no column of the data set feeds it
        {"SacadoTelefone", QString()},
        {"TituloNossoNumero", u"00001234"_s},
        {"TituloNumeroDocumento", u"BOL-341"_s},
        {"TituloValor", u"845,90"_s},
        {"TituloCodDesconto", QString()},
        {"TituloMensagem01", u"Nao receber apos o vencimento."_s},
        {"TituloMensagem02", u"Multa de R$ 16,92."_s},
    };
    for (const auto& [nome, valor] : campos)
        EXPECT_EQ(o->getString(QString::fromLatin1(nome)), valor) << nome;
    EXPECT_FALSE(o->has(u"TituloMensagem03"_s));
}

// The observation's sentences: each up to its full stop, cut at 70, without accents, eight at most;
// text without a full stop is left out, and an empty observation gives none.
TEST_F(PlugBoleto, TheObservationBecomesAtMostEightSentencesOfSeventyCharacters)
{
    // One row made from DUAL stands for the slip, with only the columns the observation's marks
    // need: 150 of abatement, 2 of fine, 5 days to protest.
    auto linha = NovaConsulta({});
    linha->SetSQLText(
        uR"(SELECT 0 SEQUENCIAL_TITULO_RECEBER, 150 DESCONTO_ABATIMENTO, 2 VALOR_MULTA, 5 DIAS_PROTESTO FROM DUAL)"_s);
    linha->Open();
    // 82 characters with the full stop. The cut at 70 keeps the first letter, without its accent,
    // and 69 of the 80 x; the full stop lies beyond the cut and is lost.
    const QString longa = u"Á"_s + QString(80, u'x') + u"."_s;
    // What the less obvious cases show: a line break between sentences is not carried into the
    // next one; "Segunda.Terceira" splits without a space after the full stop; the fine 2 is
    // written 2,00; an abatement or protest mark expands to a whole phrase; of ten sentences the
    // ninth and tenth are dropped.
    const struct
    {
        QString observacao;
        QStringList linhas;
    } casos[] = {
        {QString(), {}},
        {u"   "_s, {}},
        {u"Primeira ação.\r\nSegunda.Terceira sem ponto"_s, {u"Primeira acao."_s, u"Segunda."_s}},
        {u"Multa de <valor_multa>."_s, {u"Multa de 2,00."_s}},
        {u"<valor abatimento>. <dias protesto>."_s,
         {u"Conceder Abatimento de R$150,00 sobre o Valor do Titulo."_s,
          u"Sujeito a Protesto apos 5 dias do Vencimento."_s}},
        {longa, {u"A"_s + QString(69, u'x')}},
        {u"1.2.3.4.5.6.7.8.9.10."_s,
         {u"1."_s, u"2."_s, u"3."_s, u"4."_s, u"5."_s, u"6."_s, u"7."_s, u"8."_s}},
    };
    // The row is passed in as it stands, so each case works on the same values and differs only in
    // the text of the observation.
    for (const auto& c : casos)
        EXPECT_EQ(MensagensBoletoPlugBoleto(c.observacao, *linha), c.linhas) << c.observacao.toStdString();
}

// The dates go as the service reads them, dd/mm/yyyy, whatever kind of date the column is: a day
// with a time of day, a day alone, none.
TEST_F(PlugBoleto, TheSlipsDatesGoAsDaysWhateverTheColumnsKind)
{
    auto linha = NovaConsulta({});
    // Only four columns are selected, while the mapping names 58 fields. The build still succeeds,
    // so a data set without some mapped columns is accepted.
    linha->SetSQLText(uR"(SELECT 0 SEQUENCIAL_TITULO_RECEBER,
       TO_DATE('14/01/2027 16:45:10', 'DD/MM/YYYY HH24:MI:SS') DATA_VENCIMENTO,
       TRUNC(TO_DATE('10/12/2026 08:00', 'DD/MM/YYYY HH24:MI')) DATA_EMISSAO,
       CAST(NULL AS DATE) DATA_DESCONTO FROM DUAL)"_s);
    linha->Open();
    // Makes sure the first column really is the date-with-time kind; if it arrived as a plain day
    // the case would prove nothing about dropping 16:45:10.
    ASSERT_EQ(linha->FieldByName(u"DATA_VENCIMENTO"_s).DataType(), db::ftDateTime);
    auto observacao = NovaConsulta({});
    // A NULL observation, so that no message fields come into the slip.
    observacao->SetSQLText(u"SELECT CAST(NULL AS VARCHAR2(10)) OBSERVACAO_BOLETO FROM DUAL"_s);
    QString json;
    ASSERT_TRUE(montarJsonBoletos(*linha, ListaMapeamentoBoleto(), json, *observacao));
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject();
    EXPECT_EQ(o.value(u"TituloDataVencimento"_s).toString(), u"14/01/2027"_s) << json.toStdString();
    EXPECT_EQ(o.value(u"TituloDataEmissao"_s).toString(), u"10/12/2026"_s);
    EXPECT_EQ(o.value(u"TituloDataDesconto"_s).toString(), u""_s);
    // value() of an absent key also turns into an empty text, so this line is what shows that the
    // field was sent, as a string, for a NULL date.
    EXPECT_TRUE(o.value(u"TituloDataDesconto"_s).isString());
}

// A payer's name with characters beyond Latin-1 (a typographic apostrophe, an en dash, a euro
// sign), quotes, a backslash and a tab: the body stays JSON that a strict reader reads back to the
// very name, with no control character in it.
TEST_F(PlugBoleto, TheBodyIsWellFormedJsonWhateverTheNameHolds)
{
    // Everything that needs care in a JSON string: characters of two and three bytes in UTF-8,
    // quotes and a backslash that must be escaped, and a tab that may not travel raw.
    const QString nome = u"D\u2019AVILA \u2013 CARNES \u20AC \"BOI\" \\ 1\tZÉ"_s;
    dbserver::Binds b{{"N", Value(nome.toStdString())}};
    // 9104 is the payer of BOL-341. The name is changed before the data set is opened, so the slip
    // picks it up.
    session->execute("UPDATE NIMBO_FIN.CLIENTE SET RAZAO_SOCIAL = :N WHERE CODIGO_CLIENTE = 9104", b);
    numeroBanco("BOL-341", "00001234");
    servidor.responde("POST", "/api/v1/boletos/lote", {200, sucesso("n1")});
    Conjunto c = conjunto({"BOL-341"});
    incluirBoletosPlugBoleto(*c.boletos, *c.observacao);
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const QByteArray corpo = servidor.pedidos()[0].corpo;
    // The cast matters where char is signed: the euro sign starts with byte 0xE2, which would read
    // as -30 and fail a test meant for control characters below 0x20.
    for (char ch : corpo)
        EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << corpo.toStdString();
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(corpo, &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError)
        << erro.errorString().toStdString() << corpo.toStdString();
    // The name must survive the round trip through database, JSON and UTF-8 with nothing replaced,
    // the tab included.
    EXPECT_EQ(d.array().at(0).toObject().value(u"SacadoNome"_s).toString(), nome);
    EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-341"), "n1");
}

// The body is compared as exact text, which also fixes the order of the fields, the print type as
// a bare number and the ids as strings.
TEST_F(PlugBoleto, ThePrintRequestCarriesThePrintTypeAndTheIds)
{
    auto linha = NovaConsulta({});
    linha->SetSQLText(uR"(SELECT 1 TIPO_IMPRESSAO_PLUGBOLETO FROM DUAL)"_s);
    linha->Open();
    QString json;
    // The second id arrives already wrapped in quotes, and they are dropped: it goes out as "x9"
    // and not as an escaped or doubled quote.
    montarJsonImpressao(*linha, ListaMapeamentoTipoImpressao(), json, {u"abc"_s, u"\"x9\""_s});
    EXPECT_EQ(json, uR"({"TipoImpressao":1,"Boletos":["abc","x9"]})"_s);
    // With no ids the list is still sent, as an empty array.
    montarJsonImpressao(*linha, ListaMapeamentoTipoImpressao(), json, {});
    EXPECT_EQ(json, uR"({"TipoImpressao":1,"Boletos":[]})"_s);
}

// The dialog on the registration road: the nosso número drawn, the slip registered with the
// headers and body the service expects, queried, rendered, downloaded and stored, and all the
// title's slips opened.
TEST_F(PlugBoleto, TheDialogRegistersRendersDownloadsAndStoresTheSlip)
{
    // One canned answer per path is enough although the last three paths are requested twice. The
    // paths are given without a query string; the request that carries ?IdIntegracao=abc123 is
    // matched all the same.
    servidor.responde("POST", "/api/v1/boletos/lote", {200, sucesso("abc123")});
    servidor.responde("GET", "/api/v1/boletos", {200, consultado("abc123")});
    servidor.responde("POST", "/api/v1/boletos/impressao/lote", {200, R"({"_dados":{"protocolo":"P-77"}})"});
    servidor.responde("GET", "/api/v1/boletos/impressao/lote/P-77", {200, kPdf, "application/pdf"});
    // A precondition: the title starts without a bank number, so the number found after the click
    // was drawn by the dialog.
    ASSERT_EQ(campo("NUMERO_TITULO_BANCO", "BOL-341"), "<null>");

    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    // The title is chosen first and the justification before the click, which would refuse one
    // under ten characters; "segunda via" has eleven.
    d->setSequencialTitulo(chave("BOL-341"));
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->SetText(u"segunda via"_s);
    d->B_Visualiza->Click();
    // Has to be read before Free, which destroys the dialog and its controls.
    EXPECT_FALSE(d->rdgValorDocumento->Enabled());
    d->Free();

    // The number drawn is not known beforehand. Here it only has to exist; further down it is read
    // back from the database and compared with the TituloNossoNumero that was sent.
    EXPECT_NE(campo("NUMERO_TITULO_BANCO", "BOL-341"), "<null>");
    EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-341"), "abc123");
    // The account's remittance type is copied to the title when its slip is registered.
    EXPECT_EQ(campo("TIPO_REMESSA", "BOL-341"), "PM");
    const auto& p = servidor.pedidos();
    // ASSERT, because the loop below indexes seven requests.
    ASSERT_EQ(p.size(), 7);
    // The slip is registered once, then the round of query, print request and download runs twice
    // for the same click. The order is part of the check.
    const std::pair<QByteArray, QByteArray> caminhos[] = {
        {"POST", "/api/v1/boletos/lote"},
        {"GET", "/api/v1/boletos?IdIntegracao=abc123"},
        {"POST", "/api/v1/boletos/impressao/lote"},
        {"GET", "/api/v1/boletos/impressao/lote/P-77"},
        {"GET", "/api/v1/boletos?IdIntegracao=abc123"},
        {"POST", "/api/v1/boletos/impressao/lote"},
        {"GET", "/api/v1/boletos/impressao/lote/P-77"},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p[i].metodo, caminhos[i].first) << i;
        EXPECT_EQ(p[i].caminho, caminhos[i].second) << i;
        // The three identifying headers are required in each request, the GETs and the download
        // included, and not only in the registration.
        EXPECT_EQ(p[i].cabecalhos.value("cnpj-sh"), "11222333000181") << i;
        EXPECT_EQ(p[i].cabecalhos.value("token-sh"), kToken.toUtf8()) << i;
        EXPECT_EQ(p[i].cabecalhos.value("cnpj-cedente"), "44555666000177") << i;
    }
    EXPECT_EQ(p[0].cabecalhos.value("content-type"), "application/json");
    // BOL-341 of José Carlos Pereira, Cuiabá, issued on 10/12/2026, its species printing the
    // original due date, 09/01/2027; the account of company 1, in Rio Verde; a fine of 2% of 845,90
    confereCorpo(p[0].corpo, camposBoleto({
                                 {u"CedenteContaNumero"_s, u"88213"_s},
                                 {u"CedenteContaNumeroDV"_s, u"0"_s},
                                 {u"CedenteConvenioNumero"_s, u"9004"_s},
                                 {u"CedenteContaCodigoBanco"_s, u"341"_s},
                                 {u"SacadoCPFCNPJ"_s, u"12345678909"_s},
                                 {u"SacadoEnderecoBairro"_s, u"CENTRO NORTE"_s},
                                 {u"SacadoEnderecoCep"_s, u"78005100"_s},
                                 {u"SacadoEnderecoCidade"_s, u"CUIABA"_s},
                                 {u"SacadoEnderecoComplemento"_s, u"75905000 RIO VERDE GO"_s},
                                 {u"SacadoEnderecoLogradouro"_s, u"RUA BARÃO DE MELGAÇO, 88"_s},
                                 {u"SacadoEnderecoPais"_s, u"Brasil"_s},
                                 {u"SacadoEnderecoUf"_s, u"MT"_s},
                                 {u"SacadoNome"_s, u"JOSÉ CARLOS PEREIRA"_s},
                                 {u"TituloDataEmissao"_s, u"10/12/2026"_s},
                                 {u"TituloDataVencimento"_s, u"09/01/2027"_s},
                                 {u"TituloNossoNumero"_s,
                                  QString::fromStdString(campo("NUMERO_TITULO_BANCO", "BOL-341"))},
                                 {u"TituloNumeroDocumento"_s, u"BOL-341"_s},
                                 {u"TituloValor"_s, u"845,90"_s},
                                 {u"TituloAceite"_s, u"N"_s},
                                 {u"TituloValorMultaTaxa"_s, u"2"_s},
                                 {u"TituloMensagem01"_s, u"Nao receber apos o vencimento."_s},
                                 {u"TituloMensagem02"_s, u"Multa de R$ 16,92."_s},
                             }));
    // The print type is 0 here, and the only id is the one the service gave back at registration.
    EXPECT_EQ(QString::fromUtf8(p[2].corpo), uR"({"TipoImpressao":0,"Boletos":["abc123"]})"_s);

    // The columns are joined into one text so that a single comparison covers them.
    const Value linha =
        session->scalar("SELECT NOME_ARQUIVO || '|' || ORIGEM || '|' || VALOR_BOLETO || '|' || JUSTIFICATIVA "
                        "|| '|' || USUARIO_CRIACAO "
                        "FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                        {{"C", Value(chave("BOL-341"))}});
    // The file name is made of the demo's current day, 15/12/2026, and the slip's id. The value is
    // a number printed by the session, so 845,90 loses its last zero.
    EXPECT_EQ(dbserver::toText(linha, session->nls()),
              "pb_15-12-2026_abc123.pdf|M|845,9|segunda via|" + UsuarioBanco().toStdString());
    const Value pdf = session->scalar("SELECT BOLETO_IMPRESSO FROM NIMBO_FIN.TITULO_RECEBER_BOLETO WHERE "
                                      "SEQUENCIAL_TITULO_RECEBER = :C",
                                      {{"C", Value(chave("BOL-341"))}});
    // The type is asserted before blob() is read, so a NULL or a value of another type stops the
    // test here.
    ASSERT_EQ(pdf.type(), dbserver::ValueType::Blob);
    const auto& bytes = pdf.blob().bytes;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), kPdf);
    // One file is opened for the two rounds of download, under a fixed name that differs from the
    // name kept in the table.
    ASSERT_EQ(aberturas.abertos.size(), 1);
    EXPECT_TRUE(aberturas.abertos[0].endsWith(u"/BRENTOVAPlugBoleto.pdf"_s))
        << aberturas.abertos[0].toStdString();
}

// The updated value of an overdue title goes to the service and the stored slip holds what was
// sent: BOL-237, 12.380,00 due ten days ago, with a fine of 2% and 6,19 a day, at the base date
// 18/12/2026 thirteen days later: 12.380,00 + 247,60 + 80,47 = 12.708,07.
TEST_F(PlugBoleto, TheStoredSlipHoldsTheUpdatedValueSent)
{
    // This account does not register its slips in the demo data; without the change the dialog
    // would take the local road and the server would receive nothing.
    session->execute(
        "UPDATE NIMBO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE NOME = 'BRADESCO COBRANÇA "
        "REGISTRADA'");
    servidor.responde("POST", "/api/v1/boletos/lote", {200, sucesso("v2")});
    servidor.responde("GET", "/api/v1/boletos", {200, consultado("v2")});
    servidor.responde("POST", "/api/v1/boletos/impressao/lote", {200, R"({"_dados":{"protocolo":"P-2"}})"});
    servidor.responde("GET", "/api/v1/boletos/impressao/lote/P-2", {200, kPdf, "application/pdf"});
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    d->setSequencialTitulo(chave("BOL-237"));
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->SetText(u"valor atualizado"_s);
    // The option must be chosen before the date is typed: choosing it proposes a base date of its
    // own, which would replace the 18/12/2026 set on the next line.
    d->rdgValorDocumento->SetItemIndex(2);
    d->edtDataBase->SetDate(QDate(2026, 12, 18));
    d->B_Visualiza->Click();
    d->Free();
    // Request 0 is read just below, so the list must not be empty.
    ASSERT_FALSE(servidor.pedidos().isEmpty());
    // The service receives the value as text with a thousands separator, while the stored column
    // is a number that the session prints as 12708,07. Both must be the same amount.
    EXPECT_EQ(QJsonDocument::fromJson(servidor.pedidos()[0].corpo)
                  .array()
                  .at(0)
                  .toObject()
                  .value(u"TituloValor"_s)
                  .toString(),
              u"12.708,07"_s);
    EXPECT_EQ(guardados("BOL-237"), 1);
    EXPECT_EQ(dbserver::toText(session->scalar("SELECT VALOR_BOLETO FROM NIMBO_FIN.TITULO_RECEBER_BOLETO "
                                               "WHERE SEQUENCIAL_TITULO_RECEBER = :C",
                                               {{"C", Value(chave("BOL-237"))}}),
                               session->nls()),
              "12708,07");
}

// A registration refused (400, 403) or a slip the service does not know ends with its message:
// nothing more is asked of the service, nothing stored nor opened.
TEST_F(PlugBoleto, ARefusedOrUnknownSlipEndsTheDialogsActionWithItsMessage)
{
    // The boxes are listed in the order they appear. A 400 shows two, the service's body as an
    // error and then the warning; a 403 only the warning. In the last case the registration
    // succeeds, so the count is two requests, the second being the query that finds no slip.
    const struct
    {
        RespostaHttp inclusao;
        bool consulta; // the service answers the query with no slip
        QStringList caixas;
        int pedidos;
    } casos[] = {
        {{400, R"({"_mensagem":"CedenteContaNumero obrigatório"})"},
         false,
         {uR"({"_mensagem":"CedenteContaNumero obrigatório"})"_s,
          u" Boleto 00001234 não Gerado, Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou "
          u"Cedente Convenio Número. Campos Obrigatórios."_s},
         1},
        {{403, "{}"},
         false,
         {u" Boleto 00001234 não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. "_s},
         1},
        {{200, sucesso("q1")}, true, {u"Não foi possível solicitar os Boletos"_s}, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inclusao.status);
        // A server for each case, so the request count starts at zero and no answer is left from
        // the case before. The configuration has to be pointed at it each time.
        testsupport::ServidorHttp s;
        TConfiguracaoPlugBoleto cfg = ConfiguracaoPlugBoleto();
        cfg.EnderecoApi = s.base();
        cfg.EnderecoDownload = s.base() + u"/"_s;
        DefineConfiguracaoPlugBoleto(cfg);
        // Each case must start from an unregistered title, because a refusal is passed over when
        // the title already has an id.
        session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = NULL WHERE "
                         "NUMERO_TITULO = 'BOL-341'");
        numeroBanco("BOL-341", "00001234");
        s.responde("POST", "/api/v1/boletos/lote", c.inclusao);
        // Only the case that gets past the registration reaches the query; in the others a request
        // here would show in the count.
        if (c.consulta) s.responde("GET", "/api/v1/boletos", {200, R"({"_dados":[]})"});
        auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
        d->setSequencialTitulo(chave("BOL-341"));
        d->habilitaOpcaoValorDocumento(false);
        d->mmJustificativa->SetText(u"segunda via"_s);
        // The script is filled before the click, since the boxes come up during it. Only the first
        // box of the 400 case is an error, the others are warnings.
        for (int i = 0; i < c.caixas.size(); ++i)
            Script.Expect(c.inclusao.status == 400 && i == 0 ? mtError : mtWarning, c.caixas[i]);
        // EAbort is the exception that ends an action without a message of its own: what the user
        // had to read was in the boxes.
        EXPECT_THROW(d->B_Visualiza->Click(), EAbort);
        Script.Verify();
        d->Free();
        EXPECT_EQ(s.pedidos().size(), c.pedidos);
        EXPECT_EQ(guardados("BOL-341"), 0);
        EXPECT_TRUE(aberturas.abertos.isEmpty());
    }
}

// An unconfigured service refuses the registration road before anything is drawn or sent.
TEST_F(PlugBoleto, AnUnconfiguredServiceIsRefusedBeforeTheNossoNumeroIsDrawn)
{
    // A configuration with nothing filled in. The expected message lists the five missing settings
    // together, not just the first one found.
    DefineConfiguracaoPlugBoleto(TConfiguracaoPlugBoleto{});
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    d->setSequencialTitulo(chave("BOL-341"));
    d->habilitaOpcaoValorDocumento(false);
    d->mmJustificativa->SetText(u"segunda via"_s);
    Script.ExpectContaining(mtError, u"não está configurado: falta(m) EnderecoApi, EnderecoDownload, "
                                     u"CnpjSoftwareHouse, TokenSoftwareHouse, CnpjCedente"_s);
    EXPECT_THROW(d->B_Visualiza->Click(), EAbort);
    Script.Verify();
    d->Free();
    // A bank number drawn and then not used would leave the title changed. The column still being
    // NULL shows that the configuration is checked first.
    EXPECT_EQ(campo("NUMERO_TITULO_BANCO", "BOL-341"), "<null>");
}

// The service's refusals of an inclusion: 400 and 403 are boxes and the slip stays unregistered;
// any other error status, an HTML page, a truncated answer and a slow one are refusals with a
// message that never shows the token.
TEST_F(PlugBoleto, RefusedAndBrokenInclusionAnswersRegisterNothing)
{
    // The registration is called directly here, without the dialog that would draw the number, and
    // the refusal messages quote it.
    numeroBanco("BOL-341", "00001234");
    // Each case fills either caixa or erro, not both, and that decides below whether a silent
    // EAbort or an exception with text is expected.
    const struct
    {
        RespostaHttp resposta;
        QString caixa; // the warning shown, or empty
        QString erro;  // a part of the exception's text, or empty
    } casos[] = {
        {{400, R"({"_mensagem":"CedenteContaNumero obrigatório"})"},
         u" Boleto 00001234 não Gerado, Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou "
         u"Cedente Convenio Número. Campos Obrigatórios."_s,
         {}},
        {{403, R"({"_mensagem":"proibido"})"},
         u" Boleto 00001234 não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. "_s,
         {}},
        {{500, "<html><body>Internal Server Error</body></html>", "text/html"}, {}, u"(HTTP 500)"_s},
        {{200, "<html><body>Manutenção</body></html>", "text/html"}, {}, u"resposta inválida"_s},
        {{200, R"({"_dados":{"_sucesso":[{"idintegr)"}, {}, u"resposta inválida"_s},
        {{200, ""}, {}, u"(resposta vazia)"_s},
        {{200, R"({"_status":"ok"})"}, {}, u"_dados"_s},
        {{200, sucesso("tarde"), "application/json", 4000}, {}, u"não respondeu em 2 segundos"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta.corpo.toStdString());
        // Lives for one pass of the loop. After the loop the configuration still holds the address
        // of the last one, which is why it is set again to the fixture's server before the checks
        // that follow.
        testsupport::ServidorHttp s;
        TConfiguracaoPlugBoleto cfg = ConfiguracaoPlugBoleto();
        cfg.EnderecoApi = s.base();
        // Only the delayed answer, 4000 against a limit of 2 seconds, gets the short limit. The
        // others keep 20 seconds, so a busy machine does not turn them into timeouts.
        cfg.TempoLimiteSegundos = c.resposta.atraso > 0 ? 2 : 20;
        DefineConfiguracaoPlugBoleto(cfg);
        s.responde("POST", "/api/v1/boletos/lote", c.resposta);
        Conjunto cj = conjunto({"BOL-341"});
        // A 400 first shows the service's body as it came; the box in caixa follows it.
        if (c.resposta.status == 400) Script.Expect(mtError, QString::fromUtf8(c.resposta.corpo));
        if (!c.caixa.isEmpty()) Script.Expect(mtWarning, c.caixa);
        if (c.erro.isEmpty()) {
            // the refusal shown ends the operation
            EXPECT_THROW(incluirBoletosPlugBoleto(*cj.boletos, *cj.observacao), EAbort);
        } else {
            // Caught by hand because the text is examined: it must hold the expected part and must
            // not hold the token.
            try {
                incluirBoletosPlugBoleto(*cj.boletos, *cj.observacao);
                ADD_FAILURE() << "no refusal";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().contains(c.erro)) << e.Message().toStdString();
                EXPECT_FALSE(e.Message().contains(kToken));
            }
        }
        Script.Verify();
        // Whatever the answer was, the title must stay without an id, so that it can be registered
        // later.
        EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-341"), "<null>");
    }
    // refused inside a 200 answer, with an empty _sucesso: the reason is shown and the action ends
    servidor.responde(
        "POST", "/api/v1/boletos/lote",
        {200,
         R"({"_dados":{"_sucesso":[],"_falha":[{"_erro":{"erros":{"TituloValor":"obrigat\u00f3rio"}}}]}})"});
    TConfiguracaoPlugBoleto cfg = ConfiguracaoPlugBoleto();
    cfg.EnderecoApi = servidor.base();
    DefineConfiguracaoPlugBoleto(cfg);
    Conjunto cj = conjunto({"BOL-341"});
    Script.Expect(mtError, uR"(Ocorreu um erro:"TituloValor":"obrigatório")"_s);
    EXPECT_THROW(incluirBoletosPlugBoleto(*cj.boletos, *cj.observacao), EAbort);
    Script.Verify();
    EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-341"), "<null>");
    // a title registered before: the repeat's refusal is passed over and its slip stays
    session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = 'antes' WHERE "
                     "NUMERO_TITULO = 'BOL-341'");
    // Opened after the UPDATE so that its row carries the earlier id.
    Conjunto de_novo = conjunto({"BOL-341"});
    // The server gives the same refusal as before, yet neither a box nor an exception is expected,
    // and the id from before is not erased.
    incluirBoletosPlugBoleto(*de_novo.boletos, *de_novo.observacao);
    EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-341"), "antes");
}

// Three slips in one data set, the second refused by the service inside a 200 answer: three
// requests of one slip each, in row order; the first and third are registered and stored, and in
// batch mode the refusal's text is raised once the others went through.
TEST_F(PlugBoleto, ABatchOfThreeWhoseSecondFailsRegistersAndStoresTheOtherTwo)
{
    // Three different numbers, so that each request body can be traced to its title.
    numeroBanco("BOL-237", "111");
    numeroBanco("BOL-341", "222");
    numeroBanco("BOL-756", "333");
    // Answers given for the same path are served in the order they were added, so the second one,
    // the refusal, falls to the second row, BOL-341.
    servidor.responde("POST", "/api/v1/boletos/lote", {200, sucesso("id-1")});
    servidor.responde(
        "POST", "/api/v1/boletos/lote",
        {200, R"({"_dados":{"_sucesso":[],"_falha":[{"_erro":{"erros":{"SacadoCEP":"inv\u00e1lido"}}}]}})"});
    servidor.responde("POST", "/api/v1/boletos/lote", {200, sucesso("id-3")});
    Conjunto c = conjunto({"BOL-237", "BOL-341", "BOL-756"});
    try {
        // The last argument turns on batch mode: a refusal does not stop the loop and no box is
        // shown. The text is kept and raised after the last row.
        incluirBoletosPlugBoleto(*c.boletos, *c.observacao, true);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), uR"(Ocorreu um erro:"SacadoCEP":"inválido")"_s);
    }
    ASSERT_EQ(servidor.pedidos().size(), 3);
    const char* nossos[] = {"111", "222", "333"};
    // The numbers in the bodies prove two things at once: one slip per request, and the order of
    // the rows.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(objetoDe(servidor.pedidos()[i].corpo)->getString(u"TituloNossoNumero"_s),
                  QString::fromLatin1(nossos[i]));
    EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-237"), "id-1");
    // The refused title gets no id, so the second half of the test has no slip to store for it.
    EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-341"), "<null>");
    EXPECT_EQ(campo("ID_INTEGRACAO_PLUGBOLETO", "BOL-756"), "id-3");
    // BOL-237's account does not register: its remittance type is stored as it is
    EXPECT_EQ(campo("TIPO_REMESSA", "BOL-237"), "<null>");

    // Two query answers, one for each registered slip in order; the single print answer and the
    // single PDF serve both.
    servidor.responde("GET", "/api/v1/boletos", {200, consultado("id-1")});
    servidor.responde("GET", "/api/v1/boletos", {200, consultado("id-3")});
    servidor.responde("POST", "/api/v1/boletos/impressao/lote", {200, R"({"_dados":{"protocolo":"9"}})"});
    servidor.responde("GET", "/api/v1/boletos/impressao/lote/9", {200, kPdf, "application/pdf"});
    // The query was opened before the registration and its rows hold no ids yet, so it is read
    // again.
    c.solicita->Close();
    c.solicita->Open();
    // The cursor is left on the last row on purpose: both slips must be stored, so the routine has
    // to go through the rows from the first, whatever row it is given.
    c.solicita->Last();
    consultarImprimirBoletosPlugBoleto(*c.solicita, u"FINANCEIRO"_s, u"TITULOS_RECEBER"_s, u"lote de três"_s);
    EXPECT_EQ(guardados("BOL-237"), 1);
    EXPECT_EQ(guardados("BOL-341"), 0);
    EXPECT_EQ(guardados("BOL-756"), 1);
}

// A slip the service failed: the print answer says "FALHA", the slip's reason is asked for and
// shown, nothing is stored and the operation ends; a query with no slip stores nothing either.
TEST_F(PlugBoleto, AFailedSlipShowsItsReasonAndAnEmptyQueryStoresNothing)
{
    // The id is planted directly, which puts the title in the state after a registration and lets
    // the test begin at the query.
    session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = 'f1' WHERE "
                     "NUMERO_TITULO = 'BOL-341'");
    // The slip looks healthy at the first query, "SALVO", and only the print answer reports the
    // failure. The second query answer, with the reason, is for the question asked after that.
    servidor.responde("GET", "/api/v1/boletos", {200, consultado("f1", "SALVO")});
    servidor.responde("GET", "/api/v1/boletos", {200, consultado("f1", "FALHA", "CEP do sacado inválido")});
    servidor.responde("POST", "/api/v1/boletos/impressao/lote", {200, R"({"_dados":{"_status":"FALHA"}})"});
    Conjunto c = conjunto({"BOL-341"});
    // The order counts: first the general warning, then the reason given by the service.
    Script.Expect(mtWarning,
                  u"Atenção! Boleto em situação de Falha, por favor, verifique os dados do título."_s);
    Script.Expect(mtError, u"CEP do sacado inválido"_s);
    EXPECT_THROW(
        consultarImprimirBoletosPlugBoleto(*c.solicita, u"FINANCEIRO"_s, u"TITULOS_RECEBER"_s, u"x"_s),
        EAbort);
    Script.Verify();
    // The question for the reason writes the parameter as idIntegracao, while the ordinary query
    // of the dialog writes IdIntegracao. The comparison is exact, so the two must not be mixed.
    EXPECT_EQ(servidor.pedidos().back().caminho, "/api/v1/boletos?idIntegracao=f1");
    EXPECT_EQ(guardados("BOL-341"), 0);

    // A second server, since the first still has slips among its answers for this path.
    testsupport::ServidorHttp vazio;
    TConfiguracaoPlugBoleto cfg = ConfiguracaoPlugBoleto();
    cfg.EnderecoApi = vazio.base();
    DefineConfiguracaoPlugBoleto(cfg);
    vazio.responde("GET", "/api/v1/boletos", {200, R"({"_dados":[]})"});
    c.solicita->First();
    Script.Expect(mtWarning, u"Não foi possível solicitar os Boletos"_s);
    EXPECT_THROW(
        consultarImprimirBoletosPlugBoleto(*c.solicita, u"FINANCEIRO"_s, u"TITULOS_RECEBER"_s, u"x"_s),
        EAbort);
    Script.Verify();
    // One request alone: with no slip in the answer, no print is asked for.
    EXPECT_EQ(vazio.pedidos().size(), 1);
    EXPECT_EQ(guardados("BOL-341"), 0);
}

// A download that is no PDF is refused, and nothing is stored.
TEST_F(PlugBoleto, ADownloadThatIsNoPdfIsRefused)
{
    session->execute("UPDATE NIMBO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = 'a1' WHERE "
                     "NUMERO_TITULO = 'BOL-341'");
    servidor.responde("GET", "/api/v1/boletos", {200, consultado("a1")});
    servidor.responde("POST", "/api/v1/boletos/impressao/lote", {200, R"({"_dados":{"protocolo":"5"}})"});
    // The status is 200 and the answer is a job still being processed, so the refusal has to come
    // from what was received and not from the HTTP code.
    servidor.responde("GET", "/api/v1/boletos/impressao/lote/5", {200, R"({"_status":"processando"})"});
    Conjunto c = conjunto({"BOL-341"});
    try {
        consultarImprimirBoletosPlugBoleto(*c.solicita, u"FINANCEIRO"_s, u"TITULOS_RECEBER"_s, u"x"_s);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        // Only a part of the message is compared; the refusal is an exception with text here, not
        // a box followed by EAbort.
        EXPECT_TRUE(e.Message().contains(u"não devolveu um PDF"_s)) << e.Message().toStdString();
    }
    EXPECT_EQ(guardados("BOL-341"), 0);
}

// The road by the title's account: one without a registering remittance type goes the local
// producer's way and the service hears nothing; the justification needs ten characters, line
// breaks counted; a second view opens the slip made by the first.
TEST_F(PlugBoleto, TheDialogChoosesTheLocalRoadForOtherAccounts)
{
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    d->setSequencialTitulo(chave("BOL-237"));
    d->habilitaOpcaoValorDocumento(false);
    // The dialog is not shown in the tests, so the handler that prepares it on showing is called
    // by hand before the state of B_Envia is looked at.
    d->FormShow(d);
    EXPECT_TRUE(d->B_Envia->Enabled()); // the demo's company e-mails its slips
    // Nine characters, one short of the minimum.
    d->mmJustificativa->SetText(u"123456789"_s);
    Script.Expect(
        mtWarning,
        u"ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique."_s);
    EXPECT_THROW(d->B_Visualiza->Click(), EAbort);
    Script.Verify();
    // Nine digits and a line break: it passes only because the break counts as the tenth
    // character.
    d->mmJustificativa->SetText(u"12345\n7890"_s);
    d->B_Visualiza->Click();
    EXPECT_TRUE(d->getNovoBoletoGerado());
    // Same dialog, second click: the slip already exists, so it is opened again and not made
    // again. Hence one stored slip but two openings at the end.
    d->B_Visualiza->Click();
    d->Free();
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(guardados("BOL-237"), 1);
    EXPECT_EQ(aberturas.abertos.size(), 2);
}

// "&Envia" makes the slip on the local road and queues its e-mail, asking for a base date and a
// justification of ten characters; once made, the slip is sent again without either.
TEST_F(PlugBoleto, SendingMakesTheSlipAndQueuesItsEmail)
{
    session->execute("UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = 103 WHERE CODIGO_CLIENTE = 9103");
    // Counts the notifications queued for receivable titles. It is a lambda because it is needed
    // before and after the sendings.
    const auto notificacoes = [this] {
        return int(
            session
                ->scalar("SELECT COUNT(*) FROM NIMBO.NOTIFICACAO WHERE TABELA = 'NIMBO_FIN.TITULO_RECEBER'")
                .toDouble());
    };
    // The starting count is subtracted at the end, so notifications already in the demo data do
    // not matter.
    const int antes = notificacoes();
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    d->setSequencialTitulo(chave("BOL-237"));
    d->habilitaOpcaoValorDocumento(false);
    d->FormShow(d);
    d->mmJustificativa->SetText(u"curta"_s);
    // The wording is not the same as the one B_Visualiza shows for the same rule, and the script
    // needs the exact text of this button.
    Script.Expect(
        mtWarning,
        u"ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor verifique."_s);
    EXPECT_THROW(d->B_Envia->Click(), EAbort);
    d->mmJustificativa->SetText(u"envio ao cliente"_s);
    Script.Expect(mtInformation, u"Notificação de Envio de E-mail gerado com sucesso!"_s);
    d->B_Envia->Click();
    EXPECT_TRUE(d->getNovoBoletoGerado());
    // Emptied on purpose: the second sending must go through without a justification, since the
    // slip was made by the first.
    d->mmJustificativa->Clear();
    Script.Expect(mtInformation, u"Notificação de Envio de E-mail gerado com sucesso!"_s);
    d->B_Envia->Click();
    // Checked once for all three boxes: the refusal and the two confirmations.
    Script.Verify();
    d->Free();
    // Two sendings, one slip: the second reuses the stored one.
    EXPECT_EQ(guardados("BOL-237"), 1);
    EXPECT_EQ(notificacoes(), antes + 2); // one for each sending
    // each with the slip made by the first as its attachment
    EXPECT_EQ(
        dbserver::toText(
            session->scalar(
                "SELECT COUNT(*) || '/' || COUNT(DISTINCT A.NOME_ARQUIVO) FROM NIMBO.NOTIFICACAO_ANEXO A, "
                "NIMBO.NOTIFICACAO N WHERE N.ID_NOTIFICACAO = A.ID_NOTIFICACAO "
                "AND N.TABELA = 'NIMBO_FIN.TITULO_RECEBER'"),
            session->nls()),
        std::to_string(2) + "/1");
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// With the abatement printed as the slip's discount the base date is read-only and the value
// fixed: view asks for neither date nor justification. A company that does not e-mail its slips
// has no "&Envia".
TEST_F(PlugBoleto, AFixedValueOptionAsksForNoDateNorJustification)
{
    // Must be changed before the dialog is prepared, because FormShow settles whether B_Envia is
    // available.
    session->execute("UPDATE NIMBO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = NULL");
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    d->setSequencialTitulo(chave("BOL-237"));
    // With true the value options are closed to the user; the other tests that call this pass
    // false.
    d->habilitaOpcaoValorDocumento(true);
    d->FormShow(d);
    EXPECT_FALSE(d->B_Envia->Enabled());
    EXPECT_FALSE(d->B_Envia->Visible());
    // Read-only is not enough for the keyboard user, so the field also leaves the tab order and
    // takes the colour of the form's face.
    EXPECT_TRUE(d->edtDataBase->ReadOnly());
    EXPECT_FALSE(d->edtDataBase->TabStop());
    EXPECT_EQ(d->edtDataBase->Color(), QColor(clBtnFace));
    EXPECT_FALSE(d->rdgValorDocumento->Enabled());
    // No justification was typed and no box is expected, so the click passes only if neither is
    // asked for.
    d->B_Imprime->Click();
    EXPECT_TRUE(d->getNovoBoletoGerado());
    d->Free();
    EXPECT_EQ(guardados("BOL-237"), 1);
}

// Value option 2: the base date may not lie before the original due date, or before today when
// that date has passed.
TEST_F(PlugBoleto, TheUpdatedValueNeedsABaseDateOnOrAfterTheDueDate)
{
    // Each date is one day short of its limit. BOL-341 is due on 09/01/2027, so 08/01 breaks the
    // due date rule. BOL-237 was due on 05/12/2026 and today is 15/12/2026, so 14/12 lies after
    // the due date but before today and gets the other message.
    const struct
    {
        const char* titulo;
        QDate base;
        QString recusa;
    } casos[] = {
        {"BOL-341", QDate(2027, 1, 8), u"A Data Base não pode ser menor que a data de vencimento!"_s},
        {"BOL-237", QDate(2026, 12, 14), u"A Data Base não pode ser menor que a data corrente!"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
        d->setSequencialTitulo(chave(c.titulo));
        d->habilitaOpcaoValorDocumento(false);
        d->mmJustificativa->SetText(u"valor atualizado"_s);
        d->rdgValorDocumento->SetItemIndex(2);
        // the option proposes the original due date, or today once it has passed
        EXPECT_EQ(d->edtDataBase->Date(),
                  std::string(c.titulo) == "BOL-341" ? QDate(2027, 1, 9) : QDate(2026, 12, 15));
        // Typed after the option was chosen, because choosing it puts the proposed date in this
        // field.
        d->edtDataBase->SetDate(c.base);
        Script.Expect(mtInformation, c.recusa);
        EXPECT_THROW(d->B_Visualiza->Click(), EAbort);
        Script.Verify();
        d->Free();
        // The refusal comes before the slip is made on either road: nothing stored, nothing sent.
        EXPECT_EQ(guardados(c.titulo), 0);
        EXPECT_TRUE(servidor.pedidos().isEmpty());
    }
}

// The registration data set: a title related to two invoices of one order is two rows; option 2
// moves the due date to the base date; the bank 756 sends instalment 001.
TEST_F(PlugBoleto, TheRegistrationDataSetHasARowPerInvoiceOfTheTitle)
{
    // Adds invoice 58813 to the order and ties it to BOL-237, which already has 58812. Both
    // statements are INSERT ... SELECT: if the order were not found they would insert nothing
    // without an error, and only the expected list of invoices below would tell.
    session->executeScript(R"(
INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, DATA_EMISSAO, VALOR_TOTAL, SEQUENCIAL_PEDIDO)
  SELECT NIMBO_MAT.SQ_NOTA_SAIDA.NEXTVAL, 1, 58813, '1', TRUNC(SYSDATE) - 40, 100, SEQUENCIAL_PEDIDO
    FROM NIMBO_VEN.PEDIDO WHERE NUMERO_PEDIDO = 31877;
INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO)
  SELECT T.SEQUENCIAL_TITULO_RECEBER, N.SEQUENCIAL_NOTA_SAIDA, N.SEQUENCIAL_PEDIDO
    FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_MAT.NOTA_SAIDA N
   WHERE T.NUMERO_TITULO = 'BOL-237' AND N.NOTA_SAIDA = 58813;
)");
    Conjunto c = conjunto({"BOL-237"});
    QStringList notas;
    for (c.boletos->First(); !c.boletos->Eof(); c.boletos->Next())
        notas << c.boletos->FieldByName(u"NOTA_SAIDA"_s).AsString();
    EXPECT_EQ(notas, (QStringList{u"58812"_s, u"58813"_s}));

    // The same title under two options: with 2 the due date becomes the base date set in
    // conjunto(), 20/01/2027; with 0 it keeps its own, 14/01/2027.
    Conjunto a = conjunto({"BOL-756"}, 2);
    EXPECT_EQ(a.boletos->FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime().date(), QDate(2027, 1, 20));
    EXPECT_EQ(a.boletos->FieldByName(u"PARCELA"_s).AsString(), u"001"_s);
    Conjunto z = conjunto({"BOL-756"}, 0);
    EXPECT_EQ(z.boletos->FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime().date(), QDate(2027, 1, 14));

    // what the service receives of them: BOL-756 of Mercearia Rio Verde, issued today 15/12/2026,
    // due on 14/01/2027 (the base date 20/01/2027 under option 2), 5% off until 04/01/2027; the
    // bank's payment place and observation with their accents as the mapping sends them
    const Campos proprios = {
        {u"TituloLocalPagamento"_s, u"PAGAVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"_s},
        {u"CedenteContaNumero"_s, u"130012"_s},
        {u"CedenteContaNumeroDV"_s, u"4"_s},
        {u"CedenteConvenioNumero"_s, u"9005"_s},
        {u"CedenteContaCodigoBanco"_s, u"756"_s},
        {u"SacadoCPFCNPJ"_s, u"44555666000173"_s},
        {u"SacadoEnderecoBairro"_s, u"CENTRO"_s},
        {u"SacadoEnderecoCep"_s, u"75905000"_s},
        {u"SacadoEnderecoCidade"_s, u"RIO VERDE"_s},
        {u"SacadoEnderecoComplemento"_s, u"75905000 RIO VERDE GO"_s},
        {u"SacadoEnderecoLogradouro"_s, u"RUA AUGUSTA, 310"_s},
        {u"SacadoEnderecoPais"_s, u"Brasil"_s},
        {u"SacadoEnderecoUf"_s, u"GO"_s},
        {u"SacadoNome"_s, u"MERCEARIA RIO VERDE LTDA"_s},
        {u"TituloDataEmissao"_s, u"15/12/2026"_s},
        {u"TituloDataVencimento"_s, u"14/01/2027"_s},
        {u"TituloNumeroDocumento"_s, u"BOL-756"_s},
        {u"TituloValor"_s, u"1.999,99"_s},
        {u"TituloAceite"_s, u"N"_s},
        {u"TituloDataDesconto"_s, u"04/01/2027"_s},
        {u"TituloValorDescontoTaxa"_s, u"5"_s},
        {u"TituloValorMultaTaxa"_s, u"2"_s},
        {u"TituloMensagem01"_s, u"Apos o vencimento cobrar multa e juros de mora."_s},
    };
    z.boletos->First();
    QString json;
    ASSERT_TRUE(montarJsonBoletos(*z.boletos, ListaMapeamentoBoleto(), json, *z.observacao));
    // No bank number was given to BOL-756 in this test, so TituloNossoNumero is not among the
    // filled fields and is expected empty.
    confereCorpo(json.toUtf8(), camposBoleto(proprios));
    a.boletos->First();
    ASSERT_TRUE(montarJsonBoletos(*a.boletos, ListaMapeamentoBoleto(), json, *a.observacao));
    // Under option 2 only the due date moves. The issue date and the last day of the discount stay
    // as they were, even though the discount ends before the base date.
    const QJsonObject opcao2 = QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject();
    EXPECT_EQ(opcao2.value(u"TituloDataVencimento"_s).toString(), u"20/01/2027"_s);
    EXPECT_EQ(opcao2.value(u"TituloDataEmissao"_s).toString(), u"15/12/2026"_s);
    EXPECT_EQ(opcao2.value(u"TituloDataDesconto"_s).toString(), u"04/01/2027"_s);
}

// In batch mode a refusal of the registration road is the title's inconsistency, not a box.
TEST_F(PlugBoleto, InBatchModeARefusalIsRecordedForTheTitle)
{
    // Stands in for the screen that prints a list of slips. It records the choice passed back and
    // the refusals; the other calls of the interface are accepted and ignored.
    struct Lista : TImpressaoBoletoLista
    {
        QStringList inconsistencias;
        QString vista;
        void GravaEscolhasBoleto(const QString& v, const QDate&, const QString&, int) override { vista = v; }
        QVariant DataVencimentoOriginalBoleto() override { return {}; }
        void InsereInconsistencia(double, const QString& msg) override { inconsistencias << msg; }
        void DefineMostrouTelaImpressaoBoleto(bool) override {}
        void DefineErroHomologacao(bool) override {}
        void ReabreBoletosTitulo() override {}
    } lista;
    numeroBanco("BOL-341", "00001234");
    servidor.responde("POST", "/api/v1/boletos/lote", {403, "{}"});
    auto* d = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    // The dialog keeps a plain pointer, so the list must outlive it: it is a local of the test and
    // the dialog is freed before the test ends.
    d->Lista = &lista;
    d->ImpressaoBoletoPelaTelaTituloReceber = true;
    d->setSequencialTitulo(chave("BOL-341"));
    d->HabilitaDesabilitaComponentes(false);
    // No EAbort is expected, unlike the same 403 outside batch mode: an exception leaving the
    // click would fail the test and, in a batch, would stop the titles that follow.
    d->B_Imprime->Click();
    d->Free();
    // "I" is the choice reported for the print button.
    EXPECT_EQ(lista.vista, u"I"_s);
    EXPECT_EQ(
        lista.inconsistencias,
        QStringList{
            u" Boleto 00001234 não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. "_s});
}

} // namespace

#include "test_plugboleto.moc"
