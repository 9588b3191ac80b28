/*
 * Keeps the searchable list of payables and lets the payable detail work on the same dataset. One
 * large statement carries optional condition blocks: the search handlers put the screen's choices
 * into parameters, and Q_TituloPagarBeforeOpen turns those into the blocks that apply to this
 * open. New, change and delete pass through detalhe_, while defaults, posting and deletion rules
 * and follow-up work live in the dataset events here. A refusal is a message followed by Abort,
 * which stops the post or delete. The printed listing reads the same query as the grid.
 */
#include "src/payables/U_Titulo_Pagar.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

// Set by build() to the form just made and cleared by the destructor, so it is null until the
// first form exists.
TF_Titulo_Pagar* F_Titulo_Pagar = nullptr;

namespace {

// The "PagFor" column's two marks: 0 nothing pending at the bank, 1 a return of an electronic
// payment awaited. The glyph stands 10 pixels into its picture, which the grid draws a few pixels
// in from the cell's edge.
QIcon IconePagFor(int pendente)
{
    // a ring of `cor` on `fundo`, with two strokes inside
    auto desenha = [](QColor cor, QColor fundo, QLineF a, QLineF b) {
        QPixmap p(26, 16);
        // A new QPixmap holds undefined pixels; without this fill the area around the ring would
        // show whatever was in memory.
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(cor, 1.5));
        g.setBrush(fundo);
        g.drawEllipse(QRectF(10.5, 1.5, 12, 12));
        g.drawLine(a);
        g.drawLine(b);
        return QIcon(p);
    };
    // settled with the bank: a tick; a return awaited: a clock's hands
    static const QIcon icones[2] = {
        desenha(QColor(0, 128, 0), QColor(200, 235, 200), QLineF(13.5, 7.5, 15.8, 10),
                QLineF(15.8, 10, 19.8, 4.5)),
        desenha(QColor(200, 110, 0), QColor(255, 225, 150), QLineF(16.5, 7.5, 16.5, 4),
                QLineF(16.5, 7.5, 19, 9)),
    };
    // Whatever is not zero takes the second picture, so the index stays inside the two-element
    // array. The pictures are drawn once, at the first call, and shared by the later ones.
    return icones[pendente ? 1 : 0];
}

// Puts the "PagFor" column back to its width after each mouse-up on the grid.
class LarguraPagFor : public QObject
{
public:
    // The grid is the parent, so Qt deletes the filter together with the grid and grade_ needs no
    // release of its own.
    LarguraPagFor(TDBGrid* grade) : QObject(grade), grade_(grade) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A mouse release is what ends the dragging of a column edge. The column is looked up by
        // its field, so it is found wherever it stands in the grid.
        if (e->type() == QEvent::MouseButtonRelease)
            if (TColumn* c = grade_->ColumnByField(u"RETORNO"_s); c && c->Width != 40) {
                // Reached when the width differs from 40, so an ordinary click does not rebuild
                // the layout. The number repeats the width given to RETORNO in build(); change
                // both together.
                c->Width = 40;
                grade_->LayoutChanged();
            }
        // False lets the event go on to the grid, which still needs it for its own selection and
        // dragging.
        return false;
    }

private:
    // Borrowed, not owned: it is the same object as the filter's parent.
    TDBGrid* grade_;
};

// The twenty optional blocks of the statement.
const QStringList kBlocos = {
    u"CRITERIO-A"_s,  u"CRITERIO-B"_s,  u"CRITERIO-C"_s,  u"CRITERIO-D"_s,  u"CRITERIO-U"_s,
    u"CRITERIO-U2"_s, u"CRITERIO-E"_s,  u"CRITERIO-F"_s,  u"CRITERIO-R"_s,  u"CRITERIO-00"_s,
    u"CRITERIO-01"_s, u"CRITERIO-02"_s, u"CRITERIO-03"_s, u"CRITERIO-04"_s, u"CRITERIO-05"_s,
    u"CRITERIO-06"_s, u"CRITERIO-07"_s, u"CRITERIO-08"_s, u"CRITERIO-09"_s, u"CRITERIO-10"_s,
};

// One field the user can search by. Its position in kCamposPesquisa counts as much as its content:
// the position is also the item index in Campo_Pesquisa and the number of the CRITERIO block in
// the statement.
struct CampoPesquisa
{
    // The text shown in the box; it is UTF-8, hence the fromUtf8 where the box is filled.
    const char* item;
    // The parameter used inside the field's own block; it must be spelled as in the statement.
    const char* parametro;
    // Decides how Q_TituloPagarBeforeOpen reads the typed text: as a date, as a number or
    // unchanged as text.
    db::TFieldType tipo;
};
// The order is fixed by the blocks CRITERIO-00 to CRITERIO-10. Index 7, for example, is
// Data_Vencimento, its block is CRITERIO-07 and its parameter DATA_VENCIMENTO. Inserting an entry
// in the middle would shift all later ones onto the wrong block, and also the index ranges tested
// in Campo_PesquisaChange.
const CampoPesquisa kCamposPesquisa[] = {
    {"Numero_Titulo", "NUMERO_TITULO", db::ftString},
    {"Sequencial_Titulo_Pagar", "CHAVE", db::ftFloat},
    {"Codigo_Especie", "CODIGO_ESPECIE", db::ftString},
    {"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", db::ftString},
    {"Favorecido", "FAVORECIDO", db::ftString},
    {"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", db::ftString},
    {"Data_Emissao", "DATA_EMISSAO", db::ftDate},
    {"Data_Vencimento", "DATA_VENCIMENTO", db::ftDate},
    {"Data_Baixa", "DATA_BAIXA", db::ftDate},
    {"Valor", "VALOR", db::ftFloat},
    {"Código Fornecedor", "CODIGO_FORNECEDOR", db::ftString},
};

// The three words become LIKE with wildcards; the other entries go into the SQL as they stand.
// Q_TituloPagarBeforeOpen and AplicaOperadorPesquisa compare the words as text, so a change of
// wording has to be made there too.
const QStringList kOperadoresTexto = {u"Contendo"_s, u"Iniciado"_s, u"Finalizado"_s, u"="_s, u"<"_s,
                                      u"<="_s,       u">"_s,        u">="_s,         u"<>"_s};
// The choice for keys, dates and amounts. It leaves out the three words because a text such as
// "%10%" could be read neither as a number nor as a date.
const QStringList kOperadoresValor = {u"="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s};

// Fields that Q_TituloPagarAfterOpen shows with two decimals. A name the open dataset lacks is
// passed over there.
const char* const kFormatoValor[] = {"VALOR",
                                     "VALOR_TITULO",
                                     "VALOR_PAGO",
                                     "VALOR_LIQUIDO",
                                     "DESPESAS",
                                     "ABATIMENTO",
                                     "DESCONTO",
                                     "MULTA",
                                     "MORA_DIARIA",
                                     "JUROS_MULTA",
                                     "JUROS_MORA",
                                     "DESCONTO_DIARIO",
                                     "VALOR_JUROS",
                                     "VALOR_CARTEIRA",
                                     "TAXA_BOLETO",
                                     "VALOR_ATUALIZADO",
                                     "VALOR_ATUALIZADO_DOLAR",
                                     "VALOR_TOTAL",
                                     "VALOR_LIQUIDO_DOLAR",
                                     "VALOR_ABERTO"};

// The payable's columns that both the insert and the update write, as the value each takes.
QString valorColuna(const QString& c, bool inclusao)
{
    // Dates stored without their time of day, so that comparisons by day, such as a due date
    // against today's midnight, come out exact.
    static const QStringList datas = {u"DATA_EMISSAO"_s, u"DATA_VENCIMENTO_ORIGINAL"_s, u"DATA_VENCIMENTO"_s,
                                      u"DATA_DESCONTO"_s};
    // Amounts for which a missing value is stored as 0, so that sums and differences in the
    // database do not turn null.
    static const QStringList zeros = {u"MULTA"_s,      u"MORA_DIARIA"_s,     u"ABATIMENTO"_s,
                                      u"DESPESAS"_s,   u"DESCONTO_DIARIO"_s, u"JUROS_MULTA"_s,
                                      u"JUROS_MORA"_s, u"VALOR_JUROS"_s};
    // DATA_EMISSAO, for example, gives "TRUNC(:DATA_EMISSAO)" in both statements.
    if (datas.contains(c)) return u"TRUNC(:"_s + c + u")"_s;
    if (zeros.contains(c)) return u"NVL(:"_s + c + u", 0)"_s;
    // A payable without a bank number is stored with a dot. Oracle treats an empty text as null,
    // so an emptied box ends up as the dot too.
    if (c == u"NUMERO_TITULO_BANCO"_s) return u"NVL(:NUMERO_TITULO_BANCO, '.')"_s;
    // Null becomes 0 in the insert alone; an update stores the field as it is, null included.
    if (inclusao && c == u"VALOR_DOCUMENTO"_s) return u"NVL(:VALOR_DOCUMENTO, 0)"_s;
    // Here it is the update that replaces null; a new payable already gets 0 for this field in
    // Q_TituloPagarAfterInsert.
    if (!inclusao && c == u"VALOR_FECHAMENTO_CAMBIO"_s) return u"NVL(:VALOR_FECHAMENTO_CAMBIO, 0)"_s;
    // All remaining columns take their parameter unchanged, so null is stored as null.
    return u":"_s + c;
}

// Both statements are generated from this list, with each name serving as column and as parameter.
// A field missing here can be edited on screen without reaching the table. DATA_BAIXA, VALOR_PAGO
// and SITUACAO_APROVACAO are absent, so saving a payable through this form leaves its settlement
// and approval columns untouched.
const QStringList kColunasGravadas = {
    u"CODIGO_EMPENHO"_s,
    u"CODIGO_FORNECEDOR"_s,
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
    u"ABATIMENTO"_s,
    u"DESPESAS"_s,
    u"CODIGO_EMPRESA"_s,
    u"CODIGO_INDICE"_s,
    u"NUMERO_TITULO_BANCO"_s,
    u"CODIGO_OBJETO_CUSTO"_s,
    u"CODIGO_BANCO"_s,
    u"DESCONTO_DIARIO"_s,
    u"JUROS_MULTA"_s,
    u"JUROS_MORA"_s,
    u"VALOR_JUROS"_s,
    u"OBSERVACAO"_s,
    u"USUARIO_CRIACAO"_s,
    u"CODIGO_EMPRESA_LOCAL"_s,
    u"MODALIDADE_PAGAMENTO"_s,
    u"CAMPO_LIVRE"_s,
    u"CODIGO_BANCO_FORNECEDOR"_s,
    u"CODIGO_AGENCIA_FORNECEDOR"_s,
    u"DIGITO_AGENCIA_FORNECEDOR"_s,
    u"CONTA_CORRENTE_FORNECEDOR"_s,
    u"DIGITO_CONTA_FORNECEDOR"_s,
    u"TIPO_DOCUMENTO"_s,
    u"FINALIDADE_DOC"_s,
    u"TIPO_CONTA"_s,
    u"INSTRUCAO"_s,
    u"CARTEIRA"_s,
    u"FATOR_VENCIMENTO"_s,
    u"DIGITO_CODIGO_BARRA"_s,
    u"NOSSO_NUMERO"_s,
    u"RAZAO_SOCIAL_FAVORECIDO"_s,
    u"TIPO_PESSOA_FAVORECIDO"_s,
    u"CNPJ_CPF_FAVORECIDO"_s,
    u"VALOR_DOCUMENTO"_s,
    u"VALOR_CARTEIRA"_s,
    u"ID_CONTRATO"_s,
    u"DOCUMENTO"_s,
    u"TAXA_BOLETO"_s,
    u"TIPO_DESCONTO"_s,
    u"DATA_FECHAMENTO_CAMBIO"_s,
    u"VALOR_FECHAMENTO_CAMBIO"_s,
    u"COMPRA_GADO_APROVADA"_s,
    u"ID_BOLETIM_OCORRENCIA_DEV"_s,
    u"ID_BOLETIM_OCORRENCIA_GNRE"_s,
    u"SEQUENCIAL_TRIBUTACAO_ENTRADA"_s,
    u"CODIGO_FAVORECIDO"_s,
    u"ID_CTE_VIAGEM"_s,
    u"OBSERVACAO_PAGFOR"_s,
    u"ID_CONTA_CORRENTE_ENTIDADE"_s,
    u"ID_CONTRATO_CAMBIO"_s,
};
// Written when the payable is created and left out of the update: the key, the creating user's
// code and the links to the records it came from keep their first values.
const QStringList kSoNaInclusao = {u"SEQUENCIAL_TITULO_PAGAR"_s, u"CODIGO_USUARIO"_s,
                                   u"SEQUENCIAL_NOTA_ENTRADA"_s, u"ID_ADIANTAMENTO_FORNECEDOR"_s,
                                   u"SEQUENCIAL_ROMANEIO"_s};

} // namespace

