// The grid of repeated panels and the navigator over a real dataset: the live controls follow the
// current row, the other panels show their rows' values, a click on a panel makes its row current,
// the current row stays in sight, and the navigator's buttons follow what can be done.

#include "DataFixture.h"
#include "platform/vcl/DBCtrlGrid.h"
#include "platform/vcl/DBCtrls.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace vcl;

namespace {

class CtrlGridTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        grade = add(new TDBCtrlGrid(f, "DBCtrlGrid1"));
        grade->SetRowCount(2);
        obs = new TDBEdit(grade->Panel(), "DBEdit_Obs");
        valor = new TDBEdit(grade->Panel(), "DBEdit_Valor");
        auto* l = new QHBoxLayout(grade->Panel());
        l->addWidget(obs);
        l->addWidget(valor);
        obs->SetDataSource(DS_Titulo);
        obs->SetDataField("OBS");
        valor->SetDataSource(DS_Titulo);
        valor->SetDataField("ID");
        grade->SetDataSource(DS_Titulo);
        nav = add(new TDBNavigator(f, "DBNavigator1"));
        nav->SetVisibleButtons((1 << nbInsert) | (1 << nbDelete));
        nav->ConfirmDelete = false;
        nav->SetDataSource(DS_Titulo);
        Q_Titulo->Open();
        vcl::testing::ShowAndActivate(f);
    }
    TDBCtrlGrid* grade = nullptr;
    TDBEdit* obs = nullptr;
    TDBEdit* valor = nullptr;
    TDBNavigator* nav = nullptr;
};

TEST_F(CtrlGridTest, LiveControlsFollowTheCurrentRowAndPanelsShowTheirRows)
{
    EXPECT_EQ(grade->ShownRowCount(), 3);
    EXPECT_EQ(grade->PanelIndex(), 0);
    EXPECT_EQ(obs->Text(), QStringLiteral("primeiro"));
    EXPECT_EQ(grade->TextAt(1, obs), QString());
    EXPECT_EQ(grade->TextAt(2, obs), QStringLiteral("terceiro"));

    grade->ClickRow(2); // beyond the two panels: the grid scrolls to keep it in sight
    EXPECT_EQ(Q_Titulo->RecNo(), 3);
    EXPECT_EQ(grade->TopRow(), 1);
    EXPECT_EQ(grade->PanelIndex(), 1);
    EXPECT_EQ(obs->Text(), QStringLiteral("terceiro"));
    EXPECT_TRUE(obs->isVisible());

    Q_Titulo->First();
    EXPECT_EQ(grade->TopRow(), 0);
    EXPECT_EQ(grade->PanelIndex(), 0);
}

TEST_F(CtrlGridTest, TheNavigatorInsertsAndDeletesWithoutAsking)
{
    EXPECT_FALSE(nav->Button(nbFirst)->isVisible());
    EXPECT_TRUE(nav->Button(nbInsert)->isVisible());
    nav->BtnClick(nbInsert);
    EXPECT_EQ(Q_Titulo->State(), db::dsInsert);
    EXPECT_EQ(grade->ShownRowCount(), 4);
    EXPECT_EQ(obs->Text(), QString());
    nav->BtnClick(nbDelete); // the row being inserted goes
    EXPECT_EQ(grade->ShownRowCount(), 3);
    nav->BtnClick(nbDelete);
    nav->BtnClick(nbDelete);
    nav->BtnClick(nbDelete);
    EXPECT_TRUE(Q_Titulo->IsEmpty());
    EXPECT_FALSE(nav->Button(nbDelete)->isEnabled());
    EXPECT_TRUE(nav->Button(nbInsert)->isEnabled());
    EXPECT_EQ(grade->PanelIndex(), -1);
    EXPECT_FALSE(obs->isVisible());
}

} // namespace
