// The list view in report style: columns, lines with their sub-items, the selected line, deleting
// a line, and the double click reaching its handler through the guard.

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Form.h"
#include "tests/support/vcl/VclTesting.h"

#include <QTest>

using namespace vcl;
using namespace vcl::testing;

namespace {

// The list is built and checked while the form is still hidden, where adding and counting already
// work. The form is shown before the mouse part, because a line has a rectangle that can be
// clicked only once the widget is laid out. After that the test deletes and clears under a
// selected line.
class ListView : public ScreenTest
{
};

TEST_F(ListView, LinesColumnsAndTheSelectedLine)
{
    auto* form = new TForm(nullptr);
    auto* lv = new TListView(form, QStringLiteral("lvAnexos"));
    lv->AddColumn(QStringLiteral("Arquivo"), 0, taLeftJustify, true);
    lv->AddColumn(QStringLiteral("Tamanho"), 100, taCenter);
    EXPECT_EQ(lv->ColumnCount(), 2);
    EXPECT_EQ(lv->ColumnCaption(1), QStringLiteral("Tamanho"));
    EXPECT_EQ(lv->ItemIndex(), -1);

    EXPECT_EQ(lv->AddItem(QStringLiteral("a.pdf"), {QStringLiteral("1 Kb")}), 0);
    EXPECT_EQ(lv->AddItem(QStringLiteral("b.pdf"), {QStringLiteral("2 Kb")}), 1);
    EXPECT_EQ(lv->Count(), 2);
    EXPECT_EQ(lv->SubItems(1), QStringList{QStringLiteral("2 Kb")});

    int cliques = 0;
    lv->OnDblClick = [&](QObject*) {
        ++cliques;
        EXPECT_EQ(lv->Caption(lv->ItemIndex()), QStringLiteral("b.pdf"));
    };
    form->resize(400, 300);
    lv->setGeometry(0, 0, 400, 300);
    ShowAndActivate(form);
    lv->SetItemIndex(1);
    const QRect r = lv->visualItemRect(lv->topLevelItem(1));
    ASSERT_FALSE(r.isEmpty());
    // visualItemRect answers in the viewport's coordinates, so both events go to the viewport and
    // not to the list view itself.
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(cliques, 1);

    // Indexes close up after a deletion: b.pdf moves from 1 to 0.
    lv->Delete(0);
    EXPECT_EQ(lv->Count(), 1);
    EXPECT_EQ(lv->Caption(0), QStringLiteral("b.pdf"));
    // Clearing also drops the selection, back to the -1 of a new list.
    lv->Clear();
    EXPECT_EQ(lv->ItemIndex(), -1);
    form->Free();
}

} // namespace
