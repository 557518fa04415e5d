// The option parser against an option table like the assembler's: chained options, numbers
// in both forms, strings, '>' lists, the end of options, usage and banner texts, wildcards.
#include <gtest/gtest.h>

#include <fstream>

#include "support/options.h"
#include "support/process.h"
#include "tests/common/golden.h"

namespace {

using support::CountdownTable;
using support::OptionDesc;

// The four fields are name, file word, version and date. Messages such as "ca05: unknown option"
// don't draw on them: their prefix comes from word 0 of the command line.
const support::ToolInfo kTool = {"68HC05 Macro-Assembler", "files", "V4.6.9", "27 Apr 2010"};

// The parsed state of the sample table.
struct Sample {
  // All start at 0, so a test can tell a flag that was set (1) from one never reached; fill and ch
  // receive a value instead of 1.
  int b = 0, c = 0, ff = 0, ft = 0, fill = 0, ge = 0, l = 0, x = 0, xx = 0, h = 0, ch = 0;
  // Optional, because an option given with empty text ("-o" as the last word) must differ from one
  // not given at all.
  std::optional<std::string> err, list, out, header;
  // includes has room for two entries only, so that a third -i overflows; defines keeps the
  // default size of 128.
  CountdownTable defines, includes{2};
  std::vector<std::string> files;
  int status = 0;
  std::string stderrtext;

  // The mark after an option's letters must suit the type of its target: none for an int flag, #
  // for a number, ? for one character kept as int, * for an optional string, *> for a
  // CountdownTable. A leading + makes it an option of its own, given with a plus sign. The
  // pointers lead into this Sample, so the table must not outlive it or be used after the Sample
  // is copied elsewhere.
  std::vector<OptionDesc> table() {
    return {
        {"b   do not optimize branches", &b},
        {"c   output cross reference", &c},
        {"d*> define symbol=value", &defines},
        {"+e*  error file name", &err},
        {"ff  use formfeed in listing", &ff},
        {"ft  force title in listing", &ft},
        {"f#  fill byte value", &fill},
        {"<ge  gnu style error messages", &ge},
        {"h*  include header", &header},
        {"i*> include path", &includes},
        {"k?  one character", &ch},
        {"l   output a listing", &l},
        {"+l*  listing file name", &list},
        {"o*  output file name", &out},
        {"xx  include full debug info", &xx},
        {"x   include line debug info", &x},
    };
  }

  // Runs the parser as a tool would: a program path goes in as word 0, and the name left by an
  // earlier test is cleared so that messages take theirs from this path. The capture must stand
  // before the parser runs and be read before it goes out of scope.
  void parse(std::vector<std::string> words) {
    words.insert(words.begin(), "C:\\tools\\CA05.EXE");
    support::clearprogname();
    support::ErrCapture capture;
    auto options = table();
    // A parser that stops the tool comes back here as a status, 1 for a bad number, instead of
    // ending the test program; the lambda's 0 means it returned normally.
    status = support::runguarded([&] {
      support::parseopts(words, kTool, options);
      return 0;
    });
    // parseopts removes word 0 and the options from words itself, so what remains is the file
    // words. This holds only for status 0.
    files = words;
    stderrtext = capture.text();
  }
};

Sample parsed(std::vector<std::string> words) {
  Sample s;
  s.parse(std::move(words));
  return s;
}

TEST(ParseOpts, ChainedAndSeparateFlagsAgree) {
  Sample chained = parsed({"-lc", "a.s"}), separate = parsed({"-l", "-c", "a.s"});
  EXPECT_EQ(chained.l, 1);
  EXPECT_EQ(chained.c, 1);
  EXPECT_EQ(separate.l, 1);
  EXPECT_EQ(separate.c, 1);
  EXPECT_EQ(chained.files, std::vector<std::string>{"a.s"});
}

TEST(ParseOpts, NumbersInOneOrTwoWords) {
  EXPECT_EQ(parsed({"-f12", "a.s"}).fill, 12);
  EXPECT_EQ(parsed({"-f", "12", "a.s"}).fill, 12);
  EXPECT_EQ(parsed({"-f0x1F", "a.s"}).fill, 31);
  // "-ff" must reach the flag ff, not f# with "f" as a bad number.
  Sample ff = parsed({"-ff", "a.s"});
  EXPECT_EQ(ff.ff, 1);
  EXPECT_EQ(ff.fill, 0);
}

TEST(ParseOpts, BadNumberStops) {
  Sample s = parsed({"-f1x", "a.s"});
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.stderrtext, "invalid number: 1x\n");
  // The message quotes the text up to and including the first character that doesn't fit: 12 is
  // read, "a" stops it, and "bc" is not shown.
  EXPECT_EQ(parsed({"-f12abc"}).stderrtext, "invalid number: 12a\n");
}

