#include "src/trips/U_FechamentoViagem.h"

#include "platform/db/Clock.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "src/trips/U_FechamentoViagemImprimir.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_FechamentoViagem* F_FechamentoViagem = nullptr;

namespace {

const QString kCampoFechamento = QStringLiteral("DATA_FECHAMENTO_FRETE");
const QString kFormatoValor = QStringLiteral("##,###,##0.00");

// Three hours: the most the server's clock and the workstation's may differ by.
constexpr qint64 kDiferencaMaximaMs = 3 * 60 * 60 * 1000;

bool pendente(db::TDataSet& q)
{
    return q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).IsNull() &&
           q.FieldByName(kCampoFechamento).IsNull();
}

} // namespace

TF_FechamentoViagem::TF_FechamentoViagem(TComponent* owner) : TF_Consult_Form5(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_FechamentoViagem::FormCreate)
        .OnShow(&TF_FechamentoViagem::FormShow)
        .OnDestroy(&TF_FechamentoViagem::FormDestroy);
}

TF_FechamentoViagem::~TF_FechamentoViagem() = default;

void TF_FechamentoViagem::build()
{
    setObjectName(QStringLiteral("F_FechamentoViagem"));
    SetCaption(QStringLiteral("Fechamento de Viagem"));
    resize(960, 600);

    // the buttons keep their component names; their captions say what they do
    B_Localiza->SetCaption(QStringLiteral("&Novo"));
    B_Localiza->SetHint(QStringLiteral("Incluir uma viagem"));
    b_detalhe->SetHint(QStringLiteral("Exibir os detalhes da viagem selecionada"));
    b_imprime->SetHint(QStringLiteral("Imprimir o relatório de acerto da viagem"));
    ui::Add(ToolBar1, {
                          UI_MAKE(b_Exclui, u"&Exclui"_s)
                              .Hint(u"Excluir a viagem pendente selecionada"_s)
                              .OnClick(&TF_FechamentoViagem::b_ExcluiClick),
                          UI_MAKE(b_Novo, u"&Localiza"_s)
                              .Hint(u"Localizar as viagens do filtro"_s)
                              .OnClick(&TF_FechamentoViagem::b_NovoClick),
                      });

    buildConsultas();
    buildRelatorio();

    ui::Lay(
        ClientArea,
        ui::Column(
            {0, 0, 0, 0}, 0,
            {
                UI_MAKE(Panel1).Height(44).Holds(ui::Row(
                    {10, 6, 10, 6}, 6,
                    {
                        UI_MAKE(Label1, u"E&mpresa"_s),
                        UI_MAKE(DBLookupComboBox2)
                            .MinWidth(330)
                            .Set([this](TDBLookupComboBox& c) {
                                c.SetListSource(DS_Empresa);
                                c.KeyField = u"CODIGO_EMPRESA"_s;
                                c.ListField = u"RAZAO_SOCIAL"_s;
                            })
                            .LabelledBy(Label1)
                            .OnCloseUp(&TF_FechamentoViagem::b_NovoClick),
                        ui::Gap(14),
                        UI_MAKE(Label2, u"Data &Acerto"_s),
                        UI_MAKE(AdrockDateTimeEdit1).Width(110).LabelledBy(Label2),
                        UI_MAKE(Label3, u"a"_s),
                        UI_MAKE(AdrockDateTimeEdit2).Width(110).OnExit(&TF_FechamentoViagem::b_NovoClick),
                        ui::Gap(14),
                        UI_MAKE(CheckBox1, u"&Pendentes"_s).Set([](TCheckBox& c) { c.SetChecked(true); }),
                        UI_MAKE(CheckBox3, u"&Fechados"_s).Set([](TCheckBox& c) { c.SetFontColor(clRed); }),
                        ui::Stretch(),
                    })),
                UI_MAKE(cxGrid1).Stretch(1).Owns(
                    {UI_MAKE(cxGrid1DBTableView1).Set([this](TcxGridDBTableView& v) { colunasDaGrade(v); })}),
            }));

    // the filters in the order they are read, then the grid, which Ctrl+Tab leaves
    QWidget* ordem[] = {DBLookupComboBox2, AdrockDateTimeEdit1, AdrockDateTimeEdit2,
                        CheckBox1,         CheckBox3,           cxGrid1DBTableView1};
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    // set after the design state above, so that building runs no search
    B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
    b_detalhe->OnClick = [this](QObject* s) { b_detalheClick(s); };
    b_imprime->OnClick = [this](QObject* s) { b_imprimeClick(s); };
    CheckBox1->OnClick = [this](QObject* s) { b_NovoClick(s); };
    CheckBox3->OnClick = [this](QObject* s) { b_NovoClick(s); };
    DBLookupComboBox2->OnSelect = [this](QObject* s) { DBLookupComboBox2Select(s); };
    cxGrid1DBTableView1->OnDrawColumnCell = [this](TDBGrid& g, int row, TColumn& c, int state,
                                                   TCellStyle& st) {
        cxGrid1DBTableView1CustomDrawCell(g, row, c, state, st);
    };
    cxGrid1DBTableView1->OnDblClick = [this](QObject* s) { b_detalheClick(s); };
    cxGrid1DBTableView1->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
        cxGrid1DBTableView1KeyDown(s, k, m);
    };
}

