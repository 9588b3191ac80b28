#include "src/banking/U_Copia_Config_Boleto.h"

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Copia_Config_Boleto* F_Copia_Config_Boleto = nullptr;

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(TComponent* owner) : TFilter(owner)
{
    build();
}

void TF_Copia_Config_Boleto::build()
{
    setObjectName(u"F_Copia_Config_Boleto"_s);
    SetCaption(u"Copiar Configuração do Boleto de um Banco para Outro"_s);
    Position = poScreenCenter;
    auto rotulo = [](TLabel*& l, const QString& texto) { return ui::Make(l, u""_s, texto).Width(110); };
    ui::Lay(ClientArea,
            ui::Column({12, 10, 12, 12}, 8,
                       {ui::Row({0, 0, 0, 0}, 6,
                                {rotulo(Label1, u"Banco Origem"_s), UI_MAKE(L_BancoOrigem).Stretch(1)}),
                        ui::Row({0, 0, 0, 0}, 6,
                                {rotulo(Label2, u"Tipo CodBar"_s), UI_MAKE(L_TipoCodBarOrigem).Stretch(1)}),
                        ui::Row({0, 0, 0, 0}, 6,
                                {rotulo(Label3, u"Banco &Destino"_s),
                                 UI_MAKE(edtBanco)
                                     .Width(60)
                                     .Set([](TEdit& e) { e.SetMaxLength(3); })
                                     .OnExit(&TF_Copia_Config_Boleto::edtBancoExit)
                                     .OnKeyDown(&TF_Copia_Config_Boleto::edtBancoKeyDown),
                                 UI_MAKE(b_banco, u"..."_s)
                                     .Hint(u"Pesquisa Banco"_s)
                                     .Set([](TSpeedButton& b) { b.SetTabStop(false); })
                                     .OnClick(&TF_Copia_Config_Boleto::b_bancoClick),
                                 UI_MAKE(Label36).Stretch(1)}),
                        ui::Stretch()}));
    Label3->SetFocusControl(edtBanco);
    edtBanco->OnKeyPress = [](QObject*, QChar& k) {
        // a whole bank code
        if (!k.isDigit() && k != QChar(8) && k != u'\r' && k != QChar(27)) k = QChar();
    };
    resize(560, 190);
}

double TF_Copia_Config_Boleto::BancoDestino() const
{
    return edtBanco->Text().trimmed().toDouble();
}

void TF_Copia_Config_Boleto::edtBancoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) b_banco->Click();
}

void TF_Copia_Config_Boleto::b_bancoClick(QObject*)
{
    F_PesquisaGlobal->Query->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG #3564*/ Nome "Nome", codigo_banco "Código"
  FROM NIMBO_FIN.Banco
 WHERE nome like :wordsearch)"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull() || codigo.toString().isEmpty()) return;
    edtBanco->SetText(QString::number(codigo.toLongLong()));
    edtBancoExit(edtBanco);
}

void TF_Copia_Config_Boleto::edtBancoExit(QObject*)
{
    if (BancoDestino() == 0) {
        Label36->SetCaption(QString());
        return;
    }
    const QVariant nome =
        BuscaCampo(u"NIMBO_FIN.Banco"_s, u"Nome"_s, u"codigo_banco"_s, QString(), BancoDestino());
    Label36->SetCaption(nome.isNull() ? QString() : nome.toString());
}

void TF_Copia_Config_Boleto::B_OKClick(QObject* Sender)
{
    // the dialog closes whatever the copy does
    TFilter::B_OKClick(Sender);
    const QVariant banco =
        BuscaCampo(u"NIMBO_FIN.Banco"_s, u"CODIGO_BANCO"_s, u"codigo_banco"_s, QString(), BancoDestino());
    if (banco.isNull() || banco.toString().isEmpty()) {
        MessageDlgCaption(u".:: Advertência ::."_s,
                          u"Banco Destino informado ("_s + edtBanco->Text() +
                              u") não encontrado !\rInforme um Banco válido!"_s,
                          mtWarning, {mbOK});
        return;
    }
    db::TDatabase& base = db::TDatabase::byName(u"Data_Base"_s);
    if (!base.InTransaction()) base.StartTransaction();
    try {
        std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(R"(BEGIN /*PRG #3564*/
  FOR t IN (SELECT DESCRICAO FROM NIMBO_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :id_tipo_codbar_origem) LOOP
    INSERT INTO NIMBO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO)
    VALUES (NIMBO_FIN.SQ_TIPO_CODBAR.NEXTVAL, :Codigo_Banco_Destino, t.DESCRICAO);
    FOR c IN (SELECT ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO
                FROM NIMBO_FIN.CONFIG_BOLETO
               WHERE ID_TIPO_CODBAR = :id_tipo_codbar_origem) LOOP
      INSERT INTO NIMBO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM,
                                           DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO)
      VALUES (NIMBO_FIN.SQ_CONFIG_BOLETO.NEXTVAL, NIMBO_FIN.SQ_TIPO_CODBAR.CURRVAL, :Codigo_Banco_Destino,
              c.ORDEM, c.DESCRICAO, c.NOME_CAMPO, c.POSICAO, c.TAMANHO, c.TIPO);
    END LOOP;
  END LOOP;
END;)")});
        q->ParamByName(u"id_tipo_codbar_origem"_s).SetAsFloat(idTipoCodBarOrigem);
        q->ParamByName(u"Codigo_Banco_Destino"_s).SetAsFloat(BancoDestino());
        q->ExecSQL();
    } catch (const std::exception& e) {
        MessageDlgCaption(u".:: Advertência ::."_s,
                          u"Problemas ao Copiar Tipo. Processo Cancelado!\r\r"_s +
                              QString::fromUtf8(e.what()),
                          mtWarning, {mbOK});
        if (base.InTransaction()) base.Rollback();
        return;
    }
    if (base.InTransaction()) base.Commit();
}
