/*
 * Turns slip rows and a print request into JSON texts, driven by tables that pair a data set
 * column with a JSON field and a type. The tables are filled once, in the static listas, and
 * handed out by reference; montarJsonBoletos and montarJsonImpressao receive one as their mapping.
 * They walk it, ask valorBoleto or valorImpressao for each value and leave the field out when they
 * get a null pointer. For slips, MensagensBoletoPlugBoleto also cuts the observation into numbered
 * message fields. A missing column raises no error: it gives a default by type or, for money in
 * the print request, no field.
 */
#include "src/banking/U_MapeamentoDadosPlugBoleto.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Format.h"
#include "src/banking/ObservacaoBoleto.h"
#include "src/banking/json/FMXUtils.h"
#include "src/banking/json/uJSON.h"

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One row of a mapping table: the column read, the JSON field written and the type that picks the
// conversion.
struct Entrada
{
    const char16_t* coluna; // empty: no column feeds the field
    const char16_t* campo;
    TJSONTipoCampo tipo;
};

// The column name is stored twice, as the item text, which valorBoleto searches with IndexOf, and
// inside the object, which names the column to read. The two must stay equal. Entries with an
// empty column share the same item text, so they can be told apart only by position.
void preenche(TListaMapeamento& lista, std::initializer_list<Entrada> entradas)
{
    for (const Entrada& e : entradas) {
        const QString coluna = QString::fromUtf16(e.coluna);
        lista.AddObject(coluna,
                        std::make_unique<TDeDadosParaJSON>(coluna, QString::fromUtf16(e.campo), e.tipo));
    }
}

// The records nothing sends carry only their item text.
void soNomes(TListaMapeamento& lista, std::initializer_list<std::pair<const char16_t*, TJSONTipoCampo>> nomes)
{
    // Column and JSON field stay empty in the object, so these lists cannot drive the two
    // montarJson functions as they are: each value would be put under an empty name.
    for (const auto& [nome, tipo] : nomes)
        lista.AddObject(QString::fromUtf16(nome),
                        std::make_unique<TDeDadosParaJSON>(QString(), QString(), tipo));
}

// Owns the five lists for the life of the program: the constructor fills them and the destructor
// releases them.
struct Listas
{
    TListaMapeamento* boleto = new TListaMapeamento;
    TListaMapeamento* tipoImpressao = new TListaMapeamento;
    TListaMapeamento* cedente = new TListaMapeamento;
    TListaMapeamento* conta = new TListaMapeamento;
    TListaMapeamento* convenio = new TListaMapeamento;

