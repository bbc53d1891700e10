#pragma once
// The base of every syntax-tree element: the class reference that names an element class as
// a value, the element's shared fields, its reference count, the name paths built from its
// parents, its hint words and kind text, and the visitor hook.
//
// Reference rule: an element is born with RefCount 0, which stands for its creator's one
// reference. A second holder calls AcquireRef; every holder gives its reference back with
// ReleaseRef, which destroys the element when no reference is left. Nothing else destroys an
// element: the destructors are protected, so neither delete nor a stack object compiles.
// (Expression nodes are the one exception: a node frees its sub-expressions directly.)

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/tree/enums.h"
#include "rtl/exceptions.h"

class TPasElement;
class TPasModule;
class TPassTreeVisitor;

// The metaclass object of one element class: its name, its base class and the factory that
// runs that class's own constructor. Each element class has exactly one, constant-initialised,
// so class references are plain pointers that compare by identity.
class TPasClassInfo {
 public:
  using Factory = TPasElement* (*)(std::string name, TPasElement* parent);

  constexpr TPasClassInfo(std::string_view name, const TPasClassInfo* base, Factory factory)
      : name_(name), base_(base), factory_(factory) {}
  TPasClassInfo(const TPasClassInfo&) = delete;
  TPasClassInfo& operator=(const TPasClassInfo&) = delete;

  std::string_view ClassName() const noexcept { return name_; }
  const TPasClassInfo* ClassParent() const noexcept { return base_; }

  // True when this class is other or descends from it (a class inherits from itself).
  bool InheritsFrom(const TPasClassInfo* other) const noexcept {
    for (const TPasClassInfo* c = this; c != nullptr; c = c->base_)
      if (c == other) return true;
    return false;
  }

  // The virtual constructor: a new element of exactly this class, with the one reference
  // that the caller now holds.
  TPasElement* Create(std::string name, TPasElement* parent) const {
    return factory_(std::move(name), parent);
  }

 private:
  std::string_view name_;
  const TPasClassInfo* base_;
  Factory factory_;
};

// A class reference: a value that designates TPasElement or one of its descendants.
using TPTreeElement = const TPasClassInfo*;

// The class reference of T, e.g. ClassRef<TPasClassType>.
template <typename T>
inline constexpr TPTreeElement ClassRef = &T::ClassInfo;

// The factory every element class puts into its TPasClassInfo.
template <typename T>
TPasElement* NewPasElement(std::string name, TPasElement* parent) {
  return new T(std::move(name), parent);
}

class TPasElementBase {
 public:
  TPasElementBase() = default;
  TPasElementBase(const TPasElementBase&) = delete;
  TPasElementBase& operator=(const TPasElementBase&) = delete;

  // Abstract here: a class that does not override it raises EAbstractError.
  virtual void OfferToVisitor(TPassTreeVisitor* visitor);

 protected:
  virtual ~TPasElementBase() = default;
};

// The visitor hook: an element offered a visitor hands itself to HandleElement and does not
// walk its children.
class TPassTreeVisitor {
 public:
  virtual ~TPassTreeVisitor() = default;
  virtual void HandleElement(TPasElement* /*element*/) {}
};

class TPasElement : public TPasElementBase {
 public:
  static const TPasClassInfo ClassInfo;

  // TPasElement.Create: stores name and parent; every other field starts empty.
  TPasElement(std::string name, TPasElement* parent) noexcept
      : Name(std::move(name)), Parent(parent) {}

  // The class reference of the element's own class (Pascal's ClassType).
  virtual TPTreeElement ClassType() const noexcept { return &ClassInfo; }
  std::string_view ClassName() const noexcept { return ClassType()->ClassName(); }
  bool InheritsFrom(TPTreeElement cls) const noexcept { return ClassType()->InheritsFrom(cls); }
  // Is<T>: of class T or a descendant. IsExactly<T>: of class T itself.
  template <typename T>
  bool Is() const noexcept {
    return InheritsFrom(&T::ClassInfo);
  }
  template <typename T>
  bool IsExactly() const noexcept {
    return ClassType() == &T::ClassInfo;
  }
  // The class-tested conversion: EInvalidCast unless the element is a T.
  template <typename T>
  T* As() {
    if (!Is<T>()) throw EInvalidCast();
    return static_cast<T*>(this);
  }
  template <typename T>
  const T* As() const {
    if (!Is<T>()) throw EInvalidCast();
    return static_cast<const T*>(this);
  }

