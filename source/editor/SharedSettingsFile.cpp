#include "editor/SharedSettingsFile.h"

namespace
{
    constexpr int lockTimeoutMs = 2000;

    // Named after the file, not its folder: JUCE never removes lock files, so
    // one name per settings file keeps them from piling up. Files of the same
    // name in other folders merely share the lock.
    juce::String makeLockName (const juce::File& file)
    {
        return "vantor_settings_" + juce::String::toHexString (file.getFileName().hashCode64());
    }

    // The lock is re-entrant for this object, so nested use is fine.
    struct ScopedFileLock
    {
        explicit ScopedFileLock (juce::InterProcessLock& l) : lock (l), locked (l.enter (lockTimeoutMs)) {}
        ~ScopedFileLock() { if (locked) lock.exit(); }

        juce::InterProcessLock& lock;
        const bool locked;
    };
}

SharedSettingsFile::SharedSettingsFile (const juce::PropertiesFile::Options& o)
    : options (o),
      delayMs (o.millisecondsBeforeSaving),
      lock (makeLockName (o.getDefaultFile()))
{
    // Writing is this class's job: the short-lived file objects it opens
    // never save on their own, and the lock is taken here, not by them.
    options.millisecondsBeforeSaving = -1;
    options.processLock = nullptr;
}

SharedSettingsFile::~SharedSettingsFile()
{
    stopTimer();
    saveIfNeeded();
}

juce::File SharedSettingsFile::getFile() const
{
    return options.getDefaultFile();
}

std::unique_ptr<juce::PropertiesFile> SharedSettingsFile::openFile() const
{
    if (getFile() == juce::File())
        return {};

    return std::make_unique<juce::PropertiesFile> (options);
}

juce::String SharedSettingsFile::getValue (const juce::String& key) const
{
    if (pending.containsKey (key))
        return pending[key];

    const ScopedFileLock scopedLock (lock);

    if (! scopedLock.locked)
        return {};

    if (auto file = openFile())
        return file->getValue (key);

    return {};
}

void SharedSettingsFile::setValue (const juce::String& key, const juce::String& value)
{
    pending.set (key, value);

    if (delayMs > 0)
        startTimer (delayMs);
    else if (delayMs == 0)
        saveIfNeeded();

    if (onValueSet != nullptr)
        onValueSet (key, value);
}

bool SharedSettingsFile::saveIfNeeded()
{
    if (pending.size() == 0)
        return true;

    const ScopedFileLock scopedLock (lock);

    if (! scopedLock.locked)
        return false;

    auto file = openFile();

    if (file == nullptr || ! file->isValidFile())
        return false;

    for (const auto& key : pending.getAllKeys())
        file->setValue (key, pending[key]);

    if (! file->save())
        return false;

    pending.clear();
    return true;
}

void SharedSettingsFile::timerCallback()
{
    stopTimer();
    saveIfNeeded();
}
