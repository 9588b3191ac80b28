#include "src/forms/base/C_DetailGrid5.h"

#include "platform/vcl/Dialogs.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/C_OrdenaTitulo5.h"

TF_DetailGrid5::TF_DetailGrid5(vcl::TComponent* owner) : TF_DetailGridBase(owner)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    B_Novo->SetHint(QStringLiteral("Gravar e inserir um registro"));
    B_Grava->SetHint(QStringLiteral("Gravar e fechar a tela"));
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));
    Modifica1->SetShortCut(vcl::TextToShortCut(QStringLiteral("Enter")));
    Template_Separator1 =
        new vcl::TToolButton(ToolBar1, QStringLiteral("Template_Separator1"), vcl::tbsSeparator);
    Template_Separator2 =
        new vcl::TToolButton(ToolBar1, QStringLiteral("Template_Separator2"), vcl::tbsSeparator);

    // Portuguese, Spanish, English; "&Grava" and "&Modifica" read the same in every language.
    siLang_F_DetailGrid5 = new lang::TsiLang(this, QStringLiteral("siLang_F_DetailGrid5"));
    auto& t = *siLang_F_DetailGrid5;
    t.AddString(QStringLiteral("IDS_0"),
                {QStringLiteral("Deseja excluir registro?"), QStringLiteral("Desea borrar el registro?"),
                 QStringLiteral("Do you delete record?")});
    t.AddString(QStringLiteral("IDS_1"),
                {QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                 QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?")});
    const QStringList novo{QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")};
    const QStringList sair{QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")};
    t.AddCaption(QStringLiteral("B_Novo"), novo);
    t.AddCaption(QStringLiteral("Novo1"), novo);
    t.AddCaption(QStringLiteral("B_Sair"), sair);
    t.AddCaption(QStringLiteral("Sair1"), sair);
    t.AddCaption(QStringLiteral("Adiciona1"),
                 {QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")});
    t.AddCaption(QStringLiteral("Exclui1"),
                 {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
    if (DataModule_Library)
        t.SetDispatcher(DataModule_Library->siLangDispatcher_Main);
    else
        t.Apply();
}

QString TF_DetailGrid5::TextoExcluir() const
{
    return siLang_F_DetailGrid5->GetText(QStringLiteral("IDS_0"));
}
QString TF_DetailGrid5::TextoGravar() const
{
    return siLang_F_DetailGrid5->GetText(QStringLiteral("IDS_1"));
}

void TF_DetailGrid5::ExcluiRegistro(db::TQuery& MTable, bool Pergunta, int Retorno)
{
    vcl::TModalResult r =
        Pergunta ? vcl::MessageDlg(TextoExcluir(), vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) : Retorno;
    Exclui(MTable, r);
}

void TF_DetailGrid5::ConfirmaEdicao()
{
    ExecutaOnExit();
}

void TF_DetailGrid5::PreparaNovoRegistro(db::TQuery& MTable)
{
    MainTable = &MTable;
    LeDireitos();
    RestauraObjetos();
}

void TF_DetailGrid5::CriacaoDaClasse()
{
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::CliqueTitulo(vcl::TColumn& Column)
{
    db::TQuery* q = ConsultaDaColuna(Column);
    if (!q) return;
    OrdenaConsulta5(*q, CampoDaColuna(Column), TMarcadorWhere::QuandoNaoHaOrderBy);
}
