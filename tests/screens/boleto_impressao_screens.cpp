// The slip dialog "Impressão Boleto" over a fresh demo database, for the title "BOL-341" (Itaú),
// to be looked at under a real X server: "tela" (as the receivable detail opens it for a single
// title: base date, justification, value), "desconto" (the company prints the abatement as the
// slip's discount: the date read-only, the value fixed), "semenvio" (the company does not e-mail
// its slips: "&Envia" hidden, the buttons closed up). "&Visualiza" makes the slip on the local road
// and opens its PDF. "registro": the Itaú account registers its slips with the slip-registration
// service, which the environment's FV_PLUGBOLETO_... settings name (without them "&Visualiza"
// tells what is missing). `boleto_impressao_screens [tela|desconto|semenvio|registro]`

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/forms/base/U_Erro.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>

using namespace vcl;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "boleto_impressao_screens",
                      "o diálogo \"Impressão Boleto\" do título BOL-341",
                      {{"tela", "como o detalhe do título o abre"},
                       {"desconto", "o abatimento impresso como desconto do boleto"},
                       {"semenvio", "a empresa não envia os boletos por e-mail"},
                       {"registro", "a conta registra os boletos no serviço de registro"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"tela"_s;
    auto session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    if (mode == u"semenvio"_s) session->execute("UPDATE NIMBO_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 0");
    if (mode == u"registro"_s)
        session->execute(
            "UPDATE NIMBO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM' WHERE NOME = 'ITAÚ COBRANÇA 109'");
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    const double chave = session
                             ->scalar("SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER "
                                      "WHERE NUMERO_TITULO = 'BOL-341'")
                             .toDouble();
    F_Titulo_Receber_Novo_Detalhe_Boleto = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(Application);
    F_Titulo_Receber_Novo_Detalhe_Boleto->setSequencialTitulo(chave);
    F_Titulo_Receber_Novo_Detalhe_Boleto->habilitaOpcaoValorDocumento(mode == u"desconto"_s);
    F_Titulo_Receber_Novo_Detalhe_Boleto->ShowModal();
    F_Titulo_Receber_Novo_Detalhe_Boleto->Free();
    return 0;
}