void TF_FechamentoViagem::buildConsultas()
{
    Q_Empresa = new db::TQuery(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SetSQL({
        QStringLiteral("SELECT /*PRG# 8241*/ CODIGO_EMPRESA,"),
        QStringLiteral("       TO_CHAR(CODIGO_EMPRESA, '09') || ' - ' || RAZAO_SOCIAL RAZAO_SOCIAL"),
        QStringLiteral("  FROM NIMBO_FIS.EMPRESA"),
        QStringLiteral(" WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"),
        QStringLiteral(" ORDER BY 2"),
    });
    DS_Empresa = new db::TDataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->SetDataSet(Q_Empresa);

    Q_ViagemTransportadora = new db::TQuery(this);
    Q_ViagemTransportadora->setObjectName(QStringLiteral("Q_ViagemTransportadora"));
    Q_ViagemTransportadora->SetSQL({
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT /*PRG# 8241*/ V.CODIGO_EMPRESA, TO_NUMBER(NULL) SEQUENCIAL_ROMANEIO, "
                       "V.ID_VIAGEM_TRANSPORTADORA, V.DATA,"),
        QStringLiteral(
            "       V.SEQUENCIAL_TRANSPORTADORA, V.CODIGO_VEICULO, V.PLACA_VEICULO, V.CODIGO_MOTORISTA, "
            "V.KM_INICIAL, V.KM_FINAL,"),
        QStringLiteral("       V.DATA_SAIDA, V.HORA_SAIDA, V.DATA_RETORNO, V.HORA_RETORNO, "
                       "V.KM_FINAL - V.KM_INICIAL KM_RODADOS,"),
        QStringLiteral(
            "       V.VALOR_FRETE, V.DATA_FECHAMENTO_FRETE, V.ID_CATEGORIA_VIAGEM, C.CODIGO COD_CATEGORIA, "
            "C.DESCRICAO CATEGORIA,"),
        QStringLiteral(
            "       T.RAZAO_SOCIAL, SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(V.CODIGO_VEICULO), 1, 100) "
            "VEICULO_DESCRICAO,"),
        QStringLiteral(
            "       F.NOME MOTORISTA_NOME, 0 ENTREGAS, V.NUMERO_VALE, V.OBSERVACOES, V.CODIGO_EMPRESA_LOCAL"),
        QStringLiteral(
            "  FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V, NIMBO_VEN.TRANSPORTADORA T, NIMBO_RH.FUNCIONARIO F,"),
        QStringLiteral("       NIMBO_FRO.CATEGORIA_VIAGEM C"),
        QStringLiteral(" WHERE T.SEQUENCIAL_TRANSPORTADORA = V.SEQUENCIAL_TRANSPORTADORA"),
        QStringLiteral("   AND F.CODIGO_FUNCIONARIO(+) = V.CODIGO_MOTORISTA"),
        QStringLiteral("   AND C.ID_CATEGORIA_VIAGEM(+) = V.ID_CATEGORIA_VIAGEM"),
        QStringLiteral("   AND V.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"),
        QStringLiteral("   AND V.CODIGO_EMPRESA = :EMPRESA"),
        QStringLiteral("   AND (:SITUACAO = 'A'"),
        QStringLiteral("        OR (:SITUACAO = 'P' AND V.DATA_FECHAMENTO_FRETE IS NULL)"),
        QStringLiteral("        OR (:SITUACAO = 'F' AND V.DATA_FECHAMENTO_FRETE IS NOT NULL))"),
        QStringLiteral(")"),
    });
    Q_ViagemTransportadora->ParamByName(QStringLiteral("DATA_INICIAL")).SetDataType(db::ftDate);
    Q_ViagemTransportadora->ParamByName(QStringLiteral("DATA_FINAL")).SetDataType(db::ftDate);
    Q_ViagemTransportadora->ParamByName(QStringLiteral("EMPRESA")).SetDataType(db::ftFloat);
    Q_ViagemTransportadora->ParamByName(QStringLiteral("SITUACAO")).SetDataType(db::ftString);

    const QString colunas = QStringLiteral(
        "CODIGO_EMPRESA, ID_VIAGEM_TRANSPORTADORA, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, "
        "PLACA_VEICULO, "
        "CODIGO_MOTORISTA, KM_INICIAL, KM_FINAL, DATA_SAIDA, HORA_SAIDA, DATA_RETORNO, HORA_RETORNO, ");
    Upd_ViagemTransportadora = std::make_unique<db::TUpdateSQL>();
    Upd_ViagemTransportadora->InsertSQL = {
        QStringLiteral("INSERT /*PRG# 8241*/ INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA"),
        QStringLiteral("  (") + colunas +
            QStringLiteral("DATA_FECHAMENTO_FRETE, ID_CATEGORIA_VIAGEM, NUMERO_VALE, OBSERVACOES, "
                           "CODIGO_EMPRESA_LOCAL)"),
        QStringLiteral("VALUES"),
        QStringLiteral("  (:CODIGO_EMPRESA, :ID_VIAGEM_TRANSPORTADORA, :DATA, :SEQUENCIAL_TRANSPORTADORA, "
                       ":CODIGO_VEICULO, :PLACA_VEICULO,"),
        QStringLiteral(
            "   :CODIGO_MOTORISTA, :KM_INICIAL, :KM_FINAL, :DATA_SAIDA, :HORA_SAIDA, :DATA_RETORNO, "
            ":HORA_RETORNO,"),
        QStringLiteral("   :DATA_FECHAMENTO_FRETE, :ID_CATEGORIA_VIAGEM, :NUMERO_VALE, :OBSERVACOES, "
                       ":CODIGO_EMPRESA_LOCAL)"),
    };
    // the closing date is the trip package's: never written from here
    Upd_ViagemTransportadora->ModifySQL = {
        QStringLiteral("UPDATE /*PRG# 8241*/ NIMBO_VEN.VIAGEM_TRANSPORTADORA"),
        QStringLiteral(
            "   SET CODIGO_EMPRESA = :CODIGO_EMPRESA, ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA, "
            "DATA = :DATA,"),
        QStringLiteral("       SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO = "
                       ":CODIGO_VEICULO,"),
        QStringLiteral("       PLACA_VEICULO = :PLACA_VEICULO, CODIGO_MOTORISTA = :CODIGO_MOTORISTA, "
                       "KM_INICIAL = :KM_INICIAL,"),
        QStringLiteral("       KM_FINAL = :KM_FINAL, DATA_SAIDA = :DATA_SAIDA, HORA_SAIDA = :HORA_SAIDA, "
                       "DATA_RETORNO = :DATA_RETORNO,"),
        QStringLiteral("       HORA_RETORNO = :HORA_RETORNO, ID_CATEGORIA_VIAGEM = :ID_CATEGORIA_VIAGEM, "
                       "NUMERO_VALE = :NUMERO_VALE,"),
        QStringLiteral("       OBSERVACOES = :OBSERVACOES, CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL, "
                       "VALOR_FRETE = :VALOR_FRETE"),
        QStringLiteral(" WHERE ID_VIAGEM_TRANSPORTADORA = :OLD_ID_VIAGEM_TRANSPORTADORA"),
    };
    Upd_ViagemTransportadora->DeleteSQL = {
        QStringLiteral("DELETE /*PRG# 8241*/ FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA"),
        QStringLiteral(" WHERE ID_VIAGEM_TRANSPORTADORA = :OLD_ID_VIAGEM_TRANSPORTADORA"),
    };
    Q_ViagemTransportadora->CachedUpdates = true;
    Q_ViagemTransportadora->UpdateObject = Upd_ViagemTransportadora.get();
    Q_ViagemTransportadora->AfterInsert = [this](db::TDataSet& d) { Q_ViagemTransportadoraAfterInsert(d); };
    Q_ViagemTransportadora->BeforePost = [this](db::TDataSet& d) { Q_ViagemTransportadoraBeforePost(d); };
    Q_ViagemTransportadora->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(QStringLiteral("VALOR_FRETE")).SetDisplayFormat(kFormatoValor);
        for (const char* campo : {"DATA", "DATA_SAIDA", "DATA_RETORNO", "DATA_FECHAMENTO_FRETE"})
            d.FieldByName(QString::fromLatin1(campo)).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };

    DS_ViagemTransportadora = new db::TDataSource(this);
    DS_ViagemTransportadora->setObjectName(QStringLiteral("DS_ViagemTransportadora"));
    DS_ViagemTransportadora->SetDataSet(Q_ViagemTransportadora);
    DS_ViagemTransportadora->OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f) cxGrid1DBTableView1FocusedRecordChanged();
    };
    DS_ViagemTransportadora->OnStateChange = [this](db::TDataSource&) {
        cxGrid1DBTableView1FocusedRecordChanged();
    };
}

