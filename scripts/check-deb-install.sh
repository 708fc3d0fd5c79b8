#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 root, with apt as a user would, and runs the
# installed programs there, with no build tree in sight:
#     sudo scripts/check-deb-install.sh build-deb/nimbora_*.deb [ROOT]
# The root is made with debootstrap (minbase, from $MIRROR, default deb.debian.org) unless ROOT
# already holds one; it needs root rights (chroot) and the Debian mirror.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="$(realpath "$1")"
root="${2:-$(mktemp -d)/root}"
if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || { echo "debootstrap is not installed"; exit 1; }
    debootstrap --variant=minbase bookworm "$root" "${MIRROR:-http://deb.debian.org/debian}"
fi
cp "$deb" "$root/tmp/"
cp tests/fixtures/dwml/denver-co-2020-12-30.xml "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")"
echo "== installed:"
in_root dpkg -s nimbora | sed -n '/^Version/p;/^Depends/p'
echo "== nimbora --version"
in_root nimbora --version
echo "== nimbora-cli dwml (a fixture)"
in_root env APPDATA=/tmp/appdata nimbora-cli dwml /tmp/denver-co-2020-12-30.xml | head -c 400
echo
echo "== nimbora-cli paths"
in_root env APPDATA=/tmp/appdata nimbora-cli paths
echo "== desktop files"
ls "$root/usr/share/applications" "$root/usr/share/metainfo"
echo "OK: installed and ran in $root"
