// A text put into an edit box by assistive technology (AT-SPI's
// SetTextContents), of 10^4, 10^5 and 3 * 10^5 characters, over the text of
// the same length it replaces: one edit, told once, and the repaint; its
// cost should grow with the text's length, not with its square.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/controls/edit.h"
#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/accessible.h"
#include "src/main_form.h"
#include "src/program.h"

namespace {

// Hears every event, as the bridge does, and keeps none.
class SilentBridge : public mp::AccessibilityBridge {
 public:
  void Announce(const mp::AccessibleEvent& /*event*/) override {}
  void Detach() override {}
};

void BM_SetTextContents(benchmark::State& state) {
  mp::HeadlessHost host;
  SilentBridge bridge;
  host.ListenForAccessibility(&bridge);
  auto app = StartProgram(host, "mixpaint");
  mp::HeadlessDriver drive(host, *app);
  app->ShowMainForm();
  drive.Pump();
  drive.Shown();
  mp::AccessibleNode& box = Form1->Edit1->Accessible();
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::u32string texts[2] = {std::u32string(length, U'a'), std::u32string(length, U'b')};
  int next = 0;
  for (auto _ : state) {
    const int held = static_cast<int>(box.Text().size());
    box.ReplaceText(0, held, texts[next]);
    drive.Pump();
    next = 1 - next;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  app.reset();
  Form1 = nullptr;
}
BENCHMARK(BM_SetTextContents)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
