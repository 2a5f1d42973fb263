# qasrel_library(<target> [DEPS <targets>...])
# One static library per folder, built from the .cpp/.h/.ui/.qrc files that sit in it.
function(qasrel_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.ui" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qasrel_test(<name> SOURCES <files>... LIBS <targets>... [CLASSES <TstName>...])
# A Qt Test executable run headless under CTest, stopped after QASREL_TEST_TIMEOUT seconds
# (300; more for the slower sanitizer build). With CLASSES, each of its test classes is a CTest
# test of its own, <name>_<TstName> (the executable run as "<name> <TstName>", see
# tests/common/TestMain.h), so a long executable runs in parallel and within the timeout.
set(QASREL_TEST_TIMEOUT 300 CACHE STRING "Seconds after which CTest stops a test program")
function(qasrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;CLASSES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  set(tests)
  if(ARG_CLASSES)
    foreach(class ${ARG_CLASSES})
      add_test(NAME ${name}_${class} COMMAND ${name} ${class})
      list(APPEND tests ${name}_${class})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;QASREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};QASREL_PROGRAM_DIR=${QASREL_PROGRAM_DIR}"
    TIMEOUT ${QASREL_TEST_TIMEOUT})
endfunction()

# qasrel_subsystem(<name> [DOMAIN_DEPS <targets>...] [WINDOW_DEPS <targets>...])
# A subsystem folder gives two libraries: qasrel_<name>_domain from the plain code (every file
# not named Unit*), which never links Qt Widgets, and qasrel_<name> from the windows (Unit*).
function(qasrel_subsystem name)
  cmake_parse_arguments(ARG "" "" "DOMAIN_DEPS;WINDOW_DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.ui" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.xml")
  set(domain ${all})
  list(FILTER domain EXCLUDE REGEX "/Unit[^/]*$")
  list(FILTER domain EXCLUDE REGEX "\\.(ui|qrc|xml)$")
  set(windows ${all})
  list(FILTER windows INCLUDE REGEX "/Unit[^/]*$|\\.(qrc)$")
  set(dtarget qasrel_${name}_domain)
  if(domain)
    add_library(${dtarget} STATIC ${domain})
    target_include_directories(${dtarget} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${dtarget} PUBLIC ${ARG_DOMAIN_DEPS})
  else()
    add_library(${dtarget} INTERFACE)
    target_include_directories(${dtarget} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${dtarget} INTERFACE ${ARG_DOMAIN_DEPS})
  endif()
  set(wtarget qasrel_${name})
  if(windows)
    add_library(${wtarget} STATIC ${windows})
    target_include_directories(${wtarget} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${wtarget} PUBLIC ${dtarget} ${ARG_WINDOW_DEPS})
  else()
    add_library(${wtarget} INTERFACE)
    target_link_libraries(${wtarget} INTERFACE ${dtarget} ${ARG_WINDOW_DEPS})
  endif()
endfunction()
