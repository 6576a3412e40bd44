/*
 * Runs the step that asks a caller to describe uploads, with the caller played by a second thread
 * at the far end of a socket pair. A test fills g_run.Uploads, starts the step, and lets the
 * caller wait for each prompt before it answers. Afterwards it compares the bytes the caller
 * received, the console echo and the listings on disk. Hang-ups, silence and a port that will not
 * open are covered too, and there the uploads still have to be listed.
 */
#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "books/books_step_fixture.h"
#include "books/books_steps.h"
#include "door/door_backends.h"
#include "door/fake_timer.h"
#include "door/session_clock.h"
#include "platform/line/fossil_port.h"
#include "run/current_procedure.h"
#include "support/caller_line.h"
#include "support/prompt_texts.h"
#include "support/step_outcome.h"

namespace tarvik::test {
namespace {

class PromptTest : public BooksStepTest {
 protected:
  // The door's end of the line is passed on as a descriptor number in the environment, so `line`
  // has to exist first. Members are built in declaration order, which is why `line` stands above
  // `fossil_env`.
  PromptTest() : line(CallerLine::kSocketPair) {
    g_run.PortName = "COM1";
    g_run.BaudText = "2400";
    g_run.BaudOverride = "";
    fossil_env.emplace("TARVIK_FOSSIL_COM1", std::to_string(line.door_fd()));
  }
  // This body runs before the members are destroyed, so the ports are released while `line` still
  // exists.
  ~PromptTest() override { SystemFossil().ReleaseAll(); }

  // As the upload step leaves it: a file on disk was credited.
  void Upload(const std::string& name, const std::string& description = "", bool on_disk = true) {
    if (on_disk) dir.Write("UP/" + name, std::string(1536, 'x'));
    AddUpload("C:\\UP\\" + name, description);
    // AddUpload has already raised the count, so the new entry is the one at UploadCount - 1.
    g_run.Uploads[g_run.UploadCount - 1].Credited = on_disk;
  }

  // Runs the step while `caller` plays the caller's side on the line.
  StepOutcome RunWithCaller(const std::function<void(CallerLine&)>& caller) {
    // The step blocks until the caller answers, so the two sides need separate threads. The join
    // comes before the return because the thread uses `caller` by reference, and because the tests
    // read line.received() afterwards.
    std::thread t([&] { caller(line); });
    StepOutcome outcome = RunStep(PromptForDescription);
    t.join();
    return outcome;
  }

  // The listing in the upload directory, in whatever letter case it was created.
  std::string Listing(std::string_view name) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "UP")) {
      std::string host = entry.path().filename().string();
      if (strcasecmp(host.c_str(), std::string(name).c_str()) == 0)
        return ReadHostFile(entry.path());
    }
    // This differs from the empty string an empty listing gives, so a test can tell a listing
    // never created from one without lines.
    return "(missing)";
  }

  CallerLine line;
  std::optional<ScopedEnv> fossil_env;
};

// Answers each question once it is asked.
void Answer(CallerLine& line, const std::vector<std::pair<std::string, std::string>>& answers) {
  // A failed ASSERT here ends just this function, not the test that called it.
  ASSERT_TRUE(line.ReadUntil("Continue: "));
  line.Send("\r");
  ASSERT_TRUE(line.ReadUntil(kPromptRuler + "\n\r"));
  for (const auto& [name, answer] : answers) {
    // The first 15 characters are the name padded to its column, as in "TWO.ZIP" and 8 blanks, so
    // the wait ends before the answer is typed.
    ASSERT_TRUE(line.ReadUntil(PromptAsked(name, "").substr(0, 15)));
    // The search for the echoed line end starts at this mark. Without it the line end of an
    // earlier answer would match at once.
    std::size_t mark = line.received().size();
    line.Send(answer);
    ASSERT_TRUE(line.ReadUntil(answer.back() == '\x1b' ? "\x1b\n\r" : "\r\n\r",
                               std::chrono::seconds(10), mark));
  }
  line.ReadFor(std::chrono::milliseconds(100));
}

TEST_F(PromptTest, WholeDialogueListsTheAnswers) {
  g_run.PrivateUploads = true;
  dir.Write("UP/FILES.BBS", "OLD.ZIP       Old one\r\n\x1a");
  Upload("FOO.ZIP");
  // BAR.TXT already has a description and GONE.ZIP was not credited, so neither is asked about or
  // gets a line from this step.
  Upload("BAR.TXT", "Has one");
  Upload("GONE.ZIP", "", false);
  Upload("FILENAME.EXT");
  Upload("LONG.DAT");
  Upload("ESC.ZIP");
  Upload("EMPTY.ZIP");
  Upload("ARROW.ZIP");
  Upload("BACK.ZIP");
  Upload("CTRL.ZIP");
  // The length 6 is given because the text holds a NUL. The literal is split because \x1a followed
  // by c would be read as one longer hex escape.
  const std::string control(
      "a\0b\x1a"
      "c\r",
      6);
  const std::string sixty(60, 'L');
  StepOutcome outcome = RunWithCaller([&](CallerLine& l) {
    Answer(l, {{"FOO.ZIP", "Great game\r"},
               {"FILENAME.EXT", "/My own work\r"},
               {"LONG.DAT", sixty + "\r"},
               {"ESC.ZIP", "abc\x1b"},
               {"EMPTY.ZIP", "\r"},
               {"ARROW.ZIP", "\x1b[Aok\x1bOB\r"},
               {"BACK.ZIP", "\\Not private\r"},
               {"CTRL.ZIP", control}});
  });
  EXPECT_TRUE(outcome.returned());
  EXPECT_EQ(g_run.CurrentProcedure, tags::kPromptForDescription);

  // The cursor key sequences sent for ARROW.ZIP are not echoed, whereas the lone Escape that ends
  // the answer for ESC.ZIP is.
  std::string expected =
      PromptGreeting() + PromptQuestions(true) + PromptAsked("FOO.ZIP", "Great game\r") +
      PromptAsked("FILENAME.EXT", "/My own work\r") + PromptAsked("LONG.DAT", sixty + "\r") +
      PromptAsked("ESC.ZIP", "abc\x1b") + PromptAsked("EMPTY.ZIP", "\r") +
      PromptAsked("ARROW.ZIP", "ok\r") + PromptAsked("BACK.ZIP", "\\Not private\r") +
      PromptAsked("CTRL.ZIP", control);
  EXPECT_EQ(line.received(), expected);
  EXPECT_EQ(console.echoed, expected);
  EXPECT_EQ(console.delayed_ms, 2000u);
  // The 60 characters typed for LONG.DAT are echoed in full but listed as 45. Escape throws away
  // the "abc" before it, NUL and the end mark turn into blanks, and the old listing's end mark
  // gives way to the new lines.
  EXPECT_EQ(Listing("FILES.BBS"),
            "OLD.ZIP       Old one\r\n"
            "FOO.ZIP       Great game\r\n"
            "LONG.DAT      " +
                std::string(45, 'L') +
                "\r\n"
                // Left undescribed, still listed: another caller can find them.
                "ESC.ZIP       \r\n"
                "EMPTY.ZIP     \r\n"
                "ARROW.ZIP     ok\r\n"
                "BACK.ZIP      \\Not private\r\n"
                "CTRL.ZIP      a b c\r\n");
  // Just the answer that begins with a slash goes to the private listing. The one with a backslash
  // stays in FILES.BBS.
  EXPECT_EQ(Listing("PFILES.BBS"), "FILENAME.EXT  /My own work\r\n");
}

TEST_F(PromptTest, WithoutPrivateUploadsEveryAnswerGoesToFilesBbs) {
  // The override replaces the 2400 that the fixture put in BaudText.
  g_run.BaudOverride = "9600";
  Upload("FOO.ZIP");
  StepOutcome outcome = RunWithCaller([](CallerLine& l) { Answer(l, {{"FOO.ZIP", "/Mine\r"}}); });
  EXPECT_TRUE(outcome.returned());
  EXPECT_EQ(g_run.BaudText, "9600");
  EXPECT_EQ(line.received(),
            PromptGreeting() + PromptQuestions(false) + PromptAsked("FOO.ZIP", "/Mine\r"));
  EXPECT_EQ(Listing("FILES.BBS"), "FOO.ZIP       /Mine\r\n");
  EXPECT_EQ(Listing("PFILES.BBS"), "(missing)");
}

