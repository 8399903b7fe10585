/*
 * Answers the method calls that assistive technology makes on the window's objects. Reply finds
 * the node by its path in the bridge's table and hands the call to a method chosen by interface,
 * which reads its arguments, appends the result to the reply and returns whether it answered; on
 * false the partly filled reply is thrown away and an error goes out instead. Bad arguments follow
 * the same path through the reader's Ok. The bridge supplies the shared state: bus name, paths,
 * desktop reference, window origin and application id. Text offsets count code points, not bytes.
 */
#include "platform/host/atspi/atspi_requests.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/utf8.h"
#include "platform/host/atspi/atspi_bridge.h"
#include "platform/host/atspi/dbus_writer.h"

namespace mp {

namespace {

constexpr std::string_view kAccessible = "org.a11y.atspi.Accessible";
constexpr std::string_view kApplication = "org.a11y.atspi.Application";
constexpr std::string_view kComponent = "org.a11y.atspi.Component";
constexpr std::string_view kValue = "org.a11y.atspi.Value";
constexpr std::string_view kText = "org.a11y.atspi.Text";
constexpr std::string_view kEditableText = "org.a11y.atspi.EditableText";
constexpr std::string_view kAction = "org.a11y.atspi.Action";
constexpr std::string_view kProperties = "org.freedesktop.DBus.Properties";

// AT-SPI's numbers and names of the roles.
struct RoleWords {
  std::uint32_t number;
  const char* name;
};
// A role outside the switch gets number 0. GetRole and GetRoleName both read from here, so the
// number and the name stay in step.
RoleWords WordsOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Application: return {75, "application"};
    case AccessibleRole::Frame: return {23, "frame"};
    case AccessibleRole::PushButton: return {43, "push button"};
    case AccessibleRole::SpinButton: return {52, "spin button"};
    case AccessibleRole::ScrollBar: return {48, "scroll bar"};
    case AccessibleRole::Text: return {61, "text"};
    case AccessibleRole::Image: return {27, "image"};
    case AccessibleRole::PopupMenu: return {41, "popup menu"};
    case AccessibleRole::MenuItem: return {35, "menu item"};
  }
  return {0, "invalid"};
}

// AT-SPI's state numbers, as bits of two 32-bit words.
std::array<std::uint32_t, 2> StateWords(unsigned states) {
  struct Bit {
    unsigned ours;
    unsigned theirs;
  };
  // Pairs our state flags with AT-SPI's bit numbers; a state missing here is never reported.
  static constexpr Bit kBits[] = {
      {kStateActive, 1},      {kStateEditable, 7},    {kStateEnabled, 8},    {kStateFocusable, 11},
      {kStateFocused, 12},    {kStateHorizontal, 14}, {kStateSensitive, 24}, {kStateShowing, 25},
      {kStateSingleLine, 26}, {kStateVisible, 30},
  };
  std::array<std::uint32_t, 2> words{};
  for (const Bit& b : kBits) {
    // Number 12 (focused) sets bit 12 of word 0; a number such as 37 would set bit 5 of word 1.
    // The numbers above are all below 32, so word 1 stays 0, but it is sent as well because a
    // state set is two words.
    if ((states & b.ours) != 0) words[b.theirs / 32] |= 1U << (b.theirs % 32);
  }
  return words;
}

// What a node offers, worked out afresh from what it can do now. Clients choose their calls by
// this list, so an interface added here needs a branch in Reply.
std::vector<std::string_view> InterfacesOf(const AccessibleNode& node) {
  std::vector<std::string_view> names = {kAccessible};
  if (node.Role() == AccessibleRole::Application) {
    names.push_back(kApplication);
  } else {
    names.push_back(kComponent);
  }
  if (node.Value()) names.push_back(kValue);
  if (node.HasText()) {
    names.push_back(kText);
    names.push_back(kEditableText);
  }
  if (!node.Actions().empty()) names.push_back(kAction);
  return names;
}

