# The company field's exit when the window was inactive in between: another company typed, another
# program takes the focus, a click into the folder field brings the window back. No window manager
# runs here, so the click is what activates the window.
make_company --articles 3 --pictured-every 1 # 01: nothing missing, F8 answers with a box
"$MKCOMPANY" "$CASE_DIR/contavo" 02 --articles 3 --pictured-every 0 >/dev/null ||
  fail "mkcompany failed" # 02: every article missing, F8 shows the list

start_program
connect SYSDBA demo 01
keys F8
expect_one_box "F8 on company 01"
keys shift+Tab ctrl+a
type_text 02

display -title otro -geometry +0+0 -size 80x40 xc:white &
OTHER_PROGRAM=$!
other_is_up() {
  OTHER=$(visible '^otro$' | head -n 1)
  [ -n "$OTHER" ]
}
wait_for 30 other_is_up || fail "the other program did not come up"
xdotool windowfocus --sync "$OTHER"
# Long enough for the window to take its deactivation in, as after an operator's switch.
sleep 1
# Into the folder field: its group box lies 162 pixels down, the field 40 below that, from x 88.
xdotool mousemove --window "$MAIN" 200 212 click 1
main_has_focus() { [ "$(xdotool getwindowfocus)" = "$MAIN" ]; }
wait_for 10 main_has_focus || fail "the click did not bring the window back"
kill "$OTHER_PROGRAM"

keys F8
expect_no_box "F8 after leaving the company field for 02"
keys Escape
expect_end 10 "Esc"
