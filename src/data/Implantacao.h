#pragma once
// Settings of the deployment, which the code must not carry: the fixed part of the text
// scrambler's key and the password of the database role. They come from the environment or from the
// file "fechamento.ini" beside the host program, group [Implantacao]; they are never logged.

#include <QString>

namespace implantacao {

// The 47-character fixed part of the scrambler's key; raises when it is not configured.
QString chaveCodificacao();
// The role password; empty when the deployment has none.
QString senhaPapel();

// Another setting of the deployment: the environment variable, else the entry of that name in the
// file's [Implantacao] group; empty when neither holds it.
QString ajuste(const char* variavel, const char* nome);

// For tests and for the host: values that take precedence over the environment and the file.
void definir(const QString& chaveCodificacao, const QString& senhaPapel);

} // namespace implantacao
