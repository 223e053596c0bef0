target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/actors/Fish.cpp)
