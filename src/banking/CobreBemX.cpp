// The outside slip component's road of the local slip producer: the current title handed to the
// component "CobreBemX.ContaCorrente", which lays it out and prints it itself.

#include "platform/com/Automation.h"
#include "platform/db/Clock.h"
#include "platform/db/Fields.h"
#include "platform/vcl/Edits.h"
#include "src/banking/ObservacaoBoleto.h"
#include "src/banking/ServidorCobreBemX.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/data/FuncoesArquivos.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/Implantacao.h"

using namespace Qt::StringLiterals;

namespace {

void defineNumero(db::TQuery& q, const QString& nome, const QVariant& valor)
{
    q.ParamByName(nome).SetDataType(db::ftFloat);
    q.ParamByName(nome).SetValue(valor);
}

// The component maker's web address, under which its bar-code images and its banner lie.
QString enderecoFabricante()
{
    QString e = implantacao::ajuste("FV_COBREBEMX_ENDERECO", "CobreBemXEndereco");
    while (e.endsWith(u'/'))
        e.chop(1);
    return e;
}

} // namespace

void TF_eDocImpressaoBoleto::ImprimirBoletoCobreBemX(const QString& nossoNumero)
{
    const db::TQuery& t = *Q_Impressao_Boleto_Laser;
    RegistraServidorCobreBemX();
    CobreBemX = com::CreateOleObject(kProgIdCobreBemX);
    com::TAutomationObject& c = *CobreBemX;

    if (Q_ParametrosFinanceiro->IsEmpty() ||
        Q_ParametrosFinanceiro->FieldByName(u"CAMINHO_IMAGENS_COBREBEMX"_s).IsNull()) {
        if (ImpressaoBoletoPelaTelaTituloReceber)
            throw vcl::Exception(u"É necessário informar o caminho das imagens nos Parâmetros Financeiro!"_s);
        Recusa(u"É necessário informar o caminho das imagens nos Parâmetros Financeiro! "_s);
    }

    Q_AgenciaBoleto->Close();
    defineNumero(*Q_AgenciaBoleto, u"SEQUENCIAL_CONTA_CORRENTE"_s,
                 t.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value());
    defineNumero(*Q_AgenciaBoleto, u"SEQ_CONTA_CORRESPONDENTE"_s,
                 t.FieldByName(u"SEQ_CONTA_CORRESPONDENTE"_s).Value());
    Q_AgenciaBoleto->Open();
    QString agencia = Q_AgenciaBoleto->FieldByName(u"CODIGO_AGENCIA_DEFAULT"_s).AsString();
    const QString digitoAgencia = Q_AgenciaBoleto->FieldByName(u"DIGITO_AGENCIA_DEFAULT"_s).AsString();
    if (!digitoAgencia.trimmed().isEmpty()) agencia += u"-"_s + digitoAgencia;
    Q_AgenciaBoleto->Close();

    // the stand-in knows no licence of its own: the account's bank is handed to it
    c.Set(u"CodigoBanco"_s, t.FieldByName(u"CODIGO_BANCO"_s).AsString());
    c.Set(u"CodigoAgencia"_s, agencia);
    c.Set(u"NumeroContaCorrente"_s, t.FieldByName(u"CONTA_CORRENTE_DEFAULT"_s).AsString() + u"-"_s +
                                        t.FieldByName(u"DIGITO_CONTA_CORRENTE_DEFAULT"_s).AsString());
    c.Set(u"CodigoCedente"_s, t.FieldByName(u"CODIGO_CEDENTE_FORMATADO"_s).AsString().trimmed());
    c.Set(u"InicioNossoNumero"_s, u"1"_s);
    c.Set(u"FimNossoNumero"_s, u"4"_s);
    c.Set(u"ProximoNossoNumero"_s, u"2"_s);

    com::TAutomationObject& email = c.Objeto(u"PadroesBoleto"_s).Objeto(u"PadroesBoletoEmail"_s);
    com::TAutomationObject& smtp = email.Objeto(u"SMTP"_s);
    const QString credencial = implantacao::ajuste("FV_COBREBEMX_SMTP", "CobreBemXSmtp");
    smtp.Set(u"Servidor"_s, u"localhost"_s);
    smtp.Set(u"Porta"_s, 25);
    smtp.Set(u"Usuario"_s, credencial);
    smtp.Set(u"Senha"_s, credencial);
    const QString fabricante = enderecoFabricante();
    email.Set(u"URLImagensCodigoBarras"_s, fabricante.isEmpty() ? QString() : fabricante + u"/imagenscbe/"_s);
    email.Set(u"URLLogotipo"_s, fabricante.isEmpty() ? QString() : fabricante + u"/banners/BannerCBE.gif"_s);
    com::TAutomationObject& padroesEmail = email.Objeto(u"PadroesEmail"_s);
    padroesEmail.Set(u"Assunto"_s, u"Boleto de Cobrança"_s);
    padroesEmail.Objeto(u"EmailFrom"_s).Set(u"Endereco"_s, t.FieldByName(u"EMAIL_FINANCEIRO"_s).AsString());
    padroesEmail.Objeto(u"EmailFrom"_s).Set(u"Nome"_s, t.FieldByName(u"NOME_EMPRESA"_s).AsString());
    padroesEmail.Set(u"FormaEnvio"_s, 0);

    CaminhoExe = Q_ParametrosFinanceiro->FieldByName(u"CAMINHO_IMAGENS_COBREBEMX"_s).AsString();
    if (!CaminhoExe.endsWith(u'\\')) CaminhoExe += u'\\';
    com::TAutomationObject& impresso = c.Objeto(u"PadroesBoleto"_s).Objeto(u"PadroesBoletoImpresso"_s);
    impresso.Set(u"CaminhoImagensCodigoBarras"_s, CaminhoExe);
    impresso.Set(u"ArquivoLogotipo"_s, CaminhoExe + u"BannerCBX.gif"_s);
    impresso.Set(u"MargemSuperior"_s, 3);

    com::TAutomationCollection& documentos = c.Colecao(u"DocumentosCobranca"_s);
    documentos.Clear();
    {
        auto q = NovaConsulta(QStringList{u"SELECT B.HTML_BOLETO_COBREBEMX"_s, u"  FROM NIMBO_FIN.BANCO B"_s,
                                          u" WHERE B.CODIGO_BANCO = :CODIGO_BANCO"_s,
                                          u"   AND B.HTML_BOLETO_COBREBEMX IS NOT NULL"_s});
        defineNumero(*q, u"CODIGO_BANCO"_s, t.FieldByName(u"CODIGO_BANCO"_s).Value());
        q->Open();
        if (!q->IsEmpty()) {
            impresso.Set(u"LayoutBoleto"_s, u"PadraoReciboPersonalizado"_s);
            impresso.Set(u"HTMLReciboPersonalizado"_s, q->Fields(0).AsString());
        } else {
            impresso.Set(u"LayoutBoleto"_s, u"CarnetReciboTopo"_s);
        }
    }

    com::TAutomationObject& d = documentos.Add();
    const QString hoje = db::Now().date().toString(u"dd/MM/yyyy"_s);
    d.Set(u"NumeroDocumento"_s, NomeArquivoValido(t.FieldByName(u"NUMERO_DOCUMENTO"_s).AsString()));
    d.Set(u"NomeSacado"_s, t.FieldByName(u"NOME_CLIENTE"_s).AsString());
    if (t.FieldByName(u"TIPO_INSCRICAO"_s).AsString() != u"F"_s)
        d.Set(u"CNPJSacado"_s, t.FieldByName(u"CNPJ_CLIENTE"_s).AsString());
    else
        d.Set(u"CPFSacado"_s, t.FieldByName(u"CNPJ_CLIENTE"_s).AsString());
    d.Set(u"EnderecoSacado"_s, t.FieldByName(u"ENDERECO"_s).AsString());
    d.Set(u"BairroSacado"_s, t.FieldByName(u"BAIRRO"_s).AsString());
    d.Set(u"CidadeSacado"_s, t.FieldByName(u"CIDADE"_s).AsString());
    d.Set(u"EstadoSacado"_s, t.FieldByName(u"UF"_s).AsString());
    d.Set(u"CepSacado"_s, t.FieldByName(u"CEP"_s).AsString());
    d.Set(u"DataDocumento"_s, hoje);
    if (!t.FieldByName(u"DATA_VENCIMENTO"_s).IsNull())
        d.Set(u"DataVencimento"_s,
              t.FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime().toString(u"dd/MM/yyyy"_s));
    d.Set(u"DataProcessamento"_s, hoje);
    d.Set(u"ValorDocumento"_s, t.FieldByName(u"VALOR"_s).AsFloat());

    // the configured percentage prevails: the rate is set once, not cleared afterwards
    if (Calculo_Mora_ == u"METODO_C"_s)
        d.Set(u"PercentualJurosDiaAtraso"_s, t.FieldByName(u"MORA_DIARIA"_s).AsFloat());
    else
        d.Set(u"ValorJurosDiaAtraso"_s, t.FieldByName(u"MORA_DIARIA"_s).AsFloat());
    if (Calculo_Multa_ == u"METODO_A"_s)
        d.Set(u"PercentualMultaAtraso"_s, t.FieldByName(u"MULTA"_s).AsFloat());
    else
        d.Set(u"valorMultaAtraso"_s, t.FieldByName(u"MULTA"_s).AsFloat());

    // the observation of the correspondent bank, when the title has one
    Q_Observacao_Banco->Close();
    const bool temCorrespondente = !t.FieldByName(u"BANCO_CORRESPONDENTE"_s).IsNull();
    defineNumero(*Q_Observacao_Banco, u"BANCO"_s,
                 temCorrespondente ? t.FieldByName(u"BANCO_CORRESPONDENTE"_s).Value()
                                   : t.FieldByName(u"CODIGO_BANCO"_s).Value());
    defineNumero(*Q_Observacao_Banco, u"SEQUENCIAL_CONTA_CORRENTE"_s,
                 t.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value());
    Q_Observacao_Banco->Open();
    const bool semObservacao =
        Q_Observacao_Banco->IsEmpty() || Q_Observacao_Banco->FieldByName(u"OBSERVACAO_BOLETO"_s).IsNull();
    const QString observacao =
        semObservacao ? QString() : Q_Observacao_Banco->FieldByName(u"OBSERVACAO_BOLETO"_s).AsString();
    const int padraoVariaveis =
        semObservacao ? 0 : Q_Observacao_Banco->FieldByName(u"GERAR_OBS_PADRAO_VARIAVEIS"_s).AsInteger();
    Q_Observacao_Banco->Close();

    const bool descontaAbatimento =
        !Q_Parametros->IsEmpty() &&
        Q_Parametros->FieldByName(u"DESCONTO_ABATIMENTO_BOLETO"_s).AsFloat() == 1 &&
        !observacao.contains(u"<valor abatimento>"_s);
    d.Set(u"ValorDesconto"_s, descontaAbatimento ? t.FieldByName(u"DESCONTO_ABATIMENTO"_s).AsFloat() : 0.0);
    d.Set(u"ValorOutrosAcrescimos"_s, 0);
    d.Objeto(u"PadroesBoleto"_s).Set(u"Demonstrativo"_s, QString());
    QString instrucoes;
    if (!semObservacao) {
        const double sequencial = t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat();
        instrucoes = SubstituiVariaveisObservacao(observacao, TLinhaBoleto::DaConsulta(t), 0, padraoVariaveis,
                                                  BuscasObservacaoTitulo(sequencial))
                         .texto;
    }
    d.Objeto(u"PadroesBoleto"_s).Set(u"InstrucoesCaixa"_s, instrucoes);

    com::TAutomationObject& enderecoEmail = d.Colecao(u"EnderecosEmailSacado"_s).Add();
    enderecoEmail.Set(u"Nome"_s, d.Get(u"NomeSacado"_s));
    enderecoEmail.Set(u"Endereco"_s, QString());
    com::TAutomationObject& controle = d.Objeto(u"ControleProcessamentoDocumento"_s);
    controle.Set(u"Imprime"_s, 0);
    controle.Set(u"EnviaEmail"_s, 0);
    controle.Set(u"GravaRemessa"_s, 0);

    d.Set(u"NossoNumero"_s, nossoNumero);
    if (!nossoNumero.isEmpty() && nossoNumero.size() < c.Get(u"MascaraNossoNumero"_s).toString().size() + 1)
        d.Set(u"CalculaDacNossoNumero"_s, true);
    double numeroLido = 0;
    if (!nossoNumero.isEmpty() && !vcl::TryStrToFloat(nossoNumero, numeroLido))
        throw vcl::EConvertError(u"'"_s + nossoNumero + u"' is not a valid floating point value"_s);
    if (nossoNumero.isEmpty() || numeroLido == 0)
        Recusa(u"Nosso Número em branco ou Inválido ("_s + nossoNumero + u")"_s);

    c.Chama(u"ImprimeBoletosSemPreview"_s);
}
