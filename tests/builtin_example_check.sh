#!/bin/sh
# Runs a transit program on the built-in example from an empty folder and
# compares its output, byte for byte, with the golden transcript.
# Usage: builtin_example_check.sh PROGRAM SCRATCH_FOLDER
# Exits 0 when they agree; else says why on standard error and exits 1.
set -eu
program=$1 scratch=$2
golden=$(dirname "$0")/golden/builtin-example.out

mkdir -p "$scratch/empty"
status=0
(cd "$scratch/empty" && "$program" </dev/null >"$scratch/out" 2>"$scratch/err") || status=$?
[ "$status" -eq 0 ] || { echo "$program ended with status $status" >&2; exit 1; }
[ ! -s "$scratch/err" ] || { echo "$program wrote to standard error: $(cat "$scratch/err")" >&2; exit 1; }
cmp -s "$scratch/out" "$golden" || { echo "$program: the built-in example differs from $golden" >&2; exit 1; }
