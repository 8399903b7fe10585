// The program's edit boxes holding texts of 0, 10^5 and 1.6 * 10^7
// characters: one key typed or deleted with the caret at the end and at the
// start, in the plain box and in the spin field (whose change handler reads
// the text as a number), and the paste of 1.6 * 10^7 characters (about
// 16 MB) that fills a box. Every key is delivered and painted as the window
// would: a key should cost what it changes and the repaint of what shows,
// whatever the length of the text.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/driver/headless_driver.h"
#include "platform/graphics/utf8.h"
#include "platform/host/headless/headless_host.h"
#include "src/main_form.h"
#include "src/program.h"

namespace {

using mp::Key;
using mp::kModCtrl;

constexpr std::size_t kSixteenMillion = 16'000'000;

// `count` characters of prose, a word of it outside ASCII.
std::string Prose(std::size_t count) {
  static const std::u32string kSentence = U"a quick brown fox, цвет, jumps over the lazy dog. ";
  std::u32string text;
  text.reserve(count);
  while (text.size() < count) text += kSentence;
  text.resize(count);
  return mp::EncodeUtf8(text);
}

// Assistive technology listening, as a screen reader would: it hears every
// announcement and reads nothing more.
class Listener : public mp::AccessibilityBridge {
 public:
  void Announce(const mp::AccessibleEvent& event) override {
    benchmark::DoNotOptimize(event.text.data());
  }
  void Detach() override {}
};

// The whole program on the headless host, its window shown and active;
// with `listener`, assistive technology hears it.
struct Program {
  explicit Program(mp::AccessibilityBridge* listener = nullptr)
      : app(StartHeard(host, listener)), drive(host, *app) {
    app->ShowMainForm();
    drive.Pump();
    drive.Shown();
  }

  // Focuses `box` with a click and pastes `text` over all it holds.
  void PasteInto(const mp::TEdit& box, const std::string& text) {
    const mp::TRect r = Form1->ClientRectOf(box, box.ClientRect());
    drive.Click(mp::mbLeft, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    drive.KeyTap(Key::A, kModCtrl);
    host.SetClipboardText(text);
    drive.KeyTap(Key::V, kModCtrl);
  }

  // Times one key a round into the focused box, after `typed` once:
  // Backspace and `typed` in turn, so that the text keeps its length and
  // every key is an undo step of its own.
  void TimeKeys(benchmark::State& state, const char* typed) {
    drive.Type(typed);
    bool erase = true;
    for (auto _ : state) {
      if (erase) {
        drive.KeyTap(Key::Backspace);
      } else {
        drive.Type(typed);
      }
      erase = !erase;
    }
  }

  static std::unique_ptr<mp::TApplication> StartHeard(mp::HeadlessHost& on,
                                                      mp::AccessibilityBridge* listener) {
    on.ListenForAccessibility(listener);
    return StartProgram(on, "mixpaint");
  }

  mp::HeadlessHost host;
  std::unique_ptr<mp::TApplication> app;
  mp::HeadlessDriver drive;
};

// The lengths of text every key benchmark runs with.
void TextLengths(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(100'000)->Arg(static_cast<std::int64_t>(kSixteenMillion));
  b->Unit(benchmark::kMicrosecond);
}

// `count` spaces: the longest text that still reads as a number once the
// digits are typed after it, so the spin field's handler reads all of it.
std::string Spaces(std::size_t count) {
  return std::string(count, ' ');
}

mp::TEdit& PlainBox() {
  return *Form1->Edit1;
}
// Its handler reads the text as a number on every change.
mp::TEdit& SpinField() {
  return *Form1->SpinEdit1;
}

enum class Caret { AtTheEnd, AtTheStart };

// Keys into `box` after a paste of `fill(n)` characters, n from the range.
void BM_Key(benchmark::State& state, mp::TEdit& (*box)(), std::string (*fill)(std::size_t),
            Caret caret, const char* typed) {
  Program program;
  program.PasteInto(box(), fill(static_cast<std::size_t>(state.range(0))));
  if (caret == Caret::AtTheStart) program.drive.KeyTap(Key::Home);
  program.TimeKeys(state, typed);
}
BENCHMARK_CAPTURE(BM_Key, IntoProseAtTheEnd, PlainBox, Prose, Caret::AtTheEnd, "x")
    ->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_Key, IntoProseAtTheStart, PlainBox, Prose, Caret::AtTheStart, "x")
    ->Apply(TextLengths);
// Prose is no number from its first character on.
BENCHMARK_CAPTURE(BM_Key, IntoSpinFieldAfterProse, SpinField, Prose, Caret::AtTheEnd, "2")
    ->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_Key, IntoSpinFieldAfterSpaces, SpinField, Spaces, Caret::AtTheEnd, "2")
    ->Apply(TextLengths);

// The same keys while assistive technology listens: each one's change, the
// selection's and the caret's are told.
void BM_KeyHeard(benchmark::State& state, Caret caret) {
  Listener listener;
  Program program(&listener);
  program.PasteInto(PlainBox(), Prose(static_cast<std::size_t>(state.range(0))));
  if (caret == Caret::AtTheStart) program.drive.KeyTap(Key::Home);
  program.TimeKeys(state, "x");
}
BENCHMARK_CAPTURE(BM_KeyHeard, IntoProseAtTheEnd, Caret::AtTheEnd)->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_KeyHeard, IntoProseAtTheStart, Caret::AtTheStart)->Apply(TextLengths);

// Ctrl+V of 1.6 * 10^7 characters into the empty box, the repaint included.
void BM_PasteSixteenMegabytes(benchmark::State& state) {
  Program program;
  const std::string text = Prose(kSixteenMillion);
  program.PasteInto(*Form1->Edit1, std::string());
  program.host.SetClipboardText(text);
  for (auto _ : state) {
    program.drive.KeyTap(Key::V, kModCtrl);
    state.PauseTiming();
    Form1->Edit1->SetText(std::string());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PasteSixteenMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace
