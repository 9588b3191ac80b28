#include "src/receivables/U_GerarParcelasContasReceber.h"

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_GerarParcelasContasReceber* F_GerarParcelasContasReceber = nullptr;

namespace {

const QString kFormatoValor = u"##,###,##0.00"_s;
// The key list under which the instalments created are recorded for the receivable list.
constexpr int kChaveParcelas = 33;

int inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(u"'%1' is not a valid integer value"_s.arg(texto));
    return n;
}

qint64 centavos(double valor)
{
    return std::llround(valor * 100);
}

} // namespace

TNumeroTituloParcela DecompoeNumeroTitulo(const QString& numeroTitulo, const QString& separador)
{
    const QString s = separador.isEmpty() ? u"-"_s : separador;
    QString f = numeroTitulo;
    f.replace(u'/', u'-');
    f.replace(u"-"_s, s);
    TNumeroTituloParcela r;
    const qsizetype primeiro = f.indexOf(s);
    qsizetype inicio = 0;
    if (primeiro >= 0) {
        r.Prefixo = numeroTitulo.left(primeiro);
        inicio = primeiro + s.size();
    }
    const qsizetype segundo = primeiro >= 0 ? f.indexOf(s, inicio) : -1;
    if (segundo >= 0) {
        r.Parcela = f.mid(inicio, segundo - inicio).trimmed();
        r.Sufixo = f.mid(segundo + s.size());
    } else {
        r.Parcela = f.mid(inicio, 100).trimmed();
    }
    if (r.Parcela.isEmpty()) r.Parcela = u"1"_s;
    return r;
}

TF_GerarParcelasContasReceber::TF_GerarParcelasContasReceber(TComponent* owner) : TF_Single_Form(owner)
{
    build();
    ui::Form(this).OnShow(&TF_GerarParcelasContasReceber::FormShow);
}

void TF_GerarParcelasContasReceber::build()
{
    setObjectName(u"F_GerarParcelasContasReceber"_s);
    SetCaption(u"Gerar Parcelas Contas Receber"_s);
    BorderStyle = bsSingle;
    Position = poScreenCenter;

    ui::Add(ToolBar1, {UI_MAKE(B_OK, u"&OK"_s)
                           .Hint(u"Grava e fecha a tela"_s)
                           .OnClick(&TF_GerarParcelasContasReceber::B_OKClick)});

    DS_Contrato = new db::TDataSource(this);
    DS_Contrato->setObjectName(u"DS_Contrato"_s);

    ui::Lay(
        ClientArea,
        ui::Column({14, 10, 14, 12}, 8,
                   {
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label1, u"&Parcelas"_s).Width(110),
                                   UI_MAKE(Edit1).Width(70).OnExit(&TF_GerarParcelasContasReceber::Edit1Exit),
                                   ui::Stretch(),
                               }),
                       UI_MAKE(AdrockRadioGroup1, u"Prazo"_s),
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label2).Width(110),
                                   UI_MAKE(Edit2).Width(70),
                                   UI_MAKE(Label3, u"--"_s),
                                   ui::Stretch(),
                               }),
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label4, u"Valor Parcela"_s).Width(110),
                                   UI_MAKE(Label7, u"0,00"_s),
                                   ui::Stretch(),
                               }),
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label6, u"Valor Contrato"_s).Width(110),
                                   UI_MAKE(DBText1),
                                   ui::Stretch(),
                               }),
                       ui::Row({0, 0, 0, 0}, 8,
                               {
                                   UI_MAKE(Label5, u"Valor Total Parcela"_s).Width(110),
                                   UI_MAKE(Label8, u"0,00"_s),
                                   ui::Stretch(),
                               }),
                       ui::Stretch(),
                   }));
    resize(340, 240);
    Label1->SetFocusControl(Edit1);
    Edit1->SetText(u"1"_s);
    AdrockRadioGroup1->SetItems({u"Fixo"_s, u"Projeção Dias"_s});
    AdrockRadioGroup1->SetColumns(2);
    Edit2->SetText(u"30"_s);
    for (TLabel* l : {Label7, Label8})
        l->SetFontBold(true);
    DBText1->SetDataSource(DS_Contrato);
    DBText1->SetDataField(u"VALOR"_s);
    Label5->SetVisible(false);
    Label8->SetVisible(false);
    AdrockRadioGroup1->SetItemIndex(1);
    AdrockRadioGroup1Click(AdrockRadioGroup1);

    AdrockRadioGroup1->OnClick = [this](QObject* s) { AdrockRadioGroup1Click(s); };
}

