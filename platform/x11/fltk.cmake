# SPDX-License-Identifier: MIT
# Finds the toolkit, FLTK 1.3 or 1.4, through its own fltk-config, which
# both series ship, and makes the target `fltk_base`: the base library, its
# headers and what they need (1.4's name Cairo's). The CMake packages are no
# road: Debian 13's 1.4 package defines its fluid target twice and fails to
# load, and 1.3's needs fluid and the OpenGL headers, which the program
# never uses.
find_program(FLTK_CONFIG fltk-config REQUIRED)

function(fltk_config_words option variable)
  execute_process(COMMAND ${FLTK_CONFIG} ${option} OUTPUT_VARIABLE words OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(words UNIX_COMMAND "${words}")
  set(${variable} ${words} PARENT_SCOPE)
endfunction()

fltk_config_words(--version FLTK_VERSION)
if(FLTK_VERSION VERSION_LESS 1.3 OR NOT FLTK_VERSION VERSION_LESS 1.5)
  message(FATAL_ERROR "FLTK ${FLTK_VERSION} found; the program is built with the 1.3 or the 1.4 series")
endif()
fltk_config_words(--cxxflags FLTK_CXXFLAGS)
fltk_config_words(--ldflags FLTK_LDFLAGS)

# Header folders become include folders, so that CMake leaves out the
# compiler's own (a -I/usr/include would reorder the C++ library's headers).
add_library(fltk_base INTERFACE)
foreach(flag IN LISTS FLTK_CXXFLAGS)
  if(flag MATCHES "^-I(.+)")
    target_include_directories(fltk_base SYSTEM INTERFACE ${CMAKE_MATCH_1})
  else()
    target_compile_options(fltk_base INTERFACE ${flag})
  endif()
endforeach()
target_link_libraries(fltk_base INTERFACE ${FLTK_LDFLAGS})
if(NOT FLTK_VERSION VERSION_LESS 1.4)
  # The toolkit finds the program's choice of X11 by this name (fltk_series.cpp).
  target_link_options(fltk_base INTERFACE LINKER:--export-dynamic-symbol=fl_disable_wayland)
endif()
message(STATUS "FLTK ${FLTK_VERSION}")
