/*
 * Turns the program's current state into lines of text, and gives other code a way to reach the
 * drawing surface and to write a colour. FormatState owns one string stream and passes it to the
 * small line writers, so the order of its calls is the order of the output. Those writers only
 * append. Controls that the form holds as pointers are read through Field, which turns a null one
 * into a ProgramFailure. The text leaves only as a finished string, so an exception on the way
 * yields no partial block.
 */
#include "tools/replay/dump.h"

#include <sstream>

#include "platform/graphics/canvas.h"
#include "tools/replay/script_error.h"
#include "tools/replay/text_quote.h"

namespace mp::replay {

namespace {

// The name serves only the error message. The returned reference is to the form's own control, not
// a copy.
template <class T>
const T& Field(const T* control, const char* name) {
  if (control == nullptr) throw ProgramFailure(std::string("the main window has no ") + name);
  return *control;
}

const char* StateName(WindowState state) {
  switch (state) {
    case WindowState::Normal: return "normal";
    case WindowState::Maximized: return "maximized";
    case WindowState::Minimized: return "minimized";
  }
  // The switch has no default, so this is reached only by a value outside the three cases.
  return "normal";
}

const char* ScrollBarsName(bool horizontal, bool vertical) {
  if (horizontal && vertical) return "both";
  if (horizontal) return "horizontal";
  if (vertical) return "vertical";
  return "none";
}

std::string NameOf(const TControl* control, const TForm& form) {
  if (control == nullptr) return "none";
  // The form itself is recognised by address, because the control may be the window rather than
  // something on it.
  if (control == &form) return form.Name();
  return control->Name();
}

void SurfaceLines(std::ostream& out, const TBitmap* surface) {
  // Without a surface this is the only line written: the pen, brush and position lines are left
  // out, so the length of the block varies.
  if (surface == nullptr) {
    out << "Surface=none\n";
    return;
  }
  out << "Surface=" << surface->Width() << 'x' << surface->Height() << '\n';
  // The picture exists, so asking it for its canvas creates nothing that
  // the program could notice.
  const TCanvas& canvas = const_cast<TBitmap*>(surface)->Canvas();
  out << "Pen.Color=" << canvas.Pen().Color() << '\n'
      << "Pen.Width=" << canvas.Pen().Width() << '\n'
      << "Brush.Color=" << canvas.Brush().Color() << '\n'
      << "PenPos=" << canvas.PenPos().X << ',' << canvas.PenPos().Y << '\n';
}

void FocusLines(std::ostream& out, const TForm& form) {
  // In an inactive window this is null even if the form still has an active control, so both Focus
  // and Selection read "none".
  const TWinControl* focused = form.WindowActive() ? form.ActiveControl() : nullptr;
  out << "Focus=" << (form.WindowActive() ? NameOf(focused, form) : "none") << '\n';
  // The cast gives null for a null pointer as well as for a control that is no TEdit, so one else
  // branch covers both.
  if (const auto* edit = dynamic_cast<const TEdit*>(focused)) {
    out << "Selection=" << edit->SelStart() << ',' << edit->SelLength() << '\n';
  } else {
    out << "Selection=none\n";
  }
  out << "Capture=" << NameOf(form.CaptureControl(), form) << '\n';
}

void CallsLine(std::ostream& out, const TForm& form, const std::map<std::string, int>& calls) {
  out << "Calls=";
  const char* separator = "";
  // Walks the form's methods, not the counts, so a method that never ran still appears and the
  // order is the form's. With methods A and B and the counts {A: 3} the line is "Calls=A:3,B:0".
  for (const PublishedMethod& method : form.PublishedMethods()) {
    const auto count = calls.find(method.name);
    out << separator << method.name << ':' << (count != calls.end() ? count->second : 0);
    separator = ",";
  }
  out << '\n';
}

void WindowLines(std::ostream& out, const TForm& form, const HeadlessHost& host) {
  const WindowGeometry g = host.Geometry();
  out << "Window=" << StateName(g.state) << ' ' << g.outer.Left << ',' << g.outer.Top << ' '
      << g.outer.Width() << 'x' << g.outer.Height() << " client=" << g.client.Width << 'x'
      << g.client.Height << '\n';
  const TPoint scroll = form.ScrollPos();
  out << "FormScrollBars="
      << ScrollBarsName(form.HorzScrollBarVisible(), form.VertScrollBarVisible()) << ' ' << scroll.X
      << ',' << scroll.Y << '\n';
  const TFont& font = form.WindowFont();
  out << "Font=" << font.Height() << ' ' << font.Face().ZeroHeight() << ' '
      << QuoteText(font.Face().Family()) << '\n';
  out << "Bounds=";
  const char* separator = "";
  // Commas join the four numbers of one control, a space divides the controls: "A:8,16,100,20
  // B:8,40,100,20".
  for (const TControl* c : form.Controls()) {
    const TRect& b = c->BoundsRect();
    out << separator << c->Name() << ':' << b.Left << ',' << b.Top << ',' << b.Width() << ','
        << b.Height();
    separator = " ";
  }
  out << '\n';
}

}  // namespace

// A null result means that the image has no picture yet. A missing image control throws in Field
// instead. The caller borrows the bitmap and must not delete it.
const TBitmap* Surface(const TForm1& form) {
  return Field(form.Image1, "Image1").Picture();
}

std::string HexColor(TColor rgb) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  // Red sits in the lowest byte, so it is taken first. 0x102030 gives 30, then 20, then 10, hence
  // "#302010". Bits above the lowest 24 are ignored.
  for (const unsigned shift : {0U, 8U, 16U}) {
    const unsigned channel = (static_cast<unsigned>(rgb) >> shift) & 0xFFU;
    out += kDigits[channel >> 4U];
    out += kDigits[channel & 0xFU];
  }
  return out;
}

