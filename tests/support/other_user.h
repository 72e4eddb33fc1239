#pragma once
// The tests run as root here and in CI, where no permission bit stops a
// write. A case that needs a folder the program may not write, or a file of
// another user, runs its child process as another user.

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace gregorian {

// The owner the tests give to files of "another user" (nobody).
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// In a child process: from here on not root, so that permission bits count.
// A process that is not root already is left as it is. False when it fails.
inline bool leaveRoot() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 &&
         setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
         setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
}

}  // namespace gregorian
