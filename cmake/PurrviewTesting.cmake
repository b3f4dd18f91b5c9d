# Every test runs offscreen, with HOME and the XDG folders pointed at a fresh temporary folder: test
# programs do that themselves (purrview_isolate), scripts run through tests/support/isolated.sh.
# The areas' QML plugins are static: a test program links one that a shared area it links holds
# too, so their meta-objects stand twice; AddressSanitizer's check of duplicate globals is off.
set(PURRVIEW_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=0:detect_odr_violation=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "PURRVIEW_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

#   purrview_register_test(TestStatusWriterScript python3 test_status_writer.py)
function(purrview_register_test name)
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/support/isolated.sh ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${PURRVIEW_TEST_ENVIRONMENT}")
endfunction()

#   purrview_add_test(TestStatusManager SOURCES TestStatusManager.cpp LIBS purrview_status)
function(purrview_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test purrview_test_support ${ARG_LIBS})
  purrview_isolate(${name})
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:purrview_headless>)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${PURRVIEW_TEST_ENVIRONMENT}")
endfunction()

# One test per Test*.cpp in the calling folder, each linked with LIBS.
function(purrview_add_area_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Test*.cpp)
  foreach(source IN LISTS tests)
    get_filename_component(name ${source} NAME_WE)
    purrview_add_test(${name} SOURCES ${source} LIBS ${ARG_LIBS})
  endforeach()
endfunction()
