// Keeps a secret (a device password) out of core dumps and out of other processes' reach. The
// program can wipe the copies it owns (SecureWipe.h), but not those that Qt, the input method
// or the allocator keep; so before the first secret is read the whole process becomes
// non-dumpable, and stays so until it ends: the kernel writes no core dump of it, and only
// root may read its memory (ptrace, /proc/PID/mem). Every reader of a password calls this
// first: the password dialog, and any other way a password comes in.
#pragma once

// True when the process is non-dumpable now (it was already, or became so); false when the
// kernel refused, which leaves the password readable in a core dump.
bool KeepSecretsOutOfCoreDumps();
