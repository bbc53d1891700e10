// Declaration texts: the builder that runs every class's text on a stack of its own, the
// line wrapper, the argument and modifier items, the keyword texts, and the texts of
// modules, resource strings, types, variables, constants, properties, arguments and
// routines. They are kept together because they are built from one another and from the
// same few pieces; expression nodes lay out their own texts beside their classes
// (expressions.cpp).

#include "frontend/tree/declaration_texts.h"

#include <limits>
#include <utility>

#include "frontend/tree/declarations.h"
#include "frontend/tree/expressions.h"
#include "frontend/tree/members.h"
#include "frontend/tree/types.h"
#include "rtl/format.h"

namespace {

// A composer joins the texts of the parts it asked for, one each. Handed another number, it
// was handed texts built for other items: it stops with an error rather than read past them
// or join them to the wrong items.
void ExpectPartTexts(const std::vector<std::string>& texts, size_t parts) {
  if (texts.size() != parts)
    throw EListError(rtl::Format("Declaration text of %d parts given %d part texts",
                                 {static_cast<unsigned long>(parts),
                                  static_cast<unsigned long>(texts.size())}));
}

// One text under construction: its element and flag, the parts it asked for, and the texts
// of the parts built so far.
struct TextFrame {
  const TPasElement* Element;
  bool Full;
  std::vector<TTextPart> Parts;
  std::vector<std::string> Texts;
};

// The element as a T when it is one (of class T or a descendant), else nil.
template <typename T>
const T* IfOfClass(const TPasElement* element) {
  return ElementIs<T>(element) ? static_cast<const T*>(element) : nullptr;
}

int32_t IndentOf(size_t length) {
  constexpr auto kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(length < kMax ? length : kMax);
}

std::string_view AccessWord(TArgumentAccess access) {
  const auto index = static_cast<size_t>(access);
  return index < ArgumentAccessTexts.size() ? ArgumentAccessTexts[index] : std::string_view();
}

// A type is written by its name; a type without one (written in place) by its text without
// the full flag, which is this part.
TTextPart AnonymousTypePart(const TPasType* type) {
  return {type != nullptr && type->Name.empty() ? type : nullptr, false};
}

// The type's name, or the text of its part when it has none.
std::string NameOrText(const TPasType* type, std::string& partText) {
  if (type == nullptr) return {};
  return type->Name.empty() ? std::move(partText) : type->Name;
}

const TPasType* ResultTypeOf(const TPasFunctionType* signature) {
  const TPasResultElement* result = signature->ResultDecl.Get();
  return result != nullptr ? result->ValueType.Get() : nullptr;
}

// " : " and the result type's name or text; partText is the text of the result's part.
std::string ResultItem(const TPasFunctionType* signature, std::string& partText) {
  return " : " + NameOrText(ResultTypeOf(signature), partText);
}

// The argument items of arguments whose full texts are texts[0], texts[1] ...
void AppendArgumentItems(const ElementRefList<TPasArgument>& arguments,
                         std::vector<std::string>& texts, std::vector<std::string>& items) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string item;
    if (i == 0) item += '(';
    if (arguments[i] != nullptr) item += AccessWord(arguments[i]->AccessKind);
    item += texts[i];
    item += i + 1 < arguments.size() ? ';' : ')';
    items.push_back(std::move(item));
  }
}

void AppendArgumentParts(const ElementRefList<TPasArgument>& arguments,
                         std::vector<TTextPart>& parts) {
  for (const TPasArgument* argument : arguments) parts.push_back({argument, true});
}

// The value of a variable is first asked for as its expression's text, unless a value text
// is there already.
TTextPart ValueExprPart(const TPasVariable& variable, bool full) {
  return {variable.InitialText.empty() ? variable.ValueExpr.Get() : nullptr, full};
}

// The value text: InitialText, which the expression's text (the part's) fills in once.
const std::string& ValueText(const TPasVariable& variable, std::string& partText) {
  if (variable.InitialText.empty() && variable.ValueExpr)
    variable.InitialText = std::move(partText);
  return variable.InitialText;
}

