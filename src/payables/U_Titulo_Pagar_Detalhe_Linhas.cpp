// The payable detail's payment lines (how the bank pays the payable), the cancelled electronic
// payments of those lines, the favoured party of the payable, and the currency amounts of a new
// payable when its value is left.

#include "platform/db/Format.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "src/data/Consulta.h"
#include "src/data/Documentos.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesTexto.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QHeaderView>
#include <QShortcut>

#include <algorithm>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every column a payment line writes, in the order its statements name them; the key is first.
const QStringList kColunasLinha = {
    u"ID_TITULO_PAGAR_MODALIDADE"_s,
    u"SEQUENCIAL_TITULO_PAGAR"_s,
    u"VALOR"_s,
    u"MODALIDADE_PAGAMENTO"_s,
    u"RAZAO_SOCIAL_FAVORECIDO"_s,
    u"TIPO_PESSOA_FAVORECIDO"_s,
    u"CNPJ_CPF_FAVORECIDO"_s,
    u"CODIGO_BANCO_FORNECEDOR"_s,
    u"CODIGO_AGENCIA_FORNECEDOR"_s,
    u"DIGITO_AGENCIA_FORNECEDOR"_s,
    u"CONTA_CORRENTE_FORNECEDOR"_s,
    u"DIGITO_CONTA_FORNECEDOR"_s,
    u"TIPO_DOCUMENTO"_s,
    u"CAMPO_LIVRE"_s,
    u"FINALIDADE_DOC"_s,
    u"TIPO_CONTA"_s,
    u"INSTRUCAO"_s,
    u"CARTEIRA"_s,
    u"VALOR_DOCUMENTO"_s,
    u"FATOR_VENCIMENTO"_s,
    u"CODIGO_BANCO"_s,
    u"CODIGO_EMPRESA_LOCAL"_s,
    u"DIGITO_CODIGO_BARRA"_s,
    u"NOSSO_NUMERO"_s,
    u"HORA_CONSULTA_SALDO"_s,
    u"CODIGO_BANCO_MODALIDADE"_s,
    u"CODIGO_COMPENSACAO"_s,
    u"ID_PARAMETRO_PAGAMENTO_INSS"_s,
    u"DESCRICAO_MODALIDADE"_s,
    u"TIPO_CONTRIBUINTE"_s,
    u"ID_CONTRIBUINTE"_s,
    u"NOME_CONTRIBUINTE"_s,
    u"CODIGO_RECEITA_TRIBUTO"_s,
    u"NUMERO_REFERENCIA_TRIBUTO"_s,
    u"CODIGO_DIVIDA_ATIVA"_s,
    u"INSCRICAO_ESTADUAL"_s,
    u"NUMERO_PARCELA_NOTIFICACAO"_s,
    u"EXERCICIO"_s,
    u"RENAVAM"_s,
    u"UNIDADE_FEDERATIVA"_s,
    u"CODIGO_MUNICIPIO"_s,
    u"PLACA"_s,
    u"VALOR_RECEITA_BRUTA_ACUMULADA"_s,
    u"PAGAMENTO_FGTS"_s,
    u"ID_FGTS"_s,
    u"NUMERO_LACRE_CONECT_SOCIAL"_s,
    u"DIGITO_LACRE_CONECT_SOCIAL"_s,
    u"CODIGO_FILIAL"_s,
    u"LINHA_DIGITAVEL_BOLETO"_s,
    u"VALOR_HONORARIO"_s,
    u"CODIGO_INDICE"_s,
    u"CODIGO_BARRA_BOLETO"_s,
    u"VALOR_OUTRAS_ENTIDADES"_s,
    u"ID_TIPO_CODBAR"_s,
    u"NOVO_RENAVAM"_s,
    u"CODIGO_RASTREAMENTO"_s,
    u"RECONHECIMENTO_DIVIDA"_s,
    u"CODIGO_MOTIVO_ALEGACAO"_s,
    u"MOEDA"_s,
    u"DATA_VENCIMENTO_BOLETO"_s,
    u"DATA_PAGAMENTO_BOLETO"_s,
    u"RAZAO_SOCIAL_PAGADOR"_s,
    u"TIPO_PESSOA_PAGADOR"_s,
    u"CNPJ_CPF_PAGADOR"_s,
    u"RAZAO_SOCIAL_SACADOR"_s,
    u"TIPO_PESSOA_SACADOR"_s,
    u"CNPJ_CPF_SACADOR"_s,
    u"TIPO_CHAVE"_s,
    u"CHAVE_PIX"_s,
    u"PIX_QRCODE"_s,
    u"INDICATIVO_FORMA_PAGAMENTO"_s,
    u"COMP_TIPO_SERVICO"_s,
    u"FINALIDADE_TED"_s,
};

// Builds the INSERT from kColunasLinha, so the column list and the parameter list can't drift
// apart. VALOR, for instance, comes out as a column and as the parameter :VALOR in the same
// position.
QString insereLinha()
{
    QStringList valores;
    // Each parameter bears its column's name because the update component fills it from the field
    // of that name; a column added to the list therefore needs a field in Q_Titulo_Modalidade.
    for (const QString& c : kColunasLinha)
        valores << u":"_s + c;
    return u"INSERT /*PRG #4044*/ INTO NIMBO_FIN.TITULO_PAGAR_MODALIDADE ("_s + kColunasLinha.join(u", "_s) +
           u")\nVALUES ("_s + valores.join(u", "_s) + u")"_s;
}

// Builds the UPDATE from the same list, so a column added there is both inserted and updated.
QString modificaLinha()
{
    QStringList sets;
    // mid(1) drops the first entry, the key, from the SET clause. The key must stay first in
    // kColunasLinha, or another column would stop being updated and the key would be rewritten
    // instead.
    for (const QString& c : kColunasLinha.mid(1))
        sets << c + u" = :"_s + c;
    // The OLD_ prefix asks the update component for the key as it was when the row was read, so
    // the statement finds the stored row.
    return u"UPDATE /*PRG #4044*/ NIMBO_FIN.TITULO_PAGAR_MODALIDADE SET "_s + sets.join(u", "_s) +
           u"\n WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE"_s;
}

// What the payable's lines add up to, less the rejected ones, and what of it the settled lines hold:
// one row for each line, all alike.
const QString kTotalModalidade = QStringLiteral(
    R"(SELECT /*PRG #4044*/
       (SELECT NVL(SUM(L.VALOR), 0) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE L
         WHERE L.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)
     - (SELECT NVL(SUM(L.VALOR), 0) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE L, NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO I
         WHERE I.ID_TITULO_PAGAR_MODALIDADE = L.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R'
           AND L.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) VALOR_TOTAL,
       (SELECT NVL(SUM(L.VALOR), 0) FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE L
         WHERE L.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
           AND EXISTS (SELECT 1 FROM NIMBO_FIN.PAGAMENTO_TITULO P
                        WHERE P.ID_TITULO_PAGAR_MODALIDADE = L.ID_TITULO_PAGAR_MODALIDADE)) VALOR_MODALIDADE_BAIXADA
  FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE M
 WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)");

