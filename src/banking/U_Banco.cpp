#include "src/banking/U_Banco.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/banking/U_Banco_Detalhe.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Banco* F_Banco = nullptr;

namespace {

// The cheque layout's lines, columns, quantities and widths, all 0 on a new bank.
const char* const ColunasChequeZeradas[] = {"QUANTIDADE_LINHAS",
                                            "LARGURA",
                                            "DIGITO_IMPRESSORA_CHEQUE",
                                            "QUANTIDADE_CHEQUES",
                                            "IMPRESSAO_OITAVOS",
                                            "LINHA_VALOR",
                                            "COLUNA_VALOR",
                                            "LINHA_EXTENSO1",
                                            "COLUNA_EXTENSO1",
                                            "LINHA_EXTENSO2",
                                            "COLUNA_EXTENSO2",
                                            "LINHA_NOMINAL",
                                            "COLUNA_NOMINAL",
                                            "LINHA_DATA",
                                            "COLUNA_DATA",
                                            "LINHA_ANO",
                                            "COLUNA_ANO",
                                            "LINHA_VENCIMENTO",
                                            "COLUNA_VENCIMENTO",
                                            "COLUNA_VALOR_CHEQUE2",
                                            "COLUNA_EXTENSO1_CHEQUE2",
                                            "COLUNA_EXTENSO2_CHEQUE2",
                                            "COLUNA_NOMINAL_CHEQUE2",
                                            "COLUNA_DATA_CHEQUE2",
                                            "COLUNA_ANO_CHEQUE2",
                                            "COLUNA_VALOR_CHEQUE3",
                                            "COLUNA_EXTENSO1_CHEQUE3",
                                            "COLUNA_EXTENSO2_CHEQUE3",
                                            "COLUNA_NOMINAL_CHEQUE3",
                                            "COLUNA_DATA_CHEQUE3",
                                            "COLUNA_ANO_CHEQUE3"};

} // namespace

TF_Banco::TF_Banco(TComponent* owner) : TF_EntryGrid2(owner)
{
    build();
    ui::Form(this).OnCreate(&TF_Banco::FormCreate).OnDestroy(&TF_Banco::FormDestroy);
}

