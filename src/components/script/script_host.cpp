/*
 * Runs one script statement at a time: tokenize() turns the text into tokens, and a Runner parses
 * them by recursive descent, computing values as it goes. runStatement() joins the two, with a
 * length limit in front, an optional token cache between, and VbError turned into a ScriptOutcome
 * at the end. ScriptHost keeps the variables and the cache across statements. Its
 * generatorStatements() prepares a rule's code by splitting it at semicolons and replacing the #
 * and $ signs with calls to the host object. checkSyntax() takes the same path with execution off,
 * without host or cache.
 */
#include "components/script/script_host.h"

#include <QSet>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "components/script/script_builtins.h"
#include "components/script/script_values.h"
#include "core/vbnum.h"

namespace orv::script {

// ------------------------------------------------------------------ lexer

enum class Tok { End, Number, String, Name, Op };

// The constructor sets only kind, text and value. tokenize() fills in the remaining fields for
// names and operators, and the parser compares those, so a name token made elsewhere without
// `lower` would match no word.
struct Token {
  Token(Tok k = Tok::End, QString t = {}, Value v = {}) : kind(k), text(std::move(t)), value(std::move(v)) {}
  Tok kind = Tok::End;
  QString text;  // a name as written, an operator, or a string's contents
  Value value;   // a number literal
  // Read once, with the tokens, for every time the statement runs: a name
  // in lower case, whether it is a reserved word or a built-in, and an
  // operator's characters as one number. The parser asked each token at
  // every level of an expression for the words and operators of that level,
  // in case-insensitive comparisons of the text.
  QString lower;
  bool reserved = false, builtin = false;
  std::uint16_t op = 0;
};

// An operator of one or two characters as one number.
constexpr std::uint16_t opCode(const char* op) {
  // The first character is the low byte and the second the high byte: "<=" is 0x3D3C. For one
  // character the high byte is the terminating zero, so the code equals the character itself. The
  // test of op[0] avoids reading past an empty string.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(op[0]) |
                                    (op[0] ? static_cast<unsigned char>(op[1]) << 8 : 0));
}

// The tokens of the statements run so far: a design's rules run the same
// statements for every design, and reading them again each time was a
// sixth of the component calculation. A statement that does not read is
// not kept (it fails again the same way).
struct TokenCache : std::unordered_map<QString, std::shared_ptr<const std::vector<Token>>, TextHasher> {
  // Beyond this many (far more than the shipped rules run) the cache starts
  // again, so that generated statements cannot grow it without end.
  static constexpr size_t kMostStatements = 20000;
};

