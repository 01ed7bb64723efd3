#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a running KORVEL costs while it waits on the real clock: the share of
# one core it uses over 30 s (after a start-up second), headless with the
# sim source and with silence, and with the window under Xvfb (waterfall
# filling and scrolling); resident memory; wake-ups a second (the threads'
# voluntary context switches). Each figure is the median of a few runs.
#
#   bench/idle.sh [KORVEL_BINARY]      (default: build-test/bin/korvel)
#   RUNS=3 SECONDS_MEASURED=30 bench/idle.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
inside_xvfb=false
if [ "${1:-}" = "--inside-xvfb" ]; then inside_xvfb=true; shift; fi
korvel="${1:-$root/build-test/bin/korvel}"
runs="${RUNS:-3}"
measured_s="${SECONDS_MEASURED:-30}"
settle_s=1

[ -x "$korvel" ] || { echo "no korvel at $korvel (build it first)" >&2; exit 1; }

# Nanoseconds on a CPU, all threads of a process together.
cpu_ns() {
    local sum=0 t ns
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ < "$t" && sum=$((sum + ns))
    done
    echo "$sum"
}

# Times the threads of a process went to sleep (each sleep ends in a wake-up).
sleeps() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n }'; }

now_ns() { date +%s%N; }

# One run: prints "<share of a core in %> <resident kB at the end> <wake-ups a second>".
measure_one() {
    local drive
    drive="$(mktemp -d)"
    "$korvel" --clock real --seconds $((settle_s + measured_s + 30)) --drive "C=$drive" "$@" > /dev/null 2>&1 &
    local pid=$!
    sleep "$settle_s"
    local cpu0 t0 cpu1 t1 rss wake0 wake1
    cpu0=$(cpu_ns "$pid"); wake0=$(sleeps "$pid"); t0=$(now_ns)
    sleep "$measured_s"
    cpu1=$(cpu_ns "$pid"); wake1=$(sleeps "$pid"); t1=$(now_ns)
    rss=$(awk '/^VmRSS:/ {print $2}' /proc/"$pid"/status)
    kill -TERM "$pid"  # an orderly leave
    wait "$pid" || true
    rm -rf "$drive"
    awk -v c=$((cpu1 - cpu0)) -v t=$((t1 - t0)) -v r="$rss" -v w=$((wake1 - wake0)) \
        'BEGIN { printf "%.3f %d %.1f\n", 100 * c / t, r, w / (t / 1e9) }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Several runs of one case, medians: "<label>  cpu <%> (<each run>)  rss <MB>  wake-ups <a second>".
measure_case() {
    local label="$1"; shift
    local shares=() rsss=() wakes=() i share rss wake
    for ((i = 0; i < runs; i++)); do
        read -r share rss wake < <(measure_one "$@")
        shares+=("$share"); rsss+=("$rss"); wakes+=("$wake")
    done
    share=$(printf '%s\n' "${shares[@]}" | median)
    rss=$(printf '%s\n' "${rsss[@]}" | median)
    wake=$(printf '%s\n' "${wakes[@]}" | median)
    printf '%-24s cpu %6.3f %% of a core (runs: %s)  rss %5.1f MB  wake-ups %6.1f a second\n' \
        "$label" "$share" "${shares[*]}" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "$wake"
}

if $inside_xvfb; then
    measure_case "window, Xvfb, sim" --source sim
    # Ctrl-Home starts the scrolling at once: every pass then flips the pages.
    script="$(mktemp)"
    printf 'wait 0.5\nkey Ctrl-Home\n' > "$script"
    measure_case "window, Xvfb, scrolling" --source sim --script "$script"
    rm -f "$script"
    exit 0
fi

echo "cores: $(nproc)   runs a case: $runs   measured: ${measured_s} s each"
measure_case "headless, sim" --headless --source sim
measure_case "headless, silence" --headless --source silence
# SDL's dummy audio driver: a capture device that delivers silence in bursts.
SDL_AUDIODRIVER=dummy measure_case "headless, live (dummy)" --headless --source live
if command -v xvfb-run > /dev/null; then
    RUNS="$runs" SECONDS_MEASURED="$measured_s" xvfb-run -a -s "-screen 0 1600x1000x24" \
        "$0" --inside-xvfb "$korvel"
else
    echo "Xvfb is missing (Debian package xvfb): the window was not measured" >&2
fi
