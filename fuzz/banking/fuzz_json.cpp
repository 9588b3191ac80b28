// The JSON reader over whatever a web service answers: a text is read as an object and as an array;
// a refused one raises the reader's error or the conversion error and nothing else, and an accepted
// one writes a text that reads back to the same text, compact and indented.

#include "src/banking/json/uJSON.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

template <class T> void confere(const QString& texto)
{
    std::unique_ptr<T> v;
    try {
        v = std::make_unique<T>(texto);
    } catch (const ParseException&) {
        return;
    } catch (const vcl::EConvertError&) {
        return;
    }
    const QString compacto = v->toString();
    try {
        T de_novo(compacto);
        if (de_novo.toString() != compacto) std::abort();
        T indentado(v->toString(2));
        if (indentado.toString() != compacto) std::abort();
    } catch (const std::exception&) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    confere<TJSONObject>(texto);
    confere<TJSONArray>(texto);
    return 0;
}