void TF_FechamentoViagem::colunasDaGrade(TcxGridDBTableView& v)
{
    v.SetDataSource(DS_ViagemTransportadora);
    v.OptionsData.Editing = false;
    v.OptionsData.Inserting = false;
    v.OptionsData.Deleting = false;
    v.OptionsSelection.CellSelect = false;
    struct Coluna
    {
        const char* campo;
        const char* titulo;
        int largura;
        TAlignment alinhamento;
    };
    const Coluna colunas[] = {
        {"ID_VIAGEM_TRANSPORTADORA", "Nº Viagem", 80, taRightJustify},
        {"DATA", "Data Acerto", 95, taCenter},
        {"DATA_SAIDA", "Data Saída", 95, taCenter},
        {"DATA_RETORNO", "Data Chegada", 100, taCenter},
        {"MOTORISTA_NOME", "Motorista", 320, taLeftJustify},
        {"PLACA_VEICULO", "Placa", 90, taCenter},
        {"VALOR_FRETE", "Valor Total Frete", 130, taRightJustify},
        {"DATA_FECHAMENTO_FRETE", "Data Fechamento", 100, taCenter},
    };
    for (const Coluna& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        TcxGridDBColumn& col = v.CreateColumn(QStringLiteral("cxGrid1DBTableView1") + campo, campo,
                                              QString::fromUtf8(c.titulo), c.largura);
        col.ReadOnly = true;
        col.Alignment = c.alinhamento;
        col.AlignmentSet = true;
        col.HeaderAlignmentHorz = c.alinhamento;
        if (campo == kCampoFechamento) col.Visible = false;
    }
    v.LayoutChanged();
}

