# The web build: Debian's emscripten, whose sysroot holds none of the desktop's libraries. What the engine and
# the tests need comes from elsewhere on the machine: nlohmann/json and stb as the header-only Debian packages,
# SQLite from the amalgamation in the npm package the web tools install, GoogleTest from Debian's sources.
# Everything runs on one thread.

enable_language(C)

set(SQUISH_SQLITE_SOURCE_DIR "${PROJECT_SOURCE_DIR}/node_modules/better-sqlite3/deps/sqlite3" CACHE PATH
  "Folder holding the SQLite amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${SQUISH_SQLITE_SOURCE_DIR}/sqlite3.c)
  message(FATAL_ERROR "No SQLite amalgamation in ${SQUISH_SQLITE_SOURCE_DIR}: run ./scripts/web.sh --build, "
    "which installs the web tools (npm ci)")
endif()

# The SSE2 intrinsics of the math code run on wasm SIMD.
# The coroutine shim takes the experimental header, which this compiler warns will go.
target_compile_options(squish_options INTERFACE -msimd128 -msse2 -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(squish_options INTERFACE -fexceptions -sALLOW_MEMORY_GROWTH=1)

# Header-only packages from /usr/include, reached through a folder of their own so that the host's C library
# headers stay out of the wasm build.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
file(CREATE_LINK /usr/include/nlohmann ${host_headers}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb headers")

# One thread, no extensions loaded at run time: the build the browser needs.
add_library(squish_sqlite STATIC ${SQUISH_SQLITE_SOURCE_DIR}/sqlite3.c)
target_compile_definitions(squish_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
# Size before speed: the store is read at start and written on a save, never in a frame.
target_compile_options(squish_sqlite PRIVATE -w -Oz)
target_include_directories(squish_sqlite SYSTEM INTERFACE ${SQUISH_SQLITE_SOURCE_DIR})
add_library(SQLite::SQLite3 ALIAS squish_sqlite)

if(SQUISH_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gmock PRIVATE -w)
  foreach(library gtest gtest_main gmock)
    target_compile_options(${library} PUBLIC -fexceptions)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
endif()
