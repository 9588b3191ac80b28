/*
 * Holds the wording helpers of the payment receipts and the class that draws one copy of a
 * receipt. The TViaRecibo constructor lays the copy out from top to bottom in a band, starting at
 * a given offset, and keeps pointers to the parts that vary; Preenche later writes one receipt's
 * data into them and may be called again for the next. Parts that the format leaves out keep null
 * pointers, which Preenche tests before writing.
 */
#include "src/payables/RelatorioRecibo.h"

#include "platform/db/Format.h"
#include "src/data/FuncoesBanco.h"
#include "src/reports/MolduraRelatorio.h"

using namespace rpt;
using namespace Qt::StringLiterals;

namespace recibo {

// The stronger closing, a full and irrevocable discharge; kFechoSimples only confirms the receipt.
const QString kFechoQuitacao = u"Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável "
                               "quitação, nada mais tendo a receber. "_s;
const QString kFechoSimples = u"Por ser verdade, firmo o presente recibo. "_s;

QString Valor(double v)
{
    // Groups thousands and keeps two decimals, so zero prints as a figure and not as a blank.
    return db::FormatFloat(u"#,0.00"_s, v);
}

QString DataPorExtenso(const QDate& d, bool maiusculas)
{
    static const char* const meses[] = {"janeiro",  "fevereiro", "março",    "abril",
                                        "maio",     "junho",     "julho",    "agosto",
                                        "setembro", "outubro",   "novembro", "dezembro"};
    // Has to precede the lookup: an invalid date has month 0, which would index before the table.
    if (!d.isValid()) return {};
    const QString de = maiusculas ? u" DE "_s : u" de "_s;
    // Months count from 1 and the table from 0, so month 3 reads entry 2, "março".
    QString mes = QString::fromUtf8(meses[d.month() - 1]);
    if (maiusculas) mes = mes.toUpper();
    return QString::number(d.day()) + de + mes + de + QString::number(d.year());
}

QString Extenso(const TExtenso& e, double v)
{
    return u"("_s + e.Extenso(v) + u")"_s;
}

// The wording depends on the number of settlements and on whether the dates differ: differing
// dates read "parcial"; equal dates read "total" for one settlement and "final" for two or more. A
// count of zero gives an empty phrase.
QString Referente(int qtdBaixas, bool datasDiferem)
{
    if (qtdBaixas > 1)
        return datasDiferem ? u"referente ao pagamento parcial do(s):"_s
                            : u"referente ao pagamento final do(s):"_s;
    if (qtdBaixas == 1)
        return datasDiferem ? u"referente ao pagamento parcial do(s):"_s
                            : u"referente ao pagamento total do(s):"_s;
    return {};
}

void CarregaLogo(std::initializer_list<TppImage*> imagens, bool& carregado)
{
    if (carregado) return;
    // Set before the attempt, so a logo that fails to load is not tried again at each print.
    // Images absent from this call's list are not filled later under the same flag.
    carregado = true;
    // a logo that cannot be read leaves the images empty; the receipt still prints
    try {
        if (auto logo = LogotipoEmpresa())
            for (TppImage* i : imagens)
                i->Picture = *logo;
    } catch (const std::exception&) {
    }
}

} // namespace recibo

