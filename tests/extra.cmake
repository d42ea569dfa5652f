# The picture tool's output is checked by tests/pcxwrite_generated_test.cpp.
if(TARGET vk14_pcxgen)
  add_dependencies(vk14_tests vk14_pcxgen)
  target_compile_definitions(vk14_tests PRIVATE VK14_PCXGEN="$<TARGET_FILE:vk14_pcxgen>")
endif()
# The animation tests compare our FLI decoding with libavcodec's.
pkg_check_modules(VK14_AV IMPORTED_TARGET libavcodec libavutil)
if(VK14_AV_FOUND)
  target_link_libraries(vk14_tests PRIVATE PkgConfig::VK14_AV)
  target_compile_definitions(vk14_tests PRIVATE VK14_HAVE_LIBAV=1)
endif()
if(TARGET vk14_fligen)
  add_dependencies(vk14_tests vk14_fligen)
  target_compile_definitions(vk14_tests PRIVATE VK14_FLIGEN="$<TARGET_FILE:vk14_fligen>")
endif()
# The issue's modules are loaded by a second, independent module library
# (libxmp) in tests/modgen_modules_test.cpp.
pkg_check_modules(VK14_XMP IMPORTED_TARGET libxmp)
if(VK14_XMP_FOUND)
  target_link_libraries(vk14_tests PRIVATE PkgConfig::VK14_XMP)
  target_compile_definitions(vk14_tests PRIVATE VK14_HAVE_LIBXMP=1)
endif()
if(TARGET vk14_modgen)
  add_dependencies(vk14_tests vk14_modgen)
  target_compile_definitions(vk14_tests PRIVATE VK14_MODGEN="$<TARGET_FILE:vk14_modgen>")
endif()
# The issue builder's tests build fixture issues in-process; the full-size
# issue's tests also run the reader built for it (vk14_full).
target_link_libraries(vk14_tests PRIVATE vk14_fullissue_lib)
if(TARGET vk14_full)
  add_dependencies(vk14_tests vk14_full)
  target_compile_definitions(vk14_tests PRIVATE VK14_FULL_BINARY="$<TARGET_FILE:vk14_full>")
endif()
