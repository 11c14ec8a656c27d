// The CRC family: table construction, the byte and word paths of Extend,
// extension by zero bytes, rolling, scrambling and the instance cache.

#include "util/hash/crc.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "base/int128.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "i18n/input/engine/stubs/norvex3/base/mutex.h"
#include "util/hash/crc_impl.h"

namespace {

// ---------------------------------------------------------------------------
// Polynomials.

struct DefaultPoly {
  uint64_t lo;
  uint64_t hi;
  int32_t degree;
};

// The default polynomial of each degree, indexed by degree; rows 0 to 7 are
// not valid degrees. Every row holds an irreducible polynomial. Row 64 is the
// checksum of every stored table of the storage library: part of those file
// formats, never to be changed.
const DefaultPoly kDefaultPolys[129] = {
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0xafULL, 0x0ULL, 8},
    {0x15bULL, 0x0ULL, 9},
    {0x328ULL, 0x0ULL, 10},
    {0x5d7ULL, 0x0ULL, 11},
    {0xf1dULL, 0x0ULL, 12},
    {0x17b4ULL, 0x0ULL, 13},
    {0x294cULL, 0x0ULL, 14},
    {0x41caULL, 0x0ULL, 15},
    {0x9f18ULL, 0x0ULL, 16},
    {0x13103ULL, 0x0ULL, 17},
    {0x30437ULL, 0x0ULL, 18},
    {0x7d6ddULL, 0x0ULL, 19},
    {0x99223ULL, 0x0ULL, 20},
    {0x143f21ULL, 0x0ULL, 21},
    {0x26b74fULL, 0x0ULL, 22},
    {0x5eb7d3ULL, 0x0ULL, 23},
    {0xe5123dULL, 0x0ULL, 24},
    {0x1c90be4ULL, 0x0ULL, 25},
    {0x35fb1f5ULL, 0x0ULL, 26},
    {0x7d0dcd9ULL, 0x0ULL, 27},
    {0xce76c05ULL, 0x0ULL, 28},
    {0x1b3bf166ULL, 0x0ULL, 29},
    {0x27603d83ULL, 0x0ULL, 30},
    {0x5d357b58ULL, 0x0ULL, 31},
    {0xb9e50c1dULL, 0x0ULL, 32},
    {0x124ce3c12ULL, 0x0ULL, 33},
    {0x274927ef5ULL, 0x0ULL, 34},
    {0x65dd7589cULL, 0x0ULL, 35},
    {0xb778c45e3ULL, 0x0ULL, 36},
    {0x1b296ce3a0ULL, 0x0ULL, 37},
    {0x28f53b737bULL, 0x0ULL, 38},
    {0x593882071bULL, 0x0ULL, 39},
    {0xf7857428f5ULL, 0x0ULL, 40},
    {0x1dca3731665ULL, 0x0ULL, 41},
    {0x2ca295874d9ULL, 0x0ULL, 42},
    {0x5008dcf8d11ULL, 0x0ULL, 43},
    {0xa5dd5607bd4ULL, 0x0ULL, 44},
    {0x14c68c4c70e0ULL, 0x0ULL, 45},
    {0x343e78818ad5ULL, 0x0ULL, 46},
    {0x48b49c37e33aULL, 0x0ULL, 47},
    {0xa151d6182191ULL, 0x0ULL, 48},
    {0x10ea1bbf3c5a1ULL, 0x0ULL, 49},
    {0x296c40740903aULL, 0x0ULL, 50},
    {0x40a143824cd8fULL, 0x0ULL, 51},
    {0xd3065e98982e0ULL, 0x0ULL, 52},
    {0x1a96d5e233e3f2ULL, 0x0ULL, 53},
    {0x34781419e018feULL, 0x0ULL, 54},
    {0x434583eeeb7371ULL, 0x0ULL, 55},
    {0xcb8a2af2fed7e6ULL, 0x0ULL, 56},
    {0x12d19cab439fc60ULL, 0x0ULL, 57},
    {0x3d5a2134dd2961fULL, 0x0ULL, 58},
    {0x70031aeb06e1942ULL, 0x0ULL, 59},
    {0xb5a05f217f9dadfULL, 0x0ULL, 60},
    {0x124144a8ba855127ULL, 0x0ULL, 61},
    {0x3631f1fb34196de4ULL, 0x0ULL, 62},
    {0x7ad341b4a2463480ULL, 0x0ULL, 63},
    {0xab0547580daac74eULL, 0x0ULL, 64},
    {0x34a636be75975e49ULL, 0x1ULL, 65},
    {0xcb0ae2ffe8b1dc7eULL, 0x3ULL, 66},
    {0x200c4ab1692efd6dULL, 0x6ULL, 67},
    {0x881e51e6a8d723f7ULL, 0x8ULL, 68},
    {0xe7a2976f715feca4ULL, 0x18ULL, 69},
    {0xc1d8c3eb93d44467ULL, 0x2bULL, 70},
    {0x8fbd94f2d8518cbULL, 0x5aULL, 71},
    {0x14ebe1c58689e109ULL, 0xa5ULL, 72},
    {0x273324f6d213e9c1ULL, 0x1d7ULL, 73},
    {0xba2a2863b2339428ULL, 0x271ULL, 74},
    {0xd485910f64e477d1ULL, 0x73cULL, 75},
    {0x780e46bd5d70a0efULL, 0xdf0ULL, 76},
    {0x977deae173546161ULL, 0x1139ULL, 77},
    {0x5c4b8e3280630135ULL, 0x2aa6ULL, 78},
    {0x7f05652cad2f86ceULL, 0x43e3ULL, 79},
    {0xb9434415c94b309fULL, 0xa2e1ULL, 80},
    {0xc42d87454e32c987ULL, 0x173e5ULL, 81},
    {0xa725fe8cdbe08438ULL, 0x2b2c1ULL, 82},
    {0xa4dba55f4b59ac0fULL, 0x5eddfULL, 83},
    {0xa6ba2160164e4f0ULL, 0xe24e2ULL, 84},
    {0x52e3b8eb9d33d7ecULL, 0x1b91c2ULL, 85},
    {0xd22f80b2e4c6efd0ULL, 0x3cd881ULL, 86},
    {0xb6de05a00db146a7ULL, 0x627a5cULL, 87},
    {0x3d86b6f47e6ddd21ULL, 0xecb00dULL, 88},
    {0xc7d04b14dfd519d5ULL, 0x1e93618ULL, 89},
    {0xfe966eca2aff58ffULL, 0x2d7f8deULL, 90},
    {0xdbb34a0274a12feaULL, 0x4690534ULL, 91},
    {0x69cba153a24870bdULL, 0xba28b82ULL, 92},
    {0x18f407fe40f9d548ULL, 0x199f8233ULL, 93},
    {0x24c81ac8b10d41deULL, 0x24b64431ULL, 94},
    {0x393b36aaff9ecca7ULL, 0x7ffb976aULL, 95},
    {0x8fa10c091be9fe53ULL, 0x9f8139ddULL, 96},
    {0xefd29f2cee8a60fcULL, 0x1cdc227bbULL, 97},
    {0x14412281062596aaULL, 0x384284963ULL, 98},
    {0xb374cfa472432193ULL, 0x4664442a9ULL, 99},
    {0xafb00fddddec1b8dULL, 0xdd27553ebULL, 100},
    {0xb0a7f812b7137c18ULL, 0x12142a23b0ULL, 101},
    {0x72e6b2e35a1fca49ULL, 0x3ff71e7524ULL, 102},
    {0x4ec7e68413203eeULL, 0x4f5b8d03c0ULL, 103},
    {0xc19c311c01fa27c3ULL, 0xc79c8a6566ULL, 104},
    {0xa653c52b8398cadcULL, 0x1ed3747dd01ULL, 105},
    {0x5140fb8b4947336aULL, 0x27f12bb3c27ULL, 106},
    {0x195f4944323d1982ULL, 0x47aec3aed69ULL, 107},
    {0xce951bcfea97d508ULL, 0xc4e00b49a51ULL, 108},
    {0x433f2c4d8396b224ULL, 0x1a5afe5a1999ULL, 109},
    {0xe0e1fe6e5d6c4ac0ULL, 0x291920074816ULL, 110},
    {0x2cafa5f35e9a5a05ULL, 0x4d6625b0f12aULL, 111},
    {0x39aeb8f43f8fc1f4ULL, 0xa3849499f93fULL, 112},
    {0xafdc0b08de49789eULL, 0x1ff6901584fe6ULL, 113},
    {0x380baf1c17f9e11ULL, 0x221db7465e371ULL, 114},
    {0x840c3c3e136a9b0bULL, 0x44eed2f8692f5ULL, 115},
    {0xdbea94d03eb13633ULL, 0xb5665e7c8996cULL, 116},
    {0xa27f625fc7f563dcULL, 0x10de43ed3b62b5ULL, 117},
    {0x60b4825dac655e66ULL, 0x3a5286203b038bULL, 118},
    {0x38fc7ac67276215dULL, 0x45289851ef5a6aULL, 119},
    {0x6a7a6a1b122c385dULL, 0xeaf67db944aaccULL, 120},
    {0x80e49b293fec380ULL, 0x1a664060fd9170fULL, 121},
    {0xea9742591dc5afc7ULL, 0x20bf731cb940cfdULL, 122},
    {0x44495061696e9f95ULL, 0x425ab703862adb8ULL, 123},
    {0xd8276eda40b63340ULL, 0x83740f6def60b46ULL, 124},
    {0x836ed168f337096fULL, 0x16c121567a1d3019ULL, 125},
    {0x95ab982ca468b675ULL, 0x3ceaf2c6c072b4c2ULL, 126},
    {0x672bec875bf612b3ULL, 0x73a4b1b44f0c217fULL, 127},
    {0x21fe865c87bc0e61ULL, 0xeca61dca77452c88ULL, 128},
};