TEST(ParseOpts, StringsAndCharacters) {
  Sample s = parsed({"-oout.o", "+lx.ls", "+eerr", "-h", "hdr.s", "-kZ", "a.s"});
  EXPECT_EQ(s.out, "out.o");
  EXPECT_EQ(s.list, "x.ls");
  EXPECT_EQ(s.err, "err");
  EXPECT_EQ(s.header, "hdr.s");
  EXPECT_EQ(s.ch, 'Z');
  EXPECT_EQ(s.l, 0);  // +l is its own option, not -l
  // A string option given twice keeps the last value.
  EXPECT_EQ(parsed({"-oa", "-ob", "x"}).out, "b");
}

TEST(ParseOpts, LastStringOptionTakesEmptyText) {
  Sample s = parsed({"-o"});
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.out, "");
  EXPECT_TRUE(s.files.empty());
}

TEST(ParseOpts, ListsKeepTheirOrder) {
  Sample s = parsed({"-dA=1", "-d", "B", "-dC", "x.s"});
  ASSERT_EQ(s.defines.size(), 3);
  // Slots are filled from the top down: 128, 127, 126, which leaves 125 free. entries() still
  // gives the words in the order they came.
  EXPECT_EQ(s.defines.freecount(), 125);
  EXPECT_EQ(s.defines.slot(128).text, "A=1");
  EXPECT_EQ(s.defines.slot(127).text, "B");
  EXPECT_EQ(s.defines.slot(126).text, "C");
  std::vector<std::string> order;
  for (const auto& word : s.defines.entries()) order.push_back(word.text);
  EXPECT_EQ(order, (std::vector<std::string>{"A=1", "B", "C"}));
}

TEST(ParseOpts, FullListStops) {
  Sample s = parsed({"-ia", "-ib", "-ic", "x.s"});
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.stderrtext, "argument list overflow\n");
}

TEST(ParseOpts, WhereOptionsEnd) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> files;
    int l;
  } cases[] = {
      {{"a.s", "-l"}, {"a.s", "-l"}, 0},   // after the first file word, -l is a file word
      {{"-", "-l"}, {"-", "-l"}, 0},       // a lone dash stays as a file word
      {{"--", "-l"}, {"-l"}, 0},           // a double dash is dropped and ends the options
      {{"-l", "--"}, {}, 1},
      {{"-l"}, {}, 1},                     // an option and no file word: count 0
  };
  for (const auto& c : cases) {
    Sample s = parsed(c.words);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.files, c.files) << c.words[0];
    EXPECT_EQ(s.l, c.l) << c.words[0];
  }
}

TEST(ParseOpts, UnknownOptionNamesTheUnmatchedRest) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"-q", "a.s"}, "ca05: unknown option -q\n"},
      {{"-lq", "a.s"}, "ca05: unknown option -q\n"},
      {{"+q", "a.s"}, "ca05: unknown option +q\n"},
      {{"-h"}, ""},  // -h is an ordinary option: it takes the empty string
  };
  for (const auto& c : cases) {
    Sample s = parsed(c.words);
    EXPECT_EQ(s.stderrtext, c.message);
    // An empty message stands for a case that must succeed.
    EXPECT_EQ(s.status, *c.message ? 1 : 0);
  }
}

TEST(ParseOpts, UsageAndBanner) {
  Sample help = parsed({"-help"});
  EXPECT_EQ(help.status, 1);
  testing_support::expectgolden(help.stderrtext, HC05_TEST_DATA "/golden/usage.txt");
  // Although "h*" would fit these words, "-help" at the start of a word asks for the usage text,
  // whatever follows it.
  EXPECT_EQ(parsed({"-helpme"}).stderrtext, help.stderrtext);
  EXPECT_EQ(parsed({}).stderrtext, help.stderrtext);  // no word at all

  Sample vers = parsed({"-version"});
  EXPECT_EQ(vers.status, 1);
  EXPECT_EQ(vers.stderrtext, "Norvel Software 68HC05 Macro-Assembler V4.6.9 - 27 Apr 2010 - Win32\n");
}

// A null field drops out together with its separator, and without a date the platform goes too. A
// name that begins with a blank gets no second one. printbanner writes no newline; the one after
// -version is added outside it.
TEST(ParseOpts, BannerVariants) {
  struct Case {
    support::ToolInfo tool;
    const char* banner;
  } cases[] = {
      {{"68HC05 C Parser", "file", "V4.8.34", nullptr}, "Norvel Software 68HC05 C Parser V4.8.34"},
      {{" Leading", "file", nullptr, nullptr}, "Norvel Software Leading"},
      {{nullptr, nullptr, nullptr, nullptr}, "Norvel Software"},
  };
  for (const auto& c : cases) {
    support::ErrCapture capture;
    support::printbanner(c.tool);
    EXPECT_EQ(capture.text(), c.banner);
  }
}

