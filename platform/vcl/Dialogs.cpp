/*
 * Turns the classic dialog calls into request structs and passes them to one DialogService, which
 * shows Qt dialogs unless another service is installed. The free functions and the Execute methods
 * fill a request from their arguments or fields, call Dialogs() and copy the answers back only
 * when the user accepted. QtDialogService keeps nothing between calls; the one shared variable is
 * the pointer that SetDialogService swaps. Its translated words follow the default QLocale, so the
 * language has to be set before a dialog opens.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>

namespace vcl {

// The default hands over to the form's own loop; being virtual, it lets an installed service
// answer for the form instead of waiting for a user.
void DialogService::RunModal(TForm& form)
{
    form.RunModalLoop();
}

namespace {

// The service's own words in the screens' language (the ERP's, never the machine's): Portuguese,
// Spanish or English, as the locale the language set.
QString inLanguage(const char* pt, const char* es, const char* en)
{
    // QLocale() is read at each call, so a language changed while running shows in the next
    // dialog.
    switch (QLocale().language()) {
    case QLocale::Spanish:
        return QString::fromUtf8(es);
    case QLocale::English:
        return QString::fromUtf8(en);
    default:
        return QString::fromUtf8(pt);
    }
}

QWidget* dialogParent()
{
    // The modal form comes first: a dialog parented to a form beneath it could open behind the
    // window that holds the input. A null result leaves the dialog without a parent.
    if (TForm* f = Screen->ModalForm()) return f;
    return Screen->ActiveForm();
}

// Filters written "Name|*.a;*.b|Other|*.*" become Qt's "Name (*.a *.b);;Other (*.*)".
QString qtFilter(const QString& filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString name = parts[i];
        out << (name.contains(QLatin1Char('(')) ? name
                                                : name + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

class QtDialogService : public DialogService
{
public:
    TModalResult MessageBox(const MessageBoxRequest& r) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(r.Caption);
        box.setText(r.Text);
        switch (r.Type) {
        case mtWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case mtError:
            box.setIcon(QMessageBox::Critical);
            break;
        case mtInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case mtConfirmation:
            box.setIcon(QMessageBox::Question);
            break;
        case mtCustom:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        // Buttons are added in this order whatever order the caller named them in; the role then
        // lets Qt place them as the platform does.
        static const struct
        {
            TMsgDlgBtn button;
            const char* pt;
            const char* es;
            const char* en;
            QMessageBox::ButtonRole role;
        } order[] = {
            {mbYes, "&Sim", "&Sí", "&Yes", QMessageBox::YesRole},
            {mbNo, "&Não", "&No", "&No", QMessageBox::NoRole},
            {mbOK, "OK", "OK", "OK", QMessageBox::AcceptRole},
            {mbCancel, "Cancelar", "Cancelar", "Cancel", QMessageBox::RejectRole},
            {mbAbort, "&Abortar", "&Abortar", "&Abort", QMessageBox::RejectRole},
            {mbRetry, "&Repetir", "&Reintentar", "&Retry", QMessageBox::AcceptRole},
            {mbIgnore, "&Ignorar", "&Ignorar", "&Ignore", QMessageBox::AcceptRole},
            {mbAll, "&Todos", "&Todos", "&All", QMessageBox::YesRole},
            {mbNoToAll, "N&ão para todos", "N&o a todos", "N&o to All", QMessageBox::NoRole},
            {mbYesToAll, "Sim para &todos", "Sí a &todos", "Yes to &All", QMessageBox::YesRole},
        };
        QList<std::pair<QAbstractButton*, TMsgDlgBtn>> buttons;
        for (const auto& o : order) {
            if (!r.Buttons.Contains(o.button)) continue;
            QPushButton* b = box.addButton(inLanguage(o.pt, o.es, o.en), o.role);
            buttons.append({b, o.button});
            if (o.button == r.DefaultButton) box.setDefaultButton(b);
            // Escape answers Cancel, or No when there is no Cancel: with Yes and No alone it means
            // No, with Yes, No and Cancel it means Cancel.
            if (o.button == mbCancel || (o.button == mbNo && !r.Buttons.Contains(mbCancel)))
                box.setEscapeButton(b);
        }
        // Reached when the set names no button of the table; the box then gets an OK, so there is
        // something to press and a result to return.
        if (buttons.isEmpty())
            buttons.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mbOK});
        // The box is as wide as its text needs; a longer caption would be cut in the title bar.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            const int caption =
                QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(r.Caption);
            // An extra last row without height, spanning the whole grid, whose minimum width
            // pushes the box out to the caption's width plus 120 pixels. The layout takes
            // ownership of the item.
            grid->addItem(new QSpacerItem(caption + 120, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        box.exec();
        for (const auto& [b, id] : buttons)
            if (box.clickedButton() == b) return ModalResultOf(id);
        // No listed button was clicked, so the mildest answer the box offers is returned: Cancel
        // if present, else No, else OK.
        return r.Buttons.Contains(mbCancel) ? mrCancel : r.Buttons.Contains(mbNo) ? mrNo : mrOk;
    }

    bool InputQuery(InputRequest& r) override
    {
        QInputDialog dlg(dialogParent());
        dlg.setWindowTitle(r.Caption);
        dlg.setLabelText(r.Prompt);
        dlg.setTextValue(r.Value);
        dlg.setTextEchoMode(r.Password ? QLineEdit::Password : QLineEdit::Normal);
        dlg.setOkButtonText(QStringLiteral("OK"));
        dlg.setCancelButtonText(inLanguage("Cancelar", "Cancelar", "Cancel"));
        if (dlg.exec() != QDialog::Accepted) return false;
        r.Value = dlg.textValue();
        return true;
    }

    bool ChooseFile(FileRequest& r) override
    {
        QFileDialog dlg(dialogParent(), r.Title, r.InitialDir, qtFilter(r.Filter));
        dlg.setAcceptMode(r.Mode == FileRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(r.Mode == FileRequest::Save ? QFileDialog::AnyFile
                        : r.MultiSelect             ? QFileDialog::ExistingFiles
                                                    : QFileDialog::ExistingFile);
        if (!r.DefaultExt.isEmpty()) dlg.setDefaultSuffix(r.DefaultExt);
        if (!r.FileName.isEmpty()) dlg.selectFile(r.FileName);
        QStringList filters = dlg.nameFilters();
        // FilterIndex counts from 1, the list from 0: index 2 selects filters[1]. An index out of
        // range leaves the dialog's own first choice.
        if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size())
            dlg.selectNameFilter(filters[r.FilterIndex - 1]);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        r.Files = dlg.selectedFiles();
        r.FileName = r.Files.first();
        // Back to counting from 1. indexOf gives -1 for a filter not in the list, which becomes 0.
        r.FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
        return true;
    }

    bool ChooseFolder(FolderRequest& r) override
    {
        // Opens at the current folder, or at Root when there is none. Root is only a starting
        // point: the user can browse above it.
        QString dir = QFileDialog::getExistingDirectory(dialogParent(), r.Caption,
                                                        r.Directory.isEmpty() ? r.Root : r.Directory);
        if (dir.isEmpty()) return false;
        r.Directory = dir;
        return true;
    }

    bool ChoosePrinter(PrinterRequest& r) override
    {
        QPrinter printer;
        if (!r.PrinterName.isEmpty()) printer.setPrinterName(r.PrinterName);
        printer.setCopyCount(r.Copies);
        QPrintDialog dlg(&printer, dialogParent());
        dlg.setOption(QAbstractPrintDialog::PrintToFile, r.AllowPrintToFile);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, r.AllowPages);
        if (r.AllowPages) {
            dlg.setMinMax(r.MinPage, r.MaxPage);
            // A FromPage of 0 means no range was asked for, so the dialog's page fields are left
            // alone.
            if (r.FromPage > 0) dlg.setFromTo(r.FromPage, r.ToPage);
        }
        if (dlg.exec() != QDialog::Accepted) return false;
        // "Print to File (PDF)" leaves the printer's name empty and names the file instead
        r.OutputFileName = r.AllowPrintToFile && printer.outputFormat() == QPrinter::PdfFormat
                               ? printer.outputFileName()
                               : QString();
        r.PrinterName = printer.printerName();
        r.Copies = printer.copyCount();
        r.PrintRange = printer.printRange() == QPrinter::PageRange;
        r.FromPage = printer.fromPage();
        r.ToPage = printer.toPage();
        return true;
    }
};

QtDialogService qtService;
DialogService* current = nullptr;

} // namespace

DialogService& Dialogs()
{
    // Looked up at each call, so a newly installed service answers the next dialog. A reference
    // kept across SetDialogService would go on naming the old one.
    return current ? *current : qtService;
}

DialogService* SetDialogService(DialogService* service)
{
    // The returned pointer is null when the Qt service was in force; handing it back to this
    // function restores either state. Only the pointer is kept, so the service must live as long
    // as it is installed.
    DialogService* previous = current;
    current = service;
    return previous;
}

QString DefaultCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return inLanguage("Aviso", "Advertencia", "Warning");
    case mtError:
        return inLanguage("Erro", "Error", "Error");
    case mtInformation:
        return inLanguage("Informação", "Información", "Information");
    case mtConfirmation:
        return inLanguage("Confirmação", "Confirmación", "Confirm");
    case mtCustom:
        break;
    }
    return Application->Title;
}

TModalResult MessageDlgCaption(const QString& caption, const QString& msg, TMsgDlgType type,
                               TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    MessageBoxRequest r;
    r.Type = type;
    r.Text = msg;
    r.Caption = caption.isEmpty() ? DefaultCaption(type) : caption;
    // An empty set would leave the user nothing to press, so it becomes a lone OK.
    r.Buttons = buttons.Empty() ? TMsgDlgButtons{mbOK} : buttons;
    // A default button that is not in the box is replaced by the first one present in this order.
    // With Yes and No and the default argument mbOK, mbYes is taken; with No and Cancel, mbNo.
    if (!r.Buttons.Contains(defaultButton))
        for (TMsgDlgBtn b :
             {mbYes, mbOK, mbNo, mbCancel, mbRetry, mbAbort, mbIgnore, mbAll, mbNoToAll, mbYesToAll})
            if (r.Buttons.Contains(b)) {
                defaultButton = b;
                break;
            }
    r.DefaultButton = defaultButton;
    return Dialogs().MessageBox(r);
}

TModalResult MessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    return MessageDlgCaption(QString(), msg, type, buttons);
}

void ShowMessage(const QString& msg)
{
    MessageDlgCaption(Application->Title, msg, mtCustom, {mbOK});
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    InputRequest r;
    r.Caption = caption;
    r.Prompt = prompt;
    r.Value = value;
    // The service works on the request's copy, so value keeps its old text when the user cancels.
    if (!Dialogs().InputQuery(r)) return false;
    value = r.Value;
    return true;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QString v = defaultValue;
    // Cancelling and accepting the default unchanged give the same result; a caller that must tell
    // them apart needs InputQuery.
    return InputQuery(caption, prompt, v) ? v : defaultValue;
}

bool SelectDirectory(const QString& caption, const QString& root, QString& directory)
{
    FolderRequest r;
    r.Caption = caption;
    r.Root = root;
    r.Directory = directory;
    if (!Dialogs().ChooseFolder(r)) return false;
    directory = r.Directory;
    return true;
}

TOpenDialog::TOpenDialog(TComponent* owner, const QString& name) : TNonVisualComponent(owner, name)
{
}

bool TOpenDialog::Execute()
{
    FileRequest r;
    r.Mode = kind_;
    r.Title = Title;
    r.Filter = Filter;
    r.FilterIndex = FilterIndex;
    r.InitialDir = InitialDir;
    r.DefaultExt = DefaultExt;
    r.FileName = FileName;
    r.MultiSelect = MultiSelect;
    // TSaveDialog shares this method and differs only in kind_. The fields change after an
    // accepted choice only, so a cancelled dialog can be shown again with the same start values.
    if (!Dialogs().ChooseFile(r)) return false;
    FileName = r.FileName;
    // When a service fills in only FileName, Files still gets that one name, so callers can loop
    // over it in either case.
    Files = r.Files.isEmpty() ? QStringList{r.FileName} : r.Files;
    FilterIndex = r.FilterIndex;
    return true;
}

TSaveDialog::TSaveDialog(TComponent* owner, const QString& name) : TOpenDialog(owner, name)
{
    kind_ = FileRequest::Save;
}

TPrintDialog::TPrintDialog(TComponent* owner, const QString& name) : TNonVisualComponent(owner, name)
{
}

bool TPrintDialog::Execute()
{
    // PrintRange is an answer only: the value it had before is not sent to the service.
    // AllowPrintToFile stays at its default of false.
    PrinterRequest r;
    r.PrinterName = PrinterName;
    r.Copies = Copies;
    r.AllowPages = AllowPages;
    r.FromPage = FromPage;
    r.ToPage = ToPage;
    r.MinPage = MinPage;
    r.MaxPage = MaxPage;
    if (!Dialogs().ChoosePrinter(r)) return false;
    PrinterName = r.PrinterName;
    Copies = r.Copies;
    FromPage = r.FromPage;
    ToPage = r.ToPage;
    PrintRange = r.PrintRange;
    return true;
}

} // namespace vcl
