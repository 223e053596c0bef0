target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/level/PolygonGenerator.cpp)
target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/level/Fence.cpp
  ${CMAKE_SOURCE_DIR}/level/FencePlaceholder.cpp
  ${CMAKE_SOURCE_DIR}/level/LevelCreator.cpp
  ${CMAKE_SOURCE_DIR}/level/LevelSegment.cpp
  ${CMAKE_SOURCE_DIR}/level/MeshExtensions.cpp)
target_sources(game PRIVATE
  ${CMAKE_SOURCE_DIR}/level/CutGeometry.cpp
  ${CMAKE_SOURCE_DIR}/level/Progress.cpp
  ${CMAKE_SOURCE_DIR}/level/Slicing.cpp)
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/level/BallSpawning.cpp)
