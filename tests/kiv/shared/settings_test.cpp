// Settings keys and value forms: colours with their comments, font descriptions (a face
// name over 31 characters refused), window rectangles, choices by first letter, and the
// whole file that SaveSettings writes.
#include "kiv/shared/settings.h"

#include <gtest/gtest.h>

#include "tests/common/golden.h"

namespace {

using namespace kiv::shell;

// Two widths are in play. A value of up to five hex digits is filled with blanks to seven
// characters, so 0xff gets three and 0x80ff0 none. A six-digit value gets four blanks after it,
// twelve characters in all.
TEST(Colors, ValueTextPadsToTheWrittenWidth) {
  struct Case {
    ColorRef color;
    const char* text;
  };
  const Case cases[] = {
      {0x0, "0x0    "},        {0xff, "0xff   "},      {0x8000, "0x8000 "},
      {0x80ff0, "0x80ff0"},    {0xff0000, "0xff0000    "}, {0x4080ff, "0x4080ff    "},
  };
  for (const Case& c : cases) EXPECT_EQ(colorvaluetext(c.color), c.text) << c.color;
}

// One [Colors] section feeds two stores: keys such as C_Keyword and Search land in the display
// table, while BkptOn, BkptOff and Source land in the highlights. Number forms may be mixed, and
// text after a number is ignored.
TEST(Colors, ReadingSetsTableEntriesAndHighlightsButNotTheEventEntries) {
  Profile p;
  p.parse("[Colors]\nC_Keyword=0xff0000    /* any comment */\nSearch=255\n"
          "BkptOn=0x123456\nBkptOff=0x654321\nSource=0x00ff00\n");
  Colors c;
  readcolors(p, c);
  EXPECT_EQ(c.table[5], 0xFF0000u);  // blue
  EXPECT_EQ(c.table[18], 255u);      // red
  EXPECT_EQ(c.at(Highlight::bkpton), 0x123456u);
  EXPECT_EQ(c.at(Highlight::bkptoff), 0x654321u);
  EXPECT_EQ(c.at(Highlight::source), 0x00FF00u);
  // Entries 12 and 13 have to differ from the values parsed above, or a reader that copied BkptOn
  // and BkptOff into the table would go unnoticed.
  EXPECT_EQ(c.table[12], 0x0000FFu);  // built-in, whatever BkptOn holds
  EXPECT_EQ(c.table[13], 0x00FF00u);
  EXPECT_EQ(c.table[6], kDefaultDisplayColors[6]);  // missing keys keep their colour
}

// An index outside the table is harmless both ways: a write is dropped and a read gives entry 1.
// Index 19 is the first one past the end, as 18 is still a valid entry.
TEST(Colors, TableIndexesOutsideTheTable) {
  Colors c;
  c.setdisplay(19, 0x123456);
  c.setdisplay(-1, 0x123456);
  EXPECT_EQ(c.table, kDefaultDisplayColors);
  c.setdisplay(3, 0x00AA00);
  EXPECT_EQ(c.display(3), 0x00AA00u);
  EXPECT_EQ(c.display(19), c.table[1]);
  EXPECT_EQ(c.display(255), c.table[1]);
  // The chooser's numbers run on from table entries to highlights: 417 still names a table colour,
  // and its neighbour 418 is already a highlight.
  EXPECT_STREQ(colorkeyforchooser(417).key, "C_Keyword");
  EXPECT_STREQ(colorkeyforchooser(418).key, "Source");
}

// A value is thirteen numbers, each followed by a comma, and then the face. The last comma is
// required even when the face is empty, and a face that is too long refuses the whole value
// instead of being cut.
TEST(Fonts, ValueFormsReadAndRefused) {
  struct Case {
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"-13,0,0,0,400,0,0,0,0,1,2,1,49,Courier", true},
      {"-13,0,0,0,400,0,0,0,0,1,2,1,Courier", false},        // twelve numbers
      {"-13,0,0,0,400,0,0,0,0,1,2,1,49", false},             // no comma before the face
      {"0x10,0,0,0,0700,1,0,0,0,1,2,1,49,", true},           // any number form, empty face
      {"-13,0,0,0,400,0,0,0,0,1,2,1,49,1234567890123456789012345678901", true},   // 31
      {"-13,0,0,0,400,0,0,0,0,1,2,1,49,12345678901234567890123456789012", false}, // 32
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(parsefontvalue(c.value).has_value(), c.accepted) << c.value;
  auto f = parsefontvalue("0x10,0,0,0,0700,1,0,0,0,1,2,1,49,");
  ASSERT_TRUE(f);
  // The prefixes decide the base: 0x10 is 16, and the leading zero makes 0700 octal, 7 * 64 = 448.
  EXPECT_EQ(f->height, 16);
  EXPECT_EQ(f->weight, 448);
  EXPECT_EQ(f->italic, 1);
  EXPECT_EQ(f->face, "");
}

TEST(Fonts, DefaultTextRoundTrips) {
  EXPECT_EQ(fontvaluetext(LogFont{}), "-13,0,0,0,400,0,0,0,0,1,2,1,49,Courier");
  LogFont f;
  // Only the height keeps its sign in the text. A width of -2 is written as 4294967296 - 2 =
  // 4294967294, and reading has to wrap it back to -2 for the round trip below to hold.
  f.width = -2;  // the other numbers are written unsigned
  f.face = "Lucida Console";
  EXPECT_EQ(fontvaluetext(f), "-13,4294967294,0,0,400,0,0,0,0,1,2,1,49,Lucida Console");
  EXPECT_EQ(parsefontvalue(fontvaluetext(f)), f);
}

TEST(Fonts, LoadedOnlyAfterNewFontsIsSet) {
  Profile p;
  p.parse("[Fonts]\nSource_Font=-20,0,0,0,700,0,0,0,0,1,2,1,49,Courier New\n");
  // The entry is already there and well formed, yet it is not used until the NEWFONTS mark is in
  // the profile.
  EXPECT_FALSE(loadfont(p, FontKind::source));
  ASSERT_TRUE(marknewfonts(p));
  auto f = loadfont(p, FontKind::source);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->height, -20);
  EXPECT_EQ(f->face, "Courier New");
  EXPECT_FALSE(loadfont(p, FontKind::stack));  // no entry
  EXPECT_EQ(p.get("OPTIONS", "NEWFONTS", ""), "YES");
}

