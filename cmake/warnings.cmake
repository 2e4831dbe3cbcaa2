# Warnings are on for every build; they fail it only where developers and CI ask for that
# (-DSCRIVLET_WERROR=ON, as scripts/test configures every build it makes), so that a user's
# build with another compiler or build type still finishes.
# Included by the top CMakeLists.txt before its first add_subdirectory: the options reach
# only the targets made after them.
option(SCRIVLET_WERROR "Treat compiler warnings as errors" OFF)

add_compile_options(-Wall -Wextra -Wpedantic)
if(SCRIVLET_WERROR)
  add_compile_options(-Werror)
endif()