    Listas()
    {
        // An entry with an empty column, or with one the data set lacks, still sends its field, as
        // an empty string for tpString. Dates are declared tpString too, because valorBoleto
        // recognises a date by the column's own type. VALOR is the one tpMoney entry and therefore
        // needs a float column; with another column type TituloValor would be left out.
        preenche(*boleto, {
                              {u"LOCAL_PAGAMENTO", u"TituloLocalPagamento", tpString},
                              {u"CONTA_CORRENTE_DEFAULT", u"CedenteContaNumero", tpString},
                              {u"DIGITO_CONTA_CORRENTE_DEFAULT", u"CedenteContaNumeroDV", tpString},
                              {u"ID_ESPECIE_COBRANCA", u"CedenteConvenioNumero", tpString},
                              {u"CODIGO_BANCO", u"CedenteContaCodigoBanco", tpString},
                              {u"CNPJ_CLIENTE", u"SacadoCPFCNPJ", tpString},
                              {u"EMAIL_FINANCEIRO", u"SacadoEmail", tpString},
                              {u"ENDERECO_NUMERO_PLUGBOLETO", u"SacadoEnderecoNumero", tpString},
                              {u"BAIRRO", u"SacadoEnderecoBairro", tpString},
                              {u"CEP", u"SacadoEnderecoCep", tpString},
                              {u"CIDADE", u"SacadoEnderecoCidade", tpString},
                              {u"COMPLEMENTO_CEDENTE", u"SacadoEnderecoComplemento", tpString},
                              {u"ENDERECO", u"SacadoEnderecoLogradouro", tpString},
                              {u"SacadoEnderecoPais", u"SacadoEnderecoPais", tpString},
                              {u"UF", u"SacadoEnderecoUf", tpString},
                              {u"NOME_CLIENTE", u"SacadoNome", tpString},
                              {u"SacadoTelefone", u"SacadoTelefone", tpString},
                              {u"SacadoCelular", u"SacadoCelular", tpString},
                              {u"DATA_EMISSAO", u"TituloDataEmissao", tpString},
                              {u"DATA_VENCIMENTO", u"TituloDataVencimento", tpString},
                              {u"NUMERO_TITULO_BANCO", u"TituloNossoNumero", tpString},
                              {u"NUMERO_TITULO", u"TituloNumeroDocumento", tpString},
                              {u"VALOR", u"TituloValor", tpMoney},
                              {u"ACEITE_COBRANCA", u"TituloAceite", tpString},
                              {u"TituloDocEspecie", u"TituloDocEspecie", tpString},
                              {u"", u"TituloCodDesconto", tpString},
                              {u"DATA_DESCONTO", u"TituloDataDesconto", tpString},
                              {u"DESCONTO", u"TituloValorDescontoTaxa", tpString},
                              {u"", u"TituloCodDesconto2", tpString},
                              {u"", u"TituloDataDesconto2", tpString},
                              {u"", u"TituloValorDescontoTaxa2", tpString},
                              {u"", u"TituloCodigoJuros", tpString},
                              {u"", u"TituloDataJuros", tpString},
                              {u"", u"TituloValorJuros", tpString},
                              {u"TituloCodigoMulta", u"TituloCodigoMulta", tpString},
                              {u"TituloDataMulta", u"TituloDataMulta", tpString},
                              {u"MULTA", u"TituloValorMultaTaxa", tpString},
                              {u"TituloCodProtesto", u"TituloCodProtesto", tpString},
                              {u"DIAS_PROTESTO", u"TituloPrazoProtesto", tpString},
                              {u"", u"TituloCodBaixaDevolucao", tpString},
                              {u"", u"TituloPrazoBaixa", tpString},
                              {u"", u"TituloSacadorAvalista", tpString},
                              {u"", u"TituloSacadorAvalistaEndereco", tpString},
                              {u"", u"TituloSacadorAvalistaCidade", tpString},
                              {u"", u"TituloSacadorAvalistaCEP", tpString},
                              {u"", u"TituloSacadorAvalistaUF", tpString},
                              {u"", u"TituloInscricaoSacadorAvalista", tpString},
                              {u"", u"TituloEmissaoBoleto", tpString},
                              {u"", u"TituloCategoria", tpString},
                              {u"", u"TituloPostagemBoleto", tpString},
                              {u"", u"TituloCodEmissaoBloqueto", tpString},
                              {u"", u"TituloOutrosAcrescimos", tpString},
                              {u"", u"TituloInformacoesAdicionais", tpString},
                              {u"", u"TituloInstrucoes", tpString},
                              {u"", u"TituloParcela", tpString},
                              {u"", u"TituloVariacaoCarteira", tpString},
                              {u"", u"TituloCodigoReferencia", tpString},
                              {u"", u"TituloTipoCobranca", tpString},
                          });
        // A data set without this column sends 0, the default of an integer.
        preenche(*tipoImpressao, {{u"TIPO_IMPRESSAO_PLUGBOLETO", u"TipoImpressao", tpInteger}});
        soNomes(*cedente, {{u"CedenteRazaoSocial", tpString},
                           {u"CedenteNomeFantasia", tpString},
                           {u"CedenteCPFCNPJ", tpString},
                           {u"CedenteEnderecoLogradouro", tpString},
                           {u"CedenteEnderecoNumero", tpString},
                           {u"CedenteEnderecoComplemento", tpString},
                           {u"CedenteEnderecoBairro", tpString},
                           {u"CedenteEnderecoCEP", tpString},
                           {u"CedenteEnderecoCidadeIBGE", tpString},
                           {u"CedenteTelefone", tpString},
                           {u"CedenteEmail", tpString}});
        soNomes(*conta, {{u"ContaCodigoBanco", tpString},
                         {u"ContaAgencia", tpString},
                         {u"ContaAgenciaDV", tpString},
                         {u"ContaNumero", tpString},
                         {u"ContaNumeroDV", tpString},
                         {u"ContaTipo", tpString},
                         {u"ContaCodigoBeneficiario", tpString},
                         {u"ContaCodigoEmpresa", tpString},
                         {u"ContaValidacaoAtiva", tpBoolean},
                         {u"ContaImpressaoAtualizada", tpBoolean}});
        soNomes(*convenio, {{u"ConvenioNumero", tpString},
                            {u"ConvenioDescricao", tpString},
                            {u"ConvenioCarteira", tpString},
                            {u"ConvenioEspecie", tpString},
                            {u"ConvenioPadraoCNAB", tpString},
                            {u"ConvenioReiniciarDiariamente", tpBoolean},
                            {u"ConvenioNumeroRemessa", tpString},
                            {u"ConvenioUtilizaVan", tpBoolean},
                            {u"Conta", tpInteger},
                            {u"ConvenioDensidaDeRemessa", tpInteger},
                            {u"ConvenioApiId", tpString},
                            {u"ConvenioApiKey", tpString},
                            {u"ConvenioApiSecret", tpString},
                            {u"ConvenioEstacao", tpString},
                            {u"ConvenioNossoNumeroBanco", tpBoolean}});
    }
    ~Listas()
    {
        // The loop goes over the addresses of the members, so the release gets the members
        // themselves and not copies of the pointers.
        for (TListaMapeamento** l : {&boleto, &tipoImpressao, &cedente, &conta, &convenio})
            liberarListaMapeamento(*l);
    }
};

