# The value readings and "%@" formatting of platform/core.
vlk_fuzz_target(NAME values
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_values.cpp
  LIBS platform_core
  CORPUS corpus/values)
