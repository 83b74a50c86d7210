# Drives the real program on the display of the case, as an operator would: the window and its
# boxes found by caption (visible ones only: Qt keeps an invisible window named after the program),
# keys typed into the window that has the focus. Sourced by the cases.

MAIN_CAPTION='Importar imagenes documentos'
# The program's boxes: the application's title, or "Error" for the missing folder.
BOX_CAPTIONS='^(Cargafot|Error)$'
# After a box closes, the time in which a second one of the same key press would come up.
QUIET_SECONDS=2

# A program that ended on its own says so with its status, whatever the case was waiting for.
fail() {
  local ended=""
  if [ -n "${PROGRAM:-}" ] && program_ended && [[ "$*" != *"exit status"* ]]; then
    ended=" (the program had ended with status $(cat "$CASE_DIR/status"))"
  fi
  echo "FAIL: $*$ended" >&2
  exit 1
}

now_ms() {
  local t=${EPOCHREALTIME/[.,]/}
  echo $((t / 1000))
}

# Polls a command until it succeeds, for at most the given seconds.
wait_for() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.1
  done
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
boxes() { visible "$BOX_CAPTIONS"; }
box_count() { boxes | grep -c . || true; }
a_box_is_up() { [ "$(box_count)" -gt 0 ]; }
no_box_is_up() { [ "$(box_count)" -eq 0 ]; }
main_window_is_up() {
  MAIN=$(visible "^$MAIN_CAPTION\$" | head -n 1)
  [ -n "$MAIN" ]
}

# Starts the program with the environment of the case and waits for its window. Its exit status
# lands in a file: an ended child of this shell would still answer kill -0 until waited for. The
# subshell runs under set -e, so a failing status is caught rather than ending it before the write.
start_program() {
  launch_program
  wait_for 60 window_or_end || fail "the window did not come up"
  program_ended && fail "the program ended before its window came up"
  return 0
}
# The same without waiting for the window (a box of the start-up comes first).
launch_program() {
  rm -f "$CASE_DIR/pid" "$CASE_DIR/status" "$CASE_DIR/status.new"
  PROGRAM=""
  ( "$CARGAFOT" >>"$CASE_DIR/program.log" 2>&1 &
    echo $! >"$CASE_DIR/pid"
    status=0
    wait $! || status=$?
    echo "$status" >"$CASE_DIR/status.new"
    mv "$CASE_DIR/status.new" "$CASE_DIR/status" ) &
  wait_for 10 test -s "$CASE_DIR/pid" || fail "the program did not start"
  PROGRAM=$(cat "$CASE_DIR/pid")
}
program_ended() { [ -s "$CASE_DIR/status" ]; }
window_or_end() { main_window_is_up || program_ended; }

# A modal box takes the focus out of the window, and nothing gives it back without a window manager.
focus_main() { xdotool windowfocus --sync "$MAIN"; }
keys() {
  focus_main
  xdotool key --delay 30 "$@"
}
type_text() {
  focus_main
  xdotool type --delay 20 "$1"
}

# The window's close box. No window manager runs here to draw one, so the message a manager sends
# when it is clicked (WM_DELETE_WINDOW) goes straight to the window: a request, which the program
# answers as it would the click.
press_close_box() { python3 "$E2E/close_request.py" "$1"; }

# Fills user, password and company from the server box, where the focus starts, and leaves the
# company field with Enter: the connection step.
connect() {
  keys Tab
  type_text "$1"
  keys Tab
  type_text "$2"
  keys Tab
  type_text "$3"
  keys Return
}

# From the file-type box: types the file type, then the folder.
fill_parameters() {
  type_text "$1"
  keys Tab
  type_text "$2"
}

# Starts the program on company 01 as SYSDBA and waits until it is connected for sure: F2 then
# answers an empty folder field with its box, which is left up.
start_connected() {
  start_program
  connect SYSDBA demo 01
  keys F2
  wait_for 60 a_box_is_up || fail "F2 brought no box"
}

# Closes the one box that is up with Enter.
close_box() {
  local box
  box=$(boxes | head -n 1)
  [ -n "$box" ] || fail "no box to close"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_for 10 box_is_gone "$box" || fail "the box did not close"
}
box_is_gone() { ! boxes | grep -qx "$1"; }

# What a key press must give: exactly one box, closed with Enter, and no second one after it.
expect_one_box() {
  wait_for 60 a_box_is_up || fail "$1: no box came up"
  [ "$(box_count)" -eq 1 ] || fail "$1: $(box_count) boxes at once"
  close_box
  sleep "$QUIET_SECONDS"
  no_box_is_up || fail "$1: a second box came up after the first was closed"
}

expect_no_box() {
  sleep "$QUIET_SECONDS"
  no_box_is_up || fail "$1: a box came up"
}

# Waits for the program to end; fails unless it did within the seconds given, with the status
# given (0 when none is).
expect_end() {
  local seconds=$1 what=$2 expected=${3:-0} status
  wait_for "$seconds" program_ended || fail "$what: still running after $seconds s"
  status=$(cat "$CASE_DIR/status")
  [ "$status" -eq "$expected" ] || fail "$what: exit status $status"
}

# What was on the screen, for a case that failed.
screenshot() { import -window root "$CASE_DIR/$1.png" 2>/dev/null || true; }

# A case that ends early leaves no program behind: it is asked to close, then killed.
stop_program() {
  if [ -z "${PROGRAM:-}" ] || program_ended; then
    return 0
  fi
  kill -TERM "$PROGRAM" 2>/dev/null || true
  wait_for 5 program_ended || kill -KILL "$PROGRAM" 2>/dev/null || true
}
on_case_exit() {
  local status=$?
  [ "$status" -eq 0 ] || screenshot failure
  stop_program
}
trap on_case_exit EXIT
