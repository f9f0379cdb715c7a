# The compiler cache and the linker every build of the tree uses, when the machine has them (scripts/setup.sh
# installs both). Included before any target exists: the launcher and the link option are read at a target's
# creation.

# Compiles go through ccache, so a clean clone (CI's) takes back what an earlier build of the same sources on
# this machine compiled, whatever folder either was cloned into: paths under the source tree are rewritten
# relative to the build folder and the working folder stays out of the hash. The cache is one folder outside
# every clone, bounded in size, shared by all presets (their flags keep their objects apart).
option(SQUISH_COMPILER_CACHE "Compile through ccache when it is installed" ON)
find_program(SQUISH_CCACHE ccache)
if(SQUISH_COMPILER_CACHE AND SQUISH_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  if(DEFINED ENV{SQUISH_CCACHE_DIR})
    set(cache_dir $ENV{SQUISH_CCACHE_DIR})
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(cache_dir $ENV{XDG_CACHE_HOME}/squish/ccache)
  else()
    set(cache_dir $ENV{HOME}/.cache/squish/ccache)
  endif()
  set(SQUISH_CCACHE_DIR ${cache_dir} CACHE PATH "The compiler cache's folder, outside the tree")
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_DIR=${SQUISH_CCACHE_DIR} CCACHE_MAXSIZE=8G
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${SQUISH_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
endif()

# mold links the test programs of a sanitizer build in a fraction of ld's time. The web build links with
# emscripten's own linker.
if(NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=mold SQUISH_HAVE_MOLD)
  if(SQUISH_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
