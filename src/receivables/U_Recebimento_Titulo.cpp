#include "src/receivables/U_Recebimento_Titulo.h"

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/base/C_EntryGrid2.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/receivables/RecebimentoTituloComum.h"
#include "src/receivables/U_Recebimento_Titulo_Banco.h"
#include "src/receivables/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "src/receivables/U_Recebimento_Titulo_Cheque.h"
#include "src/receivables/U_Recebimento_Titulo_Conversao.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Recebimento_Titulo* F_Recebimento_Titulo = nullptr;

namespace {

const QString kFormatoValor = u"##,###,##0.00"_s;
constexpr int kChaveSelecionados = 1;

enum Criterio
{
    cChave,
    cNumeroTitulo,
    cCliente,
    cPeriodo,
    cCodigoBarras,
    cRepresentante
};

db::TQuery* novaConsulta(QObject* owner, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(owner);
    q->setObjectName(nome);
    q->DatabaseName = u"Data_Base"_s;
    q->SetSQLText(sql);
    return q;
}

QString chaveTexto(double chave)
{
    return QString::number(qint64(std::llround(chave)));
}

bool tipoUmTitulo(const QString& tipo)
{
    return tipo == u"D"_s || tipo == u"F"_s || tipo == u"N"_s;
}

} // namespace

TF_Recebimento_Titulo::TF_Recebimento_Titulo(TComponent* owner) : TF_Single_Form(owner)
{
    build();
    ui::Form(this)
        .Instance(F_Recebimento_Titulo)
        .OnCreate(&TF_Recebimento_Titulo::FormCreate)
        .OnShow(&TF_Recebimento_Titulo::FormShow)
        .OnDestroy(&TF_Recebimento_Titulo::FormDestroy);
}

void TF_Recebimento_Titulo::buildConsultas()
{
    Q_Local = novaConsulta(
        this, u"Q_Local"_s,
        uR"(SELECT CODIGO_EMPRESA, '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
 ORDER BY 2)"_s);
    Q_Empresa = novaConsulta(
        this, u"Q_Empresa"_s,
        uR"(SELECT CODIGO_EMPRESA, '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
UNION
SELECT 0 CODIGO_EMPRESA, '(0) <Todas> ' RAZAO_SOCIAL FROM DUAL
 ORDER BY 2)"_s);
    Q_Titulo_Aberto = novaConsulta(this, u"Q_Titulo_Aberto"_s, uR"(SELECT V.*,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MULTA,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_MORA(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MORA,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(V.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO
  FROM NIMBO_FIN.V_TITULO_RECEBER_ABERTO V
 WHERE V.CODIGO_EMPRESA = decode(:EMPRESA, 0, V.CODIGO_EMPRESA, :EMPRESA)
   AND V.CODIGO_EMPRESA_LOCAL = :LOCAL
   AND NIMBO.PERMISSAO_EMPRESA(V.CODIGO_EMPRESA) = 1)"_s);
    Q_Titulo_Aberto->AfterOpen = [this](db::TDataSet& d) { Q_Titulo_AbertoAfterOpen(d); };

    // the work rows of this screen (ID_TELA) whose three keys are set
    Q_Recebimento_Titulo =
        novaConsulta(this, u"Q_Recebimento_Titulo"_s,
                     uR"(SELECT WORK_RECEBIMENTO.ID_TELA, WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO,
       WORK_RECEBIMENTO.SEQUENCIAL_CHEQUE_PRE, WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER,
       WORK_RECEBIMENTO.CONTA_ACRESCIMO1, WORK_RECEBIMENTO.CODIGO_TIPO_BAIXA, WORK_RECEBIMENTO.VALOR_BRUTO,
       WORK_RECEBIMENTO.VALOR_LIQUIDO, WORK_RECEBIMENTO.ACRESCIMO1, WORK_RECEBIMENTO.ACRESCIMO2,
       WORK_RECEBIMENTO.DESCONTO1, WORK_RECEBIMENTO.DESCONTO2, WORK_RECEBIMENTO.DATA,
       WORK_RECEBIMENTO.CONTA_ACRESCIMO2, WORK_RECEBIMENTO.CONTA_DESCONTO1, WORK_RECEBIMENTO.CONTA_DESCONTO2,
       WORK_RECEBIMENTO.OBSERVACAO, ESPECIE_TITULO.CODIGO_ESPECIE, TITULO_RECEBER.CODIGO_CLIENTE,
       TITULO_RECEBER.CODIGO_EMPENHO, TITULO_RECEBER.CODIGO_EMPRESA, TITULO_RECEBER.CODIGO_INDICE,
       TITULO_RECEBER.NUMERO_TITULO, TITULO_RECEBER.DATA_VENCIMENTO, TITULO_RECEBER.DATA_DESCONTO,
       TITULO_RECEBER.DESCONTO, TITULO_RECEBER.VALOR, TITULO_RECEBER.CODIGO_REPRESENTANTE,
       TITULO_RECEBER.ID_ESPECIE_COBRANCA,
       CA1.CONTA CONTA_CA1, CA2.CONTA CONTA_CA2, CD1.CONTA CONTA_CD1, CD2.CONTA CONTA_CD2,
       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO,
       NVL(WORK_RECEBIMENTO.ACRESCIMO1 + WORK_RECEBIMENTO.ACRESCIMO2,0) ACRESCIMOS,
       NVL(WORK_RECEBIMENTO.DESCONTO1 + WORK_RECEBIMENTO.DESCONTO2,0) DESCONTOS
  FROM NIMBO_FIN.WORK_RECEBIMENTO WORK_RECEBIMENTO, NIMBO_FIN.TITULO_RECEBER TITULO_RECEBER,
       NIMBO_FIN.ESPECIE_TITULO ESPECIE_TITULO, NIMBO_FIS.CONTA_CONTABIL CA1, NIMBO_FIS.CONTA_CONTABIL CA2,
       NIMBO_FIS.CONTA_CONTABIL CD1, NIMBO_FIS.CONTA_CONTABIL CD2
 WHERE TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER = WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER
   AND ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO(+) = TITULO_RECEBER.SEQUENCIAL_ESPECIE_TITULO
   AND CA1.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_ACRESCIMO1
   AND CA2.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_ACRESCIMO2
   AND CD1.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_DESCONTO1
   AND CD2.CODIGO_CONTA_CONTABIL(+) = WORK_RECEBIMENTO.CONTA_DESCONTO2
   AND WORK_RECEBIMENTO.ID_TELA = :ID_TELA
   AND WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO > 0
   AND WORK_RECEBIMENTO.SEQUENCIAL_CHEQUE_PRE > 0
   AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER > 0)"_s);
    Upd_Recebimento_Titulo = new db::TUpdateSQL();
    Upd_Recebimento_Titulo->InsertSQL = QStringList{
        uR"(INSERT INTO NIMBO_FIN.WORK_RECEBIMENTO (ID_TELA, SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE,
  SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1,
  ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO)
VALUES (:ID_TELA, :SEQUENCIAL_MOVIMENTO_BANCARIO, :SEQUENCIAL_CHEQUE_PRE, :SEQUENCIAL_TITULO_RECEBER,
  DECODE(:ACRESCIMO1,0,NULL,:CONTA_ACRESCIMO1), :CODIGO_TIPO_BAIXA, :VALOR_BRUTO, :VALOR_LIQUIDO, :ACRESCIMO1,
  :ACRESCIMO2, :DESCONTO1, :DESCONTO2, TRUNC(:DATA), DECODE(:ACRESCIMO2,0,NULL,:CONTA_ACRESCIMO2),
  DECODE(:DESCONTO1,0,NULL,:CONTA_DESCONTO1), DECODE(:DESCONTO2,0,NULL,:CONTA_DESCONTO2), :OBSERVACAO))"_s};
    Upd_Recebimento_Titulo->ModifySQL = QStringList{uR"(UPDATE NIMBO_FIN.WORK_RECEBIMENTO SET
  SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE = :SEQUENCIAL_CHEQUE_PRE,
  SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1 = DECODE(:ACRESCIMO1,0,NULL,:CONTA_ACRESCIMO1),
  CODIGO_TIPO_BAIXA = :CODIGO_TIPO_BAIXA, VALOR_BRUTO = :VALOR_BRUTO, VALOR_LIQUIDO = :VALOR_LIQUIDO,
  ACRESCIMO1 = :ACRESCIMO1, ACRESCIMO2 = :ACRESCIMO2, DESCONTO1 = :DESCONTO1, DESCONTO2 = :DESCONTO2,
  DATA = TRUNC(:DATA), CONTA_ACRESCIMO2 = DECODE(:ACRESCIMO2,0,NULL,:CONTA_ACRESCIMO2),
  CONTA_DESCONTO1 = DECODE(:DESCONTO1,0,NULL,:CONTA_DESCONTO1),
  CONTA_DESCONTO2 = DECODE(:DESCONTO2,0,NULL,:CONTA_DESCONTO2), OBSERVACAO = :OBSERVACAO
WHERE ID_TELA = :OLD_ID_TELA
  AND SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO
  AND SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE
  AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER)"_s};
    Upd_Recebimento_Titulo->DeleteSQL = QStringList{uR"(DELETE FROM NIMBO_FIN.WORK_RECEBIMENTO
WHERE ID_TELA = :OLD_ID_TELA
  AND SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO
  AND SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE
  AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER)"_s};
    Q_Recebimento_Titulo->CachedUpdates = true;
    Q_Recebimento_Titulo->UpdateObject = Upd_Recebimento_Titulo;
    Q_Recebimento_Titulo->BeforePost = [this](db::TDataSet& d) { Q_Recebimento_TituloBeforePost(d); };
    Q_Recebimento_Titulo->AfterOpen = [this](db::TDataSet& d) { Q_Recebimento_TituloAfterOpen(d); };

    // the movement's columns under the names the settlement uses
    Q_Movimento =
        novaConsulta(this, u"Q_Movimento"_s,
                     uR"(select M.SEQUENCIAL_MOVIMENTO SEQUENCIAL_MOVIMENTO_BANCARIO, M.SEQUENCIAL_COBRANCA,
       M.CODIGO_OBJETO_CUSTO, M.SEQUENCIAL_CONTA_CORRENTE, M.DATA_MOVIMENTO DATA, M.CODIGO_EMPENHO,
       M.CODIGO_HISTORICO_BANCARIO CODIGO_HISTORICO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, M.COMPLEMENTO,
       M.NOMINAL, M.VALOR, M.DATA_CONCILIACAO, M.ORIGEM, M.USUARIO_ESTORNO, M.JUSTIFICATIVA_ESTORNO,
       M.DATA_ESTORNO, M.CODIGO_EMPRESA
  from nimbo_fin.movimento_bancario M
where M.sequencial_movimento = :sequencial_movimento_bancario)"_s);
    Upd_Movimento = new db::TUpdateSQL();
    Upd_Movimento->InsertSQL = QStringList{
        uR"(INSERT INTO NIMBO_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO, SEQUENCIAL_COBRANCA, CODIGO_OBJETO_CUSTO,
  SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, CODIGO_EMPENHO, CODIGO_HISTORICO_BANCARIO, CODIGO_ESPECIE_MOVIMENTO,
  TIPO_MOVIMENTO, DOCUMENTO, COMPLEMENTO, NOMINAL, VALOR, DATA_CONCILIACAO, ORIGEM, USUARIO_ESTORNO,
  JUSTIFICATIVA_ESTORNO, DATA_ESTORNO, CODIGO_EMPRESA, USUARIO_CRIACAO, DATA_CRIACAO)
