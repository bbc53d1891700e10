// The published properties of the chart formatters, reached by name as tarvik reaches them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classchart/class_chart_formatter.h"
#include "classchart/graphviz_chart.h"

namespace {

std::vector<std::string> Names(const TClassNameList& list) {
  std::vector<std::string> names;
  for (const auto& entry : list.Entries()) names.push_back(entry.Text);
  return names;
}

class ChartPropertiesTest : public testing::Test {
 protected:
  // doc is declared before formatter because the formatter is built from it. This body runs after
  // both, so the formatter is created while the document still has no root element.
  ChartPropertiesTest() { doc.SetDocumentElement(doc.CreateElement("Classes")); }
  rtl::xml::Document doc;
  TGraphVizClassChartFormatter formatter{doc};
};

TEST_F(ChartPropertiesTest, PublishedInOrderWithTheirTypes) {
  std::vector<std::string> seen;
  for (const TPropertyInfo& info : TClassChartFormatter::PublishedProperties()) {
    seen.push_back(std::string(info.Name) + (info.Writable ? " rw" : " ro"));
    // The loop takes references, so this holds only if FindProperty returns the entry of the same
    // table; a copy would have another address.
    EXPECT_EQ(TClassChartFormatter::FindProperty(info.Name), &info);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"FileName rw", "StartColumnObjects ro",
                                            "LargeHeadClassObjects ro", "MaxObjectsPerColumn rw"}));
  // Depth is a member of the formatter, but it is not published and so cannot be found by name.
  EXPECT_EQ(TClassChartFormatter::FindProperty("Depth"), nullptr);
}

TEST_F(ChartPropertiesTest, DefaultsReadByName) {
  EXPECT_EQ(formatter.GetStrProp("FileName"), "");
  EXPECT_EQ(formatter.GetOrdProp("MaxObjectsPerColumn"), 60);
  EXPECT_EQ(Names(formatter.GetListProp("StartColumnObjects")), std::vector<std::string>{});
  EXPECT_EQ(Names(formatter.GetListProp("LargeHeadClassObjects")),
            (std::vector<std::string>{"TPersistent", "TComponent"}));
}

TEST_F(ChartPropertiesTest, WrittenByNameIgnoringCase) {
  formatter.SetStrProp("filename", "chart.dot");
  formatter.SetOrdProp("MAXOBJECTSPERCOLUMN", 7);
  // The list property is read-only, which bars replacing the list but not changing it: GetListProp
  // returns the formatter's own list, as the comparison of addresses below shows.
  formatter.GetListProp("startcolumnobjects").Add("TSpool");
  EXPECT_EQ(formatter.GetFileName(), "chart.dot");
  EXPECT_EQ(formatter.GetMaxObjectsPerColumn(), 7);
  EXPECT_EQ(&formatter.GetListProp("StartColumnObjects"), &formatter.GetStartColumnObjects());
  EXPECT_EQ(Names(formatter.GetStartColumnObjects()), std::vector<std::string>{"TSpool"});
}

TEST_F(ChartPropertiesTest, WrongNamesAndTypesRaise) {
  struct Misuse {
    std::string Name;
    std::function<void(TClassChartFormatter&)> Call;
  };
  // Three names that are not published, then four that are but are used with the wrong type. Each
  // call is wrapped in a function so that it runs inside EXPECT_THROW.
  const std::vector<Misuse> misuses = {
      {"unknown string", [](TClassChartFormatter& f) { f.SetStrProp("OutputFile", "x"); }},
      {"unknown ordinal", [](TClassChartFormatter& f) { f.GetOrdProp("Depth"); }},
      {"unknown list", [](TClassChartFormatter& f) { f.GetListProp("Names"); }},
      {"string as ordinal", [](TClassChartFormatter& f) { f.SetOrdProp("FileName", 1); }},
      {"ordinal as string", [](TClassChartFormatter& f) { f.GetStrProp("MaxObjectsPerColumn"); }},
      {"list as string", [](TClassChartFormatter& f) { f.SetStrProp("StartColumnObjects", "x"); }},
      {"string as list", [](TClassChartFormatter& f) { f.GetListProp("FileName"); }},
  };
  for (const Misuse& m : misuses) {
    EXPECT_THROW(m.Call(formatter), EPropertyError) << m.Name;
  }
  // The same formatter went through every misuse, so these values show that a refused write
  // changed nothing.
  EXPECT_EQ(formatter.GetFileName(), "");
  EXPECT_EQ(formatter.GetMaxObjectsPerColumn(), 60);
}

}  // namespace