// A member's text as lines of a record: two blanks in front of each, ";" behind the last;
// a line break at the very end starts no further line.
void AppendMemberLines(const std::string& member, std::string& text) {
  size_t start = 0;
  for (;;) {
    const size_t lineBreak = member.find(kDeclarationLineBreak, start);
    const bool last =
        lineBreak == std::string::npos || lineBreak + kDeclarationLineBreak.size() == member.size();
    text += "  ";
    text.append(member, start,
                lineBreak == std::string::npos ? std::string::npos : lineBreak - start);
    if (last) text += ';';
    text += kDeclarationLineBreak;
    if (last) return;
    start = lineBreak + kDeclarationLineBreak.size();
  }
}

// The enumeration's value names after the opening item, ")" behind the last item, wrapped
// with the indent.
std::string EnumerationText(const TPasEnumType& enumeration, std::string opening, int32_t indent) {
  std::vector<std::string> items;
  items.push_back(std::move(opening));
  enumeration.AppendValueNames(items);
  items.back() += ')';
  return WrapDeclarationLines(items, indent);
}

// The parts of a routine text: the full texts of its signature's arguments, then, for the
// function text, the result type's part.
void RoutineTextParts(const TPasProcedureType* signature, const TPasFunctionType* withResult,
                      std::vector<TTextPart>& parts) {
  if (signature == nullptr) return;
  AppendArgumentParts(signature->ArgumentList, parts);
  if (withResult != nullptr) parts.push_back(AnonymousTypePart(ResultTypeOf(withResult)));
}

// A routine text: the heading with the full flag, the argument items, the result item of
// the function text (withResult is the signature then), the modifier items; continuation
// lines start as far in as the first item is long.
std::string RoutineText(const TPasProcedure& routine, bool full, std::string heading,
                        const TPasFunctionType* withResult, std::vector<std::string>& texts) {
  const TPasProcedureType* signature = routine.Signature.Get();
  ExpectPartTexts(texts, signature == nullptr
                             ? 0
                             : signature->ArgumentList.size() + (withResult != nullptr ? 1 : 0));
  std::vector<std::string> items;
  if (full) items.push_back(std::move(heading));
  if (signature != nullptr) {
    AppendArgumentItems(signature->ArgumentList, texts, items);
    if (withResult != nullptr && withResult->ResultDecl)
      items.push_back(ResultItem(withResult, texts[signature->ArgumentList.size()]));
  }
  routine.AppendModifierTexts(items);
  return WrapDeclarationLines(items, items.empty() ? 0 : IndentOf(items.front().size()));
}

// The signature of a function text, converted with a class test: EInvalidCast unless it is
// a function type. Nil stays nil.
const TPasFunctionType* FunctionSignature(const TPasProcedure& routine) {
  return ElementAs<TPasFunctionType>(routine.Signature.Get());
}

// The operator token in an operator's name. The header reader names an operator
// "operator", a blank, the token and then its argument and result types ("operator
// +(TVec, TVec): TVec"), so the name holds the keyword already; the token is one character
// or more (and may be "(" itself). A name not built that way is taken whole.
std::string_view OperatorToken(std::string_view name) {
  constexpr std::string_view kPrefix = "operator ";
  if (!name.starts_with(kPrefix)) return name;
  name.remove_prefix(kPrefix.size());
  return name.substr(0, name.empty() ? 0 : name.find('(', 1));
}

}  // namespace

std::string TPasElement::DeclarationText(bool full) const {
  // Depth first over the parts: a frame is composed as soon as the texts of all its parts
  // are in, and its text becomes the next text of the frame below.
  std::vector<TextFrame> stack;
  stack.push_back({this, full, {}, {}});
  DeclarationTextParts(full, stack.back().Parts);
  for (;;) {
    TextFrame& top = stack.back();
    if (top.Texts.size() < top.Parts.size()) {
      const TTextPart part = top.Parts[top.Texts.size()];
      if (part.Element == nullptr) {
        top.Texts.emplace_back();
        continue;
      }
      TextFrame next{part.Element, part.Full, {}, {}};
      part.Element->DeclarationTextParts(part.Full, next.Parts);
      stack.push_back(std::move(next));
      continue;
    }
    std::string text = top.Element->ComposeDeclarationText(top.Full, top.Texts);
    stack.pop_back();
    if (stack.empty()) return text;
    stack.back().Texts.push_back(std::move(text));
  }
}

void TPasElement::DeclarationTextParts(bool /*full*/, std::vector<TTextPart>& /*parts*/) const {}