// Built when the library loads, released when it unloads.
Listas listas;

// Exactly ftFloat counts. A column of another numeric type fails this test, and valorBoleto then
// gives no value for tpMoney.
bool ehPontoFlutuante(const db::TField& f)
{
    return f.DataType() == db::ftFloat;
}

bool ehInteiro(const db::TField& f)
{
    return f.DataType() == db::ftInteger;
}

bool ehData(const db::TField& f)
{
    return f.DataType() == db::ftDateTime || f.DataType() == db::ftDate;
}

// Does not look for null; the callers test the field before they format it.
QString data(const db::TField& f, const QString& formato)
{
    return db::FormatDateTime(formato, f.AsDateTime());
}

// The value of the entry for the slip data set's current row; null when the kind gives nothing.
TZAbstractObject* valorBoleto(const db::TDataSet& ds, const TListaMapeamento& lista, int i)
{
    // The conversion type comes from the entry found under the field's own name, which may be
    // spelled differently from the entry's column. In the slip list no column name is repeated, so
    // this is normally the same entry. If a column were mapped twice, both entries would use the
    // type of the one IndexOf finds, while the caller still writes each under its own JSON field.
    const TDeDadosParaJSON* e = lista.Objects(i);
    const db::TField* f = e->NomeColunaDataSet().isEmpty() ? nullptr : ds.FindField(e->NomeColunaDataSet());
    if (f) {
        const int j = lista.IndexOf(f->FieldName());
        if (j >= 0) e = lista.Objects(j);
    }
    // Without a column the type decides the default: an empty string, false, a JSON null for
    // dates, and 0 for the rest, money included.
    if (!f) {
        switch (e->TipoDoCampoJSON()) {
        case tpString:
            return new _String(QString());
        case tpBoolean:
            return _Boolean::_FALSE();
        case tpDate:
        case tpDateTime:
            return TJSONObject::Null();
        default:
            return new _Integer(0);
        }
    }
    switch (e->TipoDoCampoJSON()) {
    case tpString:
        // the service reads its dates as days, dd/mm/yyyy, of a column that holds a time of day too
        if (ehData(*f)) return new _String(f->IsNull() ? QString() : data(*f, u"dd/mm/yyyy"_s));
        // Only the capital Á is replaced: "ÁGUA" becomes "AGUA", while "SÃO" and a small "á" stay
        // as they are.
        return new _String(f->AsString().replace(u"Á"_s, u"A"_s));
    // A float column is sent as text and an integer column as a JSON number. Any other column type
    // gives a null pointer, which drops the field.
    case tpNumeric:
        if (ehPontoFlutuante(*f)) return new _String(f->AsString());
        if (ehInteiro(*f)) return new _Integer(int(f->AsInteger()));
        return nullptr;
    case tpInteger:
        return new _Integer(int(f->AsInteger()));
    case tpBoolean:
        return _Boolean::valueOf(f->AsBoolean());
    case tpDate:
        // A date without text becomes a JSON null, unlike under tpString, where a null date
        // becomes an empty string.
        if (f->AsString().trimmed().isEmpty()) return TJSONObject::Null();
        // 5 March 2024 gives "05-03-2024" here, but "05/03/2024" when the entry is tpString.
        return new _String(data(*f, u"dd-mm-yyyy"_s));
    case tpDateTime:
        if (f->AsString().trimmed().isEmpty()) return TJSONObject::Null();
        // In this format nn stands for minutes, since mm is the month, and the quotes keep the T
        // literal: "05-03-2024T14:07:09.250".
        return new _String(data(*f, u"dd-mm-yyyy\"T\"hh:nn:ss.zzz"_s));
    case tpMoney:
        // Sent as text with grouped thousands and two decimals, not as a JSON number.
        if (ehPontoFlutuante(*f)) return new _String(db::FormatFloat(u"#,##0.00"_s, f->AsFloat()));
        return nullptr;
    }
    return nullptr;
}

