// Forms described as rows, columns and pages of named components: what the description makes, in
// which order, laid out how, and menu items that click their buttons.

#include "platform/vcl/Builder.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/vcl/VclTesting.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include <array>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

class BuilderTest : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        f = Create<TForm>(Application);
    }
    TForm* f = nullptr;
};

QStringList focusChain(QWidget* form)
{
    QStringList names;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (!w->objectName().isEmpty()) names << w->objectName();
    return names;
}

} // namespace

TEST_F(BuilderTest, MakesEachComponentIntoItsMemberNamedAndInTheOrderDescribed)
{
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TPanel* Panel1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TEdit* Edit2 = nullptr;
    ui::Lay(f, ui::Column({
                   ui::Make(Panel1, u"Panel1"_s)
                       .Holds(ui::Row({
                           ui::Make(Label1, u"Label1"_s, u"&Nome"_s),
                           ui::Make(Edit1, u"Edit1"_s).Set([](TEdit& e) { e.SetText(u"x"_s); }),
                       })),
                   ui::Make(CheckBox1, u"CheckBox1"_s, u"Pendentes"_s),
                   ui::Make(Edit2, u"Edit2"_s),
               }));

    ASSERT_TRUE(Label1 && Edit1 && Panel1 && CheckBox1 && Edit2);
    EXPECT_EQ(f->findChild<TEdit*>(u"Edit1"_s), Edit1);
    EXPECT_EQ(Edit1->parentWidget(), Panel1);
    EXPECT_EQ(CheckBox1->parentWidget(), f);
    EXPECT_EQ(Label1->Caption(), u"&Nome"_s);
    EXPECT_EQ(CheckBox1->Caption(), u"Pendentes"_s);
    EXPECT_EQ(Edit1->Text(), u"x"_s);
    EXPECT_EQ(focusChain(f).filter(QRegularExpression(u"^(Edit|CheckBox)"_s)),
              (QStringList{u"Edit1"_s, u"CheckBox1"_s, u"Edit2"_s}));
}

TEST_F(BuilderTest, RowsAndColumnsKeepTheirMarginsSpacingGapsAndStretches)
{
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    QBoxLayout* l =
        ui::Lay(f, ui::Column({10, 6, 4, 2}, 3,
                              {
                                  ui::Make(Edit1, u"Edit1"_s).Stretch(2).Width(120),
                                  ui::Gap(14),
                                  ui::Row({ui::Make(Edit2, u"Edit2"_s).Align(Qt::AlignTop), ui::Stretch()}),
                                  ui::Make(Edit3, u"Edit3"_s).Height(30).MinWidth(200),
                              }));

    EXPECT_EQ(f->layout(), l);
    EXPECT_EQ(l->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(l->contentsMargins(), QMargins(10, 6, 4, 2));
    EXPECT_EQ(l->spacing(), 3);
    ASSERT_EQ(l->count(), 4);
    EXPECT_EQ(l->itemAt(0)->widget(), Edit1);
    EXPECT_EQ(l->stretch(0), 2);
    EXPECT_EQ(Edit1->minimumWidth(), 120);
    EXPECT_EQ(Edit1->maximumWidth(), 120);
    EXPECT_EQ(l->itemAt(1)->spacerItem()->sizeHint().height(), 14);
    auto* row = qobject_cast<QBoxLayout*>(l->itemAt(2)->layout());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->direction(), QBoxLayout::LeftToRight);
    EXPECT_EQ(row->itemAt(0)->widget(), Edit2);
    EXPECT_EQ(row->itemAt(0)->alignment(), Qt::AlignTop);
    EXPECT_EQ(row->stretch(1), 1);
    EXPECT_EQ(Edit2->parentWidget(), f);
    EXPECT_EQ(Edit3->maximumHeight(), 30);
    EXPECT_EQ(Edit3->minimumWidth(), 200);
}

