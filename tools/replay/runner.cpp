/*
 * Takes script commands one at a time and sorts them into three phases. Set-up commands only fill
 * m_settings and m_fontFile; Start uses these to build the host, the optional recorder, the
 * application and the driver, in that order. After that, input goes through the driver, and output
 * commands read the form or the host and write to m_out or to a PNG file. A non-null m_app is the
 * sign that the program has started.
 */
#include "tools/replay/runner.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/graphics/font.h"
#include "src/main_form.h"
#include "src/program.h"
#include "tools/replay/dump.h"
#include "tools/replay/png_writer.h"
#include "tools/replay/script_error.h"

namespace mp::replay {

namespace {

// The name the program runs under, which gives the application its title.
constexpr const char* kProgramPath = "mixpaint";

}  // namespace

// Only a reference to the stream is kept, so the stream must outlive the runner.
Runner::Runner(std::ostream& out) : m_out(out) {}

Runner::~Runner() {
  // The driver refers to the application, the application to the host.
  m_driver.reset();
  // Done here and not left to the members' own destruction: m_calls is declared after m_app and
  // would go first, while the application's method observer still refers to it.
  m_app.reset();
  // When recording, the application's host is the recorder, and the recorder in turn refers to
  // m_host, so it has to go between the two.
  m_recorder.reset();
  m_host.reset();
}

// Looks up the global Form1 on each call instead of keeping a pointer.
TForm1& Runner::Form() const {
  if (Form1 == nullptr) throw ProgramFailure("the main window does not exist");
  return *Form1;
}

void Runner::Execute(const Command& c) {
  if (IsSetUp(c.op)) {
    // Start has already used the settings by now, so a later change would have no effect. It is
    // refused rather than silently ignored.
    if (m_app) {
      throw ScriptError(c.name +
                        ": set-up commands must come before start and every other command");
    }
    SetUp(c);
    return;
  }
  if (c.op == Op::Start) {
    if (m_app) throw ScriptError("start: the window was already started");
    Start();
    return;
  }
  // The first command that is neither set-up nor start brings the program up by itself. An
  // explicit start after it is therefore an error too.
  if (!m_app) Start();
  switch (c.op) {
    case Op::Move:
    case Op::Down:
    case Op::Up:
    case Op::Click:
    case Op::Drag:
    case Op::Wheel: Mouse(c); break;
    case Op::Key:
    case Op::KeyDown:
    case Op::KeyUp:
    case Op::Type: Keyboard(c); break;
    case Op::Clipboard: m_host->SetClipboardText(Selection::Clipboard, c.text); break;
    case Op::Primary: m_host->SetClipboardText(Selection::Primary, c.text); break;
    case Op::Wait: m_driver->Wait(c.numbers[0]); break;
    case Op::Resize: m_driver->Resize(c.numbers[0], c.numbers[1]); break;
    case Op::Maximize:
    case Op::Minimize:
    case Op::Restore:
    case Op::Deactivate:
    case Op::Activate:
    case Op::Close: WindowCommand(c.op); break;
    // The dump, probe, count and save commands arrive here.
    default: Output(c); break;
  }
}

// --- set-up and start ----------------------------------------------------------

void Runner::SetUp(const Command& c) {
  // Nothing reaches a host yet. Repeating a command overwrites the earlier value, so the last one
  // counts.
  switch (c.op) {
    case Op::Dpi: m_settings.pixelsPerInch = c.numbers[0]; break;
    case Op::Frame:
      m_settings.frame = {c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3]};
      break;
    case Op::Screen: m_settings.screen = {c.numbers[0], c.numbers[1]}; break;
    case Op::Show: m_settings.showCommand = c.show; break;
    case Op::Decimal: m_settings.decimalSeparator = c.text; break;
    case Op::Font: {
      std::error_code error;
      // The error_code overload reports a missing path as false instead of throwing. Opening the
      // stream then tests that the file can really be read.
      if (!std::filesystem::is_regular_file(c.text, error) || !std::ifstream(c.text)) {
        throw ScriptError("font: cannot read the font file '" + c.text + "'");
      }
      // The window's font height as designed; a font that cannot give it is
      // no font for the window.
      constexpr int kDesignedFontHeight = -11;
      if (const std::string problem = FontFileProblem(c.text, kDesignedFontHeight);
          !problem.empty()) {
        throw ScriptError("font: cannot use '" + c.text + "' as the window's font: " + problem);
      }
      // Stored only after both checks, so a rejected file never becomes the font that Start uses.
      m_fontFile = c.text;
      break;
    }
    default: break;
  }
}

void Runner::Start() {
  SetFontFileOverride(m_fontFile);
  m_host = std::make_unique<HeadlessHost>(m_settings);
  Host* host = m_host.get();
  if (m_recordTo != nullptr) {
    // The callbacks below hold their own copies of the settings and the font file name, so they
    // don't depend on this function's locals after it returns.
    const HeadlessSettings settings = m_settings;
    m_recorder = std::make_unique<RecordingHost>(
        *m_host, std::move(m_recordTo),
        RecordedDesktop{.frame = [settings] { return settings.frame; },
                        .workArea = [settings] { return settings.screen; },
                        .fontFile = [file = m_fontFile] { return file; },
                        .clockRuns = false});
    // Only the program talks to the recorder. The driver and the output commands keep using m_host
    // directly.
    host = m_recorder.get();
  }
  try {
    m_app = StartProgram(*host, kProgramPath, [this](TApplication& app) {
      // The first run of a method creates its entry at 0 and raises it to 1. Capturing this is
      // possible because a Runner can't be copied or moved.
      app.SetMethodObserver([this](const TForm&, const std::string& method) { ++m_calls[method]; });
    });
  } catch (const std::exception& error) {
    // Gives start-up errors the type that callers tell apart from a ScriptError.
    throw ProgramFailure(error.what());
  }
  // Needs both the host and the application, and must exist before the pumping that follows the
  // showing of the form.
  m_driver = std::make_unique<HeadlessDriver>(*m_host, *m_app);
  m_app->ShowMainForm();
  m_driver->Pump();
  m_driver->Shown();
}

