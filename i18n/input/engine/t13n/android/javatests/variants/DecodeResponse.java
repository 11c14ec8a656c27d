// A Java host's DecodeResponse whose DecodeCandidate lacks the
// (String, float, CandidateType) constructor that the bridge binds to: the
// library load fails at its last look-up, after every native is registered
// and the response classes are held.

package com.norvex.android.apps.inputmethod.libs.t13n;

public class DecodeResponse {
  public enum CandidateType {
    CANDIDATE_NORMAL,
  }

  public static class DecodeCandidate {
    public DecodeCandidate(String text, double score, CandidateType type) {}
  }

  public static class CandidateList {
    public CandidateList(DecodeCandidate[] candidates, int segmentIndex) {}
  }

  public DecodeResponse(CandidateList[] candidateLists) {}
}
