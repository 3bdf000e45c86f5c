/*
 * Records what a broker delivers to one libmosquitto client and answers questions about that
 * record. Callbacks run only inside mosquitto_loop, which Await and Mark call on the caller's
 * thread, so messages_ and subscribed_ need no lock. Connect has to succeed before WaitFor can see
 * new messages. Retained works through a second, short-lived Observer and leaves this one's record
 * alone.
 */
#include "Observer.h"

#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {
std::atomic<int> instances{0};
}

Observer::Observer() {
    mosquitto_lib_init();
    // A broker drops the older session when a client id is used again, so the id must differ while
    // two observers are alive, as in Retained.
    const QByteArray id = QStringLiteral("test-observer-%1").arg(++instances).toUtf8();
    mosq_ = mosquitto_new(id.constData(), true, this);
    mosquitto_message_callback_set(mosq_, &Observer::OnMessage);
    mosquitto_subscribe_callback_set(mosq_, &Observer::OnSubscribe);
}

Observer::~Observer() {
    mosquitto_disconnect(mosq_);
    mosquitto_destroy(mosq_);
}

bool Observer::Connect(int port, const QString& filter) {
    if (mosquitto_connect(mosq_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS) return false;
    if (mosquitto_subscribe(mosq_, nullptr, filter.toUtf8().constData(), 1) != MOSQ_ERR_SUCCESS) return false;
    return Await(10000, [this] { return subscribed_; });
}

// No thread of its own: the tests start programs with QProcess, whose vfork leaves
// ThreadSanitizer blind to this thread's locking afterwards, so a second thread here would only
// bring false reports.
bool Observer::Await(int timeoutMs, const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Checked before the deadline, so a message already recorded is found even with a timeout of
    // 0.
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        const int rc = mosquitto_loop(mosq_, 10, 1);
        if (rc != MOSQ_ERR_SUCCESS) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            mosquitto_reconnect(mosq_);
        }
    }
    return true;
}

std::size_t Observer::Mark() {
    // What the broker already sent is older than the mark.
    for (int i = 0; i < 3; ++i) mosquitto_loop(mosq_, 10, 1);
    return messages_.size();
}

std::optional<Observer::Message> Observer::WaitFor(const QString& topic, std::size_t since,
                                                   const std::function<bool(const QByteArray&)>& accept,
                                                   int timeoutMs) {
    std::optional<Message> found;
    Await(timeoutMs, [&] {
        // since is advanced in place across polls, so accept judges each message once: starting at
        // 2 with 5 recorded and no match, the next poll resumes at 5.
        for (; since < messages_.size(); ++since) {
            const Message& m = messages_[since];
            if (m.topic == topic && (!accept || accept(m.payload))) {
                found = m;
                return true;
            }
        }
        return false;
    });
    return found;
}

std::vector<Observer::Message> Observer::Retained(int port) {
    Observer fresh;
    if (!fresh.Connect(port)) return {};
    // The shared counter makes the topic new: with one observer before, fresh takes 2 and the
    // sentinel is test/sentinel/3. It is published unretained, so it stays out of the result.
    const QString sentinel = QStringLiteral("test/sentinel/%1").arg(++instances);
    fresh.Publish(sentinel, "end");
    fresh.WaitFor(sentinel, 0);
    std::map<QString, Message> last;
    for (const Message& m : fresh.messages_)
        if (m.retained) last[m.topic] = m;
    std::vector<Message> retained;
    for (const auto& [topic, m] : last)
        if (!m.payload.isEmpty()) retained.push_back(m);
    return retained;
}

void Observer::Publish(const QString& topic, const QByteArray& payload, bool retain) {
    mosquitto_publish(mosq_, nullptr, topic.toUtf8().constData(), static_cast<int>(payload.size()),
                      payload.constData(), 1, retain);
}

void Observer::OnMessage(mosquitto*, void* self, const struct mosquitto_message* message) {
    auto* observer = static_cast<Observer*>(self);
    // Copied because libmosquitto frees the message once the callback returns.
    observer->messages_.push_back(
        {QString::fromUtf8(message->topic),
         QByteArray(static_cast<const char*>(message->payload), message->payloadlen), message->retain,
         message->qos});
}

void Observer::OnSubscribe(mosquitto*, void* self, int, int, const int*) {
    auto* observer = static_cast<Observer*>(self);
    observer->subscribed_ = true;
}