// --- the window ------------------------------------------------------------------

void Runner::WindowCommand(Op op) {
  switch (op) {
    case Op::Maximize: m_driver->Maximize(); break;
    case Op::Minimize: m_driver->Minimize(); break;
    case Op::Restore: m_driver->Restore(); break;
    case Op::Deactivate: m_driver->Deactivate(); break;
    case Op::Activate: m_driver->Activate(); break;
    case Op::Close:
      m_driver->Close();
      // Set only once Close has returned without throwing. Execute doesn't test the flag; it is
      // there for the caller to ask through Closed().
      m_closed = true;
      break;
    default: break;
  }
}

// --- the mouse --------------------------------------------------------------------

void Runner::Mouse(const Command& c) {
  switch (c.op) {
    case Op::Move: m_driver->MoveTo(c.numbers[0], c.numbers[1]); break;
    case Op::Down: m_driver->Press(c.button); break;
    case Op::Up: m_driver->Release(c.button); break;
    case Op::Click:
      // The position is optional. Without two numbers the click happens wherever the pointer
      // already is.
      if (c.numbers.size() == 2) m_driver->MoveTo(c.numbers[0], c.numbers[1]);
      m_driver->Press(c.button);
      m_driver->Release(c.button);
      break;
    case Op::Drag: {
      const TPoint from{c.numbers[0], c.numbers[1]};
      m_driver->MoveTo(from.X, from.Y);
      m_driver->Press(mbLeft);
      // The button goes down at the starting point and comes up only after the last point of the
      // path, so the program sees these moves with the button held. A drag uses the left button
      // whatever c.button says.
      for (const TPoint p : DragPath(from, {c.numbers[2], c.numbers[3]}, c.count)) {
        m_driver->MoveTo(p.X, p.Y);
      }
      m_driver->Release(mbLeft);
      break;
    }
    case Op::Wheel: m_driver->Wheel(c.numbers[0], c.numbers[1]); break;
    default: break;
  }
}

// --- the keyboard ---------------------------------------------------------------------

void Runner::Keyboard(const Command& c) {
  switch (c.op) {
    case Op::Key:
      // Each round is a complete tap, so a count of 3 gives three presses and three releases, not
      // one long hold.
      for (int i = 0; i < c.count; ++i) m_driver->KeyTap(c.key.key, c.key.mods);
      break;
    case Op::KeyDown:
      // A keydown of a key already down is an auto-repeat press.
      m_driver->KeyDown(c.key.key, c.key.mods, m_driver->IsDown(c.key.key));
      break;
    case Op::KeyUp: {
      // Checked before the driver is touched, so a stray keyup stops the script and sends the
      // program nothing.
      if (!m_driver->IsDown(c.key.key)) throw ScriptError("keyup: '" + c.text + "' is not down");
      m_driver->KeyUp(c.key.key);
      break;
    }
    case Op::Type: m_driver->Type(c.text); break;
    default: break;
  }
}

// --- output ---------------------------------------------------------------------------

void Runner::Output(const Command& c) {
  // Fetched for every output command, so a missing main window or image control fails even a save
  // of the window. A null surface is left to each case: probe prints "none", count prints 0, and
  // save surface throws.
  const TBitmap* surface = Surface(Form());
  switch (c.op) {
    case Op::Dump: m_out << FormatState(Form(), *m_host, m_calls); break;
    case Op::Probe: {
      const int x = c.numbers[0];
      const int y = c.numbers[1];
      m_out << "probe " << x << ' ' << y << ' ';
      // The null test must come first, as the later ones use the surface. On a 4x3 surface 3,2 is
      // the last valid point, and 4,0 prints "none".
      if (surface != nullptr && x >= 0 && y >= 0 && x < surface->Width() && y < surface->Height()) {
        m_out << HexColor(surface->GetPixel(x, y)) << '\n';
      } else {
        m_out << "none\n";
      }
      break;
    }
    case Op::Count: {
      long long n = 0;
      if (surface != nullptr) {
        // The colour is converted once to the form in which the rows are stored, so the loop can
        // compare whole pixels.
        const Pixel wanted = PixelFromRGB(c.color);
        for (int y = 0; y < surface->Height(); ++y) {
          const Pixel* row = surface->Row(y);
          for (int x = 0; x < surface->Width(); ++x) n += row[x] == wanted ? 1 : 0;
        }
      }
      m_out << "count " << HexColor(c.color) << ' ' << n << '\n';
      break;
    }
    case Op::SaveSurface:
      if (surface == nullptr) throw ScriptError("save surface: there is no drawing surface yet");
      // Only read: the view is not kept.
      WritePng(c.text, const_cast<TBitmap*>(surface)->View());
      break;
    // Takes the host's screen, so it needs no drawing surface.
    case Op::SaveWindow: WritePng(c.text, m_host->Screen()); break;
    default: break;
  }
  // Hands the result on before the next command runs, so a reader at the other end needn't wait
  // for the script to finish.
  m_out.flush();
}

}  // namespace mp::replay
