// The accessible tree on the desktop's accessibility bus (AT-SPI 2), spoken
// over D-Bus on the program's one thread: each node is an object of the
// bus, its requests are served when the host's wait finds the connection
// readable, and the platform's announcements become the bus's events.
//
// The bridge never holds the loop up, whatever the bus does:
// - joining the bus (its greeting, then the registry's Embed) goes on in
//   the background, served as the replies come: a bus that accepts the
//   connection and never answers costs nothing but an idle connection;
// - what goes out is written as the socket takes it; the rest waits in
//   libdbus's queue while the host waits for the socket to be writable;
// - past kRoutineBound bytes queued the frequent events (values, texts, the
//   caret) are dropped, past kEssentialBound the focus and window events
//   too; replies to requests always go (each answers a request the bus
//   delivered, so the bus is moving);
// - a queue over kRoutineBound for kStuckAfter, or the bus gone, ends the
//   bridge: the connection is closed and the program goes on without it;
// - a key is handed to the registry with a wait of at most kKeyWaitMs
//   (requests are served meanwhile: a screen reader asks about the window
//   before it answers), and only while the bus has been heard from since
//   the last key it let wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/host/accessibility.h"
#include "platform/host/atspi/keystroke_listeners.h"

struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;

namespace mp {

class ConnectionWatches;

class AtspiBridge final : public AccessibilityBridge {
 public:
  // Where the window's client area lies on the screen, asked when needed.
  using ClientOrigin = std::function<TPoint()>;

  // Connects to the accessibility bus and starts registering the
  // application there; nullptr where the desktop has accessibility off or
  // the bus cannot be reached.
  static std::unique_ptr<AtspiBridge> Start(AccessibleNode& application, ClientOrigin origin);
  // A bridge that reaches no bus, for tests: it announces nothing, and
  // Reply answers its requests.
  static std::unique_ptr<AtspiBridge> Unconnected(AccessibleNode& application, ClientOrigin origin);

  static constexpr long kRoutineBound = 64L * 1024;
  static constexpr long kEssentialBound = 256L * 1024;
  static constexpr std::chrono::seconds kStuckAfter{5};
  // A screen reader answers a key in milliseconds; a wait this long is
  // felt once, and then no key waits until the bus speaks again.
  static constexpr int kKeyWaitMs = 500;
  ~AtspiBridge() override;
  AtspiBridge(const AtspiBridge&) = delete;
  AtspiBridge& operator=(const AtspiBridge&) = delete;

  // The connection to wait on, for reading; -1 once the bus is gone.
  [[nodiscard]] int Fd() const { return m_fd; }
  // Whether the connection has output waiting for the socket to take it:
  // then the host waits for the socket to be writable too.
  [[nodiscard]] bool WantsWrite() const;
  // Reads and writes what the socket is ready for and serves every request
  // that arrived, without waiting; whether there was a request. The host
  // calls it whenever its wait finds the socket ready, and before each wait
  // (what came during KeyConsumed's wait is read and kept in the bridge).
  bool Serve();

  // Hands a key to assistive technology listening to the keyboard, before
  // the program sees it; true when a listener consumed it, and the program
  // then does nothing with it. Asks the registry only when one of its
  // listeners wants that key with those modifiers.
  bool KeyConsumed(const KeyStroke& key);

  // A method call to one of our objects.
  void Answer(DBusMessage* call);
  // The reply to a method call, not sent: the caller owns it (nullptr only
  // when out of memory).
  DBusMessage* Reply(DBusMessage* call);
  // Any message that came: the registry's news of its keystroke listeners
  // is taken here (true then); every message says the bus is moving.
  bool Hear(DBusMessage* message);

  // AccessibilityBridge
  void Announce(const AccessibleEvent& event) override;
  void Detach() override;

 private:
  friend class AtspiRequests;
  AtspiBridge(DBusConnection* connection, AccessibleNode& application, ClientOrigin origin);
  // Says hello to the bus; false when the connection cannot send.
  bool Greet();
  // The replies of the calls made in the background, once they are here.
  void TakeReplies();
  void Greeted(DBusMessage* reply);
  void Embedded(DBusMessage* reply);
  // Sends `call` (taking it) and waits for its reply at most kKeyWaitMs,
  // serving requests meanwhile; nullptr when none came in time.
  DBusMessage* WaitForRegistry(DBusMessage* call);
  // Whether an event may be queued now (see the bounds above); gives the
  // bridge up when the bus has not taken its queue for too long.
  bool Room(bool essential);
  // Closes the connection for good; the program goes on without the bus.
  void GiveUp();
  // What an event carries besides its two numbers: nothing, a text or a value.
  struct EventData {
    enum class Kind { None, Text, Value };
    Kind kind = Kind::None;
    std::u32string text;
    double value = 0;
  };
  void Emit(AccessibleNode& node, const char* iface, const char* member, const std::string& detail,
            int detail1, int detail2, const EventData& data);
  void Emit(AccessibleNode& node, const char* iface, const char* member, const std::string& detail,
            int detail1, int detail2) {
    Emit(node, iface, member, detail, detail1, detail2, EventData());
  }

  [[nodiscard]] std::string PathOf(const AccessibleNode* node);
  [[nodiscard]] AccessibleNode* NodeAt(const std::string& path) const;

  DBusConnection* m_connection;
  std::unique_ptr<ConnectionWatches> m_watches;
  DBusPendingCall* m_hello = nullptr;
  DBusPendingCall* m_embed = nullptr;
  DBusPendingCall* m_listenersCall = nullptr;
  KeystrokeListeners m_listeners;
  // A key waited for the registry in vain: no key is asked about until
  // the bus is heard from again.
  bool m_registryLate = false;
  // Which shape of the key event the registry takes: (uinnisb) as the
  // registries of today do, or (uiuuisb) as later ones define it.
  bool m_wideKeyEvent = false;
  // Since when the queue has been over kRoutineBound.
  std::optional<std::chrono::steady_clock::time_point> m_fullSince;
  AccessibleNode* m_root;
  ClientOrigin m_origin;
  int m_fd = -1;
  std::string m_busName;  // ours on the bus
  std::string m_desktopBus;
  std::string m_desktopPath;
  std::int32_t m_appId = 0;
  bool m_served = false;
  bool m_servedWhileWaiting = false;
  std::unordered_map<const AccessibleNode*, std::string> m_paths;
  std::unordered_map<std::string, AccessibleNode*> m_nodes;
  unsigned m_nextId = 1;
};

}  // namespace mp