void TF_Banco::build()
{
    setObjectName(u"F_Banco"_s);
    SetCaption(u"Banco"_s);
    resize(640, 460);

    UpdateSQL1 = new db::TUpdateSQL();
    UpdateSQL1->InsertSQL << QStringLiteral(R"(INSERT /*PRG# 3466*/ INTO NIMBO_FIN.BANCO
  (CODIGO_BANCO, NOME, HOME_PAGE, BANCO_CORRESPONDENTE, CODIGO_ISPB,
   REMESSA_PAGAMENTO_ELETRONICO, RETORNO_PAGAMENTO_ELETRONICO, LEIAUTE_PAGFOR,
   VERSAO_LEIAUTE_ARQUIVO_PAGFOR, DENSIDADE_GRAVACAO_PAGFOR, NUMERO_INICIAL_REMESSA_PAGFOR,
   TAXA, ENDERECO, CIDADE, CEP, SEQUENCIAL_CONTA_GARANTIDA, INCIDE_FLUXO, SEQUENCIAL_CONTA_COBRANCA,
   TIPO_NUMERACAO_BOLETO, NUMERO_DOCUMENTO_BOLETO,
   QUANTIDADE_LINHAS, LARGURA, DIGITO_IMPRESSORA_CHEQUE, QUANTIDADE_CHEQUES, IMPRESSAO_OITAVOS,
   LINHA_VALOR, COLUNA_VALOR, LINHA_EXTENSO1, COLUNA_EXTENSO1, LINHA_EXTENSO2, COLUNA_EXTENSO2,
   LINHA_NOMINAL, COLUNA_NOMINAL, LINHA_DATA, COLUNA_DATA, LINHA_ANO, COLUNA_ANO, ANO_QUANTIDADE_CASAS,
   LINHA_VENCIMENTO, COLUNA_VENCIMENTO, DESCRICAO_VENCIMENTO,
   COLUNA_VALOR_CHEQUE2, COLUNA_EXTENSO1_CHEQUE2, COLUNA_EXTENSO2_CHEQUE2, COLUNA_NOMINAL_CHEQUE2,
   COLUNA_DATA_CHEQUE2, COLUNA_ANO_CHEQUE2,
   COLUNA_VALOR_CHEQUE3, COLUNA_EXTENSO1_CHEQUE3, COLUNA_EXTENSO2_CHEQUE3, COLUNA_NOMINAL_CHEQUE3,
   COLUNA_DATA_CHEQUE3, COLUNA_ANO_CHEQUE3)
VALUES
  (:CODIGO_BANCO, :NOME, :HOME_PAGE, :BANCO_CORRESPONDENTE, :CODIGO_ISPB,
   :REMESSA_PAGAMENTO_ELETRONICO, :RETORNO_PAGAMENTO_ELETRONICO, :LEIAUTE_PAGFOR,
   :VERSAO_LEIAUTE_ARQUIVO_PAGFOR, :DENSIDADE_GRAVACAO_PAGFOR, NVL(:NUMERO_INICIAL_REMESSA_PAGFOR, 1),
   :TAXA, :ENDERECO, :CIDADE, :CEP, :SEQUENCIAL_CONTA_GARANTIDA, :INCIDE_FLUXO, :SEQUENCIAL_CONTA_COBRANCA,
   :TIPO_NUMERACAO_BOLETO, :NUMERO_DOCUMENTO_BOLETO,
   :QUANTIDADE_LINHAS, :LARGURA, :DIGITO_IMPRESSORA_CHEQUE, :QUANTIDADE_CHEQUES, :IMPRESSAO_OITAVOS,
   :LINHA_VALOR, :COLUNA_VALOR, :LINHA_EXTENSO1, :COLUNA_EXTENSO1, :LINHA_EXTENSO2, :COLUNA_EXTENSO2,
   :LINHA_NOMINAL, :COLUNA_NOMINAL, :LINHA_DATA, :COLUNA_DATA, :LINHA_ANO, :COLUNA_ANO, :ANO_QUANTIDADE_CASAS,
   :LINHA_VENCIMENTO, :COLUNA_VENCIMENTO, :DESCRICAO_VENCIMENTO,
   :COLUNA_VALOR_CHEQUE2, :COLUNA_EXTENSO1_CHEQUE2, :COLUNA_EXTENSO2_CHEQUE2, :COLUNA_NOMINAL_CHEQUE2,
   :COLUNA_DATA_CHEQUE2, :COLUNA_ANO_CHEQUE2,
   :COLUNA_VALOR_CHEQUE3, :COLUNA_EXTENSO1_CHEQUE3, :COLUNA_EXTENSO2_CHEQUE3, :COLUNA_NOMINAL_CHEQUE3,
   :COLUNA_DATA_CHEQUE3, :COLUNA_ANO_CHEQUE3))");
    UpdateSQL1->ModifySQL << QStringLiteral(R"(UPDATE /*PRG# 3466*/ NIMBO_FIN.BANCO SET
  CODIGO_BANCO = :CODIGO_BANCO, NOME = :NOME, HOME_PAGE = :HOME_PAGE,
  BANCO_CORRESPONDENTE = :BANCO_CORRESPONDENTE, CODIGO_ISPB = :CODIGO_ISPB,
  REMESSA_PAGAMENTO_ELETRONICO = :REMESSA_PAGAMENTO_ELETRONICO,
  RETORNO_PAGAMENTO_ELETRONICO = :RETORNO_PAGAMENTO_ELETRONICO, LEIAUTE_PAGFOR = :LEIAUTE_PAGFOR,
  VERSAO_LEIAUTE_ARQUIVO_PAGFOR = :VERSAO_LEIAUTE_ARQUIVO_PAGFOR,
  DENSIDADE_GRAVACAO_PAGFOR = :DENSIDADE_GRAVACAO_PAGFOR,
  NUMERO_INICIAL_REMESSA_PAGFOR = NVL(:NUMERO_INICIAL_REMESSA_PAGFOR, 1),
  TAXA = :TAXA, ENDERECO = :ENDERECO, CIDADE = :CIDADE, CEP = :CEP,
  SEQUENCIAL_CONTA_GARANTIDA = :SEQUENCIAL_CONTA_GARANTIDA, INCIDE_FLUXO = :INCIDE_FLUXO,
  SEQUENCIAL_CONTA_COBRANCA = :SEQUENCIAL_CONTA_COBRANCA, TIPO_NUMERACAO_BOLETO = :TIPO_NUMERACAO_BOLETO,
  NUMERO_DOCUMENTO_BOLETO = :NUMERO_DOCUMENTO_BOLETO,
  QUANTIDADE_LINHAS = :QUANTIDADE_LINHAS, LARGURA = :LARGURA,
  DIGITO_IMPRESSORA_CHEQUE = :DIGITO_IMPRESSORA_CHEQUE, QUANTIDADE_CHEQUES = :QUANTIDADE_CHEQUES,
  IMPRESSAO_OITAVOS = :IMPRESSAO_OITAVOS,
  LINHA_VALOR = :LINHA_VALOR, COLUNA_VALOR = :COLUNA_VALOR,
  LINHA_EXTENSO1 = :LINHA_EXTENSO1, COLUNA_EXTENSO1 = :COLUNA_EXTENSO1,
  LINHA_EXTENSO2 = :LINHA_EXTENSO2, COLUNA_EXTENSO2 = :COLUNA_EXTENSO2,
  LINHA_NOMINAL = :LINHA_NOMINAL, COLUNA_NOMINAL = :COLUNA_NOMINAL,
  LINHA_DATA = :LINHA_DATA, COLUNA_DATA = :COLUNA_DATA,
  LINHA_ANO = :LINHA_ANO, COLUNA_ANO = :COLUNA_ANO, ANO_QUANTIDADE_CASAS = :ANO_QUANTIDADE_CASAS,
  LINHA_VENCIMENTO = :LINHA_VENCIMENTO, COLUNA_VENCIMENTO = :COLUNA_VENCIMENTO,
  DESCRICAO_VENCIMENTO = :DESCRICAO_VENCIMENTO,
  COLUNA_VALOR_CHEQUE2 = :COLUNA_VALOR_CHEQUE2, COLUNA_EXTENSO1_CHEQUE2 = :COLUNA_EXTENSO1_CHEQUE2,
  COLUNA_EXTENSO2_CHEQUE2 = :COLUNA_EXTENSO2_CHEQUE2, COLUNA_NOMINAL_CHEQUE2 = :COLUNA_NOMINAL_CHEQUE2,
  COLUNA_DATA_CHEQUE2 = :COLUNA_DATA_CHEQUE2, COLUNA_ANO_CHEQUE2 = :COLUNA_ANO_CHEQUE2,
  COLUNA_VALOR_CHEQUE3 = :COLUNA_VALOR_CHEQUE3, COLUNA_EXTENSO1_CHEQUE3 = :COLUNA_EXTENSO1_CHEQUE3,
  COLUNA_EXTENSO2_CHEQUE3 = :COLUNA_EXTENSO2_CHEQUE3, COLUNA_NOMINAL_CHEQUE3 = :COLUNA_NOMINAL_CHEQUE3,
  COLUNA_DATA_CHEQUE3 = :COLUNA_DATA_CHEQUE3, COLUNA_ANO_CHEQUE3 = :COLUNA_ANO_CHEQUE3
WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO)");
    UpdateSQL1->DeleteSQL << QStringLiteral(
        R"(DELETE /*PRG# 3466*/ FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO)");

    Q_Banco = new db::TQuery(this);
    Q_Banco->setObjectName(u"Q_Banco"_s);
    Q_Banco->SetSQLText(QStringLiteral(R"(SELECT * FROM (
SELECT /*PRG# 3466*/ B.*, C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE
  FROM NIMBO_FIN.BANCO B, NIMBO_FIN.CONTA_CORRENTE C
 WHERE C.SEQUENCIAL_CONTA_CORRENTE(+) = B.SEQUENCIAL_CONTA_CORRENTE
)
ORDER BY CODIGO_BANCO)"));
    Q_Banco->CachedUpdates = true;
    Q_Banco->UpdateObject = UpdateSQL1;
    Q_Banco->AfterInsert = [this](db::TDataSet& d) { Q_BancoAfterInsert(d); };
    Q_Banco->BeforePost = [this](db::TDataSet& d) { Q_BancoBeforePost(d); };
    MainTable = Q_Banco;

    DS_Banco = new db::TDataSource(this);
    DS_Banco->setObjectName(u"DS_Banco"_s);
    DS_Banco->SetDataSet(Q_Banco);

    ui::Lay(ClientArea, ui::Column({4, 4, 4, 4}, -1,
                                   {
                                       UI_MAKE(DBGrid1)
                                           .Set([this](TDBGrid& g) {
                                               g.SetDataSource(DS_Banco);
                                               g.SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines |
                                                            dgRowSelect | dgAlwaysShowSelection);
                                               g.AddColumn(u"CODIGO_BANCO"_s, u"Código"_s, 60);
                                               g.AddColumn(u"NOME"_s, u"Nome"_s, 300);
                                               g.AddColumn(u"HOME_PAGE"_s, u"Home Page"_s, 220);
                                               g.LayoutChanged();
                                           })
                                           .OnDblClick(&TF_Banco::DBGrid1DblClick),
                                   }));
    DBGrid1->OnTitleClick = [this](TColumn& c) { OnCliqueTitulo(c); };
    Grid = DBGrid1;

    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
}

