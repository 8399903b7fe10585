#include "platform/host/atspi/atspi_bridge.h"

#include <dbus/dbus.h>

#include <utility>

#include "platform/graphics/utf8.h"
#include "platform/host/atspi/accessibility_bus.h"
#include "platform/host/atspi/atspi_requests.h"
#include "platform/host/atspi/dbus_writer.h"

namespace mp {

namespace {

constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr int kEmbedTimeoutMs = 5000;

DBusHandlerResult OnMessage(DBusConnection* /*connection*/, DBusMessage* message, void* self) {
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
  static_cast<AtspiBridge*>(self)->Answer(message);
  return DBUS_HANDLER_RESULT_HANDLED;
}

std::string Utf8Of(const std::u32string& text) {
  std::string out;
  for (const char32_t ch : text) out += EncodeUtf8(ch);
  return out;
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

AtspiBridge::AtspiBridge(DBusConnection* connection, AccessibleNode& application,
                         ClientOrigin origin)
    : m_connection(connection), m_root(&application), m_origin(std::move(origin)) {
  const char* unique = dbus_bus_get_unique_name(connection);
  m_busName = unique != nullptr ? unique : "";
  dbus_connection_get_unix_fd(connection, &m_fd);
  static const DBusObjectPathVTable kTable = {nullptr, &OnMessage, nullptr,
                                              nullptr, nullptr,    nullptr};
  dbus_connection_register_fallback(connection, kObjectPrefix, &kTable, this);
  dbus_connection_register_object_path(connection, "/org/a11y/atspi/cache", &kTable, this);
}

AtspiBridge::~AtspiBridge() {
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
  DBusMessageIter args;
  DBusMessageIter ref;
  if (dbus_message_iter_init(reply, &args) &&
      dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRUCT) {
    dbus_message_iter_recurse(&args, &ref);
    dbus::Reader reader(ref);
    m_desktopBus = reader.String();
    const char* path = nullptr;
    if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_STRING) {
      dbus_message_iter_next(&ref);
      if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_OBJECT_PATH) {
        dbus_message_iter_get_basic(&ref, &path);
      }
    }
    m_desktopPath = path != nullptr ? path : "";
  }
  dbus_message_unref(reply);
  return true;
}

bool AtspiBridge::Serve() {
  m_served = false;
  dbus_connection_read_write(m_connection, 0);
  while (dbus_connection_dispatch(m_connection) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  dbus_connection_flush(m_connection);
  return m_served;
}

void AtspiBridge::Answer(DBusMessage* call) {
  m_served = true;
  AtspiRequests(*this).Answer(call);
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

void AtspiBridge::Emit(AccessibleNode& node, const char* member, const std::string& detail,
                       int detail1, int detail2) {
  EmitText(node, member, detail, detail1, detail2, {});
}

void AtspiBridge::EmitText(AccessibleNode& node, const char* member, const std::string& detail,
                           int detail1, int detail2, const std::string& text) {
  const std::string path = PathOf(&node);
  const bool window =
      std::string_view(member) == "Activate" || std::string_view(member) == "Deactivate";
  DBusMessage* signal = dbus_message_new_signal(
      path.c_str(), window ? "org.a11y.atspi.Event.Window" : "org.a11y.atspi.Event.Object", member);
  if (signal == nullptr) return;
  DBusMessageIter it;
  dbus_message_iter_init_append(signal, &it);
  dbus::AppendString(it, detail);
  dbus::AppendInt(it, detail1);
  dbus::AppendInt(it, detail2);
  {
    const bool hasText = std::string_view(member) == "TextChanged";
    dbus::Container variant(it, DBUS_TYPE_VARIANT, hasText ? "s" : "i");
    if (hasText) {
      dbus::AppendString(variant.It(), text);
    } else {
      dbus::AppendInt(variant.It(), 0);
    }
  }
  { dbus::Container properties(it, DBUS_TYPE_ARRAY, "{sv}"); }
  dbus_connection_send(m_connection, signal, nullptr);
  dbus_message_unref(signal);
}

void AtspiBridge::EmitValue(AccessibleNode& node, double value) {
  const std::string path = PathOf(&node);
  DBusMessage* signal =
      dbus_message_new_signal(path.c_str(), "org.a11y.atspi.Event.Object", "PropertyChange");
  if (signal == nullptr) return;
  DBusMessageIter it;
  dbus_message_iter_init_append(signal, &it);
  dbus::AppendString(it, "accessible-value");
  dbus::AppendInt(it, 0);
  dbus::AppendInt(it, 0);
  {
    dbus::Container variant(it, DBUS_TYPE_VARIANT, "d");
    dbus::AppendDouble(variant.It(), value);
  }
  { dbus::Container properties(it, DBUS_TYPE_ARRAY, "{sv}"); }
  dbus_connection_send(m_connection, signal, nullptr);
  dbus_message_unref(signal);
}

void AtspiBridge::Announce(const AccessibleEvent& event) {
  if (m_root == nullptr || event.node == nullptr) return;
  AccessibleNode& node = *event.node;
  using Type = AccessibleEvent::Type;
  switch (event.type) {
    case Type::FocusGained:
    case Type::FocusLost:
      Emit(node, "StateChanged", "focused", event.type == Type::FocusGained ? 1 : 0, 0);
      break;
    case Type::ValueChanged:
      if (const std::optional<AccessibleValue> value = node.Value())
        EmitValue(node, value->current);
      break;
    case Type::TextInserted:
    case Type::TextDeleted:
      EmitText(node, "TextChanged", event.type == Type::TextInserted ? "insert" : "delete",
               event.offset, event.length, Utf8Of(event.text));
      break;
    case Type::CaretMoved: Emit(node, "TextCaretMoved", "", event.offset, 0); break;
    case Type::WindowActivated:
    case Type::WindowDeactivated: {
      const bool active = event.type == Type::WindowActivated;
      Emit(node, active ? "Activate" : "Deactivate", "", 0, 0);
      Emit(node, "StateChanged", "active", active ? 1 : 0, 0);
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
  dbus_connection_flush(m_connection);
}

void AtspiBridge::Detach() {
  m_root = nullptr;
  m_paths.clear();
  m_nodes.clear();
}

}  // namespace mp
