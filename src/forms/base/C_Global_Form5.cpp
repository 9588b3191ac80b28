#include "src/forms/base/C_Global_Form5.h"

#include <QVBoxLayout>

using namespace vcl;

TF_Global_Form5::TF_Global_Form5(TComponent* owner) : TForm(owner)
{
    build();
}

void TF_Global_Form5::build()
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;

    Panel_ToolBar = new TPanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->SetBevelOuter(bvNone);
    Panel_ToolBar->SetColor(Qt::white);
    Panel_TopToolBar = new TPanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->SetBevelOuter(bvNone);
    Panel_TopToolBar->SetColor(Qt::white);
    ToolBar1 = new TToolBar(Panel_TopToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->SetColor(Qt::white);
    Panel_Separator_1 = new TPanel(Panel_ToolBar, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->SetBevelOuter(bvNone);
    Panel_Separator_1->SetColor(Qt::white);
    Panel_Separator_1->setFixedHeight(4);
    Bevel_Panel = new TBevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"), bsBottomLine);
    Bevel_Panel->setFixedHeight(2);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Panel_ToolBar);
    l->addWidget(ClientArea, 1);
    auto* tl = new QVBoxLayout(Panel_ToolBar);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    tl->addWidget(Panel_TopToolBar);
    tl->addWidget(Panel_Separator_1);
    tl->addWidget(Bevel_Panel);
    auto* bl = new QHBoxLayout(Panel_TopToolBar);
    bl->setContentsMargins(4, 2, 4, 2);
    bl->addWidget(ToolBar1);
    bl->addStretch(1);
}
