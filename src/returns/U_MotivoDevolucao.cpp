#include "src/returns/U_MotivoDevolucao.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/data/FuncoesBanco.h"
#include "src/returns/U_MotivoDevolucaoDetalhe.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_MotivoDevolucao* F_MotivoDevolucao = nullptr;

TF_MotivoDevolucao::TF_MotivoDevolucao(TComponent* owner) : TF_EntryGrid2(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_MotivoDevolucao::FormCreate)
        .OnShow(&TF_MotivoDevolucao::FormShow)
        .OnDestroy(&TF_MotivoDevolucao::FormDestroy);
}

void TF_MotivoDevolucao::build()
{
    setObjectName(u"F_MotivoDevolucao"_s);
    SetCaption(u"Motivo Devolução"_s);
    resize(760, 460);

    UpdateSQL1 = std::make_unique<db::TUpdateSQL>();
    UpdateSQL1->InsertSQL << QStringLiteral(R"(INSERT INTO NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA
  (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO, CONFIRMAR_MOTIVO, ID_SETOR_OCORRENCIA_DEVOLUCAO, ATIVO)
VALUES
  (:CODIGO_MOTIVO_DEVOLUCAO_VENDA, :DESCRICAO, :QUEBRA_PESO, :CONFIRMAR_MOTIVO, :ID_SETOR_OCORRENCIA_DEVOLUCAO, :ATIVO))");
    UpdateSQL1->ModifySQL << QStringLiteral(R"(UPDATE NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA SET
  DESCRICAO = :DESCRICAO, QUEBRA_PESO = :QUEBRA_PESO, CONFIRMAR_MOTIVO = :CONFIRMAR_MOTIVO,
  ID_SETOR_OCORRENCIA_DEVOLUCAO = :ID_SETOR_OCORRENCIA_DEVOLUCAO, ATIVO = :ATIVO
WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA)");
    UpdateSQL1->DeleteSQL << QStringLiteral(
        R"(DELETE FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA)");

    Q_MotivoDevolucao = new db::TQuery(this);
    Q_MotivoDevolucao->setObjectName(u"Q_MotivoDevolucao"_s);
    Q_MotivoDevolucao->DatabaseName = u"Data_Base"_s;
    Q_MotivoDevolucao->SetSQLText(QStringLiteral(R"(SELECT /*PRG#5134*/ * FROM (
SELECT M.CODIGO_MOTIVO_DEVOLUCAO_VENDA, M.DESCRICAO, M.GERA_ENTRADA_ESTOQUE, M.EFETUA_ABATIMENTO_TITULO,
       M.CODIGO_BAIXA_DEVOLUCAO, M.DEDUZIR_COTA_VENDA, M.GERA_DEBITO_COMISSAO_AGENTE,
       M.INSTRUCAO_COBRANCA_COM_ENVIO, M.INSTRUCAO_COBRANCA_SEM_ENVIO,
       M.QUEBRA_PESO, DECODE(M.QUEBRA_PESO, 0, 'Não', 'Sim') DESCRICAO_QUEBRA_PESO,
       M.CONFIRMAR_MOTIVO, DECODE(M.CONFIRMAR_MOTIVO,0, 'Não', 'Sim') DESCRICAO_CONFIRMAR,
       M.ID_SETOR_OCORRENCIA_DEVOLUCAO, M.ATIVO
  FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA M
 WHERE M.ATIVO = :ATIVO
)
/* Clausula ORDER BY */
ORDER BY CODIGO_MOTIVO_DEVOLUCAO_VENDA)"));
    Q_MotivoDevolucao->CachedUpdates = true;
    Q_MotivoDevolucao->UpdateObject = UpdateSQL1.get();
    Q_MotivoDevolucao->AfterInsert = [this](db::TDataSet& d) { Q_MotivoDevolucaoAfterInsert(d); };
    Q_MotivoDevolucao->BeforePost = [this](db::TDataSet& d) { Q_MotivoDevolucaoBeforePost(d); };
    MainTable = Q_MotivoDevolucao;

    DS_MainTable = new db::TDataSource(this);
    DS_MainTable->setObjectName(u"DS_MainTable"_s);
    DS_MainTable->SetDataSet(Q_MotivoDevolucao);

    ui::Lay(ClientArea,
            ui::Column({4, 4, 4, 4}, 4,
                       {UI_MAKE(rdgAtivos)
                            .Set([](TRadioGroup& r) {
                                r.SetColumns(2);
                                r.SetItems({u"Ativo"_s, u"Inativo"_s});
                                r.SetItemIndex(0);
                            })
                            .Height(48)
                            .OnClick(&TF_MotivoDevolucao::rdgAtivosClick),
                        UI_MAKE(DBGrid1)
                            .Set([this](TDBGrid& g) {
                                g.SetDataSource(DS_MainTable);
                                g.SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect |
                                             dgAlwaysShowSelection);
                                g.AddColumn(u"CODIGO_MOTIVO_DEVOLUCAO_VENDA"_s, u"Código"_s, 55);
                                g.AddColumn(u"DESCRICAO"_s, u"Descrição"_s, 260);
                                g.AddColumn(u"DESCRICAO_QUEBRA_PESO"_s, u"Quebra de Peso"_s, 95);
                                g.AddColumn(u"DESCRICAO_CONFIRMAR"_s, u"Confirmar Motivo"_s, 110);
                                g.AddColumn(u"GERA_ENTRADA_ESTOQUE"_s, u"Entrada Estoque"_s, 95);
                                g.AddColumn(u"EFETUA_ABATIMENTO_TITULO"_s, u"Abatimento Título"_s, 105);
                                g.AddColumn(u"CODIGO_BAIXA_DEVOLUCAO"_s, u"Código Baixa"_s, 85);
                                g.AddColumn(u"DEDUZIR_COTA_VENDA"_s, u"Deduzir Cota"_s, 80);
                                g.AddColumn(u"GERA_DEBITO_COMISSAO_AGENTE"_s, u"Débito Comissão"_s, 100);
                                g.AddColumn(u"INSTRUCAO_COBRANCA_COM_ENVIO"_s, u"Instrução c/ Envio"_s, 110);
                                g.AddColumn(u"INSTRUCAO_COBRANCA_SEM_ENVIO"_s, u"Instrução s/ Envio"_s, 110);
                                g.AddColumn(u"ID_SETOR_OCORRENCIA_DEVOLUCAO"_s, u"Setor"_s, 50);
                                g.AddColumn(u"ATIVO"_s, u"Ativo"_s, 45);
                                g.SetReadOnly(true);
                                g.LayoutChanged();
                            })
                            .Stretch(1)
                            .OnDblClick(&TF_MotivoDevolucao::DBGrid1DblClick)}));
    DBGrid1->OnTitleClick = [this](TColumn& c) { OnCliqueTitulo(c); };
    Grid = DBGrid1;

    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
}

