target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/actors/Fish.cpp)
target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/actors/Ball.cpp
  ${CMAKE_SOURCE_DIR}/actors/BallDrain.cpp
  ${CMAKE_SOURCE_DIR}/actors/BallMystery.cpp
  ${CMAKE_SOURCE_DIR}/actors/Cup.cpp)
