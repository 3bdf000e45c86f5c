#pragma once

#include "ExitStatus.h"
#include "MqttOptions.h"

class Link;
class SerialChannel;
struct Invocation;

// kalvetra-cli mqtt: the bridge to an MQTT broker, or with --remove-discovery the bridge's topics
// taken away.
class MqttCommand {
public:
    using enum Exit::Status;

    MqttCommand(Link& link, SerialChannel& channel);

    // The bridge's options, the stations and the journal; a usage error said on err. Only the
    // broker is needed to take the bridge's topics away: the port is not opened for that.
    int Prepare(Invocation& call);
    int Run(const Invocation& call);

private:
    Link& link_;
    SerialChannel& channel_;
    MqttOptions options_;
};
