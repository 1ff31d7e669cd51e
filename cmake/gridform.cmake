# Build helpers shared by every folder: one library target per folder, one
# GoogleTest program per folder's tests/, labelled with the folder's name.

# _gf_own_sources(OUT)
# Every .cpp below the calling folder, except those in sub-folders that have
# a CMakeLists.txt of their own (they build their own targets).
function(_gf_own_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${nested})
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# gf_module(NAME [DEPENDS target...] [PACKAGES target...])
# Builds every .cpp below the calling folder, except those in tests/ and in
# sub-folders with a CMakeLists.txt of their own, as the static library NAME.
# Headers are included from the repository root
# ("runtime/memory/pool_heap.h").
function(gf_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  _gf_own_sources(sources)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY GF_MODULES ${name})
endfunction()

# gf_tests(LABEL [DEPENDS target...])
# Builds every .cpp in the calling folder's tests/ (and its sub-folders' tests/,
# but not those of sub-folders with a CMakeLists.txt of their own) into
# LABEL_tests, registers each test case with CTest under the label LABEL, and
# runs it from the build tree with GF_TESTDATA naming testdata/.
function(gf_tests label)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  _gf_own_sources(sources)
  list(FILTER sources INCLUDE REGEX "/tests/")
  if(NOT sources)
    return()
  endif()
  add_executable(${label}_tests ${sources})
  target_link_libraries(${label}_tests PRIVATE ${ARG_DEPENDS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${label}_tests PRIVATE GF_TESTDATA="${PROJECT_SOURCE_DIR}/testdata")
  gtest_discover_tests(${label}_tests
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
endfunction()
