#!/usr/bin/env bash
# Installs the Debian packages that mixpaint needs, and only those missing:
#   install-deps.sh run     building and running the program (the default)
#   install-deps.sh test    that, plus what the test suite needs
#   install-deps.sh package that, plus what making the Debian package needs
#   install-deps.sh bench   that, plus Google Benchmark and the real-window benchmark's tools
# Does nothing when every package is present; uses sudo when not root.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libxcb1-dev libxcb-shm0-dev libxcb-xkb-dev libxcb-icccm4-dev libxcb-cursor-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-imdkit-dev libdbus-1-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
)
# Debian's clang only recommends its runtime libraries, libFuzzer among them.
test_packages=(
  libx11-dev googletest libgtest-dev libgmock-dev clang libclang-rt-dev clang-format clang-tidy
  xvfb xdotool xclip x11-utils x11-xserver-utils x11-xkb-utils openbox jwm imagemagick sway grim wtype fcitx5
  desktop-file-utils appstream mandoc lintian python3 locales fontconfig
  dbus-x11 dbus-daemon dbus-bin at-spi2-core python3-pyatspi
)
package_packages=(dpkg-dev file binutils)
bench_packages=(libx11-dev libbenchmark-dev python3 xvfb xdotool x11-utils linux-perf strace dbus-x11)

packages=("${run_packages[@]}")
case "${1:-run}" in
  run) ;;
  test) packages+=("${test_packages[@]}" "${package_packages[@]}") ;;
  package) packages+=("${package_packages[@]}") ;;
  bench) packages+=("${bench_packages[@]}") ;;
  *) echo "usage: $0 [run|test|package|bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
