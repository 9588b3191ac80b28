#include "src/receivables/RecebimentoTituloComum.h"

#include "platform/db/Database.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString CondicaoEmpresaFilial(const QString& coluna, double empresa)
{
    const qint64 codigo = qint64(std::llround(empresa));
    return QString::asprintf("(    (%s = %lld)"
                             "  OR (%s IN (SELECT e.codigo_empresa"
                             "                           FROM nimbo_fis.filial e"
                             "                          WHERE e.codigo_empresa_filial = %lld))"
                             ")",
                             qPrintable(coluna), codigo, qPrintable(coluna), codigo);
}

qint64 SomaCentavos(db::TDataSet& dados, const QString& campo)
{
    if (!dados.Active() || dados.IsEmpty()) return 0;
    qint64 centavos = 0;
    const db::TBookmark atual = dados.GetBookmark();
    dados.DisableControls();
    for (dados.First(); !dados.Eof(); dados.Next())
        centavos += std::llround(dados.FieldByName(campo).AsFloat() * 100);
    dados.GotoBookmark(atual);
    dados.EnableControls();
    return centavos;
}

void GravaEmTransacao(const std::function<void()>& grava, const std::function<void()>& desfaz)
{
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    if (!banco.InTransaction()) banco.StartTransaction();
    try {
        grava();
        banco.Commit();
    } catch (...) {
        if (desfaz) desfaz();
        if (banco.InTransaction()) banco.Rollback();
        throw;
    }
}

void DesfazTransacao()
{
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    if (banco.InTransaction()) banco.Rollback();
}

void DescartaRegistros(db::TQuery& dados)
{
    if (!dados.Active()) return;
    if (dados.State() == db::dsEdit || dados.State() == db::dsInsert) dados.Cancel();
    while (!dados.IsEmpty())
        dados.Delete();
    try {
        dados.ApplyUpdates();
    } catch (...) {
        dados.CancelUpdates();
        throw;
    }
    dados.CommitUpdates();
}

std::optional<double> LeContaRecebimento(const TRecebimentoTituloTela& tela, bool empresaLocal,
                                         const QString& numero, vcl::TLabel* conta, vcl::TLabel* banco,
                                         vcl::TLabel* agencia)
{
    QStringList linhas{
        u"select C.sequencial_conta_corrente, C.numero_conta, C.nome, B.codigo_banco, B.nome NOME_BANCO,"_s,
        u"       A.codigo_agencia, A.nome NOME_AGENCIA"_s,
        u"  from nimbo_fin.conta_corrente C, nimbo_fin.agencia A, nimbo_fin.banco B"_s,
        u" where A.sequencial_agencia = C.sequencial_agencia"_s,
        u"   and B.codigo_banco = A.codigo_banco"_s,
        u"   and C.numero_conta = :conta"_s,
        u"   and C.Ativa = 'S'"_s,
        u"   and nimbo_fin.pkg_tipo_baixa.permissao_conta_corrente(:tipo, C.sequencial_conta_corrente) = 1"_s};
    if (empresaLocal)
        linhas << u"   and "_s + CondicaoEmpresaFilial(u"C.codigo_empresa"_s, tela.EmpresaLocal());
    auto q = NovaConsulta(linhas);
    q->ParamByName(u"conta"_s).SetAsString(numero);
    q->ParamByName(u"tipo"_s).SetAsFloat(tela.TipoBaixa());
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    conta->SetCaption(q->FieldByName(u"nome"_s).AsString());
    banco->SetCaption(q->FieldByName(u"codigo_banco"_s).AsString() + u" - "_s +
                      q->FieldByName(u"NOME_BANCO"_s).AsString());
    agencia->SetCaption(q->FieldByName(u"codigo_agencia"_s).AsString() + u" - "_s +
                        q->FieldByName(u"NOME_AGENCIA"_s).AsString());
    return q->Fields(0).AsFloat();
}

QVariant PesquisaContaRecebimento(const TRecebimentoTituloTela& tela, bool empresaLocal, const QString& sql)
{
    F_PesquisaGlobal->Query->SetSQLText(sql);
    if (empresaLocal)
        F_PesquisaGlobal->Query->AddSQL(u"   AND "_s +
                                        CondicaoEmpresaFilial(u"C.codigo_empresa"_s, tela.EmpresaLocal()));
    F_PesquisaGlobal->Query->ParamByName(u"tipo"_s).SetAsFloat(tela.TipoBaixa());
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

void LigaCampos(db::TDataSource* fonte,
                std::initializer_list<std::pair<vcl::TDataAware*, const char*>> ligacoes)
{
    for (const auto& [controle, campo] : ligacoes) {
        controle->SetDataSource(fonte);
        controle->SetDataField(QString::fromLatin1(campo));
    }
}

QString SqlInsereRecebimento(const QString& tabela, const QString& chave)
{
    return u"INSERT INTO NIMBO_FIN."_s + tabela + u" ("_s + chave + uR"(, SEQUENCIAL_TITULO_RECEBER,
  CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2,
  DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2)
VALUES (:)"_s +
           chave + uR"(, :SEQUENCIAL_TITULO_RECEBER, :CONTA_ACRESCIMO1, :CODIGO_TIPO_BAIXA,
  :VALOR_BRUTO, :VALOR_LIQUIDO, :ACRESCIMO1, :ACRESCIMO2, :DESCONTO1, :DESCONTO2, :DATA, :CONTA_ACRESCIMO2,
  :CONTA_DESCONTO1, :CONTA_DESCONTO2))"_s;
}

void PassaValoresRecebimento(const db::TDataSet& trabalho, db::TQuery& insere)
{
    const char* const numeros[] = {"SEQUENCIAL_TITULO_RECEBER",
                                   "CONTA_ACRESCIMO1",
                                   "CODIGO_TIPO_BAIXA",
                                   "VALOR_BRUTO",
                                   "VALOR_LIQUIDO",
                                   "ACRESCIMO1",
                                   "ACRESCIMO2",
                                   "DESCONTO1",
                                   "DESCONTO2",
                                   "CONTA_ACRESCIMO2",
                                   "CONTA_DESCONTO1",
                                   "CONTA_DESCONTO2"};
    for (const char* n : numeros) {
        const db::TField& f = trabalho.FieldByName(QString::fromLatin1(n));
        insere.ParamByName(QString::fromLatin1(n)).SetAsFloat(f.IsNull() ? 0 : f.AsFloat());
    }
    insere.ParamByName(u"DATA"_s).SetAsDateTime(trabalho.FieldByName(u"DATA"_s).AsDateTime());
}
