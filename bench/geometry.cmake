drainfall_bench(geometry_bench ${CMAKE_CURRENT_SOURCE_DIR}/GeometryBench.cpp)
target_link_libraries(geometry_bench PRIVATE platform)
