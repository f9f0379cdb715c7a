# The page: squish.js and squish.wasm, the assets packed into squish.data (the program reads them from /assets,
# where it looks by default), and web/index.html with its manifest, service worker and the program's icons beside
# them, each file that compresses with a brotli and a gzip sibling, in the web build's app folder. What the page
# adds in JavaScript comes from web/ by name, one file a concern: web/*.pre.js run before the program starts
# (--pre-js), web/*.lib.js give it functions to import (--js-library).

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
# The program's icon is for desktop windows and the installed package; the program never reads it in a page,
# where the browser takes it from beside index.html (below). Nor does it read the folder's README.
set(page_excluded_assets ${PROJECT_SOURCE_DIR}/assets/AppIcon)
list(FILTER asset_files EXCLUDE REGEX "/assets/AppIcon/")
foreach(readme IN LISTS asset_files)
  if(readme MATCHES "/README[^/]*$")
    list(APPEND page_excluded_assets ${readme})
  endif()
endforeach()
list(FILTER asset_files EXCLUDE REGEX "/README[^/]*$")

# An asset that is byte for byte one before it is left out of squish.data and linked to that one when the page
# starts (web/asset-links.pre.js.in): two slimes may share a texture without the page downloading it twice.
set(asset_repeats "")
foreach(asset IN LISTS asset_files)
  file(SHA256 ${asset} digest)
  if(DEFINED first_with_${digest})
    list(APPEND page_excluded_assets ${asset})
    file(RELATIVE_PATH repeat ${PROJECT_SOURCE_DIR} ${asset})
    file(RELATIVE_PATH original ${PROJECT_SOURCE_DIR} ${first_with_${digest}})
    string(APPEND asset_repeats "{ path: '/${repeat}', of: '/${original}' }, ")
  else()
    set(first_with_${digest} ${asset})
  endif()
endforeach()
set(SQUISH_ASSET_REPEATS "${asset_repeats}")
configure_file(${PROJECT_SOURCE_DIR}/web/asset-links.pre.js.in ${CMAKE_CURRENT_BINARY_DIR}/asset-links.pre.js @ONLY)

file(GLOB web_pre_js CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.pre.js)
list(APPEND web_pre_js ${CMAKE_CURRENT_BINARY_DIR}/asset-links.pre.js)
file(GLOB web_libraries CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.lib.js)

# Size counts more than speed for a download: the slime's hot paths are vectorized either way.
target_link_options(squish PRIVATE -Oz -sENVIRONMENT=web
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  # The glyph atlas the native font baker made (scripts/bake-glyphs.sh), where the web backend reads it. (SHELL:
  # keeps each option with its value: CMake would otherwise fold the repeated --preload-file into one.)
  "SHELL:--preload-file ${SQUISH_GLYPH_ATLAS_DIR}@/glyph-atlas"
  # The page runs on after main returns: the browser calls each frame.
  -sEXIT_RUNTIME=0
  # The data dir on the browser's IndexedDB (web/storage.pre.js).
  -lidbfs.js)
# SHELL: keeps each flag with its file; CMake would otherwise drop the repeated flag and pass the files bare.
foreach(excluded ${page_excluded_assets})
  target_link_options(squish PRIVATE "SHELL:--exclude-file ${excluded}")
endforeach()
foreach(script ${web_pre_js})
  target_link_options(squish PRIVATE "SHELL:--pre-js ${script}")
endforeach()
foreach(library ${web_libraries})
  target_link_options(squish PRIVATE "SHELL:--js-library ${library}")
endforeach()
set_property(TARGET squish APPEND PROPERTY LINK_DEPENDS ${asset_files} ${web_pre_js} ${web_libraries}
  ${SQUISH_GLYPH_ATLAS_DIR}/GlyphAtlas.json ${SQUISH_GLYPH_ATLAS_DIR}/GlyphAtlas.png)

# The page, its manifest and the program's icon in the sizes a browser asks for: a tab's, and an installed web
# app's (192 and 512, and the maskable one a phone cuts to its own shape).
set(page_sources ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest)
set(page_icons squish-32.png squish-192.png squish-512.png squish-maskable-512.png)
list(TRANSFORM page_icons PREPEND ${PROJECT_SOURCE_DIR}/assets/AppIcon/ OUTPUT_VARIABLE page_icon_sources)
add_custom_command(OUTPUT index.html manifest.webmanifest ${page_icons}
  COMMAND ${CMAKE_COMMAND} -E copy ${page_sources} ${page_icon_sources} ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS ${page_sources} ${page_icon_sources})
add_custom_target(squish_page ALL DEPENDS index.html manifest.webmanifest ${page_icons})
add_dependencies(squish squish_page)

# The service worker and the compressed siblings, made again whenever the program or the page changes.
find_program(SQUISH_BROTLI brotli REQUIRED)
find_program(SQUISH_GZIP gzip REQUIRED)
set(site_files index.html manifest.webmanifest ${page_icons} squish.js squish.wasm squish.data)
# PNGs are compressed already.
set(site_compressed index.html manifest.webmanifest squish.js squish.wasm squish.data)
set(site_outputs service-worker.js)
foreach(file ${site_compressed} service-worker.js)
  list(APPEND site_outputs ${file}.br ${file}.gz)
endforeach()
add_custom_command(OUTPUT ${site_outputs}
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_CURRENT_BINARY_DIR}
    -DWORKER_TEMPLATE=${PROJECT_SOURCE_DIR}/web/service-worker.js.in "-DPAGE_FILES=${site_files}"
    "-DCOMPRESSED=${site_compressed}" -DBROTLI=${SQUISH_BROTLI} -DGZIP=${SQUISH_GZIP}
    -P ${PROJECT_SOURCE_DIR}/cmake/SquishWebSite.cmake
  # The program's target stands for squish.js and the squish.wasm and squish.data its link writes with it.
  DEPENDS squish squish_page index.html manifest.webmanifest ${page_icons} ${PROJECT_SOURCE_DIR}/web/service-worker.js.in
    ${PROJECT_SOURCE_DIR}/cmake/SquishWebSite.cmake
  VERBATIM)
add_custom_target(squish_site ALL DEPENDS ${site_outputs})
