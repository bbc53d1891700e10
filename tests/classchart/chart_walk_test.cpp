// The class-chart walk through a formatter that records every hook: order of the walk,
// draw modes, column breaks by count and by name, and large heads held back to the end.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "classchart/class_chart_formatter.h"
#include "tests/classchart/chart_lines.h"
#include "tests/support/class_tree_text.h"

namespace {

using testing_support::BuildTree;
using testing_support::FlatTree;
using testing_support::NameRun;
using rtl::xml::Node;

// Logs each hook with the draw mode it leaves. Like the drawing formatters, it leaves the
// mode as it was when it draws a class or closes a level, unless callBase asks for the base
// behaviour of those two hooks as well.
class RecordingFormatter : public TClassChartFormatter {
 public:
  using TClassChartFormatter::TClassChartFormatter;

  static const TClassChartFormatterClass ClassInfo;
  const TClassChartFormatterClass& ClassType() const override { return ClassInfo; }

  std::vector<std::string> Log;
  bool CallBase = false;
  std::string ThrowAt;      // OutputClassEntry of this class raises
  bool CloseFails = false;  // CloseChart raises std::logic_error after logging

  int32_t Mode() const { return DrawMode; }
  int32_t Fill() const { return ColumnFill; }
  int32_t CurrentDepth() const { return Depth; }

 protected:
  void BeginRootBox(Node e) override {
    TClassChartFormatter::BeginRootBox(e);
    Add("rootbox " + e.NodeName());
  }
  void OutputClassEntry(Node e) override {
    // Raised before the draw line is logged, so the class that fails leaves no draw line of its
    // own.
    if (e.NodeName() == ThrowAt) throw std::runtime_error("hook failed");
    // Logged before the base hook, which resets the mode: the line shows the mode the class was
    // drawn in.
    Add("draw " + e.NodeName() + " mode=" + std::to_string(DrawMode) +
        " depth=" + std::to_string(Depth));
    if (CallBase) TClassChartFormatter::OutputClassEntry(e);
  }
  void BeginLargeHead(Node e) override {
    Add("largehead " + e.NodeName());
    TClassChartFormatter::BeginLargeHead(e);
  }
  void BreakColumn(Node e) override {
    // Logged before the base hook starts the count again, so fill is the number of classes done in
    // the column being left, which is what leads to a break by count.
    Add("break " + e.NodeName() + " fill=" + std::to_string(ColumnFill) +
        " depth=" + std::to_string(Depth));
    TClassChartFormatter::BreakColumn(e);
  }
  // more is true when e, the class whose children are done, has a sibling still to come. A large
  // head drawn at the end closes as last even if the tree has a sibling after it, as with
  // TPersistent before TSpool.
  void AscendLevel(Node e, bool more) override {
    if (CallBase) TClassChartFormatter::AscendLevel(e, more);
    Add("ascend " + e.NodeName() + (more ? " more" : " last"));
  }
  void DescendLevel(Node first) override {
    // The base hook runs whatever CallBase says, so the walk gets what a descent normally does
    // before the line is logged.
    TClassChartFormatter::DescendLevel(first);
    Add("descend " + first.NodeName());
  }
  void OpenChart() override { Add("open"); }
  void CloseChart() override {
    // Logged before it may raise, so a close line proves that the hook was reached even when it
    // fails.
    Add("close");
    if (CloseFails) throw std::logic_error("close failed");
  }

