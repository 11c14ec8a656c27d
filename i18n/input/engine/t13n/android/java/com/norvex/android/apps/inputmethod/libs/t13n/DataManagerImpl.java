// Enrolment of model data with the registry of a DecoderFactory. Owns
// nothing: once its factory is released its handle is 0 and it enrols
// nothing.

package com.norvex.android.apps.inputmethod.libs.t13n;

import java.io.FileDescriptor;

public class DataManagerImpl {
  /** Handle of the factory's registry; 0 means none. */
  long mNativeDataManager;

  DataManagerImpl(long nativeDataManager) {
    mNativeDataManager = nativeDataManager;
  }

  /** Enrols the model file at path for (language, modelName). */
  public boolean enrollDataFile(String language, String modelName, String path) {
    return nativeEnrollDataFile(language, modelName, path);
  }

  /**
   * Enrols the range [offset, offset + length) of an open file. The registry
   * keeps a duplicate of the descriptor; the caller may close its own.
   */
  public boolean enrollDataFd(
      String language, String modelName, FileDescriptor fd, int offset, int length) {
    return nativeEnrollDataFd(language, modelName, fd, offset, length);
  }

  native boolean nativeEnrollDataFile(String language, String modelName, String path);

  native boolean nativeEnrollDataFd(
      String language, String modelName, FileDescriptor fd, int offset, int length);
}
