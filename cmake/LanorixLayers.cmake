# The layers of src/: one library per layer, each linking only the layers it names, which must
# be defined before it (so the graph has no circle). The same table says which folders each
# layer's files may include from: cmake/CheckLayers.cmake checks every #include of src/ against
# it before anything is compiled, and again as the test arch.layers.
#
#   lanorix_layer(<target> STATIC|INTERFACE PATHS <folder or file>... [USES <layer>...] [QT])
#
# PATHS are relative to src/; a file named in PATHS belongs to its layer rather than to the
# layer of its folder. QT: the layer may include Qt. An executable's rules (main) are given
# with lanorix_layer_rules(<name> PATHS ... USES ... [QT]), which makes no target.

function(lanorix_layer_rules name)
  cmake_parse_arguments(L "QT" "" "PATHS;USES" ${ARGN})
  get_property(known GLOBAL PROPERTY LANORIX_LAYERS)
  foreach(used IN LISTS L_USES)
    if(NOT used IN_LIST known)
      message(FATAL_ERROR "layer ${name} uses ${used}, which is not a layer defined before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY LANORIX_LAYERS ${name})
  list(JOIN L_PATHS "," paths)
  list(JOIN L_USES "," uses)
  set(qt "")
  if(L_QT)
    set(qt "QT")
  endif()
  set_property(GLOBAL APPEND PROPERTY LANORIX_LAYER_LINES "${name}|${paths}|${uses}|${qt}")
endfunction()

function(lanorix_layer target kind)
  cmake_parse_arguments(L "QT" "" "PATHS;USES" ${ARGN})
  lanorix_layer_rules(${target} ${ARGN})
  set(sources "")
  foreach(path IN LISTS L_PATHS)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${path})
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${path}/*.cpp
           ${CMAKE_SOURCE_DIR}/src/${path}/*.h)
      list(APPEND sources ${found})
    endif()
  endforeach()
  if(kind STREQUAL "INTERFACE")
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
    add_dependencies(${target} lanorix_layer_check)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} ${scope} lanorix_warnings ${L_USES})
endfunction()

# Writes the table and checks the includes of src/ whenever a source or the table changes.
function(lanorix_layer_check_setup)
  get_property(lines GLOBAL PROPERTY LANORIX_LAYER_LINES)
  list(JOIN lines "\n" text)
  set(table ${CMAKE_BINARY_DIR}/layers.txt)
  file(CONFIGURE OUTPUT ${table} CONTENT "${text}\n")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  set(check ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DTABLE=${table}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${table} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that src/ includes only downward"
    VERBATIM)
  add_custom_target(lanorix_layer_check ALL DEPENDS ${stamp})
  set(LANORIX_LAYER_CHECK_COMMAND ${check} PARENT_SCOPE)
endfunction()
