#include "src/banking/PreenchimentoBoleto.h"

#include "platform/db/Format.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/FuncoesTexto.h"
#include "src/slipengine/Moeda.h"

using namespace Qt::StringLiterals;
using namespace slip;

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

QString digitos(const QString& t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit()) r += c;
    return r;
}

// A column read as a number and written with a picture of zeros.
QString formatado(const TLinhaBoleto& l, const QString& coluna, const QString& picture)
{
    return db::FormatFloat(picture, l.numero(coluna));
}

// The digits of a CNPJ or CPF as a number of at least 14 digits; no digit: fifteen zeros.
QString cnpjAvalista(const QString& texto)
{
    QString d = digitos(texto);
    if (d.isEmpty()) return u"000000000000000"_s;
    while (d.size() > 1 && d.startsWith(u'0'))
        d.remove(0, 1);
    return d.rightJustified(14, u'0');
}

// A company's CNPJ as the slip prints it: its 14 digits (SomenteDigitos15 gives one leading zero
// more, which a CNPJ's mask would place as a digit).
QString cnpj(const QString& texto)
{
    const QString d = SomenteDigitos15(texto);
    return d.size() == 15 && d.startsWith(u'0') ? d.mid(1) : d;
}

} // namespace

void ValoresIniciaisBoleto(TslTitulo& slBoleto)
{
    slBoleto = TslTitulo();
    slBoleto.TipoOcorrencia = toRemessaRegistrar;
    slBoleto.Boleto().LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
    slBoleto.Cedente().TipoInscricao = tiPessoaFisica;
    slBoleto.Sacado.TipoInscricao = tiPessoaFisica;
    slBoleto.SacadoAvalista().TipoInscricao = tiPessoaFisica;
    slBoleto.Cedente().ContaBancaria().Boleto().ImprimirDigitoBoleto = 0;
    slBoleto.Cedente().ContaBancaria().Boleto().NossoNumeroRegraPadrao = 0;
    slBoleto.Cedente().Convenio().Cedente7posicoes = false;
    slBoleto.AceiteDocumento = adNao;
    slBoleto.ImprimeComprovanteEntrega = aNao;
    slBoleto.ImprimeFichaRegistro = tNao;
    slBoleto.EspecieDocumento = edRecibo;
    slBoleto.EmissaoBoleto = ebClienteEmite;
    slBoleto.TipoIdentificadorBoleto = 4;
    slBoleto.CobrancaRegistrada = 1;
}

