#include "src/payables/ListasModalidade.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace payables {

const std::vector<CodigoGps>& CodigosGps()
{
    static const std::vector<CodigoGps> codigos = {
        {1201,
         u"Contribuinte Individual - Recolhimento de Débito - DEBCAD (Preenchimento exclusivo pelo INSS)",
         u'1'},
        {3204, u"ACAL - DEBCAD (Preenchimento exclusivo pelo INSS)", u'1'},
        {4006, u"Pagamento de Parcelamento - DEBCAD (Preenchimento exclusivo pelo INSS)", u'1'},
        {6440, u"Contribuição sobre Débito Confessado - DEBCAD (Preenchimento exclusivo pelo INSS)", u'1'},
        {6009, u"Débito Administrativo - Número de Referência", u'2'},
        {6106, u"Pagamento de Parcelamento de Débito Administrativo - Número de Referência", u'2'},
        {6203, u"Pagamento de Débito Administrativo com Redução - Número de Referência", u'2'},
        {6300, u"Pagamento de Parcelamento de Débito com Redução - Número de Referência", u'2'},
        {8001, u"Dívida Ativa - Cobrança Amigável - Número de Referência", u'2'},
        {8109, u"Dívida Ativa - Cobrança Judicial - Número de Referência", u'2'},
        {8133, u"Dívida Ativa - Parcelamento de Cobrança Amigável - Número de Referência", u'2'},
        {8141, u"Dívida Ativa - Parcelamento de Cobrança Judicial - Número de Referência", u'2'},
        {8150, u"Dívida Ativa - Cobrança Amigável com Redução - Número de Referência", u'2'},
        {8168, u"Dívida Ativa - Cobrança Judicial com Redução - Número de Referência", u'2'},
        {8176, u"Dívida Ativa - Parcelamento com Redução - Número de Referência", u'2'},
        {8206, u"Dívida Ativa - Ação Fiscal - Número de Referência", u'2'},
        {8257, u"Dívida Ativa - Reclamatória Trabalhista - Número de Referência", u'2'},
        {2003, u"Simples - CNPJ", u'3'},
        {2011, u"Simples - Reclamatória Trabalhista - CNPJ", u'3'},
        {2020, u"Simples - Órgão do Poder Público - CNPJ", u'3'},
        {2100, u"Empresas em Geral CNPJ", u'3'},
        {2119,
         u"Empresas em Geral - CNPJ - Recolhimento exclusivo para Outras Entidades (SESC, SESI, SENAI etc.)",
         u'3'},
        {2305, u"Entidades Filantrópicas com Isenção Total ou Parcial - CNPJ", u'3'},
        {2402, u"Órgãos do Poder Público - CNPJ", u'3'},
        {2437,
         u"Órgãos do Poder Público - CNPJ - Recolhimento sobre Aquisição de Produto Rural de Pessoa Física",
         u'3'},
        {2445, u"Órgãos do Poder Público - CNPJ - Recolhimento sobre Contratação de Transportador Autônomo",
         u'3'},
        {2500,
         u"Recolhimento sobre a Receita Bruta de Espetáculos Desportivos e Contratos de Patrocínio - CNPJ",
         u'3'},
        {2607, u"Recolhimento sobre a Comercialização de Produto Rural - CNPJ", u'3'},
        {2615,
         u"Recolhimento sobre a Comercialização de Produto Rural - CNPJ - Recolhimento exclusivo para o "
         u"SENAR",
         u'3'},
        {2631, u"Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CNPJ", u'3'},
        {2640,
         u"Contribuição Retida sobre a NF/Fatura da Prestadora de Serviço - CNPJ (uso exclusivo do Órgão do "
         u"Poder Público contratante)",
         u'3'},
        {2909, u"Reclamatória Trabalhista - CNPJ", u'3'},
        {2917, u"Reclamatória Trabalhista - CNPJ - Recolhimento exclusivo para Outras Entidades", u'3'},
        {3000, u"ACAL - CNPJ", u'3'},
        {4103, u"Pagamento de Parcelamento - CNPJ", u'3'},
        {4316, u"Pagamento de Parcelamento Simplificado - CNPJ", u'3'},
        {5037, u"Recolhimento exclusivo para Outras Entidades - Salário-Educação (FNDE) - CNPJ", u'3'},
        {5045, u"Recolhimento exclusivo para Outras Entidades - INCRA - CNPJ", u'3'},
        {5053, u"Recolhimento exclusivo para Outras Entidades - SENAI - CNPJ", u'3'},
        {5061, u"Recolhimento exclusivo para Outras Entidades - SESI - CNPJ", u'3'},
        {5088, u"Recolhimento exclusivo para Outras Entidades - SENAC - CNPJ", u'3'},
        {5096, u"Recolhimento exclusivo para Outras Entidades - SESC - CNPJ", u'3'},
        {5100, u"Recolhimento exclusivo para Outras Entidades - SEBRAE - CNPJ", u'3'},
        {5118, u"Recolhimento exclusivo para Outras Entidades - DPC (Fundo Aeroviário/Marinha) - CNPJ", u'3'},
        {5126, u"Recolhimento exclusivo para Outras Entidades - SENAT - CNPJ", u'3'},
        {5134, u"Recolhimento exclusivo para Outras Entidades - SEST - CNPJ", u'3'},
        {6408, u"Contribuição sobre Débito Confessado - CNPJ", u'3'},
        {2208, u"Empresas em Geral CEI", u'6'},
        {2216,
         u"Empresas em Geral - CEI - Recolhimento exclusivo para Outras Entidades (SESC, SESI, SENAI etc.)",
         u'6'},
        {2321, u"Entidades Filantrópicas com Isenção Total ou Parcial - CEI", u'6'},
        {2429, u"Órgãos do Poder Público - CEI", u'6'},
        {2658, u"Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CEI", u'6'},
        {2682,
         u"Contribuição Retida sobre a NF/Fatura da Prestadora de Serviço - CEI (uso exclusivo do Órgão do "
         u"Poder Público contratante)",
         u'6'},
        {2704, u"Recolhimento sobre a Comercialização de Produto Rural - CEI", u'6'},
        {2712,
         u"Recolhimento sobre a Comercialização de Produto Rural - CEI - Recolhimento exclusivo para o SENAR",
         u'6'},
        {2801, u"Reclamatória Trabalhista - CEI", u'6'},
        {2810, u"Reclamatória Trabalhista - CEI - Recolhimento exclusivo para Outras Entidades", u'6'},
        {3107, u"ACAL - CEI", u'6'},
        {6432, u"Contribuição sobre Débito Confessado - CEI", u'6'},
        {1007, u"Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP", u'7'},
        {1104, u"Contribuinte Individual - Recolhimento Trimestral - NIT/PIS/PASEP", u'7'},
        {1120,
         u"Contribuinte Individual - Recolhimento Mensal com Dedução de 45% (Lei nº 9.876/99) - "
         u"NIT/PIS/PASEP",
         u'7'},
        {1147,
         u"Contribuinte Individual - Recolhimento Trimestral com Dedução de 45% (Lei nº 9.876/99) - "
         u"NIT/PIS/PASEP",
         u'7'},
        {1406, u"Segurado Facultativo - Recolhimento Mensal - NIT/PIS/PASEP", u'7'},
        {1457, u"Segurado Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP", u'7'},
        {1503, u"Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP", u'7'},
        {1554, u"Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP", u'7'},
        {1600, u"Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP", u'7'},
        {1651, u"Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP", u'7'},
        {1708, u"Reclamatória Trabalhista - NIT/PIS/PASEP", u'7'},
        {6467, u"Contribuição sobre Débito Confessado - NIT/PIS/PASEP", u'7'},
        {6459, u"Contribuição sobre Débito Confessado - NB (Preenchimento exclusivo pelo INSS)", u'8'},
        {9008, u"Devolução de Benefício NB (Preenchimento exclusivo pelo INSS)", u'8'},
        {9016, u"Devolução de Benefício Pago Indevidamente - NB (Preenchimento exclusivo pelo INSS)", u'8'},
        {4200,
         u"Pagamento de Débito Administrativo Número do Título de Cobrança (Preenchimento exclusivo pelo "
         u"INSS)",
         u'9'},
        {4308, u"Pagamento de Parcelamento Número do Título de Cobrança (Preenchimento exclusivo pelo INSS)",
         u'9'},
    };
    return codigos;
}

