# nlohmann/json, header-only, from Debian's nlohmann-json3-dev, for both builds. Its headers
# are reached through an include folder of their own in the build tree, which holds only a
# link to them: the cross build must not see the rest of the system's /usr/include.
#   target_link_libraries(x PRIVATE scrivlet_json)     # #include <nlohmann/json.hpp>
find_path(SCRIVLET_NLOHMANN_JSON_ROOT nlohmann/json.hpp PATHS /usr/include
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(scrivlet_json_include ${PROJECT_BINARY_DIR}/nlohmann_json_include)
file(REMOVE_RECURSE ${scrivlet_json_include})
file(MAKE_DIRECTORY ${scrivlet_json_include})
file(CREATE_LINK ${SCRIVLET_NLOHMANN_JSON_ROOT}/nlohmann ${scrivlet_json_include}/nlohmann SYMBOLIC)
add_library(scrivlet_json INTERFACE)
target_include_directories(scrivlet_json SYSTEM INTERFACE ${scrivlet_json_include})