// Text from D-Bus is UTF-8; as code points it can be compared and cut with the same offsets the
// nodes use.
std::u32string TextOf(const std::string& utf8) {
  const std::vector<char32_t> decoded = DecodeUtf8(utf8);
  return {decoded.begin(), decoded.end()};
}

// [start, end) of the text, end -1 meaning its end, both held within it.
std::u32string Slice(const std::u32string& text, int start, int end) {
  const int length = static_cast<int>(text.size());
  const int from = std::clamp(start, 0, length);
  // Using `from` as the lower bound keeps the length from going negative. For a text of 5, (3, 10)
  // gives the last two characters, (4, 2) gives none and (1, -1) gives all but the first.
  const int to = end < 0 ? length : std::clamp(end, from, length);
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// Writes the rectangle as one struct, which is how GetExtents answers; the text extents use
// AppendBox, with four separate numbers.
void AppendRect(DBusMessageIter& out, const TRect& r) {
  dbus::Container box(out, DBUS_TYPE_STRUCT, nullptr);
  dbus::AppendInt(box.It(), r.Left);
  dbus::AppendInt(box.It(), r.Top);
  dbus::AppendInt(box.It(), r.Width());
  dbus::AppendInt(box.It(), r.Height());
}

void AppendEmptyAttributes(DBusMessageIter& out) {
  dbus::Container attributes(out, DBUS_TYPE_ARRAY, "{ss}");
}

void AppendAttributes(DBusMessageIter& out, const std::vector<TextAttribute>& attributes) {
  dbus::Container list(out, DBUS_TYPE_ARRAY, "{ss}");
  for (const TextAttribute& a : attributes) {
    dbus::Container entry(list.It(), DBUS_TYPE_DICT_ENTRY, nullptr);
    dbus::AppendString(entry.It(), a.name);
    dbus::AppendString(entry.It(), a.value);
  }
}

// AT-SPI's text boundary types (GetTextAtOffset and its kin), in their order.
std::optional<TextBoundary> BoundaryOf(std::uint32_t type) {
  static constexpr TextBoundary kTypes[] = {TextBoundary::Char,        TextBoundary::WordStart,
                                            TextBoundary::WordEnd,     TextBoundary::SentenceStart,
                                            TextBoundary::SentenceEnd, TextBoundary::LineStart,
                                            TextBoundary::LineEnd};
  if (type >= std::size(kTypes)) return std::nullopt;
  return kTypes[type];
}

// AT-SPI's granularities (GetStringAtOffset): a piece from one start to the
// next; the one line is also the paragraph.
std::optional<TextBoundary> GranularityOf(std::uint32_t granularity) {
  static constexpr TextBoundary kGranularities[] = {
      TextBoundary::Char, TextBoundary::WordStart, TextBoundary::SentenceStart,
      TextBoundary::LineStart, TextBoundary::LineStart};
  if (granularity >= std::size(kGranularities)) return std::nullopt;
  return kGranularities[granularity];
}

// Four plain arguments instead of a struct; the two forms have different D-Bus signatures and
// cannot stand in for each other.
void AppendBox(DBusMessageIter& out, const TRect& r) {
  dbus::AppendInt(out, r.Left);
  dbus::AppendInt(out, r.Top);
  dbus::AppendInt(out, r.Width());
  dbus::AppendInt(out, r.Height());
}

}  // namespace

// A null node here means the parent of the root, which is the desktop named in the registry's
// Embed reply. Until that reply has come, it is written as the null path under our own name. Use
// it for null only in that sense, not for "nothing found".
void AtspiRequests::Reference(DBusMessageIter& out, const AccessibleNode* node) {
  if (node == nullptr && !m_bridge.m_desktopBus.empty()) {
    dbus::AppendReference(out, m_bridge.m_desktopBus, m_bridge.m_desktopPath);
    return;
  }
  dbus::AppendReference(out, m_bridge.m_busName, m_bridge.PathOf(node));
}

