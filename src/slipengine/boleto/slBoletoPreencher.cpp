// Filling a slip from a title: the derived texts first, then the instruction lines, the report's
// title, each part from top to bottom, and last the compensation sheet's typeable line and bar code.
#include "src/slipengine/boleto/Logotipos.h"
#include "src/slipengine/boleto/slBoletoComum.h"

#include "platform/db/Format.h"
#include "platform/report/Layout.h"
#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Erros.h"

using namespace Qt::Literals::StringLiterals;

namespace slip {

namespace {

QString Q(std::string_view s)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString valor(Currency c)
{
    return db::FormatFloat(u"#,##0.00"_s, c.ToDouble());
}

QString valorPositivo(Currency c)
{
    // A zero or negative amount leaves its box empty instead of printing 0.00.
    return c > Currency() ? valor(c) : QString();
}

QString reais(Currency c)
{
    return db::FormatFloat(u"R$ #,##0.00"_s, c.ToDouble());
}

QString data(TDateTime d)
{
    return Q(FormatarData(d));
}

// A backslash makes the character after it a literal, and mascarar has to step over such pairs
// when it counts the digit places.
const QString kMascaraCPF = u"!000\\.000\\.000\\-00;0; "_s;
const QString kMascaraCNPJ = u"!00\\.000\\.000\\/0000\\-00;0; "_s;
const QString kMascaraCEP = u"00000-000;0; "_s;

// A number under an edit mask that keeps no literals. A number of digits only that is shorter than
// the mask lost its leading zeros on the way (tax numbers and postcodes are often kept as numbers),
// so it gets them back before it is placed.
QString mascarar(const QString& mascara, QString numero)
{
    // Only the part before the first semicolon draws the number. It has 11 places for a CPF, 14
    // for a CNPJ and 8 for a postcode, so the postcode 1234567 becomes 01234567 and prints as
    // 01234-567.
    const QString desenho = mascara.section(u';', 0, 0);
    int posicoes = 0;
    for (qsizetype i = 0; i < desenho.size(); ++i) {
        if (desenho[i] == u'\\') {
            ++i;
        } else if (desenho[i] == u'0' || desenho[i] == u'9' || desenho[i] == u'#') {
            ++posicoes;
        }
    }
    // An empty value is not padded, or a missing number would print as a row of zeros. One that
    // already has punctuation goes to the mask as it is.
    bool digitos = !numero.isEmpty();
    for (QChar c : numero)
        digitos = digitos && c.isDigit();
    if (digitos && numero.size() < posicoes) numero = numero.rightJustified(posicoes, u'0');
    return db::FormatMaskText(mascara, numero);
}

// A person of the third kind gets the number as stored, with neither label nor mask.
QString inscricao(const TslPessoa& p)
{
    const QString numero = Q(p.NumeroCPFCGC);
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        return u"CPF: "_s + mascarar(kMascaraCPF, numero);
    case tiPessoaJuridica:
        return u"CNPJ: "_s + mascarar(kMascaraCNPJ, numero);
    case tiOutro:
        break;
    }
    return numero;
}

// An empty nosso número or one whose value is 0 cannot name a title; one that is not a whole
// number is refused as the runtime refuses converting it. Any count of digits is a number here:
// the banks' nosso números run longer than a machine word.
void verificarNossoNumero(std::string_view nn)
{
    // Leading spaces and one sign are let through, then only digits. "12A", a lone "-" and a
    // string of spaces raise the conversion error; "000" and the empty string raise the
    // invalid-number error, because zero stays true when no other digit is met.
    std::string_view s = nn;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    bool zero = true;
    for (char c : s) {
        if (c < '0' || c > '9') throw EslConversao(Mensagem(msg::ValorInteiroInvalido, {nn}));
        zero = zero && c == '0';
    }
    if (s.empty() && !nn.empty()) throw EslConversao(Mensagem(msg::ValorInteiroInvalido, {nn}));
    if (zero) throw EslErro("Nosso Número em branco ou Inválido (" + std::string(nn) + ")!");
}

// The bars as one bit a pixel (0 black, 1 white): the PDF file stores the picture so, a few hundred
// bytes, and the page pictures draw it as before.
QImage imagemCodigoBarras(const TslImagem& img)
{
    QImage q(img.Largura, img.Altura, QImage::Format_Mono);
    q.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The picture starts all white and only the black pixels are cleared, so the gaps between the
    // bars need no work.
    q.fill(1);
    for (int y = 0; y < img.Altura; ++y) {
        // The row address is asked for each y because QImage pads its rows to a multiple of four
        // bytes. Within a row the leftmost pixel is the highest bit: x = 10 is in byte 1 and
        // clears bit 0x20.
        uchar* linha = q.scanLine(y);
        for (int x = 0; x < img.Largura; ++x)
            if (img.Preto(x, y)) linha[x >> 3] &= uchar(~(0x80 >> (x & 7)));
    }
    return q;
}

} // namespace

