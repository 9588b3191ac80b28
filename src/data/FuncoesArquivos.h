#pragma once
// The routines that reach outside the database: opening and printing files through the desktop,
// running a program with administrator rights and waiting for it, system folders, libraries and
// their registration, and merging PDF files (libqpdf here: nothing has to be installed for it).

#include <QString>
#include <QStringList>

using TStringList = QStringList;

// The merged file in the temporary folder under outName (made safe: it cannot leave that folder);
// pdf::EPdfError when an input cannot be read or the file cannot be written.
QString MesclaPDF(const TStringList& arquivos, const QString& outName);
// False when the file does not exist; the desktop's own answer is not examined.
bool AbreArquivo(const QString& arquivo, void* handle = nullptr);
bool ImprimeArquivo(const QString& arquivo, void* handle = nullptr);
// The parameters are split as a command line is and passed as arguments, never through a shell.
// The program runs through the elevation program (pkexec) when there is one. False when it could
// not be started or the user refused elevation (the elevation program ends with 126 or 127);
// otherwise true once it ended, whatever its own exit code.
bool ExecutaComoAdministrador(const QString& programa, const QString& parametros);
// What starts a program with administrator rights: empty runs it as it is.
QString& ProgramaElevacao();
void RegistraDLL(const QString& caminhoRegsvr32, const QString& dll, bool registrar, bool avisar);
void InstalaDLLsPDF(bool avisar);
bool DLLDisponivel(const QString& arquivo);
QString DiretorioSistema();
QString PastaEspecial(int csidl);
QString PastaDadosComuns();
QString CaminhoRegsvr32();
