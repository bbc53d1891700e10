// Reads expressions: as trees of expression nodes (operator precedence with an operand and
// an operator stack, operands with their postfix parts, bracketed lists, constant values
// with array and record constants), and as source text rebuilt token by token.

#include <utility>
#include <vector>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/word_char_table.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

using parser_detail::TokenSet;

namespace {

// A token of this set after an operand continues the expression.
constexpr TokenSet kBinaryOperatorTokens = {
    tkMul,    tkPlus,   tkMinus, tkDivision, tkLessThan, tkEqual, tkGreaterThan, tkNotEqual,
    tkLessEqualThan, tkGreaterEqualThan, tkPower, tkSymmetricalDifference, tkand, tkas, tkdiv,
    tkin,     tkis,     tkmod,   tkor,       tkshl,      tkshr,   tkxor};

// Where the tree readers' expressions end (hint words too, see AtExpressionEnd).
constexpr TokenSet kExprTreeEndTokens = {tkEOF,   tkBraceClose, tkComma, tkColon, tkSemicolon,
                                         tkSquaredBraceClose, tkdo, tkdownto, tkelse, tkend,
                                         tkof,    tkthen,       tkto};

// Where an expression text ends outside brackets.
constexpr TokenSet kExpressionEndTokens = {
    tkComma, tkColon,  tkSemicolon, tkDotDot, tkbegin,          tkdo,   tkdownto, tkelse, tkend,
    tkexcept, tkfinalization, tkfinally, tkinitialization, tkof, tkthen, tkto,     tkuntil};

constexpr TokenSet kPrefixOperatorTokens = {tkPlus, tkMinus, tkAt, tknot};

// The nodes a tree reader holds while it builds; whatever is still held when the reader
// returns or an exception passes is freed.
class OperandStack {
 public:
  OperandStack() = default;
  OperandStack(const OperandStack&) = delete;
  OperandStack& operator=(const OperandStack&) = delete;
  ~OperandStack() {
    for (TPasExpr* expr : nodes_) expr->ReleaseRef();
  }

  // Takes the node over, also when the stack cannot grow.
  void Push(TPasExpr* expr) {
    ElementRef<TPasExpr> held(expr);
    nodes_.push_back(expr);
    (void)held.Release();
  }
  // The top node, handed to the caller; nil on an empty stack.
  ElementRef<TPasExpr> Pop() {
    if (nodes_.empty()) return {};
    ElementRef<TPasExpr> top(nodes_.back());
    nodes_.pop_back();
    return top;
  }
  size_t Size() const { return nodes_.size(); }

 private:
  std::vector<TPasExpr*> nodes_;
};

// A binary or range node over two held operands; the node takes them over.
TPasExpr* MakeBinary(TPasElement* parent, ElementRef<TPasExpr>& left, ElementRef<TPasExpr>& right,
                     TExprOpCode op) {
  TBinaryExpr* node = TBinaryExpr::CreateBinary(parent, left.Get(), right.Get(), op);
  (void)left.Release();
  (void)right.Release();
  return node;
}

}  // namespace

TExprOpCode TPasParser::TokenToOpCode(TToken token) {
  switch (token) {
    case tkMul: return eopMultiply;
    case tkPlus: return eopAdd;
    case tkMinus: return eopSubtract;
    case tkDot: return eopSubIdent;
    case tkDivision: return eopDivide;
    case tkLessThan: return eopLessThan;
    case tkEqual: return eopEqual;
    case tkGreaterThan: return eopGreaterThan;
    case tkAt: return eopAddress;
    case tkCaret: return eopDeref;
    case tkNotEqual: return eopNotEqual;
    case tkLessEqualThan: return eopLessthanEqual;
    case tkGreaterEqualThan: return eopGreaterThanEqual;
    case tkPower: return eopPower;
    case tkSymmetricalDifference: return eopSymmetricaldifference;
    case tkand: return eopAnd;
    case tkas: return eopAs;
    case tkdiv: return eopDiv;
    case tkin: return eopIn;
    case tkis: return eopIs;
    case tkmod: return eopMod;
    case tknot: return eopNot;
    case tkor: return eopOr;
    case tkshl: return eopShl;
    case tkshr: return eopShr;
    case tkxor: return eopXor;
    default:
      RaiseParseError(rtl::Format(pparser::SNotAnOperand,
                                  {static_cast<int>(token), std::string(TokenName(token))}));
  }
}

