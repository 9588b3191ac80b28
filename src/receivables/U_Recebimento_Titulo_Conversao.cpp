#include "src/receivables/U_Recebimento_Titulo_Conversao.h"

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/receivables/RecebimentoTituloComum.h"
#include "src/receivables/U_RRelatorioNotaPromissoria.h"
#include "src/receivables/U_Recebimento_Titulo_Conversao_Detalhe.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Recebimento_Titulo_Conversao* F_Recebimento_Titulo_Conversao = nullptr;

namespace {

const QString kFormatoConversao = u",0.00"_s;

db::TQuery* consultaConversao(QObject* owner, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(owner);
    q->setObjectName(nome);
    q->DatabaseName = u"Data_Base"_s;
    q->SetSQLText(sql);
    return q;
}

} // namespace

TF_Recebimento_Titulo_Conversao::TF_Recebimento_Titulo_Conversao(TComponent* owner,
                                                                 TRecebimentoTituloTela& tela)
    : TFilter(owner), tela_(tela)
{
    build();
    ui::Form(this)
        .Instance(F_Recebimento_Titulo_Conversao)
        .OnCreate(&TF_Recebimento_Titulo_Conversao::FormCreate)
        .OnShow(&TF_Recebimento_Titulo_Conversao::FormShow)
        .OnDestroy(&TF_Recebimento_Titulo_Conversao::FormDestroy)
        .OnClose(&TF_Recebimento_Titulo_Conversao::FormClose);
}

