# Sourced by the GUI test scripts, with `prefix` set to the GUI tests' prefix: a test of pool
# HC05_GUI_POOL (set by the build) runs in that pool's prefix and on its screen, which the
# pools' setup test started. Without them (a script run by hand), the prefix stays as given and
# the test runs on $DISPLAY, or on a screen of its own.
if [ -n "${HC05_GUI_POOL:-}" ] && [ -s "$prefix.display$HC05_GUI_POOL" ]; then
  export DISPLAY
  DISPLAY=$(cat "$prefix.display$HC05_GUI_POOL")
  prefix=$prefix$HC05_GUI_POOL
fi
