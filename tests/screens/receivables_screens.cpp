// Shows the receivable title detail over a fresh demo database, to be looked at under a real X server,
// reached as the other screens reach it: through the receivable service, hidden. Modes: "altera" (the
// demo's title 21040/1, in a bordero, opened for a change; "altera:NUMBER" opens the demo's title of
// that number, such as SUC-0113 awaiting approval), "novo" (a new title), "consulta" (the same title
// only shown). A second argument names the tab to open on ("Documento", "Instruções",
// "Boleto", "Negociação", "Histórico Recebimento", "Conversão", "Serasa/PEFIN", "Lucros e Perdas",
// "Observações", "Comentários", "Comissão", "Hist. Cancelamento Baixa"); every tab is shown, the
// profit and loss and the cooperative's observations switched on for the purpose. A slip title of the
// demo ("altera:BOL-237" and the other "BOL-" titles) is opened with its account's slips in approval,
// a deployment key (FV_CHAVE_CODIFICACAO, else one of the program's own) and the withdrawal
// instruction 902 given, so that "Boleto" makes, views and e-mails its slip and offers the substitute
// slip. "lista" shows the receivable list as a screen of its own (the open titles not yet due of
// every company, as it opens), with the demo's slip titles' accounts in approval, so that its
// "&Boleto" makes the ticked titles' slips.

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/data/Implantacao.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>

using namespace vcl;
using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    telas::RotaPedida(
        argc, argv, "receivables_screens",
        "o detalhe do título a receber sobre um banco de demonstração novo",
        {{"altera*", "o título 21040/1 aberto para alteração (altera:NUMERO: o título desse número) [aba]"},
         {"novo", "um título novo [aba]"},
         {"consulta", "o título só mostrado [aba]"},
         {"lista", "a lista dos títulos a receber como tela"}});
    QApplication app(argc, argv);
    QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"altera"_s;
    QString numero = u"21040/1"_s;
    if (mode.startsWith(u"altera:"_s)) {
        numero = mode.mid(7);
        mode = u"altera"_s;
    }
    const QString aba = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    auto session = testsupport::openErpSession();
    // the host's session: its company and the Brazilian conventions
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET CONTROLA_LUCRO_PERDA = 1, CODIGO_COOPERATIVA = 1");
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2, OBSERVACAO3, OBSERVACAO4)
  SELECT NIMBO_FIN.SQ_TITULO_RECEBER_OBSERVACAO.NEXTVAL, SEQUENCIAL_TITULO_RECEBER, '03/12/2026', '20881', '1', '8.450,00' FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '21040/1';
INSERT INTO NIMBO_FIN.COMENTARIO_TITULO_RECEBER (ID_COMENTARIO_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, COMENTARIO, DATA_OCORRENCIA, USUARIO, DATA_PROX_OCORRENCIA)
  SELECT NIMBO_FIN.SQ_COMENTARIO_TITULO_RECEBER.NEXTVAL, SEQUENCIAL_TITULO_RECEBER, 'Cliente confirmou o pagamento da primeira parcela no vencimento.', SYSDATE - 1, 'MSANTOS', TRUNC(SYSDATE) + 17
    FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '21040/1';
INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, DATA_CRIACAO, USUARIO_CRIACAO, NOSSO_NUMERO, LINHA_DIGITAVEL, NOME_ARQUIVO)
  SELECT NIMBO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, SEQUENCIAL_TITULO_RECEBER, SYSDATE - 12, 'MSANTOS', '78311000433', '23790.12301 60000.784313 10004.330702 1 97340000845000', 'Tit7831100043321040120261203.pdf'
    FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '21040/1';
INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, DATA_CRIACAO, USUARIO, USUARIO_CRIACAO, COMPLEMENTO, OBSERVACAO)
  SELECT NIMBO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, SEQUENCIAL_TITULO_RECEBER, 1, TRUNC(SYSDATE) - 11, SYSDATE - 11, 0, 'MSANTOS', '5', 'Protestar cinco dias após o vencimento.'
    FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '21040/1';
)");
    if (numero.startsWith(u"BOL-"_s)) {
        if (qEnvironmentVariableIsEmpty("FV_CHAVE_CODIFICACAO"))
            implantacao::definir(QString(47, u'k'), QString());
        const dbserver::Binds b{{"N", dbserver::Value(numero.toStdString())}};
        session->execute("UPDATE NIMBO_FIN.CLIENTE SET ID_ENTIDADE = 103 WHERE CODIGO_CLIENTE = 9103 AND "
                         "ID_ENTIDADE IS NULL");
        dbserver::Binds h = b;
        session->execute(
            "INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
            "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) SELECT NIMBO_FIN.SQ_HOMOLOGACAO_BOLETO.NEXTVAL, "
            "ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, 0 FROM NIMBO_FIN.TITULO_RECEBER WHERE "
            "NUMERO_TITULO = :N",
            h);
        session->executeScript(R"(
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, COMPLEMENTO, TIPO_COMPLEMENTO, VISIVEL_TITULO_RECEBER, NECESSITA_APROVACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (902, 'PEDIDO DE BAIXA', 0, 'N', 1, 0, NULL, 0);
UPDATE NIMBO_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 902 WHERE CODIGO_EMPRESA = 1;
)");
        dbserver::Binds i = b;
        session->execute(
            "INSERT INTO NIMBO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, "
            "SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, USUARIO_CRIACAO) SELECT "
            "NIMBO_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL, SEQUENCIAL_TITULO_RECEBER, 902, SYSDATE, 'NIMBO' "
            "FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
            i);
    }
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    auto* lista = Create<TF_Titulo_Receber_Novo>(Application);
    if (mode == u"lista"_s) {
        if (qEnvironmentVariableIsEmpty("FV_CHAVE_CODIFICACAO"))
            implantacao::definir(QString(47, u'k'), QString());
        session->execute(
            "INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
            "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) SELECT NIMBO_FIN.SQ_HOMOLOGACAO_BOLETO.NEXTVAL, "
            "ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, 0 FROM (SELECT DISTINCT "
            "ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE FROM NIMBO_FIN.TITULO_RECEBER WHERE "
            "NUMERO_TITULO LIKE 'BOL-%' AND SEQUENCIAL_CONTA_CORRENTE IS NOT NULL)");
        QTimer::singleShot(0, [&] {
            lista->ShowModal();
            QApplication::quit();
        });
        const int r = QApplication::exec();
        FreeAndNil(lista);
        return r;
    }
    const double chave =
        session
            ->scalar(
                "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
                dbserver::Binds{{"N", dbserver::Value(numero.toStdString())}})
            .toDouble();
    db::TQuery& q = *lista->Q_Titulo_Receber;
    q.Close();
    q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
    q.ParamByName(u"CHAVE"_s).SetAsFloat(mode == u"novo"_s ? -1 : chave);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    q.Open();
    lista->consulta = mode == u"consulta"_s;
    if (!aba.isEmpty()) {
        // once the dialog is up, the tab asked for, as a click on it
        auto* t = new QTimer(&app);
        t->setInterval(100);
        QObject::connect(t, &QTimer::timeout, [t, aba] {
            TF_Titulo_Receber_Novo_Detalhe* d = F_Titulo_Receber_Novo_Detalhe;
            if (!d || !d->isVisible()) return;
            for (int i = 0; i < d->PageControl1->count(); ++i)
                if (d->PageControl1->tabText(i).remove(QLatin1Char('&')) == aba)
                    d->PageControl1->setCurrentIndex(i);
            t->stop();
        });
        t->start();
    }
    QTimer::singleShot(200, [&] {
        if (mode == u"novo"_s)
            lista->B_Novo->Click();
        else
            lista->B_Altera->Click();
        QApplication::quit();
    });
    const int r = QApplication::exec();
    FreeAndNil(lista);
    return r;
}
