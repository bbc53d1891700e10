// The GraphViz chart of a larger tree, with qualified names, DOT keywords, quotes and
// backslashes among the class names, read by the real dot program: it must be a valid digraph
// with one node per name and one edge per class.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "classchart/graphviz_chart.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using rtl::xml::Document;
using rtl::xml::Node;
using testing_support::FindOnPath;
using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::ScratchDir;

// Classes named in every way a Pascal source or a merged file can name them, nested a few
// levels deep; fills names with every name used, root included, and returns the class count.
int BuildLargeTree(Document& doc, std::set<std::string>& names) {
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  names.insert("Classes");
  const char* odd[] = {"Shapes.EShapeError", "node",          "Edge",       "GRAPH",
                       "digraph",            "SubGraph",      "strict",     "Gadgets.TPersistent",
                       "T\"Quoted\"",        "x-y",           "9Lives",     "Trailing\\",
                       "Back\\\"slash"};
  int count = 0;
  auto add = [&](Node parent, const std::string& name) {
    Node element = doc.CreateElement(name);
    parent.AppendChild(element);
    names.insert(name);
    ++count;
    return element;
  };
  Node top = add(root, "TObject");
  for (int i = 0; i < 40; ++i) {
    Node level1 = add(top, "TLevel" + std::to_string(i));
    for (int j = 0; j < 5; ++j) {
      Node level2 = add(level1, "TLevel" + std::to_string(i) + "_" + std::to_string(j));
      if (j == 0) add(level2, "Unit" + std::to_string(i) + ".TDeep");
    }
  }
  for (const char* name : odd) add(add(top, name), std::string(name) + "Child");
  add(top, "TPersistent");
  add(root, "IInterface");
  return count;
}

TEST(ChartDot, LargerTreeIsAValidDigraph) {
  const std::string dot = FindOnPath("dot");
  if (dot.empty()) GTEST_SKIP() << "the GraphViz program dot is not on PATH";

  Document doc;
  std::set<std::string> names;
  const int classes = BuildLargeTree(doc, names);
  ScratchDir dir;
  const std::string chart = dir / "classes.dot";
  TGraphVizClassChartFormatter formatter(doc);
  formatter.SetFileName(chart);
  formatter.RenderChart();

  const ProcessResult plain = RunProcess(dot, {"-Tplain", chart});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Stderr;
  EXPECT_EQ(plain.Stderr, "");
  int nodes = 0;
  int edges = 0;
  std::istringstream lines(plain.Stdout);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("node ", 0) == 0) ++nodes;
    if (line.rfind("edge ", 0) == 0) ++edges;
  }
  EXPECT_EQ(nodes, static_cast<int>(names.size()));
  EXPECT_EQ(edges, classes);

  const ProcessResult svg = RunProcess(dot, {"-Tsvg", chart});
  ASSERT_EQ(svg.ExitCode, 0) << svg.Stderr;
  EXPECT_NE(svg.Stdout.find("<svg"), std::string::npos);
}

}  // namespace
