/*
 * Runs a modal dialog over one row of the caller's query. The entries for new and altered rows
 * read the rights, start the insert or edit, show the form and cancel an edit still open
 * afterwards; the view-only entry starts none. Saving and deleting follow one order: change,
 * apply, commit hook, commit, then clear the update cache, with rollback and rethrow on failure.
 * When updates are denied, activation disables the controls and keeps their states in
 * SavedObjects, from which the next new-row session restores them.
 */
#include "src/forms/base/C_DetailGridBase.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/base/C_Direitos.h"

#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::StringLiterals;

QString ClassNameOf(const QObject* o)
{
    QString n = QString::fromLatin1(o->metaObject()->className());
    // In "vcl::TDBGrid" the last colon is at index 4, so the text from index 5, "TDBGrid", is
    // returned. A name without a colon comes back whole.
    int colon = n.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? n.mid(colon + 1) : n;
}

namespace {

bool gridReadOnly(QObject* o)
{
    auto* g = qobject_cast<TDBGrid*>(o);
    return g && g->ReadOnly();
}

void setGridReadOnly(QObject* o, bool r)
{
    if (auto* g = qobject_cast<TDBGrid*>(o)) g->SetReadOnly(r);
}

} // namespace

TF_DetailGridBase::TF_DetailGridBase(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_DetailGridBase::FormCreate)
        .OnShow(&TF_DetailGridBase::FormShow)
        .OnActivate(&TF_DetailGridBase::FormActivate)
        .OnClose(&TF_DetailGridBase::FormClose)
        .OnKeyPress(&TF_DetailGridBase::FormKeyPress);
}

void TF_DetailGridBase::build()
{
    KeyPreview = true;
    Position = poScreenCenter;
    BorderIcons = biSystemMenu | biMinimize;

    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, false);
    ui::Add(ToolBar1, {
                          UI_MAKE(B_Novo, u"&Novo"_s),
                          UI_MAKE(B_Grava, u"&Grava"_s),
                          UI_MAKE(B_Sair, u"&Sair"_s),
                      });

    UI_MENU(PopupMenu1, this,
            {
                UI_MENU_ENTRY(Novo1, u"&Novo"_s, u"Ins"_s).Clicks(B_Novo),
                UI_MENU_ENTRY(Grava1, u"&Grava"_s, u"Ctrl+S"_s).Clicks(B_Grava),
                UI_MENU_ENTRY(N1, u"-"_s),
                UI_MENU_ENTRY(Sair1, u"&Sair"_s, u"Esc"_s).Clicks(B_Sair),
            });
    SetPopupMenu(PopupMenu1);
    UI_MENU(PopupMenu2, this,
            {
                UI_MENU_ENTRY(Adiciona1, u"&Adiciona"_s, u"Ins"_s),
                UI_MENU_ENTRY(Modifica1, u"&Modifica"_s),
                UI_MENU_ENTRY(Exclui1, u"&Exclui"_s, u"Ctrl+Del"_s),
            });

    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

void TF_DetailGridBase::FormCreate(QObject*)
{
    // a hook that the caller or a descendant set before creation stays
    if (!OnCommit) OnCommit = [](bool) {};
    if (!OnCancel) OnCancel = [] {};
    SavedObjects.clear();
    CriacaoDaClasse();
}

void TF_DetailGridBase::CriacaoDaClasse()
{
}

// Goes by the name the query carries, so that the transaction is opened on the database the row is
// written to.
db::TDatabase& TF_DetailGridBase::Banco() const
{
    if (!MainTable) throw db::EDatabaseError(QStringLiteral("%1: no MainTable").arg(objectName()));
    return db::TDatabase::byName(MainTable->DatabaseName);
}

