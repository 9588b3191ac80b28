// Shows the freight documents on a fresh demo database, for looking at them as a user does under a
// real X server: "lista" (the list of the session's company, pending and printed documents of the
// last month), "detalhe" (a printed document opened from it), "pendente" (a pending document opened
// from it to be altered), "novo" (a new document) or "nota" (the
// detail on its invoices, with the first invoice opened) or "titulo" (the title data of a printed
// document), "visualiza" (the pre-printed form of the pending documents in the preview), "imprime"
// (the pending documents printed: the title data first), "manifesto" (the cargo manifest page of
// the demo's manifest in the preview) or "manifestos" (the cargo manifest list). What is printed goes
// to the file FV_MATRICIAL_ARQUIVO names, /tmp/fretes_screens.prn unless it is set. A second
// argument names the company of the list (1 unless given); --help lists the routes.

#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/U_Frete_CTRC_Nota.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"
#include "src/trips/U_Fretes_CTRC_Titulo.h"
#include "src/trips/U_ManifestoCarga.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;

int main(int argc, char** argv)
{
    const QString mode = QString::fromStdString(telas::RotaPedida(
        argc, argv, "fretes_screens", "os conhecimentos de frete sobre um banco de demonstração novo",
        {{"lista", "a lista dos fretes da empresa, pendentes e impressos do último mês"},
         {"detalhe", "um frete impresso aberto da lista"},
         {"pendente", "um frete pendente aberto para alteração"},
         {"novo", "um frete novo"},
         {"nota", "o detalhe nas notas transportadas, a primeira aberta"},
         {"titulo", "os dados dos títulos de um frete impresso"},
         {"visualiza", "o formulário dos fretes pendentes na visualização"},
         {"imprime", "os fretes pendentes impressos (os dados dos títulos antes)"},
         {"manifesto", "a página do manifesto de carga da demonstração na visualização"},
         {"manifestos", "a lista dos manifestos de carga"}}));
    const int empresa = argc > 2 ? std::atoi(argv[2]) : 1;
    QApplication app(argc, argv);
    auto session = testsupport::openErpSession();
    dbserver::Binds sessao{{"E", dbserver::Value(empresa)}};
    session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(:E); END;", sessao);
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    if (qEnvironmentVariableIsEmpty("FV_MATRICIAL_ARQUIVO") &&
        qEnvironmentVariableIsEmpty("FV_MATRICIAL_FILA"))
        qputenv("FV_MATRICIAL_ARQUIVO", "/tmp/fretes_screens.prn");
    if (mode == QLatin1String("manifestos")) {
        auto* manifestos = Create<TF_ManifestoCarga>(Application);
        manifestos->Position = poScreenCenter;
        manifestos->OnHide = [](QObject*) { QApplication::quit(); };
        manifestos->Show();
        manifestos->DBGrid1->SetFocus();
        QApplication::exec();
        manifestos->Free();
        Application->OnException = nullptr;
        FreeAndNil(F_PesquisaGlobal2);
        FreeAndNil(F_Erro);
        return 0;
    }

    auto* lista = Create<TF_Fretes_CTRC>(Application);
    lista->Position = poScreenCenter;
    lista->OnHide = [](QObject*) { QApplication::quit(); };
    lista->Show();
    lista->DBLookupComboBox1->SetKeyValue(empresa);
    const QDate hoje = QDate::currentDate();
    lista->AdrockDateTimeEdit1->SetDate(hoje.addDays(-30));
    lista->AdrockDateTimeEdit2->SetDate(hoje);
    lista->cbImpressos->SetChecked(true);
    lista->DBGrid1->SetFocus();
    const double manifestado =
        session->scalar("SELECT MIN(ID_FRETE_CTRC) FROM NIMBO_PEC.MANIFESTO_CARGA").toDouble();
    if (mode != QLatin1String("lista")) {
        QTimer::singleShot(300, lista, [lista, mode, manifestado] {
            if (mode == QLatin1String("nota"))
                QTimer::singleShot(400, lista, [] {
                    TF_Fretes_CTRC_Detalhe* d = F_Fretes_CTRC_Detalhe;
                    if (!d) return;
                    d->PageControl1->SetActivePageIndex(2);
                    QTimer::singleShot(300, d, [d] { Guard(d, [d] { d->B_Altera->Click(); }); });
                });
            Guard(lista, [lista, mode, manifestado] {
                if (mode == QLatin1String("novo")) {
                    lista->B_Novo->Click();
                } else if (mode == QLatin1String("titulo")) {
                    lista->Q_Fretes->Locate(QStringLiteral("SITUACAO"), QStringLiteral("I"));
                    lista->VerificaPagador();
                    lista->vencimento_pagar = QDate::currentDate().addDays(28);
                    lista->vencimento_receber = QDate::currentDate().addDays(28);
                    auto* t = new TF_Fretes_CTRC_Titulo(lista);
                    t->ShowModal();
                    t->Free();
                } else if (mode == QLatin1String("visualiza") || mode == QLatin1String("imprime")) {
                    lista->cbImpressos->SetChecked(false);
                    lista->FiltrarTipo();
                    for (lista->Q_Fretes->First(); !lista->Q_Fretes->Eof(); lista->Q_Fretes->Next())
                        lista->DBGrid1->SelectedRows.SetCurrentRowSelected(true);
                    (mode == QLatin1String("imprime") ? lista->B_Print : lista->B_Visualiza)->Click();
                } else if (mode == QLatin1String("manifesto")) {
                    lista->Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), manifestado);
                    lista->DBGrid1->SelectedRows.SetCurrentRowSelected(true);
                    lista->SpeedButton2->Click();
                } else if (mode == QLatin1String("pendente")) {
                    lista->Q_Fretes->Locate(QStringLiteral("SITUACAO"), QStringLiteral("P"));
                    lista->B_Altera->Click();
                } else {
                    lista->Q_Fretes->Locate(QStringLiteral("SITUACAO"), QStringLiteral("I"));
                    lista->B_Altera->Click();
                }
            });
        });
    }
    QApplication::exec();
    lista->Free();
    Application->OnException = nullptr;
    FreeAndNil(F_PesquisaGlobal2);
    FreeAndNil(F_Erro);
    return 0;
}