void TF_FechamentoViagem::FormCreate(QObject* Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    detalheAnterior_ = F_FechamentoViagemDetalhe;
    imprimirAnterior_ = F_FechamentoViagemImprimir;
    F_FechamentoViagemDetalhe = Create<TF_FechamentoViagemDetalhe>(
        this, TFechamentoViagemLista{Q_ViagemTransportadora, DS_ViagemTransportadora});
    F_FechamentoViagemDetalhe->DBEdit8->SetDataSource(DS_ViagemTransportadora);
    F_FechamentoViagemImprimir = Create<TF_FechamentoViagemImprimir>(this);
}

void TF_FechamentoViagem::FormDestroy(QObject* Sender)
{
    FreeAndNil(F_FechamentoViagemDetalhe);
    FreeAndNil(F_FechamentoViagemImprimir);
    F_FechamentoViagemDetalhe = detalheAnterior_;
    F_FechamentoViagemImprimir = imprimirAnterior_;
    TF_Consult_Form5::FormDestroy(Sender);
}

void TF_FechamentoViagem::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    Q_Empresa->Close();
    Q_Empresa->Open();
    DBLookupComboBox2->SetKeyValue(EmpresaAtual());
    const QDate hoje = db::Now().date();
    AdrockDateTimeEdit1->SetDate(hoje);
    AdrockDateTimeEdit2->SetDate(hoje);
    b_NovoClick(Sender);
}