TEST_F(BuilderTest, APageControlOwnsItsPagesAndAToolbarItsButtonsInOrder)
{
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TEdit* Edit1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TSpeedButton* B_Sair = nullptr;
    ui::Lay(f, ui::Column({
                   ui::Make(ToolBar1, u"ToolBar1"_s)
                       .Owns({
                           ui::Make(B_OK, u"B_OK"_s, u"&OK"_s),
                           ui::Make(ToolButton1, u"ToolButton1"_s, tbsDivider),
                           ui::Make(B_Sair, u"B_Sair"_s, u"&Sair"_s),
                       }),
                   ui::Make(PageControl1, u"PageControl1"_s)
                       .Owns({
                           ui::Make(TabSheet1, u"TabSheet1"_s, u"Filtro"_s)
                               .Holds(ui::Column({ui::Make(Edit1, u"Edit1"_s)})),
                           ui::Make(TabSheet2, u"TabSheet2"_s, u"Ordem"_s),
                       }),
               }));

    ASSERT_EQ(PageControl1->PageCount(), 2);
    EXPECT_EQ(PageControl1->Pages(0), TabSheet1);
    EXPECT_EQ(PageControl1->tabText(1), u"Ordem"_s);
    EXPECT_EQ(Edit1->parentWidget(), TabSheet1);
    EXPECT_EQ(TabSheet1->layout()->itemAt(0)->widget(), Edit1);
    EXPECT_EQ(B_OK->parentWidget(), ToolBar1);
    f->show();
    EXPECT_LT(B_OK->x(), ToolButton1->x());
    EXPECT_LT(ToolButton1->x(), B_Sair->x());
}

TEST_F(BuilderTest, APlainWidgetIsNamedAndANestedLayoutCanBeKeptToAddToLater)
{
    QWidget* ClientArea = nullptr;
    QBoxLayout* linha = nullptr;
    TEdit* Edit1 = nullptr;
    ui::Lay(f, ui::Column({ui::Make(ClientArea, u"ClientArea"_s).Stretch(1),
                           ui::Row({ui::Make(Edit1, u"Edit1"_s)}).Keep(linha).Stretch(2)}));

    ASSERT_TRUE(ClientArea);
    EXPECT_EQ(ClientArea->objectName(), u"ClientArea"_s);
    EXPECT_EQ(ClientArea->parentWidget(), f);
    auto* l = qobject_cast<QBoxLayout*>(f->layout());
    ASSERT_TRUE(linha);
    EXPECT_EQ(l->itemAt(1)->layout(), linha);
    EXPECT_EQ(l->stretch(1), 2);
    EXPECT_EQ(linha->itemAt(0)->widget(), Edit1);

    // a form built on this one adds to the kept row later
    TEdit* Edit2 = nullptr;
    ui::Add(f, linha, {ui::Gap(5), ui::Make(Edit2, u"Edit2"_s).Stretch(3)});
    ASSERT_EQ(linha->count(), 3);
    EXPECT_EQ(linha->itemAt(1)->spacerItem()->sizeHint().width(), 5);
    EXPECT_EQ(linha->itemAt(2)->widget(), Edit2);
    EXPECT_EQ(linha->stretch(2), 3);
    EXPECT_EQ(Edit2->parentWidget(), f);
}

TEST_F(BuilderTest, HoldsLaysOutInsideThePartOfTheComponentGiven)
{
    TGroupBox* GroupBox1 = nullptr;
    TPanel* Panel1 = nullptr;
    TEdit* Edit1 = nullptr;
    ui::Lay(f, ui::Column(
                   {ui::Make(GroupBox1, u"GroupBox1"_s, u"Grupo"_s)
                        .Set([&](TGroupBox& g) { Panel1 = new TPanel(&g, u"Panel1"_s); })
                        .Holds(ui::Row({ui::Make(Edit1, u"Edit1"_s)}), [&](TGroupBox&) { return Panel1; })}));

    EXPECT_EQ(Edit1->parentWidget(), Panel1);
    EXPECT_EQ(Panel1->layout()->itemAt(0)->widget(), Edit1);
    EXPECT_EQ(GroupBox1->layout(), nullptr);
}

