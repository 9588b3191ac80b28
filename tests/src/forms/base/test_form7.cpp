// The minimal pair: its toolbar and menus, "&Novo" running the show handler again, and the update
// flags that decide which fields the update statements write and by which fields they find a row.

#include "src/forms/base/C_DetailGrid7.h"
#include "tests/support/PluginScreen.h"

using namespace vcl;

namespace {

class MinimalPair : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        session->executeScript("CREATE TABLE NIMBO_FIN.FLAG_TESTE (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), "
                               "VALOR NUMBER(15,2));\n"
                               "INSERT INTO NIMBO_FIN.FLAG_TESTE VALUES (1, 'UM', 10);\n"
                               "INSERT INTO NIMBO_FIN.FLAG_TESTE VALUES (2, 'DOIS', NULL);\n");
        tela = Create<TCF_DetailGrid7>(Application);
        q = new db::TQuery(tela);
        q->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.FLAG_TESTE ORDER BY ID"));
        q->CachedUpdates = true;
        q->UpdateObject = &upd;
        q->Open();
    }
    void TearDown() override
    {
        FreeAndNil(tela);
        PluginScreenTest::TearDown();
    }
    QString linha(int id)
    {
        dbserver::Binds b{{"ID", dbserver::Value(id)}};
        return QString::fromStdString(
            session->scalar("SELECT NOME || '/' || VALOR FROM NIMBO_FIN.FLAG_TESTE WHERE ID = :ID", b)
                .text());
    }
    // The user renames the current row and saves it.
    void renomeia(const QString& nome)
    {
        q->Edit();
        q->FieldByName(QStringLiteral("NOME")).SetAsString(nome);
        q->Post();
        q->ApplyUpdates();
        q->CommitUpdates();
    }

    TCF_DetailGrid7* tela = nullptr;
    db::TQuery* q = nullptr;
    db::TUpdateSQL upd;
};

TEST_F(MinimalPair, ToolbarMenusAndNew)
{
    QStringList nomes;
    for (QObject* c : tela->ToolBar1->children())
        if (auto* w = qobject_cast<QWidget*>(c)) nomes << w->objectName();
    EXPECT_EQ(nomes,
              (QStringList{"Template_Separator1", "B_Novo", "B_Grava", "Template_Separator2", "B_Sair"}));
    EXPECT_EQ(tela->Caption(), QStringLiteral("<Inserir um Título>"));
    EXPECT_TRUE(tela->KeyPreview);
    ASSERT_NE(tela->Panel_Separator_1, nullptr);
    const std::pair<TMenuItem*, const char*> teclas[] = {
        {tela->Novo1, "Ins"},          {tela->Grava1, "Ctrl+S"},        {tela->Sair1, "Ctrl+F4"},
        {tela->Adiciona1, "Ctrl+Ins"}, {tela->Modifica1, "Ctrl+Enter"}, {tela->Exclui1, "Ctrl+Del"},
    };
    for (const auto& [item, tecla] : teclas)
        EXPECT_EQ(item->ShortCut(), TextToShortCut(QString::fromLatin1(tecla))) << tecla;

    QList<QObject*> mostras;
    int gravas = 0;
    tela->OnShow = [&](QObject* s) { mostras << s; };
    tela->B_Grava->OnClick = [&](QObject*) { ++gravas; };
    tela->Novo1->Click();
    tela->Grava1->Click();
    EXPECT_EQ(mostras, QList<QObject*>{tela->B_Novo});
    EXPECT_EQ(gravas, 1);
    tela->OnShow = nullptr;
    EXPECT_NO_THROW(tela->B_Novo->Click());

    vcl::testing::ShowAndActivate(tela);
    tela->B_Sair->Click();
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(MinimalPair, FlagsDecideWhatTheUpdateStatementsWriteAndFindRowsBy)
{
    const QString tabela = QStringLiteral("NIMBO_FIN.FLAG_TESTE");
    auto quem = [](const char* c) {
        return QStringLiteral("(\"%1\" = :OLD_%1 OR (\"%1\" IS NULL AND :OLD_%1 IS NULL))")
            .arg(QLatin1String(c));
    };
    GeraInstrucoesAtualizacao(*q, tabela, upd);
    EXPECT_EQ(
        upd.ModifySQL.join(QString()),
        QStringLiteral(
            "UPDATE NIMBO_FIN.FLAG_TESTE SET \"ID\" = :ID, \"NOME\" = :NOME, \"VALOR\" = :VALOR WHERE ") +
            quem("ID") + QStringLiteral(" AND ") + quem("NOME") + QStringLiteral(" AND ") + quem("VALOR"));

    // someone changed the row's value meanwhile: a row found by every field is no longer there, and
    // the save says so instead of passing for done
    session->execute("UPDATE NIMBO_FIN.FLAG_TESTE SET VALOR = 11 WHERE ID = 1");
    EXPECT_THROW(renomeia(QStringLiteral("UNO")), db::EDatabaseError);
    EXPECT_EQ(linha(1), QStringLiteral("UM/11"));
    q->CancelUpdates();

    // by the key alone it is found, and the value read is written back with the new name
    tela->SetFlagKey(*q, {QStringLiteral("ID")});
    EXPECT_EQ(q->FieldByName(QStringLiteral("ID")).ProviderFlags(),
              db::pfInUpdate | db::pfInWhere | db::pfInKey);
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME")).ProviderFlags(), int(db::pfInUpdate));
    GeraInstrucoesAtualizacao(*q, tabela, upd);
    EXPECT_EQ(upd.DeleteSQL.join(QString()),
              QStringLiteral("DELETE FROM NIMBO_FIN.FLAG_TESTE WHERE ") + quem("ID"));
    q->First();
    renomeia(QStringLiteral("UNO"));
    EXPECT_EQ(linha(1), QStringLiteral("UNO/10"));

    // a field left out of the update is neither written nor required
    q->FieldByName(QStringLiteral("VALOR")).SetRequired(true);
    tela->SetFlagField(*q, {QStringLiteral("VALOR")}, 0);
    EXPECT_FALSE(q->FieldByName(QStringLiteral("VALOR")).Required());
    GeraInstrucoesAtualizacao(*q, tabela, upd);
    EXPECT_EQ(upd.InsertSQL.join(QString()),
              QStringLiteral("INSERT INTO NIMBO_FIN.FLAG_TESTE (\"ID\", \"NOME\") VALUES (:ID, :NOME)"));
    session->execute("UPDATE NIMBO_FIN.FLAG_TESTE SET VALOR = 12 WHERE ID = 2");
    q->Next();
    renomeia(QStringLiteral("DUO"));
    EXPECT_EQ(linha(2), QStringLiteral("DUO/12"));
}

} // namespace
