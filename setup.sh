#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the program need.
# Idempotent: packages already installed are skipped; sudo is used when not root.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config git
  # windows, menus, dialogs, clipboard; Qt's own dialog texts and the names of file types in Japanese
  qt6-base-dev qt6-translations-l10n shared-mime-info
  # the X and Wayland connections' own state, which tells a lost display whatever Qt says of it
  qt6-base-private-dev libxcb1-dev libwayland-dev
  # glyphs and font lookup
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  # sound and joystick
  libsdl2-dev
  # movies
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  # the engine's own dependencies
  zlib1g-dev libogg-dev libvorbis-dev
  # tests, benchmarks, fuzzing and their reference libraries
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  libpng-dev libspng-dev libpixman-1-dev
  # the files a running program opens, for the end-to-end tests
  strace
  # looking at real windows: an X server with a window manager, and a Wayland compositor
  xvfb xauth openbox weston qt6-wayland
  # real keys and pointer moves sent into an X display, through a compositor on it, to the program
  libxcb-xtest0-dev
  # a real sound server for the tests of one that stops answering
  pulseaudio
  # the sample game's voices, spoken at build time
  espeak-ng
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
