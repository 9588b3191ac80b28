#pragma once
// The form that the field search dialogs share: the caller's SELECT wrapped as an inline view, a
// search panel where the user picks one of its columns, a comparison and a value, and a toolbar
// with "&OK" and "&Cancela". A search rewrites only the condition line between the statement's
// markers; the column is one of the statement's own, quoted as a name, and the value is bound.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/search/PesquisaComum.h"

#include <QVariant>
#include <QVariantMap>

class QBoxLayout;

class TF_PesquisaCampo : public vcl::TForm, public pesquisa::TMenusPesquisa
{
    Q_OBJECT
public:
    pesquisa::TQueryPesquisa* Query;
    db::TDataSource* DataSource1;
    vcl::TToolBar* ToolBar1;
    vcl::TSpeedButton* B_OK;
    vcl::TSpeedButton* B_Cancela;
    vcl::TPanel* Panel1;
    vcl::TComboBox* ComboBox1;
    vcl::TComboBox* ComboBox2;
    vcl::TEdit* Word_Search;
    vcl::TRadioButton* RadioMaiuscula;
    vcl::TRadioButton* RadioMinuscula;
    vcl::TRadioButton* RadioIdentico;

    // The comparison for an operator word and a value: the text compares with the bound value
    // parameter, never with the value itself.
    QString Predicado(const QString& operador, const QString& valor) const;

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);

protected:
    TF_PesquisaCampo(vcl::TComponent* owner, const QString& nome, const QStringList& operadores);

    // The grid the dialog lists its rows in, under the search panel.
    void ColocaGrade(vcl::TDBGrid* grade, QWidget* controle);
    vcl::TDBGrid* Grade() const { return grade_; }

    // The statement's own column names, as the last open gave them.
    const QStringList& Campos() const { return campos_; }
    // Opens the query and takes its column names; the grid follows.
    void AbreConsulta();
    // The WHERE line of the panel's choices, put between the markers with its value bound.
    void AplicaCondicao();
    // Binds the values the caller gave for the parameters of its own statement.
    void LigaValores(const QVariantMap& valores);
    // The query's statement: "SELECT * FROM (" sql ")" with the markers; orderField, when given,
    // orders the first list.
    void Envolve(const QString& sql, const QString& orderField);
    // The value of column resultField (1-based) of the current row, when confirmed on a row.
    QVariant Resultado(int resultField) const;
    // The title click: the order after the ORDER BY marker becomes that column, ascending.
    void OrdenaPorTitulo(vcl::TColumn& Column);
    QBoxLayout* LinhaPainel() const { return linhaPainel_; }
    // A search of another statement than the last one starts without the last one's value.
    void NovaPesquisa(const QString& sql);
    // After a search from the value (Enter): the list when it found rows, else the value again,
    // selected, so that the next word typed replaces it.
    void FocoAposPesquisa();

private:
    void build(const QStringList& operadores);
    pesquisa::TCaixa Caixa() const;

    vcl::TDBGrid* grade_ = nullptr;
    QBoxLayout* linhaPainel_ = nullptr;
    QBoxLayout* cliente_ = nullptr;
    QString ultimaConsulta_;
    QStringList campos_;
    QList<pesquisa::TTipoColuna> tipos_; // of the columns of campos_
};
