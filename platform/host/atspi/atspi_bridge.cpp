/*
 * Connects an application's accessible nodes to AT-SPI over a private D-Bus connection, without
 * blocking on the bus while joining it. Start opens the connection and sends Hello; Serve then
 * handles the socket, dispatches messages and takes background replies, which lets Greeted store
 * the bus name and send the registry calls that depend on it. Incoming calls reach OnMessage and
 * are answered through AtspiRequests, which uses the node and path tables kept here, while
 * Announce turns node events into signals. GiveUp sets m_fd to -1, after which Serve, Announce and
 * KeyConsumed leave the connection alone.
 */
#include "platform/host/atspi/atspi_bridge.h"

#include <dbus/dbus.h>
#include <poll.h>

#include <utility>

#include "platform/host/atspi/accessibility_bus.h"
#include "platform/host/atspi/atspi_requests.h"
#include "platform/host/atspi/connection_watches.h"
#include "platform/host/atspi/dbus_writer.h"
#include "platform/host/atspi/keysym_names.h"

namespace mp {

namespace {

constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible";
// Lies under kObjectPrefix, so the one fallback handler registered for the prefix receives the
// root's calls too.
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* kController = "org.a11y.atspi.DeviceEventController";
constexpr const char* kListenerNews = "org.a11y.atspi.DeviceEventListener";
constexpr const char* kObjectEvent = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvent = "org.a11y.atspi.Event.Window";

// Handler for our object paths. A method call counts as handled even when its answer is an error,
// because Answer sends that error itself; passing the call on would make libdbus send an error
// reply of its own.
DBusHandlerResult OnMessage(DBusConnection* /*connection*/, DBusMessage* message, void* self) {
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
  static_cast<AtspiBridge*>(self)->Answer(message);
  return DBUS_HANDLER_RESULT_HANDLED;
}

// Connection filter, run before the object path handlers. Hear returns false for method calls, so
// they pass through here and go on to OnMessage; the signals it claims stop here.
DBusHandlerResult OnAnyMessage(DBusConnection* /*connection*/, DBusMessage* message, void* self) {
  return static_cast<AtspiBridge*>(self)->Hear(message) ? DBUS_HANDLER_RESULT_HANDLED
                                                        : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// A call made in the background: its reply is taken by TakeReplies.
DBusPendingCall* SendInBackground(DBusConnection* connection, DBusMessage* call) {
  // A message that could not be allocated is passed straight in by the callers and ends here as
  // "no call".
  if (call == nullptr) return nullptr;
  DBusPendingCall* pending = nullptr;
  // No timeout is set in libdbus, so a slow registry start does not turn into an error reply;
  // WaitForRegistry keeps its own deadline. The call can also succeed and leave pending null, when
  // the connection is already closed, so callers test the pointer.
  if (!dbus_connection_send_with_reply(connection, call, &pending, DBUS_TIMEOUT_INFINITE)) {
    pending = nullptr;
  }
  dbus_message_unref(call);
  return pending;
}

// The reply once it is here (the caller unrefs it); the call is then done.
DBusMessage* ReplyIfHere(DBusPendingCall*& pending) {
  if (pending == nullptr || !dbus_pending_call_get_completed(pending)) return nullptr;
  DBusMessage* reply = dbus_pending_call_steal_reply(pending);
  dbus_pending_call_unref(pending);
  pending = nullptr;
  return reply;
}

// Drops a call whose reply is no longer wanted. The pointer is nulled, so forgetting it again, as
// the destructor does after GiveUp, has no effect.
void Forget(DBusPendingCall*& pending) {
  if (pending == nullptr) return;
  dbus_pending_call_cancel(pending);
  dbus_pending_call_unref(pending);
  pending = nullptr;
}

// AT-SPI's DeviceEvent for a key: (type, keysym, keycode, modifiers, time,
// text or name, whether it types). Registries of today take the code and
// the modifiers as 16-bit numbers, later ones as 32-bit.
DBusMessage* KeyEventCall(const KeyStroke& key, bool wide) {
  // The whole event is one struct argument; its field types must match the shape the registry
  // expects, or the call comes back as an invalid-arguments error, which KeyConsumed uses to try
  // the other shape.
  DBusMessage* call =
      dbus_message_new_method_call(kRegistry, kControllerPath, kController, "NotifyListenersSync");
  if (call == nullptr) return nullptr;
  // The registry is not started for a key: without it nobody listens.
  dbus_message_set_auto_start(call, FALSE);
  DBusMessageIter it;
  dbus_message_iter_init_append(call, &it);
  dbus::Container event(it, DBUS_TYPE_STRUCT, nullptr);
  dbus::AppendUint(event.It(), key.press ? 0 : 1);
  dbus::AppendInt(event.It(), static_cast<std::int32_t>(key.keysym));
  if (wide) {
    dbus::AppendUint(event.It(), key.keycode);
    dbus::AppendUint(event.It(), key.modifiers);
  } else {
    const auto code = static_cast<std::int16_t>(key.keycode);
    const auto modifiers = static_cast<std::int16_t>(key.modifiers);
    dbus_message_iter_append_basic(&event.It(), DBUS_TYPE_INT16, &code);
    dbus_message_iter_append_basic(&event.It(), DBUS_TYPE_INT16, &modifiers);
  }
  dbus::AppendInt(event.It(), static_cast<std::int32_t>(key.timeMs));
  // A key that types carries its text and true; a key without text, such as an arrow, carries its
  // keysym's name and false.
  dbus::AppendString(event.It(), key.text.empty() ? KeysymName(key.keysym) : key.text);
  dbus::AppendBool(event.It(), !key.text.empty());
  return call;
}

bool IsSignal(DBusMessage* message, const char* iface, const char* member) {
  return dbus_message_is_signal(message, iface, member) != FALSE;
}

}  // namespace

std::unique_ptr<AtspiBridge> AtspiBridge::Start(AccessibleNode& application, ClientOrigin origin) {
  const std::optional<std::string> address = AccessibilityBusAddress();
  if (!address) return nullptr;
  // Connecting to a local socket does not wait for the other end; all the
  // rest of joining the bus goes on as its answers come.
  DBusConnection* connection = dbus_connection_open_private(address->c_str(), nullptr);
  if (connection == nullptr) return nullptr;
  // With this setting on, libdbus would end the whole process when the bus goes away; Serve and
  // WaitForRegistry look for the disconnect themselves.
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  std::unique_ptr<AtspiBridge> bridge(new AtspiBridge(connection, application, std::move(origin)));
  // On failure the bridge's destructor closes and releases the connection on the way out.
  if (!bridge->Greet()) return nullptr;
  return bridge;
}

std::unique_ptr<AtspiBridge> AtspiBridge::Unconnected(AccessibleNode& application,
                                                      ClientOrigin origin) {
  // No connection: the socket stays -1, so nothing is sent or waited for.
  return std::unique_ptr<AtspiBridge>(new AtspiBridge(nullptr, application, std::move(origin)));
}

AtspiBridge::AtspiBridge(DBusConnection* connection, AccessibleNode& application,
                         ClientOrigin origin)
    : m_connection(connection),
      m_watches(connection != nullptr ? std::make_unique<ConnectionWatches>(connection) : nullptr),
      m_root(&application),
      m_origin(std::move(origin)) {
  if (connection == nullptr) return;
  // Stays -1 if libdbus cannot give the descriptor, and the bridge then behaves as one without a
  // bus.
  dbus_connection_get_unix_fd(connection, &m_fd);
  static const DBusObjectPathVTable kTable = {nullptr, &OnMessage, nullptr,
                                              nullptr, nullptr,    nullptr};
  // The fallback covers every path below the prefix, so nodes need no registration of their own
  // when PathOf names them. The cache object lies outside the prefix and is registered by itself.
  // libdbus keeps the raw `this` given here, so the bridge must stay at one address.
  dbus_connection_register_fallback(connection, kObjectPrefix, &kTable, this);
  dbus_connection_register_object_path(connection, "/org/a11y/atspi/cache", &kTable, this);
  dbus_connection_add_filter(connection, &OnAnyMessage, this, nullptr);
}

AtspiBridge::~AtspiBridge() {
  if (m_connection == nullptr) return;
  Forget(m_hello);
  Forget(m_embed);
  Forget(m_listenersCall);
  // The filter must be gone before the close, since it would call into a bridge that is being
  // destroyed.
  dbus_connection_remove_filter(m_connection, &OnAnyMessage, this);
  m_watches.reset();
  // A private connection has to be closed before its last reference is dropped. After GiveUp it is
  // closed already, but the reference is still held and is released here.
  dbus_connection_close(m_connection);
  dbus_connection_unref(m_connection);
}

bool AtspiBridge::Greet() {
  m_hello =
      SendInBackground(m_connection, dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                                  DBUS_INTERFACE_DBUS, "Hello"));
  if (m_hello == nullptr) return false;
  m_watches->Handle();  // the greeting goes out as far as the socket takes it
  return true;
}

// Second step of joining. Hello was sent by hand to avoid libdbus's blocking registration, so the
// unique name has to be given to the connection here, before anything else is sent. An error
// reply, or one without a name, ends the bridge.
void AtspiBridge::Greeted(DBusMessage* reply) {
  const char* unique = nullptr;
  if (dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
      !dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &unique, DBUS_TYPE_INVALID) ||
      unique == nullptr || !dbus_bus_set_unique_name(m_connection, unique)) {
    GiveUp();
    return;
  }
  // Copied because `unique` points into the reply, which TakeReplies releases. A name in m_busName
  // is also what Announce and KeyConsumed take as "on the bus".
  m_busName = unique;
  // Without an error to fill in, neither waits for the bus's answer.
  dbus_bus_add_match(m_connection, "type='signal',interface='org.a11y.atspi.DeviceEventListener'",
                     nullptr);
  dbus_bus_add_match(m_connection,
                     "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',"
                     "arg2=''",
                     nullptr);
  DBusMessage* embed =
      dbus_message_new_method_call(kRegistry, kRootPath, "org.a11y.atspi.Socket", "Embed");
  if (embed != nullptr) {
    DBusMessageIter it;
    dbus_message_iter_init_append(embed, &it);
    dbus::AppendReference(it, m_busName, kRootPath);
  }
  // The registry may be started for this call: its answer comes when it runs.
  m_embed = SendInBackground(m_connection, embed);
  // Listeners registered before we joined are fetched once; the signals matched above keep the
  // list current. The match is asked for first, so a listener added in between is not missed.
  m_listenersCall = SendInBackground(
      m_connection, dbus_message_new_method_call(kRegistry, kControllerPath, kController,
                                                 "GetKeystrokeListeners"));
}

