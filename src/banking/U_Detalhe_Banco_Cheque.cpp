#include "src/banking/U_Detalhe_Banco_Cheque.h"

#include "platform/vcl/Builder.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Detalhe_Banco_Cheque_Valores* F_Detalhe_Banco_Cheque_Valores = nullptr;
TF_Detalhe_Banco_Cheque_Extenso* F_Detalhe_Banco_Cheque_Extenso = nullptr;
TF_Detalhe_Banco_Cheque_Extenso2* F_Detalhe_Banco_Cheque_Extenso2 = nullptr;
TF_Detalhe_Banco_Cheque_Nominal* F_Detalhe_Banco_Cheque_Nominal = nullptr;
TF_Detalhe_Banco_Cheque_Data* F_Detalhe_Banco_Cheque_Data = nullptr;
TF_Detalhe_Banco_Cheque_Ano* F_Detalhe_Banco_Cheque_Ano = nullptr;
TF_Detalhe_Banco_Cheque_Vencimento* F_Detalhe_Banco_Cheque_Vencimento = nullptr;

namespace {

// The width of the captions' column, which the extra controls' captions share so that their boxes
// line up under line and column.
const int kLarguraRotulos = 90;

} // namespace

TF_Detalhe_Banco_Cheque::TF_Detalhe_Banco_Cheque(TComponent* owner, db::TDataSource* fonte,
                                                 const QString& nome, const QString& titulo,
                                                 const QString& campoLinha, const QString& campoColuna)
    : TForm(owner), Fonte(fonte)
{
    setObjectName(nome);
    SetCaption(titulo);
    ui::Lay(this, ui::Column({
                      ui::Grid({
                                   ui::At(0, 0, UI_MAKE(Label1, u"Linha"_s)),
                                   ui::At(0, 1, UI_MAKE(DBEdit_Linha).Width(70).Data(fonte, campoLinha)),
                                   ui::At(1, 0, UI_MAKE(Label2, u"Coluna"_s)),
                                   ui::At(1, 1, UI_MAKE(DBEdit_Coluna).Width(70).Data(fonte, campoColuna)),
                               })
                          .ColumnMinWidth(0, kLarguraRotulos)
                          .ColumnStretch(2, 1),
                      UI_MAKE(Extras),
                      ui::Stretch(),
                      ui::Row({ui::Stretch(),
                               UI_MAKE(B_Sair, u"&Sair"_s).OnClick(&TF_Detalhe_Banco_Cheque::B_SairClick)}),
                  }));
    resize(320, 170);
    Position = poOwnerFormCenter;
    // Esc leaves as "Sair" does, writing what is typed.
    KeyPreview = true;
    OnKeyPress = [this](QObject* s, QChar& k) {
        if (k != QChar(27)) return;
        k = QChar();
        B_SairClick(s);
    };
    ui::Form(this).OnShow(&TF_Detalhe_Banco_Cheque::FormShow);
}

void TF_Detalhe_Banco_Cheque::FormShow(QObject*)
{
    if (DBEdit_Linha->CanFocus()) DBEdit_Linha->SetFocus();
}

void TF_Detalhe_Banco_Cheque::B_SairClick(QObject*)
{
    B_Sair->setFocus();
    if (Fonte && Fonte->DataSet()) vcl::UpdateRecord(*Fonte->DataSet());
    Close();
}

TF_Detalhe_Banco_Cheque_Valores::TF_Detalhe_Banco_Cheque_Valores(TComponent* owner, db::TDataSource* fonte)
    : TF_Detalhe_Banco_Cheque(owner, fonte, u"F_Detalhe_Banco_Cheque_Valores"_s, u"Detalhes do Valor..."_s,
                              u"LINHA_VALOR"_s, u"COLUNA_VALOR"_s)
{
}

TF_Detalhe_Banco_Cheque_Extenso::TF_Detalhe_Banco_Cheque_Extenso(TComponent* owner, db::TDataSource* fonte)
    : TF_Detalhe_Banco_Cheque(owner, fonte, u"F_Detalhe_Banco_Cheque_Extenso"_s,
                              u"Detalhes do Extenso 1..."_s, u"LINHA_EXTENSO1"_s, u"COLUNA_EXTENSO1"_s)
{
}