VALUES (:SEQUENCIAL_MOVIMENTO_BANCARIO, :SEQUENCIAL_COBRANCA, :CODIGO_OBJETO_CUSTO, :SEQUENCIAL_CONTA_CORRENTE,
  TRUNC(:DATA), :CODIGO_EMPENHO, :CODIGO_HISTORICO, :CODIGO_ESPECIE_MOVIMENTO,
  (SELECT E.TIPO FROM NIMBO_FIN.ESPECIE_MOVIMENTO E WHERE E.CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO),
  :DOCUMENTO, :COMPLEMENTO, :NOMINAL, :VALOR, TRUNC(:DATA_CONCILIACAO), :ORIGEM, :USUARIO_ESTORNO,
  :JUSTIFICATIVA_ESTORNO, TRUNC(:DATA_ESTORNO), :CODIGO_EMPRESA, USER, SYSDATE))"_s};
    Upd_Movimento->ModifySQL = QStringList{uR"(UPDATE NIMBO_FIN.MOVIMENTO_BANCARIO SET
  SEQUENCIAL_COBRANCA = :SEQUENCIAL_COBRANCA, CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,
  SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO = TRUNC(:DATA),
  CODIGO_EMPENHO = :CODIGO_EMPENHO, CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO,
  CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO = :DOCUMENTO, COMPLEMENTO = :COMPLEMENTO,
  NOMINAL = :NOMINAL, VALOR = :VALOR, DATA_CONCILIACAO = TRUNC(:DATA_CONCILIACAO), ORIGEM = :ORIGEM,
  USUARIO_ESTORNO = :USUARIO_ESTORNO, JUSTIFICATIVA_ESTORNO = :JUSTIFICATIVA_ESTORNO,
  DATA_ESTORNO = TRUNC(:DATA_ESTORNO)
WHERE SEQUENCIAL_MOVIMENTO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO)"_s};
    // no delete: the bank dialog only posts or rewrites its movement, and a settled movement is
    // taken away by the cancellation of its titles
    Q_Movimento->CachedUpdates = true;
    Q_Movimento->UpdateObject = Upd_Movimento;
    Q_Movimento->AfterInsert = [this](db::TDataSet& d) { Q_MovimentoAfterInsert(d); };

    Q_Cheque_Pre = novaConsulta(this, u"Q_Cheque_Pre"_s, uR"(SELECT * FROM NIMBO_FIN.V_CHEQUE_PRE
WHERE TRUNC(DATA) = :DATA
AND SEQUENCIAL_CHEQUE_PRE > :ultima_sequence)"_s);
    UpdateSQL3 = new db::TUpdateSQL();
    UpdateSQL3->InsertSQL = QStringList{
        uR"(INSERT INTO NIMBO_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_COBRANCA, CODIGO_CLIENTE,
  CODIGO_EMPENHO, CODIGO_TIPO_BAIXA, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE, TIPO_PESSOA, CPF, VALOR,
  DATA, VENCIMENTO_ORIGINAL, VENCIMENTO, DATA_DEVOLUCAO, NUMERO_COBRANCA, ACRESCIMO, DESCONTO, CODIGO_EMPRESA,
  SEQUENCIAL_AGENCIA, PORTADOR, CODIGO_REPRESENTANTE, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_CONTA_CORRENTE,
  SEQUENCIAL_ESPECIE_TITULO, CODIGO_BARRA)
VALUES (:SEQUENCIAL_CHEQUE_PRE, :SEQUENCIAL_COBRANCA, :CODIGO_CLIENTE, :CODIGO_EMPENHO, :CODIGO_TIPO_BAIXA,
  :CODIGO_BANCO, :CODIGO_AGENCIA, :NUMERO_CONTA, :NUMERO_CHEQUE, :TIPO_PESSOA, :CPF, :VALOR, TRUNC(:DATA),
  TRUNC(:VENCIMENTO_ORIGINAL), TRUNC(:VENCIMENTO), TRUNC(:DATA_DEVOLUCAO), NVL(:NUMERO_COBRANCA, 0), :ACRESCIMO,
  :DESCONTO, :CODIGO_EMPRESA, :SEQUENCIAL_AGENCIA, :PORTADOR, :CODIGO_REPRESENTANTE, :CODIGO_EMPRESA_LOCAL,
  :SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_ESPECIE_TITULO, :CODIGO_BARRA))"_s};
    UpdateSQL3->ModifySQL = QStringList{uR"(UPDATE NIMBO_FIN.CHEQUE_PRE SET
  SEQUENCIAL_COBRANCA = :SEQUENCIAL_COBRANCA, CODIGO_CLIENTE = :CODIGO_CLIENTE, CODIGO_EMPENHO = :CODIGO_EMPENHO,
  CODIGO_TIPO_BAIXA = :CODIGO_TIPO_BAIXA, CODIGO_BANCO = :CODIGO_BANCO, CODIGO_AGENCIA = :CODIGO_AGENCIA,
  NUMERO_CONTA = :NUMERO_CONTA, NUMERO_CHEQUE = :NUMERO_CHEQUE, TIPO_PESSOA = :TIPO_PESSOA, CPF = :CPF,
  VALOR = :VALOR, DATA = TRUNC(:DATA), VENCIMENTO_ORIGINAL = TRUNC(:VENCIMENTO_ORIGINAL),
  VENCIMENTO = TRUNC(:VENCIMENTO), DATA_DEVOLUCAO = TRUNC(:DATA_DEVOLUCAO),
  NUMERO_COBRANCA = NVL(:NUMERO_COBRANCA, 0), ACRESCIMO = :ACRESCIMO, DESCONTO = :DESCONTO,
  SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA, PORTADOR = :PORTADOR, CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE,
  SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO, CODIGO_BARRA = :CODIGO_BARRA
WHERE SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE)"_s};
    UpdateSQL3->DeleteSQL = QStringList{
        u"DELETE FROM NIMBO_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE"_s};
    Q_Cheque_Pre->CachedUpdates = true;
    Q_Cheque_Pre->UpdateObject = UpdateSQL3;
    Q_Cheque_Pre->BeforeInsert = [this](db::TDataSet& d) { Q_Cheque_PreBeforeInsert(d); };
    Q_Cheque_Pre->AfterOpen = [this](db::TDataSet& d) { Q_Cheque_PreAfterOpen(d); };
    Q_Cheque_Pre->AfterInsert = [this](db::TDataSet& d) { Q_Cheque_PreAfterInsert(d); };
    Q_Cheque_Pre->BeforePost = [this](db::TDataSet& d) { Q_Cheque_PreBeforePost(d); };

    DS_Local = new db::TDataSource(this);
    DS_Local->setObjectName(u"DS_Local"_s);
    DS_Local->SetDataSet(Q_Local);
    DS_Empresa = new db::TDataSource(this);
    DS_Empresa->setObjectName(u"DS_Empresa"_s);
    DS_Empresa->SetDataSet(Q_Empresa);
    DS_Titulo_Aberto = new db::TDataSource(this);
    DS_Titulo_Aberto->setObjectName(u"DS_Titulo_Aberto"_s);
    DS_Titulo_Aberto->SetDataSet(Q_Titulo_Aberto);
    DS_Recebimento_Titulo = new db::TDataSource(this);
    DS_Recebimento_Titulo->setObjectName(u"DS_Recebimento_Titulo"_s);
    DS_Recebimento_Titulo->SetDataSet(Q_Recebimento_Titulo);
    DS_Movimento = new db::TDataSource(this);
    DS_Movimento->setObjectName(u"DS_Movimento"_s);
    DS_Movimento->SetDataSet(Q_Movimento);
    DS_Cheque_Pre = new db::TDataSource(this);
    DS_Cheque_Pre->setObjectName(u"DS_Cheque_Pre"_s);
    DS_Cheque_Pre->AutoEdit = false;
    DS_Cheque_Pre->SetDataSet(Q_Cheque_Pre);
}