std::string TPasElement::ComposeDeclarationText(bool full,
                                                std::vector<std::string>& /*texts*/) const {
  return full ? Name : std::string();
}

std::string WrapDeclarationLines(const std::vector<std::string>& items, int32_t indent) {
  std::string text;
  int64_t lineLength = 0;
  for (const std::string& item : items) {
    if (lineLength + static_cast<int64_t>(item.size()) > kDeclarationWrapColumn) {
      text += kDeclarationLineBreak;
      if (indent > 0) text.append(static_cast<size_t>(indent), ' ');
      lineLength = indent;
    }
    text += item;
    lineLength += static_cast<int64_t>(item.size());
  }
  return text;
}

void AppendModifierIfSet(std::vector<std::string>& items, bool flag, std::string_view word) {
  if (!flag) return;
  std::string item = "; ";
  item += word;
  items.push_back(std::move(item));
}

// --- Modules and resource strings.

std::string TPasModule::ComposeDeclarationText(bool /*full*/,
                                               std::vector<std::string>& /*texts*/) const {
  return "Unit " + Name;
}

std::string TPasResString::ComposeDeclarationText(bool full,
                                                  std::vector<std::string>& /*texts*/) const {
  return full ? Name + " = " + ValueText : ValueText;
}

// --- Types. Where a text names another type it writes that element's name, not its text.

namespace {

std::string NameOf(const TPasElement* element) {
  return element != nullptr ? element->Name : std::string();
}

// "name = " + text with the full flag, the text alone without it.
std::string WithName(const TPasElement& type, bool full, std::string text) {
  return full ? type.Name + " = " + text : text;
}

}  // namespace

std::string TPasPointerType::ComposeDeclarationText(bool full,
                                                    std::vector<std::string>& /*texts*/) const {
  return WithName(*this, full, "^" + NameOf(Target.Get()));
}

// A distinct type (TPasTypeAliasType) writes no "type" word either.
std::string TPasAliasType::ComposeDeclarationText(bool full,
                                                  std::vector<std::string>& /*texts*/) const {
  return WithName(*this, full, NameOf(Target.Get()));
}

std::string TPasClassOfType::ComposeDeclarationText(bool full,
                                                    std::vector<std::string>& /*texts*/) const {
  return WithName(*this, full, "Class of " + NameOf(Target.Get()));
}

std::string TPasRangeType::ComposeDeclarationText(bool full,
                                                  std::vector<std::string>& /*texts*/) const {
  return WithName(*this, full, LowText + ".." + HighText);
}

std::string TPasArrayType::ComposeDeclarationText(bool full,
                                                  std::vector<std::string>& /*texts*/) const {
  std::string text = PackedLayout ? "packed Array" : "Array";
  if (!IndexText.empty()) text += "[" + IndexText + "]";
  text += " of ";
  text += ItemType ? ItemType->Name : std::string("const");
  return WithName(*this, full, std::move(text));
}

std::string TPasFileType::ComposeDeclarationText(bool full,
                                                 std::vector<std::string>& /*texts*/) const {
  std::string text = "File";
  if (ItemType) text += " of " + ItemType->Name;
  return WithName(*this, full, std::move(text));
}

// Continuation lines start under the first value.
std::string TPasEnumType::ComposeDeclarationText(bool full,
                                                 std::vector<std::string>& /*texts*/) const {
  if (full) return EnumerationText(*this, Name + " = (", IndentOf(Name.size() + 4));
  return EnumerationText(*this, "(", 1);
}

// A set of an enumeration, named or written in place, lists its values.
std::string TPasSetType::ComposeDeclarationText(bool full,
                                                std::vector<std::string>& /*texts*/) const {
  if (const auto* enumeration = IfOfClass<TPasEnumType>(ItemType.Get())) {
    std::string opening = full ? Name + " = Set of (" : std::string("Set of (");
    const int32_t indent = IndentOf(opening.find('(') + 1);
    return EnumerationText(*enumeration, std::move(opening), indent);
  }
  return WithName(*this, full, "Set of " + NameOf(ItemType.Get()));
}

void TPasRecordType::DeclarationTextParts(bool /*full*/, std::vector<TTextPart>& parts) const {
  for (const TPasElement* member : MemberList) parts.push_back({member, true});
}

