// The block editor: a small line editor in the manner of ed for the core's command blocks.
//
// Commands come from the command stream, one a line: an optional line range ("$" last, "."
// current, numbers, "+" and "-" offsets, "first,last"), then a letter: a append, i insert,
// c change, d delete, n page, p or nothing print, s/pattern/replacement/[g] substitute, q
// quit. The editor works on a copy of the block and hands the new lines back when it ends,
// so a block that runs while it is edited keeps its old text. The end of the input ends the
// editor like q.
#include <algorithm>

#include "kiv/base/lowcore.h"
#include "kiv/base/messages.h"
#include "kiv/base/numtext.h"
#include "kiv/base/pattern.h"
#include "kiv/base/qexpr.h"

namespace kiv {
namespace {

// Text given on the command line itself falls under the command limit; kMaxLine holds for prompted
// lines and substitution results, kMaxPattern for the pattern and the replacement separately.
constexpr std::size_t kCommandSize = 80;
constexpr std::size_t kMaxLine = 512;
constexpr std::size_t kMaxPattern = 40;

// Line numbers count from 1. explicitaddress tells a typed address from the default, which run
// needs to decide how far the next empty command prints.
struct Range {
  bool valid = true;
  bool explicitaddress = false;
  int first = 0;
  int count = 1;
};

class BlockEditor {
 public:
  BlockEditor(LowCore& core, TextBlock lines) : core_(core), lines_(std::move(lines)) {}
  void run();
  TextBlock take() { return std::move(lines_); }

 private:
  int size() const { return static_cast<int>(lines_.size()); }
  std::optional<std::string> command();
  Range range(const char*& p);
  int address(const char*& p, bool& given);
  int term(const char*& p, bool& given);
  void insert(int index, const char* rest);
  void print(int first, int count);
  void erase(int first, int count);
  void substitute(const Range& r, const char* p);
  bool replaceline(const std::string& text, bool global, std::string& out) const;
  void question() { core_.qprint("?\n"); }