// Differs from valorBoleto on purpose-relevant points: text goes out unchanged, a date column
// under tpString is not reformatted, and a float under tpNumeric is a JSON number. The entry's own
// type is used, with no second search in the list.
TZAbstractObject* valorImpressao(const db::TDataSet& ds, const TDeDadosParaJSON& e)
{
    const db::TField* f = ds.FindField(e.NomeColunaDataSet());
    if (!f) {
        switch (e.TipoDoCampoJSON()) {
        case tpString:
            return new _String(QString());
        case tpBoolean:
            return _Boolean::_FALSE();
        case tpDate:
        case tpDateTime:
            return TJSONObject::Null();
        // Money gives no value in the print request, whether the column is missing or present, so
        // such an entry would never appear in the JSON.
        case tpMoney:
            return nullptr;
        default:
            return new _Integer(0);
        }
    }
    switch (e.TipoDoCampoJSON()) {
    case tpString:
        return new _String(f->AsString());
    case tpNumeric:
        if (ehPontoFlutuante(*f)) return new _Double(f->AsFloat());
        if (ehInteiro(*f)) return new _Integer(int(f->AsInteger()));
        return nullptr;
    case tpInteger:
        return new _Integer(int(f->AsInteger()));
    case tpBoolean:
        return _Boolean::valueOf(f->AsBoolean());
    case tpDate:
        if (f->AsString().trimmed().isEmpty()) return TJSONObject::Null();
        return new _String(data(*f, u"dd-mm-yyyy"_s));
    case tpDateTime:
        if (f->AsString().trimmed().isEmpty()) return TJSONObject::Null();
        return new _String(data(*f, u"dd-mm-yyyy\"T\"hh:nn:ss:zzz"_s));
    case tpMoney:
        return nullptr;
    }
    return nullptr;
}

