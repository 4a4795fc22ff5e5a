#pragma once
// A mount namespace of a process's own, for tests that mount (a tmpfs over a folder, a user
// database of their own, a file system image): what they mount goes with the process and reaches
// no one else. Needs root.

namespace bx::test {

// Gives the calling process a mount namespace of its own, whose mounts do not reach back (its
// root made private); false where that cannot be had (no root, a container forbids it). Every
// call makes a namespace anew, inside the one the process had.
bool own_mounts();

}  // namespace bx::test
