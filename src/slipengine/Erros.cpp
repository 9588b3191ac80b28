#include "src/slipengine/Erros.h"

namespace slip {

std::string Mensagem(std::string_view modelo, std::initializer_list<std::string_view> valores)
{
    std::string r;
    r.reserve(modelo.size() + 32);
    auto v = valores.begin();
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == '%' && i + 1 < modelo.size() && modelo[i + 1] == 's' && v != valores.end()) {
            r += *v++;
            ++i;
        } else {
            r += modelo[i];
        }
    }
    return r;
}

} // namespace slip
