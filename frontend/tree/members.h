#pragma once
// Declarations that are not types: resource strings, variables and fields, constants,
// properties, routines of every kind with their directives, overload groups and the
// routine-implementation family.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/tree/element.h"
#include "rtl/enum_set.h"

class TPasType;
class TPasExpr;
class TPasArgument;
class TPasProcedure;
class TPasProcedureType;
class TProcedureBody;
class TPasImplBlock;

class TPasResString : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string ValueText;  // the value as source text

 protected:
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasResString() override = default;
};

// A variable or a record or class field; the base of constants and properties.
class TPasVariable : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasVariable(std::string&& name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRef<TPasType> DeclaredType;  // names declared together share it, each with a reference
  // The initial value after "=" as source text. When it is empty and ValueExpr is set, the
  // first declaration text stores the expression's text here, for later texts and readers.
  mutable std::string InitialText;
  std::string ModifierText;           // the variable modifiers as source text
  std::string AbsoluteTarget;         // the name after "absolute"
  ElementRef<TPasExpr> ValueExpr;     // a constant's value as an expression tree

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  // Gives back the type, then the value.
  ~TPasVariable() override;
};

class TPasConst : public TPasVariable {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasVariable::TPasVariable;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

 protected:
  ~TPasConst() override = default;
};

// A property of a class; DeclaredType is the property's type.
class TPasProperty : public TPasVariable {
 public:
  static const TPasClassInfo ClassInfo;
  TPasProperty(std::string&& name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRefList<TPasArgument> IndexArguments;  // between "[" and "]"; go before the type
  std::string IndexText;
  std::string ReaderName;
  std::string WriterName;
  std::string ImplementsText;
  std::string StoredText;
  std::string DefaultText;
  bool DefaultProperty = false;  // the class's default array property
  bool NoDefault = false;

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasProperty() override;
};

// The common base of routines and overload groups.
class TPasProcedureBase : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  // The words that name the kind of routine ("procedure", "class function" ...). Every
  // routine class and the overload group answer it; here it raises EAbstractError.
  virtual std::string KeywordText() const;

 protected:
  ~TPasProcedureBase() override = default;
};

// Routines of one name declared in one holder; it takes the place of the first of them.
class TPasOverloadedProc : public TPasProcedureBase {
 public:
  static const TPasClassInfo ClassInfo;
  TPasOverloadedProc(std::string&& name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  // The routines in declaration order; in a class the first may be a field or property of
  // the same name.
  ElementRefList<TPasElement> OverloadList;

  // The keyword of the signature of the first routine of the group ("procedure" or
  // "function"); empty without one. Members that are not routines (a field or property of
  // the same name in a class) are passed over.
  std::string KeywordText() const override;

 protected:
  ~TPasOverloadedProc() override;
};

enum TCallingConvention : int32_t {
  ccDefault,
  ccRegister,
  ccPascal,
  ccCDecl,
  ccStdCall,
  ccOldQMRCall,
  ccSafeCall,
};

// Routine directives; value n is bit n of TPasProcedure::ModifierSet.
enum TProcedureModifier : int32_t {
  pmVirtual,
  pmDynamic,
  pmAbstract,
  pmOverride,
  pmExported,
  pmOverload,
  pmMessage,
  pmReintroduce,
  pmStatic,
  pmInline,
  pmAssembler,
  pmVarargs,
  pmCompilerProc,
  pmExternal,
  pmExtdecl,
  pmForward,
};

using TProcedureModifiers = rtl::EnumSet<TProcedureModifier>;

enum TProcedureMessageType : int32_t {
  pmtInteger,
  pmtString,
};

// A procedure, and the base of every other routine kind.
class TPasProcedure : public TPasProcedureBase {
 public:
  static const TPasClassInfo ClassInfo;
  TPasProcedure(std::string&& name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  void IncludeModifier(TProcedureModifier modifier) noexcept { ModifierSet.Include(modifier); }
  bool MarkedVirtual() const noexcept { return ModifierSet.Contains(pmVirtual); }
  bool MarkedDynamic() const noexcept { return ModifierSet.Contains(pmDynamic); }
  bool MarkedAbstract() const noexcept { return ModifierSet.Contains(pmAbstract); }
  bool MarkedOverride() const noexcept { return ModifierSet.Contains(pmOverride); }
  bool MarkedExported() const noexcept { return ModifierSet.Contains(pmExported); }
  bool MarkedExternal() const noexcept { return ModifierSet.Contains(pmExternal); }
  bool MarkedOverload() const noexcept { return ModifierSet.Contains(pmOverload); }
  bool MarkedMessage() const noexcept { return ModifierSet.Contains(pmMessage); }
  bool MarkedReintroduce() const noexcept { return ModifierSet.Contains(pmReintroduce); }
  bool MarkedStatic() const noexcept { return ModifierSet.Contains(pmStatic); }
  bool MarkedForward() const noexcept { return ModifierSet.Contains(pmForward); }

  TCallingConvention CallConv = ccDefault;
  TProcedureModifiers ModifierSet;
  std::string MessageSelector;  // the last token after "message"
  TProcedureMessageType MessageKind = pmtInteger;
  ElementRef<TPasProcedureType> Signature;  // TPasFunctionType for the function kinds
  ElementRef<TProcedureBody> RoutineBody;   // nil when no body was read

  std::string KeywordText() const override;  // "procedure"
  // Appends "; Virtual", "; Dynamic" ... for each modifier that the texts write and that is
  // set, in a fixed order.
  void AppendModifierTexts(std::vector<std::string>& items) const;

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  // Gives back the signature, then the body.
  ~TPasProcedure() override;
};

class TPasFunction : public TPasProcedure {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedure::TPasProcedure;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "function"

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasFunction() override = default;
};

class TPasOperator : public TPasProcedure {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedure::TPasProcedure;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "operator"

 protected:
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override;
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  ~TPasOperator() override = default;
};

class TPasConstructor : public TPasProcedure {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedure::TPasProcedure;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "constructor"

 protected:
  ~TPasConstructor() override = default;
};

class TPasDestructor : public TPasProcedure {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedure::TPasProcedure;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "destructor"

 protected:
  ~TPasDestructor() override = default;
};

class TPasClassProcedure : public TPasProcedure {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedure::TPasProcedure;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "class procedure"

 protected:
  ~TPasClassProcedure() override = default;
};

class TPasClassFunction : public TPasProcedure {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedure::TPasProcedure;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "class function"

 protected:
  ~TPasClassFunction() override = default;
};

// The routine-implementation family; nothing in the programs creates one.
class TPasProcedureImpl : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasProcedureImpl(std::string&& name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  // Given back in the reverse order: the body block, the locals, the signature.
  ElementRef<TPasProcedureType> Signature;
  ElementRefList<TPasElement> LocalList;  // the local declarations
  ElementRef<TPasImplBlock> BodyBlock;

  // The keyword of its signature's class; empty without a signature.
  virtual std::string KeywordText() const;

 protected:
  ~TPasProcedureImpl() override;
};

class TPasConstructorImpl : public TPasProcedureImpl {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedureImpl::TPasProcedureImpl;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "constructor"

 protected:
  ~TPasConstructorImpl() override = default;
};

class TPasDestructorImpl : public TPasProcedureImpl {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasProcedureImpl::TPasProcedureImpl;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  std::string KeywordText() const override;  // "destructor"

 protected:
  ~TPasDestructorImpl() override = default;
};
