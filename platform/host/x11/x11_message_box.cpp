/*
 * Shows an error in a window drawn with plain X requests and blocks until it is dismissed.
 * MessageLines first reduces the text to ASCII and wraps it, so that one byte is one cell of the
 * font and the window can be sized by arithmetic. ShowMessageBox then creates and maps the window,
 * and its loop takes from the shared event queue just the events meant for that window. Painting
 * happens in answer to Expose, and the server's resources are freed after the loop.
 */
#include "platform/host/x11/x11_message_box.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace mp {

namespace {

constexpr std::size_t kLineChars = 60;
constexpr int kCharWidth = 6;  // the "fixed" font's cell
constexpr int kLineHeight = 15;
constexpr int kMargin = 16;
constexpr int kSignSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kStopRed = 0xCC0000;
constexpr std::uint32_t kFace = 0xF0F0F0;
constexpr unsigned char kAsciiEnd = 0x80;
// In UTF-8 a byte whose top two bits are 10 continues a character.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
// X keycodes of the keys that close it, as the kernel numbers them plus 8.
constexpr xcb_keycode_t kEscape = 9;
constexpr xcb_keycode_t kEnter = 36;
constexpr xcb_keycode_t kKeypadEnter = 104;
constexpr xcb_keycode_t kSpace = 65;

// Makes one byte of each character, so that size() counts columns. Newlines stay for MessageLines
// to split at; a tab or other control character below the space becomes a space. An accented
// letter stored as 0xC3 0xA9 gives one '?': the first byte writes it, the second is skipped.
std::string Ascii(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < kAsciiEnd) {
      out += byte < ' ' && c != '\n' ? ' ' : c;
    } else if ((byte & kContinuationMask) != kContinuation) {
      out += '?';  // one for each character, none for its continuation bytes
    }
  }
  return out;
}

// Leaves its colour as the foreground of `gc`, so text drawn afterwards has to set its own
// colours.
void Fill(xcb_connection_t* c, xcb_window_t window, xcb_gcontext_t gc, std::uint32_t rgb,
          const xcb_rectangle_t& r) {
  xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &rgb);
  xcb_poly_fill_rectangle(c, window, gc, 1, &r);
}

}  // namespace

// `width` must be above zero, or the wrapping loop would never shorten the paragraph. The result
// has at least one line, an empty one for an empty text.
std::vector<std::string> MessageLines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  const std::string ascii = Ascii(text);
  std::size_t start = 0;
  // The test includes the end of the text, so "a\n" gives "a" and an empty line; the step past the
  // end then stops the loop.
  while (start <= ascii.size()) {
    std::size_t end = ascii.find('\n', start);
    if (end == std::string::npos) end = ascii.size();
    std::string paragraph = ascii.substr(start, end - start);
    while (paragraph.size() > width) {
      // With a width of 10, "hello big world" has its last usable space at 9 and is cut into
      // "hello big" and "world".
      std::size_t cut = paragraph.rfind(' ', width);
      // Without a space, or with just a leading one that would give an empty line, the word itself
      // is cut: at width 4, "abcdefghij" becomes "abcd", "efgh" and "ij".
      if (cut == std::string::npos || cut == 0) cut = width;
      lines.push_back(paragraph.substr(0, cut));
      paragraph.erase(0, cut == width ? cut : cut + 1);
    }
    lines.push_back(paragraph);
    start = end + 1;
  }
  return lines;
}

