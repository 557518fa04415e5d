// The program generator (see proggen.h).
#include "tests/codegen/fuzz/proggen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <optional>

namespace fuzz {

using Sc = ProgGen::Sc;

namespace {

struct ScRow {
  Sc sc;
  const char* name;
  int bits;
  bool issigned;
};
constexpr ScRow kScalars[] = {
    {Sc::schar, "signed char", 8, true},      {Sc::uchar, "unsigned char", 8, false}, {Sc::sint, "int", 16, true},
    {Sc::uint, "unsigned int", 16, false},    {Sc::sshort, "short", 16, true},        {Sc::ushort, "unsigned short", 16, false},
    {Sc::slong, "long", 32, true},            {Sc::ulong, "unsigned long", 32, false}, {Sc::flt, "float", 32, true},
};
static_assert(std::size(kScalars) == 9);

const ScRow& row(Sc sc) { return kScalars[static_cast<int>(sc)]; }
const char* cname(Sc sc) { return row(sc).name; }
bool isfloat(Sc sc) { return sc == Sc::flt; }
int bitsof(Sc sc) { return row(sc).bits; }
bool issigned(Sc sc) { return row(sc).issigned; }
// The type an integer operand of this type is promoted to, in bits (16-bit int).
int promotedbits(Sc sc) { return bitsof(sc) < 16 ? 16 : bitsof(sc); }

std::string paren(const std::string& text) { return "(" + text + ")"; }

// Whether an expression's text names nothing but types: a constant expression.
bool isconstanttext(const std::string& text) {
  static const char* const kTypeWords[] = {"unsigned", "signed", "char", "short", "int", "long", "float"};
  for (std::size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (std::isdigit(c)) {
      while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;  // suffixes u, L
    } else if (std::isalpha(c) || c == '_') {
      std::size_t end = at;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
      std::string word = text.substr(at, end - at);
      if (std::find(std::begin(kTypeWords), std::end(kTypeWords), word) == std::end(kTypeWords)) return false;
      at = end;
    } else {
      ++at;
    }
  }
  return true;
}

// Whether a text is an unsigned constant written with the suffix u alone ("166u"): an
// unsigned int in C, whatever type it was made for.
bool isunsignedliteral(const std::string& text) { return !text.empty() && text.back() == 'u' && isconstanttext(text); }

// Values at the edges of each integer type, and plain ones.
constexpr std::array<long long, 12> kEdges = {0, 1, -1, 2, 127, -128, 255, 32767, -32768, 65535, 100000, -70000};

// Floats on the 1/16 grid, below 4096 in magnitude: every sum of two and every product with
// one of kFactors is exact.
constexpr std::array<const char*, 10> kFloats = {"0.0f", "1.0f", "-1.5f", "2.25f", "100.0f", "-37.0625f", "0.5f", "1000.75f", "-2048.0f", "3.125f"};
// The mask of rec's depth: at most 3 self-calls in progress. Each holds 2 bytes of the
// 68HC05's stack above the page-zero data and frames, which the test functions and the chain
// may fill to a few bytes of the deepest calls' stack (the four of seeds 200001-203700 that
// went past a depth of 7 left room for 3 to 8 self-calls): a deeper recursion ends in "frame
// stack overflow", as it must.
constexpr const char* kRecursionMask = "3";
// The program's text, in characters, past which no statement is written (see statement).
constexpr std::size_t kTextBudget = 13500;
// The characters a statement begun below the budget may add.
constexpr std::size_t kStatementText = 1500;
// The copies of structures of more than 256 bytes a program makes at most, and the characters
// of the budget each byte of their objects and of their code gives up: the objects take the
// target's memory that the statements' code would (0.78 bytes of code a character), and a
// copy through a pointer is some 80 bytes of code.
constexpr int kBigCopies = 5;
constexpr std::size_t kBigCopyCode = 80;
// The characters of the budget that the objects in page zero and their function give up.
constexpr std::size_t kPageZeroText = 1500;

// Whether the program has objects in page zero and a call from #asm (pagezerocrossing): the
// first draw of that construct's own stream.
bool pagezeroprogram(unsigned seed) {
  std::mt19937 random(seed ^ 0x2E50u);
  return random() % 2 == 0;
}

constexpr std::array<const char*, 6> kFactors = {"0.5f", "2.0f", "1.5f", "-0.25f", "3.0f", "-1.0f"};

const char* const kFeatureNames[] = {
    "global extern",       "global static",        "global const",         "global page zero",    "global volatile",
    "local auto",          "local static",         "local register",       "nested block",        "if else",
    "for loop",            "while loop",           "do loop",              "break",               "continue",
    "switch fall-through", "switch default",       "call in argument",     "recursion",           "pointer to pointer",
    "array of structures", "structure copy",       "structure argument",   "structure result",    "union copy",
    "union argument",      "bit-field read",       "bit-field write",      "bit-field through pointer",
    "bit-field compound",  "compound through pointer", "compound through index", "compound direct",
    "increment",           "conversion",           "float arithmetic",     "float conversion",    "long arithmetic",
    "char arithmetic",     "unsigned arithmetic",  "division",             "shift",               "comparison",
    "logical",             "conditional",          "static local counter", "cast",                "call chain",
    "union bit-field",
    "byte array indexed",  "signed byte compare",  "chained structure copy", "structure copy in loop",
    "member of structure result", "bool member",   "const bool compare",   "null pointer compare",
    "float postfix value", "postfix through stepped pointer", "narrowed compound value",
    "old-style definition",
    "narrowed assignment value", "comparison decided around an assignment",
    "bit-field assignment value", "structure copy of a result", "structure copy from comma",
    "bool member changed in place", "bool member through effect", "negation in place through effect",
    "structure result through index", "structure result through pointer", "member of a result through a pointer",
    "byte and its bit names at one address", "word and its bytes at one address", "two bytes at one address",
    "call through a table", "call through a stepped index", "call through a pointer variable",
    "function pointer compared", "call through a table in memory", "call result as a call's argument",
    "function pointer passed", "call through a member", "action through a table", "product divided by a constant",
    "structure copy over 256 bytes", "large structure copy through index", "large structure copy through pointer",
    "large member structure copy", "chained large structure copy", "member of a large structure copy",
    "unused logical over a bit-field comparison", "unused logical over a bool comparison",
    "bool variable beside a byte", "structure argument from a comma after a call",
    "structure argument through an index from a call", "structure conditional",
    "object at an absolute address among the frames", "function called from #asm",
    "self-call returning a structure", "self-call's member in an expression", "self-calls in one expression",
    "self-call as a self-call's argument", "self-call returned directly", "self-call result passed on",
    "self-call in a conditional", "address handed down a self-call", "self-call with a pointer in an expression",
    "interrupt calling routines", "interrupt calling a function", "interrupt calling nothing",
    "volatile bit-field",
    "#asm block ending in rts", "#asm block ending in rti", "#asm block ending in jmp", "#asm block ending in bra",
    "#asm block ending in a load", "#asm block ending in data", "#asm block before an interrupt function",
    "#asm helper called from main", "#asm block with a loop", "#asm block with a bit branch",
    "#if over a constant expression", "#elif over a constant expression",
};

}  // namespace

const std::vector<std::string>& ProgGen::featurenames() {
  static const std::vector<std::string> names(std::begin(kFeatureNames), std::end(kFeatureNames));
  return names;
}

namespace {

// Marks a piece of text that differs between the dialects: alt(a, b) is written a for cc05
// and the host, b for SDCC; model(a, h) is written a for cc05 and SDCC, h for the host
// (pieces of either kind may nest).
constexpr char kAltStart = '\x01', kAltElse = '\x02', kAltEnd = '\x03';
constexpr char kModelStart = '\x04', kModelElse = '\x05', kModelEnd = '\x06';
std::string alt(const std::string& hc05, const std::string& sdcc) { return kAltStart + hc05 + kAltElse + sdcc + kAltEnd; }
std::string model(const std::string& target, const std::string& host) { return kModelStart + target + kModelElse + host + kModelEnd; }

// The text of one dialect: of each alternative the part written for it.
std::string resolve(const std::string& text, Dialect dialect) {
  std::string result;
  std::vector<bool> taking;  // for each open alternative, whether its current part is taken
  auto taken = [&] { return std::all_of(taking.begin(), taking.end(), [](bool b) { return b; }); };
  for (char c : text) {
    if (c == kAltStart) taking.push_back(dialect != Dialect::sdcc);
    else if (c == kAltElse) taking.back() = dialect == Dialect::sdcc;
    else if (c == kModelStart) taking.push_back(dialect != Dialect::host);
    else if (c == kModelElse) taking.back() = dialect == Dialect::host;
    else if (c == kAltEnd || c == kModelEnd) taking.pop_back();
    else if (taken()) result += c;
  }
  return result;
}

// The host's form of a text: each C type name of an integer wider than a char named by its
// width on the target (int16_t, uint16_t, int32_t, uint32_t); string and character literals
// are left as they are.
std::string hosttypes(const std::string& text) {
  static const char* const kWords[] = {"signed", "unsigned", "char", "short", "int", "long"};
  auto isword = [](const std::string& w) { return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords); };
  auto isname = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    char c = text[at];
    if (c == '"' || c == '\'') {
      std::size_t end = at + 1;
      while (end < text.size() && text[end] != c) end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      result += text.substr(at, end - at);
      at = end;
      continue;
    }
    if (!isname(c)) {
      result += c;
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isname(text[end])) ++end;
    std::string word = text.substr(at, end - at);
    if (!isword(word) || (at > 0 && isname(text[at - 1]))) {
      result += word;
      at = end;
      continue;
    }
    // A run of type words separated by blanks: "unsigned long", "signed char", "int".
    std::vector<std::string> run{word};
    std::size_t runend = end;
    for (;;) {
      std::size_t next = runend;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      std::size_t wordend = next;
      while (wordend < text.size() && isname(text[wordend])) ++wordend;
      if (wordend == next || !isword(text.substr(next, wordend - next))) break;
      run.push_back(text.substr(next, wordend - next));
      runend = wordend;
    }
    auto has = [&](const char* w) { return std::find(run.begin(), run.end(), w) != run.end(); };
    if (has("char")) result += text.substr(at, runend - at);
    else if (has("long")) result += has("unsigned") ? "uint32_t" : "int32_t";
    else result += has("unsigned") ? "uint16_t" : "int16_t";
    at = runend;
  }
  return result;
}

// The type an integer operand has in C with a 16-bit int once promoted, written as `text` of
// the generator's type `t`: char and short become int, unsigned short unsigned int; an
// unsigned char constant, written "166u", is an unsigned int.
Sc promoted(Sc t, const std::string& text) {
  switch (t) {
    case Sc::schar: case Sc::sint: case Sc::sshort: return Sc::sint;
    case Sc::uchar: return isunsignedliteral(text) ? Sc::uint : Sc::sint;
    case Sc::uint: case Sc::ushort: return Sc::uint;
    default: return t;
  }
}

// The type two promoted operands are converted to (16-bit int): a long holds every unsigned
// int, so unsigned int and long make a long.
Sc common(Sc a, Sc b) {
  if (a == Sc::ulong || b == Sc::ulong) return Sc::ulong;
  if (a == Sc::slong || b == Sc::slong) return Sc::slong;
  if (a == Sc::uint || b == Sc::uint) return Sc::uint;
  return Sc::sint;
}

// In the host's form: text converted to type t.
std::string to(Sc t, const std::string& text) { return "(" + std::string(cname(t)) + ")" + paren(text); }

// a op b of an arithmetic or bitwise operator computed in type t: in the host's form both
// operands converted to t and the result cut to it.
std::string binary(Sc t, const std::string& a, const std::string& op, const std::string& b) {
  return model(paren(a + " " + op + " " + b), to(t, to(t, a) + " " + op + " " + to(t, b)));
}

}  // namespace

void ProgGen::out(const std::string& text) {
  hc05_ += resolve(text, Dialect::hc05);
  sdcc_ += resolve(text, Dialect::sdcc);
  host_ += hosttypes(resolve(text, Dialect::host));
}

void ProgGen::out(const std::string& hc05, const std::string& sdcc) {
  hc05_ += resolve(hc05, Dialect::hc05);
  sdcc_ += resolve(sdcc, Dialect::sdcc);
  host_ += hosttypes(resolve(hc05, Dialect::host));
}

void ProgGen::outexact(const std::string& target, const std::string& host) {
  hc05_ += resolve(target, Dialect::hc05);
  sdcc_ += resolve(target, Dialect::sdcc);
  host_ += host;
}

ProgGen::ProgGen(unsigned seed)
    : random_(seed), boolrandom_(seed ^ 0xB001u), sharedrandom_(seed ^ 0x5A0Du), bigrandom_(seed ^ 0xB16Cu),
      tablerandom_(seed ^ 0x7AB1Eu), logicrandom_(seed ^ 0x10C1u), selfrandom_(seed ^ 0x5E1Fu), irqrandom_(seed ^ 0x1A7Eu),
      volrandom_(seed ^ 0x7017u), ifrandom_(seed ^ 0x1F1Fu) {
  out("/* program " + std::to_string(seed) + " of the program generator */\n");
  outexact("#ifdef __SDCC\n#define TINY\n#define REENT __reentrant\n#else\n#define TINY @tiny\n#define REENT\n#endif\n",
           "#include <inttypes.h>\n#include <stdio.h>\n#define TINY\n#define REENT\n");
  out("unsigned long ck;\n");
  out("void mix(unsigned long v) { ck = ((ck << 3) | (ck >> 29)) ^ v; ck += 0x9E37u; }\n");
  // The reference cuts a value to a byte by reading a bit-field wider than a byte from the
  // wrong byte, through any arithmetic (an unsigned f:11 holding 0x30A: (unsigned char)(f + 1)
  // gives 4, a 6-bit field given f gets 3): in its form such a read goes through a call.
  out("", "int widei(int v) { return v; }\nunsigned wideu(unsigned v) { return v; }\n");
  // The reference cuts a sum, difference or product wider than a byte to a signed char in the
  // operands' byte, and an unsigned operand then leaves the char unsigned when it is widened
  // ((unsigned int)-(signed char)(65534u - (long)c) of c -1 gives 0xFF01; acc += (signed
  // char)(u * 3) of u 100 adds 300): in its form that cut goes through a call.
  out("", "signed char cutc(long v) { return (signed char)v; }\nunsigned long wideul(unsigned long v) { return v; }\n");
  // Keeps a float on the grid: scaled below 4096 by powers of two, cut to sixteenths.
  out("float fb(float v) {\n  while (v > 4000.0f || v < -4000.0f) v = v * 0.0625f;\n"
      "  return (float)(long)(v * 16.0f) * 0.0625f;\n}\n");
  records();
  globals();
  // What the later constructs declare is left out of the statements' budget, so that the
  // programs' other statements stay as they were.
  std::size_t before = hc05_.size();
  sharedglobals();
  bigglobals();
  // The effect of the logical expressions whose value is unused: the value given, mixed in.
  out("unsigned ue(unsigned k) { mix(k); return k; }\n");
  unbudgeted_ = hc05_.size() - before;
  helpers();
  // Before the test functions, so that the statements' budget counts their text: the code of
  // the functions that call themselves takes memory the statements' code would.
  selfcalls();
  volatilefields();
  // The objects in page zero and their function are written after the test functions (they
  // call the chain): their code is taken from the statements' budget beforehand.
  if (pagezeroprogram(seed)) bigcost_ += kPageZeroText;
  int tests = 3 + static_cast<int>(pick(3));
  for (int n = 1; n <= tests; ++n) testfunction(n);
  pointertables();
  std::string chaincall = chain(seed);
  std::string pagezerocall = pagezerocrossing(seed);
  ifconstants();
  // main calls each test function, the first twice (its static locals keep their values).
  outexact("int main(void) {\n", "int main(void) {\n");
  out(alt("", "  ubset();\n") + "  mix(ub.f);\n");
  for (int n = 1; n <= tests; ++n) out("  t" + std::to_string(n) + "();\n");
  out("  t1();\n");
  out("  tq();\n");
  out("  tr();\n");
  out("  tv();\n");
  out("  tp();\n");
  out("  mix(" + chaincall + ");\n");
  out(pagezerocall);
  out("", "  {\n    static const char hex[] = \"0123456789abcdef\";\n    int i;\n"
          "    SIF = 'p'; SIF = 'C'; SIF = 'p'; SIF = 'K'; SIF = 'p'; SIF = '=';\n"
          "    for (i = 28; i >= 0; i -= 4) { SIF = 'p'; SIF = hex[(unsigned char)(ck >> i) & 15]; }\n"
          "    SIF = 'p'; SIF = '\\n'; SIF = 's';\n    for (;;) ;\n  }\n");
  outexact("  return 0;\n}\n", "  printf(\"%08\" PRIx32 \"\\n\", ck);\n  return 0;\n}\n");
  sdcc_ = "#define SIF (*(volatile unsigned char *)0x0200)\n" + sdcc_;
  interrupts(seed);
  std::mt19937 asmrandom(seed ^ 0xA5B1u), irqasmrandom(seed ^ 0xA5B2u);
  hc05_ = asmblocks(hc05_, asmrandom, false);
  irqhc05_ = asmblocks(irqhc05_, irqasmrandom, true);
}

// ---- declarations ----------------------------------------------------------------------

// A chain of calls with large frames, each function's array above its caller's on one call
// path from main, so that the frames reach high in page zero, towards the stack that the
// chain's return addresses take. It is written from a random stream of its own: the rest of
// the program is the seed's program without it. Only unsigned +, *, ^ and shifts, whose low
// 16 bits the model computes alike. Gives the call that main makes.
std::string ProgGen::chain(unsigned seed) {
  std::mt19937 random(seed * 2654435761u + 17u);
  auto draw = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  int depth = 2 + static_cast<int>(draw(3));
  for (int k = depth; k >= 1; --k) {
    bool wide = draw(2) == 0;
    std::string n = std::to_string(wide ? 2 + draw(5) : 3 + draw(10));
    std::string type = wide ? "unsigned" : "unsigned char";
    out("unsigned chain" + std::to_string(k) + "(unsigned a) {\n  " + type + " buf[" + n + "];\n  unsigned s = a;\n  int i;\n");
    out("  for (i = 0; i < " + n + "; i++) buf[i] = (" + type + ")(a * " + std::to_string(1 + 2 * draw(40)) + "u + (unsigned)i * " +
        std::to_string(1 + draw(200)) + "u);\n");
    if (k < depth) out("  s += chain" + std::to_string(k + 1) + "(a ^ buf[" + std::to_string(draw(2)) + "]);\n");
    out("  for (i = 0; i < " + n + "; i++) s = (unsigned)(s << 1 | s >> 15) ^ buf[i];\n  return s;\n}\n");
  }
  note("call chain");
  return "chain1(" + std::to_string(draw(65536)) + "u)";
}

