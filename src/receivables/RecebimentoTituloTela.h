#pragma once
// What the settlement dialogs read and run of the settlement screen that opened them: its work
// rows, its movement, its company and type of settlement, and its reload. The screen implements
// it; the dialogs hold it, so that they never include the screen.

namespace db {
class TDataSource;
class TQuery;
} // namespace db

class TRecebimentoTituloTela
{
public:
    // Q_Recebimento_Titulo (the work rows being settled) and DS_Recebimento_Titulo.
    virtual db::TQuery& ConsultaTrabalho() = 0;
    virtual db::TDataSource& FonteTrabalho() = 0;
    // Q_Movimento: the bank movement a bank settlement posts.
    virtual db::TQuery& ConsultaMovimento() = 0;
    // Q_Cheque_Pre (the cheques of the settlement being entered) and DS_Cheque_Pre.
    virtual db::TQuery& ConsultaCheque() = 0;
    virtual db::TDataSource& FonteCheque() = 0;
    // How many cheques the list held when the current one was inserted.
    virtual double TotalChequesInserido() const = 0;
    // The screen's execute action (b_executa): its lists read again.
    virtual void Executa() = 0;
    // The key of the screen's work rows in NIMBO_FIN.WORK_RECEBIMENTO.
    virtual double ChaveTrabalho() const = 0;
    // The local company (Q_Local's) and the code of the type of settlement (Edit3).
    virtual double EmpresaLocal() const = 0;
    virtual double TipoBaixa() const = 0;
    virtual bool Devolucao() const = 0;
    virtual void Reativa_Sql() = 0;
    // Inside the settlement's transaction: refuses (message, silent abort) when a work row's title
    // was settled meanwhile.
    virtual void ConfereTitulosAbertos() = 0;

protected:
    ~TRecebimentoTituloTela() = default;
};
