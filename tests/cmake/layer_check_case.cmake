# One case of the layer check (cmake/layers.cmake): a project of three layers, low, high
# (which links low) and side (linked by neither), with one line put into one file, is
# configured and built afresh; the case names the step that must refuse it and what it says.
#   cmake -DCASE=sibling -DWORK=<folder> -DLAYERS=<cmake/layers.cmake> -DCXX=<compiler> -P ...
cmake_minimum_required(VERSION 3.25)

# case | file the line goes into | the line | the step that refuses it ("" for none) | what it says
set(cases
  "good|high/high.cpp|#include <vector>|"
  "sibling|low/low.cpp|#include \"low.h\"|build|'#include \"low.h\"' is relative to its folder"
  "parent|low/low.cpp|#include \"../side/side.h\"|build|is not spelled from the project's root"
  "dot|low/low.cpp|#include \"./low.h\"|build|is not spelled from the project's root"
  "angled_parent|low/low.cpp|#include <../side/side.h>|build|is not spelled from the project's root"
  "doubled_slash|low/low.cpp|#include \"low//low.h\"|build|is not spelled from the project's root"
  "backslash|low/low.cpp|#include \"low\\\\low.h\"|build|is not spelled from the project's root"
  "spaced|low/low.cpp|  #  include \"low.h\"|build|is relative to its folder"
  "above|low/low.cpp|#include \"high/high.h\"|build|tiny_low may not see high/high.h"
  "not_linked|high/high.cpp|#include \"side/side.h\"|build|tiny_high may not see side/side.h"
  "angled_above|low/low.cpp|#include <high/high.h>|build|tiny_low may not see high/high.h"
  "in_a_header|low/low.h|#include \"../high/high.h\"|build|low/low.h: '#include \"../high/high.h\"'"
  "macro|low/low.cpp|#include LOW_HEADER|build|names its header by a macro"
  "late_source|CMakeLists.txt|target_sources(tiny_low PRIVATE low/late.cpp)|configure|must follow every target_sources of tiny_low"
  "edited_after_a_build|low/low.cpp|#include \"low.h\"|rebuild|'#include \"low.h\"' is relative to its folder")

set(row "")
foreach(candidate IN LISTS cases)
  if(candidate MATCHES "^${CASE}\\|")
    set(row "${candidate}")
  endif()
endforeach()
if(row STREQUAL "")
  message(FATAL_ERROR "no case ${CASE}")
endif()
string(REPLACE "|" ";" row "${row}")
list(GET row 1 target_file)
list(GET row 2 line)
list(GET row 3 step)
set(says "")
if(step)
  list(GET row 4 says)
endif()

set(source ${WORK}/source)
set(binary ${WORK}/binary)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${source}/CMakeLists.txt [[
cmake_minimum_required(VERSION 3.25)
project(Tiny LANGUAGES CXX)
include(${LAYERS})
add_library(tiny_low low/low.cpp)
scrivlet_layer(tiny_low)
add_library(tiny_high high/high.cpp)
target_link_libraries(tiny_high PUBLIC tiny_low)
scrivlet_layer(tiny_high)
add_library(tiny_side side/side.cpp)
scrivlet_layer(tiny_side)
]])
foreach(layer low high side)
  file(WRITE ${source}/${layer}/${layer}.h "#pragma once\nint ${layer}();\n")
  file(WRITE ${source}/${layer}/${layer}.cpp "#include \"${layer}/${layer}.h\"\nint ${layer}() { return 1; }\n")
endforeach()
file(APPEND ${source}/high/high.cpp "#include \"low/low.h\"\nint both() { return high() + low(); }\n")
file(WRITE ${source}/low/late.cpp "int late() { return 2; }\n")

function(put_line)
  if(line MATCHES "LOW_HEADER")
    file(APPEND ${source}/${target_file} "#define LOW_HEADER \"low/low.h\"\n")
  endif()
  file(APPEND ${source}/${target_file} "${line}\n")
endfunction()

function(run_step name)
  if(name STREQUAL "configure")
    set(command ${CMAKE_COMMAND} -S ${source} -B ${binary} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
                -DLAYERS=${LAYERS})
  else()
    set(command ${CMAKE_COMMAND} --build ${binary})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result ${result} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_step name)
  run_step(${name})
  string(REPLACE "\n" " " flat "${out}")
  string(REGEX REPLACE "  +" " " flat "${flat}")
  if(step STREQUAL name OR (step STREQUAL "rebuild" AND name STREQUAL "build" AND rebuilt))
    if(result EQUAL 0)
      message(FATAL_ERROR "${CASE}: the ${name} passed '${line}' in ${target_file}:\n${out}")
    endif()
    string(FIND "${flat}" "${says}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${CASE}: the ${name} failed without saying \"${says}\":\n${out}")
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "${CASE}: the ${name} failed:\n${out}")
  endif()
endfunction()

if(NOT step STREQUAL "rebuild")
  put_line()
endif()
set(rebuilt FALSE)
expect_step(configure)
if(NOT step STREQUAL "configure")
  expect_step(build)
endif()
if(step STREQUAL "rebuild")
  # The build alone, without a configure, reads a file edited since.
  put_line()
  set(rebuilt TRUE)
  expect_step(build)
endif()