namespace {

const TextSet& reservedWords();

// The VbError ends the statement and is caught in runStatement(), except during the trial parse in
// callArguments(), which catches it itself.
[[noreturn]] void fail(int number, const QString& description) { throw VbError(number, description); }
[[noreturn]] void syntaxError() { fail(err::SyntaxError, QStringLiteral("Syntax error")); }

bool isNameStart(QChar c) { return c.isLetter(); }
// An underscore may continue a name but not start one; at the start it ends up as an invalid
// character.
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
// ASCII digits only, as number literals are read from them; QChar::isDigit() would also accept the
// digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The count of digits written decides the kind, not the value. &HFFFF has four digits and becomes
// the Integer -1, while &H0000FFFF has eight and becomes the Long 65535.
Value hexLiteral(const QString& digits) {
  if (digits.size() > 8) fail(VbError::Overflow, QString());
  const uint32_t u = digits.toUInt(nullptr, 16);
  if (digits.size() <= 4) return Value(static_cast<int16_t>(static_cast<uint16_t>(u)));
  return Value(static_cast<int32_t>(u));
}

Value decimalLiteral(const QString& text, bool whole) {
  bool ok = false;
  const double d = text.toDouble(&ok);
  if (!ok) syntaxError();
  vb::checked(d);
  // A literal carries no sign, since a minus is a separate operator, so the upper limits are
  // enough. 32767 becomes an Integer, 32768 a Long and 2147483648 a Double; with a point or an
  // exponent the literal stays a Double, as 2.0 does.
  if (whole && d <= INT16_MAX) return Value(static_cast<int16_t>(d));
  if (whole && d <= INT32_MAX) return Value(static_cast<int32_t>(d));
  return Value(d);
}

// w in lower case.
bool isWord(const Token& t, const char* w) { return t.kind == Tok::Name && t.lower == QLatin1String(w); }

// Works from left to right and throws at the first text it cannot read. The branches are tried in
// order, so a quote, a digit or a hexadecimal prefix is recognised before the operators.
std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  const int n = static_cast<int>(s.size());
  int i = 0;
  while (i < n) {
    const QChar c = s.at(i);
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('\'')) {
      break;  // a comment runs to the end of the statement
    } else if (c == QLatin1Char('"')) {
      QString text;
      ++i;
      for (;;) {
        if (i >= n) fail(err::UnterminatedString, QStringLiteral("Unterminated string constant"));
        if (s.at(i) == QLatin1Char('"')) {
          // A doubled quote inside a literal stands for one quote and does not end it: "a""b" is
          // read as a"b.
          if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
            text += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s.at(i++);
      }
      out.push_back({Tok::String, checkedText(text), {}});
    } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(s.at(i + 1)))) {
      const int from = i;
      bool whole = true;
      while (i < n && isDigit(s.at(i))) ++i;
      if (i < n && s.at(i) == QLatin1Char('.')) {
        whole = false;
        ++i;
        while (i < n && isDigit(s.at(i))) ++i;
      }
      if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        whole = false;
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
        // Once an e or E follows the digits an exponent is required, so "1e+" is a syntax error
        // and not a number followed by a name.
        if (i >= n || !isDigit(s.at(i))) syntaxError();
        while (i < n && isDigit(s.at(i))) ++i;
      }
      out.push_back({Tok::Number, QString(), decimalLiteral(s.mid(from, i - from), whole)});
    } else if (c == QLatin1Char('&') && i + 2 < n && (s.at(i + 1) == QLatin1Char('H') || s.at(i + 1) == QLatin1Char('h')) &&
               QStringLiteral("0123456789abcdefABCDEF").contains(s.at(i + 2))) {
      // Reached only when a hexadecimal digit follows the prefix. In "a &Hour" the letter o is
      // none, so the & stays the concatenation operator and Hour a name.
      i += 2;
      const int from = i;
      while (i < n && QStringLiteral("0123456789abcdefABCDEF").contains(s.at(i))) ++i;
      out.push_back({Tok::Number, QString(), hexLiteral(s.mid(from, i - from))});
    } else if (isNameStart(c)) {
      const int from = i;
      while (i < n && isNamePart(s.at(i))) ++i;
      Token name{Tok::Name, s.mid(from, i - from), {}};
      name.lower = name.text.toLower();
      name.reserved = reservedWords().contains(name.lower);
      name.builtin = isBuiltin(name.lower);
      // A Rem token is kept although the text after it is dropped, because statement() has to see
      // it to accept the statement as a comment.
      out.push_back(std::move(name));
      // Rem starts a comment where a statement starts.
      if (isWord(out.back(), "rem") &&
          (out.size() == 1 || isWord(out[out.size() - 2], "then") || isWord(out[out.size() - 2], "else")))
        break;
    } else {
      // Tried before the single characters, otherwise "<=" would be read as "<" and "=". With a
      // blank between them they are indeed two tokens, which no expression accepts.
      static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
      const QString two = s.mid(i, 2);
      if (twoChar.contains(two)) {
        out.push_back({Tok::Op, two, {}});
        out.back().op = opCode(two.toLatin1().constData());
        i += 2;
      } else if (QStringLiteral("^*/\\+-&=<>(),.").contains(c)) {
        out.push_back({Tok::Op, QString(c), {}});
        out.back().op = static_cast<std::uint16_t>(c.toLatin1());
        ++i;
      } else {
        fail(err::InvalidCharacter, QStringLiteral("Invalid character"));
      }
    }
  }
  // The parser reads the current token without a bounds check and relies on this closing token,
  // even for an empty statement.
  out.push_back({Tok::End, QString(), {}});
  return out;
}

