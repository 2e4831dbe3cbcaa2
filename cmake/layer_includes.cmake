# The build step of scrivlet_layer (cmake/layers.cmake) that refuses the includes of one
# layer's sources and headers which the compiler alone would let through:
#   cmake -DSCRIVLET_LAYER_CHECK=<layer_checks/T.cmake> -P cmake/layer_includes.cmake
# That file, made at generate time, sets `layer`, `files` (what to read), `include_dirs`
# (the layer's include folders, its links' too), `source_root` and `layers_root`.
#
# An include is refused when it is
# - spelled otherwise than from the project's root: absolute, with '\', or with a '.', '..'
#   or empty part (`"../documenting/c_scrivlet.h"`, `<./x.h>`, `"tags//c_tag.h"`);
# - in double quotes and found beside the file itself (`#include "commands.h"` in addin/),
#   which the compiler would read before any include folder;
# - a header of the project (in the source tree or in a layer's folder) that none of the
#   layer's own include folders holds: one the layer may not see;
# - a macro, which cannot be read here.
# System and library headers (<windows.h>, "scrivlet_version.h") pass.
cmake_minimum_required(VERSION 3.25)
include(${SCRIVLET_LAYER_CHECK})

set(refusals "")
foreach(file IN LISTS files)
  get_filename_component(folder ${file} DIRECTORY)
  file(RELATIVE_PATH shown ${source_root} ${file})
  file(STRINGS ${file} directives REGEX "^[ \t]*#[ \t]*(include|include_next|import)([^a-zA-Z0-9_]|$)")
  foreach(directive IN LISTS directives)
    string(REGEX REPLACE "^[ \t]*#[ \t]*[a-z_]+[ \t]*" "" operand "${directive}")
    if(operand MATCHES "^\"([^\"]*)\"")
      set(quoted TRUE)
    elseif(operand MATCHES "^<([^>]*)>")
      set(quoted FALSE)
    else()
      list(APPEND refusals "${shown}: '${directive}' names its header by a macro")
      continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    string(REPLACE "/" ";" parts "${path}")
    if(path MATCHES "\\\\|^/|^[A-Za-z]:|//|/$" OR path STREQUAL "" OR "." IN_LIST parts
       OR ".." IN_LIST parts)
      list(APPEND refusals "${shown}: '${directive}' is not spelled from the project's root")
      continue()
    endif()
    if(quoted AND (EXISTS ${folder}/${path} OR IS_SYMLINK ${folder}/${path}))
      list(APPEND refusals
           "${shown}: '${directive}' is relative to its folder: spell it from the project's root")
      continue()
    endif()
    file(GLOB in_layers LIST_DIRECTORIES TRUE ${layers_root}/*/${path})
    if(NOT EXISTS ${source_root}/${path} AND NOT in_layers)
      continue()  # not the project's: a system or library header
    endif()
    set(seen FALSE)
    foreach(dir IN LISTS include_dirs)
      string(FIND "${dir}/" "${layers_root}/" at)
      if(at EQUAL 0 AND (EXISTS ${dir}/${path} OR IS_SYMLINK ${dir}/${path}))
        set(seen TRUE)
        break()
      endif()
    endforeach()
    if(NOT seen)
      list(APPEND refusals "${shown}: '${directive}': ${layer} may not see ${path}")
    endif()
  endforeach()
endforeach()

if(refusals)
  list(JOIN refusals "\n  " text)
  message(FATAL_ERROR "includes that cross the layers of ${layer}:\n  ${text}")
endif()