// The head, each member's lines, "end", every line ending in CR LF, then the hint words. A
// record in a member's type is thus indented two blanks further per level. The variant
// part is not written.
std::string TPasRecordType::ComposeDeclarationText(bool full,
                                                   std::vector<std::string>& texts) const {
  ExpectPartTexts(texts, MemberList.size());
  std::string text = full ? Name + " = " : std::string();
  if (PackedLayout) text += BitPackedLayout ? "bitpacked " : "packed ";
  text += "record";
  text += kDeclarationLineBreak;
  for (const std::string& member : texts) AppendMemberLines(member, text);
  text += "end";
  text += kDeclarationLineBreak;
  AppendHintWords(false, text);
  return text;
}

void TPasArgument::DeclarationTextParts(bool /*full*/, std::vector<TTextPart>& parts) const {
  parts.push_back(AnonymousTypePart(DeclaredType.Get()));
}

// "name: type"; the access word and the default value are not part of it.
std::string TPasArgument::ComposeDeclarationText(bool full, std::vector<std::string>& texts) const {
  ExpectPartTexts(texts, 1);
  if (!DeclaredType) return full ? Name : std::string();
  std::string type = NameOrText(DeclaredType.Get(), texts[0]);
  return full ? Name + ": " + type : type;
}

std::string TPasProcedureType::KeywordText() const { return "procedure"; }
std::string TPasFunctionType::KeywordText() const { return "function"; }

void TPasProcedureType::AppendArgumentTexts(std::vector<std::string>& items) const {
  std::vector<std::string> texts;
  texts.reserve(ArgumentList.size());
  for (const TPasArgument* argument : ArgumentList)
    texts.push_back(argument != nullptr ? argument->DeclarationText(true) : std::string());
  AppendArgumentItems(ArgumentList, texts, items);
}

void TPasProcedureType::DeclarationTextParts(bool /*full*/, std::vector<TTextPart>& parts) const {
  AppendArgumentParts(ArgumentList, parts);
  if (const auto* function = IfOfClass<TPasFunctionType>(this))
    parts.push_back(AnonymousTypePart(ResultTypeOf(function)));
}

// Continuation lines start after the "(" of the argument list.
std::string TPasProcedureType::ComposeDeclarationText(bool full,
                                                      std::vector<std::string>& texts) const {
  const auto* function = IfOfClass<TPasFunctionType>(this);
  ExpectPartTexts(texts, ArgumentList.size() + (function != nullptr ? 1 : 0));
  std::vector<std::string> items;
  if (full) items.push_back(Name + " = ");
  items.push_back(KeywordText());
  AppendArgumentItems(ArgumentList, texts, items);
  if (function != nullptr && function->ResultDecl)
    items.push_back(ResultItem(function, texts[ArgumentList.size()]));
  if (MethodPointer) items.emplace_back(" of object");
  const size_t indent = full ? items[0].size() + items[1].size() + 1 : items[0].size() + 1;
  return WrapDeclarationLines(items, IndentOf(indent));
}

// --- Variables, constants and properties.

void TPasVariable::DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const {
  parts.push_back(AnonymousTypePart(DeclaredType.Get()));
  parts.push_back(ValueExprPart(*this, full));
}

// "name : type" + modifiers + " = value", or "name = value" without a type.
std::string TPasVariable::ComposeDeclarationText(bool full, std::vector<std::string>& texts) const {
  ExpectPartTexts(texts, 2);
  const std::string& value = ValueText(*this, texts[1]);
  std::string text;
  if (DeclaredType) {
    text = NameOrText(DeclaredType.Get(), texts[0]);
    text += ModifierText;
    if (!value.empty()) text += " = " + value;
  } else {
    text = value;
  }
  if (!full) return text;
  return Name + (DeclaredType ? " : " : " = ") + text;
}

void TPasProperty::DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const {
  parts.push_back(AnonymousTypePart(DeclaredType.Get()));
  parts.push_back(ValueExprPart(*this, full));
  if (full) AppendArgumentParts(IndexArguments, parts);
}