// Gives a node's rectangle in the coordinates asked for; types other than 1 and 2 count as the
// screen. Example for type 2: a node at (110, 70) whose parent is at (100, 50) comes out at (10,
// 20), and without a parent nothing is subtracted.
TRect AtspiRequests::ScreenExtents(const AccessibleNode& node, std::uint32_t coordType) const {
  const TRect client = node.ClientExtents();
  if (coordType == 1) return client;  // the window's own
  if (coordType == 2) {               // the parent's
    const AccessibleNode* parent = node.ParentNode();
    const TRect p = parent != nullptr ? parent->ClientExtents() : TRect{};
    return client.Offset(-p.Left, -p.Top);
  }
  // Asked anew on each call, as the window may have moved; without an origin function the client
  // area is taken to start at (0, 0).
  const TPoint origin = m_bridge.m_origin ? m_bridge.m_origin() : TPoint{};
  return client.Offset(origin.X, origin.Y);
}

void AtspiRequests::Answer(DBusMessage* call) {
  DBusMessage* reply = Reply(call);
  if (reply == nullptr) return;
  // A caller that wants no reply still has its request carried out; just the sending is skipped.
  // The connection holds its own reference to a sent message, so ours is released either way.
  if (!dbus_message_get_no_reply(call)) dbus_connection_send(m_bridge.m_connection, reply, nullptr);
  dbus_message_unref(reply);
}

// Builds the reply without sending it, so it works on a bridge with no connection. Calls with side
// effects, such as SetSelection or DoAction, are carried out while it is built.
DBusMessage* AtspiRequests::Reply(DBusMessage* call) {
  const char* ifaceText = dbus_message_get_interface(call);
  const char* memberText = dbus_message_get_member(call);
  const char* pathText = dbus_message_get_path(call);
  // A D-Bus call may come without an interface, and std::string must not be built from null; such
  // a call matches no branch and gets the error.
  const std::string iface = ifaceText != nullptr ? ifaceText : "";
  const std::string member = memberText != nullptr ? memberText : "";
  const std::string path = pathText != nullptr ? pathText : "";
  DBusMessage* reply = dbus_message_new_method_return(call);
  if (reply == nullptr) return nullptr;
  DBusMessageIter out;
  dbus_message_iter_init_append(reply, &out);
  bool answered = false;
  // This and the introspection below are answered whatever node the path names, so they come
  // before the lookup.
  if (iface == "org.a11y.atspi.Cache" && member == "GetItems") {
    // Every object is asked for as it is needed; nothing is sent ahead.
    dbus::Container items(out, DBUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)");
    answered = true;
  } else if (iface == "org.freedesktop.DBus.Introspectable") {
    dbus::AppendString(out, "<node/>");
    answered = true;
  } else if (AccessibleNode* node = m_bridge.NodeAt(path)) {
    // Both interfaces share one method, since the application's own calls, such as GetLocale, are
    // told apart by member name.
    if (iface == kAccessible || iface == kApplication) {
      answered = Accessible(*node, member, call, out);
    } else if (iface == kComponent) {
      answered = Component(*node, member, call, out);
    } else if (iface == kText || iface == kEditableText) {
      // HasText is tested first, so a node without text gives the unknown-method error and Text
      // can rely on having one.
      answered = node->HasText() && Text(*node, member, call, out);
    } else if (iface == kAction) {
      answered = Action(*node, member, call, out);
    } else if (iface == kProperties) {
      answered = Properties(*node, member, call, out);
    }
  }
  if (!answered) {
    // Arguments already appended cannot be taken back, so the whole message is dropped. That is
    // why the methods may append first and check their input at the end.
    dbus_message_unref(reply);
    reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "no such object or method");
  }
  return reply;
}

