// The generator of programs of several files (see unitgen.h).
#include "tests/codegen/fuzz/unitgen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

namespace fuzz {

namespace {

// Each text must equal the one given to note() letter for letter: the coverage test wants every
// listed text counted and every counted text listed.
const char* const kFeatureNames[] = {
    "device header shared by the units", "object of a shared header in page zero", "static data of one name in each unit",
    "static functions of one name in two units", "static function beside a public one of its name",
    "public function called from another unit", "call into another unit's caller", "long arithmetic",
};

// The generator's type names and what each dialect calls them.
struct TypeName {
  const char* name;
  const char* target;
  const char* host;
};
constexpr TypeName kTypeNames[] = {{"U8", "unsigned char", "uint8_t"}, {"U16", "unsigned int", "uint16_t"}, {"U32", "unsigned long", "uint32_t"}};

// The text with the generator's type names written as the dialect names them.
std::string dialect(const std::string& text, bool host) {
  std::string result;
  // Only a whole word is replaced, with no letter, digit or underscore on either side: (U16)s
  // becomes (unsigned int)s, while a longer identifier containing U16 stays as it is.
  for (std::size_t at = 0; at < text.size();) {
    bool done = false;
    for (const TypeName& t : kTypeNames) {
      std::size_t n = std::char_traits<char>::length(t.name);
      bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
      bool ends = at + n >= text.size() || !(std::isalnum(static_cast<unsigned char>(text[at + n])) || text[at + n] == '_');
      if (starts && ends && text.compare(at, n, t.name) == 0) {
        result += host ? t.host : t.target;
        at += n;
        done = true;
        break;
      }
    }
    if (!done) result += text[at++];
  }
  return result;
}

// Names of the functions: the static one beside another unit's public one, and the static
// ones of two units.
constexpr std::array<const char*, 3> kSharedNames = {"calc", "step", "scale"};
// No name here may also stand in kSharedNames, because one unit defines a static function from
// each list.
constexpr std::array<const char*, 3> kTwinNames = {"twice", "fold", "spin"};

}  // namespace

const std::vector<std::string>& UnitGen::featurenames() {
  static const std::vector<std::string> names(std::begin(kFeatureNames), std::end(kFeatureNames));
  return names;
}

void UnitGen::file(const std::string& name, const std::string& text, const std::string& hosttext) {
  hc05_.emplace_back(name, dialect(text, false));
  host_.emplace_back(name, dialect(hosttext, true));
}

std::string UnitGen::expr(const std::vector<std::string>& names, int depth) {
  // `names` must not be empty, since pick takes a remainder by its size. Its entries are pasted
  // right behind a (U32) cast, so they have to bind tightly, as t[i] or (U16)i do and v + 1 would
  // not.
  if (depth <= 0 || pick(3) == 0) return pick(4) ? names[pick(static_cast<unsigned>(names.size()))] : number();
  std::string a = expr(names, depth - 1), b = expr(names, depth - 1);
  switch (pick(8)) {
    case 0: return "(U16)(" + a + " + " + b + ")";
    case 1: return "(U16)(" + a + " - " + b + ")";
    case 2: return "(U16)(" + a + " ^ " + b + ")";
    // Without the U32 cast a host with 32-bit int would multiply signed ints, which 65535 * 65535
    // overflows.
    case 3: return "(U16)((U32)" + a + " * " + b + ")";
    case 4: return "(U16)(" + a + " >> " + std::to_string(pick(16)) + ")";
    // A count of 0 to 15 stays below the width of the target's int, and on the host 65535 << 15 is
    // 2147450880, which still fits a signed 32-bit int.
    case 5: return "(U16)(" + a + " << " + std::to_string(pick(16)) + ")";
    case 6: return "(U16)((U32)" + a + " / (U32)(" + b + " | 1u))";
    default: return "(U16)((U32)" + a + " % (U32)(" + b + " | 1u))";
  }
}

std::string UnitGen::worker(const std::string& kind, const std::string& name) {
  // k is 2 to 5 and is both the array's size and the bound of the two loops, so no index leaves t.
  std::string k = std::to_string(2 + pick(4));
  std::string text = kind + "U16 " + name + "(U16 v) {\n  U16 t[" + k + "];\n  U8 i;\n  U16 s = v;\n";
  // t[i] is not among the names here, since no element has a value yet; the second loop may read
  // it because this one has filled the whole array.
  text += "  for (i = 0; i < " + k + "; i++) t[i] = " + expr({"v", "s", "(U16)i", "count"}, 2) + ";\n";
  text += "  for (i = 0; i < " + k + "; i++) s = " + expr({"s", "t[i]", "(U16)i"}, 2) + ";\n";
  // The unit must declare its static count before this text. As count grows with each call and may
  // enter the array's values, a result can depend on the calls made before.
  text += "  count = (U16)(count + 1u);\n  return s;\n}\n";
  return text;
}

std::string UnitGen::runner(const std::string& name, const std::vector<std::string>& calls) {
  std::string n = std::to_string(3 + pick(4));
  std::string text = "U16 " + name + "(U16 x) {\n  U16 s = x;\n  U8 i;\n  for (i = 0; i < " + n + "; i++) {\n";
  for (const std::string& call : calls) text += "    s = (U16)(s + " + call + "((U16)(s ^ i)));\n";
  text += pick(2) ? "    PORTA = (U8)s;\n" : "    s = (U16)(s + PORTA);\n";
  text += "  }\n  count = (U16)(count + s);\n";
  if (mailbox_) text += "  MAILBOX[" + std::to_string(pick(2)) + "] = (U8)(MAILBOX[" + std::to_string(pick(2)) + "] + s);\n";
  note("long arithmetic");
  // Where the host's long has 64 bits the product is wider than on the target, but storing it in w
  // keeps the low 32 bits: 65535 * 100000 = 6553500000 leaves 2258532704 in both, before count is
  // added.
  text += "  {\n    U32 w = (U32)s * " + std::to_string(1 + pick(100000)) + "UL + count;\n    s = (U16)(w / (U32)(count | 1u));\n  }\n";
  text += "  PORTB = (U8)(PORTB ^ s);\n  return (U16)(s ^ count);\n}\n";
  return text;
}

std::string UnitGen::header(bool host) {
  std::string text;
  if (host) {
    text = "#include <stdint.h>\nextern volatile U8 PORTA;\nextern volatile U8 PORTB;\nextern volatile U16 TIMER;\n";
    if (mailbox_) text += "extern U8 MAILBOX[2];\n";
  } else {
    static const char* const kHex = "0123456789abcdef";
    std::string at = std::string("0x") + kHex[mailbox_ >> 4 & 15] + kHex[mailbox_ & 15];
    text = "volatile U8 PORTA @ 0x10;\nvolatile U8 PORTB @ 0x11;\nvolatile U16 TIMER @ 0x12;\n";
    if (mailbox_) text += "U8 MAILBOX[2] @ " + at + ";\n";
  }
  // The public worker is not declared here, because the unit with a static function of the same
  // name includes this header too and the declarations would conflict; main.c declares it itself.
  return text + "extern U32 ck;\nvoid mix(U32 v);\nU16 a_run(U16 x);\nU16 b_run(U16 x);\n";
}

// All choices come from random_ in the order of the calls, so adding or removing a draw changes
// the programs of existing seeds.
UnitGen::UnitGen(unsigned seed) : random_(seed * 2246822519u + 3u) {
  // A mailbox in page zero where the frames begin, above the library's cells and the data (see
  // ProgGen::pagezerocrossing), in one program in two.
  if (pick(2)) {
    // The address is 0x82 to 0x89, and the second byte lies at 0x8A at the latest.
    mailbox_ = 0x82 + pick(8);
    note("object of a shared header in page zero");
  }
  note("device header shared by the units");
  const std::string shared = kSharedNames[pick(3)], twin = kTwinNames[pick(3)];
  // The public `shared` lies in b or a, its static namesake in the other; the static `twin`
  // lies in main and in the unit of the static `shared`.
  bool publicinb = pick(2);
  const std::string comment = "/* program " + std::to_string(seed) + " of the generator of programs of several files */\n";
  // header() draws nothing at random, so calling it once for each form cannot make the two differ.
  file("dev.h", comment + header(false), comment + header(true));

  auto count = [&] { return "static U16 count = " + number() + ";\n"; };
  note("static data of one name in each unit");
  note("static functions of one name in two units");
  note("static function beside a public one of its name");
  std::string withstatic = "#include \"dev.h\"\n" + count() + worker("static ", shared) + worker("static ", twin);
  std::string withpublic = "#include \"dev.h\"\n" + count() + worker("", shared);
  // The unit with the public function calls into the other's runner in some programs.
  bool across = pick(2);
  if (publicinb) {
    withstatic += runner("a_run", {shared, twin});
    if (across) note("call into another unit's caller");
    withpublic += runner("b_run", across ? std::vector<std::string>{shared, "a_run"} : std::vector<std::string>{shared});
  } else {
    withstatic += runner("b_run", {shared, twin});
    if (across) note("call into another unit's caller");
    withpublic += runner("a_run", across ? std::vector<std::string>{shared, "b_run"} : std::vector<std::string>{shared});
  }
  // a_run calling b_run and b_run calling a_run would be recursion: the one that calls across
  // is the public unit's, whose runner the other never calls.
  std::string main = "#include \"dev.h\"\nU32 ck;\n" + count() + "U16 " + shared + "(U16 v);\n" +
                     "void mix(U32 v) { ck = ((ck << 3) | (ck >> 29)) ^ v; ck += 0x9E37u; }\n" + worker("static ", twin);
  // The text in main must begin with exactly this include line, which is cut off by its length;
  // here it follows the system headers, and the registers get the definitions that the host's
  // dev.h leaves out.
  std::string hostmain = "#include <inttypes.h>\n#include <stdio.h>\n#include \"dev.h\"\nvolatile U8 PORTA;\nvolatile U8 PORTB;\n"
                         "volatile U16 TIMER;\n" + std::string(mailbox_ ? "U8 MAILBOX[2];\n" : "") + main.substr(std::string("#include \"dev.h\"\n").size());
  // The registers are declared without initial values, so main sets them before the first call and
  // both forms start alike.
  std::string body = "int main(void) {\n  U16 r;\n  PORTA = (U8)" + number() + ";\n  PORTB = (U8)" + number() + ";\n  TIMER = " + number() + ";\n";
  if (mailbox_) body += "  MAILBOX[0] = (U8)" + number() + ";\n  MAILBOX[1] = (U8)" + number() + ";\n";
  body += "  r = a_run(" + number() + ");\n  mix(r);\n  r = b_run((U16)(r ^ TIMER));\n  mix(r);\n";
  note("public function called from another unit");
  for (int n = 1 + static_cast<int>(pick(3)); n > 0; --n) {
    body += "  mix(" + shared + "(" + number() + "));\n";
    body += "  mix(" + twin + "((U16)(r + " + number() + ")));\n";
  }
  // What the runners left in the registers reaches ck only through these last calls of mix.
  body += "  TIMER = (U16)(TIMER + r);\n  mix(PORTA);\n  mix(PORTB);\n  mix(TIMER);\n  mix(count);\n";
  if (mailbox_) body += "  mix(MAILBOX[0]);\n  mix((U32)MAILBOX[1] << 8);\n";
  // One text serves both forms, so they share every random choice. The unit with the static
  // function goes first: b.c, a.c, main.c when the public one lies in a.c.
  file(publicinb ? "a.c" : "b.c", withstatic);
  file(publicinb ? "b.c" : "a.c", withpublic);
  // Only the host's form prints ck; the target's leaves it in memory, where the test reads it as
  // _ck.
  file("main.c", main + body + "  return 0;\n}\n", hostmain + body + "  printf(\"%08\" PRIx32 \"\\n\", ck);\n  return 0;\n}\n");
}

}  // namespace fuzz
