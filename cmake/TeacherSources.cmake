# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's server without its main(), as the library tevrix_teacher: the
# station protocol's server end and the store of reports. It links the core
# and the databases' own client libraries, never Qt. Included by the root
# project and by the fuzz project, after CoreSources.cmake.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

file(GLOB TEACHER_SOURCES CONFIGURE_DEPENDS
     ${TEVRIX_CORE_ROOT}/src/teacher/*.cpp
     ${TEVRIX_CORE_ROOT}/src/teacher/protocol/*.cpp
     ${TEVRIX_CORE_ROOT}/src/teacher/store/*.cpp)
list(REMOVE_ITEM TEACHER_SOURCES ${TEVRIX_CORE_ROOT}/src/teacher/main.cpp)
add_library(tevrix_teacher STATIC ${TEACHER_SOURCES})
target_link_libraries(tevrix_teacher PUBLIC tevrix_core PkgConfig::SQLITE3 PkgConfig::LIBPQ)
