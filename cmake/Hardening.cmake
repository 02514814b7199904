# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as dpkg-buildflags gives them, for everything this
# project builds, so every program the package installs has them: fortified
# C library calls, the stack protector, format checks, read-only relocations
# bound at start. Executables are position independent by the compiler's own
# default. Optimisation and debug information stay the build type's.
option(TEVRIX_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(TEVRIX_HARDENING AND NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags (dpkg-dev) not found; configure with -DTEVRIX_HARDENING=OFF "
                      "to build without the hardening flags")
endif()

function(tevrix_build_flags kind result)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

if(TEVRIX_HARDENING)
  tevrix_build_flags(CPPFLAGS cppflags)
  tevrix_build_flags(CXXFLAGS cxxflags)
  tevrix_build_flags(LDFLAGS ldflags)
  # Fortified calls need the optimiser; a Debug build goes without them.
  list(TRANSFORM cppflags REPLACE "^(-D_FORTIFY_SOURCE=.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
  add_compile_options(${cppflags} ${cxxflags})
  add_link_options(${ldflags})
endif()