  // A signed 32-bit count, kept as a plain field. It reads as the number it holds, and
  // RefCount() reads it as well (callers were first written against an accessor).
  class TRefCount {
   public:
    constexpr TRefCount() noexcept = default;
    constexpr TRefCount(int32_t value) noexcept : value_(value) {}
    constexpr operator int32_t() const noexcept { return value_; }
    constexpr int32_t operator()() const noexcept { return value_; }
    constexpr TRefCount& operator++() noexcept {
      ++value_;
      return *this;
    }
    constexpr TRefCount& operator--() noexcept {
      --value_;
      return *this;
    }

   private:
    int32_t value_ = 0;
  };

  void AcquireRef() noexcept { ++RefCount; }
  // Gives one reference back; the last one destroys the element (and what it owns).
  void ReleaseRef() noexcept;

  void OfferToVisitor(TPassTreeVisitor* visitor) override;
  // Appends the hint words ("; deprecated;" ...); with no hints the text is left unchanged.
  virtual void AppendHintWords(bool addSemicolon, std::string& text) const;
  // The kind of element as the current text of its resource string.
  virtual std::string KindDescription() const;
  // The declaration as Pascal text; here the name with the full flag, else empty.
  virtual std::string DeclarationText(bool full) const;

  // The name prefixed by the enclosing names up to the nearest declarations container;
  // overload groups and unnamed parents add nothing.
  std::string QualifiedName() const;
  // The same up to the root of the tree (packages add their "#" name).
  std::string RootPathName() const;
  // The nearest enclosing element (itself included) of exactly class TPasModule; nil for a
  // package, for the elements of a program and for loose elements.
  TPasModule* OwningModule() const;

  TRefCount RefCount;  // holders beyond the first; 0 at creation
  std::string Name;
  TPasElement* Parent = nullptr;  // the enclosing scope; never owned
  TPasMemberHints Hints;
  std::string SourceFile;
  int32_t SourceLine = 0;
  TPasMemberVisibility Visibility = visDefault;

 protected:
  ~TPasElement() override = default;

  // Destroys an element nobody holds any more (ReleaseRef's last release, or an owner that
  // frees a part directly); deep chains of such destructions are unwound one by one.
  static void Destroy(TPasElement* element) noexcept;

 private:
  // Links the elements whose destruction waits for an outer ReleaseRef (see ReleaseRef).
  TPasElement* nextDeferredRelease_ = nullptr;
};

// A pointer list of elements; whether it owns its items is said where it is declared.
using TPasElementList = std::vector<TPasElement*>;

// Null-tolerant forms of the class tests and the class-tested conversion: nil is no element
// of any class, and nil converts to nil.
template <typename T>
bool ElementIs(const TPasElement* element) noexcept {
  return element != nullptr && element->Is<T>();
}
template <typename T>
T* ElementAs(TPasElement* element) {
  return element == nullptr ? nullptr : element->As<T>();
}

// Releases an owning field when it is set and clears it.
template <typename T>
void ReleaseField(T*& field) {
  if (T* element = field) {
    field = nullptr;
    element->ReleaseRef();
  }
}

// Releases the items of an owning list from the first to the last, then empties it.
template <typename T>
void ReleaseElements(std::vector<T*>& list) {
  for (T* element : list)
    if (element != nullptr) element->ReleaseRef();
  list.clear();
}

// One reference to an element, given back when the holder goes out of scope: for elements
// under construction that must not leak when an exception passes. Release() hands the
// reference on to its next holder.
template <typename T>
class ElementRef {
 public:
  ElementRef() noexcept = default;
  explicit ElementRef(T* element) noexcept : element_(element) {}
  ElementRef(const ElementRef&) = delete;
  ElementRef& operator=(const ElementRef&) = delete;
  ElementRef(ElementRef&& other) noexcept : element_(other.Release()) {}
  ElementRef& operator=(ElementRef&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~ElementRef() { Reset(); }

  T* Get() const noexcept { return element_; }
  T* operator->() const noexcept { return element_; }
  T& operator*() const noexcept { return *element_; }
  explicit operator bool() const noexcept { return element_ != nullptr; }

  [[nodiscard]] T* Release() noexcept { return std::exchange(element_, nullptr); }
  void Reset(T* element = nullptr) noexcept {
    if (T* old = std::exchange(element_, element)) old->ReleaseRef();
  }

 private:
  T* element_ = nullptr;
};
