# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test scripts: runs commands side by side, at most a given
# number at a time. Each command's output goes to a log of its own, so that
# parallel runs never mix their lines; a failure is named as it happens and
# its whole log shown at the end, and the pool then fails.
#   pool_init JOBS LOGDIR      an empty pool (LOGDIR is emptied)
#   pool_start NAME CMD...     CMD in the background once a slot is free
#   pool_finish                waits for all; nonzero when any failed

pool_init() {
  pool_jobs="$1"
  pool_logs="$2"
  pool_running=0
  rm -rf "$pool_logs"
  mkdir -p "$pool_logs"
}

pool_start() {
  local name="$1"
  shift
  if [ "$pool_running" -ge "$pool_jobs" ]; then
    wait -n || true  # the runs report through their logs, never their status
    pool_running=$((pool_running - 1))
  fi
  (
    status=0
    "$@" >"$pool_logs/$name.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      echo "$status" >"$pool_logs/$name.failed"
      echo "FAILED: $name (exit $status)" >&2
    fi
  ) &
  pool_running=$((pool_running + 1))
}

pool_finish() {
  wait
  local marker name failed=0
  for marker in "$pool_logs"/*.failed; do
    [ -e "$marker" ] || continue
    name="$(basename "$marker" .failed)"
    echo "==== $name failed (exit $(cat "$marker")); its output:" >&2
    cat "$pool_logs/$name.log" >&2
    failed=1
  done
  return "$failed"
}
