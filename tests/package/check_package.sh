#!/usr/bin/env bash
# Checks the Debian package (built by scripts/package when no .deb is given): its contents,
# its menu entry, and that the unpacked program starts on a fresh account, shows the login and
# keeps its database in the per-user folder, not beside itself.
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=${1:-$(scripts/package --no-check | tail -n 1)}
deb=$(realpath "$deb")
scratch=$(mktemp -d /tmp/lanyue-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

echo "== $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb" | awk '{print $NF}' >"$scratch/contents"
cat "$scratch/contents"

expected=(./usr/bin/lanyue ./usr/share/applications/lanyue.desktop
  ./usr/share/icons/hicolor/scalable/apps/lanyue.svg
  ./usr/share/lanyue/help/Login.html ./usr/share/lanyue/title.jpg ./usr/share/lanyue/title-right.jpg
  ./usr/share/lanyue/readme.txt ./usr/share/lanyue/whatsnew.txt)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/lanyue.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$scratch/contents" && pass "contains $path" || fail "missing $path"
done

depends=$(dpkg-deb --field "$deb" Depends)
for dep in libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6charts6 libqt6svg6 libqt6sql6-sqlite \
  libqt6sql6-psql libfreexl1 libxlsxwriter4 libqrencode4 libicu72 libssl3 libpq5 qt6-translations-l10n fonts-noto-cjk; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" && pass "depends on $dep" || fail "no dependency on $dep"
done

dpkg -x "$deb" "$scratch/root"
desktop="$scratch/root/usr/share/applications/lanyue.desktop"
if desktop-file-validate "$desktop"; then pass "desktop-file-validate"; else fail "desktop-file-validate"; fi
grep -qx 'Name=澜岳设备管理系统' "$desktop" && grep -qx 'Name\[zh_CN\]=澜岳设备管理系统' "$desktop" \
  && pass "menu entry names" || fail "menu entry names"
for name in $(ldd "$scratch/root/usr/bin/lanyue" | awk '/not found/ {print $1}'); do
  fail "library not found: $name"
done

# A fresh account: no settings, no LANYUE_HOME, nothing but the unpacked program.
home="$scratch/home"
mkdir -p "$home"
run() {
  env -u LANYUE_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM HOME="$home" "$@"
}
# Where the tools are there, the run is traced for the files it opens, and F1 on the login asks
# for its help page. The program is ended by timeout itself, as a traced one outlives its tracer.
windows="$scratch/windows"
trace="$scratch/trace"
run xvfb-run -a bash -c '
  tracer=()
  if command -v strace >/dev/null; then tracer=(strace -f -qq -e trace=openat -o "$4"); fi
  "${tracer[@]}" timeout 14 "$1" >"$2/out.log" 2>&1 & pid=$!
  sleep 8
  if command -v xdotool >/dev/null; then xdotool key F1; sleep 2; fi
  if command -v xwininfo >/dev/null; then xwininfo -root -tree >"$3" 2>&1; fi
  if kill -0 $pid 2>/dev/null; then echo running >"$2/state"; fi
  wait $pid || true' _ "$scratch/root/usr/bin/lanyue" "$scratch" "$windows" "$trace"
echo "== program output"
cat "$scratch/out.log"
[ -f "$scratch/state" ] && pass "still running after 8 s" || fail "program ended by itself"
if grep -iE 'error|fail|not loaded|cannot|could not|无法' "$scratch/out.log"; then
  fail "errors in the program's output"
else
  pass "no errors in the program's output"
fi
if [ -f "$windows" ]; then
  grep -q '"登陆 — ' "$windows" && pass "login window shown" || { cat "$windows"; fail "no login window"; }
else
  echo "skip: xwininfo missing, login window not looked for"
fi
# One reader, no pipe: under pipefail, grep -q leaving early would fail the pipe by SIGPIPE.
opened() { awk -v re="openat[(].*\"$1\"" '!/ENOENT/ && $0 ~ re { found = 1 } END { exit !found }' "$trace"; }
if [ -f "$trace" ]; then
  share="$scratch/root/usr/share/lanyue"
  opened "$share/title.jpg" && pass "title picture read from share/lanyue" || fail "title picture not read"
  opened '/usr/share/qt6/translations/qt(base)?_zh_CN.qm' && pass "Qt's Chinese texts loaded" \
    || fail "Qt's Chinese texts not loaded"
  if command -v xdotool >/dev/null; then
    opened "$share/help/Login.html" && pass "help page read from share/lanyue" || fail "help page not read"
  fi
else
  echo "skip: strace missing, the files the program reads not looked at"
fi
data="$home/.local/share/lanyue"
[ -s "$data/lanyue.db" ] && pass "database in $data" || fail "no database in $data"
[ -f "$data/cfg.ini" ] && pass "settings in $data" || fail "no settings in $data"
leftovers=$(find "$scratch/root" -name '*.db' -o -name 'cfg.ini')
[ -z "$leftovers" ] && pass "nothing written beside the program" \
  || fail "written beside the program: $leftovers"

if [ "$failures" -ne 0 ]; then
  echo "check_package: $failures failure(s)"
  exit 1
fi
echo "check_package: all passed"
