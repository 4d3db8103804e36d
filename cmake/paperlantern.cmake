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
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(${name}_tests PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name}_tests PRIVATE
      PL_CORPUS_DIR="${PL_CORPUS_DIR}"
      PL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      PL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# pl_use_system_heap(TARGET): engine-heap blocks of TARGET come from the system
# allocator, so that AddressSanitizer sees overruns between blocks.
function(pl_use_system_heap target)
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/system_heap_wrap.cpp")
  target_link_options(${target} PRIVATE
      -Wl,--wrap=_Z8MemAllocm -Wl,--wrap=_Z7MemFreePv -Wl,--wrap=_Z10MemReallocPvm)
endfunction()
