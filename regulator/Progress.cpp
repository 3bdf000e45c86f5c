/*
 * Moves, shows and hides a progress bar; advancing neither shows a hidden bar nor stops a negative
 * step.
 */
#include "Progress.h"

#include <QProgressBar>

void ShowProgress(QProgressBar& bar, int position) {
    bar.setValue(position);
    bar.show();
}

void StartProgress(QProgressBar& bar) { ShowProgress(bar, 0); }

void AdvanceProgress(QProgressBar& bar, int step) { bar.setValue(std::min(bar.value() + step, 100)); }

void EndProgress(QProgressBar& bar) { bar.hide(); }
