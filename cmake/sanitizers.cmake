# Instrumented builds, each in a build folder of its own so the ordinary build stays as it is.
#   -DSCRIVLET_SANITIZE=ON  AddressSanitizer + UndefinedBehaviorSanitizer on everything built;
#                           the first report ends the process (no recovery).
#   -DSCRIVLET_FUZZ=ON      the same, plus libFuzzer's coverage, and the targets in fuzz/;
#                           needs clang (CMAKE_CXX_COMPILER=clang++).
#   cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVLET_SANITIZE=ON
# Included by the top CMakeLists.txt before its first add_subdirectory: the options reach
# only the targets made after them.
option(SCRIVLET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SCRIVLET_FUZZ "Build the libFuzzer targets in fuzz/ (clang)" OFF)

if(SCRIVLET_SANITIZE OR SCRIVLET_FUZZ)
  set(scrivlet_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${scrivlet_sanitizers} -fno-omit-frame-pointer)
  add_link_options(${scrivlet_sanitizers})
endif()

if(SCRIVLET_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SCRIVLET_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