// "name[index arguments]: type", a blank in place of an empty index part.
std::string TPasProperty::ComposeDeclarationText(bool full, std::vector<std::string>& texts) const {
  ExpectPartTexts(texts, 2 + (full ? IndexArguments.size() : 0));
  const std::string& value = ValueText(*this, texts[1]);
  std::string text = DeclaredType ? NameOrText(DeclaredType.Get(), texts[0]) : value;
  if (full) {
    std::string declaration = Name;
    if (IndexArguments.empty()) {
      declaration += ' ';
    } else {
      declaration += '[';
      for (size_t i = 0; i < IndexArguments.size(); ++i) {
        if (i > 0) declaration += ';';
        declaration += texts[2 + i];
      }
      declaration += ']';
    }
    declaration += ": ";
    declaration += text;
    if (!ImplementsText.empty()) declaration += " implements " + ImplementsText;
    text = std::move(declaration);
  }
  if (DefaultProperty) text += "; default";
  AppendHintWords(true, text);
  return text;
}

// --- Routines and their keywords.

std::string TPasProcedureBase::KeywordText() const { throw EAbstractError(); }

std::string TPasOverloadedProc::KeywordText() const {
  for (const TPasElement* member : OverloadList) {
    const auto* routine = IfOfClass<TPasProcedure>(member);
    if (routine == nullptr) continue;
    return routine->Signature ? routine->Signature->KeywordText() : std::string();
  }
  return {};
}

std::string TPasProcedure::KeywordText() const { return "procedure"; }
std::string TPasFunction::KeywordText() const { return "function"; }
std::string TPasOperator::KeywordText() const { return "operator"; }
std::string TPasConstructor::KeywordText() const { return "constructor"; }
std::string TPasDestructor::KeywordText() const { return "destructor"; }
std::string TPasClassProcedure::KeywordText() const { return "class procedure"; }
std::string TPasClassFunction::KeywordText() const { return "class function"; }

std::string TPasProcedureImpl::KeywordText() const {
  return Signature ? Signature->KeywordText() : std::string();
}
std::string TPasConstructorImpl::KeywordText() const { return "constructor"; }
std::string TPasDestructorImpl::KeywordText() const { return "destructor"; }

void TPasProcedure::AppendModifierTexts(std::vector<std::string>& items) const {
  AppendModifierIfSet(items, MarkedVirtual(), "Virtual");
  AppendModifierIfSet(items, MarkedDynamic(), "Dynamic");
  AppendModifierIfSet(items, MarkedOverride(), "Override");
  AppendModifierIfSet(items, MarkedAbstract(), "Abstract");
  AppendModifierIfSet(items, MarkedOverload(), "Overload");
  AppendModifierIfSet(items, MarkedReintroduce(), "Reintroduce");
  AppendModifierIfSet(items, MarkedStatic(), "Static");
  AppendModifierIfSet(items, MarkedMessage(), "Message");
}

// The procedure text, also of constructors, destructors, class procedures and class
// functions: a class function writes no result.
void TPasProcedure::DeclarationTextParts(bool /*full*/, std::vector<TTextPart>& parts) const {
  RoutineTextParts(Signature.Get(), nullptr, parts);
}

std::string TPasProcedure::ComposeDeclarationText(bool full,
                                                  std::vector<std::string>& texts) const {
  return RoutineText(*this, full, full ? KeywordText() + " " + Name : std::string(), nullptr,
                     texts);
}

void TPasFunction::DeclarationTextParts(bool /*full*/, std::vector<TTextPart>& parts) const {
  RoutineTextParts(Signature.Get(), FunctionSignature(*this), parts);
}

std::string TPasFunction::ComposeDeclarationText(bool full, std::vector<std::string>& texts) const {
  return RoutineText(*this, full, full ? KeywordText() + " " + Name : std::string(),
                     FunctionSignature(*this), texts);
}

void TPasOperator::DeclarationTextParts(bool /*full*/, std::vector<TTextPart>& parts) const {
  RoutineTextParts(Signature.Get(), FunctionSignature(*this), parts);
}

// "operator", the token, then arguments and result as for a function: the types in the
// operator's name are not written again.
std::string TPasOperator::ComposeDeclarationText(bool full, std::vector<std::string>& texts) const {
  std::string heading;
  if (full) {
    heading = KeywordText() + " ";
    heading += OperatorToken(Name);
  }
  return RoutineText(*this, full, std::move(heading), FunctionSignature(*this), texts);
}
