// The answers to one request of assistive technology: the AT-SPI interfaces
// of a node (Accessible, Application, Component, Value, Text, EditableText,
// Action) and their properties.
#pragma once

#include <dbus/dbus.h>

#include <string>

#include "platform/host/accessibility.h"

namespace mp {

class AtspiBridge;

class AtspiRequests {
 public:
  explicit AtspiRequests(AtspiBridge& bridge) : m_bridge(bridge) {}
  // Sends the reply to a method call, an error where it asks for nothing we have.
  void Answer(DBusMessage* call);
  // That reply, not sent: the caller owns it (nullptr only when out of memory).
  DBusMessage* Reply(DBusMessage* call);

 private:
  // Each writes the reply's values; false where the call is unknown or its
  // arguments wrong.
  bool Accessible(AccessibleNode& node, const std::string& member, DBusMessage* call,
                  DBusMessageIter& out);
  bool Component(AccessibleNode& node, const std::string& member, DBusMessage* call,
                 DBusMessageIter& out);
  bool Text(AccessibleNode& node, const std::string& member, DBusMessage* call,
            DBusMessageIter& out);
  bool Action(AccessibleNode& node, const std::string& member, DBusMessage* call,
              DBusMessageIter& out);
  bool Properties(AccessibleNode& node, const std::string& member, DBusMessage* call,
                  DBusMessageIter& out);
  // One property as a variant; false where the node has none by that name.
  bool Property(AccessibleNode& node, const std::string& iface, const std::string& name,
                DBusMessageIter& out);
  void Reference(DBusMessageIter& out, const AccessibleNode* node);
  [[nodiscard]] TRect ScreenExtents(const AccessibleNode& node, std::uint32_t coordType) const;

  AtspiBridge& m_bridge;
};

}  // namespace mp
