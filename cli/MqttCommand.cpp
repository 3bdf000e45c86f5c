#include "MqttCommand.h"

#include "Invocation.h"
#include "MqttBridge.h"
#include "ToolOptions.h"
#include "UsageError.h"

MqttCommand::MqttCommand(Link& link, SerialChannel& channel) : link_(link), channel_(channel) {}

int MqttCommand::Prepare(Invocation& call) {
    // The tool's bounds on --interval first, then the bridge's own.
    double seconds = 0;
    QString problem;
    if (!ToolOptions::ReadInterval(call.options, seconds, problem)) return UsageProblem(call.err, problem);
    if (!MqttOptions::Parse(call.options, options_, problem)) return UsageProblem(call.err, problem);
    options_.journalPath = call.journal;
    options_.stations = call.stations;
    call.opensPort = !options_.removeDiscovery;
    return Done;
}

int MqttCommand::Run(const Invocation& call) {
    if (options_.removeDiscovery) return MqttBridge(link_, nullptr, options_, call.err).RemoveDiscovery();
    return MqttBridge(link_, &channel_, options_, call.err).Run();
}
