#pragma once
// The one service behind every message box, input box, file, folder and printer chooser and modal
// showing. Screens call the classic functions below; the service decides how the question reaches
// the user (Qt dialogs) or a test's script.

#include "platform/vcl/Component.h"
#include "platform/vcl/Types.h"

#include <QStringList>

namespace vcl {

class TForm;

struct MessageBoxRequest
{
    TMsgDlgType Type = mtCustom;
    QString Text;
    QString Caption; // already the caption that shows: the type's own when the caller gave none
    TMsgDlgButtons Buttons{mbOK};
    TMsgDlgBtn DefaultButton = mbOK;
};

struct InputRequest
{
    QString Caption;
    QString Prompt;
    QString Value; // the initial text in, the answer out
    bool Password = false;
};

struct FileRequest
{
    enum Kind
    {
        Open,
        Save
    };
    Kind Mode = Open;
    QString Title;
    QString Filter; // "Planilhas (*.xlsx)|*.xlsx|Todos|*.*"
    int FilterIndex = 1;
    QString InitialDir;
    QString DefaultExt;
    QString FileName;  // initial name in, the chosen one out
    QStringList Files; // every chosen file when multi-select
    bool MultiSelect = false;
};

struct FolderRequest
{
    QString Caption;
    QString Root;
    QString Directory; // initial folder in, the chosen one out
};

struct PrinterRequest
{
    QString PrinterName; // the current printer in, the chosen one out
    int Copies = 1;
    bool AllowPages = false;
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
    bool PrintRange = false; // the user chose pages rather than all
    // The chooser offers printing into a PDF file instead of a printer (also where no printer is
    // installed); OutputFileName is that file when the user chose it, empty for a printer.
    bool AllowPrintToFile = false;
    QString OutputFileName;
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    // The modal result of the button pressed.
    virtual TModalResult MessageBox(const MessageBoxRequest& request) = 0;
    // False when cancelled.
    virtual bool InputQuery(InputRequest& request) = 0;
    virtual bool ChooseFile(FileRequest& request) = 0;
    virtual bool ChooseFolder(FolderRequest& request) = 0;
    virtual bool ChoosePrinter(PrinterRequest& request) = 0;
    // Runs the modal loop of a form that is being shown modally.
    virtual void RunModal(TForm& form);
};

// The service in force: the Qt one unless a test installed its own.
DialogService& Dialogs();
// Installs a service (not owned); null gives the Qt one back. Returns the previous one.
DialogService* SetDialogService(DialogService* service);

// The caption a message box of that type shows when the caller gives none.
QString DefaultCaption(TMsgDlgType type);

TModalResult MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
TModalResult MessageDlgCaption(const QString& caption, const QString& msg, TMsgDlgType type,
                               TMsgDlgButtons buttons, TMsgDlgBtn defaultButton = mbOK);
void ShowMessage(const QString& msg);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
bool SelectDirectory(const QString& caption, const QString& root, QString& directory);

// File choosers as components.
class TOpenDialog : public TNonVisualComponent
{
    Q_OBJECT
public:
    TOpenDialog(TComponent* owner, const QString& name);
    bool Execute();
    QString FileName;
    QStringList Files;
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString DefaultExt;
    QString Title;
    bool MultiSelect = false;

protected:
    FileRequest::Kind kind_ = FileRequest::Open;
};

class TSaveDialog : public TOpenDialog
{
    Q_OBJECT
public:
    TSaveDialog(TComponent* owner, const QString& name);
};

class TPrintDialog : public TNonVisualComponent
{
    Q_OBJECT
public:
    TPrintDialog(TComponent* owner, const QString& name);
    bool Execute();
    QString PrinterName;
    int Copies = 1;
    bool AllowPages = false; // page numbers allowed
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
    bool PrintRange = false;
};

} // namespace vcl
