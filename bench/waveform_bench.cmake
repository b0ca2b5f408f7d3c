# The waveform benchmark: pyramid, first draw and repaints of the strip's canvas, offscreen.
add_executable(waveform_bench ${CMAKE_CURRENT_LIST_DIR}/waveform_bench.cpp)
target_link_libraries(waveform_bench PRIVATE benchmark::benchmark oktu_window)