void ProgGen::records() {
  // SA: plain members of mixed types.
  Record sa{"SA", {}};
  int n = 3 + static_cast<int>(pick(2));
  for (int i = 0; i < n; ++i) {
    Sc t = static_cast<Sc>(pick(9));
    sa.members.push_back({"m" + std::to_string(i), t, 0});
  }
  // SB: bit-fields of every width in int units and char units, an unnamed one, a plain byte.
  Record sb{"SB", {}};
  int f = 4 + static_cast<int>(pick(3));
  for (int i = 0; i < f; ++i) {
    bool bytes = chance(30);
    int width = bytes ? 1 + static_cast<int>(pick(8)) : 1 + static_cast<int>(pick(16));
    sb.members.push_back({"f" + std::to_string(i), bytes ? Sc::uchar : Sc::uint, width});
  }
  sb.members.push_back({"c", Sc::uchar, 0});
  records_ = {sa, sb};
  for (const Record& r : records_) {
    out("struct " + r.tag + " {");
    bool unnamed = false;
    // The bit offset of the next field as the reference lays fields out: a field that does not
    // fit the rest of its byte starts the next byte.
    int offset = 0;
    auto place = [&offset](int width) {
      if (offset % 8 && offset % 8 + width > 8) offset += 8 - offset % 8;
      offset += width;
    };
    for (std::size_t i = 0; i < r.members.size(); ++i) {
      const auto& m = r.members[i];
      if (m.width) {
        // Plain int fields are unsigned too, on both compilers.
        // The host makes them signed: its form names them unsigned.
        std::string type = m.type == Sc::uchar ? "unsigned char" : chance(30) ? model("int", "unsigned") : "unsigned";
        out(" " + type + " " + m.name + ":" + std::to_string(m.width) + ";");
        place(m.width);
        if (!unnamed && m.width < 8 && chance(30)) {
          // The reference's initializers put the fields after an unnamed field that moved to
          // the next byte in the wrong bits (unsigned a:6; unsigned :3; unsigned b:7; = {5, 71}
          // gives b 0), and so the member after an unnamed field that starts a byte (unsigned
          // a:8; unsigned :3; unsigned b:15; = {1, 322} gives b 1): an unnamed field is written
          // only inside a byte begun, where it fits the rest of it. cc05's forms of both are in
          // the e2e faults table.
          int width = 1 + static_cast<int>(pick(3));
          if (offset % 8 != 0 && offset % 8 + width <= 8) {
            out(" unsigned :" + std::to_string(width) + ";");
            place(width);
            unnamed = true;
          }
        }
      } else {
        offset = 0;  // a plain member starts a byte of its own; only the bit within a byte counts
        out(" " + std::string(cname(m.type)) + " " + m.name + ";");
      }
    }
    out(" };\n");
  }
  out("union UN { unsigned long l; struct SA s; int i; };\n");
  // _Bool members: one at bit 0, one after it, and a byte.
  out("struct BB { _Bool a; _Bool b; unsigned char c; };\n");
}

void ProgGen::globals() {
  auto initial = [&](Sc t) { return constant(t); };
  std::vector<std::string> later;
  // Scalars of every type and storage kind.
  for (int i = 0; i < 9; ++i) {
    Sc t = static_cast<Sc>(i);
    std::string name = "g" + std::to_string(i);
    unsigned kind = pick(5);
    std::string prefix, feature = "global extern";
    if (kind == 1) prefix = "static ", feature = "global static";
    if (kind == 2 && bitsof(t) <= 16 && !isfloat(t)) prefix = "TINY ", feature = "global page zero";
    if (kind == 3) prefix = "volatile ", feature = "global volatile";
    if (kind == 4 && !isfloat(t)) {
      // Declared here, defined at the end of the globals.
      out("extern " + std::string(cname(t)) + " " + name + ";\n");
      places_.push_back({name, t, 0, true, 0, feature});
      later.push_back(std::string(cname(t)) + " " + name + " = " + initial(t) + ";\n");
      continue;
    }
    out(prefix + cname(t) + " " + name + " = " + initial(t) + ";\n");
    places_.push_back({name, t, 0, true, 0, feature});
  }
  // A constant table.
  Sc ct = chance(50) ? Sc::sint : Sc::uchar;
  out("const " + std::string(cname(ct)) + " tab[4] = {" + constant(ct) + ", " + constant(ct) + ", " + constant(ct) + ", " +
      constant(ct) + "};\n");
  places_.push_back({"tab[@]", ct, 0, false, 3, "global const"});
  // Arrays, pointers into them and a pointer to a pointer.
  out("int ia[4] = {3, -7, 1000, 2};\nunsigned char ca[8];\nlong la[4] = {-1L, 70000L, 5L, -100000L};\n");
  places_.push_back({"ia[@]", Sc::sint, 0, true, 3, "compound through index"});
  places_.push_back({"ca[@]", Sc::uchar, 0, true, 7, "compound through index"});
  // A table of signed bytes outside page zero (ca is one of unsigned bytes), for elements
  // indexed by variables and compared signed.
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += (i ? ", " : "") + constant(Sc::schar);
  out("signed char sca[8] = {" + bytes + "};\n");
  places_.push_back({"sca[@]", Sc::schar, 0, true, 7, "compound through index"});
  // _Bool members and variables, a const _Bool, and the place SDCC's make() writes a result
  // whose member is read.
  out("struct BB bb = {" + std::to_string(pick(2)) + ", " + std::to_string(pick(2)) + ", " + std::to_string(pick(256)) + "};\n");
  out("const _Bool cb = " + std::to_string(pick(2)) + ";\n_Bool gb = " + std::to_string(pick(2)) + ";\n");
  // _Bool members reached through an effect: an index stepped in place, a call.
  out("struct BB bba[2];\nunsigned char bbi;\nstruct BB *bbat(void) { mix(29); return &bba[bbi & 1]; }\n");
  places_.push_back({"la[@]", Sc::slong, 0, true, 3, "compound through index"});
  out("int *ip = &ia[1];\nint *ip2 = &ia[2];\nint **ipp = &ip;\nlong *lp = la;\n");
  places_.push_back({"*ip", Sc::sint, 0, true, 0, "compound through pointer"});
  places_.push_back({"**ipp", Sc::sint, 0, true, 0, "pointer to pointer"});
  places_.push_back({"lp[@]", Sc::slong, 0, true, 3, "compound through pointer"});
  // Structures: an array of them, bit-fields, a union.
  const Record& sa = records_[0];
  const Record& sb = records_[1];
  auto init = [&](const Record& r) {
    std::string text = "{";
    for (std::size_t i = 0; i < r.members.size(); ++i) {
      const auto& m = r.members[i];
      std::string v = m.width ? std::to_string(pick(1u << std::min(m.width, 15))) : constant(m.type);
      text += (i ? ", " : "") + v;
    }
    return text + "}";
  };
  out("struct SA sa[4] = {" + init(sa) + ", " + init(sa) + "};\nstruct SA *sp = &sa[1];\n");
  out("", "struct SA mt;\n");
  out("struct SB bf = " + init(sb) + ";\nstruct SB bfa[2];\nstruct SB *bp = &bfa[1];\n");
  out("union UN un;\n");
  for (const auto& m : sa.members) {
    places_.push_back({"sa[@]." + m.name, m.type, 0, true, 3, "array of structures"});
    places_.push_back({"sp->" + m.name, m.type, 0, true, 0, "compound through pointer"});
  }
  for (const auto& m : sb.members) {
    places_.push_back({"bf." + m.name, m.type, m.width, true, 0, m.width ? "bit-field read" : "compound direct"});
    places_.push_back({"bfa[@]." + m.name, m.type, m.width, true, 1, m.width ? "bit-field read" : "compound through index"});
    places_.push_back({"bp->" + m.name, m.type, m.width, true, 0, m.width ? "bit-field through pointer" : "compound through pointer"});
  }
  // A union whose first member is a bit-field, given a constant wider than the field's unit
  // (cp05 wrote the constant whole into the intermediate file: csmith seed 31). The reference
  // lays such an initializer in the wrong bits (f:9 = {0x87} reads 0x100): its form assigns
  // the constant at the start of main.
  note("union bit-field");
  int ubwidth = 1 + static_cast<int>(pick(15));
  std::string ubvalue = std::to_string(0x10000u + pick(0x7FFF0000u)) + "ul";
  out("union UB { unsigned f:" + std::to_string(ubwidth) + "; unsigned long l; } ub" + alt(" = {" + ubvalue + "}", "") +
      ";\n" + alt("", "void ubset(void) { ub.f = " + ubvalue + "; }\n"));
  places_.push_back({"ub.f", Sc::uint, ubwidth, true, 0, "bit-field read"});
  // The globals declared extern above.
  for (const std::string& definition : later) out(definition);
}

void ProgGen::helpers() {
  std::vector<Place> outer = places_;
  // The helpers read no lp[]: a call may come while lp points into la, where lp[i] lies past
  // its end (seed 70337 read la[4]).
  std::vector<Place> visible;
  for (const Place& p : outer)
    if (p.text != "lp[@]") visible.push_back(p);
  // Functions of two scalar parameters, which only read.
  int n = 3 + static_cast<int>(pick(3));
  for (int i = 0; i < n; ++i) {
    Func f{"h" + std::to_string(i), static_cast<Sc>(pick(9)), {static_cast<Sc>(pick(9)), static_cast<Sc>(pick(9))}, Func::plain, {}};
    out(std::string(cname(f.result)) + " " + f.name + "(" + cname(f.params[0]) + " a, " + cname(f.params[1]) + " b) {\n");
    places_ = visible;
    places_.push_back({"a", f.params[0], 0, true, 0, "local auto"});
    places_.push_back({"b", f.params[1], 0, true, 0, "local auto"});
    helperbody(f.result);
    funcs_.push_back(f);
  }
  // Old-style definitions, which read their parameters alone.
  for (int i = 0, k = 1 + static_cast<int>(pick(2)); i < k; ++i) {
    places_.clear();
    oldstyle(i);
  }
  places_ = outer;
  // A function that calls itself.
  out("long rec(int n, long acc) REENT {\n  if (n <= 0) return acc;\n  return rec(n - 1, acc * 3 + n);\n}\n");
  funcs_.push_back({"rec", Sc::slong, {Sc::sint, Sc::slong}, Func::recursive, {}});
  // A structure passed by value (SDCC: a pointer to the argument, copied at entry).
  const Record& sa = records_[0];
  out("long sum(struct SA s, int k) {\n", "long sum(struct SA *s_, int k) {\n  struct SA s;\n  s = *s_;\n");
  std::string sumtext = "k";
  for (const auto& m : sa.members)
    sumtext += isfloat(m.type) ? " + (long)(s." + m.name + " * 16.0f)" : " + (long)s." + m.name;
  out("  s.m0 += 1;\n  return " + sumtext + ";\n}\n");
  funcs_.push_back({"sum", Sc::slong, {Sc::sint, Sc::sint}, Func::record, {}});
  // A structure returned by value (SDCC: written through a pointer to the result's place).
  out("struct SA make(int a, long b) {\n  struct SA r;\n", "void make(struct SA *r_, int a, long b) {\n  struct SA r;\n");
  for (const auto& m : sa.members) {
    // a * k in unsigned int, which wraps where an int product would overflow (undefined): cut
    // to 16 bits in the host's form.
    std::string product = isfloat(m.type) ? "" : binary(Sc::uint, "(unsigned)a", "*", std::to_string(pick(9)));
    std::string v = isfloat(m.type) ? "fb((float)(a & 255) * 1.5f)" : "(" + std::string(cname(m.type)) + ")(b + " + product + ")";
    out("  r." + m.name + " = " + v + ";\n");
  }
  out("  return r;\n}\n", "  *r_ = r;\n}\n");
  // A union passed by value.
  out("unsigned long ul(union UN u) {\n  return u.l ^ 0x5A5AL;\n}\n", "unsigned long ul(union UN *u_) {\n  union UN u;\n  u = *u_;\n  return u.l ^ 0x5A5AL;\n}\n");
  // A function with a static local, and one changing a pointer through a pointer.
  out("int counter(void) {\n  static int c = 7;\n  c += 5;\n  return c;\n}\n");
  out("void bump(int **pp, int d) {\n  **pp += d;\n  *pp = *pp == &ia[1] ? &ia[3] : &ia[1];\n}\n");
}

void ProgGen::testfunction(int n) {
  std::vector<Place> outer = places_;
  out("void t" + std::to_string(n) + "(void) {\n");
  // Locals of every storage kind.
  int locals = 2 + static_cast<int>(pick(3));
  for (int i = 0; i < locals; ++i) {
    Sc t = static_cast<Sc>(pick(9));
    std::string name = "l" + std::to_string(i);
    unsigned kind = pick(6);
    if (kind == 0) {
      out("  static " + std::string(cname(t)) + " " + name + " = " + constant(t) + ";\n");
      places_.push_back({name, t, 0, true, 0, "local static"});
    } else if (kind == 1 && bitsof(t) == 8) {
      out("  register " + std::string(cname(t)) + " " + name + " = " + constant(t) + ";\n");
      places_.push_back({name, t, 0, true, 0, "local register"});
    } else {
      out("  " + std::string(cname(t)) + " " + name + " = " + expr(t, 1) + ";\n");
      places_.push_back({name, t, 0, true, 0, "local auto"});
    }
  }
  localrecord_ = chance(60);
  bool localfields = chance(40);
  if (localrecord_) out("  struct SA ls;\n");
  if (localfields) out("  struct SB lb;\n  struct SB *lbp = &lb;\n");
  out("  int i, j;\n");
  // Indexes of the byte tables: a byte and an int, each set before it is used.
  out("  unsigned char ix = 0;\n  int iy = 0;\n");
  if (localrecord_) {
    out("  ls = sa[" + std::to_string(pick(4)) + "];\n");
    note("structure copy");
    for (const auto& m : records_[0].members) places_.push_back({"ls." + m.name, m.type, 0, true, 0, "local auto"});
  }
  if (localfields) {
    out("  lb = bf;\n");
    note("structure copy");
    for (const auto& m : records_[1].members) {
      places_.push_back({"lb." + m.name, m.type, m.width, true, 0, m.width ? "bit-field read" : "local auto"});
      places_.push_back({"lbp->" + m.name, m.type, m.width, true, 0, m.width ? "bit-field through pointer" : "compound through pointer"});
    }
  }
  statements(6 + static_cast<int>(pick(6)), 0);
  out("}\n");
  places_ = outer;
  localrecord_ = false;
}

// ---- expressions -------------------------------------------------------------------------

const ProgGen::Place* ProgGen::anyplace(bool scalar, bool assignable) {
  std::vector<const Place*> fit;
  for (const Place& p : places_)
    if ((!assignable || p.assignable) && (!scalar || p.width == 0)) fit.push_back(&p);
  if (fit.empty()) return nullptr;
  return fit[pick(static_cast<unsigned>(fit.size()))];
}

std::string ProgGen::constant(Sc type) {
  if (isfloat(type)) return kFloats[pick(kFloats.size())];
  long long v = chance(50) ? kEdges[pick(kEdges.size())] : static_cast<long long>(pick(200)) - 100;
  // Wrapped into the type, written as its value.
  int bits = bitsof(type);
  unsigned long long mask = bits == 64 ? ~0ull : (1ull << bits) - 1;
  unsigned long long u = static_cast<unsigned long long>(v) & mask;
  long long w = issigned(type) && (u >> (bits - 1)) ? static_cast<long long>(u) - (1ll << bits) : static_cast<long long>(u);
  std::string text;
  if (bits == 32 && w == -2147483648ll) text = "(-2147483647L - 1)";
  else if (bits == 16 && issigned(type) && w == -32768) text = "(-32767 - 1)";
  else text = std::to_string(w);
  if (bits == 32) text += issigned(type) ? "L" : "UL";
  else if (!issigned(type)) text += "u";
  if (bits == 32 && w < 0) text = "(" + text + ")";
  return text;
}

// `text` of type `from` as a value of type `to`: floats reach the integers through long, as
// their values (below 4096) allow; integers reach floats from their low bits.
std::string ProgGen::convert(const std::string& text, Sc from, Sc to) {
  if (from == to) return text;
  note("conversion");
  if (isfloat(from)) {
    note("float conversion");
    return "(" + std::string(cname(to)) + ")(long)" + paren(text);
  }
  if (isfloat(to)) {
    note("float conversion");
    if (bitsof(from) == 8) return "(float)" + paren(text);
    return "(float)(" + paren(text) + " & 1023)";
  }
  return castfrom(from, to, paren(text));
}

// The reference widens a signed char converted to unsigned int or unsigned short with the
// char's sign when it meets a long ((unsigned int)c / 1L of c -5 gives -5, not 65531): its
// form takes that conversion through a call, the same value in C. cc05's form is in the e2e
// faults table.
std::string ProgGen::castfrom(Sc from, Sc to, const std::string& text) const {
  std::string text2 = cast(to, text);
  if (from == Sc::schar && (to == Sc::uint || to == Sc::ushort)) return alt(text2, "wideu(" + text2 + ")");
  if (to == Sc::schar && bitsof(from) > 8) return alt(text2, "cutc(" + (mentionswidefield(text) ? paren(text + " % 256") : text) + ")");
  return text2;
}

std::string ProgGen::cast(Sc to, const std::string& text) const {
  std::string type = "(" + std::string(cname(to)) + ")";
  // The reference cuts an expression over a bit-field wider than a byte to a char from the
  // field's wrong byte ((signed char)((unsigned long)f - 1) of an unsigned f:14 holding 0x6A9
  // gives 5): its form takes the low byte by % 256 first, the same value in C.
  if (bitsof(to) == 8 && mentionswidefield(text)) return alt(type + text, type + paren(text + " % 256"));
  return type + text;
}

// A field named in an index (sa[(bp->f0) & 3].m0) does not count: its value only selects.
bool ProgGen::mentionswidefield(const std::string& text, int above) const {
  std::string outside;  // the text without its bracketed indexes
  int depth = 0;
  for (char c : text) {
    if (c == '[') ++depth;
    if (depth == 0) outside += c;
    if (c == ']') --depth;
  }
  for (const Place& p : places_) {
    if (p.width <= above) continue;
    std::size_t dot = p.text.find_last_of(".>");
    std::string member = p.text.substr(dot + 1);
    for (std::size_t at = outside.find(member); at != std::string::npos; at = outside.find(member, at + 1)) {
      std::size_t end = at + member.size();
      bool named = at > 0 && (outside[at - 1] == '.' || outside[at - 1] == '>');
      if (named && (end == outside.size() || !std::isalnum(static_cast<unsigned char>(outside[end])))) return true;
    }
  }
  return false;
}

