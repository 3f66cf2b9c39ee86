# Tests run by CTest, all with the repository root as working directory:
#   rescue_tests         every tests/**/*.cpp but tests/desktop/; each gtest case is a CTest test.
#                        RESCUE_COMMAND_PATH is the path of the built rescue command.
#   rescue_window_tests  tests/desktop/**/*.cpp, when the window is built; run under xvfb-run
#   scenario/<path>      every tests/scenarios/**/*.json run by `rescue run`; <path> is the file's
#                        path below tests/scenarios without ".json". A *.fail.json file must fail.
include(GoogleTest)

# Tests of the command itself find it through RESCUE_COMMAND_PATH, built before them.
function(rescue_test_knows_command target)
  if(TARGET rescue)
    target_compile_definitions(${target} PRIVATE RESCUE_COMMAND_PATH="$<TARGET_FILE:rescue>")
    add_dependencies(${target} rescue)
  endif()
endfunction()

rescue_glob(all_test_sources "tests/*.cpp")
rescue_glob(window_test_sources "tests/desktop/*.cpp")
set(unit_test_sources ${all_test_sources})
if(window_test_sources)
  list(REMOVE_ITEM unit_test_sources ${window_test_sources})
endif()

if(unit_test_sources OR (window_test_sources AND RESCUE_HAVE_WINDOW))
  find_package(GTest CONFIG)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR
      "GoogleTest not found: install libgtest-dev and libgmock-dev (scripts/deps)")
  endif()
endif()

if(unit_test_sources)
  add_executable(rescue_tests ${unit_test_sources})
  target_link_libraries(rescue_tests PRIVATE ${RESCUE_CORE} GTest::gmock GTest::gtest_main)
  rescue_project_target(rescue_tests)
  rescue_test_knows_command(rescue_tests)
  gtest_discover_tests(rescue_tests
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS unit)
endif()

if(window_test_sources AND NOT RESCUE_HAVE_WINDOW)
  message(STATUS "Window tests skipped: the window is off")
elseif(window_test_sources)
  add_executable(rescue_window_tests ${window_test_sources})
  target_link_libraries(rescue_window_tests PRIVATE rescue_desktop ${RESCUE_CORE} GTest::gmock
                                                    GTest::gtest_main)
  rescue_project_target(rescue_window_tests)
  rescue_test_knows_command(rescue_window_tests)
  # Each test gets its own X server; the lock keeps two servers from racing for a display.
  find_program(RESCUE_XVFB_RUN xvfb-run)
  if(RESCUE_XVFB_RUN)
    set_target_properties(rescue_window_tests PROPERTIES CROSSCOMPILING_EMULATOR
      "${RESCUE_XVFB_RUN};-a;-s;-screen 0 1280x720x24")
    set(window_test_properties LABELS window RESOURCE_LOCK xvfb)
  else()
    message(STATUS "xvfb-run not found (xvfb, xauth): window tests need a display")
    set(window_test_properties LABELS window)
  endif()
  # The system's GL driver and D-Bus leak, and the driver is unloaded before LeakSanitizer
  # reports (an unknown module no suppression can name): no leak checks in window tests.
  list(APPEND window_test_properties
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  gtest_discover_tests(rescue_window_tests
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${window_test_properties})
endif()

rescue_glob(scenario_files "tests/scenarios/*.json")
if(scenario_files AND NOT TARGET rescue)
  message(STATUS "Scenario tests skipped: no rescue command yet")
elseif(scenario_files)
  foreach(file IN LISTS scenario_files)
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${file}")
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}/tests/scenarios" "${file}")
    string(REGEX REPLACE "\\.json$" "" name "${name}")
    if(path MATCHES "\\.fail\\.json$")
      add_test(NAME "scenario/${name}"
        COMMAND "${CMAKE_COMMAND}" "-DRESCUE=$<TARGET_FILE:rescue>" "-DSCENARIO=${path}"
                -P "${PROJECT_SOURCE_DIR}/cmake/expect_failure.cmake"
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    else()
      add_test(NAME "scenario/${name}" COMMAND rescue run "${path}"
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    endif()
    set_tests_properties("scenario/${name}" PROPERTIES LABELS scenario TIMEOUT 300)
  endforeach()
endif()

# The game's content: every scene and template loads without a problem, and every level
# walkthrough wins its level through the controls a player uses.
if(TARGET rescue)
  add_test(NAME content/check COMMAND rescue check WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
  set_tests_properties(content/check PROPERTIES LABELS content)
  add_test(NAME content/generated
    COMMAND python3 "${PROJECT_SOURCE_DIR}/scripts/content/make.py" --check)
  set_tests_properties(content/generated PROPERTIES LABELS content)
  add_test(NAME content/sprites
    COMMAND python3 "${PROJECT_SOURCE_DIR}/scripts/content/sprites.py" --check)
  set_tests_properties(content/sprites PROPERTIES LABELS content)
  rescue_glob(walkthrough_files "content/walkthroughs/*.json")
  foreach(file IN LISTS walkthrough_files)
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${file}")
    get_filename_component(name "${file}" NAME_WE)
    add_test(NAME "walkthrough/${name}" COMMAND rescue run "${path}"
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    set_tests_properties("walkthrough/${name}" PROPERTIES LABELS "content;scenario" TIMEOUT 300)
  endforeach()
endif()

# The game's folders keep to their layer: platform/ headers, each other's and the standard library.
add_test(NAME layers COMMAND "${PROJECT_SOURCE_DIR}/scripts/check-layers"
         WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
set_tests_properties(layers PROPERTIES LABELS unit)
