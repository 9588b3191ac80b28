// Shows the bank register on a fresh demo database, for looking at it as a user does under a real X
// server: "lista" (the list of banks), "detalhe" (the detail of Bradesco, 237), "novo" (the detail
// of a new bank), "cheque" (the detail on its cheque page), "codbar" (its bar-code layout types),
// "tipo" (its default layout type opened with its fields), "extrato" (its statement histories),
// "historico" (a new statement history) or
// "produtos" (its financial products).

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/banking/U_Banco.h"
#include "src/banking/U_Banco_Detalhe.h"
#include "src/forms/base/U_Erro.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include "platform/dbserver/Session.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "banking_screens",
                      "o cadastro de bancos sobre um banco de demonstração novo",
                      {{"lista", "a lista dos bancos"},
                       {"detalhe", "o detalhe do Bradesco, 237"},
                       {"novo", "o detalhe de um banco novo"},
                       {"cheque", "o detalhe na página do cheque"},
                       {"codbar", "os tipos de leiaute de código de barras"},
                       {"tipo", "o tipo de leiaute padrão aberto"},
                       {"extrato", "os históricos de extrato"},
                       {"historico", "um histórico de extrato novo"},
                       {"produtos", "os produtos financeiros"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lista");
    auto session = testsupport::openErpSession();
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    F_Banco = Create<TF_Banco>(Application);
    F_Banco->OnHide = [](QObject*) { QApplication::quit(); };
    F_Banco->Show();
    F_Banco->DBGrid1->SetFocus();
    if (mode != QLatin1String("lista")) {
        QTimer::singleShot(300, [mode] {
            if (mode == QLatin1String("novo")) {
                F_Banco->B_Novo->Click();
                return;
            }
            db::TQuery& q = *F_Banco->Q_Banco;
            q.First();
            while (!q.Eof() && q.FieldByName(QStringLiteral("CODIGO_BANCO")).AsInteger() != 237)
                q.Next();
            if (mode == QLatin1String("cheque"))
                QTimer::singleShot(
                    300, [] { F_Banco_Detalhe->PageControl1->SetActivePage(F_Banco_Detalhe->TabCheque); });
            if (mode == QLatin1String("codbar") || mode == QLatin1String("tipo"))
                QTimer::singleShot(300, [mode] {
                    F_Banco_Detalhe->PageControl1->SetActivePage(F_Banco_Detalhe->TabTipoCodBar);
                    if (mode == QLatin1String("tipo")) F_Banco_Detalhe->bt_ModificaTpCodBar->Click();
                });
            if (mode == QLatin1String("extrato") || mode == QLatin1String("historico"))
                QTimer::singleShot(300, [mode] {
                    F_Banco_Detalhe->PageControl1->SetActivePage(F_Banco_Detalhe->TabExtratoBancario);
                    if (mode == QLatin1String("historico")) F_Banco_Detalhe->b_adiciona->Click();
                });
            if (mode == QLatin1String("produtos"))
                QTimer::singleShot(300, [] {
                    F_Banco_Detalhe->PageControl1->SetActivePage(F_Banco_Detalhe->TabProdutosFinanceiros);
                });
            F_Banco->B_Altera->Click();
        });
    }
    return app.exec();
}