std::string ProgGen::leaf(Sc type) {
  unsigned k = pick(10);
  if (k < 3) return constant(type);
  const Place* p = anyplace(false, false);
  if (!p) return constant(type);
  note(p->feature);
  if (p->width) note("bit-field read");
  std::string text = p->text;
  std::size_t at = text.find('@');
  if (at != std::string::npos) {
    std::string index = "(" + expr(Sc::sint, 0) + ") & " + std::to_string(p->mask);
    text = text.substr(0, at) + index + text.substr(at + 1);
  }
  // The reference reads a bit-field wider than a byte converted to a char from the wrong byte
  // ((signed char)f of an unsigned f:14 holding 0x1280 gives 0x12): such a read is a constant.
  // cc05's form of it is in the e2e faults table.
  if (p->width > 8 && bitsof(type) == 8) return constant(type);
  // A bit-field's type is its promoted one.
  Sc from = p->width ? (p->width == 16 && p->type == Sc::uint ? Sc::uint : Sc::sint) : p->type;
  // The reference also loses a cast of a bit-field wider than a byte to unsigned int: the sum
  // of it and an int is signed ((long)((unsigned)f - 31072) of an f:11 holding 3 gives
  // -31069): that read goes through the call too.
  bool tounsigned = p->width > 8 && from != type && (type == Sc::uint || type == Sc::ushort);
  if (tounsigned) text = alt(text, "wideu(" + text + ")");
  else if (p->width > 8 && narrow_) text = alt(text, (from == Sc::uint ? "wideu(" : "widei(") + text + ")");
  // The reference converts a bit-field promoted to int to an unsigned 16-bit type and keeps it
  // signed in the arithmetic around it ((long)(-4464 + (unsigned short)f) of a 10-bit f
  // holding 0 gives -4464, not 61072): its form reads the field into an int first, the same
  // value in C.
  else if (p->width && from == Sc::sint && (type == Sc::uint || type == Sc::ushort)) text = alt(text, "(int)" + paren(text));
  return convert(text, from, type);
}

// A helper's body over the places in hand: a local t, changed on a condition, and the result.
void ProgGen::helperbody(Sc result) {
  Sc lt = static_cast<Sc>(pick(9));
  out("  " + std::string(cname(lt)) + " t = " + expr(lt, 2) + ";\n");
  places_.push_back({"t", lt, 0, true, 0, "local auto"});
  std::string cond = expr(Sc::sint, 1);
  std::string again = expr(lt, 2);
  out("  if (" + cond + ") t = " + (isfloat(lt) ? "fb(" + again + ")" : again) + ";\n");
  std::string value = expr(result, 2);
  out("  return " + (isfloat(result) ? "fb(" + value + ")" : value) + ";\n}\n");
}

// A helper defined in the old style, k<n>(a, b, c): no prototype is in scope at its calls, so
// each argument comes as C's default promotions make it (a char, a _Bool or a short as an int)
// and the function takes it back to the parameter's type. Each argument is given in the
// parameter's own type (a _Bool's as 0 or 1), so that the promoted value is one the parameter
// holds. SDCC's form is the same function with a prototype.
void ProgGen::oldstyle(int n) {
  struct Param {
    const char* name;  // the C type
    Sc type;           // as the program reads it
    bool truth;
  };
  static const Param kParams[] = {
      {"signed char", Sc::schar, false}, {"unsigned char", Sc::uchar, false}, {"_Bool", Sc::uchar, true},
      {"short", Sc::sshort, false},      {"int", Sc::sint, false},            {"unsigned int", Sc::uint, false},
      {"long", Sc::slong, false},        {"unsigned long", Sc::ulong, false},
  };
  note("old-style definition");
  Func f{"k" + std::to_string(n), static_cast<Sc>(pick(9)), {}, Func::plain, {}};
  std::string names, declarations, prototype;
  for (int i = 0; i < 3; ++i) {
    const Param& p = kParams[pick(static_cast<unsigned>(std::size(kParams)))];
    std::string name(1, static_cast<char>('a' + i));
    f.params.push_back(p.type);
    f.truth.push_back(p.truth);
    names += (i ? ", " : "") + name;
    declarations += std::string(i ? " " : "") + p.name + " " + name + ";";
    prototype += std::string(i ? ", " : "") + p.name + " " + name;
    // A _Bool parameter is read, never written: as an unsigned char it would hold what it is given.
    places_.push_back({name, p.type, 0, !p.truth, 0, "local auto"});
  }
  std::string head = std::string(cname(f.result)) + " " + f.name;
  out(alt(head + "(" + names + ")\n  " + declarations + "\n{\n", head + "(" + prototype + ") {\n"));
  // It calls nothing: a call chain one function deeper took more of page zero than programs
  // that fill it have (seed 211595, "page zero overflow").
  std::vector<Func> callable;
  std::swap(callable, funcs_);
  helperbody(f.result);
  std::swap(callable, funcs_);
  funcs_.push_back(f);
}

std::string ProgGen::call(Sc type, int depth) {
  if (funcs_.empty()) return leaf(type);
  ++calls_;
  const Func& f = funcs_[pick(static_cast<unsigned>(funcs_.size()))];
  std::string text;
  switch (f.kind) {
    case Func::recursive:
      note("recursion");
      text = "rec(" + paren(expr(Sc::sint, depth)) + " & " + kRecursionMask + ", " + expr(Sc::slong, depth) + ")";
      break;
    case Func::record: {
      note("structure argument");
      std::string index = "(" + expr(Sc::sint, 0) + ") & 3";
      std::string arg = localrecord_ && chance(50) ? "ls" : "sa[" + index + "]";
      std::string k = expr(Sc::sint, depth);
      return convert("sum(" + alt("", "&") + arg + ", " + k + ")", Sc::slong, type);
    }
    default: {
      int before = calls_;
      std::string args;
      for (std::size_t i = 0; i < f.params.size(); ++i) {
        bool truth = i < f.truth.size() && f.truth[i];
        args += (i ? ", " : "") + (truth ? paren(expr(Sc::sint, depth)) + " != 0" : expr(f.params[i], depth));
      }
      if (calls_ > before) note("call in argument");
      text = f.name + "(" + args + ")";
      break;
    }
  }
  return convert(text, f.result, type);
}

std::string ProgGen::expr(Sc type, int depth) {
  if (isfloat(type)) return floatexpr(depth);
  return intexpr(type, depth);
}

std::string ProgGen::floatexpr(int depth) {
  if (depth <= 0) return leaf(Sc::flt);
  note("float arithmetic");
  switch (pick(5)) {
    case 0: return paren(leaf(Sc::flt) + " + " + leaf(Sc::flt));
    case 1: return paren(leaf(Sc::flt) + " - " + leaf(Sc::flt));
    case 2: return paren(leaf(Sc::flt) + " * " + kFactors[pick(kFactors.size())]);
    case 3: return paren("-(" + leaf(Sc::flt) + ")");
    default: return leaf(Sc::flt);
  }
}

namespace {

// Whether a text reads a bit-field (the fields are named f0, f1 and so on).
bool mentionsfield(const std::string& text) { return text.find(".f") != std::string::npos || text.find("->f") != std::string::npos; }

// A shift count: the reference shifts by the mask itself where the count reads a bit-field
// wider than a byte (m << (f & 15) of an unsigned f:12 holding 0xF4A shifts by 15, m <<= f & 7
// by 7): in its form a count that reads a bit-field goes through a call, the same value in C.
std::string shiftcount(const std::string& value, int mask) {
  bool field = mentionsfield(value);
  std::string masked = paren(paren(value) + " & " + std::to_string(mask));
  return field ? alt(masked, paren("wideu((unsigned)" + paren(value) + ") & " + std::to_string(mask))) : masked;
}

}  // namespace

std::string ProgGen::intexpr(Sc type, int depth) {
  Narrowing narrowing(*this, bitsof(type) == 8);
  if (depth <= 0 || chance(20)) return leaf(type);
  // The operands' types, each an integer type.
  auto operandtype = [&]() {
    Sc t = static_cast<Sc>(pick(8));
    return t;
  };
  Sc ta = operandtype(), tb = operandtype();
  std::string a = intexpr(ta, depth - 1);
  std::string b = intexpr(tb, depth - 1);
  // The operands' types in C once promoted (a char widened to int below becomes an int).
  Sc ra = promoted(ta, a), rb = promoted(tb, b);
  if (bitsof(ta) == 32 || bitsof(tb) == 32) note("long arithmetic");
  if (bitsof(ta) == 8 && bitsof(tb) == 8) note("char arithmetic");
  if (!issigned(ta) || !issigned(tb)) note("unsigned arithmetic");
  std::string text;
  unsigned k = pick(24);
  static const char* const kOps[] = {"+", "-", "*", "&", "|", "^"};
  if (k < 8) {
    // The reference makes &, | and ^ of a char and a constant in 8 bits, extending the byte
    // by the char's sign ((signed char)-1 ^ 144 gives 0x6F, unsigned char 5 | -1 gives 255):
    // such a char is written widened, (int)c, the same value in C. cc05's own forms of a char
    // beside a constant are in the e2e bitops program.
    if (k % 6 >= 3) {
      if (bitsof(ta) == 8 && isconstanttext(b)) a = "(int)" + paren(a), ra = Sc::sint;
      if (bitsof(tb) == 8 && isconstanttext(a)) b = "(int)" + paren(b), rb = Sc::sint;
    } else {
      // The reference also subtracts a byte cut from a negation in 8 bits (u - (unsigned
      // char)-g of u 0 and g 1000 gives 232, not -24): in its form a byte operand of +, - and
      // * is written widened, the same value in C. Not an unsigned char constant: written
      // "166u", it is an unsigned int in C, and widened to int it would make the operator
      // signed (seed 315).
      if (bitsof(ta) == 8 && !isunsignedliteral(a)) a = alt(a, "(int)" + paren(a));
      if (bitsof(tb) == 8 && !isunsignedliteral(b)) b = alt(b, "(int)" + paren(b));
    }
    text = binary(common(ra, rb), a, kOps[k % 6], b);
    // The reference extends &, | and ^ of an int and an unsigned constant by the sign when the
    // unsigned int result is widened ((unsigned long)(i ^ 65470u) of i 0 gives 0xFFFFFFBE):
    // in its form that result goes through a call, the same value in C (seed 281).
    // An unsigned char constant, written "23u", is such an unsigned int too (seed 356).
    auto unsignedint = [](Sc t, const std::string& text) { return t == Sc::uint || t == Sc::ushort || isunsignedliteral(text); };
    bool unsignedword = bitsof(ta) < 32 && bitsof(tb) < 32 && (unsignedint(ta, a) || unsignedint(tb, b));
    if (k % 6 >= 3 && unsignedword && (isconstanttext(a) || isconstanttext(b))) text = alt(text, "wideu" + text);
    if (k % 6 < 3 && type == Sc::schar) return alt(cast(type, text), "cutc" + text);
  } else if (k < 10) {
    note("division");
    // A divisor kept from 0 and -1: 1 to 8, or -2 to -5.
    // The reference masks a bit-field wider than a byte in it wrongly (uc % -((f & 3) + 2) of
    // an int f:14 holding 11110 gives 117, not 1): in its form a divisor's operand of 16 bits
    // or less that reads one goes through a call, the same value in C (seed 177).
    if (bitsof(tb) <= 16 && mentionswidefield(b)) b = alt(b, std::string(tb == Sc::uint || tb == Sc::ushort ? "wideu(" : "widei(") + b + ")");
    std::string divisor = chance(50) ? "((" + b + ") & 7) + 1" : "-(((" + b + ") & 3) + 2)";
    // The divisor has b's promoted type; in the host's form it is cut to it before it meets a.
    Sc ct = common(ra, rb);
    std::string op = k == 8 ? " / " : " % ";
    text = model(paren(a + op + paren(divisor)), to(ct, to(ct, a) + op + to(ct, to(rb, divisor))));
  } else if (k < 12) {
    note("shift");
    int width = std::max(promotedbits(ta), 16);
    std::string count = shiftcount(b, width == 32 ? 31 : 15);
    // The reference gives a char or a short shifted by an unsigned or a long count the
    // count's type ((int)((signed char)-1 << 11u) gives 0xF800 as unsigned): in its form the
    // count is an int, the same value in C. cc05's form is in the e2e faults table.
    // A count read from a bit-field wider than a byte goes through a call: the reference
    // shifts by the field's wrong byte ((unsigned short)s << ((unsigned long)f & 15) of a
    // 12-bit f holding 0xF4A shifts by 15).
    count = alt(count, (mentionswidefield(count) ? "widei" : "(int)") + count);
    // The result has a's promoted type; the host shifts left in 32 unsigned bits and cuts.
    if (k == 10) text = model(paren(a + " << " + count), to(ra, "(unsigned long)" + to(ra, a) + " << " + count));
    else text = model(paren(a + " >> " + count), to(ra, to(ra, a) + " >> " + count));
    // The reference drops the cut to a byte of a left shift ((unsigned char)(u << n) of u
    // 0xFFFE and n 1, widened to unsigned long, gives 0xFFFFFFFC; **p |= (unsigned char)(uc
    // << 5) widens the byte with its sign): in its form the shift goes through a call first,
    // the same value in C.
    if (k == 10 && bitsof(type) == 8) return alt(cast(type, text), cast(type, "wideul" + text));
    // The reference shifts a signed char right in a byte and converts it to unsigned int with
    // its sign when it meets a long (g ^= (unsigned int)((signed char)c >> 1) of c 0x80 and a
    // long g gives 0xFFFFFFC1 for g 0): in its form that conversion goes through a call.
    if (k == 11 && ta == Sc::schar && (type == Sc::uint || type == Sc::ushort)) return alt(cast(type, text), "wideu(" + cast(type, text) + ")");
  } else if (k < 15) {
    note("comparison");
    static const char* const kRel[] = {"<", "<=", ">", ">=", "==", "!="};
    if (chance(25)) {
      note("float arithmetic");
      text = paren(floatexpr(depth - 1) + " " + kRel[pick(6)] + " " + floatexpr(depth - 1));
    } else {
      // The reference compares a signed char with an unsigned constant in 8 signed bits
      // ((signed char)-5 <= 3u gives 1): a char beside a constant is written widened, (int)c,
      // the same value in C. cc05's form of it is in the e2e faults table.
      // A char so widened is a signed int.
      bool asigned = issigned(ta), bsigned = issigned(tb);
      if (bitsof(ta) == 8 && isconstanttext(b)) a = "(int)" + paren(a), asigned = true, ra = Sc::sint;
      if (bitsof(tb) == 8 && isconstanttext(a)) b = "(int)" + paren(b), bsigned = true, rb = Sc::sint;
      // The reference compares a bit-field of a byte's unit with another byte as signed bytes
      // (bp->c > bp->f1 of c 255 and f1 3 gives 0; seed 515): in its form an operand that reads
      // a field and is an int or narrower, not unsigned, is written widened, (int)x, the same
      // value in C. cc05's form is in the e2e faults table.
      auto signedfield = [](Sc t, const std::string& text) { return mentionsfield(text) && bitsof(t) <= 16 && t != Sc::uint && t != Sc::ushort; };
      if (signedfield(ta, a)) a = alt(a, "(int)" + paren(a));
      if (signedfield(tb, b)) b = alt(b, "(int)" + paren(b));
      // The reference compares an unsigned long constant with a signed operand narrower than a
      // long as if the constant were signed (4294967282UL >= (short)0 gives 0, 65535UL <
      // (int)uc of uc 2 gives 1; seed 388): its form converts the other operand to unsigned
      // long first, as C does.
      auto unsignedlong = [](const std::string& other) { return alt(other, "(unsigned long)" + paren(other)); };
      if (ta == Sc::ulong && isconstanttext(a) && bsigned && bitsof(tb) < 32) b = unsignedlong(b);
      if (tb == Sc::ulong && isconstanttext(b) && asigned && bitsof(ta) < 32) a = unsignedlong(a);
      // The reference also folds a comparison of two constants as signed where C makes them
      // unsigned ((int)(-128) > 2u gives 0): its form converts the signed one first.
      if (isconstanttext(a) && isconstanttext(b)) {
        bool bothlong = bitsof(ta) == 32 && bitsof(tb) == 32;
        auto unsignedas = [](const std::string& text, Sc to) {
          return alt(text, std::string(to == Sc::ulong ? "(unsigned long)" : "(unsigned int)") + paren(text));
        };
        auto widens = [&](Sc mine, Sc other) {
          if (!issigned(mine) || issigned(other)) return false;
          if (other == Sc::ulong) return true;
          return bitsof(other) == 16 && bitsof(mine) <= 16;
        };
        if (widens(ta, tb) && (bothlong || bitsof(ta) < 32)) a = unsignedas(a, tb);
        else if (widens(tb, ta) && (bothlong || bitsof(tb) < 32)) b = unsignedas(b, ta);
      }
      std::string rel = kRel[pick(6)];
      Sc ct = common(ra, rb);
      text = model(paren(a + " " + rel + " " + b), paren(to(ct, a) + " " + rel + " " + to(ct, b)));
    }
  } else if (k < 17) {
    note("logical");
    text = k == 15 ? paren(a + " && " + b) : paren(a + " || " + b);
    // The reference also leaves its stack unbalanced for && or || of an operand that reads a
    // bit-field beside & ((signed char)(k >= 7) & (unsigned short)((long)bf.f3 && k) returns
    // to a wrong address; seed 317): in its form such a truth value goes through a call.
    if (mentionsfield(text)) text = alt(text, "widei" + text);
    // The reference leaves the high byte of !(x && (int)!y) at 1 (a function returning it
    // gives 257; seed 471): in its form a negated && or || is written compared with 0, the
    // same value in C. cc05's form is in the e2e faults table.
    if (chance(30)) text = alt("!" + text, paren(text + " == 0"));
  } else if (k < 18) {
    note("conditional");
    // The reference leaves a pushed byte on its stack on one branch of a conditional whose
    // condition reads a bit-field, and returns to a wrong address ((int)(c | (bf.f2 ? 100000UL
    // : 0u)) in an if; seed 296): in its form the condition goes through a call, the same
    // value in C.
    std::string condition = expr(Sc::sint, depth - 1);
    // Its type is the operands' common one.
    Sc ct = common(ra, rb);
    std::string test = alt(condition, "widei(" + condition + ")") + " ? ";
    text = model(paren(test + a + " : " + b), paren(test + to(ct, a) + " : " + to(ct, b)));
  } else if (k < 20) {
    // The reference negates or complements a char cut from an unsigned int or long in 8 bits
    // and widens the result without its sign, or loses the cut (-(signed char)(200 - u) of u
    // 161 gives 0xD9, -(unsigned char)(u << n) of u 1 and n 11 gives 0xF800; seeds 454, 479):
    // in its form a byte operand is written widened, (int)x, the same value in C. cc05's form
    // is in the e2e faults table. Not an unsigned char constant: written "128u", it is an
    // unsigned int (seed 30).
    if (bitsof(ta) == 8 && !isunsignedliteral(a)) a = alt(a, "(int)" + paren(a));
    std::string op = k == 18 ? "~" : "-";
    text = model(op + paren(a), to(ra, op + to(ra, a)));
    // The reference cuts ~x or -x to a byte as ~ or - of x's low byte, then widened with its
    // sign ((unsigned char)~m - c of m 0x119, c 0xC1 gives 0xFF25, not 37): its form takes
    // the low byte by % 256 first, the same value in C. cc05's form is in the e2e faults table.
    if (bitsof(type) == 8) text = alt(text, paren(text + " % 256"));
  } else if (k < 22) {
    return call(type, depth - 1);
  } else if (k < 23) {
    note("float arithmetic");
    return convert(floatexpr(depth - 1), Sc::flt, type);
  } else {
    note("cast");
    text = castfrom(tb, ta, paren(b));
    return convert(text, ta, type);
  }
  return cast(type, text);
}

// ---- statements --------------------------------------------------------------------------

