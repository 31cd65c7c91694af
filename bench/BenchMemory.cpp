/*
 * Reads this process's memory on Linux, as statm resident pages times the page size and as
 * mallinfo2 heap figures.
 */
#include "BenchMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

long ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}
