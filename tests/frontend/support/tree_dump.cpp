// The tree dump: what each element class shows of itself, and the walk over the tree.

#include "tests/frontend/support/tree_dump.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frontend/tree/tree.h"

namespace tree_dump {

namespace {

// Value names of the enumerations that the tree keeps no name table for.
constexpr std::array<std::string_view, 14> kExprKindNames = {
    "pekIdent",     "pekNumber",     "pekString",      "pekSet",      "pekNil",
    "pekBoolConst", "pekRange",      "pekUnary",       "pekBinary",   "pekFuncParams",
    "pekArrayParams", "pekListOfExp", "pekInherited",  "pekSelf"};
// The position in the table is the enumerator's numeric value, so the names must stand in the
// enumeration's own order: eopSubtract is 2 and is read from names[2]. An enumerator inserted in
// the middle without a name here would shift the later names by one, and dumps would show the
// wrong operator without any error.
constexpr std::array<std::string_view, 27> kOpCodeNames = {
    "eopNone",          "eopAdd",       "eopSubtract",         "eopMultiply",
    "eopDivide",        "eopDiv",       "eopMod",              "eopPower",
    "eopShr",           "eopShl",       "eopNot",              "eopAnd",
    "eopOr",            "eopXor",       "eopEqual",            "eopNotEqual",
    "eopLessThan",      "eopGreaterThan", "eopLessthanEqual",  "eopGreaterThanEqual",
    "eopIn",            "eopIs",        "eopAs",               "eopSymmetricaldifference",
    "eopAddress",       "eopDeref",     "eopSubIdent"};
constexpr std::array<std::string_view, 7> kCallingConventionNames = {
    "ccDefault", "ccRegister", "ccPascal", "ccCDecl", "ccStdCall", "ccOldQMRCall", "ccSafeCall"};
// NamesOf takes the position here as the bit number in the set, so this order is also the order of
// the names in a dump. pmVirtual at 0 and pmMessage at 6 print as "pmVirtual,pmMessage", whichever
// was included first.
constexpr std::array<std::string_view, 16> kModifierNames = {
    "pmVirtual",   "pmDynamic",  "pmAbstract", "pmOverride",     "pmExported",  "pmOverload",
    "pmMessage",   "pmReintroduce", "pmStatic", "pmInline",      "pmAssembler", "pmVarargs",
    "pmCompilerProc", "pmExternal", "pmExtdecl", "pmForward"};
constexpr std::array<std::string_view, 2> kMessageTypeNames = {"pmtInteger", "pmtString"};
constexpr std::array<std::string_view, 4> kAccessNames = {"argDefault", "argConst", "argVar",
                                                           "argOut"};

// The value's name, or its number when it is outside the table.
template <size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int32_t value) {
  // Keeps the read inside the array. With the 27 operator names, 26 gives "eopSubIdent" and 27
  // gives "27", so a value without a name still shows up in the dump.
  if (value >= 0 && static_cast<size_t>(value) < N) return std::string(names[value]);
  return std::to_string(value);
}

// The names of the values in the set, joined by ",".
template <size_t N, typename Set>
std::string NamesOf(const std::array<std::string_view, N>& names, const Set& set) {
  std::string joined;
  // Value n of the set is bit n. The loop stops at 32 because shifting a 32-bit one that far is
  // undefined. Bit 20 against the 16 modifier names prints as "20"; an empty set gives an empty
  // string, which Line::Value leaves out.
  for (size_t value = 0; value < 32; ++value) {
    if ((set.Bits() & (uint32_t{1} << value)) == 0) continue;
    if (!joined.empty()) joined += ',';
    joined += NameOf(names, static_cast<int32_t>(value));
  }
  return joined;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // The backslash is escaped along with the quote. Otherwise a text holding the four characters
    // \x0A would print the same as a text holding a line feed.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 32) {
      // The test above goes through unsigned char because plain char may be signed, and a byte of
      // 128 or more would then count as below 32; as it is, UTF-8 bytes pass unchanged. What gets
      // here is 0 to 31, so the code is four characters and fits the buffer with its terminating
      // zero. Escaping line ends also keeps an element on one line, which the comparison by lines
      // relies on.
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
      quoted += code;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

// What a line shows after its label: class, name and fields, each field left out at its
// initial value.
class Line {
 public:
  // The blank goes before the text, so none is left over at the end of the line. It also means
  // that the class name has to be in text_ first, which Describe sees to.
  void Add(std::string_view text) {
    text_ += ' ';
    text_ += text;
  }
  void Flag(std::string_view key, bool set) {
    if (set) Add(key);
  }
  void Value(std::string_view key, const std::string& value) {
    if (!value.empty()) Add(std::string(key) + "=" + value);
  }
  void Text(std::string_view key, const std::string& text) {
    if (!text.empty()) Add(std::string(key) + "=" + Quoted(text));
  }
  void Texts(std::string_view key, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    std::string joined;
    for (const std::string& text : texts) {
      // Quoted returns at least the two quotes, so joined is empty only before the first text,
      // even when that text is empty: "" and "a" give ("", "a").
      if (!joined.empty()) joined += ", ";
      joined += Quoted(text);
    }
    Add(std::string(key) + "=(" + joined + ")");
  }
  // Describe assigns the class name through this reference, which replaces whatever the line
  // holds, so that has to happen before the first Add. DumpTree reads the finished line here.
  std::string& Str() { return text_; }

 private:
  std::string text_;
};

// A line below an element: a child element (nil prints as "nil"), or a note on a
// borrowing list.
struct Entry {
  static Entry Of(std::string label, const TPasElement* element) {
    return {std::move(label), element, false, {}};
  }
  static Entry NoteOf(std::string label, std::string note) {
    return {std::move(label), nullptr, true, std::move(note)};
  }

  std::string Label;
  // Borrowed from the tree, which has to stay alive during the walk. Null stands both for a nil
  // child and for a note; IsNote tells the two apart.
  const TPasElement* Element;
  bool IsNote;
  std::string Note;
};

void Child(std::vector<Entry>& entries, std::string label, const TPasElement* element) {
  if (element != nullptr) entries.push_back(Entry::Of(std::move(label), element));
}

template <typename T>
void Children(std::vector<Entry>& entries, const std::string& label,
              const ElementRefList<T>& list) {
  // Null items are kept, unlike in Child. The index in the label is the item's real position, so a
  // null second parameter prints as "ParamList[1]: nil" and does not vanish from the list.
  for (size_t i = 0; i < list.size(); ++i)
    entries.push_back(Entry::Of(label + "[" + std::to_string(i) + "]", list[i]));
}

// The index lists of a declarations container: the names of their items.
void IndexLists(std::vector<Entry>& entries, const TPasDeclarations& owner) {
  // The order of the pairs is the order of the notes, whatever the order of declaration: a class
  // declared before a constant still has its ClassMembers note after ConstMembers.
  const std::pair<const char*, const std::vector<TPasElement*>*> lists[] = {
      {"ResStringMembers", &owner.ResStringMembers()}, {"TypeMembers", &owner.TypeMembers()},
      {"ConstMembers", &owner.ConstMembers()},         {"ClassMembers", &owner.ClassMembers()},
      {"RoutineMembers", &owner.RoutineMembers()},     {"VariableMembers", &owner.VariableMembers()},
      {"PropertyMembers", &owner.PropertyMembers()}};
  // Holds AllMembers by address, so that checking an indexed item is one lookup and not a scan of
  // the whole list. It is filled when the first index list with items turns up, so a container
  // with empty index lists does not pay for it.
  std::unordered_set<const TPasElement*> members;
  for (const auto& [label, index] : lists) {
    if (index->empty()) continue;
    if (members.empty()) members.insert(owner.AllMembers().begin(), owner.AllMembers().end());
    std::string names;
    for (const TPasElement* item : *index) {
      if (!names.empty()) names += ", ";
      names += item == nullptr ? "nil" : item->Name;
      if (members.count(item) == 0) names += " (not in AllMembers)";
    }
    entries.push_back(Entry::NoteOf(label, std::move(names)));
  }
}

// A statement field that points into the block's StatementList, as the item's position.
void Position(Line& line, std::string_view key, const TPasElement* statement,
              const TPasImplBlock& block) {
  if (statement == nullptr) return;
  // The position is enough, since the statement itself prints in the list: ThenPart=0 refers to
  // the line StatementList[0] below. Walking into the field as well would print the statement in
  // full there and leave a "->" line in the list. A pointer that matches no item ends up as "?".
  const std::vector<TPasElement*>& items = block.StatementList.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == statement) {
      line.Value(key, std::to_string(i));
      return;
    }
  }
  line.Value(key, "?");
}

