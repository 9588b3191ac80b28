// The divergence report of a slip configuration, as a user meets it: over a fresh demo database the
// account of "BOL-001" is approved with a key whose observation and account name differ from the
// account's settings today; making the title's slip then refuses it with the error box and shows
// the report of the check in the preview; closing it tells that no slip is left to print.
// `boleto_divergencia_screens` (the deployment's scrambler key from FV_CHAVE_CODIFICACAO, or a
// sample key of its own).

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/banking/HomologacaoBoleto.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/Implantacao.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "boleto_divergencia_screens",
                      "o relatório de divergência da configuração de um boleto",
                      {{"relatorio", "a recusa do boleto e o relatório na visualização"}});
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("FV_CHAVE_CODIFICACAO"))
        implantacao::definir(QString(47, u'k'), QString());
    auto session = testsupport::openErpSession();
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());

    const dbserver::Value chave = session->scalar(
        "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'BOL-001'");
    LimpaClausulaIn(10);
    GravaClausulaIn(10, chave.toDouble());
    const QDateTime hoje(QDate::currentDate(), QTime());

    TF_eDocImpressaoBoleto produtor(vcl::Application);
    produtor.AbreTitulosBoleto(u"M"_s, 0, hoje);
    produtor.AbreConsultasCompanheiras();
    produtor.PreencheBoletoTitulo(
        produtor.Q_Impressao_Boleto_Laser->FieldByName(u"NUMERO_TITULO_BANCO"_s).AsString(), 0);
    // the key the account was approved with: another observation
    const QString aprovada = gerarChaveHomologacao(
        *produtor.Q_Impressao_Boleto_Laser, *produtor.Q_ParametrosFinanceiro, *produtor.Q_Parametros,
        u"Após o vencimento cobrar multa de 2%."_s, produtor.V_PostoAgencia, produtor.V_DadosAgenciaBoleto);
    dbserver::Binds b{{"CHAVE", dbserver::Value(CodificaTexto(u"E"_s, aprovada, QString()).toStdString())},
                      {"C", chave}};
    session->execute(
        "INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
        "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO, VERSAO_CHAVE_BOLETO, CHAVE_BOLETO) "
        "SELECT NIMBO_FIN.SQ_HOMOLOGACAO_BOLETO.NEXTVAL, ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, "
        "1, 1, :CHAVE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :C",
        b);
    // and the account's name changed since
    session->execute("UPDATE NIMBO_FIN.CONTA_CORRENTE SET NOME = 'BB COBRANÇA ESCRITURAL 2' "
                     "WHERE NOME = 'BB COBRANÇA ESCRITURAL'");

    produtor.Imprimir = 0;
    try {
        produtor.GerarBoleto(u"M"_s, u"V"_s, 0, hoje, QString(), true, false, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("divergência: %s\n", produtor.VDivergenciaHomologacao ? "sim" : "não");
    return 0;
}
