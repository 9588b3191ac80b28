#pragma once
// The files attached to payables and entry invoices, handed to the desktop. A stored name comes
// from whoever attached the file, on any workstation: it is written only inside the process's
// private folder, in a folder of its own for each opening, under a name made safe that keeps its
// extension, never replacing a file and never runnable. A kind of file the desktop would run as a
// program is not handed to it.

#include <QString>

namespace db {
class TField;
}

namespace anexos {

// The name the file is written under: folder parts, drive letters, control and format characters
// dropped, at most 200 bytes, its extension kept; never empty.
QString NomeSeguro(const QString& nome);
// A script, executable or launcher by its extension, which the desktop would run.
bool Executavel(const QString& nome);
// Writes the content (a blob field) into a new folder of the private folder and gives the path;
// throws when the file cannot be written whole.
QString GravaTemporario(const QString& nome, const db::TField& conteudo);
// Writes the attachment and asks the desktop to open it; a runnable kind is refused with a message
// and a silent abort, before anything is written.
QString Abre(const QString& nome, const db::TField& conteudo);

} // namespace anexos