// A missing column and a null both count as 0, which the callers' "greater than zero" tests read
// as nothing to print.
double numeroDe(const db::TDataSet& ds, const QString& coluna)
{
    const db::TField* f = ds.FindField(coluna);
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

QString textoDe(const db::TDataSet& ds, const QString& coluna)
{
    const db::TField* f = ds.FindField(coluna);
    return f ? f->AsString() : QString();
}

} // namespace

// The caller gets the shared list itself, so a change made through the reference is seen by later
// users. It must not be called while static objects of other source files are being built, because
// listas may not exist yet at that point.
TListaMapeamento& ListaMapeamentoBoleto()
{
    return *listas.boleto;
}
TListaMapeamento& ListaMapeamentoTipoImpressao()
{
    return *listas.tipoImpressao;
}
TListaMapeamento& ListaMapeamentoCedente()
{
    return *listas.cedente;
}
TListaMapeamento& ListaMapeamentoConta()
{
    return *listas.conta;
}
TListaMapeamento& ListaMapeamentoConvenio()
{
    return *listas.convenio;
}

// Replaces the variables in the observation, then cuts the text at its full stops into at most
// eight lines of up to 70 characters.
QStringList MensagensBoletoPlugBoleto(const QString& observacao, const db::TDataSet& dsBoletos)
{
    QString t = observacao;
    const TBuscasObservacao buscas =
        BuscasObservacaoTitulo(numeroDe(dsBoletos, u"SEQUENCIAL_TITULO_RECEBER"_s));
    // a lookup that fails leaves its variable as it stands
    const auto troca = [&t](const QString& variavel, const auto& valor) {
        // The value is a function, so its lookup runs only when the variable really occurs in the
        // text. The match is exact, capitals and spaces included.
        if (!t.contains(variavel)) return;
        try {
            // The value is worked out before the text is touched, so an exception cannot leave a
            // half-made replacement.
            t.replace(variavel, valor());
        } catch (const std::exception&) {
        }
    };
    troca(u"<numero nota>"_s, [&] { return buscas.numeroNota(); });
    troca(u"<numero pedido>"_s, [&] { return buscas.numeroPedido(); });
    troca(u"<codigo cliente>"_s, [&] { return buscas.clienteAgente().first; });
    troca(u"<codigo agente>"_s, [&] { return buscas.clienteAgente().second; });
    // With no abatement above zero the variable is replaced by an empty string, so it disappears
    // from the slip rather than showing a zero amount.
    troca(u"<valor abatimento>"_s, [&] {
        const double abatimento = numeroDe(dsBoletos, u"DESCONTO_ABATIMENTO"_s);
        return abatimento > 0 ? u" Conceder Abatimento de R$"_s + db::FormatFloat(u",0.00"_s, abatimento) +
                                    u" sobre o Valor do Título"_s
                              : QString();
    });
    // Has no test for zero, unlike the abatement: a missing or null fine is printed as a zero with
    // two decimals.
    troca(u"<valor_multa>"_s,
          [&] { return db::FormatFloat(u"####0.00"_s, numeroDe(dsBoletos, u"VALOR_MULTA"_s)); });
    // 5 days give "Sujeito a Protesto após 5 dias do Vencimento"; zero, null or a missing column
    // remove the variable.
    troca(u"<dias protesto>"_s, [&] {
        return numeroDe(dsBoletos, u"DIAS_PROTESTO"_s) > 0
                   ? u"Sujeito a Protesto após "_s + textoDe(dsBoletos, u"DIAS_PROTESTO"_s) +
                         u" dias do Vencimento"_s
                   : QString();
    });

    QStringList linhas;
    // Tested after the replacements, so an observation made only of variables that came out empty
    // gives no lines.
    if (t.trimmed().isEmpty()) return linhas;
    // Line breaks go without a space in their place, and from here on only full stops divide the
    // text.
    t.remove(u'\r').remove(u'\n');
    for (int i = 0; i < 8; ++i) {
        const qsizetype ponto = t.indexOf(u'.');
        // Text after the last full stop is not used: "Pagar no banco. Multa de 2%. Obrigado" gives
        // "Pagar no banco." and "Multa de 2%.", and "Obrigado" is dropped. A text without a full
        // stop gives no line at all.
        if (ponto < 0) break;
        const QString parte = t.left(ponto + 1);
        t.remove(0, ponto + 1);
        // Trimming comes before the cut, so leading spaces do not use up the 70 characters. In a
        // longer sentence the rest is lost, its full stop included; it does not run on into the
        // next line.
        const QString linha = TFMXUtils::RemoveAcento(parte.trimmed().left(70));
        if (!linha.isEmpty()) linhas << linha;
    }
    return linhas;
}

