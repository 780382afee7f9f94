# itinerix_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest binary; every TEST becomes its own CTest case.
function(itinerix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Shared test helpers ("support/<Header>.h"), header-only ones without a link.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  itinerix_set_warnings(${name})
  set(properties TIMEOUT 120)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ITINERIX_SANITIZE)
    list(APPEND properties ENVIRONMENT ${ITINERIX_SANITIZER_ENV})
  endif()
  # Cases are named by their tables' name generators; without NO_PRETTY_VALUES
  # CTest would append the printed parameter to every such name.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# itinerix_test_environment(<test>...)
# Tests added with add_test run the project's programs too: in a sanitizer
# build they need the same leak suppressions as the GoogleTest cases.
function(itinerix_test_environment)
  if(ITINERIX_SANITIZE)
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${ITINERIX_SANITIZER_ENV}")
  endif()
endfunction()
