/*
 * Shows the OBSERVACAO field of a title's instruction in a memo bound to the data source the
 * caller hands over, so the text is that of the source's current record. SetDataSource has to come
 * before the window is shown, because FormShow measures the bound text to decide on the scroll
 * bar.
 */
#include "src/receivables/U_Titulo_Receber_Novo_Observacao_Instrucao.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Titulo_Receber_Novo_Observacao_Instrucao* F_Titulo_Receber_Novo_Observacao_Instrucao = nullptr;

namespace {

// What the memo shows without scrolling.
constexpr int kCaracteresSemRolagem = 500;

} // namespace

TF_Titulo_Receber_Novo_Observacao_Instrucao::TF_Titulo_Receber_Novo_Observacao_Instrucao(TComponent* owner)
    : TFilter(owner)
{
    build();
    ui::Form(this).OnShow(&TF_Titulo_Receber_Novo_Observacao_Instrucao::FormShow);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::build()
{
    setObjectName(u"F_Titulo_Receber_Novo_Observacao_Instrucao"_s);
    SetCaption(u"Observação Instrução"_s);
    Position = poScreenCenter;
    B_OK->SetCaption(u"&Sair"_s);
    B_Cancela->SetVisible(false);
    ui::Lay(ClientArea, ui::Column({8, 8, 8, 8}, 0, {UI_MAKE(DBMemo1).Stretch(1)}));
    DBMemo1->SetMaxLength(1024);
    DBMemo1->SetDataField(u"OBSERVACAO"_s);
    resize(520, 300);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::SetDataSource(db::TDataSource* DSQ_Instrucao_Titulo)
{
    DBMemo1->SetDataSource(DSQ_Instrucao_Titulo);
}

void TF_Titulo_Receber_Novo_Observacao_Instrucao::FormShow(QObject*)
{
    // Measured anew at each showing: 500 characters give no bar, 501 give the vertical one.
    DBMemo1->SetScrollBars(DBMemo1->Text().size() > kCaracteresSemRolagem ? ssVertical : ssNone);
}
