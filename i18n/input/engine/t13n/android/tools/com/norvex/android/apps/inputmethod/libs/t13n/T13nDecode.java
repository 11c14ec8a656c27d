// Command-line decode host: loads the engine's shared library into this Java
// VM, enrols one language's model files, creates the statistical decoder and
// prints the ranked candidates of each word given on the command line or,
// without words, of each line of standard input.
//
// Started by the launcher the build writes (tools/decode.sh runs it), which
// sets -Dnorvex.library=<libnorvex_t13n.so>, -Dnorvex.models.root=<folder
// holding one folder of model files per language> and -Dfile.encoding=UTF-8.
// Exit status: 0 when every word was decoded (a word without candidates
// included), 1 when the library or a model cannot be used, 2 for a bad
// command line or an unknown language.

package com.norvex.android.apps.inputmethod.libs.t13n;

import com.norvex.android.apps.inputmethod.libs.t13n.DecodeRequest.SourceSegment;
import com.norvex.android.apps.inputmethod.libs.t13n.DecodeResponse.CandidateList;
import com.norvex.android.apps.inputmethod.libs.t13n.DecodeResponse.DecodeCandidate;
import com.norvex.android.apps.inputmethod.libs.t13n.DecoderFactory.DecodingMethod;
import java.io.BufferedReader;
import java.io.File;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

public final class T13nDecode {
  /** A problem the user must fix; the message is printed as one line. */
  private static final class UserError extends Exception {
    private static final long serialVersionUID = 1L;
    final int status;

    UserError(int status, String message) {
      super(message);
      this.status = status;
    }
  }

  private static final int STATUS_FAILED = 1;
  private static final int STATUS_USAGE = 2;

  /** The language codes the engine is built for, with their decoder keys. */
  private static final String[] LANGUAGES = {
    "am", "ar", "bn", "el", "gu", "he", "hi", "kn", "ml", "mr", "ne",
    "or", "fa", "pa", "ru", "sa", "sr", "si", "ta", "te", "ti", "ur",
  };

  /** Model files of a language folder: file name = model name + ".bin". */
  private static final String[] REQUIRED_MODELS = {
    "source_alphabet", "target_alphabet", "segment_mappings",
  };

  private static final String[] OPTIONAL_MODELS = {
    "soundexer", "word_dictionary", "lookup_dictionary", "loan_words_dictionary",
    "phonetic_mappings", "custom_token_dictionary", "user_dictionary",
  };

  /** The most code points the engine decodes in one word. */
  private static final int MAX_WORD_CODE_POINTS = 40;

  private static final String USAGE =
      "usage: decode [options] [word ...]\n"
          + "Decodes each Latin word into ranked candidates in the language's script.\n"
          + "Without words, reads one word a line from standard input.\n"
          + "\n"
          + "options:\n"
          + "  -l, --language CODE     language (default hi)\n"
          + "  -n, --suggestions N     candidates per word, 1 or more (default 5)\n"
          + "  -c, --completions N     places of those for completions, less than the\n"
          + "                          suggestions (default 1; 0 with one suggestion)\n"
          + "  -m, --models DIR        folder of the language's model files\n"
          + "                          (default: the sample models the build makes)\n"
          + "  -v, --verbose           list the enrolled models; keep the engine's log\n"
          + "  -h, --help              this text\n"
          + "\n"
          + "Each word prints as its own line, then one line per candidate:\n"
          + "rank, score, candidate type, candidate; or \"no candidates\".\n";

  private String language = "hi";
  private int suggestions = 5;
  /** -1 until -c names it: then 1, or 0 when only one suggestion is asked for. */
  private int completions = -1;
  private String modelsDir;
  private boolean verbose;
  private boolean help;
  private final List<String> words = new ArrayList<>();

  private final PrintStream out =
      new PrintStream(new FileOutputStream(FileDescriptor.out), false, StandardCharsets.UTF_8);
  private final PrintStream err =
      new PrintStream(new FileOutputStream(FileDescriptor.err), true, StandardCharsets.UTF_8);

  private static int parseCount(String option, String value, int min) throws UserError {
    int count;
    try {
      count = Integer.parseInt(value);
    } catch (NumberFormatException e) {
      throw new UserError(STATUS_USAGE, option + " needs a number, not '" + value + "'");
    }
    if (count < min) {
      throw new UserError(STATUS_USAGE, option + " must be at least " + min);
    }
    return count;
  }

