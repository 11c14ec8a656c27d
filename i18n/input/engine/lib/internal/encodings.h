// The shared encoding enumeration: the values the text readers use. The
// numbers are those of the system-wide enumeration and must never change.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_ENCODINGS_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_ENCODINGS_H_

enum Encoding {
  UTF8 = 22,
  UNKNOWN_ENCODING = 23,  // no byte-order mark recognised
  UTF16BE = 57,
  UTF16LE = 58,
  UTF32BE = 59,
  UTF32LE = 60,
};

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_ENCODINGS_H_
