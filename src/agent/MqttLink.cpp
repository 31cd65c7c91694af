/*
 * Keeps one libmosquitto client and moves what its thread reports onto the event loop's thread.
 * Each static callback gets the link back from the userdata given to mosquitto_new and posts a
 * closure to the Inbox, which queues it under a mutex and bumps an eventfd; the loop watches that
 * descriptor, and Drain runs the closures, so handlers run there. Acknowledgements also go
 * straight into m_acked, so WaitPublished can block without the loop. Calls go in this order:
 * construction, Start, then Stop or destruction.
 */
#include "agent/MqttLink.h"

#include <mosquitto.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <mutex>

#include "platform/system/Services.h"

namespace agent {
namespace {

constexpr int kKeepAliveSeconds = 30;
constexpr unsigned kFirstDelaySeconds = 1;
constexpr unsigned kLongestDelaySeconds = 30;
// The system's certificates, for mqtts:// without --ca-file.
constexpr const char* kSystemCertificates = "/etc/ssl/certs";

// The static's initialiser calls mosquitto_lib_init once per process, however many links are made,
// and C++ makes that first call thread-safe.
void InitLibrary() {
  static const bool done = [] {
    mosquitto_lib_init();
    return true;
  }();
  (void)done;
}

}  // namespace

// What the library's thread hands over, and the descriptor that wakes the event loop. Shared
// with the loop's watch, which may outlive the link: then nobody handles what arrives.
class MqttLink::Inbox {
 public:
  using Item = std::function<void()>;

  Inbox() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~Inbox() {
    if (m_fd >= 0) close(m_fd);
  }
  int Fd() const { return m_fd; }

  // Several posts before one drain add up in the eventfd's counter; one Drain then runs them all.
  void Post(Item item) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_items.push_back(std::move(item));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_fd, &one, sizeof one);
  }

  // Reading the counter makes the descriptor unreadable again. The queue is swapped out under the
  // lock so closures run without holding it, and a Post arriving meanwhile lands in the emptied
  // queue and rearms the descriptor.
  void Drain() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(m_fd, &count, sizeof count);
    std::deque<Item> items;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      items.swap(m_items);
    }
    for (Item& item : items) {
      // After Shut, closures still queued are dropped unrun.
      if (!m_open) return;
      item();
    }
  }

  void Open(Handlers handlers) {
    m_handlers = std::move(handlers);
    m_open = true;
  }
  void Shut() { m_open = false; }
  const Handlers& handlers() const { return m_handlers; }

 private:
  int m_fd;
  std::mutex m_mutex;
  std::deque<Item> m_items;
  Handlers m_handlers;
  bool m_open = false;
};

// The watch's lambda holds its own shared_ptr, so the Inbox lives as long as the watch; with no
// loop, nothing ever drains it.
MqttLink::MqttLink(const std::string& clientId, std::optional<Will> will, Handlers handlers)
    : m_inbox(std::make_shared<Inbox>()) {
  InitLibrary();
  m_inbox->Open(std::move(handlers));
  if (EventLoop* loop = AfxServices().loop)
    loop->WatchReadable(m_inbox->Fd(), [inbox = m_inbox] { inbox->Drain(); });
  // this becomes the self the static callbacks cast back; true asks for a clean session. If this
  // fails, m_mosq stays null, Start reports it and the other calls do nothing.
  m_mosq = mosquitto_new(clientId.c_str(), true, this);
  if (m_mosq == nullptr) return;
  mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  if (will)
    mosquitto_will_set(m_mosq, will->topic.c_str(), static_cast<int>(will->payload.size()),
                       will->payload.data(), 1, true);
  mosquitto_connect_callback_set(m_mosq, &MqttLink::OnConnect);
  mosquitto_disconnect_callback_set(m_mosq, &MqttLink::OnDisconnect);
  mosquitto_message_callback_set(m_mosq, &MqttLink::OnMessage);
  mosquitto_publish_callback_set(m_mosq, &MqttLink::OnPublish);
  mosquitto_subscribe_callback_set(m_mosq, &MqttLink::OnSubscribe);
  mosquitto_reconnect_delay_set(m_mosq, kFirstDelaySeconds, kLongestDelaySeconds, true);
}

// Shut comes first, so nothing the library posts from here on, or that still waits in the queue,
// reaches a handler; the thread is stopped with force before the client is destroyed.
MqttLink::~MqttLink() {
  m_inbox->Shut();
  if (m_mosq == nullptr) return;
  if (m_started) {
    mosquitto_disconnect(m_mosq);
    mosquitto_loop_stop(m_mosq, true);
  }
  mosquitto_destroy(m_mosq);
}

