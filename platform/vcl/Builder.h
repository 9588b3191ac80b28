#pragma once
// A form's construction as one description: rows and columns of components, each made on the spot
// into the member that names it, with its caption, settings and what it holds (a nested row or
// column, tab pages, toolbar buttons), and menus whose items may click a button.
//
//     ui::Lay(ClientArea, ui::Column({
//         UI_MAKE(Panel1).Height(44).Holds(ui::Row({10, 6, 10, 6}, 6, {
//             UI_MAKE(Label1, u"Empresa"_s),
//             UI_MAKE(DBLookupComboBox2).MinWidth(330).OnCloseUp(&TF_X::DBLookupComboBox2CloseUp),
//             ui::Stretch(),
//         })),
//         UI_MAKE(cxGrid1).Stretch(1),
//     }));
//
// UI_MAKE(Member, args...) is ui::Make(Member, u"Member"_s, args...): the component's name is the
// member's. Where a name differs from the member (an array, a member of a struct), ui::Make takes
// both.
//
// Events are given in the description, a handler of the form's class (`.OnClick(&TF_X::B_XClick)`),
// any event member by name (`.On(&TDBEdit::OnKeyDown, &TF_X::DBEdit1KeyDown)`), or a function. They
// are bound once the outermost Lay or Add has made every component it describes, so that what the
// description sets up (a check box checked, a combo's first item) raises no handler. A handler's
// object is the first owner of the component, up its chain of owners, of the handler's class; a
// component that no such owner holds is refused, naming the component, the event and the class.
//
// A form's own events and its instance variable are its prologue, in its constructor:
//
//     ui::Form(this).Instance(F_X).OnCreate(&TF_X::FormCreate).OnShow(&TF_X::FormShow);
//
// The instance variable names the form until the form is destroyed.
//
// Components are made in the order the description gives them, which is the order of their tab
// chain and of the buttons on a toolbar. Where labels and boxes line up in columns, a grid places
// each item in its cell:
//
//     ui::Lay(TabSheet1, ui::Grid({
//         ui::At(0, 0, ui::Make(Label1, u"Label1"_s, u"Campos"_s)),
//         ui::At(1, 0, 2, 1, ui::Make(ListFieldWhere, u"ListFieldWhere"_s).LabelledBy(Label1)),
//         ui::At(0, 1, ui::Make(MemoWhere, u"MemoWhere"_s)),
//     }).RowStretch(1, 1).ColumnStretch(1, 1));

#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Types.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QMargins>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace vcl::ui {

