#!/usr/bin/env python3
"""Writes the hand-made Hindi sample models as text-format protobuf.

  data/hi/make_models.py        # rewrites the three files beside this script

Outputs (committed; the build only encodes them):
  target_alphabet.textproto   the Devanagari alphabet
  segment_mappings.textproto  Latin segments -> Devanagari segments
  soundexer.textproto         sound classes of both scripts

The tables below are the whole model: every consonant with its usual Latin
spellings (aspirates, nukta sounds, nasals), the vowels in their long and
short spellings, and the loosely typed endings. Probabilities are weights
chosen by hand, not learnt: 1.0 for the reading a typist means most often,
less for the readings the same letters also stand for. The statistical
transliterator multiplies them along a word, sums every segmentation, joins
consonants with the virama where the typist wrote no vowel, and then the word
dictionary picks the spelling that is a real word.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

VIRAMA = "\u094d"
NUKTA = "\u093c"

# The nukta letters as single code points. The segment mappings produce
# these, so that the lattice sees a consonant and joins them with the
# virama (ज़्यादा); the target alphabet normalises them to letter + nukta,
# the form the word list has, before the dictionary look-up.
NUKTA_LETTER = {
    "क": "\u0958", "ख": "\u0959", "ग": "\u095a", "ज": "\u095b",
    "ड": "\u095c", "ढ": "\u095d", "फ": "\u095e", "य": "\u095f",
}
ANUSVARA = "\u0902"
CHANDRABINDU = "\u0901"

# Consonants: (Devanagari, description).
CONSONANTS = [
    ("क", "ka"), ("ख", "kha"), ("ग", "ga"), ("घ", "gha"), ("ङ", "nga"),
    ("च", "cha"), ("छ", "chha"), ("ज", "ja"), ("झ", "jha"), ("ञ", "nya"),
    ("ट", "retroflex ta"), ("ठ", "retroflex tha"), ("ड", "retroflex da"),
    ("ढ", "retroflex dha"), ("ण", "retroflex na"),
    ("त", "ta"), ("थ", "tha"), ("द", "da"), ("ध", "dha"), ("न", "na"),
    ("प", "pa"), ("फ", "pha"), ("ब", "ba"), ("भ", "bha"), ("म", "ma"),
    ("य", "ya"), ("र", "ra"), ("ल", "la"), ("व", "va"),
    ("श", "sha"), ("ष", "retroflex sha"), ("स", "sa"), ("ह", "ha"),
]

# Latin spellings of consonant sounds: spelling -> [(Devanagari, weight)].
# Nukta letters are written as base letter + nukta, as the word list has them.
CONSONANT_SPELLINGS = {
    "k": [("क", 1.0)],
    "kh": [("ख", 1.0), (NUKTA_LETTER["ख"], 0.4)],
    "q": [(NUKTA_LETTER["क"], 1.0), ("क", 0.6)],
    "c": [("क", 0.6), ("च", 0.6)],
    "ck": [("क", 0.8)],
    "g": [("ग", 1.0), (NUKTA_LETTER["ग"], 0.2)],
    "gh": [("घ", 1.0), (NUKTA_LETTER["ग"], 0.3)],
    "ch": [("च", 1.0), ("छ", 0.5)],
    "chh": [("छ", 1.0), ("च्छ", 0.6)],
    "cch": [("च्छ", 1.0)],
    "cchh": [("च्छ", 1.0)],
    "j": [("ज", 1.0), (NUKTA_LETTER["ज"], 0.3)],
    "jh": [("झ", 1.0)],
    "z": [(NUKTA_LETTER["ज"], 1.0), ("ज", 0.4)],
    "t": [("त", 1.0), ("ट", 0.7)],
    "th": [("थ", 1.0), ("ठ", 0.6)],
    "d": [("द", 1.0), (NUKTA_LETTER["ड"], 0.8), ("ड", 0.5)],
    "dh": [("ध", 1.0), (NUKTA_LETTER["ढ"], 0.6), ("ढ", 0.5)],
    "n": [("न", 1.0), ("ण", 0.3)],
    "nn": [("न", 0.4)],
    "p": [("प", 1.0)],
    "ph": [("फ", 1.0), (NUKTA_LETTER["फ"], 0.5)],
    "f": [(NUKTA_LETTER["फ"], 1.0), ("फ", 0.7)],
    "b": [("ब", 1.0)],
    "bh": [("भ", 1.0)],
    "m": [("म", 1.0)],
    "y": [("य", 1.0)],
    "r": [("र", 1.0), (NUKTA_LETTER["ड"], 0.3)],
    "rh": [(NUKTA_LETTER["ढ"], 0.6)],
    "l": [("ल", 1.0)],
    "v": [("व", 1.0)],
    "w": [("व", 1.0)],
    "sh": [("श", 1.0), ("ष", 0.5)],
    "s": [("स", 1.0), ("श", 0.3)],
    "h": [("ह", 0.8)],
    "x": [("क्स", 0.8), ("क्ष", 0.5)],
    "ksh": [("क्ष", 1.0)],
    "gy": [("ज्ञ", 0.6)],
    "ng": [("ङ", 0.2)],
}

# Vowels: independent letter, sign (empty for the inherent a), description.
VOWELS = [
    ("अ", "", "a"), ("आ", "ा", "aa"), ("इ", "ि", "i"), ("ई", "ी", "ee"),
    ("उ", "ु", "u"), ("ऊ", "ू", "oo"), ("ऋ", "ृ", "ri"), ("ए", "े", "e"),
    ("ऐ", "ै", "ai"), ("ऑ", "ॉ", "aw"), ("ओ", "ो", "o"), ("औ", "ौ", "au"),
]
SIGN = {v: s for v, s, _ in VOWELS}
SIGN["ॅ"] = "ॅ"

# Latin spellings of vowel sounds inside a word (after a consonant):
# spelling -> [(independent vowel, weight)]; the sign of the vowel is used
# after a consonant, the letter itself after a vowel.
VOWEL_SPELLINGS = {
    "a": [("अ", 1.0), ("आ", 0.4)],
    "aa": [("आ", 1.0)],
    "i": [("इ", 1.0), ("ई", 0.6)],
    "ee": [("ई", 1.0)],
    "ii": [("ई", 0.8)],
    "ie": [("ई", 0.3)],
    "u": [("उ", 1.0), ("ऊ", 0.5)],
    "oo": [("ऊ", 1.0), ("उ", 0.3)],
    "uu": [("ऊ", 0.8)],
    "e": [("ए", 1.0), ("ऐ", 0.3), ("ई", 0.2)],
    "ai": [("ऐ", 1.0), ("ए", 0.1)],
    "ae": [("ऐ", 0.5)],
    "ay": [("ए", 0.3)],
    "ei": [("ए", 0.5)],
    "o": [("ओ", 1.0), ("औ", 0.3)],
    "au": [("औ", 1.0)],
    "ou": [("औ", 0.6)],
    "aw": [("ऑ", 0.2)],
    "ri": [("ऋ", 0.4)],
    "ru": [("ऋ", 0.2)],
}

# At the end of a word the short spellings usually stand for the long
# vowels: "pani" is पानी, "accha" is अच्छा.
FINAL_VOWEL_SPELLINGS = {
    "a": [("आ", 1.0), ("अ", 0.2)],
    "aa": [("आ", 1.0)],
    "i": [("ई", 1.0), ("इ", 0.4)],
    "ee": [("ई", 1.0)],
    "ii": [("ई", 0.8)],
    "u": [("ऊ", 0.7), ("उ", 1.0)],
    "oo": [("ऊ", 1.0)],
    "uu": [("ऊ", 0.8)],
    "e": [("ए", 1.0), ("ई", 0.2)],
    "ey": [("ए", 0.6)],
    "ay": [("ए", 0.4)],
    "ai": [("ऐ", 1.0), ("ए", 0.1)],
    "ae": [("ऐ", 0.5)],
    "o": [("ओ", 1.0)],
    "oh": [("ओ", 1.0)],
    "au": [("औ", 1.0)],
    "ou": [("औ", 0.6)],
}

# Endings that are a vowel and a consonant: "chai" is चाय, "gaay" गाय.
FINAL_SPECIAL_ENDINGS = {
    "ai": [("ाय", 0.5)],
    "aay": [("ाय", 1.0)],
    "aai": [("ाई", 0.6)],
    "aa": [("ाँ", 0.3)],
    # ये is also reached as y + e; the weight above 1 evens out the
    # segmentations that the lattice sums.
    "ye": [("ए", 2.0)],
    "eh": [("ह", 0.5)],
}

# Nasal endings typed loosely: spelling -> [(sign sequence, weight)] after a
# consonant. "mein" is में, "hain" हैं, "logon" लोगों, "hoon" हूँ.
NASAL_ENDINGS = {
    "n": [(ANUSVARA, 0.3)],
    "an": [("ाँ", 0.5), ("ां", 0.4)],
    "aan": [("ाँ", 0.8), ("ां", 0.6)],
    "en": [("ें", 0.6), ("ीं", 0.2)],
    "ein": [("ें", 1.0)],
    "ain": [("ैं", 1.0)],
    "in": [("ीं", 0.5), ("िं", 0.2)],
    "een": [("ीं", 0.8)],
    "on": [("ों", 0.6), ("ौं", 0.1)],
    "oon": [("ूं", 0.6), ("ूँ", 0.6)],
    "un": [("ुं", 0.2), ("ूं", 0.2)],
    "aun": [("ौं", 0.3)],
}

# Nasals inside a word, before a consonant: anusvara or chandrabindu. The
# bare n before a consonant is less often न: the lattice's virama form न्
# scores half as much again as a plain join, so न is weighted down here.
INNER_NASALS = {
    "n": [(ANUSVARA, 1.0), (CHANDRABINDU, 0.3)],
    "m": [(ANUSVARA, 0.3)],
}
INNER_NASAL_CONSONANT = {"n": 0.6}

# Inside a word: the long a nasalised (आँख, पाँच, दाँत) and the schwa typed
# as e before h (रहना typed "rehna").
INNER_SPECIAL = {
    "aan": [("ाँ", 1.0), ("ां", 0.6)],
    "eh": [("ह", 0.5)],
}


def esc(text):
    """Text for a text-format string: the single-code-point nukta letters as
    \\u escapes, since Unicode normalisation (NFC) would split them."""
    return "".join("\\u%04x" % ord(ch) if ch in NUKTA_LETTER.values() else ch
                   for ch in text)


def fmt(x):
    text = ("%.3f" % x).rstrip("0").rstrip(".")
    return text if text else "0"


class Table:
    """Collects (type, source) -> {target: probability}, keeping the best."""

    def __init__(self):
        self.entries = {}
        self.order = []

    def add(self, kind, source, target, weight):
        key = (kind, source)
        if key not in self.entries:
            self.entries[key] = {}
            self.order.append(key)
        targets = self.entries[key]
        targets[target] = max(targets.get(target, 0.0), weight)

    def set(self, kind, source, target, weight):
        self.entries[(kind, source)][target] = weight

    def write(self, out):
        for kind, source in self.order:
            targets = self.entries[(kind, source)]
            out.write("segment_mappings {\n")
            out.write('  source_segment: "%s"\n' % source)
            for target, weight in sorted(targets.items(), key=lambda t: -t[1]):
                out.write('  target_mappings { segment: "%s" probability: %s }\n'
                          % (esc(target), fmt(weight)))
            out.write("  segment_type: %s\n" % kind)
            # A SUFFIX segment is weighted by its byte length; its
            # probability is divided by that length so that a long ending
            # counts as much as a short one.
            prob = 1.0 / len(source) if kind == "SUFFIX" else 1.0
            out.write("  source_segment_prob: %s\n" % fmt(prob))
            out.write("}\n")


def build_segment_mappings():
    table = Table()
    for kind in ("SIMPLE", "SUFFIX"):
        vowels = VOWEL_SPELLINGS if kind == "SIMPLE" else FINAL_VOWEL_SPELLINGS
        # A consonant alone: followed by another consonant (the lattice adds
        # the virama form) or, at the end of a word, with its inherent a.
        for spelling, targets in CONSONANT_SPELLINGS.items():
            for target, weight in targets:
                table.add(kind, spelling, target, weight)
        # A consonant with its vowel, one segment.
        for spelling, targets in CONSONANT_SPELLINGS.items():
            for vspelling, vtargets in vowels.items():
                for target, weight in targets:
                    for vowel, vweight in vtargets:
                        table.add(kind, spelling + vspelling,
                                  target + SIGN[vowel], weight * vweight)
        # A vowel alone: its sign after a consonant, the letter after a vowel
        # (भाई, गए); the alphabet's validators drop what cannot stand.
        for vspelling, vtargets in vowels.items():
            for vowel, vweight in vtargets:
                if SIGN[vowel]:
                    table.add(kind, vspelling, SIGN[vowel], vweight)
                table.add(kind, vspelling, vowel, 0.8 * vweight)
    for spelling, targets in NASAL_ENDINGS.items():
        for target, weight in targets:
            table.add("SUFFIX", spelling, target, weight)
        for cspelling, ctargets in CONSONANT_SPELLINGS.items():
            if len(spelling) < 2:
                continue
            for ctarget, cweight in ctargets:
                for target, weight in targets:
                    table.add("SUFFIX", cspelling + spelling, ctarget + target,
                              cweight * weight)
    for spelling, targets in INNER_NASALS.items():
        for target, weight in targets:
            table.add("SIMPLE", spelling, target, weight)
    for spelling, weight in INNER_NASAL_CONSONANT.items():
        for target, _ in CONSONANT_SPELLINGS[spelling][:1]:
            table.set("SIMPLE", spelling, target, weight)
    for spelling, targets in INNER_SPECIAL.items():
        for target, weight in targets:
            table.add("SIMPLE", spelling, target, weight)
            if spelling.startswith("a"):
                table.add("PREFIX", spelling, "आ" + target[1:], weight)
    for spelling, targets in FINAL_SPECIAL_ENDINGS.items():
        for target, weight in targets:
            table.add("SUFFIX", spelling, target, weight)
            for cspelling, ctargets in CONSONANT_SPELLINGS.items():
                for ctarget, cweight in ctargets:
                    table.add("SUFFIX", cspelling + spelling, ctarget + target,
                              cweight * weight)
    # The first letter of a word: vowels stand as letters.
    for vspelling, vtargets in VOWEL_SPELLINGS.items():
        for vowel, vweight in vtargets:
            table.add("PREFIX", vspelling, vowel, vweight)
    return table


def write_segment_mappings(path):
    with open(path, "w", encoding="utf-8") as out:
        out.write("# Hindi segment mappings, written by make_models.py (edit the script,\n"
                  "# not this file); the build encodes them with\n"
                  "# protoc --encode=i18n_input.engine.t13n.SegmentMappingsTableProto.\n"
                  "# SIMPLE segments stand anywhere but last, SUFFIX segments end a word,\n"
                  "# PREFIX segments begin one.\n")
        build_segment_mappings().write(out)


def write_target_alphabet(path):
    lines = []
    add = lines.append
    add("# The Devanagari alphabet of the Hindi sample models, written by")
    add("# make_models.py; the build encodes it with")
    add("# protoc --encode=i18n_input.engine.t13n.Alphabet.")
    add('language_code: "hi"')

    def char(ch, cls, english="", static=None, sign=None, label=None, desc=None):
        parts = ['ch: "%s"' % esc(ch)]
        if desc:
            parts.append('description: "%s"' % desc)
        parts.append("character_class: %s" % cls)
        if english:
            parts.append('english_char_mappings: "%s"' % english)
        if static is not None:
            parts.append('static_mappings: "%s"' % static)
        if sign is not None:
            parts.append('vowel_sign: "%s"' % sign)
        if label:
            parts.append('label: "%s"' % label)
        add("character { %s }" % " ".join(parts))

    static_of = {}
    for spelling, targets in CONSONANT_SPELLINGS.items():
        for target, weight in targets:
            if weight >= 1.0 and len(target) == 1:
                static_of.setdefault(target, spelling)
    # The only spelling of ha weighs below 1 (an h after a consonant mostly
    # marks aspiration), yet a letter-by-letter reading must keep every h.
    static_of.setdefault("ह", "h")
    vstatic = {"अ": "a", "आ": "aa", "इ": "i", "ई": "ee", "उ": "u", "ऊ": "oo",
               "ऋ": "ri", "ए": "e", "ऐ": "ai", "ऑ": "aw", "ओ": "o", "औ": "au"}
    for vowel, sign, desc in VOWELS:
        if sign:
            char(sign, "VOWEL_SIGN", desc="sign of " + desc)
    char("ॅ", "VOWEL_SIGN", desc="candra e")
    for vowel, sign, desc in VOWELS:
        char(vowel, "VOWEL", english=desc, static=vstatic[vowel], sign=sign)
    for ch, desc in CONSONANTS:
        char(ch, "CONSONANT", english=static_of.get(ch, ""),
             static=static_of.get(ch), desc=desc)
    char("ऱ", "CONSONANT", desc="eyelash ra")
    for base, letter in NUKTA_LETTER.items():
        char(letter, "CONSONANT", desc=base + " with nukta")
    char(VIRAMA, "NON_VOWEL_SIGN", static="", label="VOWEL_SUPPRESSOR", desc="virama")
    char(NUKTA, "NON_VOWEL_SIGN", desc="nukta")
    char(ANUSVARA, "NON_VOWEL_SIGN", english="n,m", desc="anusvara")
    char(CHANDRABINDU, "NON_VOWEL_SIGN", english="n", desc="chandrabindu")
    char("ः", "NON_VOWEL_SIGN", english="h", desc="visarga")
    for d in range(10):
        char(chr(0x966 + d), "DIGIT", english=str(d), static=str(d))
    char("।", "PUNCTUATION", english=".", static=".", desc="danda")
    char("\u200d", "JOINER", label="ZWJ", desc="zero width joiner")
    char("\u200c", "JOINER", label="ZWNJ", desc="zero width non-joiner")
    add('extra_punctuations: "॥"')
    add("# No word starts with a sign, a virama or a nukta, ends in a virama,")
    add("# holds two vowel signs in a row or a vowel sign after a vowel letter.")
    add('validators { regex: "^(?:%VOWEL_SIGN%|%NON_VOWEL_SIGN%)" match_result: false }')
    add('validators { regex: "%VOWEL_SUPPRESSOR%$" match_result: false }')
    add('validators { regex: "(?:%VOWEL_SIGN%|%VOWEL%)%VOWEL_SIGN%" match_result: false }')
    add('validators { regex: "%VOWEL_SUPPRESSOR%(?:%VOWEL_SIGN%|%VOWEL%|%NON_VOWEL_SIGN%)" match_result: false }')
    add('validators { regex: "(?:%VOWEL%|%NON_VOWEL_SIGN%)' + NUKTA + '" match_result: false }')
    add("# A consonant carries its own a: the letter अ never follows one.")
    add('validators { regex: "(?:%CONSONANT%|' + NUKTA + ')अ" match_result: false }')
    add("# Every character of a word is one of the script.")
    add('validators { regex: "(?:%CONSONANT%|%VOWEL%|%VOWEL_SIGN%|%NON_VOWEL_SIGN%|%DIGIT%|%JOINER%)+" full_match: true match_result: true }')
    add("# Joiners are dropped when texts are compared (C-escaped patterns,")
    add("# doubled once more by the text format).")
    add('canonical_patterns { source_pattern: "\\\\\\\\x{200D}|\\\\\\\\x{200C}" target_pattern: "" }')
    add("# The nukta letters are looked up in the word dictionary as letter + nukta.")
    for base, letter in NUKTA_LETTER.items():
        add('normalization_rules { source_pattern: "%s" target_pattern: "%s" }'
            % (esc(letter), base + NUKTA))
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


# Sound classes: one per consonant place and manner that a typist might
# confuse, one for every vowel (vowels may be skipped and may end a word).
SOUND_CLASSES = [
    ["k", "q"], ["g"], ["c"], ["j", "z"], ["t"], ["d", "r"], ["n", "m"],
    ["p", "f"], ["b", "v"], ["y"], ["r"], ["l"], ["v", "w"], ["s"],
    ["h"], ["a", ".v", ".vie"], ["x"],
]

LATIN_SOUNDS = {
    "a": "a", "e": "a", "i": "a", "o": "a", "u": "a",
    "b": "b", "bh": "b", "c": "c", "ch": "c", "chh": "c", "d": "d",
    "dh": "d", "f": "f", "g": "g", "gh": "g", "h": "h", "j": "j", "jh": "j",
    "k": "k", "kh": "k", "l": "l", "m": "m", "n": "n", "p": "p", "ph": "f",
    "q": "q", "r": "r", "s": "s", "sh": "s", "t": "t", "th": "t", "v": "v",
    "w": "w", "x": "ks", "y": "y", "z": "z", "ksh": "ks", "gy": "gy",
}
LATIN_EXTRA = {"c": ["k"], "y": ["a"], "r": ["d"], "x": ["x"]}

DEVANAGARI_SOUNDS = {
    "क": "k", "ख": "k", "ग": "g", "घ": "g", "ङ": "n", "च": "c", "छ": "c",
    "ज": "j", "झ": "j", "ञ": "n", "ट": "t", "ठ": "t", "ड": "d", "ढ": "d",
    "ण": "n", "त": "t", "थ": "t", "द": "d", "ध": "d", "न": "n", "प": "p",
    "फ": "f", "ब": "b", "भ": "b", "म": "m", "य": "y", "र": "r", "ऱ": "r",
    "ल": "l", "व": "v", "श": "s", "ष": "s", "स": "s", "ह": "h",
    ANUSVARA: "n", CHANDRABINDU: "n", "ः": "h", "ज्ञ": "gy", "क्ष": "ks",
}
DEVANAGARI_SOUNDS.update({
    NUKTA_LETTER["क"]: "q", NUKTA_LETTER["ख"]: "k", NUKTA_LETTER["ग"]: "g",
    NUKTA_LETTER["ज"]: "z", NUKTA_LETTER["ड"]: "r", NUKTA_LETTER["ढ"]: "r",
    NUKTA_LETTER["फ"]: "f", NUKTA_LETTER["य"]: "y",
})


def write_soundex(path):
    with open(path, "w", encoding="utf-8") as out:
        out.write("# Sound classes of Latin-typed Hindi and of Devanagari, written by\n"
                  "# make_models.py; the build encodes them with\n"
                  "# protoc --encode=i18n_input.engine.t13n.SoundexRuleProto.\n"
                  "# Every vowel is one optional class; signs, virama and nukta make\n"
                  "# no sound of their own, so words compare by their consonants.\n")
        for labels in SOUND_CLASSES:
            out.write("soundex_class { %s }\n"
                      % " ".join('sound_label: "%s"' % l for l in labels))
        out.write('rule_set {\n  language: "en"\n')
        for token, label in LATIN_SOUNDS.items():
            out.write('  rule { token: "%s" sound_label: "%s" }\n' % (esc(token), label))
            for extra in LATIN_EXTRA.get(token, []):
                out.write('  rule { token: "%s" sound_label: "%s" }\n' % (token, extra))
        out.write("}\n")
        out.write('rule_set {\n  language: "hi"\n')
        for token, label in DEVANAGARI_SOUNDS.items():
            out.write('  rule { token: "%s" sound_label: "%s" }\n' % (esc(token), label))
        for vowel, sign, _ in VOWELS:
            out.write('  rule { token: "%s" sound_label: "a" }\n' % vowel)
            if sign:
                out.write('  rule { token: "%s" sound_label: "a" }\n' % sign)
        out.write("}\n")


if __name__ == "__main__":
    write_target_alphabet(os.path.join(HERE, "target_alphabet.textproto"))
    write_segment_mappings(os.path.join(HERE, "segment_mappings.textproto"))
    write_soundex(os.path.join(HERE, "soundexer.textproto"))
