/*
 * Reads company, user, configuration and title data from the Oracle database and offers helpers
 * for queries the caller composes. The usual path is NovaConsulta, which builds an unopened query,
 * then binding by name, Open, and reading the first row; AbreConsulta instead opens SQL given
 * whole. Values are bound, while table, column and sequence names, which SQL cannot bind, are
 * checked for form before they join the text. Database errors pass to the caller, except in
 * LogotipoEmpresa, which answers with no image, and ProximaSequencia, which rewords them.
 * RegistroAlterado and NomeComputadorCliente work without a query of their own.
 */
#include "src/data/FuncoesBanco.h"

#include "platform/db/Format.h"
#include "platform/vcl/Dialogs.h"

#include <QRegularExpression>
#include <QSysInfo>

using db::EDatabaseError;
using db::TQuery;

// The query comes back closed and owned by the caller, who must set its parameters before opening
// it. The entries of linhas are the lines of one statement, not several statements.
std::unique_ptr<TQuery> NovaConsulta(const QStringList& linhas)
{
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = QStringLiteral("Data_Base");
    q->SetSQL(linhas);
    return q;
}

namespace {

std::unique_ptr<TQuery> consulta(const QStringList& linhas)
{
    return NovaConsulta(linhas);
}
std::unique_ptr<TQuery> consulta(const QString& sql)
{
    return NovaConsulta(QStringList{sql});
}

// An ASCII letter or underscore, then letters, digits, "_", "$" or "#". An empty text fails, which
// is how the callers below reject a missing name or an empty part between two dots.
bool identificador(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    return re.match(s).hasMatch();
}

// The columns of a table or view, in capitals; empty when it does not exist.
QStringList colunasDe(const QString& owner, const QString& tabela)
{
    auto q = consulta(QStringLiteral(
        "SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = :OWNER AND TABLE_NAME = :TABELA"));
    // Oracle's dictionary keeps unquoted names in capitals, so both names are raised to match; a
    // name created in quotes with small letters would not be found.
    q->ParamByName(QStringLiteral("OWNER")).SetAsString(owner.toUpper());
    q->ParamByName(QStringLiteral("TABELA")).SetAsString(tabela.toUpper());
    q->Open();
    QStringList out;
    for (; !q->Eof(); q->Next())
        out << q->Fields(0).AsString();
    return out;
}

// "[SCHEMA.]NOME [ALIAS]": a table, view, synonym or DUAL, named.
QString tabelaVerificada(const QString& t)
{
    // Runs of blanks shrink to one before the split: "nimbo_fin.titulo   t" gives the name
    // "nimbo_fin.titulo" and the alias "t". A third word, or a second dot in the name, is refused,
    // and so is a blank text, whose only name part is empty.
    const QStringList partes = t.simplified().split(QLatin1Char(' '));
    const QStringList nome = partes.value(0).split(QLatin1Char('.'));
    bool ok = !partes.isEmpty() && partes.size() <= 2 && nome.size() <= 2 &&
              (partes.size() == 1 || identificador(partes[1]));
    for (const QString& p : nome)
        ok = ok && identificador(p);
    if (!ok) throw EDatabaseError(QStringLiteral("Tabela inválida: '%1'").arg(t));
    return partes.join(QLatin1Char(' '));
}

// A column, bare or qualified by an alias, a table or a schema and table.
QString colunaVerificada(const QString& c)
{
    const QString s = c.trimmed();
    const QStringList partes = s.split(QLatin1Char('.'));
    // "t.codigo" has two parts and "nimbo.titulo.codigo" three, both accepted; "t..codigo" fails
    // on its empty middle part.
    bool ok = partes.size() <= 3;
    for (const QString& p : partes)
        ok = ok && identificador(p);
    if (!ok) throw EDatabaseError(QStringLiteral("Coluna inválida: '%1'").arg(s));
    return s;
}

// Gives the key as text for BuscaCampo. Floating-point numbers and dates go through the database
// layer's own conversions rather than QVariant's, and an invalid or null value becomes an empty
// text.
QString textoDoValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return db::FloatToStr(v.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return db::valueToString(db::fromVariant(v));
    default:
        return v.toString();
    }
}

// The selected columns and the condition are the program's own SQL, taken as written (expressions,
// functions, "*"); the table and the key column are names; the value is always bound.
QStringList instrucaoBusca(const QString& tabela, const QString& campos, const QString& campoChave,
                           const QString& condicao)
{
    QStringList linhas{QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") +
                       tabelaVerificada(tabela) + QStringLiteral(" WHERE ") + colunaVerificada(campoChave) +
                       QStringLiteral(" = :1")};
    // The parentheses keep an OR inside the condition from escaping the key test: with "A = 1 OR B
    // = 2" and no parentheses, rows where B is 2 would match whatever their key.
    if (!condicao.isEmpty()) linhas << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    return linhas;
}

} // namespace

