#pragma once
// What the settlement dialogs and their editors have in common: the company rule of their
// queries, the account a settlement receives into, the totals in cents, the receipt rows they
// write, their transaction, and the parts of their layout that stand alike in them.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/receivables/RecebimentoTituloTela.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

// The rule that the company of a query's column is the company given or one of its branches.
QString CondicaoEmpresaFilial(const QString& coluna, double empresa);

// The sum in cents of the field over the rows of the data set (0 when it is closed or empty); its
// current row stays where it was.
qint64 SomaCentavos(db::TDataSet& dados, const QString& campo);

// Runs grava inside the transaction of "Data_Base", started when none is open, and commits it; when
// grava throws, desfaz runs, the transaction is rolled back and what was thrown goes on.
void GravaEmTransacao(const std::function<void()>& grava, const std::function<void()>& desfaz = {});
// Rolls back the transaction of "Data_Base" left open, if any.
void DesfazTransacao();
// Every row of the data set deleted (an edit in progress cancelled first) and the deletions
// applied: what a dialog stored for a settlement that was not made.
void DescartaRegistros(db::TQuery& dados);

// The active current account of the number among those the screen's type of settlement may receive
// into, of the local company or its branches when empresaLocal says so. Found: its key, with its
// name, bank and agency shown in the labels; none: nothing, the labels as they were.
std::optional<double> LeContaRecebimento(const TRecebimentoTituloTela& tela, bool empresaLocal,
                                         const QString& numero, vcl::TLabel* conta, vcl::TLabel* banco,
                                         vcl::TLabel* agencia);
// The global search over the accounts of the statement given (":tipo" the type of settlement), with
// the company rule of LeContaRecebimento: the number chosen, null when none was.
QVariant PesquisaContaRecebimento(const TRecebimentoTituloTela& tela, bool empresaLocal, const QString& sql);

// Each control bound to its field of the source.
void LigaCampos(db::TDataSource* fonte,
                std::initializer_list<std::pair<vcl::TDataAware*, const char*>> ligacoes);

// The insert of one receipt row into the table, its key column first, then the work row's values.
QString SqlInsereRecebimento(const QString& tabela, const QString& chave);
// The work row's amounts, accounts and type bound into the receipt insert (a missing one as 0), and
// its day.
void PassaValoresRecebimento(const db::TDataSet& trabalho, db::TQuery& insere);

// The titles being settled: their grid, read only, beside "Modifica" and "Exclui" (the form's
// b_modificaClick and b_excluiClick), in the group box of the caption given.
template <class F>
vcl::ui::Item GrupoTitulos(F& f, const QString& titulo, const QString& bruto, db::TDataSource* fonte)
{
    using namespace vcl;
    using namespace Qt::StringLiterals;
    return ui::Make(f.GroupBox1, u"GroupBox1"_s, titulo)
        .Stretch(1)
        .Holds(ui::Row(
            {6, 6, 6, 6}, 6,
            {
                ui::Make(f.DBGrid1, u"DBGrid1"_s).Stretch(1).Set([fonte, bruto](TDBGrid& g) {
                    g.SetDataSource(fonte);
                    g.SetReadOnly(true);
                    g.AddColumn(u"CODIGO_ESPECIE"_s, u"Espécie"_s, 60);
                    g.AddColumn(u"NUMERO_TITULO"_s, u"Título"_s, 100);
                    g.AddColumn(u"VALOR_BRUTO"_s, bruto, 100);
                    g.AddColumn(u"ACRESCIMOS"_s, u"Acréscimos"_s, 90);
                    g.AddColumn(u"DESCONTOS"_s, u"Descontos"_s, 90);
                    g.AddColumn(u"VALOR_LIQUIDO"_s, u"Líquido"_s, 100);
                }),
                ui::Column(
                    {0, 0, 0, 0}, 6,
                    {
                        ui::Make(f.b_modifica, u"b_modifica"_s, u"Modifica"_s).OnClick(&F::b_modificaClick),
                        ui::Make(f.b_exclui, u"b_exclui"_s, u"Exclui"_s).OnClick(&F::b_excluiClick),
                        ui::Stretch(),
                    }),
            }));
}

// The account a settlement receives into (Edit3 and its search, the form's Edit3Exit and
// b_contaClick), its bank and its agency, the labels of the width given.
template <class F> vcl::ui::Item LinhasConta(F& f, const QString& rotulo, int largura)
{
    using namespace vcl;
    using namespace Qt::StringLiterals;
    return ui::Column({0, 0, 0, 0}, -1,
                      {
                          ui::Row({0, 0, 0, 0}, 8,
                                  {
                                      ui::Make(f.Label1, u"Label1"_s, rotulo).Width(largura),
                                      ui::Make(f.Edit3, u"Edit3"_s).Width(110).OnExit(&F::Edit3Exit),
                                      ui::Make(f.b_conta, u"b_conta"_s, u"..."_s)
                                          .Hint(u"Pesquisar as contas correntes (F3)"_s)
                                          .OnClick(&F::b_contaClick),
                                      ui::Make(f.Label_Conta, u"Label_Conta"_s).MinWidth(300),
                                      ui::Stretch(),
                                  }),
                          ui::Row({0, 0, 0, 0}, 8,
                                  {
                                      ui::Make(f.Label2, u"Label2"_s, u"Banco"_s).Width(largura),
                                      ui::Make(f.Label_Banco, u"Label_Banco"_s).MinWidth(200),
                                      ui::Make(f.Label3, u"Label3"_s, u"Agência"_s),
                                      ui::Make(f.Label_Agencia, u"Label_Agencia"_s).MinWidth(200),
                                      ui::Stretch(),
                                  }),
                      });
}

// The titles grid's menu (Enter changes the title, Ctrl+Del removes it while it may) and its
// double click.
template <class F> void MenuTitulos(F& f, const QString& modifica, const QString& exclui)
{
    using namespace vcl;
    using namespace Qt::StringLiterals;
    ui::Menu(f.PopupMenu1, &f, u"PopupMenu1"_s,
             {
                 ui::MenuEntry(f.Modifica1, u"Modifica1"_s, modifica, u"Enter"_s).Clicks(f.b_modifica),
                 ui::MenuEntry(f.Exclui1, u"Exclui1"_s, exclui, u"Ctrl+Del"_s).OnClick([&f](QObject*) {
                     if (f.b_exclui->isEnabled()) f.b_exclui->click();
                 }),
             });
    f.DBGrid1->SetPopupMenu(f.PopupMenu1);
    f.DBGrid1->OnDblClick = [&f](QObject*) { f.b_modifica->click(); };
}
