# The browser build: emscripten's own toolchain, plus the libraries compiled for WebAssembly
# that scripts/web stages in QZ_WEB_DEPS (SQLite, nettle, and links to the header-only
# libraries). The host's /usr/include is never on the include path.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT QZ_WEB_DEPS)
  set(QZ_WEB_DEPS "$ENV{QZ_WEB_DEPS}")
endif()
if(NOT QZ_WEB_DEPS)
  message(FATAL_ERROR "QZ_WEB_DEPS must name the folder scripts/web builds the libraries into")
endif()
# try_compile projects read this file again; they get the folder through the environment.
set(ENV{QZ_WEB_DEPS} "${QZ_WEB_DEPS}")

list(APPEND CMAKE_FIND_ROOT_PATH "${QZ_WEB_DEPS}")
set(glm_DIR "${CMAKE_CURRENT_LIST_DIR}/cmake" CACHE PATH "" FORCE)
set(CLI11_DIR "${CMAKE_CURRENT_LIST_DIR}/cmake" CACHE PATH "" FORCE)
set(nlohmann_json_DIR "${CMAKE_CURRENT_LIST_DIR}/cmake" CACHE PATH "" FORCE)
set(SQLite3_INCLUDE_DIR "${QZ_WEB_DEPS}/include" CACHE PATH "" FORCE)
set(SQLite3_LIBRARY "${QZ_WEB_DEPS}/lib/libsqlite3.a" CACHE FILEPATH "" FORCE)

# Its clang 14 warns about the experimental coroutine header that its libc++ is the only one
# to ship (platform/runtime/CoroutineCompat.h), and about private fields GCC does not check.
# The routines hand over to one another by tail calls (symmetric transfer), which WebAssembly
# has as the tail-call feature (Chrome 112, Firefox 121, Safari 18.2).
set(CMAKE_C_FLAGS_INIT "-mtail-call")
set(CMAKE_CXX_FLAGS_INIT "-mtail-call -Wno-deprecated-experimental-coroutine -Wno-error=unused-private-field")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mtail-call")
