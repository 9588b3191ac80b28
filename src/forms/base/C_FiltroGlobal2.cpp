/*
 * Turns rows of criteria (connector, column, operator, up to two values) into a WHERE clause for a
 * list's query and reopens the list with it. Filtro runs the whole path: it shows the dialog, cuts
 * the list's statement at its markers, lets TMontagem write one condition line per row, tries the
 * result in QryTeste with a condition that selects nothing, and then gives it to the list. Typed
 * values enter the statement as bound parameters, and column names are first looked up among the
 * list's fields. Q_Criterio holds the rows and stays open between calls, so the next call starts
 * from them.
 */
#include "src/forms/base/C_FiltroGlobal2.h"

#include "platform/vcl/Dialogs.h"
#include "src/data/TextoSQL.h"
#include "src/forms/base/C_EntryGrid5.h"
#include "src/forms/base/C_Layout.h"

#include <QHBoxLayout>
#include <QRegularExpression>

#include <QVBoxLayout>
#include <optional>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

// Widths of the criteria columns, shared by the head's labels and the rows.
constexpr int LarguraConector = 58;
constexpr int LarguraCampo = 200;
constexpr int LarguraOperador = 128;
constexpr int LarguraValor = 150;
constexpr int MargemLinha = 6;
constexpr int Espaco = 4;

// A criterion the dialog cannot turn into a condition: what was not understood.
struct ECriterio
{
    // For a bad date this is the typed text, which Filtro leaves out of its message; otherwise it
    // is the full explanation shown to the user.
    QString detalhe;
    bool data = false; // a date column's value that is no date
};

// One value bound for a criterion.
struct TValorCriterio
{
    // Stored without the colon that the statement text carries.
    QString nome;
    db::TFieldType tipo;
    // Holds a QString, QDate or double to match tipo; AtribuiParametros chooses its setter by that
    // type.
    QVariant valor;
};

enum class TTipoValor
{
    Texto,
    Data,
    Numero
};

// Decides how a typed value is read. A field type not listed here counts as a number, so its
// values must pass LeNumero; an unknown type is taken as text and accepts anything.
TTipoValor TipoDoCampo(const db::TField& f)
{
    switch (f.DataType()) {
    case db::ftString:
    case db::ftMemo:
    case db::ftUnknown:
        return TTipoValor::Texto;
    case db::ftDateTime:
    case db::ftDate:
        return TTipoValor::Data;
    default:
        return TTipoValor::Numero;
    }
}

