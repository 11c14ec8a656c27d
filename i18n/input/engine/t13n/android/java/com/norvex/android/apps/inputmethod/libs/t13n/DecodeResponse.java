// The answer to a DecodeRequest: one candidate list per non-context
// segment, in segment order. Built by the engine.

package com.norvex.android.apps.inputmethod.libs.t13n;

public class DecodeResponse {
  /**
   * Which source produced a candidate. The engine builds a new object of this
   * type for every candidate: compare by name() or ordinal(), never by
   * identity.
   */
  public enum CandidateType {
    CANDIDATE_NORMAL,
    CANDIDATE_AUTOCOMPLETION,
    CANDIDATE_CUSTOMTOKEN,
    CANDIDATE_USERCACHE,
    CANDIDATE_USERDICTIONARY,
    CANDIDATE_USERDICTIONARY_COMPLETION,
  }

  /** One candidate in the target script. */
  public static class DecodeCandidate {
    public final String text;
    public final float score;
    public final CandidateType type;

    public DecodeCandidate(String text, float score, CandidateType type) {
      this.text = text;
      this.score = score;
      this.type = type;
    }
  }

  /** The ranked candidates of the segment at segmentIndex, best first. */
  public static class CandidateList {
    public final DecodeCandidate[] candidates;
    public final int segmentIndex;

    public CandidateList(DecodeCandidate[] candidates, int segmentIndex) {
      this.candidates = candidates;
      this.segmentIndex = segmentIndex;
    }
  }

  public final CandidateList[] candidateLists;

  public DecodeResponse(CandidateList[] candidateLists) {
    this.candidateLists = candidateLists;
  }
}