bool AtspiRequests::Accessible(AccessibleNode& node, const std::string& member, DBusMessage* call,
                               DBusMessageIter& out) {
  dbus::Reader in(call);
  if (member == "GetChildAtIndex") {
    const std::int32_t index = in.Int();
    const std::vector<AccessibleNode*> children = node.Children();
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < children.size();
    if (inside) {
      Reference(out, children[static_cast<std::size_t>(index)]);
    } else {
      // An index outside the list is answered with the null object, not an error. Reference(out,
      // nullptr) would name the desktop instead, so the null path is written directly.
      dbus::AppendReference(out, m_bridge.m_busName, "/org/a11y/atspi/null");
    }
    return in.Ok();
  }
  if (member == "GetChildren") {
    dbus::Container list(out, DBUS_TYPE_ARRAY, "(so)");
    for (AccessibleNode* child : node.Children()) Reference(list.It(), child);
    return true;
  }
  if (member == "GetIndexInParent") {
    const AccessibleNode* parent = node.ParentNode();
    // Stays -1 when the parent does not list this node among its children. A node without a parent
    // is given index 0.
    std::int32_t index = -1;
    if (parent != nullptr) {
      const std::vector<AccessibleNode*> siblings = parent->Children();
      const auto it = std::find(siblings.begin(), siblings.end(), &node);
      if (it != siblings.end()) index = static_cast<std::int32_t>(it - siblings.begin());
    } else {
      index = 0;
    }
    dbus::AppendInt(out, index);
    return true;
  }
  if (member == "GetRelationSet") {
    dbus::Container relations(out, DBUS_TYPE_ARRAY, "(ua(so))");
    return true;
  }
  if (member == "GetRole") {
    dbus::AppendUint(out, WordsOf(node.Role()).number);
    return true;
  }
  if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
    dbus::AppendString(out, WordsOf(node.Role()).name);
    return true;
  }
  if (member == "GetState") {
    dbus::Container words(out, DBUS_TYPE_ARRAY, "u");
    for (const std::uint32_t w : StateWords(node.States())) dbus::AppendUint(words.It(), w);
    return true;
  }
  if (member == "GetAttributes") {
    AppendEmptyAttributes(out);
    return true;
  }
  if (member == "GetApplication") {
    dbus::AppendReference(out, m_bridge.m_busName, m_bridge.PathOf(m_bridge.m_root));
    return true;
  }
  if (member == "GetInterfaces") {
    dbus::Container names(out, DBUS_TYPE_ARRAY, "s");
    for (const std::string_view name : InterfacesOf(node)) {
      dbus::AppendString(names.It(), std::string(name));
    }
    return true;
  }
  if (member == "GetLocale") {
    dbus::AppendString(out, "");
    return true;
  }
  if (member == "GetApplicationBusAddress") {
    dbus::AppendString(out, "");  // no private connection: the bus serves
    return true;
  }
  return false;
}

bool AtspiRequests::Component(AccessibleNode& node, const std::string& member, DBusMessage* call,
                              DBusMessageIter& out) {
  dbus::Reader in(call);
  if (member == "GetExtents") {
    const std::uint32_t coordType = in.Uint();
    AppendRect(out, ScreenExtents(node, coordType));
    return in.Ok();
  }
  if (member == "GetPosition") {
    const std::uint32_t coordType = in.Uint();
    const TRect r = ScreenExtents(node, coordType);
    dbus::AppendInt(out, r.Left);
    dbus::AppendInt(out, r.Top);
    return in.Ok();
  }
  if (member == "GetSize") {
    const TRect r = node.ClientExtents();
    dbus::AppendInt(out, r.Width());
    dbus::AppendInt(out, r.Height());
    return true;
  }
  if (member == "Contains" || member == "GetAccessibleAtPoint") {
    const std::int32_t x = in.Int();
    const std::int32_t y = in.Int();
    const std::uint32_t coordType = in.Uint();
    // Compares in the caller's coordinates: the rectangle is moved to match the point, so the
    // point itself needs no conversion.
    const auto holds = [&](const AccessibleNode& n) {
      return ScreenExtents(n, coordType).Contains({x, y});
    };
    if (member == "Contains") {
      dbus::AppendBool(out, holds(node));
    } else {
      const AccessibleNode* found = nullptr;
      for (const AccessibleNode* child : node.Children()) {
        // No break: where children overlap, the last one in the list that holds the point wins.
        // Direct children alone are tried, not their descendants.
        if (holds(*child)) found = child;
      }
      if (found != nullptr) {
        Reference(out, found);
      } else {
        // Written directly for the same reason as in GetChildAtIndex: a null node passed to
        // Reference would mean the desktop.
        dbus::AppendReference(out, m_bridge.m_busName, "/org/a11y/atspi/null");
      }
    }
    return in.Ok();
  }
  if (member == "GetLayer") {
    // window, popup or widget
    const AccessibleRole role = node.Role();
    // A menu's items are put on the same layer as the menu.
    const bool popup = role == AccessibleRole::PopupMenu || role == AccessibleRole::MenuItem;
    dbus::AppendUint(out, role == AccessibleRole::Frame ? 7 : popup ? 5 : 3);
    return true;
  }
  if (member == "GetMDIZOrder") {
    // This answer is a 16-bit number, and AppendInt writes a 32-bit one, so it is appended through
    // libdbus itself.
    const std::int16_t order = 0;
    dbus_message_iter_append_basic(&out, DBUS_TYPE_INT16, &order);
    return true;
  }
  if (member == "GrabFocus") {
    dbus::AppendBool(out, node.GrabFocus());
    return true;
  }
  if (member == "GetAlpha") {
    dbus::AppendDouble(out, 1.0);
    return true;
  }
  return false;
}

