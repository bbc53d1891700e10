/*
 * Walks parsed trees for the declaration-text tests and writes their declarations out again.
 * FindDeclaration cuts a path at its dots and hands each name to Step, which picks the children to
 * search by the element's class. UnitFromTexts and TextsOfSection both go through a section's
 * AllMembers and recurse into overload groups and classes, the first producing source that can be
 * parsed again, the second a listing to compare. The writers append to one string passed down by
 * reference, so their call order is the order of the output. The elements stay owned by their
 * tree, and results of a search are plain pointers into it.
 */
#include "tests/frontend/tree/parsed_declarations.h"

#include <cstdlib>

#include "rtl/string_list.h"

namespace text_testing {

namespace {

// Joins the class test and the cast, giving null on a mismatch, so that callers can chain the
// cases as if conditions.
template <typename T>
const T* IfOf(const TPasElement* element) {
  return ElementIs<T>(element) ? static_cast<const T*>(element) : nullptr;
}

template <typename List>
const TPasElement* Named(const List& list, const std::string& name) {
  // Null entries are skipped and the first match wins, so a later item of the same name cannot be
  // reached this way.
  for (const TPasElement* item : list)
    if (item != nullptr && rtl::SameText(item->Name, name)) return item;
  return nullptr;
}

// One step of a path below element.
const TPasElement* Step(const TPasElement* element, const std::string& name) {
  // A group's routines share one name, so only an index can choose between them. "#1" gives the
  // second routine, an index past the end gives null, and a "#" without digits reads as 0.
  if (const auto* group = IfOf<TPasOverloadedProc>(element)) {
    if (name.empty() || name[0] != '#') return nullptr;
    const size_t index = std::strtoul(name.c_str() + 1, nullptr, 10);
    return index < group->OverloadList.size() ? group->OverloadList[index] : nullptr;
  }
  if (const auto* declarations = IfOf<TPasDeclarations>(element))
    return Named(declarations->AllMembers(), name);
  if (const auto* cls = IfOf<TPasClassType>(element)) return Named(cls->MemberList, name);
  if (const auto* record = IfOf<TPasRecordType>(element)) return Named(record->MemberList, name);
  if (const auto* enumeration = IfOf<TPasEnumType>(element))
    return Named(enumeration->ValueList, name);
  if (const auto* routine = IfOf<TPasProcedure>(element))
    return routine->Signature ? Named(routine->Signature->ArgumentList, name) : nullptr;
  if (const auto* type = IfOf<TPasProcedureType>(element)) return Named(type->ArgumentList, name);
  // Tested ahead of the variable case, so that a step below a property searches its index
  // arguments and not its type.
  if (const auto* property = IfOf<TPasProperty>(element))
    return Named(property->IndexArguments, name);
  // The type takes no step of its own: for "var Pt: record x, y: Integer; end", the path "Pt.x"
  // goes straight to the record's member.
  if (const auto* variable = IfOf<TPasVariable>(element))
    return variable->DeclaredType ? Step(variable->DeclaredType.Get(), name) : nullptr;
  return nullptr;
}

std::string ShownBreaks(std::string text) {
  // The search resumes where the replacement was put. This ends because the new text, a backslash
  // and an "n", contains no line break.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.replace(at, 2, "\\n");
  return text;
}

std::string_view KindWord(TPasObjKind kind) {
  switch (kind) {
    case okObject:
      return "object";
    case okClass:
      return "class";
    case okInterface:
      return "interface";
  }
  // Reached only by a value outside the three enumerators.
  return "class";
}

// A routine, field or property inside a class body.
// The text and the ";" that ends a declaration, unless the text ends in one already (as
// hint words do).
void WriteText(const TPasElement* element, std::string& unit) {
  const std::string text = element->DeclarationText(true);
  unit += text;
  // "FCount : Integer" gains a ";" while "Old : Integer; deprecated;" is left alone. A record's
  // text ends in a line break, so its ";" lands on the next line, which still parses.
  if (text.empty() || text.back() != ';') unit += ';';
  unit += '\n';
}

void WriteMember(const TPasElement* member, std::string& unit) {
  // The group's own text is only its name, so its routines are written in its place.
  if (const auto* group = IfOf<TPasOverloadedProc>(member)) {
    for (const TPasElement* item : group->OverloadList) WriteMember(item, unit);
    return;
  }
  unit += "    ";
  // A property's text starts at its name, unlike a routine's, which brings its own keyword.
  if (ElementIs<TPasProperty>(member)) unit += "property ";
  WriteText(member, unit);
}

// A class from its heading and its members' texts: its own text is its name only.
void WriteClass(const TPasClassType& cls, std::string& unit) {
  unit += "  " + cls.Name + " = ";
  if (cls.PackedLayout) unit += "packed ";
  unit += KindWord(cls.StructKind);
  for (const std::string& word : cls.ClassWords) unit += " " + word;
  if (cls.Ancestor) {
    unit += "(" + cls.Ancestor->Name;
    for (const TPasType* implemented : cls.ImplementedInterfaces) unit += ", " + implemented->Name;
    unit += ")";
  }
  // A class without a body ends at its heading; an "end" here would not parse.
  if (cls.ForwardOnly || cls.HeadingOnly) {
    unit += ";\n";
    return;
  }
  unit += "\n";
  if (!cls.GuidText.empty()) unit += "    [" + cls.GuidText + "]\n";
  for (const TPasElement* member : cls.MemberList) WriteMember(member, unit);
  unit += "  end;\n";
}

void WriteDeclaration(const TPasElement* declaration, std::string& unit) {
  if (const auto* group = IfOf<TPasOverloadedProc>(declaration)) {
    for (const TPasElement* routine : group->OverloadList) WriteDeclaration(routine, unit);
    return;
  }
  if (const auto* cls = IfOf<TPasClassType>(declaration)) {
    unit += "type\n";
    WriteClass(*cls, unit);
    return;
  }
  // Routines carry their keyword in the text and need no section word, so they return before the
  // chain below.
  if (ElementIs<TPasProcedure>(declaration)) {
    WriteText(declaration, unit);
    return;
  }
  if (ElementIs<TPasResString>(declaration)) {
    unit += "resourcestring\n";
  } else if (ElementIs<TPasConst>(declaration)) {
    unit += "const\n";
  } else if (ElementIs<TPasProperty>(declaration)) {
    unit += "property\n";
  } else if (ElementIs<TPasVariable>(declaration)) {
    unit += "var\n";
  } else {
    unit += "type\n";
  }
  unit += "  ";
  WriteText(declaration, unit);
}

void ListTexts(const TPasElement* element, const std::string& indent,
               std::vector<std::string>& lines) {
  std::string line = indent + std::string(element->ClassName()) + " " + element->Name + " | " +
                     ShownBreaks(element->DeclarationText(true)) + " | " +
                     ShownBreaks(element->DeclarationText(false));
  const auto* group = IfOf<TPasOverloadedProc>(element);
  // Must be added before the line is moved into the list on the next line.
  if (group != nullptr) line += " | keyword " + group->KeywordText();
  lines.push_back(std::move(line));
  if (group != nullptr)
    for (const TPasElement* item : group->OverloadList) ListTexts(item, indent + "  ", lines);
  if (const auto* cls = IfOf<TPasClassType>(element))
    for (const TPasElement* member : cls->MemberList) ListTexts(member, indent + "  ", lines);
}

}  // namespace

const TPasElement* FindDeclaration(const TPasModule* module, const std::string& path) {
  const TPasElement* element = module->InterfacePart
                                   ? static_cast<const TPasElement*>(module->InterfacePart.Get())
                                   : module->ImplementationPart.Get();
  size_t start = 0;
  // "TSwap.a" takes two turns, "TSwap" and then "a". A step that finds nothing ends the loop with
  // null. The bound includes the path's end, so a trailing dot leads to a step with an empty name.
  while (element != nullptr && start <= path.size()) {
    const size_t dot = path.find('.', start);
    const std::string name =
        path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    element = Step(element, name);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return element;
}

std::string UnitFromTexts(const std::string& unitName, const TPasSection& section) {
  std::string unit = "unit " + unitName + ";\ninterface\n";
  if (!section.UsedUnits.empty()) {
    // The first entry is the implicit System.
    std::string names;
    for (size_t i = 1; i < section.UsedUnits.size(); ++i)
      names += (names.empty() ? "" : ", ") + section.UsedUnits[i]->Name;
    // With System as the only entry there is no clause at all, since "uses ;" would not parse.
    if (!names.empty()) unit += "uses " + names + ";\n";
  }
  for (const TPasElement* declaration : section.AllMembers()) WriteDeclaration(declaration, unit);
  unit += "implementation\n";
  return unit;
}

std::vector<std::string> TextsOfSection(const TPasSection& section) {
  std::vector<std::string> lines;
  for (const TPasElement* declaration : section.AllMembers()) ListTexts(declaration, "", lines);
  return lines;
}

}  // namespace text_testing