TEST(ParseOpts, WordListWithoutFilesWord) {
  // A word list (the driver's configuration file): the first word that fits no descriptor
  // ends the options quietly, and nothing is printed.
  int l = 0;
  std::optional<std::string> out;
  OptionDesc options[] = {{"l  listing", &l}, {"o*  output", &out}};
  // Word 0 is skipped as the program's place, hence the empty string. The second "-l" comes after
  // the word that ended the options, so it must remain in the list.
  std::vector<std::string> words = {"", "-l", "-ox", "mac:a,b", "-l"};
  support::ErrCapture capture;
  int status = support::runguarded([&] {
    support::parseopts(words, {nullptr, nullptr, nullptr, nullptr}, options);
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(capture.text(), "");
  EXPECT_EQ(l, 1);
  EXPECT_EQ(out, "x");
  EXPECT_EQ(words, (std::vector<std::string>{"mac:a,b", "-l"}));

  // With kTool "-q" is an error; with the null fields it simply stays as the first remaining word.
  // The capture from above is still active, so the last check covers both runs.
  std::vector<std::string> unknown = {"", "-q", "rest"};
  support::runguarded([&] {
    support::parseopts(unknown, {nullptr, nullptr, nullptr, nullptr}, options);
    return 0;
  });
  EXPECT_EQ(unknown, (std::vector<std::string>{"-q", "rest"}));
  EXPECT_EQ(capture.text(), "");
}

TEST(ParseNum, Table) {
  struct Case {
    const char* text;
    // Base 1 lets the prefix decide: "0x1F" is 31 and "010" is 8.
    int base;
    int value;
    // Counts blanks, sign and prefix as well as digits: "  +7z" uses 4. For "4294967297" nine
    // digits give 429496729; times 10 plus 7 would pass 4294967295, so the last 7 is left. Values
    // above the int range wrap, which is why "4294967295" gives -1 and its negative gives 1.
    int used;
  } cases[] = {
      {"0x1F", 1, 31, 4}, {"010", 1, 8, 3},  {"-12", 1, -12, 3}, {"", 1, 0, 0},     {"09", 1, 9, 2},
      {"  +7z", 1, 7, 4}, {"ff", 16, 255, 2}, {"0XfF", 16, 255, 4}, {"101", 2, 5, 3}, {"1a", 10, 1, 1},
      {"0x", 1, 0, 2},
      // A digit that would carry past 32 bits is left unused, so the caller refuses the number.
      {"4294967295", 1, -1, 10}, {"4294967297", 1, 429496729, 9}, {"0x100000000", 1, 0x10000000, 10},
      {"-4294967295", 1, 1, 11},
  };
  for (const auto& c : cases) {
    // No case expects -99, so the empty text also proves that parsenum stores a 0.
    int value = -99;
    const char* end = support::parsenum(c.text, &value, c.base);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(end - c.text, c.used) << c.text;
  }
}

// Both kinds of slash separate folders on every platform, and the name ends at its first dot:
// "CP05.x.y" gives "cp05".
TEST(SetProgName, BaseNameLowered) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"C:\\TOOLS\\CA05.EXE", "ca05"}, {"/usr/bin/cc05", "cc05"}, {"a/b\\CP05.x.y", "cp05"}, {"jumptab", "jumptab"}};
  for (const auto& c : cases) {
    support::setprogname(c.path);
    EXPECT_EQ(support::progname(), c.name);
  }
  // The name is shared by the whole program, so it must not leak into later tests.
  support::clearprogname();
}

TEST(ExpandWild, MatchesWithoutCaseAndKeepsFolderPart) {
  testing_support::TempDir dir;
  for (const char* name : {"A.S", "b.s", "c.txt"}) std::ofstream(dir.file(name)) << "x";
  std::string folder = dir.path() + "/";
  // A pattern that matches nothing disappears from the list, while a word without wildcards stays
  // even though no such file exists.
  std::vector<std::string> words = {folder + "*.s", "plain.s", folder + "nomatch*.q"};
  support::expandwild(words);
  // Windows lower-cases what it finds; Linux keeps the name as on disk, so that it opens.
  std::string upper = support::lowercasefound() ? "a.s" : "A.S";
  EXPECT_EQ(words, (std::vector<std::string>{folder + upper, folder + "b.s", "plain.s"}));

  std::vector<std::string> none = {"x.s", "y.s"};
  support::expandwild(none);
  EXPECT_EQ(none, (std::vector<std::string>{"x.s", "y.s"}));

  std::vector<std::string> all = {folder + "*.*", folder + "?.S"};
  support::expandwild(all);
  // "*.*" finds three files and "?.S" two of them again: repeats are kept.
  EXPECT_EQ(all.size(), 5u);
}

}  // namespace
