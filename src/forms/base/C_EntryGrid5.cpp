/*
 * Builds a browse window around one list query and keeps its buttons in step with the session's
 * rights and the rows. The constructor creates controls, queries and handlers first and adds the
 * translated captions afterwards. Showing the window reads the rights and then opens the list;
 * from there the list's open, post and delete events lead back to one method that enables or
 * disables the buttons. The filter dialog works on a copy of the criteria rows, which comes back
 * only when it is accepted. Those rows last until the window closes, while the list is closed here
 * only on destruction.
 */
#include "src/forms/base/C_EntryGrid5.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/C_Direitos.h"
#include "src/forms/base/C_FiltroGlobal2.h"
#include "src/forms/base/C_Layout.h"
#include "src/forms/base/C_Listagens.h"
#include "src/forms/base/C_OrdenaTitulo5.h"

#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::StringLiterals;

QString SQLCriteriosVazios()
{
    // The rpad calls give each column its width, 30 characters for campo for example, while the
    // false condition keeps out even the single row of dual.
    return QStringLiteral("select  rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador, "
                          "rpad(' ',40) valor1, rpad(' ',40) valor2 from dual where 1 = 0");
}

void PreparaAtualizacaoCriterios(db::TUpdateSQL& upd)
{
    // The rows come from a select on dual, so there is no table to write back to. A statement that
    // holds only an SQL comment gives the update object a text for that kind of change and touches
    // no data.
    upd.ModifySQL = QStringList{QStringLiteral("/* inserido para permitir alterar */")};
    upd.InsertSQL = QStringList{QStringLiteral("/* inserido para permitir inserir */")};
    upd.DeleteSQL = QStringList{QStringLiteral("/* inserido para permitir excluir */")};
}

void CopiaRegistros(db::TQuery& destino, db::TDataSet& origem)
{
    destino.Close();
    destino.Open();
    // An inactive source leaves the destination open and empty, since it has just been reopened.
    if (!origem.Active()) return;
    // Fields are paired by position, so both datasets have to list their columns in the same
    // order. With 5 fields on one side and 7 on the other, the first 5 are copied.
    const int n = std::min(destino.FieldCount(), origem.FieldCount());
    // The walk moves the source's own cursor and leaves it at the end.
    for (origem.First(); !origem.Eof(); origem.Next()) {
        destino.Append();
        for (int i = 0; i < n; ++i)
            destino.Fields(i).SetValue(origem.Fields(i).Value());
        destino.Post();
    }
}

TF_EntryGrid5::TF_EntryGrid5(TComponent* owner) : TForm(owner)
{
    // traducoes refers to buttons and menu items by name and the form's handlers use the queries,
    // so build has to run first.
    build();
    traducoes();
    ui::Form(this)
        .OnShow(&TF_EntryGrid5::FormShow)
        .OnClose(&TF_EntryGrid5::FormClose)
        .OnDestroy(&TF_EntryGrid5::FormDestroy)
        .OnKeyPress(&TF_EntryGrid5::FormKeyPress);
}

TF_EntryGrid5::~TF_EntryGrid5() = default;