// Words that can never name a variable or a procedure here.
const TextSet& reservedWords() {
  // Holds many words that statement() has no branch for, such as "for" and "while". They fail as
  // an expected identifier instead of being taken for variables. The constants true, false, empty
  // and null are listed too, and primary() recognises them before it asks for a name.
  static const TextSet words = {
      QStringLiteral("and"),    QStringLiteral("call"),    QStringLiteral("case"),   QStringLiteral("class"),
      QStringLiteral("const"),  QStringLiteral("dim"),     QStringLiteral("do"),     QStringLiteral("each"),
      QStringLiteral("else"),   QStringLiteral("elseif"),  QStringLiteral("empty"),  QStringLiteral("end"),
      QStringLiteral("eqv"),    QStringLiteral("erase"),   QStringLiteral("error"),  QStringLiteral("exit"),
      QStringLiteral("explicit"), QStringLiteral("false"), QStringLiteral("for"),    QStringLiteral("function"),
      QStringLiteral("get"),    QStringLiteral("goto"),    QStringLiteral("if"),     QStringLiteral("imp"),
      QStringLiteral("in"),     QStringLiteral("is"),      QStringLiteral("let"),    QStringLiteral("loop"),
      QStringLiteral("mod"),    QStringLiteral("new"),     QStringLiteral("next"),   QStringLiteral("not"),
      QStringLiteral("nothing"), QStringLiteral("null"),   QStringLiteral("on"),     QStringLiteral("option"),
      QStringLiteral("or"),     QStringLiteral("preserve"), QStringLiteral("private"), QStringLiteral("property"),
      QStringLiteral("public"), QStringLiteral("redim"),   QStringLiteral("rem"),    QStringLiteral("resume"),
      QStringLiteral("select"), QStringLiteral("set"),     QStringLiteral("step"),   QStringLiteral("sub"),
      QStringLiteral("then"),   QStringLiteral("to"),      QStringLiteral("true"),   QStringLiteral("until"),
      QStringLiteral("wend"),   QStringLiteral("while"),   QStringLiteral("with"),   QStringLiteral("xor"),
  };
  return words;
}

// Compared with Token::lower, so these three must stay in lower case. substituteSigils() writes
// the same names in mixed case, and the two places have to change together.
const QString kHostName = QStringLiteral("calculator");
const QString kGetValueLower = QStringLiteral("scriptgetorvvalue");
const QString kSetComponentLower = QStringLiteral("scriptsetcomponent");

// --------------------------------------------------------- parse and run
//
// One pass over the tokens both checks the grammar and evaluates. A branch
// of If that is not taken is parsed with `active_` off: its syntax is still
// checked, but nothing is computed or called.

class Runner {
 public:
  // With `execute` off the statement is only checked: nothing is computed,
  // assigned or called.
  Runner(const std::vector<Token>& tokens, CalculatorHost* host, TextHash<Value>& globals,
         bool execute = true)
      : t_(tokens), active_(execute), host_(host), globals_(globals) {}

  // One statement must use up all tokens. What remains, such as an Else without an If, is an
  // error.
  void run() {
    statement();
    if (!at(Tok::End)) fail(err::ExpectedEndOfStatement, QStringLiteral("Expected end of statement"));
  }

 private:
  // Limits how deep the parser may call itself. Each path that recurses takes one of these: nested
  // statements, expressions in parentheses or argument lists, and chains of Not or of signs. The
  // destructor gives the level back on a normal return and on an exception.
  struct Nest {
    explicit Nest(Runner& r) : r_(r) {
      if (++r_.depth_ > kMaxNesting)
        fail(err::OutOfStackSpace,
             QStringLiteral("Out of stack space: nested deeper than %1 levels").arg(kMaxNesting));
    }
    ~Nest() { --r_.depth_; }
    Runner& r_;
  };

  const Token& peek() const { return t_[pos_]; }
  bool at(Tok k) const { return peek().kind == k; }
  bool atOp(const char* op) const { return at(Tok::Op) && peek().op == opCode(op); }
  bool atWord(const char* w) const { return isWord(peek(), w); }
  // The reference points into the token list, so it stays valid after the position has moved on.
  // Callers first make sure that the token is not the closing one.
  const Token& take() { return t_[pos_++]; }
  // A missing closing parenthesis has its own error number; other missing operators are a plain
  // syntax error.
  void expectOp(const char* op) {
    if (!atOp(op)) {
      if (QLatin1String(op) == QLatin1String(")")) fail(err::ExpectedRParen, QStringLiteral("Expected ')'"));
      syntaxError();
    }
    ++pos_;
  }
  // Else counts as an end because the statement may be the Then part of an If on the same line.
  bool statementEnds() const { return at(Tok::End) || atWord("else"); }

