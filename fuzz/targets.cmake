# Every fuzz target: fuzz/NAME_fuzz.cpp, its kept corpus in fuzz/corpus/NAME
# and inputs that once crashed it in fuzz/crashes/NAME.
set(VK14_FUZZ_TARGETS
  pcx_screen pcx_draw pcx_view fli settings sound_config module_identify builder_text
  page export search issue_table script command_line entry_list)