void ProgGen::mixplace(const Place& place) {
  std::string text = place.text;
  std::size_t at = text.find('@');
  if (at != std::string::npos) text = text.substr(0, at) + "0" + text.substr(at + 1);
  if (isfloat(place.type)) out(indent() + "mix((unsigned long)(long)(" + text + " * 16.0f));\n");
  else out(indent() + "mix((unsigned long)" + paren(text) + ");\n");
}

void ProgGen::statements(int count, int depth) {
  for (int i = 0; i < count; ++i) statement(depth);
}

void ProgGen::statement(int depth) {
  // A statement that finds nothing to work on writes an empty one: a label needs a statement.
  std::size_t before = hc05_.size();
  // Past the budget of text every further statement is empty, so that the program's code
  // fits the target's memory beside the run-time library: cc05 -no makes up to 0.78 bytes of
  // code of a character of these programs, about 12,800 bytes are free, and a statement begun
  // below the budget may add 1,500 characters (16,500 characters, 12,900 bytes, did not fit).
  if (before - unbudgeted_ + bigcost_ + logiccost_ > kTextBudget) {
    out(indent() + ";\n");
    return;
  }
  unsigned k = pick(depth >= 2 ? 14 : 19);
  switch (k) {
    case 0: case 1: assignstatement(); break;
    case 2: case 3: compoundstatement(); break;
    case 4: incdecstatement(); break;
    case 5: fieldstatement(); break;
    case 6: recordstatement(); break;
    case 7: unionstatement(); break;
    case 8: pointerstatement(); break;
    case 9: callstatement(); break;
    case 10: case 11: {
      Sc t = static_cast<Sc>(pick(9));
      std::string e = expr(t, 2);
      if (isfloat(t)) out(indent() + "mix((unsigned long)(long)(" + e + " * 16.0f));\n");
      else out(indent() + "mix((unsigned long)" + paren(e) + ");\n");
      break;
    }
    case 12: bytestatement(); break;
    case 13: boolstatement(); break;
    case 14: ifstatement(depth); break;
    case 15: loopstatement(depth); break;
    case 16: switchstatement(depth); break;
    case 17: blockstatement(depth); break;
    default: ifstatement(depth); break;
  }
  if (hc05_.size() == before) out(indent() + ";\n");
  // The later constructs, after a statement of the seed's own.
  switch (sharedpick(12)) {
    case 0: resultstatement(); break;
    case 1: absolutestatement(); break;
    default: break;
  }
  if (bigwords_ && bigcopies_ < kBigCopies && bigpick(6) == 0) bigstatement();
  // The constructs of the logic stream only while the text is a statement's length within its
  // budget, and their text counted twice: their code is denser than a statement's, and near
  // the budget they added to the code that the memory has no room for (seeds 358, 554 and 986
  // then overlapped the vectors under -no).
  bool room = hc05_.size() - unbudgeted_ + bigcost_ + logiccost_ + kStatementText <= kTextBudget;
  std::size_t mark = hc05_.size();
  if (logicpick(8) == 0 && room) unusedlogic();
  if (logicpick(8) == 0 && room) boolbytes();
  if (logicpick(10) == 0 && room) commaargument();
  if (logicpick(10) == 0 && room) recordcondition();
  logiccost_ += hc05_.size() - mark;
}

// The place's text with a fresh index for '@'.
namespace {
// The value given to a bit-field by = or a compound assignment. The reference stores a byte
// read from memory and converted to a wider type into a field not at bit 0 without moving it
// to the field's bits (gb.f1 = (unsigned)ca[0] of a 2-bit f1 at bit 4, ca[0] 20, gives 1):
// in its form the value goes through a call, the same value in C for a field of 16 bits or
// less. cc05's form is in the e2e faults table.
std::string fieldvalue(int width, const std::string& value) {
  return width ? alt(value, "wideu(" + value + ")") : value;
}

std::string placetext(const std::string& text, const std::string& index) {
  std::size_t at = text.find('@');
  if (at == std::string::npos) return text;
  return text.substr(0, at) + index + text.substr(at + 1);
}
}  // namespace

namespace {
// The value stored in a place in the reference's form: the reference stores into a 1-bit field
// after other fields the bit of its own position from a value read through a pointer (f = *q
// of an f at bit 4 and *q of -29 gives 0): such a value goes through a call, the same value
// in C.
std::string onebit(int width, const std::string& value) { return width == 1 ? "widei(" + value + ")" : value; }
}  // namespace

void ProgGen::assignstatement() {
  const Place* p = anyplace(false, true);
  if (!p) return;
  note(p->feature);
  if (p->width) note("bit-field write");
  std::string index = p->mask ? "(" + expr(Sc::sint, 1) + ") & " + std::to_string(p->mask) : "";
  std::string place = placetext(p->text, index);
  Sc t = p->width ? Sc::uint : p->type;
  Narrowing narrowing(*this, p->width ? p->width <= 8 : bitsof(p->type) == 8);
  std::string value = expr(t, 2);
  if (isfloat(t)) value = "fb(" + value + ")";
  // The reference stores a bit-field's value into an element of a variable index unshifted
  // (ca[n] = s.f of a 4-bit f at bit 4 holding 9 stores 0x90): in its form the value goes
  // through a call, the same value in C.
  bool widened = !index.empty() && !p->width && bitsof(t) <= 16 && mentionswidefield(value, 0);
  if (widened) value = alt(value, "widei(" + value + ")");
  // The reference stores a bit-field's value into a byte reached through an index or a
  // pointer as into the same field of that byte, keeping the byte's other bits (ca[i] = bf.f0
  // of a 7-bit f0 holding 2 over ca[i] 0x80 gives 0x82; seeds 445, 495, 501): in its form such
  // a value goes through a call, the same value in C. cc05's form is in the e2e faults table.
  bool reached = place.find('[') != std::string::npos || place.find("->") != std::string::npos || place[0] == '*';
  if (!widened && !p->width && bitsof(t) == 8 && reached && mentionsfield(value)) value = alt(value, "wideu(" + value + ")");
  std::string assign = place + " = " + fieldvalue(p->width, alt(value, onebit(p->width, value)));
  if (!p->width && !isfloat(p->type) && bitsof(p->type) > 8 && index.empty() && chance(20)) {
    // The assignment's value used in a narrower type ((unsigned char)(l = v)): the parser
    // narrows the assignment to the part that is used, and the place is stored whole all the
    // same. The reference at times gives an assignment's value its right side's type: its
    // form reads the place back.
    std::string read = alt(paren(assign), paren(assign + ", " + place));
    if (chance(30)) {
      // Or a comparison with it that compared with 1 is known to be 0, the assignment kept.
      note("comparison decided around an assignment");
      out(indent() + "mix((unsigned long)(1 < (" + read + " != 0)));\n");
    } else {
      note("narrowed assignment value");
      std::string narrow = "(" + std::string(cname(bitsof(p->type) == 32 && chance(50) ? Sc::uint : Sc::uchar)) + ")";
      out(indent() + "mix((unsigned long)" + alt(narrow + paren(assign), paren(assign + ", " + narrow + place)) + ");\n");
    }
  } else {
    out(indent() + assign + ";\n");
  }
  Place shown = *p;
  shown.text = place;
  mixplace(shown);
}

void ProgGen::compoundstatement() {
  const Place* p = anyplace(false, true);
  if (!p) return;
  note(p->feature);
  if (p->width) note("bit-field compound");
  if (p->text.find("->") != std::string::npos || p->text[0] == '*' || p->text.find("lp[") == 0) note("compound through pointer");
  else if (p->mask) note("compound through index");
  else note("compound direct");
  std::string index = p->mask ? "(" + expr(Sc::sint, 0) + ") & " + std::to_string(p->mask) : "";
  std::string place = placetext(p->text, index);
  Place shown = *p;
  shown.text = place;
  if (isfloat(p->type)) {
    unsigned k = pick(3);
    if (k == 0) out(indent() + place + " += " + floatexpr(1) + ";\n");
    else if (k == 1) out(indent() + place + " -= " + floatexpr(1) + ";\n");
    else out(indent() + place + " *= " + kFactors[pick(kFactors.size())] + ";\n");
    out(indent() + place + " = fb(" + place + ");\n");
    mixplace(shown);
    return;
  }
  Sc t = static_cast<Sc>(pick(8));
  Narrowing narrowing(*this, p->width ? p->width <= 8 : bitsof(p->type) == 8);
  std::string value = intexpr(t, 1);
  unsigned k = pick(10);
  static const char* const kOps[] = {"+=", "-=", "*=", "&=", "|=", "^="};
  if (k < 6) {
    // The reference loses a compound assignment to a bit-field through a pointer of a value
    // read through another pointer (bp->f -= (signed char)*q of a 1-bit f holding 0 and *q of
    // -29 leaves 0): in its form the field is assigned its value with the operator applied,
    // the same in C (the place has no index to evaluate twice), a 1-bit field's through a call
    // (onebit).
    std::string op = kOps[k];
    bool spelled = p->width && (p->width == 1 || p->text.find("->") != std::string::npos) && p->text.find('@') == std::string::npos;
    std::string operand = fieldvalue(p->width, value);
    // The reference adds, subtracts and multiplies by a byte cut from an unsigned int sum or
    // difference as by a signed byte (g -= (unsigned char)(u - v) of u - v 0xFFB8 adds 72):
    // in its form a byte operand of +=, -= and *= is written widened, the same value in C
    // (seed 277). cc05's form is in the e2e faults table.
    if (k < 3 && !p->width && bitsof(t) == 8) operand = alt(operand, "(int)" + paren(operand));
    std::string sdccform = place + " = " + onebit(p->width, place + " " + op.substr(0, 1) + " " + paren(operand));
    out(indent() + (spelled ? alt(place + " " + op + " " + value, sdccform) : place + " " + op + " " + operand) + ";\n");
  } else if (k < 8) {
    note("division");
    // In the host's form the place is given its value divided in the type the two promoted
    // operands meet in (a bit-field narrower than 16 bits promotes to int, one of 16 bits to
    // unsigned int), the divisor cut to its own promoted type first.
    std::string op = k == 6 ? " /= " : " %= ";
    std::string divisor = "((" + value + ") & 7) + 1";
    Sc rp = p->width ? (p->width == 16 ? Sc::uint : Sc::sint) : promoted(p->type, place);
    Sc rd = promoted(t, value), ct = common(rp, rd);
    std::string host = place + " = " + to(ct, to(ct, place) + " " + op.substr(1, 1) + " " + to(ct, to(rd, divisor)));
    out(indent() + model(place + op + fieldvalue(p->width, divisor), host) + ";\n");
  } else {
    note("shift");
    out(indent() + place + (k == 8 ? " <<= " : " >>= ") + fieldvalue(p->width, shiftcount(value, 7)) + ";\n");
  }
  mixplace(shown);
}

void ProgGen::incdecstatement() {
  const Place* p = anyplace(false, true);
  if (!p) return;
  if (isfloat(p->type)) {
    // The old value of a float's x++ or x-- used; the float is kept on its grid after.
    note(p->feature);
    note("float postfix value");
    std::string place = placetext(p->text, std::to_string(pick(p->mask + 1)));
    out(indent() + "mix((unsigned long)(long)((" + place + (chance(50) ? "--" : "++") + ") * 16.0f));\n");
    out(indent() + place + " = fb(" + place + ");\n");
    Place shown = *p;
    shown.text = place;
    mixplace(shown);
    return;
  }
  note(p->feature);
  note("increment");
  if (p->width) note("bit-field compound");
  std::string place = placetext(p->text, std::to_string(pick(p->mask + 1)));
  Place shown = *p;
  shown.text = place;
  // A postfix operator binds tighter than *: (*ip)++ changes the int, *ip++ the pointer.
  if (place[0] == '*') place = paren(place);
  unsigned k = pick(5);
  if (k == 0) out(indent() + place + "++;\n");
  else if (k == 1) out(indent() + "--" + place + ";\n");
  else if (k == 2) out(indent() + place + "--;\n");
  else {
    // The old or the new value into a plain global of another name.
    unsigned g = pick(8);
    // Not a field wider than a byte into a char (g0, g1): the reference's wrong byte, above.
    if (p->width > 8 && g < 2) g += 2;
    std::string target = "g" + std::to_string(g);
    if (target == place) target = "g" + std::to_string((g + 1) % 8);
    // The reference at times gives the assignment's value the type of its right side (a short
    // given an unsigned short is widened without its sign): its form reads the target back,
    // the same value in C.
    std::string value = k == 3 ? place + "++" : "++" + place;
    // A field wider than a byte given to a char: through a call in the reference's form (its
    // wrong byte, above).
    bool bytetarget = target == "g0" || target == "g1";
    if (p->width > 8 && bytetarget) value = alt(value, (p->width == 16 ? "wideu(" : "widei(") + value + ")");
    std::string assign = target + " = " + value;
    out(indent() + "mix((unsigned long)(" + assign + "));\n", indent() + "mix((unsigned long)(" + assign + ", " + target + "));\n");
  }
  mixplace(shown);
}

void ProgGen::fieldstatement() {
  std::vector<const Place*> fields;
  for (const Place& p : places_)
    if (p.width) fields.push_back(&p);
  if (fields.empty()) return;
  const Place* f = fields[pick(static_cast<unsigned>(fields.size()))];
  note(f->feature);
  std::string place = placetext(f->text, std::to_string(pick(f->mask + 1)));
  Place shown = *f;
  shown.text = place;
  switch (pick(6)) {
    case 5: {
      // The value of a field's assignment in another class: complemented, compared, and in
      // a comparison whose 0 or 1 is tested against 0 (which keeps the assignment).
      note("bit-field assignment value");
      Narrowing narrowing(*this, f->width <= 8);
      std::string assign = "(" + place + " = " + fieldvalue(f->width, intexpr(Sc::uint, 1)) + ")";
      out(indent() + "mix((unsigned long)(unsigned int)~" + assign + ");\n");
      out(indent() + "if (~" + assign + " != -6) mix(5);\n");
      out(indent() + "mix((unsigned long)((" + assign + " <= " + placetext(f->text, "1") + ") >= 0u));\n");
      break;
    }
    case 0: {
      note("bit-field write");
      Narrowing narrowing(*this, f->width <= 8);
      out(indent() + place + " = " + fieldvalue(f->width, intexpr(Sc::uint, 1)) + ";\n");
      break;
    }
    case 1: {
      note("bit-field compound");
      static const char* const kOps[] = {"+=", "-=", "|=", "&=", "^="};
      Narrowing narrowing(*this, f->width <= 8);
      out(indent() + place + " " + kOps[pick(5)] + " " + fieldvalue(f->width, intexpr(Sc::uint, 1)) + ";\n");
      break;
    }
    case 2: {
      // One field copied into another.
      const Place* g = fields[pick(static_cast<unsigned>(fields.size()))];
      // Not a field wider than a byte into one of a byte (the reference's wrong byte, above).
      if (g->width > 8 && f->width <= 8) g = f;
      note("bit-field write");
      out(indent() + place + " = " + placetext(g->text, std::to_string(pick(g->mask + 1))) + ";\n");
      break;
    }
    case 3:
      note("bit-field compound");
      out(indent() + place + (chance(50) ? "++;\n" : "--;\n"));
      break;
    default:
      note("bit-field read");
      out(indent() + "if (" + place + " " + (chance(50) ? "==" : ">") + " " +
          placetext(fields[pick(static_cast<unsigned>(fields.size()))]->text, "1") + ") mix(3);\n");
      break;
  }
  mixplace(shown);
}

// The index of a structure copied from an array element. The reference copies the wrong
// element when the index reads a bit-field wider than a byte (sa[1] = sa[(f * one) & 3] of an
// int f:16 holding 12173 copies sa[0]): its form works the index out through a call, the same
// value in C (seed 273). cc05's form is in the e2e faults table.
std::string ProgGen::copyindex(const std::string& index) const {
  std::string text = "(" + index + ") & 3";
  return mentionswidefield(index) ? alt(text, "widei(" + text + ")") : text;
}

void ProgGen::recordstatement() {
  const Record& sa = records_[0];
  std::string target = localrecord_ && chance(50) ? "ls" : "sa[" + std::to_string(pick(4)) + "]";
  switch (pick(9)) {
    case 7: {
      // A copy of a call's result passed by value, and one copied again (SDCC: make writes
      // the middle place, which is then passed or copied).
      note("structure copy of a result");
      note("structure copy");
      // The other argument is a number: one that read sa would not be sequenced with the copy.
      std::string a = expr(Sc::sint, 1), b = expr(Sc::slong, 1), k = std::to_string(pick(100));
      std::string middle = "sa[" + copyindex(expr(Sc::sint, 1)) + "]";
      if (chance(50))
        out(indent() + alt("mix((unsigned long)sum(" + target + " = make(" + a + ", " + b + "), " + k + "));\n",
                           "make(&" + target + ", " + a + ", " + b + ");\n" + indent() + "mix((unsigned long)sum(&" + target + ", " + k + "));\n"));
      else
        out(indent() + alt(target + " = " + middle + " = make(" + a + ", " + b + ");\n",
                           "make(&" + middle + ", " + a + ", " + b + ");\n" + indent() + target + " = " + middle + ";\n"));
      break;
    }
    case 8:
      // A copy from a comma whose left side makes a call.
      note("structure copy from comma");
      note("structure copy");
      out(indent() + target + " = (mix(" + std::to_string(pick(100)) + "), sa[" + copyindex(expr(Sc::sint, 1)) + "]);\n");
      break;
    case 4: {
      // a = b = c, the middle one a variable or an element through a computed index, and a
      // member of an assignment's value.
      note("chained structure copy");
      note("structure copy");
      std::string middle = localrecord_ && chance(50) ? "ls" : "sa[" + copyindex(expr(Sc::sint, 1)) + "]";
      std::string source = chance(50) ? "*sp" : "sa[" + copyindex(expr(Sc::sint, 1)) + "]";
      out(indent() + target + " = " + middle + " = " + source + ";\n");
      const auto& m = sa.members[pick(static_cast<unsigned>(sa.members.size()))];
      std::string member = "(" + target + " = " + source + ")." + m.name;
      if (isfloat(m.type)) out(indent() + "mix((unsigned long)(long)(" + member + " * 16.0f));\n");
      else out(indent() + "mix((unsigned long)" + member + ");\n");
      break;
    }
    case 5: {
      // Elements copied in a loop, each from the element after it or from a fixed one.
      note("structure copy in loop");
      note("structure copy");
      if (loops_ >= 2) break;
      std::string v = loops_ == 0 ? "i" : "j";
      unsigned step = 1 + pick(3);
      unsigned count = 1 + pick(4 - step);
      bool fixed = chance(30);
      out(indent() + "for (" + v + " = 0; " + v + " < " + std::to_string(count) + "; " + v + "++) sa[" + v + "] = sa[" +
          (fixed ? std::to_string(pick(4)) : v + " + " + std::to_string(step)) + "];\n");
      target = "sa[" + std::to_string(pick(4)) + "]";
      break;
    }
    case 6: {
      // A member of a structure returned by a call (SDCC: of the place its make writes).
      note("member of structure result");
      std::string a = expr(Sc::sint, 1), b = expr(Sc::slong, 1);
      const auto& m = sa.members[pick(static_cast<unsigned>(sa.members.size()))];
      std::string member = alt("make(" + a + ", " + b + ")." + m.name, "(make(&mt, " + a + ", " + b + "), mt." + m.name + ")");
      if (isfloat(m.type)) out(indent() + "mix((unsigned long)(long)(" + member + " * 16.0f));\n");
      else out(indent() + "mix((unsigned long)" + paren(member) + ");\n");
      return;
    }
    case 0:
      note("structure copy");
      out(indent() + target + " = " + (chance(50) ? "*sp" : "sa[" + copyindex(expr(Sc::sint, 1)) + "]") + ";\n");
      break;
    case 1: {
      note("structure result");
      std::string a = expr(Sc::sint, 1), b = expr(Sc::slong, 1);
      out(indent() + alt(target + " = make(", "make(&" + target + ", ") + a + ", " + b + ");\n");
      break;
    }
    case 2:
      note("array of structures");
      out(indent() + "sp = &sa[(" + expr(Sc::sint, 1) + ") & 3];\n");
      target = "(*sp)";
      break;
    default: {
      note("structure argument");
      std::string k = expr(Sc::sint, 1);
      out(indent() + "mix((unsigned long)sum(" + alt("", "&") + target + ", " + k + "));\n");
      break;
    }
  }
  for (const auto& m : sa.members) mixplace(Place{target + "." + m.name, m.type, 0, true, 0, ""});
}