int TPasParser::OperatorPriority(TToken token) noexcept {
  switch (token) {
    case tkAt:
    case tknot:
      return 4;
    case tkMul:
    case tkDivision:
    case tkPower:
    case tkand:
    case tkas:
    case tkdiv:
    case tkmod:
    case tkshl:
    case tkshr:
      return 3;
    case tkPlus:
    case tkMinus:
    case tkor:
    case tkxor:
      return 2;
    case tkLessThan:
    case tkEqual:
    case tkGreaterThan:
    case tkNotEqual:
    case tkLessEqualThan:
    case tkGreaterEqualThan:
    case tkin:
    case tkis:
      return 1;
    default:
      return 0;
  }
}

bool TPasParser::AtExpressionEnd() const {
  return kExprTreeEndTokens.Contains(ActiveToken) || IsHintToken();
}

TPasExpr* TPasParser::ReadExprTree(TPasElement* parent, TPasExpr* first) {
  ElementRef<TPasExpr> firstOperand(first);
  NestingGuard nesting(*this);
  OperandStack operands;
  std::vector<TToken> operators;

  // Pops the top operator and its two operands and pushes their binary node.
  auto reduceTopOperator = [&] {
    const TToken op = operators.back();
    operators.pop_back();
    ElementRef<TPasExpr> right = operands.Pop();
    ElementRef<TPasExpr> left = operands.Pop();
    operands.Push(MakeBinary(parent, left, right, TokenToOpCode(op)));
  };

  bool sawBinary = false;
  for (;;) {
    sawBinary = false;
    if (firstOperand) {
      operands.Push(firstOperand.Release());
    } else {
      size_t prefixCount = 0;
      while (kPrefixOperatorTokens.Contains(ActiveToken)) {
        operators.push_back(ActiveToken);
        ++prefixCount;
        ReadNextToken();
      }
      ElementRef<TPasExpr> operand;
      if (ActiveToken == tkBraceOpen) {
        ReadNextToken();
        operand.Reset(ReadExprTree(parent, nullptr));
        if (!operand || ActiveToken != tkBraceClose) return nullptr;
        ReadNextToken();
        if (ActiveToken == tkDot) {
          ReadNextToken();
          ElementRef<TPasExpr> member(ReadOperand(parent));
          if (!member) return nullptr;
          operand.Reset(MakeBinary(parent, operand, member, eopSubIdent));
        }
      } else {
        operand.Reset(ReadOperand(parent));
        if (!operand) return nullptr;
      }
      operands.Push(operand.Release());
      // The prefix nearest to the operand applies first; prefixes bind tighter than any
      // binary operator.
      for (size_t i = 0; i < prefixCount; ++i) {
        const TToken op = operators.back();
        operators.pop_back();
        ElementRef<TPasExpr> inner = operands.Pop();
        TUnaryExpr* unary = TUnaryExpr::CreateUnary(parent, inner.Get(), TokenToOpCode(op));
        (void)inner.Release();
        operands.Push(unary);
      }
    }
    if (kBinaryOperatorTokens.Contains(ActiveToken)) {
      sawBinary = true;
      // Equal priority reduces first, so operators of one priority group to the left.
      while (!operators.empty() &&
             OperatorPriority(operators.back()) >= OperatorPriority(ActiveToken))
        reduceTopOperator();
      operators.push_back(ActiveToken);
      ReadNextToken();
    }
    if (!sawBinary || AtExpressionEnd()) break;
  }
  if (sawBinary) RaiseParseError(pparser::SParserExpectedIdentifier.Text());
  while (!operators.empty()) reduceTopOperator();
  ElementRef<TPasExpr> result = operands.Pop();
  return result.Release();
}

