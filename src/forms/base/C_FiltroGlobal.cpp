/*
 * Lets the user compose a condition and an order for a list and turns them into a new statement.
 * Filtro gathers the list's parameters and columns, fills the field lists and shows the dialog, or
 * in hidden mode goes straight to the OK step. The operator buttons append text to the criterion
 * memo, and the order page moves fields between a free and a chosen list. OK reads both, wraps the
 * base statement, tries it in a form that returns no row, and only then stores it in
 * ResultCommand, with its values in ParametersValues.
 */
#include "src/forms/base/C_FiltroGlobal.h"

#include "platform/vcl/Dialogs.h"
#include "src/data/TextoSQL.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

// The closing line break puts the specific reason, appended by B_OKClick, on a line of its own.
const QString ErroNoFiltro =
    QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");

// ---- the order list ----

QStringList DivideCommaText(const QString& s)
{
    // Splits a comma-separated text whose items may be quoted, the form OrdemCommaText writes. For
    // example, NOME,"DATA desc" gives the two items NOME and DATA desc.
    QStringList r;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        while (i < n && s.at(i).isSpace())
            ++i;
        if (i >= n) break;
        QString item;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('"')) {
                    // Two quotes in a row inside a quoted item stand for one literal quote; a
                    // single one ends the item.
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += s.at(i++);
            }
            // Text between the closing quote and the next comma is dropped.
            while (i < n && s.at(i) != QLatin1Char(','))
                ++i;
        } else {
            const int f = int(s.indexOf(QLatin1Char(','), i));
            const int fim = f < 0 ? n : f;
            item = s.mid(i, fim - i).trimmed();
            i = fim;
        }
        if (i < n && s.at(i) == QLatin1Char(',')) ++i;
        // Empty items are left out, so A,,B gives just A and B.
        if (!item.isEmpty()) r << item;
    }
    return r;
}

// One line of the chosen order list, split into the field's name and its direction. The list
// itself keeps plain strings, with " desc" at the end for a descending field.
struct EntradaOrdem
{
    QString nome;
    bool desc = false;
};

EntradaOrdem LeEntrada(const QString& entrada)
{
    // White space is required before the word, so a field named DESC stays a name, while "PRECO
    // DESC" reads as PRECO, descending.
    static const QRegularExpression desc(QStringLiteral("\\s+desc$"),
                                         QRegularExpression::CaseInsensitiveOption);
    EntradaOrdem e{entrada.trimmed(), false};
    const auto m = desc.match(e.nome);
    if (m.hasMatch()) {
        e.nome = e.nome.left(m.capturedStart()).trimmed();
        e.desc = true;
    }
    return e;
}

// A statement wrapped so that the filter adds to it.
QString Envolve(const QString& base)
{
    // If the base ends in a line comment, the closing parenthesis would become part of that
    // comment, so a line break goes in first.
    return QStringLiteral("SELECT * FROM ( ") + base +
           (TerminaEmComentarioDeLinha(base) ? QStringLiteral("\n") : QString()) + QStringLiteral(") X");
}

void AtribuiParametros(db::TQuery& q, const std::vector<TValorParametro>& valores)
{
    // Values whose name the statement does not use are passed over, so one set of values can serve
    // statements with different parameters.
    for (const TValorParametro& v : valores)
        if (db::TParam* p = q.Params.FindParam(v.Name)) p->setRaw(v.Value, v.DataType);
}

} // namespace

bool TerminaEmComentarioDeLinha(const QString& sql)
{
    const std::vector<TTrechoSQL> trechos = DivideSQL(sql);
    if (trechos.empty()) return false;
    const TTrechoSQL& u = trechos.back();
    return u.tipo == TTrechoSQL::Comentario && sql.mid(u.inicio, 2) == QLatin1String("--");
}

TF_FiltroGlobal::TF_FiltroGlobal(TComponent* owner) : TForm(owner)
{
    build();
}