// A checked downcast. Is<T>() holds for classes derived from T too: a TPasConst passes
// As<TPasVariable>. The Describe functions build on this with one test after the other and no
// else, so that an element gathers the fields of each class it passes for.
template <typename T>
const T* As(const TPasElement& element) {
  return element.Is<T>() ? static_cast<const T*>(&element) : nullptr;
}

// The fields and children of the type, variable and routine classes.
void DescribeDeclaration(const TPasElement& e, Line& line, std::vector<Entry>& entries) {
  if (const auto* t = As<TPasPointerType>(e)) Child(entries, "Target", t->Target.Get());
  // TPasTypeAliasType and TPasClassOfType pass this test as well and get their Target here.
  if (const auto* t = As<TPasAliasType>(e)) Child(entries, "Target", t->Target.Get());
  if (const auto* t = As<TPasRangeType>(e)) {
    line.Text("LowText", t->LowText);
    line.Text("HighText", t->HighText);
  }
  if (const auto* t = As<TPasArrayType>(e)) {
    line.Text("IndexText", t->IndexText);
    line.Flag("PackedLayout", t->PackedLayout);
    Child(entries, "ItemType", t->ItemType.Get());
  }
  if (const auto* t = As<TPasFileType>(e)) Child(entries, "ItemType", t->ItemType.Get());
  if (const auto* v = As<TPasEnumValue>(e)) line.Text("ValueText", v->ValueText);
  if (const auto* t = As<TPasEnumType>(e)) Children(entries, "ValueList", t->ValueList);
  if (const auto* t = As<TPasSetType>(e)) Child(entries, "ItemType", t->ItemType.Get());
  if (const auto* t = As<TPasRecordType>(e)) {
    line.Flag("PackedLayout", t->PackedLayout);
    line.Flag("BitPackedLayout", t->BitPackedLayout);
    line.Text("SelectorName", t->SelectorName);
    Children(entries, "MemberList", t->MemberList);
    Child(entries, "SelectorType", t->SelectorType.Get());
    // Absent and empty are two states. A record without a variant part shows nothing, one whose
    // variant part has no branch shows "VariantList=()"; Children alone would print nothing for
    // either.
    if (t->VariantList) {
      if (t->VariantList->empty()) line.Add("VariantList=()");
      Children(entries, "VariantList", *t->VariantList);
    }
  }
  if (const auto* v = As<TPasVariant>(e)) {
    line.Texts("CaseLabels", v->CaseLabels);
    Child(entries, "VariantFields", v->VariantFields.Get());
  }
  if (const auto* t = As<TPasClassType>(e)) {
    // Printed at its first value too: a class on which no kind was set shows StructKind=okObject.
    line.Value("StructKind", NameOf(ObjKindValueNames, t->StructKind));
    line.Flag("PackedLayout", t->PackedLayout);
    line.Flag("ForwardOnly", t->ForwardOnly);
    line.Flag("HeadingOnly", t->HeadingOnly);
    line.Text("GuidText", t->GuidText);
    line.Texts("ClassWords", t->ClassWords);
    Child(entries, "Ancestor", t->Ancestor.Get());
    Children(entries, "MemberList", t->MemberList);
    Children(entries, "ImplementedInterfaces", t->ImplementedInterfaces);
  }
  if (const auto* a = As<TPasArgument>(e)) {
    if (a->AccessKind != argDefault) line.Value("AccessKind", NameOf(kAccessNames, a->AccessKind));
    line.Text("DefaultText", a->DefaultText);
    Child(entries, "DeclaredType", a->DeclaredType.Get());
  }
  if (const auto* t = As<TPasProcedureType>(e)) {
    line.Flag("MethodPointer", t->MethodPointer);
    Children(entries, "ArgumentList", t->ArgumentList);
  }
  if (const auto* t = As<TPasFunctionType>(e)) Child(entries, "ResultDecl", t->ResultDecl.Get());
  if (const auto* r = As<TPasResultElement>(e)) Child(entries, "ValueType", r->ValueType.Get());
  if (const auto* r = As<TPasResString>(e)) line.Text("ValueText", r->ValueText);
  if (const auto* v = As<TPasVariable>(e)) {
    line.Text("InitialText", v->InitialText);
    line.Text("ModifierText", v->ModifierText);
    line.Text("AbsoluteTarget", v->AbsoluteTarget);
  }
  if (const auto* p = As<TPasProperty>(e)) {
    line.Text("IndexText", p->IndexText);
    line.Text("ReaderName", p->ReaderName);
    line.Text("WriterName", p->WriterName);
    line.Text("ImplementsText", p->ImplementsText);
    line.Text("StoredText", p->StoredText);
    line.Text("DefaultText", p->DefaultText);
    line.Flag("DefaultProperty", p->DefaultProperty);
    line.Flag("NoDefault", p->NoDefault);
  }
  // Line texts and entries are gathered apart, so what counts here is the place among the blocks
  // that add entries. Standing before IndexArguments, this one makes a property list its
  // DeclaredType first.
  if (const auto* v = As<TPasVariable>(e)) {
    Child(entries, "DeclaredType", v->DeclaredType.Get());
    Child(entries, "ValueExpr", v->ValueExpr.Get());
  }
  if (const auto* p = As<TPasProperty>(e)) Children(entries, "IndexArguments", p->IndexArguments);
  if (const auto* g = As<TPasOverloadedProc>(e)) Children(entries, "OverloadList", g->OverloadList);
  if (const auto* p = As<TPasProcedure>(e)) {
    if (p->CallConv != ccDefault)
      line.Value("CallConv", NameOf(kCallingConventionNames, p->CallConv));
    line.Value("ModifierSet", NamesOf(kModifierNames, p->ModifierSet));
    line.Text("MessageSelector", p->MessageSelector);
    if (p->MessageKind != pmtInteger)
      line.Value("MessageKind", NameOf(kMessageTypeNames, p->MessageKind));
    Child(entries, "Signature", p->Signature.Get());
    Child(entries, "RoutineBody", p->RoutineBody.Get());
  }
  if (const auto* p = As<TPasProcedureImpl>(e)) {
    Child(entries, "Signature", p->Signature.Get());
    Children(entries, "LocalList", p->LocalList);
    Child(entries, "BodyBlock", p->BodyBlock.Get());
  }
}

