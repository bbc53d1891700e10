#pragma once
// Type elements: named and in-place types, the arguments and results of procedure types, and
// placeholders for type names the container does not know.
//
// A type field is an ElementRef: it holds one reference to its type. Either the type was
// made for this holder (Adopt, or a handle moved in), or the holder has a reference of its
// own (Share: a type found by lookup, a type shared by names declared together).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/tree/element.h"

// The common base of all type elements.
class TPasType : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasType(std::string&& name, TPasElement* parent) noexcept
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

  ElementRef<TPasType> Target;  // the type pointed to

 protected:
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasPointerType() override = default;
};

class TPasAliasType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRef<TPasType> Target;  // the type the name stands for

 protected:
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasAliasType() override = default;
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
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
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
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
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
  ElementRef<TPasType> ItemType;  // nil for an array of const

 protected:
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasArrayType() override = default;
};

class TPasFileType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRef<TPasType> ItemType;  // nil for an untyped file

 protected:
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasFileType() override = default;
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

  ElementRefList<TPasEnumValue> ValueList;  // in source order

 protected:
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasEnumType() override = default;
};

class TPasSetType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRef<TPasType> ItemType;  // the base type of the set

 protected:
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasSetType() override = default;
};

class TPasVariant;

class TPasRecordType : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasType::TPasType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  bool PackedLayout = false;
  bool BitPackedLayout = false;  // only together with PackedLayout
  ElementRefList<TPasElement> MemberList;  // the fields in source order
  std::string SelectorName;      // the variant selector's name; empty when unnamed
  ElementRef<TPasType> SelectorType;
  // The branches; absent until a variant part is read.
  std::optional<ElementRefList<TPasVariant>> VariantList;

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  // Gives back the members, then the selector type, then the variants.
  ~TPasRecordType() override;
};

// One branch of a record's variant part; its parent is the record.
class TPasVariant : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  std::vector<std::string> CaseLabels;     // the label texts in source order
  ElementRef<TPasRecordType> VariantFields;  // the branch's fields, parent the variant

 protected:
  ~TPasVariant() override = default;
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
  ElementRef<TPasType> Ancestor;  // the first type in the heading's parentheses
  bool PackedLayout = false;
  bool ForwardOnly = false;   // "class;" alone
  bool HeadingOnly = false;   // the heading directly followed by ";"
  ElementRefList<TPasElement> MemberList;  // fields, properties, routines, overload groups
  std::string GuidText;        // an interface's GUID as written, quotes included
  std::vector<std::string> ClassWords;    // "sealed" / "abstract", lower-cased
  ElementRefList<TPasType> ImplementedInterfaces;  // the types after the ancestor

 protected:
  // Gives back the members, then the ancestor, then the implemented interfaces.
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
  ElementRef<TPasType> DeclaredType;  // nil for an untyped argument
  std::string DefaultText;            // the default value as source text

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasArgument() override = default;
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

  bool MethodPointer = false;                // "of object"
  ElementRefList<TPasArgument> ArgumentList;  // in source order

  // "procedure": the word that names the kind of the class; it reads no field, so it
  // answers for the class itself.
  virtual std::string KeywordText() const;
  // Appends one item per argument: the access word and the argument's full text, "(" in
  // front of the first, ";" behind every other and ")" behind the last. No argument gives
  // no item.
  void AppendArgumentTexts(std::vector<std::string>& items) const;

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasProcedureType() override = default;
};

// A function's result; named by the result name.
class TPasResultElement : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRef<TPasType> ValueType;  // the result's type

 protected:
  ~TPasResultElement() override = default;
};

// The signature of a function.
class TPasFunctionType : public TPasProcedureType {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedureType::TPasProcedureType;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRef<TPasResultElement> ResultDecl;  // given back before the arguments

  std::string KeywordText() const override;  // "function"

 protected:
  ~TPasFunctionType() override = default;
};

// A type, or a used unit, known only by its name. It never has a parent, whatever parent
// its creator passes.
class TPasUnresolvedTypeRef : public TPasType {
 public:
  static const TPasClassInfo ClassInfo;
  TPasUnresolvedTypeRef(std::string&& name, TPasElement* /*parent*/) noexcept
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
