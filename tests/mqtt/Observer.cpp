#include "Observer.h"

#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <map>

namespace {
std::atomic<int> instances{0};
}

Observer::Observer() {
    mosquitto_lib_init();
    const QByteArray id = QStringLiteral("test-observer-%1").arg(++instances).toUtf8();
    mosq_ = mosquitto_new(id.constData(), true, this);
    mosquitto_message_callback_set(mosq_, &Observer::OnMessage);
    mosquitto_subscribe_callback_set(mosq_, &Observer::OnSubscribe);
}

Observer::~Observer() {
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

bool Observer::Connect(int port, const QString& filter) {
    if (mosquitto_connect(mosq_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS) return false;
    if (mosquitto_loop_start(mosq_) != MOSQ_ERR_SUCCESS) return false;
    if (mosquitto_subscribe(mosq_, nullptr, filter.toUtf8().constData(), 1) != MOSQ_ERR_SUCCESS) return false;
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return subscribed_; });
}

std::size_t Observer::Mark() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

std::optional<Observer::Message> Observer::WaitFor(const QString& topic, std::size_t since,
                                                   const std::function<bool(const QByteArray&)>& accept, int timeoutMs) {
    std::unique_lock lock(mutex_);
    std::optional<Message> found;
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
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
    const QString sentinel = QStringLiteral("test/sentinel/%1").arg(++instances);
    fresh.Publish(sentinel, "end");
    fresh.WaitFor(sentinel, 0);
    std::lock_guard lock(fresh.mutex_);
    std::map<QString, Message> last;
    for (const Message& m : fresh.messages_)
        if (m.retained) last[m.topic] = m;
    std::vector<Message> retained;
    for (const auto& [topic, m] : last)
        if (!m.payload.isEmpty()) retained.push_back(m);
    return retained;
}

void Observer::Publish(const QString& topic, const QByteArray& payload) {
    mosquitto_publish(mosq_, nullptr, topic.toUtf8().constData(), static_cast<int>(payload.size()), payload.constData(), 1,
                      false);
}

void Observer::OnMessage(mosquitto*, void* self, const struct mosquitto_message* message) {
    auto* observer = static_cast<Observer*>(self);
    {
        std::lock_guard lock(observer->mutex_);
        observer->messages_.push_back({QString::fromUtf8(message->topic),
                                       QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
                                       message->retain});
    }
    observer->changed_.notify_all();
}

void Observer::OnSubscribe(mosquitto*, void* self, int, int, const int*) {
    auto* observer = static_cast<Observer*>(self);
    {
        std::lock_guard lock(observer->mutex_);
        observer->subscribed_ = true;
    }
    observer->changed_.notify_all();
}
