#include "src/payables/PaginasModalidade.h"

using namespace Qt::Literals::StringLiterals;

namespace payables {

namespace {

using T = TipoControle;
using Controles = std::vector<ControlePagina>;

ControlePagina edicao(const QString& nome, const QString& coluna, int largura = 0, int limite = 0)
{
    return {T::Edicao, nome, coluna, largura, limite, {}};
}
ControlePagina data(const QString& nome, const QString& coluna)
{
    return {T::Data, nome, coluna, 100, 0, {}};
}
ControlePagina texto(const QString& nome, const QString& coluna)
{
    return {T::Texto, nome, coluna, 0, 0, {}};
}
ControlePagina grupo(const QString& nome, const QString& coluna, const QString& legenda)
{
    return {T::Grupo, nome, coluna, 0, 0, legenda};
}
ControlePagina pesquisa(const QString& nome, const QString& dica = u"Pesquisa Banco"_s)
{
    return {T::Pesquisa, nome, {}, 0, 0, dica};
}
ControlePagina cadastro(const QString& nome)
{
    return {T::Cadastro, nome, {}, 0, 0, u"Cadastrar Bancos"_s};
}
ControlePagina limpa(const QString& nome)
{
    return {T::Limpa, nome, {}, 0, 0, u"Limpar"_s};
}
ControlePagina rotulo(const QString& nome, const QString& legenda)
{
    return {T::Rotulo, nome, {}, 0, 0, legenda};
}
ControlePagina lista(const QString& nome, const QString& coluna)
{
    return {T::Lista, nome, coluna, 0, 0, {}};
}

LinhaPagina linha(const QString& legenda, Controles controles, const QString& nomeRotulo = {})
{
    return {{}, legenda, nomeRotulo, std::move(controles)};
}
LinhaPagina painel(const QString& nome, const QString& legenda, Controles controles,
                   const QString& nomeRotulo = {})
{
    return {nome, legenda, nomeRotulo, std::move(controles)};
}

const QString Pessoa = u"TIPO_PESSOA_FAVORECIDO"_s;
const QString Servico = u"Tipo de Serviço"_s;
const QString Camara = u"Câmara de Compensação"_s;
const QString TipoConta = u"Tipo Conta"_s;

// The forms of launching and taxes bring their own rules (the dialog's dispatcher): no notice.
const QString AvisoCredito;
const QString AvisoTributo;

// The form of launching and the value, at the top of a tab.
SecaoPagina topo(const QString& sufixo, const ControlePagina& forma, const QString& valor = {})
{
    return {{},
            {},
            {linha(forma.tipo == T::Lista && sufixo != u"Banrisul"_s && sufixo != u"Safra"_s
                       ? u"Modalidade"_s
                       : u"Forma de Lançamento"_s,
                   {forma}, u"lblFormaLancamento"_s + sufixo),
             linha(u"Valor"_s,
                   {edicao(valor.isEmpty() ? u"edt"_s + sufixo + u"Valor"_s : valor, u"VALOR"_s, 120)},
                   u"lbl"_s + sufixo + u"Valor"_s)}};
}

ControlePagina forma(const QString& nome)
{
    return {T::Forma, nome, u"DESCRICAO_MODALIDADE"_s, 0, 0, {}};
}
ControlePagina formaLista(const QString& nome)
{
    return {T::Lista, nome, u"MODALIDADE_PAGAMENTO"_s, 0, 0, {}};
}

// The favoured party: the name box holds the person type and CNPJ/CPF row, in a panel of its own
// where the bank hides it apart from the name.
SecaoPagina favorecido(const QString& caixa, const QString& dados, const QString& nome,
                       const QString& documento, const QString& tipoPessoa)
{
    const Controles linhaDados = {edicao(documento, u"CNPJ_CPF_FAVORECIDO"_s, 140, 14),
                                  grupo(tipoPessoa, Pessoa, u"Tipo Pessoa"_s)};
    return {caixa,
            u"Favorecido"_s,
            {linha(u"Nome"_s, {edicao(nome, u"RAZAO_SOCIAL_FAVORECIDO"_s, 0, 60)}),
             dados.isEmpty() ? linha(u"CNPJ/CPF"_s, linhaDados) : painel(dados, u"CNPJ/CPF"_s, linhaDados)}};
}

SecaoPagina favorecido(const QString& s)
{
    return favorecido(u"pnlFavorecido"_s + s, u"pnlDadosFavorecido"_s + s, u"edt"_s + s + u"Favorecido"_s,
                      u"edt"_s + s + u"CnpjCpfFavorecido"_s, u"rgTipoPessoa"_s + s);
}

struct NomesConta
{
    QString banco, pesquisa, cadastro, ag, digAg, cc, digCc;
    int limiteAgencia = 0;
};

// The favoured account of a credit page.
SecaoPagina conta(const QString& s, const NomesConta& n)
{
    Controles banco = {edicao(n.banco, u"CODIGO_BANCO_FORNECEDOR"_s, 60), pesquisa(n.pesquisa)};
    if (!n.cadastro.isEmpty()) banco.push_back(cadastro(n.cadastro));
    banco.push_back(texto(u"dbtBancoCredito"_s + s, u"BANCO_CREDITO"_s));
    return {u"gbContaFavorecido"_s + s,
            u"Conta do Favorecido"_s,
            {linha(u"Banco"_s, banco, u"lblRotuloBancoForn"_s + s),
             linha(u"Agência"_s,
                   {edicao(n.ag, u"CODIGO_AGENCIA_FORNECEDOR"_s, 80, n.limiteAgencia),
                    rotulo(u"lblDigAgForn"_s + s, u"Dígito"_s),
                    edicao(n.digAg, u"DIGITO_AGENCIA_FORNECEDOR"_s, 30, 2)},
                   u"lblAgForn"_s + s),
             linha(u"Conta Corrente"_s,
                   {edicao(n.cc, u"CONTA_CORRENTE_FORNECEDOR"_s, 120),
                    rotulo(u"lblDigContaForn"_s + s, u"Dígito"_s),
                    edicao(n.digCc, u"DIGITO_CONTA_FORNECEDOR"_s, 30, 2)},
                   u"lblContaForn"_s + s)}};
}

NomesConta contaDb(const QString& s, const QString& banco, const QString& pesquisaBanco)
{
    return {banco,
            pesquisaBanco,
            {},
            u"dbAgForn"_s + s,
            u"dbDigAgForn"_s + s,
            u"dbCcForn"_s + s,
            u"dbDigCcForn"_s + s};
}

NomesConta contaEdt(const QString& s, const QString& pesquisaBanco, int limiteAgencia = 0)
{
    return {u"edt"_s + s + u"BancoFornecedor"_s,
            pesquisaBanco,
            {},
            u"edt"_s + s + u"AgenciaFornecedor"_s,
            u"edt"_s + s + u"DigitoAgenciaFornecedor"_s,
            u"edt"_s + s + u"ContaCorrenteFornecedor"_s,
            u"edt"_s + s + u"DigitoContaCorrenteFornecedor"_s,
            limiteAgencia};
}

struct NomesBoleto
{
    QString banco, pesquisaBanco, cadastro, nomeBanco, tipo, pesquisaTipo, rotuloTipo, leiaute, codigo,
        rotuloCodigo, limpa, campo;
};

// The slip of a settlement page: the favoured bank, its bar-code layout and the bar code.
SecaoPagina boleto(const QString& s, const NomesBoleto& n)
{
    Controles banco = {edicao(n.banco, u"CODIGO_BANCO_FORNECEDOR"_s, 60)};
    if (!n.pesquisaBanco.isEmpty()) banco.push_back(pesquisa(n.pesquisaBanco));
    if (!n.cadastro.isEmpty()) banco.push_back(cadastro(n.cadastro));
    // the slip pages show the favoured bank's name in a label of their own
    banco.push_back(rotulo(n.nomeBanco, {}));
    return {
        u"grpBoleto"_s + s,
        u"Boleto"_s,
        {linha(u"Banco"_s, banco, u"lblRotuloBancoBoleto"_s + s),
         // the type's description shows beside its search, as the bank's name does
         linha(u"Tipo Código de Barras"_s,
               {edicao(n.tipo, u"ID_TIPO_CODBAR"_s, 60),
                pesquisa(n.pesquisaTipo, u"Pesquisa Tipo de Código de Barras"_s), rotulo(n.rotuloTipo, {})},
               u"lblRotuloTipoCodBar"_s + s),
         linha({}, {{T::Leiaute, n.leiaute, {}, 0, 0, u" Tipo Lay-Out "_s}}),
         // a typeable line with its dots and blanks fits
         linha(u"Código de Barra"_s, {{T::CodigoBarra, n.codigo, {}, 0, 54, {}}, limpa(n.limpa)},
               n.rotuloCodigo),
         linha({}, {{T::CamposBoleto, n.campo, u"VALOR_CAMPO"_s, 0, 0, u"grdCamposBoleto"_s + s}})}};
}

struct NomesContas
{
    QString leiaute, codigo, limpaCodigo, bloco, limpaLinha, vencimento, pagamento, valor;
    QString bloco1 = {}; // the first block, when its name does not follow the others'
};

// Bills and taxes paid by their bar code or typeable line.
SecaoPagina contas(const QString& s, const NomesContas& n)
{
    Controles blocos;
    for (int i = 1; i <= 4; ++i)
        // a block as printed, with a dash or a blank before its check digit, fits
        blocos.push_back(edicao(i == 1 && !n.bloco1.isEmpty() ? n.bloco1 : n.bloco.arg(i),
                                u"LINHA_DIGITAVEL_BLOCO"_s + QString::number(i), 110, 14));
    blocos.push_back(limpa(n.limpaLinha));
    return {u"gbContaTributo"_s + s,
            u"Código de Barras"_s,
            {linha({}, {{T::Leiaute, n.leiaute, {}, 0, 0, u" Tipo Lay-Out "_s}}),
             linha(u"Código de Barras"_s,
                   {edicao(n.codigo, u"CODIGO_BARRA_BOLETO"_s, 0, 44), limpa(n.limpaCodigo)}),
             linha(u"Linha Digitável"_s, blocos),
             linha(u"Vencimento"_s, {data(n.vencimento, u"DATA_VENCIMENTO_BOLETO"_s),
                                     rotulo(u"lblDataPagamento"_s + s, u"Pagamento"_s),
                                     data(n.pagamento, u"DATA_PAGAMENTO_BOLETO"_s)}),
             linha(u"Valor"_s, {edicao(n.valor, u"VALOR"_s, 120)})}};
}

SecaoPagina contribuinte(const QString& s, const QString& tipo)
{
    return {u"gbContribuinte"_s + s,
            u"Contribuinte"_s,
            {linha({}, {grupo(tipo, u"TIPO_CONTRIBUINTE"_s, u"Tipo Contribuinte"_s)}),
             linha(u"Identificação"_s, {edicao(u"dbeIdContribuinte"_s + s, u"ID_CONTRIBUINTE"_s, 160, 14)}),
             linha(u"Nome"_s, {edicao(u"dbeNomeContribuinte"_s + s, u"NOME_CONTRIBUINTE"_s, 0, 30)})}};
}

// What a tax page of the older banks holds besides its taxpayer.
struct OpcoesTributo
{
    QString exercicio = u"pnlDataExercicio%1"_s;
    QString rotuloExercicio = u"lblExercicio%1"_s;
    bool fgts = false;
    bool honorario = false;
    QString codigoPagamento;
    QString referencia; // the reference panel; empty without one
    QString rotuloReferencia;
    QString edicaoReferencia;
    bool tipoDocumento = false;
    QString pesquisaReceita; // a search beside the revenue code
    QString servico;         // the service-type group
};

SecaoPagina tributo(const QString& s, const OpcoesTributo& o)
{
    // the revenue code searched in the GPS list is named as its search is
    Controles receita = {
        edicao(o.pesquisaReceita.isEmpty() ? u"dbeCodReceitaTributo"_s + s : u"dbeCodReceita"_s + s,
               u"CODIGO_RECEITA_TRIBUTO"_s, 80, 6)};
    if (!o.pesquisaReceita.isEmpty())
        receita.push_back(pesquisa(o.pesquisaReceita, u"Pesquisa Código de Pagamento GPS"_s));
    std::vector<LinhaPagina> l = {linha(u"Código da Receita"_s, receita)};
    if (o.fgts)
        l.push_back(
            painel(u"pnlFGTS"_s + s, u"Identificador FGTS"_s,
                   {edicao(u"dbeIdFgts"_s + s, u"ID_FGTS"_s, 160, 16), rotulo(u"lblLacre"_s + s, u"Lacre"_s),
                    edicao(u"dbeLacre"_s + s, u"NUMERO_LACRE_CONECT_SOCIAL"_s, 90, 9),
                    edicao(u"dbeDigitoLacre"_s + s, u"DIGITO_LACRE_CONECT_SOCIAL"_s, 30, 2)}));
    if (!o.referencia.isEmpty() || !o.edicaoReferencia.isEmpty()) {
        const LinhaPagina r =
            painel(o.referencia, u"Nº Referência"_s,
                   {edicao(o.edicaoReferencia, u"NUMERO_REFERENCIA_TRIBUTO"_s, 160, 17)}, o.rotuloReferencia);
        l.push_back(r);
    }
    if (!o.codigoPagamento.isEmpty())
        l.push_back(painel(o.codigoPagamento, u"Código Pagamento"_s,
                           {edicao(u"dbtCodigoPagamento"_s + s, u"CODIGO_PARAMETRO_PAG_INSS"_s, 80),
                            pesquisa(u"psqCodigoPagamento"_s + s, u"Pesquisa Código de Pagamento"_s),
                            texto(u"dbtCodPagamento"_s + s, u"DESCRICAO_PARAMETRO_PAG_INSS"_s)}));
    auto comSufixo = [&s](const QString& nome) { return nome.contains(u"%1"_s) ? nome.arg(s) : nome; };
    l.push_back(painel(comSufixo(o.exercicio), u"Exercício (MMAAAA)"_s,
                       {edicao(u"dbeExercicio"_s + s, u"EXERCICIO"_s, 100, 8)},
                       comSufixo(o.rotuloExercicio)));
    l.push_back(painel(u"pnlParcelaTributo"_s + s, u"Nº Parcela / Notificação"_s,
                       {edicao(u"dbeParcelaTributo"_s + s, u"NUMERO_PARCELA_NOTIFICACAO"_s, 100, 13)}));
    l.push_back(painel(u"pnlReceitaTributo"_s + s, u"Receita Bruta Acumulada"_s,
                       {edicao(u"dbeReceitaBruta"_s + s, u"VALOR_RECEITA_BRUTA_ACUMULADA"_s, 120)}));
    l.push_back(painel(u"pnlValorOutrasEntidades"_s + s, u"Valor Outras Entidades"_s,
                       {edicao(u"dbeValorOutrasEntidades"_s + s, u"VALOR_OUTRAS_ENTIDADES"_s, 120)}));
    l.push_back(painel(u"pnlIeTributo"_s + s, u"Inscrição Estadual"_s,
                       {edicao(u"dbeIeTributo"_s + s, u"INSCRICAO_ESTADUAL"_s, 160, 12)}));
    l.push_back(painel(u"pnlDividaAtivaTributo"_s + s, u"Dívida Ativa / Etiqueta"_s,
                       {edicao(u"dbeDividaAtiva"_s + s, u"CODIGO_DIVIDA_ATIVA"_s, 160, 13)}));
    if (o.honorario)
        l.push_back(painel(u"pnlHonorario"_s + s, u"Valor Honorário"_s,
                           {edicao(u"dbeHonorario"_s + s, u"VALOR_HONORARIO"_s, 120)}));
    if (o.tipoDocumento)
        l.push_back(painel(u"pnlTipoDocumentoTrib"_s + s, u"Tipo de Documento"_s,
                           {edicao(u"dbeTipoDoc"_s + s, u"TIPO_DOCUMENTO"_s, 60, 2),
                            pesquisa(u"psqTipoDoc"_s + s, u"Pesquisa Tipo de Documento pelo Código GPS"_s)}));
    l.push_back(painel(u"pnlTipoServicoTributo"_s + s, {}, {grupo(o.servico, u"FINALIDADE_DOC"_s, Servico)}));
    return {u"gbTributo"_s + s, u"Tributo"_s, std::move(l)};
}

// Vehicle taxes: the vehicle and the instalment.
SecaoPagina veiculo(const QString& s, const ControlePagina& parcela, bool novoRenavam,
                    const QString& painelParcela = {})
{
    Controles renavam = {edicao(u"dbeRenavam"_s + s, u"RENAVAM"_s, 120, 11)};
    if (novoRenavam) {
        renavam.push_back(rotulo(u"lblNovoRenavam"_s + s, u"Novo Renavam"_s));
        renavam.push_back(edicao(u"dbeNovoRenavam"_s + s, u"NOVO_RENAVAM"_s, 120, 11));
    }
    std::vector<LinhaPagina> l = {
        linha(u"Renavam"_s, renavam),
        linha(u"UF"_s, {edicao(u"dbeUf"_s + s, u"UNIDADE_FEDERATIVA"_s, 40, 2),
                        rotulo(u"lblMunicipio"_s + s, u"Município"_s),
                        edicao(u"dbeMunicipio"_s + s, u"CODIGO_MUNICIPIO"_s, 80, 5)}),
        linha(u"Placa"_s, {edicao(u"dbePlaca"_s + s, u"PLACA"_s, 90, 7)}),
        linha(u"Exercício (AAAA)"_s, {edicao(u"dbeExercicioIpva"_s + s, u"EXERCICIO"_s, 60, 4)}),
    };
    if (parcela.tipo == T::Grupo)
        l.push_back(painelParcela.isEmpty() ? linha({}, {parcela}) : painel(painelParcela, {}, {parcela}));
    else
        l.push_back(linha(u"Nº Parcela"_s, {parcela}));
    return {u"gbVeiculo"_s + s, u"Veículo"_s, std::move(l)};
}

SecaoPagina grupos(Controles g)
{
    return {{}, {}, {linha({}, std::move(g))}};
}

SubPagina credito(const QString& nome, std::vector<SecaoPagina> secoes, const QString& aviso = AvisoCredito)
{
    if (nome.startsWith(u"tab"_s) || nome.startsWith(u"TbS"_s))
        return {nome, u"Crédito em Conta Corrente"_s, 1, std::move(secoes), aviso};
    return {nome, u"Crédito em Conta"_s, 1, std::move(secoes), aviso};
}
SubPagina liquidacao(const QString& nome, std::vector<SecaoPagina> secoes, const QString& aviso = {})
{
    if (nome.startsWith(u"tab"_s) || nome.startsWith(u"TbS"_s))
        return {nome, u"Liquidação de Títulos em Carteira de Cobrança"_s, 1, std::move(secoes), aviso};
    return {nome, u"Liquidação de Títulos"_s, 1, std::move(secoes), aviso};
}
SubPagina tributos(const QString& nome, std::vector<SecaoPagina> secoes,
                   const QString& legenda = u"Tributos sem Código de Barras"_s,
                   const QString& aviso = AvisoTributo)
{
    return {nome, legenda, 2, std::move(secoes), aviso};
}
SubPagina ipva(const QString& nome, std::vector<SecaoPagina> secoes)
{
    return {nome, u"IPVA / DPVAT"_s, 2, std::move(secoes), AvisoTributo};
}
SubPagina contasComCodigo(const QString& nome, std::vector<SecaoPagina> secoes)
{
    if (nome.startsWith(u"tab"_s) || nome.startsWith(u"TbS"_s))
        return {nome, u"Contas e Tributos com Código de Barras"_s, 1, std::move(secoes), {}};
    return {nome, u"Contas com Código de Barras"_s, 1, std::move(secoes), {}};
}

// A page whose boxes stand two by two.
SubPagina lado(SubPagina pagina)
{
    pagina.colunas = 2;
    return pagina;
}

// A PIX page: the key type beside the account type, the key, the QR code where the bank reads one,
// and the service type below.
SecaoPagina pix(const QString& caixa, const ControlePagina& tipo, const QString& chave, const QString& qr,
                const ControlePagina& conta, const QString& servico = {})
{
    std::vector<LinhaPagina> l = {
        linha({}, {tipo, conta}),
        linha(u"Chave PIX"_s, {{T::Memo, chave, u"CHAVE_PIX"_s, 0, 0, {}}}, u"lbl_"_s + chave)};
    if (!qr.isEmpty())
        l.push_back(linha(u"PIX QR Code"_s, {{T::Memo, qr, u"PIX_QRCODE"_s, 0, 500, {}}}, u"lbl_"_s + qr));
    if (!servico.isEmpty()) l.push_back(linha({}, {grupo(servico, u"FINALIDADE_DOC"_s, Servico)}));
    return {caixa, u"PIX"_s, std::move(l)};
}

// The look-up lists of the paying bank on the pages of the four newer banks.
std::vector<LinhaPagina> listas(const QString& s, bool todas)
{
    std::vector<LinhaPagina> l = {linha(u"Tipo do Serviço / Tipo do Pagamento"_s,
                                        {lista(u"cmb"_s + s + u"FinalidadeDoc"_s, u"FINALIDADE_DOC"_s)})};
    if (todas) {
        l.push_back(linha(u"Complemento Tipo Serviço"_s,
                          {lista(u"cmb"_s + s + u"CompTipoServico"_s, u"COMP_TIPO_SERVICO"_s)}));
        l.push_back(
            linha(u"Finalidade TED"_s, {lista(u"cmb"_s + s + u"FinalidadeTed"_s, u"FINALIDADE_TED"_s)}));
    }
    return l;
}

// The tax page of the four newer banks.
struct NomesTributoNovo
{
    QString tipo, referencia, rotuloReferencia, exercicio, rotuloExercicio, codigo, rotuloCodigo,
        pesquisaCodigo, descricaoCodigo;
};

std::vector<SecaoPagina> tributoNovo(const QString& s, const NomesTributoNovo& n)
{
    return {
        contribuinte(s, n.tipo),
        {u"gbTributo"_s + s,
         u"Tributo"_s,
         {linha(u"Código da Receita"_s,
                {edicao(u"dbeCodReceitaTributo"_s + s, u"CODIGO_RECEITA_TRIBUTO"_s, 80, 6)}),
          linha(u"Nº Referência"_s, {edicao(n.referencia, u"NUMERO_REFERENCIA_TRIBUTO"_s, 160, 17)},
                n.rotuloReferencia),
          linha(u"Código Pagamento"_s,
                {edicao(n.codigo, u"CODIGO_PARAMETRO_PAG_INSS"_s, 80),
                 pesquisa(n.pesquisaCodigo, u"Pesquisa Código de Pagamento"_s),
                 texto(n.descricaoCodigo, u"DESCRICAO_PARAMETRO_PAG_INSS"_s)},
                n.rotuloCodigo),
          linha(u"Exercício (MMAAAA)"_s, {edicao(n.exercicio, u"EXERCICIO"_s, 100, 6)}, n.rotuloExercicio),
          linha(u"Identificador FGTS"_s, {edicao(u"dbeIdFgts"_s + s, u"ID_FGTS"_s, 160, 16)}),
          linha(u"Lacre"_s, {edicao(u"dbeLacre"_s + s, u"NUMERO_LACRE_CONECT_SOCIAL"_s, 90, 9),
                             rotulo(u"lblDigitoLacre"_s + s, u"Dígito"_s),
                             edicao(u"dbeDigitoLacre"_s + s, u"DIGITO_LACRE_CONECT_SOCIAL"_s, 30, 2)}),
          linha(u"Valor Outras Entidades"_s,
                {edicao(u"dbeValorOutrasEntidades"_s + s, u"VALOR_OUTRAS_ENTIDADES"_s, 120)}),
          listas(s + u"Tributo"_s, false).front()}}};
}

// The FGTS collection of a bills page of the newer banks.
SecaoPagina fgtsContas(const QString& s, const QString& caixa)
{
    return {
        u"gbFGTS"_s + s,
        u"FGTS"_s,
        {linha({}, {{T::Caixa, caixa, u"PAGAMENTO_FGTS"_s, 0, 0, u"Pagamento de FGTS"_s}}),
         linha(u"Identificador FGTS"_s, {edicao(u"dbeIdFgtsContas"_s + s, u"ID_FGTS"_s, 160, 16)}),
         linha(u"Lacre"_s, {edicao(u"dbeLacreContas"_s + s, u"NUMERO_LACRE_CONECT_SOCIAL"_s, 90, 9),
                            rotulo(u"lblDigitoLacreContas"_s + s, u"Dígito"_s),
                            edicao(u"dbeDigitoLacreContas"_s + s, u"DIGITO_LACRE_CONECT_SOCIAL"_s, 30, 2)})}};
}

NomesContas contasNovo(const QString& s, const QString& leiaute, const QString& codigo,
                       const QString& limpaCodigo, const QString& limpaLinha)
{
    return {leiaute,
            codigo,
            limpaCodigo,
            u"edtLinDig%1"_s + s + u"CtaTriComCodigoBarra"_s,
            limpaLinha,
            u"edtDataVencimento"_s + s + u"CtaTriComCodigoBarra"_s,
            u"edtDataPagamento"_s + s + u"CtaTriComCodigoBarra"_s,
            u"edtValor"_s + s + u"CtaTriComCodigoBarra"_s};
}

// The bills of the Sofisa and Sicoob tabs, whose blocks and due date start in capitals.
NomesContas contasMaiusculas(const QString& s, const QString& limpaCodigo, const QString& limpaLinha)
{
    NomesContas n = contasNovo(s, u"RdGTipoLayoutTributos"_s + s,
                               u"EdtCodBarra"_s + s + u"CtaTriComCodigoBarra"_s, limpaCodigo, limpaLinha);
    n.bloco = u"EdtLinDig%1"_s + s + u"CtaTriComCodigoBarra"_s;
    n.vencimento = u"EdtDataVencimento"_s + s + u"CtaTriComCodigoBarra"_s;
    return n;
}

NomesBoleto boletoDb(const QString& s, const QString& cadastroBanco, const QString& limpaCodigo)
{
    return {u"dbtCodBancoForn"_s + s,
            u"psqBanco"_s + s,
            cadastroBanco,
            u"lblBancoForn"_s + s,
            u"dbtTipoCodBar"_s + s,
            u"psqTipoCodBar"_s + s,
            u"lblTipoCodBar"_s + s,
            u"rgTipoLayout"_s + s,
            u"edtCodBar"_s + s,
            u"lblCodBar"_s + s,
            limpaCodigo,
            u"dbeCampoBoleto"_s + s};
}

std::vector<PaginaBanco> constroiPaginas()
{
    std::vector<PaginaBanco> v;

    // Banco do Brasil.
    {
        NomesConta c = contaDb(u"BB"_s, u"dbeCodBancoForn"_s, u"psqBancoBB1"_s);
        NomesBoleto b = boletoDb(u"BB"_s, u"cadBanco"_s, u"btnApagaCodBarBB"_s);
        b.nomeBanco = u"lblBancoForn"_s;
        OpcoesTributo t;
        t.fgts = true;
        t.servico = u"cxDBRadioGroup6"_s;
        v.push_back(
            {u"TabBrasil"_s,
             u"BB"_s,
             {topo(u"BB"_s, forma(u"dbFormaLancamento"_s)), favorecido(u"BB"_s)},
             u"pgFormaLancBB"_s,
             {credito(u"TabCreditoCCBB"_s,
                      {conta(u"BB"_s, c),
                       {{},
                        {},
                        {linha({}, {grupo(u"rgCamaraCompensacaoBB"_s, u"CODIGO_COMPENSACAO"_s, Camara)}),
                         painel(u"pnlTipoServPagBB"_s, {},
                                {grupo(u"rgTipoServicoBB"_s, u"FINALIDADE_DOC"_s, Servico)})}}}),
              liquidacao(
                  u"TabDupBancariaBB"_s,
                  {boleto(u"BB"_s, b),
                   grupos({{T::Caixa, u"ckPagFGTSBB"_s, u"PAGAMENTO_FGTS"_s, 0, 0, u"Pagamento de FGTS"_s},
                           grupo(u"rgTipoServicoDupBB"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              tributos(u"TabTributoBB"_s,
                       {contribuinte(u"BB"_s, u"cxDBRadioGroup5"_s), tributo(u"BB"_s, t)})}});
    }

    // Santander.
    {
        OpcoesTributo t;
        t.fgts = true;
        t.referencia = u"pnlNumReferenciaSantander"_s;
        t.rotuloReferencia = u"lblReferenciaTributoSantander"_s;
        t.edicaoReferencia = u"dbeReferenciaTributoSantander"_s;
        t.servico = u"cxDBRadioGroup14"_s;
        v.push_back(
            {u"TabSantander"_s,
             u"Santander"_s,
             {topo(u"Santander"_s, forma(u"dbFormaLancamentoSantander"_s)), favorecido(u"Santander"_s)},
             u"pgFormaLancSantander"_s,
             {credito(u"TabCreditoCCSantander"_s,
                      {conta(u"Santander"_s,
                             contaDb(u"Santander"_s, u"dbeCodBancoFornSantander"_s, u"psqBancoSantander1"_s)),
                       {{},
                        {},
                        {painel(u"pnlTipoContaSantander"_s, {},
                                {grupo(u"cxDBRadioGroup21"_s, u"TIPO_CONTA"_s, TipoConta)}),
                         painel(u"pnlCamaraCompensacaoSantander"_s, {},
                                {grupo(u"rgCamaraCompensacaoSantander"_s, u"CODIGO_COMPENSACAO"_s, Camara)}),
                         painel(u"pnlTipoServicoSantander"_s, {},
                                {grupo(u"rgTipoServicoSantander"_s, u"FINALIDADE_DOC"_s, Servico)})},
                        true},
                       {{},
                        {},
                        {painel(u"pnlObservacao"_s, u"Observação"_s,
                                {edicao(u"edtObservacaoPagFor"_s, u"OBSERVACAO_PAGFOR"_s)})}}}),
              liquidacao(
                  u"TabDupBancariaSantander"_s,
                  {boleto(u"Santander"_s, boletoDb(u"Santander"_s, u"SpeedButton14"_s, u"SpeedButton23"_s)),
                   grupos({grupo(u"cxDBRadioGroup16"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              tributos(u"TabTributoSantander"_s,
                       {contribuinte(u"Santander"_s, u"cxDBRadioGroup15"_s), tributo(u"Santander"_s, t)}),
              ipva(u"TabIpvaSantander"_s,
                   {contribuinte(u"IpvaSantander"_s, u"cxDBRadioGroup17"_s),
                    veiculo(u"Santander"_s,
                            edicao(u"dbeParcelaIpvaSantander"_s, u"NUMERO_PARCELA_NOTIFICACAO"_s, 60, 2),
                            true)}),
              contasComCodigo(
                  u"TabContasTributosComCodigoBarrasSantander"_s,
                  {contas(u"Santander"_s,
                          contasNovo(u"Santander"_s, u"rgTipoLayoutSantanderCtaTriComCodigoBarra"_s,
                                     u"edtCodBarraSantanderCtaTriComCodigoBarra"_s, u"SpeedButton24"_s,
                                     u"SpeedButton28"_s))})}});
    }

    // Banrisul.
    {
        NomesConta c = contaEdt(u"Banrisul"_s, u"btnBanrisulBancoFornecedor"_s, 5);
        NomesContas contasBanrisul = contasNovo(
            u"Banrisul"_s, u"RdGTipoLayoutTributosBanrisul"_s, u"EdtCodBarraBanrisulCtaTriComCodigoBarra"_s,
            u"SpeedButton39"_s, u"btnBanrisulCodBrrasLimpaLinhaDigitavel"_s);
        contasBanrisul.bloco1 = u"EdtLinDig1BanrisulCtaTriComCodigoBarra"_s;
        NomesBoleto b{u"edtBanrisulBancoFornecedorTT"_s,
                      u"btnBanrisulBancoTT"_s,
                      u"SpeedButton35"_s,
                      u"LblBancoFornBanrisul"_s,
                      u"edtBanrisulTipoCodBarraTT"_s,
                      u"btnBanrisulTipoCodigoBarra"_s,
                      u"LblTipoCodigoBarraBanrisul"_s,
                      u"rgpBanrisulTipoLayout"_s,
                      u"edtBanrisulCodBarraTT"_s,
                      u"lblBanrisulCodBarras"_s,
                      u"btnBanrisulCodBarraLimpa"_s,
                      u"edtBanrisulCampoCodBarraTT"_s};
        SecaoPagina credito1 = {
            {}, {}, {linha({}, {grupo(u"rgpBanrisulCamaraCompensacao"_s, u"CODIGO_COMPENSACAO"_s, Camara)})}};
        for (LinhaPagina& l : listas(u"Banrisul"_s, true))
            credito1.linhas.push_back(std::move(l));
        v.push_back(
            {u"tabBanrisul"_s,
             u"Banrisul"_s,
             {topo(u"Banrisul"_s, formaLista(u"cmbBanrisulModalidade"_s)),
              favorecido(u"PnlBanrisulFavorecido"_s, {}, u"edtBanrisulFavorecido"_s,
                         u"edtBanrisulCnpjCpfFavorecido"_s, u"rgTipoPessoaBanrisul"_s)},
             u"pgcBanrisulTipoDocumentos"_s,
             {lado(credito(u"tabBanrisulContaCorrente"_s,
                           {conta(u"Banrisul"_s, c), credito1,
                            pix(u"pnlBanrisulPix"_s,
                                {T::TipoChaveBanrisul, u"ckb_Banrisul_tipo_chave_pix"_s, u"TIPO_CHAVE"_s, 0,
                                 0, u"Tipo Chave"_s},
                                u"edt_Banrisul_chave_pix"_s, {},
                                grupo(u"ckb_Banrisul_tipo_conta_pix"_s, u"TIPO_CONTA"_s, TipoConta))},
                           {})),
              liquidacao(u"tabBanrisulTT"_s,
                         {boleto(u"Banrisul"_s, b), {{}, {}, listas(u"BanrisulTT"_s, false)}}),
              contasComCodigo(
                  u"tabBanrisulContasTributosComCodigoBarras"_s,
                  {contas(u"Banrisul"_s, contasBanrisul), fgtsContas(u"Banrisul"_s, u"cxDBCheckBox2"_s)}),
              tributos(u"tabBanrisulTributo"_s,
                       tributoNovo(u"Banrisul"_s,
                                   {u"rgpBanrisulTributoTipo"_s, u"edtBanrisulTributoNumeroReferencia"_s,
                                    u"lblBanrisulTributoNumeroReferencia"_s, u"edtExercicioBanrisul"_s,
                                    u"LblExercicioBanrisul"_s, u"edtBanrisulTributoCodPagamento"_s,
                                    u"lblBanrisulTributoCodPagamento"_s, u"btnBanrisulTributoCodPagamento"_s,
                                    u"ettBanrisulTributoCodPagamento"_s}),
                       u"Tributo"_s, {})}});
    }

    // Bradesco, PagFor layout.
    {
        NomesConta cc{u"DBEdit19"_s,
                      u"SpeedButton2"_s,
                      {},
                      u"edtPagForAgenciaFornecedor"_s,
                      u"edtPagForDigitoAgenciaFornecedor"_s,
                      u"edtPagForContaCorrenteFornecedor"_s,
                      u"edtPagForDigitoContaCorrenteFornecedor"_s};
        NomesConta doc{u"DBEdit26"_s,
                       u"SpeedButton3"_s,
                       {},
                       u"edtPagForDocAgenciaFornecedor"_s,
                       u"edtPagForDocDigitoAgenciaFornecedor"_s,
                       u"edtPagForDocContaCorrenteFornecedor"_s,
                       u"edtPagForDocDigitoContaCorrenteFornecedor"_s};
        NomesBoleto terceiro{u"edBanco"_s,        u"B_Banco_Pagfor"_s, u"SpeedButton5"_s,
                             u"lbbanco"_s,        u"dbtTipoCodBar"_s,  u"psqTipoCodBar"_s,
                             u"lblTipoCodBar"_s,  u"rg_Linha_Barra"_s, u"ed_Codigo_Barra"_s,
                             u"lb_Linha_Barra"_s, u"SpeedButton1"_s,   u"dbeCampoBoletoBrd"_s};
        v.push_back(
            {u"TabBradesco"_s,
             u"PagFor"_s,
             {topo(u"PagFor"_s, forma(u"DBComboBox1"_s), u"DBEdit1"_s),
              favorecido(u"gbFavorecidoPagFor"_s, {}, u"DBEdit32"_s, u"edtPagForCnpjCpfFavorecido"_s,
                         u"rgTipoPessoaPagFor"_s)},
             u"PageControl2"_s,
             {{u"TabSheet_cc"_s,
               u"Crédito em Conta Corrente"_s,
               1,
               {conta(u"PagFor"_s, cc),
                {{},
                 {},
                 {linha(u"Instrução"_s, {edicao(u"Edit1"_s, u"INSTRUCAO"_s, 0, 40)}),
                  linha(u"Hora Consulta Saldo"_s,
                        {edicao(u"AdrockDBDateTimeEdit1"_s, u"HORA_CONSULTA_SALDO"_s, 60, 5)}, u"Label3"_s),
                  linha({}, {grupo(u"AdrockRadioGroup5"_s, u"TIPO_DOCUMENTO"_s, u"Tipo de Documento"_s),
                             grupo(u"AdrockDBRadioGroup3"_s, u"TIPO_CONTA"_s, TipoConta)})}}},
               {}},
              {u"TabSheet_doc"_s,
               u"DOC - Documento de Ordem de Crédito"_s,
               1,
               {conta(u"PagForDoc"_s, doc),
                {{},
                 {},
                 {linha(u"Hora Consulta Saldo"_s,
                        {edicao(u"AdrockDBDateTimeEdit4"_s, u"HORA_CONSULTA_SALDO"_s, 60, 5)}, u"Label2"_s),
                  linha({}, {grupo(u"AdrockRadioGroup2"_s, u"CAMPO_LIVRE"_s, u"Tipo DOC/TED"_s),
                             grupo(u"AdrockDBRadioGroup1"_s, u"TIPO_CONTA"_s, TipoConta)}),
                  linha({}, {grupo(u"AdrockRadioGroup3"_s, u"FINALIDADE_DOC"_s, u"Finalidade"_s),
                             grupo(u"AdrockRadioGroup4"_s, u"FINALIDADE_DOC"_s, u"Finalidade"_s)})}}},
               {}},
              {u"TabSheet_terceiro"_s, u"Título de Terceiro"_s, 1, {boleto(u"PagFor"_s, terceiro)}, {}},
              {u"TabSheet_ChequeOp"_s,
               u"Cheque OP"_s,
               1,
               {},
               u"O cheque OP paga o valor ao favorecido acima; esta forma não tem outros dados."_s},
              {u"TabDDA"_s,
               u"Rastreamento de Títulos (DDA)"_s,
               1,
               {{u"gbDDA"_s,
                 u"Título"_s,
                 {linha(u"Banco"_s,
                        {edicao(u"DBEdit115"_s, u"CODIGO_BANCO_FORNECEDOR"_s, 60),
                         pesquisa(u"SpeedButton4"_s), texto(u"dbtBancoCreditoDDA"_s, u"BANCO_CREDITO"_s)}),
                  linha(u"Código de Rastreamento"_s,
                        {edicao(u"DBEdit120"_s, u"CODIGO_RASTREAMENTO"_s, 0, 44)}),
                  linha({}, {grupo(u"cxDBRadioGroup10"_s, u"TIPO_CONTA"_s, u"Tipo da Conta"_s),
                             grupo(u"cxDBRadioGroup18"_s, u"TIPO_DOCUMENTO"_s, u"Tipo de Documento"_s)})}},
                {u"Panel14"_s,
                 u"Título de Outro Banco"_s,
                 {linha(u"Moeda"_s, {edicao(u"dbeMoedaDDA"_s, u"MOEDA"_s, 30, 1),
                                     rotulo(u"lblDigitoDDA"_s, u"Dígito do Código de Barras"_s),
                                     edicao(u"dbeDigitoDDA"_s, u"DIGITO_CODIGO_BARRA"_s, 30, 1)}),
                  linha(u"Campo Livre"_s, {edicao(u"dbeCampoLivreDDA"_s, u"CAMPO_LIVRE"_s, 260, 25)}),
                  linha(u"Reconhecimento da Dívida"_s,
                        {edicao(u"dbeReconhecimentoDDA"_s, u"RECONHECIMENTO_DIVIDA"_s, 40, 2),
                         rotulo(u"lblAlegacaoDDA"_s, u"Motivo da Alegação"_s),
                         edicao(u"dbeAlegacaoDDA"_s, u"CODIGO_MOTIVO_ALEGACAO"_s, 60, 4)})}}},
               AvisoCredito}}});
    }

    // Bradesco, CNAB 240 layout.
    {
        OpcoesTributo t;
        t.honorario = true;
        t.codigoPagamento = u"pnlCodigoPagamentoBradesco"_s;
        t.referencia = u"pnlNumReferenciaBradesco"_s;
        t.rotuloReferencia = u"lblReferenciaTributoBradesco"_s;
        t.edicaoReferencia = u"dbeReferenciaTributoBradesco"_s;
        t.servico = u"cxDBRadioGroup25"_s;
        NomesBoleto b = boletoDb(u"Bradesco"_s, u"SpeedButton25"_s, u"SpeedButton26"_s);
        b.pesquisaBanco = u"psqBancoBradesco1"_s;
        b.pesquisaTipo = u"psqTipoCodBarbradesco"_s;
        b.rotuloCodigo = u"Label230"_s;
        b.campo = u"DBEdit157"_s;
        v.push_back(
            {u"TabBradescoCNAB240"_s,
             u"Bradesco"_s,
             {topo(u"Bradesco"_s, forma(u"DBCBFormaLancamentoBradesco"_s)), favorecido(u"Bradesco"_s)},
             u"pgFormaLancBradesco"_s,
             {credito(u"TabCreditoCCBradesco"_s,
                      {conta(u"Bradesco"_s,
                             contaDb(u"Bradesco"_s, u"dbeCodBancoFornBradesco"_s, u"psqBancoBradesco"_s)),
                       grupos({grupo(u"rgTipoServicoBradesco"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              liquidacao(u"TabDupBancariaBradesco"_s,
                         {boleto(u"Bradesco"_s, b),
                          grupos({grupo(u"rgTipoServicoDupBradesco"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              tributos(u"TabTributoBradesco"_s,
                       {contribuinte(u"Bradesco"_s, u"cxDBRadioGroup24"_s), tributo(u"Bradesco"_s, t)}),
              ipva(u"TabIpvaBradeco"_s,
                   {contribuinte(u"IpvaBradesco"_s, u"cxDBRadioGroup26"_s),
                    veiculo(u"Bradesco"_s,
                            grupo(u"cxDBRadioGroup27"_s, u"NUMERO_PARCELA_NOTIFICACAO"_s, u"Parcela"_s),
                            false)}),
              contasComCodigo(
                  u"TabContasTributosComCodigoBarras"_s,
                  {contas(u"Bradesco"_s,
                          {u"rgTipoLayoutBradescoCtaTriComCodigoBarra"_s,
                           u"edtCodBarraBradescoCtaTriComCodigoBarra"_s, u"SpeedButton27"_s,
                           u"edtLinDig%1BradescoCtaTriComCodigoBarra"_s, u"SpeedButton13"_s,
                           u"edtDataVencimentoCtaTriComCodigoBarra"_s,
                           u"edtDataPagamentoCtaTriComCodigoBarra"_s, u"edtValorCtaTriComCodigoBarra"_s})}),
              {u"TabPix"_s,
               u"Pix"_s,
               1,
               {pix(u"gbPixBradesco"_s,
                    {T::TipoChave, u"cxDBRG_tipo_chave_pix"_s, u"TIPO_CHAVE"_s, 0, 0, u"Tipo Chave"_s},
                    u"DBM_chave_pix"_s, u"DBM_pix_qrcode"_s,
                    grupo(u"cxDBRG_tipo_conta"_s, u"TIPO_CONTA"_s, TipoConta),
                    u"cxDBRG_tipo_do_pagamento"_s)},
               {}}}});
    }

    // Itaú.
    {
        OpcoesTributo t;
        t.honorario = true;
        t.codigoPagamento = u"pnlCodigoPagamento"_s;
        t.referencia = u"pnlNumReferenciaItau"_s;
        t.rotuloReferencia = u"lblReferenciaTributoItau"_s;
        t.edicaoReferencia = u"dbeReferenciaTributoItau"_s;
        t.servico = u"cxDBRadioGroup11"_s;
        auto pessoa = [](const QString& nome, const QString& coluna) {
            return grupo(nome, coluna, u"Tipo Pessoa"_s);
        };
        v.push_back(
            {u"TabItau"_s,
             u"Itau"_s,
             {topo(u"Itau"_s, forma(u"dbFormaLancamentoItau"_s)), favorecido(u"Itau"_s)},
             u"pgFormaLancItau"_s,
             {credito(u"TabCreditoCCItau"_s,
                      {conta(u"Itau"_s, contaDb(u"Itau"_s, u"dbeCodBancoFornItau"_s, u"psqBancoItau1"_s)),
                       grupos({grupo(u"rgTipoServicoItau"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              liquidacao(
                  u"TabDupBancariaItau"_s,
                  {boleto(u"Itau"_s, boletoDb(u"Itau"_s, u"SpeedButton21"_s, u"SpeedButton22"_s)),
                   {u"pnlPagadorItau"_s,
                    u"Pagador e Sacador"_s,
                    {linha(u"Pagador"_s, {edicao(u"dbePagadorItau"_s, u"RAZAO_SOCIAL_PAGADOR"_s, 0, 40)}),
                     linha(u"CNPJ/CPF"_s, {edicao(u"dbeCnpjCpfPagadorItau"_s, u"CNPJ_CPF_PAGADOR"_s, 140, 14),
                                           pessoa(u"rgTipoPessoaPagadorItau"_s, u"TIPO_PESSOA_PAGADOR"_s)}),
                     linha(u"Sacador"_s, {edicao(u"dbeSacadorItau"_s, u"RAZAO_SOCIAL_SACADOR"_s, 0, 40)}),
                     linha(u"CNPJ/CPF"_s,
                           {edicao(u"dbeCnpjCpfSacadorItau"_s, u"CNPJ_CPF_SACADOR"_s, 140, 14),
                            pessoa(u"rgTipoPessoaSacadorItau"_s, u"TIPO_PESSOA_SACADOR"_s)},
                           u"lblCnpjCpfSacadorItau"_s)}},
                   grupos({grupo(u"rgTipoServicoDupItau"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              tributos(u"TabTributoItau"_s,
                       {contribuinte(u"Itau"_s, u"cxDBRadioGroup9"_s), tributo(u"Itau"_s, t)}),
              ipva(u"TabIpvaItau"_s,
                   {contribuinte(u"IpvaItau"_s, u"cxDBRadioGroup12"_s),
                    veiculo(u"Itau"_s,
                            grupo(u"cxDBRadioGroup13"_s, u"NUMERO_PARCELA_NOTIFICACAO"_s, u"Parcela"_s),
                            false)}),
              {u"tbPIX"_s,
               u"Pix"_s,
               1,
               {pix(u"gbPixItau"_s, {T::TipoChave, u"cxTipoChave"_s, u"TIPO_CHAVE"_s, 0, 0, u"Tipo Chave"_s},
                    u"memoChave"_s, u"memoQRCode"_s, grupo(u"rgTipoConta"_s, u"TIPO_CONTA"_s, TipoConta),
                    u"cxDBRG_itau_pix"_s)},
               {}}}});
    }

    // Banco Real.
    {
        OpcoesTributo t;
        t.exercicio = u"pnlDataExercicio"_s;
        t.rotuloExercicio = u"lblExercicio"_s;
        t.fgts = true;
        t.referencia = u"pnlNumReferenciaReal"_s;
        t.rotuloReferencia = u"lblReferenciaTributo"_s;
        t.edicaoReferencia = u"dbeReferenciaTributo"_s;
        t.servico = u"cxDBRadioGroup2"_s;
        v.push_back(
            {u"TabReal"_s,
             u"Real"_s,
             {topo(u"Real"_s, forma(u"dbFormaLancamentoReal"_s)), favorecido(u"Real"_s)},
             u"pgFormaLancReal"_s,
             {credito(u"TabCreditoCCReal"_s,
                      {conta(u"Real"_s, contaDb(u"Real"_s, u"dbeCodBancoFornReal"_s, u"psqBancoReal1"_s)),
                       grupos({grupo(u"rgCamaraCompensacaoReal"_s, u"CODIGO_COMPENSACAO"_s, Camara),
                               grupo(u"rgTipoServicoReal"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              liquidacao(
                  u"TabDupBancariaReal"_s,
                  {boleto(u"Real"_s, boletoDb(u"Real"_s, u"SpeedButton15"_s, u"SpeedButton16"_s)),
                   grupos({{T::Caixa, u"ckPagFGTSReal"_s, u"PAGAMENTO_FGTS"_s, 0, 0, u"Pagamento de FGTS"_s},
                           grupo(u"rgTipoServicoDupReal"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              tributos(u"TabTributoReal"_s,
                       {contribuinte(u"Real"_s, u"cxDBRadioGroup1"_s), tributo(u"Real"_s, t)}),
              ipva(u"TabIpvaReal"_s,
                   {contribuinte(u"IpvaReal"_s, u"cxDBRadioGroup3"_s),
                    veiculo(u"Real"_s,
                            grupo(u"cxDBRadioGroup4"_s, u"NUMERO_PARCELA_NOTIFICACAO"_s, u"Parcela"_s), false,
                            u"pnlParcelaIpvaReal"_s)})}});
    }

    // HSBC.
    {
        NomesConta c{u"DBEdit6"_s, u"SpeedButton8"_s, {},           u"DBEdit7"_s,
                     u"DBEdit9"_s, u"DBEdit8"_s,      u"DBEdit10"_s};
        NomesBoleto b = boletoDb(u"HSBC"_s, u"SpeedButton11"_s, u"SpeedButton12"_s);
        b.banco = u"DBEdit13"_s;
        b.pesquisaBanco = u"SpeedButton10"_s;
        b.nomeBanco = u"Label21"_s;
        b.rotuloCodigo = u"Label20"_s;
        v.push_back(
            {u"TabHSBC"_s,
             u"HSBC"_s,
             {topo(u"HSBC"_s, forma(u"DBComboBox2"_s), u"DBEdit3"_s),
              favorecido(u"gbFavorecidoHSBC"_s, {}, u"DBEdit4"_s, u"DBEdit5"_s, u"rgTipoPessoaHSBC"_s)},
             u"PageControl3"_s,
             {{u"TabSheet1"_s,
               u"Crédito em Conta Corrente"_s,
               1,
               {conta(u"HSBC"_s, c),
                {{},
                 {},
                 {linha(u"Código Pagamento INSS"_s,
                        {edicao(u"DBEdit11"_s, u"CODIGO_PARAMETRO_PAG_INSS"_s, 80),
                         pesquisa(u"SpeedButton9"_s, u"Pesquisa Código de Pagamento INSS"_s),
                         texto(u"DBText4"_s, u"DESCRICAO_PARAMETRO_PAG_INSS"_s)},
                        u"Label17"_s),
                  linha({}, {grupo(u"AdrockDBRadioGroup6"_s, u"TIPO_CONTA"_s, TipoConta),
                             grupo(u"AdrockDBRadioGroup16"_s, u"CODIGO_COMPENSACAO"_s, Camara)}),
                  linha({}, {grupo(u"AdrockDBRadioGroup12"_s, u"FINALIDADE_DOC"_s, Servico)})}}},
               {}},
              {u"TabSheet2"_s,
               u"Liquidação de Títulos em Carteira de Cobrança no HSBC"_s,
               1,
               {boleto(u"HSBC"_s, b)},
               {}}}});
    }

    // Unibanco.
    {
        OpcoesTributo t;
        t.rotuloReferencia = u"lblReferenciaTributoUnb"_s;
        t.edicaoReferencia = u"dbeReferenciaTributoUnb"_s;
        t.tipoDocumento = true;
        t.pesquisaReceita = u"psqCodPagGPSUnb"_s;
        t.servico = u"cxDBRadioGroup7"_s;
        v.push_back(
            {u"TabUnibanco"_s,
             u"Unb"_s,
             {topo(u"Unb"_s, forma(u"dbFormaLancamentoUnb"_s)), favorecido(u"Unb"_s)},
             u"pgFormaLancUnb"_s,
             {credito(u"TabCreditoCCUnb"_s,
                      {conta(u"Unb"_s, contaDb(u"Unb"_s, u"dbeCodBancoFornUnb"_s, u"psqBancoUnb1"_s)),
                       grupos({grupo(u"rgCamaraCompensacaoUnb"_s, u"CODIGO_COMPENSACAO"_s, Camara),
                               grupo(u"rgTipoServicoUnb"_s, u"FINALIDADE_DOC"_s, Servico)})}),
              liquidacao(u"TabDupBancariaUnb"_s,
                         {boleto(u"Unb"_s, boletoDb(u"Unb"_s, u"SpeedButton17"_s, u"SpeedButton18"_s))}),
              tributos(u"TabTributoUnb"_s,
                       {contribuinte(u"Unb"_s, u"cxDBRadioGroup8"_s), tributo(u"Unb"_s, t)})}});
    }

    // Safra.
    {
        NomesBoleto b{
            u"edtSafraBancoFornecedorTT"_s, u"btnSafraBancoTT"_s,        u"btnCadastraBancoSafra"_s,
            u"LblBancoFornSafra"_s,         u"edtSafraTipoCodBarraTT"_s, u"btnSafraTipoCodigoBarra"_s,
            u"LblTipoCodigoBarraSafra"_s,   u"rgpSafraTipoLayout"_s,     u"edtSafraCodBarraTT"_s,
            u"lblSafraCodBarras"_s,         u"btnSafraCodBarraLimpa"_s,  u"edtSafraCampoCodBarraTT"_s};
        v.push_back(
            {u"tabSafra"_s,
             u"Safra"_s,
             {topo(u"Safra"_s, formaLista(u"cmbSafraModalidade"_s)),
              favorecido(u"PnlSafraFavorecido"_s, {}, u"edtSafraFavorecido"_s, u"edtSafraCnpjCpfFavorecido"_s,
                         u"rgTipoPessoaSafra"_s)},
             u"pgcSafraTipoDocumentos"_s,
             {credito(u"tabSafraContaCorrente"_s,
                      {conta(u"Safra"_s, contaEdt(u"Safra"_s, u"btnSafraBancoFornecedor"_s, 5)),
                       {{},
                        {},
                        {painel(u"pnlSafraCamaraCompensacao"_s, {},
                                {grupo(u"rgpSafraCamaraCompensacao"_s, u"CODIGO_COMPENSACAO"_s, Camara)}),
                         linha({}, {grupo(u"rgSafraCodigoOcorrencia"_s, u"INDICATIVO_FORMA_PAGAMENTO"_s,
                                          u"Código de Ocorrência"_s),
                                    grupo(u"rgSafraTipoDocumento"_s, u"TIPO_DOCUMENTO"_s,
                                          u"Tipo de Documento"_s)})}}},
                      {}),
              liquidacao(u"tabSafraTitulo"_s,
                         {boleto(u"Safra"_s, b),
                          grupos({grupo(u"rgSafraCodigoOcorrenciaTT"_s, u"INDICATIVO_FORMA_PAGAMENTO"_s,
                                        u"Código de Ocorrência"_s),
                                  grupo(u"rgSafraTipoDocumentoTT"_s, u"TIPO_DOCUMENTO"_s,
                                        u"Tipo de Documento"_s)})})}});
    }

    // Sofisa.
    {
        NomesBoleto b{
            u"edtSofisaBancoFornecedorTT"_s, u"btnSofisaBancoTT"_s,        u"SpeedButton36"_s,
            u"LblBancoFornSofisa"_s,         u"edtSofisaTipoCodBarraTT"_s, u"btnSofisaTipoCodigoBarra"_s,
            u"LblTipoCodigoBarraSofisa"_s,   u"rgpSofisaTipoLayout"_s,     u"edtSofisaCodBarraTT"_s,
            u"lblSofisaCodBarras"_s,         u"btnSofisaCodBarraLimpa"_s,  u"edtSofisaCampoCodBarraTT"_s};
        SecaoPagina credito1 = {
            {},
            {},
            {linha({}, {grupo(u"rgpSofisaCamaraCompensacao"_s, u"CODIGO_COMPENSACAO"_s, Camara),
                        grupo(u"cxDBRadioGroup32"_s, u"INDICATIVO_FORMA_PAGAMENTO"_s,
                              u"Forma de Pagamento"_s)})}};
        for (LinhaPagina& l : listas(u"Sofisa"_s, true))
            credito1.linhas.push_back(std::move(l));
        v.push_back(
            {u"tabSofisa"_s,
             u"Sofisa"_s,
             {topo(u"Sofisa"_s, formaLista(u"cmbSofisaModalidade"_s)),
              favorecido(u"pnlSofisaFavorecido"_s, {}, u"edtSofisaFavorecido"_s,
                         u"edtSofisaCnpjCpfFavorecido"_s, u"rgTipoPessoaSofisa"_s)},
             u"pgcSofisaTipoDocumentos"_s,
             {credito(u"tabSofisaContaCorrente"_s,
                      {conta(u"Sofisa"_s, contaEdt(u"Sofisa"_s, u"btnSofisaBancoFornecedor"_s, 5)), credito1},
                      {}),
              liquidacao(u"tabSofisaTT"_s, {boleto(u"Sofisa"_s, b), {{}, {}, listas(u"SofisaTT"_s, false)}}),
              contasComCodigo(
                  u"tabSofisaContasTributosComCodigoBarras"_s,
                  {contas(u"Sofisa"_s,
                          contasMaiusculas(u"Sofisa"_s, u"btnCodBarraSofisaCtaTriComCodigoBarra"_s,
                                           u"btnSofisaCodBrrasLimpaLinhaDigitavel"_s)),
                   fgtsContas(u"Sofisa"_s, u"cxDBCheckBox1"_s)}),
              tributos(u"tabSofisaTributo"_s,
                       tributoNovo(u"Sofisa"_s,
                                   {u"cxDBRadioGroup33"_s, u"edtSofisaTributoNumeroReferencia"_s,
                                    u"lblSofisaTributoNumeroReferencia"_s, u"edtExercicioSofisa"_s,
                                    u"LblExercicioSofisa"_s, u"edtSofisaTributoCodPagamento"_s,
                                    u"lblSofisaTributoCodPagamento"_s, u"btnSofisaTributoCodPagamento"_s,
                                    u"ettSofisaTributoCodPagamento"_s}),
                       u"Tributo"_s, {}),
              {u"tabSofisaPIX"_s,
               u"PIX"_s,
               1,
               {pix(u"gbPixSofisa"_s,
                    {T::TipoChave, u"ckb_Sofisa_tipo_chave_pix"_s, u"TIPO_CHAVE"_s, 0, 0, u"Tipo Chave"_s},
                    u"edt_Sofisa_chave_pix"_s, u"edt_sofisa_pix_qrcode"_s,
                    grupo(u"cxDBRadioGroup34"_s, u"TIPO_CONTA"_s, TipoConta),
                    u"ckb_sofisa_tipo_do_pagamento"_s)},
               {}}}});
    }

    // Citibank.
    {
        NomesConta c = contaDb(u"Ctb"_s, u"dbeCodBancoFornCtb"_s, u"psqBancoCtb1"_s);
        NomesBoleto boletoCtb = boletoDb(u"Ctb"_s, u"SpeedButton19"_s, u"SpeedButton20"_s);
        boletoCtb.campo = u"dbeCampoBoletouCtb"_s;
        v.push_back({u"TabCitibank"_s,
                     u"Ctb"_s,
                     {topo(u"Ctb"_s, forma(u"dbFormaLancamentoCtb"_s)), favorecido(u"Ctb"_s)},
                     u"pgFormaLancCtb"_s,
                     {credito(u"TabCreditoCCCtb"_s,
                              {conta(u"Ctb"_s, c),
                               {{},
                                {},
                                {painel(u"pnlFilialCCCtb"_s, u"Filial"_s,
                                        {edicao(u"dbeFilialCitiBank"_s, u"CODIGO_FILIAL"_s, 60, 3),
                                         pesquisa(u"psqFilialCitiBank"_s, u"Pesquisa Filial"_s),
                                         rotulo(u"lblFilialCitiBank"_s, {})})}}}),
                      liquidacao(u"TabDupBancariaCtb"_s, {boleto(u"Ctb"_s, boletoCtb)})}});
    }

    // Sicoob.
    {
        NomesConta c{u"DBEdit156"_s,
                     u"SpeedButton29"_s,
                     {},
                     u"edtSicoobAgenciaFornecedor"_s,
                     u"edtSicoobDigitoAgenciaFornecedor"_s,
                     u"edtSicoobContaCorrenteFornecedor"_s,
                     u"edtSicoobDigitoContaCorrenteFornecedor"_s,
                     5};
        NomesBoleto b{u"DBEdtCodBancoFornSicoob"_s,
                      u"SpBBancoFornSicoob"_s,
                      u"SpeedButton31"_s,
                      u"LblBancoFornSicoob"_s,
                      u"DBEdTipoCodBarSicoob"_s,
                      u"SpBTipoCodigoBarraSicoob"_s,
                      u"LblTipoCodigoBarraSicoob"_s,
                      u"RdGTipoLayoutSicoob"_s,
                      u"EdtCodBarraSicoob"_s,
                      u"Label296"_s,
                      u"SpBCodigoBarraSicoob"_s,
                      u"DBEdit184"_s};
        SecaoPagina credito1 = {{},
                                {},
                                {linha({}, {grupo(u"cxDBRadioGroup28"_s, u"CODIGO_COMPENSACAO"_s, Camara),
                                            grupo(u"cxDBRadioGroup29"_s, u"INDICATIVO_FORMA_PAGAMENTO"_s,
                                                  u"Forma de Pagamento"_s)})}};
        for (LinhaPagina& l : listas(u"Sicoob"_s, true))
            credito1.linhas.push_back(std::move(l));
        v.push_back(
            {u"TbSSicoob"_s,
             u"Sicoob"_s,
             {topo(u"Sicoob"_s, formaLista(u"DBLkC_ModalidadeSicoob"_s)),
              favorecido(u"PnlFavorecidoSicoob"_s, u"PnlFavorecidoCPF_CNPJSicoob"_s, u"edtSicoobFavorecido"_s,
                         u"edtSicoobCnpjCpfFavorecido"_s, u"rgTipoPessoaSicoob"_s)},
             u"PgCSicoob"_s,
             {credito(u"TbSCreditoCCSicoob"_s, {conta(u"Sicoob"_s, c), credito1}, {}),
              liquidacao(u"TbSDupBancariaSicoob"_s, {boleto(u"Sicoob"_s, b)}),
              contasComCodigo(
                  u"TbSContasTributosComCodigoBarrasSicoob"_s,
                  {contas(u"Sicoob"_s, contasMaiusculas(u"Sicoob"_s, u"SpeedButton30"_s, u"SpeedButton32"_s)),
                   fgtsContas(u"Sicoob"_s, u"CkBPgtoFGTSSicoob"_s)}),
              tributos(u"TbSTributoSicoob"_s,
                       tributoNovo(u"Sicoob"_s, {u"cxDBRadioGroup30"_s, u"DBEdit189"_s, u"Label310"_s,
                                                 u"DBEditExercicioSicoob"_s, u"LblExercicioSicoob"_s,
                                                 u"Edt_CodigoPagamentoSicoob"_s, u"Label320"_s,
                                                 u"SpBCodigoPagamentoSicoob"_s, u"DBText25"_s}),
                       u"Tributo "_s, {})}});
    }
    return v;
}

} // namespace

const std::vector<PaginaBanco>& PaginasBancos()
{
    static const std::vector<PaginaBanco> paginas = constroiPaginas();
    return paginas;
}

} // namespace payables
