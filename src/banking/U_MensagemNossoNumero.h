#pragma once
// The nosso-número range check that slip production runs after drawing each slip's number: it warns,
// in TF_MensagemNossoNumero, when the account's range has run out or is about to.

#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form5.h"

#include <QVariant>

class TF_MensagemNossoNumero : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_MensagemNossoNumero(vcl::TComponent* owner);

    vcl::TLabel* lblMensagem;
    vcl::TLabel* Label1;
    // The account whose range the message is about.
    QVariant SeqNumeroConta;

    // The warning's lines are separated by carriage returns, as the check writes them.
    void SetMensagem(const QString& mensagem);

private:
    void build();
};

extern TF_MensagemNossoNumero* F_MensagemNossoNumero;

// True only when the number the next slip takes lies beyond the end of the account's range (bank
// CodigoBanco, account SeqNumeroConta); warns when the range has run out and, where the account asks
// for it, shortly before. An unknown bank or account, or an account without a range end, is no
// range: false, without a message. A failure to read the range reaches the caller.
bool VerificarFaixaNossoNumero(const QVariant& CodigoBanco, const QVariant& SeqNumeroConta);
// Shows the warning modally in a form of its own.
void MostrarMensagemNossoNumero(const QString& Mensagem);
// C when A equals B, otherwise D.
QVariant IIFVariant(const QVariant& A, const QVariant& B, const QVariant& C, const QVariant& D);