bool AtspiRequests::Text(AccessibleNode& node, const std::string& member, DBusMessage* call,
                         DBusMessageIter& out) {
  dbus::Reader in(call);
  // Read once for the whole call; after a change made below it is the old text, and `length` the
  // old length.
  const std::u32string text = node.Text();
  const int length = static_cast<int>(text.size());
  if (member == "GetText") {
    const std::int32_t start = in.Int();
    const std::int32_t end = in.Int();
    dbus::AppendText(out, Slice(text, start, end));
    return in.Ok();
  }
  if (member == "SetCaretOffset") {
    const std::int32_t at = in.Int();
    // Ok is tested before the node is touched, so a call with bad arguments changes nothing. A
    // selection that starts and ends at the same place is just the caret.
    dbus::AppendBool(out, in.Ok() && node.SetSelection(at, at));
    return in.Ok();
  }
  if (member == "GetCharacterAtOffset") {
    const std::int32_t at = in.Int();
    // An offset outside the text gives 0 instead of an error; with 5 characters, offsets 0 to 4
    // are read.
    dbus::AppendInt(out, at >= 0 && at < length
                             ? static_cast<std::int32_t>(text[static_cast<std::size_t>(at)])
                             : 0);
    return in.Ok();
  }
  if (member == "GetTextAtOffset" || member == "GetTextBeforeOffset" ||
      member == "GetTextAfterOffset" || member == "GetStringAtOffset") {
    const std::int32_t at = in.Int();
    const std::uint32_t unit = in.Uint();
    // The same number means different units in the two tables, so the member decides which one is
    // used.
    const std::optional<TextBoundary> boundary =
        member == "GetStringAtOffset" ? GranularityOf(unit) : BoundaryOf(unit);
    // Returns early, unlike the simpler getters, because the boundary is dereferenced below.
    if (!in.Ok() || !boundary) return false;
    const TextPiece piece = member == "GetTextBeforeOffset"  ? TextPiece::Before
                            : member == "GetTextAfterOffset" ? TextPiece::After
                                                             : TextPiece::At;
    const auto [from, to] = node.TextRange(at, *boundary, piece);
    dbus::AppendText(out, Slice(text, from, to));
    // The range follows the text, so that a client can step on from its ends.
    dbus::AppendInt(out, from);
    dbus::AppendInt(out, to);
    return true;
  }
  if (member == "GetNSelections") {
    const auto [start, end] = node.Selection();
    // There is one selection at most, and an empty one counts as none.
    dbus::AppendInt(out, start != end ? 1 : 0);
    return true;
  }
  if (member == "GetSelection") {
    const std::int32_t index = in.Int();
    auto [start, end] = node.Selection();
    // An index other than 0, or an empty selection, is reported as the range 0 to 0.
    if (index != 0 || start == end) start = end = 0;
    dbus::AppendInt(out, start);
    dbus::AppendInt(out, end);
    return in.Ok();
  }
  if (member == "AddSelection" || member == "SetSelection") {
    // SetSelection carries the selection's number before the range; it has to be read to move on
    // to the start and end, and is then ignored, as there is one selection. AddSelection has no
    // such argument.
    if (member == "SetSelection") static_cast<void>(in.Int());
    const std::int32_t start = in.Int();
    const std::int32_t end = in.Int();
    dbus::AppendBool(out, in.Ok() && node.SetSelection(start, end));
    return in.Ok();
  }
  if (member == "RemoveSelection") {
    // Removing the selection collapses it onto the caret, which therefore does not move.
    const int caret = node.Caret();
    dbus::AppendBool(out, node.SetSelection(caret, caret));
    return true;
  }
  // Client pixels become those of the coordinate type asked for as the
  // node's own extents do.
  const auto shiftFor = [&node, this](std::uint32_t coordType) {
    const TRect asked = ScreenExtents(node, coordType);
    const TRect client = node.ClientExtents();
    return TPoint{asked.Left - client.Left, asked.Top - client.Top};
  };
  if (member == "GetCharacterExtents" || member == "GetRangeExtents") {
    const std::int32_t start = in.Int();
    // A single character is the range from start to start + 1; at INT32_MAX nothing is added, as
    // that would overflow. The end is read from the call just for GetRangeExtents, which keeps the
    // coordinate type next in line for both members.
    const std::int32_t end =
        member == "GetRangeExtents" ? in.Int() : start + (start < INT32_MAX ? 1 : 0);
    const std::uint32_t coordType = in.Uint();
    if (!in.Ok()) return false;
    const TPoint shift = shiftFor(coordType);
    AppendBox(out, node.TextExtents(start, end).Offset(shift.X, shift.Y));
    return true;
  }
  if (member == "GetOffsetAtPoint") {
    const std::int32_t x = in.Int();
    const std::int32_t y = in.Int();
    const std::uint32_t coordType = in.Uint();
    if (!in.Ok()) return false;
    const TPoint shift = shiftFor(coordType);
    // The reverse of the shift above: screen x 250 with a shift of 200 is client x 50. The
    // subtraction is done in 64 bits and clamped, because a coordinate near INT32_MIN would
    // overflow an int.
    const auto client = [](std::int32_t v, int by) {
      return static_cast<int>(
          std::clamp<long long>(static_cast<long long>(v) - by, INT32_MIN, INT32_MAX));
    };
    dbus::AppendInt(out, node.OffsetAtPoint({client(x, shift.X), client(y, shift.Y)}));
    return true;
  }
  // The text is one run with no attributes of its own: a run with the
  // defaults left out has none. GetAttributes, which tells no defaults
  // apart, gives those that apply.
  if (member == "GetAttributes" || member == "GetAttributeRun") {
    // The offset is read to reach the next argument but changes nothing, since one run covers the
    // whole text.
    static_cast<void>(in.Int());
    // The flag is read for GetAttributeRun alone; GetAttributes has no such argument, and reading
    // one would make the call fail.
    const bool defaults = member == "GetAttributes" || in.Bool();
    if (!in.Ok()) return false;
    AppendAttributes(out, defaults ? node.TextAttributes() : std::vector<TextAttribute>{});
    dbus::AppendInt(out, 0);
    dbus::AppendInt(out, length);
    return true;
  }
  if (member == "GetDefaultAttributes" || member == "GetDefaultAttributeSet") {
    AppendAttributes(out, node.TextAttributes());
    return true;
  }
  if (member == "GetAttributeValue") {
    static_cast<void>(in.Int());
    const std::string name = in.String();
    if (!in.Ok()) return false;
    // Stays empty when the node has no attribute of that name, which is answered as an ordinary
    // reply.
    std::string value;
    for (const TextAttribute& a : node.TextAttributes()) {
      if (a.name == name) value = a.value;
    }
    dbus::AppendString(out, value);
    return true;
  }
  if (member == "SetTextContents") {
    // Whether the text is now the one asked for: the spin field refuses
    // letters, a single line takes the first line only.
    const std::u32string with = TextOf(in.String());
    // The node is asked for its text again after the change, because it may have accepted just a
    // part. The range 0 to `length` is the whole of the old text.
    dbus::AppendBool(out, in.Ok() && node.ReplaceText(0, length, with) && node.Text() == with);
    return in.Ok();
  }
  if (member == "InsertText") {
    const std::int32_t at = in.Int();
    const std::u32string with = TextOf(in.String());
    const std::int32_t count = in.Int();
    // A negative count is held at 0; cast to size_t it would become huge and take the whole
    // string. "hello" with a count of 3 inserts "hel", and a count past the end takes what there
    // is.
    const std::u32string part = with.substr(0, static_cast<std::size_t>(std::max(0, count)));
    dbus::AppendBool(out, in.Ok() && node.ReplaceText(at, at, part));
    return in.Ok();
  }
  if (member == "DeleteText") {
    const std::int32_t start = in.Int();
    const std::int32_t end = in.Int();
    dbus::AppendBool(out, in.Ok() && node.ReplaceText(start, end, U""));
    return in.Ok();
  }
  if (member == "CopyText") return true;
  // Answered with false, so the caller learns that nothing was done instead of being told the
  // method is unknown.
  if (member == "CutText" || member == "PasteText") {
    dbus::AppendBool(out, false);
    return true;
  }
  return false;
}

