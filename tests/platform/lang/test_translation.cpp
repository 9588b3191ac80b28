// The language dispatcher, the forms' translations and the grid texts' file.

#include "platform/lang/Localizer.h"
#include "platform/lang/Translation.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TableView.h"
#include "tests/support/vcl/VclTesting.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

using namespace vcl;
using lang::TcxLocalizer;
using lang::TsiLang;
using lang::TsiLangDispatcher;

namespace {

// A form with the translations of a record-edit dialog's toolbar and messages.
class TF_Traduzida : public TForm
{
public:
    TF_Traduzida(TComponent* owner, TsiLangDispatcher* dispatcher) : TForm(owner)
    {
        SetCaption("Detalhe");
        B_Novo = new TSpeedButton(this, "B_Novo", "&Novo");
        B_Grava = new TSpeedButton(this, "B_Grava", "&Grava");
        B_Sair = new TSpeedButton(this, "B_Sair", "&Sair");
        PopupMenu1 = new TPopupMenu(this, "PopupMenu1");
        Sair1 = new TMenuItem(PopupMenu1, "Sair1", "&Sair", TextToShortCut("Esc"));
        siLang = new TsiLang(this, "siLang_F_Traduzida");
        siLang->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
        siLang->AddCaption("B_Grava", {"&Grava", "", ""});
        siLang->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
        siLang->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
        siLang->AddHint("B_Sair", {"Fechar a janela", "Cerrar la ventana", "Close the window"});
        siLang->AddCaption("", {"Detalhe", "Detalle", "Detail"});
        siLang->AddString("IDS_0",
                          {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
        siLang->AddString("IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
                                    "Do you save record?"});
        siLang->SetDispatcher(dispatcher);
    }
    QStringList Texts() const
    {
        return {Caption(),        B_Novo->Caption(), B_Grava->Caption(),       B_Sair->Caption(),
                Sair1->Caption(), B_Sair->Hint(),    siLang->GetText("IDS_0"), siLang->GetText("IDS_1")};
    }
    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Sair1;
    TsiLang* siLang;
};

class TranslationTest : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        dispatcher = new TsiLangDispatcher(nullptr, "siLangDispatcher_Main");
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        vcl::SetLocale(lang::LocaleOfLanguage(1));
        delete dispatcher;
    }
    TsiLangDispatcher* dispatcher = nullptr;
};

} // namespace

TEST_F(TranslationTest, FormsShowTheDispatchersLanguageAndFallBackToPortuguese)
{
    const QStringList portuguese{"Detalhe",
                                 "&Novo",
                                 "&Grava",
                                 "&Sair",
                                 "&Sair",
                                 "Fechar a janela",
                                 "Deseja excluir registro?",
                                 "Dados alterados. Deseja gravar o registro?"};
    struct Case
    {
        int language;
        QStringList texts;
    };
    const Case cases[] = {
        {3,
         {"Detail", "&New", "&Grava", "E&xit", "E&xit", "Close the window", "Do you delete record?",
          "Do you save record?"}},
        {2,
         {"Detalle", "&Nuevo", "&Grava", "&Salir", "&Salir", "Cerrar la ventana", "Desea borrar el registro?",
          "Desea gravar el registro?"}},
        {1, portuguese},
        {4, portuguese}, // a language the texts do not have
        {0, portuguese},
    };
    auto* f = Create<TF_Traduzida>(Application, dispatcher);
    EXPECT_EQ(f->Texts(), portuguese);
    for (const Case& c : cases) {
        dispatcher->SetActiveLanguage(c.language);
        EXPECT_EQ(f->Texts(), c.texts) << c.language;
        EXPECT_EQ(f->siLang->ActiveLanguage(), c.language);
    }
    EXPECT_TRUE(f->siLang->GetText("IDS_9").isEmpty());
}