void TF_MotivoDevolucao::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_MotivoDevolucao;
    try {
        F_MotivoDevolucaoDetalhe = Create<TF_MotivoDevolucaoDetalhe>(this, DS_MainTable);
        F_MotivoDevolucaoDetalhe->ReabreLista = [this] {
            AbreLista();
            if (DBGrid1->isVisible()) DBGrid1->setFocus();
        };
    } catch (const std::exception&) {
        // the list still shows the reasons without its dialog
    }
}

void TF_MotivoDevolucao::FormShow(QObject* Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    AbreLista();
}

void TF_MotivoDevolucao::FormDestroy(QObject* Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    FreeAndNil(F_MotivoDevolucaoDetalhe);
    if (F_MotivoDevolucao == this) F_MotivoDevolucao = nullptr;
}

void TF_MotivoDevolucao::AbreLista()
{
    Q_MotivoDevolucao->Close();
    Q_MotivoDevolucao->ParamByName(u"ATIVO"_s).SetAsInteger(rdgAtivos->ItemIndex() == 1 ? 0 : 1);
    Q_MotivoDevolucao->Open();
}

void TF_MotivoDevolucao::rdgAtivosClick(QObject*)
{
    AbreLista();
    if (DBGrid1->isVisible()) DBGrid1->setFocus();
}

void TF_MotivoDevolucao::B_NovoClick(QObject*)
{
    if (F_MotivoDevolucaoDetalhe) F_MotivoDevolucaoDetalhe->NovoRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    if (F_MotivoDevolucaoDetalhe && !Q_MotivoDevolucao->IsEmpty())
        F_MotivoDevolucaoDetalhe->AlteraRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (F_MotivoDevolucaoDetalhe && !Q_MotivoDevolucao->IsEmpty())
        F_MotivoDevolucaoDetalhe->ExcluiRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_PrintClick(QObject* Sender)
{
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_MotivoDevolucao::DBGrid1DblClick(QObject*)
{
    B_Altera->Click();
}

void TF_MotivoDevolucao::Q_MotivoDevolucaoAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(u"CODIGO_MOTIVO_DEVOLUCAO_VENDA"_s)
        .SetAsFloat(ProximaSequencia(u"Nimbo_Ven.Sq_Motivo_Devolucao_Venda"_s));
    DataSet.FieldByName(u"QUEBRA_PESO"_s).SetAsInteger(0);
    DataSet.FieldByName(u"CONFIRMAR_MOTIVO"_s).SetAsInteger(1);
    DataSet.FieldByName(u"DESCRICAO_CONFIRMAR"_s).SetAsString(u"Sim"_s);
    DataSet.FieldByName(u"DESCRICAO_QUEBRA_PESO"_s).SetAsString(u"Não"_s);
    DataSet.FieldByName(u"ATIVO"_s).SetAsInteger(1);
}

void TF_MotivoDevolucao::Q_MotivoDevolucaoBeforePost(db::TDataSet& DataSet)
{
    DataSet.FieldByName(u"DESCRICAO_QUEBRA_PESO"_s)
        .SetAsString(DataSet.FieldByName(u"QUEBRA_PESO"_s).AsInteger() != 0 ? u"Sim"_s : u"Não"_s);
    DataSet.FieldByName(u"DESCRICAO_CONFIRMAR"_s)
        .SetAsString(DataSet.FieldByName(u"CONFIRMAR_MOTIVO"_s).AsInteger() != 0 ? u"Sim"_s : u"Não"_s);
}
