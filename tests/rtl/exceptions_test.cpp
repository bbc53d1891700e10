/*
 * Checks the texts and class names of the runtime's exceptions. EInOutError must carry its code
 * and give the text of InOutErrorText through both Message() and what(); the other classes are
 * read through their Exception base.
 */
#include "rtl/exceptions.h"

#include <gtest/gtest.h>


namespace {

TEST(InOutErrorText, KnownAndOtherCodes) {
  // A code without a text of its own falls back to its number: 15 gives "I/O error 15", and so
  // does 0 in its way.
  const std::vector<std::pair<int, std::string>> cases = {
      {2, "File not found"},     {3, "Path not found"},   {4, "Too many open files"},
      {5, "Access denied"},      {100, "Disk read error"}, {101, "Disk write error"},
      {103, "File not open"},    {15, "I/O error 15"},     {0, "I/O error 0"},
      {106, "I/O error 106"},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(rtl::InOutErrorText(code), text) << "code " << code;
    const EInOutError e(code);
    EXPECT_EQ(e.ErrorCode, code);
    EXPECT_EQ(e.Message(), text) << "code " << code;
    EXPECT_STREQ(e.what(), text.c_str());
  }
}

TEST(ExceptionClasses, NamesAndFixedMessages) {
  struct Case {
    // A reference avoids slicing, so ClassName() answers for the derived class; the objects must
    // outlive the table.
    const Exception& E;
    const char* ClassName;
    const char* Message;
  };
  const EInOutError io(5);
  const EConvertError convert("bad");
  const EInvalidCast cast;
  const EAbstractError abstract;
  const EOutOfMemory memory;
  const EListError list("idx");
  const EMOFileError mo("mo");
  const std::vector<Case> cases = {
      {io, "EInOutError", "Access denied"},        {convert, "EConvertError", "bad"},
      {cast, "EInvalidCast", "Invalid type cast"}, {abstract, "EAbstractError", "Abstract method called"},
      {memory, "EOutOfMemory", "Out of memory"},   {list, "EListError", "idx"},
      {mo, "EMOFileError", "mo"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.E.ClassName(), c.ClassName);
    EXPECT_EQ(c.E.Message(), c.Message) << c.ClassName;
  }
}

}  // namespace
