#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "platform/vcl/Builder.h"
#include "platform/vcl/Types.h"

#include <QFileInfo>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos = nullptr;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(TComponent* owner, db::TDataSource& anexos)
    : TF_DetailGrid5(owner), anexos_(anexos)
{
    build();
    ui::Form(this).Instance(F_Titulo_Pagar_Detalhe_Anexos).OnShow(&TF_Titulo_Pagar_Detalhe_Anexos::FormShow);
}

void TF_Titulo_Pagar_Detalhe_Anexos::build()
{
    using C = TF_Titulo_Pagar_Detalhe_Anexos;
    setObjectName(u"F_Titulo_Pagar_Detalhe_Anexos"_s);
    SetCaption(u"Título Pagar Detalhe Anexos"_s);
    resize(560, 180);
    OpenDialogAnexo = new TOpenDialog(this, u"OpenDialogAnexo"_s);
    OpenDialogAnexo->Filter = u"*.*"_s;
    db::TDataSource* ds = &anexos_;
    ui::Lay(ClientArea,
            ui::Column({8, 8, 8, 8}, -1,
                       {
                           ui::Grid({
                                        ui::At(0, 0, UI_MAKE(Label1, u"&Arquivo"_s)),
                                        ui::At(0, 1,
                                               UI_MAKE(edtArquivo)
                                                   .Data(ds, u"NOME_ARQUIVO"_s)
                                                   .LabelledBy(Label1)
                                                   .OnKeyDown(&C::edtArquivoKeyDown)
                                                   .Set([](TDBEdit& e) {
                                                       e.SetReadOnly(true);
                                                       e.SetColor(clMenu);
                                                   })),
                                        ui::At(0, 2,
                                               UI_MAKE(B_Anexo, u"..."_s)
                                                   .Hint(u"Escolhe o arquivo (F3)"_s)
                                                   .Set([](TSpeedButton& b) { b.SetTabStop(false); })
                                                   .OnClick(&C::B_AnexoClick)),
                                        ui::At(1, 0, UI_MAKE(Label2, u"&Descrição"_s)),
                                        ui::At(1, 1, 1, 2,
                                               UI_MAKE(edtDescricao)
                                                   .Data(ds, u"DESCRICAO"_s)
                                                   .LabelledBy(Label2)
                                                   .Set([](TDBEdit& e) { e.SetMaxLength(250); })),
                                    })
                               .ColumnStretch(1, 1),
                           ui::Stretch(),
                       }));
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(QObject* Sender)
{
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGridBase::FormShow(Sender);
    if (edtArquivo->CanFocus()) edtArquivo->SetFocus();
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(QObject*)
{
    if (!OpenDialogAnexo->Execute()) return;
    arquivoAnexado = OpenDialogAnexo->FileName;
    if (edtDescricao->CanFocus()) edtDescricao->SetFocus();
    db::TDataSet* d = anexos_.DataSet();
    if (!d) return;
    if (d->State() != db::dsEdit && d->State() != db::dsInsert) d->Edit();
    d->FieldByName(u"NOME_ARQUIVO"_s).SetAsString(QFileInfo(arquivoAnexado).fileName());
}

void TF_Titulo_Pagar_Detalhe_Anexos::edtArquivoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) {
        Key = 0;
        B_Anexo->Click();
    }
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(QObject* Sender)
{
    if (edtArquivo->CanFocus()) edtArquivo->SetFocus();
    TF_DetailGridBase::B_NovoClick(Sender);
}
