// The checks of a payable's cost line before it is posted: the user's rights over the commitment (or,
// under the unified chart of accounts, the ledger account) and the cost object, the commitment and
// object belonging together, the commitment's group, the shortest term the commitment asks of the
// payable, and under the unified chart the account's own rules for the cost object and the finance
// module.

#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// The ledger account whose number is the commitment, of the company or of a company it is a branch of.
const QString kContaDoEmpenho = uR"(C.CONTA = :CODIGO_EMPENHO
   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"_s;

[[noreturn]] void Recusa(const QString& mensagem, TMsgDlgType tipo)
{
    MessageDlg(mensagem, tipo, {mbOK});
    Abort();
}

// The line's commitment and cost object, and the payable's company they are checked for.
struct Destino
{
    double empresa = 0;
    double empenho = 0;
    QVariant objeto; // null without a cost object

    bool temObjeto() const { return !objeto.isNull(); }
};

double Conta(const QString& sql, const Destino& d, bool comObjeto)
{
    std::unique_ptr<db::TQuery> q = NovaConsulta({sql});
    if (sql.contains(u":CODIGO_EMPRESA"_s)) q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(d.empresa);
    q->ParamByName(u"CODIGO_EMPENHO"_s).SetAsFloat(d.empenho);
    if (comObjeto) q->ParamByName(u"CODIGO_OBJETO_CUSTO"_s).SetAsFloat(d.objeto.toDouble());
    q->Open();
    return q->Fields(0).AsFloat();
}

// How many of the user's cost objects (only active ones when `ativos`; only the line's when it names
// one) the commitment may be charged to: under the separate chart the company's commitment links of
// the object, under the unified chart the objects linked to the commitment's ledger account.
double ObjetosDoUsuario(const Destino& d, bool unificado, bool ativos, bool doObjeto)
{
    QString sql = uR"(SELECT /*PRG #4044*/ COUNT(*)
  FROM NIMBO_GER.OBJETO_CUSTO O, NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO OCF, NIMBO_RH.FUNCIONARIO FU)"_s;
    sql += unificado ? u", NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, NIMBO_FIS.CONTA_CONTABIL C"_s
                     : u", NIMBO_GER.EMPENHO_CONTA EC"_s;
    sql += uR"(
 WHERE OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
   AND FU.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO
   AND FU.USERNAME = USER)"_s;
    if (unificado)
        sql += uR"(
   AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
   AND C.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL
   AND )"_s + kContaDoEmpenho;
    else
        sql += uR"(
   AND EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
   AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND EC.CODIGO_EMPENHO = :CODIGO_EMPENHO)"_s;
    if (ativos) sql += u"\n   AND O.ATIVO = 1"_s;
    if (doObjeto) sql += u"\n   AND O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO"_s;
    return Conta(sql, d, doObjeto);
}

// The commitment and the cost object go together: the company's active financial commitment linked
// to the object (separate chart), or the object linked to the commitment's ledger account (unified).
bool EmpenhoDoObjeto(const Destino& d, bool unificado)
{
    if (!d.temObjeto()) return false;
    if (unificado)
        return Conta(uR"(SELECT /*PRG #4044*/ COUNT(*)
  FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, NIMBO_FIS.CONTA_CONTABIL C
 WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
   AND CO.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO
   AND )"_s + kContaDoEmpenho,
                     d, true) > 0;
    return Conta(uR"(SELECT /*PRG #4044*/ COUNT(*) FROM NIMBO_GER.EMPENHO_CONTA EC, NIMBO_GER.EMPENHO E
 WHERE EC.CODIGO_EMPENHO = :CODIGO_EMPENHO
   AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND EC.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO
   AND E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1)"_s,
                 d, true) > 0;
}

} // namespace