bool AtspiRequests::Action(AccessibleNode& node, const std::string& member, DBusMessage* call,
                           DBusMessageIter& out) {
  dbus::Reader in(call);
  // Taken afresh for each call, so an index refers to the node's actions as they are now.
  const std::vector<std::string> actions = node.Actions();
  if (member == "GetActions") {
    dbus::Container list(out, DBUS_TYPE_ARRAY, "(sss)");
    for (const std::string& name : actions) {
      dbus::Container one(list.It(), DBUS_TYPE_STRUCT, nullptr);
      dbus::AppendString(one.It(), name);
      dbus::AppendString(one.It(), "");
      dbus::AppendString(one.It(), "");
    }
    return true;
  }
  if (member == "DoAction") {
    const std::int32_t index = in.Int();
    dbus::AppendBool(out, in.Ok() && node.DoAction(index));
    return in.Ok();
  }
  if (member == "GetName" || member == "GetLocalizedName" || member == "GetDescription" ||
      member == "GetKeyBinding") {
    const std::int32_t index = in.Int();
    // The range is tested before the vector is read; an index outside it gives a blank answer, not
    // an error.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < actions.size();
    const bool named = member == "GetName" || member == "GetLocalizedName";
    dbus::AppendString(out, inside && named ? actions[static_cast<std::size_t>(index)] : "");
    return in.Ok();
  }
  return false;
}

