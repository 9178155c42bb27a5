#!/usr/bin/env bash
# Runs one fuzz target of build-fuzz with its corpus (fuzz/corpus/NAME, which the run grows) and
# the seeds a normal build made (build/fuzz-seeds/NAME). What the run finds (crashes, leaks,
# timeouts, memory blow-ups, slow inputs) is written to fuzz/findings/NAME/. The run works in that
# folder, so the logs of -jobs (fuzz-N.log) land there too; a path in an option is taken from it.
#   fuzz/run.sh NAME [SECONDS] [libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ $# -lt 1 ]; then
  echo "usage: fuzz/run.sh NAME [SECONDS] [libFuzzer options...]" >&2
  exit 2
fi
name=$1
seconds=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
target=$root/build-fuzz/fuzz/fuzz_$name
seeds=$root/build/fuzz-seeds/$name
corpus=$root/fuzz/corpus/$name
findings=$root/fuzz/findings/$name
[ -x "$target" ] || { echo "fuzz/run.sh: no $target; build the fuzz targets first" >&2; exit 2; }
[ -d "$seeds" ] || { echo "fuzz/run.sh: no $seeds; make the seeds first (cmake --build build --target fuzz-seeds)" >&2; exit 2; }
mkdir -p "$corpus" "$findings"
# libFuzzer cuts every input to its maximum length, 1 MiB unless told: the longest seed or corpus
# input sets it, so whole pictures go in whole.
longest=$(find "$seeds" "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
max_len=$(( ${longest:-0} > 4096 ? longest : 4096 ))
cd "$findings"
exec "$target" -max_total_time="$seconds" -max_len="$max_len" -artifact_prefix="$findings/" "$@" "$corpus" "$seeds"
