# The README's run command from scratch, stopped before its window, then the README's steps in the
# window: the nine sample pictures are stored, each once.
DEMO="$CASE_DIR/demo"
CARGAFOT_DEMO_DIR="$DEMO" CARGAFOT_DEMO_NO_WINDOW=1 bash "$ROOT/scripts/demo" >"$CASE_DIR/demo.log" 2>&1 ||
  fail "scripts/demo: $(tail -n 5 "$CASE_DIR/demo.log")"
export CONTAVO_REGISTRY="$DEMO/registry.reg" FIREBIRD_LOCK="$DEMO/lock"
COMPANY="$DEMO/contavo/datos/01/contavo.fdb"

start_program
# 1-2. The server's one entry is selected; user, password, company, then Enter.
connect SYSDBA demo 01
# 3. File type and folder.
fill_parameters jpg "$DEMO/fotos"
# 4. F2 lists the stored codes; 5. F8 lists the articles still without a picture. Neither has a box.
keys F2
expect_no_box "F2 over the sample pictures"
keys F8
expect_no_box "F8 after the import"
# 6. Esc ends the program.
keys Escape
expect_end 10 "Esc"

stored=$(stored_pictures "$COMPANY" | tr '\n' ' ')
[ "$stored" = "A0001 1 A0002 1 A0003 1 A0005 1 A0006 1 A0007 1 A0009 1 A0010 1 A0011 1 " ] ||
  fail "stored pictures: $stored"
