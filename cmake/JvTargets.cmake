# Every library and test program takes all sources below its folders, so that
# adding a class means adding its two files and nothing else.
function(jv_collect_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Precompiled headers: the standard library and Qt headers that most sources include are
# parsed once per kind of target rather than once per source. Four donor targets hold
# the headers (below the forms: Qt Core only, so a lower layer that reaches for a widget
# header still fails to compile; the forms and the application: Qt Widgets too; and each
# of those with GoogleTest for the test programs); every other target reuses one of them.
# Off by default, so that a developer's builds keep sharing the compiler cache with each
# other; the test command turns it on for both of its builds (clang parses the headers in a
# third of the time with it; GCC's precompiled header is far larger and gains less, but
# still some).
option(JV_PCH "Precompile the standard library, Qt and GoogleTest headers" OFF)
set(JV_PCH_CORE
  <algorithm> <array> <cstddef> <cstdint> <cstring> <functional> <limits> <map> <memory>
  <optional> <set> <span> <stdexcept> <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QPointer> <QSettings> <QString> <QStringList> <QTemporaryDir>)
set(JV_PCH_GUI
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPlainTextEdit> <QPushButton>
  <QRadioButton> <QVBoxLayout> <QWidget>)
set(JV_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# jv_pch_donor(name HEADERS header... DEPS target...): a target with no code of its own
# that builds one precompiled header with the compile options its users get from DEPS.
function(jv_pch_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PchDonor.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# jv_use_pch(target KIND core|gui [TEST]): reuses the donor's precompiled header.
function(jv_use_pch target)
  cmake_parse_arguments(ARG "TEST" "KIND" "" ${ARGN})
  if(NOT JV_PCH)
    return()
  endif()
  set(donor jv_pch_${ARG_KIND})
  if(ARG_TEST)
    set(donor ${donor}_test)
  endif()
  if(NOT TARGET ${donor})
    set(headers ${JV_PCH_CORE})
    set(deps Qt6::Core)
    if(ARG_KIND STREQUAL "gui")
      list(APPEND headers ${JV_PCH_GUI})
      list(APPEND deps Qt6::Widgets Qt6::PrintSupport)
    endif()
    if(ARG_TEST)
      list(APPEND headers ${JV_PCH_TEST})
      list(APPEND deps GTest::gtest GTest::gmock)
    endif()
    jv_pch_donor(${donor} HEADERS ${headers} DEPS ${deps})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
  # Only the forms and the application have classes for moc: the other targets' moc file
  # is empty, and loading GCC's header image would be most of its cost.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# jv_add_library(name DIRS dir... DEPS target... [GUI])
function(jv_add_library name)
  cmake_parse_arguments(ARG "GUI" "" "DIRS;DEPS" ${ARGN})
  jv_collect_sources(sources ${ARG_DIRS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_GUI)
    jv_use_pch(${name} KIND gui)
  else()
    jv_use_pch(${name} KIND core)
  endif()
endfunction()

# jv_add_test(name DIRS dir... DEPS target... [GUI] [MODEL] [SHARDS n] [APART pattern]) — one
# GoogleTest program run by ctest; with SHARDS, as n ctest tests that each run every n-th case
# (GoogleTest's sharding), so a program whose cases mostly wait on time-outs runs on every core.
# APART leaves the cases of a GoogleTest filter pattern out of those tests, for ctest tests of
# their own (jv_add_test_shards).
function(jv_add_test name)
  cmake_parse_arguments(ARG "GUI;MODEL" "SHARDS;APART" "DIRS;DEPS" ${ARGN})
  jv_collect_sources(sources ${ARG_DIRS})
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/tests/support/EmptySuite.cpp)
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_main_gui)
    jv_use_pch(${name} KIND gui TEST)
  elseif(ARG_MODEL)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_main_model)
    jv_use_pch(${name} KIND core TEST)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_main_core)
    jv_use_pch(${name} KIND core TEST)
  endif()
  target_compile_definitions(${name} PRIVATE JV_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  set(filter)
  if(ARG_APART)
    set(filter "--gtest_filter=-${ARG_APART}")
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} ${filter})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_${shard} COMMAND ${name} ${filter})
    set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT 900 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# jv_add_test_shards(program name SHARDS n FILTER pattern) — the cases of a test program that match
# a GoogleTest filter pattern, as n ctest tests name_0 .. name_<n-1> that each run every n-th of
# them: a long table of cases spread over the cores.
function(jv_add_test_shards program name)
  cmake_parse_arguments(ARG "" "SHARDS;FILTER" "" ${ARGN})
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_${shard} COMMAND ${program} "--gtest_filter=${ARG_FILTER}")
    set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT 900 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
