# GoogleTest for both lanes and the helper that adds a test program.
#
# native: the system's GoogleTest.
# Windows: GoogleTest cross-built from /usr/src/googletest; test programs run
#         under Wine through ${CMAKE_BINARY_DIR}/wine-run (the emulator named by
#         the toolchain file), in a Wine prefix of the build folder's own.
enable_testing()
include(GoogleTest)

if(WIN32)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # The Wine side that matches the build: 32-bit Wine and a win32 prefix for
  # i686 programs, 64-bit Wine and a win64 prefix for x86_64 programs.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    file(WRITE ${CMAKE_BINARY_DIR}/wine-arch "win64\n")
  else()
    file(WRITE ${CMAKE_BINARY_DIR}/wine-arch "win32\n")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
else()
  find_package(GTest REQUIRED)
endif()

# kelvarro_add_gtest(<name> SOURCES <files...> [LIBRARIES <targets...>])
# Builds a GoogleTest program and registers each of its tests with CTest.
# Discovery runs when the tests run, so that on the win32 lane it happens
# under Wine, after the test command has started the Wine session.
function(kelvarro_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
endfunction()
