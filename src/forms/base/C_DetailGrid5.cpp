#include "src/forms/base/C_DetailGrid5.h"

#include "platform/vcl/Dialogs.h"
#include "src/data/U_DataModule_Library.h"

namespace {

int idiomaAtivo()
{
    return DataModule_Library ? DataModule_Library->ActiveLanguage() : 1;
}

// Portuguese, Spanish, English; an empty translation keeps the Portuguese text.
struct Traducao
{
    const char* chave;
    const char* textos[3];
};

const Traducao kTextos[] = {
    {"IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"}},
    {"IDS_1",
     {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"}},
    {"&Novo", {"&Novo", "&Nuevo", "&New"}},
    {"&Sair", {"&Sair", "&Salir", "E&xit"}},
    {"&Adiciona", {"&Adiciona", "&Añade", "&Adds"}},
    {"&Exclui", {"&Exclui", "&Borra", "&Delete"}},
};

QString traduz(const QString& chave, int idioma)
{
    for (const Traducao& t : kTextos)
        if (chave == QString::fromUtf8(t.chave)) {
            int i = idioma >= 1 && idioma <= 3 ? idioma - 1 : 0;
            QString s = QString::fromUtf8(t.textos[i]);
            return s.isEmpty() ? QString::fromUtf8(t.textos[0]) : s;
        }
    return chave;
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(vcl::TComponent* owner) : TF_DetailGridBase(owner, Family::Newer)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    Template_Separator1 =
        new vcl::TToolButton(ToolBar1, QStringLiteral("Template_Separator1"), vcl::tbsSeparator);
    Template_Separator2 =
        new vcl::TToolButton(ToolBar1, QStringLiteral("Template_Separator2"), vcl::tbsSeparator);
    Traduz();
}

QString TF_DetailGrid5::Texto(const QString& chave, int idioma)
{
    return traduz(chave, idioma);
}

void TF_DetailGrid5::Traduz()
{
    const int idioma = idiomaAtivo();
    for (auto* c : std::initializer_list<vcl::TComponent*>{B_Novo, Novo1})
        c->SetCaption(traduz(QStringLiteral("&Novo"), idioma));
    for (auto* c : std::initializer_list<vcl::TComponent*>{B_Sair, Sair1})
        c->SetCaption(traduz(QStringLiteral("&Sair"), idioma));
    Adiciona1->SetCaption(traduz(QStringLiteral("&Adiciona"), idioma));
    Exclui1->SetCaption(traduz(QStringLiteral("&Exclui"), idioma));
}

QString TF_DetailGrid5::TextoExcluir() const
{
    return traduz(QStringLiteral("IDS_0"), idiomaAtivo());
}
QString TF_DetailGrid5::TextoGravar() const
{
    return traduz(QStringLiteral("IDS_1"), idiomaAtivo());
}

void TF_DetailGrid5::ExcluiRegistro(db::TQuery*& MTable, bool Pergunta, int Retorno)
{
    vcl::TModalResult r =
        Pergunta ? vcl::MessageDlg(TextoExcluir(), vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) : Retorno;
    Exclui(MTable, r);
}