void TF_Recebimento_Titulo_Conversao::build()
{
    setObjectName(u"F_Recebimento_Titulo_Conversao"_s);
    SetCaption(u"Detalhes Recebimento"_s);
    Position = poScreenCenter;
    BorderIcons = 0;
    Q_Total = consultaConversao(
        this, u"Q_Total"_s,
        u"SELECT /*PRG# 8003*/ NVL(SUM(VALOR_BRUTO), 0) VALOR FROM NIMBO_FIN.WORK_RECEBIMENTO "
        u"WHERE ID_TELA = :ID_TELA"_s);
    DS_Total = new db::TDataSource(this);
    DS_Total->setObjectName(u"DS_Total"_s);
    DS_Total->SetDataSet(Q_Total);
    Q_Titulo_Destino =
        consultaConversao(this, u"Q_Titulo_Destino"_s, uR"(SELECT /*PRG# 8003*/ T.*, S.CODIGO_ESPECIE,
       SUBSTR(R.RAZAO_SOCIAL, 0, 40) RAZAO_SOCIAL_REPRESENTANTE, P.DESCRICAO DESCRICAO_EMPENHO,
       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM, S.DESCRICAO DESCRICAO_ESPECIE_TITULO,
       I.DESCRICAO DESCRICAO_INDICE, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, O.DESCRICAO DESCRICAO_ESPECIE_COBRANCA
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.ESPECIE_TITULO S, NIMBO_GER.EMPENHO P, NIMBO_FIS.EMPRESA E,
       NIMBO_FIN.INDICE I, NIMBO_FIN.CLIENTE C, NIMBO_FIN.ESPECIE_COBRANCA O, NIMBO_FIN.REPRESENTANTE R
 WHERE S.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND P.CODIGO_EMPENHO(+) = T.CODIGO_EMPENHO
   AND E.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA
   AND I.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND C.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND O.ID_ESPECIE_COBRANCA(+) = T.ID_ESPECIE_COBRANCA
   AND R.CODIGO_REPRESENTANTE(+) = T.CODIGO_REPRESENTANTE
   AND T.SEQUENCIAL_TITULO_RECEBER = -1)"_s);
    const QStringList colunas{u"SEQUENCIAL_TITULO_RECEBER"_s,
                              u"CODIGO_EMPENHO"_s,
                              u"CODIGO_CLIENTE"_s,
                              u"DATA_EMISSAO"_s,
                              u"DATA_VENCIMENTO_ORIGINAL"_s,
                              u"DATA_VENCIMENTO"_s,
                              u"VALOR"_s,
                              u"NUMERO_TITULO"_s,
                              u"MULTA"_s,
                              u"MORA_DIARIA"_s,
                              u"DESCONTO"_s,
                              u"DATA_DESCONTO"_s,
                              u"SEQUENCIAL_ESPECIE_TITULO"_s,
                              u"ORIGEM"_s,
                              u"CODIGO_REPRESENTANTE"_s,
                              u"CODIGO_EMPRESA"_s,
                              u"NUMERO_TITULO_BANCO"_s,
                              u"ABATIMENTO"_s,
                              u"DESPESAS"_s,
                              u"CODIGO_EMPRESA_ORIGEM"_s,
                              u"CODIGO_INDICE"_s,
                              u"CODIGO_BANCO"_s,
                              u"JUROS"_s,
                              u"JUROS_BANCO"_s,
                              u"JUROS_CHEQUE"_s,
                              u"JUROS_DINHEIRO"_s,
                              u"OBSERVACAO"_s,
                              u"SITUACAO"_s,
                              u"CODIGO_EMPRESA_LOCAL"_s,
                              u"ID_ESPECIE_COBRANCA"_s};
    QStringList valores, atribuicoes;
    for (const QString& c : colunas) {
        const bool ehData = c.startsWith(u"DATA_"_s);
        valores << (ehData ? u"TRUNC(:"_s + c + u")"_s : u":"_s + c);
        if (c != u"SEQUENCIAL_TITULO_RECEBER"_s) atribuicoes << c + u" = "_s + valores.last();
    }
    Upd_Titulo_Destino = new db::TUpdateSQL();
    Upd_Titulo_Destino->InsertSQL =
        QStringList{u"INSERT INTO NIMBO_FIN.TITULO_RECEBER ("_s + colunas.join(u", "_s) + u") VALUES ("_s +
                    valores.join(u", "_s) + u")"_s};
    Upd_Titulo_Destino->ModifySQL =
        QStringList{u"UPDATE NIMBO_FIN.TITULO_RECEBER SET "_s + atribuicoes.join(u", "_s) +
                    u" WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"_s};
    Upd_Titulo_Destino->DeleteSQL = QStringList{
        u"DELETE FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"_s};
    Q_Titulo_Destino->CachedUpdates = true;
    Q_Titulo_Destino->UpdateObject = Upd_Titulo_Destino;
    Q_Titulo_Destino->AfterInsert = [this](db::TDataSet& d) { Q_Titulo_DestinoAfterInsert(d); };
    Q_Titulo_Destino->BeforePost = [this](db::TDataSet& d) { Q_Titulo_DestinoBeforePost(d); };
    Q_Titulo_Destino->AfterOpen = [this](db::TDataSet& d) { Q_Titulo_DestinoAfterOpen(d); };
    DS_Titulo_Destino = new db::TDataSource(this);
    DS_Titulo_Destino->setObjectName(u"DS_Titulo_Destino"_s);
    DS_Titulo_Destino->SetDataSet(Q_Titulo_Destino);

    using C = TF_Recebimento_Titulo_Conversao;
    auto grade = [](TDBGrid& g, db::TDataSource* fonte, const QString& chave, const QString& valor,
                    const QString& numero) {
        g.SetDataSource(fonte);
        g.SetReadOnly(true);
        g.AddColumn(u"CODIGO_EMPRESA"_s, u"Empresa"_s, 60);
        g.AddColumn(chave, u"Chave"_s, 70);
        g.AddColumn(u"CODIGO_ESPECIE"_s, u"Espécie"_s, 60);
        g.AddColumn(u"NUMERO_TITULO"_s, numero, 110);
        g.AddColumn(u"DATA_VENCIMENTO"_s, u"Vencimento"_s, 90);
        g.AddColumn(valor, u"Valor"_s, 100);
    };
    ui::Lay(ClientArea,
            ui::Column(
                {10, 8, 10, 10}, 6,
                {
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label1, u"Cliente"_s).Width(60),
                                UI_MAKE(Label_Cliente).MinWidth(400),
                                ui::Stretch(),
                            }),
                    UI_MAKE(GroupBox1, u"Origem"_s)
                        .Stretch(1)
                        .Holds(ui::Column({6, 6, 6, 6}, 6,
                                          {
                                              ui::Row({0, 0, 0, 0}, 6,
                                                      {
                                                          UI_MAKE(b_exclui_origem, u"E&xclui"_s)
                                                              .Hint(u"Exclui o registro corrente"_s)
                                                              .OnClick(&C::b_exclui_origemClick),
                                                          ui::Stretch(),
                                                          UI_MAKE(Label2, u"Total Origem"_s),
                                                          UI_MAKE(DBText1).Width(110),
                                                      }),
                                              UI_MAKE(DBGrid1).Stretch(1).Set([this, grade](TDBGrid& g) {
                                                  grade(g, &tela_.FonteTrabalho(),
                                                        u"SEQUENCIAL_TITULO_RECEBER"_s, u"VALOR_BRUTO"_s,
                                                        u"Número Titulo"_s);
                                              }),
                                          })),
                    UI_MAKE(GroupBox2, u"Destino"_s)
                        .Stretch(1)
                        .Holds(ui::Column({6, 6, 6, 6}, 6,
                                          {
                                              ui::Row({0, 0, 0, 0}, 6,
                                                      {
                                                          UI_MAKE(SpeedButton1, u"&Adiciona"_s)
                                                              .Hint(u"Adiciona registros"_s)
                                                              .OnClick(&C::SpeedButton1Click),
                                                          UI_MAKE(SpeedButton2, u"&Modifica"_s)
                                                              .Hint(u"Modifica o registro corrente"_s)
                                                              .OnClick(&C::SpeedButton2Click),
                                                          UI_MAKE(SpeedButton3, u"&Exclui"_s)
                                                              .Hint(u"Exclui o registro corrente"_s)
                                                              .OnClick(&C::SpeedButton3Click),
                                                          UI_MAKE(B_Imprime, u"Im&prime"_s)
                                                              .Hint(u"Imprime os titulos"_s)
                                                              .OnClick(&C::B_ImprimeClick),
                                                          ui::Stretch(),
                                                          UI_MAKE(Label3, u"Total Destino"_s),
                                                          UI_MAKE(lbTotalTitulo, u"0,00"_s).Width(110),
                                                      }),
                                              UI_MAKE(DBGrid2).Stretch(1).Set([this, grade](TDBGrid& g) {
                                                  grade(g, DS_Titulo_Destino, u"SEQUENCIAL_TITULO_RECEBER"_s,
                                                        u"VALOR"_s, u"Número Título"_s);
                                              }),
                                          })),
                }));
    resize(760, 560);
    DBText1->SetDataSource(DS_Total);
    DBText1->SetDataField(u"VALOR"_s);
    DBText1->SetFontBold(true);
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotalTitulo->SetFontBold(true);
    lbTotalTitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UI_MENU(PopupMenu1, this, {UI_MENU_ENTRY(Exclui1, u"E&xclui"_s, u"Ctrl+Del"_s).OnClick([this](QObject*) {
                if (b_exclui_origem->isEnabled()) b_exclui_origem->click();
            })});
    DBGrid1->SetPopupMenu(PopupMenu1);
    UI_MENU(PopupMenu2, this,
            {
                UI_MENU_ENTRY(Adiciona2, u"&Adiciona"_s, u"Ins"_s).OnClick([this](QObject*) {
                    if (SpeedButton1->isEnabled()) SpeedButton1->click();
                }),
                UI_MENU_ENTRY(Modifica2, u"&Modifica"_s, u"Enter"_s).OnClick([this](QObject*) {
                    if (SpeedButton2->isEnabled()) SpeedButton2->click();
                }),
                UI_MENU_ENTRY(Exclui2, u"&Exclui"_s, u"Ctrl+Del"_s).OnClick([this](QObject*) {
                    if (SpeedButton3->isEnabled()) SpeedButton3->click();
                }),
            });
    DBGrid2->SetPopupMenu(PopupMenu2);
    DBGrid2->OnDblClick = [this](QObject*) { SpeedButton2->click(); };
    UI_MENU(PopupMenu3, this, {UI_MENU_ENTRY(Cancela1, u"&Cancela"_s, u"Esc"_s).Clicks(B_Cancela)});
    SetPopupMenu(PopupMenu3);
}

