// One connection to an MQTT broker through libmosquitto (Debian's libmosquitto1: the broker's
// own client library, small, C, with TLS and reconnection built in). The library runs the
// connection on a thread of its own and reconnects with a growing delay; what it hears is
// handed to the event loop's thread, where every handler runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "agent/BrokerSettings.h"

struct mosquitto;
struct mosquitto_message;

namespace agent {

class MqttLink final {
 public:
  struct Will {
    std::string topic;
    std::string payload;  // retained, QoS 1
  };
  struct Handlers {
    std::function<void()> connected;
    // The connection was lost or refused; why, in a few words.
    std::function<void(const std::string& why)> disconnected;
    std::function<void(const std::string& topic, const std::string& payload, bool retained)>
        message;
    std::function<void(int mid)> published;  // the broker has a QoS 1 message
    std::function<void(int mid)> subscribed;
  };

  MqttLink(const std::string& clientId, std::optional<Will> will, Handlers handlers);
  ~MqttLink();
  MqttLink(const MqttLink&) = delete;
  MqttLink& operator=(const MqttLink&) = delete;

  // Starts connecting (and reconnecting, with a delay from 1 s doubling to 30 s). False with
  // error for what cannot work at all (a CA file that cannot be read, no thread).
  bool Start(const BrokerSettings& settings, std::string& error);
  bool Connected() const { return m_connected.load(); }
  // QoS 1. The message id, or 0 when the library refused it (nothing sent).
  int Publish(const std::string& topic, const std::string& payload, bool retained);
  int Subscribe(const std::string& pattern, int qos);
  void Unsubscribe(const std::string& pattern);
  // Waits (blocking) until the broker has the message, at most timeoutMs; false when it did not
  // say so in time. For the last message before a clean end, when the loop runs no more.
  bool WaitPublished(int mid, int timeoutMs);
  // A clean end: the broker keeps the last will unsent. Waits for the library's thread.
  void Stop();

 private:
  class Inbox;
  static void OnConnect(mosquitto*, void* self, int rc);
  static void OnDisconnect(mosquitto*, void* self, int rc);
  static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
  static void OnPublish(mosquitto*, void* self, int mid);
  static void OnSubscribe(mosquitto*, void* self, int mid, int count, const int* granted);

  mosquitto* m_mosq = nullptr;
  std::shared_ptr<Inbox> m_inbox;
  std::atomic<bool> m_connected{false};
  std::mutex m_waitMutex;
  std::condition_variable m_waitDone;
  std::set<int> m_acked;  // recent message ids the broker has, for WaitPublished
  bool m_started = false;
};

}  // namespace agent
