# Shared by scripts/run and scripts/test: installs what is missing and builds the tree.
# Sourced, not run.

FV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FV_BUILD=${FV_BUILD:-$FV_ROOT/build}

# What the build needs.
FV_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache mold
  qt6-base-dev qt6-serialport-dev libgl-dev
  libsqlite3-dev
  libpq-dev postgresql-15
  libgtest-dev libgmock-dev libbenchmark-dev
  libqpdf-dev libxlsxwriter-dev zlib1g-dev
  fonts-dejavu-core fonts-liberation2 qt6-translations-l10n
)
# Tools that only some tests and gates call (reading a bar code, a PDF's text, an archive, a
# database file; the format check; clang and its libFuzzer for the fuzz targets; ReportLab, the
# reference of the PDF benchmark): without them the tree still builds.
FV_TEST_TOOLS=(sqlite3 zbar-tools qpdf poppler-utils unzip clang-format clang libclang-rt-14-dev
  python3-reportlab)

_fv_missing() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

fv_install_missing() {
  local missing tools
  mapfile -t missing < <(_fv_missing "${FV_PACKAGES[@]}")
  mapfile -t tools < <(_fv_missing "${FV_TEST_TOOLS[@]}")
  if [ ${#missing[@]} -eq 0 ] && [ ${#tools[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    elif [ ${#missing[@]} -eq 0 ]; then
      echo "Not installed, and this user cannot install them: ${tools[*]} (the tests that use them fail; the build goes on)." >&2
      return 0
    else
      echo "Missing for the build, and this user cannot install them: ${missing[*]} ${tools[*]}" >&2
      return 1
    fi
  fi
  echo "Installing: ${missing[*]} ${tools[*]}"
  if "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      "${missing[@]}" "${tools[@]}"; then
    return 0
  fi
  if [ ${#missing[@]} -eq 0 ]; then
    echo "Could not install: ${tools[*]} (the tests that use them fail; the build goes on)." >&2
    return 0
  fi
  return 1
}

fv_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S "$FV_ROOT" -B "$FV_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 1
  cmake --build "$FV_BUILD" -j "$jobs"
}

# The test suite runs a second time under a Brazilian locale: generate it when the machine lacks it.
fv_ensure_locale() {
  local name=$1 # pt_BR.UTF-8
  if locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}"; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "The locale $name is missing and this user cannot generate it" >&2
      return 1
    fi
  fi
  if ! command -v localedef >/dev/null 2>&1 || [ ! -d /usr/share/i18n/locales ]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends locales ||
      return 1
  fi
  "${sudo[@]}" localedef -i "${name%%.*}" -f "${name#*.}" "$name"
}

# The compiler cache's counters of hits and misses as "hits misses uncacheable", to compare before
# and after a run; "0 0 0" without ccache.
fv_ccache_counters() {
  if ! command -v ccache >/dev/null 2>&1; then
    echo "0 0 0"
    return 0
  fi
  ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hit += $2 }
    $1 == "cache_miss" { miss += $2 }
    $1 ~ /^(could_not_use_precompiled_header|could_not_use_modules|unsupported_compiler_option|unsupported_code_directive|multiple_source_files|no_input_file|preprocessor_error|compile_failed|bad_compiler_arguments|output_to_stdout)$/ { other += $2 }
    END { printf "%d %d %d\n", hit, miss, other }'
}
