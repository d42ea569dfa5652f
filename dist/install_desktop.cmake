# Run by `cmake --install` (and cpack): installs the desktop entry with Exec
# naming the reader of this install's prefix, quoted as the desktop
# entry format requires when the path holds a space or a quoting character.
set(vk14_bin "${CMAKE_INSTALL_PREFIX}/${VK14_BINDIR}/vk14")
if(vk14_bin MATCHES "[ \"'\\\\$`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" vk14_bin "${vk14_bin}")
  set(vk14_bin "\"${vk14_bin}\"")
endif()
file(READ "${VK14_DESKTOP_SOURCE}" vk14_entry)
string(REPLACE "\nExec=vk14\n" "\nExec=${vk14_bin}\n" vk14_entry "${vk14_entry}")
get_filename_component(vk14_name "${VK14_DESKTOP_SOURCE}" NAME)
file(WRITE "${VK14_DESKTOP_WORK}/${vk14_name}" "${vk14_entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VK14_APPLICATIONS_DIR}" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES "${VK14_DESKTOP_WORK}/${vk14_name}")
