// The accessibility bridge's answers to assistive technology, on the
// program's own window: a stream of method calls built from the fuzzer's
// bytes (an object, an interface, a member, arguments) answered by the
// bridge's request code without a bus, with the user's typing and keys in
// between. For every call:
// - an answer comes, a method return or an unknown-method error;
// - it survives marshalling and demarshalling (libdbus checks the whole
//   message then), and every string in it is valid UTF-8;
// - nothing aborts: libdbus stops the process on any string that is not
//   UTF-8 handed to it, in an answer or in an event the program announces
//   (the events are made, then sent nowhere).
//
// The input: a program path (a length byte, up to 32 bytes: the
// application's name comes from it), then steps:
//   0 call     OBJECT IFACE MEMBER ARGS   (below)
//   1 type     N BYTES      text typed by the user, any bytes
//   2 key      K M          a key with modifiers (the program target's keys)
//   3 wait     T            the clock moves on by 10T ms
// A call: OBJECT a byte (% the objects reached so far, one more for a path
// of no object); IFACE a byte (% kInterfaces); MEMBER a byte: below 224 a
// member of the table, otherwise a text; ARGS, for a member of the table,
// one byte: even for the arguments it takes, odd for up to four of any type
// (a byte each: int, uint, string, double, bool, variant), each value then
// from the input. A string is any bytes made UTF-8 (D-Bus carries nothing
// else); a string the call takes is a word of kWords or a text.
#include <dbus/dbus.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/driver/headless_driver.h"
#include "platform/graphics/utf8.h"
#include "platform/host/atspi/atspi_bridge.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "src/main_form.h"
#include "src/program.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mp::fuzz::ByteReader;
using mp::fuzz::Require;

constexpr auto kInterfaces = std::to_array<const char*>({
    "org.a11y.atspi.Accessible",
    "org.a11y.atspi.Application",
    "org.a11y.atspi.Component",
    "org.a11y.atspi.Value",
    "org.a11y.atspi.Text",
    "org.a11y.atspi.EditableText",
    "org.a11y.atspi.Action",
    "org.freedesktop.DBus.Properties",
    "org.a11y.atspi.Cache",
    "org.freedesktop.DBus.Introspectable",
    "org.a11y.atspi.Socket",
});

// The members the bridge answers, with the arguments each takes.
struct Member {
  const char* name;
  const char* arguments;
};
constexpr auto kMembers = std::to_array<Member>({
    // Accessible
    {"GetChildAtIndex", "i"},
    {"GetChildren", ""},
    {"GetIndexInParent", ""},
    {"GetRelationSet", ""},
    {"GetRole", ""},
    {"GetRoleName", ""},
    {"GetLocalizedRoleName", ""},
    {"GetState", ""},
    {"GetAttributes", ""},
    {"GetApplication", ""},
    {"GetInterfaces", ""},
    {"GetLocale", "u"},
    {"GetApplicationBusAddress", ""},
    // Component
    {"GetExtents", "u"},
    {"GetPosition", "u"},
    {"GetSize", ""},
    {"Contains", "iiu"},
    {"GetAccessibleAtPoint", "iiu"},
    {"GetLayer", ""},
    {"GetMDIZOrder", ""},
    {"GrabFocus", ""},
    {"GetAlpha", ""},
    // Text
    {"GetText", "ii"},
    {"SetCaretOffset", "i"},
    {"GetCharacterAtOffset", "i"},
    {"GetTextAtOffset", "iu"},
    {"GetTextBeforeOffset", "iu"},
    {"GetTextAfterOffset", "iu"},
    {"GetStringAtOffset", "iu"},
    {"GetNSelections", ""},
    {"GetSelection", "i"},
    {"AddSelection", "ii"},
    {"SetSelection", "iii"},
    {"RemoveSelection", "i"},
    {"GetCharacterExtents", "iu"},
    {"GetRangeExtents", "iiu"},
    {"GetOffsetAtPoint", "iiu"},
    {"GetAttributeRun", "ib"},
    {"GetDefaultAttributes", ""},
    {"GetDefaultAttributeSet", ""},
    // EditableText
    {"SetTextContents", "s"},
    {"InsertText", "isi"},
    {"DeleteText", "ii"},
    {"CopyText", "ii"},
    {"CutText", "ii"},
    {"PasteText", "i"},
    // Action
    {"GetActions", ""},
    {"DoAction", "i"},
    {"GetName", "i"},
    {"GetLocalizedName", "i"},
    {"GetDescription", "i"},
    {"GetKeyBinding", "i"},
    // Properties
    {"Get", "ss"},
    {"GetAll", "s"},
    {"Set", "ssv"},
    // Cache, Introspectable
    {"GetItems", ""},
    {"Introspect", ""},
});