  // Refuses reserved words but lets built-in names through, since calls start with them. Dim and
  // assign() reject those on their own.
  const Token& plainName() {
    if (!at(Tok::Name) || peek().reserved) fail(err::ExpectedIdentifier, QStringLiteral("Expected identifier"));
    return take();
  }

  // ---- statements

  void statement() {
    Nest nest(*this);
    // An empty statement is valid and does nothing. splitStatements() produces one after a
    // trailing semicolon.
    if (at(Tok::End)) return;
    if (atWord("rem")) {
      // Goes straight to the closing token. tokenize() has already dropped what follows Rem, so an
      // Else inside the comment does not count.
      pos_ = t_.size() - 1;
      return;
    }
    if (atWord("dim")) {
      ++pos_;
      for (;;) {
        const Token& named = plainName();
        const QString& name = named.text;
        const QString& key = named.lower;
        // A variable that exists through a plain assignment counts as defined too, so "x = 1"
        // followed by "Dim x" fails. The variables outlive the statement, so the same Dim fails
        // when it is run a second time on one ScriptHost. A syntax check does not report any of
        // this.
        if (active_ && (globals_.contains(key) || isBuiltin(key) || key == kHostName))
          fail(err::NameRedefined, QStringLiteral("Name redefined: '%1'").arg(name));
        // Inserted at once, before the next name is read, so "Dim a, a" fails at its second name.
        if (active_) globals_.insert(key, Value());
        if (!atOp(",")) break;
        ++pos_;
      }
      return;
    }
    if (atWord("if")) {
      ++pos_;
      const Value condition = expression();
      if (!atWord("then")) fail(err::ExpectedThen, QStringLiteral("Expected 'Then'"));
      ++pos_;
      const bool outer = active_;
      // With evaluation off the condition is only a placeholder, so `outer` is tested first and
      // isTrue() is not called on it.
      const bool taken = outer && isTrue(condition);
      if (statementEnds()) syntaxError();  // a block If has no place here
      active_ = taken;
      // A nested If takes the nearest Else: in "If a Then If b Then x = 1 Else x = 2" the Else
      // belongs to the test of b.
      statement();
      if (atWord("else")) {
        ++pos_;
        if (statementEnds()) syntaxError();
        // Inside a branch that is itself skipped both parts stay off, because `outer` is false
        // there.
        active_ = outer && !taken;
        statement();
      }
      active_ = outer;
      return;
    }
    if (atWord("call")) {
      ++pos_;
      // With Call, arguments are accepted only in parentheses, and a list of several is allowed.
      // The value of a function called this way is dropped.
      const Target target = parseTarget();
      std::vector<Value> args;
      if (atOp("(")) {
        ++pos_;
        args = argumentsUntil(")");
        expectOp(")");
      }
      invoke(target, args);
      return;
    }
    // Assignment and call both start with a name, so the token after it decides. An equals sign
    // there makes it an assignment, and only further right is it a comparison: "a = b = c" stores
    // the result of comparing b with c.
    const Target target = parseTarget();
    if (atOp("=")) {
      ++pos_;
      const Value v = expression();
      // The right side is complete before the variable changes, so "x = x + 1" reads the old
      // value.
      assign(target, v);
      return;
    }
    // invoke() is told here that arguments were written, even when there are none. A variable's
    // name standing alone as a statement is therefore a type mismatch, not a reading.
    invoke(target, callArguments());
  }

