#pragma once
// The text job's own preview window: its pages as the report engine draws them, one at a time, with
// paging by keys and buttons, the job sent to the printer from it when its print key is active, and
// the pages written as a PDF file.

#include "platform/textprint/RDprint.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace textprint {

class TRDprintPreview : public QDialog
{
    Q_OBJECT
public:
    explicit TRDprintPreview(TRDprint& job, QWidget* parent = nullptr);

    int Pagina() const { return page_ + 1; }
    int Paginas() const { return doc_.pageCount(); }
    void IrPara(int pagina); // from 1; outside the job, the nearest page
    // Sends the job as printed text (TRDprint::Imprime); a refusal is shown in a box.
    void Imprime();
    // Writes the pages as a PDF file; an empty path asks for one.
    void GravaPdf(const QString& path = {});

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostra();
    TRDprint& job_;
    rpt::Document doc_;
    int page_ = 0;
    QLabel* pagina_;
    QLabel* situacao_;
    QScrollArea* area_;
    QPushButton* imprimir_;
};

} // namespace textprint