// The texts that every part prints alike, computed once before any field is written.
struct TslBoletoComum::Textos
{
    std::string banco; // three digits
    QString agencia, nossoNumero, carteira, especie, uso, cip;
    QString linha; // the typeable line
    QString chaveAsbace;
    QString processamento;
};

// Gives null when the layout has no such component in this part. Callers that use the result
// unchecked do so only where MontarParte has built the label.
rpt::TppLabel* TslBoletoComum::Rotulo(const QString& APrefixoStem, TslParte AParte)
{
    return Componente<rpt::TppLabel>(APrefixoStem + SufixoParte(AParte));
}

// A missing label is passed over in silence, which lets one filling serve four layouts with
// different boxes. A misspelt stem is passed over just the same, so check new names against the
// builder.
void TslBoletoComum::Escrever(const QString& APrefixoStem, TslParte AParte, const QString& ATexto)
{
    if (rpt::TppLabel* l = Rotulo(APrefixoStem, AParte)) l->Caption = ATexto;
}

// Goes through all known marks so that only the named one is left visible. The stem must match one
// of NomesLogotipos() exactly: an unknown one hides every mark and, unless the name is kept,
// empties the name as well, leaving a blank box.
void TslBoletoComum::MostrarBanco(const TslTitulo& ATitulo, TslParte AParte, const QString& ALogo,
                                  bool AManterNome, double ATamanhoNome)
{
    const QString suf = SufixoParte(AParte);
    for (const QString& logo : NomesLogotipos())
        if (auto* img = Componente<rpt::TppImage>(u"imgNomeBanco"_s + logo + suf))
            img->Visible = logo == ALogo;
    if (rpt::TppLabel* nome = Rotulo(u"txtNomeBanco"_s, AParte)) {
        nome->Caption =
            ALogo.isEmpty() || AManterNome ? Q(ATitulo.Cedente().ContaBancaria().Banco.Nome()) : QString();
        nome->Font.size = ATamanhoNome;
    }
}

void TslBoletoComum::bandDetalheBeforePrint()
{
    if (auto* img = Componente<rpt::TppImage>(u"imgCodigoBarras3"_s)) img->Picture = codigoBarras_;
}

