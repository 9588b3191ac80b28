// Makes the slip of one of the demo's stored titles through the local slip producer, over a fresh
// demo database, and writes it as a PDF into the current folder: `boleto_demo_screens BOL-237`
// (the titles "BOL-001", "BOL-104", "BOL-237", "BOL-341", "BOL-756"; a value option 0, 1 or 2 may
// follow). Prints the file's path and the typeable line; the nosso número is the title's own, or a
// sample of the bank's width when the server has not yet given it one.

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/data/FuncoesSQL.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    telas::RotaPedida(
        argc, argv, "boleto_demo_screens", "o boleto de um título da demonstração gravado em PDF",
        {{"BOL-*",
          "um título: BOL-001, BOL-104, BOL-237, BOL-341 ou BOL-756, e a opção de valor 0, 1 ou 2"}});
    QApplication app(argc, argv);
    const std::string numero = argc > 1 ? argv[1] : "BOL-237";
    const int opcao = argc > 2 ? std::atoi(argv[2]) : 0;
    auto session = testsupport::openErpSession();
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());

    const dbserver::Value chave = session->scalar(
        "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :N",
        {{"N", dbserver::Value(numero)}});
    if (chave.isNull()) {
        std::fprintf(stderr, "no demo title %s\n", numero.c_str());
        return 1;
    }
    LimpaClausulaIn(10);
    GravaClausulaIn(10, chave.toDouble());

    TF_eDocImpressaoBoleto produtor(vcl::Application);
    produtor.AbreTitulosBoleto(u"M"_s, opcao, QDateTime(QDate::currentDate(), QTime()));
    if (produtor.Q_Impressao_Boleto_Laser->IsEmpty()) {
        std::fprintf(stderr, "the title yields no slip\n");
        return 1;
    }
    produtor.AbreConsultasCompanheiras();
    const std::map<QString, QString> amostra{{u"104"_s, u"12345678"_s},
                                             {u"237"_s, u"00000004986"_s},
                                             {u"341"_s, u"12345678"_s},
                                             {u"756"_s, u"2345678"_s}};
    QString nn = produtor.Q_Impressao_Boleto_Laser->FieldByName(u"NUMERO_TITULO_BANCO"_s).AsString();
    if (nn.isEmpty()) {
        const auto i =
            amostra.find(produtor.Q_Impressao_Boleto_Laser->FieldByName(u"CODIGO_BANCO"_s).AsString());
        if (i != amostra.end()) nn = i->second;
    }
    const TSaidaBoleto saida = produtor.PreencheBoletoTitulo(nn, opcao);
    const TLeituraBoleto leitura = produtor.LeBoletoPreenchido(saida);
    std::vector<std::string> mensagem;
    // the producer's folder goes with the program: the file is kept where it was started
    const QString feito = QString::fromStdString(produtor.slBoleto.GerarPDF("X", "M", mensagem));
    const std::string caminho = QDir::current().absoluteFilePath(QFileInfo(feito).fileName()).toStdString();
    QFile::remove(QString::fromStdString(caminho));
    QFile::rename(feito, QString::fromStdString(caminho));
    std::printf("%s\n%s\n", caminho.c_str(), leitura.linhaDigitavel.toUtf8().constData());
    for (const QString& l : leitura.linhasInstrucao)
        if (!l.isEmpty()) std::printf("  %s\n", l.toUtf8().constData());
    return 0;
}
