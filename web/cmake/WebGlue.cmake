# Loaded into the game's CMake project (CMAKE_PROJECT_INCLUDE) for the web build: points the
# find_package calls at the libraries web/build-deps.sh built for wasm, fills the gaps of
# emscripten 3.1.6's C++ library, and sets how the page's files are linked.
set(CLASSACT_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}/..")
set(CLASSACT_WEB_PREFIX "${CLASSACT_WEB_DIR}/deps/prefix")
list(PREPEND CMAKE_FIND_ROOT_PATH "${CLASSACT_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${CLASSACT_WEB_PREFIX}" "${CMAKE_CURRENT_LIST_DIR}")
set(SQLite3_INCLUDE_DIR "${CLASSACT_WEB_PREFIX}/include" CACHE PATH "")
set(SQLite3_LIBRARY "${CLASSACT_WEB_PREFIX}/lib/libsqlite3.a" CACHE FILEPATH "")
set(nlohmann_json_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE PATH "")
set(glm_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE PATH "")
set(pugixml_DIR "${CLASSACT_WEB_PREFIX}/lib/cmake/pugixml" CACHE PATH "")

# <coroutine>, the floating-point from_chars/to_chars and epoxy's GL header, then the staged headers.
include_directories(BEFORE SYSTEM "${CLASSACT_WEB_DIR}/compat" "${CLASSACT_WEB_PREFIX}/include")
add_compile_options("SHELL:-include ${CLASSACT_WEB_DIR}/compat/charconv_fallback.h" -fexceptions
                    -Wno-deprecated-experimental-coroutine -flto)

# SDL2 and SDL2_ttf by file: a -lSDL2 would fetch emscripten's own port.
add_library(ClassActWebSDL2 INTERFACE)
add_library(ClassActWeb::SDL2 ALIAS ClassActWebSDL2)
target_include_directories(ClassActWebSDL2 SYSTEM INTERFACE "${CLASSACT_WEB_PREFIX}/include/SDL2")
target_link_libraries(ClassActWebSDL2 INTERFACE
  "${CLASSACT_WEB_PREFIX}/lib/libSDL2_ttf.a"
  "${CLASSACT_WEB_PREFIX}/lib/libfreetype.a" "${CLASSACT_WEB_PREFIX}/lib/libSDL2.a")

set(CMAKE_EXECUTABLE_SUFFIX ".js")
set(CLASSACT_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
string(JOIN " " CLASSACT_WEB_LINK
  -fexceptions -flto -Oz -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sFETCH=1 -lidbfs.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=\\$autoResumeAudioContext,\\$dynCall -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=ccall -sENVIRONMENT=web -sMINIFY_HTML=0
  "--pre-js ${CLASSACT_WEB_DIR}/pre.js"
  "--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets")
foreach(font ${CLASSACT_WEB_FONTS})
  string(APPEND CLASSACT_WEB_LINK " --preload-file ${font}@${font}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${CLASSACT_WEB_LINK}")

# The page runs on one thread: the pthread functions are there (they fail at run time),
# so code that never starts a thread in the page links without -pthread.
set(CMAKE_HAVE_LIBC_PTHREAD 1 CACHE INTERNAL "")