// The controls and queries are built before the three form events are attached, since the handlers
// use them without checking that they exist.
TF_Titulo_Pagar::TF_Titulo_Pagar(TComponent* owner) : TF_EntryGrid2(owner)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_Titulo_Pagar::FormCreate)
        .OnShow(&TF_Titulo_Pagar::FormShow)
        .OnDestroy(&TF_Titulo_Pagar::FormDestroy);
}

TF_Titulo_Pagar::~TF_Titulo_Pagar()
{
    // The test matters when another list was created meanwhile: the global then names the newer
    // form and must survive the end of this one.
    if (F_Titulo_Pagar == this) F_Titulo_Pagar = nullptr;
}

void TF_Titulo_Pagar::build()
{
    setObjectName(u"F_Titulo_Pagar"_s);
    SetCaption(u"Título a Pagar"_s);
    resize(1100, 620);
    F_Titulo_Pagar = this;

    ui::Add(ToolBar1, {UI_MAKE(B_Recibo, u"&Recibo"_s)
                           .Hint(u"Imprime o recibo de pagamento"_s)
                           .OnClick(&TF_Titulo_Pagar::B_ReciboClick)});
    // Comes before the layout and the report because both take over the data sources made here:
    // the company box uses DSEmpresa, the grid and the report pipeline use DS_TituloPagar.
    buildConsultas();
    buildRelatorio();

    ui::Lay(ClientArea,
            ui::Column(
                {0, 0, 0, 0}, 0,
                {
                    UI_MAKE(Panel1).Holds(
                        ui::Grid(
                            {
                                ui::At(0, 0, UI_MAKE(Label1, u"E&mpresa"_s)),
                                ui::At(0, 1, 1, 3,
                                       UI_MAKE(Combo_Empresa)
                                           .MinWidth(330)
                                           .Set([this](TDBLookupComboBox& c) {
                                               // The rows come from Q_Empresa, which stays closed
                                               // until FormShow. Key 0 is the row "<Todas>" and
                                               // means no company condition.
                                               c.SetListSource(DSEmpresa);
                                               c.KeyField = u"CODIGO_EMPRESA"_s;
                                               c.ListField = u"RAZAO_SOCIAL"_s;
                                           })
                                           .LabelledBy(Label1)
                                           .OnCloseUp(&TF_Titulo_Pagar::Combo_EmpresaCloseUp)),
                                ui::At(0, 4, 2, 1,
                                       UI_MAKE(GroupBox1, u"Situação"_s)
                                           .Holds(ui::Row({
                                               UI_MAKE(CheckBox1, u"&Abertos"_s).Set([](TCheckBox& c) {
                                                   // The starting choice lists unsettled payables due
                                                   // today or later, since overdue ones have their own
                                                   // box.
                                                   c.SetChecked(true);
                                                   // Blue here and red for "Vencidos" are the colours
                                                   // that DBGrid1DrawColumnCell gives to the matching
                                                   // rows.
                                                   c.SetFontColor(Qt::blue);
                                               }),
                                               UI_MAKE(CheckBox2, u"&Liquidados"_s),
                                               UI_MAKE(CheckBox3, u"&Vencidos"_s).Set([](TCheckBox& c) {
                                                   c.SetFontColor(Qt::red);
                                               }),
                                               UI_MAKE(CheckBox4, u"Pag&For"_s),
                                           }))),
                                ui::At(1, 0, UI_MAKE(Label2, u"&Pesquisa"_s)),
                                ui::At(1, 1,
                                       UI_MAKE(Campo_Pesquisa, csDropDownList).Width(190).LabelledBy(Label2)),
                                ui::At(1, 2, UI_MAKE(Operador_Pesquisa, csDropDownList).Width(100)),
                                ui::At(1, 3,
                                       UI_MAKE(Word_Search)
                                           .MinWidth(200)
                                           .OnKeyDown([this](QObject*, int& k, Qt::KeyboardModifiers) {
                                               if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                                                   // Zeroing the key marks it as handled, so that Enter
                                                   // starts the search and nothing else.
                                                   k = 0;
                                                   B_Pesquisa->Click();
                                               }
                                           })),
                                ui::At(0, 5, 2, 1, UI_MAKE(Caixa_Pesquisa).Set([](TRadioGroup& r) {
                                    // Read by position in Q_TituloPagarBeforeOpen: 0 upper case, 1
                                    // lower case, and 2 leaves the text as typed.
                                    r.SetItems({u"&Maiúsculas"_s, u"Mi&núsculas"_s, u"&Idêntico"_s});
                                    r.SetColumns(3);
                                    r.SetItemIndex(0);
                                })),
                                ui::At(1, 6,
                                       UI_MAKE(B_Pesquisa, u"Pes&quisar"_s)
                                           .Hint(u"Pesquisa os títulos (F9)"_s)
                                           .OnClick(&TF_Titulo_Pagar::B_PesquisaClick)),
                            })
                            .Margins({8, 6, 8, 6})
                            .ColumnStretch(7, 1)),
                    UI_MAKE(DBGrid1).Stretch(1),
                }));

    // Filling the box in table order is what makes its item index usable as an index into
    // kCamposPesquisa.
    for (const CampoPesquisa& c : kCamposPesquisa)
        Campo_Pesquisa->AddItem(QString::fromUtf8(c.item));
    Campo_Pesquisa->SetItemIndex(0);
    // The first field is a text, so the longer operator list fits it; later changes of field go
    // through Campo_PesquisaChange.
    Operador_Pesquisa->SetItems(kOperadoresTexto);
    Operador_Pesquisa->SetItemIndex(0);

    DBGrid1->SetDataSource(DS_TituloPagar);
    // The grid is for looking and choosing; changes go through the detail, where the rest of the
    // payable is visible.
    DBGrid1->SetReadOnly(true);
    // Several rows can be marked so that B_ReciboClick can pass all their keys to one receipt.
    DBGrid1->SetOptions(DBGrid1->Options | dgMultiSelect);
    struct Coluna
    {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // Field, caption and width in pixels. The field names must be columns or aliases of
    // Q_TituloPagar; RETORNO is the 0 or 1 that is drawn as an icon.
    const Coluna colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", 60},
        {"SEQUENCIAL_TITULO_PAGAR", "Chave", 70},
        {"CODIGO_ESPECIE", "Espécie", 60},
        {"NUMERO_TITULO", "Número", 90},
        {"CODIGO_CLIENTE_FORNECEDOR", "Fornecedor", 75},
        {"RAZAO_SOCIAL_FORNECEDOR", "Favorecido", 250},
        {"DATA_VENCIMENTO", "Vencimento", 85},
        {"CIFRA", "Moeda", 50},
        {"VALOR", "Valor", 95},
        {"SITUACAO", "Situação", 85},
        {"RETORNO", "PagFor", 40},
        {"VALOR_ATUALIZADO", "Valor Atualizado", 105},
        {"VALOR_PAGO", "Valor Pago", 95},
        {"NUMERO_TITULO_BANCO", "Nº Título Banco", 120},
        {"DATA_VENCIMENTO_ORIGINAL", "Vencto Original", 95},
        {"DATA_BAIXA", "Liquidação", 85},
        {"CODIGO_TIPO_BAIXA", "Tipo Baixa", 65},
        {"DESCRICAO_MODALIDADE_PAGAMENTO", "Modalidade Pagamento", 150},
        {"CODIGO_BANCO_PAGAMENTO", "Banco Pagamento", 100},
        {"CODIGO_AGENCIA_PAGAMENTO", "Agência Pagamento", 100},
        {"NUMERO_CONTA_PAGAMENTO", "Conta Corrente Pagamento", 150},
        {"DOCUMENTO_PAGAMENTO", "Documento Pagamento", 150},
    };
    for (const Coluna& c : colunas) {
        TColumn& col =
            DBGrid1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        // The icon column is the one centred column; the others keep the alignment of their field.
        if (qstrcmp(c.campo, "RETORNO") == 0) {
            col.Alignment = taCenter;
            col.AlignmentSet = true;
        }
    }
    Grid = DBGrid1;

    DBGrid1->OnDrawColumnCell = [this](TDBGrid& g, int r, TColumn& c, int st, TCellStyle& s) {
        DBGrid1DrawColumnCell(g, r, c, st, s);
    };
    for (QObject* o :
         {static_cast<QObject*>(DBGrid1->viewport()), static_cast<QObject*>(DBGrid1->horizontalHeader())})
        o->installEventFilter(new LarguraPagFor(DBGrid1));
    // Goes through the button rather than the handler, so a double click does nothing while
    // changing is disabled.
    DBGrid1->OnDblClick = [this](QObject*) {
        if (B_Altera->Enabled()) B_Altera->Click();
    };
    DBGrid1->OnTitleClick = [this](TColumn& c) { OnCliqueTitulo(c); };
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
    // the list prints its own listing
    B_Print->SetEnabled(true);
    B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
    CheckBox2->OnClick = [this](QObject* s) { CheckBox2Click(s); };
    CheckBox4->OnClick = [this](QObject* s) { CheckBox4Click(s); };
    Campo_Pesquisa->OnChange = [this](QObject* s) { Campo_PesquisaChange(s); };
    // F9 works as the search button wherever the focus is in the form.
    OnKeyDown = [this](QObject*, int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_F9) {
            k = 0;
            B_Pesquisa->Click();
        }
    };
    // Without this the focused control would get the key first and the F9 handler above would miss
    // it.
    KeyPreview = true;
}

