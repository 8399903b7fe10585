#include "platform/host/atspi/atspi_bridge.h"

#include <dbus/dbus.h>

#include <utility>

#include "platform/host/atspi/accessibility_bus.h"
#include "platform/host/atspi/atspi_requests.h"
#include "platform/host/atspi/dbus_writer.h"

namespace mp {

namespace {

constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kObjectEvent = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvent = "org.a11y.atspi.Event.Window";
// The registry may be started for our call: a slow machine takes its time.
constexpr int kEmbedTimeoutMs = 5000;

DBusHandlerResult OnMessage(DBusConnection* /*connection*/, DBusMessage* message, void* self) {
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
  static_cast<AtspiBridge*>(self)->Answer(message);
  return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace

std::unique_ptr<AtspiBridge> AtspiBridge::Start(AccessibleNode& application, ClientOrigin origin) {
  const std::optional<std::string> address = AccessibilityBusAddress();
  if (!address) return nullptr;
  DBusConnection* connection = dbus_connection_open_private(address->c_str(), nullptr);
  if (connection == nullptr) return nullptr;
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  if (!dbus_bus_register(connection, nullptr)) {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return nullptr;
  }
  std::unique_ptr<AtspiBridge> bridge(new AtspiBridge(connection, application, std::move(origin)));
  if (!bridge->Embed()) return nullptr;
  return bridge;
}

std::unique_ptr<AtspiBridge> AtspiBridge::Unconnected(AccessibleNode& application,
                                                      ClientOrigin origin) {
  return std::unique_ptr<AtspiBridge>(new AtspiBridge(nullptr, application, std::move(origin)));
}

AtspiBridge::AtspiBridge(DBusConnection* connection, AccessibleNode& application,
                         ClientOrigin origin)
    : m_connection(connection), m_root(&application), m_origin(std::move(origin)) {
  if (connection == nullptr) return;
  const char* unique = dbus_bus_get_unique_name(connection);
  m_busName = unique != nullptr ? unique : "";
  dbus_connection_get_unix_fd(connection, &m_fd);
  static const DBusObjectPathVTable kTable = {nullptr, &OnMessage, nullptr,
                                              nullptr, nullptr,    nullptr};
  dbus_connection_register_fallback(connection, kObjectPrefix, &kTable, this);
  dbus_connection_register_object_path(connection, "/org/a11y/atspi/cache", &kTable, this);
}

AtspiBridge::~AtspiBridge() {
  if (m_connection == nullptr) return;
  dbus_connection_close(m_connection);
  dbus_connection_unref(m_connection);
}

bool AtspiBridge::Embed() {
  DBusMessage* call =
      dbus_message_new_method_call(kRegistry, kRootPath, "org.a11y.atspi.Socket", "Embed");
  if (call == nullptr) return false;
  DBusMessageIter it;
  dbus_message_iter_init_append(call, &it);
  dbus::AppendReference(it, m_busName, kRootPath);
  DBusMessage* reply =
      dbus_connection_send_with_reply_and_block(m_connection, call, kEmbedTimeoutMs, nullptr);
  dbus_message_unref(call);
  if (reply == nullptr) return false;
  // The reply names the desktop, which becomes the application's parent.
  DBusMessageIter args;
  DBusMessageIter ref;
  if (dbus_message_iter_init(reply, &args) &&
      dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRUCT) {
    dbus_message_iter_recurse(&args, &ref);
    const char* bus = nullptr;
    const char* path = nullptr;
    if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_STRING) {
      dbus_message_iter_get_basic(&ref, &bus);
      dbus_message_iter_next(&ref);
      if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_OBJECT_PATH) {
        dbus_message_iter_get_basic(&ref, &path);
      }
    }
    if (bus != nullptr && path != nullptr) {
      m_desktopBus = bus;
      m_desktopPath = path;
    }
  }
  dbus_message_unref(reply);
  return true;
}

bool AtspiBridge::Serve() {
  m_served = false;
  if (m_fd < 0) return false;
  dbus_connection_read_write(m_connection, 0);
  if (!dbus_connection_get_is_connected(m_connection)) {
    // The accessibility bus went away: nothing more to wait on or to tell.
    m_fd = -1;
    Detach();
    return false;
  }
  while (dbus_connection_dispatch(m_connection) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  dbus_connection_flush(m_connection);
  return m_served;
}

void AtspiBridge::Answer(DBusMessage* call) {
  m_served = true;
  AtspiRequests(*this).Answer(call);
}

DBusMessage* AtspiBridge::Reply(DBusMessage* call) {
  return AtspiRequests(*this).Reply(call);
}

std::string AtspiBridge::PathOf(const AccessibleNode* node) {
  if (node == nullptr) return "/org/a11y/atspi/null";
  if (node == m_root) return kRootPath;
  auto [it, added] = m_paths.try_emplace(node);
  if (added) {
    it->second = std::string(kObjectPrefix) + "/" + std::to_string(m_nextId++);
    m_nodes[it->second] = const_cast<AccessibleNode*>(node);  // NOLINT: served as it is
  }
  return it->second;
}

AccessibleNode* AtspiBridge::NodeAt(const std::string& path) const {
  if (path == kRootPath) return m_root;
  const auto it = m_nodes.find(path);
  return it != m_nodes.end() ? it->second : nullptr;
}

void AtspiBridge::Emit(AccessibleNode& node, const char* iface, const char* member,
                       const std::string& detail, int detail1, int detail2, const EventData& data) {
  const std::string path = PathOf(&node);
  DBusMessage* signal = dbus_message_new_signal(path.c_str(), iface, member);
  if (signal == nullptr) return;
  DBusMessageIter it;
  dbus_message_iter_init_append(signal, &it);
  dbus::AppendString(it, detail);
  dbus::AppendInt(it, detail1);
  dbus::AppendInt(it, detail2);
  {
    using Kind = EventData::Kind;
    const char* type = data.kind == Kind::Text ? "s" : data.kind == Kind::Value ? "d" : "i";
    dbus::Container any(it, DBUS_TYPE_VARIANT, type);
    switch (data.kind) {
      case Kind::Text: dbus::AppendText(any.It(), data.text); break;
      case Kind::Value: dbus::AppendDouble(any.It(), data.value); break;
      case Kind::None: dbus::AppendInt(any.It(), 0); break;
    }
  }
  { dbus::Container properties(it, DBUS_TYPE_ARRAY, "{sv}"); }
  if (m_connection != nullptr) dbus_connection_send(m_connection, signal, nullptr);
  dbus_message_unref(signal);
}

void AtspiBridge::Announce(const AccessibleEvent& event) {
  if (m_root == nullptr || event.node == nullptr) return;
  AccessibleNode& node = *event.node;
  using Type = AccessibleEvent::Type;
  switch (event.type) {
    case Type::FocusGained:
    case Type::FocusLost:
      Emit(node, kObjectEvent, "StateChanged", "focused", event.type == Type::FocusGained ? 1 : 0,
           0);
      break;
    case Type::ValueChanged:
      if (const std::optional<AccessibleValue> value = node.Value()) {
        Emit(node, kObjectEvent, "PropertyChange", "accessible-value", 0, 0,
             {.kind = EventData::Kind::Value, .text = {}, .value = value->current});
      }
      break;
    case Type::TextInserted:
    case Type::TextDeleted:
      Emit(node, kObjectEvent, "TextChanged",
           event.type == Type::TextInserted ? "insert" : "delete", event.offset, event.length,
           {.kind = EventData::Kind::Text, .text = event.text, .value = 0});
      break;
    case Type::CaretMoved: Emit(node, kObjectEvent, "TextCaretMoved", "", event.offset, 0); break;
    case Type::SelectionChanged: Emit(node, kObjectEvent, "TextSelectionChanged", "", 0, 0); break;
    case Type::WindowActivated:
    case Type::WindowDeactivated: {
      const bool active = event.type == Type::WindowActivated;
      Emit(node, kWindowEvent, active ? "Activate" : "Deactivate", "", 0, 0);
      Emit(node, kObjectEvent, "StateChanged", "active", active ? 1 : 0, 0);
      break;
    }
    case Type::Removed: {
      const auto it = m_paths.find(&node);
      if (it != m_paths.end()) {
        m_nodes.erase(it->second);
        m_paths.erase(it);
      }
      return;
    }
  }
  if (m_connection != nullptr) dbus_connection_flush(m_connection);
}

void AtspiBridge::Detach() {
  m_root = nullptr;
  m_paths.clear();
  m_nodes.clear();
}

}  // namespace mp
