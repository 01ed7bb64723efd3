#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with the distribution's hardening flags, unpacks
# it into a scratch root and runs KORVEL from there (its version, then a
# short headless run on the simulated receiver, the measurement log's
# picture, a long-term store put together by korvel-ltd2png, the installer
# among unrelated files), then checks the package with lintian: errors
# fail, warnings are printed. It builds in the run command's Release folder
# build/.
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
"$scratch/root/usr/bin/korvel-logplot" --version
"$scratch/root/usr/bin/korvel-install" --help | grep -q '^usage: korvel-install ' ||
  { echo "korvel-install --help does not name it as installed" >&2; exit 1; }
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

# The packaged installer, started among unrelated files, installs KORVEL
# (the installed program and its data) and none of them. Typed at in tmux.
mkdir "$scratch/home" "$scratch/mine"
echo "mine" >"$scratch/mine/notes.txt"
tmux -S "$scratch/tmux" -f /dev/null new-session -d -x 80 -y 25 -c "$scratch/mine" \
  sh -c '"$0" "$@"; echo $? >'"$scratch/exit"'; sleep 60' \
  "$scratch/root/usr/bin/korvel-install" --clock sim --drive "C=$scratch/home"
for key in Enter x; do
  sleep 1
  tmux -S "$scratch/tmux" send-keys "$key"
done
for _ in $(seq 50); do [ -s "$scratch/exit" ] && break; sleep 0.2; done
tmux -S "$scratch/tmux" kill-server
installed="$scratch/home/KORVEL4"
[ "$(cat "$scratch/exit" 2>/dev/null)" = 0 ] && cmp -s "$installed/korvel" "$scratch/root/usr/bin/korvel" &&
  cmp -s "$installed/KVL.HLP" "$scratch/root/usr/share/korvel/KVL.HLP" && [ ! -e "$installed/notes.txt" ] ||
  { echo "korvel-install started among unrelated files did not install KORVEL alone" >&2; exit 1; }
echo "korvel-install installs KORVEL, not the directory it is started in"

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
