#include "processor/model/ScopedFileLock.h"

#include <thread>

namespace
{
    // Named after the file, not its folder: JUCE never removes lock files, so
    // one name per file keeps them from piling up.
    juce::String makeLockName (const juce::File& file)
    {
        return "vantor_settings_" + juce::String::toHexString (file.getFileName().hashCode64());
    }

    // InterProcessLock holds an fcntl lock, which belongs to the whole
    // process: it keeps no two threads of this process apart, and closing any
    // handle on the lock file drops it. So the threads here queue first.
    std::mutex& threadsOfThisProcess()
    {
        static std::mutex mutex;
        return mutex;
    }

    // Polls like InterProcessLock does (a timed mutex would do, but thread
    // sanitizers do not follow its timed lock).
    bool tryLockFor (std::unique_lock<std::mutex>& lock, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (! lock.try_lock())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }
}

ScopedFileLock::ScopedFileLock (const juce::File& file, int timeoutMs)
    : threadLock (threadsOfThisProcess(), std::defer_lock),
      processLock (makeLockName (file))
{
    locked = tryLockFor (threadLock, timeoutMs) && processLock.enter (timeoutMs);
}

ScopedFileLock::~ScopedFileLock()
{
    if (locked)
        processLock.exit();
}
