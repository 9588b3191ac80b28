/*
 * Turns the descriptions built with Row, Column, Grid and Make into live Qt widgets, layouts and
 * menu items. Lay, Add and Items each open a description through Describe, and Item::Place then
 * walks the tree depth first, making and placing each item in the order given. Event bindings met
 * on the way go to Bind, which queues them until the outermost description ends. The depth counter
 * and the queue are plain globals without a lock, so all of this belongs on the GUI thread.
 */
#include "platform/vcl/Builder.h"

#include <QLabel>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace vcl::ui {

namespace detail {

namespace {

// The descriptions in progress and the bindings they wait to run.
int gDescricoes = 0;
std::vector<std::function<void()>> gPendentes;

} // namespace

void Bind(std::function<void()> binding)
{
    if (gDescricoes == 0)
        binding();
    else
        gPendentes.push_back(std::move(binding));
}

void Describe(const std::function<void()>& f)
{
    // A component that holds a box calls Lay while it is being made, so descriptions nest: the
    // depth goes 1, 2, 1, 0, and the bindings run only at the last step.
    ++gDescricoes;
    try {
        f();
    } catch (...) {
        // The queued bindings point at components of a description that failed; left in the queue,
        // they would run at the end of the next one.
        if (--gDescricoes == 0) gPendentes.clear();
        throw;
    }
    if (--gDescricoes > 0) return;
    // The queue is emptied before the loop because a binding may itself start a description, which
    // would otherwise add to the vector being iterated. If a binding throws, the ones after it are
    // dropped.
    auto pendentes = std::move(gPendentes);
    gPendentes.clear();
    for (const auto& b : pendentes)
        b();
}

QString ClassName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter; when it fails, the
    // raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    const QString completo = QString::fromLatin1(status == 0 && nome ? nome.get() : type.name());
    // For "vcl::TForm" the last "::" is at 3, so the name starts at 3 + 1 + 1 = 5; without one,
    // lastIndexOf gives -1 and the start is 0, the whole name.
    return completo.mid(completo.lastIndexOf(u"::"_s) + 1 + (completo.contains(u"::"_s) ? 1 : 0));
}

void RefuseHandler(const TComponent& component, const char* event, const std::type_info& handlerClass)
{
    throw EComponentError(
        u"%1 %2: the handler of %3 is a method of %4, and no owner of the component is a %4"_s.arg(
            component.ClassName(), component.Name(), QString::fromLatin1(event), ClassName(handlerClass)));
}

} // namespace detail

namespace {

Box caixa(Qt::Orientation o, std::initializer_list<Item> items)
{
    Box b;
    b.orientation = o;
    b.items = items;
    return b;
}

Box caixa(Qt::Orientation o, QMargins margins, int spacing, std::initializer_list<Item> items)
{
    Box b = caixa(o, items);
    b.margins = margins;
    b.marginsSet = true;
    b.spacing = spacing;
    return b;
}

QBoxLayout* novoLayout(const Box& box, QWidget* host)
{
    const auto direcao =
        box.orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Without a host the layout has no parent, and the caller must add it to another layout or
    // delete it.
    auto* l = host ? new QBoxLayout(direcao, host) : new QBoxLayout(direcao);
    if (box.marginsSet) l->setContentsMargins(box.margins);
    // Zero is a real spacing; only a negative value leaves the layout's default.
    if (box.spacing >= 0) l->setSpacing(box.spacing);
    if (box.made) *box.made = l;
    return l;
}

void preenche(const Box& box, QWidget* parent, QBoxLayout* l)
{
    for (const Item& i : box.items)
        i.Place(parent, l);
}

QGridLayout* novaGrade(const Grid& grid, QWidget* host)
{
    auto* l = host ? new QGridLayout(host) : new QGridLayout;
    if (grid.marginsSet) l->setContentsMargins(grid.margins);
    if (grid.horizontalSpacing >= 0) l->setHorizontalSpacing(grid.horizontalSpacing);
    if (grid.verticalSpacing >= 0) l->setVerticalSpacing(grid.verticalSpacing);
    return l;
}

void preencheGrade(const Grid& grid, QWidget* parent, QGridLayout* l)
{
    for (const Cell& c : grid.cells)
        c.item.Place(parent, l, c.row, c.column, c.rowSpan, c.columnSpan);
    for (const auto& [linha, fator] : grid.rowStretches)
        l->setRowStretch(linha, fator);
    for (const auto& [coluna, fator] : grid.columnStretches)
        l->setColumnStretch(coluna, fator);
    for (const auto& [coluna, largura] : grid.columnMinimumWidths)
        l->setColumnMinimumWidth(coluna, largura);
}

} // namespace

Box Row(std::initializer_list<Item> items)
{
    return caixa(Qt::Horizontal, items);
}

Box Row(QMargins margins, int spacing, std::initializer_list<Item> items)
{
    return caixa(Qt::Horizontal, margins, spacing, items);
}

Box Column(std::initializer_list<Item> items)
{
    return caixa(Qt::Vertical, items);
}

Box Column(QMargins margins, int spacing, std::initializer_list<Item> items)
{
    return caixa(Qt::Vertical, margins, spacing, items);
}

Item::Item(Maker make, int stretch, Qt::Alignment alignment)
    : kind_(kWidget), make_(std::move(make)), n_(stretch), alignment_(alignment)
{
}

