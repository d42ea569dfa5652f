// The XMS driver: presence, largest free block, allocate, free and move
// (functions 08h, 09h, 0Ah, 0Bh). Conventional memory is addressed by host
// pointers where the real descriptor holds segment:offset.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace pc {

struct XmsMoveDescriptor {
  uint32_t length = 0;  // must be even
  uint16_t source_handle = 0;
  uint64_t source_offset = 0;  // handle 0: a host pointer
  uint16_t destination_handle = 0;
  uint64_t destination_offset = 0;
};

struct XmsState {
  bool installed = true;
  uint16_t largest_free_kb = 65535;  // what function 08h reports
  std::map<uint16_t, std::vector<uint8_t>> blocks;
  uint16_t next_handle = 1;
  uint64_t moves = 0;
};

XmsState& Xms();

bool XmsInstalled();                                            // INT 2Fh AX=4300h
uint16_t XmsQueryLargestFreeKb();                               // function 08h, AX
uint16_t XmsAllocateBlock(uint16_t size_kb, uint16_t& handle);  // 09h, status
uint16_t XmsFreeBlock(uint16_t handle);                         // 0Ah, status
uint16_t XmsMoveBlock(const XmsMoveDescriptor& move);           // 0Bh, status

}  // namespace pc
