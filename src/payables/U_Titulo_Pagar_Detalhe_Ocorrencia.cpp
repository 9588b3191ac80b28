/*
 * Drives the dialog that records one occurrence of a payable in the history dataset. Leaving the
 * code edit or picking a kind in the search ends in DBEdit1Exit, which reads the kind from the
 * database and prepares the complement edit for it. The edit's change handler then copies its text
 * to COMPLEMENTO. The two share complementoValor_, which must be set before text is put in the
 * edit, because setting text runs the change handler.
 */
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Types.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;

// A blank code, a non-numeric code and a code without a row all return the default struct, so
// callers must test existe before trusting the other members.
TTipoOcorrencia LeTipoOcorrencia(const QVariant& codigo)
{
    TTipoOcorrencia t;
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) return t;
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG #4044*/ tipo_complemento, descricao, campo_modificacao, complemento tem_complemento,
       nimbo_fin.pkg_ocorrencia_pagar.permissao_usuario(id_ocorrencia_pagar) permissao_usuario
  FROM nimbo_fin.ocorrencia_pagar
 WHERE id_ocorrencia_pagar = :codigo)")});
    q->ParamByName(u"codigo"_s).SetDataType(db::ftFloat);
    bool ok = false;
    const double n = codigo.toString().trimmed().toDouble(&ok);
    if (!ok) return t;
    q->ParamByName(u"codigo"_s).SetAsFloat(n);
    q->Open();
    if (q->IsEmpty()) return t;
    t.existe = true;
    t.tipo_complemento = q->FieldByName(u"TIPO_COMPLEMENTO"_s).AsString();
    t.descricao = q->FieldByName(u"DESCRICAO"_s).AsString();
    t.campo_modificacao = q->FieldByName(u"CAMPO_MODIFICACAO"_s).AsString();
    t.tem_complemento = int(q->FieldByName(u"TEM_COMPLEMENTO"_s).AsInteger());
    t.permissao_usuario = int(q->FieldByName(u"PERMISSAO_USUARIO"_s).AsInteger());
    return t;
}

// Filters in one pass, testing the comma and the minus against the output, not the input:
// "-1.234,56,7" gives "-1234,567" and "a-5" gives "-5". Filtering a result again leaves it
// unchanged, which is what ends the recursion in AdrockMaskEdit1Change.
QString ComplementoValor(const QString& texto)
{
    QString v;
    for (QChar c : texto) {
        // isDigit also accepts digits of other scripts; the limit of 128 leaves just 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            v += c;
        else if (c == u',' && !v.contains(u','))
            v += c;
        else if (c == u'-' && v.isEmpty())
            v += c;
    }
    return v;
}

QString SemPermissaoOcorrencia(const QString& descricao)
{
    return u"Operação não permitida! Usuário: \""_s + UsuarioBanco() +
           u"\", não tem permissão na oocorrencia a pagar: \""_s + descricao +
           u"\".  Por favor, verifique!"_s;
}

// Both datasets are held by reference, so they must outlive the dialog.
TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(TComponent* owner,
                                                                       db::TDataSource& historico,
                                                                       db::TQuery& titulo)
    : TF_DetailGrid2(owner), historico_(historico), titulo_(titulo)
{
    build();
    ui::Form(this)
        .Instance(F_Titulo_Pagar_Detalhe_Ocorrencia)
        .OnShow(&TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow);
}

