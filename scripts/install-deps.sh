#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing mirubo need, by name and
# without recommended extras, so a machine that has nothing but apt gets exactly these.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools # Qt Widgets, PrintSupport, Test; moc
  qt6-base-private-dev            # Qt's scaling class: the display scale chosen from the screen
  qt6-charts-dev                  # Qt Charts for the graph window
  libqt6opengl6-dev               # Qt Charts' CMake package requires Qt OpenGL's
  libgl-dev                       # Qt Gui's CMake package requires OpenGL headers
  qt6-translations-l10n           # Japanese texts of Qt's own dialogs and buttons
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev                      # the search's text folding (NFKC, kana and width)
  libofx-dev                      # OFX 1.x (SGML) and 2.x (XML) statements for the import
  fonts-ipafont                   # Japanese fonts for the screens, printouts and charts
  xvfb xauth                      # a virtual display where there is none
  openbox                         # a window manager for the window-place test on that display
  clang libclang-rt-14-dev        # the reader fuzzer: libFuzzer and its sanitizer runtimes (scripts/fuzz.sh)
  librsvg2-bin                    # renders the program's icon from its SVG at every size
  dpkg-dev                        # cpack -G DEB works out the package's dependencies (dpkg-shlibdeps)
  desktop-file-utils appstream lintian xdotool # the package check (scripts/package-check.sh)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
