#include "platform/vcl/ExtCtrls.h"

#include <QApplication>

#include "platform/vcl/Guard.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>

namespace vcl {

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(QWidget* parent, const QString& name, const QString& caption)
    : QFrame(parent), caption_(caption)
{
    SetBevelOuter(bvRaised);
    InitControl(this, name);
}

void TPanel::SetCaption(const QString& c)
{
    caption_ = c;
    update();
}

void TPanel::SetBevelOuter(TPanelBevel b)
{
    bevelOuter_ = b;
    switch (b) {
    case bvNone:
    case bvSpace:
        setFrameStyle(QFrame::NoFrame);
        break;
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
}

void TPanel::SetAlignment(TAlignment a)
{
    alignment_ = a == taLeftJustify    ? Qt::AlignLeft | Qt::AlignVCenter
                 : a == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignCenter;
    update();
}

void TPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect().adjusted(4, 0, -4, 0), int(alignment_) | Qt::TextShowMnemonic, caption_);
}

void TPanel::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && OnClick) Guard(this, [this] { Click(); });
}

// ---------------------------------------------------------------- TBevel

TBevel::TBevel(QWidget* parent, const QString& name, TBevelShape shape) : QWidget(parent), shape_(shape)
{
    InitControl(this, name);
}

void TBevel::SetShape(TBevelShape s)
{
    shape_ = s;
    updateGeometry();
    update();
}

void TBevel::SetStyle(TBevelStyle s)
{
    style_ = s;
    update();
}

QSize TBevel::sizeHint() const
{
    switch (shape_) {
    case bsTopLine:
    case bsBottomLine:
        return {50, 2};
    case bsLeftLine:
    case bsRightLine:
        return {2, 50};
    default:
        return {50, 50};
    }
}

void TBevel::paintEvent(QPaintEvent*)
{
    if (shape_ == bsSpacer) return;
    QPainter p(this);
    QColor dark = palette().color(QPalette::Mid);
    QColor light = palette().color(QPalette::Light);
    if (style_ == bsRaised) std::swap(dark, light);
    const int w = width() - 1, h = height() - 1;
    auto hline = [&](int y) {
        p.setPen(dark);
        p.drawLine(0, y, w, y);
        p.setPen(light);
        p.drawLine(0, y + 1, w, y + 1);
    };
    auto vline = [&](int x) {
        p.setPen(dark);
        p.drawLine(x, 0, x, h);
        p.setPen(light);
        p.drawLine(x + 1, 0, x + 1, h);
    };
    switch (shape_) {
    case bsTopLine:
        hline(0);
        break;
    case bsBottomLine:
        hline(h - 1);
        break;
    case bsLeftLine:
        vline(0);
        break;
    case bsRightLine:
        vline(w - 1);
        break;
    case bsBox:
        p.setPen(dark);
        p.drawLine(0, 0, w, 0);
        p.drawLine(0, 0, 0, h);
        p.setPen(light);
        p.drawLine(w, 0, w, h);
        p.drawLine(0, h, w, h);
        break;
    case bsFrame:
        p.setPen(dark);
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(light);
        p.drawRect(1, 1, w - 1, h - 1);
        break;
    case bsSpacer:
        break;
    }
}

// ---------------------------------------------------------------- TImage

TImage::TImage(QWidget* parent, const QString& name) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    InitControl(this, name);
}

void TImage::SetPicture(const QPixmap& p)
{
    picture_ = p;
    UpdatePixmap();
}

bool TImage::LoadFromFile(const QString& path)
{
    QPixmap p;
    if (!p.load(path)) return false;
    SetPicture(p);
    return true;
}

void TImage::SetStretch(bool s)
{
    stretch_ = s;
    UpdatePixmap();
}

void TImage::UpdatePixmap()
{
    setAlignment(Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    if (picture_.isNull()) {
        clear();
        return;
    }
    setPixmap(stretch_ && !size().isEmpty()
                  ? picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  : picture_);
}

void TImage::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    if (stretch_) UpdatePixmap();
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && OnClick) Guard(this, [this] { Click(); });
}

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), layout_(new QGridLayout(this))
{
    group_->setExclusive(true);
    InitControl(this, name);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (buttonsReadOnly_) {
            Check(itemIndex_);
            return;
        }
        if (id == itemIndex_) return;
        itemIndex_ = id;
        Guard(this, [this] { Changed(); });
    });
}

