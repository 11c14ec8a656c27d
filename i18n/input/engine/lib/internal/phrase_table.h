// PhraseTable: the append-only store of byte strings ("phrases") of the
// trie-based dictionary, stored as a "P-TABLE" section (section_format.h).
//
// The section's header (16 bytes, four little-endian u32 words):
//   16  reserved, 0
//   20  used: body bytes taken by records
//   24  data size D: the body length, at least used (used rounded up to a
//       multiple of 8 after every add; 8 after Initialize)
//   28  phrase count
// The body (offset 32, D bytes) holds records from offset 0: a u16 word
// (length << 2) | 1, the phrase bytes (1 to 16,383 of them), zero bytes up
// to the next multiple of 4. Bytes between used and D are zero. A phrase's
// identifier is the body offset of its record; identifiers never change.
// This layout is a stored file format and must never change.
//
// A table loaded from a chunk is a view into it (the chunk's storage lives
// as long as the table); the first change copies the touched part into the
// heap. Not thread-safe.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_PHRASE_TABLE_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_PHRASE_TABLE_H_

#include <stdint.h>

#include "i18n/input/engine/lib/internal/memory_chunk.h"

namespace i18n_input {
namespace engine {

class StoragePersisterInterface;

class PhraseTable {
 public:
  // The header words, in host order.
  struct TableHeader {
    uint32_t reserved;
    uint32_t used;
    uint32_t data_size;
    uint32_t phrase_count;
  };

  static constexpr uint32_t kHeaderSize = 16;
  static constexpr uint32_t kMaxPhraseLength = 16383;

  // Two empty chunks: every add fails until Initialize or Load succeeds.
  PhraseTable();
  ~PhraseTable();
  PhraseTable(const PhraseTable&) = delete;
  PhraseTable& operator=(const PhraseTable&) = delete;

  // An empty table: header {0, 0, 8, 0} and 8 zero data bytes. False, table
  // unchanged, on allocation failure.
  bool Initialize();

  // Appends a phrase of 1 to 16,378 bytes (its record must stay below
  // 16,384 bytes); `*id` (when `id` is not null) is its identifier. False,
  // table unchanged, for a bad length, an uninitialised table or on
  // allocation failure.
  bool AddPhrase(const void* data, unsigned length, int* id);

  // For a valid record at `id`: `*data` points to its bytes (valid until the
  // table changes), `*length` is their count, and the result is the
  // identifier of the next record. Otherwise `*length` is 0 and the result
  // is -1.
  int GetPhrase(unsigned id, const signed char** data,
                unsigned* length) const;
  // The same record through a writable pointer (copies the data into the
  // heap first when it is shared or mapped). False for an invalid record or
  // on allocation failure.
  bool GetMutablePhrase(unsigned id, signed char** data, unsigned* length);

  // The identifier after the record at `id`, or -1 when `id` does not start
  // a valid record.
  int NextPhrase(int id) const;
  // True when a record of a valid length starts at `id` and ends by used.
  bool IsValidPhrase(int id) const;
  // Walks the first phrase-count records from identifier 0: false when the
  // data is empty or a record is invalid; logs "Phrases count different.
  // dic_info: <count>, get: <walked>" at ERROR and gives false when the
  // walk reaches used before the count. False too when the walk ends short
  // of used (bytes past the last record).
  bool IsValid() const;

  // Makes header and data writable now (a loaded or shared table is copied
  // into the heap), so that a later change copies nothing. False on
  // allocation failure or for an uninitialised table; the contents stay as
  // they were either way.
  bool MakeWritable();
  // The header words as they are now.
  TableHeader GetTableHeader() const;
  // Takes back the phrases added since `saved` was read with
  // GetTableHeader(): the header becomes `saved` and the bytes of the
  // records added since become zero. For undoing a change that failed
  // after its add. False, nothing changed, when `saved` is not an earlier
  // state of this table or the bytes cannot be written.
  bool RollBackTo(const TableHeader& saved);

  uint32_t GetNumberOfPhrases() const;
  // Zeroes the data, sets used and the count to 0 (the data size stays).
  void Clear();
  // Data capacity + 16.
  uint32_t GetMemoryConsumptionInBytes() const;
  // D + 32: the size of the section.
  uint32_t GetSerializeSizeInBytes() const;
  // data_size + 32, or 0 when that exceeds 2^32 - 1 or `header` is null.
  static uint32_t GetSerializeSizeInBytes(const TableHeader* header);
  // round4(length + 2): the bytes a record of `length` phrase bytes takes.
  static uint32_t GetBytesNeededForPhrase(unsigned length);

  // The section checksum over the header and header->data_size bytes at
  // `body` (which may be null when that is 0).
  static uint64_t CalculateChecksum(const TableHeader* header,
                                    const signed char* body);
  // The checksum of the table as it would be written now; 0 when it is not
  // initialised.
  uint64_t GetChecksum() const;

  // Loads the section at the start of `chunk` as views into it, after
  // checking magic, sizes (used <= D, the section fits the chunk) and the
  // checksum. Returns the bytes the section occupies, or 0 with the table
  // unchanged. Records are not checked: call IsValid() afterwards.
  uint32_t Load(const MemoryChunk& chunk);

  // Writes the section through `persister`; false when the table is not
  // initialised or an Append fails.
  bool Persist(StoragePersisterInterface* persister) const;
  // Writes the section to `buffer`, which must have room for
  // GetSerializeSizeInBytes() bytes. Returns that count, or 0 when the
  // table is not initialised or its data is empty.
  uint32_t Write(void* buffer) const;
  // Makes `out` exactly the section. Returns the byte count, or 0.
  uint32_t Write(MemoryChunk* out) const;
  // Appends the section to `out`. Returns the byte count, or 0 with `out`
  // unchanged.
  uint32_t Append(MemoryChunk* out) const;

 private:
  // The header words; all 0 when the table is not initialised.
  TableHeader ReadHeader() const;
  // Stores `header` into the header chunk (copy-on-write); false on
  // allocation failure.
  bool WriteHeader(const TableHeader& header);
  // The body bytes that may hold records: min(used, data capacity).
  uint32_t ReadableUsed(const TableHeader& header) const;
  // Length of the record at `id` when valid, else 0.
  uint32_t RecordLength(int64_t id, const TableHeader& header) const;
  // Checks that the table can be written; fills `header`.
  bool CanWrite(TableHeader* header) const;

  MemoryChunk header_;  // kHeaderSize bytes, or empty before Initialize
  MemoryChunk data_;    // capacity >= data size; empty when D is 0
};

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_PHRASE_TABLE_H_
