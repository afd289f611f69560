# One library per source folder. A folder's headers are reachable as
# "folder/header.h" only through an include root made for that folder alone
# (build/include/<folder>/<folder> -> source folder), so a library can include
# exactly the folders it links: the engine cannot see game code, the board's
# rules cannot see the screens, and so on.
function(vandelorp_include_root name)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  if(NOT EXISTS ${root}/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${name} ${root}/${name} SYMBOLIC)
  endif()
  set(VANDELORP_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# vandelorp_module(<folder> [PUBLIC_DEPS targets...] [PRIVATE_DEPS targets...])
function(vandelorp_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # a folder's program entry is not library code
  # A `name_web.cpp` is the browser's form of `name.cpp`: the web edition
  # builds it in place of the desktop file, the desktop never builds it.
  if(EMSCRIPTEN)
    foreach(source ${sources})
      if(source MATCHES "_web\\.cpp$")
        string(REGEX REPLACE "_web\\.cpp$" ".cpp" desktop_source ${source})
        list(REMOVE_ITEM sources ${desktop_source})
      endif()
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "_web\\.cpp$")
  endif()
  vandelorp_include_root(${name})
  if(sources)
    add_library(vandelorp_${name} STATIC ${sources})
    target_include_directories(vandelorp_${name} PUBLIC ${VANDELORP_INCLUDE_ROOT})
    target_link_libraries(vandelorp_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(vandelorp_${name} INTERFACE)
    target_include_directories(vandelorp_${name} INTERFACE ${VANDELORP_INCLUDE_ROOT})
    target_link_libraries(vandelorp_${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
  add_library(vandelorp::${name} ALIAS vandelorp_${name})
endfunction()