void TRadioGroup::Changed()
{
    Click();
}

void TRadioGroup::Rebuild()
{
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    const int rows = columns_ > 0 ? (int(items_.size()) + columns_ - 1) / columns_ : int(items_.size());
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(items_[i], this);
        group_->addButton(b, i);
        // filled column by column, as the classic group does
        layout_->addWidget(b, rows > 0 ? i % rows : i, rows > 0 ? i / rows : 0);
    }
    if (itemIndex_ >= items_.size()) itemIndex_ = -1;
    Check(itemIndex_);
}

void TRadioGroup::SetItems(const QStringList& items)
{
    items_ = items;
    Rebuild();
}

void TRadioGroup::SetColumns(int c)
{
    columns_ = std::max(1, c);
    Rebuild();
}

void TRadioGroup::Check(int index)
{
    if (index >= 0 && index < group_->buttons().size()) {
        group_->button(index)->setChecked(true);
        return;
    }
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= items_.size()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    Check(index);
    Changed();
}

QAbstractButton* TRadioGroup::Buttons(int index) const
{
    return group_->button(index);
}

QWidget* TRadioGroup::FocusTarget() const
{
    // the chosen option, else the first one that can be chosen: an option disabled on its own takes
    // no focus
    if (QAbstractButton* b = group_->button(itemIndex_); b && b->isEnabled()) return b;
    for (QAbstractButton* b : group_->buttons())
        if (b->isEnabled()) return b;
    if (QAbstractButton* b = group_->button(0)) return b;
    return const_cast<TRadioGroup*>(this);
}

void TRadioGroup::SetButtonsReadOnly(bool readOnly)
{
    buttonsReadOnly_ = readOnly;
    for (QAbstractButton* b : group_->buttons()) {
        b->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    }
}

TAdrockRadioGroup::TAdrockRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : TRadioGroup(parent, name, caption)
{
}

TcxRadioGroup::TcxRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : TRadioGroup(parent, name, caption),
      Properties([this] { return buttonsReadOnly_; }, [this](bool r) { SetButtonsReadOnly(r); })
{
}

void TcxRadioGroup::AddItem(const QString& caption, const QVariant& value)
{
    values_.append(value);
    QStringList items = Items();
    items << caption;
    SetItems(items);
    SetButtonsReadOnly(buttonsReadOnly_);
}

void TcxRadioGroup::ClearItems()
{
    values_.clear();
    SetItems({});
}

QVariant TcxRadioGroup::EditValue() const
{
    int i = ItemIndex();
    return i >= 0 && i < values_.size() ? values_[i] : QVariant();
}

void TcxRadioGroup::SetEditValue(const QVariant& v)
{
    int found = -1;
    for (int i = 0; i < values_.size() && found < 0; ++i)
        if (values_[i] == v || (values_[i].toString() == v.toString() && !v.isNull())) found = i;
    SetItemIndex(found);
}

void TcxRadioGroup::Changed()
{
    TRadioGroup::Changed();
    if (Properties.OnChange) Properties.OnChange(this);
    if (Properties.OnEditValueChanged) Properties.OnEditValueChanged(this);
}

// ---------------------------------------------------------------- TPageControl

TTabSheet::TTabSheet(QWidget* pageControl, const QString& name, const QString& caption)
    : QWidget(pageControl), caption_(caption)
{
    InitControl(this, name);
}

TPageControl* TTabSheet::PageControl() const
{
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* pc = qobject_cast<TPageControl*>(p)) return pc;
    return nullptr;
}

