# Helpers shared by every library folder.

# The project's own code builds without warnings. Headers from outside (the system, X11, GL,
# GoogleTest, Google Benchmark, FreeType) come through imported targets, whose include folders
# CMake passes as system folders, so their warnings are not ours.
set(VANTOR_WARNINGS -Wall -Wextra)
if(VANTOR_WERROR)
  list(APPEND VANTOR_WARNINGS -Werror)
endif()
# GCC before 13, at -O3 (the Release build of ./bench.sh), warns -Wrestrict inside the C++
# library's own std::string code for a plain `"." + name`: an overlap of 2^63 bytes that no
# caller can make. Left on, it failed that build in fourteen units of the tools and benchmarks.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VANTOR_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()

include(Xvfb)  # vantor_display_tests: the private X server of the tests that need a display

# The linker. Every test program links whole library archives of a few hundred megabytes with
# their debug information; lld links game_tests in about a second, gold in 7, the default bfd
# in 19. VANTOR_LINKER=auto takes lld when it is installed, else gold; "default" leaves the
# compiler's own choice.
set(VANTOR_LINKER auto CACHE STRING "Linker passed as -fuse-ld= (auto: lld, else gold; default: the compiler's)")
set(_vantor_linker "${VANTOR_LINKER}")
if(_vantor_linker STREQUAL "auto")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VANTOR_HAVE_LLD)
  if(VANTOR_HAVE_LLD)
    set(_vantor_linker lld)
  else()
    check_linker_flag(CXX -fuse-ld=gold VANTOR_HAVE_GOLD)
    if(VANTOR_HAVE_GOLD)
      set(_vantor_linker gold)
    else()
      set(_vantor_linker default)
    endif()
  endif()
endif()
if(NOT _vantor_linker STREQUAL "default")
  add_link_options(-fuse-ld=${_vantor_linker})
endif()

# VANTOR_DEBUG_INFO=lines gives the Debug and RelWithDebInfo builds line tables only (-g1):
# functions, files, lines and inlined frames, as sanitizer reports and backtraces print them,
# without the variables and types that a debugger shows. It takes a quarter off the compile
# of the heavier units; ./test.sh builds so. "full" (the default) keeps the build type's -g.
set(VANTOR_DEBUG_INFO full CACHE STRING "Debug information of Debug and RelWithDebInfo builds: full (-g) or lines (-g1)")
set_property(CACHE VANTOR_DEBUG_INFO PROPERTY STRINGS full lines)
if(VANTOR_DEBUG_INFO STREQUAL "lines")
  # After the build type's -g on the command line: the last -g option is the one that counts.
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
elseif(NOT VANTOR_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VANTOR_DEBUG_INFO is full or lines, not ${VANTOR_DEBUG_INFO}")
endif()

if(VANTOR_SANITIZE)
  # -O1: the tests run several times faster than unoptimised, and the reports still name every
  # frame (no tail calls folded away at this level, the frame pointer kept).
  # GCC's flow warnings take the sanitizers' checks for paths of their own at -O1: values the
  # standard library's headers do set (std::regex, std::function) as unset, and lengths no path
  # reaches as overflows, truncations or bounds passed. The release build keeps these warnings.
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      -Wno-maybe-uninitialized -Wno-format-truncation -Wno-stringop-overflow -Wno-array-bounds)
  add_link_options(-fsanitize=address,undefined)
  # A position-independent test binary of this size spends half its start in the loader's
  # relocations, and ctest starts one process per case.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()

# vantor_sanitizer_optimised(<target>...)
# In the sanitizer build, the targets' own units compile optimised (-O2) with the sanitizers
# still on: code that only computes (the data tree's writers synthesising sounds, big-integer
# key searches) and that the test fixtures wait on ran ten times slower unoptimised. Their
# reports keep files and lines (-g1 line tables); the rest of the build stays at -O1.
function(vantor_sanitizer_optimised)
  if(NOT VANTOR_SANITIZE)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -O2)
  endforeach()
endfunction()

if(VANTOR_TSAN)
  if(VANTOR_SANITIZE OR VANTOR_FUZZ)
    message(FATAL_ERROR "VANTOR_TSAN does not go with VANTOR_SANITIZE or VANTOR_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(VANTOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTOR_FUZZ needs clang")
  endif()
  # Undefined behaviour stops the run and leaves its input, as in the sanitizer build: a check
  # that only prints lets a campaign of millions of inputs pass over it.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# vantor_library(<name> SOURCES ... [DEPENDS ...] [SYSTEM_DEPENDS ...])
