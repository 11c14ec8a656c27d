// Tests of the general-purpose hashes: the published example values, a
// table of values from an independent transcription of the algorithms over
// every length class, and split-independence of the incremental hashers.

#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/int128.h"
#include "gtest/gtest.h"
#include "util/hash/city.h"
#include "util/hash/jenkins_hasher.h"
#include "util/hash/murmur.h"

namespace {

// Checks the City, Jenkins and Murmur hashes against fixed expected values. Each table row carries
// one length and the results expected for that many leading bytes of the buffer from TestBytes().
// Several tests loop over the same rows, so a change to the byte pattern, a seed or the column
// order would break them together. Hash32 and Hash64 run an incremental hasher over a whole string
// in one go, and the split test compares piecewise feeding with that one-pass result. The tests
// share only constant data, so they can run in any order.
const uint64_t kSeed0 = 0x0123456789abcdefULL;
// kSeed1 is the bitwise complement of kSeed0, so a call that takes the two in the wrong order gets
// seeds that differ in every bit. In the 128-bit seeds below, kSeed0 is the high half and kSeed1
// the low half.
const uint64_t kSeed1 = 0xfedcba9876543210ULL;

// Builds the shared input on the first call and hands out a reference to that same string
// afterwards. Callers take prefixes of it, so a table row of length n always stands for bytes 0 to
// n - 1.
const std::string& TestBytes() {
  // The lambda runs exactly once, even if threads race to the first call. The string is never
  // deleted, so no destructor runs at exit and the reference stays valid for the life of the
  // process.
  static const std::string* bytes = [] {
    // The size equals the longest table length. A longer row would make the tests that pass a
    // pointer and a length read past the end, so this number has to grow before such a row is
    // added.
    std::string* s = new std::string(1100, '\0');
    // Byte 0 is 13 (0x0d), byte 1 is 180 (0xb4), and byte 8 is 1349 ^ 1 = 1348, which the mask
    // cuts to 0x44. The product term alone would repeat every 256 bytes. The xor with i >> 3
    // breaks that repeat: byte 256 is 0x0d ^ 0x20 = 0x2d, not 0x0d again.
    for (size_t i = 0; i < s->size(); ++i) {
      (*s)[i] = static_cast<char>(((i * 167 + 13) ^ (i >> 3)) & 0xFF);
    }
    return s;
  }();
  return *bytes;
}

// One line of the table: an input length and the results expected for it. The rows are filled by
// position, so the order of the fields must match the order of the numbers. Two swapped fields of
// the same type would still compile and show up only as failing tests.
struct HashRow {
  // Every length from 0 to 33 has a row, which covers each possible remainder of Hasher32's
  // 12-byte groups and Hasher64's 24-byte groups. The longer rows include close neighbours such as
  // 63, 64 and 65, where a block count changes.
  size_t len;
  uint64_t city64, city64_seeds, city64_seed;
  // The halves are stored high first, in the argument order of uint128(hi, lo), so a pair can be
  // passed on as it stands.
  uint64_t city128_hi, city128_lo, city128_seed_hi, city128_seed_lo;
  // Reset loads a and b of Hasher32 with 0x9e3779b9 and c with the seed. When the seed is that
  // same number, all three state words start equal, whereas seed 0 leaves c at zero.
  uint32_t hasher32_0, hasher32_golden;
  uint64_t hasher64_0, hasher64_seed0;
  uint64_t murmur64, murmur128_hi, murmur128_lo;
};

// Generated once by a Python transcription of the algorithms, over
// TestBytes() (byte i = ((i * 167 + 13) ^ (i >> 3)) & 0xFF).
// Seeds: CityHash64WithSeeds (kSeed0, kSeed1), CityHash64WithSeed kSeed1,
// CityHash128WithSeed (hi kSeed0, lo kSeed1), Hasher32 0 and 0x9e3779b9,
// Hasher64 0 and kSeed0, Murmur64 kSeed1, Murmur128 (hi kSeed0, lo kSeed1).
const HashRow kHashRows[] = {
    {0, 0xc47b6e9e3a970ed3ULL, 0xac9ea2b2f7ccb776ULL, 0xb8c56e4e442c9928ULL, 0x7406c39ee40830b6ULL, 0x9f51f2005f23afc7ULL, 0x5c4282b24caab55cULL, 0x6ecf87d5ad1ccf9dULL, 0xbd49d10du, 0xad9a0439u, 0x89fb68f96649407ULL, 0xfe7d03ecc8c982e9ULL, 0x70d7f85b95eb4ff2ULL, 0xd705b0af4cf56b16ULL, 0x1b8d96b11cf99946ULL},
    {1, 0x66ff4e240b43733cULL, 0x3ce28def1523416aULL, 0x8bc4b6f4e8ddc629ULL, 0x1eaa9c39974a4696ULL, 0x84b28eb6baf8874fULL, 0x3fcbb2e2cbbb85eeULL, 0x1378449d85f44944ULL, 0xb8776c81u, 0xef280cb9u, 0x8e3ea0cf8213fbeULL, 0x816b97503c3dc7eULL, 0x589f19101bc3324ULL, 0x137c75693188e36dULL, 0xff756e7d7bb23caaULL},
    {2, 0x3fcace5983edd7feULL, 0x8daf2164b667b15ULL, 0x9ca1da5b0c5a8743ULL, 0x34fd8bebb4f0826aULL, 0xe78d9bde79eb1a64ULL, 0x548cceb30de32fc4ULL, 0x972154c7e0ab498bULL, 0x22d38b16u, 0xa9d44228u, 0x8e784dde77282b17ULL, 0xbeb0066e0d2456ebULL, 0x920906b087d32b3cULL, 0x28d417bb6d95f857ULL, 0x8e4146e086157cdfULL},
    {3, 0x640229afddd945feULL, 0x45f6a97deca11bfcULL, 0xbbf57f7cbc0dc992ULL, 0x97bd13ac03204bb0ULL, 0xe48fb29213b72f2dULL, 0x21a22b1a6536628cULL, 0xce8850cba2edaefaULL, 0x608843d1u, 0x1257bb90u, 0x8692c30336382e76ULL, 0xb80c786a63ec146aULL, 0x20dcdf19a697c315ULL, 0xeb315cd144a2be14ULL, 0x7ea1a9869ba7e976ULL},
    {4, 0xf7c1ba952eb4a6f1ULL, 0xbd394088964148e8ULL, 0x4c2d1e7013a1fa68ULL, 0xaeeca15b6a330eb9ULL, 0x6da42895ed68e99cULL, 0x927bda30da8129c1ULL, 0xabdf84b331fa62ULL, 0xf1afe213u, 0x31ade986u, 0xc46c8877405fc05cULL, 0x2002fe818583cc40ULL, 0x709feeaa7f09a20ULL, 0xa845a0af74bc4203ULL, 0x986113b7c15ef31bULL},
    {5, 0x4881b122df279316ULL, 0x638274e38d1dff99ULL, 0xed8d722d2ad56a3cULL, 0x849fb4a4a6fe39c3ULL, 0x16883bde63549839ULL, 0x5bc235a0f222e5f7ULL, 0x7c9d004da51b236cULL, 0x912a8a55u, 0xa59fd00fu, 0x8c7c0f9ebefbd418ULL, 0x9a6752daaedbc2f3ULL, 0xd20a6d240dd00c27ULL, 0xf8818ea2bf746412ULL, 0xff075494fdd8ed8aULL},
    {6, 0x542dc12f406e4b92ULL, 0x2a468c639f849d3eULL, 0xa5e53d522e9dd9fbULL, 0x1b54f3a07e783e7fULL, 0x2e49a403021e2686ULL, 0x368869fcb4734c1cULL, 0xe2a01cd998bb62daULL, 0x6400ca64u, 0x2dedb449u, 0x587e4806ca21f715ULL, 0x1928309461b70347ULL, 0xc5aabd20d7481ea9ULL, 0x72d49e2f0f78968ULL, 0xfd903ae576a01a9ULL},
    {7, 0xde90f4dd9561b9bcULL, 0xd845ae305b2d0fb5ULL, 0x169ab88d18da7a35ULL, 0xd2421132ddde11c4ULL, 0x2d56dc968fb8c116ULL, 0xada311f0f1e3ddc5ULL, 0xc60c19d7132cfe6ULL, 0xeb8ce4e8u, 0x1923f06bu, 0x6461d883b816bae4ULL, 0xa906d189c94220e0ULL, 0xd15b18d630e67035ULL, 0x1e5280d5fb779dafULL, 0x95fd52f19850691aULL},
    {8, 0xb61e499cb46f2e9bULL, 0xe2801e175171dcc9ULL, 0x58f5ca1483dc7e9bULL, 0xc5004a5c6d8dbfedULL, 0x17a44603b0aeb198ULL, 0xacba1bb4c18d04cULL, 0x97ea10eb037782a0ULL, 0x8aa4d516u, 0xa2813e33u, 0x5077f0b4d1ddfe41ULL, 0x7bd53a898553d616ULL, 0x5f35f1109aa3b360ULL, 0x136aebcbbee80652ULL, 0x69f5afb52a679da9ULL},
    {9, 0x9ffe8169681d4276ULL, 0xc5fd75a94bb409e0ULL, 0xeaafd241d316c0bbULL, 0x9475abef93c726abULL, 0x9e4fa5c00c271f87ULL, 0x69ba5f1efc09ac75ULL, 0x506a8b854d4f931aULL, 0x1e390112u, 0x272a4a9cu, 0x20c95dddec8b4774ULL, 0x8c3df5095b9f3f21ULL, 0xcb9c37f6745470abULL, 0x693addf54b6b0ab7ULL, 0x9f1dad7b157e0492ULL},
    {10, 0xfe3b00ac425e75d5ULL, 0xb0cf2db91fe434a1ULL, 0xc70c770ad8094580ULL, 0xc304718a525fcfe8ULL, 0xb8133decd0d20fbeULL, 0x2b353dff4fecd224ULL, 0xf8d9fe71bad826d8ULL, 0x5c8f37c2u, 0xf4ac06e3u, 0xdb8d0b96c20bad18ULL, 0x6ae5ac97b222cb52ULL, 0x4b6bb9a030156172ULL, 0x32c4cf17065c979fULL, 0x58264d7b7d5f99e1ULL},
    {11, 0x6f6cec728529582cULL, 0x4607b03ae3f7ab96ULL, 0x38750149163bd5d5ULL, 0xd75298cd8521d297ULL, 0x50afc37518798067ULL, 0x1243bb2f5172ed58ULL, 0xd005c7ca10e4f300ULL, 0x409b87f3u, 0xe33d8acfu, 0x60bb9dcd20942c09ULL, 0x5dea9c3f6b922ee3ULL, 0x9edd4b8bbbd5a436ULL, 0x6f7fbbcd472bce61ULL, 0x5e263b4673b4345ULL},
    {12, 0x5badc6fcdd689fdaULL, 0x8a798d7b17c4d460ULL, 0x858a5cf73094de96ULL, 0x36e283ef3ee46866ULL, 0xdfc00c0a9eea7320ULL, 0x4f6237f2c9a36d2bULL, 0x3ee5b85a0005a405ULL, 0xcb249c4eu, 0x80847141u, 0x86cf412495cb4ee9ULL, 0x5ac52d00e3ff3a01ULL, 0xf88229d2e72e3a09ULL, 0xb4c6b12ab03f2504ULL, 0x3ad8d8684972d74fULL},
    {13, 0x97bd1ac236451f47ULL, 0xd00f4b501109cfe0ULL, 0x49d51e6d189e359ULL, 0x82e8e65e3882e226ULL, 0x968fe87990997507ULL, 0x28b9d9ddb78d9081ULL, 0x935d5bdcfd8bf3b7ULL, 0xfbf76e75u, 0x92cdebc2u, 0xa4d795ba9abed97cULL, 0x40c41cf9b600d0cbULL, 0xa6aa14fe594ed4aULL, 0xce61869738c1f6e2ULL, 0x116eddae660f6544ULL},
    {14, 0xf80b5cdbba94a9f2ULL, 0xbad5079eb5938c9cULL, 0xff6e2796a3f5dcf4ULL, 0x8e2b12c6e2ce541cULL, 0xa68c0c4c18d499bbULL, 0xf0afe21f70d4addcULL, 0xccdd583d087bf443ULL, 0xb2fb38dcu, 0xd3e4f7b9u, 0xd7c0faf48d1892cfULL, 0xc3e0946036d66c3dULL, 0xf4332b5c517cc9f5ULL, 0x763d42ca282e43edULL, 0x7797ffcfc8755849ULL},
    {15, 0x883e451e91a5658fULL, 0x57850bf6d445b470ULL, 0xda936836fcc1ff48ULL, 0x7d5b7bb5660a43abULL, 0x7b6ae4e3a2adf73fULL, 0x88f67d6ea054c412ULL, 0xfde8eddd2a6c2f99ULL, 0x300bef17u, 0x604492dfu, 0x1602fcf67d598d22ULL, 0xf3cab851eba74498ULL, 0xdc7820e7714911a0ULL, 0x36005bc7501ba5eaULL, 0x5f56910cdb6ddc2bULL},
    {16, 0x5904bdde24604cffULL, 0xacfd7535e7f14722ULL, 0x1247041fd0efdbc5ULL, 0x93f6a7ee5d0bc315ULL, 0x6cec802d6ff977bcULL, 0xd96ba9ff207c020cULL, 0x6eb853e2c9ab3f3bULL, 0x187a35c0u, 0xadda595du, 0x53c850ae1225c43cULL, 0x706632deced2cbccULL, 0x6da727c80bc94b85ULL, 0xbf4f11ffab82767cULL, 0x3028574b5df65b44ULL},
    {17, 0x2ec09ac88f27fd21ULL, 0x6ee41bcc9c457ab3ULL, 0x60c0ac565e061bd1ULL, 0x144be9aacf629a46ULL, 0xb4659f576bf41a72ULL, 0x15a6ec1f5b108c49ULL, 0x4e6ecae441baf878ULL, 0x7293e32cu, 0xca051789u, 0x8fdded728d3ec9d8ULL, 0xe03da65028820a30ULL, 0x2ccdcf2225f324d9ULL, 0x8e0d968d4d4084deULL, 0x46f2ef9db5f7b721ULL},
    {18, 0xe7a2a6f8ab07c574ULL, 0x8deb87c016f31adbULL, 0x140de52fc31c36b3ULL, 0x6e27a9ed58807d3aULL, 0x1d4282b1ddf6b7cbULL, 0x52afbade2df90483ULL, 0xa73165f9b6b8eb96ULL, 0x27648843u, 0x48ceb975u, 0x526ba68293f94abcULL, 0x8e12026e0184dd82ULL, 0x5fbd45dc623fb4c9ULL, 0xd7b7414769ab21a0ULL, 0xbb3f7ab04bbf0e3cULL},
    {19, 0xae93cd3b74b26b7aULL, 0xe54d9dcda8705f6cULL, 0x92c3608d5b61e4eULL, 0xf8ffd8bd09257413ULL, 0x32ddf4c166848dedULL, 0xc8d520ac9077a99fULL, 0x7e22768c73e9a67cULL, 0x5990d0d8u, 0x789da6b3u, 0xfa3f1ffca979b64aULL, 0xf29968e616d0dc95ULL, 0xd804947e199d348dULL, 0x7f449bc85f94e07dULL, 0x901fbfc14737424dULL},
    {20, 0x44203e3c9e5ce882ULL, 0x296bc071589b8379ULL, 0xc26049f9945303dfULL, 0x187a31b2db3eceb6ULL, 0xbca297b745e89d9aULL, 0xb851b252e8937983ULL, 0x743cd68bee9ef3e4ULL, 0x2ff45e19u, 0xf10a1dddu, 0x34fc26f666df5805ULL, 0x52707a55b5046e77ULL, 0x60b4eb3a19aa1cfaULL, 0x64158f94e9434e14ULL, 0x487a7535df8a0c5bULL},
    {21, 0x91646338a604c1d4ULL, 0x2f27079996480805ULL, 0xc908d20a0e8f52c9ULL, 0xda7ed5ce2c3c912fULL, 0x561ecf4c2fd4abe8ULL, 0x1883028a04b076aaULL, 0x6f075c3e4f986699ULL, 0x6eb87a15u, 0x5ae00088u, 0xf9fbd11f0312deeaULL, 0x582816ec7d8cfb1dULL, 0x65249f1068c5ed70ULL, 0x6e45c54c4a190c2cULL, 0xe26059c474f8457dULL},
    {22, 0xaa47a10df767e272ULL, 0x1fc9bbffedf87067ULL, 0xd13e948acd9aaf92ULL, 0x60d4cbaf4048101fULL, 0x15a87b6ab7d8d00fULL, 0x7df2affd39082c54ULL, 0x673515a124b0477dULL, 0x09164305u, 0xb512f5dfu, 0xc42a8b234e998a78ULL, 0xd384d89dc34ee129ULL, 0x4576790987fde05cULL, 0x2beb724bc40e175dULL, 0x78c0fd481acfe7d2ULL},
    {23, 0xec58cff217545699ULL, 0xbcd08a289daf8daaULL, 0x2348d2523486b6b9ULL, 0xb096ea21fcaed935ULL, 0x3ee1e4795b1c37ceULL, 0x73695843cea6c45fULL, 0x7f2df4c95777878aULL, 0xcfd08565u, 0x74bfcd35u, 0xb7dd8a3e55b9fb9fULL, 0x97d0a3a8af1accbaULL, 0x5d7f208d55c45cd8ULL, 0xd87e5c31a05909d5ULL, 0x3c896ad3b3a5dac0ULL},
    {24, 0x8140a4d918257095ULL, 0x9b20d63219409b93ULL, 0xf40130b5938ef318ULL, 0x83890aa8ef609d6aULL, 0x71e3603c03cdb3d7ULL, 0x8899a1ae844e20deULL, 0x24f7f34eb70fd897ULL, 0xdf753db6u, 0x8a43e076u, 0xc9ab68114fe1cb04ULL, 0xccdf3f359dba1b1aULL, 0x9ee331436830287fULL, 0xdffceddf0f63a85eULL, 0x86b8319c2d66d96cULL},
    {25, 0x4f320b6b991f4c55ULL, 0x962d704c8eb2a8c5ULL, 0x320b4eae850cc8f8ULL, 0x4b2a62c4f0f55de6ULL, 0x5a45e250e5575c6aULL, 0x65be74b1dbb72f90ULL, 0x53ae7b58d15104dcULL, 0xe6a9b5b6u, 0xc347aeeeu, 0x9dcb64d68bfbda66ULL, 0xe0afb4f435b8e56cULL, 0x702f646faed4921aULL, 0xee5510f05b409e48ULL, 0xc24431e2d44d6d08ULL},
    {26, 0xdd6821a95222679bULL, 0x2326e4f85a02fcb7ULL, 0xfcdc0be4c3368ac0ULL, 0x43fc509140e91eddULL, 0xfe236d92be8040e7ULL, 0x2fb4005a322d55f3ULL, 0x244133ff10d3b5a7ULL, 0xd2699fdfu, 0x33dec0a5u, 0x7c2c490e16598581ULL, 0x46d16dcf3c01ff4fULL, 0xa129276e7e4b03a5ULL, 0xb2914cb9d807b282ULL, 0x451e9c273296f372ULL},
    {27, 0x6bfa3d863cb12b7eULL, 0xe6f86161e4c63ce2ULL, 0x62964f7bc20a7e4bULL, 0x7e384d3744cb2f5eULL, 0x2842d2c6ebbd26a0ULL, 0xe3d25916e0b94aULL, 0xfffee4bb0266cd23ULL, 0x42ed7099u, 0x4005571bu, 0xded8340e95370a6ULL, 0x2ffb70848ffdb27aULL, 0xbc1888876867b948ULL, 0x9698c1423a458588ULL, 0x5aebe7c9d6c2ce99ULL},
    {28, 0x31e9b690b12191eULL, 0x33f463493d1fd799ULL, 0xafdbf2f3ea9fc34cULL, 0xe38e29fe1b8fdacfULL, 0x245222e63e782b45ULL, 0x1869ad606ad85b6cULL, 0xf20df472a9a28e49ULL, 0xd4ba8ef0u, 0x4584ea88u, 0x6c30fcca2e047d30ULL, 0x5c610838e51c2e36ULL, 0x6501a1568f0c77d8ULL, 0xd746bfa3b4128674ULL, 0xe528d53470ffdce2ULL},
    {29, 0x1d0e5f2be6e1eaa1ULL, 0x3a9e80aacb0c5e13ULL, 0x13ae963e5e551e62ULL, 0xcc7ac4f676854df6ULL, 0xcff6a18ab44bc4d2ULL, 0xf565419ef9d2336aULL, 0x72e388b9fe6e399bULL, 0x2dbbab5du, 0x133863dcu, 0xb5bd460e3d62ff8fULL, 0x3d2d5a29b9556da4ULL, 0xc97a7d403b6e442dULL, 0xd4385f3405fd2441ULL, 0x11676f2d9c201d72ULL},
    {30, 0xc92dbcf5bc4e58dbULL, 0x107dc41e5968cab9ULL, 0xeab8ec7eeb68648bULL, 0x1d0809b279361fc6ULL, 0xd22118529280d640ULL, 0xf27b479a1ed074c3ULL, 0xf4ce848d240be0b1ULL, 0xe8de5186u, 0x11dceed9u, 0xb363f18442d1bbcdULL, 0x62adfcf5161e969fULL, 0xdc030f81d8556931ULL, 0xed310563429667edULL, 0x63227d1fcbf79342ULL},
    {31, 0x3a83bde19b2b770ULL, 0xbfe5e0ebe2e18f3eULL, 0x41815b8072e6607dULL, 0xb124e6549d050f1cULL, 0x4318cb1c270664e5ULL, 0xc2ec037264b80005ULL, 0xe42e48a0c6f01022ULL, 0xa0d6df34u, 0x3aec77a8u, 0x8791ad88adb0b113ULL, 0x1e7185e07a3ef1a1ULL, 0x148da3b616642c14ULL, 0xe955b14ab2af9a8fULL, 0x32f79ed357222cb6ULL},
    {32, 0x230e57f829bf3ba3ULL, 0x52e8094cb50a28f4ULL, 0x72459df482f668f8ULL, 0xf6d203448423e7bcULL, 0xedd19371c02720ddULL, 0xf78cb7a8eff899ULL, 0xccbe0cdbcd7ed4d8ULL, 0xd867ce47u, 0x78e5cc55u, 0x80e2010cc3b16b88ULL, 0x7b8c79e339c5f029ULL, 0x97c1c267f975120aULL, 0x9131c8bf6daf1467ULL, 0x85c3bfd1379ca887ULL},
    {33, 0xa5d103400d72039bULL, 0x95d72e17c9a58d41ULL, 0x7d40495a491deb99ULL, 0xfdb646ef95c50578ULL, 0x1a9e9bd90eefdce0ULL, 0x5fdde94b2775564dULL, 0x3ca022631005c34cULL, 0x3a039207u, 0xf752afd9u, 0x490f7685ef50753bULL, 0xefcfcfbdba3dc829ULL, 0x7fb5cee58bed332fULL, 0xfd2113e6aac6226bULL, 0xd166e157fc94e365ULL},
    {40, 0x95fea516011b2bb7ULL, 0xcec2344402e5b14fULL, 0x1b97fbc5ff1e5084ULL, 0xe3fa8101eb371f23ULL, 0x2d0fcee7065c7ebcULL, 0x1f26469b214dca20ULL, 0xbac4405cc233819dULL, 0x03e4d8a0u, 0x13629e62u, 0x3ee97ac3dd0a2038ULL, 0x8af8724f160083a3ULL, 0x7fc82c3a8d07cb4eULL, 0x54eafd7b645d6fe9ULL, 0xb5614971b835d38eULL},
    {47, 0xa71fa135b1b59e56ULL, 0x79122236e7ea5298ULL, 0xbd4d9e5cf304e1cbULL, 0x654b6a887dbeadf5ULL, 0x4659bdf01a685f41ULL, 0x50eea292ad8c897bULL, 0xebd077779bcc8728ULL, 0x171a70ebu, 0xb658b69bu, 0x2b2442b5297a813cULL, 0xd2c7fc9cb2329049ULL, 0xcbe16e52b2940d24ULL, 0xf17d313b252bf1afULL, 0xcc263d44cee62b3cULL},
    {48, 0xcddb180fc570da47ULL, 0x935649fce5f85050ULL, 0xedd687c04d750f3cULL, 0xae58ab5a54b6fa0eULL, 0xb4fff45134acbc84ULL, 0xa77f102beecf7210ULL, 0x2156f326537de43bULL, 0x158b1886u, 0x6a064505u, 0x4c957be38f43cabULL, 0xa20220d82c22cdd4ULL, 0xd1c0b834d54beaf5ULL, 0xeaeb1cbacd232d80ULL, 0xda57b2b33ab4ede8ULL},
    {49, 0x2d4536ce8a493402ULL, 0xb7b07ab5e0d2eec7ULL, 0x41c562cdcb24de77ULL, 0xd5a3e9b1381306aaULL, 0x28f8e0662e81cd68ULL, 0x4f5f823c7887239ULL, 0xc5be72eeb39ce832ULL, 0xb90e39e0u, 0x5ac9518du, 0x68aae6528843869bULL, 0xfe8bc02cd2434bdaULL, 0xf5c5f3220f2c5bceULL, 0x81073f62c49ecab9ULL, 0xcfbfc928196ff0caULL},
    {56, 0x44049f85dc851cf6ULL, 0x2b416de569338351ULL, 0x5c2dcf158f07fe74ULL, 0xccb3b6ddbb46ef1ULL, 0xb7ed6710d0521b34ULL, 0xaa260fc7083d76fcULL, 0x7e4c4787b89efc33ULL, 0x72561314u, 0x46e21a8bu, 0xeaea202bc8687606ULL, 0x86500a867abf6054ULL, 0x655c8ffeb4b7f953ULL, 0x2a029e8302b396bULL, 0xe801c29e76b98381ULL},
    {63, 0x8132cfc133aac23fULL, 0x1e30cd87ce90d0afULL, 0x4e3068c1fc6c224ULL, 0x157aedf45b835d15ULL, 0x6ce9e97c4f3d9f97ULL, 0x15b00c62e723e7e9ULL, 0xc50174ebe6692e57ULL, 0x97ffa059u, 0xb55a6146u, 0x49792d53a865f40cULL, 0x7aa8e11b43ba4715ULL, 0x604b7f4ebe58a8cdULL, 0x62f94ff63fa2d7c6ULL, 0x9097c7823d812171ULL},
    {64, 0x22802c5f93a8681eULL, 0x6ea73ede18c81caeULL, 0xa35e914bb6d1a09bULL, 0xe02d76ebe2ee553eULL, 0xb63c8dccf11b964ULL, 0x1ef9f21b5d277daULL, 0x492d65d7bf365f0ULL, 0xecce3dc5u, 0xbea014c5u, 0x537cbae44dddb385ULL, 0xdf7a27a1c354482cULL, 0x785abec91a3db9edULL, 0x81c87dd6141ebe85ULL, 0x94200a58554cb2f8ULL},
    {65, 0xfeec02528d5869aeULL, 0x4068283aa0367f2dULL, 0xb2b1f7b7fd3b45b1ULL, 0x53492a62d840c002ULL, 0x894bcfb5c796eb61ULL, 0xd949e0d1eab0b06aULL, 0xac8959215102497bULL, 0x7b808b62u, 0xa100bb36u, 0xf6e790426f9ddef9ULL, 0x7d3cbed897b3d4eaULL, 0xe18cee8c00a3ff77ULL, 0x7bc2726b245d234fULL, 0x7eeb6beecbaff4b8ULL},
    {95, 0x16d9728fc2140e7cULL, 0xd9e132962aae5d17ULL, 0xc87f39690449f3ebULL, 0x3836fd72b1cebd6bULL, 0xa2b6fef165884009ULL, 0xd37f08223d509e4dULL, 0xb85139a9c2ca8569ULL, 0x97e4e1efu, 0xd4456d67u, 0x99b55ce2c187db2eULL, 0xb2eac3c5562cc276ULL, 0x5f34299146974132ULL, 0x21b6bafb432f9550ULL, 0xcd0ff052eac17ca5ULL},
    {96, 0xd5950f3005f90467ULL, 0xfa6558c16db01f3eULL, 0x13c2fdad7872d57dULL, 0xb550bab3728e907eULL, 0x33f3b8e04690a92dULL, 0xfbd559eadbeabd64ULL, 0xe029c3fa52878f3dULL, 0x621e7786u, 0x77a79f30u, 0x97a92d7421844910ULL, 0x31ca151735d5e418ULL, 0xea27c707b268e501ULL, 0x2b62f54f690471b0ULL, 0xfacb80f00952ffecULL},
    {97, 0x7b3f57a0f642f156ULL, 0x38c45bcf492a5478ULL, 0xd1509803f8f7c114ULL, 0x97d715120e69f94fULL, 0xd1bbc70e132b6866ULL, 0xceed29516dd6631ULL, 0xeb05acb101d3e8afULL, 0xfa7e1a98u, 0x9ca4533fu, 0xfb41a6faef344a4eULL, 0x4b71a2799de221c2ULL, 0xd71533e955b6761dULL, 0x55a91c028a7aaad3ULL, 0x6ff8b3b681b27947ULL},
    {127, 0xecbf8e74f472b03eULL, 0x99dac7b5a0355e57ULL, 0x16e1e801c4fc839bULL, 0x519e947462511cd3ULL, 0x6d28c2fddf6036f1ULL, 0x4e59bc8ffad120f9ULL, 0x964b5ffeb71b4209ULL, 0x15f06475u, 0xb17814d1u, 0xa14d61b6a2fbb564ULL, 0x1e35eb7bf29d39f4ULL, 0x314ff793a6370e70ULL, 0xd2f8b78353e6230bULL, 0xea69d34d1a3167faULL},
    {128, 0xeb352efad459a98bULL, 0xcd2e9400b697de41ULL, 0xd96b9e0791426312ULL, 0xf9069d50e13e0be1ULL, 0x75b65bd4ba53613dULL, 0x4e4f095504e9c6dbULL, 0xf4f785d202cdc540ULL, 0x96886c9eu, 0x3d3a821cu, 0xfba28d76c9e2ee6aULL, 0x6121e62c45eda7a3ULL, 0x68e4a705e332b58ULL, 0xdb4dd06422ce3cbaULL, 0x9b30e043db4ace00ULL},
    {129, 0x6132c86cc92a29e2ULL, 0x1a83b41f1fd62a91ULL, 0x66f4eca0e23c3303ULL, 0x36cb16435491d642ULL, 0xeab3285084852ed7ULL, 0xd17f7c731179d1aaULL, 0x1869701ab1a917aULL, 0x49e748fcu, 0x30094843u, 0x1218917734a7b5efULL, 0x1e4f8c6daeefbefeULL, 0xcc626156d109256fULL, 0x1e6db9466537f80bULL, 0x77f6a730461b47feULL},
    {143, 0xafcb55e7367abdc1ULL, 0x9ae93f8353d53908ULL, 0x255a634cbc578c46ULL, 0xa758e3b0c0c27811ULL, 0x244aed42ae1b23b7ULL, 0x89738939ac826ed7ULL, 0xfabd6fa1a5e583dULL, 0x713744acu, 0xfed84c75u, 0xefe27b8af3e2376bULL, 0x1b5cf7cb163c9da6ULL, 0xcb1186fff0050ca0ULL, 0x4d1e5c506ee9c80bULL, 0x26c8913d4b689c36ULL},
    {144, 0xe1ab07a2eaa94830ULL, 0x58c035e67a268705ULL, 0x3ddaea62e96a6dd8ULL, 0xa601c99b6b1a4377ULL, 0xdf7c4836d8cd10bdULL, 0xf80a440f32cba5a5ULL, 0xfe7055b3d3da33cULL, 0xc1146c6du, 0x44dfb0a6u, 0xada650ed90b2399eULL, 0x90b957d71855e23dULL, 0xe7d0e38668bcebe5ULL, 0xf811526d2c06d580ULL, 0x418742b6ff5c0aa0ULL},
    {159, 0xfe60d4466ae50cd9ULL, 0x5900a1ee506603b5ULL, 0x8f4c92c67e9fa760ULL, 0x2f69f09a452597eaULL, 0xca33c9586b255bdfULL, 0x8c87ac3e8ff61c48ULL, 0xb855bec4019f4d7dULL, 0x83739ae2u, 0xf30c5307u, 0xc8658de4240a1772ULL, 0x46ec9931ba43ca97ULL, 0x10b56363add0a297ULL, 0x119c0c959a4dac34ULL, 0x9247e4027c98a1d6ULL},
    {160, 0x8b172e6a9e09a2c4ULL, 0x79aba9bad0e3539eULL, 0xd68aaa8f38279d6bULL, 0xd1c7cd7a59caeb12ULL, 0xf9ce596970a73344ULL, 0xe4b5d29559840f5dULL, 0xf7cfa7865929344eULL, 0xf21245dau, 0x8fcc448fu, 0x88afc33cf258a4c7ULL, 0x4e8585a2ef59701cULL, 0x681c750f06da86daULL, 0xc87e5fbb70ca2dcaULL, 0xfb2eaf4cbe9bdf22ULL},
    {161, 0x7535975c64bcd0b7ULL, 0x282244bc16a23d97ULL, 0x2c47af21545d072dULL, 0x81d89c250ddfdea3ULL, 0xcdce6ba7bbe9f74bULL, 0x41e8555db8a4c660ULL, 0x6441562547a2da8cULL, 0x419cf359u, 0x232a07c5u, 0x56a787f5a3c27848ULL, 0xab3954f0a896da73ULL, 0xad2de98cd47a51c5ULL, 0xc9919ad69d9dc755ULL, 0x1b352586cc6ddeb0ULL},
    {191, 0x1554b31526268254ULL, 0xdbeecd4f5eeb10f1ULL, 0x1b4572724f22b906ULL, 0x93adc6f29baf465eULL, 0xbbb9fdd379b1b5b9ULL, 0x16660cf9e68ec09aULL, 0x6ca200be171eece4ULL, 0x1caae5bcu, 0xb4d0b7a9u, 0xf9ce32c5929ac90eULL, 0x5d0942e26fedb446ULL, 0x647c5ab6dd51f885ULL, 0x50ea9dadefa48124ULL, 0x655c40a71e4be5c8ULL},
    {192, 0xc58a3ea1448d801fULL, 0xd933adf26d351e3aULL, 0x430a29c1d5bd5682ULL, 0x179c73ff34d7a307ULL, 0x3d5b4c64039406a5ULL, 0xcc27cb17e4c67d8cULL, 0xbe49ad8ff08b06e2ULL, 0xef639e22u, 0x1f44d94cu, 0x468d8f6e12d3f6c8ULL, 0xf1473dccd7d5a537ULL, 0x312d6baa577e59bdULL, 0x16d23511f4243469ULL, 0x1e860e6f6ca28c83ULL},
    {255, 0xc5c38817a0bf93ceULL, 0x7d67bf1bfb243585ULL, 0x6f74872640f2f6e0ULL, 0xa82f774968312da5ULL, 0xf6a1edca06981800ULL, 0x86b7e57a41387b30ULL, 0x40195f4ddac860a2ULL, 0xaa9cdf13u, 0xf9f27ca9u, 0x847ff56516e9b40eULL, 0xc3f61e127e6345bcULL, 0x86288e639eaea484ULL, 0x20d2f3b7003677e2ULL, 0xc11263e750b394dbULL},
    {256, 0xf96107392b3b7e1bULL, 0x927b42fe8425bd34ULL, 0xb826144783241f30ULL, 0x682483f98807c793ULL, 0xaa688be29819c2baULL, 0x555b808497c631ecULL, 0x12d27eab17d66091ULL, 0x9220af58u, 0x5db6d86bu, 0xb4787f04bc781ef8ULL, 0xf91da5e22777715dULL, 0xc20d53cbc571e5b3ULL, 0x3456697e15c51392ULL, 0x99076667f4e818eULL},
    {257, 0x19e2054d443220a1ULL, 0xdcd01749dcfd7201ULL, 0xc75f9f6b5ed52f49ULL, 0x6180b0f419c12d5bULL, 0x838e03ca5cf56631ULL, 0x5c0f0a800891721bULL, 0x8e0c34e0db58e1b6ULL, 0x423ca107u, 0xf7d1904bu, 0xa162995c6c1d97b7ULL, 0x38be666da514b754ULL, 0xbc36b621f67574e6ULL, 0x95f0a14bdab86694ULL, 0x6b1cfa3e0ee8b4c1ULL},
    {300, 0xd3cdb086719921c6ULL, 0x136947007d448bacULL, 0xa22f2b10c7fa15ddULL, 0x735a19d78b6e00cbULL, 0x5fc277730ee3276bULL, 0xee6d9e0460e8b445ULL, 0xc0bd1ec6943109cbULL, 0x39d0607au, 0xbe89a385u, 0x3f567d29ae001d9bULL, 0x255dcc62a282e453ULL, 0xb310c9b540fc445dULL, 0x87456102641abddfULL, 0xa1f35a5e0b1970b0ULL},
    {383, 0x1f291109e7d44080ULL, 0x61f7240b42cdd6eaULL, 0xb3344ea8cf044354ULL, 0x1adf608629c68a75ULL, 0x9d6815aea66f9e3bULL, 0xa4b5357c86c7106aULL, 0x8fad7f7430f9e73eULL, 0x65bae850u, 0xfd4e9e61u, 0xfa75f248ba2014a1ULL, 0xbab91ed43923648eULL, 0xa9cec1a53833878eULL, 0x3aea97ca3914b0c1ULL, 0xb1cb52114d447725ULL},
    {384, 0x3b68e925c32a5463ULL, 0x6fea851684ecfc4fULL, 0xcbdd34303f0566beULL, 0xeacf974a1140882fULL, 0x720cdcfaf212772cULL, 0xf257a240dad0d69eULL, 0x526e9bef7c48318cULL, 0xccd67d58u, 0x2b7f7c19u, 0xf8d1a87739ee2203ULL, 0x20920567e0d8681eULL, 0x9079f973b5e38ef0ULL, 0x2467830c169cd34ULL, 0xeca7b76c3b5def3dULL},
    {1000, 0xe91d4f91702717f6ULL, 0xbe64ad24521bc9c6ULL, 0xb4db366e235e87e5ULL, 0x5978895db20f7f7fULL, 0x8ff995171bcf173aULL, 0x9283e4283b6f5522ULL, 0xabf64b3c3cf8b5bdULL, 0x711e26c2u, 0x2a583e21u, 0x7e93b37f13be7f92ULL, 0x507e84f3fcfe3425ULL, 0xcdcf0847e21649a7ULL, 0x7fe9399f544a270ULL, 0x9cbfa2f3705a347eULL},
    {1100, 0x64c1537cbd8b0ec8ULL, 0xaa7281b53e6d48c4ULL, 0x8cd944e374f6593ULL, 0x813a213cb6c586aeULL, 0x7f9a3e89995a5efaULL, 0x98bc9c77a1c3693eULL, 0x809d881dfbc67e5eULL, 0x3e4ef5ceu, 0xbba14345u, 0x15f07970919ddb11ULL, 0xd5176db32c4efbffULL, 0x346d11a5172a532fULL, 0x509a4f2fcf6d6e81ULL, 0x8731d97c6f5887c2ULL},
};

// Hashes a whole string in one AddString call, the form against which the split feeds are
// compared. It makes a new hasher each time, since one that has given its result ignores further
// input until Reset.
uint32_t Hash32(const std::string& s, uint32_t seed) {
  Hasher32 h;
  // Reset has to come before the first AddString: it sets the three state words, empties the
  // pending buffer and clears the finished mark.
  h.Reset(seed);
  // The length is passed explicitly, so a zero byte inside the string is hashed like the others
  // and does not end the input.
  h.AddString(s.data(), s.size());
  return h.Result();
}

// The 64-bit counterpart of Hash32, with the same order of calls. Hasher64 gathers 24 bytes before
// it mixes, so the same string can leave a different tail: 40 bytes leave 4 pending in Hasher32
// and 16 here.
uint64_t Hash64(const std::string& s, uint64_t seed) {
  Hasher64 h;
  h.Reset(seed);
  h.AddString(s.data(), s.size());
  return h.Result();
}

// Uses neither the table nor TestBytes(), so a failure here points at a hash function and not at
// the generated input.
TEST(GeneralHashTest, ExampleValues) {
  // A null pointer goes with length 0, so the function must not read through it. The expected
  // value is the constant k2 of general_hash_internal.h and also stands in the table's row for
  // length 0.
  EXPECT_EQ(0xc47b6e9e3a970ed3ULL, util_hash::CityHash64(nullptr, 0));
  EXPECT_EQ(0x224ca0a599a6c2bfULL, util_hash::CityHash64("abc", 3));
  EXPECT_EQ(uint128(0x6c797530c2bcb3d2ULL, 0x25aaf83bf7617b05ULL),
            util_hash::CityHash128("abc", 3));
  // The three bytes form an incomplete group. They add 0x636261 to a, which becomes 0x9e9adc1a, c
  // becomes 0 + 3 for the length, and a single mix gives the result.
  EXPECT_EQ(0x251e4793u, Hash32("abc", 0));
  EXPECT_EQ(0x7fdd80629c57fd61ULL, Hash64("abc", 0));
  EXPECT_EQ(0x9cc9c33498a95efbULL, util_hash::MurmurHash64WithSeed("abc", 3, 0));
  // With a zero seed the low half equals the 64-bit Murmur value checked just before. The table's
  // rows do not show this, because there the 128-bit seed also has a nonzero high half.
  EXPECT_EQ(uint128(0x1c169a389f677ad8ULL, 0x9cc9c33498a95efbULL),
            util_hash::MurmurHash128WithSeed("abc", 3, uint128(0)));
}

// Runs the hash functions and both hashers over growing prefixes of one buffer. The checks are
// EXPECT and not ASSERT, so a failing row still reports its other columns and the later rows still
// run. That shows whether a failure belongs to one algorithm or to one range of lengths.
TEST(GeneralHashTest, MatchesReferenceOverEveryLengthClass) {
  const std::string& bytes = TestBytes();
  for (const HashRow& row : kHashRows) {
    // The pointer stays at byte 0 for every row and only the length changes, so the input for
    // length 16 is the input for length 15 plus one byte.
    const char* s = bytes.data();
    const size_t n = row.len;
    // Adds the length to the message of any check that fails in this pass of the loop. Without it,
    // a failure would not tell which row it came from.
    SCOPED_TRACE(n);
    EXPECT_EQ(row.city64, util_hash::CityHash64(s, n));
    EXPECT_EQ(row.city64_seeds, util_hash::CityHash64WithSeeds(s, n, kSeed0, kSeed1));
    EXPECT_EQ(row.city64_seed, util_hash::CityHash64WithSeed(s, n, kSeed1));
    EXPECT_EQ(uint128(row.city128_hi, row.city128_lo), util_hash::CityHash128(s, n));
    EXPECT_EQ(uint128(row.city128_seed_hi, row.city128_seed_lo),
              util_hash::CityHash128WithSeed(s, n, uint128(kSeed0, kSeed1)));
    // substr copies the prefix because Hash32 takes a string. The copy has exactly n bytes, and is
    // empty for the first row.
    EXPECT_EQ(row.hasher32_0, Hash32(bytes.substr(0, n), 0));
    EXPECT_EQ(row.hasher32_golden, Hash32(bytes.substr(0, n), 0x9e3779b9u));
    EXPECT_EQ(row.hasher64_0, Hash64(bytes.substr(0, n), 0));
    EXPECT_EQ(row.hasher64_seed0, Hash64(bytes.substr(0, n), kSeed0));
    EXPECT_EQ(row.murmur64, util_hash::MurmurHash64WithSeed(s, n, kSeed1));
    EXPECT_EQ(uint128(row.murmur128_hi, row.murmur128_lo),
              util_hash::MurmurHash128WithSeed(s, n, uint128(kSeed0, kSeed1)));
  }
}

// The table test cannot notice a read past n, because the bytes that follow still belong to the
// shared buffer: at n = 33 there are 1067 more. Here nothing of the input follows the last byte.
TEST(GeneralHashTest, ReadsOnlyTheGivenBytes) {
  // Each length hashed from a copy that ends exactly at its heap block's
  // end, so that the sanitizer build catches any read past it.
  const std::string& bytes = TestBytes();
  for (const HashRow& row : kHashRows) {
    // A std::string copy would not do: it keeps a terminating zero after its last char, so an
    // overrun of one byte would stay inside its block.
    std::vector<char> copy(bytes.begin(), bytes.begin() + row.len);
    // For length 0 the vector is empty and data() may be null, so the functions must not read
    // through s in that row.
    const char* s = copy.data();
    // Comparing the values as well shows that the result depends on the bytes and not on the
    // address they are read from.
    EXPECT_EQ(row.city64, util_hash::CityHash64(s, row.len));
    EXPECT_EQ(uint128(row.city128_hi, row.city128_lo),
              util_hash::CityHash128(s, row.len));
    EXPECT_EQ(row.murmur64, util_hash::MurmurHash64WithSeed(s, row.len, kSeed1));
  }
}

// Holds Hasher32 to its mixed reading of bytes: those in a complete group of four are
// sign-extended, those in an incomplete group are not. The difference can show only with bytes of
// 0x80 and above, so the inputs consist of such bytes alone.
TEST(GeneralHashTest, Hasher32SignedBlockBytesUnsignedTail) {
  // Twelve bytes of 0xff fill a whole group, so AddString itself mixes them. Each signed word is
  // -1 - 256 - 65536 - 16777216, which is 0xFEFEFEFF modulo 2^32, while unsigned bytes would give
  // 0xFFFFFFFF.
  struct Case {
    std::string input;
    uint32_t expected;       // bytes of a complete group taken as signed
    uint32_t all_unsigned;   // the same computation with unsigned bytes
  } cases[] = {
      {std::string(12, '\xff'), 0xe73a2508u, 0xc26c5f9bu},
      {std::string(7, '\x80'), 0x7f214898u, 0x8aaf54c7u},
      {std::string(11, '\x80'), 0x516aae2fu, 0x93032fc6u},
  };
  // With seven bytes of 0x80, the first four add 0x7F7F7F80 to a as signed values and the last
  // three add 0x00808080 to b as unsigned ones. With eleven, a and b each get a signed word, and
  // the last three bytes add 0x80808000 to c, above the byte kept for the length.
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, Hash32(c.input, 0)) << c.input.size();
    // Names one particular slip: if this check fails, the sign extension in the word read has been
    // lost.
    EXPECT_NE(c.all_unsigned, Hash32(c.input, 0)) << c.input.size();
  }
  // A tail of 1 to 3 bytes is unsigned, so it hashes like the reference.
  EXPECT_EQ(0xb7cf866au, Hash32(std::string(3, '\xff'), 0));
}

