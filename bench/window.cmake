# The game's window beside an empty SDL window, under a display: CPU share and peak memory.
drainfall_bench(window_bench ${CMAKE_CURRENT_SOURCE_DIR}/WindowBench.cpp)
target_link_libraries(window_bench PRIVATE SDL2::SDL2)
add_dependencies(window_bench drainfall)
target_compile_definitions(window_bench PRIVATE DRAINFALL_APP="$<TARGET_FILE:drainfall>")
