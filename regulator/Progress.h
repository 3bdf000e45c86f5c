#pragma once

class QProgressBar;

// The configuration window's progress bar, shared by its read and write sequences.
void ShowProgress(QProgressBar& bar, int position);  // at position, shown
void StartProgress(QProgressBar& bar);               // position 0, shown
void AdvanceProgress(QProgressBar& bar, int step);   // forward by step, capped at 100
void EndProgress(QProgressBar& bar);                 // hidden