void TF_Recebimento_Titulo::build()
{
    setObjectName(u"F_Recebimento_Titulo"_s);
    SetCaption(u"Liquidação de Títulos"_s);
    Position = poScreenCenter;
    buildConsultas();

    ui::Add(ToolBar1, {
                          UI_MAKE(b_detalhes, u"&Detalhes"_s)
                              .Hint(u"Mostra o título pendente"_s)
                              .Enabled(false)
                              .OnClick(&TF_Recebimento_Titulo::b_detalhesClick),
                          UI_MAKE(B_Imprime, u"&Imprime"_s).Visible(false),
                      });

    using C = TF_Recebimento_Titulo;
    auto empresa = [](db::TDataSource* fonte) {
        return [fonte](TDBLookupComboBox& c) {
            c.KeyField = u"CODIGO_EMPRESA"_s;
            c.ListField = u"RAZAO_SOCIAL"_s;
            c.SetListSource(fonte);
        };
    };
    ui::Lay(ClientArea,
            ui::Column(
                {8, 8, 8, 8}, 6,
                {
                    ui::Row(
                        {0, 0, 0, 0}, 8,
                        {
                            UI_MAKE(Label1, u"&Local"_s).Width(60),
                            UI_MAKE(DBLookupComboBox1)
                                .MinWidth(330)
                                .Set(empresa(DS_Local))
                                .OnCloseUp(&C::DBLookupComboBox1CloseUp)
                                .OnExit(&C::DBLookupComboBox1CloseUp),
                            UI_MAKE(Label3, u"&Empresa"_s),
                            UI_MAKE(DBLookupComboBox3).MinWidth(330).Set(empresa(DS_Empresa)),
                            UI_MAKE(Label5, u"Da&ta Base"_s),
                            UI_MAKE(DataBase).Width(110).OnEnter(&C::DataBaseEnter).OnExit(&C::DataBaseExit),
                            ui::Stretch(),
                        }),
                    UI_MAKE(PageControl1)
                        .Stretch(1)
                        .Owns(
                            {
                                UI_MAKE(TabSheet1, u"Títulos Pendentes"_s)
                                    .Holds(ui::Column(
                                        {6, 6, 6, 6},
                                        6,
                                        {
                                            ui::Row({0, 0, 0, 0}, 8,
                                                    {
                                                        UI_MAKE(Label7, u"&Critério"_s).Width(60),
                                                        UI_MAKE(ComboBox1).Width(150).OnChange(
                                                            &C::ComboBox1Change),
                                                        UI_MAKE(Edit1)
                                                            .Width(110)
                                                            .Hint(u"Tecle insert para inserir um título"_s)
                                                            .OnExit(&C::Edit1Exit),
                                                        UI_MAKE(Edit4).Width(160).OnExit(&C::Edit4Exit),
                                                        UI_MAKE(DateEdit1).Width(110),
                                                        UI_MAKE(DateEdit2).Width(110),
                                                        UI_MAKE(Edit2)
                                                            .Width(90)
                                                            .Hint(u"Tecle insert para inserir um título"_s)
                                                            .OnExit(&C::Edit2Exit)
                                                            .OnKeyDown(&C::Edit2KeyDown),
                                                        UI_MAKE(b_cliente, u"..."_s)
                                                            .Hint(u"Pesquisar (F3)"_s)
                                                            .OnClick(&C::b_clienteClick),
                                                        UI_MAKE(Label2).MinWidth(220),
                                                        UI_MAKE(Label6, u"Mês &Vencimento"_s),
                                                        UI_MAKE(Edit_Mes).Width(60).OnExit(&C::Edit_MesExit),
                                                        UI_MAKE(b_executa, u"E&xecuta"_s)
                                                            .Hint(u"Executa a consulta (F9)"_s)
                                                            .OnClick(&C::b_executaClick),
                                                        ui::Stretch(),
                                                    }),
                                            ui::Row({0, 0, 0, 0}, 8,
                                                    {
                                                        UI_MAKE(Label8, u"T&ipo Baixa"_s).Width(60),
                                                        UI_MAKE(Edit3)
                                                            .Width(70)
                                                            .Hint(u"Tecle insert para inserir um título"_s)
                                                            .OnExit(&C::Edit3Exit)
                                                            .OnKeyDown(&C::Edit3KeyDown),
                                                        UI_MAKE(b_tipobaixa, u"..."_s)
                                                            .Hint(u"Pesquisar os tipos de baixa (F3)"_s)
                                                            .OnClick(&C::b_tipobaixaClick),
                                                        UI_MAKE(Label4).MinWidth(260),
                                                        UI_MAKE(b_baixar, u"&Baixar"_s)
                                                            .Hint(u"Liquida os títulos"_s)
                                                            .OnClick(&C::b_baixarClick),
                                                        ui::Stretch(),
                                                    }),
                                            UI_MAKE(DBGrid3).Stretch(1).Set([this](TDBGrid& g) {
                                                g.SetDataSource(DS_Titulo_Aberto);
                                                g.SetReadOnly(true);
                                                g.AddColumn(u"CODIGO_EMPRESA"_s, u"Empresa"_s, 60);
                                                g.AddColumn(u"SEQUENCIAL_TITULO_RECEBER"_s, u"Chave"_s, 70);
                                                g.AddColumn(u"CODIGO_ESPECIE"_s, u"Espécie"_s, 60);
                                                g.AddColumn(u"NUMERO_TITULO"_s, u"Título"_s, 100);
                                                g.AddColumn(u"DESCRICAO"_s, u"Favorecido"_s, 260);
                                                g.AddColumn(u"DATA_VENCIMENTO"_s, u"Vencimento"_s, 90);
                                                g.AddColumn(u"VALOR"_s, u"Valor"_s, 100);
                                                g.AddColumn(u"VALOR_ABERTO"_s, u"Valor Aberto"_s, 100).Color =
                                                    QColor(0xE0, 0xFF, 0xFF);
                                                g.AddColumn(u"VALOR_ATUALIZADO"_s, u"Valor Atualizado"_s, 110)
                                                    .Color = QColor(0xFF, 0xFF, 0xE0);
                                            }),
                                        })),
                                UI_MAKE(TabSheet2, u"Títulos Liquidados"_s),
                            })
                        .OnChange(&C::PageControl1Change),
                }));
    resize(1000, 600);
    Label1->SetFocusControl(DBLookupComboBox1);
    Label3->SetFocusControl(DBLookupComboBox3);
    Label5->SetFocusControl(DataBase);
    Label7->SetFocusControl(ComboBox1);
    Label6->SetFocusControl(Edit_Mes);
    Label8->SetFocusControl(Edit3);
    ComboBox1->SetStyle(csDropDownList);
    ComboBox1->SetItems(
        {u"Chave"_s, u"Número Título"_s, u"Cliente"_s, u"Período"_s, u"Código Barras"_s, u"Representante"_s});
    for (TNumEdit* e : {Edit1, Edit2, Edit3}) {
        e->SetDecimalPlaces(0);
        e->SetDisplayFormat(u"0"_s);
    }
    Edit_Mes->SetMinValue(0);
    Edit_Mes->SetMaxValue(12);
    Edit2->SearchButton = b_cliente;
    Edit3->SearchButton = b_tipobaixa;
    DBGrid3->OnTitleClick = [this](TColumn& c) { DBGrid3TitleClick(c); };
    DBGrid3->OnDrawColumnCell = [this](TDBGrid& g, int r, TColumn& c, int st, TCellStyle& s) {
        DBGrid3DrawColumnCell(g, r, c, st, s);
    };
    DBGrid3->OnDblClick = [this](QObject* s) { DBGrid3DblClick(s); };

    UI_MENU(PopupMenu1, this,
            {UI_MENU_ENTRY(InsereTitulos1, u"Insere Títulos"_s, u"Ins"_s).OnClick(&C::InsereTitulos1Click)});
    Edit1->SetPopupMenu(PopupMenu1);
    UI_MENU(PopupMenu2, this,
            {UI_MENU_ENTRY(InsereTtulos1, u"Insere Títulos"_s, u"Ins"_s).OnClick(&C::InsereTtulos1Click)});
    Edit4->SetPopupMenu(PopupMenu2);
    buildLiquidados();
    ui::Items(
        PopupMenu3,
        {UI_MENU_ENTRY(ExecutaConsulta1, u"Executa Consulta"_s, u"F9"_s).OnClick(&C::ExecutaConsulta1Click)});
}