TEST_F(BuilderTest, AGridPlacesEachItemInItsCellsAndKeepsItsStretchesSpacingsAndOrder)
{
    TLabel* Label1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TSpeedButton* B[5] = {};
    QGridLayout* g = ui::Lay(
        f,
        ui::Grid(
            {
                ui::At(0, 0, ui::Make(Label1, u"Label1"_s, u"&Campos"_s)),
                ui::At(1, 0, 2, 1, ui::Make(ListBox1, u"ListBox1"_s).LabelledBy(Label1)),
                ui::At(0, 1, ui::Make(Label2, u"Label2"_s, u"C&ritério"_s)),
                ui::At(1, 1, ui::Make(Edit1, u"Edit1"_s).LabelledBy(Label2).Align(Qt::AlignTop)),
                ui::At(2, 1, ui::Row({ui::Stretch(), ui::Gap(3)})),
                ui::At(3, 0, 1, 2,
                       ui::Make(GroupBox1, u"GroupBox1"_s, u"Operadores"_s)
                           .Holds(
                               ui::Grid(2,
                                        {
                                            ui::Make(B[0], u"B0"_s, u"="_s),
                                            ui::Make(B[1], u"B1"_s, u"<>"_s),
                                            ui::Make(B[2], u"B2"_s, u"<"_s),
                                            ui::Make(B[3], u"B3"_s, u">"_s),
                                            ui::Make(B[4], u"B4"_s, u"E"_s),
                                        })
                                   .Spacing(3))),
            })
            .Margins({5, 6, 7, 8})
            .Spacing(9, 4)
            .RowStretch(1, 1)
            .ColumnStretch(1, 2)
            .ColumnMinWidth(0, 110));

    EXPECT_EQ(f->layout(), g);
    EXPECT_EQ(g->contentsMargins(), QMargins(5, 6, 7, 8));
    EXPECT_EQ(g->horizontalSpacing(), 9);
    EXPECT_EQ(g->verticalSpacing(), 4);
    EXPECT_EQ(g->rowStretch(1), 1);
    EXPECT_EQ(g->rowStretch(0), 0);
    EXPECT_EQ(g->columnStretch(1), 2);
    EXPECT_EQ(g->columnMinimumWidth(0), 110);
    struct Caso
    {
        QWidget* widget;
        int row, column, rowSpan, columnSpan;
    };
    for (const Caso& c : {Caso{Label1, 0, 0, 1, 1}, Caso{ListBox1, 1, 0, 2, 1}, Caso{Edit1, 1, 1, 1, 1},
                          Caso{GroupBox1, 3, 0, 1, 2}}) {
        int r = -1, k = -1, rs = -1, cs = -1;
        g->getItemPosition(g->indexOf(c.widget), &r, &k, &rs, &cs);
        EXPECT_EQ((std::array{r, k, rs, cs}), (std::array{c.row, c.column, c.rowSpan, c.columnSpan}))
            << c.widget->objectName().toStdString();
    }
    EXPECT_EQ(g->itemAt(g->indexOf(Edit1))->alignment(), Qt::AlignTop);
    EXPECT_EQ(Label1->FocusControl(), ListBox1);
    EXPECT_EQ(Label2->FocusControl(), Edit1);
    // the row in a cell is a layout of the grid's, its items on the form
    int r = -1, k = -1, rs = -1, cs = -1;
    g->getItemPosition(4, &r, &k, &rs, &cs);
    EXPECT_EQ((std::array{r, k}), (std::array{2, 1}));
    ASSERT_TRUE(qobject_cast<QBoxLayout*>(g->itemAt(4)->layout()));

    // the buttons fill two columns row by row, on the group box
    auto* ops = qobject_cast<QGridLayout*>(GroupBox1->layout());
    ASSERT_TRUE(ops);
    EXPECT_EQ(ops->horizontalSpacing(), 3);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(B[i]);
        EXPECT_EQ(B[i]->parentWidget(), GroupBox1);
        ops->getItemPosition(ops->indexOf(B[i]), &r, &k, &rs, &cs);
        EXPECT_EQ((std::array{r, k}), (std::array{i / 2, i % 2})) << i;
    }
    EXPECT_EQ(focusChain(f).filter(QRegularExpression(u"^(ListBox|Edit|B)\\d"_s)),
              (QStringList{u"ListBox1"_s, u"Edit1"_s, u"B0"_s, u"B1"_s, u"B2"_s, u"B3"_s, u"B4"_s}));
}