void ProgGen::unionstatement() {
  note("union copy");
  std::string local = fresh("u");
  out(indent() + "{\n");
  ++level_;
  out(indent() + "union UN " + local + ";\n");
  if (chance(50)) {
    out(indent() + "un.l = " + expr(Sc::ulong, 1) + ";\n");
    out(indent() + local + " = un;\n");
    mixplace(Place{local + ".l", Sc::ulong, 0, true, 0, ""});
    note("union argument");
    out(indent() + "mix(ul(" + alt("", "&") + local + "));\n");
  } else {
    out(indent() + "un.s = sa[" + copyindex(expr(Sc::sint, 1)) + "];\n");
    out(indent() + local + " = un;\n");
    for (const auto& m : records_[0].members) mixplace(Place{local + ".s." + m.name, m.type, 0, true, 0, ""});
  }
  --level_;
  out(indent() + "}\n");
}

void ProgGen::pointerstatement() {
  unsigned kind = pick(8);
  switch (kind) {
    case 6: {
      // x++ of a place reached through an address with an effect of its own (*(*qq++)++), and
      // a store through a pointer known to be an element's address of a widened signed byte.
      note("postfix through stepped pointer");
      std::string block = fresh("q");
      out(indent() + "{\n");
      ++level_;
      out(indent() + "int *" + block + "[2];\n");
      out(indent() + "int **" + block + "p = " + block + ";\n");
      out(indent() + block + "[0] = ip;\n");
      out(indent() + block + "[1] = ip2;\n");
      out(indent() + "mix((unsigned long)(*(*" + block + "p++)++));\n");
      out(indent() + "mix((unsigned long)(" + block + "[0] - ia) + 8UL * (unsigned long)(" + block + "p - " + block + "));\n");
      out(indent() + "(**" + block + "p)" + (chance(50) ? "++" : "--") + ";\n");
      std::string element = "ia[" + std::to_string(pick(4)) + "]";
      out(indent() + "{ int *kp = &" + element + "; int kn = (ck + (" + intexpr(Sc::sint, 1) + ")) & 7; " + element + " = " +
          intexpr(Sc::sint, 1) + "; *kp = sca[kn]; mix((unsigned long)" + element + "); }\n");
      --level_;
      out(indent() + "}\n");
      break;
    }
    case 5: {
      // Pointers against the null pointer, one of them at times null itself.
      note("null pointer compare");
      std::string local = fresh("np");
      out(indent() + "{\n");
      ++level_;
      out(indent() + "int *" + local + " = " + (chance(50) ? "(int *)0" : "&ia[(" + intexpr(Sc::sint, 1) + ") & 3]") + ";\n");
      out(indent() + "mix((unsigned long)(" + local + " == 0) + 2UL * (unsigned long)(ip != 0) + 4UL * (unsigned long)((void *)0 != &ia[(" +
          intexpr(Sc::sint, 1) + ") & 3]));\n");
      out(indent() + "if (" + local + (chance(50) ? " != 0" : "") + ") mix((unsigned long)*" + local + ");\n");
      out(indent() + "if (lp == (long *)0 || (int *)0 == ip2) mix(11);\n");
      --level_;
      out(indent() + "}\n");
      break;
    }
    case 0:
      note("pointer to pointer");
      out(indent() + "**ipp " + (chance(50) ? "+= " : "^= ") + intexpr(Sc::sint, 1) + ";\n");
      out(indent() + "ipp = " + (chance(50) ? "&ip;\n" : "&ip2;\n"));
      break;
    case 1:
      note("pointer to pointer");
      out(indent() + "bump(" + (chance(50) ? "&ip" : "ipp") + ", " + intexpr(Sc::sint, 1) + ");\n");
      break;
    case 2:
      note("comparison");
      out(indent() + "ip2 = &ia[(" + intexpr(Sc::sint, 1) + ") & 3];\n");
      out(indent() + "if (ip2 < &ia[3]) ip2++;\n");
      out(indent() + "mix((unsigned long)(ip2 - ia));\n");
      break;
    case 3:
    case 7: {
      // A long compound assignment through a pointer; of the second kind, its value used as a
      // byte (given to a byte, or to a local nothing reads).
      note("compound through pointer");
      std::string index = intexpr(Sc::sint, 1);
      // While lp points into la, lp[i] may lie past its end: the value reads no lp[].
      auto at = std::find_if(places_.begin(), places_.end(), [](const Place& p) { return p.text == "lp[@]"; });
      std::ptrdiff_t position = at - places_.begin();
      std::optional<Place> hidden;
      if (at != places_.end()) hidden = *at, places_.erase(at);
      std::string op = chance(50) ? " -= " : " |= ";
      std::string value = intexpr(Sc::slong, 1);
      if (hidden) places_.insert(places_.begin() + position, *hidden);
      out(indent() + "lp = &la[(" + index + ") & 3];\n");
      std::string assign = "*lp" + op + value;
      if (kind == 3) {
        out(indent() + assign + ";\n");
      } else if (chance(50)) {
        note("narrowed compound value");
        // The reference at times gives an assignment's value its right side's type: its form
        // reads the target back.
        out(indent() + "mix((unsigned long)" + alt("(unsigned char)(" + assign + ")", "(" + assign + ", (unsigned char)*lp)") + ");\n");
      } else {
        note("narrowed compound value");
        // SDCC warns of the local nothing reads, and a warning leaves it out as a witness.
        out(indent() + alt("{ signed char dc; dc = (" + assign + "); }", assign + ";") + "\n");
      }
      if (kind == 7) out(indent() + "mix((unsigned long)*lp);\n");
      out(indent() + "lp = la;\n");
      break;
    }
    default:
      note("compound through pointer");
      out(indent() + "*ip " + (chance(50) ? "*= " : "+= ") + intexpr(Sc::sint, 1) + ";\n");
      break;
  }
  out(indent() + "mix((unsigned long)*ip ^ (unsigned long)**ipp);\n");
}

void ProgGen::callstatement() {
  switch (pick(3)) {
    case 0: {
      note("static local counter");
      out(indent() + "mix((unsigned long)counter());\n");
      break;
    }
    case 1: {
      note("call in argument");
      const Func* f = &funcs_[pick(static_cast<unsigned>(funcs_.size()))];
      while (f->kind != Func::plain) f = &funcs_[pick(static_cast<unsigned>(funcs_.size()))];
      // The first argument a call; a _Bool's is the truth of one.
      std::string text = f->name + "(";
      for (std::size_t i = 0; i < f->params.size(); ++i) {
        bool truth = i < f->truth.size() && f->truth[i];
        std::string value = i == 0 ? call(truth ? Sc::sint : f->params[0], 1) : expr(truth ? Sc::sint : f->params[i], 1);
        text += (i ? ", " : "") + (truth ? paren(value) + " != 0" : value);
      }
      text += ")";
      out(indent() + "mix((unsigned long)" + paren(convert(text, f->result, Sc::slong)) + ");\n");
      break;
    }
    default:
      note("recursion");
      out(indent() + "mix((unsigned long)rec(" + intexpr(Sc::sint, 1) + " & " + kRecursionMask + ", " + intexpr(Sc::slong, 1) + "));\n");
      break;
  }
}

void ProgGen::bytestatement() {
  // An element of a byte table outside page zero, indexed by a byte or an int variable.
  note("byte array indexed");
  bool sign = chance(50);
  std::string table = sign ? "sca" : "ca";
  Sc t = sign ? Sc::schar : Sc::uchar;
  std::string index = chance(50) ? "ix" : "iy";
  // From the checksum, which the compiler cannot know: a constant index would be folded.
  out(indent() + index + " = (ck + (" + expr(Sc::sint, 1) + ")) & 7;\n");
  std::string place = table + "[" + index + "]";
  switch (pick(7)) {
    case 0: {
      Narrowing narrowing(*this, true);
      std::string value = expr(t, 1);
      // The reference stores a field's value into an indexed byte as into the field's bits
      // (see assignstatement): in its form the value goes through a call.
      if (mentionsfield(value)) value = alt(value, "wideu(" + value + ")");
      out(indent() + place + " = " + value + ";\n");
      break;
    }
    case 1: {
      static const char* const kForms[] = {"%++", "%--", "++%", "--%"};
      std::string form = kForms[pick(4)];
      form.replace(form.find('%'), 1, place);
      out(indent() + form + ";\n");
      break;
    }
    case 2:
      out(indent() + place + (chance(50) ? " <<= " : " >>= ") + std::to_string(1 + pick(3)) + ";\n");
      break;
    case 3:
      out(indent() + place + " = " + (chance(50) ? "-" : "~") + place + ";\n");
      break;
    case 4:
      out(indent() + "if (" + (chance(50) ? "!" : "") + place + ") mix(" + std::to_string(pick(100)) + "); else mix(" + std::to_string(pick(100)) + ");\n");
      break;
    case 5:
      // Shifted down until it is 0: a signed byte halves towards 0 instead.
      out(indent() + "while (" + place + ") { " + place + (sign ? " /= 2" : " >>= 1") + "; mix((unsigned long)" + place + "); }\n");
      break;
    default: {
      // Signed bytes ordered: two elements, an element and a signed char, an element and a
      // constant of the char's range.
      note("signed byte compare");
      static const char* const kRel[] = {"<", "<=", ">", ">="};
      std::string other = "sca[" + std::to_string(pick(8)) + "]";
      unsigned which = pick(3);
      if (which == 1) other = "g0";
      if (which == 2) other = std::to_string(static_cast<int>(pick(256)) - 128);
      std::string left = "sca[" + index + "]";
      out(indent() + "mix((unsigned long)(" + left + " " + kRel[pick(4)] + " " + other + ") + 2UL * (unsigned long)(" + other + " " +
          kRel[pick(4)] + " " + left + "));\n");
      if (which != 2) out(indent() + "if (" + left + " " + kRel[pick(4)] + " " + other + ") mix(13);\n");
      place = left;
      t = Sc::schar;
      break;
    }
  }
  mixplace(Place{place, t, 0, true, 0, ""});
}

void ProgGen::boolstatement() {
  note("bool member");
  std::string member = chance(50) ? "bb.a" : "bb.b";
  switch (pick(5)) {
    case 0:
      out(indent() + member + " = " + paren(intexpr(Sc::sint, 1)) + (chance(50) ? " != 0" : "") + ";\n");
      break;
    case 1:
      out(indent() + (chance(50) ? "gb = " + member : member + " = gb") + ";\n");
      break;
    case 2:
      out(indent() + member + " = !" + member + ";\n");
      break;
    case 3:
      out(indent() + "if (" + member + (chance(50) ? " != " : " == ") + (chance(50) ? "gb" : "bb.c") + ") mix(17);\n");
      out(indent() + "mix((unsigned long)(bb.a == bb.b) + 2UL * (unsigned long)(" + member + " != gb));\n");
      break;
    default:
      note("const bool compare");
      out(indent() + "if (" + (chance(50) ? "gb" : member) + (chance(50) ? " != " : " == ") + "cb) mix(19);\n");
      out(indent() + "mix((unsigned long)(" + member + " == cb));\n");
      break;
  }
  if (boolpick(2)) boolchange(member);
  out(indent() + "mix((unsigned long)bb.a + 2UL * (unsigned long)bb.b + 4UL * (unsigned long)gb + 8UL * (unsigned long)bb.c);\n");
}

// A _Bool member changed in place: ++ leaves it 1, -- flips it, a compound operator gives it the
// truth of the result; a place reached through an effect makes the effect once.
void ProgGen::boolchange(const std::string& member) {
  note("bool member changed in place");
  std::string place = member;
  if (unsigned k = boolpick(3)) {
    note("bool member through effect");
    place = (k == 1 ? "bba[bbi++ & 1]." : "bbat()->") + member.substr(3);
  }
  static const char* const kOps[] = {"++", "--", " += ", " -= ", " |= ", " &= ", " ^= ", " *= "};
  static const char* const kValues[] = {"0", "1", "2", "-1", "3"};
  std::string op = kOps[boolpick(8)];
  std::string change = op[0] != ' ' ? (boolpick(2) ? place + op : op + place) : place + op + kValues[boolpick(5)];
  out(indent() + "mix((unsigned long)" + paren(change) + ");\n");
  out(indent() + "mix((unsigned long)bba[0].a + 2UL * (unsigned long)bba[0].b + 4UL * (unsigned long)bba[1].a + "
                 "8UL * (unsigned long)bba[1].b + 16UL * (unsigned long)bbi);\n");
  // x *= -1 and x /= -1 of a place reached through an effect: the place is worked out once.
  if (boolpick(3) == 0) {
    note("negation in place through effect");
    out(indent() + "mix((unsigned long)(ca[bbi++ & 7]" + (boolpick(2) ? " *= " : " /= ") + "-1));\n");
    out(indent() + "mix((unsigned long)ca[(bbi - 1) & 7] + 256UL * (unsigned long)bbi);\n");
  }
}

// ---- structure results through pointers, objects at one absolute address ----------------

namespace {
// Text for cc05, and another for SDCC and the host alike.
std::string target(const std::string& hc05, const std::string& other) { return alt(model(hc05, other), other); }
}  // namespace

// Functions returning a structure read through a computed address (SDCC: written through a
// pointer to the result's place), a structure holding one, and objects that share bytes at
// absolute addresses of page zero below the program's own: a byte and its bit names, a word
// and its two bytes, two bytes at one address.
void ProgGen::sharedglobals() {
  out("struct SO { unsigned char c; struct SA in; };\nstruct SO so[2];\nstruct SO *sop = &so[1];\n");
  struct Getter {
    const char* name;
    const char* params;  // after SDCC's pointer to the result
    const char* value;
  };
  static const Getter kGetters[] = {
      {"geti", "int i", "sa[i & 3]"},   {"getp", "struct SA *p", "*p"}, {"getsp", "", "*sp"},
      {"geto", "int i", "so[i & 1].in"}, {"getop", "", "sop->in"},
  };
  for (const Getter& g : kGetters) {
    std::string params = *g.params ? g.params : "void";
    out("struct SA " + std::string(g.name) + "(" + params + ") { return " + g.value + "; }\n",
        "void " + std::string(g.name) + "(struct SA *r_" + (*g.params ? std::string(", ") + g.params : "") + ") { *r_ = " + g.value + "; }\n");
  }
  out(target("unsigned char AR @ 0x18; _Bool AB0 @ 0x18:0; _Bool AB3 @ 0x18:3; _Bool AB7 @ 0x18:7;\n"
             "unsigned int AW @ 0x1A; unsigned char AWH @ 0x1A; unsigned char AWL @ 0x1B;\n"
             "unsigned char AP @ 0x1C; unsigned char AQ @ 0x1C;\n",
             "unsigned char absm[4];\n#define AR absm[0]\n#define AB0 (absm[0] & 1)\n#define AB3 (absm[0] >> 3 & 1)\n"
             "#define AB7 (absm[0] >> 7 & 1)\n#define AW ((unsigned int)absm[1] << 8 | absm[2])\n#define AWH absm[1]\n"
             "#define AWL absm[2]\n#define AP absm[3]\n#define AQ absm[3]\n"
             "void setab(unsigned char bit, unsigned char v) {\n  if (v) absm[0] |= (unsigned char)(1 << bit);\n"
             "  else absm[0] &= (unsigned char)~(1 << bit);\n}\n"
             "void setaw(unsigned int v) {\n  absm[1] = (unsigned char)(v >> 8);\n  absm[2] = (unsigned char)v;\n}\n"));
}

// A structure returned from a place reached through an index or a pointer, into an element, a
// local or a member reached itself through an index or a pointer, or a member of it read.
void ProgGen::resultstatement() {
  const Record& sa = records_[0];
  // Indexes from globals the statement does not change, or constants.
  auto index = [&] { return sharedpick(2) ? std::to_string(sharedpick(8)) : "(int)g" + std::to_string(sharedpick(8)); };
  if (sharedpick(3) == 0) {
    std::string element = "so[" + std::to_string(sharedpick(2)) + "]";
    out(indent() + element + ".in = sa[" + std::to_string(sharedpick(4)) + "];\n" + indent() + element + ".c = " +
        std::to_string(sharedpick(256)) + "u;\n");
  }
  if (sharedpick(4) == 0) out(indent() + "sop = &so[" + std::to_string(sharedpick(2)) + "];\n");
  std::string name, args;
  switch (sharedpick(5)) {
    case 0: name = "geti", args = index(); break;
    case 1: name = "getp", args = localrecord_ && sharedpick(2) ? "&ls" : sharedpick(2) ? "sp" : "&sa[" + std::to_string(sharedpick(4)) + "]"; break;
    case 2: name = "getsp"; break;
    case 3: name = "geto", args = index(); break;
    default: name = "getop"; break;
  }
  note(name == "geti" || name == "geto" ? "structure result through index" : "structure result through pointer");
  std::string sdccargs = args.empty() ? "" : ", " + args;
  if (sharedpick(4) == 0) {
    note("member of a result through a pointer");
    const auto& m = sa.members[sharedpick(static_cast<unsigned>(sa.members.size()))];
    std::string member = alt(name + "(" + args + ")." + m.name, "(" + name + "(&mt" + sdccargs + "), mt." + m.name + ")");
    if (isfloat(m.type)) out(indent() + "mix((unsigned long)(long)(" + member + " * 16.0f));\n");
    else out(indent() + "mix((unsigned long)" + paren(member) + ");\n");
    return;
  }
  static const char* const kTargets[] = {"sa[%]", "so[%].in", "sop->in", "ls"};
  std::string place = kTargets[sharedpick(localrecord_ ? 4 : 3)];
  if (std::size_t at = place.find('%'); at != std::string::npos) place.replace(at, 1, std::to_string(sharedpick(place[0] == 's' && place[1] == 'a' ? 4 : 2)));
  out(indent() + alt(place + " = " + name + "(" + args + ")", name + "(&" + place + sdccargs + ")") + ";\n");
  for (const auto& m : sa.members) mixplace(Place{place + "." + m.name, m.type, 0, true, 0, ""});
}

