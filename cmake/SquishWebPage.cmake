# The page: squish.js and squish.wasm, the assets packed into squish.data (the program reads them from /assets,
# where it looks by default), and web/index.html with the program's icons beside them, in the web build's app
# folder. What the page adds in JavaScript comes from web/ by name, one file a concern: web/*.pre.js run before
# the program starts (--pre-js), web/*.lib.js give it functions to import (--js-library).

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
# The program's icon is for desktop windows and the installed package; the program never reads it in a page,
# where the browser takes it from beside index.html (below).
set(page_excluded_assets ${PROJECT_SOURCE_DIR}/assets/AppIcon)
list(FILTER asset_files EXCLUDE REGEX "/assets/AppIcon/")
file(GLOB web_pre_js CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.pre.js)
file(GLOB web_libraries CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.lib.js)

# Size counts more than speed for a download: the slime's hot paths are vectorized either way.
target_link_options(squish PRIVATE -Oz -sENVIRONMENT=web
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file ${page_excluded_assets}"
  # The glyph atlas the native font baker made (scripts/bake-glyphs.sh), where the web backend reads it. (SHELL:
  # keeps each option with its value: CMake would otherwise fold the repeated --preload-file into one.)
  "SHELL:--preload-file ${SQUISH_GLYPH_ATLAS_DIR}@/glyph-atlas"
  # The page runs on after main returns: the browser calls each frame.
  -sEXIT_RUNTIME=0
  # The data dir on the browser's IndexedDB (web/storage.pre.js).
  -lidbfs.js)
# SHELL: keeps each flag with its file; CMake would otherwise drop the repeated flag and pass the files bare.
foreach(script ${web_pre_js})
  target_link_options(squish PRIVATE "SHELL:--pre-js ${script}")
endforeach()
foreach(library ${web_libraries})
  target_link_options(squish PRIVATE "SHELL:--js-library ${library}")
endforeach()
set_property(TARGET squish APPEND PROPERTY LINK_DEPENDS ${asset_files} ${web_pre_js} ${web_libraries}
  ${SQUISH_GLYPH_ATLAS_DIR}/GlyphAtlas.json ${SQUISH_GLYPH_ATLAS_DIR}/GlyphAtlas.png)

# The page and the program's icon in the two sizes a browser asks for: a tab's and a phone's home screen's.
set(page_icons ${PROJECT_SOURCE_DIR}/assets/AppIcon/squish-32.png ${PROJECT_SOURCE_DIR}/assets/AppIcon/squish-256.png)
add_custom_command(OUTPUT index.html squish-32.png squish-256.png
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${page_icons} ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html ${page_icons})
add_custom_target(squish_page ALL DEPENDS index.html squish-32.png squish-256.png)
add_dependencies(squish squish_page)
