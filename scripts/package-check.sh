#!/usr/bin/env bash
# Tries the Debian package as a new user would: builds it from the build folder (cpack), checks it
# with lintian, installs it with apt, validates its desktop entry and metainfo, runs mirubo-data
# from PATH, starts mirubo by its desktop entry's Exec line under a virtual display and waits for
# its window (and for a second start to hand over to it), then removes the package and looks for
# anything it left. Installing needs root: anyone else gets one line saying the check was skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${MIRUBO_BUILD_DIR:-build}")

if [ "$(id -u)" -ne 0 ]; then
  echo "package check skipped: installing the package with apt needs root" >&2
  exit 0
fi
if dpkg-query -W -f='${Status}' mirubo 2>/dev/null | grep -q 'install ok installed'; then
  echo "package check: a mirubo package is installed already; remove it first (apt-get purge mirubo)" >&2
  exit 1
fi

step() { echo "== package check: $*"; }
work=$(mktemp -d)
installed=
cleanup() {
  [ -n "$installed" ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 mirubo >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

step "cpack -G DEB"
rm -f "$build_dir"/mirubo_*.deb
(cd "$build_dir" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
debs=("$build_dir"/mirubo_*_amd64.deb)
deb=${debs[0]}
version=$(dpkg-deb --field "$deb" Version)
echo "$(basename "$deb"): $(dpkg-deb --field "$deb" Depends)"

step "lintian (no errors; the warnings kept are explained in the README)"
lintian --fail-on error --tag-display-limit 0 "$deb"

step "apt install"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "$deb" >/dev/null
dpkg-query -L mirubo | sort >"$work/files"

step "desktop entry and metainfo"
desktop=$(grep -m1 '^/usr/share/applications/.*\.desktop$' "$work/files")
metainfo=$(grep -m1 '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files")
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
for f in /usr/share/icons/hicolor/scalable/apps/mirubo.svg /usr/share/icons/hicolor/48x48/apps/mirubo.png \
  /usr/share/man/man1/mirubo.1.gz /usr/share/man/man1/mirubo-data.1.gz \
  /usr/share/bash-completion/completions/mirubo-data; do
  [ -s "$f" ] || { echo "missing: $f" >&2; exit 1; }
done

step "mirubo-data from PATH"
[ "$(command -v mirubo-data)" = /usr/bin/mirubo-data ]
[ "$(mirubo-data --version)" = "mirubo-data $version" ]
[ "$(mirubo --version)" = "mirubo $version" ]
mirubo-data --help | grep -q '^usage: mirubo-data'

step "mirubo from the desktop entry under a virtual display"
# The Exec line without its field codes, run as the menu would, on a fresh home folder.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1 | sed 's/ *%[fFuUdDnNickvm]//g')
mkdir -p "$work/home"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u MIRUBO_DATA_DIR HOME="$work/home" EXEC_LINE="$exec_line" \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    $EXEC_LINE >"$HOME/first.log" 2>&1 &
    first=$!
    found=
    for _ in $(seq 150); do
      if xdotool search --name "^ミルボ for win95$" >/dev/null 2>&1; then found=yes; break; fi
      kill -0 "$first" 2>/dev/null || break
      sleep 0.2
    done
    if [ -z "$found" ]; then
      echo "no main window appeared" >&2; cat "$HOME/first.log" >&2; kill "$first" 2>/dev/null; exit 1
    fi
    # A second start on the same folder and display hands over to the first and ends.
    timeout 20 $EXEC_LINE || { echo "the second start did not hand over (exit $?)" >&2; kill "$first"; exit 1; }
    kill -0 "$first" || { echo "the first program ended" >&2; exit 1; }
    kill "$first"; wait "$first" 2>/dev/null
    exit 0'
[ -f "$work/home/.local/share/mirubo/mirubo.dat" ] || { echo "no new installation in the data folder" >&2; exit 1; }

step "apt purge leaves nothing behind"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 mirubo >/dev/null
installed=
if dpkg-query -W -f='${Status}' mirubo 2>/dev/null | grep -q 'installed'; then
  echo "mirubo is still known to dpkg" >&2
  exit 1
fi
left=0
while read -r path; do
  # Folders the system shares with other packages stay; everything named after mirubo must go.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ $path == *mirubo* ]]; }; then
    echo "left behind: $path" >&2
    left=1
  fi
done <"$work/files"
exit $left
