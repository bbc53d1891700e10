// The reader's own steps run inside calls from libxml2, in the callbacks it is given: what
// they raise (here an allocation that fails) must not unwind through the library's frames.
// It comes out of ReadFile as it was raised once the library has returned, and whatever the
// library held is freed (the sanitizer build's leak checker sees what is not).

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/xml_document.h"
#include "tests/frontend/tree/failing_allocation.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using rtl::xml::BeyondLatin1Names;
using rtl::xml::Document;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
using tree_testing::FailingAllocation;

TEST(XmlReaderMemoryTest, AnAllocationThatFailsInsideTheReaderPassesOutAsItself) {
  struct Case {
    std::string Label;
    std::string Bytes;
    std::string Reason;  // of the refusal when no allocation fails; empty: the file reads
    BeyondLatin1Names Names = BeyondLatin1Names::Refused;
  };
  const std::vector<Case> cases = {
      {"entity declared", "<!DOCTYPE R [<!ENTITY who \"world\">]>\n<R/>", "declares entity \"who\""},
      {"bare document type", "<!DOCTYPE R>\n<R/>", "document type declarations are not allowed"},
      {"name beyond Latin-1", "<R>\n<T\xE2\x82\xAC/></R>", "its name holds a character"},
      {"value beyond Latin-1", "<R a=\"\xE2\x82\xAC\"/>", "its attribute \"a\" holds a character"},
      {"undeclared entity", "<R>&who;</R>", "reference to entity \"who\""},
      {"not well-formed", "<R><T></R>", "at line 1"},
      {"read whole", "<R a=\"\xE2\x82\xAC\"><T/>text</R>", "", BeyondLatin1Names::Converted},
  };
  ScratchDir dir;
  const std::string path = dir / "r.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    WriteFileBytes(path, c.Bytes);
    // Every allocation of the read in turn, until one read gets through without a failure.
    for (int skip = 0;; ++skip) {
      SCOPED_TRACE("allocation " + std::to_string(skip));
      bool failed = false;
      try {
        const FailingAllocation failing(skip);
        try {
          const auto doc = Document::ReadFile(path, false, {}, c.Names);
          failed = failing.Failed();
          EXPECT_FALSE(failed) << "the failure was swallowed";
          EXPECT_TRUE(c.Reason.empty()) << "read, though it should be refused";
        } catch (const std::bad_alloc&) {
          EXPECT_TRUE(failing.Failed());
          failed = true;
        } catch (const EXMLReadError& e) {
          failed = failing.Failed();
          EXPECT_FALSE(failed) << "the failure became a refusal: " << e.Message();
          EXPECT_NE(e.Message().find(c.Reason), std::string::npos) << e.Message();
        }
      } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "failed outside the read";
        break;
      }
      if (!failed) break;
    }
  }
}

}  // namespace
