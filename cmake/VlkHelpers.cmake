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

# vlk_add_test(<name> SOURCES ... LIBS ... [LABELS ...] [PARTS <part> ...]):
# one QtTest program, run headless under CTest. A slow program runs in PARTS:
# each part is a comma-separated list of its test functions and becomes a
# test of its own (<name>_1, <name>_2, ...) that CTest runs side by side with
# the others; <name>_parts fails when a test function is in no part.
# Programs labelled "webengine" or "chat" get the plugin they load.
function(vlk_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;PARTS" ${ARGN})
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
  set(engine "")
  if("webengine" IN_LIST ARG_LABELS)
    string(APPEND asan_options ":new_delete_type_mismatch=0")
    # The engine comes from its plugin, built before the test runs.
    add_dependencies(${name} vlk_webengine)
    set(engine ";VLK_WEBENGINE_PLUGIN=$<TARGET_FILE:vlk_webengine>")
  endif()
  # Everything that goes out on the network does so through its plugin.
  add_dependencies(${name} vlk_network)
  string(APPEND engine ";VLK_NETWORK_PLUGIN=$<TARGET_FILE:vlk_network>")
  # The chat's message store comes from its plugin as well.
  if("chat" IN_LIST ARG_LABELS)
    add_dependencies(${name} vlk_imstore)
    string(APPEND engine ";VLK_IMSTORE_PLUGIN=$<TARGET_FILE:vlk_imstore>")
  endif()
  set_tests_properties(${tests} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;QT_LOGGING_RULES=qt.webenginecontext.info=false;QTWEBENGINE_DISABLE_SANDBOX=1;ASAN_OPTIONS=${asan_options};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1${engine}")
endfunction()
