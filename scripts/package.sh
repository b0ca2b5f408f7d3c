#!/usr/bin/env bash
# Builds OKTU (Release) in a fresh folder and makes its Debian package; the last line of the
# output is the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
dir=build-package
rm -rf "$dir"

# Debian's hardening flags: fortified functions, stack protector, relro, bindnow.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
# The dates in the changelog and metainfo are those of the commit, so a package of the same
# commit comes out the same.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOKTU_BENCH=OFF >/dev/null
# Only what the package holds; the tests are built by ./test.sh.
cmake --build "$dir" -j "$(nproc)" --target oktu oktu-cli oktu-module-sim oktu_compressed_docs
log=$(cd "$dir" && cpack -G DEB)
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$log")
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "$log" >&2
  echo "package.sh: CPack made no package" >&2
  exit 1
fi
echo "$deb"
