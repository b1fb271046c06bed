# libFuzzer targets for every parser of outside data (preset `fuzz`, run by scripts/fuzz);
# read at the end of the top-level project, see FuzzBuild.cmake.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: use the fuzz preset")
endif()

# Only the code under test, built with coverage for the fuzzer, not the whole game.
add_library(qz_fuzz_code STATIC
  ${PROJECT_SOURCE_DIR}/qv/TagText.cpp
  ${PROJECT_SOURCE_DIR}/progress/QVSaver.cpp
  ${PROJECT_SOURCE_DIR}/progress/SaveData.cpp
  ${PROJECT_SOURCE_DIR}/progress/LineLinksData.cpp
  ${PROJECT_SOURCE_DIR}/progress/TournamentUser.cpp
  ${PROJECT_SOURCE_DIR}/progress/UserData.cpp
  ${PROJECT_SOURCE_DIR}/questions/Trivia.cpp
  ${PROJECT_SOURCE_DIR}/questions/TheTriviaHandler.cpp
  ${PROJECT_SOURCE_DIR}/questions/TriviaBankCheck.cpp
  ${PROJECT_SOURCE_DIR}/race/Randomizer.cpp)
target_link_libraries(qz_fuzz_code PUBLIC qz_options engine_runtime engine_storage nlohmann_json::nlohmann_json)

# The target list lives in targets.txt, which scripts/fuzz reads too; `fuzz` builds them all.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/targets.txt)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/targets.txt fuzz_targets REGEX "^[^#]")
add_custom_target(fuzz)
foreach(name IN LISTS fuzz_targets)
  string(STRIP "${name}" name)
  if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/${name}_fuzz.cpp OR NOT IS_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    message(FATAL_ERROR "fuzz/targets.txt names '${name}': it needs fuzz/${name}_fuzz.cpp and fuzz/corpus/${name}/")
  endif()
  add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/${name}_fuzz.cpp)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(fuzz_${name} PRIVATE qz_fuzz_code)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz fuzz_${name})
endforeach()
