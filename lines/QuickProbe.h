#pragma once

class Link;
class SerialChannel;

// The quick bus search: a probe that waits only as long as a station can take to answer,
// instead of the full read time-out, so that an empty address costs milliseconds.

// The wait for a quick probe's answer: the answer's time plus the latency of a USB adapter
// (kAdapterLatencyMs, the latency timer of the common FTDI chips, which may hold the answer's last
// bytes that long). The answer's time is the station's whole probe as measured, less the request's
// own time on the wire (spent before the read when the port is real), and never less than the
// six-byte answer's time on the wire at baudRate; with no station measured (measuredMs < 0) it is
// the latter, the floor. Never more than the full read time-out.
inline constexpr int kAdapterLatencyMs = 16;
int QuickProbeWaitMs(int baudRate, int measuredMs);

// Probes address waiting at most waitMs for the answer (0: the usual read time-out); the device
// address stays as it was. A quick probe takes only an answer from the station at address.
// spentMs, when given, receives the probe's whole time.
bool ProbeWithin(Link& link, SerialChannel& channel, int address, int waitMs, int* spentMs = nullptr);
