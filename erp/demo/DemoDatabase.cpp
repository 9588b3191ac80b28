#include "erp/demo/DemoDatabase.h"

#include "erp/demo/DemoAcertoViagem.h"
#include "erp/demo/DemoAdiantamentos.h"
#include "erp/demo/DemoBancos.h"
#include "erp/demo/DemoBoletos.h"
#include "erp/demo/DemoDevolucoes.h"
#include "erp/demo/DemoFretes.h"
#include "erp/demo/DemoLiquidacao.h"
#include "erp/demo/DemoModalidades.h"
#include "erp/demo/DemoNotificacoes.h"
#include "erp/demo/DemoPagar.h"
#include "erp/demo/DemoPagarDetalhe.h"
#include "erp/demo/DemoReceber.h"
#include "erp/demo/DemoReceitasViagem.h"
#include "erp/demo/DemoRecibos.h"
#include "erp/demo/DemoReplicacao.h"
#include "erp/demo/DemoTrips.h"

#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace erp::demo {

using dbserver::Binds;
using dbserver::Blob;
using dbserver::Session;
using dbserver::SessionOptions;
using dbserver::Value;

namespace {

struct Rgb
{
    std::uint8_t r, g, b;
};

void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// A small 24-bit Windows bitmap, the picture format the company logo is kept in: a blue range of
// hills over a band of the company's colour.
Blob logoBitmap(Rgb band)
{
    const int width = 96, height = 48;
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = std::uint32_t(rowBytes * height);
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    putLe(b, 54 + imageBytes, 4);
    putLe(b, 0, 4);
    putLe(b, 54, 4);
    putLe(b, 40, 4);
    putLe(b, std::uint32_t(width), 4);
    putLe(b, std::uint32_t(height), 4);
    putLe(b, 1, 2);
    putLe(b, 24, 2);
    putLe(b, 0, 4);
    putLe(b, imageBytes, 4);
    putLe(b, 2835, 4);
    putLe(b, 2835, 4);
    putLe(b, 0, 4);
    putLe(b, 0, 4);
    const Rgb white{255, 255, 255}, hill{30, 80, 160};
    for (int y = 0; y < height; ++y) { // bottom row first
        for (int x = 0; x < width; ++x) {
            int peak = x < width / 2 ? x : width - x;
            Rgb c = y < 10 ? band : (y - 10 < peak * 3 / 4 ? hill : white);
            b.push_back(c.b);
            b.push_back(c.g);
            b.push_back(c.r);
        }
        for (int pad = width * 3; pad < rowBytes; ++pad)
            b.push_back(0);
    }
    return Blob{std::move(b)};
}

// The group: the slaughterhouse and its branch, the transport company that runs the fleet (its trips
// are recorded against the carrier of the same CNPJ), and the rendering plant that makes meal and
// tallow.
const char* const kCompanies = R"(
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL,
  ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONE, FAX, EMAIL, RAMO_ATIVIDADE, CODIGO_INDICE, CODIGO_HISTORICO_RECEBIMENTO)
  VALUES (1, 'FRIGORÍFICO SERRA AZUL S.A.', 'SERRA AZUL MATRIZ', 'J', '47382516000101', '104567892',
  'RODOVIA GO-174, KM 12', 'S/N', 'ZONA RURAL', '75905000', 'RIO VERDE', 'GO', '(64) 3621-4400', '(64) 3621-4401',
  'contato@serraazul.com.br', 'FRIG', 1, 101);
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL,
  ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONE, EMAIL, RAMO_ATIVIDADE, CODIGO_INDICE, CODIGO_HISTORICO_RECEBIMENTO)
  VALUES (2, 'FRIGORÍFICO SERRA AZUL S.A. - FILIAL MINEIROS', 'SERRA AZUL MINEIROS', 'J', '47382516000292', '104567906',
  'AVENIDA ANTÔNIO CARLOS PAIVA', '2150', 'DISTRITO INDUSTRIAL', '75830000', 'MINEIROS', 'GO', '(64) 3661-2200',
  'mineiros@serraazul.com.br', 'FRIG', 1, 101);
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL,
  ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONE, EMAIL, RAMO_ATIVIDADE, CODIGO_INDICE, CODIGO_HISTORICO_RECEBIMENTO)
  VALUES (3, 'SERRA AZUL TRANSPORTES LTDA', 'SERRA AZUL LOGÍSTICA', 'J', '58491627000172', '105123480',
  'RODOVIA GO-174, KM 12', 'GALPÃO 3', 'ZONA RURAL', '75905000', 'RIO VERDE', 'GO', '(64) 3621-4450',
  'frota@serraazul.com.br', 'TRAN', 1, 102);
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL,
  ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONE, EMAIL, RAMO_ATIVIDADE, CODIGO_INDICE, CODIGO_HISTORICO_RECEBIMENTO)
  VALUES (4, 'SERRA AZUL GRAXARIA E SEBO LTDA', 'SERRA AZUL FARINHAS', 'J', '69502738000153', '105889912',
  'RODOVIA BR-452, KM 5', 'S/N', 'ZONA RURAL', '75920000', 'SANTA HELENA DE GOIÁS', 'GO', '(64) 3641-1800',
  'graxaria@serraazul.com.br', 'IND', 1, 103);
)";