// Stores to objects that share bytes at absolute addresses, each object read after a store to
// another: what is known of one must not outlive a store to the other.
void ProgGen::absolutestatement() {
  auto byte = [&] { return std::to_string(sharedpick(256)) + "u"; };
  static const char* const kOps[] = {" = ", " |= ", " &= ", " ^= ", " += "};
  auto op = [&] { return std::string(kOps[sharedpick(5)]); };
  switch (sharedpick(3)) {
    case 0: {
      note("byte and its bit names at one address");
      static const char* const kBits[] = {"0", "3", "7"};
      std::string bit = kBits[sharedpick(3)];
      std::string value;
      switch (sharedpick(4)) {
        case 0: value = "0"; break;
        case 1: value = "1"; break;
        case 2: value = "(g" + std::to_string(sharedpick(8)) + " != 0)"; break;
        default: value = "!AB" + bit; break;
      }
      out(indent() + "AR = " + byte() + ";\n");
      out(indent() + target("AB" + bit + " = " + value, "setab(" + bit + ", " + value + ")") + ";\n");
      out(indent() + "mix((unsigned long)AR);\n");
      out(indent() + "AR" + op() + byte() + ";\n");
      out(indent() + "mix((unsigned long)AB0 + 2UL * (unsigned long)AB3 + 4UL * (unsigned long)AB7);\n");
      break;
    }
    case 1: {
      note("word and its bytes at one address");
      auto word = [&] { return std::to_string(sharedpick(65536)) + "u"; };
      std::string first = word();
      out(indent() + target("AW = " + first, "setaw(" + first + ")") + ";\n");
      out(indent() + (sharedpick(2) ? "AWH" : "AWL") + op() + byte() + ";\n");
      out(indent() + "mix((unsigned long)AW);\n");
      std::string again = word();
      out(indent() + (sharedpick(2) ? target("AW = " + again, "setaw(" + again + ")") : target("AW += " + again, "setaw(AW + " + again + ")")) + ";\n");
      out(indent() + "mix((unsigned long)AWH + 256UL * (unsigned long)AWL);\n");
      break;
    }
    default:
      note("two bytes at one address");
      out(indent() + "AP = " + byte() + ";\n");
      out(indent() + "AQ" + op() + byte() + ";\n");
      out(indent() + "mix((unsigned long)AP);\n");
      out(indent() + "AP" + op() + byte() + ";\n");
      out(indent() + "mix((unsigned long)AQ);\n");
      break;
  }
}

// ---- calls through tables of functions ----------------------------------------------

namespace {
// What a function called through a pointer takes and gives: its one argument in the registers
// (a char or an int), its result in any of them.
constexpr Sc kPointerParams[] = {Sc::uchar, Sc::schar, Sc::sint, Sc::uint};
constexpr Sc kPointerResults[] = {Sc::uchar, Sc::schar, Sc::sint, Sc::uint, Sc::slong, Sc::ulong, Sc::flt};
}  // namespace

// Four functions of one argument, in a constant table, in a table in memory and in structures'
// members; three actions that change a global, in a table of their own; a function that calls
// through the pointer it is given; and tq, which calls through them all. The functions reached
// through pointers call nothing: none leads back into its caller, and each takes page-zero
// bytes of its own. Written from the tables' own stream.
void ProgGen::pointertables() {
  std::swap(random_, tablerandom_);
  std::vector<Func> callable;
  std::swap(callable, funcs_);
  std::vector<Place> outer = places_;
  Sc result = kPointerResults[pick(static_cast<unsigned>(std::size(kPointerResults)))];
  Sc param = kPointerParams[pick(static_cast<unsigned>(std::size(kPointerParams)))];
  const std::string r = cname(result), pr = cname(param);
  // They read no lp[]: lp may point into la where lp[i] lies past its end (see helpers).
  std::vector<Place> visible;
  for (const Place& p : outer)
    if (p.text != "lp[@]") visible.push_back(p);
  for (int i = 0; i < 4; ++i) {
    // The argument and two globals, so that the result mostly depends on the argument.
    places_ = {Place{"x", param, 0, false, 0, "local auto"}};
    for (int k = 0; k < 2; ++k) places_.push_back(visible[pick(static_cast<unsigned>(visible.size()))]);
    // A float result stays on the grid: a small integer's quarter.
    std::string value = isfloat(result) ? "(float)" + paren(expr(Sc::schar, 2)) + " * 0.25f" : expr(result, 2);
    out(r + " pt" + std::to_string(i) + "(" + pr + " x) REENT {\n  return " + value + ";\n}\n");
  }
  places_ = outer;
  auto entry = [&] { return "pt" + std::to_string(pick(4)); };
  // The reference's page zero is nearly full with the other globals: its form puts these in
  // its external memory, and the functions' arguments on its stack (reentrant functions, which
  // its pointers must name so).
  const std::string far = alt("", "__xdata ");
  const std::string pointer = r + " (*%)(" + pr + ") REENT";
  auto declare = [&](const std::string& name) {
    std::string text = pointer;
    return text.replace(text.find('%'), 1, name);
  };
  out(declare(" const ptab[4]") + " = {pt0, pt1, pt2, pt3};\n");
  out(far + declare("pvt[2]") + " = {" + entry() + ", " + entry() + "};\n" + far + declare("pfp") + ";\n");
  out(far + "unsigned char pti;\n" + far + "unsigned char pq;\n");
  out("void pa0(void) { pq += 3; }\nvoid pa1(void) { pq ^= 0x5A; }\nvoid pa2(void) { pq = (unsigned char)(pq * 5u + 1u); }\n");
  out("void (* const pacts[3])(void) = {pa0, pa1, pa2};\n");
  out("struct PO { unsigned char k; " + declare("fn") + "; };\n");
  out(far + "struct PO pops[2] = {{1, " + entry() + "}, {2, " + entry() + "}};\n");
  out(r + " papply(" + declare("f") + ", " + pr + " v) REENT {\n  return f(v);\n}\n");
  out("void tq(void) {\n");
  for (int n = 3 + static_cast<int>(pick(4)); n > 0; --n) pointercall("ptab", 4, result, param);
  productdivided();
  out("}\n");
  std::swap(callable, funcs_);
  std::swap(random_, tablerandom_);
}

// A product divided by a constant that divides its factor, '(y * 9) / 3': through a cast to a
// byte between the two, or in unsigned arithmetic where the product wraps, it is no 'y * 3'
// (the parser made it one: seed 20570). From the tables' stream, written in tq.
void ProgGen::productdivided() {
  note("product divided by a constant");
  static const int kDivisors[] = {2, 3, 5};
  int k = kDivisors[pick(3)];
  std::string factor = std::to_string(k * static_cast<int>(3 + pick(5))) + "u", divisor = std::to_string(k) + "u";
  // A leaf: the reference fails inside on an operator over a bit-field there.
  std::string y = cast(Sc::uint, paren(expr(Sc::uint, 0)));
  std::string product = binary(Sc::uint, y, "*", factor);
  std::string text = pick(2) ? binary(Sc::uint, cast(Sc::uchar, product), "/", divisor) : binary(Sc::uint, product, "/", divisor);
  out(indent() + "mix((unsigned long)" + text + ");\n");
}

// One statement of tq: a call through one of the tables, its result mixed in.
void ProgGen::pointercall(const std::string& table, int entries, Sc result, Sc param) {
  // An index is a leaf, as the other indexes of the program are: the reference fails inside on
  // an operator over a bit-field in a subscript.
  auto index = [&](int mask) { return paren(expr(Sc::sint, 0)) + " & " + std::to_string(mask); };
  auto element = [&] { return table + "[" + index(entries - 1) + "]"; };
  auto mixed = [&](const std::string& call) { out(indent() + "mix(" + convert(call, result, Sc::ulong) + ");\n"); };
  std::string arg = expr(param, 1);
  switch (pick(8)) {
    case 0:
      note("call through a table");
      mixed(element() + "(" + arg + ")");
      break;
    case 1:
      note("call through a stepped index");
      mixed(table + "[pti++ & " + std::to_string(entries - 1) + "](" + arg + ")");
      out(indent() + "mix((unsigned long)pti);\n");
      break;
    case 2: {
      note("call through a pointer variable");
      out(indent() + "pfp = " + element() + ";\n");
      mixed(pick(2) ? "pfp(" + arg + ")" : "(*pfp)(" + arg + ")");
      note("function pointer compared");
      out(indent() + "mix((unsigned long)(pfp == " + table + "[" + std::to_string(pick(entries)) + "]) + 2UL * (unsigned long)(pfp != 0));\n");
      break;
    }
    case 3:
      note("call through a table in memory");
      out(indent() + "pvt[" + index(1) + "] = " + element() + ";\n");
      mixed("pvt[" + index(1) + "](" + arg + ")");
      break;
    case 4:
      note("call result as a call's argument");
      mixed(element() + "(" + convert(element() + "(" + arg + ")", result, param) + ")");
      break;
    case 5:
      note("function pointer passed");
      mixed("papply(" + element() + ", " + arg + ")");
      break;
    case 6:
      note("call through a member");
      mixed("pops[" + index(1) + "].fn(" + arg + ")");
      out(indent() + "mix((unsigned long)pops[" + index(1) + "].k);\n");
      break;
    default:
      note("action through a table");
      out(indent() + "pacts[(unsigned)" + paren(expr(Sc::sint, 0)) + " % 3u]();\n");
      out(indent() + "mix((unsigned long)pq);\n");
      break;
  }
}

void ProgGen::ifstatement(int depth) {
  note("if else");
  out(indent() + "if (" + intexpr(Sc::sint, 2) + ") {\n");
  ++level_;
  statements(1 + static_cast<int>(pick(2)), depth + 1);
  --level_;
  if (chance(50)) {
    out(indent() + "} else {\n");
    ++level_;
    statements(1 + static_cast<int>(pick(2)), depth + 1);
    --level_;
  }
  out(indent() + "}\n");
}

void ProgGen::loopstatement(int depth) {
  // Loop counters are i (outer) and j (inner); nothing else writes them.
  if (loops_ >= 2) {
    statement(depth + 1);
    return;
  }
  std::string v = loops_ == 0 ? "i" : "j";
  ++loops_;
  unsigned k = pick(3);
  std::string limit = std::to_string(1 + pick(5));
  if (k == 0) {
    note("for loop");
    out(indent() + "for (" + v + " = 0; " + v + " < " + limit + "; " + v + "++) {\n");
  } else if (k == 1) {
    note("while loop");
    out(indent() + v + " = 0;\n" + indent() + "while (" + v + " < " + limit + ") {\n");
  } else {
    note("do loop");
    out(indent() + v + " = 0;\n" + indent() + "do {\n");
  }
  ++level_;
  if (k != 0) out(indent() + v + "++;\n");
  out(indent() + "mix((unsigned long)" + v + ");\n");
  if (chance(40)) {
    note("continue");
    out(indent() + "if (" + intexpr(Sc::sint, 1) + ") continue;\n");
  }
  statements(1 + static_cast<int>(pick(2)), depth + 1);
  if (chance(40)) {
    note("break");
    out(indent() + "if (" + intexpr(Sc::sint, 1) + ") break;\n");
  }
  --level_;
  if (k == 2) out(indent() + "} while (" + v + " < " + limit + ");\n");
  else out(indent() + "}\n");
  --loops_;
}

void ProgGen::switchstatement(int depth) {
  out(indent() + "switch ((" + intexpr(Sc::sint, 1) + ") & 7) {\n");
  ++level_;
  int cases = 2 + static_cast<int>(pick(3));
  std::vector<int> values = {0, 1, 2, 3, 4, 5, 6, 7};
  std::shuffle(values.begin(), values.end(), random_);
  for (int c = 0; c < cases; ++c) {
    out(indent() + "case " + std::to_string(values[static_cast<std::size_t>(c)]) + ":\n");
    ++level_;
    statements(1, depth + 1);
    if (chance(65)) out(indent() + "break;\n");
    else note("switch fall-through");
    --level_;
  }
  if (chance(60)) {
    note("switch default");
    out(indent() + "default:\n");
    ++level_;
    statements(1, depth + 1);
    --level_;
  }
  --level_;
  out(indent() + "}\n");
}

void ProgGen::blockstatement(int depth) {
  note("nested block");
  out(indent() + "{\n");
  ++level_;
  std::vector<Place> outer = places_;
  Sc t = static_cast<Sc>(pick(9));
  std::string name = fresh("b");
  out(indent() + cname(t) + " " + name + " = " + expr(t, 1) + ";\n");
  places_.push_back({name, t, 0, true, 0, "local auto"});
  statements(1 + static_cast<int>(pick(3)), depth + 1);
  mixplace(places_.back());
  places_ = outer;
  --level_;
  out(indent() + "}\n");
}

// ---- structures of more than 256 bytes ------------------------------------------------------

// In one program in three: a structure of more than 256 bytes (256 to 304, or 512 to 526: the
// copy's pieces of 256 bytes end in a loop, two bytes, one byte or nothing), two of them in an
// array and one as a member of another, each with a pointer to it. Their bytes and their
// copies' code are taken from the statements' budget.
void ProgGen::bigglobals() {
  if (bigpick(3) != 0) return;
  bigwords_ = bigpick(4) == 0 ? 255 + static_cast<int>(bigpick(6)) : 127 + static_cast<int>(bigpick(24));
  bigtail_ = 1 + static_cast<int>(bigpick(3));
  out("struct BG { unsigned char h; unsigned int w[" + std::to_string(bigwords_) + "]; unsigned char t[" + std::to_string(bigtail_) +
      "]; };\nstruct BG bg[2];\nstruct BG *bgp = &bg[1];\n");
  out("struct BO { unsigned char c; struct BG in; };\nstruct BO bo;\nstruct BO *bop = &bo;\n");
  std::size_t bytes = 3 * (1 + 2 * static_cast<std::size_t>(bigwords_) + static_cast<std::size_t>(bigtail_)) + kBigCopies * kBigCopyCode;
  bigcost_ = bytes * 100 / 78;
}

// Values written into one large structure, that structure copied to another (the copy's value
// read, or copies chained), and the copy's bytes mixed in: the first, the last, those about
// the 256-byte boundaries of the copy's pieces.
void ProgGen::bigstatement() {
  ++bigcopies_;
  note("structure copy over 256 bytes");
  // An element by a constant index, or by one worked out from a global the statement does not change.
  auto element = [&] {
    if (bigpick(2)) return "bg[" + std::to_string(bigpick(2)) + "]";
    note("large structure copy through index");
    return "bg[(int)g" + std::to_string(bigpick(8)) + " & 1]";
  };
  auto place = [&] {
    switch (bigpick(5)) {
      case 0: note("large structure copy through pointer"); return std::string("(*bgp)");
      case 1: note("large member structure copy"); return std::string("bo.in");
      case 2: note("large member structure copy"); note("large structure copy through pointer"); return std::string("bop->in");
      default: return element();
    }
  };
  auto word = [&] {
    static const int kAround[] = {0, 126, 127, 128, 254, 255};
    int w = bigpick(3) == 0 ? bigwords_ - 1 : kAround[bigpick(6)];
    return std::to_string(std::min(w, bigwords_ - 1));
  };
  std::string tail = ".t[" + std::to_string(bigtail_ - 1) + "]";
  if (bigpick(4) == 0) out(indent() + "bgp = &bg[" + std::to_string(bigpick(2)) + "];\n");
  std::string source = place(), target = place();
  for (int n = 1 + static_cast<int>(bigpick(3)); n > 0; --n)
    out(indent() + source + ".w[" + word() + "] = " + std::to_string(bigpick(65536)) + "u;\n");
  out(indent() + source + ".h = " + std::to_string(bigpick(256)) + "u;\n");
  out(indent() + source + tail + " = " + std::to_string(bigpick(256)) + "u;\n");
  switch (bigpick(3)) {
    case 0: {
      // The reference reads a member beyond 256 bytes of the copy's value wrongly ((bg[0] =
      // bg[1]).w[144]): in its form the member is read from the place after the copy.
      note("member of a large structure copy");
      std::string w = word();
      out(indent() + alt("mix((unsigned long)(" + target + " = " + source + ").w[" + w + "])",
                         target + " = " + source + ";\n" + indent() + "mix((unsigned long)" + target + ".w[" + w + "])") + ";\n");
      break;
    }
    case 1: {
      note("chained large structure copy");
      // The reference leaves the outer copy undone when the middle place is the outer one
      // reached through an index (bg[1] = bg[i] = bg[0] of i 1): in its form the two copies
      // are statements of their own, the same in C.
      std::string middle = place();
      out(indent() + alt(target + " = " + middle + " = " + source, middle + " = " + source + ";\n" + indent() + target + " = " + middle) + ";\n");
      out(indent() + "mix((unsigned long)" + middle + ".w[" + word() + "] + (unsigned long)" + middle + ".h);\n");
      break;
    }
    default:
      out(indent() + target + " = " + source + ";\n");
      break;
  }
  out(indent() + "mix((unsigned long)" + target + ".h + (unsigned long)" + target + tail + ");\n");
  for (int n = 1 + static_cast<int>(bigpick(3)); n > 0; --n) out(indent() + "mix((unsigned long)" + target + ".w[" + word() + "]);\n");
}

// ---- logical expressions whose value is unused ------------------------------------------

