// Shows the cost-distribution line of a demo payable on a fresh demo database, for looking at it as
// a user does under a real X server: "custo" (a new line, unified chart of accounts) or "empenho"
// (the same line without the unified chart, where the ledger account the line leads to shows).
// The payment-modality dialog: "modalidade" (a new modality of the newest payable, no paying bank
// yet), "modalidade-pix" (the demo's PIX transfer through Itaú, opened for a change) or
// "modalidade-tab N [S [K]]" (a new modality paid by the bank of tab N, from 0, showing its sub-page S;
// on the Banrisul tab, 2, with the PIX key type K, from 0, chosen as a user chooses it);
// "modalidade-forma N C" a stored modality of the bank of tab N paid by the form of launching C,
// opened for a change, and "modalidade-nova N C" a new modality of that bank whose form of launching
// C is chosen in its list as a user chooses it (the banks that list them: tabs 2, 9, 10 and 12).
// The payables: "lista" (the list as a user opens it), "recibo [LAYOUT_B]" (the list with the demo's
// receipt titles REC-3101, REC-3102 and REC-3201 selected, the receipt layout configured as given:
// Alt+R previews their receipts) and "detalhe" (an overdue payable with a fine and daily interest
// opened from the list; "detalhe-N" shows its tab N, counted from 0, "detalhe-novo" a new payable,
// and "detalhe-oculta" a new one of a hidden list, as another screen opens it, with every origin and
// the enrolment search, F3 in "Matrícula", to choose); "historico" the payment history of the demo's
// payable that was paid, reversed and credited; "ocorrencias" and "anexos" the demo's payable with
// occurrences and files on those pages (Ins adds one, Ctrl+Del deletes, Alt+Enter changes a file,
// Ctrl+Enter opens it), "nota" the first invoice payable on its invoice page (Alt+V its due dates,
// " &Anexos" its files), "compensacao" an advance on its compensation, "conversao" the demo's
// conversion; "parcelas" the instalment generator over that overdue payable, its "G&erar Parcelas"
// enabled as a new payable's is.

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include "platform/dbserver/Session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// The paying bank of each bank tab, in the tabs' order; the second Bradesco tab is its CNAB 240 layout.
const int BancosDasAbas[] = {1, 33, 41, 237, 237, 341, 356, 399, 409, 422, 637, 745, 756};

