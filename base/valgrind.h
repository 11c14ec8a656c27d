// Probes of the environment for a run under a memory checker.
//
// Both read the environment once, on first use, and cache what they found;
// later changes of the environment are not seen. Safe to call from any
// thread.

#ifndef BASE_VALGRIND_H_
#define BASE_VALGRIND_H_

// 1 when the environment variable "RUNNING_ON_VALGRIND" is set to anything
// other than "0", else 0.
int RunningOnValgrind();

// 1.0 when RunningOnValgrind() is 0; otherwise the value of the environment
// variable "VALGRIND_SLOWDOWN" as read by strtod, or 50.0 when it is unset.
double ValgrindSlowdown();

#endif  // BASE_VALGRIND_H_