// Creates the queries and their texts but opens none of them. Q_TituloPagar gets its parameter
// types, neutral parameter values, write statements and events here, so that the detail or another
// holder can open it even if this list is not shown.
void TF_Titulo_Pagar::buildConsultas()
{
    Q_Empresa = new db::TQuery(this);
    Q_Empresa->setObjectName(u"Q_Empresa"_s);
    // The code goes in front of the name with two digits: company 5 reads "(05) " and then its
    // name. The added row with code 0 is what the search later takes as no company filter.
    Q_Empresa->SetSQLText(QStringLiteral(R"(SELECT /*PRG #4043*/ CODIGO_EMPRESA, RAZAO_SOCIAL FROM (
SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
UNION ALL
SELECT 0, '<Todas>' FROM DUAL)
 ORDER BY 2)"));
    DSEmpresa = new db::TDataSource(this);
    DSEmpresa->setObjectName(u"DSEmpresa"_s);
    DSEmpresa->SetDataSet(Q_Empresa);

    // One flag per company. A company without a row gives an empty result, which B_AlteraClick
    // takes as a refusal.
    Q_BloqueiaAlteracaoTitulo = new db::TQuery(this);
    Q_BloqueiaAlteracaoTitulo->setObjectName(u"Q_BloqueiaAlteracaoTitulo"_s);
    Q_BloqueiaAlteracaoTitulo->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #4043*/ NVL(ALTERA_TITULO_PAGAR, 0) ALTERA_TITULO_PAGAR FROM NIMBO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)"));
    // Sums the amounts of the payable's occurrences that add to its rebate. The NVL makes it yield
    // one row with 0 when there are none, so Q_TituloPagarBeforePost can read the field without
    // testing for an empty result.
    Q_Ocorrencias = new db::TQuery(this);
    Q_Ocorrencias->setObjectName(u"Q_Ocorrencias"_s);
    Q_Ocorrencias->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #4043*/ NVL(SUM(TO_NUMBER(H.COMPLEMENTO)), 0) ABATIMENTO
  FROM NIMBO_FIN.HISTORICO_OCORRENCIA H, NIMBO_FIN.OCORRENCIA_PAGAR O
 WHERE O.CODIGO_OCORRENCIA = H.CODIGO_OCORRENCIA
   AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A' AND O.TIPO_MODIFICACAO = 'A'
   AND O.ATUALIZA_TITULO = 1
   AND H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)"));
    // The count is above 0 when the user may work with the company; Q_TituloPagarBeforePost runs
    // it once for the payable's company and once for the collection place.
    Q_ValidaEmpresa = new db::TQuery(this);
    Q_ValidaEmpresa->setObjectName(u"Q_ValidaEmpresa"_s);
    Q_ValidaEmpresa->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #4043*/ COUNT(*) QTDE FROM NIMBO.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)"));

    // Each optional condition stands between its (I) and (F) marks, which AtivaBlocosSQL uses to
    // switch it. Keep a block on one line, and keep a single "=" in each numbered one:
    // AplicaOperadorPesquisa works line by line and replaces every "=" it meets there. ABERTO,
    // LIQUIDADO and VENCIDO restrict nothing in the SQL itself; they carry the situation chosen to
    // Q_TituloPagarBeforeOpen, which reads them back.
    Q_TituloPagar = new db::TQuery(this);
    Q_TituloPagar->setObjectName(u"Q_TituloPagar"_s);
    // The conditions end the statement, so that a line a holder appends is one more condition. A payable
    // with several exchange contracts is one row still, at the rate of its latest contract.
    Q_TituloPagar->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR,
       T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR, T.NUMERO_TITULO, T.MULTA,
       T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO, T.DATA_BAIXA, T.VALOR_PAGO, T.SEQUENCIAL_ESPECIE_TITULO,
       T.ORIGEM, T.JUSTIFICATIVA, T.USUARIO_BAIXA, T.ABATIMENTO, T.DESPESAS, T.CODIGO_EMPRESA, T.CODIGO_INDICE,
       T.NUMERO_TITULO_BANCO, T.CODIGO_TIPO_BAIXA, T.NUMERO_RECNO_DATAFLEX, T.CODIGO_USUARIO, T.CODIGO_BANCO,
       T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA, T.JUROS_MORA, T.FINALIDADE_CHEQUE,
       T.OBSERVACAO, T.FINALIDADE_TITULO, T.CODIGO_REPRESENTANTE, T.CODIGO_CLIENTE,
       T.PEDIDO_CHEQUE, T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR,
       T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.NOSSO_NUMERO, T.ANO_NOSSO_NUMERO,
       T.STATUS_PAGFOR, T.DATA_BAIXA_PAGFOR, T.CARTEIRA, T.VALOR_DOCUMENTO, T.FATOR_VENCIMENTO,
       T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE, T.FINALIDADE_DOC, T.DIGITO_CODIGO_BARRA, T.TIPO_DOCUMENTO,
       T.USUARIO_APROVACAO_PAGTO, T.DATA_APROVACAO_PAGTO, T.INSTRUCAO, T.ID_CONTRATO, T.VALOR_JUROS,
       T.SITUACAO_APROVACAO, T.DOCUMENTO, T.USUARIO_CRIACAO, T.CODIGO_EMPRESA_LOCAL, T.TIPO_CONTA,
       T.USUARIO_REDIRECIONAMENTO, T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_CRIACAO, T.RAZAO_SOCIAL_FAVORECIDO,
       T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.VALOR_CARTEIRA, T.EXCLUIR_FLUXO_CAIXA,
       T.DATA_REDIRECIONAMENTO, T.TAXA_BOLETO, T.TIPO_DESCONTO, T.DATA_FECHAMENTO_CAMBIO,
       T.VALOR_FECHAMENTO_CAMBIO, T.COMPRA_GADO_APROVADA, T.ID_INTEGRACAO_CONTABIL, T.ID_BOLETIM_OCORRENCIA_DEV,
       T.ID_BOLETIM_OCORRENCIA_GNRE, T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.CODIGO_FAVORECIDO, T.ID_CTE_VIAGEM,
       T.TITULO_ICMS_FRETE, T.ID_ADIANTAMENTO_FORNECEDOR, T.PAGAMENTO_ANTECIPADO_LIBERADO, T.SEQUENCIAL_ROMANEIO,
       T.OBSERVACAO_PAGFOR, T.ID_CONTA_CORRENTE_ENTIDADE, T.ID_CONTRATO_CAMBIO,
       CASE WHEN T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL
            THEN T.VALOR * NVL(DECODE(T.ORIGEM, 'T', CC.VALOR_CAMBIO), NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE))
            ELSE T.VALOR END VALOR_TITULO,
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_LIQUIDO,
       CASE WHEN T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL
            THEN (T.VALOR - ROUND(NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2))
                 * NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)
            ELSE NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) END VALOR_ATUALIZADO,
       CASE WHEN T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL
            THEN T.VALOR - ROUND(NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2)
            ELSE NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE)
                 / NVL(NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE), 1) END VALOR_ATUALIZADO_DOLAR,
       ROUND(NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2) VALOR_LIQUIDO_DOLAR,
       NIMBO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_ABERTO,
       NVL(DECODE(T.ORIGEM, 'T', CC.VALOR_CAMBIO), NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)) VALOR_CAMBIO,
       NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE) COTACAO_HOJE,
       TO_CHAR(:HOJE, 'DD/MM/YYYY') || ' - ' || TO_CHAR(NIMBO_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE), 'FM9990D000') COTACAO_DIA,
       T.VALOR VALOR_TOTAL,
       E.CODIGO_ESPECIE, F.RAZAO_SOCIAL FAVORECIDO, I.MASCARA, I.CIFRA, I.DESCRICAO DESCRICAO_INDICE,
       DECODE(T.CODIGO_CLIENTE, NULL, F.CGC, L.CGC) CGC_FORNECEDOR,
       DECODE(T.CODIGO_CLIENTE, NULL, F.RAZAO_SOCIAL, L.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,
       DECODE(T.CODIGO_CLIENTE, NULL, F.TIPO_PESSOA, L.TIPO_PESSOA) TIPO_PESSOA_FORNECEDOR,
       DECODE(T.CODIGO_CLIENTE, NULL, T.CODIGO_FORNECEDOR, L.CODIGO_CLIENTE) CODIGO_CLIENTE_FORNECEDOR,
       F.CODIGO_BANCO CODIGO_BANCO_F, F.CODIGO_AGENCIA CODIGO_AGENCIA_F, F.DIGITO_AGENCIA DIGITO_AGENCIA_F,
       F.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_F, F.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_F,
       F.NOME_FANTASIA NOME_FANTASIA_FORNECEDOR, FAVORECIDO.RAZAO_SOCIAL RAZAO_FAVORECIDO,
       P.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, LOCAL.RAZAO_SOCIAL RAZAO_SOCIAL_LOCAL,
       E.DESCRICAO DESCRICAO_ESPECIE_TITULO, B.NOME NOME_BANCO,
       DECODE(T.SITUACAO_APROVACAO, 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado') SITUACAO,
       (SELECT MAX(A.USUARIO) FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A
         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V'
           AND A.DATA_APROVACAO = (SELECT MAX(A2.DATA_APROVACAO) FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A2
                                    WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'V')) USUARIO_VISTO,
       (SELECT MAX(A.USUARIO) FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A
         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A'
           AND A.DATA_APROVACAO = (SELECT MAX(A2.DATA_APROVACAO) FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A2
                                    WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'A')) USUARIO_APROVACAO,
       (SELECT TO_CHAR(MAX(A.DATA_APROVACAO), 'DD/MM/YYYY HH24:MI:SS') FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A
         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') DATA_VISTO,
       (SELECT TO_CHAR(MAX(A.DATA_APROVACAO), 'DD/MM/YYYY HH24:MI:SS') FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A
         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') DATA_APROVACAO,
       (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A
         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') EXISTE_APROVACAO,
       (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO A
         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') EXISTE_VISTO,
       CASE WHEN T.DATA_BAIXA IS NULL
             AND EXISTS (SELECT 1 FROM NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO IPE
                          WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPE.RETORNO IS NULL)
            THEN 1 ELSE 0 END RETORNO,
       TO_CHAR(T.DATA_REDIRECIONAMENTO, 'DD/MM/YYYY HH24:MI:SS') DATA_HORA_REDIRECIONAMENTO,
       DECODE(T.TIPO_DESCONTO, 'P', '%', 'V', '$') DESC_TIPO_DESCONTO,
       (SELECT DECODE(COUNT(DISTINCT M.DESCRICAO_MODALIDADE), 0, NULL, 1, MAX(M.DESCRICAO_MODALIDADE), 'DIVERSAS')
          FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE M
         WHERE M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) DESCRICAO_MODALIDADE_PAGAMENTO,
       (SELECT DECODE(COUNT(DISTINCT NVL(AG.CODIGO_BANCO, 0)), 0, NULL, 1, TO_CHAR(MAX(AG.CODIGO_BANCO)), 'DIVERSOS')
          FROM NIMBO_FIN.PAGAMENTO_TITULO PT, NIMBO_FIN.MOVIMENTO_BANCARIO MB, NIMBO_FIN.CONTA_CORRENTE CT, NIMBO_FIN.AGENCIA AG
         WHERE MB.SEQUENCIAL_MOVIMENTO(+) = PT.SEQUENCIAL_MOVIMENTO_BANCARIO
           AND CT.SEQUENCIAL_CONTA_CORRENTE(+) = MB.SEQUENCIAL_CONTA_CORRENTE
           AND AG.SEQUENCIAL_AGENCIA(+) = CT.SEQUENCIAL_AGENCIA
           AND PT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) CODIGO_BANCO_PAGAMENTO,
       (SELECT DECODE(COUNT(DISTINCT NVL(AG.NUMERO_AGENCIA, '0')), 0, NULL, 1, MAX(AG.NUMERO_AGENCIA), 'DIVERSAS')
          FROM NIMBO_FIN.PAGAMENTO_TITULO PT, NIMBO_FIN.MOVIMENTO_BANCARIO MB, NIMBO_FIN.CONTA_CORRENTE CT, NIMBO_FIN.AGENCIA AG
         WHERE MB.SEQUENCIAL_MOVIMENTO(+) = PT.SEQUENCIAL_MOVIMENTO_BANCARIO
           AND CT.SEQUENCIAL_CONTA_CORRENTE(+) = MB.SEQUENCIAL_CONTA_CORRENTE
           AND AG.SEQUENCIAL_AGENCIA(+) = CT.SEQUENCIAL_AGENCIA
           AND PT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) CODIGO_AGENCIA_PAGAMENTO,
       (SELECT DECODE(COUNT(DISTINCT NVL(CT.NUMERO_CONTA, '0')), 0, NULL, 1, MAX(CT.NUMERO_CONTA), 'DIVERSAS')
          FROM NIMBO_FIN.PAGAMENTO_TITULO PT, NIMBO_FIN.MOVIMENTO_BANCARIO MB, NIMBO_FIN.CONTA_CORRENTE CT
         WHERE MB.SEQUENCIAL_MOVIMENTO(+) = PT.SEQUENCIAL_MOVIMENTO_BANCARIO
           AND CT.SEQUENCIAL_CONTA_CORRENTE(+) = MB.SEQUENCIAL_CONTA_CORRENTE
           AND PT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) NUMERO_CONTA_PAGAMENTO,
       (SELECT DECODE(COUNT(DISTINCT NVL(DECODE(MB.SEQUENCIAL_MOVIMENTO, NULL, NULL, '(' || MB.TIPO_MOVIMENTO || ') ' || MB.DOCUMENTO), '0')),
                      0, NULL, 1, MAX(DECODE(MB.SEQUENCIAL_MOVIMENTO, NULL, NULL, '(' || MB.TIPO_MOVIMENTO || ') ' || MB.DOCUMENTO)), 'DIVERSOS')
          FROM NIMBO_FIN.PAGAMENTO_TITULO PT, NIMBO_FIN.MOVIMENTO_BANCARIO MB
         WHERE MB.SEQUENCIAL_MOVIMENTO(+) = PT.SEQUENCIAL_MOVIMENTO_BANCARIO
           AND PT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) DOCUMENTO_PAGAMENTO,
       (SELECT COUNT(*) FROM NIMBO_FIN.CONTRATO_CAMBIO X WHERE X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) CONTRATO_CAMBIO,
       NVL(F_FAV_CCE.CGC, FAVORECIDO.CGC) CGC_FAVORECIDO,
       NVL(BFAV_CCE.CODIGO_BANCO, BFAV.CODIGO_BANCO) || '-' || NVL(BFAV_CCE.NOME, BFAV.NOME) BANCO_FAV,
       TO_CHAR(NVL(CCE.AGENCIA, FAVORECIDO.CODIGO_AGENCIA)) CODIGO_AGENCIA_FAV,
       NVL(CCE.CONTA, FAVORECIDO.CONTA_CORRENTE_FORNECEDOR) || '-' || NVL(CCE.DIGITO_CONTA, FAVORECIDO.DIGITO_CONTA_CORRENTE) CONTA_CORRENTE_FAV,
       F_FAV_CCE.TIPO_PESSOA TIPO_PESSOA_FAVORECIDO_CCE, CCE.CODIGO_BANCO CODIGO_BANCO_FAVORECIDO_CCE,
       CCE.CONTA CONTA_FAVORECIDO_CCE, CCE.DIGITO_CONTA DIGITO_CONTA_FAVORECIDO_CCE,
       CCE.AGENCIA AGENCIA_FAVORECIDO_CCE, CCE.DIGITO_AGENCIA DIGITO_AGENCIA_CCE,
       :ABERTO P_ABERTO, :VENCIDO P_VENCIDO, :LIQUIDADO P_LIQUIDADO, :CHAVE P_CHAVE, :HOJE P_HOJE, :USUARIO USUARIO,
       :EMPRESA P_EMPRESA, :NUMERO_TITULO P_NUMERO_TITULO, :CODIGO_ESPECIE P_CODIGO_ESPECIE,
       :NUMERO_TITULO_BANCO P_NUMERO_TITULO_BANCO, :FAVORECIDO P_FAVORECIDO, :NOME_FANTASIA P_NOME_FANTASIA,
       :DATA_EMISSAO P_DATA_EMISSAO, :DATA_VENCIMENTO P_DATA_VENCIMENTO, :DATA_BAIXA P_DATA_BAIXA, :VALOR P_VALOR,
       :RETORNO_PAGFOR P_RETORNO_PAGFOR
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_FIN.INDICE I, NIMBO_FIN.ESPECIE_TITULO E, NIMBO_FIN.BANCO B,
       NIMBO_MAT.FORNECEDOR F, NIMBO_MAT.FORNECEDOR FAVORECIDO, NIMBO_FIN.CLIENTE L, NIMBO_FIS.EMPRESA P,
       NIMBO_FIS.EMPRESA LOCAL, NIMBO_FIN.CONTRATO_CAMBIO CC, NIMBO_FIN.CONTA_CORRENTE_ENTIDADE CCE,
       NIMBO_MAT.FORNECEDOR F_FAV_CCE, NIMBO_FIN.BANCO BFAV, NIMBO_FIN.BANCO BFAV_CCE, NIMBO.CONFIG_NIMBO CFG
 WHERE I.CODIGO_INDICE = T.CODIGO_INDICE
   AND E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
   AND B.CODIGO_BANCO(+) = T.CODIGO_BANCO
   AND F.CODIGO_FORNECEDOR(+) = T.CODIGO_FORNECEDOR
   AND FAVORECIDO.CODIGO_FORNECEDOR(+) = T.CODIGO_FAVORECIDO
   AND L.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA
   AND LOCAL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL
   AND CC.SEQUENCIAL_TITULO_PAGAR(+) = T.SEQUENCIAL_TITULO_PAGAR
   AND CC.ID_CONTRATO_CAMBIO(+) = (SELECT MAX(X.ID_CONTRATO_CAMBIO) FROM NIMBO_FIN.CONTRATO_CAMBIO X
                                    WHERE X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
   AND CCE.ID_CONTA_CORRENTE_ENTIDADE(+) = T.ID_CONTA_CORRENTE_ENTIDADE
   AND F_FAV_CCE.ID_ENTIDADE(+) = CCE.ID_ENTIDADE_FAVORECIDO
   AND BFAV.CODIGO_BANCO(+) = FAVORECIDO.CODIGO_BANCO
   AND BFAV_CCE.CODIGO_BANCO(+) = CCE.CODIGO_BANCO
   AND T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM NIMBO.EMPRESAS_PERMITIDAS EP)
   AND LOCAL.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM NIMBO.EMPRESAS_PERMITIDAS EP)
   /*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/
   /*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/
   /*CRITERIO-C(I)*/ AND T.DATA_VENCIMENTO < :HOJE /*CRITERIO-C(F)*/
   /*CRITERIO-D(I)*/ AND T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') /*CRITERIO-D(F)*/
   /*CRITERIO-F(I)*/ AND (T.DATA_VENCIMENTO >= :HOJE OR T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) /*CRITERIO-F(F)*/
   /*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/
   /*CRITERIO-U2(I)*/ AND EXISTS (SELECT 1 FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO ETU WHERE ETU.ID_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND ETU.USUARIO = :USUARIO) /*CRITERIO-U2(F)*/
   /*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/
   /*CRITERIO-R(I)*/ AND T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO IPE WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPE.RETORNO IS NULL) /*CRITERIO-R(F)*/
   /*CRITERIO-00(I)*/ AND T.NUMERO_TITULO = :NUMERO_TITULO /*CRITERIO-00(F)*/
   /*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE /*CRITERIO-01(F)*/
   /*CRITERIO-02(I)*/ AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE /*CRITERIO-02(F)*/
   /*CRITERIO-03(I)*/ AND T.NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO /*CRITERIO-03(F)*/
   /*CRITERIO-04(I)*/ AND F.RAZAO_SOCIAL = :FAVORECIDO /*CRITERIO-04(F)*/
   /*CRITERIO-05(I)*/ AND F.NOME_FANTASIA = :NOME_FANTASIA /*CRITERIO-05(F)*/
   /*CRITERIO-06(I)*/ AND T.DATA_EMISSAO = :DATA_EMISSAO /*CRITERIO-06(F)*/
   /*CRITERIO-07(I)*/ AND T.DATA_VENCIMENTO = :DATA_VENCIMENTO /*CRITERIO-07(F)*/
   /*CRITERIO-08(I)*/ AND T.DATA_BAIXA = :DATA_BAIXA /*CRITERIO-08(F)*/
   /*CRITERIO-09(I)*/ AND T.VALOR = :VALOR /*CRITERIO-09(F)*/
   /*CRITERIO-10(I)*/ AND TO_CHAR(T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR /*CRITERIO-10(F)*/)"));
    // A parameter whose block is off may be sent as null, so the types are declared by hand
    // instead of being taken from a value.
    struct Tipo
    {
        const char* nome;
        db::TFieldType tipo;
    };
    // CHAVE also stands in kCamposPesquisa, with the same type, so the second loop below changes
    // nothing for it.
    const Tipo tipos[] = {{"HOJE", db::ftDate},        {"ABERTO", db::ftString},
                          {"LIQUIDADO", db::ftString}, {"VENCIDO", db::ftString},
                          {"CHAVE", db::ftFloat},      {"USUARIO", db::ftString},
                          {"EMPRESA", db::ftFloat},    {"RETORNO_PAGFOR", db::ftInteger}};
    for (const Tipo& t : tipos)
        Q_TituloPagar->ParamByName(QString::fromLatin1(t.nome)).SetDataType(t.tipo);
    for (const CampoPesquisa& c : kCamposPesquisa)
        Q_TituloPagar->ParamByName(QString::fromLatin1(c.parametro)).SetDataType(c.tipo);
    // Zero stands for no condition in CHAVE, EMPRESA and RETORNO_PAGFOR. With these starting
    // values a holder has to set only the parameter it wants to filter by.
    Q_TituloPagar->ParamByName(u"CHAVE"_s).SetAsFloat(0);
    Q_TituloPagar->ParamByName(u"EMPRESA"_s).SetAsFloat(0);
    Q_TituloPagar->ParamByName(u"RETORNO_PAGFOR"_s).SetAsInteger(0);
    // All three set to "S" match none of the situation cases in Q_TituloPagarBeforeOpen, so
    // without further choice the payables come whatever their situation.
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        Q_TituloPagar->ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);

    // Owned by the form; the query gets a plain pointer to it below.
    UpdateSQL1 = std::make_unique<db::TUpdateSQL>();
    QStringList colunas, valores, sets;
    // Columns and values grow in the same pass, so the n-th value belongs to the n-th column
    // whatever order the lists have.
    for (const QString& c : kSoNaInclusao + kColunasGravadas) {
        colunas << c;
        valores << valorColuna(c, true);
    }
    // Runs over the shared list alone, which is how the key and the links in kSoNaInclusao stay
    // out of the update.
    for (const QString& c : kColunasGravadas)
        sets << c + u" = "_s + valorColuna(c, false);
    // The creation date comes from the database clock and is part of the insert alone, so later
    // changes keep it.
    UpdateSQL1->InsertSQL = {u"INSERT /*PRG #4043*/ INTO NIMBO_FIN.TITULO_PAGAR"_s,
                             u"  ("_s + colunas.join(u", "_s) + u", DATA_CRIACAO)"_s, u"VALUES"_s,
                             u"  ("_s + valores.join(u", "_s) + u", SYSDATE)"_s};
    // The OLD_ prefix binds the value the field had when the row was loaded, so the row is found
    // by its stored key.
    UpdateSQL1->ModifySQL = {u"UPDATE /*PRG #4043*/ NIMBO_FIN.TITULO_PAGAR SET"_s,
                             u"  "_s + sets.join(u", "_s),
                             u" WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR"_s};
    UpdateSQL1->DeleteSQL = {
        u"DELETE /*PRG #4043*/ FROM NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR"_s};
    // With cached updates a Post keeps the change in the dataset; the statements of UpdateSQL1 run
    // when the updates are applied.
    Q_TituloPagar->CachedUpdates = true;
    Q_TituloPagar->UpdateObject = UpdateSQL1.get();
    // Attached to the dataset and not to the search button, so the blocks are chosen at every
    // open, also when the detail or another holder opens the query.
    Q_TituloPagar->BeforeOpen = [this](db::TDataSet& d) { Q_TituloPagarBeforeOpen(d); };
    Q_TituloPagar->AfterOpen = [this](db::TDataSet& d) { Q_TituloPagarAfterOpen(d); };
    Q_TituloPagar->AfterInsert = [this](db::TDataSet& d) { Q_TituloPagarAfterInsert(d); };
    Q_TituloPagar->BeforePost = [this](db::TDataSet& d) { Q_TituloPagarBeforePost(d); };
    Q_TituloPagar->AfterPost = [this](db::TDataSet& d) { Q_TituloPagarAfterPost(d); };
    Q_TituloPagar->AfterEdit = [this](db::TDataSet& d) { Q_TituloPagarAfterEdit(d); };
    Q_TituloPagar->BeforeDelete = [this](db::TDataSet& d) { Q_TituloPagarBeforeDelete(d); };

    DS_TituloPagar = new db::TDataSource(this);
    DS_TituloPagar->setObjectName(u"DS_TituloPagar"_s);
    DS_TituloPagar->SetDataSet(Q_TituloPagar);
    MainTable = Q_TituloPagar;
}

// Reads the current row of the list. As usual for FieldByName, an unknown name raises an error
// instead of giving a null.
db::TField& TF_Titulo_Pagar::Campo(const QString& nome) const
{
    return Q_TituloPagar->FieldByName(nome);
}

// Does not return: Abort raises the silent exception. Callers rely on this and go on below the
// call without an else, and inside BeforePost or BeforeDelete the exception is what cancels the
// operation.
void TF_Titulo_Pagar::Recusa(const QString& mensagem, TMsgDlgType tipo, QWidget* foco)
{
    MessageDlg(mensagem, tipo, {mbOK});
    // A null foco gives a null cast and is skipped, as is a control that cannot take the focus at
    // the moment, for instance when the detail is not on screen.
    if (auto* c = dynamic_cast<TControl*>(foco); c && c->CanFocus()) c->SetFocus();
    Abort();
}

void TF_Titulo_Pagar::FormCreate(QObject* Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    // One detail serves the form for its whole life. It is given this form itself, so it works on
    // the same Q_TituloPagar and its current row.
    detalhe_ = Create<TF_Titulo_Pagar_Detalhe>(this, *this);
    recibo_ = new TF_Titulo_Pagar_DataPagamento(this);
    MainTable = Q_TituloPagar;
    detalhe_->MainTable = Q_TituloPagar;
    // "O" lets Q_TituloPagarBeforeDelete accept the origins M, T, A and O. FormShow replaces it
    // with "T", so a list that is created as a helper and not shown keeps the wider permission.
    v_origem = u"O"_s;
    vCapitalGiro = false;
    // Saved while the text is as built. A search with another operator rewrites the "=" of its
    // block, and B_PesquisaClick needs this copy to start again from.
    sql_titulo_pagar = Q_TituloPagar->SQL().join(QLatin1Char('\n'));
    // Opened for the session's company at first; B_AlteraClick opens it again for the company of
    // the payable at hand.
    ReabreConsulta(*Q_BloqueiaAlteracaoTitulo, {{u"CODIGO_EMPRESA"_s, EmpresaAtual().toDouble()}});
}

void TF_Titulo_Pagar::FormDestroy(QObject* Sender)
{
    // The detail refers to this form and its dataset, so it goes before the base class takes the
    // form down.
    if (detalhe_) detalhe_->Free();
    TF_EntryGrid2::FormDestroy(Sender);
}

void TF_Titulo_Pagar::FormShow(QObject* Sender)
{
    // Closed and opened again so that each showing has the companies as they now are.
    Q_Empresa->Close();
    Q_Empresa->Open();
    // Chooses "<Todas>". It has to come before the click below, because the search reads the key
    // from the box.
    Combo_Empresa->SetKeyValue(0);
    Campo_Pesquisa->SetItemIndex(0);
    Campo_PesquisaChange(Campo_Pesquisa);
    // Showing the form runs a search at once, using the boxes as they stand.
    B_Pesquisa->Click();
    // The receipt button appears when the setting is 1; a missing setting converts to 0 and hides
    // it.
    B_Recibo->SetVisible(BuscaConfiguracao(u"Recibo_Titulo_Pagar"_s).toInt() == 1);
    titulo.clear();
    utiliza_devolucao = 0;
    v_CadastroContrato = false;
    // From here on, payables of origin M, T, A or O can no longer be deleted through this list.
    v_origem = u"T"_s;
    TF_EntryGrid2::FormShow(Sender);
}

// True when the user may see just the payables he or she created. The NVL turns an empty
// permission into 0, and a null result, meaning no employee record was found for the user name,
// counts the same.
bool TF_Titulo_Pagar::SomenteTitulosDoUsuario()
{
    const QVariant v = BuscaCampo(u"NIMBO_RH.FUNCIONARIO"_s, u"NVL(VISUALIZAR_TITULO_PAGAR, 0)"_s,
                                  u"USERNAME"_s, QString(), UsuarioBanco().trimmed());
    return v.isNull() || v.toInt() == 0;
}

// Stores the three boxes as "S" or "N" without opening anything. The conditions follow at the
// open, so this must run before it.
void TF_Titulo_Pagar::ParametrosDeSituacao()
{
    auto sn = [](TCheckBox* c) { return c->Checked() ? u"S"_s : u"N"_s; };
    Q_TituloPagar->ParamByName(u"ABERTO"_s).SetAsString(sn(CheckBox1));
    Q_TituloPagar->ParamByName(u"LIQUIDADO"_s).SetAsString(sn(CheckBox2));
    Q_TituloPagar->ParamByName(u"VENCIDO"_s).SetAsString(sn(CheckBox3));
}

// Chooses the conditions for every open of the query. Company, key, situation and PagFor come from
// the parameters; the typed search comes from the controls and is used when the list is visible or
// searching. An exception raised here stops the open.
void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(db::TDataSet&)
{
    db::TQuery& q = *Q_TituloPagar;
    // Blocks stay in the text as the last open left them, so all are switched off before the ones
    // now needed are switched on.
    AtivaBlocosSQL(q, kBlocos, false);
    // The server's date at midnight. With the hour kept, a payable due today and stored as 00:00
    // would count as overdue from the first minute of the day.
    q.ParamByName(u"HOJE"_s).SetAsDateTime(QDateTime(DataHoraServidor().date(), QTime()));
    q.ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco().trimmed());
    QStringList on;
    if (SomenteTitulosDoUsuario()) on << u"CRITERIO-U"_s;
    // Applies to every user and every open, even one by key: a payable is listed if its species is
    // granted to the user.
    on << u"CRITERIO-U2"_s;
    if (q.ParamByName(u"EMPRESA"_s).AsFloat() != 0) on << u"CRITERIO-E"_s;
    if (q.ParamByName(u"RETORNO_PAGFOR"_s).AsInteger() == 1) on << u"CRITERIO-R"_s;
    // A given key leaves the situation aside, so a settled or overdue payable is found as well.
    // The company and user conditions still hold.
    if (q.ParamByName(u"CHAVE"_s).AsFloat() != 0) {
        on << u"CRITERIO-01"_s;
    } else {
        const bool a = q.ParamByName(u"ABERTO"_s).AsString() == u"S"_s;
        const bool l = q.ParamByName(u"LIQUIDADO"_s).AsString() == u"S"_s;
        const bool v = q.ParamByName(u"VENCIDO"_s).AsString() == u"S"_s;
        // Open alone means unsettled and due today or later. Open with settled adds the settled
        // ones of any due date; open with overdue is everything unsettled. Settled with overdue
        // selects by a past due date, settled or not. All three, or none, add no condition.
        if (a && !l && !v)
            on << u"CRITERIO-A"_s << u"CRITERIO-B"_s;
        else if (a && l && !v)
            on << u"CRITERIO-F"_s;
        else if (a && !l && v)
            on << u"CRITERIO-A"_s;
        else if (!a && l && !v)
            on << u"CRITERIO-D"_s;
        else if (!a && l && v)
            on << u"CRITERIO-C"_s;
        else if (!a && !l && v)
            on << u"CRITERIO-A"_s << u"CRITERIO-C"_s;
    }
    AtivaBlocosSQL(q, on, true);
    // the search of the list's own screen, never of a holder's query
    const QString texto = isVisible() || buscando_ ? Word_Search->Text() : QString();
    // A key has priority over the typed text. This also leaves an empty box without any search
    // condition.
    if (!texto.isEmpty() && q.ParamByName(u"CHAVE"_s).AsFloat() == 0) {
        // No chosen item gives -1, which is taken as the first field.
        const int indice = std::max(0, Campo_Pesquisa->ItemIndex());
        // The index is padded to two digits: 7 gives "CRITERIO-07", 10 gives "CRITERIO-10".
        const QString bloco = u"CRITERIO-%1"_s.arg(indice, 2, 10, QLatin1Char('0'));
        AtivaBlocosSQL(q, {bloco}, true);
        const QString operador = Operador_Pesquisa->Text();
        // Has to run after the block is switched on, as it edits the statement's current lines.
        AplicaOperadorPesquisa(bloco, operador);
        QString valor = texto;
        // Only the typed text changes case; the column is compared as it is stored. Upper case
        // therefore finds values kept in capitals.
        if (Caixa_Pesquisa->ItemIndex() == 0)
            valor = valor.toUpper();
        else if (Caixa_Pesquisa->ItemIndex() == 1)
            valor = valor.toLower();
        // Trimmed before the wildcards are added; afterwards blanks would sit inside the percent
        // signs and become part of the pattern.
        valor = valor.trimmed();
        // With "SILVA" the three words give "%SILVA%", "SILVA%" and "%SILVA". The other operators
        // use the bare text.
        if (operador == u"Contendo"_s)
            valor = u"%"_s + valor + u"%"_s;
        else if (operador == u"Iniciado"_s)
            valor += u"%"_s;
        else if (operador == u"Finalizado"_s)
            valor = u"%"_s + valor;
        const CampoPesquisa& c = kCamposPesquisa[indice];
        db::TParam& p = q.ParamByName(QString::fromLatin1(c.parametro));
        if (c.tipo == db::ftDate) {
            const QDate d = QDate::fromString(valor, u"dd/MM/yyyy"_s);
            // Text that is no real day, such as 31/02/2024, raises an error and the query stays
            // closed.
            if (!d.isValid()) throw db::EDatabaseError(u"'%1' não é uma data válida"_s.arg(valor));
            p.SetAsDateTime(QDateTime(d, QTime()));
        } else if (c.tipo == db::ftFloat) {
            bool ok = false;
            // Read in the Brazilian way, so "1.234,56" is 1234.56. When the field is the key, the
            // number goes into CHAVE, the parameter that otherwise means open by key; that is why
            // the search handlers set CHAVE back to 0 before they open.
            const double n = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(valor, &ok);
            if (!ok) throw db::EDatabaseError(u"'%1' não é um valor numérico válido"_s.arg(valor));
            p.SetAsFloat(n);
        } else {
            p.SetAsString(valor);
        }
    }
}

// Puts the chosen operator into the block's line of the statement. For the block of VALOR and
// ">=", "T.VALOR = :VALOR" becomes "T.VALOR >= :VALOR".
void TF_Titulo_Pagar::AplicaOperadorPesquisa(const QString& bloco, const QString& operador)
{
    // The three words have no SQL operator of their own; their difference lies in where the caller
    // puts the percent signs.
    const bool semelhante =
        operador == u"Contendo"_s || operador == u"Iniciado"_s || operador == u"Finalizado"_s;
    QStringList linhas = Q_TituloPagar->SQL();
    // Lines are found by the block's name in the marks, and each "=" in such a line is replaced. A
    // block spread over lines, or one with a second comparison, would not come out right.
    for (QString& l : linhas)
        if (l.contains(bloco)) l.replace(u"="_s, semelhante ? u"LIKE"_s : operador);
    Q_TituloPagar->SetSQL(linhas);
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(db::TDataSet& d)
{
    // The formats are set at each open, when the fields exist. 1234.5 is shown with a thousands
    // separator and two decimals; FindField gives null for a name the dataset lacks, and that name
    // is skipped.
    for (const char* c : kFormatoValor)
        if (db::TField* f = d.FindField(QString::fromLatin1(c))) f->SetDisplayFormat(u",0.00"_s);
    // Exchange rates need four decimals; two would hide differences that matter once multiplied by
    // an amount.
    for (const char* c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        if (db::TField* f = d.FindField(QString::fromLatin1(c))) f->SetDisplayFormat(u",0.0000"_s);
    for (const char* c :
         {"DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_VENCIMENTO_ORIGINAL", "DATA_BAIXA", "DATA_DESCONTO"})
        if (db::TField* f = d.FindField(QString::fromLatin1(c))) f->SetDisplayFormat(u"dd/mm/yyyy"_s);
}

// Runs the list from the screen's choices. It starts from the saved statement, fills the
// parameters and opens; Q_TituloPagarBeforeOpen does the rest.
void TF_Titulo_Pagar::B_PesquisaClick(QObject*)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Tells Q_TituloPagarBeforeOpen that the typed search counts. FormShow clicks this button at a
    // moment when isVisible() may still be false.
    buscando_ = true;
    try {
        Q_TituloPagar->Close();
        // Brings back the plain "=" in every block. The parameters are filled after this, because
        // a new text may create them anew.
        Q_TituloPagar->SetSQLText(sql_titulo_pagar);
        Q_TituloPagar->ParamByName(u"EMPRESA"_s).SetAsFloat(Combo_Empresa->KeyValue().toDouble());
        Q_TituloPagar->ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
        // Clears a key left by a holder or by a search on the key field; otherwise the open would
        // go by that key and ignore the situation boxes.
        Q_TituloPagar->ParamByName(u"CHAVE"_s).SetAsFloat(0);
        ParametrosDeSituacao();
        Q_TituloPagar->ParamByName(u"RETORNO_PAGFOR"_s).SetAsInteger(CheckBox4->Checked() ? 1 : 0);
        Q_TituloPagar->Open();
    } catch (...) {
        // An invalid date or number raises during the open. The flag and the cursor are put back
        // first, and the error then goes on to be shown.
        buscando_ = false;
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    buscando_ = false;
    QGuiApplication::restoreOverrideCursor();
}

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(QObject*)
{
    // Closed before the parameters change, so that the open below reads the new ones.
    Q_TituloPagar->Close();
    Q_TituloPagar->ParamByName(u"EMPRESA"_s).SetAsFloat(Combo_Empresa->KeyValue().toDouble());
    Q_TituloPagar->ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco());
    Q_TituloPagar->ParamByName(u"CHAVE"_s).SetAsFloat(0);
    ParametrosDeSituacao();
    // The typed search takes part in this open as well; the flag is cleared again on both ways
    // out.
    buscando_ = true;
    try {
        Q_TituloPagar->Open();
    } catch (...) {
        buscando_ = false;
        throw;
    }
    buscando_ = false;
}

// Ticking PagFor sets the boxes to open plus overdue, which is everything unsettled. That fits its
// block, which asks for an unsettled payable with an electronic payment still without a return.
// Unticking it leaves the other boxes as they are.
void TF_Titulo_Pagar::CheckBox4Click(QObject*)
{
    if (!CheckBox4->Checked() || mudandoSituacao_) return;
    // Setting a box by code fires its click handler too. Without the flag, unticking "Liquidados"
    // would run CheckBox2Click, which would take away the PagFor tick just made.
    mudandoSituacao_ = true;
    CheckBox1->SetChecked(true);
    CheckBox3->SetChecked(true);
    CheckBox2->SetChecked(false);
    mudandoSituacao_ = false;
}

// Any click on "Liquidados", ticking or unticking, removes PagFor, since a settled payable cannot
// be waiting for a return in that block.
void TF_Titulo_Pagar::CheckBox2Click(QObject*)
{
    if (mudandoSituacao_) return;
    mudandoSituacao_ = true;
    CheckBox4->SetChecked(false);
    mudandoSituacao_ = false;
}

// Puts the filter back to unsettled payables due today or later, for all companies and without
// search text, and then searches. The controls are set first because the click reads them.
void TF_Titulo_Pagar::ReabreAbertos()
{
    Q_TituloPagar->Close();
    Q_TituloPagar->ParamByName(u"CHAVE"_s).SetAsFloat(0);
    Combo_Empresa->SetKeyValue(0);
    CheckBox1->SetChecked(true);
    CheckBox2->SetChecked(false);
    CheckBox3->SetChecked(false);
    Campo_Pesquisa->SetItemIndex(0);
    // Setting the index by code is not relied on to fire the change event, so the operator list is
    // matched to the field by a direct call.
    Campo_PesquisaChange(this);
    Operador_Pesquisa->SetItemIndex(0);
    Word_Search->SetText(QString());
    B_Pesquisa->Click();
}

void TF_Titulo_Pagar::Campo_PesquisaChange(QObject*)
{
    const int i = Campo_Pesquisa->ItemIndex();
    // Index 1 is the key, 6 to 8 are dates and 9 is the amount; they get the exact operators.
    // Index 10, the supplier's code, keeps the text list because its block compares it through
    // TO_CHAR. These numbers follow the order of kCamposPesquisa.
    Operador_Pesquisa->SetItems(i == 1 || (i >= 6 && i <= 9) ? kOperadoresValor : kOperadoresTexto);
    // The operator chosen before may be missing from the new list, so the first one is taken.
    Operador_Pesquisa->SetItemIndex(0);
}

// Colours a cell by its row's situation: red when unsettled and overdue, blue when unsettled and
// not yet past due, the default colour when settled.
void TF_Titulo_Pagar::DBGrid1DrawColumnCell(TDBGrid& Sender, int Row, TColumn& Column, int State,
                                            TCellStyle& Style)
{
    db::TDataSet* d = DS_TituloPagar->DataSet();
    // With no open dataset or no rows there are no values to read.
    if (!d || !d->Active() || d->IsEmpty()) return;
    // each row by its own values: drawing does not make the row current
    if ((State & gdSelected) && Sender.hasFocus()) {
        // White is used while the grid has the focus; a selected row in a grid without the focus
        // falls through to the colours by due date.
        Style.FontColor = Qt::white;
    } else if (Sender.RowValue(Row, u"DATA_BAIXA"_s).isNull()) {
        const QDate vencimento = Sender.RowValue(Row, u"DATA_VENCIMENTO"_s).toDateTime().date();
        // Compared by day, so a payable due today is still blue.
        Style.FontColor = vencimento < db::Now().date() ? Qt::red : Qt::blue;
    }
    if (Column.FieldName == u"RETORNO"_s) {
        const QVariant retorno = Sender.RowValue(Row, u"RETORNO"_s);
        // A null counts as nothing pending and gets the tick.
        Style.Icon = IconePagFor(!retorno.isNull() && retorno.toInt() != 0);
        // Clears the text so that the 0 or 1 is not painted beside the icon.
        Style.Text = QString();
    }
}

void TF_Titulo_Pagar::B_NovoClick(QObject*)
{
    detalhe_->AtivaOuDesativa = true;
    // Instalments can be generated while a payable is being created; B_AlteraClick switches the
    // same button off.
    detalhe_->b_parcela->SetEnabled(true);
    detalhe_->NovoRegistro(*MainTable);
}

// Opens the payable for change, or just for viewing when it carries an approval or a visa and its
// company does not allow such payables to be changed.
void TF_Titulo_Pagar::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    if (!MainTable->Active() || MainTable->IsEmpty()) return;
    // One approval or one visa is enough, whatever the payable's present situation says.
    const bool marcado = Campo(u"EXISTE_APROVACAO"_s).AsFloat() > 0 || Campo(u"EXISTE_VISTO"_s).AsFloat() > 0;
    // Asked for the payable's own company, which may differ from the session's when the list shows
    // all companies.
    ReabreConsulta(*Q_BloqueiaAlteracaoTitulo, {{u"CODIGO_EMPRESA"_s, Campo(u"CODIGO_EMPRESA"_s).AsFloat()}});
    // The permission needs a parameter row with a value other than 0; a company without the row
    // refuses.
    const bool permite = !Q_BloqueiaAlteracaoTitulo->IsEmpty() &&
                         Q_BloqueiaAlteracaoTitulo->FieldByName(u"ALTERA_TITULO_PAGAR"_s).AsInteger() != 0;
    if (!marcado || permite) {
        detalhe_->AtivaOuDesativa = true;
        detalhe_->b_parcela->SetEnabled(false);
        detalhe_->AlteraRegistro(*MainTable);
    } else {
        // The detail is shown without AlteraRegistro, so the record is not handed over for change
        // on this path.
        detalhe_->AtivaOuDesativa = false;
        detalhe_->ShowModal();
    }
    // Done after both paths, for the payable that is current once the detail call has returned.
    detalhe_->ReabreTotal(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
}

void TF_Titulo_Pagar::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    detalhe_->AtivaOuDesativa = true;
    // The refusals by origin and by approval are not here but in Q_TituloPagarBeforeDelete, so
    // they hold for any delete on this dataset.
    detalhe_->ExcluiRegistro(*MainTable);
}

// Hands the keys of all selected payables to the receipt form, with the company, key and number of
// the current one.
void TF_Titulo_Pagar::B_ReciboClick(QObject* Sender)
{
    if (!MainTable->Active() || MainTable->IsEmpty()) Abort();
    // The current row must be part of the selection, because its company and number go along with
    // the keys.
    if (DBGrid1->SelectedRows.Count() == 0 || !DBGrid1->SelectedRows.CurrentRowSelected())
        Recusa(u"ATENÇÃO: É necessário selecionar o(s) Título(s) !"_s, mtInformation, DBGrid1);
    db::TQuery& q = *Q_TituloPagar;
    // Reading the selected keys moves the dataset's current row. The bookmark brings it back, so
    // that the Campo calls below read the row the user was on.
    const db::TBookmark atual = q.GetBookmark();
    QList<double> chaves;
    for (const db::TBookmark& b : DBGrid1->SelectedRows.List()) {
        q.GotoBookmark(b);
        chaves << Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
    }
    q.GotoBookmark(atual);
    // The flag tells the receipt form whether the call came from the button or from some other
    // sender.
    recibo_->Imprime(chaves, Campo(u"CODIGO_EMPRESA"_s).AsFloat(),
                     Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat(), Campo(u"NUMERO_TITULO"_s).AsString(),
                     Sender == B_Recibo, this);
}

// Lays the listing out in millimetres: logo, title, filter boxes and column heads in the header,
// one line per payable, amount totals at the end. The values that depend on the moment of printing
// are filled in by B_PrintClick and the report's BeforePrint.
void TF_Titulo_Pagar::buildRelatorio()
{
    using namespace rpt;
    auto fonte = [](double pontos, bool negrito = false) {
        FontSpec f;
        f.family = u"Arial"_s;
        f.size = pontos;
        f.bold = negrito;
        return f;
    };
    // The same data source as the grid, so the listing prints the rows of the present search.
    ppDBPipeline1.DataSource = DS_TituloPagar;
    TppReport& r = ppRelatorio;
    r.Name = u"ppRelatorio"_s;
    r.Title = u"Listagem de Títulos a Pagar"_s;
    r.DataPipeline = &ppDBPipeline1;
    r.PassSetting = psTwoPass;
    // A4 portrait, 6.35 mm margins: the printer setup's own
    const double largura = r.PrinterSetup.PaperWidth - r.PrinterSetup.MarginLeft - r.PrinterSetup.MarginRight;

    TppBand& cab = r.HeaderBand();
    cab.Height = 36;
    ppImageLogo = &cab.Add<TppImage>(0, 0, 40, 18, fonte(8));
    ppImageLogo->Name = u"ppImageLogo"_s;
    ppImageLogo->BeforePrint = [this] {
        // The header is printed on every page, but the logo is fetched for the first one and kept.
        if (!ppImageLogo->Visible || logoCarregado_) return;
        // Set before the attempt, so that a logo that cannot be read is tried once per printing
        // and not again on each page.
        logoCarregado_ = true;
        // a missing or unreadable logo leaves the space empty
        try {
            if (auto logo = LogotipoEmpresa()) ppImageLogo->Picture = *logo;
        } catch (const std::exception&) {
        }
    };
    auto& cabecalhoTitulo = cab.Add<TppLabel>(45, 2, largura - 90, 7, fonte(14, true));
    cabecalhoTitulo.Caption = r.Title;
    cabecalhoTitulo.Alignment = HAlign::Center;
    const FontSpec oito = fonte(8);
    const FontSpec oitoNegrito = fonte(8, true);
    double x = 45;
    // Pairs each member pointer with its caption, so that B_PrintClick can later tick the boxes.
    // Starting at 45 and moving by 26, they stand at 45, 71, 97 and 123.
    for (auto [caixa, texto] : {std::pair{&ppCheckAbertos, "Abertos"},
                                {&ppCheckLiquidados, "Liquidados"},
                                {&ppCheckVencidos, "Vencidos"},
                                {&ppCheckPagFor, "PagFor"}}) {
        *caixa = &cab.Add<TppCheckBox>(x, 12, 3.5, 3.5, oito);
        cab.Add<TppLabel>(x + 4.5, 11.8, 20, 4, oito).Caption = QString::fromUtf8(texto);
        x += 26;
    }
    cab.Add<TppLabel>(45, 18, 17, 4, oitoNegrito).Caption = u"Empresa:"_s;
    // Left without a caption here; B_PrintClick writes the chosen company into it.
    ppLabelEmpresa = &cab.Add<TppLabel>(62, 18, largura - 62, 4, oito);
    ppLabelEmpresa->Name = u"ppLabelEmpresa"_s;
    cab.Add<TppLine>(0, 24, largura, 1, oito).Weight = 0.5;

    // columns: caption, field, left, width, amount
    struct Coluna
    {
        const char* titulo;
        const char* campo;
        double esquerda, largura;
        // Marks the amounts, which are aligned right, formatted with two decimals and summed in
        // the last band.
        bool valor;
    };
    // The amounts lie 20.1 mm apart, 117, 137.1, 157.2 and 177.3, and are 20 mm wide. The last one
    // ends at 197.3, exactly the A4 width of 210 less two margins of 6.35, so a wider column has
    // to take its space from another.
    const Coluna colunas[] = {
        {"Emp.", "CODIGO_EMPRESA", 0, 8, false},
        {"Chave", "SEQUENCIAL_TITULO_PAGAR", 9, 11, false},
        {"Esp.", "CODIGO_ESPECIE", 21, 8, false},
        {"Número", "NUMERO_TITULO", 30, 17, false},
        {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 48, 32, false},
        {"Emissão", "DATA_EMISSAO", 81, 16, false},
        {"Vencimento", "DATA_VENCIMENTO", 98, 18, false},
        {"Vr. Original", "VALOR", 117, 20, true},
        {"Vr. Aberto", "VALOR_ABERTO", 137.1, 20, true},
        {"Vr. Atualizado", "VALOR_ATUALIZADO", 157.2, 20, true},
        {"Vr.Pago", "VALOR_PAGO", 177.3, 20, true},
    };
    TppBand& det = r.DetailBand();
    det.Height = 4.2;
    TppBand& soma = r.SummaryBand();
    soma.Height = 7;
    // The rule and the totals begin at 117, where the first amount column begins.
    soma.Add<TppLine>(117, 0.5, largura - 117, 1, oito).Weight = 0.5;
    soma.Add<TppLabel>(98, 2, 16, 4, oitoNegrito).Caption = u"Total"_s;
    for (const Coluna& c : colunas) {
        auto& cabecalho = cab.Add<TppLabel>(c.esquerda, 28, c.largura, 4, fonte(7, true));
        cabecalho.Caption = QString::fromUtf8(c.titulo);
        auto& texto = det.Add<TppDBText>(c.esquerda, 0.2, c.largura, 3.8, oito);
        texto.DataPipeline = &ppDBPipeline1;
        texto.DataField = QString::fromLatin1(c.campo);
        // A text column is finished here; what follows concerns amounts.
        if (!c.valor) continue;
        cabecalho.Alignment = HAlign::Right;
        texto.Alignment = HAlign::Right;
        texto.DisplayFormat = u"##,##0.00"_s;
        // A total can be longer than any single amount, so its box starts 2 mm further left and is
        // 2 mm wider. The right edges still meet: for VALOR both end at 137.
        auto& total = soma.Add<TppDBCalc>(c.esquerda - 2, 2, c.largura + 2, 4, oitoNegrito);
        total.DataPipeline = &ppDBPipeline1;
        total.DataField = texto.DataField;
        total.DisplayFormat = u"##,##0.00"_s;
        total.Alignment = HAlign::Right;
    }
    cab.Add<TppLine>(0, 33, largura, 1, oito).Weight = 0.5;

    TppBand& rod = r.FooterBand();
    rod.Height = 9;
    rod.Add<TppLine>(0, 1, largura, 1, oito).Weight = 0.5;
    rod.Add<TppLabel>(0, 3, 50, 4, oito).Caption = u"NIMBO - Sistemas Corporativos"_s;
    auto& emissao = rod.Add<TppSystemVariable>(55, 3, 45, 4, oito);
    emissao.VarType = vtPrintDateTime;
    emissao.DisplayFormat = u"mm/dd/yyyy h:nn:ss"_s;
    emissao.Prefix = u"Emissão: "_s;
    ppLabelUsuario = &rod.Add<TppLabel>(105, 3, 50, 4, oito);
    ppLabelUsuario->Name = u"ppLabelUsuario"_s;
    auto& pagina = rod.Add<TppSystemVariable>(155, 3, largura - 155, 4, oito);
    pagina.VarType = vtPageNoDesc;
    pagina.Alignment = HAlign::Right;
    // Runs at the start of each printing: the logo is allowed to load again and the name of the
    // connected user goes into the footer.
    r.BeforePrint = [this] {
        logoCarregado_ = false;
        ppLabelUsuario->Caption = u"Usuário: "_s + UsuarioBanco();
    };
}

void TF_Titulo_Pagar::B_PrintClick(QObject* Sender)
{
    // Reacts to the print button and to Imprime1; a call with another sender does nothing.
    if (Sender != B_Print && Sender != Imprime1) return;
    // The report boxes copy the screen's boxes, so that the reader of the paper can see which
    // situations were chosen.
    ppCheckAbertos->Checked = CheckBox1->Checked();
    ppCheckLiquidados->Checked = CheckBox2->Checked();
    ppCheckVencidos->Checked = CheckBox3->Checked();
    ppCheckPagFor->Checked = CheckBox4->Checked();
    // the company chosen in the box
    ppLabelEmpresa->Caption =
        Q_Empresa->Active() && Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, Combo_Empresa->KeyValue())
            ? Q_Empresa->FieldByName(u"RAZAO_SOCIAL"_s).AsString()
            : QString();
    // The report walks through the same dataset the grid shows. With the controls disabled the
    // grid does not follow from row to row.
    Q_TituloPagar->DisableControls();
    try {
        ppRelatorio.DeviceType = u"Screen"_s;
        ppRelatorio.Print();
    } catch (...) {
        // Each DisableControls needs its EnableControls, on the error path as well; otherwise the
        // grid would stay frozen.
        Q_TituloPagar->EnableControls();
        throw;
    }
    Q_TituloPagar->EnableControls();
}