 private:
  void Add(std::string line) { Log.push_back(std::move(line)); }
};

// Defined after the class, so that the constructor function is instantiated on a complete type.
// constinit guarantees constant initialisation, so the object can be used during start-up whatever
// the order of other static objects.
constinit const TClassChartFormatterClass RecordingFormatter::ClassInfo{
    "RecordingFormatter", &TClassChartFormatter::ClassInfo,
    &ConstructChartFormatter<RecordingFormatter>};

// One walk: the tree, an optional change to the formatter before it, and the log it must leave.
// The last three fields have defaults, so a plain case ends after Expected, and one with a filter
// but no setup passes nullptr.
struct WalkCase {
  std::string Name;
  std::string Tree;
  std::vector<std::string> Expected;
  std::function<void(RecordingFormatter&)> Setup = nullptr;
  std::string OnlyPrefix = "";  // compare only the log lines that begin with this
  bool CallBase = false;
};

std::ostream& operator<<(std::ostream& os, const WalkCase& c) { return os << c.Name; }

std::vector<std::string> Filtered(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> Render(const WalkCase& c) {
  auto doc = BuildTree(c.Tree);
  std::unique_ptr<TClassChartFormatter> created = RecordingFormatter::ClassInfo.Create(*doc);
  // The cast to a reference throws std::bad_cast if the class reference made some other class.
  auto& formatter = dynamic_cast<RecordingFormatter&>(*created);
  formatter.CallBase = c.CallBase;
  if (c.Setup) c.Setup(formatter);
  formatter.RenderChart();
  return Filtered(formatter.Log, c.OnlyPrefix);
}

// In the log, mode 3 is the large box of a first root, 1 a first child, 0 a further class and 2 a
// large head drawn at the end; root classes have depth 1. A childless first root leaves mode 3
// standing for the next root, unless the base hook resets it. A held-back head that is a first
// child shows up twice: as a descend line with no draw line after it, and later with its
// largehead, break and draw lines.
std::vector<WalkCase> WalkCases() {
  // A break by count comes at depth 2 once the column holds more finished classes than the
  // threshold. With 60, C1 to C61 are done before C62, so the fill is 61 and C62 starts a column;
  // C123 and C184 follow after 61 more each, and the last 17 classes fit. A class counts after its
  // subtree: TA with 70 children makes 71 when TB comes. A held-back head is not counted where it
  // was met: with two TPersistent elements, TA, TB and TObject make the fill of 3.
  return {
      {"only the root element", "Classes:", {"open", "close"}},
      {"worked example",
       "Classes: TObject(TShape TPen)",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TShape",
        "draw TShape mode=1 depth=2", "draw TPen mode=0 depth=2", "ascend TObject last",
        "close"}},
      {"two roots, the first childless: the second keeps the large box",
       "Classes: TA TB",
       {"open", "rootbox TA", "draw TA mode=3 depth=1", "draw TB mode=3 depth=1", "close"}},
      {"two roots, the first with children: the second is a further class",
       "Classes: TA(TA1) TB",
       {"open", "rootbox TA", "draw TA mode=3 depth=1", "descend TA1",
        "draw TA1 mode=1 depth=2", "ascend TA more", "draw TB mode=0 depth=1", "close"}},
      {"base drawing hook resets the mode after each class",
       "Classes: TA TB(TB1 TB2)",
       {"open", "rootbox TA", "draw TA mode=3 depth=1", "draw TB mode=0 depth=1",
        "descend TB1", "draw TB1 mode=1 depth=2", "draw TB2 mode=0 depth=2", "ascend TB last",
        "close"},
       nullptr, "", true},
      {"deeper levels: first children in mode 1, the rest in mode 0",
       "Classes: TObject(TA(TA1(TA2) TA3) TB)",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TA",
        "draw TA mode=1 depth=2", "descend TA1", "draw TA1 mode=1 depth=3", "descend TA2",
        "draw TA2 mode=1 depth=4", "ascend TA1 more", "draw TA3 mode=0 depth=3",
        "ascend TA more", "draw TB mode=0 depth=2", "ascend TObject last", "close"}},
      {"100 childless children: the break comes before the 62nd",
       FlatTree("TObject", 100),
       {"break C62 fill=61 depth=2"},
       nullptr, "break"},
      {"200 childless children: the column count starts again after a break",
       FlatTree("TObject", 200),
       {"break C62 fill=61 depth=2", "break C123 fill=61 depth=2", "break C184 fill=61 depth=2"},
       nullptr, "break"},
      {"a class counts once its subtree is done; deeper classes never break by count",
       "Classes: TObject(TA(" + NameRun("C", 70) + ") TB(TB1 TB2))",
       {"break TB fill=71 depth=2"},
       nullptr, "break"},
      {"root classes never break by count",
       "Classes: TObject(TA(" + NameRun("C", 70) + ")) TOther TLast",
       {},
       nullptr, "break"},
      {"a threshold of 1 breaks before the third child",
       "Classes: TObject(TA TB TC TD TE)",
       {"break TC fill=2 depth=2", "break TE fill=2 depth=2"},
       [](RecordingFormatter& f) { f.SetOrdProp("MaxObjectsPerColumn", 1); }, "break"},
      {"a large head met when the column is full breaks it and is drawn in place",
       "Classes: TObject(TA TB TPersistent(TComponent))",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TA",
        "draw TA mode=1 depth=2", "draw TB mode=0 depth=2",
        "break TPersistent fill=2 depth=2", "draw TPersistent mode=0 depth=2",
        "descend TComponent", "ascend TPersistent last", "ascend TObject last",
        "largehead TComponent", "break TComponent fill=2 depth=0",
        "draw TComponent mode=2 depth=1", "close"},
       [](RecordingFormatter& f) { f.SetMaxObjectsPerColumn(1); }},
      {"start-column names break at any depth, ignoring case, and draw at once",
       "Classes: TObject(TA(TA1(TDeep)) TB)",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TA",
        "draw TA mode=1 depth=2", "descend TA1", "draw TA1 mode=1 depth=3", "descend TDeep",
        "break TDeep fill=0 depth=4", "draw TDeep mode=1 depth=4", "ascend TA1 last",
        "ascend TA more", "break TB fill=3 depth=2", "draw TB mode=0 depth=2",
        "ascend TObject last", "close"},
       [](RecordingFormatter& f) {
         // The name is in lower case and still matches TDeep. After that break TDeep, TA1 and TA
         // are done when TB comes, which gives the fill of 3.
         f.GetListProp("StartColumnObjects").Add("tdeep");
         f.GetListProp("StartColumnObjects").Add("TB");
       }},
      {"a start-column name that is also a large head is drawn in place",
       "Classes: TObject(TPersistent(TComponent))",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TPersistent",
        "break TPersistent fill=0 depth=2", "draw TPersistent mode=1 depth=2",
        "descend TComponent", "ascend TPersistent last", "ascend TObject last",
        "largehead TComponent", "break TComponent fill=2 depth=0",
        "draw TComponent mode=2 depth=1", "close"},
       [](RecordingFormatter& f) { f.GetStartColumnObjects().Add("TPersistent"); }},
      {"large heads are held back with their subtrees and drawn at the end",
       "Classes: TObject(TPersistent(TComponent(TGadget)) TSpool)",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TPersistent",
        "draw TSpool mode=0 depth=2", "ascend TObject last", "largehead TPersistent",
        "break TPersistent fill=2 depth=0", "draw TPersistent mode=2 depth=1",
        "descend TComponent", "draw TComponent mode=1 depth=2", "descend TGadget",
        "draw TGadget mode=1 depth=3", "ascend TComponent last", "ascend TPersistent last",
        "close"}},
      {"large-head names match in any letter case",
       "Classes: TObject(tpersistent TA) TCOMPONENT",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend tpersistent",
        "draw TA mode=0 depth=2", "ascend TObject more", "largehead tpersistent",
        "break tpersistent fill=2 depth=0", "draw tpersistent mode=2 depth=1",
        "largehead TCOMPONENT", "break TCOMPONENT fill=1 depth=0",
        "draw TCOMPONENT mode=2 depth=1", "close"}},
      {"two TPersistent elements: only the later one is drawn",
       "Classes: TObject(TA(TPersistent(TFirst)) TB(TPersistent(TSecond)))",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TA",
        "draw TA mode=1 depth=2", "descend TPersistent", "ascend TA more",
        "draw TB mode=0 depth=2", "descend TPersistent", "ascend TB last",
        "ascend TObject last", "largehead TPersistent", "break TPersistent fill=3 depth=0",
        "draw TPersistent mode=2 depth=1", "descend TSecond", "draw TSecond mode=1 depth=2",
        "ascend TPersistent last", "close"}},
      {"heads are drawn in the order of the list, not of the tree",
       "Classes: TObject(TComponent TPersistent)",
       {"largehead TPersistent", "largehead TComponent"},
       nullptr, "largehead"},
      {"a large head never met is not drawn",
       "Classes: TObject(TA)",
       {"open", "rootbox TObject", "draw TObject mode=3 depth=1", "descend TA",
        "draw TA mode=1 depth=2", "ascend TObject last", "close"},
       [](RecordingFormatter& f) { f.GetLargeHeadClassObjects().Add("TNeverThere"); }},
      {"large heads of the caller's own choice",
       "Classes: TObject(TPersistent TInterfacedObject)",
       {"draw TObject mode=3 depth=1", "draw TPersistent mode=1 depth=2",
        "draw TInterfacedObject mode=2 depth=1"},
       [](RecordingFormatter& f) {
         // Removes the default names, so TPersistent is drawn in place as an ordinary first child
         // and only TInterfacedObject is held back.
         f.GetLargeHeadClassObjects().Clear();
         f.GetLargeHeadClassObjects().Add("TInterfacedObject");
       },
       "draw"},
      {"a held-back first root leaves the large box to the next root",
       "Classes: TPersistent TA",
       {"open", "rootbox TPersistent", "draw TA mode=3 depth=1", "largehead TPersistent",
        "break TPersistent fill=1 depth=0", "draw TPersistent mode=2 depth=1", "close"}},
  };
}

class ChartWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(ChartWalkTest, HooksInWalkOrder) {
  const WalkCase& c = GetParam();
  EXPECT_EQ(Render(c), c.Expected) << c.Tree;
}

INSTANTIATE_TEST_SUITE_P(Trees, ChartWalkTest, testing::ValuesIn(WalkCases()));

TEST(ChartWalk, SecondRenderingHasNoLargeHeads) {
  auto doc = BuildTree("Classes: TObject(TPersistent(TComponent) TA)");
  RecordingFormatter formatter(*doc);
  formatter.RenderChart();
  // Rendering uses up the list of large heads: it is empty afterwards. The second walk therefore
  // draws TPersistent and TComponent in place, at depths 2 and 3, instead of holding them back.
  EXPECT_EQ(formatter.GetLargeHeadClassObjects().Count(), 0u);
  formatter.Log.clear();
  formatter.RenderChart();
  EXPECT_EQ(formatter.Log,
            (std::vector<std::string>{"open", "rootbox TObject", "draw TObject mode=3 depth=1",
                                      "descend TPersistent", "draw TPersistent mode=1 depth=2",
                                      "descend TComponent", "draw TComponent mode=1 depth=3",
                                      "ascend TPersistent more", "draw TA mode=0 depth=2",
                                      "ascend TObject last", "close"}));
}