int modalidade(const QString& mode, int aba, int subPagina, int tipoChave, dbserver::Session& session,
               const QString& forma = QString())
{
    const bool guardada = mode == QLatin1String("modalidade-forma");
    const bool nova = mode == QLatin1String("modalidade-nova");
    const bool pix = mode == QLatin1String("modalidade-pix") || guardada;
    const int bancoForma =
        (guardada || nova) && aba >= 0 && aba < int(std::size(BancosDasAbas)) ? BancosDasAbas[aba] : 0;
    if (bancoForma && aba == 3)
        session.execute("UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 237");
    if (guardada) {
        // the newest payable paid by that form of launching alone
        session.execute("DELETE FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = "
                        "(SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR)");
        dbserver::Binds f{{"B", dbserver::Value(double(bancoForma))},
                          {"C", dbserver::Value(forma.toStdString())}};
        session.execute("INSERT INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                        "SEQUENCIAL_TITULO_PAGAR, "
                        "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, "
                        "RAZAO_SOCIAL_FAVORECIDO, "
                        "TIPO_PESSOA_FAVORECIDO, CNPJ_CPF_FAVORECIDO, CODIGO_BANCO_FORNECEDOR, "
                        "CODIGO_AGENCIA_FORNECEDOR, "
                        "CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, CODIGO_INDICE, PAGAMENTO_FGTS) "
                        "SELECT NIMBO_FIN.SQ_TITULO_PAGAR_MODALIDADE.NEXTVAL, T.SEQUENCIAL_TITULO_PAGAR, "
                        "T.VALOR, :B, :C, "
                        "(SELECT MAX(D.DESCRICAO_MODALIDADE) FROM NIMBO_FIN.V_DESCRICAO_MODALIDADE_PAGTO D "
                        "WHERE D.CODIGO_BANCO = :B AND D.MODALIDADE_PAGAMENTO = :C), F.RAZAO_SOCIAL, "
                        "F.TIPO_PESSOA, F.CGC, "
                        "1, 3124, 452107, '3', 1, '0' FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.FORNECEDOR F "
                        "WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR AND T.SEQUENCIAL_TITULO_PAGAR = "
                        "(SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR)",
                        f);
    }
    const double titulo =
        session
            .scalar(pix && !guardada
                        ? "SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE WHERE "
                          "MODALIDADE_PAGAMENTO = '45'"
                        : "SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR")
            .toDouble();
    dbserver::Binds b{{"T", dbserver::Value(titulo)}};
    const double fornecedor =
        session
            .scalar("SELECT CODIGO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                    b)
            .toDouble();
    db::TQuery q;
    q.SetSQLText(
        QStringLiteral(R"(SELECT M.*, B.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,
       P.CODIGO CODIGO_PARAMETRO_PAG_INSS, SUBSTR(P.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,
       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4
  FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE M, NIMBO_FIN.BANCO B, NIMBO_FIN.BANCO BM,
       NIMBO_RH.PARAMETRO_PAGAMENTO_INSS P
 WHERE B.CODIGO_BANCO(+) = M.CODIGO_BANCO_FORNECEDOR
   AND BM.CODIGO_BANCO(+) = M.CODIGO_BANCO_MODALIDADE
   AND P.ID_PARAMETRO_PAGAMENTO_INSS(+) = M.ID_PARAMETRO_PAGAMENTO_INSS
   AND M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));
    q.CachedUpdates = true;
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsFloat(titulo);
    q.Open();
    // the amounts as the payable detail's lines show them
    for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO",
                          "VALOR_OUTRAS_ENTIDADES"})
        q.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    q.AfterInsert = [titulo](db::TDataSet& d) {
        d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsFloat(titulo);
        d.FieldByName(QStringLiteral("CODIGO_INDICE")).SetAsInteger(1);
    };
    F_Titulo_Pagar_Detalhe_Modalidade = Create<TF_Titulo_Pagar_Detalhe_Modalidade>(Application);
    F_Titulo_Pagar_Detalhe_Modalidade->Titulo.Q_Titulo_Modalidade = &q;
    F_Titulo_Pagar_Detalhe_Modalidade->Titulo.sequencial_titulo_pagar = titulo;
    F_Titulo_Pagar_Detalhe_Modalidade->Titulo.codigo_fornecedor = fornecedor;
    if (nova && bancoForma) {
        QTimer::singleShot(600, [&, bancoForma, forma] {
            TF_Titulo_Pagar_Detalhe_Modalidade* d = F_Titulo_Pagar_Detalhe_Modalidade;
            d->MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(bancoForma);
            d->DBEdit2Exit(d->DBEdit2);
            // the form of launching chosen in the bank's list, as a user chooses it
            for (TDBLookupComboBox* c : d->PageControl1->ActivePage()->findChildren<TDBLookupComboBox*>())
                if (c->DataField() == QLatin1String("MODALIDADE_PAGAMENTO"))
                    for (int i = 0; i < c->count(); ++i)
                        if (c->itemData(i).toString() == forma) {
                            c->setCurrentIndex(i);
                            Q_EMIT c->activated(i);
                        }
            d->DBEdit2->SetFocus();
        });
    } else if (!guardada && aba >= 0 && aba < int(std::size(BancosDasAbas))) {
        if (aba == 3)
            session.execute(
                "UPDATE NIMBO_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 237");
        QTimer::singleShot(600, [&, aba, subPagina, tipoChave] {
            TF_Titulo_Pagar_Detalhe_Modalidade* d = F_Titulo_Pagar_Detalhe_Modalidade;
            d->MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE"))
                .SetAsInteger(BancosDasAbas[aba]);
            d->DBEdit2Exit(d->DBEdit2);
            auto* sub = d->PageControl1->ActivePage()->findChild<TPageControl*>();
            if (sub && subPagina >= 0 && subPagina < sub->PageCount())
                sub->SetActivePage(sub->Pages(subPagina));
            if (BancosDasAbas[aba] == 41 && tipoChave >= 0)
                if (QAbstractButton* tipo = d->ckb_Banrisul_tipo_chave_pix->Buttons(tipoChave)) tipo->click();
            d->DBEdit2->SetFocus();
        });
    }
    QTimer::singleShot(200, [&] {
        if (pix)
            F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(q);
        else
            F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(q);
        QApplication::quit();
    });
    return QApplication::exec();
}

