#pragma once
// The listing that a browse list prints from its grid, and the print of the list of accounting
// inconsistencies. The report library draws them and registers itself here when the plug-in loads;
// until something is registered the print buttons stay disabled.

#include <QString>

#include <functional>

namespace db {
class TDataSource;
} // namespace db

namespace vcl {
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
} // namespace vcl

// The grid a list shows, as the list's Grid, cxGridTV and cxGridBandTV fields hold it.
struct TGradesDaListagem
{
    vcl::TDBGrid* Grid = nullptr;
    vcl::TcxGridDBTableView* cxGridTV = nullptr;
    vcl::TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    bool Vazia() const { return !Grid && !cxGridTV && !cxGridBandTV; }
};

struct TImpressaoListagens
{
    // The older listing from a data grid, titled `titulo`, previewed; freed on every path.
    std::function<void(vcl::TDBGrid& grid, const QString& titulo)> Listagem;
    // The newer listing from the first of the three that is set.
    std::function<void(const TGradesDaListagem& grades, const QString& titulo)> Listagem5;
};

void RegistraImpressaoListagens(TImpressaoListagens impressao);
const TImpressaoListagens& ImpressaoListagens();
// Both listings are there.
bool ImpressaoListagensDisponivel();

// The inconsistencies that `dados` reads, with the company and the period in the header, printed
// on the printer.
using TImpressaoInconsistencias =
    std::function<void(db::TDataSource& dados, const QString& empresa, const QString& periodo)>;
void RegistraImpressaoInconsistencias(TImpressaoInconsistencias impressao);
const TImpressaoInconsistencias& ImpressaoInconsistencias();
