#pragma once
// The outside slip component's automation server "CobreBemX.ContaCorrente", as this system stands it
// in: the account object with its slip and e-mail defaults and its collection of documents, whose
// ImprimeBoletosSemPreview lays every document out on the slip engine's layouts and sends the pages
// to the default print queue, keeping no file. The component knows its account's bank from its own
// set-up; the stand-in takes it as the account's CodigoBanco.

#include <QString>

// Registers the server under its ProgID with the automation registry (again: no change).
void RegistraServidorCobreBemX();

inline const QString kProgIdCobreBemX = QStringLiteral("CobreBemX.ContaCorrente");