void ShowMessageBox(const X11Connection& connection, X11Events& events, xcb_window_t owner,
                    const std::string& caption, const std::string& text) {
  // Written before any request to X, so the text is out even if the window does not appear.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  xcb_connection_t* c = connection.Get();
  const std::vector<std::string> lines = MessageLines(text, kLineChars);
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int textLeft = kMargin * 2 + kSignSize;
  // A single line of 20 characters gives 64 + 120 + 16 = 200 pixels. The minimum of 107, for the
  // button and its margins, counts for lines of up to 4 characters.
  const int width = std::max(textLeft + static_cast<int>(longest) * kCharWidth + kMargin,
                             kButtonWidth + 2 * kMargin);
  // Up to two lines (30 pixels) the sign's 32 decide the height; three lines take 45.
  const int textHeight = std::max(static_cast<int>(lines.size()) * kLineHeight, kSignSize);
  const int buttonTop = kMargin + textHeight + kMargin;
  const int height = buttonTop + kButtonHeight + kMargin;
  // Both the painting and the click test use this rectangle.
  const xcb_rectangle_t button{static_cast<std::int16_t>((width - kButtonWidth) / 2),
                               static_cast<std::int16_t>(buttonTop), kButtonWidth, kButtonHeight};

  const xcb_screen_t& screen = connection.Screen();
  const xcb_window_t box = xcb_generate_id(c);
  // The values must stand in the order of their mask bits, the background before the event mask.
  const std::uint32_t values[] = {kFace, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                                             XCB_EVENT_MASK_BUTTON_RELEASE |
                                             XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, box, connection.Root(),
                    static_cast<std::int16_t>((screen.width_in_pixels - width) / 2),
                    static_cast<std::int16_t>((screen.height_in_pixels - height) / 2),
                    static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const X11Atoms& atoms = connection.Atoms();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, atoms.netWmName, atoms.utf8String, 8,
                      static_cast<std::uint32_t>(caption.size()), caption.data());
  // The older property too, for window managers that don't read the first.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, XCB_ATOM_WM_NAME, atoms.utf8String, 8,
                      static_cast<std::uint32_t>(caption.size()), caption.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, box, atoms.netWmWindowType, XCB_ATOM_ATOM, 32, 1,
                      &atoms.netWmWindowTypeDialog);
  if (owner != XCB_NONE) xcb_icccm_set_wm_transient_for(c, box, owner);
  // With this protocol the window manager asks for the close by a message, handled in the loop,
  // instead of cutting off the program's connection.
  xcb_atom_t protocols[] = {atoms.wmDeleteWindow};
  xcb_icccm_set_wm_protocols(c, box, atoms.wmProtocols, 1, protocols);
  xcb_icccm_wm_hints_t hints{};
  xcb_icccm_wm_hints_set_input(&hints, 1);
  xcb_icccm_set_wm_hints(c, box, &hints);
  const xcb_font_t font = xcb_generate_id(c);
  xcb_open_font(c, font, 5, "fixed");
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const std::uint32_t gcValues[] = {kBlack, kFace, font};
  xcb_create_gc(c, gc, box, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, gcValues);
  // Mapped after the properties are set, because the window manager reads them when the window is
  // mapped.
  xcb_map_window(c, box);
  // Without the flush the requests could stay in the buffer while the loop waits for an Expose.
  connection.Flush();

  const auto paint = [&] {
    Fill(c, box, gc, kStopRed,
         {kMargin, kMargin, static_cast<std::uint16_t>(kSignSize), kSignSize});
    // The white bar across the sign: 20 by 6 pixels, 6 in from its sides and centred in its
    // height.
    Fill(c, box, gc, kWhite, {kMargin + 6, kMargin + kSignSize / 2 - 3, kSignSize - 12, 6});
    Fill(c, box, gc, kBlack, button);
    // One pixel smaller on each side, which leaves the black below as a border.
    Fill(c, box, gc, kWhite,
         {static_cast<std::int16_t>(button.x + 1), static_cast<std::int16_t>(button.y + 1),
          static_cast<std::uint16_t>(button.width - 2),
          static_cast<std::uint16_t>(button.height - 2)});
    // xcb_image_text_8 also fills the cells behind the letters, so the background must match the
    // window's face.
    const std::uint32_t ink[] = {kBlack, kFace};
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND, ink);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The length travels in one byte, hence the limit of 255. The y given is the baseline: 27
      // for the first line, 42 for the second.
      xcb_image_text_8(c, static_cast<std::uint8_t>(std::min<std::size_t>(lines[i].size(), 255)),
                       box, gc, static_cast<std::int16_t>(textLeft),
                       static_cast<std::int16_t>(kMargin + 11 + static_cast<int>(i) * kLineHeight),
                       lines[i].c_str());
    }
    const std::uint32_t onWhite[] = {kBlack, kWhite};
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND, onWhite);
    // Two characters of 6 pixels are centred by starting 6 left of the middle.
    xcb_image_text_8(c, 2, box, gc, static_cast<std::int16_t>(button.x + kButtonWidth / 2 - 6),
                     static_cast<std::int16_t>(button.y + 16), "OK");
    connection.Flush();
  };

  bool open = true;
  bool focused = false;
  while (open) {
    const X11Event event = events.Take(
        [box](const xcb_generic_event_t* e) {
          switch (X11EventType(e)) {
            case XCB_EXPOSE: return reinterpret_cast<const xcb_expose_event_t*>(e)->window == box;
            case XCB_KEY_PRESS:
            case XCB_BUTTON_RELEASE:
              // Key and button events have the same layout, so one cast serves both.
              return reinterpret_cast<const xcb_key_press_event_t*>(e)->event == box;
            case XCB_CLIENT_MESSAGE:
              return reinterpret_cast<const xcb_client_message_event_t*>(e)->window == box;
            case XCB_DESTROY_NOTIFY:
              return reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == box;
            default: return false;
          }
        },
        std::chrono::steady_clock::now() + std::chrono::hours(24));
    // No event closes nothing: the loop waits again with a new deadline.
    if (event == nullptr) continue;
    switch (X11EventType(event.get())) {
      case XCB_EXPOSE:
        // Once it shows, the box takes the keyboard: it is modal.
        if (!focused) {
          focused = true;
          xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, box, XCB_CURRENT_TIME);
        }
        paint();
        break;
      case XCB_KEY_PRESS: {
        const xcb_keycode_t key =
            reinterpret_cast<const xcb_key_press_event_t*>(event.get())->detail;
        open = key != kEscape && key != kEnter && key != kKeypadEnter && key != kSpace;
        break;
      }
      case XCB_BUTTON_RELEASE: {
        const auto& b = *reinterpret_cast<const xcb_button_release_event_t*>(event.get());
        // The right and bottom edges are outside: a button at x 62 takes 62 to 136.
        open = !(b.event_x >= button.x && b.event_x < button.x + button.width &&
                 b.event_y >= button.y && b.event_y < button.y + button.height);
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        const auto& m = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        open = !(m.type == atoms.wmProtocols && m.data.data32[0] == atoms.wmDeleteWindow);
        break;
      }
      // The filter lets one other kind through, DestroyNotify: the window is gone, so the wait
      // ends.
      default: open = false; break;
    }
  }
  xcb_free_gc(c, gc);
  xcb_close_font(c, font);
  xcb_destroy_window(c, box);
  // Sends the destruction now, so the box doesn't linger until the program's next flush.
  connection.Flush();
}

}  // namespace mp