void TF_Recebimento_Titulo::FormCreate(QObject* Sender)
{
    TF_Single_Form::FormCreate(Sender);
    sql_anterior_titulo = Q_Titulo_Aberto->SQLText();
    sql_anterior_cheque = Q_Cheque_Pre->SQLText();
    sql_anterior = Q_Recebimento_Titulo->SQLText();
    // the work rows are this screen's own: a key of its own in a table private to the session
    id_tela = ProximaSequencia(u"nimbo_fin.sq_work_recebimento"_s);
}

void TF_Recebimento_Titulo::FormDestroy(QObject* Sender)
{
    try {
        auto q = NovaConsulta({u"delete from nimbo_fin.work_recebimento where id_tela = :id_tela"_s});
        q->ParamByName(u"id_tela"_s).SetAsFloat(id_tela);
        q->ExecSQL();
    } catch (...) {
        // the session's end clears them too
    }
    delete Upd_Recebimento_Titulo;
    delete Upd_Movimento;
    delete UpdateSQL3;
    delete Upd_Recebimento_Titulo2;
    delete Upd_Recebimento_Titulo3;
    delete Upd_Recebimento_Titulo4;
    TF_Single_Form::FormDestroy(Sender);
}

void TF_Recebimento_Titulo::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    PageControl1->SetActivePage(TabSheet1);
    Q_Empresa->Close();
    Q_Empresa->Open();
    if (devolucao) {
        b_executaClick(b_executa);
    } else {
        Q_Local->Close();
        Q_Local->Open();
        DBLookupComboBox1->SetKeyValue(EmpresaAtual());
        DBLookupComboBox3->SetKeyValue(0);
        DataBase->SetDate(DataHoraServidor().date());
        ComboBox1->SetItemIndex(cChave);
        EscondeCriterios();
        Edit1->SetVisible(true);
        b_detalhes->SetEnabled(false);
        b_baixar->SetEnabled(false);
    }
    auto q = NovaConsulta(
        {u"select cancelar_liquidacao from nimbo_rh.funcionario "_s, u" where username = user "_s});
    q->Open();
    permite_cancelar = q->IsEmpty() ? 0 : int(q->Fields(0).AsInteger());
    if (!devolucao && DataBase->CanFocus()) DataBase->SetFocus();
    B_Imprime->SetVisible(false);
}

double TF_Recebimento_Titulo::EmpresaLocal() const
{
    if (devolucao && Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty())
        return Q_Titulo_Aberto->FieldByName(u"CODIGO_EMPRESA_LOCAL"_s).AsFloat();
    return DBLookupComboBox1->KeyValue().toDouble();
}

double TF_Recebimento_Titulo::EmpresaTitulos() const
{
    return DBLookupComboBox3->KeyValue().toDouble();
}

void TF_Recebimento_Titulo::EscondeCriterios()
{
    for (TControl* c : std::initializer_list<TControl*>{Edit1, Edit4, DateEdit1, DateEdit2, b_executa, Label2,
                                                        Edit2, b_cliente, Label6, Edit_Mes})
        c->SetVisible(false);
}

void TF_Recebimento_Titulo::ComboBox1Change(QObject*)
{
    clausula_in_titulo.clear();
    Q_Titulo_Aberto->Close();
    b_detalhes->SetEnabled(false);
    EscondeCriterios();
    switch (ComboBox1->ItemIndex()) {
    case cChave:
        Edit1->SetValue(0);
        Edit1->SetVisible(true);
        break;
    case cNumeroTitulo:
    case cCodigoBarras:
        Edit4->SetText({});
        Edit4->SetVisible(true);
        break;
    case cPeriodo:
        DateEdit1->SetDate({});
        DateEdit2->SetDate({});
        DateEdit1->SetVisible(true);
        DateEdit2->SetVisible(true);
        b_executa->SetVisible(true);
        break;
    case cCliente:
    case cRepresentante:
        Label2->SetCaption({});
        Edit2->SetValue(0);
        for (TControl* c :
             std::initializer_list<TControl*>{Label2, Edit2, b_cliente, Label6, Edit_Mes, b_executa})
            c->SetVisible(true);
        break;
    default:
        break;
    }
}

void TF_Recebimento_Titulo::AbreTitulos(const QString& linhaExtra)
{
    Q_Titulo_Aberto->Close();
    Q_Titulo_Aberto->SetSQLText(sql_anterior_titulo);
    if (!linhaExtra.isEmpty()) Q_Titulo_Aberto->AddSQL(linhaExtra);
}

void TF_Recebimento_Titulo::InsereTitulo(const QString& condicao, const QString& parametro,
                                         const QVariant& valor, const QString& mensagem, QWidget* foco,
                                         bool somenteAbertos)
{
    QStringList linhas{
        u"select sequencial_titulo_receber from nimbo_fin.titulo_receber"_s, u" where "_s + condicao,
        u"   and codigo_empresa = decode(:codigo_empresa, 0, codigo_empresa, :codigo_empresa)"_s,
        u"   and codigo_empresa_local = :local"_s};
    if (somenteAbertos) linhas << u"   and data_baixa is null"_s;
    auto q = NovaConsulta(linhas);
    q->ParamByName(parametro).SetValue(valor);
    q->ParamByName(u"codigo_empresa"_s).SetAsFloat(EmpresaTitulos());
    q->ParamByName(u"local"_s).SetAsFloat(EmpresaLocal());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(mensagem, mtError, {mbOK});
        foco->setFocus();
        Abort();
    }
    const QString chave = chaveTexto(q->Fields(0).AsFloat());
    q.reset();
    if (!clausula_in_titulo.isEmpty()) clausula_in_titulo += u","_s;
    clausula_in_titulo += chave;
    const double local = EmpresaLocal();
    AbreTitulos(u"AND SEQUENCIAL_TITULO_RECEBER IN ("_s + clausula_in_titulo + u")"_s);
    ReabreConsulta(*Q_Titulo_Aberto, {{u"empresa"_s, EmpresaTitulos()},
                                      {u"local"_s, local},
                                      {u"data_base"_s, QDateTime(DataBase->Date(), QTime())}});
}

void TF_Recebimento_Titulo::Edit1Exit(QObject*)
{
    if (Edit1->Value() == 0) return;
    InsereTitulo(u"sequencial_titulo_receber = :sequencial_titulo_receber"_s, u"sequencial_titulo_receber"_s,
                 Edit1->Value(), u"Título receber inexistente nesta empresa ou já liquidado !"_s, Edit1,
                 true);
    Edit1->SetValue(0);
    Edit1->SetFocus();
}

void TF_Recebimento_Titulo::InsereTitulos1Click(QObject* Sender)
{
    Edit1Exit(Sender);
    Edit1->SetFocus();
}

void TF_Recebimento_Titulo::Edit4Exit(QObject*)
{
    const QString numero = Edit4->Text().trimmed();
    if (numero.isEmpty()) return;
    if (ComboBox1->ItemIndex() == cCodigoBarras)
        InsereTitulo(u"numero_titulo_banco  = :numero_titulo_banco"_s, u"numero_titulo_banco"_s, numero,
                     u"Título receber inexistente nesta empresa!"_s, Edit4, false);
    else
        InsereTitulo(u"numero_titulo = :numero_titulo"_s, u"numero_titulo"_s, numero,
                     u"Título receber inexistente nesta empresa ou já liquidado!"_s, Edit4, true);
    Edit4->SetText({});
    Edit4->SetFocus();
}

void TF_Recebimento_Titulo::InsereTtulos1Click(QObject* Sender)
{
    Edit4Exit(Sender);
    Edit4->SetFocus();
}

void TF_Recebimento_Titulo::b_executaClick(QObject*)
{
    // in return mode the order screen's statement of the client's titles is this screen's own
    Q_Titulo_Aberto->Close();
    Q_Titulo_Aberto->SetSQLText(sql_anterior_titulo);
    const int criterio = ComboBox1->ItemIndex();
    const double local = DBLookupComboBox1->KeyValue().toDouble();
    const QDateTime base(DataBase->Date(), QTime());
    if (criterio != cCliente && criterio != cRepresentante) {
        Q_Titulo_Aberto->AddSQL(u" AND (DATA_VENCIMENTO BETWEEN :INICIAL AND :FINAL) "_s);
        if (!(DateEdit2->Date() < DateEdit1->Date())) {
            ReabreConsulta(*Q_Titulo_Aberto, {{u"inicial"_s, QDateTime(DateEdit1->Date(), QTime())},
                                              {u"final"_s, QDateTime(DateEdit2->Date(), QTime())},
                                              {u"empresa"_s, EmpresaTitulos()},
                                              {u"local"_s, local},
                                              {u"data_base"_s, base}});
        } else {
            MessageDlg(u"Data Inicial não pode ser maior que Data Final !"_s, mtError, {mbOK});
            DateEdit1->SetDate({});
            DateEdit1->SetFocus();
        }
    } else if (Edit2->Value() != 0) {
        Q_Titulo_Aberto->AddSQL(criterio == cCliente ? u"AND CODIGO_CLIENTE = :codigo "_s
                                                     : u"AND CODIGO_REPRESENTANTE = :codigo "_s);
        Q_Titulo_Aberto->AddSQL(
            u"AND TO_CHAR(Data_Vencimento, 'MM') = DECODE( :MES, 0, TO_CHAR(Data_Vencimento, 'MM'), :MES ) "_s);
        ReabreConsulta(*Q_Titulo_Aberto, {{u"codigo"_s, Edit2->Value()},
                                          {u"empresa"_s, EmpresaTitulos()},
                                          {u"local"_s, local},
                                          {u"mes"_s, QString::asprintf("%02d", Edit_Mes->Value())},
                                          {u"data_base"_s, base}});
    }
    PageControl1->SetActivePage(TabSheet1);
}