// A statement of || or && whose value is unused, a comparison on its right of a bit-field or a
// _Bool with an effect (a call that mixes its argument in, bbi stepped), or of a _Bool reached
// through an effect with a pure value: only the effects are kept, and the comparison's operand
// read for nothing must not stop the compiler (csmith seed 40103: x || f() != s.b gave
// PANIC! VOID). The left side is a place's truth, an effect, a constant or a comparison of its
// own. No two effects are unsequenced. From the stream of its own.
void ProgGen::unusedlogic() {
  std::swap(random_, logicrandom_);
  std::vector<const Place*> fields;
  for (const Place& p : places_)
    if (p.width) fields.push_back(&p);
  // A place read whole, a bit-field wider than a byte through a call in the reference's form
  // (its wrong byte, see leaf).
  auto read = [&](const Place& p) {
    std::string text = placetext(p.text, std::to_string(pick(p.mask + 1)));
    return p.width > 8 ? alt(text, "wideu(" + text + ")") : text;
  };
  static const char* const kRel[] = {"<", "<=", ">", ">=", "==", "!="};
  // The compared operands are never negative: every common type compares them alike.
  auto effect = [&] {
    std::string call = "ue(" + intexpr(Sc::uint, 1) + ")";
    switch (pick(6)) {
      case 0: return "(unsigned char)" + call;
      case 1: return "(unsigned long)" + call;
      case 2: return std::string(pick(2) ? "bbi++" : "++bbi");
      default: return call;
    }
  };
  std::string compared, value;
  bool field = !fields.empty() && chance(50);
  if (field) {
    const Place* f = fields[pick(static_cast<unsigned>(fields.size()))];
    note("unused logical over a bit-field comparison");
    note(f->feature);
    compared = read(*f), value = effect();
  } else {
    note("unused logical over a bool comparison");
    static const char* const kBools[] = {"gb", "cb", "bb.a", "bb.b", "AB3", "bbat()->a", "bba[bbi++ & 1].b"};
    unsigned k = pick(static_cast<unsigned>(std::size(kBools)));
    compared = kBools[k];
    if (compared[0] == 'A') compared = target(compared, "(_Bool)" + compared);
    // A _Bool reached through an effect beside a pure value: the two sides are unsequenced.
    value = k >= 5 ? cast(Sc::uint, intexpr(Sc::uint, 1)) : effect();
  }
  std::string rel = kRel[pick(6)];
  std::string comparison = chance(50) ? value + " " + rel + " " + compared : compared + " " + rel + " " + value;
  auto left = [&]() -> std::string {
    switch (pick(5)) {
      case 0: return std::to_string(pick(2));
      case 1: return effect();
      case 2: return "(ck & " + std::to_string(1 + pick(3)) + ")";
      case 3: {
        // The reference refuses a float operand of && and || ("operands are not comparable":
        // g8 && ... of seeds 1074, 1244 and others of a long hunt): its form compares it
        // with 0, the same value in C.
        const Place* p = anyplace(false, false);
        if (!p) return "gb";
        std::string text = read(*p);
        return isfloat(p->type) ? alt(text, paren(text + " != 0.0f")) : text;
      }
      default: {
        // A plain int constant: beside any operand C with a 16-bit int and the model compare alike.
        const Place* p = anyplace(false, false);
        return p ? paren(read(*p) + " " + kRel[pick(6)] + " " + std::to_string(pick(256))) : "cb";
      }
    }
  };
  std::string op = pick(2) ? " || " : " && ";
  std::string text = left() + op + comparison;
  switch (pick(6)) {
    case 0: text = left() + (op == " || " ? " && " : " || ") + paren(text); break;
    case 1: text = "(void)" + paren(text); break;
    case 2: text = paren(comparison) + op + left(); break;
    default: break;
  }
  out(indent() + text + ";\n");
  out(indent() + "mix((unsigned long)bbi + 256UL * (unsigned long)bba[0].a + 512UL * (unsigned long)bba[1].b);\n");
  std::swap(random_, logicrandom_);
}

// A _Bool variable beside a byte: compared with it, an operand of a byte's operator and of a
// byte's compound assignment (c >= gb read the byte at the bit's address, s < gb of a signed s
// compared bytes, c & gb and c += gb stopped with PANIC! VOID). From the stream of its own.
void ProgGen::boolbytes() {
  std::swap(random_, logicrandom_);
  note("bool variable beside a byte");
  std::vector<const Place*> bytes;
  for (const Place& p : places_)
    if (p.width == 0 && !isfloat(p.type) && bitsof(p.type) == 8 && p.assignable) bytes.push_back(&p);
  if (!bytes.empty()) {
    const Place& byte = *bytes[pick(static_cast<unsigned>(bytes.size()))];
    std::string place = placetext(byte.text, std::to_string(pick(byte.mask + 1)));
    static const char* const kBools[] = {"gb", "cb", "bb.a", "AB3"};
    std::string bit = kBools[pick(static_cast<unsigned>(std::size(kBools)))];
    static const char* const kRel[] = {"<", "<=", ">", ">=", "==", "!="};
    static const char* const kOps[] = {"&", "|", "^", "+", "-", "*"};
    std::string op = kOps[pick(6)];
    out(indent() + "mix((unsigned long)(" + place + " " + kRel[pick(6)] + " " + bit + ") + 2UL * (unsigned long)(" + bit + " " +
        kRel[pick(6)] + " " + place + "));\n");
    out(indent() + "mix((unsigned long)(unsigned char)(" + (pick(2) ? place + " " + op + " " + bit : bit + " " + op + " " + place) + "));\n");
    // A shift of the byte's value, unsigned: a negative one shifted left is undefined.
    out(indent() + "mix((unsigned long)((unsigned char)" + place + (pick(2) ? " << " : " >> ") + bit + "));\n");
    // A signed byte shifted in place would be shifted as a negative int.
    static const char* const kAssigns[] = {" += ", " -= ", " &= ", " |= ", " ^= ", " *= ", " <<= ", " >>= "};
    std::string assign = kAssigns[pick(byte.type == Sc::uchar ? 8 : 6)];
    out(indent() + place + assign + bit + ";\n");
    mixplace(Place{place, byte.type, 0, true, 0, ""});
  }
  std::swap(random_, logicrandom_);
}

// A structure passed by value from a comma whose first part makes a call, ending in a
// structure read through a pointer or an index (sum((ue(x), *sp), k) stopped cg05 with
// PANIC! VOID: csmith seed 40378), or read through an index that makes a call. SDCC: a pointer
// from the comma. From the stream of its own.
void ProgGen::commaargument() {
  std::swap(random_, logicrandom_);
  note("structure argument from a comma after a call");
  static const char* const kSources[] = {"*sp", "sa[%]", "sop->in", "so[%].in"};
  std::string source = kSources[pick(4)];
  if (std::size_t at = source.find('%'); at != std::string::npos)
    source.replace(at, 1, source[0] == 's' && source[1] == 'a' ? copyindex(expr(Sc::sint, 1)) : std::to_string(pick(2)));
  // Or an element whose index makes a call, with or without the comma (sum(sa[h0(x, y) & 3], k)
  // stopped with PANIC! VOID as well).
  bool indexcall = pick(3) == 0;
  if (indexcall) {
    note("structure argument through an index from a call");
    source = "sa[" + copyindex(call(Sc::sint, 1)) + "]";
  }
  std::string effect = "ue(" + intexpr(Sc::uint, 1) + ")";
  if (pick(3) == 0) effect += ", ue(" + std::to_string(pick(100)) + "u)";
  std::string argument = indexcall && pick(2) ? alt(source, "&" + paren(source)) : "(" + effect + ", " + alt(source, "&" + paren(source)) + ")";
  out(indent() + "mix((unsigned long)sum(" + argument + ", " + intexpr(Sc::sint, 1) + "));\n");
  std::swap(random_, logicrandom_);
}

// A ?: of structures, copied and passed by value (q = k ? h : g stopped cg05 with PANIC!
// VOID). SDCC: the structure through a ?: of the branches' addresses. From the stream of its
// own.
void ProgGen::recordcondition() {
  std::swap(random_, logicrandom_);
  note("structure conditional");
  auto place = [&](bool source) {
    static const char* const kPlaces[] = {"sa[%]", "so[%].in", "*sp", "sop->in", "ls"};
    unsigned count = source ? (localrecord_ ? 5 : 4) : 2;
    std::string text = kPlaces[pick(count)];
    if (std::size_t at = text.find('%'); at != std::string::npos)
      text.replace(at, 1, source && text[1] == 'a' ? copyindex(expr(Sc::sint, 1)) : std::to_string(pick(text[1] == 'a' ? 4 : 2)));
    return text;
  };
  std::string condition = expr(Sc::sint, 1), a = place(true), b = place(true);
  std::string value = alt(paren(condition) + " ? " + a + " : " + b, "*(" + paren(condition) + " ? &" + paren(a) + " : &" + paren(b) + ")");
  if (pick(2)) {
    std::string target = place(false);
    out(indent() + target + " = " + value + ";\n");
    for (const auto& m : records_[0].members) mixplace(Place{target + "." + m.name, m.type, 0, true, 0, ""});
  } else {
    std::string sdcc = "(" + paren(condition) + " ? &" + paren(a) + " : &" + paren(b) + ")";
    out(indent() + "mix((unsigned long)sum(" + alt(paren(condition) + " ? " + a + " : " + b, sdcc) + ", " + intexpr(Sc::sint, 1) + "));\n");
  }
  std::swap(random_, logicrandom_);
}

// ---- objects at absolute addresses among the frames, a function called from #asm ----------

// In one program in two, from a stream of its own: objects placed with @ in the page zero that
// the linker fills, at addresses drawn among the frames' bytes (a byte, a word, a byte array),
// and tz, whose locals live across a call of the chain of large frames and of za, a function
// with a frame of its own that tz calls from #asm. The objects keep their values past the
// frames laid around them, tz's locals past za's frame. For SDCC and the host they are plain
// globals and za is called. Gives main's call of tz, or nothing.
std::string ProgGen::pagezerocrossing(unsigned seed) {
  if (!pagezeroprogram(seed)) return "";
  std::mt19937 random(seed ^ 0x2E50u);
  random.discard(1);
  auto draw = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  note("object at an absolute address among the frames");
  note("function called from #asm");
  // Three objects of 1, 2 and 3 bytes side by side in some order, where the frames begin:
  // above the library's cells and the program's page-zero data (from 0x50 to some 0x80), below
  // the blocks of the frames that the calls from main lay above them. The frames go around
  // them, the first small blocks below them and the deep ones above (a run of bytes higher up
  // would split the frames' area where its large blocks lie, and what is laid around it often
  // no longer fits: a limit of page zero, not a fault).
  constexpr unsigned kFrom = 0x82, kTo = 0x8A;
  unsigned order = draw(6), base = kFrom + draw(kTo - kFrom);
  const unsigned sizes[3] = {1, 2, 3};
  static const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  unsigned at[3];
  for (int k : kOrders[order]) {
    at[k] = base;
    base += sizes[k];
  }
  auto hex = [](unsigned v) {
    static const char* const kDigits = "0123456789abcdef";
    return std::string("0x") + kDigits[v >> 4 & 15] + kDigits[v & 15];
  };
  const std::string far = alt("", "__xdata ");
  out(target("unsigned char PZ0 @ " + hex(at[0]) + ";\nunsigned int PZ1 @ " + hex(at[1]) + ";\nunsigned char PZ2[3] @ " +
                 hex(at[2]) + ";\n",
             far + "unsigned char PZ0;\n" + far + "unsigned int PZ1;\n" + far + "unsigned char PZ2[3];\n"));
  out(far + "unsigned char zk;\n");
  const std::string n = std::to_string(6 + draw(12)), m = std::to_string(2 + draw(2));
  out("void za(void) {\n  unsigned char t[" + n + "];\n  unsigned char i;\n  for (i = 0; i < " + n + "; i++) t[i] = (unsigned char)(zk * " +
      std::to_string(1 + 2 * draw(20)) + "u + i);\n  zk = 0;\n  for (i = 0; i < " + n + "; i++) zk = (unsigned char)(zk + t[i]);\n}\n");
  auto byte = [&] { return std::to_string(draw(256)) + "u"; };
  auto word = [&] { return std::to_string(draw(65536)) + "u"; };
  out("void tz(void) {\n  unsigned int loc[" + m + "];\n  unsigned char i;\n");
  out("  PZ0 = " + byte() + ";\n  PZ1 = " + word() + ";\n  PZ2[0] = " + byte() + ";\n  PZ2[1] = " + byte() + ";\n  PZ2[2] = " + byte() +
      ";\n");
  out("  for (i = 0; i < " + m + "; i++) loc[i] = (unsigned int)(PZ1 + i * " + std::to_string(1 + draw(300)) + "u);\n");
  const std::string chaincall = "  mix((unsigned long)chain1(" + word() + "));\n";
  const std::string asmcall = "  zk = " + byte() + ";\n" + target("#asm\n\tjsr\t_za\n#endasm\n", "  za();\n") + "  mix((unsigned long)zk);\n";
  out(draw(2) ? chaincall + asmcall : asmcall + chaincall);
  out("  mix((unsigned long)PZ0);\n  mix((unsigned long)PZ1);\n  mix((unsigned long)PZ2[0] + 256UL * (unsigned long)PZ2[2]);\n");
  out("  for (i = 0; i < " + m + "; i++) mix((unsigned long)loc[i]);\n");
  out("  PZ1 = (unsigned int)(PZ1 * 3u + PZ0 + PZ2[1]);\n  mix((unsigned long)PZ1);\n}\n");
  return "  tz();\n";
}

// ---- functions that call themselves ------------------------------------------------------

// Functions that call themselves, each to a depth of kRecursionMask, and the test function tr
// that calls them, written from a stream of their own after the tables' functions: sr0
// returns a structure, and its self-calls' results are assigned, read as members in
// expressions, met twice in one expression, given as another self-call's argument, returned
// directly and through a ?:; sr1 hands down the addresses of its caller's objects and changes
// them at each depth; sr2 returns a value through such an address, called from expressions.
// tr calls them with its locals' addresses and from expressions, and passes sr0's result by
// value. Only unsigned arithmetic, whose low bits the model computes alike, and only values
// that no other part of an expression changes. SDCC: sr0 writes its result through a pointer
// to its caller's place, which is a local of each caller; every one of them is reentrant.
void ProgGen::selfcalls() {
  std::swap(random_, selfrandom_);
  std::vector<Func> callable = funcs_;
  // The structure, its members in an order of the seed's.
  static const char* const kMembers[] = {"unsigned int a;", "unsigned char c;", "unsigned long b;"};
  unsigned first = pick(3);
  out("struct SR {");
  for (unsigned i = 0; i < 3; ++i) out(std::string(" ") + kMembers[(first + i) % 3]);
  out(" };\n");
  auto u = [&](unsigned n) { return std::to_string(1 + pick(n)) + "u"; };
  note("self-call returning a structure");
  out("struct SR sr0(unsigned char d, unsigned int k) REENT {\n  struct SR r, s;\n",
      "void sr0(struct SR *r_, unsigned char d, unsigned int k) REENT {\n  struct SR r, s, t, v;\n");
  std::string step = u(200);
  out("  unsigned char buf[3];\n  buf[0] = (unsigned char)k;\n  buf[1] = (unsigned char)(k >> 8);\n  buf[2] = (unsigned char)(d + " + step + ");\n");
  // The deepest call's result from its argument alone. Each draw in a statement of its own:
  // the order in which one expression's operands are worked out is the host compiler's.
  std::string times = u(250);
  std::string plus = u(60000);
  std::string mask = u(255);
  std::string longtimes = u(70000);
  std::string longplus = u(100000);
  out("  if (d == 0) {\n    r.a = k * " + times + " + " + plus + ";\n    r.c = (unsigned char)(k ^ " + mask + ");\n    r.b = (unsigned long)k * " +
      longtimes + " + " + longplus + ";\n");
  out("    return r;\n  }\n", "    *r_ = r;\n    return;\n  }\n");
  out("  r = sr0(d - 1, k + buf[d % 3]);\n", "  sr0(&r, d - 1, k + buf[d % 3]);\n");
  // At most four self-calls at each depth: the first, the middle statements', the return's.
  int calls = 1;
  for (int n = 1 + static_cast<int>(pick(2)); n > 0; --n) {
    std::string c1 = u(9);
    std::string c2 = u(300);
    switch (pick(4)) {
      case 0:
        note("self-call's member in an expression");
        out("  r.a += sr0(d - 1, r.a & 15u).c * " + c1 + ";\n", "  sr0(&t, d - 1, r.a & 15u);\n  r.a += t.c * " + c1 + ";\n");
        calls += 1;
        break;
      case 1:
        if (calls + 2 > 3) continue;
        note("self-calls in one expression");
        out("  r.b ^= (unsigned long)sr0(d - 1, k >> 1).a + sr0(d - 1, k + " + c2 + ").c;\n",
            "  sr0(&t, d - 1, k >> 1);\n  sr0(&v, d - 1, k + " + c2 + ");\n  r.b ^= (unsigned long)t.a + v.c;\n");
        calls += 2;
        break;
      case 2:
        if (calls + 2 > 3) continue;
        note("self-call as a self-call's argument");
        out("  r.c = (unsigned char)(r.c + sr0(d - 1, sr0(d - 1, k ^ " + c2 + ").a & 7u).c);\n",
            "  sr0(&t, d - 1, k ^ " + c2 + ");\n  sr0(&v, d - 1, t.a & 7u);\n  r.c = (unsigned char)(r.c + v.c);\n");
        calls += 2;
        break;
      default:
        out("  s = sr0(d - 1, (unsigned int)r.c + " + c2 + ");\n", "  sr0(&s, d - 1, (unsigned int)r.c + " + c2 + ");\n");
        out("  r.b += s.b ^ s.a;\n  r.a ^= s.c;\n");
        calls += 1;
        break;
    }
  }
  switch (calls < 4 ? pick(3) : 0) {
    case 0: out("  return r;\n}\n", "  *r_ = r;\n}\n"); break;
    case 1:
      note("self-call returned directly");
      out("  if (d & 1u) return sr0(d - 1, r.a ^ k);\n  return r;\n}\n", "  if (d & 1u) {\n    sr0(r_, d - 1, r.a ^ k);\n    return;\n  }\n  *r_ = r;\n}\n");
      break;
    default: {
      note("self-call in a conditional");
      std::string c = u(300);
      out("  return (r.c & 1u) ? sr0(d - 1, r.a + " + c + ") : r;\n}\n", "  if (r.c & 1u) sr0(r_, d - 1, r.a + " + c + ");\n  else *r_ = r;\n}\n");
      break;
    }
  }
  out("unsigned long srsum(struct SR v) REENT {\n", "unsigned long srsum(struct SR *v_) REENT {\n  struct SR v;\n  v = *v_;\n");
  out("  return v.b + " + binary(Sc::uint, "v.a", "*", u(9)) + " + v.c;\n}\n");
  // The addresses of the caller's objects handed down, the objects changed at each depth.
  out("void sr1(unsigned long *p, unsigned int *q, unsigned char n) REENT {\n  unsigned int loc = (unsigned int)n * " + u(300) + " + *q;\n");
  std::string flip = u(60000);
  std::string scale = u(7);
  std::string bottom = u(100000);
  out("  *q += loc ^ " + flip + ";\n  if (n) {\n    sr1(p, q, n - 1);\n    *p = *p * " + scale + " + *q + loc;\n  } else {\n    *p += " +
      bottom + ";\n  }\n}\n");
  out("unsigned int sr2(unsigned int *q, unsigned char n) REENT {\n  unsigned int t;\n  if (n == 0) return *q ^ " + u(60000) + ";\n  *q += n;\n");
  out("  t = sr2(q, n - 1);\n  return t * " + u(9) + " + *q;\n}\n");
  out(alt("", "__xdata ") + "unsigned long srg = " + u(100000) + ";\n");
  std::string word = u(60000);
  std::string wide = u(100000);
  out("void tr(void) REENT {\n  unsigned int lw = " + word + ", lx;\n  unsigned long lu = " + wide + ";\n  struct SR lr;\n  unsigned char i;\n",
      "void tr(void) REENT {\n  unsigned int lw = " + word + ", lx;\n  unsigned long lu = " + wide + ";\n  struct SR lr, t1, t2;\n  unsigned char i;\n");
  for (int n = 4 + static_cast<int>(pick(4)); n > 0; --n) selfcallstatement();
  out("}\n");
  funcs_ = callable;
  std::swap(random_, selfrandom_);
}

