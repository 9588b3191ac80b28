#include "src/banking/HomologacaoBoleto.h"
#include "src/banking/ConsultaBoleto.h"

#include "platform/db/Fields.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"

using namespace Qt::StringLiterals;
using boleto::consulta;
using boleto::numero;
using boleto::texto;

THomologacaoBoleto HomologacaoBoleto;

namespace {

double ultimaVerificacao_ = 0;

enum Origem
{
    T, // the title row
    F, // the finance parameters
    V, // the sales parameters
    P  // prepared by the producer
};

struct Campo
{
    Origem origem;
    const char* coluna; // P: which of the producer's values
    const char* rotulo;
};

// The key of version 1, in its order. The producer's agency data stands at 46 as one piece that
// already holds six fields.
constexpr Campo kCampos[] = {
    {T, "NUMERO_DOCUMENTO_BOLETO", "Número Documento"},
    {T, "IMPRESSAO_VENCIMENTO_FAT", "Impressão Vencimento"},
    {T, "COMPLEMENTO_CEDENTE", "Complemento Cedente"},
    {T, "VALOR_MINIMO_BOLETO", "Valor Mínimo Boleto"},
    {T, "NAO_EMITE_BOLETO_FATURAMENTO", "Não Imprimir/Enviar Boleto no Faturamento"},
    {T, "TAXA_ADICIONAL", "Taxa Adicional"},
    {T, "PERCENTUAL_MORA_DIARIA", "Mora Diária"},
    {T, "LOCAL_PAGAMENTO", "Local Pagamento"},
    {T, "CARTEIRA", "Carteira"},
    {T, "CARTEIRA_IMPRESSAO", "Carteira Boleto"},
    {T, "ESPECIE_BOLETO", "Espécie Boleto"},
    {T, "NOME_CEDENTE", "Nome Cedente"},
    {T, "IMPRIME_ENDERECO_CEDENTE", "Imprime Endereço Cedente"},
    {T, "ENDERECO_CEDENTE", "Endereço Cedente"},
    {T, "IMPRIME_SACADOR_AVALISTA", "Imprime Sacador Avalista"},
    {T, "USO_BANCO_COBRANCA", "Uso Banco"},
    {T, "IMPRIME_DIGITO_VERIFICADOR", "Imprime Dígito Verificador"},
    {T, "NOSSO_NUMERO_REGRA_PADRAO", "Seguir Regra Padrão para o Nosso Número"},
    {T, "ACEITE_COBRANCA", "Aceite"},
    {T, "CODIGO_CEDENTE_FORMATADO", "Código Cedente Formatado"},
    {T, "CODIGO_CEDENTE", "Código Cedente"},
    {T, "DIGITO_CEDENTE", "Dígito Cedente"},
    {T, "CODIGO_EMPRESA_BANCO", "Código Empresa Banco"},
    {T, "IDENTIFICACAO_EMPRESA_COBRANCA", "Identificação Empresa"},
    {T, "SEQ_CONTA_CORRENTE_DEFAULT", "Sequencial Conta Corrente Default"},
    {T, "CONTA_CORRENTE_DEFAULT", "Conta Corrente Default"},
    {T, "DIGITO_CONTA_CORRENTE_DEFAULT", "Dígito Conta Corrente Default"},
    {T, "TIPO_CONTA", "Tipo Conta"},
    {T, "MULTA", "Multa"},
    {T, "TIPO_IDENTIFICADOR_BOLETO", "Tipo Identificador Boleto"},
    {T, "COBRANCA_REGISTRADA", "Cobrança Registrada"},
    {T, "TIPO_COBRANCA_CARTEIRA", "Tipo Cobrança"},
    {T, "CIP", "CIP"},
    {T, "BOLETO_RESPONSABILIDADE", "Responsabilidade Boleto"},
    {T, "DIAS_PROTESTO", "Dias Protesto"},
    {T, "CODIGO_CONVENIO_PAGAMENTO", "Convênio Pagamento"},
    {T, "LINHA_DIGITAVEL_RECIB_PAGADOR", "Imprime Linha Digitável no Recibo do Pagador"},
    {T, "OPERACAO_DAYCOVAL", "Operação DAYCOVAL"},
    {T, "CODIGO_CEDENTE_DAYCOVAL", "Código Cedente DAYCOVAL"},
    {T, "DIGITO_CEDENTE_DAYCOVAL", "Dígito Cedente DAYCOVAL"},
    {T, "NOME_BENEFICIARIO", "Nome Beneficiário"},
    {F, "IMPRIME_COMPROVANTE_ENTREGA", "Imprime Comprovante Entrega"},
    {P, "OBSERVACAO", "Observação"},
    {P, "POSTO_AGENCIA", "Posto Agência"},
    {T, "SEQ_CONTA_CORRESPONDENTE", "Conta Correspondente"},
    {T, "BANCO_CORRESPONDENTE", "Banco Correspondente"},
    {P, "AGENCIA", "Agencia Default"},
    {P, nullptr, "Dígito Agência Default"},
    {P, nullptr, "Agência Correspondente"},
    {P, nullptr, "Dígito Agência Correspondente"},
    {P, nullptr, "Conta Correspondente"},
    {P, nullptr, "Dígito Conta Correspondente"},
    {V, "DESCONTO_ABATIMENTO_BOLETO", "Desconto Abatimento Boleto"},
    {T, "NOSSO_NUMERO_INI", "Início Faixa"},
    {T, "NOSSO_NUMERO_FIM", "Fim Faixa"},
    {T, "PREFIXO_BOLETO", "Prefixo/Código Convenio"},
    {T, "QUANTIDADE_RESTA_MSG", "Quantidade para Aviso"},
    {T, "FLAG_MENSAGEM", "Exibir Aviso de Término da Faixa"},
};
static_assert(std::size(kCampos) == 58);

QString textoCampo(const db::TDataSet& d, const char* coluna)
{
    if (d.IsEmpty()) return QString();
    const db::TField* f = d.FindField(QString::fromLatin1(coluna));
    return f ? f->AsString() : QString();
}

void gravaDivergencia(double verificacao, const QString& campo, const QString& antigo, const QString& novo)
{
    auto q = consulta(uR"(INSERT /*PRG# 9070*/ INTO nimbo_fin.divergencia_homologacao_boleto
       (id_verificacao, sequencial_conta_corrente, id_especie_cobranca, sequencial_titulo_receber,
        campo_alterado, valor_antigo, valor_novo, usuario, data_verificacao)
VALUES (:ID_VERIFICACAO, :SEQUENCIAL_CONTA_CORRENTE, :ID_ESPECIE_COBRANCA, :SEQUENCIAL_TITULO_RECEBER,
        :CAMPO_ALTERADO, :VALOR_ANTIGO, :VALOR_NOVO, USER, SYSDATE))"_s);
    numero(*q, u"ID_VERIFICACAO"_s, verificacao);
    numero(*q, u"SEQUENCIAL_CONTA_CORRENTE"_s, HomologacaoBoleto.sequencial_conta_corrente);
    numero(*q, u"ID_ESPECIE_COBRANCA"_s, HomologacaoBoleto.Id_especie_cobranca);
    numero(*q, u"SEQUENCIAL_TITULO_RECEBER"_s, HomologacaoBoleto.Sequencial_titulo_receber);
    texto(*q, u"CAMPO_ALTERADO"_s, campo);
    texto(*q, u"VALOR_ANTIGO"_s, antigo);
    texto(*q, u"VALOR_NOVO"_s, novo);
    q->ExecSQL();
}

void gravaChave(const QString& chave)
{
    const QDateTime agora = DataHoraServidor();
    bool ok = false;
    int versao = HomologacaoBoleto.Versao_chave_boleto.toInt(&ok);
    if (!ok) versao = 1;
    const bool semSituacao =
        HomologacaoBoleto.Homologado.isNull() || HomologacaoBoleto.Homologado.toString().trimmed().isEmpty();
    auto q = consulta(uR"(UPDATE /*PRG# 9070*/ nimbo_fin.homologacao_boleto
   SET chave_boleto = :CHAVE_BOLETO,
       data_chave_boleto = :DATA_CHAVE_BOLETO,
       usuario_chave_boleto = USER,
       versao_chave_boleto = :VERSAO_CHAVE_BOLETO,
       homologado = CASE WHEN :SEM_SITUACAO = 1 THEN 0 ELSE homologado END
 WHERE id_homologacao_boleto = :ID_HOMOLOGACAO_BOLETO)"_s);
    texto(*q, u"CHAVE_BOLETO"_s, chave);
    q->ParamByName(u"DATA_CHAVE_BOLETO"_s).SetDataType(db::ftDateTime);
    q->ParamByName(u"DATA_CHAVE_BOLETO"_s).SetAsDateTime(agora);
    numero(*q, u"VERSAO_CHAVE_BOLETO"_s, versao);
    numero(*q, u"SEM_SITUACAO"_s, semSituacao ? 1 : 0);
    numero(*q, u"ID_HOMOLOGACAO_BOLETO"_s, HomologacaoBoleto.Id_homologacao_boleto);
    q->ExecSQL();

    auto h = consulta(uR"(INSERT /*PRG# 9070*/ INTO nimbo_fin.historico_homologacao
       (id_historico_homologacao, sequencial_conta_corrente, id_especie_cobranca, tipo,
        sequencial_titulo_receber, usuario, data)
VALUES (nimbo_fin.sq_historico_homologacao.NEXTVAL, :SEQUENCIAL_CONTA_CORRENTE, :ID_ESPECIE_COBRANCA, 'B',
        :SEQUENCIAL_TITULO_RECEBER, USER, :DATA))"_s);
    numero(*h, u"SEQUENCIAL_CONTA_CORRENTE"_s, HomologacaoBoleto.sequencial_conta_corrente);
    numero(*h, u"ID_ESPECIE_COBRANCA"_s, HomologacaoBoleto.Id_especie_cobranca);
    numero(*h, u"SEQUENCIAL_TITULO_RECEBER"_s, HomologacaoBoleto.Sequencial_titulo_receber);
    h->ParamByName(u"DATA"_s).SetDataType(db::ftDateTime);
    h->ParamByName(u"DATA"_s).SetAsDateTime(agora);
    h->ExecSQL();
}

void comparaChave(double verificacao, const QString& chaveAtual)
{
    const QString guardada = HomologacaoBoleto.Chave_boleto.isEmpty()
                                 ? QString()
                                 : CodificaTexto(u"D"_s, HomologacaoBoleto.Chave_boleto, QString());
    const QStringList antigas = SeparaTexto(guardada, u"|"_s);
    const QStringList novas = SeparaTexto(chaveAtual, u"|"_s);
    if (HomologacaoBoleto.Versao_chave_boleto != u"1"_s) return;
    if (antigas.size() != novas.size()) {
        gravaDivergencia(verificacao, u"ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE"_s,
                         QString::number(antigas.size() - 1), QString::number(novas.size() - 1));
        vcl::MessageDlgCaption(
            u".:: Erro ::."_s,
            u"Houve Alteração na quantidade de registro que compõem a chave de homologação!"_s,
            vcl::mtWarning, {vcl::mbOK});
        return;
    }
    const QStringList& rotulos = RotulosChaveHomologacao();
    for (int i = 0; i < rotulos.size() && i < novas.size(); ++i)
        if (antigas[i] != novas[i]) gravaDivergencia(verificacao, rotulos[i], antigas[i], novas[i]);
}

void verifica(TF_eDocImpressaoBoleto& p, double verificacao)
{
    const db::TQuery& t = *p.Q_Impressao_Boleto_Laser;
    const QVariant correspondente = t.FieldByName(u"SEQ_CONTA_CORRESPONDENTE"_s).Value();
    const QVariant conta =
        correspondente.isNull() ? t.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value() : correspondente;
    const QVariant especie = t.FieldByName(u"ID_ESPECIE_COBRANCA"_s).Value();

    auto q = consulta(uR"(SELECT /*PRG# 9070*/ id_homologacao_boleto, homologado, chave_boleto,
       data_chave_boleto, usuario_chave_boleto, versao_chave_boleto, id_especie_cobranca,
       sequencial_conta_corrente
  FROM nimbo_fin.homologacao_boleto
 WHERE id_especie_cobranca = :ID_ESPECIE_COBRANCA
   AND sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE)"_s);
    numero(*q, u"ID_ESPECIE_COBRANCA"_s, especie);
    numero(*q, u"SEQUENCIAL_CONTA_CORRENTE"_s, conta);
    q->Open();
    if (q->IsEmpty()) return;
    THomologacaoBoleto& h = HomologacaoBoleto;
    h.Id_homologacao_boleto = q->FieldByName(u"ID_HOMOLOGACAO_BOLETO"_s).AsFloat();
    if (h.Id_homologacao_boleto == 0) return;
    h.Homologado = q->FieldByName(u"HOMOLOGADO"_s).IsNull()
                       ? QVariant()
                       : QVariant(q->FieldByName(u"HOMOLOGADO"_s).AsString());
    h.Chave_boleto = q->FieldByName(u"CHAVE_BOLETO"_s).AsString();
    h.Data_chave_boleto = q->FieldByName(u"DATA_CHAVE_BOLETO"_s).AsString();
    h.Usuario_chave_boleto = q->FieldByName(u"USUARIO_CHAVE_BOLETO"_s).AsString();
    h.Versao_chave_boleto = q->FieldByName(u"VERSAO_CHAVE_BOLETO"_s).AsString();
    h.Id_especie_cobranca = q->FieldByName(u"ID_ESPECIE_COBRANCA"_s).AsFloat();
    h.sequencial_conta_corrente = q->FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).AsFloat();
    h.Sequencial_titulo_receber = t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat();

