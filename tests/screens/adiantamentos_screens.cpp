// Shows the supplier advances on a fresh demo database, for looking at them as a user does under a
// real X server: "lista" (the list of the session company's advances, as a user opens it) and "detalhe"
// (the pending advance paid back in part, opened from the list, with its payable and its
// reimbursement); "detalhe-compensado" (the advance settled by its supplier's invoice, read only);
// "detalhe-novo" a new advance.

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_AdiantamentoFornecedor.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include "platform/dbserver/Session.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "adiantamentos_screens",
                      "os adiantamentos a fornecedores sobre um banco de demonstração novo",
                      {{"lista", "a lista dos adiantamentos da empresa"},
                       {"detalhe", "o adiantamento pendente devolvido em parte"},
                       {"detalhe-compensado", "o adiantamento compensado pela nota do fornecedor"},
                       {"detalhe-novo", "um adiantamento novo"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lista");
    auto session = testsupport::openErpSession();
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };
    // the host's company, as the host sets it before it opens a screen
    session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    dbserver::Binds b{{"OBS", dbserver::Value(mode == QLatin1String("detalhe-compensado")
                                                  ? "Sal grosso, pedido 4471."
                                                  : "Adiantamento para compra de bobinas.")}};
    const double pendente = session
                                ->scalar("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM "
                                         "NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE OBSERVACAO = :OBS",
                                         b)
                                .toDouble();

    auto* lista = Create<TF_AdiantamentoFornecedor>(Application);
    QTimer::singleShot(100, [lista, mode, pendente] {
        if (mode == QLatin1String("lista")) {
            lista->ShowModal();
        } else {
            lista->Show();
            if (mode == QLatin1String("detalhe-novo")) {
                lista->B_Novo->Click();
            } else {
                lista->MainTable->Locate(QStringLiteral("ID_ADIANTAMENTO_FORNECEDOR"), pendente);
                lista->B_Altera->Click();
            }
        }
        QApplication::quit();
    });
    return QApplication::exec();
}
