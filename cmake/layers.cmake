# Each library sees the headers of its own layer and of the layers it links, and no other
# header of the source tree: a layer that includes one from above fails to build.
#
#   add_library(scrivlet_tags c_tag.cpp ...)
#   target_sources(scrivlet_tags PRIVATE ...)        # any more sources, from any folder
#   target_link_libraries(scrivlet_tags PUBLIC scrivlet_diagnostics)
#   scrivlet_layer(scrivlet_tags)                   # tags/x.h for each tags/x.cpp
#   scrivlet_layer(scrivlet_ide HEADERS ide.h)      # and the header-only ones named
#
# Call it once a target, in the folder that made it, after its last target_sources: it
# takes the sources the target has then, and the configure fails when more come later.
# A target's headers (x.h beside each of its sources x.cpp, and those named) are linked
# into a folder of its own in the build tree, under their paths from the project's root,
# so that `#include "tags/c_tag.h"` reads as everywhere; that folder is the include folder
# the target gives whoever links it. The compiler still reads a header beside the file
# first, so a build step per layer (cmake/layer_includes.cmake, run before the layer's
# objects and by every build) refuses what would get around that: an include relative to
# its folder, one spelled with '.', '..' or '\', and one of a layer not linked. Tests,
# benchmarks and fuzz targets are no layer: they see the whole tree.
function(scrivlet_layer target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  get_target_property(type ${target} TYPE)
  get_target_property(folder ${target} SOURCE_DIR)
  set(headers ${ARG_HEADERS})
  set(sources "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
      if(NOT IS_ABSOLUTE "${header}")
        set(header ${folder}/${header})
      endif()
      if(NOT header STREQUAL source AND EXISTS ${header})
        list(APPEND headers ${header})
      endif()
    endforeach()
  endif()
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS headers)
    if(NOT IS_ABSOLUTE "${header}")
      set(header ${folder}/${header})
    endif()
    if(NOT EXISTS ${header})
      message(FATAL_ERROR "scrivlet_layer(${target}): no header ${header}")
    endif()
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${header})
    get_filename_component(linkFolder ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${linkFolder})
    file(CREATE_LINK ${header} ${root}/${path} SYMBOLIC)
  endforeach()
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
    set(seen_dirs INTERFACE_INCLUDE_DIRECTORIES)
  else()
    target_include_directories(${target} PUBLIC ${root})
    set(seen_dirs INCLUDE_DIRECTORIES)
  endif()
  _scrivlet_layer_check(${target} ${seen_dirs} "${sources}" "${headers}")
endfunction()

# The build step that reads the layer's includes, and the watch on its sources.
function(_scrivlet_layer_check target seen_dirs sources headers)
  get_target_property(folder ${target} SOURCE_DIR)
  set(files "")
  foreach(file IN LISTS sources headers)
    if(file MATCHES "\\.(cpp|c|h|inc)$")
      if(NOT IS_ABSOLUTE "${file}")
        set(file ${folder}/${file})
      endif()
      list(APPEND files ${file})
    endif()
  endforeach()
  set(check ${PROJECT_BINARY_DIR}/layer_checks/${target})
  file(GENERATE OUTPUT ${check}.cmake CONTENT
"set(layer ${target})
set(files [[${files}]])
set(include_dirs [[$<TARGET_PROPERTY:${target},${seen_dirs}>]])
set(source_root [[${PROJECT_SOURCE_DIR}]])
set(layers_root [[${PROJECT_BINARY_DIR}/layers]])
")
  set(script ${_scrivlet_layer_includes})
  add_custom_command(OUTPUT ${check}.checked
    COMMAND ${CMAKE_COMMAND} -DSCRIVLET_LAYER_CHECK=${check}.cmake -P ${script}
    COMMAND ${CMAKE_COMMAND} -E touch ${check}.checked
    DEPENDS ${files} ${check}.cmake ${script}
    COMMENT "Includes of layer ${target}"
    VERBATIM)
  add_custom_target(${target}_includes ALL DEPENDS ${check}.checked)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(${target} ${target}_includes)
  endif()

  set_property(TARGET ${target} PROPERTY SCRIVLET_LAYER_SOURCES "${sources}")
  set_property(GLOBAL APPEND PROPERTY SCRIVLET_LAYERS ${target})
  get_property(watching GLOBAL PROPERTY SCRIVLET_LAYERS_WATCHED)
  if(NOT watching)
    set_property(GLOBAL PROPERTY SCRIVLET_LAYERS_WATCHED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _scrivlet_layers_settled)
  endif()
endfunction()

# At the end of the configure: a source added after scrivlet_layer would have its header
# left out of the layer and its includes unread.
function(_scrivlet_layers_settled)
  get_property(layers GLOBAL PROPERTY SCRIVLET_LAYERS)
  foreach(target IN LISTS layers)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(taken ${target} SCRIVLET_LAYER_SOURCES)
    get_target_property(sources ${target} SOURCES)
    list(REMOVE_ITEM sources ${taken})
    if(sources)
      message(FATAL_ERROR "scrivlet_layer(${target}) must follow every target_sources of "
                          "${target}; these came after it: ${sources}")
    endif()
  endforeach()
endfunction()

set(_scrivlet_layer_includes ${CMAKE_CURRENT_LIST_DIR}/layer_includes.cmake)
