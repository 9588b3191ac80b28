#pragma once
// The report viewer control: one page at a time at a zoom, with paging and scrolling. It lays the
// first page out first and shows it, then lays out the rest from the event loop.

#include "platform/report/Report.h"

#include <QScrollArea>

#include <functional>
#include <optional>

namespace rpt {

enum TppZoomSetting
{
    zsPageWidth,
    zsWholePage,
    zs100Percent,
    zsPercentage
};

class TppViewer : public QScrollArea
{
    Q_OBJECT
public:
    explicit TppViewer(QWidget* parent = nullptr);
    ~TppViewer() override;

    TppReport* Report() const { return report_; }
    void SetReport(TppReport* r);
    // Lays the report out again: the first page at once, the rest when the event loop runs.
    void Regenerate();
    // Finishes a pending layout now.
    void finishLayout();
    const Document& document() const { return doc_; }

    TppZoomSetting ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSetting z);
    int ZoomPercentage() const { return percent_; }
    void SetZoomPercentage(int p); // also sets zsPercentage
    // Device pixels per millimetre at the current zoom.
    double scale() const;

    int AbsolutePageNo() const { return page_ + 1; }
    int AbsolutePageCount() const { return doc_.pageCount(); }
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Pages outside the report go to the nearest one.
    void GotoPage(int n);
    QString Status() const { return status_; }

    // Scrolling inside the page.
    int VertScrollPos() const;
    int VertScrollRange() const; // the scroll bar's maximum + the client height
    int ClientHeight() const;
    void ScrollTo(int y);
    void ScrollBy(int dy);
    int ScrollIncrement() const { return 20; }

    QColor PageColor = Qt::white;
    int DeadSpace = 30;

    std::function<void()> OnPageChange;
    std::function<void()> OnStatusChange;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showPage();
    void setStatus(const QString& s);

    class PageWidget;
    TppReport* report_ = nullptr;
    Document doc_;
    bool pending_ = false;
    int page_ = 0;
    TppZoomSetting zoomSetting_ = zsPageWidth;
    int percent_ = 100;
    QString status_;
    PageWidget* pageWidget_;
};

} // namespace rpt
