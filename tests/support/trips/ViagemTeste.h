#pragma once
// What the tests of the trip detail's dialogs share: a pending trip of their own, the trip list
// created as the entry creates it but left hidden (so that the dialogs are the windows in front),
// and the trip put into the detail as the list leaves it for a pending trip.

#include <QDate>

#include <cstdint>

class QWidget;
class TF_FechamentoViagem;
namespace dbserver {
class Session;
}

namespace testsupport {

// A pending trip of company 1 on the day, of carrier 1, with its plate, driver and freight value.
std::int64_t ViagemPendente(dbserver::Session& session, QDate dia, const char* placa, int motorista,
                            double valorFrete);

// The trip list made and its show run without showing it; its detail is F_FechamentoViagemDetalhe.
TF_FechamentoViagem& ListaOculta();

// The list searches the day, the trip becomes its current row and the detail's MainTable, and the
// detail reads the trip's expense header, items and revenues. Returns false when the list does not
// show the trip or the trip has no expense header.
bool AbreNoDetalhe(TF_FechamentoViagem& lista, QDate dia, std::int64_t viagem);

// The window of the widget in front again, as the window system brings back the window that a
// closed one was over, and the widget focused.
void NaFrente(QWidget* w);

} // namespace testsupport
