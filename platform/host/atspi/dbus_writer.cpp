/*
 * Turns C++ values into D-Bus message arguments and back. The Append functions write at an
 * iterator, Container keeps a nested value open for as long as it lives, and Reader walks a
 * message's arguments in order. A Reader remembers its first failure, so a caller can read all the
 * arguments and ask Ok once at the end.
 */
#include "platform/host/atspi/dbus_writer.h"

#include "platform/graphics/utf8.h"

namespace mp::dbus {

namespace {

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte == 0) return false;
    if (byte < 0x80) {
      ++pos;
      continue;
    }
    const Utf8Step step = DecodeUtf8At(text, pos);
    // A replacement character of length 1 marks a byte that could not be decoded. A real U+FFFD in
    // the text is the three bytes EF BF BD, so it has length 3 and passes.
    if (step.code == kReplacementCharacter && step.length == 1) return false;
    pos += step.length;
  }
  return true;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  // Nearly every string is valid already: it is copied as it is.
  if (IsValidUtf8(text)) return std::string(text);
  std::string valid;
  // The result can outgrow the input, as one bad byte becomes the three bytes of U+FFFD; the spare
  // 8 cover four of these before the string must grow again.
  valid.reserve(text.size() + 8);
  ForEachCodePoint(text, [&valid](char32_t ch) {
    if (ch != 0) valid += EncodeUtf8(ch);
  });
  return valid;
}

void AppendString(DBusMessageIter& it, std::string_view value) {
  const std::string valid = ValidUtf8(value);
  const char* text = valid.c_str();
  // For strings libdbus wants the address of the pointer, not the pointer itself, and copies the
  // characters into the message.
  dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &text);
}

void AppendText(DBusMessageIter& it, std::u32string_view text) {
  // Characters the text holds but UTF-8 cannot (a lone surrogate) are
  // replaced by ValidUtf8 in AppendString.
  AppendString(it, EncodeUtf8(text));
}

void AppendInt(DBusMessageIter& it, std::int32_t value) {
  dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &value);
}

void AppendUint(DBusMessageIter& it, std::uint32_t value) {
  dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &value);
}

void AppendBool(DBusMessageIter& it, bool value) {
  // libdbus reads a 32-bit dbus_bool_t through the pointer, so the address of a one-byte bool
  // would not do.
  const dbus_bool_t flag = value ? TRUE : FALSE;
  dbus_message_iter_append_basic(&it, DBUS_TYPE_BOOLEAN, &flag);
}

void AppendDouble(DBusMessageIter& it, double value) {
  dbus_message_iter_append_basic(&it, DBUS_TYPE_DOUBLE, &value);
}

void AppendReference(DBusMessageIter& it, const std::string& busName, const std::string& path) {
  // The struct is closed when `ref` goes out of scope, after both fields are written.
  Container ref(it, DBUS_TYPE_STRUCT, nullptr);
  AppendString(ref.It(), busName);
  const char* p = path.c_str();
  dbus_message_iter_append_basic(&ref.It(), DBUS_TYPE_OBJECT_PATH, &p);
}

Container::Container(DBusMessageIter& parent, int type, const char* signature) : m_parent(parent) {
  // Until the destructor closes the container, values go through It(); the parent must not be
  // appended to, and must outlive this object.
  dbus_message_iter_open_container(&m_parent, type, signature, &m_it);
}

Container::~Container() {
  dbus_message_iter_close_container(&m_parent, &m_it);
}

Reader::Reader(DBusMessage* message) : m_ok(true) {
  // A call with no arguments reads nothing: only reading one fails then.
  m_empty = dbus_message_iter_init(message, &m_it) == FALSE;
}

// On a mismatch neither `value` nor the iterator is touched, so the callers' zero defaults stand.
// The failure sticks: if an int is asked for where a string stands, the reads after it fail too,
// even where their types match.
bool Reader::Take(int type, void* value) {
  if (!m_ok || m_empty || dbus_message_iter_get_arg_type(&m_it) != type) {
    m_ok = false;
    return false;
  }
  dbus_message_iter_get_basic(&m_it, value);
  dbus_message_iter_next(&m_it);
  return true;
}

std::int32_t Reader::Int() {
  dbus_int32_t v = 0;
  Take(DBUS_TYPE_INT32, &v);
  return v;
}

std::uint32_t Reader::Uint() {
  dbus_uint32_t v = 0;
  Take(DBUS_TYPE_UINT32, &v);
  return v;
}

bool Reader::Bool() {
  dbus_bool_t v = FALSE;
  Take(DBUS_TYPE_BOOLEAN, &v);
  return v != FALSE;
}

double Reader::Double() {
  double v = 0;
  Take(DBUS_TYPE_DOUBLE, &v);
  return v;
}

std::string Reader::String() {
  const char* v = nullptr;
  Take(DBUS_TYPE_STRING, &v);
  // The pointer refers to memory of the message, so the characters are copied out.
  return v != nullptr ? std::string(v) : std::string();
}

Reader Reader::Variant() {
  if (!m_ok || m_empty || dbus_message_iter_get_arg_type(&m_it) != DBUS_TYPE_VARIANT) {
    m_ok = false;
    Reader failed(m_it);
    failed.m_ok = false;
    return failed;
  }
  DBusMessageIter inner;
  dbus_message_iter_recurse(&m_it, &inner);
  dbus_message_iter_next(&m_it);
  // The inner reader has its own m_ok: a wrong type inside the variant does not show in this
  // reader's Ok, and the caller must ask both.
  return Reader(inner);
}

}  // namespace mp::dbus
