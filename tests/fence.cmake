# SPDX-License-Identifier: MIT
# The fence: only platform/ includes window-system headers (SDL, X11, GLX,
# EGL, Wayland), so that scene, texture, viewer and saver code runs the same
# in a window, a screen saver and a headless test. The one exception is the
# test support that drives real programs in X servers.
#
#   cmake -DSOURCE_DIR=... -P fence.cmake
cmake_minimum_required(VERSION 3.25)
set(exceptions tests/support/x_session.cpp)
set(window_system "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|X11/[^>\"]*|GL/glx[^>\"]*|EGL/[^>\"]*|wayland-[^>\"]*)[>\"]")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.c ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp)
set(checked 0)
set(crossings "")
foreach(source IN LISTS sources)
  if(source MATCHES "^(build[^/]*|platform)/" OR source IN_LIST exceptions)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "${window_system}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND crossings "${source}: ${line}")
  endforeach()
endforeach()
if(checked LESS 20)
  message(FATAL_ERROR "the fence check found only ${checked} sources under ${SOURCE_DIR}")
endif()
if(crossings)
  list(JOIN crossings "\n  " listed)
  message(FATAL_ERROR "window-system headers outside platform/:\n  ${listed}")
endif()
message(STATUS "${checked} sources outside platform/ include no window-system header")