TEST(Rects, RegisterWindowKeepsItsOwnKeyOrder) {
  // A profile made without a path takes writes in memory, so the exact text can be compared
  // without a file.
  Profile p;
  ASSERT_TRUE(writerect(p, Placed::registers, Rect{1, 2, 3, 4}));
  ASSERT_TRUE(writerect(p, Placed::command, Rect{5, 6, 7, 8}));
  EXPECT_EQ(p.text(),
            "[RegWindow]\n"
            "Left=1    /* Left side of Register Window */\n"
            "Right=3    /* Right side of Register Window */\n"
            "Top=2    /* Top of Register Window */\n"
            "Bottom=4    /* Bottom of Register Window */\n"
            "[CmdWindow]\n"
            "Left=5    /* Left side of Command Window */\n"
            "Top=6    /* Top of Command Window */\n"
            "Right=7    /* Right side of Command Window */\n"
            "Bottom=8    /* Bottom of Command Window */\n");
  // Reading goes by key, so the order Left, Right, Top, Bottom still fills left, top, right,
  // bottom. A window without a section gives back the caller's rectangle.
  EXPECT_EQ(readrect(p, Placed::registers, Rect{}), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(readrect(p, Placed::stack, Rect{9, 9, 9, 9}), (Rect{9, 9, 9, 9}));
  // The section table must stand in the order of the window enum, because its entries are picked
  // by index.
  for (int i = 0; i < kPlacedWindows; ++i) EXPECT_EQ(static_cast<int>(kRectSections[i].window), i);
}

// Each reader looks at the first letter alone, in either case, and falls back to its own default
// (190, 460, 634) for a letter it does not know. The same text therefore means different things to
// different readers: BRIEF gives 463 as an integer format, just as binary does.
TEST(Choices, ReadByFirstLetter) {
  struct Case {
    const char* text;
    int tile, intFormat, varformat;
  };
  const Case cases[] = {
      {"HORIZONTAL", 191, 462, 634}, {"vertical", 192, 460, 634}, {"Free", 193, 460, 635},
      {"CASCADE", 190, 460, 634},    {"Octal", 190, 461, 634},    {"binary", 190, 463, 633},
      {"BRIEF", 190, 463, 633},      {"", 190, 460, 634},         {"YES", 190, 460, 634},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tilemodefromtext(c.text), c.tile) << c.text;
    EXPECT_EQ(intformatcommand(c.text), c.intFormat) << c.text;
    EXPECT_EQ(varformatcommand(c.text), c.varformat) << c.text;
  }
  // Every mode's text must start with a letter that leads back to the same mode, or a saved choice
  // would change at the next start.
  for (int mode : {190, 191, 192, 193}) EXPECT_EQ(tilemodefromtext(tilemodetext(mode)), mode);
  for (int id : {460, 461, 462, 463}) EXPECT_EQ(intformatcommand(intformattext(id)), id);
  for (int id : {633, 634, 635}) EXPECT_EQ(varformatcommand(varformattext(id)), id);
  EXPECT_TRUE(yes("y"));
  EXPECT_TRUE(yes("Yes"));
  EXPECT_FALSE(yes("NO"));
  EXPECT_FALSE(yes(""));
}

