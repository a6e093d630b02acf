/*
 * Turns a filter formula into a condition tree in two stages. FormulaColumns lists the columns
 * written between # signs, and FormulaCriteria takes that list and rewrites them as field names.
 * ParseFilter then reads the criteria: Lexer cuts tokens on request, and Parser descends through
 * OR, AND, parentheses and single clauses with one token of lookahead. A failure travels up as an
 * empty optional, and its explanation ends in FilterParse::problem, worded with the caller's field
 * labels.
 */
#include "submit/filter_formula.h"

#include <utility>

#include "base/number_text.h"
#include "base/text.h"

namespace vlrs {

// ---- Formula columns.

std::vector<std::string> FormulaColumns(std::string_view formula) {
  // A doubled sign becomes two NULs first, so it never opens or closes a column.
  const std::string text = ReplaceAll(formula, "##", std::string_view("\0\0", 2));
  // Columns come in written order and repeats are kept: "#B# > 1 AND #C# = 2 AND #B# < 9" gives B,
  // C, B.
  std::vector<std::string> columns;
  std::size_t from = 0;
  while (true) {
    const auto open = text.find('#', from);
    if (open == std::string::npos) break;
    const auto close = text.find('#', open + 1);
    if (close == std::string::npos) break;
    columns.push_back(Trim(std::string_view(text).substr(open + 1, close - open - 1)));
    from = close + 1;
  }
  return columns;
}

// #B# becomes kFilterFieldPrefix followed by B. A column listed twice costs only a second search,
// since the first pass has already replaced its occurrences.
std::string FormulaCriteria(std::string_view formula, const std::vector<std::string>& columns) {
  std::string criteria(formula);
  for (const std::string& column : columns) {
    criteria = ReplaceAll(criteria, "#" + column + "#", std::string(kFilterFieldPrefix) + column);
  }
  // Doubled signs shrink last: ##12/28/2009## turns into #12/28/2009#, the form the lexer reads as
  // a date.
  return ReplaceAll(criteria, "##", "#");
}

// ---- Criteria.

namespace {

struct Token {
  enum class Kind { End, Open, Close, Operator, Text, Date, Word, Name };
  Kind kind = Kind::End;
  std::string text;  // Text: unquoted; Date: between the signs; Word and Name: the name; Operator: as written
  FilterOp op = FilterOp::Equal;
};

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Characters that end a bare word.
bool EndsWord(char c) {
  // Operators end a word, so "F>=5" needs no blanks; a minus sign does not, so "-5" stays one
  // word.
  return IsBlankChar(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '=' || c == '\'' ||
         c == '#' || c == '[' || c == ']';
}

// Doubling inner quotes lets readText() read the result back unchanged: O'Brien becomes
// 'O''Brien'.
std::string Quoted(std::string_view text) {
  return "'" + ReplaceAll(text, "'", "''") + "'";
}

// Reads the criteria into tokens; the first problem ends the reading.
class Lexer {
 public:
  // Keeps a view, so the criteria text must outlive the lexer.
  explicit Lexer(std::string_view text) : text_(text) {}

  // The next token, or nothing with problem() set.
  std::optional<Token> next() {
    while (pos_ < text_.size() && IsBlankChar(text_[pos_])) ++pos_;
    // A fresh token has kind End, so reaching the end of the text returns it as it is, on further
    // calls too.
    Token t;
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_];
    switch (c) {
      case '(':
        ++pos_;
        t.kind = Token::Kind::Open;
        t.text = "(";
        return t;
      case ')':
        ++pos_;
        t.kind = Token::Kind::Close;
        t.text = ")";
        return t;
      case '<':
      case '>':
      case '=':
        return readOperator();
      case '\'':
        return readText();
      case '#':
        return readEnclosed('#', Token::Kind::Date, "a date between # signs is not closed: ");
      case '[':
        return readEnclosed(']', Token::Kind::Name, "a field name in square brackets is not closed: ");
      case ']':
        problem_ = "a ']' has no '[' before it";
        return std::nullopt;
      default:
        break;
    }
    // The cases above take every character that ends a word, so at least one character is consumed
    // here and the reading moves on.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !EndsWord(text_[pos_])) ++pos_;
    t.kind = Token::Kind::Word;
    t.text = std::string(text_.substr(start, pos_ - start));
    // LIKE in any case is an operator here, so a field of that name needs brackets: [LIKE]. AND
    // and OR stay words for the parser to recognise.
    if (EqualsIgnoreCaseAscii(t.text, "LIKE")) {
      t.kind = Token::Kind::Operator;
      t.op = FilterOp::Like;
    }
    return t;
  }

  const std::string& problem() const { return problem_; }

 private:
  Token readOperator() {
    Token t;
    t.kind = Token::Kind::Operator;
    const char c = text_[pos_++];
    const char n = pos_ < text_.size() ? text_[pos_] : '\0';
    if (c == '<' && n == '=') {
      t.op = FilterOp::LessOrEqual;
    } else if (c == '<' && n == '>') {
      t.op = FilterOp::NotEqual;
    } else if (c == '>' && n == '=') {
      t.op = FilterOp::GreaterOrEqual;
    } else {
      // Only <=, <> and >= are pairs; "=<" is read as = and then <, which the parser refuses as a
      // value.
      t.op = c == '<' ? FilterOp::Less : c == '>' ? FilterOp::Greater : FilterOp::Equal;
      t.text = std::string(1, c);
      return t;
    }
    ++pos_;
    t.text = std::string{c, n};
    return t;
  }

  std::optional<Token> readText() {
    const std::size_t start = pos_++;
    Token t;
    t.kind = Token::Kind::Text;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c != '\'') {
        t.text.push_back(c);
      } else if (pos_ < text_.size() && text_[pos_] == '\'') {
        t.text.push_back('\'');
        ++pos_;
      } else {
        return t;
      }
    }
    problem_ = "a text in single quotes is not closed: " + std::string(text_.substr(start));
    return std::nullopt;
  }

