#pragma once
// The files attached to payables and entry invoices, handed to the desktop. A stored name comes
// from whoever attached the file, on any workstation: it is written only inside the process's
// private folder, in a folder of its own for each opening, under a name made safe that keeps its
// extension, never replacing a file and never runnable. Only the kinds known to be documents and
// images are handed to the desktop; any other kind might be run as a program.

#include <QString>

namespace db {
class TField;
}

namespace anexos {

// The name the file is written under: folder parts, drive letters, control and format characters
// dropped, at most 200 bytes, its extension kept; never empty.
QString NomeSeguro(const QString& nome);
// A document or an image by its extension, which the desktop opens without running anything.
bool DocumentoConhecido(const QString& nome);
// Writes the content (a blob field) into a new folder of the private folder and gives the path;
// throws when the file cannot be written whole.
QString GravaTemporario(const QString& nome, const db::TField& conteudo);
// Writes the attachment and asks the desktop to open it; a kind not known to be a document is
// refused with a message and a silent abort, before anything is written.
QString Abre(const QString& nome, const db::TField& conteudo);

} // namespace anexos