void TF_Recebimento_Titulo::ExecutaConsulta1Click(QObject* Sender)
{
    if (b_executa->isVisible()) b_executaClick(Sender);
}

void TF_Recebimento_Titulo::Edit_MesExit(QObject* Sender)
{
    b_executaClick(Sender);
}

void TF_Recebimento_Titulo::DataBaseEnter(QObject*)
{
    v_data_base = DataBase->Date();
}

void TF_Recebimento_Titulo::DataBaseExit(QObject*)
{
    if (DataBase->Date() == v_data_base) return;
    v_data_base = DataBase->Date();
    Q_Titulo_Aberto->ParamByName(u"data_base"_s).SetAsDateTime(QDateTime(DataBase->Date(), QTime()));
    Reativa_Sql();
}

void TF_Recebimento_Titulo::DBLookupComboBox1CloseUp(QObject*)
{
    QWidget* proximo = QApplication::focusWidget();
    for (QWidget* edicao : std::initializer_list<QWidget*>{DateEdit1, DateEdit2, DataBase})
        if (proximo == edicao) return;
    DBLookupComboBox3->SetKeyValue(DBLookupComboBox1->KeyValue());
}

void TF_Recebimento_Titulo::Edit3Exit(QObject*)
{
    const double codigo = Edit3->Value();
    if (codigo == 0) {
        b_baixar->SetEnabled(false);
        return;
    }
    const QString condicao =
        u"RECEBER = 1 AND nimbo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1"_s;
    Label4->SetCaption(
        BuscaCampo(u"Nimbo_Fin.Tipo_Baixa"_s, u"DESCRICAO"_s, u"CODIGO_TIPO_BAIXA"_s, condicao, codigo)
            .toString());
    v_tipo_baixa =
        BuscaCampo(u"Nimbo_Fin.Tipo_Baixa"_s, u"TIPO"_s, u"CODIGO_TIPO_BAIXA"_s, condicao, codigo).toString();
    if (v_tipo_baixa.isEmpty()) {
        b_baixar->SetEnabled(false);
        Abort();
    }
    if (!QStringList{u"C"_s, u"B"_s, u"N"_s, u"F"_s, u"D"_s, u"V"_s}.contains(v_tipo_baixa)) {
        MessageDlg(u"Tipo de baixa inválida !\rSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', "
                   u"'Banco', 'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'."_s,
                   mtInformation, {mbOK});
        b_baixar->SetEnabled(false);
        Edit3->SetFocus();
        Abort();
    }
    int opcoes =
        dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgConfirmDelete | dgCancelOnExit;
    if (!tipoUmTitulo(v_tipo_baixa)) opcoes |= dgMultiSelect;
    DBGrid3->SetOptions(opcoes);
    b_baixar->SetEnabled(true);
}

void TF_Recebimento_Titulo::b_tipobaixaClick(QObject*)
{
    Edit3->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(uR"(SELECT Descricao "Descrição", Codigo_Tipo_Baixa "Código",
       DECODE(Tipo, 'C', 'Cheque Pré-Datado', 'B', 'Banco', 'N', 'Cancelamento', 'F', 'Desconto Folha',
              'D', 'A Vista', 'V', 'Conversão') "Tipo"
  FROM NIMBO_FIN.Tipo_Baixa
 WHERE Descricao like :wordsearch
   AND RECEBER = 1
   AND TIPO IN ('C', 'B', 'N', 'F', 'D', 'V')
   AND nimbo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1)"_s);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull()) return;
    Edit3->SetValue(v.toDouble());
    Edit3Exit(Edit3);
}

void TF_Recebimento_Titulo::Edit3KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) b_tipobaixaClick(b_tipobaixa);
}

void TF_Recebimento_Titulo::Edit2Exit(QObject*)
{
    Label2->SetCaption({});
    const bool cliente = ComboBox1->ItemIndex() == cCliente;
    Label2->SetCaption(
        BuscaCampo(cliente ? u"Nimbo_Fin.Cliente"_s : u"Nimbo_Fin.Representante"_s, u"razao_social"_s,
                   cliente ? u"codigo_cliente"_s : u"codigo_representante"_s, {}, Edit2->Value())
            .toString());
}

void TF_Recebimento_Titulo::b_clienteClick(QObject*)
{
    Edit2->SetFocus();
    const QString sql =
        ComboBox1->ItemIndex() == cCliente
            ? uR"(SELECT razao_social "Razão Social", codigo_cliente "Código", nome_fantazia "Fantasia" FROM NIMBO_FIN.Cliente)"_s
            : uR"(SELECT R.razao_social "Razão Social", R.codigo_representante "Código", E.fantasia "Fantasia"
  FROM NIMBO_FIN.Representante R, NIMBO_VEN.Entidade E
 WHERE E.id_entidade(+) = R.id_entidade)"_s;
    const QVariant v = F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch);
    if (v.isNull()) return;
    Edit2->SetValue(v.toDouble());
    Edit2Exit(Edit2);
}

void TF_Recebimento_Titulo::Edit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) b_clienteClick(b_cliente);
}

void TF_Recebimento_Titulo::b_detalhesClick(QObject*)
{
    Application->CreateForm(F_Titulo_Receber_Novo);
    TF_Titulo_Receber_Novo* lista = F_Titulo_Receber_Novo;
    try {
        db::TQuery& q = *lista->Q_Titulo_Receber;
        q.Close();
        q.ParamByName(u"empresa"_s).SetAsFloat(Q_Titulo_Aberto->FieldByName(u"CODIGO_EMPRESA"_s).AsFloat());
        q.ParamByName(u"chave"_s)
            .SetAsFloat(Q_Titulo_Aberto->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
        for (const QString& p : {u"aberto"_s, u"liquidado"_s, u"vencido"_s})
            q.ParamByName(p).SetAsString(u"S"_s);
        q.Open();
        HabilitaControles(F_Titulo_Receber_Novo_Detalhe, false);
        F_Titulo_Receber_Novo_Detalhe->B_Sair->SetEnabled(true);
        F_Titulo_Receber_Novo_Detalhe->ShowModal();
    } catch (...) {
        lista->Free();
        throw;
    }
    lista->Free();
}

void TF_Recebimento_Titulo::DBGrid3DblClick(QObject* Sender)
{
    if (b_detalhes->Enabled()) b_detalhesClick(Sender);
}

void TF_Recebimento_Titulo::Q_Titulo_AbertoAfterOpen(db::TDataSet& DataSet)
{
    for (const QString& f : {u"VALOR"_s, u"VALOR_RECEBIDO"_s, u"VALOR_ABERTO"_s, u"VALOR_ATUALIZADO"_s,
                             u"ACRESCIMO1"_s, u"DESCONTO1"_s})
        if (db::TField* campo = DataSet.FindField(f)) campo->SetDisplayFormat(kFormatoValor);
    b_detalhes->SetEnabled(!DataSet.IsEmpty());
}

void TF_Recebimento_Titulo::PageControl1Change(QObject*)
{
    if (PageControl1->ActivePage() == TabSheet1) {
        b_detalhes->SetEnabled(Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty());
        B_Imprime->SetVisible(false);
        return;
    }
    b_detalhes->SetEnabled(false);
    if (!AdrockDateTimeEdit1->Date().isValid() && !AdrockDateTimeEdit2->Date().isValid() &&
        ComboBox1->ItemIndex() == cPeriodo) {
        AdrockDateTimeEdit1->SetDate(DateEdit1->Date());
        AdrockDateTimeEdit2->SetDate(DateEdit2->Date());
    }
    if (!tipos_abertos_) {
        Q_Tipo_Baixa->Open();
        DBLookupComboBox2->SetKeyValue(0);
        tipos_abertos_ = true;
    }
    if (!Q_Baixa->Active() && AdrockDateTimeEdit1->Date().isValid() && AdrockDateTimeEdit2->Date().isValid())
        SpeedButton1Click(SpeedButton1);
    else if (Q_Baixa->Active())
        B_Imprime->SetVisible(TipoMovimento() == 'V');
}

void TF_Recebimento_Titulo::DBGrid3TitleClick(TColumn& Column)
{
    OrdenaPorColuna(DBGrid3, Column);
}

void TF_Recebimento_Titulo::DBGrid3DrawColumnCell(TDBGrid& Sender, int Row, TColumn&, int State,
                                                  TCellStyle& Style)
{
    // the focused cell keeps its own colours, which white text would not show on
    if (State & gdFocused) return;
    if (Sender.CurrentRow(Row) ||
        Sender.SelectedRows.Contains(Sender.DataSet()->bookmarkAt(Sender.DataRow(Row))))
        Style.FontColor = Qt::white;
}

void TF_Recebimento_Titulo::Reativa_Sql()
{
    if (ComboBox1->ItemIndex() == cPeriodo) {
        Q_Titulo_Aberto->Close();
        Q_Titulo_Aberto->SetSQLText(sql_anterior_titulo);
        Q_Titulo_Aberto->AddSQL(u" AND (DATA_VENCIMENTO BETWEEN :INICIAL AND :FINAL) "_s);
        ReabreConsulta(*Q_Titulo_Aberto, {{u"inicial"_s, QDateTime(DateEdit1->Date(), QTime())},
                                          {u"final"_s, QDateTime(DateEdit2->Date(), QTime())},
                                          {u"empresa"_s, EmpresaTitulos()},
                                          {u"local"_s, EmpresaLocal()},
                                          {u"data_base"_s, QDateTime(DataBase->Date(), QTime())}});
    } else if (Q_Titulo_Aberto->Active() || !clausula_in_titulo.isEmpty() ||
               Q_Titulo_Aberto->SQLText() != sql_anterior_titulo) {
        Q_Titulo_Aberto->Close();
        Q_Titulo_Aberto->Open();
    }
    b_detalhes->SetEnabled(PageControl1->ActivePage() == TabSheet1 && Q_Titulo_Aberto->Active() &&
                           !Q_Titulo_Aberto->IsEmpty());
}

// ---- settling ----

void TF_Recebimento_Titulo::Q_Recebimento_TituloBeforePost(db::TDataSet& DataSet)
{
    const QString condicao = CondicaoEmpresaFilial(u"codigo_empresa"_s, EmpresaLocal());
    const char* const pares[][2] = {{"CONTA_CA1", "CONTA_ACRESCIMO1"},
                                    {"CONTA_CA2", "CONTA_ACRESCIMO2"},
                                    {"CONTA_CD1", "CONTA_DESCONTO1"},
                                    {"CONTA_CD2", "CONTA_DESCONTO2"}};
    for (const auto& par : pares) {
        const db::TField& numero = DataSet.FieldByName(QString::fromLatin1(par[0]));
        db::TField& chave = DataSet.FieldByName(QString::fromLatin1(par[1]));
        if (!numero.IsNull() && !numero.AsString().isEmpty() && numero.AsFloat() != 0)
            chave.SetValue(BuscaCampo(u"NIMBO_FIS.Conta_Contabil"_s, u"Codigo_Conta_Contabil"_s, u"Conta"_s,
                                      condicao, numero.Value()));
        else
            chave.SetValue(QVariant());
    }
}

void TF_Recebimento_Titulo::Q_Recebimento_TituloAfterOpen(db::TDataSet& DataSet)
{
    for (const QString& f :
         {u"VALOR_BRUTO"_s, u"VALOR_LIQUIDO"_s, u"ACRESCIMO1"_s, u"ACRESCIMO2"_s, u"DESCONTO1"_s,
          u"DESCONTO2"_s, u"VALOR"_s, u"VALOR_ABERTO"_s, u"ACRESCIMOS"_s, u"DESCONTOS"_s})
        if (db::TField* campo = DataSet.FindField(f)) campo->SetDisplayFormat(kFormatoValor);
}

void TF_Recebimento_Titulo::Q_MovimentoAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(u"CODIGO_EMPRESA"_s)
        .SetValue(Q_Recebimento_Titulo->FieldByName(u"CODIGO_EMPRESA"_s).Value());
}

