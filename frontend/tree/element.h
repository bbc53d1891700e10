#pragma once
// The base of every syntax-tree element: the class reference that names an element class as
// a value, the element's shared fields, its reference count, the name paths built from its
// parents, its hint words and kind text, and the visitor hook; and the two types that hold
// references to elements.
//
// Reference rule: an element is born with RefCount 0, which stands for its creator's one
// reference. A second holder calls AcquireRef; every holder gives its reference back with
// ReleaseRef, which destroys the element when no reference is left. Nothing else destroys an
// element: the destructors are protected, so neither delete nor a stack object compiles.
//
// Ownership is in the types:
//   ElementRef<T>       one reference: an owning field, or a local that holds an element
//                       until it is handed on. Gives it back when reset, overwritten or
//                       destroyed.
//   ElementRefList<T>   an owning list: one reference per item, given back from the first
//                       item to the last when the list is cleared or destroyed.
//   T*, std::vector<T*> borrow, and never give anything back: parents, the statement fields
//                       that point into a StatementList, the index lists of a declarations
//                       container, everything a function returns to look at.
// Handing over is spelled out. What makes an element returns an ElementRef. What takes an
// element over takes an ElementRef by value, so it is taken in every case, also when the
// taking fails. Release gives a reference out as a plain pointer; only a holder made or
// filled with the AdoptFresh tag takes one back from a plain pointer (an element just made,
// or what Release gave out), so a borrowed pointer never becomes a holder's by a plain
// conversion. Share gives the holder a reference of its own to an element that another
// holder keeps. A destructor states only the release order that its members'
// own order (the reverse of their declaration) would not give. A class whose fields hold
// elements of classes declared in another header defines its constructor and destructor
// beside them in its .cpp file, where those classes are complete.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "frontend/tree/element_pool.h"
#include "frontend/tree/enums.h"
#include "rtl/exceptions.h"

class TPasElement;
class TPasModule;
class TPassTreeVisitor;
template <typename T>
class ElementRef;

// The tag of the one handover from a plain pointer: the caller holds a reference as a plain
// pointer, to an element just made or one that Release gave out, and hands it to the holder
// that the tag is passed to.
struct AdoptFreshTag {
  explicit constexpr AdoptFreshTag() = default;
};
inline constexpr AdoptFreshTag AdoptFresh{};

// The metaclass object of one element class: its name, its base class and the factory that
// runs that class's own constructor. Each element class has exactly one, constant-initialised,
// so class references are plain pointers that compare by identity.
class TPasClassInfo {
 public:
  // Takes the name by reference, so that it is moved once, into the element.
  using Factory = TPasElement* (*)(std::string&& name, TPasElement* parent);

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

  // The virtual constructor: a new element of exactly this class, with its one reference.
  ElementRef<TPasElement> Create(std::string name, TPasElement* parent) const;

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

// The factory every element class puts into its TPasClassInfo; the element comes with its
// one reference, which Create wraps.
template <typename T>
TPasElement* NewPasElement(std::string&& name, TPasElement* parent) {
  return new T(std::move(name), parent);
}

// One text that an element's declaration text is built from: the text of another element,
// asked with a full flag of its own. A nil element stands for the empty text.
struct TTextPart {
  const TPasElement* Element;
  bool Full;
};

class TPasElementBase {
 public:
  TPasElementBase() = default;
  TPasElementBase(const TPasElementBase&) = delete;
  TPasElementBase& operator=(const TPasElementBase&) = delete;

  // Elements live in the element pool (element_pool.h); the virtual destructor hands the
  // pool the size of the element's own class.
  static void* operator new(std::size_t size) { return element_pool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    element_pool::Free(block, size);
  }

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

  // TPasElement.Create: stores name and parent; every other field starts empty. Elements are
  // made by the million: the factory, this constructor and those of the classes made most
  // often take the name by reference, so that it is moved once, into Name.
  TPasElement(std::string&& name, TPasElement* parent) noexcept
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
  // The declaration as Pascal text: with the full flag the whole declaration with its name,
  // without it what follows the name. Each class gives its own text through
  // DeclarationTextParts and ComposeDeclarationText, which this runs on a stack of its own:
  // a text is built from the texts of its parts (a record's from its fields', a field's from
  // its type's) without nesting calls, however deep the tree. An error raised by a text
  // passes out.
  std::string DeclarationText(bool full) const;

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

  // Appends the texts that this element's declaration text is built from, in the order in
  // which ComposeDeclarationText takes them. None here.
  virtual void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const;
  // The element's declaration text, given the texts of its parts in the order asked for
  // (they may be moved from). Here the name with the full flag, else empty.
  virtual std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const;

  // Destroys an element nobody holds any more (ReleaseRef's last release); deep chains of
  // such destructions are unwound one by one, each thread its own.
  static void Destroy(TPasElement* element) noexcept;

