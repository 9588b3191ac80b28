// The payable detail's field rules: the title number's characters, the contract of the supplier, the
// school enrolment found and named as the document, the discount's type and date against the due
// date, and the issue date open only where a hand-typed payable may choose it.

#include "platform/db/Clock.h"
#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"
#include "tests/support/vcl/VclTesting.h"

#include <functional>
#include <vector>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;
using vcl::testing::Click;

namespace {

TEST(PayableTitleNumber, AccentedVowelsArePlainSignsAFullStopAndTheCedillaStays)
{
    const struct
    {
        QString digitado;
        QString gravado;
    } casos[] = {
        {u"NF-ã/12"_s, u"NF-a/12"_s},
        {u"AÇÃO"_s, u"AÇAO"_s},
        {u"çç"_s, u"çç"_s},
        {u"12@3"_s, u"12.3"_s},
        {u"ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ"_s, u"AAAAA EEEE IIII OOOOO UUUU"_s},
        {u"àáâãä èéêë ìíîï òóôõö ùúûü"_s, u"aaaaa eeee iiii ooooo uuuu"_s},
        {u"$@^`~ª´º"_s, u"........"_s},
        // what the table does not name stays as typed
        {u"Nº 7-B ñ #%&"_s, u"N. 7-B ñ #%&"_s},
        {QString(), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TF_Titulo_Pagar_Detalhe::LimpaNumeroTitulo(c.digitado), c.gravado)
            << c.digitado.toStdString();
}

class PayableFields : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_Titulo_Pagar>(Application);
        detalhe = F_Titulo_Pagar_Detalhe;
    }
    void TearDown() override
    {
        db::SetClock({});
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }
    // The payable of that key in the detail, opened from the hidden list as another screen opens it;
    // the dialog is closed afterwards without saving.
    void abre(double chave, std::function<void()> f)
    {
        lista->Q_Empresa->Open();
        db::TQuery& q = *lista->Q_TituloPagar;
        q.Close();
        q.ParamByName(u"CHAVE"_s).SetAsFloat(chave);
        q.ParamByName(u"EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
        for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
        Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm& form) {
            {
                // what the test writes into the row stands for what the user types
                db::TUserInput digitado;
                f();
            }
            Script.Verify();
            if (q.State() == db::dsInsert || q.State() == db::dsEdit) {
                Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
            }
            form.Close();
        });
        if (chave == 0)
            lista->B_Novo->Click();
        else
            lista->B_Altera->Click();
        Script.Verify();
    }
    // A new payable of supplier 101, its number, due dates and value typed.
    void novo(std::function<void()> f)
    {
        abre(0, [&] {
            campo("NUMERO_TITULO").SetAsString(u"CAMPOS-1"_s);
            campo("CODIGO_FORNECEDOR").SetAsInteger(101);
            detalhe->DBEdit2Exit(detalhe->DBEdit2);
            for (const char* d : {"DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO"})
                campo(d).SetAsDateTime(QDateTime(vencimento, QTime()));
            campo("VALOR").SetAsFloat(1000);
            f();
        });
    }
    db::TField& campo(const char* nome)
    {
        return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome));
    }
    QDate dataDe(const char* nome)
    {
        return campo(nome).IsNull() ? QDate() : campo(nome).AsDateTime().date();
    }

    const QDate vencimento{2026, 12, 30};
    TF_Titulo_Pagar* lista = nullptr;
    TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
};

TEST_F(PayableFields, LeavingTheNumberWritesItCleaned)
{
    novo([&] {
        campo("NUMERO_TITULO").SetAsString(u"Manutenção@Frota"_s);
        detalhe->DBEdit1Exit(detalhe->DBEdit1);
        EXPECT_EQ(campo("NUMERO_TITULO").AsString(), u"Manutençao.Frota"_s);
    });
}

