#pragma once

#include <juce_core/juce_core.h>
#include <mutex>

// Keeps every other writer of one file waiting while it is held: the other
// threads of this process and other processes (plug-in instances and the
// standalone program share the user's files). One lock per file name, so
// files of the same name in other folders merely share it. Not re-entrant.
class ScopedFileLock
{
public:
    static constexpr int defaultTimeoutMs = 2000;

    explicit ScopedFileLock (const juce::File& file, int timeoutMs = defaultTimeoutMs);
    ~ScopedFileLock();

    // False when another writer held the file for the whole timeout.
    bool isLocked() const noexcept { return locked; }

private:
    std::unique_lock<std::mutex> threadLock;
    juce::InterProcessLock processLock;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