TEST(PlainKeys, DefaultsLimitsAndNamesRefused) {
  Profile p;
  p.parse("[options]\nautocmd=Yes\nPath=" + std::string(11000, 'p') + "\n"
          "STARTFILE=" + std::string(511, 's') + "\nENDFILE=end.in\n"
          "[Session]\nFile=" + std::string(1022, 'f') + "\n");
  struct Case {
    Setting setting;
    std::string expected;
  };
  // The two kinds of over-long value differ: a path text is still useful when cut, but a cut file
  // name would name another file, so it reads as empty.
  const Case cases[] = {
      {Setting::tile, "Cascade"},                             // missing: the default
      {Setting::varformat, "YES"},
      {Setting::autocommand, "Yes"},                          // either spelling of the section
      {Setting::sourcepath, std::string(kPathText, 'p')},     // a text is cut at its field
      {Setting::startfile, ""},                               // a name one over is refused
      {Setting::endfile, "end.in"},
      {Setting::sessionfile, std::string(kSessionFileText, 'f')},
      {Setting::loadindex, "1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readsetting(p, c.setting), c.expected) << settingkey(c.setting).key;
  ASSERT_TRUE(writesetting(p, Setting::commandindir, "c:\\cmds"));
  EXPECT_EQ(p.get("CommandFile", "InDir", ""), "c:\\cmds");
}

TEST(PlainKeys, RecentFilesAndChosenPaths) {
  Profile p;
  p.parse("[Files]\n1=c:\\work\\blink.abs\n2=" + std::string(513, 'x') + "\n");
  EXPECT_EQ(recentfile(p, 1), "c:\\work\\blink.abs");
  EXPECT_EQ(recentfile(p, 2), "ERROR.C");  // too long for its field: as if missing
  EXPECT_EQ(recentfile(p, 3), "ERROR.C");
  struct Case {
    const char* path;
    SplitPath split;
  };
  // The split is at the last backslash or, without one, at the colon, and the separator goes to
  // neither half. That is why a:go.in gives the folder "a".
  const Case cases[] = {
      {"c:\\work\\go.in", {"c:\\work", "go.in"}},
      {"a:go.in", {"a", "go.in"}},
      {"go.in", {"", "go.in"}},
      {"c:\\dir\\", {"c:\\dir", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitchosenpath(c.path), c.split) << c.path;
  // A backslash is added only where one is lacking, and an empty folder stays empty instead of
  // turning into a lone backslash.
  EXPECT_EQ(initialfolder("c:\\work"), "c:\\work\\");
  EXPECT_EQ(initialfolder("c:\\work\\"), "c:\\work\\");
  EXPECT_EQ(initialfolder(""), "");
}

TEST(SaveSettings, WholeFileOfAFirstRun) {
  SavedSettings s;
  s.rects[static_cast<int>(Placed::frame)] = Rect{0, 0, 1024, 768};
  s.rects[static_cast<int>(Placed::command)] = Rect{20, 20, 350, 100};
  s.sourcepath = "src|lib";
  s.codeandsymbols = false;
  s.colors.at(Highlight::bkpton) = 0x80;
  Profile p;
  ASSERT_TRUE(savesettings(p, s));
  testing_support::expectgolden(p.text(), HC05_TEST_DATA "/golden/savesettings.ini");
  // An extension path is written when set and its key removed when cleared again.
  s.extensionpath = "ext";
  ASSERT_TRUE(savesettings(p, s));
  // The fallback "-" tells a missing key from one that holds an empty text.
  EXPECT_EQ(p.get("Options", "ExtenPath", "-"), "ext");
  s.extensionpath.clear();
  ASSERT_TRUE(savesettings(p, s));
  EXPECT_FALSE(p.has("Options", "ExtenPath"));
  // Read back: every colour as written.
  Colors back;
  readcolors(p, back);
  EXPECT_EQ(back.at(Highlight::bkpton), 0x80u);
  // Whole tables can be compared here because s left entries 12 and 13 at their built-in colours,
  // which reading never changes.
  EXPECT_EQ(back.table, s.colors.table);
}

TEST(SaveSettings, EverythingReadsBackFromTheFileAtTheNextStart) {
  testing_support::TempDir dir;
  const std::string path = dir.file(kSettingsFile);
  SavedSettings s;
  // Every entry gets a value of its own, so two keys swapped on writing or reading would show:
  // table entry 5 is 0x050505, highlight 5 is 0x100005, font 2 has height -12, and window 3 is {3,
  // 4, 303, 203}.
  for (int i = 0; i < kDisplayColors; ++i) s.colors.table[i] = 0x010101u * static_cast<ColorRef>(i);
  for (int h = 0; h < kHighlights; ++h) s.colors.highlight[h] = 0x100000u + static_cast<ColorRef>(h);
  for (int k = 0; k < kFontKinds; ++k) {
    s.fonts[k].height = -10 - k;
    s.fonts[k].face = "Face " + std::to_string(k);
  }
  for (int w = 0; w < kPlacedWindows; ++w) s.rects[w] = Rect{w, w + 1, 300 + w, 200 + w};
  {
    Profile first(path);
    ASSERT_TRUE(first.load());
    // Without this mark loadfont would return nothing below, although savesettings writes the
    // fonts.
    ASSERT_TRUE(marknewfonts(first));  // what the first start writes
    ASSERT_TRUE(savesettings(first, s));
  }
  // A second profile on the same path shares no memory with the first, so what it returns has come
  // through the file.
  Profile next(path);
  ASSERT_TRUE(next.load());
  Colors colors;
  readcolors(next, colors);
  // The comparison walks the keys, not the table, since entries without a key of their own, such
  // as 12, do not come back.
  for (const ColorKey& k : kColorKeys) EXPECT_EQ(colors.of(k), s.colors.of(k)) << k.key;
  EXPECT_EQ(colors.table[12], kDefaultDisplayColors[12]);  // never read from the file
  for (const FontKey& k : kFontKeys) {
    auto f = loadfont(next, k.kind);
    ASSERT_TRUE(f) << k.key;
    EXPECT_EQ(*f, s.fonts[static_cast<int>(k.kind)]) << k.key;
  }
  for (const RectSection& r : kRectSections)
    EXPECT_EQ(readrect(next, r.window, Rect{}), s.rects[static_cast<int>(r.window)]) << r.section;
  EXPECT_EQ(readsetting(next, Setting::loadsymbolsonly), "N");
}

}  // namespace
