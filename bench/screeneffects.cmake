# One software frame of the screens that carry the water effects, with the effects on and off.
drainfall_bench(screen_effects_bench ${CMAKE_CURRENT_SOURCE_DIR}/ScreenEffectsBench.cpp)
target_link_libraries(screen_effects_bench PRIVATE game)
