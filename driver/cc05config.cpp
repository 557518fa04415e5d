// The configuration file and the option macros.
//
// The configuration file is a word file of driver options, read after the command line; it
// alone may define macros (-m name:parser,generator,optimizer,assembler,excluded...). A '+'
// word on either side selects a macro, whose items join the pass option lists after every
// item given directly. Errors in definitions or selections are all reported before the
// driver stops with status 1.
#include <ostream>

#include "driver/cc05.h"
#include "support/process.h"
#include "support/wordfile.h"

namespace cc05 {

namespace {

// The pass lists that macro strings 1 to 4 feed, with the message of a full list.
struct MacroTarget {
  support::CountdownTable Options::*list;
  const char* full;
};

constexpr MacroTarget kMacroTargets[] = {
    {&Options::parseropts, "too many parser options\n"},
    {&Options::genopts, "too many generator options\n"},
    {&Options::optopts, "too many optimizer options\n"},
    {&Options::asmopts, "too many assembler options\n"},
};

ConfigMacro* findmacro(Driver& d, const std::string& name) {
  for (auto& macro : d.macros)
    if (macro.name == name) return &macro;
  return nullptr;
}

std::vector<std::string> splitfields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// Macro definitions, the last given first, each put at the head of the macro list.
// definition = name ":" field { "," field }
void definemacros(Driver& d) {
  bool failed = false;
  auto defs = d.opt.macrodefs.entries();
  for (auto def = defs.rbegin(); def != defs.rend(); ++def) {
    std::size_t colon = def->text.find(':');
    if (colon == std::string::npos) {
      d.err << "bad macro definition: " << def->text << "\n";
      failed = true;
      continue;
    }
    std::string name = def->text.substr(0, colon);
    if (findmacro(d, name)) {
      d.err << "macro " << name << " redefined\n";
      failed = true;
      continue;
    }
    d.macros.insert(d.macros.begin(), ConfigMacro{name, false, splitfields(def->text.substr(colon + 1))});
  }
  if (failed) support::stop(1);
}

}  // namespace

void readconfig(Driver& d) {
  std::string path = d.opt.config ? *d.opt.config : d.dir + d.base + ".qvf";
  std::vector<support::FileWord> words;
  if (auto message = support::readwords(path, words)) {
    d.err << *message << "\n";
    support::stop(1);
  }
  // No output of the run may replace it.
  d.inputs.read(RunInputs::kRun, "configuration file", path);
  // The option parser skips the first word, as it would a program path.
  std::vector<std::string> list{path};
  for (auto& word : words) list.push_back(std::move(word.text));

  // A word list, not a command line: no title and no files word.
  static constexpr support::ToolInfo kConfigTool{nullptr, nullptr, kVersion, kDate};
  auto table = configoptions(d.opt);
  support::parseopts(list, kConfigTool, table);
  if (!list.empty()) {
    d.err << "invalid option " << list.front() << " in configuration file\n";
    support::stop(1);
  }
  definemacros(d);
}

void applymacros(Driver& d) {
  bool failed = false;
  auto selections = d.opt.selections.entries();
  for (auto selected = selections.rbegin(); selected != selections.rend(); ++selected) {
    ConfigMacro* macro = findmacro(d, selected->text);
    if (!macro) {
      d.err << "unknown macro " << selected->text << "\n";
      failed = true;
      continue;
    }
    if (macro->used) continue;  // selecting a macro twice applies it once
    macro->used = true;
    for (std::size_t i = 4; i < macro->strings.size(); ++i)
      for (const auto& other : d.macros)
        if (other.used && other.name == macro->strings[i]) {
          d.err << "macros " << macro->name << " and " << other.name << " are exclusive\n";
          failed = true;
        }
    // A definition may stop before the fourth field: only the fields it has are read.
    for (std::size_t i = 0; i < std::size(kMacroTargets) && i < macro->strings.size(); ++i) {
      if (macro->strings[i].empty()) continue;
      if (!(d.opt.*kMacroTargets[i].list).insert({macro->strings[i], 1})) {
        d.err << kMacroTargets[i].full;
        failed = true;
      }
    }
  }
  if (failed) support::stop(1);
}

}  // namespace cc05
