# Tests that need an X display run against a private Xvfb: a CTest fixture of the build tree
# starts it before the first such test and stops it after the last. The server's display
# number is written to a file whose path the tests get in VANTOR_XVFB_DISPLAY_FILE, so no test
# ever depends on an outside display.

set(VANTOR_XVFB_DIR ${CMAKE_BINARY_DIR}/xvfb)
set(VANTOR_XVFB_DISPLAY_FILE ${VANTOR_XVFB_DIR}/display)

function(_vantor_xvfb_fixture)
  get_property(defined GLOBAL PROPERTY VANTOR_XVFB_FIXTURE_DEFINED)
  if(defined)
    return()
  endif()
  set_property(GLOBAL PROPERTY VANTOR_XVFB_FIXTURE_DEFINED ON)
  add_test(NAME vantor_xvfb_start COMMAND ${PROJECT_SOURCE_DIR}/tools/xvfb-fixture.sh start ${VANTOR_XVFB_DIR})
  add_test(NAME vantor_xvfb_stop COMMAND ${PROJECT_SOURCE_DIR}/tools/xvfb-fixture.sh stop ${VANTOR_XVFB_DIR})
  set_tests_properties(vantor_xvfb_start PROPERTIES FIXTURES_SETUP vantor_xvfb TIMEOUT 30)
  set_tests_properties(vantor_xvfb_stop PROPERTIES FIXTURES_CLEANUP vantor_xvfb TIMEOUT 30)
endfunction()

# vantor_display_tests(<test target> <regex>)
# The discovered cases of <test target> (made by vantor_test) whose names match <regex> need
# the display: they get the fixture, the display file, and leak detection off, since the GL
# driver's own allocations at exit are not ours to free. Each draws in its own GL thread, with
# no drawing thread of llvmpipe's (LP_NUM_THREADS=0): ctest gives a case one processor, and
# llvmpipe would otherwise start a thread for every core of the machine in each of them (583
# such cases on 13 cores took 402 s of processor time so, 332 s with one thread each, in the
# same 45 s). Not one thread either: a drawing thread still ends its signal of a frame's fence
# (a broadcast and its mutex's unlock) when the GL thread, which read the fence's count without
# the mutex, may already have freed it on a flush, and the unlock's late zero in the freed
# block broke the heap's free lists now and then (about one end-to-end play in 280 died in the
# allocator). Drawn in the GL thread, the fence is signalled before the flush returns, and a
# play takes no longer.
function(vantor_display_tests target regex)
  if(NOT VANTOR_TESTS)
    return()
  endif()
  _vantor_xvfb_fixture()
  _vantor_matching_tests(${target} display "${regex}"
    "FIXTURES_REQUIRED vantor_xvfb ENVIRONMENT \"VANTOR_XVFB_DISPLAY_FILE=${VANTOR_XVFB_DISPLAY_FILE};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;LP_NUM_THREADS=0\"")
endfunction()
