# The animation benchmark decodes against libavcodec's FLIC decoder and
# makes the issue's animations with the tool.
pkg_check_modules(VK14_BENCH_AV IMPORTED_TARGET libavcodec libavutil)
if(VK14_BENCH_AV_FOUND)
  target_link_libraries(vk14_bench PRIVATE PkgConfig::VK14_BENCH_AV)
  target_compile_definitions(vk14_bench PRIVATE VK14_HAVE_LIBAV=1)
endif()
if(TARGET vk14_fligen)
  add_dependencies(vk14_bench vk14_fligen)
  target_compile_definitions(vk14_bench PRIVATE VK14_FLIGEN="$<TARGET_FILE:vk14_fligen>")
endif()
# The sound benchmarks play the issue's modules from the build folder.
target_compile_definitions(vk14_bench PRIVATE VK14_BUILD_DIR="${CMAKE_BINARY_DIR}")
# The export benchmark builds a scaled copy of the demo issue with the builder.
if(TARGET vk14_issuebuild_lib)
  target_link_libraries(vk14_bench PRIVATE vk14_issuebuild_lib)
endif()