# One static library per folder; headers are included as "<folder>/<Header>.h" from the
# project root.
#
# The archive is `<name>-archive`; `<name>` is what users link, and it links the whole archive:
# schema classes register themselves from static records in units that no code refers to
# (a class is found by the name a stream gives), and a plain archive link would drop them.
function(vantor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SYSTEM_DEPENDS" ${ARGN})
  add_library(${name}-archive STATIC ${ARG_SOURCES})
  target_include_directories(${name}-archive PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name}-archive PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name}-archive PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_DEPENDS})
  if(VANTOR_FUZZ OR VANTOR_SANITIZE)
    # The fuzz and sanitizer builds make a hundred programs, most over the game library.
    # Linked whole into each, with their sanitizer code, they came to tens of gigabytes (the
    # sanitizer tree alone to 25) and filled a build machine's disk; as one shared library per
    # folder, each program holds only its own units. A folder's library links the libraries of
    # the folders it depends on, so every object is in one library only; the static records
    # register when their library loads.
    add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/Empty.cpp)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}-archive>"
                                  PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_DEPENDS})
    return()
  endif()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}-archive>")
endfunction()

# vantor_test(<name> SOURCES ... DEPENDS ... [PROPERTIES ...])
# One GoogleTest binary per library; cases are discovered so that ctest -j spreads them.
function(vantor_test name)
  if(NOT VANTOR_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  _vantor_test_pch(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()

# The test programs' precompiled header: GoogleTest and the C++ library headers that most test
# units include, parsed once per build tree instead of once per unit (a quarter of a test
# unit's compile in the sanitizer build). One target, vantor_test_pch, makes it; every test
# program reuses it, so all of them must be compiled with the same flags, as they are.
#
# GCC before 13 leaves the C++ library's own "#pragma GCC diagnostic" lines out of a
# precompiled header; optimising, it then warns (-Warray-bounds) inside std::string in units
# that are clean without it. With GCC before 13 only the Debug build, which does not optimise,
# uses the header. The release build compiles every unit without it, so a unit that leans on
# the header for an include of its own still fails there.
option(VANTOR_PCH "Precompile GoogleTest and C++ library headers for the test programs" ON)
function(_vantor_test_pch target)
  if(NOT VANTOR_PCH)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
     AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  if(NOT TARGET vantor_test_pch)
    add_executable(vantor_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_compile_options(vantor_test_pch PRIVATE ${VANTOR_WARNINGS})
    target_link_libraries(vantor_test_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
    target_precompile_headers(vantor_test_pch PRIVATE
      <gtest/gtest.h>
      <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
      <filesystem> <fstream> <functional> <iterator> <limits> <map> <memory> <mutex> <random>
      <set> <sstream> <string> <thread> <utility> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM vantor_test_pch)
endfunction()

# vantor_thread_tests(<test target> [<regex>])
# The discovered cases of <test target> (all of them, or those whose names match <regex>) run
# again in the ThreadSanitizer build of ./test.sh: they get the label "threads", and the
# target joins `thread_tests`, the only target that build makes.
#
# With a <regex>, the ThreadSanitizer build (VANTOR_TSAN) compiles only the sources of the
# target that can hold such a case (see _vantor_thread_sources): a unit that defines cases and
# none whose name can match is left out. Support units (fixtures, fakes: no cases of their own)
# always stay, so a helper that cases of another unit use belongs in one of them. ./test.sh
# checks that the ThreadSanitizer build labels exactly the cases that the release build does.
function(vantor_thread_tests target)
  if(NOT VANTOR_TESTS)
    return()
  endif()
  set(regex ".")
  if(ARGC GREATER 1)
    set(regex "${ARGV1}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VANTOR_THREAD_TEST_TARGETS ${target})
  if(VANTOR_TSAN AND ARGC GREATER 1)
    _vantor_thread_sources(${target} "${regex}")
  endif()
  _vantor_matching_tests(${target} threads "${regex}" "LABELS threads")
endfunction()

# _vantor_matching_tests(<test target> <tag> <regex> <properties>)
# Gives the discovered cases of <test target> (made by vantor_test) whose names match <regex>
# the <properties> (the text after PROPERTIES in set_tests_properties). The script that does it
# runs after the discovery script vantor_test added, which defines ${target}_TESTS.
function(_vantor_matching_tests target tag regex properties)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_${tag}.cmake)
  file(WRITE ${script}
"foreach(t IN LISTS ${target}_TESTS)
  if(t MATCHES \"${regex}\")
    set_tests_properties(\"\${t}\" PROPERTIES ${properties})
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# _vantor_thread_sources(<test target> <regex>)
# Drops from <test target> each source that defines GoogleTest cases (TEST, TEST_F, TEST_P,
# TYPED_TEST, TYPED_TEST_P) of which none could be named so that <regex> matches: "Suite.Name",
# and for value- and type-parameterised cases also "Suite.Name/0", "Suite/0.Name" and the same
# behind each "Prefix/" that the target's INSTANTIATE_... lines give. Sources without cases stay.
function(_vantor_thread_sources target regex)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(ws "[ \t\r\n]*")
  set(id "[A-Za-z0-9_]+")
  # Each source read once: its cases kept by its place in the list, the prefixes gathered.
  # A source read here decides what the build holds, so an edit of one configures again.
  set(prefixes "")
  set(i 0)
  foreach(src IN LISTS sources)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    string(REGEX MATCHALL "INSTANTIATE_(TYPED_)?TEST_(SUITE|CASE)_P\\(${ws}${id}" found "${text}")
    foreach(f IN LISTS found)
      string(REGEX REPLACE ".*\\(${ws}" "" f "${f}")
      list(APPEND prefixes "${f}/")
    endforeach()
    string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(${ws}${id}${ws},${ws}${id}" cases_${i} "${text}")
    math(EXPR i "${i} + 1")
  endforeach()
  list(REMOVE_DUPLICATES prefixes)
  set(kept "")
  set(dropped "")
  set(i 0)
  foreach(src IN LISTS sources)
    set(cases "${cases_${i}}")
    math(EXPR i "${i} + 1")
    set(keep FALSE)
    if(NOT cases)
      set(keep TRUE)
    endif()
    foreach(c IN LISTS cases)
      if(keep)
        break()
      endif()
      string(REGEX REPLACE "^[A-Z_]+\\(${ws}(${id})${ws},${ws}(${id})$" "\\1" suite "${c}")
      string(REGEX REPLACE "^[A-Z_]+\\(${ws}(${id})${ws},${ws}(${id})$" "\\2" name "${c}")
      foreach(p IN ITEMS "" ${prefixes})
        foreach(n IN ITEMS "${p}${suite}.${name}" "${p}${suite}.${name}/0" "${p}${suite}/0.${name}")
          if(n MATCHES "${regex}")
            set(keep TRUE)
            break()
          endif()
        endforeach()
        if(keep)
          break()
        endif()
      endforeach()
    endforeach()
    if(keep)
      list(APPEND kept ${src})
    else()
      list(APPEND dropped ${src})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  list(LENGTH kept nk)
  list(LENGTH dropped nd)
  message(STATUS "${target}: the ThreadSanitizer build compiles ${nk} sources, leaves out ${nd} without thread cases")
endfunction()

# vantor_long_tests(<test target> <regex> <cost>)
# The discovered cases of <test target> whose names match <regex> run far longer than the others
# (<cost>: about their seconds under the sanitizers). ctest -j starts the costliest cases first
# once it has timed a run (Testing/Temporary/CTestCostData.txt); before that, in a fresh build
# tree, it goes by this COST, so that such a case does not start late and run on alone.
function(vantor_long_tests target regex cost)
  if(NOT VANTOR_TESTS)
    return()
  endif()
  _vantor_matching_tests(${target} long "${regex}" "COST ${cost}")
endfunction()

# vantor_test_support(<name> SOURCES ... DEPENDS ...)
# Sources that several test, benchmark or fuzz programs share (builders of test inputs, test
# schemas), compiled once into an object library that those programs link: each object then
# goes into every program, as schema classes that register themselves need.
function(vantor_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# vantor_data_writer(<program target>)
# The data tree's writers: every program tools/mkdata.sh runs joins the target `vantor-data`
# with this one line beside its add_executable, and nowhere else. ./run.sh builds vantor-data;
# mkdata.sh finds each writer by its target name in <build dir>/vantor-data-writers.txt (written
# at the end of tools/CMakeLists.txt), so a writer mkdata.sh runs but vantor-data lacks is
# named as such instead of missing on a fresh clone.
add_custom_target(vantor-data)
function(vantor_data_writer target)
  add_dependencies(vantor-data ${target})
  set_property(GLOBAL APPEND PROPERTY VANTOR_DATA_WRITERS ${target})
endfunction()

# vantor_bench(<name> SOURCES ... DEPENDS ...)
function(vantor_bench name)
  if(NOT VANTOR_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY VANTOR_BENCHES ${name})
endfunction()

# vantor_fuzzer(<name> SOURCES ... DEPENDS ... CORPUS <dir>)
# A libFuzzer target; ./test.sh runs it once over its committed corpus.
function(vantor_fuzzer name)
  if(NOT VANTOR_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VANTOR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY VANTOR_FUZZERS "${name}=${ARG_CORPUS}")
endfunction()
