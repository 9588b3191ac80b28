// The grid texts' translation file is read from beside the host program: any bytes must load into
// sections and values, never crash.

#include "platform/lang/IniFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lang::TMemIniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& section : ini.Sections())
        for (const QString& key : ini.ReadSection(section))
            (void)ini.ReadString(section, key);
    return 0;
}