void TF_GerarParcelasContasReceber::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    v_new_sequencial = 0;
    if (db::TDataSet* contrato = DS_Contrato->DataSet(); contrato && contrato->Active())
        contrato->FieldByName(u"VALOR"_s).SetDisplayFormat(kFormatoValor);
    bool numero = false;
    const int parcelas = Edit1->Text().trimmed().toInt(&numero);
    if (numero && Label8->Visible() && Q_Titulo_Receber && Q_Titulo_Receber->Active())
        Label8->SetCaption(db::FormatFloat(kFormatoValor, double(centavos(ValorTitulo()) * parcelas) / 100));
}

void TF_GerarParcelasContasReceber::AdrockRadioGroup1Click(QObject*)
{
    const bool fixo = AdrockRadioGroup1->ItemIndex() == 0;
    Label3->SetVisible(fixo);
    Edit2->SetVisible(!fixo);
    Label2->SetCaption(fixo ? u"Vencimento"_s : u"&Dias entre parcelas"_s);
    Label2->SetFocusControl(fixo ? nullptr : Edit2);
}

bool TF_GerarParcelasContasReceber::ModoContrato() const
{
    return Label6->Visible();
}

double TF_GerarParcelasContasReceber::ValorTitulo() const
{
    return Q_Titulo_Receber->FieldByName(u"VALOR"_s).AsFloat();
}

bool TF_GerarParcelasContasReceber::ConfereContrato(qint64 parcelas)
{
    db::TDataSet* contrato = DS_Contrato->DataSet();
    const double valorContrato = contrato ? contrato->FieldByName(u"VALOR"_s).AsFloat() : 0;
    // cents against cents: a total that agrees on paper agrees here
    if (centavos(valorContrato) == parcelas * centavos(ValorTitulo())) return true;
    MessageDlg(u"Valor total parcelas diferente do valor do contrato !"_s, mtError, {mbOK});
    return false;
}

void TF_GerarParcelasContasReceber::Edit1Exit(QObject*)
{
    if (Edit1->Text().trimmed().isEmpty()) {
        MessageDlg(u"Digite a quantidade de parcelas !"_s, mtError, {mbOK});
        Abort();
    }
    const int parcelas = inteiro(Edit1->Text());
    Label4->SetVisible(true);
    if (Label8->Visible())
        Label8->SetCaption(db::FormatFloat(kFormatoValor, double(centavos(ValorTitulo()) * parcelas) / 100));
    if (ModoContrato() && !ConfereContrato(parcelas)) Abort();
}

