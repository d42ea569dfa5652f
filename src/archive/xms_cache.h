// The copy of the data file in one XMS block: upload at start-up with its
// progress line, the two moves with their odd-length rule, and release.
#pragma once

#include <cstdint>

namespace vk {

// Size of the block in KB: the sum of (Size div 1024) over all rows plus
// 768 KB of room for the generated pages.
uint64_t XmsNeedKb();
uint64_t XmsBlockSizeKb();

// Number of progress dots after uploaded_bytes: round((uploaded div 1024)
// / need * 25).
int XmsDots(uint64_t uploaded_bytes, uint64_t need_kb);

// Copies the data file into XMS when a driver is present and allowed;
// writes its own console line. Sets XmsMode on success.
void UploadToXms(bool allowed);

// Moves between conventional memory and the block. count may be odd; a
// read then leaves destination[count] as it was. Both set XmsStatus.
uint16_t XmsWrite(uint16_t handle, const void* source, uint32_t count, uint32_t offset);
uint16_t XmsRead(uint16_t handle, void* destination, uint32_t count, uint32_t offset);

// Frees the block when XmsMode; safe to call more than once.
void ReleaseXms();

}  // namespace vk
