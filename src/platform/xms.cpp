/*
 * Keeps extended memory blocks as byte vectors under 16-bit handles, with one free-space counter
 * that allocation lowers and freeing raises. Moves resolve both sides to pointers before copying.
 * Results follow the driver's style: 1 for success, 0 for failure.
 */
#include "platform/xms.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

XmsState g_xms;

// The bytes of one side of a move, or nullptr when the range lies outside
// its block.
uint8_t* Side(uint16_t handle, uint64_t offset, uint32_t length) {
  if (handle == 0) return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(offset));
  auto it = g_xms.blocks.find(handle);
  if (it == g_xms.blocks.end()) return nullptr;
  // Subtracting after the offset test avoids overflow: in a 1024-byte block, offset 1000 allows 24
  // bytes and refuses 26.
  if (offset > it->second.size() || it->second.size() - offset < length) return nullptr;
  return it->second.data() + offset;
}

}  // namespace

XmsState& Xms() { return g_xms; }

bool XmsInstalled() { return g_xms.installed; }

uint16_t XmsQueryLargestFreeKb() { return g_xms.installed ? g_xms.largest_free_kb : 0; }

uint16_t XmsAllocateBlock(uint16_t size_kb, uint16_t& handle) {
  if (!g_xms.installed || size_kb > g_xms.largest_free_kb) return 0;
  handle = g_xms.next_handle++;
  g_xms.blocks[handle].assign(size_t{size_kb} * 1024, 0);
  g_xms.largest_free_kb = static_cast<uint16_t>(g_xms.largest_free_kb - size_kb);
  return 1;
}

uint16_t XmsFreeBlock(uint16_t handle) {
  auto it = g_xms.blocks.find(handle);
  if (it == g_xms.blocks.end()) return 0;
  const size_t kb = it->second.size() / 1024;
  g_xms.blocks.erase(it);
  // The sum is capped so that it cannot wrap in 16 bits.
  g_xms.largest_free_kb = static_cast<uint16_t>(std::min<size_t>(65535, g_xms.largest_free_kb + kb));
  return 1;
}

uint16_t XmsMoveBlock(const XmsMoveDescriptor& move) {
  ++g_xms.moves;
  // Odd lengths fail and zero succeeds before either handle is looked at.
  if (move.length % 2 != 0) return 0;
  if (move.length == 0) return 1;
  uint8_t* source = Side(move.source_handle, move.source_offset, move.length);
  uint8_t* destination = Side(move.destination_handle, move.destination_offset, move.length);
  if (source == nullptr || destination == nullptr) return 0;
  // Both sides may lie in the same block and overlap, which memcpy would not allow.
  std::memmove(destination, source, move.length);
  return 1;
}

}  // namespace pc