struct StandardPoly {
  CRC::CRCName name;
  uint64_t lo;
  uint64_t hi;
  int32_t degree;
};

const StandardPoly standard_poly_list[] = {
    {CRC::CRC8_07, 0xe0, 0, 8},
    {CRC::CRC8_8D, 0xb1, 0, 8},
    {CRC::CRC8_31, 0x8c, 0, 8},
    {CRC::CRC8_D5, 0xab, 0, 8},
    {CRC::CRC8_1D, 0xb8, 0, 8},
    {CRC::CRC10_233, 0x331, 0, 10},
    {CRC::CRC11_385, 0x50e, 0, 11},
    {CRC::CRC12_80F, 0xf01, 0, 12},
    {CRC::CRC15_4599, 0x4cd1, 0, 15},
    {CRC::CRC16_1021, 0x8408, 0, 16},
    {CRC::CRC16_3D65, 0xa6bc, 0, 16},
    {CRC::CRC16_8005, 0xa001, 0, 16},
    {CRC::CRC24_864CFB, 0xdf3261, 0, 24},
    {CRC::CRC30_2030B9C7, 0x38e74301, 0, 30},
    {CRC::CRC32_04C11DB7, 0xedb88320, 0, 32},
    {CRC::CRC32_1EDC6F41, 0x82f63b78, 0, 32},
    {CRC::CRC32_741B8CD7, 0xeb31d82e, 0, 32},
    {CRC::CRC64_1B, 0xd800000000000000ULL, 0, 64},
    {CRC::CRC64_42F0E1EBA9EA3693, 0xc96c5795d7870f42ULL, 0, 64},
};
const int kStandardPolyCount = static_cast<int>(sizeof(standard_poly_list) /
                                                sizeof(standard_poly_list[0]));

