// Shows the trip detail's dialogs on a fresh demo database, for looking at them as a user does under
// a real X server, over the session company's trip that lost its load (pending, no revenue yet):
// "receitas" (the revenues dialog with the freight documents that belong to no trip), "despesa" (a
// new expense item) or "despesa-altera" (the trip's first expense item, added for the showing).

#include "platform/db/Database.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "src/trips/U_FechamentoViagemDetalheDespesa.h"
#include "src/trips/U_FechamentoViagemDetalheReceitas.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;

// Brings the trip list and its detail to the state the dialogs expect without showing either, then
// runs one dialog from a timer and leaves. The trip is found by its remark, and its date narrows
// the list to that day before the row is located. The detail then shares the list's query as its
// main table, so the dialogs work on the row selected there. The order matters: the extra expense
// item is inserted before the queries open, and the queries are open before the event loop starts
// the timer.
int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "viagem_dialogos_screens",
                      "os diálogos do detalhe da viagem sobre um banco de demonstração novo",
                      {{"receitas", "o diálogo das receitas"},
                       {"despesa", "um item de despesa novo"},
                       {"despesa-altera", "o primeiro item de despesa da viagem"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("receitas");
    auto session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    auto c = session->query("SELECT ID_VIAGEM_TRANSPORTADORA, TO_CHAR(DATA, 'DD/MM/YYYY') "
                            "FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE CODIGO_EMPRESA = 1 "
                            "AND OBSERVACOES = 'Carga cancelada pelo cliente.'");
    // Exit code 1 means that the demo data holds no trip with this remark.
    if (!c->next()) return 1;
    const double viagem = c->value(0).toDouble();
    // The pattern has to mirror the SQL mask DD/MM/YYYY. In Qt, MM is the month and mm the
    // minutes, so the case of the letters counts.
    const QDate dia =
        QDate::fromString(QString::fromStdString(c->value(1).text()), QStringLiteral("dd/MM/yyyy"));
    // INSERT ... SELECT adds one item for each expense entry of the trip, and none if it has no
    // entry. The inner select is compared with =, so it may return one trip at most, or Oracle
    // raises an error.
    if (mode == QLatin1String("despesa-altera"))
        session->execute(
            "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
            "SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, DATA_OCORRENCIA, QUANTIDADE, VALOR_DESPESA, "
            "ID_GRUPO_DESPESA, VALOR_UNITARIO, OBSERVACAO) SELECT "
            "NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA.NEXTVAL, "
            "L.SEQUENCIAL_CONTROLE, 4, 113, L.DATA_LANCAMENTO, NULL, 37.4, 2, 0, 'Praça de Rio Verde, ida e "
            "volta.' "
            "FROM NIMBO_FRO.LANCAMENTO_DESPESA L WHERE L.ID_VIAGEM_TRANSPORTADORA = (SELECT "
            "ID_VIAGEM_TRANSPORTADORA "
            "FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE CODIGO_EMPRESA = 1 AND OBSERVACOES = 'Carga "
            "cancelada pelo "
            "cliente.')");

    // the list and its detail, hidden behind the dialog as they stand when the detail's tab opens it
    Application->CreateForm(F_FechamentoViagem);
    TF_FechamentoViagem& lista = *F_FechamentoViagem;
    // Called directly because the list is never shown here, so its show handler would not run by
    // itself.
    lista.FormShow(&lista);
    // Both ends of the period get the trip's own date, and b_Novo is clicked only after that, so
    // the click sees the narrowed period.
    lista.AdrockDateTimeEdit1->SetDate(dia);
    lista.AdrockDateTimeEdit2->SetDate(dia);
    lista.b_Novo->Click();
    db::TQuery& q = *lista.Q_ViagemTransportadora;
    // Moves the shared query to the trip; what follows edits and reads the current row, so a trip
    // not found ends the program with 1.
    if (!q.Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), viagem)) return 1;
    // main does not create the detail itself; it relies on the form existing by now, after the
    // list has been created and its handlers run.
    TF_FechamentoViagemDetalhe& detalhe = *F_FechamentoViagemDetalhe;
    detalhe.MainTable = &q;
    q.Edit();
    // The key is set before Open, since the query is read with the parameter value it has at that
    // moment.
    detalhe.Q_VerificaLancamento->ParamByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).SetAsFloat(viagem);
    detalhe.Q_VerificaLancamento->Open();
    detalhe.Q_Item_Lancamento_Despesa->Open();
    detalhe.Q_FreteCTRC->Open();

    // Runs once the loop below is going, because a quit issued before exec would have no effect.
    // The reference to detalhe stays valid, as the form is freed only after exec returns.
    QTimer::singleShot(100, [mode, &detalhe] {
        Guard(&detalhe, [mode, &detalhe] {
            // The prefix covers both expense modes; anything else opens the revenues dialog.
            if (mode.startsWith(QLatin1String("despesa"))) {
                TF_FechamentoViagemDetalheDespesa* d = F_FechamentoViagemDetalheDespesa;
                // An instance that already exists is reused; otherwise one is made with the detail
                // as its owner.
                if (!d) d = Create<TF_FechamentoViagemDetalheDespesa>(&detalhe);
                if (mode == QLatin1String("despesa"))
                    d->NovoRegistro(*detalhe.Q_Item_Lancamento_Despesa);
                else
                    d->AlteraRegistro(*detalhe.Q_Item_Lancamento_Despesa);
            } else {
                auto* r = Create<TF_FechamentoViagemDetalheReceitas>(&detalhe);
                r->ShowModal();
                r->Free();
            }
        });
        // Placed after Guard and not inside it, so the loop also ends when Guard has dealt with an
        // exception from the dialog.
        QApplication::quit();
    });
    QApplication::exec();
    FreeAndNil(F_FechamentoViagem);
    // The handler stays in place while the list is freed and goes before F_Erro, which it
    // dereferences.
    Application->OnException = nullptr;
    FreeAndNil(F_PesquisaGlobal5);
    FreeAndNil(F_Erro);
    return 0;
}
