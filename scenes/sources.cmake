target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/scenes/MainTemplate.cpp
  ${CMAKE_SOURCE_DIR}/scenes/SoundManagerTemplate.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/scenes/LevelTemplates.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/scenes/GameScene.cpp
  ${CMAKE_SOURCE_DIR}/scenes/Scenes.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/scenes/FishTemplates.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/scenes/InputTemplates.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/scenes/CheerUpTemplates.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/scenes/BallTemplates.cpp)