void TF_EntryGrid5::build()
{
    KeyPreview = false;
    Position = poScreenCenter;

    ui::Lay(
        this,
        ui::Column(
            {0, 0, 0, 0}, 0,
            {
                PainelBarra({Template_Panel1, u"Template_Panel1"_s, ToolBar1, Bevel_Panel},
                            {
                                UI_MAKE(Template_Separator1, tbsSeparator),
                                UI_MAKE(B_Novo, u"&Novo"_s).Hint(u"Cria um novo registro"_s),
                                UI_MAKE(B_Altera, u"&Altera"_s).Hint(u"Altera o registro corrente"_s),
                                UI_MAKE(B_Exclui, u"&Exclui"_s).Hint(u"Exclui o registro corrente"_s),
                                UI_MAKE(Template_Separator2, tbsDivider),
                                UI_MAKE(B_Localiza, u"&Localiza"_s)
                                    .Hint(u"Localiza um registro"_s)
                                    .OnClick(&TF_EntryGrid5::B_LocalizaClick),
                                UI_MAKE(B_Pesquisa_Principal, u"&Pesquisa"_s)
                                    .Hint(u"Localiza um registro"_s)
                                    .Visible(false),
                                UI_MAKE(B_Filtro, u"&Filtro"_s).Hint(u"Filtra os dados"_s),
                                UI_MAKE(B_Print, u"&Imprime"_s).Hint(u"Imprime relatório de conferência"_s),
                                UI_MAKE(Template_Separator3, tbsDivider),
                                UI_MAKE(B_Sair, u"&Sair"_s).Hint(u"Fechar a janela"_s),
                            }),
                UI_MAKE(ClientArea).Stretch(1),
            }));

    UI_MENU(PopupMenu1, this,
            {
                UI_MENU_ENTRY(Novo1, u"&Novo"_s, u"Ins"_s).Clicks(B_Novo),
                UI_MENU_ENTRY(Altera1, u"&Altera"_s, u"Alt+Enter"_s).Clicks(B_Altera),
                UI_MENU_ENTRY(Exclui1, u"&Exclui"_s, u"Ctrl+Del"_s).Clicks(B_Exclui),
                UI_MENU_ENTRY(N1, u"-"_s),
                UI_MENU_ENTRY(Filtro1, u"&Filtro"_s, u"Ctrl+F"_s).Clicks(B_Filtro),
                UI_MENU_ENTRY(Imprime1, u"&Imprime"_s, u"Ctrl+P"_s).Clicks(B_Print),
                UI_MENU_ENTRY(N2, u"-"_s),
                UI_MENU_ENTRY(Sair1, u"&Sair"_s, u"Alt+F4"_s).Clicks(B_Sair),
            });
    SetPopupMenu(PopupMenu1);

    MainTable = new db::TQuery(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->DatabaseName = QStringLiteral("Data_Base");
    MainTable->CachedUpdates = true;
    // The unique_ptr owns the update object; UPD_MainTable is a plain pointer to it and must not
    // be deleted. updCriterio_ and Upd_Criterio share the same split.
    updMainTable_ = std::make_unique<db::TUpdateSQL>();
    UPD_MainTable = updMainTable_.get();
    MainTable->UpdateObject = UPD_MainTable;
    MainTable->AfterOpen = [this](db::TDataSet& d) { MainTableAfterOpen(d); };
    MainTable->AfterPost = [this](db::TDataSet& d) { MainTableAfterPost(d); };
    MainTable->AfterDelete = [this](db::TDataSet& d) { MainTableAfterDelete(d); };
    DS_MainTable = new db::TDataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->SetDataSet(MainTable);

    Q_Criterio_Filtro2 = new db::TQuery(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->DatabaseName = QStringLiteral("Data_base");
    Q_Criterio_Filtro2->SetSQLText(SQLCriteriosVazios());
    Q_Criterio_Filtro2->CachedUpdates = true;
    updCriterio_ = std::make_unique<db::TUpdateSQL>();
    Upd_Criterio = updCriterio_.get();
    PreparaAtualizacaoCriterios(*Upd_Criterio);
    Q_Criterio_Filtro2->UpdateObject = Upd_Criterio;

    // These methods are not virtual, so a descendant that declares its own B_AlteraClick must also
    // assign OnClick for the button to reach it.
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Filtro->OnClick = [this](QObject* s) { B_FiltroClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_EntryGrid5::traducoes()
{
    // Portuguese, Spanish, English; "&Pesquisa" reads the same in every language.
    siLang_F_EntryGrid5 = new lang::TsiLang(this, QStringLiteral("siLang_F_EntryGrid5"));
    auto& t = *siLang_F_EntryGrid5;
    // Each row pairs a button with its menu item so that both take the same three texts, which
    // must stay in the language order given above. B_Localiza has no menu item, hence the null
    // that the loop tests for.
    const struct
    {
        const char* botao;
        const char* item;
        const char* textos[3];
    } captions[] = {
        {"B_Novo", "Novo1", {"&Novo", "&Nuevo", "&New"}},
        {"B_Altera", "Altera1", {"&Altera", "&Edita", "&Edit"}},
        {"B_Exclui", "Exclui1", {"&Exclui", "&Borra", "&Delete"}},
        {"B_Localiza", nullptr, {"&Localiza", "En&contra", "&Find"}},
        {"B_Filtro", "Filtro1", {"&Filtro", "&Filtro", "&Filter"}},
        {"B_Print", "Imprime1", {"&Imprime", "&Imprime", "&Print"}},
        {"B_Sair", "Sair1", {"&Sair", "&Salir", "E&xit"}},
    };
    for (const auto& c : captions) {
        const QStringList textos{QString::fromUtf8(c.textos[0]), QString::fromUtf8(c.textos[1]),
                                 QString::fromUtf8(c.textos[2])};
        t.AddCaption(QString::fromLatin1(c.botao), textos);
        if (c.item) t.AddCaption(QString::fromLatin1(c.item), textos);
    }
    t.AddString(QStringLiteral("IDS_0"),
                {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
    // Without the library's data module there is no dispatcher to attach to, so the captions are
    // applied directly.
    if (DataModule_Library)
        t.SetDispatcher(DataModule_Library->siLangDispatcher_Main);
    else
        t.Apply();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->SetEnabled(!NO_Insert);
    const bool linhas = MainTable->Active() && !MainTable->IsEmpty();
    // A hidden button keeps the enabled state it already had, and the menu items at the end copy
    // the state of their buttons, hidden or not.
    if (B_Altera->Visible()) B_Altera->SetEnabled(linhas);
    if (B_Exclui->Visible()) B_Exclui->SetEnabled(linhas && !NO_Delete);
    // without a listing registered there is nothing to print with
    if (B_Print->Visible()) B_Print->SetEnabled(linhas && bool(ImpressaoListagens().Listagem5));
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_EntryGrid5::FormShow(QObject*)
{
    Q_Criterio_Filtro2->Open();
    Application->ProcessMessages();
    // The rights must be in place before MainTable opens, because its AfterOpen event already sets
    // the buttons from them.
    const TDireitosSessao d = LeDireitosSessao(this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    MainTable->Open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject*, TCloseAction&)
{
    // The criteria exist only in this query's cache, so closing it drops them and the next show
    // starts without any.
    Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::FormDestroy(QObject*)
{
    MainTable->Close();
}

void TF_EntryGrid5::FormKeyPress(QObject*, QChar& Key)
{
    // Enter: a data grid's next column, wrapping; elsewhere (memos too) the next control
    EnterAsTab(Key, false);
}

void TF_EntryGrid5::B_LocalizaClick(QObject*)
{
    SetActiveControl(nullptr);
}

void TF_EntryGrid5::B_FiltroClick(QObject*)
{
    F_FiltroGlobal2 = Create<TF_FiltroGlobal2>(this);
    // The guard frees the dialog and nulls the member on every way out, an exception from Filtro
    // included, so FiltroAberto cannot return a dangling pointer.
    struct Libera
    {
        TF_FiltroGlobal2*& f;
        ~Libera() { FreeAndNil(f); }
    } libera{F_FiltroGlobal2};
    if (!Q_Criterio_Filtro2->Active()) Q_Criterio_Filtro2->Open();
    // The dialog edits a copy. If it is cancelled, the copy goes with the dialog and the kept
    // criteria stay as they were.
    CopiaRegistros(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK) CopiaRegistros(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick(QObject*)
{
    const TImpressaoListagens& impressao = ImpressaoListagens();
    // Ativa_Desativa_Botoes disables the button in this case only while it is visible, so the
    // click checks for a listing again.
    if (!impressao.Listagem5) {
        MessageDlg(QStringLiteral("Nenhuma listagem disponível para impressão."), mtInformation, {mbOK});
        return;
    }
    TGradesDaListagem grades;
    // With none of the three grids set, the last branch stores a null pointer; the Vazia test
    // below is there for that case.
    if (Grid)
        grades.Grid = Grid;
    else if (cxGridTV)
        grades.cxGridTV = cxGridTV;
    else
        grades.cxGridBandTV = cxGridBandTV;
    if (grades.Vazia()) return;
    // In Portuguese, a window captioned Clientes gets the title "Listagem Clientes".
    impressao.Listagem5(grades, siLang_F_EntryGrid5->GetText(QStringLiteral("IDS_0")) + Caption());
}

void TF_EntryGrid5::B_SairClick(QObject*)
{
    Close();
}

void TF_EntryGrid5::B_AlteraClick(QObject*)
{
}

void TF_EntryGrid5::B_ExcluiClick(QObject*)
{
}

void TF_EntryGrid5::MainTableAfterOpen(db::TDataSet&)
{
    Ativa_Desativa_Botoes();
}
// The first row posted into an empty list turns on the buttons that need a row.
void TF_EntryGrid5::MainTableAfterPost(db::TDataSet&)
{
    Ativa_Desativa_Botoes();
}
// Deleting the last row leaves the list empty, which turns those buttons off again.
void TF_EntryGrid5::MainTableAfterDelete(db::TDataSet&)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::CliqueTitulo(TColumn& Column)
{
    db::TQuery* q = ConsultaDaColuna(Column);
    // A column with no query behind it cannot be sorted, so the click is ignored.
    if (!q) return;
    OrdenaConsulta5(*q, CampoDaColuna(Column), TMarcadorWhere::QuandoNaoHaNenhum);
}

void TF_EntryGrid5::CliqueTituloCxGrid(TcxGridDBTableView& pGrid, TcxGridDBColumn&)
{
    auto* view = Find<TcxGridDBTableView>(pGrid.objectName());
    auto* q = view ? qobject_cast<db::TQuery*>(view->DataSet()) : nullptr;
    TcxGridDBColumn* coluna = pGrid.FocusedColumn();
    if (!q || !coluna) return;
    // Anything other than an ascending mark gives DESC, a column with no sort order included.
    const QString direcao =
        coluna->SortOrder() == soAscending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    OrdenaConsulta5(*q, CampoDaColuna(*coluna), TMarcadorWhere::QuandoNaoHaNenhum, direcao);
}
