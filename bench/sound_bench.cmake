# The conversion benchmark: 60 s of 44.1 kHz 16-bit stereo to the module's sound.
add_executable(sound_bench ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
target_link_libraries(sound_bench PRIVATE benchmark::benchmark oktu_sound PkgConfig::SNDFILE)
target_include_directories(sound_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