void TF_Recebimento_Titulo::Q_Cheque_PreBeforeInsert(db::TDataSet& DataSet)
{
    v_total_cheques_inserido = DataSet.IsEmpty() ? 0 : DataSet.RecordCount();
}

void TF_Recebimento_Titulo::Q_Cheque_PreAfterOpen(db::TDataSet& DataSet)
{
    for (const QString& f : {u"VALOR"_s, u"VALOR_BAIXADO"_s, u"ACRESCIMO"_s, u"DESCONTO"_s})
        if (db::TField* campo = DataSet.FindField(f)) campo->SetDisplayFormat(kFormatoValor);
}

void TF_Recebimento_Titulo::Q_Cheque_PreAfterInsert(db::TDataSet& DataSet)
{
    auto campo = [&](const char* nome) -> db::TField& {
        return DataSet.FieldByName(QString::fromLatin1(nome));
    };
    const double local = EmpresaLocal();
    campo("TIPO_PESSOA").SetAsString(u"F"_s);
    campo("CODIGO_EMPRESA").SetAsFloat(local);
    campo("CODIGO_EMPRESA_LOCAL").SetAsFloat(local);
    campo("NUMERO_COBRANCA").SetAsFloat(0);
    campo("DATA").SetAsDateTime(QDateTime(DataBase->Date(), QTime()));
    campo("SEQUENCIAL_CHEQUE_PRE").SetAsFloat(ProximaSequencia(u"nimbo_fin.sq_cheque_pre"_s));
    campo("CODIGO_REPRESENTANTE")
        .SetValue(Q_Recebimento_Titulo->FieldByName(u"CODIGO_REPRESENTANTE"_s).Value());
    campo("CODIGO_TIPO_BAIXA").SetAsFloat(Edit3->Value());
    if (F_Recebimento_Titulo_Cheque) {
        auto q = NovaConsulta({u"select C.sequencial_conta_corrente"_s, u"from nimbo_fin.conta_corrente C"_s,
                               u"where C.numero_conta = :conta"_s});
        q->ParamByName(u"conta"_s).SetAsString(F_Recebimento_Titulo_Cheque->Edit3->Text().trimmed());
        q->Open();
        if (q->IsEmpty()) {
            MessageDlg(u"Número de Conta Corrente Inválido !"_s, mtError, {mbOK});
            if (F_Recebimento_Titulo_Cheque->Edit3->CanFocus())
                F_Recebimento_Titulo_Cheque->Edit3->SetFocus();
            DataSet.Cancel();
            static_cast<db::TQuery&>(DataSet).CancelUpdates();
            Abort();
        }
        campo("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(q->Fields(0).AsFloat());
    }
    auto e = NovaConsulta({u"SELECT e.codigo_especie, e.descricao"_s, u"  FROM nimbo_fin.parametros p,"_s,
                           u"       nimbo_fin.especie_titulo e"_s,
                           u" WHERE p.sequencial_especie_cheque = e.sequencial_especie_titulo"_s,
                           u"   AND p.codigo_empresa = :empresa"_s});
    e->ParamByName(u"empresa"_s).SetAsFloat(local);
    e->Open();
    if (!e->IsEmpty()) {
        campo("CODIGO_ESPECIE").SetAsString(e->Fields(0).AsString());
        campo("DESCRICAO_ESPECIE").SetAsString(e->Fields(1).AsString());
    }
}

void TF_Recebimento_Titulo::Q_Cheque_PreBeforePost(db::TDataSet& DataSet)
{
    auto campo = [&](const char* nome) -> db::TField& {
        return DataSet.FieldByName(QString::fromLatin1(nome));
    };
    auto a = NovaConsulta({u"select sequencial_agencia from nimbo_fin.agencia"_s,
                           u" where codigo_agencia = :agencia and codigo_banco = :banco"_s});
    a->ParamByName(u"agencia"_s).SetAsString(campo("CODIGO_AGENCIA").AsString());
    a->ParamByName(u"banco"_s).SetValue(campo("CODIGO_BANCO").Value());
    a->Open();
    campo("SEQUENCIAL_AGENCIA").SetValue(a->IsEmpty() ? QVariant() : a->Fields(0).Value());
    campo("SEQUENCIAL_ESPECIE_TITULO")
        .SetValue(BuscaCampo(u"nimbo_fin.especie_titulo"_s, u"sequencial_especie_titulo"_s,
                             u"Codigo_especie"_s, {}, campo("CODIGO_ESPECIE").AsString()));
}

void TF_Recebimento_Titulo::AbreTrabalho(const QString& linhaExtra)
{
    Q_Recebimento_Titulo->Close();
    Q_Recebimento_Titulo->SetSQLText(sql_anterior);
    if (!linhaExtra.isEmpty()) Q_Recebimento_Titulo->AddSQL(linhaExtra);
    Q_Recebimento_Titulo->UpdateObject = Upd_Recebimento_Titulo;
    ReabreConsulta(*Q_Recebimento_Titulo, {{u"id_tela"_s, id_tela}});
}

void TF_Recebimento_Titulo::InsereLinhaTrabalho(bool zerada)
{
    const db::TDataSet& t = *Q_Titulo_Aberto;
    auto valor = [&](const char* nome) { return t.FieldByName(QString::fromLatin1(nome)).AsFloat(); };
    db::TQuery& w = *Q_Recebimento_Titulo;
    auto campo = [&](const char* nome) -> db::TField& { return w.FieldByName(QString::fromLatin1(nome)); };
    w.Append();
    campo("ID_TELA").SetAsFloat(id_tela);
    campo("SEQUENCIAL_TITULO_RECEBER").SetAsFloat(valor("SEQUENCIAL_TITULO_RECEBER"));
    abertoLido[qint64(valor("SEQUENCIAL_TITULO_RECEBER"))] = valor("VALOR_ABERTO");
    campo("CODIGO_EMPRESA").SetAsFloat(valor("CODIGO_EMPRESA"));
    campo("CODIGO_REPRESENTANTE").SetValue(t.FieldByName(u"CODIGO_REPRESENTANTE"_s).Value());
    campo("NUMERO_TITULO").SetAsString(t.FieldByName(u"NUMERO_TITULO"_s).AsString());
    if (zerada) {
        for (const char* f :
             {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2"})
            campo(f).SetAsFloat(0);
        for (const char* f : {"CONTA_CA1", "CONTA_CA2", "CONTA_CD1", "CONTA_CD2"})
            campo(f).SetValue(QVariant());
    } else {
        const Parametros& p = parametros_;
        const double bruto = valor("VALOR_ABERTO");
        campo("VALOR_BRUTO").SetAsFloat(bruto);
        campo("VALOR_LIQUIDO").SetAsFloat(valor("VALOR_ATUALIZADO"));
        const char* const contas[] = {"CONTA_CA1", "CONTA_CA2", "CONTA_CD1", "CONTA_CD2"};
        for (int i = 0; i < 4; ++i)
            campo(contas[i]).SetValue(p.conta[i]);
        double acrescimo1 = 0, acrescimo2 = 0;
        if (valor("DIAS_ATRASO") > 0) {
            const double multa = valor("VALOR_MULTA"), mora = valor("VALOR_MORA");
            acrescimo1 += (p.acrescimo1Multa == 1 ? multa : 0) + (p.acrescimo1Mora == 1 ? mora : 0);
            acrescimo2 += (p.acrescimo2Multa == 1 ? multa : 0) + (p.acrescimo2Mora == 1 ? mora : 0);
        }
        double desconto1 = 0, desconto2 = 0;
        const db::TField& dataDesconto = t.FieldByName(u"DATA_DESCONTO"_s);
        if (!dataDesconto.IsNull() && DataBase->Date() <= dataDesconto.AsDateTime().date()) {
            const double percentual = bruto * valor("DESCONTO") / 100;
            if (p.desconto1Ate == 1) desconto1 += percentual;
            if (p.desconto2Ate == 1) desconto2 += percentual;
        }
        if (p.desconto1Abatimento == 1) desconto1 += valor("ABATIMENTO");
        if (p.desconto2Abatimento == 1) desconto2 += valor("ABATIMENTO");
        campo("ACRESCIMO1").SetAsFloat(acrescimo1);
        campo("ACRESCIMO2").SetAsFloat(acrescimo2);
        campo("DESCONTO1").SetAsFloat(desconto1);
        campo("DESCONTO2").SetAsFloat(desconto2);
    }
    campo("SEQUENCIAL_MOVIMENTO_BANCARIO").SetAsFloat(1);
    campo("SEQUENCIAL_CHEQUE_PRE").SetAsFloat(1);
    campo("CODIGO_TIPO_BAIXA").SetAsFloat(Edit3->Value());
    campo("DATA").SetAsDateTime(QDateTime(DataBase->Date(), QTime()));
    w.Post();
    try {
        w.ApplyUpdates();
    } catch (...) {
        w.CancelUpdates();
        throw;
    }
    w.CommitUpdates();
}

void TF_Recebimento_Titulo::ConfereTitulosAbertos()
{
    // locked first, then read: a workstation that settles one of them meanwhile waits for this
    // transaction, or this one for it, and whoever comes second reads what the first wrote
    auto trava = NovaConsulta({u"SELECT T.SEQUENCIAL_TITULO_RECEBER FROM NIMBO_FIN.TITULO_RECEBER T"_s,
                               u" WHERE T.SEQUENCIAL_TITULO_RECEBER IN (SELECT W.SEQUENCIAL_TITULO_RECEBER"_s,
                               u"   FROM NIMBO_FIN.WORK_RECEBIMENTO W WHERE W.ID_TELA = :ID_TELA)"_s,
                               u"   FOR UPDATE"_s});
    trava->ParamByName(u"ID_TELA"_s).SetAsFloat(id_tela);
    trava->Open();
    trava->Close();
    // a title settled since, or whose open value is no longer what this screen read, was received
    // by another workstation meanwhile; what the user gives here, above the open value included,
    // is the user's
    auto q = NovaConsulta(
        {u"SELECT DISTINCT T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER, T.DATA_BAIXA,"_s,
         u"       NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO"_s,
         u"  FROM NIMBO_FIN.WORK_RECEBIMENTO W, NIMBO_FIN.TITULO_RECEBER T"_s,
         u" WHERE W.ID_TELA = :ID_TELA"_s,
         u"   AND T.SEQUENCIAL_TITULO_RECEBER = W.SEQUENCIAL_TITULO_RECEBER"_s,
         u" ORDER BY T.NUMERO_TITULO"_s});
    q->ParamByName(u"ID_TELA"_s).SetAsFloat(id_tela);
    q->Open();
    QStringList numeros;
    for (; !q->Eof(); q->Next()) {
        const auto lido = abertoLido.find(q->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsInteger());
        const double agora = q->FieldByName(u"VALOR_ABERTO"_s).AsFloat();
        if (!q->FieldByName(u"DATA_BAIXA"_s).IsNull() ||
            (lido != abertoLido.end() && std::abs(lido->second - agora) >= 0.005))
            numeros << q->FieldByName(u"NUMERO_TITULO"_s).AsString();
    }
    if (numeros.isEmpty()) return;
    MessageDlg(u"O(s) título(s) "_s + numeros.join(u", "_s) +
                   u" já foi(ram) liquidado(s) por outra estação enquanto esta liquidação era preparada. "
                   u"Nada foi gravado: consulte os títulos de novo."_s,
               mtError, {mbOK});
    Abort();
}

void TF_Recebimento_Titulo::RecebimentoFatura()
{
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    const db::TQuery& w = *Q_Recebimento_Titulo;
    auto numero = [&](const char* nome) {
        const db::TField& f = w.FieldByName(QString::fromLatin1(nome));
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    auto q = NovaConsulta(
        {uR"(INSERT INTO NIMBO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, SEQUENCIAL_TITULO_RECEBER,
  CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2,
  DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO)
VALUES (NIMBO_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, :SEQUENCIAL_TITULO_RECEBER, :CONTA_ACRESCIMO1, :CODIGO_TIPO_BAIXA,
  :VALOR_BRUTO, :VALOR_LIQUIDO, :ACRESCIMO1, :ACRESCIMO2, :DESCONTO1, :DESCONTO2, :DATA, :CONTA_ACRESCIMO2,
  :CONTA_DESCONTO1, :CONTA_DESCONTO2, :OBSERVACAO))"_s});
    for (const char* f : {"SEQUENCIAL_TITULO_RECEBER", "CONTA_ACRESCIMO1", "CODIGO_TIPO_BAIXA", "VALOR_BRUTO",
                          "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2",
                          "CONTA_ACRESCIMO2", "CONTA_DESCONTO1", "CONTA_DESCONTO2"})
        q->ParamByName(QString::fromLatin1(f)).SetAsFloat(numero(f));
    q->ParamByName(u"DATA"_s).SetAsDateTime(w.FieldByName(u"DATA"_s).AsDateTime());
    q->ParamByName(u"OBSERVACAO"_s).SetAsString(w.FieldByName(u"OBSERVACAO"_s).AsString());
    // the title's own state is the receipt's trigger's; the receipt and that state go together
    if (!banco.InTransaction()) banco.StartTransaction();
    try {
        ConfereTitulosAbertos();
        q->ExecSQL();
        banco.Commit();
    } catch (...) {
        if (banco.InTransaction()) banco.Rollback();
        throw;
    }
}

void TF_Recebimento_Titulo::b_baixarClick(QObject*)
{
    if (Edit3->Value() == 0) {
        MessageDlg(u"Tipo de baixa inválida !"_s, mtInformation, {mbOK});
        b_baixar->SetEnabled(false);
        Edit3->SetFocus();
        Abort();
    }
    Edit3Exit(Edit3);
    if (!Q_Titulo_Aberto->Active() || Q_Titulo_Aberto->IsEmpty()) return;

    {
        auto limpa = NovaConsulta({u"delete from nimbo_fin.work_recebimento where id_tela = :id_tela"_s});
        limpa->ParamByName(u"id_tela"_s).SetAsFloat(id_tela);
        limpa->ExecSQL();
    }

    db::TQuery& t = *Q_Titulo_Aberto;
    const db::TBookmark atual = t.GetBookmark();
    LimpaClausulaIn(kChaveSelecionados);
    t.DisableControls();
    try {
        for (t.First(); !t.Eof(); t.Next())
            if (DBGrid3->SelectedRows.Contains(t.GetBookmark()))
                GravaClausulaIn(kChaveSelecionados, t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();

    {
        auto especies = NovaConsulta(
            {u"SELECT DISTINCT tr.sequencial_titulo_receber, tb.codigo_tipo_baixa, tr.id_especie_cobranca, tr.numero_titulo"_s,
             u"  FROM nimbo_fin.titulo_receber tr, nimbo_fin.tipo_baixa_especie_cobranca tb"_s,
             u" WHERE tr.id_especie_cobranca = tb.id_especie_cobranca"_s,
             u"   AND tb.codigo_tipo_baixa      = :codigo_tipo_baixa"_s,
             u"   AND tr.sequencial_titulo_receber IN (SELECT c.numero FROM nimbo.clausula_in c WHERE c.chave = 1)"_s,
             u" ORDER BY tr.numero_titulo"_s});
        especies->ParamByName(u"codigo_tipo_baixa"_s).SetAsFloat(Edit3->Value());
        especies->Open();
        if (!especies->IsEmpty()) {
            QStringList numeros;
            for (; !especies->Eof(); especies->Next())
                numeros << especies->FieldByName(u"numero_titulo"_s).AsString();
            MessageDlg(
                u"O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): "_s +
                    numeros.join(u", "_s) + u"!"_s,
                mtInformation, {mbOK});
            Abort();
        }
    }
    t.GotoBookmark(atual);

    {
        auto p = NovaConsulta(
            {uR"(SELECT CA1.CONTA REC_ACRESCIMO1, CA2.CONTA REC_ACRESCIMO2, CD1.CONTA REC_DESCONTO1,
       CD2.CONTA REC_DESCONTO2, P.REC_ACRESCIMO1_MULTA, P.REC_ACRESCIMO1_MORA, P.REC_ACRESCIMO2_MULTA,
       P.REC_ACRESCIMO2_MORA, P.REC_DESCONTO1_DESCONTO_ATE, P.REC_DESCONTO1_ABATIMENTO,
       P.REC_DESCONTO2_DESCONTO_ATE, P.REC_DESCONTO2_ABATIMENTO
  FROM NIMBO_FIN.PARAMETROS P, NIMBO_FIS.CONTA_CONTABIL CA1, NIMBO_FIS.CONTA_CONTABIL CA2,
       NIMBO_FIS.CONTA_CONTABIL CD1, NIMBO_FIS.CONTA_CONTABIL CD2
 WHERE CA1.CODIGO_CONTA_CONTABIL(+) = P.REC_ACRESCIMO1
   AND CA2.CODIGO_CONTA_CONTABIL(+) = P.REC_ACRESCIMO2
   AND CD1.CODIGO_CONTA_CONTABIL(+) = P.REC_DESCONTO1
   AND CD2.CODIGO_CONTA_CONTABIL(+) = P.REC_DESCONTO2)"_s,
             u"   AND P.codigo_empresa = :empresa "_s});
        p->ParamByName(u"empresa"_s).SetAsFloat(EmpresaLocal());
        p->Open();
        if (p->IsEmpty()) {
            MessageDlg(u"Atenção! É preciso configurar a tabela de parâmetros financeiros!"_s, mtWarning,
                       {mbOK});
            Abort();
        }
        Parametros& r = parametros_;
        for (int i = 0; i < 4; ++i)
            r.conta[i] = p->Fields(i).Value();
        auto chave = [&](int i) { return p->Fields(i).IsNull() ? 0 : int(p->Fields(i).AsInteger()); };
        r.acrescimo1Multa = chave(4);
        r.acrescimo1Mora = chave(5);
        r.acrescimo2Multa = chave(6);
        r.acrescimo2Mora = chave(7);
        r.desconto1Ate = chave(8);
        r.desconto1Abatimento = chave(9);
        r.desconto2Ate = chave(10);
        r.desconto2Abatimento = chave(11);
    }
    const int criterio = ComboBox1->ItemIndex();
    if ((criterio == cChave || criterio == cNumeroTitulo || criterio == cCodigoBarras) &&
        !tipoUmTitulo(v_tipo_baixa))
        DBGrid3->SelectedRows.SetCurrentRowSelected(true);

    if (tipoUmTitulo(v_tipo_baixa)) {
        AbreTrabalho({});
        InsereLinhaTrabalho(devolucao_integral);
        const QString chave = chaveTexto(t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
        AbreTrabalho(u"AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN ("_s + chave + u")"_s);
        F_Recebimento_Titulo_Banco_Detalhe = Create<TF_Recebimento_Titulo_Banco_Detalhe>(this, *this);
        TF_Recebimento_Titulo_Banco_Detalhe* detalhe = F_Recebimento_Titulo_Banco_Detalhe;
        int gravou = 0;
        try {
            detalhe->AdrockDBDateTimeEdit1->SetEnabled(true);
            detalhe->AdrockDBDateTimeEdit1->SetColor(clWindow);
            detalhe->AlteraRegistro(*Q_Recebimento_Titulo);
            gravou = detalhe->Tag;
        } catch (...) {
            detalhe->Free();
            throw;
        }
        detalhe->Free();
        if (gravou == 1) RecebimentoFatura();
        Q_Recebimento_Titulo->Close();
        Q_Recebimento_Titulo->SetSQLText(sql_anterior);
        Reativa_Sql();
        return;
    }

    Q_Cheque_Pre->Close();
    Q_Cheque_Pre->SetSQLText(sql_anterior_cheque);
    AbreTrabalho({});
    QStringList chaves;
    if (DBGrid3->SelectedRows.Count() == 0) {
        InsereLinhaTrabalho(false);
        chaves << chaveTexto(t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
    } else {
        t.DisableControls();
        try {
            for (t.First(); !t.Eof(); t.Next()) {
                if (!DBGrid3->SelectedRows.Contains(t.GetBookmark())) continue;
                InsereLinhaTrabalho(false);
                chaves << chaveTexto(t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
            }
            t.First();
        } catch (...) {
            t.EnableControls();
            throw;
        }
        t.EnableControls();
    }
    DBGrid3->SelectedRows.Clear();
    AbreTrabalho(
        u"AND (WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = 1) AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN ("_s +
        chaves.join(u","_s) + u")"_s);

    if (v_tipo_baixa == u"B"_s) {
        F_Recebimento_Titulo_Banco = Create<TF_Recebimento_Titulo_Banco>(Application, *this);
        TF_Recebimento_Titulo_Banco* banco = F_Recebimento_Titulo_Banco;
        try {
            db::TQuery& w = *Q_Recebimento_Titulo;
            double total = 0;
            for (w.First(); !w.Eof(); w.Next())
                total += w.FieldByName(u"VALOR_LIQUIDO"_s).AsFloat();
            w.First();
            banco->DateEdit1->SetDate(DataBase->Date());
            banco->Label9->SetCaption(db::FormatFloat(u"#,###,###,##0.00"_s, total));
            banco->Edit7->SetText(w.RecordCount() < 2 ? w.FieldByName(u"NUMERO_TITULO"_s).AsString()
                                                      : u"DIVERSOS"_s);
            auto h = NovaConsulta(
                {u"select empresa.codigo_historico_recebimento CODIGO_HISTORICO, indice.codigo_indice, indice.descricao  from nimbo_fin.indice, nimbo_fis.empresa"_s,
                 u" where (indice.codigo_indice = empresa.codigo_indice)"_s,
                 u"   and empresa.codigo_empresa = :codigo_empresa"_s});
            h->ParamByName(u"codigo_empresa"_s).SetAsFloat(EmpresaLocal());
            h->Open();
            banco->Edit5->SetText(h->IsEmpty() ? QString()
                                               : h->FieldByName(u"CODIGO_HISTORICO"_s).AsString());
            banco->Edit5Exit(nullptr);
            banco->Label14->SetCaption(h->IsEmpty() ? QString() : h->FieldByName(u"descricao"_s).AsString());
            Q_Movimento->Close();
            Q_Movimento->ParamByName(u"sequencial_movimento_bancario"_s).SetAsFloat(0);
            Q_Movimento->Open();
            banco->operacao = u"N"_s;
            banco->ShowModal();
        } catch (...) {
            banco->Free();
            throw;
        }
        banco->Free();
    } else if (v_tipo_baixa == u"C"_s) {
        // the cheques entered from now on
        const double ultima = ProximaSequencia(u"nimbo_fin.sq_cheque_pre"_s);
        Q_Cheque_Pre->Close();
        Q_Cheque_Pre->ParamByName(u"ultima_sequence"_s).SetAsFloat(ultima);
        Q_Cheque_Pre->ParamByName(u"data"_s).SetAsDateTime(QDateTime(DataBase->Date(), QTime()));
        Q_Cheque_Pre->Open();
        F_Recebimento_Titulo_Cheque = Create<TF_Recebimento_Titulo_Cheque>(Application, *this);
        TF_Recebimento_Titulo_Cheque* cheque = F_Recebimento_Titulo_Cheque;
        try {
            cheque->operacao_cheque = u"N"_s;
            cheque->ShowModal();
        } catch (...) {
            cheque->Free();
            throw;
        }
        cheque->Free();
        Q_Cheque_Pre->Close();
    } else if (v_tipo_baixa == u"V"_s) {
        auto clientes = NovaConsulta(
            {u"select distinct t.codigo_cliente from nimbo_fin.work_recebimento w, nimbo_fin.titulo_receber t"_s,
             u" where t.sequencial_titulo_receber = w.sequencial_titulo_receber "_s,
             u"   and w.id_tela = :id_tela"_s});
        clientes->ParamByName(u"id_tela"_s).SetAsFloat(id_tela);
        clientes->Open();
        if (clientes->RecordCount() > 1) {
            MessageDlg(u"ATENÇÃO: Os titulos devem ser do mesmo cliente !"_s, mtError, {mbOK});
            Abort();
        }
        F_Recebimento_Titulo_Conversao = Create<TF_Recebimento_Titulo_Conversao>(Application, *this);
        TF_Recebimento_Titulo_Conversao* conversao = F_Recebimento_Titulo_Conversao;
        try {
            conversao->Q_Titulo_Destino->Close();
            conversao->Q_Titulo_Destino->Open();
            conversao->ShowModal();
        } catch (...) {
            conversao->Free();
            throw;
        }
        conversao->Free();
    }
    Q_Recebimento_Titulo->Close();
    Q_Recebimento_Titulo->SetSQLText(sql_anterior);
    Reativa_Sql();
}
