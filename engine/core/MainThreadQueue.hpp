#pragma once

#include <cstddef>
#include <functional>

// Work that other threads hand to the main thread: `post` from any thread, and the frame loop
// calls `drain` once per frame on the main thread, running the tasks in the order they came.
namespace MainThreadQueue {
void post(std::function<void()> task);
// For an answer the user gave outside the game (a file chooser's): it runs even in frames where
// the game holds still, so what the user chose is done while the window is unfocused.
void postUrgent(std::function<void()> task);
// Runs the tasks posted before the call; tasks posted while draining wait for the next frame.
// Returns how many ran.
std::size_t drain();
// drain() for the urgent tasks only; the others keep their order and wait.
std::size_t drainUrgent();
std::size_t pending();
}  // namespace MainThreadQueue
