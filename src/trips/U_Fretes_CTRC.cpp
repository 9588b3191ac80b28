#include "src/trips/U_Fretes_CTRC.h"

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/U_DataModule_Library.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"

using namespace vcl;

TF_Fretes_CTRC* F_Fretes_CTRC = nullptr;

namespace {

// The columns of a freight document as the update statements write them.
const QStringList kColunas = {
    QStringLiteral("ID_FRETE_CTRC"),
    QStringLiteral("CODIGO_EMPRESA"),
    QStringLiteral("NUMERO_CTRC"),
    QStringLiteral("SERIE"),
    QStringLiteral("DATA_EMISSAO"),
    QStringLiteral("DATA_RETORNO"),
    QStringLiteral("DATA_PREVISAO_ENTREGA"),
    QStringLiteral("CODIGO_FRETE"),
    QStringLiteral("EMPRESA_ORIGEM_FRETE"),
    QStringLiteral("SITUACAO"),
    QStringLiteral("LIBERADO"),
    QStringLiteral("SITUACAO_CTE"),
    QStringLiteral("ALTERADO"),
    QStringLiteral("USUARIO_ALTERACAO"),
    QStringLiteral("USUARIO_CANCELAMENTO"),
    QStringLiteral("DATA_INCLUSAO"),
    QStringLiteral("USUARIO_INCLUSAO"),
    QStringLiteral("QUEMPAGA"),
    QStringLiteral("TIPO_PRECO"),
    QStringLiteral("TIPO_VIAGEM"),
    QStringLiteral("TIPO_SERVICO"),
    QStringLiteral("TIPO_FRETE"),
    QStringLiteral("TIPO_CONHECIMENTO"),
    QStringLiteral("ID_ENTIDADE_REMETENTE"),
    QStringLiteral("ID_ENTIDADE_DESTINATARIO"),
    QStringLiteral("ID_ENTIDADE_CONSIGNATARIO"),
    QStringLiteral("PROPRIEDADE_RURAL_REMETENTE"),
    QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO"),
    QStringLiteral("ID_PROPRIEDADE_REMETENTE"),
    QStringLiteral("ID_PROPRIEDADE_DESTINATARIO"),
    QStringLiteral("ENDERECO_DESTINATARIO"),
    QStringLiteral("CIDADE_DESTINATARIO"),
    QStringLiteral("UF_DESTINATARIO"),
    QStringLiteral("ENDERECO_CONSIGNATARIO"),
    QStringLiteral("CIDADE_CONSIGNATARIO"),
    QStringLiteral("UF_CONSIGNATARIO"),
    QStringLiteral("ID_CIDADE_COLETA"),
    QStringLiteral("ID_CIDADE_ENTREGA"),
    QStringLiteral("CODIGO_VEICULO"),
    QStringLiteral("MARCA_VEICULO"),
    QStringLiteral("PLACA"),
    QStringLiteral("UF_PLACA"),
    QStringLiteral("PLACA_CARRETA"),
    QStringLiteral("ID_CIDADE_PLACA"),
    QStringLiteral("TRANSPORTADORA"),
    QStringLiteral("CODIGO_MOTORISTA"),
    QStringLiteral("ID_VIAGEM_TRANSPORTADORA"),
    QStringLiteral("ID_NATUREZA_CARGA"),
    QStringLiteral("QTDE_VOLUMES"),
    QStringLiteral("ESPECIE"),
    QStringLiteral("PESO_FATURA"),
    QStringLiteral("M3_LITROS"),
    QStringLiteral("TOTAL_FATURA"),
    QStringLiteral("UNIDADE_MEDIDA"),
    QStringLiteral("SEQUENCIAL_NOTA_SAIDA"),
    QStringLiteral("NOTA_SAIDA_TRANSPORTADA"),
    QStringLiteral("NOTA_PROPRIA"),
    QStringLiteral("SERIE_NF_TRANSPORTADA"),
    QStringLiteral("EMISSAO_NF_TRANSPORTADA"),
    QStringLiteral("TOTAL_NF_TRANSPORTADA"),
    QStringLiteral("MODELO_NF_TRANSPORTADA"),
    QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
    QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE"),
    QStringLiteral("ID_PRECO_FRETE"),
    QStringLiteral("PESO_FRETE"),
    QStringLiteral("VALOR_SUBTOTAL"),
    QStringLiteral("VALOR_SEC_CAT"),
    QStringLiteral("VALOR_DESPESAS"),
    QStringLiteral("VALOR_PEDAGIO"),
    QStringLiteral("VALOR_OUTROS"),
    QStringLiteral("VALOR_TOTAL"),
    QStringLiteral("BASE_CALCULO"),
    QStringLiteral("ALIQUOTA"),
    QStringLiteral("VALOR_ICMS"),
    QStringLiteral("ALIQUOTA_REDUCAO"),
    QStringLiteral("SITUACAO_TRIBUTACAO_ICMS"),
    QStringLiteral("CODIGO_NATUREZA_OPERACAO"),
    QStringLiteral("NUMERO_RNTRC"),
    QStringLiteral("SEGURADORA"),
    QStringLiteral("NUMERO_APOLICE"),
    QStringLiteral("AVERBACAO"),
    QStringLiteral("RESPONSAVEL_SEGURO"),
    QStringLiteral("OBSERVACAO"),
};

const QStringList kNuncaNaInclusao = {
    QStringLiteral("SITUACAO"),
    QStringLiteral("ALTERADO"),
    QStringLiteral("USUARIO_ALTERACAO"),
    QStringLiteral("DATA_INCLUSAO"),
    QStringLiteral("USUARIO_INCLUSAO"),
    QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
    QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE"),
};
const QStringList kNuncaNaAlteracao = {
    QStringLiteral("ID_FRETE_CTRC"),
    QStringLiteral("SITUACAO"),
    QStringLiteral("LIBERADO"),
    QStringLiteral("DATA_INCLUSAO"),
    QStringLiteral("USUARIO_INCLUSAO"),
    QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
    QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE"),
};
// Stored as 0 when empty, on insert.
const QStringList kZeroNaInclusao = {
    QStringLiteral("VALOR_SUBTOTAL"),
    QStringLiteral("VALOR_SEC_CAT"),
    QStringLiteral("VALOR_DESPESAS"),
    QStringLiteral("VALOR_PEDAGIO"),
    QStringLiteral("VALOR_OUTROS"),
    QStringLiteral("VALOR_TOTAL"),
    QStringLiteral("BASE_CALCULO"),
    QStringLiteral("VALOR_ICMS"),
    QStringLiteral("ALIQUOTA"),
    QStringLiteral("PROPRIEDADE_RURAL_REMETENTE"),
    QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO"),
};

// The value a column takes from its parameter in the update statements.
QString valorDe(const QString& c, bool inclusao)
{
    if (c == QLatin1String("DATA_EMISSAO")) return QStringLiteral("TRUNC(:DATA_EMISSAO)");
    if (c == QLatin1String("CODIGO_NATUREZA_OPERACAO"))
        return QStringLiteral("TRUNC(TO_NUMBER(:CODIGO_NATUREZA_OPERACAO))");
    if (c == QLatin1String("UF_PLACA")) return QStringLiteral(":UF_PLACA_V");
    if (c == QLatin1String("CODIGO_FRETE") || (inclusao && kZeroNaInclusao.contains(c)))
        return QStringLiteral("NVL(:%1, 0)").arg(c);
    return QLatin1Char(':') + c;
}

QStringList insercao()
{
    QStringList colunas, valores;
    for (const QString& c : kColunas)
        if (!kNuncaNaInclusao.contains(c)) {
            colunas << c;
            valores << valorDe(c, true);
        }
    return {QStringLiteral("INSERT /*PRG# 14960*/ INTO NIMBO_PEC.FRETE_CTRC"),
            QStringLiteral("  (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(")"),
            QStringLiteral("VALUES"),
            QStringLiteral("  (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")")};
}

QStringList alteracao()
{
    QStringList sets;
    for (const QString& c : kColunas)
        if (!kNuncaNaAlteracao.contains(c)) sets << c + QStringLiteral(" = ") + valorDe(c, false);
    return {QStringLiteral("UPDATE /*PRG# 14960*/ NIMBO_PEC.FRETE_CTRC SET"),
            QStringLiteral("  ") + sets.join(QStringLiteral(", ")),
            QStringLiteral(" WHERE ID_FRETE_CTRC = :OLD_ID_FRETE_CTRC")};
}

bool vazio(db::TDataSet& q, const QString& campo)
{
    db::TField& f = q.FieldByName(campo);
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

bool vazioOuZero(db::TDataSet& q, const QString& campo)
{
    return vazio(q, campo) || q.FieldByName(campo).AsFloat() == 0;
}

} // namespace

TF_Fretes_CTRC::TF_Fretes_CTRC(TComponent* owner) : TF_EntryGrid2(owner)
{
    ui::Form(this)
        .Instance(F_Fretes_CTRC)
        .OnCreate(&TF_Fretes_CTRC::FormCreate)
        .OnShow(&TF_Fretes_CTRC::FormShow);
    build();
}

TF_Fretes_CTRC::~TF_Fretes_CTRC() = default;

void TF_Fretes_CTRC::build()
{
    setObjectName(QStringLiteral("F_Fretes_CTRC"));
    SetCaption(QStringLiteral("Conhecimento de Transportes Rodoviário de Cargas"));
    resize(980, 580);

    B_Print->SetHint(QStringLiteral("Imprime o Frete"));
    ui::Add(ToolBar1, {
                          UI_MAKE(B_Visualiza, QStringLiteral("&Visualiza"))
                              .Hint(QStringLiteral("Visualiza o frete"))
                              .Enabled(false)
                              .OnClick(&TF_Fretes_CTRC::B_PrintClick),
                          UI_MAKE(B_Cancela, QStringLiteral("&Cancelar"))
                              .Hint(QStringLiteral("Cancela o frete"))
                              .Enabled(false)
                              .OnClick(&TF_Fretes_CTRC::B_CancelaClick),
                          UI_MAKE(B_Libera, QStringLiteral("&Liberar"))
                              .Hint(QStringLiteral("Volta o frete para pendente"))
                              .Enabled(false)
                              .OnClick(&TF_Fretes_CTRC::B_LiberaClick),
                          UI_MAKE(SpeedButton1, QStringLiteral("&Manifesto"))
                              .Hint(QStringLiteral("Novo manifesto de carga"))
                              .Enabled(false)
                              .OnClick(&TF_Fretes_CTRC::SpeedButton1Click),
                          UI_MAKE(SpeedButton2, QStringLiteral("&Imprime Manifesto"))
                              .Hint(QStringLiteral("Imprime relatório de conferência"))
                              .Enabled(false)
                              .OnClick(&TF_Fretes_CTRC::SpeedButton2Click),
                          UI_MAKE(b_liberar_emissao, QStringLiteral("Libera&r p/ Emissão"))
                              .Hint(QStringLiteral("Libera o frete para a emissão eletrônica"))
                              .Enabled(false)
                              .Visible(false)
                              .OnClick(&TF_Fretes_CTRC::b_liberar_emissaoClick),
                      });
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };

    buildConsultas();

    ui::Lay(ClientArea,
            ui::Column(
                {0, 0, 0, 0}, 0,
                {
                    UI_MAKE(Panel1).Holds(ui::Row(
                        {8, 6, 8, 6}, -1,
                        {
                            UI_MAKE(Label1, QStringLiteral("Empresa")),
                            UI_MAKE(DBLookupComboBox1)
                                .MinWidth(300)
                                .Set([this](TDBLookupComboBox& c) {
                                    c.KeyField = QStringLiteral("CODIGO_EMPRESA");
                                    c.ListField = QStringLiteral("RAZAO_SOCIAL");
                                    c.SetListSource(DS_Empresa);
                                })
                                .OnCloseUp([this](QObject*) { FiltrarTipo(); })
                                .OnExit([this](QObject*) { AbreParametros(EmpresaLista()); }),
                            UI_MAKE(Label2, QStringLiteral("Periodo")),
                            UI_MAKE(AdrockDateTimeEdit1),
                            UI_MAKE(Label3, QStringLiteral("a")),
                            UI_MAKE(AdrockDateTimeEdit2).OnExit([this](QObject*) { FiltrarTipo(); }),
                            UI_MAKE(GroupBox1, QStringLiteral("Situação"))
                                .Holds(ui::Row({
                                    UI_MAKE(cbPendentes, QStringLiteral("Pendentes")).Set([](TCheckBox& c) {
                                        c.SetChecked(true);
                                        c.SetFontColor(Qt::blue);
                                    }),
                                    UI_MAKE(cbImpressos, QStringLiteral("Impressos")),
                                    UI_MAKE(cbCancelados, QStringLiteral("Cancelados")).Set([](TCheckBox& c) {
                                        c.SetFontColor(Qt::red);
                                    }),
                                })),
                            ui::Stretch(),
                        })),
                    UI_MAKE(DBGrid1).Stretch(1).Set([this](TDBGrid& g) {
                        g.SetDataSource(DS_Fretes);
                        g.SetReadOnly(true);
                        g.SetOptions(g.Options | dgMultiSelect);
                        g.AddColumn(QStringLiteral("NUMERO_CTRC"), QStringLiteral("Número"), 80);
                        g.AddColumn(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão"), 90);
                        g.AddColumn(QStringLiteral("NOME_REMETENTE"), QStringLiteral("Remetente"), 230);
                        g.AddColumn(QStringLiteral("NOME_DESTINATARIO"), QStringLiteral("Destinatário"), 230);
                        g.AddColumn(QStringLiteral("PESO_FRETE"), QStringLiteral("Peso Frete"), 90);
                        g.AddColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), 95);
                        g.AddColumn(QStringLiteral("PAGO_PAGAR"), QStringLiteral("Tipo"), 70);
                        g.AddColumn(QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("Romaneio"), 80);
                    }),
                }));

