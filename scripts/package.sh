#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs KORVEL
# from there (its version, then a short headless run on the simulated
# receiver, and a long-term store put together by korvel-ltd2png), then
# checks the package with lintian: errors fail, warnings are printed. The
# build folder build-package/ is its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-package"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/korvel_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
"$scratch/root/usr/bin/korvel" --version
"$scratch/root/usr/bin/korvel-install" --version
"$scratch/root/usr/bin/korvel-logplot" --version
mkdir "$scratch/work"
(cd "$scratch/work" &&
  "$scratch/root/usr/bin/korvel" --headless --clock sim --source sim --passes 20 --snapshot run.png)
test -s "$scratch/work/run.png" || { echo "the headless run wrote no snapshot" >&2; exit 1; }
(cd "$scratch/work" &&
  "$scratch/root/usr/bin/korvel" --headless --clock sim --source sim --passes 20 --log run.csv &&
  "$scratch/root/usr/bin/korvel-logplot" run.csv log.png >/dev/null)
test -s "$scratch/work/log.png" || { echo "korvel-logplot wrote no picture" >&2; exit 1; }
# The long-term store of a short run, put together by the packaged reader.
printf 'wait 1\nkey L\nwait 10\nkey L\n' >"$scratch/work/store.txt"
(cd "$scratch/work" &&
  "$scratch/root/usr/bin/korvel" --headless --clock sim --source sim --passes 40 --script store.txt &&
  "$scratch/root/usr/bin/korvel-ltd2png" lngtrm01.ltd store.png)
test -s "$scratch/work/store.png" || { echo "korvel-ltd2png wrote no picture" >&2; exit 1; }
for f in share/korvel/KVL.HLP share/korvel/EME.WS share/korvel/zorva.txt share/applications/korvel.desktop share/man/man1/korvel.1.gz \
  share/man/man1/korvel-logplot.1.gz share/man/man1/korvel-ltd2png.1.gz; do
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
