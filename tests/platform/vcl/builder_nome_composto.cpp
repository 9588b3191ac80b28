// UI_MAKE takes a plain member name only: a member reached through an expression does not compile.
// Built by the test that expects its build to fail.

#include "platform/vcl/Builder.h"
#include "platform/vcl/StdCtrls.h"

struct Membros
{
    vcl::TLabel* Label1 = nullptr;
};

vcl::ui::Item Feito(Membros& m)
{
    return UI_MAKE(m.Label1);
}