int TTabSheet::PageIndex() const
{
    TPageControl* pc = PageControl();
    return pc ? pc->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

void TTabSheet::SetCaption(const QString& c)
{
    caption_ = c;
    if (TPageControl* pc = PageControl()) pc->setTabText(PageIndex(), c);
}

void TTabSheet::SetTabVisible(bool v)
{
    tabVisible_ = v;
    if (TPageControl* pc = PageControl()) pc->SetTabVisibleOf(this, v);
}

TPageControl::TPageControl(QWidget* parent, const QString& name) : QTabWidget(parent)
{
    InitControl(this, name);
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!settingPage_ && OnChange) Guard(this, [this] { OnChange(this); });
    });
}

void TPageControl::ChildCreated(QWidget* child)
{
    if (auto* sheet = qobject_cast<TTabSheet*>(child)) {
        settingPage_ = true;
        addTab(sheet, sheet->Caption());
        settingPage_ = false;
    }
}

TTabSheet* TPageControl::Pages(int index) const
{
    return qobject_cast<TTabSheet*>(widget(index));
}

TTabSheet* TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    settingPage_ = true;
    setCurrentWidget(page);
    settingPage_ = false;
}

void TPageControl::SetTabVisibleOf(TTabSheet* sheet, bool v)
{
    // Hiding the active tab moves to another one; that is no change of the user's.
    settingPage_ = true;
    setTabVisible(indexOf(sheet), v);
    settingPage_ = false;
}

void TPageControl::SetActivePageIndex(int index)
{
    settingPage_ = true;
    setCurrentIndex(index);
    settingPage_ = false;
}

bool TPageControl::eventFilter(QObject* watched, QEvent* e)
{
    // The changing handler may refuse a tab the user clicks.
    if (watched == tabBar() && e->type() == QEvent::MouseButtonPress && OnChanging) {
        auto* me = static_cast<QMouseEvent*>(e);
        int index = tabBar()->tabAt(me->position().toPoint());
        if (index >= 0 && index != currentIndex()) {
            bool allow = true;
            if (!Guard(this, [&] { OnChanging(this, allow); })) allow = false;
            if (!allow) return true;
        }
    }
    return QTabWidget::eventFilter(watched, e);
}

bool TPageControl::SelectNextPage(bool forward)
{
    const int n = count();
    const int from = currentIndex();
    int to = -1;
    for (int step = 1; step < n && to < 0; ++step) {
        const int i = ((from + (forward ? step : -step)) % n + n) % n;
        if (isTabVisible(i) && isTabEnabled(i)) to = i;
    }
    if (to < 0) return false;
    if (OnChanging) {
        bool allow = true;
        if (!Guard(this, [&] { OnChanging(this, allow); }) || !allow) return true;
    }
    QWidget* old = currentWidget();
    QWidget* focus = QApplication::focusWidget();
    const bool focusLeft = old && focus && old->isAncestorOf(focus);
    setCurrentIndex(to); // the change handler runs, as for a click
    if (focusLeft)
        if (QWidget* page = currentWidget()) {
            for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
                if (!page->isAncestorOf(w)) break;
                if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
                    w->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
            page->setFocus(Qt::TabFocusReason);
        }
    return true;
}

// ---------------------------------------------------------------- TNotebook

TPage::TPage(QWidget* notebook, const QString& name, const QString& caption)
    : QWidget(notebook), caption_(caption)
{
    InitControl(this, name);
}

TNotebook::TNotebook(QWidget* parent, const QString& name) : QStackedWidget(parent)
{
    InitControl(this, name);
}

void TNotebook::ChildCreated(QWidget* child)
{
    if (auto* page = qobject_cast<TPage*>(child)) addWidget(page);
}

TPage* TNotebook::Pages(int index) const
{
    return qobject_cast<TPage*>(widget(index));
}

void TNotebook::SetPageIndex(int index)
{
    if (index < 0 || index >= count() || index == currentIndex()) return;
    setCurrentIndex(index);
    if (OnPageChanged) OnPageChanged(this);
}

QString TNotebook::ActivePage() const
{
    TPage* p = Pages(currentIndex());
    return p ? p->Caption() : QString();
}

void TNotebook::SetActivePage(const QString& caption)
{
    for (int i = 0; i < count(); ++i)
        if (Pages(i) && Pages(i)->Caption() == caption) {
            SetPageIndex(i);
            return;
        }
}

} // namespace vcl