bool AtspiRequests::Properties(AccessibleNode& node, const std::string& member, DBusMessage* call,
                               DBusMessageIter& out) {
  dbus::Reader in(call);
  // Get, GetAll and Set all begin with the interface name, so it is read once here, ahead of their
  // other arguments.
  const std::string iface = in.String();
  if (member == "Get") {
    const std::string name = in.String();
    return in.Ok() && Property(node, iface, name, out);
  }
  if (member == "GetAll") {
    // The names of all interfaces together; Property refuses those that do not belong to the one
    // asked for. A new property has to be listed here too if GetAll is to report it.
    static const char* const kNames[] = {
        "Name",         "Description",  "Parent",           "ChildCount",   "Locale",
        "AccessibleId", "ToolkitName",  "Version",          "AtspiVersion", "Id",
        "MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue", "CharacterCount",
        "CaretOffset",  "NActions"};
    dbus::Container all(out, DBUS_TYPE_ARRAY, "{sv}");
    for (const char* name : kNames) {
      DBusMessageIter probe;
      // Each property is first written to a throwaway message to learn whether it exists, because
      // a dictionary entry once opened cannot be left without a value. For the Value interface,
      // "Name" is refused and skipped, while "MinimumValue" passes and is written again into the
      // real reply.
      DBusMessage* scratch = dbus_message_new_method_return(call);
      if (scratch == nullptr) continue;
      dbus_message_iter_init_append(scratch, &probe);
      const bool has = Property(node, iface, name, probe);
      dbus_message_unref(scratch);
      if (!has) continue;
      dbus::Container entry(all.It(), DBUS_TYPE_DICT_ENTRY, nullptr);
      dbus::AppendString(entry.It(), name);
      Property(node, iface, name, entry.It());
    }
    return in.Ok();
  }
  if (member == "Set") {
    const std::string name = in.String();
    dbus::Reader value = in.Variant();
    if (!in.Ok()) return false;
    if (iface == kValue && name == "CurrentValue") {
      const double v = value.Double();
      // Success leaves the reply without arguments, which is the normal answer to Set; a value the
      // node refuses becomes an error.
      return value.Ok() && node.SetValue(v);
    }
    if (iface == kApplication && name == "Id") {
      // Kept in the bridge, since this object lives for one call, and given back by Property when
      // the Id is read.
      m_bridge.m_appId = value.Int();
      return value.Ok();
    }
    return false;
  }
  return false;
}

