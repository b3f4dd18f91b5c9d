# Programs that write files (tests, benchmarks) link an object that points HOME, every XDG folder
# and TMPDIR into a fresh temporary folder before anything else runs (tests/support/isolation).
add_library(purrview_isolation OBJECT ${PROJECT_SOURCE_DIR}/tests/support/isolation/HomeIsolation.cpp)
add_library(purrview_headless OBJECT ${PROJECT_SOURCE_DIR}/tests/support/isolation/Headless.cpp)

#   purrview_isolate(bench_status_latency)
function(purrview_isolate target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:purrview_isolation>)
endfunction()