// The same 300 bytes are fed to all three incremental hashers in 28 different patterns of pieces,
// and each must give the value of the one-pass hash. This exercises the carrying of partly filled
// groups from one call to the next.
TEST(GeneralHashTest, IncrementalHashersIgnoreHowInputIsSplit) {
  const std::string& bytes = TestBytes();
  // 300 bytes are 25 groups of 12, or 12 groups of 24 plus 12 bytes. At the end Hasher32 has
  // nothing pending, while Hasher64 still holds half a group.
  const size_t n = 300;
  // The one-pass values are computed once and reused for each step. Their seed, 7, must match the
  // one given to Reset and Init in the loop.
  const uint32_t whole32 = Hash32(bytes.substr(0, n), 7);
  const uint64_t whole64 = Hash64(bytes.substr(0, n), 7);
  const uint64_t murmur = util_hash::MurmurHash64WithSeed(bytes.data(), n, 7);
  // 29 is prime and step runs from 1 to 28, so (k * step) % 29 takes each value from 0 to 28 once
  // in any 29 consecutive rounds. Those values add up to 406, more than 300, so the input is used
  // up within the first 29 rounds.
  for (size_t step = 1; step < 29; ++step) {
    Hasher32 h32;
    h32.Reset(7);
    Hasher64 h64;
    h64.Reset(7);
    util_hash::MurmurCat cat;
    // MurmurCat is told the total length before any data arrives, whereas the other two count
    // bytes as they come and add the total in Result. The appended pieces must therefore add up to
    // n.
    cat.Init(7, n);
    // Pieces of varying sizes, including empty ones.
    size_t pos = 0;
    // Round 0 always feeds an empty piece. For step 1 the pieces are 0, 1, 2 and so on up to 24,
    // which add up to exactly 300. For step 2 they are 0, 2, ... 28, then 1, 3, ... 17, which
    // makes 291, and the next piece of 19 is cut to 9.
    for (size_t k = 0; pos < n; ++k) {
      // The minimum keeps the last piece inside the input. A piece can be as long as 28 bytes, so
      // a single call may complete more than one group.
      const size_t piece = std::min(n - pos, (k * step) % 29);
      h32.AddString(bytes.data() + pos, piece);
      h64.AddString(bytes.data() + pos, piece);
      cat.Append(bytes.data() + pos, piece);
      pos += piece;
      // A stop for the case that pos no longer advances. With a step of 29, for instance, every
      // piece would be empty and the loop would not end.
      if (k > 1000) break;
    }
    // This one is an ASSERT because the hashes compared below mean nothing unless all n bytes were
    // fed.
    ASSERT_EQ(n, pos) << step;
    EXPECT_EQ(whole32, h32.Result()) << step;
    // The first call marks the hasher finished and leaves the hash in c, so the second returns c
    // without adding the length or mixing again.
    EXPECT_EQ(whole32, h32.Result()) << step;  // a second call: the same
    EXPECT_EQ(whole64, h64.Result()) << step;
    EXPECT_EQ(whole64, h64.Result()) << step;
    EXPECT_EQ(murmur, cat.GetHash()) << step;
    EXPECT_EQ(murmur, cat.GetHash()) << step;
  }
}

