/*
 * Checks how timer ticks become seconds, how many minutes a caller has left, and when the door
 * gives up its time slice. The tests install a FakeTimer for their own scope, so the time of day
 * is whatever they set and a wait returns at once. MinutesLeft also depends on
 * g_session.LastActivity, a global that the table sets before each call.
 */
#include "door/session_clock.h"

#include <gtest/gtest.h>

#include "door/fake_timer.h"
#include "support/recording_console.h"

namespace tarvik::test {
namespace {

TEST(SessionClockTest, TicksBecomeSecondsAtTheBoardsRate) {
  // Seconds are rounded, not cut off: 9 / 18.21 is 0.49 and gives 0, 10 / 18.21 is 0.55 and gives
  // 1.
  const std::pair<uint32_t, int32_t> cases[] = {
      {0, 0}, {9, 0}, {10, 1}, {18, 1}, {1092, 60}, {1573039, 86383},
  };
  for (auto [ticks, seconds] : cases) {
    EXPECT_EQ(SecondsFromTicks(ticks), seconds) << ticks;
  }
  FakeTimer timer;
  timer.ticks = 1573039;
  EXPECT_EQ(SecondsSinceMidnight(), 86383);
}

TEST(SessionClockTest, MinutesLeft) {
  struct Case {
    const char* what;
    int32_t base;
    int16_t allowed;
    int32_t now;
    int32_t last_activity;
    int16_t left;
  };
  // Elapsed minutes round half up: 369 - 100 = 269 s is 4.48, so 4 are gone, while 270 s is 4.5
  // and counts as 5. Across midnight a day is added: 200 - 86000 + 86400 = 600 s. More than 300 s
  // without activity leaves 0, whatever the allowance.
  const Case cases[] = {
      {"369 s: 4 minutes gone", 100, 5, 369, 369, 1},
      {"370 s: 5 minutes gone", 100, 5, 370, 370, 0},
      {"29 s count none", 0, 5, 29, 29, 5},
      {"30 s count one", 0, 5, 30, 30, 4},
      {"89 s count one", 0, 5, 89, 89, 4},
      {"90 s count two", 0, 5, 90, 90, 3},
      {"past midnight: 600 s gone", 86000, 20, 200, 200, 10},
      {"never below zero", 0, 5, 420, 420, 0},
      {"idle 300 s", 0, 10, 300, 0, 5},
      {"idle 301 s", 0, 10, 301, 0, 0},
      // The caller typed just after midnight in a dialogue that began before it.
      {"active across midnight", 86300, 5, 100, 50, 2},
      {"idle across midnight", 86300, 10, 200, 86200, 0},
  };
  FakeTimer timer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    timer.SetSeconds(c.now);
    g_session.LastActivity = c.last_activity;
    EXPECT_EQ(MinutesLeft(c.base, c.allowed), c.left);
  }
}

TEST(SessionClockTest, GiveUpTimeSliceWaitsBrieflyUnlessTheLineHasNews) {
  struct Line : LineWatch {
    int Handle() override { return -1; }
    bool Ready() override { return ready; }
    bool OutputPending() override { return false; }
    bool ready = false;
  } line;
  RecordingConsole console;
  FakeTimer timer;
  WatchLine(&line);
  GiveUpTimeSlice();
  EXPECT_EQ(timer.waits, 1);
  EXPECT_GT(timer.longest_wait_ms, 0);
  EXPECT_LE(timer.longest_wait_ms, 1000);
  // Neither a ready line nor a waiting key may cost a wait, so the count stays at the 1 of the
  // first call.
  line.ready = true;
  GiveUpTimeSlice();
  line.ready = false;
  console.keys = {'k'};
  GiveUpTimeSlice();
  EXPECT_EQ(timer.waits, 1);
  // The watch points at a local object, so it is taken off before that object goes out of scope.
  WatchLine(nullptr);
}

}  // namespace
}  // namespace tarvik::test
