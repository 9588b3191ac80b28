/*
 * Detail form for adding or viewing one collection instruction of a receivable title, edited
 * through data-aware controls bound to a dataset. The constructor builds the layout and binds
 * field names, SetDataSource attaches the controls to the data, and FormShow decides what may be
 * edited from the states of MainTable and Q_Titulo_Receber. The instruction code drives the rest:
 * leaving its field, or picking a code in the search window, runs DBEdit1Exit, which checks the
 * code in the database, fills the description and sets up the complement field. MainTable must be
 * assigned before the handlers run, because Campo reads fields straight from it.
 */
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"

using namespace vcl;
using namespace Qt::StringLiterals;

// Starts null and is not set by the constructor, so whoever creates the form must assign it before
// using it through this pointer.
TF_Titulo_Receber_Novo_Detalhe_Instrucao* F_Titulo_Receber_Novo_Detalhe_Instrucao = nullptr;

TF_Titulo_Receber_Novo_Detalhe_Instrucao::TF_Titulo_Receber_Novo_Detalhe_Instrucao(TComponent* owner)
    : TF_DetailGrid2(owner)
{
    build();
    ui::Form(this).OnShow(&TF_Titulo_Receber_Novo_Detalhe_Instrucao::FormShow);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::build()
{
    setObjectName(u"F_Titulo_Receber_Novo_Detalhe_Instrucao"_s);
    SetCaption(u"Detalhes Instrução"_s);
    BorderStyle = bsSingle;

    ui::Lay(
        ClientArea,
        ui::Column({14, 10, 14, 12}, 8,
                   {
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label1, u"&Data"_s).Width(90),
                                   UI_MAKE(AdrockDBDateTimeEdit1).Width(120),
                                   ui::Stretch(),
                               }),
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label2, u"&Instrução"_s).Width(90),
                                   UI_MAKE(DBEdit1)
                                       .Width(80)
                                       .OnExit(&TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1Exit)
                                       .OnKeyDown(&TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1KeyDown),
                                   UI_MAKE(b_instrucao, u"..."_s)
                                       .Hint(u"Pesquisar as instruções de cobrança (F3)"_s)
                                       .OnClick(&TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick),
                                   UI_MAKE(DBText3).Stretch(1),
                               }),
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label3, u"&Complemento"_s).Width(90),
                                   UI_MAKE(DBEdit2).Width(200),
                                   ui::Stretch(),
                               }),
                       UI_MAKE(Label4, u"&Observação"_s),
                       UI_MAKE(DBMemo1).Stretch(1),
                   }));
    resize(520, 330);
    Label1->SetFocusControl(AdrockDBDateTimeEdit1);
    Label2->SetFocusControl(DBEdit1);
    Label3->SetFocusControl(DBEdit2);
    Label4->SetFocusControl(DBMemo1);
    DBMemo1->SetMaxLength(1024);
    DBMemo1->SetScrollBars(ssVertical);
    DBEdit1->SearchButton = b_instrucao;
    FirstTabField = AdrockDBDateTimeEdit1;

    // Only field names are bound here; the controls have no data until SetDataSource is called.
    AdrockDBDateTimeEdit1->SetDataField(u"DATA"_s);
    DBEdit1->SetDataField(u"CODIGO_INSTRUCAO_COBRANCA"_s);
    DBText3->SetDataField(u"DESCRICAO"_s);
    DBEdit2->SetDataField(u"COMPLEMENTO"_s);
    DBMemo1->SetDataField(u"OBSERVACAO"_s);

    // Routes the inherited button to this form's B_NovoClick, so focus moves before the base
    // handling runs.
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::SetDataSource(db::TDataSource* DSQ_Instrucao_Titulo)
{
    for (TDataAware* c :
         std::initializer_list<TDataAware*>{AdrockDBDateTimeEdit1, DBEdit1, DBText3, DBEdit2, DBMemo1})
        c->SetDataSource(DSQ_Instrucao_Titulo);
}

