# A file type typed in upper case, confirmed with Enter and left with Tab, stays as typed: F2 stores
# the picture whose extension matches it letter for letter and skips the one in lower case. The box
# still reads the same after the import and after the focus passed through it again: a second F2
# stores the next upper-case picture only.
make_company --articles 40 --pictured-every 0
mkdir -p "$CASE_DIR/fotos"
printf 'upper' >"$CASE_DIR/fotos/A0038.JPG"
printf 'lower' >"$CASE_DIR/fotos/A0039.jpg"

start_program
connect SYSDBA demo 01
type_text JPG
keys Return Tab
type_text "$CASE_DIR/fotos"
keys F2
expect_no_box "F2 over the two pictures"

# Back into the file-type box and out of it, as an operator checking it would.
keys shift+Tab Tab
rm "$CASE_DIR/fotos/A0038.JPG"
printf 'upper' >"$CASE_DIR/fotos/A0040.JPG"
keys F2
expect_no_box "the second F2"

keys Escape
expect_end 10 "Esc"
stored=$(stored_pictures "$COMPANY")
[ "$stored" = $'A0038 1\nA0040 1' ] || fail "stored pictures: $stored"