// How many days back a payable entered by hand may be dated. Without the parameter the result is
// 0, which switches the rule off in habilitarDataEmissao.
int TF_Titulo_Pagar::DiasEmissaoAvulso()
{
    const QVariant v = BuscaCampo(u"NIMBO_FIS.PARAMETRO_CONTABIL"_s, u"VALOR_N"_s, u"NOME"_s, QString(),
                                  u"p$dias_emissao_titulo_avulso"_s);
    if (v.isNull()) return 0;
    // The value is cut to 16 bits, so the parameter has its face value up to 32767.
    return int(qint16(v.toLongLong()));
}

// True when the issue date is subject to the day limit: a record being inserted, with an origin
// starting with "D", while the parameter is above 0. Changes to an existing payable are exempt.
bool TF_Titulo_Pagar::habilitarDataEmissao(db::TDataSet& dataSet)
{
    return dataSet.State() == db::dsInsert &&
           dataSet.FieldByName(u"ORIGEM"_s).AsString().startsWith(QLatin1Char('D')) &&
           DiasEmissaoAvulso() > 0;
}

// Checks the issue date against the window and shows its own message when it fails. Where the rule
// does not apply it returns true without looking at the date.
bool TF_Titulo_Pagar::ValidaDataEmissao(db::TDataSet& dataSet)
{
    if (!habilitarDataEmissao(dataSet)) return true;
    const int n = DiasEmissaoAvulso();
    const QDate hoje = db::Now().date();
    const QDate emissao = dataSet.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().date();
    // Both ends are allowed. With 5 days and today 20/03, dates from 15/03 to 20/03 pass; 14/03
    // and 21/03 are refused.
    if (emissao < hoje.addDays(-n) || emissao > hoje) {
        MessageDlgCaption(u"Atenção"_s,
                          u"Data de Emissão não permitida!"_s + QChar(13) + u" Informe uma data entre "_s +
                              hoje.addDays(-n).toString(u"dd/MM/yyyy"_s) + u" e "_s +
                              hoje.toString(u"dd/MM/yyyy"_s),
                          mtWarning, {mbOK});
        return false;
    }
    if (detalhe_) {
        // Once the date is accepted, its box in the detail is locked and greyed.
        detalhe_->DBDateEdit1->SetEnabled(false);
        detalhe_->DBDateEdit1->SetColor(clBtnFace);
    }
    return true;
}

