// TObject and TComponent: the ownership tree. An owner frees every component
// it owns, last created first, when it is freed itself.
#pragma once

#include <string>
#include <vector>

namespace mp {

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  [[nodiscard]] virtual std::string ClassName() const { return "TObject"; }
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  [[nodiscard]] std::string ClassName() const override { return "TComponent"; }
  [[nodiscard]] TComponent* Owner() const { return m_owner; }
  [[nodiscard]] const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  [[nodiscard]] const std::vector<TComponent*>& Components() const { return m_components; }
  [[nodiscard]] TComponent* FindComponent(const std::string& name) const;
  // Frees every owned component now, last created first.
  void DestroyComponents();

  // Stored design-time place of a component with no place at run time.
  int DesignLeft = 0;
  int DesignTop = 0;

 private:
  void Remove(TComponent* child);

  TComponent* m_owner;
  std::string m_name;
  std::vector<TComponent*> m_components;
};

}  // namespace mp
