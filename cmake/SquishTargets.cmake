# Shared compile settings for every target of the project.
add_library(squish_options INTERFACE)
# -Wshadow=local (GCC's; clang and emscripten don't know it): an inner variable that hides an outer one of
# the same function is a fault. The wider -Wshadow would flag every constructor whose parameters are named
# after the members they set.
target_compile_options(squish_options INTERFACE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<BOOL:${SQUISH_WERROR}>:-Werror>)

# The hardening Debian builds its packages with: a checked libc where the size is known, stack protectors and
# read-only relocations bound at start. Not under the sanitizers, whose own checks these would get in the
# way of, and not in the web build, where there is no libc of that kind nor an ELF loader. -O0 has no
# _FORTIFY_SOURCE.
if(NOT SQUISH_SANITIZE AND NOT EMSCRIPTEN)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fcf-protection SQUISH_HAS_CF_PROTECTION)
  target_compile_options(squish_options INTERFACE -fstack-protector-strong -fstack-clash-protection
    $<$<BOOL:${SQUISH_HAS_CF_PROTECTION}>:-fcf-protection> $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  target_link_options(squish_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

if(SQUISH_SANITIZE)
  target_compile_options(squish_options INTERFACE -fsanitize=${SQUISH_SANITIZE} -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  target_link_options(squish_options INTERFACE -fsanitize=${SQUISH_SANITIZE})
endif()
# Coverage feedback for libFuzzer in every object; only the harnesses link the fuzzer's main.
if(SQUISH_BUILD_FUZZERS)
  target_compile_options(squish_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Collects the sources under a folder, so adding a file never means editing a list.
function(squish_glob_sources out_var)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Gives a layer's target, and what links it, an include root of its own: a folder in the build tree with links
# to just the source folders given (paths from the source root), so that an #include against the direction of
# the layers names a file that does not exist and the build stops there.
function(squish_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
