#include "src/forms/base/C_Layout.h"

#include <QVBoxLayout>

using namespace vcl;

TLayoutBase CriaLayoutBase(TForm* form, bool separador)
{
    TLayoutBase b;
    b.Panel_ToolBar = new TPanel(form, QStringLiteral("Panel_ToolBar"));
    b.Panel_ToolBar->SetBevelOuter(bvNone);
    b.Panel_ToolBar->SetColor(Qt::white);
    b.Panel_TopToolBar = new TPanel(b.Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    b.Panel_TopToolBar->SetBevelOuter(bvNone);
    b.Panel_TopToolBar->SetColor(Qt::white);
    b.ToolBar1 = new TToolBar(b.Panel_TopToolBar, QStringLiteral("ToolBar1"));
    b.ToolBar1->SetColor(Qt::white);
    if (separador) {
        b.Panel_Separator_1 = new TPanel(b.Panel_ToolBar, QStringLiteral("Panel_Separator_1"));
        b.Panel_Separator_1->SetBevelOuter(bvNone);
        b.Panel_Separator_1->SetColor(Qt::white);
        b.Panel_Separator_1->setFixedHeight(4);
    }
    b.Bevel_Panel = new TBevel(b.Panel_ToolBar, QStringLiteral("Bevel_Panel"), bsBottomLine);
    b.Bevel_Panel->setFixedHeight(2);

    b.ClientArea = new QWidget(form);
    b.ClientArea->setObjectName(QStringLiteral("ClientArea"));
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(b.Panel_ToolBar);
    l->addWidget(b.ClientArea, 1);
    auto* tl = new QVBoxLayout(b.Panel_ToolBar);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    tl->addWidget(b.Panel_TopToolBar);
    if (b.Panel_Separator_1) tl->addWidget(b.Panel_Separator_1);
    tl->addWidget(b.Bevel_Panel);
    auto* bl = new QHBoxLayout(b.Panel_TopToolBar);
    bl->setContentsMargins(4, 2, 4, 2);
    bl->addWidget(b.ToolBar1);
    bl->addStretch(1);
    return b;
}
