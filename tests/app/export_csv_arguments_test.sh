#!/bin/sh
# mirubo-data export-csv with arguments it cannot use: one line on standard error, a non-zero
# exit, nothing on standard output and no output file.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" catch-up "$work/data" --today 1997-04-15 >/dev/null || exit 1

failed=0
check() {
  "$tool" export-csv "$work/data" --output "$work/out.csv" "$@" >"$work/stdout" 2>"$work/stderr"
  rc=$?
  lines=$(wc -l <"$work/stderr")
  if [ "$rc" -eq 0 ] || [ "$lines" -ne 1 ] || [ -s "$work/stdout" ] || [ -e "$work/out.csv" ]; then
    echo "export-csv $*: exit $rc, $lines line(s) on stderr, output file present: $([ -e "$work/out.csv" ] && echo yes || echo no)"
    failed=1
  fi
  rm -f "$work/out.csv"
}
check --from 1997-03-02 --to 1997-03-01
check --from 1997-02-30
check --to 1997/03/01
check --encoding latin1
check --from

"$tool" export-csv "$work/data" --from 1997-03-01 --to 1997-03-31 --encoding cp932 \
  --output "$work/out.csv" || failed=1
printf '\223\372\225\164,' | cmp -n 5 - "$work/out.csv" || { echo "cp932 header"; failed=1; }
exit $failed
