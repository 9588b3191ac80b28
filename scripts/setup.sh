# Shared by scripts/run and scripts/test: installs what is missing and builds the tree.
# Sourced, not run.

FV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FV_BUILD=${FV_BUILD:-$FV_ROOT/build}

FV_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-serialport-dev libgl-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  libqpdf-dev libxlsxwriter-dev
  zbar-tools fonts-dejavu-core fonts-liberation2 qt6-translations-l10n
  qpdf poppler-utils unzip
)

fv_install_missing() {
  local missing=()
  local p
  for p in "${FV_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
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