TEST_F(PayableFields, TheContractMustBeTheSuppliersOrNamedForNone)
{
    const QString alheio = u"Este contrato não pertence a este fornecedor !"_s;
    novo([&] {
        campo("ORIGEM").SetAsString(u"T"_s);
        const struct
        {
            int fornecedor;
            int contrato;
            bool aceito;
        } casos[] = {
            // the maintenance contract names no supplier
            {101, 1, true},
            {113, 1, true},
            // the supply contract is the packaging supplier's
            {113, 2, true},
            {101, 2, false},
            // a rental, which no payable takes, and a contract that does not exist
            {113, 3, false},
            {101, 99, false},
        };
        for (const auto& c : casos) {
            campo("CODIGO_FORNECEDOR").SetAsInteger(c.fornecedor);
            campo("ID_CONTRATO").SetAsInteger(c.contrato);
            if (c.aceito) {
                EXPECT_NO_THROW(detalhe->DBEdit18Exit(detalhe->DBEdit18))
                    << c.fornecedor << " " << c.contrato;
            } else {
                Script.Expect(mtWarning, alheio);
                EXPECT_THROW(detalhe->DBEdit18Exit(detalhe->DBEdit18), EAbort)
                    << c.fornecedor << " " << c.contrato;
            }
            Script.Verify();
        }
        // an empty contract, or another origin, is not checked on leaving
        campo("ID_CONTRATO").Clear();
        EXPECT_NO_THROW(detalhe->DBEdit18Exit(detalhe->DBEdit18));
        campo("ORIGEM").SetAsString(u"D"_s);
        campo("ID_CONTRATO").SetAsInteger(2);
        EXPECT_NO_THROW(detalhe->DBEdit18Exit(detalhe->DBEdit18));
        // F3 in the contract opens its search among the supplier's contracts
        campo("ORIGEM").SetAsString(u"T"_s);
        campo("CODIGO_FORNECEDOR").SetAsInteger(113);
        campo("ID_CONTRATO").Clear();
        bool pesquisou = false;
        Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
            pesquisou = true;
            ASSERT_TRUE(F_PesquisaGlobal5->Query->Locate(u"Contrato"_s, QVariant(2), 0));
            Click(F_PesquisaGlobal5->B_OK);
        });
        int tecla = Qt::Key_F3;
        detalhe->DBEdit18KeyDown(detalhe->DBEdit18, tecla, Qt::NoModifier);
        EXPECT_TRUE(pesquisou);
        EXPECT_EQ(tecla, 0);
        EXPECT_EQ(campo("ID_CONTRATO").AsInteger(), 2);
    });
}

TEST_F(PayableFields, TheEnrolmentSearchNamesTheDocumentWhichTheSaveChecks)
{
    // the enrolments of the payable's company, by the student's name; the chosen one's number
    // becomes the document, and the save accepts only one signed by its contracting party
    const struct
    {
        int matricula;
        bool aceita;
    } casos[] = {{5001, true}, {5002, false}};
    for (const auto& c : casos) {
        novo([&] {
            campo("ORIGEM").SetAsString(u"C"_s);
            std::vector<int> matriculas;
            Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
                db::TQuery& q = *F_PesquisaGlobal5->Query;
                for (q.First(); !q.Eof(); q.Next())
                    matriculas.push_back(q.FieldByName(u"Matricula"_s).AsInteger());
                ASSERT_TRUE(q.Locate(u"Matricula"_s, QVariant(c.matricula), 0));
                EXPECT_FALSE(q.FieldByName(u"Aluno"_s).AsString().isEmpty());
                Click(F_PesquisaGlobal5->B_OK);
            });
            int tecla = Qt::Key_F3;
            detalhe->dbdtDocumentoKeyDown(detalhe->dbdtDocumento, tecla, Qt::NoModifier);
            // 5003 is of the other company's course
            EXPECT_EQ(matriculas, (std::vector<int>{5001, 5002, 5004}));
            EXPECT_EQ(campo("DOCUMENTO").AsString(), QString::number(c.matricula));
            db::TQuery& t = *lista->Q_TituloPagar;
            if (c.aceita) {
                EXPECT_NO_THROW(t.Post());
                t.CancelUpdates();
            } else {
                Script.Expect(mtError, u"A matrícula informada não pertence a mesma empresa do título!"_s);
                EXPECT_THROW(t.Post(), EAbort);
                EXPECT_EQ(t.State(), db::dsInsert);
            }
        });
    }
}