  // The arguments of a call without Call: "f a, b", "f (a) + 1, b", or one
  // parenthesised argument "f(a)". Parentheses around a list of two or more
  // belong to function calls only.
  std::vector<Value> callArguments() {
    if (statementEnds()) return {};
    if (atOp("(")) {
      // A trial parse finds out whether the parentheses enclose the whole argument list. In "f (a)
      // + 1" the text goes on after the closing parenthesis, so they belong to the first argument.
      const size_t start = pos_;
      bool wholeList = false;
      size_t count = 0;
      {
        const bool wasActive = active_;
        // Evaluation must be off during the trial, otherwise functions and host calls inside the
        // parentheses would run twice.
        active_ = false;
        try {
          ++pos_;
          count = argumentsUntil(")").size();
          expectOp(")");
          wholeList = statementEnds();
        } catch (const VbError&) {
          // The trial's error is dropped, since the parse that follows from the same position
          // reports its own.
          wholeList = false;
        }
        active_ = wasActive;
      }
      pos_ = start;
      if (wholeList) {
        if (count > 1)
          fail(err::ParenthesesOnSub, QStringLiteral("Cannot use parentheses when calling a Sub"));
        ++pos_;
        // Now parsed for real. An empty pair of parentheses also comes here and gives a call
        // without arguments.
        std::vector<Value> args = argumentsUntil(")");
        expectOp(")");
        return args;
      }
    }
    std::vector<Value> args{expression()};
    while (atOp(",")) {
      ++pos_;
      args.push_back(expression());
    }
    return args;
  }

  // Leaves the closing token for the caller to check. An empty list is accepted only directly
  // before it; "f(,a)" and "f(a,)" fail because no expression starts at a comma or at the closing
  // parenthesis.
  std::vector<Value> argumentsUntil(const char* close) {
    std::vector<Value> args;
    if (atOp(close)) return args;
    args.push_back(expression());
    while (atOp(",")) {
      ++pos_;
      args.push_back(expression());
    }
    return args;
  }

  // ---- names, the host object and calls

  // A name, and the member named after its "." (none for a plain name):
  // tokens of the statement, which outlive its run.
  struct Target {
    const Token* named = nullptr;
    const Token* memberNamed = nullptr;
    const QString& name() const { return named->text; }
    bool hasMember() const { return memberNamed != nullptr; }
    const QString& member() const { return memberNamed->text; }
  };

  Target parseTarget() {
    Target target{&plainName()};
    if (atOp(".")) {
      ++pos_;
      // After the point only the kind of token is checked, so a reserved word is accepted as a
      // member name.
      if (!at(Tok::Name)) fail(err::ExpectedIdentifier, QStringLiteral("Expected identifier"));
      target.memberNamed = &take();
    }
    return target;
  }

  void assign(const Target& target, const Value& v) {
    // Returns before the names are checked, so a syntax check or a skipped branch does not report
    // an assignment to a built-in or to the host object.
    if (!active_) return;
    const QString& key = target.named->lower;
    if (target.hasMember()) notSupported(target);
    if (target.named->builtin || key == kHostName)
      fail(err::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(target.name()));
    // Creates the variable when it does not exist yet; no Dim is needed.
    globals_.insert(key, v);
  }

  [[noreturn]] void notSupported(const Target& target) {
    const QString what = target.hasMember() ? target.name() + QLatin1Char('.') + target.member() : target.name();
    fail(err::NotSupported, QStringLiteral("Object doesn't support this property or method: '%1'").arg(what));
  }

  // Without a host the name is not recognised, and a member call on it fails with "Object
  // required".
  bool isHost(const Token& named) const { return host_ && named.lower == kHostName; }

  // A call, or the reading of a name; `withArgs` says whether an argument
  // list was written.
  Value invoke(const Target& target, const std::vector<Value>& args, bool withArgs = true) {
    // Gives Empty as a placeholder. It passes up through the expression levels, which skip their
    // operators while evaluation is off.
    if (!active_) return Value();
    if (target.hasMember()) {
      if (!isHost(*target.named))
        fail(err::ObjectRequired, QStringLiteral("Object required: '%1'").arg(target.name()));
      return callHost(target, args);
    }
    // Built-ins come before variables. Dim and assign() refuse their names, so a variable cannot
    // hide one.
    if (target.named->builtin) return callBuiltin(target.name(), args);
    if (isHost(*target.named)) notSupported(target);
    // A name that was not assigned before reads as Empty and is not an error.
    if (!withArgs) return globals_.value(target.named->lower);
    // Arguments were given to a name that is neither a built-in nor the host object; scripts
    // cannot define procedures of their own.
    fail(VbError::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(target.name()));
  }

