#!/usr/bin/env bash
# Memory of the main window showing an animated 30-frame radar loop on its Weather Images page,
# sampled for LOOP_SECONDS (default 600) under Xvfb: bench/image_loop_memory.sh [build-dir].
# Prints the samples (RSS and PSS of the program and its browser-engine helpers, KiB), the growth
# from the first minute to the end, and the load average before and after. SHOT=file.png also
# saves a picture of the screen 60 s in, to see the loop running.
set -euo pipefail
BUILD="$(realpath "${1:-build}")"
BIN="$BUILD/bench/bench_image_loop_memory"
[ -x "$BIN" ] || { echo "no $BIN (build the target bench_image_loop_memory)"; exit 1; }
out=$(mktemp)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
NIMBORA_LOOP_SECONDS="${LOOP_SECONDS:-600}" NIMBORA_SAMPLE_SECONDS="${SAMPLE_SECONDS:-30}" \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$0" > "$1" 2>/dev/null &
        program=$!
        if [ -n "${SHOT:-}" ]; then sleep 60; import -window root "$SHOT"; fi
        wait $program' "$BIN" "$out"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$out"
awk -F, '/^[0-9]/ { if ($1 >= 60 && !first) { first = 1; r0 = $2; p0 = $3; t0 = $1 } r1 = $2; p1 = $3; t1 = $1 }
    END { if (first) printf "growth from %d s to %d s: RSS %+d KiB, PSS %+d KiB\n", t0, t1, r1 - r0, p1 - p0 }' "$out"
rm -f "$out"