// ---------------------------------------------------------------------------
// The instance cache: slot d (8 to 128) for CRC::Default of degree d, slot
// 129 + row for CRC::Standard. Each slot heads a chain linked through next_.
// Cached instances are never deleted.

const int kCacheSlots = 129 + kStandardPolyCount;

// Constant-initialised (all null) before any code runs, so the cache can be
// reached from any static initialiser.
CRCImpl* g_cache[kCacheSlots];

// The cache mutex. It is made on first use and never destroyed, so that
// static initialisers and destructors of other files may ask for instances
// in any order of construction and destruction.
Mutex* CacheMutex() {
  static Mutex* const mu = new Mutex(base::LINKER_INITIALIZED);
  return mu;
}

// Makes the cache mutex at load, before the first checksum needs it.
struct CacheMutexAtLoad {
  CacheMutexAtLoad() { CacheMutex(); }
} g_cache_mutex_at_load;

// ---------------------------------------------------------------------------
// Word helpers for the three value types.

inline uint8_t LowByte(uint32_t v) { return static_cast<uint8_t>(v); }
inline uint8_t LowByte(uint64_t v) { return static_cast<uint8_t>(v); }
inline uint8_t LowByte(const uint128& v) {
  return static_cast<uint8_t>(Uint128Low64(v));
}

inline uint64_t Low64(uint32_t v) { return v; }
inline uint64_t Low64(uint64_t v) { return v; }
inline uint64_t Low64(const uint128& v) { return Uint128Low64(v); }