// The complement edit is the one input not bound to a field here: its text reaches COMPLEMENTO
// through AdrockMaskEdit1Change.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::build()
{
    using C = TF_Titulo_Pagar_Detalhe_Ocorrencia;
    setObjectName(u"F_Titulo_Pagar_Detalhe_Ocorrencia"_s);
    SetCaption(u"Detalhes Ocorrências"_s);
    resize(560, 330);
    db::TDataSource* ds = &historico_;
    ui::Lay(
        ClientArea,
        ui::Column(
            {8, 8, 8, 8}, -1,
            {
                ui::Grid(
                    {
                        ui::At(0, 0, UI_MAKE(Label1, u"Data"_s)),
                        ui::At(
                            0, 1,
                            UI_MAKE(AdrockDBDateTimeEdit1).Data(ds, u"DATA"_s).Width(110).LabelledBy(Label1)),
                        ui::At(1, 0, UI_MAKE(Label2, u"&Ocorrência"_s)),
                        ui::At(1, 1,
                               UI_MAKE(DBEdit1)
                                   .Data(ds, u"ID_OCORRENCIA_PAGAR"_s)
                                   .Width(80)
                                   .LabelledBy(Label2)
                                   .OnExit(&C::DBEdit1Exit)
                                   .OnKeyDown(&C::DBEdit1KeyDown)),
                        ui::At(1, 2,
                               UI_MAKE(b_ocorrencia, u"..."_s)
                                   .Hint(u"Pesquisa Ocorrência"_s)
                                   .Set([](TSpeedButton& b) { b.SetTabStop(false); })
                                   .OnClick(&C::b_ocorrenciaClick)),
                        ui::At(1, 3, UI_MAKE(DBText1).Data(ds, u"DESCRICAO_OCORRENCIA"_s)),
                        ui::At(2, 0, UI_MAKE(Label3, u"&Complemento"_s)),
                        ui::At(2, 1, 1, 3,
                               UI_MAKE(AdrockMaskEdit1)
                                   .LabelledBy(Label3)
                                   .OnChange(&C::AdrockMaskEdit1Change)
                                   .OnKeyPress(&C::AdrockMaskEdit1KeyPress)),
                        ui::At(3, 0, UI_MAKE(Label4, u"O&bservação"_s).Align(Qt::AlignTop)),
                        ui::At(3, 1, 1, 3,
                               UI_MAKE(DBMemo1)
                                   .Data(ds, u"OBSERVACAO"_s)
                                   .Height(120)
                                   .LabelledBy(Label4)
                                   .Set([](TDBMemo& m) { m.SetMaxLength(1024); })),
                    })
                    .ColumnStretch(3, 1),
                ui::Stretch(),
            }));
    AdrockMaskEdit1->SetMaxLength(100);
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
}

db::TField& TF_Titulo_Pagar_Detalhe_Ocorrencia::Campo(const QString& nome) const
{
    return MainTable->FieldByName(nome);
}

