#include "src/slipengine/Ocorrencias.h"

namespace slip {

std::string_view OcorrenciaRemessaCnab400Itau(TTipoOcorrencia o)
{
    switch (o) {
    case toRemessaRegistrar:
        return "01";
    case toRemessaBaixar:
        return "02";
    case toRemessaConcederAbatimento:
        return "04";
    case toRemessaCancelarAbatimento:
        return "05";
    case toRemessaAlterarVencimento:
        return "06";
    case toRemessaAlterarNumeroControle:
        return "08";
    case toRemessaProtestar:
        return "09";
    case toRemessaCancelarInstrucaoProtesto:
        return "18";
    case toRemessaDispensarJuros:
        return "47";
    default:
        return {};
    }
}

std::string_view OcorrenciaRemessaCnab240Caixa(TTipoOcorrencia o)
{
    switch (o) {
    case toRemessaRegistrar:
        return "01";
    case toRemessaBaixar:
        return "02";
    case toRemessaConcederAbatimento:
        return "04";
    case toRemessaCancelarAbatimento:
        return "05";
    case toRemessaAlterarVencimento:
        return "06";
    case toRemessaConcederDesconto:
        return "07";
    case toRemessaCancelarDesconto:
        return "08";
    case toRemessaProtestar:
        return "09";
    case toRemessaCancelarInstrucaoProtesto:
        return "10";
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado:
        return "31";
    default:
        return {};
    }
}

std::string_view EspecieRemessaCnab400Itau(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
        return "01";
    case edNotaPromissoria:
    case edNotaPromissoriaRural:
        return "02";
    case edNotaSeguro:
        return "03";
    case edMensalidadeEscolar:
        return "04";
    case edRecibo:
        return "05";
    case edContrato:
        return "06";
    case edCosseguros:
        return "07";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao:
        return "08";
    case edLetraCambio:
        return "09";
    case edNotaDebito:
        return "13";
    default:
        return "99";
    }
}

std::string_view EspecieRemessaCnab240Caixa(TEspecieDocumento e)
{
    switch (e) {
    case edCheque:
        return "01";
    case edDuplicataMercantil:
        return "02";
    case edDuplicataMercantialIndicacao:
        return "03";
    case edDuplicataServico:
        return "04";
    case edDuplicataServicoIndicacao:
        return "05";
    case edDuplicataRural:
        return "06";
    case edLetraCambio:
        return "07";
    case edNotaCreditoComercial:
        return "08";
    case edNotaCreditoExportacao:
        return "09";
    case edNotaCreditoIndustrial:
        return "10";
    case edNotaCreditoRural:
        return "11";
    case edNotaPromissoria:
        return "12";
    case edNotaPromissoriaRural:
        return "13";
    case edTriplicataMercantil:
        return "14";
    case edTriplicataServico:
        return "15";
    case edNotaSeguro:
        return "16";
    case edRecibo:
        return "17";
    case edFatura:
        return "18";
    case edNotaDebito:
        return "19";
    case edApoliceSeguro:
        return "20";
    case edMensalidadeEscolar:
        return "21";
    case edParcelaConsorcio:
        return "22";
    default:
        return "99";
    }
}

