// Writing and reading the values of D-Bus messages, one call a value. Every
// string goes through ValidUtf8 first: libdbus ends the process on a string
// that is not UTF-8, and names and texts come from outside (a file name, a
// paste).
#pragma once

#include <dbus/dbus.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace mp::dbus {

// `text` with every byte that starts no valid UTF-8 sequence as U+FFFD and
// with NUL bytes left out (D-Bus strings hold none); valid text unchanged.
[[nodiscard]] std::string ValidUtf8(std::string_view text);

void AppendString(DBusMessageIter& it, std::string_view value);
// Text as D-Bus carries it, in UTF-8.
void AppendText(DBusMessageIter& it, std::u32string_view text);
void AppendInt(DBusMessageIter& it, std::int32_t value);
void AppendUint(DBusMessageIter& it, std::uint32_t value);
void AppendBool(DBusMessageIter& it, bool value);
void AppendDouble(DBusMessageIter& it, double value);
// An object on the bus: (bus name, object path).
void AppendReference(DBusMessageIter& it, const std::string& busName, const std::string& path);

// A container open for writing into; closes itself.
class Container {
 public:
  Container(DBusMessageIter& parent, int type, const char* signature);
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  DBusMessageIter& It() { return m_it; }

 private:
  DBusMessageIter& m_parent;
  DBusMessageIter m_it{};
};

// The arguments of a call, read in order; a missing or mistyped one reads
// as zero or empty and marks the whole read as failed.
class Reader {
 public:
  explicit Reader(DBusMessage* message);
  explicit Reader(DBusMessageIter it) : m_it(it), m_ok(true) {}
  std::int32_t Int();
  std::uint32_t Uint();
  bool Bool();
  double Double();
  std::string String();
  // Steps into a variant.
  Reader Variant();
  [[nodiscard]] bool Ok() const { return m_ok; }

 private:
  bool Take(int type, void* value);
  DBusMessageIter m_it{};
  bool m_ok = false;
  bool m_empty = false;
};

}  // namespace mp::dbus
