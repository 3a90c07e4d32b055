# One place for build options: warnings, sanitizers, fuzzing.
option(ORB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORB_FUZZ "Build libFuzzer targets (needs clang)" OFF)
option(ORB_BUILD_TESTS "Build the tests" ON)
option(ORB_BUILD_BENCH "Build the benchmarks" ON)
option(ORB_WERROR "Treat compiler warnings as errors" ON)

add_compile_options(-Wall -Wextra)
if(ORB_WERROR)
  add_compile_options(-Werror)
  if(ORB_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Under the sanitizers GCC sees uninitialised reads inside the standard
    # library's own std::regex and std::function code that the plain build
    # does not: they stay warnings there.
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()

if(ORB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORB_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Where tests find shared data (the W3C suite lives beside the repository).
set(ORB_SHARED_DIR "${CMAKE_SOURCE_DIR}/../shared" CACHE PATH "The shared folder with the conformance suite")
