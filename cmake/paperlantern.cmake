# pl_library(NAME DEPS...): one static library per top-level folder, sources
# gathered from the folder and its subfolders.
function(pl_library name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# pl_test_suite(NAME DEPS...): one GoogleTest executable per folder of tests/.
function(pl_test_suite name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  pl_test_program(${name}_tests SOURCES ${srcs} DEPS ${ARGN})
endfunction()

# pl_test_program(TARGET [PREFIX P] SOURCES... DEPS...): a GoogleTest
# executable from the given sources; PREFIX names its CTest entries apart
# when the same tests also run in another program.
function(pl_test_program target)
  cmake_parse_arguments(arg "" "PREFIX" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_DEPS} GTest::gtest GTest::gtest_main)
  # A warning in a test is a fault of the test.
  target_compile_options(${target} PRIVATE -Werror)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${target} PRIVATE
      PL_CORPUS_DIR="${PL_CORPUS_DIR}"
      PL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      PL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
      PL_UI_FONT_PATH="${CMAKE_BINARY_DIR}/bin/OVGD.ttf")
  # Scratch files go under this build, never a folder that other builds'
  # suites write at the same time (tests name their files by purpose).
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-tmp")
  gtest_discover_tests(${target} TEST_PREFIX "${arg_PREFIX}" DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 ENVIRONMENT "TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp/")
endfunction()

# pl_use_system_heap(TARGET): engine-heap blocks of TARGET come from the system
# allocator, so that AddressSanitizer sees overruns between blocks.
function(pl_use_system_heap target)
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/system_heap_wrap.cpp")
  target_link_options(${target} PRIVATE
      -Wl,--wrap=_Z8MemAllocm -Wl,--wrap=_Z7MemFreePv -Wl,--wrap=_Z10MemReallocPvm)
endfunction()
