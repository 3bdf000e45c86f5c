#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct mosquitto;

// A client that records every message under '#' as the broker delivers it, and lets the test wait
// for one with a bounded wait. Its network runs on the test's thread, while the test waits.
class Observer {
public:
    struct Message {
        QString topic;
        QByteArray payload;
        bool retained = false;
        int qos = 0;  // as delivered: the lower of the publisher's and the subscription's (1)
    };

    Observer();
    ~Observer();

    // Connects and subscribes; false when the broker did not take it in time.
    bool Connect(int port, const QString& filter = QStringLiteral("#"));
    // The number of messages so far (those already sent to it taken in first), to wait only for
    // later ones.
    std::size_t Mark();
    // The first message from index since on topic that satisfies accept, within timeoutMs.
    std::optional<Message> WaitFor(const QString& topic, std::size_t since,
                                   const std::function<bool(const QByteArray&)>& accept = {},
                                   int timeoutMs = 15000);
    // The retained messages the broker holds now: a fresh subscription's, up to a sentinel
    // published after it. Only the last message of each topic, and none that is empty.
    std::vector<Message> Retained(int port);
    void Publish(const QString& topic, const QByteArray& payload, bool retain = false);
    // Every message taken in so far, in the order the broker delivered them.
    const std::vector<Message>& Messages() const { return messages_; }

private:
    // Runs the network until ready() holds; false after timeoutMs. A lost connection is made
    // again, as libmosquitto's own loop would.
    bool Await(int timeoutMs, const std::function<bool()>& ready);
    static void OnMessage(mosquitto*, void* self, const struct mosquitto_message* message);
    static void OnSubscribe(mosquitto*, void* self, int, int, const int*);

    mosquitto* mosq_ = nullptr;
    std::vector<Message> messages_;
    bool subscribed_ = false;
};
