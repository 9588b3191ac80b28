#include "platform/vcl/DBCtrlGrid.h"

#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QToolButton>

namespace vcl {

// One panel of the grid: the live panel's home while its row is current, else a drawing of it.
class TDBCtrlGridPanel : public QFrame
{
public:
    TDBCtrlGridPanel(TDBCtrlGrid* grid, int index) : QFrame(grid), grid_(grid), index_(index)
    {
        setFrameShape(QFrame::NoFrame);
        setAutoFillBackground(true);
    }
    int Row() const { return grid_->top_ + index_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        const int row = Row();
        Guard(grid_, [&] {
            grid_->ClickRow(row);
            if (QWidget* w = grid_->panel_->childAt(at)) {
                while (w && w->parentWidget() != grid_->panel_)
                    w = w->parentWidget();
                if (w && w->isEnabled()) {
                    if (TControl* c = ControlOf(w); c && c->CanFocus())
                        c->SetFocus();
                    else
                        w->setFocus(Qt::MouseFocusReason);
                }
            }
        });
    }

private:
    TDBCtrlGrid* grid_;
    int index_;
};

void TDBCtrlGridPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
    const int row = Row();
    if (row >= grid_->ShownRowCount() || grid_->panel_->parentWidget() == this) return;
    for (QObject* o : grid_->panel_->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden()) continue;
        const QRect r = w->geometry();
        if (!dynamic_cast<TDataAware*>(w)) {
            p.save();
            p.translate(r.topLeft());
            w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
            p.restore();
            continue;
        }
        const QString text = grid_->TextAt(row, w);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // a data-aware label reads as a label, with its own alignment
            p.setPen(l->palette().color(QPalette::WindowText));
            p.setFont(l->font());
            p.drawText(r.adjusted(l->margin(), 0, -l->margin(), 0), int(l->alignment()), text);
            continue;
        }
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            opt.rect = r;
            opt.currentText = text;
            opt.editable = cb->isEditable();
            opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, cb);
            style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, cb);
            continue;
        }
        QStyleOptionFrame opt;
        opt.initFrom(w);
        opt.rect = r;
        opt.lineWidth = 1;
        opt.state |= QStyle::State_Sunken;
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        p.fillRect(r.adjusted(1, 1, -1, -1), w->palette().color(QPalette::Base));
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &opt, &p, w);
        p.setPen(w->palette().color(QPalette::Text));
        p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
}

TDBCtrlGrid::TDBCtrlGrid(QWidget* parent, const QString& name) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    panel_ = new QWidget(this);
    panel_->setObjectName(name + QStringLiteral("_Panel"));
    panel_->setAutoFillBackground(false);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The handler reads the bar's value rather than taking it as an argument, which clang's
    // reading of the guard's generic forwarding refuses.
    Connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        if (syncing_) return;
        top_ = scroll_->value();
        PlacePanels();
    });
    InitControl(this, name);
    SetRowCount(3);
}

TDBCtrlGrid::~TDBCtrlGrid()
{
    for (auto* c : {&c1_, &c2_, &c3_, &c4_})
        QObject::disconnect(*c);
}

void TDBCtrlGrid::SetDataSource(db::TDataSource* source)
{
    for (auto* c : {&c1_, &c2_, &c3_, &c4_})
        QObject::disconnect(*c);
    source_ = source;
    if (source) {
        c1_ = connect(source, &db::TDataSource::dataChanged, this, [this](db::TField*) { Sync(); });
        c2_ = connect(source, &db::TDataSource::stateChanged, this, [this] { Sync(); });
    }
    Sync();
}

void TDBCtrlGrid::SetRowCount(int rows)
{
    rowCount_ = std::max(1, rows);
    while (int(slots_.size()) > rowCount_) {
        delete slots_.back();
        slots_.pop_back();
    }
    while (int(slots_.size()) < rowCount_)
        slots_.push_back(new TDBCtrlGridPanel(this, int(slots_.size())));
    updateGeometry();
    Sync();
}