void TF_DetailGridBase::LeDireitos()
{
    const TDireitosSessao d = LeDireitosSessao(this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// Undoes what FormActivate recorded. The entries after the first are cast according to their
// stored class name, so a class added to that walk needs a branch here too. With nothing saved,
// nothing changes.
void TF_DetailGridBase::RestauraObjetos()
{
    for (std::size_t i = 0; i < SavedObjects.size(); ++i) {
        TSavedObject& s = SavedObjects[i];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        if (!s.SavedObject) continue;
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<QWidget*>(s.SavedObject)->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            static_cast<QAction*>(s.SavedObject)->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            setGridReadOnly(s.SavedObject, s.ReadOnly);
    }
    SavedObjects.clear();
}

void TF_DetailGridBase::PreparaNovoRegistro(db::TQuery&)
{
    // Without this, a form last used with updates denied would show the new row with its buttons
    // still disabled and its show handler still removed.
    RestauraObjetos();
    LeDireitos();
}

void TF_DetailGridBase::NovoRegistro(db::TQuery& MTable)
{
    PreparaNovoRegistro(MTable);
    MainTable = &MTable;
    SaveObjectsNow = false;
    NovoDaClasse();
    ShowModal();
    // However the dialog ended, an edit still open is undone, so the caller does not get its query
    // back in the middle of one.
    if (MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert))
        MainTable->Cancel();
}

void TF_DetailGridBase::AlteraRegistro(db::TQuery& MTable)
{
    MainTable = &MTable;
    LeDireitos();
    // An earlier activation with updates denied took the show handler off the form; it is put back
    // from entry 0 so that this showing runs it.
    if (!OnShow && !SavedObjects.empty()) OnShow = SavedObjects[0].OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    ShowModal();
    if (MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert))
        MainTable->Cancel();
}

void TF_DetailGridBase::ConsultaRegistro(db::TQuery& MTable)
{
    MainTable = &MTable;
    const bool grava = Grava1->isEnabled(), novo = Novo1->isEnabled();
    for (QObject* o : std::initializer_list<QObject*>{B_Grava, B_Novo})
        static_cast<QWidget*>(o)->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // The destructor restores the states, so they come back even when ShowModal throws.
    struct Volta
    {
        TF_DetailGridBase& f;
        bool grava, novo;
        ~Volta() { f.RestauraConsulta(grava, novo); }
    } volta{*this, grava, novo};
    ShowModal();
}

void TF_DetailGridBase::RestauraConsulta(bool grava, bool novo)
{
    B_Grava->setEnabled(grava);
    Grava1->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Novo1->setEnabled(novo);
}

// An answer other than mrYes leaves the query untouched. The deletion is applied before
// OnCommit(true) runs, in the same transaction. A transaction that is already open is joined, and
// is also committed or rolled back here.
void TF_DetailGridBase::Exclui(db::TQuery& MTable, TModalResult answer)
{
    if (answer != mrYes) return;
    MainTable = &MTable;
    db::TDatabase& d = Banco();
    if (!d.InTransaction()) d.StartTransaction();
    try {
        MainTable->Delete();
        MainTable->ApplyUpdates();
        if (OnCommit) OnCommit(true);
        if (d.InTransaction()) d.Commit();
    } catch (...) {
        if (d.InTransaction()) d.Rollback();
        Cancela();
        throw;
    }
    // The cache is cleared only after the commit; cleared earlier, it would leave Cancela nothing
    // to bring the row back from after a failure.
    MainTable->CommitUpdates();
}

void TF_DetailGridBase::Novo()
{
    MainTable->Insert();
}

void TF_DetailGridBase::Altera()
{
    MainTable->Edit();
}

void TF_DetailGridBase::Cancela()
{
    MainTable->CancelUpdates();
}

void TF_DetailGridBase::NovoDaClasse()
{
    Novo();
}

void TF_DetailGridBase::GravaDaClasse()
{
    Grava();
}

void TF_DetailGridBase::ConfirmaEdicao()
{
}

// Saves without closing the dialog, since B_NovoClick goes on to another row. ApplyUpdates comes
// before OnCommit(false), so the hook finds the row already sent to the database when it writes
// the dependent ones.
void TF_DetailGridBase::Grava()
{
    db::TDatabase& d = Banco();
    // what is still typed in a data control belongs to the row being saved
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) UpdateRecord(*MainTable);
    if (!d.InTransaction()) d.StartTransaction();
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
        if (OnCommit) OnCommit(false);
        if (d.InTransaction()) d.Commit();
    } catch (...) {
        if (d.InTransaction()) d.Rollback();
        // Post may already have ended the edit, so it is started again for the user to correct the
        // row; the rethrow stops the callers from going on as if it were saved.
        Altera();
        throw;
    }
    MainTable->CommitUpdates();
}

