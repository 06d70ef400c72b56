# The Windows build: the engine, the system layer, the toolkit with its Win32 backend, the
# editor, the instrument with its VST 2.4 adapter as Sorrel.dll, the host library with
# sorrel-inspect and sorrel-render, and the test suites that run under wine.
# C99 printf formats (%zu) from the runtime, which msvcrt alone lacks.
add_compile_definitions(UNICODE _UNICODE NOMINMAX __USE_MINGW_ANSI_STDIO=1)
add_subdirectory(engine)
add_subdirectory(system)

# PNG goes through stb_image's headers (Debian's libstb-dev) and zlib, linked in statically.
set(ZLIB_USE_STATIC_LIBS ON)
set(SORREL_STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's headers (Debian's libstb-dev)")
if(NOT EXISTS ${SORREL_STB_INCLUDE_DIR}/stb_image.h)
  message(FATAL_ERROR "stb_image.h not found in ${SORREL_STB_INCLUDE_DIR}: install libstb-dev")
endif()
add_subdirectory(toolkit)
add_subdirectory(editor)
add_subdirectory(plugin)

# The VST 2.4 host library, which loads modules with LoadLibraryExW, sorrel-inspect and
# sorrel-render.
add_subdirectory(host)
add_subdirectory(tools/render)

if(SORREL_TESTS)
  enable_testing()
  # Debian's googletest package is source; it is built here for the target.
  set(SORREL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "googletest's source tree")
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SORREL_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)

  # The suites run under wine, in a prefix of this build's own and without a display;
  # they are listed when ctest starts, so building needs no wine.
  set(sorrel_wine_prefix ${CMAKE_BINARY_DIR}/wine)
  set(sorrel_wine_run ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${sorrel_wine_prefix} ${sorrel_wine_run})
  # A new prefix takes longer than the listing of the tests may: ctest makes it first.
  file(WRITE ${CMAKE_BINARY_DIR}/MakeWinePrefix.cmake "if(NOT EXISTS \"${sorrel_wine_prefix}/system.reg\")
  execute_process(COMMAND env \"WINEPREFIX=${sorrel_wine_prefix}\" \"${sorrel_wine_run}\" cmd /c exit)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/MakeWinePrefix.cmake)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  include(GoogleTest)
  add_compile_options(-g1)

  add_subdirectory(tests/support)
  add_subdirectory(tests/engine)
  add_subdirectory(tests/system)
  add_subdirectory(tests/toolkit)
  add_subdirectory(tests/plugin)
  add_subdirectory(tests/editor)
  # The host and renderer tests with their test modules as DLLs.
  add_subdirectory(tests/host)
  add_subdirectory(tests/tools/render)
  add_subdirectory(tests/windows)
endif()
