// The languages table and its look-ups.

#include "i18n/languages/internal/languages.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "base/once.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/ascii_ctype.h"
#include "util/hash/hash_containers.h"

namespace i18n {
namespace languages {

namespace {

// The source file and lines of the map builders' duplicate-key checks.
const char kLanguagesFile[] = "./i18n/languages/internal/languages.cc";
const int kDuplicateCodeLine = 433;
const int kDuplicateNameLine = 478;

// Both placeholders are returned in place of null, so callers can print the result unchecked. The
// code's leading space is part of the string, and no code in the table begins with a space, so it
// cannot be mistaken for a real one.
const char kInvalidLanguageName[] = "invalid_language";
const char kInvalidLanguageCode[] = " invalid_language_code";

// One row per language, indexed by the enum value. A code may be null where the language has none,
// but the name must be set, because the name map hashes it without a null check.
struct LanguageInfo {
  const char* name;
  const char* code_639_1;
  const char* code_639_2;
  // Holds either an additional code, such as "he" beside "iw", or the sole code of a row without
  // the other two, such as "zh-TW". The code map accepts it in both cases.
  const char* code_other;
};

// Rows 0..182 are the languages; row 183 closes the table and is never
// reached through the functions.
const LanguageInfo kLanguageInfoTable[] = {
    {"ENGLISH", "en", "eng", nullptr},  // 0
    {"DANISH", "da", "dan", nullptr},  // 1
    {"DUTCH", "nl", "dut", nullptr},  // 2
    {"FINNISH", "fi", "fin", nullptr},  // 3
    {"FRENCH", "fr", "fre", nullptr},  // 4
    {"GERMAN", "de", "ger", nullptr},  // 5
    {"HEBREW", "iw", "heb", "he"},  // 6
    {"ITALIAN", "it", "ita", nullptr},  // 7
    {"Japanese", "ja", "jpn", nullptr},  // 8
    {"Korean", "ko", "kor", nullptr},  // 9
    {"NORWEGIAN", "no", "nor", "nb"},  // 10
    {"POLISH", "pl", "pol", nullptr},  // 11
    {"PORTUGUESE", "pt", "por", nullptr},  // 12
    {"RUSSIAN", "ru", "rus", nullptr},  // 13
    {"SPANISH", "es", "spa", nullptr},  // 14
    {"SWEDISH", "sv", "swe", nullptr},  // 15
    {"Chinese", "zh", "chi", "zh-CN"},  // 16
    {"CZECH", "cs", "cze", nullptr},  // 17
    {"GREEK", "el", "gre", nullptr},  // 18
    {"ICELANDIC", "is", "ice", nullptr},  // 19
    {"LATVIAN", "lv", "lav", nullptr},  // 20
    {"LITHUANIAN", "lt", "lit", nullptr},  // 21
    {"ROMANIAN", "ro", "rum", nullptr},  // 22
    {"HUNGARIAN", "hu", "hun", nullptr},  // 23
    {"ESTONIAN", "et", "est", nullptr},  // 24
    {"TG_UNKNOWN_LANGUAGE", nullptr, nullptr, "ut"},  // 25
    {"Unknown", nullptr, nullptr, "un"},  // 26
    {"BULGARIAN", "bg", "bul", nullptr},  // 27
    {"CROATIAN", "hr", "scr", nullptr},  // 28
    {"SERBIAN", "sr", "scc", nullptr},  // 29
    {"IRISH", "ga", "gle", nullptr},  // 30
    {"GALICIAN", "gl", "glg", nullptr},  // 31
    {"TAGALOG", "tl", "tgl", "fil"},  // 32
    {"TURKISH", "tr", "tur", nullptr},  // 33
    {"UKRAINIAN", "uk", "ukr", nullptr},  // 34
    {"HINDI", "hi", "hin", nullptr},  // 35
    {"MACEDONIAN", "mk", "mac", nullptr},  // 36
    {"BENGALI", "bn", "ben", nullptr},  // 37
    {"INDONESIAN", "id", "ind", "in"},  // 38
    {"LATIN", "la", "lat", nullptr},  // 39
    {"MALAY", "ms", "may", nullptr},  // 40
    {"MALAYALAM", "ml", "mal", nullptr},  // 41
    {"WELSH", "cy", "wel", nullptr},  // 42
    {"NEPALI", "ne", "nep", nullptr},  // 43
    {"TELUGU", "te", "tel", nullptr},  // 44
    {"ALBANIAN", "sq", "alb", nullptr},  // 45
    {"TAMIL", "ta", "tam", nullptr},  // 46
    {"BELARUSIAN", "be", "bel", nullptr},  // 47
    {"JAVANESE", "jw", "jav", "jv"},  // 48
    {"OCCITAN", "oc", "oci", nullptr},  // 49
    {"URDU", "ur", "urd", nullptr},  // 50
    {"BIHARI", "bh", "bih", nullptr},  // 51
    {"GUJARATI", "gu", "guj", nullptr},  // 52
    {"THAI", "th", "tha", nullptr},  // 53
    {"ARABIC", "ar", "ara", nullptr},  // 54
    {"CATALAN", "ca", "cat", nullptr},  // 55
    {"ESPERANTO", "eo", "epo", nullptr},  // 56
    {"BASQUE", "eu", "baq", nullptr},  // 57
    {"INTERLINGUA", "ia", "ina", nullptr},  // 58
    {"KANNADA", "kn", "kan", nullptr},  // 59
    {"PUNJABI", "pa", "pan", nullptr},  // 60
    {"SCOTS_GAELIC", "gd", "gla", nullptr},  // 61
    {"SWAHILI", "sw", "swa", nullptr},  // 62
    {"SLOVENIAN", "sl", "slv", nullptr},  // 63
    {"MARATHI", "mr", "mar", nullptr},  // 64
    {"MALTESE", "mt", "mlt", nullptr},  // 65
    {"VIETNAMESE", "vi", "vie", nullptr},  // 66
    {"FRISIAN", "fy", "fry", nullptr},  // 67
    {"SLOVAK", "sk", "slo", nullptr},  // 68
    {"ChineseT", nullptr, nullptr, "zh-TW"},  // 69
    {"FAROESE", "fo", "fao", nullptr},  // 70
    {"SUNDANESE", "su", "sun", nullptr},  // 71
    {"UZBEK", "uz", "uzb", nullptr},  // 72
    {"AMHARIC", "am", "amh", nullptr},  // 73
    {"AZERBAIJANI", "az", "aze", nullptr},  // 74
    {"GEORGIAN", "ka", "geo", nullptr},  // 75
    {"TIGRINYA", "ti", "tir", nullptr},  // 76
    {"PERSIAN", "fa", "per", nullptr},  // 77
    {"BOSNIAN", "bs", "bos", nullptr},  // 78
    {"SINHALESE", "si", "sin", nullptr},  // 79
    {"NORWEGIAN_N", "nn", "nno", nullptr},  // 80
    {"PORTUGUESE_P", nullptr, nullptr, "pt-PT"},  // 81
    {"PORTUGUESE_B", nullptr, nullptr, "pt-BR"},  // 82
    {"XHOSA", "xh", "xho", nullptr},  // 83
    {"ZULU", "zu", "zul", nullptr},  // 84
    {"GUARANI", "gn", "grn", nullptr},  // 85
    {"SESOTHO", "st", "sot", nullptr},  // 86
    {"TURKMEN", "tk", "tuk", nullptr},  // 87
    {"KYRGYZ", "ky", "kir", nullptr},  // 88
    {"BRETON", "br", "bre", nullptr},  // 89
    {"TWI", "tw", "twi", nullptr},  // 90
    {"YIDDISH", "yi", "yid", "ji"},  // 91
    {"SERBO_CROATIAN", "sh", nullptr, "sr-Latn"},  // 92
    {"SOMALI", "so", "som", nullptr},  // 93
    {"UIGHUR", "ug", "uig", nullptr},  // 94
    {"KURDISH", "ku", "kur", nullptr},  // 95
    {"MONGOLIAN", "mn", "mon", nullptr},  // 96
    {"ARMENIAN", "hy", "arm", nullptr},  // 97
    {"LAOTHIAN", "lo", "lao", nullptr},  // 98
    {"SINDHI", "sd", "snd", nullptr},  // 99
    {"RHAETO_ROMANCE", "rm", "roh", nullptr},  // 100
    {"AFRIKAANS", "af", "afr", nullptr},  // 101
    {"LUXEMBOURGISH", "lb", "ltz", nullptr},  // 102
    {"BURMESE", "my", "bur", nullptr},  // 103
    {"KHMER", "km", "khm", nullptr},  // 104
    {"TIBETAN", "bo", "tib", nullptr},  // 105
    {"DHIVEHI", "dv", "div", nullptr},  // 106
    {"CHEROKEE", nullptr, "chr", nullptr},  // 107
    {"SYRIAC", nullptr, "syr", nullptr},  // 108
    {"LIMBU", nullptr, nullptr, "sit-NP"},  // 109
    {"ORIYA", "or", "ori", nullptr},  // 110
    {"ASSAMESE", "as", "asm", nullptr},  // 111
    {"CORSICAN", "co", "cos", nullptr},  // 112
    {"INTERLINGUE", "ie", "ine", nullptr},  // 113
    {"KAZAKH", "kk", "kaz", nullptr},  // 114
    {"LINGALA", "ln", "lin", nullptr},  // 115
    {"MOLDAVIAN", "mo", "mol", nullptr},  // 116
    {"PASHTO", "ps", "pus", nullptr},  // 117
    {"QUECHUA", "qu", "que", nullptr},  // 118
    {"SHONA", "sn", "sna", nullptr},  // 119
    {"TAJIK", "tg", "tgk", nullptr},  // 120
    {"TATAR", "tt", "tat", nullptr},  // 121
    {"TONGA", "to", "tog", nullptr},  // 122
    {"YORUBA", "yo", "yor", nullptr},  // 123
    {"CREOLES_AND_PIDGINS_ENGLISH_BASED", nullptr, "cpe", nullptr},  // 124
    {"CREOLES_AND_PIDGINS_FRENCH_BASED", nullptr, "cpf", nullptr},  // 125
    {"CREOLES_AND_PIDGINS_PORTUGUESE_BASED", nullptr, "cpp", nullptr},  // 126
    {"CREOLES_AND_PIDGINS_OTHER", nullptr, "crp", nullptr},  // 127
    {"MAORI", "mi", "mao", nullptr},  // 128
    {"WOLOF", "wo", "wol", nullptr},  // 129
    {"ABKHAZIAN", "ab", "abk", nullptr},  // 130
    {"AFAR", "aa", "aar", nullptr},  // 131
    {"AYMARA", "ay", "aym", nullptr},  // 132
    {"BASHKIR", "ba", "bak", nullptr},  // 133
    {"BISLAMA", "bi", "bis", nullptr},  // 134
    {"DZONGKHA", "dz", "dzo", nullptr},  // 135
    {"FIJIAN", "fj", "fij", nullptr},  // 136
    {"GREENLANDIC", "kl", "kal", nullptr},  // 137
    {"HAUSA", "ha", "hau", nullptr},  // 138
    {"HAITIAN_CREOLE", "ht", "hat", nullptr},  // 139
    {"INUPIAK", "ik", "ipk", nullptr},  // 140
    {"INUKTITUT", "iu", "iku", nullptr},  // 141
    {"KASHMIRI", "ks", "kas", nullptr},  // 142
    {"KINYARWANDA", "rw", "kin", nullptr},  // 143
    {"MALAGASY", "mg", "mlg", nullptr},  // 144
    {"NAURU", "na", "nau", nullptr},  // 145
    {"OROMO", "om", "orm", nullptr},  // 146
    {"RUNDI", "rn", "run", nullptr},  // 147
    {"SAMOAN", "sm", "smo", nullptr},  // 148
    {"SANGO", "sg", "sag", nullptr},  // 149
    {"SANSKRIT", "sa", "san", nullptr},  // 150
    {"SISWANT", "ss", "ssw", nullptr},  // 151
    {"TSONGA", "ts", "tso", nullptr},  // 152
    {"TSWANA", "tn", "tsn", nullptr},  // 153
    {"VOLAPUK", "vo", "vol", nullptr},  // 154
    {"ZHUANG", "za", "zha", nullptr},  // 155
    {"KHASI", nullptr, "kha", nullptr},  // 156
    {"SCOTS", nullptr, "sco", nullptr},  // 157
    {"GANDA", "lg", "lug", nullptr},  // 158
    {"MANX", "gv", "glv", nullptr},  // 159
    {"MONTENEGRIN", nullptr, nullptr, "sr-ME"},  // 160
    {"AKAN", "ak", "aka", nullptr},  // 161
    {"IGBO", "ig", "ibo", nullptr},  // 162
    {"MAURITIAN_CREOLE", nullptr, "mfe", nullptr},  // 163
    {"HAWAIIAN", nullptr, "haw", nullptr},  // 164
    {"CEBUANO", nullptr, "ceb", nullptr},  // 165
    {"EWE", "ee", "ewe", nullptr},  // 166
    {"GA", nullptr, "gaa", nullptr},  // 167
    {"HMONG", nullptr, "hmn", nullptr},  // 168
    {"KRIO", nullptr, "kri", nullptr},  // 169
    {"LOZI", nullptr, "loz", nullptr},  // 170
    {"LUBA_LULUA", nullptr, "lua", nullptr},  // 171
    {"LUO_KENYA_AND_TANZANIA", nullptr, "luo", nullptr},  // 172
    {"NEWARI", nullptr, "new", nullptr},  // 173
    {"NYANJA", "ny", "nya", nullptr},  // 174
    {"OSSETIAN", "os", "oss", nullptr},  // 175
    {"PAMPANGA", nullptr, "pam", nullptr},  // 176
    {"PEDI", nullptr, "nso", nullptr},  // 177
    {"RAJASTHANI", nullptr, "raj", nullptr},  // 178
    {"SESELWA_CREOLE_FRENCH", nullptr, "crs", nullptr},  // 179
    {"TUMBUKA", nullptr, "tum", nullptr},  // 180
    {"VENDA", "ve", "ven", nullptr},  // 181
    {"WARAY_PHILIPPINES", nullptr, "war", nullptr},  // 182
    {"XX", nullptr, nullptr, "XX"},  // 183
};
// Rows are reached by enum value, so a new language needs a row at the matching position. This
// check catches a missing or surplus row but not two rows in the wrong order.
static_assert(sizeof(kLanguageInfoTable) / sizeof(kLanguageInfoTable[0]) ==
                  NUM_LANGUAGES + 1,
              "one row per language and the closing row");

// The cast turns -1 into 4294967295, so a single comparison rejects both ends. The closing row's
// index equals NUM_LANGUAGES and is rejected too. Functions that index the table call this first.
inline bool IsValidLanguage(Language lang) {
  // Negative values are as invalid as those above the last row.
  return static_cast<uint32_t>(lang) < static_cast<uint32_t>(NUM_LANGUAGES);
}

// djb2 over the lower-cased bytes.
struct NameHash {
  // Must fold case exactly as NameEqual does, since keys that compare equal have to land in the
  // same bucket. "GA" and "ga" both give 5863405: 5381 * 33 + 103 is 177676, and 177676 * 33 + 97
  // is the result. Unsigned arithmetic wraps on long names without harm.
  size_t operator()(const char* s) const {
    uint32_t h = 5381;
    for (; *s != '\0'; ++s) {
      h = h * 33 + static_cast<unsigned char>(
                       ascii_tolower(static_cast<unsigned char>(*s)));
    }
    return h;
  }
};

struct NameEqual {
  bool operator()(const char* a, const char* b) const {
    // The loop has no length test: strings of different length differ at the shorter one's
    // terminator and leave by the first return, and equal ones leave at the shared terminator.
    for (;; ++a, ++b) {
      const unsigned char ca = ascii_tolower(static_cast<unsigned char>(*a));
      const unsigned char cb = ascii_tolower(static_cast<unsigned char>(*b));
      if (ca != cb) return false;
      if (ca == '\0') return true;
    }
  }
};

// A code byte as the code map sees it: lower-cased, '_' counted as '-'.
inline unsigned char CodeByte(char c) {
  // Folding here serves both CodeHash and CodeEqual, which keeps the two in step. "zh_tw" and
  // "zh-TW" thus become the same key.
  const unsigned char lower = ascii_tolower(static_cast<unsigned char>(c));
  return lower == '_' ? '-' : lower;
}

struct CodeHash {
  size_t operator()(const char* s) const {
    uint32_t h = 5381;
    // Same scheme as NameHash, but over CodeByte, so the separator style does not change the
    // bucket.
    for (; *s != '\0'; ++s) h = h * 33 + CodeByte(*s);
    return h;
  }
};

struct CodeEqual {
  bool operator()(const char* a, const char* b) const {
    for (;; ++a, ++b) {
      const unsigned char ca = CodeByte(*a);
      const unsigned char cb = CodeByte(*b);
      if (ca != cb) return false;
      if (ca == '\0') return true;
    }
  }
};

// The keys are bare pointers and the map keeps no copy of the text, so a key must outlive the map.
// The builders pass only string literals from the table or from their own bodies. Names treat '_'
// and '-' as different characters; codes do not.
typedef __gnu_cxx::hash_map<const char*, Language, NameHash, NameEqual>
    NameMap;
typedef __gnu_cxx::hash_map<const char*, Language, CodeHash, CodeEqual>
    CodeMap;

// Only a starting bucket count; the maps hold more entries than this and grow as needed.
const size_t kInitialMapSize = 100;

// Built once, never freed.
NorvexOnceType name_map_once = NORVEX_ONCE_INIT;
// Null until InitNameMap has run, so a reader must go through NorvexOnceInit with name_map_once
// before using it. The code map follows the same rule with its own once flag, and so a program
// that looks up only names never builds it.
NameMap* name_map = nullptr;
NorvexOnceType code_map_once = NORVEX_ONCE_INIT;
CodeMap* code_map = nullptr;

void AddCode(CodeMap* map, const char* code, Language lang) {
  // Many rows lack one or two codes. Skipping null here lets InitCodeMap pass the three columns
  // unchecked, and CodeHash would otherwise read through a null pointer.
  if (code == nullptr) return;
  // The search uses CodeEqual, so codes that differ only in case or in '-' against '_' count as
  // duplicates.
  CodeMap::iterator it = map->find(code);
  if (it != map->end()) {
    // The first language keeps the code.
    logging::LogMessage(kLanguagesFile, kDuplicateCodeLine, logging::FATAL)
            .stream()
        << "Check failed: it == end(). "
        << "The code " << code << " is already defined";
    return;
  }
  (*map)[code] = lang;
}

void AddName(NameMap* map, const char* name, Language lang) {
  // Unlike AddCode there is no null test, so the caller must supply a name. Names differing only
  // in case collide.
  NameMap::iterator it = map->find(name);
  if (it != map->end()) {
    logging::LogMessage(kLanguagesFile, kDuplicateNameLine, logging::FATAL)
            .stream()
        << "Check failed: it == end(). "
        << "The name " << name << " is already defined.";
    return;
  }
  (*map)[name] = lang;
}

void InitCodeMap() {
  CodeMap* map = new CodeMap(kInitialMapSize);
  // Stops before the closing row, so its "XX" is not a code that can be looked up.
  for (int i = 0; i < NUM_LANGUAGES; ++i) {
    const Language lang = static_cast<Language>(i);
    AddCode(map, kLanguageInfoTable[i].code_639_1, lang);
    AddCode(map, kLanguageInfoTable[i].code_639_2, lang);
    AddCode(map, kLanguageInfoTable[i].code_other, lang);
  }
  // These extra codes work in one direction only. "lif" finds LIMBU, but LanguageCode still
  // answers "sit-NP" from the table.
  AddCode(map, "lif", LIMBU);
  AddCode(map, "mul", TG_UNKNOWN_LANGUAGE);
  AddCode(map, "und", UNKNOWN_LANGUAGE);
  // The pointer is set last, once the map is full, so it does not refer to a half-built map.
  code_map = map;
}

void InitNameMap() {
  NameMap* map = new NameMap(kInitialMapSize);
  for (int i = 0; i < NUM_LANGUAGES; ++i) {
    AddName(map, kLanguageInfoTable[i].name, static_cast<Language>(i));
  }
  // Alternative spellings accepted on input; LanguageName keeps returning the spelling in the
  // table.
  AddName(map, "HATIAN_CREOLE", HAITIAN_CREOLE);
  AddName(map, "QUECHAU", QUECHUA);
  // LanguageEnumName returns these two where the table says "Unknown" and "ChineseT", and ignoring
  // case does not bridge that difference. With these entries its results can be looked up again.
  // JAPANESE, KOREAN and CHINESE need no entry because they differ from the table in case alone.
  AddName(map, "UNKNOWN_LANGUAGE", UNKNOWN_LANGUAGE);
  AddName(map, "CHINESE_T", CHINESE_T);
  name_map = map;
}

const char* CodeOrInvalid(const char* code) {
  return code != nullptr ? code : kInvalidLanguageCode;
}

}  // namespace

// The three defaults are separate literals that repeat the table's first row; a change to one has
// to be made in the others.
Language default_language() { return ENGLISH; }
const char* default_language_name() { return "ENGLISH"; }
const char* default_language_code() { return "en"; }
const char* invalid_language_name() { return kInvalidLanguageName; }
const char* invalid_language_code() { return kInvalidLanguageCode; }

// Returns a pointer to static storage, which the caller must not free.
const char* LanguageName(Language lang) {
  if (!IsValidLanguage(lang)) return kInvalidLanguageName;
  return kLanguageInfoTable[lang].name;
}

const char* LanguageEnumName(Language lang) {
  // An invalid value gets the name of the enum's bound here, not the placeholder that LanguageName
  // returns.
  if (!IsValidLanguage(lang)) return "NUM_LANGUAGES";
  // Only the languages whose table name is not spelled like the enumerator are listed. Row 8, for
  // instance, says "Japanese" where this function must say "JAPANESE".
  switch (lang) {
    case JAPANESE:
      return "JAPANESE";
    case KOREAN:
      return "KOREAN";
    case CHINESE:
      return "CHINESE";
    case UNKNOWN_LANGUAGE:
      return "UNKNOWN_LANGUAGE";
    case CHINESE_T:
      return "CHINESE_T";
    default:
      return kLanguageInfoTable[lang].name;
  }
}

const char* LanguageCode(Language lang) {
  if (!IsValidLanguage(lang)) return kInvalidLanguageCode;
  const LanguageInfo& info = kLanguageInfoTable[lang];
  // The first code present wins: two letters, then three, then the remaining column. HEBREW gives
  // "iw" although "he" is also known, CHEROKEE gives "chr", and row 69 falls through to "zh-TW".
  if (info.code_639_1 != nullptr) return info.code_639_1;
  if (info.code_639_2 != nullptr) return info.code_639_2;
  return CodeOrInvalid(info.code_other);
}

const char* LanguageCodeISO639_1(Language lang) {
  if (!IsValidLanguage(lang)) return kInvalidLanguageCode;
  // There is no fallback to another column, so a valid language can still yield the invalid code;
  // CHEROKEE does, having only a three-letter code.
  return CodeOrInvalid(kLanguageInfoTable[lang].code_639_1);
}

const char* LanguageCodeISO639_2(Language lang) {
  if (!IsValidLanguage(lang)) return kInvalidLanguageCode;
  // SERBO_CROATIAN has "sh" but no entry in this column, so it yields the invalid code here.
  return CodeOrInvalid(kLanguageInfoTable[lang].code_639_2);
}

const char* LanguageCodeWithDialects(Language lang) {
  // LanguageCode would stop at "zh", which does not name a variant. The Portuguese variants need
  // no such case, since their only code is already "pt-PT" or "pt-BR".
  if (lang == CHINESE) return "zh-CN";
  return LanguageCode(lang);
}

bool LanguageFromName(const char* name, Language* lang) {
  *lang = UNKNOWN_LANGUAGE;
  // The output is set before this test, so a failed look-up leaves UNKNOWN_LANGUAGE, and lang
  // itself must not be null. The output alone does not show failure: "UNKNOWN_LANGUAGE" is a known
  // name and returns true with that same value.
  if (name == nullptr) return false;
  NorvexOnceInit(&name_map_once, &InitNameMap);
  NameMap::const_iterator it = name_map->find(name);
  if (it == name_map->end()) return false;
  *lang = it->second;
  return true;
}

bool LanguageFromCode(const char* code, Language* lang) {
  *lang = UNKNOWN_LANGUAGE;
  // Follows the same contract as LanguageFromName. "und" succeeds with UNKNOWN_LANGUAGE, so
  // callers must test the return value to tell it from an unrecognised code.
  if (code == nullptr) return false;
  NorvexOnceInit(&code_map_once, &InitCodeMap);
  CodeMap::const_iterator it = code_map->find(code);
  if (it == code_map->end()) return false;
  *lang = it->second;
  return true;
}

bool LanguageFromCodeOrName(const char* code_or_name, Language* lang) {
  // The order matters where a string is both. "GA" matches the code "ga" and gives IRISH, although
  // a language named GA is also in the table. If the code look-up fails, the second call resets
  // the output before searching.
  return LanguageFromCode(code_or_name, lang) ||
         LanguageFromName(code_or_name, lang);
}

const char* LanguageNameFromCode(const char* code) {
  Language lang;
  // Accepts any code the map knows, not just the preferred one: "he" gives "HEBREW". A null code
  // takes the failure path as well.
  if (!LanguageFromCode(code, &lang)) return kInvalidLanguageName;
  return LanguageName(lang);
}

bool LanguageCodeToUnderscoreForm(const char* code, char* buf, int size) {
  // Done first so that a failure leaves an empty string whenever there is room for one. It also
  // means code must not point at buf, or its text would be gone before it is measured.
  if (size > 0) buf[0] = '\0';
  if (code == nullptr || size <= 0) return false;
  const size_t length = strlen(code);
  // The terminator needs a byte too, so "zh-TW" with length 5 requires a size of at least 6. The
  // cast is sound because sizes of zero and below have already returned.
  if (length >= static_cast<size_t>(size)) return false;
  // Set at the first separator and not reset, so everything after it is upper-cased: "ZH-tw"
  // becomes "zh_TW" and "sr-Latn" becomes "sr_LATN".
  bool after_separator = false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (c == '-' || c == '_') {
      buf[i] = '_';
      after_separator = true;
    } else {
      buf[i] = after_separator ? ascii_toupper(c) : ascii_tolower(c);
    }
  }
  buf[length] = '\0';
  return true;
}

// These strings are a separate vocabulary from the code map: "tw" means CHINESE_T here, while
// LanguageFromCode reads it as TWI.
bool AlwaysPutInExpectedRestrict(const char* code, Language* lang) {
  static const struct {
    const char* code;
    Language lang;
  } kRestricts[] = {
      {"cn", CHINESE}, {"tw", CHINESE_T}, {"kr", KOREAN},
      {"jp", JAPANESE}, {"it", ITALIAN},  {"ch", GERMAN},
  };
  if (code != nullptr) {
    for (const auto& r : kRestricts) {
      // The comparison is exact, so "CN" does not match, unlike the look-ups through the maps.
      if (strcmp(code, r.code) == 0) {
        *lang = r.lang;
        return true;
      }
    }
  }
  *lang = UNKNOWN_LANGUAGE;
  return false;
}

bool IsCJKLanguage(Language lang) {
  return lang == JAPANESE || lang == KOREAN || lang == CHINESE ||
         lang == CHINESE_T;
}

bool IsChineseLanguage(Language lang) {
  return lang == CHINESE || lang == CHINESE_T;
}

bool IsNorwegianLanguage(Language lang) {
  return lang == NORWEGIAN || lang == NORWEGIAN_N;
}

bool IsPortugueseLanguage(Language lang) {
  return lang == PORTUGUESE || lang == PORTUGUESE_P || lang == PORTUGUESE_B;
}

bool IsRomanianLanguage(Language lang) {
  return lang == ROMANIAN || lang == MOLDAVIAN;
}

bool IsSameLanguage(Language a, Language b) {
  // An invalid value is not the same as anything, itself included, so this has to precede the
  // equality test.
  if (!IsValidLanguage(a) || !IsValidLanguage(b)) return false;
  if (a == b) return true;
  // The groups do not overlap, so the first one that contains a settles the answer by asking
  // whether b is in it too. PORTUGUESE_P and PORTUGUESE_B match; a language outside the groups
  // equals only itself.
  if (IsChineseLanguage(a)) return IsChineseLanguage(b);
  if (IsNorwegianLanguage(a)) return IsNorwegianLanguage(b);
  if (IsPortugueseLanguage(a)) return IsPortugueseLanguage(b);
  if (IsRomanianLanguage(a)) return IsRomanianLanguage(b);
  return false;
}

bool IsRightToLeftLanguage(Language lang) {
  // A language added here belongs in IsMaybeRightToLeftLanguage too, whose list currently contains
  // this whole set. Invalid values reach the default and give false.
  switch (lang) {
    case HEBREW:
    case URDU:
    case ARABIC:
    case PERSIAN:
    case YIDDISH:
    case UIGHUR:
    case SINDHI:
    case DHIVEHI:
    case SYRIAC:
    case PASHTO:
    case KASHMIRI:
      return true;
    default:
      return false;
  }
}

bool IsMaybeRightToLeftLanguage(Language lang) {
  // Adds to the strict list languages such as PUNJABI, UZBEK and KURDISH, for which
  // IsRightToLeftLanguage answers false. A true result therefore does not settle the direction.
  switch (lang) {
    case HEBREW:
    case URDU:
    case ARABIC:
    case PUNJABI:
    case UZBEK:
    case AZERBAIJANI:
    case PERSIAN:
    case TURKMEN:
    case KYRGYZ:
    case YIDDISH:
    case UIGHUR:
    case KURDISH:
    case SINDHI:
    case DHIVEHI:
    case SYRIAC:
    case KAZAKH:
    case PASHTO:
    case TAJIK:
    case TATAR:
    case WOLOF:
    case HAUSA:
    case KASHMIRI:
      return true;
    default:
      return false;
  }
}

bool IsScriptRequiringLongerSnippets(UnicodeScript script) {
  // Both ends are included: 9 and 17 give true, 8 and 18 false. The test relies on the enum's
  // numeric values, so renumbering the scripts would change which ones qualify.
  return script >= 9 && script <= 17;
}

}  // namespace languages
}  // namespace i18n
