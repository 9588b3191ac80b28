#include "src/banking/U_MensagemNossoNumero.h"

#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "src/data/FuncoesBanco.h"

#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_MensagemNossoNumero* F_MensagemNossoNumero = nullptr;

namespace {

// The account of the check that is running, for the message form.
QVariant contaEmVerificacao;

const QChar kCR(13);

} // namespace

TF_MensagemNossoNumero::TF_MensagemNossoNumero(TComponent* owner) : TF_Single_Form5(owner)
{
    build();
}

void TF_MensagemNossoNumero::build()
{
    setObjectName(u"F_MensagemNossoNumero"_s);
    SetCaption(u"Limite da Faixa de Nosso Número atingido ..."_s);
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    B_Sair->SetCaption(u"&Ok"_s);
    Sair1->SetCaption(u"&Ok"_s);

    ui::Lay(ClientArea, ui::Column({16, 12, 16, 12}, 14,
                                   {
                                       UI_MAKE(lblMensagem).Stretch(1),
                                       UI_MAKE(Label1),
                                   }));
    lblMensagem->SetAlignment(taCenter);
    lblMensagem->setWordWrap(true);
    lblMensagem->setMinimumWidth(560);
    resize(640, 300);
    lblMensagem->SetFontBold(true);
    Label1->SetAlignment(taCenter);
    Label1->SetCaption(u"Observação: Caso não deseje visualizar esta mensagem até que se atualize \n"
                       u"a Faixa de números válidos, acesse o cadastro de Contas Correntes \n"
                       u"e desmarque a opção de \"Exibir aviso de término da faixa\"."_s);
}

void TF_MensagemNossoNumero::SetMensagem(const QString& mensagem)
{
    lblMensagem->SetCaption(mensagem);
    // the caption keeps the carriage returns; the label breaks its lines there
    QString linhas = mensagem;
    lblMensagem->setText(linhas.replace(kCR, QLatin1Char('\n')));
}

QVariant IIFVariant(const QVariant& A, const QVariant& B, const QVariant& C, const QVariant& D)
{
    return A == B ? C : D;
}

void MostrarMensagemNossoNumero(const QString& Mensagem)
{
    Application->CreateForm(F_MensagemNossoNumero);
    struct Libera
    {
        ~Libera() { FreeAndNil(F_MensagemNossoNumero); }
    } libera;
    F_MensagemNossoNumero->SetMensagem(Mensagem);
    F_MensagemNossoNumero->SeqNumeroConta = contaEmVerificacao;
    F_MensagemNossoNumero->ShowModal();
}

bool VerificarFaixaNossoNumero(const QVariant& CodigoBanco, const QVariant& SeqNumeroConta)
{
    auto q = NovaConsulta(QStringList{});
    q->SetSQLText(uR"(SELECT /*PRG# 4405*/ B.TIPO_NUMERACAO_BOLETO,
       DECODE(NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), 'B', NVL(B.NUMERO_BOLETO, 0),
                                                 'C', NVL(CC.NUMERO_BOLETO, 0), 0) NUMERO_BOLETO,
       B.NOME,
       CC.NUMERO_CONTA,
       CC.DIGITO,
       CC.NOME NOME_CONTA,
       CC.NOSSO_NUMERO_INI,
       CC.NOSSO_NUMERO_FIM,
       CC.FLAG_MENSAGEM,
       CC.QUANTIDADE_RESTA_MSG
  FROM NIMBO_FIN.BANCO B, NIMBO_FIN.AGENCIA A, NIMBO_FIN.CONTA_CORRENTE CC
 WHERE A.CODIGO_BANCO = B.CODIGO_BANCO
   AND CC.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
   AND B.CODIGO_BANCO = :CODIGO_BANCO
   AND CC.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE)"_s);
    q->ParamByName(u"CODIGO_BANCO"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"CODIGO_BANCO"_s).SetValue(CodigoBanco);
    q->ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).SetValue(SeqNumeroConta);
    q->Open();
    if (q->IsEmpty()) return false;
    db::TField& fim = q->FieldByName(u"NOSSO_NUMERO_FIM"_s);
    if (fim.IsNull()) return false;

    const double atual = q->FieldByName(u"NUMERO_BOLETO"_s).AsFloat();
    const double proximo = atual + 1;
    const double limite = fim.AsFloat();
    const QVariant tipo = q->FieldByName(u"TIPO_NUMERACAO_BOLETO"_s).Value();
    const QString conta = q->FieldByName(u"NUMERO_CONTA"_s).AsString() + u"-"_s +
                          q->FieldByName(u"DIGITO"_s).AsString() + u"("_s +
                          q->FieldByName(u"NOME_CONTA"_s).AsString() + u")"_s;

    QString inicio;
    bool acabou = false;
    if (limite <= proximo) {
        acabou = proximo > limite;
        inicio =
            u"A faixa de nosso-número "_s +
            IIFVariant(tipo, u"B"_s, u"acabou!"_s, QString(u"da conta corrente "_s + conta + u" acabou!"_s))
                .toString();
    } else if (limite <= atual + q->FieldByName(u"QUANTIDADE_RESTA_MSG"_s).AsFloat() &&
               q->FieldByName(u"FLAG_MENSAGEM"_s).AsInteger() == 1) {
        inicio = u"A faixa de nosso-número atual "_s +
                 IIFVariant(tipo, u"B"_s, u"está acabando!!"_s,
                            QString(u"da conta corrente "_s + conta + u" está acabando!!"_s))
                     .toString();
    } else {
        return false;
    }

    const QString mensagem = inicio + kCR + u"Nosso-Número: "_s + kCR + u" Atual  -> "_s +
                             db::FloatToStr(proximo) + kCR + u" Limite -> "_s + fim.AsString() + kCR + kCR +
                             u"Entre em contato com o Banco "_s + q->FieldByName(u"NOME"_s).AsString() +
                             u", para obter uma nova faixa."_s;
    q->Close();
    contaEmVerificacao = SeqNumeroConta;
    struct Esquece
    {
        ~Esquece() { contaEmVerificacao = QVariant(); }
    } esquece;
    MostrarMensagemNossoNumero(mensagem);
    return acabou;
}