void DescribeExpression(const TPasExpr& e, Line& line, std::vector<Entry>& entries) {
  line.Value("NodeKind", NameOf(kExprKindNames, e.NodeKind));
  // A range is a TBinaryExpr without an operator and shows as "TBinaryExpr NodeKind=pekRange", so
  // the kind is printed in each case and the operator only when there is one.
  if (e.OperatorCode != eopNone) line.Value("OperatorCode", NameOf(kOpCodeNames, e.OperatorCode));
  if (const auto* p = As<TPrimitiveExpr>(e)) line.Text("SourceText", p->SourceText);
  if (const auto* b = As<TBoolConstExpr>(e)) line.Flag("BoolValue", b->BoolValue);
  if (const auto* u = As<TUnaryExpr>(e)) Child(entries, "OperandExpr", u->OperandExpr.Get());
  if (const auto* b = As<TBinaryExpr>(e)) {
    Child(entries, "LeftExpr", b->LeftExpr.Get());
    Child(entries, "RightExpr", b->RightExpr.Get());
  }
  if (const auto* p = As<TParamsExpr>(e)) {
    Child(entries, "Target", p->Target.Get());
    Children(entries, "ParamList", p->ParamList);
  }
  if (const auto* r = As<TRecordValues>(e)) {
    for (size_t i = 0; i < r->FieldItems.size(); ++i) {
      const TRecordValuesItem& item = r->FieldItems[i];
      // The field name belongs to the item and has no element of its own, so it goes into the
      // label, as in FieldItems[0] "Done". A missing value is kept and prints as "nil".
      entries.push_back(Entry::Of("FieldItems[" + std::to_string(i) + "] " + Quoted(item.FieldName),
                                  item.FieldValue.Get()));
    }
  }
  if (const auto* a = As<TArrayValues>(e)) Children(entries, "Elements", a->Elements);
}