// Both joins are inner joins, so a cancellation is listed while its electronic payment and its
// payment line still exist. A RETORNO code outside the four decoded ones comes out as null. The
// newest cancellation comes first.
const QString kHistoricoCancelamentoPagFor = QStringLiteral(
    R"(SELECT /*PRG #4044*/ H.SEQUENCIAL_PAGAMENTO, P.NUMERO_PAGAMENTO, H.DATA_PAGAMENTO, H.ID_TITULO_PAGAR_MODALIDADE,
       DECODE(H.RETORNO, 'E', 'Enviado', 'O', 'OK', 'R', 'Rejeitado', 'F', 'Finalizado') RETORNO,
       H.USUARIO_CANCELAMENTO, H.DATA_CANCELAMENTO, M.MODALIDADE_PAGAMENTO, H.DATA_BAIXA
  FROM NIMBO_FIN.HISTORICO_CANCELAMENTO_PAGFOR H, NIMBO_FIN.PAGAMENTO_ELETRONICO P,
       NIMBO_FIN.TITULO_PAGAR_MODALIDADE M
 WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
   AND P.SEQUENCIAL_PAGAMENTO = H.SEQUENCIAL_PAGAMENTO
   AND M.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE
 ORDER BY H.DATA_CANCELAMENTO DESC)");

// The favoured accounts of the payable's supplier (:FORNECEDOR): accounts its entity holds in favour
// of another registered party, in use.
const QString kContasFavorecidas = QStringLiteral(
    R"(  FROM NIMBO_FIN.CONTA_CORRENTE_ENTIDADE CCE, NIMBO_MAT.FORNECEDOR F, NIMBO_MAT.FORNECEDOR F2, NIMBO_FIN.BANCO B
 WHERE F2.CODIGO_FORNECEDOR = :FORNECEDOR
   AND CCE.ID_ENTIDADE = F2.ID_ENTIDADE
   AND CCE.ID_ENTIDADE_FAVORECIDO = F.ID_ENTIDADE
   AND B.CODIGO_BANCO(+) = CCE.CODIGO_BANCO
   AND CCE.ATIVA = 1)");

// A field holding only spaces counts as filled here, since the text is not trimmed.
bool vazio(const db::TField& f)
{
    return f.IsNull() || f.AsString().isEmpty();
}

// The amount as it reads with two decimals.
double emCentavos(double v)
{
    // Going through text gives two amounts that print alike the very same double, so they can be
    // compared with != directly. A computed 0.1 + 0.2 becomes "0.30" and then 0.3, equal to an
    // entered 0.3.
    return QString::number(v, 'f', 2).toDouble();
}

// Shows the message, moves the focus to the given control and ends in Abort, so no statement after
// a call runs. Called from a BeforePost handler, this is what stops the line from being posted.
[[noreturn]] void recusa(const QString& texto, TMsgDlgType tipo = mtWarning, QWidget* foco = nullptr)
{
    MessageDlg(texto, tipo, {mbOK});
    // The control may be missing, on a hidden tab or disabled; the focus then stays where it was
    // and the refusal goes on just the same.
    if (foco && foco->isVisible() && foco->isEnabled()) foco->setFocus();
    Abort();
}

} // namespace

