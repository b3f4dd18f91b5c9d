# One library and QML module per area of src/. Sources are collected from the area's folder, so
# adding a class pair or a view needs no list edits. The areas are static libraries, or shared ones
# with PURRVIEW_SHARED_AREAS; their QML plugins are always static, imported by name.
#
#   purrview_area(status URI Purrview.Status LINKS purrview_platform ... PRIVATE_LINKS ...)
#
# PRIVATE_LINKS serve the area's own sources only: a private Qt module there keeps its headers
# away from the areas above.
function(purrview_area name)
  cmake_parse_arguments(ARG "" "URI" "LINKS;PRIVATE_LINKS;RESOURCES" ${ARGN})
  set(target purrview_${name})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB qml_files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

  if(PURRVIEW_SHARED_AREAS)
    add_library(${target} SHARED ${sources})
    # Installed side by side, the areas find each other.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${PURRVIEW_AREA_LIBRARY_DIR})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  # Ninja reruns moc only on changes of the files it has already seen, so a class added to an
  # existing build folder would stay without meta-object code. Adding a file reconfigures (the
  # globs above): start moc afresh then.
  file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick ${ARG_LINKS})
  target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LINKS})
  string(REPLACE "." "/" module_path ${ARG_URI})
  string(REPLACE "." "_" plugin_class ${ARG_URI})
  string(APPEND plugin_class Plugin)
  qt_add_plugin(${target}plugin STATIC CLASS_NAME ${plugin_class} PLUGIN_TYPE qml_plugin)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    PLUGIN_TARGET ${target}plugin
    CLASS_NAME ${plugin_class}
    VERSION 1.0
    OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_path}
    QML_FILES ${qml_files}
    RESOURCES ${ARG_RESOURCES}
    NO_PLUGIN_OPTIONAL)
endfunction()
