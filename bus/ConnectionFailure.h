#pragma once

#include <QString>

class BusThread;

// Why no connection to the regulator was made, as the bus thread last reported the port and the
// answers, and where to change that: the message a failed first contact shows. Lines: "Nebylo
// navázáno spojení s regulátorem.", the reason (the port's open failure, a device gone or another
// one in its place, no port, or no answer at the address), the next step.
QString DescribeNoConnection(const BusThread& bus);
