target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/input/InputManager.cpp
  ${CMAKE_SOURCE_DIR}/input/Tutorial.cpp)
