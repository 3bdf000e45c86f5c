#include "MqttClient.h"

#include <mosquitto.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// The library is set up once for the process and cleaned up at its end.
void InitLibrary() {
    struct Library {
        Library() { mosquitto_lib_init(); }
        ~Library() { mosquitto_lib_cleanup(); }
    };
    static Library library;
}

QByteArray Utf8OrNull(const QString& text) { return text.isEmpty() ? QByteArray() : text.toUtf8(); }
const char* CString(const QByteArray& bytes) { return bytes.isEmpty() ? nullptr : bytes.constData(); }

QString ErrorText(int rc) {
    if (rc == MOSQ_ERR_ERRNO) return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}
}  // namespace

MqttClient::MqttClient(const Settings& settings, Log log) : settings_(settings), log_(std::move(log)) {
    InitLibrary();
    mosq_ = mosquitto_new(settings_.clientId.toUtf8().constData(), true, this);
    if (!mosq_) return;
    mosquitto_connect_callback_set(mosq_, &MqttClient::OnConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttClient::OnDisconnect);
    mosquitto_publish_callback_set(mosq_, &MqttClient::OnPublish);
    mosquitto_message_callback_set(mosq_, &MqttClient::OnMessage);
    mosquitto_log_callback_set(mosq_, &MqttClient::OnLog);
}

MqttClient::~MqttClient() {
    if (!mosq_) return;
    if (socketOpen_) Disconnect();
    mosquitto_destroy(mosq_);
}

int MqttClient::NextBackoffMs(int waitMs) {
    return std::min(kLongestBackoffMs, std::max(kFirstBackoffMs, waitMs * 2));
}

QString MqttClient::Where() const { return QStringLiteral("%1:%2").arg(settings_.host).arg(settings_.port); }

bool MqttClient::Start() {
    if (!mosq_) {
        log_(QStringLiteral("broker: the MQTT library could not make a client"));
        return false;
    }
    // The library sends 20 unacknowledged messages at a time by default: a burst of settings or of
    // discovery would take a round trip, one step, per 20.
    mosquitto_int_option(mosq_, MOSQ_OPT_SEND_MAXIMUM, kInFlight);
    const QByteArray will = settings_.willTopic.toUtf8();
    if (!will.isEmpty())
        mosquitto_will_set(mosq_, will.constData(), static_cast<int>(settings_.willPayload.size()),
                           settings_.willPayload.constData(), 1, true);
    const QByteArray user = Utf8OrNull(settings_.username);
    const QByteArray password = Utf8OrNull(settings_.password);
    if (!user.isEmpty()) mosquitto_username_pw_set(mosq_, CString(user), CString(password));
    if (settings_.tls) {
        const QByteArray ca = settings_.caFile.toLocal8Bit();
        const QByteArray cert = settings_.certFile.toLocal8Bit();
        const QByteArray key = settings_.keyFile.toLocal8Bit();
        // The system's store: the library wants a CA file or folder even so; OpenSSL's own
        // folder (or SSL_CERT_DIR) is the one the store holds.
        QByteArray caDir;
        if (ca.isEmpty()) {
            mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
            const char* fromEnvironment = std::getenv(X509_get_default_cert_dir_env());
            caDir = fromEnvironment && *fromEnvironment ? QByteArray(fromEnvironment)
                                                        : QByteArray(X509_get_default_cert_dir());
        }
        const int rc =
            mosquitto_tls_set(mosq_, CString(ca), CString(caDir), CString(cert), CString(key), nullptr);
        // Never on without TLS: the password would cross the network in the clear.
        if (rc != MOSQ_ERR_SUCCESS) {
            log_(QStringLiteral("broker: TLS set-up failed (%1); not connecting").arg(ErrorText(rc)));
            return false;
        }
        // The broker's name is checked against its certificate.
        mosquitto_tls_insecure_set(mosq_, false);
    }
    started_ = true;
    TryConnect();
    return true;
}

void MqttClient::TryConnect() {
    const int rc = mosquitto_connect_async(mosq_, settings_.host.toUtf8().constData(), settings_.port,
                                           settings_.keepAliveS);
    if (rc == MOSQ_ERR_SUCCESS) {
        socketOpen_ = true;
        return;
    }
    ScheduleTry(QStringLiteral("cannot connect"), ErrorText(rc));
}

void MqttClient::ScheduleTry(const QString& what, const QString& why) {
    nextTry_ = Clock::now() + std::chrono::milliseconds(backoffMs_);
    const QString details =
        libraryErrors_.isEmpty() ? why : why + ' ' + libraryErrors_.join(QStringLiteral("; "));
    libraryErrors_.clear();
    log_(QStringLiteral("broker %1: %2 (%3); next try in %4 s")
             .arg(Where(), what, details)
             .arg(backoffMs_ / 1000.0));
    backoffMs_ = NextBackoffMs(backoffMs_);
}

