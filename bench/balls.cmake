drainfall_bench(balls_bench ${CMAKE_CURRENT_SOURCE_DIR}/BallsBench.cpp)
# The bare Box2D run sits next to the game's, measured in the same program.
target_link_libraries(balls_bench PRIVATE game platform box2d::box2d)
