# One key press runs its handler once: a box that the handler shows takes the focus out of the window,
# and closing it must not run the handler a second time.
make_company --articles 4 --pictured-every 1

start_program
# Enter in the company field leaves it: the connection step, refused for a company that is not there.
connect SYSDBA demo 02
expect_one_box "Enter leaving the company field for a missing company"
# Back to the company field (Enter moved the focus on to the file type), another code, Enter again.
keys shift+Tab ctrl+a
type_text 01
keys Return

keys F8
expect_one_box "F8 with every article pictured"
keys Tab
type_text "$CASE_DIR/no-such-folder"
keys F2
expect_one_box "F2 on a missing folder"
# The same keys once more, now that a box has left the window once.
keys F8
expect_one_box "F8 again"
keys F2
expect_one_box "F2 again"

keys Escape
expect_end 10 "Esc"
