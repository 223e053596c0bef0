target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/level/PolygonGenerator.cpp)