void TF_GerarParcelasContasReceber::B_OKClick(QObject*)
{
    const int parcelas = inteiro(Edit1->Text());
    if (MessageDlg(u"Confirma a criação das parcelas?"_s, mtInformation, {mbYes, mbNo}) != mrYes) return;
    if (Q_Titulo_Receber->State() == db::dsEdit || Q_Titulo_Receber->State() == db::dsInsert) {
        if (GravaTitulo) GravaTitulo();
    }
    // in contract mode the title itself is the first instalment
    int copias = parcelas;
    if (ModoContrato()) {
        if (!ConfereContrato(parcelas)) {
            Edit1->SetFocus();
            return;
        }
        copias = parcelas - 1;
    }
    const int dias = AdrockRadioGroup1->ItemIndex() == 1 ? inteiro(Edit2->Text()) : 0;
    if (copias > 0) GeraParcelas(copias, dias);
    MessageDlg(u"Parcelas geradas com sucesso !"_s, mtWarning, {mbOK});
    if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TF_GerarParcelasContasReceber::GeraParcelas(int copias, int dias)
{
    db::TField& chave = Q_Titulo_Receber->FieldByName(u"CHAVE"_s);
    const double sequencial = chave.AsFloat();
    const QVariant empresa = Q_Titulo_Receber->FieldByName(u"CODIGO_EMPRESA"_s).Value();
    QDate vencimento = DataVencimentoTitulo ? DataVencimentoTitulo() : QDate();
    if (!vencimento.isValid())
        vencimento = Q_Titulo_Receber->FieldByName(u"DATA_VENCIMENTO_ORIGINAL"_s).AsDateTime().date();

    auto numero = NovaConsulta({});
    numero->SetSQLText(uR"(SELECT /*PRG #6085*/ T.NUMERO_TITULO,
       P.SEPARADOR_SUFIXO_PARCELA,
       P.FORMATO_SUFIXO_PARCELA
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA
   AND T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL)"_s);
    numero->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(sequencial);
    numero->Open();
    TNumeroTituloParcela partes;
    if (!numero->IsEmpty())
        partes = DecompoeNumeroTitulo(numero->FieldByName(u"NUMERO_TITULO"_s).AsString(),
                                      numero->FieldByName(u"SEPARADOR_SUFIXO_PARCELA"_s).AsString());
    numero->Close();
    bool inteira = false;
    int parcela = partes.Parcela.toInt(&inteira);
    parcela = inteira ? parcela + 1 : 1;

    auto chaveNova = NovaConsulta({u"select nimbo_fin.sq_titulo_receber.nextval sequencial from dual"_s});
    auto duplicado = NovaConsulta({});
    duplicado->SetSQLText(uR"(SELECT COUNT(*) QUANTIDADE
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE NUMERO_TITULO = :NUMERO_TITULO
   AND CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO
   AND DATA_EMISSAO = :DATA_EMISSAO
   AND CODIGO_CLIENTE = :CODIGO_CLIENTE)"_s);
    duplicado->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
    duplicado->ParamByName(u"CODIGO_EMPRESA"_s).SetValue(empresa);
    duplicado->ParamByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).SetDataType(db::ftFloat);
    duplicado->ParamByName(u"SEQUENCIAL_ESPECIE_TITULO"_s)
        .SetValue(Q_Titulo_Receber->FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).Value());
    duplicado->ParamByName(u"DATA_EMISSAO"_s).SetDataType(db::ftDateTime);
    duplicado->ParamByName(u"DATA_EMISSAO"_s)
        .SetValue(Q_Titulo_Receber->FieldByName(u"DATA_EMISSAO"_s).Value());
    duplicado->ParamByName(u"CODIGO_CLIENTE"_s).SetDataType(db::ftFloat);
    duplicado->ParamByName(u"CODIGO_CLIENTE"_s)
        .SetValue(Q_Titulo_Receber->FieldByName(u"CODIGO_CLIENTE"_s).Value());

    auto insere = NovaConsulta({});
    insere->SetSQLText(uR"(INSERT INTO NIMBO_FIN.TITULO_RECEBER
  (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_COBRANCA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA,
   CODIGO_EMPENHO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE,
   CODIGO_EMPRESA, SEQUENCIAL_TITULO_ANTERIOR, SEQUENCIAL_BORDERO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL,
   DATA_VENCIMENTO, VALOR, NUMERO_TITULO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, DATA_BAIXA,
   VALOR_RECEBIDO, ORIGEM, JUSTIFICATIVA, USUARIO_BAIXA, COMISSAO, TERMO_RESPONSABILIDADE,
   USUARIO_REABERTURA, DATA_REABERTURA, NUMERO_TITULO_BANCO, DATA_COMISSAO, ABATIMENTO, DESPESAS,
   NUMERO_COBRANCA, NUMERO_RECNO_DATAFLEX, CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_AD, CODIGO_INDICE,
   CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, BANCO_CORRESPONDENTE, OBSERVACAO, DATA_LUCRO_PERDA,
   CODIGO_INDICE_LUCRO_PERDA, VALOR_LUCRO_PERDA, ID_CONTRATO, ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL,
   CODIGO_CLIENTE_EMITENTE, CODIGO_OBJETO_CUSTO)
SELECT :NOVO_SEQUENCIAL, SEQUENCIAL_COBRANCA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA,
       CODIGO_EMPENHO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE,
       CODIGO_EMPRESA, SEQUENCIAL_TITULO_ANTERIOR, SEQUENCIAL_BORDERO, DATA_EMISSAO, :DATA_VENCIMENTO_ORIGINAL,
       :DATA_VENCIMENTO, VALOR, :NUMERO_TITULO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, DATA_BAIXA,
       VALOR_RECEBIDO, ORIGEM, JUSTIFICATIVA, USUARIO_BAIXA, COMISSAO, TERMO_RESPONSABILIDADE,
       USUARIO_REABERTURA, DATA_REABERTURA, NUMERO_TITULO_BANCO, DATA_COMISSAO, ABATIMENTO, DESPESAS,
       NUMERO_COBRANCA, NUMERO_RECNO_DATAFLEX, CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_AD, CODIGO_INDICE,
       CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, BANCO_CORRESPONDENTE, OBSERVACAO, DATA_LUCRO_PERDA,
       CODIGO_INDICE_LUCRO_PERDA, VALOR_LUCRO_PERDA, ID_CONTRATO, ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL,
       CODIGO_CLIENTE_EMITENTE, CODIGO_OBJETO_CUSTO
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL)"_s);
    insere->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(sequencial);

    // The whole series in one transaction: a run that stops leaves no part of it behind.
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    const bool propria = !banco.InTransaction();
    if (propria) banco.StartTransaction();
    try {
        for (int k = 1; k <= copias; ++k) {
            if (k > 1) ++parcela;
            if (dias != 0) vencimento = vencimento.addDays(dias);
            chaveNova->Open();
            v_new_sequencial = chaveNova->FieldByName(u"SEQUENCIAL"_s).AsFloat();
            chaveNova->Close();
            v_numero_titulo =
                FormataNumeroTitulo(empresa.toDouble(), partes.Prefixo, parcela, QString(), QString());

            duplicado->ParamByName(u"NUMERO_TITULO"_s).SetAsString(v_numero_titulo);
            duplicado->Open();
            const bool existe = duplicado->FieldByName(u"QUANTIDADE"_s).AsInteger() > 0;
            duplicado->Close();
            if (existe) {
                if (propria) banco.Rollback();
                v_new_sequencial = 0;
                MessageDlg(u"Operação não permitida! Já existe um título a receber com este mesmo número, "
                           u"cliente, data emissão, espécie e empresa!"_s,
                           mtWarning, {mbOK});
                Abort();
            }
            GravaClausulaIn(kChaveParcelas, v_new_sequencial);
            insere->ParamByName(u"NOVO_SEQUENCIAL"_s).SetAsFloat(v_new_sequencial);
            insere->ParamByName(u"DATA_VENCIMENTO"_s).SetAsDate(vencimento);
            insere->ParamByName(u"DATA_VENCIMENTO_ORIGINAL"_s).SetAsDate(vencimento);
            insere->ParamByName(u"NUMERO_TITULO"_s).SetAsString(v_numero_titulo);
            insere->ExecSQL();
        }
        if (propria) banco.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        if (propria && banco.InTransaction()) banco.Rollback();
        v_new_sequencial = 0;
        throw;
    }
}
