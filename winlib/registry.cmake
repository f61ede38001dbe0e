# The registry reader of the window library and its tests.
#
# winlib_registry_core: what a registry value's kind and bytes read as, the
# reader's errors and the registry view it asks for; pure code, built and
# tested in every lane.
# winlib_registry (Windows): the reader TRegistry itself, apart from the
# window controls, so that the import and its tests link only the registry.
add_library(winlib_registry_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/registryvalue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registryview.cpp)
target_include_directories(winlib_registry_core PUBLIC ${PROJECT_SOURCE_DIR})

kelvarro_add_gtest(registry_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/registryvalue_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/registryview_test.cpp
  LIBRARIES winlib_registry_core)

if(WIN32)
  add_library(winlib_registry STATIC ${CMAKE_CURRENT_LIST_DIR}/registry.cpp)
  target_include_directories(winlib_registry PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(winlib_registry PUBLIC winlib_registry_core winlib_handles advapi32)

  kelvarro_add_gtest(registry_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/registry_test.cpp
    LIBRARIES winlib_registry)
endif()