  private void parseArguments(String[] args) throws UserError {
    int i = 0;
    while (i < args.length) {
      String arg = args[i];
      if (arg.equals("--")) {
        for (++i; i < args.length; ++i) {
          words.add(args[i]);
        }
        break;
      }
      if (!arg.startsWith("-") || arg.equals("-")) {
        words.add(arg);
        ++i;
        continue;
      }
      String name = arg;
      String value = null;
      int eq = arg.indexOf('=');
      if (arg.startsWith("--") && eq > 0) {
        name = arg.substring(0, eq);
        value = arg.substring(eq + 1);
      }
      ++i;
      switch (name) {
        case "-h":
        case "--help":
          help = true;
          continue;
        case "-v":
        case "--verbose":
          verbose = true;
          continue;
        case "-l":
        case "--language":
        case "-n":
        case "--suggestions":
        case "-c":
        case "--completions":
        case "-m":
        case "--models":
          break;
        default:
          throw new UserError(STATUS_USAGE, "unknown option " + arg + " (see --help)");
      }
      if (value == null) {
        if (i == args.length) {
          throw new UserError(STATUS_USAGE, name + " needs a value (see --help)");
        }
        value = args[i++];
      }
      switch (name) {
        case "-l":
        case "--language":
          language = value;
          break;
        case "-n":
        case "--suggestions":
          suggestions = parseCount(name, value, 1);
          break;
        case "-c":
        case "--completions":
          completions = parseCount(name, value, 0);
          break;
        default:
          modelsDir = value;
          break;
      }
    }
    if (completions < 0) {
      completions = suggestions > 1 ? 1 : 0;
    } else if (!help && completions >= suggestions && completions > 0) {
      throw new UserError(STATUS_USAGE,
          "--completions must be less than --suggestions (" + suggestions + ")");
    }
  }

  /** The decoder key of a language code, such as "hi-t-m0-ime" for "hi". */
  private static String decoderKey(String code) throws UserError {
    String bare = code.endsWith("-t-m0-ime") ? code.substring(0, code.length() - 9) : code;
    for (String known : LANGUAGES) {
      if (known.equals(bare)) {
        return known + "-t-m0-ime";
      }
    }
    throw new UserError(STATUS_USAGE, "unknown language '" + code + "' (known: "
        + String.join(", ", LANGUAGES) + ")");
  }

  private static void loadLibrary() throws UserError {
    String path = System.getProperty("norvex.library");
    if (path == null || path.isEmpty()) {
      throw new UserError(STATUS_FAILED, "no engine library named (-Dnorvex.library)");
    }
    File library = new File(path);
    if (!library.isFile()) {
      throw new UserError(STATUS_FAILED, "engine library missing: " + path);
    }
    try {
      System.load(library.getAbsolutePath());
    } catch (UnsatisfiedLinkError e) {
      throw new UserError(STATUS_FAILED,
          "cannot load the engine library " + path + ": " + e.getMessage());
    }
  }

  private File languageFolder(String code) throws UserError {
    if (modelsDir != null) {
      File dir = new File(modelsDir);
      if (!dir.isDirectory()) {
        throw new UserError(STATUS_FAILED, "models folder missing: " + modelsDir);
      }
      return dir;
    }
    String root = System.getProperty("norvex.models.root");
    if (root == null || root.isEmpty()) {
      throw new UserError(STATUS_USAGE, "no models folder: name one with --models");
    }
    File dir = new File(root, code);
    if (!dir.isDirectory()) {
      throw new UserError(STATUS_USAGE, "no sample models for language '" + code
          + "' (" + dir.getPath() + " missing): name a folder with --models");
    }
    return dir;
  }

  private void enrol(DataManagerImpl data, String key, File dir, String model, boolean required)
      throws UserError {
    File file = new File(dir, model + ".bin");
    String modelName = "t13n.model." + model;
    if (!file.exists()) {
      if (required) {
        throw new UserError(STATUS_FAILED,
            "model file missing: " + file.getPath() + " (" + modelName + ")");
      }
      return;
    }
    if (!file.isFile() || !file.canRead()) {
      throw new UserError(STATUS_FAILED,
          "model file unreadable: " + file.getPath() + " (" + modelName + ")");
    }
    if (!data.enrollDataFile(key, modelName, file.getPath())) {
      throw new UserError(STATUS_FAILED,
          "cannot enrol " + file.getPath() + " (" + modelName + ")");
    }
    if (verbose) {
      err.println("decode: enrolled " + modelName + " from " + file.getPath());
    }
  }

