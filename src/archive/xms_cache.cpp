#include "archive/xms_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "archive/archive.h"
#include "format/scramble.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/xms.h"

namespace vk {

namespace {

// Handle 0 stands for conventional memory, where the offset is a plain address. A result of 1
// means success.
uint16_t Move(uint32_t length, uint16_t src_handle, uint64_t src_offset, uint16_t dst_handle,
              uint64_t dst_offset) {
  pc::XmsMoveDescriptor d;
  d.length = length;
  d.source_handle = src_handle;
  d.source_offset = src_offset;
  d.destination_handle = dst_handle;
  d.destination_offset = dst_offset;
  return pc::XmsMoveBlock(d);
}

uint64_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

// 65535 rows of up to 2 GiB each: the sum needs 64 bits.
uint64_t XmsNeedKb() {
  uint64_t need = 0;
  for (uint16_t r = 1; r <= RowCount(); ++r) {
    const int32_t size = Row(r).Size;
    if (size > 0) need += static_cast<uint32_t>(size) / 1024;
  }
  return need;
}

uint64_t XmsBlockSizeKb() { return XmsNeedKb() + 768; }

int XmsDots(uint64_t uploaded_bytes, uint64_t need_kb) {
  if (need_kb == 0) return 25;
  const double figure = static_cast<double>(uploaded_bytes / 1024) / need_kb * 25.0;
  return static_cast<int>(std::lround(figure));
}

// The driver moves even lengths only. An odd count moves its even part
// directly and the last byte through a two-byte scratch pair, so that
// exactly count bytes change on either side and nothing outside the
// caller's buffer is read or written.
uint16_t XmsWrite(uint16_t handle, const void* source, uint32_t count, uint32_t offset) {
  ArchiveState& a = Archive();
  const uint32_t even = count & ~1u;
  uint16_t status = Move(even, 0, Address(source), handle, offset);
  if (count & 1u) {
    uint8_t pair[2] = {0, 0};
    // The pair is fetched first so that the byte behind the last one goes back unchanged. With
    // count 5, bytes 0 to 3 move directly and byte 4 goes through the pair.
    uint16_t s = Move(2, handle, offset + even, 0, Address(pair));
    pair[0] = static_cast<const uint8_t*>(source)[even];
    if (s == 1) s = Move(2, 0, Address(pair), handle, offset + even);
    status = (status == 1 && s == 1) ? 1 : 0;
  }
  a.XmsStatus = status;
  return status;
}

uint16_t XmsRead(uint16_t handle, void* destination, uint32_t count, uint32_t offset) {
  ArchiveState& a = Archive();
  const uint32_t even = count & ~1u;
  uint16_t status = Move(even, handle, offset, 0, Address(destination));
  if (count & 1u) {
    uint8_t pair[2] = {0, 0};
    const uint16_t s = Move(2, handle, offset + even, 0, Address(pair));
    if (s == 1) static_cast<uint8_t*>(destination)[even] = pair[0];
    status = (status == 1 && s == 1) ? 1 : 0;
  }
  a.XmsStatus = status;
  return status;
}

void UploadToXms(bool allowed) {
  ArchiveState& a = Archive();
  if (!allowed || !pc::XmsInstalled()) return;
  const uint64_t need = XmsNeedKb();
  const uint64_t block_kb = XmsBlockSizeKb();
  const uint64_t free_kb = pc::XmsQueryLargestFreeKb();
  if (block_kb >= free_kb) {
    pc::ConsoleWriteLine("Nincs (el\x82g) XMS! \"Kis-mem\xA2ria\" \x81zemm\xA2"
                         "d... ");
    return;
  }
  pc::ConsoleWrite("Az adatok felt\x94lt\x82se az XMS mem\xA2ri\xA0"
                   "ba: [");
  const int column = pc::ConsoleWhereX();
  const int row = pc::ConsoleWhereY();
  pc::ConsoleWrite("                           ]");
  pc::ConsoleGotoXY(column, row);

  uint16_t handle = 0;
  const uint16_t status = pc::XmsAllocateBlock(static_cast<uint16_t>(block_kb), handle);
  a.XmsStatus = status;
  // Without a block the disk file stays in use; the line is still closed.
  const bool have_block = status == 1;
  if (have_block) {
    a.XmsHandle = handle;
    a.XmsMode = true;
  }

  int err = pc::DosSeek(a.DataFile, 0);
  if (err != 0) IoFailure(kIoSeek, kDataFileName, err);
  // Counted in 64 bits; a data file longer than the block (a search page
  // left behind past the entries) fills the block and no more, so no count
  // wraps back over the copy.
  const uint64_t block_bytes = block_kb * 1024;
  uint64_t uploaded = 0;
  int last_dots = 0;
  uint32_t n = 0;
  do {
    n = 0;
    err = pc::DosRead(a.DataFile, a.TransferBuffer.data(), WindowSize, n);
    if (err != 0) IoFailure(kIoRead, kDataFileName, err);
    XorInPlace(a.TransferBuffer.data(), n, BoundIssue().ScrambleKey);
    n = static_cast<uint32_t>(std::min<uint64_t>(n, block_bytes - uploaded));
    if (have_block) XmsWrite(handle, a.TransferBuffer.data(), n, static_cast<uint32_t>(uploaded));
    uploaded += n;
    const int dots = XmsDots(uploaded, need);
    if (dots != last_dots) {
      pc::ConsoleWrite(".");
      last_dots = dots;
    }
  } while (n == static_cast<uint32_t>(WindowSize) && uploaded < block_bytes);

  pc::ConsoleGotoXY(pc::ConsoleWhereX() + 3, pc::ConsoleWhereY());
  pc::ConsoleWriteLine("K\x82sz! ");
}

// Belongs after CloseDataFile, which leaves the file uncut only while XmsMode is set. Pages
// written into the block are gone afterwards, and reads go to the data file again.
void ReleaseXms() {
  ArchiveState& a = Archive();
  if (!a.XmsMode) return;
  pc::XmsFreeBlock(a.XmsHandle);
  a.XmsMode = false;
  a.XmsHandle = 0;
}

}  // namespace vk