TSaidaBoleto PreencheBoleto(TslTitulo& slBoleto, const TEntradaBoleto& e)
{
    ValoresIniciaisBoleto(slBoleto);
    TSaidaBoleto saida;
    const TLinhaBoleto& r = e.titulo;
    const int banco = int(r.numero(u"CODIGO_BANCO"_s));
    const int opcao = e.opcaoValor;
    const QString& metodo = e.metodoFaturamento;
    TslCedente& cedente = slBoleto.Cedente();
    TslContaBancaria& conta = cedente.ContaBancaria();
    TslContaBoleto& contaBoleto = conta.Boleto();
    TslTituloBoleto& boleto = slBoleto.Boleto();

    // 1
    if (banco == 1)
        cedente.Convenio().CodigoConvenio = s(e.nossoNumero.left(e.nossoNumero.size() == 17 ? 7 : 6));
    // 2
    if (!r.nulo(u"LOCAL_PAGAMENTO"_s))
        boleto.LocalPagamento = s(r.texto(u"LOCAL_PAGAMENTO"_s));
    else
        boleto.LocalPagamento =
            banco == 341 ? "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ" : s(r.texto(u"CIDADE"_s));
    // 3
    cedente.Convenio().LinhaDigitavelRecibPagador = s(r.texto(u"LINHA_DIGITAVEL_RECIB_PAGADOR"_s));
    // 4
    slBoleto.DataVencimento = r.data(u"DATA_VENCIMENTO"_s);
    boleto.DataJuliana = s(r.texto(u"VENCIMENTO_JULIANO"_s));
    boleto.Parcela = s(r.texto(u"PARCELA"_s));
    slBoleto.TipoIdentificadorBoleto = int(r.numero(u"TIPO_IDENTIFICADOR_BOLETO"_s));
    slBoleto.CobrancaRegistrada = int(r.numero(u"COBRANCA_REGISTRADA"_s));
    // 5
    conta.Banco.setCodigo(banco == 107 || banco == 741 ? std::string("237") : s(r.texto(u"CODIGO_BANCO"_s)));
    // 6
    const QString nomeCedente = r.texto(u"NOME_CEDENTE"_s);
    cedente.Nome = s(nomeCedente.isEmpty() ? e.dadosCedente.texto(u"CEDENTE"_s) : nomeCedente);
    if (banco == 604 && !e.lote) cedente.Nome = s(r.texto(u"NOME_BENEFICIARIO"_s));
    // 7
    if (r.numero(u"IMPRIME_ENDERECO_CEDENTE"_s) == 1)
        cedente.Boleto().EnderecoCedente = s(r.texto(u"ENDERECO_CEDENTE"_s));
    // 8
    cedente.Convenio().IdentificacaoEmpresa = s(r.texto(u"IDENTIFICACAO_EMPRESA_COBRANCA"_s));
    cedente.Convenio().CodigoEmpresaBanco = s(r.texto(u"CODIGO_EMPRESA_BANCO"_s));
    // 9
    if (e.lote) {
        cedente.CodigoCedente = s(formatado(r, u"CODIGO_CEDENTE"_s, u"000000000"_s));
        cedente.DigitoCodigoCedente = s(r.texto(u"DIGITO_CEDENTE"_s));
        cedente.Convenio().CodigoConvenio = s(r.texto(u"CODIGO_EMPRESA_BANCO"_s));
    } else if (banco == 707) {
        cedente.CodigoCedente = s(formatado(r, u"CODIGO_CEDENTE_DAYCOVAL"_s, u"000000000"_s));
        cedente.DigitoCodigoCedente = s(r.texto(u"DIGITO_CEDENTE_DAYCOVAL"_s));
        cedente.Convenio().CodigoConvenio = s(r.texto(u"OPERACAO_DAYCOVAL"_s));
    } else if (banco == 224) {
        cedente.CodigoCedente = s(formatado(r, u"CODIGO_CEDENTE"_s, u"000000000"_s));
        cedente.DigitoCodigoCedente = s(r.texto(u"DIGITO_CEDENTE"_s));
        cedente.Convenio().CodigoConvenio = s(r.texto(u"OPERACAO_DAYCOVAL"_s));
    } else {
        const bool sete = banco == 33 && r.texto(u"CODIGO_CEDENTE"_s).size() <= 7;
        cedente.CodigoCedente = s(formatado(r, u"CODIGO_CEDENTE"_s, sete ? u"0000000"_s : u"000000000"_s));
        cedente.DigitoCodigoCedente = s(r.texto(u"DIGITO_CEDENTE"_s));
        cedente.Convenio().CodigoConvenio = s(r.texto(u"CODIGO_EMPRESA_BANCO"_s));
    }
    // 10
    cedente.Convenio().Cedente7posicoes = !e.lote && banco == 104 && r.texto(u"CODIGO_CEDENTE"_s).size() == 7;
    // 11
    conta.NumeroConta = s(r.texto(u"CONTA_CORRENTE_DEFAULT"_s));
    conta.DigitoConta = s(r.texto(u"DIGITO_CONTA_CORRENTE_DEFAULT"_s));
    contaBoleto.TipoConta = s(r.texto(u"TIPO_CONTA"_s));
    contaBoleto.BancoCorrespondente = s(r.texto(u"BANCO_CORRESPONDENTE"_s));
    contaBoleto.UsoBanco = s(r.texto(u"USO_BANCO_COBRANCA"_s));
    contaBoleto.ImprimirDigitoBoleto = int(r.numero(u"IMPRIME_DIGITO_VERIFICADOR"_s));
    contaBoleto.CIP = s(r.texto(u"CIP"_s));
    contaBoleto.NossoNumeroRegraPadrao = int(r.numero(u"NOSSO_NUMERO_REGRA_PADRAO"_s));
    contaBoleto.BoletoResponsabilidade =
        r.nulo(u"BOLETO_RESPONSABILIDADE"_s) ? std::string("B") : s(r.texto(u"BOLETO_RESPONSABILIDADE"_s));
    // 12
    slBoleto.AceiteDocumento = r.texto(u"ACEITE_COBRANCA"_s) == u"S"_s ? adSim : adNao;
    // 13
    if (banco == 246 || banco == 643)
        cedente.Convenio().CodigoConvenio = s(r.texto(u"CODIGO_CONVENIO_PAGAMENTO"_s));
    if (banco == 453) {
        const QString id = r.texto(u"IDENTIFICACAO_EMPRESA_COBRANCA"_s);
        contaBoleto.TipoContrato = s(id.mid(4, 2));
        contaBoleto.NumeroContrato = s(id.mid(6, 7));
        contaBoleto.DigitoContrato = s(id.mid(13, 1));
    }
    // 14
    const bool correspondente320 = contaBoleto.BancoCorrespondente == "320";
    if (correspondente320) {
        const TLinhaBoleto& c = e.dadosCedente;
        cedente.Boleto().RazaoSocial = s(c.texto(u"CEDENTE"_s));
        cedente.NumeroCPFCGC = s(cnpj(c.texto(u"CGC"_s)));
        TslEndereco& end = cedente.Endereco();
        end.Rua = s(c.texto(u"ENDERECO"_s));
        end.CEP = s(c.texto(u"CEP"_s));
        end.Bairro = s(c.texto(u"BAIRRO"_s));
        end.Cidade = s(c.texto(u"CIDADE"_s));
        end.Estado = s(c.texto(u"UF"_s));
    }
    // 15
    if (conta.Banco.Codigo().view() == "399" && r.numero(u"COBRANCA_REGISTRADA"_s) == 0) {
        cedente.Endereco().Rua = s(r.texto(u"ENDERECO_CEDENTE"_s));
        cedente.Endereco().Complemento = s(r.texto(u"COMPLEMENTO_CEDENTE"_s));
    }
    // 16
    const TLinhaBoleto& a = e.agencia;
    conta.CodigoAgencia = s(a.texto(u"CODIGO_AGENCIA_DEFAULT"_s));
    conta.DigitoAgencia = s(a.texto(u"DIGITO_AGENCIA_DEFAULT"_s));
    contaBoleto.CodigoAgenciaCorrespondente = s(a.texto(u"CODIGO_AGENCIA_CORRESPONDENTE"_s));
    contaBoleto.DigitoAgenciaCorrespondente = s(a.texto(u"DIGITO_AGENCIA_CORRESPONDENTE"_s));
    contaBoleto.NumeroContaCorrespondente = s(a.texto(u"NUMERO_CONTA_CORRESPONDENTE"_s));
    contaBoleto.DigitoContaCorrespondente = s(a.texto(u"DIGITO_CONTA_CORRESPONDENTE"_s));
    contaBoleto.PostoAgencia = s(a.texto(u"POSTO_AGENCIA"_s));
    if (!e.lote) saida.V_PostoAgencia = a.texto(u"POSTO_AGENCIA"_s);
    if (!e.lote)
        saida.V_DadosAgenciaBoleto =
            QStringList{
                a.texto(u"CODIGO_AGENCIA_DEFAULT"_s),        a.texto(u"DIGITO_AGENCIA_DEFAULT"_s),
                a.texto(u"CODIGO_AGENCIA_CORRESPONDENTE"_s), a.texto(u"DIGITO_AGENCIA_CORRESPONDENTE"_s),
                a.texto(u"NUMERO_CONTA_CORRESPONDENTE"_s),   a.texto(u"DIGITO_CONTA_CORRESPONDENTE"_s)}
                .join(u'|');
    // 17
    slBoleto.DataDocumento = r.data(u"DATA_EMISSAO"_s);
    slBoleto.NumeroDocumento = s(NomeArquivoValido(r.texto(u"NUMERO_TITULO"_s)));
    slBoleto.DataProcessamento = e.agora;
    slBoleto.NossoNumero = s(e.nossoNumero);
    // 18
    const QString carteiraImpressao = r.texto(u"CARTEIRA_IMPRESSAO"_s);
    const bool registrada = r.numero(u"COBRANCA_REGISTRADA"_s) == 1;
    QString carteira;
    if (r.nulo(u"CARTEIRA_IMPRESSAO"_s)) {
        if (banco == 453)
            carteira = u"CS-46"_s;
        else if (banco == 422 && metodo == u"METODO_H"_s)
            carteira = u"02"_s;
        else if (banco == 399)
            carteira = registrada ? u"CSB"_s : u"CNR"_s;
        else if (banco == 741)
            carteira = u"19"_s;
        else
            carteira = r.texto(u"CARTEIRA"_s);
    } else {
        carteira = carteiraImpressao;
        if (banco == 741)
            carteira = u"19"_s;
        else if (banco == 399 && r.numero(u"TIPO_COBRANCA_CARTEIRA"_s) == 0) {
            if (registrada)
                carteira = u"CSB"_s;
            else if (r.numero(u"COBRANCA_REGISTRADA"_s) == 0)
                carteira = u"CNR"_s;
        }
    }
    slBoleto.Carteira = s(carteira);
    // 19
    const double valor = r.numero(u"VALOR"_s);
    slBoleto.ValorDocumento = Currency(valor);
    // 20, 21
    if (opcao != 2) {
        if (metodo == u"METODO_C"_s || metodo == u"METODO_H"_s || metodo == u"METODO_E"_s) {
            slBoleto.ValorAbatimento = Currency(r.numero(u"VALOR_DESCONTO"_s));
            if (metodo == u"METODO_E"_s) slBoleto.DataAbatimento = r.data(u"DATA_DESCONTO"_s);
        } else {
            slBoleto.DataDesconto = r.data(u"DATA_DESCONTO"_s);
            slBoleto.ValorDesconto = Currency(r.numero(u"VALOR_DESCONTO"_s));
        }
        const double mora = r.numero(u"MORA_DIARIA"_s);
        slBoleto.ValorMoraJuros = Currency(e.calculoMora == u"METODO_C"_s ? mora / 100 * valor : mora);
    }
    // 22
    slBoleto.GeraObsevacaoPadraoVariaveis = 0;
    boleto.Instrucoes.clear();
    const TLinhaBoleto& ob = e.observacaoBanco;
    if (!ob.nulo(u"OBSERVACAO_BOLETO"_s)) {
        const int padrao = int(ob.numero(u"GERAR_OBS_PADRAO_VARIAVEIS"_s));
        TObservacaoBoleto o =
            SubstituiVariaveisObservacao(ob.texto(u"OBSERVACAO_BOLETO"_s), r, opcao, padrao, e.buscas);
        saida.temObservacao = true;
        saida.observacao = o.texto;
        saida.ObservacaoValorAbatimento = o.ObservacaoValorAbatimento;
        saida.ObservacaoDiasProtesto = o.ObservacaoDiasProtesto;
        if (!correspondente320) boleto.Instrucoes.emplace_back("  ");
        slBoleto.GeraObsevacaoPadraoVariaveis = padrao;
        boleto.Instrucoes.push_back(s(o.texto));
    }
    if (!e.lote) saida.V_ObservacaoBoleto = ob.texto(u"OBSERVACAO_BOLETO"_s);
    // 23
    const QString especie = r.texto(u"ESPECIE_BOLETO"_s).trimmed();
    if (especie == u"DM"_s)
        slBoleto.EspecieDocumento = edDuplicataMercantil;
    else if (especie == u"DMI"_s)
        slBoleto.EspecieDocumento = edDuplicataMercantialIndicacao;
    // 24
    auto& instr = boleto.Instrucoes;
    const QString multa = r.texto(u"MULTA"_s);
    if (metodo == u"METODO_B"_s && r.numero(u"EMPRESA_LOCAL"_s) == 1) {
        if (!e.lote) {
            instr.emplace_back("  ");
            instr.emplace_back(valor > 300 ? "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO"
                                           : "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO");
        }
        instr.emplace_back("  ");
        instr.push_back(s(u"C.N.P.J./CEDENTE - "_s + e.dadosCedente.texto(u"CGC"_s)));
        instr.emplace_back("  ");
        if (!saida.temObservacao) {
            instr.emplace_back("  ");
            instr.emplace_back("  ");
        }
        instr.push_back(s(u"("_s + r.texto(u"CODIGO_CLIENTE_REPRESENTANTE"_s) + u") (NF: "_s +
                          db::FormatFloat(u"0"_s, r.numero(u"NOTA_SAIDA"_s)) + u")"_s));
    } else if (metodo == u"METODO_E"_s && !saida.temObservacao) {
        if (banco == 453) {
            slBoleto.EspecieDocumento = edFatura;
            if (opcao != 2) instr.push_back(s(u"Apos o vencimento cobrar "_s + multa + u"%"_s));
            instr.emplace_back("Sujeito a protesto apos 05 dias do vencimento");
        } else if (!correspondente320 && e.lote) {
            // the batch: every bank, the protest line before the payment order's
            slBoleto.EspecieDocumento = edFatura;
            instr.push_back(s(u"Apos o vencimento cobrar "_s + multa + u"%"_s));
            if (saida.ObservacaoDiasProtesto == 0)
                instr.emplace_back("Sujeito a protesto apos 03 dias do vencimento");
            instr.emplace_back("***Ordem de pagamento nao quita o boleto***");
        } else if (!correspondente320) {
            slBoleto.EspecieDocumento = edFatura;
            if (banco != 1) {
                if (opcao != 2) instr.push_back(s(u"Apos o vencimento cobrar "_s + multa + u"%"_s));
                instr.emplace_back("***Ordem de pagamento nao quita o boleto***");
                if (saida.ObservacaoDiasProtesto == 0)
                    instr.emplace_back("Sujeito a protesto apos 03 dias do vencimento");
            }
        }
    } else if (metodo == u"METODO_H"_s && banco == 107) {
        slBoleto.EspecieDocumento = edFatura;
        if (opcao != 2 || e.lote)
            instr.push_back(s(u"Após o vencimento cobrar R$"_s +
                              db::FormatFloat(u",0.00"_s, r.numero(u"MULTA"_s) * valor) +
                              u" diários, referentes a mora."_s));
        instr.emplace_back(
            "Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
    }
    if (opcao == 2 && !e.lote) {
        instr.emplace_back(
            "ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.");
        instr.emplace_back("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");
    }
    // 25
    slBoleto.Sacado.Nome = s(r.texto(u"NOME_CLIENTE"_s));
    if (r.texto(u"TIPO_INSCRICAO"_s) == u"F"_s) {
        slBoleto.Sacado.TipoInscricao = tiPessoaFisica;
        slBoleto.Sacado.NumeroCPFCGC = s(r.texto(u"CNPJ_CLIENTE"_s));
    } else {
        slBoleto.Sacado.TipoInscricao = tiPessoaJuridica;
        slBoleto.Sacado.NumeroCPFCGC = s(cnpj(r.texto(u"CNPJ_CLIENTE"_s)));
    }
    TslEndereco& endSacado = slBoleto.Sacado.Endereco();
    endSacado.Rua = s(r.texto(u"ENDERECO"_s));
    endSacado.CEP = s(r.texto(u"CEP"_s));
    endSacado.Bairro = s(r.texto(u"BAIRRO"_s));
    endSacado.Cidade = s(r.texto(u"CIDADE"_s));
    endSacado.Estado = s(r.texto(u"UF"_s));
    // 26
    slBoleto.DescontoAbatimento =
        e.parametros.numero(u"DESCONTO_ABATIMENTO_BOLETO"_s) == 1 && saida.ObservacaoValorAbatimento == 0
            ? Currency(r.numero(u"DESCONTO_ABATIMENTO"_s))
            : Currency();
    // 27
    if (!r.nulo(u"BANCO_CORRESPONDENTE"_s) || r.numero(u"IMPRIME_SACADOR_AVALISTA"_s) == 1) {
        slBoleto.SacadoAvalista().Nome = s(r.texto(u"SACADOR_AVALISTA"_s));
        slBoleto.SacadoAvalista().NumeroCPFCGC = s(cnpjAvalista(r.texto(u"SACADOR_AVALISTA_CNPJ"_s)));
    }
    // 28
    if (e.parametrosFinanceiro.existe())
        slBoleto.ImprimeComprovanteEntrega =
            e.parametrosFinanceiro.numero(u"IMPRIME_COMPROVANTE_ENTREGA"_s) == 1 ? aSim : aNao;
    return saida;
}

std::array<QString, 8> LinhasInstrucaoBoleto(const TSaidaBoleto& saida, const TslTitulo& slBoleto)
{
    std::array<QString, 8> linhas;
    if (saida.temObservacao && !saida.observacao.trimmed().isEmpty()) {
        QString resto = saida.observacao;
        resto.remove(u'\r').remove(u'\n');
        for (QString& linha : linhas) {
            const qsizetype p = resto.indexOf(u'.') + 1;
            linha = p == 0 ? QString() : resto.left(p).trimmed().left(70);
            resto.remove(0, p);
        }
        return linhas;
    }
    const auto& instrucoes = slBoleto.Boleto().Instrucoes;
    for (std::size_t i = 0; i < linhas.size() && i < instrucoes.size(); ++i)
        linhas[i] = QString::fromStdString(instrucoes[i]).left(70);
    return linhas;
}

QString LocalPagamentoGravado(const TslTitulo& slBoleto)
{
    return QString::fromStdString(slBoleto.Boleto().LocalPagamento).left(70);
}