// The strings a call takes: interfaces and property names.
constexpr auto kWords = std::to_array<const char*>({
    "org.a11y.atspi.Accessible",
    "org.a11y.atspi.Application",
    "org.a11y.atspi.Value",
    "org.a11y.atspi.Text",
    "org.a11y.atspi.Action",
    "Name",
    "Description",
    "Parent",
    "ChildCount",
    "Locale",
    "AccessibleId",
    "HelpText",
    "ToolkitName",
    "Version",
    "AtspiVersion",
    "Id",
    "MinimumValue",
    "MaximumValue",
    "MinimumIncrement",
    "CurrentValue",
    "Text",
    "CharacterCount",
    "CaretOffset",
    "NActions",
});

constexpr unsigned kFirstTextMember = 224;
constexpr std::size_t kMaxText = 48;

// The keys the user presses between calls.
constexpr std::array kKeys{mp::Key::Tab,  mp::Key::Enter, mp::Key::Space, mp::Key::Backspace,
                           mp::Key::Left, mp::Key::Right, mp::Key::Up,    mp::Key::Down,
                           mp::Key::Home, mp::Key::End,   mp::Key::A,     mp::Key::D1};

// Any bytes as a D-Bus string: UTF-8, invalid bytes as U+FFFD, without NUL.
std::string AsDbusString(const std::string& bytes) {
  std::string text;
  for (const char32_t c : mp::DecodeUtf8(bytes)) {
    if (c != 0) text += mp::EncodeUtf8(c);
  }
  return text;
}

// An int that is mostly small: offsets and indexes near the text's.
std::int32_t ReadInt(ByteReader& in) {
  const unsigned first = in.Byte();
  if (first < 0xF0) return static_cast<std::int32_t>(first) - 8;
  return in.I32();
}

class CallWriter {
 public:
  CallWriter(ByteReader& in, DBusMessage* call) : m_in(in) {
    dbus_message_iter_init_append(call, &m_it);
  }

  void Typed(const char* arguments) {
    for (const char* type = arguments; *type != '\0'; ++type) {
      switch (*type) {
        case 'i': Int(ReadInt(m_in)); break;
        case 'u': Uint(static_cast<std::uint32_t>(ReadInt(m_in))); break;
        case 'b': Bool(); break;
        case 's': {
          const unsigned word = m_in.Byte();
          String(word < kWords.size() * 8 ? kWords[word % kWords.size()]
                                          : AsDbusString(m_in.Text(kMaxText)));
          break;
        }
        default: Variant(); break;
      }
    }
  }

  void Any() {
    const unsigned count = m_in.Byte() % 5;
    for (unsigned i = 0; i < count; ++i) {
      switch (m_in.Byte() % 6) {
        case 0: Int(ReadInt(m_in)); break;
        case 1: Uint(static_cast<std::uint32_t>(ReadInt(m_in))); break;
        case 2: String(AsDbusString(m_in.Text(kMaxText))); break;
        case 3: Double(m_it); break;
        case 4: Bool(); break;
        default: Variant(); break;
      }
    }
  }