void AtspiBridge::Embedded(DBusMessage* reply) {
  // The reply names the desktop, which becomes the application's parent.
  DBusMessageIter args;
  DBusMessageIter ref;
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
      dbus_message_iter_init(reply, &args) &&
      dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRUCT) {
    dbus_message_iter_recurse(&args, &ref);
    const char* bus = nullptr;
    const char* path = nullptr;
    // The types are tested one at a time, because reading a basic value of the wrong type is not
    // allowed in libdbus. An unexpected reply leaves both desktop strings as they were.
    if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_STRING) {
      dbus_message_iter_get_basic(&ref, &bus);
      dbus_message_iter_next(&ref);
      if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_OBJECT_PATH) {
        dbus_message_iter_get_basic(&ref, &path);
      }
    }
    // The bus name and the path are set together; AtspiRequests::Reference tests the name alone
    // before it uses both.
    if (bus != nullptr && path != nullptr) {
      m_desktopBus = bus;
      m_desktopPath = path;
    }
  }
}

// Hello is looked at first, since Greeted creates the other two calls. If Greeted gives up
// instead, those pointers are null and the later steps do nothing.
void AtspiBridge::TakeReplies() {
  if (DBusMessage* reply = ReplyIfHere(m_hello)) {
    Greeted(reply);
    dbus_message_unref(reply);
  }
  if (DBusMessage* reply = ReplyIfHere(m_embed)) {
    Embedded(reply);
    dbus_message_unref(reply);
  }
  if (DBusMessage* reply = ReplyIfHere(m_listenersCall)) {
    m_listeners.Replace(reply);
    dbus_message_unref(reply);
  }
}