  LowCore& core_;
  TextBlock lines_;
  // The current line counts from 1; 0 means that there is none.
  int current_ = 0;
  int printcount_ = 16;
  int pagesize_ = 16;
  PatternCode pattern_;
  std::string replacement_;
  bool replaced_ = false;
};

// Reads a command line; at the end of a command file the console goes on.
std::optional<std::string> BlockEditor::command() {
  for (;;) {
    // The source must be noted before reading, because readline closes a command file that has run
    // out and the console would then look like the source.
    bool fromfile = !core_.fromconsole();
    std::optional<std::string> line = core_.readline(">", kCommandSize);
    if (line || !fromfile) return line;
  }
}

void BlockEditor::run() {
  current_ = lines_.empty() ? 0 : 1;
  if (core_.fromconsole()) core_.qprint("[%i]\n", {size()});
  while (std::optional<std::string> line = command()) {
    const char* p = skipblanks(line->c_str());
    Range r = range(p);
    p = skipblanks(p);
    char letter = *p;
    // An empty block lets a bad range through, so that a and i can put in the first line; the
    // handlers clamp their positions for this. A refused range leaves the current line alone.
    if (!r.valid && !lines_.empty() && letter != 'q') {
      question();
      continue;
    }
    if (r.explicitaddress) printcount_ = 1;
    current_ = r.first >= 1 && r.first <= size() ? r.first : 0;
    if (letter) ++p;
    switch (letter) {
      case 'a':
        insert(std::clamp(r.first, 0, size()), p);
        break;
      case 'i':
        insert(std::clamp(r.first - 1, 0, size()), p);
        break;
      case 'c':
        if (!lines_.empty() && r.first < 1) {
          question();
          break;
        }
        erase(r.first, r.count);
        insert(std::clamp(r.first - 1, 0, size()), p);
        break;
      case 'd':
        erase(r.first, r.count);
        if (lines_.empty()) {
          // The line that moved up into the gap becomes current and is shown; after a deletion at
          // the end the last line becomes current without being printed.
          current_ = 0;
        } else if (r.first >= 1 && r.first <= size()) {
          current_ = r.first;
          print(current_, 1);
        } else {
          current_ = size();
        }
        break;
      case 'n': {
        std::int32_t count = 0;
        p = skipblanks(p);
        if (*p >= '0' && *p <= '9') buftol(p, count, 10);
        // A count typed after n, as in "n5", stays the page size for later pages.
        if (count > 0) pagesize_ = count;
        printcount_ = pagesize_;
        print(std::max(r.first, 1), pagesize_);
        break;
      }
      case '\0':
      case 'p':
        print(std::max(r.first, 1), r.count);
        break;
      case 'q':
        return;
      case 's':
        substitute(r, p);
        break;
      default:
        question();
        break;
    }
  }
}

// range = "" | address ["," address]
Range BlockEditor::range(const char*& p) {
  Range r;
  if (*p == '\0') {
    // An empty command goes on after the current line, and past the last line it is invalid.
    r.first = current_ + 1;
    r.count = printcount_;
    r.valid = r.first <= size();
    return r;
  }
  bool given = false;
  r.first = address(p, given);
  // Address 0 is accepted only while there is no current line, and 1 also in an empty block.
  r.valid = (r.first >= 1 && r.first <= size()) || (r.first == 0 && current_ == 0) ||
            (r.first == 1 && lines_.empty());
  if (*p == ',') {
    ++p;
    int last = address(p, given);
    if (last < 0 || last > size() || last < r.first) r.valid = false;
    r.count = last - r.first + 1;
  }
  r.explicitaddress = given;
  return r;
}

// address = term { ("+" | "-") [term] }
int BlockEditor::address(const char*& p, bool& given) {
  int value = term(p, given);
  while (*p == '+' || *p == '-') {
    char sign = *p++;
    given = true;
    bool more = false;
    int step = term(p, more);
    // A sign without a number steps by one, so "++" is two lines on, and "$-2" in a block of ten
    // lines is 8.
    if (!more) step = 1;
    value = sign == '+' ? value + step : value - step;
  }
  return value;
}

// term = "$" | "." | digits | nothing (the current line)
int BlockEditor::term(const char*& p, bool& given) {
  if (*p == '$' || *p == '.') {
    given = true;
    return *p++ == '$' ? size() : current_;
  }
  if (*p < '0' || *p > '9') return current_;
  given = true;
  int value = 0;
  // The cap stops a long digit string from overflowing: the product stays near ten million, and
  // the result is still far above a usual line number.
  for (; *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), 1 << 20);
  return value;
}

// The index is the number of lines that stay in front of the new text. Text after the letter
// becomes a single line; otherwise lines are read until "." or the end of the input.
void BlockEditor::insert(int index, const char* rest) {
  rest = skipblanks(rest);
  if (*rest) {
    lines_.insert(lines_.begin() + index, rest);
    current_ = index + 1;
    return;
  }
  for (;;) {
    std::string prompt = fmtstring("%- 2i\t", {index + 1});
    std::optional<std::string> line = core_.readline(prompt, kMaxLine);
    if (!line || *line == ".") return;
    lines_.insert(lines_.begin() + index, *line);
    current_ = ++index;
  }
}

// The current line follows the last line printed, which is where the next empty command continues.
void BlockEditor::print(int first, int count) {
  for (int n = first; n < first + count && n <= size(); ++n) {
    core_.qprint("%- 2i\t%p\n", {n, lines_[static_cast<std::size_t>(n - 1)]});
    current_ = n;
  }
}

void BlockEditor::erase(int first, int count) {
  int from = std::clamp(first - 1, 0, size());
  int to = std::clamp(first - 1 + count, from, size());
  lines_.erase(lines_.begin() + from, lines_.begin() + to);
}

// substitute = "s" [delimiter pattern delimiter replacement [delimiter] ["g"]]
void BlockEditor::substitute(const Range& r, const char* p) {
  bool global = false;
  // A bare s or sg repeats the stored pattern and replacement, but only if the last substitution
  // run over the lines found a match.
  if (*p == '\0' || (*p == 'g' && p[1] == '\0')) {
    if (!replaced_) {
      question();
      return;
    }
    global = *p == 'g';
  } else {
    char delimiter = *p++;
    std::string_view rest(p);
    PatternCode code;
    // The result serves as the index of the delimiter that closes the pattern: for "s/ab/c/g" the
    // rest is "ab/c/g", the end is 2, the replacement starts at 3 and the g stands at 5.
    std::optional<std::size_t> end = compilepat(code, delimiter, rest);
    if (!end) {
      question();
      return;
    }
    if (*end > kMaxPattern) {
      core_.c.errmsg(msgstringtoolong);
      return;
    }
    // An empty pattern, as in "s//new/", reuses the previous one.
    if (*end > 0)
      pattern_ = std::move(code);
    else if (pattern_.empty()) {
      question();
      return;
    }
    std::string replacement;
    std::size_t i = *end + 1;
    for (; i < rest.size() && rest[i] != delimiter; ++i) {
      // Only a backslash before the delimiter is dropped here; other escapes stay for replaceline
      // to work out.
      if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == delimiter) ++i;
      replacement += rest[i];
    }
    if (replacement.size() > kMaxPattern) {
      core_.c.errmsg(msgstringtoolong);
      return;
    }
    replacement_ = std::move(replacement);
    if (i < rest.size()) ++i;
    global = i < rest.size() && rest[i] == 'g';
  }
  bool any = false;
  for (int n = std::max(r.first, 1); n < r.first + r.count && n <= size(); ++n) {
    std::string& line = lines_[static_cast<std::size_t>(n - 1)];
    std::string out;
    // A line without a match gets its own "?" and the loop goes on; an overlong result leaves its
    // line unchanged.
    if (!replaceline(line, global, out)) {
      question();
      continue;
    }
    any = true;
    if (out.size() > kMaxLine) {
      core_.c.errmsg(msgstringtoolong);
      question();
      continue;
    }
    line = std::move(out);
    print(n, 1);
  }
  replaced_ = any;
}

