/*
 * Resets and shows a progress bar, advances it to 100 at most and hides it.
 */
#include "Progress.h"

#include <QProgressBar>

void StartProgress(QProgressBar& bar) {
    bar.setValue(0);
    bar.show();
}

void AdvanceProgress(QProgressBar& bar, int step) { bar.setValue(std::min(bar.value() + step, 100)); }

void EndProgress(QProgressBar& bar) { bar.hide(); }
