// The accessible tree on the desktop's accessibility bus (AT-SPI 2), spoken
// over D-Bus on the program's one thread: each node is an object of the
// bus, its requests are served when the host's wait finds the connection
// readable, and the platform's announcements become the bus's events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/host/accessibility.h"

struct DBusConnection;
struct DBusMessage;

namespace mp {

// A key press or release as the window system reported it, before the
// program acts on it: what assistive technology listening to the keyboard is
// told.
struct KeyStroke {
  bool press = true;
  std::uint32_t keysym = 0;     // the X keysym
  std::uint32_t keycode = 0;    // the hardware code (X keycode)
  std::uint32_t modifiers = 0;  // the X modifier mask held
  std::string text;             // UTF-8, what the key types; empty for none
  std::uint32_t timeMs = 0;     // the window system's time of the key
};

class AtspiBridge final : public AccessibilityBridge {
 public:
  // Where the window's client area lies on the screen, asked when needed.
  using ClientOrigin = std::function<TPoint()>;

  // Connects to the accessibility bus and registers the application there;
  // nullptr where the desktop has accessibility off or the bus cannot be
  // reached.
  static std::unique_ptr<AtspiBridge> Start(AccessibleNode& application, ClientOrigin origin);
  // A bridge that reaches no bus, for tests: its events are made and sent
  // nowhere, and Reply answers its requests.
  static std::unique_ptr<AtspiBridge> Unconnected(AccessibleNode& application, ClientOrigin origin);
  ~AtspiBridge() override;
  AtspiBridge(const AtspiBridge&) = delete;
  AtspiBridge& operator=(const AtspiBridge&) = delete;

  // The connection to wait on, for reading; -1 once the bus is gone.
  [[nodiscard]] int Fd() const { return m_fd; }
  // Whether the connection has output waiting for the socket to take it:
  // then the host waits for the socket to be writable too.
  [[nodiscard]] bool WantsWrite() const { return false; }
  // Serves every request that arrived, without waiting; whether there was one.
  bool Serve();

  // Hands a key to assistive technology listening to the keyboard, before
  // the program sees it; true when a listener consumed it, and the program
  // then does nothing with it.
  bool KeyConsumed(const KeyStroke& /*key*/) { return false; }

  // A method call to one of our objects.
  void Answer(DBusMessage* call);
  // The reply to a method call, not sent: the caller owns it (nullptr only
  // when out of memory).
  DBusMessage* Reply(DBusMessage* call);

  // AccessibilityBridge
  void Announce(const AccessibleEvent& event) override;
  void Detach() override;

 private:
  friend class AtspiRequests;
  AtspiBridge(DBusConnection* connection, AccessibleNode& application, ClientOrigin origin);
  bool Embed();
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
  AccessibleNode* m_root;
  ClientOrigin m_origin;
  int m_fd = -1;
  std::string m_busName;  // ours on the bus
  std::string m_desktopBus;
  std::string m_desktopPath;
  std::int32_t m_appId = 0;
  bool m_served = false;
  std::unordered_map<const AccessibleNode*, std::string> m_paths;
  std::unordered_map<std::string, AccessibleNode*> m_nodes;
  unsigned m_nextId = 1;
};

}  // namespace mp