TEST_F(TranslationTest, TheScreensTakeTheLocaleOfTheLanguage)
{
    auto* f = Create<TForm>(Application);
    auto* edit = new QLineEdit(f);
    auto firstItem = [edit] {
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        return menu->actions().value(0)->text().section(QLatin1Char('\t'), 0, 0);
    };
    struct Case
    {
        int language;
        QLocale::Language locale;
        const char* undo;
        const char* march;
    };
    const Case cases[] = {{2, QLocale::Spanish, "&Deshacer", "marzo"},
                          {3, QLocale::English, "&Undo", "March"},
                          {1, QLocale::Portuguese, "&Desfazer", "março"},
                          {7, QLocale::Portuguese, "&Desfazer", "março"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher->SetActiveLanguage(c.language);
        EXPECT_EQ(QLocale().language(), c.locale);
        EXPECT_EQ(edit->locale().language(), c.locale); // a widget made before takes it too
        EXPECT_EQ(firstItem(), QString::fromUtf8(c.undo));
        EXPECT_EQ(QLocale().standaloneMonthName(3), QString::fromUtf8(c.march));
    }
}

TEST_F(TranslationTest, AFormCreatedLaterShowsTheLanguageAlreadyChosen)
{
    dispatcher->SetActiveLanguage(3);
    auto* f = Create<TF_Traduzida>(Application, dispatcher);
    EXPECT_EQ(f->B_Novo->Caption(), "&New");
    // freeing either side first leaves the other working
    f->Free();
    dispatcher->SetActiveLanguage(2);
    auto* g = Create<TF_Traduzida>(Application, dispatcher);
    delete dispatcher;
    dispatcher = nullptr;
    EXPECT_EQ(g->siLang->Dispatcher(), nullptr);
    EXPECT_EQ(g->B_Novo->Caption(), "&Nuevo");
    g->siLang->SetActiveLanguage(3);
    EXPECT_EQ(g->B_Novo->Caption(), "&New");
}

TEST_F(TranslationTest, GridTextsComeFromTheSecondLanguageOfTheFileBesideTheHost)
{
    QTemporaryDir dir;
    Application->SetExeName(dir.filePath("host"));
    EXPECT_EQ(lang::GridTranslationFile(), dir.filePath("traducaodevexpress.ini"));

    TcxLocalizer missing(nullptr, "cxLocalizer");
    missing.FileName = lang::GridTranslationFile();
    EXPECT_FALSE(missing.LoadFromFile());
    EXPECT_EQ(lang::GridText("scxGridNoDataInfoText", "<No data to display>"), "<No data to display>");

    QFile file(lang::GridTranslationFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[English]\nscxGridNoDataInfoText=<No data>\n"
               "[Portuguese (Brazil)]\nscxGridNoDataInfoText=<Sem dados para exibir>\n");
    file.close();
    {
        TcxLocalizer localizer(nullptr, "cxLocalizer");
        localizer.FileName = lang::GridTranslationFile();
        ASSERT_TRUE(localizer.LoadFromFile());
        EXPECT_EQ(localizer.Languages(), QStringList({"English", "Portuguese (Brazil)"}));
        localizer.SetLanguageIndex(1);
        EXPECT_EQ(lang::GridText("scxGridNoDataInfoText", "own"), "own"); // not active yet
        localizer.SetActive(true);
        EXPECT_EQ(lang::GridText("scxGridNoDataInfoText", "own"), "<Sem dados para exibir>");
        EXPECT_EQ(vcl::GridText("scxGridNoDataInfoText", "own"),
                  "<Sem dados para exibir>"); // the grids' view
        EXPECT_EQ(lang::GridText("scxGridFilterIsEmpty", "own"), "own");
        localizer.SetLanguageIndex(5); // beyond the file's languages: the last one
        EXPECT_EQ(localizer.LanguageIndex(), 1);
    }
    EXPECT_EQ(lang::GridText("scxGridNoDataInfoText", "own"), "own");
    EXPECT_EQ(vcl::GridText("scxGridNoDataInfoText", "own"), "own");
    Application->SetExeName(QString());
}

// Without a translation file the grids' own texts follow the ERP's language; a file that is
// present still gives its own language, as above.
TEST_F(TranslationTest, WithoutTheFileTheGridsOwnTextsFollowTheLanguage)
{
    struct Visao : vcl::TcxGridDBTableView
    {
        using vcl::TcxGridDBTableView::DeleteQuestion;
        using vcl::TcxGridDBTableView::TcxGridDBTableView;
    };
    Visao visao(nullptr, "cxGrid1DBTableView1");
    const struct
    {
        int language;
        const char* question;
    } cases[] = {{1, "Excluir registro?"},
                 {2, "¿Eliminar registro?"},
                 {3, "Delete record?"},
                 {9, "Excluir registro?"}};
    for (const auto& c : cases) {
        dispatcher->SetActiveLanguage(c.language);
        EXPECT_EQ(visao.DeleteQuestion(), QString::fromUtf8(c.question)) << c.language;
    }
}
