#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <functional>
#include <set>

struct mosquitto;
struct mosquitto_message;

// A connection to an MQTT broker over libmosquitto, driven from one thread by Step(). Lost or
// refused connections are tried again with a back-off that starts at 1 s and doubles up to
// 60 s; a connection the broker accepts starts it at 1 s again.
class MqttClient {
public:
    static constexpr int kFirstBackoffMs = 1000;
    static constexpr int kLongestBackoffMs = 60000;
    // QoS 1 messages on their way at once; those beyond wait for acknowledgements. Bounded: the
    // library walks its whole list of them at every publish and every acknowledgement.
    static constexpr int kInFlight = 100;
    // Messages one Step() takes in at most, however many the broker has for the client.
    static constexpr int kMostMessagesAStep = 1000;

    struct Settings {
        QString host;
        int port = 1883;
        QString clientId;
        QString username;
        QString password;
        bool tls = false;  // the broker's certificate and name checked
        QString caFile;    // empty: the system's CA store
        QString certFile;  // a client certificate and its key, or neither
        QString keyFile;
        QString willTopic;
        QByteArray willPayload;
        int keepAliveS = 30;
    };
    struct Message {
        QString topic;
        QByteArray payload;
        bool retained = false;  // kept by the broker from before, not sent just now
    };
    using Log = std::function<void(const QString&)>;

    // Nothing is sent before Start(). Log gets a line for each change of the connection.
    MqttClient(const Settings& settings, Log log);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // The next wait after one of waitMs: doubled, at most 60 s.
    static int NextBackoffMs(int waitMs);

    // Sets the will and the credentials and begins the first connection. False, said in the log,
    // when the client cannot be set up as asked (TLS above all): then it never connects.
    bool Start();
    // Runs the network for at most timeoutMs: sends, receives, keeps the connection alive and
    // tries a lost one again when due. Never spins: without a connection it sleeps. Messages that
    // keep coming are read on, up to kMostMessagesAStep.
    void Step(int timeoutMs);
    [[nodiscard]] bool Connected() const { return connected_; }
    // True once after each connection the broker accepted.
    bool TakeConnected();
    std::deque<Message> TakeMessages();

    // QoS 1, or 0 for what a newer message soon replaces: the library keeps a QoS 1 message not yet
    // acknowledged and sends it again after a reconnection, late. False when not connected or the
    // library refuses it.
    bool Publish(const QString& topic, const QByteArray& payload, bool retain, int qos = 1);
    bool Subscribe(const QString& filter);
    // Steps until everything published has been acknowledged, at most timeoutMs; true when it was.
    bool Flush(int timeoutMs);
    // A clean disconnect: the broker does not send the will.
    void Disconnect();

private:
    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnDisconnect(mosquitto*, void* self, int rc);
    static void OnPublish(mosquitto*, void* self, int mid);
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void OnLog(mosquitto*, void* self, int level, const char* text);
    void TryConnect();
    void ScheduleTry(const QString& what, const QString& why);
    void Lost(const QString& why);
    [[nodiscard]] QString Where() const;

    Settings settings_;
    Log log_;
    mosquitto* mosq_ = nullptr;
    bool started_ = false;
    bool socketOpen_ = false;  // a connection is being made or stands
    bool connected_ = false;   // the broker accepted it
    bool connectedEvent_ = false;
    bool stopping_ = false;
    int backoffMs_ = kFirstBackoffMs;
    std::chrono::steady_clock::time_point nextTry_{};
    std::set<int> unacknowledged_;
    std::deque<Message> messages_;
    QStringList libraryErrors_;  // since the last reason given
};
