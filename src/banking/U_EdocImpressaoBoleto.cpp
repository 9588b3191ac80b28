/*
 * Prepares bank slips title by title: it opens the titles of a call, opens the company data
 * belonging to the current row, gathers everything into one input and has the engine's slBoleto
 * filled from it. The constructor creates the queries and reads the calculation settings once, so
 * a later change of them reaches only a new producer. The order is AbreTitulosBoleto,
 * AbreConsultasCompanheiras, then PreencheBoletoTitulo and LeBoletoPreenchido for a row. The
 * position of the title query is the shared state: the steps after the opening read its current
 * row and take no title number.
 */
#include "src/banking/U_EdocImpressaoBoleto.h"

#include "platform/com/Automation.h"
#include "platform/db/Clock.h"
#include "platform/db/Fields.h"
#include "platform/db/Format.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/ConsultasBoleto.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto = nullptr;

namespace {

db::TQuery* consulta(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(nome);
    q->SetSQLText(sql);
    return q;
}

// The type is declared before the value, so a null, such as a title without a correspondent
// account, still goes out as a float parameter.
void defineNumero(db::TQuery& q, const QString& nome, const QVariant& valor)
{
    q.ParamByName(nome).SetDataType(db::ftFloat);
    q.ParamByName(nome).SetValue(valor);
}

} // namespace

TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(TComponent* owner) : TFilter(owner)
{
    build();
    OnShow = [this](QObject* s) { FormShow(s); };
    // Copied before any block is switched, because AbreTitulosBoleto edits the statement and
    // starts again from this text.
    sqlOriginal_ = Q_Impressao_Boleto_Laser->SQL().join(u'\n');
    ValoresIniciaisBoleto(slBoleto);

    auto q = NovaConsulta(QStringList{});
    q->SetSQLText(u"SELECT /*PRG# 9070*/ calculo_faturamento FROM nimbo.config_nimbo"_s);
    q->Open();
    Metodo_Faturamento_ = q->IsEmpty() ? QString() : q->FieldByName(u"CALCULO_FATURAMENTO"_s).AsString();
    Calculo_Mora_ = BuscaConfiguracao(u"calculo_mora"_s).toString();
    Calculo_Multa_ = BuscaConfiguracao(u"calculo_multa"_s).toString();
}

TF_eDocImpressaoBoleto::~TF_eDocImpressaoBoleto()
{
    // The global may point to another producer by now, so it is cleared only when it points to
    // this one.
    if (F_eDocImpressaoBoleto == this) F_eDocImpressaoBoleto = nullptr;
}

void TF_eDocImpressaoBoleto::build()
{
    setObjectName(u"F_eDocImpressaoBoleto"_s);
    SetCaption(u"Detalhe Nota Faturada"_s);
    B_OK->SetVisible(false);
    B_Cancela->SetVisible(false);
    b_Sair = new TSpeedButton(this, u"b_Sair"_s, u"&Sair"_s);
    b_Sair->OnClick = [this](QObject*) { Close(); };
    B_ImpressaoLaser = new TSpeedButton(this, u"B_ImpressaoLaser"_s);
    B_ImpressaoLaser->SetVisible(false);
    B_ImpressaoLaser->SetCaption(u"&Impressão"_s);
    B_ImpressaoLaser->OnClick = [this](QObject* s) { B_ImpressaoLaserClick(s); };

    Q_Impressao_Boleto_Laser = consulta(this, u"Q_Impressao_Boleto_Laser"_s, SqlImpressaoBoletoLaser());
    Q_Parametros = consulta(this, u"Q_Parametros"_s, SqlParametros());
    Q_ParametrosFinanceiro = consulta(this, u"Q_ParametrosFinanceiro"_s, SqlParametrosFinanceiro());
    Q_DadosCedente = consulta(this, u"Q_DadosCedente"_s, SqlDadosCedente());
    Q_AgenciaBoleto = consulta(this, u"Q_AgenciaBoleto"_s, SqlAgenciaBoleto());
    Q_Observacao_Banco = consulta(this, u"Q_Observacao_Banco"_s, SqlObservacaoBanco());
    qryDadosEmail = consulta(this, u"qryDadosEmail"_s, SqlDadosEmail());
    qryEntidade = consulta(this, u"qryEntidade"_s, SqlEntidadeEmail());
}

void TF_eDocImpressaoBoleto::FormShow(QObject*)
{
    ObservacaoDiasProtesto_ = 0;
}

void TF_eDocImpressaoBoleto::Recusa(const QString& texto)
{
    // Both ways out must throw, as the method is declared [[noreturn]]: code after a refusal
    // counts on never being reached.
    if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(texto);
    MessageDlg(texto, mtError, {mbOK});
    Abort();
}

void TF_eDocImpressaoBoleto::AbreTitulosBoleto(const QString& Origem, int OpcaoValor,
                                               const QDateTime& DataBase)
{
    db::TQuery& q = *Q_Impressao_Boleto_Laser;
    q.Close();
    // Each call appends an ORDER BY below, so a second call on the already edited text would carry
    // two of them.
    q.SetSQLText(sqlOriginal_);
    AtivaBlocosSQL(q, {u"CRITERIO-00"_s, u"CRITERIO-01"_s}, false);
    // Origin "A" sorts by invoice first, which keeps the titles of one invoice together; the other
    // origins sort by title alone.
    if (Origem == u"A"_s) {
        AtivaBlocosSQL(q, {u"CRITERIO-01"_s}, true);
        q.SetSQL(q.SQL() << u" ORDER BY t.nota_saida, t.sequencial_titulo_receber "_s);
    } else {
        AtivaBlocosSQL(q, {u"CRITERIO-00"_s}, true);
        q.SetSQL(q.SQL() << u" ORDER BY t.sequencial_titulo_receber "_s);
    }
    q.ParamByName(u"DATA_BASE"_s).SetDataType(db::ftDateTime);
    q.ParamByName(u"DATA_BASE"_s).SetAsDateTime(DataBase);
    defineNumero(q, u"OPCAO_VALOR"_s, OpcaoValor);
    q.Open();
    q.First();
}