// y runs down the copy, measured from the copy's own top. The helpers rotulo and campo add topo
// themselves, while direct b.Add calls have to add it; forgetting it would draw the second copy's
// part over the first.
TViaRecibo::TViaRecibo(TppBand& b, double topo, double largura, const TFormatoViaRecibo& formato)
    : formato_(formato)
{
    const FontSpec normal = FonteRelatorio(8);
    const FontSpec negrito = FonteRelatorio(8, true);
    const double linha = 4.2;
    auto rotulo = [&](double x, double y, double w, const QString& texto, bool forte = true) -> TppLabel& {
        auto& l = b.Add<TppLabel>(x, topo + y, w, linha, forte ? negrito : normal);
        l.Caption = texto;
        return l;
    };
    // An empty label in the normal font, whose pointer is kept for Preenche.
    auto campo = [&](double x, double y, double w) -> TppLabel* { return &rotulo(x, y, w, {}, false); };

    Logo = &b.Add<TppImage>(0, topo, 28, 16, normal);
    Logo->MaintainAspect = true;
    auto& titulo = b.Add<TppLabel>(largura / 2 - 30, topo, 60, 7, FonteRelatorio(14, true));
    titulo.Caption = u"  Recibo"_s;
    titulo.Alignment = HAlign::Center;
    if (!formato.via.isEmpty()) {
        auto& via = rotulo(largura - 25, 0, 25, formato.via);
        via.Alignment = HAlign::Right;
    }
    double y = 8;
    // Clears the logo, which is 28 wide.
    const double x = 32;
    if (formato.estiloF) {
        rotulo(x, y, 22, u"Empresa"_s);
        empresa_ = campo(x + 23, y, largura - x - 23);
        y += linha;
        rotulo(x, y, 22, u"Endereço"_s);
        // In this style the address takes two lines, the first held by filial_ and the second by
        // endereco_.
        filial_ = campo(x + 23, y, largura - x - 23);
        y += linha;
        endereco_ = campo(x + 23, y, largura - x - 23);
        y += linha;
        rotulo(x, y, 30, u"Inscrição Estadual"_s);
        inscricao_ = campo(x + 31, y, 40);
        rotulo(x + 73, y, 12, u"CNPJ"_s);
        cnpj_ = campo(x + 86, y, 36);
        rotulo(x + 124, y, 16, u"Fone/Fax"_s);
        fone_ = campo(x + 141, y, largura - x - 141);
    } else {
        rotulo(x, y, 22, u"Empresa"_s);
        empresa_ = campo(x + 23, y, largura - x - 23);
        y += linha;
        rotulo(x, y, 22, u"Filial"_s);
        filial_ = campo(x + 23, y, 70);
        rotulo(x + 95, y, 18, u"Endereço"_s);
        endereco_ = campo(x + 114, y, largura - x - 114);
        y += linha;
        rotulo(x, y, 22, u"Inscr. Est."_s);
        inscricao_ = campo(x + 23, y, 40);
        rotulo(x + 65, y, 12, u"CNPJ"_s);
        cnpj_ = campo(x + 78, y, 36);
        rotulo(x + 116, y, 16, u"Fone/Fax"_s);
        fone_ = campo(x + 133, y, largura - x - 133);
    }
    // The company block ends at 21.6 in the plain style and 25.8 in the other. The floor of 17
    // would matter only for a shorter block, to stay below the logo's 16.
    y = std::max(y + linha + 1, 17.0);
    auto& caixa = b.Add<TppShape>(largura - 72, topo + y, 72, 7, normal);
    caixa.PenWidth = 0.5;
    rotulo(largura - 70, y + 1.2, 26, u"Valor Recebido"_s);
    rotulo(largura - 43, y + 1.2, 6, u"R$"_s);
    ValorRecebido = &b.Add<TppLabel>(largura - 36, topo + y + 0.8, 34, 5, FonteRelatorio(10, true));
    ValorRecebido->Alignment = HAlign::Right;
    y += 9;
    rotulo(0, y, 100, formato.declaracao, false);
    firma_ = &rotulo(101, y, largura - 101, {});
    y += linha;
    rotulo(0, y, 40, u"a importância líquida de R$"_s, false);
    Importancia = &rotulo(40, y, 26, {});
    Extenso = campo(67, y, largura - 67);
    Extenso->WordWrap = true;
    // Two lines are reserved for the amount in words, and y moves by the same height below, so the
    // two have to change together.
    Extenso->Height = 2 * linha;
    y += 2 * linha + 0.5;
    Referente = &rotulo(0, y, largura, u"referente ao pagamento do(s):"_s, false);
    y += linha;
    rotulo(0, y, 22, u"Título(s):"_s);
    titulos_ = campo(23, y, largura - 23);
    y += linha;
    rotulo(0, y, formato.estiloF ? 27 : 22, formato.estiloF ? u"Data de Emissão:"_s : u"Emissão(ões):"_s);
    emissoes_ = campo(formato.estiloF ? 28 : 23, y, largura - 28);
    y += linha;
    if (formato.vencimentos) {
        rotulo(0, y, 22, u"Vencimento(s):"_s);
        vencimentos_ = campo(23, y, largura - 23);
        y += linha;
    }
    if (formato.formas) {
        LabelFormas = &rotulo(0, y, 70,
                              formato.estiloF ? u"Através das formas de Pagamento:"_s
                                              : u"Através das formas de pagamento:"_s);
        y += linha;
        // At least one line of 3.6 is kept: 3 lines give 10.8, and 0 gives 3.6 as the starting
        // height of a box that grows.
        const double altura = std::max(formato.linhasFormas, 1) * 3.6;
        Formas = &b.Add<TppMemo>(4, topo + y, formato.estiloF ? 66 : largura - 4, altura, normal);
        Formas->Stretch = formato.linhasFormas <= 0 || formato.formasCrescem;
        if (formato.estiloF) {
            // Three more columns beside Formas, which spans 4 to 70: they start at 71, 142 and
            // 169, the last running to the right edge.
            const double colunas[3][2] = {{71, 70}, {142, 26}, {169, largura - 169}};
            for (int i = 0; i < 3; ++i) {
                FormasColunas[i] = &b.Add<TppMemo>(colunas[i][0], topo + y, colunas[i][1], altura, normal);
                FormasColunas[i]->WordWrap = false;
                FormasColunas[i]->Stretch = Formas->Stretch;
            }
            // Wrapping is off in the four memos because a wrapped line in one would push its rows
            // out of step with the others.
            Formas->WordWrap = false;
        }
        y += Formas->Height + 0.5;
    }
    // what follows a box that grows moves down with it
    TppComponent* cresce = Formas && Formas->Stretch ? Formas : nullptr;
    // Taken after the forms' memos are added, so the columns beside the growing box are not
    // shifted, nor is an earlier copy in the same band. Whatever must move down with the box has
    // to be added after this point.
    const std::size_t primeiroAbaixo = b.Components().size();
    if (formato.observacoes) {
        rotulo(0, y, 30, u"Observações:"_s);
        y += linha;
        // The titles and their observations stand side by side, each four lines high.
        TitulosObservacoes = &b.Add<TppMemo>(4, topo + y, 40, 4 * 3.6, normal);
        Observacoes = &b.Add<TppMemo>(45, topo + y, largura - 45, 4 * 3.6, normal);
        y += 4 * 3.6 + 0.5;
    }
    if (formato.estiloF) {
        rotulo(0, y, 22, u"Observação:"_s);
        observacao_ = campo(23, y, largura - 23);
        y += linha;
    }
    Fecho = campo(0, y, largura);
    Fecho->WordWrap = true;
    Fecho->Height = 2 * linha;
    y += 2 * linha;
    localData_ = campo(0, y, largura);
    y += linha + 8;
    b.Add<TppLine>(largura / 2 - 45, topo + y, 90, 1, normal).Weight = 0.5;
    auto& assinatura = rotulo(largura / 2 - 45, y + 0.5, 90, u"Assinatura"_s, false);
    assinatura.Alignment = HAlign::Center;
    y += linha + 1;
    // Pairs each caption with the address of the member that receives its label, so the loop both
    // draws the row and stores the pointer.
    for (auto [texto, destino] : {std::pair{"Nome", &nome_},
                                  {"Endereço", &enderecoFavorecido_},
                                  {"Cidade", &cidade_},
                                  {"CPF/CNPJ:", &cpfCnpj_}}) {
        rotulo(0, y, 18, QString::fromUtf8(texto));
        *destino = campo(19, y, largura - 19);
        y += linha;
    }
    // Measured from the copy's top without topo, and with a growing box still at its starting
    // height.
    Altura = y;
    Ultimo = cpfCnpj_;
    // Tying these parts to the box keeps the closing, the signature and the payee below it however
    // many lines it takes.
    if (cresce)
        for (std::size_t i = primeiroAbaixo; i < b.Components().size(); ++i)
            b.Components()[i]->ShiftRelativeTo = cresce;
}

