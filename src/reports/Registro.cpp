/*
 * Connects the report library to the rest of the program by handing it functions to call for
 * listings, inconsistencies and screen previews. Each listing call goes through visualiza, which
 * creates the listing, lets the given function add its columns, sets the title and previews it.
 * While that runs, the listing's global variable points at it.
 */
#include "src/reports/Registro.h"

#include "src/forms/base/C_Listagens.h"
#include "src/reports/RelatorioInconsistencia.h"
#include "src/reports/U_Listagem.h"
#include "src/reports/U_Listagem5.h"
#include "src/reports/U_Preview.h"

#include <memory>

namespace {

// The listing lives for one preview, in its unit variable.
template <class T> void visualiza(T*& variavel, const QString& titulo, const std::function<void(T&)>& cria)
{
    auto listagem = std::make_unique<T>();
    variavel = listagem.get();
    // Declared after listagem, so it is destroyed first: the global is null before the listing is
    // deleted, also when cria or Preview throws.
    struct Libera
    {
        T*& v;
        ~Libera() { v = nullptr; }
    } libera{variavel};
    cria(*listagem);
    listagem->QRLabel1->Caption = titulo;
    listagem->Preview();
}

} // namespace

void RegistraRelatorios()
{
    TImpressaoListagens listagens;
    listagens.Listagem = [](vcl::TDBGrid& grid, const QString& titulo) {
        // Capturing by reference works because visualiza calls the function before it returns.
        visualiza<TF_Listagem>(F_Listagem, titulo, [&](TF_Listagem& l) { l.CriaRelatorio(grid); });
    };
    listagens.Listagem5 = [](const TGradesDaListagem& grades, const QString& titulo) {
        visualiza<TF_Listagem5>(F_Listagem5, titulo, [&](TF_Listagem5& l) {
            // The first grid that is set wins; with none set the preview still opens, without
            // columns.
            if (grades.Grid)
                l.CriaRelatorio(*grades.Grid);
            else if (grades.cxGridTV)
                l.CriaRelatorio(*grades.cxGridTV);
            else if (grades.cxGridBandTV)
                l.CriaRelatorio(*grades.cxGridBandTV);
        });
    };
    RegistraImpressaoListagens(std::move(listagens));
    RegistraImpressaoInconsistencias(ImprimeInconsistencias);
    rpt::TppReport::ScreenPreviewer() = [](rpt::TppReport& r) { VisualizaRelatorio(r); };
    // The engine outlives the plug-in that registered its previewer: it forgets the previewer when
    // the plug-in's code goes.
    struct Esquece
    {
        ~Esquece() { rpt::TppReport::ScreenPreviewer() = nullptr; }
    };
    // Being static, it is built once however often this function runs, and its destructor runs at
    // unload or exit.
    static Esquece esquece;
}
