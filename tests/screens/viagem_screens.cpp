// Shows the trip detail on a fresh demo database, for looking at it as a user does under a real X
// server: the pending trip of the session's company with the most expense items, opened from the
// trip list on the tab the mode names: "receitas" (the default), "despesas", "adiantamento" or
// "fechamento"; "fechada" opens the closed trip with the most items on its closing tab.

#include "platform/dbserver/Functions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;

// Chooses a trip by SQL, narrows the real trip list to that trip's date, selects its row and then
// clicks the detail button as a user would. The list stays the main window: hiding it ends the
// event loop and so the program. Two nested timers do the opening, one to click the button and one
// to turn to the wanted tab once the detail is up. The filters must be set before the list is
// refreshed, and the row located before the button is clicked.
int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "viagem_screens", "o detalhe da viagem sobre um banco de demonstração novo",
                      {{"receitas", "na aba das receitas"},
                       {"despesas", "na aba das despesas"},
                       {"adiantamento", "na aba do adiantamento"},
                       {"fechamento", "na aba do fechamento"},
                       {"fechada", "a viagem fechada na aba do fechamento"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("receitas");
    auto session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    const bool fechada = mode == QLatin1String("fechada");
    // The outer join keeps trips whose expense entry has no items, with N = 0, but a trip without
    // an expense entry is left out. Ties go to the lowest id: with 3, 5 and 5 items on trips 40,
    // 52 and 47, trip 47 wins. ROWNUM is tested outside the sorted subquery because Oracle numbers
    // rows before it sorts them. NULL or NOT NULL is joined into the text, as a keyword cannot be
    // a bind value.
    const dbserver::Value id = session->scalar(
        std::string("SELECT ID_VIAGEM_TRANSPORTADORA FROM (SELECT V.ID_VIAGEM_TRANSPORTADORA, "
                    "COUNT(I.SEQUENCIAL_ITEM_LANCAMENTO) N "
                    "FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V, NIMBO_FRO.LANCAMENTO_DESPESA L, "
                    "NIMBO_FRO.ITEM_LANCAMENTO_DESPESA I WHERE L.ID_VIAGEM_TRANSPORTADORA = "
                    "V.ID_VIAGEM_TRANSPORTADORA "
                    "AND I.SEQUENCIAL_CONTROLE(+) = L.SEQUENCIAL_CONTROLE AND V.CODIGO_EMPRESA = 1 AND "
                    "V.DATA_FECHAMENTO_FRETE IS ") +
        (fechada ? "NOT NULL" : "NULL") +
        " GROUP BY V.ID_VIAGEM_TRANSPORTADORA ORDER BY N DESC, 1) WHERE ROWNUM = 1");
    const dbserver::Value dia = session->scalar(
        "SELECT DATA FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
        dbserver::Binds{{"ID", id}});

    ExecutaFechamentoViagem(false);
    // Read after the call above, which has to leave the list form in this global pointer.
    TF_FechamentoViagem* lista = F_FechamentoViagem;
    lista->OnHide = [](QObject*) { QApplication::quit(); };
    // The database value counts days, so it is turned into year, month and day before a QDate can
    // be made from it.
    const dbserver::CivilTime c = dbserver::civilFromDays(dia.days());
    lista->AdrockDateTimeEdit1->SetDate(QDate(c.year, c.month, c.day));
    lista->AdrockDateTimeEdit2->SetDate(QDate(c.year, c.month, c.day));
    // Ticked before b_Novo is clicked, like the two dates, so that the click works with all three.
    lista->CheckBox3->SetChecked(true);
    lista->b_Novo->Click();
    lista->Q_ViagemTransportadora->Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"),
                                          QVariant::fromValue(id.toDouble()));
    // Tab indexes start at 0. Both fechamento and fechada give 3; receitas and any unknown mode
    // give 0.
    const int pagina = mode == QLatin1String("despesas")                ? 1
                       : mode == QLatin1String("adiantamento")          ? 2
                       : mode == QLatin1String("fechamento") || fechada ? 3
                                                                        : 0;
    // The inner timer is armed before the click, because a click that opens the detail modally
    // returns only when it is closed. It then fires inside the detail's own loop, about 600 ms
    // after the start. With lista as context, neither timer fires once the list is destroyed.
    QTimer::singleShot(300, lista, [lista, pagina] {
        QTimer::singleShot(300, lista, [pagina] {
            // If the detail did not open, the pointer may be null and the tab change is skipped.
            if (F_FechamentoViagemDetalhe) F_FechamentoViagemDetalhe->PageControl1->setCurrentIndex(pagina);
        });
        Guard(lista, [lista] { lista->b_detalhe->Click(); });
    });
    QApplication::exec();
    FreeAndNil(F_FechamentoViagem);
    // Removed before F_Erro is freed, because the handler calls into that form.
    Application->OnException = nullptr;
    FreeAndNil(F_PesquisaGlobal5);
    FreeAndNil(F_Erro);
    return 0;
}
