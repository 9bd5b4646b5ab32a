# Timing helpers of the floor benchmarks, sourced by floor.sh, pair.sh and floor-all.sh (each
# defines die before sourcing this).

# The options of floor.sh and pair.sh: --sizes "N..." (SIZES) and --runs R (RUNS, its default
# set by the caller); the arguments after them are left in ARGS.
size_options() {
    SIZES="10000 100000 1000000"
    while [[ ${1:-} == --* ]]; do
        case $1 in
        --sizes) SIZES=$2 ;;
        --runs) RUNS=$2 ;;
        *) die "unknown option $1" ;;
        esac
        shift 2
    done
    [[ $RUNS =~ ^[1-9][0-9]*$ ]] || die "--runs takes a positive number"
    ARGS=("$@")
}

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