// NIMBO is the ERP's owner, in every company and denied nothing. The finance clerk works in the
// slaughterhouse and the rendering plant and deletes nothing. The fleet planner works in the
// transport company only: she records and edits trips (programs 8241 and 8242) and only views the
// rest.
const char* const kUsers = R"(
INSERT INTO NIMBO.USUARIO (USUARIO, NOME) VALUES ('MSANTOS', 'Marcos Antônio Santos');
INSERT INTO NIMBO.USUARIO (USUARIO, NOME) VALUES ('JFERREIRA', 'Juliana Ferreira');
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) SELECT 'NIMBO', CODIGO_EMPRESA FROM NIMBO_FIS.EMPRESA;
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('MSANTOS', 1);
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('MSANTOS', 2);
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('MSANTOS', 4);
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('JFERREIRA', 3);
INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('MSANTOS', 0, 0, 0, 1);
INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('JFERREIRA', 0, 1, 1, 1);
INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('JFERREIRA', 8241, 0, 0, 1);
INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('JFERREIRA', 8242, 0, 0, 1);
)";

// Index codes 1, 2 and 3 are the real, the dollar and the euro of the finance schema's index table.
const char* const kConfiguration = R"(
UPDATE NIMBO.CONFIG_NIMBO SET MOEDA_NACIONAL = 1, MOEDA_ESTRANGEIRA1 = 2, MOEDA_ESTRANGEIRA2 = 3,
  CALCULO_MORA = 'METODO_A', CALCULO_MULTA = 'METODO_A', CALCULO_FATURAMENTO = 'METODO_A',
  IMPRIME_RECIBO_PAGAR = 'LAYOUT_B', RECIBO_TITULO_PAGAR = 1, VALIDAR_CNPJ_CPF = 1, PLANO_CONTAS_UNIFICADO = 1,
  UTILIZA_EMPRESA_LOCAL = 0, GERA_DOC_SEQUENCIAL_BANCARIO = 1, GERAR_TITULO_FRETE_CTRC = 0, LIMITE_ITENS_PEDIDO = 99;
)";

void addLogos(Session& s)
{
    const std::pair<int, Rgb> logos[] = {{1, Rgb{200, 30, 40}}, {3, Rgb{240, 160, 20}}};
    for (const auto& [company, colour] : logos) {
        Binds b{{"LOGOTIPO", Value(logoBitmap(colour))}, {"CODIGO_EMPRESA", Value(company)}};
        s.execute("UPDATE NIMBO_FIS.EMPRESA SET LOGOTIPO = :LOGOTIPO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
                  b);
    }
}

// A sequence that would reach a key of its table is made again past the table's last key.
void moveSequencesPastKeys(Session& s)
{
    for (const DemoSequence& d : kDemoSequences) {
        const std::int64_t last = std::int64_t(
            s.scalar(std::string("SELECT NVL(MAX(") + d.key + "), 0) FROM " + d.table).toDouble());
        if (s.nextValue(d.sequence) > last) continue;
        s.execute(std::string("DROP SEQUENCE ") + d.sequence);
        s.execute(std::string("CREATE SEQUENCE ") + d.sequence + " START WITH " + std::to_string(last + 1));
    }
}

} // namespace