  std::optional<Token> readEnclosed(char close, Token::Kind kind, std::string_view unclosed) {
    const std::size_t start = pos_;
    // The closing sign cannot be escaped, so a name in brackets holds no ']'. Blanks inside are
    // kept.
    const std::size_t end = text_.find(close, start + 1);
    if (end == std::string_view::npos) {
      problem_ = std::string(unclosed) + std::string(text_.substr(start));
      return std::nullopt;
    }
    pos_ = end + 1;
    Token t;
    t.kind = kind;
    t.text = std::string(text_.substr(start + 1, end - start - 1));
    return t;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string problem_;
};

// A token as the problem texts show it.
std::string Shown(const Token& t, const FieldLabel& label) {
  switch (t.kind) {
    case Token::Kind::End:
      return "the end";
    case Token::Kind::Text:
      return Quoted(t.text);
    case Token::Kind::Date:
      return "#" + t.text + "#";
    case Token::Kind::Name: {
      std::string shown = label(t.text);
      return shown != t.text ? shown : "[" + t.text + "]";
    }
    case Token::Kind::Word: {
      std::string shown = label(t.text);
      return shown != t.text ? shown : "'" + t.text + "'";
    }
    default:
      return "'" + t.text + "'";
  }
}

// Accepts a wildcard at the end or at both ends: "abc*" is a Prefix, "*abc%" Contains, "abc"
// Whole. "*abc" and "a*b" give nothing.
std::optional<LikePattern> ReadLikePattern(const std::string& text) {
  auto isWild = [](char c) { return c == '*' || c == '%'; };
  LikePattern p;
  std::string_view body = text;
  const bool wildEnd = !body.empty() && isWild(body.back());
  if (wildEnd) body.remove_suffix(1);
  const bool wildStart = !body.empty() && isWild(body.front());
  if (wildStart) body.remove_prefix(1);
  // "%" alone is a wildcard at the end; "%%" one at both ends.
  if (wildStart && !wildEnd) return std::nullopt;
  for (const char c : body) {
    if (isWild(c)) return std::nullopt;
  }
  p.kind = wildStart ? LikePattern::Kind::Contains
           : wildEnd ? LikePattern::Kind::Prefix
                     : LikePattern::Kind::Whole;
  p.text = std::string(body);
  return p;
}

// Recursive descent over the lexer: current_ holds the next unread token, and a parse method that
// succeeds leaves it on the first token it did not use. On failure a method returns nothing, with
// the reason in problem_ or in the lexer.
class Parser {
 public:
  Parser(std::string_view text, const FieldLabel& label) : lexer_(text), label_(label) {}

