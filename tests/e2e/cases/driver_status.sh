# The driver itself: a program that ends with a failing status is reported with that status, never
# as one still running or one whose window did not come up.
make_company --articles 1 --pictured-every 0

start_program
kill -KILL "$PROGRAM"
if said=$( (expect_end 10 "killed") 2>&1); then
  fail "a killed program passed expect_end"
fi
[[ "$said" == *"killed: exit status 137"* ]] || fail "expect_end on a killed program said: $said"

# A program that ends before its window: the start fails at once, with the status.
start_ms=$(now_ms)
if said=$( (CARGAFOT=false start_program) 2>&1); then
  fail "a program that never showed its window passed start_program"
fi
[[ "$said" == *"ended before its window came up (the program had ended with status 1)"* ]] ||
  fail "start_program on a failing program said: $said"
(($(now_ms) - start_ms < 30000)) || fail "start_program waited for the window of an ended program"
PROGRAM=""
