#include "src/forms/base/C_EntryGrid5.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/C_Direitos.h"
#include "src/forms/base/C_FiltroGlobal2.h"
#include "src/forms/base/C_Listagens.h"
#include "src/forms/base/C_OrdenaTitulo5.h"

#include <QVBoxLayout>

using namespace vcl;

QString SQLCriteriosVazios()
{
    return QStringLiteral("select  rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador, "
                          "rpad(' ',40) valor1, rpad(' ',40) valor2 from dual where 1 = 0");
}

void PreparaAtualizacaoCriterios(db::TUpdateSQL& upd)
{
    upd.ModifySQL = QStringList{QStringLiteral("/* inserido para permitir alterar */")};
    upd.InsertSQL = QStringList{QStringLiteral("/* inserido para permitir inserir */")};
    upd.DeleteSQL = QStringList{QStringLiteral("/* inserido para permitir excluir */")};
}

void CopiaRegistros(db::TQuery& destino, db::TDataSet& origem)
{
    destino.Close();
    destino.Open();
    if (!origem.Active()) return;
    const int n = std::min(destino.FieldCount(), origem.FieldCount());
    for (origem.First(); !origem.Eof(); origem.Next()) {
        destino.Append();
        for (int i = 0; i < n; ++i)
            destino.Fields(i).SetValue(origem.Fields(i).Value());
        destino.Post();
    }
}

TF_EntryGrid5::TF_EntryGrid5(TComponent* owner) : TForm(owner)
{
    build();
    traducoes();
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](QObject* s) { FormDestroy(s); };
    OnKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

TF_EntryGrid5::~TF_EntryGrid5() = default;