bool AtspiBridge::WantsWrite() const {
  return m_fd >= 0 && m_watches->WantsWrite();
}

bool AtspiBridge::Serve() {
  m_served = false;
  // What a key's wait served changed the window too.
  const bool servedBefore = std::exchange(m_servedWhileWaiting, false);
  if (m_fd < 0) return servedBefore;
  m_watches->Handle();
  if (!dbus_connection_get_is_connected(m_connection)) {
    // The accessibility bus went away: nothing more to wait on or to tell.
    GiveUp();
    return false;
  }
  while (dbus_connection_dispatch(m_connection) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  // Comes after dispatching, because that is what completes the pending calls.
  TakeReplies();
  // Requests answered may have filled the queue: a bus that takes nothing
  // for long is given up here too.
  if (m_fd >= 0 && dbus_connection_get_outgoing_size(m_connection) > kRoutineBound) Room(true);
  return m_served || servedBefore;
}

bool AtspiBridge::Hear(DBusMessage* message) {
  // Cleared before the message is sorted, so one that is not claimed below also lets keys wait
  // again.
  m_registryLate = false;
  if (IsSignal(message, kListenerNews, "KeystrokeListenerRegistered")) {
    m_listeners.Added(message);
    return true;
  }
  if (IsSignal(message, kListenerNews, "KeystrokeListenerDeregistered")) {
    m_listeners.Removed(message);
    return true;
  }
  if (IsSignal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
    const char* name = nullptr;
    const char* before = nullptr;
    const char* after = nullptr;
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                              DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
        after != nullptr && after[0] == '\0') {
      m_listeners.RemoveBus(name);
    }
    return true;
  }
  return false;
}