TF_Detalhe_Banco_Cheque_Extenso2::TF_Detalhe_Banco_Cheque_Extenso2(TComponent* owner, db::TDataSource* fonte)
    : TF_Detalhe_Banco_Cheque(owner, fonte, u"F_Detalhe_Banco_Cheque_Extenso2"_s,
                              u"Detalhes do Extenso 2..."_s, u"LINHA_EXTENSO2"_s, u"COLUNA_EXTENSO2"_s)
{
}

TF_Detalhe_Banco_Cheque_Nominal::TF_Detalhe_Banco_Cheque_Nominal(TComponent* owner, db::TDataSource* fonte)
    : TF_Detalhe_Banco_Cheque(owner, fonte, u"F_Detalhe_Banco_Cheque_Nominal"_s, u"Detalhes do Nominal..."_s,
                              u"LINHA_NOMINAL"_s, u"COLUNA_NOMINAL"_s)
{
}

TF_Detalhe_Banco_Cheque_Data::TF_Detalhe_Banco_Cheque_Data(TComponent* owner, db::TDataSource* fonte)
    : TF_Detalhe_Banco_Cheque(owner, fonte, u"F_Detalhe_Banco_Cheque_Data"_s,
                              u"Detalhes da Cidade e Data..."_s, u"LINHA_DATA"_s, u"COLUNA_DATA"_s)
{
}

TF_Detalhe_Banco_Cheque_Ano::TF_Detalhe_Banco_Cheque_Ano(TComponent* owner, db::TDataSource* fonte)
    : TF_Detalhe_Banco_Cheque(owner, fonte, u"F_Detalhe_Banco_Cheque_Ano"_s, u"Detalhes do Ano..."_s,
                              u"LINHA_ANO"_s, u"COLUNA_ANO"_s)
{
    Q_Casas = new db::TQuery(this);
    Q_Casas->setObjectName(u"Q_Casas"_s);
    Q_Casas->SetSQLText(QStringLiteral(R"(SELECT 4 CODIGO, '4 - AAAA' DESCRICAO FROM DUAL
UNION ALL
SELECT 2 CODIGO, '2 - AA' DESCRICAO FROM DUAL)"));
    DS_Casas = new db::TDataSource(this);
    DS_Casas->SetDataSet(Q_Casas);
    ui::Lay(Extras, ui::Row({0, 0, 0, 0}, -1,
                            {
                                UI_MAKE(Label3, u"Qtd. Caracteres"_s).MinWidth(kLarguraRotulos),
                                UI_MAKE(DBLookupComboBox1)
                                    .Stretch(1)
                                    .Set([this](TDBLookupComboBox& c) {
                                        c.KeyField = u"CODIGO"_s;
                                        c.ListField = u"DESCRICAO"_s;
                                        c.SetListSource(DS_Casas);
                                    })
                                    .Data(fonte, u"ANO_QUANTIDADE_CASAS"_s),
                            }));
    OnShow = [this](QObject* s) {
        Q_Casas->Close();
        Q_Casas->Open();
        FormShow(s);
    };
}

TF_Detalhe_Banco_Cheque_Vencimento::TF_Detalhe_Banco_Cheque_Vencimento(TComponent* owner,
                                                                       db::TDataSource* fonte)
    : TF_Detalhe_Banco_Cheque(owner, fonte, u"F_Detalhe_Banco_Cheque_Vencimento"_s, u"Detalhes Vencimento"_s,
                              u"LINHA_VENCIMENTO"_s, u"COLUNA_VENCIMENTO"_s)
{
    ui::Lay(Extras, ui::Row({0, 0, 0, 0}, -1,
                            {
                                UI_MAKE(Label3, u"Descrição"_s).MinWidth(kLarguraRotulos),
                                UI_MAKE(DBEdit_Descricao).Stretch(1).Data(fonte, u"DESCRICAO_VENCIMENTO"_s),
                            }));
}
