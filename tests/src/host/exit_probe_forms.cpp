// A program that keeps its forms in a static object of its own and frees them from that object's
// destructor, after main has returned; its application object is never deleted. It must end with 0.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>

#include <vector>

namespace {

struct Formularios
{
    std::vector<vcl::TForm*> forms;
    ~Formularios()
    {
        // the last form frees the others as it goes, as a list frees its details
        while (!forms.empty()) {
            vcl::TForm* f = forms.back();
            forms.pop_back();
            vcl::FreeAndNil(f);
        }
    }
};

// Made before main runs: destroyed after everything that main and Qt made at run time.
Formularios formularios;
// a detail that the second form frees from its OnDestroy
vcl::TForm* detalhe = nullptr;

} // namespace

int main(int argc, char** argv)
{
    new QApplication(argc, argv);
    for (int i = 0; i < 3; ++i) {
        auto* f = vcl::Create<vcl::TForm>(vcl::Application);
        auto* q = new db::TQuery(f);
        auto* ds = new db::TDataSource(f);
        ds->SetDataSet(q);
        auto* pages = new vcl::TPageControl(f, QStringLiteral("PageControl1"));
        for (int p = 0; p < 3; ++p) {
            auto* sheet = new vcl::TTabSheet(pages, QStringLiteral("TabSheet%1").arg(p + 1),
                                             QStringLiteral("Página %1").arg(p + 1));
            new vcl::TLabel(sheet, QStringLiteral("Label%1").arg(p + 1), QStringLiteral("&Descrição"));
            auto* e = new vcl::TDBEdit(sheet, QStringLiteral("DBEdit%1").arg(p + 1));
            e->SetDataSource(ds);
            e->SetDataField(QStringLiteral("DESCRICAO"));
            auto* m = new vcl::TDBMemo(sheet, QStringLiteral("DBMemo%1").arg(p + 1));
            m->move(0, 40);
            m->SetDataSource(ds);
            m->SetDataField(QStringLiteral("OBSERVACAO"));
        }
        if (i == 0) {
            detalhe = f;
            continue;
        }
        if (i == 1)
            f->OnDestroy = [](QObject*) {
                if (detalhe) vcl::FreeAndNil(detalhe);
            };
        f->Show();
        for (int p = 0; p < 3; ++p) {
            pages->setCurrentIndex(p);
            f->repaint();
        }
        formularios.forms.push_back(f);
    }
    detalhe->Show();
    QApplication::processEvents();
    return 0;
}