TEST_F(BuilderTest, ACaptionThatNothingRefersToIsAPlainLabelPlacedAsItsAlignmentSays)
{
    TEdit* Edit1 = nullptr;
    QGridLayout* g = ui::Lay(f, ui::Grid({
                                    ui::At(0, 0, ui::Text(u"Chave"_s, Qt::AlignRight | Qt::AlignVCenter)),
                                    ui::At(0, 1, ui::Make(Edit1, u"Edit1"_s)),
                                    ui::At(1, 0, ui::Row({ui::Text(u"Série"_s), ui::Stretch()})),
                                }));

    QList<QLabel*> labels = f->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), u"Chave"_s);
    EXPECT_TRUE(labels[0]->objectName().isEmpty());
    EXPECT_EQ(labels[0]->parentWidget(), f);
    EXPECT_EQ(g->itemAt(g->indexOf(labels[0]))->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    auto* row = qobject_cast<QBoxLayout*>(g->itemAtPosition(1, 0)->layout());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->itemAt(0)->widget(), labels[1]);
    EXPECT_EQ(labels[1]->text(), u"Série"_s);
}

TEST_F(BuilderTest, MenuItemsTakeTheirShortcutsAndClickTheButtonTheMemberHoldsWhenClicked)
{
    TSpeedButton* B_Novo = new TSpeedButton(f, u"B_Novo"_s, u"&Novo"_s);
    TSpeedButton* B_Sair = nullptr;
    int novos = 0;
    int saidas = 0;
    B_Novo->OnClick = [&](QObject*) { ++novos; };
    auto* PopupMenu1 = new TPopupMenu(f, u"PopupMenu1"_s);
    TMenuItem* Novo1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Sair1 = nullptr;
    TMenuItem* Imprime1 = nullptr;
    ui::Items(PopupMenu1,
              {
                  ui::MenuEntry(Novo1, u"Novo1"_s, u"&Novo"_s, u"Ins"_s).Clicks(B_Novo),
                  ui::MenuEntry(N1, u"N1"_s, u"-"_s),
                  ui::MenuEntry(Imprime1, u"Imprime1"_s, u"&Imprime"_s, u"Ctrl+P"_s).Enabled(false),
                  ui::MenuEntry(Sair1, u"Sair1"_s, u"&Sair"_s, u"Alt+F4"_s).Clicks(B_Sair),
              });

    ASSERT_EQ(PopupMenu1->Count(), 4);
    EXPECT_EQ(PopupMenu1->Items(0), Novo1);
    EXPECT_EQ(Novo1->objectName(), u"Novo1"_s);
    EXPECT_EQ(Novo1->ShortCut(), TextToShortCut(u"Ins"_s));
    EXPECT_EQ(N1->ShortCut(), 0);
    EXPECT_TRUE(N1->isSeparator());
    EXPECT_FALSE(Imprime1->Enabled());

    // the button is clicked even while disabled, as its handler decides for itself
    B_Novo->SetEnabled(false);
    Novo1->Click();
    EXPECT_EQ(novos, 1);
    // the button is the one the member holds at the click, made after the menu
    B_Sair = new TSpeedButton(f, u"B_Sair"_s, u"&Sair"_s);
    B_Sair->OnClick = [&](QObject*) { ++saidas; };
    Sair1->Click();
    EXPECT_EQ(saidas, 1);
    // a disabled item clicks nothing
    Novo1->SetEnabled(false);
    Novo1->Click();
    EXPECT_EQ(novos, 1);

    ui::Clicks(Imprime1, B_Sair);
    Imprime1->SetEnabled(true);
    Imprime1->Click();
    EXPECT_EQ(saidas, 2);
}

