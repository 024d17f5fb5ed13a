# The WebAssembly build: the same engine, game and scene as the native one,
# linked into a page (vantorel.html, .js, .wasm, .data) by emscripten.
# Exceptions stay on: the preferences' JSON reading and the game rely on them.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_link_options(-fexceptions)
# SDL_ttf built static names its target apart, and gives only its SDL2/
# folder to include from; the engine links the usual name and includes
# <SDL2/SDL_ttf.h>.
find_package(SDL2_ttf REQUIRED)
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
  cmake_path(GET SDL2_ttf_DIR PARENT_PATH ttf_lib)
  cmake_path(GET ttf_lib PARENT_PATH ttf_lib)
  cmake_path(GET ttf_lib PARENT_PATH ttf_prefix)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static
    INTERFACE_INCLUDE_DIRECTORIES ${ttf_prefix}/include)
endif()
set(VANTOREL_FONT_DIR /usr/share/fonts/truetype/dejavu)

function(vantorel_web_page)
  add_executable(vantorel_web app/web/main.cpp)
  target_link_libraries(vantorel_web PRIVATE vantorel_app)
  # The app's window runner includes SDL: the web one reaches it through the engine's back end.
  target_link_libraries(vantorel_app PUBLIC SDL2::SDL2)
  set_target_properties(vantorel_web PROPERTIES OUTPUT_NAME vantorel SUFFIX .html)
  set(page ${CMAKE_SOURCE_DIR}/web)
  # The renderer looks for its fonts where Debian keeps them: the page
  # carries the two it prefers at the same paths.
  set(files)
  foreach(font DejaVuSans-Bold.ttf DejaVuSans.ttf)
    list(APPEND files "SHELL:--preload-file ${VANTOREL_FONT_DIR}/${font}@${VANTOREL_FONT_DIR}/${font}")
  endforeach()
  # The compiled catalogues, where an installed game keeps them (web/compat/libintl.h reads them).
  list(APPEND files "SHELL:--preload-file ${VANTOREL_BUILD_LOCALEDIR}@${CMAKE_INSTALL_FULL_LOCALEDIR}")
  target_link_options(vantorel_web PRIVATE
    --shell-file ${page}/shell.html --pre-js ${page}/pre.js -sMINIFY_HTML=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js -lGL
    -sEXPORTED_FUNCTIONS=_main -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    # SDL's audio and timers call these library functions.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/sdl_library_funcs.json
    ${files})
  set_property(TARGET vantorel_web APPEND PROPERTY LINK_DEPENDS ${page}/shell.html ${page}/pre.js)
  add_dependencies(vantorel_web vantorel_catalogues)
  file(GLOB catalogues CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
  set_property(TARGET vantorel_web APPEND PROPERTY LINK_DEPENDS ${catalogues})
endfunction()