    if (h.Versao_chave_boleto.isEmpty() || h.Versao_chave_boleto == u"0"_s) h.Versao_chave_boleto = u"1"_s;
    QString chave;
    if (h.Versao_chave_boleto == u"1"_s)
        chave = gerarChaveHomologacao(t, *p.Q_ParametrosFinanceiro, *p.Q_Parametros, p.V_ObservacaoBoleto,
                                      p.V_PostoAgencia, p.V_DadosAgenciaBoleto);

    const QString situacao = h.Homologado.toString();
    if (situacao.isEmpty() || situacao == u"0"_s) {
        gravaChave(chave.isEmpty() ? QString() : CodificaTexto(u"E"_s, chave, QString()));
        vcl::MessageDlgCaption(u".:: Advertência ::."_s, u"ATENÇÃO! Conta Corrente em Homologação!"_s,
                               vcl::mtWarning, {vcl::mbOK});
    } else {
        comparaChave(verificacao, chave);
    }
}

} // namespace

const QStringList& RotulosChaveHomologacao()
{
    static const QStringList r = [] {
        QStringList l;
        for (const Campo& c : kCampos)
            l << QString::fromUtf8(c.rotulo);
        return l;
    }();
    return r;
}

QString gerarChaveHomologacao(const db::TDataSet& titulo, const db::TDataSet& parametrosFinanceiro,
                              const db::TDataSet& parametros, const QString& observacao,
                              const QString& postoAgencia, const QString& dadosAgencia)
{
    QStringList pecas;
    for (const Campo& c : kCampos) {
        switch (c.origem) {
        case T:
            pecas << textoCampo(titulo, c.coluna);
            break;
        case F:
            pecas << textoCampo(parametrosFinanceiro, c.coluna);
            break;
        case V:
            pecas << textoCampo(parametros, c.coluna);
            break;
        case P:
            if (!c.coluna) break; // the rest of the agency data, which holds its own separators
            if (qstrcmp(c.coluna, "OBSERVACAO") == 0)
                pecas << observacao;
            else if (qstrcmp(c.coluna, "POSTO_AGENCIA") == 0)
                pecas << postoAgencia;
            else
                pecas << dadosAgencia;
            break;
        }
    }
    return pecas.join(u'|');
}