namespace detail {

// A plain member's name: a C++ identifier, nothing before or after it.
constexpr bool IsPlainName(const char* s)
{
    if (!s || !*s || (*s >= '0' && *s <= '9')) return false;
    for (; *s; ++s)
        if (!((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z') || (*s >= '0' && *s <= '9') || *s == '_'))
            return false;
    return true;
}

struct MemberName
{
    const char* text;
};

// Fails to compile (the call is no constant) unless the text is a plain member's name.
consteval MemberName PlainMemberName(const char* s)
{
    if (!IsPlainName(s)) throw "UI_MAKE and UI_MENU take a plain member name";
    return MemberName{s};
}

inline QString NameOf(MemberName n)
{
    return QString::fromLatin1(n.text);
}

// Runs the binding now, or once the outermost description in progress has made its components.
void Bind(std::function<void()> binding);
// Runs f as a description: the bindings given while it runs are run when the outermost one ends.
void Describe(const std::function<void()>& f);

// The class's name without its namespaces, for messages.
QString ClassName(const std::type_info& type);
[[noreturn]] void RefuseHandler(const TComponent& component, const char* event,
                                const std::type_info& handlerClass);

// The first owner of the component of class C, up its chain.
template <class C> C* OwnerOfClass(const TComponent& component)
{
    for (TComponent* o = component.Owner(); o; o = o->Owner())
        if (auto* c = dynamic_cast<C*>(o)) return c;
    return nullptr;
}

template <class C, class R, class... A> auto BoundTo(C* object, R (C::*handler)(A...))
{
    return [object, handler](A... args) { (object->*handler)(std::forward<A>(args)...); };
}

template <class H> constexpr bool kIsMethod = std::is_member_function_pointer_v<H>;

template <class H> struct MethodClass;
template <class C, class R, class... A> struct MethodClass<R (C::*)(A...)>
{
    using type = C;
};

// Sets the event of the component to the handler: a method, called on the component's owner of
// its class, or a function.
template <class T, class E, class H>
void SetEvent(T& component, E T::*event, const H& handler, const char* name)
{
    if constexpr (kIsMethod<H>) {
        using C = typename MethodClass<H>::type;
        C* object = OwnerOfClass<C>(component);
        if (!object) RefuseHandler(component, name, typeid(C));
        component.*event = BoundTo(object, handler);
    } else {
        component.*event = handler;
    }
}

} // namespace detail

// ui::Make(Member, u"Member"_s, args...) with the name written once.
#define UI_MAKE(member, ...)                                                                                 \
    ::vcl::ui::Make(member, ::vcl::ui::detail::NameOf(::vcl::ui::detail::PlainMemberName(#member))           \
                                __VA_OPT__(, ) __VA_ARGS__)
// ui::Menu(Member, owner, u"Member"_s, entries) with the name written once.
#define UI_MENU(member, owner, ...)                                                                          \
    ::vcl::ui::Menu(member, owner, ::vcl::ui::detail::NameOf(::vcl::ui::detail::PlainMemberName(#member)),   \
                    __VA_ARGS__)
// ui::MenuEntry(Member, u"Member"_s, caption, shortcut) with the name written once.
#define UI_MENU_ENTRY(member, ...)                                                                           \
    ::vcl::ui::MenuEntry(member, ::vcl::ui::detail::NameOf(::vcl::ui::detail::PlainMemberName(#member)),     \
                         __VA_ARGS__)

class Item;
struct Grid;

// A row or a column of items; without margins given, the layout's own (the style's), and with a
// spacing of -1, the one of the layout that holds it.
struct Box
{
    Qt::Orientation orientation = Qt::Vertical;
    QMargins margins;
    bool marginsSet = false;
    int spacing = -1;
    int stretch = 0;
    std::vector<Item> items;
    QBoxLayout** made = nullptr;

    // The share of the room left over that the box takes in the row or column that holds it.
    Box&& Stretch(int factor) &&
    {
        stretch = factor;
        return std::move(*this);
    }
    // Where the layout made for the box is kept, for a form that adds to it later.
    Box&& Keep(QBoxLayout*& layout) &&
    {
        made = &layout;
        return std::move(*this);
    }
};

Box Row(std::initializer_list<Item> items);
Box Row(QMargins margins, int spacing, std::initializer_list<Item> items);
Box Column(std::initializer_list<Item> items);
Box Column(QMargins margins, int spacing, std::initializer_list<Item> items);

// One entry of a row or column, or a component made on another without a layout (a tab page, a
// toolbar button).
class Item
{
public:
    using Maker = std::function<QWidget*(QWidget* parent)>;

    Item(Maker make, int stretch, Qt::Alignment alignment);
    // A widget made before, laid out here.
    Item(QWidget* existing);
    // A nested row or column.
    Item(Box box);
    // A nested grid.
    Item(Grid grid);

    static Item Gap(int size);
    static Item Stretch(int factor);

    // Makes the item under parent and adds it to into, when there is one.
    void Place(QWidget* parent, QBoxLayout* into) const;
    // Makes the item under parent into the cell of into at row and column, spanning rowSpan rows
    // and columnSpan columns; a gap there is a square of its size, a stretch a space that grows
    // both ways.
    void Place(QWidget* parent, QGridLayout* into, int row, int column, int rowSpan, int columnSpan) const;

private:
    enum Kind
    {
        kWidget,
        kBox,
        kGrid,
        kGap,
        kStretch
    };
    Item(Kind kind, int n) : kind_(kind), n_(n) {}

    Kind kind_ = kWidget;
    Maker make_;
    std::shared_ptr<const Box> box_;
    std::shared_ptr<const Grid> grid_;
    int n_ = 0;
    Qt::Alignment alignment_;
};

// An item in the cell of a grid at row and column (counted from 0), spanning rows and columns.
struct Cell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    Item item;
};

inline Cell At(int row, int column, Item item)
{
    return Cell{row, column, 1, 1, std::move(item)};
}
inline Cell At(int row, int column, int rowSpan, int columnSpan, Item item)
{
    return Cell{row, column, rowSpan, columnSpan, std::move(item)};
}

// Items in the cells of a grid, made in the order given; without margins or spacings given, the
// layout's own (the style's).
struct Grid
{
    Grid(std::initializer_list<Cell> cellList) : cells(cellList) {}
    // The items in rows of the number of columns given, filled row by row.
    Grid(int columns, std::vector<Item> items);

    std::vector<Cell> cells;
    QMargins margins;
    bool marginsSet = false;
    int horizontalSpacing = -1;
    int verticalSpacing = -1;
    int stretch = 0;
    std::vector<std::pair<int, int>> rowStretches;
    std::vector<std::pair<int, int>> columnStretches;
    std::vector<std::pair<int, int>> columnMinimumWidths;

    Grid&& Margins(QMargins m) &&
    {
        margins = m;
        marginsSet = true;
        return std::move(*this);
    }
    Grid&& Spacing(int both) && { return std::move(*this).Spacing(both, both); }
    Grid&& Spacing(int horizontal, int vertical) &&
    {
        horizontalSpacing = horizontal;
        verticalSpacing = vertical;
        return std::move(*this);
    }
    // The share of the room left over that a row or a column of the grid takes.
    Grid&& RowStretch(int row, int factor) &&
    {
        rowStretches.emplace_back(row, factor);
        return std::move(*this);
    }
    Grid&& ColumnStretch(int column, int factor) &&
    {
        columnStretches.emplace_back(column, factor);
        return std::move(*this);
    }
    Grid&& ColumnMinWidth(int column, int width) &&
    {
        columnMinimumWidths.emplace_back(column, width);
        return std::move(*this);
    }
    // The share of the room left over that the grid takes in the row or column that holds it.
    Grid&& Stretch(int factor) &&
    {
        stretch = factor;
        return std::move(*this);
    }
};

// A caption that nothing refers to (a plain label without a member or a name), placed in its row
// or cell as alignment says.
Item Text(const QString& caption, Qt::Alignment alignment = {});

inline Item Gap(int size)
{
    return Item::Gap(size);
}
inline Item Stretch(int factor = 1)
{
    return Item::Stretch(factor);
}

// Installs the box or the grid as the layout of a widget made before (a form, a client area).
QBoxLayout* Lay(QWidget* host, const Box& box);
QGridLayout* Lay(QWidget* host, const Grid& grid);
// Makes components on a widget made before that places them itself (a toolbar's buttons).
void Add(QWidget* host, std::initializer_list<Item> items);
// Makes components under parent at the end of a row or column made before (one a form kept).
void Add(QWidget* parent, QBoxLayout* into, std::initializer_list<Item> items);

// A component of class T made as new T(parent, name, args...) into member, then set up as the
// calls below say, in this order: sizes, Set, then what it holds.
template <class T> class Make
{
public:
    template <class... A>
    Make(T*& member, const QString& name, A... args)
        : create_([&member, name, args...](QWidget* parent) {
              if constexpr (std::is_constructible_v<T, QWidget*, const QString&, A...>) {
                  member = new T(parent, name, args...);
              } else {
                  member = new T(parent, args...);
                  member->setObjectName(name);
              }
              return member;
          })
    {
    }

    // Settings of the component, run as soon as it is made.
    Make&& Set(std::function<void(T&)> f) &&
    {
        sets_.push_back(std::move(f));
        return std::move(*this);
    }
    Make&& Hint(const QString& h) &&
    {
        return std::move(*this).Set([h](T& c) { c.SetHint(h); });
    }
    Make&& Visible(bool v) &&
    {
        return std::move(*this).Set([v](T& c) { c.SetVisible(v); });
    }
    Make&& Enabled(bool e) &&
    {
        return std::move(*this).Set([e](T& c) { c.SetEnabled(e); });
    }
    Make&& Width(int w) &&
    {
        return std::move(*this).Size([w](QWidget& c) { c.setFixedWidth(w); });
    }
    Make&& Height(int h) &&
    {
        return std::move(*this).Size([h](QWidget& c) { c.setFixedHeight(h); });
    }
    Make&& MinWidth(int w) &&
    {
        return std::move(*this).Size([w](QWidget& c) { c.setMinimumWidth(w); });
    }
    Make&& Stretch(int factor) &&
    {
        stretch_ = factor;
        return std::move(*this);
    }
    Make&& Align(Qt::Alignment a) &&
    {
        alignment_ = a;
        return std::move(*this);
    }
    // What a data-aware check box writes to its field when checked and when not; given before
    // Data, so that the field's value is shown against them.
    Make&& Values(const QString& checked, const QString& unchecked) &&
    {
        return std::move(*this).Set([checked, unchecked](T& c) {
            c.ValueChecked = checked;
            c.ValueUnchecked = unchecked;
        });
    }
    // The captions of a data-aware radio group and the value each writes to its field.
    Make&& Items(const QStringList& captions, const QStringList& values) &&
    {
        return std::move(*this).Set([captions, values](T& c) {
            c.SetItems(captions);
            c.Values = values;
        });
    }
    // The data-aware component shows and edits field of the record that source stands on.
    template <class S> Make&& Data(S* source, const QString& field) &&
    {
        return std::move(*this).Set([source, field](T& c) {
            c.SetDataSource(source);
            c.SetDataField(field);
        });
    }
    // The label, made before, whose accelerator moves the focus to this component.
    template <class L> Make&& LabelledBy(L*& label) &&
    {
        return std::move(*this).Set([&label](T& c) { label->SetFocusControl(&c); });
    }
    // A row or column laid out inside the component, or inside the part of it that where gives (a
    // grid's panel).
    Make&& Holds(Box box, std::function<QWidget*(T&)> where = {}) &&
    {
        auto b = std::make_shared<const Box>(std::move(box));
        holds_.push_back([b, where = std::move(where)](T& c) { Lay(where ? where(c) : &c, *b); });
        return std::move(*this);
    }
    Make&& Holds(Grid grid, std::function<QWidget*(T&)> where = {}) &&
    {
        auto g = std::make_shared<const Grid>(std::move(grid));
        holds_.push_back([g, where = std::move(where)](T& c) { Lay(where ? where(c) : &c, *g); });
        return std::move(*this);
    }
    // Components made on this one that place themselves: tab pages on a page control, buttons on
    // a toolbar.
    Make&& Owns(std::initializer_list<Item> items) &&
    {
        auto list = std::make_shared<const std::vector<Item>>(items);
        holds_.push_back([list](T& c) {
            for (const Item& i : *list)
                i.Place(&c, nullptr);
        });
        return std::move(*this);
    }

    // The event of the component that event names gets the handler once the description is made:
    // a method of the class of one of the component's owners, or a function.
    template <class E, class B, class H> Make&& On(E B::*event, H handler, const char* name = "event") &&
    {
        binds_.push_back([event, handler, name](T& c) { detail::SetEvent<B>(c, event, handler, name); });
        return std::move(*this);
    }
    template <class H> Make&& OnClick(H h) && { return std::move(*this).On(&T::OnClick, h, "OnClick"); }
    template <class H> Make&& OnDblClick(H h) &&
    {
        return std::move(*this).On(&T::OnDblClick, h, "OnDblClick");
    }
    template <class H> Make&& OnEnter(H h) && { return std::move(*this).On(&T::OnEnter, h, "OnEnter"); }
    template <class H> Make&& OnExit(H h) && { return std::move(*this).On(&T::OnExit, h, "OnExit"); }
    template <class H> Make&& OnChange(H h) && { return std::move(*this).On(&T::OnChange, h, "OnChange"); }
    template <class H> Make&& OnKeyDown(H h) && { return std::move(*this).On(&T::OnKeyDown, h, "OnKeyDown"); }
    template <class H> Make&& OnKeyPress(H h) &&
    {
        return std::move(*this).On(&T::OnKeyPress, h, "OnKeyPress");
    }
    template <class H> Make&& OnCloseUp(H h) && { return std::move(*this).On(&T::OnCloseUp, h, "OnCloseUp"); }

    operator Item() &&
    {
        return Item(
            [create = std::move(create_), sizes = std::move(sizes_), sets = std::move(sets_),
             holds = std::move(holds_), binds = std::move(binds_)](QWidget* parent) -> QWidget* {
                T* c = create(parent);
                for (const auto& f : sizes)
                    f(*c);
                for (const auto& f : sets)
                    f(*c);
                for (const auto& f : holds)
                    f(*c);
                for (const auto& f : binds)
                    detail::Bind([c, f] { f(*c); });
                return c;
            },
            stretch_, alignment_);
    }

private:
    Make&& Size(std::function<void(QWidget&)> f) &&
    {
        sizes_.push_back(std::move(f));
        return std::move(*this);
    }

    std::function<T*(QWidget*)> create_;
    std::vector<std::function<void(QWidget&)>> sizes_;
    std::vector<std::function<void(T&)>> sets_;
    std::vector<std::function<void(T&)>> holds_;
    std::vector<std::function<void(T&)>> binds_;
    int stretch_ = 0;
    Qt::Alignment alignment_;
};

// An item of a context menu: made as new TMenuItem(menu, name, caption, shortcut), its shortcut
// given as text ("Ctrl+Del"); a caption of "-" makes a separator.
struct MenuEntry
{
    MenuEntry(TMenuItem*& item, const QString& itemName, const QString& itemCaption,
              const QString& itemShortCut = QString())
        : member(&item), name(itemName), caption(itemCaption), shortCut(itemShortCut)
    {
    }
    // The item clicks the button that the member holds when the item is clicked, as a menu that
    // stands for a toolbar does.
    template <class B> MenuEntry&& Clicks(B*& button) &&
    {
        onClick = [&button](QObject*) { button->Click(); };
        return std::move(*this);
    }
    MenuEntry&& Enabled(bool e) &&
    {
        enabled = e;
        return std::move(*this);
    }
    // The item's click handler: a method of the class of the menu's owner, or a function; bound once
    // the menu's items are made.
    template <class H> MenuEntry&& OnClick(H handler) &&
    {
        bind = [handler](TMenuItem& item) {
            detail::SetEvent<TMenuItem>(item, &TMenuItem::OnClick, handler, "OnClick");
        };
        return std::move(*this);
    }

    TMenuItem** member;
    QString name;
    QString caption;
    QString shortCut;
    TNotifyEvent onClick;
    std::function<void(TMenuItem&)> bind;
    bool enabled = true;
};

// Makes the items on a menu made before, in order.
void Items(TPopupMenu* menu, std::initializer_list<MenuEntry> entries);
// Makes a context menu of owner into member, with its items.
TPopupMenu* Menu(TPopupMenu*& member, QWidget* owner, const QString& name,
                 std::initializer_list<MenuEntry> entries);

// The item clicks the button when it is clicked (through the item's own Click, so only while the
// item is enabled).
template <class B> void Clicks(TMenuItem* item, B*& button)
{
    item->OnClick = [&button](QObject*) { button->Click(); };
}

// A form's prologue: its instance variable and its own events, written once in its constructor.
template <class C> class Form
{
public:
    explicit Form(C* form) : form_(form) {}

    // The variable names the form from now until the form is destroyed (unless it names another
    // form by then).
    Form& Instance(C*& variable)
    {
        variable = form_;
        form_->SetInstanceReset([&variable, f = form_] {
            if (variable == f) variable = nullptr;
        });
        return *this;
    }
    template <class H> Form& OnCreate(H h) { return Set(&TForm::OnCreate, h, "OnCreate"); }
    template <class H> Form& OnShow(H h) { return Set(&TForm::OnShow, h, "OnShow"); }
    template <class H> Form& OnHide(H h) { return Set(&TForm::OnHide, h, "OnHide"); }
    template <class H> Form& OnActivate(H h) { return Set(&TForm::OnActivate, h, "OnActivate"); }
    template <class H> Form& OnDestroy(H h) { return Set(&TForm::OnDestroy, h, "OnDestroy"); }
    template <class H> Form& OnClose(H h) { return Set(&TForm::OnClose, h, "OnClose"); }
    template <class H> Form& OnCloseQuery(H h) { return Set(&TForm::OnCloseQuery, h, "OnCloseQuery"); }
    template <class H> Form& OnKeyDown(H h) { return Set(&TControl::OnKeyDown, h, "OnKeyDown"); }
    template <class H> Form& OnKeyPress(H h) { return Set(&TControl::OnKeyPress, h, "OnKeyPress"); }

private:
    template <class B, class E, class H> Form& Set(E B::*event, const H& handler, const char*)
    {
        if constexpr (detail::kIsMethod<H>)
            static_cast<B&>(*form_).*event =
                detail::BoundTo(static_cast<typename detail::MethodClass<H>::type*>(form_), handler);
        else
            static_cast<B&>(*form_).*event = handler;
        return *this;
    }

    C* form_;
};

} // namespace vcl::ui