  FilterParse parse() {
    FilterParse result;
    if (!advance()) return fail(result);
    if (current_.kind == Token::Kind::End) {
      problem_ = "it holds no condition";
      return fail(result);
    }
    auto tree = parseAny(0);
    if (!tree) return fail(result);
    // parseAny stops at the first token that joins nothing, so "F = 1 G = 2" arrives here at G
    // with a finished tree.
    if (current_.kind != Token::Kind::End) {
      problem_ = current_.kind == Token::Kind::Close
                     ? "a ')' has no '(' before it"
                     : Shown(current_, label_) + " cannot follow a condition: join conditions with AND or OR";
      return fail(result);
    }
    result.tree = std::move(tree);
    return result;
  }

 private:
  FilterParse fail(FilterParse& result) {
    // An empty problem_ means the lexer failed, since the parser sets its own text at each
    // refusal.
    result.problem = problem_.empty() ? lexer_.problem() : problem_;
    return std::move(result);
  }

  bool advance() {
    auto t = lexer_.next();
    if (!t) return false;
    current_ = std::move(*t);
    return true;
  }

  bool atKeyword(std::string_view keyword) const {
    // Bare words only: [AND] is a Name token and so can serve as a field.
    return current_.kind == Token::Kind::Word && EqualsIgnoreCaseAscii(current_.text, keyword);
  }

  // Joins parts with one keyword into a flat node (one part alone stays as it is).
  template <class PartFn>
  std::optional<FilterNode> parseJoined(std::string_view keyword, FilterNode::Kind kind, PartFn part) {
    auto first = part();
    if (!first) return std::nullopt;
    if (!atKeyword(keyword)) return first;
    FilterNode joined;
    joined.kind = kind;
    joined.children.push_back(std::move(*first));
    while (atKeyword(keyword)) {
      if (!advance()) return std::nullopt;
      auto next = part();
      if (!next) return std::nullopt;
      joined.children.push_back(std::move(*next));
    }
    return joined;
  }

  // AND binds tighter because it is parsed inside each part of OR: "F = 1 OR G = 2 AND H = 3"
  // gives Any(F, All(G, H)). depth counts the parentheses already open.
  std::optional<FilterNode> parseAny(int depth) {
    return parseJoined("OR", FilterNode::Kind::Any, [&] {
      return parseJoined("AND", FilterNode::Kind::All, [&] { return parsePart(depth); });
    });
  }

  std::optional<FilterNode> parsePart(int depth) {
    if (current_.kind == Token::Kind::Open) {
      // Checked before going deeper, as each level is a further round of recursion: the bound
      // keeps a long run of '(' from exhausting the stack.
      if (depth >= kMaxFilterNesting) {
        problem_ = "parentheses are nested more than " + std::to_string(kMaxFilterNesting) + " deep";
        return std::nullopt;
      }
      if (!advance()) return std::nullopt;
      auto inner = parseAny(depth + 1);
      if (!inner) return std::nullopt;
      if (current_.kind != Token::Kind::Close) {
        problem_ =
            current_.kind == Token::Kind::End
                ? "a '(' is not closed"
                : Shown(current_, label_) + " cannot follow a condition: join conditions with AND or OR";
        return std::nullopt;
      }
      if (!advance()) return std::nullopt;
      // The parentheses add no node of their own; "(F = 1 OR G = 2) OR H = 3" keeps the inner Any
      // as a child of the outer one.
      return inner;
    }
    return parseClause();
  }

