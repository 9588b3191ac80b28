#pragma once
// The listing that a browse list prints from its grid. The report library draws it and registers
// itself here when the plug-in loads; until something is registered the lists' print buttons stay
// disabled, and printing reports that there is nothing to print with.

#include <QString>

#include <functional>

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