// Replaces the first match (every match with global) in the text; false when none.
bool BlockEditor::replaceline(const std::string& text, bool global, std::string& out) const {
  std::string_view view(text);
  int length = static_cast<int>(text.size());
  // An anchored pattern is tried only at the start of the text and replaces once, even with
  // global.
  bool anchored = !pattern_.empty() && pattern_[0] == 3;
  bool any = false;
  int pos = 0;
  out.clear();
  PatternMatcher matcher(view, pattern_.data());  // one for the whole line: it learns as it goes
  // The end position is included, so that an empty match after the last character counts.
  while (pos <= length) {
    PatternGroups groups{};
    int start = pos, end = -1;
    for (; start <= length; ++start) {
      end = matcher.matchhere(start, &groups);
      if (end >= 0 || anchored) break;
    }
    if (end < 0) break;
    any = true;
    out.append(view.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(start - pos)));
    for (std::size_t i = 0; i < replacement_.size(); ++i) {
      char ch = replacement_[i];
      if (ch == '&') {
        out.append(view.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
      } else if (ch == '\\' && i + 2 < replacement_.size() && replacement_[i + 1] == '(' &&
                 replacement_[i + 2] >= '0' && replacement_[i + 2] <= '9') {
        const PatternGroup& g = groups[static_cast<std::size_t>(replacement_[i + 2] - '0')];
        if (g.length > 0)
          out.append(view.substr(static_cast<std::size_t>(g.start), static_cast<std::size_t>(g.length)));
        i += 2;
      } else if (ch == '\\') {
        out += static_cast<char>(escchar(replacement_, i));
      } else {
        out += ch;
      }
    }
    // An empty match copies one character and steps over it, or the loop would never advance. With
    // global, "-" for an empty match turns "ab" into "-a-b-".
    if (end == start) {
      if (start < length) out += text[static_cast<std::size_t>(start)];
      pos = start + 1;
    } else {
      pos = end;
    }
    if (!global || anchored) break;
  }
  // After an empty match at the end pos is length + 1, where substr would throw.
  if (pos <= length) out.append(view.substr(static_cast<std::size_t>(pos)));
  return any;
}

}  // namespace

// The reference is replaced and the old lines are not touched, since a running block's cursor
// points into them. An empty result is stored as null.
void LowCore::editlines(BlockRef& block) {
  BlockEditor editor(*this, block ? *block : TextBlock{});
  editor.run();
  TextBlock lines = editor.take();
  block = lines.empty() ? nullptr : std::make_shared<const TextBlock>(std::move(lines));
}

}  // namespace kiv
