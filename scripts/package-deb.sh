#!/usr/bin/env bash
# Builds the Debian package nimbora_<version>_<arch>.deb: a Release build installed to /usr, packed
# by cpack (dependencies from dpkg-shlibdeps) and checked by lintian.
#   NIMBORA_DEB_BUILD_DIR  build folder (default build-deb/); the package lands there
#   NIMBORA_JOBS           parallel compile jobs (default: the number of cores)
# Install the result on Debian 12 with: sudo apt install ./build-deb/nimbora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${NIMBORA_DEB_BUILD_DIR:-build-deb}"

./scripts/install-deps.sh
# cpack's DEB generator needs dpkg-shlibdeps (dpkg-dev) and file; lintian checks the result.
missing=()
for p in dpkg-dev file lintian; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's hardening flags (stack protector, fortify, relro/now), as a Debian build would use.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DNIMBORA_BUILD_TESTS=OFF -DNIMBORA_BUILD_BENCHMARKS=OFF -DNIMBORA_PCH=OFF -DNIMBORA_DEB_PACKAGE=ON
cmake --build "$BUILD_DIR" -j"${NIMBORA_JOBS:-$(nproc)}"
rm -f "$BUILD_DIR"/nimbora_*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
deb="$(ls "$BUILD_DIR"/nimbora_*.deb)"

echo "== $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
# Errors fail the build; warnings are shown (see README for the ones left on purpose).
lintian --fail-on error --no-tag-display-limit "$deb"
echo "$deb"
