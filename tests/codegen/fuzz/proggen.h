// Random whole C programs that check themselves, for the program-level differential test.
//
// From a seed, `ProgGen` writes a unit of the C that 68HC05 programs are made of: globals of
// every storage kind (extern, static, const, page-zero, volatile), structures with bit-fields
// of every width, unions, arrays of structures, pointers and pointers to pointers; functions
// that take and return chars, ints, longs, floats and structures by value, old-style
// definitions whose char, _Bool, short, int and long parameters come promoted, one that calls
// itself, one with static locals, a chain of calls with large frames; and test functions of nested blocks, loops with break and
// continue, switches with fall-through and defaults, calls whose arguments are calls,
// compound assignments through pointers and indexes, bit-fields read and changed directly and
// through pointers, conversions between every pair of arithmetic types, elements of byte
// tables outside page zero indexed by byte and int variables (stepped, shifted, negated,
// tested, signed ones ordered), structure copies chained and in loops, members of structure
// results and assignments, _Bool members and variables beside a const _Bool, _Bool members
// changed in place (++, --, compound operators, their places reached through an effect), bytes
// negated in place through a stepped index (x *= -1, x /= -1), pointers against the null
// pointer, the old value of a float's x++ and x--, structure results returned from places
// reached through pointers and indexes (return sa[i], *p, sop->in, so[i].in), objects that
// share an absolute address (a byte and its bit names, a word and its bytes, two bytes), calls
// through tables of functions (a constant one and one in memory, indexed by values and by an
// index stepped in place, through a pointer variable, a structure's member and a pointer
// parameter, one call's result the next one's argument), none of which leads back into its
// caller, products divided by a constant (through a cast to a byte, or wrapping), and in some
// programs copies of structures of more than 256 bytes (between elements, through pointers and
// indexes, as members, chained, their value read), and statements of || and && whose value is
// unused, a comparison of a bit-field or a _Bool with an effect on their right, and _Bool
// variables beside bytes (compared, operands of a byte's operators and compound assignments),
// structures passed by value from a comma after a call, ?: of structures, functions that call
// themselves returning structures, handing down the addresses of their callers' objects and
// called from expressions, and a volatile structure's bit-fields; in one program in two,
// objects placed with @ in the page zero where the frames begin (the frames laid around them)
// and a function with a frame called from #asm while its caller's locals live (elsewhere plain
// globals and a call). Every result is folded into the checksum `ck` (an unsigned long) by
// `mix`; the program's answer is `ck` after main has called every test function.
//
// Nothing undefined or unspecified is written: divisors and shift counts are kept in range,
// indexes masked to their arrays, expressions that are operands hold no side effect (functions
// called inside expressions only read), floats stay on a 1/16 grid below 4096 so that every
// float operation is exact and every conversion of one to an integer in range.
//
// The same program is written in three dialects: for cc05; for SDCC (-mhc08), the reference
// compiler, which lacks structures passed and returned by value (there a pointer to a copy is
// passed, a pointer to the result's place added) and page-zero objects, needs its recursive
// functions and those called through pointers marked reentrant, and reports `ck` through the
// ucsim simulator interface at 0x0200; and for the host's C compiler, the model: there every
// type is named by its width on the target (int16_t, uint32_t and so on), every operator's
// operands are converted to the type the rules of a 16-bit int give them and its result cut to
// that type, so that the host's wider int changes no value, and main prints `ck`. Neither has
// objects at absolute addresses: there they are a byte array whose bytes macros name, its bits
// and its word set by calls.
//
// Beside it, from the same seed, a short program with an interrupt function of one of three
// kinds (run-time routines alone, calls of a C function, no call) whose main computes in the
// cells and routines the interrupt also uses: the test raises the interrupt before every step
// of a run, and main's checksum, the interrupt's own and its count must come out as the
// model's, which calls the interrupt function once after main. It has no SDCC form.
//
// In cc05's form of both programs, top-level #asm blocks stand before some of the function
// definitions (always before the interrupt function): an assembly helper's or handler's text
// ending in rts, rti, a jmp, a bra, a load or data, as assembly ends before the C code that
// follows it, some with a loop counted down in X or a bit branch over a line to a label of the
// block; main calls some of the helpers that end in rts from #asm. The other forms have none:
// the blocks change no value.
//
// cc05's form also decides a few macros by #if and #elif over constant expressions of every
// integer type (comparisons, bitwise and logical operators, ~, negation, ?:), which it folds
// by the usual conversions of C with a 16-bit int, as it folds them in code; the other forms
// define each macro by the same expression as code, since their preprocessors work in wider
// types. The macros' values are mixed into ck.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

