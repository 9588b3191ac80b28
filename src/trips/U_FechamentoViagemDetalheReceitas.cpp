#include "src/trips/U_FechamentoViagemDetalheReceitas.h"

#include <QVBoxLayout>

TF_FechamentoViagemDetalheReceitas* F_FechamentoViagemDetalheReceitas = nullptr;

TF_FechamentoViagemDetalheReceitas::TF_FechamentoViagemDetalheReceitas(vcl::TComponent* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_FechamentoViagemDetalheReceitas"));
    SetCaption(QStringLiteral("Fechamento Viagem Receitas"));
    resize(640, 300);
    Label_Aviso =
        new vcl::TLabel(ClientArea, QStringLiteral("Label_Aviso"),
                        QStringLiteral("As receitas da viagem ainda não podem ser lançadas nesta tela."));
    Label_Aviso->setWordWrap(true);
    Label_Aviso->setAlignment(Qt::AlignCenter);
    Label_Aviso->setFocusPolicy(Qt::StrongFocus);
    auto* l = new QVBoxLayout(ClientArea);
    l->addWidget(Label_Aviso, 1);
}