void DescribeStatement(const TPasImplElement& e, Line& line, std::vector<Entry>& entries) {
  if (const auto* c = As<TPasImplCommand>(e)) line.Text("CommandText", c->CommandText);
  if (const auto* c = As<TPasImplCommands>(e)) line.Texts("CommandTexts", c->CommandTexts);
  if (const auto* l = As<TPasLabels>(e)) line.Texts("LabelNames", l->LabelNames);
  if (const auto* m = As<TPasImplLabelMark>(e)) line.Text("MarkName", m->MarkName);
  const auto* block = As<TPasImplBlock>(e);
  // Elements without a StatementList end here. The tests below need the block, because Position
  // looks the borrowed statements up in its list.
  if (block == nullptr) return;
  if (const auto* s = As<TPasImplRepeatUntil>(e)) line.Text("ConditionText", s->ConditionText);
  if (const auto* s = As<TPasImplIfElse>(e)) {
    line.Text("ConditionText", s->ConditionText);
    Position(line, "ThenPart", s->ThenPart, *block);
    Position(line, "ElsePart", s->ElsePart, *block);
  }
  if (const auto* s = As<TPasImplCaseOf>(e)) {
    line.Text("SelectorText", s->SelectorText);
    Position(line, "ElsePart", s->ElsePart, *block);
  }
  if (const auto* s = As<TPasImplWhileDo>(e)) {
    line.Text("ConditionText", s->ConditionText);
    Position(line, "InnerStatement", s->InnerStatement, *block);
  }
  if (const auto* s = As<TPasImplWithDo>(e)) {
    line.Texts("ScopeTexts", s->ScopeTexts);
    Position(line, "InnerStatement", s->InnerStatement, *block);
  }
  if (const auto* s = As<TPasImplForLoop>(e)) {
    line.Text("LoopVariableName", s->LoopVariableName);
    line.Text("StartText", s->StartText);
    line.Text("EndText", s->EndText);
    line.Flag("CountsDown", s->CountsDown);
    Position(line, "InnerStatement", s->InnerStatement, *block);
    Child(entries, "LoopVariable", s->LoopVariable.Get());
  }
  if (const auto* s = As<TPasImplExceptOn>(e)) {
    line.Text("ExceptVarName", s->ExceptVarName);
    line.Text("ExceptTypeText", s->ExceptTypeText);
    Position(line, "InnerStatement", s->InnerStatement, *block);
  }
  if (const auto* s = As<TPasImplCaseStatement>(e)) {
    line.Texts("LabelTexts", s->LabelTexts);
    Position(line, "InnerStatement", s->InnerStatement, *block);
  }
  if (const auto* s = As<TPasImplAssign>(e)) {
    Child(entries, "TargetExpr", s->TargetExpr.Get());
    Child(entries, "ValueExpr", s->ValueExpr.Get());
  }
  if (const auto* s = As<TPasImplSimple>(e))
    Child(entries, "StatementExpr", s->StatementExpr.Get());
  // Stands between a statement's own expressions and the parts of a try, so that a try prints its
  // guarded statements, then its handler, then the else part, as in the source.
  Children(entries, "StatementList", block->StatementList);
  if (const auto* s = As<TPasImplTry>(e)) {
    Child(entries, "HandlerPart", s->HandlerPart.Get());
    Child(entries, "ExceptElsePart", s->ExceptElsePart.Get());
  }
}