// One statement of tr. The depth is a byte masked by kRecursionMask, the other arguments are
// expressions that only read.
void ProgGen::selfcallstatement() {
  auto depth = [&] { return paren(expr(Sc::uchar, 0)) + " & " + kRecursionMask + "u"; };
  auto value = [&] { return expr(Sc::uint, 1); };
  const std::string in = indent();
  switch (pick(6)) {
    case 0: {
      note("self-call's member in an expression");
      std::string d1 = depth();
      std::string k1 = value();
      std::string d2 = depth();
      std::string k2 = value();
      out(in + "mix((unsigned long)sr0(" + d1 + ", " + k1 + ").a + sr0(" + d2 + ", " + k2 + ").c);\n",
          in + "sr0(&t1, " + d1 + ", " + k1 + ");\n" + in + "sr0(&t2, " + d2 + ", " + k2 + ");\n" + in + "mix((unsigned long)t1.a + t2.c);\n");
      break;
    }
    case 1: {
      std::string d = depth();
      std::string k = value();
      out(in + "lr = sr0(" + d + ", " + k + ");\n", in + "sr0(&lr, " + d + ", " + k + ");\n");
      out(in + "mix(lr.b ^ lr.a);\n" + in + "mix((unsigned long)lr.c);\n");
      break;
    }
    case 2: {
      note("self-call result passed on");
      std::string d = depth();
      std::string k = value();
      out(in + "mix(srsum(sr0(" + d + ", " + k + ")));\n", in + "sr0(&t1, " + d + ", " + k + ");\n" + in + "mix(srsum(&t1));\n");
      break;
    }
    case 3: {
      note("address handed down a self-call");
      std::string target = pick(2) ? "&lu" : "&srg";
      out(in + "sr1(" + target + ", &lw, " + depth() + ");\n" + in + "mix(lu ^ srg);\n" + in + "mix(lw);\n");
      break;
    }
    case 4:
      note("self-call with a pointer in an expression");
      out(in + "i = (unsigned char)(" + depth() + ");\n");
      out(in + "lx = " + binary(Sc::uint, "sr2(&lw, i)", "*", "3u") + " + (unsigned int)i;\n" + in + "mix(lx ^ lw);\n");
      break;
    default: {
      note("self-call in a conditional");
      std::string k = value();
      out(in + "for (i = 0; i < 2; i++) {\n");
      out(in + "  lr = (lw & 1u) ? sr0(i, " + k + ") : sr0(i + 1, lw);\n",
          in + "  if (lw & 1u) sr0(&lr, i, " + k + ");\n" + in + "  else sr0(&lr, i + 1, lw);\n");
      out(in + "  lw += lr.c;\n" + in + "}\n" + in + "mix(lw);\n");
      break;
    }
  }
}

// ---- volatile bit-fields -----------------------------------------------------------------

// A volatile structure of bit-fields, the record of bf, and the test function tv that reads,
// compares and changes its fields directly and through a pointer, as the other test functions
// do bf's, from a stream of its own: the 16-bit units of a volatile object are read whole,
// and so by other code than a plain object's. SDCC: the objects in its external memory, not
// volatile.
void ProgGen::volatilefields() {
  std::swap(random_, volrandom_);
  std::vector<Place> outer = places_;
  std::string init;
  for (const auto& m : records_[1].members)
    init += (init.empty() ? "" : ", ") + (m.width ? std::to_string(pick(1u << std::min(m.width, 15))) : constant(m.type));
  // The reference reads a volatile bit-field wider than a byte from the wrong bytes (seeds 9
  // and 11 of the first programs): its form is a plain structure, whose fields it reads right.
  const std::string far = alt("", "__xdata ");
  const std::string qualifier = alt("volatile ", "");
  out(far + qualifier + "struct SB vb = {" + init + "};\n" + far + qualifier + "struct SB *vbp = &vb;\n");
  places_.clear();
  for (const auto& m : records_[1].members) {
    places_.push_back({"vb." + m.name, m.type, m.width, true, 0, m.width ? "volatile bit-field" : "global volatile"});
    places_.push_back({"vbp->" + m.name, m.type, m.width, true, 0, m.width ? "volatile bit-field" : "global volatile"});
  }
  out("void tv(void) {\n");
  for (int n = 3 + static_cast<int>(pick(4)); n > 0; --n) {
    if (pick(3)) {
      fieldstatement();
    } else {
      std::string value = expr(Sc::uint, 2);
      out(indent() + "mix((unsigned long)" + paren(value) + ");\n");
    }
  }
  out("}\n");
  places_ = outer;
  std::swap(random_, volrandom_);
}

// ---- #if over constant expressions --------------------------------------------------------

// No division or shift (no value out of range), negation of unsigned values alone (no
// overflow): nothing a constant expression may not hold.
ProgGen::IfExpr ProgGen::ifexpr(int depth) {
  if (depth <= 0 || chance(25)) {
    Sc t = static_cast<Sc>(pick(8));
    std::string text = constant(t);
    return {text, paren(text), promoted(t, text)};
  }
  IfExpr a = ifexpr(depth - 1);
  switch (pick(6)) {
    case 0:
    case 1: {
      static const char* const kRel[] = {"<", "<=", ">", ">=", "==", "!="};
      IfExpr b = ifexpr(depth - 1);
      std::string rel = kRel[pick(6)];
      Sc ct = common(a.type, b.type);
      return {paren(a.plain + " " + rel + " " + b.plain), paren(to(ct, a.typed) + " " + rel + " " + to(ct, b.typed)), Sc::sint};
    }
    case 2: {
      static const char* const kBitwise[] = {"&", "|", "^"};
      IfExpr b = ifexpr(depth - 1);
      std::string op = kBitwise[pick(3)];
      Sc ct = common(a.type, b.type);
      return {paren(a.plain + " " + op + " " + b.plain), to(ct, to(ct, a.typed) + " " + op + " " + to(ct, b.typed)), ct};
    }
    case 3: {
      IfExpr b = ifexpr(depth - 1);
      std::string op = pick(2) ? " && " : " || ";
      return {paren(a.plain + op + b.plain), paren(a.typed + op + b.typed), Sc::sint};
    }
    case 4: {
      if (pick(3) == 0) return {paren("!" + paren(a.plain)), paren("!" + a.typed), Sc::sint};
      std::string op = issigned(a.type) || pick(2) ? "~" : "-";
      return {paren(op + paren(a.plain)), to(a.type, op + to(a.type, a.typed)), a.type};
    }
    default: {
      IfExpr b = ifexpr(depth - 1), c = ifexpr(depth - 1);
      Sc ct = common(b.type, c.type);
      return {paren(a.plain + " ? " + b.plain + " : " + c.plain), paren(a.typed + " ? " + to(ct, b.typed) + " : " + to(ct, c.typed)),
              ct};
    }
  }
}

void ProgGen::ifconstants() {
  std::swap(random_, ifrandom_);
  std::string mixes;
  for (int n = 1, count = 2 + static_cast<int>(pick(3)); n <= count; ++n) {
    std::string name = "PP" + std::to_string(n);
    IfExpr first = ifexpr(3);
    note("#if over a constant expression");
    std::string directives = "#if " + first.plain + "\n#define " + name + " 1\n";
    std::string code = paren(first.typed) + " ? 1 : ";
    if (chance(50)) {
      IfExpr second = ifexpr(3);
      note("#elif over a constant expression");
      directives += "#elif " + second.plain + "\n#define " + name + " 2\n";
      code += paren(second.typed) + " ? 2 : ";
    }
    directives += "#else\n#define " + name + " 0\n#endif\n";
    std::string definition = "#define " + name + " " + paren(code + "0") + "\n";
    out(model(directives, definition), definition);
    mixes += "  mix(" + name + ");\n";
  }
  out("void tp(void) {\n" + mixes + "}\n");
  std::swap(random_, ifrandom_);
}

// ---- the interrupt program ---------------------------------------------------------------

// The interrupt program (see proggen.h), written by the same output functions into buffers of
// its own, from a stream of its own. main is short, as the test runs it once for each of its
// steps: it computes with routines the interrupt function may use too (a long multiply, an
// unsigned divide, a float addition and conversion), calls a function with a frame and one
// that calls itself, and folds what it computes into ck; the interrupt function changes only
// its own globals, folds them into ick and counts itself in ticks. Floats stay on a grid of
// 1/32 below 4096, exact in every operation.
void ProgGen::interrupts(unsigned seed) {
  std::swap(random_, irqrandom_);
  std::swap(hc05_, irqhc05_);
  std::swap(sdcc_, irqnone_);
  std::swap(host_, irqhost_);
  static const char* const kKinds[] = {"routines", "a function", "nothing"};
  irqkind_ = kKinds[pick(3)];
  note("interrupt calling " + irqkind_);
  auto u = [&](unsigned n) { return std::to_string(1 + pick(n)) + "u"; };
  out("/* interrupt program " + std::to_string(seed) + " of the program generator: an interrupt function calling " + irqkind_ + " */\n");
  outexact("@builtin void cli(void);\n", "#include <inttypes.h>\n#include <stdio.h>\n#define cli()\n");
  // A mix of whole bytes, which the shifts move without a loop: main stays short.
  out("unsigned long ck;\nvoid mix(unsigned long v) { ck = ((ck << 8) | (ck >> 24)) ^ v; ck += 0x9E37u; }\n");
  // The interrupt's data, then main's.
  std::string il = u(100000);
  std::string iu = u(60000);
  std::string ib = u(255);
  out("unsigned int ick;\nint ticks;\nunsigned long il = " + il + ";\nunsigned int iu = " + iu + ";\nfloat ifl = " + kFloats[pick(kFloats.size())] +
      ";\nunsigned char ib = " + ib + ";\n");
  std::string ml;
  for (int i = 0; i < 4; ++i) ml += (i ? ", " : "") + constant(Sc::slong);
  out("long ml[4] = {" + ml + "};\nunsigned int mu = " + u(60000) + ";\n");
  std::string times = u(250);
  out("unsigned int mf(unsigned int a, unsigned char b) {\n  unsigned int t = a * " + times + " + b;\n  return t ^ (t >> 3);\n}\n");
  out("unsigned int mrec(unsigned char n, unsigned int a) {\n  if (n == 0) return a;\n  return mrec(n - 1, a * 3u + n) ^ n;\n}\n");
  std::string work = interruptwork(irqkind_);
  outexact("@interrupt void tick(void) {\n", "void tick(void) {\n");
  out(work + "  ticks++;\n}\n");
  std::string s = constant(Sc::slong);
  std::string m = u(60000);
  std::string f = kFloats[pick(kFloats.size())];
  std::string rounds = std::to_string(1 + pick(2));
  outexact("int main(void) {\n", "int main(void) {\n");
  out("  unsigned char i;\n  long s = " + s + ";\n  unsigned int u = " + m + ";\n  float f = " + f + ";\n  cli();\n");
  out("  for (i = 0; i < " + rounds + "; i++) {\n    s += ml[i & 3] * (long)(u & 255u);\n    u = u / (unsigned int)(i + 3) + (unsigned int)s;\n  }\n");
  out("  f = f + 0.25f;\n  mix((unsigned long)s ^ (unsigned long)(long)(f * 4.0f));\n  mix((unsigned long)mf(u, i) << 16 | mrec(i & 1u, mu));\n");
  outexact("  return 0;\n}\n", "  tick();\n  printf(\"%08\" PRIx32 \"\\n%04x\\n\", ck, (unsigned)ick);\n  return 0;\n}\n");
  std::swap(host_, irqhost_);
  std::swap(sdcc_, irqnone_);
  std::swap(hc05_, irqhc05_);
  std::swap(random_, irqrandom_);
  irqnone_.clear();
}

// The interrupt function's work by its kind: long, unsigned and float arithmetic through the
// run-time routines alone; calls of a function of its own (with a frame, which main does not
// call), whose arithmetic takes routines too; or byte and word arithmetic that calls nothing.
std::string ProgGen::interruptwork(const std::string& kind) {
  auto u = [&](unsigned n) { return std::to_string(1 + pick(n)) + "u"; };
  static const char* const kDivisors[] = {"3u", "5u", "7u", "10u"};
  if (kind == "routines") {
    // One to three of: a long multiply and addition, a float multiply and addition and a
    // conversion, an unsigned divide. The routines of the first two keep c_reg (compound
    // assignments take the routines' g entries), so that the function's own code may never
    // write c_reg, which the routines' calls alone must make it save.
    unsigned which = 1 + pick(7);
    std::string text;
    if (which & 1) {
      std::string times = u(300);
      std::string plus = u(60000);
      text += "  il *= " + times + ";\n  il += " + plus + ";\n";
    }
    if (which & 2) text += "  ifl *= 0.5f;\n  ifl += 0.25f;\n  il ^= (unsigned long)(long)(ifl * 32.0f);\n";
    if (which & 4) {
      std::string divisor = kDivisors[pick(4)];
      text += "  iu = iu / " + divisor + " + (unsigned int)(il >> 8);\n  ick ^= iu;\n";
    }
    return text + "  ick ^= (unsigned int)il;\n";
  }
  if (kind == "a function") {
    std::string times = u(250);
    out("unsigned int ih(unsigned int a, unsigned char b) {\n  unsigned int t = a * " + times + " + b;\n  return t ^ (t >> 2);\n}\n");
    return "  iu = ih(iu, ib);\n  il += ih((unsigned int)il, (unsigned char)iu);\n  ick ^= iu + (unsigned int)il;\n";
  }
  std::string plus = u(60000);
  return "  iu = (iu << 1) + " + plus + ";\n  ib = (unsigned char)(ib + (unsigned char)iu);\n  ick ^= iu + ib;\n";
}

// ---- top-level #asm blocks between the functions ------------------------------------------

namespace {

// The loads a block may end with: ones the C functions start with (the run-time cells an
// interrupt function saves first, constants, a byte of ck), so that a walk that took the
// block's load for the function's own would find it.
constexpr std::array<const char*, 10> kAsmLoads = {"\tlda\t#0",    "\tldx\t#0",  "\tlda\t#1",  "\tldx\t#3",    "\tlda\tc_reg",
                                                   "\tlda\tc_lreg+3", "\tldx\tc_h", "\tlda\tc_h", "\tlda\t_ck+3", "\tldx\t_ck"};
// Data a block may end with: the bytes of lda #0 and of ldx #3, a word.
constexpr std::array<const char*, 3> kAsmData = {"\tdc.b\t$A6,0", "\tdc.b\t$AE,3", "\tdc.w\t"};
// What a helper does before its end: registers alone, which C code does not keep across #asm.
constexpr std::array<const char*, 4> kAsmBodies = {"\tclra", "\tldx\t#5", "\ttax", "\tnop"};
// The ways a block ends, as the features name them.
constexpr std::array<const char*, 6> kAsmEnds = {"rts", "rti", "jmp", "bra", "a load", "data"};

// Whether a line of a program's text begins a function's definition: at the first column, a
// declarator's parenthesis before any '=', and no ';' at its end (a declaration's).
bool definitionline(std::string_view line) {
  if (line.empty() || !(std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '@')) return false;
  std::size_t paren = line.find('('), equals = line.find('=');
  return paren != std::string_view::npos && (equals == std::string_view::npos || paren < equals) && line.back() != ';';
}

// Whether a line of a function's body declares a local: its first word names a type.
bool declarationline(std::string_view line) {
  static const char* const kTypes[] = {"unsigned", "signed", "char",  "short",    "int",   "long",     "float",
                                       "struct",   "union",  "static", "register", "const", "volatile", "_Bool"};
  std::size_t from = line.find_first_not_of(' ');
  if (from == std::string_view::npos) return false;
  std::size_t to = from;
  while (to < line.size() && (std::isalnum(static_cast<unsigned char>(line[to])) || line[to] == '_')) ++to;
  std::string_view word = line.substr(from, to - from);
  return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return word == t; });
}

}  // namespace

// Before a function's definition, one time in five (in the interrupt program one in three,
// before the interrupt function seven in eight), a block of text in assembly: switched to the
// code section, a label most times, a line or two of register work, and an end of one of the
// kinds above. main calls some of the helpers that end in rts, from #asm after its locals.
std::string ProgGen::asmblocks(const std::string& text, std::mt19937& random, bool interruptprogram) {
  auto draw = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::string result, calls;
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.emplace_back(text.data() + at, end - at);
    at = end;
  }
  int mainbody = -1;  // the line of main's body before which its calls go
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    std::string_view bare = line.substr(0, line.find('\n'));
    if (static_cast<int>(i) == mainbody) {
      result += calls;
      mainbody = -1;
    }
    if (!definitionline(bare)) {
      result += line;
      continue;
    }
    bool interrupt = bare.starts_with("@interrupt");
    if (bare.starts_with("int main(")) {
      mainbody = static_cast<int>(i) + 1;
      while (mainbody < static_cast<int>(lines.size()) && declarationline(lines[static_cast<std::size_t>(mainbody)])) ++mainbody;
    }
    if (interrupt ? draw(8) == 0 : draw(interruptprogram ? 3 : 5) != 0) {
      result += line;
      continue;
    }
    if (interrupt) note("#asm block before an interrupt function");
    const std::string label = "_xa" + std::to_string(++asmlabels_);
    unsigned kind = draw(static_cast<unsigned>(kAsmEnds.size()));
    note(std::string("#asm block ending in ") + kAsmEnds[kind]);
    std::string block = "#asm\n\tswitch\t.text\n";
    std::string last;
    switch (kind) {
      case 0: last = "\trts"; break;
      case 1: last = "\trti"; break;
      case 2: last = "\tjmp\t" + label; break;
      case 3: last = "\tbra\t" + label; break;
      case 4: last = kAsmLoads[draw(static_cast<unsigned>(kAsmLoads.size()))]; break;
      default: last = kAsmData[draw(static_cast<unsigned>(kAsmData.size()))]; break;
    }
    bool named = last.ends_with("dc.w\t");  // the block's own address as data
    if (named) last += label;
    // A run-time cell the load names is the library's: declared, as the generated code does.
    if (std::size_t at = last.find("c_"); at != std::string::npos) {
      std::string cell = last.substr(at);
      block += "\txref.b\t" + cell.substr(0, cell.find('+')) + "\n";
    }
    bool called = kind == 0 && draw(2) == 0;
    if (kind == 2 || kind == 3 || called || named || draw(3) != 0) block += label + ":\n";
    for (unsigned n = draw(3); n > 0; --n) block += std::string(kAsmBodies[draw(static_cast<unsigned>(kAsmBodies.size()))]) + "\n";
    // A routine's loop: a count in X down to zero, and a bit branch over a line, each to a
    // label of the block (co05 once refused every conditional branch outside a function).
    const std::string local = label.substr(1);
    if (draw(3) == 0) {
      note("#asm block with a loop");
      block += "\tldx\t#" + std::to_string(1 + draw(4)) + "\n" + local + "l:\n\tdecx\n\tbne\t" + local + "l\n";
    }
    if (draw(4) == 0) {
      note("#asm block with a bit branch");
      if (block.find("\txref.b\tc_reg\n") == std::string::npos) block.insert(block.find('\n') + 1, "\txref.b\tc_reg\n");
      block += std::string(draw(2) ? "\tbrset\t" : "\tbrclr\t") + std::to_string(draw(8)) + ",c_reg," + local + "s\n\tnop\n" + local + "s:\n";
    }
    block += last + "\n#endasm\n";
    result += block;
    result += line;
    if (called) {
      note("#asm helper called from main");
      calls += "#asm\n\tjsr\t" + label + "\n#endasm\n";
    }
  }
  return result;
}

}  // namespace fuzz
