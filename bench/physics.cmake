drainfall_bench(physics_bench ${CMAKE_CURRENT_SOURCE_DIR}/PhysicsBench.cpp)
# The bare Box2D runs next to the wrapper's, measured in the same program.
target_link_libraries(physics_bench PRIVATE platform box2d::box2d)