// Everything the parts have in common is worked out first and handed to PreencherParte in one
// Textos, so that all parts of a slip agree.
void TslBoletoComum::PreencherBoleto(const TslTitulo& ATitulo)
{
    const TslTitulo& t = ATitulo;
    const TslCedente& cedente = t.Cedente();
    const TslContaBancaria& conta = cedente.ContaBancaria();
    const TslContaBoleto& cb = conta.Boleto();
    const bool sr = modelo_ == mbBoletoSemRegistro;
    Textos x;
    x.banco = std::string(std::string_view(conta.Banco.Codigo()));

    // 1. Derived texts.
    std::string agencia = std::string(std::string_view(cedente.CodigoCedente));
    // The beneficiary's code normally follows the agency, as in 0001/12345. The unregistered
    // layout and bank 399 in the general one print the code alone.
    if (!(sr || (modelo_ == mbBoleto && x.banco == "399")))
        agencia = std::string(std::string_view(conta.CodigoAgencia)) + "/" + agencia;
    // Checked before any component is written, so a title that is refused here leaves the layout
    // as it was.
    verificarNossoNumero(t.NossoNumero);
    std::string nosso(std::string_view(t.NossoNumero));
    if (!sr && cb.ImprimirDigitoBoleto == 1) nosso += "-" + t.CalcularDigitoNossoNumero();
    std::string carteira(std::string_view(t.Carteira)), especie, uso;
    // The bank's class comes after the defaults because it works on them. The document kind and
    // the bank-use text have no default: for a bank without a class they stay empty.
    if (const TslBancoClasse* classe = ProcurarBanco(x.banco))
        classe->FormatarBoleto(t, agencia, nosso, carteira, especie, uso);
    x.agencia = Q(agencia);
    x.nossoNumero = Q(nosso);
    x.carteira = Q(carteira);
    x.especie = Q(especie);
    x.uso = Q(uso);
    x.cip = Q(cb.CIP);
    x.processamento = data(Agora());

    // 2. Instruction lines.
    const TslTituloBoleto& boleto = t.Boleto();
    // Filling a layout again must not add to the lines of the filling before.
    instrucoes_.clear();
    // Bank 329 prints the title's own instructions above the ones derived from its amounts; the
    // others print them below.
    const bool primeiroDoTitulo = modelo_ == mbBoleto && x.banco == "329";
    auto doTitulo = [&] {
        for (const std::string& l : boleto.Instrucoes)
            instrucoes_ << Q(l);
    };
    if (primeiroDoTitulo) doTitulo();
    // A date of 0 means that none is set. A rebate without a date falls back to the due date,
    // while a discount or daily interest without one drops the words about the date.
    if (t.GeraObsevacaoPadraoVariaveis == 1) {
        if (t.DataProtesto != 0) instrucoes_ << u"Protestar em "_s + data(t.DataProtesto);
        if (t.ValorAbatimento != Currency())
            instrucoes_ << u"Conceder abatimento de "_s + reais(t.ValorAbatimento) +
                               u" para pagamento até "_s +
                               data(t.DataAbatimento != 0 ? t.DataAbatimento : t.DataVencimento);
        if (t.ValorDesconto != Currency())
            instrucoes_ << u"Conceder desconto de "_s + reais(t.ValorDesconto) +
                               (t.DataDesconto != 0 ? u" para pagamento até "_s + data(t.DataDesconto)
                                                    : QString());
        if (t.ValorMoraJuros != Currency())
            instrucoes_ << u"Cobrar juros de "_s + reais(t.ValorMoraJuros) + u" por dia de atraso"_s +
                               (t.DataMoraJuros != 0
                                    ? u" para pagamento a partir de "_s + data(t.DataMoraJuros)
                                    : QString());
    }
    if (!primeiroDoTitulo) doTitulo();
    // With this correspondent bank the slip also names the company that assigned the title, with
    // tax number and address. The unregistered layout leaves out the warning not to pay that
    // company directly, and bank 021 prints none of it.
    if (cb.BancoCorrespondente == "320" && modelo_ != mbBoleto021) {
        const QString razao = Q(cedente.Boleto().RazaoSocial);
        const TslEndereco& e = cedente.Endereco();
        if (!sr) instrucoes_ << u"Titulo cedido fiduciariamente, não pagar diretamente a "_s + razao;
        instrucoes_ << razao + u" CNPJ: "_s + Q(cedente.NumeroCPFCGC);
        instrucoes_ << Q(e.Rua) + u", "_s + Q(e.Numero) + u" - "_s + Q(e.CEP) + u" "_s + Q(e.Bairro) +
                           u" "_s + Q(e.Cidade) + u" "_s + Q(e.Estado);
    }

    // 3. Report title.
    const QString nomeBanco = Q(conta.Banco.Nome());
    // This text is also the caption of the preview window, since Montar sets CaptionFromTitle.
    ReportTitle = sr ? u"Cobrança - "_s + Q(t.NumeroDocumento) + u" - "_s + nomeBanco + u" - Sacado: "_s +
                           Q(t.Sacado.Nome)
                     : u" Cobrança - "_s + Q(t.NumeroDocumento) + u"  "_s + nomeBanco + u" - Sacado: "_s +
                           Q(t.Sacado.Nome);

    // The bar code, computed on a copy: the title is only read. The ASBACE key of bank 021 is the one
    // this bar code gives, so that the slip's key and bar code always agree.
    TslTitulo copia(t);
    const TslCobCodBar codigo = copia.CodigoBarra();
    x.linha = Q(codigo.LinhaDigitavel().view());
    // Has to be read after CodigoBarra() has run on the copy; before that the copy would still
    // hold the key the title came with.
    x.chaveAsbace = Q(copia.Boleto().ChaveASBACE);

    // 4 to 7. The parts.
    TitleBand().Visible = t.ImprimeComprovanteEntrega != aNao;
    if (TitleBand().Visible) PreencherParte(t, x, TslParte::Entrega);
    PreencherParte(t, x, TslParte::Recibo);
    rpt::TppCustomReport& registro = *SubDetails()[1];
    registro.SubDetailVisible = t.ImprimeFichaRegistro != tNao;
    registro.DetailBand().Visible = registro.SubDetailVisible;
    if (registro.SubDetailVisible) PreencherParte(t, x, TslParte::Registro);
    PreencherParte(t, x, TslParte::Compensacao);
    // PreencherParte writes a typeable line only on the payer's receipt, so the compensation sheet
    // gets its own here.
    Escrever(u"txtLinhaDigitavel"_s, TslParte::Compensacao, x.linha);
    codigoBarras_ = imagemCodigoBarras(codigo.Imagem());
    // Sets the picture at once. The unregistered layout depends on this call, as its band has no
    // hook; in the others the hook assigns the same picture again before printing.
    bandDetalheBeforePrint();
}