// A number as the user types it here: "1.234,56", "1234,56", "-15".
std::optional<double> LeNumero(const QString& texto)
{
    // With dots, the groups must have exactly three digits: "1.234" is 1234, while "1.5" matches
    // neither pattern and is refused instead of being read as 15.
    static const QRegularExpression agrupado(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+(,\\d+)?$"));
    static const QRegularExpression simples(QStringLiteral("^[-+]?\\d+(,\\d+)?$"));
    const QString t = texto.trimmed();
    if (!agrupado.match(t).hasMatch() && !simples.match(t).hasMatch()) return std::nullopt;
    QString c = t;
    c.remove(QLatin1Char('.'));
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    // A number too large for a double fails here although its digits matched the pattern.
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Reads "05/03/2024" or "5/3/2024", day first. A day that does not exist, such as 31/02/2024,
// gives no value, which Valor turns into an ECriterio.
std::optional<QDate> LeData(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// The condition lines of the criteria rows and the values they bind.
class TMontagem
{
public:
    // Keeps references to both arguments, so they must outlive this object. In Filtro the
    // parameters are cleared only after it is gone.
    TMontagem(const db::TDataSet& lista, const db::TParams& daLista) : lista_(lista), daLista_(daLista) {}

    // Builds the condition of one row and stores its values on the way; throws ECriterio when a
    // part is not understood. A second row with "OU", "INICIADO" and " Ana " gives OR, the column
    // and "LIKE :CRITERIO_2", with "Ana%" bound, if the first row took one value and the list uses
    // neither name.
    QString Linha(bool primeira, const QString& conector, const QString& campo, const QString& operador,
                  const QString& valor1, const QString& valor2)
    {
        QString sqlConector;
        const QString c = conector.trimmed().toUpper();
        // The first condition follows WHERE directly, so its connector is ignored, whatever it
        // holds.
        if (!primeira) {
            if (c == QLatin1String("E"))
                sqlConector = QStringLiteral("AND");
            else if (c == QLatin1String("OU"))
                sqlConector = QStringLiteral("OR");
            else
                throw ECriterio{QStringLiteral("Conector desconhecido: %1").arg(conector.trimmed())};
        }
        const db::TField* f = CampoDaLista(campo);
        const QString op = operador.trimmed().toUpper();
        // This check is what lets the last else below stand for NULO: no other operator can reach
        // it.
        if (!TF_FiltroGlobal2::Operadores().contains(op))
            throw ECriterio{QStringLiteral("Operador desconhecido: %1").arg(operador.trimmed())};
        // The column's kind and name must be set before the branches below, because Valor reads
        // both from the members.
        tipo_ = TipoDoCampo(*f);
        campo_ = f->FieldName();
        QString parte;
        if (op == QLatin1String("IGUAL"))
            parte = QStringLiteral("= ") + Valor(valor1);
        else if (op == QLatin1String("DIFERENTE"))
            parte = QStringLiteral("<> ") + Valor(valor1);
        else if (op == QLatin1String("MAIOR"))
            parte = QStringLiteral("> ") + Valor(valor1);
        else if (op == QLatin1String("MAIOR IGUAL"))
            parte = QStringLiteral(">= ") + Valor(valor1);
        else if (op == QLatin1String("MENOR"))
            parte = QStringLiteral("< ") + Valor(valor1);
        else if (op == QLatin1String("MENOR IGUAL"))
            parte = QStringLiteral("<= ") + Valor(valor1);
        else if (op == QLatin1String("INICIADO"))
            parte = QStringLiteral("LIKE ") + Padrao(valor1.trimmed() + '%');
        else if (op == QLatin1String("FINALIZADO"))
            parte = QStringLiteral("LIKE ") + Padrao('%' + valor1.trimmed());
        else if (op == QLatin1String("CONTENDO"))
            parte = QStringLiteral("LIKE ") + Padrao('%' + valor1.trimmed() + '%');
        else if (op == QLatin1String("ENTRE")) {
            // Bound in a statement of its own, since C++ does not fix the order in which the
            // operands of + are evaluated. The lower limit thus gets the earlier parameter name,
            // and an error in it is reported first.
            const QString de = Valor(valor1);
            parte = QStringLiteral("BETWEEN ") + de + QStringLiteral(" AND ") + Valor(valor2);
        } else if (op == QLatin1String("DENTRO")) {
            // The comma separates the items: "3, 7" on a numeric column gives "IN (:CRITERIO_1,
            // :CRITERIO_2)". An empty value still yields one empty item, so the parentheses are
            // not left empty; a numeric or date column then refuses it.
            QStringList itens;
            for (const QString& item : valor1.split(QLatin1Char(',')))
                itens << Valor(item.trimmed());
            parte = QStringLiteral("IN (") + itens.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else
            parte = QStringLiteral("IS NULL");
        return sqlConector + QStringLiteral("  ") + NomeEntreAspas(campo_) + QLatin1Char(' ') + parte;
    }

    const std::vector<TValorCriterio>& Valores() const { return valores_; }

private:
    // Finds the column without regard to case and throws instead of returning null, so Linha can
    // use the result unchecked. Calculated fields are passed over because the database does not
    // know them. Linha then writes the field's own spelling, not the row's text.
    const db::TField* CampoDaLista(const QString& campo) const
    {
        const QString nome = campo.trimmed();
        for (int i = 0; i < lista_.FieldCount(); ++i) {
            const db::TField& f = lista_.Fields(i);
            if (!f.Calculated() && f.FieldName().compare(nome, Qt::CaseInsensitive) == 0) return &f;
        }
        throw ECriterio{QStringLiteral("Campo desconhecido: %1").arg(nome)};
    }

    // A parameter name that the list's statement does not use.
    QString NovoNome()
    {
        // The counter runs on through all rows, so no name repeats within one statement. If the
        // list still carries CRITERIO_1 from an earlier filter, the first new name is CRITERIO_2.
        QString nome;
        do
            nome = QStringLiteral("CRITERIO_%1").arg(++contador_);
        while (daLista_.FindParam(nome));
        return nome;
    }

    // Records the value and returns its placeholder, so a value and its place in the text come
    // into being together.
    QString Vincula(db::TFieldType tipo, const QVariant& valor)
    {
        const QString nome = NovoNome();
        valores_.push_back({nome, tipo, valor});
        return QLatin1Char(':') + nome;
    }

    // A value compared with the column, of the column's kind.
    QString Valor(const QString& texto)
    {
        // Text is bound exactly as typed, outer blanks included, whereas the date and number
        // readers trim first.
        switch (tipo_) {
        case TTipoValor::Texto:
            return Vincula(db::ftString, texto);
        case TTipoValor::Data: {
            const std::optional<QDate> d = LeData(texto);
            // The flag makes Filtro show the expected date format and abort, instead of its
            // general message.
            if (!d) throw ECriterio{texto, true};
            return Vincula(db::ftDate, *d);
        }
        case TTipoValor::Numero: {
            const std::optional<double> n = LeNumero(texto);
            if (!n)
                throw ECriterio{QStringLiteral("Valor inválido para %1: %2").arg(campo_, texto.trimmed())};
            return Vincula(db::ftFloat, *n);
        }
        }
        return QString();
    }

    // A LIKE pattern is text whatever the column's kind, as the comparison reads the column.
    QString Padrao(const QString& texto) { return Vincula(db::ftString, texto); }

    const db::TDataSet& lista_;
    const db::TParams& daLista_;
    std::vector<TValorCriterio> valores_;
    // The kind and name of the row in hand; Linha sets both anew for each row.
    TTipoValor tipo_ = TTipoValor::Texto;
    QString campo_;
    int contador_ = 0;
};

// The position of the last marker outside literals, or -1; a marker on the first line counts as absent.
int PosicaoDoMarcador(const QString& texto, const QString& marcador)
{
    const int pos = PosicaoComentario(texto, marcador);
    if (pos < 0 || !texto.left(pos).contains(QLatin1Char('\n'))) return -1;
    return pos;
}

// Lines of a text cut at a marker: the blank rest of the marker's line goes.
QStringList Linhas(const QString& texto)
{
    // The text up to a marker ends with a line break, so the split leaves a last empty or blank
    // piece: "SELECT A\nFROM T\n" gives two lines, not three.
    QStringList l = texto.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.back().trimmed().isEmpty()) l.removeLast();
    return l;
}

// Must run after the query has its new SQL, as the parameters are looked up there by name.
// Parameters of the list that the new statement no longer names, such as those of a replaced
// filter, are skipped.
void AtribuiParametros(db::TQuery& q, const db::TParams& mantidos, const std::vector<TValorCriterio>& valores)
{
    for (const db::TParam& p : mantidos.items())
        if (db::TParam* alvo = q.Params.FindParam(p.Name())) *alvo = p;
    for (const TValorCriterio& v : valores) {
        db::TParam& p = q.ParamByName(v.nome);
        if (v.tipo == db::ftDate)
            p.SetAsDate(v.valor.toDate());
        else if (v.tipo == db::ftFloat)
            p.SetAsFloat(v.valor.toDouble());
        else
            p.SetAsString(v.valor.toString());
    }
}

} // namespace

// Serves both the operator box and the check in Linha. An operator added here also needs its
// branch in Linha, or it would come out as IS NULL. Entries must be upper case, because Linha
// converts the row's text before comparing.
const QStringList& TF_FiltroGlobal2::Operadores()
{
    static const QStringList o{
        QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"),      QStringLiteral("DIFERENTE"),
        QStringLiteral("ENTRE"),    QStringLiteral("FINALIZADO"),  QStringLiteral("IGUAL"),
        QStringLiteral("INICIADO"), QStringLiteral("MAIOR"),       QStringLiteral("MAIOR IGUAL"),
        QStringLiteral("MENOR"),    QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO"),
    };
    return o;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(TComponent* owner) : TForm(owner)
{
    build();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

// The queries and the data source come before the layout, whose controls are connected to
// DS_Criterio while they are made.
void TF_FiltroGlobal2::build()
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    SetCaption(QStringLiteral("Filtro"));
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;

    Q_Criterio = new db::TQuery(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->DatabaseName = QStringLiteral("Data_base");
    Q_Criterio->SetSQLText(SQLCriteriosVazios());
    // Posted rows stay in the dataset's cache, and no step here applies them: they serve as the
    // dialog's working memory.
    Q_Criterio->CachedUpdates = true;
    updCriterio_ = std::make_unique<db::TUpdateSQL>();
    Upd_Criterio = updCriterio_.get();
    PreparaAtualizacaoCriterios(*Upd_Criterio);
    Q_Criterio->UpdateObject = Upd_Criterio;
    Q_Criterio->AfterInsert = [this](db::TDataSet& d) { Q_CriterioAfterInsert(d); };
    DS_Criterio = new db::TDataSource(this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio->SetDataSet(Q_Criterio);
    QryTeste = new db::TQuery(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));
    QryTeste->DatabaseName = QStringLiteral("Data_Base");

    const int larguraMinima = LarguraConector + LarguraCampo + LarguraOperador + 2 * LarguraValor +
                              5 * Espaco + 2 * MargemLinha + 60;
    // Gives a setup step that ties a control to one column of the criteria. The name is kept as a
    // bare pointer, so it must be a string literal or live as long.
    auto campo = [this](const char* nome) {
        return [this, nome](TDataAware& c) {
            c.SetDataSource(DS_Criterio);
            c.SetDataField(QString::fromLatin1(nome));
        };
    };
    ui::Lay(
        this,
        ui::Column(
            {0, 0, 0, 0}, 0,
            {
                PainelBarra({Panel_ToolBar, u"Panel_ToolBar"_s, ToolBar1, Bevel_Panel},
                            {
                                UI_MAKE(B_OK, u"&OK"_s).OnClick(&TF_FiltroGlobal2::B_OK1Click),
                                UI_MAKE(B_Cancela, u"&Cancela"_s).OnClick(&TF_FiltroGlobal2::B_Cancela1Click),
                            }),
                UI_MAKE(Panel2)
                    .Set([](TPanel& p) { p.SetBevelOuter(bvNone); })
                    .Holds(ui::Column({8, 8, 8, 2}, 6,
                                      {
                                          ui::Row({
                                              UI_MAKE(Label1, u"Critério de Seleção"_s).Set([](TLabel& l) {
                                                  l.SetFontBold(true);
                                              }),
                                              ui::Stretch(),
                                              UI_MAKE(DBNavigator1).Set([this](TDBNavigator& n) {
                                                  // The button set is a bit mask; insert and delete
                                                  // are the two shown.
                                                  n.SetVisibleButtons((1 << nbInsert) | (1 << nbDelete));
                                                  n.ConfirmDelete = false;
                                                  n.SetDataSource(DS_Criterio);
                                              }),
                                          }),
                                          ui::Row({MargemLinha + 5, 0, 0, 0}, Espaco,
                                                  {
                                                      ui::Gap(LarguraConector),
                                                      UI_MAKE(Label2, u"Campo"_s).Width(LarguraCampo),
                                                      UI_MAKE(Label3, u"Operador"_s).Width(LarguraOperador),
                                                      UI_MAKE(Label4, u"Valor"_s).Stretch(1),
                                                  }),
                                      })),
                ui::Row({8, 0, 8, 8}, -1,
                        {
                            UI_MAKE(DBCtrlGrid1)
                                .Set([this](TDBCtrlGrid& g) {
                                    g.SetPanelHeight(32);
                                    g.SetRowCount(8);
                                    g.SetDataSource(DS_Criterio);
                                })
                                .Holds(ui::Row({MargemLinha, 3, MargemLinha, 3}, Espaco,
                                               {
                                                   UI_MAKE(DBComboBox3, csDropDownList)
                                                       .Width(LarguraConector)
                                                       .Set([](TDBComboBox& c) {
                                                           // These texts are stored in the row and must be the
                                                           // ones Linha understands as AND and OR.
                                                           c.SetItems({u"E"_s, u"OU"_s});
                                                       })
                                                       .Set(campo("CONECTOR")),
                                                   UI_MAKE(DBComboBox1, csDropDownList)
                                                       .Width(LarguraCampo)
                                                       .Set(campo("CAMPO")),
                                                   UI_MAKE(DBComboBox2, csDropDownList)
                                                       .Width(LarguraOperador)
                                                       .Set([](TDBComboBox& c) { c.SetItems(Operadores()); })
                                                       .Set(campo("OPERADOR"))
                                                       .OnChange(&TF_FiltroGlobal2::DBComboBox2Change),
                                                   UI_MAKE(DBEdit1)
                                                       .MinWidth(LarguraValor)
                                                       .Stretch(1)
                                                       .Set(campo("VALOR1"))
                                                       .Set([](TDBEdit& e) { e.SetMaxLength(40); }),
                                                   UI_MAKE(DBEdit2)
                                                       .MinWidth(LarguraValor)
                                                       .Stretch(1)
                                                       .Set(campo("VALOR2"))
                                                       .Set([](TDBEdit& e) { e.SetMaxLength(40); }),
                                               }),
                                       [](TDBCtrlGrid& g) { return g.Panel(); }),
                        })
                    .Stretch(1),
            }));
    // 58 + 200 + 128 for the fixed columns, 2 * 150 for the values, 5 * 4 and 2 * 6 for the gaps
    // and margins, plus 60: 778 in all.
    setMinimumWidth(larguraMinima);

    for (TDBEdit* e : {DBEdit1, DBEdit2}) {
        // Moving to another row does not refresh the read-only state, since DBComboBox2Change
        // returns early when a row is merely shown. Clicking or entering a value therefore works
        // it out again from the current row's operator.
        auto h = [this, e](QObject* s) { e == DBEdit1 ? DBEdit1Click(s) : DBEdit2Click(s); };
        e->OnClick = h;
        e->OnDblClick = h;
        e->OnEnter = h;
    }
}

void TF_FiltroGlobal2::B_OK1Click(QObject*)
{
    // what is still typed reaches its row before the rows are read
    SetActiveControl(nullptr);
    // Ends a pending edit, so Filtro walks over finished rows. If this throws, the modal result is
    // not set and the dialog stays open.
    if (Q_Criterio->Active()) Q_Criterio->CheckBrowseMode();
    SetModalResult(mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject*)
{
    // Drops the row being edited; rows posted earlier remain and appear again at the next call.
    if (Q_Criterio->Active()) Q_Criterio->Cancel();
    SetModalResult(mrCancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(db::TDataSet& DataSet)
{
    DataSet.FieldByName(QStringLiteral("CONECTOR")).SetAsString(QStringLiteral("E"));
    DataSet.FieldByName(QStringLiteral("OPERADOR")).SetAsString(QStringLiteral("IGUAL"));
    // A first column is proposed only while the column box shows nothing.
    if (DBComboBox1->Text().trimmed().isEmpty())
        DataSet.FieldByName(QStringLiteral("CAMPO")).SetAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change(QObject*)
{
    // only the user's change, with the row in edit: showing a row changes nothing
    const db::TDataSetState s = Q_Criterio->State();
    if (s != db::dsEdit && s != db::dsInsert) return;
    const QString op = DBComboBox2->Text();
    auto limpa = [this](const char* campo) {
        db::TField& f = Q_Criterio->FieldByName(QString::fromLatin1(campo));
        if (!f.IsNull()) f.Clear();
    };
    // NULO takes no value and so empties both, as it also passes the next test; ENTRE keeps both;
    // any other operator keeps the first.
    if (op == QLatin1String("NULO")) limpa("VALOR1");
    if (op != QLatin1String("ENTRE")) limpa("VALOR2");
    DBEdit1Click(DBEdit1);
    DBEdit2Click(DBEdit2);
}

void TF_FiltroGlobal2::DBEdit1Click(QObject*)
{
    const bool nulo = DBComboBox2->Text() == QLatin1String("NULO");
    DBEdit1->SetReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click(QObject*)
{
    const bool entre = DBComboBox2->Text() == QLatin1String("ENTRE");
    DBEdit2->SetReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Opens the query to have the database judge the statement. A standard exception becomes false and
// its text is dropped, so the caller supplies the message. The caller must also see to it that the
// statement selects no rows.
bool TF_FiltroGlobal2::TestaCriterio(db::TQuery& Query)
{
    try {
        Query.Open();
        Query.Close();
        return true;
    } catch (const std::exception&) {
        Query.Close();
        return false;
    }
}

void TF_FiltroGlobal2::Filtro(db::TQuery& MTable)
{
    DBComboBox1->SetItems(MTable.FieldNames());
    CampoDefault = MTable.FieldCount() > 0 ? MTable.Fields(0).FieldName() : QString();
    // Taken before the list's SQL is replaced: the test, the new statement and the way back all
    // draw on these values.
    ParametersValues = MTable.Params;
    // Clears the parameters on every way out, including Abort and the rethrow at the end.
    struct Esquece
    {
        db::TParams& p;
        ~Esquece() { p.Clear(); }
    } esquece{ParametersValues};

    QString texto = MTable.SQLText();
    // Turns true only after the list has reopened, so a cancel, a refused criterion or an error
    // leaves it false.
    OK = false;
    if (!Q_Criterio->Active()) Q_Criterio->Open();
    Q_Criterio->First();
    if (ShowModal() != mrOk) return;

    QString ordem;
    // The order part is cut off first, with its marker, because it stands behind the conditions.
    // Cutting at the WHERE marker first would throw the order away with the old filter.
    if (const int pos = PosicaoDoMarcador(texto, MarcadorOrderBy); pos >= 0) {
        ordem = texto.mid(pos);
        texto = texto.left(pos);
    }
    // Drops the conditions of an earlier filter, so criteria replace each other instead of piling
    // up.
    if (const int pos = PosicaoDoMarcador(texto, MarcadorWhere); pos >= 0) texto = texto.left(pos);
    QStringList W = Linhas(texto);

    TMontagem montagem(MTable, ParametersValues);
    try {
        bool primeira = true;
        for (Q_Criterio->First(); !Q_Criterio->Eof(); Q_Criterio->Next()) {
            // Written with the first row only: without rows the statement has no filter and the
            // list shows everything again. The marker goes back in so that the next call finds
            // where to cut.
            if (primeira) W << MarcadorWhere << QStringLiteral("WHERE ");
            auto v = [this](const char* campo) {
                return Q_Criterio->FieldByName(QString::fromLatin1(campo)).AsString();
            };
            W << montagem.Linha(primeira, v("CONECTOR"), v("CAMPO"), v("OPERADOR"), v("VALOR1"), v("VALOR2"));
            primeira = false;
        }
    } catch (const ECriterio& e) {
        // Both ways out come before the list is touched. A bad date ends the caller's action too,
        // through the silent exception of Abort; other errors simply return.
        if (e.data) {
            MessageDlg(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), mtError, {mbOK});
            Abort();
        }
        MessageDlg(QStringLiteral("Erro no Critério de Seleção!\r") + e.detalhe, mtError, {mbOK});
        return;
    }
    const bool comCriterios = !Q_Criterio->IsEmpty();

    QryTeste->Close();
    // The criteria stand in parentheses before "AND 1 = 0": after an OR the bare condition would
    // still select rows, and the test would read the whole list.
    QStringList teste = W;
    if (comCriterios) {
        // Each row added exactly one line, so this is the index of the first condition. With three
        // lines of statement, the marker, "WHERE " and two rows there are 7 lines, and 7 - 2 = 5
        // puts the parenthesis right after "WHERE ".
        const int primeira = int(teste.size() - Q_Criterio->RecordCount());
        teste.insert(primeira, QStringLiteral("("));
        teste << QStringLiteral(") AND 1 = 0");
    } else {
        teste << QStringLiteral("WHERE 1 = 0");
    }
    QryTeste->SetSQL(teste);
    AtribuiParametros(*QryTeste, ParametersValues, montagem.Valores());
    // A refusal leaves the list open with its old statement.
    if (!TestaCriterio(*QryTeste)) {
        MessageDlg(QStringLiteral("Erro no Critério de Seleção!"), mtError, {mbOK});
        return;
    }

    // Saved before the change, for the way back below.
    const QStringList anterior = MTable.SQL();
    MTable.Close();
    MTable.SetSQL(ordem.isEmpty() ? W : W + Linhas(ordem));
    AtribuiParametros(MTable, ParametersValues, montagem.Valores());
    // The test fetched no rows, so the real statement can still fail here, for instance on a
    // conversion in some row.
    try {
        MTable.Open();
    } catch (...) {
        // the list goes back to what it showed
        MTable.Close();
        MTable.SetSQL(anterior);
        // No criterion values are passed: those of the earlier filter are already among the list's
        // saved parameters.
        AtribuiParametros(MTable, ParametersValues, {});
        MTable.Open();
        throw;
    }
    OK = true;
}
