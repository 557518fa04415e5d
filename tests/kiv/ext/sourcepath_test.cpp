// The path exports' merge and element test.
#include <gtest/gtest.h>

#include "kiv/ext/model/sourcepath.h"

namespace {

using kiv::ext::mergepath;
using kiv::ext::pathhaselement;

// Feeds tables of cases to mergepath, which joins a text to a path separated by bars, and to
// pathhaselement, which looks for one folder in such a path.
struct MergeCase {
  const char* path;
  const char* text;
  const char* merged;
};

class Merge : public testing::TestWithParam<MergeCase> {};

TEST_P(Merge, AppendsPrependsOrReplaces) {
  EXPECT_EQ(mergepath(GetParam().path, GetParam().text), GetParam().merged);
}

// The bar's place decides: leading appends, trailing prepends, none replaces, and an empty text
// clears the path. Merging into an empty path keeps the bar.
INSTANTIATE_TEST_SUITE_P(Texts, Merge,
                         testing::Values(MergeCase{"a|b", "|c", "a|b|c"}, MergeCase{"a|b", "c|", "c|a|b"},
                                         MergeCase{"a|b", "c", "c"}, MergeCase{"a|b", "", ""},
                                         MergeCase{"", "|c", "|c"}, MergeCase{"", "c|", "c|"}));

struct ElementCase {
  const char* path;
  const char* folder;
  bool found;
};

class Element : public testing::TestWithParam<ElementCase> {};

TEST_P(Element, WholeElementsOnly) {
  EXPECT_EQ(pathhaselement(GetParam().path, GetParam().folder), GetParam().found)
      << GetParam().path << " / " << GetParam().folder;
}

// A folder that is only the start of an element does not match, letter case counts, and an empty
// element between two bars does not stop the search.
INSTANTIATE_TEST_SUITE_P(Paths, Element,
                         testing::Values(ElementCase{"src|lib", "src", true}, ElementCase{"src|lib", "lib", true},
                                         ElementCase{"|src", "src", true}, ElementCase{"src2|lib", "src", false},
                                         ElementCase{"src|libx", "lib", false}, ElementCase{"SRC", "src", false},
                                         ElementCase{"", "src", false}, ElementCase{"a||b", "b", true}));

}  // namespace
