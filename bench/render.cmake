drainfall_bench(render_bench ${CMAKE_CURRENT_SOURCE_DIR}/RenderBench.cpp)
target_link_libraries(render_bench PRIVATE game)
