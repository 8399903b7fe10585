// The window-definition reader on any text: the syntax alone, then a whole
// TForm1 built from it on the headless host and scaled to the screen. A text
// that is no definition must fail with a DefinitionError naming its line;
// nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/streaming/definition_error.h"
#include "platform/streaming/definition_syntax.h"
#include "platform/streaming/form_reader.h"
#include "platform/ui/application.h"
#include "src/main_form.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mp::fuzz::Require;

// What a parse that succeeds promises: the window first, nesting one level
// at a time, lines in order, `end` last and only last.
void CheckLines(const std::vector<mp::DefinitionLine>& lines) {
  using Kind = mp::DefinitionLine::Kind;
  Require(lines.size() >= 2, "a definition holds a window and its end");
  Require(lines.front().kind == Kind::Object && lines.front().depth == 0, "the window comes first");
  Require(lines.back().kind == Kind::End && lines.back().depth == 0, "end comes last");
  int previousLine = 0;
  int previousDepth = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const mp::DefinitionLine& line = lines[i];
    Require(line.line > previousLine, "lines come in the order written");
    Require(i == 0 || line.kind == Kind::End || line.depth >= 1, "only the window is at depth 0");
    Require(line.depth <= previousDepth + 1, "nesting goes one level at a time");
    Require(line.kind != Kind::End || i + 1 == lines.size(), "nothing follows end");
    Require(line.kind != Kind::Object || (!line.name.empty() && !line.className.empty()),
            "an object has a name and a class");
    Require(line.kind != Kind::Value || !line.property.empty(), "a value names its property");
    previousLine = line.line;
    previousDepth = line.depth;
  }
}

int LineCount(std::string_view text) {
  int lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

bool EveryFieldStored(const TForm1& form) {
  return form.XPManifest1 != nullptr && form.SpinEdit1 != nullptr && form.Image1 != nullptr &&
         form.ScrollBar1 != nullptr && form.ScrollBar2 != nullptr && form.ScrollBar3 != nullptr &&
         form.Edit1 != nullptr && form.Button1 != nullptr && form.Edit2 != nullptr &&
         form.Edit3 != nullptr && form.Edit4 != nullptr;
}

// An event is bound when its line is read, so a value applied after the
// binding can run the handler while the window is still being read. TForm1's
// handlers use the controls the definition stores, and one that runs before
// they are all stored follows a null field: a fault of such a definition
// (the program's own binds every event after the values), kept in
// docs/reliability.md. The handler is stopped before it runs, so that the
// search goes on past it.
struct HandlerBeforeTheWindowIsComplete {};

void CheckError(const mp::DefinitionError& error, std::string_view text) {
  Require(error.Line() >= 1 && error.Line() <= LineCount(text),
          "an error names a line of the text");
  Require(!error.Message().empty(), "an error says what is wrong");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = mp::fuzz::AsText(data, size);
  bool parsed = false;
  try {
    CheckLines(mp::ParseDefinition(text));
    parsed = true;
  } catch (const mp::DefinitionError& error) {
    CheckError(error, text);
  }

  static mp::HeadlessHost host;
  const auto app = std::make_unique<mp::TApplication>(host, "mixpaint");
  auto* form = new TForm1(app.get());  // owned by the application
  app->SetMethodObserver([form](const mp::TForm& /*on*/, const std::string& /*method*/) {
    if (!EveryFieldStored(*form)) throw HandlerBeforeTheWindowIsComplete{};
  });
  try {
    mp::ReadForm(*form, text);
    Require(parsed, "the reader builds only from a text whose syntax is right");
    Require(EveryFieldStored(*form), "every published field receives its object");
    form->ScaleToScreen(host.Environment().pixelsPerInch);
  } catch (const mp::DefinitionError& error) {
    CheckError(error, text);
  } catch (const HandlerBeforeTheWindowIsComplete&) {
    Require(parsed, "a handler runs only for a text whose syntax is right");
  }
  return 0;
}