// Writes one part, field by field, through names made of stem and suffix. The bank header comes
// last, because it may replace captions and the code box that were set before it.
void TslBoletoComum::PreencherParte(const TslTitulo& t, const Textos& x, TslParte p)
{
    const bool sr = modelo_ == mbBoletoSemRegistro, mb = modelo_ == mbBoleto, m104 = modelo_ == mbBoleto104,
               m021 = modelo_ == mbBoleto021;
    const TslCedente& cedente = t.Cedente();
    const TslContaBoleto& cb = cedente.ContaBancaria().Boleto();
    auto txt = [&](const char16_t* stem, const QString& texto) {
        Escrever(u"txt"_s + QString::fromUtf16(stem), p, texto);
    };
    // Such a slip prints without portfolio and without the amounts of discount, additions and
    // total charged, and two of the captions beside them are cleared too.
    const bool itauSemRegistro = mb && x.banco == "341" && t.CobrancaRegistrada == 0;

    txt(u"DataVencimento", data(t.DataVencimento));
    txt(u"DataDocumento", data(t.DataDocumento));
    txt(u"DataProcessamento", sr ? QString() : x.processamento);
    txt(u"NumeroDocumento", Q(t.NumeroDocumento));
    txt(u"NossoNumero", x.nossoNumero);
    txt(u"AgenciaCodigoCedente", x.agencia);
    // Bank 033 shows its portfolio 101 under the letters RCR; the rest print what the bank's class
    // made of the portfolio.
    txt(u"Carteira", itauSemRegistro                                 ? QString()
                     : mb && x.banco == "033" && t.Carteira == "101" ? u"RCR"_s
                                                                     : x.carteira);
    txt(u"EspecieDocumento", sr ? QString() : mb && x.banco == "399" ? u"PD"_s : x.especie);
    txt(u"UsoBanco", x.uso);
    txt(u"CIP", x.cip);
    txt(u"Aceite", sr ? QString() : t.AceiteDocumento == adSim ? u"S"_s : u"N"_s);
    // Bank 399 is the one that spells the currency out, in both layouts that can print it.
    txt(u"EspecieMoeda", x.banco == "399" && (mb || sr) ? u"REAL"_s : u"R$"_s);
    for (const char16_t* vazio :
         {u"QuantidadeMoeda", u"ValorMoeda", u"ValorDescontoAbatimentoB", u"ValorMoraMulta"})
        txt(vazio, QString());
    txt(u"ValorDocumento", valor(t.ValorDocumento));
    // Discount and rebate share the first box, and other credits go into the second box for
    // additions. The boxes for other deductions and for fine and interest were emptied just above.
    txt(u"ValorDescontoAbatimento", itauSemRegistro ? QString() : valorPositivo(t.DescontoAbatimento));
    txt(u"ValorMoraMultaB", itauSemRegistro ? QString() : valorPositivo(t.ValorOutrosCreditos));
    txt(u"ValorCobrado", itauSemRegistro ? QString() : valorPositivo(t.ValorCobrado));
    if (itauSemRegistro) {
        Escrever(u"lblValorDescontoAbatimentoB"_s, p, QString());
        Escrever(u"lblValorMoraMultaB"_s, p, QString());
    }

    const QString local = Q(t.Boleto().LocalPagamento);
    if (rpt::TppLabel* l = Rotulo(u"txtLocalPagamento"_s, p)) {
        // Bank 409 keeps the payment place in the case it was entered in. Its size is set on the
        // larger parts only, smaller for bank 001; the delivery receipt keeps the 7 it was built
        // with.
        l->Caption = mb && x.banco == "409" ? local : local.toUpper();
        if (p != TslParte::Entrega) l->Font.size = mb && x.banco == "001" ? 7 : 8;
    }

    // The payer.
    const TslEndereco& e = t.Sacado.Endereco();
    txt(u"SacadoNome", Q(t.Sacado.Nome).toUpper());
    txt(u"SacadoCPFCGC", inscricao(t.Sacado));
    txt(u"SacadoRuaNumeroComplemento",
        (Q(e.Rua) + u", "_s + Q(e.Numero) + u"   "_s + Q(e.Complemento)).toUpper());
    txt(u"SacadoCEPBairroCidadeEstado", (mascarar(kMascaraCEP, Q(e.CEP)) + u"    "_s + Q(e.Bairro) +
                                         u"    "_s + Q(e.Cidade) + u"    "_s + Q(e.Estado))
                                            .toUpper());
    // The write-off code is the nosso número again, with the same check digit and formatting.
    txt(u"CodigoBaixa", sr ? QString() : x.nossoNumero);

    // The guarantor, or an empty row.
    const TslPessoa& avalista = t.SacadoAvalista();
    if (!std::string_view(avalista.Nome).empty()) {
        txt(u"SacadoAvalistaNome", Q(avalista.Nome).toUpper());
        txt(u"SacadoAvalistaCPFCGC", u"CNPJ: "_s + mascarar(kMascaraCNPJ, Q(avalista.NumeroCPFCGC)));
    } else {
        // Without a guarantor the caption goes as well, so that the row shows no title without a
        // value.
        Escrever(u"lblSacadoAvalista"_s, p, QString());
        txt(u"SacadoAvalistaNome", QString());
        txt(u"SacadoAvalistaCPFCGC", QString());
    }

    // Instructions.
    const bool avalistaResponde = cb.BoletoResponsabilidade == "S";
    QString legenda;
    if (m104)
        legenda = avalistaResponde ? (p == TslParte::Registro
                                          ? u"Instruções (Texto de Responsabilidade do Sacador/Avalista.)"_s
                                          : u"Instruções (Texto de Responsabilidade do Sacador/Avalista)"_s)
                                   : u"Instruções (Texto de Responsabilidade do Beneficiário)"_s;
    else
        legenda =
            avalistaResponde
                ? u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do Sacador/Avalista.)"_s
                : u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)"_s;
    if (auto* memo = Componente<rpt::TppMemo>(u"txtInstrucoes"_s + SufixoParte(p))) {
        // The delivery receipt has no memo and skips this block. Wherever the memo exists its
        // caption does too, so the label is used without a check.
        memo->Lines = instrucoes_;
        // A caption longer than its box takes a second line, and the instructions start under it.
        rpt::TppLabel* l = Rotulo(u"lblInstrucoes"_s, p);
        l->Caption = legenda;
        const double linha = rpt::lineHeightMm(l->Font);
        // The choice depends on the measured width, as the wording and the font decide whether the
        // text fits. The memo is placed again in both cases, so the position from the builder does
        // not last.
        l->WordWrap = rpt::textWidthMm(legenda, l->Font) > l->Width;
        l->Height = l->WordWrap ? 2 * linha : linha;
        memo->Top = l->Top + l->Height;
        if (m021) {
            auto* chave = Componente<rpt::TppLabel>(u"txtChaveASBACE"_s +
                                                    (p == TslParte::Recibo ? u"1"_s : SufixoParte(p)));
            chave->Caption = u"CHAVE ASBACE: "_s + x.chaveAsbace;
            // The key follows the memo, one unit below it, and so moves down too when the caption
            // takes two lines.
            chave->Top = memo->Top + memo->Height + rpt::px(1);
        }
    }
    if (sr) txt(u"Parcela", Q(t.Boleto().Parcela));

    // The beneficiary.
    QString nome = Q(cedente.Nome).toUpper();
    const bool temCnpj = !std::string_view(cedente.NumeroCPFCGC).empty();
    const QString cnpj = u"      CNPJ: "_s + Q(cedente.NumeroCPFCGC);
    // The correspondent bank decides first: with 707 the name gets that bank's name and no tax
    // number, even in the unregistered layout. The tax number is never added on the delivery
    // receipt, and bank 021 takes an addition only on the registration sheet.
    if (cb.BancoCorrespondente == "707") {
        if (!m021 || p == TslParte::Registro) nome += u" / BANCO DAYCOVAL S.A"_s;
    } else if (sr) {
        if (temCnpj && p != TslParte::Entrega) nome += cnpj;
    } else if (cb.BancoCorrespondente == "637" && temCnpj && p != TslParte::Entrega &&
               (!m021 || p == TslParte::Registro)) {
        nome += cnpj;
    }
    txt(u"NomeCedente", nome);
    if (sr && p == TslParte::Recibo) {
        txt(u"CedenteRuaNumeroComplementoBairro", Q(cedente.Endereco().Rua));
        txt(u"CedenteCEPEstado", Q(cedente.Endereco().Complemento));
    }
    if (rpt::TppLabel* endereco = Rotulo(u"txtEnderecoCedente"_s, p)) {
        const QString texto = Q(cedente.Boleto().EnderecoCedente);
        endereco->Caption = texto;
        endereco->Visible = !texto.isEmpty();
        if (texto.isEmpty()) {
            // The name takes the address's place: the line under the caption, from the box's left edge.
            rpt::TppLabel* n = Rotulo(u"txtNomeCedente"_s, p);
            rpt::TppLabel* c = Rotulo(u"lblNomeCedente"_s, p);
            // The width must grow before Left changes, or the difference would be 0. From 50 to 3
            // the name gains 47 units, 459 + 47 = 506, and so keeps its right edge.
            n->Width += n->Left - c->Left;
            n->Left = c->Left;
            n->Top = c->Top + c->Height;
        }
    }

    // The payer's receipt's title or typeable line.
    if (p == TslParte::Recibo) {
        if (m104) {
            txt(u"LinhaDigitavel4", x.linha);
        } else if (!sr) {
            // Only a beneficiary whose agreement asks for it gets the typeable line on the
            // receipt. One flag drives all three labels, as the line and the large title share a
            // place.
            const bool linha = cedente.Convenio().LinhaDigitavelRecibPagador == "1";
            rpt::TppLabel* l = Rotulo(u"txtLinhaDigitavel"_s, p);
            l->Caption = linha ? x.linha : QString();
            l->Visible = linha;
            Rotulo(u"lblReciboPagador"_s, p)->Visible = linha;
            Rotulo(u"lblReciboSacado"_s, p)->Visible = !linha;
        }
    }

    // Bank header: the code box as most banks have it, then what the layout's bank makes of it.
    const TslBanco& banco = cedente.ContaBancaria().Banco;
    // This default must be written before PreencherCabecalho, which replaces it for some banks,
    // for example with 748-X. In the other order their code would be lost.
    Escrever(u"txtCodigoBanco"_s, p, Q(banco.Codigo()) + u"-"_s + Q(banco.Digito()));
    PreencherCabecalho(t, p);
}

} // namespace slip
