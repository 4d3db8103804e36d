// Search mode end to end: the engine's search results as boxes.
#include <gtest/gtest.h>

#include "shell/app_runner.h"

namespace {

// "Next" at the bottom left of the search bar at 480 x 640.
const std::string kTapNext = "advance 600\ntap 115 624\nsettle\n";

TEST(AppSearch, AResultWithoutAFurtherHitShowsItsBoxThenEndsTheEngineSearch) {
  struct Case {
    const char* text;
    int nexts;  // taps on "Next" after the dialog's search
    const char* box;
    size_t boxes;  // with the one of the search from the bar after it
  };
  // A text that is nowhere (the search from the bar finds nothing again); a
  // text with one hit, searched on past it (the search after it finds it).
  for (Case c : {Case{"zzqqxx", 0, "box Search: No matches found", 2},
                 Case{"sample", 1, "box Search: Search finished", 1}}) {
    SCOPED_TRACE(c.text);
    AppSandbox box;
    std::string script = "settle\ncommand 32781\nsettle\ntype " + std::string(c.text) + "\nkey enter\nsettle\n";
    for (int i = 0; i < c.nexts; ++i) script += kTapNext;
    // The box's OK, then "Next" starts a new search from the bar.
    script += "answer box ok\nsettle\necho T-again\n" + kTapNext + "key ctrl+q\n";
    AppRun r = box.Run(script, {SampleKrx()});
    EXPECT_EQ(r.exitCode, 0) << r.Dump();
    EXPECT_EQ(r.Lines("box Search: "), std::vector<std::string>(c.boxes, c.box)) << r.Dump();
    int shown = r.Find(c.box);
    ASSERT_GE(shown, 0) << r.Dump();
    EXPECT_EQ(r.Lines("event 45 0 " + std::string(c.text)).size(), size_t(c.nexts) + 2) << r.Dump();
    int answered = r.Find("box answer ok", shown);
    ASSERT_GT(answered, shown);
    int ended = r.Find("event 51", shown);
    EXPECT_GT(ended, answered) << "the engine search ends after the box" << r.Dump();
    EXPECT_LT(ended, r.Find("T-again"));
    EXPECT_GT(r.Find("event 45 0 " + std::string(c.text), ended), ended) << "the bar stays and searches again";
    EXPECT_EQ(r.Find("mode ", shown), -1) << "still in search mode";
  }
}

}  // namespace
