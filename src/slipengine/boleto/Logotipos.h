#pragma once
// The bank marks that the slip's bank box shows: pictures of our own, a rounded box in the bank's
// colour with the bank's short name in white, drawn once and shared by every layout.

#include <QImage>
#include <QString>
#include <QStringList>

namespace slip {

// The marks by the stem their image components carry after "imgNomeBanco" ("Itau", "HSBC").
QStringList NomesLogotipos();
// The picture of that mark; a null picture for a name that is not one.
QImage Logotipo(const QString& ANome);

} // namespace slip
