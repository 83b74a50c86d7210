# Exports onto a full disk, a file-size limit standing in for it (set on the running program once
# the list is read, so the database and its lock files are not touched by it): one box each, the
# old file byte for byte as it was, no other file left in the folder, and the program goes on.
# Lifted again, the same export replaces the file.
source "$E2E/export.sh"
make_company --articles 5 --pictured-every 0
OUT="$CASE_DIR/out"
mkdir -p "$OUT"
printf 'lista anterior\r\nsegunda línea\r\n' >"$OUT/lista.txt"
printf '"anterior"' >"$OUT/uno.csv"
cp "$OUT/lista.txt" "$CASE_DIR/lista.txt.old"
cp "$OUT/uno.csv" "$CASE_DIR/uno.csv.old"

start_program
connect SYSDBA demo 01
keys F8
expect_no_box "F8"

prlimit --pid "$PROGRAM" --fsize=4: || fail "prlimit could not lower the program's file-size limit"
# The whole list as text, then one cell as CSV: both far smaller than any buffer.
select_whole_list
save_selection "$OUT/lista" 1
expect_one_box "the whole list as text onto a full disk"
click_list_row 2
save_selection "$OUT/uno" 2
expect_one_box "one cell as CSV onto a full disk"
program_ended && fail "the program ended"
cmp -s "$OUT/lista.txt" "$CASE_DIR/lista.txt.old" || fail "lista.txt changed: $(od -c "$OUT/lista.txt" | head -3)"
cmp -s "$OUT/uno.csv" "$CASE_DIR/uno.csv.old" || fail "uno.csv changed: $(od -c "$OUT/uno.csv" | head -3)"
[ "$(files_in "$OUT" | tr '\n' ' ')" = "lista.txt uno.csv " ] || fail "files left: $(files_in "$OUT" | tr '\n' ' ')"

prlimit --pid "$PROGRAM" --fsize=unlimited: || fail "prlimit could not lift the limit"
select_whole_list
save_selection "$OUT/lista" 1
expect_no_box "the whole list as text with room"
head -c 24 "$OUT/lista.txt" | od -c | head -2 >"$CASE_DIR/head.txt"
[ "$(head -c 12 "$OUT/lista.txt" | od -An -tx1 | tr -d ' \n')" = "43f36469676f094465736372" ] ||
  fail "lista.txt does not start with the titles: $(cat "$CASE_DIR/head.txt")"
[ "$(grep -c $'\r$' "$OUT/lista.txt")" -eq 5 ] || fail "lista.txt holds $(wc -l <"$OUT/lista.txt") line ends, not 5"
[ "$(files_in "$OUT" | tr '\n' ' ')" = "lista.txt uno.csv " ] || fail "files left: $(files_in "$OUT" | tr '\n' ' ')"

keys Escape
expect_end 10 "Esc"
expect_clean_database "$COMPANY" "after the exports"