 private:
  // Links the elements whose destruction waits for an outer one (see Destroy).
  TPasElement* nextDeferredRelease_ = nullptr;
};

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

// One reference to an element (or none), given back when the holder lets go of it.
template <typename T>
class ElementRef {
 public:
  ElementRef() noexcept = default;
  ElementRef(std::nullptr_t) noexcept {}
  // Takes over the reference that the caller holds to element.
  ElementRef(AdoptFreshTag, T* element) noexcept : element_(element) {}
  ElementRef(const ElementRef&) = delete;
  ElementRef& operator=(const ElementRef&) = delete;
  ElementRef(ElementRef&& other) noexcept : element_(other.Release()) {}
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  ElementRef(ElementRef<U>&& other) noexcept : element_(other.Release()) {}
  ElementRef& operator=(ElementRef&& other) noexcept {
    TakeOver(other.Release());
    return *this;
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  ElementRef& operator=(ElementRef<U>&& other) noexcept {
    TakeOver(other.Release());
    return *this;
  }
  ~ElementRef() { Reset(); }

  T* Get() const noexcept { return element_; }
  T* operator->() const noexcept { return element_; }
  T& operator*() const noexcept { return *element_; }
  explicit operator bool() const noexcept { return element_ != nullptr; }
  friend bool operator==(const ElementRef& held, std::nullptr_t) noexcept {
    return held.element_ == nullptr;
  }

  // Hands the reference on to the caller, who becomes its holder; nothing is held after.
  [[nodiscard]] T* Release() noexcept { return std::exchange(element_, nullptr); }
  // Takes over the reference that the caller holds to element (nil: holds nothing) and gives
  // back the one held before.
  void Adopt(AdoptFreshTag, T* element) noexcept { TakeOver(element); }
  // Holds element with a reference of its own, for an element that another holder keeps.
  void Share(T* element) noexcept {
    if (element != nullptr) element->AcquireRef();
    TakeOver(element);
  }
  // Gives back the reference held, if any.
  void Reset() noexcept { TakeOver(nullptr); }

 private:
  void TakeOver(T* element) noexcept {
    if (T* old = std::exchange(element_, element)) old->ReleaseRef();
  }

  T* element_ = nullptr;
};

// A list of elements, each held with one reference. Reading it gives plain pointers, which
// borrow; only Add, Adopt, Share, TakeAt, ReplaceAt and Clear change who holds what.
template <typename T>
class ElementRefList {
 public:
  using const_iterator = typename std::vector<T*>::const_iterator;

  ElementRefList() noexcept = default;
  ElementRefList(const ElementRefList&) = delete;
  ElementRefList& operator=(const ElementRefList&) = delete;
  ElementRefList(ElementRefList&& other) noexcept : items_(std::exchange(other.items_, {})) {}
  ElementRefList& operator=(ElementRefList&& other) noexcept {
    if (this != &other) {
      Clear();
      items_ = std::exchange(other.items_, {});
    }
    return *this;
  }
  ~ElementRefList() { Clear(); }

  size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  T* operator[](size_t index) const noexcept { return items_[index]; }
  T* front() const noexcept { return items_.front(); }
  T* back() const noexcept { return items_.back(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  // The items as plain pointers, for a borrowing copy or a comparison.
  const std::vector<T*>& Items() const noexcept { return items_; }

  // Appends element, taking over the reference that the caller holds, in every case: when
  // the list cannot grow, the element is given back before the failure passes on. A nil
  // item stays nil and is skipped when the list gives its items back.
  void Adopt(AdoptFreshTag, T* element) {
    try {
      MakeRoom();
      items_.push_back(element);
    } catch (...) {
      if (element != nullptr) element->ReleaseRef();
      throw;
    }
  }
  // Appends the handle's element; when the list cannot grow, the handle still holds it.
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  void Add(ElementRef<U>&& element) {
    MakeRoom();
    items_.push_back(element.Get());
    (void)element.Release();
  }
  // Appends element with a reference of its own, for an element that another holder keeps;
  // when the list cannot grow, nothing is taken.
  void Share(T* element) {
    MakeRoom();
    items_.push_back(element);
    if (element != nullptr) element->AcquireRef();
  }
  // Takes the item at index out of the list; its reference goes to the caller.
  [[nodiscard]] ElementRef<T> TakeAt(size_t index) noexcept {
    T* item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return ElementRef<T>(AdoptFresh, item);
  }
  // Puts the handle's element in the place of the item at index, whose reference goes to
  // the caller.
  [[nodiscard]] ElementRef<T> ReplaceAt(size_t index,
                                                  ElementRef<T>&& element) noexcept {
    return ElementRef<T>(AdoptFresh, std::exchange(items_[index], element.Release()));
  }
  // Drops the nil items, which hold nothing; the others keep their order.
  void RemoveNils() noexcept { std::erase(items_, nullptr); }
  // Gives back every item from the first to the last; the list is empty while it does.
  void Clear() noexcept {
    std::vector<T*> items = std::exchange(items_, {});
    for (T* item : items)
      if (item != nullptr) item->ReleaseRef();
  }

 private:
  // A tree holds lists by the hundred thousand, mostly of a few items added one at a time
  // (arguments, members): the first item makes room for four, sparing the reallocations of
  // growing from one.
  void MakeRoom() {
    if (items_.capacity() == 0) items_.reserve(4);
  }

  std::vector<T*> items_;
};

inline ElementRef<TPasElement> TPasClassInfo::Create(std::string name,
                                                     TPasElement* parent) const {
  return ElementRef<TPasElement>(AdoptFresh, factory_(std::move(name), parent));
}

// The class-tested conversion of a handle: its element as a T, the reference moving along;
// nil stays nil. EInvalidCast when the element is no T; the handle then keeps it.
template <typename T, typename U>
ElementRef<T> ElementRefAs(ElementRef<U>&& element) {
  T* converted = ElementAs<T>(element.Get());
  (void)element.Release();
  return ElementRef<T>(AdoptFresh, converted);
}

// A new element of exactly class T through its class reference, with its one reference.
template <typename T>
ElementRef<T> NewElement(std::string name, TPasElement* parent) {
  ElementRef<TPasElement> made = ClassRef<T>->Create(std::move(name), parent);
  return ElementRef<T>(AdoptFresh, static_cast<T*>(made.Release()));
}