  [[noreturn]] static void wrongArguments(const QString& member) {
    fail(err::WrongArguments,
         QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(member));
  }

  // The host object has exactly two members, matched without regard to case. The first returns a
  // value; the second answers Empty, so it can stand in an expression without failing.
  Value callHost(const Target& target, const std::vector<Value>& args) {
    if (target.memberNamed->lower == kGetValueLower) {
      if (args.size() != 2) wrongArguments(target.member());
      const Value v = host_->scriptGetORVValue(args[0].toText(), args[1].toText());
      // The text the host returns is checked like a literal. The call is made for that check, and
      // the result of checkedText() is not used.
      if (v.isString()) checkedText(v.toText());
      return v;
    }
    if (target.memberNamed->lower == kSetComponentLower) {
      if (args.size() != 3) wrongArguments(target.member());
      host_->scriptSetComponent(vb::clng(args[0].toDouble()), args[1].toText(), args[2]);
      return Value();
    }
    notSupported(target);
  }

  // ---- expressions, loosest binding first

  Value expression() {
    // Each level reads its operands from the next tighter one, which gives the precedence. In "1 +
    // 2 * 3" addLevel() takes 1, then gets 6 as its right operand from the multiplication level,
    // and the sum is 7.
    Nest nest(*this);
    return xorLevel();
  }

  // Both operands are evaluated whatever the first one gives: "a And b" still calls the functions
  // in b when a is False. Evaluation stops only when the surrounding statement is inactive.
  template <typename Next, typename Op>
  Value leftAssociative(const char* word, Next next, Op op) {
    Value v = (this->*next)();
    while (atWord(word)) {
      ++pos_;
      const Value r = (this->*next)();
      if (active_) v = op(v, r);
    }
    return v;
  }

  Value xorLevel() { return leftAssociative("xor", &Runner::orLevel, logicalXor); }
  Value orLevel() { return leftAssociative("or", &Runner::andLevel, logicalOr); }
  Value andLevel() { return leftAssociative("and", &Runner::notLevel, logicalAnd); }

  // Not binds more loosely than a comparison, so "Not a = b" negates the result of a = b. The
  // recursion permits "Not Not a".
  Value notLevel() {
    if (atWord("not")) {
      Nest nest(*this);
      ++pos_;
      const Value v = notLevel();
      return active_ ? logicalNot(v) : Value();
    }
    return comparisonLevel();
  }

  // Comparisons chain from the left: "a < b < c" compares the result of a < b with c.
  Value comparisonLevel() {
    Value v = concatLevel();
    for (;;) {
      Comparison op;
      if (atOp("=")) op = Comparison::Equal;
      else if (atOp("<>")) op = Comparison::NotEqual;
      else if (atOp("<")) op = Comparison::Less;
      else if (atOp(">")) op = Comparison::Greater;
      else if (atOp("<=")) op = Comparison::LessEqual;
      else if (atOp(">=")) op = Comparison::GreaterEqual;
      else return v;
      ++pos_;
      const Value r = concatLevel();
      if (active_) v = compare(op, v, r);
    }
  }

  // Concatenation binds more loosely than addition: "R" & 1 + 2 adds first and gives "R3".
  Value concatLevel() {
    Value v = addLevel();
    while (atOp("&")) {
      ++pos_;
      const Value r = addLevel();
      if (active_) v = concat(v, r);
    }
    return v;
  }

  // Left to right: 10 - 4 - 3 is 6 - 3, which is 3. The sign is noted before the right operand is
  // read, because reading it moves the position on.
  Value addLevel() {
    Value v = modLevel();
    while (atOp("+") || atOp("-")) {
      const bool plus = take().text == QLatin1String("+");
      const Value r = modLevel();
      if (active_) v = plus ? add(v, r) : subtract(v, r);
    }
    return v;
  }

  // Mod binds more loosely than both divisions and the multiplication: 17 Mod 2 * 4 is 17 Mod 8,
  // which is 1.
  Value modLevel() { return leftAssociative("mod", &Runner::intDivLevel, modulo); }

