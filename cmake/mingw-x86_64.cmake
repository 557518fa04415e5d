# Cross-build for 64-bit Windows with Debian's mingw-w64. It is not the package that ships:
# it runs the Windows tests under 64-bit Wine on machines that cannot execute 32-bit programs,
# and keeps the code correct at both pointer widths.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# /usr/bin/wine picks the 32-bit loader whenever it is installed, so the 64-bit loader is named.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
