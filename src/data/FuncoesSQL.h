#pragma once
// Statement text, optional marked blocks, key lists and small text routines shared by every screen.

#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Switches the marked blocks of a statement on (live SQL) or off (one comment, ':' doubled inside).
void AtivaBlocosSQL(db::TQuery& consulta, const QStringList& blocos, bool ativa);
// Replaces old by new in each line of the statement.
void SubstituiNoSQL(db::TQuery& consulta, const QString& antigo, const QString& novo);
// Every occurrence of old, left to right and without overlap; an empty old leaves the text alone.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);
// The lines trimmed and joined by one blank.
QString JuntaLinhas(const QString& texto);

// Key lists in NIMBO.CLAUSULA_IN, private to the session.
void LimpaClausulaIn(int chave);
// The value's type picks the column: numbers NUMERO, dates DATA, texts CARACTER; anything else is
// refused with "Tipo de dado inválido!".
void GravaClausulaIn(int chave, const QVariant& valor);

// The line of the serial cheque reader without the characters it adds.
QString RemoveCaracteres(const QString& texto);
// A title or document number made fit for a file name.
QString NomeArquivoValido(const QString& texto);
QVariant EscolheValor(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);

// Keyed reversible scrambler of short texts stored by the slip-approval screens, character by
// character from its Windows-1252 code (a character without one is refused): mode "E" scrambles, "D"
// unscrambles, any other mode gives an empty text. The fixed part of the key is a setting of the
// deployment.
QString CodificaTexto(const QString& modo, const QString& texto, const QString& chave);
QStringList SeparaTexto(const QString& texto, const QString& delimitadores);