void DescribeContainer(const TPasElement& e, Line& line, std::vector<Entry>& entries) {
  if (const auto* p = As<TPasPackage>(e)) Children(entries, "ModuleList", p->ModuleList);
  if (const auto* m = As<TPasModule>(e)) {
    line.Text("OwnerPackageName", m->OwnerPackageName);
    line.Text("UsesInFileName", m->UsesInFileName);
    Child(entries, "InterfacePart", m->InterfacePart.Get());
    Child(entries, "ImplementationPart", m->ImplementationPart.Get());
    Child(entries, "InitializationPart", m->InitializationPart.Get());
    Child(entries, "FinalizationPart", m->FinalizationPart.Get());
  }
  if (const auto* d = As<TPasDeclarations>(e)) {
    // The uses clause stands first in the source, so its units come first here too.
    if (const auto* s = As<TPasSection>(e)) Children(entries, "UsedUnits", s->UsedUnits);
    Children(entries, "AllMembers", d->AllMembers());
    IndexLists(entries, *d);
    if (const auto* b = As<TProcedureBody>(e))
      Child(entries, "StatementBlock", b->StatementBlock.Get());
  }
}

// The element's line after its label, and the lines below it in the order they print.
void Describe(const TPasElement& e, const DumpOptions& options, Line& line,
              std::vector<Entry>& entries) {
  // Replaces the whole line, so it must come before the first Add.
  line.Str() = std::string(e.ClassName());
  // Expression nodes are named after their class; the name would repeat it.
  const bool expression = e.Is<TPasExpr>();
  if (!e.Name.empty() && !(expression && e.Name == e.ClassName())) line.Add(e.Name);
  if (e.Visibility != visDefault)
    line.Value("Visibility", NameOf(VisibilityValueNames, e.Visibility));
  line.Value("Hints", NamesOf(HintValueNames, e.Hints));
  // Expressions and statements each have a function to themselves. What is left goes through both
  // functions below, containers first; their class tests pick out what applies.
  if (expression) {
    DescribeExpression(static_cast<const TPasExpr&>(e), line, entries);
  } else if (const auto* statement = As<TPasImplElement>(e)) {
    DescribeStatement(*statement, line, entries);
  } else {
    DescribeContainer(e, line, entries);
    DescribeDeclaration(e, line, entries);
  }
  if (options.Positions && (!e.SourceFile.empty() || e.SourceLine != 0))
    line.Add("@" + e.SourceFile + ":" + std::to_string(e.SourceLine));
}

