# A list of 65,536 articles with the title row does not fit a sheet: the XLS form is refused with
# one box before anything is written and the old file stays; the CSV form writes every row.
source "$E2E/export.sh"
make_company --articles 65536 --pictured-every 0
OUT="$CASE_DIR/out"
mkdir -p "$OUT"
printf 'hoja anterior' >"$OUT/lista.xls"

start_program
connect SYSDBA demo 01
keys F8
expect_no_box "F8 over 65,536 articles"

select_whole_list
save_selection "$OUT/lista" 5
expect_one_box "the whole list as XLS"
[ "$(cat "$OUT/lista.xls")" = "hoja anterior" ] || fail "lista.xls changed"
[ "$(files_in "$OUT" | tr '\n' ' ')" = "lista.xls " ] || fail "files: $(files_in "$OUT" | tr '\n' ' ')"

save_selection "$OUT/lista" 2
# The file appears complete, renamed into place, once the rows are written.
wait_for 120 test -e "$OUT/lista.csv" || fail "no lista.csv"
expect_no_box "the whole list as CSV"
# The title line and one line a row; the last line has no line end.
[ "$(grep -c $'\r$' "$OUT/lista.csv")" -eq 65536 ] || fail "lista.csv: $(grep -c $'\r$' "$OUT/lista.csv") line ends"
[ "$(head -n 1 "$OUT/lista.csv" | od -An -tx1 | tr -d ' \n')" = "2243f36469676f223b22446573637269706369f36e220d0a" ] ||
  fail "lista.csv does not start with the titles"
grep -q '^"A65536";' "$OUT/lista.csv" || fail "lista.csv lacks the last article"

keys Escape
expect_end 10 "Esc"
