#pragma once
// Type elements: named and in-place types, the arguments and results of procedure types, and
// placeholders for type names the container does not know.
//
// A type field ("owning type field") holds one reference to its type: either the type was
// made for this holder, or the holder added a reference (a type found by lookup, a type
// shared by names declared together). The holder's destructor releases it when set.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/tree/element.h"

// The common base of all type elements.
class TPasType : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasType(std::string name, TPasElement* parent) noexcept
      : TPasElement(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

 protected:
  ~TPasType() override = default;
};

class TPasPointerType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TPasType* Target = nullptr;  // owning: the type pointed to

 protected:
  ~TPasPointerType() override;
};

class TPasAliasType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TPasType* Target = nullptr;  // owning: the type the name stands for

 protected:
  ~TPasAliasType() override;
};

// A distinct type made from an existing one ("type T = type X").
class TPasTypeAliasType : public TPasAliasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasAliasType::TPasAliasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

 protected:
  ~TPasTypeAliasType() override = default;
};

// A class-reference type: Target is the class after "class of".
class TPasClassOfType : public TPasAliasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasAliasType::TPasAliasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

 protected:
  ~TPasClassOfType() override = default;
};

class TPasRangeType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string LowText;   // source text of the bounds
  std::string HighText;

 protected:
  ~TPasRangeType() override = default;
};

class TPasArrayType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string IndexText;  // the index part as source text; empty without one
  bool PackedLayout = false;
  TPasType* ItemType = nullptr;  // owning; nil for an array of const

 protected:
  ~TPasArrayType() override;
};

class TPasFileType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TPasType* ItemType = nullptr;  // owning; nil for an untyped file

 protected:
  ~TPasFileType() override;
};

// One value of an enumeration; its parent is the enumeration type.
class TPasEnumValue : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string ValueText;  // the value after "=" or ":=" as source text; empty when none

 protected:
  ~TPasEnumValue() override = default;
};

class TPasEnumType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  // Appends one item per value: each name but the last followed by ",".
  void AppendValueNames(std::vector<std::string>& names) const;

  TPasElementList ValueList;  // owning: the TPasEnumValue elements in source order

 protected:
  ~TPasEnumType() override;
};

class TPasSetType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TPasType* ItemType = nullptr;  // owning: the base type of the set

 protected:
  ~TPasSetType() override;
};

class TPasRecordType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  bool PackedLayout = false;
  bool BitPackedLayout = false;  // only together with PackedLayout
  TPasElementList MemberList;    // owning: the fields in source order
  std::string SelectorName;      // the variant selector's name; empty when unnamed
  TPasType* SelectorType = nullptr;  // owning
  // Owning: the TPasVariant branches; absent until a variant part is read.
  std::unique_ptr<TPasElementList> VariantList;

 protected:
  ~TPasRecordType() override;
};

// One branch of a record's variant part; its parent is the record.
class TPasVariant : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  std::vector<std::string> CaseLabels;     // the label texts in source order
  TPasRecordType* VariantFields = nullptr;  // owning: the branch's fields, parent the variant

 protected:
  ~TPasVariant() override;
};

// An object, class or interface type.
class TPasClassType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  // "object", "class" or "interface" after StructKind.
  std::string KindDescription() const override;

  TPasObjKind StructKind = okObject;
  TPasType* Ancestor = nullptr;  // owning: the first type in the heading's parentheses
  bool PackedLayout = false;
  bool ForwardOnly = false;   // "class;" alone
  bool HeadingOnly = false;   // the heading directly followed by ";"
  TPasElementList MemberList;  // owning: fields, properties, routines, overload groups
  std::string GuidText;        // an interface's GUID as written, quotes included
  std::vector<std::string> ClassWords;    // "sealed" / "abstract", lower-cased
  TPasElementList ImplementedInterfaces;  // owning: the types after the ancestor

 protected:
  ~TPasClassType() override;
};

// How an argument is passed.
enum TArgumentAccess : int32_t {
  argDefault,
  argConst,
  argVar,
  argOut,
};

// The word written before the argument's name ("", "const ", "var ", "out ").
inline constexpr std::array<std::string_view, 4> ArgumentAccessTexts = {"", "const ", "var ",
                                                                        "out "};

// One formal argument; its parent is the routine, its procedure type or the property.
class TPasArgument : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TArgumentAccess AccessKind = argDefault;
  TPasType* DeclaredType = nullptr;  // owning; nil for an untyped argument
  std::string DefaultText;           // the default value as source text

 protected:
  ~TPasArgument() override;
};

// The signature of a procedure, written as a type or belonging to a routine.
class TPasProcedureType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  // Appends an argument whose type is known only by its name (a TPasUnresolvedTypeRef).
  TPasArgument* NewArgument(const std::string& argumentName, const std::string& typeName);

  bool MethodPointer = false;    // "of object"
  TPasElementList ArgumentList;  // owning: the TPasArgument elements in source order

 protected:
  ~TPasProcedureType() override;
};

// A function's result; named by the result name.
class TPasResultElement : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TPasType* ValueType = nullptr;  // owning: the result's type

 protected:
  ~TPasResultElement() override;
};

// The signature of a function.
class TPasFunctionType : public TPasProcedureType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedureType::TPasProcedureType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TPasResultElement* ResultDecl = nullptr;  // owning; released before the arguments

 protected:
  ~TPasFunctionType() override;
};

// A type, or a used unit, known only by its name. It never has a parent, whatever parent
// its creator passes.
class TPasUnresolvedTypeRef : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  TPasUnresolvedTypeRef(std::string name, TPasElement* /*parent*/) noexcept
      : TPasType(std::move(name), nullptr) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

 protected:
  ~TPasUnresolvedTypeRef() override = default;
};

class TPasTypeRef : public TPasUnresolvedTypeRef {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasUnresolvedTypeRef::TPasUnresolvedTypeRef;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasTypeRef() override = default;
};
