// One decode call: the typed segments (some only context), the accuracy
// and the candidate switches.

package com.norvex.android.apps.inputmethod.libs.t13n;

public class DecodeRequest {
  /** Accuracy levels; they cross to the engine by name(). */
  public enum Accuracy {
    ACCURACY_DEFAULT,
    ACCURACY_LOW,
    ACCURACY_HIGH,
  }

  /** One segment as typed. */
  public static class SourceSegment {
    public String currentText;
    /** A context segment gets no candidate list. */
    public boolean isContext;
    /** The most candidates wanted. */
    public int numSuggestions;
    /** How many of those places completions may take. */
    public int numCompletions;

    public SourceSegment(
        String currentText, boolean isContext, int numSuggestions, int numCompletions) {
      this.currentText = currentText;
      this.isContext = isContext;
      this.numSuggestions = numSuggestions;
      this.numCompletions = numCompletions;
    }
  }

  public SourceSegment[] sourceSegments;
  public Accuracy requestedAccuracy = Accuracy.ACCURACY_DEFAULT;
  public String canonicalSchemeId = "";
  public boolean suggestCustomTokenCandidates;
  public boolean enableUserDictionary;

  public DecodeRequest(SourceSegment... sourceSegments) {
    this.sourceSegments = sourceSegments;
  }
}