// Each search of the detail offers its rows: the companies the user may use (for the payable's and
// the local company), the species the user may use, the active suppliers, the banks, the indexes and
// the split tables.
TEST_F(PayableFields, EachSearchOffersItsRows)
{
    session->execute("DELETE FROM NIMBO.USUARIO_EMPRESA WHERE USUARIO = 'NIMBO' AND CODIGO_EMPRESA = 2");
    struct Caso
    {
        TSpeedButton* TF_Titulo_Pagar_Detalhe::*botao;
        bool antiga; // the older search dialog, F_PesquisaGlobal
        const char* linhas;
    };
    const Caso casos[] = {
        {&TF_Titulo_Pagar_Detalhe::b_Empresa, false,
         "SELECT COUNT(*) FROM NIMBO.USUARIO_EMPRESA WHERE USUARIO = 'NIMBO'"},
        {&TF_Titulo_Pagar_Detalhe::B_Local, false,
         "SELECT COUNT(*) FROM NIMBO.USUARIO_EMPRESA WHERE USUARIO = 'NIMBO'"},
        {&TF_Titulo_Pagar_Detalhe::B_Especie, true,
         "SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO WHERE USUARIO = 'NIMBO'"},
        {&TF_Titulo_Pagar_Detalhe::b_Fornecedor, false,
         "SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR WHERE SITUACAO = 'A'"},
        {&TF_Titulo_Pagar_Detalhe::b_Banco, true, "SELECT COUNT(*) FROM NIMBO_FIN.BANCO"},
        {&TF_Titulo_Pagar_Detalhe::b_indice, true, "SELECT COUNT(*) FROM NIMBO_FIN.INDICE"},
        {&TF_Titulo_Pagar_Detalhe::SpeedButton4, false, "SELECT COUNT(*) FROM NIMBO_GER.TABELA_RATEIO"},
    };
    novo([&] {
        for (const Caso& c : casos) {
            TSpeedButton* b = detalhe->*c.botao;
            SCOPED_TRACE(b->objectName().toStdString());
            int linhas = -1;
            Script.WhenModal(c.antiga ? u"F_PesquisaGlobal"_s : u"F_PesquisaGlobal5"_s, [&](TForm& p) {
                linhas = (c.antiga ? F_PesquisaGlobal->Query : F_PesquisaGlobal5->Query)->RecordCount();
                p.Close();
            });
            b->Click();
            Script.Verify();
            EXPECT_EQ(linhas, session->scalar(c.linhas).integer());
            EXPECT_GT(linhas, 0);
        }
    });
}

TEST_F(PayableFields, ADiscountDateAfterTheDueDateIsCleared)
{
    novo([&] {
        campo("DESCONTO").SetAsFloat(5);
        campo("DATA_DESCONTO").SetAsDateTime(QDateTime(vencimento, QTime()));
        // the same day is accepted
        detalhe->DBDateEdit3Exit(detalhe->DBDateEdit3);
        Script.Verify();
        EXPECT_EQ(dataDe("DATA_DESCONTO"), vencimento);
        // a due date one day earlier clears it
        campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(vencimento.addDays(-1), QTime()));
        Script.Expect(
            mtInformation,
            u"ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!"_s);
        EXPECT_NO_THROW(detalhe->DBDateEdit3Exit(detalhe->DBDateEdit3));
        Script.Verify();
        EXPECT_TRUE(campo("DATA_DESCONTO").IsNull());
        // and no due date is refused
        campo("DATA_VENCIMENTO").Clear();
        Script.Expect(mtInformation, u"Atenção! Informe a data de vencimento! "_s);
        EXPECT_THROW(detalhe->DBDateEdit3Exit(detalhe->DBDateEdit3), EAbort);
    });
}