std::string ClassAndName(const TPasElement& e) {
  std::string text(e.ClassName());
  if (!e.Name.empty()) text += " " + e.Name;
  return text;
}

// The lines of a dump, without their line ends.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into text, so the caller has to keep that string alive while it uses the
  // lines. A final line end adds no empty line: "a\nb\n" gives "a" and "b".
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Needed before the step below: npos + 1 wraps to 0, nothing would be removed, and the loop
    // would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Lines deeper than this show their depth as a number: blanks for every level would make
// the dump of a deep tree grow with the square of its depth.
constexpr size_t kMaxIndentedDepth = 50;

}  // namespace

std::string DumpTree(const TPasElement* root, DumpOptions options) {
  struct Pending {
    Entry Line;
    size_t Depth;
  };
  std::vector<Pending> pending;
  pending.push_back({Entry::Of("", root), 0});
  // Elements by address, entered when they are printed and not when they are pushed. The full form
  // therefore stands at the first place in the dump, and later places refer back to it.
  std::unordered_set<const TPasElement*> seen;
  std::vector<Entry> entries;
  std::string out;
  while (!pending.empty()) {
    // Moved out before the pop, because the pushes below may reallocate the vector and a reference
    // into it would dangle.
    Pending next = std::move(pending.back());
    pending.pop_back();
    if (next.Depth <= kMaxIndentedDepth)
      out.append(2 * next.Depth, ' ');
    else
      out += "<" + std::to_string(next.Depth) + "> ";
    if (!next.Line.Label.empty()) out += next.Line.Label + ": ";
    const TPasElement* element = next.Line.Element;
    // Has to be asked before the null test, since a note has no element and would print as "nil".
    if (next.Line.IsNote) {
      out += next.Line.Note;
    } else if (element == nullptr) {
      out += "nil";
    } else if (!seen.insert(element).second) {
      // The element was entered before its children were pushed, so a class reached again through
      // its own field stops here and the walk ends even on a cycle.
      out += "-> " + ClassAndName(*element);
    } else {
      Line line;
      entries.clear();
      Describe(*element, options, line, entries);
      out += line.Str();
      // Pushed in reverse, because the stack gives back the last one first: the first entry is
      // printed next, with everything below it, before the second.
      for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        pending.push_back({std::move(*entry), next.Depth + 1});
    }
    out += '\n';
  }
  return out;
}

::testing::AssertionResult DumpIs(const TPasElement* root, std::string_view expected,
                                  DumpOptions options) {
  if (!expected.empty() && expected.front() == '\n') expected.remove_prefix(1);
  const std::string actual = DumpTree(root, options);
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::vector<std::string_view> want = SplitLines(expected);
  const std::vector<std::string_view> got = SplitLines(actual);
  // Ends at the first differing line, or at the length of the shorter dump when one is the
  // beginning of the other; at() then shows "(no line)" for the shorter side. The message counts
  // from 1.
  size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  auto at = [](const std::vector<std::string_view>& lines, size_t index) {
    return index < lines.size() ? std::string(lines[index]) : std::string("(no line)");
  };
  return ::testing::AssertionFailure()
         << "the dumps differ at line " << line + 1 << ":\n"
         << "  expected: " << at(want, line) << "\n"
         << "  actual:   " << at(got, line) << "\n"
         << "expected dump:\n"
         << expected << (expected.empty() || expected.back() == '\n' ? "" : "\n")
         << "actual dump:\n"
         << actual;
}

}  // namespace tree_dump