bool AtspiBridge::KeyConsumed(const KeyStroke& key) {
  if (m_fd < 0 || m_busName.empty() || m_registryLate || !m_listeners.Want(key)) return false;
  // A bus that does not take what is queued would not take the key either.
  if (dbus_connection_get_outgoing_size(m_connection) > kRoutineBound) return false;
  // At most two tries, one for each shape. If the narrow form is refused as invalid,
  // m_wideKeyEvent becomes true and the wide form is sent; when that is accepted the flag stays,
  // and later keys start with it. If both are refused, the flag has flipped twice and is back
  // where it began.
  for (int shape = 0; shape < 2; ++shape) {
    DBusMessage* reply = WaitForRegistry(KeyEventCall(key, m_wideKeyEvent));
    // No reply means the key goes to the program as usual, so a silent registry never swallows
    // input.
    if (reply == nullptr) return false;
    dbus_bool_t consumed = FALSE;
    const bool otherShape = dbus_message_is_error(reply, DBUS_ERROR_INVALID_ARGS) != FALSE;
    if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &consumed, DBUS_TYPE_INVALID)) {
      consumed = FALSE;
    }
    dbus_message_unref(reply);
    if (!otherShape) return consumed != FALSE;
    m_wideKeyEvent = !m_wideKeyEvent;
  }
  return false;
}

