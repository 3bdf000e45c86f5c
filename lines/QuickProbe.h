#pragma once

class Link;
class SerialChannel;

// The quick bus search: a probe that waits only as long as a station can take to answer,
// instead of the full read time-out, so that an empty address costs milliseconds.

// The wait for a quick probe's answer. With no station measured (measuredMs < 0) it is the
// floor: twice the six-byte answer's time on the wire at baudRate (the request's own time is
// spent before the read when the port is real) and 20 ms for a station's turnaround and a USB
// adapter's latency timer (16 ms by default on the common FTDI chips). With a station measured,
// twice its whole probe, and never less than the floor. Never more than the full read time-out.
int QuickProbeWaitMs(int baudRate, int measuredMs);

// Probes address waiting at most waitMs for the answer (0: the usual read time-out); the device
// address stays as it was. A quick probe takes only an answer from the station at address.
// spentMs, when given, receives the probe's whole time.
bool ProbeWithin(Link& link, SerialChannel& channel, int address, int waitMs, int* spentMs = nullptr);
