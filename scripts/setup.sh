# Shared by scripts/run, scripts/test and scripts/bench: installs the Debian packages the build
# needs (when root; otherwise names the one command to run) and builds a Release tree in build/:
# every target, or only those named in BUILD_TARGETS (scripts/run builds the program alone).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core fonts-dejavu-extra
          libbenchmark-dev libeigen3-dev qt6-translations-l10n qt6-svg-dev poppler-utils ${EXTRA_PACKAGES:-})

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "Missing packages. Run:"
        echo "  sudo apt-get install ${missing[*]}"
        exit 1
    fi
}

configure_and_build() {
    local dir=${1:-$build}
    shift || true
    # VORNIK5_WERROR=ON in the environment (CI) makes every warning an error.
    local options=("$@" "-DVORNIK5_WERROR=${VORNIK5_WERROR:-OFF}")
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
    else
        cmake -B "$dir" "${options[@]}" >/dev/null
    fi
    local targets=()
    for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
    cmake --build "$dir" -j "$(nproc)" "${targets[@]}" >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; exit 1; }
}