DBusMessage* AtspiBridge::WaitForRegistry(DBusMessage* call) {
  DBusPendingCall* pending = SendInBackground(m_connection, call);
  if (pending == nullptr) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKeyWaitMs);
  for (;;) {
    // The screen reader may ask about the window before it answers (what
    // is focused, its text): those requests are served meanwhile.
    m_watches->Handle();
    if (!dbus_connection_get_is_connected(m_connection)) {
      Forget(pending);
      GiveUp();
      return nullptr;
    }
    // May run Answer, and so call into the nodes, while the program is still inside KeyConsumed.
    while (dbus_connection_dispatch(m_connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // Kept for the next Serve, which resets m_served at its start and would otherwise lose the
    // fact that requests were served.
    m_servedWhileWaiting = m_servedWhileWaiting || m_served;
    // Looked at before the deadline, so a reply that came in on the last turn still counts.
    if (DBusMessage* reply = ReplyIfHere(pending)) return reply;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast drops fractions: with 0.4 ms left the count is 0 and the wait ends, so poll is
    // given at least 1 ms.
    if (left.count() <= 0) break;
    pollfd fd{m_fd, static_cast<short>(WantsWrite() ? POLLIN | POLLOUT : POLLIN), 0};
    static_cast<void>(poll(&fd, 1, static_cast<int>(left.count())));  // a signal: look again
  }
  Forget(pending);
  // No key waits again until the bus is heard from (Hear).
  m_registryLate = true;
  return nullptr;
}

// Example: with 100 KiB queued, a focus event passes and a caret event is dropped; with 300 KiB
// both are dropped. The clock starts at the first call that finds the queue over kRoutineBound and
// is reset once a call finds it back within the bound.
bool AtspiBridge::Room(bool essential) {
  const long queued = dbus_connection_get_outgoing_size(m_connection);
  if (queued <= kRoutineBound) {
    m_fullSince.reset();
    return true;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!m_fullSince) {
    m_fullSince = now;
  } else if (now - *m_fullSince > kStuckAfter) {
    GiveUp();
    return false;
  }
  return essential && queued <= kEssentialBound;
}

// m_fd is set first, which makes a second call return at once. The connection is closed but not
// released, because callers further up, such as Serve, still hold it; the destructor does the
// release.
void AtspiBridge::GiveUp() {
  if (m_fd < 0) return;
  m_fd = -1;
  Forget(m_hello);
  Forget(m_embed);
  Forget(m_listenersCall);
  dbus_connection_close(m_connection);
  Detach();
}

void AtspiBridge::Answer(DBusMessage* call) {
  m_served = true;
  AtspiRequests(*this).Answer(call);
}

DBusMessage* AtspiBridge::Reply(DBusMessage* call) {
  return AtspiRequests(*this).Reply(call);
}

// Gives a node its path on first use and the same path from then on: the first one named gets
// ".../accessible/1", the next ".../accessible/2". Numbers are not reused, even after a removal,
// so an old path kept by a client cannot come to mean another node.
std::string AtspiBridge::PathOf(const AccessibleNode* node) {
  // Must come before the root test: after Detach m_root is null too, and a null node would be
  // taken for the root.
  if (node == nullptr) return "/org/a11y/atspi/null";
  if (node == m_root) return kRootPath;
  auto [it, added] = m_paths.try_emplace(node);
  if (added) {
    it->second = std::string(kObjectPrefix) + "/" + std::to_string(m_nextId++);
    m_nodes[it->second] = const_cast<AccessibleNode*>(node);  // NOLINT: served as it is
  }
  return it->second;
}

// The reverse of PathOf: besides the root, it finds the nodes PathOf has already named. After
// Detach it returns null for the root as well, and such requests are answered with an error.
AccessibleNode* AtspiBridge::NodeAt(const std::string& path) const {
  if (path == kRootPath) return m_root;
  const auto it = m_nodes.find(path);
  return it != m_nodes.end() ? it->second : nullptr;
}

// Builds an event's arguments in AT-SPI's order: detail, two numbers, a variant, and a dictionary
// of properties that is left empty. Callers have already checked m_fd and Room.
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
    // This type and the switch below must agree, since the variant's declared type has to match
    // what is put in it. With no data it still holds an integer 0, as a variant cannot be empty.
    const char* type = data.kind == Kind::Text ? "s" : data.kind == Kind::Value ? "d" : "i";
    dbus::Container any(it, DBUS_TYPE_VARIANT, type);
    switch (data.kind) {
      case Kind::Text: dbus::AppendText(any.It(), data.text); break;
      case Kind::Value: dbus::AppendDouble(any.It(), data.value); break;
      case Kind::None: dbus::AppendInt(any.It(), 0); break;
    }
  }
  { dbus::Container properties(it, DBUS_TYPE_ARRAY, "{sv}"); }
  dbus_connection_send(m_connection, signal, nullptr);
  dbus_message_unref(signal);
}

void AtspiBridge::Announce(const AccessibleEvent& event) {
  if (m_root == nullptr || event.node == nullptr) return;
  AccessibleNode& node = *event.node;
  using Type = AccessibleEvent::Type;
  // Handled before the bus tests, so the tables are kept right even while unconnected. A node left
  // in m_nodes would let a later request reach an object that no longer exists.
  if (event.type == Type::Removed) {
    const auto it = m_paths.find(&node);
    if (it != m_paths.end()) {
      // Erased first, because the key is the string held by the m_paths entry.
      m_nodes.erase(it->second);
      m_paths.erase(it);
    }
    return;
  }
  // Not on the bus yet (no name of ours): nobody could hear it.
  if (m_fd < 0 || m_busName.empty()) return;
  const bool essential = event.type == Type::FocusGained || event.type == Type::FocusLost ||
                         event.type == Type::WindowActivated ||
                         event.type == Type::WindowDeactivated;
  if (!Room(essential)) return;
  switch (event.type) {
    case Type::FocusGained:
    case Type::FocusLost:
      Emit(node, kObjectEvent, "StateChanged", "focused", event.type == Type::FocusGained ? 1 : 0,
           0);
      break;
    case Type::ValueChanged:
      // A node that no longer has a value sends nothing.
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
      // A window change is told twice, as a window event and as a change of the "active" state.
      Emit(node, kWindowEvent, active ? "Activate" : "Deactivate", "", 0, 0);
      Emit(node, kObjectEvent, "StateChanged", "active", active ? 1 : 0, 0);
      break;
    }
    case Type::Removed: break;
  }
}

// Forgets the tree but leaves the connection open: requests still get replies, as errors, and
// Announce returns at its first test.
void AtspiBridge::Detach() {
  m_root = nullptr;
  m_paths.clear();
  m_nodes.clear();
}

}  // namespace mp
