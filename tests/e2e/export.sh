# The missing-picture list's export as the operator reaches it: a click in the list, the popup
# menu, the save dialog. Sourced by the export cases after F8 has shown the list.

# The first cell of the list, in the window's coordinates (row 1 at 64, one row every 16 pixels).
LIST_X=63
LIST_FIRST_ROW_Y=64

# A left click on a row of the list (from 1): it takes the focus and drops a whole selection.
click_list_row() {
  xdotool mousemove --window "$MAIN" "$LIST_X" $((LIST_FIRST_ROW_Y + ($1 - 1) * 16)) click 1
  sleep 0.3
}

select_whole_list() {
  click_list_row 1
  keys ctrl+a
}

save_dialog_is_up() {
  SAVE=$(visible '^Save As$' | head -n 1)
  [ -n "$SAVE" ]
}

# "&Guardar selección" from the popup menu of the list's first row, then in the save dialog the
# name (a full path) and the entry of the form (1 text ... 5 XLS), confirmed with Enter.
save_selection() {
  local path=$1 entry=$2 down
  xdotool mousemove --window "$MAIN" "$LIST_X" "$LIST_FIRST_ROW_Y" click 3
  sleep 0.5
  xdotool key g
  wait_for 10 save_dialog_is_up || fail "the save dialog did not come up"
  xdotool windowfocus --sync "$SAVE"
  # The form's list, opened with a click, then its entry counted from the top.
  xdotool mousemove --window "$SAVE" 500 388 click 1
  sleep 0.5
  xdotool key Home
  for ((down = 1; down < entry; down++)); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
  # The name field has the focus from the start; its proposed name is replaced.
  xdotool mousemove --window "$SAVE" 400 358 click 1
  xdotool key ctrl+a
  xdotool type --delay 10 "$path"
  sleep 0.5
  # The name's completion list may be up over the dialog: a click on "Save" closes it first.
  local tries
  for ((tries = 0; tries < 4; tries++)); do
    save_dialog_is_up || break
    xdotool mousemove --window "$SAVE" 572 358 click 1 2>/dev/null || true
    sleep 0.7
  done
  wait_for 10 save_dialog_is_gone || fail "the save dialog did not close"
}
save_dialog_is_gone() { ! save_dialog_is_up; }

# The files of a folder, one name a line, hidden ones included.
files_in() { (cd "$1" && ls -A); }
