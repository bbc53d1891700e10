// Type, variable, property and routine elements: their initial state, enumeration value
// names, hand-built arguments and the routine modifier tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/tree/tree.h"

namespace {

template <typename T>
ElementRef<T> Make(const std::string& name, TPasElement* parent = nullptr) {
  return NewElement<T>(name, parent);
}

TEST(EnumTypeTest, AppendValueNamesPutsCommasAfterAllButTheLast) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"Red", "Green", "Blue"}, {"Red,", "Green,", "Blue"}},
      {{"Only"}, {"Only"}},
      {{}, {}},
  };
  // Each value gets the enumeration as its parent and is added in source order, which is the order
  // the names must come out in.
  for (const auto& [values, expected] : cases) {
    SCOPED_TRACE(::testing::PrintToString(values));
    auto type = Make<TPasEnumType>("TColour");
    for (const std::string& value : values)
      type->ValueList.Add(NewElement<TPasEnumValue>(value, type.Get()));
    // The entry already in the list shows that names are appended, not put in place of what is
    // there. For Red, Green, Blue the list must end as before, "Red,", "Green,", "Blue"; for an
    // enumeration without values it stays at before alone.
    std::vector<std::string> names = {"before"};
    type->AppendValueNames(names);
    std::vector<std::string> want = {"before"};
    want.insert(want.end(), expected.begin(), expected.end());
    EXPECT_EQ(names, want);
  }
}

TEST(ProcedureTypeTest, NewArgumentIsTypedByAnUnresolvedName) {
  auto type = Make<TPasProcedureType>("");
  TPasArgument* first = type->NewArgument("a", "Integer");
  TPasArgument* second = type->NewArgument("b", "TFoo");
  // Stops the test here on a wrong count, since the next lines index the list.
  ASSERT_EQ(type->ArgumentList.size(), 2u);
  EXPECT_EQ(type->ArgumentList[0], first);
  EXPECT_EQ(type->ArgumentList[1], second);
  // The argument belongs to the procedure type, while the type reference made for it has no
  // parent, as checked below.
  EXPECT_EQ(first->Parent, type.Get());
  EXPECT_EQ(first->Name, "a");
  EXPECT_EQ(first->AccessKind, argDefault);
  EXPECT_EQ(first->DefaultText, "");
  // Must hold before the pointer is followed below.
  ASSERT_NE(first->DeclaredType, nullptr);
  // Even a name such as Integer is not looked up: both arguments get a plain reference that
  // carries the name as written.
  EXPECT_TRUE(first->DeclaredType->IsExactly<TPasUnresolvedTypeRef>());
  EXPECT_EQ(first->DeclaredType->Name, "Integer");
  EXPECT_EQ(first->DeclaredType->Parent, nullptr);
  EXPECT_EQ(second->DeclaredType->Name, "TFoo");
}

TEST(TypeElementTest, InitialState) {
  auto record = Make<TPasRecordType>("R");
  EXPECT_FALSE(record->PackedLayout);
  EXPECT_FALSE(record->BitPackedLayout);
  EXPECT_TRUE(record->MemberList.empty());
  // No variant part at all, which is distinct from a variant part with an empty list.
  EXPECT_FALSE(record->VariantList.has_value());
  EXPECT_EQ(record->SelectorType, nullptr);

  auto type = Make<TPasClassType>("T");
  // A new class type counts as an object until its maker sets another kind.
  EXPECT_EQ(type->StructKind, okObject);
  EXPECT_EQ(type->Ancestor, nullptr);
  EXPECT_FALSE(type->ForwardOnly || type->HeadingOnly || type->PackedLayout);
  EXPECT_TRUE(type->MemberList.empty() && type->ClassWords.empty() &&
              type->ImplementedInterfaces.empty());

  auto function = Make<TPasFunctionType>("F");
  EXPECT_EQ(function->ResultDecl, nullptr);
  EXPECT_FALSE(function->MethodPointer);
  // The text ends in a space, so a parameter name can follow it directly.
  EXPECT_EQ(ArgumentAccessTexts[argVar], "var ");
}