// Wires the payment line query to its statements and handlers, then lays out the lines tab and the
// cancelled payments tab, and ends with the favoured party's tab through buildFavorecido.
void TF_Titulo_Pagar_Detalhe::buildLinhas()
{
    using C = TF_Titulo_Pagar_Detalhe;
    Upd_Titulo_Modalidade->InsertSQL = {insereLinha()};
    Upd_Titulo_Modalidade->ModifySQL = {modificaLinha()};
    Q_Total_Modalidade->SetSQLText(kTotalModalidade);
    Q_Total_Modalidade->CachedUpdates = true;
    // These three handlers carry the rules of a line: opening recomputes what is left to
    // distribute, inserting fills the defaults, and posting checks the line and may still change
    // its fields.
    Q_Titulo_Modalidade->AfterOpen = [this](db::TDataSet& d) { Q_Titulo_ModalidadeAfterOpen(d); };
    Q_Titulo_Modalidade->AfterInsert = [this](db::TDataSet& d) { Q_Titulo_ModalidadeAfterInsert(d); };
    Q_Titulo_Modalidade->BeforePost = [this](db::TDataSet& d) { Q_Titulo_ModalidadeBeforePost(d); };

    ui::Lay(
        TabSheet3,
        ui::Column({
            ui::Row({UI_MAKE(SpeedButton1, u"Ad&iciona"_s).Hint(u"Ins"_s).OnClick(&C::SpeedButton1Click),
                     UI_MAKE(SpeedButton2, u"&Modifica"_s).Hint(u"Enter"_s).OnClick(&C::SpeedButton2Click),
                     UI_MAKE(SpeedButton3, u"Excl&ui"_s).Hint(u"Ctrl+Del"_s).OnClick(&C::SpeedButton3Click),
                     ui::Stretch(), ui::Text(u"Valor Carteira"_s),
                     UI_MAKE(DBText_ValorCarteira)
                         .Data(&lista_.FonteTitulo(), u"VALOR_CARTEIRA"_s)
                         .MinWidth(110)}),
            UI_MAKE(DBGrid3).Stretch(1).OnDblClick(&C::SpeedButton2Click),
        }));
    DBText_ValorCarteira->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBText_ValorCarteira->setFrameShape(QFrame::StyledPanel);
    DBGrid3->SetDataSource(DS_Titulo_Modalidade);
    DBGrid3->SetReadOnly(true);
    // Field names are plain ASCII and go through fromLatin1, while titles such as "Descrição" hold
    // accents in UTF-8 and need fromUtf8 to read right.
    for (auto [campo, titulo, largura] : {std::tuple{"CODIGO_BANCO_MODALIDADE", "Banco", 55},
                                          {"MODALIDADE_PAGAMENTO", "Modalidade", 75},
                                          {"DESCRICAO_MODALIDADE", "Descrição", 220},
                                          {"VALOR", "Valor", 100},
                                          {"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor", 110},
                                          {"CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor", 120},
                                          {"DIGITO_AGENCIA_FORNECEDOR", "Dígito", 45},
                                          {"CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor", 110},
                                          {"DIGITO_CONTA_FORNECEDOR", "Dígito", 45}})
        DBGrid3->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    DBGrid3->horizontalHeader()->setStretchLastSection(true);
    ui::Menu(
        PopupMenu3, DBGrid3, u"PopupMenu3"_s,
        {ui::MenuEntry(MenuItem1, u"MenuItem1"_s, u"Adiciona"_s, u"Ins"_s).OnClick(&C::SpeedButton1Click),
         ui::MenuEntry(MenuItem2, u"MenuItem2"_s, u"Modifica"_s, u"Enter"_s).OnClick(&C::SpeedButton2Click),
         ui::MenuEntry(MenuItem3, u"MenuItem3"_s, u"Exclui"_s, u"Ctrl+Del"_s)
             .OnClick(&C::SpeedButton3Click)});
    // The keys match the hints shown on the buttons and in the popup menu; a change to one of them
    // has to be made in all three places.
    for (auto [tecla, botao] : {std::pair{QKeySequence(Qt::Key_Insert), SpeedButton1},
                                std::pair{QKeySequence(Qt::Key_Return), SpeedButton2},
                                std::pair{QKeySequence(Qt::CTRL | Qt::Key_Delete), SpeedButton3}}) {
        auto* atalho = new QShortcut(tecla, DBGrid3);
        // The widget context keeps the keys to the grid while it has the focus. With a wider one,
        // Enter or Ctrl+Del pressed in another control of the form would open or delete a payment
        // line.
        atalho->setContext(Qt::WidgetShortcut);
        // The button pointer is copied into the closure, because the loop's binding is gone by the
        // time the key is pressed. The key goes through the button's own click, so both follow one
        // path.
        connect(atalho, &QShortcut::activated, this, [b = botao] { Guard(b, [b] { b->Click(); }); });
    }

    Q_HistoricoCancelamentoPagFor = new db::TQuery(this);
    Q_HistoricoCancelamentoPagFor->setObjectName(u"Q_HistoricoCancelamentoPagFor"_s);
    Q_HistoricoCancelamentoPagFor->SetSQLText(kHistoricoCancelamentoPagFor);
    // The formats are set after each opening, when the query's fields are there to take them. In
    // these masks nn stands for minutes, as mm is already the month.
    Q_HistoricoCancelamentoPagFor->AfterOpen = [](db::TDataSet& d) {
        for (const char* c : {"DATA_PAGAMENTO", "DATA_BAIXA"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"dd/mm/yyyy"_s);
        d.FieldByName(u"DATA_CANCELAMENTO"_s).SetDisplayFormat(u"dd/mm/yyyy hh:nn:ss"_s);
    };
    auto* cancelados = new db::TDataSource(this);
    cancelados->setObjectName(u"DS_HistoricoCancelamentoPagFor"_s);
    cancelados->SetDataSet(Q_HistoricoCancelamentoPagFor);
    ui::Lay(TabSheet7, ui::Column({UI_MAKE(DBGrid6).Stretch(1)}));
    DBGrid6->SetDataSource(cancelados);
    DBGrid6->SetReadOnly(true);
    for (auto [campo, titulo, largura] : {std::tuple{"SEQUENCIAL_PAGAMENTO", "Chave", 60},
                                          {"NUMERO_PAGAMENTO", "Número Pagamento", 120},
                                          {"DATA_PAGAMENTO", "Data Pagamento", 100},
                                          {"MODALIDADE_PAGAMENTO", "Modalidade", 80},
                                          {"RETORNO", "Retorno", 90},
                                          {"DATA_BAIXA", "Data Baixa", 90},
                                          {"USUARIO_CANCELAMENTO", "Usuário", 100},
                                          {"DATA_CANCELAMENTO", "Data", 140}})
        DBGrid6->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    DBGrid6->horizontalHeader()->setStretchLastSection(true);
    // Must run as part of the building, since it creates Q_Aux, which MascaraFavorecido uses as
    // soon as the favoured party's tab is shown.
    buildFavorecido();
}

// Lays out the favoured party's tab. Just the code can be typed; the name, document, bank, branch
// and account beside it are bound to payable fields that edtFavorecidoExit fills from the chosen
// account.
void TF_Titulo_Pagar_Detalhe::buildFavorecido()
{
    using C = TF_Titulo_Pagar_Detalhe;
    db::TDataSource* ds = &lista_.FonteTitulo();
    // Makes one framed, read-only text bound to a payable field. The control pointer is taken by
    // reference because ui::Make stores the new control in the form's member.
    auto texto = [ds](TDBText*& t, const QString& nome, const QString& campo) {
        return ui::Make(t, nome).Data(ds, campo).MinWidth(260).Set(
            [](TDBText& x) { x.setFrameShape(QFrame::StyledPanel); });
    };
    ui::Lay(
        TabSheet4,
        ui::Column(
            {ui::Grid(
                 {
                     ui::At(0, 0, ui::Text(u"Favorecido"_s)),
                     ui::At(0, 1,
                            ui::Row({UI_MAKE(edtFavorecido)
                                         .Data(ds, u"CODIGO_FAVORECIDO"_s)
                                         .Width(90)
                                         .OnExit(&C::edtFavorecidoExit),
                                     UI_MAKE(btnFavorecido, u"..."_s)
                                         .Hint(u"Pesquisa Favorecido (F3)"_s)
                                         .OnClick(&C::btnFavorecidoClick),
                                     ui::Stretch()})),
                     ui::At(1, 0, ui::Text(u"Razão Social"_s)),
                     ui::At(1, 1,
                            texto(DBText_RazaoFavorecido, u"DBText_RazaoFavorecido"_s,
                                  u"RAZAO_FAVORECIDO"_s)),
                     ui::At(2, 0, UI_MAKE(lblCNPJ, u"CNPJ"_s)),
                     ui::At(2, 1, UI_MAKE(edtCgcFavorecido).Data(ds, u"CGC_FAVORECIDO"_s).Width(180)),
                     ui::At(3, 0, ui::Text(u"Banco"_s)),
                     ui::At(3, 1, texto(DBText_BancoFavorecido, u"DBText_BancoFavorecido"_s, u"BANCO_FAV"_s)),
                     ui::At(4, 0, ui::Text(u"Agência"_s)),
                     ui::At(4, 1,
                            texto(DBText_AgenciaFavorecido, u"DBText_AgenciaFavorecido"_s,
                                  u"CODIGO_AGENCIA_FAV"_s)),
                     ui::At(5, 0, ui::Text(u"Conta"_s)),
                     ui::At(5, 1,
                            texto(DBText_ContaFavorecido, u"DBText_ContaFavorecido"_s,
                                  u"CONTA_CORRENTE_FAV"_s)),
                 })
                 .Margins({8, 8, 8, 8})
                 .ColumnStretch(1, 1),
             ui::Stretch()}));
    // The document number comes from the favoured party's record, so it can't be typed, and the
    // Tab key passes over it.
    edtCgcFavorecido->SetReadOnly(true);
    edtCgcFavorecido->setFocusPolicy(Qt::NoFocus);
    F3(edtFavorecido, btnFavorecido);
    Q_Aux = new db::TQuery(this);
    Q_Aux->setObjectName(u"Q_Aux"_s);
    // Picks the input mask for a CNPJ (type J) or a CPF (type F) from the configuration; another
    // type gives a null mask.
    Q_Aux->SetSQLText(
        u"SELECT /*PRG #4044*/ DECODE(:TIPO_ENTIDADE, 'J', C.MASCARA_CNPJ, 'F', C.MASCARA_CPF) MASCARA FROM NIMBO.CONFIG_NIMBO C"_s);
    // The parameter is compared with literals and not with a column, so its type is stated here.
    Q_Aux->ParamByName(u"TIPO_ENTIDADE"_s).SetDataType(db::ftString);
}

// Hands the line dialog what it needs of the payable. The key, supplier and favoured party are
// passed as numbers read at this moment, so it has to be called again before each opening, after a
// new payable has gone through GravaTituloAntesDaLinha.
void TF_Titulo_Pagar_Detalhe::PreparaModalidade()
{
    // The values are given by position, so their order has to follow the declaration of
    // TTituloPagarModalidade. Three neighbours are plain doubles, and the compiler would not
    // notice two of them swapped.
    F_Titulo_Pagar_Detalhe_Modalidade->Titulo =
        TTituloPagarModalidade{Q_Titulo_Modalidade,
                               &lista_.FonteTitulo(),
                               Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat(),
                               Campo(u"CODIGO_FORNECEDOR"_s).AsFloat(),
                               Campo(u"CODIGO_FAVORECIDO"_s).AsFloat(),
                               lista_.Devolucao().utiliza_devolucao,
                               v_nota_entrada_fechado};
}

// Reads the lines and their totals again for the current payable. This is the one path here on
// which the opening of the lines may also write the payable's portfolio amount.
void TF_Titulo_Pagar_Detalhe::ReabreLinhas()
{
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    // Raises gravaCarteira_ for the length of this method and lowers it in the destructor, so the
    // flag comes down even when the reopening ends in an exception. Left up, a later plain opening
    // of the lines would write to the payable.
    struct Grava
    {
        bool& b;
        ~Grava() { b = false; }
    } grava{gravaCarteira_ = true};
    // The lines are opened first, and their AfterOpen handler runs while the flag is still up; the
    // totals query follows.
    for (db::TQuery* q : {Q_Titulo_Modalidade, Q_Total_Modalidade})
        ReabreConsulta(*q, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
}

// Adds a payment line. A new line needs the payable in edit or insert state and a button that
// Q_Titulo_ModalidadeAfterOpen left enabled, that is, an amount still to be distributed.
void TF_Titulo_Pagar_Detalhe::SpeedButton1Click(QObject*)
{
    const db::TDataSetState estado = Titulo().State();
    // The popup menu calls this handler directly, so the button's state has to be tested here and
    // not left to the button.
    if (SpeedButton1->Enabled() && (estado == db::dsEdit || estado == db::dsInsert)) {
        // The payable is dealt with before the line begins, because the line refers to it through
        // SEQUENCIAL_TITULO_PAGAR; PreparaModalidade then reads the key.
        GravaTituloAntesDaLinha();
        PreparaModalidade();
        // For the returns screens the line is begun here and the dialog merely shown; otherwise
        // NovoRegistro receives the query and takes charge of the insertion.
        if (lista_.Devolucao().utiliza_devolucao != 0) {
            Q_Titulo_Modalidade->Insert();
            F_Titulo_Pagar_Detalhe_Modalidade->ShowModal();
        } else {
            F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(*Q_Titulo_Modalidade);
        }
    }
    // These two steps run even when no line was begun, so the totals, the button states and the
    // portfolio amount are brought up to date either way.
    PoeEmEdicao();
    ReabreLinhas();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton2Click(QObject*)
{
    // an empty list has no line to change: editing it would begin a new one
    if (!Q_Titulo_Modalidade->Active() || Q_Titulo_Modalidade->IsEmpty()) return;
    // Only a payable still being inserted needs this before its line is opened; one already stored
    // has the record the line refers to.
    if (Titulo().State() == db::dsInsert) GravaTituloAntesDaLinha();
    PreparaModalidade();
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        Q_Titulo_Modalidade->Edit();
        F_Titulo_Pagar_Detalhe_Modalidade->ShowModal();
    } else {
        F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(*Q_Titulo_Modalidade);
    }
    // Reopened whether the dialog was confirmed or cancelled, so the list shows the stored lines
    // and the remaining amount is worked out again.
    ReabreLinhas();
}

// Deletes the current line. The menu reaches this handler too, so a disabled button, a closed
// query or an empty list ends it before anything is touched.
void TF_Titulo_Pagar_Detalhe::SpeedButton3Click(QObject*)
{
    if (!SpeedButton3->Enabled() || !Q_Titulo_Modalidade->Active() || Q_Titulo_Modalidade->IsEmpty()) return;
    if (lista_.Devolucao().utiliza_devolucao != 0) {
        // In returns mode the deletion is applied at once: Delete only marks the row in the update
        // cache, ApplyUpdates sends it to the database and CommitUpdates empties the cache.
        // Otherwise the dialog's ExcluiRegistro does the work.
        Q_Titulo_Modalidade->Delete();
        Q_Titulo_Modalidade->ApplyUpdates();
        Q_Titulo_Modalidade->CommitUpdates();
    } else {
        F_Titulo_Pagar_Detalhe_Modalidade->ExcluiRegistro(*Q_Titulo_Modalidade);
    }
    ReabreLinhas();
}

// Runs after each opening of the lines and works out what is still open on the payable and what
// the lines already take of it. From that it sets the add button and the favoured party's controls
// and, when ReabreLinhas allows it, writes the rest to VALOR_CARTEIRA.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen(db::TDataSet& d)
{
    for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO",
                          "VALOR_OUTRAS_ENTIDADES"})
        d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u"##,###,##0.00"_s);
    // The lines can be opened before there is a payable to compare them with; the calculations
    // below need its current record.
    db::TQuery& t = Titulo();
    if (!t.Active() || t.IsEmpty()) return;
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    const double atualizado = CalculaValorAtualizado();
    const double pago = SomaBaixas();
    // the history as designed again, the filter of the payments outside lines taken out
    Q_Baixa->Close();
    // When sql_baixa is empty, the query's present text is set again, so the statement stays as it
    // is. The parameters are given after the text, as setting it rebuilds them.
    Q_Baixa->SetSQLText(sql_baixa.isEmpty() ? Q_Baixa->SQL().join(u'\n') : sql_baixa);
    Q_Baixa->ParamByName(u"SEQUENCIAL"_s).SetAsFloat(chave);
    // The server's date is used, not the workstation's, and the null time gives midnight, so HOJE
    // carries the day alone.
    Q_Baixa->ParamByName(u"HOJE"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    Q_Baixa->Open();
    const double aberto = atualizado - pago;
    // Both totals are read from the current row, so they exist only when there is a line. Rejected
    // lines are taken off because their amount has to be paid again: 500 entered with 100 rejected
    // holds 400.
    const double linhas = d.IsEmpty() ? 0
                                      : d.FieldByName(u"VALOR_TOTAL_LANCADO"_s).AsFloat() -
                                            d.FieldByName(u"VALOR_TOTAL_REJEITADO"_s).AsFloat();
    // With 1000 updated, 200 paid and 400 held by lines, 400 is left and a line can be added; at
    // zero or below the button is disabled.
    SpeedButton1->SetEnabled(aberto - linhas > 0);
    const bool semLinha = d.IsEmpty();
    // The favoured party can be chosen only while the payable has no line, since lines carry
    // favoured data of their own.
    edtFavorecido->SetEnabled(semLinha);
    btnFavorecido->SetEnabled(semLinha);
    // A settled payable keeps its portfolio amount, and so does one with lines and nothing open.
    // One without lines goes on, and an open amount at or below zero gives a portfolio of 0.
    if (!Campo(u"DATA_BAIXA"_s).IsNull() || (!semLinha && aberto <= 0)) return;
    // The portfolio amount is what no line covers: 800 open with 400 in lines gives 400, and
    // without lines the whole 800. It is held at zero when the lines exceed the open amount.
    const double carteira = ArredondaValor(std::max(semLinha ? aberto : aberto - linhas, 0.0), 2);
    // a payable the user may not change, or whose portfolio amount already holds, is not written
    if (!gravaCarteira_ || !AtivaOuDesativa ||
        (Campo(u"VALOR_CARTEIRA"_s).AsFloat() == carteira && t.State() != db::dsInsert))
        return;
    // The payable may be just browsing at this point, and its fields can't be set until it is
    // being edited.
    PoeEmEdicao();
    Campo(u"VALOR_CARTEIRA"_s).SetAsFloat(carteira);
    Calcula_Valor_Liquido();
    // A stored payable is passed on for saving at once, while one still being inserted keeps the
    // amount in its pending record until the user saves it.
    if (t.State() == db::dsEdit) GravaTituloAntesDaLinha();
}

