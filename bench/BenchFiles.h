#pragma once
// Where a benchmark keeps the files it makes: the temporary folder of the run (TMPDIR, else /tmp),
// under a name of the process's own, so that runs side by side and a private TMPDIR keep apart.

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace benchfiles {

// <temporary folder>/fv_bench_<stem>_<pid><extension>
inline std::string benchPath(std::string_view stem, std::string_view extension = ".db")
{
    return (std::filesystem::temp_directory_path() /
            ("fv_bench_" + std::string(stem) + "_" + std::to_string(::getpid()) + std::string(extension)))
        .string();
}

} // namespace benchfiles
