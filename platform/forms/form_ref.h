// A secondary form as the system's code sees it: a name that is always usable. The first touch
// (operator->, operator*, Get) creates the form with its design state and runs its Form_Load,
// hidden; Unload destroys it, so the next touch builds it afresh. So
// `Score->State.At(3).AddItem(line)` loads Score when needed, as the run time did.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "platform/errors/errors.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace kavo::forms {

class FormRefBase {
 public:
  virtual ~FormRefBase() = default;

 protected:
  FormRefBase() = default;
  FormRefBase(const FormRefBase&) = delete;
  FormRefBase& operator=(const FormRefBase&) = delete;
  // Ties a new form to this holder and loads it.
  void Adopt(Form& form) {
    form.holder_ = this;
    form.Load();
  }
  // The holder is going without an unload (the end of the program): the window goes quietly.
  static void Forget(Form& form) {
    form.holder_ = nullptr;
    form.Discard();
  }
  static Desktop& DesktopOf(Form& form) { return form.desktop(); }

 private:
  friend class Form;
  // The loaded form is going: hand its object over for destruction and forget it.
  virtual std::unique_ptr<Form> Release() = 0;
};

template <typename T>
  requires std::derived_from<T, Form>
class FormRef : public FormRefBase {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;

  // The form class is made as T(desktop).
  explicit FormRef(Desktop& desktop)
    requires std::constructible_from<T, Desktop&>
      : make_([&desktop] { return std::make_unique<T>(desktop); }) {}
  explicit FormRef(Factory make) : make_(std::move(make)) {}
  // Destroys a loaded form without its unload events (the end of the program).
  ~FormRef() override {
    if (form_) Forget(*form_);
  }

  T& Get() {
    if (!form_) {
      form_ = make_();
      // The pointer is set before Form_Load, so a touch from inside it finds this form.
      Adopt(*form_);
      if (!form_)
        ThrowRuntimeError(static_cast<VbError>(kErrObjectUnloaded), "the form unloaded itself while it loaded");
    }
    return *form_;
  }
  T* operator->() { return &Get(); }
  T& operator*() { return Get(); }

  bool IsLoaded() const { return form_ != nullptr; }
  // The form when loaded, without loading it.
  T* IfLoaded() const { return form_.get(); }
  // Unload of a loaded form; nothing when it is not loaded. Returns false when cancelled.
  bool Unload(int unloadMode = kUnloadFormCode) { return form_ ? form_->Unload(unloadMode) : true; }

 private:
  std::unique_ptr<Form> Release() override { return std::unique_ptr<Form>(form_.release()); }

  Factory make_;
  std::unique_ptr<T> form_;
};

}  // namespace kavo::forms
