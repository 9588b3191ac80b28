/*
 * Builds the minimal root screen and turns a dataset's provider flags into the SQL that writes its
 * rows back. SetFlagField and SetFlagKey store the choice in the fields themselves;
 * GeraInstrucoesAtualizacao reads it from there, so the flags must be set before it is called.
 * Changing a flag afterwards leaves the finished statements as they were.
 */
#include "src/forms/base/C_Global_Form7.h"

#include "src/data/TextoSQL.h"

#include <QRegularExpression>

using namespace vcl;
using namespace Qt::StringLiterals;

TCF_Global_Form7::TCF_Global_Form7(TComponent* owner) : TForm(owner)
{
    build();
    ui::Form(this).OnKeyPress(&TCF_Global_Form7::FormKeyPress);
}

void TCF_Global_Form7::build()
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    KeyPreview = true;
    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, true);
    ui::Add(ToolBar1, {UI_MAKE(Template_Separator1, tbsSeparator)});
}

void TCF_Global_Form7::FormKeyPress(QObject*, QChar& Key)
{
    EnterAsTab(Key, false);
}

void TCF_Global_Form7::SetFlagField(db::TDataSet& DataSet, const QStringList& Field, int Flags)
{
    for (const QString& nome : Field) {
        db::TField& f = DataSet.FieldByName(nome.trimmed());
        // Replaces the flags whole, so a call after SetFlagKey drops the key flags of a field
        // unless Flags holds them.
        f.SetProviderFlags(Flags);
        f.SetRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(db::TDataSet& DataSet, const QStringList& Keys)
{
    // Names match without regard to case or to blanks around the given key; a key that matches no
    // field is passed over silently.
    auto ehChave = [&Keys](const QString& nome) {
        for (const QString& k : Keys)
            if (k.trimmed().compare(nome, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        db::TField& f = DataSet.Fields(i);
        if (ehChave(f.FieldName()))
            f.SetProviderFlags(db::pfInUpdate | db::pfInWhere | db::pfInKey);
        else
            f.SetProviderFlags(f.ProviderFlags() & ~db::pfInWhere);
    }
}

void GeraInstrucoesAtualizacao(const db::TDataSet& DataSet, const QString& tabela, db::TUpdateSQL& upd)
{
    static const QRegularExpression nomeDeParametro(QStringLiteral("^[\\w$#]+$"));
    QStringList colunas, valores, atribuicoes, condicoes;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        const db::TField& f = DataSet.Fields(i);
        const int flags = f.ProviderFlags();
        if (f.Calculated() || (flags & db::pfHidden) || !(flags & (db::pfInUpdate | db::pfInWhere))) continue;
        const QString nome = f.FieldName();
        // The name also becomes a bare :NAME parameter, where quotes cannot help, so one with a
        // blank or a hyphen is refused before upd is touched.
        if (!nomeDeParametro.match(nome).hasMatch())
            throw db::EDatabaseError(QStringLiteral("Field '%1' cannot be written by name").arg(nome));
        const QString coluna = NomeEntreAspas(nome);
        if (flags & db::pfInUpdate) {
            colunas << coluna;
            valores << QLatin1Char(':') + nome;
            atribuicoes << coluna + QStringLiteral(" = :") + nome;
        }
        // In SQL a null never equals a null, so without the second half a row whose NOME was read
        // as null would not be found again through :OLD_NOME.
        if (flags & db::pfInWhere)
            condicoes
                << QStringLiteral("(%1 = :OLD_%2 OR (%1 IS NULL AND :OLD_%2 IS NULL))").arg(coluna, nome);
    }
    const QString onde =
        condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    upd.InsertSQL =
        QStringList{QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))};
    upd.ModifySQL = QStringList{
        QStringLiteral("UPDATE %1 SET %2").arg(tabela, atribuicoes.join(QStringLiteral(", "))) + onde};
    upd.DeleteSQL = QStringList{QStringLiteral("DELETE FROM %1").arg(tabela) + onde};
}