void MqttClient::Lost(const QString& why) {
    const bool wasConnected = connected_;
    socketOpen_ = false;
    connected_ = false;
    unacknowledged_.clear();
    if (stopping_) return;
    ScheduleTry(wasConnected ? QStringLiteral("connection lost") : QStringLiteral("no connection"), why);
}

void MqttClient::Step(int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    if (started_ && !socketOpen_ && !stopping_ && Clock::now() >= nextTry_) TryConnect();
    if (socketOpen_) {
        const std::size_t before = messages_.size();
        int rc = mosquitto_loop(mosq_, std::max(0, timeoutMs), 1);
        // The library reads only one packet a call beyond its own messages awaiting acknowledgement:
        // a flood of commands would come in one a step, between two transactions. Read on while
        // they come, a moment for the broker's next window included.
        for (std::size_t seen = before; rc == MOSQ_ERR_SUCCESS && socketOpen_ && messages_.size() > seen &&
                                        messages_.size() - before < kMostMessagesAStep;) {
            seen = messages_.size();
            rc = mosquitto_loop(mosq_, 1, 1);
        }
        // A signal only cuts the wait short.
        if (rc == MOSQ_ERR_SUCCESS || (rc == MOSQ_ERR_ERRNO && errno == EINTR)) return;
        if (socketOpen_) Lost(ErrorText(rc));
    }
    // No connection: wait out the step, or up to the next try.
    auto until = end;
    if (started_ && !stopping_ && !socketOpen_) until = std::min(until, std::max(nextTry_, Clock::now()));
    std::this_thread::sleep_until(until);
}

bool MqttClient::TakeConnected() { return std::exchange(connectedEvent_, false); }

std::deque<MqttClient::Message> MqttClient::TakeMessages() { return std::exchange(messages_, {}); }

bool MqttClient::Publish(const QString& topic, const QByteArray& payload, bool retain, int qos) {
    if (!connected_) return false;
    int mid = 0;
    const int rc = mosquitto_publish(mosq_, &mid, topic.toUtf8().constData(),
                                     static_cast<int>(payload.size()), payload.constData(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) return false;
    if (qos > 0) unacknowledged_.insert(mid);
    return true;
}

bool MqttClient::Subscribe(const QString& filter) {
    if (!connected_) return false;
    return mosquitto_subscribe(mosq_, nullptr, filter.toUtf8().constData(), 1) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::Flush(int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (connected_ && !unacknowledged_.empty() && Clock::now() < end) Step(50);
    return connected_ && unacknowledged_.empty();
}

void MqttClient::Disconnect() {
    stopping_ = true;
    if (socketOpen_) mosquitto_disconnect(mosq_);
    socketOpen_ = false;
    connected_ = false;
}

void MqttClient::OnConnect(mosquitto*, void* self, int rc) {
    auto* client = static_cast<MqttClient*>(self);
    if (rc != 0) {
        // The broker refused: a wrong name or password, a client id not taken, ... The socket
        // closes; the loop sees it and the next try waits its turn.
        client->log_(QStringLiteral("broker %1: refused the connection (%2)")
                         .arg(client->Where(), QString::fromUtf8(mosquitto_connack_string(rc))));
        return;
    }
    client->connected_ = true;
    client->connectedEvent_ = true;
    client->libraryErrors_.clear();
    client->backoffMs_ = kFirstBackoffMs;
    client->log_(QStringLiteral("broker %1: connected").arg(client->Where()));
}

void MqttClient::OnDisconnect(mosquitto*, void* self, int rc) {
    auto* client = static_cast<MqttClient*>(self);
    if (client->stopping_ || !client->socketOpen_) return;
    client->Lost(rc == 0 ? QStringLiteral("closed") : ErrorText(rc));
}

// A failed TLS connection comes back as "A TLS error occurred." only; which check failed (the
// certificate's CA, its name) the library says in its log.
void MqttClient::OnLog(mosquitto*, void* self, int level, const char* text) {
    if (level != MOSQ_LOG_ERR || !text) return;
    auto* client = static_cast<MqttClient*>(self);
    // Bounded: a library that keeps complaining between tries must not grow it.
    if (client->libraryErrors_.size() < 4) client->libraryErrors_ << QString::fromUtf8(text);
}

void MqttClient::OnPublish(mosquitto*, void* self, int mid) {
    static_cast<MqttClient*>(self)->unacknowledged_.erase(mid);
}

void MqttClient::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* client = static_cast<MqttClient*>(self);
    client->messages_.push_back({QString::fromUtf8(message->topic),
                                 QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
                                 message->retain});
}
