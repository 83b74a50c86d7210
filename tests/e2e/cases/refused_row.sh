# F2 over a folder where the database refuses one row: one box, every other picture stored once,
# and the found list still shows what was stored once the box is closed.
make_company --articles 6 --pictured-every 0
sql "$COMPANY" >/dev/null <<'SQL'
CREATE EXCEPTION FOTO_RECHAZADA 'foto rechazada';
SET TERM ^ ;
CREATE TRIGGER FOTOS_RECHAZO FOR FOTOS_ARTICULO BEFORE INSERT AS
BEGIN
  IF (NEW.ARTI_COD = 'A0003') THEN EXCEPTION FOTO_RECHAZADA;
END^
SET TERM ; ^
COMMIT;
SQL
mkdir -p "$CASE_DIR/fotos"
for code in A0001 A0002 A0003 A0004 A0005; do
  printf 'picture of %s' "$code" >"$CASE_DIR/fotos/$code.jpg"
done

# The found list's find dialog, and a search in it.
find_dialog_is_up() {
  FIND=$(visible '^Buscar$' | head -n 1)
  [ -n "$FIND" ]
}
find_in_list() {
  xdotool windowfocus --sync "$FIND"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}

start_program
connect SYSDBA demo 01
fill_parameters jpg "$CASE_DIR/fotos"
keys F2
expect_one_box "F2 with one refused row"

# Enter in the folder field moves into the found list; its find dialog finds each stored code
# without a word and answers the refused one with a box.
keys Return ctrl+f
wait_for 10 find_dialog_is_up || fail "the list's find dialog did not come up"
for code in A0001 A0002 A0004 A0005; do
  find_in_list "$code"
  expect_no_box "$code in the found list"
done
find_in_list A0003
expect_one_box "the refused A0003 in the found list"

keys Escape
expect_end 10 "Esc"
stored=$(stored_pictures "$COMPANY")
[ "$stored" = $'A0001 1\nA0002 1\nA0004 1\nA0005 1' ] || fail "stored pictures: $stored"