// Fills the defaults of a new line: its key, the link to the payable, a credit to a current
// account, and the amount not yet taken by other lines.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert(db::TDataSet& d)
{
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    // The key is drawn from the sequence when the line begins, so a cancelled line leaves a gap in
    // the numbering.
    d.FieldByName(u"ID_TITULO_PAGAR_MODALIDADE"_s)
        .SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_TITULO_PAGAR_MODALIDADE"_s));
    d.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(chave);
    d.FieldByName(u"MODALIDADE_PAGAMENTO"_s).SetAsString(u"01"_s);
    d.FieldByName(u"DESCRICAO_MODALIDADE"_s).SetAsString(u"Crédito Conta Corrente"_s);
    d.FieldByName(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s).SetAsFloat(0);
    d.FieldByName(u"PAGAMENTO_FGTS"_s).SetAsString(u"0"_s);
    d.FieldByName(u"VALOR_OUTRAS_ENTIDADES"_s).SetAsFloat(0);
    d.FieldByName(u"CODIGO_INDICE"_s).SetAsFloat(1);
    // The totals are read anew, as lines may have changed since they were last opened. The new
    // line is not among them, because it has not been stored.
    ReabreConsulta(*Q_Total_Modalidade, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
    const bool semTotal = Q_Total_Modalidade->IsEmpty();
    const double total = semTotal ? 0 : Q_Total_Modalidade->FieldByName(u"VALOR_TOTAL"_s).AsFloat();
    const double baixada =
        semTotal ? 0 : Q_Total_Modalidade->FieldByName(u"VALOR_MODALIDADE_BAIXADA"_s).AsFloat();
    // Proposes the updated value less the lines still unsettled. With 1000 updated, 600 in lines
    // and 200 of those settled, it gives 1000 - (600 - 200) = 600. The user may change it;
    // Q_Titulo_ModalidadeBeforePost checks the final amount.
    d.FieldByName(u"VALOR"_s)
        .SetAsFloat(ArredondaValor(Campo(u"VALOR_ATUALIZADO"_s).AsFloat() - (total - baixada), 2));
    std::unique_ptr<db::TQuery> conta = NovaConsulta(
        {u"SELECT /*PRG #4044*/ TIPO_CONTA FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"_s});
    conta->ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(Campo(u"CODIGO_FORNECEDOR"_s).AsFloat());
    conta->Open();
    const bool poupanca = !conta->IsEmpty() && conta->FieldByName(u"TIPO_CONTA"_s).AsString() == u"2"_s;
    // Only a supplier marked "2" gives "2"; a supplier not found, or with a null or other type,
    // falls to "1".
    d.FieldByName(u"TIPO_CONTA"_s).SetAsString(poupanca ? u"2"_s : u"1"_s);
}

// Checks the favoured party's CPF or CNPJ on the line and refuses the posting when it is wrong. It
// does so only where the configuration asks for it.
void TF_Titulo_Pagar_Detalhe::ValidaFavorecido(db::TDataSet& d)
{
    if (BuscaConfiguracao(u"VALIDAR_CNPJ_CPF"_s).toInt() != 1) return;
    const QString razao = d.FieldByName(u"RAZAO_SOCIAL_FAVORECIDO"_s).AsString().trimmed();
    const QString documento = d.FieldByName(u"CNPJ_CPF_FAVORECIDO"_s).AsString().trimmed();
    // A line naming no favoured party at all is let through. A name without a document is not: the
    // blank document counts as invalid further down.
    if (razao.isEmpty() && documento.isEmpty()) return;
    const bool juridica = d.FieldByName(u"TIPO_PESSOA_FAVORECIDO"_s).AsString() == u"J"_s;
    // Only type J is checked as a CNPJ; a null or other type is checked as a CPF.
    const bool valido =
        !documento.isEmpty() && (juridica ? TCheckCGC().Check(documento) : TCheckCPF().Check(documento));
    if (!valido)
        recusa(juridica ? u"CNPJ do Favorecido inválido !"_s : u"CPF do Favorecido inválido !"_s, mtError);
}

// The last gate before a line is stored, in numbered steps. The first refusal aborts the posting,
// so the order decides which message the user sees. Fields changed by an earlier step stay changed
// on the line being edited, so each change must stand being made again on the next attempt.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost(db::TDataSet& d)
{
    db::TField& banco = d.FieldByName(u"CODIGO_BANCO_MODALIDADE"_s);
    db::TField& metodo = d.FieldByName(u"MODALIDADE_PAGAMENTO"_s);
    db::TField& tipoConta = d.FieldByName(u"TIPO_CONTA"_s);
    // Without a paying bank no case of the switch below applies; the missing bank itself is
    // refused at step 6.
    const int pagador = banco.AsInteger();
    // The method is kept in two forms. The number serves the lists of step 1, where "05" and "5"
    // are both 5; the text serves the later steps, which compare it exactly, so "1" would not
    // match "01".
    const int forma = metodo.AsString().trimmed().toInt();
    const QString codigo = metodo.AsString();
    TF_Titulo_Pagar_Detalhe_Modalidade* dialogo = F_Titulo_Pagar_Detalhe_Modalidade;
    // Looks a control of the dialog up by name, to place the focus on it. It gives null without a
    // dialog or with a name that isn't there, and recusa then just skips the focus.
    auto controle = [dialogo](const char* nome) -> QWidget* {
        return dialogo ? dialogo->findChild<QWidget*>(QString::fromLatin1(nome)) : nullptr;
    };
    auto campo = [&d](const char* nome) -> db::TField& { return d.FieldByName(QString::fromLatin1(nome)); };
    auto uma = [](int v, std::initializer_list<int> l) {
        return std::find(l.begin(), l.end(), v) != l.end();
    };

    // 1. favoured party and PIX
    auto contaPix = [&] {
        // Widens the one-digit account type to two digits for the PIX methods, "1" to "01" and "2"
        // to "02". A value already widened matches neither test, so posting again changes nothing.
        if (tipoConta.AsString() == u"1"_s) tipoConta.SetAsString(u"01"_s);
        if (tipoConta.AsString() == u"2"_s) tipoConta.SetAsString(u"02"_s);
    };
    // Checks the PIX methods: 45 pays by key, 47 by QR code. Other methods pass untouched. With
    // bradesco set, the account type is required as well.
    auto pix = [&](bool bradesco) {
        if (forma == 45) {
            const QString chave = campo("CHAVE_PIX").AsString();
            if (!campo("TIPO_CHAVE").IsNull() && chave.isEmpty())
                recusa(u"O tipo de chave está marcado, necessário informar a chave pix."_s);
            // Bank 341 gets its account type widened before the key is checked, Bradesco only
            // after the key has passed; a refusal of the key therefore leaves Bradesco's account
            // type as it was.
            if (!bradesco) contaPix();
            const QString tipo = campo("TIPO_CHAVE").AsString();
            if (tipo == u"02"_s && !chave.contains(u'@'))
                recusa(u"O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."_s, mtError);
            // The document key is measured without outer spaces: 11 characters for a CPF, 14 for a
            // CNPJ. One of 12 is refused.
            const qsizetype tamanho = chave.trimmed().size();
            if (tipo == u"03"_s && tamanho != 14 && tamanho != 11)
                recusa(u"Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."_s,
                       mtError);
            if (bradesco) contaPix();
            if (bradesco && (vazio(campo("TIPO_CHAVE")) || vazio(campo("CHAVE_PIX")) || vazio(tipoConta) ||
                             vazio(campo("FINALIDADE_DOC"))))
                recusa(
                    u"Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!"_s);
            if (!bradesco &&
                (vazio(campo("TIPO_CHAVE")) || vazio(campo("CHAVE_PIX")) || vazio(campo("FINALIDADE_DOC"))))
                recusa(
                    u"Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!"_s);
        } else if (forma == 47) {
            // Widened before the required fields are tested; an empty account type matches neither
            // value and remains empty for that test to find.
            contaPix();
            if (bradesco &&
                (vazio(campo("PIX_QRCODE")) || vazio(tipoConta) || vazio(campo("FINALIDADE_DOC"))))
                recusa(
                    u"Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!"_s);
            if (!bradesco && (vazio(campo("PIX_QRCODE")) || vazio(campo("FINALIDADE_DOC"))))
                recusa(
                    u"Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!"_s);
        }
    };
    // Each paying bank has its own exceptions to the favoured party's check: the listed methods,
    // or for bank 399 a purpose, go without it. A bank absent from the switch has no check here;
    // 756 gets its own at step 10.
    switch (pagador) {
    case 237:
        pix(true);
        ValidaFavorecido(d);
        break;
    case 399:
        if (campo("FINALIDADE_DOC").AsString().trimmed().toInt() != 22) ValidaFavorecido(d);
        break;
    case 1:
        if (!uma(forma, {11, 16, 17, 18, 21, 22, 23, 24})) ValidaFavorecido(d);
        break;
    case 275:
        if (!uma(forma, {16, 17, 18, 22, 23, 24, 25, 26, 27})) ValidaFavorecido(d);
        break;
    case 409:
        if (!uma(forma, {5, 6, 7})) ValidaFavorecido(d);
        break;
    case 341:
        // The favoured party is checked before the PIX fields here, the other way round from 237,
        // which decides the message shown when both are wrong.
        if (!uma(forma, {16, 17, 18, 19, 22, 25, 27, 28})) ValidaFavorecido(d);
        pix(false);
        break;
    default:
        break;
    }

    // 2. the slip's corrected fields into the line
    if (dialogo) dialogo->SetaValorCampoBoleto(true);

    // 3. the lines against the payable
    const double chave = Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    // Read again from the database, so lines stored since the last opening count in the sum below.
    ReabreConsulta(*Q_Total_Modalidade, {{u"SEQUENCIAL_TITULO_PAGAR"_s, chave}});
    auto total = [this](const char* c) {
        return Q_Total_Modalidade->IsEmpty()
                   ? 0.0
                   : Q_Total_Modalidade->FieldByName(QString::fromLatin1(c)).AsFloat();
    };
    // Settled lines are taken out of the sum, and VALOR_TOTAL already comes without the rejected
    // ones.
    const double outras = total("VALOR_TOTAL") - total("VALOR_MODALIDADE_BAIXADA");
    db::TField& valor = campo("VALOR");
    // A line being edited is already in the stored total, so its old amount is replaced by the new
    // one. With 700 in lines, changing one from 300 to 400 gives 800, while inserting a line of
    // 400 gives 1100.
    const double soma = d.State() == db::dsEdit ? outras - valor.OldValue().toDouble() + valor.AsFloat()
                                                : outras + valor.AsFloat();
    // Both sides are rounded to cents, so a tiny difference in the doubles can't refuse a sum that
    // matches exactly. Against a net value of 1000, a sum of 800 or 1000 passes and 1100 is
    // refused.
    if (ArredondaValor(Campo(u"VALOR_LIQUIDO"_s).AsFloat(), 2) < ArredondaValor(soma, 2))
        recusa(u"O valor a pagar não pode ser maior que o valor do título!"_s, mtWarning,
               controle("edtBradescoValor"));

    // 4. the amount read from the slip's line
    const double documento = emCentavos(campo("VALOR_DOCUMENTO").AsFloat());
    // A slip's amount has to match one of the payable's three values: original, open or updated. A
    // line without a slip amount reads 0 and skips the test, and so does one whose favoured bank
    // is 33.
    if (campo("CODIGO_BANCO_FORNECEDOR").AsInteger() != 33 && documento > 0 &&
        documento != emCentavos(Campo(u"VALOR"_s).AsFloat()) &&
        documento != emCentavos(Campo(u"VALOR_ABERTO"_s).AsFloat()) &&
        documento != emCentavos(Campo(u"VALOR_ATUALIZADO"_s).AsFloat()))
        recusa(
            u"Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!"_s,
            mtWarning, controle("DBCBFormaLancamentoBradesco"));

    // 5. a Bradesco favoured account for method 31 takes check digits of its own
    if (campo("CODIGO_BANCO_FORNECEDOR").AsInteger() == 237 && codigo == u"31"_s) {
        // The digit is computed from the account text as it stands, so a dot or hyphen in it is
        // refused first.
        const QString conta = campo("CONTA_CORRENTE_FORNECEDOR").AsString();
        if (conta.contains(u'.') || conta.contains(u'-'))
            recusa(u"Atenção! A Conta Corrente informada("_s + conta +
                   u") possui caracteres especiais. Verifique o cadastro de Entidades!"_s);
        // Both check digits are written over whatever the line held, so digits typed by hand don't
        // survive for this method.
        campo("DIGITO_AGENCIA_FORNECEDOR")
            .SetAsString(DigitoModulo11Peso7(campo("CODIGO_AGENCIA_FORNECEDOR").AsString()));
        campo("DIGITO_CONTA_FORNECEDOR").SetAsString(DigitoModulo11Peso7(conta));
    }

    // 6. the paying bank
    if (banco.IsNull()) recusa(u"É necessário informar o Banco! "_s, mtError);

    // 7. methods between accounts of one bank, or of different banks
    const int favorecido = campo("CODIGO_BANCO_FORNECEDOR").AsInteger();
    // A missing favoured bank counts as a different bank. Methods that need one bank are then
    // refused, and those that need two banks are let through.
    const bool mesmoBanco = !campo("CODIGO_BANCO_FORNECEDOR").IsNull() && favorecido == pagador;
    // Tells whether the method's text is one of the given codes, by exact comparison.
    auto entre = [&codigo](std::initializer_list<const char16_t*> l) {
        return std::any_of(l.begin(), l.end(),
                           [&codigo](const char16_t* c) { return codigo == QString::fromUtf16(c); });
    };
    if (pagador == 399) {
        // For bank 399 the two lists are opposites: the first set needs both accounts at the same
        // bank, and the second refuses that.
        if (entre({u"01", u"02", u"05", u"07", u"34", u"30"}) && !mesmoBanco)
            recusa(u"Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"_s);
        if (entre({u"03", u"31"}) && mesmoBanco)
            recusa(
                u"Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"_s);
    }
    if (pagador == 409 && entre({u"02", u"03", u"04"}) && favorecido != 409)
        recusa(
            u"Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!."_s);

    // 8. Santander keeps a bar code only for the methods that pay by one
    if (pagador == 33 && !entre({u"11", u"30", u"31"})) campo("CODIGO_BARRA_BOLETO").Clear();

    // What method 11 needs in the steps below: a bar code, a due date and a payment date. The bar
    // code is tested first, so its message comes before those on the dates.
    auto contaETributo = [&] {
        if (vazio(campo("CODIGO_BARRA_BOLETO")))
            recusa(u"Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."_s,
                   mtError);
        // A date can be missing in three ways: null, invalid, or 30/12/1899, the day a Delphi date
        // of zero stands for.
        auto semData = [](const db::TField& f) {
            return f.IsNull() || f.AsDateTime().date() == QDate(1899, 12, 30) || !f.AsDateTime().isValid();
        };
        if (semData(campo("DATA_VENCIMENTO_BOLETO")))
            recusa(u"Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."_s,
                   mtError);
        if (semData(campo("DATA_PAGAMENTO_BOLETO")))
            recusa(u"Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."_s, mtError);
    };
    // Copies the paying bank into the line's CODIGO_BANCO when it is empty; a bank already there
    // is kept.
    auto bancoDaRemessa = [&] {
        if (vazio(campo("CODIGO_BANCO"))) campo("CODIGO_BANCO").SetAsString(banco.AsString());
    };
    // 9. Bradesco's CNAB 240 layout
    const QString leiaute = dialogo && !dialogo->leiaute_pagfor.isEmpty()
                                ? dialogo->leiaute_pagfor
                                : campo("LEIAUTE_PAGFOR").AsString();
    // The layout chosen in the dialog wins over the one on the line, which serves when the dialog
    // is absent or holds none. Bradesco's other layouts skip these demands.
    if (pagador == 237 && leiaute == u"CNAB 240"_s) {
        bancoDaRemessa();
        if (codigo == u"11"_s) contaETributo();
    }
    // 10. Sicoob
    if (pagador == 756) {
        // Sicoob has no case in step 1, so its favoured party is checked here, after the amounts.
        ValidaFavorecido(d);
        bancoDaRemessa();
        if (codigo == u"11"_s) contaETributo();
        // The INSS and tax reference data belong to method 16 alone; a line switched to another
        // method would otherwise keep them. Two of the four fields are not among the columns
        // written and are cleared for the line in memory.
        if (codigo != u"16"_s)
            for (const char* c : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS",
                                  "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"})
                campo(c).Clear();
    }
}