std::string FormatState(const TForm1& form, HeadlessHost& host,
                        const std::map<std::string, int>& calls) {
  std::ostringstream out;
  out << "CurrentColor=" << CurrentColor << '\n';
  out << "ScrollBar1.Position=" << Field(form.ScrollBar1, "ScrollBar1").Position() << '\n'
      << "ScrollBar2.Position=" << Field(form.ScrollBar2, "ScrollBar2").Position() << '\n'
      << "ScrollBar3.Position=" << Field(form.ScrollBar3, "ScrollBar3").Position() << '\n';
  const TEdit& edit1 = Field(form.Edit1, "Edit1");
  out << "Edit1.Text=" << QuoteText(edit1.Text()) << '\n'
      << "Edit1.Color=" << edit1.Color() << '\n'
      << "Edit2.Text=" << QuoteText(Field(form.Edit2, "Edit2").Text()) << '\n'
      << "Edit3.Text=" << QuoteText(Field(form.Edit3, "Edit3").Text()) << '\n'
      << "Edit4.Text=" << QuoteText(Field(form.Edit4, "Edit4").Text()) << '\n';
  const TSpinEdit& spin = Field(form.SpinEdit1, "SpinEdit1");
  out << "SpinEdit1.Text=" << QuoteText(spin.Text()) << '\n'
      << "SpinEdit1.Value=" << spin.Value() << '\n';
  SurfaceLines(out, Surface(form));
  FocusLines(out, form);
  out << "Clipboard=" << QuoteText(host.ClipboardText()) << '\n'
      << "Beeps=" << host.Beeps() << '\n'
      << "MessageBoxes=" << host.MessageBoxes() << '\n';
  CallsLine(out, form, calls);
  WindowLines(out, form, host);
  // The primary selection comes back as an optional, and value_or makes sure that the line is
  // printed even when there is none.
  out << "Primary=" << QuoteText(host.ClipboardText(Selection::Primary).value_or("")) << '\n'
      << "Cursor=" << (host.Cursor() == CursorShape::IBeam ? "ibeam" : "arrow") << '\n';
  // A closing mark lets a reader find the end of a block whose number of lines is not fixed.
  out << "end\n";
  return out.str();
}

}  // namespace mp::replay
