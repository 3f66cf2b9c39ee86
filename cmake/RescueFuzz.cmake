# fuzz/: libFuzzer programs for every parser of outside input, and the entry points they share.
#   rescue_fuzz_entry  OBJECT library: fuzz/*.cpp, the entry points (fuzz/entry_points.h). Every
#                      build links it into rescue_tests, whose tests/fuzz/ replays the committed
#                      corpus, so a GCC build catches regressions too.
#   fuzz_<name>        one libFuzzer program per corpus folder fuzz/corpus/<name>; only with
#                      RESCUE_FUZZ=ON and clang (scripts/fuzz configures build/fuzz that way), so
#                      a GCC build leaves them out.
option(RESCUE_FUZZ "Build the libFuzzer programs of fuzz/ (clang only; see scripts/fuzz)" OFF)

file(GLOB fuzz_entry_sources CONFIGURE_DEPENDS LIST_DIRECTORIES false
     "${PROJECT_SOURCE_DIR}/fuzz/*.cpp")
if(NOT fuzz_entry_sources)
  return()
endif()
list(SORT fuzz_entry_sources)
add_library(rescue_fuzz_entry OBJECT ${fuzz_entry_sources})
target_link_libraries(rescue_fuzz_entry PUBLIC rescue_runtime)
rescue_project_target(rescue_fuzz_entry)

if(TARGET rescue_tests)
  target_link_libraries(rescue_tests PRIVATE rescue_fuzz_entry)
  target_compile_definitions(rescue_tests PRIVATE RESCUE_FUZZ_DIR="${PROJECT_SOURCE_DIR}/fuzz")
endif()

if(NOT RESCUE_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(STATUS "Fuzz programs skipped: libFuzzer needs clang (scripts/fuzz sets one up)")
  return()
endif()

# The sanitizers and coverage come from CMAKE_CXX_FLAGS (-fsanitize=fuzzer-no-link,...), so the
# runtime is instrumented too; only these programs link libFuzzer's main.
file(GLOB fuzz_corpus_dirs CONFIGURE_DEPENDS LIST_DIRECTORIES true
     "${PROJECT_SOURCE_DIR}/fuzz/corpus/*")
list(SORT fuzz_corpus_dirs)
set(RESCUE_FUZZ_PROGRAMS "")
foreach(dir IN LISTS fuzz_corpus_dirs)
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  get_filename_component(name "${dir}" NAME)
  add_executable(fuzz_${name} "${PROJECT_SOURCE_DIR}/fuzz/libfuzzer/target.cpp")
  target_compile_definitions(fuzz_${name} PRIVATE RESCUE_FUZZ_TARGET="${name}")
  # Objects of an OBJECT library reach only the targets that name it directly.
  target_link_libraries(fuzz_${name} PRIVATE ${RESCUE_CORE} rescue_fuzz_entry)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  rescue_project_target(fuzz_${name})
  list(APPEND RESCUE_FUZZ_PROGRAMS fuzz_${name})
endforeach()
add_custom_target(fuzz_all DEPENDS ${RESCUE_FUZZ_PROGRAMS})
message(STATUS "Fuzz programs: ${RESCUE_FUZZ_PROGRAMS}")
