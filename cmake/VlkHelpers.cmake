# vlk_library(<name> SOURCES ... LIBS ...): one library per folder, static
# unless VLK_SHARED_LIBS asks for shared ones (the test build: sixty test
# programs then share one copy of the code instead of linking it each).
function(vlk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(VLK_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VLK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# vlk_plugin(<name> SOURCES ... LIBS ...): a plugin the application loads on
# first use (platform::LazyPlugin), built next to the application, where it is
# looked for, as "<name>.so".
function(vlk_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VLK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)
endfunction()

# vlk_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [PARTS <part> ...]
#              [PLUGINS <plugin> ...]):
# one QtTest program, run headless under CTest. A slow program runs in PARTS:
# each part is a comma-separated list of its test functions and becomes a
# test of its own (<name>_1, <name>_2, ...) that CTest runs side by side with
# the others; <name>_parts fails when a test function is in no part.
# Every program gets the network plugin, programs labelled "webengine" or
# "chat" the plugin they load, and PLUGINS names others (voicemedia, imstore):
# each built first and named in $VLK_<PLUGIN>_PLUGIN, under CTest and, when
# that is not set, for a program started by hand (tests/support/built_plugins.cpp).
function(vlk_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;PARTS;PLUGINS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VLK_WARNINGS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  set(tests "")
  if(ARG_PARTS)
    set(index 0)
    foreach(part ${ARG_PARTS})
      math(EXPR index "${index} + 1")
      string(REPLACE "," ";" functions "${part}")
      add_test(NAME ${name}_${index} COMMAND ${name} ${functions})
      list(APPEND tests ${name}_${index})
    endforeach()
    string(REPLACE ";" "," all_parts "${ARG_PARTS}")
    add_test(NAME ${name}_parts
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DPARTS=${all_parts}
              -P ${PROJECT_SOURCE_DIR}/cmake/VlkCheckParts.cmake)
    set_tests_properties(${name}_parts PROPERTIES LABELS "${ARG_LABELS}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  else()
    add_test(NAME ${name} COMMAND ${name})
    list(APPEND tests ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Chromium inside Qt WebEngine frees some objects through a base type that
  # its own build does not give a virtual destructor; that check stays on for
  # every program that does not load the engine.
  set(asan_options "detect_leaks=1")
  # Everything that goes out on the network does so through its plugin.
  set(plugins network ${ARG_PLUGINS})
  if("webengine" IN_LIST ARG_LABELS)
    string(APPEND asan_options ":new_delete_type_mismatch=0")
    # The engine comes from its plugin.
    list(APPEND plugins webengine)
  endif()
  # The chat's message store comes from its plugin as well.
  if("chat" IN_LIST ARG_LABELS)
    list(APPEND plugins imstore)
  endif()
  list(REMOVE_DUPLICATES plugins)
  set(engine "")
  set(built "")
  foreach(plugin ${plugins})
    add_dependencies(${name} vlk_${plugin})
    string(TOUPPER "${plugin}" variable)
    set(entry "VLK_${variable}_PLUGIN=$<TARGET_FILE:vlk_${plugin}>")
    string(APPEND engine ";${entry}")
    list(APPEND built "${entry}")
  endforeach()
  list(JOIN built "|" built)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/built_plugins.cpp)
  target_compile_definitions(${name} PRIVATE VLK_BUILT_PLUGINS="${built}")
  set_tests_properties(${tests} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;QT_LOGGING_RULES=qt.webenginecontext.info=false;QTWEBENGINE_DISABLE_SANDBOX=1;ASAN_OPTIONS=${asan_options};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1${engine}")
endfunction()
