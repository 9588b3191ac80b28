#pragma once
// Single values read from the database by every screen: the session's company, user and server
// time, a configuration column, a field or a row found by key, the next value of a sequence, and a
// few questions the server answers. Each call runs one statement on a query of its own.

#include "platform/db/DataSet.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>

QVariant EmpresaAtual();
QString BuscaRazaoSocial(double codigoEmpresa);
// The session company's logo, or null when there is none or it cannot be read.
std::unique_ptr<QImage> LogotipoEmpresa();
QString RamoAtividadeEmpresa(double codigoEmpresa);
QString UsuarioBanco();
qint64 CodigoUsuarioBanco();
QDateTime DataHoraServidor();
// A column of NIMBO.CONFIG_NIMBO; the name is checked against the table's columns.
QVariant BuscaConfiguracao(const QString& coluna);
// The first selected column of the row whose key column equals the value; null when there is none.
// The selected columns and the condition are the calling code's SQL; the table and the key column
// must be names; the value is bound.
QVariant BuscaCampo(const QString& tabela, const QString& campos, const QString& campoChave,
                    const QString& condicao, const QVariant& valor);
// The selected columns of that row as input-output parameters holding their text, or null.
std::unique_ptr<db::TParams> BuscaRegistro(const QString& tabela, const QString& campos,
                                           const QString& campoChave, const QString& condicao,
                                           const QVariant& valor);
// Opens a statement on a new query that the caller owns.
db::TQuery* AbreConsulta(std::unique_ptr<db::TQuery>& consulta, const QString& sql);
double ProximaSequencia(const QString& sequencia);
bool RegistroAlterado(db::TQuery* consulta);
qint64 EntidadeAtiva(double idEntidade);
// With avisa, a missing approval is told in a warning box.
bool ExisteHomologacaoBoleto(const QString& conta, bool avisa, double sequencialContaCorrente,
                             double idEspecieCobranca);
qint64 LiberacaoVencimento(double codigoEmpresa, double codigoFornecedor, const QString& numeroTitulo,
                           const QString& usuarioLiberado, const QDateTime& dataVencimento);
QString FormataNumeroTitulo(double codigoEmpresa, const QString& numeroTitulo, double parcela,
                            const QString& separador, const QString& formato);
QString NomeComputadorCliente();
// The connection parameters of the session table as name=value lines; the rows are then deleted.
QString LeParametrosSessao();

// A query of the caller's own on the library's connection, holding these lines.
std::unique_ptr<db::TQuery> NovaConsulta(const QStringList& linhas);