    for (TCheckBox* c : {cbPendentes, cbImpressos, cbCancelados})
        c->OnClick = [this](QObject*) { FiltrarTipo(); };
    DBGrid1->OnDrawColumnCell = [this](TDBGrid& g, int r, TColumn& c, int st, TCellStyle& s) {
        DBGrid1DrawColumnCell(g, r, c, st, s);
    };
    DBGrid1->OnDblClick = [this](QObject* s) {
        if (B_Altera->Enabled()) B_NovoClick(s == DBGrid1 ? B_Altera : s);
    };
    Grid = DBGrid1;

    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_NovoClick(s); };
}

void TF_Fretes_CTRC::buildConsultas()
{
    Q_Fretes = new db::TQuery(this);
    Q_Fretes->setObjectName(QStringLiteral("Q_Fretes"));
    Q_Fretes->SetSQLText(QStringLiteral(R"(SELECT/*PRG# 5128*/ * FROM(
SELECT FR.ID_FRETE_CTRC, FR.CODIGO_EMPRESA, FR.NUMERO_CTRC, FR.SERIE, TRUNC(FR.DATA_EMISSAO) DATA_EMISSAO,
       FR.DATA_RETORNO, FR.DATA_PREVISAO_ENTREGA, FR.CODIGO_FRETE, FR.EMPRESA_ORIGEM_FRETE,
       FR.SITUACAO, FR.LIBERADO, FR.SITUACAO_CTE, FR.ALTERADO, FR.USUARIO_ALTERACAO, FR.USUARIO_CANCELAMENTO,
       FR.DATA_INCLUSAO, FR.USUARIO_INCLUSAO, FR.QUEMPAGA, FR.TIPO_PRECO, FR.TIPO_VIAGEM, FR.TIPO_SERVICO,
       FR.TIPO_FRETE, FR.TIPO_CONHECIMENTO, FR.ID_ENTIDADE_REMETENTE, FR.ID_ENTIDADE_DESTINATARIO,
       FR.ID_ENTIDADE_CONSIGNATARIO, NVL(FR.PROPRIEDADE_RURAL_REMETENTE, 0) PROPRIEDADE_RURAL_REMETENTE,
       NVL(FR.PROPRIEDADE_RURAL_DESTINATARIO, 0) PROPRIEDADE_RURAL_DESTINATARIO,
       FR.ID_PROPRIEDADE_REMETENTE, FR.ID_PROPRIEDADE_DESTINATARIO,
       FR.ENDERECO_DESTINATARIO, FR.CIDADE_DESTINATARIO, FR.UF_DESTINATARIO,
       FR.ENDERECO_CONSIGNATARIO, FR.CIDADE_CONSIGNATARIO, FR.UF_CONSIGNATARIO,
       FR.ID_CIDADE_COLETA, FR.ID_CIDADE_ENTREGA, FR.CODIGO_VEICULO, FR.MARCA_VEICULO, FR.PLACA,
       FR.UF_PLACA UF_PLACA_V, FR.PLACA_CARRETA, FR.ID_CIDADE_PLACA, FR.TRANSPORTADORA, FR.CODIGO_MOTORISTA,
       FR.ID_VIAGEM_TRANSPORTADORA, FR.ID_NATUREZA_CARGA, FR.QTDE_VOLUMES, FR.ESPECIE, FR.PESO_FATURA,
       FR.M3_LITROS, FR.TOTAL_FATURA, FR.UNIDADE_MEDIDA, FR.SEQUENCIAL_NOTA_SAIDA,
       NVL(FR.NOTA_SAIDA_TRANSPORTADA, NVL(NS.NOTA_SAIDA, 0)) NOTA_SAIDA_TRANSPORTADA, FR.NOTA_PROPRIA,
       FR.SERIE_NF_TRANSPORTADA, FR.EMISSAO_NF_TRANSPORTADA, FR.TOTAL_NF_TRANSPORTADA, FR.MODELO_NF_TRANSPORTADA,
       FR.SEQUENCIAL_NOTA_ENTRADA, FR.SEQUENCIAL_NOTA_SAIDA_FRETE, FR.ID_PRECO_FRETE, FR.PESO_FRETE,
       ROUND(FR.VALOR_SUBTOTAL, 2) VALOR_SUBTOTAL, FR.VALOR_SEC_CAT, FR.VALOR_DESPESAS, FR.VALOR_PEDAGIO,
       FR.VALOR_OUTROS, ROUND(FR.VALOR_TOTAL, 2) VALOR_TOTAL, ROUND(FR.BASE_CALCULO, 2) BASE_CALCULO,
       FR.ALIQUOTA, FR.VALOR_ICMS, FR.ALIQUOTA_REDUCAO, FR.SITUACAO_TRIBUTACAO_ICMS,
       TRIM(TO_CHAR(FR.CODIGO_NATUREZA_OPERACAO)) CODIGO_NATUREZA_OPERACAO,
       FR.NUMERO_RNTRC, FR.SEGURADORA, FR.NUMERO_APOLICE, FR.AVERBACAO, FR.RESPONSAVEL_SEGURO, FR.OBSERVACAO,
       ER.NOME NOME_REMETENTE, ER.ENDERECO || ' ' || ER.NUMERO END_REMETENTE, ER.CIDADE CID_REMETENTE,
       ER.UF UF_REMETENTE, ER.CPF_CNPJ CPF_CNPJ_REMETENTE, ER.RG_INSCRICAO RG_INSC_REMETENTE,
       ED.NOME NOME_DESTINATARIO, ED.ENDERECO || ' ' || ED.NUMERO END_DESTIN, ED.CIDADE CID_DESTIN,
       ED.UF UF_DESTIN, ED.CPF_CNPJ CPF_CNPJ_DESTINATARIO, ED.RG_INSCRICAO RG_INSC_DESTINATARIO,
       EC.NOME NOME_CONSIGNATARIO, EC.CPF_CNPJ CPF_CNPJ_CONSIGNATARIO, EC.RG_INSCRICAO RG_INSC_CONSIGNATARIO,
       NC.DESCRICAO DESCRICAO_NATUREZA,
       NS.CODIGO_EMPRESA EMPRESA_NOTA, NS.NOTA_SAIDA, NS.SEQUENCIAL_ROMANEIO,
       CP.DESCRICAO CIDADE_PLACA, CP.UF UF_PLACA, CC.DESCRICAO CIDADE_COLETA, CC.UF UF_COLETA,
       CE.DESCRICAO CIDADE_ENTREGA, CE.UF UF_ENTREGA,
       TR.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, TR.CIDADE ENDERECO_TRANSPORTADORA,
       TR.CIDADE CIDADE_TRANSPORTADORA, TR.CGC CGC_TRANSPORTADORA, TR.TELEFONE TELEFONE_TRANSPORTADORA,
       FU.NOME NOME_MOTORISTA, FU.NUMERO_CNH CNH_MOTORISTA, FU.CPF CPF_MOTORISTA, EFU.RG_INSCRICAO RG_MOTORISTA,
       '' FONE_MOTORISTA,
       SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(EQ.CODIGO_EQUIPAMENTO), 1, 30) DESCRICAO_VEICULO,
       DECODE(FR.QUEMPAGA, 0, 'Pago', 1, 'A Pagar', 3, 'Pago por') PAGO_PAGAR,
       DECODE(FR.UNIDADE_MEDIDA, 0, 'M3', 1, 'KG', 2, 'TON', 3, 'UNIDADE', 4, 'LITROS') DESCRICAO_UNIDADE
  FROM NIMBO_PEC.FRETE_CTRC FR, NIMBO_VEN.ENTIDADE ER, NIMBO_VEN.ENTIDADE ED, NIMBO_VEN.ENTIDADE EC,
       NIMBO_PEC.NATUREZA_CARGA NC, NIMBO_MAT.NOTA_SAIDA NS, NIMBO_FIN.CIDADE CP, NIMBO_FIN.CIDADE CC,
       NIMBO_FIN.CIDADE CE, NIMBO_FIS.SITUACAO_TRIBUTARIA TRI, NIMBO_VEN.TRANSPORTADORA TR,
       NIMBO_RH.FUNCIONARIO FU, NIMBO_VEN.ENTIDADE EFU, NIMBO_FRO.EQUIPAMENTO EQ
 WHERE ER.ID_ENTIDADE = FR.ID_ENTIDADE_REMETENTE
   AND ED.ID_ENTIDADE = FR.ID_ENTIDADE_DESTINATARIO
   AND EC.ID_ENTIDADE(+) = FR.ID_ENTIDADE_CONSIGNATARIO
   AND NC.ID_NATUREZA_CARGA = FR.ID_NATUREZA_CARGA
   AND NS.SEQUENCIAL_NOTA_SAIDA(+) = FR.SEQUENCIAL_NOTA_SAIDA
   AND CP.ID_CIDADE(+) = FR.ID_CIDADE_PLACA
   AND CC.ID_CIDADE = FR.ID_CIDADE_COLETA
   AND CE.ID_CIDADE = FR.ID_CIDADE_ENTREGA
   AND TRI.CODIGO_SITUACAO_TRIBUTARIA(+) = FR.SITUACAO_TRIBUTACAO_ICMS
   AND TR.SEQUENCIAL_TRANSPORTADORA(+) = FR.TRANSPORTADORA
   AND FU.CODIGO_FUNCIONARIO(+) = FR.CODIGO_MOTORISTA
   AND EFU.ID_ENTIDADE(+) = FU.ID_ENTIDADE
   AND EQ.CODIGO_EQUIPAMENTO(+) = FR.CODIGO_VEICULO
   AND FR.CODIGO_EMPRESA = :EMPRESA
   AND FR.SITUACAO IN (:Pendentes, :Impressos, :Cancelados)
   AND FR.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL
 ORDER BY FR.NUMERO_CTRC, FR.DATA_EMISSAO
))"));
    Q_Fretes->ParamByName(QStringLiteral("EMPRESA")).SetDataType(db::ftFloat);
    for (const char* p : {"Pendentes", "Impressos", "Cancelados"})
        Q_Fretes->ParamByName(QString::fromLatin1(p)).SetDataType(db::ftString);
    Q_Fretes->ParamByName(QStringLiteral("DATA_INICIAL")).SetDataType(db::ftDate);
    Q_Fretes->ParamByName(QStringLiteral("DATA_FINAL")).SetDataType(db::ftDate);
    upd_Fretes = std::make_unique<db::TUpdateSQL>();
    upd_Fretes->InsertSQL = insercao();
    upd_Fretes->ModifySQL = alteracao();
    upd_Fretes->DeleteSQL = {QStringLiteral(
        "DELETE /*PRG# 14960*/ FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :OLD_ID_FRETE_CTRC")};
    Q_Fretes->CachedUpdates = true;
    Q_Fretes->UpdateObject = upd_Fretes.get();
    Q_Fretes->AfterOpen = [this](db::TDataSet& d) {
        for (const char* c : {"VALOR_TOTAL", "PESO_FRETE", "TOTAL_NF_TRANSPORTADA"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
        if (!d.IsEmpty()) Q_FretesAfterScroll(d);
    };
    Q_Fretes->AfterScroll = [this](db::TDataSet& d) { Q_FretesAfterScroll(d); };
    Q_Fretes->AfterInsert = [this](db::TDataSet& d) { Q_FretesAfterInsert(d); };
    Q_Fretes->BeforePost = [this](db::TDataSet& d) { Q_FretesBeforePost(d); };
    DS_Fretes = new db::TDataSource(this);
    DS_Fretes->setObjectName(QStringLiteral("DS_Fretes"));
    DS_Fretes->SetDataSet(Q_Fretes);

    Q_Empresa = new db::TQuery(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 14960*/ CODIGO_EMPRESA,
       '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL, UF, CIDADE, RAMO_ATIVIDADE
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1
 ORDER BY 2)"));
    DS_Empresa = new db::TDataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->SetDataSet(Q_Empresa);

    Q_Parametros = new db::TQuery(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG# 14960*/ P.FORNECEDOR_TITULO_FRETE, F.ID_ENTIDADE, P.SERIE,
       P.OBSERVACAO_CTRC, P.ICMS_PAGO_TOMADOR, P.ESPECIE_NOTA_FRETE, P.SERIE_NOTA_FRETE,
       P.CONTROLA_CTRC_EMPRESA, P.UTILIZA_CTE, P.IDENTIFICACAO_AMBIENTE_CTE, P.SERIE_CTE
  FROM NIMBO_VEN.PARAMETROS P, NIMBO_MAT.FORNECEDOR F
 WHERE P.FORNECEDOR_FRETE = F.CODIGO_FORNECEDOR
   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA)"));
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetDataType(db::ftFloat);

    Q_PropriedadeRural = new db::TQuery(this);
    Q_PropriedadeRural->setObjectName(QStringLiteral("Q_PropriedadeRural"));
    Q_PropriedadeRural->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG# 14960*/ PR.DESCRICAO "Propriedade", CD.DESCRICAO "Cidade",
       CD.UF "UF", PR.ENDERECO || ' ' || PR.NUMERO "Endereco", PR.INSCRICAO_PRODUTOR "Inscricao",
       NVL(PR.CNPJ, EN.CPF_CNPJ) "CPF"
  FROM NIMBO_PEC.PROPRIEDADE_RURAL PR, NIMBO_VEN.ENTIDADE EN, NIMBO_FIN.CEP CP, NIMBO_FIN.CIDADE CD
 WHERE EN.ID_ENTIDADE = PR.ID_ENTIDADE
   AND CP.CEP(+) = PR.CEP
   AND CD.ID_CIDADE(+) = CP.ID_CIDADE
   AND PR.ID_PROPRIEDADE_RURAL = :Propriedade)"));
    Q_PropriedadeRural->ParamByName(QStringLiteral("Propriedade")).SetDataType(db::ftFloat);

    Q_Verifica_Coligada = new db::TQuery(this);
    Q_Verifica_Coligada->setObjectName(QStringLiteral("Q_Verifica_Coligada"));
    Q_Verifica_Coligada->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 14960*/ F.ID_FRETE_CTRC
  FROM NIMBO_PEC.FRETE_CTRC F, NIMBO_VEN.ENTIDADE E
 WHERE F.ID_FRETE_CTRC = :id_frete_ctrc
   AND E.ID_ENTIDADE = DECODE(F.QUEMPAGA, 0, F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO)
   AND EXISTS (SELECT 1 FROM NIMBO_FIS.EMPRESA EM
                WHERE TRANSLATE(E.CPF_CNPJ, '0123456789./-', '0123456789') =
                      TRANSLATE(EM.CGC, '0123456789./-', '0123456789'))
   AND EXISTS (SELECT 1 FROM NIMBO_VEN.PARAMETROS P, NIMBO_MAT.FORNECEDOR FO, NIMBO_VEN.ENTIDADE EF,
                             NIMBO_FIS.EMPRESA EM
                WHERE P.CODIGO_EMPRESA = F.CODIGO_EMPRESA
                  AND FO.CODIGO_FORNECEDOR = P.FORNECEDOR_TITULO_FRETE
                  AND EF.ID_ENTIDADE = FO.ID_ENTIDADE
                  AND TRANSLATE(EF.CPF_CNPJ, '0123456789./-', '0123456789') =
                      TRANSLATE(EM.CGC, '0123456789./-', '0123456789')))"));
    Q_Verifica_Coligada->ParamByName(QStringLiteral("id_frete_ctrc")).SetDataType(db::ftFloat);
    Q_Terceiros = new db::TQuery(this);
    Q_Terceiros->setObjectName(QStringLiteral("Q_Terceiros"));
    Q_Terceiros->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 14960*/ F.ID_FRETE_CTRC
  FROM NIMBO_PEC.FRETE_CTRC F, NIMBO_VEN.ENTIDADE E, NIMBO_VEN.PARAMETROS P
 WHERE F.ID_FRETE_CTRC = :id_frete_ctrc
   AND P.CODIGO_EMPRESA = F.CODIGO_EMPRESA
   AND P.GERAR_RECEBER_FRETE_TERCEIRO = 1
   AND E.ID_ENTIDADE = DECODE(F.QUEMPAGA, 0, F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO)
   AND NOT EXISTS (SELECT 1 FROM NIMBO_FIS.EMPRESA EM
                    WHERE TRANSLATE(E.CPF_CNPJ, '0123456789./-', '0123456789') =
                          TRANSLATE(EM.CGC, '0123456789./-', '0123456789')))"));
    Q_Terceiros->ParamByName(QStringLiteral("id_frete_ctrc")).SetDataType(db::ftFloat);

    Q_LiberaCTRC = new db::TQuery(this);
    Q_LiberaCTRC->setObjectName(QStringLiteral("Q_LiberaCTRC"));
    Q_LiberaCTRC->SetSQLText(QStringLiteral(R"(UPDATE /*PRG# 14960*/ NIMBO_PEC.FRETE_CTRC
   SET SITUACAO = 'P',
       ALTERADO = 1
 WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC)"));
    Q_LiberaCTRC->ParamByName(QStringLiteral("ID_FRETE_CTRC")).SetDataType(db::ftFloat);

    Q_Relatorio = new db::TQuery(this);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 14960*/ * FROM (
SELECT F.NUMERO_CTRC, 'U' Serie_Conhecimento, N.NOTA_SAIDA, N.SERIE serie_nota, N.VALOR_TOTAL, F.PLACA,
       M.NUMERO_MANIFESTO, M.ID_MANIFESTO_CARGA, C.RAZAO_SOCIAL CLIENTE, E.RAZAO_SOCIAL EMPRESA, M.OBSERVACAO,
       E.CIDADE CIDADE_EMPRESA
  FROM NIMBO_PEC.FRETE_CTRC F, NIMBO_MAT.NOTA_SAIDA N, NIMBO_FIS.EMPRESA E, NIMBO_FIN.CLIENTE C,
       NIMBO_PEC.MANIFESTO_CARGA M, NIMBO_PEC.ITEM_MANIFESTO_CARGA I
 WHERE M.ID_FRETE_CTRC = F.ID_FRETE_CTRC
   AND I.ID_MANIFESTO_CARGA = M.ID_MANIFESTO_CARGA
   AND N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA
   AND E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
   AND C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE
   AND F.ID_FRETE_CTRC = :ID_FRETE_CTRC
 ORDER BY N.NOTA_SAIDA
))"));
    Q_Relatorio->ParamByName(QStringLiteral("ID_FRETE_CTRC")).SetDataType(db::ftFloat);

    Q_Imprime = new db::TQuery(this);
    Q_Imprime->setObjectName(QStringLiteral("Q_Imprime"));
    Q_Imprime->SetSQLText(QStringLiteral(R"(UPDATE /*PRG# 14960*/ NIMBO_PEC.MANIFESTO_CARGA
   SET SITUACAO = 'I'
 WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC)"));
    Q_Imprime->ParamByName(QStringLiteral("ID_FRETE_CTRC")).SetDataType(db::ftFloat);

    // the pre-printed CTRC form
    RDprint1.TamanhoQteLinhas = 48;
    RDprint1.TamanhoQteColunas = 100;
    RDprint1.TamanhoQteLPP = textprint::seis;
    RDprint1.FonteTamanhoPadrao = textprint::normal;
    RDprint1.Acentuacao = false;
    RDprint1.Copias = 1;
    RDprint1.MargemEsquerda = RDprint1.MargemSuperior = 10;
    RDprint1.TitulodoRelatorio = QStringLiteral("Emissão dos Fretes");
    RDprint1.OpcoesPreview.CaptionPreview = QStringLiteral("Rdprint Preview");
    RDprint1.OpcoesPreview.PreviewZoom = 100;
    // the cargo manifest's page
    RDprint.TamanhoQteLinhas = 51;
    RDprint.TamanhoQteColunas = 170;
    RDprint.TamanhoQteLPP = textprint::seis;
    RDprint.FonteTamanhoPadrao = textprint::comp20 | textprint::negrito;
    RDprint.Acentuacao = false;
    RDprint.Copias = 1;
    RDprint.MargemEsquerda = RDprint.MargemSuperior = 10;
    RDprint.TitulodoRelatorio = QStringLiteral("Gerado por RDprint");
    RDprint.OpcoesPreview.Preview = true;
    RDprint.OpcoesPreview.PreviewZoom = 100;
    RDprint.OpcoesPreview.BotaoImprimirVisivel = false;
}

