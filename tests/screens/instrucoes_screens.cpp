// Shows the collection-instruction list over a fresh demo database, to be looked at under a real X
// server: "lista" (standalone, as a user opens it to instruct open titles) or "devolucao" (returns
// mode, as the goods-return wizard opens it for a return of the demo's titles 20871/1 and 21040/1,
// integral, with the return's instruction "CONCEDER ABATIMENTO").

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/U_Instrucao_Titulo.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;
using namespace Qt::StringLiterals;

// Ties a demo database session to the form library, builds the instruction list and shows it
// modally from a timer inside the Qt event loop. In the returns mode it first inserts the rows
// that link two titles to an order, then hands the list a filled TDevolucaoInstrucao. Session,
// database and shared forms are set up before the list, and the list is freed before the session
// and database go out of scope.
int main(int argc, char** argv)
{
    telas::RotaPedida(
        argc, argv, "instrucoes_screens",
        "a lista de instruções de cobrança sobre um banco de demonstração novo",
        {{"lista", "como o usuário a abre"}, {"devolucao", "como o assistente de devolução a abre"}});
    QApplication app(argc, argv);
    // Read after QApplication is built, since Qt strips the options it recognises from argc and
    // argv. Without an argument the plain list is shown.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"lista"_s;
    auto session = testsupport::openErpSession();
    // the host's session: its company and the Brazilian conventions
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    auto* lista = Create<TF_Instrucao_Titulo>(Application);
    if (mode == u"devolucao"_s) {
        // Order 7001 ties the data together: the script links both titles to it, d carries it and
        // SqlTitulos filters on it. Instruction 2 goes into all four parameters, agreeing with the
        // codes given in d.
        session->executeScript(R"(
INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, DATA_EMISSAO, VALOR_TOTAL)
  VALUES (99001, 1, 990001, SYSDATE - 20, 0);
INSERT INTO NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO)
  SELECT SEQUENCIAL_TITULO_RECEBER, 99001, 7001 FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO IN ('20871/1', '21040/1');
UPDATE NIMBO_FIN.PARAMETROS SET INSTRUCAO_INTEGRAL_DEPOSITO = 2, INSTRUCAO_PARCIAL_DEPOSITO = 2,
  CODIGO_INSTRUCAO_INTEGRAL = 2, CODIGO_INSTRUCAO_PARCIAL = 2 WHERE CODIGO_EMPRESA = 1;
)");
        TDevolucaoInstrucao d;
        d.Tipo = 0;
        d.Liquidacao = 1;
        // The figures agree: 1180 plus 70 of ICMS ST makes the 1250 given as both TOTAL_DESCONTO
        // and TOTAL_GERAL.
        d.TOTAL_DESCONTO = 1250;
        d.TOTAL_DESCONTO_2 = 1180;
        d.TOTAL_VALOR_ICMS_ST = 70;
        d.TOTAL_GERAL = 1250;
        d.CODIGO_INSTRUCAO_INTEGRAL = 2;
        d.SEQUENCIAL_PEDIDO = 7001;
        d.ID_DEVOLUCAO_PEDIDO = 1;
        d.CodigoInstrucao = u"2"_s;
        d.SqlTitulos = uR"(SELECT T.SEQUENCIAL_TITULO_RECEBER "Chave", T.NUMERO_TITULO "Numero",
       T.CODIGO_EMPRESA "Codigo Empresa", T.CODIGO_ESPECIE "Especie", T.DESCRICAO_TITULO "Favorecido",
       T.DATA_VENCIMENTO "Vencimento", T.VALOR "Valor", T.ABATIMENTO, T.NUMERO_TITULO_BANCO,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO
  FROM NIMBO_FIN.V_Titulo_Receber T, NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R
 WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
   AND R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
 ORDER BY T.NUMERO_TITULO)"_s;
        lista->PreparaDevolucao(d);
    }
    // The timer fires only once exec() runs, and quit() needs a running loop to end, so the modal
    // form is shown from inside it.
    QTimer::singleShot(200, [&] {
        lista->ShowModal();
        QApplication::quit();
    });
    const int r = QApplication::exec();
    FreeAndNil(lista);
    return r;
}