void addDemoData(Session& session)
{
    session.executeScript(kCompanies);
    addLogos(session);
    session.executeScript(kUsers);
    session.executeScript(kConfiguration);
    // Thousands of rows: one transaction, as an import would take them.
    session.startTransaction();
    try {
        addDemoTrips(session);
        addDemoReceivables(session);
        addDemoSettlement(session);
        addDemoNotificacoes(session);
        addDemoFreight(session);
        addDemoBanks(session);
        addDemoPaymentLists(session);
        addDemoSlips(session);
        addDemoPayables(session);
        addDemoAdvances(session);
        addDemoPayableDetail(session);
        addDemoReceipts(session);
        addDemoSettlementTrip(session);
        addDemoTripRevenues(session);
        addDemoTripSlips(session);
        addDemoReturns(session);
        addDemoShippedBoxes(session);
        addDemoGroupClientsAndTaxedTotals(session);
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
    moveSequencesPastKeys(session);
}

namespace {

// A shared server's database is built in place: one that already holds the ERP's schema is left as it
// is. PostgreSQL has no file to build under another name, and its schema's DDL commits as it goes.
bool buildDemoOnServer(const std::string& connection, const std::function<double()>& clock)
{
    {
        SessionOptions o;
        o.path = connection;
        o.user = kDemoUsers[0];
        auto session = Session::open(o);
        if (clock) session->setClock(clock);
        if (erp::schema::schemaVersion(*session) > 0) {
            const std::string refusal = erp::schema::schemaRefusal(*session);
            if (!refusal.empty())
                throw dbserver::DatabaseError(0, refusal + " A base de um servidor nunca é apagada aqui.");
            return false;
        }
        erp::packages::registerPackages(*session);
        erp::schema::loadSchema(*session);
        addDemoData(*session);
    }
    for (const char* user : kDemoUsers) {
        SessionOptions o;
        o.path = connection;
        o.user = user;
        auto login = Session::open(o);
    }
    return true;
}

// Whether the demo file at `path` can be opened as it is: the schema loader takes it.
bool demoFileCurrent(const std::string& path)
{
    SessionOptions o;
    o.path = path;
    o.user = kDemoUsers[0];
    auto session = Session::open(o);
    return erp::schema::schemaRefusal(*session).empty();
}

} // namespace

bool buildDemoDatabase(const std::string& path, const std::function<double()>& clock)
{
    if (dbserver::isConnectionString(path)) return buildDemoOnServer(path, clock);
    namespace fs = std::filesystem;
    std::error_code ec;
    auto remove = [&](const std::string& file) {
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", "-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
            fs::remove(file + suffix, ec);
    };
    if (fs::exists(path, ec)) {
        if (demoFileCurrent(path)) return false;
        remove(path);
    }
    const std::string building = path + ".criando";
    auto removeBuilding = [&] { remove(building); };
    removeBuilding();
    try {
        {
            SessionOptions o;
            o.path = building;
            o.user = kDemoUsers[0];
            auto session = Session::open(o);
            if (clock) session->setClock(clock);
            erp::packages::registerPackages(*session);
            erp::schema::loadSchema(*session);
            addDemoData(*session);
        }
        // Logging in once makes each demo user known to the server's dictionary.
        for (const char* user : kDemoUsers) {
            SessionOptions o;
            o.path = building;
            o.user = user;
            auto login = Session::open(o);
        }
        // The last connection's close normally folds the write-ahead log back into the file; should
        // it stay, it moves with the file it belongs to, as the sequences' own file does.
        for (const char* suffix : {"-wal", "-shm", "-sequences", "-sequences-wal", "-sequences-shm"})
            if (fs::exists(building + suffix, ec)) fs::rename(building + suffix, path + suffix);
        fs::rename(building, path);
        fs::remove(building + "-queue", ec); // the line of its writers, none of whom is left
    } catch (...) {
        removeBuilding();
        throw;
    }
    return true;
}

} // namespace erp::demo