// Searches the favoured accounts of the payable's supplier and takes the chosen party's code, then
// lets edtFavorecidoExit fill in the rest.
void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick(QObject*)
{
    // The search is limited to one supplier's accounts, so without a supplier there is nothing to
    // look up.
    if (vazio(Campo(u"CODIGO_FORNECEDOR"_s))) recusa(u"Informe o Fornecedor!"_s, mtError);
    edtFavorecido->setFocus();
    // the supplier's code is a number of the record, written as one
    const QString fornecedor = QString::number(qint64(Campo(u"CODIGO_FORNECEDOR"_s).AsFloat()));
    QString sql =
        u"SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\",\n"_s
        u"       CCE.CONTA || '-' || CCE.DIGITO_CONTA \"Conta\", CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA \"Agência\",\n"_s
        u"       F.CGC \"CNPJ\"\n"_s +
        kContasFavorecidas;
    // The search window gets plain text, with no parameters set, so the code is written into the
    // statement. It was turned into a whole number first, because QString::number of the double
    // would write 1234567 as 1.23457e+06.
    sql.replace(u":FORNECEDOR"_s, fornecedor);
    const QVariant v = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
    // A null result means nothing was chosen; the payable is left as it was and not even put in
    // edit.
    if (v.isNull()) return;
    PoeEmEdicao();
    Campo(u"CODIGO_FAVORECIDO"_s).SetValue(v);
    // Setting the field from code doesn't make the user leave the control, so the exit handler is
    // called by hand.
    edtFavorecidoExit(edtFavorecido);
}

