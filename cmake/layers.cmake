# Each library sees the headers of its own layer and of the layers it links, and no other
# header of the source tree: a layer that includes one from above fails to build.
#
#   scrivlet_layer(scrivlet_tags)                   # tags/x.h for each tags/x.cpp
#   scrivlet_layer(scrivlet_ide HEADERS ide.h)      # and the header-only ones named
#
# A target's headers (x.h beside each of its sources x.cpp, and those named) are linked
# into a folder of its own in the build tree, under their paths from the project's root,
# so that `#include "tags/c_tag.h"` reads as everywhere; that folder is the include folder
# the target gives whoever links it. Tests, benchmarks and fuzz targets are no layer: they
# see the whole tree.
function(scrivlet_layer target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  get_target_property(type ${target} TYPE)
  get_target_property(folder ${target} SOURCE_DIR)
  set(headers ${ARG_HEADERS})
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
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
