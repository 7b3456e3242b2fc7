#!/usr/bin/env bash
# Builds the libFuzzer programs with clang in build-fuzz/ and fuzzes each target for a while.
#   bash fuzz/run.sh [seconds per target, default 600] [target...]
# Findings (crash-*, leak-*) are written to build-fuzz/findings/<target>/.
set -euo pipefail
EXTRA_PACKAGES="clang-14 libclang-rt-14-dev ${EXTRA_PACKAGES:-}"
source "$(dirname "$0")/../scripts/setup.sh"
install_missing
dir="$root/build-fuzz"
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
          -DVORNIK5_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(data_reader parse_real)
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
    mkdir -p "$dir/findings/$t" "$dir/corpus/$t"
    # The working corpus grows in build-fuzz; the seeds in the tree are only read.
    (cd "$dir/findings/$t" &&
     "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
         "$dir/corpus/$t" "$root/fuzz/corpus/$t" > "$dir/findings/$t/log.txt" 2>&1) &
done
status=0
for job in $(jobs -p); do wait "$job" || status=1; done
for t in "${targets[@]}"; do tail -n 12 "$dir/findings/$t/log.txt"; done
exit $status