// Looks the typed or chosen code up among the supplier's active favoured accounts and copies the
// account's data to the payable.
void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit(QObject*)
{
    db::TField& codigo = Campo(u"CODIGO_FAVORECIDO"_s);
    // An empty or zero code means no favoured party, so no lookup is made and no message shown.
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty() || codigo.AsFloat() == 0) return;
    // A party may have several accounts with this supplier. The rows are ordered by the account's
    // key and only the first is read, so the account with the lowest key supplies the data.
    std::unique_ptr<db::TQuery> q = NovaConsulta(
        {u"SELECT /*PRG #4044*/ F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, CCE.CODIGO_BANCO, CCE.AGENCIA,"_s,
         u"       CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA, B.NOME NOME_BANCO, CCE.TIPO_PESSOA_FAVORECIDO"_s,
         kContasFavorecidas, u"   AND F.CODIGO_FORNECEDOR = :FAVORECIDO"_s,
         u" ORDER BY CCE.ID_CONTA_CORRENTE_ENTIDADE"_s});
    q->ParamByName(u"FORNECEDOR"_s).SetAsFloat(Campo(u"CODIGO_FORNECEDOR"_s).AsFloat());
    q->ParamByName(u"FAVORECIDO"_s).SetAsFloat(codigo.AsFloat());
    q->Open();
    PoeEmEdicao();
    // The displayed fields are emptied before the refusal, because recusa doesn't return; the
    // earlier party's name and account would otherwise stay beside the wrong code.
    if (q->IsEmpty()) {
        for (const char* c :
             {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            Campo(QString::fromLatin1(c)).Clear();
        recusa(u"Favorecido inválido, ou não ativo no Sistema!"_s, mtWarning, edtFavorecido);
    }
    auto texto = [&q](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsString(); };
    // The account is kept twice on the payable: joined for display, where branch 1234 with digit 5
    // reads "1234-5", and in separate parts in the fields ending in CCE.
    const QString banco = texto("CODIGO_BANCO");
    Campo(u"RAZAO_FAVORECIDO"_s).SetAsString(texto("RAZAO_SOCIAL"));
    Campo(u"CGC_FAVORECIDO"_s).SetAsString(texto("CGC"));
    Campo(u"BANCO_FAV"_s).SetAsString(banco + u"-"_s + texto("NOME_BANCO"));
    Campo(u"CODIGO_AGENCIA_FAV"_s).SetAsString(texto("AGENCIA") + u"-"_s + texto("DIGITO_AGENCIA"));
    Campo(u"CONTA_CORRENTE_FAV"_s).SetAsString(texto("CONTA") + u"-"_s + texto("DIGITO_CONTA"));
    Campo(u"CODIGO_BANCO_FAVORECIDO_CCE"_s).SetAsString(banco);
    Campo(u"TIPO_PESSOA_FAVORECIDO_CCE"_s).SetAsString(texto("TIPO_PESSOA_FAVORECIDO"));
    Campo(u"CONTA_FAVORECIDO_CCE"_s).SetAsString(texto("CONTA"));
    Campo(u"DIGITO_CONTA_FAVORECIDO_CCE"_s).SetAsString(texto("DIGITO_CONTA"));
    Campo(u"AGENCIA_FAVORECIDO_CCE"_s).SetAsString(texto("AGENCIA"));
    Campo(u"DIGITO_AGENCIA_CCE"_s).SetAsString(texto("DIGITO_AGENCIA"));
    // The mask follows the person type held by the account, the same value stored in
    // TIPO_PESSOA_FAVORECIDO_CCE, so PageControl1Change sets the same mask when the tab is shown
    // again.
    MascaraFavorecido(texto("TIPO_PESSOA_FAVORECIDO"));
}

// Fits the label and input mask to the favoured party's type. Anything but J is labelled CPF.
void TF_Titulo_Pagar_Detalhe::MascaraFavorecido(const QString& tipo)
{
    lblCNPJ->SetCaption(tipo == u"J"_s ? u"CNPJ"_s : u"CPF"_s);
    // The query is closed so that it runs again with the new type; an empty result or a null mask
    // leaves the field without a mask.
    Q_Aux->Close();
    Q_Aux->ParamByName(u"TIPO_ENTIDADE"_s).SetAsString(tipo);
    Q_Aux->Open();
    edtCgcFavorecido->SetEditMask(Q_Aux->IsEmpty() ? QString() : Q_Aux->FieldByName(u"MASCARA"_s).AsString());
}

// Runs when the payable's value is left. The cost lines, fine and late interest are redone in any
// state, while the currency amounts are derived only for a payable being inserted, so an existing
// one keeps its own.
void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(QObject*)
{
    GeraCustoTituloPagar();
    dbMultaPercExit(dbMultaPerc);
    dbMoraPercExit(dbMoraPerc);
    if (Titulo().State() != db::dsInsert) return;
    Q_Cotacao->Close();
    Q_Cotacao->Open();
    const double taxa = ValorIndice(Campo(u"CODIGO_INDICE"_s).Value());
    const double valor = Campo(u"VALOR"_s).AsFloat();
    const double convertido = ArredondaValor(valor * taxa, 2);
    const bool indiceUm = Campo(u"CODIGO_INDICE"_s).AsFloat() == 1;
    // Index 1 and the others swap which field gets the converted amount. For 100 in another index
    // at a rate of 5.2, VALOR_TOTAL gets 100 and VALOR_TITULO 520; the updated value is 520 and
    // the open value stays 100.
    Campo(u"VALOR_TOTAL"_s).SetAsFloat(indiceUm ? convertido : valor);
    Campo(u"VALOR_TITULO"_s).SetAsFloat(indiceUm ? valor : convertido);
    Campo(u"VALOR_ATUALIZADO"_s).SetAsFloat(convertido);
    Campo(u"VALOR_ABERTO"_s).SetAsFloat(valor);
    Campo(u"VALOR_CAMBIO"_s).SetValue(Q_Cotacao->FieldByName(u"VALOR_CAMBIO"_s).Value());
    Campo(u"COTACAO_HOJE"_s).SetValue(Q_Cotacao->FieldByName(u"COTACAO_HOJE"_s).Value());
}

// Arranges the currency tab's panels. The national panel and the legend show in both cases, the
// quotation and the foreign panel for a foreign currency alone.
void TF_Titulo_Pagar_Detalhe::MostraPainelMoeda(bool estrangeira)
{
    pLegenda->SetVisible(true);
    pMoedaNacional->SetVisible(true);
    pCotacao->SetVisible(estrangeira);
    pMoedaEstrangeira->SetVisible(estrangeira);
    if (estrangeira) {
        // Raised in this order, the national panel ends up on top of the other two where they
        // overlap. It is narrowed to 409 to leave them room and takes 608 when they are hidden.
        for (TPanel* p : {pCotacao, pMoedaEstrangeira, pMoedaNacional})
            p->raise();
        pMoedaNacional->setFixedWidth(409);
    } else {
        pMoedaNacional->setFixedWidth(608);
    }
}

// Refreshes the tab just shown, because each one depends on values that may have changed on
// another. Without a payable there is nothing to refresh.
void TF_Titulo_Pagar_Detalhe::PageControl1Change(QObject*)
{
    QWidget* aba = PageControl1->currentWidget();
    if (!Titulo().Active() || Titulo().IsEmpty()) return;
    // Opening the lines tab is more than a display: through ReabreLinhas it may also write a new
    // portfolio amount to the payable.
    if (aba == TabSheet3) ReabreLinhas();
    // the cost split follows a value changed on the document tab
    if (aba == TabSheet2) GeraCustoTituloPagar();
    desabilita_origem_avulso();
    if (aba == TabSheet8) {
        // A currency is foreign when the payable's index differs from the one configured as
        // national, so the national index isn't fixed in the code here.
        const bool estrangeira =
            Campo(u"CODIGO_INDICE"_s).AsFloat() != BuscaConfiguracao(u"MOEDA_NACIONAL"_s).toDouble();
        MostraPainelMoeda(estrangeira);
        if (estrangeira) lbMoedaEstrangeira->SetCaption(BuscaCifraMoeda(Campo(u"CODIGO_INDICE"_s).Value()));
        // With nothing open, today's quotation is shown as zero; the field is changed only during
        // editing, so looking at the tab doesn't alter a payable that is merely being viewed.
        if (Campo(u"VALOR_ABERTO"_s).AsFloat() == 0 && Editando()) Campo(u"COTACAO_HOJE"_s).SetAsFloat(0);
    }
    // The label and mask are not stored with the payable, so they are set again from the saved
    // person type each time the tab is shown.
    if (aba == TabSheet4) MascaraFavorecido(Campo(u"TIPO_PESSOA_FAVORECIDO_CCE"_s).AsString());
}