// An upload nobody describes must still be listed, or other callers never find it; one that
// was listed already (a private upload marked by the prefix alone) gets no second line.
TEST_F(PromptTest, CallerWhoHangsUpBeforeEnterGetsTheUploadsListedUndescribed) {
  g_run.PrivateUploads = true;
  Upload("FOO.ZIP");
  Upload("MINE.ZIP", "/");
  // The entry is set by hand to the state of an upload that is listed already but has no
  // description.
  g_run.Uploads[1].Description = "";
  g_run.Uploads[1].Private = true;
  g_run.Uploads[1].Listed = true;
  StepOutcome outcome = RunWithCaller([](CallerLine& l) {
    ASSERT_TRUE(l.ReadUntil("Continue: "));
    l.Send("xy");  // not echoed, and no Enter
    l.HangUp();
  });
  EXPECT_TRUE(outcome.returned());
  EXPECT_EQ(line.received(), PromptGreeting());
  EXPECT_EQ(Listing("FILES.BBS"), "FOO.ZIP       \r\n");
  EXPECT_EQ(Listing("PFILES.BBS"), "(missing)");
}

TEST_F(PromptTest, CallerWhoHangsUpDuringTheQuestionsKeepsWhatWasTyped) {
  Upload("ONE.ZIP");
  Upload("TWO.ZIP");
  Upload("THREE.ZIP");
  StepOutcome outcome = RunWithCaller([](CallerLine& l) {
    Answer(l, {{"ONE.ZIP", "First\r"}});
    ASSERT_TRUE(l.ReadUntil("TWO.ZIP        "));
    l.Send("Half");
    // Waiting for the echo makes sure the step has read "Half" before the line drops.
    ASSERT_TRUE(l.ReadUntil("Half"));
    l.HangUp();
  });
  EXPECT_TRUE(outcome.returned());
  EXPECT_EQ(Listing("FILES.BBS"),
            "ONE.ZIP       First\r\n"
            "TWO.ZIP       Half\r\n"
            "THREE.ZIP     \r\n");
  // The rest is still asked on the dead line, and no made-up character is echoed.
  EXPECT_NE(console.echoed.find("Half\n\rTHREE.ZIP      \n\r"), std::string::npos);
}

TEST_F(PromptTest, SilentCallerIsTimedOutBeforeEnter) {
  FakeTimer timer;
  timer.SetSeconds(50000);
  g_session.LastActivity = 50000;
  // Each wait moves the fake clock on by 20 seconds, so the time limit is reached without the test
  // really waiting for it.
  timer.seconds_per_wait = 20;
  Upload("FOO.ZIP");
  // The caller stops answering but does not hang up, so it is the clock and not a lost line that
  // ends the wait.
  StepOutcome outcome = RunWithCaller([](CallerLine& l) { l.ReadUntil("Continue: "); });
  EXPECT_TRUE(outcome.returned());
  EXPECT_EQ(g_session.TimeLeft, 0);
  EXPECT_EQ(g_session.AllowedMinutes, 5);
  EXPECT_EQ(Listing("FILES.BBS"), "FOO.ZIP       \r\n");
}

TEST_F(PromptTest, InactivityIsCountedFromTheQuestionNotFromTheStartOfTheRun) {
  FakeTimer timer;
  timer.SetSeconds(50000);
  // This is 10000 seconds behind the clock. Counted from here, the caller would be out of time
  // before the first key.
  g_session.LastActivity = 40000;  // the transfer took hours
  Upload("FOO.ZIP");
  StepOutcome outcome = RunWithCaller([](CallerLine& l) {
    ASSERT_TRUE(l.ReadUntil("Continue: "));
    // The pause leaves the step waiting without input for a while, which is when a wrongly counted
    // limit would strike.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Answer(l, {{"FOO.ZIP", "Late but fine\r"}});
  });
  EXPECT_TRUE(outcome.returned());
  EXPECT_EQ(Listing("FILES.BBS"), "FOO.ZIP       Late but fine\r\n");
}

TEST_F(PromptTest, PortThatCannotBeOpenedShowsNothingAndListsTheUploads) {
  // With the descriptor withdrawn and the device path naming nothing, there is no line to open.
  // The step runs without a caller thread, since no prompt will come.
  fossil_env.reset();
  ScopedEnv no_fossil("TARVIK_FOSSIL_COM1", "");
  ScopedEnv device("TARVIK_COM1", dir / "no-such-device");
  dir.Write("UP/FILES.BBS", "OLD.ZIP       Old one\r\n");
  Upload("FOO.ZIP");
  StepOutcome outcome = RunStep(PromptForDescription);
  EXPECT_TRUE(outcome.returned());
  EXPECT_EQ(console.echoed, "");
  EXPECT_EQ(console.delayed_ms, 0u);
  EXPECT_EQ(Listing("FILES.BBS"), "OLD.ZIP       Old one\r\nFOO.ZIP       \r\n");
}

}  // namespace
}  // namespace tarvik::test