 private:
  void Int(std::int32_t value) { dbus_message_iter_append_basic(&m_it, DBUS_TYPE_INT32, &value); }
  void Uint(std::uint32_t value) {
    dbus_message_iter_append_basic(&m_it, DBUS_TYPE_UINT32, &value);
  }
  void Bool() {
    const dbus_bool_t value = (m_in.Byte() & 1U) != 0 ? TRUE : FALSE;
    dbus_message_iter_append_basic(&m_it, DBUS_TYPE_BOOLEAN, &value);
  }
  void String(const std::string& value) {
    const char* text = value.c_str();
    dbus_message_iter_append_basic(&m_it, DBUS_TYPE_STRING, &text);
  }
  void Double(DBusMessageIter& it) {
    // Any 64 bits: NaN and the infinities too.
    const std::uint64_t low = static_cast<std::uint32_t>(m_in.I32());
    const std::uint64_t bits = low | (std::uint64_t{static_cast<std::uint32_t>(m_in.I32())} << 32U);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_DOUBLE, &value);
  }
  void Variant() {
    static constexpr std::array kTypes{"d", "i", "s"};
    const char* type = kTypes[m_in.Byte() % kTypes.size()];
    DBusMessageIter inner;
    dbus_message_iter_open_container(&m_it, DBUS_TYPE_VARIANT, type, &inner);
    if (type[0] == 'd') {
      Double(inner);
    } else if (type[0] == 'i') {
      const std::int32_t value = ReadInt(m_in);
      dbus_message_iter_append_basic(&inner, DBUS_TYPE_INT32, &value);
    } else {
      const std::string value = AsDbusString(m_in.Text(kMaxText));
      const char* text = value.c_str();
      dbus_message_iter_append_basic(&inner, DBUS_TYPE_STRING, &text);
    }
    dbus_message_iter_close_container(&m_it, &inner);
  }

  ByteReader& m_in;
  DBusMessageIter m_it{};
};

// Every value in the message, containers entered: strings, object paths
// and signatures are valid UTF-8; object references are remembered.
void CheckValues(DBusMessageIter& it, std::vector<std::string>& paths) {
  for (int type = dbus_message_iter_get_arg_type(&it); type != DBUS_TYPE_INVALID;
       dbus_message_iter_next(&it), type = dbus_message_iter_get_arg_type(&it)) {
    if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH || type == DBUS_TYPE_SIGNATURE) {
      const char* text = nullptr;
      dbus_message_iter_get_basic(&it, &text);
      Require(text != nullptr && mp::fuzz::IsValidUtf8(text), "every string is UTF-8");
      if (type == DBUS_TYPE_OBJECT_PATH) paths.emplace_back(text);
    } else if (dbus_type_is_container(type) != 0) {
      DBusMessageIter inner;
      dbus_message_iter_recurse(&it, &inner);
      CheckValues(inner, paths);
    }
  }
}

