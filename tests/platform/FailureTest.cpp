/*
 * Checks how failures reach the user: ShowFailure puts a caught exception in a box, while
 * SkipFailure and ShowFailureOf run a step, catch what it throws and return whether it succeeded.
 * FakeDialogs collects the boxes, so each test counts them and reads their text and icon. With
 * ServerAway::SaidOnce, repeated failures to reach the server give one box until the event loop
 * has run. That memory outlasts a single call, so the tests call endStep between groups that must
 * not influence each other.
 */
#include "support/FakeDialogs.h"
#include "platform/Error.h"
#include "platform/SkipFailure.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using platform::ServerAway;

[[noreturn]] void throwAway() { throw platform::db::DbError::Unreachable("Can't connect to server"); }

// The flag that keeps a server-away box to one per step falls in the event loop.
void endStep() { QCoreApplication::processEvents(); }

}  // namespace

TEST(Failures, ABoxShowsTheDescriptionOfOwnErrorsAndTheTextOfOthers)
{
    struct Case {
        const char* what;
        // Throws the exception under test. All three kinds are caught below as std::exception, so
        // own errors have to derive from it.
        std::function<void()> fail;
        QString shown;
    };
    const Case cases[] = {
        {"own error", [] { throw platform::Error("Path/File access error", 75); }, "Path/File access error"},
        {"database error", [] { throw platform::db::DbError("Table 'x' doesn't exist"); }, "Table 'x' doesn't exist"},
        {"other exception", [] { throw std::runtime_error("bad_alloc"); }, "bad_alloc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDialogs dialogs;
        try {
            c.fail();
        } catch (const std::exception& e) {
            platform::ShowFailure(e, platform::vbCritical, "Title");
        }
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].prompt, c.shown);
        EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbCritical);
        EXPECT_EQ(dialogs.boxes[0].title, "Title");
    }
}

TEST(Failures, ASkippedStepEndsItselfOnlyAndSaysNothing)
{
    FakeDialogs dialogs;
    int ran = 0;
    EXPECT_FALSE(platform::SkipFailure([&] { throw platform::Error("first"); }));
    // An int has no description and no common base, so SkipFailure has to catch everything, not
    // just std::exception.
    EXPECT_FALSE(platform::SkipFailure([&] { throw 1; }));  // not even an exception class
    EXPECT_FALSE(platform::SkipFailure([&] { throwAway(); }));
    EXPECT_TRUE(platform::SkipFailure([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    // Without SaidOnce even the server's absence stays silent when a step is skipped.
    EXPECT_TRUE(dialogs.boxes.empty());
    endStep();
}

TEST(Failures, AServerAwayIsSaidOncePerStepWhereAsked)
{
    FakeDialogs dialogs;
    // Skipped steps: only the server's absence is said, and once for the two statements.
    EXPECT_FALSE(platform::SkipFailure([] { throwAway(); }, ServerAway::SaidOnce));
    EXPECT_FALSE(platform::SkipFailure([] { throwAway(); }, ServerAway::SaidOnce));
    EXPECT_FALSE(platform::SkipFailure([] { throw platform::Error("quiet"); }, ServerAway::SaidOnce));
    // Three steps failed but one box is there: the second absence is held back by the first, and
    // the "quiet" error is not shown at all.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Can't connect to server");
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
    // Without this the absence would still count as said, and the first box of the next group
    // would not appear.
    endStep();

    // Shown steps: any other failure shows its description with the style given.
    dialogs.boxes.clear();
    EXPECT_FALSE(platform::ShowFailureOf([] { throwAway(); }, platform::vbOKOnly, ServerAway::SaidOnce));
    EXPECT_FALSE(platform::ShowFailureOf([] { throwAway(); }, platform::vbOKOnly, ServerAway::SaidOnce));
    EXPECT_FALSE(platform::ShowFailureOf([] { throw platform::Error("No category is selected."); },
                                         platform::vbOKOnly, ServerAway::SaidOnce));
    EXPECT_TRUE(platform::ShowFailureOf([] {}, platform::vbOKOnly, ServerAway::SaidOnce));
    // The two absences share one box, the own error brings the second, and the step that succeeds
    // brings none.
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    // The absence keeps its exclamation icon although vbOKOnly was passed; the style given applies
    // to the other failure, whose icon is 0.
    EXPECT_EQ(dialogs.boxes[0].icon(), platform::vbExclamation);
    EXPECT_EQ(dialogs.boxes[1].prompt, "No category is selected.");
    EXPECT_EQ(dialogs.boxes[1].icon(), 0);
    endStep();

    // Left alike, the server's absence is one more failure to show, each time.
    dialogs.boxes.clear();
    // Without SaidOnce nothing is held back, so two failures give two boxes, both in the caller's
    // style and with no endStep between them.
    EXPECT_FALSE(platform::ShowFailureOf([] { throwAway(); }, platform::vbCritical));
    EXPECT_FALSE(platform::ShowFailureOf([] { throwAway(); }, platform::vbCritical));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    for (const auto& box : dialogs.boxes) {
        EXPECT_EQ(box.prompt, "Can't connect to server");
        EXPECT_EQ(box.icon(), platform::vbCritical);
    }
}