void verificarHomologacaoBoleto(TF_eDocImpressaoBoleto& p)
{
    HomologacaoBoleto.Limpa();
    if (p.Q_Impressao_Boleto_Laser->IsEmpty()) return;
    const double anterior = p.IdVerificacaoHomologacao;
    const double verificacao = ProximaSequencia(u"NIMBO_FIN.SQ_VERIFICACAO_HOMOLOGACAO"_s);
    p.IdVerificacaoHomologacao = verificacao;
    ultimaVerificacao_ = verificacao;
    try {
        // this producer's previous findings, and what a session that ended left a day ago
        auto d = consulta(uR"(DELETE /*PRG# 9070*/ FROM nimbo_fin.divergencia_homologacao_boleto
 WHERE id_verificacao = :ANTERIOR
    OR data_verificacao < SYSDATE - 1)"_s);
        numero(*d, u"ANTERIOR"_s, anterior);
        d->ExecSQL();
        verifica(p, verificacao);
    } catch (...) {
        HomologacaoBoleto.Limpa();
        throw;
    }
    HomologacaoBoleto.Limpa();
}

double UltimaVerificacaoHomologacao()
{
    return ultimaVerificacao_;
}

bool existeDivergenciaHomologacao(double idVerificacao)
{
    if (idVerificacao == 0) idVerificacao = ultimaVerificacao_;
    auto q = consulta(uR"(SELECT /*PRG# 9070*/ COUNT(*) QUANTIDADE
  FROM nimbo_fin.divergencia_homologacao_boleto
 WHERE id_verificacao = :ID_VERIFICACAO)"_s);
    numero(*q, u"ID_VERIFICACAO"_s, idVerificacao);
    q->Open();
    return q->FieldByName(u"QUANTIDADE"_s).AsFloat() > 0;
}