QVariant TF_FechamentoViagem::EmpresaEscolhida() const
{
    if (!Q_Empresa->Active() || Q_Empresa->IsEmpty()) return QVariant();
    return Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
}

void TF_FechamentoViagem::DBLookupComboBox2Select(QObject* Sender)
{
    // a company chosen with the keys, the list closed: the rows shown are always the company's
    if (!DBLookupComboBox2->view()->isVisible()) b_NovoClick(Sender);
}

void TF_FechamentoViagem::cxGrid1DBTableView1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    // Enter on a row opens it, as a double click does
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && Shift == Qt::NoModifier) {
        Key = 0;
        if (b_detalhe->isEnabled()) b_detalheClick(b_detalhe);
        return;
    }
    // Tab moves between the grid's columns; Ctrl+Tab leaves the grid for the next control and
    // Ctrl+Shift+Tab for the one before, as data grids do
    const bool adiante = Key == Qt::Key_Tab && Shift == Qt::ControlModifier;
    const bool atras =
        (Key == Qt::Key_Backtab || Key == Qt::Key_Tab) && Shift == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!adiante && !atras) return;
    Key = 0;
    QWidget* w = cxGrid1DBTableView1;
    do {
        w = adiante ? w->nextInFocusChain() : w->previousInFocusChain();
        auto* c = dynamic_cast<TControl*>(w);
        if (c && w->isAncestorOf(cxGrid1DBTableView1)) continue;
        if (c && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && c->CanFocus()) {
            c->SetFocus();
            return;
        }
    } while (w && w != cxGrid1DBTableView1);
}

void TF_FechamentoViagem::b_NovoClick(QObject*)
{
    // a date that is no date is refused as leaving its box refuses it, whatever ran the search
    for (TAdrockDateTimeEdit* e : {AdrockDateTimeEdit1, AdrockDateTimeEdit2})
        if (!e->ValidDate()) {
            // leaving the other box runs the search again: that one only refuses
            if (!validandoData_ && e->CanFocus() && !e->Focused()) {
                validandoData_ = true;
                struct Fim
                {
                    bool& b;
                    ~Fim() { b = false; }
                } fim{validandoData_};
                e->SetFocus();
            }
            e->ValidateEdit();
        }
    db::TQuery& q = *Q_ViagemTransportadora;
    q.Close();
    q.ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaEscolhida());
    q.ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDate(AdrockDateTimeEdit1->Date());
    q.ParamByName(QStringLiteral("DATA_FINAL")).SetAsDate(AdrockDateTimeEdit2->Date());
    // neither box: the state of the search before holds
    if (CheckBox1->Checked() && CheckBox3->Checked())
        q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("A"));
    else if (CheckBox1->Checked())
        q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("P"));
    else if (CheckBox3->Checked())
        q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("F"));
    q.Open();
    b_detalhe->SetEnabled(!q.IsEmpty());
    cxGrid1DBTableView1FocusedRecordChanged();
}

