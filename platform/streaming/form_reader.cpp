/*
 * Builds a form by carrying out the parsed lines of its definition in order. The whole text is
 * parsed before the first line is applied, so a malformed definition leaves the form untouched,
 * whereas a fault in a later step stops the work halfway. A stack of scopes tells which object a
 * value belongs to, and the class registry supplies the code that creates objects, sets properties
 * and binds events. The bound handlers share a flag with the reader and stay silent until it is
 * destroyed.
 */
#include "platform/streaming/form_reader.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/streaming/definition_syntax.h"
#include "platform/ui/application.h"

namespace mp {

namespace {

// A handler that does nothing while its window is still being read (its
// methods may rely on every field being stored) and afterwards tells the
// form's application of each call before running the method.
AnyEvent Observed(TForm& form, const std::string& method, std::shared_ptr<const bool> reading,
                  AnyEvent handler) {
  return std::visit(
      [&form, &method, &reading](auto& inner) -> AnyEvent {
        using Handler = std::decay_t<decltype(inner)>;
        // The wrapper is put back into the same handler type, so the AnyEvent keeps its index and
        // the event's bind can take it out again. It holds the form by plain pointer, so the form
        // has to outlive it, and it looks up the owner at each call: an owner that is no
        // TApplication is simply not told.
        return Handler([form = &form, method, reading, inner = std::move(inner)](auto... args) {
          if (*reading) return;
          if (const auto* app = dynamic_cast<const TApplication*>(form->Owner())) {
            app->MethodCalled(*form, method);
          }
          inner(args...);
        });
      },
      handler);
}

class FormReader {
 public:
  FormReader(TForm& form, const ClassRegistry& classes) : m_form(form), m_classes(classes) {}
  // Runs when Read throws as well, so handlers bound before a fault start working then. The flag
  // is shared, so they can still read it once the reader is gone.
  ~FormReader() { *m_reading = false; }
  // A copy would share the flag, and its destructor would switch the handlers on too early.
  FormReader(const FormReader&) = delete;
  FormReader& operator=(const FormReader&) = delete;

  void Read(std::string_view text) {
    // m_scopes[d] is the object that the lines at depth d + 1 belong to.
    for (const DefinitionLine& line : ParseDefinition(text)) {
      switch (line.kind) {
        case DefinitionLine::Kind::Object:
          if (line.depth == 0) {
            BeginWindow(line);
          } else {
            // ParseDefinition has made sure that the depth is at most the number of open scopes,
            // so this only drops the finished ones. With the window and Image1 open, an object at
            // depth 1 cuts the stack to the window.
            m_scopes.resize(static_cast<std::size_t>(line.depth));
            BeginObject(line, m_scopes.back());
          }
          break;
        case DefinitionLine::Kind::Value:
          m_scopes.resize(static_cast<std::size_t>(line.depth));
          SetValue(line, m_scopes.back());
          break;
        case DefinitionLine::Kind::End: CheckFieldsStored(line); break;
      }
    }
  }

 private:
  struct Scope {
    TComponent* object = nullptr;
    const ClassInfo* info = nullptr;
    std::string className;  // as written: TForm1 for the window
  };

  [[noreturn]] static void Fail(const DefinitionLine& line, const std::string& message) {
    throw DefinitionError(line.line, message);
  }

  void BeginWindow(const DefinitionLine& line) {
    const std::string formClass = m_form.ClassName();
    if (line.className != formClass) {
      Fail(line, "the definition is of class " + line.className + ", not of " + formClass);
    }
    // Properties of the window are looked up under TForm; the form's own class name serves for the
    // comparison above and for messages.
    const ClassInfo* info = m_classes.Find("TForm");
    assert(info != nullptr && "the registry has no TForm");
    m_form.SetName(line.name);
    // Entered like any other name, so no placed object can take the window's.
    m_names.emplace(line.name, line.line);
    m_scopes.push_back({&m_form, info, formClass});
  }