void TF_Banco::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Banco;
    F_Banco_Detalhe = Create<TF_Banco_Detalhe>(this, DS_Banco);
}

void TF_Banco::FormDestroy(QObject* Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    FreeAndNil(F_Banco_Detalhe);
    delete UpdateSQL1;
    UpdateSQL1 = nullptr;
    if (F_Banco == this) F_Banco = nullptr;
}

void TF_Banco::B_NovoClick(QObject*)
{
    F_Banco_Detalhe->NovoRegistro(*Q_Banco);
}

void TF_Banco::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    F_Banco_Detalhe->AlteraRegistro(*Q_Banco);
}

void TF_Banco::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    F_Banco_Detalhe->ExcluiRegistro(*Q_Banco);
}

void TF_Banco::B_PrintClick(QObject* Sender)
{
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_Banco::DBGrid1DblClick(QObject*)
{
    B_Altera->Click();
}

void TF_Banco::Q_BancoAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(u"BANCO_CORRESPONDENTE"_s).SetAsInteger(0);
    DataSet.FieldByName(u"TIPO_NUMERACAO_BOLETO"_s).SetAsString(u"B"_s);
    DataSet.FieldByName(u"NUMERO_DOCUMENTO_BOLETO"_s).SetAsString(u"T"_s);
    for (const char* c : ColunasChequeZeradas)
        DataSet.FieldByName(QString::fromLatin1(c)).SetAsInteger(0);
    DataSet.FieldByName(u"ANO_QUANTIDADE_CASAS"_s).SetAsInteger(4);
    DataSet.FieldByName(u"DESCRICAO_VENCIMENTO"_s).SetAsString(u"BOM PARA "_s);
    DataSet.FieldByName(u"LEIAUTE_PAGFOR"_s).SetAsString(u"CNAB 240"_s);
    DataSet.FieldByName(u"NUMERO_INICIAL_REMESSA_PAGFOR"_s).SetAsInteger(1);
}

void TF_Banco::Q_BancoBeforePost(db::TDataSet& DataSet)
{
    db::TField& numero = DataSet.FieldByName(u"NUMERO_INICIAL_REMESSA_PAGFOR"_s);
    if (!numero.IsNull() && numero.AsInteger() < 1) numero.SetAsInteger(1);
}