  Value intDivLevel() {
    Value v = mulLevel();
    while (atOp("\\")) {
      ++pos_;
      const Value r = mulLevel();
      if (active_) v = intDivide(v, r);
    }
    return v;
  }

  Value mulLevel() {
    Value v = unaryLevel();
    while (atOp("*") || atOp("/")) {
      const bool times = take().text == QLatin1String("*");
      const Value r = unaryLevel();
      if (active_) v = times ? multiply(v, r) : divide(v, r);
    }
    return v;
  }

  // A sign binds more loosely than a power, so -2 ^ 2 is -(2 ^ 2), which is -4. A plus sign
  // returns its operand unchanged, whatever its kind.
  Value unaryLevel() {
    if (atOp("-") || atOp("+")) {
      Nest nest(*this);
      const bool minus = take().text == QLatin1String("-");
      const Value v = unaryLevel();
      return active_ && minus ? negate(v) : v;
    }
    return powerLevel();
  }

  // Powers are taken from the left: 2 ^ 3 ^ 2 is 8 ^ 2, which is 64.
  Value powerLevel() {
    Value v = primary();
    while (atOp("^")) {
      ++pos_;
      const Value r = exponent();
      if (active_) v = power(v, r);
    }
    return v;
  }

  // The right side of "^" may carry its own sign: 2 ^ -1.
  Value exponent() {
    // The sign covers just the next operand, not a further power: 2 ^ -1 ^ 2 is 0.5 ^ 2, which is
    // 0.25.
    if (atOp("-") || atOp("+")) {
      Nest nest(*this);
      const bool minus = take().text == QLatin1String("-");
      const Value v = exponent();
      return active_ && minus ? negate(v) : v;
    }
    return primary();
  }

  Value primary() {
    const Token& tok = peek();
    switch (tok.kind) {
      case Tok::Number: ++pos_; return tok.value;
      case Tok::String: ++pos_; return Value(tok.text);
      case Tok::Op:
        if (tok.text == QLatin1String("(")) {
          ++pos_;
          const Value v = expression();
          expectOp(")");
          return v;
        }
        syntaxError();
      case Tok::Name: {
        const QString& word = tok.lower;
        // The four constants must be handled before parseTarget(), which refuses them as reserved
        // words.
        if (word == QLatin1String("true")) { ++pos_; return Value(true); }
        if (word == QLatin1String("false")) { ++pos_; return Value(false); }
        if (word == QLatin1String("empty")) { ++pos_; return Value(); }
        if (word == QLatin1String("null")) { ++pos_; return Value::null(); }
        const Target target = parseTarget();
        if (atOp("(")) {
          ++pos_;
          std::vector<Value> args = argumentsUntil(")");
          expectOp(")");
          // A name directly followed by a parenthesis is a call, so a variable written that way
          // ends in a type mismatch.
          return invoke(target, args);
        }
        // A bare name reads a variable; a built-in or the host object named
        // without arguments is a call.
        return invoke(target, {}, target.hasMember() || tok.builtin);
      }
      case Tok::End: syntaxError();
    }
    syntaxError();
  }

  // Held by reference, and targets point into it as well, so the list must stay alive and
  // unchanged until run() returns.
  const std::vector<Token>& t_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool active_;
  CalculatorHost* host_;
  TextHash<Value>& globals_;
};

// Calls `each` for every character outside string literals.
template <typename F>
void outsideLiterals(const QString& s, F each) {
  // `each` receives every character, and its last argument tells whether the character lies in a
  // literal. The quotes themselves count as part of it.
  bool inLiteral = false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c == QLatin1Char('"')) inLiteral = !inLiteral;  // "" inside a literal toggles twice
    each(i, c, inLiteral || c == QLatin1Char('"'));
  }
}

