#!/bin/sh
# mirubo-data import: a statement into an account, the same statement again adding nothing, a
# dry run and a file that is no statement writing nothing; refusals are one line on stderr.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" catch-up "$work/data" --today 2026-12-14 >/dev/null || exit 1
failed=0
fail() { echo "$*"; failed=1; }

printf '取引日,入出金(円),残高(円),入出金先内容\r\n20261204,-1200,88800,ｺﾝﾋﾞﾆ\r\n20261205,-1200,87600,ｺﾝﾋﾞﾆ\r\n' \
  | iconv -f UTF-8 -t CP932 >"$work/rakuten.csv"
printf 'not,a\nstatement,at all\n' >"$work/other.csv"

snapshot() { (cd "$work/data" && find . -type f ! -name '*.lock' -exec md5sum {} + | sort); }

before=$(snapshot)
"$tool" import "$work/data" "$work/rakuten.csv" --into kouza1 --dry-run >"$work/out" 2>"$work/err" \
  || fail "dry run: exit $?"
grep -q '^取り込む 2件' "$work/out" || fail "dry run: no preview: $(cat "$work/out")"
[ "$before" = "$(snapshot)" ] || fail "dry run wrote"

"$tool" import "$work/data" "$work/other.csv" --into kouza1 >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -ne 0 ] && [ "$(wc -l <"$work/err")" -eq 1 ] || fail "other file: exit $rc, $(cat "$work/err")"
[ "$before" = "$(snapshot)" ] || fail "other file wrote"

"$tool" import "$work/data" "$work/rakuten.csv" --into kouza9 >"$work/out" 2>"$work/err" \
  && fail "unnamed account accepted"

"$tool" import "$work/data" "$work/rakuten.csv" --into cash >"$work/out" 2>"$work/err" \
  || fail "import: exit $?: $(cat "$work/err")"
grep -q '^2件を取り込みました' "$work/out" || fail "import: $(cat "$work/out")"
after=$(snapshot)
"$tool" import "$work/data" "$work/rakuten.csv" --into cash >"$work/out" 2>"$work/err" \
  && fail "second import accepted"
grep -q '重複 2件' "$work/out" || fail "second import: $(cat "$work/out")"
[ "$after" = "$(snapshot)" ] || fail "second import wrote"
# QIF and OFX need no preset; an OFX file's FITIDs make its second import add nothing.
printf '!Type:Bank\nD12/06/2026\nT-480\nPCAFE\n^\n' >"$work/ledger.qif"
"$tool" import "$work/data" "$work/ledger.qif" --into kouza1 >"$work/out" 2>"$work/err" \
  || fail "qif: exit $?: $(cat "$work/err")"
grep -q '^1件を取り込みました' "$work/out" || fail "qif: $(cat "$work/out")"
printf 'OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>JPY<BANKACCTFROM><BANKID>1<ACCTID>2<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261207<TRNAMT>-700<FITID>X1<NAME>LUNCH</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n' >"$work/bank.ofx"
"$tool" import "$work/data" "$work/bank.ofx" --into kouza1 >"$work/out" 2>"$work/err" \
  || fail "ofx: exit $?: $(cat "$work/err")"
grep -q '^1件を取り込みました' "$work/out" || fail "ofx: $(cat "$work/out")"
"$tool" import "$work/data" "$work/bank.ofx" --into kouza1 >"$work/out" 2>"$work/err" \
  && fail "second ofx import accepted"
grep -q '重複 1件' "$work/out" || fail "second ofx import: $(cat "$work/out")"
"$tool" check "$work/data" >/dev/null || fail "check after import: $("$tool" check "$work/data")"
exit $failed
