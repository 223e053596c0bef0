drainfall_bench(slicing_bench ${CMAKE_CURRENT_SOURCE_DIR}/SlicingBench.cpp)
target_link_libraries(slicing_bench PRIVATE game platform)
