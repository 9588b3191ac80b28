#pragma once
// What the slip dialog reads and writes of the receivable screens that open it: the receivable
// list's choices replayed for the next titles of a batch, the original due date of the list's
// current title, the inconsistencies of a batch, and the receivable detail's flags and stored-slip
// list. The receivable list implements it (it lives above this folder); the caller hands it to the
// dialog, or registers itself as the one in use.

#include <QDate>
#include <QString>
#include <QVariant>

// The list's choices of the slip dialog, replayed unshown for the next titles of a batch, and the
// count of new slips the list asked for (BoletosNovos).
struct TEscolhasBoleto
{
    QString imprimeVisualiza;
    QDate dataBase;
    QString justificativa;
    int valorDocumento = 0;
    int boletosNovos = 0;
};

class TImpressaoBoletoLista
{
public:
    // ImprimeVisualiza, ImpressaoBoletoDataBase, ImpressaoBoletoJustificativa and
    // ImpressaoBoletoValorDocumento of the list.
    virtual void GravaEscolhasBoleto(const QString& imprimeVisualiza, const QDate& dataBase,
                                     const QString& justificativa, int valorDocumento) = 0;
    // DATA_VENCIMENTO_ORIGINAL of the title the base-date rule compares with; Null when none.
    virtual QVariant DataVencimentoOriginalBoleto() = 0;
    virtual TEscolhasBoleto EscolhasBoleto() { return {}; }
    virtual void InsereInconsistencia(double sequencial_titulo_receber, const QString& msg) = 0;
    // The receivable detail's vMostrouTelaImpressaoBoleto and vErroHomologacao.
    virtual void DefineMostrouTelaImpressaoBoleto(bool mostrou) = 0;
    virtual void DefineErroHomologacao(bool erro) = 0;
    // The detail's stored slips (qryTituloReceberBoleto) read again.
    virtual void ReabreBoletosTitulo() = 0;

protected:
    ~TImpressaoBoletoLista() = default;
};

// The receivable screens in use, which a new slip dialog takes as its own; null when none.
extern TImpressaoBoletoLista* ListaImpressaoBoleto;