// Credentials and TLS are set before mosquitto_connect_async because they apply to the connection
// it opens. A failed first connect is not fatal: its reason is posted and the thread keeps
// retrying.
bool MqttLink::Start(const BrokerSettings& settings, std::string& error) {
  if (m_mosq == nullptr) {
    error = "the MQTT client could not be made";
    return false;
  }
  if (!settings.user.empty())
    mosquitto_username_pw_set(m_mosq, settings.user.c_str(),
                              settings.hasPassword ? settings.password.c_str() : nullptr);
  if (settings.url.tls) {
    const char* caFile = settings.caFile.empty() ? nullptr : settings.caFile.c_str();
    const char* caPath = caFile == nullptr ? kSystemCertificates : nullptr;
    const int rc = mosquitto_tls_set(m_mosq, caFile, caPath, nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
      error = std::string("TLS cannot be set up (") + mosquitto_strerror(rc) +
              (caFile != nullptr ? std::string("; CA file ") + caFile : std::string()) + ")";
      return false;
    }
  }
  // A broker that cannot be reached yet is tried again by the library's thread.
  const int rc = mosquitto_connect_async(m_mosq, settings.url.host.c_str(), settings.url.port,
                                         kKeepAliveSeconds);
  if (rc != MOSQ_ERR_SUCCESS) {
    const std::string why = rc == MOSQ_ERR_ERRNO ? "cannot connect" : mosquitto_strerror(rc);
    // Posted rather than called, so the handler runs from Drain on the loop's thread and not
    // inside Start.
    m_inbox->Post([inbox = m_inbox.get(), why] {
      if (inbox->handlers().disconnected) inbox->handlers().disconnected(why);
    });
  }
  if (mosquitto_loop_start(m_mosq) != MOSQ_ERR_SUCCESS) {
    error = "the MQTT client's thread could not start";
    return false;
  }
  m_started = true;
  return true;
}

int MqttLink::Publish(const std::string& topic, const std::string& payload, bool retained) {
  if (m_mosq == nullptr) return 0;
  int mid = 0;
  const int rc = mosquitto_publish(m_mosq, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                   payload.data(), 1, retained);
  return rc == MOSQ_ERR_SUCCESS ? mid : 0;
}

int MqttLink::Subscribe(const std::string& pattern, int qos) {
  if (m_mosq == nullptr) return 0;
  int mid = 0;
  return mosquitto_subscribe(m_mosq, &mid, pattern.c_str(), qos) == MOSQ_ERR_SUCCESS ? mid : 0;
}

void MqttLink::Unsubscribe(const std::string& pattern) {
  if (m_mosq != nullptr) mosquitto_unsubscribe(m_mosq, nullptr, pattern.c_str());
}

// The predicate looks at m_acked first, so an acknowledgement that arrived before the call returns
// true at once; OnPublish inserts and notifies under this mutex.
bool MqttLink::WaitPublished(int mid, int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_waitMutex);
  return m_waitDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this, mid] { return m_acked.count(mid) != 0; });
}

// Clearing m_started keeps the destructor from disconnecting again. Connected() turns false at
// once, and loop_stop without force waits for the thread to end.
void MqttLink::Stop() {
  if (m_mosq == nullptr || !m_started) return;
  m_started = false;
  m_connected.store(false);
  mosquitto_disconnect(m_mosq);
  mosquitto_loop_stop(m_mosq, false);
}

// Runs on the library's thread. m_connected is set here, before the loop drains; a nonzero rc is
// the broker's refusal, put into words by mosquitto_connack_string.
void MqttLink::OnConnect(mosquitto*, void* self, int rc) {
  auto* link = static_cast<MqttLink*>(self);
  if (rc == 0) link->m_connected.store(true);
  Inbox* inbox = link->m_inbox.get();
  link->m_inbox->Post([inbox, rc] {
    if (rc == 0) {
      if (inbox->handlers().connected) inbox->handlers().connected();
    } else if (inbox->handlers().disconnected) {
      inbox->handlers().disconnected(std::string("the broker refused the connection: ") +
                                     mosquitto_connack_string(rc));
    }
  });
}

void MqttLink::OnDisconnect(mosquitto*, void* self, int rc) {
  auto* link = static_cast<MqttLink*>(self);
  link->m_connected.store(false);
  // rc 0 also follows the destructor's disconnect; in both cases no handler is posted.
  if (rc == 0) return;  // our own Stop
  Inbox* inbox = link->m_inbox.get();
  link->m_inbox->Post([inbox] {
    if (inbox->handlers().disconnected) inbox->handlers().disconnected("the connection was lost");
  });
}

void MqttLink::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
  auto* link = static_cast<MqttLink*>(self);
  // Copied because the library's message is only valid during this callback; a null topic becomes
  // empty.
  std::string topic = message->topic != nullptr ? message->topic : "";
  std::string payload(static_cast<const char*>(message->payload),
                      static_cast<std::size_t>(message->payloadlen));
  const bool retained = message->retain;
  Inbox* inbox = link->m_inbox.get();
  link->m_inbox->Post([inbox, topic = std::move(topic), payload = std::move(payload), retained] {
    if (inbox->handlers().message) inbox->handlers().message(topic, payload, retained);
  });
}

void MqttLink::OnPublish(mosquitto*, void* self, int mid) {
  auto* link = static_cast<MqttLink*>(self);
  {
    std::lock_guard<std::mutex> lock(link->m_waitMutex);
    // Ids are reused after 65535: only the latest few matter.
    if (link->m_acked.size() >= 4096) link->m_acked.clear();
    link->m_acked.insert(mid);
    link->m_waitDone.notify_all();
  }
  Inbox* inbox = link->m_inbox.get();
  link->m_inbox->Post([inbox, mid] {
    if (inbox->handlers().published) inbox->handlers().published(mid);
  });
}

void MqttLink::OnSubscribe(mosquitto*, void* self, int mid, int, const int*) {
  auto* link = static_cast<MqttLink*>(self);
  Inbox* inbox = link->m_inbox.get();
  link->m_inbox->Post([inbox, mid] {
    if (inbox->handlers().subscribed) inbox->handlers().subscribed(mid);
  });
}

}  // namespace agent
