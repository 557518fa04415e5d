// The help lookups: whole words with case, the topic each table opens (or none), the
// library box text, the assembler directive search in lower case that stops past the word's
// letter, and a word longer than the lookup buffer.
#include "kiv/shared/helptables.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

TEST(Help, KeywordsDirectivesMnemonics) {
  struct Case {
    HelpHit (*lookup)(std::string_view);
    const char* word;
    int length;
    int context;  // 0: no topic
  };
  const Case cases[] = {
      {helpckeyword, "while", 5, 5},    {helpckeyword, "else", 4, 1},  {helpckeyword, "volatile", 8, 32},
      {helpckeyword, "auto", 4, 14},    {helpckeyword, "While", 0, 0}, {helpckeyword, "whil", 0, 0},
      {helpckeyword, "whiles", 0, 0},   {helpckeyword, "", 0, 0},
      {helppreprocessor, "#define", 7, 0}, {helppreprocessor, "define", 0, 0},
      {helpinstruction, "brclr", 5, 0},  {helpinstruction, "wait", 4, 0}, {helpinstruction, "LDA", 0, 0},
  };
  for (const Case& c : cases) {
    HelpHit hit = c.lookup(c.word);
    EXPECT_EQ(hit.length, c.length) << c.word;
    if (c.context) {
      ASSERT_TRUE(hit.topic) << c.word;
      EXPECT_EQ(*hit.topic, (HelpTopic{"CPOP.HLP", c.context, true})) << c.word;
    } else {
      EXPECT_FALSE(hit.topic) << c.word;
    }
  }
}

TEST(Help, LibraryFunctions) {
  LibraryHelp abs = helpclibrary("abs");
  EXPECT_EQ(abs.length, 3);
  EXPECT_EQ(abs.topic, (HelpTopic{"CLIB.HLP", 3, false}));
  EXPECT_EQ(abs.boxtext, std::string("\x01\x05int \x01\x06" "abs\x01\x01(\x01\x05int\x01\x01 i)\n\n\x01\x02" "Find Absolute Value"));
  EXPECT_EQ(helpclibrary("abort").topic.context, 4);
  EXPECT_EQ(helpclibrary("_asm").topic.context, 2);
  EXPECT_EQ(helpclibrary("va_start").topic.context, 89);
  EXPECT_EQ(helpclibrary("strcpy").length, 6);
  EXPECT_EQ(helpclibrary("calloc").boxtext.rfind("\x01\x05void \x01\x01*\x01\x06" "calloc", 0), 0u);
  EXPECT_EQ(helpclibrary("Strcpy").length, 0);
  EXPECT_TRUE(helpclibrary("printf_").boxtext.empty());
}

TEST(Help, AssemblerDirectives) {
  DirectiveHelp equ = helpasmdirective("EQU");
  EXPECT_EQ(equ.length, 3);
  EXPECT_EQ(equ.boxtext, "\x01\x05" "equ\n\n\x01\x01" "Give permanent value to a symbol");
  EXPECT_EQ(helpasmdirective("fcb").boxtext, "\x01\x05" "fcb\n\n\x01\x01");
  EXPECT_EQ(helpasmdirective("Dc.W").length, 4);
  DirectiveHelp nop = helpasmdirective("nop");
  EXPECT_EQ(nop.length, 0);
  DirectiveHelp org = helpasmdirective("org");
  EXPECT_EQ(nop.rowssearched, org.rowssearched - 1);  // stopped at the first row past 'n'
  EXPECT_EQ(helpasmdirective("zzz").length, 0);
  EXPECT_EQ(helpasmdirective("").length, 0);
  EXPECT_EQ(helpasmdirective(std::string(600, 'e')).length, 0);  // longer than the buffer
  EXPECT_EQ(helpasmdirective("equ" + std::string(1, '\0')).length, 0);
}

}  // namespace
