#pragma once
// Helpers that the grammar readers share and nothing outside the parser sees: the nesting
// guard of the recursive readers, the declarations filer of a running declaration loop, the
// member names of a class body, token sets, and the element classes of routine kinds.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_messages.h"
#include "frontend/tree/declaration_filer.h"
#include "frontend/tree/name_index.h"

// Counts one level of the recursive readers for as long as it lives; beyond
// kMaxNestingDepth levels the parse fails with "Nesting too deep" before anything nests
// further.
class TPasParser::NestingGuard {
 public:
  explicit NestingGuard(TPasParser& parser) : parser_(parser) {
    if (parser_.NestingDepth >= kMaxNestingDepth)
      parser_.RaiseParseError(pparser::SParserNestingTooDeep.Text());
    ++parser_.NestingDepth;
  }
  ~NestingGuard() { --parser_.NestingDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  TPasParser& parser_;
};

// The names of a class's members while its body is read: the first member of each name
// and its position in MemberList. Members are only appended or replaced in place by their
// overload group, so entries appended since the last look are all there is to catch up.
class TPasParser::ClassMemberNames {
 public:
  explicit ClassMemberNames(TPasClassType* classType);
  ClassMemberNames(const ClassMemberNames&) = delete;
  ClassMemberNames& operator=(const ClassMemberNames&) = delete;

  TPasClassType* Class() const { return class_; }
  // The position of the first member of that name, or -1.
  std::ptrdiff_t Find(const std::string& name);

 private:
  TPasClassType* class_;
  CaseBlindMap<size_t> first_;
  size_t indexed_ = 0;
};

namespace parser_detail {

// A set of token kinds, tested by table.
class TokenSet {
 public:
  constexpr TokenSet(std::initializer_list<TToken> tokens) {
    for (TToken t : tokens) members_[static_cast<size_t>(t)] = true;
  }
  constexpr bool Contains(TToken t) const { return members_[static_cast<size_t>(t)]; }

 private:
  std::array<bool, kTokenCount> members_{};
};

// The element class of a routine kind.
inline TPTreeElement RoutineClass(TRoutineKind kind) {
  switch (kind) {
    case rkProcedure: return ClassRef<TPasProcedure>;
    case rkFunction: return ClassRef<TPasFunction>;
    case rkOperator: return ClassRef<TPasOperator>;
    case rkConstructor: return ClassRef<TPasConstructor>;
    case rkDestructor: return ClassRef<TPasDestructor>;
    case rkClassProcedure: return ClassRef<TPasClassProcedure>;
    case rkClassFunction: return ClassRef<TPasClassFunction>;
  }
  return ClassRef<TPasProcedure>;
}

// A routine the container made, as a routine (given back and refused when it is none).
inline ElementRef<TPasProcedure> MadeRoutine(ElementRef<TPasElement> element) {
  return ElementRefAs<TPasProcedure>(std::move(element));
}

inline bool IsFunctionKind(TRoutineKind kind) {
  return kind == rkFunction || kind == rkClassFunction || kind == rkOperator;
}

}  // namespace parser_detail
