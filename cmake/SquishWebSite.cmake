# Run as a script (cmake -P) once the page is built: writes its service worker, versioned by a digest of the
# page's files, and a brotli and a gzip sibling of each file that compresses, which the server sends to a
# browser that takes them.
#   -DPAGE_DIR=folder -DWORKER_TEMPLATE=web/service-worker.js.in -DPAGE_FILES=a;b;c -DCOMPRESSED=a;b
#   -DBROTLI=/usr/bin/brotli -DGZIP=/usr/bin/gzip

set(digests "")
set(quoted "'./'")
foreach(file ${PAGE_FILES})
  file(SHA256 ${PAGE_DIR}/${file} digest)
  string(APPEND digests "${digest}")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 SQUISH_PAGE_VERSION)
set(SQUISH_PAGE_FILES "${quoted}")
configure_file(${WORKER_TEMPLATE} ${PAGE_DIR}/service-worker.js @ONLY)

foreach(file ${COMPRESSED} service-worker.js)
  execute_process(COMMAND ${BROTLI} --force --best --output=${PAGE_DIR}/${file}.br ${PAGE_DIR}/${file}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli could not compress ${file}")
  endif()
  # -n: no name or time in the header, so the same file compresses to the same bytes.
  execute_process(COMMAND ${GZIP} --best --no-name --keep --force ${PAGE_DIR}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
