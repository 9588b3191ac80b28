// The CNAB 240 remittance and return of Caixa: a file header, one lot (its header, the segments of
// the titles and its trailer) and a file trailer. A remittance carries each title in a segment P and a
// segment Q; a return in a segment T and a segment U.
#include "src/slipengine/Cnab.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Montador.h"
#include "src/slipengine/Ocorrencias.h"
#include "src/slipengine/Regras.h"
#include "src/slipengine/Texto.h"

namespace slip::cnab {

namespace {

// Used in error messages only; the file header writes a longer literal of its own.
constexpr std::string_view kNomeCaixa240 = "Caixa Econ. Federal";

std::string_view inscricao1(TTipoInscricao t)
{
    // Any type other than the two kinds of person becomes "3". Segment Q does not use this
    // function, because there the remaining types are written as "9".
    return t == tiPessoaFisica ? "1" : t == tiPessoaJuridica ? "2" : "3";
}

std::string_view emissao(TEmissaoBoleto e)
{
    // Each code fills two columns, 61 and 62 of segment P, so a new one must also have two
    // characters or it would not meet the field at 63. Every value without a case of its own gets
    // "52".
    switch (e) {
    case ebBancoEmite:
        return "11";
    case ebClienteEmite:
        return "22";
    case ebBancoReemite:
        return "41";
    default:
        return "52";
    }
}

void exigir104(const TslTitulo& t)
{
    // codigoBanco pads the code with zeros to three digits, so the comparison is made on the
    // padded form.
    if (codigoBanco(t) != "104")
        throw EslErro(Mensagem(msg::TituloDeOutroBanco240, {t.NossoNumero, "104", kNomeCaixa240}));
}

// The account's check digit: Modulo 11 with weights 2 to 9 over agency (5) and account (12). The
// fields are checked for digits before it is computed.
std::string digitoConta(const TslContaBancaria& cb)
{
    // The capacity is exactly the two fields, 5 + 12; widening either one means raising it too.
    Montador<17> m;
    m.campo(cb.CodigoAgencia, 5);
    m.campo(cb.NumeroConta, 12);
    return {regras::m11(m, 9)};
}

// The account fields as the headers and segment P write them, from pos: agency, its digit, account,
// its digit and the account's check digit.
void conta(Gravador& g, int pos, const TslContaBancaria& cb)
{
    // Twenty columns are written, pos to pos + 19, so the caller goes on at pos + 20: 73 after 53
    // in the file header, 74 after 54 in the lot header and 38 after 18 in segment P. The calls of
    // the chain run from left to right, so agency and account have been checked by the time
    // digitoConta reads them.
    g.exigido(cb.CodigoAgencia, "agência")
        .d(pos, 5, cb.CodigoAgencia, "agência")
        .d(pos + 5, 1, cb.DigitoAgencia, "dígito da agência")
        .exigido(cb.NumeroConta, "conta")
        .d(pos + 6, 12, cb.NumeroConta, "conta")
        .d(pos + 18, 1, cb.DigitoConta, "dígito da conta")
        .lit(pos + 19, digitoConta(cb));
}

// The whole days from the due date to an instruction's date, refused when the field cannot hold them.
long long prazo(const Gravador& g, const TslTitulo& t, TDateTime data, std::string_view nome,
                long long maximo)
{
    long long dias = 0;
    // No count of days, or a date on or before the due date, gives 0, which segment P writes as no
    // instruction. A title due on the 10th with protest on the 15th gives 5.
    if (!diasEntre(t.DataVencimento, data, dias) || dias <= 0) return 0;
    if (dias > maximo)
        throw EslErro(
            Mensagem(msg::PrazoExcedenteRemessa, {nome, std::to_string(dias), t.NossoNumero, t.SeuNumero,
                                                  g.banco().Codigo(), std::to_string(maximo)}));
    return dias;
}

} // namespace

bool remessaCnab240Caixa(const TslBancoClasse& banco, TslCobranca& c, TslLinhas& r)
{
    // Must come first: it clears r and refuses an empty collection, which is what makes reading
    // title 0 just below valid.
    const int n = iniciarRemessa(banco, c, r, kRemessa240);

    const TslTitulo& p = c.Titulos[0];
    exigir104(p);
    const TslContaBancaria& cp = p.Cedente().ContaBancaria();
    {
        // The file header takes beneficiary and account from the first title alone. The other
        // titles are not compared with it; each one's own account goes into its segment P.
        Gravador g(r, 240, banco, &p);
        g.lit(1, "104")
            .lit(4, "0000")
            .lit(8, "0")
            .brancos(9, 9)
            .lit(18, inscricao1(p.Cedente().TipoInscricao))
            .d(19, 14, p.Cedente().NumeroCPFCGC, "CPF/CNPJ do beneficiário")
            .d(33, 16, p.Cedente().CodigoCedente, "código do beneficiário")
            .brancos(49, 4);
        conta(g, 53, cp);
        g.x(73, 30, p.Cedente().Nome)
            .x(103, 30, "CAIXA ECONOMICA FEDERAL")
            .brancos(133, 10)
            .lit(143, "1")
            .ddmmaaaa(144, c.DataArquivo, "data do arquivo")
            .hhmmss(152, c.DataArquivo)
            .numeroArquivo(158, 6, c.NumeroArquivo)
            .lit(164, "030")
            .zeros(167, 5)
            .brancos(172, 20)
            .x(192, 20, c.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : "")
            .brancos(212, 29)
            .fim();
    }
    {
        // The CPF/CNPJ has 15 columns here against 14 in the file header, so the fields after it
        // sit one column further right and the account starts at 54 instead of 53.
        Gravador g(r, 240, banco, &p);
        g.lit(1, "104")
            .lit(4, "0001")
            .lit(8, "1")
            .lit(9, "R")
            .lit(10, "01")
            .lit(12, "00")
            .lit(14, "020")
            .lit(17, " ")
            .lit(18, inscricao1(p.Cedente().TipoInscricao))
            .d(19, 15, p.Cedente().NumeroCPFCGC, "CPF/CNPJ do beneficiário")
            .d(34, 16, p.Cedente().CodigoCedente, "código do beneficiário")
            .brancos(50, 4);
        conta(g, 54, cp);
        g.x(74, 30, p.Cedente().Nome)
            .brancos(104, 40)
            .brancos(144, 40)
            .numeroArquivo(184, 8, c.NumeroArquivo)
            .ddmmaaaa(192, c.DataArquivo, "data do arquivo")
            .brancos(200, 8)
            .brancos(208, 33)
            .fim();
    }

    // Declared outside the loop so that its memory serves all titles; each title's address is
    // written into its segment Q before the next one overwrites it.
    std::string endereco;
    for (int i = 0; i < n; ++i) {
        const TslTitulo& t = c.Titulos[i];
        // Checked for every title, since the test before the headers covered only the first.
        exigir104(t);
        // An empty code means the title's occurrence has no counterpart in this remittance, and
        // the title is refused. The same code goes into both segments, so P and Q ask for the same
        // movement.
        const std::string_view ocorrencia = OcorrenciaRemessaCnab240Caixa(t.TipoOcorrencia);
        if (ocorrencia.empty())
            throw EslErro(Mensagem(msg::OcorrenciaRemessaInvalida, {t.NossoNumero, t.SeuNumero}));
        // These two flags choose code, date and amount together, so the three fields of a group
        // agree: without interest, column 118 is "4" and the date passed is 0.
        const bool juros = t.ValorMoraJuros > Currency();
        const bool desconto = t.ValorDesconto > Currency();
        {
            // Segment P takes the odd numbers of the lot and Q the even ones: the first title has
            // 1 and 2, the second 3 and 4. With the limit of 49999 titles the last number is
            // 99998, which still fits the five columns.
            Gravador g(r, 240, banco, &t);
            g.lit(1, "104")
                .lit(4, "0001")
                .lit(8, "3")
                .inteiro(9, 5, 2 * i + 1)
                .lit(14, "P")
                .lit(15, " ")
                .lit(16, ocorrencia);
            conta(g, 18, t.Cedente().ContaBancaria());
            // The limits follow the widths of the fields: two columns at 222 for protest, three at
            // 225 for the write-off. A result of 0 also selects the code for no instruction, "3"
            // at 221 and "2" at 224.
            const long long protesto = prazo(g, t, t.DataProtesto, "protesto", 99);
            const long long baixa = prazo(g, t, t.DataBaixa, "baixa", 999);
            g.brancos(38, 9);
            // A title whose slip the bank issues may leave its number to the bank; any other names
            // its title by it.
            if (t.EmissaoBoleto != ebBancoEmite) g.exigido(t.NossoNumero, "nosso número");
            g.d(47, 11, t.NossoNumero, "nosso número")
                .lit(58, "1")
                .lit(59, "1")
                .lit(60, "1")
                .lit(61, emissao(t.EmissaoBoleto))
                .d(63, 11, t.SeuNumero, "seu número")
                .brancos(74, 4)
                .ddmmaaaa(78, t.DataVencimento, "data de vencimento", true)
                .valor(86, 15, t.ValorDocumento, "valor do documento")
                .zeros(101, 5)
                .lit(106, " ")
                .lit(107, EspecieRemessaCnab240Caixa(t.EspecieDocumento))
                .lit(109, t.AceiteDocumento == adSim ? "A" : "N")
                .ddmmaaaa(110, t.DataDocumento, "data do documento", true)
                .lit(118, juros ? "1" : "4")
                .ddmmaaaa(119, juros ? t.DataMoraJuros : 0, "data de mora e juros")
                // a negative interest is refused, as every amount of the file is, and not sent as none
                .valor(127, 15, t.ValorMoraJuros < Currency() || juros ? t.ValorMoraJuros : Currency(),
                       "valor de mora e juros")
                .lit(142, desconto ? "1" : "0")
                .ddmmaaaa(143, desconto ? t.DataDesconto : 0, "data do desconto")
                .valor(151, 15, desconto ? t.ValorDesconto : Currency(), "valor do desconto")
                .valor(166, 15, t.ValorIOF, "valor do IOF")
                .valor(181, 15, t.ValorAbatimento, "valor do abatimento")
                .x(196, 25, t.SeuNumero)
                .lit(221, protesto > 0 ? "1" : "3")
                .inteiro(222, 2, protesto)
                .lit(224, baixa > 0 ? "1" : "2")
                .inteiro(225, 3, baixa)
                .lit(228, "09")
                .brancos(230, 10)
                .brancos(240, 1)
                .fim();
        }
        const TslEndereco& e = t.Sacado.Endereco();
        // Written directly after the title's segment P, with the next number and the same
        // occurrence. The reader of returns relies on the same adjacency for T and U, as nothing
        // else ties the second segment to its title.
        Gravador(r, 240, banco, &t)
            .lit(1, "104")
            .lit(4, "0001")
            .lit(8, "3")
            .inteiro(9, 5, 2 * i + 2)
            .lit(14, "Q")
            .lit(15, " ")
            .lit(16, ocorrencia)
            .lit(18, t.Sacado.TipoInscricao == tiPessoaFisica     ? "1"
                     : t.Sacado.TipoInscricao == tiPessoaJuridica ? "2"
                                                                  : "9")
            .exigido(t.Sacado.NumeroCPFCGC, "CPF/CNPJ do sacado")
            .d(19, 15, t.Sacado.NumeroCPFCGC, "CPF/CNPJ do sacado")
            .exigido(t.Sacado.Nome, "nome do sacado")
            .x(34, 40, t.Sacado.Nome)
            .x(74, 40, enderecoSacado(t, endereco))
            .x(114, 15, e.Bairro)
            .exigido(e.CEP, "CEP do sacado")
            .de(129, 8, e.CEP, "CEP do sacado")
            .x(137, 15, e.Cidade)
            .xd(152, 2, e.Estado)
            .lit(154, "0")
            .zeros(155, 15)
            .brancos(170, 40)
            .brancos(210, 3)
            .brancos(213, 20)
            .brancos(233, 8)
            .fim();
    }

    // The lot counts its own header and trailer besides two segments for each title: three titles
    // give 2 + 6 = 8 records.
    Gravador(r, 240, banco, nullptr)
        .lit(1, "104")
        .lit(4, "0001")
        .lit(8, "5")
        .brancos(9, 9)
        .inteiro(18, 6, 2 + 2LL * n)
        .zeros(24, 6)
        .zeros(30, 17)
        .brancos(47, 23)
        .zeros(70, 6)
        .zeros(76, 17)
        .brancos(93, 31)
        .brancos(124, 117)
        .fim();
    // Here the count adds the file's header and trailer, so the same three titles give 10; the
    // field before it says that there is one lot. The total must stay equal to registrosFixos plus
    // registrosPorTitulo for each title in kRemessa240.
    Gravador(r, 240, banco, nullptr)
        .lit(1, "104")
        .lit(4, "9999")
        .lit(8, "9")
        .brancos(9, 9)
        .inteiro(18, 6, 1)
        .inteiro(24, 6, 4 + 2LL * n)
        .brancos(30, 6)
        .brancos(36, 205)
        .fim();
    // The only result: whatever is refused on the way leaves by an exception.
    return true;
}

namespace {

// The beneficiary as the file header gives it, put on every title.
struct Beneficiario
{
    TTipoInscricao tipo;
    // The strings are copies, so they do not depend on the header's reader. retornoCnab240Caixa
    // fills the struct by position, and as these members share one type, a changed order here
    // would compile and put values in the wrong fields.
    std::string cpfCnpj, codigo, agencia, digitoAgencia, conta, digitoConta, nome;
};

void exigirBanco(const Leitor& l)
{
    if (l.texto(1, 3) != "104") l.erro(Mensagem(msg::RegistroOutroBanco, {l.texto(1, 3), "104"}));
}

[[noreturn]] void tipoDetalhe(const Leitor& l)
{
    // A lot header among the details has type 1 and means that a second lot begins, so it gets a
    // message of its own; any other type gets the general one.
    l.erro(Mensagem(msg::RegistroTipo,
                    {l.texto(8, 1), l.em(8) == '1'
                                        ? "um registro de detalhe (tipo 3); o arquivo tem mais de um lote, "
                                          "e um retorno é lido com um lote só"
                                        : "um registro de detalhe (tipo 3)"}));
}

void verificarRegistro(const Leitor& l, const TslLinhas& r)
{
    // Size is checked before any column is read. Line numbers start at 1, so numero() equals
    // Count() on the last line only, the one line that may lack its line break.
    l.exigirTamanho(240, l.numero() == r.Count() && r.UltimaSemQuebra());
    exigirBanco(l);
}

void lerT(const Leitor& l, const Beneficiario& b, TslTitulo& t)
{
    // Movement, payer and amounts come from the segment, while the beneficiary and its account
    // come from the file header. All titles of a file thus read alike in their beneficiary, which
    // lets partilharCedente keep a single object for them.
    TslContaBancaria& cb = t.Cedente().ContaBancaria();
    t.TipoOcorrencia = OcorrenciaRetornoCnab240Caixa(l.inteiro(16, 2, "código de movimento"));
    t.NossoNumero = l.texto(47, 10);
    t.SeuNumero = l.texto(59, 11);
    t.DataVencimento = l.ddmmaaaa(74, "data de vencimento");
    t.ValorDocumento = l.valor(82, 15, "valor do título");
    t.Sacado.TipoInscricao = inscricaoDe1(l.texto(133, 1));
    t.Sacado.NumeroCPFCGC = l.texto(134, 15);
    t.Sacado.Nome = l.aparado(149, 40);
    t.ValorDespesaCobranca = l.valor(199, 15, "valor da tarifa");
    t.MotivoRejeicaoComando = l.texto(214, 10);
    t.Cedente().TipoInscricao = b.tipo;
    t.Cedente().NumeroCPFCGC = b.cpfCnpj;
    t.Cedente().CodigoCedente = b.codigo;
    t.Cedente().Nome = b.nome;
    cb.Banco.setCodigo("104");
    cb.CodigoAgencia = b.agencia;
    cb.DigitoAgencia = b.digitoAgencia;
    cb.NumeroConta = b.conta;
    cb.DigitoConta = b.digitoConta;
}

void lerU(const Leitor& l, TslTitulo& t)
{
    // Completes the title that lerT began, setting fields from the bank's charges and credits. No
    // title number is read from segment U, so the caller must pass the title of the line just
    // before.
    t.ValorMoraJuros = l.valor(18, 15, "juros, multa e encargos");
    t.ValorDesconto = l.valor(33, 15, "valor do desconto");
    t.ValorAbatimento = l.valor(48, 15, "valor do abatimento");
    t.ValorIOF = l.valor(63, 15, "valor do IOF");
    t.ValorOutrasDespesas = l.valorAparado(108, 15, "valor de outras despesas");
    t.ValorOutrosCreditos = l.valorAparado(123, 15, "valor de outros créditos");
    t.DataCredito = l.ddmmaaaa(146, "data do crédito");
}

} // namespace

bool retornoCnab240Caixa(const TslBancoClasse&, TslCobranca& c, const TslLinhas& r)
{
    // Emptied at once and filled again only at the end, so a refused file leaves the collection
    // without titles instead of with those of an earlier return.
    c.Titulos.Clear();
    if (r.Vazia()) throw EslErro(std::string(msg::RetornoVazio));

    const Leitor h(c, r[0], 1);
    // The size is settled first because every test after it reads fixed columns. The layout is set
    // before the exception, so the caller can still see that the file was of another kind.
    if (h.tamanho() != 240) {
        c.LayoutArquivo = laOutro;
        throw EslErro(Mensagem(msg::TamanhoDiferente240, {std::to_string(h.tamanho())}));
    }
    c.LayoutArquivo = laCNAB240;
    // A return has "2" in this column and a remittance has "1", so a file written by
    // remessaCnab240Caixa is refused here.
    if (h.em(143) != '2') throw EslErro(c.NomeArquivo + std::string(msg::NaoERetornoCNAB240));
    if (h.texto(1, 3) != "104") throw EslErro(Mensagem(msg::RetornoDeOutroBanco, {"104", kNomeCaixa240}));
    if (h.em(8) != '0') throw EslErro(std::string(msg::HeaderInvalido240));
    // The order follows the members of Beneficiario. The account columns are those that conta
    // writes from 53: agency at 53, its digit at 58, account at 59 and its digit at 71; column 72
    // is not read.
    const Beneficiario b{inscricaoDe1(h.texto(18, 1)), std::string(h.texto(19, 14)),
                         std::string(h.texto(33, 16)), std::string(h.texto(53, 5)),
                         std::string(h.texto(58, 1)),  std::string(h.texto(59, 12)),
                         std::string(h.texto(71, 1)),  std::string(h.aparado(73, 30))};

    const int n = r.Count();
    // Needed before r[1], r[n - 2] and r[n - 1] are taken as three distinct records after the
    // header. Exactly four lines is a valid return with no titles: the loop below does not run.
    if (n < 4)
        ErroLinhaRetorno(
            c.NomeArquivo, n,
            "o arquivo termina aqui, mas um retorno CNAB240 tem ao menos quatro registros: os headers "
            "de arquivo e de lote e os trailers de lote e de arquivo");

    const Leitor lote(c, r[1], 2);
    verificarRegistro(lote, r);
    // "T" marks a return where the remittance's lot header has "R"; the "01" after it is the same
    // in both.
    if (lote.texto(9, 3) != "T01" || lote.em(8) != '1') throw EslErro(std::string(msg::LoteInvalido));
    c.DataArquivo = lote.ddmmaaaa(192, "data do arquivo");
    // Eight digits are at most 99999999, which fits an int of 32 bits. Date and number have the
    // columns of the remittance's lot header.
    c.NumeroArquivo = static_cast<int>(lote.inteiroAparado(184, 8, "número do arquivo"));

    // The trailers first, so that a file cut short is told as such rather than by its last detail.
    const Leitor trailer(c, r[n - 1], n);
    verificarRegistro(trailer, r);
    if (trailer.em(8) != '9')
        trailer.erro(Mensagem(msg::RegistroTipo, {trailer.texto(8, 1), "o trailer de arquivo (tipo 9)"}));
    const Leitor trailerLote(c, r[n - 2], n - 1);
    verificarRegistro(trailerLote, r);
    if (trailerLote.em(8) != '5')
        trailerLote.erro(
            Mensagem(msg::RegistroTipo, {trailerLote.texto(8, 1), "o trailer de lote (tipo 5)"}));

    // Titles gather in this local list, so an error in any line discards them all and c never
    // holds part of a file.
    TslTituloList titulos;
    // A segment T and a segment U for each title, between the lot header and the trailers.
    titulos.Reservar((n - 4) / 2);
    // Each title is its segment T followed at once by its segment U, and then by the bank's optional
    // segments Y; a code out of this order is a damaged line, which skipped would lose a title's
    // fields or make one up.
    TslTitulo* pendente = nullptr; // the title of the segment T on the line before, awaiting its U
    int linhaT = 0;
    bool aposU = false; // the last segment was a title's U or a Y after it
    // Starts on the third line and stops before the two trailers already read.
    for (int i = 2; i < n - 2; ++i) {
        const Leitor l(c, r[i], i + 1, r.Ascii());
        verificarRegistro(l, r);
        if (l.em(8) != '3') tipoDetalhe(l);
        const long long seq = l.inteiro(9, 5, "número do registro no lote");
        if (seq != i - 1)
            l.erro(Mensagem(msg::RegistroSequencia, {std::to_string(seq), std::to_string(i - 1)}));
        const char segmento = l.em(14);
        // A character that is no letter points to a damaged line and has its own message. Lower
        // case passes this test but matches no branch below, so "t" ends as an unknown segment.
        if ((segmento < 'A' || segmento > 'Z') && (segmento < 'a' || segmento > 'z'))
            l.erro(Mensagem(msg::RegistroSegmento, {l.texto(14, 1)}));
        // Tested before the branches, so the T branch can overwrite pendente without losing a
        // title: two segments T in a row are refused here, with the line of the first one in the
        // message.
        if (pendente && segmento != 'U')
            l.erro(Mensagem(msg::RegistroSemSegmentoU, {l.texto(14, 1), std::to_string(linhaT)}));
        if (segmento == 'T') {
            pendente = &titulos.Novo();
            linhaT = i + 1;
            lerT(l, b, *pendente);
            // Must follow lerT, because it compares beneficiaries and the new title has none to
            // compare until the segment is read.
            partilharCedente(titulos);
            aposU = false;
        } else if (segmento == 'U') {
            // Also refuses a second U for one title, since the first has already cleared pendente.
            if (!pendente) l.erro(std::string(msg::RegistroSegmentoU));
            lerU(l, *pendente);
            pendente = nullptr;
            aposU = true;
        } else if (segmento == 'Y') {
            // The flag stays set, so several segments Y may follow one U; their contents are not
            // kept. As a Y directly after a T is refused above, this catches a Y that opens the
            // lot.
            if (!aposU) l.erro(std::string(msg::RegistroSegmentoY));
        } else {
            l.erro(Mensagem(msg::RegistroSegmentoDesconhecido, {l.texto(14, 1)}));
        }
    }
    // The loop sees a missing U only when another detail follows, so a T on the lot's last detail
    // line is caught here and reported at the lot trailer.
    if (pendente) trailerLote.erro(Mensagem(msg::RegistroLoteSemSegmentoU, {std::to_string(linhaT)}));

    // Counts are compared after the details, so a bad line is reported by its own fault first. The
    // lot holds all lines except the file's header and trailer: 8 in a file of 10.
    const long long noLote = trailerLote.inteiro(18, 6, "quantidade de registros do lote");
    if (noLote != n - 2)
        trailerLote.erro(Mensagem(msg::RegistroContagem, {"trailer de lote", std::to_string(noLote),
                                                          "o lote tem " + std::to_string(n - 2)}));
    const long long noArquivo = trailer.inteiro(24, 6, "quantidade de registros do arquivo");
    if (noArquivo != n)
        trailer.erro(Mensagem(msg::RegistroContagem, {"trailer de arquivo", std::to_string(noArquivo),
                                                      "o arquivo tem " + std::to_string(n)}));

    // Reached only when every line and both counts agree.
    c.Titulos = std::move(titulos);
    return true;
}

} // namespace slip::cnab