// Appends one property as a variant and returns true, or returns false having written nothing,
// which GetAll relies on to skip a name. The three helpers below return true so that a branch can
// write and answer in one statement.
bool AtspiRequests::Property(AccessibleNode& node, const std::string& iface,
                             const std::string& name, DBusMessageIter& out) {
  const auto text = [&out](const std::string& value) {
    dbus::Container v(out, DBUS_TYPE_VARIANT, "s");
    dbus::AppendString(v.It(), value);
    return true;
  };
  const auto whole = [&out](std::int32_t value) {
    dbus::Container v(out, DBUS_TYPE_VARIANT, "i");
    dbus::AppendInt(v.It(), value);
    return true;
  };
  const auto real = [&out](double value) {
    dbus::Container v(out, DBUS_TYPE_VARIANT, "d");
    dbus::AppendDouble(v.It(), value);
    return true;
  };
  if (iface == kAccessible) {
    if (name == "Name") return text(node.Name());
    if (name == "Description") return text(node.Description());
    if (name == "Locale" || name == "AccessibleId" || name == "HelpText") return text("");
    if (name == "ChildCount") return whole(static_cast<std::int32_t>(node.Children().size()));
    if (name == "Parent") {
      dbus::Container v(out, DBUS_TYPE_VARIANT, "(so)");
      // For the root this passes null, which Reference turns into the desktop; that is how the
      // application appears below it.
      Reference(v.It(), node.ParentNode());
      return true;
    }
    return false;
  }
  // The role is tested too, so other nodes do not answer as applications.
  if (iface == kApplication && node.Role() == AccessibleRole::Application) {
    if (name == "ToolkitName") return text("mixpaint");
    if (name == "Version") return text("1");
    if (name == "AtspiVersion") return text("2.1");
    if (name == "Id") return whole(m_bridge.m_appId);
    return false;
  }
  if (iface == kValue) {
    const std::optional<AccessibleValue> value = node.Value();
    if (!value) return false;
    if (name == "MinimumValue") return real(value->minimum);
    if (name == "MaximumValue") return real(value->maximum);
    if (name == "MinimumIncrement") return real(value->step);
    if (name == "CurrentValue") return real(value->current);
    // The fraction is cut off, not rounded: 12.7 reads as "12".
    if (name == "Text") return text(std::to_string(static_cast<long long>(value->current)));
    return false;
  }
  if (iface == kText && node.HasText()) {
    // Counts code points, as the offsets in Text do, so this is also the highest end a range can
    // have.
    if (name == "CharacterCount") return whole(static_cast<std::int32_t>(node.Text().size()));
    if (name == "CaretOffset") return whole(node.Caret());
    return false;
  }
  if (iface == kAction) {
    if (name == "NActions") return whole(static_cast<std::int32_t>(node.Actions().size()));
    return false;
  }
  return false;
}

}  // namespace mp
