# Sourced by test.sh, demo.sh and the bench scripts: configures a build tree the same way
# everywhere.
#   hc05_configure DIR CMAKE-OPTIONS...   cmake -S <root> -B DIR with the options, using Ninja
#                                         where it is installed and ccache where it is installed
# A tree made earlier with another generator is made afresh (CMake cannot switch generators).
hc05_root=${hc05_root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
hc05_configure() {
  local dir=$1
  shift
  local gen=()
  if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  local want=${gen[1]:-Unix Makefiles}
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$want" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  local launch=()
  if command -v ccache >/dev/null 2>&1; then
    launch=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$hc05_root" -B "$dir" "${gen[@]}" "${launch[@]}" "$@"
}