TPasExpr* TPasParser::ReadOperand(TPasElement* parent) {
  NestingGuard nesting(*this);
  ElementRef<TPasExpr> operand;
  bool moveOn = true;  // read the token after the operand
  bool isIdentifier = false;
  switch (ActiveToken) {
    case tkIdentifier:
      operand.Reset(TPrimitiveExpr::CreateValue(parent, pekIdent, ActiveText));
      isIdentifier = true;
      break;
    case tkNumber:
      operand.Reset(TPrimitiveExpr::CreateValue(parent, pekNumber, ActiveText));
      break;
    case tkString:
    case tkChar:
      operand.Reset(TPrimitiveExpr::CreateValue(parent, pekString, ActiveText));
      break;
    case tktrue:
    case tkfalse:
      operand.Reset(TBoolConstExpr::CreateBool(parent, pekBoolConst, ActiveToken == tktrue));
      break;
    case tknil:
      operand.Reset(TNilExpr::CreateNil(parent));
      break;
    case tkSquaredBraceOpen:
      operand.Reset(ReadParamsExpr(parent, pekSet));
      if (!operand) return nullptr;
      moveOn = false;  // the set reader stops past "]"
      break;
    case tkinherited: {
      // The whole rest of the expression is the right side: inherited Create(x).
      operand.Reset(TInheritedExpr::CreateInherited(parent));
      ReadNextToken();
      if (ActiveToken == tkIdentifier) {
        ElementRef<TPasExpr> rest(ReadExprTree(parent, nullptr));
        if (!rest) return nullptr;
        operand.Reset(MakeBinary(parent, operand, rest, eopNone));
      }
      PushBackToken();
      break;
    }
    case tkself:
      operand.Reset(TSelfExpr::CreateSelf(parent));
      ReadNextToken();
      if (ActiveToken == tkDot) {
        ReadNextToken();
        ElementRef<TPasExpr> member(ReadOperand(parent));
        if (!member) return nullptr;
        operand.Reset(MakeBinary(parent, operand, member, eopSubIdent));
        moveOn = false;  // the member reader has moved past the member
      } else {
        PushBackToken();
      }
      break;
    case tkAt:
      ReadNextToken();
      if (ActiveToken != tkIdentifier) {
        PushBackToken();
        RaiseParseError(pparser::SParserExpectedIdentifier.Text());
      }
      operand.Reset(TPrimitiveExpr::CreateValue(parent, pekString, "@" + ActiveText));
      break;
    case tkCaret: {
      // A control-character literal such as ^M.
      ReadNextToken();
      const std::string text = TokenDisplayText();
      if (text.size() != 1 || text[0] < 'A' || text[0] > '_') {
        PushBackToken();
        RaiseParseError(pparser::SParserExpectedIdentifier.Text());
      }
      operand.Reset(TPrimitiveExpr::CreateValue(parent, pekString, "^" + text));
      break;
    }
    default:
      RaiseParseError(pparser::SParserExpectedIdentifier.Text());
  }
  if (moveOn) ReadNextToken();

  // Calls, indexes, dereferences and member access only follow an identifier.
  if (isIdentifier) {
    while (ActiveToken == tkBraceOpen || ActiveToken == tkSquaredBraceOpen ||
           ActiveToken == tkCaret) {
      if (ActiveToken == tkCaret) {
        TUnaryExpr* deref = TUnaryExpr::CreateUnary(parent, operand.Get(), eopDeref);
        (void)operand.Release();
        operand.Reset(deref);
        ReadNextToken();
        continue;
      }
      const TPasExprKind kind = ActiveToken == tkBraceOpen ? pekFuncParams : pekArrayParams;
      TParamsExpr* list = ReadParamsExpr(parent, kind);
      if (list == nullptr) return nullptr;
      list->Target = operand.Release();
      operand.Reset(list);
    }
    if (ActiveToken == tkDot || ActiveToken == tkas) {
      const TExprOpCode op = ActiveToken == tkDot ? eopSubIdent : eopAs;
      ReadNextToken();
      ElementRef<TPasExpr> member(ReadOperand(parent));
      if (!member) return nullptr;
      operand.Reset(MakeBinary(parent, operand, member, op));
    }
  }
  // A range takes the single operand before ".." as its low bound and the rest of the
  // expression as its high bound.
  if (ActiveToken == tkDotDot) {
    ReadNextToken();
    ElementRef<TPasExpr> high(ReadExprTree(parent, nullptr));
    if (!high) return nullptr;
    TBinaryExpr* range = TBinaryExpr::CreateRangeExpr(parent, operand.Get(), high.Get());
    (void)operand.Release();
    (void)high.Release();
    operand.Reset(range);
  }
  return operand.Release();
}

TParamsExpr* TPasParser::ReadParamsExpr(TPasElement* parent, TPasExprKind kind) {
  const bool square = kind == pekSet || kind == pekArrayParams;
  const TToken open = square ? tkSquaredBraceOpen : tkBraceOpen;
  const TToken close = square ? tkSquaredBraceClose : tkBraceClose;
  if (ActiveToken != open) return nullptr;
  ElementRef<TParamsExpr> list(TParamsExpr::CreateParams(parent, kind));
  ReadNextToken();
  if (AtExpressionEnd()) {
    // An empty list; the token that ended it need not be the closing bracket.
    ReadNextToken();
    return list.Release();
  }
  for (;;) {
    TPasExpr* param = ReadExprTree(parent, nullptr);
    if (param == nullptr) return nullptr;
    list->AppendParam(param);
    if (ActiveToken == tkComma) {
      ReadNextToken();
      if (ActiveToken == close) return nullptr;  // a trailing ","
      continue;
    }
    if (ActiveToken != close) return nullptr;
    break;
  }
  ReadNextToken();
  return list.Release();
}