// Runs the focused TDBEdit's exit handler exactly once. The handler is taken off the control
// first, because clearing the focus would otherwise fire it in addition to the direct call. With
// another kind of control, or no focus, nothing happens.
void TF_DetailGridBase::ExecutaOnExit()
{
    QWidget* active = ActiveControl();
    TControl* c = active ? ControlOf(active) : nullptr;
    if (!c || !c->Self()->inherits("vcl::TDBEdit")) return;
    TNotifyEvent handler = c->OnExit;
    c->OnExit = nullptr;
    // Gives back the handler and the focus even when the handler throws. It refers to the local
    // variable handler, which must therefore be declared before it.
    struct Volta
    {
        TControl* c;
        TNotifyEvent& handler;
        TF_DetailGridBase& f;
        ~Volta()
        {
            c->OnExit = handler;
            if (c->CanFocus()) f.SetActiveControl(c->Widget());
        }
    } volta{c, handler, *this};
    SetActiveControl(nullptr);
    if (handler) handler(c->Self());
}

void TF_DetailGridBase::B_NovoClick(QObject* Sender)
{
    ConfirmaEdicao();
    GravaDaClasse();
    NovoDaClasse();
    if (OnShow) OnShow(Sender);
}

void TF_DetailGridBase::B_GravaClick(QObject*)
{
    ConfirmaEdicao();
    GravaDaClasse();
    SetModalResult(mrOk);
}

void TF_DetailGridBase::B_SairClick(QObject*)
{
    Close();
}

void TF_DetailGridBase::FormShow(QObject*)
{
    FocaPrimeiroCampo();
}

void TF_DetailGridBase::FocaPrimeiroCampo()
{
    if (FirstTabField && FirstTabField->isEnabled() && vcl::CanFocus(FirstTabField))
        SetActiveControl(FirstTabField);
}

// Applies the view-only state that AlteraRegistro asked for. Classes are matched by exact name, so
// a derived class with its own meta-object is passed over. B_Sair and Sair1 stay as they are, so
// that the user can still leave.
void TF_DetailGridBase::FormActivate(QObject*)
{
    if (!SaveObjectsNow) return;
    SavedObjects.clear();
    // Must be stored before OnShow is emptied, and must be first: RestauraObjetos and
    // AlteraRegistro look for the handler at index 0.
    SavedObjects.push_back(TSavedObject{nullptr, QString(), true, false, OnShow});
    OnShow = nullptr;
    for (TComponent* comp : ComponentList()) {
        QObject* o = comp->Self();
        const QString cls = ClassNameOf(o);
        if (cls == QLatin1String("TSpeedButton") && o != B_Sair) {
            auto* w = static_cast<QWidget*>(o);
            SavedObjects.push_back(TSavedObject{o, cls, w->isEnabled(), false, {}});
            w->setEnabled(false);
        } else if (cls == QLatin1String("TMenuItem") && o != Sair1) {
            auto* a = static_cast<QAction*>(o);
            SavedObjects.push_back(TSavedObject{o, cls, a->isEnabled(), false, {}});
            a->setEnabled(false);
        } else if (cls == QLatin1String("TDBGrid")) {
            SavedObjects.push_back(TSavedObject{o, cls, true, gridReadOnly(o), {}});
            setGridReadOnly(o, true);
        }
    }
    // Otherwise the next activation would record the controls just disabled as their original
    // states.
    SaveObjectsNow = false;
}

void TF_DetailGridBase::FormClose(QObject*, TCloseAction& Action)
{
    // With updates denied no question is asked; the method that opened the dialog cancels the edit
    // afterwards.
    if (!MainTable || NO_Update) return;
    const bool editando = MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert;
    if (editando) ConfirmaEdicao();
    // What the focused control still holds (a memo, a date, any data control) belongs to the row the
    // question is about; without it the typed text would go unasked.
    if (editando) UpdateRecord(*MainTable);
    if (!AlteradoPeloUsuario()) return;
    TModalResult r = MessageDlg(TextoGravar(), mtConfirmation, {mbYes, mbNo, mbCancel});
    if (r == mrYes) {
        // a failed save keeps the dialog open with the user's input
        Action = caNone;
        GravaDaClasse();
        Action = caHide;
    } else if (r == mrNo) {
        Cancela();
    } else {
        Action = caNone;
    }
}

// Without cached updates the result is false, and FormClose lets the form close without asking.
bool TF_DetailGridBase::AlteradoPeloUsuario() const
{
    return MainTable && MainTable->Active() && MainTable->CachedUpdates &&
           (MainTable->UserUpdatesPending() || MainTable->UserModified());
}

void TF_DetailGridBase::FormKeyPress(QObject*, QChar& Key)
{
    // Enter: a data grid's next column, wrapping; a memo keeps it; elsewhere the next control
    EnterAsTab(Key, true);
}