// Moves the data set from its first row to its end and leaves it there, so a caller that needs its
// old position must restore it. The result is always true; a failure shows itself as an exception,
// and json is then not assigned.
bool montarJsonBoletos(db::TDataSet& dsBoletos, const TListaMapeamento& mapeamento, QString& json,
                       db::TQuery& qryObservacao)
{
    TJSONArray boletos;
    dsBoletos.First();
    while (!dsBoletos.Eof()) {
        // Held by a unique_ptr until the array takes it over, so an exception during the row
        // releases the unfinished slip.
        auto boleto = std::make_unique<TJSONObject>();
        for (int i = 0; i < mapeamento.Count(); ++i) {
            TZAbstractObject* v = valorBoleto(dsBoletos, mapeamento, i);
            // A null pointer means no field at all, which is different from the JSON null sent for
            // an empty date.
            if (v) boleto->put(mapeamento.Objects(i)->NomeColunaAPI(), v);
        }
        // Reopened for every slip so that it runs again for the current row. No parameter is set
        // here: whatever ties the query to the slip has to be arranged by the caller.
        qryObservacao.Close();
        qryObservacao.Open();
        const QString observacao = qryObservacao.IsEmpty()
                                       ? QString()
                                       : qryObservacao.FieldByName(u"OBSERVACAO_BOLETO"_s).AsString();
        const QStringList mensagens = MensagensBoletoPlugBoleto(observacao, dsBoletos);
        // The number is padded to two digits: three messages give TituloMensagem01 to
        // TituloMensagem03, and the remaining fields are not sent empty.
        for (int i = 0; i < mensagens.size(); ++i)
            boleto->put(u"TituloMensagem%1"_s.arg(i + 1, 2, 10, QChar(u'0')), mensagens[i]);
        boletos.put(boleto.release());
        dsBoletos.Next();
    }
    // A data set without rows gives an array without elements, and still true.
    json = boletos.toString();
    return true;
}

// Describes one print request, from the current row of the data set, which is not moved. As with
// the slips, the result is always true.
bool montarJsonImpressao(db::TDataSet& dsSolicitacao, const TListaMapeamento& mapeamento, QString& json,
                         const QStringList& idsIntegracao)
{
    TJSONObject pedido;
    for (int i = 0; i < mapeamento.Count(); ++i) {
        TZAbstractObject* v = valorImpressao(dsSolicitacao, *mapeamento.Objects(i));
        if (v) pedido.put(mapeamento.Objects(i)->NomeColunaAPI(), v);
    }
    // The array is built as text and then parsed: for the ids 7 and 8, ReplaceCommaText receives
    // "7,8" and its result is put between brackets. The ids are joined before that call, so an id
    // must not contain a comma itself.
    const QString ids = u"["_s + TFMXUtils::ReplaceCommaText(idsIntegracao.join(u","_s)) + u"]"_s;
    pedido.put(u"Boletos"_s, new TJSONArray(ids));
    json = pedido.toString();
    return true;
}
