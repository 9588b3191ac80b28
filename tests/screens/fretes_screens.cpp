// Shows the freight documents on a fresh demo database, for looking at them as a user does under a
// real X server: "lista" (the list of the session's company, pending and printed documents of the
// last month), "detalhe" (a printed document opened from it), "pendente" (a pending document opened
// from it to be altered), "novo" (a new document) or "nota" (the
// detail on its invoices, with the first invoice opened) or "titulo" (the title data of a printed
// document).

#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/U_Frete_CTRC_Nota.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"
#include "src/trips/U_Fretes_CTRC_Titulo.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lista");
    auto session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    auto* lista = Create<TF_Fretes_CTRC>(Application);
    lista->Position = poScreenCenter;
    lista->OnHide = [](QObject*) { QApplication::quit(); };
    lista->Show();
    const QDate hoje = QDate::currentDate();
    lista->AdrockDateTimeEdit1->SetDate(hoje.addDays(-30));
    lista->AdrockDateTimeEdit2->SetDate(hoje);
    lista->cbImpressos->SetChecked(true);
    lista->DBGrid1->SetFocus();
    if (mode != QLatin1String("lista")) {
        QTimer::singleShot(300, lista, [lista, mode] {
            if (mode == QLatin1String("nota"))
                QTimer::singleShot(400, lista, [] {
                    TF_Fretes_CTRC_Detalhe* d = F_Fretes_CTRC_Detalhe;
                    if (!d) return;
                    d->PageControl1->SetActivePageIndex(2);
                    QTimer::singleShot(300, d, [d] { Guard(d, [d] { d->B_Altera->Click(); }); });
                });
            Guard(lista, [lista, mode] {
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