void TF_Fretes_CTRC::VerificaPagador()
{
    for (db::TQuery* q : {Q_Verifica_Coligada, Q_Terceiros}) {
        ReabreConsulta(*q, {{QStringLiteral("id_frete_ctrc"),
                             Q_Fretes->FieldByName(QStringLiteral("ID_FRETE_CTRC")).Value()}});
    }
}

void TF_Fretes_CTRC::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Fretes;
    Faturamento = false;
    editar_frete = false;
}

QVariant TF_Fretes_CTRC::EmpresaLista() const
{
    return DBLookupComboBox1->KeyValue();
}

QVariant TF_Fretes_CTRC::Parametro(const QString& campo) const
{
    if (!Q_Parametros->Active() || Q_Parametros->IsEmpty()) return {};
    db::TField& f = Q_Parametros->FieldByName(campo);
    return f.IsNull() ? QVariant() : f.Value();
}

void TF_Fretes_CTRC::AbreParametros(const QVariant& codigoEmpresa)
{
    ReabreConsulta(*Q_Parametros, {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa}});
}

void TF_Fretes_CTRC::FormShow(QObject* Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    Q_Empresa->Close();
    Q_Empresa->Open();
    if (!editar_frete) {
        DBLookupComboBox1->SetKeyValue(EmpresaAtual());
        const QDate hoje = DataHoraServidor().date();
        AdrockDateTimeEdit1->SetDate(hoje);
        AdrockDateTimeEdit2->SetDate(hoje);
    }
    AbreParametros(Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    b_liberar_emissao->SetVisible(Parametro(QStringLiteral("UTILIZA_CTE")).toInt() == 1);
    FiltrarTipo();
}

void TF_Fretes_CTRC::FiltrarTipo()
{
    ReabreConsulta(
        *Q_Fretes,
        {{QStringLiteral("Pendentes"), cbPendentes->Checked() ? QStringLiteral("P") : QStringLiteral(" ")},
         {QStringLiteral("Impressos"), cbImpressos->Checked() ? QStringLiteral("I") : QStringLiteral(" ")},
         {QStringLiteral("Cancelados"), cbCancelados->Checked() ? QStringLiteral("C") : QStringLiteral(" ")},
         {QStringLiteral("EMPRESA"), EmpresaLista()},
         {QStringLiteral("DATA_INICIAL"), AdrockDateTimeEdit1->Date()},
         {QStringLiteral("DATA_FINAL"), AdrockDateTimeEdit2->Date()}});
}

void TF_Fretes_CTRC::Q_FretesAfterScroll(db::TDataSet& DataSet)
{
    // unshown, as the trip detail holds a document, the parameters are those of its company
    const QVariant empresa = DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    if (!DataSet.IsEmpty() && !empresa.isNull() &&
        (!Q_Parametros->Active() ||
         Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat() != empresa.toDouble()))
        AbreParametros(empresa);

    const QString situacao = DataSet.FieldByName(QStringLiteral("SITUACAO")).AsString();
    const bool pendente = situacao == QLatin1String("P");
    const bool impresso = situacao == QLatin1String("I");
    B_Exclui->SetEnabled(pendente && !NO_Delete);
    Exclui1->SetEnabled(B_Exclui->Enabled());
    if (DataSet.FieldByName(QStringLiteral("LIBERADO")).AsInteger() != 1) {
        b_liberar_emissao->SetCaption(QStringLiteral("Libera&r p/ Emissão"));
        b_liberar_emissao->SetEnabled(true);
    } else {
        b_liberar_emissao->SetCaption(QStringLiteral("Libera&r p/ Alteração"));
        b_liberar_emissao->SetEnabled(DataSet.FieldByName(QStringLiteral("SITUACAO_CTE")).AsString() ==
                                      QLatin1String("D"));
    }
    auto regrasDoEstado = [&] {
        B_Print->SetEnabled(pendente);
        B_Libera->SetEnabled(!pendente);
        B_Cancela->SetEnabled(impresso);
        SpeedButton1->SetEnabled(impresso);
        SpeedButton2->SetEnabled(impresso);
    };
    if (Parametro(QStringLiteral("UTILIZA_CTE")).toInt() != 1) {
        regrasDoEstado();
        B_Visualiza->SetEnabled(true);
    } else {
        b_liberar_emissao->SetEnabled(true);
        if (Parametro(QStringLiteral("IDENTIFICACAO_AMBIENTE_CTE")).toInt() != 1) {
            regrasDoEstado();
        } else {
            for (TSpeedButton* b : {B_Visualiza, B_Cancela, B_Libera, SpeedButton1, SpeedButton2})
                b->SetEnabled(false);
        }
    }
    Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_Fretes_CTRC::DBGrid1DrawColumnCell(TDBGrid& Sender, int Row, TColumn&, int, TCellStyle& Style)
{
    // the current row keeps the grid's own selection colours, chosen rows read white on theirs
    if (Sender.CurrentRow(Row)) return;
    if (Sender.SelectedRows.Contains(Sender.DataSet()->bookmarkAt(Sender.DataRow(Row)))) {
        Style.FontColor = Qt::white;
        return;
    }
    const QString situacao = Sender.RowValue(Row, QStringLiteral("SITUACAO")).toString();
    Style.FontColor = situacao == QLatin1String("P")   ? QColor(Qt::blue)
                      : situacao == QLatin1String("I") ? QColor(Qt::black)
                                                       : QColor(Qt::red);
}

void TF_Fretes_CTRC::Q_FretesAfterInsert(db::TDataSet& d)
{
    d.FieldByName(QStringLiteral("NOTA_PROPRIA")).SetAsInteger(1);
    d.FieldByName(QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")).SetAsInteger(0);
    d.FieldByName(QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")).SetAsInteger(0);
    d.FieldByName(QStringLiteral("TIPO_VIAGEM")).SetAsString(QStringLiteral("I"));
    d.FieldByName(QStringLiteral("TIPO_CONHECIMENTO")).SetAsString(QStringLiteral("N"));
    d.FieldByName(QStringLiteral("SITUACAO_CTE")).SetAsString(QStringLiteral("D"));
    d.FieldByName(QStringLiteral("TIPO_SERVICO")).SetAsInteger(0);
    d.FieldByName(QStringLiteral("TIPO_FRETE")).SetAsString(QStringLiteral("P"));
    for (const char* c :
         {"VALOR_SUBTOTAL", "VALOR_SEC_CAT", "VALOR_DESPESAS", "VALOR_PEDAGIO", "VALOR_OUTROS", "VALOR_TOTAL",
          "BASE_CALCULO", "ALIQUOTA", "VALOR_ICMS", "CODIGO_FRETE", "LIBERADO"})
        d.FieldByName(QString::fromLatin1(c)).SetAsInteger(0);
}

void TF_Fretes_CTRC::Recusa(const QString& mensagem, TMsgDlgType tipo, int pagina, const QString& campo)
{
    MessageDlg(mensagem, tipo, {mbOK});
    if (F_Fretes_CTRC_Detalhe) F_Fretes_CTRC_Detalhe->MostraCampo(pagina, campo);
    Abort();
}

void TF_Fretes_CTRC::Q_FretesBeforePost(db::TDataSet& q)
{
    auto f = [&q](const char* c) -> db::TField& { return q.FieldByName(QString::fromLatin1(c)); };
    auto info = [this](const char* msg, int pagina, const char* campo) {
        Recusa(QString::fromUtf8(msg), mtInformation, pagina, QString::fromLatin1(campo));
    };
    if (f("DATA_RETORNO").IsNull()) f("DATA_RETORNO").SetValue(f("DATA_EMISSAO").Value());
    if (vazio(q, QStringLiteral("NUMERO_CTRC")))
        info("É necessário Informar o número CTRC!", 1, "NUMERO_CTRC");
    if (f("DATA_EMISSAO").IsNull()) info("É necessário Informar a data de Emissão!", 1, "DATA_EMISSAO");

    if (Parametro(QStringLiteral("UTILIZA_CTE")).toInt() == 1) {
        const std::tuple<const char*, const char*, int> obrigatorios[] = {
            {"ID_CIDADE_COLETA", "É necessário Informar o Local de Coleta!", 2},
            {"TOTAL_FATURA", "É necessário Informar o Valor da Fatura!", 3},
            {"ID_CIDADE_ENTREGA", "É necessário Informar o Local da Entrega!", 2},
            {"ID_ENTIDADE_REMETENTE", "É necessário Informar dados do Remetente!", 1},
            {"ID_ENTIDADE_DESTINATARIO", "É necessário Informar dados do Destinatário!", 1},
            {"SITUACAO_TRIBUTACAO_ICMS", "É necessário Informar a Situação Tributária do ICMS!", 1},
        };
        for (const auto& [campo, msg, pagina] : obrigatorios)
            if (vazio(q, QString::fromLatin1(campo))) info(msg, pagina, campo);
        const QString situacao = f("SITUACAO_TRIBUTACAO_ICMS").AsString().trimmed();
        auto reducao =
            NovaConsulta({QStringLiteral("SELECT /*PRG# 14960*/ 1 FROM NIMBO_FIS.SITUACAO_TRIBUTARIA"),
                          QStringLiteral(" WHERE CODIGO_TIPO_REDUCAO <> 0"),
                          QStringLiteral("   AND TO_NUMBER(CODIGO_SITUACAO_TRIBUTARIA) = :CODIGO")});
        bool ok = false;
        const double codigo = situacao.toDouble(&ok);
        if (ok) {
            reducao->ParamByName(QStringLiteral("CODIGO")).SetAsFloat(codigo);
            reducao->Open();
            const bool taxaZero = !F_Fretes_CTRC_Detalhe || F_Fretes_CTRC_Detalhe->DBNumEdit3->Value() == 0;
            if (!reducao->IsEmpty() && taxaZero)
                info("É necessário informar o campo Alíquota de Redução!", 1, "ALIQUOTA_REDUCAO");
        }
        if (vazio(q, QStringLiteral("CODIGO_NATUREZA_OPERACAO")))
            info("É necessário Informar o CFOP.", 1, "CODIGO_NATUREZA_OPERACAO");
        if (vazio(q, QStringLiteral("QUEMPAGA")))
            info("É necessário Informar o campo Quem Paga do Frete!", 1, "QUEMPAGA");
        if (vazio(q, QStringLiteral("CODIGO_VEICULO")))
            info("É necessário Informar o campo Código Veículo!", 1, "CODIGO_VEICULO");
        if (situacao.isEmpty())
            info("É necessário Informar a Situação Tributária do ICMS!", 1, "SITUACAO_TRIBUTACAO_ICMS");
        auto existe =
            NovaConsulta({QStringLiteral("SELECT /*PRG# 14960*/ 1 FROM NIMBO_FIS.SITUACAO_TRIBUTARIA"),
                          QStringLiteral(" WHERE CODIGO_SITUACAO_TRIBUTARIA = :CODIGO")});
        existe->ParamByName(QStringLiteral("CODIGO")).SetAsString(situacao);
        existe->Open();
        if (existe->IsEmpty())
            Recusa(QStringLiteral("Situação Tributária ICMS inexistente !"), mtError, 1,
                   QStringLiteral("SITUACAO_TRIBUTACAO_ICMS"));
    }

    f("OBSERVACAO").SetAsString(f("OBSERVACAO").AsString().toUpper());
    if (!Faturamento) f("CODIGO_EMPRESA").SetValue(EmpresaLista());
    if (q.State() != db::dsInsert) {
        f("USUARIO_ALTERACAO").SetAsString(UsuarioBanco());
        f("ALTERADO").SetAsInteger(1);
    }

    const std::tuple<const char*, const char*, int> sempre[] = {
        {"ID_ENTIDADE_REMETENTE", "O campo Entidade do Remetente não foi informado!", 1},
        {"ID_ENTIDADE_DESTINATARIO", "O campo Entidade do Destinatário não foi informado!", 1},
        {"ID_NATUREZA_CARGA", "O campo Natureza Carga não foi informado!", 3},
        {"ID_CIDADE_COLETA", "O campo Local de Coleta não foi informado!", 2},
        {"ID_CIDADE_ENTREGA", "O campo Local de Entrega não foi informado!", 2},
    };
    for (const auto& [campo, msg, pagina] : sempre)
        if (vazioOuZero(q, QString::fromLatin1(campo))) info(msg, pagina, campo);

    if (vazio(q, QStringLiteral("CODIGO_NATUREZA_OPERACAO")))
        info("O campo CFOP não foi informado!", 1, "CODIGO_NATUREZA_OPERACAO");
    auto natureza = NovaConsulta({QStringLiteral("SELECT /*PRG# 14960*/ TIPO_NATUREZA, NOME"),
                                  QStringLiteral("  FROM NIMBO_MAT.NATUREZA_OPERACAO"),
                                  QStringLiteral(" WHERE CODIGO_NATUREZA_OPERACAO = :CFOP"),
                                  QStringLiteral("   AND OPERACAO = 'S'")});
    natureza->ParamByName(QStringLiteral("CFOP")).SetAsFloat(f("CODIGO_NATUREZA_OPERACAO").AsFloat());
    natureza->Open();
    if (natureza->IsEmpty())
        Recusa(QStringLiteral("Natureza de Operação inexistente !"), mtError, 1,
               QStringLiteral("CODIGO_NATUREZA_OPERACAO"));

    if (!f("ID_VIAGEM_TRANSPORTADORA").IsNull()) {
        auto viagem = NovaConsulta({QStringLiteral(" SELECT /*PRG# 5129*/ v.id_viagem_transportadora "),
                                    QStringLiteral("   FROM NIMBO_VEN.viagem_transportadora v"),
                                    QStringLiteral("  WHERE v.codigo_motorista = :MOTORISTA"),
                                    QStringLiteral("    AND v.placa_veiculo = :PLACA"),
                                    QStringLiteral("    AND v.id_viagem_transportadora = :VIAGEM")});
        viagem->ParamByName(QStringLiteral("MOTORISTA")).SetValue(f("CODIGO_MOTORISTA").Value());
        viagem->ParamByName(QStringLiteral("PLACA")).SetValue(f("PLACA").Value());
        viagem->ParamByName(QStringLiteral("VIAGEM")).SetValue(f("ID_VIAGEM_TRANSPORTADORA").Value());
        viagem->Open();
        if (viagem->IsEmpty() &&
            MessageDlg(QStringLiteral("Esta viagem não possui a mesma placa e motorista informados no CTRC. "
                                      "Deseja Continuar? "),
                       mtConfirmation, {mbYes, mbNo}) != mrYes)
            Abort();
    }

    if (!f("CODIGO_VEICULO").IsNull() && Parametro(QStringLiteral("UTILIZA_CTE")).toInt() == 1) {
        auto rntrc = NovaConsulta({QStringLiteral("SELECT /*PRG# 14960*/ RNTRC FROM NIMBO_FRO.equipamento"),
                                   QStringLiteral(" WHERE codigo_equipamento = :CODIGO")});
        rntrc->ParamByName(QStringLiteral("CODIGO")).SetValue(f("CODIGO_VEICULO").Value());
        rntrc->Open();
        if (!rntrc->IsEmpty() && rntrc->FieldByName(QStringLiteral("RNTRC")).AsString().trimmed().isEmpty()) {
            MessageDlg(QStringLiteral("É necessário cadastrar Registro Nacional de Transportadores(RNTRC) no "
                                      "cadastro de Bens!"),
                       mtError, {mbOK});
            Abort();
        }
    }

    auto categoria =
        NovaConsulta({QStringLiteral("SELECT /*PRG# 14960*/ c.registro_70"),
                      QStringLiteral("  FROM NIMBO_VEN.categoria_pedido c, NIMBO_VEN.parametros p"),
                      QStringLiteral(" WHERE c.sequencial_categoria_pedido = p.categoria_frete_saida"),
                      QStringLiteral("   AND p.codigo_empresa = :EMPRESA")});
    categoria->ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaLista());
    categoria->Open();
    if (!categoria->IsEmpty() && categoria->FieldByName(QStringLiteral("REGISTRO_70")).AsInteger() == 1 &&
        (vazio(q, QStringLiteral("SERIE_NF_TRANSPORTADA")) || f("EMISSAO_NF_TRANSPORTADA").IsNull() ||
         f("TOTAL_NF_TRANSPORTADA").IsNull() || vazio(q, QStringLiteral("MODELO_NF_TRANSPORTADA"))) &&
        MessageDlg(
            QStringLiteral("A Categoria de pedido dos parâmetros de venda referente a saídas de fretes está "
                           "parametrizada para gerar o arquivo 70 do Sintegra,e está faltando informar "
                           "alguns campos referente a nota fiscal transportada, essas informações são "
                           "necessárias para geração do Sintegra. Deseja Continuar? "),
            mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();
}

void TF_Fretes_CTRC::B_NovoClick(QObject* Sender)
{
    auto* detalhe = new TF_Fretes_CTRC_Detalhe(this, *this);
    struct Libera
    {
        TF_Fretes_CTRC_Detalhe* d;
        ~Libera() { d->Free(); }
    } libera{detalhe};
    if (Sender == B_Novo || Sender == Novo1)
        detalhe->NovoRegistro(*Q_Fretes);
    else if (Sender == B_Exclui || Sender == Exclui1)
        ExcluirFretes();
    else
        detalhe->AlteraRegistro(*Q_Fretes);
}

void TF_Fretes_CTRC::ExcluirFretes()
{
    if (MessageDlg(QStringLiteral("Deseja excluir registro?"), mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    db::TDatabase& banco = DataModule_Library->Database1;
    if (!banco.InTransaction()) banco.StartTransaction();
    QList<db::TBookmark> escolhidos = DBGrid1->SelectedRows.List();
    if (escolhidos.isEmpty()) escolhidos << Q_Fretes->GetBookmark();
    try {
        for (db::TBookmark b : escolhidos) {
            Q_Fretes->GotoBookmark(b);
            Q_Fretes->Delete();
            Q_Fretes->ApplyUpdates();
            if (banco.InTransaction()) banco.Commit();
        }
    } catch (...) {
        if (banco.InTransaction()) banco.Rollback();
        Q_Fretes->CancelUpdates();
        throw;
    }
    Q_Fretes->CommitUpdates();
    DBGrid1->SelectedRows.Clear();
}