void TF_Titulo_Pagar_Detalhe::ValidaDestinoDaLinha(db::TDataSet& linha)
{
    db::TField& objeto = linha.FieldByName(u"CODIGO_OBJETO_CUSTO"_s);
    auto destino = [&] {
        return Destino{Campo(u"CODIGO_EMPRESA"_s).AsFloat(), linha.FieldByName(u"CODIGO_EMPENHO"_s).AsFloat(),
                       objeto.IsNull() ? QVariant() : QVariant(objeto.AsFloat())};
    };
    const Destino d = destino();
    const bool unificado = plano_contas_unificado == 1;
    TF_Titulo_Pagar_Detalhe_Custo* custo = F_Titulo_Pagar_Detalhe_Custo;

    // the cost objects of the commitment's ledger account, which the unified chart's checks ask for
    int objetosDaConta = 0;
    if (unificado && custo) {
        db::TQuery& conta = *custo->Q_ContaContabil;
        ReabreConsulta(conta, {{u"CODIGO_EMPENHO"_s, d.empenho}, {u"CODIGO_EMPRESA"_s, d.empresa}});
        if (!conta.IsEmpty()) objetosDaConta = int(conta.FieldByName(u"POSSUI_OBJETO_CUSTO"_s).AsInteger());
    }
    const bool variosObjetos = objetosDaConta > 1;

    if (BuscaConfiguracao(u"CALCULO_FATURAMENTO"_s).toString() != u"METODO_C"_s) {
        if (unificado) {
            if (variosObjetos && ObjetosDoUsuario(d, true, true, false) == 0)
                Recusa(u"Conta Contábil Inexistente ou não permitida para o usuário!"_s, mtWarning);
        } else if (ObjetosDoUsuario(d, false, false, false) == 0) {
            Recusa(u"Empenho Inexistente ou não permitido para o usuário!"_s, mtWarning);
        }
        if (d.temObjeto() && ObjetosDoUsuario(d, unificado, true, true) == 0) {
            if (!unificado) Recusa(u"Objeto Custo Inexistente ou não permitido para o usuário!"_s, mtWarning);
            if (variosObjetos)
                Recusa(
                    u"Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique no Plano de Contas Unificado, aba Objeto Custo!"_s,
                    mtWarning);
        }
    }

    if (!EmpenhoDoObjeto(d, unificado)) {
        if (!unificado)
            Recusa(u"Empenho não cadastrado ou não permitido para o objeto de custo!"_s, mtWarning);
        if (variosObjetos)
            Recusa(u"Conta Contábil não cadastrada ou não permitida para o objeto de custo!"_s, mtWarning);
    }

    if (d.temObjeto() && ObjetosDoUsuario(d, unificado, unificado, true) == 0 &&
        (!unificado || variosObjetos))
        Recusa(u"Objeto Custo não cadastrado ou não permitido para o usuário!"_s, mtWarning);

    if (Conta(uR"(SELECT /*PRG #4044*/ COUNT(*) FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G
 WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO
   AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
   AND G.TIPO IN ('D', 'I'))"_s,
              d, false) == 0)
        Recusa(u"O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"_s,
               mtError);

    VerificaPrazoDoEmpenho(d.empenho);

    if (!custo || custo->plano_contas_unificado != 1) return;
    // the dialog checks the account of this payable's company, on this payable's lines
    if (!custo->MainTable) custo->MainTable = Q_Custo_Titulo_Pagar;
    custo->Titulo.codigo_empresa = d.empresa;
    custo->verifica_conta_contabil(d.empenho);
    const db::TQuery& conta = *custo->Q_ContaContabil;
    const bool achou = conta.Active() && !conta.IsEmpty();
    const Destino depois = destino();
    if (achou && conta.FieldByName(u"POSSUI_OBJETO_CUSTO"_s).AsInteger() >= 1) {
        const bool ligado = depois.temObjeto() && Conta(uR"(SELECT /*PRG #4044*/ COUNT(*)
  FROM NIMBO_GER.OBJETO_CUSTO O, NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
 WHERE O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO
   AND O.ATIVO = 1
   AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
   AND CO.CODIGO_CONTA_CONTABIL = (SELECT MIN(C.CODIGO_CONTA_CONTABIL) FROM NIMBO_FIS.CONTA_CONTABIL C
                                    WHERE )"_s + kContaDoEmpenho +
                                                            u")"_s,
                                                        depois, true) > 0;
        if (!ligado)
            Recusa(u"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "_s,
                   mtError);
    }
    if (!achou || conta.FieldByName(u"POSSUI_CENTRO_CUSTO"_s).AsInteger() == 0) {
        objeto.Clear();
        linha.FieldByName(u"DESCRICAO_OBJETO_CUSTO"_s).Clear();
    }
    if (linha.FieldByName(u"CODIGO_EMPENHO"_s).IsNull()) return;
    if (Conta(uR"(SELECT /*PRG #4044*/ COUNT(*)
  FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G, NIMBO_FIS.CONTA_CONTABIL C
 WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
   AND G.TIPO IN ('D', 'I')
   AND NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0
   AND )"_s + kContaDoEmpenho,
              depois, false) == 0)
        Recusa(
            u"Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "_s,
            mtError);
}

void TF_Titulo_Pagar_Detalhe::VerificaPrazoDoEmpenho(double empenho)
{
    if (Campo(u"DATA_EMISSAO"_s).IsNull() || Campo(u"DATA_VENCIMENTO"_s).IsNull()) return;
    int minimo = BuscaCampo(u"NIMBO_FIN.PARAMETROS"_s, u"NVL(DIAS_MINIMO_VENCIMENTO, 0)"_s,
                            u"CODIGO_EMPRESA"_s, QString(), Campo(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat())
                     .toInt();
    std::unique_ptr<db::TQuery> q = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG #4044*/ NVL(MIN(PE.DIAS_MINIMO_VENCIMENTO), -1) DIAS,
       TRUNC(:DATA_VENCIMENTO) - TRUNC(:DATA_EMISSAO) PRAZO
  FROM NIMBO_FIN.PARAMETROS P, NIMBO_FIN.PARAMETROS_EMPENHO PE
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND PE.ID_PARAMETRO = P.ID_PARAMETRO
   AND PE.CODIGO_EMPENHO = :CODIGO_EMPENHO)")});
    q->ParamByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(Campo(u"DATA_VENCIMENTO"_s).AsDateTime());
    q->ParamByName(u"DATA_EMISSAO"_s).SetAsDateTime(Campo(u"DATA_EMISSAO"_s).AsDateTime());
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Campo(u"CODIGO_EMPRESA"_s).AsFloat());
    q->ParamByName(u"CODIGO_EMPENHO"_s).SetAsFloat(empenho);
    q->Open();
    const int doEmpenho = int(q->FieldByName(u"DIAS"_s).AsInteger());
    if (doEmpenho >= 0) minimo = doEmpenho;
    if (minimo <= 0 || q->FieldByName(u"PRAZO"_s).AsFloat() >= minimo) return;
    // a due date released for this payable stands, however short
    if (LiberacaoVencimento(Campo(u"CODIGO_EMPRESA"_s).AsFloat(), Campo(u"CODIGO_FORNECEDOR"_s).AsFloat(),
                            Campo(u"NUMERO_TITULO"_s).AsString(), UsuarioBanco().trimmed().toUpper(),
                            Campo(u"DATA_VENCIMENTO"_s).AsDateTime()) != 0)
        return;
    Recusa(u"O prazo de vencimento deve ser maior que "_s + QString::number(minimo) + u" dias!"_s,
           mtInformation);
}
