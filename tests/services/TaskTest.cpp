#include "platform/services/Task.h"

#include "platform/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;
using namespace std::chrono_literals;

namespace {

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override { MainThreadQueue::Clear(); }
};

TEST_F(TaskTest, CompletesOnceAndReportsItsOutcome) {
    TaskCompletionSource<bool> source;
    auto task = source.GetTask();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW((void)task.Result(), RuntimeError);

    EXPECT_TRUE(source.SetResult(true));
    EXPECT_FALSE(source.SetFaulted("too late"));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(task.Error(), "");

    TaskCompletionSource<void> failing;
    failing.SetFaulted("source down");
    EXPECT_TRUE(failing.GetTask().IsFaulted());
    EXPECT_TRUE(failing.GetTask().IsCompleted());
    EXPECT_EQ(failing.GetTask().Error(), "source down");
    EXPECT_THROW((void)failing.GetTask().Result(), RuntimeError);
}

TEST_F(TaskTest, ContinuationsWaitForTheMainThreadQueue) {
    TaskCompletionSource<int> source;
    std::optional<int> seen;
    source.GetTask().ContinueWithOnMainThread([&](Task<int> t) { seen = t.Result(); });
    source.SetResult(7);
    EXPECT_FALSE(seen);
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(seen, 7);
}

TEST_F(TaskTest, AbandonedSourceCancelsAndDropsContinuations) {
    Task<void> task;
    bool ran = false;
    {
        TaskCompletionSource<void> source;
        task = source.GetTask();
        task.ContinueWithOnMainThread([&](Task<void>) { ran = true; });
    }
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(task.Wait(0ms));
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Task<void>().IsCompleted()) << "an empty task never completes";
}

} // namespace
