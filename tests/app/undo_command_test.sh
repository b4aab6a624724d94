#!/bin/sh
# mirubo-data undo and redo over a restore: the list names the step, undo gives back the bytes
# from before it and redo those after it; with nothing left to take back it fails in one line.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
failed=0
fail() { echo "$*"; failed=1; }

"$tool" catch-up "$data" --today 2026-12-13 >/dev/null || exit 1
# The next day's first start keeps the data of the 13th as backup/2026-12-14.
"$tool" catch-up "$data" --today 2026-12-14 >/dev/null || exit 1
"$tool" undo "$data" --list >"$work/list" || fail "undo --list without history: exit $?"
grep -q "元に戻せる操作はありません" "$work/list" || fail "empty history: $(cat "$work/list")"

cp "$data/mirubo.dat" "$work/before"
"$tool" restore "$data" 2026-12-14 --yes >/dev/null || exit 1
cp "$data/mirubo.dat" "$work/after"
cmp -s "$work/before" "$work/after" && fail "the restore changed nothing to take back"

"$tool" undo "$data" --list >"$work/list" || fail "undo --list: exit $?"
grep -q "バックアップ 2026-12-14 からの復元" "$work/list" || fail "list: $(cat "$work/list")"
"$tool" undo "$data" >/dev/null || fail "undo: exit $?"
cmp -s "$work/before" "$data/mirubo.dat" || fail "undo did not give back the bytes from before"
"$tool" undo "$data" --list | grep -q "元に戻し済み" || fail "the step is not marked taken back"
"$tool" redo "$data" >/dev/null || fail "redo: exit $?"
cmp -s "$work/after" "$data/mirubo.dat" || fail "redo did not give back the bytes after"

"$tool" undo "$data" >/dev/null || fail "second undo: exit $?"
"$tool" undo "$data" >"$work/stdout" 2>"$work/stderr" && fail "an undo with nothing left succeeded"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "nothing left: $(cat "$work/stderr")"
"$tool" redo "$data" --list >/dev/null 2>&1 && fail "redo --list was taken"
[ "$(stat -c %a "$data/undo")" = 700 ] || fail "undo folder mode $(stat -c %a "$data/undo")"
exit $failed