// Writes each part the copy has, empty values included, so nothing of the previous receipt remains
// when the copy is used again.
void TViaRecibo::Preenche(const TDadosViaRecibo& d)
{
    empresa_->Caption = d.empresa;
    filial_->Caption = d.filial;
    endereco_->Caption = d.endereco;
    inscricao_->Caption = d.inscricao;
    cnpj_->Caption = d.cnpj;
    fone_->Caption = d.fone;
    firma_->Caption = d.firma;
    ValorRecebido->Caption = recibo::Valor(d.valor);
    Importancia->Caption = recibo::Valor(d.valor);
    // A caller may leave this empty and write the words just before printing.
    Extenso->Caption = d.extenso;
    Referente->Caption = d.referente;
    titulos_->Caption = d.titulos;
    emissoes_->Caption = d.emissoes;
    if (vencimentos_) vencimentos_->Caption = d.vencimentos;
    if (Formas) {
        Formas->Lines = d.formas;
        // Set both ways at each call, since a receipt without payments may follow one that showed
        // them.
        Formas->Visible = d.mostraFormas;
        LabelFormas->Visible = d.mostraFormas;
        // With columns, the whole lines put in Formas above are dropped and each is split at its
        // tabs. "A", "B" and "C" joined by tabs go to Formas and the first two columns, and the
        // third gets an empty line: value() returns an empty text for a missing part, so the four
        // memos stay equally long and their rows level.
        if (FormasColunas[0]) {
            Formas->Lines.clear();
            for (TppMemo* m : FormasColunas)
                m->Lines.clear();
            for (const QString& linha : d.formas) {
                const QStringList partes = linha.split(u'\t');
                Formas->Lines << partes.value(0);
                for (int i = 0; i < 3; ++i)
                    FormasColunas[i]->Lines << partes.value(i + 1);
            }
        }
    }
    if (Observacoes) {
        Observacoes->Lines = d.observacoes;
        TitulosObservacoes->Lines = d.titulosObservacoes;
    }
    if (observacao_) observacao_->Caption = d.observacao;
    localData_->Caption = d.localData;
    Fecho->Caption = d.fecho;
    nome_->Caption = d.nome;
    enderecoFavorecido_->Caption = d.enderecoFavorecido;
    cidade_->Caption = d.cidade;
    cpfCnpj_->Caption = d.cpfCnpj;
}