  std::optional<FilterNode> parseClause() {
    FilterNode node;
    FilterClause& c = node.clause;
    // A number cannot open a condition, so "5 < F" is refused, and a field called 5 must be
    // written [5].
    const bool isName =
        current_.kind == Token::Kind::Name || (current_.kind == Token::Kind::Word && !atKeyword("AND") &&
                                               !atKeyword("OR") && !IsNumeric(current_.text));
    if (!isName) {
      problem_ = current_.kind == Token::Kind::End
                     ? "it ends where a condition should start"
                     : "a condition starts with a column such as #B#, not " + Shown(current_, label_);
      return std::nullopt;
    }
    if (current_.kind == Token::Kind::Name && Trim(current_.text).empty()) {
      problem_ = "'[" + current_.text + "]' names no field";
      return std::nullopt;
    }
    c.field = current_.text;
    // The label serves the problem texts alone; the clause keeps the name as written.
    const std::string field = label_(c.field);
    if (!advance()) return std::nullopt;

    if (current_.kind != Token::Kind::Operator) {
      problem_ = "a comparison (<, >, <=, >=, <>, = or LIKE) must follow " + field +
                 (current_.kind == Token::Kind::End ? std::string() : ", not " + Shown(current_, label_));
      return std::nullopt;
    }
    c.op = current_.op;
    const std::string opText = c.op == FilterOp::Like ? "LIKE" : current_.text;
    if (!advance()) return std::nullopt;

    const std::string before = "'" + field + " " + opText + "'";
    switch (current_.kind) {
      case Token::Kind::Text:
        c.value.kind = FilterValue::Kind::Text;
        c.value.text = current_.text;
        break;
      case Token::Kind::Date: {
        const auto date = ParseDateTime(Trim(current_.text));
        if (!date) {
          problem_ = "#" + current_.text + "# is no date written month/day/year";
          return std::nullopt;
        }
        c.value.kind = FilterValue::Kind::Date;
        c.value.text = current_.text;
        c.value.date = *date;
        break;
      }
      case Token::Kind::Word: {
        // A bare word counts as a value only when ParseNumber accepts it, so unquoted Smith is
        // refused.
        const auto number = ParseNumber(current_.text);
        if (!number) {
          problem_ = "'" + current_.text + "' is no value: write a text in single quotes ('" + current_.text +
                     "'), a date between # signs (#12/28/2009#) or a number";
          return std::nullopt;
        }
        c.value.kind = FilterValue::Kind::Number;
        c.value.text = current_.text;
        c.value.number = *number;
        break;
      }
      case Token::Kind::End:
        problem_ = "a value must follow " + before;
        return std::nullopt;
      default:
        // A name in brackets lands here, so one field cannot be compared with another.
        problem_ = "a value must follow " + before + ", not " + Shown(current_, label_);
        return std::nullopt;
    }

    if (c.op == FilterOp::Like) {
      if (c.value.kind != FilterValue::Kind::Text) {
        problem_ = "LIKE takes a text in single quotes, not " + WrittenValue(c.value);
        return std::nullopt;
      }
      const auto pattern = ReadLikePattern(c.value.text);
      if (!pattern) {
        problem_ = "LIKE takes * or % only at the end or at both ends of its text, not as in " +
                   WrittenValue(c.value);
        return std::nullopt;
      }
      c.like = *pattern;
    }
    // Steps past the value, so that parseJoined can look for AND or OR next.
    if (!advance()) return std::nullopt;
    return node;
  }

  Lexer lexer_;
  const FieldLabel& label_;
  Token current_;
  std::string problem_;
};

}  // namespace

FilterParse ParseFilter(std::string_view criteria, const FieldLabel& label) {
  if (label) return Parser(criteria, label).parse();
  // An empty function would throw when called, so without a label the names stand for themselves.
  const FieldLabel plain = [](std::string_view field) { return std::string(field); };
  return Parser(criteria, plain).parse();
}

// Text is quoted anew, while dates and numbers come out as they were written: 5.0 stays 5.0.
std::string WrittenValue(const FilterValue& value) {
  switch (value.kind) {
    case FilterValue::Kind::Text:
      return Quoted(value.text);
    case FilterValue::Kind::Date:
      return "#" + value.text + "#";
    case FilterValue::Kind::Number:
      return value.text;
  }
  return {};
}

}  // namespace vlrs
