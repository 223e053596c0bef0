# The game's tests: one program; each game folder's tests (tests/<folder>/CMakeLists.txt) add
# their sources with target_sources(game_tests PRIVATE ...).
set(_game_test_dirs)
foreach(sub core level input actors ui meta audio quality diagnostics scenes app fuzz)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
    list(APPEND _game_test_dirs ${sub})
  endif()
endforeach()

if(_game_test_dirs)
  add_executable(game_tests)
  target_link_libraries(game_tests PRIVATE game platform GTest::gmock GTest::gtest_main)
  target_include_directories(game_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(game_tests PRIVATE DRAINFALL_ASSET_DIR="${DRAINFALL_ASSET_DIR}"
    DRAINFALL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  drainfall_warnings(game_tests)
  foreach(sub ${_game_test_dirs})
    add_subdirectory(${sub})
  endforeach()
  gtest_discover_tests(game_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