// `tokens`, when given, keeps each statement's tokens once it has read them.
ScriptOutcome runStatement(const QString& statement, CalculatorHost* host, TextHash<Value>& globals,
                           bool execute, TokenCache* tokens = nullptr) {
  try {
    // Checked before any token is read, so the length also limits the work and memory spent on one
    // statement.
    if (statement.size() > kMaxStatementLength)
      fail(err::OutOfStringSpace,
           QStringLiteral("Out of string space: statement longer than %1 characters").arg(kMaxStatementLength));
    if (!tokens) {
      // The temporary token list lives until the end of this full expression, hence long enough
      // for run().
      Runner(tokenize(statement), host, globals, execute).run();
      return {};
    }
    // Held here: a statement the host runs on the way may start the cache again.
    std::shared_ptr<const std::vector<Token>> read;
    if (const auto known = tokens->find(statement); known != tokens->end()) {
      read = known->second;
    } else {
      read = std::make_shared<const std::vector<Token>>(tokenize(statement));
      if (tokens->size() >= TokenCache::kMostStatements) tokens->clear();
      tokens->emplace(statement, read);
    }
    // Tokens that were read stay in the cache even if parsing or running fails here; the Runner
    // does not change them, so the next run starts from the same list.
    Runner(*read, host, globals, execute).run();
    return {};
  } catch (const VbError& e) {
    return {false, e.number(), e.description()};
  }
}

}  // namespace

ScriptHost::ScriptHost(CalculatorHost* calculator) : calculator_(calculator), tokens_(std::make_unique<TokenCache>()) {}

// Defined here because destroying the unique_ptr needs the complete TokenCache type.
ScriptHost::~ScriptHost() = default;

// Variables set by one statement are visible to the next, as all of them run on the same globals_.
ScriptOutcome ScriptHost::executeStatement(const QString& statement) {
  return runStatement(statement, calculator_, globals_, true, tokens_.get());
}

// Grammar errors are found, but not what depends on values or names: a wrong argument count, an
// unknown member or a type mismatch shows up only when the statement is executed.
ScriptOutcome ScriptHost::checkSyntax(const QString& statement) {
  TextHash<Value> none;
  return runStatement(statement, nullptr, none, false);
}

Value ScriptHost::global(const QString& name) const { return globals_.value(name.toLower()); }

// A semicolon inside a literal does not split. Otherwise each one ends a piece, and empty pieces
// are kept: "a;" gives "a" and "".
QStringList ScriptHost::splitStatements(const QString& generatorCode) {
  QStringList out;
  int from = 0;
  outsideLiterals(generatorCode, [&](int i, QChar c, bool literal) {
    if (!literal && c == QLatin1Char(';')) {
      out << generatorCode.mid(from, i - from).trimmed();
      from = i + 1;
    }
  });
  out << generatorCode.mid(from).trimmed();
  return out;
}

QString ScriptHost::substituteSigils(const QString& statement, int position) {
  // The text between sigils goes over in whole runs, not a character at a
  // time: every rule's generator code passes here for every design.
  QString out;
  out.reserve(statement.size() + 40);
  QString set;
  int from = 0;
  outsideLiterals(statement, [&](int i, QChar c, bool literal) {
    if (literal || (c != QLatin1Char('#') && c != QLatin1Char('$'))) return;
    out += QStringView(statement).mid(from, i - from);
    from = i + 1;
    // The sign stands for the function name alone, and the rule writes the arguments: #("a", "b")
    // becomes Calculator.ScriptGetORVValue("a", "b").
    if (c == QLatin1Char('#')) {
      out += QLatin1String("Calculator.ScriptGetORVValue");
    } else {
      // This sign also brings the first argument and its comma, so the rule writes the other two.
      // With position 3, $ "x", 5 becomes Calculator.ScriptSetComponent 3, "x", 5. The text is
      // built at the first such sign and used again for later ones.
      if (set.isEmpty()) set = QStringLiteral("Calculator.ScriptSetComponent %1,").arg(position);
      out += set;
    }
  });
  out += QStringView(statement).mid(from);
  return out;
}

QStringList ScriptHost::generatorStatements(const QString& generatorCode, int position) {
  // Splitting blank code would give a list with one empty statement; the caller gets an empty list
  // instead.
  if (generatorCode.trimmed().isEmpty()) return {};
  QStringList out;
  for (const QString& s : splitStatements(generatorCode)) out << substituteSigils(s, position);
  return out;
}

}  // namespace orv::script