struct MessageFree {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageFree>;

class Session {
 public:
  Session(mp::HeadlessHost& host, const std::string& programPath) : m_host(host) {
    CurrentColor = mp::clBlack;
    m_app = StartProgram(m_host, programPath);
    m_bridge = mp::AtspiBridge::Unconnected(m_app->Accessible(), [] { return mp::TPoint{8, 31}; });
    m_host.ListenForAccessibility(m_bridge.get());
    m_driver = std::make_unique<mp::HeadlessDriver>(m_host, *m_app);
    m_app->ShowMainForm();
    m_driver->Pump();
    m_driver->Shown();
    m_paths.emplace_back("/org/a11y/atspi/accessible/root");
  }
  ~Session() {
    // The application tells the bridge that its tree goes, then the bridge goes.
    m_driver.reset();
    m_app.reset();
    m_bridge.reset();
    Form1 = nullptr;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Step(ByteReader& in) {
    switch (in.Byte() % 4) {
      case 0: Call(in); break;
      case 1: m_driver->Type(in.Text(kMaxText)); break;
      case 2: {
        const mp::Key key = kKeys[in.Byte() % kKeys.size()];
        m_driver->KeyTap(key, in.Byte() & 7U);
        break;
      }
      default: m_driver->Wait(std::int64_t{in.Byte()} * 10); break;
    }
  }

 private:
  void Call(ByteReader& in) {
    const std::size_t object = in.Byte() % (m_paths.size() + 1);
    const std::string path =
        object < m_paths.size() ? m_paths[object] : "/org/a11y/atspi/accessible/0";
    const char* iface = kInterfaces[in.Byte() % kInterfaces.size()];
    const unsigned memberByte = in.Byte();
    const Member* member =
        memberByte < kFirstTextMember ? &kMembers[memberByte % kMembers.size()] : nullptr;
    std::string memberName = member != nullptr ? member->name : "";
    if (member == nullptr) {
      // A member name must be one: letters, digits and '_', not starting with a digit.
      for (const char c : in.Text(16)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
            (c >= '0' && c <= '9' && !memberName.empty())) {
          memberName += c;
        }
      }
      if (memberName.empty()) memberName = "X";
    }
    const Message call(
        dbus_message_new_method_call(":1.1", path.c_str(), iface, memberName.c_str()));
    Require(call != nullptr, "a call is made");
    dbus_message_set_serial(call.get(), ++m_serial);
    CallWriter args(in, call.get());
    if (member != nullptr && (in.Byte() & 1U) == 0) {
      args.Typed(member->arguments);
    } else {
      args.Any();
    }

    const Message reply(m_bridge->Reply(call.get()));
    Require(reply != nullptr, "every call is answered");
    const int type = dbus_message_get_type(reply.get());
    Require(type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR,
            "an answer is a return or an error");
    Require(dbus_message_get_reply_serial(reply.get()) == m_serial, "an answer names its call");
    Check(reply.get());
    m_driver->Pump();
  }

  // The answer as it would go on the bus, read back.
  void Check(DBusMessage* reply) {
    dbus_message_set_serial(reply, ++m_serial);
    char* bytes = nullptr;
    int length = 0;
    Require(dbus_message_marshal(reply, &bytes, &length) != 0, "an answer marshals");
    DBusError error;
    dbus_error_init(&error);
    const Message back(dbus_message_demarshal(bytes, length, &error));
    dbus_free(bytes);
    if (back == nullptr) std::fprintf(stderr, "%s: %s\n", error.name, error.message);
    Require(back != nullptr, "an answer demarshals");
    dbus_error_free(&error);
    DBusMessageIter it;
    if (dbus_message_iter_init(back.get(), &it) == 0) return;
    std::vector<std::string> paths;
    CheckValues(it, paths);
    // The objects the answer names can be asked in turn.
    for (std::string& p : paths) {
      if (p.starts_with("/org/a11y/atspi/accessible/") && m_paths.size() < 64 &&
          std::find(m_paths.begin(), m_paths.end(), p) == m_paths.end()) {
        m_paths.push_back(std::move(p));
      }
    }
  }

  mp::HeadlessHost& m_host;
  std::unique_ptr<mp::TApplication> m_app;
  std::unique_ptr<mp::AtspiBridge> m_bridge;
  std::unique_ptr<mp::HeadlessDriver> m_driver;
  std::vector<std::string> m_paths;
  std::uint32_t m_serial = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // A check libdbus makes that fails stops the process (its default, pinned).
  setenv("DBUS_FATAL_WARNINGS", "1", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mp::HeadlessHost host;
  host.Restart();
  ByteReader in(data, size);
  std::string programPath = in.Text(32);
  // A path holds no NUL; an empty one is the default name's.
  programPath.erase(std::remove(programPath.begin(), programPath.end(), '\0'), programPath.end());
  Session session(host, programPath.empty() ? "mixpaint" : programPath);
  while (!in.AtEnd()) session.Step(in);
  return 0;
}
