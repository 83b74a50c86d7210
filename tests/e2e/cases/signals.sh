# SIGTERM, SIGHUP and SIGINT end a connected program as its close box does: within a few seconds,
# with status 0, and the database closed cleanly, whether the program is idle, shows a box or is
# in the middle of an import.
FILES=2000
make_company --articles "$FILES" --pictured-every 0
mkdir -p "$CASE_DIR/fotos"
# Pictures of some KB, so that the database file grows as soon as the import stores the first ones.
content=$(head -c 3000 /dev/urandom | base64 -w 0)
for ((i = 1; i <= FILES; i++)); do
  printf -v code 'A%04d' "$i"
  printf '%s' "$content" >"$CASE_DIR/fotos/$code.jpg"
done

start_connected
close_box
kill -TERM "$PROGRAM"
expect_end 5 "SIGTERM, connected"
expect_clean_database "$COMPANY" "after SIGTERM"

start_connected
kill -HUP "$PROGRAM"
expect_end 5 "SIGHUP with a box up"
expect_clean_database "$COMPANY" "after SIGHUP"

start_connected
close_box
fill_parameters jpg "$CASE_DIR/fotos"
size=$(stat -c %s "$COMPANY")
keys F2
file_grew() { [ "$(stat -c %s "$COMPANY")" -gt "$size" ]; }
wait_for 60 file_grew || fail "the import did not start"
kill -INT "$PROGRAM"
expect_end 5 "SIGINT during an import"
expect_clean_database "$COMPANY" "after SIGINT"
stored=$(stored_pictures "$COMPANY" | wc -l)
echo "SIGINT during an import: $stored of $FILES pictures stored"
((stored > 0 && stored < FILES)) || fail "SIGINT during an import: $stored of $FILES pictures stored"
[ -z "$(stored_pictures "$COMPANY" | awk '$2 != 1')" ] || fail "a picture stored twice"
