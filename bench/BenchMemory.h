// The process's memory for the memory benchmarks: resident pages and the heap in use.
#pragma once

// Resident memory in bytes (/proc/self/statm): only meaningful in a fresh process, since
// memory freed by earlier benchmarks is reused.
long ResidentBytes();
// Bytes the allocator has handed out and not had back.
double HeapInUse();
