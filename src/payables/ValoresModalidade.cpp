#include "src/payables/ValoresModalidade.h"

#include <initializer_list>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace payables {

namespace {

using Controle = std::pair<const char16_t*, const char16_t*>; // name, bank tab
using Valor = std::pair<const char16_t*, const char16_t*>;    // stored, shown

ListaValores lista(const char16_t* coluna, std::initializer_list<Controle> controles,
                   std::initializer_list<Valor> valores)
{
    ListaValores l;
    l.coluna = QString::fromUtf16(coluna);
    for (const auto& [nome, aba] : controles) {
        l.controles << QString::fromUtf16(nome);
        l.abas << QString::fromUtf16(aba);
    }
    for (const auto& [valor, legenda] : valores)
        l.valores.push_back({QString::fromUtf16(valor), QString::fromUtf16(legenda)});
    return l;
}

void acrescenta(ListaValores& l, std::initializer_list<Valor> valores)
{
    for (const auto& [valor, legenda] : valores)
        l.valores.push_back({QString::fromUtf16(valor), QString::fromUtf16(legenda)});
}

const std::initializer_list<Valor> kContribuinteResto = {
    {u"3", u"NIT / PIS / PASEP"}, {u"4", u"CEI"},    {u"6", u"NB"},
    {u"7", u"Nº do Título"},      {u"8", u"DEBCAD"}, {u"9", u"REFERÊNCIA"}};

const std::initializer_list<Valor> kParcelasVeiculo = {{u"1", u"Parcela Única com Desconto"},
                                                       {u"2", u"Parcela Única sem Desconto"},
                                                       {u"3", u"Parcela Nº 1"},
                                                       {u"4", u"Parcela Nº 2"},
                                                       {u"5", u"Parcela Nº 3"},
                                                       {u"6", u"Parcela Nº 4"},
                                                       {u"7", u"Parcela Nº 5"},
                                                       {u"8", u"Parcela Nº 6"}};

std::vector<ListaValores> constroiListas()
{
    std::vector<ListaValores> v;

    // Account type, in the four encodings of the banks' files.
    v.push_back(lista(u"TIPO_CONTA",
                      {{u"AdrockDBRadioGroup3", u"TabBradesco"},
                       {u"cxDBRadioGroup10", u"TabBradesco"},
                       {u"AdrockDBRadioGroup6", u"TabHSBC"}},
                      {{u"1", u"1 - Conta Corrente"}, {u"2", u"2 - Poupança"}}));
    v.push_back(lista(u"TIPO_CONTA", {{u"cxDBRadioGroup21", u"TabSantander"}},
                      {{u"CC", u"1 - Conta Corrente"}, {u"PP", u"2 - Poupança"}}));
    v.push_back(lista(u"TIPO_CONTA", {{u"AdrockDBRadioGroup1", u"TabBradesco"}},
                      {{u"01", u"Conta Corrente Individual"},
                       {u"02", u"Conta Poupança Individual"},
                       {u"03", u"Cota Depósito judicial/Dep. consignação Individual"},
                       {u"11", u"Conta Corrente Conjunta"},
                       {u"12", u"Conta Poupança Conjunta"},
                       {u"13", u"Conta depósito judicial/Dep. consignação conjunta"}}));
    v.push_back(lista(u"TIPO_CONTA",
                      {{u"rgTipoConta", u"TabItau"},
                       {u"cxDBRG_tipo_conta", u"TabBradescoCNAB240"},
                       {u"cxDBRadioGroup34", u"tabSofisa"},
                       {u"ckb_Banrisul_tipo_conta_pix", u"tabBanrisul"}},
                      {{u"01", u"Conta Corrente"}, {u"02", u"Conta Pagamento"}, {u"03", u"Conta Poupança"}}));

    // Document type.
    v.push_back(lista(u"TIPO_DOCUMENTO",
                      {{u"AdrockRadioGroup5", u"TabBradesco"}, {u"cxDBRadioGroup18", u"TabBradesco"}},
                      {{u"01", u"01- Nota Fiscal / Fatura"},
                       {u"02", u"02 - Fatura"},
                       {u"03", u"03 - Nota Fiscal"},
                       {u"04", u"04 - Duplicata"},
                       {u"05", u"05 - Outros"}}));
    v.push_back(lista(u"TIPO_DOCUMENTO",
                      {{u"rgSafraTipoDocumento", u"tabSafra"}, {u"rgSafraTipoDocumentoTT", u"tabSafra"}},
                      {{u"DUP", u"Duplicata"},
                       {u"NF", u"Nota Fiscal"},
                       {u"REC", u"Recibo"},
                       {u"NFF", u"NFF"},
                       {u"BLQ", u"Bloqueto"},
                       {u"OUT", u"Outros"},
                       {u"NP", u"Nota Promissória"}}));

    // DOC/TED kind.
    v.push_back(lista(u"CAMPO_LIVRE", {{u"AdrockRadioGroup2", u"TabBradesco"}},
                      {{u"C", u"C (Outra Titularidade)"}, {u"D", u"D (Mesma Titularidade)"}}));

    // Clearing house.
    v.push_back(lista(u"CODIGO_COMPENSACAO",
                      {{u"AdrockDBRadioGroup16", u"TabHSBC"},
                       {u"rgCamaraCompensacaoBB", u"TabBrasil"},
                       {u"rgCamaraCompensacaoReal", u"TabReal"},
                       {u"cxDBRadioGroup28", u"TbSSicoob"},
                       {u"rgpSofisaCamaraCompensacao", u"tabSofisa"}},
                      {{u"700", u"DOC"}, {u"018", u"TED"}}));
    v.push_back(lista(u"CODIGO_COMPENSACAO", {{u"rgpBanrisulCamaraCompensacao", u"tabBanrisul"}},
                      {{u"700", u"DOC"}, {u"018", u"TED"}, {u"009", u"PIX"}}));
    v.push_back(
        lista(u"CODIGO_COMPENSACAO", {{u"rgCamaraCompensacaoSantander", u"TabSantander"}},
              {{u"018", u"TED CIP"}, {u"810", u"TED STR"}, {u"700", u"DOC"}, {u"888", u"TED CIP ou STR"}}));
    v.push_back(lista(u"CODIGO_COMPENSACAO", {{u"rgCamaraCompensacaoUnb", u"TabUnibanco"}},
                      {{u"5", u"DOC"}, {u"7", u"TED"}, {u"8", u"TED Especial"}}));
    v.push_back(lista(u"CODIGO_COMPENSACAO", {{u"rgpSafraCamaraCompensacao", u"tabSafra"}},
                      {{u"01", u"DOC"}, {u"02", u"TED"}, {u"03", u"CC"}}));

    // Taxpayer identification: the two encodings differ only in CNPJ and CPF.
    v.push_back(lista(u"TIPO_CONTRIBUINTE",
                      {{u"cxDBRadioGroup5", u"TabBrasil"},
                       {u"cxDBRadioGroup1", u"TabReal"},
                       {u"cxDBRadioGroup3", u"TabReal"},
                       {u"cxDBRadioGroup12", u"TabItau"},
                       {u"cxDBRadioGroup17", u"TabSantander"},
                       {u"cxDBRadioGroup24", u"TabBradescoCNAB240"},
                       {u"cxDBRadioGroup26", u"TabBradescoCNAB240"}},
                      {{u"1", u"CNPJ"}, {u"2", u"CPF"}}));
    acrescenta(v.back(), kContribuinteResto);
    v.push_back(lista(u"TIPO_CONTRIBUINTE",
                      {{u"cxDBRadioGroup8", u"TabUnibanco"},
                       {u"cxDBRadioGroup9", u"TabItau"},
                       {u"cxDBRadioGroup15", u"TabSantander"},
                       {u"cxDBRadioGroup30", u"TbSSicoob"},
                       {u"cxDBRadioGroup33", u"tabSofisa"},
                       {u"rgpBanrisulTributoTipo", u"tabBanrisul"}},
                      {{u"2", u"CNPJ"}, {u"1", u"CPF"}}));
    acrescenta(v.back(), kContribuinteResto);

    // Instalment of a vehicle tax.
    v.push_back(lista(u"NUMERO_PARCELA_NOTIFICACAO", {{u"cxDBRadioGroup4", u"TabReal"}}, {}));
    acrescenta(v.back(), kParcelasVeiculo);
    v.push_back(lista(u"NUMERO_PARCELA_NOTIFICACAO",
                      {{u"cxDBRadioGroup13", u"TabItau"}, {u"cxDBRadioGroup27", u"TabBradescoCNAB240"}},
                      {{u"0", u"Pagamento de DPVAT"}}));
    acrescenta(v.back(), kParcelasVeiculo);

    // Payment form or occurrence.
    v.push_back(lista(u"INDICATIVO_FORMA_PAGAMENTO",
                      {{u"cxDBRadioGroup29", u"TbSSicoob"}, {u"cxDBRadioGroup32", u"tabSofisa"}},
                      {{u"01", u"Débito em Conta Corrente"},
                       {u"02", u"Débito Empréstimo/Financiamento"},
                       {u"03", u"Débito Cartão de Crédito"}}));
    v.push_back(
        lista(u"INDICATIVO_FORMA_PAGAMENTO",
              {{u"rgSafraCodigoOcorrencia", u"tabSafra"}, {u"rgSafraCodigoOcorrenciaTT", u"tabSafra"}},
              {{u"01", u"Inclusão"},
               {u"02", u"Alteração"},
               {u"03", u"Exclusão"},
               {u"04", u"Autorização"},
               {u"05", u"Bloqueio"},
               {u"06", u"Desbloqueio"}}));

    // Purpose of the credit or service type.
    v.push_back(lista(u"FINALIDADE_DOC", {{u"AdrockRadioGroup3", u"TabBradesco"}},
                      {{u"1", u"Crédito em Conta Corrente"},
                       {u"2", u"Pagamento de Aluguel/Condomínios"},
                       {u"3", u"Pagamento de Duplicatas/Títulos"},
                       {u"4", u"Pagamento de Dividendos"},
                       {u"5", u"Pagamento de Mensalidades Escolares"},
                       {u"6", u"Pagamento de Salários"},
                       {u"7", u"Pagamento de Fornec/Honor."},
                       {u"8", u"Operações de Câmbio/Fundos/Bolsa Valores"},
                       {u"9", u"Repasse Arrec./Pagto Tributos"},
                       {u"10", u"Transferência Internac. em Reais"},
                       {u"11", u"DOC/TED para Poupança"},
                       {u"12", u"DOC/TED para Depósito Judicial"},
                       {u"13", u"Pensão Alimentícia"},
                       {u"14", u"Restituição de Imposto de Renda"},
                       {u"99", u"Outros"}}));
    v.push_back(lista(u"FINALIDADE_DOC", {{u"AdrockRadioGroup4", u"TabBradesco"}},
                      {{u"1", u"Crédito em Conta Corrente"}, {u"12", u"DOC para Depósito Judicial"}}));
    v.push_back(lista(u"FINALIDADE_DOC", {{u"AdrockDBRadioGroup12", u"TabHSBC"}},
                      {{u"10", u"Pagamento de Dividendos"},
                       {u"20", u"Pagamento de Fornecedores"},
                       {u"22", u"Paramento de Tributos de Impostos"},
                       {u"34", u"Pagamento de Empréstimos"},
                       {u"36", u"Pagamento de Comissões"},
                       {u"40", u"Pagamento de Lojistas "},
                       {u"60", u"Pagamento Despesas Viajante em Trânsito"},
                       {u"61", u"Pag. Adiantamento/Acerto despesa de Viagens"},
                       {u"62", u"Reembolso de Despesas"},
                       {u"70", u"Reembolso Autorizado"},
                       {u"90", u"Pagamento de Benefícios (Complementação Aposentaria/Pensão)"},
                       {u"91", u"Pagamento Assistência Médica/Odontológica"},
                       {u"92", u"Pagamento PIS/PASEP"},
                       {u"95", u"Pagamento da Guia da Previdência Social"},
                       {u"30", u"Pagamento Salário"},
                       {u"31", u"Pagamento Adiantamento Salário"},
                       {u"32", u"Pagamento Décimo Terceiro"},
                       {u"33", u"Pagamento de Férias"},
                       {u"39", u"Pagamento Aposentadoria/Outras"}}));
    v.push_back(lista(u"FINALIDADE_DOC",
                      {{u"rgTipoServicoBradesco", u"TabBradescoCNAB240"},
                       {u"cxDBRG_tipo_do_pagamento", u"TabBradescoCNAB240"},
                       {u"ckb_sofisa_tipo_do_pagamento", u"tabSofisa"}},
                      {{u"01", u" Crédito em Conta"},
                       {u"02", u"Pagamento de Aluguel/Condomínio"},
                       {u"03", u"Pagamento de Duplicata/Títulos"},
                       {u"04", u"Pagamento de Dividendos"},
                       {u"05", u"Pagamento de Mensalidade Escolar"},
                       {u"06", u"Pagamento de Salários"},
                       {u"07", u"Pagamento a Fornecedores"},
                       {u"08", u"Operações de Câmbios/Fundos/Bolsa de Valores"},
                       {u"09", u"Repasse de Arrecadação/Pagamento de Tributos"},
                       {u"10", u"Transferência Internacional em Real"},
                       {u"11", u"DOC para Poupança"},
                       {u"12", u"DOC para Depósito Judicial"},
                       {u"13", u"Outros"},
                       {u"16", u"Pagamento de bolsa auxílio"},
                       {u"17", u"Remuneração à cooperado"},
                       {u"18", u"Pagamento de honorários"},
                       {u"19", u"Pagamento de prebenda (Remuneração a padres e sacerdotes)"}}));
    v.push_back(lista(u"FINALIDADE_DOC", {{u"rgTipoServicoReal", u"TabReal"}},
                      {{u"03", u"Bloqueto Eletrônico"},
                       {u"10", u"Pagamento Dividendos"},
                       {u"14", u"Consulta de Tributos a pagar"},
                       {u"20", u"Pagamento Fornecedor"},
                       {u"22", u"Pagamento de Contas, Tributos e Impostos"},
                       {u"29", u"Alegação do Sacado"},
                       {u"30", u"Pagamento Salários"},
                       {u"50", u"Pagamento Sinistros Segurados"},
                       {u"60", u"Pagamento Despesas Viajante em Trânsito"},
                       {u"70", u"Pagamento Autorizado"},
                       {u"75", u"Pagamento Credenciados"},
                       {u"80", u"Pagamento Representantes/Vendedores Autorizados"},
                       {u"90", u"Pagamento Benefícios"},
                       {u"98", u"Pagamentos Diversos"}}));
    {
        // Santander takes Banco Real's list without salaries, with two captions of its own.
        ListaValores santander = v.back();
        santander.controles = QStringList{u"rgTipoServicoSantander"_s, u"cxDBRadioGroup16"_s};
        santander.abas = QStringList{u"TabSantander"_s, u"TabSantander"_s};
        std::erase_if(santander.valores, [](const ValorCodificado& c) { return c.valor == u"30"_s; });
        for (ValorCodificado& c : santander.valores) {
            if (c.valor == u"14"_s) c.legenda = u"Consulta de Tributos a Pagar"_s;
            if (c.valor == u"80"_s) c.legenda = u"Pagamento Representantes/Vendedores "_s;
        }
        v.push_back(std::move(santander));
    }
    v.push_back(lista(u"FINALIDADE_DOC", {{u"rgTipoServicoBB", u"TabBrasil"}},
                      {{u"20", u"Pagamento Fornecedor"},
                       {u"30", u"Pagamento Salários"},
                       {u"50", u"Pagamento Sinistros Segurados"},
                       {u"60", u"Pagamento Despesas Viajante em Trânsito"},
                       {u"70", u"Pagamento Autorizado"},
                       {u"75", u"Pagamento Credenciados"},
                       {u"80", u"Pagto Representantes/Vendedores Autorizados"},
                       {u"90", u"Pagamento Benefícios"},
                       {u"98", u"Pagamento Diversos"},
                       {u"22", u"Pagamento de Contas, Tributos e Impostos"}}));
    v.push_back(lista(u"FINALIDADE_DOC",
                      {{u"rgTipoServicoDupBB", u"TabBrasil"},
                       {u"cxDBRadioGroup6", u"TabBrasil"},
                       {u"rgTipoServicoDupReal", u"TabReal"},
                       {u"cxDBRadioGroup2", u"TabReal"},
                       {u"cxDBRadioGroup7", u"TabUnibanco"},
                       {u"cxDBRadioGroup14", u"TabSantander"}},
                      {{u"14", u"Consulta de Tributos a pagar"},
                       {u"22", u"Pagamento de Contas, Tributos e Impostos"},
                       {u"90", u"Pagamento Benefícios"},
                       {u"98", u"Pagamentos Diversos"}}));
    v.push_back(lista(u"FINALIDADE_DOC",
                      {{u"rgTipoServicoItau", u"TabItau"}, {u"cxDBRG_itau_pix", u"TabItau"}},
                      {{u"10", u"Dividendos"},
                       {u"15", u"Debêntures "},
                       {u"20", u"Fornecedores"},
                       {u"22", u"Tributos"},
                       {u"30", u"Salários"},
                       {u"40", u"Fundos De Investimentos"},
                       {u"50", u"Sinistros De Seguros"},
                       {u"60", u"Despesas Viajante Em Trânsito"},
                       {u"80", u"Representantes Autorizados"},
                       {u"90", u"Benefícios"},
                       {u"98", u"Diversos"}}));
    v.push_back(
        lista(u"FINALIDADE_DOC",
              {{u"rgTipoServicoDupItau", u"TabItau"}, {u"rgTipoServicoDupBradesco", u"TabBradescoCNAB240"}},
              {{u"20", u"Pagamento Fornecedores"}, {u"98", u"Pagamentos Diversos"}, {u"22", u"Tributos"}}));
    v.push_back(lista(u"FINALIDADE_DOC",
                      {{u"cxDBRadioGroup11", u"TabItau"}, {u"cxDBRadioGroup25", u"TabBradescoCNAB240"}},
                      {{u"22", u"Pagamento de Tributos"},
                       {u"90", u"Pagamento Benefícios"},
                       {u"98", u"Pagamentos Diversos"}}));
    v.push_back(lista(u"FINALIDADE_DOC", {{u"rgTipoServicoUnb", u"TabUnibanco"}},
                      {{u"1", u"Pagamento Salários"},
                       {u"2", u"Pagamento de Fornecedores"},
                       {u"3", u"Pagamento de Terceiros"},
                       {u"4", u"Seviços"},
                       {u"7", u"Ordem de Pagamento"},
                       {u"8", u"Cheque Administrativo"}}));
    return v;
}

} // namespace

