// What the window and its controls tell assistive technology (a screen
// reader, a magnifier) about themselves, and the events they announce. The
// platform describes; a host that reaches the desktop's accessibility bus
// carries the descriptions there. Nothing here knows the bus.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/geometry.h"

namespace mp {

enum class AccessibleRole {
  Application,
  Frame,
  PushButton,
  SpinButton,
  ScrollBar,
  Text,
  Image,
  PopupMenu,
  MenuItem,
};

// Bits of AccessibleNode::States.
enum AccessibleState : unsigned {
  kStateActive = 1U << 0,  // the window is the active one
  kStateEnabled = 1U << 1,
  kStateSensitive = 1U << 2,
  kStateFocusable = 1U << 3,
  kStateFocused = 1U << 4,
  kStateVisible = 1U << 5,
  kStateShowing = 1U << 6,  // visible, on a shown window
  kStateEditable = 1U << 7,
  kStateHorizontal = 1U << 8,
  kStateSingleLine = 1U << 9,
};

// Where pieces of text start and end, as assistive technology asks for them:
// characters, words and sentences by their starts or their ends, lines.
enum class TextBoundary {
  Char,
  WordStart,
  WordEnd,
  SentenceStart,
  SentenceEnd,
  LineStart,
  LineEnd
};
// The piece holding an offset, the one before it or the one after it.
enum class TextPiece { At, Before, After };

// A text attribute by its name on the accessibility bus ("family-name",
// "size", "fg-color"...) and its value.
struct TextAttribute {
  std::string name;
  std::string value;
  friend bool operator==(const TextAttribute&, const TextAttribute&) = default;
};

struct AccessibleValue {
  double current = 0;
  double minimum = 0;
  double maximum = 0;
  double step = 0;  // the smallest change the control makes
};

// One object of the tree: the application, a window or a control. Text
// offsets count characters (code points); extents are in the window's client
// pixels, which the host turns into the screen's.
class AccessibleNode {
 public:
  AccessibleNode() = default;
  virtual ~AccessibleNode() = default;
  AccessibleNode(const AccessibleNode&) = delete;
  AccessibleNode& operator=(const AccessibleNode&) = delete;

  [[nodiscard]] virtual AccessibleRole Role() const = 0;
  [[nodiscard]] virtual std::string Name() const = 0;
  [[nodiscard]] virtual std::string Description() const { return {}; }
  [[nodiscard]] virtual unsigned States() const = 0;
  [[nodiscard]] virtual AccessibleNode* ParentNode() const = 0;
  [[nodiscard]] virtual std::vector<AccessibleNode*> Children() const { return {}; }
  [[nodiscard]] virtual TRect ClientExtents() const { return {}; }
  // Gives the control the keyboard focus; false where it takes none.
  virtual bool GrabFocus() { return false; }

  // A value the user sets (a scroll bar's position, a spin field's number).
  [[nodiscard]] virtual std::optional<AccessibleValue> Value() const { return std::nullopt; }
  // Acts as the user setting it would; false where nothing changed hands.
  virtual bool SetValue(double /*value*/) { return false; }

  // Text with a caret and a selection (edit boxes, the spin field).
  [[nodiscard]] virtual bool HasText() const { return false; }
  [[nodiscard]] virtual std::u32string Text() const { return {}; }
  [[nodiscard]] virtual int Caret() const { return 0; }
  // [start, end) of the selection; empty when nothing is selected.
  [[nodiscard]] virtual std::pair<int, int> Selection() const { return {0, 0}; }
  virtual bool SetSelection(int /*start*/, int /*end*/) { return false; }
  // Whether ReplaceText may change the text now.
  [[nodiscard]] virtual bool TextEditable() const { return false; }
  // Acts as the user selecting [start, end) and typing `with` would.
  virtual bool ReplaceText(int /*start*/, int /*end*/, const std::u32string& /*with*/) {
    return false;
  }
  // [start, end) of the piece of text that `boundary` marks out around `offset`.
  [[nodiscard]] virtual std::pair<int, int> TextRange(int /*offset*/, TextBoundary /*boundary*/,
                                                      TextPiece /*piece*/) const {
    return {0, 0};
  }
  // Where the characters [start, end) are drawn; an empty range gives the
  // caret's box there.
  [[nodiscard]] virtual TRect TextExtents(int /*start*/, int /*end*/) const { return {}; }
  // The character drawn at a point of the client area; -1 where none is.
  [[nodiscard]] virtual int OffsetAtPoint(TPoint /*client*/) const { return -1; }
  // How all of the text is drawn (it is one run): font, size, colours...
  [[nodiscard]] virtual std::vector<TextAttribute> TextAttributes() const { return {}; }

  // What the user can do to it with one gesture ("click").
  [[nodiscard]] virtual std::vector<std::string> Actions() const { return {}; }
  virtual bool DoAction(int /*index*/) { return false; }
};

struct AccessibleEvent {
  enum class Type {
    FocusGained,
    FocusLost,
    ValueChanged,
    TextInserted,  // offset, length, text
    TextDeleted,   // offset, length, text
    CaretMoved,    // offset
    SelectionChanged,
    WindowActivated,
    WindowDeactivated,
    Removed,  // the node is being destroyed
  };
  Type type = Type::FocusGained;
  AccessibleNode* node = nullptr;
  int offset = 0;
  int length = 0;
  std::u32string text;
};

// What a host that carries the tree to the desktop hears from the platform.
class AccessibilityBridge {
 public:
  virtual ~AccessibilityBridge() = default;
  virtual void Announce(const AccessibleEvent& event) = 0;
  // The tree is going away: no node may be reached any more.
  virtual void Detach() = 0;
};

}  // namespace mp