// The company is the one the database package holds for the current session, so the answer can
// change between calls and is not cached here.
QVariant EmpresaAtual()
{
    auto q = consulta(QStringLiteral("select NIMBO.PKG_NIMBO.Get_Empresa EMPRESA from dual"));
    q->Open();
    return QVariant(q->FieldByName(QStringLiteral("EMPRESA")).AsInteger());
}

QString BuscaRazaoSocial(double codigoEmpresa)
{
    // Zero or a negative code stands for all companies and is answered without a query. A positive
    // code that is not found gives an empty text instead.
    if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
    auto q = consulta(
        QStringLiteral("select RAZAO_SOCIAL NOME from NIMBO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q->ParamByName(QStringLiteral("empresa")).SetAsFloat(codigoEmpresa);
    q->Open();
    if (q->IsEmpty()) return {};
    return q->FieldByName(QStringLiteral("NOME")).AsString().toUpper();
}

std::unique_ptr<QImage> LogotipoEmpresa()
{
    try {
        auto q = consulta(QStringList{QStringLiteral("SELECT LOGOTIPO FROM NIMBO_FIS.EMPRESA"),
                                      QStringLiteral(" WHERE CODIGO_EMPRESA = NIMBO.PKG_NIMBO.GET_EMPRESA")});
        q->Open();
        // No row, a null column and bytes that Qt cannot decode as an image all give a null
        // pointer, so the caller has one case to test.
        if (q->IsEmpty() || q->Fields(0).IsNull()) return nullptr;
        auto img = std::make_unique<QImage>();
        if (!img->loadFromData(q->Fields(0).AsBytes())) return nullptr;
        return img;
    } catch (const std::exception&) {
        return nullptr; // a logo that cannot be read is no logo
    }
}

QString RamoAtividadeEmpresa(double codigoEmpresa)
{
    auto q = consulta(QStringList{QStringLiteral("SELECT RAMO_ATIVIDADE FROM NIMBO_FIS.EMPRESA "),
                                  QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ")});
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(codigoEmpresa);
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

QString UsuarioBanco()
{
    // USER is a reserved word in Oracle, so the alias has to be quoted, and it is then looked up
    // in the same capitals.
    auto q = consulta(QStringLiteral("select user \"USER\" from dual"));
    q->Open();
    return q->FieldByName(QStringLiteral("USER")).AsString();
}

qint64 CodigoUsuarioBanco()
{
    auto q = consulta(QStringLiteral("select uid \"CODIGO_USER\" from dual"));
    q->Open();
    return q->FieldByName(QStringLiteral("CODIGO_USER")).AsInteger();
}

// The time is the database server's, so it does not depend on how the workstation's clock is set.
QDateTime DataHoraServidor()
{
    auto q = consulta(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q->Open();
    return q->FieldByName(QStringLiteral("Data")).AsDateTime();
}

QVariant BuscaConfiguracao(const QString& coluna)
{
    // A column name cannot be bound, so it must have the form of an identifier and also be listed
    // in the dictionary for CONFIG_NIMBO. A name failing either test raises the error Oracle gives
    // for an unknown column, number included, before the SELECT is built.
    if (!identificador(coluna.trimmed()) ||
        !colunasDe(QStringLiteral("NIMBO"), QStringLiteral("CONFIG_NIMBO"))
             .contains(coluna.trimmed().toUpper()))
        throw EDatabaseError(
            QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(coluna.trimmed().toUpper()), 904);
    auto q =
        consulta(QStringLiteral("SELECT ") + coluna.trimmed() + QStringLiteral(" FROM NIMBO.CONFIG_NIMBO"));
    q->Open();
    // An empty table gives an invalid QVariant; otherwise the first row alone is read.
    if (q->IsEmpty()) return {};
    return q->Fields(0).Value();
}

QVariant BuscaCampo(const QString& tabela, const QString& campos, const QString& campoChave,
                    const QString& condicao, const QVariant& valor)
{
    auto q = consulta(instrucaoBusca(tabela, campos, campoChave, condicao));
    // Parameter 0 is the ":1" that instrucaoBusca writes. The key is bound as text here, whatever
    // its type, whereas BuscaRegistro binds the variant itself.
    q->Params[0].SetAsString(textoDoValor(valor));
    q->Open();
    // An invalid QVariant means no row matched. When several match, the first one fetched is used,
    // and of its columns only the first.
    if (q->IsEmpty()) return {};
    return q->Fields(0).Value();
}

std::unique_ptr<db::TParams> BuscaRegistro(const QString& tabela, const QString& campos,
                                           const QString& campoChave, const QString& condicao,
                                           const QVariant& valor)
{
    auto q = consulta(instrucaoBusca(tabela, campos, campoChave, condicao));
    q->Params[0].SetValue(valor);
    q->Open();
    if (q->IsEmpty()) return nullptr;
    // The values are copied out because the query, and its fields with it, ends with this
    // function. Each parameter takes its field's name, and its value is set as text, so a null
    // column cannot be told from an empty one.
    auto out = std::make_unique<db::TParams>();
    for (int i = 0; i < q->FieldCount(); ++i) {
        db::TField& f = q->Fields(i);
        out->CreateParam(f.DataType(), f.FieldName(), db::ptInputOutput)
            .SetAsString(f.IsNull() ? QString() : f.AsString());
    }
    return out;
}

TQuery* AbreConsulta(std::unique_ptr<TQuery>& c, const QString& sql)
{
    // Assigning here destroys the query c held before, so pointers taken from an earlier call
    // become invalid. The returned pointer is still owned by c and must not be deleted. If Open
    // throws, c already holds the new, unopened query.
    c = std::make_unique<TQuery>();
    c->DatabaseName = QStringLiteral("data_base");
    c->ClearSQL();
    c->AddSQL(sql);
    c->Open();
    return c.get();
}

double ProximaSequencia(const QString& sequencia)
{
    const QString nome = sequencia.trimmed();
    // One name, or a schema and a name joined by a dot. The text is placed right before
    // ".NEXTVAL", where a parameter is not possible.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    // The name check throws inside the try on purpose of control flow: a malformed name and an
    // error from the database leave with the same message. Each successful call uses up a number,
    // which Oracle does not give back on a rollback.
    try {
        if (!re.match(nome).hasMatch()) throw EDatabaseError(QStringLiteral("invalid sequence name"));
        auto q = consulta(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q->Open();
        return q->FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
    } catch (const std::exception&) {
        throw EDatabaseError(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

bool RegistroAlterado(TQuery* c)
{
    // A missing or closed query has no changes, nor has an empty one, unless a first record is
    // being inserted into it.
    if (!c || !c->Active() || (c->IsEmpty() && c->State() != db::dsInsert)) return false;
    for (int i = 0; i < c->FieldCount(); ++i) {
        db::TField& f = c->Fields(i);
        bool large = f.DataType() == db::ftBlob || f.DataType() == db::ftMemo;
        // Blobs and memos are judged by their modified flag, without comparing contents, so
        // writing the same content back may still count as a change.
        if (large) {
            if (f.Modified()) return true;
            continue;
        }
        // In an edit, old and new values are compared as text: a field changed from 10 to 12 and
        // back to 10 is not a change. In an insert there is no old value, so one filled field is
        // enough, even if the program filled it. In other states these fields are passed over.
        if (c->State() == db::dsEdit) {
            if (db::valueToString(f.raw()) != db::valueToString(c->oldValue(f.Index()))) return true;
        } else if (c->State() == db::dsInsert) {
            if (!f.IsNull()) return true;
        }
    }
    return false;
}

qint64 EntidadeAtiva(double idEntidade)
{
    auto q =
        consulta(QStringList{QStringLiteral(" select ativa "), QStringLiteral("   from nimbo_ven.entidade "),
                             QStringLiteral("  where id_entidade = :id_entidade ")});
    q->ParamByName(QStringLiteral("id_entidade")).SetAsFloat(idEntidade);
    q->Open();
    // An entity that does not exist gives 0, the same answer as one whose column holds 0.
    return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

bool ExisteHomologacaoBoleto(const QString& conta, bool avisa, double sequencialContaCorrente,
                             double idEspecieCobranca)
{
    auto q = consulta(QStringList{
        QStringLiteral("select hb.versao_patch"), QStringLiteral(",  nvl(hb.homologado,0)homologado"),
        QStringLiteral(",  hb.chave_boleto"), QStringLiteral("from nimbo_fin.homologacao_boleto hb"),
        QStringLiteral("where hb.id_especie_cobranca       = :id_especie_cobranca"),
        QStringLiteral("and hb.sequencial_conta_corrente = :sequencial_conta_corrente")});
    q->ParamByName(QStringLiteral("id_especie_cobranca")).SetAsFloat(idEspecieCobranca);
    q->ParamByName(QStringLiteral("sequencial_conta_corrente")).SetAsFloat(sequencialContaCorrente);
    q->Open();
    // The existence of a row for this account and charge type decides; the selected columns are
    // not examined.
    if (!q->IsEmpty()) return true;
    // The warning does not alter the result, which is false with or without it. The charge type is
    // padded to five digits, so 7 is shown as 00007.
    if (avisa) {
        QString texto =
            QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta ") + conta +
            QStringLiteral(", espécie de cobrança ") +
            db::FormatFloat(QStringLiteral("00000"), idEspecieCobranca) + QStringLiteral(" #VERSAO_SISTEMA") +
            QStringLiteral(
                " e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!");
        texto.replace(QStringLiteral("#VERSAO_SISTEMA"), QString());
        vcl::MessageDlgCaption(QStringLiteral(".:: Advertência ::."), texto, vcl::mtWarning, {vcl::mbOK});
    }
    return false;
}

// The rule itself lives in the database package: this function binds the five values and passes on
// the integer it answers, or 0 when no row comes back.
qint64 LiberacaoVencimento(double codigoEmpresa, double codigoFornecedor, const QString& numeroTitulo,
                           const QString& usuarioLiberado, const QDateTime& dataVencimento)
{
    auto q = consulta(QStringList{
        QStringLiteral("select nimbo_fin.pkg_titulo_pagar.LiberacaoVencimentoPagar(:codigo_empresa, "
                       ":codigo_fornecedor, :numero_titulo, :usuario_liberado, :data_vencimento) liberacao"),
        QStringLiteral("from nimbo.dual")});
    q->ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(codigoEmpresa);
    q->ParamByName(QStringLiteral("codigo_fornecedor")).SetAsFloat(codigoFornecedor);
    q->ParamByName(QStringLiteral("numero_titulo")).SetAsString(numeroTitulo);
    q->ParamByName(QStringLiteral("usuario_liberado")).SetAsString(usuarioLiberado);
    q->ParamByName(QStringLiteral("data_vencimento")).SetAsDateTime(dataVencimento);
    q->Open();
    return q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("liberacao")).AsInteger();
}

QString FormataNumeroTitulo(double codigoEmpresa, const QString& numeroTitulo, double parcela,
                            const QString& separador, const QString& formato)
{
    // The function is evaluated for each row of config_nimbo and the first result is taken, so an
    // empty configuration table gives an empty text.
    auto q = consulta(QStringList{
        QStringLiteral("select nimbo_fin.pkg_titulo_receber.formatanumerotituloreceber(:p_codigo_empresa, "
                       ":p_numero_titulo, :p_parcela, :p_separador, :p_formato) retorno"),
        QStringLiteral("from nimbo.config_nimbo")});
    q->ParamByName(QStringLiteral("p_codigo_empresa")).SetAsFloat(codigoEmpresa);
    q->ParamByName(QStringLiteral("p_numero_titulo")).SetAsString(numeroTitulo);
    q->ParamByName(QStringLiteral("p_parcela")).SetAsFloat(parcela);
    q->ParamByName(QStringLiteral("p_separador")).SetAsString(separador);
    q->ParamByName(QStringLiteral("p_formato")).SetAsString(formato);
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("retorno")).AsString();
}

QString NomeComputadorCliente()
{
    const QString cliente = qEnvironmentVariable("ClientName");
    const QString aparado = cliente.trimmed();
    // In a remote desktop session ClientName carries the workstation's name. A blank value,
    // "Console", one under four characters or one holding "?" or character 0xFF is not taken as a
    // name, and this machine's own is used: "PC1" is refused for its length, "ws-07" becomes
    // "WS-07".
    bool local = aparado.isEmpty() || aparado == QLatin1String("Console") ||
                 aparado == QLatin1String("MS Sans Serif") || aparado.size() < 4 ||
                 cliente.contains(QLatin1Char('?')) || cliente.contains(QChar(0xFF));
    if (!local) return cliente.toUpper();
    // The host name is cut at its first dot, then to 15 characters, the NetBIOS limit:
    // "estacao-financeiro-02.local" gives "ESTACAO-FINANCE".
    return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).left(15).toUpper();
}

// Reading consumes the parameters: the rows are deleted once collected, so a second call finds
// only what was written since. A row named "*BDE*LANG" with the value "PT" becomes the line
// "LANG=PT", and n_value sets the order of the lines.
QString LeParametrosSessao()
{
    auto q = consulta(
        QStringLiteral("select * from nimbo.nimbo_session where name like '*BDE*%' order by n_value"));
    q->Open();
    QStringList linhas;
    for (; !q->Eof(); q->Next())
        linhas << q->FieldByName(QStringLiteral("name")).AsString().remove(QStringLiteral("*BDE*")) +
                      QLatin1Char('=') + q->FieldByName(QStringLiteral("c_value")).AsString();
    // The same object runs the DELETE, so its result set is closed before the text is replaced.
    // The rows are already in linhas by then.
    q->Close();
    q->SetSQLText(QStringLiteral("delete nimbo.nimbo_session where name like '*BDE*%'"));
    q->ExecSQL();
    return linhas.join(QStringLiteral("\r\n"));
}
