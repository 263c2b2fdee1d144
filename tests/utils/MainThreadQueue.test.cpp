/*
 * Posts tasks to the program-wide queue, from worker threads and from within a task, and checks
 * that they run only when the queue is drained, on the draining thread.
 */
#include "core/MainThreadQueue.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MainThreadQueue, TasksFromWorkersRunOnDrainInOrder) {
    // The queue is shared by the whole process, so leftovers are run off first; the exact counts
    // below depend on it.
    MainThreadQueue::drain();
    std::vector<int> ran;  // touched only by the tasks, so only on this thread
    const std::thread::id mainId = std::this_thread::get_id();
    bool allOnMain = true;

    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 100; ++i)
                MainThreadQueue::post([&, w, i] {
                    // w and i are copied into the task because it runs after both loops have
                    // ended.
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    // One number carries both parts: 2057 is task 57 of worker 2, taken apart
                    // again below by / and % 1000.
                    ran.push_back(w * 1000 + i);
                });
        });
    }
    // Joining first makes sure all 400 posts have happened before the queue is counted.
    for (auto& t : workers) t.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadQueue::pending(), 400u);
    EXPECT_EQ(MainThreadQueue::drain(), 400u);
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(ran.size(), 400u);
    // Each worker's tasks keep their order.
    for (int w = 0; w < 4; ++w) {
        int last = -1;
        for (int v : ran)
            if (v / 1000 == w) {
                EXPECT_GT(v % 1000, last);
                last = v % 1000;
            }
    }
}

TEST(MainThreadQueue, ATaskPostedWhileDrainingWaitsForTheNextFrame) {
    MainThreadQueue::drain();
    int frames = 0;
    MainThreadQueue::post([&] {
        ++frames;
        MainThreadQueue::post([&] { ++frames; });
    });
    EXPECT_EQ(MainThreadQueue::drain(), 1u);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(MainThreadQueue::drain(), 1u);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(MainThreadQueue::drain(), 0u);
}
