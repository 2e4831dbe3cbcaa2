# The project's version in the forms the product shows it, from project(... VERSION ...)
# alone: scrivlet_version.h for the DLL's version block and for `studio --version`.
#   1.0.0 gives SCRIVLET_VERSION_NUMBERS 1,0,0,0, SCRIVLET_VERSION_DOTTED "1.0.0.0" and
#   SCRIVLET_VERSION_TEXT "1.00" (the major version, a point, the minor one in two digits).
# Included by the top CMakeLists.txt after project(); a target that shows the version links
# scrivlet_version (an interface library) and includes "scrivlet_version.h".
set(scrivlet_version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND scrivlet_version_parts 0)
  else()
    list(APPEND scrivlet_version_parts ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN scrivlet_version_parts "," SCRIVLET_VERSION_NUMBERS)
list(JOIN scrivlet_version_parts "." SCRIVLET_VERSION_DOTTED)
set(scrivlet_minor 0${PROJECT_VERSION_MINOR})
string(LENGTH "${scrivlet_minor}" scrivlet_minor_length)
math(EXPR scrivlet_minor_from "${scrivlet_minor_length} - 2")
string(SUBSTRING "${scrivlet_minor}" ${scrivlet_minor_from} 2 scrivlet_minor)
set(SCRIVLET_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${scrivlet_minor}")

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/version/scrivlet_version.h CONTENT [[
// Made by cmake/version.cmake from the project's version; not to be edited.
#define SCRIVLET_VERSION_NUMBERS @SCRIVLET_VERSION_NUMBERS@
#define SCRIVLET_VERSION_DOTTED "@SCRIVLET_VERSION_DOTTED@"
#define SCRIVLET_VERSION_TEXT "@SCRIVLET_VERSION_TEXT@"
]] @ONLY)
add_library(scrivlet_version INTERFACE)
target_include_directories(scrivlet_version INTERFACE ${PROJECT_BINARY_DIR}/version)