void TF_FiltroGlobal::build()
{
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    SetCaption(QStringLiteral("Filtro"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    resize(640, 420);

    static_cast<TLayoutBase&>(*this) = CriaLayoutBase(this, false);
    ui::Add(ToolBar1, {
                          UI_MAKE(B_OK, u"&OK"_s).OnClick(&TF_FiltroGlobal::B_OKClick),
                          UI_MAKE(B_Cancela, u"&Cancela"_s).OnClick(&TF_FiltroGlobal::B_CancelaClick),
                      });

    // Only the toolbar's buttons are flat; those on the pages look like buttons.
    auto botaoDePagina = [](TSpeedButton*& b, const QString& nome, const QString& texto, int largura) {
        return ui::Make(b, nome, texto).MinWidth(largura).Set([](TSpeedButton& c) {
            c.SetFlat(false);
            c.setToolButtonStyle(Qt::ToolButtonTextOnly);
        });
    };
    // The button is held by reference so that ui::Make can fill in the form's member. Captions and
    // hints are read as UTF-8 because some carry accents.
    struct Operador
    {
        TSpeedButton*& botao;
        const char* nome;
        const char* texto;
        const char* dica;
    };
    const Operador operadores[] = {
        {B_Igual, "B_Igual", "=", "Igual"},
        {B_Diferente, "B_Diferente", "<>", "Diferente"},
        {B_Menor, "B_Menor", "<", "Menor"},
        {B_Maior, "B_Maior", ">", "Maior"},
        {B_MenorIgual, "B_MenorIgual", "<=", "Menor ou Igual"},
        {B_MaiorIgual, "B_MaiorIgual", ">=", "Maior ou Igual"},
        {B_Periodo, "B_Periodo", "Período", "Período"},
        {B_IniciadoPor, "B_IniciadoPor", "Iniciado por", "Iniciado por"},
        {B_Contendo, "B_Contendo", "Contendo", "Contendo"},
        {B_FinalizadoPor, "B_FinalizadoPor", "Finalizado por", "Finalizado por"},
        {B_E, "B_E", "E", "E"},
        {B_OU, "B_OU", "OU", "OU"},
        {B_AbreParenteses, "B_AbreParenteses", "(", "Abre Parênteses"},
        {B_FechaParenteses, "B_FechaParenteses", ")", "Fecha Parênteses"},
    };
    std::vector<ui::Item> botoesOperadores;
    for (const Operador& o : operadores)
        botoesOperadores.push_back(ui::Make(o.botao, QString::fromLatin1(o.nome), QString::fromUtf8(o.texto))
                                       .Hint(QString::fromUtf8(o.dica))
                                       .MinWidth(52)
                                       .Set([](TSpeedButton& c) {
                                           c.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                                           c.setToolButtonStyle(Qt::ToolButtonTextOnly);
                                           c.SetFlat(false);
                                       }));

    // the criterion: the fields, the criterion typed, and the operators that write into it
    ui::Grid criterio =
        ui::Grid({
                     ui::At(0, 0, UI_MAKE(Label1, u"Campos disponíveis"_s)),
                     ui::At(1, 0, 2, 1,
                            UI_MAKE(ListFieldWhere)
                                .Width(190)
                                .LabelledBy(Label1)
                                .OnDblClick(&TF_FiltroGlobal::ListFieldWhereDblClick)),
                     ui::At(0, 1, UI_MAKE(Label2, u"Critério"_s)),
                     ui::At(1, 1, UI_MAKE(MemoWhere).LabelledBy(Label2)),
                     ui::At(2, 1,
                            ui::Row({
                                ui::Stretch(),
                                botaoDePagina(SpeedButton1, u"SpeedButton1"_s, u"&Limpar"_s, 80),
                                botaoDePagina(SpeedButton2, u"SpeedButton2"_s, u"&Restaurar"_s, 80),
                            })),
                     ui::At(3, 0, 1, 2,
                            UI_MAKE(GroupBox1, u"Operadores"_s)
                                .Holds(ui::Grid(7, std::move(botoesOperadores)).Spacing(3))),
                 })
            .RowStretch(1, 1)
            .ColumnStretch(1, 1);
    // the order: the fields on the left, those chosen on the right, the buttons between them
    ui::Grid ordem =
        ui::Grid({
                     ui::At(0, 0, UI_MAKE(Label3, u"Campos disponíveis"_s)),
                     ui::At(1, 0,
                            UI_MAKE(ListFieldOrder)
                                .LabelledBy(Label3)
                                .OnDblClick(&TF_FiltroGlobal::ListFieldOrderDblClick)),
                     ui::At(0, 2, UI_MAKE(Label4, u"Classificar por"_s)),
                     ui::At(1, 2,
                            UI_MAKE(ListFieldOrderSelect)
                                .LabelledBy(Label4)
                                .OnDblClick(&TF_FiltroGlobal::ListFieldOrderSelectDblClick)),
                     ui::At(1, 1,
                            ui::Column({
                                ui::Stretch(),
                                botaoDePagina(B_adiciona, u"B_adiciona"_s, u"&Adiciona >>"_s, 110),
                                botaoDePagina(B_Remove, u"B_Remove"_s, u"<< &Remove"_s, 110),
                                ui::Gap(8),
                                UI_MAKE(ckDesc, u"Decrescente"_s),
                                ui::Stretch(),
                            })),
                 })
            .ColumnStretch(0, 1)
            .ColumnStretch(2, 1);
    ui::Lay(ClientArea,
            ui::Column({6, 6, 6, 6}, -1,
                       {
                           UI_MAKE(PageControl1)
                               .Owns({
                                   UI_MAKE(TabSheet1, u"Critério de Seleção"_s).Holds(std::move(criterio)),
                                   UI_MAKE(TabSheet2, u"Classificação"_s).Holds(std::move(ordem)),
                               }),
                       }));

    Query1 = new db::TQuery(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->DatabaseName = QStringLiteral("Data_Base");

    SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
    B_adiciona->OnClick = [this](QObject* s) { B_adicionaClick(s); };
    B_Remove->OnClick = [this](QObject* s) { B_RemoveClick(s); };

    // Each entry pairs a button with a function that returns the text to append; an empty string
    // means nothing is added. The pointers are copied here, so the table has to come after the
    // layout that creates the buttons.
    const std::pair<TSpeedButton*, std::function<QString()>> acoes[] = {
        {B_Igual, [this] { return Expressao(QStringLiteral("Valor igual a"), QStringLiteral("=")); }},
        {B_Diferente, [this] { return Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>")); }},
        {B_Menor, [this] { return Expressao(QStringLiteral("Menor que"), QStringLiteral("<")); }},
        {B_Maior, [this] { return Expressao(QStringLiteral("Maior que"), QStringLiteral(">")); }},
        {B_MenorIgual,
         [this] { return Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<=")); }},
        {B_MaiorIgual,
         [this] { return Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">=")); }},
        {B_IniciadoPor, [this] { return ExpressaoLike(1); }},
        {B_Contendo, [this] { return ExpressaoLike(2); }},
        {B_FinalizadoPor, [this] { return ExpressaoLike(3); }},
        {B_Periodo,
         [this] {
             // The field must be chosen before the limits are asked for. Both limits pass through
             // Literal before any text is returned, so a date or number it rejects leaves the memo
             // untouched. Limits 10 and 20 on a numeric field PRECO give PRECO BETWEEN 10 AND 20,
             // with the name in the form NomeEntreAspas returns.
             const TCampo* campo = CampoSelecionado();
             if (!campo) {
                 MessageDlg(QStringLiteral("Selecione um campo disponível!"), mtError, {mbOK});
                 return QString();
             }
             const QString inicial = InputBox(QStringLiteral("Valor Inicial"), campo->Nome, QString());
             const QString final_ = InputBox(QStringLiteral("Valor Final"), campo->Nome, QString());
             return QLatin1Char(' ') + NomeEntreAspas(campo->Nome) + QStringLiteral(" BETWEEN ") +
                    Literal(*campo, inicial) + QStringLiteral(" AND ") + Literal(*campo, final_);
         }},
        {B_E, [] { return QStringLiteral(" AND "); }},
        {B_OU, [] { return QStringLiteral(" OR "); }},
        {B_AbreParenteses, [] { return QStringLiteral(" ( "); }},
        {B_FechaParenteses, [] { return QStringLiteral(" ) "); }},
    };
    // The function is copied into the handler because the table is local to build and is gone by
    // the time a button is clicked.
    for (const auto& [botao, texto] : acoes)
        botao->OnClick = [this, texto = texto](QObject*) { Acrescenta(texto()); };
}

void TF_FiltroGlobal::Acrescenta(const QString& texto)
{
    // The builders return an empty string when the user gave no value or no field was chosen.
    // Other text goes at the end of the memo, wherever the cursor is.
    if (texto.isEmpty()) return;
    MemoWhere->SetText(MemoWhere->Text() + texto);
}

const TF_FiltroGlobal::TCampo* TF_FiltroGlobal::CampoSelecionado() const
{
    // Needs a current line that is also selected; otherwise the callers get null and have to
    // report it themselves. The result refers to Campos, which LeCampos clears and fills again, so
    // it must not be kept from one run to the next.
    const int i = ListFieldWhere->ItemIndex();
    if (i < 0 || !ListFieldWhere->Selected(i)) return nullptr;
    return AchaCampo(Campos, ListFieldWhere->item(i)->text());
}

QString TF_FiltroGlobal::Literal(const TCampo& campo, const QString& valor) const
{
    // Writes a typed value as SQL according to the field's type: a date, a number, or quoted text
    // for the rest. On unreadable input it shows a message and aborts, which ends the button click
    // before Acrescenta is reached.
    if (EhData(campo.Tipo)) {
        const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("d/M/yyyy"));
        if (!d.isValid()) {
            MessageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), mtError, {mbOK});
            Abort();
        }
        // Day and month may be typed with one digit: 5/3/2024 becomes TO_DATE('05/03/2024',
        // 'DD-MM-YYYY').
        return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("', 'DD-MM-YYYY')");
    }
    if (EhNumero(campo.Tipo)) {
        // Checked here, so that what the criterion shows is a number SQL reads.
        const auto n = LeNumero(valor);
        if (!n) {
            MessageDlg(QStringLiteral("Número Inválido!\n\rEstilo válido : 1.234,56"), mtError, {mbOK});
            Abort();
        }
        return *n;
    }
    return EntreAspasSimples(valor);
}

QString TF_FiltroGlobal::Expressao(const QString& Titulo, const QString& Operador)
{
    const TCampo* antes = CampoSelecionado();
    const QString valor = InputBox(Titulo, antes ? antes->Nome : Titulo, QString());
    // The selection is read again after the input box, and this second reading decides the field
    // and its type; the first one only supplies the prompt.
    const TCampo* campo = CampoSelecionado();
    if (!campo) {
        MessageDlg(QStringLiteral("Selecione um campo disponível!"), mtError, {mbOK});
        return QString();
    }
    // Cancelling with nothing typed ends here, so no half-built comparison reaches the memo.
    if (valor.isEmpty()) return QString();
    return QLatin1Char(' ') + NomeEntreAspas(campo->Nome) + QLatin1Char(' ') + Operador + QLatin1Char(' ') +
           Literal(*campo, valor);
}

QString TF_FiltroGlobal::ExpressaoLike(int Tipo)
{
    const TCampo* campo = CampoSelecionado();
    // Unlike Expressao, this checks the field before asking for a value and raises an exception
    // instead of returning an empty text.
    if (!campo) throw Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    const QString titulo = Tipo == 1   ? QStringLiteral("Iniciado por")
                           : Tipo == 2 ? QStringLiteral("Contendo")
                                       : QStringLiteral("Finalizado por");
    const QString valor = InputBox(titulo, campo->Nome, QString()).trimmed();
    if (valor.isEmpty()) return QString();
    // For the value ABC the three kinds give ABC%, %ABC% and %ABC. The pattern is quoted as text
    // whatever the field's type, without passing through Literal.
    const QString padrao = Tipo == 1   ? valor + QLatin1Char('%')
                           : Tipo == 2 ? QLatin1Char('%') + valor + QLatin1Char('%')
                                       : QLatin1Char('%') + valor;
    return QLatin1Char(' ') + NomeEntreAspas(campo->Nome) + QStringLiteral(" like ") +
           EntreAspasSimples(padrao);
}

QString TF_FiltroGlobal::OrdemCommaText() const
{
    QStringList r;
    for (const QString& e : ListFieldOrderSelect->Items()) {
        // A space, comma or quote inside an item would confuse the reader, so such an item is
        // quoted and its own quotes are doubled. "DATA desc" therefore comes out in quotes and
        // NOME as it is, and DivideCommaText gets the same items back.
        if (e.contains(QLatin1Char(' ')) || e.contains(QLatin1Char(',')) || e.contains(QLatin1Char('"'))) {
            QString q = e;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            r << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            r << e;
        }
    }
    return r.join(QLatin1Char(','));
}

void TF_FiltroGlobal::SetOrdemCommaText(const QString& text)
{
    // Replaces the whole chosen list. Set it before calling Filtro, which works out the free
    // fields from what is already chosen.
    ListFieldOrderSelect->SetItems(DivideCommaText(text));
}

void TF_FiltroGlobal::LeCampos()
{
    // Fills Campos with the name and type of each column, taken from the open list or, failing
    // that, from the base statement run with a condition that returns no row.
    Campos.clear();
    db::TDataSet* origem = MTable;
    // A list whose last filter failed stays closed: its columns come from the statement itself.
    if (!MTable || !MTable->Active()) {
        Query1->Close();
        Query1->SetSQLText(Envolve(SQL_MAINTABLE) + QStringLiteral("\n where 1 = 0"));
        // The base statement may name the list's parameters, so they need values even though no
        // row is fetched.
        AtribuiParametros(*Query1, ParametrosDaLista);
        Query1->Open();
        origem = Query1;
    }
    for (int i = 0; i < origem->FieldCount(); ++i) {
        const db::TField& f = origem->Fields(i);
        // Calculated fields do not exist in the statement's result, so a condition or order on
        // them could not run on the server.
        if (!f.Calculated()) Campos.push_back({f.FieldName(), f.DataType()});
    }
    // Campos holds its own entries by now, so the query that described them can be closed.
    Query1->Close();
}

void TF_FiltroGlobal::InsereOrdenado(TListBox* lista, const QString& nome)
{
    // Puts a field back among the free ones in the case-insensitive order that Filtro gave the
    // list.
    QStringList itens = lista->Items();
    itens << nome;
    std::stable_sort(itens.begin(), itens.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    lista->SetItems(itens);
}

// Runs the filter for a list, which may be null, and returns the statement to use. Accepting gives
// ResultCommand; cancelling gives the list's current statement, or an empty text without a list.
// SQL_MAINTABLE must be set beforehand, since both the parameters and the columns are worked out
// from it.
QString TF_FiltroGlobal::Filtro(db::TQuery*& MTable_, bool Oculto)
{
    MTable = MTable_;
    QStringList daBase;
    // Collects the parameter names of the base statement, so that one of its own that happens to
    // start with the filter's prefix is still kept below.
    db::TQuery::serverText(SQL_MAINTABLE, &daBase);
    ParametrosDaLista.clear();
    if (MTable)
        for (const db::TParam& p : MTable->Params.items()) {
            // The values of an earlier filter are not the list's: this filter binds its own.
            if (p.Name().startsWith(PrefixoFiltro, Qt::CaseInsensitive) &&
                !daBase.contains(p.Name(), Qt::CaseInsensitive))
                continue;
            ParametrosDaLista.push_back({p.raw(), p.Name(), p.DataType()});
        }
    ParametersValues = ParametrosDaLista;
    ParametersCount = int(ParametersValues.size());

    // Has to come after ParametrosDaLista is filled, because it may need those values to open the
    // base statement.
    LeCampos();
    QStringList nomes;
    for (const TCampo& c : Campos)
        nomes << c.Nome;
    std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    ListFieldWhere->SetItems(nomes);
    // The chosen order survives from one run to the next, so its fields are kept out of the free
    // list. The direction is cut off first: "DATA desc" must hide DATA.
    QStringList escolhidos;
    for (const QString& e : ListFieldOrderSelect->Items())
        escolhidos << LeEntrada(e).nome;
    QStringList livres;
    for (const QString& n : nomes)
        if (!escolhidos.contains(n)) livres << n;
    ListFieldOrder->SetItems(livres);

    // Remembers the criterion as it stood when this run began, for the button that restores it.
    StrWhere = MemoWhere->Text();

    // No dialog is shown here: the criterion and order already in the controls are applied at
    // once. If they fail, the abort from B_OKClick goes on to the caller of Filtro.
    if (Oculto) {
        B_OKClick(B_OK);
        return ResultCommand;
    }
    if (ShowModal() == mrOk) return ResultCommand;
    return MTable ? MTable->SQLText() : QString();
}

// Checks the criterion and the order, assembles the statement, tries it and ends the dialog with
// mrOk. Each failure shows a message and aborts before the modal result is set, so the dialog
// stays open with what the user typed.
void TF_FiltroGlobal::B_OKClick(QObject*)
{
    QString criterio;
    QString ordem;
    std::vector<TValorParametro> valores;
    try {
        if (!MemoWhere->Text().trimmed().isEmpty()) {
            // The names the list already uses are handed to the criterion reader along with the
            // fields.
            QStringList usados;
            for (const TValorParametro& v : ParametrosDaLista)
                usados << v.Name;
            TCriterioFiltro lido = LeCriterioFiltro(MemoWhere->Text(), Campos, usados);
            if (!lido.Mensagem.isEmpty()) throw ErroCriterio{lido.Mensagem};
            criterio = lido.Condicao;
            valores = std::move(lido.Valores);
        }
        QStringList partes;
        for (const QString& item : ListFieldOrderSelect->Items()) {
            const EntradaOrdem e = LeEntrada(item);
            // An order carried over from an earlier run, or set through SetOrdemCommaText, may
            // name a field this list does not have.
            const TCampo* c = AchaCampo(Campos, e.nome);
            if (!c)
                throw ErroCriterio{
                    QStringLiteral("Não foi entendido na classificação: \"%1\" não é um campo desta lista.")
                        .arg(e.nome)};
            // A simple ascending name goes in as it is; a descending or unusual one goes through
            // NomeEntreAspas.
            partes << ((e.desc || !NomeSimples(c->Nome)) ? NomeEntreAspas(c->Nome) : c->Nome) +
                          (e.desc ? QStringLiteral(" desc") : QString());
        }
        ordem = partes.join(QLatin1Char(','));
    } catch (const ErroCriterio& e) {
        MessageDlg(ErroNoFiltro + e.mensagem, mtError, {mbOK});
        Abort();
    }

    const QString extra = CONDICAO_EXTRA.trimmed();
    QString condicao;
    // The parentheses keep an OR on either side from escaping its part. The criterion A = 1 OR B =
    // 2 with the extra condition C = 3 gives (A = 1 OR B = 2) AND (C = 3).
    if (!criterio.isEmpty() && !extra.isEmpty())
        condicao = QStringLiteral("(") + criterio + QStringLiteral(") AND (") + extra + QStringLiteral(")");
    else if (!criterio.isEmpty())
        condicao = QStringLiteral("(") + criterio + QStringLiteral(")");
    else if (!extra.isEmpty())
        condicao = QStringLiteral("(") + extra + QStringLiteral(")");

    // Each clause on a line of its own, so that a title click that cuts at the order marker keeps
    // the statement and its condition.
    const QString inicio = Envolve(SQL_MAINTABLE);
    QString parteOrdem;
    if (!ordem.isEmpty())
        parteOrdem = QLatin1Char('\n') + MarcadorOrderBy + QStringLiteral("\n order by ") + ordem;
    // The same statement with a condition that is never true: the server checks names, types and
    // syntax but returns no row. The order clause is included so that it is tested too.
    const QString teste =
        inicio +
        (condicao.isEmpty() ? QStringLiteral("\n where 1 = 0")
                            : QStringLiteral("\n where ") + condicao + QStringLiteral(" and 1 = 0")) +
        parteOrdem;
    const QString resultado =
        inicio + (condicao.isEmpty() ? QString() : QStringLiteral("\n where ") + condicao) + parteOrdem;

    // The list's own values come first and the criterion's follow. They are joined before the
    // trial run, which already has to bind both.
    ParametersValues = ParametrosDaLista;
    ParametersValues.insert(ParametersValues.end(), valores.begin(), valores.end());
    ParametersCount = int(ParametersValues.size());

    try {
        Query1->Close();
        Query1->SetSQLText(teste);
        AtribuiParametros(*Query1, ParametersValues);
        Query1->Open();
        Query1->Close();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Query1->Close();
        MessageDlg(ErroNoFiltro + ExceptionMessage(e), mtError, {mbOK});
        Abort();
    }
    // Stored only after the trial run succeeds, so a failed attempt leaves the previous result in
    // place.
    ResultCommand = resultado;
    SetModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(QObject*)
{
    SetModalResult(mrCancel);
}

void TF_FiltroGlobal::SpeedButton1Click(QObject*)
{
    MemoWhere->Clear();
}

void TF_FiltroGlobal::SpeedButton2Click(QObject*)
{
    // Brings back the text from the start of this run, discarding what was typed since; the order
    // list is not affected.
    MemoWhere->SetText(StrWhere);
}

void TF_FiltroGlobal::B_adicionaClick(QObject*)
{
    const int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    const QString nome = ListFieldOrder->item(i)->text();
    QStringList escolhidos = ListFieldOrderSelect->Items();
    // The direction is fixed when the field is added. Changing it later means removing the field
    // and adding it again.
    escolhidos << (ckDesc->Checked() ? nome + QStringLiteral(" desc") : nome);
    ListFieldOrderSelect->SetItems(escolhidos);
    // takeItem hands the item over to the caller, so it has to be deleted here. Taking the field
    // off the free list also keeps it from being chosen twice.
    delete ListFieldOrder->takeItem(i);
}

void TF_FiltroGlobal::B_RemoveClick(QObject*)
{
    const int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    // The name is read before the item is deleted, and without its direction, since the free list
    // holds bare field names.
    const QString nome = LeEntrada(ListFieldOrderSelect->item(i)->text()).nome;
    delete ListFieldOrderSelect->takeItem(i);
    InsereOrdenado(ListFieldOrder, nome);
}

void TF_FiltroGlobal::ListFieldOrderDblClick(QObject* Sender)
{
    B_adicionaClick(Sender);
}

void TF_FiltroGlobal::ListFieldOrderSelectDblClick(QObject* Sender)
{
    B_RemoveClick(Sender);
}

void TF_FiltroGlobal::ListFieldWhereDblClick(QObject*)
{
}
