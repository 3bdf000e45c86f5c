/*
 * Collects MQTT messages from a broker on this machine so that a bench can examine them. Connect
 * subscribes and starts the network thread, whose callback appends to a list under a mutex. The
 * caller's thread sees that list only as copies, taken directly or by polling in WaitFor.
 */
#pragma once

#include <mosquitto.h>

#include <QByteArray>
#include <QString>
#include <QThread>
#include <chrono>
#include <mutex>
#include <vector>

// Every message under a filter with the time it arrived, taken in on libmosquitto's own thread.
class Recorder {
public:
    using Clock = std::chrono::steady_clock;

    struct Message {
        QString topic;
        QByteArray payload;
        Clock::time_point at;
    };

    Recorder() {
        mosq_ = mosquitto_new(nullptr, true, this);
        mosquitto_message_callback_set(mosq_, [](mosquitto*, void* self, const mosquitto_message* m) {
            auto* recorder = static_cast<Recorder*>(self);
            const std::lock_guard lock(recorder->mutex_);
            // Topic and payload are copied in full, since libmosquitto frees the message once the
            // callback returns.
            recorder->messages_.push_back({QString::fromUtf8(m->topic),
                                           QByteArray(static_cast<const char*>(m->payload), m->payloadlen),
                                           Clock::now()});
        });
    }
    ~Recorder() {
        // The unforced loop stop joins the network thread, which ends only after a disconnect;
        // until then the callback may still use this object.
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, false);
        mosquitto_destroy(mosq_);
    }

    bool Connect(int port, const QString& filter) {
        if (mosquitto_connect(mosq_, "127.0.0.1", port, 60) != MOSQ_ERR_SUCCESS) return false;
        if (mosquitto_subscribe(mosq_, nullptr, filter.toUtf8().constData(), 1) != MOSQ_ERR_SUCCESS)
            return false;
        // True means the network thread was started, not that the broker has acknowledged the
        // subscription.
        return mosquitto_loop_start(mosq_) == MOSQ_ERR_SUCCESS;
    }
    void Publish(const QString& topic, const QByteArray& payload) {
        mosquitto_publish(mosq_, nullptr, topic.toUtf8().constData(), static_cast<int>(payload.size()),
                          payload.constData(), 1, false);
    }
    std::vector<Message> Messages() {
        const std::lock_guard lock(mutex_);
        return messages_;
    }
    // Waits until ready holds for the messages so far; false after timeoutS.
    template <typename Ready>
    bool WaitFor(double timeoutS, Ready ready) {
        const auto end = Clock::now() +
                         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutS));
        // With 0.05 s, ready is tried at about 0, 20 and 40 ms; with 0 or less it is never called.
        while (Clock::now() < end) {
            if (ready(Messages())) return true;
            QThread::msleep(20);
        }
        return false;
    }

private:
    mosquitto* mosq_ = nullptr;
    std::mutex mutex_;
    std::vector<Message> messages_;
};
