// Declaration texts of elements built by hand: the line wrapper, the argument and modifier
// items, the keyword texts of the classes the parser never makes or fills so, the texts of
// elements whose fields the parser always sets but that are missing here, and errors that
// pass out of a text. (Texts of parsed declarations: parsed_text_test.cpp.)

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::Make;

namespace {

// One run of the wrapper: Items and Indent go in, and Text is the whole expected result with its
// "\r\n" breaks and blanks. What names the case in a failure.
struct WrapCase {
  const char* What;
  std::vector<std::string> Items;
  int32_t Indent;
  std::string Text;
};

// The length is checked before an item is added: the item joins the current line if the sum is at
// most 72, otherwise a line break and the indent go in front of it. The break can therefore also
// come before the very first item.
TEST(WrapDeclarationLines, BreaksBeforeTheItemThatWouldPassColumn72) {
  // Two items of 36 characters fill a line to exactly 72, so that one more character decides
  // between staying and breaking.
  const std::string a36(36, 'a');
  const std::string b36(36, 'b');
  // The count of a new line starts at the indent. With 5, the second line is 5 + 1 + 66 = 72
  // characters long, and "e" would be the 73rd. With -10 no blanks are written but the count still
  // starts below zero: -10 + 3 + 79 = 72, so 82 characters stand on that line before "s" breaks
  // it.
  const std::vector<WrapCase> cases = {
      {"no item", {}, 4, ""},
      {"items are joined with nothing between them",
       {"(a: X;", "b: Y)", "; Virtual"},
       3,
       "(a: X;b: Y); Virtual"},
      {"72 characters stay on one line", {a36, b36}, 2, a36 + b36},
      {"one more breaks, the next line indented", {a36, b36, "c"}, 5, a36 + b36 + "\r\n     c"},
      {"the indent counts on the new line",
       {a36, b36, "c", std::string(66, 'd'), "e"},
       5,
       a36 + b36 + "\r\n     c" + std::string(66, 'd') + "\r\n     e"},
      {"an item is never split", {"x", std::string(80, 'y')}, 1, "x\r\n " + std::string(80, 'y')},
      {"a first item past the column gets a line of its own",
       {std::string(73, 'z')},
       2,
       "\r\n  " + std::string(73, 'z')},
      {"a negative indent gives no blanks and a longer next line",
       {std::string(70, 'p'), "qqq", std::string(79, 'r'), "s"},
       -10,
       std::string(70, 'p') + "\r\nqqq" + std::string(79, 'r') + "\r\ns"},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(WrapDeclarationLines(c.Items, c.Indent), c.Text);
  }
}

// Each modifier becomes an item of its own that carries its leading "; ", because the wrapper
// joins items with nothing between them.
TEST(ModifierItems, OnlyTheWrittenModifiersThatAreSetInAFixedOrder) {
  std::vector<std::string> items;
  AppendModifierIfSet(items, false, "Virtual");
  // A modifier that is not set must leave no item at all; an empty string in the list would fail
  // here.
  EXPECT_TRUE(items.empty());
  AppendModifierIfSet(items, true, "Virtual");
  EXPECT_EQ(items, std::vector<std::string>{"; Virtual"});

  ElementRef<TPasProcedure> routine = Make<TPasProcedure>("Draw");
  // Abstract goes in before Virtual, so that the expected order can't come from the order of
  // inclusion.
  routine->IncludeModifier(pmAbstract);
  routine->IncludeModifier(pmVirtual);
  // The texts are appended to what the list holds, so it is emptied before each comparison of a
  // whole list.
  items.clear();
  routine->AppendModifierTexts(items);
  EXPECT_EQ(items, (std::vector<std::string>{"; Virtual", "; Abstract"}));

  // The loop needs the enumerators from pmVirtual to pmForward to have consecutive values. Virtual
  // and Abstract are included a second time here and still give one item each; pmForward is set
  // too but adds no item.
  for (int modifier = pmVirtual; modifier <= pmForward; ++modifier)
    routine->IncludeModifier(static_cast<TProcedureModifier>(modifier));
  items.clear();
  routine->AppendModifierTexts(items);
  EXPECT_EQ(items,
            (std::vector<std::string>{"; Virtual", "; Dynamic", "; Override", "; Abstract",
                                      "; Overload", "; Reintroduce", "; Static", "; Message"}));
}

// The brackets and semicolons belong to the items themselves: the first one opens with "(", the
// last one ends with ")", and those before the last end with ";". A single argument carries both
// brackets.
TEST(ArgumentItems, OneItemPerArgumentInBrackets) {
  ElementRef<TPasProcedureType> signature = Make<TPasProcedureType>();
  // An item that is already there shows that the arguments are added behind it and that it is not
  // replaced.
  std::vector<std::string> items = {"first"};
  signature->AppendArgumentTexts(items);
  EXPECT_EQ(items, std::vector<std::string>{"first"}) << "no argument, no item";

  // NewArgument files the argument in the signature and returns it, so its access kind can be set
  // on the spot.
  signature->NewArgument("a", "Integer")->AccessKind = argConst;
  signature->AppendArgumentTexts(items);
  EXPECT_EQ(items, (std::vector<std::string>{"first", "(const a: Integer)"}));

  signature->NewArgument("b", "String")->AccessKind = argVar;
  // This argument is filed by hand because it has no type; its item then ends after the name, with
  // no colon.
  signature->ArgumentList.Add(Make<TPasArgument>("buf", signature.Get()));
  signature->ArgumentList.back()->AccessKind = argOut;
  // With its access kind left as created, the argument gets no word in front of its name.
  signature->NewArgument("c", "Byte");
  items.clear();
  signature->AppendArgumentTexts(items);
  EXPECT_EQ(items, (std::vector<std::string>{"(const a: Integer;", "var b: String;", "out buf;",
                                             "c: Byte)"}));
}

TEST(KeywordText, TheBaseOfRoutinesHasNoneOfItsOwn) {
  // The base class can be instantiated, so the missing keyword shows as an error raised by the
  // call and not when the element is made.
  ElementRef<TPasProcedureBase> base = Make<TPasProcedureBase>("Run");
  EXPECT_THROW(base->KeywordText(), EAbstractError);
}

// Nothing in the programs makes a routine implementation; its keyword is its signature's.
TEST(KeywordText, RoutineImplementationsNameTheirKind) {
  ElementRef<TPasProcedureImpl> impl = Make<TPasProcedureImpl>("Run");
  EXPECT_EQ(impl->KeywordText(), "") << "without a signature";
  // The same element gets one signature after the other: the keyword is read from the current
  // signature at each call and not kept from the first.
  impl->Signature = Make<TPasProcedureType>();
  EXPECT_EQ(impl->KeywordText(), "procedure");
  impl->Signature = Make<TPasFunctionType>();
  EXPECT_EQ(impl->KeywordText(), "function");
  // These two classes answer with their own word and need no signature for it.
  EXPECT_EQ(Make<TPasConstructorImpl>("Create")->KeywordText(), "constructor");
  EXPECT_EQ(Make<TPasDestructorImpl>("Destroy")->KeywordText(), "destructor");
  // The signature is a function type by now, yet the full text is the bare name: neither keyword
  // nor arguments are written.
  EXPECT_EQ(impl->DeclarationText(true), "Run");
  EXPECT_EQ(impl->DeclarationText(false), "");
}

// A group names its first routine's kind; members of other classes (a field of the same
// name in a class) are no routines and are passed over.
TEST(KeywordText, AnOverloadGroupAsksOnlyRoutines) {
  ElementRef<TPasOverloadedProc> group = Make<TPasOverloadedProc>("Size");
  EXPECT_EQ(group->KeywordText(), "") << "empty";
  // The variable and the property stay at the front of the list for the rest of the test, so the
  // later answers must come from behind them.
  group->OverloadList.Add(Make<TPasVariable>("Size", group.Get()));
  group->OverloadList.Add(Make<TPasProperty>("Size", group.Get()));
  EXPECT_EQ(group->KeywordText(), "") << "no routine";
  group->OverloadList.Add(Make<TPasFunction>("Size", group.Get()));
  // Being a TPasFunction is not enough for the group, which needs the signature to name a kind.
  // The full text of a lone function differs: it starts with "function" even without a signature,
  // as the cases further down show.
  EXPECT_EQ(group->KeywordText(), "") << "the first routine has no signature";
  static_cast<TPasFunction*>(group->OverloadList.back())->Signature = Make<TPasFunctionType>();
  // The procedure is added after the function, so that an answer taken from the last routine would
  // be "procedure" and fail.
  group->OverloadList.Add(Make<TPasProcedure>("Size", group.Get()));
  static_cast<TPasProcedure*>(group->OverloadList.back())->Signature = Make<TPasProcedureType>();
  EXPECT_EQ(group->KeywordText(), "function");
}

// Build makes a fresh element for the case. Full is its expected text with the name and what leads
// up to it, Short the text asked for with false.
struct BuiltCase {
  const char* What;
  std::function<ElementRef<TPasElement>()> Build;
  std::string Full;
  std::string Short;
};

// A type known by its name alone, which is also how it appears in the text of its holder, as in "
// : TVec".
ElementRef<TPasUnresolvedTypeRef> TypeNamed(const std::string& name) {
  return Make<TPasUnresolvedTypeRef>(name);
}

// Fields that the parser always sets, left empty; and classes it does not fill so.
TEST(BuiltDeclarationText, ElementsWithoutTheirReferencedTypes) {
  // A missing part leaves a gap, not an error: the joining text around it is still written, so a
  // pointer without target is "P = ^" and an alias "A = ". The short text drops the name and its
  // separator, and for a routine the keyword too, which leaves nothing when there is no signature.
  const std::vector<BuiltCase> cases = {
      {"a program", [] { return ElementRef<TPasElement>(Make<TPasProgram>("Tool")); }, "Unit Tool",
       "Unit Tool"},
      {"a pointer without target",
       [] { return ElementRef<TPasElement>(Make<TPasPointerType>("P")); }, "P = ^", "^"},
      {"an alias without target", [] { return ElementRef<TPasElement>(Make<TPasAliasType>("A")); },
       "A = ", ""},
      {"a class-of type without target",
       [] { return ElementRef<TPasElement>(Make<TPasClassOfType>("C")); }, "C = Class of ",
       "Class of "},
      {"a set without item type", [] { return ElementRef<TPasElement>(Make<TPasSetType>("S")); },
       "S = Set of ", "Set of "},
      {"a set of an enumeration without values",
       [] {
         ElementRef<TPasSetType> set = Make<TPasSetType>("S");
         // The enumeration has a name, but the set writes its value list in place: "Set of "
         // followed by "()", without the E.
         set->ItemType = Make<TPasEnumType>("E");
         return ElementRef<TPasElement>(std::move(set));
       },
       "S = Set of ()", "Set of ()"},
      {"an enumeration without values",
       [] { return ElementRef<TPasElement>(Make<TPasEnumType>("E")); }, "E = ()", "()"},
      {"a function type without result",
       [] { return ElementRef<TPasElement>(Make<TPasFunctionType>("F")); }, "F = function",
       "function"},
      {"a function type whose result has no type",
       [] {
         ElementRef<TPasFunctionType> type = Make<TPasFunctionType>("F");
         // The result element alone brings the " : ", even with no type to follow it; in the case
         // before, without that element, the text ends at the keyword.
         type->ResultDecl = Make<TPasResultElement>("Result", type.Get());
         return ElementRef<TPasElement>(std::move(type));
       },
       "F = function : ", "function : "},
      {"a routine without signature",
       [] { return ElementRef<TPasElement>(Make<TPasProcedure>("Paint")); }, "procedure Paint", ""},
      {"a function without signature",
       [] { return ElementRef<TPasElement>(Make<TPasFunction>("Count")); }, "function Count", ""},
      {"an operator whose name the header reader did not build",
       [] {
         // The name holds just the token, so the full text has to supply "operator " in front of
         // it.
         ElementRef<TPasOperator> op = Make<TPasOperator>("+");
         ElementRef<TPasFunctionType> signature = Make<TPasFunctionType>("", op.Get());
         signature->NewArgument("A", "TVec");
         signature->ResultDecl = Make<TPasResultElement>("Result", signature.Get());
         signature->ResultDecl->ValueType = TypeNamed("TVec");
         op->Signature = std::move(signature);
         return ElementRef<TPasElement>(std::move(op));
       },
       "operator +(A: TVec) : TVec", "(A: TVec) : TVec"},
      {"an operator named by the token \"(\"",
       [] {
         // The name already holds a signature, which must not appear twice. The text keeps
         // "operator (", where the last bracket is the operator's token, drops "(TVec): TVec" and
         // goes on with the argument item "(A: TVec)".
         ElementRef<TPasOperator> op = Make<TPasOperator>("operator ((TVec): TVec");
         op->Signature = Make<TPasFunctionType>("", op.Get());
         op->Signature->NewArgument("A", "TVec");
         return ElementRef<TPasElement>(std::move(op));
       },
       "operator ((A: TVec)", "(A: TVec)"},
      {"a variable without type and value",
       [] { return ElementRef<TPasElement>(Make<TPasVariable>("v")); }, "v = ", ""},
      {"a property without type, with a value text",
       [] {
         ElementRef<TPasProperty> property = Make<TPasProperty>("Size");
         // With no type, the value text follows the " : " directly, and the hint words come after
         // it with their own semicolons.
         property->InitialText = "5";
         property->Hints.Include(hPlatform);
         return ElementRef<TPasElement>(std::move(property));
       },
       "Size : 5; platform;", "5; platform;"},
      {"a type reference", [] { return ElementRef<TPasElement>(Make<TPasTypeRef>("TRef")); },
       "TRef", ""},
      {"a variant", [] { return ElementRef<TPasElement>(Make<TPasVariant>("")); }, "", ""},
  };
  for (const BuiltCase& c : cases) {
    SCOPED_TRACE(c.What);
    ElementRef<TPasElement> element = c.Build();
    EXPECT_EQ(element->DeclarationText(true), c.Full);
    EXPECT_EQ(element->DeclarationText(false), c.Short);
  }
}

// A function text converts the signature with a class test; the error passes out of every
// text that asks for that one.
TEST(BuiltDeclarationText, AFunctionWhoseSignatureIsNoFunctionTypeRaises) {
  for (TPTreeElement routineClass : {ClassRef<TPasFunction>, ClassRef<TPasOperator>}) {
    SCOPED_TRACE(routineClass->ClassName());
    ElementRef<TPasRecordType> record = Make<TPasRecordType>("R");
    ElementRef<TPasProcedure> routine =
        ElementRefAs<TPasProcedure>(routineClass->Create("Count", record.Get()));
    // Signature accepts a plain procedure type, so the mismatch first shows when a text is asked
    // for.
    routine->Signature = Make<TPasProcedureType>("", routine.Get());
    // The next line moves the owning reference into the record. This plain pointer stays valid as
    // long as the record holds the routine.
    TPasProcedure* held = routine.Get();
    record->MemberList.Add(std::move(routine));
    EXPECT_THROW(held->DeclarationText(true), EInvalidCast);
    EXPECT_THROW(held->DeclarationText(false), EInvalidCast);
    // The record asks its member for its text, so the error has to come through the record's text
    // as well.
    EXPECT_THROW(record->DeclarationText(true), EInvalidCast);
  }
}

// An element of class Base whose text asks for one part more than its class joins.
template <typename Base>
class OnePartTooMany : public Base {
 public:
  // Each instantiation has class information of its own, through which its elements are created
  // and name their class.
  static const TPasClassInfo ClassInfo;
  using Base::Base;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  // The base class lists its parts first and the surplus one goes behind them, so the count is one
  // higher than the number of parts the class joins. The part names no element.
  void DeclarationTextParts(bool full, std::vector<TTextPart>& parts) const override {
    Base::DeclarationTextParts(full, parts);
    parts.push_back({nullptr, false});
  }
  ~OnePartTooMany() override = default;
};

template <typename Base>
const TPasClassInfo OnePartTooMany<Base>::ClassInfo{"OnePartTooMany", &Base::ClassInfo,
                                                    &NewPasElement<OnePartTooMany<Base>>};

template <typename Base>
ElementRef<TPasElement> WithOnePartTooMany() {
  // Creation goes through the class information and returns the common element type, so the
  // functions for all bases have one signature and fit the table below.
  return OnePartTooMany<Base>::ClassInfo.Create("E", nullptr);
}

// A text is never joined from the texts of other parts than its items: it stops, rather
// than read past the texts or join them to the wrong items.
TEST(BuiltDeclarationText, PartTextsThatDoNotMatchTheItemsRaise) {
  const std::vector<std::pair<std::string, ElementRef<TPasElement> (*)()>> cases = {
      {"variable", &WithOnePartTooMany<TPasVariable>},
      {"constant", &WithOnePartTooMany<TPasConst>},
      {"property", &WithOnePartTooMany<TPasProperty>},
      {"argument", &WithOnePartTooMany<TPasArgument>},
      {"record", &WithOnePartTooMany<TPasRecordType>},
      {"procedure type", &WithOnePartTooMany<TPasProcedureType>},
      {"function type", &WithOnePartTooMany<TPasFunctionType>},
      {"procedure", &WithOnePartTooMany<TPasProcedure>},
      {"function", &WithOnePartTooMany<TPasFunction>},
      {"operator", &WithOnePartTooMany<TPasOperator>},
  };
  for (const auto& [what, make] : cases) {
    const ElementRef<TPasElement> element = make();
    // Both forms have to check the count, since each joins its own texts.
    for (const bool full : {true, false}) {
      EXPECT_THROW(element->DeclarationText(full), EListError) << what << (full ? " full" : "");
    }
  }
  // The error is caught by hand because its message is compared too: a variable joins 2 parts and
  // is given 3.
  try {
    WithOnePartTooMany<TPasVariable>()->DeclarationText(true);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "Declaration text of 2 parts given 3 part texts");
  }
}

// A type shared by two variables is written in full for each.
TEST(BuiltDeclarationText, ASharedTypeWrittenInPlaceIsWrittenForEachHolder) {
  ElementRef<TPasRecordType> outer = Make<TPasRecordType>("TPair");
  // The enumeration has no name, so each variable must write out its values in place of a type
  // name.
  ElementRef<TPasEnumType> shared = Make<TPasEnumType>("");
  shared->ValueList.Add(Make<TPasEnumValue>("On", shared.Get()));
  shared->ValueList.Add(Make<TPasEnumValue>("Off", shared.Get()));
  for (const char* name : {"a", "b"}) {
    ElementRef<TPasVariable> field = Make<TPasVariable>(name, outer.Get());
    // Share adds a holder and leaves the local reference as it is, so the second variable can take
    // the same type.
    field->DeclaredType.Share(shared.Get());
    outer->MemberList.Add(std::move(field));
  }
  EXPECT_EQ(outer->DeclarationText(true),
            "TPair = record\r\n  a : (On,Off);\r\n  b : (On,Off);\r\nend\r\n");
}

}  // namespace