namespace {

// A form of its own class, whose handlers note what they were called for.
class TF_Eventos : public TForm
{
public:
    explicit TF_Eventos(TComponent* owner) : TForm(owner) {}

    void B_OkClick(QObject* sender) { chamadas << u"B_OkClick "_s + sender->objectName(); }
    void Edit1KeyDown(QObject* sender, int& key, Qt::KeyboardModifiers)
    {
        chamadas << u"Edit1KeyDown "_s + sender->objectName() + u" "_s + QString::number(key);
        key = 0;
    }
    void Item1Click(QObject* sender) { chamadas << u"Item1Click "_s + sender->objectName(); }
    void FormShow(QObject*) { chamadas << u"FormShow"_s; }
    void FormCreate(QObject*) { chamadas << u"FormCreate"_s; }

    QStringList chamadas;
};

TF_Eventos* F_Eventos = nullptr;

// A class that owns no component: its handlers are refused.
class TF_Alheio : public TForm
{
public:
    using TForm::TForm;
    void B_OkClick(QObject*) {}
};

} // namespace

static_assert(ui::detail::IsPlainName("Label1") && ui::detail::IsPlainName("_b2") &&
              ui::detail::IsPlainName("B_Sair"));
static_assert(!ui::detail::IsPlainName("") && !ui::detail::IsPlainName("this->Label1") &&
              !ui::detail::IsPlainName("m.Label1") && !ui::detail::IsPlainName("B[0]") &&
              !ui::detail::IsPlainName("1Label") && !ui::detail::IsPlainName("Label1 "));

TEST_F(BuilderTest, AMembersNameIsWrittenOnceForComponentsAndMenus)
{
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TButton* B_Ok = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Novo1 = nullptr;
    TMenuItem* N1 = nullptr;
    ui::Lay(f, ui::Row({
                   UI_MAKE(Label1, u"Empresa"_s),
                   UI_MAKE(ComboBox1, csDropDownList),
                   UI_MAKE(B_Ok),
               }));
    UI_MENU(PopupMenu1, f,
            {UI_MENU_ENTRY(Novo1, u"&Novo"_s, u"Ins"_s).Clicks(B_Ok), UI_MENU_ENTRY(N1, u"-"_s)});

    struct Caso
    {
        QObject* feito;
        QString nome;
    };
    for (const Caso& c : {Caso{Label1, u"Label1"_s}, Caso{ComboBox1, u"ComboBox1"_s}, Caso{B_Ok, u"B_Ok"_s},
                          Caso{PopupMenu1, u"PopupMenu1"_s}, Caso{Novo1, u"Novo1"_s}, Caso{N1, u"N1"_s}}) {
        ASSERT_TRUE(c.feito) << c.nome.toStdString();
        EXPECT_EQ(c.feito->objectName(), c.nome);
        EXPECT_EQ(f->FindComponent(c.nome) ? f->FindComponent(c.nome)->Self() : c.feito, c.feito);
    }
    EXPECT_EQ(Label1->Caption(), u"Empresa"_s);
    EXPECT_EQ(ComboBox1->Style(), csDropDownList);
    EXPECT_EQ(Novo1->Caption(), u"&Novo"_s);
    EXPECT_EQ(Novo1->ShortCut(), TextToShortCut(u"Ins"_s));
}

