#include "processor/model/ScopedFileLock.h"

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
    std::timed_mutex& threadsOfThisProcess()
    {
        static std::timed_mutex mutex;
        return mutex;
    }
}

ScopedFileLock::ScopedFileLock (const juce::File& file, int timeoutMs)
    : threadLock (threadsOfThisProcess(), std::chrono::milliseconds (timeoutMs)),
      processLock (makeLockName (file))
{
    locked = threadLock.owns_lock() && processLock.enter (timeoutMs);
}

ScopedFileLock::~ScopedFileLock()
{
    if (locked)
        processLock.exit();
}
