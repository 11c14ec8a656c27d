// PhraseTable: records of byte strings in a "P-TABLE" section.

#include "i18n/input/engine/lib/internal/phrase_table.h"

#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>

#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace i18n_input {
namespace engine {

namespace {

// Offsets of the header words inside the header.
constexpr uint32_t kReservedOffset = 0;
// Bytes taken by records, counted from the start of the body; also the identifier the next added
// phrase will get.
constexpr uint32_t kUsedOffset = 4;
// Bytes of the body that are saved and checksummed. It may exceed the used bytes and be smaller
// than the memory held.
constexpr uint32_t kDataSizeOffset = 8;
constexpr uint32_t kCountOffset = 12;

// The data size Initialize sets.
constexpr uint32_t kInitialDataSize = 8;

// Identifiers are ints: the records must end by 2^31 - 1.
constexpr uint64_t kMaxUsed = INT32_MAX;

// Computed in 64 bits, so that adding 3 to a value near 2^32 does not wrap. 5 becomes 8, and 8
// stays 8.
uint64_t Round4(uint64_t x) { return (x + 3) & ~static_cast<uint64_t>(3); }
uint64_t Round8(uint64_t x) { return (x + 7) & ~static_cast<uint64_t>(7); }

// Goes word by word instead of copying the struct, so the stored form depends on neither its
// layout nor the host's byte order.
void EncodeHeader(const PhraseTable::TableHeader& header, char* out) {
  StoreLittleEndian32(out + kReservedOffset, header.reserved);
  StoreLittleEndian32(out + kUsedOffset, header.used);
  StoreLittleEndian32(out + kDataSizeOffset, header.data_size);
  StoreLittleEndian32(out + kCountOffset, header.phrase_count);
}

PhraseTable::TableHeader DecodeHeader(const char* in) {
  PhraseTable::TableHeader header;
  header.reserved = LoadLittleEndian32(in + kReservedOffset);
  header.used = LoadLittleEndian32(in + kUsedOffset);
  header.data_size = LoadLittleEndian32(in + kDataSizeOffset);
  header.phrase_count = LoadLittleEndian32(in + kCountOffset);
  return header;
}

}  // namespace

// Before C++17, a static constexpr member needs this definition outside the class when it is bound
// to a reference.
constexpr uint32_t PhraseTable::kHeaderSize;
constexpr uint32_t PhraseTable::kMaxPhraseLength;

PhraseTable::PhraseTable() {}
PhraseTable::~PhraseTable() {}

// Works on local chunks and assigns them last, so a failure leaves the table as it was. The 8 zero
// bytes hold no record but keep the body non-empty, which CanWrite demands; a first phrase of up
// to 6 bytes fits in them.
bool PhraseTable::Initialize() {
  MemoryChunk header;
  MemoryChunk data;
  if (!header.Resize(kHeaderSize) || !header.SetZeroMemory()) return false;
  if (!data.Resize(kInitialDataSize) || !data.SetZeroMemory()) return false;
  StoreLittleEndian32(header.GetBasePointer() + kDataSizeOffset,
                      kInitialDataSize);
  header_ = header;
  data_ = data;
  return true;
}

// Without a full header the result is all zeros, and with 0 used bytes every lookup fails.
PhraseTable::TableHeader PhraseTable::ReadHeader() const {
  if (header_.GetSize() < kHeaderSize) return TableHeader{0, 0, 0, 0};
  return DecodeHeader(header_.GetConstBasePointer());
}

bool PhraseTable::WriteHeader(const TableHeader& header) {
  if (header_.GetSize() < kHeaderSize) return false;
  char* out = header_.GetBasePointer();
  if (out == nullptr) return false;
  EncodeHeader(header, out);
  return true;
}

// Lookups trust the smaller of the two bounds: 40 used bytes claimed over a 24-byte body give 24.
uint32_t PhraseTable::ReadableUsed(const TableHeader& header) const {
  return header.used < data_.GetSize() ? header.used : data_.GetSize();
}

// Every lookup rests on this test. A record is a 16-bit word with the length in the upper 14 bits
// and 1 in the low two, then the bytes, padded to a multiple of 4: five bytes give the word 5 * 4
// + 1 = 21 and occupy 8. Returns 0 for no record. It judges only the bytes at `id`; that a record
// really starts there follows from walking from 0. The 64-bit `id` takes signed and unsigned
// callers without wrapping.
uint32_t PhraseTable::RecordLength(int64_t id,
                                   const TableHeader& header) const {
  const int64_t used = ReadableUsed(header);
  if (id < 0 || id > used - 2) return 0;
  const uint16_t word = LoadLittleEndian16(data_.GetConstBasePointer() + id);
  // Zeroed space has 0 in these bits, so it is never taken for a record.
  if ((word & 3) != 1) return 0;
  const uint32_t length = word >> 2;
  if (length == 0) return 0;
  if (id + static_cast<int64_t>(Round4(length + 2)) > used) return 0;
  return length;
}

// Every step that can fail comes before the first write to the record, so a false return leaves
// the phrases and counts unchanged. On a new table, a 5-byte phrase gets identifier 0 and uses 8
// bytes; a 3-byte one then gets 8 and brings the used size to 16.
bool PhraseTable::AddPhrase(const void* data, unsigned length, int* id) {
  if (length < 1 || length > kMaxPhraseLength || data == nullptr) {
    return false;
  }
  // Includes the length word and padding, so a length at the limit passes the first test and is
  // refused by the next one.
  const uint32_t n = GetBytesNeededForPhrase(length);
  if (n > kMaxPhraseLength) return false;
  if (header_.GetSize() < kHeaderSize) return false;
  TableHeader header = ReadHeader();
  const uint64_t needed = static_cast<uint64_t>(header.used) + n;
  if (needed > kMaxUsed) return false;
  // The new data size must lie inside the capacity too: a loaded data size
  // need not be a multiple of 8.
  const uint64_t new_data_size = Round8(needed);

  // The phrase may lie in this table's own data (a GetPhrase result), which
  // the copy-on-write or the growth below can release: copy it aside.
  std::string own_copy;
  const char* source = static_cast<const char*>(data);
  const char* data_start = data_.GetConstBasePointer();
  // The pointers may belong to unrelated objects, for which the built-in comparison gives no
  // dependable order; std::less does.
  if (data_start != nullptr &&
      std::less_equal<const char*>()(data_start, source) &&
      std::less<const char*>()(source, data_start + data_.GetSize())) {
    own_copy.assign(source, length);
    source = own_copy.data();
  }

  // Take the writable header first, so nothing changes when it fails.
  char* header_bytes = header_.GetBasePointer();
  if (header_bytes == nullptr) return false;

  MemoryChunk grown;
  char* body;
  const uint32_t capacity = data_.GetSize();
  if (capacity < new_data_size) {
    // Growing by a quarter keeps a run of adds from copying the body each time. Capacity 100 with
    // 108 needed gives 125, rounded to 128; capacity 8 with 16 needed gives only 10, so the needed
    // size is taken.
    uint64_t c = static_cast<uint64_t>(capacity) * 5 / 4;
    c = c < needed ? new_data_size : Round8(c);
    if (c > UINT32_MAX) c = new_data_size;
    if (!grown.Resize(static_cast<uint32_t>(c))) return false;
    body = grown.GetBasePointer();
    if (body == nullptr) return false;
    memset(body, 0, static_cast<size_t>(c));
    if (capacity > 0) memcpy(body, data_.GetConstBasePointer(), capacity);
  } else {
    body = data_.GetBasePointer();
    if (body == nullptr) return false;
  }

  char* record = body + header.used;
  // Clears the padding too, so saved bytes and checksums do not depend on what was there before.
  memset(record, 0, n);
  StoreLittleEndian16(record, static_cast<uint16_t>((length << 2) | 1));
  memcpy(record + 2, source, length);
  // The grown chunk replaces the old one only when its record is complete.
  if (grown.GetSize() > 0) data_ = grown;

  if (id != nullptr) *id = static_cast<int>(header.used);
  header.phrase_count += 1;
  header.used = static_cast<uint32_t>(needed);
  header.data_size = static_cast<uint32_t>(new_data_size);
  // Written last: until then the new record lies beyond the used bytes and no lookup sees it.
  EncodeHeader(header, header_bytes);
  return true;
}

// Returns the identifier after this record, or -1; for the last record that is the used size,
// where no record starts. On failure the length is 0 and `data` is untouched. The pointer leads
// into the table's own body, so it must not be kept across an add, which may replace that body.
int PhraseTable::GetPhrase(unsigned id, const signed char** data,
                           unsigned* length) const {
  if (length != nullptr) *length = 0;
  const TableHeader header = ReadHeader();
  if (id >= header.used) return -1;
  const uint32_t record_length = RecordLength(id, header);
  if (record_length == 0) return -1;
  if (data != nullptr) {
    *data = reinterpret_cast<const signed char*>(
        data_.GetConstBasePointer() + id + 2);
  }
  if (length != nullptr) *length = record_length;
  return static_cast<int>(id + Round4(record_length + 2));
}

bool PhraseTable::GetMutablePhrase(unsigned id, signed char** data,
                                   unsigned* length) {
  if (length != nullptr) *length = 0;
  const TableHeader header = ReadHeader();
  if (id >= header.used) return false;
  // Checked on the read-only view first, so a bad identifier does not cause a writable copy. The
  // body pointer is taken afterwards because that copy may move the data.
  const uint32_t record_length = RecordLength(id, header);
  if (record_length == 0) return false;
  char* body = data_.GetBasePointer();
  if (body == nullptr) return false;
  if (data != nullptr) {
    *data = reinterpret_cast<signed char*>(body + id + 2);
  }
  if (length != nullptr) *length = record_length;
  return true;
}

// Start at 0 and stop at -1: with phrases of 5 and 3 bytes the walk goes 0, 8, 16, -1.
int PhraseTable::NextPhrase(int id) const {
  const uint32_t record_length = RecordLength(id, ReadHeader());
  if (record_length == 0) return -1;
  return static_cast<int>(id + Round4(record_length + 2));
}

bool PhraseTable::IsValidPhrase(int id) const {
  return RecordLength(id, ReadHeader()) != 0;
}

// Walks as many records as the header counts, each step moving at least 4 bytes. Running out of
// used bytes early is logged as a count mismatch; a malformed record fails without a message.
bool PhraseTable::IsValid() const {
  if (data_.GetSize() == 0 || header_.GetSize() < kHeaderSize) return false;
  const TableHeader header = ReadHeader();
  uint32_t walked = 0;
  int64_t id = 0;
  while (walked < header.phrase_count) {
    if (id >= header.used) break;
    const uint32_t record_length = RecordLength(id, header);
    if (record_length == 0) return false;
    id += Round4(record_length + 2);
    ++walked;
  }
  if (walked != header.phrase_count) {
    LOG(ERROR) << "Phrases count different. dic_info: "
               << header.phrase_count << ", get: " << walked;
    return false;
  }
  // The records fill the body exactly up to used: the next add writes at
  // used, and a gap before it would never walk again.
  return id == header.used;
}

// Asks for both writable pointers now, so that the copy-on-write, and its possible failure, come
// before any change.
bool PhraseTable::MakeWritable() {
  return header_.GetSize() >= kHeaderSize && data_.GetSize() > 0 &&
         header_.GetBasePointer() != nullptr &&
         data_.GetBasePointer() != nullptr;
}

PhraseTable::TableHeader PhraseTable::GetTableHeader() const {
  return ReadHeader();
}

// Undoes the adds made since `saved` was taken with GetTableHeader. Going back from 24 used bytes
// to 8 zeroes 16 bytes and restores the three sizes and counts; the memory stays allocated. A
// header that is ahead of the present one is refused.
bool PhraseTable::RollBackTo(const TableHeader& saved) {
  const TableHeader header = ReadHeader();
  if (saved.used > header.used || saved.phrase_count > header.phrase_count ||
      saved.used > saved.data_size || saved.data_size > data_.GetSize() ||
      header.used > data_.GetSize()) {
    return false;
  }
  // Both pointers are obtained before anything is written, so a failure cannot leave the body
  // cleared under the old header.
  char* header_bytes = header_.GetBasePointer();
  char* body = header.used > saved.used ? data_.GetBasePointer() : nullptr;
  if (header_bytes == nullptr ||
      (header.used > saved.used && body == nullptr)) {
    return false;
  }
  if (body != nullptr) memset(body + saved.used, 0, header.used - saved.used);
  EncodeHeader(saved, header_bytes);
  return true;
}

uint32_t PhraseTable::GetNumberOfPhrases() const {
  return ReadHeader().phrase_count;
}

// Keeps the memory, the reserved word and the data size, so the serialized size stays the same
// until the next add sets a new one. If the body cannot be cleared, the header is left alone.
void PhraseTable::Clear() {
  if (header_.GetSize() < kHeaderSize) return;
  char* header_bytes = header_.GetBasePointer();
  if (header_bytes == nullptr) return;
  if (data_.GetSize() > 0 && !data_.SetZeroMemory()) return;
  TableHeader header = DecodeHeader(header_bytes);
  header.used = 0;
  header.phrase_count = 0;
  EncodeHeader(header, header_bytes);
}

// Counts the whole capacity, including room left by growth; the serialized size counts only the
// header's data size.
uint32_t PhraseTable::GetMemoryConsumptionInBytes() const {
  return data_.GetSize() + kHeaderSize;
}

uint32_t PhraseTable::GetSerializeSizeInBytes() const {
  const TableHeader header = ReadHeader();
  return GetSerializeSizeInBytes(&header);
}

uint32_t PhraseTable::GetSerializeSizeInBytes(const TableHeader* header) {
  if (header == nullptr) return 0;
  return SectionSize(kHeaderSize, header->data_size);
}

// Lengths 1 and 2 need 4 bytes, 3 needs 8. AddPhrase bounds the length first, so the cast loses
// nothing there.
uint32_t PhraseTable::GetBytesNeededForPhrase(unsigned length) {
  return static_cast<uint32_t>(Round4(static_cast<uint64_t>(length) + 2));
}

// Encodes the header first, so the sum covers the stored bytes and not the struct. With a null
// body it covers the header alone.
uint64_t PhraseTable::CalculateChecksum(const TableHeader* header,
                                        const signed char* body) {
  if (header == nullptr) return 0;
  char header_bytes[kHeaderSize];
  EncodeHeader(*header, header_bytes);
  return SectionChecksum(header_bytes, kHeaderSize, body,
                         body == nullptr ? 0 : header->data_size);
}

uint64_t PhraseTable::GetChecksum() const {
  TableHeader header;
  if (!CanWrite(&header)) return 0;
  return CalculateChecksum(
      &header, reinterpret_cast<const signed char*>(data_.GetConstBasePointer()));
}

// The section header is checked before its words are decoded, and the decoded data size then sets
// how much is verified. The members are assigned last, so a failed load keeps the old table.
// Records are not walked here; IsValid does that. The result is the section's total size, or 0.
uint32_t PhraseTable::Load(const MemoryChunk& chunk) {
  if (!CheckSectionHeader(chunk, kPhraseTableMagic, kHeaderSize)) return 0;
  const TableHeader header =
      DecodeHeader(chunk.GetConstBasePointer() + kSectionHeaderOffset);
  if (header.used > header.data_size || header.used > kMaxUsed) return 0;
  const uint32_t total = VerifySection(chunk, kHeaderSize, header.data_size);
  if (total == 0) return 0;
  MemoryChunk new_header;
  MemoryChunk new_data;
  if (!chunk.GetSubChunk(kSectionHeaderOffset, kHeaderSize, &new_header)) {
    return 0;
  }
  // A section with no data loads with an empty body. Adding a phrase can grow it, but it cannot be
  // saved before that.
  if (header.data_size > 0 &&
      !chunk.GetSubChunk(kSectionHeaderOffset + kHeaderSize, header.data_size,
                         &new_data)) {
    return 0;
  }
  header_ = new_header;
  data_ = new_data;
  return total;
}

// The gate for every way of saving: the data size must fit in the body, or the writers would read
// past its end. `header` is filled only once the chunk sizes have passed.
bool PhraseTable::CanWrite(TableHeader* header) const {
  if (header_.GetSize() < kHeaderSize || data_.GetSize() == 0) return false;
  *header = ReadHeader();
  return header->data_size <= data_.GetSize() &&
         SectionSize(kHeaderSize, header->data_size) != 0;
}

bool PhraseTable::Persist(StoragePersisterInterface* persister) const {
  TableHeader header;
  if (!CanWrite(&header)) return false;
  return PersistSection(persister, kPhraseTableMagic,
                        header_.GetConstBasePointer(), kHeaderSize,
                        data_.GetConstBasePointer(), header.data_size);
}

// No buffer size is passed, so the caller must provide at least GetSerializeSizeInBytes() bytes.
uint32_t PhraseTable::Write(void* buffer) const {
  TableHeader header;
  if (!CanWrite(&header)) return 0;
  return WriteSection(buffer, kPhraseTableMagic, header_.GetConstBasePointer(),
                      kHeaderSize, data_.GetConstBasePointer(),
                      header.data_size);
}

uint32_t PhraseTable::Write(MemoryChunk* out) const {
  TableHeader header;
  if (!CanWrite(&header)) return 0;
  return WriteSectionToChunk(out, kPhraseTableMagic,
                             header_.GetConstBasePointer(), kHeaderSize,
                             data_.GetConstBasePointer(), header.data_size);
}

// With a data size of 16 in a 24-byte body, only the first 16 bytes are handed on; the spare
// capacity is not saved.
uint32_t PhraseTable::Append(MemoryChunk* out) const {
  TableHeader header;
  if (!CanWrite(&header)) return 0;
  return AppendSectionToChunk(out, kPhraseTableMagic,
                              header_.GetConstBasePointer(), kHeaderSize,
                              data_.GetConstBasePointer(), header.data_size);
}

}  // namespace engine
}  // namespace i18n_input
