#include "platform/report/Viewer.h"

#include "platform/report/Render.h"

#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace rpt {

class TppViewer::PageWidget : public QWidget
{
public:
    explicit PageWidget(QWidget* parent) : QWidget(parent) {}
    QImage image;
    int margin = 30;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!image.isNull()) {
            p.fillRect(QRect(margin + 4, margin + 4, image.width(), image.height()), Qt::darkGray);
            p.drawImage(margin, margin, image);
        }
    }
};

TppViewer::TppViewer(QWidget* parent) : QScrollArea(parent), pageWidget_(new PageWidget(this))
{
    setWidget(pageWidget_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
}

TppViewer::~TppViewer() = default;

void TppViewer::SetReport(TppReport* r)
{
    report_ = r;
    doc_ = Document{};
    page_ = 0;
    pending_ = false;
    showPage();
}

void TppViewer::Regenerate()
{
    if (!report_) {
        return;
    }
    doc_ = report_->Layout(1);
    page_ = 0;
    pending_ = !doc_.complete;
    setStatus(pending_ ? QStringLiteral("Gerando página 2...")
                       : QStringLiteral("Página 1 de %1").arg(doc_.pageCount()));
    showPage();
    if (pending_) {
        QTimer::singleShot(0, this, [this] { finishLayout(); });
    }
}

void TppViewer::finishLayout()
{
    if (!pending_ || !report_) {
        return;
    }
    pending_ = false;
    const int keep = page_;
    doc_ = report_->Layout();
    page_ = std::clamp(keep, 0, std::max(doc_.pageCount() - 1, 0));
    showPage();
    setStatus(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(doc_.pageCount()));
}

double TppViewer::scale() const
{
    const double screenPerMm = logicalDpiX() / 25.4;
    if (doc_.pages.empty()) {
        return screenPerMm * percent_ / 100.0;
    }
    const Page& pg = doc_.pages[std::size_t(page_)];
    const double w = std::max(1, viewport()->width() - 2 * DeadSpace);
    const double h = std::max(1, viewport()->height() - 2 * DeadSpace);
    switch (zoomSetting_) {
    case zsPageWidth:
        return w / pg.width;
    case zsWholePage:
        return std::min(w / pg.width, h / pg.height);
    case zs100Percent:
        return screenPerMm;
    case zsPercentage:
        return screenPerMm * percent_ / 100.0;
    }
    return screenPerMm;
}

void TppViewer::SetZoomSetting(TppZoomSetting z)
{
    zoomSetting_ = z;
    if (z == zs100Percent) {
        percent_ = 100;
    }
    showPage();
}

void TppViewer::SetZoomPercentage(int p)
{
    percent_ = std::max(1, p);
    zoomSetting_ = zsPercentage;
    showPage();
}

void TppViewer::showPage()
{
    pageWidget_->margin = DeadSpace;
    if (doc_.pages.empty()) {
        pageWidget_->image = QImage();
        pageWidget_->resize(viewport()->size());
        pageWidget_->update();
        return;
    }
    const double k = scale();
    QImage img = renderPage(doc_, page_, k * 25.4);
    if (PageColor != Qt::white) {
        img.fill(PageColor);
        QPainter p(&img);
        paintPage(p, doc_, page_, k);
    }
    pageWidget_->image = img;
    pageWidget_->resize(img.width() + 2 * DeadSpace, img.height() + 2 * DeadSpace);
    pageWidget_->update();
}

void TppViewer::GotoPage(int n)
{
    finishLayout();
    if (doc_.pages.empty()) {
        return;
    }
    const int target = std::clamp(n, 1, doc_.pageCount()) - 1;
    if (target == page_) {
        return;
    }
    page_ = target;
    showPage();
    setStatus(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(doc_.pageCount()));
    if (OnPageChange) {
        OnPageChange();
    }
}

void TppViewer::FirstPage()
{
    GotoPage(1);
}
void TppViewer::PriorPage()
{
    GotoPage(page_);
}
void TppViewer::NextPage()
{
    if (page_ + 1 >= doc_.pageCount()) {
        finishLayout();
    }
    GotoPage(page_ + 2);
}
void TppViewer::LastPage()
{
    finishLayout();
    GotoPage(doc_.pageCount());
}

int TppViewer::VertScrollPos() const
{
    return verticalScrollBar()->value();
}
int TppViewer::ClientHeight() const
{
    return viewport()->height();
}
int TppViewer::VertScrollRange() const
{
    return verticalScrollBar()->maximum() + viewport()->height();
}
void TppViewer::ScrollTo(int y)
{
    verticalScrollBar()->setValue(y);
}
void TppViewer::ScrollBy(int dy)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void TppViewer::setStatus(const QString& s)
{
    status_ = s;
    if (OnStatusChange) {
        OnStatusChange();
    }
}

void TppViewer::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    if (zoomSetting_ == zsPageWidth || zoomSetting_ == zsWholePage) {
        showPage();
    }
}

} // namespace rpt
