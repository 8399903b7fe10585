#!/usr/bin/env bash
# Installs the Debian packages that mixpaint needs, and only those missing:
#   install-deps.sh run     building and running the program (the default)
#   install-deps.sh test    everything `make test` needs: the test suite's
#                           tools, the package's and the benchmarks'
#   install-deps.sh package building and running, plus making the Debian package
#   install-deps.sh bench   building and running, plus Google Benchmark and the
#                           real-window benchmark's tools
#   install-deps.sh list    prints every package of every purpose, one a line
# Does nothing when every package is present. All of them are installed in
# one go, so there is at most one password prompt (sudo when not root). When
# they cannot be installed here (no sudo, not allowed to use it, or a password
# and no terminal to ask it on), says in one line what to run as root and
# exits 1.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libxcb1-dev libxcb-shm0-dev libxcb-xkb-dev libxcb-icccm4-dev libxcb-cursor-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-imdkit-dev libdbus-1-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
)
# Debian's clang only recommends its runtime libraries, libFuzzer among them.
test_packages=(
  libx11-dev googletest libgtest-dev libgmock-dev clang libclang-rt-dev clang-format clang-tidy
  xvfb xdotool xclip x11-utils x11-xserver-utils x11-xkb-utils openbox icewm jwm libxcb-res0
  imagemagick sway grim wtype fcitx5
  desktop-file-utils appstream mandoc man-db lintian python3 locales fontconfig
  dbus-x11 dbus-daemon dbus-bin at-spi2-core python3-pyatspi orca
)
package_packages=(dpkg-dev file binutils)
bench_packages=(libx11-dev libbenchmark-dev python3 xvfb xdotool x11-utils linux-perf strace dbus-x11)

packages=("${run_packages[@]}")
case "${1:-run}" in
  run) ;;
  test) packages+=("${test_packages[@]}" "${package_packages[@]}" "${bench_packages[@]}") ;;
  package) packages+=("${package_packages[@]}") ;;
  bench) packages+=("${bench_packages[@]}") ;;
  list)
    printf '%s\n' "${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" \
      "${bench_packages[@]}" | sort -u
    exit 0 ;;
  *) echo "usage: $0 [run|test|package|bench|list]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Each once, as a list of purposes may name a package twice.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk 'NF && !seen[$0]++')

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

install=(apt-get install -y -qq --no-install-recommends "${missing[@]}")
as_root() {
  echo "mixpaint needs Debian packages that are missing, and $1; as root, run:" \
    "apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}

# apt-get update and install under one sudo, so that at most one prompt asks.
steps="apt-get update -qq && DEBIAN_FRONTEND=noninteractive ${install[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  exec sh -c "$steps"
fi
if ! command -v sudo >/dev/null; then
  as_root "sudo is not installed"
elif sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
elif ! { : </dev/tty; } 2>/dev/null; then
  as_root "sudo needs a password but there is no terminal to ask for it"
else
  sudo -v || as_root "sudo did not let $(id -un) install them"
  sudo=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
"${sudo[@]}" sh -c "$steps" || as_root "installing them through sudo failed"
