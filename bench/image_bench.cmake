# The image checksum benchmark: the table-driven checksum against the bit-by-bit rule.
add_executable(image_bench ${CMAKE_CURRENT_LIST_DIR}/image_bench.cpp)
target_link_libraries(image_bench PRIVATE benchmark::benchmark oktu_image)
target_include_directories(image_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