TEST(ChartWalk, FailingHookStillClosesTheChart) {
  auto doc = BuildTree("Classes: TObject(TA(TB) TPersistent TC)");
  RecordingFormatter formatter(*doc);
  // TC comes after TPersistent, so the walk fails while a large head is held back; TA's level has
  // been closed by then, but TObject's is still open.
  formatter.ThrowAt = "TC";
  EXPECT_THROW(formatter.RenderChart(), std::runtime_error);
  ASSERT_FALSE(formatter.Log.empty());
  EXPECT_EQ(formatter.Log.back(), "close");
  EXPECT_EQ(formatter.CurrentDepth(), 0);

  // TPersistent was held back when the walk failed; the next rendering draws it in place
  // and must not find it still held.
  formatter.ThrowAt.clear();
  formatter.Log.clear();
  // Makes TPersistent draw in place. If it were held back afresh instead, a largehead line could
  // not tell whether the old one had been kept.
  formatter.GetStartColumnObjects().Add("TPersistent");
  formatter.RenderChart();
  EXPECT_EQ(Filtered(formatter.Log, "largehead"), std::vector<std::string>{});
  EXPECT_EQ(Filtered(formatter.Log, "draw TPersistent"),
            std::vector<std::string>{"draw TPersistent mode=0 depth=2"});
}

TEST(ChartWalk, FailingCloseIsRaisedUnlessTheWalkFailedFirst) {
  struct CloseCase {
    std::string Name;
    std::string ThrowAt;
    bool HookErrorExpected;
  };
  const std::vector<CloseCase> cases = {
      {"walk succeeds, close fails: the close's error", "", false},
      {"walk fails, close fails too: the walk's error", "TB", true},
  };
  for (const CloseCase& c : cases) {
    auto doc = BuildTree("Classes: TObject(TA TB TC)");
    RecordingFormatter formatter(*doc);
    formatter.ThrowAt = c.ThrowAt;
    formatter.CloseFails = true;
    bool hookError = false;
    bool closeError = false;
    // std::runtime_error and std::logic_error do not derive from each other, so the handlers tell
    // the hook's error from the close's. If nothing is raised both flags stay false, and one of
    // the two checks below fails.
    try {
      formatter.RenderChart();
    } catch (const std::runtime_error&) {
      hookError = true;
    } catch (const std::logic_error&) {
      closeError = true;
    }
    EXPECT_EQ(hookError, c.HookErrorExpected) << c.Name;
    EXPECT_EQ(closeError, !c.HookErrorExpected) << c.Name;
    ASSERT_FALSE(formatter.Log.empty()) << c.Name;
    EXPECT_EQ(formatter.Log.back(), "close") << c.Name;
    EXPECT_EQ(formatter.CurrentDepth(), 0) << c.Name;
  }
}

