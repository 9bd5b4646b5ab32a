# Timing helpers of the floor benchmarks, sourced by floor.sh and floor-all.sh (each defines
# die before sourcing this).

# Wall time of a command in seconds; the command's output is discarded, its failure fatal.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || die "failed: $*"
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
