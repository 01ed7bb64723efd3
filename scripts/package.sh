#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs KORVEL
# from there (its version, then a short headless run on the simulated
# receiver), then checks the package with lintian: errors fail, warnings
# are printed. It builds in the run command's Release folder build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/scripts/build.sh"
rm -f "$build"/korvel_*.deb  # an older version's package would stand beside the new one
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/korvel_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
"$scratch/root/usr/bin/korvel" --version
"$scratch/root/usr/bin/korvel-install" --version
mkdir "$scratch/work"
(cd "$scratch/work" &&
  "$scratch/root/usr/bin/korvel" --headless --clock sim --source sim --passes 20 --snapshot run.png)
test -s "$scratch/work/run.png" || { echo "the headless run wrote no snapshot" >&2; exit 1; }
for f in share/korvel/KVL.HLP share/korvel/EME.WS share/korvel/zorva.txt share/applications/korvel.desktop share/man/man1/korvel.1.gz; do
  test -f "$scratch/root/usr/$f" || { echo "the package lacks /usr/$f" >&2; exit 1; }
done
echo "the unpacked package runs"

# Run as root, lintian says so on standard error; that line is left out.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
report=$(grep -v 'root privileges' <<<"$report" || true)
[ -z "$report" ] || echo "$report"
if [ "$status" -ne 0 ]; then
  echo "lintian reports errors" >&2
  exit 1
fi
echo "lintian: no errors, $(grep -c '^W:' <<<"$report" || true) warnings"
