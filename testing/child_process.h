// Test support: running a piece of a test in a forked child, so that the
// child can die part-way through a write (a signal, an exit from a test
// hook, a file-size limit) while the parent checks what is left on disk;
// and, for a child running as root, a small private file system that fills
// up.
//
// Header-only, POSIX and Linux calls only.

#ifndef TESTING_CHILD_PROCESS_H_
#define TESTING_CHILD_PROCESS_H_

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testing_support {

// Runs `body` in a forked child and waits for it. Returns the child's exit
// status (body's result, 0 to 127), 128 + the signal number when a signal
// ended it, or -1 when no child could be started. The child leaves through
// _exit, so no destructor or test-framework code of the parent runs twice.
inline int RunInChild(const std::function<int()>& body) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(body() & 0x7f);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// In a child: limits the size of any file this process writes to `bytes`
// and ignores SIGXFSZ, so that a write past the limit fails with EFBIG
// instead of killing the process. False when the limit cannot be set.
inline bool LimitFileSizeInChild(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  limit.rlim_cur = bytes;
  limit.rlim_max = bytes;
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In a child running as root: moves the process into a mount namespace of
// its own and mounts there, over the existing folder `folder`, an empty
// tmpfs of `bytes` bytes (whole pages). Nothing is visible outside the
// child, and the mount goes with it. False when the system does not allow
// it (not root, no namespaces): the caller then skips its test.
inline bool MountSmallFileSystemInChild(const std::string& folder,
                                        size_t bytes) {
  if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) return false;
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return false;
  }
  const std::string options = "size=" + std::to_string(bytes);
  return mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
               options.c_str()) == 0;
}

// Whether this machine lets a child do what MountSmallFileSystemInChild
// does (probed in a throwaway child over `folder`).
inline bool CanMountSmallFileSystem(const std::string& folder) {
  return RunInChild([&folder]() {
           return MountSmallFileSystemInChild(folder, 65536) ? 0 : 1;
         }) == 0;
}

}  // namespace testing_support

#endif  // TESTING_CHILD_PROCESS_H_