TEST(ProcedureTest, NewRoutineHasNoDirectivesSignatureOrBody) {
  auto routine = Make<TPasProcedure>("Paint");
  // A default calling convention and null signature and body mean that whoever builds a routine
  // has to set these itself; code reading a fresh one must expect the nulls.
  EXPECT_EQ(routine->CallConv, ccDefault);
  EXPECT_TRUE(routine->ModifierSet.Empty());
  EXPECT_EQ(routine->MessageKind, pmtInteger);
  EXPECT_EQ(routine->Signature, nullptr);
  EXPECT_EQ(routine->RoutineBody, nullptr);
}

// The modifier tests, by the modifier each one reads.
struct ModifierTest {
  const char* Name;
  TProcedureModifier Modifier;
  // A member pointer, so that one loop can call each test on any routine through ->*.
  bool (TPasProcedure::*Test)() const;
};

// Pairs each test with the one modifier it must answer for. Both tests below run over this table,
// so a new modifier test is covered by adding a row here.
const std::vector<ModifierTest> kModifierTests = {
    {"MarkedVirtual", pmVirtual, &TPasProcedure::MarkedVirtual},
    {"MarkedDynamic", pmDynamic, &TPasProcedure::MarkedDynamic},
    {"MarkedAbstract", pmAbstract, &TPasProcedure::MarkedAbstract},
    {"MarkedOverride", pmOverride, &TPasProcedure::MarkedOverride},
    {"MarkedExported", pmExported, &TPasProcedure::MarkedExported},
    {"MarkedExternal", pmExternal, &TPasProcedure::MarkedExternal},
    {"MarkedOverload", pmOverload, &TPasProcedure::MarkedOverload},
    {"MarkedMessage", pmMessage, &TPasProcedure::MarkedMessage},
    {"MarkedReintroduce", pmReintroduce, &TPasProcedure::MarkedReintroduce},
    {"MarkedStatic", pmStatic, &TPasProcedure::MarkedStatic},
    {"MarkedForward", pmForward, &TPasProcedure::MarkedForward},
};

TEST(ProcedureTest, EachModifierTestAnswersForItsModifierOnly) {
  for (const ModifierTest& included : kModifierTests) {
    SCOPED_TRACE(included.Name);
    // A constructor serves as the routine, so the tests declared in TPasProcedure are also tried
    // on a descendant. It is made anew for each row, so no modifier carries over.
    auto routine = Make<TPasConstructor>("Create");
    routine->IncludeModifier(included.Modifier);
    // Including a modifier a second time must change nothing: the set still equals the one with
    // that single member.
    routine->IncludeModifier(included.Modifier);
    EXPECT_EQ(routine->ModifierSet, TProcedureModifiers{included.Modifier});
    // Runs the whole table against the one modifier set. With pmVirtual included, MarkedVirtual
    // must give true and the other ten false.
    for (const ModifierTest& test : kModifierTests)
      EXPECT_EQ((routine.Get()->*test.Test)(), test.Modifier == included.Modifier) << test.Name;
  }
}

TEST(ProcedureTest, ModifiersWithoutATestChangeNoTest) {
  auto routine = Make<TPasProcedure>("Fast");
  // These modifiers have no row in the table, so none of its tests may react to them, even with
  // all five set together.
  for (TProcedureModifier m : {pmInline, pmAssembler, pmVarargs, pmCompilerProc, pmExtdecl})
    routine->IncludeModifier(m);
  for (const ModifierTest& test : kModifierTests)
    EXPECT_FALSE((routine.Get()->*test.Test)()) << test.Name;
  // Each modifier takes the bit at its enumeration value, so the five together give exactly these
  // bits and no others.
  EXPECT_EQ(routine->ModifierSet.Bits(), (1u << pmInline) | (1u << pmAssembler) |
                                             (1u << pmVarargs) | (1u << pmCompilerProc) |
                                             (1u << pmExtdecl));
}

}  // namespace