TEST_F(BuilderTest, EventsInTheDescriptionAreBoundToTheOwnersMethodsOnceTheDescriptionIsMade)
{
    auto* form = Create<TF_Eventos>(Application);
    TButton* B_Ok = nullptr;
    TEdit* Edit1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TPanel* Panel1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Item1 = nullptr;
    int cliquesCheckBox = 0;
    ui::Lay(form, ui::Column({
                      UI_MAKE(Panel1).Holds(ui::Row({
                          UI_MAKE(CheckBox1, u"&Pendentes"_s)
                              .Set([](TCheckBox& c) { c.SetChecked(true); })
                              .OnClick([&](QObject*) { ++cliquesCheckBox; }),
                          UI_MAKE(Edit1).On(&TEdit::OnKeyDown, &TF_Eventos::Edit1KeyDown),
                      })),
                      UI_MAKE(B_Ok, u"&OK"_s).OnClick(&TF_Eventos::B_OkClick),
                  }));
    UI_MENU(PopupMenu1, form, {UI_MENU_ENTRY(Item1, u"&Item"_s).OnClick(&TF_Eventos::Item1Click)});

    // what the description set up raised nothing; the user's actions raise the handlers
    EXPECT_EQ(cliquesCheckBox, 0);
    EXPECT_TRUE(CheckBox1->Checked());
    CheckBox1->SetChecked(false);
    B_Ok->Click();
    int key = Qt::Key_F3;
    Edit1->OnKeyDown(Edit1, key, Qt::NoModifier);
    Item1->Click();
    EXPECT_EQ(cliquesCheckBox, 1);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form->chamadas,
              (QStringList{u"B_OkClick B_Ok"_s, u"Edit1KeyDown Edit1 %1"_s.arg(int(Qt::Key_F3)),
                           u"Item1Click Item1"_s}));
    form->Free();
}

TEST_F(BuilderTest, AHandlerOfAClassThatOwnsNoComponentOfTheChainIsRefusedByName)
{
    TButton* B_Ok = nullptr;
    TMenuItem* Item1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    struct Caso
    {
        const char* descricao;
        std::function<void()> faz;
        QString mensagem;
    };
    const Caso casos[] = {
        {"button", [&] { ui::Lay(f, ui::Row({UI_MAKE(B_Ok).OnClick(&TF_Alheio::B_OkClick)})); },
         u"TButton B_Ok: the handler of OnClick is a method of TF_Alheio"_s},
        {"menu item",
         [&] { UI_MENU(PopupMenu1, f, {UI_MENU_ENTRY(Item1, u"&Item"_s).OnClick(&TF_Alheio::B_OkClick)}); },
         u"TMenuItem Item1: the handler of OnClick is a method of TF_Alheio"_s},
    };
    for (const Caso& c : casos) {
        try {
            c.faz();
            ADD_FAILURE() << c.descricao << ": taken";
        } catch (const EComponentError& e) {
            EXPECT_TRUE(e.Message().contains(c.mensagem)) << c.descricao << ": " << e.Message().toStdString();
        }
    }
    // a refused description leaves nothing waiting for the next one
    TButton* B_Outro = nullptr;
    int cliques = 0;
    ui::Lay(new QWidget(f), ui::Row({UI_MAKE(B_Outro).OnClick([&](QObject*) { ++cliques; })}));
    B_Outro->Click();
    B_Ok->Click();
    EXPECT_EQ(cliques, 1);
    EXPECT_FALSE(B_Ok->OnClick);
}

TEST_F(BuilderTest, TheFormPrologueSetsItsEventsAndItsInstanceVariableUntilTheFormGoes)
{
    struct TF_Prologo : TF_Eventos
    {
        explicit TF_Prologo(TComponent* owner) : TF_Eventos(owner)
        {
            ui::Form<TF_Eventos>(this)
                .Instance(F_Eventos)
                .OnCreate(&TF_Eventos::FormCreate)
                .OnShow(&TF_Eventos::FormShow);
        }
    };
    auto* primeiro = Create<TF_Prologo>(Application);
    EXPECT_EQ(F_Eventos, primeiro);
    EXPECT_EQ(primeiro->chamadas, QStringList{u"FormCreate"_s});
    primeiro->Show();
    EXPECT_EQ(primeiro->chamadas, (QStringList{u"FormCreate"_s, u"FormShow"_s}));

    // a second form takes the variable; the first one going leaves it to the second
    auto* segundo = Create<TF_Prologo>(Application);
    EXPECT_EQ(F_Eventos, segundo);
    primeiro->Free();
    EXPECT_EQ(F_Eventos, segundo);
    segundo->Free();
    EXPECT_EQ(F_Eventos, nullptr);
}
