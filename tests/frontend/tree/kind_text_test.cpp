// Kind texts: each class's text from the shared resource-string table, and one replaced
// through a message catalogue.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/tree/tree.h"
#include "rtl/mo_catalogue.h"
#include "rtl/resource_string.h"

namespace {

// Pairs a class reference with the text that a fresh instance of that class must give. Holding the
// class as a value lets one loop create every row's element through Create, with no code per type.
struct KindCase {
  TPTreeElement Class;
  std::string Text;
};

// These are the untranslated texts, so the rows hold only while no catalogue is applied. Rows
// repeat a text where classes share one: TPasProgram reads "module" as TPasModule does, and
// TPasOperator reads "function" as TPasFunction does. The TPasClassType row gives "object" because
// nothing sets StructKind on the created element; the other kinds have their own test below.
const std::vector<KindCase> kKindTexts = {
    {ClassRef<TPasElement>, "generic element"},
    {ClassRef<TPasExpr>, "generic element"},
    {ClassRef<TPrimitiveExpr>, "generic element"},
    {ClassRef<TBinaryExpr>, "generic element"},
    {ClassRef<TArrayValues>, "generic element"},
    {ClassRef<TPasVariant>, "generic element"},
    {ClassRef<TPasProcedureBase>, "generic element"},
    {ClassRef<TPasImplElement>, "generic element"},
    {ClassRef<TPasImplIfElse>, "generic element"},
    {ClassRef<TPasImplCaseStatement>, "generic element"},
    {ClassRef<TInitializationSection>, "generic element"},
    {ClassRef<TFinalizationSection>, "generic element"},
    {ClassRef<TPasDeclarations>, "unit section"},
    {ClassRef<TPasSection>, "unit section"},
    {ClassRef<TInterfaceSection>, "unit section"},
    {ClassRef<TImplementationSection>, "unit section"},
    {ClassRef<TProgramSection>, "unit section"},
    {ClassRef<TProcedureBody>, "unit section"},
    {ClassRef<TPasModule>, "module"},
    {ClassRef<TPasProgram>, "module"},
    {ClassRef<TPasPackage>, "package"},
    {ClassRef<TPasResString>, "resource string"},
    {ClassRef<TPasType>, "generic type"},
    {ClassRef<TPasPointerType>, "pointer type"},
    {ClassRef<TPasAliasType>, "alias type"},
    {ClassRef<TPasTypeAliasType>, "\"type\" alias type"},
    {ClassRef<TPasClassOfType>, "\"class of\" type"},
    {ClassRef<TPasRangeType>, "range type"},
    {ClassRef<TPasArrayType>, "array type"},
    {ClassRef<TPasFileType>, "file type"},
    {ClassRef<TPasEnumValue>, "enumeration value"},
    {ClassRef<TPasEnumType>, "enumeration type"},
    {ClassRef<TPasSetType>, "set type"},
    {ClassRef<TPasRecordType>, "record type"},
    {ClassRef<TPasClassType>, "object"},
    {ClassRef<TPasArgument>, "argument"},
    {ClassRef<TPasProcedureType>, "procedure type"},
    {ClassRef<TPasResultElement>, "function result"},
    {ClassRef<TPasFunctionType>, "function type"},
    {ClassRef<TPasUnresolvedTypeRef>, "unresolved type reference"},
    {ClassRef<TPasTypeRef>, "unresolved type reference"},
    {ClassRef<TPasVariable>, "variable"},
    {ClassRef<TPasConst>, "constant"},
    {ClassRef<TPasProperty>, "property"},
    {ClassRef<TPasOverloadedProc>, "overloaded procedure"},
    {ClassRef<TPasProcedure>, "procedure"},
    {ClassRef<TPasFunction>, "function"},
    {ClassRef<TPasOperator>, "function"},
    {ClassRef<TPasClassProcedure>, "class procedure"},
    {ClassRef<TPasClassFunction>, "class function"},
    {ClassRef<TPasConstructor>, "constructor"},
    {ClassRef<TPasDestructor>, "destructor"},
    {ClassRef<TPasProcedureImpl>, "procedure/function implementation"},
    {ClassRef<TPasConstructorImpl>, "constructor implementation"},
    {ClassRef<TPasDestructorImpl>, "destructor implementation"},
};

class KindTextTest : public ::testing::Test {
 protected:
  // The resource strings are shared by the whole process, so a translation applied in one test
  // would reach the next. The reset sits here and not at the end of a test body because TearDown
  // also runs after a failed ASSERT has left the body early.
  void TearDown() override { rtl::ResetResourceStrings(); }
};

TEST_F(KindTextTest, EachClassNamesItsKind) {
  for (const KindCase& c : kKindTexts) {
    SCOPED_TRACE(std::string(c.Class->ClassName()));
    ElementRef<TPasElement> element = c.Class->Create("x", nullptr);
    EXPECT_EQ(element->KindDescription(), c.Text);
  }
}

TEST_F(KindTextTest, ClassTypeFollowsItsObjectKind) {
  const std::vector<std::pair<TPasObjKind, std::string>> cases = {
      {okObject, "object"}, {okClass, "class"}, {okInterface, "interface"}};
  for (const auto& [kind, text] : cases) {
    SCOPED_TRACE(text);
    ElementRef<TPasClassType> type = NewElement<TPasClassType>("T", nullptr);
    // The kind is set after creation, so the text has to follow the field's value at the time of
    // the call, not the class alone.
    type->StructKind = kind;
    EXPECT_EQ(type->KindDescription(), text);
  }
}

TEST_F(KindTextTest, TableHoldsTheTwoTextsNoClassReturns) {
  const rtl::ResourceString* constructorType =
      rtl::FindResourceString("pastree.spastreeconstructortype");
  const rtl::ResourceString* destructorType =
      rtl::FindResourceString("pastree.spastreedestructortype");
  // ASSERT rather than EXPECT, since both pointers are dereferenced next and the lookup may give
  // null.
  ASSERT_NE(constructorType, nullptr);
  ASSERT_NE(destructorType, nullptr);
  EXPECT_EQ(constructorType->Text(), "constructor type");
  EXPECT_EQ(destructorType->Text(), "destructor type");
}

// A little-endian .mo catalogue of the given (original, translation) pairs.
std::string MoBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The layout is a header of seven words (28 bytes), two tables of 8 bytes per entry, then the
  // strings. With two entries the originals' table starts at 28, the translations' table at 28 +
  // 16 = 44 and the strings at 44 + 16 = 60.
  const uint32_t count = static_cast<uint32_t>(entries.size());
  const uint32_t originals = 28;
  const uint32_t translations = originals + 8 * count;
  uint32_t strings = translations + 8 * count;
  std::string header, tables, data;
  // Shifts out the lowest byte first, so the bytes are little-endian whatever the host's own order
  // is.
  auto word = [](std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  // The two zeros are the format revision and the size of the hash table. A size of 0 means there
  // is no hash table, so its offset simply points at the strings.
  for (uint32_t value : {0x950412deu, 0u, count, originals, translations, 0u, strings})
    word(header, value);
  std::string originalTable, translationTable;
  // Writes a length without the closing NUL, then an offset from the start of the file. The offset
  // must be taken before the text is appended. For the catalogue below, the first original has 31
  // bytes at offset 60, and with its NUL the second starts at 92.
  auto put = [&](std::string& table, const std::string& text) {
    word(table, static_cast<uint32_t>(text.size()));
    word(table, strings + static_cast<uint32_t>(data.size()));
    data += text;
    data += '\0';
  };
  // The tables are matched by index, so both loops run in the same order. The format expects
  // sorted originals and nothing sorts them here: callers pass them in order, as "pastree..."
  // before "unresolved...".
  for (const auto& entry : entries) put(originalTable, entry.first);
  for (const auto& entry : entries) put(translationTable, entry.second);
  return header + originalTable + translationTable + data;
}

TEST_F(KindTextTest, CatalogueReplacesAKindText) {
  // The first key is a context, the byte 4 and the original text, which ties the translation to
  // one named string; the second is the original text alone. The byte is added as a separate
  // character because in a single literal "\x04class" the hex escape would swallow the "c" as a
  // further digit.
  const rtl::MoCatalogue catalogue = rtl::MoCatalogue::FromBytes(
      MoBytes({{std::string("pastree.spastreeclasstype") + '\x04' + "class", "Klasse"},
               {"unresolved type reference", "unbekannter Typ"}}),
      "test.mo");
  rtl::TranslateResourceStrings(catalogue);

  ElementRef<TPasClassType> type = NewElement<TPasClassType>("T", nullptr);
  type->StructKind = okClass;
  EXPECT_EQ(type->KindDescription(), "Klasse");
  ElementRef<TPasElement> typeRef = ClassRef<TPasTypeRef>->Create("R", nullptr);
  EXPECT_EQ(typeRef->KindDescription(), "unbekannter Typ");
  // The catalogue has no entry for this kind, so its default text must remain.
  type->StructKind = okInterface;
  EXPECT_EQ(type->KindDescription(), "interface");

  rtl::ResetResourceStrings();
  // The same element gave "Klasse" before the reset, so this also shows that an element does not
  // keep a text it has once returned.
  type->StructKind = okClass;
  EXPECT_EQ(type->KindDescription(), "class");
}

}  // namespace