// Covers the lengths that the split test, with its fixed 300 bytes, does not reach. Seed and input
// are those of the murmur64 column, so no further expected values are needed.
TEST(GeneralHashTest, MurmurCatEveryLength) {
  const std::string& bytes = TestBytes();
  for (const HashRow& row : kHashRows) {
    util_hash::MurmurCat cat;
    // Init takes the seed first and the length second. The cast loses nothing, as the longest row
    // has 1100 bytes.
    cat.Init(kSeed1, static_cast<uint32_t>(row.len));
    // The halves need not be equal or a multiple of eight bytes: length 15 is fed as 7 and 8,
    // length 1 as 0 and 1, and length 0 as two empty pieces.
    const size_t half = row.len / 2;
    cat.Append(bytes.data(), half);
    cat.Append(bytes.data() + half, row.len - half);
    EXPECT_EQ(row.murmur64, cat.GetHash()) << row.len;
  }
}

// Follows one Hasher32 through its states: fed, finished, then reset and used again. The known
// hash of "abc" with seed 0 serves as the expected value throughout.
TEST(GeneralHashTest, ResetAndResultNonReserved) {
  Hasher32 h;
  h.Reset(0);
  h.AddString("abc", 3);
  // ResultNonReserved changes only the value 0xFFFFFFFF, so this hash comes back as Result would
  // give it.
  EXPECT_EQ(0x251e4793u, h.ResultNonReserved());
  // AddString returns before it touches the length or the pending bytes, so the stored hash stays
  // that of three bytes.
  h.AddString("def", 3);  // after the result: no effect
  EXPECT_EQ(0x251e4793u, h.Result());
  // Reset clears the finished mark, and without it the two calls that follow would be ignored as
  // well.
  h.Reset(0);
  h.AddString("ab", 2);
  h.AddString("c", 1);
  EXPECT_EQ(0x251e4793u, h.Result());
}

}  // namespace
