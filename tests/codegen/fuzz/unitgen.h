// Random programs of several files that check themselves, for the differential test of
// programs of several units (unitdiff_test.cpp).
//
// From a seed, `UnitGen` writes a device header and three units that include it: the header
// declares device registers at absolute addresses (below the page zero that the linker fills)
// and, in some programs, a mailbox placed with @ in that page zero where the frames begin, as
// every unit that includes it declares them; the units have static functions of one name (in
// two units, and one beside another unit's public function of that name, which a third unit
// calls), static data of one name, functions with frames that call one another across the
// units, long arithmetic through the run-time library, and calls many enough for the jump
// table's round to give their names entries. Every result is folded into the checksum `ck` by
// `mix`; the program's answer is `ck` after main has run.
//
// The same program is written for cc05 and for the host's C compiler (the model): there every
// type is named by its width on the target (uint8_t, uint16_t, uint32_t), every operation's
// result is cut to its type by a cast, products are made in 32 bits, divisors are never 0, so
// that the host computes what the target does; the registers are plain globals that the main
// unit defines, and main prints `ck`.
#pragma once

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

class UnitGen {
 public:
  explicit UnitGen(unsigned seed);

  // The files, each a name and its text: the header first, then the units in link order.
  using Files = std::vector<std::pair<std::string, std::string>>;
  const Files& files(bool host) const { return host ? host_ : hc05_; }
  // How often each construct was written, and the names of all the constructs.
  const std::map<std::string, int>& features() const { return features_; }
  static const std::vector<std::string>& featurenames();

 private:
  unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }
  void note(const std::string& feature) { ++features_[feature]; }
  // Adds a file written in the generator's type names (U8, U16, U32), in both forms.
  void file(const std::string& name, const std::string& text, const std::string& hosttext);
  void file(const std::string& name, const std::string& text) { file(name, text, text); }

  std::string header(bool host);
  // An expression of type U16 over the names in `names`, of at most `depth` operators.
  std::string expr(const std::vector<std::string>& names, int depth);
  std::string number() { return std::to_string(pick(65536)) + "u"; }
  // A function with a frame: `kind` "static " or "", its name, a local array it fills and folds.
  std::string worker(const std::string& kind, const std::string& name);
  // A public function of a unit that calls `calls` (each several times) and touches the
  // registers.
  std::string runner(const std::string& name, const std::vector<std::string>& calls);

  std::mt19937 random_;
  Files hc05_, host_;
  std::map<std::string, int> features_;
  unsigned mailbox_ = 0;  // the mailbox's address in page zero, 0 for none
};

}  // namespace fuzz