// The screen works with the sign, the table with the letter: "%" is stored as P, and anything
// else, an empty sign included, as V. As Q_TituloPagarBeforePost calls this, a letter set without
// its sign does not last.
void TF_Titulo_Pagar::AjustaTipoDesconto()
{
    Campo(u"TIPO_DESCONTO"_s)
        .SetAsString(Campo(u"DESC_TIPO_DESCONTO"_s).AsString() == u"%"_s ? u"P"_s : u"V"_s);
}

// Fills a new payable with its defaults. Names and descriptions that come from joined tables have
// to be looked up one by one, because a row not yet stored has no join behind it.
void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(db::TDataSet& d)
{
    auto campo = [&d](const char* n) -> db::TField& { return d.FieldByName(QString::fromLatin1(n)); };
    // The key is drawn at once and not at the post, so the record can be referred to while it is
    // being entered. An abandoned entry leaves a gap in the numbers.
    campo("SEQUENCIAL_TITULO_PAGAR").SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_TITULO_PAGAR"_s));
    // Taken from the current row of Q_Empresa, not from the box. The row "<Todas>" has code 0 and
    // counts as no choice.
    const double escolhida = Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                                 ? Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).AsFloat()
                                 : 0;
    const double sessao = EmpresaAtual().toDouble();
    // With company 3 chosen and a session in company 1 the payable gets 3; with "<Todas>" it gets
    // 1.
    const double empresa = escolhida != 0 ? escolhida : sessao;
    campo("CODIGO_EMPRESA").SetAsFloat(empresa);
    campo("RAZAO_SOCIAL_EMPRESA")
        .SetAsString(
            BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s, QString(), empresa)
                .toString());
    // the collection place of the session's company, not of the payable's
    QVariant local = BuscaCampo(u"NIMBO_FIN.PARAMETROS"_s, u"CODIGO_EMPRESA_LOCAL_TIT_PAGAR"_s,
                                u"CODIGO_EMPRESA"_s, QString(), sessao);
    // Without a configured collection place the session's own company is used.
    if (local.isNull()) local = sessao;
    campo("CODIGO_EMPRESA_LOCAL").SetAsFloat(local.toDouble());
    campo("RAZAO_SOCIAL_LOCAL")
        .SetAsString(
            BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_EMPRESA"_s, QString(), local)
                .toString());
    campo("CODIGO_USUARIO").SetAsFloat(double(CodigoUsuarioBanco()));
    // Origin "D" is also what brings the new payable under the day limit checked by
    // ValidaDataEmissao.
    campo("ORIGEM").SetAsString(u"D"_s);
    campo("USUARIO_CRIACAO").SetAsString(UsuarioBanco());
    campo("MODALIDADE_PAGAMENTO").SetAsString(u"00"_s);
    // Zeros instead of nulls, so the amount boxes of the detail start with a value.
    for (const char* n : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO",
                          "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO",
                          "VALOR_JUROS", "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        campo(n).SetAsFloat(0);
    // Letter and sign are set as a matching pair, because the post derives the letter from the
    // sign again.
    campo("TIPO_DESCONTO").SetAsString(u"P"_s);
    campo("DESC_TIPO_DESCONTO").SetAsString(u"%"_s);

    // Offers the species granted to the user, DUP first, TIT next and then the others by key. Just
    // the first row is used, as the default.
    std::unique_ptr<db::TQuery> especie = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG #4043*/ E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO
  FROM NIMBO_FIN.ESPECIE_TITULO E, NIMBO_FIN.ESPECIE_TITULO_USUARIO U
 WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO
   AND U.USUARIO = :USUARIO
 ORDER BY DECODE(E.CODIGO_ESPECIE, 'DUP', 1, 'TIT', 2, 3), E.SEQUENCIAL_ESPECIE_TITULO)")});
    especie->ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco().trimmed().toUpper());
    especie->Open();
    if (especie->IsEmpty()) {
        // A user without any granted species still gets the new record, but the post is refused
        // until a permitted species is entered.
        campo("SEQUENCIAL_ESPECIE_TITULO").SetAsFloat(0);
        campo("CODIGO_ESPECIE").SetAsString(QString());
    } else {
        campo("SEQUENCIAL_ESPECIE_TITULO")
            .SetAsFloat(especie->FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).AsFloat());
        campo("CODIGO_ESPECIE").SetAsString(especie->FieldByName(u"CODIGO_ESPECIE"_s).AsString());
        campo("DESCRICAO_ESPECIE_TITULO").SetAsString(especie->FieldByName(u"DESCRICAO"_s).AsString());
    }

    const QVariant indice =
        BuscaCampo(u"NIMBO_FIS.EMPRESA"_s, u"CODIGO_INDICE"_s, u"CODIGO_EMPRESA"_s, QString(), empresa);
    // Passed on as a variant, so a company without an index leaves the field null instead of 0.
    campo("CODIGO_INDICE").SetValue(indice);
    campo("DESCRICAO_INDICE")
        .SetAsString(BuscaCampo(u"NIMBO_FIN.INDICE"_s, u"DESCRICAO"_s, u"CODIGO_INDICE"_s, QString(), indice)
                         .toString());
    // These four take over the format of VALOR, so all amounts look alike while the payable is
    // entered.
    const QString formato = campo("VALOR").DisplayFormat();
    for (const char* n : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        campo(n).SetDisplayFormat(formato);
    // Today without the hour, the same form in which the statement stores it.
    campo("DATA_EMISSAO").SetAsDateTime(QDateTime(db::Now().date(), QTime()));
}

