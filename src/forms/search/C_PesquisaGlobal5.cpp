/*
 * Lists the caller's statement for picking a row, and confirms at once when a search leaves a
 * single one. Open prepares statement and panel and records in Tag whether the panel is in use,
 * which FormShow reads to place the focus. QueryAfterOpen hides ROWID after each open, so searches
 * and re-sorts do not bring it back.
 */
#include "src/forms/search/C_PesquisaGlobal5.h"

#include "platform/vcl/Application.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

// The order fixes the meaning of DefaultOperator: here 1 is Iniciado, 2 Finalizado and 3 Contendo.
TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* owner)
    : TF_PesquisaCampo(owner, QStringLiteral("F_PesquisaGlobal5"),
                       {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                        QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                        QStringLiteral(">="), QStringLiteral("<>")})
{
    build();
    ui::Form(this).OnShow(&TF_PesquisaGlobal5::FormShow);
}

void TF_PesquisaGlobal5::build()
{
    ui::Add(ToolBar1, {UI_MAKE(B_Localiza, u"&Localizar"_s)
                           .Set(pesquisa::EstiloBarra)
                           .Hint(u"Localiza um registro"_s)
                           .Enabled(false)
                           .OnClick(&TF_PesquisaGlobal5::B_LocalizaClick)});
    Pesquisar1->SetCaption(QStringLiteral("&Localizar"));
    Word_Search->SetPopupMenu(PopupMenu2);

    ui::Add(this, {UI_MAKE(DBGrid1).Set(pesquisa::GradeSomenteLeitura)});
    ColocaGrade(DBGrid1, DBGrid1);

    Query->AfterOpen = [this](db::TDataSet& d) { QueryAfterOpen(d); };
    Pesquisar1->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
    Localizar1->OnClick = [this](QObject* s) { Localizar1Click(s); };
    Word_Search->OnChange = [this](QObject* s) { Word_SearchChange(s); };
    DBGrid1->OnTitleClick = [this](TColumn& c) { DBGrid1TitleClick(c); };
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField, const QVariantMap& Valores)
{
    Envolve(SQL, OrderField);
    LigaValores(Valores);
    AbreConsulta();
    const bool painel = Style == pgWordSearch;
    B_Localiza->SetVisible(painel);
    Panel1->SetVisible(painel);
    Pesquisar1->SetEnabled(painel);
    if (painel) {
        ComboBox1->SetItems(Campos());
        ComboBox1->SetItemIndex(DefaultField - 1);
        // ROWID is removed after the default is chosen because DefaultField counts it: with ROWID,
        // CODIGO, NOME, 3 picks NOME, which stays selected when it moves up. Going backwards, a
        // removal does not shift the items still to be checked.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) ComboBox1->removeItem(i);
        ComboBox2->SetItemIndex(DefaultOperator - 1);
    }
    Tag = painel ? 1 : 0;
    struct Fecha
    {
        db::TQuery* q;
        ~Fecha() { q->Close(); }
    } fecha{Query};
    if (ShowModal() != mrOk) return QVariant();
    return Resultado(ResultField);
}

void TF_PesquisaGlobal5::QueryAfterOpen(db::TDataSet& DataSet)
{
    for (int i = 0; i < DataSet.FieldCount(); ++i)
        if (DataSet.Fields(i).FieldName().toUpper() == QLatin1String("ROWID"))
            DataSet.Fields(i).SetVisible(false);
}

void TF_PesquisaGlobal5::FormShow(QObject*)
{
    if (Tag == 1 && Word_Search->CanFocus()) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject*)
{
    // Governs the toolbar button alone; Pesquisar1 can also search with an empty value.
    B_Localiza->SetEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*)
{
    {
        TWaitCursor ampulheta;
        AplicaCondicao();
        AbreConsulta();
    }
    if (Query->IsEmpty()) return;
    // Next on a lone row reaches the end. With two or more rows Eof stays false: the cursor
    // returns to the first and Abort leaves before the OK click, so the user chooses.
    Query->First();
    Query->Next();
    if (!Query->Eof()) {
        Query->First();
        Abort();
    }
    // The cursor is still on the only row, which Resultado then reads.
    B_OK->Click();
}

void TF_PesquisaGlobal5::Localizar1Click(QObject* Sender)
{
    B_LocalizaClick(Sender);
    FocoAposPesquisa();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn& Column)
{
    OrdenaPorTitulo(Column);
}
