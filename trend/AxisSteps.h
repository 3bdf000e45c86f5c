#pragma once

// A step of 1, 2 or 5 times a power of ten, at least raw (1 for a raw that is not positive):
// the value axes' tick steps.
double NiceStep(double raw);
