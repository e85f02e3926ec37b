# SPDX-License-Identifier: MIT
# The stored-bitmap reader. Included by platform/CMakeLists.txt; pure C++,
# so every program, test and fuzzer can link it. A program links its own
# pictures (bitmaps_<program>, made in tools/) and hands them to
# setProgramBitmaps.
add_library(platform_bitmaps STATIC ${CMAKE_CURRENT_LIST_DIR}/bitmaps.cpp)
