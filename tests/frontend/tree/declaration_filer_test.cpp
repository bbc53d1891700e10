// The declarations filer on a container that already holds declarations: a new filer takes
// in what an earlier one filed before it replaces a class or groups a routine, and a class
// appended beside its namesake leaves the first one found.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::DestroyedProbes;
using tree_testing::NewProbe;

namespace {

std::vector<std::string> NamesOf(const std::vector<TPasElement*>& list) {
  std::vector<std::string> names;
  for (const TPasElement* item : list) names.push_back(item == nullptr ? "nil" : item->Name);
  return names;
}

TEST(DeclarationFilerTest, ALaterFilerReplacesAnEarlierClassOfTheName) {
  DestroyedProbes().clear();
  auto section = NewElement<TInterfaceSection>("", nullptr);
  auto* forward = NewProbe<TPasClassType>("TShape", section.Get());
  {
    TPasDeclarationFiler first(section.Get());
    first.AddConst(NewElement<TPasConst>("Sides", section.Get()));
    // A probe is not exactly TPasClassType; AppendClass files it as a class all the same.
    first.AppendClass(ElementRef<TPasClassType>(AdoptFresh, forward));
  }
  TPasDeclarationFiler second(section.Get());
  ElementRef<TPasClassType> full = NewElement<TPasClassType>("tshape", section.Get());
  TPasClassType* replacement = full.Get();
  second.AddType(std::move(full));
  EXPECT_EQ(DestroyedProbes(), std::vector<std::string>{"TShape"});
  EXPECT_EQ(section->FindMember("TSHAPE"), replacement);
  EXPECT_EQ(NamesOf(section->ConstMembers()), std::vector<std::string>{"Sides"});
}

TEST(DeclarationFilerTest, ALaterFilerGroupsWithAnEarlierRoutine) {
  auto section = NewElement<TImplementationSection>("", nullptr);
  TPasDeclarationFiler(section.Get()).AddRoutine(NewElement<TPasProcedure>("Draw", section.Get()));
  TPasDeclarationFiler(section.Get()).AddVariable(NewElement<TPasVariable>("Count", section.Get()));
  TPasDeclarationFiler(section.Get()).AddRoutine(NewElement<TPasFunction>("DRAW", section.Get()));
  TPasDeclarationFiler(section.Get()).AddRoutine(NewElement<TPasProcedure>("draw", section.Get()));
  ASSERT_EQ(section->AllMembers().size(), 2u);
  auto* group = section->AllMembers()[0]->As<TPasOverloadedProc>();
  EXPECT_EQ(section->RoutineMembers(), std::vector<TPasElement*>{group});
  EXPECT_EQ(section->FindMember("Draw"), group);
  std::vector<std::string> grouped;
  for (const TPasElement* routine : group->OverloadList) grouped.push_back(routine->Name);
  EXPECT_EQ(grouped, (std::vector<std::string>{"Draw", "DRAW", "draw"}));
}

TEST(DeclarationFilerTest, AnAppendedClassStandsBesideItsNamesake) {
  auto section = NewElement<TInterfaceSection>("", nullptr);
  {
    TPasDeclarationFiler filer(section.Get());
    ElementRef<TPasClassType> first = NewElement<TPasClassType>("TFoo", section.Get());
    TPasClassType* kept = first.Get();
    filer.AppendClass(std::move(first));
    filer.AppendClass(NewElement<TPasClassType>("TFOO", section.Get()));
    EXPECT_EQ(NamesOf(section->ClassMembers()), (std::vector<std::string>{"TFoo", "TFOO"}));
    EXPECT_EQ(section->FindMember("tfoo"), kept);
    // The parser's rule then replaces the first of the name only.
    filer.AddType(NewElement<TPasClassType>("tfoo", section.Get()));
  }
  EXPECT_EQ(NamesOf(section->ClassMembers()), (std::vector<std::string>{"TFOO", "tfoo"}));
  EXPECT_EQ(NamesOf(section->AllMembers().Items()), (std::vector<std::string>{"TFOO", "tfoo"}));
  EXPECT_EQ(section->FindMember("TFoo")->Name, "TFOO");
}

}  // namespace
