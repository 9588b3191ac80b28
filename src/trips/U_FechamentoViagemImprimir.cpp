/*
 * Shows the print options of the trip settlement report and runs the report, whose layout and
 * queries belong to the trip list form. Both buttons reach one handler, which reopens the list's
 * report queries with the check box's choice, stamps the report and then prints or previews it
 * according to the sender. F_FechamentoViagem must therefore exist, with its current row on the
 * wanted trip, before either button is clicked.
 */
#include "src/trips/U_FechamentoViagemImprimir.h"

#include "platform/db/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/reports/U_Preview.h"
#include "src/trips/U_FechamentoViagem.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_FechamentoViagemImprimir* F_FechamentoViagemImprimir = nullptr;

TF_FechamentoViagemImprimir::TF_FechamentoViagemImprimir(TComponent* owner) : TF_Print_Form5(owner)
{
    build();
    // bound before creation ends, so that the base guards both against a second click
    B_Visualiza->OnClick = [this](QObject* s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](QObject* s) { B_VisualizaClick(s); };
}

void TF_FechamentoViagemImprimir::build()
{
    setObjectName(u"F_FechamentoViagemImprimir"_s);
    SetCaption(u"Relatório de Acerto de Viagem"_s);
    ui::Lay(
        ClientArea,
        ui::Column({10, 8, 10, 10}, 6,
                   {
                       UI_MAKE(GroupBox1, u"Opção de Impressão"_s)
                           .Holds(ui::Row({10, 6, 10, 8}, 6,
                                          {
                                              UI_MAKE(CheckBox1, u"Despesas a Prazo"_s).Set([](TCheckBox& c) {
                                                  c.SetChecked(true);
                                              }),
                                              ui::Stretch(),
                                          })),
                       ui::Stretch(),
                   }));
    PopupMenu1 = new TPopupMenu(this, u"PopupMenu1"_s);
    Sair1 = new TMenuItem(PopupMenu1, u"Sair1"_s, u"Sair"_s, TextToShortCut(u"Esc"_s));
    Sair1->OnClick = [this](QObject* s) { B_SairClick(s); };
    SetPopupMenu(PopupMenu1);
    resize(380, 170);
}

void TF_FechamentoViagemImprimir::B_VisualizaClick(QObject* Sender)
{
    TF_Print_Form5::B_VisualizaClick(Sender);
    TF_FechamentoViagem& lista = *F_FechamentoViagem;
    lista.AbreRelatorio(CheckBox1->Checked());
    rpt::TppReport& r = lista.ppReport1;
    r.PrintDateTime = db::Now();
    // Read after AbreRelatorio, because the user name is a column of the query that was just
    // reopened.
    r.UserName = lista.Q_Relatorio->FieldByName(u"USUARIO"_s).AsString();
    if (Sender == B_Imprime) {
        r.AllowPrintToFile = true;
        // When no printer is chosen the method ends here: nothing prints, and the list's queries
        // stay open.
        if (!EscolheImpressora(r, r.AllowPrintToFile)) return;
        r.DeviceType = u"Printer"_s;
        r.Print();
        return;
    }
    r.DeviceType = u"Screen"_s;
    F_Preview = Create<TF_Preview>(this);
    struct Libera
    {
        // Frees the preview and clears F_Preview on leaving the method, also when Execute throws.
        ~Libera() { FreeAndNil(F_Preview); }
    } libera;
    F_Preview->Execute(r);
}
