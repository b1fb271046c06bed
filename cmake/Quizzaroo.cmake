# Shared build helpers: warnings, sanitizers and the module/test/bench wrappers.

add_library(qz_options INTERFACE)
target_include_directories(qz_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(qz_options INTERFACE -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC's spelling; clang has no -Wshadow=local and stops on it under -Werror.
  target_compile_options(qz_options INTERFACE -Wshadow=local)
  # GCC 12 at -O2 sees overlapping memcpy in inlined std::string concatenation where there
  # is none (any `a + b` of strings can trip it), so the check is only noise there.
  if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(qz_options INTERFACE -Wno-restrict)
  endif()
endif()
if(QZ_WERROR)
  target_compile_options(qz_options INTERFACE -Werror)
endif()
if(QZ_SANITIZE)
  target_compile_options(qz_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(qz_options INTERFACE -fsanitize=address,undefined)
endif()
target_link_libraries(qz_options INTERFACE glm::glm)
target_compile_definitions(qz_options INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  QZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Adds the listed subfolders that exist, so modules can land one at a time.
function(qz_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# qz_add_library(name SOURCES ... [DEPS ...])
function(qz_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC qz_options ${ARG_DEPS})
endfunction()

# The game is one library assembled from its subsystem folders (they call each other freely).
function(qz_game_sources)
  if(NOT TARGET quizzaroo_game)
    message(FATAL_ERROR "quizzaroo_game must exist before game folders add sources")
  endif()
  target_sources(quizzaroo_game PRIVATE ${ARGN})
endfunction()

# qz_add_test(name SOURCES ... [DEPS ...]): one GoogleTest executable, one CTest entry.
function(qz_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qz_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QZ_DATA_DIR=${PROJECT_SOURCE_DIR}/data")
endfunction()

# The game makes and drops many small objects (a race scene is built and torn down for every
# race), and tcmalloc's per-size free lists serve them faster than the C library's allocator.
# The game and the benchmarks link it where it is installed; sanitizer builds keep their own
# allocator, and the browser build has its own.
option(QZ_TCMALLOC "Link the game and the benchmarks against tcmalloc (minimal) when installed" ON)
function(qz_use_fast_allocator target)
  if(NOT QZ_TCMALLOC OR QZ_SANITIZE OR EMSCRIPTEN)
    return()
  endif()
  find_library(QZ_TCMALLOC_LIBRARY NAMES tcmalloc_minimal libtcmalloc_minimal.so.4)
  if(QZ_TCMALLOC_LIBRARY)
    target_link_libraries(${target} PRIVATE ${QZ_TCMALLOC_LIBRARY})
  endif()
endfunction()

# qz_add_bench(name SOURCES ... [DEPS ...])
function(qz_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qz_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  qz_use_fast_allocator(${name})
endfunction()

# Every .cpp of the calling game folder belongs to the game library.
function(qz_game_folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  qz_game_sources(${srcs})
endfunction()

# The test name of the calling folder: tests/platform/ui gives test_platform_ui.
function(qz_test_name out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" rel "${rel}")
  set(${out} test_${rel} PARENT_SCOPE)
endfunction()

# A test folder: every .cpp in it makes one executable named as above.
function(qz_test_folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  qz_test_name(name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  qz_add_test(${name} SOURCES ${srcs} DEPS ${ARG_DEPS})
endfunction()

# A benchmark folder: every .cpp in it makes one executable named bench_<folder>.
function(qz_bench_folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  qz_add_bench(bench_${folder} SOURCES ${srcs} DEPS ${ARG_DEPS})
endfunction()

# An engine folder: every .cpp in it makes the static library engine_<folder>.
function(qz_engine_folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    qz_add_library(engine_${folder} SOURCES ${srcs} DEPS ${ARG_DEPS})
  else()
    add_library(engine_${folder} INTERFACE) # headers only, for now
    target_link_libraries(engine_${folder} INTERFACE qz_options ${ARG_DEPS})
  endif()
endfunction()