void TF_FechamentoViagem::cxGrid1DBTableView1CustomDrawCell(TDBGrid& Sender, int Row, TColumn&, int,
                                                            TCellStyle& Style)
{
    if (Sender.CurrentRow(Row)) {
        Style.Background = QColor(10, 36, 106);
        Style.FontColor = clWhite;
    } else if (!Sender.RowText(Row, kCampoFechamento).isEmpty()) {
        Style.FontColor = clRed;
    } else {
        Style.FontColor = clBlack;
    }
}

void TF_FechamentoViagem::cxGrid1DBTableView1FocusedRecordChanged()
{
    // a trip on a load list or closed stays; with no row there is nothing to delete
    db::TQuery& q = *Q_ViagemTransportadora;
    b_Exclui->SetEnabled(q.Active() && !q.IsEmpty() && q.State() == db::dsBrowse && pendente(q));
}

void TF_FechamentoViagem::B_LocalizaClick(QObject* Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    HabilitaControles(F_FechamentoViagemDetalhe, true);
    F_FechamentoViagemDetalhe->p_fechado = false;
    F_FechamentoViagemDetalhe->NovoRegistro(*Q_ViagemTransportadora);
}

void TF_FechamentoViagem::Q_ViagemTransportadoraAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"))
        .SetAsFloat(ProximaSequencia(QStringLiteral("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA")));
    const QVariant empresa = EmpresaEscolhida();
    DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
    DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).SetValue(EmpresaAtual());

    // the carrier of the company itself, when it is a transport company
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        QStringLiteral("SELECT /*PRG# 8241*/ E.CODIGO_EMPRESA, T.SEQUENCIAL_TRANSPORTADORA"),
        QStringLiteral("  FROM NIMBO_FIS.EMPRESA E, NIMBO_VEN.TRANSPORTADORA T"),
        QStringLiteral(" WHERE E.RAMO_ATIVIDADE = 'TRAN'"),
        QStringLiteral("   AND E.CGC = T.CGC"),
        QStringLiteral("   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    });
    db::TParam& p = q->ParamByName(QStringLiteral("CODIGO_EMPRESA"));
    p.SetDataType(db::ftFloat);
    p.SetValue(empresa);
    q->Open();
    if (!q->IsEmpty())
        DataSet.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"))
            .SetValue(q->FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).Value());
}

