# The timers of the benchmark scripts, sourced by them: the wall time of a
# command by hyperfine where it is installed (Debian: apt-get install
# hyperfine), otherwise (or with USE_HYPERFINE=0) by bash's own clock over
# repeated runs; the peak memory by /usr/bin/time (Debian: time).  Both work
# in the current folder, where they leave t.csv and memory.txt.

# seconds MODE COMMAND [RUNS [WARMUP]]: the median wall time of COMMAND.
# MODE "exec" runs COMMAND without a shell, with standard input and output on
# /dev/null (for the short runs, where a shell's own start would blur the
# figure); MODE "shell" runs it as a shell command line.
seconds() {
  local mode=$1 command=$2 runs=${3:-20} warmup=${4:-3}
  if [ "${USE_HYPERFINE:-1}" != 0 ] && command -v hyperfine > /dev/null; then
    local options=()
    [ "$mode" = exec ] && options=(-N)
    hyperfine "${options[@]}" --style none --warmup "$warmup" --min-runs "$runs" --export-csv t.csv \
      "$command" > /dev/null 2>&1
    awk -F, 'NR == 2 { print $4 }' t.csv
  else
    # Fallback: the mean over repeated runs, by bash's clock, each started
    # from this shell.
    [ "$mode" = exec ] && command="$command < /dev/null > /dev/null"
    local start end i
    start=$EPOCHREALTIME
    for ((i = 0; i < runs; i++)); do eval "$command"; done
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" -v n="$runs" 'BEGIN { printf "%.9f\n", (b - a) / n }'
  fi
}

# peak_kib INPUT PROGRAM [ARG ...]: the median over five runs of the peak
# resident memory of PROGRAM, started directly (not through a shell, whose
# own peak would be counted) with standard input from INPUT.
peak_kib() {
  local input=$1 i
  shift
  for ((i = 0; i < 5; i++)); do
    /usr/bin/time -f %M -o memory.txt "$@" < "$input" > /dev/null
    tail -n 1 memory.txt
  done | sort -n | sed -n 3p
}
