# The registry reader of the window library (TRegistry) and its tests.
target_sources(winlib PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/registry.cpp)
target_link_libraries(winlib PUBLIC advapi32)

kelvarro_add_gtest(registry_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/registry_test.cpp
  LIBRARIES winlib kelvarro_testsupport)
