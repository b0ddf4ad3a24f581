#!/usr/bin/env bash
# Runs one fuzz target on its corpus, then prints one line: its speed, the edges it covered and what it found
# (also kept in WORKDIR/summary.txt). A finding is saved in WORKDIR/findings, and the status is non-zero.
# As a test it runs 5 seconds from the corpus alone. With TILVANE_FUZZ_SECONDS set (scripts/fuzz) it runs
# that long, and the new inputs it finds stay in WORKDIR/new for the next run, never in the corpus.
#   run_fuzzer.sh TARGET CORPUS WORKDIR
set -uo pipefail
target=$1 corpus=$2 work=$3
seconds=${TILVANE_FUZZ_SECONDS:-5}
found=$work/new
[[ -n ${TILVANE_FUZZ_SECONDS:-} ]] || found=$work/test
name=$(basename "$target")
rm -rf "$work/findings" "$work/test"
mkdir -p "$found" "$work/findings"
log=$work/log.txt

# One input may take a second and 64 MiB in one allocation; what needs more is a finding. The whole process
# stays under 1 GiB, the sanitizers' own bookkeeping included.
start=$SECONDS
"$target" -max_total_time="$seconds" -timeout=1 -malloc_limit_mb=64 -rss_limit_mb=1024 \
  -print_final_stats=1 -artifact_prefix="$work/findings/" "$found" "$corpus" >"$log" 2>&1
status=$?
elapsed=$((SECONDS - start))

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
findings=$(find "$work/findings" -type f | wc -l)
echo "$name: ${runs:-0} runs in ${elapsed} s, ${rate:-0} execs/s, ${edges:-0} edges, $findings findings" |
  tee "$work/summary.txt"
if [[ $status -ne 0 || $findings -ne 0 ]]; then
  # What the sanitizer or libFuzzer said, from the report on.
  grep -n -m1 -E '^==[0-9]+==|^SUMMARY|runtime error|ERROR: libFuzzer' "$log" >/dev/null &&
    sed -n "$(grep -n -m1 -E '^==[0-9]+==|runtime error|ERROR: libFuzzer' "$log" | cut -d: -f1),\$p" "$log" | head -60
  find "$work/findings" -type f
  exit 1
fi