TEST_F(PayableFields, TheDiscountTypeKeepsAFixedAndADailyDiscountApart)
{
    novo([&] {
        // a fixed discount clears the daily one and asks for its date
        campo("DESCONTO").SetAsFloat(5);
        campo("DESCONTO_DIARIO").SetAsFloat(2);
        detalhe->DBDateEdit4->SetEnabled(false);
        detalhe->DBComboBox1Exit(detalhe->DBComboBox1);
        EXPECT_EQ(campo("DESCONTO_DIARIO").AsFloat(), 0);
        EXPECT_TRUE(detalhe->DBDateEdit4->Enabled());
        // without one the date goes, and the daily discount is next
        campo("DESCONTO").SetAsFloat(0);
        campo("DATA_DESCONTO").SetAsDateTime(QDateTime(vencimento, QTime()));
        campo("DESCONTO_DIARIO").SetAsFloat(2);
        detalhe->DBComboBox1Exit(detalhe->DBComboBox1);
        EXPECT_TRUE(campo("DATA_DESCONTO").IsNull());
        EXPECT_FALSE(detalhe->DBDateEdit4->Enabled());
        EXPECT_EQ(campo("DESCONTO_DIARIO").AsFloat(), 2);
    });
}

TEST_F(PayableFields, TheIssueDateOpensOnlyForANewHandTypedPayableWithDaysAllowed)
{
    const struct
    {
        int dias;
        const char* origem;
        bool aberta;
    } casos[] = {
        {3, "D", true},
        {0, "D", false},
        {3, "P", false},
        {3, "T", false},
    };
    session->execute("INSERT INTO NIMBO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES "
                     "('p$dias_emissao_titulo_avulso', 3)");
    for (const auto& c : casos) {
        session->execute("UPDATE NIMBO_FIS.PARAMETRO_CONTABIL SET VALOR_N = " + std::to_string(c.dias) +
                         " WHERE NOME = 'p$dias_emissao_titulo_avulso'");
        novo([&] {
            campo("ORIGEM").SetAsString(QString::fromLatin1(c.origem));
            detalhe->HabilitaDataEmissao();
            EXPECT_EQ(detalhe->DBDateEdit1->Enabled(), c.aberta) << c.dias << c.origem;
            EXPECT_EQ(detalhe->DBDateEdit1->Color(), QColor(c.aberta ? clWindow : clBtnFace));
        });
    }
    // a payable stored already keeps its issue date
    novo([&] {
        db::TQuery& t = *lista->Q_TituloPagar;
        ASSERT_NO_THROW(t.Post());
        t.Edit();
        detalhe->HabilitaDataEmissao();
        EXPECT_FALSE(detalhe->DBDateEdit1->Enabled());
        t.CancelUpdates();
    });
}

TEST_F(PayableFields, TheShowingReadsTheExchangeRateOfTheIssueDay)
{
    const double chave =
        session
            ->scalar(
                "SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR WHERE ORIGEM = 'D' AND "
                "DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N' AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL")
            .toDouble();
    ASSERT_GT(chave, 0);
    // a dollar payable issued ten days ago, at the rate of that day and not today's
    session->execute(
        "UPDATE NIMBO_FIN.TITULO_PAGAR SET CODIGO_INDICE = 2, DATA_EMISSAO = TRUNC(SYSDATE) - 10 "
        "WHERE SEQUENCIAL_TITULO_PAGAR = " +
        std::to_string(qint64(chave)));
    const double daquele =
        session->scalar("SELECT NIMBO_FIN.VALOR_INDICE(2, TRUNC(SYSDATE) - 10) FROM DUAL").toDouble();
    ASSERT_NE(daquele,
              session->scalar("SELECT NIMBO_FIN.VALOR_INDICE(2, TRUNC(SYSDATE)) FROM DUAL").toDouble());
    abre(chave, [&] {
        db::TQuery& cotacao = *detalhe->Q_Cotacao;
        ASSERT_TRUE(cotacao.Active());
        EXPECT_DOUBLE_EQ(cotacao.FieldByName(u"COTACAO_HOJE"_s).AsFloat(), daquele);
        EXPECT_DOUBLE_EQ(cotacao.FieldByName(u"VALOR_CAMBIO"_s).AsFloat(), daquele);
        lista->Q_TituloPagar->Cancel();
    });
}

} // namespace
