// The export the host calls, loaded from the plug-in as the host loads it: the modal flag, the
// comparison of the server's clock with the workstation's, and the list it opens; on the demo
// database's file, and on the tests' PostgreSQL server under FV_TEST_ENGINE=postgresql
// (test_trips_entrada_postgresql, skipped without one).

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "tests/support/erp/ErpSession.h"
#include "tests/support/vcl/VclTesting.h"

#include <QPointer>

#include <dlfcn.h>

using namespace vcl;
using namespace vcl::testing;

namespace {

using DBSyncFn = int (*)(void*, void*, void*);
using OpenFn = int (*)(void*, int);
using ExitFn = int (*)();
using ErrorFn = const char* (*)();

struct Plugin
{
    DBSyncFn dbSync = nullptr;
    OpenFn open = nullptr;
    ExitFn libExit = nullptr;
    ErrorFn lastError = nullptr;
};

// Loaded once, when the first test has its application, and kept for the program's life.
const Plugin& plugin()
{
    static const Plugin p = [] {
        Plugin r;
        const QByteArray caminho = qgetenv("FV_PLUGIN_PATH");
        void* lib = caminho.isEmpty() ? nullptr : dlopen(caminho.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            ADD_FAILURE() << (caminho.isEmpty() ? "FV_PLUGIN_PATH is not set" : dlerror());
            return r;
        }
        r.dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
        r.open = reinterpret_cast<OpenFn>(dlsym(lib, "Ex_F_FechamentoViagem"));
        r.libExit = reinterpret_cast<ExitFn>(dlsym(lib, "LibExit"));
        r.lastError = reinterpret_cast<ErrorFn>(dlsym(lib, "LibLastError"));
        return r;
    }();
    return p;
}

// 15/12/2026 09:00 on the workstation.
const QDateTime kLocal(QDate(2026, 12, 15), QTime(9, 0));

class Entrada : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // a copy of the demo database, on the file or on the tests' PostgreSQL server
        ASSERT_NO_THROW(db_ = std::make_unique<testsupport::ErpTestDatabase>(
                            testsupport::ErpTestDatabase::Kind::DemoCopy));
        FV_NEEDS_DATABASE(*db_);
        session = db_->open("NIMBO", false);
        Relogios(0);
        session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
        ASSERT_TRUE(plugin().dbSync);
        ASSERT_EQ(plugin().dbSync(nullptr, session.get(), nullptr), 0) << plugin().lastError();
    }
    void TearDown() override
    {
        if (session && plugin().libExit) { // a skipped test never loaded the plug-in
            EXPECT_EQ(plugin().libExit(), 0);
        }
        ScreenTest::TearDown();
        db::SetClock(nullptr);
        session.reset();
        db_.reset();
    }

    // The workstation at kLocal, the server `segundos` ahead of it (behind when negative).
    void Relogios(qint64 segundos)
    {
        const double servidor = db::daysFromDateTime(kLocal.addSecs(segundos));
        session->setClock([servidor] { return servidor; });
        db::SetClock([] { return kLocal; });
    }

    int Abre(int flag) { return plugin().open(nullptr, flag); }

    std::unique_ptr<testsupport::ErpTestDatabase> db_;
    std::unique_ptr<dbserver::Session> session;
};

TEST_F(Entrada, WithTheModalFlagTheClocksMayDifferByThreeHoursAtMost)
{
    const qint64 tres = 3 * 3600;
    struct Caso
    {
        qint64 diferenca;
        bool abre;
    };
    for (const Caso c : {Caso{tres, true}, Caso{tres + 1, false}, Caso{-tres, true}, Caso{-tres - 1, false},
                         Caso{0, true}}) {
        SCOPED_TRACE(c.diferenca);
        Relogios(c.diferenca);
        bool mostrada = false;
        if (c.abre)
            Script.WhenModal(QStringLiteral("F_FechamentoViagem"), [&](TForm& f) {
                mostrada = true;
                EXPECT_EQ(f.Caption(), QStringLiteral("Fechamento de Viagem"));
                Click(Find<TSpeedButton>(&f, QStringLiteral("B_Sair")));
            });
        else
            Script
                .Expect(mtWarning,
                        QStringLiteral("Data/hora do servidor é muito diferente do computador local."))
                .Buttons({mbOK});
        ASSERT_EQ(Abre(1), 0) << plugin().lastError();
        EXPECT_EQ(mostrada, c.abre);
        Script.Verify();
        // freed either way
        EXPECT_FALSE(Screen->FindForm(QStringLiteral("F_FechamentoViagem")));
    }
}