  void BeginObject(const DefinitionLine& line, const Scope& enclosing) {
    // The window paints and sizes only the controls placed directly on it.
    if (enclosing.object != &m_form) {
      Fail(line, line.name + " stands inside " + enclosing.object->Name() +
                     ": objects are placed directly on the window");
    }
    const ClassInfo* info = m_classes.Find(line.className);
    if (info == nullptr) Fail(line, "unknown class '" + line.className + "'");
    if (!info->create) Fail(line, "a " + line.className + " cannot be created from a definition");
    if (const auto it = m_names.find(line.name); it != m_names.end()) {
      Fail(line,
           "duplicate name '" + line.name + "' (first on line " + std::to_string(it->second) + ")");
    }
    // Looked up before anything is created, so an unknown class, a duplicate name or a missing
    // field leaves no stray object behind.
    const PublishedField* field = FindField(line.name);
    if (field == nullptr) {
      Fail(line, m_form.ClassName() + " has no published field '" + line.name + "'");
    }

    TComponent* object = info->create(&m_form);  // owned by the form from here on
    if (auto* control = dynamic_cast<TControl*>(object); control != nullptr) {
      control->SetParent(&m_form);
    }
    object->SetName(line.name);
    // Refuses an object whose class does not fit the field. The object already exists by then and
    // stays with the form.
    if (!field->assign(m_form, object)) {
      Fail(line, "the published field '" + line.name + "' of " + m_form.ClassName() + " is a " +
                     field->className + ", not a " + line.className);
    }
    m_names.emplace(line.name, line.line);
    m_storedFields.push_back(field->name);
    // Done last, because the push may move the stack and leave `enclosing` dangling.
    m_scopes.push_back({object, info, line.className});
  }

  void SetValue(const DefinitionLine& line, const Scope& scope) {
    // Events and properties are written alike, and only the registry tells them apart. Events are
    // tried first, so they win if a name is both.
    if (const EventInfo* event = scope.info->FindEvent(line.property); event != nullptr) {
      BindEvent(line, scope, *event);
      return;
    }
    const PropertyInfo* property = scope.info->FindProperty(line.property);
    if (property == nullptr) {
      Fail(line, "unknown property '" + line.property + "' of " + scope.className);
    }
    try {
      property->apply(*scope.object, line.value);
    } catch (const ValueError& error) {
      // A DefinitionValue carries no line number, so the line, property and class are added to the
      // error here.
      Fail(line, "bad value for " + line.property + " of " + scope.className + ": " + error.what());
    }
  }

  void BindEvent(const DefinitionLine& line, const Scope& scope, const EventInfo& event) {
    const std::string where = line.property + " of " + scope.className;
    if (line.value.kind != DefinitionValue::Kind::Name) {
      Fail(line, "bad value for " + where + ": expected a method name, found " +
                     DescribeKind(line.value.kind));
    }
    const std::string& methodName = line.value.text;
    const auto methods = m_form.PublishedMethods();
    const auto method = std::find_if(methods.begin(), methods.end(), [&](const PublishedMethod& m) {
      return m.name == methodName;
    });
    if (method == methods.end()) {
      Fail(line, m_form.ClassName() + " has no published method '" + methodName + "'");
    }
    AnyEvent handler = method->bind(m_form);
    // Has to come before the bind, where std::get would throw on another type. A TNotifyEvent
    // method (index 0) named for an event that takes a TMouseEvent (index 1) is reported here with
    // both type names.
    if (handler.index() != event.eventType) {
      Fail(line, methodName + " is a " + EventTypeName(handler.index()) + " but " + where +
                     " takes a " + EventTypeName(event.eventType));
    }
    event.bind(*scope.object, Observed(m_form, methodName, m_reading, std::move(handler)));
  }

  // Every published field receives its object: the window's handlers rely on it.
  void CheckFieldsStored(const DefinitionLine& line) const {
    // BeginObject refuses an object without a field; this is the other half, a field without an
    // object. It can only be judged at `end`, once all objects have been read.
    for (const PublishedField& field : m_form.PublishedFields()) {
      if (std::find(m_storedFields.begin(), m_storedFields.end(), field.name) ==
          m_storedFields.end()) {
        Fail(line, "the definition has no object for the published field '" + field.name + "' of " +
                       m_form.ClassName());
      }
    }
  }

  [[nodiscard]] const PublishedField* FindField(const std::string& name) const {
    const auto fields = m_form.PublishedFields();
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const PublishedField& f) { return f.name == name; });
    return it == fields.end() ? nullptr : &*it;
  }

  TForm& m_form;
  const ClassRegistry& m_classes;
  // True until the reading ends; the handlers bound meanwhile hold it.
  std::shared_ptr<bool> m_reading = std::make_shared<bool>(true);
  std::vector<Scope> m_scopes;
  std::map<std::string, int> m_names;  // object name -> line it was created on
  std::vector<std::string> m_storedFields;
};

}  // namespace

void ReadForm(TForm& form, std::string_view definition, const ClassRegistry& classes) {
  // The temporary reader is destroyed at the end of this statement, so the handlers are live when
  // ReadForm returns.
  FormReader(form, classes).Read(definition);
}

}  // namespace mp