// A row already in edit or insert is left alone, so a pending insert stays an insert.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::PoeEmEdicao()
{
    if (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert) MainTable->Edit();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(QObject* Sender)
{
    FirstTabField = AdrockDBDateTimeEdit1;
    TF_DetailGrid2::FormShow(Sender);
    // The day comes from the server and the time is midnight. A row opened in edit gets today's
    // date too, not just a new one.
    if (MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert))
        Campo(u"DATA"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    // The same dialog is shown again for other rows, so the amount rule and the mask left by the
    // last kind are removed here.
    complementoValor_ = false;
    AdrockMaskEdit1->SetEditMask(QString());
    AdrockMaskEdit1->Clear();
    AdrockDBDateTimeEdit1->SetEnabled(false);
    // the date no longer takes the focus: the kind does
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

// The search lists just the kinds the user may record. A code typed by hand bypasses that filter,
// which is why DBEdit1Exit checks the permission again.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(QObject*)
{
    DBEdit1->setFocus();
    F_PesquisaGlobal->Query->SetSQLText(
        u"SELECT descricao \"Descrição\", id_ocorrencia_pagar \"Código\" FROM nimbo_fin.ocorrencia_pagar \n"
        u" WHERE descricao like :wordsearch\n"
        u"   AND nimbo_fin.pkg_ocorrencia_pagar.permissao_usuario(id_ocorrencia_pagar) = 1"_s);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    // Without a choice the row is not even put in edit.
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(u"ID_OCORRENCIA_PAGAR"_s).SetValue(v);
    // Called directly so that a kind picked in the search gets the same checks and complement
    // setup as a typed one.
    DBEdit1Exit(DBEdit1);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3 && b_ocorrencia->Enabled()) {
        Key = 0;
        b_ocorrencia->Click();
    }
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(QObject*)
{
    if (!MainTable || !MainTable->Active()) return;
    const TTipoOcorrencia t = LeTipoOcorrencia(Campo(u"ID_OCORRENCIA_PAGAR"_s).Value());
    PoeEmEdicao();
    // Set ahead of the SetText calls below, whose change handler reads it. An unknown kind keeps
    // the previous rule.
    if (t.existe) complementoValor_ = t.tem_complemento == 1 && t.tipo_complemento == u"N"_s;
    if (t.existe) {
        Campo(u"COMPLEMENTO"_s).SetEditMask(QString());
        if (t.permissao_usuario == 0) {
            MessageDlg(SemPermissaoOcorrencia(t.descricao), mtError, {mbOK});
            DBEdit1->SetFocus();
            // Abort leaves the handler by exception, so neither the complement nor the description
            // is updated for a refused kind.
            Abort();
        }
        if (t.tem_complemento == 1) {
            AdrockMaskEdit1->SetEnabled(true);
            AdrockMaskEdit1->SetColor(clWindow);
            if (t.tipo_complemento == u"D"_s) {
                AdrockMaskEdit1->SetEditMask(u"!99/99/0000;0;"_s);
            } else if (t.tipo_complemento == u"C"_s) {
                AdrockMaskEdit1->SetEditMask(QString());
                // The kind picks the starting text: U the title number, R the bank's number, G a
                // locked point. With another value the text stays as it was. SetText passes the
                // value on to COMPLEMENTO through the change handler.
                if (t.campo_modificacao == u"U"_s) {
                    AdrockMaskEdit1->SetText(titulo_.FieldByName(u"NUMERO_TITULO"_s).AsString());
                } else if (t.campo_modificacao == u"R"_s) {
                    AdrockMaskEdit1->SetText(titulo_.FieldByName(u"NUMERO_TITULO_BANCO"_s).AsString());
                } else if (t.campo_modificacao == u"G"_s) {
                    AdrockMaskEdit1->SetText(u"."_s);
                    AdrockMaskEdit1->SetEnabled(false);
                    AdrockMaskEdit1->SetColor(clBtnFace);
                }
            } else if (t.tipo_complemento == u"V"_s) {
                // Here the point goes straight to the field, since the edit's own text is not
                // touched.
                Campo(u"COMPLEMENTO"_s).SetAsString(u"."_s);
                AdrockMaskEdit1->SetEnabled(false);
            }
        } else {
            Campo(u"COMPLEMENTO"_s).SetAsString(u"."_s);
            AdrockMaskEdit1->SetEnabled(false);
            AdrockMaskEdit1->SetColor(clMenu);
        }
    }
    // Reached for an unknown kind too, whose empty description wipes the previous one.
    Campo(u"DESCRICAO_OCORRENCIA"_s).SetAsString(t.descricao);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::AdrockMaskEdit1Change(QObject*)
{
    if (!MainTable || !MainTable->Active()) return;
    PoeEmEdicao();
    if (complementoValor_) {
        // Pasting "1.234,56" sets "1234,56"; the nested call finds nothing to drop and stores it,
        // so the outer call must return without writing.
        const QString valor = ComplementoValor(AdrockMaskEdit1->Text());
        if (valor != AdrockMaskEdit1->Text()) {
            AdrockMaskEdit1->SetText(valor); // runs this handler again
            return;
        }
    }
    Campo(u"COMPLEMENTO"_s).SetAsString(AdrockMaskEdit1->Text());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::AdrockMaskEdit1KeyPress(QObject*, QChar& Key)
{
    // Control characters such as backspace pass; pasted text is filtered by the change handler
    // instead.
    if (!complementoValor_ || Key.unicode() < 32) return;
    // a key that adds nothing to the amount is refused
    QString antes = AdrockMaskEdit1->Text();
    // The key would replace the selection, so the comparison starts from the text without it. A
    // second comma after "12,5" still filters to four characters and is refused, while a minus at
    // the start gives five and is accepted.
    antes.remove(AdrockMaskEdit1->SelStart(), AdrockMaskEdit1->SelLength());
    QString depois = antes;
    depois.insert(AdrockMaskEdit1->SelStart(), Key);
    if (ComplementoValor(depois).size() <= ComplementoValor(antes).size()) Key = QChar();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(QObject* Sender)
{
    // Focus moves before the base starts the new record, so the control being left finishes on the
    // current row.
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}
