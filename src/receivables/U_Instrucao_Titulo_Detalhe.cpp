#include "src/receivables/U_Instrucao_Titulo_Detalhe.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Instrucao_Titulo_Detalhe* F_Instrucao_Titulo_Detalhe = nullptr;

namespace {

// A date typed as the complement, as the workstation writes dates; null when it is none.
QDate dataDoComplemento(const QString& texto)
{
    for (const QString& formato : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"dd/MM/yy"_s}) {
        QDate d = QDate::fromString(texto.trimmed(), formato);
        if (d.isValid())
            return formato.endsWith(u"yy"_s) && !formato.endsWith(u"yyyy"_s) ? d.addYears(100) : d;
    }
    return {};
}

} // namespace

TF_Instrucao_Titulo_Detalhe::TF_Instrucao_Titulo_Detalhe(TComponent* owner) : TFilter(owner)
{
    build();
    ui::Form(this).OnShow(&TF_Instrucao_Titulo_Detalhe::FormShow);
}

void TF_Instrucao_Titulo_Detalhe::build()
{
    setObjectName(u"F_Instrucao_Titulo_Detalhe"_s);
    SetCaption(u"Detalhes Instrução"_s);
    Position = poScreenCenter;

    ui::Lay(ClientArea, ui::Column({14, 10, 14, 12}, 8,
                                   {
                                       ui::Row({0, 0, 0, 0}, 8,
                                               {
                                                   UI_MAKE(Label1, u"&Data"_s).Width(90),
                                                   UI_MAKE(AdrockDBDateTimeEdit1).Width(120),
                                                   ui::Stretch(),
                                               }),
                                       ui::Row({0, 0, 0, 0}, 8,
                                               {
                                                   UI_MAKE(Label2, u"Co&mplemento"_s).Width(90),
                                                   UI_MAKE(DBEdit1).Width(200),
                                                   ui::Stretch(),
                                               }),
                                       UI_MAKE(Label3, u"Obse&rvação"_s),
                                       UI_MAKE(DBMemo1).Stretch(1),
                                   }));
    resize(480, 300);
    Label1->SetFocusControl(AdrockDBDateTimeEdit1);
    Label2->SetFocusControl(DBEdit1);
    Label3->SetFocusControl(DBMemo1);
    DBMemo1->SetMaxLength(1024);
    DBMemo1->SetScrollBars(ssVertical);
    AdrockDBDateTimeEdit1->SetDataField(u"DATA"_s);
    DBEdit1->SetDataField(u"COMPLEMENTO"_s);
    DBMemo1->SetDataField(u"OBSERVACAO"_s);

    UI_MENU(PopupMenu1, this,
            {
                UI_MENU_ENTRY(Ok1, u"&OK"_s, u"Ins"_s),
                UI_MENU_ENTRY(Cancela1, u"&Cancela"_s, u"Esc"_s),
            });
    SetPopupMenu(PopupMenu1);
    Ok1->OnClick = [this](QObject* s) { Ok1Click(s); };
    Cancela1->OnClick = [this](QObject* s) { Cancela1Click(s); };

    Q_Verifica_Tipo_Complemento = new db::TQuery(this);
    Q_Verifica_Tipo_Complemento->setObjectName(u"Q_Verifica_Tipo_Complemento"_s);
    Q_Verifica_Tipo_Complemento->DatabaseName = u"Data_Base"_s;
    Q_Verifica_Tipo_Complemento->SetSQLText(
        uR"(select codigo_instrucao_cobranca,tipo_complemento from nimbo_fin.instrucao_cobranca where codigo_instrucao_cobranca = :codigo_instrucao_cobranca)"_s);
}

void TF_Instrucao_Titulo_Detalhe::SetDataSource(db::TDataSource* DS_Instrucao)
{
    for (TDataAware* c : std::initializer_list<TDataAware*>{AdrockDBDateTimeEdit1, DBEdit1, DBMemo1})
        c->SetDataSource(DS_Instrucao);
}

void TF_Instrucao_Titulo_Detalhe::FormShow(QObject*)
{
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
    if (Q_Instrucao) {
        if (Q_Instrucao->State() == db::dsBrowse) Q_Instrucao->Edit();
        Q_Instrucao->FieldByName(u"DATA"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    }
    AdrockDBDateTimeEdit1->SetEnabled(false);
}

void TF_Instrucao_Titulo_Detalhe::Recusa(const QString& mensagem)
{
    MessageDlg(mensagem, mtError, {mbOK});
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_Instrucao_Titulo_Detalhe::B_OKClick(QObject* Sender)
{
    // the checks read what is typed; the row takes it only once it passed them
    db::TField& campo = Q_Instrucao->FieldByName(u"COMPLEMENTO"_s);
    const bool digitado = DBEdit1->DataLink()->Modified();
    const QString complemento = digitado ? DBEdit1->Text() : campo.AsString();

    const QString rotulo = CaptionBeside(Edit_Instrucao);
    const double codigo =
        TypedNumber(Edit_Instrucao->Text(), rotulo.isEmpty() ? u"Instrução"_s : rotulo, true);
    ReabreConsulta(*Q_Verifica_Tipo_Complemento, {{u"codigo_instrucao_cobranca"_s, codigo}});
    const QString tipo = Q_Verifica_Tipo_Complemento->FieldByName(u"tipo_complemento"_s).AsString();
    Q_Verifica_Tipo_Complemento->Close();

    if (tipo == u"D"_s) {
        if (!dataDoComplemento(complemento).isValid()) {
            Recusa(u"Data inválida. Por favor, verifique!"_s);
            return;
        }
    } else if (tipo == u"N"_s) {
        const double valor = TypedNumber(complemento, CaptionBeside(DBEdit1));
        if (valor < 0) {
            Recusa(u"Não são permitidos valores negativos!"_s);
            return;
        }
    }
    // for several titles the list writes this row for each of them: the complement goes into it
    // here; for one title what was typed does too
    if (digitado || (TitulosSelecionados && TitulosSelecionados() > 1)) {
        if (Q_Instrucao->State() == db::dsBrowse) Q_Instrucao->Edit();
        campo.SetAsString(complemento);
    }
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

void TF_Instrucao_Titulo_Detalhe::B_CancelaClick(QObject* Sender)
{
    SetModalResult(mrCancel);
    TFilter::B_CancelaClick(Sender);
}

void TF_Instrucao_Titulo_Detalhe::Ok1Click(QObject*)
{
    if (B_OK->isEnabled()) B_OK->Click();
}

void TF_Instrucao_Titulo_Detalhe::Cancela1Click(QObject*)
{
    if (B_Cancela->isEnabled()) B_Cancela->Click();
}
