target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/scenes/SoundManagerTemplate.cpp)
