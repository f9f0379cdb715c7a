# Shared compile settings for every target of the project.
add_library(squish_options INTERFACE)
target_include_directories(squish_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(squish_options INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${SQUISH_WERROR}>:-Werror>)

if(SQUISH_SANITIZE)
  target_compile_options(squish_options INTERFACE -fsanitize=${SQUISH_SANITIZE} -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  target_link_options(squish_options INTERFACE -fsanitize=${SQUISH_SANITIZE})
endif()

# Collects the sources under a folder, so adding a file never means editing a list.
function(squish_glob_sources out_var)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()
