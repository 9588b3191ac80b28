#include "tests/support/trips/ViagemTeste.h"

#include "platform/dbserver/Functions.h"
#include "platform/dbserver/Session.h"
#include "platform/vcl/Application.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace testsupport {

using dbserver::Binds;
using dbserver::Value;

std::int64_t ViagemPendente(dbserver::Session& session, QDate dia, const char* placa, int motorista,
                            double valorFrete)
{
    const std::int64_t id = session.nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA");
    Binds b{{"ID", Value(id)},
            {"DATA", Value::date(dbserver::daysFromCivil(dia.year(), dia.month(), dia.day(), 0, 0, 0))},
            {"PLACA", Value(placa)},
            {"MOTORISTA", Value(motorista)},
            {"FRETE", Value(valorFrete)}};
    session.execute("INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
                    "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA_VEICULO, "
                    "VALOR_FRETE) VALUES (:ID, 1, 1, :DATA, 1, :MOTORISTA, :PLACA, :FRETE)",
                    b);
    return id;
}

TF_FechamentoViagem& ListaOculta()
{
    vcl::Application->CreateForm(F_FechamentoViagem);
    F_FechamentoViagem->FormShow(F_FechamentoViagem);
    return *F_FechamentoViagem;
}

bool AbreNoDetalhe(TF_FechamentoViagem& lista, QDate dia, std::int64_t viagem)
{
    lista.AdrockDateTimeEdit1->SetDate(dia);
    lista.AdrockDateTimeEdit2->SetDate(dia);
    lista.b_Novo->Click();
    db::TQuery& q = *lista.Q_ViagemTransportadora;
    if (!q.Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), double(viagem))) return false;
    TF_FechamentoViagemDetalhe& d = *F_FechamentoViagemDetalhe;
    d.p_fechado = false;
    d.MainTable = &q;
    q.Edit();
    d.Q_VerificaLancamento->Close();
    d.Q_VerificaLancamento->ParamByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"))
        .SetAsFloat(double(viagem));
    d.Q_VerificaLancamento->Open();
    if (d.Q_VerificaLancamento->IsEmpty()) return false;
    for (db::TQuery* t : {d.Q_Item_Lancamento_Despesa, d.Q_FreteCTRC}) {
        t->Close();
        t->Open();
    }
    return true;
}

void NaFrente(QWidget* w)
{
    QWidget* janela = w->window();
    janela->activateWindow();
    if (janela->windowHandle()) janela->windowHandle()->requestActivate();
    if (!QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }))
        ADD_FAILURE() << "the window of " << w->objectName().toStdString() << " did not come to the front";
    w->setFocus();
}

} // namespace testsupport