void TF_Recebimento_Titulo_Conversao::FormCreate(QObject*)
{
    detalhe_ = F_Recebimento_Titulo_Conversao_Detalhe =
        Create<TF_Recebimento_Titulo_Conversao_Detalhe>(this, tela_, *DS_Titulo_Destino);
}

void TF_Recebimento_Titulo_Conversao::FormDestroy(QObject*)
{
    delete Upd_Titulo_Destino;
    Upd_Titulo_Destino = nullptr;
}

void TF_Recebimento_Titulo_Conversao::ReabreTotal()
{
    Q_Total->Close();
    Q_Total->ParamByName(u"ID_TELA"_s).SetAsFloat(tela_.ChaveTrabalho());
    Q_Total->Open();
    Q_Total->FieldByName(u"VALOR"_s).SetDisplayFormat(kFormatoConversao);
}

void TF_Recebimento_Titulo_Conversao::FormShow(QObject*)
{
    const db::TField& cliente = tela_.ConsultaTrabalho().FieldByName(u"CODIGO_CLIENTE"_s);
    Label_Cliente->SetCaption(
        cliente.AsString() + u" - "_s +
        BuscaCampo(u"NIMBO_FIN.cliente"_s, u"razao_social"_s, u"codigo_cliente"_s, {}, cliente.Value())
            .toString());
    ReabreTotal();
    AtualizaTotalTitulo();
}

