#!/usr/bin/env bash
# Packages a build folder with CPack and checks the Debian package: control fields, file list,
# desktop entry, metainfo, the links between them, and lintian.
# Usage: check_package.sh BUILD_DIR VERSION. Exit code 77 (skipped) when a tool is missing.
set -euo pipefail
build=$(realpath "$1")
version=$2

for tool in cpack dpkg-deb dpkg dpkg-shlibdeps file lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb=$work/out/oktu_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  ls "$work/out"
  echo "FAIL: no package $(basename "$deb")"
  exit 1
fi

# ---- Control fields ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = oktu ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
# Computed by dpkg-shlibdeps from the programs, and the plugins that Qt loads at run time.
for needed in libqt6widgets6 libqt6serialport6 libstdc++6 qt6-qpa-plugins libqt6svg6; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
    fail "Depends lacks $needed: $depends"
done

# ---- File list: nothing missing, nothing stray ----
expected="usr/bin/oktu
usr/bin/oktu-cli
usr/bin/oktu-module-sim
usr/share/applications/oktu.desktop
usr/share/bash-completion/completions/oktu-cli
usr/share/doc/oktu/changelog.gz
usr/share/doc/oktu/copyright
usr/share/icons/hicolor/scalable/apps/oktu.svg
usr/share/lintian/overrides/oktu
usr/share/man/man1/oktu-cli.1.gz
usr/share/man/man1/oktu-module-sim.1.gz
usr/share/man/man1/oktu.1.gz
usr/share/metainfo/io.github.oktu.oktu.metainfo.xml
usr/share/oktu/oktu-guide.html
usr/share/oktu/translations/oktu_de.qm
usr/share/oktu/translations/oktu_fr.qm"
# The guide's pictures, as many as the sources hold.
pictures=$(cd "$(dirname "$0")/../../app/guide/pictures" && ls -- *.png)
expected=$(printf '%s\n' "$expected" $(printf 'usr/share/oktu/pictures/%s ' $pictures) | LC_ALL=C sort)
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "file list differs (< expected, > in the package):"
  diff <(echo "$expected") <(echo "$actual") || true
fi

# ---- Desktop entry, metainfo, and what they name ----
root=$work/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/oktu.desktop
metainfo=$root/usr/share/metainfo/io.github.oktu.oktu.metainfo.xml
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
  fail "appstreamcli validate: $out"
fi
key() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(key Exec)
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is no program of the package"
# Files opened from the file manager reach the program, and it is offered for the sounds it reads.
[ "${exec_line#* }" = "%F" ] || fail "Exec=$exec_line passes no files"
for mime in audio/x-wav audio/flac audio/ogg audio/mpeg audio/x-aiff; do
  key MimeType | tr ';' '\n' | grep -qx "$mime" || fail "MimeType does not declare $mime"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$(key Icon).svg" ] ||
  fail "Icon=$(key Icon) has no icon in the package"
[ "$(key Terminal)" = false ] || fail "Terminal=$(key Terminal)"
[ "$(key Categories)" = "Utility;Electronics;" ] || fail "Categories=$(key Categories)"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = oktu.desktop ] || fail "the metainfo launches '$launchable'"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names no release $version"
zcat "$root/usr/share/doc/oktu/changelog.gz" | head -n 1 | grep -q "^oktu ($version) " ||
  fail "the changelog does not start with version $version"

# ---- lintian: no error and no warning ----
# Its exit code is 2 on a tag of those kinds and 1 when lintian itself failed.
set +e
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1
rc=$?
set -e
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$rc" -eq 0 ] || fail "lintian (exit code $rc)"


if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "package $(basename "$deb") checked"
