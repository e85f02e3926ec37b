# SPDX-License-Identifier: MIT
# The programs, as the build reads them: one row each, in the order of the
# table of scene/programs.h, which holds each program's whole record. The
# two must agree on names, kinds and labels; scene/programs.cpp checks it
# when it compiles, against the list written from this file.
#
#   name|kind|label|summary|description
#
# kind: viewer (started by the user) or saver (started by a screen-saver
# host). summary and description are a saver's words for its manual page and
# desktop entry ("A screen saver showing <summary>"; "<name> <description>").
set(ORRELIA_PROGRAMS
  "planet-viewer|viewer|Planet Viewer||"
  "planet-saver|saver|Planet Saver|the Sun, nine planets and their moons|draws the scene of planet-viewer(1) with its own orbital rates: the Sun, nine planets and their moons as lit, textured spheres before fixed stars, with a ringed planet among them. One frame is drawn every 5 ms, moved on by the time since the one before."
  "orrery-saver|saver|Orrery Saver|a close-up orrery|draws a close-up orrery: the Sun, nine planets and twenty moons as lit, textured spheres before a field of stars. Every angle is stepped by a fixed amount once every 5 ms."
)

# orrelia_program(ROW PREFIX) sets PREFIX_NAME, PREFIX_KIND, PREFIX_LABEL,
# PREFIX_SUMMARY and PREFIX_DESCRIPTION from a row, and the names the build
# gives the program's generated files and symbols: PREFIX_FILE
# (planet_viewer) and PREFIX_IDENTIFIER (planetViewer).
function(orrelia_program row prefix)
  string(REPLACE "|" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 5)
    message(FATAL_ERROR "scene/programs.cmake: a row has 5 fields, not ${count}: ${row}")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 kind)
  if(NOT kind MATCHES "^(viewer|saver)$")
    message(FATAL_ERROR "scene/programs.cmake: ${name} is of no known kind: ${kind}")
  endif()
  string(REPLACE "-" "_" file ${name})
  string(REPLACE "-" ";" words ${name})
  set(identifier "")
  foreach(word IN LISTS words)
    if(identifier STREQUAL "")
      set(identifier ${word})
    else()
      string(SUBSTRING ${word} 0 1 first)
      string(TOUPPER ${first} first)
      string(SUBSTRING ${word} 1 -1 rest)
      string(APPEND identifier ${first}${rest})
    endif()
  endforeach()
  set(${prefix}_NAME ${name} PARENT_SCOPE)
  set(${prefix}_KIND ${kind} PARENT_SCOPE)
  list(GET fields 2 value)
  set(${prefix}_LABEL "${value}" PARENT_SCOPE)
  list(GET fields 3 value)
  set(${prefix}_SUMMARY "${value}" PARENT_SCOPE)
  list(GET fields 4 value)
  set(${prefix}_DESCRIPTION "${value}" PARENT_SCOPE)
  set(${prefix}_FILE ${file} PARENT_SCOPE)
  set(${prefix}_IDENTIFIER ${identifier} PARENT_SCOPE)
endfunction()

# The names by kind, in the list's order.
set(ORRELIA_PROGRAM_NAMES)
set(ORRELIA_SAVER_NAMES)
set(ORRELIA_VIEWER_NAMES)
foreach(row IN LISTS ORRELIA_PROGRAMS)
  orrelia_program("${row}" program)
  list(APPEND ORRELIA_PROGRAM_NAMES ${program_NAME})
  if(program_KIND STREQUAL "saver")
    list(APPEND ORRELIA_SAVER_NAMES ${program_NAME})
  else()
    list(APPEND ORRELIA_VIEWER_NAMES ${program_NAME})
  endif()
endforeach()
