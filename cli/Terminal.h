#pragma once

// Whether the tool's standard error goes to a terminal, where a progress line that redraws
// itself makes sense (and not into a file or a pipe, where it would be clutter).
bool StderrIsTerminal();
