# Start-up files that are FIFOs are files that cannot be read: nothing waits for a writer. The
# server list as a FIFO leaves the server box empty and the window comes up; the registry export
# as a FIFO gives the missing-key box first.
make_company --articles 1 --pictured-every 0
app="$CASE_DIR/app"

rm "$app/SERVIDORES.cfg"
mkfifo "$app/SERVIDORES.cfg"
start_program
expect_no_box "a FIFO as the server list"
keys Escape
expect_end 10 "Esc after a FIFO as the server list"

rm "$app/registry.reg"
mkfifo "$app/registry.reg"
launch_program
wait_for 60 a_box_is_up || fail "a FIFO as the registry export: no box came up"
[ -n "$(visible '^Cargafot$')" ] || fail "a FIFO as the registry export: the box is not the program's"
close_box
wait_for 60 main_window_is_up || fail "a FIFO as the registry export: the window did not come up"
keys Escape
expect_end 10 "Esc after a FIFO as the registry export"