db::TField& TF_Titulo_Receber_Novo_Detalhe_Instrucao::Campo(const QString& nome) const
{
    return MainTable->FieldByName(nome);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // The instruction, its date and its search button are open only while the row is being
    // inserted; an existing row shows them disabled.
    const bool nova = MainTable && MainTable->State() == db::dsInsert;
    for (TControl* c :
         std::initializer_list<TControl*>{AdrockDBDateTimeEdit1, DBEdit1, DBEdit2, DBText3, b_instrucao})
        c->SetEnabled(nova);
    if (Q_Titulo_Receber && Q_Titulo_Receber->State() == db::dsInsert) {
        // A field can't be assigned in browse state, so the row is put into edit before the date
        // is written.
        if (MainTable->State() == db::dsBrowse) MainTable->Edit();
        // Takes the date from the database server, not the workstation, and drops the time: 14:35
        // on the server is stored as 00:00 of the same day.
        Campo(u"DATA"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
        AdrockDBDateTimeEdit1->SetEnabled(false);
    } else if (Q_Titulo_Receber && Q_Titulo_Receber->State() == db::dsEdit) {
        AdrockDBDateTimeEdit1->SetEnabled(false);
    }
    // DBEdit1 is disabled for existing rows, hence the CanFocus test.
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

// Validates the typed code and adapts the complement field to it. b_instrucaoClick also calls this
// directly, so both ways of entering a code follow the same rules.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1Exit(QObject*)
{
    db::TField& codigo = Campo(u"CODIGO_INSTRUCAO_COBRANCA"_s);
    if (codigo.IsNull()) {
        // Without a code the complement has no meaning, but it can be cleared only while the row
        // is being edited or inserted.
        if (MainTable->State() != db::dsBrowse) Campo(u"COMPLEMENTO"_s).Clear();
        return;
    }
    auto q = NovaConsulta({});
    q->SetSQLText(uR"(SELECT TIPO_COMPLEMENTO,
       DESCRICAO,
       COMPLEMENTO,
       NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO_USUARIO
  FROM NIMBO_FIN.INSTRUCAO_COBRANCA
 WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO_INSTRUCAO_COBRANCA
   AND VISIVEL_TITULO_RECEBER = 1)"_s);
    q->ParamByName(u"CODIGO_INSTRUCAO_COBRANCA"_s).SetAsFloat(codigo.AsFloat());
    q->Open();
    // No row means the code doesn't exist or isn't visible for receivable titles. Abort raises a
    // silent exception, so the complement and description below stay untouched.
    if (q->IsEmpty()) {
        MessageDlg(u"A instrução de cobrança informada não é válida."_s, mtError, {mbOK});
        Abort();
    }
    const QString descricao = q->FieldByName(u"DESCRICAO"_s).AsString();
    if (q->FieldByName(u"PERMISSAO_USUARIO"_s).AsInteger() == 0) {
        MessageDlg(u"Operação não permitida! Usuário: \""_s + UsuarioBanco() +
                       u"\", não tem permissão na instrução de cobrança: \""_s + descricao +
                       u"\".  Por favor, verifique"_s,
                   mtInformation, {mbOK});
        Abort();
    }
    db::TField& complemento = Campo(u"COMPLEMENTO"_s);
    // Removes the mask a previously entered instruction may have left.
    DBEdit2->SetEditMask(QString());
    if (q->FieldByName(u"COMPLEMENTO"_s).AsInteger() == 1) {
        DBEdit2->SetEnabled(true);
        DBEdit2->SetColor(clWindow);
        // An earlier instruction of type V may have locked this field, so it is unlocked before
        // the type is examined.
        complemento.SetReadOnly(false);
        const QString tipo = q->FieldByName(u"TIPO_COMPLEMENTO"_s).AsString();
        if (tipo == u"D"_s) {
            DBEdit2->SetEditMask(u"99/99/0000"_s);
        } else if (tipo == u"V"_s) {
            // Type V takes no typed complement: a "." is stored first and the field locked
            // afterwards, since a read-only field would refuse the assignment.
            complemento.SetAsString(u"."_s);
            complemento.SetReadOnly(true);
        }
    } else {
        // Unlocking has to precede the "." placeholder, as the field may still be read-only from a
        // type V instruction.
        complemento.SetReadOnly(false);
        complemento.SetAsString(u"."_s);
        DBEdit2->SetEnabled(false);
        DBEdit2->SetColor(clMenu);
    }
    Campo(u"DESCRICAO"_s).SetAsString(descricao);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3 && b_instrucao->isEnabled()) {
        // Zeroing the key marks F3 as handled, so it isn't processed further.
        Key = 0;
        b_instrucao->Click();
    }
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick(QObject*)
{
    DBEdit1->SetFocus();
    // Applies the same visibility and permission conditions as DBEdit1Exit, so the list offers
    // only codes that would pass there.
    F_PesquisaGlobal->Query->SetSQLText(
        uR"(SELECT descricao "Descrição", codigo_instrucao_cobranca "Código" FROM NIMBO_FIN.Instrucao_Cobranca WHERE upper(descricao) like :wordsearch AND visivel_titulo_receber = 1 AND nimbo_fin.pkg_instrucao_cobranca.permissao_usuario(codigo_instrucao_cobranca) = 1)"_s);
    // Column 2 of the query is the code, the value written to the row below; column 1 is just the
    // description.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    // A null result means nothing was chosen, and the row stays as it was.
    if (codigo.isNull()) return;
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
    Campo(u"CODIGO_INSTRUCAO_COBRANCA"_s).SetValue(codigo);
    // Assigning the field in code doesn't fire the exit event, so validation is run by hand.
    DBEdit1Exit(DBEdit1);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::B_NovoClick(QObject* Sender)
{
    // Moving focus first makes the control being edited lose it, so its exit handling happens
    // before the base class starts a new row.
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    TF_DetailGridBase::B_NovoClick(Sender);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::Novo()
{
    // Append leaves MainTable in dsInsert, the state FormShow checks to enable the instruction
    // fields.
    MainTable->Append();
}