template <typename Word>
Word MakeWord(uint64_t lo, uint64_t hi);
template <>
uint32_t MakeWord<uint32_t>(uint64_t lo, uint64_t) {
  return static_cast<uint32_t>(lo);
}
template <>
uint64_t MakeWord<uint64_t>(uint64_t lo, uint64_t) {
  return lo;
}
template <>
uint128 MakeWord<uint128>(uint64_t lo, uint64_t hi) {
  return uint128(hi, lo);
}

// A fixed constant of each width for Scramble (fractional digits of the
// golden ratio).
template <typename Word>
Word ScrambleConstant();
template <>
uint32_t ScrambleConstant<uint32_t>() {
  return 0x9e3779b9u;
}
template <>
uint64_t ScrambleConstant<uint64_t>() {
  return 0x9e3779b97f4a7c15ULL;
}
template <>
uint128 ScrambleConstant<uint128>() {
  return uint128(0x9e3779b97f4a7c15ULL, 0xf39cc0605cedc834ULL);
}

// The low `bits` bits set, within Word.
template <typename Word>
Word LowBitsMask(int bits) {
  if (bits >= static_cast<int>(sizeof(Word) * 8)) return ~Word(0);
  return (Word(1) << bits) - Word(1);
}

// Little-endian loads of whole words.
inline uint64_t LoadLittleEndian(const uint8_t* p, int bytes) {
  if (bytes == 8) {
    uint64_t v;
    memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
  }
  uint32_t v;
  memcpy(&v, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap32(v);
#endif
  return v;
}

const uint8_t kZeroBytes256[256] = {};

}  // namespace

// ---------------------------------------------------------------------------
// CRC

CRC::~CRC() {}

CRC* CRC::Default(int degree, unsigned roll_length) {
  if (!(8 <= degree && degree <= 128)) {
    CHECK(8 <= degree && degree <= 128);
    return nullptr;
  }
  const DefaultPoly& row = kDefaultPolys[degree];
  return CRCImpl::GetCachedInstance(degree, row.lo, row.hi, row.degree,
                                    roll_length);
}

CRC* CRC::Standard(CRCName name, unsigned roll_length) {
  int i = 0;
  while (i != kStandardPolyCount && standard_poly_list[i].name != name) ++i;
  if (i == kStandardPolyCount) {
    logging::LogMessage(__FILE__, __LINE__, logging::FATAL).stream()
        << "Check failed: i != ARRAYSIZE(standard_poly_list). "
        << "CRC implementation doesn't know CRC called "
        << static_cast<int>(name);
    return nullptr;
  }
  const StandardPoly& row = standard_poly_list[i];
  return CRCImpl::GetCachedInstance(129 + i, row.lo, row.hi, row.degree,
                                    roll_length);
}

CRC* CRC::New(uint64_t lo, uint64_t hi, int degree, unsigned roll_length) {
  return CRCImpl::NewInternal(lo, hi, degree, roll_length);
}

// ---------------------------------------------------------------------------
// CRCImpl

CRCImpl::CRCImpl()
    : is_default_(false),
      next_(nullptr),
      roll_length_(0),
      degree_(0),
      rotate_(0),
      poly_lo_(0),
      poly_hi_(0) {}

CRCImpl::~CRCImpl() { CHECK(!this->is_default_); }

void CRCImpl::Empty(uint64_t* lo, uint64_t* hi) const {
  *lo = poly_lo_;
  *hi = poly_hi_;
}

CRCImpl* CRCImpl::NewInternal(uint64_t lo, uint64_t hi, int degree,
                              unsigned roll_length) {
  if (!(8 <= degree && degree <= 128)) {
    CHECK(8 <= degree && degree <= 128);
    return nullptr;
  }
  CHECK(lo != 0 || hi != 0);
  CRCImpl* crc;
  if (degree <= 32) {
    crc = new CRC32;
  } else if (degree <= 64) {
    crc = new CRC64;
  } else {
    crc = new CRC128;
  }
  crc->is_default_ = false;
  crc->next_ = nullptr;
  crc->roll_length_ = roll_length;
  crc->degree_ = degree;
  crc->rotate_ = degree / 2 + 1;
  crc->poly_lo_ = lo;
  crc->poly_hi_ = hi;
  crc->InitTables();
  return crc;
}