// The parent passed to the maker is ignored: the widget is returned as it is, and only adding it
// to a layout moves it.
Item::Item(QWidget* existing) : kind_(kWidget), make_([existing](QWidget*) { return existing; })
{
}

// The box is held by shared pointer since Box and Item contain each other, and so that copies of
// an item share one unchanging description.
Item::Item(Box box) : kind_(kBox), box_(std::make_shared<const Box>(std::move(box)))
{
}

Item::Item(Grid grid) : kind_(kGrid), grid_(std::make_shared<const Grid>(std::move(grid)))
{
}

Grid::Grid(int columns, std::vector<Item> items)
{
    int k = 0;
    for (const Item& i : items) {
        // With 3 columns, item 4 goes to row 4 / 3 = 1 and column 4 % 3 = 1. The number of columns
        // must be at least 1, as it divides.
        cells.push_back(At(k / columns, k % columns, i));
        ++k;
    }
}

Item Item::Gap(int size)
{
    return Item(kGap, size);
}

Item Item::Stretch(int factor)
{
    return Item(kStretch, factor);
}

void Item::Place(QWidget* parent, QBoxLayout* into) const
{
    switch (kind_) {
    case kWidget: {
        QWidget* w = make_(parent);
        if (into) into->addWidget(w, n_, alignment_);
        break;
    }
    case kBox: {
        QBoxLayout* l = novoLayout(*box_, nullptr);
        // Added before it is filled, so that the outer layout already owns it if making an item
        // throws.
        if (into) into->addLayout(l, box_->stretch);
        preenche(*box_, parent, l);
        // Without an outer layout the box only groups its items: deleting a layout leaves its
        // widgets alive as children of parent.
        if (!into) delete l;
        break;
    }
    case kGrid: {
        QGridLayout* l = novaGrade(*grid_, nullptr);
        if (into) into->addLayout(l, grid_->stretch);
        preencheGrade(*grid_, parent, l);
        if (!into) delete l;
        break;
    }
    case kGap:
        if (into) into->addSpacing(n_);
        break;
    case kStretch:
        if (into) into->addStretch(n_);
        break;
    }
}

// Unlike the other overload, this one needs a layout. An item's own stretch factor has no effect
// in a cell; the grid's row and column stretches decide the shares.
void Item::Place(QWidget* parent, QGridLayout* into, int row, int column, int rowSpan, int columnSpan) const
{
    switch (kind_) {
    case kWidget:
        into->addWidget(make_(parent), row, column, rowSpan, columnSpan, alignment_);
        break;
    case kBox: {
        QBoxLayout* l = novoLayout(*box_, nullptr);
        into->addLayout(l, row, column, rowSpan, columnSpan);
        preenche(*box_, parent, l);
        break;
    }
    case kGrid: {
        QGridLayout* l = novaGrade(*grid_, nullptr);
        into->addLayout(l, row, column, rowSpan, columnSpan);
        preencheGrade(*grid_, parent, l);
        break;
    }
    case kGap:
        into->addItem(new QSpacerItem(n_, n_, QSizePolicy::Fixed, QSizePolicy::Fixed), row, column, rowSpan,
                      columnSpan);
        break;
    case kStretch:
        into->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), row, column,
                      rowSpan, columnSpan);
        break;
    }
}

Item Text(const QString& caption, Qt::Alignment alignment)
{
    return Item([caption](QWidget* parent) -> QWidget* { return new QLabel(caption, parent); }, 0, alignment);
}

QBoxLayout* Lay(QWidget* host, const Box& box)
{
    QBoxLayout* l = nullptr;
    // The host must not have a layout yet, as a QWidget takes only one. The bindings run before
    // Describe returns, when every item is already in place.
    detail::Describe([&] {
        l = novoLayout(box, host);
        preenche(box, host, l);
    });
    return l;
}

QGridLayout* Lay(QWidget* host, const Grid& grid)
{
    QGridLayout* l = nullptr;
    detail::Describe([&] {
        l = novaGrade(grid, host);
        preencheGrade(grid, host, l);
    });
    return l;
}

void Add(QWidget* host, std::initializer_list<Item> items)
{
    detail::Describe([&] {
        // With no layout to go into, gaps and stretches do nothing here.
        for (const Item& i : items)
            i.Place(host, nullptr);
    });
}

void Add(QWidget* parent, QBoxLayout* into, std::initializer_list<Item> items)
{
    detail::Describe([&] {
        for (const Item& i : items)
            i.Place(parent, into);
    });
}

void Items(TPopupMenu* menu, std::initializer_list<MenuEntry> entries)
{
    detail::Describe([&] {
        for (const MenuEntry& e : entries) {
            auto* item =
                new TMenuItem(menu, e.name, e.caption, e.shortCut.isEmpty() ? 0 : TextToShortCut(e.shortCut));
            *e.member = item;
            if (!e.enabled) item->SetEnabled(false);
            if (e.onClick) item->OnClick = e.onClick;
            // Both the item and the bind function are captured by value, because inside an outer
            // description this runs after the entries are gone. A handler bound here replaces one
            // set by Clicks.
            if (e.bind) detail::Bind([item, bind = e.bind] { bind(*item); });
        }
    });
}

TPopupMenu* Menu(TPopupMenu*& member, QWidget* owner, const QString& name,
                 std::initializer_list<MenuEntry> entries)
{
    // The member is set before the items are made, so code run while making them already finds the
    // menu.
    member = new TPopupMenu(owner, name);
    Items(member, entries);
    return member;
}

} // namespace vcl::ui
