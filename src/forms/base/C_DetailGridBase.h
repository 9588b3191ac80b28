#pragma once
// The record-edit dialog: a modal form that edits the current row of its caller's query in place and
// saves it in a transaction with what its commit hook adds. The two families of record dialogs
// share this protocol; where they differ, each family's class overrides the protected operations
// below.

#include "platform/db/DataSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "src/forms/base/C_Layout.h"

#include <functional>
#include <vector>

// The toolbar's components and the client area (where descendants lay out their controls) come
// from TLayoutBase.
class TF_DetailGridBase : public vcl::TForm, public TLayoutBase
{
    Q_OBJECT
public:
    vcl::TSpeedButton* B_Novo;
    vcl::TSpeedButton* B_Grava;
    vcl::TSpeedButton* B_Sair;
    // Each item but the separators clicks its button.
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Novo1;
    vcl::TMenuItem* Grava1;
    vcl::TMenuItem* N1;
    vcl::TMenuItem* Sair1;
    vcl::TPopupMenu* PopupMenu2;
    vcl::TMenuItem* Adiciona1;
    vcl::TMenuItem* Modifica1;
    vcl::TMenuItem* Exclui1;

    db::TQuery* MainTable = nullptr;
    QWidget* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the save (false) and delete (true) transactions, to write dependent rows.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;

    void NovoRegistro(db::TQuery& MTable);
    void AlteraRegistro(db::TQuery& MTable);
    void ConsultaRegistro(db::TQuery& MTable);

    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();

    void B_NovoClick(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    // The form's handlers; a descendant that sets its own calls these first.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void FormKeyPress(QObject* Sender, QChar& Key);

protected:
    explicit TF_DetailGridBase(vcl::TComponent* owner);

    // The delete operation; the families ask their own question.
    void Exclui(db::TQuery& MTable, vcl::TModalResult answer);
    // "Deseja excluir registro?" and "Dados alterados. Deseja gravar o registro?", in the family's words.
    virtual QString TextoExcluir() const = 0;
    virtual QString TextoGravar() const = 0;
    // What the close question asks about: MainTable, with cached updates, holds a change the user
    // made (typed or chosen, not changed back), posted or still in the row; what the screen's code
    // set does not count.
    bool AlteradoPeloUsuario() const;

    // The family's Novo and Grava, as the toolbar, the keys and the close question call them.
    virtual void NovoDaClasse();
    virtual void GravaDaClasse();
    // What the toolbar runs before it saves, so that the text still typed reaches its field.
    virtual void ConfirmaEdicao();
    // The rights and the return from a view-only session, before NovoRegistro shows the new row.
    virtual void PreparaNovoRegistro(db::TQuery& MTable);
    // The save and new actions after ConsultaRegistro, given their states before it.
    virtual void RestauraConsulta(bool grava, bool novo);
    // What the family's creation handler adds to the base's.
    virtual void CriacaoDaClasse();
    // Focuses FirstTabField when it can take the focus.
    virtual void FocaPrimeiroCampo();

    void LeDireitos();
    void RestauraObjetos();

private:
    struct TSavedObject
    {
        QObject* SavedObject = nullptr;
        QString SavedClass;
        bool Enabled = true;
        bool ReadOnly = false;
        vcl::TNotifyEvent OnShow;
    };

    void build();
    db::TDatabase& Banco() const;

    // The view-only state: entry 0 keeps the form's show handler, the others one component each.
    std::vector<TSavedObject> SavedObjects;
    bool SaveObjectsNow = false;
};

// The class name of a component without its namespace, as the view-only walk compares it.
QString ClassNameOf(const QObject* o);
