# kalvor_warnings(<target>)
# The warnings every target of ours compiles with; with KALVOR_WERROR they fail
# the build (CI builds that way).
function(kalvor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # In a unit of several files every file but the first counts as a header to
  # GCC, which then warns of each class of a file that uses a type the file
  # keeps to itself; compiled alone, no such warning is given.
  if(KALVOR_UNITY)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(KALVOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The headers nearly every file of ours includes, precompiled once for each
# of three kinds of target rather than parsed again by every file:
#   domain   the libraries without widgets, tools/ and the test support
#   screen   the grid, the screens (ui/) and their registration
#   test     the test programs
# Each kind adds its own headers to those of the kind before it.
set(KALVOR_PCH_DOMAIN
  <QByteArray> <QDate> <QDateTime> <QFile> <QHash> <QObject> <QSqlDatabase> <QSqlQuery> <QString>
  <QStringList> <QVariant> <algorithm> <array> <chrono> <condition_variable> <cstdint> <cstring>
  <deque> <functional> <map> <memory> <mutex> <optional> <span> <stdexcept> <thread> <utility>
  <vector>)
set(KALVOR_PCH_SCREEN ${KALVOR_PCH_DOMAIN} <QDialog> <QLabel> <QLayout> <QLineEdit> <QPainter> <QWidget>)
set(KALVOR_PCH_TEST ${KALVOR_PCH_SCREEN} <QApplication> <QTemporaryDir> <QTest> <gtest/gtest.h>)

# kalvor_pch(<target> <domain|screen|test>)
# The first target of a kind compiles the kind's precompiled header; every
# later one reuses it (their flags differ only in defines those headers never
# test: GCC would refuse the header otherwise, and -Winvalid-pch with -Werror
# fails the build then).
function(kalvor_pch target kind)
  if(NOT KALVOR_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY KALVOR_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    string(TOUPPER ${kind} list)
    target_precompile_headers(${target} PRIVATE ${KALVOR_PCH_${list}})
    set_property(GLOBAL PROPERTY KALVOR_PCH_OWNER_${kind} ${target})
  endif()
endfunction()

# kalvor_module(<target> <folder> [DEPS targets...])
# Makes a static library of every .cpp in <folder> (not its subfolders) with the
# given dependencies; a folder without sources yet gives an interface library,
# so that the dependency graph can be written down before the code exists.
function(kalvor_module target folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${folder}/*.h)
  if(srcs)
    add_library(${target} STATIC ${srcs} ${hdrs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    kalvor_warnings(${target})
    if(folder MATCHES "(^|/)ui$" OR folder STREQUAL "grid")
      kalvor_pch(${target} screen)
    else()
      kalvor_pch(${target} domain)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# kalvor_tests(<name> <folder> [DEPS targets...])
# One test executable per test folder (tests are grouped, not one per file).
function(kalvor_tests name folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${M_DEPS} GTest::gtest GTest::gmock Qt6::Test kalvor_testmain)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE KALVOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  kalvor_warnings(${name})
  kalvor_pch(${name} test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 600)
endfunction()
