// The font programs a merge unites come from the input files: any two byte strings must be taken or
// refused as subsets of one font, never crash, and a union once made must read back as a font.

#include "platform/pdf/TrueType.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    // the first two bytes say where the first program ends
    const std::size_t split = std::min<std::size_t>(size - 2, std::size_t(data[0]) << 8 | data[1]);
    const auto* bytes = reinterpret_cast<const char*>(data) + 2;
    const QByteArray a(bytes, qsizetype(split)), b(bytes + split, qsizetype(size - 2 - split));
    pdf::ttf::Union u;
    bool grew = false;
    const bool first = u.add(a, &grew);
    u.add(b, &grew);
    u.add(a, &grew);
    if (first && !pdf::ttf::readFont(u.program())) {
        std::abort();
    }
    return 0;
}
