// The table of 183 languages: the enumeration that indexes it, the names
// and codes of every language, look-ups from names and codes (two hash maps
// built lazily on first use), and classification predicates.
//
// The look-ups may be called from any thread: the maps are built once under
// once-initialisation and only read afterwards.

#ifndef I18N_LANGUAGES_INTERNAL_LANGUAGES_H_
#define I18N_LANGUAGES_INTERNAL_LANGUAGES_H_

#include <stdint.h>

namespace i18n {
namespace languages {

// The rows of the languages table. Values 0 to 182 are languages; any value
// outside 0..182 (NUM_LANGUAGES included) is invalid.
enum Language : int32_t {
  ENGLISH = 0,
  DANISH = 1,
  DUTCH = 2,
  FINNISH = 3,
  FRENCH = 4,
  GERMAN = 5,
  HEBREW = 6,
  ITALIAN = 7,
  JAPANESE = 8,
  KOREAN = 9,
  NORWEGIAN = 10,
  POLISH = 11,
  PORTUGUESE = 12,
  RUSSIAN = 13,
  SPANISH = 14,
  SWEDISH = 15,
  CHINESE = 16,
  CZECH = 17,
  GREEK = 18,
  ICELANDIC = 19,
  LATVIAN = 20,
  LITHUANIAN = 21,
  ROMANIAN = 22,
  HUNGARIAN = 23,
  ESTONIAN = 24,
  TG_UNKNOWN_LANGUAGE = 25,
  UNKNOWN_LANGUAGE = 26,
  BULGARIAN = 27,
  CROATIAN = 28,
  SERBIAN = 29,
  IRISH = 30,
  GALICIAN = 31,
  TAGALOG = 32,
  TURKISH = 33,
  UKRAINIAN = 34,
  HINDI = 35,
  MACEDONIAN = 36,
  BENGALI = 37,
  INDONESIAN = 38,
  LATIN = 39,
  MALAY = 40,
  MALAYALAM = 41,
  WELSH = 42,
  NEPALI = 43,
  TELUGU = 44,
  ALBANIAN = 45,
  TAMIL = 46,
  BELARUSIAN = 47,
  JAVANESE = 48,
  OCCITAN = 49,
  URDU = 50,
  BIHARI = 51,
  GUJARATI = 52,
  THAI = 53,
  ARABIC = 54,
  CATALAN = 55,
  ESPERANTO = 56,
  BASQUE = 57,
  INTERLINGUA = 58,
  KANNADA = 59,
  PUNJABI = 60,
  SCOTS_GAELIC = 61,
  SWAHILI = 62,
  SLOVENIAN = 63,
  MARATHI = 64,
  MALTESE = 65,
  VIETNAMESE = 66,
  FRISIAN = 67,
  SLOVAK = 68,
  CHINESE_T = 69,
  FAROESE = 70,
  SUNDANESE = 71,
  UZBEK = 72,
  AMHARIC = 73,
  AZERBAIJANI = 74,
  GEORGIAN = 75,
  TIGRINYA = 76,
  PERSIAN = 77,
  BOSNIAN = 78,
  SINHALESE = 79,
  NORWEGIAN_N = 80,
  PORTUGUESE_P = 81,
  PORTUGUESE_B = 82,
  XHOSA = 83,
  ZULU = 84,
  GUARANI = 85,
  SESOTHO = 86,
  TURKMEN = 87,
  KYRGYZ = 88,
  BRETON = 89,
  TWI = 90,
  YIDDISH = 91,
  SERBO_CROATIAN = 92,
  SOMALI = 93,
  UIGHUR = 94,
  KURDISH = 95,
  MONGOLIAN = 96,
  ARMENIAN = 97,
  LAOTHIAN = 98,
  SINDHI = 99,
  RHAETO_ROMANCE = 100,
  AFRIKAANS = 101,
  LUXEMBOURGISH = 102,
  BURMESE = 103,
  KHMER = 104,
  TIBETAN = 105,
  DHIVEHI = 106,
  CHEROKEE = 107,
  SYRIAC = 108,
  LIMBU = 109,
  ORIYA = 110,
  ASSAMESE = 111,
  CORSICAN = 112,
  INTERLINGUE = 113,
  KAZAKH = 114,
  LINGALA = 115,
  MOLDAVIAN = 116,
  PASHTO = 117,
  QUECHUA = 118,
  SHONA = 119,
  TAJIK = 120,
  TATAR = 121,
  TONGA = 122,
  YORUBA = 123,
  CREOLES_AND_PIDGINS_ENGLISH_BASED = 124,
  CREOLES_AND_PIDGINS_FRENCH_BASED = 125,
  CREOLES_AND_PIDGINS_PORTUGUESE_BASED = 126,
  CREOLES_AND_PIDGINS_OTHER = 127,
  MAORI = 128,
  WOLOF = 129,
  ABKHAZIAN = 130,
  AFAR = 131,
  AYMARA = 132,
  BASHKIR = 133,
  BISLAMA = 134,
  DZONGKHA = 135,
  FIJIAN = 136,
  GREENLANDIC = 137,
  HAUSA = 138,
  HAITIAN_CREOLE = 139,
  INUPIAK = 140,
  INUKTITUT = 141,
  KASHMIRI = 142,
  KINYARWANDA = 143,
  MALAGASY = 144,
  NAURU = 145,
  OROMO = 146,
  RUNDI = 147,
  SAMOAN = 148,
  SANGO = 149,
  SANSKRIT = 150,
  SISWANT = 151,
  TSONGA = 152,
  TSWANA = 153,
  VOLAPUK = 154,
  ZHUANG = 155,
  KHASI = 156,
  SCOTS = 157,
  GANDA = 158,
  MANX = 159,
  MONTENEGRIN = 160,
  AKAN = 161,
  IGBO = 162,
  MAURITIAN_CREOLE = 163,
  HAWAIIAN = 164,
  CEBUANO = 165,
  EWE = 166,
  GA = 167,
  HMONG = 168,
  KRIO = 169,
  LOZI = 170,
  LUBA_LULUA = 171,
  LUO_KENYA_AND_TANZANIA = 172,
  NEWARI = 173,
  NYANJA = 174,
  OSSETIAN = 175,
  PAMPANGA = 176,
  PEDI = 177,
  RAJASTHANI = 178,
  SESELWA_CREOLE_FRENCH = 179,
  TUMBUKA = 180,
  VENDA = 181,
  WARAY_PHILIPPINES = 182,
  NUM_LANGUAGES = 183,
};

// A Unicode script value, as IsScriptRequiringLongerSnippets takes it.
typedef int32_t UnicodeScript;

// ENGLISH, "ENGLISH" and "en".
Language default_language();
const char* default_language_name();
const char* default_language_code();

// "invalid_language" and " invalid_language_code" (with its leading space):
// the results of the name and code accessors for an invalid language.
const char* invalid_language_name();
const char* invalid_language_code();

// The row's name ("Japanese", "ChineseT", ...); invalid_language_name() for
// an invalid language.
const char* LanguageName(Language lang);

// The enumerator's name ("JAPANESE", "CHINESE_T", ...); "NUM_LANGUAGES" for
// an invalid language.
const char* LanguageEnumName(Language lang);

// The first present of the ISO 639-1, ISO 639-2 and other code;
// invalid_language_code() when none is present or lang is invalid.
const char* LanguageCode(Language lang);

// The ISO 639-1 (ISO 639-2) column, or invalid_language_code().
const char* LanguageCodeISO639_1(Language lang);
const char* LanguageCodeISO639_2(Language lang);

// "zh-CN" for CHINESE, else LanguageCode(lang).
const char* LanguageCodeWithDialects(Language lang);

// Look-ups. Names compare without regard to ASCII case; codes also count '-'
// and '_' as the same character. On a miss (a null text included) *lang is
// set to UNKNOWN_LANGUAGE and the result is false.
bool LanguageFromName(const char* name, Language* lang);
bool LanguageFromCode(const char* code, Language* lang);
// LanguageFromCode, then LanguageFromName when the code is not known.
bool LanguageFromCodeOrName(const char* code_or_name, Language* lang);

// LanguageName of the code's language, or invalid_language_name().
const char* LanguageNameFromCode(const char* code);

// Writes code into buf (size bytes, NUL included) with every '-' and '_'
// turned into '_', the bytes before the first separator lower-cased and the
// bytes after it upper-cased ("zh-tw" becomes "zh_TW"). Returns false, with
// buf left empty when size > 0, when the code does not fit (its length is
// not below size) or is null.
bool LanguageCodeToUnderscoreForm(const char* code, char* buf, int size);

// Exact matches only: "cn", "tw", "kr", "jp", "it", "ch" give CHINESE,
// CHINESE_T, KOREAN, JAPANESE, ITALIAN, GERMAN; anything else sets
// UNKNOWN_LANGUAGE and returns false.
bool AlwaysPutInExpectedRestrict(const char* code, Language* lang);

// Classification. Invalid languages belong to no group.
bool IsCJKLanguage(Language lang);         // Japanese, Korean, both Chinese
bool IsChineseLanguage(Language lang);     // CHINESE, CHINESE_T
bool IsNorwegianLanguage(Language lang);   // NORWEGIAN, NORWEGIAN_N
bool IsPortugueseLanguage(Language lang);  // PORTUGUESE and its _P, _B
bool IsRomanianLanguage(Language lang);    // ROMANIAN, MOLDAVIAN

// False when either language is invalid; true when they are equal or belong
// to the same group (Chinese, Norwegian, Portuguese, Romanian).
bool IsSameLanguage(Language a, Language b);

// Languages written right to left; and those that may be, depending on the
// script in use.
bool IsRightToLeftLanguage(Language lang);
bool IsMaybeRightToLeftLanguage(Language lang);

// True for the script values 9 to 17.
bool IsScriptRequiringLongerSnippets(UnicodeScript script);

}  // namespace languages
}  // namespace i18n

#endif  // I18N_LANGUAGES_INTERNAL_LANGUAGES_H_
