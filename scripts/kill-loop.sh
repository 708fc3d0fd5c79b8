#!/usr/bin/env bash
# Kills writes of the program's INI files at random moments and checks that nothing is lost:
# COUNT times (default 500) `nimbora-cli set` writes a value into settings.ini, weatherdata.ini,
# myimages.ini or desklet1.ini and gets SIGKILL after a random delay (between 0 and a bit more than
# a whole run takes); afterwards the file must hold exactly its old or exactly its new content,
# never a mix, a cut or an empty file. Uses the programs of build/ or $NIMBORA_BUILD_DIR.
# Prints the kills, how many left the old and how many the new content, and stale temporary files.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${NIMBORA_BUILD_DIR:-$src/build}"
count="${1:-500}"
cli="$build/src/nimbora-cli"
[ -x "$cli" ] || { echo "kill-loop: $cli is not built" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export APPDATA="$work/app" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
data="$APPDATA/Nimbora"
scratch="$work/scratch"
mkdir -p "$data" "$scratch"

# Starting content: a few hundred lines each, so a write takes a measurable time.
files=(settings.ini weatherdata.ini myimages.ini desklet1.ini)
for f in "${files[@]}"; do
    {
        printf '; %s as the program writes it\r\n' "$f"
        for s in $(seq 0 40); do
            printf '[Section%d]\r\n' "$s"
            for k in $(seq 0 8); do printf 'Key%d=value %d of section %d\r\n' "$k" "$k" "$s"; done
        done
    } > "$data/$f"
done

# One run without a kill (after a first one that warms the caches) gives the time a whole write takes.
"$cli" set "$scratch/probe.ini" Probe Key warm
start=$(date +%s%N)
"$cli" set "$scratch/probe.ini" Probe Key value
runtime_us=$(( ($(date +%s%N) - start) / 1000 ))
max_delay_us=$(( runtime_us * 12 / 10 ))

old_kept=0 new_kept=0 bad=0
for i in $(seq 1 "$count"); do
    f="${files[RANDOM % ${#files[@]}]}"
    section="Section$(( RANDOM % 45 ))"
    key="Key$(( RANDOM % 12 ))"
    # Values of very different lengths change the file's size either way.
    value="$(head -c $(( RANDOM % 6000 + 1 )) /dev/urandom | base64 -w0)"
    # The content a finished write gives, from a copy.
    cp "$data/$f" "$scratch/$f"
    "$cli" set "$scratch/$f" "$section" "$key" "$value"
    cp "$data/$f" "$work/old"

    "$cli" set "$f" "$section" "$key" "$value" &
    pid=$!
    delay_us=$(( (RANDOM * 32768 + RANDOM) % (max_delay_us + 1) ))
    sleep "$(printf '%d.%06d' $(( delay_us / 1000000 )) $(( delay_us % 1000000 )))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    if cmp -s "$data/$f" "$work/old"; then
        old_kept=$(( old_kept + 1 ))
    elif cmp -s "$data/$f" "$scratch/$f"; then
        new_kept=$(( new_kept + 1 ))
    else
        bad=$(( bad + 1 ))
        echo "kill $i: $f holds neither the old nor the new content ($(stat -c %s "$data/$f") bytes)" >&2
        cp "$work/old" "$data/$f"
    fi
    if (( i % 50 == 0 )); then
        echo "after $i kills: old content $old_kept, new content $new_kept, damaged $bad"
    fi
done
# A write killed before its rename leaves its temporary file beside the real one.
stale=$(find "$data" -type f ! -name '*.ini' | wc -l)
echo "kills: $count, old content: $old_kept, new content: $new_kept, damaged: $bad," \
    "stale temporary files: $stale, one write: ${runtime_us} us"
[ "$bad" -eq 0 ]