  private static String typeName(DecodeCandidate candidate) {
    switch (candidate.type.name()) {
      case "CANDIDATE_NORMAL":
        return "normal";
      case "CANDIDATE_AUTOCOMPLETION":
        return "completion";
      case "CANDIDATE_CUSTOMTOKEN":
        return "custom token";
      case "CANDIDATE_USERCACHE":
        return "user cache";
      case "CANDIDATE_USERDICTIONARY":
        return "user dictionary";
      case "CANDIDATE_USERDICTIONARY_COMPLETION":
        return "user dictionary completion";
      default:
        return candidate.type.name();
    }
  }

  /** Decodes one word and prints it; false when the engine refused the request. */
  private boolean decodeWord(DecoderImpl decoder, String word) {
    out.println(word.isEmpty() ? "(empty word)" : word);
    DecodeRequest request =
        new DecodeRequest(new SourceSegment(word, false, suggestions, completions));
    // What the models folder holds takes part: custom tokens and the user
    // dictionary come first when their files are enrolled.
    request.suggestCustomTokenCandidates = true;
    request.enableUserDictionary = true;
    DecodeResponse response = decoder.decode(request);
    if (response == null || response.candidateLists.length != 1) {
      err.println("decode: the engine refused to decode '" + word + "'");
      return false;
    }
    CandidateList list = response.candidateLists[0];
    if (list.candidates.length == 0) {
      if (word.codePointCount(0, word.length()) > MAX_WORD_CODE_POINTS) {
        out.println("  no candidates (longer than " + MAX_WORD_CODE_POINTS + " characters)");
      } else {
        out.println("  no candidates");
      }
      return true;
    }
    int rank = 0;
    for (DecodeCandidate candidate : list.candidates) {
      out.println(String.format(Locale.ROOT, "  %d  %10.4f  %-12s  %s",
          ++rank, candidate.score, typeName(candidate), candidate.text));
    }
    return true;
  }

  private int run(String[] args) throws UserError, IOException {
    parseArguments(args);
    if (help) {
      out.print(USAGE);
      out.flush();
      return 0;
    }
    String key = decoderKey(language);
    String code = key.substring(0, key.length() - "-t-m0-ime".length());
    File dir = languageFolder(code);
    loadLibrary();

    DecoderFactory factory = new DecoderFactory();
    DecoderImpl decoder = null;
    try {
      DataManagerImpl data = factory.getDataManager();
      for (String model : REQUIRED_MODELS) {
        enrol(data, key, dir, model, true);
      }
      for (String model : OPTIONAL_MODELS) {
        enrol(data, key, dir, model, false);
      }
      decoder = factory.createDecoder(key, DecodingMethod.DM_STATISTICAL_MACHINE_LEARNING);
      if (decoder == null) {
        throw new UserError(STATUS_FAILED, "cannot load the models of " + dir.getPath()
            + ": a required model file is damaged or of another kind");
      }
      boolean refused = false;
      if (!words.isEmpty()) {
        for (String word : words) {
          refused |= !decodeWord(decoder, word);
        }
      } else {
        if (System.console() != null) {
          out.println("decode: one word a line; end with Ctrl-D");
          out.flush();
        }
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in,
            StandardCharsets.UTF_8));
        String line;
        while ((line = in.readLine()) != null) {
          String word = line.strip();
          if (!word.isEmpty()) {
            refused |= !decodeWord(decoder, word);
            out.flush();
          }
        }
      }
      out.flush();
      return refused ? STATUS_FAILED : 0;
    } finally {
      factory.releaseDecoder(decoder);
      factory.release();
    }
  }

  public static void main(String[] args) {
    T13nDecode host = new T13nDecode();
    int status;
    try {
      status = host.run(args);
    } catch (UserError e) {
      host.out.flush();
      host.err.println("decode: " + e.getMessage());
      status = e.status;
    } catch (IOException e) {
      host.out.flush();
      host.err.println("decode: cannot read standard input: " + e.getMessage());
      status = STATUS_FAILED;
    }
    System.exit(status);
  }
}
