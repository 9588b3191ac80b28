// Shows the settlement of receivable titles over a fresh demo database, to be looked at under a
// real X server: "tela" (the screen as it opens, to be walked with the keyboard), "cliente" (the
// open titles of the demo's client 106 listed by the criterion "Cliente", the bank type 1 chosen)
// "banco" (the same, every title chosen and "&Baixar" clicked: the bank-movement dialog) or
// "avista" (the first of them settled in cash: the settlement detail).

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/U_Recebimento_Titulo.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"tela"_s;
    auto session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    auto* tela = Create<TF_Recebimento_Titulo>(Application);
    if (mode != u"tela"_s) {
        QTimer::singleShot(1000, [tela, mode] {
            try {
                tela->ComboBox1->SetItemIndex(2);
                tela->ComboBox1Change(tela->ComboBox1);
                tela->Edit2->SetValue(106);
                tela->Edit2Exit(tela->Edit2);
                tela->b_executaClick(tela->b_executa);
                tela->Edit3->SetValue(mode == u"avista"_s ? 3 : 1);
                tela->Edit3Exit(tela->Edit3);
                if (mode == u"avista"_s) tela->b_baixar->Click();
                if (mode != u"banco"_s) return;
                db::TQuery& t = *tela->Q_Titulo_Aberto;
                for (t.First(); !t.Eof(); t.Next())
                    tela->DBGrid3->SelectedRows.SetCurrentRowSelected(true);
                t.First();
                tela->b_baixar->Click();
            } catch (const std::exception& e) {
                F_Erro->Translate(tela, e);
            }
        });
    }
    tela->ShowModal();
    tela->Free();
    return 0;
}