CRCImpl* CRCImpl::GetCachedInstance(int slot, uint64_t lo, uint64_t hi,
                                    int degree, unsigned roll_length) {
  Mutex* mu = CacheMutex();
  const bool locked = mu->LockWithTimeout(5000);
  CRCImpl* crc = g_cache[slot];
  while (crc != nullptr && crc->roll_length_ != roll_length) crc = crc->next_;
  if (crc == nullptr) {
    crc = NewInternal(lo, hi, degree, roll_length);
    if (crc != nullptr) {
      crc->is_default_ = true;
      crc->next_ = g_cache[slot];
      g_cache[slot] = crc;
    }
  }
  if (locked) mu->Unlock();
  return crc;
}

// ---------------------------------------------------------------------------
// CRCWithWord

template <typename Word, int kWordBytes>
Word CRCWithWord<Word, kWordBytes>::Load(uint64_t lo, uint64_t hi) const {
  return MakeWord<Word>(lo, hi);
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::Store(const Word& crc, uint64_t* lo,
                                          uint64_t* hi) const {
  if constexpr (std::is_same<Word, uint128>::value) {
    *lo = Uint128Low64(crc);
    *hi = Uint128High64(crc);
  } else {
    *lo = crc;  // a CRC32 value leaves the upper half of lo 0
    static_cast<void>(hi);
  }
}

template <typename Word, int kWordBytes>
Word CRCWithWord<Word, kWordBytes>::ByteSteps(Word crc, const uint8_t* p,
                                              int64_t n) const {
  for (const uint8_t* end = p + n; p != end; ++p) {
    crc = table_[LowByte(crc) ^ *p] ^ (crc >> 8);
  }
  return crc;
}

template <typename Word, int kWordBytes>
Word CRCWithWord<Word, kWordBytes>::ZeroSteps(Word crc, int n) const {
  for (int i = 0; i < n; ++i) crc = table_[LowByte(crc)] ^ (crc >> 8);
  return crc;
}

// Always inlined, so that the four lanes' lookups interleave.
template <typename Word, int kWordBytes>
inline __attribute__((always_inline)) Word
CRCWithWord<Word, kWordBytes>::WordStep(uint64_t v) const {
  // Byte m of the word is followed by kWordBytes - 1 - m more bytes. Written
  // out for each word size: every shift is a constant and the lookups are
  // independent, whatever the optimisation flags.
  static_assert(kWordBytes == 4 || kWordBytes == 8, "4- or 8-byte words");
  if constexpr (kWordBytes == 8) {
    // Two 32-bit halves: shorter shifts, and the top bytes need no mask.
    const uint32_t a = static_cast<uint32_t>(v);
    const uint32_t b = static_cast<uint32_t>(v >> 32);
    return (word_[7][a & 0xFF] ^ word_[6][(a >> 8) & 0xFF]) ^
           (word_[5][(a >> 16) & 0xFF] ^ word_[4][a >> 24]) ^
           (word_[3][b & 0xFF] ^ word_[2][(b >> 8) & 0xFF]) ^
           (word_[1][(b >> 16) & 0xFF] ^ word_[0][b >> 24]);
  } else {
    const uint32_t a = static_cast<uint32_t>(v);
    return (word_[3][a & 0xFF] ^ word_[2][(a >> 8) & 0xFF]) ^
           (word_[1][(a >> 16) & 0xFF] ^ word_[0][a >> 24]);
  }
}

template <typename Word, int kWordBytes>
Word CRCWithWord<Word, kWordBytes>::TimesX(const Word& v) const {
  return (Low64(v) & 1) != 0 ? (v >> 1) ^ poly_ : v >> 1;
}

template <typename Word, int kWordBytes>
Word CRCWithWord<Word, kWordBytes>::MultiplySlow(const Word& a, Word b) const {
  // Bit degree-1 of a is the coefficient of x^0, bit 0 that of x^(degree-1).
  Word r = 0;
  for (int i = degree_ - 1; i >= 0; --i) {
    if ((Low64(a >> i) & 1) != 0) r ^= b;
    b = TimesX(b);
  }
  return r;
}

template <typename Word, int kWordBytes>
Word CRCWithWord<Word, kWordBytes>::Multiply(const Word& a,
                                             const Word& b) const {
  // Horner's rule over the coefficients of a from the highest (bit 0) down,
  // eight at a time: r = r * x^8 (one zero-byte step of table_) plus the
  // eight coefficients times b.
  Word bx[8];
  bx[0] = b;
  for (int i = 1; i < 8; ++i) bx[i] = TimesX(bx[i - 1]);
  const int full_bytes = degree_ / 8;
  const int rest = degree_ % 8;
  Word r = 0;
  for (int c = 0; c < full_bytes; ++c) {
    const unsigned byte = static_cast<unsigned>(Low64(a >> (8 * c)) & 0xFF);
    r = table_[LowByte(r)] ^ (r >> 8);
    for (int j = 0; j < 8; ++j) {
      if ((byte >> j) & 1) r ^= bx[7 - j];
    }
  }
  if (rest != 0) {
    const unsigned bits =
        static_cast<unsigned>(Low64(a >> (8 * full_bytes)) & 0xFF);
    for (int s = 0; s < rest; ++s) r = TimesX(r);
    for (int j = 0; j < rest; ++j) {
      if ((bits >> j) & 1) r ^= bx[rest - 1 - j];
    }
  }
  return r;
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::FillWordTable(const Word& last,
                                                  int word_count,
                                                  Word (*tables)[256]) {
  for (int i = 0; i < word_count; ++i) {
    Word* t = tables[i];
    t[128] = i == 0 ? last : TimesX(tables[i - 1][1]);
    for (int a = 64; a >= 1; a >>= 1) t[a] = TimesX(t[2 * a]);
    for (int j = 2; j <= 128; j <<= 1) {
      for (int m = 1; m < j; ++m) t[j + m] = t[j] ^ t[m];
    }
    t[0] = 0;
  }
}

template <typename Word, int kWordBytes>
int CRCWithWord<Word, kWordBytes>::FillZeroesTable() {
  // z = x^2048, the factor of 256 zero bytes.
  Word z = Word(1) << (degree_ - 2);
  for (int i = 0; i < 11; ++i) z = MultiplySlow(z, z);
  int j = 0;
  for (int k = 0; k < 14; ++k) {
    Word power = z;
    for (int m = 1; m <= 15; ++m) {
      zeroes_[j++] = power;
      power = MultiplySlow(power, z);
    }
    z = power;  // z^16
  }
  const int table_size = static_cast<int>(sizeof(zeroes_) / sizeof(zeroes_[0]));
  CHECK_LE(j, table_size);
  return j;
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::FillRollTable() {
  // roll_[b] = (b followed by roll_length_ bytes) plus the change of the
  // initial value's contribution when the window moves on by one byte.
  uint64_t lo, hi;
  Empty(&lo, &hi);
  CRCWithWord::ExtendByZeroes(&lo, &hi, roll_length_);
  FillWordTable(Load(lo, hi), 1, &roll_);
  Empty(&lo, &hi);
  const uint8_t high_bit = 0x80;
  Store(ByteSteps(Load(lo, hi), &high_bit, 1), &lo, &hi);
  CRCWithWord::ExtendByZeroes(&lo, &hi, roll_length_);
  const Word v = Load(lo, hi);
  for (int i = 0; i < 256; ++i) roll_[i] ^= v;
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::InitTables() {
  poly_ = Load(poly_lo_, poly_hi_);
  FillWordTable(poly_, 1, &table_);
  FillWordTable(ZeroSteps(poly_, kZeroBytes), kWordBytes, word_);
  FillZeroesTable();
  FillRollTable();
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::ExtendByteByByte(uint64_t* lo, uint64_t* hi,
                                                     const void* bytes,
                                                     int64_t length) const {
  if (length <= 0) return;
  Store(ByteSteps(Load(*lo, *hi), static_cast<const uint8_t*>(bytes), length),
        lo, hi);
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::Extend(uint64_t* lo, uint64_t* hi,
                                           const void* bytes,
                                           int64_t length) const {
  if (length <= 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  const uint8_t* const end = p + length;
  Word crc = Load(*lo, *hi);

  // Bytes one at a time up to a 4-byte boundary.
  while (p != end && (reinterpret_cast<uintptr_t>(p) & 3) != 0) {
    crc = table_[LowByte(crc) ^ *p] ^ (crc >> 8);
    ++p;
  }

  const int64_t kBlock = 4 * kWordBytes;
  if (end - p >= kBlock) {
    // Four lanes; lane j takes words j, j + 4, j + 8, ... Each lane value is
    // the CRC contribution of its words so far, placed at the lane's next
    // word. All but the last block go through the word tables; the last
    // block folds the lanes into one value.
    Word lane[4] = {crc, 0, 0, 0};
    // One lane's word; called with constant lanes so that the four steps of
    // a block are written out whatever the optimisation flags.
    const auto lane_step = [this, &lane, &p](int j) {
      const uint64_t w = LoadLittleEndian(p + j * kWordBytes, kWordBytes);
      if constexpr (sizeof(Word) > kWordBytes) {
        // A value wider than a word reaches into the words of the next
        // three lanes, which sit at those positions: hand them over.
        const uint64_t vlo = Uint128Low64(lane[j]);
        const uint64_t vhi = Uint128High64(lane[j]);
        lane[(j + 1) & 3] ^= Word(vlo >> 32);
        lane[(j + 2) & 3] ^= Word(vhi & 0xFFFFFFFFu);
        lane[(j + 3) & 3] ^= Word(vhi >> 32);
        lane[j] = WordStep((vlo & 0xFFFFFFFFu) ^ w);
      } else {
        lane[j] = WordStep(Low64(lane[j]) ^ w);
      }
    };
    while (end - p >= 2 * kBlock) {
      lane_step(0);
      lane_step(1);
      lane_step(2);
      lane_step(3);
      p += kBlock;
    }
    crc = lane[0];
    for (int j = 0; j < 4; ++j) {
      crc ^= Word(LoadLittleEndian(p + j * kWordBytes, kWordBytes));
      crc = ZeroSteps(crc, kWordBytes);
      if (j < 3) crc ^= lane[j + 1];
    }
    p += kBlock;
  }

  Store(ByteSteps(crc, p, end - p), lo, hi);
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::ExtendByZeroes(uint64_t* lo, uint64_t* hi,
                                                   int64_t length) const {
  if (length <= 0) return;
  Word crc = ByteSteps(Load(*lo, *hi), kZeroBytes256, length & 0xFF);
  uint64_t q = static_cast<uint64_t>(length) >> 8;
  for (int k = 0; q != 0; ++k, q >>= 4) {
    const int m = static_cast<int>(q & 15);
    if (m != 0) crc = Multiply(crc, zeroes_[15 * k + m - 1]);
  }
  Store(crc, lo, hi);
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::Scramble(uint64_t* lo, uint64_t* hi) const {
  const Word mask = LowBitsMask<Word>(degree_);
  Word v = (Load(*lo, *hi) + ScrambleConstant<Word>()) & mask;
  v = ((v >> rotate_) | (v << (degree_ - rotate_))) & mask;
  Store(v, lo, hi);
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::Unscramble(uint64_t* lo,
                                               uint64_t* hi) const {
  const Word mask = LowBitsMask<Word>(degree_);
  Word v = Load(*lo, *hi) & mask;
  v = ((v << rotate_) | (v >> (degree_ - rotate_))) & mask;
  v = (v - ScrambleConstant<Word>()) & mask;
  Store(v, lo, hi);
}

template <typename Word, int kWordBytes>
void CRCWithWord<Word, kWordBytes>::Roll(uint64_t* lo, uint64_t* hi,
                                         uint8_t out_byte,
                                         uint8_t in_byte) const {
  const Word crc = Load(*lo, *hi);
  Store((crc >> 8) ^ roll_[out_byte] ^ table_[LowByte(crc) ^ in_byte], lo, hi);
}

template class CRCWithWord<uint32_t, 4>;
template class CRCWithWord<uint64_t, 8>;
template class CRCWithWord<uint128, 4>;

// ---------------------------------------------------------------------------
// CRC32Accelerated

void CRC32Accelerated::InitTables() {
  LOG(FATAL) << "CRC32 acceleration not available";
}

void CRC32Accelerated::Extend(uint64_t*, uint64_t*, const void*,
                              int64_t) const {
  LOG(FATAL) << "CRC32 acceleration not available";
}

// ---------------------------------------------------------------------------
// 128-bit helpers

uint64_t CrcUint128High64(const uint128& v) { return Uint128High64(v); }

void CrcUint128ToUint128(const uint128& from, uint128* to) { *to = from; }

uint128 RotateRight(const uint128& v, int rotation, int width) {
  const uint128 mask = Uint128LowBitsMask(width);
  const uint128 x = v & mask;
  return ((x >> rotation) | (x << (width - rotation))) & mask;
}

uint128 Uint128LowBitsMask(int degree) { return LowBitsMask<uint128>(degree); }