// Completes and checks the payable before it is posted. A failed check raises, which cancels the
// post and leaves the record in insert or edit for the user to correct. The order matters: derived
// fields such as the species key are set before the checks that read them.
void TF_Titulo_Pagar::Q_TituloPagarBeforePost(db::TDataSet& d)
{
    auto campo = [&d](const char* n) -> db::TField& { return d.FieldByName(QString::fromLatin1(n)); };
    TF_Titulo_Pagar_Detalhe* detalhe = detalhe_;
    if (campo("MODALIDADE_PAGAMENTO").IsNull()) campo("MODALIDADE_PAGAMENTO").SetAsString(u"00"_s);
    // The supplier's name is filled from its code, so an empty name means the code did not lead to
    // a supplier.
    if (campo("RAZAO_SOCIAL_FORNECEDOR").IsNull()) Recusa(u"Fornecedor inexistente ou inativo!"_s, mtError);
    // The user enters the code; the key is looked up again from it, so that the two cannot drift
    // apart. The permission check further down relies on this key.
    campo("SEQUENCIAL_ESPECIE_TITULO")
        .SetValue(BuscaCampo(u"NIMBO_FIN.ESPECIE_TITULO"_s, u"SEQUENCIAL_ESPECIE_TITULO"_s,
                             u"CODIGO_ESPECIE"_s, QString(), campo("CODIGO_ESPECIE").AsString()));
    {
        std::unique_ptr<db::TQuery> descricao = NovaConsulta(
            {u"SELECT /*PRG #4043*/ NIMBO_FIN.DESCRICAO_TITULO(:SEQUENCIAL_TITULO_PAGAR) DESCRICAO FROM DUAL"_s});
        descricao->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s)
            .SetAsFloat(campo("SEQUENCIAL_TITULO_PAGAR").AsFloat());
        descricao->Open();
        // Cut to 40 characters. FAVORECIDO is not among the written columns, so this affects the
        // row in the list and not the table.
        campo("FAVORECIDO").SetAsString(descricao->FieldByName(u"DESCRICAO"_s).AsString().left(40));
    }
    // a school enrolment's payable names an enrolment of the payable's company, with its contracting
    // party
    if (campo("ORIGEM").AsString() == u"C"_s) {
        // For origin C the document field holds the number of the enrolment.
        const QString documento = campo("DOCUMENTO").AsString().trimmed();
        bool inteiro = false;
        const qlonglong matricula = documento.toLongLong(&inteiro);
        // Text that is no whole number stops the post here, before it could reach the query.
        if (!inteiro) throw EConvertError(u"'%1' is not a valid integer value"_s.arg(documento));
        std::unique_ptr<db::TQuery> q = NovaConsulta({QStringLiteral(
            R"(SELECT /*PRG #4043*/ COUNT(*) N FROM NIMBO_ACAD.MATRICULA M, NIMBO_ACAD.SERIE S, NIMBO_ACAD.CURSO C
 WHERE M.ID_MATRICULA = :ID_MATRICULA AND S.ID_SERIE = M.ID_SERIE AND C.ID_CURSO = S.ID_CURSO
   AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA AND M.ID_PESSOA_CONTRATANTE IS NOT NULL)")});
        q->ParamByName(u"ID_MATRICULA"_s).SetAsFloat(double(matricula));
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(campo("CODIGO_EMPRESA").AsFloat());
        q->Open();
        // The count is also 0 when the enrolment does not exist or has no contracting party, so
        // these cases get the same message.
        if (q->FieldByName(u"N"_s).AsInteger() == 0)
            Recusa(u"A matrícula informada não pertence a mesma empresa do título!"_s, mtError);
    }

    // the longest term applies only to payables already split over costs
    if (detalhe && detalhe->Q_Custo_Titulo_Pagar->Active() && !detalhe->Q_Custo_Titulo_Pagar->IsEmpty()) {
        // The limit is that of the collection place, not of the payable's company.
        const QVariant limite =
            BuscaCampo(u"NIMBO_FIN.PARAMETROS"_s, u"NVL(DIAS_VENCIMENTO_FUTURO_PAGAR, 0)"_s,
                       u"CODIGO_EMPRESA"_s, QString(), campo("CODIGO_EMPRESA_LOCAL").AsFloat());
        // A missing row or a limit of 0 means the term is not restricted.
        if (!limite.isNull() && limite.toInt() > 0) {
            const int dias = int(campo("DATA_EMISSAO")
                                     .AsDateTime()
                                     .date()
                                     .daysTo(campo("DATA_VENCIMENTO").AsDateTime().date()));
            // Counted from issue to due date, and the limit itself still passes. With a limit of
            // 360, an issue on 01/01/2024 and a due date on 31/12/2024 make 365 days and are
            // refused.
            if (dias > limite.toInt())
                Recusa(u"Data vencimento maior que "_s + limite.toString() + u" dias!"_s, mtInformation);
        }
    }

    // The items are read by position: 0 is SITUACAO and 1 is ID_ENTIDADE, in the order of the
    // column list.
    const std::unique_ptr<db::TParams> fornecedor =
        BuscaRegistro(u"NIMBO_MAT.FORNECEDOR"_s, u"SITUACAO, ID_ENTIDADE"_s, u"CODIGO_FORNECEDOR"_s,
                      QString(), campo("CODIGO_FORNECEDOR").AsFloat());
    if (fornecedor) {
        if (fornecedor->Items(0).AsString() == u"I"_s)
            Recusa(u"ATENÇÃO: Este fornecedor está inativo !"_s, mtError);
        // A supplier that is active itself can belong to an entity that is not, so the entity is
        // asked separately. A supplier without an entity skips this.
        const QString entidade = fornecedor->Items(1).AsString();
        if (!entidade.isEmpty() && EntidadeAtiva(entidade.toDouble()) == 0)
            Recusa(
                u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "_s,
                mtError);
    }

    // a contract's payable names a contract of the supplier, unless it is an exchange contract's
    if (campo("ORIGEM").AsString() == u"T"_s && campo("CONTRATO_CAMBIO").AsInteger() == 0 &&
        campo("ID_CONTRATO_CAMBIO").AsFloat() == 0) {
        // A null contract reads as 0 and is refused here, before the query.
        if (campo("ID_CONTRATO").AsFloat() == 0) Recusa(u"É necessário informar o contrato !"_s, mtWarning);
        // A contract without a supplier fits any supplier; one with a supplier has to match the
        // payable's. The kinds of contract are limited to the three listed.
        std::unique_ptr<db::TQuery> contrato = NovaConsulta({
            u"SELECT /*PRG #4043*/ COUNT(*) QTD FROM NIMBO_FIN.CONTRATO C, NIMBO_FIN.TIPO_CONTRATO T"_s,
            u" WHERE T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND T.TIPO IN ('FO', 'DP', 'CG')"_s,
            u"   AND C.ID_CONTRATO = :ID_CONTRATO"_s,
            u"   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)"_s,
        });
        contrato->ParamByName(u"ID_CONTRATO"_s).SetAsFloat(campo("ID_CONTRATO").AsFloat());
        contrato->ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(campo("CODIGO_FORNECEDOR").AsFloat());
        contrato->Open();
        if (contrato->FieldByName(u"QTD"_s).AsInteger() == 0)
            Recusa(u"Este contrato não pertence a este fornecedor !"_s, mtWarning);
    }

    ReabreConsulta(*Q_Ocorrencias,
                   {{u"SEQUENCIAL_TITULO_PAGAR"_s, campo("SEQUENCIAL_TITULO_PAGAR").AsFloat()}});
    // The rebate is the sum of the recorded occurrences, so a figure in the field that differs
    // from the sum is replaced.
    const double abatimento = Q_Ocorrencias->FieldByName(u"ABATIMENTO"_s).AsFloat();
    // Assigned on a difference alone, so an unchanged rebate does not mark the field as modified.
    if (campo("ABATIMENTO").AsFloat() != abatimento) campo("ABATIMENTO").SetAsFloat(abatimento);

    // Reopens the query for each company asked, so one query serves both checks below.
    auto permitida = [this](double empresa) {
        ReabreConsulta(*Q_ValidaEmpresa, {{u"CODIGO_EMPRESA"_s, empresa}});
        return Q_ValidaEmpresa->FieldByName(u"QTDE"_s).AsInteger() > 0;
    };
    if (!permitida(campo("CODIGO_EMPRESA").AsFloat()))
        Recusa(u"Empresa não permitida para este usuário! "_s, mtError);
    if (!permitida(campo("CODIGO_EMPRESA_LOCAL").AsFloat()))
        Recusa(u"Local de Cobrança não permitido para este usuário! "_s, mtError);
    // A discount needs its last day. The focus moves to the date box if there is a detail.
    if (campo("DESCONTO").AsFloat() != 0 && campo("DATA_DESCONTO").IsNull())
        Recusa(
            u"Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, verifique!"_s,
            mtError, detalhe ? detalhe->DBDateEdit4 : nullptr);
    // Checked at the post as well as at the default, because the user may have entered another
    // species since. The user name is put in capitals, as in the default's query.
    std::unique_ptr<db::TQuery> especie = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG #4043*/ COUNT(*) QTDE FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO
 WHERE ID_ESPECIE_TITULO = :ID_ESPECIE_TITULO AND USUARIO = :USUARIO)")});
    especie->ParamByName(u"ID_ESPECIE_TITULO"_s).SetAsFloat(campo("SEQUENCIAL_ESPECIE_TITULO").AsFloat());
    especie->ParamByName(u"USUARIO"_s).SetAsString(UsuarioBanco().trimmed().toUpper());
    especie->Open();
    if (especie->FieldByName(u"QTDE"_s).AsInteger() == 0)
        Recusa(u"Espécie de título não permitida para o usuário! Por favor, verifique!"_s, mtError,
               detalhe ? detalhe->DBEdit15 : nullptr);
    AjustaTipoDesconto();
    // ValidaDataEmissao has already shown its message, so a bare Abort follows instead of Recusa.
    if (!ValidaDataEmissao(d)) Abort();

    const double favorecido = campo("CODIGO_FAVORECIDO").AsFloat();
    if (campo("CODIGO_FAVORECIDO").IsNull() || favorecido <= 0) {
        // Without a favoured party there is no account to pay into on its behalf, so an account
        // left from an earlier choice is removed.
        campo("ID_CONTA_CORRENTE_ENTIDADE").Clear();
    } else {
        // Looks for the account that links the supplier's entity with the favoured party's. MIN
        // picks the lowest id if there are several and gives a null row if there is none, so the
        // field is then emptied.
        std::unique_ptr<db::TQuery> conta = NovaConsulta({QStringLiteral(
            R"(SELECT /*PRG #4043*/ MIN(C.ID_CONTA_CORRENTE_ENTIDADE) ID_CONTA_CORRENTE_ENTIDADE
  FROM NIMBO_FIN.CONTA_CORRENTE_ENTIDADE C, NIMBO_MAT.FORNECEDOR F, NIMBO_MAT.FORNECEDOR FAV
 WHERE F.CODIGO_FORNECEDOR = :FORNECEDOR
   AND FAV.CODIGO_FORNECEDOR = :FAVORECIDO
   AND C.ID_ENTIDADE = F.ID_ENTIDADE
   AND C.ID_ENTIDADE_FAVORECIDO = FAV.ID_ENTIDADE)")});
        conta->ParamByName(u"FORNECEDOR"_s).SetAsFloat(campo("CODIGO_FORNECEDOR").AsFloat());
        conta->ParamByName(u"FAVORECIDO"_s).SetAsFloat(favorecido);
        conta->Open();
        campo("ID_CONTA_CORRENTE_ENTIDADE")
            .SetValue(conta->FieldByName(u"ID_CONTA_CORRENTE_ENTIDADE"_s).Value());
    }
    if (d.State() == db::dsEdit) {
        db::TField& f = campo("CODIGO_FAVORECIDO");
        const QVariant antigo = f.OldValue();
        const double velho = antigo.isNull() ? 0 : antigo.toDouble();
        // Null and 0 are told apart: null to 15 and 15 to null are changes, 15 to 15 is not. Null
        // to 0 counts as a change too, but the test below asks for a positive code on one side and
        // lets it pass.
        const bool mudou = antigo.isNull() ? !f.IsNull() : f.IsNull() || velho != f.AsFloat();
        // The approval is read from the table and not from the loaded row, so an approval given
        // since the list was opened is noticed.
        if ((f.AsFloat() > 0 || velho > 0) && mudou &&
            BuscaCampo(u"NIMBO_FIN.TITULO_PAGAR"_s, u"SITUACAO_APROVACAO"_s, u"SEQUENCIAL_TITULO_PAGAR"_s,
                       QString(), campo("SEQUENCIAL_TITULO_PAGAR").AsFloat())
                    .toString() == u"A"_s)
            Recusa(
                u"Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo de aprovação!"_s,
                mtError);
    }
}

// Sets which origins can be chosen in the detail, for the current row. It runs after a post and
// after an edit begins, since both can change what is allowed.
void TF_Titulo_Pagar::AjustaOrigem()
{
    TF_Titulo_Pagar_Detalhe* detalhe = detalhe_;
    if (!detalhe) return;
    // only a conversion locks the whole group; what the showing locked otherwise stays locked
    if (Campo(u"ORIGEM"_s).AsString() == u"O"_s)
        detalhe->RG_Origem->SetEnabled(false);
    else
        detalhe->HabilitaOrigem(u"O"_s, false);
    // L cannot be chosen here in any case; A can when the detail is working for a supplier's
    // advance.
    detalhe->HabilitaOrigem(u"L"_s, false);
    detalhe->HabilitaOrigem(u"A"_s, detalhe->AdiantamentoFornecedorDetalhe);
    detalhe->desabilita_origem_avulso();
}

// Follow-up in the detail once the payable is posted; without a detail there is nothing to do.
void TF_Titulo_Pagar::Q_TituloPagarAfterPost(db::TDataSet&)
{
    TF_Titulo_Pagar_Detalhe* detalhe = detalhe_;
    if (!detalhe) return;
    // The cost lines are made here, after the post, when the payable's fields have passed all
    // checks and hold their final values.
    detalhe->GeraCustoTituloPagar();
    // Where data is replicated, the company is fixed once the payable has been posted, so its box
    // and button are locked.
    if (BuscaConfiguracao(u"utiliza_replicacao_dados"_s).toInt() == 1 &&
        !Campo(u"CODIGO_EMPRESA"_s).IsNull()) {
        detalhe->DBEdit20->SetReadOnly(true);
        detalhe->DBEdit20->SetColor(clBtnFace);
        detalhe->b_Empresa->SetEnabled(false);
    }
    AjustaOrigem();
}

// Runs as soon as a payable enters edit. The list may have been open for a while, so the approval
// state and the due date are read again from the table.
void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(db::TDataSet&)
{
    Campo(u"VALOR_LIQUIDO"_s).SetDisplayFormat(u"##,###,##0.00"_s);
    AjustaOrigem();
    std::unique_ptr<db::TQuery> guardado = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG #4043*/ SITUACAO_APROVACAO, DATA_VENCIMENTO FROM NIMBO_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)")});
    guardado->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s)
        .SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    guardado->Open();
    // A payable that is not in the table yet has nothing to compare with.
    if (guardado->IsEmpty()) return;
    const QString situacao = guardado->FieldByName(u"SITUACAO_APROVACAO"_s).AsString();
    // Assigned on a difference alone, so that opening a payable does not mark it as changed. The
    // description goes along with the code, and a code outside the four gives an empty one.
    if (Campo(u"SITUACAO_APROVACAO"_s).AsString() != situacao) {
        Campo(u"SITUACAO_APROVACAO"_s).SetAsString(situacao);
        static const QHash<QString, QString> descricao = {{u"N"_s, u"Pendente"_s},
                                                          {u"V"_s, u"Vistado"_s},
                                                          {u"A"_s, u"Aprovado"_s},
                                                          {u"R"_s, u"Não Aprovado"_s}};
        Campo(u"SITUACAO"_s).SetAsString(descricao.value(situacao));
    }
    const QDateTime vencimento = guardado->FieldByName(u"DATA_VENCIMENTO"_s).AsDateTime();
    // The due date is among the written columns. With an outdated one in the row, saving any other
    // change would put the old date back over the newer one.
    if (Campo(u"DATA_VENCIMENTO"_s).AsDateTime().date() != vencimento.date())
        Campo(u"DATA_VENCIMENTO"_s).SetAsDateTime(vencimento);
}

// Holds for every delete on this dataset. The first rule looks at the origin and depends on
// v_origem; the others look at the approval history and apply when payments go through approval.
void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(db::TDataSet&)
{
    const QString origem = Campo(u"ORIGEM"_s).AsString();
    // While v_origem is "O" these origins pass, which is the state of a list that has been created
    // and not yet shown.
    if (v_origem != u"O"_s && (origem == u"M"_s || origem == u"T"_s || origem == u"A"_s || origem == u"O"_s))
        Recusa(
            u"Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas respectivas Telas!"_s,
            mtInformation);
    // Without the approval process the marks are not consulted and the delete goes on.
    if (BuscaConfiguracao(u"APROVACAO_PAGAMENTO"_s).toInt() != 1) return;
    // Counts the marks of each kind in one row. With no marks at all the sums are null, which
    // AsInteger reads as 0, so the delete passes. The whole history counts, so a mark followed by
    // a different one still blocks.
    std::unique_ptr<db::TQuery> q = NovaConsulta({QStringLiteral(
        R"(SELECT /*PRG #4043*/ SUM(DECODE(TIPO, 'A', 1, 0)) APROVADO, SUM(DECODE(TIPO, 'V', 1, 0)) VISTADO,
       SUM(DECODE(TIPO, 'R', 1, 0)) REPROVADO
  FROM NIMBO_FIN.TITULO_PAGAR_APROVACAO WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)")});
    q->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat());
    q->Open();
    if (q->FieldByName(u"APROVADO"_s).AsInteger() > 0)
        Recusa(u"Atenção! Não é permitido excluir um título já aprovado!"_s, mtInformation);
    if (q->FieldByName(u"VISTADO"_s).AsInteger() > 0)
        Recusa(u"Atenção! Não é permitido excluir um título já vistado!"_s, mtInformation);
    if (q->FieldByName(u"REPROVADO"_s).AsInteger() > 0)
        Recusa(u"Atenção! Não é permitido excluir um título reprovado!"_s, mtInformation);
}