qint64 TF_Recebimento_Titulo_Conversao::TotalOrigem()
{
    ReabreTotal();
    return std::llround(Q_Total->FieldByName(u"VALOR"_s).AsFloat() * 100);
}

qint64 TF_Recebimento_Titulo_Conversao::TotalDestino()
{
    return SomaCentavos(*Q_Titulo_Destino, u"VALOR"_s);
}

void TF_Recebimento_Titulo_Conversao::AtualizaTotalTitulo()
{
    lbTotalTitulo->SetCaption(db::FormatFloat(kFormatoConversao, double(TotalDestino()) / 100));
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoAfterOpen(db::TDataSet& DataSet)
{
    for (const QString& f : {u"VALOR"_s, u"DESPESAS"_s, u"ABATIMENTO"_s, u"DESCONTO"_s, u"MULTA"_s})
        if (db::TField* campo = DataSet.FindField(f)) campo->SetDisplayFormat(kFormatoConversao);
    if (db::TField* mora = DataSet.FindField(u"MORA_DIARIA"_s)) mora->SetDisplayFormat(u",0.0000"_s);
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoAfterInsert(db::TDataSet& DataSet)
{
    auto campo = [&](const char* nome) -> db::TField& {
        return DataSet.FieldByName(QString::fromLatin1(nome));
    };
    const db::TQuery& w = tela_.ConsultaTrabalho();
    auto trabalho = [&](const char* nome) { return w.FieldByName(QString::fromLatin1(nome)).Value(); };
    const double chave = ProximaSequencia(u"nimbo_fin.sq_titulo_receber"_s);
    campo("SEQUENCIAL_TITULO_RECEBER").SetAsFloat(chave);
    campo("NUMERO_TITULO").SetAsString(QString::number(qint64(std::llround(chave))));
    for (const char* c : {"CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_EMPRESA_ORIGEM"})
        campo(c).SetValue(trabalho("CODIGO_EMPRESA"));
    campo("ORIGEM").SetAsString(u"D"_s);
    for (const char* c :
         {"CODIGO_INDICE", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA"})
        campo(c).SetValue(trabalho(c));
    campo("DATA_EMISSAO").SetValue(trabalho("DATA"));
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS"})
        campo(c).SetAsFloat(0);
    campo("NUMERO_TITULO_BANCO").SetAsString(u"."_s);
    auto e = NovaConsulta(
        {u"SELECT /*PRG# 8003*/ descricao FROM nimbo_fin.especie_titulo WHERE codigo_especie = 'NPR'"_s});
    e->Open();
    if (!e->IsEmpty()) {
        campo("CODIGO_ESPECIE").SetAsString(u"NPR"_s);
        campo("DESCRICAO_ESPECIE_TITULO").SetAsString(e->Fields(0).AsString());
    }
    campo("VALOR").SetAsFloat(valor_novo_titulo > 0 ? valor_novo_titulo : 0);
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoBeforePost(db::TDataSet& DataSet)
{
    auto campo = [&](const char* nome) -> db::TField& {
        return DataSet.FieldByName(QString::fromLatin1(nome));
    };
    campo("SEQUENCIAL_ESPECIE_TITULO")
        .SetValue(BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"SEQUENCIAL_ESPECIE_TITULO"_s,
                             u"CODIGO_ESPECIE"_s, {}, campo("CODIGO_ESPECIE").AsString()));
    const int unificado = detalhe_->plano_contas_unificado;
    const db::TField& empenho = campo("CODIGO_EMPENHO");
    auto g = NovaConsulta(
        {u"select /*PRG# 8003*/ e.codigo_empenho from NIMBO_GER.empenho e, NIMBO_GER.grupo_empenho g"_s,
         u" where e.codigo_empenho = :empenho"_s, u"   and g.codigo_grupo_empenho = e.codigo_grupo_empenho"_s,
         u"   and g.tipo in ('R','I')"_s});
    g->ParamByName(u"empenho"_s).SetAsFloat(empenho.IsNull() ? 0 : empenho.AsFloat());
    g->Open();
    if (g->IsEmpty()) {
        MessageDlg(
            unificado != 0
                ? u"A conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"_s
                : u"O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"_s,
            mtError, {mbOK});
        Abort();
    }
    if (unificado == 1 && !empenho.IsNull()) {
        auto c = NovaConsulta(
            {u"select /*PRG# 8003*/ 1 from NIMBO_GER.EMPENHO E, NIMBO_FIS.CONTA_CONTABIL C"_s,
             u" where E.CODIGO_EMPENHO = :empenho and E.ATIVO = 1 and E.TIPO_EMPENHO_FINANCEIRO = 1"_s,
             u"   and C.CONTA = E.CODIGO_EMPENHO"_s,
             u"   and (C.CODIGO_EMPRESA = :empresa or C.CODIGO_EMPRESA in (select f.codigo_empresa from nimbo_fis.filial f where f.codigo_empresa_filial = :empresa))"_s,
             u"   and NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0"_s});
        c->ParamByName(u"empenho"_s).SetAsFloat(empenho.AsFloat());
        c->ParamByName(u"empresa"_s).SetValue(campo("CODIGO_EMPRESA").Value());
        c->Open();
        if (c->IsEmpty()) {
            MessageDlg(
                u"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                u"É necessário configurá-la no cadastro de Plano de Contas! "_s,
                mtError, {mbOK});
            Abort();
        }
    }
    if (campo("DATA_VENCIMENTO").IsNull()) {
        MessageDlg(u"Informe o vencimento do título !"_s, mtError, {mbOK});
        Abort();
    }
}

void TF_Recebimento_Titulo_Conversao::b_exclui_origemClick(QObject*)
{
    db::TQuery& w = tela_.ConsultaTrabalho();
    if (w.IsEmpty()) Abort();
    if (MessageDlg(u"Deseja excluir registro?"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    GravaEmTransacao([&w] {
        w.Delete();
        w.ApplyUpdates();
    });
    w.CommitUpdates();
    ReabreTotal();
}

void TF_Recebimento_Titulo_Conversao::SpeedButton1Click(QObject*)
{
    valor_novo_titulo = double(TotalOrigem() - TotalDestino()) / 100;
    detalhe_->NovoRegistro(*Q_Titulo_Destino);
    AtualizaTotalTitulo();
}

void TF_Recebimento_Titulo_Conversao::SpeedButton2Click(QObject*)
{
    if (Q_Titulo_Destino->IsEmpty()) return;
    detalhe_->AlteraRegistro(*Q_Titulo_Destino);
    AtualizaTotalTitulo();
}

void TF_Recebimento_Titulo_Conversao::SpeedButton3Click(QObject*)
{
    if (Q_Titulo_Destino->IsEmpty()) return;
    detalhe_->ExcluiRegistro(*Q_Titulo_Destino);
    AtualizaTotalTitulo();
}

void TF_Recebimento_Titulo_Conversao::B_ImprimeClick(QObject*)
{
    if (Q_Titulo_Destino->IsEmpty()) return;
    LimpaClausulaIn(0);
    GravaClausulaIn(0, Q_Titulo_Destino->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
    ImprimeNotasPromissorias();
}

void TF_Recebimento_Titulo_Conversao::Grava()
{
    db::TQuery& w = tela_.ConsultaTrabalho();
    db::TQuery& d = *Q_Titulo_Destino;
    tela_.ConfereTitulosAbertos();
    const double conversao = ProximaSequencia(u"nimbo_fin.sq_conversao_titulo_receber"_s);
    auto c = NovaConsulta(
        {u"insert /*PRG# 8003*/ into nimbo_fin.conversao_titulo_receber"_s,
         u"  (sequencial_conversao, data, codigo_cliente, codigo_tipo_baixa)"_s,
         u"values (:sequencial_conversao, trunc(:data), :codigo_cliente, :codigo_tipo_baixa)"_s});
    c->ParamByName(u"sequencial_conversao"_s).SetAsFloat(conversao);
    c->ParamByName(u"data"_s).SetAsDateTime(w.FieldByName(u"DATA"_s).AsDateTime());
    c->ParamByName(u"codigo_cliente"_s).SetValue(w.FieldByName(u"CODIGO_CLIENTE"_s).Value());
    c->ParamByName(u"codigo_tipo_baixa"_s).SetAsFloat(tela_.TipoBaixa());
    c->ExecSQL();
    auto item = [&](const char* coluna, double titulo) {
        auto i = NovaConsulta(
            {u"insert /*PRG# 8003*/ into nimbo_fin.item_conversao_receber"_s,
             u"  (sequencial_item_conversao, sequencial_conversao, "_s + QString::fromLatin1(coluna) + u")"_s,
             u"values (nimbo_fin.sq_item_conversao_receber.nextval, :conversao, :titulo)"_s});
        i->ParamByName(u"conversao"_s).SetAsFloat(conversao);
        i->ParamByName(u"titulo"_s).SetAsFloat(titulo);
        i->ExecSQL();
    };
    w.CommitUpdates();
    for (w.First(); !w.IsEmpty() && !w.Eof(); w.Next())
        item("sequencial_titulo_origem", w.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
    d.CommitUpdates();
    for (d.First(); !d.IsEmpty() && !d.Eof(); d.Next())
        item("sequencial_titulo_destino", d.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat());
}

void TF_Recebimento_Titulo_Conversao::B_OKClick(QObject* Sender)
{
    if (Q_Titulo_Destino->IsEmpty() && tela_.ConsultaTrabalho().IsEmpty()) {
        MessageDlg(u"Dados inválidos ! Processo Cancelado."_s, mtError, {mbOK});
        return;
    }
    if (TotalOrigem() != TotalDestino()) {
        MessageDlg(u"Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\r"
                   u"Processamento Cancelado."_s,
                   mtWarning, {mbOK});
        return;
    }
    GravaEmTransacao([this] { Grava(); });
    gravou_ = true;
    tela_.Executa();
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

void TF_Recebimento_Titulo_Conversao::B_CancelaClick(QObject* Sender)
{
    SetModalResult(mrCancel);
    TFilter::B_CancelaClick(Sender);
}

void TF_Recebimento_Titulo_Conversao::FormClose(QObject*, TCloseAction&)
{
    DesfazTransacao();
    if (gravou_) return;
    tela_.ConsultaTrabalho().CancelUpdates();
    // the titles stored here leave with the conversion that was not made
    DescartaRegistros(*Q_Titulo_Destino);
}
