#!/usr/bin/env python3
"""Derives words.tsv, the word list of the Hindi sample word dictionary.

  apt-get install hunspell-hi aspell-hi gettext  # as root; the build needs none
  data/hi/make_word_list.py                      # rewrites data/hi/words.tsv

Words: every entry of the Hindi hunspell dictionary of Debian's hunspell-hi
package (/usr/share/hunspell/hi_IN.dic, GPL-2+) and of the Hindi aspell word
list of Debian's aspell-hi package (/usr/share/aspell/hi.cwl.gz, read with
precat, GPL-2), with the precomposed nukta letters (U+0958..U+095F) written
as base letter + nukta, the form both lists mostly use.

Scores: word counts over the Hindi text that Debian packages ship, the
Hindi message catalogues (/usr/share/locale/hi/LC_MESSAGES/*.mo, read with
msgunfmt) of the packages installed here. The rule, for a word seen c times:
  score = base + round(100 * log2(1 + c))
where base is 400 for a word that both lists carry, 100 for a word of the
hunspell list only and 20 for a word of the aspell list only; so an unseen
word scores 400, 100 or 20, a word seen once 100 more, a word seen 100 times
about 665 more. The catalogues are user-interface text, so words of
everyday speech are mostly unseen; the grammatical words (है, में, के, नहीं)
are seen often.

Where the list holds a word with nukta or chandrabindu and also its plain
twin (no nukta, anusvara for chandrabindu: ज़रूर and जरूर, हाँ and हां), the
marked form is the standard spelling and the twin a common simplification:
the marked form scores at least the twin's score + 1, so that the typed
letters (z or j, the nasal's place) decide between them.
"""

import collections
import glob
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DIC = "/usr/share/hunspell/hi_IN.dic"
CWL = "/usr/share/aspell/hi.cwl.gz"
CATALOGUES = "/usr/share/locale/hi/LC_MESSAGES/*.mo"

NUKTA_FORMS = {chr(0x958 + i): base + "\u093c" for i, base in enumerate("कखगजडढफय")}
# The base score by the lists that carry a word: a word of both lists is
# most likely a common one, a word of the long aspell list alone most likely
# a rare or derived form.
BASE = {
    frozenset(["hunspell", "aspell"]): 400,
    frozenset(["hunspell"]): 100,
    frozenset(["aspell"]): 20,
}
WORD = re.compile("[\u0900-\u097f]+")


def plain_twin(word):
    """The word without nukta, and with anusvara for chandrabindu."""
    return word.replace("\u093c", "").replace("\u0901", "\u0902")


def normalise(word):
    return "".join(NUKTA_FORMS.get(ch, ch) for ch in word)


def main():
    if not os.path.exists(DIC):
        sys.exit("make_word_list: %s missing (apt-get install hunspell-hi)" % DIC)
    if not os.path.exists(CWL):
        sys.exit("make_word_list: %s missing (apt-get install aspell-hi)" % CWL)
    with open(DIC, encoding="utf-8") as dic:
        next(dic)  # the entry count
        hunspell = [normalise(line.split("/")[0].strip()) for line in dic]
    aspell = subprocess.run("gzip -dc '%s' | precat" % CWL, shell=True, check=True,
                            capture_output=True, text=True, encoding="utf-8").stdout
    aspell = [normalise(line.strip()) for line in aspell.split("\n")]
    lists = collections.defaultdict(set)
    for name, source in (("hunspell", hunspell), ("aspell", aspell)):
        for word in source:
            if word and WORD.fullmatch(word):
                lists[word].add(name)
    words = sorted(lists)
    counts = collections.Counter()
    catalogues = sorted(glob.glob(CATALOGUES))
    for path in catalogues:
        text = subprocess.run(["msgunfmt", path], check=True, capture_output=True,
                              text=True, encoding="utf-8").stdout
        for match in re.finditer(r'^msgstr(?:\[\d+\])? "(.*)"$', text, re.M):
            for word in WORD.findall(match.group(1)):
                counts[normalise(word)] += 1
    out_path = os.path.join(HERE, "words.tsv")
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("# Hindi words and scores of the sample word dictionary, one\n"
                  "# \"word<TAB>score\" a line, written by make_word_list.py from\n"
                  "# Debian's hunspell-hi (GPL-2+) and aspell-hi (GPL-2) word lists; scores from word counts\n"
                  "# over %d Hindi message catalogues (see README.md).\n"
                  % len(catalogues))
        scores = {}
        for word in words:
            base = BASE[frozenset(lists[word])]
            scores[word] = base + round(100 * math.log2(1 + counts[word]))
        for word in words:
            twin = plain_twin(word)
            if twin != word and twin in scores and scores[twin] >= scores[word]:
                scores[word] = scores[twin] + 1
        for word in words:
            out.write("%s\t%d\n" % (word, scores[word]))
    print("make_word_list: %d words, %d seen in %d catalogues"
          % (len(words), sum(1 for w in words if counts[w]), len(catalogues)))


if __name__ == "__main__":
    main()