// A chain of 100,000 classes, each derived from the one before, as a long ancestor chain
// charts: the walk must not need a stack as deep as the tree. Deep inside the chain one class
// breaks the column by name and one is held back as a large head with the rest of the chain;
// a second root class follows the chain.
TEST(ChartWalk, ChainDeeperThanAnyStackWalksInOrder) {
  const int kLength = 100000;
  // The expected lines rely on 0 < kBreak < kHead < kLength: the break has to fall in the main
  // walk, before the rest of the chain is held back.
  const int kBreak = 30000;  // index of the class named in StartColumnObjects
  const int kHead = 60000;   // index of the class named TPersistent
  std::vector<std::string> names;
  for (int i = 0; i < kLength; ++i) names.push_back(i == kHead ? "TPersistent" : "C" + std::to_string(i));
  rtl::xml::Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  testing_support::AppendChain(doc, root, names);
  // Gives C0 a sibling, so its level closes with more and the walk must find its way back from
  // 60,000 levels down to the root classes.
  root.AppendChild(doc.CreateElement("R2"));

  std::vector<std::string> expected = {"open", "rootbox C0"};
  // Expected lines for the classes from index from up to, but not including, to. For index 30,000
  // the depth is 1 + 30,000, so the line is "break C30000 fill=0 depth=30001"; the fill is 0 as no
  // class is done on the way down. A descend line is written even for a class that is then held
  // back, which is why the first call ends with "descend TPersistent".
  auto walkDown = [&](int from, int to, int depthOfFrom, const char* firstMode) {
    for (int i = from; i < to; ++i) {
      const int depth = depthOfFrom + (i - from);
      if (i == kBreak) expected.push_back("break " + names[i] + " fill=0 depth=" + std::to_string(depth));
      expected.push_back("draw " + names[i] + " mode=" + (i == from ? firstMode : "1") +
                         " depth=" + std::to_string(depth));
      if (i + 1 < kLength) expected.push_back("descend " + names[i + 1]);
    }
  };
  // The main walk stops at the held-back class and climbs back to the second root.
  walkDown(0, kHead, 1, "3");
  for (int i = kHead - 1; i >= 0; --i) expected.push_back("ascend " + names[i] + (i == 0 ? " more" : " last"));
  expected.push_back("draw R2 mode=0 depth=1");
  // The large head: every class completed so far counts in the column it breaks.
  expected.push_back("largehead TPersistent");
  // C0 to C59999 and R2 make 60,001. The break at C30000 took nothing away, since no class was
  // done yet. The depth is 0 because the head starts outside the levels of the main walk.
  expected.push_back("break TPersistent fill=" + std::to_string(kHead + 1) + " depth=0");
  walkDown(kHead, kLength, 1, "2");
  // Runs down to kHead itself, the head being the topmost class here with a level to close; none
  // of these classes has a sibling.
  for (int i = kLength - 2; i >= kHead; --i) expected.push_back("ascend " + names[i] + " last");
  expected.push_back("close");

  RecordingFormatter formatter(doc);
  formatter.GetStartColumnObjects().Add(names[kBreak]);
  formatter.RenderChart();
  // Lists of some 300,000 lines are compared through FirstDifference, which names just the first
  // line that differs.
  EXPECT_EQ(chart_tests::FirstDifference(formatter.Log, expected), "");
  EXPECT_EQ(formatter.CurrentDepth(), 0);
  // TPersistent and the 39,999 classes below it have been counted since the last break.
  EXPECT_EQ(formatter.Fill(), kLength - kHead);
}

// A hook failing at the bottom of a deep chain still closes the chart, and Depth is back at 0
// although the walk left thousands of levels open.
TEST(ChartWalk, FailingHookDeepInAChainLeavesDepthAtZero) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("C" + std::to_string(i));
  rtl::xml::Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  testing_support::AppendChain(doc, root, names);
  RecordingFormatter formatter(doc);
  formatter.ThrowAt = names.back();
  EXPECT_THROW(formatter.RenderChart(), std::runtime_error);
  // Guards the index size() - 2 below, which would wrap round on a shorter log.
  ASSERT_GE(formatter.Log.size(), 2u);
  // The failing class logs no draw line, and close follows directly: Depth returns to 0 without
  // AscendLevel being called for the 4,999 levels left open.
  EXPECT_EQ(formatter.Log[formatter.Log.size() - 2], "descend " + names.back());
  EXPECT_EQ(formatter.Log.back(), "close");
  EXPECT_EQ(formatter.CurrentDepth(), 0);
}

}  // namespace
