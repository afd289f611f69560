cmake_minimum_required(VERSION 3.25)
# The game's layers, lowest first: each source folder and the folders its
# sources may include (besides its own). This one table is what README.md's
# Layout and docs/architecture.md describe. The check below holds the code and
# the build to it:
# - every quoted include of a folder's sources names the folder itself or one
#   the table allows it;
# - each library's vandelorp_module() call in its CMakeLists.txt declares
#   exactly the folders of its table row (so the build's per-folder include
#   roots enforce the same rule);
# - the table and the include graph between folders have no cycle, nor have
#   the includes between headers.
# Tests (tests/) may include any folder: they drive every layer.
set(layers
  "core:"
  "engine:"
  "board:core engine"
  "content:core engine"
  "data:core engine content"
  "services:core engine content data"
  "device:core engine"
  "dialogs:core engine board content data services device"
  "rooms:core engine board content data services device dialogs"
  "game_screen:core engine board content data services device dialogs rooms"
  "menus:core engine content data services device dialogs game_screen"
  "app:core engine board content data services device dialogs rooms game_screen menus"
  "devtools:core engine board content data services device dialogs rooms game_screen menus app"
)
# Folders outside the game's libraries: the program's entry (app/main.cpp),
# the developer programs, the benchmarks, the fuzz targets and the web
# edition's program.
set(programs
  "app/main.cpp:core engine board content data services device dialogs rooms game_screen menus app devtools"
  "tools/board_tool:core engine board board_tool"
  "tools/cloud_dev:core cloud_dev"
  "bench:core engine board content data services device dialogs rooms game_screen menus app devtools"
  "fuzz:core engine content data"
  "web:core engine board content data services device dialogs rooms game_screen menus app devtools web"
)

set(failures "")
set(folders "")
# A row may only name folders above it in the table, so the table has no cycle.
foreach(row ${layers})
  string(REGEX REPLACE ":.*$" "" folder "${row}")
  string(REGEX REPLACE "^[^:]*:" "" deps "${row}")
  separate_arguments(deps UNIX_COMMAND "${deps}")
  foreach(dep ${deps})
    if(NOT dep IN_LIST folders)
      list(APPEND failures "layer table: ${folder} sits below ${dep}, which it may include")
    endif()
  endforeach()
  list(APPEND folders ${folder})
  set(allowed_${folder} ${folder} ${deps})
endforeach()
# Every source folder of the tree has a row.
file(GLOB top LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(entry ${top})
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND EXISTS ${SOURCE_DIR}/${entry}/CMakeLists.txt)
    file(GLOB sources ${SOURCE_DIR}/${entry}/*.h ${SOURCE_DIR}/${entry}/*.cpp)
    if(sources AND NOT entry IN_LIST folders AND NOT entry MATCHES "^(tests|tools|bench|fuzz|web)$")
      list(APPEND failures "${entry}/ has no row in the layer table")
    endif()
  endif()
endforeach()

# check_file(<file> <allowed folders> <where>): every quoted include of the file
# names an allowed folder; file_includes is set to the paths it includes.
function(check_file file allowed where)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(local_edges "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" path "${line}")
    string(REGEX REPLACE "^([^/]*)/.*$" "\\1" target "${path}")
    if(target STREQUAL path)
      list(APPEND failures "${file}: include without a folder: ${line}")
      continue()
    endif()
    if(NOT target IN_LIST allowed)
      list(APPEND failures "${file}: ${where} may not include ${target}/: ${line}")
    endif()
    list(APPEND local_edges "${path}")
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
  set(file_includes "${local_edges}" PARENT_SCOPE)
endfunction()

set(headers "")
foreach(folder ${folders})
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER files EXCLUDE REGEX "/app/main\\.cpp$")
  set(used "")
  foreach(f ${files})
    check_file(${f} "${allowed_${folder}}" "${folder}/")
    foreach(path ${file_includes})
      string(REGEX REPLACE "/.*$" "" target "${path}")
      if(NOT target STREQUAL folder)
        list(APPEND used ${target})
      endif()
    endforeach()
    if(f MATCHES "\\.h$")
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
      list(APPEND headers ${rel})
      set(includes_of_${rel} ${file_includes})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES used)
  set(used_${folder} ${used})

  # The library declares the folders of its row, no more and no fewer.
  file(READ ${SOURCE_DIR}/${folder}/CMakeLists.txt cmake_text)
  string(REGEX MATCH "vandelorp_module\\([^)]*\\)" call "${cmake_text}")
  string(REGEX MATCHALL "vandelorp::[a-z_]+" declared "${call}")
  list(TRANSFORM declared REPLACE "^vandelorp::" "")
  set(expected ${allowed_${folder}})
  list(REMOVE_ITEM expected ${folder})
  list(SORT declared)
  list(SORT expected)
  if(NOT declared STREQUAL expected)
    list(JOIN declared " " d)
    list(JOIN expected " " e)
    list(APPEND failures "${folder}/CMakeLists.txt declares [${d}], the layer table says [${e}]")
  endif()
endforeach()

foreach(row ${programs})
  string(REGEX REPLACE ":.*$" "" where "${row}")
  string(REGEX REPLACE "^[^:]*:" "" deps "${row}")
  separate_arguments(deps UNIX_COMMAND "${deps}")
  if(where MATCHES "\\.cpp$")
    set(files ${SOURCE_DIR}/${where})
  else()
    file(GLOB files ${SOURCE_DIR}/${where}/*.h ${SOURCE_DIR}/${where}/*.cpp)
  endif()
  foreach(f ${files})
    check_file(${f} "${deps}" "${where}")
  endforeach()
endforeach()

# The board's rules stay free of the engine so they can run alone.
foreach(f ${SOURCE_DIR}/board/board_helper.h ${SOURCE_DIR}/board/board_helper.cpp ${SOURCE_DIR}/board/board_tile.h)
  if(EXISTS ${f})
    file(STRINGS ${f} lines REGEX "#[ \t]*include[ \t]*[\"<](engine/|SDL)")
    foreach(line ${lines})
      list(APPEND failures "${f}: the board's rules may not include the engine: ${line}")
    endforeach()
  endif()
endforeach()

# No cycle among the folders as their includes join them: take away, again and
# again, every folder that includes no folder still left; whatever stays is
# on a cycle.
set(left ${folders})
set(progress TRUE)
while(left AND progress)
  set(progress FALSE)
  foreach(folder ${left})
    set(blocked FALSE)
    foreach(target ${used_${folder}})
      if(target IN_LIST left)
        set(blocked TRUE)
        break()
      endif()
    endforeach()
    if(NOT blocked)
      list(REMOVE_ITEM left ${folder})
      set(progress TRUE)
    endif()
  endforeach()
endwhile()
if(left)
  list(JOIN left " " l)
  list(APPEND failures "these folders include one another in a cycle (or include one that does): ${l}")
endif()

# No cycle among the headers either, by the same taking away.
set(left ${headers})
set(progress TRUE)
while(left AND progress)
  set(progress FALSE)
  set(still "")
  foreach(h ${left})
    set(blocked FALSE)
    foreach(target ${includes_of_${h}})
      if(DEFINED includes_of_${target} AND NOT target STREQUAL h)
        list(FIND left ${target} at)
        if(at GREATER -1)
          set(blocked TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(blocked)
      list(APPEND still ${h})
    else()
      set(progress TRUE)
    endif()
  endforeach()
  set(left ${still})
endwhile()
if(left)
  list(JOIN left " " l)
  list(APPEND failures "these headers include one another in a cycle (or include one that does): ${l}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "include directions hold")