void TDBCtrlGrid::SetPanelHeight(int height)
{
    panelHeight_ = std::max(8, height);
    updateGeometry();
    PlacePanels();
}

int TDBCtrlGrid::ShownRowCount() const
{
    db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (!ds || !ds->Active()) return 0;
    return ds->fetchedCount() + (ds->insertRow() >= 0 ? 1 : 0);
}

int TDBCtrlGrid::PanelIndex() const
{
    db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (!ds || ShownRowCount() == 0) return -1;
    const int i = ds->currentRow() - top_;
    return i >= 0 && i < rowCount_ ? i : -1;
}

QString TDBCtrlGrid::TextAt(int row, const QWidget* control) const
{
    auto* aware = dynamic_cast<const TDataAware*>(control);
    db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (!aware || !ds || !ds->Active()) return QString();
    db::TField* f = ds->FindField(aware->DataField());
    if (!f || f->Index() < 0) return QString();
    return f->displayTextOf(ds->rowValue(row, f->Index())).trimmed();
}

void TDBCtrlGrid::ClickRow(int row)
{
    db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (!ds || !ds->Active() || row < 0 || row >= ShownRowCount() || row == ds->currentRow()) return;
    // leaving a row being inserted posts it first, so the row numbers stay those of the panels
    ds->CheckBrowseMode();
    ds->setCurrentRow(row);
}

void TDBCtrlGrid::Sync()
{
    if (syncing_) return;
    db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (ds && ds->Active() && !ds->allFetched()) ds->fetchMore(1 << 20);
    const int count = ShownRowCount();
    const int cur = ds && count > 0 ? ds->currentRow() : -1;
    if (cur >= 0) {
        if (cur < top_) top_ = cur;
        if (cur >= top_ + rowCount_) top_ = cur - rowCount_ + 1;
    }
    top_ = std::clamp(top_, 0, std::max(0, count - rowCount_));
    syncing_ = true;
    scroll_->setRange(0, std::max(0, count - rowCount_));
    scroll_->setPageStep(rowCount_);
    scroll_->setValue(top_);
    syncing_ = false;
    PlacePanels();
}

void TDBCtrlGrid::PlacePanels()
{
    const QRect inner = contentsRect();
    const int bar = scroll_->sizeHint().width();
    scroll_->setGeometry(inner.right() - bar + 1, inner.top(), bar, inner.height());
    const int width = inner.width() - bar;
    const int live = PanelIndex();
    const QColor current = palette().color(QPalette::Highlight).lighter(185);
    for (int i = 0; i < rowCount_; ++i) {
        TDBCtrlGridPanel* s = slots_[std::size_t(i)];
        s->setGeometry(inner.left(), inner.top() + i * panelHeight_, width, panelHeight_);
        QPalette pal = s->palette();
        pal.setColor(QPalette::Window, i == live ? current : palette().color(QPalette::Window));
        s->setPalette(pal);
        s->show();
        s->update();
    }
    if (live >= 0) {
        TDBCtrlGridPanel* s = slots_[std::size_t(live)];
        if (panel_->parentWidget() != s) {
            const bool hadFocus = panel_->isAncestorOf(QApplication::focusWidget());
            QWidget* focused = hadFocus ? QApplication::focusWidget() : nullptr;
            panel_->setParent(s);
            if (focused) focused->setFocus();
        }
        panel_->setGeometry(0, 0, width, panelHeight_ - 1);
        panel_->show();
    } else {
        // the controls keep their sizes for the drawings of the other panels
        panel_->hide();
        panel_->setGeometry(0, 0, width, panelHeight_ - 1);
        if (panel_->layout()) panel_->layout()->activate();
    }
}

QSize TDBCtrlGrid::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {panel_->sizeHint().width() + scroll_->sizeHint().width() + m.left() + m.right(),
            rowCount_ * panelHeight_ + m.top() + m.bottom()};
}

void TDBCtrlGrid::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    PlacePanels();
}