void TF_EntryGrid5::build()
{
    KeyPreview = false;
    Position = poScreenCenter;

    Template_Panel1 = new TPanel(this, QStringLiteral("Template_Panel1"));
    Template_Panel1->SetBevelOuter(bvNone);
    Template_Panel1->SetColor(Qt::white);
    ToolBar1 = new TToolBar(Template_Panel1, QStringLiteral("ToolBar1"));
    ToolBar1->SetColor(Qt::white);
    Template_Separator1 = new TToolButton(ToolBar1, QStringLiteral("Template_Separator1"), tbsSeparator);
    auto botao = [this](const char* nome, const char* caption, const char* hint) {
        auto* b = new TSpeedButton(ToolBar1, QString::fromLatin1(nome), QString::fromUtf8(caption));
        b->SetHint(QString::fromUtf8(hint));
        return b;
    };
    B_Novo = botao("B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = botao("B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = botao("B_Exclui", "&Exclui", "Exclui o registro corrente");
    Template_Separator2 = new TToolButton(ToolBar1, QStringLiteral("Template_Separator2"), tbsDivider);
    B_Localiza = botao("B_Localiza", "&Localiza", "Localiza um registro");
    B_Pesquisa_Principal = botao("B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro");
    B_Pesquisa_Principal->SetVisible(false);
    B_Filtro = botao("B_Filtro", "&Filtro", "Filtra os dados");
    B_Print = botao("B_Print", "&Imprime", "Imprime relatório de conferência");
    Template_Separator3 = new TToolButton(ToolBar1, QStringLiteral("Template_Separator3"), tbsDivider);
    B_Sair = botao("B_Sair", "&Sair", "Fechar a janela");
    Bevel_Panel = new TBevel(Template_Panel1, QStringLiteral("Bevel_Panel"), bsBottomLine);
    Bevel_Panel->setFixedHeight(2);

    auto* tl = new QVBoxLayout(Template_Panel1);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    auto* bl = new QHBoxLayout;
    bl->setContentsMargins(4, 2, 4, 2);
    bl->addWidget(ToolBar1);
    bl->addStretch(1);
    tl->addLayout(bl);
    tl->addWidget(Bevel_Panel);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Template_Panel1);
    l->addWidget(ClientArea, 1);

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    auto item = [this](const char* nome, const char* caption, const char* tecla) {
        return new TMenuItem(PopupMenu1, QString::fromLatin1(nome), QString::fromUtf8(caption),
                             tecla ? TextToShortCut(QString::fromLatin1(tecla)) : 0);
    };
    Novo1 = item("Novo1", "&Novo", "Ins");
    Altera1 = item("Altera1", "&Altera", "Alt+Enter");
    Exclui1 = item("Exclui1", "&Exclui", "Ctrl+Del");
    N1 = item("N1", "-", nullptr);
    Filtro1 = item("Filtro1", "&Filtro", "Ctrl+F");
    Imprime1 = item("Imprime1", "&Imprime", "Ctrl+P");
    N2 = item("N2", "-", nullptr);
    Sair1 = item("Sair1", "&Sair", "Alt+F4");
    SetPopupMenu(PopupMenu1);

    MainTable = new db::TQuery(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->DatabaseName = QStringLiteral("Data_Base");
    MainTable->CachedUpdates = true;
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

    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
    B_Filtro->OnClick = [this](QObject* s) { B_FiltroClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
    Novo1->OnClick = [this](QObject* s) { Novo1Click(s); };
    Altera1->OnClick = [this](QObject* s) { Altera1Click(s); };
    Exclui1->OnClick = [this](QObject* s) { Exclui1Click(s); };
    Filtro1->OnClick = [this](QObject* s) { Filtro1Click(s); };
    Imprime1->OnClick = [this](QObject* s) { Imprime1Click(s); };
    Sair1->OnClick = [this](QObject* s) { Sair1Click(s); };
}

void TF_EntryGrid5::traducoes()
{
    // Portuguese, Spanish, English; "&Pesquisa" reads the same in every language.
    siLang_F_EntryGrid5 = new lang::TsiLang(this, QStringLiteral("siLang_F_EntryGrid5"));
    auto& t = *siLang_F_EntryGrid5;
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
    if (DataModule_Library)
        t.SetDispatcher(DataModule_Library->siLangDispatcher_Main);
    else
        t.Apply();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->SetEnabled(!NO_Insert);
    const bool linhas = MainTable->Active() && !MainTable->IsEmpty();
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
    const TDireitosSessao d = LeDireitosSessao(this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    MainTable->Open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject*, TCloseAction&)
{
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
    struct Libera
    {
        TF_FiltroGlobal2*& f;
        ~Libera() { FreeAndNil(f); }
    } libera{F_FiltroGlobal2};
    if (!Q_Criterio_Filtro2->Active()) Q_Criterio_Filtro2->Open();
    CopiaRegistros(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK) CopiaRegistros(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick(QObject*)
{
    const TImpressaoListagens& impressao = ImpressaoListagens();
    if (!impressao.Listagem5) {
        MessageDlg(QStringLiteral("Nenhuma listagem disponível para impressão."), mtInformation, {mbOK});
        return;
    }
    TGradesDaListagem grades;
    if (Grid)
        grades.Grid = Grid;
    else if (cxGridTV)
        grades.cxGridTV = cxGridTV;
    else
        grades.cxGridBandTV = cxGridBandTV;
    if (grades.Vazia()) return;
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

void TF_EntryGrid5::Novo1Click(QObject*)
{
    B_Novo->Click();
}
void TF_EntryGrid5::Altera1Click(QObject*)
{
    B_Altera->Click();
}
void TF_EntryGrid5::Exclui1Click(QObject*)
{
    B_Exclui->Click();
}
void TF_EntryGrid5::Filtro1Click(QObject*)
{
    B_Filtro->Click();
}
void TF_EntryGrid5::Imprime1Click(QObject*)
{
    B_Print->Click();
}
void TF_EntryGrid5::Sair1Click(QObject*)
{
    B_Sair->Click();
}

void TF_EntryGrid5::MainTableAfterOpen(db::TDataSet&)
{
    Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterPost(db::TDataSet&)
{
    Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterDelete(db::TDataSet&)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::CliqueTitulo(TColumn& Column)
{
    db::TQuery* q = ConsultaDaColuna(Column);
    if (!q) return;
    OrdenaConsulta5(*q, CampoDaColuna(Column), TMarcadorWhere::QuandoNaoHaNenhum);
}

void TF_EntryGrid5::CliqueTituloCxGrid(TcxGridDBTableView& pGrid, TcxGridDBColumn&)
{
    auto* view = Find<TcxGridDBTableView>(pGrid.objectName());
    auto* q = view ? qobject_cast<db::TQuery*>(view->DataSet()) : nullptr;
    TcxGridDBColumn* coluna = pGrid.FocusedColumn();
    if (!q || !coluna) return;
    const QString direcao =
        coluna->SortOrder() == soAscending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    OrdenaConsulta5(*q, CampoDaColuna(*coluna), TMarcadorWhere::QuandoNaoHaNenhum, direcao);
}
