// Test support: spelling byte strings out and back.
//
// EncodeUtf8 writes the shortest UTF-8 form of any value up to 0x1FFFFF from
// the bit layout alone, surrogates included, so tests can build inputs
// without the code under test.

#ifndef TESTING_TEXT_BYTES_H_
#define TESTING_TEXT_BYTES_H_

#include <initializer_list>
#include <string>

namespace testing_support {

// The bytes given as numbers: Bytes({0xE2, 0x82, 0xAC}).
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// "E2 82 AC": upper-case hex pairs separated by spaces.
inline std::string HexBytes(const std::string& s) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

// The shortest encoding of cp (0..0x1FFFFF) by the UTF-8 bit layout.
inline std::string EncodeUtf8(int cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace testing_support

#endif  // TESTING_TEXT_BYTES_H_