void TDBCtrlGrid::wheelEvent(QWheelEvent* e)
{
    const int steps = e->angleDelta().y() / 120;
    if (steps) scroll_->setValue(scroll_->value() - steps);
    e->accept();
}

// ---- navigator -----------------------------------------------------------------------------------

namespace {
struct NavigatorButton
{
    const char* text;
    const char* hint;
};
// The classic navigator's hints, in the user's words.
const NavigatorButton kButtons[] = {
    {"|◀", "Primeiro registro"}, {"◀", "Registro anterior"}, {"▶", "Próximo registro"},
    {"▶|", "Último registro"},   {"+", "Inserir registro"},  {"−", "Excluir registro"},
    {"▲", "Editar registro"},    {"✓", "Gravar edição"},     {"✕", "Cancelar edição"},
    {"↻", "Atualizar dados"},
};
} // namespace

TDBNavigator::TDBNavigator(QWidget* parent, const QString& name) : QWidget(parent)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    for (int i = 0; i <= nbRefresh; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(name + QLatin1Char('_') + QString::number(i));
        b->setText(QString::fromUtf8(kButtons[i].text));
        b->setToolTip(QString::fromUtf8(kButtons[i].hint));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(26, 24);
        buttons_[i] = b;
        l->addWidget(b);
        Connect(b, &QToolButton::clicked, this, [this, i] { BtnClick(TNavigateBtn(i)); });
    }
    InitControl(this, name);
    UpdateButtons();
}

TDBNavigator::~TDBNavigator()
{
    for (auto* c : {&c1_, &c2_, &c3_})
        QObject::disconnect(*c);
}

void TDBNavigator::SetDataSource(db::TDataSource* source)
{
    for (auto* c : {&c1_, &c2_, &c3_})
        QObject::disconnect(*c);
    source_ = source;
    if (source) {
        c1_ = connect(source, &db::TDataSource::dataChanged, this, [this](db::TField*) { UpdateButtons(); });
        c2_ = connect(source, &db::TDataSource::stateChanged, this, [this] { UpdateButtons(); });
    }
    UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(int buttons)
{
    visible_ = buttons;
    UpdateButtons();
}

void TDBNavigator::UpdateButtons()
{
    db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    const bool active = ds && ds->Active();
    const bool editing = active && (ds->State() == db::dsEdit || ds->State() == db::dsInsert);
    const bool rows = active && !ds->IsEmpty();
    const bool enabled[] = {rows && !ds->Bof(),
                            rows && !ds->Bof(),
                            rows && !ds->Eof(),
                            rows && !ds->Eof(),
                            active && ds->CanModify(),
                            rows && ds->CanModify(),
                            rows && !editing,
                            editing,
                            editing,
                            active && !editing};
    for (int i = 0; i <= nbRefresh; ++i) {
        buttons_[i]->setVisible(visible_ & (1 << i));
        buttons_[i]->setEnabled(enabled[i]);
    }
}

void TDBNavigator::BtnClick(TNavigateBtn b)
{
    db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (!ds || !ds->Active()) return;
    switch (b) {
    case nbFirst:
        ds->First();
        break;
    case nbPrior:
        ds->Prior();
        break;
    case nbNext:
        ds->Next();
        break;
    case nbLast:
        ds->Last();
        break;
    case nbInsert:
        ds->Insert();
        break;
    case nbDelete:
        if (ds->IsEmpty()) return;
        if (ConfirmDelete &&
            MessageDlg(QStringLiteral("Excluir registro?"), mtConfirmation, {mbOK, mbCancel}) != mrOk)
            return;
        if (ds->State() == db::dsInsert)
            ds->Cancel();
        else
            ds->Delete();
        break;
    case nbEdit:
        ds->Edit();
        break;
    case nbPost:
        ds->Post();
        break;
    case nbCancel:
        ds->Cancel();
        break;
    case nbRefresh:
        ds->Close(), ds->Open();
        break;
    }
    UpdateButtons();
}

} // namespace vcl
