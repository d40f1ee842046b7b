#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>
#include <thread>

namespace juce
{
    // One step of JUCE's own dispatch loop (Linux): the tests' main thread is
    // the message thread, and JUCE offers no public way to run it for a while
    // without modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace MessageLoop
{
    // Delivers messages on this (the message) thread until `isDone` says so or
    // `timeout` has passed; returns what `isDone` said last.
    inline bool runUntil (const std::function<bool()>& isDone,
                          std::chrono::milliseconds timeout = std::chrono::seconds (60))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;

        while (! isDone())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    // Delivers every message posted so far.
    inline void deliverPending()
    {
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
    }
}