const std::vector<ListaValores>& ListasValoresModalidade()
{
    static const std::vector<ListaValores> listas = constroiListas();
    return listas;
}

const ListaValores& ListaTipoPessoa()
{
    static const ListaValores l =
        lista(u"TIPO_PESSOA_FAVORECIDO", {}, {{u"F", u"Física"}, {u"J", u"Jurídica"}});
    return l;
}

const std::vector<CaixaMarcacao>& CaixasPagamentoFgts()
{
    static const std::vector<CaixaMarcacao> caixas = {
        {u"ckPagFGTSBB"_s, u"TabBrasil"_s, u"1"_s, QString()},
        {u"ckPagFGTSReal"_s, u"TabReal"_s, u"1"_s, QString()},
        {u"CkBPgtoFGTSSicoob"_s, u"TbSSicoob"_s, u"1"_s, u"0"_s},
        {u"cxDBCheckBox1"_s, u"tabSofisa"_s, u"1"_s, u"0"_s},
        {u"cxDBCheckBox2"_s, u"tabBanrisul"_s, u"1"_s, u"0"_s}};
    return caixas;
}

const ListaValores* ListaDoControle(const QString& controle)
{
    for (const ListaValores& l : ListasValoresModalidade())
        if (l.controles.contains(controle)) return &l;
    return nullptr;
}

std::optional<int> IndiceDoValor(const QString& controle, const QString& valor)
{
    if (const ListaValores* l = ListaDoControle(controle))
        for (std::size_t i = 0; i < l->valores.size(); ++i)
            if (l->valores[i].valor == valor) return static_cast<int>(i);
    return std::nullopt;
}

QString LegendaDoValor(const QString& controle, const QString& valor)
{
    const std::optional<int> i = IndiceDoValor(controle, valor);
    return i ? ListaDoControle(controle)->valores[static_cast<std::size_t>(*i)].legenda : QString();
}

} // namespace payables