int titulos(const QString& mode)
{
    auto* lista = Create<TF_Titulo_Pagar>(Application);
    if (mode == QLatin1String("lista")) {
        QTimer::singleShot(100, [lista] {
            lista->ShowModal();
            QApplication::quit();
        });
        return QApplication::exec();
    }
    if (mode == QLatin1String("detalhe-oculta")) {
        // a new payable of a list that another screen holds and never shows, where every origin may
        // be chosen
        QTimer::singleShot(100, [lista] {
            lista->Q_Empresa->Open();
            db::TQuery& q = *lista->Q_TituloPagar;
            q.Close();
            q.ParamByName(QStringLiteral("CHAVE")).SetAsFloat(0);
            q.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(0);
            q.ParamByName(QStringLiteral("USUARIO")).SetAsString(UsuarioBanco());
            for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
                q.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
            q.Open();
            // no window of the program is active before the dialog
            QTimer::singleShot(300, [] { F_Titulo_Pagar_Detalhe->activateWindow(); });
            lista->B_NovoClick(lista->B_Novo);
            QApplication::quit();
        });
        return QApplication::exec();
    }
    if (mode == QLatin1String("recibo")) {
        // every title listed, the demo's receipt titles selected, the last one current
        QTimer::singleShot(400, [lista] {
            for (TCheckBox* c : {lista->CheckBox1, lista->CheckBox2, lista->CheckBox3})
                c->SetChecked(true);
            lista->B_Pesquisa->Click();
            db::TQuery& q = *lista->Q_TituloPagar;
            for (const char* n : {"REC-3201", "REC-3102", "REC-3101"})
                if (q.Locate(QStringLiteral("NUMERO_TITULO"), QString::fromLatin1(n)))
                    lista->DBGrid1->SelectedRows.SetCurrentRowSelected(true);
            lista->DBGrid1->SetFocus();
        });
        QTimer::singleShot(100, [lista] {
            lista->ShowModal();
            QApplication::quit();
        });
        return QApplication::exec();
    }
    QTimer::singleShot(100, [lista, mode] {
        lista->Show();
        // the payable the statement finds, searched by its key, opened on that page
        auto abre = [lista](const QString& sql, TTabSheet* TF_Titulo_Pagar_Detalhe::*pagina) {
            db::TQuery busca;
            busca.SetSQLText(sql);
            busca.Open();
            const QString chave = busca.FieldByName(QStringLiteral("CHAVE")).AsString();
            for (TCheckBox* c : {lista->CheckBox1, lista->CheckBox2, lista->CheckBox3})
                c->SetChecked(true);
            lista->Campo_Pesquisa->SetItemIndex(1);
            lista->Campo_PesquisaChange(lista->Campo_Pesquisa);
            lista->Word_Search->SetText(chave);
            lista->B_Pesquisa->Click();
            QTimer::singleShot(300, [pagina] {
                TTabSheet* p = F_Titulo_Pagar_Detalhe->*pagina;
                F_Titulo_Pagar_Detalhe->PageControl1->SetActivePage(p);
                // the keys of the page's list work where its list has the focus
                if (auto* grade = p->findChild<QAbstractItemView*>()) grade->setFocus();
            });
            lista->B_Altera->Click();
        };
        const QString comAnexos =
            QStringLiteral("SELECT MAX(T.SEQUENCIAL_TITULO_PAGAR) CHAVE FROM NIMBO_FIN.TITULO_PAGAR T, "
                           "NIMBO_FIN.TITULO_PAGAR_ANEXOS A "
                           "WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND T.ORIGEM = 'D'");
        if (mode == QLatin1String("historico")) {
            // the payable whose history holds every kind of settlement
            abre(QStringLiteral(
                     "SELECT MIN(SEQUENCIAL_TITULO_PAGAR) CHAVE FROM NIMBO_FIN.ESTORNO_PAGAMENTO_TITULO"),
                 &TF_Titulo_Pagar_Detalhe::TabSheet8);
        } else if (mode == QLatin1String("ocorrencias")) {
            abre(comAnexos, &TF_Titulo_Pagar_Detalhe::TabSheet5);
        } else if (mode == QLatin1String("anexos")) {
            abre(comAnexos, &TF_Titulo_Pagar_Detalhe::tabAnexos);
        } else if (mode == QLatin1String("nota")) {
            abre(QStringLiteral("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) CHAVE FROM NIMBO_FIN.TITULO_PAGAR WHERE "
                                "SEQUENCIAL_NOTA_ENTRADA = (SELECT MIN(SEQUENCIAL_NOTA_ENTRADA) FROM "
                                "NIMBO_FIN.TITULO_PAGAR WHERE ORIGEM = 'M')"),
                 &TF_Titulo_Pagar_Detalhe::TabSheet6);
        } else if (mode == QLatin1String("compensacao")) {
            abre(QStringLiteral("SELECT MIN(SEQUENCIAL_TITULO_ADIANTAMENTO) CHAVE FROM "
                                "NIMBO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO"),
                 &TF_Titulo_Pagar_Detalhe::TabSheet6);
        } else if (mode == QLatin1String("conversao")) {
            abre(QStringLiteral("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) CHAVE FROM NIMBO_FIN.TITULO_PAGAR WHERE "
                                "ORIGEM = 'O'"),
                 &TF_Titulo_Pagar_Detalhe::tbs_Conversao);
        } else if (mode == QLatin1String("detalhe-novo")) {
            lista->B_Novo->Click();
        } else {
            // the first overdue payable with a fine, as the list sorts them
            lista->CheckBox3->SetChecked(true);
            lista->B_Pesquisa->Click();
            db::TQuery& q = *lista->Q_TituloPagar;
            const int aba = mode.section(QLatin1Char('-'), 1).toInt();
            // the cost tab on one that is split over costs
            auto rateado = [&q] {
                return BuscaCampo(QStringLiteral("NIMBO_FIN.CUSTO_TITULO_PAGAR"), QStringLiteral("COUNT(*)"),
                                  QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QString(),
                                  q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsFloat())
                           .toInt() > 0;
            };
            for (q.First(); !q.Eof() && (q.FieldByName(QStringLiteral("MULTA")).AsFloat() == 0 ||
                                         (aba == 1 && !rateado()));)
                q.Next();
            QTimer::singleShot(300, [aba, mode] {
                F_Titulo_Pagar_Detalhe->PageControl1->SetActivePageIndex(aba);
                if (mode != QLatin1String("parcelas")) return;
                F_Titulo_Pagar_Detalhe->b_parcela->SetEnabled(true);
                F_Titulo_Pagar_Detalhe->b_parcela->Click();
            });
            lista->B_Altera->Click();
        }
        QApplication::quit();
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    telas::RotaPedida(
        argc, argv, "payables_screens", "telas de contas a pagar sobre um banco de demonstração novo",
        {{"custo", "uma linha de custo nova, plano unificado"},
         {"empenho", "a mesma linha sem o plano unificado"},
         {"modalidade*", "o diálogo da modalidade de pagamento (modalidade, modalidade-pix, "
                         "modalidade-tab N [S [K]], modalidade-forma N C, modalidade-nova N C)"},
         {"lista", "a lista dos títulos a pagar"},
         {"recibo", "a lista com os títulos de recibo [LAYOUT_B]"},
         {"detalhe*", "o detalhe de um título (detalhe-N: a aba N; detalhe-novo; detalhe-oculta)"},
         {"historico", "o histórico de pagamentos"},
         {"ocorrencias", "as ocorrências do título"},
         {"anexos", "os arquivos do título"},
         {"nota", "a primeira nota a pagar na sua página"},
         {"compensacao", "um adiantamento na sua compensação"},
         {"conversao", "a conversão da demonstração"},
         {"parcelas", "o gerador de parcelas"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("custo");
    auto session = testsupport::openErpSession();
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };
    if (mode.startsWith(QLatin1String("modalidade")))
        return modalidade(mode, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : -1,
                          argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0,
                          argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : -1, *session,
                          argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    Application->CreateForm(F_PesquisaGlobal5);
    if (mode == QLatin1String("recibo") && argc > 2) {
        dbserver::Binds layout{{"L", dbserver::Value(std::string(argv[2]))}};
        session->execute("UPDATE NIMBO.CONFIG_NIMBO SET IMPRIME_RECIBO_PAGAR = :L", layout);
    }
    if (mode == QLatin1String("lista") || mode == QLatin1String("recibo") ||
        mode.startsWith(QLatin1String("detalhe")) ||
        QStringList{u"historico"_s, u"ocorrencias"_s, u"anexos"_s, u"nota"_s, u"compensacao"_s,
                    u"conversao"_s, u"parcelas"_s}
            .contains(mode)) {
        // the host's company, as the host sets it before it opens a screen
        session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
        // the school's origin, and three days allowed before today for a new payable's issue date
        if (mode == QLatin1String("detalhe-oculta"))
            session->executeScript(R"(
UPDATE NIMBO.CONFIG_NIMBO SET UTILIZA_ACADEMICO = 1;
INSERT INTO NIMBO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES ('p$dias_emissao_titulo_avulso', 3);
)");
        return titulos(mode);
    }
    session->executeScript(R"(
INSERT INTO NIMBO_FIS.HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO) VALUES (1, 501, 'PAGAMENTO DE PEDÁGIO');
INSERT INTO NIMBO_FIS.HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO) VALUES (2, 502, 'PAGAMENTO DE FRETE');
INSERT INTO NIMBO_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES ('p$_visualiza_historico_titulo_pagar', 1);
)");
    if (mode == QLatin1String("empenho"))
        session->execute("UPDATE NIMBO.CONFIG_NIMBO SET PLANO_CONTAS_UNIFICADO = 0");

    const double titulo =
        session->scalar("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR").toDouble();
    const double empresa =
        session
            ->scalar("SELECT MAX(CODIGO_EMPRESA) FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = "
                     "(SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR)")
            .toDouble();
    db::TQuery custo, total;
    custo.SetSQLText(
        QStringLiteral(R"(SELECT C.SEQUENCIAL_TITULO_PAGAR, C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO,
       C.VALOR, C.OBSERVACAO, C.ID_HISTORICO, T.ORIGEM, O.DESCRICAO DESCRICAO_OBJETO_CUSTO,
       E.DESCRICAO DESCRICAO_EMPENHO, H.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO
  FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C, NIMBO_FIN.TITULO_PAGAR T, NIMBO_GER.OBJETO_CUSTO O,
       NIMBO_GER.EMPENHO E, NIMBO_FIS.HISTORICO H
 WHERE T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR
   AND O.CODIGO_OBJETO_CUSTO(+) = C.CODIGO_OBJETO_CUSTO
   AND E.CODIGO_EMPENHO(+) = C.CODIGO_EMPENHO
   AND H.ID_HISTORICO(+) = C.ID_HISTORICO
   AND 1 = 0)"));
    custo.CachedUpdates = true;
    custo.Open();
    total.SetSQLText(QStringLiteral(R"(SELECT NVL(SUM(C.VALOR), 0) VALOR_DISTRIBUIDO,
       MAX(T.VALOR) - NVL(SUM(C.VALOR), 0) A_DISTRIBUIR
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.CUSTO_TITULO_PAGAR C
 WHERE C.SEQUENCIAL_TITULO_PAGAR(+) = T.SEQUENCIAL_TITULO_PAGAR
   AND T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));
    total.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsFloat(titulo);
    total.Open();
    total.FieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).SetDisplayFormat(QStringLiteral(",0.00"));
    total.FieldByName(QStringLiteral("A_DISTRIBUIR")).SetDisplayFormat(QStringLiteral(",0.00"));
    custo.AfterInsert = [titulo](db::TDataSet& d) {
        d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsFloat(titulo);
        d.FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("D"));
    };

    F_Titulo_Pagar_Detalhe_Custo = Create<TF_Titulo_Pagar_Detalhe_Custo>(Application);
    F_Titulo_Pagar_Detalhe_Custo->Titulo = TTituloPagarCusto{&custo, &total, empresa, titulo, 0, false};
    QTimer::singleShot(200, [&] {
        F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(custo);
        QApplication::quit();
    });
    return app.exec();
}
