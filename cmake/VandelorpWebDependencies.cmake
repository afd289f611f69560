# The web edition's libraries: built for WebAssembly from Debian's source
# packages by tools/web/build-libs.sh into VANDELORP_WEB_PREFIX. They are given
# the names the desktop build finds through pkg-config, so the folders'
# CMakeLists.txt are the same for both. What a browser cannot have is left
# out: libcurl (web requests go through the browser's fetch) and libcrypto
# (core hashes with its own SHA-256).
if(NOT VANDELORP_WEB_PREFIX)
  message(FATAL_ERROR "set VANDELORP_WEB_PREFIX to the prefix tools/web/build-libs.sh printed")
endif()
set(web_lib ${VANDELORP_WEB_PREFIX}/lib)
# emscripten's libc++ has C++20 coroutines only under <experimental/coroutine>.
# clang 14 then finds them there and says that support ends with LLVM 15
# (by then emscripten's libc++ has <coroutine>).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
set(web_include ${VANDELORP_WEB_PREFIX}/include)

# web_library(<target> <include dirs> <static libraries, first the one that needs the others>)
function(web_library target includes)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(name ${ARGN})
    if(NOT EXISTS ${web_lib}/lib${name}.a)
      message(FATAL_ERROR "${web_lib}/lib${name}.a is missing: rebuild the web libraries")
    endif()
    list(APPEND paths ${web_lib}/lib${name}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()

web_library(PkgConfig::SDL2 "${web_include}/SDL2;${web_include}" SDL2)
web_library(PkgConfig::HARFBUZZ "${web_include}/harfbuzz" harfbuzz)
web_library(PkgConfig::SDL2_TTF "${web_include}/SDL2;${web_include}/freetype2" SDL2_ttf harfbuzz freetype z)
web_library(PkgConfig::WEBP "${web_include}" webp)
web_library(PkgConfig::SDL2_IMAGE "${web_include}/SDL2" SDL2_image png16 z webpdemux webp)
web_library(PkgConfig::SDL2_MIXER "${web_include}/SDL2" SDL2_mixer vorbisfile vorbis ogg)
web_library(PkgConfig::FRIBIDI "${web_include}/fribidi" fribidi)
web_library(PkgConfig::ICU_UC "${web_include}" icuuc icudata)
web_library(pugixml::pugixml "${web_include}" pugixml)
# Header-only, copied from its Debian package.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include})
# Nothing to link: the web edition does without them (see above).
add_library(OpenSSL::Crypto INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