TEST_F(Entrada, WithoutTheFlagTheListOpensModelessWithNoComparison)
{
    Relogios(5 * 3600); // far apart: no warning without the flag
    // only the Boolean's low byte is the flag
    ASSERT_EQ(Abre(0x100), 0) << plugin().lastError();
    QPointer<TForm> lista = Screen->FindForm(QStringLiteral("F_FechamentoViagem"));
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_FALSE(lista->Modal());
    EXPECT_TRUE(Script.Shown().isEmpty());

    // a modal list meanwhile is its own (named apart, as a second instance is) and is freed; the
    // modeless one stays
    Relogios(0);
    Script.WhenModal(QString(), [&](TForm& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Fechamento de Viagem"));
        EXPECT_NE(&f, lista.data());
        Click(Find<TSpeedButton>(&f, QStringLiteral("B_Sair")));
    });
    ASSERT_EQ(Abre(0x101), 0) << plugin().lastError();
    EXPECT_TRUE(lista);
    EXPECT_EQ(Screen->FindForm(QStringLiteral("F_FechamentoViagem")), lista.data());
    EXPECT_EQ(plugin().libExit(), 0);
    EXPECT_FALSE(lista);
}

TEST_F(Entrada, TheListFromThePluginShowsTheCompanysTripsOfTheDayClosedOnesInRed)
{
    // two trips of today (on the workstation's clock), one closed
    const double hoje = dbserver::daysFromCivil(2026, 12, 15, 0, 0, 0);
    std::vector<std::int64_t> ids;
    for (bool fechada : {false, true}) {
        const std::int64_t id = session->nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA");
        ids.push_back(id);
        dbserver::Binds b{{"ID", dbserver::Value(id)},
                          {"DIA", dbserver::Value::date(hoje)},
                          {"FECHADA", fechada ? dbserver::Value::date(hoje) : dbserver::Value()}};
        session->execute(
            "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
            "DATA, SEQUENCIAL_TRANSPORTADORA, VALOR_FRETE, DATA_FECHAMENTO_FRETE) VALUES (:ID, 1, :DIA, 1, "
            "8765.4, :FECHADA)",
            b);
    }
    bool mostrada = false;
    Script.WhenModal(QStringLiteral("F_FechamentoViagem"), [&](TForm& f) {
        mostrada = true;
        auto* v = Find<TcxGridDBTableView>(&f, QStringLiteral("cxGrid1DBTableView1"));
        auto find = [&](std::int64_t id) {
            for (int r = 0; r < v->RowCount(); ++r)
                if (v->RowValue(r, QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).toLongLong() == id) return r;
            return -1;
        };
        EXPECT_GE(find(ids[0]), 0);
        EXPECT_EQ(find(ids[1]), -1); // "Pendentes" only
        Click(Find<TCheckBox>(&f, QStringLiteral("CheckBox3")));
        const int fechada = find(ids[1]);
        ASSERT_GE(fechada, 0);
        if (!v->CurrentRow(fechada)) {
            EXPECT_EQ(v->StyleOf(fechada, 0).FontColor, QColor(Qt::red));
        }
        EXPECT_EQ(v->TextOf(fechada, v->ColumnByField(QStringLiteral("VALOR_FRETE"))->Index()),
                  QStringLiteral("8.765,40"));
        Click(Find<TSpeedButton>(&f, QStringLiteral("B_Sair")));
    });
    ASSERT_EQ(Abre(1), 0) << plugin().lastError();
    EXPECT_TRUE(mostrada);
}

} // namespace