enum class Dialect { hc05, sdcc, host };

class ProgGen {
 public:
  explicit ProgGen(unsigned seed);

  // The program for cc05, for the reference compiler or for the host's C compiler.
  const std::string& program(Dialect dialect) const { return dialect == Dialect::hc05 ? hc05_ : dialect == Dialect::sdcc ? sdcc_ : host_; }
  // The interrupt program for cc05 (main's checksum in ck, the interrupt's in ick, its count in
  // the int ticks) or for the host's C compiler (it prints ck and ick in hex, on a line each,
  // after main and one call of the interrupt function); empty for the reference.
  const std::string& interruptprogram(Dialect dialect) const {
    return dialect == Dialect::hc05 ? irqhc05_ : dialect == Dialect::host ? irqhost_ : irqnone_;
  }
  // What the interrupt function of the interrupt program calls: "routines", "a function" or
  // "nothing".
  const std::string& interruptkind() const { return irqkind_; }
  // How often each construct was written (the generator's coverage of this program).
  const std::map<std::string, int>& features() const { return features_; }

  // The names of the constructs the generator writes, for coverage reports.
  static const std::vector<std::string>& featurenames();

  // Scalar types of the programs; the values index the type table of proggen.cpp.
  enum class Sc { schar, uchar, sint, uint, sshort, ushort, slong, ulong, flt };

 private:
  // Marks, for its life, the value being written as one the program cuts to a byte.
  struct Narrowing {
    Narrowing(ProgGen& gen, bool on) : gen_(gen), on_(on) { gen_.narrow_ += on_; }
    ~Narrowing() { gen_.narrow_ -= on_; }
    Narrowing(const Narrowing&) = delete;
    Narrowing& operator=(const Narrowing&) = delete;
    ProgGen& gen_;
    bool on_;
  };

  // A place the code may read (and write, unless read-only): an lvalue expression. An index
  // placeholder '@' stands for a masked index expression made at each use.
  struct Place {
    std::string text;
    Sc type = Sc::sint;
    int width = 0;           // a bit-field's width
    bool assignable = true;
    unsigned mask = 0;       // the index mask of '@'
    std::string feature;     // noted when the place is used
  };

  struct Record {
    struct Member {
      std::string name;
      Sc type;
      int width;  // bit-field width, 0 for none
    };
    std::string tag;
    std::vector<Member> members;
  };

  // A function that expressions may call: it only reads.
  struct Func {
    std::string name;
    Sc result;
    std::vector<Sc> params;
    enum Kind { plain, recursive, record } kind = plain;  // record: first argument a structure
    std::vector<bool> truth;  // for each parameter, whether it is a _Bool (given 0 or 1)
  };

  unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }
  // The draws of the _Bool members changed in place, added later: a stream of their own, so
  // that every other statement of a seed's program stays as it was.
  unsigned boolpick(unsigned n) { return static_cast<unsigned>(boolrandom_() % n); }
  // The draws of the structure results read through pointers and indexes and of the objects
  // that share an absolute address, added later still: a stream of their own as well.
  unsigned sharedpick(unsigned n) { return static_cast<unsigned>(sharedrandom_() % n); }
  // The draws of the structures of more than 256 bytes, later again: a stream of their own,
  // which also decides whether a program has them, so that the others stay as they were.
  unsigned bigpick(unsigned n) { return static_cast<unsigned>(bigrandom_() % n); }
  // The draws of the logical expressions whose value is unused, later again: a stream of
  // their own.
  unsigned logicpick(unsigned n) { return static_cast<unsigned>(logicrandom_() % n); }
  bool chance(unsigned percent) { return pick(100) < percent; }
  void note(const std::string& feature) { ++features_[feature]; }

  // Output: text for every dialect (alternatives in it resolved for each), or a different
  // text for cc05 and SDCC (the host's form of the first is the host's), or a text for cc05
  // and SDCC and one for the host written as it is (its type names not changed).
  void out(const std::string& text);
  void out(const std::string& hc05, const std::string& sdcc);
  void outexact(const std::string& target, const std::string& host);

  // Declarations.
  void records();
  void globals();
  void helpers();
  void helperbody(Sc result);
  void oldstyle(int n);
  void testfunction(int n);
  void mainfunction();
  std::string chain(unsigned seed);

  // Expressions (pure: they read and never write) of exactly type `type`.
  std::string expr(Sc type, int depth);
  std::string intexpr(Sc type, int depth);
  std::string floatexpr(int depth);
  std::string leaf(Sc type);
  std::string constant(Sc type);
  std::string convert(const std::string& text, Sc from, Sc to);
  std::string castfrom(Sc from, Sc to, const std::string& text) const;  // cast, in a form the reference gets right
  std::string copyindex(const std::string& index) const;  // "(index) & 3" of a structure copied
  std::string cast(Sc to, const std::string& text) const;  // "(type)" and the text, parenthesized
  bool mentionswidefield(const std::string& text, int above = 8) const;  // reads a bit-field wider than `above` bits
  std::string call(Sc type, int depth);
  const Place* anyplace(bool scalar, bool assignable);

  // Statements.
  void statements(int count, int depth);
  void statement(int depth);
  void assignstatement();
  void compoundstatement();
  void incdecstatement();
  void fieldstatement();
  void recordstatement();
  void unionstatement();
  void pointerstatement();
  void ifstatement(int depth);
  void loopstatement(int depth);
  void switchstatement(int depth);
  void blockstatement(int depth);
  void callstatement();
  void bytestatement();
  void boolstatement();
  void boolchange(const std::string& member);
  void sharedglobals();
  void resultstatement();
  void absolutestatement();
  void bigglobals();
  void bigstatement();
  void unusedlogic();
  void boolbytes();
  void commaargument();
  void recordcondition();
  void mixplace(const Place& place);
  // Calls through tables of functions and through pointers, in functions of their own.
  void pointertables();
  void pointercall(const std::string& table, int entries, Sc result, Sc param);
  void productdivided();
  // Objects at absolute addresses among the frames and a call from #asm, in a function of
  // their own from a stream of their own; main's call of it, or nothing.
  std::string pagezerocrossing(unsigned seed);
  // Functions that call themselves and the test function tr, from a stream of their own.
  void selfcalls();
  void selfcallstatement();
  // The volatile structure of bit-fields and the test function tv, from a stream of its own.
  void volatilefields();
  // Constant expressions as #if and #elif read them in cc05's form, and the test function tp
  // that mixes their outcomes in, from a stream of their own.
  struct IfExpr {
    std::string plain;  // as the preprocessor reads it: constants and operators, no cast
    std::string typed;  // as code, each operand converted to the type C gives it
    Sc type;            // its type in C with a 16-bit int
  };
  IfExpr ifexpr(int depth);
  void ifconstants();
  // The interrupt program, from a stream of its own, into buffers of its own.
  void interrupts(unsigned seed);
  std::string interruptwork(const std::string& kind);
  // Top-level #asm blocks written into cc05's forms of both programs once they are whole, from
  // a stream of their own: the text with a block before some of its function definitions.
  std::string asmblocks(const std::string& text, std::mt19937& random, bool interruptprogram);

  std::string indent() const { return std::string(2 * static_cast<std::size_t>(level_ + 1), ' '); }
  std::string fresh(const std::string& stem) { return stem + std::to_string(++counter_); }

  std::mt19937 random_, boolrandom_, sharedrandom_, bigrandom_;
  // The draws of the calls through tables of functions, added later: they are written after
  // the test functions, from a stream of their own, so that every other function of a seed's
  // program stays as it was.
  std::mt19937 tablerandom_;
  std::mt19937 logicrandom_;
  std::mt19937 selfrandom_, irqrandom_, volrandom_, ifrandom_;
  std::string hc05_, sdcc_, host_;
  std::string irqhc05_, irqhost_, irqnone_, irqkind_;
  std::map<std::string, int> features_;
  std::vector<Record> records_;
  std::vector<Place> places_;   // what the code in hand may read and write
  std::vector<Func> funcs_;     // helper functions that expressions may call
  int level_ = 0;
  int counter_ = 0;
  int asmlabels_ = 0;           // labels of the #asm blocks written so far
  int loops_ = 0;               // enclosing loops of the statement in hand
  int calls_ = 0;               // calls written so far
  bool localrecord_ = false;    // the test function in hand has the local structure ls
  int narrow_ = 0;              // above 0 while writing a value the program cuts to a byte
  std::size_t unbudgeted_ = 0;  // characters of cc05's text that the statements' budget leaves out
  std::size_t bigcost_ = 0;     // characters the statements' budget gives up for the large structures
  std::size_t logiccost_ = 0;   // characters it gives up for the logic stream's constructs
  int bigwords_ = 0;            // the words of the large structure's array (0: none in this program)
  int bigtail_ = 0;             // the bytes after them
  int bigcopies_ = 0;           // copies of large structures written so far
};

}  // namespace fuzz
