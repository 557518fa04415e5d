# The rooms of the debugger's sources and what each may include. A room reaches the rooms
# below it and never one above: the portable base and core at the bottom, the helpers that the
# windowed rooms share (shared/) under the views, the code views under the data views, both
# under the extension interface, and the shell (gui/), which makes them all, on top. Each
# room's portable part (model/) stands beside it and reaches no windowed room.
#
# Run as a script by the build (kiv/CMakeLists.txt):
#   cmake -DKIV=<the kiv folder> -DSTAMP=<file touched when all is well> -P rooms.cmake
# It reads every #include "kiv/..." of the headers and sources under kiv/ and fails, naming
# each, on one that reaches a room its file's row does not name.
#
# One row a room: the room (a folder of kiv/; a file belongs to the deepest room that holds
# it), then the rooms its files may include besides its own.
set(rows
  "base"
  "core             base"
  "res"
  "shared           base res"
  "gui/model        base shared res"
  "views/model      base core shared res"
  "dataviews/model  base core"
  "ext/model        base core"
  "views            base core shared res views/model"
  "dataviews        base core shared res views views/model dataviews/model"
  "ext              base core shared res views views/model dataviews dataviews/model ext/model"
  "gui              base core shared res views views/model dataviews dataviews/model ext ext/model gui/model"
)

if(NOT KIV OR NOT STAMP)
  message(FATAL_ERROR "rooms.cmake: run with -DKIV=<kiv folder> -DSTAMP=<file>")
endif()

set(rooms)
foreach(row IN LISTS rows)
  string(REGEX REPLACE " +" ";" words "${row}")
  list(GET words 0 room)
  list(APPEND rooms ${room})
  set(reach_${room} ${words})
endforeach()

# The room of a path under kiv/: the deepest room whose folder holds it, or none.
function(roomof path out)
  set(found "")
  foreach(room IN LISTS rooms)
    string(LENGTH "${room}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    string(LENGTH "${found}" foundlength)
    if(head STREQUAL "${room}/" AND length GREATER foundlength)
      set(found ${room})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${KIV} ${KIV}/*.h ${KIV}/*.cpp)
set(faults)
foreach(source IN LISTS sources)
  roomof(${source} from)
  if(NOT from)
    list(APPEND faults "${source} lies in no room")
    continue()
  endif()
  file(STRINGS ${KIV}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"kiv/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"kiv/([^\"]*)\".*$" "\\1" target "${line}")
    roomof(${target} to)
    list(FIND reach_${from} "${to}" at)
    if(NOT to OR at LESS 0)
      list(APPEND faults "${source} includes kiv/${target}: ${from}/ does not reach ${to}/")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "kiv's rooms: an include reaches a room above its own:\n  ${text}")
endif()
file(TOUCH ${STAMP})
