/*
 * Runs the caller's statement and lets the user narrow it through the panel before confirming a
 * row. Open wraps, binds and opens the statement before the dialog appears, since the panel's
 * column list comes from the opened query. Searches and title clicks then change and reopen that
 * same query.
 */
#include "src/forms/search/C_PesquisaGlobal2.h"

#include "platform/vcl/Application.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// DefaultOperator counts in this list: 1 is Contendo, 4 is "=" and 9 is "<>". TF_PesquisaGlobal5
// orders the first three differently, so the numbers are not interchangeable.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* owner)
    : TF_PesquisaCampo(owner, QStringLiteral("F_PesquisaGlobal2"),
                       {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                        QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                        QStringLiteral(">="), QStringLiteral("<>")})
{
    build();
    ui::Form(this).OnShow(&TF_PesquisaGlobal2::FormShow);
}

void TF_PesquisaGlobal2::build()
{
    ui::Add(Panel1, LinhaPainel(),
            {UI_MAKE(B_Pesquisa, u"&Pesquisar"_s)
                 .Set([](TSpeedButton& b) {
                     b.SetFlat(true);
                     b.SetFontBold(true);
                 })
                 .OnClick(&TF_PesquisaGlobal2::B_PesquisaClick)});
    Panel1->SetPopupMenu(PopupMenu2);

    ui::Add(this, {UI_MAKE(DBGrid1).Set(pesquisa::GradeSomenteLeitura)});
    ColocaGrade(DBGrid1, DBGrid1);

    Pesquisar1->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
    Localizar1->OnClick = [this](QObject* s) { Localizar1Click(s); };
    DBGrid1->OnTitleClick = [this](TColumn& c) { DBGrid1TitleClick(c); };
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QVariantMap& Valores)
{
    Envolve(SQL, QString());
    LigaValores(Valores);
    AbreConsulta();
    const bool painel = Style == pgWordSearch;
    B_Pesquisa->SetVisible(painel);
    Panel1->SetVisible(painel);
    Pesquisar1->SetEnabled(painel);
    if (painel) {
        ComboBox1->SetItems(Campos());
        // The caller counts from 1 and the combo boxes from 0: DefaultField 2 selects index 1.
        ComboBox1->SetItemIndex(DefaultField - 1);
        ComboBox2->SetItemIndex(DefaultOperator - 1);
    }
    // Closes the query on cancel and on exceptions too, but only after Resultado has read the row.
    struct Fecha
    {
        db::TQuery* q;
        ~Fecha() { q->Close(); }
    } fecha{Query};
    if (ShowModal() != mrOk) return QVariant();
    return Resultado(ResultField);
}

void TF_PesquisaGlobal2::FormShow(QObject*)
{
    // When Open has hidden the panel, the value box cannot take the focus and the grid gets it.
    if (Word_Search->CanFocus())
        Word_Search->SetFocus();
    else
        DBGrid1->SetFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*)
{
    TWaitCursor ampulheta;
    AplicaCondicao();
    AbreConsulta();
}

void TF_PesquisaGlobal2::Localizar1Click(QObject* Sender)
{
    B_PesquisaClick(Sender);
    FocoAposPesquisa();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(TColumn& Column)
{
    OrdenaPorTitulo(Column);
}
