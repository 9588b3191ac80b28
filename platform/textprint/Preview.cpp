#include "platform/textprint/Preview.h"

#include "platform/report/Render.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace textprint {

TRDprintPreview::TRDprintPreview(TRDprint& job, QWidget* parent)
    : QDialog(parent), job_(job), doc_(job.document())
{
    setObjectName(QStringLiteral("RDprintPreview"));
    setWindowTitle(job.OpcoesPreview.CaptionPreview);
    resize(980, 760);
    auto* botoes = new QHBoxLayout;
    auto botao = [&](const QString& texto, const QString& nome, auto acao) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    botao(QStringLiteral("&Primeira"), QStringLiteral("Primeira"), [this] { IrPara(1); });
    botao(QStringLiteral("&Anterior"), QStringLiteral("Anterior"), [this] { IrPara(Pagina() - 1); });
    botao(QStringLiteral("Pró&xima"), QStringLiteral("Proxima"), [this] { IrPara(Pagina() + 1); });
    botao(QStringLiteral("Ú&ltima"), QStringLiteral("Ultima"), [this] { IrPara(Paginas()); });
    imprimir_ = botao(QStringLiteral("&Imprimir"), QStringLiteral("Imprimir"), [this] { Imprime(); });
    imprimir_->setEnabled(job.OpcoesPreview.BotaoImprimir);
    imprimir_->setVisible(job.OpcoesPreview.BotaoImprimirVisivel);
    botao(QStringLiteral("P&DF"), QStringLiteral("Pdf"), [this] { GravaPdf(); });
    botoes->addStretch();
    situacao_ = new QLabel(this);
    botoes->addWidget(situacao_);
    botao(QStringLiteral("&Fechar"), QStringLiteral("Fechar"), [this] { accept(); });

    area_ = new QScrollArea(this);
    area_->setBackgroundRole(QPalette::Dark);
    area_->setAlignment(Qt::AlignHCenter);
    pagina_ = new QLabel;
    area_->setWidget(pagina_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(botoes);
    l->addWidget(area_, 1);
    mostra();
}

void TRDprintPreview::IrPara(int pagina)
{
    page_ = std::clamp(pagina, 1, std::max(1, Paginas())) - 1;
    mostra();
}

void TRDprintPreview::mostra()
{
    if (Paginas() == 0) {
        pagina_->setText(QStringLiteral("Nenhuma página"));
        situacao_->setText({});
        return;
    }
    const double dpi = 96.0 * job_.OpcoesPreview.PreviewZoom / 100.0;
    pagina_->setPixmap(QPixmap::fromImage(rpt::renderPage(doc_, page_, dpi)));
    pagina_->adjustSize();
    situacao_->setText(QStringLiteral("Página %1 de %2").arg(Pagina()).arg(Paginas()));
}

void TRDprintPreview::Imprime()
{
    if (!imprimir_->isEnabled()) return;
    try {
        job_.Imprime();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void TRDprintPreview::GravaPdf(const QString& path)
{
    QString arquivo = path;
    if (arquivo.isEmpty())
        arquivo = QFileDialog::getSaveFileName(this, windowTitle(), {}, QStringLiteral("PDF (*.pdf)"));
    if (arquivo.isEmpty()) return;
    try {
        rpt::writePdf(doc_, arquivo);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void TRDprintPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        IrPara(Pagina() + 1);
        return;
    case Qt::Key_PageUp:
        IrPara(Pagina() - 1);
        return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) {
            IrPara(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            IrPara(Paginas());
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

} // namespace textprint
