/*
 * Counts shown readings and calls the stored giveBack_ function on each 600th of them.
 */
#include "FreedMemory.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void FreedMemory::ReadingShown() {
    if (++readings_ < kEveryReadings) return;
    readings_ = 0;
    giveBack_();
}

void FreedMemory::GiveBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