void TF_FechamentoViagem::Q_ViagemTransportadoraBeforePost(db::TDataSet& DataSet)
{
    db::TField& categoria = DataSet.FieldByName(QStringLiteral("COD_CATEGORIA"));
    if (categoria.IsNull()) return;
    // a category the company keeps for its own deliveries is no trip category
    std::unique_ptr<db::TQuery> q = NovaConsulta({
        QStringLiteral("SELECT /*PRG# 8241*/ C.ID_CATEGORIA_VIAGEM"),
        QStringLiteral("  FROM NIMBO_FRO.CATEGORIA_VIAGEM C"),
        QStringLiteral(" WHERE C.CODIGO = :CODIGO"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM NIMBO_VEN.PARAMETROS P"),
        QStringLiteral("                    WHERE P.CODIGO_EMPRESA = :EMPRESA"),
        QStringLiteral("                      AND P.ID_CATEGORIA_VIAGEM = C.ID_CATEGORIA_VIAGEM)"),
    });
    q->ParamByName(QStringLiteral("CODIGO")).SetDataType(db::ftFloat);
    q->ParamByName(QStringLiteral("CODIGO")).SetValue(categoria.Value());
    q->ParamByName(QStringLiteral("EMPRESA")).SetDataType(db::ftFloat);
    q->ParamByName(QStringLiteral("EMPRESA"))
        .SetValue(DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(
            QStringLiteral("Categoria de Viagem Inválida ou Está configurada no Cadastro de Parâmetros de "
                           "Vendas !"),
            mtError, {mbOK});
        if (F_FechamentoViagemDetalhe && F_FechamentoViagemDetalhe->DBEdit8->CanFocus())
            F_FechamentoViagemDetalhe->DBEdit8->SetFocus();
        Abort();
    }
    DataSet.FieldByName(QStringLiteral("ID_CATEGORIA_VIAGEM"))
        .SetValue(q->FieldByName(QStringLiteral("ID_CATEGORIA_VIAGEM")).Value());
}

void TF_FechamentoViagem::b_detalheClick(QObject*)
{
    db::TQuery& q = *Q_ViagemTransportadora;
    if (!q.Active() || q.IsEmpty()) return;
    TF_FechamentoViagemDetalhe& d = *F_FechamentoViagemDetalhe;
    if (q.FieldByName(kCampoFechamento).IsNull()) {
        d.p_fechado = false;
        HabilitaControles(&d, true);
        d.MainTable = &q;
        q.Edit();
        d.ShowModal();
        // the detail may have closed the trip, which then stays
        cxGrid1DBTableView1FocusedRecordChanged();
        return;
    }
    d.p_fechado = true;
    ReabreConsulta(*d.Q_VerificaLancamento,
                   {{QStringLiteral("ID_VIAGEM_TRANSPORTADORA"),
                     q.FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).Value()}});
    d.Q_Item_Lancamento_Despesa->Close();
    d.Q_Item_Lancamento_Despesa->Open();
    HabilitaControles(&d, false);
    d.B_Sair->SetEnabled(true);
    d.b_FecharFrete->SetEnabled(true);
    d.b_FecharFrete->SetCaption(QStringLiteral("&Desfaz Fechamento"));
    d.p_fechou = true;
    d.MainTable = &q;
    d.ShowModal();
    cxGrid1DBTableView1FocusedRecordChanged();
}

void TF_FechamentoViagem::b_ExcluiClick(QObject*)
{
    db::TQuery& q = *Q_ViagemTransportadora;
    const QVariant viagem = q.FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).Value();
    try {
        F_FechamentoViagemDetalhe->ExcluiRegistro(q, true);
    } catch (...) {
        // the trip the server refused to delete stays the current one
        if (q.Active()) q.Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), viagem);
        throw;
    }
}

void TF_FechamentoViagem::b_imprimeClick(QObject*)
{
    F_FechamentoViagemImprimir->ShowModal();
}

void ExecutaFechamentoViagem(bool Modal)
{
    if (!Modal) {
        // a list shown without the modal flag stays until the library is unloaded
        if (!F_FechamentoViagem) Application->CreateForm(F_FechamentoViagem);
        F_FechamentoViagem->Show();
        return;
    }
    // a list shown modeless before stays, and is the list again once this one is freed
    TF_FechamentoViagem* modeless = F_FechamentoViagem;
    F_FechamentoViagem = nullptr;
    struct Libera
    {
        TF_FechamentoViagem* modeless;
        ~Libera()
        {
            FreeAndNil(F_FechamentoViagem);
            F_FechamentoViagem = modeless;
        }
    } libera{modeless};
    Application->CreateForm(F_FechamentoViagem);
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = db::Now();
    if (local.msecsTo(servidor) > kDiferencaMaximaMs || servidor.msecsTo(local) > kDiferencaMaximaMs) {
        MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."), mtWarning,
                   {mbOK});
        return;
    }
    F_FechamentoViagem->ShowModal();
}
