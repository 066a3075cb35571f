// A control array: members reached by index, the design-time members made with the form, others
// created at run time by Load(i) as copies of member 0 (picture, size, position, font, colours,
// pointer …) that start hidden. Events carry the member's Index (set them on the array).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/errors/errors.h"
#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace kavo::forms {

template <typename T>
class ControlArray : public ArrayEvents {
 public:
  // Design members 0 .. designCount − 1 inside host. T is made as T(host, name).
  ControlArray(Container& host, std::string name, int designCount = 1) : host_(&host), name_(std::move(name)) {
    for (int i = 0; i < designCount; ++i) Add(i);
    designCount_ = designCount;
  }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  const std::string& Name() const { return name_; }

  // The member; RuntimeError 340 when it does not exist.
  T& At(int index) const {
    auto it = members_.find(index);
    if (it == members_.end())
      ThrowRuntimeError(VbError::ControlArrayElementMissing,
                        "control array element " + name_ + "(" + std::to_string(index) + ") does not exist");
    return *it->second;
  }
  T& operator()(int index) const { return At(index); }
  bool Exists(int index) const { return members_.count(index) != 0; }

  // Creates member index as a copy of member 0 (the lowest member when 0 is gone), hidden and in
  // front of its siblings. RuntimeError 360 when it exists, 340 when the index is out of 0..32767.
  T& Load(int index) {
    if (index < 0 || index > 32767)
      ThrowRuntimeError(VbError::ControlArrayElementMissing, name_ + ": index " + std::to_string(index) + " out of range");
    if (Exists(index))
      ThrowRuntimeError(VbError::ControlArrayElementExists,
                        "control array element " + name_ + "(" + std::to_string(index) + ") already exists");
    const T* source = members_.empty() ? nullptr : members_.begin()->second.get();
    T& member = Add(index);
    Control& base = member;
    if (source) base.CopyStateFrom(*source);
    base.props_.visible = false;
    if (base.Parent().IsLoaded()) base.OnFormLoaded();
    base.Changed();
    return member;
  }

  // Destroys a member created by Load (after the running handler returns). RuntimeError 340 when
  // it does not exist, 362 for a design-time member.
  void Unload(int index) {
    T& member = At(index);
    if (index < designCount_)
      ThrowRuntimeError(static_cast<VbError>(kErrCannotUnloadDesignMember),
                        name_ + "(" + std::to_string(index) + ") was made at design time");
    auto it = members_.find(index);
    std::unique_ptr<T> owned = std::move(it->second);
    members_.erase(it);
    Control& base = member;
    Desktop& desktop = base.Parent().desktop();
    base.DetachFromForm();
    desktop.Bury(std::unique_ptr<Control>(owned.release()));
  }

  int Count() const { return static_cast<int>(members_.size()); }
  // RuntimeError 340 on an empty array, like any access to a missing member.
  int LBound() const { return members_.empty() ? At(0).Index() : members_.begin()->first; }
  int UBound() const { return members_.empty() ? At(0).Index() : members_.rbegin()->first; }

  // Iterates the members in index order.
  class Iterator {
   public:
    using Inner = typename std::map<int, std::unique_ptr<T>>::const_iterator;
    explicit Iterator(Inner it) : it_(it) {}
    T& operator*() const { return *it_->second; }
    T* operator->() const { return it_->second.get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    Inner it_;
  };
  Iterator begin() const { return Iterator(members_.begin()); }
  Iterator end() const { return Iterator(members_.end()); }

 private:
  T& Add(int index) {
    auto member = std::make_unique<T>(*host_, name_);
    Control& base = *member;
    base.index_ = index;
    base.arrayEvents_ = this;
    T& ref = *member;
    members_[index] = std::move(member);
    return ref;
  }

  Container* host_;
  std::string name_;
  int designCount_ = 0;
  std::map<int, std::unique_ptr<T>> members_;
};

}  // namespace kavo::forms