const std::vector<FilialCitibank>& FiliaisCitibank()
{
    static const std::vector<FilialCitibank> filiais = {
        {u"001", u"SÃO PAULO"},      {u"003", u"RIO DE JANEIRO"}, {u"004", u"CAMPINAS"},
        {u"006", u"RECIFE"},         {u"007", u"SALVADOR"},       {u"008", u"BRASILIA"},
        {u"009", u"BELO HORIZONTE"}, {u"010", u"CURITUBA"},       {u"011", u"PORTO ALEGRE"},
        {u"016", u"RIBEIRÃO PRETO"}, {u"021", u"CAMPO GRANDE"},
    };
    return filiais;
}

namespace {

QString literal(const QString& texto)
{
    return u"'"_s + QString(texto).replace(u"'"_s, u"''"_s) + u"'"_s;
}

} // namespace

QString SqlCodigosGps()
{
    QStringList linhas;
    for (const CodigoGps& c : CodigosGps())
        linhas << uR"(SELECT /*PRG #6018 */ %1 "Código", %2 "Descrição", %3 "Tipo documento" FROM dual)"_s
                      .arg(QString::number(c.codigo), literal(QString::fromUtf16(c.descricao)),
                           literal(QString(QChar(c.tipoDocumento))));
    return linhas.join(u"\nUNION ALL\n"_s) + u"\nORDER BY \"Tipo documento\""_s;
}

QString SqlFiliaisCitibank()
{
    QStringList linhas;
    for (const FilialCitibank& f : FiliaisCitibank())
        linhas << uR"(SELECT /*PRG #6018 */ %1 "Código", %2 "Filial" FROM dual)"_s.arg(
            literal(QString::fromUtf16(f.codigo)), literal(QString::fromUtf16(f.filial)));
    return linhas.join(u"\nUNION ALL\n"_s);
}

} // namespace payables