void TF_eDocImpressaoBoleto::AbreConsultasCompanheiras()
{
    const db::TQuery& t = *Q_Impressao_Boleto_Laser;
    // The title query must be open and on a row here. Closing first makes each query run again
    // with the new company instead of keeping the rows of the previous one.
    for (db::TQuery* q : {Q_ParametrosFinanceiro, Q_Parametros}) {
        q->Close();
        defineNumero(*q, u"CODIGO_EMPRESA"_s, t.FieldByName(u"CODIGO_EMPRESA"_s).Value());
        q->Open();
    }
    Q_DadosCedente->Close();
    defineNumero(*Q_DadosCedente, u"EMPRESA"_s, t.FieldByName(u"EMPRESA_LOCAL"_s).Value());
    Q_DadosCedente->Open();
}

// Opens the two queries that depend on the title's accounts, copies all six rows into one input
// and passes it to PreencheBoleto. AbreConsultasCompanheiras must have run before, since the
// company rows are read here but not opened.
TSaidaBoleto TF_eDocImpressaoBoleto::PreencheBoletoTitulo(const QString& nossoNumero, int OpcaoValor,
                                                          bool lote)
{
    const db::TQuery& t = *Q_Impressao_Boleto_Laser;
    Codigo_Banco_ = t.FieldByName(u"CODIGO_BANCO"_s).Value();
    Banco_Correspondente_ = t.FieldByName(u"BANCO_CORRESPONDENTE"_s).Value();
    conta_correspondente_ = t.FieldByName(u"SEQ_CONTA_CORRESPONDENTE"_s).Value();
    const QVariant contaDefault = t.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value();

    Q_AgenciaBoleto->Close();
    defineNumero(*Q_AgenciaBoleto, u"SEQUENCIAL_CONTA_CORRENTE"_s, contaDefault);
    defineNumero(*Q_AgenciaBoleto, u"SEQ_CONTA_CORRESPONDENTE"_s, conta_correspondente_);
    Q_AgenciaBoleto->Open();

    // the observation of the correspondent bank, when the title has one
    Q_Observacao_Banco->Close();
    // With bank 1 and correspondent bank 2 the observation is looked up for 2; with a null
    // correspondent it is looked up for 1. The account is the title's default one in both cases.
    const bool temCorrespondente = !t.FieldByName(u"BANCO_CORRESPONDENTE"_s).IsNull();
    defineNumero(*Q_Observacao_Banco, u"BANCO"_s,
                 temCorrespondente ? QVariant(t.FieldByName(u"BANCO_CORRESPONDENTE"_s).AsFloat())
                                   : Codigo_Banco_);
    defineNumero(*Q_Observacao_Banco, u"SEQUENCIAL_CONTA_CORRENTE"_s, contaDefault);
    Q_Observacao_Banco->Open();

    TEntradaBoleto e;
    // The rows have to be taken before the agency and observation queries are closed below.
    e.titulo = TLinhaBoleto::DaConsulta(t);
    e.dadosCedente = TLinhaBoleto::DaConsulta(*Q_DadosCedente);
    e.agencia = TLinhaBoleto::DaConsulta(*Q_AgenciaBoleto);
    e.parametros = TLinhaBoleto::DaConsulta(*Q_Parametros);
    e.parametrosFinanceiro = TLinhaBoleto::DaConsulta(*Q_ParametrosFinanceiro);
    e.observacaoBanco = TLinhaBoleto::DaConsulta(*Q_Observacao_Banco);
    e.buscas = BuscasObservacaoTitulo(t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
    e.nossoNumero = nossoNumero;
    e.opcaoValor = OpcaoValor;
    e.lote = lote;
    e.metodoFaturamento = Metodo_Faturamento_;
    e.calculoMora = Calculo_Mora_;
    e.agora = db::daysFromDateTime(db::Now());
    Q_AgenciaBoleto->Close();
    Q_Observacao_Banco->Close();

    // Cleared before the filling, so that an exception in it does not leave the previous title's
    // abatement and protest days behind.
    ObservacaoValorAbatimento_ = 0;
    ObservacaoDiasProtesto_ = 0;
    TSaidaBoleto s = PreencheBoleto(slBoleto, e);
    V_DadosAgenciaBoleto = s.V_DadosAgenciaBoleto;
    V_PostoAgencia = s.V_PostoAgencia;
    V_ObservacaoBoleto = s.V_ObservacaoBoleto;
    ObservacaoValorAbatimento_ = s.ObservacaoValorAbatimento;
    ObservacaoDiasProtesto_ = s.ObservacaoDiasProtesto;
    return s;
}

TLeituraBoleto TF_eDocImpressaoBoleto::LeBoletoPreenchido(const TSaidaBoleto& saida)
{
    TLeituraBoleto l;
    // Reads the engine as it stands, so this must run before the next title is filled, with the
    // result of that same filling.
    l.linhaDigitavel = QString::fromStdString(std::string(slBoleto.CodigoBarra().LinhaDigitavel().view()));
    l.localPagamento = LocalPagamentoGravado(slBoleto);
    l.linhasInstrucao = LinhasInstrucaoBoleto(saida, slBoleto);
    return l;
}
