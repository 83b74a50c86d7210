# SIGTERM while one large picture is being stored ends the program within a few seconds, by the
# close or by force after 3 s, with nothing of that picture stored and the database clean; the
# picture stored before it stays.
make_company --articles 2 --pictured-every 0
mkdir -p "$CASE_DIR/fotos"
printf 'small picture' >"$CASE_DIR/fotos/A0001.jpg"
# Sparse: gigabytes to store that take no room in the case's folder.
truncate -s 3G "$CASE_DIR/fotos/A0002.jpg"

start_connected
close_box
fill_parameters jpg "$CASE_DIR/fotos"
size=$(stat -c %s "$COMPANY")
keys F2
# Well into the large picture: some tens of MB of it written.
storing() { [ "$(stat -c %s "$COMPANY")" -gt $((size + 32 * 1024 * 1024)) ]; }
wait_for 60 storing || fail "the import did not start storing the large picture"
kill -TERM "$PROGRAM"
# The picture is dropped between two segments; at the close the engine still writes out the pages
# of it that its cache holds (some tens of MB, whatever the picture's size), a second or two here.
# On a loaded machine that can take longer than the 3 s the close is given, and the program is then
# ended by force (status 143): the picture's transaction is never committed either way.
wait_for 10 program_ended || fail "SIGTERM during a large picture: still running after 10 s"
status=$(cat "$CASE_DIR/status")
[ "$status" -eq 0 ] || [ "$status" -eq 143 ] || fail "SIGTERM during a large picture: exit status $status"
expect_clean_database "$COMPANY" "after SIGTERM during a large picture"
# The small picture is stored when the folder yields it first.
expected=""
[ "$(ls -U "$CASE_DIR/fotos" | head -n 1)" = A0001.jpg ] && expected="A0001 1"
stored=$(stored_pictures "$COMPANY")
[ "$stored" = "$expected" ] || fail "stored after SIGTERM during a large picture: ${stored:-nothing}"