TTipoOcorrencia OcorrenciaRetornoCnab400Itau(long long codigo)
{
    switch (codigo) {
    case 2:
        return toRetornoRegistroConfirmado;
    case 3:
        return toRetornoRegistroRecusado;
    case 6:
    case 8:
        return toRetornoLiquidado;
    case 9:
        return toRetornoBaixado;
    case 11:
        return toRetornoTituloEmSer;
    case 12:
        return toRetornoAbatimentoConcedido;
    case 13:
        return toRetornoAbatimentoCancelado;
    case 14:
        return toRetornoVencimentoAlterado;
    case 16:
    case 17:
        return toRetornoComandoRecusado;
    case 19:
        return toRetornoRecebimentoInstrucaoProtestar;
    case 20:
        return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23:
        return toRetornoEncaminhadoACartorio;
    case 32:
        return toRetornoProtestado;
    case 34:
    case 45:
        return toRetornoDespesasProtesto;
    case 35:
    case 46:
        return toRetornoDespesasSustacaoProtesto;
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 33:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 48:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
        return toRetornoDebitoTarifas;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

TTipoOcorrencia OcorrenciaRetornoCnab240Caixa(long long codigo)
{
    switch (codigo) {
    case 2:
        return toRetornoRegistroConfirmado;
    case 3:
    case 30:
        return toRetornoRegistroRecusado;
    case 6:
    case 17:
        return toRetornoLiquidado;
    case 9:
        return toRetornoBaixado;
    case 12:
        return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13:
        return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14:
        return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19:
        return toRetornoRecebimentoInstrucaoProtestar;
    case 20:
        return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23:
        return toRetornoEncaminhadoACartorio;
    case 24:
        return toRetornoRetiradoDeCartorio;
    case 25:
        return toRetornoProtestado;
    case 26:
        return toRetornoComandoRecusado;
    case 27:
        return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28:
        return toRetornoDebitoTarifas;
    case 36:
        return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37:
        return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43:
        return toRetornoProtestoOuSustacaoEstornado;
    case 44:
        return toRetornoBaixaOuLiquidacaoEstornada;
    case 45:
        return toRetornoDadosAlterados;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

TTipoOcorrencia OcorrenciaRetornoCnab400Caixa(long long codigo)
{
    switch (codigo) {
    case 1:
        return toRetornoRegistroConfirmado;
    case 2:
    case 23:
    case 24:
        return toRetornoBaixado;
    case 3:
        return toRetornoAbatimentoConcedido;
    case 4:
        return toRetornoAbatimentoCancelado;
    case 5:
        return toRetornoVencimentoAlterado;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 30:
        return toRetornoDadosAlterados;
    case 20:
        return toRetornoTituloEmSer;
    case 21:
    case 22:
        return toRetornoLiquidado;
    case 25:
        return toRetornoProtestado;
    case 26:
        return toRetornoEncaminhadoACartorio;
    case 27:
        return toRetornoProtestoSustado;
    case 28:
    case 29:
        return toRetornoProtestoOuSustacaoEstornado;
    case 31:
    case 32:
        return toRetornoDebitoTarifas;
    case 33:
        return toRetornoBaixaOuLiquidacaoEstornada;
    case 99:
        return toRetornoRegistroRecusado;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

TEspecieDocumento EspecieRetornoCnab400Itau(long long codigo)
{
    switch (codigo) {
    case 1:
        return edDuplicataMercantil;
    case 2:
        return edNotaPromissoria;
    case 3:
        return edNotaSeguro;
    case 4:
        return edMensalidadeEscolar;
    case 5:
        return edRecibo;
    case 6:
        return edContrato;
    case 7:
        return edCosseguros;
    case 8:
        return edDuplicataServico;
    case 9:
        return edLetraCambio;
    case 13:
        return edNotaDebito;
    default:
        return edOutros;
    }
}

std::string_view TextoOcorrencia(TTipoOcorrencia o)
{
    switch (o) {
    case toRemessaRegistrar:
        return "Registrar o título no banco";
    case toRemessaBaixar:
        return "Baixar o título no banco";
    case toRemessaDebitarEmConta:
        return "Debitar em conta";
    case toRemessaConcederAbatimento:
        return "Conceder abatimento";
    case toRemessaCancelarAbatimento:
        return "Cancelar abatimento";
    case toRemessaConcederDesconto:
        return "Conceder desconto";
    case toRemessaCancelarDesconto:
        return "Cancelar desconto";
    case toRemessaAlterarVencimento:
        return "Alterar vencimento";
    case toRemessaProtestar:
        return "Protestar o título";
    case toRemessaCancelarInstrucaoProtesto:
        return "Cancelar instrução de protesto";
    case toRemessaDispensarJuros:
        return "Dispensar juros";
    case toRemessaAlterarNomeEnderecoSacado:
        return "Alterar nome e endereço do sacado";
    case toRemessaOutrasOcorrencias:
        return "Outras ocorrências de remessa";
    case toRetornoRegistroConfirmado:
        return "Registro do título foi confirmado";
    case toRetornoRegistroRecusado:
        return "Registro do título foi recusado";
    case toRetornoComandoRecusado:
        return "Comando recusado";
    case toRetornoLiquidado:
        return "O título foi liquidado";
    case toRetornoBaixado:
        return "O título foi baixado";
    case toRetornoRecebimentoInstrucaoBaixar:
        return "Recebimento de instrução para baixar título";
    case toRetornoBaixaOuLiquidacaoEstornada:
        return "Baixa / liquidação estornada";
    case toRetornoTituloEmSer:
        return "Título em ser";
    case toRetornoRecebimentoInstrucaoConcederAbatimento:
        return "Recebimento de instrução para conceder abatimento";
    case toRetornoAbatimentoConcedido:
        return "Abatimento concedido";
    case toRetornoRecebimentoInstrucaoCancelarAbatimento:
        return "Recebimento de instrução para cancelar abatimento";
    case toRetornoAbatimentoCancelado:
        return "Abatimento cancelado";
    case toRetornoRecebimentoInstrucaoConcederDesconto:
        return "Recebimento de instrução para conceder desconto";
    case toRetornoDescontoConcedido:
        return "Desconto concedido";
    case toRetornoRecebimentoInstrucaoCancelarDesconto:
        return "Recebimento de instrução para cancelar desconto";
    case toRetornoDescontoCancelado:
        return "Desconto cancelado";
    case toRetornoRecebimentoInstrucaoAlterarDados:
        return "Recebimento de instrução para alterar dados";
    case toRetornoDadosAlterados:
        return "Dados alterados";
    case toRetornoRecebimentoInstrucaoAlterarVencimento:
        return "Recebimento de instrução para alterar vencimento";
    case toRetornoVencimentoAlterado:
        return "Vencimento alterado";
    case toRetornoRecebimentoInstrucaoProtestar:
        return "Recebimento de instrução para protestar título";
    case toRetornoProtestado:
        return "Título protestado";
    case toRetornoRecebimentoInstrucaoSustarProtesto:
        return "Recebimento de instrução para sustar protesto";
    case toRetornoProtestoSustado:
        return "Protesto sustado";
    case toRetornoDebitoEmConta:
        return "Debitado em conta";
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
        return "Recebimento de instrução para alterar nome do sacado";
    case toRetornoNomeSacadoAlterado:
        return "Nome do sacado alterado";
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
        return "Recebimento instrução para alterar endereço do sacado";
    case toRetornoEnderecoSacadoAlterado:
        return "Endereço do sacado alterado";
    case toRetornoEncaminhadoACartorio:
        return "Título encaminhado para cartório";
    case toRetornoRetiradoDeCartorio:
        return "Título retirado do cartório";
    case toRetornoRecebimentoInstrucaoDispensarJuros:
        return "Recebimento de instrucão para dispensar juros";
    case toRetornoJurosDispensados:
        return "Juros dispensados";
    case toRetornoManutencaoTituloVencido:
        return "Manutenção de título vencido";
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
        return "Recebimento de instrução para alterar tipo de cobrança";
    case toRetornoTipoCobrancaAlterado:
        return "Tipo de cobrança alterado";
    case toRetornoDespesasProtesto:
        return "Despesas com protesto";
    case toRetornoDespesasSustacaoProtesto:
        return "Despesas com sustação de protesto";
    case toRetornoProtestoOuSustacaoEstornado:
        return "Protesto ou sustação estornado";
    case toRetornoDebitoTarifas:
        return "Débito de tarifas";
    case toRetornoOutrasOcorrencias:
        return "Outra ocorrência de retorno";
    default:
        return "Outra ocorrência não identificada";
    }
}

} // namespace slip