bool TPasParser::RecordValueEnds() {
  if (ActiveToken != tkSemicolon) return true;
  ReadNextToken();
  if (ActiveToken == tkBraceClose) return true;  // a trailing ";"
  PushBackToken();
  return false;
}

TPasExpr* TPasParser::ReadConstValue(TPasElement* parent) {
  if (ActiveToken != tkBraceOpen) return ReadExprTree(parent, nullptr);
  NestingGuard nesting(*this);
  ReadNextToken();
  ElementRef<TPasExpr> value(ReadConstValue(parent));
  if (!value) return nullptr;

  ElementRef<TPasExpr> list;
  if (ActiveToken == tkComma) {
    ElementRef<TArrayValues> values(TArrayValues::CreateArrayValues(parent));
    values->AppendValue(value.Release());
    while (ActiveToken == tkComma) {
      ReadNextToken();
      TPasExpr* element = ReadConstValue(parent);
      if (element == nullptr) return nullptr;
      values->AppendValue(element);
    }
    list.Reset(values.Release());
  } else if (ActiveToken == tkColon) {
    std::string fieldName;
    if (value->IsExactly<TPrimitiveExpr>() && value->NodeKind == pekIdent)
      fieldName = static_cast<TPrimitiveExpr*>(value.Get())->SourceText;
    value.Reset();
    ElementRef<TRecordValues> values(TRecordValues::CreateRecordValues(parent));
    ReadNextToken();
    TPasExpr* fieldValue = ReadConstValue(parent);
    if (fieldValue == nullptr) return nullptr;
    values->AppendField(std::move(fieldName), fieldValue);
    while (!RecordValueEnds()) {
      std::string name = RequireIdentifier();
      RequireToken(tkColon);
      ReadNextToken();
      fieldValue = ReadConstValue(parent);
      if (fieldValue == nullptr) return nullptr;
      values->AppendField(std::move(name), fieldValue);
    }
    list.Reset(values.Release());
  } else {
    // A plain expression in brackets, which may go on after the ")": (1 + 2) * 3.
    ElementRef<TPasExpr> expr(ReadExprTree(parent, value.Release()));
    if (!expr) return nullptr;
    if (ActiveToken != tkBraceClose)
      RaiseParseError(pparser::SParserExpectedCommaRBracket.Text());
    ReadNextToken();
    if (ActiveToken != tkSemicolon) expr.Reset(ReadExprTree(parent, expr.Release()));
    return expr.Release();
  }
  if (ActiveToken != tkBraceClose) RaiseParseError(pparser::SParserExpectedCommaRBracket.Text());
  ReadNextToken();
  return list.Release();
}

std::string TPasParser::ReadExpressionText(TPasElement* /*parent*/, bool propertyMode) {
  std::string text;
  int depth = 0;
  bool previousWasWord = false;
  for (;;) {
    ReadNextToken();
    if (ActiveToken == tkEOF) break;
    if (ActiveToken == tkBraceOpen || ActiveToken == tkSquaredBraceOpen) {
      ++depth;
    } else if (ActiveToken == tkBraceClose || ActiveToken == tkSquaredBraceClose) {
      if (depth == 0) break;
      --depth;
    } else if (depth == 0) {
      if (kExpressionEndTokens.Contains(ActiveToken)) break;
      // A hint word after a value belongs to the declaration: 'x' deprecated.
      if (IsHintToken()) break;
      if (propertyMode && ActiveToken == tkIdentifier) {
        const std::string word = rtl::LowerCase(ActiveText);
        if (word == "read" || word == "write" || word == "default" || word == "nodefault" ||
            word == "implements")
          break;
      }
    }
    // One blank between two words, none elsewhere; digits are no word characters.
    const bool isWord =
        !ActiveText.empty() && WordCharTable[static_cast<unsigned char>(ActiveText[0])];
    if (isWord && previousWasWord) text += ' ';
    previousWasWord = isWord;
    text += TokenDisplayText();
  }
  if (text.empty()) RaiseParseError(pparser::SParserSyntaxError.Text());
  PushBackToken();
  return text;
}
